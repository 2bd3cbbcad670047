#include "document/Ngx.h"

#include "document/NgxLocalRes.h"

namespace ngxcore {

std::mutex mtx;
bool g_bInitNgx = false;

int32_t Ngx::m_LangID = 0;
std::u16string Ngx::m_ApplicationName;
std::string Ngx::m_strFontPath;
std::string Ngx::m_strExtFontPath;

bool Ngx::InitStringResource(const std::string& folder) {
    auto table = std::make_unique<NgxLocalRes>();
    NgxLocalRes* fresh = table.get();
    g_NgxLocalRes = std::move(table);  // the previous table goes once the new one is in place
    return fresh->init(static_cast<uint32_t>(m_LangID), folder);
}

}  // namespace ngxcore
