/*
 * Saves and loads the database's field list as nested XML, each level creating or finding its
 * child elements and handing them to the level below. The lists hold raw owning pointers, so
 * removal deletes the entries before clearing.
 */
#include "document/DBJoint.h"

#include "package/NgxCtrl.h"

namespace ngxcore {

void CDBJointFld::SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool save) {
    if (save) {
        ctx.SetAttributeString("fieldName", m_strFieldName, node);
        ctx.SetAttributeBOOL("joinedField", m_nJoined > 0, node);
        ctx.SetAttributeBOOL("removeEmptyLine", m_bRemoveEmptyLine, node);
    } else {
        m_strFieldName = ctx.GetAttributeString("fieldName", node, u"");
        // The number is reduced to yes or no: 5 is saved as true and comes back as 1.
        m_nJoined = ctx.GetAttributeBOOL("joinedField", node, false) ? 1 : 0;
        m_bRemoveEmptyLine = ctx.GetAttributeBOOL("removeEmptyLine", node, true);
    }
}

void CDBJointCtl::RemoveAll() {
    for (CDBJointFld* f : m_lstJointFld) delete f;
    m_lstJointFld.clear();
}

void CDBJointCtl::SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool save) {
    if (save) {
        ctx.SetAttributeString("name", m_strName, node);
        for (CDBJointFld* f : m_lstJointFld) {
            xmlNodePtr child = ctx.CreateNode("database:dbField", node);
            // A null entry still leaves an empty element in the file.
            if (child && f) f->SerializeXML(ctx, child, true);
        }
        return;
    }
    m_strName = ctx.GetAttributeString("name", node, u"");
    for (xmlNodePtr child : ctx.GetNodes("database:dbField", node)) {
        auto* f = new CDBJointFld;
        f->SerializeXML(ctx, child, false);
        // Appends without clearing, so the control should be empty; CDBJoint passes a new one for
        // each table.
        m_lstJointFld.push_back(f);
    }
}

void CDBJoint::RemoveAll() {
    for (CDBJointCtl* c : m_lstJointCtl) {
        c->RemoveAll();
        delete c;
    }
    m_lstJointCtl.clear();
}

void CDBJoint::SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool save) {
    if (save) {
        for (CDBJointCtl* c : m_lstJointCtl) {
            xmlNodePtr child = ctx.CreateNode("database:dbTable", node);
            if (child) c->SerializeXML(ctx, child, true);
        }
        return;
    }
    // Frees the old tables first, so that reading twice does not double the list.
    RemoveAll();
    for (xmlNodePtr child : ctx.GetNodes("database:dbTable", node)) {
        auto* c = new CDBJointCtl;
        c->SerializeXML(ctx, child, false);
        m_lstJointCtl.push_back(c);
    }
}

}  // namespace ngxcore
