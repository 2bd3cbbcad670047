// What layout, drawing and the caret ask of a measured run: range widths,
// cluster metrics, ink, caret geometry, clusters and equal spacing.
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

#include "fonts/NxFreeType.h"
#include FT_TRUETYPE_TABLES_H
#include "text/NxString.h"
#include "text/TextObj.h"

namespace ngxcore {

namespace {

bool IsHigh(uint16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(uint16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
// Combines a surrogate pair into its code point. D83D and DE00 give 0x10000 + (0x3D << 10) +
// 0x200, which is 0x1F600. The halves are not checked here, so callers test them first where that
// matters.
char32_t Join(uint16_t hi, uint16_t lo) { return 0x10000 + ((char32_t(hi) - 0xD800) << 10) + (lo - 0xDC00); }
// Regional indicators, the letters that form a flag when two of them stand together.
bool IsRegional(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

}  // namespace

// A null item keeps the script data already held. The resize keeps existing cluster values and
// gives only newly added units cluster 0.
void CNxString::SetUniscribeParam(const tag_SCRIPT_ITEM* item) {
    if (item) m_ScriptItem = *item;
    m_vecLogClust.resize(size(), 0);
}

int CNxString::InitUniscribeParam() {
    // All five arrays get the same generous length, 26 slots for 5 units. The cluster array is
    // therefore longer than the text until it is cut down, so code that walks units must also stop
    // at size().
    const size_t n = 2 * size() + 16;
    m_vecGlyph.assign(n, 0);
    m_vecAdvance.assign(n, 0.0f);
    m_vecGOffset.assign(n, tagGOFFSET{});
    m_vecVisAttr.assign(n, tag_SCRIPT_VISATTR{});
    m_vecLogClust.assign(n, 0);
    return static_cast<int>(n);
}

// Looks up backwards from glyph to character by scanning for the first unit whose cluster value is
// this glyph. A surrogate pair comes back as one code point. A glyph that no unit names, such as
// the second glyph of a cluster, gives 0.
int CNxString::GetCharData(int glyph) const {
    const size_t n = std::min(size(), m_vecLogClust.size());
    for (size_t u = 0; u < n; ++u) {
        if (m_vecLogClust[u] != glyph) continue;
        const uint16_t c = (*this)[u];
        if (IsHigh(c) && u + 1 < size() && IsLow((*this)[u + 1])) return static_cast<int>(Join(c, (*this)[u + 1]));
        return c;
    }
    return 0;
}

// Despite the name, the result is no index: it is bit 4 of a visual attribute, 0 or 1, and 0 when
// no unit maps to the glyph.
int CNxString::GlyphIndexToCharIndex(int glyph) const {
    const size_t n = std::min(size(), m_vecLogClust.size());
    for (size_t u = 0; u < n; ++u)
        if (m_vecLogClust[u] == glyph) return u < m_vecVisAttr.size() ? (m_vecVisAttr[u].bits >> 4) & 1 : 0;
    return 0;
}

// Direction belongs to the whole run. The index is only checked for range, and one outside the
// text answers 0.
int CNxString::IsRightToLeft(int index) const {
    if (index < 0 || index >= static_cast<int>(size())) return 0;
    return m_ScriptItem.a.IsRTL() ? 1 : 0;
}

void CNxString::SetSizeFromChildObj() {
    m_nOverhangL = m_nOverhangR = 0;
    if (!m_pInnerObj) return;
    const CRect r = m_pInnerObj->m_rect;
    // The inner object's angle is in whole degrees while m_nRotate is in tenths, hence the tests
    // against 180 and 1800 below.
    int inner = m_pInnerObj->m_nAngle;
    if (auto* text = dynamic_cast<CTextObj*>(m_pInnerObj); text && !text->m_bVertical) inner += 90;
    // Decides whether the child's width and height swap. Horizontal inner text at angle 0 counts
    // as 90, so with m_nRotate 0 the sides swap; with m_nRotate 900 they stay as they are.
    const bool asIs = m_nRotate % 1800 != 0 || inner % 180 == 0;
    m_nWidth = static_cast<int32_t>(asIs ? r.Width() : r.Height());
    m_nHeight = static_cast<int32_t>(asIs ? r.Height() : r.Width());
    if (m_bVertical) m_nAscent = m_nHeight / 2;
    // Reached only when there is an inner object, so a run without one keeps its dirty flag.
    m_bChildSizeDirty = 0;
}

void CNxString::RecalcFieldSize(NxCanvas*, int, int, NxFont*) {
    auto* text = dynamic_cast<CTextObj*>(m_pInnerObj);
    if (!text) {
        if (m_pInnerObj) RecalcChildObjSize();
        return;
    }
    // The order matters: the inner text takes this run's font, its block is resized, and only then
    // is the child's size worked out again for this run.
    text->SetFontInfo(m_FontInfo);
    text->ResizeBlock(true, true, 0);
    RecalcChildObjSize();
}

int CNxString::IsClusterBorder(int index) const {
    // Without cluster data each unit stands alone, so every index is a border. Positions outside
    // the array, the end included, are borders too. With clusters {0,0,1}, index 1 is the only one
    // that is not.
    if (index == 0 || m_vecLogClust.empty()) return 1;
    if (index < 0 || index >= static_cast<int>(m_vecLogClust.size())) return 1;
    // Testing for a difference rather than an increase serves both directions, since values fall
    // along a right-to-left run.
    return m_vecLogClust[index] != m_vecLogClust[index - 1] ? 1 : 0;
}

// Backward gives the first unit of the cluster holding index; forward gives the first unit of the
// next one. With {0,0,1,1}, backward from 3 gives 2 and forward from 1 gives 2. An index at or
// past the end comes back unchanged.
int CNxString::GetClusterPos(int index, int forward) const {
    const int n = static_cast<int>(std::min(size(), m_vecLogClust.size()));
    if (!forward) {
        if (index < 0) return 0;
        if (index >= n) return index;
        while (index > 0 && m_vecLogClust[index] == m_vecLogClust[index - 1]) --index;
        return index;
    }
    if (index < 0) index = 0;
    if (index >= n) return index;
    for (int i = index + 1; i < n; ++i)
        if (m_vecLogClust[i] != m_vecLogClust[index]) return i;
    // The last cluster has no successor, so forward stops on the last unit, not one past it: from
    // 2 in {0,0,1,1} it gives 3.
    return n - 1;
}

int CNxString::IsCombinativeChar(int index, int visual) const {
    const int n = static_cast<int>(std::min(size(), m_vecLogClust.size()));
    if (index <= 0 || index >= n) return 0;
    // A non-visual index into a right-to-left run is mirrored first. With n = 4, index 1 compares
    // units 2 and 3. Because index is at least 1, n - index stays inside the array.
    if (m_ScriptItem.a.IsRTL() && !visual) return m_vecLogClust[n - 1 - index] == m_vecLogClust[n - index] ? 1 : 0;
    return m_vecLogClust[index] == m_vecLogClust[index - 1] ? 1 : 0;
}

// Tests the advance of the unit's cluster glyph, not its offset; zero and negative advances both
// count. Vertical runs always answer 0.
int CNxString::IsOffsetZero(int index) const {
    if (m_bVertical || index < 0 || index >= static_cast<int>(m_vecLogClust.size())) return 0;
    const size_t g = m_vecLogClust[index];
    return g < m_vecAdvance.size() && m_vecAdvance[g] <= 0 ? 1 : 0;
}

namespace {

// The metrics of the cluster whose first glyph is c, the next cluster's
// first glyph being next (-1 for none), widened by the effect's margins m.
_GLYPHMETRICS ClusterMetrics(const CNxString& s, int c, int next, const CRect& m) {
    const bool rtl = s.m_ScriptItem.a.IsRTL();
    const int g = static_cast<int>(s.m_vecGlyph.size());
    // The number of glyphs in the cluster. Glyph numbers fall along right-to-left text, so its
    // last cluster runs down to glyph 0. With 5 glyphs and no next cluster, c = 3 gives 2 left to
    // right, and c = 1 gives 2 right to left.
    const int e = next >= 0 ? (rtl ? c - next : next - c) : (rtl ? c + 1 : g - c);
    _GLYPHMETRICS gm{};
    if (s.IsSidewaysVertical()) {
        // A sideways vertical run uses nominal cells from the font's text metrics instead of
        // measured ink. A glyph without a positive advance keeps a zero cell.
        if (c < static_cast<int>(s.m_vecAdvance.size()) && s.m_vecAdvance[c] > 0) {
            gm.gmBlackBoxX = static_cast<uint32_t>(s.m_otm.tmHeight);
            gm.gmCellIncX = static_cast<int16_t>(s.m_otm.tmHeight);
            gm.gmBlackBoxY = static_cast<uint32_t>(s.m_otm.tmAveCharWidth);
        }
    } else if (c < static_cast<int>(s.m_vecGlyphMetrics.size()) && e > 0) {
        // A lone glyph keeps its measured metrics as they are; glyph offsets and advances enter
        // only into the union below.
        if (e == 1) {
            gm = s.m_vecGlyphMetrics[c];
        } else {
            // The union of the cluster's ink boxes, each at its pen.
            int64_t pen = 0, l = INT64_MAX, t = INT64_MIN, r = INT64_MIN, b = INT64_MAX, incY = 0;
            for (int k = 0; k < e; ++k) {
                const int j = rtl ? c - k : c + k;
                if (j < 0 || j >= static_cast<int>(s.m_vecGlyphMetrics.size())) break;
                const _GLYPHMETRICS& gj = s.m_vecGlyphMetrics[j];
                const tagGOFFSET o = j < static_cast<int>(s.m_vecGOffset.size()) ? s.m_vecGOffset[j] : tagGOFFSET{};
                // y grows upward here, so the top is the largest y and the bottom the smallest,
                // the reverse of the CRect code in GetStringRect.
                const int64_t x = pen + gj.gmptGlyphOrigin.x + o.du, y = gj.gmptGlyphOrigin.y + o.dv;
                l = std::min(l, x);
                r = std::max<int64_t>(r, x + gj.gmBlackBoxX);
                t = std::max(t, y);
                b = std::min<int64_t>(b, y - gj.gmBlackBoxY);
                // Each advance is rounded up before it is added: 7.2 and 3.5 move the pen by 8 + 4
                // = 12, not 11.
                pen += static_cast<int64_t>(std::ceil(j < static_cast<int>(s.m_vecAdvance.size()) ? s.m_vecAdvance[j] : 0));
                incY += gj.gmCellIncY;
            }
            // l keeps its starting value when no glyph was visited; the box then stays zero
            // instead of being computed from the sentinels.
            if (l != INT64_MAX) {
                gm.gmBlackBoxX = static_cast<uint32_t>(r - l);
                gm.gmBlackBoxY = static_cast<uint32_t>(t - b);
                gm.gmptGlyphOrigin = tagPOINT{static_cast<long>(l), static_cast<long>(t)};
            }
            gm.gmCellIncX = static_cast<int16_t>(pen);
            gm.gmCellIncY = static_cast<int16_t>(incY);
        }
    }
    // The margins are added in every case, even to an empty box. With left 1 and right 2, a box of
    // 10 at x = 0 becomes 21 wide with its origin at 3.
    gm.gmBlackBoxX += static_cast<uint32_t>(m.left + m.right + 8);
    gm.gmBlackBoxY += static_cast<uint32_t>(m.top + m.bottom);
    gm.gmptGlyphOrigin.x += 4 - m.left;
    return gm;
}

}  // namespace

void CNxString::GetGlyphMetrics(int index, _GLYPHMETRICS* out) const {
    if (!out) return;
    *out = _GLYPHMETRICS{};
    const int n = static_cast<int>(std::min(size(), m_vecLogClust.size()));
    if (m_vecGlyphMetrics.empty() || index < 0 || index >= n) return;
    // Units that continue a cluster get zero metrics, so a caller adding up widths unit by unit
    // counts each cluster once.
    if (index > 0 && m_vecLogClust[index] == m_vecLogClust[index - 1]) return;
    *out = ClusterMetrics(*this, m_vecLogClust[index], NextClusterGlyph(m_vecLogClust, index, n),
                          GetEffectSize(std::max(m_nEffectSize, 6)));
}

// Works out the margin, direction and counts once for many clusters. They are taken at
// construction, so the run should already be shaped and measured. The margin is the one
// GetGlyphMetrics uses, which keeps both answers alike.
CTextObj::UnitInks::UnitInks(const CNxString& run)
    : m_run(run),
      m_margin(run.GetEffectSize(std::max(run.m_nEffectSize, 6))),
      m_plain(!run.IsSidewaysVertical()),
      m_rtl(run.m_ScriptItem.a.IsRTL()),
      m_units(static_cast<int>(std::min(run.size(), run.m_vecLogClust.size()))),
      m_glyphs(static_cast<int>(run.m_vecGlyph.size())),
      m_measured(static_cast<int>(run.m_vecGlyphMetrics.size())) {}

// Gives the horizontal ink of one cluster, with c and next meaning what they do in ClusterMetrics.
// There is no test that c really begins a cluster; the caller must ensure it.
void CTextObj::UnitInks::InkOfCluster(int c, int next, int& origin, int& box) const {
    const _GLYPHMETRICS gm = ClusterMetrics(m_run, c, next, m_margin);
    origin = static_cast<int32_t>(gm.gmptGlyphOrigin.x);
    box = static_cast<int32_t>(gm.gmBlackBoxX);
}

CSize CNxString::GetStringMetrics(NxCanvas*, int first, int last, int visual, int withSpacing) const {
    const int n = static_cast<int>(size());
    // An empty range has width 0 but still the run's height. GetCaretInfo relies on this when it
    // asks for 0 to -1 at the first position.
    if (last < first) return CSize(0, m_nHeight);
    const bool rtl = m_ScriptItem.a.IsRTL();
    const bool sideways = IsSidewaysVertical();
    const int64_t base = sideways ? m_otm.tmHeight : m_otm.tmAveCharWidth;
    auto kintou = [&](int i) -> int64_t { return KintouAt(i); };
    // The whole run is answered from the stored m_nWidth without visiting clusters, and an object
    // run gives its full width for any non-empty range. withSpacing is read only in this branch.
    if ((first == 0 && last == n - 1) || (m_pInnerObj && IsObjectRun())) {
        int64_t w = m_nWidth + (rtl ? m_nRTLOffset : kintou(last));
        // m_nCharSpace is a percentage of base, cut to whole units: 10 with a base of 25 adds 2.
        if (withSpacing && m_nCharSpace) w += m_nCharSpace * base / 100;
        return CSize(static_cast<long>(w), m_nHeight);
    }
    last = std::max(0, std::min(last, n - 1));
    // The paragraph mark takes no part in a partial range.
    if (last < n && (*this)[last] == kParaEnd) --last;
    first = std::max(first, 0);
    int64_t w = 0;
    _GLYPHMETRICS gm;
    for (int i = first; i <= last; ++i) {
        const bool start = IsClusterBorder(i) != 0;
        if (sideways) {
            // Equal spacing is stored per unit and added for each one, while the glyph cell is
            // added only where a cluster starts.
            w += kintou(i);
            const size_t g = i < static_cast<int>(m_vecLogClust.size()) ? m_vecLogClust[i] : m_vecAdvance.size();
            if (start && g < m_vecAdvance.size() && m_vecAdvance[g] > 0)
                w += m_otm.tmHeight + m_nCharSpace * int64_t(m_otm.tmHeight) / 100;
        } else if (!rtl) {
            w += kintou(i);
            if (start) {
                GetGlyphMetrics(i, &gm);
                w += gm.gmCellIncX;
                // Clusters that do not advance, such as lone marks, get no character spacing.
                if (gm.gmCellIncX > 0) w += m_nCharSpace * int64_t(m_otm.tmAveCharWidth) / 100;
            }
        } else {
            // Simplifies to n - 2 - i, so the spacing table is read from the far end. With n = 5,
            // units 0 to 3 take entries 3 to 0, and unit 4 takes m_nRTLOffset, the entry just
            // before the run.
            const int mirrored = n - first - 2 - (i - first);
            w += i >= n - 1 ? m_nRTLOffset : kintou(mirrored);
            if (start) {
                GetGlyphMetrics(visual ? i : std::min(i, n - 1 - (back() == kParaEnd ? 1 : 0)), &gm);
                w += gm.gmCellIncX;
                if (visual && gm.gmCellIncX > 0) w += m_nCharSpace * int64_t(m_otm.tmAveCharWidth) / 100;
            }
        }
    }
    return CSize(static_cast<long>(w), m_nHeight);
}

CRect CNxString::GetStringRect(NxCanvas* canvas) {
    // The size is recalculated first because the loop below reads the glyph metrics and advances.
    RecalcStringSize(canvas, 1);
    if (IsSidewaysVertical())
        return CRect(0, 0, static_cast<long>(int64_t(m_otm.tmHeight) * static_cast<int64_t>(size())),
                     m_otm.tmMaxCharWidth);
    const CRect e = GetEffectSize(std::max(m_nEffectSize, 6));
    CRect ink(0, 0, 0, 0);
    bool any = false;
    double penX = 0;
    int64_t penY = 0;
    for (size_t i = 0; i < m_vecGlyphMetrics.size(); ++i) {
        const _GLYPHMETRICS& m = m_vecGlyphMetrics[i];
        // The pen is summed unrounded and rounded up only to place a glyph, so advances of 7.2 and
        // 7.2 put the third glyph at 15, not 16.
        const long x = static_cast<long>(std::ceil(penX));
        const long du = i < m_vecGOffset.size() ? m_vecGOffset[i].du : 0;
        // The rectangle is relative to the baseline start. Its height comes from the font's ascent
        // and descent; only the horizontal extent follows the ink.
        const CRect r(x + m.gmptGlyphOrigin.x - e.left, static_cast<long>(penY) - m_otm.tmAscent - e.top,
                      x + m.gmptGlyphOrigin.x + static_cast<long>(m.gmBlackBoxX) - du + e.right,
                      static_cast<long>(penY) + m_otm.tmDescent + e.bottom);
        // The first box replaces the empty starting rectangle; merging with it would always pull
        // in the point 0,0.
        if (!any) ink = r;
        else {
            ink.left = std::min(ink.left, r.left);
            ink.top = std::min(ink.top, r.top);
            ink.right = std::max(ink.right, r.right);
            ink.bottom = std::max(ink.bottom, r.bottom);
        }
        any = true;
        penX += i < m_vecAdvance.size() ? m_vecAdvance[i] : 0;
        penY += m.gmCellIncY;
    }
    ink.right += 8;
    return ink;
}

void CNxString::GetCaretInfo(NxCanvas* canvas, int index, CSize* size, CPoint* position, int visual) const {
    const int n = static_cast<int>(this->size());
    if (index < 0) index = 0;
    // Snaps to the start of the cluster, so the caret never stands inside a combined character.
    if (index < n) index = GetClusterPos(index, 0);
    const long cx = GetStringMetrics(canvas, 0, index - 1, visual, 1).cx;
    int a = m_nRotate;
    // Angles are in tenths of a degree; vertical text adds a quarter turn, wrapping 2700 to 0.
    if (m_bVertical) a = (a + 900) % 3600;
    const long g = m_nLineAscent + m_nLineDescent;
    const long x = m_nPosX, y = m_nPosY;
    CPoint p;
    CSize s;
    long along = cx;
    if (m_ScriptItem.a.IsRTL()) {
        long w = m_nWidth;
        if (index == 0 && !m_vecAdvance.empty() && m_vecAdvance.back() == 0 && !m_vecGlyphMetrics.empty())
            w += m_vecGlyphMetrics.back().gmCellIncX;
        // Right-to-left text begins at the right edge, so the distance is turned round: width 100
        // with 30 already passed puts the caret at 70.
        along = w - cx;
    }
    // In each case the position is the corner with the least x and y of a bar one unit thick that
    // spans the line's ascent and descent. Any angle other than 0, 900 or 1800 is handled as 2700.
    switch (a) {
    case 0:
        p = CPoint(x + along, y - m_nLineAscent), s = CSize(1, g);
        break;
    case 900:
        p = CPoint(x - m_nLineDescent, y + along), s = CSize(g, 1);
        break;
    case 1800:
        p = CPoint(x - along, y - m_nLineDescent), s = CSize(1, g);
        break;
    default:
        p = CPoint(x - m_nLineAscent, y - along), s = CSize(g, 1);
        break;
    }
    if (position) *position = p;
    if (size) *size = s;
}

// Turns a point into a caret index, the reverse of GetCaretInfo. The angle is used as passed:
// unlike there, m_bVertical adds no quarter turn, so the caller must include it.
int CNxString::GetCaretPos(NxCanvas* canvas, int angle, CPoint point, int visual) const {
    const int n = static_cast<int>(size());
    // The caret may stand before the paragraph mark but not after it.
    const int count = n - (n > 0 && back() == kParaEnd ? 1 : 0);
    const bool rtl = m_ScriptItem.a.IsRTL();
    long d = 0;
    switch (angle) {
    case 900: d = point.y - m_nPosY; break;
    case 2700: d = m_nPosY - point.y; break;
    case 1800: d = m_nPosX - point.x; break;
    default: d = point.x - m_nPosX; break;
    }
    // A point outside the run goes to the nearer end, which for right-to-left text is the opposite
    // logical end.
    if (d < 0) return rtl ? count : 0;
    if (d >= m_nWidth) return rtl ? 0 : count;
    if (rtl) d = m_nWidth - d;
    const int g = static_cast<int>(m_vecGlyph.size());
    for (int i = 0; i <= count; ++i) {
        if (!IsClusterBorder(i) && i < count) continue;
        if (i == count) return count;
        const long h = GetStringMetrics(canvas, 0, i - 1, visual, 1).cx;
        const int k = i < static_cast<int>(m_vecLogClust.size()) ? m_vecLogClust[i] : g;
        if (k >= g || k >= static_cast<int>(m_vecAdvance.size())) continue;
        // A cluster with no advance offers nothing to hit, so the search moves on to the next one.
        if (m_vecAdvance[k] == 0) continue;
        long width = static_cast<long>(std::ceil(m_vecAdvance[k]));
        if ((k == 0 || k == g - 1) && k < static_cast<int>(m_vecGlyphMetrics.size())) {
            const _GLYPHMETRICS& m = m_vecGlyphMetrics[k];
            const long du = k < static_cast<int>(m_vecGOffset.size()) ? m_vecGOffset[k].du : 0;
            // For the first and last glyph the width comes from the ink, with the left bearing
            // counted on both sides: origin 2 and box 10 give 14.
            width = 2 * m.gmptGlyphOrigin.x + static_cast<long>(m.gmBlackBoxX) - du;
        }
        // The first cluster whose middle lies beyond the point wins. With h = 20 and width = 10, d
        // = 24 gives this index and d = 25 goes on to the next.
        if (d < h + width / 2) return i;
    }
    return count;
}

// Copies this run's part of a spacing table in which start is the run's first unit. Units the
// table does not cover get 0, and a null table clears all spacing.
void CNxString::SetKintouSpace(const std::vector<uint32_t>* table, int start) {
    const int n = static_cast<int>(size());
    m_vecKintouSpace.assign(n, 0);
    m_nRTLOffset = 0;
    if (!table) return;
    const int64_t have = static_cast<int64_t>(table->size());
    for (int i = 0; i < n; ++i)
        if (int64_t(start) + i >= 0 && int64_t(start) + i < have) m_vecKintouSpace[i] = (*table)[start + i];
    // Keeps the entry just before the run for right-to-left measuring: start 4 stores entry 3.
    // start may equal the table's length, since the entry read is one lower.
    if (start > 0 && start <= have) m_nRTLOffset = static_cast<int32_t>((*table)[start - 1]);
}

// Tells whether the gap between a unit and the one before it must not be widened. Left to right,
// that holds between two Thai units; right to left, between any two units unless one is a space,
// which keeps joined letters together. Vertical right-to-left runs have no such gaps.
int CNxString::IsDisableKintou(int index, int logical) const {
    const int n = static_cast<int>(size());
    if (index < 1 || index > n - 1) return 0;
    auto thai = [](uint16_t u) { return u >= 0x0E00 && u <= 0x0E7F; };
    if (!m_ScriptItem.a.IsRTL()) return thai((*this)[index - 1]) && thai((*this)[index]) ? 1 : 0;
    if (m_bVertical) return 0;
    const int a = logical ? index : n - index - 1, b = logical ? index - 1 : n - index;
    if (a < 0 || b < 0 || a >= n || b >= n) return 0;
    return (*this)[a] == u' ' || (*this)[b] == u' ' ? 0 : 1;
}

int CNxString::GetCombinativeCharSize() const {
    // The units that begin a cluster (IsClusterBorder) and are not kept
    // from equal spacing (IsDisableKintou, logical), asked of every run of
    // every line measured: both tests read in place. The first unit begins
    // a cluster and is never kept.
    const int n = static_cast<int>(size());
    if (n == 0) return 0;
    const uint16_t* const units = data();
    const uint16_t* const clust = m_vecLogClust.data();
    const int clusters = static_cast<int>(m_vecLogClust.size());
    const bool rtl = m_ScriptItem.a.IsRTL();
    auto thai = [](uint16_t u) { return u >= 0x0E00 && u <= 0x0E7F; };
    int count = 1;
    for (int i = 1; i < n; ++i) {
        // Matches IsClusterBorder, including its rule that missing cluster data makes each unit a
        // border. A change to that method or to IsDisableKintou has to be repeated here.
        if (clusters != 0 && i < clusters && clust[i] == clust[i - 1]) continue;
        const bool kept = !rtl ? thai(units[i - 1]) && thai(units[i])
                               : !m_bVertical && units[i] != u' ' && units[i - 1] != u' ';
        if (!kept) ++count;
    }
    return count;
}

// Finds cluster border number k, counting from 0, and returns n when there are too few.
// Right-to-left runs are walked from the end, and the result is then the distance from the end,
// not a unit index.
int CNxString::GetRealPos(int k) const {
    const int n = static_cast<int>(size());
    const bool rtl = m_ScriptItem.a.IsRTL();
    int seen = 0;
    for (int i = 0; i < n; ++i) {
        const int at = rtl ? n - 1 - i : i;
        if (!IsClusterBorder(at)) continue;
        if (seen++ == k) return i;
    }
    return n;
}

// Tells whether a unit belongs to an emoji sequence, such as a skin tone, the second half of a
// flag or whatever follows a zero-width joiner (200D).
int CNxString::IsCombinativeEmoji(int index, int) const {
    const int n = static_cast<int>(size());
    if (index < 0 || index >= n) return 0;
    const uint16_t u = (*this)[index];
    if (IsHigh(u)) {
        if (index + 1 >= n) return 0;
        const char32_t c = Join(u, (*this)[index + 1]);
        if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EMOJI_MODIFIER)) return 1;
        // A second regional indicator counts only if shaping placed it in the same cluster as the
        // one before it; two letters the font does not join stay separate.
        if (IsRegional(c) && index >= 2 && IsClusterBorder(index) == 0 && IsHigh((*this)[index - 2]) &&
            IsRegional(Join((*this)[index - 2], (*this)[index - 1])))
            return 1;
        return index >= 1 && (*this)[index - 1] == 0x200D ? 1 : 0;
    }
    // The low half answers 1 for any emoji pair, even a lone one whose high half answered 0, so
    // the two halves of a character can differ.
    if (IsLow(u)) {
        if (index >= 1 && u_hasBinaryProperty(static_cast<UChar32>(Join((*this)[index - 1], u)), UCHAR_EMOJI))
            return 1;
        return index >= 2 && (*this)[index - 2] == 0x200D ? 1 : 0;
    }
    // The joiner itself, the enclosing keycap and the variation selectors always attach to what
    // precedes them.
    if (u == 0x200D || u == 0x20E3 || (u >= 0xFE00 && u <= 0xFE0F)) return 1;
    return index >= 1 && (*this)[index - 1] == 0x200D ? 1 : 0;
}

// Adds the values up rather than finding the largest: {4, 3} gives 7.
int CNxString::GetTTMaxPoint(const int* values, int count) {
    if (!values || count < 1) return 0;
    int sum = 0;
    for (int i = 0; i < count; ++i) sum += values[i];
    return sum;
}

int CNxString::GetGlyphData(FT_FaceRec_* face, tagLOGFONT* lf, _GLYPHMETRICS& gm, int& contourCount,
                            int* pointCounts, int code, unsigned format, int vertical, bool multiByte, bool printing,
                            CSize resolution) {
    // The outputs are cleared before any test, so a return of 0 leaves zero metrics and no
    // contours.
    contourCount = 0;
    gm = _GLYPHMETRICS{};
    if (!face || !lf) return 0;
    const bool scalable = FT_IS_SCALABLE(face) != 0;
    FT_Int32 flags = scalable ? NxFreeType::GetFreetypeFlags(face) | (printing ? 0x20000 : 0) : 0x100000;
    // Bit 0x80 of format says that code is already a glyph index; otherwise it is a character that
    // the face's charmap resolves.
    const bool loaded = (format & 0x80) ? FT_Load_Glyph(face, static_cast<FT_UInt>(code), flags) == 0
                                        : FT_Load_Char(face, static_cast<FT_ULong>(code), flags) == 0;
    if (!loaded) return 0;
    FT_GlyphSlot slot = face->glyph;
    const auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const long weightClass = os2 ? os2->usWeightClass : 400;
    // Bold is synthesized only when the face is lighter than the weight asked for: 700 on a 400
    // face is thickened, on a 700 face it is not. This and the slant come before the outline and
    // box are read, so both include the change.
    if (lf->lfWeight > 500 && weightClass < lf->lfWeight)
        NxFreeType::FT_GlyphSlot_Embolden2(slot, static_cast<long>(lf->lfWeight), weightClass);
    const FT_Size_Metrics* sm = face->size ? &face->size->metrics : nullptr;
    // FreeType sizes are in 64ths of a pixel; adding 32 before the shift rounds to the nearest
    // pixel, so 672 becomes 11.
    const long avg = sm ? (FT_MulFix(NxFreeType::GetAvgCharWidth(face), sm->x_scale) + 32) >> 6 : 0;
    if (lf->lfItalic && !(NxFreeType::GetFsSection(face) & 1) && scalable)
        NxFreeType::FT_GlyphSlot_Oblique2(slot, static_cast<long>(lf->lfEscapement),
                                          lf->lfWidth ? double(avg) / lf->lfWidth : 0.0, resolution);
    if ((format & 2) && pointCounts && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // An outline the buffer cannot hold is not drawn rather than cut.
        contourCount = NxFreeType::GetTTFPolygon(&slot->outline, PointBuff, pointCounts, kPointBuffSize);
    }
    const FT_Glyph_Metrics& m = slot->metrics;
    const double e = lf->lfEscapement * M_PI / 1800.0;
    const bool turned = vertical && multiByte;
    if (scalable) {
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        // Rounds up to whole pixels with a minimum of 1, so 65 64ths make 2 and a blank glyph
        // still has a box.
        const uint32_t bw = static_cast<uint32_t>(std::max<long>(1, (box.xMax - box.xMin + 63) / 64));
        const uint32_t bh = static_cast<uint32_t>(std::max<long>(1, (box.yMax - box.yMin + 63) / 64));
        gm.gmptGlyphOrigin = tagPOINT{box.xMin >> 6, (box.yMax + 63) >> 6};
        if (turned) {
            // The upright character lies on its side, so its width and height change places.
            gm.gmBlackBoxX = bh, gm.gmBlackBoxY = bw;
            const double down = double(m.vertAdvance - m.vertBearingY);
            if (lf->lfEscapement) {
                gm.gmCellIncX = static_cast<int16_t>(static_cast<long>(63 - std::sin(e) * down) >> 6);
                gm.gmCellIncY = static_cast<int16_t>((down * std::cos(e) + 63) / 64);
            } else {
                gm.gmCellIncY = static_cast<int16_t>((static_cast<long>(down) + 63) >> 6);
            }
        } else {
            gm.gmBlackBoxX = bw, gm.gmBlackBoxY = bh;
            if (lf->lfEscapement) {
                const double c = std::cos(e), s = std::sin(-e);
                // The size is rounded up before the sign is put back, so opposite directions
                // match: an advance of 650 gives 11 at escapement 0 and -11 at 1800.
                const long ix = (static_cast<long>(std::fabs(c) * m.horiAdvance) + 63) >> 6;
                const long iy = (static_cast<long>(std::fabs(s) * m.horiAdvance) + 63) >> 6;
                gm.gmCellIncX = static_cast<int16_t>(c < 0 ? -ix : ix);
                gm.gmCellIncY = static_cast<int16_t>(s < 0 ? -iy : iy);
            } else {
                gm.gmCellIncX = static_cast<int16_t>((m.horiAdvance + 63) >> 6);
            }
        }
    } else {
        const int64_t em = std::llabs(lf->lfHeight);
        const long sizeHeight = sm ? sm->height >> 6 : 0;
        const long divisor = turned ? m.width >> 6 : sizeHeight;
        // Fixed-size strikes are scaled to the requested height, with the factor in 64ths: height
        // 32 from a strike of 128 gives 16, a quarter. 64 means unscaled and is used when the
        // strike's size is unknown.
        const double s = divisor > 0 ? double(em) * 64 / divisor : 64.0;
        double mm = s;
        // A requested width stretches the horizontal factor alone. With an average of 64 scaled to
        // 16, lfWidth 8 halves mm.
        if (lf->lfWidth && sizeHeight > 0 && avg * em / sizeHeight > 0) mm = s * lf->lfWidth / (avg * em / sizeHeight);
        uint32_t bx = static_cast<uint32_t>(std::max<long>(1, static_cast<long>((m.width / 64.0) * mm + 63) >> 6));
        uint32_t by = static_cast<uint32_t>(std::max<int64_t>(1, em));
        // Swaps the sides when exactly one of the two turns applies, vertical setting or an
        // escapement that is not a multiple of 1800; both together cancel out.
        if (turned == (lf->lfEscapement % 1800 == 0)) std::swap(bx, by);
        gm.gmBlackBoxX = bx, gm.gmBlackBoxY = by;
        const double down = (m.height - m.vertBearingY) / 64.0;
        if (turned) {
            if (lf->lfEscapement) {
                gm.gmCellIncX = static_cast<int16_t>(static_cast<long>(63 - std::sin(e) * down * s) >> 6);
                gm.gmCellIncY = static_cast<int16_t>((down * s * std::cos(e) + 63) / 64);
            } else {
                gm.gmCellIncY = static_cast<int16_t>(static_cast<long>(down * s + 63) >> 6);
            }
        } else if (lf->lfEscapement) {
            gm.gmCellIncX = static_cast<int16_t>(static_cast<long>(std::cos(e) * (m.horiAdvance / 64.0) * mm + 63) >> 6);
            gm.gmCellIncY = static_cast<int16_t>((63 - (m.horiAdvance / 64.0) * std::sin(e) * mm) / 64);
        } else {
            gm.gmCellIncX = static_cast<int16_t>(static_cast<long>(mm * (m.horiAdvance / 64.0) + 63) >> 6);
        }
    }
    return 1;
}

}  // namespace ngxcore
