#include <cmath>
#include <cstring>

#include "fonttool/PhPath.h"

namespace ngxcore {

namespace {

// Subdivision halves the control polygon each level; past this depth the
// pieces are far below a unit, so the segment is taken as it is.
constexpr int kMaxDepth = 32;

template <typename List, typename Point>
Point* GrowFor(List* list) {
    if (list->count >= list->capacity) {
        const std::uint64_t bytes = static_cast<std::uint64_t>(list->capacity + 32) * sizeof(Point) * 2;
        HGLOBAL h = list->hPoints ? GlobalReAlloc(list->hPoints, bytes, GMEM_MOVEABLE)
                                  : GlobalAlloc(GHND, bytes);
        if (!h) return nullptr;
        list->hPoints = h;
        list->capacity += 32;
    }
    return static_cast<Point*>(GlobalLock(list->hPoints));
}

template <typename List, typename V>
int Add(List* list, V x, V y) {
    if (list->count < 0) return PH_ERR_POINT_LIST;
    if (list->count > 0 && x == list->curX && y == list->curY) return 0;
    V* points = GrowFor<List, V>(list);
    if (!points) return 0;
    if (list->count == 0) {
        list->startX = x;
        list->startY = y;
        list->xMin = list->xMax = x;
        list->yMin = list->yMax = y;
    } else {
        if (x < list->xMin) list->xMin = x;
        if (x > list->xMax) list->xMax = x;
        if (y < list->yMin) list->yMin = y;
        if (y > list->yMax) list->yMax = y;
    }
    list->curX = x;
    list->curY = y;
    points[2 * list->count] = x;
    points[2 * list->count + 1] = y;
    ++list->count;
    return 0;
}

std::int64_t Div8Round(std::int64_t v) {
    return v >= 0 ? (v + 4) / 8 : (v - 4) / 8;
}

int ExpandInt(PH_POINT_LIST* list, const std::int64_t* x, const std::int64_t* y, std::int64_t tol, int depth) {
    const std::int64_t m = (x[3] - x[0]) / 8, o = (y[3] - y[0]) / 8;
    const std::int64_t chord2 = m * m + o * o;
    bool accept;
    if (chord2 < 2) {
        const std::int64_t ax = (x[2] - x[3]) / 8, ay = (y[2] - y[3]) / 8;
        const std::int64_t bx = (x[1] - x[0]) / 8, by = (y[1] - y[0]) / 8;
        accept = ph_isqrt(ax * ax + ay * ay) < tol && ph_isqrt(bx * bx + by * by) < tol;
    } else {
        const std::int64_t len = ph_isqrt(chord2);
        const std::int64_t d2 = (o * (x[2] - x[3]) / 8 - m * (y[2] - y[3]) / 8) / len;
        const std::int64_t d1 = (o * (x[1] - x[0]) / 8 - m * (y[1] - y[0]) / 8) / len;
        accept = std::llabs(d2) < tol && std::llabs(d1) < tol;
    }
    if (accept || depth >= kMaxDepth)
        return Add(list, static_cast<std::int16_t>(Div8Round(x[3])), static_cast<std::int16_t>(Div8Round(y[3])));
    const std::int64_t lx[4] = {x[0], (x[0] + x[1]) / 2, (x[0] + 2 * x[1] + x[2]) / 4,
                                (x[0] + 3 * x[1] + 3 * x[2] + x[3]) / 8};
    const std::int64_t ly[4] = {y[0], (y[0] + y[1]) / 2, (y[0] + 2 * y[1] + y[2]) / 4,
                                (y[0] + 3 * y[1] + 3 * y[2] + y[3]) / 8};
    const std::int64_t rx[4] = {lx[3], (x[1] + 2 * x[2] + x[3]) / 4, (x[2] + x[3]) / 2, x[3]};
    const std::int64_t ry[4] = {ly[3], (y[1] + 2 * y[2] + y[3]) / 4, (y[2] + y[3]) / 2, y[3]};
    if (int rc = ExpandInt(list, lx, ly, tol, depth + 1); rc < 0) return rc;
    return ExpandInt(list, rx, ry, tol, depth + 1);
}

int ExpandReal(PH_REAL_POINT_LIST* list, const double* x, const double* y, double tol, int depth) {
    const double m = x[3] - x[0], o = y[3] - y[0];
    const float len = std::sqrt(static_cast<float>(m * m + o * o));
    bool accept;
    if (len > 1) {
        const double d2 = (o * (x[2] - x[3]) - m * (y[2] - y[3])) / len;
        const double d1 = (o * (x[1] - x[0]) - m * (y[1] - y[0])) / len;
        accept = std::fabs(d2) <= tol && std::fabs(d1) <= tol;
    } else {
        accept = std::hypot(x[2] - x[3], y[2] - y[3]) <= tol && std::hypot(x[1] - x[0], y[1] - y[0]) <= tol;
    }
    if (accept || depth >= kMaxDepth) return Add(list, static_cast<float>(x[3]), static_cast<float>(y[3]));
    const double lx[4] = {x[0], (x[0] + x[1]) / 2, (x[0] + 2 * x[1] + x[2]) / 4,
                          (x[0] + 3 * x[1] + 3 * x[2] + x[3]) / 8};
    const double ly[4] = {y[0], (y[0] + y[1]) / 2, (y[0] + 2 * y[1] + y[2]) / 4,
                          (y[0] + 3 * y[1] + 3 * y[2] + y[3]) / 8};
    const double rx[4] = {lx[3], (x[1] + 2 * x[2] + x[3]) / 4, (x[2] + x[3]) / 2, x[3]};
    const double ry[4] = {ly[3], (y[1] + 2 * y[2] + y[3]) / 4, (y[2] + y[3]) / 2, y[3]};
    if (int rc = ExpandReal(list, lx, ly, tol, depth + 1); rc < 0) return rc;
    return ExpandReal(list, rx, ry, tol, depth + 1);
}

}  // namespace

void ph_pl_init(PH_POINT_LIST* list) {
    *list = PH_POINT_LIST{};
}

void ph_pl_end(PH_POINT_LIST* list) {
    GlobalFree(list->hPoints);
    list->hPoints = 0;
    list->capacity = list->count = 0;
    list->xMin = list->yMin = list->xMax = list->yMax = 0;
}

int ph_pl_add(PH_POINT_LIST* list, std::int64_t x, std::int64_t y) {
    return Add(list, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
}

int ph_pl_moveto(PH_POINT_LIST* list, std::int64_t x, std::int64_t y) {
    const int rc = ph_pl_add(list, x, y);
    if (rc == 0) {
        list->startX = static_cast<std::int16_t>(x);
        list->startY = static_cast<std::int16_t>(y);
    }
    return rc;
}

int ph_pl_lineto(PH_POINT_LIST* list, std::int64_t x, std::int64_t y) {
    return ph_pl_add(list, x, y);
}

int ph_pl_expand_bezier(PH_POINT_LIST* list, const std::int64_t* x, const std::int64_t* y, std::int64_t tolerance) {
    return ExpandInt(list, x, y, tolerance, 0);
}

int ph_pl_curveto(PH_POINT_LIST* list, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                  std::int64_t x3, std::int64_t y3, std::int64_t tolerance) {
    if (tolerance <= 0) tolerance = 1;
    const std::int64_t x[4] = {list->curX * 8LL, x1 * 8, x2 * 8, x3 * 8};
    const std::int64_t y[4] = {list->curY * 8LL, y1 * 8, y2 * 8, y3 * 8};
    return ph_pl_expand_bezier(list, x, y, tolerance);
}

int ph_pl_close_path(PH_POINT_LIST* list) {
    if (list->curX == list->startX && list->curY == list->startY) return 0;
    return ph_pl_add(list, list->startX, list->startY);
}

void ph_rpl_init(PH_REAL_POINT_LIST* list) {
    *list = PH_REAL_POINT_LIST{};
}

void ph_rpl_end(PH_REAL_POINT_LIST* list) {
    GlobalFree(list->hPoints);
    list->hPoints = 0;
    list->capacity = list->count = 0;
    list->xMin = list->yMin = list->xMax = list->yMax = 0;
}

int ph_rpl_add(PH_REAL_POINT_LIST* list, double x, double y) {
    return Add(list, static_cast<float>(x), static_cast<float>(y));
}

int ph_rpl_moveto(PH_REAL_POINT_LIST* list, double x, double y) {
    const int rc = ph_rpl_add(list, x, y);
    if (rc == 0) {
        list->startX = static_cast<float>(x);
        list->startY = static_cast<float>(y);
    }
    return rc;
}

int ph_rpl_lineto(PH_REAL_POINT_LIST* list, double x, double y) {
    return ph_rpl_add(list, x, y);
}

int ph_rpl_expand_bezier(PH_REAL_POINT_LIST* list, const double* x, const double* y, double tolerance) {
    return ExpandReal(list, x, y, tolerance, 0);
}

int ph_rpl_curveto(PH_REAL_POINT_LIST* list, double x1, double y1, double x2, double y2, double x3, double y3,
                   double tolerance) {
    if (tolerance <= 0) tolerance = 1;
    const double x[4] = {list->curX, x1, x2, x3};
    const double y[4] = {list->curY, y1, y2, y3};
    return ph_rpl_expand_bezier(list, x, y, tolerance);
}

int ph_rpl_close_path(PH_REAL_POINT_LIST* list) {
    if (list->curX == list->startX && list->curY == list->startY) return 0;
    return ph_rpl_add(list, list->startX, list->startY);
}

int ph_rpl_get(PH_REAL_POINT_LIST* list, std::int32_t index, float* x, float* y) {
    const float* p = static_cast<const float*>(GlobalLock(list->hPoints));
    if (!p || index < 0 || index >= list->count) return PH_ERR_POINT_LIST;
    *x = p[2 * index];
    *y = p[2 * index + 1];
    return 0;
}

int ph_rpl_ctm_change(PH_REAL_POINT_LIST* list, const CTM* m) {
    float* p = static_cast<float*>(GlobalLock(list->hPoints));
    if (!p || list->count <= 0) return 0;
    for (std::int32_t i = 0; i < list->count; ++i) {
        float& x = p[2 * i];
        float& y = p[2 * i + 1];
        if (m) {
            const float nx = m->a * x + m->c * y + m->tx, ny = m->b * x + m->d * y + m->ty;
            x = nx;
            y = ny;
        }
        if (i == 0) {
            list->xMin = list->xMax = x;
            list->yMin = list->yMax = y;
        } else {
            list->xMin = std::fmin(list->xMin, x);
            list->xMax = std::fmax(list->xMax, x);
            list->yMin = std::fmin(list->yMin, y);
            list->yMax = std::fmax(list->yMax, y);
        }
    }
    return 0;
}

int ph_pl_st_add_mpl(PH_MULTI_POINT_LIST* multi, const PH_POINT_LIST* list) {
    if (multi->count < 0) return multi->count;
    if (multi->count >= multi->capacity) {
        const std::uint64_t bytes = static_cast<std::uint64_t>(multi->capacity + 8) * sizeof(PH_POINT_LIST);
        HGLOBAL h = multi->hLists ? GlobalReAlloc(multi->hLists, bytes, GMEM_MOVEABLE) : GlobalAlloc(GHND, bytes);
        if (!h) return 0;
        multi->hLists = h;
        multi->capacity += 8;
    }
    auto* lists = static_cast<PH_POINT_LIST*>(GlobalLock(multi->hLists));
    lists[multi->count] = *list;
    if (multi->count == 0) {
        multi->xMin = list->xMin;
        multi->yMin = list->yMin;
        multi->xMax = list->xMax;
        multi->yMax = list->yMax;
    } else {
        if (list->xMin < multi->xMin) multi->xMin = list->xMin;
        if (list->yMin < multi->yMin) multi->yMin = list->yMin;
        if (list->xMax > multi->xMax) multi->xMax = list->xMax;
        if (list->yMax > multi->yMax) multi->yMax = list->yMax;
    }
    ++multi->count;
    return 0;
}

void ph_mpl_end(PH_MULTI_POINT_LIST* multi) {
    if (auto* lists = static_cast<PH_POINT_LIST*>(GlobalLock(multi->hLists)))
        for (std::int32_t i = 0; i < multi->count; ++i) GlobalFree(lists[i].hPoints);
    GlobalFree(multi->hLists);
    multi->hLists = 0;
    multi->capacity = multi->count = 0;
}

int ph_add_dpath_list(PH_DPATH_LIST* list, const PH_DPATH* path) {
    if (list->count >= list->capacity) {
        const std::uint64_t bytes = static_cast<std::uint64_t>(list->capacity + 16) * sizeof(PH_DPATH);
        HGLOBAL h = list->hPaths ? GlobalReAlloc(list->hPaths, bytes, GMEM_MOVEABLE) : GlobalAlloc(GHND, bytes);
        if (!h) return 0;
        list->hPaths = h;
        list->capacity += 16;
        list->entrySize = sizeof(PH_DPATH);
    }
    auto* paths = static_cast<PH_DPATH*>(GlobalLock(list->hPaths));
    PH_DPATH& entry = paths[list->count++];
    std::memcpy(&entry, path, PH_DPATH_CALLER_BYTES);
    entry.duplicate = 0;
    entry.mark = 0;
    return 0;
}

void ph_path_point_list_end(PH_DPATH* path) {
    GlobalFree(path->hPoints);
    path->hPoints = 0;
    path->count = 0;
    path->xMin = path->yMin = path->xMax = path->yMax = 0;
}

void ph_free_dpath_list(PH_DPATH_LIST* list) {
    if (auto* paths = static_cast<PH_DPATH*>(GlobalLock(list->hPaths)))
        for (std::int32_t i = 0; i < list->count; ++i) GlobalFree(paths[i].hPoints);
    GlobalFree(list->hPaths);
    *list = PH_DPATH_LIST{};
}

namespace {

bool SamePoint(const PH_PATH_POINT& a, const PH_PATH_POINT& b) {
    return a.kind == b.kind && a.x == b.x && a.y == b.y;
}

// Path i's points 0 .. n-2 against path j's from start, forwards or backwards
// around the closed contour.
bool SameCycle(const PH_PATH_POINT* pi, const PH_PATH_POINT* pj, std::int32_t n, std::int32_t start, int step) {
    const std::int32_t ring = n - 1;
    std::int32_t k = start;
    for (std::int32_t t = 0; t < ring; ++t) {
        if (!SamePoint(pi[t], pj[k])) return false;
        k = (k + step + ring) % ring;
    }
    return true;
}

bool Duplicates(const PH_DPATH& a, const PH_DPATH& b) {
    if (a.count < 2 || a.count != b.count || !a.hPoints || !b.hPoints) return false;
    if (a.xMin != b.xMin || a.yMin != b.yMin || a.xMax != b.xMax || a.yMax != b.yMax) return false;
    const auto* pa = static_cast<const PH_PATH_POINT*>(GlobalLock(a.hPoints));
    const auto* pb = static_cast<const PH_PATH_POINT*>(GlobalLock(b.hPoints));
    const std::uint64_t need = static_cast<std::uint64_t>(a.count) * sizeof(PH_PATH_POINT);
    if (!pa || !pb || GlobalSize(a.hPoints) < need || GlobalSize(b.hPoints) < need) return false;
    const std::int32_t n = a.count;
    for (std::int32_t s = 0; s <= n - 2; ++s) {
        if (!SamePoint(pb[s], pa[0])) continue;
        return SameCycle(pa, pb, n, s, 1) || SameCycle(pa, pb, n, s, -1);
    }
    return false;
}

}  // namespace

int ph_check_duplicate_path(PH_DPATH_LIST* list, std::int32_t* duplicates) {
    *duplicates = 0;
    auto* paths = static_cast<PH_DPATH*>(GlobalLock(list->hPaths));
    if (!paths) return 0;
    for (std::int32_t i = 0; i < list->count; ++i) {
        if (paths[i].duplicate || paths[i].mark) continue;
        std::int32_t ref = i;
        for (std::int32_t j = i + 1; j < list->count; ++j) {
            if (paths[j].duplicate || paths[j].mark) continue;
            if (!Duplicates(paths[ref], paths[j])) continue;
            ++*duplicates;
            // A flagged reference met by an unflagged twin gives way to it, and
            // the twin carries on as the reference.
            if (paths[ref].prefer && !paths[j].prefer) {
                paths[ref].duplicate = 1;
                ref = j;
            } else {
                paths[j].duplicate = 1;
            }
        }
    }
    return 0;
}

}  // namespace ngxcore
