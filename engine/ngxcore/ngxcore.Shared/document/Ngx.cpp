/*
 * Sets up a label document, loads and saves its package, and answers page and sheet requests from
 * the page list's current page. Loading and saving each use a CNgxCtrl made for that one call;
 * SerializeXML moves the content between it and the document. Page lookups start at m_pPageList,
 * which stays null if the engine was not started when the document was made, hence the null tests
 * throughout. ComputePageSize is the shared step after a load and after a page is added, deleted
 * or changed: it realigns margins, object positions and cut lines with the sheet.
 */
#include "document/Ngx.h"

#include "base/TextEncoding.h"
#include "document/LayoutPage.h"
#include "document/NgxLocalRes.h"
#include "objects/NxObj.h"
#include "package/NgxCtrl.h"
#include "printer/device/CNXPrinter.h"
#include "printer/device/Prnlist.h"
#include "printer/sheet/LaySheet.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace ngxcore {

namespace {
// Includes the 0x400 bit (0xE1E & 0x400 is 0x400), so a full pass can also reach the margin step.
// ComputePageSize tests for a full pass by equality, so a value with one bit more or less counts
// as partial.
constexpr uint32_t kPageSizeAll = 0xE1E;
constexpr uint32_t kUpdateOffsetMargins = 0x400;
// Both bits must be set in the printer's abilities; one alone does not enable the margin step.
constexpr uint32_t kAbilityOffsetMargins = 0x100000 | 0x200000;

// tm counts years from 1900 and months from 0, hence the two additions: time 0 gives
// 1970-01-01T00:00:00Z.
std::u16string UtcStamp(time_t t) {
    struct tm utc;
    gmtime_r(&t, &utc);
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return u8ToU16string(stamp);
}

// An object writer that recorded a data file it then failed to write leaves a
// path behind that cannot be packed; such a package would lose the object's
// data, so the save is refused instead.
bool ObjectFilesReadable(const CNgxCtrl& ctx) {
    // An empty list passes. A directory or other non-regular file fails even if it can be read.
    for (const std::string& path : ctx.m_lstObjectFile) {
        struct stat st;
        if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(path.c_str(), R_OK) != 0)
            return false;
    }
    return true;
}
}  // namespace

// --- lifecycle ---------------------------------------------------------------

Ngx::Ngx(const std::u16string& printerName, uint32_t printerID) {
    // Set ahead of Initialize, which returns before its own assignment when the engine is not
    // started.
    m_logpenFrame = tagLOGPEN{0xFFFFFFFFu, {0, 0}, 0};
    Initialize(printerName, printerID);
}

Ngx::~Ngx() {
    // Called from a destructor, this reaches Ngx's own close, not an override in a derived class.
    close();
    // Released here so the pages go while the other members, and the root pointer the list holds,
    // are still valid.
    m_pPageList.reset();
}

// Holds the non-recursive engine lock to the end, so nothing called from here may take mtx again.
// The constructor drops the result; a false one shows only as a null page list.
bool Ngx::Initialize(const std::u16string& printerName, uint32_t printerID) {
    std::lock_guard<std::mutex> lock(mtx);
    if (!g_bInitNgx) return false;
    if (CPrinterList* list = GetPrinterList()) {
        if (CNXPrinter* printer = list->CreateNxPrinter(printerName.c_str(), printerID, false))
            list->SetCurrentPrinter(printer);
    }
    m_pPageList = std::make_unique<CLayoutPageList>(this);

    m_bModified = false;
    m_bAutoResize = true;
    m_sizeHandle = tagSIZE{8, 8};
    m_bHandleRound = false;
    m_nHandleWidth = 1;
    m_colorHandleFrame = m_colorHandleFrameEx = 0;
    m_colorHandleBrush = 0x00F0A06E;
    m_colorHandleBrushEx = 0x0050D7FF;
    m_bHandleHide = m_bHandleHideEx = false;
    m_colorSelection = 0x50000000;
    m_logpenFrame = tagLOGPEN{0xFFFFFFFFu, {0, 0}, 0};
    std::memset(m_bFestFlag, 0, sizeof m_bFestFlag);

    // Right-to-left mode follows the engine language: code pages 1256 (Arabic) and 1255 (Hebrew)
    // turn it on, any other turns it off.
    const std::string charset = LangIdToCharSet(m_LangID);
    SetRTLMode(charset == "windows-1256" || charset == "windows-1255");

    // Read once so the session start and the creation stamp name the same second.
    const time_t now = std::time(nullptr);
    m_summInfo = _SUMMINFO{};
    m_summInfo.timeEditStart = static_cast<int64_t>(now);
    m_summInfo.strCreated = UtcStamp(now);
    m_summInfo.strNumPages = u"1";
    m_summInfo.strAppName = m_ApplicationName;
    m_summInfo.strRevision = m_summInfo.strNumWords = m_summInfo.strNumChars = m_summInfo.strSecurity = u"0";

    m_strVersion = u"1.5";
    m_strGenerator = m_ApplicationName;
    // A static member: resetting it here or in loadNgx resets it for every open document.
    m_bChangeToInstalledFont = false;
    return true;
}

// --- load and save -------------------------------------------------------------

bool Ngx::loadNgx(const std::string& path, SerializeOperation op) {
    if (!g_bInitNgx) return false;
    close();
    m_bChangeToInstalledFont = false;
    m_unshownPictures.clear();
    CNgxCtrl ctx(this, CNgxCtrl::LoadFlags(op));
    ctx.StreamObjectLists();
    if (!ctx.InitXMLPaser(0)) return false;
    if (!ctx.Load(path)) return false;
    // The root must be "document" in the main namespace. The namespace is compared by URI, so the
    // prefix used in the file does not matter.
    xmlNodePtr root = ctx.GetDocNode();
    if (!root || !root->name || std::strcmp(reinterpret_cast<const char*>(root->name), "document") != 0 ||
        !root->ns || !root->ns->href ||
        std::strcmp(reinterpret_cast<const char*>(root->ns->href), CNgxCtrl::kURIs[CNgxCtrl::NS_MAIN]) != 0)
        return false;
    if (!m_pPageList) return false;
    // Every label is written with at least one sheet, an empty one too. A body
    // without any is a damaged file: read, it would give an empty label that
    // the next save writes over the file. Refused before anything is taken
    // from the file, so the open document stays as it was.
    xmlNodePtr body = ctx.GetBodyNode();
    if (!body || ctx.GetNodeCount("style:sheet", body) <= 0) return false;
    ctx.GetSummInfo(m_summInfo);
    m_strVersion = ctx.m_strVersion;
    m_strGenerator = ctx.m_strGenerator;
    // A read failure noted in the context refuses the load even when SerializeXML itself answers
    // true.
    if (!SerializeXML(ctx, nullptr, false) || ctx.HasReadFailure()) return false;
    // The engine-wide current printer follows the one the loaded sheet names; a sheet without a
    // printer leaves it unchanged.
    if (CPrinterList* list = GetPrinterList()) {
        CLayoutSheet* sheet = GetLayoutSheet();
        if (sheet && sheet->GetNxPrinter()) list->SetCurrentPrinter(sheet->GetNxPrinter());
    }
    SetModifiedFlag(false);
    ComputePageSize(kPageSizeAll);
    return true;
}

bool Ngx::loadNgx(const std::u16string& path, SerializeOperation op) {
    return static_cast<INgx*>(this)->loadNgx(u16stringToString(path, 0), op);
}

bool Ngx::saveNgx(const std::string& path) {
    if (!m_pPageList) return false;
    CNgxCtrl ctx(this, CNgxCtrl::kFlagsSave);
    ctx.FlattenWrittenObjects();
    if (!ctx.InitXMLPaser(0)) return false;
    if (!ctx.CreateXML("document")) return false;
    // The editing session restarts only with a save that reached the file:
    // after a failed one the next save must still count the minutes since
    // the session began.
    _SUMMINFO summ = m_summInfo;
    ctx.SetSummInfo(summ);
    if (!SerializeXML(ctx, nullptr, true)) return false;
    // Must come after SerializeXML, whose object writers record these paths, and before Save is
    // given the target path.
    if (!ObjectFilesReadable(ctx)) return false;
    if (!ctx.Save(path)) return false;
    m_summInfo.timeEditStart = summ.timeEditStart;
    return true;
}

bool Ngx::saveNgx(const std::u16string& path) {
    return static_cast<INgx*>(this)->saveNgx(u16stringToString(path, 0));
}

// --- sheet and page size ---------------------------------------------------------

CLayoutPage* Ngx::GetCurrentPage() const {
    return m_pPageList ? m_pPageList->GetCurrentPage() : nullptr;
}

// Points into the current page, so it must not be kept past a page change or deletion.
CLayoutSheet* Ngx::GetLayoutSheet() const {
    CLayoutPage* page = GetCurrentPage();
    return page ? &page->m_sheet : nullptr;
}

// Taking the list writable drops the page's kept union, so code that only reads should use
// PageObjects.
CNxObjList* Ngx::GetObjects() const {
    CLayoutPage* page = GetCurrentPage();
    return page ? &page->Objects() : nullptr;
}

const CNxObjList* Ngx::PageObjects() const {
    // The const pointer selects the const Objects overload, which leaves the kept union in place.
    const CLayoutPage* page = GetCurrentPage();
    return page ? &page->Objects() : nullptr;
}

ILayoutSheet* Ngx::GetLaySheet() {
    return GetLayoutSheet();
}

CBkgrObj* Ngx::GetBkgrObj() {
    CLayoutPage* page = GetCurrentPage();
    return page ? &page->m_bkgr : nullptr;
}

IBkgrObj* Ngx::GetBackgroundObj() {
    return GetBkgrObj();
}

uint32_t Ngx::GetStoredPrinterID() {
    CLayoutSheet* sheet = GetLayoutSheet();
    return sheet ? sheet->m_nPrinterID : 0;
}

void Ngx::OffsetObjects(int64_t dx, int64_t dy) {
    if (CNxObjList* list = GetObjects())
        for (CNxObj* obj : *list)
            if (obj) obj->MoveTo(static_cast<int32_t>(dx), static_cast<int32_t>(dy));
}

// Answers 1 when the sheet accepted the update, otherwise 0, also without a current page.
uint32_t Ngx::ComputePageSize(uint32_t flags) {
    if (flags == kPageSizeAll) {
        tagRECT printable{};
        static_cast<INgx*>(this)->GetSheetRect(nullptr, &printable, true);
    }
    CLayoutSheet* sheet = GetLayoutSheet();
    CLayoutPage* page = GetCurrentPage();
    if (!sheet || !page) return 0;
    // Copied by value before Update, which may change the margins; the shift below is measured
    // against it.
    const CRect kept = sheet->m_rcMargin;
    const uint32_t result = sheet->Update(flags) ? 1u : 0u;
    // A refused full pass still recomputes the cut lines before returning; a refused partial one
    // leaves them alone. Success reaches the call at the end, once the margins are final.
    if (flags == kPageSizeAll && (result & 0xFF) != 1) page->m_cutline.RecalcArray();
    if ((result & 0xFF) == 0) return result;
    if ((flags & kUpdateOffsetMargins) &&
        (sheet->GetPrinterAbility() & kAbilityOffsetMargins) == kAbilityOffsetMargins &&
        sheet->OffsetMargin(&kept)) {
        const CRect current = sheet->m_rcMargin;
        sheet->UpdateMargin(&current);
        if (flags == kPageSizeAll) {
            const int64_t dx = sheet->m_rcMargin.left - kept.left;
            const int64_t dy = sheet->m_rcMargin.top - kept.top;
            if (dx != 0 || dy != 0) {
                // In landscape the margin shift is turned a quarter before it is applied to
                // objects. With the left margin up 4 and the top up 10, objects move by (4, 10) in
                // portrait and by (10, -4) in landscape.
                if (sheet->IsPortrait())
                    OffsetObjects(dx, dy);
                else
                    OffsetObjects(dy, -dx);
            }
        }
    }
    page->m_cutline.RecalcArray();
    return result;
}

// --- pages -------------------------------------------------------------------------

void Ngx::LayoutPageAdd() {
    if (!m_pPageList) return;
    if (!m_pPageList->AddPage(GetCurrentPage(), false, false)) return;
    ComputePageSize(kPageSizeAll);
    SetModifiedFlag(true);
}

void Ngx::LayoutPageDelete() {
    if (!m_pPageList) return;
    // The page size is then computed for whichever page is current after the deletion.
    m_pPageList->DeletePage(GetCurrentPage());
    ComputePageSize(kPageSizeAll);
}

void Ngx::LayoutPageChange(uint32_t index) {
    if (!m_pPageList) return;
    const auto& pages = m_pPageList->Pages();
    // Indexes are zero-based in list order: with three pages, 0 to 2 pass. A negative number
    // converted to unsigned becomes huge and is refused here, before std::next could run past the
    // end.
    if (index >= pages.size()) return;
    CLayoutPage* page = *std::next(pages.begin(), static_cast<std::ptrdiff_t>(index));
    if (page == GetCurrentPage()) return;
    m_pPageList->ChangePage(page);
    ComputePageSize(kPageSizeAll);
}

// Also 0 when there is no page list or no match, so 0 alone does not prove that a page exists.
uint32_t Ngx::GetCurrentLayoutPageIndex() {
    if (!m_pPageList) return 0;
    uint32_t i = 0;
    for (CLayoutPage* p : m_pPageList->Pages()) {
        if (p == GetCurrentPage()) return i;
        ++i;
    }
    return 0;
}

bool Ngx::RenameLayoutPage(const std::u16string& name) {
    // An unchanged name counts as success; a refused character (100) and a duplicate name (101)
    // both become false.
    return m_pPageList && m_pPageList->RenamePage(name.c_str()) == 0;
}

// Copies in list order, so a name's position is the index LayoutPageChange takes.
std::list<std::u16string> Ngx::GetLayoutPageName() {
    std::list<std::u16string> names;
    if (m_pPageList)
        for (CLayoutPage* p : m_pPageList->Pages()) names.push_back(p->m_strName);
    return names;
}

}  // namespace ngxcore
