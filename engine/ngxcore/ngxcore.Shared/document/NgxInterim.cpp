#include "document/Ngx.h"

#include "document/LayoutPage.h"
#include "objects/NxObj.h"
#include "printer/sheet/LaySheet.h"

// Operations whose work lies with the kinds that need them (clip-art user
// data) and small answers that belong to no other file.

namespace ngxcore {

int32_t Ngx::EnumMulticolorMediaInfo(std::vector<_MULTICOLOR_MEDIA_INFO>& list) {
    return CLayoutSheet::EnumMulticolorMediaInfo(list);
}

uint8_t Ngx::GetPrintColorSetID() {
    CLayoutSheet* sheet = GetLayoutSheet();
    return sheet ? sheet->m_idPrintColorSet : 0;
}


namespace {
Ngx::ClipartUserDataHandler g_setClipartUserData = nullptr;
Ngx::ClipartUserDataHandler g_getClipartUserData = nullptr;
}  // namespace

void Ngx::SetClipartUserDataHandlers(ClipartUserDataHandler set, ClipartUserDataHandler get) {
    g_setClipartUserData = set;
    g_getClipartUserData = get;
}

// Without the clip-art kind linked there are no categories to build or write.
int32_t Ngx::SetClipartUserData(const std::string& path) {
    return g_setClipartUserData && g_setClipartUserData(path) ? 1 : 0;
}
int32_t Ngx::GetClipartUserData(const std::string& path) {
    return g_getClipartUserData && g_getClipartUserData(path) ? 1 : 0;
}

CNxObj* Ngx::CreateNxObj(xmlNodePtr node) {
    return CNxObjList::CreateNxObj(node);
}

}  // namespace ngxcore
