// The printer, medium and sheet of a document: changing them, what the label
// does when they change, and the queries that list printers, resolutions and
// media.
#include <algorithm>
#include <string>
#include <typeinfo>
#include <utility>

#include "base/CNxRect.h"
#include "base/TextEncoding.h"
#include "document/LayoutPage.h"
#include "document/Ngx.h"
#include "document/NgxCore.h"
#include "objects/NxObj.h"
#include "objects/NxObjList.h"
#include "objects/NxObjRegistry.h"
#include "printer/device/CNXPrinter.h"
#include "printer/device/Prnlist.h"
#include "printer/model/PrinterRegistry.h"
#include "printer/sheet/LaySheet.h"

namespace ngxcore {

namespace {

// Every bit is set, 0x1000 among them, so a change sent with this code also passes through the
// multicolor step at the end of OnChangePage.
constexpr uint64_t kChangeAll = ~uint64_t(0);
constexpr uint32_t kOptionAbility = 0x100000 | 0x200000;

// Accepts a null sheet, so the queries below can pass GetLayoutSheet() straight in and test only
// the printer.
CNXPrinter* PrinterOf(CLayoutSheet* s) {
    return s ? s->GetNxPrinter() : nullptr;
}

// Barcodes are known by the class the registry binds to their element.
bool IsBarcode(CNxObj& obj) {
    const tagNGXTAG* tag = CNxObjRegistry::FindByType(typeid(obj));
    return tag && std::string(tag->className) == "CBcdObj";
}

}  // namespace

// Prepares a copy of the sheet for the new printer and hands it to OnChangePage, which does the
// actual change. Asking for the printer already in use returns true and touches nothing; an empty
// name or a missing sheet returns false.
bool Ngx::changePrinter(const std::u16string& name, uint32_t id) {
    CLayoutSheet* current = GetLayoutSheet();
    if (name.empty() || !current) return false;
    // The edits go to a copy because OnChangePage measures the live sheet first and needs it to
    // hold the old values still.
    CLayoutSheet s = *current;
    if (s.GetPrinterName() == name) return true;
    CPrinterList* list = GetPrinterList();
    CNXPrinter* printer = list ? list->CreateNxPrinter(name.c_str(), id, false) : nullptr;
    // A printer that cannot be made is no change: report it rather than
    // claim a change that did not happen. The list stands in a default
    // printer for an unknown name, which is not the printer asked for.
    if (!printer || (printer->getPrinterName() != name && printer->getOriginalPrinterName() != name))
        return false;
    // Comes after the name check, so a refused name does not reach SetCurrentPrinter.
    list->SetCurrentPrinter(printer);
    // Series and option must be read before SetNxPrinter, since the same getters are asked again
    // afterwards for the new printer.
    const int series = s.GetPrinterSeries();
    // Gives 0x100000 or 0, so that it compares directly with that bit of the new dwOptions. With
    // the option off before (0) and the bit set now, the two differ and the margins are reset.
    const uint32_t option =
        (s.GetPrinterAbility() & kOptionAbility) == kOptionAbility && s.m_bMediaOption ? 0x100000u : 0u;
    s.SetNxPrinter(printer);
    _SHEETINFO info;
    printer->GetSheetMetrics(&info);
    bool reset = s.GetPrinterSeries() != series;
    if ((s.GetPrinterAbility() & kOptionAbility) == kOptionAbility && option != (info.dwOptions & 0x100000))
        reset = true;
    if (reset) s.InitMargin(true, true);
    s.Update(0xA1E);
    // The address of the local copy travels as an integer, so it is valid only until this call
    // returns.
    OnChangePage(kChangeAll, reinterpret_cast<int64_t>(&s));
    return true;
}

bool Ngx::changePrinter(const std::string& name, uint32_t id) {
    return static_cast<INgx*>(this)->changePrinter(stringToU16string(name, 0), id);
}

// The common path of the sheet changes: record the old geometry, let the sheet apply the change,
// then move or scale the objects to suit. Returns true only when the label was marked modified and
// its objects handled; a nonzero ChangeParam alone is not enough.
bool Ngx::OnChangePage(uint64_t code, int64_t value) {
    CLayoutSheet* sheet = GetLayoutSheet();
    CLayoutPage* page = GetCurrentPage();
    if (!sheet || !page) return false;
    // Copy and rectangles are taken before ChangeParam alters the sheet; the comparisons further
    // down have no other source for the old state.
    const CLayoutSheet old = *sheet;
    tagRECT oldSheetT{}, oldPrintT{};
    GetSheetRect(&oldSheetT, &oldPrintT, true);
    CRect oldSheet(oldSheetT);
    const uint32_t r = sheet->ChangeParam(static_cast<unsigned long>(code), static_cast<long>(value), true, &oldSheet);
    // Both background marks are set before the result is tested, so they are set even when the
    // change turns out to be none.
    page->m_bkgr.SetAdjustSpace();
    page->m_bkgr.SetNeedBallon();
    if (r == 0) return false;
    bool result = false;
    // A result of 8 counts as a change without calling ComputePageSize. Otherwise only the low
    // byte of its answer matters: 0x100 would count as no change.
    if (r == 8 || (ComputePageSize(r) & 0xFF) != 0) {
        SetModifiedFlag(true);
        tagRECT newPrint{};
        GetSheetRect(nullptr, &newPrint, false);
        // The offset keeps objects at the same distance from the printable corner: if its left
        // edge goes from 10 to 14, dx is 4 and they all move by 4.
        const int64_t dx = newPrint.left - oldPrintT.left, dy = newPrint.top - oldPrintT.top;
        auto shift = [&] {
            if (dx != 0 || dy != 0) OffsetObjects(dx, dy);
            ResizeBarcode();
        };
        // Objects are only shifted when automatic resizing is off or the orientation flipped. If
        // width, margins and format are unchanged they stay put and just the barcodes are redone.
        // In other cases they are scaled, with the shift as fallback when FitPageSize declines.
        if (!m_bAutoResize || old.IsPortrait() != sheet->IsPortrait()) {
            shift();
        } else if (old.m_sizeSheet.cx == sheet->m_sizeSheet.cx && old.m_rcMargin == sheet->m_rcMargin &&
                   old.m_nFormat == sheet->m_nFormat) {
            ResizeBarcode();
        } else if (!FitPageSize(CRect(oldPrintT), true, false)) {
            shift();
        }
        // A text inserted and not yet typed into was sized for the old
        // paper; it takes the size a text inserted now would get.
        if (CNxObjList* list = GetObjects())
            for (CNxObj* obj : *list)
                if (obj) obj->AdjustToPaper(this);
        result = true;
    }
    page->m_cutline.RecalcArray();
    if (code & 0x1000) OnChangeMulticolorMedia();
    return result;
}

// Moves each barcode to the rectangle it already has, which makes it go through MoveTo again
// without changing place. The rectangle is copied first, so MoveTo does not receive a reference to
// the member it may be rewriting.
void Ngx::ResizeBarcode() {
    if (!m_bBcdRealDraw) return;
    if (CNxObjList* list = GetObjects())
        for (CNxObj* obj : *list)
            if (obj && IsBarcode(*obj)) obj->MoveTo(CRect(obj->m_rect));
}

void Ngx::OnChangeMulticolorMedia() {
    CLayoutPage* page = GetCurrentPage();
    CLayoutSheet* sheet = GetLayoutSheet();
    if (!page || !sheet) return;
    page->m_bkgr.OnChangeMulticolorMedia();
    for (CNxObj* obj : std::as_const(*page).Objects())
        if (obj) obj->OnChangeMulticolorMedia();
    // The mode is not remembered across media: a label in mode 1 goes to 2 on multicolor media and
    // comes back as 3. Modes not named here are left alone.
    const enumShowMode mode = GetShowMode();
    if (sheet->IsMulticolorMedia()) {
        if (mode == 1 || mode == 3) setShowMode(enumShowMode(2));
    } else if (mode == 2) {
        setShowMode(enumShowMode(3));
    }
}

bool Ngx::FitPageSize(tagRECT oldPrintable, bool keepProportions, bool unused) {
    return FitPageSize(CRect(oldPrintable), keepProportions, unused);
}

// Scales the objects from the old printable rectangle o to the current one, so the sheet must
// already carry its new size. False means nothing was stretched, and OnChangePage then shifts
// instead.
bool Ngx::FitPageSize(const CRect& o, bool keepProportions, bool) {
    CLayoutSheet* s = GetLayoutSheet();
    if (!s) return false;
    CRect within;
    const tagRECT oT = o;
    // Without an object in the old printable area there is nothing to scale; just the count is
    // used, not the rectangle.
    if (GetWithinRect(&within, &oT) < 1) return false;
    tagRECT pT{};
    GetSheetRect(nullptr, &pT, false);
    CRect p(pT);
    // An auto sheet keeps its new cross size, while its running length is derived from the old
    // rectangle's proportions and capped by the new one. With a fitted height of 300, a portrait
    // target 400 high becomes 300; one 250 high stays at 250.
    if (s->IsAuto()) {
        const bool portrait = s->IsPortrait();
        CRect t = p;
        if (portrait)
            t.bottom = p.top + o.Height();
        else
            t.right = p.left + o.Width();
        const bool grow = portrait ? p.Width() > o.Width() : p.Height() > o.Height();
        tagRECT fitted{};
        const tagRECT tT = t;
        CNxRect::ProperRect(&tT, &oT, &fitted, grow, false);
        const CRect f(fitted);
        if (portrait)
            p.bottom = p.top + std::min(f.Height(), p.Height());
        else
            p.right = p.left + std::min(f.Width(), p.Width());
    }
    if (p == o) return false;
    const CRect a = GetObjectsRect(GetObjects());
    // Paper that grew in neither direction leaves the objects alone if they still fit: going from
    // 100 to 80 wide, objects spanning 10 to 60 keep their size.
    if (p.Width() <= o.Width() && p.Height() <= o.Height() && p.PtInRect(a.TopLeft()) &&
        p.PtInRect(a.BottomRight()))
        return false;
    // Paper that shrank in neither direction is not used for scaling if objects already overhang
    // both rectangles. With right edges at 100 and 120, objects reaching 130 are refused, while
    // 110 is accepted.
    if (p.Width() >= o.Width() && p.Height() >= o.Height() &&
        (a.right > std::max(p.right, o.right) || a.bottom > std::max(p.bottom, o.bottom)))
        return false;
    StretchObjects(o, p, keepProportions, false, false);
    return true;
}

// Maps each object's rectangle from one area to the other and tells whether at least one was
// moved. The unnamed flag has no effect.
bool Ngx::StretchObjects(const CRect& from, const CRect& to, bool keepProportions, bool, bool onlyInside) {
    CNxObjList* list = GetObjects();
    if (!list) return false;
    const bool enlarging = to.Width() > from.Width() || to.Height() > from.Height();
    const tagRECT fromT = from, toT = to;
    bool moved = false;
    for (CNxObj* obj : *list) {
        if (!obj) continue;
        // The object must touch the old area and lie wholly inside the new one: a union that
        // equals the target means nothing sticks out of it.
        if (onlyInside) {
            CRect u;
            CRect r = obj->m_rect;
            u.UnionRect(&r, &to);
            if (!obj->Intersects(fromT) || u != to) continue;
        }
        tagRECT sT{};
        const tagRECT rT = obj->m_rect;
        sT = rT;
        CNxRect::StretchRect(&toT, &fromT, &sT);
        // Objects answering query 26 keep their proportions. If growing makes one larger than the
        // whole target, say 240 wide in a target of 200, it is fitted again without growing.
        if (keepProportions && obj->QueryObject(26, 0, 0)) {
            tagRECT pr{};
            CNxRect::ProperRect(&sT, &rT, &pr, enlarging, false);
            if (CRect(pr).Width() > to.Width() || CRect(pr).Height() > to.Height())
                CNxRect::ProperRect(&sT, &rT, &pr, false, false);
            sT = pr;
        }
        // Invalidated before and after the move, so that both the old and the new place are
        // covered.
        obj->Invalidate(nullptr);
        // Mode 4 tells the kinds that the move scales them with their neighbours.
        obj->MoveTo(sT, 4, 0, sT);
        obj->Invalidate(nullptr);
        moved = true;
    }
    return moved;
}

// ---- the sheet changes -------------------------------------------------------------

bool Ngx::ChangeSheetRect(tagRECT rect) {
    return OnChangePage(0x400, reinterpret_cast<int64_t>(&rect));
}
bool Ngx::ChangeFormat(int32_t format) {
    return OnChangePage(0x10, format);
}
bool Ngx::ChangeLength(int32_t length) {
    return OnChangePage(0x1, length);
}
bool Ngx::ChangeWidth(int32_t width) {
    return OnChangePage(0x2, width);
}
bool Ngx::ChangeMargin(int32_t margin, bool across) {
    return OnChangePage(across ? 0x200 : 0x4, margin);
}
// The cast yields null for a null pointer and for another kind of sheet, and both return false
// before OnChangePage is reached.
bool Ngx::ChangePage(ILayoutSheet* sheet) {
    CLayoutSheet* s = dynamic_cast<CLayoutSheet*>(sheet);
    return s && OnChangePage(kChangeAll, reinterpret_cast<int64_t>(s));
}
bool Ngx::SetAuto(bool on) {
    return OnChangePage(0x8, on);
}
bool Ngx::SetOrientation(bool portrait) {
    return OnChangePage(0x20, portrait);
}
// Code 0x1000 is the bit OnChangePage tests to run OnChangeMulticolorMedia.
bool Ngx::SetPrintColorSetID(uint8_t id) {
    return OnChangePage(0x1000, id);
}
bool Ngx::setMediaId(int32_t id) {
    return OnChangePage(0x80, id);
}

// ---- queries ---------------------------------------------------------------------

int32_t Ngx::getMediaId() {
    CLayoutSheet* s = GetLayoutSheet();
    return s ? s->GetFormat() : 0;
}

std::u16string Ngx::getMediaName(bool inch) {
    CLayoutSheet* s = GetLayoutSheet();
    return s ? s->GetSizeText(inch) : std::u16string();
}

// Only the low 16 bits of the model ID are returned, so 0x12345 reads as 0x2345; 0 means no
// printer or no information on it.
uint16_t Ngx::getCurrentProductId() {
    CNXPrinter* p = PrinterOf(GetLayoutSheet());
    _NUVEX_INFO* info = p ? p->GetNuvexInfoPtr() : nullptr;
    return info ? static_cast<uint16_t>(info->dwModelID & 0xFFFF) : 0;
}

std::list<std::u16string> Ngx::getSupportedPrinters() {
    return ngxcore::getSupportedPrinters();
}

std::u16string Ngx::getCurrentPrinterName() {
    CNXPrinter* p = PrinterOf(GetLayoutSheet());
    return p ? p->getPrinterName() : std::u16string();
}

// changePrinter accepts a created printer if either this name or the one from
// getCurrentPrinterName matches the request.
std::u16string Ngx::getCurrentDriverName() {
    CNXPrinter* p = PrinterOf(GetLayoutSheet());
    return p ? p->getOriginalPrinterName() : std::u16string();
}

// Reports the horizontal resolution alone; 0 means there is no printer.
int32_t Ngx::getCurrentPrinterDPI() {
    CNXPrinter* p = PrinterOf(GetLayoutSheet());
    return p ? static_cast<int32_t>(p->GetCurRes().cx) : 0;
}

// The list is global, so a name added through one document counts for the others too. A name
// already present is not added twice.
void Ngx::setIgnorePrinter(const std::u16string& name) {
    if (std::find(g_ignorePrinter_list.begin(), g_ignorePrinter_list.end(), name) == g_ignorePrinter_list.end())
        g_ignorePrinter_list.push_back(name);
}

std::list<tagSIZE> Ngx::getCurrentPrinterResolutionList() {
    CNXPrinter* p = PrinterOf(GetLayoutSheet());
    if (!p) return {};
    return std::list<tagSIZE>(p->m_ResList.begin(), p->m_ResList.end());
}

std::list<int32_t> Ngx::getCurrentPrinterMediaIdList() {
    std::list<int32_t> ids;
    CLayoutSheet* s = GetLayoutSheet();
    CNXPrinter* p = PrinterOf(s);
    _NUVEX_INFO* info = p ? p->GetNuvexInfoPtr() : nullptr;
    if (!info) return ids;
    // Formats flagged 0x100 are left out. The sheet needs no test of its own here, because info
    // can only be found through it.
    for (const _TAPELIST& t : info->vecTapeList)
        if (!(s->GetFormatFlag(t.nPaperID) & 0x100)) ids.push_back(t.nPaperID);
    return ids;
}

std::list<std::u16string> Ngx::getCurrentPrinterMediaNameList(bool inch) {
    std::list<std::u16string> names;
    CLayoutSheet* s = GetLayoutSheet();
    CNXPrinter* p = PrinterOf(s);
    _NUVEX_INFO* info = p ? p->GetNuvexInfoPtr() : nullptr;
    if (!info) return names;
    // Same filter and order as getCurrentPrinterMediaIdList, so for an unchanged printer entry i
    // of both lists is the same medium.
    for (const _TAPELIST& t : info->vecTapeList)
        if (!(s->GetFormatFlag(t.nPaperID) & 0x100)) names.emplace_back(inch ? t.szNameInch : t.szNameMM);
    return names;
}

}  // namespace ngxcore
