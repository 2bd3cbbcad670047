/*
 * Owns one Cairo image surface and the context that draws on it. Create builds both and publishes
 * them in impl_ only once each has reported success, so a non-null impl_ means a usable bitmap and
 * the other methods need test nothing else. Drawing changes the shared context state, which
 * SaveState and RestoreState bracket in pairs. Pixels then copies the result out and leaves the
 * bitmap usable.
 */
#include "canvas/OffscreenBitmap.h"

#include <cairo.h>

#include <algorithm>
#include <climits>

#include "canvas/CairoHandles.h"
#include "canvas/SurfaceRows.h"

namespace ngxcore {

struct OffscreenBitmap::Impl {
    CairoSurfacePtr surface;
    CairoContextPtr context;
};

OffscreenBitmap::OffscreenBitmap() = default;
OffscreenBitmap::~OffscreenBitmap() = default;

bool OffscreenBitmap::Create(int64_t width, int64_t height) {
    // The old bitmap goes before the new size is looked at: a failed call leaves the object empty,
    // and a pointer got from Context earlier must not be used again.
    impl_.reset();
    width_ = height_ = 0;
    if (width <= 0 || height <= 0 || width > INT_MAX / 4 || height > INT_MAX) return false;
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    if (cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w) <= 0) return false;
    // Caps the whole image, not just a row: 23170 x 23170 takes 2147395600 bytes and passes, 23171
    // x 23171 takes 2147580964 and is refused.
    if (int64_t(w) * 4 * int64_t(h) > int64_t(INT_MAX)) return false;
    auto impl = std::make_unique<Impl>();
    impl->surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    // Cairo reports failure through an error object, not a null pointer, so the status has to be
    // asked.
    if (cairo_surface_status(impl->surface.get()) != CAIRO_STATUS_SUCCESS) return false;
    impl->context.reset(cairo_create(impl->surface.get()));
    if (cairo_status(impl->context.get()) != CAIRO_STATUS_SUCCESS) return false;
    impl_ = std::move(impl);
    width_ = w;
    height_ = h;
    return true;
}

bool OffscreenBitmap::IsValid() const {
    return impl_ != nullptr;
}

cairo_t* OffscreenBitmap::Context() const {
    return impl_ ? impl_->context.get() : nullptr;
}

void OffscreenBitmap::SaveState() {
    if (impl_) cairo_save(impl_->context.get());
}

void OffscreenBitmap::RestoreState() {
    if (impl_) cairo_restore(impl_->context.get());
}

void OffscreenBitmap::Fill(double red, double green, double blue) {
    if (!impl_) return;
    // Only NaN differs from itself; std::clamp would hand it on unchanged, so it becomes 0 first.
    auto unit = [](double v) { return v != v ? 0.0 : std::clamp(v, 0.0, 1.0); };
    cairo_t* cr = impl_->context.get();
    // Matrix, clip and operator are changed for this one paint, to reach each pixel and replace it
    // instead of blending; the restore gives the caller's settings back.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_reset_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, unit(red), unit(green), unit(blue), 1.0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void OffscreenBitmap::Clip(double x, double y, double width, double height) {
    if (!impl_) return;
    cairo_t* cr = impl_->context.get();
    // The rectangle passes through the current matrix. The new clip is intersected with the one in
    // force, so successive calls can only narrow it.
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
}

void OffscreenBitmap::SetAntialias(bool on) {
    if (impl_) cairo_set_antialias(impl_->context.get(), on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

bool OffscreenBitmap::Pixels(int& width, int& height, std::vector<uint8_t>& rows) const {
    width = height = 0;
    rows.clear();
    if (!impl_) return false;
    // The copy takes and releases a reference of its own.
    return TakeSurfaceRows(cairo_surface_reference(impl_->surface.get()), width, height, rows);
}

}  // namespace ngxcore
