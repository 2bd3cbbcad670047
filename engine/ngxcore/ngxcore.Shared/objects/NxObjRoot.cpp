/*
 * Forwards what label objects ask to their document and supplies the answer when there is none.
 * The calls keep no state here, and the colours and the panel list belong to the class Ngx, so
 * they need no document.
 */
#include "objects/NxObjRoot.h"

#include "document/Ngx.h"

namespace ngxcore {
namespace NxObjRoot {

// The conversion to the base needs the full definition of Ngx, which callers of the header do not
// get from it.
INgx* Interface(Ngx* root) {
    return root;
}

CLayoutSheet* LayoutSheet(Ngx* root) {
    return root ? root->GetLayoutSheet() : nullptr;
}

bool HasCurrentPage(Ngx* root) {
    return root && root->GetCurrentPage();
}

bool HasMergeField(Ngx* root, const std::u16string& field) {
    return root && root->m_dbMerge.HasMergeField(field);
}

// The defaults of a new document stand in for a missing one.
_HandleStyle HandleStyle(Ngx* root) {
    if (root) return root->GetHandleStyle();
    return _HandleStyle{{8, 8}, false, 1, 0, 0, 0x00F0A06Eu, 0x0050D7FFu, false, false};
}

tagSIZE HandleSize(Ngx* root) {
    return root ? root->GetHandleSize() : tagSIZE{8, 8};
}

tagLOGPEN ObjectFrameStyle(Ngx* root) {
    return root ? root->GetObjectFrameStyle() : tagLOGPEN{0xFFFFFFFFu, {0, 0}, 0};
}

// The list is compared by address, so reading any other list leaves the links alone.
// CNxObjList::SerializeXML calls this after its last object is in.
void RefreshLinksOfCurrentList(Ngx* root, CNxObjList& list) {
    if (!root || root->PageObjects() != &list) return;
    root->LinkObjRefresh(&list);
    root->UpdateLinkObjAll(&list);
}

void AddPanel(CNxPanel* panel) {
    Ngx::AddPanel(panel);
}

uint32_t LinkTextColor() {
    return Ngx::m_colorLinkText;
}
uint32_t LinkParentColor() {
    return Ngx::m_colorLinkParent;
}
uint32_t LinkChildColor() {
    return Ngx::m_colorLinkChild;
}
uint32_t LinkShadowColor() {
    return Ngx::m_colorLinkShadow;
}

}  // namespace NxObjRoot
}  // namespace ngxcore
