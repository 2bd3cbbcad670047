/*
 * Converts pixel rows of several depths into one Cairo image surface and paints that surface, or a
 * cropped part of it, into a rectangle. The Set* calls go through Fill, which checks the sizes,
 * has Allocate make the buffer and surface, and runs a row converter; Share instead refers to a
 * surface made elsewhere. Draw and Mask both end in Paint, which builds a pattern mapping the
 * target rectangle to the crop. After Set* the surface points into pixels_ without owning it, so
 * the surface has to be dropped before that buffer changes. A null surface_ means there is no
 * image, whatever the size fields hold.
 */
#include "canvas/CanvasImage.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "canvas/DrawnRows.h"
#include "canvas/NxPixelImage.h"

namespace ngxcore {

namespace {

// Beyond this an image is taken for a damaged record rather than drawn.
constexpr int64_t kMaxPixels = int64_t(1) << 28;

// The product is taken in 64 bits, so 65536 by 65536 is refused instead of wrapping to 0, while
// 16384 by 16384 is exactly 2^28 and passes. Since rowBytes is positive for a positive width, a
// negative stride fails too.
bool SaneSize(int width, int height, int stride, int64_t rowBytes) {
    return width > 0 && height > 0 && int64_t(width) * height <= kMaxPixels && stride >= rowBytes;
}

}  // namespace

bool CanvasImage::Allocate(cairo_format_t format, int width, int height) {
    // The old surface refers to the memory of pixels_, which assign below may free, so it goes
    // first.
    surface_.reset();
    const int stride = cairo_format_stride_for_width(format, width);
    if (stride <= 0) return false;
    try {
        // Cairo's strides are multiples of 4, so whole words cover a row: an A8 row 5 pixels wide
        // has a stride of 8, which is two words.
        pixels_.assign(size_t(stride) / 4 * size_t(height), 0);
    } catch (const std::bad_alloc&) {
        pixels_.clear();
        return false;
    }
    surface_.reset(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels_.data()),
                                                       format, width, height, stride));
    // Cairo reports failure through an error surface rather than null, so the status has to be
    // asked for; otherwise IsValid would be true for an unusable surface.
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS) {
        surface_.reset();
        return false;
    }
    width_ = width;
    height_ = height;
    cropX_ = cropY_ = 0;
    cropW_ = width;
    cropH_ = height;
    return true;
}

template <typename ConvertRow>
bool CanvasImage::Fill(const unsigned char* rows, int width, int height, int stride, int64_t rowBytes,
                       cairo_format_t format, bool mask, ConvertRow convert) {
    // A refusal here comes before Allocate and leaves an image set earlier as it was; a failure
    // inside Allocate leaves none.
    if (!rows || !SaneSize(width, height, stride, rowBytes)) return false;
    if (!Allocate(format, width, height)) return false;
    mask_ = mask;
    const int dstStride = cairo_image_surface_get_stride(surface_.get());
    unsigned char* dst = cairo_image_surface_get_data(surface_.get());
    for (int y = 0; y < height; ++y)
        convert(rows + size_t(y) * size_t(stride), dst + size_t(y) * size_t(dstStride));
    // The rows were written behind Cairo's back; this makes it discard anything it has cached for
    // the surface.
    cairo_surface_mark_dirty(surface_.get());
    return true;
}

bool CanvasImage::SetColour32(const unsigned char* rows, int width, int height, int stride) {
    return Fill(rows, width, height, stride, int64_t(width) * 4, CAIRO_FORMAT_ARGB32, false,
                [width](const unsigned char* s, unsigned char* row) {
                    uint32_t* d = reinterpret_cast<uint32_t*>(row);
                    // Cairo keeps colour premultiplied by alpha.
                    for (int x = 0; x < width; ++x, s += 4) d[x] = NxPixelImage::Premultiplied(s);
                });
}

bool CanvasImage::SetColour24(const unsigned char* rows, int width, int height, int stride) {
    return Fill(rows, width, height, stride, int64_t(width) * 3, CAIRO_FORMAT_RGB24, false,
                [width](const unsigned char* s, unsigned char* row) {
                    uint32_t* d = reinterpret_cast<uint32_t*>(row);
                    // Source bytes 1, 2, 3 (B, G, R) become 0xFF030201.
                    for (int x = 0; x < width; ++x, s += 3)
                        d[x] = 0xFF000000u | (uint32_t(s[2]) << 16) | (s[1] << 8) | s[0];
                });
}

bool CanvasImage::SetGreyMask(const unsigned char* rows, int width, int height, int stride) {
    return Fill(rows, width, height, stride, width, CAIRO_FORMAT_A8, true,
                [width](const unsigned char* s, unsigned char* d) {
                    for (int x = 0; x < width; ++x) d[x] = static_cast<unsigned char>(255 - s[x]);
                });
}

bool CanvasImage::SetBitMask(const unsigned char* rows, int width, int height, int stride) {
    // The byte count is rounded up: 10 pixels need 2 bytes. Pixel 10 is then read from byte 1 with
    // the bit 0x80 >> 2 = 0x20.
    return Fill(rows, width, height, stride, (int64_t(width) + 7) / 8, CAIRO_FORMAT_A8, true,
                [width](const unsigned char* s, unsigned char* d) {
                    for (int x = 0; x < width; ++x) d[x] = (s[x >> 3] & (0x80 >> (x & 7))) ? 0 : 255;
                });
}

bool CanvasImage::SetCoverage(const unsigned char* rows, int width, int height, int stride) {
    return Fill(rows, width, height, stride, width, CAIRO_FORMAT_A8, true,
                [width](const unsigned char* s, unsigned char* d) { std::memcpy(d, s, size_t(width)); });
}

bool CanvasImage::SetBitmap(const tagBITMAP& bitmap) {
    const auto* rows = static_cast<const unsigned char*>(bitmap.bmBits);
    const int bpp = bitmap.bmBitsPixel;
    if (bpp == 32) return SetColour32(rows, bitmap.bmWidth, bitmap.bmHeight, bitmap.bmWidthBytes);
    if (bpp == 24) return SetColour24(rows, bitmap.bmWidth, bitmap.bmHeight, bitmap.bmWidthBytes);
    if (bpp == 8) return SetGreyMask(rows, bitmap.bmWidth, bitmap.bmHeight, bitmap.bmWidthBytes);
    // Monochrome rows are a mask like grey ones: black (a clear bit) paints.
    if (bpp == 1) return SetBitMask(rows, bitmap.bmWidth, bitmap.bmHeight, bitmap.bmWidthBytes);
    // An unsupported depth also drops the former image, so IsValid turns false along with the
    // result.
    surface_.reset();
    return false;
}

bool CanvasImage::Share(cairo_surface_t* surface) {
    surface_.reset();
    pixels_.clear();
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    // The reference taken here is released by surface_, and the caller keeps its own. The pixels
    // stay with the other surface, so pixels_ is left empty.
    surface_.reset(cairo_surface_reference(surface));
    mask_ = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8;
    width_ = cropW_ = cairo_image_surface_get_width(surface);
    height_ = cropH_ = cairo_image_surface_get_height(surface);
    cropX_ = cropY_ = 0;
    return true;
}

// The part is counted from the full image, not from an earlier crop, so a second call replaces the
// first. With an image 100 wide, x = -10 and w = 30 leave columns 0 to 19. The edges are summed in
// 64 bits so that x + w cannot overflow. On false the former crop stays.
bool CanvasImage::Crop(int x, int y, int w, int h) {
    if (!surface_) return false;
    const int64_t l = std::max<int64_t>(x, 0), t = std::max<int64_t>(y, 0);
    const int64_t r = std::min<int64_t>(int64_t(x) + w, width_),
                  b = std::min<int64_t>(int64_t(y) + h, height_);
    if (w <= 0 || h <= 0 || r <= l || b <= t) return false;
    cropX_ = int(l);
    cropY_ = int(t);
    cropW_ = int(r - l);
    cropH_ = int(b - t);
    return true;
}

// Needs a valid surface and positive w and h, which Paint ensures before calling; the matrix
// divides by both.
CairoPatternPtr CanvasImage::MakePattern(double x, double y, double w, double h, bool smooth) const {
    // A part as large as the image is the image itself: Cairo copies the
    // pixels of a part it samples through a transform, on every draw.
    const bool whole = cropX_ == 0 && cropY_ == 0 && cropW_ == width_ && cropH_ == height_;
    // Either branch yields a reference of its own, so part can release it in both cases; the
    // pattern holds another one for as long as it lives.
    CairoSurfacePtr part(
        whole ? cairo_surface_reference(surface_.get())
              : cairo_surface_create_for_rectangle(surface_.get(), cropX_, cropY_, cropW_, cropH_));
    CairoPatternPtr pattern(cairo_pattern_create_for_surface(part.get()));
    // The first row goes to the larger y: user (u, v) shows pixel
    // ((u - x) * cw / w, (y + h - v) * ch / h).
    cairo_matrix_t m;
    // For a 10 by 10 image in (0, 0, 20, 40) the scales are 0.5 and -0.25 and the y offset is 10:
    // v = 40 gives row 0 and v = 0 gives row 10, the bottom edge.
    cairo_matrix_init(&m, cropW_ / w, 0, 0, -cropH_ / h, -x * cropW_ / w, (y + h) * cropH_ / h);
    cairo_pattern_set_matrix(pattern.get(), &m);
    cairo_pattern_set_filter(pattern.get(), smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    // Bilinear sampling reaches past the border pixels; padding repeats the edge there instead of
    // blending it with transparency.
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    return pattern;
}

namespace {

// Makes the extents positive while covering the same area: x = 10 with w = -4 becomes x = 6 with w
// = 4. The image is therefore not mirrored by a negative extent. Zero or NaN extents give false,
// and nothing is drawn.
bool Standardise(double& x, double& y, double& w, double& h) {
    if (w < 0) x += w, w = -w;
    if (h < 0) y += h, h = -h;
    return w > 0 && h > 0;
}

}  // namespace

void CanvasImage::Paint(cairo_t* cr, double x, double y, double w, double h, bool smooth, bool asMask) const {
    if (!surface_ || !Standardise(x, y, w, h)) return;
    CairoPatternPtr pattern = MakePattern(x, y, w, h, smooth);
    // The save and restore pair confines both the clip and, for Draw, the replaced source to this
    // call. The clip is what bounds the image, since a padded pattern extends without end.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    if (asMask) {
        NoteMask(cr, pattern.get());
        cairo_mask(cr, pattern.get());
    } else {
        cairo_set_source(cr, pattern.get());
        NotePaint(cr);
        cairo_paint(cr);
    }
    cairo_restore(cr);
}

void CanvasImage::Draw(cairo_t* cr, double x, double y, double w, double h, bool smooth) const {
    Paint(cr, x, y, w, h, smooth, false);
}

void CanvasImage::Mask(cairo_t* cr, double x, double y, double w, double h, bool smooth) const {
    Paint(cr, x, y, w, h, smooth, true);
}

}  // namespace ngxcore
