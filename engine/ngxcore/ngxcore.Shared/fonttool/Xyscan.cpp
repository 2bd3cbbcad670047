#include "fonttool/Xyscan.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

namespace ngxcore {

namespace {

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

std::int64_t Round16(std::int64_t v) {
    return (v + 0x8000) >> 16;
}

// One line piece of a contour crossing at least one row centre; rows are the
// scan lines (rows of the row pass, columns of the column pass).
struct Edge {
    std::int64_t x0, y0, x1, y1;  // y0 < y1
    std::int64_t startRow, endRow;
    int dir;
};

struct Span {
    std::int32_t first, last;
    std::int32_t recorded;  // index into the dropout list, -1 for none
};

using SpanTable = std::vector<std::vector<Span>>;

struct Pass {
    std::vector<std::int32_t> dropouts;  // the first 32 dropout pixels of the pass
    SpanTable rows;
};

struct Contour {
    std::int64_t* xy;  // x, y pairs
    std::int64_t count;
};

std::int64_t Crossing(const Edge& e, std::int64_t row) {
    if (e.y1 - e.y0 < 0x8000) return (e.x0 + e.x1) >> 13;
    const std::int64_t yc = row * 65536 + 32768;
    const __int128 num = static_cast<__int128>(e.x1 - e.x0) * (yc - e.y0);
    const auto dx = static_cast<std::int64_t>(num / (e.y1 - e.y0));
    return (e.x0 + dx) >> 12;  // 1/16 pixel
}

// Each line piece whose rounded ends differ becomes an edge; plateaus and
// pieces between two centres give none. Half-open rows make a vertex shared by
// two pieces count once.
void MakeEdges(const std::vector<Contour>& contours, bool transposed, std::vector<Edge>& edges) {
    edges.clear();
    for (const Contour& c : contours) {
        for (std::int64_t i = 0; i + 1 < c.count; ++i) {
            std::int64_t ax = c.xy[2 * i], ay = c.xy[2 * i + 1], bx = c.xy[2 * i + 2], by = c.xy[2 * i + 3];
            if (transposed) {
                std::swap(ax, ay);
                std::swap(bx, by);
            }
            const std::int64_t ra = Round16(ay), rb = Round16(by);
            if (ra == rb) continue;
            Edge e{};
            if (ra < rb) {
                e = Edge{ax, ay, bx, by, ra, rb, 1};
            } else {
                e = Edge{bx, by, ax, ay, rb, ra, -1};
            }
            edges.push_back(e);
        }
    }
    std::stable_sort(edges.begin(), edges.end(),
                     [](const Edge& a, const Edge& b) { return a.startRow < b.startRow; });
}

// Spans of every row first .. last; lo and hi bound the dropout pixels.
int Fill(const std::vector<Edge>& edges, std::int64_t first, std::int64_t last, std::int64_t lo, std::int64_t hi,
         bool evenOdd, Pass& pass) {
    pass.rows.assign(static_cast<std::size_t>(last - first + 1), {});
    pass.dropouts.clear();
    std::vector<std::size_t> active;
    std::vector<std::pair<std::int64_t, int>> xs;
    std::size_t next = 0;
    while (next < edges.size() && edges[next].endRow <= first) ++next;
    for (std::int64_t r = first; r <= last; ++r) {
        active.erase(std::remove_if(active.begin(), active.end(), [&](std::size_t i) { return edges[i].endRow <= r; }),
                     active.end());
        for (; next < edges.size() && edges[next].startRow <= r; ++next)
            if (edges[next].endRow > r) active.push_back(next);
        xs.clear();
        for (std::size_t i : active) xs.emplace_back(Crossing(edges[i], r), edges[i].dir);
        std::stable_sort(xs.begin(), xs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        auto& row = pass.rows[static_cast<std::size_t>(r - first)];
        auto addSpan = [&](std::int64_t s, std::int64_t e) {
            const auto pf = static_cast<std::int32_t>((s + 8) >> 4);
            const auto pl = static_cast<std::int32_t>((e - 8) >> 4);
            if (pl >= pf) {
                row.push_back({pf, pl, -1});
                return;
            }
            const auto d = static_cast<std::int32_t>(std::clamp<std::int64_t>((s + e) >> 5, lo, std::max(lo, hi - 1)));
            if (pass.dropouts.size() < 32) {
                pass.dropouts.push_back(d);
                row.push_back({pf, pl, static_cast<std::int32_t>(pass.dropouts.size() - 1)});
            } else {
                row.push_back({d, d, -1});
            }
        };
        if (evenOdd) {
            if (xs.size() % 2) return XY_ERR_ODD_CROSSINGS;
            for (std::size_t k = 0; k < xs.size(); k += 2) addSpan(xs[k].first, xs[k + 1].first);
        } else {
            int w = 0;
            std::int64_t start = 0;
            for (const auto& [x, d] : xs) {
                if (w == 0) start = x;
                w += d;
                if (w == 0) addSpan(start, x);
            }
            if (w != 0) return XY_ERR_WINDING;
        }
    }
    return 0;
}

struct Ends {
    int atP = 0, atQ = 0;
    bool connected = false;
    std::int32_t connectedPixel = 0;
};

Ends Count(const std::vector<Span>* row, std::int32_t p, std::int32_t q, const std::vector<std::int32_t>* dropouts) {
    Ends e;
    if (!row) return e;
    for (const Span& s : *row) {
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
int selbit(Pass& pass, std::size_t r, std::size_t k, bool small) {
    Span& s = pass.rows[r][k];
    const std::int32_t p = s.first, q = s.last;
    const std::int32_t own = pass.dropouts[static_cast<std::size_t>(s.recorded)];
    const Ends prev = Count(r > 0 ? &pass.rows[r - 1] : nullptr, p, q, nullptr);
    const Ends below = Count(r + 1 < pass.rows.size() ? &pass.rows[r + 1] : nullptr, p, q, &pass.dropouts);
    const int Pp = prev.atP, Pq = prev.atQ, Np = below.atP, Nq = below.atQ;
    std::int32_t pick;
    if (small) {
        if (below.connected) pick = below.connectedPixel;
        else if ((Pp && Nq) || (Pq && Np)) pick = own;
        else if (Pp && Np) pick = p;
        else if (Pq && Nq) pick = q;
        else pick = own;
    } else {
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

void OrWord(std::uint8_t* word, std::uint64_t mask) {
    for (int b = 0; b < 4; ++b) word[b] |= static_cast<std::uint8_t>(mask >> (8 * b));
}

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

int OutputBlock(FR_CONTEXT* ctx, std::uint64_t size, int allocErr, int reallocErr) {
    HGLOBAL h = ctx->hOutput ? GlobalReAlloc(ctx->hOutput, size, GMEM_MOVEABLE) : GlobalAlloc(GHND, size);
    if (!h) return ctx->hOutput ? reallocErr : allocErr;
    ctx->hOutput = h;
    ctx->outputSize = static_cast<std::int64_t>(size);
    ctx->outputAddress = GlobalLock(h);
    std::memset(ctx->outputAddress, 0, size);
    return 0;
}

int null_data_set(FR_CONTEXT* ctx) {
    const bool runs = ctx->scanKind != 0 && ctx->scanKind != 1;
    const int rc = runs ? OutputBlock(ctx, 4, -35, -36) : OutputBlock(ctx, 8, -33, -34);
    if (rc == 0) ctx->outputKind = runs ? 1 : 0;
    return rc;
}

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

struct Geometry {
    std::int64_t colFirst, colLast, rowFirst, rowLast;
    std::int32_t width, rows, words;
    bool clipX, clipY;
    bool small;
};

void bitmap_x(Pass& pass, const Geometry& g, std::uint8_t* bits) {
    for (std::size_t r = 0; r < pass.rows.size() && r < static_cast<std::size_t>(g.rows); ++r) {
        std::uint8_t* row = bits + r * static_cast<std::size_t>(g.words) * 4;
        for (std::size_t k = 0; k < pass.rows[r].size(); ++k) {
            Span& s = pass.rows[r][k];
            if (s.last < s.first && selbit(pass, r, k, g.small)) continue;
            std::int64_t a = s.first - g.colFirst, b = s.last - g.colFirst;
            if (g.clipX && (b < 0 || a > g.width - 1)) continue;
            a = std::clamp<std::int64_t>(a, 0, g.width - 1);
            b = std::clamp<std::int64_t>(b, 0, g.width - 1);
            if (b < a) continue;
            SetRun(row, static_cast<std::int32_t>(a), static_cast<std::int32_t>(b));
        }
    }
}

void bitmap_y(Pass& pass, const Geometry& g, std::uint8_t* bits) {
    for (std::size_t c = 0; c < pass.rows.size() && c < static_cast<std::size_t>(g.width); ++c) {
        for (std::size_t k = 0; k < pass.rows[c].size(); ++k) {
            Span& s = pass.rows[c][k];
            if (s.last < s.first && selbit(pass, c, k, g.small)) continue;
            std::int64_t a = s.first - g.rowFirst, b = s.last - g.rowFirst;
            if (g.clipY && (b < 0 || a > g.rows - 1)) continue;
            a = std::clamp<std::int64_t>(a, 0, g.rows - 1);
            b = std::clamp<std::int64_t>(b, 0, g.rows - 1);
            for (std::int64_t r : {a, b}) {
                std::uint8_t* row = bits + static_cast<std::size_t>(r) * static_cast<std::size_t>(g.words) * 4;
                OrWord(row + 4 * (c >> 5), bit1pattern[c & 31]);
            }
        }
    }
}

int runlength(FR_CONTEXT* ctx, Pass& pass, const Geometry& g) {
    std::vector<std::int16_t> out = {static_cast<std::int16_t>(g.rowFirst), static_cast<std::int16_t>(g.rows)};
    std::size_t group = 0;
    std::int64_t previous = -1;
    for (std::size_t r = 0; r < static_cast<std::size_t>(g.rows) && r < pass.rows.size(); ++r) {
        std::vector<std::int16_t> spans;
        for (std::size_t k = 0; k < pass.rows[r].size(); ++k) {
            Span& s = pass.rows[r][k];
            if (s.last < s.first && selbit(pass, r, k, g.small)) continue;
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
    const std::uint64_t bytes = out.size() * 2;
    if (int rc = OutputBlock(ctx, bytes, XY_ERR_OUTPUT_ALLOC, XY_ERR_OUTPUT_REALLOC); rc) return rc;
    std::memcpy(ctx->outputAddress, out.data(), bytes);
    ctx->outputKind = 1;
    return 0;
}

int Scan(FR_CONTEXT* ctx, std::int64_t* sv, std::uint64_t words) {
    std::vector<Contour> contours;
    std::int64_t bx[2] = {INT64_MAX, INT64_MIN}, by[2] = {INT64_MAX, INT64_MIN};
    for (std::uint64_t at = 0; at < words;) {
        const std::int64_t n = sv[at];
        if (n == 0) break;
        if (n < 0 || static_cast<std::uint64_t>(n) > (words - at - 1) / 2) return XY_ERR_BAD_DATA;
        contours.push_back({sv + at + 1, n});
        for (std::int64_t i = 0; i < n; ++i) {
            const std::int64_t x = sv[at + 1 + 2 * i], y = sv[at + 2 + 2 * i];
            bx[0] = std::min(bx[0], x);
            bx[1] = std::max(bx[1], x);
            by[0] = std::min(by[0], y);
            by[1] = std::max(by[1], y);
        }
        at += 1 + 2 * static_cast<std::uint64_t>(n);
    }
    if (contours.empty()) return null_data_set(ctx);
    const std::int64_t xMin = Round16(bx[0]), xMax = Round16(bx[1]), yMin = Round16(by[0]), yMax = Round16(by[1]);
    if (xMin == xMax || yMin == yMax) return XY_ERR_TOO_SMALL;
    if (xMax - xMin > 0x7FFE || yMax - yMin > 0x7FFE || xMin < -0x8000 || yMin < -0x8000 || xMax > 0x7FFF ||
        yMax > 0x7FFF)
        return XY_ERR_TOO_LARGE;
    const std::int64_t span = yMax - yMin;
    const bool bitmap = ctx->scanKind == 1 || (ctx->scanKind == 0 && span < 100);
    const std::int32_t clip = bitmap ? ctx->clipFlags : 0;

    Geometry g{};
    g.clipX = clip & 1;
    g.clipY = clip & 2;
    if (g.clipX) {
        g.colFirst = std::max<std::int64_t>(xMin, ctx->clip[0]);
        g.colLast = std::min<std::int64_t>(xMax, ctx->clip[1]);
        if (g.colLast < g.colFirst) return null_data_set(ctx);
        g.width = static_cast<std::int32_t>(g.colLast - g.colFirst + 1);
    } else {
        g.colFirst = xMin;
        g.colLast = xMax;
        g.width = static_cast<std::int32_t>(std::max<std::int64_t>(xMax - xMin, 1));
    }
    if (g.clipY) {
        g.rowFirst = std::max<std::int64_t>(yMin, ctx->clip[2]);
        g.rowLast = std::min<std::int64_t>(yMax, ctx->clip[3]);
        if (g.rowLast < g.rowFirst) return null_data_set(ctx);
        g.rows = static_cast<std::int32_t>(g.rowLast - g.rowFirst + 1);
    } else {
        g.rowFirst = yMin;
        g.rowLast = yMax;
        g.rows = static_cast<std::int32_t>(std::max<std::int64_t>(yMax - yMin, 1));
    }
    g.words = ((g.width - 1) >> 5) + 1;
    g.small = g.width <= 32 && g.rows <= 32;

    std::uint8_t* bits = nullptr;
    if (bitmap) {
        const std::uint64_t size = 8 + static_cast<std::uint64_t>(g.rows) * g.words * 4;
        if (int rc = OutputBlock(ctx, size, XY_ERR_OUTPUT_ALLOC, XY_ERR_OUTPUT_REALLOC); rc) return rc;
        auto* o = static_cast<std::uint8_t*>(ctx->outputAddress);
        Put16(o, g.colFirst);
        Put16(o + 2, g.rowFirst);
        Put16(o + 4, g.rows);
        Put16(o + 6, g.width);
        ctx->outputKind = 0;
        bits = o + 8;
    }

    const bool evenOdd = ctx->scanFillRule == 1;
    std::vector<Edge> edges;
    Pass pass;
    MakeEdges(contours, false, edges);
    const bool rowChains = !edges.empty();
    if (rowChains) {
        if (int rc = Fill(edges, g.rowFirst, g.rowLast, xMin, xMax, evenOdd, pass); rc) return rc;
        if (bitmap) bitmap_x(pass, g, bits);
        else if (int rc = runlength(ctx, pass, g); rc) return rc;
    }

    bool columns = false;
    if (bitmap) {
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
        for (const Contour& c : contours)
            for (std::int64_t i = 0; i < c.count; ++i) std::swap(c.xy[2 * i], c.xy[2 * i + 1]);
        MakeEdges(contours, false, edges);
        columnChains = !edges.empty();
        if (columnChains) {
            if (int rc = Fill(edges, g.colFirst, g.colLast, yMin, yMax, evenOdd, pass); rc) return rc;
            bitmap_y(pass, g, bits);
        }
    }
    if (!rowChains && !columnChains) return onedotonly_data(ctx, !bitmap, xMin, yMin);
    return 0;
}

}  // namespace

const std::array<std::uint64_t, 32> leftptrn = MakeTable(0);
const std::array<std::uint64_t, 32> rightptrn = MakeTable(1);
const std::array<std::uint64_t, 32> bit1pattern = MakeTable(2);

std::int32_t xyscan(FR_CONTEXT* ctx) {
    std::uint64_t size = 0;
    auto* sv = static_cast<std::int64_t*>(FrSvDataLock(ctx, &size));
    int rc;
    if (!sv || size < 8 || sv[0] == 0) {
        rc = null_data_set(ctx);
    } else {
        try {
            rc = Scan(ctx, sv, size / 8);
        } catch (const std::bad_alloc&) {
            rc = XY_ERR_SEGMENT_ALLOC;
        }
    }
    if (sv) FrSvDataUnlock(ctx);
    return rc;
}

}  // namespace ngxcore
