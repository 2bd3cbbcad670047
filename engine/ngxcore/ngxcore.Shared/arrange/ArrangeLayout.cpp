// Placing the shaped glyphs of arranged text along its base line: measuring,
// narrowing the gap and then the width until the text fits its range, the
// alignment, and the point, slope and height at any place of the guide.
#include <algorithm>
#include <cmath>

#include "arrange/ArrangeObj.h"
#include "arrange/SineObj.h"
#include "canvas/NxCanvas.h"
#include "fonts/NxFreeType.h"
#include "shapes/PolyObj.h"
#include "text/NxString.h"

namespace ngxcore {

namespace {

CRect Normalised(const CRect& r) {
    CRect n = r;
    n.NormalizeRect();
    return n;
}

// The table index of a whole degree j of the range (clockwise from the top).
int DegreeIndex(int j) { return (450 - j % 360) % 360; }

int ToInt(int64_t v) {
    return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The proportional step value × 12A / 10T, rounded as MulDiv rounds, for a
// line of any length.
int Shrunk(int value, int A, int64_t T) {
    // The factor 12/10 stops short of an exact fit: value 100 with A 100 and T 200 gives (100 ×
    // 1200 + 1000) / 2000 = 60, where the plain ratio gives 50, so smaller steps can settle the
    // rest. The product of value and b can pass 64 bits, hence the 128-bit type.
    const int64_t b = 12 * int64_t(A), c = 10 * T;
    if (c == 0) return -1;
    return int(std::clamp<__int128>((__int128(value) * b + c / 2) / c, INT32_MIN, INT32_MAX));
}

// A character width above any the properties set (200) came from a file.
// Stepping it down one at a time, measuring the text at each step, could take
// millions of steps, so the fitting width is searched for instead.
constexpr int kWidthSteps = 256;

// Lengths are in tenths of a unit, so a step of 3 by 4 counts 50. Points that coincide still count
// 1, which keeps every segment length above zero.
int SegmentLength(const CPoint& a, const CPoint& b) {
    const double dx = double(b.x - a.x), dy = double(b.y - a.y);
    return std::max(1, int(std::sqrt(dx * dx + dy * dy) * 10));
}

// The largest value from lo to hi at which fits holds, or lo: fits holds up to
// some value and at none above it, so a stored value of thousands of millions
// is not walked through one step at a time.
template <class Fits>
int LargestFitting(int lo, int hi, Fits fits) {
    while (lo < hi) {
        // Rounding up matters: with hi one above lo, a mid rounded down would equal lo and the
        // loop would never end. With lo 0, hi 9 and fits true up to 6, mid runs 5, 7, 6. A
        // returned lo may never have been tested.
        const int mid = lo + (hi - lo + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

}  // namespace

// Fills v with the points of the guide and lengths with one entry per pair of neighbours, and
// returns their sum in tenths of a unit. A null guide, or the guide of a circle, which is no
// CSineObj, leaves both empty and gives 0.
int CArrangeObj::GetSegmentOfBaseline(CNxObj* guide, std::vector<CPoint>& v, std::vector<int>& lengths) const {
    v.clear();
    lengths.clear();
    if (!guide) return 0;
    const CRect f = Normalised(guide->m_rect);
    const int64_t L = f.left, T = f.top, R = f.right, B = f.bottom;
    const int64_t W = f.Width(), H = f.Height();
    switch (m_nCategory) {
    case CAT_LINE:
    case CAT_POLYLINE:
        if (auto* poly = dynamic_cast<CPolyObj*>(guide)) {
            std::vector<tagPOINT> pts(poly->m_points.begin(), poly->m_points.begin() + poly->m_nCount);
            CPolyObj::ChangePoint(pts.data(), int32_t(pts.size()), poly->m_rect, poly->m_rcOrg);
            for (const tagPOINT& p : pts) v.emplace_back(p);
        }
        break;
    case CAT_RECTANGLE:
        switch (m_nAngle) {
        case 90: v = {CPoint(L, T + H / 2), CPoint(L, T), CPoint(R, T), CPoint(R, B), CPoint(L, B)}; break;
        case 180: v = {CPoint(L + W / 2, T), CPoint(R, T), CPoint(R, B), CPoint(L, B), CPoint(L, T)}; break;
        case 270: v = {CPoint(R, T + H / 2), CPoint(R, B), CPoint(L, B), CPoint(L, T), CPoint(R, T)}; break;
        default: v = {CPoint(L + W / 2, B), CPoint(L, B), CPoint(L, T), CPoint(R, T), CPoint(R, B)}; break;
        }
        // The sides start from the middle of one of them, so going back to the start adds its
        // second half. A 100 by 50 rectangle at angle 0 gives 500, 500, 1000, 500 and 500: 3000,
        // the full outline in tenths.
        v.push_back(v.front());
        break;
    default:
        if (auto* sine = dynamic_cast<CSineObj*>(guide)) {
            v.resize(CSineObj::kPointCount);
            sine->CalcPoints(v.data(), CSineObj::kPointCount, f);
        }
        break;
    }
    int sum = 0;
    for (size_t i = 1; i < v.size(); ++i) {
        lengths.push_back(SegmentLength(v[i - 1], v[i]));
        sum += lengths.back();
    }
    return sum;
}

CPoint CArrangeObj::GetPointOnLine(CNxObj* guide, int position, CPoint* segment) const {
    std::vector<CPoint> v;
    std::vector<int> lengths;
    const int total = GetSegmentOfBaseline(guide, v, lengths);
    return PointOnSegments(v, lengths, total, position, segment);
}

// Cuts the ellipse inside the guide rectangle with a ray from its centre. position is in tenths of
// a degree, counterclockwise from the right. The optional outputs are what GetPointKatamukiOnLine
// needs for the tangent. guide must not be null.
CPoint CArrangeObj::GetPointOnCircle(CNxObj* guide, int position, double* half, double* xOffset,
                                     double* divisor) const {
    const CRect f = Normalised(guide->m_rect);
    const int W = f.Width(), H = f.Height();
    const double A = W / 2, b = H / 2;
    const double cx = double((f.left + f.right) / 2), cy = double((f.top + f.bottom) / 2);
    const int a = position % 3600;
    const double t = std::tan(a * M_PI / 1800);
    // Follows from x²/A² + y²/b² = 1 with y = t · x. For a rectangle of 200 by 100 at position
    // 450, A is 100, b is 50, t is 1 and e is 12500, so x and y are both about 44.7.
    const double e = b * b + A * A * t * t;
    const double x = e != 0 ? std::sqrt(A * A * b * b / e) : std::sqrt(A * A * b * b);
    const double y = t * x;
    CPoint p = a >= 901 && a <= 2700 ? CPoint(int64_t(cx) - int64_t(x), int64_t(cy) + int64_t(y))
                                     : CPoint(int64_t(cx) + int64_t(x), int64_t(cy) - int64_t(y));
    double r = 0;
    // At the far left and right the root is 0; the floor of 0.1 keeps the caller's division finite
    // there.
    if (W != -1 && W != 0 && W != 1 && e != 0) r = 2 * A * A * std::sqrt(std::max(0.0, 1 - x * x / (A * A)));
    if (r < 0.1) r = 0.1;
    if (half) *half = b;
    if (xOffset) *xOffset = x;
    if (divisor) *divisor = r;
    return p;
}

CPoint CArrangeObj::GetPointKatamukiOnLine(CNxObj* guide, int position, long* slope) const {
    if (!guide) return CPoint();
    CPoint p;
    long a = slope ? *slope : 0;
    if (m_nCategory == CAT_CIRCLE) {
        double b = 0, x = 0, r = 1;
        p = GetPointOnCircle(guide, position, &b, &x, &r);
        // X is dy/dx of the upper half of the ellipse. In a 200 by 100 rectangle at position 450,
        // x is 44.7 and r about 17889, so X is -0.25 and c is 1040; the first quadrant makes that
        // 900 - 1040 = -140, text falling by 14 degrees.
        const double X = -2 * b * x / r;
        const long c = long(std::atan2(1.0, X) * 1800 / M_PI);
        // x carries no sign, so c lies between 900 and 1800 in all four quadrants. Each branch
        // mirrors or turns it to follow the clockwise run of the text: 0 at the top, 1800 at the
        // bottom.
        if (position <= 899)
            a = 900 - c;
        else if (position <= 1799)
            a = c + 2700;
        else if (position <= 2699)
            a = 2700 - c;
        else
            a = c + 900;
        a %= 3600;
    } else {
        CPoint seg[2];
        p = GetPointOnLine(guide, position, seg);
        // y grows downwards, so the angle is taken from a full turn: a segment going down to the
        // right at 45 degrees gives 3600 - 450 = 3150.
        a = (3600 - long(std::atan2(double(seg[1].y - seg[0].y), double(seg[1].x - seg[0].x)) * 1800 / M_PI)) % 3600;
    }
    const long g10 = long(m_nAngle) * 10;
    switch (m_nOrient) {
    case ORIENT_REVERSE: a += 1800; break;
    case ORIENT_TOP: a = 3600 - g10; break;
    case ORIENT_RIGHT: a = 6300 - g10; break;
    case ORIENT_BOTTOM: a = 5400 - g10; break;
    case ORIENT_LEFT: a = 4500 - g10; break;
    default: break;
    }
    a %= 3600;
    if (slope) *slope = a;
    return p;
}

// Pairs a place on the base line with the same place on the sub line; their distance is the glyph
// height, and m_nVAlign picks one of them or the midpoint. With height null the base point comes
// back at once and slope is not written.
CPoint CArrangeObj::GetEachLineInfo(int position, long* slope, int* height) {
    long aB = slope ? *slope : 0;
    const CPoint B = GetPointKatamukiOnLine(m_pGuideLine, position, slope ? &aB : nullptr);
    if (!height) return B;
    long aS = slope ? *slope : 0;
    CPoint S;
    *height = 0;
    if (m_pSubLine) {
        S = GetPointKatamukiOnLine(m_pSubLine, position, &aS);
        const int64_t dx = int32_t(S.x - B.x), dy = int32_t(S.y - B.y);
        *height = m_nCategory == CAT_RECTANGLE ? int(std::max(std::llabs(dx), std::llabs(dy)))
                                               : int(std::sqrt(double(dx * dx + dy * dy)));
        // This changes the guide itself, after B and S are taken, so the smaller rectangle counts
        // from the next call on.
        if (m_pGuideLine && m_pGuideLine->m_rect == m_pSubLine->m_rect) m_pGuideLine->m_rect.DeflateRect(10, 10);
    }
    const CPoint M((B.x + S.x) / 2, (B.y + S.y) / 2);
    long aM = 0;
    if (m_nCategory == CAT_POLYLINE) {
        aM = (aB + aS) / 2;
        // For guides that mirror each other the mean points backwards: slopes of 450 and 3150
        // average 1800. Doubled, that is a whole turn, and the text stays level.
        if (m_nOrient == 0 && m_nAngle == 0) aM *= 2;
    } else {
        // Slopes on either side of 0 must not be averaged: 20 and 3580 would give 1800, upside
        // down, so the larger one is taken.
        aM = std::labs(aB - aS) <= 1800 ? (aB + aS) / 2 : std::max(aB, aS);
    }
    CPoint out = B;
    long a = aB;
    if (m_nVAlign == ARRANGE_TOP) {
        out = S;
        a = aS;
    } else if (m_nVAlign == ARRANGE_VCENTER) {
        out = M;
        a = aM;
    }
    // A direction of 0 is not stored, so the caller has to set slope to 0 beforehand, as
    // GetMaxFontHeight does.
    if (slope && a != 0) *slope = a;
    return out;
}

// For a circle, begin and end stay degrees and table gets one length per degree. Otherwise they
// come in as percent and leave as thousandths, with one length per segment. table is in tenths,
// available and total in whole units: 10 to 90 percent of 300 units gives 240.
void CArrangeObj::GetLenTbl(int& begin, int& end, int& available, int& total, std::vector<int>& table) {
    table.clear();
    if (m_nCategory == CAT_CIRCLE) {
        // A range across the top has its end lifted by a turn: 270 to 90 becomes 270 to 450. Equal
        // ends mean the full circle.
        if (begin >= end) end += 360;
        // A range read from a file may claim more than one turn; one is all there is.
        begin = std::clamp(begin, -36000, 36000);
        end = std::clamp(end, begin, begin + 360);
        table.resize(360);
        int64_t sum = 0;
        for (int k = 0; k < 360; ++k) {
            const int a = 10 * k - 5;
            const CPoint p = GetEachLineInfo(a, nullptr, nullptr), q = GetEachLineInfo(a + 10, nullptr, nullptr);
            const double dx = double(q.x - p.x), dy = double(q.y - p.y);
            table[size_t(k)] = std::max(1, int(std::sqrt(dx * dx + dy * dy) * 10));
            sum += table[size_t(k)];
        }
        total = int(sum / 10);
        int64_t inRange = 0;
        for (int j = begin; j < end; ++j) inRange += table[size_t(DegreeIndex(j))];
        available = int(inRange / 10);
        return;
    }
    std::vector<CPoint> v;
    total = GetSegmentOfBaseline(m_pGuideLine, v, table) / 10;
    // Percent of the guide; a file may hold any number, so the products stay in range.
    begin = std::clamp(begin, -100000, 100000);
    end = std::clamp(end, -100000, 100000);
    available = int(std::clamp<int64_t>(int64_t(end - begin) * total / 100, INT32_MIN, INT32_MAX));
    begin *= 10;
    end *= 10;
}

int CArrangeObj::MeasureGlyph(NxCanvas* canvas, size_t i, unsigned mode, FT_FaceRec_*) {
    if (i >= m_Advances.size() || m_Advances[i] == 0) return 0;
    _GLYPHMETRICS gm{};
    if (!MeasureLineGlyph(m_line, i, m_fontCur.elfLogFont, mode, m_fontCur.IsMBFont() != 0, canvas, true, gm))
        return 0;
    return gm.gmCellIncX;
}

int CArrangeObj::MeasureAll(NxCanvas* canvas, int w, std::vector<int>& pitch, int gap, unsigned mode) {
    const size_t count = m_Glyphs.size();
    // Slot 0 is the space before the text and slot count + 1 the space after it. The slots between
    // follow placing order, so with m_bReverse slot 1 belongs to the last glyph.
    pitch.assign(count + 2, 0);
    int64_t total = 0;
    for (size_t k = 1; k <= count; ++k) {
        const size_t i = m_bReverse ? count - k : k - 1;
        const int64_t p = MeasureGlyph(canvas, i, mode, nullptr) + int64_t(gap) * w / 100;
        pitch[k] = ToInt(p);
        total += p;
    }
    return ToInt(total);
}

int CArrangeObj::GetAllPitch(NxCanvas* canvas, int A, int w, std::vector<int>& pitch, int& gap, unsigned mode) {
    // Widths do not depend on the gap: measure once, then only the gap changes.
    std::vector<int> widths;
    MeasureAll(canvas, w, widths, 0, mode);
    const size_t count = m_Glyphs.size();
    // In 64 bits: the gap may be any number a file holds.
    const auto lineAt = [&](int g) {
        int64_t T = 0;
        for (size_t k = 1; k <= count; ++k) T += widths[k] + int64_t(g) * w / 100;
        return T;
    };
    for (int64_t T = lineAt(gap); T > A && gap > 0; T = lineAt(gap)) {
        // With A 100 and T 200 a gap of 50 becomes 30. If even a gap of 0 leaves the line too
        // long, the returned length stays above A and ReduceCharGap takes over.
        if (2 * T > 3 * int64_t(A) && gap >= 21 && w >= 21) {
            gap = Shrunk(gap, A, T);
            continue;
        }
        // From here the gap comes down one at a time and the line shortens
        // with it, until it fits or the gap is gone: take the widest smaller
        // gap that fits, or none, without walking through a stored gap of
        // thousands of millions.
        gap = LargestFitting(0, gap - 1, [&](int g) { return lineAt(g) <= A; });
        break;
    }
    pitch.assign(count + 2, 0);
    for (size_t k = 1; k <= count; ++k) pitch[k] = ToInt(widths[k] + int64_t(gap) * w / 100);
    return ToInt(lineAt(gap));
}

// Narrows the characters rather than the gap: c is their width in percent of w and goes down until
// the text fits or c reaches 2, where it may still be too long. The last width tried stays in
// m_fontCur.
void CArrangeObj::ReduceCharGap(NxCanvas* canvas, int A, int w, int& T, std::vector<int>& pitch, int& align,
                                int gap, unsigned mode, int c) {
    if (c < 2) return;
    const auto measureAt = [&](int width) {
        m_fontCur.elfLogFont.lfWidth = long(int64_t(width) * w / 100);
        return MeasureAll(canvas, w, pitch, gap, mode);
    };
    while (T > A) {
        if (2 * int64_t(T) > 3 * int64_t(A) && c >= 21 && w >= 21) {
            c = Shrunk(c, A, T);
        } else if (c > kWidthSteps) {
            // The widest smaller width at which the text fits, or 2.
            c = LargestFitting(2, c, [&](int width) { return measureAt(width) <= A; });
        }
        // The search leaves the font and pitch at the last width it tried, which need not be the
        // one it returned, so the chosen width is measured again.
        T = measureAt(c);
        if (T <= A) {
            if (align != ARRANGE_JUSTIFY && m_nCategory != CAT_CIRCLE) align = 4;
            break;
        }
        if (c <= 2) break;
        c -= 1;
    }
}

void CArrangeObj::AlignHorizontal(int A, int T, std::vector<int>& p, int align, int count) const {
    const int S = A - T;
    const bool circle = m_nCategory == CAT_CIRCLE;
    switch (align) {
    case ARRANGE_LEFT: break;
    case ARRANGE_CENTER: p[0] += circle ? S : S / 2; break;
    // AlignHorizontalCircle halves slot 0 for a circle unless the text is justified, so 2 * S here
    // becomes S there.
    case ARRANGE_RIGHT: p[0] += circle ? 2 * S : S; break;
    default: {
        int z = 0;
        for (int i = 0; i < count; ++i) z += m_Advances[size_t(i)] == 0;
        // Each glyph with an advance gets d, and the two ends share one more. With S 100 and four
        // such glyphs d is 20: 10 in front, 20 on each pitch and 10 behind.
        const int d = int(double(S) / (count + 1 - z) + 0.5);
        const int half = d / 2, rest = d - half;
        p[0] += half;
        for (int k = 1; k <= count; ++k) {
            const int g = m_bReverse ? count - k : k - 1;
            if (m_Advances[size_t(g)] != 0) p[size_t(k)] += rest + half;
        }
        p[size_t(count) + 1] += rest;
        break;
    }
    }
}

void CArrangeObj::AlignHorizontalCircle(int32_t* positions, int begin, int end, int, const std::vector<int>& table,
                                        int total, const std::vector<int>& p, int align, int count) const {
    if (m_nCategory != CAT_CIRCLE) {
        double sum = 0;
        for (int i = 0; i < count; ++i) {
            sum += p[size_t(i)];
            const double centre = sum + p[size_t(i) + 1] * 0.5;
            // Gives thousandths of the guide. With total 200, begin 0 and slots 10, 20, 20 the
            // glyph centres lie at 20 and 40, which become 100 and 200.
            const double at = centre * (1000.0 / std::max(1, total)) + double(begin);
            int pos = int(std::clamp(at, -1e9, 1e9));
            if (pos >= end) pos = end - 1;
            positions[i] = pos;
        }
        return;
    }
    double lead = align == ARRANGE_JUSTIFY ? p[0] : p[0] * 0.5;
    for (int i = 0; i < count; ++i) {
        if (i > 0) lead += p[size_t(i)];
        const double target = 10 * (lead + p[size_t(i) + 1] * 0.5);
        // A glyph beyond the range takes the range end.
        int pos = 10 * DegreeIndex(end);
        double sum = 0;
        for (int j = begin; j < end; ++j) {
            const int x = DegreeIndex(j);
            sum += table[size_t(x)];
            if (sum >= target) {
                // The walk is clockwise while x counts the other way, so the length passed beyond
                // target is added back. With 100 in each entry, begin 0 and target 150, the sum
                // reaches 200 at j = 1, where x is 89: 50 × 10 / 100 + 890 = 895.
                pos = int((sum - target) * 10 / table[size_t(x)] + 10 * x);
                break;
            }
        }
        positions[i] = pos;
    }
}

// positions needs room for one entry per glyph and is left unwritten when there are no glyphs or
// no guide line. The order is fixed: the range gives the length to fill, the font the unit w, and
// the fitted pitches the slack to share out.
void CArrangeObj::DivBaseline(NxCanvas* canvas, int32_t* positions) {
    const int count = int(m_Glyphs.size());
    if (count == 0 || !m_pGuideLine) return;
    const int64_t turn = m_nCategory == CAT_CIRCLE ? m_nAngle : 0;
    int begin = int(std::clamp<int64_t>(m_nBeginOfRange + turn, INT32_MIN / 20, INT32_MAX / 20));
    int end = int(std::clamp<int64_t>(m_nEndOfRange + turn, INT32_MIN / 20, INT32_MAX / 20));
    int available = 0, total = 0;
    std::vector<int> table;
    GetLenTbl(begin, end, available, total, table);

    int saved = 0;
    tagTEXTMETRIC tm{};
    InitDCFontData(canvas, saved, tm);
    const int w = tm.tmAveCharWidth > 0 ? int(tm.tmAveCharWidth) : int(std::labs(m_fontCur.elfLogFont.lfHeight));
    m_fontCur.elfLogFont.lfWidth = long(int64_t(w) * m_nCharWidth / 100);

    const unsigned mode = m_bShaped ? 128 : 2;
    std::vector<int> pitch;
    int gap = m_nCharGap;
    int T = GetAllPitch(canvas, available, w, pitch, gap, mode);
    int align = m_nHAlign;
    ReduceCharGap(canvas, available, w, T, pitch, align, gap, mode, m_nCharWidth);
    AlignHorizontal(available, T, pitch, align, count);
    AlignHorizontalCircle(positions, begin, end, available, table, total, pitch, align, count);
    if (canvas) canvas->RestoreCanvas(saved);
}

void CArrangeObj::InitDCFontData(NxCanvas* canvas, int& saved, tagTEXTMETRIC& metrics) {
    MeasureFontInTextMode(canvas, m_fontCur.elfLogFont, saved, metrics);
}

int CArrangeObj::GetMaxFontHeight(const int32_t* positions, int count) {
    int best = 0;
    for (int i = 0; i < count; ++i) {
        int h = 0;
        long slope = 0;
        GetEachLineInfo(positions[m_bReverse ? count - 1 - i : i], &slope, &h);
        best = std::max(best, h);
    }
    return best > 0 ? best : 10;
}

bool CArrangeObj::GetStringRect(CRect& out) {
    out = CRect();
    if (!m_pGuideLine) return true;
    // Range degrees run clockwise from the top, positions counterclockwise from the right, so the
    // end of the range gives the start here. A range of 0 to 100 gives 3500 and 900, and the
    // latter is lifted to 4500.
    int s = ((450 - m_nEndOfRange % 360) % 360) * 10;
    int e = ((450 - m_nBeginOfRange % 360) % 360) * 10;
    if (e < s) e += 3600;
    const CPoint first = GetEachLineInfo(s, nullptr, nullptr);
    int64_t l = first.x, t = first.y, r = first.x, b = first.y;
    for (int p = s + 1; p < e; p += 20) {
        const CPoint q = GetEachLineInfo(p, nullptr, nullptr);
        l = std::min(l, q.x), t = std::min(t, q.y), r = std::max(r, q.x), b = std::max(b, q.y);
    }
    out = CRect(l, t, r, b);
    return true;
}

}  // namespace ngxcore
