#include "printer/model/infoDll.h"

namespace ngxcore {

std::map<std::u16string, std::unique_ptr<infoDll>> g_infoDll_list;

infoDll* infoDll::getInfoDllPtr(const char16_t* pszDriver) { return getInfoDllPtr(std::u16string(pszDriver)); }
infoDll* infoDll::getInfoDllPtr(const std::u16string& strDriver) {
    auto& entry = g_infoDll_list[strDriver];
    if (!entry) entry = std::make_unique<infoDll>(strDriver.c_str());
    return entry.get();
}
infoDll::infoDll(const char16_t*) {}
infoDll::~infoDll() = default;

}  // namespace ngxcore
