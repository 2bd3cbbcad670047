/*
 * Writes a document to XML and reads it back through SerializeXML, which picks the direction and
 * turns exceptions into false. Both ways need a body node and a page list, and must agree on node
 * names and on the escaping of field names.
 */
#include "document/Ngx.h"

#include "base/StringU16.h"
#include "base/ValueList.h"
#include "document/LayoutPage.h"
#include "package/NgxCtrl.h"

namespace ngxcore {

bool Ngx::WriteDocument(CNgxCtrl& ctx) {
    xmlNodePtr body = ctx.CreateBodyNode();
    if (!body || !m_pPageList) return false;
    std::u16string fields;
    for (const std::u16string& name : m_lstUseDefFields) {
        if (!fields.empty()) fields += u',';
        // Commas separate the names, so those inside a name are escaped: "a,b" and "c" become
        // "a&#44;b,c". ReadDocument splits first and unescapes afterwards.
        fields += ReplaceString(name, u",", u"&#44;");
    }
    if (!fields.empty()) ctx.CreateNodeData("UseDefFields", fields, body, nullptr, false);
    if (!m_dbMerge.IsEmpty()) m_dbMerge.SerializeXML(ctx, ctx.GetDocNode(), true);
    CLayoutPage* page = GetCurrentPage();
    ctx.SetAttributeString("currentSheet", page ? page->m_strName : std::u16string(), body);
    ctx.SetAttributeString("direction", m_bRTL ? "RTL" : "LTR", body);
    m_pPageList->SerializeXML(ctx, body, true);
    return true;
}

bool Ngx::ReadDocument(CNgxCtrl& ctx) {
    // Cleared before the checks, so the old fields are gone even if the read fails.
    m_lstUseDefFields.clear();
    xmlNodePtr body = ctx.GetBodyNode();
    if (!body || !m_pPageList) return false;
    std::u16string fields;
    ctx.GetNodeData("UseDefFields", body, fields, 0, false);
    if (!fields.empty()) {
        std::u16string field;
        for (int i = 0; ExtractSubString(field, fields, i, u','); ++i)
            m_lstUseDefFields.push_back(ReplaceString(field, u"&#44;", u","));
    }
    m_dbMerge.SerializeXML(ctx, ctx.GetDocNode(), false);
    const std::u16string current = ctx.GetAttributeString("currentSheet", body, u"");
    const std::u16string direction = ctx.GetAttributeString("direction", body, m_bRTL ? u"RTL" : u"LTR");
    // A missing attribute or an unknown value keeps the present direction.
    if (direction == u"RTL")
        m_bRTL = true;
    else if (direction == u"LTR")
        m_bRTL = false;
    static_cast<INgx*>(this)->SetRTLMode(m_bRTL);
    m_pPageList->SerializeXML(ctx, body, false);
    // Must follow the loading of the pages, as the current one is chosen by name.
    m_pPageList->SetCurrentPage(current.c_str());
    return true;
}

bool Ngx::SerializeXML(CNgxCtrl& ctx, xmlNodePtr, bool save) {
    // A failure part-way through is reported: a save must not pack a label that
    // lost part of its content, and a load must not pass for complete.
    try {
        return save ? WriteDocument(ctx) : ReadDocument(ctx);
    } catch (...) {
        return false;
    }
}

}  // namespace ngxcore
