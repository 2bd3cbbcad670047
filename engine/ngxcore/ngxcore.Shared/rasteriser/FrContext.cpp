/*
 * Sizes, allocates and lays out the memory blocks that an FR_CONTEXT works in. The order of calls
 * matters: frr_calc_gmem_size turns the capacities into byte sizes, the open functions allocate
 * zero-filled blocks of those sizes, and frr_set_char_info_area_addr then cuts the in and out
 * blocks into arrays and fills an area table with their addresses. The closing functions clear the
 * context's pointers into a block before it is freed, because the two blocks refer to each other.
 */
#include <algorithm>
#include <cstring>

#include "rasteriser/FrTypes.h"

namespace ngxcore {

namespace {

constexpr std::int64_t kStateSize = 384;
constexpr std::int32_t kScanWorkSize = 2312;

// An odd elementParam is rounded down first: 7 gives 2 * 6 + 4 = 16 bytes. The 4 * (elementParam /
// 2) term in fr_rom_in_fix_size grows at the same rate and must stay in step.
std::int64_t ElementListBytes(const FR_CONTEXT* ctx) {
    return 2 * (ctx->elementParam & ~1) + 4;
}

// Hands out 8-byte aligned pieces of an area in order.
struct Carver {
    std::uint8_t* base;
    std::int64_t size;
    std::int64_t used = 0;
    bool overflow = false;
    template <typename T>
    T* Take(std::int64_t count = 1) {
        // Rounds up to a multiple of 8, so 20 bytes take 24 and the next piece stays aligned,
        // provided base is.
        const std::int64_t bytes = ((static_cast<std::int64_t>(sizeof(T)) * count) + 7) & ~7LL;
        // A piece that does not fit leaves used unchanged, so a later, smaller one may still
        // succeed. Test overflow after the last Take and before writing through the pointers.
        if (used + bytes > size) {
            overflow = true;
            return nullptr;
        }
        T* p = reinterpret_cast<T*>(base + used);
        used += bytes;
        return p;
    }
};

void FreeArea(HGLOBAL& h, std::uint8_t*& address) {
    GlobalFree(h);
    h = 0;
    address = nullptr;
}

// Releases whatever the handle held before, and asks for at least 8 bytes even when size is 0. On
// failure both handle and address are left null and -1 is returned, so a handle test is enough to
// see that the area is closed.
int OpenArea(HGLOBAL& h, std::uint8_t*& address, std::int64_t size) {
    FreeArea(h, address);
    h = GlobalAlloc(GHND, static_cast<std::uint64_t>(std::max<std::int64_t>(size, 8)));
    address = static_cast<std::uint8_t*>(GlobalLock(h));
    if (!address) {
        FreeArea(h, address);
        return -1;
    }
    return 0;
}

}  // namespace

std::int32_t fr_xyscan_work_size(FR_CONTEXT*) {
    return kScanWorkSize;
}

// Counts the larger stem capacity of the two axes, not their sum. With capacities 10 and 20, 5
// blue zones and counterParam 2 it gives 64 * 25 + 80 + 616 = 2296 bytes.
std::int32_t fr_scale_work_size(FR_CONTEXT* ctx) {
    return 64 * (std::max(ctx->xStemCapacity, ctx->yStemCapacity) + ctx->blueCount) + 40 * ctx->counterParam +
           616;
}

// The 20 bytes per point are two 8-byte coordinates and a 4-byte index. A new array in the in-area
// layout of frr_set_char_info_area_addr needs its share added here, or that function fails with
// FR_ERR_IN_AREA_SMALL.
std::int64_t fr_rom_in_fix_size(FR_CONTEXT* ctx) {
    const std::int64_t n = ctx->pointCapacity;
    return 20 * n + 40LL * ctx->blueCount + 64LL * (ctx->xStemCapacity + ctx->yStemCapacity) +
           24LL * (ctx->xGroupCapacity + ctx->yGroupCapacity) + 4LL * (ctx->elementParam / 2) + 1668;
}

// The 24 bytes per point pay for three 8-byte arrays: flags, dx and dy. The layout takes one layer
// more than layerCapacity, and that extra one has to come out of the constant.
std::int64_t fr_rom_out_fix_size(FR_CONTEXT* ctx) {
    return 32LL * ctx->layerCapacity + 24LL * ctx->pointCapacity + 88;
}

// The capacities must be set beforehand, and the open functions read the sizes stored here. The
// rounding goes to the next multiple of 4 strictly above: both 1668 and 1670 become 1672.
int frr_calc_gmem_size(FR_CONTEXT* ctx) {
    ctx->inSize = (fr_rom_in_fix_size(ctx) & ~3LL) + 4;
    ctx->outSize = (fr_rom_out_fix_size(ctx) & ~3LL) + 4;
    ctx->scaleWorkSize = fr_scale_work_size(ctx);
    ctx->scanWorkSize = fr_xyscan_work_size(ctx);
    ctx->workSize1 = 1024;
    ctx->workSize2 = 0;
    // The fixed scan size makes this at least 2312, which gives a scratchSize of 2316 and a
    // globalSize of 2332, always 16 bytes apart.
    const std::int64_t largest = std::max({ctx->scaleWorkSize, ctx->scanWorkSize, std::int64_t(1024)});
    ctx->scratchSize = (largest & ~3LL) + 4;
    ctx->fixedSize = 8;
    for (int i = 0; i < 4; ++i) {
        ctx->reservedSize[i] = 0;
        ctx->reservedOffset[i] = 8;
    }
    ctx->globalSize = (largest & ~3LL) + 20;
    return 0;
}

int FrOpenGlobalWork(FR_CONTEXT* ctx) {
    if (ctx->hGlobal) {
        // Reopening drops the output area too, so output must be fetched before this call.
        FrCloseOutputArea(ctx);
        FreeArea(ctx->hGlobal, ctx->globalAddress);
    }
    return OpenArea(ctx->hGlobal, ctx->globalAddress, ctx->globalSize);
}

int FrCloseGlobalWork(FR_CONTEXT* ctx) {
    FrCloseOutputArea(ctx);
    FreeArea(ctx->hGlobal, ctx->globalAddress);
    return 0;
}

int FrOpenInShapeArea(FR_CONTEXT* ctx) {
    // Closing through FrCloseInShapeArea clears the context's pointers first; OpenArea by itself
    // would free the block and leave them dangling.
    if (ctx->hIn) FrCloseInShapeArea(ctx);
    return OpenArea(ctx->hIn, ctx->inAddress, ctx->inSize);
}

int FrCloseInShapeArea(FR_CONTEXT* ctx) {
    if (!ctx->hIn) return 0;
    // Nothing may keep pointing into the area once it is gone.
    if (ctx->inAddress && ctx->inSize >= static_cast<std::int64_t>(sizeof(FR_IN_SHAPE_HEAD)))
        std::memset(ctx->inAddress, 0, sizeof(FR_IN_SHAPE_HEAD));
    ctx->areas.charInfo = nullptr;
    ctx->areas.hints = nullptr;
    ctx->areas.charWidth = nullptr;
    // The point list itself sits in the out area but its x and y arrays sit in the in area, so
    // just those two are cleared. The list may already be gone, as FrCloseOutShapeArea nulls this
    // pointer.
    if (ctx->areas.pointList) {
        ctx->areas.pointList->x = nullptr;
        ctx->areas.pointList->y = nullptr;
    }
    ctx->interp.charInfo = nullptr;
    ctx->interp.hints = nullptr;
    FreeArea(ctx->hIn, ctx->inAddress);
    return 0;
}

int FrOpenOutShapeArea(FR_CONTEXT* ctx) {
    if (ctx->hOut) FrCloseOutShapeArea(ctx);
    return OpenArea(ctx->hOut, ctx->outAddress, ctx->outSize);
}

int FrCloseOutShapeArea(FR_CONTEXT* ctx) {
    if (!ctx->hOut) return 0;
    // Must be nulled before the block goes, since FrCloseInShapeArea writes through it when it is
    // set.
    ctx->areas.pointList = nullptr;
    ctx->areas.layers.entries = nullptr;
    ctx->areas.layers.count = 0;
    FreeArea(ctx->hOut, ctx->outAddress);
    return 0;
}

int FrCloseOutputArea(FR_CONTEXT* ctx) {
    GlobalFree(ctx->hOutput);
    ctx->hOutput = 0;
    ctx->outputWord = 0;
    ctx->outputSize = 0;
    ctx->outputKind = 0;
    ctx->outputAddress = nullptr;
    return 0;
}

// Resets the counts to those of an empty glyph without freeing anything, so the areas can be
// filled again. Element and layer counts go back to 1 rather than 0, the same start values that
// frr_set_char_info_area_addr sets.
int fr_close_rom_char(FR_CONTEXT* ctx) {
    if (!ctx->hIn) return 0;
    FR_AREA_TABLE& a = ctx->areas;
    if (a.charInfo) {
        a.charInfo->elementCount = 1;
        if (a.charInfo->fontBox) {
            a.charInfo->fontBox[0] = ctx->fontXMin;
            a.charInfo->fontBox[1] = ctx->fontXMax;
            a.charInfo->fontBox[2] = ctx->fontYMin;
            a.charInfo->fontBox[3] = ctx->fontYMax;
        }
    }
    if (a.pointList) a.pointList->count = 0;
    a.layers.count = 1;
    if (a.hints) {
        a.hints->xStemCount = a.hints->yStemCount = 0;
        a.hints->xGroupCount = a.hints->yGroupCount = 0;
    }
    return 0;
}

int FrGetLayerCount(FR_CONTEXT* ctx) {
    // Callers get at least 1, even before a layer table exists.
    if (!ctx->areas.layers.entries || ctx->areas.layers.count == 0) return 1;
    return ctx->areas.layers.count;
}

int FrGetLayerColor(FR_CONTEXT* ctx, int index, FR_COLOR_INFO* colour) {
    if (!colour) return 0;
    // The defaults are written first, so an index out of range yields kind 0 with zero colours.
    // The return value is 0 in that case as well and does not tell the two apart.
    colour->kind = 0;
    colour->red = colour->green = colour->blue = 0;
    const FR_LAYER_TABLE& t = ctx->areas.layers;
    if (t.entries && index >= 0 && index < t.count) *colour = t.entries[index].color;
    return 0;
}

// Both areas must be open. They are wiped first, so addresses from an earlier call then lead to
// zeroed or re-cut memory. The order of the Take calls fixes the layout, and nothing is written
// through the pieces until both overflow checks have passed.
int frr_set_char_info_area_addr(FR_CONTEXT* ctx, FR_AREA_TABLE* table) {
    if (!ctx->inAddress) return FR_ERR_NO_IN_AREA;
    if (!ctx->outAddress) return FR_ERR_NOT_OPEN;
    std::memset(ctx->inAddress, 0, static_cast<std::size_t>(ctx->inSize));
    std::memset(ctx->outAddress, 0, static_cast<std::size_t>(ctx->outSize));
    const std::int64_t n = ctx->pointCapacity;
    Carver in{ctx->inAddress, ctx->inSize};
    // Has to be the first piece, because FrCloseInShapeArea clears a head at the very start of the
    // block.
    auto* head = in.Take<FR_IN_SHAPE_HEAD>();
    auto* info = in.Take<FR_CHAR_INFO>();
    auto* glyphBox = in.Take<std::int64_t>(4);
    auto* fontBox = in.Take<std::int64_t>(4);
    auto* xs = in.Take<std::int64_t>(n);
    auto* ys = in.Take<std::int64_t>(n);
    auto* hints = in.Take<FR_HINT_TABLES>();
    auto* blue = in.Take<FR_BLUE_ZONE>(ctx->blueCount);
    auto* xStem = in.Take<FR_STEM>(ctx->xStemCapacity);
    auto* yStem = in.Take<FR_STEM>(ctx->yStemCapacity);
    auto* xGroup = in.Take<FR_HINT_GROUP>(ctx->xGroupCapacity);
    auto* yGroup = in.Take<FR_HINT_GROUP>(ctx->yGroupCapacity);
    auto* width = in.Take<FR_CHAR_WIDTH>();
    auto* indexList = in.Take<std::int32_t>(n);
    auto* elements = in.Take<std::uint8_t>(ElementListBytes(ctx));
    // Room for the interpreter state and its two saved copies; the states
    // themselves are kept in the context.
    in.Take<std::uint8_t>(3 * kStateSize);
    if (in.overflow) return FR_ERR_IN_AREA_SMALL;

    Carver out{ctx->outAddress, ctx->outSize};
    auto* list = out.Take<FR_POINT_LIST>();
    auto* flags = out.Take<std::int64_t>(n);
    auto* dxs = out.Take<std::int64_t>(n);
    auto* dys = out.Take<std::int64_t>(n);
    // One entry more than the capacity reported in the table.
    auto* layers = out.Take<FR_LAYER>(ctx->layerCapacity + 1);
    if (out.overflow) return FR_ERR_IN_AREA_SMALL;

    head->self = head;
    head->indexList = indexList;
    head->indexCapacity = n;
    head->elementList = elements;
    head->elementCapacity = ElementListBytes(ctx);
    head->state = &ctx->interp;
    head->saved[0] = &ctx->saved[0];
    head->saved[1] = &ctx->saved[1];
    head->stateSize = kStateSize;
    info->sizeTag = 128;
    info->elementCount = 1;
    info->glyphBox = glyphBox;
    info->fontBox = fontBox;
    hints->sizeTag = 96;
    hints->blue = blue;
    hints->blueCapacity = ctx->blueCount;
    hints->xStem = xStem;
    hints->xStemCapacity = ctx->xStemCapacity;
    hints->yStem = yStem;
    hints->yStemCapacity = ctx->yStemCapacity;
    hints->xGroup = xGroup;
    hints->xGroupCapacity = ctx->xGroupCapacity;
    hints->yGroup = yGroup;
    hints->yGroupCapacity = ctx->yGroupCapacity;
    width->sizeTag = 56;
    list->sizeTag = 56;
    list->capacity = static_cast<std::int32_t>(n);
    list->flags = flags;
    // These two arrays come from the in area, while the list and its other arrays come from the
    // out area; closing either area therefore affects this list.
    list->x = xs;
    list->y = ys;
    list->dx = dxs;
    list->dy = dys;
    table->sizeTag = 64;
    table->charInfo = info;
    table->pointList = list;
    table->hints = hints;
    table->charWidth = width;
    table->layers.sizeTag = 24;
    table->layers.count = 1;
    table->layers.capacity = static_cast<std::uint16_t>(ctx->layerCapacity);
    table->layers.entries = layers;
    return 0;
}

}  // namespace ngxcore
