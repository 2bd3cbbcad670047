#include "canvas/DrawnRows.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "canvas/RasteriserReach.h"

namespace ngxcore {

namespace {

const cairo_user_data_key_t kDrawnRowsKey{};

// Cairo rounds its extents out to whole pixels from fixed-point bounds and
// the filters of images reach a little past them: two pixels more on every
// side are beyond all of that.
constexpr double kMargin = 2;

DrawnRows* Kept(cairo_surface_t* surface) {
    return surface ? static_cast<DrawnRows*>(cairo_surface_get_user_data(surface, &kDrawnRowsKey)) : nullptr;
}

// A device-space box; one whose far edges come before its near ones holds
// nothing.
struct Box {
    double x1, y1, x2, y2;
};

void Widen(DrawnRows& d, const Box& b, std::vector<int>& left, std::vector<int>& right) {
    if (std::isnan(b.x1) || std::isnan(b.y1) || std::isnan(b.x2) || std::isnan(b.y2)) {
        d.whole = true;
        return;
    }
    if (b.x1 > b.x2 || b.y1 > b.y2) return;
    auto clamp = [](double v, int limit) { return int(std::clamp(v, 0.0, double(limit))); };
    const int l = clamp(std::floor(b.x1) - kMargin, d.width), r = clamp(std::ceil(b.x2) + kMargin, d.width);
    const int t = clamp(std::floor(b.y1) - kMargin, d.height);
    const int bottom = clamp(std::ceil(b.y2) + kMargin, d.height);
    if (l >= r) return;
    for (int y = t; y < bottom; ++y) {
        left[size_t(y)] = std::min(left[size_t(y)], l);
        right[size_t(y)] = std::max(right[size_t(y)], r);
    }
}

void Widen(DrawnRows& d, const Box& b) { Widen(d, b, d.left, d.right); }

// The device box of a user-space box under the context's matrix.
Box ToDevice(cairo_t* cr, double x1, double y1, double x2, double y2) {
    double xs[4] = {x1, x2, x1, x2}, ys[4] = {y1, y1, y2, y2};
    for (int i = 0; i < 4; ++i) cairo_user_to_device(cr, &xs[i], &ys[i]);
    return {*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4),
            *std::max_element(ys, ys + 4)};
}

Box Intersection(const Box& a, const Box& b) {
    return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

// The spans of the page the context draws on, when what it draws lands where
// its matrix says; a group or a moved device lands elsewhere, which counts as
// the whole page.
DrawnRows* Drawing(cairo_t* cr) {
    cairo_surface_t* target = cairo_get_target(cr);
    DrawnRows* d = Kept(target);
    if (!d || d->whole) return nullptr;
    double ox = 0, oy = 0, sx = 1, sy = 1;
    cairo_surface_get_device_offset(target, &ox, &oy);
    cairo_surface_get_device_scale(target, &sx, &sy);
    if (cairo_get_group_target(cr) != target || ox != 0 || oy != 0 || sx != 1 || sy != 1) {
        d->whole = true;
        return nullptr;
    }
    return d;
}

// Whether the operator leaves the pixels outside what is laid alone; the
// others (and any Cairo may add) change all of the clip.
bool BoundedByShape(cairo_operator_t op) {
    switch (op) {
        case CAIRO_OPERATOR_IN:
        case CAIRO_OPERATOR_OUT:
        case CAIRO_OPERATOR_DEST_IN:
        case CAIRO_OPERATOR_DEST_ATOP:
            return false;
        default:
            return op >= CAIRO_OPERATOR_CLEAR && op <= CAIRO_OPERATOR_HSL_LUMINOSITY;
    }
}

Box ClipBox(cairo_t* cr) {
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    return ToDevice(cr, x1, y1, x2, y2);
}

Box PathBox(cairo_t* cr) {
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    return ToDevice(cr, x1, y1, x2, y2);
}

// What a pattern can lay: an image that ends at its edges covers its own
// rectangle (one pixel of its own more for the filter); any other, the
// clip.
Box PatternBox(cairo_t* cr, cairo_pattern_t* pattern, const Box& clip) {
    cairo_surface_t* image = nullptr;
    if (!pattern || cairo_pattern_get_type(pattern) != CAIRO_PATTERN_TYPE_SURFACE ||
        cairo_pattern_get_extend(pattern) != CAIRO_EXTEND_NONE ||
        cairo_pattern_get_surface(pattern, &image) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE)
        return clip;
    cairo_matrix_t toUser;
    cairo_pattern_get_matrix(pattern, &toUser);
    if (cairo_matrix_invert(&toUser) != CAIRO_STATUS_SUCCESS) return clip;
    const double w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    double xs[4] = {-1, w + 1, -1, w + 1}, ys[4] = {-1, -1, h + 1, h + 1};
    for (int i = 0; i < 4; ++i) {
        cairo_matrix_transform_point(&toUser, &xs[i], &ys[i]);
        cairo_user_to_device(cr, &xs[i], &ys[i]);
    }
    const Box laid{*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4),
                   *std::max_element(ys, ys + 4)};
    return Intersection(laid, clip);
}

}  // namespace

bool KeepDrawnRows(cairo_surface_t* page) {
    if (!page || cairo_surface_get_type(page) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    std::unique_ptr<DrawnRows> d;
    try {
        d = std::make_unique<DrawnRows>();
        d->width = cairo_image_surface_get_width(page);
        d->height = cairo_image_surface_get_height(page);
        d->left.assign(size_t(d->height), d->width);
        d->right.assign(size_t(d->height), 0);
        d->greyLeft = d->left;
        d->greyRight = d->right;
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (cairo_surface_set_user_data(page, &kDrawnRowsKey, d.get(), [](void* p) {
            delete static_cast<DrawnRows*>(p);
        }) != CAIRO_STATUS_SUCCESS)
        return false;
    d.release();
    return true;
}

const DrawnRows* DrawnRowsOf(cairo_surface_t* surface) {
    return Kept(surface);
}

void NoteFill(cairo_t* cr) {
    DrawnRows* d = Drawing(cr);
    if (!d) return;
    Widen(*d, BoundedByShape(cairo_get_operator(cr)) ? PathBox(cr) : ClipBox(cr));
}

void NoteStroke(cairo_t* cr) {
    DrawnRows* d = Drawing(cr);
    if (!d) return;
    if (!BoundedByShape(cairo_get_operator(cr))) {
        Widen(*d, ClipBox(cr));
        return;
    }
    const double reach = StrokeReach(cr);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const double dx = reach * std::hypot(m.xx, m.xy), dy = reach * std::hypot(m.yy, m.yx);
    const Box p = PathBox(cr);
    Widen(*d, {p.x1 - dx, p.y1 - dy, p.x2 + dx, p.y2 + dy});
}

void NotePaint(cairo_t* cr) {
    DrawnRows* d = Drawing(cr);
    if (!d) return;
    const Box clip = ClipBox(cr);
    Widen(*d, BoundedByShape(cairo_get_operator(cr)) ? PatternBox(cr, cairo_get_source(cr), clip) : clip);
}

void NoteMask(cairo_t* cr, cairo_pattern_t* mask) {
    DrawnRows* d = Drawing(cr);
    if (!d) return;
    const Box clip = ClipBox(cr);
    Widen(*d, BoundedByShape(cairo_get_operator(cr)) ? PatternBox(cr, mask, clip) : clip);
}

void NoteGlyphs(cairo_t* cr, const cairo_glyph_t* glyphs, int count) {
    DrawnRows* d = Drawing(cr);
    if (!d || count <= 0) return;
    if (!BoundedByShape(cairo_get_operator(cr))) {
        Widen(*d, ClipBox(cr));
        return;
    }
    // The ink of the glyphs, which Cairo takes from the same glyph images it
    // lays; relative to the first glyph's origin.
    cairo_text_extents_t e;
    cairo_glyph_extents(cr, glyphs, count, &e);
    const double x = glyphs[0].x + e.x_bearing, y = glyphs[0].y + e.y_bearing;
    Widen(*d, ToDevice(cr, x, y, x + e.width, y + e.height));
}

void NoteWritten(cairo_surface_t* target, int x, int y, int width, int height) {
    cairo_surface_mark_dirty_rectangle(target, x, y, width, height);
    DrawnRows* d = Kept(target);
    if (d && !d->whole) Widen(*d, {double(x), double(y), double(x) + width, double(y) + height});
}

void NoteWrittenIn(cairo_surface_t* target, int x, int y, int width, int height, uint32_t pixel) {
    const uint32_t r = pixel >> 16 & 0xFFu, g = pixel >> 8 & 0xFFu, b = pixel & 0xFFu;
    const bool ownLevel = pixel >> 24 == 0xFFu && r == g && g == b;
    if (ownLevel && cairo_image_surface_get_format(target) == CAIRO_FORMAT_RGB24) {
        cairo_surface_mark_dirty_rectangle(target, x, y, width, height);
        DrawnRows* d = Kept(target);
        if (d && !d->whole)
            Widen(*d, {double(x), double(y), double(x) + width, double(y) + height}, d->greyLeft, d->greyRight);
        return;
    }
    NoteWritten(target, x, y, width, height);
}

void NoteAnything(cairo_surface_t* surface) {
    if (DrawnRows* d = Kept(surface)) d->whole = true;
}

}  // namespace ngxcore
