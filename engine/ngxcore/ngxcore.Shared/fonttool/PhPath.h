#pragma once
// The font tool side of the outline font library: affine matrices, an integer
// square root and point lists that collect flattened outlines.
#include <cstdint>

#include "fontplatform/FontPlatform.h"
#include "fonttool/QDate.h"

namespace ngxcore {

struct CTM {
    float a, b, c, d, tx, ty;
};
struct DCTM {
    double a, b, c, d, tx, ty;
};

constexpr int PH_ERR_POINT_LIST = -23089;
constexpr int PH_ERR_SINGULAR = -23090;

int ph_calc_invert_ctm(const CTM* src, CTM* dst);
int ph_calc_invert_dctm(const DCTM* src, DCTM* dst);
void ph_combine_ctm(const CTM* first, const CTM* second, CTM* out);
void ph_combine_dctm(const DCTM* first, const DCTM* second, DCTM* out);
double ph_dctm_x(const DCTM* m, double x, double y);
double ph_dctm_y(const DCTM* m, double x, double y);
std::int64_t ph_int_dctm_x(const DCTM* m, double x, double y);
std::int64_t ph_int_dctm_y(const DCTM* m, double x, double y);
std::int64_t ph_isqrt(std::int64_t n);

struct PH_POINT_LIST {
    HGLOBAL hPoints;
    std::int32_t capacity;
    std::int32_t count;  // negative: the list is unusable
    std::int16_t xMin, yMin, xMax, yMax;
    std::int16_t startX, startY;
    std::int16_t curX, curY;
};

struct PH_REAL_POINT_LIST {
    HGLOBAL hPoints;
    std::int32_t capacity;
    std::int32_t count;
    float xMin, yMin, xMax, yMax;
    float startX, startY;
    float curX, curY;
};

struct PH_MULTI_POINT_LIST {
    HGLOBAL hLists;
    std::int32_t capacity;
    std::int32_t count;
    std::int16_t xMin, yMin, xMax, yMax;
};

// A point of a stored path; only the kind and the position are ours.
struct PH_PATH_POINT {
    std::uint8_t kind;
    std::uint8_t reserved;
    std::int16_t x, y;
    std::uint8_t producer[82];
};
static_assert(sizeof(PH_PATH_POINT) == 88);

struct PH_DPATH {
    HGLOBAL hPoints;
    std::int32_t count;
    std::int32_t prefer;  // set: stays unmarked when a duplicate is found
    std::int16_t xMin, yMin, xMax, yMax;
    std::uint8_t producer[96];
    std::int32_t duplicate;
    std::int32_t mark;
};
static_assert(sizeof(PH_DPATH) == 128);
constexpr std::uint64_t PH_DPATH_CALLER_BYTES = 120;

struct PH_DPATH_LIST {
    HGLOBAL hPaths;
    std::int32_t capacity;
    std::int32_t count;
    std::int32_t entrySize;
};

void ph_pl_init(PH_POINT_LIST* list);
void ph_pl_end(PH_POINT_LIST* list);
int ph_pl_add(PH_POINT_LIST* list, std::int64_t x, std::int64_t y);
int ph_pl_moveto(PH_POINT_LIST* list, std::int64_t x, std::int64_t y);
int ph_pl_lineto(PH_POINT_LIST* list, std::int64_t x, std::int64_t y);
int ph_pl_curveto(PH_POINT_LIST* list, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                  std::int64_t x3, std::int64_t y3, std::int64_t tolerance);
int ph_pl_close_path(PH_POINT_LIST* list);
// The four points in 1/8 units.
int ph_pl_expand_bezier(PH_POINT_LIST* list, const std::int64_t* x, const std::int64_t* y, std::int64_t tolerance);

void ph_rpl_init(PH_REAL_POINT_LIST* list);
void ph_rpl_end(PH_REAL_POINT_LIST* list);
int ph_rpl_add(PH_REAL_POINT_LIST* list, double x, double y);
int ph_rpl_moveto(PH_REAL_POINT_LIST* list, double x, double y);
int ph_rpl_lineto(PH_REAL_POINT_LIST* list, double x, double y);
int ph_rpl_curveto(PH_REAL_POINT_LIST* list, double x1, double y1, double x2, double y2, double x3, double y3,
                   double tolerance);
int ph_rpl_close_path(PH_REAL_POINT_LIST* list);
int ph_rpl_expand_bezier(PH_REAL_POINT_LIST* list, const double* x, const double* y, double tolerance);
int ph_rpl_get(PH_REAL_POINT_LIST* list, std::int32_t index, float* x, float* y);
int ph_rpl_ctm_change(PH_REAL_POINT_LIST* list, const CTM* m);

int ph_pl_st_add_mpl(PH_MULTI_POINT_LIST* multi, const PH_POINT_LIST* list);
void ph_mpl_end(PH_MULTI_POINT_LIST* multi);

int ph_add_dpath_list(PH_DPATH_LIST* list, const PH_DPATH* path);
void ph_free_dpath_list(PH_DPATH_LIST* list);
void ph_path_point_list_end(PH_DPATH* path);
int ph_check_duplicate_path(PH_DPATH_LIST* list, std::int32_t* duplicates);

void ph_current_date_get(Q_DATE* date);

}  // namespace ngxcore
