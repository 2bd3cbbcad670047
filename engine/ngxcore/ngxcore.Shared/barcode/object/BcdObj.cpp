/*
 * Implements the barcode object of a layout sheet: it keeps the text and the settings of each
 * symbology, steps numbered text, checks input and works out the symbol's size. A new object takes
 * its settings from one shared panel, and UpdateAttributes and UpdatePanel carry them from panel
 * to object and back. After Copy or Numbering has changed the text, SetInfo is called to bring the
 * symbol in line with it. The sizing methods then read the module and symbol counts held in the
 * object. Rectangles are kept in 1/720 inch and turned into printer dots by GetRect, using the
 * resolution of the sheet that the object's root supplies.
 */
#include "barcode/object/BcdObj.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "barcode/linear/BcdBarcode.h"
#include "barcode/object/BcdDrawFrame.h"
#include "base/TextEncoding.h"
#include "document/Ngx.h"
#include "objects/NxObjRegistry.h"
#include "printer/device/CNXPrinter.h"
#include "printer/sheet/LaySheet.h"

namespace ngxcore {

const char* BcdProtocolNames();

// Shared by all barcode objects and null until GetPanel first runs. The registration below
// therefore takes the address of this pointer, not its value.
CNxPanel* CBcdObj::m_pBcdPanel = nullptr;
const char* const CBcdObj::strProtocolTable = BcdProtocolNames();
const std::string CBcdObj::e_strNul = "[NUL]";
const std::string CBcdObj::e_strFnc1 = "[FNC1]";

namespace {

CNxObj* NewBcdObj(const CRect& rect) {
    return new CBcdObj(rect);
}

// Constructed during static initialization, before any object or panel exists; NewBcdObj is the
// factory it hands over.
const NxObjKindRegistration<CBcdObj> kRegistration("CBcdObj", &CBcdObj::m_pBcdPanel, &NewBcdObj, 6001);

}  // namespace

CBcdObj::CBcdObj() {
    InitObj();
}

CBcdObj::CBcdObj(const CRect& rect) : CNxObj(rect) {
    InitObj();
}

CBcdObj::~CBcdObj() = default;

// Both constructors end here. The built symbol and the text are emptied first, then the panel's
// settings are loaded, and only then can the protocol and the bar height be corrected, since both
// depend on those settings.
void CBcdObj::InitObj() {
    barPattern = std::make_unique<tagBCDSTRCT>();
    patternLengths.assign(3, 0);
    postalBars.reset();
    imbBars.reset();
    postalBarCount = pdf417Width = pdf417Rows = aztecSymbolCount = matrixWidth = matrixHeight = 0;
    std::fill(std::begin(symbolSides), std::end(symbolSides), 0);
    std::fill(std::begin(dmSymbolColumns), std::end(dmSymbolColumns), 0);
    std::fill(std::begin(dmSymbolRows), std::end(dmSymbolRows), 0);
    symbolCount = 0;
    ClearQrcodeInfo(true);
    aztecModules.reset();
    m_nLock = 0;
    numberingAreas.Clear();
    numberingAreaCount = 0;
    wideData.clear();
    data.clear();
    GetNumStr();
    // A null source means the shared panel, so the first barcode object constructed also creates
    // that panel. The full mask is what makes the symbology settings come across.
    UpdateAttributes(0xFFFFFFFF, 0, nullptr);
    if (barcodeData.protocol == int32_t(kProtoNone)) barcodeData.protocol = kProtoCode39;
    int extent = IsRotated() ? m_rect.Width() : m_rect.Height();
    // The bar height is the smaller of the drawn rectangle and the height setting, held between
    // 128 and 720 units, that is up to one inch. A rectangle 900 high with a setting of 300 gives
    // 300; an empty rectangle gives 128.
    extent = std::clamp(std::min(extent, int(barcodeData.height)), 128, 720);
    // Bars of a rotated symbol extend along x, so the height limit applies to the rectangle's
    // width.
    if (IsRotated())
        m_rect.SetRight(m_rect.left + extent);
    else
        m_rect.SetBottom(m_rect.top + extent);
}

void CBcdObj::GetNumStr() {
    numberingString.digitFirst = "0";
    numberingString.digitLast = "9";
    numberingString.upperFirst = "A";
    numberingString.upperLast = "Z";
    numberingString.lowerFirst = "a";
    numberingString.lowerLast = "z";
    // U+3000 is the ideographic space, as wide as a full-width character.
    numberingString.wideSpace = u16stringToString(u"\u3000", 0);
}

// Takes over settings, text and numbering areas, but not the built bars and modules, of which only
// the pattern's protocol number is copied. The saved numbering step is not taken over either, so a
// clone's first step back is counted out in full.
CBcdObj* CBcdObj::Copy(const CBcdObj& other) {
    if (&other == this) return this;
    CNxObj::Copy(const_cast<CBcdObj*>(&other));
    barcodeData = other.barcodeData;
    pdf417Data = other.pdf417Data;
    qrcodeData = other.qrcodeData;
    aztecCodeData = other.aztecCodeData;
    dataMatrixData = other.dataMatrixData;
    maxiCodeData = other.maxiCodeData;
    databarData = other.databarData;
    gs1CompositeData = other.gs1CompositeData;
    symbolCount = other.symbolCount;
    std::copy(std::begin(other.symbolRanges), std::end(other.symbolRanges), std::begin(symbolRanges));
    numberingAreaCount = other.numberingAreaCount;
    numberingAreas = other.numberingAreas;
    data = other.data;
    wideData = other.wideData;
    dbData = other.dbData;
    barPattern->nProtocol = other.barPattern->nProtocol;
    // Runs last, when the settings and texts are in place. Only the text kind the protocol uses is
    // tested; if that one is empty, SetInfo is not called.
    if (IsWideProtocol() ? !wideData.empty() : !data.empty()) SetInfo();
    return this;
}

// The constructor fills the new object with the panel's settings, which Copy then replaces with
// this object's own. The caller receives a newly allocated object.
INxObj* CBcdObj::Clone() {
    auto* copy = new CBcdObj(m_rect);
    copy->Copy(*this);
    return copy;
}

CNxPanel* CBcdObj::GetPanel() {
    if (!m_pBcdPanel) {
        auto* panel = new CBcdPanel();
        panel->LoadProfile();
        // Set before AddPanel, so a GetPanel call made while the panel is being added returns this
        // panel instead of creating a second one.
        m_pBcdPanel = panel;
        Ngx::AddPanel(panel);
    }
    return m_pBcdPanel;
}

bool CBcdObj::UpdateAttributes(uint64_t mask, int64_t param, CObject* source) {
    bool result = CNxObj::UpdateAttributes(mask, param, source);
    if (!source) source = GetPanel();
    // The settings move as a whole and only for exactly this mask; a partial mask is left to the
    // base class. A source that is not a barcode panel leaves the settings untouched and the base
    // result stands.
    if (mask == 0xFFFFFFFF) {
        if (auto* panel = dynamic_cast<CBcdPanel*>(source)) {
            barcodeData = panel->barcodeData;
            pdf417Data = panel->pdf417Data;
            qrcodeData = panel->qrcodeData;
            aztecCodeData = panel->aztecCodeData;
            databarData = panel->databarData;
            gs1CompositeData = panel->gs1CompositeData;
            maxiCodeData = panel->maxiCodeData;
            dataMatrixData = panel->dataMatrixData;
            result = true;
        }
    }
    return result;
}

// The reverse of UpdateAttributes: the object's settings become the panel's, and so the starting
// values of barcode objects created later.
bool CBcdObj::UpdatePanel(uint64_t mask, int64_t param, CObject* target) {
    // Refused before the base class sees it, so nothing reaches the panel for this mask.
    if (mask == 0x80000000) return false;
    bool result = CNxObj::UpdatePanel(mask, param, target);
    if (!target) target = GetPanel();
    if (mask == 0xFFFFFFFF) {
        if (auto* panel = dynamic_cast<CBcdPanel*>(target)) {
            panel->barcodeData = barcodeData;
            panel->pdf417Data = pdf417Data;
            panel->qrcodeData = qrcodeData;
            panel->aztecCodeData = aztecCodeData;
            panel->databarData = databarData;
            panel->gs1CompositeData = gs1CompositeData;
            panel->maxiCodeData = maxiCodeData;
            panel->dataMatrixData = dataMatrixData;
            result = true;
        }
    }
    return result;
}

bool CBcdObj::Rotate(int32_t angle) {
    if (!CNxObj::Rotate(angle)) return false;
    // Restores left <= right and top <= bottom, since the sizing code takes Width and Height as
    // positive lengths.
    m_rect.NormalizeRect();
    return true;
}

int64_t CBcdObj::QueryObject(uint32_t code, uint64_t flags, int64_t param) {
    const unsigned p = Protocol();
    switch (code) {
        case 12:
            return numberingAreaCount != 0 ? 1 : 0;
        case 14:
            return (GetLinkState() & 1) ? 0 : 0x40AFF;
        case 22:
            return 0xC5;
        case 30:
            // This flag wins over the tests below: protocol 783 answers 0x402 for flags 0x200 but
            // 0 for 0x204. Protocols up to 12 answer 0x400 without needing 0x200.
            if (flags & 0x4) return 0;
            if (p <= 12 || p == kProtoRss) return 0x400;
            if ((flags & 0x200) && ((p >= 782 && p <= 785) || (p >= 787 && p <= 789))) return 0x402;
            return 0;
        case 34:
        case 38:
            return 1;
        case 41:
            // These protocols answer 0 outright; the others share the test of code 36. That test
            // gives 0 only when base query 16 is nonzero and base query 15 is zero.
            if (p == kProtoRss || p == kProtoImb || p == kProtoMaxicode || p == kProtoGs1Composite ||
                p == kProtoAztec)
                return 0;
            [[fallthrough]];
        case 36:
            if (CNxObj::QueryObject(16, flags, param) == 0) return 1;
            return CNxObj::QueryObject(15, flags, param) != 0 ? 1 : 0;
        default:
            return CNxObj::QueryObject(code, flags, param);
    }
}

// Advances the numbered areas by steps, backwards when negative. The texts before and after are
// remembered, so that an equal step in the opposite direction can restore the earlier text
// exactly.
void CBcdObj::Numbering(int32_t steps) {
    // The saved text is valid only if neither text has changed since that step. After +3, a call
    // with -3 restores it; -2, or any edit in between, goes through the counting below. The record
    // is used up, so a further step is counted again.
    if (steps != 0 && lastNumbering && lastNumbering->steps == -int64_t(steps) &&
        lastNumbering->dataAfter == data && lastNumbering->wideDataAfter == wideData) {
        data = std::move(lastNumbering->data);
        wideData = std::move(lastNumbering->wideData);
        lastNumbering.reset();
        SetInfo();
        return;
    }
    lastNumbering.reset();
    std::string dataBefore = data;
    std::u16string wideBefore = wideData;
    const int n = steps < 0 ? -steps : steps;
    const int d = steps < 0 ? -1 : 1;
    for (int k = 0; k < n; ++k) {
        for (int i = 0; i < numberingAreaCount && i < kMaxNumberingAreas; ++i) {
            const _BCDNUMBERINGTBL area = numberingAreas[i];
            // The end is exclusive, so an area with end equal to bgn holds no characters and is
            // skipped.
            if (area.end <= area.bgn) continue;
            int position = area.end - 1;
            int carry = ExecNumbering(position, d);
            while (carry != 0) {
                // The carry is also the distance to move left. An area from 2 to 5 starts at
                // position 4; carries of 1 lead to 3 and then 2. A further carry would reach 1,
                // outside the area, and is dropped, so counting never touches text before the
                // area.
                position -= carry;
                if (position < area.bgn) break;
                carry = ExecNumbering(position, d);
            }
        }
    }
    SetInfo();
    // A call with 0 steps still runs SetInfo and forgets the earlier step, but records nothing.
    if (steps != 0)
        lastNumbering = NumberingStep{steps, std::move(dataBefore), data, std::move(wideBefore), wideData};
}

// The ranges are reset in either case; symbolCount survives unless all is set, which matters
// because the sizing methods read it.
void CBcdObj::ClearQrcodeInfo(bool all) {
    for (auto& r : symbolRanges) r = SymbolRange{};
    if (all) symbolCount = 0;
}

// Hands the text to the checker of the chosen symbology. Only the composite and the default
// checkers are told the answer of base query 15.
bool CBcdObj::CheckData(unsigned protocol, const std::string& text, std::string& accepted, bool checkLength,
                        int startstopCode, int extra, bool extraFlag) {
    switch (protocol) {
        case kProtoRss:
            return CBcdRssData::CheckData(protocol, text, accepted, checkLength, false, extra, extraFlag);
        case kProtoPdf417:
            return pdf417Data.CheckData(protocol, text, accepted, checkLength, false);
        case kProtoQrcode:
            // QR text is refused here whatever it holds, and accepted is left unwritten.
            return false;
        case kProtoDataMatrix:
            return dataMatrixData.CheckData(protocol, text, accepted, checkLength, false);
        case kProtoMaxicode:
            return maxiCodeData.CheckData(protocol, text, accepted, checkLength, false);
        case kProtoGs1Composite:
            return gs1CompositeData.CheckData(protocol, text, accepted, checkLength, false, extra, extraFlag,
                                              CNxObj::QueryObject(15, 0, 0) != 0, startstopCode);
        case kProtoAztec:
            return aztecCodeData.CheckData(protocol, text, accepted, checkLength, false);
        default: {
            const bool linked = CNxObj::QueryObject(15, 0, 0) != 0;
            return barcodeData.CheckData(protocol, text, accepted, checkLength, false, linked, startstopCode);
        }
    }
}

bool CBcdObj::CheckDataLength(unsigned protocol, int length, int extra) const {
    switch (protocol) {
        case kProtoRss:
            return databarData.CheckDataLength(protocol, length, extra);
        case kProtoImb:
            // The tracking part has 20 digits and may be followed by a routing code of 5, 9 or 11
            // digits, hence 20, 25, 29 or 31.
            return length == 20 || length == 25 || length == 29 || length == 31;
        case kProtoNewpost:
            return length >= 1 && length <= 99;
        case kProtoPdf417:
            return CBcdPdf417Data::CheckDataLength(protocol, length);
        case kProtoQrcode:
            return CBcdQrcodeData::CheckDataLength(protocol, length);
        case kProtoDataMatrix:
            return CBcdDataMatrixData::CheckDataLength(protocol, length);
        case kProtoMaxicode:
            return CBcdMaxicodeData::CheckDataLength(protocol, length);
        case kProtoGs1Composite:
            return gs1CompositeData.CheckDataLength(protocol, length, extra);
        default:
            return Bcd_CheckDataLength(int(protocol), length) != 0;
    }
}

// Maps a Windows code page to a language identifier: Japanese, Simplified Chinese, Korean,
// Traditional Chinese and Thai. UTF-8 and unlisted pages tie to no language and give 0, while page
// 0 follows the application's language.
int CBcdObj::MBCStoLangID(int codePage) {
    switch (codePage) {
        case 932:
            return 1041;
        case 936:
            return 2052;
        case 949:
            return 1042;
        case 950:
            return 1028;
        case 874:
            return 1054;
        case 65001:
            return 0;
        case 0: {
            const int id = Ngx::m_LangID;
            // The low ten bits hold the primary language: 1041 & 0x3FF is 17, Japanese. Chinese
            // needs the full identifier to choose the script, so 4100 gives 2052 while 3076 gives
            // 1028.
            switch (id & 0x3FF) {
                case 4:
                    return (id == 4 || id == 2052 || id == 4100 || id == 30724) ? 2052 : 1028;
                case 17:
                    return 1041;
                case 18:
                    return 1042;
                case 30:
                    return 1054;
                default:
                    return 0;
            }
        }
        default:
            return 0;
    }
}

// ---- resolution ----

int CBcdObj::GetBasePrinterResolution() const {
    CLayoutSheet* sheet = m_pRoot ? m_pRoot->GetLayoutSheet() : nullptr;
    if (!sheet) return 360;
    // The plain horizontal resolution, with neither orientation nor feed correction applied; the
    // floor of 90 keeps later divisions by it away from zero.
    return std::max<int>(90, int(sheet->GetPrinterResolution().cx));
}

int CBcdObj::GetPrinterResolution(int direction, bool base) const {
    if (base) return GetBasePrinterResolution();
    CLayoutSheet* sheet = m_pRoot ? m_pRoot->GetLayoutSheet() : nullptr;
    if (!sheet) return 360;
    const tagSIZE res = sheet->GetPrinterResolution();
    const bool portrait = sheet->IsPortrait();
    // True for the axis along the paper feed: direction 1 on a portrait sheet, direction 0 on a
    // landscape one.
    const bool vertical = (portrait && direction != 0) || (!portrait && direction == 0);
    // The paper feed of a printer can run a little long or short; vertical
    // sizes follow what it really feeds.
    const CNXPrinter* printer = sheet->GetNxPrinter();
    const int64_t correction = printer ? printer->m_nFeedCorrection : 0;
    // The correction counts in thousandths: 360 with a correction of 5 becomes 361 after the
    // fraction is dropped. Without a printer it is 0 and the resolution stays as reported.
    const int64_t value = vertical ? int64_t(res.cy) * (1000 + correction) / 1000 : int64_t(res.cx);
    return std::max<int>(90, int(value));
}

CRect CBcdObj::GetRect() const {
    const int64_t h = GetPrinterResolution(0, false), v = GetPrinterResolution(1, false);
    const int64_t m = std::min(h, v);
    const int64_t width = m_rect.Width(), height = m_rect.Height();
    CRect r = m_rect;
    const bool standard = h == v && (h == 180 || h == 200 || h == 203 || h == 300 || h == 360);
    if (Protocol() != kProtoMaxicode || standard) {
        r.left = int32_t(int64_t(m_rect.left) * h / 720);
        r.top = int32_t(int64_t(m_rect.top) * v / 720);
        // The position scales by its own axis, but both sides scale by the lower resolution, which
        // keeps the symbol's proportions. At 600 by 300, a 720-unit square becomes 300 by 300
        // dots.
        r.right = int32_t(r.left + width * m / 720);
        r.bottom = int32_t(r.top + height * m / 720);
    } else {
        // MaxiCode's hexagons are drawn in whole dots per module, so its size
        // steps with the resolution instead of scaling with it.
        r.right = int32_t(r.left + width * m * (16 - m / 60) / 720);
        r.bottom = int32_t(r.top + height * (16 - m / 60) * m / 720);
    }
    return r;
}

bool CBcdObj::IsHighResolution() const {
    CLayoutSheet* sheet = m_pRoot ? m_pRoot->GetLayoutSheet() : nullptr;
    return sheet && sheet->GetPrinterResolution().cx > 225;
}

namespace {
// Multiplies before dividing, in 64 bits, and rounds non-negative values to the nearest: 100 * 720
// / 203 gives 355. A zero divisor gives -1.
int MulDivInt(int64_t a, int64_t b, int64_t c) {
    if (c == 0) return -1;
    return int((a * b + c / 2) / c);
}
// Whole dots for a cell given in 1/180 inch, never fewer than 2. Adding 0.3 rounds up only from a
// fraction of about 0.7: at 203 dpi a cell of 5 (5.64 dots) stays 5, a cell of 7 (7.89) becomes 8.
int CellDots(int cell, int resolution) {
    return std::max(2, int(cell * resolution / 180.0 + 0.3));
}
}  // namespace

int CBcdObj::GetQrWidthEx(int cellSize, int resolution) const {
    return GetQrWidth2Ex(cellSize, resolution, matrixWidth);
}

int CBcdObj::GetQrHeightEx(int cellSize, int resolution) const {
    return GetQrHeight2Ex(cellSize, resolution, matrixHeight);
}

// The modules passed in must already cover all joined symbols, because only the gaps between them
// and a margin of 4 modules are added. An uncounted symbol is sized as one.
int CBcdObj::GetQrWidth2Ex(int cellSize, int resolution, int modules) const {
    const int n = std::max(symbolCount, 1);
    const int w = modules + 4 + (qrcodeData.jointVertically ? 0 : (n - 1) * qrcodeData.jointSpace);
    // Without real drawing the size is nominal; otherwise it is what the whole dots will occupy.
    // For a cell of 5 and 25 modules, w is 29: nominally 580 units, but at 203 dpi 145 dots, or
    // 514 units.
    if (!Ngx::m_bBcdRealDraw) return cellSize * w * 4;
    return MulDivInt(int64_t(CellDots(cellSize, resolution)) * w, 720, resolution);
}

int CBcdObj::GetQrHeight2Ex(int cellSize, int resolution, int modules) const {
    const int n = std::max(symbolCount, 1);
    const int h = modules + 4 + (qrcodeData.jointVertically ? (n - 1) * qrcodeData.jointSpace : 0);
    if (!Ngx::m_bBcdRealDraw) return cellSize * h * 4;
    return MulDivInt(int64_t(CellDots(cellSize, resolution)) * h, 720, resolution);
}

// Reads the same matrixWidth and symbolCount as the QR sizing; only the joint settings are Data
// Matrix's own.
int CBcdObj::GetDmWidthEx(int cellSize, int resolution) const {
    const int n = std::max(symbolCount, 1);
    const int w =
        matrixWidth + 4 + (dataMatrixData.jointVertically ? 0 : (n - 1) * dataMatrixData.jointSpace);
    if (!Ngx::m_bBcdRealDraw) return cellSize * w * 4;
    return MulDivInt(int64_t(CellDots(cellSize, resolution)) * w, 720, resolution);
}

int CBcdObj::GetDmHeightEx(int cellSize, int resolution) const {
    const int n = std::max(symbolCount, 1);
    const int h =
        matrixHeight + 4 + (dataMatrixData.jointVertically ? (n - 1) * dataMatrixData.jointSpace : 0);
    if (!Ngx::m_bBcdRealDraw) return cellSize * h * 4;
    return MulDivInt(int64_t(CellDots(cellSize, resolution)) * h, 720, resolution);
}

int CBcdObj::GetAztecWidthEx(int cellSize, int resolution) const {
    return GetAztecWidth2Ex(cellSize, resolution, aztecWidth);
}

int CBcdObj::GetAztecHeightEx(int cellSize, int resolution) const {
    return GetAztecHeight2Ex(cellSize, resolution, aztecHeight);
}

int CBcdObj::GetAztecWidth2Ex(int cellSize, int resolution, int modules) const {
    // Aztec keeps a symbol count of its own, apart from the symbolCount the other sizing methods
    // use.
    const int n = std::max(aztecSymbolCount, 1);
    const int w = modules + 4 + (aztecCodeData.jointVertically ? 0 : (n - 1) * aztecCodeData.jointSpace);
    if (!Ngx::m_bBcdRealDraw) return cellSize * w * 4;
    return MulDivInt(int64_t(CellDots(cellSize, resolution)) * w, 720, resolution);
}

int CBcdObj::GetAztecHeight2Ex(int cellSize, int resolution, int modules) const {
    const int n = std::max(aztecSymbolCount, 1);
    const int h = modules + 4 + (aztecCodeData.jointVertically ? (n - 1) * aztecCodeData.jointSpace : 0);
    if (!Ngx::m_bBcdRealDraw) return cellSize * h * 4;
    return MulDivInt(int64_t(CellDots(cellSize, resolution)) * h, 720, resolution);
}

int CBcdObj::GetPdfWidthEx(int w, int resolution) const {
    // A symbol no setup has counted yet is sized as one: taking a joint gap
    // away for it would leave less than nothing at the default gap.
    const int n = std::max(symbolCount, 1);
    const bool side = !pdf417Data.jointVertically;
    // Beyond the width tables the symbol is drawn as the fixed 720-dpi drawing,
    // whose modules come out wider than this printer's whole dots: sized from
    // the dots, a wide symbol would run past its rectangle.
    if (!Ngx::m_bBcdRealDraw || resolution > kBcdFinestTableResolution)
        return w * (pdf417Width + 4 + (side ? (n - 1) * pdf417Data.jointSpace : 0));
    const double s = resolution / 180.0;
    const int module = std::max(2, int(w * s * 0.25 + 0.3));
    // The gap is cut to whole dots by itself, not taken as a multiple of the module. With w 7 and
    // a joint space of 2 at 300 dpi, the module is 3 dots but the gap is 5, not 6.
    const int gap = std::max(2, int(s * (w * pdf417Data.jointSpace) * 0.25));
    return MulDivInt(int64_t(module) * (pdf417Width + 4) + (side ? int64_t(n - 1) * gap : 0), 720,
                     resolution);
}

int CBcdObj::GetPdfHeightEx(int a, int resolution) const {
    const int n = std::max(symbolCount, 1);
    // The module width comes from the settings here, whereas GetPdfWidthEx is given it, so a
    // caller trying out another width must store it before asking for the height.
    const int w = pdf417Data.width;
    const bool stacked = pdf417Data.jointVertically;
    if (!Ngx::m_bBcdRealDraw || resolution > kBcdFinestTableResolution)
        return w * (a * pdf417Rows + 4 + (stacked ? (n - 1) * pdf417Data.jointSpace : 0));
    const double s = resolution / 180.0;
    const int row = std::max(2, int(a * w * s * 0.25 + 0.3));
    // The margin above and below is two modules, cut down without the 0.3 or the minimum of 2 used
    // for rows: a width of 7 at 300 dpi gives 5 dots on each side.
    const int quiet = int(w * s * 0.25 * 2);
    const int gap = std::max(2, int(s * (w * pdf417Data.jointSpace) * 0.25));
    return MulDivInt(int64_t(row) * pdf417Rows + 2 * quiet + (stacked ? int64_t(n - 1) * gap : 0), 720,
                     resolution);
}

// Width is measured along the symbol, so a rotated one swaps the two. The left top corner stays in
// place.
void CBcdObj::SetExtent(int width, int height) {
    if (IsRotated()) std::swap(width, height);
    m_rect.SetRight(m_rect.left + width);
    m_rect.SetBottom(m_rect.top + height);
}

int CBcdObj::AvailableLength() const {
    CLayoutSheet* sheet = m_pRoot ? m_pRoot->GetLayoutSheet() : nullptr;
    // Without a sheet there is no limit to the length.
    if (!sheet) return INT_MAX;
    tagRECT rc{}, printable{};
    // The sheet rectangle has to be filled first, as the printable one is requested with it.
    sheet->GetSheetRect(&rc);
    sheet->GetPrintableRect(&printable, &rc);
    return sheet->IsPortrait() ? int(printable.right - printable.left)
                               : int(printable.bottom - printable.top);
}

}  // namespace ngxcore
