#pragma once
// The outline rasteriser's engine context and the per-character records its
// stages share: the font access and charstring interpreter fill them, path
// scaling and hinting place the points, the shape-vector maker reads them.
// Numbers are 64-bit; coordinates are 16.16 fixed point.
#include <cstdint>

#include "fontplatform/FontPlatform.h"

namespace ngxcore {

struct FR_CONTEXT;

// Result codes.
constexpr int FR_ERR_NO_GLYPH = -10000;
constexpr int FR_ERR_NO_FONT = -10003;
constexpr int FR_ERR_MAGIC = -10100;
constexpr int FR_ERR_VERSION = -10101;
constexpr int FR_ERR_GRYP = -10102;
constexpr int FR_ERR_NO_IN_AREA = -10103;
constexpr int FR_ERR_UNDEFINED = -10104;
constexpr int FR_ERR_STEM_FULL = -10105;
constexpr int FR_ERR_MOVE_FULL = -10106;
constexpr int FR_ERR_LINE_FULL = -10107;
constexpr int FR_ERR_CURVE_FULL = -10108;
constexpr int FR_ERR_NO_ELEMENT = -10109;
constexpr int FR_ERR_GROUP_FULL = -10110;
constexpr int FR_ERR_INDEX_FULL = -10111;
constexpr int FR_ERR_GROUP_INDEX = -10115;
constexpr int FR_ERR_VARIANT = -10118;
constexpr int FR_ERR_NOT_OPEN = -10119;
constexpr int FR_ERR_IN_AREA_SMALL = -10120;
constexpr int FR_ERR_CALL_DEPTH = -10121;
constexpr int FR_ERR_COMPOSITE_DEPTH = -10125;
// An offset, count or length of the font that leads outside its image.
constexpr int FR_ERR_OUTSIDE = -10130;
// A character whose commands, with those of the glyphs it calls, run past
// the work any picture takes.
constexpr int FR_ERR_WORK = -10131;
constexpr int FR_ERR_NEW_LAYER = -10876;
constexpr int FR_ERR_LAYER_COLOUR = -10877;
constexpr int FR_ERR_LAYER_VALUE2 = -10887;
constexpr int FR_ERR_LAYER_VALUE3 = -10889;
constexpr int FR_ERR_LAYER_VALUE = -10890;
constexpr int FR_ERR_SV_STAMP = -10879;
constexpr int FR_ERR_SV_LAYER = -10878;
constexpr int FR_ERR_SV_EMPTY = -10880;
constexpr int FR_ERR_SV_ALLOC = -300;
constexpr int FR_ERR_SV_GROW = -301;
constexpr int FR_ERR_SCALE_ALLOC = -201;

// Point flags.
constexpr std::int64_t FR_PT_START = 0;
constexpr std::int64_t FR_PT_LINE = 1;
constexpr std::int64_t FR_PT_CURVE = 2;
constexpr std::int64_t FR_PT_CONTROL = 4;
constexpr std::int64_t FR_PT_LAST = 0x80;
constexpr std::int64_t FR_PT_MARK100 = 0x100;
constexpr std::int64_t FR_PT_MARK_X = 0x200;
constexpr std::int64_t FR_PT_MARK_Y = 0x400;

struct FR_CHAR_METRICS {
    std::int64_t pitch1, pitch2;
    std::int64_t xMin, yMin, xMax, yMax;
    std::int64_t third;
    std::uint8_t obliqueMode;
};

struct FR_CHAR_INFO {
    std::int64_t sizeTag;  // 128
    std::int32_t elementCount;
    std::int64_t* glyphBox;  // 16.16: x min, x max, y min, y max
    std::int64_t* fontBox;   // font units, same order
    std::int64_t ctm[6];     // a, b, c, d, tx, ty
    std::int64_t pixelSize;
    std::int64_t thresholds[5];  // stem, group flattening, group depth, grid, zone flattening
};

struct FR_POINT_LIST {
    std::int64_t sizeTag;  // 56
    std::int32_t count, capacity;
    std::int64_t* flags;
    std::int64_t* x;
    std::int64_t* y;
    std::int64_t* dx;
    std::int64_t* dy;
};

struct FR_BLUE_ZONE {
    std::int64_t bottom, top;
    std::int64_t fittedBottom, fittedTop;
    std::int64_t flags;  // bit 0: bottom unused, bit 4: top unused (current element)
};

struct FR_STEM {
    std::int64_t low, high, width;
    std::int64_t flags;  // element << 16 | kind bits
    std::int64_t fittedLow, fittedHigh, scaledWidth, workFlags;
};

struct FR_HINT_GROUP {
    std::int32_t reference;
    std::int32_t* indices;
    std::int32_t count, count2;
};

struct FR_HINT_TABLES {
    std::int64_t sizeTag;  // 96
    FR_BLUE_ZONE* blue;
    std::int32_t blueCount, blueCapacity;
    FR_STEM* xStem;
    std::int32_t xStemCount, xStemCapacity;
    FR_STEM* yStem;
    std::int32_t yStemCount, yStemCapacity;
    FR_HINT_GROUP* xGroup;
    std::int32_t xGroupCount, xGroupCapacity;
    FR_HINT_GROUP* yGroup;
    std::int32_t yGroupCount, yGroupCapacity;
    std::int64_t axisControl;
};

struct FR_CHAR_WIDTH {
    std::int64_t sizeTag;  // 56
    std::int64_t xWidth, xStart, xEnd;
    std::int64_t yWidth, yStart, yEnd;
};

struct FR_COLOR_INFO {
    std::uint8_t kind;  // 0 none, 1 colour, 2 and 3 value kinds
    std::uint8_t red, green, blue;
    std::int64_t value1, value2;
};

struct FR_LAYER {
    std::uint16_t firstPoint;
    FR_COLOR_INFO color;
};

struct FR_LAYER_TABLE {
    std::int64_t sizeTag;  // 24
    std::uint16_t count, capacity;
    FR_LAYER* entries;
};

struct FR_AREA_TABLE {
    std::int64_t sizeTag;  // 64
    FR_CHAR_INFO* charInfo;
    FR_POINT_LIST* pointList;
    FR_HINT_TABLES* hints;
    FR_CHAR_WIDTH* charWidth;
    FR_LAYER_TABLE layers;
};

struct FR_SV_BUFFER {
    HGLOBAL handle;
    std::int64_t capacity;  // words
    std::int64_t used;      // words
    std::int64_t elementSize;
};

// The head of the in-shape area.
struct FR_IN_SHAPE_HEAD {
    void* self;
    std::int32_t* indexList;
    std::int64_t indexCapacity;
    std::uint8_t* elementList;
    std::int64_t elementCapacity;
    void* state;
    void* saved[2];
    std::int64_t stateSize;
};

// One character's interpreter state. Font positions are byte offsets into
// the font image, so every read can be checked against the image's length.
struct FR_INTERP_STATE {
    void* inShape;
    FR_CONTEXT* ctx;
    FR_CHAR_METRICS* metrics;
    FR_CHAR_METRICS privateMetrics;
    std::uint64_t fontHeader, fontInfo;
    std::uint64_t cmd, opd;
    std::uint16_t encoding;
    std::int32_t opdPhase, cmdPhase;
    const std::int64_t* slantShift;
    std::int32_t shear;
    std::int32_t metricsSet;
    std::int32_t* indexList;
    std::int32_t indexCapacity, indexUsed;
    std::uint8_t* elementList;
    std::int32_t elementCapacity;
    std::int32_t depth;
    std::int64_t glyphId;
    std::int64_t baseX, baseY, accX, accY, originX, originY, curX, curY;
    std::int32_t curElement, curPoint, contourStart;
    // x start, y start, x reference, y reference, x wrap reference, y wrap
    // reference, x wrap end, y wrap end
    std::int32_t pending[8];
    FR_CHAR_INFO* charInfo;
    FR_POINT_LIST* points;
    std::int64_t *flags, *x, *y;
    FR_HINT_TABLES* hints;
    FR_LAYER_TABLE* layers;
    std::int32_t run;
    std::uint8_t extra[4];
    std::int32_t levels;
    std::uint8_t axisControl;
    std::uint16_t unused;
    std::uint16_t code;
    // The glyph box (font units) and oblique mode of the header read last.
    std::int64_t box[4];
    std::int32_t obliqueMode;
};

struct FR_CONTEXT {
    std::int64_t recordSize;
    std::int32_t scanKind, scanDropout, scanFillRule;
    HGLOBAL hOutput;
    std::int64_t outputWord, outputSize;
    std::uint8_t outputKind;
    void* outputAddress;
    FR_SV_BUFFER sv;
    std::int32_t svOwned;
    std::int32_t relayout;
    std::int32_t unusedWord, pointCapacity, elementParam, xStemCapacity, yStemCapacity, counterParam,
        xGroupCapacity, yGroupCapacity, blueCount, layerCapacity;
    std::int16_t fontXMax, fontXMin, fontYMax, fontYMin;
    FR_AREA_TABLE areas;
    std::int64_t fixedSize, scratchSize, scaleWorkSize, scanWorkSize, workSize1, workSize2;
    std::int64_t reservedSize[4], reservedOffset[4];
    const std::uint8_t* font;  // the font being read and its length
    std::uint64_t fontLength;
    const std::uint8_t* homeFont;  // the current font (font id fontId)
    std::uint64_t homeFontLength;
    std::int32_t header5, header7;
    std::uint64_t blueTable;
    std::int32_t blueTableCount, variantCount, variantIndex;
    std::int32_t scanParam;
    std::uint16_t fontId;
    std::int64_t glyphId;
    std::int32_t version;
    std::int16_t thresholds[5];
    std::int64_t globalSize;
    std::uint8_t* globalAddress;
    HGLOBAL hGlobal;
    std::int64_t inSize;
    std::uint8_t* inAddress;
    HGLOBAL hIn;
    std::int64_t outSize;
    std::uint8_t* outAddress;
    HGLOBAL hOut;
    std::int32_t clipFlags;
    std::int32_t clip[4];
    // Stream bytes and nibbles read and glyph calls made for the current
    // character so far.
    std::int64_t streamReads;
    std::int32_t glyphCallsRun;
    FR_INTERP_STATE interp;
    FR_INTERP_STATE saved[2];
};

// The size stamp every shape-vector call checks.
constexpr std::int64_t FR_CONTEXT_STAMP = sizeof(FR_CONTEXT);

// Context and work areas.
int frr_calc_gmem_size(FR_CONTEXT* ctx);
int FrOpenGlobalWork(FR_CONTEXT* ctx);
int FrCloseGlobalWork(FR_CONTEXT* ctx);
int FrOpenInShapeArea(FR_CONTEXT* ctx);
int FrCloseInShapeArea(FR_CONTEXT* ctx);
int FrOpenOutShapeArea(FR_CONTEXT* ctx);
int FrCloseOutShapeArea(FR_CONTEXT* ctx);
int FrCloseOutputArea(FR_CONTEXT* ctx);
int fr_close_rom_char(FR_CONTEXT* ctx);
int FrGetLayerCount(FR_CONTEXT* ctx);
int FrGetLayerColor(FR_CONTEXT* ctx, int index, FR_COLOR_INFO* colour);
int frr_set_char_info_area_addr(FR_CONTEXT* ctx, FR_AREA_TABLE* table);
std::int64_t fr_rom_in_fix_size(FR_CONTEXT* ctx);
std::int64_t fr_rom_out_fix_size(FR_CONTEXT* ctx);
std::int32_t fr_scale_work_size(FR_CONTEXT* ctx);
std::int32_t fr_xyscan_work_size(FR_CONTEXT* ctx);

// Font directory and glyph access. fr_font_initialize takes the image's
// length so that nothing the header names is read outside it.
int fr_font_initialize(FR_CONTEXT* ctx, const std::uint8_t* font, std::uint64_t length);
int fr_open_rom_char(FR_CONTEXT* ctx, std::uint32_t code, FR_CHAR_METRICS* metrics, std::int64_t slant,
                     std::int64_t shift, std::int64_t dx, std::int64_t dy);
int fr_get_rom_char_pitch(FR_CONTEXT* ctx, std::uint32_t code, FR_CHAR_METRICS* metrics);
int frr_search_and_get_gryph_head(FR_INTERP_STATE* st, std::uint32_t fontId, std::uint32_t code);
int frr_offset_and_ctm_check(FR_INTERP_STATE* st);

// The container of several fonts in sections (process-wide; nothing in the
// engine registers one, so only the font handed over directly is read).
struct FR_SECTION_SEARCH {
    char type[4];
    std::int32_t direction;  // bit 0 set: forwards from the first section
    std::int32_t next;
    const std::uint8_t* found;
};
void FrSetRomDataAreaAddr(const std::uint8_t* image, std::uint64_t length);
const std::uint8_t* frr_get_font_addr(std::uint32_t fontId);
const std::uint8_t* frr_get_ofd_addr(std::uint32_t fontId);
int SectionFirstFind_FUNC(FR_SECTION_SEARCH* search);
int SectionNextFind_FUNC(FR_SECTION_SEARCH* search);
int fr_initialize(FR_CONTEXT* ctx, std::uint32_t fontCode);

// Charstring interpreter.
int frr_get_gryph_data(FR_INTERP_STATE* st);
int read_num(FR_INTERP_STATE* st, int count, std::int64_t* out);
int close_path(FR_INTERP_STATE* st);

// Path scaling.
int fr_scale_path(FR_CONTEXT* ctx);
std::int64_t fr_mul_1616_1616(std::int64_t a, std::int64_t b);

// Shape-vector output.
int fr_layer_sv_make(FR_CONTEXT* ctx, int layer);
int fr_sv_make(FR_CONTEXT* ctx);
// A cubic segment: start, two controls, end (16.16).
struct FR_BEZIER {
    std::int64_t x[4];
    std::int64_t y[4];
};
// Flattens the curve in stack[0] (a stack of 16 segments), appending its end
// points at *position of the locked words, growing the buffer past *limit;
// 0 or -301.
int fr_bezier_to_sv(FR_BEZIER* stack, std::int64_t** words, std::int64_t* position, std::int64_t* limit,
                    FR_SV_BUFFER* buffer);
// The points first to end - 1; fr_sv_make_entry is the same from point 0.
int fr_sv_make_entry_range(int first, int end, const std::int64_t* flags, const std::int64_t* x,
                           const std::int64_t* y, FR_SV_BUFFER* buffer);
int fr_sv_make_entry(FR_CONTEXT* ctx, int count, const std::int64_t* flags, const std::int64_t* x,
                     const std::int64_t* y, FR_SV_BUFFER* buffer);
void* FrSvDataLock(FR_CONTEXT* ctx, std::uint64_t* size);
int FrSvDataUnlock(FR_CONTEXT* ctx);
int fr_sv_make_end(FR_CONTEXT* ctx);

}  // namespace ngxcore
