#include "document/Ngx.h"

#include "document/LayoutPage.h"
#include "objects/NxObj.h"
#include "printer/sheet/LaySheet.h"

// Operations whose work arrives with the kinds that need them (clip-art user
// data) and small answers that belong to no other file.

namespace ngxcore {

int32_t Ngx::EnumMulticolorMediaInfo(std::vector<_MULTICOLOR_MEDIA_INFO>& list) {
    return CLayoutSheet::EnumMulticolorMediaInfo(list);
}

uint8_t Ngx::GetPrintColorSetID() {
    CLayoutSheet* sheet = GetLayoutSheet();
    return sheet ? sheet->m_idPrintColorSet : 0;
}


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
