/*
 * Flattens outline contours into a block of 64-bit words: for each contour a count of points, then
 * the x, y pairs, with a count of 0 ending the data. Layer and whole-character calls both write
 * from word 0 of the context's one buffer, so a new result replaces the last one. Scale the path
 * first, since the device coordinates are read; then make, lock, read and unlock, and finish with
 * fr_sv_make_end.
 */
#include <algorithm>

#include "rasteriser/FrTypes.h"

namespace ngxcore {

namespace {

constexpr std::int64_t kGrowth = 2000;

// The data block's words while the shape vector is written.
struct Writer {
    FR_SV_BUFFER* buffer;
    std::int64_t* words;
    std::int64_t pos = 0;
    std::int64_t limit;

    // Makes room for n more words; false when the block cannot grow.
    bool Room(std::int64_t n) {
        // The limit stays 4 words short of the capacity so the closing 0 still fits. At position
        // 1996 of 2000, two more words pass the limit 1996, so the block grows to 4000 and the
        // limit to 3996. Growing may move the block, hence the new address.
        if (pos + n <= limit) return true;
        const std::int64_t capacity = buffer->capacity + kGrowth;
        if (!GlobalReAlloc(buffer->handle, static_cast<std::uint64_t>(capacity) * 8, GHND)) return false;
        words = static_cast<std::int64_t*>(GlobalLock(buffer->handle));
        buffer->capacity = capacity;
        limit = capacity - 4;
        return pos + n <= limit || Room(n);
    }
    bool Point(std::int64_t x, std::int64_t y) {
        if (!Room(2)) return false;
        words[pos++] = x;
        words[pos++] = y;
        return true;
    }
};

// Works depth first: the half nearer the start goes on top of the stack, so points come out in
// curve order. The start itself is not written; the caller must have done that.
int BezierToSv(FR_BEZIER* stack, Writer& out) {
    int j = 0;
    while (j >= 0) {
        FR_BEZIER& s = stack[j];
        // Splitting fills entry j + 1, so stopping at 14 stays within 16 segments.
        if (j <= 14) {
            const std::int64_t ax = s.x[3] - s.x[0] < 0 ? s.x[0] - s.x[3] : s.x[3] - s.x[0];
            const std::int64_t ay = s.y[3] - s.y[0] < 0 ? s.y[0] - s.y[3] : s.y[3] - s.y[0];
            const std::int64_t e = std::max(ax, ay) + (std::min(ax, ay) >> 1);
            if (e >= 0x10000) {
                // The cross products are distance times chord length, so the tolerance is about a
                // quarter unit. A chord from (0, 0) to (10, 0) gives e = 0xA0000 and t = 0x28000;
                // a control 1 unit off gives 0xA0000 and splits, one 0.25 off gives 0x28000 and
                // does not.
                const std::int64_t t = (e >> 2) & ~std::int64_t(0x3F);
                // In 128 bits: pictures far beyond a canvas must not overflow here.
                using Wide = __int128;
                const Wide c1 = Wide((s.x[1] - s.x[0]) >> 8) * ((s.y[3] - s.y[0]) >> 8) -
                                Wide((s.x[3] - s.x[0]) >> 8) * ((s.y[1] - s.y[0]) >> 8);
                const Wide c2 = Wide((s.y[3] - s.y[0]) >> 8) * ((s.x[3] - s.x[2]) >> 8) -
                                Wide((s.x[3] - s.x[0]) >> 8) * ((s.y[3] - s.y[2]) >> 8);
                if ((c1 < 0 ? -c1 : c1) > t || (c2 < 0 ? -c2 : c2) > t) {
                    FR_BEZIER& first = stack[j + 1];
                    for (int axis = 0; axis < 2; ++axis) {
                        std::int64_t* p = axis ? s.y : s.x;
                        std::int64_t* q = axis ? first.y : first.x;
                        const std::int64_t m01 = (p[0] + p[1]) >> 1, m12 = (p[1] + p[2]) >> 1,
                                           m23 = (p[2] + p[3]) >> 1;
                        const std::int64_t m012 = (m01 + m12) >> 1, m123 = (m12 + m23) >> 1;
                        const std::int64_t mid = (m012 + m123) >> 1;
                        q[0] = p[0];
                        q[1] = m01;
                        q[2] = m012;
                        q[3] = mid;
                        p[0] = mid;
                        p[1] = m123;
                        p[2] = m23;
                    }
                    ++j;
                    continue;
                }
            }
        }
        if (!out.Point(s.x[3], s.y[3])) return FR_ERR_SV_GROW;
        --j;
    }
    return 0;
}

int Curve(Writer& out, const std::int64_t* x, const std::int64_t* y, int a, int b, int c, int d) {
    FR_BEZIER stack[16];
    stack[0] = FR_BEZIER{{x[a], x[b], x[c], x[d]}, {y[a], y[b], y[c], y[d]}};
    return BezierToSv(stack, out);
}

}  // namespace

int fr_bezier_to_sv(FR_BEZIER* stack, std::int64_t** words, std::int64_t* position, std::int64_t* limit,
                    FR_SV_BUFFER* buffer) {
    Writer out{buffer, *words, *position, *limit};
    // The locals go back even on failure, as the block may have moved and grown by then.
    const int r = BezierToSv(stack, out);
    *words = out.words;
    *position = out.pos;
    *limit = out.limit;
    return r;
}

int fr_sv_make_entry(FR_CONTEXT*, int count, const std::int64_t* flags, const std::int64_t* x,
                     const std::int64_t* y, FR_SV_BUFFER* buffer) {
    return fr_sv_make_entry_range(0, count, flags, x, y, buffer);
}

int fr_sv_make_entry_range(int first, int end, const std::int64_t* flags, const std::int64_t* x,
                           const std::int64_t* y, FR_SV_BUFFER* buffer) {
    if (!buffer->handle) {
        buffer->handle = GlobalAlloc(GHND, kGrowth * 8);
        if (!buffer->handle) {
            buffer->used = 0;
            return FR_ERR_SV_ALLOC;
        }
        buffer->capacity = kGrowth;
        buffer->elementSize = 8;
    }
    Writer out{buffer, static_cast<std::int64_t*>(GlobalLock(buffer->handle)), 0, buffer->capacity - 4};
    int result = 0;
    bool newContour = true;
    std::int64_t header = 0;
    int start = first;
    for (int p = first; p < end && result == 0; ++p) {
        const std::int64_t f = flags[p];
        if (newContour) {
            if (!out.Room(3)) {
                result = FR_ERR_SV_GROW;
                break;
            }
            // Kept as an index, since growth can change the address of the words.
            header = out.pos;
            out.words[out.pos++] = 0;
            out.words[out.pos++] = x[p];
            out.words[out.pos++] = y[p];
            start = p;
            newContour = false;
        } else if (f & FR_PT_LINE) {
            if (!out.Point(x[p], y[p])) result = FR_ERR_SV_GROW;
        } else if (f & FR_PT_CURVE) {
            // The curve's start and controls lie inside this contour.
            if (p - 3 >= start)
                result = Curve(out, x, y, p - 3, p - 2, p - 1, p);
            else if (!out.Point(x[p], y[p]))
                result = FR_ERR_SV_GROW;
        }
        if (result == 0 && (f & FR_PT_LAST)) {
            // A start flagged as a curve end means the last two points are controls of a closing
            // curve back to it; otherwise the start is repeated.
            const std::int64_t ff = flags[start];
            if ((ff & FR_PT_CURVE) && !(ff & FR_PT_LINE) && p - 2 >= start) {
                result = Curve(out, x, y, p - 2, p - 1, p, start);
            } else if (!out.Point(x[start], y[start])) {
                result = FR_ERR_SV_GROW;
            }
            // A triangle stores 4 pairs, its start twice: (9 - 1) / 2 = 4.
            out.words[header] = (out.pos - header - 1) / 2;
            newContour = true;
        }
    }
    // A contour whose last point never came keeps its header 0 and so ends the data.
    out.words[out.pos] = 0;
    // Set after a growth failure too, so the contours finished by then can be read.
    buffer->used = out.pos + 1;
    GlobalUnlock(buffer->handle);
    return result;
}

int fr_layer_sv_make(FR_CONTEXT* ctx, int layer) {
    if (ctx->recordSize != FR_CONTEXT_STAMP) return FR_ERR_SV_STAMP;
    const FR_LAYER_TABLE& t = ctx->areas.layers;
    FR_POINT_LIST* pl = ctx->areas.pointList;
    if (!t.entries || !pl || layer < 0 || layer >= t.count) return FR_ERR_SV_LAYER;
    const int first = t.entries[layer].firstPoint;
    int end = pl->count;
    // With first points 0, 12 and 30 of 45, layer 1 is 12 to 29 and the last layer runs to 44.
    if (layer + 1 < t.count) end = std::min<int>(end, t.entries[layer + 1].firstPoint);
    if (first >= end) return FR_ERR_SV_EMPTY;
    // A handle already present without this mark was supplied from outside and is not freed at the
    // end.
    if (!ctx->sv.handle) ctx->svOwned = 1;
    return fr_sv_make_entry_range(first, end, pl->flags, pl->dx, pl->dy, &ctx->sv);
}

int fr_sv_make(FR_CONTEXT* ctx) {
    if (ctx->recordSize != FR_CONTEXT_STAMP) return 0;
    FR_POINT_LIST* pl = ctx->areas.pointList;
    if (!pl) return FR_ERR_SV_LAYER;
    if (!ctx->sv.handle) ctx->svOwned = 1;
    return fr_sv_make_entry_range(0, pl->count, pl->flags, pl->dx, pl->dy, &ctx->sv);
}

// The size is in bytes and counts the closing 0: a lone triangle is 10 words, 80 bytes.
void* FrSvDataLock(FR_CONTEXT* ctx, std::uint64_t* size) {
    void* p = ctx->sv.handle && ctx->sv.used ? GlobalLock(ctx->sv.handle) : nullptr;
    if (size) *size = p ? static_cast<std::uint64_t>(ctx->sv.used) * 8 : 0;
    return p;
}

int FrSvDataUnlock(FR_CONTEXT* ctx) {
    return GlobalUnlock(ctx->sv.handle);
}

// Frees the block only if it is marked as owned, but forgets the handle either way, so the next
// make call allocates anew.
int fr_sv_make_end(FR_CONTEXT* ctx) {
    if (ctx->svOwned) GlobalFree(ctx->sv.handle);
    ctx->sv = FR_SV_BUFFER{};
    ctx->svOwned = 0;
    return 0;
}

}  // namespace ngxcore
