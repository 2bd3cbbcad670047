/*
 * Carries a character's outline into device space one axis at a time, y before x. The matrix is
 * first turned to an upright, unmirrored form where possible, both trans_path passes then share
 * one work record and one block of memory, and at the end the matrix is restored and the device
 * points are turned to match. The matrix is changed in place meanwhile, so the character info
 * cannot be shared during a call.
 */
#include <algorithm>
#include <cstring>

#include "rasteriser/FrHint.h"

namespace ngxcore {

namespace {

// A negative threshold means on at every size, 0 means the fallback: with fallback 100, size 99 is
// on and 100 is off.
bool SwitchOn(std::int64_t threshold, std::int64_t fallback, std::int64_t pixelSize) {
    if (threshold < 0) return true;
    if (threshold == 0) threshold = fallback;
    return pixelSize < threshold;
}

// Scales v by d when c is 0, else by b when a is 0; with neither 0 the mode is 0. With d at 1/64,
// v = 96 comes to 1.5, or 0x18000, and gives 3, while v = 100 gives 2.
int ScanMode(std::int32_t v, const std::int64_t* m) {
    if (v == 0) return 0;
    const std::int64_t a = m[0], b = m[1], c = m[2], d = m[3];
    std::int64_t p;
    bool usedD;
    if (c == 0) {
        p = fr_mul_1616_1616(std::int64_t(v) << 16, d);
        usedD = true;
    } else if (a == 0) {
        p = fr_mul_1616_1616(std::int64_t(v) << 16, b);
        usedD = false;
    } else {
        return 0;
    }
    if (p == 0) return 0;
    if ((p < 0 ? -p : p) < 0x18001) return 3;
    return usedD ? 2 : 1;
}

}  // namespace

std::int64_t fr_scale_hint_switches(const FR_CHAR_INFO* info) {
    std::int64_t switches = 0;
    const std::int64_t pixelSize = info->pixelSize;
    if (pixelSize < 6) return 0;
    const std::int64_t* t = info->thresholds;
    // Depth counts only when flattening is off. With all thresholds 0, size 150 sets depth, stem
    // and grid.
    if (SwitchOn(t[1], 100, pixelSize))
        switches |= FR_HS_FLATTEN;
    else if (SwitchOn(t[2], 200, pixelSize))
        switches |= FR_HS_DEPTH;
    if (SwitchOn(t[0], 200, pixelSize)) switches |= FR_HS_STEM;
    if (SwitchOn(t[3], 200, pixelSize)) switches |= FR_HS_GRID;
    if (SwitchOn(t[4], 30, pixelSize)) switches |= FR_HS_ZONE_FLAT;
    return switches;
}

int fr_scale_path(FR_CONTEXT* ctx) {
    FR_CHAR_INFO* info = ctx->areas.charInfo;
    FR_POINT_LIST* pl = ctx->areas.pointList;
    FR_HINT_TABLES* hints = ctx->areas.hints;
    if (!info || !pl || !hints) return 0;
    std::int64_t* m = info->ctm;
    // Reads the matrix before it is rearranged below.
    ctx->scanParam = ScanMode(ctx->scanParam, m);
    if (pl->count == 0 || info->elementCount == 0) return 0;

    std::int64_t kinds = 0;
    for (int i = 0; i < hints->xStemCount; ++i) kinds = std::max(kinds, hints->xStem[i].flags & 0xFFFF);
    for (int i = 0; i < hints->yStemCount; ++i) kinds = std::max(kinds, hints->yStem[i].flags & 0xFFFF);
    // The passes use the table in turn, so the larger stem count is enough: 10 x stems, 6 y stems
    // and 4 zones give 2 * (10 + 4) + 6 = 34 entries.
    const int capacity = 2 * (std::max(hints->xStemCount, hints->yStemCount) + hints->blueCount) + 6;
    const std::int64_t size = capacity * 32LL + (kinds + 1) * 40 + 384;
    const std::int64_t scratch = ctx->scratchSize;
    HGLOBAL separate = 0;
    std::uint8_t* storage = nullptr;
    if (size > scratch || !ctx->globalAddress) {
        // GHND memory comes zeroed; the borrowed area below is cleared to match.
        separate = GlobalAlloc(GHND, static_cast<std::uint64_t>(size));
        storage = static_cast<std::uint8_t*>(GlobalLock(separate));
        if (!storage) {
            GlobalFree(separate);
            return FR_ERR_SCALE_ALLOC;
        }
    } else {
        storage = ctx->globalAddress + ctx->fixedSize;
        std::memset(storage, 0, static_cast<std::size_t>(size));
    }
    FR_TRANS_WORK w{};
    w.handle = separate;
    w.ctt = reinterpret_cast<FR_CTT_ENTRY*>(storage);
    w.cttCapacity = capacity;
    w.run = reinterpret_cast<FR_RUN_ENTRY*>(storage + capacity * 32LL);
    w.runCount = static_cast<std::int32_t>(kinds + 1);
    w.bbox = reinterpret_cast<std::int64_t*>(storage + capacity * 32LL + (kinds + 1) * 40);
    w.range = &w.rangeRecord;

    w.switches = fr_scale_hint_switches(info);
    w.pointCount = pl->count;
    w.elementCount = info->elementCount;
    w.flags = pl->flags;

    // A quarter turn with m[0] = m[3] = 0, m[1] = -s and m[2] = s (s above 0) becomes {s, 0, 0,
    // -s}; the mirror step then makes m[3] positive and normalisation 5.
    if (m[0] == 0 || m[3] == 0) {
        std::swap(m[0], m[2]);
        std::swap(m[1], m[3]);
        std::swap(m[4], m[5]);
        w.normalisation |= 1;
    }
    if (m[0] < 0 && m[1] == 0) {
        m[0] = -m[0];
        w.normalisation |= 2;
    }
    if (m[3] < 0 && m[2] == 0) {
        m[3] = -m[3];
        w.normalisation |= 4;
    }
    for (int i = 0; i < hints->xStemCount; ++i) {
        hints->xStem[i].scaledWidth = FrP(m[0], hints->xStem[i].width);
        hints->xStem[i].workFlags = hints->xStem[i].flags;
    }
    for (int i = 0; i < hints->yStemCount; ++i) {
        hints->yStem[i].scaledWidth = FrP(m[3], hints->yStem[i].width);
        hints->yStem[i].workFlags = hints->yStem[i].flags;
    }
    if (info->glyphBox) {
        std::copy(info->glyphBox, info->glyphBox + 4, w.bbox);
    } else {
        w.bbox[0] = w.bbox[1] = pl->x[0];
        w.bbox[2] = w.bbox[3] = pl->y[0];
        // Control points are skipped, as a curve need not reach them.
        for (int i = 1; i < pl->count; ++i) {
            if ((pl->flags[i] & 7) == FR_PT_CONTROL) continue;
            w.bbox[0] = std::min(w.bbox[0], pl->x[i]);
            w.bbox[1] = std::max(w.bbox[1], pl->x[i]);
            w.bbox[2] = std::min(w.bbox[2], pl->y[i]);
            w.bbox[3] = std::max(w.bbox[3], pl->y[i]);
        }
    }
    const FR_CHAR_WIDTH* cw = ctx->areas.charWidth;

    // y pass.
    w.cttCount = 0;
    w.blue = hints->blue;
    w.blueCount = hints->blueCount;
    w.scale = m[3];
    w.cross = m[2];
    w.translation = m[5];
    w.primary = pl->y;
    w.other = pl->x;
    w.device = pl->dy;
    // Bits 2 and 3 hold the y alignment, bits 0 and 1 the x one: axisControl 9 gives 2 here and 1
    // for x.
    w.align = static_cast<std::int32_t>((hints->axisControl >> 2) & 3);
    w.stems = hints->yStem;
    w.stemCount = hints->yStemCount;
    w.groups = hints->yGroup;
    w.groupCount = hints->yGroupCount;
    w.rangeRecord = FR_AXIS_RANGE{w.bbox[2], w.bbox[3], 0, 0};
    w.cwWidth = cw ? cw->yWidth : 0;
    w.cwStart = cw ? cw->yStart : 0;
    w.cwEnd = cw ? cw->yEnd : 0;
    w.mark = FR_PT_MARK_Y;
    int result = trans_path(&w);

    if (result == 0) {
        w.cttCount = 0;
        w.blueCount = 0;
        w.scale = m[0];
        w.cross = m[1];
        w.translation = m[4];
        w.primary = pl->x;
        w.other = pl->y;
        w.device = pl->dx;
        w.align = static_cast<std::int32_t>(hints->axisControl & 3);
        w.stems = hints->xStem;
        w.stemCount = hints->xStemCount;
        w.groups = hints->xGroup;
        w.groupCount = hints->xGroupCount;
        w.range = &w.rangeRecord;
        w.rangeRecord = FR_AXIS_RANGE{w.bbox[0], w.bbox[1], 0, 0};
        w.cwWidth = cw ? cw->xWidth : 0;
        w.cwStart = cw ? cw->xStart : 0;
        w.cwEnd = cw ? cw->xEnd : 0;
        w.cwTouch = 0;
        w.mark = FR_PT_MARK_X;
        result = trans_path(&w);
    }

    // Undone in reverse order, signs before the swap, because the signs were changed on the
    // swapped matrix. A failed pass comes through here too, so the matrix is restored either way.
    if (w.normalisation & 2) {
        m[0] = -m[0];
        for (int i = 0; i < pl->count; ++i) pl->dx[i] = -pl->dx[i];
    }
    if (w.normalisation & 4) {
        m[3] = -m[3];
        for (int i = 0; i < pl->count; ++i) pl->dy[i] = -pl->dy[i];
    }
    if (w.normalisation & 1) {
        std::swap(m[0], m[2]);
        std::swap(m[1], m[3]);
        std::swap(m[4], m[5]);
        // Swaps the array pointers, not the values, so a dx pointer taken before the call leads to
        // y afterwards.
        std::swap(pl->dx, pl->dy);
    }
    if (separate) GlobalFree(separate);
    return result;
}

}  // namespace ngxcore
