/*
 * Starts and stops the engine and is the way in for callers outside it. Start-up, under the mutex
 * mtx, resolves the four resource bundles, initialises the Unicode library, loads the string table
 * and picks the default fonts; g_bInitNgx is set as the last step, and CreateNgx refuses to make a
 * document until then. Shut-down empties the shared caches and clears the flag, after which a new
 * start is possible. The printer and extra-resource calls are thin forwards, and the colour setter
 * writes statics of Ngx.
 */
#include "document/NgxCore.h"

#include "base/StringU16.h"
#include "base/TextEncoding.h"
#include "document/Ngx.h"
#include "document/NgxLocalRes.h"
#include "files/NxFolders.h"
#include "fonts/NxFontFamilies.h"
#include "fonts/NxFreeType.h"
#include "gdi/NxGdiObject.h"
#include "objects/NxGdi.h"
#include "printer/model/NxDevInfo.h"
#include "printer/model/PrinterRegistry.h"
#include "qek/QEKdata.h"

#include <unicode/putil.h>
#include <unicode/uclean.h>

#include <vector>

namespace ngxcore {

ICUInitializer g_icu;

ICUInitializer::~ICUInitializer() {
    u_cleanup();
}

namespace {
constexpr uint32_t kIdsDefFontNameSB = 3303;
constexpr uint32_t kIdsDefFontNameMB = 3304;
constexpr int32_t kEnglishUS = 1033;

// The multi-byte face a language starts with when the string table's is not
// the one its script needs; the first matching row wins.
std::u16string FixedMultiByteFace(int32_t lang, const std::u16string& fromTable) {
    // The two exact rows must come before the masked one: 3076 is 0xC04 and 1028 is 0x404, and
    // both give 4 under the mask 0x3FF, so the last row would otherwise take them. 2052 (0x804)
    // does reach that row; 1041 (0x411) gives 0x11 and keeps the table's face.
    if (lang == 3076) return u"蘋方-港";
    if (lang == 1028) return u"蘋方-繁";
    if ((lang & 0x3FF) == 0x12) return u"Apple SD Gothic Neo";
    if ((lang & 0x3FF) == 4) return u"苹方-简";
    return fromTable;
}

std::u16string LoadFontName(uint32_t id) {
    return g_NgxLocalRes ? u8ToU16string(g_NgxLocalRes->LoadString(id).c_str()) : std::u16string();
}

// Asks twice: with a null buffer for the number of records, then with a buffer of that size. The
// loop stops at the smaller of the two counts, so a registry that grew or shrank in between does
// not take it past the vector.
template <typename Column>
std::list<std::u16string> Enumerate(int (*enumerate)(unsigned short, _PRINTER_INFO*), Column column) {
    std::list<std::u16string> names;
    const int n = enumerate(2, nullptr);
    if (n <= 0) return names;
    std::vector<_PRINTER_INFO> records(static_cast<size_t>(n));
    const int filled = enumerate(2, records.data());
    for (int i = 0; i < filled && i < n; ++i) names.push_back(records[static_cast<size_t>(i)].*column);
    return names;
}
}  // namespace

bool InitializeNgxCore(std::u16string localeName, std::u16string applicationName, std::u16string resourceRoot,
                       std::u16string extFontFolder) {
    int32_t lang = static_cast<int32_t>(ISO639ToLcidCode(u16stringToString(localeName, 0)));
    // Without this the other overload would refuse the start, because it takes 0 for no language.
    if (lang == 0) lang = kEnglishUS;
    return InitializeNgxCore(lang, std::move(applicationName), std::move(resourceRoot),
                             std::move(extFontFolder));
}

bool InitializeNgxCore(int32_t languageId, std::u16string applicationName, std::u16string resourceRoot,
                       std::u16string extFontFolder) {
    try {
        std::lock_guard<std::mutex> lock(mtx);
        // Checked under the lock, so of two simultaneous starts one is refused.
        if (languageId == 0 || g_bInitNgx) return false;
        Ngx::m_LangID = languageId;
        Ngx::m_ApplicationName = applicationName;

        std::string fonts, data, nxd, icu;
        if (!resourceRoot.empty()) {
            const std::string root = u16stringToString(resourceRoot, 0);
            fonts = root + "/fonts.bundle";
            data = root + "/ngxdata.bundle";
            nxd = root + "/nxd.bundle";
            icu = root + "/icu.bundle";
        } else {
            GetResourceDir(fonts, data, nxd, icu);
        }
        const std::string extFonts = u16stringToString(extFontFolder, 0);
        NxDevInfo::m_nxd_path = nxd;
        InitQEKdata(data);
        Ngx::m_strFontPath = fonts;
        Ngx::m_strExtFontPath = extFonts;
        // This flag outlives UninitializeNgxCore, so a restart with another resource root keeps
        // the Unicode data folder of the first start.
        if (!g_icu.m_bInit) {
            // The engine's own Unicode data folder is searched for data the
            // library does not carry built in.
            u_setDataDirectory(icu.c_str());
            UErrorCode status = U_ZERO_ERROR;
            u_init(&status);
            g_icu.m_bInit = true;
        }
        Ngx::InitStringResource(data);
        NxFreeType::m_strDefFontE = LoadFontName(kIdsDefFontNameSB);
        NxFreeType::m_strDefFontJ = FixedMultiByteFace(languageId, LoadFontName(kIdsDefFontNameMB));
        NxFreeType::m_strDefFontJ = strNormalize(NxFreeType::m_strDefFontJ);
        // Set last: if a step above throws, the flag stays false and start-up can be tried again.
        g_bInitNgx = true;
        return true;
    } catch (...) {
        return false;
    }
}

void UninitializeNgxCore() {
    std::lock_guard<std::mutex> lock(mtx);
    // Moving the table out leaves g_NgxLocalRes null before the table's destructor runs; from then
    // on LoadFontName yields empty names.
    std::unique_ptr<NgxLocalRes> table = std::move(g_NgxLocalRes);
    table.reset();
    g_FreeType.clearCache();
    Ngx::m_panels.Clear();
    if (g_Fontfamily) g_Fontfamily->Clear();
    CNxGdi::ReleaseBitmapCache();
    NxGdiObject::RemoveTempObject(0);
    g_ignorePrinter_list.clear();
    g_bInitNgx = false;
}

std::unique_ptr<INgx> CreateNgx(std::u16string printerName, uint32_t printerID) {
    if (Ngx::m_LangID == 0 || !g_bInitNgx) return nullptr;
    try {
        return std::make_unique<Ngx>(printerName, printerID);
    } catch (...) {
        return nullptr;
    }
}

bool AddPrinter(std::u16string printerName, std::u16string driverName, std::u16string port) {
    return AddJsonPrinter(printerName, driverName, port);
}

void DeletePrinter(std::u16string printerName) {
    DeleteJsonPrinter(printerName);
}

void ClearPrinter() {
    ClearJsonPrinter();
}

std::list<std::u16string> getInstalledPrinters() {
    return Enumerate(&EnumPrinterInfo, &_PRINTER_INFO::strPrinterName);
}

std::list<std::u16string> getSupportedPrinters() {
    return Enumerate(&EnumDriverInfo, &_PRINTER_INFO::strDriverName);
}

void AddExtResource(int32_t id, std::string path) {
    AddExtRes(id, path);
}

void SetResourceColor(enumResColorType index, uint32_t colour) {
    // As unsigned, a negative index becomes a large number and falls to the default, which ignores
    // it.
    switch (static_cast<uint32_t>(index)) {
        case ResColorLinkText:
            Ngx::m_colorLinkText = colour;
            break;
        case ResColorLinkParent:
            Ngx::m_colorLinkParent = colour;
            break;
        case ResColorLinkChild:
            Ngx::m_colorLinkChild = colour;
            break;
        case ResColorLinkShadow:
            Ngx::m_colorLinkShadow = colour;
            break;
        case ResColorDateText:
            Ngx::m_colorDateText = colour;
            break;
        default:
            break;
    }
}

}  // namespace ngxcore
