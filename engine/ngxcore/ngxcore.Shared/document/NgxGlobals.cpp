#include "document/Ngx.h"

// The engine-wide state lives apart from the document's code, so that the
// areas that only read a setting link nothing of the document.

namespace ngxcore {

std::mutex mtx;
bool g_bInitNgx = false;

int32_t Ngx::m_LangID = 0;
std::u16string Ngx::m_ApplicationName;
std::string Ngx::m_strFontPath;
std::string Ngx::m_strExtFontPath;
std::string Ngx::m_strQekPath;
uint32_t Ngx::m_colorLinkText = 0x00FFFFFF;
uint32_t Ngx::m_colorLinkParent = 0x000000FF;
uint32_t Ngx::m_colorLinkChild = 0x00FF0000;
uint32_t Ngx::m_colorLinkShadow = 0x00808080;
uint32_t Ngx::m_colorDateText = 0x00FF0000;
bool Ngx::m_bBcdRealDraw = true;
int32_t Ngx::m_nArchiveVer = 82;
CNxPanelList Ngx::m_panels;
const std::map<int32_t, uint32_t> Ngx::InsertIdMap = {
    {0, 6001}, {1, 6011}, {2, 6006},  {3, 6006},  {4, 6007},  {5, 6008},  {6, 6002},  {7, 6010},
    {8, 6009}, {9, 6020}, {10, 6013}, {11, 6000}, {12, 6004}, {13, 6012}, {14, 6003},
};
bool Ngx::m_bFestFlag[12][31] = {};
bool Ngx::m_bChangeToInstalledFont = false;

}  // namespace ngxcore
