#include "document/BkgrObj.h"

#include "package/NgxCtrl.h"

namespace ngxcore {

namespace {
// A deep copy of node under parent (or as the root of doc when parent is
// null), with its namespace declarations reduced to those not already in scope.
xmlNodePtr CopyInto(xmlNodePtr node, xmlDocPtr doc, xmlNodePtr parent) {
    xmlNodePtr copy = xmlDocCopyNode(node, doc, 1);
    if (!copy) return nullptr;
    if (parent) {
        if (!xmlAddChild(parent, copy)) {
            xmlFreeNode(copy);
            return nullptr;
        }
    } else {
        xmlDocSetRootElement(doc, copy);
    }
    // 1: drop declarations the new parent already has in scope.
    xmlDOMWrapReconcileNamespaces(nullptr, copy, 1);
    return copy;
}
}  // namespace

CBkgrObj& CBkgrObj::operator=(const CBkgrObj& other) {
    if (this == &other) return *this;
    m_rect = other.m_rect;
    m_rcPrint = other.m_rcPrint;
    m_bSeamless = other.m_bSeamless;
    m_stored.reset(other.m_stored ? xmlCopyDoc(other.m_stored.get(), 1) : nullptr);
    return *this;
}

bool CBkgrObj::SerializeXML(CNgxCtrl& ctx, xmlNodePtr sheet, bool save) {
    if (!sheet) return false;
    if (save) {
        xmlNodePtr stored = m_stored ? xmlDocGetRootElement(m_stored.get()) : nullptr;
        if (!stored) return true;
        return CopyInto(stored, sheet->doc, sheet) != nullptr;
    }
    m_stored.reset();
    xmlNodePtr node = ctx.GetNode("style:backGround", sheet, 0);
    if (!node) return true;
    std::unique_ptr<xmlDoc, DocFree> holder(xmlNewDoc(BAD_CAST "1.0"));
    if (!holder || !CopyInto(node, holder.get(), nullptr)) return false;
    m_stored = std::move(holder);
    return true;
}

}  // namespace ngxcore
