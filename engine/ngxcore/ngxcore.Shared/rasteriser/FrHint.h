#pragma once
// The hint transforms of path scaling: per axis, a control table of (font
// coordinate, device coordinate) pairs bends the plain affine map so that the
// glyph box, the blue zones, the stems and the hint groups land on whole
// device pixels.
#include <cstdint>

#include "rasteriser/FrTypes.h"

namespace ngxcore {

struct FR_CTT_ENTRY {
    std::int64_t source, target;
    std::int64_t flags;  // 1 blue zone, 2 stem (pair number << 16), 4 range, 8 width, 0x10 slope cached
    std::int64_t slope;
};

struct FR_RUN_ENTRY {
    std::int64_t roundedWidth, scaledWidth, roundedGap, scaledGap, index;
};

struct FR_AXIS_RANGE {
    std::int64_t fontMin, fontMax, deviceMin, deviceMax;
};

// Hint switches.
constexpr std::int64_t FR_HS_GRID = 1;
constexpr std::int64_t FR_HS_STEM = 2;
constexpr std::int64_t FR_HS_FLATTEN = 4;
constexpr std::int64_t FR_HS_DEPTH = 8;
constexpr std::int64_t FR_HS_ZONE_FLAT = 0x10;

// Stem working flags added by the transforms.
constexpr std::int64_t FR_LW_LOW_TIED = 0x2000000;
constexpr std::int64_t FR_LW_HIGH_TIED = 0x4000000;
constexpr std::int64_t FR_LW_LOW_GIVEN = 0x8000000;
constexpr std::int64_t FR_LW_HIGH_GIVEN = 0x10000000;
constexpr std::int64_t FR_STEM_TRIO = 1 << 24;

struct FR_TRANS_WORK {
    HGLOBAL handle;
    std::int64_t switches;
    std::int32_t pointCount, elementCount;
    const std::int64_t* flags;
    FR_BLUE_ZONE* blue;
    std::int32_t blueCount;
    FR_CTT_ENTRY* ctt;
    std::int32_t cttCount, cttCapacity;
    std::int64_t* bbox;
    FR_AXIS_RANGE* range;
    std::uint8_t normalisation;
    std::int64_t scale, cross, translation;
    const std::int64_t* primary;
    const std::int64_t* other;
    std::int64_t* device;
    std::int32_t align;
    FR_STEM* stems;
    std::int32_t stemCount;
    FR_HINT_GROUP* groups;
    std::int32_t groupCount;
    FR_RUN_ENTRY* run;
    std::int32_t runCount;
    std::int64_t cwStart, cwEnd, cwWidth, cwFitStart, cwFitEnd;
    std::int32_t cwTouch;
    std::int64_t mark;
    std::int32_t bucket[8];
    FR_AXIS_RANGE rangeRecord;
};

// Reduced product, exact product and rounding to the nearest pixel.
inline std::int64_t FrP(std::int64_t s, std::int64_t v) {
    return ((v >> 12) * s) >> 4;
}
std::int64_t fr_mul_1616_1616(std::int64_t a, std::int64_t b);
inline std::int64_t FrR(std::int64_t v) {
    return (v + 0x8000) & ~std::int64_t(0xFFFF);
}

int fr_trans_bbox_scale(FR_TRANS_WORK* w);
int fr_trans_gridf(FR_TRANS_WORK* w);
int fr_trans_bbox_round(FR_TRANS_WORK* w);
int fr_trans_bluev(FR_TRANS_WORK* w);
int fr_trans_bluev_check_block(FR_TRANS_WORK* w, int element);
int fr_trans_charw_small(FR_TRANS_WORK* w);
int fr_trans_charw_large(FR_TRANS_WORK* w);
int fr_trans_charw_check_block(FR_TRANS_WORK* w, int element);
int fr_trans_charw_check(FR_TRANS_WORK* w);
int fr_trans_lw_check(FR_TRANS_WORK* w);
int fr_trans_lw_single(FR_TRANS_WORK* w, FR_STEM* stem, FR_CTT_ENTRY* table, int* position);
int fr_trans_lw_3pair(FR_TRANS_WORK* w, FR_STEM* stem, FR_CTT_ENTRY* table, int* position);
int fr_trans_lw_pair(FR_TRANS_WORK* w, FR_STEM* stem, int count, FR_CTT_ENTRY* table, int* position);
void sort_wtable_lw_index(FR_RUN_ENTRY* table, int count);
int fr_trans_ctt_make_small(FR_TRANS_WORK* w, int element);
int fr_trans_ctt_make_large(FR_TRANS_WORK* w);
void sort_cttable(FR_CTT_ENTRY* table, int count);
int fr_trans_ctt_chk(FR_TRANS_WORK* w);
int fr_trans_coord_small(FR_TRANS_WORK* w, int element);
int fr_trans_coord_large(FR_TRANS_WORK* w);
std::int64_t get_trg_by_ctt_small_bv_ignore(std::int64_t* out, std::int64_t c, const FR_CTT_ENTRY* table, int count,
                                            std::int64_t scale, std::int64_t translation);
int fr_trans_coord_small_2_para(FR_TRANS_WORK* w);
int fr_trans_coord_large_2_para(FR_TRANS_WORK* w);
int fr_trans_coord_ign_hint_small(FR_TRANS_WORK* w, std::int64_t translation);
int fr_trans_coord_ign_hint_small_2(FR_TRANS_WORK* w, std::int64_t translation);
int fr_trans_coord_ign_hint_large(FR_TRANS_WORK* w);
int fr_trans_flex(FR_TRANS_WORK* w);
int trans_path(FR_TRANS_WORK* w);
// The hint switches path scaling takes from the pixel size and the thresholds.
std::int64_t fr_scale_hint_switches(const FR_CHAR_INFO* info);

}  // namespace ngxcore
