/*
 * Holds the pages of a label document and keeps one of them current. A CLayoutPage joins a sheet,
 * a background, a cut line and the objects on it; CLayoutPageList owns the pages, names them, and
 * adds, copies, deletes and serializes them. A page that becomes current is activated, which hands
 * the document root to its background and cut line and its sheet to its objects. The name counter
 * remembers the last number used, so that a new page gets a default name no other page carries.
 */
#include "document/LayoutPage.h"

#include "base/TextEncoding.h"
#include "document/Ngx.h"
#include "document/NgxLocalRes.h"
#include "objects/NxObj.h"
#include "package/NgxCtrl.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace ngxcore {

namespace {
constexpr uint32_t kIdsLayoutPageName = 5952;
constexpr size_t kMaxNameBytes = 39;  // a 40-byte buffer with its terminator
constexpr const char* kFallbackFormat = "Page %d";

// The page-name format of the string table, used only when it holds exactly
// one integer conversion (and "%%" otherwise): the text is data, so anything
// else falls back to the built-in format rather than reaching a formatter.
std::string PageNameFormat() {
    // Without a string table the text is empty, holds no conversion and gives the fallback.
    const std::string text = g_NgxLocalRes ? g_NgxLocalRes->LoadString(kIdsLayoutPageName) : std::string();
    int conversions = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        if (i + 1 < text.size() && text[i + 1] == '%') {
            ++i;
            continue;
        }
        if (i + 1 < text.size() && (text[i + 1] == 'd' || text[i + 1] == 'i')) {
            ++conversions;
            ++i;
            continue;
        }
        // Reached by a lone % at the end and by forms such as %s or %5d.
        return kFallbackFormat;
    }
    return conversions == 1 ? text : kFallbackFormat;
}

std::string FormatNumber(const std::string& format, int number) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            // Any character but % after a % is taken for the conversion, which holds because
            // PageNameFormat lets only d and i through. "Page %d" with 3 gives "Page 3".
            out += format[i + 1] == '%' ? std::string("%") : std::to_string(number);
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

// Cut to at most max bytes without splitting a UTF-8 sequence.
std::string CutUtf8(std::string text, size_t max) {
    if (text.size() <= max) return text;
    // text[n] is the first byte to be dropped. If a two-byte character occupies bytes 38 and 39
    // and max is 39, text[39] is a continuation byte, so n steps back to 38 and the whole
    // character goes.
    size_t n = max;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    text.resize(n);
    return text;
}
}  // namespace

// --- CLayoutPage -------------------------------------------------------------

CLayoutPage::CLayoutPage(int number) {
    Initialize(number);
}

CLayoutPage::~CLayoutPage() {
    m_within.Forget();
    CNxObjList objects;
    // The objects are moved to a local list first, so a RemoveObject call made while an object is
    // being removed cannot disturb the loop.
    objects.swap(m_objects);
    for (CNxObj* obj : objects)
        if (obj) obj->Remove();
}

std::u16string CLayoutPage::DefaultName(int number) {
    return stringToU16string(CutUtf8(FormatNumber(PageNameFormat(), number), kMaxNameBytes), 0);
}

void CLayoutPage::Initialize(int number) {
    m_strName = DefaultName(number);
    m_sheet.InitMonoMode();
    m_sheet.Update(0);
    m_bkgr.SetLayoutSheet(&m_sheet);
}

void CLayoutPage::Add(CNxObj* obj, CNxObj* before) {
    if (!obj) return;
    // The pointer value -1 stands for the front and is only compared, not followed. Null appends,
    // and so does an object that is not on this page, since find then returns end().
    if (before == reinterpret_cast<CNxObj*>(-1)) {
        m_objects.push_front(obj);
    } else {
        auto it = before ? std::find(m_objects.begin(), m_objects.end(), before) : m_objects.end();
        m_objects.insert(it, obj);
    }
    m_within.Joined(obj);
    obj->SetParent(nullptr);
}

void CLayoutPage::RemoveObject(CNxObj* obj) {
    m_within.Left(obj);
    m_objects.remove(obj);
}

void CLayoutPage::SetActive(Ngx* root) {
    m_bkgr.SetRoot(root);
    m_cutline.SetRoot(root);
    for (CNxObj* obj : m_objects)
        if (obj) obj->SetLayoutSheet(&m_sheet);
}

uint32_t CLayoutPage::GetObjectCount(uint32_t code, uint32_t wParam, uint32_t lParam) const {
    uint32_t n = 0;
    for (CNxObj* obj : m_objects)
        if (obj && obj->QueryObject(code, wParam, lParam) != 0) ++n;
    return n;
}

bool CLayoutPage::SerializeHeaderXML(CNgxCtrl& ctx, xmlNodePtr sheet, bool save) {
    if (save)
        ctx.SetAttributeString("name", m_strName, sheet);
    else
        m_strName = ctx.GetAttributeString("name", sheet, u"");
    return true;
}

bool CLayoutPage::SerializeXML(CNgxCtrl& ctx, xmlNodePtr sheet, bool save) {
    try {
        SerializeHeaderXML(ctx, sheet, save);
        m_sheet.SerializeXML(ctx, sheet, save);
        m_cutline.SerializeXML(ctx, sheet, save);
        m_bkgr.SerializeXML(ctx, sheet, save);
        // The old objects are about to be replaced, so what m_within recorded about them is
        // dropped first.
        if (!save) m_within.Forget();
        m_objects.SerializeXML(ctx, sheet, save);
        return true;
    } catch (...) {
        // The page keeps what it had read before the failure.
        return false;
    }
}

// --- CLayoutPageList -----------------------------------------------------------

CLayoutPageList::CLayoutPageList(Ngx* root) : m_pRoot(root) {
    ResetPages();
}

CLayoutPageList::~CLayoutPageList() {
    DeleteAll();
}

void CLayoutPageList::DeleteAll() {
    std::list<CLayoutPage*> pages;
    pages.swap(m_lstPages);
    // Cleared before the pages are deleted, so that nothing finds a dying page as the current one.
    m_pCurrent = nullptr;
    for (CLayoutPage* p : pages) delete p;
}

void CLayoutPageList::Activate(CLayoutPage* page) {
    if (page) page->SetActive(m_pRoot);
}

void CLayoutPageList::ResetPages() {
    DeleteAll();
    m_nNameCounter = 1;
    auto page = std::make_unique<CLayoutPage>(1);
    m_lstPages.push_back(page.get());
    m_pCurrent = page.release();
    Activate(m_pCurrent);
}

void CLayoutPageList::RemovePageList() {
    // Unlike ResetPages this leaves no page and a null m_pCurrent; SetCurrentPage creates a first
    // page again.
    DeleteAll();
    m_nNameCounter = 1;
}

CLayoutPage* CLayoutPageList::FindPage(const char16_t* name) const {
    const std::u16string wanted = name ? name : u"";
    for (CLayoutPage* p : m_lstPages)
        if (p->m_strName == wanted) return p;
    return nullptr;
}

CLayoutPage* CLayoutPageList::SetCurrentPage(const char16_t* name) {
    if (m_lstPages.empty()) {
        ResetPages();
        return m_pCurrent;
    }
    CLayoutPage* page = FindPage(name);
    m_pCurrent = page ? page : m_lstPages.front();
    Activate(m_pCurrent);
    return m_pCurrent;
}

int CLayoutPageList::RenamePage(const char16_t* name) {
    if (!m_pCurrent) return 0;
    const std::u16string wanted = name ? name : u"";
    if (wanted.find_first_of(u".\\/:!") != std::u16string::npos) return 100;
    // This test must come before FindPage, which would otherwise find the page itself and report
    // 101, a name already in use. Code 100 means a forbidden character.
    if (wanted == m_pCurrent->m_strName) return 0;
    if (FindPage(wanted.c_str())) return 101;
    m_pCurrent->SetTitle(wanted.c_str());
    return 0;
}

CLayoutPage* CLayoutPageList::AddPage(CLayoutPage* source, bool copyContents, bool) {
    if (m_lstPages.size() >= kMaxPages) return nullptr;
    // Skip numbers whose default name a page already carries. At most every
    // page can hold one of them; a format whose names do not change with the
    // number (one cut before its number) would otherwise never let go.
    uint32_t number = m_nNameCounter + 1;
    // With the counter at 1 and pages named "Page 1" and "Page 2", 2 is taken, the counter moves
    // to 2 and the new page becomes "Page 3".
    for (size_t probe = 0;
         probe <= kMaxPages && FindPage(CLayoutPage::DefaultName(static_cast<int>(number)).c_str());
         ++probe) {
        ++m_nNameCounter;
        number = m_nNameCounter + 1;
    }
    auto page = std::make_unique<CLayoutPage>(static_cast<int>(number));
    // The mono colours are taken from the source even when its contents are not copied.
    if (source) {
        page->m_sheet.m_rgbMonoPaper = source->m_sheet.m_rgbMonoPaper;
        page->m_sheet.m_rgbMonoInk = source->m_sheet.m_rgbMonoInk;
        page->m_sheet.m_bMonoDefault = source->m_sheet.m_bMonoDefault;
    }
    CLayoutPage* fresh = page.get();
    m_lstPages.push_back(page.release());
    m_pCurrent = fresh;
    Activate(fresh);
    ++m_nNameCounter;

    if (copyContents && source) {
        fresh->m_sheet = source->m_sheet;
        fresh->m_bkgr = source->m_bkgr;
        // The copied background must refer to the new page's own sheet, whatever the assignment
        // brought along.
        fresh->m_bkgr.SetLayoutSheet(&fresh->m_sheet);
        fresh->m_cutline.Copy(source->m_cutline);
        for (CNxObj* obj : std::as_const(*source).Objects()) {
            if (!obj) continue;
            INxObj* clone = obj->Clone();
            CNxObj* copy = dynamic_cast<CNxObj*>(clone);
            // A clone that is not a CNxObj cannot go into the object list, so it is deleted and
            // left out of the copy.
            if (!copy) {
                if (clone) delete clone;
                continue;
            }
            fresh->Objects().push_back(copy);
            copy->SetParent(nullptr);
        }
    }
    return fresh;
}

void CLayoutPageList::DeletePage(CLayoutPage* page) {
    auto it = std::find(m_lstPages.begin(), m_lstPages.end(), page);
    // An unknown page is ignored, and the last remaining page is not deleted.
    if (it == m_lstPages.end() || m_lstPages.size() < 2) return;
    if (page == m_pCurrent) {
        auto next = std::next(it);
        // With pages A, B, C, deleting the current B makes C current, and deleting the current C
        // makes B current.
        m_pCurrent = next != m_lstPages.end() ? *next : *std::prev(it);
        Activate(m_pCurrent);
        if (m_pRoot) m_pRoot->ClearSheetRectCache();
    }
    m_lstPages.erase(it);
    delete page;
}

CLayoutPage* CLayoutPageList::ChangePage(CLayoutPage* page) {
    if (!page) return nullptr;
    m_pCurrent = page;
    Activate(page);
    // The cached rectangles belong to the page shown before.
    if (m_pRoot) m_pRoot->ClearSheetRectCache();
    return page;
}

uint32_t CLayoutPageList::GetObjectCount(uint32_t code, uint32_t wParam, uint32_t lParam) const {
    uint32_t n = 0;
    for (CLayoutPage* p : m_lstPages) n += p->GetObjectCount(code, wParam, lParam);
    return n;
}

bool CLayoutPageList::SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool save) {
    if (save) {
        for (CLayoutPage* p : m_lstPages) {
            xmlNodePtr sheet = ctx.CreateNode("style:sheet", parent);
            if (sheet) p->SerializeXML(ctx, sheet, true);
        }
        return true;
    }
    // The file keeps no print resolution: the one chosen for this document
    // stays across a reload on the same printer.
    std::optional<CLayoutSheet> kept;
    if (m_pCurrent) {
        m_pCurrent->m_sheet.GetPrinterResolution();  // brings its choice up to date
        // A copy, because DeleteAll below destroys the page the sheet belongs to.
        kept = m_pCurrent->m_sheet;
    }
    DeleteAll();
    m_nNameCounter = 1;
    const int count = ctx.GetNodeCount("style:sheet", parent);
    // After loading three sheets, the next added page tries number 4 first.
    m_nNameCounter = static_cast<uint32_t>(std::max(count, 0));
    for (int i = 0; i < count; ++i) {
        xmlNodePtr sheet = ctx.GetNode("style:sheet", parent, i);
        if (!sheet) continue;
        auto page = std::make_unique<CLayoutPage>();
        // Set before reading, so the page being read is already the current one. The last page
        // read stays current; without any sheet element m_pCurrent remains null.
        m_pCurrent = page.get();
        if (kept) page->m_sheet.KeepPrinterResolution(*kept);
        page->SerializeXML(ctx, sheet, false);
        m_lstPages.push_back(page.release());
        Activate(m_pCurrent);
    }
    return true;
}

}  // namespace ngxcore
