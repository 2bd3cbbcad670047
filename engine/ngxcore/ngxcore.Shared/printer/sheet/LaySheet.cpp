#include "printer/sheet/LaySheet.h"

#include "base/CNxRect.h"
#include "base/MulDiv.h"
#include "printer/device/CNXPrinter.h"
#include "printer/device/Prnlist.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace ngxcore {

bool CLayoutSheet::m_bAutoInit = true;
uint32_t CLayoutSheet::m_rgbMonoPaperInit = 0x00FFFFFF;
uint32_t CLayoutSheet::m_rgbMonoInkInit = 0x00000000;

namespace {

// Device-ability bits of the printer's model record that the sheet acts on.
constexpr uint32_t kAbilityAutoLength = 0x4;
constexpr uint32_t kAbilityRoundArea = 0x1000;
constexpr uint32_t kAbilityMonoColors = 0x10000000;
constexpr uint32_t kAbilityMinLengthAll = 0x80000000;

// Paper-format flags.
constexpr uint32_t kFormatFixed = 0x18;
constexpr uint32_t kFormatMinLength = 0x20;
constexpr uint32_t kFormatHidden = 0x100;
constexpr uint32_t kFormatRound = 0x200;
constexpr uint32_t kFormatClip = 0xC00;
constexpr uint32_t kFormatTwoPart = 0x20000;

constexpr uint32_t kOptionMedia = 0x100000;

constexpr int64_t kUnitsPerInch = 720;
// Top and bottom limits never use more than ten inches of the length.
constexpr int64_t kMarginLengthCap = 7200;

constexpr uint32_t ModelCode(char series, char sub) {
    return static_cast<uint32_t>(static_cast<unsigned char>(series)) |
           static_cast<uint32_t>(static_cast<unsigned char>(sub)) << 8;
}
constexpr uint32_t kModel0G = ModelCode('0', 'G');
constexpr uint32_t kModel0A = ModelCode('0', 'A');

int64_t& SideOf(tagRECT& r, int side) {
    switch (side) {
        case 0:
            return r.left;
        case 1:
            return r.top;
        case 2:
            return r.right;
        default:
            return r.bottom;
    }
}
int64_t SideOf(const tagRECT& r, int side) {
    return SideOf(const_cast<tagRECT&>(r), side);
}

// Insets between dots of the printer and document units, edge by edge as the
// rest of the engine converts them.
CRect DotsToUnits(const tagRECT& dots, tagSIZE res) {
    tagSIZE mul{kUnitsPerInch, kUnitsPerInch};
    CRect out;
    CNxRect::MulDivRect(&out, &dots, mul, res);
    return out;
}
CRect UnitsToDots(const tagRECT& units, tagSIZE res) {
    tagSIZE div{kUnitsPerInch, kUnitsPerInch};
    CRect out;
    CNxRect::MulDivRect(&out, &units, res, div);
    return out;
}

int Clamp32(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

CLayoutSheet::CLayoutSheet()
    : m_bAuto(m_bAutoInit), m_rgbMonoPaper(m_rgbMonoPaperInit), m_rgbMonoInk(m_rgbMonoInkInit) {
    if (CNXPrinter* printer = GetPrinterList()->GetCurrentPrinter()) SetNxPrinter(printer);
}

// --- printer -------------------------------------------------------------

CLayoutSheet::HolderId::HolderId() {
    static std::atomic<uint64_t> last{0};
    value = ++last;
}

CNXPrinter* CLayoutSheet::Printer() const {
    if (!m_pPrinter) return nullptr;
    if (m_pPrinter->m_nResHolder == m_resHolder.value) {
        m_sizeRes = m_pPrinter->GetCurRes();
        m_pResPrinter = m_pPrinter;
        return m_pPrinter;
    }
    tagSIZE wanted = m_pResPrinter == m_pPrinter ? m_sizeRes : m_pPrinter->GetDefaultRes();
    const tagSIZE now = m_pPrinter->GetCurRes();
    if (wanted.cx > 0 && wanted.cy > 0 && (wanted.cx != now.cx || wanted.cy != now.cy))
        m_pPrinter->SwitchCurRes(wanted);
    m_pPrinter->m_nResHolder = m_resHolder.value;
    m_sizeRes = m_pPrinter->GetCurRes();
    m_pResPrinter = m_pPrinter;
    return m_pPrinter;
}

_NUVEX_INFO* CLayoutSheet::Info() const {
    CNXPrinter* printer = Printer();
    return printer ? printer->GetNuvexInfoPtr() : nullptr;
}

uint32_t CLayoutSheet::ModelID() const {
    const _NUVEX_INFO* info = Info();
    return info ? info->dwModelID : 0;
}

void CLayoutSheet::SetNxPrinter(CNXPrinter* printer) {
    m_pPrinter = printer;
    if (!printer) return;
    const _NUVEX_INFO* info = Info();
    m_wMedia = static_cast<uint16_t>(info ? info->wMediaKind : printer->m_wMediaKind);
    InitMargin(true, true);
}

tagSIZE CLayoutSheet::GetPrinterResolution() const {
    CNXPrinter* printer = Printer();
    if (!printer) return tagSIZE{kUnitsPerInch, kUnitsPerInch};
    return printer->GetCurRes();
}

tagSIZE CLayoutSheet::SetPrinterResolution(tagSIZE res) {
    const tagSIZE previous = GetPrinterResolution();
    if (m_pPrinter && m_pPrinter->SetCurRes(res)) m_sizeRes = res;
    return previous;
}

void CLayoutSheet::KeepPrinterResolution(const CLayoutSheet& other) {
    m_sizeRes = other.m_sizeRes;
    m_pResPrinter = other.m_pResPrinter;
    // Holding the printer would make the sheet follow it instead.
    if (m_pPrinter && m_pPrinter->m_nResHolder == m_resHolder.value) m_pPrinter->m_nResHolder = 0;
}

CSize CLayoutSheet::SetPrinterResolution(CSize res) {
    return CSize(SetPrinterResolution(static_cast<tagSIZE>(res)));
}

uint32_t CLayoutSheet::GetPrinterID() const {
    return ModelID();
}

std::u16string CLayoutSheet::GetPrinterName() const {
    return m_pPrinter ? m_pPrinter->getPrinterName() : std::u16string();
}

uint32_t CLayoutSheet::GetPrinterAbility() const {
    const _NUVEX_INFO* info = Info();
    return info ? info->dwDevAbility : 0;
}

int CLayoutSheet::GetPrinterSeries() const {
    if (!IsMediaTape()) return m_wMedia == MediaStamp ? 1 : 3;
    if (IsZKT()) return 2;
    if (IsJW() || IsMZ()) return 4;
    if (IsWQ()) return 5;
    if (IsXU()) return 6;
    const uint32_t id = ModelID();
    if (id == kModel0G || id == kModel0A) return 3;
    return 0;
}

std::u16string CLayoutSheet::GetSizeText(bool bInch) const {
    std::u16string text;
    if (!m_pPrinter || !Info()) return text;
    const tagSIZE res = GetPrinterResolution();
    const uint32_t width =
        static_cast<uint32_t>(MulDiv(Clamp32(m_sizeSheet.cx), Low32(res.cx), kUnitsPerInch));
    const uint32_t length =
        static_cast<uint32_t>(MulDiv(Clamp32(m_sizeSheet.cy), Low32(res.cy), kUnitsPerInch));
    if (!m_pPrinter->GetPaperName(&text, bInch ? 1 : 0, width, length, static_cast<uint32_t>(m_nSplit),
                                  static_cast<uint16_t>(m_nFormat)))
        text.clear();
    return text;
}

// --- media and series ----------------------------------------------------

bool CLayoutSheet::IsMediaTape() const {
    return m_wMedia == MediaTape || m_wMedia == MediaTapeAlt;
}
bool CLayoutSheet::IsMediaSheet() const {
    return m_wMedia == MediaSheet;
}
bool CLayoutSheet::IsMediaStamp() const {
    return m_wMedia == MediaStamp;
}
bool CLayoutSheet::IsShiftOrigin() const {
    return m_wMedia == MediaStamp;
}

namespace {
char SeriesOf(uint32_t id) {
    return static_cast<char>(id & 0xFF);
}
char SubSeriesOf(uint32_t id) {
    return static_cast<char>((id >> 8) & 0xFF);
}
}  // namespace

bool CLayoutSheet::IsZKT() const {
    if (!IsMediaTape() || !Info()) return false;
    const uint32_t id = ModelID();
    const char sub = SubSeriesOf(id);
    return SeriesOf(id) == '4' || (SeriesOf(id) == '0' && sub >= 'O' && sub <= 'S');
}
bool CLayoutSheet::IsSeriesOn(bool onMedium, char series) const {
    return onMedium && Info() && SeriesOf(ModelID()) == series;
}
bool CLayoutSheet::IsJW() const {
    return IsSeriesOn(IsMediaTape(), '5');
}
bool CLayoutSheet::IsMZ() const {
    return IsSeriesOn(IsMediaTape(), '7');
}
bool CLayoutSheet::IsWQ() const {
    return IsSeriesOn(IsMediaTape(), '8');
}
bool CLayoutSheet::IsXU() const {
    return IsSeriesOn(IsMediaTape(), 'B');
}
bool CLayoutSheet::IsGK() const {
    return IsSeriesOn(IsMediaSheet(), '2');
}
bool CLayoutSheet::IsFY() const {
    return IsSeriesOn(IsMediaSheet(), '6');
}

bool CLayoutSheet::IsLongLabel() const {
    if (!IsMediaTape()) return false;
    if (!m_pPrinter) return true;
    const uint32_t id = ModelID();
    return id != kModel0G && id != kModel0A;
}

bool CLayoutSheet::IsPhotoStamp() const {
    if (!IsMediaStamp() || !Info()) return false;
    const char sub = SubSeriesOf(ModelID());
    return sub == '5' || sub == '8';
}

bool CLayoutSheet::IsCirclePrintArea() const {
    return (m_nFormatFlag & kFormatRound) != 0 || (GetPrinterAbility() & kAbilityRoundArea) != 0;
}
bool CLayoutSheet::IsNameStamp() const {
    return IsMediaStamp() && IsCirclePrintArea();
}

bool CLayoutSheet::IsMulticolorMediaSupportedPrinter() const {
    return m_pPrinter && m_pPrinter->IsMulticolorMediaSupportedPrinter();
}
bool CLayoutSheet::IsMulticolorMedia() const {
    return IsMulticolorMediaSupportedPrinter() && (m_idPrintColorSet & 0x80) != 0;
}

// --- margins -------------------------------------------------------------

void CLayoutSheet::InitMargin(bool bTopBottom, bool bLeftRight) {
    const int m15 = MulDiv(15, 720, 254);
    const int m20 = MulDiv(20, 720, 254);
    const int m05 = MulDiv(5, 720, 254);
    int topBottom = 0, leftRight = 0;
    if (IsZKT() || IsJW() || IsMZ()) {
        topBottom = leftRight = m15;
    } else if (IsWQ()) {
        leftRight = m15;
    } else if (IsXU()) {
    } else if ((GetPrinterAbility() & kAbilityAutoLength) && !(m_nFormatFlag & kFormatFixed)) {
        topBottom = m20;
        leftRight = m05;
    }
    if (bTopBottom) m_rcMargin.top = m_rcMargin.bottom = topBottom;
    if (bLeftRight) m_rcMargin.left = m_rcMargin.right = leftRight;
}

int CLayoutSheet::PhysicalSide(int side) const {
    if (side < 0 || side > 3) return -1;
    return m_bPortrait ? side : e_LandMargin[side];
}

int CLayoutSheet::MinOfPhysical(int side) const {
    return Low32(SideOf(m_rcMinMargin, side));
}

int CLayoutSheet::MaxOfPhysical(int side) const {
    if (side == 0 || side == 2) {
        const int64_t cx = m_sizeSheet.cx;
        const int64_t w = std::min<int64_t>(cx, cx / std::max(1, m_nSplit));
        const int64_t m = std::max<int64_t>(MinOfPhysical(0), MinOfPhysical(2));
        return Clamp32((m_nFormatFlag & kFormatTwoPart) ? (w - 85 - 2 * m) / 2 : (w - m) / 2);
    }
    const int64_t l = std::min<int64_t>(m_sizeSheet.cy, kMarginLengthCap);
    const int64_t m = std::max<int64_t>(MinOfPhysical(1), MinOfPhysical(3));
    return Clamp32((l - m) / 2);
}

int CLayoutSheet::GetMarginMin(int side) const {
    const int p = PhysicalSide(side);
    return p < 0 ? 0 : MinOfPhysical(p);
}

int CLayoutSheet::GetMarginMax(int side) const {
    const int p = PhysicalSide(side);
    return p < 0 ? 0 : MaxOfPhysical(p);
}

void CLayoutSheet::GetMarginMinMax(int side, int* pMin, int* pMax) const {
    const int p = PhysicalSide(side);
    if (p < 0) return;
    if (pMin) *pMin = MinOfPhysical(p);
    if (pMax) *pMax = MaxOfPhysical(p);
}

int CLayoutSheet::GetMargin(int side) const {
    const int p = PhysicalSide(side);
    return p < 0 ? -1 : Low32(SideOf(m_rcMargin, p));
}

CRect CLayoutSheet::ClampMargins(const tagRECT& r) const {
    CRect out(r);
    for (int side = 0; side < 4; ++side) {
        // The minimum wins over a maximum below it.
        const int64_t lo = MinOfPhysical(side), hi = MaxOfPhysical(side);
        SideOf(out, side) = std::max(lo, std::min(SideOf(r, side), hi));
    }
    return out;
}

bool CLayoutSheet::UpdateMargin(const tagRECT* r) {
    if (!r) return false;
    const CRect clamped = ClampMargins(*r);
    const bool changed = clamped != m_rcMargin;
    m_rcMargin = clamped;
    return changed;
}

int CLayoutSheet::SetMargin(int side, int value) {
    const int p = PhysicalSide(side);
    if (p < 0) return -1;
    CRect request = m_rcMargin;
    SideOf(request, p) = value;
    UpdateMargin(&request);
    return Low32(SideOf(m_rcMargin, p));
}

bool CLayoutSheet::OffsetMargin(const tagRECT* r) {
    if (!r) return false;
    m_rcMargin = *r;
    // The shift of one pair toward the side that has room, keeping the sum.
    auto shift = [](int64_t lead, int64_t trail, int64_t minLead, int64_t minTrail) -> int64_t {
        const int64_t below = minLead - lead;    // the leading side lacks this much
        const int64_t above = trail - minTrail;  // the trailing side has this to spare
        if (below > 0 && above > 0) return std::min(below, above);
        const int64_t lacking = minTrail - trail;
        if (lead > minLead && lacking > 0) return -std::min(lead - minLead, lacking);
        return 0;
    };
    const int64_t dx = shift(r->left, r->right, MinOfPhysical(0), MinOfPhysical(2));
    const int64_t dy = shift(r->top, r->bottom, MinOfPhysical(1), MinOfPhysical(3));
    m_rcMargin.left += dx;
    m_rcMargin.right -= dx;
    m_rcMargin.top += dy;
    m_rcMargin.bottom -= dy;
    return !m_rcMargin.EqualRect(r);
}

// --- rectangles ----------------------------------------------------------

void CLayoutSheet::GetSheetRect(tagRECT* rc) const {
    if (!rc) return;
    if (m_bPortrait)
        *rc = tagRECT{0, 0, m_sizeSheet.cx, m_sizeSheet.cy};
    else
        *rc = tagRECT{0, 0, m_sizeSheet.cy, m_sizeSheet.cx};
}

void CLayoutSheet::GetSheetRect(tagRECT& rc) const {
    GetSheetRect(&rc);
}

bool CLayoutSheet::Deflate(tagRECT* out, const tagRECT* in, const tagRECT& inset) const {
    if (!out || !in) return false;
    const tagRECT source = *in;
    *out = source;
    if (CRect(inset).IsRectNull()) return false;
    out->left += SideOf(inset, PhysicalSide(0));
    out->top += SideOf(inset, PhysicalSide(1));
    out->right -= SideOf(inset, PhysicalSide(2));
    out->bottom -= SideOf(inset, PhysicalSide(3));
    return true;
}

bool CLayoutSheet::GetPrintableRect(tagRECT* out, const tagRECT* in) const {
    return Deflate(out, in, m_rcMargin);
}
bool CLayoutSheet::GetPrintableRect(tagRECT& out, tagRECT in) const {
    return Deflate(&out, &in, m_rcMargin);
}
bool CLayoutSheet::GetMarginRect(tagRECT* out, const tagRECT* in) const {
    return Deflate(out, in, m_rcMinMargin);
}
bool CLayoutSheet::GetCutRect(tagRECT* out, const tagRECT* in) const {
    return Deflate(out, in, m_rcCut);
}
bool CLayoutSheet::GetBkgrRect(tagRECT* out, const tagRECT* in) const {
    return Deflate(out, in, m_rcBkgr);
}
bool CLayoutSheet::GetClipRect(tagRECT* out, const tagRECT* in) const {
    return Deflate(out, in, m_rcClip);
}

bool CLayoutSheet::DeflateRect(tagRECT* r, const tagRECT* inset) const {
    if (!inset) return false;
    const tagRECT by = *inset;
    return Deflate(r, r, by);
}

bool CLayoutSheet::GetSheetDimension(tagSHEETDIMENSION* dim) const {
    const _NUVEX_INFO* info = Info();
    if (!dim || !info) return false;
    const tagRECT dots{info->sizeMinSheet.cx, info->sizeMinSheet.cy, info->sizeMaxSheet.cx,
                       info->sizeMaxSheet.cy};
    const CRect units = DotsToUnits(dots, GetPrinterResolution());
    *dim = tagSHEETDIMENSION{units.left, units.top, units.right, units.bottom};
    return true;
}

void CLayoutSheet::GetMinMaxSheetRect(tagRECT* pMin, tagRECT* pMax) const {
    tagSHEETDIMENSION dim{};
    if (!GetSheetDimension(&dim)) {
        if (pMin) *pMin = tagRECT{};
        if (pMax) *pMax = tagRECT{};
        return;
    }
    const int64_t minWidth = std::max(dim.cxMin, m_rcMargin.left + m_rcMargin.right + 1);
    int64_t minLength = std::max(dim.cyMin, m_rcMargin.top + m_rcMargin.bottom + 1);
    if ((m_nFormatFlag & kFormatMinLength) || (GetPrinterAbility() & kAbilityMinLengthAll))
        minLength = std::max(minLength, m_sizeMin.cy);
    auto place = [this](tagRECT* out, int64_t width, int64_t length) {
        if (!out) return;
        *out = m_bPortrait ? tagRECT{0, 0, width, length} : tagRECT{0, 0, length, width};
    };
    place(pMin, minWidth, minLength);
    place(pMax, dim.cxMax, dim.cyMax);
}

// --- formats -------------------------------------------------------------

uint32_t CLayoutSheet::GetFormatFlag(int id) const {
    const _NUVEX_INFO* info = Info();
    if (!info) return 0;
    for (const _TAPELIST& paper : info->vecTapeList)
        if (static_cast<uint16_t>(paper.nPaperID) == id) return paper.dwFlags;
    return 0;
}

int CLayoutSheet::GetFormatID(int width, int length) const {
    const _NUVEX_INFO* info = Info();
    if (!info) return 0;
    const tagSIZE res = GetPrinterResolution();
    const int across = m_bPortrait ? width : length;
    const int along = m_bPortrait ? length : width;
    const int64_t w = MulDiv(across, Low32(res.cx), kUnitsPerInch);
    const int64_t l = MulDiv(along, Low32(res.cy), kUnitsPerInch);
    int64_t bestW = 0x7FFFFFFF, bestL = 0x7FFFFFFF;
    int found = 0;
    for (const _TAPELIST& paper : info->vecTapeList) {
        if (!(paper.dwFlags & kFormatFixed) || (paper.dwFlags & kFormatHidden)) continue;
        const int64_t dw = std::llabs(paper.cxDots - w);
        const int64_t dl = std::llabs(paper.cyDots - l);
        // Ties go to the later paper.
        if (dw <= bestW && dl <= bestL) {
            bestW = dw;
            bestL = dl;
            found = static_cast<uint16_t>(paper.nPaperID);
        }
    }
    return found;
}

// --- negotiation ---------------------------------------------------------

bool CLayoutSheet::Update(unsigned flags) {
    _NUVEX_INFO* info = Info();
    if (!info) return false;
    const tagSIZE res = GetPrinterResolution();
    // Without a resolution nothing converts between dots and units.
    if (res.cx <= 0 || res.cy <= 0) return false;
    const uint32_t ability = info->dwDevAbility;

    uint32_t mask = flags & 0xF1F;
    int64_t length = m_sizeSheet.cy;
    if (!(flags & 0x10000000) && m_bAuto && (ability & kAbilityAutoLength)) {
        length = MulDiv(Clamp32(info->sizeMaxSheet.cy), kUnitsPerInch, Low32(res.cy));
        mask |= 0x4;
    }

    _SHEETINFO record;
    bool accepted;
    if (mask == 0) {
        InitMargin(true, true);
        m_pPrinter->NewSheetMetrics(&record, 2);
        record.rcMargin = UnitsToDots(m_rcMargin, res);
        accepted = m_pPrinter->ChangeSheetMetrics(0x8, &record);
    } else {
        m_pPrinter->GetSheetMetrics(&record);
        record.wPaperID = static_cast<uint16_t>(m_nFormat);
        record.dwWidth =
            static_cast<uint32_t>(std::max(1, MulDiv(Clamp32(m_sizeSheet.cx), Low32(res.cx), kUnitsPerInch)));
        record.dwLength =
            static_cast<uint32_t>(std::max(1, MulDiv(Clamp32(length), Low32(res.cy), kUnitsPerInch)));
        record.dwSplit = static_cast<uint32_t>(m_nSplit);
        record.rcMargin = UnitsToDots((flags & 0x20000000) ? m_rcMinMargin : m_rcMargin, res);
        record.wOrientation = m_bPortrait ? 1 : 2;
        record.dwOptions =
            m_bMediaOption ? (record.dwOptions | kOptionMedia) : (record.dwOptions & ~kOptionMedia);
        record.dwMonoPaperColor = m_rgbMonoPaper;
        record.dwMonoInkColor = m_rgbMonoInk;
        record.dwMonoColorID = m_nMonoColorID;
        record.byPrintColorSet = m_idPrintColorSet;
        accepted = m_pPrinter->ChangeSheetMetrics(mask, &record);
    }

    if (flags & 0x80000000) {
        if ((flags & 0x40000000) && (ability & kAbilityAutoLength)) m_bAutoInit = m_bAuto;
        return accepted;
    }

    m_sizeSheet.cx = MulDiv(static_cast<int>(record.dwWidth), kUnitsPerInch, Low32(res.cx));
    m_sizeSheet.cy = MulDiv(static_cast<int>(record.dwLength), kUnitsPerInch, Low32(res.cy));
    m_wMedia = static_cast<uint16_t>(info->wMediaKind);
    m_nFormat = record.wPaperID;
    m_nSplit = static_cast<int32_t>(record.dwSplit);
    m_bMediaOption = (record.dwOptions & kOptionMedia) != 0;
    m_sizeMin.cy = MulDiv(static_cast<int>(record.dwMinLength), kUnitsPerInch, Low32(res.cy));
    m_rcMinMargin = DotsToUnits(record.rcMinMargin, res);

    // Converting each edge on its own rounds differently from converting the
    // whole size; the remainders go to the minimum margins so that the
    // printable area never grows past what the printer can print.
    const int64_t truncWidth = static_cast<int64_t>(record.dwWidth) * kUnitsPerInch / res.cx;
    const int64_t truncLength = static_cast<int64_t>(record.dwLength) * kUnitsPerInch / res.cy;
    const int64_t widthRest = m_sizeSheet.cx - truncWidth;
    if (res.cx >= 200 && res.cx <= 225) {
        auto evenUp = [](int64_t dotsA, int64_t dotsB, int64_t& a, int64_t& b) {
            if (dotsA != dotsB || a == b) return;
            if (a < b)
                a += 1;
            else
                b += 1;
        };
        evenUp(record.rcMinMargin.left, record.rcMinMargin.right, m_rcMinMargin.left, m_rcMinMargin.right);
        evenUp(record.rcMinMargin.top, record.rcMinMargin.bottom, m_rcMinMargin.top, m_rcMinMargin.bottom);
        (m_bPortrait ? m_rcMinMargin.right : m_rcMinMargin.left) += widthRest;
    } else {
        m_rcMinMargin.right += widthRest;
    }
    m_rcMinMargin.bottom += m_sizeSheet.cy - truncLength;

    if (mask != 0xE1E) {
        CRect margins = DotsToUnits(record.rcMargin, res);
        if (std::llabs(record.rcMargin.left - record.rcMargin.right) <= 1)
            margins.left = margins.right = (margins.left + margins.right) / 2;
        if (std::llabs(record.rcMargin.top - record.rcMargin.bottom) <= 1)
            margins.top = margins.bottom = (margins.top + margins.bottom) / 2;
        m_rcMargin = margins;
    }

    const CRect margins = m_rcMargin;
    UpdateMargin(&margins);
    const tagRECT rollCut{record.sizeRollCut.cx, record.sizeRollCut.cy, record.sizeRollCut2.cx,
                          record.sizeRollCut2.cy};
    m_rcCut = DotsToUnits(rollCut, res);
    m_rcBkgr = DotsToUnits(record.rcPaperMargin, res);
    m_nFormatFlag = record.dwPaperFlags;

    if ((ability & kAbilityAutoLength) && !(m_nFormatFlag & kFormatFixed))
        m_bAutoInit = m_bAuto;
    else
        m_bAuto = false;

    m_bPortrait = record.wOrientation == 1;

    m_rcClip = CRect();
    for (const _TAPELIST& paper : info->vecTapeList) {
        if (static_cast<uint16_t>(paper.nPaperID) == m_nFormat && (paper.dwFlags & kFormatClip)) {
            m_rcClip = DotsToUnits(paper.rcClip, res);
            break;
        }
    }

    if ((ability & kAbilityMonoColors) && (flags == 0 || (flags & 0x800))) {
        m_rgbMonoPaper = record.dwMonoPaperColor;
        m_rgbMonoInk = record.dwMonoInkColor;
        m_nMonoColorID = static_cast<uint8_t>(record.dwMonoColorID);
    }
    return accepted;
}

void CLayoutSheet::ChangeSheetSize(const tagRECT& rc, const CRect* pRef, bool bInitMargin, bool bKeepAuto) {
    const CRect r(rc);
    const int64_t reference = pRef ? (m_bPortrait ? pRef->Height() : pRef->Width()) : m_sizeSheet.cy;
    m_sizeSheet.cx = m_bPortrait ? r.Width() : r.Height();
    m_sizeSheet.cy = m_bPortrait ? r.Height() : r.Width();
    if (bInitMargin) InitMargin(false, true);
    if (m_bAuto && !bKeepAuto && m_sizeSheet.cy != reference) m_bAuto = false;
}

uint32_t CLayoutSheet::ChangeParam(unsigned long code, long value, bool bInitMargin, CRect* pRef) {
    // Margin requests: a pair set to max(0, value), then clamped.
    auto changeMarginPair = [this, value](bool vertical) -> uint32_t {
        CRect request = m_rcMargin;
        const int64_t v = std::max<long>(0, value);
        if (vertical)
            request.top = request.bottom = v;
        else
            request.left = request.right = v;
        const CRect before = m_rcMargin;
        UpdateMargin(&request);
        return (m_rcMargin != before || m_rcMargin != request) ? 0x8 : 0;
    };

    switch (code) {
        case ~0UL: {
            const auto* other = reinterpret_cast<const CLayoutSheet*>(value);
            if (!other) return 0;
            if (other != this) *this = *other;
            return 0xC1F;
        }
        case 4:
        case 0x100:
            return changeMarginPair(true);
        case 0x200:
            return changeMarginPair(false);
        case 0x800: {
            const auto* page = reinterpret_cast<const PageDescription*>(value);
            if (!page) return 0;
            const CRect rc(page->rc);
            if (page->nOrientation == 1) {
                m_bPortrait = true;
            } else if (page->nOrientation <= 0) {
                m_bPortrait = false;
            } else if (page->nOrientation == 3) {
                const int64_t w = std::llabs(static_cast<int64_t>(rc.Width()));
                const int64_t h = std::llabs(static_cast<int64_t>(rc.Height()));
                if (2 * std::max(w, h) >= 3 * std::min(w, h)) m_bPortrait = w < h;
            }
            uint32_t result = 0;
            m_nFormat = 0;
            if (page->bAutoLength) m_bAuto = true;
            if (page->bFindFormat) {
                if (const int id = GetFormatID(rc.Width(), rc.Height())) {
                    m_nFormat = id;
                    result |= 0x1;
                }
            }
            InitMargin(true, true);
            ChangeSheetSize(rc, pRef, bInitMargin, page->bAutoLength != 0);
            return result | (m_nSplit > 1 ? 0x1E : 0x21E);
        }
        case 1:
        case 2:
        case 8:
        case 16:
        case 32:
        case 0x80:
        case 0x1000:
            break;
        case 0x400:
            if (!value) return 0;
            break;
        default:
            return 0;
    }

    m_idBkgrTheme = 0;
    const uint32_t ability = GetPrinterAbility();
    switch (code) {
        case 1:
            m_sizeSheet.cy = value;
            return 0x21E;
        case 2:
            m_sizeSheet.cx = value;
            if (bInitMargin) InitMargin(false, true);
            return 0x21E;
        case 8:
            if (value == 0) {
                if (pRef) m_sizeSheet.cy = m_bPortrait ? pRef->Height() : pRef->Width();
                const _NUVEX_INFO* info = Info();
                if (info && info->LastFeed.byFeedMM != 0 && !IsZKT() && !IsJW() && !IsMZ() && !IsWQ() &&
                    !IsXU()) {
                    const int feed =
                        MulDiv(info->LastFeed.nFeedDots, kUnitsPerInch, Low32(GetPrinterResolution().cy));
                    m_sizeSheet.cy = std::max<int64_t>(m_sizeSheet.cy, feed);
                }
            }
            m_bAuto = value != 0;
            return 0x21E;
        case 16:
            m_bAuto = false;
            m_nFormat = static_cast<int32_t>(value);
            m_nFormatFlag = GetFormatFlag(m_nFormat);
            if (bInitMargin) InitMargin(true, true);
            return 0x11C;
        case 32:
            m_bPortrait = value != 0;
            return 0x21E;
        case 0x80: {
            const bool autoLength = (ability & kAbilityAutoLength) != 0;
            if (autoLength && value != m_nFormat &&
                (IsZKT() || IsJW() || IsMZ() || IsWQ() || (ability & kAbilityMinLengthAll)))
                m_bAuto = true;
            m_nFormat = static_cast<int32_t>(value);
            m_nFormatFlag = GetFormatFlag(m_nFormat);
            if (bInitMargin) {
                bool hasPaper = false;
                if (const _NUVEX_INFO* info = Info())
                    for (const _TAPELIST& paper : info->vecTapeList)
                        if (static_cast<uint16_t>(paper.nPaperID) == m_nFormat) hasPaper = true;
                if (autoLength && (!hasPaper || !(m_nFormatFlag & (kFormatFixed | kFormatRound))))
                    InitMargin(false, true);
                else
                    InitMargin(true, true);
            }
            return 0x1D;
        }
        case 0x400: {
            const auto* rc = reinterpret_cast<const tagRECT*>(value);
            ChangeSheetSize(*rc, pRef, bInitMargin, false);
            return m_nSplit > 1 ? 0x1E : 0x21E;
        }
        case 0x1000:
            m_idPrintColorSet = static_cast<uint8_t>(value);
            return 0xA1E;
    }
    return 0;
}

// --- copying -------------------------------------------------------------

bool CLayoutSheet::Copy(const CLayoutSheet* other) {
    if (!other) return false;
    if (other != this) *this = *other;
    return true;
}

bool CLayoutSheet::Copy(ILayoutSheet* other) {
    return Copy(dynamic_cast<const CLayoutSheet*>(other));
}

}  // namespace ngxcore
