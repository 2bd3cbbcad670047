// Sizing of the barcode object: the nearest setting for a typed size, the
// largest that fits a drag (with QR version and Aztec size changes), and the
// handle and move operations built on them.
#include <algorithm>
#include <functional>

#include "barcode/object/BcdObj.h"
#include "barcode/object/BcdSizeTables.h"
#include "document/Ngx.h"

namespace ngxcore {

namespace {

// 48 base dots of 4 units, and one dot more at the coarsest resolution, so
// that the rectangle still measures 48 base dots once rounded to dots.
constexpr int64_t kBcdTextBandHeight = 48 * 4 + 8;

// Adds half the divisor before dividing, so a non-negative quotient rounds to nearest: 5 * 720 /
// 203 is 17.7 and gives (3600 + 101) / 203 = 18. The product is formed in 64 bits, and a zero
// divisor answers -1 rather than dividing.
int MulDivInt(int64_t a, int64_t b, int64_t c) {
    if (c == 0) return -1;
    return int((a * b + c / 2) / c);
}

// True when the margin is asked for outright, or when one of six protocols shows its characters
// without equal-length bars. GetBarWidth2 and LinearExtent both ask here, so their margins switch
// together.
bool WideMargin(const CBcdData& d) {
    const int p = d.protocol;
    return d.margin || (d.humanReadable && !d.sameLengthBar &&
                        (p == 2 || p == 3 || p == 4 || p == 5 || p == 11 || p == 12));
}


// The setting among `candidates` (in rising order) whose extent is nearest to
// the one asked, an extent exactly between two going to the larger. Two
// settings may round to one extent at a coarse resolution, so the present
// setting is kept whenever its own extent is the one asked: refitting a
// symbol to its own size never steps it into its twin.
int NearestSetting(std::initializer_list<int> candidates, const std::function<int(int)>& extent, int asked,
                   int present) {
    if (extent(present) == asked) return present;
    const int* c = candidates.begin();
    // Stops before the last candidate, so a size beyond every midpoint gets the largest setting;
    // the list must not be empty. With extents 100 and 140 the midpoint is 120: 119 takes the
    // first, 120 the second. The extent function may have side effects, so the last setting
    // measured need not be the one returned.
    for (; c + 1 != candidates.end(); ++c)
        if (asked < (extent(c[0]) + extent(c[1])) / 2) break;
    return *c;
}

// The largest setting among `candidates` (in rising order) whose extent fits
// in the one asked, the smallest when none fits; the present setting is kept
// whenever its own extent is the one asked, as in NearestSetting.
int LargestFitting(std::initializer_list<int> candidates, const std::function<int(int)>& extent, int asked,
                   int present) {
    if (extent(present) == asked) return present;
    // The walk ends at the first candidate that is too large, which relies on the extents rising
    // with the settings. Extents 100, 140 and 200 with 150 asked give the second.
    const int* c = candidates.begin();
    while (c + 1 != candidates.end() && extent(c[1]) <= asked) ++c;
    return *c;
}

// Versions count from 1 while the table counts from 0; a version outside 1 to 40 has size 0
// instead of reading past the row.
int QrVersionSize(bool micro, int version) {
    return version >= 1 && version <= 40 ? g_BcdQrVerCell[micro ? 1 : 0][version - 1] : 0;
}

int AztecSizeCells(int size) {
    return size >= 1 && size <= 40 ? g_BcdAztecSymbolSizeCell[size - 1] : 0;
}

}  // namespace

// Width in printer dots: the pattern length times the multiplier, plus a margin that grows with
// the resolution. Postnet ignores the multiplier passed and takes 4 dots per 180 dpi instead. At
// scale 1, a pattern of 100 with multiplier 2 and the narrow margin gives 2 + 200 = 202.
int CBcdObj::GetBarWidth2(int patternWidth, int multiplier, double scale) const {
    const int m = Protocol() == kProtoPostnet ? int(4 * scale) : multiplier;
    const int margin = WideMargin(barcodeData) ? 92 : 2;
    return int(scale * margin + double(patternWidth) * m);
}

// Measures one bar width in dots at the given resolution and converts to 720ths of an inch, so 202
// dots at 180 dpi become 808. It also stores the matching nSize in barPattern: measuring a setting
// selects its pattern, and the last setting measured stays selected. A pattern length not yet
// present counts as 0, which leaves the margin alone.
int CBcdObj::GetBarWidth2Ex(int barWidth, int resolution) {
    const int bw = std::clamp(barWidth, 0, 3);
    const int k = BcdResolutionClass(resolution);
    barPattern->nSize = int16_t(g_BcdSize[k - 1][bw]);
    const int mult = std::max(1, g_BcdSizeBai[k - 1][bw]);
    const int p = patternLengths.size() > size_t(barPattern->nSize) ? int(patternLengths[size_t(barPattern->nSize)]) : 0;
    return MulDivInt(GetBarWidth2(p, mult, resolution / 180.0), 720, resolution);
}

// Changes barPattern->nSize on both paths, so after trying several settings a caller must measure
// the chosen one last.
int CBcdObj::LinearExtent(int barWidth) {
    const int r = GetBasePrinterResolution();
    // Past the 16 resolution classes the symbol is sized as for 720 dpi.
    if (Ngx::m_bBcdRealDraw && r < 1485) return GetBarWidth2Ex(barWidth, r);
    // The same sum as GetBarWidth2 at scale 4, that is 720 / 180: margins 92 and 2 become 368 and
    // 8, and the Postnet multiplier 4 becomes 16. No conversion from dots is needed here.
    const int bw = std::clamp(barWidth, 0, 3);
    barPattern->nSize = int16_t(g_BcdSize[7][bw]);
    const int p = patternLengths.size() > size_t(barPattern->nSize) ? int(patternLengths[size_t(barPattern->nSize)]) : 0;
    const int m8 = Protocol() == kProtoPostnet ? 16 : g_BcdSizeBai[7][bw];
    return p * m8 + (WideMargin(barcodeData) ? 368 : 8);
}

// ---- typed size ----

int32_t& CBcdObj::CellSize() {
    // Returns a reference to the stored setting, so assigning through it changes the object. A
    // protocol other than Data Matrix or Aztec falls through to the QR setting, so the call makes
    // sense for the matrix symbols alone.
    const unsigned p = Protocol();
    return p == kProtoDataMatrix ? dataMatrixData.cellSize : p == kProtoAztec ? aztecCodeData.cellSize
                                                                              : qrcodeData.cellSize;
}

int CBcdObj::SymbolWidthEx(int cell, int resolution) const {
    const unsigned p = Protocol();
    return p == kProtoDataMatrix ? GetDmWidthEx(cell, resolution)
           : p == kProtoAztec    ? GetAztecWidthEx(cell, resolution)
                                 : GetQrWidthEx(cell, resolution);
}

int CBcdObj::SymbolHeightEx(int cell, int resolution) const {
    const unsigned p = Protocol();
    return p == kProtoDataMatrix ? GetDmHeightEx(cell, resolution)
           : p == kProtoAztec    ? GetAztecHeightEx(cell, resolution)
                                 : GetQrHeightEx(cell, resolution);
}

// Stores the bar width as well as measuring it. The height asked is a lower limit that is raised
// when the symbol needs more, so the result can be taller than H.
CSize CBcdObj::DataBarSize(int b, int H) {
    static const int kModule[4] = {6, 8, 12, 16};
    const bool rss = Protocol() == kProtoRss;
    b = std::clamp(b, 0, 3);
    if (rss) {
        databarData.barWidth = b;
    } else {
        // The composite, its linear part and its separator hold separate copies of the bar width;
        // they must stay equal for the parts to line up.
        gs1CompositeData.barWidth = b;
        gs1CompositeData.linearData.barWidth = b;
        gs1CompositeData.separatorData.barWidth = b;
    }
    const int cx = rss ? GetRssWidthEx(b) : GetGs1CompositeWidthEx(b);
    const std::vector<uint8_t>& image = rss ? databarData.symbolPattern : gs1CompositeData.linearData.symbolPattern;
    // The two-dimensional part of a composite stands above its linear part.
    const int c = rss ? 0 : (pdf417Rows * gs1CompositeData.aspect + 4) * CBcdGs1CompositeData::GetWidthAsPdf417(b);
    // With no usable linear pattern the row count cannot be read, so the height falls back to a 72
    // unit minimum above the two-dimensional part.
    if (image.size() < 2) return CSize(cx, std::max(H, c + 72));
    const int v = std::max(1, rss ? databarData.GetBarRow() : gs1CompositeData.linearData.GetBarRow());
    // For example, with b = 1 (module 8), 20 rows and no two-dimensional part, the rows need 20 *
    // 8 + 8 = 168: H = 100 gives 168, and H = 200 stays 200.
    return CSize(cx, std::max({H, c + v * kModule[b] + 8, c + 72}));
}

// Picks the setting nearest to the size, stores it and returns the size the symbol really takes;
// m_rect is left for the caller to move. The work is done in the symbol's own upright axes, with
// width and height swapped on entry and on return when it is rotated.
CSize CBcdObj::SetSize(int width, int height) {
    const unsigned protocol = Protocol();
    if (protocol == 239 || protocol == kProtoNone) return CSize(0, 0);
    const bool turned = IsRotated();
    int W = turned ? height : width, H = turned ? width : height;
    const int R = GetBasePrinterResolution();
    const bool high = IsHighResolution();
    const double s = R / 180.0;
    const bool real = Ngx::m_bBcdRealDraw;
    int cx = 0, cy = 0;
    auto nearestBar = [&](const std::function<int(int)>& e, int present) {
        // Bar width 0 is offered at high resolution alone; elsewhere the choice starts at 1.
        return high ? NearestSetting({0, 1, 2, 3}, e, W, present) : NearestSetting({1, 2, 3}, e, W, present);
    };
    // Postnet, and the two postal kinds below, have a size fixed by their content: the size asked
    // is not used.
    if (protocol == kProtoPostnet) {
        cx = LinearExtent(barcodeData.barWidth);
        cy = 100;
    } else if (protocol == kProtoImb) {
        // The first element of imbBars is used as the bar count; without bars the count is 0.
        const int n = imbBars ? imbBars.get()[0] : 0;
        if (real) {
            // There are n bars and n - 1 gaps, with a margin on both ends, each cut to whole dots
            // separately. Adding 0.3 first means a fraction of about 0.7 or more rounds up. At 180
            // dpi this is 9n + 27 dots, or 36n + 108 units, the same as the fixed formula below.
            cx = MulDivInt(int64_t(n - 1) * int(5 * s + 0.3) + int64_t(n) * int(4 * s + 0.3) + 2 * int(16 * s), 720, R);
            cy = MulDivInt(int(33 * s), 720, R);
        } else {
            cx = 36 * n + 108;
            cy = 132;
        }
    } else if (protocol == kProtoNewpost) {
        const int n = postalBarCount;
        if (real) {
            // n bars and n - 1 gaps of one common width make 2n - 1 steps. At 180 dpi that is 8n +
            // 28 dots, which agrees with the 32n + 112 units of the other branch.
            cx = MulDivInt(int64_t(2 * n - 1) * int(4 * s + 0.3) + 2 * int(16 * s), 720, R);
            cy = MulDivInt(int(57 * s), 720, R);
        } else {
            cx = 32 * n + 112;
            cy = 228;
        }
    } else if (protocol == kProtoRss || protocol == kProtoGs1Composite) {
        const bool rss = protocol == kProtoRss;
        auto e = [&](int b) { return rss ? GetRssWidthEx(b) : GetGs1CompositeWidthEx(b); };
        const CSize r = DataBarSize(nearestBar(e, rss ? databarData.barWidth : gs1CompositeData.barWidth), H);
        cx = r.cx;
        cy = r.cy;
    } else if (protocol == kProtoPdf417) {
        // The row height is a multiple of the module width: a height asked as
        // it stands keeps the multiple when only the width is retyped.
        const bool heightAsItStands = H == GetPdfHeightEx(pdf417Data.aspect, R);
        // Between the extents of neighbouring module widths, not at the extent
        // of the module width between them: that one rounds to the dots of a
        // neighbour at 180 and 360 dpi.
        auto e = [&](int x) { return GetPdfWidthEx(x, R); };
        const int w = high ? NearestSetting({6, 8, 12, 16}, e, W, pdf417Data.width)
                           : NearestSetting({8, 12, 16}, e, W, pdf417Data.width);
        // The order matters: whether the height stands as it was is decided above against the old
        // module width, while the row heights below must be measured with the new one.
        pdf417Data.width = w;
        // A height exactly that of a row height keeps it, so that refitting a
        // symbol to its own size leaves it as it is.
        int a = H <= GetPdfHeightEx(1, R) ? 1 : H <= GetPdfHeightEx(2, R) ? 2 : H <= GetPdfHeightEx(3, R) ? 3 : 4;
        // Overrides the fitted multiple, since the old height compared with the new module width
        // could land on a different one.
        if (heightAsItStands) a = pdf417Data.aspect;
        pdf417Data.aspect = a;
        cx = GetPdfWidthEx(w, R);
        cy = GetPdfHeightEx(a, R);
    } else if (protocol == kProtoQrcode || protocol == kProtoMicroQr || protocol == kProtoDataMatrix ||
               protocol == kProtoAztec) {
        auto wx = [&](int c) { return SymbolWidthEx(c, R); };
        auto hx = [&](int c) { return SymbolHeightEx(c, R); };
        int32_t* cell = &CellSize();
        // Each row holds the cell size below, the candidate and the one above. The extent of p + c
        // cells stands in for the sum of the two extents and is compared with twice the size,
        // which tests the midpoint without halving. If a cell adds 100 units, candidate 3 covers
        // 500 <= 2W < 700, so W from 250 to 349.
        static const int kTriples[4][3] = {{0, 2, 3}, {2, 3, 4}, {3, 4, 5}, {4, 5, 6}};
        int chosen = 0;
        for (const auto& t : kTriples) {
            const int p = t[0], c = t[1], n = t[2];
            const bool inW = wx(p + c) <= 2 * W && 2 * W < wx(c + n);
            const bool inH = hx(p + c) <= 2 * H && 2 * H < hx(c + n);
            // A Data Matrix needs both sides nearest to the same cell size. The others accept one
            // side nearest to it while the other side lies strictly between the neighbouring cell
            // sizes.
            const bool match = protocol == kProtoDataMatrix
                                   ? inW && inH
                                   : (inW && hx(p) < H && H < hx(n)) || (inH && wx(p) < W && W < wx(n));
            if (match) {
                chosen = c;
                break;
            }
        }
        // Cell size 6 has no neighbour above, so it needs a separate test: both sides at or past
        // the midpoint between 5 and 6.
        if (chosen == 0 && wx(11) <= 2 * W && hx(11) <= 2 * H) chosen = 6;
        // When no size matches, as with a rectangle much wider than it is high, the present cell
        // size stays and its extents are returned.
        if (chosen != 0) *cell = chosen;
        cx = wx(*cell);
        cy = hx(*cell);
    } else if (protocol == kProtoMaxicode) {
        // The size follows from the number of symbols and the joint gaps, whatever was asked. Two
        // symbols side by side with jointSpace 1 are 750 * 2 + 50 + 25 = 1575 wide.
        const int n = symbolCount, S = maxiCodeData.jointSpace;
        if (!maxiCodeData.jointVertically) {
            cx = (n < 1 ? 800 : 750 * n + 50) + std::max(n - 1, 0) * S * 25;
            cy = 777;
        } else {
            cx = 800;
            cy = int(std::max(n - 1, 0) * 25 * S + (n < 1 ? 777.3326 : 733.3326 * n + 44));
        }
    } else {
        std::function<int(int)> e = [&](int b) { return LinearExtent(b); };
        int b;
        if (real && R < 1485) {
            b = nearestBar(e, barcodeData.barWidth);
        } else {
            // Boundaries computed straight from the first three pattern lengths, which must exist
            // here. With lengths 100, 150 and 200 and the narrow margin they are 358, 508 and 708,
            // so a width of 400 takes bar width 1. Bar width 0 again needs high resolution.
            const int p0 = int(patternLengths[0]), p1 = int(patternLengths[1]), p2 = int(patternLengths[2]);
            const int margin = WideMargin(barcodeData) ? 368 : 8;
            const bool postnet = protocol == kProtoPostnet;
            const int f2 = postnet ? 16 : 2, f4 = postnet ? 16 : 4;
            const int m01 = f2 * ((2 * p0 + p1) / 2) + margin;
            const int m12 = f4 * ((p0 + p1) / 2) + margin;
            const int m23 = f4 * ((p1 + p2) / 2) + margin;
            b = (high && W < m01) ? 0 : W < m12 ? 1 : W < m23 ? 2 : 3;
        }
        barcodeData.barWidth = b;
        // Measured again although the search may have done so already: this leaves
        // barPattern->nSize on the chosen setting, not on the last one tried.
        cx = e(b);
        cy = std::max(H, 72);
    }
    return turned ? CSize(cy, cx) : CSize(cx, cy);
}

// ---- drag ----

bool CBcdObj::CheckQrInfo() {
    // Re-encoding can change m_rect, so the old rectangle is kept and the object is then shifted
    // until its anchor point is back where it was.
    const CRect kept = m_rect;
    std::u16string accepted;
    const std::u16string copy = wideData;
    bool ok = qrcodeData.CheckData(Protocol(), copy, accepted, false, false) && !accepted.empty();
    if (ok) {
        // The old symbol is cleared once the data has been accepted, so refused data does not wipe
        // it.
        ClearQrcodeInfo(false);
        ok = SetQrcodeInfo(accepted);
    }
    const CPoint a = CNxObj::GetPosition(kept, m_nAnchor), b = CNxObj::GetPosition(m_rect, m_nAnchor);
    CNxObj::MoveTo(int32_t(a.x - b.x), int32_t(a.y - b.y));
    // 0xCF marks a failed encoding; writing the protocol back on success also removes a mark left
    // by an earlier failed attempt.
    barPattern->nProtocol = ok ? uint16_t(Protocol()) : 0xCF;
    return ok;
}

// The Aztec counterpart of CheckQrInfo: it encodes the narrow string, holds the anchor point in
// place in the same way and sets the same failure mark.
bool CBcdObj::CheckAztecInfo() {
    const CRect kept = m_rect;
    std::string accepted;
    const std::string copy = data;
    bool ok = CheckData(Protocol(), copy, accepted, false, barcodeData.startstopCode, 0, false) && !accepted.empty();
    if (ok) ok = SetAztecCodeInfo(accepted);
    const CPoint a = CNxObj::GetPosition(kept, m_nAnchor), b = CNxObj::GetPosition(m_rect, m_nAnchor);
    CNxObj::MoveTo(int32_t(a.x - b.x), int32_t(a.y - b.y));
    barPattern->nProtocol = ok ? uint16_t(Protocol()) : 0xCF;
    return ok;
}

// Unlike SetSize, takes the largest setting that fits, and lets the handle decide which side
// counts. A version drag inside it re-encodes the symbol and can change m_rect before this
// returns, so callers must copy the rectangle first if they still need it.
CSize CBcdObj::SetSize2(int width, int height, int handle, bool keepVersion) {
    const unsigned protocol = Protocol();
    if (protocol == 239 || protocol == kProtoNone) return CSize(0, 0);
    if (protocol == kProtoPostnet || protocol == kProtoImb || protocol == kProtoNewpost ||
        protocol == kProtoMaxicode)
        return SetSize(width, height);
    const bool turned = IsRotated();
    int W = width, H = height;
    // On a rotated symbol a left or right handle changes the symbol's height, and a top or bottom
    // handle its width. One handle can stand for each pair because the code below tests the pair;
    // corners need no change.
    if (turned) {
        std::swap(W, H);
        if (handle == 4 || handle == 5)
            handle = 2;
        else if (handle == 2 || handle == 7)
            handle = 4;
    }
    const bool widthHandle = handle == 4 || handle == 5;
    const bool heightHandle = handle == 2 || handle == 7;
    const int R = GetBasePrinterResolution();
    const bool high = IsHighResolution();
    int cx = 0, cy = 0;
    auto floorBar = [&](const std::function<int(int)>& e, int present) {
        return high ? LargestFitting({0, 1, 2, 3}, e, W, present) : LargestFitting({1, 2, 3}, e, W, present);
    };
    if (protocol == kProtoRss || protocol == kProtoGs1Composite) {
        const bool rss = protocol == kProtoRss;
        const CSize r =
            DataBarSize(floorBar([&](int x) { return rss ? GetRssWidthEx(x) : GetGs1CompositeWidthEx(x); },
                                 rss ? databarData.barWidth : gs1CompositeData.barWidth),
                        H);
        cx = r.cx;
        cy = r.cy;
    } else if (protocol == kProtoPdf417) {
        int w = pdf417Data.width, a = pdf417Data.aspect;
        auto e = [&](int x) { return GetPdfWidthEx(x, R); };
        // A side handle refits its own dimension and leaves the other setting alone; a corner
        // refits both.
        if (!heightHandle)
            w = high ? LargestFitting({6, 8, 12, 16}, e, W, w) : LargestFitting({8, 12, 16}, e, W, w);
        // Stored before the row heights are measured, because they are multiples of this module
        // width.
        pdf417Data.width = w;
        if (!widthHandle) a = LargestFitting({1, 2, 3, 4}, [&](int x) { return GetPdfHeightEx(x, R); }, H, a);
        pdf417Data.aspect = a;
        cx = GetPdfWidthEx(w, R);
        cy = GetPdfHeightEx(a, R);
    } else if (protocol == kProtoQrcode || protocol == kProtoMicroQr || protocol == kProtoDataMatrix ||
               protocol == kProtoAztec) {
        const bool dm = protocol == kProtoDataMatrix, aztec = protocol == kProtoAztec;
        std::function<int(int)> wx = [&](int c) { return SymbolWidthEx(c, R); };
        std::function<int(int)> hx = [&](int c) { return SymbolHeightEx(c, R); };
        int32_t& cell = CellSize();
        // Dragging changes the version or symbol size instead of the cell size when the option is
        // on and the size is not automatic; Data Matrix, and Aztec model 2, keep to cell sizes.
        const bool versionDrag =
            aztec ? (aztecCodeData.changeSymbolSizeDrag && !aztecCodeData.symbolSizeAuto && aztecCodeData.model != 2)
                  : (!dm && qrcodeData.changeVersionDrag && !qrcodeData.verAuto);
        if (!versionDrag) {
            auto floorCell = [&](const std::function<int(int)>& ex, int v) {
                // Below the extent of cell size 0 the present cell size stays. Otherwise the
                // result is from 2 to 6: if a cell adds 100 units, 430 gives 4, and 150 still
                // gives 2.
                if (v < ex(0)) return int(cell);
                int c = 2;
                for (int k = 3; k <= 6; ++k)
                    if (ex(k) <= v) c = k;
                return c;
            };
            if (widthHandle) {
                cell = floorCell(wx, W);
            } else if (heightHandle) {
                cell = floorCell(hx, H);
            } else if (!dm) {
                // At a corner the height proposes a cell size and the width replaces it unless the
                // height's is more than one step smaller. Height 3 with width 4 gives 4; height 2
                // with width 5 stays 2. A width of 6 cells or more matches no pair, so the height
                // decides.
                int c1 = floorCell(hx, H);
                static const int kPairs[5][2] = {{0, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}};
                for (int i = 0; i < 5; ++i) {
                    const int a = kPairs[i][0], b = kPairs[i][1];
                    if (wx(a) <= W && W < wx(b)) {
                        const int c = i == 0 ? 2 : a;
                        if (i == 0 || c1 >= c - 1) c1 = c;
                        break;
                    }
                }
                cell = c1;
            } else {
                static const int kPairs[5][2] = {{0, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}};
                bool found = false;
                // Pairs are tried from the smallest, and either side may match, so the tighter
                // side normally decides: a width for 5 and a height for 3 give 3. Size 6 is taken
                // when neither side falls in a pair and one reaches it.
                for (int i = 0; i < 5 && !found; ++i) {
                    const int a = kPairs[i][0], b = kPairs[i][1];
                    if ((wx(a) <= W && W < wx(b)) || (hx(a) <= H && H < hx(b))) {
                        cell = i == 0 ? 2 : a;
                        found = true;
                    }
                }
                if (!found && (wx(6) <= W || hx(6) <= H)) cell = 6;
            }
        } else {
            const bool micro = !aztec && qrcodeData.model == 2;
            // Upper end of the search: 4 or 32 for Aztec depending on the model, 4 for micro, and
            // 14 or 40 for the other QR models.
            const int most = aztec ? (aztecCodeData.model == 1 ? 4 : 32) : micro ? 4 : qrcodeData.model == 0 ? 14 : 40;
            int32_t& version = aztec ? aztecCodeData.symbolSize : qrcodeData.version;
            const bool vertically = aztec ? aztecCodeData.jointVertically != 0 : qrcodeData.jointVertically;
            const int n = std::max(aztec ? aztecSymbolCount : symbolCount, 1);
            // Taken before any trial encoding, which can change the number of joined Aztec
            // symbols; encode rejects a size that does.
            const int countBefore = aztecSymbolCount;
            const int previous = version;
            auto size = [&](int v) { return aztec ? AztecSizeCells(v) : QrVersionSize(micro, v); };
            // The extents add the joint gaps themselves.
            auto widthOf = [&](int v) {
                const int modules = vertically ? size(v) : n * size(v);
                return aztec ? GetAztecWidth2Ex(cell, R, modules) : GetQrWidth2Ex(cell, R, modules);
            };
            auto heightOf = [&](int v) {
                const int modules = vertically ? n * size(v) : size(v);
                return aztec ? GetAztecHeight2Ex(cell, R, modules) : GetQrHeight2Ex(cell, R, modules);
            };
            auto target = [&](const std::function<int(int)>& ex, int v) {
                // Rounds up: the answer is the first version whose extent exceeds v, held between
                // 1 and most. With extents 210, 250 and 290, a size of 249 gives 2 and exactly 250
                // gives 3.
                if (v < ex(1)) return 1;
                if (v >= ex(most)) return most;
                for (int k = most; k >= 2; --k)
                    if (ex(k - 1) <= v && v < ex(k)) return k;
                return 1;
            };
            // A trial changes the object: it stores the version, re-encodes the data and may
            // resize the rectangle. The symbol from the last trial is what remains.
            auto encode = [&](int v) {
                version = v;
                const bool ok = aztec ? CheckAztecInfo() : CheckQrInfo();
                return ok && (!aztec || aztecSymbolCount == countBefore);
            };
            int t;
            if (keepVersion) {
                t = previous;
            } else if (widthHandle) {
                t = target(widthOf, W);
            } else if (heightHandle) {
                t = target(heightOf, H);
            } else {
                t = target(heightOf, H);
                // At a corner the width decides while it lies within the range of versions;
                // outside that range the height's answer stands.
                if (W >= widthOf(1) && W < widthOf(most)) t = target(widthOf, W);
            }
            int chosen = -1;
            // Data too long for the target version moves on to the next larger one, until one
            // encodes or the range ends.
            for (int v = t; v <= most && chosen < 0; ++v)
                if (encode(v)) chosen = v;
            // After a failed search the object still carries the last version tried, so the
            // previous one is encoded again to restore it.
            if (chosen < 0) encode(previous);
        }
        cx = wx(cell);
        cy = hx(cell);
    } else {
        const int b = floorBar([&](int x) { return LinearExtent(x); }, barcodeData.barWidth);
        barcodeData.barWidth = b;
        cx = LinearExtent(b);
        cy = std::max(H, 72);
    }
    return turned ? CSize(cy, cx) : CSize(cx, cy);
}

// ---- handles and moves ----

bool CBcdObj::MoveHandleTo(INxCanvas*, int32_t handle, tagPOINT point, SelectMode, bool) {
    const int kind = barPattern->nProtocol;
    const unsigned protocol = Protocol();
    if (kind == 0xFF || kind == 0xEF || protocol == kProtoPostnet || protocol == kProtoImb ||
        protocol == kProtoNewpost)
        return true;
    // Handles run by rows: 1 to 3 along the top, 4 and 5 at left and right, 6 to 8 along the
    // bottom. An unknown number acts as the top left corner.
    if (handle < 1 || handle > 8) handle = 1;
    const CRect r = m_rect;
    const int x = int(point.x), y = int(point.y);
    int w = int(r.Width()), h = int(r.Height());
    // The edge opposite the dragged one stays in place. With the rectangle from 100 to 300 and
    // handle 4 dragged to x = 60, the width asked is 240; if 230 fits, the left edge lands on 70
    // and the right stays at 300.
    const bool keepRight = handle == 1 || handle == 4 || handle == 6;
    const bool keepBottom = handle == 1 || handle == 2 || handle == 3;
    if (handle == 1 || handle == 4 || handle == 6) w = int(r.right) - x;
    if (handle == 3 || handle == 5 || handle == 8) w = x - int(r.left);
    if (handle == 1 || handle == 2 || handle == 3) h = int(r.bottom) - y;
    if (handle == 6 || handle == 7 || handle == 8) h = y - int(r.top);
    const CSize size = SetSize2(w, h, handle);
    // A version change has re-encoded and resized the object already; the drag
    // still counts as a change against the rectangle it started from.
    CRect next = r;
    if (keepRight)
        next.left = r.right - size.cx;
    else
        next.right = r.left + size.cx;
    if (keepBottom)
        next.top = r.bottom - size.cy;
    else
        next.bottom = r.top + size.cy;
    CNxObj::MoveTo(tagRECT(next));
    return next != r;
}

// Sets the right and bottom edges from the left and top already in next. Matrix, DataBar and
// linear lengths are measured again from the stored settings, because a caller may have stepped a
// setting after fit was computed; the first group takes fit as it is.
void CBcdObj::PlaceFitted(CRect& next, CSize fit) {
    const unsigned protocol = Protocol();
    const bool turned = IsRotated();
    const int R = GetBasePrinterResolution();
    int along = 0;
    switch (protocol) {
        case kProtoPostnet:
        case kProtoImb:
        case kProtoNewpost:
        case kProtoPdf417:
        case kProtoMaxicode:
            next.right = next.left + fit.cx;
            next.bottom = next.top + fit.cy;
            return;
        case kProtoQrcode:
        case kProtoMicroQr:
        case kProtoDataMatrix:
        case kProtoAztec: {
            const int sw = SymbolWidthEx(CellSize(), R), sh = SymbolHeightEx(CellSize(), R);
            next.right = next.left + (turned ? sh : sw);
            next.bottom = next.top + (turned ? sw : sh);
            return;
        }
        case kProtoRss: along = GetRssWidthEx(databarData.barWidth); break;
        case kProtoGs1Composite: along = GetGs1CompositeWidthEx(gs1CompositeData.barWidth); break;
        default: along = LinearExtent(barcodeData.barWidth); break;
    }
    // For a bar symbol the length along the bars' sequence runs downwards when turned, and fit
    // supplies the other dimension.
    next.right = next.left + (turned ? fit.cx : along);
    next.bottom = next.top + (turned ? along : fit.cy);
}

bool CBcdObj::MoveTo(const tagRECT& target) {
    const int kind = barPattern->nProtocol;
    const unsigned protocol = Protocol();
    const CRect rect(target);
    // Starts as a plain move: the new top left corner with the present size, used unchanged by the
    // kinds that are not refitted here.
    CRect next(int(rect.left), int(rect.top), int(rect.left + m_rect.Width()), int(rect.top + m_rect.Height()));
    if (kind == 0xFF || kind == 0xEF || protocol == 239 || protocol == kProtoNone || protocol == kProtoMicroQr)
        return CNxObj::MoveTo(tagRECT(next));
    const int w = int(rect.Width()), h = int(rect.Height());
    // The position properties fit a typed rectangle themselves, to the nearest setting.
    if (typedPlacement) return CNxObj::MoveTo(target);
    // Placed in a rectangle of its own size (a move, or the fit to its own
    // rectangle when a label opens for a low-resolution printer), a QR Code
    // or Aztec Code keeps its version: the drag's rule takes the first
    // version wider than the rectangle, so every open grew the symbol.
    const bool ownSize = w == int(m_rect.Width()) && h == int(m_rect.Height());
    // Handle 8 is a corner, so both sides take part in the fit.
    CSize fit = SetSize2(w, h, 8, ownSize);
    // A linear symbol showing its characters keeps the height they need:
    // lower than 48 base dots the drawing leaves them out, so a rectangle
    // that low (a table row, most often) would hide them.
    if (barcodeData.humanReadable && protocol < 239 && protocol != kProtoPostnet && protocol != kProtoRss &&
        protocol != kProtoImb) {
        // The characters need room across the symbol, which is the width when it is turned. A
        // table row 150 high is therefore raised to 200.
        int64_t& across = IsRotated() ? fit.cx : fit.cy;
        across = std::max<int64_t>(across, kBcdTextBandHeight);
    }
    if (fit.cx == w && fit.cy == h)
        next = rect;
    else
        PlaceFitted(next, fit);
    // Called for its side effect, not its result: it selects the nSize belonging to the stored bar
    // width while the pattern lengths are still 0.
    if (!(protocol & 0x100) && !patternLengths.empty() && patternLengths[0] == 0) LinearExtent(barcodeData.barWidth);
    return CNxObj::MoveTo(tagRECT(next));
}

bool CBcdObj::MoveTo(const tagRECT& target, int32_t mode, int32_t, const tagRECT&) {
    // Mode 5 fits to the nearest setting and may go one step further; other modes use the fit
    // above.
    if (mode != 5) return MoveTo(target);
    const int kind = barPattern->nProtocol;
    const unsigned protocol = Protocol();
    const CRect rect(target);
    CRect next(int(rect.left), int(rect.top), int(rect.left + m_rect.Width()), int(rect.top + m_rect.Height()));
    if (kind == 0xFF || kind == 0xEF) return CNxObj::MoveTo(tagRECT(next));
    const int w = int(rect.Width()), h = int(rect.Height());
    // SetSize has already stored the nearest settings, so the steps below start from those and not
    // from the settings before the call.
    const CSize fit = SetSize(w, h);
    const bool turned = IsRotated();
    const bool high = IsHighResolution();
    // One step beyond the nearest setting, towards the size asked.
    auto stepBar = [&](int32_t& b, bool smaller, bool larger) {
        if (smaller) b = std::max(high ? 0 : 1, b - 1);
        if (larger) b = std::min(3, b + 1);
    };
    if (fit.cx == w && fit.cy == h) {
        next = rect;
    } else {
        switch (protocol) {
            case kProtoPostnet:
            case kProtoImb:
            case kProtoNewpost:
            case kProtoMaxicode:
                break;
            case kProtoRss:
            case kProtoGs1Composite: {
                int32_t& b = protocol == kProtoRss ? databarData.barWidth : gs1CompositeData.barWidth;
                stepBar(b, w < fit.cx, fit.cx < w);
                // b refers to the composite's own copy, so the two parts must be given the stepped
                // value too.
                if (protocol == kProtoGs1Composite)
                    gs1CompositeData.linearData.barWidth = gs1CompositeData.separatorData.barWidth = b;
                break;
            }
            case kProtoPdf417: {
                int32_t& m = pdf417Data.width;
                // Module widths are 6, 8, 12 and 16, so a step is 4 except between 6 and 8, and 6
                // is reached from 8 at high resolution alone. At either end of the range the width
                // stays.
                if (w < fit.cx) {
                    if (m == 8 && high)
                        m = 6;
                    else if (m > 8)
                        m -= 4;
                } else if (fit.cx < w) {
                    if (m == 6)
                        m = 8;
                    else if (m < 16)
                        m += 4;
                }
                int32_t& a = pdf417Data.aspect;
                if (h < fit.cy && a >= 2)
                    --a;
                else if (fit.cy < h && a < 4)
                    ++a;
                break;
            }
            case kProtoQrcode:
            case kProtoMicroQr:
            case kProtoDataMatrix:
            case kProtoAztec: {
                int32_t& c = CellSize();
                // The cell is square, so it steps when both sides ask for the same direction, and
                // stays within 2 to 6.
                if (w < fit.cx && h < fit.cy)
                    c = std::max(2, c - 1);
                else if (fit.cx < w && fit.cy < h)
                    c = std::min(6, c + 1);
                break;
            }
            default:
                // The bar width governs the symbol's length, which is the rectangle's height when
                // turned.
                if (!turned)
                    stepBar(barcodeData.barWidth, w < fit.cx, fit.cx < w);
                else
                    stepBar(barcodeData.barWidth, h < fit.cy, fit.cy < h);
                break;
        }
        // PlaceFitted would use fit for PDF417, and fit predates the step, so the size is measured
        // again here from the stepped settings.
        if (protocol == kProtoPdf417) {
            const int R = GetBasePrinterResolution();
            const int pw = GetPdfWidthEx(pdf417Data.width, R), ph = GetPdfHeightEx(pdf417Data.aspect, R);
            next.right = next.left + (turned ? ph : pw);
            next.bottom = next.top + (turned ? pw : ph);
        } else {
            PlaceFitted(next, fit);
        }
    }
    if (!(protocol & 0x100) && !patternLengths.empty() && patternLengths[0] == 0) {
        // With no pattern lengths there is no extent to fit, so the bar width comes from comparing
        // lengths: from 400 now, 300 asked gives 1, 500 gives 3 and 400 gives 2. m_rect must still
        // hold the old size, so this comes before the final move.
        const int present = int(turned ? m_rect.Height() : m_rect.Width());
        const int asked = turned ? h : w;
        barcodeData.barWidth = present > asked ? 1 : present < asked ? 3 : 2;
        LinearExtent(barcodeData.barWidth);
    }
    return CNxObj::MoveTo(tagRECT(next));
}

}  // namespace ngxcore
