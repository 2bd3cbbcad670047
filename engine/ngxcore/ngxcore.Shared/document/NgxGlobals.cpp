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
const std::map<INxObj::ObjectType, uint32_t> Ngx::InsertIdMap = {
    {INxObj::ObjBarcode, 6001},  {INxObj::ObjSymbol, 6011},  {INxObj::ObjRect, 6006},
    {INxObj::ObjPoly, 6006},     {INxObj::ObjFrame, 6007},   {INxObj::ObjImage, 6008},
    {INxObj::ObjClipart, 6002},  {INxObj::ObjPicture, 6010}, {INxObj::ObjMontage, 6009},
    {INxObj::ObjCable, 6020},    {INxObj::ObjTable, 6013},   {INxObj::ObjArrange, 6000},
    {INxObj::ObjDateTime, 6004}, {INxObj::ObjText, 6012},    {INxObj::ObjCalendar, 6003},
};
bool Ngx::m_bFestFlag[12][31] = {};
bool Ngx::m_bChangeToInstalledFont = false;
const std::type_info* Ngx::m_pDateTimePanelType = nullptr;

}  // namespace ngxcore
