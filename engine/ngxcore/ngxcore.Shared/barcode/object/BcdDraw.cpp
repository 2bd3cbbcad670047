// Drawing of the barcode object: resolution choice, the failure hatch, the
// linear and postal bars and their human-readable text.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "barcode/linear/BcdBarcode.h"
#include "barcode/object/BcdDrawFrame.h"
#include "barcode/object/BcdObj.h"
#include "barcode/object/BcdSizeTables.h"
#include "base/MulDiv.h"
#include "base/TextEncoding.h"
#include "canvas/NxCanvas.h"
#include "document/Ngx.h"
#include "document/NgxLocalRes.h"
#include "fonts/FontMetricRecords.h"
#include "fonts/objects/FontObj.h"
#include "fonts/objects/FontPanel.h"
#include "gdi/NxBrush.h"
#include "gdi/NxFont.h"
#include "gdi/NxPen.h"
#include "printer/sheet/LaySheet.h"

namespace ngxcore {

namespace {

bool IsEanFamily(int p) {
    return p == kProtoUpcA || p == kProtoUpcE || p == kProtoEan13 || p == kProtoEan8 || p == kProtoIsbn2 ||
           p == kProtoIsbn5;
}

// Draw puts MaxiCode on printer dots only at these resolutions and only when both axes agree;
// otherwise the symbol stays in 1/720 inch.
bool IsStandardMaxiResolution(int r) {
    return r == 180 || r == 200 || r == 203 || r == 300 || r == 360;
}

// EAN and UPC digit layout, in pattern dots from the start edge (46-dot margin
// included) unless noted.
const int tblUPCEAN0[6][4] = {{28, 19, 10, 0}, {28, 19, 10, 0}, {24, 13, 2, 0},
                              {24, 13, 2, 0},  {24, 13, 2, 0},  {24, 13, 2, 0}};
// Two runs of digits in one symbol: where each run starts and the distance between digits. The
// table below is indexed by UpcEanRow and then by bar size 0 to 2.
struct UpcEanGroup {
    int firstStart, pitch, secondStart;
};
const UpcEanGroup tblUPCEAN1[6][3] = {
    {{68, 14, 146}, {82, 21, 199}, {92, 30, 248}}, {{54, 14, 0}, {61, 21, 0}, {68, 28, 0}},
    {{54, 14, 146}, {61, 21, 199}, {65, 29, 250}}, {{54, 14, 118}, {59, 22, 156}, {63, 31, 192}},
    {{54, 14, 146}, {61, 21, 199}, {65, 29, 250}}, {{54, 14, 146}, {61, 21, 199}, {65, 29, 250}}};
// Per UpcEanRow, the text index at which the first and the second run end. For EAN-13, {7, 13}
// puts digits 1 to 6 in the first run and 7 to 12 in the second. The 15 and 18 of the ISBN rows
// include two or five add-on digits.
const int tblUPCEAN2[6][2] = {{6, 11}, {7, 0}, {7, 13}, {4, 8}, {7, 15}, {7, 18}};
// Rows 0 and 1 place the last digit of UPC-A and UPC-E, row 6 the first add-on digit of the ISBN
// forms. The zero rows are placeholders that keep UpcEanRow usable as the index.
const int tblUPCEAN3[7][3] = {{244, 348, 452}, {152, 207, 264}, {0, 0, 0}, {0, 0, 0},
                              {0, 0, 0},       {0, 0, 0},       {264, 376, 485}};

int UpcEanRow(int protocol) {
    switch (protocol) {
        case kProtoUpcA: return 0;
        case kProtoUpcE: return 1;
        case kProtoEan13: return 2;
        case kProtoEan8: return 3;
        case kProtoIsbn2: return 4;
        default: return 5;
    }
}

// Restores what the drawing selected into the canvas, whatever path it leaves by.
class SelectedBrush {
public:
    // The brush must outlive this object, which selects the previous one back when it is
    // destroyed.
    SelectedBrush(NxCanvas* c, NxBrush* b) : canvas(c), previous(c->SelectObject(b)) {}
    ~SelectedBrush() { canvas->SelectObject(previous); }
    SelectedBrush(const SelectedBrush&) = delete;
    SelectedBrush& operator=(const SelectedBrush&) = delete;

private:
    NxCanvas* canvas;
    NxBrush* previous;
};

}  // namespace

// ---- frame helpers shared with the two-dimensional drawers ----

void BcdFillAlong(BcdRectBatch& b, const CRect& r, int angle, int along, int length, int inward, int cross) {
    // Describes a rectangle as the unrotated symbol sees it: along runs in the reading direction,
    // inward from the top edge of the bars. At 90 degrees reading goes down from the top and
    // inward goes left from the right edge, so along 10, length 3, inward 2, cross 20 gives x =
    // right - 22, y = top + 10, 20 wide and 3 high.
    if (length <= 0 || cross <= 0) return;
    switch (angle) {
        case 90: b.Add(int(r.right - inward - cross), int(r.top + along), cross, length); break;
        case 180: b.Add(int(r.right - along - length), int(r.bottom - inward - cross), length, cross); break;
        case 270: b.Add(int(r.left + inward), int(r.bottom - along - length), cross, length); break;
        default: b.Add(int(r.left + along), int(r.top + inward), length, cross); break;
    }
}

// Each rectangle adds four points and one count of 4, the pairing PolyPolygon expects; the two
// vectors must stay in step.
void BcdRectBatch::Add(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return;
    points.push_back(tagPOINT{x, y});
    points.push_back(tagPOINT{x + width, y});
    points.push_back(tagPOINT{x + width, y + height});
    points.push_back(tagPOINT{x, y + height});
    counts.push_back(4);
}

void BcdRectBatch::Flush() {
    // An empty batch leaves the canvas untouched. After drawing, both vectors are cleared so that
    // a later flush does not paint the same rectangles again.
    if (counts.empty()) return;
    // Only the brush fills: an outline would widen every module.
    NxPen* old = canvas->SelectStockObjectPen(8);
    canvas->PolyPolygon(points.data(), counts.data(), int(counts.size()));
    canvas->SelectObject(old);
    points.clear();
    counts.clear();
}

// Angles other than the three quarter turns are treated as unrotated.
int BcdAngle(int angle) {
    return (angle == 90 || angle == 180 || angle == 270) ? angle : 0;
}

void BcdDrawFailure(NxCanvas* canvas, const CRect& rect, uint32_t stringId, double xScale, double yScale) {
    // The hatch and its message are for the screen; a print job gets nothing from here.
    if (canvas->IsPrinting()) return;
    NxBrush hatch;
    hatch.CreateHatchBrush(2, canvas->GetTextColor());
    const tagRECT area = rect;
    canvas->FillRect(&area, &hatch);
    // Without loaded resources the text is empty and only the hatch shows.
    const std::string text = g_NgxLocalRes ? g_NgxLocalRes->LoadString(stringId) : std::string();
    CRect r = rect;
    CBcdObj::DrawText(canvas, &r, stringToU16string(text, 0), xScale, yScale);
}

// ---- resolution ----

double CBcdObj::GetResolutionAspect(int direction, NxCanvas* canvas) const {
    // Without a layout sheet both axes count as equal. Otherwise one direction keeps 1.0 and the
    // other gets the ratio of the two resolutions. Upright on a portrait sheet at 300 by 600,
    // direction 0 (along the symbol) gives 1.0 and direction 1 (across it) gives 2.0; turned by 90
    // degrees, the two values change places.
    CLayoutSheet* sheet = m_pRoot ? m_pRoot->GetLayoutSheet() : nullptr;
    if (!sheet) return 1.0;
    const bool base = !(canvas && canvas->IsPrinting());
    const double h = GetPrinterResolution(0, base), v = GetPrinterResolution(1, base);
    const bool turned = m_nAngle == 90 || m_nAngle == 270;
    const bool portrait = sheet->IsPortrait();
    if (!turned) {
        if (portrait) return direction == 0 ? 1.0 : v / h;
        return direction == 0 ? h / v : 1.0;
    }
    if (portrait) return direction == 0 ? v / h : 1.0;
    return direction == 0 ? 1.0 : h / v;
}

// ---- Draw ----

bool CBcdObj::IsBeyondWidthTables(NxCanvas* canvas) const {
    // Tests the axis the bars run along, vertical when rotated. Draw uses the same axis and limit
    // to pick its fixed scales, so the two must change together.
    return GetPrinterResolution(IsRotated() ? 1 : 0, !canvas->IsPrinting()) > kBcdFinestTableResolution;
}

bool CBcdObj::IsRealDrawing(NxCanvas* canvas) const {
    if (!Ngx::m_bBcdRealDraw && !canvas->IsPrinting()) return false;
    // Beyond the tables Draw leaves the canvas in 1/720 inch with the fixed
    // scales; sizes taken from the printer's dots would come out that many times
    // too large there.
    return !IsBeyondWidthTables(canvas);
}

void CBcdObj::Draw(INxCanvas* target, DrawFlag flags) {
    // A target that is not an NxCanvas is ignored.
    NxCanvas* canvas = dynamic_cast<NxCanvas*>(target);
    if (!canvas) return;
    CRect rect = m_rect;
    const bool printing = canvas->IsPrinting();
    const bool real = Ngx::m_bBcdRealDraw || printing;
    const unsigned protocol = Protocol();
    // Column of the size tables, so it has to stay within 0 to 3.
    const int bw = std::clamp(int(barcodeData.barWidth), 0, 3);
    int multiplier = 0;
    double xScale = 4, yScale = 4;
    int maxiResolution = 720;
    bool switched = false;

    auto switchToDots = [&](int rx, int ry) {
        canvas->SaveCanvas();
        switched = true;
        const CSize vp = canvas->GetViewportExt(), we = canvas->GetWindowExt();
        // Here the canvas already maps 1/720 inch straight to printer dots. The rectangle is
        // converted to device units first and the mapping dropped afterwards; the origins go to
        // zero because LPtoDP has already applied them.
        if (vp.cx == rx && vp.cy == ry && we.cx == 720 && we.cy == 720) {
            tagRECT r = rect;
            canvas->LPtoDP(&r);
            rect = CRect(r);
            canvas->SetMapMode(1);
            canvas->SetWindowOrg(0.0f, 0.0f);
            canvas->SetViewportOrg(0.0f, 0.0f);
        } else {
            // On other canvases only the window extent changes, so one logical unit becomes one
            // printer dot while the place on the device stays the same. At 300 dots per inch a
            // width of 1440 becomes 600.
            canvas->SetWindowExt(rx, ry);
            rect.left = std::lround(MulDivDouble(double(rect.left), rx, 720));
            rect.right = std::lround(MulDivDouble(double(rect.right), rx, 720));
            rect.top = std::lround(MulDivDouble(double(rect.top), ry, 720));
            rect.bottom = std::lround(MulDivDouble(double(rect.bottom), ry, 720));
        }
    };
    // Uses row 7, the row 720 dots per inch would select, since (720 + 45) / 90 is 8 and the index
    // is one less. The scale 4 is likewise 720 / 180.
    auto fixedMode = [&]() {
        barPattern->nSize = int16_t(g_BcdSize[7][bw]);
        multiplier = g_BcdSizeBai[7][bw];
        xScale = yScale = 4;
    };

    bool linearClass = false;
    if (protocol == kProtoMaxicode) {
        if (real) {
            const int rx = GetPrinterResolution(0, !printing), ry = GetPrinterResolution(1, !printing);
            if (rx == ry && IsStandardMaxiResolution(rx)) {
                switchToDots(rx, rx);
                maxiResolution = rx;
                xScale = yScale = std::max(1.0, rx / 180.0);
            }
        }
    } else if (real) {
        int h = GetPrinterResolution(IsRotated() ? 1 : 0, !printing);
        // Row number in steps of 90 dots per inch, rounded to the nearest: 203 gives 2, 300 gives
        // 3, 600 gives 7. Anything up to 90 uses the first row, and 0 marks a resolution beyond
        // the tables.
        int k = 0;
        if (h <= 90) {
            h = 90;
            k = 1;
        } else if (h <= kBcdFinestTableResolution) {
            k = (h + 45) / 90;
        }
        if (k == 0) {
            fixedMode();
        } else {
            k = std::min(k, 16);
            const int rx = GetPrinterResolution(0, !printing), ry = GetPrinterResolution(1, !printing);
            if (protocol == kProtoGs1Composite) {
                // At 224 dots per inch or less the narrowest composite setting gets 0, which leads
                // to the failure drawing below.
                multiplier = (h > 224 || gs1CompositeData.barWidth != 0) ? 2 : 0;
            } else if (protocol <= 12) {
                barPattern->nSize = int16_t(g_BcdSize[k - 1][bw]);
                multiplier = g_BcdSizeBai[k - 1][bw];
            } else {
                multiplier = 2;
            }
            switchToDots(rx, ry);
            linearClass = true;
            xScale = std::max(1.0, rx / 180.0);
            yScale = std::max(1.0, ry / 180.0);
        }
    } else {
        fixedMode();
    }

    auto restore = [&]() {
        if (switched) canvas->RestoreCanvas(-1);
    };
    // A multiplier of 0 means the bars cannot be drawn at this resolution. Postnet is exempt
    // because DrawBcdObj works out its own bar pitch. The canvas must be restored before
    // returning, as switchToDots may have saved it.
    if (linearClass && multiplier <= 0 && protocol != kProtoPostnet) {
        BcdDrawFailure(canvas, rect, 15842, xScale, yScale);
        restore();
        return;
    }

    NxBrush bars(canvas->GetTextColor());
    {
        // Lives in its own block so that the previous brush is selected again before restore() and
        // before bars is destroyed.
        SelectedBrush keep(canvas, &bars);
        const int kind = barPattern->nProtocol;
        // These two values of nProtocol stand for a symbol without a usable pattern; 0xDF has a
        // message of its own.
        if (kind == 0xFF || kind == 0xDF) {
            BcdDrawFailure(canvas, rect, kind == 0xDF ? 15840 : 15842, xScale, yScale);
        } else {
            DrawBack(canvas, rect);
            switch (protocol) {
                case kProtoRss: DrawRss(databarData, canvas, flags, rect, xScale, yScale); break;
                case kProtoImb: DrawImbObj(canvas, flags, rect, xScale, yScale); break;
                case kProtoNewpost: DrawNewpostObj(canvas, rect, xScale, yScale); break;
                case kProtoPdf417: DrawPdf417Obj(canvas, rect, xScale, yScale); break;
                case kProtoQrcode: DrawQrcodeObj(canvas, rect, xScale, yScale); break;
                case kProtoDataMatrix: DrawDataMatrixObj(canvas, rect, xScale, yScale); break;
                case kProtoMaxicode: DrawMaxicode(canvas, rect, maxiResolution); break;
                case kProtoGs1Composite: DrawGs1Composite(canvas, flags, rect, xScale, yScale); break;
                case kProtoAztec: DrawAztecCodeObj(canvas, rect, xScale, yScale); break;
                default: DrawBcdObj(canvas, flags, rect, multiplier, xScale, yScale); break;
            }
        }
    }
    // The base class draws next and needs the units the canvas came with.
    restore();
    CNxObj::Draw(target, flags);
}

void CBcdObj::DrawBack(NxCanvas* canvas, CRect rect) {
    NxBrush back(canvas->GetBkColor());
    SelectedBrush keep(canvas, &back);
    canvas->PatBlt(int(rect.left), int(rect.top), int(rect.Width()), int(rect.Height()), kBcdPatCopy);
}

// ---- linear symbols ----

void CBcdObj::DrawBcdObj(NxCanvas* canvas, DrawFlag flags, CRect& rect, int multiplier, double xScale,
                         double yScale) {
    tagBCDSTRCT& rec = *barPattern;
    const int angle = BcdAngle(m_nAngle);
    const bool turned = angle == 90 || angle == 270;
    // L scales along the symbol and H across it, so a quarter turn swaps the two axes.
    const double L = turned ? yScale : xScale, H = turned ? xScale : yScale;
    const double D = GetBasePrinterResolution() / 180.0;
    const bool real = IsRealDrawing(canvas);
    const int kind = rec.nProtocol;
    const unsigned protocol = Protocol();
    const bool ean = IsEanFamily(kind);
    // Start margin in units of 1/180 inch. DrawBcdChar works out the same figure by itself; if
    // they differ, the text no longer lines up with the bars.
    const int m0 = (barcodeData.margin || (barcodeData.humanReadable && !barcodeData.sameLengthBar && ean)) ? 46 : 1;
    int m, u;
    if (real) {
        m = int(int(m0 * D) * GetResolutionAspect(0, canvas));
        u = int(int(D) * GetResolutionAspect(1, canvas));
    } else {
        m = int(m0 * L);
        u = int(H);
    }
    const int c = int(turned ? rect.Width() : rect.Height());
    int g;
    bool twoPasses;
    if (protocol == kProtoPostnet) {
        g = int(14 * H);
        twoPasses = true;
    } else if (ean && !barcodeData.sameLengthBar) {
        // Room is kept for a lower band of 11 units, in which the second pass draws the longer
        // bars.
        g = c - int(11 * H + 2 * u);
        twoPasses = true;
    } else {
        g = c - 2 * u;
        twoPasses = false;
    }
    const bool text = protocol != kProtoPostnet && barcodeData.humanReadable && c >= 48 * H;
    // The text row takes 21 units and EAN bars get 11 back, since their lower band reaches down
    // beside the digits. With H = 4, u = 4 and a height of 400, g goes from 348 to 308, so the
    // upper bars end at 312, exactly where DrawBcdChar starts the text: 400 - 22 * 4.
    if (text) {
        g -= int(21 * H);
        if (ean && !barcodeData.sameLengthBar) g += int(11 * H);
    }
    // Nothing is drawn, text included, if no pattern can be made.
    if (!Bcd_GetBarcode(&rec)) return;
    const int p = protocol == kProtoPostnet ? (real ? int(int(4 * D) * GetResolutionAspect(0, canvas)) : int(4 * L))
                                            : multiplier;
    const bool addOn = (kind == kProtoIsbn2 || kind == kProtoIsbn5) && text && !barcodeData.sameLengthBar;
    // Pattern byte at which the add-on begins. Its bars start 21 units lower to leave room for
    // digits above them. A length of 224 with the two-digit add-on gives 224 / 112 * 12 + 1 = 25.
    // Without an add-on the value lies past the last byte the loop visits, so no bar is lowered.
    const int addOnByte =
        addOn ? (rec.nPatternLen / (kind == kProtoIsbn2 ? 112 : 136)) * 12 + 1 : kBcdPatternBytes + 1;
    const int lowered = addOn ? int(21 * H) : 0;

    // Draws one band. Bits are read from the least significant, and neighbouring dark bits are
    // joined into one rectangle. Whether a run is lowered is decided where it starts; its length
    // shrinks by the same amount, so the lower ends stay level.
    auto pass = [&](int inward, int length) {
        BcdRectBatch batch(canvas);
        const int bytes = (rec.nPatternLen + 7) / 8;
        int runStart = -1, pos = 0, runInward = inward, runLength = length;
        for (int byte = 0; byte < bytes && byte < kBcdPatternBytes; ++byte) {
            for (int bit = 0; bit < 8; ++bit, pos += p) {
                const bool bar = (rec.byPattern[byte] >> bit) & 1;
                if (bar && runStart < 0) {
                    runStart = pos;
                    const bool down = byte >= addOnByte;
                    runInward = inward + (down ? lowered : 0);
                    runLength = length - (down ? lowered : 0);
                } else if (!bar && runStart >= 0) {
                    BcdFillAlong(batch, rect, angle, m + runStart, pos - runStart, runInward, runLength);
                    runStart = -1;
                }
            }
        }
        // Closes a run that lasts to the final bit, where no light bit follows to end it.
        if (runStart >= 0) BcdFillAlong(batch, rect, angle, m + runStart, pos - runStart, runInward, runLength);
    };
    if (rec.nPatternLen > 0) pass(u, g);
    if (twoPasses) {
        // Protocol plus 128 requests the pattern of the lower band, drawn directly below the first
        // at u + g. Afterwards the protocol is put back and the normal pattern built again,
        // because DrawBcdChar takes its kind and width from this record.
        const uint16_t saved = rec.nProtocol;
        rec.nProtocol = uint16_t(saved + 128);
        const bool ok = Bcd_GetBarcode(&rec);
        rec.nProtocol = saved;
        if (ok && rec.nPatternLen > 0) pass(u + g, protocol == kProtoPostnet ? int(9 * H) : int(11 * H));
        Bcd_GetBarcode(&rec);
    }

    if (protocol == kProtoItf25 && barcodeData.margin && barcodeData.bearerBar) {
        canvas->SaveCanvas();
        CRect frame = rect;
        int w;
        int band;
        if (!real) {
            w = int(8 * xScale);
            // The pen is centred on the outline, so moving in by half its width keeps the frame
            // inside the object.
            frame.DeflateRect(w / 2, w / 2);
            band = int(21 * H);
        } else {
            const int rx = GetPrinterResolution(0, !canvas->IsPrinting());
            const int ry = GetPrinterResolution(1, !canvas->IsPrinting());
            // The frame is drawn in 1/720 inch, so the dots set up by Draw are converted back: by
            // division if the canvas kept a scaled mapping, through DPtoLP if it was in device
            // units. At 300 dots per inch, 300 becomes 720 again.
            if (canvas->GetMapMode() == 8) {
                frame.left = frame.left * 720 / rx;
                frame.right = frame.right * 720 / rx;
                frame.top = frame.top * 720 / ry;
                frame.bottom = frame.bottom * 720 / ry;
                canvas->SetWindowExt(720, 720);
            } else {
                canvas->SetMapMode(8);
                canvas->SetWindowExt(720, 720);
                canvas->SetViewportExt(rx, ry);
                tagRECT r = frame;
                canvas->DPtoLP(&r);
                frame = CRect(r);
            }
            frame.DeflateRect(16, 16);
            w = 32;
            band = 84;
        }
        // Keeps the text row outside the frame; which edge moves depends on the side the digits
        // are on after rotation.
        if (text) {
            switch (angle) {
                case 90: frame.left += band; break;
                case 180: frame.top += band; break;
                case 270: frame.right -= band; break;
                default: frame.bottom -= band; break;
            }
        }
        NxPen pen(0, w, GetColor(Pen));
        NxPen* oldPen = canvas->SelectObject(&pen);
        // Stock object 5 is the hollow brush in GDI; a filled rectangle would cover the bars.
        NxBrush* oldBrush = canvas->SelectStockObjectBrush(5);
        canvas->Rectangle(frame);
        // Both objects are selected back before the local pen goes out of scope.
        canvas->SelectObject(oldBrush);
        canvas->SelectObject(oldPen);
        canvas->RestoreCanvas(-1);
    }
    if (text) DrawBcdChar(canvas, rect, flags, multiplier, xScale, yScale);
}

bool CBcdObj::GetBcdFont(NxFont& font, int height, bool rotate, int width) const {
    tagLOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    // GDI counts tenths of a degree counter-clockwise, while the object turns clockwise: 90
    // becomes 2700.
    lf.lfEscapement = (rotate && m_nAngle != 0) ? (360 - m_nAngle) * 10 : 0;
    lf.lfCharSet = 1;
    lf.lfPitchAndFamily = 1;
    const char16_t* face = rotate ? u"TV-OCRB" : u"NX OCR-B";
    std::char_traits<char16_t>::copy(lf.lfFaceName, face, std::char_traits<char16_t>::length(face) + 1);
    return font.CreateFontIndirect(&lf);
}

// Squeezes bytes from 0x7F upwards out of the record's own text and shortens nTextLen. The order
// is kept and bytes below 0x20 remain. The returned pointer still belongs to the object.
tagBCDSTRCT* CBcdObj::RemoveCtlcodeUnderchar() {
    tagBCDSTRCT& rec = *barPattern;
    int n = std::min<int>(rec.nTextLen, kBcdTextSize);
    int out = 0;
    for (int i = 0; i < n; ++i)
        if (static_cast<unsigned char>(rec.szText[i]) < 0x7F) rec.szText[out++] = rec.szText[i];
    rec.nTextLen = uint16_t(out);
    return barPattern.get();
}

void CBcdObj::DrawBcdChar(NxCanvas* canvas, CRect& rect, DrawFlag flags, int multiplier, double xScale,
                          double yScale) {
    tagBCDSTRCT& rec = *barPattern;
    const int oldMode = canvas->SetBkMode(1);
    const int kind = rec.nProtocol;
    const unsigned protocol = Protocol();
    if (protocol == kProtoCodabar && barcodeData.startstopCode >= 5 && barcodeData.startstopCode <= 8) {
        for (int i = 0; i < rec.nTextLen && i < kBcdTextSize; ++i)
            rec.szText[i] = char(std::tolower(static_cast<unsigned char>(rec.szText[i])));
    } else if (protocol == kProtoEan128) {
        // The shown text comes from data rather than from the encoder record. Zero filling counts
        // the length without parentheses when those are removed: with lengths 14 and 12 counted
        // characters, two zeros go in front. The text is cut to the record's size before copying.
        std::string t = data;
        if (barcodeData.zeroFill && !barcodeData.autoLengths) {
            const int n =
                int(barcodeData.removeParentheses ? RemoveKakkoEndingFields(data, "\xD1").size() : data.size());
            if (barcodeData.lengths > n) t.insert(0, size_t(barcodeData.lengths - n), '0');
        }
        t.resize(std::min<size_t>(t.size(), kBcdTextSize));
        std::memcpy(rec.szText, t.data(), t.size());
        rec.nTextLen = uint16_t(t.size());
    }
    auto* panel = static_cast<CBcdPanel*>(m_pBcdPanel);
    // Has to happen before n is read, as it can shorten the text, even to nothing.
    if (!panel || panel->textAsciiOnly) RemoveCtlcodeUnderchar();
    const int n = std::min<int>(rec.nTextLen, kBcdTextSize);
    if (n == 0) {
        canvas->SetBkMode(oldMode);
        return;
    }
    const int angle = BcdAngle(m_nAngle);
    const bool turned = angle == 90 || angle == 270;
    const double L = turned ? yScale : xScale, H = turned ? xScale : yScale;
    const bool ean = IsEanFamily(kind);
    const int m0 = barcodeData.margin ? 46 : barcodeData.sameLengthBar ? 1 : ean ? 46 : 1;
    const bool textMode = canvas->GetMapMode() == 1;
    const double hs = textMode ? H : yScale;
    const int height = int(2 * hs) * (barcodeData.barWidth != 0 ? 11 : 8);
    const int units = barcodeData.barWidth != 0 ? 11 : 8;

    auto font = std::make_unique<NxFont>();
    GetBcdFont(*font, height, true, 0);
    NxFont* oldFont = canvas->SelectObject(font.get());
    int cw = int(canvas->GetTextExtent(u"0").cx);
    // With unequal axis resolutions, device units would distort the digits, so the font is made
    // again with a corrected width or height. The old font is selected first, because assigning
    // the new one destroys the font in use.
    if (L != H && textMode) {
        canvas->SelectObject(oldFont);
        font = std::make_unique<NxFont>();
        if (flags & DirectPrint)
            GetBcdFont(*font, int(2 * (turned ? L : H)) * units, true, 0);
        else
            GetBcdFont(*font, int(2 * H) * units, true, int(cw * L / H));
        canvas->SelectObject(font.get());
        cw = int(canvas->GetTextExtent(u"0").cx);
    }
    // Digit width measured along the symbol. The extent is in horizontal units, so a turned symbol
    // on a scaled canvas needs it converted.
    const int ac = (turned && !textMode) ? int(cw * yScale / xScale) : cw;

    // Writes to the object's own setting, so the justified alignment remains after drawing.
    if (ean && barcodeData.sameLengthBar) barcodeData.humanReadableAlignment = 3;
    const int align = barcodeData.humanReadableAlignment;
    const int P = rec.nPatternLen * multiplier;
    const bool narrow = int64_t(n) * ac < P;
    // A single character cannot be justified: the advance further down divides by n - 1.
    const bool just = align == 3 && n != 1 && narrow;
    int along;
    unsigned textAlign;
    // Text at least as wide as the bars is centred whatever the setting, and so is a single
    // character set to justify. With m0 = 46, L = 4 and P = 800 the centre is (368 + 800) / 2 =
    // 584, the margin of 184 plus half of 800.
    if (just || (narrow && align != 0 && align != 2 && align != 3)) {
        along = int(m0 * L);
        textAlign = 0;
    } else if (align == 2 && narrow) {
        along = int(m0 * L + P);
        textAlign = 2;
    } else {
        along = int((2 * m0 * L + P) / 2);
        textAlign = 6;
    }
    const int inward = int(22 * H);
    // A point along the length axis, at the top of the text cell.
    auto pointAt = [&](int a, int in) -> CPoint {
        switch (angle) {
            case 90: return CPoint(int(rect.left + in), int(rect.top + a));
            case 180: return CPoint(int(rect.right - a), int(rect.top + in));
            case 270: return CPoint(int(rect.right - in), int(rect.bottom - a));
            default: return CPoint(int(rect.left + a), int(rect.bottom - in));
        }
    };
    // The add-on digits stand at the bar edge.
    auto pointAtBarEdge = [&](int a, int in) -> CPoint {
        switch (angle) {
            case 90: return CPoint(int(rect.right - in), int(rect.top + a));
            case 180: return CPoint(int(rect.right - a), int(rect.bottom - in));
            case 270: return CPoint(int(rect.left + in), int(rect.bottom - a));
            default: return CPoint(int(rect.left + a), int(rect.top + in));
        }
    };
    // A copy, so the replacement of high bytes further down leaves the record as it is.
    std::string bytes(rec.szText, size_t(n));
    const unsigned oldAlign = canvas->SetTextAlign(textAlign);
    if (ean && !barcodeData.sameLengthBar) {
        canvas->SetTextAlign(0);
        const int r = UpcEanRow(kind);
        const int w = std::clamp(int(rec.nSize), 0, 2);
        // Table positions include the 46-dot margin, which scales with L while the rest scales
        // with the bar multiplier. Position 68 with multiplier 2 and L = 4 gives 22 * 2 + 184 =
        // 228.
        auto pos = [&](int t) { return int((t - 46) * multiplier + 46 * L); };
        auto put = [&](int index, CPoint at) {
            // A text shorter than the layout simply leaves places empty.
            if (index >= n) return;
            const std::u16string ch = stringToU16string(bytes.substr(size_t(index), 1), 0);
            canvas->TextOut(int(at.x), int(at.y), ch);
        };
        const UpcEanGroup& grp = tblUPCEAN1[r][w];
        const int pitch = grp.pitch * multiplier;
        int i = 0;
        // EAN-8 has no digit standing before the bars; the others put their first one there and
        // start the run at index 1.
        if (kind != kProtoEan8) {
            put(0, pointAt(int(tblUPCEAN0[r][w] * L), inward));
            i = 1;
        }
        for (int k = 0; i < tblUPCEAN2[r][0]; ++i, ++k) put(i, pointAt(pos(grp.firstStart) + k * pitch, inward));
        if (kind != kProtoUpcE) {
            const bool isbn = kind == kProtoIsbn2 || kind == kProtoIsbn5;
            const int end = tblUPCEAN2[r][1];
            // The ISBN forms stop after the 13 main digits; the remaining ones go to the other
            // edge, above the lowered add-on bars.
            for (int k = 0; i < end && (!isbn || i < 13); ++i, ++k)
                put(i, pointAt(pos(grp.secondStart) + k * pitch, inward));
            if (isbn)
                for (int k = 0; i < end; ++i, ++k)
                    put(i, pointAtBarEdge(pos(tblUPCEAN3[6][w]) + k * (pitch + 2 * (w + 2)), int(H)));
        }
        // At this point i is the index of the last digit, 11 for UPC-A and 7 for UPC-E, which
        // stands to the right of the bars.
        if (kind == kProtoUpcA || kind == kProtoUpcE) put(i, pointAt(pos(tblUPCEAN3[r][w]), inward));
    } else if (kind == kProtoIsbn2 || kind == kProtoIsbn5) {
        canvas->SetTextAlign(0);
        const int w = std::clamp(int(rec.nSize), 0, 2);
        // Reached when the bars have equal length. Digits get a fixed advance and the add-on
        // starts 14 advances plus 16 modules on: for size 0 and multiplier 2, e is 28 and the
        // distance 14 * 28 + 32 = 424.
        const int e = (14 + 8 * w) * multiplier;
        const std::u16string all = stringToU16string(bytes, 0);
        const int first = std::min<int>(13, int(all.size()));
        std::vector<int> dx(all.size(), e);
        CPoint at = pointAt(along + 16, inward);
        canvas->ExtTextOut(int(at.x), int(at.y), 0, nullptr, all.data(), unsigned(first), dx.data());
        if (int(all.size()) > first) {
            at = pointAt(along + 14 * e + 16 * multiplier, inward);
            canvas->ExtTextOut(int(at.x), int(at.y), 0, nullptr, all.data() + first,
                               unsigned(all.size() - size_t(first)), dx.data());
        }
    } else {
        if (kind == kProtoCode128 || kind == kProtoEan128)
            for (char& ch : bytes)
                if (static_cast<unsigned char>(ch) >= 0x7F) ch = 0x01;
        const std::u16string t = stringToU16string(bytes, 0);
        const CPoint at = pointAt(along, inward);
        // Past 256 characters the text is drawn unjustified rather than read past the advances.
        if (just && t.size() <= 256) {
            // Spreads the characters so that the last cell ends with the bars. With P = 800, ac =
            // 40 and 11 characters the advance is 76; the last one starts at 760 and ends at 800.
            std::vector<int> dx(t.size(), (P - ac) / (n - 1));
            canvas->ExtTextOut(int(at.x), int(at.y), 0, nullptr, t.data(), unsigned(t.size()), dx.data());
        } else {
            canvas->TextOut(int(at.x), int(at.y), t);
        }
    }
    canvas->SetTextAlign(oldAlign);
    // Must come before the function ends, when the font is destroyed.
    canvas->SelectObject(oldFont);
    canvas->SetBkMode(oldMode);
}

void CBcdObj::DrawText(NxCanvas* canvas, CRect* rect, std::u16string text, double xScale, double yScale) {
    if (!canvas || !rect) return;
    CNxFontInfo info;
    if (CFontPanel* panel = CFontObj::GetFontPanel()) panel->GetMBFontInfo(info);
    tagLOGFONT lf = info.elfLogFont;
    lf.lfHeight = int64_t(16 * yScale);
    lf.lfWidth = 0;
    auto font = std::make_unique<NxFont>();
    font->CreateFontIndirect(&lf);
    NxFont* old = canvas->SelectObject(font.get());
    // In device units with unequal axes the font is rebuilt with its width scaled by xScale /
    // yScale, after the first one has been deselected.
    if (xScale != yScale && canvas->GetMapMode() == 1) {
        const int64_t zero = canvas->GetTextExtent(u"0").cx;
        canvas->SelectObject(old);
        lf.lfWidth = int64_t(double(zero) * xScale / yScale);
        font = std::make_unique<NxFont>();
        font->CreateFontIndirect(&lf);
        canvas->SelectObject(font.get());
    }
    // Text that fits is drawn as one line, centred both ways (0x25 combines the GDI flags for
    // that).
    if (canvas->GetTextExtent(text).cx < rect->Width()) {
        canvas->DrawText(text, rect, 0x25);
    } else {
        // Longer text is wrapped. Flag 0x410 only measures and changes the rectangle it is given,
        // hence the copy. The block is then centred by hand, because GDI centres vertically for
        // single lines only: a height of 120 in a rectangle from 0 to 400 is drawn from 140 to
        // 260.
        CRect measure = *rect;
        canvas->DrawText(text, &measure, 0x410);
        const int64_t h = measure.Height();
        const int64_t centre = (rect->top + rect->bottom) / 2;
        CRect r(int(rect->left), int(centre - h / 2), int(rect->right), int(centre + h / 2));
        canvas->DrawText(text, &r, 0x10);
    }
    canvas->SelectObject(old);
}

}  // namespace ngxcore
