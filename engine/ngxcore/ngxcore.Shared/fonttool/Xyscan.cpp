/*
 * Turns the contours of locked shape-vector data into a one-bit bitmap or run-length rows in the
 * context's output block. xyscan locks the data and Scan drives the passes: makesegment cuts the
 * contours into segments, scanconvert computes their crossings with row centres, a paintbar
 * function pairs these into spans, and bitmap_x or runlength writes them out. A bitmap may get a
 * second pass over transposed points, ending in bitmap_y. The steps share one FR_XYSCAN_WORK and
 * must run in that order, since each reads what the one before left there; selbit settles the
 * dropouts during writing.
 */
#include "fonttool/Xyscan.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

namespace ngxcore {

namespace {

// Pixel k lies in byte k / 8 at bit 0x80 >> (k % 8), and byte n takes the bits from 8 * n up. So
// pixel 0 is 0x80, pixel 8 is 0x8000, and pixels 0 to 8 give 0x80FF.
constexpr std::uint64_t Mask(int first, int last) {
    std::uint64_t v = 0;
    for (int k = first; k <= last; ++k) v |= std::uint64_t(0x80 >> (k % 8)) << (8 * (k / 8));
    return v;
}

constexpr std::array<std::uint64_t, 32> MakeTable(int kind) {
    std::array<std::uint64_t, 32> t{};
    for (int k = 0; k < 32; ++k) t[k] = kind == 0 ? Mask(k, 31) : kind == 1 ? Mask(0, k) : Mask(k, k);
    return t;
}

// Rounds 16.16 to whole pixels, halves upward: 0x18000 (1.5) gives 2 and -0x8000 (-0.5) gives 0.
std::int64_t Round16(std::int64_t v) {
    return (v + 0x8000) >> 16;
}

using Span = FR_XY_SPAN;
using SpanTable = std::vector<std::vector<Span>>;

// The x at which a segment meets the centre of a row. From (0, 0) to (2.0, 2.0), row 0 has its
// centre at 0.5, so dx is 0x8000 and the result is 8, half a pixel.
std::int64_t Crossing(const FR_XY_SEGMENT& e, std::int64_t row) {
    // A segment less than half a pixel high takes its middle x; the extra shift bit halves the
    // sum.
    if (e.y1 - e.y0 < 0x8000) return (e.x0 + e.x1) >> 13;
    const std::int64_t yc = row * 65536 + 32768;
    const __int128 num = static_cast<__int128>(e.x1 - e.x0) * (yc - e.y0);
    const auto dx = static_cast<std::int64_t>(num / (e.y1 - e.y0));
    return (e.x0 + dx) >> 12;  // 1/16 pixel
}

// The spans of row r from its sorted crossings; a span whose pixel centres
// fall between two crossings is a dropout.
void AddSpan(FR_XYSCAN_WORK* w, std::vector<Span>& row, std::int64_t s, std::int64_t e, std::int64_t lo,
             std::int64_t hi) {
    // Pixel p has its centre at 16 * p + 8. pf is the first pixel whose centre is past s, pl the
    // last whose centre is not past e: 8 to 40 gives pixels 1 to 2, while 10 to 20 gives pf 1 and
    // pl 0, a dropout.
    const auto pf = static_cast<std::int32_t>((s + 8) >> 4);
    const auto pl = static_cast<std::int32_t>((e - 8) >> 4);
    if (pl >= pf) {
        row.push_back({pf, pl, -1});
        return;
    }
    // The pixel at the middle of the gap, (10 + 20) >> 5 = 0 in that case. The inner max keeps the
    // bounds in order, which std::clamp requires.
    const auto d = static_cast<std::int32_t>(std::clamp<std::int64_t>((s + e) >> 5, lo, std::max(lo, hi - 1)));
    // The first 32 dropouts of a pass are left for selbit to judge; a later one becomes an
    // ordinary one-pixel span and is painted without that test.
    if (w->dropouts.size() < 32) {
        w->dropouts.push_back(d);
        row.push_back({pf, pl, static_cast<std::int32_t>(w->dropouts.size() - 1)});
    } else {
        row.push_back({d, d, -1});
    }
}

// Walks the rows first .. last with the active segments' crossings sorted,
// handing each row's (crossing, direction) list to spansOf.
template <typename SpansOf>
std::int32_t PaintBar(FR_XYSCAN_WORK* w, std::int64_t first, std::int64_t last, SpansOf spansOf) {
    w->spans.assign(static_cast<std::size_t>(last - first + 1), {});
    w->dropouts.clear();
    const auto& segs = w->segments;
    std::vector<std::size_t> active;
    std::vector<std::pair<std::int64_t, int>> xs;
    std::size_t next = 0;
    while (next < segs.size() && segs[next].endRow <= first) ++next;
    for (std::int64_t r = first; r <= last; ++r) {
        // A segment must leave before its end row is read, since scanconvert stores no crossing
        // for that row.
        active.erase(std::remove_if(active.begin(), active.end(), [&](std::size_t i) { return segs[i].endRow <= r; }),
                     active.end());
        // next only moves forward, which relies on the segments being sorted by startRow. Those
        // with dir 0 have no stored crossings and must not become active.
        for (; next < segs.size() && segs[next].startRow <= r; ++next)
            if (segs[next].endRow > r && segs[next].dir != 0) active.push_back(next);
        xs.clear();
        for (std::size_t i : active)
            xs.emplace_back(w->crossings[i][static_cast<std::size_t>(r - w->crossingRow[i])], segs[i].dir);
        std::stable_sort(xs.begin(), xs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        if (const std::int32_t rc = spansOf(w->spans[static_cast<std::size_t>(r - first)], xs); rc) return rc;
    }
    return 0;
}

// How often span ends of a neighbouring row fall on a dropout's two candidate pixels p and q, and
// whether a dropout there sits on one of them.
struct Ends {
    int atP = 0, atQ = 0;
    bool connected = false;
    std::int32_t connectedPixel = 0;
};

// In a dropout q is p - 1. With p 5 and q 4, a span 5 .. 5 counts twice at p, 4 .. 5 once at each,
// and 3 .. 6, which reaches past both, also once at each.
Ends Count(const std::vector<Span>* row, std::int32_t p, std::int32_t q, const std::vector<std::int32_t>* dropouts) {
    Ends e;
    if (!row) return e;
    for (const Span& s : *row) {
        // Recorded pixels are consulted only for the row below, which is still unsettled; selbit
        // passes null for the row above.
        if (dropouts && s.last < s.first && s.recorded >= 0) {
            const std::int32_t d = (*dropouts)[static_cast<std::size_t>(s.recorded)];
            if (d == p || d == q) {
                (d == p ? e.atP : e.atQ)++;
                e.connected = true;
                e.connectedPixel = d;
                break;
            }
            continue;
        }
        if (s.first < q && p < s.last) {
            ++e.atP;
            ++e.atQ;
            break;
        }
        e.atP += (s.first == p) + (s.last == p);
        e.atQ += (s.first == q) + (s.last == q);
    }
    return e;
}

// The dropout rule: whether the dropout in rows[r][k] keeps a pixel, and which.
// The chosen pixel is written back so the next row sees it. 1: dropped.
int selbit(FR_XYSCAN_WORK* w, std::size_t r, std::size_t k) {
    SpanTable& rows = w->spans;
    const bool small = w->small;
    Span& s = rows[r][k];
    const std::int32_t p = s.first, q = s.last;
    const std::int32_t own = w->dropouts[static_cast<std::size_t>(s.recorded)];
    const Ends prev = Count(r > 0 ? &rows[r - 1] : nullptr, p, q, nullptr);
    const Ends below = Count(r + 1 < rows.size() ? &rows[r + 1] : nullptr, p, q, &w->dropouts);
    const int Pp = prev.atP, Pq = prev.atQ, Np = below.atP, Nq = below.atQ;
    std::int32_t pick;
    // A small raster keeps a pixel for every dropout judged here; the other branch can discard it.
    if (small) {
        if (below.connected) pick = below.connectedPixel;
        else if ((Pp && Nq) || (Pq && Np)) pick = own;
        else if (Pp && Np) pick = p;
        else if (Pq && Nq) pick = q;
        else pick = own;
    } else {
        // With p 5, q 4 and nothing below, a single pixel 5 .. 5 above makes Pp 2 and p is picked.
        // A span 2 .. 5 above makes Pp only 1, and the dropout is discarded.
        if ((Pp && Nq) || (Pq && Np)) pick = own;
        else if (Pp && Np) pick = p;
        else if (Pq && Nq) pick = q;
        else if ((Pp && Pq) || (Np && Nq)) pick = own;
        else if (Pp == 2 || Np == 2) pick = p;
        else if (Pq == 2 || Nq == 2) pick = q;
        else {
            s.recorded = -1;  // stays a dropout that nothing refers to
            return 1;
        }
    }
    s = {pick, pick, -1};
    return 0;
}

// Goes byte by byte, low byte first, so the result depends on neither the host's byte order nor
// the alignment of word.
void OrWord(std::uint8_t* word, std::uint64_t mask) {
    for (int b = 0; b < 4; ++b) word[b] |= static_cast<std::uint8_t>(mask >> (8 * b));
}

// a and b are inclusive, with a <= b. For 30 .. 65, word 0 gets its last two pixels, word 1 all 32
// and word 2 its first two.
void SetRun(std::uint8_t* row, std::int32_t a, std::int32_t b) {
    const std::int32_t wa = a >> 5, wb = b >> 5;
    if (wa == wb) {
        OrWord(row + 4 * wa, leftptrn[a & 31] & rightptrn[b & 31]);
        return;
    }
    OrWord(row + 4 * wa, leftptrn[a & 31]);
    for (std::int32_t w = wa + 1; w < wb; ++w) OrWord(row + 4 * w, 0xFFFFFFFFu);
    OrWord(row + 4 * wb, rightptrn[b & 31]);
}

void Put16(std::uint8_t* p, std::int64_t v) {
    const auto s = static_cast<std::int16_t>(v);
    std::memcpy(p, &s, 2);
}

// Reuses the context's block if there is one. A failed GlobalReAlloc leaves the old block
// allocated, so hOutput is replaced only on success.
int OutputBlock(FR_CONTEXT* ctx, std::uint64_t size, int allocErr, int reallocErr) {
    HGLOBAL h = ctx->hOutput ? GlobalReAlloc(ctx->hOutput, size, GMEM_MOVEABLE) : GlobalAlloc(GHND, size);
    if (!h) return ctx->hOutput ? reallocErr : allocErr;
    ctx->hOutput = h;
    ctx->outputSize = static_cast<std::int64_t>(size);
    ctx->outputAddress = GlobalLock(h);
    // Resizing keeps old contents, so everything is cleared here; null_data_set and
    // onedotonly_data rely on the zeros they do not write.
    std::memset(ctx->outputAddress, 0, size);
    return 0;
}

// An empty result is a header of zeros, 4 bytes for run-length and 8 for a bitmap. The automatic
// kind 0 counts as a bitmap here.
int null_data_set(FR_CONTEXT* ctx) {
    const bool runs = ctx->scanKind != 0 && ctx->scanKind != 1;
    const int rc = runs ? OutputBlock(ctx, 4, -35, -36) : OutputBlock(ctx, 8, -33, -34);
    if (rc == 0) ctx->outputKind = runs ? 1 : 0;
    return rc;
}

// A raster of one pixel at (x, y). As runs it holds y, one row, then a group of one span for one
// row, x .. x; the last 4 bytes stay zero as the closing pair.
int onedotonly_data(FR_CONTEXT* ctx, bool runs, std::int64_t x, std::int64_t y) {
    const int rc = runs ? OutputBlock(ctx, 16, -35, -36) : OutputBlock(ctx, 16, -33, -34);
    if (rc) return rc;
    auto* o = static_cast<std::uint8_t*>(ctx->outputAddress);
    if (runs) {
        Put16(o, y);
        Put16(o + 2, 1);
        Put16(o + 4, 1);
        Put16(o + 6, 1);
        Put16(o + 8, x);
        Put16(o + 10, x);
    } else {
        Put16(o, x);
        Put16(o + 2, y);
        Put16(o + 4, 1);
        Put16(o + 6, 1);
        o[8] = 0x80;
    }
    ctx->outputKind = runs ? 1 : 0;
    return 0;
}

void bitmap_x(FR_XYSCAN_WORK* w) {
    // Without clipping the table has one row more than the raster, because Scan passes yMax as an
    // inclusive end, hence the limit to w->rows.
    for (std::size_t r = 0; r < w->spans.size() && r < static_cast<std::size_t>(w->rows); ++r) {
        std::uint8_t* row = w->bits + r * static_cast<std::size_t>(w->wordsPerRow) * 4;
        for (std::size_t k = 0; k < w->spans[r].size(); ++k) {
            Span& s = w->spans[r][k];
            // Settled before the clip test, so that a dropout outside the clip range still leaves
            // its choice for the next row to see.
            if (s.last < s.first && selbit(w, r, k)) continue;
            std::int64_t a = s.first - w->colFirst, b = s.last - w->colFirst;
            if ((w->clipFlags & 1) && (b < 0 || a > w->width - 1)) continue;
            // A kept dropout can lie one pixel outside: with columns 10 .. 14, a pick of 15 gives
            // offset 5, which is pulled back to 4.
            a = std::clamp<std::int64_t>(a, 0, w->width - 1);
            b = std::clamp<std::int64_t>(b, 0, w->width - 1);
            if (b < a) continue;
            SetRun(row, static_cast<std::int32_t>(a), static_cast<std::int32_t>(b));
        }
    }
}

// Here the table is indexed by column, so c selects the bit and the spans run over rows.
void bitmap_y(FR_XYSCAN_WORK* w) {
    for (std::size_t c = 0; c < w->spans.size() && c < static_cast<std::size_t>(w->width); ++c) {
        for (std::size_t k = 0; k < w->spans[c].size(); ++k) {
            Span& s = w->spans[c][k];
            if (s.last < s.first && selbit(w, c, k)) continue;
            std::int64_t a = s.first - w->rowFirst, b = s.last - w->rowFirst;
            if ((w->clipFlags & 2) && (b < 0 || a > w->rows - 1)) continue;
            a = std::clamp<std::int64_t>(a, 0, w->rows - 1);
            b = std::clamp<std::int64_t>(b, 0, w->rows - 1);
            // Only the two end pixels are added to what the row pass painted: a span of rows 3 ..
            // 7 sets rows 3 and 7.
            for (std::int64_t r : {a, b}) {
                std::uint8_t* row = w->bits + static_cast<std::size_t>(r) * static_cast<std::size_t>(w->wordsPerRow) * 4;
                OrWord(row + 4 * (c >> 5), bit1pattern[c & 31]);
            }
        }
    }
}

// Consecutive rows with equal span counts share a group: the count, the number of rows, then each
// row's first and last columns. Rows 2 .. 5, 2 .. 6 and an empty one give 1 2 2 5 2 6 0 1, then
// the closing 0 0.
int runlength(FR_XYSCAN_WORK* w) {
    std::vector<std::int16_t> out;
    std::size_t group = 0;
    std::int64_t previous = -1;
    for (std::size_t r = 0; r < static_cast<std::size_t>(w->rows) && r < w->spans.size(); ++r) {
        std::vector<std::int16_t> spans;
        for (std::size_t k = 0; k < w->spans[r].size(); ++k) {
            Span& s = w->spans[r][k];
            if (s.last < s.first && selbit(w, r, k)) continue;
            spans.push_back(static_cast<std::int16_t>(s.first));
            spans.push_back(static_cast<std::int16_t>(s.last));
        }
        const auto count = static_cast<std::int64_t>(spans.size() / 2);
        if (count == previous) {
            ++out[group + 1];
        } else {
            group = out.size();
            out.push_back(static_cast<std::int16_t>(count));
            out.push_back(1);
            previous = count;
        }
        out.insert(out.end(), spans.begin(), spans.end());
    }
    out.push_back(0);
    out.push_back(0);
    const std::uint64_t bytes = 4 + out.size() * 2;
    if (int rc = init_output_area(w, bytes); rc) return rc;
    std::memcpy(static_cast<std::uint8_t*>(w->ctx->outputAddress) + 4, out.data(), out.size() * 2);
    return 0;
}

int Scan(FR_XYSCAN_WORK* w) {
    FR_CONTEXT* ctx = w->ctx;
    std::int64_t* sv = w->sv;
    const std::uint64_t words = w->words;
    std::int64_t bx[2] = {INT64_MAX, INT64_MIN}, by[2] = {INT64_MAX, INT64_MIN};
    // The words are a point count followed by that many x, y pairs, repeated until a count of 0 or
    // the end of the block.
    for (std::uint64_t at = 0; at < words;) {
        const std::int64_t n = sv[at];
        if (n == 0) break;
        // Dividing the room left, instead of doubling n, avoids overflow. With 8 words, a first
        // count of 3 fits and 4 is rejected.
        if (n < 0 || static_cast<std::uint64_t>(n) > (words - at - 1) / 2) return XY_ERR_BAD_DATA;
        w->contours.emplace_back(sv + at + 1, n);
        for (std::int64_t i = 0; i < n; ++i) {
            const std::int64_t x = sv[at + 1 + 2 * i], y = sv[at + 2 + 2 * i];
            bx[0] = std::min(bx[0], x);
            bx[1] = std::max(bx[1], x);
            by[0] = std::min(by[0], y);
            by[1] = std::max(by[1], y);
        }
        at += 1 + 2 * static_cast<std::uint64_t>(n);
    }
    if (w->contours.empty()) return null_data_set(ctx);
    w->xMinExact = bx[0];
    w->xMaxExact = bx[1];
    w->yMinExact = by[0];
    w->yMaxExact = by[1];
    const std::int64_t xMin = Round16(bx[0]), xMax = Round16(bx[1]), yMin = Round16(by[0]), yMax = Round16(by[1]);
    w->xMin = xMin;
    w->xMax = xMax;
    w->yMin = yMin;
    w->yMax = yMax;
    // Bounds of 0.6 and 1.4 both round to 1, so a shape can have some extent and still end here.
    if (xMin == xMax || yMin == yMax) return XY_ERR_TOO_SMALL;
    if (xMax - xMin > 0x7FFE || yMax - yMin > 0x7FFE || xMin < -0x8000 || yMin < -0x8000 || xMax > 0x7FFF ||
        yMax > 0x7FFF)
        return XY_ERR_TOO_LARGE;
    const std::int64_t span = yMax - yMin;
    // In automatic mode 99 rows still give a bitmap and 100 give runs. Clipping applies to bitmaps
    // only.
    w->bitmap = ctx->scanKind == 1 || (ctx->scanKind == 0 && span < 100);
    w->clipFlags = w->bitmap ? ctx->clipFlags : 0;

    // A clipped range includes its last column, an unclipped one leaves out xMax: 10 .. 15 makes 6
    // columns here but 5 below.
    if (w->clipFlags & 1) {
        w->colFirst = std::max<std::int64_t>(xMin, ctx->clip[0]);
        w->colLast = std::min<std::int64_t>(xMax, ctx->clip[1]);
        if (w->colLast < w->colFirst) return null_data_set(ctx);
        w->width = static_cast<std::int32_t>(w->colLast - w->colFirst + 1);
    } else {
        w->colFirst = xMin;
        w->colLast = xMax;
        w->width = static_cast<std::int32_t>(std::max<std::int64_t>(xMax - xMin, 1));
    }
    if (w->clipFlags & 2) {
        w->rowFirst = std::max<std::int64_t>(yMin, ctx->clip[2]);
        w->rowLast = std::min<std::int64_t>(yMax, ctx->clip[3]);
        if (w->rowLast < w->rowFirst) return null_data_set(ctx);
        w->rows = static_cast<std::int32_t>(w->rowLast - w->rowFirst + 1);
    } else {
        w->rowFirst = yMin;
        w->rowLast = yMax;
        w->rows = static_cast<std::int32_t>(std::max<std::int64_t>(yMax - yMin, 1));
    }
    w->wordsPerRow = ((w->width - 1) >> 5) + 1;
    w->small = w->width <= 32 && w->rows <= 32;

    auto paint = ctx->scanFillRule == 1 ? paintbar_even_odd : paintbar_non_zero;
    if (int rc = makesegment(w); rc) return rc;
    if (w->bitmap) {
        const std::uint64_t size = 8 + static_cast<std::uint64_t>(w->rows) * w->wordsPerRow * 4;
        // Must come before bitmap_x, since it sets w->bits. For runs the size is known only after
        // encoding, so runlength makes this call itself.
        if (int rc = init_output_area(w, size); rc) return rc;
    }
    const bool rowChains = !w->segments.empty();
    if (rowChains) {
        if (int rc = scanconvert(w, w->rowFirst, w->rowLast); rc) return rc;
        if (int rc = paint(w, w->rowFirst, w->rowLast, xMin, xMax); rc) return rc;
        if (w->bitmap) bitmap_x(w);
        else if (int rc = runlength(w); rc) return rc;
    }

    bool columns = false;
    if (w->bitmap) {
        switch (ctx->scanParam) {
            case 1:
            case 3: columns = true; break;
            case 2: columns = false; break;
            default: columns = ctx->scanDropout == 1 || (ctx->scanDropout == 0 && span <= 99); break;
        }
    }
    bool columnChains = false;
    if (columns) {
        // The data is left transposed, as callers of this route expect.
        for (const auto& [xy, count] : w->contours)
            for (std::int64_t i = 0; i < count; ++i) std::swap(xy[2 * i], xy[2 * i + 1]);
        // With x and y exchanged, the same steps find crossings with column centres. They replace
        // the segments, crossings and spans of the row pass, whose pixels are already in the
        // bitmap.
        if (int rc = makesegment(w); rc) return rc;
        columnChains = !w->segments.empty();
        if (columnChains) {
            if (int rc = scanconvert(w, w->colFirst, w->colLast); rc) return rc;
            if (int rc = paint(w, w->colFirst, w->colLast, yMin, yMax); rc) return rc;
            bitmap_y(w);
        }
    }
    if (!rowChains && !columnChains) return onedotonly_data(ctx, !w->bitmap, xMin, yMin);
    return 0;
}

}  // namespace

const std::array<std::uint64_t, 32> leftptrn = MakeTable(0);
const std::array<std::uint64_t, 32> rightptrn = MakeTable(1);
const std::array<std::uint64_t, 32> bit1pattern = MakeTable(2);

// Each line piece whose rounded ends differ becomes a segment; plateaus and
// pieces between two centres give none. Half-open rows make a vertex shared by
// two pieces count once.
std::int32_t makesegment(FR_XYSCAN_WORK* w) {
    w->segments.clear();
    for (const auto& [xy, count] : w->contours) {
        // Nothing joins the last point to the first. A contour that does not return to its
        // starting row can leave a row unbalanced, which the paint step reports as an error.
        for (std::int64_t i = 0; i + 1 < count; ++i) {
            const std::int64_t ax = xy[2 * i], ay = xy[2 * i + 1], bx = xy[2 * i + 2], by = xy[2 * i + 3];
            const std::int64_t ra = Round16(ay), rb = Round16(by);
            if (ra == rb) continue;
            // Ends are ordered by y and dir keeps the direction. From y 0.2 to 2.7 the ends round
            // to 0 and 3, so rows 0 to 2 are crossed with dir 1; the reverse piece gets the same
            // rows with -1.
            w->segments.push_back(ra < rb ? FR_XY_SEGMENT{ax, ay, bx, by, ra, rb, 1}
                                          : FR_XY_SEGMENT{bx, by, ax, ay, rb, ra, -1});
        }
    }
    std::stable_sort(w->segments.begin(), w->segments.end(),
                     [](const FR_XY_SEGMENT& a, const FR_XY_SEGMENT& b) { return a.startRow < b.startRow; });
    return 0;
}

// Fills lists parallel to w->segments, so the segments must not be reordered between this and
// painting.
std::int32_t scanconvert(FR_XYSCAN_WORK* w, std::int64_t first, std::int64_t last) {
    w->crossings.assign(w->segments.size(), {});
    w->crossingRow.assign(w->segments.size(), 0);
    w->crossingBytes = 0;
    for (std::size_t i = 0; i < w->segments.size(); ++i) {
        FR_XY_SEGMENT& e = w->segments[i];
        if (e.startRow > last || e.endRow <= first) {
            e.dir = 0;
            continue;
        }
        const std::int64_t from = std::max(e.startRow, first), to = std::min(e.endRow, last + 1);
        w->crossingRow[i] = from;
        auto& xs = w->crossings[i];
        xs.reserve(static_cast<std::size_t>(to - from));
        for (std::int64_t r = from; r < to; ++r) xs.push_back(Crossing(e, r));
        w->crossingBytes += 8 * xs.size();
    }
    return 0;
}

// A span runs from where the winding leaves 0 to where it returns. Crossings 16 and 32 with +1,
// then 64 and 80 with -1, give one span of pixels 1 .. 4.
std::int32_t paintbar_non_zero(FR_XYSCAN_WORK* w, std::int64_t first, std::int64_t last, std::int64_t lo,
                               std::int64_t hi) {
    return PaintBar(w, first, last, [&](std::vector<Span>& row, const std::vector<std::pair<std::int64_t, int>>& xs) {
        int winding = 0;
        std::int64_t start = 0;
        for (const auto& [x, d] : xs) {
            if (winding == 0) start = x;
            winding += d;
            if (winding == 0) AddSpan(w, row, start, x, lo, hi);
        }
        return winding != 0 ? XY_ERR_WINDING : 0;
    });
}

// Pairs neighbouring crossings and ignores their directions: 16, 32, 64, 80 give the separate
// pixels 1 and 4.
std::int32_t paintbar_even_odd(FR_XYSCAN_WORK* w, std::int64_t first, std::int64_t last, std::int64_t lo,
                               std::int64_t hi) {
    return PaintBar(w, first, last, [&](std::vector<Span>& row, const std::vector<std::pair<std::int64_t, int>>& xs) {
        if (xs.size() % 2) return XY_ERR_ODD_CROSSINGS;
        for (std::size_t k = 0; k < xs.size(); k += 2) AddSpan(w, row, xs[k].first, xs[k + 1].first, lo, hi);
        return 0;
    });
}

std::int32_t init_output_area(FR_XYSCAN_WORK* w, std::uint64_t bytes) {
    if (int rc = OutputBlock(w->ctx, bytes, XY_ERR_OUTPUT_ALLOC, XY_ERR_OUTPUT_REALLOC); rc) return rc;
    auto* o = static_cast<std::uint8_t*>(w->ctx->outputAddress);
    if (w->bitmap) {
        Put16(o, w->colFirst);
        Put16(o + 2, w->rowFirst);
        Put16(o + 4, w->rows);
        Put16(o + 6, w->width);
        w->ctx->outputKind = 0;
        // Points into the output block, so it holds only until that block is resized.
        w->bits = o + 8;
        return clear_bitmap(w);
    }
    Put16(o, w->rowFirst);
    Put16(o + 2, w->rows);
    w->ctx->outputKind = 1;
    w->bits = nullptr;
    return 0;
}

std::int32_t clear_bitmap(FR_XYSCAN_WORK* w) {
    if (w->bits) std::memset(w->bits, 0, static_cast<std::size_t>(w->rows) * w->wordsPerRow * 4);
    return 0;
}

std::int32_t xyscan(FR_CONTEXT* ctx) {
    std::uint64_t size = 0;
    auto* sv = static_cast<std::int64_t*>(FrSvDataLock(ctx, &size));
    int rc;
    if (!sv || size < 8 || sv[0] == 0) {
        rc = null_data_set(ctx);
    } else {
        // The work record's vectors throw when memory runs out. Catching that here turns it into
        // an error code and still reaches the unlock below.
        try {
            FR_XYSCAN_WORK work;
            work.ctx = ctx;
            work.sv = sv;
            work.words = size / 8;
            work.clipFlags = ctx->clipFlags;
            rc = Scan(&work);
        } catch (const std::bad_alloc&) {
            rc = XY_ERR_SEGMENT_ALLOC;
        }
    }
    if (sv) FrSvDataUnlock(ctx);
    return rc;
}

}  // namespace ngxcore
