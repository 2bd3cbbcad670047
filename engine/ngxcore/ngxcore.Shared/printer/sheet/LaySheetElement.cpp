// The paper element of a page and the colour side of the sheet: display
// modes, monochrome colours and the print colour sets of multicolour media.
#include "base/DecimalText.h"
#include "base/TextEncoding.h"
#include "package/NgxCtrl.h"
#include "printer/device/CNXPrinter.h"
#include "printer/device/Prnlist.h"
#include "printer/sheet/LaySheet.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ngxcore {

// Saves and loads a page's paper element and answers colour queries for the current display mode.
// Loading fills the sheet's fields first, then chooses the printer from the ID just read and the
// printer list's current one, and last asks that printer for its media option, so the order of
// these steps matters. In print colour mode, colours go by number: white is 0 and the inks of the
// set whose ID the sheet holds follow. Monochrome colours come from the sheet itself or from
// defaults shared by the whole process.
const _MULTICOLOR_MEDIA_INFO CLayoutSheet::s_MulticolorMediaInfos[] = {
    {0x81, u"BK-RD", u"RedAndBlackOnWhite", 2, {0x000000, 0x0000FF, 0}},
};
// Taken from the array itself, so a new row is picked up by the loops and by the enumeration
// without another edit.
const int CLayoutSheet::s_MulticolorMediaInfosCount =
    static_cast<int>(sizeof s_MulticolorMediaInfos / sizeof s_MulticolorMediaInfos[0]);

namespace {

constexpr char kPaperElement[] = "style:paper";
// The position in this list is the stored value: landscape is 0 and portrait is 1, which the write
// and read of the orientation both rely on.
constexpr char kOrientationNames[] = "landscape,portrait";
constexpr uint32_t kPaperWhite = 0x00FFFFFF;
constexpr uint32_t kIdModelKind = 0x10000;
constexpr uint32_t kAbilityMediaOption = 0x100000;
constexpr uint32_t kOptionMedia = 0x100000;
constexpr uint32_t kCtxPrinterOfFile = 0x08;
constexpr uint32_t kCtxKeepColors = 0x10;

// A length attribute in any unit the package knows; false when
// it is absent, not a number, or outside what the engine's 32-bit geometry
// holds, so that the caller keeps its current value. With raise, a number
// below the minimum reads as the minimum.
bool ReadLength(CNgxCtrl& ctx, xmlNodePtr node, const char* name, int64_t minimum, int64_t& out,
                bool raise = false) {
    const std::u16string text = ctx.GetAttributeString(name, node);
    if (text.empty()) return false;
    const std::string narrow = u16stringToString(text, 0);
    char* end = nullptr;
    // This parse only guards the conversion below, which gets the full text again so that a unit
    // suffix still counts.
    const double number = NumberOfText(narrow.c_str(), &end);
    // The largest unit factor is the inch (720); a number this size stays
    // well inside 64 bits after it.
    if (end == narrow.c_str() || !std::isfinite(number) || std::fabs(number) > 1e9) return false;
    const int64_t units = CNgxCtrl::PtToPtdpi(text);
    // With minimum 0 and raise set, -5 passes and becomes 0 in the next line. With minimum 1 and
    // no raise, 0 is refused and out stays untouched.
    if ((units < minimum && !raise) || units > INT32_MAX) return false;
    out = std::max(units, minimum);
    return true;
}

// An integer attribute that must fit 32 bits; the default otherwise.
int64_t ReadInt32(CNgxCtrl& ctx, xmlNodePtr node, const char* name, int64_t def) {
    // An out-of-range number gives the default instead of being clamped or cut to 32 bits, so the
    // callers' casts lose nothing.
    const int64_t v = ctx.GetAttributeLong(name, node, def);
    return (v < INT32_MIN || v > INT32_MAX) ? def : v;
}

}  // namespace

// Writing fails only when the element can't be created. Reading returns true even if attributes
// are missing or bad, because each one falls back to a default or to the sheet's present value.
bool CLayoutSheet::SerializeXML(CNgxCtrl& ctx, xmlNode* parent, bool bWrite) {
    if (bWrite) {
        xmlNodePtr node = ctx.CreateNode(kPaperElement, parent);
        if (!node) return false;
        ctx.SetAttributeLong("media", m_wMedia, node);
        ctx.SetAttributeString("width", CNgxCtrl::PtdpiToPt(m_sizeSheet.cx), node);
        ctx.SetAttributeString("height", CNgxCtrl::PtdpiToPt(m_sizeSheet.cy), node);
        ctx.SetAttributeString("marginLeft", CNgxCtrl::PtdpiToPt(m_rcMargin.left), node);
        ctx.SetAttributeString("marginTop", CNgxCtrl::PtdpiToPt(m_rcMargin.top), node);
        ctx.SetAttributeString("marginRight", CNgxCtrl::PtdpiToPt(m_rcMargin.right), node);
        ctx.SetAttributeString("marginBottom", CNgxCtrl::PtdpiToPt(m_rcMargin.bottom), node);
        ctx.SetAttributeEnum("orientation", m_bPortrait ? 1 : 0, node, kOrientationNames);
        ctx.SetAttributeBOOL("autoLength", m_bAuto, node);
        // Two switches carry three modes: normal is false/false, print colour true/true and
        // monochrome true/false.
        ctx.SetAttributeBOOL("monochromeDisplay", m_nShowMode != ShowNormal, node);
        ctx.SetAttributeBOOL("printColorDisplay", m_nShowMode == ShowPrintColor, node);
        ctx.SetAttributeLong("printColorsID", m_idPrintColorSet, node);
        ctx.SetAttributeColor("paperColor", m_rgbMonoPaper, node);
        ctx.SetAttributeColor("paperInk", m_rgbMonoInk, node);
        ctx.SetAttributeLong("split", m_nSplit, node);
        ctx.SetAttributeLong("format", m_nFormat, node);
        ctx.SetAttributeLong("backgroundTheme", m_idBkgrTheme, node);
        ctx.SetAttributeLong("printerID", GetPrinterID(), node);
        ctx.SetAttributeString("printerName", GetPrinterName(), node);
        // Keeps the stored ID equal to the one just written, since the bound printer may differ
        // from the one last loaded.
        m_nPrinterID = GetPrinterID();
        return true;
    }

    // A missing element reads as an element without attributes.
    xmlNodePtr node = parent ? ctx.GetNode(kPaperElement, parent) : nullptr;
    // An absent attribute gives 0, which is tape, not the sheet medium a new object starts with.
    m_wMedia = static_cast<uint16_t>(ctx.GetAttributeLong("media", node, 0));
    // Sizes must stay positive and margins non-negative: later divisions and
    // clamps rely on it. A margin below 0 reads as none, which the printer
    // raises to its least: kept at its current value, it took the margin a
    // label opened before had left with the printer, and the label printed
    // otherwise after another.
    ReadLength(ctx, node, "width", 1, m_sizeSheet.cx);
    // The result is ignored on purpose of the fallback: a height of 0 or unreadable text leaves
    // the present height in place.
    ReadLength(ctx, node, "height", 1, m_sizeSheet.cy);
    ReadLength(ctx, node, "marginLeft", 0, m_rcMargin.left, true);
    ReadLength(ctx, node, "marginTop", 0, m_rcMargin.top, true);
    ReadLength(ctx, node, "marginRight", 0, m_rcMargin.right, true);
    ReadLength(ctx, node, "marginBottom", 0, m_rcMargin.bottom, true);
    m_bPortrait = ctx.GetAttributeEnum("orientation", node, kOrientationNames, 0) == 1;
    m_bAuto = ctx.GetAttributeBOOL("autoLength", node, true);
    const bool mono = ctx.GetAttributeBOOL("monochromeDisplay", node, true);
    const bool printColor = ctx.GetAttributeBOOL("printColorDisplay", node, false);
    // Print colour wins over the monochrome switch. With neither attribute present the mode is
    // monochrome, as that switch defaults to true.
    m_nShowMode = printColor ? ShowPrintColor : (mono ? ShowMono : ShowNormal);
    // The default 0 matches no entry of the media table, so such a sheet has white as its single
    // printable colour.
    m_idPrintColorSet = static_cast<uint8_t>(ctx.GetAttributeLong("printColorsID", node, 0));
    // With this flag the sheet keeps its own colours whatever the element says; without it, an
    // absent colour still keeps the present one.
    if (!(ctx.m_nFlags & kCtxKeepColors)) {
        m_rgbMonoPaper = ctx.GetAttributeColor("paperColor", node, m_rgbMonoPaper);
        m_rgbMonoInk = ctx.GetAttributeColor("paperInk", node, m_rgbMonoInk);
    }
    m_nSplit = static_cast<int32_t>(ReadInt32(ctx, node, "split", 1));
    if (m_nSplit < 1) m_nSplit = 1;
    m_nFormat = static_cast<int32_t>(ReadInt32(ctx, node, "format", 0));
    m_idBkgrTheme = static_cast<int32_t>(ReadInt32(ctx, node, "backgroundTheme", 0));
    m_nPrinterID = static_cast<uint32_t>(ctx.GetAttributeLong("printerID", node, 0));
    const std::u16string printerName = ctx.GetAttributeString("printerName", node);

    CPrinterList* list = GetPrinterList();
    const uint32_t current = list->m_dwCurrentID;
    const uint32_t fromFile = m_nPrinterID;
    // The file's printer is used if the current ID has the model bit, if the file's ID has it and
    // the low 16 bits agree, or if the context asks for it and has its object set. For example,
    // current 0x0005 accepts 0x10005 from the file, but 0x10006 needs the context flag.
    const bool useFilePrinter = (current & kIdModelKind) ||
                                ((fromFile & kIdModelKind) && (fromFile & 0xFFFF) == (current & 0xFFFF)) ||
                                (ctx.m_pNgx && (ctx.m_nFlags & kCtxPrinterOfFile));
    // Assigned directly, so the media kind and margins just read stay as they are.
    m_pPrinter = useFilePrinter ? list->CreateNxPrinter(printerName.c_str(), fromFile, false)
                                : list->GetCurrentPrinter();

    // Cleared first so that nothing remains from an earlier printer when the new one lacks the
    // ability or its metrics can't be read.
    m_bMediaOption = false;
    if (GetPrinterAbility() & kAbilityMediaOption) {
        _SHEETINFO metrics;
        if (m_pPrinter->GetSheetMetrics(&metrics)) m_bMediaOption = (metrics.dwOptions & kOptionMedia) != 0;
    }
    return true;
}

// --- monochrome display --------------------------------------------------

void CLayoutSheet::InitMonoMode() {
    m_nShowMode = ShowMono;
}

// With bDefault only the process-wide defaults change, and this sheet's own colours stay.
// Otherwise the sheet takes the pair and drops its default switch, without which the drawing
// getters would go on returning the defaults.
void CLayoutSheet::SetMonoColor(unsigned paper, unsigned ink, bool bDefault) {
    if (bDefault) {
        m_rgbMonoPaperInit = paper;
        m_rgbMonoInkInit = ink;
        return;
    }
    m_rgbMonoPaper = paper;
    m_rgbMonoInk = ink;
    m_bMonoDefault = false;
}

void CLayoutSheet::InitMonoColor() {
    // When the colours already match, the colour ID and the default switch are left alone too.
    if (m_rgbMonoPaper == m_rgbMonoPaperInit && m_rgbMonoInk == m_rgbMonoInkInit) return;
    m_rgbMonoPaper = m_rgbMonoPaperInit;
    m_rgbMonoInk = m_rgbMonoInkInit;
    m_nMonoColorID = 0xFF;
    m_bMonoDefault = false;
}

// While the default switch is set, a later change of the process-wide ink shows at once, without
// touching the sheet's stored ink.
uint32_t CLayoutSheet::GetDrawMonoInkColor() const {
    return m_bMonoDefault ? m_rgbMonoInkInit : m_rgbMonoInk;
}

uint32_t CLayoutSheet::GetDrawMonoPaperColor() const {
    return m_bMonoDefault ? m_rgbMonoPaperInit : m_rgbMonoPaper;
}

// --- multicolour media ---------------------------------------------------

int CLayoutSheet::GetPrintableColorsForMulticolorMedia(std::vector<uint32_t>& colors) const {
    colors.clear();
    colors.push_back(kPaperWhite);
    for (int i = 0; i < s_MulticolorMediaInfosCount; ++i) {
        const _MULTICOLOR_MEDIA_INFO& set = s_MulticolorMediaInfos[i];
        if (set.id != m_idPrintColorSet) continue;
        // The second bound keeps the loop inside the three-element array whatever nColors says.
        for (int c = 0; c < set.nColors && c < 3; ++c) colors.push_back(set.rgbColors[c]);
        break;
    }
    return static_cast<int>(colors.size());
}

uint32_t CLayoutSheet::GetColorByShowMode(uint32_t color, int colorNumber) const {
    if (m_nShowMode != ShowPrintColor) return color;
    std::vector<uint32_t> colors;
    const int count = GetPrintableColorsForMulticolorMedia(colors);
    // A number outside the list falls back to the first ink, or to white if the set has none. With
    // set 0x81, number 7 becomes 1 and yields 0x000000, while 2 yields 0x0000FF.
    if (colorNumber < 0 || colorNumber >= count) colorNumber = count > 1 ? 1 : 0;
    return colors[static_cast<size_t>(colorNumber)];
}

// In print colour mode only the number changes, so the object's own colour survives for the other
// modes. The match is exact: with set 0x81, 0x0000FF sets number 2, and a colour outside the list
// returns false with both arguments unchanged.
bool CLayoutSheet::SetColorByShowMode(uint32_t& color, int& colorNumber, uint32_t newColor) const {
    if (m_nShowMode != ShowPrintColor) {
        color = newColor;
        return true;
    }
    std::vector<uint32_t> colors;
    GetPrintableColorsForMulticolorMedia(colors);
    for (size_t i = 0; i < colors.size(); ++i) {
        if (colors[i] == newColor) {
            colorNumber = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

int CLayoutSheet::EnumMulticolorMediaInfo(std::vector<_MULTICOLOR_MEDIA_INFO>& list) {
    // Replaces whatever the list held, so the returned count equals its new size.
    list.assign(s_MulticolorMediaInfos, s_MulticolorMediaInfos + s_MulticolorMediaInfosCount);
    return s_MulticolorMediaInfosCount;
}

}  // namespace ngxcore
