#include "document/Ngx.h"

#include "document/LayoutPage.h"
#include "objects/NxObj.h"
#include "printer/sheet/LaySheet.h"

// Operations whose work arrives with document drawing, object management,
// printer changes, layout, links, object creation and the print image. Until
// then each gives the answer of a document that cannot do it yet: nothing
// drawn, nothing changed, empty results.

namespace ngxcore {


int32_t Ngx::EnumMulticolorMediaInfo(std::vector<_MULTICOLOR_MEDIA_INFO>& list) {
    return CLayoutSheet::EnumMulticolorMediaInfo(list);
}

void Ngx::LayoutLink(NxObjPtrList*) {}
void Ngx::LayoutUnLink(NxObjPtrList*) {}

uint8_t Ngx::GetPrintColorSetID() {
    CLayoutSheet* sheet = GetLayoutSheet();
    return sheet ? sheet->m_idPrintColorSet : 0;
}


// Link repair does nothing until links arrive.
void Ngx::LinkObjRefresh() {}
void Ngx::LinkObjRefresh(CNxObjList*) {}
void Ngx::UpdateLinkObjAll(CNxObjList*) {}


int32_t Ngx::SetClipartUserData(const std::string&) {
    return 0;
}
int32_t Ngx::GetClipartUserData(const std::string&) {
    return 0;
}

CNxObj* Ngx::CreateNxObj(xmlNodePtr node) {
    return CNxObjList::CreateNxObj(node);
}

}  // namespace ngxcore
