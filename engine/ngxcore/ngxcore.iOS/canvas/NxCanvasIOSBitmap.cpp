// Memory canvases, blits, bitmaps, BMP images and coverage masks of the
// Cairo canvas.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "canvas/CanvasImage.h"
#include "canvas/CanvasMath.h"
#include "canvas/DirectPixels.h"
#include "canvas/DrawnRows.h"
#include "canvas/NxPixelImage.h"
#include "canvas/NxCanvasIOS.h"
#include "gdi/NxBitmap.h"
#include "gdi/NxBitmapBase.h"
#include "image/BitmapFormat.h"
#include "image/BmpHeader.h"

namespace ngxcore {

namespace {

constexpr unsigned kSrcCopy = 0xCC0020;
constexpr unsigned kNotSrcCopy = 0x330008;
constexpr unsigned kSrcInvert = 0x660046;
constexpr unsigned kSrcPaint = 0xEE0086;
constexpr unsigned kSrcAnd = 0x8800C6;

cairo_operator_t ColourOperator(unsigned rop) {
    switch (rop) {
        case kSrcCopy:
        case kNotSrcCopy:
            return CAIRO_OPERATOR_SOURCE;
        case kSrcInvert:
        case kSrcPaint:
            return CAIRO_OPERATOR_LIGHTEN;
        case kSrcAnd:
            return CAIRO_OPERATOR_MULTIPLY;
        default:
            return CAIRO_OPERATOR_OVER;
    }
}

void SetRgb(cairo_t* cr, unsigned colour) {
    cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                         ((colour >> 16) & 0xFF) / 255.0);
}

uint8_t Luma(uint32_t pixel) {
    const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return uint8_t((r * 299 + g * 587 + b * 114 + 500) / 1000);
}

}  // namespace

bool NxCanvasIOS::CreateCompatibleCanvas(NxCanvasBase* source) {
    memoryCanvas_ = true;
    if (source) {
        const CSize ext = source->GetWindowExt();
        const tagPOINTF org = source->GetWindowOrg();
        windowExtX_ = viewportExtX_ = Low32(ext.cx);
        windowExtY_ = viewportExtY_ = Low32(ext.cy);
        windowOrgX_ = viewportOrgX_ = org.x;
        windowOrgY_ = viewportOrgY_ = org.y;
        deviceWidth_ = source->GetDeviceCaps(8);
        if (deviceWidth_ < 1) deviceWidth_ = viewportExtX_;
        deviceHeight_ = source->GetDeviceCaps(10);
        if (deviceHeight_ < 1) deviceHeight_ = viewportExtY_;
        printing_ = source->IsPrinting();
        rop2_ = source->GetROP2();
        bkMode_ = source->GetBkMode();
        if (auto* s = dynamic_cast<NxCanvasIOS*>(source)) {
            polyFillMode_ = s->polyFillMode_;
            stretchMode_ = s->stretchMode_;
        }
    } else {
        windowExtX_ = windowExtY_ = viewportExtX_ = viewportExtY_ = 1000;
        windowOrgX_ = windowOrgY_ = viewportOrgX_ = viewportOrgY_ = 0;
        deviceWidth_ = deviceHeight_ = 1;
    }
    LPtoDP();
    return true;
}

NxBitmapBase* NxCanvasIOS::SelectObject(NxBitmapBase* bitmap) {
    if (!memoryCanvas_) return nullptr;
    NxBitmapBase* previous = bitmap_;
    tagBITMAP bm{};
    if (bitmap && !bitmap->GetBitmap(&bm)) return nullptr;
    SyncBitmap();
    Rebind(bitmap_, bitmap);
    if (!bitmap) {
        // The context stays, but no longer writes into a bitmap that its
        // owner may now free.
        DropReference(surfaceBitmap_);
        surfaceBitmap_ = nullptr;
        return previous;
    }
    ReleaseBitmapSurface();
    deviceWidth_ = bm.bmWidth;
    deviceHeight_ = bm.bmHeight;
    AttachBitmapSurface(bm);
    if (context_) {
        surfaceBitmap_ = bitmap;
        TakeReference(surfaceBitmap_);
    }
    return previous;
}

void NxCanvasIOS::ReleaseBitmapSurface() {
    if (context_ && context_ == ownedContext_.get()) context_ = nullptr;
    maskClipKnown_ = false;
    if (ownedSurface_) {
        ownedContext_.reset();
        ownedSurface_.reset();
    }
    bitmapPixels_.clear();
    bitmapRecord_ = {};
    DropReference(surfaceBitmap_);
    surfaceBitmap_ = nullptr;
    clipPushed_ = false;
    paintStack_.clear();
}

bool NxCanvasIOS::AttachBitmapSurface(const tagBITMAP& bm) {
    if (bm.bmWidth <= 0 || bm.bmHeight <= 0 || !bm.bmBits) return false;
    const int bytesPerPixel = bm.bmWidthBytes / bm.bmWidth;
    const bool colour = bytesPerPixel == 4 && bm.bmBitsPixel == 32;
    // Only 32-bit and 8-bit rows can take a drawing; other depths would be
    // read past their rows.
    if (!colour && bm.bmBitsPixel != 8) return false;
    const cairo_format_t format = colour ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
    const int stride = cairo_format_stride_for_width(format, bm.bmWidth);
    if (stride <= 0 || int64_t(bm.bmWidth) * bm.bmHeight > (int64_t(1) << 28)) return false;
    try {
        bitmapPixels_.assign(size_t(stride) / 4 * size_t(bm.bmHeight), 0);
    } catch (const std::bad_alloc&) {
        bitmapPixels_.clear();
        return false;
    }
    const auto* src = static_cast<const unsigned char*>(bm.bmBits);
    for (int y = 0; y < bm.bmHeight; ++y) {
        const unsigned char* s = src + size_t(y) * size_t(bm.bmWidthBytes);
        uint32_t* d = bitmapPixels_.data() + size_t(y) * size_t(stride / 4);
        if (colour)
            std::memcpy(d, s, size_t(bm.bmWidth) * 4);
        else
            for (int x = 0; x < bm.bmWidth; ++x) d[x] = 0xFF000000u | (uint32_t(s[x]) * 0x010101u);
    }
    ownedSurface_.reset(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(bitmapPixels_.data()), format, bm.bmWidth, bm.bmHeight, stride));
    ownedContext_.reset(cairo_create(ownedSurface_.get()));
    if (cairo_status(ownedContext_.get()) != CAIRO_STATUS_SUCCESS) {
        ReleaseBitmapSurface();
        return false;
    }
    // A bitmap canvas counts y upwards from the last stored row, so that its
    // rows come out as those of a bottom-up BMP image.
    cairo_matrix_t yUp;
    cairo_matrix_init(&yUp, 1, 0, 0, -1, 0, bm.bmHeight);
    cairo_set_matrix(ownedContext_.get(), &yUp);
    base_ = yUp;
    context_ = ownedContext_.get();
    maskClipKnown_ = false;
    bitmapRecord_ = bm;
    paint_ = PaintState{};
    paintStack_.clear();
    antialias_ = true;
    contextAntialias_ = CAIRO_ANTIALIAS_DEFAULT;
    return true;
}

void NxCanvasIOS::SyncBitmap() {
    if (!ownedSurface_ || !surfaceBitmap_ || bitmapPixels_.empty()) return;
    // The bitmap may have been made anew since; write only into the rows
    // the pixels were taken from.
    tagBITMAP now{};
    if (!surfaceBitmap_->GetBitmap(&now) || now.bmBits != bitmapRecord_.bmBits ||
        now.bmWidth != bitmapRecord_.bmWidth || now.bmHeight != bitmapRecord_.bmHeight ||
        now.bmWidthBytes != bitmapRecord_.bmWidthBytes || now.bmBitsPixel != bitmapRecord_.bmBitsPixel)
        return;
    cairo_surface_flush(ownedSurface_.get());
    const int stride = cairo_image_surface_get_stride(ownedSurface_.get());
    auto* dst = static_cast<unsigned char*>(now.bmBits);
    const bool colour = now.bmBitsPixel == 32;
    for (int y = 0; y < now.bmHeight; ++y) {
        unsigned char* d = dst + size_t(y) * size_t(now.bmWidthBytes);
        const uint32_t* s = bitmapPixels_.data() + size_t(y) * size_t(stride / 4);
        if (colour)
            std::memcpy(d, s, size_t(now.bmWidth) * 4);
        else
            for (int x = 0; x < now.bmWidth; ++x) d[x] = Luma(s[x]);
    }
}

bool NxCanvasIOS::BitBlt(int x, int y, int width, int height, NxCanvasBase* source, int sx, int sy,
                         unsigned rop, bool flip) {
    return StretchBlt(x, y, width, height, source, sx, sy, width, height, rop, flip);
}

bool NxCanvasIOS::StretchBlt(int x, int y, int width, int height, NxCanvasBase* source, int sx, int sy,
                             int sw, int sh, unsigned rop, bool flip) {
    if (!context_ || !source) return false;
    if (auto* s = dynamic_cast<NxCanvasIOS*>(source)) s->SyncBitmap();
    NxBitmapBase* bitmap = source->GetCurrentBitmap();
    tagBITMAP bm{};
    if (!bitmap || !bitmap->GetBitmap(&bm)) return true;
    const int64_t aw = sw < 0 ? -int64_t(sw) : sw, ah = sh < 0 ? -int64_t(sh) : sh;
    tagRECT r{sx, sy, sx + aw, sy + ah};
    source->LPtoDP(&r);
    const CRect dr(r);
    return StretchBltTagBitmap(x, y, width, height, bm, Low32(dr.left), Low32(dr.top), dr.Width(),
                               dr.Height(), rop, flip);
}

bool NxCanvasIOS::StretchBltTagBitmap(int x, int y, int width, int height, const tagBITMAP& bitmap, int sx,
                                      int sy, int sw, int sh, unsigned rop, bool flip) {
    if (!context_) return false;
    CanvasImage image;
    if (!image.SetBitmap(bitmap) || !image.Crop(sx, sy, sw, sh)) return true;
    PushState();
    if (flip) {
        // Images land bottom-up; the flip shows the first row on top.
        cairo_translate(context_, 0, double(height) + 2.0 * y);
        cairo_scale(context_, 1, -1);
    }
    const bool smooth = stretchMode_ == 4;
    const bool aa = antialias_;
    if (!smooth) SetAllowsAntialiasing(false);
    if (!image.IsMask()) {
        cairo_set_operator(context_, ColourOperator(rop));
        image.Draw(context_, x, y, width, height, smooth);
    } else if (rop == kSrcAnd) {
        SetRgb(context_, textColour_);
        image.Mask(context_, x, y, width, height, smooth);
    } else if (rop == kSrcPaint) {
        // Two colours composed apart, then lightened into the canvas.
        const int w = std::abs(width), h = std::abs(height);
        CairoSurfacePtr off(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
        CairoContextPtr oc(cairo_create(off.get()));
        if (w > 0 && h > 0 && cairo_status(oc.get()) == CAIRO_STATUS_SUCCESS) {
            if (!smooth) cairo_set_antialias(oc.get(), CAIRO_ANTIALIAS_NONE);
            SetRgb(oc.get(), bkColour_);
            cairo_paint(oc.get());
            cairo_translate(oc.get(), 0, h);
            cairo_scale(oc.get(), 1, -1);
            SetRgb(oc.get(), textColour_);
            image.Mask(oc.get(), 0, 0, w, h, smooth);
            oc.reset();
            cairo_surface_flush(off.get());
            CanvasImage composed;
            if (composed.SetColour32(cairo_image_surface_get_data(off.get()), w, h,
                                     cairo_image_surface_get_stride(off.get()))) {
                cairo_set_operator(context_, CAIRO_OPERATOR_LIGHTEN);
                composed.Draw(context_, x, y, width, height, smooth);
            }
        }
    } else {
        SetRgb(context_, bkColour_);
        cairo_rectangle(context_, x, y, width, height);
        NoteFill(context_);
        cairo_fill(context_);
        SetRgb(context_, textColour_);
        image.Mask(context_, x, y, width, height, smooth);
    }
    SetAllowsAntialiasing(aa);
    PopState();
    return true;
}

bool NxCanvasIOS::DrawBmp(int x, int y, int width, int height, NxBitmap* bitmap, int sx, int sy, int sw,
                          int sh, bool) {
    tagBITMAP bm{};
    if (!bitmap || !bitmap->GetBitmap(&bm)) return false;
    StretchBltTagBitmap(x, y, width, height, bm, sx, sy, sw, sh, kSrcCopy, true);
    return true;
}

bool NxCanvasIOS::DrawImage(unsigned char* bmp, CRect destination, int sx, int sy, int sw, int sh,
                            int orientation, bool) {
    if (!context_ || !bmp) return false;
    // The only bound a bare BMP image carries is its own recorded size.
    BmpHeader h;
    if (!ReadBmpHeader(bmp, BmpFileSize(bmp), h) || h.bitsPerPixel != 32 || h.TopDown()) return false;
    const int64_t rowBytes = int64_t(h.width) * 4;
    if (int64_t(h.dataOffset) + rowBytes * h.height > int64_t(h.fileSize)) return false;
    CanvasImage image;
    if (!image.SetColour32(bmp + h.dataOffset, h.width, h.height, int(rowBytes))) return false;
    PaintImage(image, destination, sx, sy, sw, sh, orientation);
    return true;
}

namespace {

// The user space a picture lands in for each orientation: 2 turns it half
// round, 4 mirrors it left to right and 6 top to bottom. The part's corner
// is then counted in the rows of the bottom-up image.
void OrientImage(cairo_t* cr, const CRect& destination, int orientation, int width, int height, int sx,
                 int sy, int sw, int sh, int& srcX, int& srcY) {
    const double L = double(destination.left), T = double(destination.top);
    const double W = destination.Width(), H = destination.Height();
    srcX = sx;
    srcY = height - sy - sh;
    switch (orientation) {
        case 2:
            cairo_rotate(cr, M_PI);
            cairo_translate(cr, -(2 * L + W), -(2 * T + H));
            srcX = width - (sx + sw);
            srcY = sy;
            break;
        case 4:
            cairo_scale(cr, -1, 1);
            cairo_translate(cr, -(2 * L + W), 0);
            srcX = width - (sx + sw);
            break;
        case 6:
            cairo_scale(cr, 1, -1);
            cairo_translate(cr, 0, -(2 * T + H));
            srcY = sy;
            break;
        default:
            break;
    }
}

// What the clip of a canvas's own context is made of: its clip region and
// the region of one draw, by their masks (which never change and are held
// here, so an address is never another mask's), and the mapping of their
// boxes. Equal ones make the same clip.
struct ClipMakeup {
    bool known = false;
    int type = 0, drawType = 0;
    tagRECT box{}, drawBox{};
    std::shared_ptr<const RegionMask> mask, drawMask;
    cairo_matrix_t base{};
    bool operator==(const ClipMakeup& o) const {
        auto same = [](const tagRECT& a, const tagRECT& b) {
            return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
        };
        return known && o.known && type == o.type && drawType == o.drawType && same(box, o.box) &&
               same(drawBox, o.drawBox) && mask == o.mask && drawMask == o.drawMask && base.xx == o.base.xx &&
               base.yx == o.base.yx && base.xy == o.base.xy && base.yy == o.base.yy && base.x0 == o.base.x0 &&
               base.y0 == o.base.y0;
    }
};

// Everything that decides which device pixels a kept image paints, and
// with which values.
struct DevicePlacement {
    cairo_matrix_t matrix{};
    double x = 0, y = 0, w = 0, h = 0;
    int partX = 0, partY = 0, partW = 0, partH = 0;
    cairo_antialias_t antialias = CAIRO_ANTIALIAS_DEFAULT;
    cairo_format_t format = CAIRO_FORMAT_INVALID;
    int targetWidth = 0, targetHeight = 0;
    // The clip in device pixels; none when the target is not clipped.
    bool clipped = false;
    std::vector<cairo_rectangle_t> clip;
    ClipMakeup makeup;
    // Equal but for the clip.
    bool SameDraw(const DevicePlacement& o) const {
        const cairo_matrix_t &a = matrix, &b = o.matrix;
        return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy && a.x0 == b.x0 && a.y0 == b.y0 &&
               x == o.x && y == o.y && w == o.w && h == o.h && partX == o.partX && partY == o.partY &&
               partW == o.partW && partH == o.partH && antialias == o.antialias && format == o.format &&
               targetWidth == o.targetWidth && targetHeight == o.targetHeight;
    }
    bool operator==(const DevicePlacement& o) const {
        if (!SameDraw(o) || clipped != o.clipped || clip.size() != o.clip.size()) return false;
        for (size_t i = 0; i < clip.size(); ++i) {
            const cairo_rectangle_t &p = clip[i], &q = o.clip[i];
            if (p.x != q.x || p.y != q.y || p.width != q.width || p.height != q.height) return false;
        }
        return true;
    }
};

// The Cairo surface over a kept image's own pixels, made on its first draw.
// A picture drawn again in the same place, as a label printed record after
// record or a screen repainted without zoom or scroll, is also kept as the
// device pixels its scaling made: painting those is a copy through the clip
// instead of a filtered resampling of the whole image.
class CairoPixelImage : public NxPixelImage::Platform {
public:
    explicit CairoPixelImage(const NxPixelImage& image)
        : surface_(cairo_image_surface_create_for_data(
              reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(image.Pixels())), CAIRO_FORMAT_ARGB32,
              image.Width(), image.Height(), image.Width() * 4)) {}
    cairo_surface_t* Surface() const {
        return cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS ? surface_.get() : nullptr;
    }

    // Paints the part of image into (x, y, w, h) of cr's user space from
    // the device pixels kept for this placement; false, with nothing drawn,
    // when there are none yet or cr would paint them differently. unclipped
    // says the canvas knows cr to have no clip.
    bool PaintPlaced(cairo_t* cr, const CanvasImage& image, DevicePlacement placement, bool unclipped);
    // The same for a clip not yet set, known by its makeup alone.
    bool PaintKept(cairo_t* cr, DevicePlacement& placement);

private:
    // The placement painted through the image's pixels last time, and the
    // device pixels kept for one placement with their device corner.
    DevicePlacement seen_;
    bool haveSeen_ = false;
    DevicePlacement placed_;
    CairoSurfacePtr placedPixels_;
    int placedX_ = 0, placedY_ = 0;
    // Bands of rows of the kept pixels, each as wide as the pixels of its
    // rows that are not clear.
    struct PixelBand {
        int x, y, width, height;
    };
    std::vector<PixelBand> placedBands_;
    CairoSurfacePtr surface_;

    bool Place(const CanvasImage& image, const DevicePlacement& placement);
    // Fills in the target's part of placement; false when cr would not
    // compose kept pixels as it paints.
    static bool Composes(cairo_t* cr, DevicePlacement& placement);
    void PaintPixels(cairo_t* cr);
};

// The clip of cr in device pixels (cr's matrix the identity); false when it
// is not made of whole pixels.
bool WholePixelClip(cairo_t* cr, std::vector<cairo_rectangle_t>& clip) {
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    bool whole = list->status == CAIRO_STATUS_SUCCESS;
    clip.clear();
    for (int i = 0; whole && i < list->num_rectangles; ++i) {
        const cairo_rectangle_t& r = list->rectangles[i];
        whole = r.x == std::floor(r.x) && r.y == std::floor(r.y) && r.width == std::floor(r.width) &&
                r.height == std::floor(r.height);
        clip.push_back(r);
    }
    cairo_rectangle_list_destroy(list);
    return whole;
}

bool CairoPixelImage::Composes(cairo_t* cr, DevicePlacement& placement) {
    // Kept pixels stand for what the plain over operator lays onto the
    // target; groups, other operators and device transforms of the target
    // go the direct way.
    if (cairo_get_operator(cr) != CAIRO_OPERATOR_OVER) return false;
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_get_group_target(cr) != target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    placement.format = cairo_image_surface_get_format(target);
    if (placement.format != CAIRO_FORMAT_RGB24 && placement.format != CAIRO_FORMAT_ARGB32) return false;
    double ox = 0, oy = 0, scaleX = 1, scaleY = 1;
    cairo_surface_get_device_offset(target, &ox, &oy);
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    if (ox != 0 || oy != 0 || scaleX != 1 || scaleY != 1) return false;
    placement.targetWidth = cairo_image_surface_get_width(target);
    placement.targetHeight = cairo_image_surface_get_height(target);
    return true;
}

void CairoPixelImage::PaintPixels(cairo_t* cr) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, placedPixels_.get(), placedX_, placedY_);
    // Only the bands that hold pixels are composed: a shape's clear
    // corners cost as much as its inside otherwise.
    cairo_new_path(cr);
    for (const PixelBand& b : placedBands_)
        cairo_rectangle(cr, placedX_ + b.x, placedY_ + b.y, b.width, b.height);
    NoteFill(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

bool CairoPixelImage::PaintKept(cairo_t* cr, DevicePlacement& placement) {
    if (!placedPixels_ || !(placed_.makeup == placement.makeup) || !Composes(cr, placement) ||
        !placed_.SameDraw(placement))
        return false;
    // The kept pixels already hold the clip's work: outside it they are
    // clear, and over them the target stays as it is.
    PaintPixels(cr);
    return true;
}

bool CairoPixelImage::PaintPlaced(cairo_t* cr, const CanvasImage& image, DevicePlacement placement,
                                  bool unclipped) {
    if (!Composes(cr, placement)) return false;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    placement.clipped = !unclipped;
    bool placed = unclipped || WholePixelClip(cr, placement.clip);
    cairo_restore(cr);
    if (placed && !(placedPixels_ && placed_ == placement)) {
        // A placement seen once is painted directly: most are never met
        // again, and keeping their pixels would double the memory.
        if (!(haveSeen_ && seen_ == placement)) {
            seen_ = std::move(placement);
            haveSeen_ = true;
            placed = false;
        } else {
            placed = Place(image, placement);
        }
    }
    if (placed) {
        // The makeup of the clip this draw met, for the next one.
        placed_.makeup = placement.makeup;
        PaintPixels(cr);
    }
    return placed;
}

// The device pixels of a direct paint of image at placement p onto a
// target of p's format and clip, w x h from the device origin, holding one
// opaque colour (black or white). The origin stays where the target's is:
// moved by whole pixels, the filter's fixed-point steps round otherwise.
CairoSurfacePtr PaintOnto(const CanvasImage& image, const DevicePlacement& p, int w, int h, bool white) {
    CairoSurfacePtr s(cairo_image_surface_create(p.format, w, h));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    unsigned char* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    std::fill_n(reinterpret_cast<uint32_t*>(data), size_t(stride) / 4 * size_t(h),
                white ? 0xFFFFFFFFu : 0xFF000000u);
    cairo_surface_mark_dirty(s.get());
    CairoContextPtr cr(cairo_create(s.get()));
    cairo_set_antialias(cr.get(), p.antialias);
    if (p.clipped) {
        for (const cairo_rectangle_t& r : p.clip) cairo_rectangle(cr.get(), r.x, r.y, r.width, r.height);
        cairo_clip(cr.get());
    }
    cairo_set_matrix(cr.get(), &p.matrix);
    image.Draw(cr.get(), p.x, p.y, p.w, p.h, true);
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cr.reset();
    cairo_surface_flush(s.get());
    return s;
}

bool CairoPixelImage::Place(const CanvasImage& image, const DevicePlacement& p) {
    placedPixels_.reset();
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    const double xs[2] = {p.x, p.x + p.w}, ys[2] = {p.y, p.y + p.h};
    for (double ux : xs)
        for (double uy : ys) {
            double dx = ux, dy = uy;
            cairo_matrix_transform_point(&p.matrix, &dx, &dy);
            left = std::min(left, dx), right = std::max(right, dx);
            top = std::min(top, dy), bottom = std::max(bottom, dy);
        }
    // Pixels off the target are never seen, whatever the clip.
    left = std::max(std::floor(left) - 1, 0.0), top = std::max(std::floor(top) - 1, 0.0);
    right = std::min(std::ceil(right) + 1, double(p.targetWidth));
    bottom = std::min(std::ceil(bottom) + 1, double(p.targetHeight));
    if (!(left < right && top < bottom)) return false;
    const int x = int(left), y = int(top), w = int(right - left), h = int(bottom - top);
    // The two paints below span the target from its corner; beyond a page
    // of this size their memory outweighs what keeping saves.
    constexpr int64_t kMaxPaintedPixels = int64_t(1) << 24;
    if (int64_t(x + w) * (y + h) > kMaxPaintedPixels) return false;
    // The paint's own composition onto black gives each pixel's colour as
    // it is laid on, and onto white its coverage as well: over makes
    // black c and white c + 255 - a. Kept as one premultiplied pixel, it
    // composes onto any target exactly as the paint would, with every
    // rounding of the filter, the rectangle's edges and the clip.
    CairoSurfacePtr black = PaintOnto(image, p, x + w, y + h, false);
    CairoSurfacePtr white = black ? PaintOnto(image, p, x + w, y + h, true) : nullptr;
    CairoSurfacePtr pixels(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    if (!white || cairo_surface_status(pixels.get()) != CAIRO_STATUS_SUCCESS) return false;
    const int stride = cairo_image_surface_get_stride(pixels.get());
    const int paintedStride = cairo_image_surface_get_stride(black.get());
    const unsigned char *b = cairo_image_surface_get_data(black.get()),
                        *wh = cairo_image_surface_get_data(white.get());
    unsigned char* out = cairo_image_surface_get_data(pixels.get());
    for (int row = 0; row < h; ++row) {
        const size_t from = size_t(y + row) * size_t(paintedStride) + size_t(x) * 4;
        const auto* kb = reinterpret_cast<const uint32_t*>(b + from);
        const auto* kw = reinterpret_cast<const uint32_t*>(wh + from);
        auto* d = reinterpret_cast<uint32_t*>(out + size_t(row) * size_t(stride));
        for (int col = 0; col < w; ++col) {
            const uint32_t cb = kb[col], cw = kw[col];
            const uint32_t a = 255 - ((cw >> 8 & 0xFF) - (cb >> 8 & 0xFF));
            // Every channel must tell the same coverage; otherwise the
            // paint is not a plain over and is not kept.
            for (int shift = 0; shift <= 16; shift += 8) {
                const uint32_t vb = cb >> shift & 0xFF, vw = cw >> shift & 0xFF;
                if (vw < vb || 255 - (vw - vb) != a || vb > a) return false;
            }
            d[col] = a << 24 | (cb & 0xFFFFFF);
        }
    }
    cairo_surface_mark_dirty(pixels.get());
    placedBands_.clear();
    constexpr int kBandRows = 8;
    for (int top = 0; top < h; top += kBandRows) {
        const int bottom = std::min(top + kBandRows, h);
        int first = w, end = 0;
        for (int row = top; row < bottom; ++row) {
            const auto* d = reinterpret_cast<const uint32_t*>(out + size_t(row) * size_t(stride));
            int l = 0, r = w;
            while (l < w && d[l] == 0) ++l;
            while (r > l && d[r - 1] == 0) --r;
            if (l < r) first = std::min(first, l), end = std::max(end, r);
        }
        if (first < end) placedBands_.push_back({first, top, end - first, bottom - top});
    }
    placedPixels_ = std::move(pixels);
    placed_ = p;
    placedX_ = x;
    placedY_ = y;
    return true;
}

}  // namespace

bool NxCanvasIOS::DrawPixelImage(const NxPixelImage& kept, CRect destination, int sx, int sy, int sw, int sh,
                                 int orientation, NxRgnBase* clipRegion) {
    if (!context_ || !kept.IsValid()) return false;
    // Rows are packed: a width Cairo would pad cannot share the pixels.
    if (cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, kept.Width()) != kept.Width() * 4) return false;
    auto* platform = dynamic_cast<CairoPixelImage*>(kept.GetPlatform());
    if (!platform) {
        auto made = std::make_unique<CairoPixelImage>(kept);
        platform = made.get();
        kept.SetPlatform(std::move(made));
    }
    CanvasImage image;
    if (!image.Share(platform->Surface())) return false;
    auto* region = dynamic_cast<NxRgnIOS*>(clipRegion);
    if (clipRegion && !region) return false;
    // The clip of a context of the canvas's own is all made here, from the
    // clip region and the draw's region through the base mapping.
    ClipMakeup makeup;
    if (context_ == ownedContext_.get()) {
        makeup.known = true;
        makeup.type = clip_.Type();
        clip_.GetRgnBox(&makeup.box);
        makeup.mask = clip_.SharedMask();
        makeup.drawType = region ? region->Type() : -1;
        if (region) region->GetRgnBox(&makeup.drawBox);
        if (region) makeup.drawMask = region->SharedMask();
        makeup.base = base_;
    }
    auto place = [&](int srcX, int srcY, DevicePlacement& placement) {
        placement.x = double(destination.left), placement.y = double(destination.top);
        placement.w = destination.Width(), placement.h = destination.Height();
        cairo_get_matrix(context_, &placement.matrix);
        placement.partX = srcX, placement.partY = srcY, placement.partW = sw, placement.partH = sh;
        placement.antialias = cairo_get_antialias(context_);
        placement.makeup = makeup;
    };
    PushState();
    int srcX = 0, srcY = 0;
    OrientImage(context_, destination, orientation, image.Width(), image.Height(), sx, sy, sw, sh, srcX,
                srcY);
    bool drawn = false;
    if (makeup.known && image.Crop(srcX, srcY, sw, sh)) {
        DevicePlacement placement;
        place(srcX, srcY, placement);
        drawn = platform->PaintKept(context_, placement);
    }
    PopState();
    if (drawn) return true;

    const int saved = region ? SaveCanvas() : 0;
    if (region) SelectClipRgn(region, RGN_AND);
    PushState();
    OrientImage(context_, destination, orientation, image.Width(), image.Height(), sx, sy, sw, sh, srcX,
                srcY);
    if (image.Crop(srcX, srcY, sw, sh)) {
        DevicePlacement placement;
        place(srcX, srcY, placement);
        // Cairo does not list "no clip" as rectangles; a context of the
        // canvas's own without a clip region has none.
        const bool unclipped = context_ == ownedContext_.get() && clip_.Type() == kRgnCleared;
        if (!platform->PaintPlaced(context_, image, std::move(placement), unclipped))
            image.Draw(context_, double(destination.left), double(destination.top), destination.Width(),
                       destination.Height(), true);
    }
    PopState();
    if (region) {
        SelectClipRgn(nullptr);
        RestoreCanvas(saved);
    }
    return true;
}

void NxCanvasIOS::PaintImage(CanvasImage& image, CRect destination, int sx, int sy, int sw, int sh,
                             int orientation) {
    PushState();
    int srcX = 0, srcY = 0;
    OrientImage(context_, destination, orientation, image.Width(), image.Height(), sx, sy, sw, sh, srcX,
                srcY);
    if (image.Crop(srcX, srcY, sw, sh))
        image.Draw(context_, double(destination.left), double(destination.top), destination.Width(),
                   destination.Height(), true);
    PopState();
}

namespace {

// Whether each of the eight bytes is 0 or 255: all its bits alike.
inline bool OnlyEmptyOrFull(uint64_t word) {
    return ((word ^ (word >> 1)) & 0x7F7F7F7F7F7F7F7Fu) == 0;
}

// Eight pixels where the coverage bytes are 0 or 255: the colour where they
// are full, the pixels below kept where they are empty.
inline void SelectEight(const unsigned char* m8, uint32_t* d, uint32_t source) {
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(m8));
    const __m128i twice = _mm_unpacklo_epi8(bytes, bytes);
    const __m128i low = _mm_unpacklo_epi16(twice, twice), high = _mm_unpackhi_epi16(twice, twice);
    const __m128i colour = _mm_set1_epi32(int(source));
    auto* p = reinterpret_cast<__m128i*>(d);
    const __m128i below0 = _mm_loadu_si128(p), below1 = _mm_loadu_si128(p + 1);
    _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(low, colour), _mm_andnot_si128(low, below0)));
    _mm_storeu_si128(p + 1, _mm_or_si128(_mm_and_si128(high, colour), _mm_andnot_si128(high, below1)));
#else
    for (int i = 0; i < 8; ++i)
        if (m8[i]) d[i] = source;
#endif
}

// One row of coverage laid over a row of pixels in an opaque colour. Large
// glyphs are mostly empty or solid, and a print page's glyphs are not
// smoothed at all: eight bytes of only empty and full are passed over,
// filled or picked between the colour and the pixels below at once, and
// only smoothed edges are blended pixel by pixel.
void CoverRow(const unsigned char* m8, uint32_t* d, int n, uint32_t source) {
    int x = 0;
    auto blend = [&](int end) {
        for (; x < end; ++x) {
            const uint32_t a = m8[x];
            if (a == 0) continue;
            if (a == 255) {
                d[x] = source;
                continue;
            }
            // Channel sums stay below 256: each is a rounded share of one
            // whole between the colour and the pixel below.
            d[x] = MulPixel(source, a) + MulPixel(d[x], 255 - a);
        }
    };
    for (; x + 8 <= n;) {
        uint64_t word;
        std::memcpy(&word, m8 + x, sizeof word);
        if (word == 0) {
            x += 8;
        } else if (word == ~uint64_t(0)) {
            std::fill_n(d + x, 8, source);
            x += 8;
        } else if (OnlyEmptyOrFull(word)) {
            SelectEight(m8 + x, d + x, source);
            x += 8;
        } else {
            blend(x + 8);
        }
    }
    blend(n);
}

// n pixels of one opaque colour (none for n <= 0). A glyph's runs are a few to a few
// dozen pixels long, most of them eight to sixteen at print sizes: those take
// four stores that may overlap and one test, longer ones go eight pixels per
// step between them, and nothing is left to finish pixel by pixel.
inline void FillPixels(uint32_t* d, int n, uint32_t source) {
#if defined(__SSE2__)
    const __m128i colour = _mm_set1_epi32(int(source));
    auto store = [&](uint32_t* at) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), colour); };
    if (n >= 8) {
        uint32_t* last = d + n - 8;
        store(d), store(d + 4), store(last), store(last + 4);
        for (uint32_t* at = d + 8; at < last; at += 8) store(at), store(at + 4);
        return;
    }
    if (n >= 4) {
        store(d);
        store(d + n - 4);
        return;
    }
#endif
    // One to three pixels: the first, the last and the middle one.
    if (n <= 0) return;
    d[0] = source;
    d[n - 1] = source;
    d[n / 2] = source;
}

// One row of a mask given by its full runs, between mask columns from and
// to; d is the row's pixel under mask column from. What CoverRow makes of
// bytes of only 0 and 255, without reading them.
void CoverRowRuns(const uint16_t* run, const uint16_t* end, int from, int to, uint32_t* d, uint32_t source) {
    for (; run < end; run += 2) {
        const int b = std::max(int(run[0]), from), e = std::min(int(run[1]), to);
        if (b < e) FillPixels(d + (b - from), e - b, source);
    }
}

// The rows y1 up to y2 of a mask given by its runs, whose row y0 is its
// first; d is the pixel of row y1 under mask column from. Each row's runs
// end where the next row's begin, so a row drawn whole, as nearly every
// glyph's rows are, costs little more than its runs: a print glyph's rows
// hold one or two each.
void CoverRuns(const CoverageRuns& runs, int y0, int y1, int y2, int from, int to, bool wholeRows,
               unsigned char* d, size_t stride, uint32_t source) {
    const uint32_t* row = runs.rowFirst + (y1 - y0);
    const uint32_t* const rowEnd = row + (y2 - y1);
    const uint16_t* const first = runs.runs;
    const uint16_t* run = first + 2 * size_t(row[0]);
    if (wholeRows) {
        for (; row < rowEnd; d += stride) {
            const uint16_t* const end = first + 2 * size_t(*++row);
            auto* pixels = reinterpret_cast<uint32_t*>(d);
            for (const uint16_t* r = run; r < end; r += 2)
                FillPixels(pixels + r[0], int(r[1]) - int(r[0]), source);
            run = end;
        }
        return;
    }
    for (; row < rowEnd; d += stride) {
        const uint16_t* const end = first + 2 * size_t(*++row);
        CoverRowRuns(run, end, from, to, reinterpret_cast<uint32_t*>(d), source);
        run = end;
    }
}

// Down one row of the image.
inline uint32_t* Below(uint32_t* at, size_t stride) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<unsigned char*>(at) + stride);
}

// h rows of n pixels of one opaque colour from d down, each row stored as
// FillPixels stores it.
inline void FillBlock(uint32_t* d, size_t stride, int n, int h, uint32_t source) {
    for (; h > 0; --h, d = Below(d, stride)) FillPixels(d, n, source);
}

// The blocks [b, e) of a mask whose top left pixel is corner, written
// each row by rows(d, width).
template <class Rows>
inline void EachBlock(const uint16_t* b, const uint16_t* e, unsigned char* corner, size_t stride, Rows rows) {
    for (; b < e; b += 4) {
        uint32_t* d = reinterpret_cast<uint32_t*>(corner + size_t(b[1]) * stride) + b[0];
        const int n = b[2];
        for (int h = b[3]; h > 0; --h, d = Below(d, stride)) rows(d, n);
    }
}

// The blocks of a mask whose corner is at (x0, y0), inside the part p. A
// mask met whole by its part, as nearly every glyph of a page is, takes
// its groups of widths each with the stores of that width chosen once.
void CoverBlocks(const CoverageRuns& runs, const PixelBox& p, int x0, int y0, int width, int height,
                 unsigned char* data, size_t stride, uint32_t source) {
    const uint16_t* const first = runs.blocks;
    const uint32_t* const ends = runs.blockEnds;
    if (p.x1 != x0 || p.y1 != y0 || p.x2 != x0 + width || p.y2 != y0 + height) {
        for (const uint16_t *b = first, *e = first + 4 * size_t(ends[5]); b < e; b += 4) {
            const int l = std::max(x0 + int(b[0]), p.x1), r = std::min(x0 + int(b[0]) + int(b[2]), p.x2);
            const int t = std::max(y0 + int(b[1]), p.y1), u = std::min(y0 + int(b[1]) + int(b[3]), p.y2);
            if (l < r && t < u)
                FillBlock(reinterpret_cast<uint32_t*>(data + size_t(t) * stride) + l, stride, r - l, u - t,
                          source);
        }
        return;
    }
    unsigned char* const corner = data + size_t(y0) * stride + size_t(x0) * 4;
    auto group = [&](int k) { return first + 4 * size_t(k == 0 ? 0 : ends[k - 1]); };
    EachBlock(group(0), group(1), corner, stride, [source](uint32_t* d, int) { d[0] = source; });
    EachBlock(group(1), group(2), corner, stride, [source](uint32_t* d, int) { d[0] = d[1] = source; });
    EachBlock(group(2), group(3), corner, stride,
              [source](uint32_t* d, int) { d[0] = d[1] = d[2] = source; });
#if defined(__SSE2__)
    const __m128i colour = _mm_set1_epi32(int(source));
    auto store = [colour](uint32_t* at) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), colour); };
    EachBlock(group(3), group(4), corner, stride, [&](uint32_t* d, int n) { store(d), store(d + n - 4); });
    EachBlock(group(4), group(5), corner, stride,
              [&](uint32_t* d, int n) { store(d), store(d + 4), store(d + n - 8), store(d + n - 4); });
    EachBlock(group(5), group(6), corner, stride, [source](uint32_t* d, int n) { FillPixels(d, n, source); });
#else
    EachBlock(group(3), group(6), corner, stride, [source](uint32_t* d, int n) { FillPixels(d, n, source); });
#endif
}

// Where a mask lands in whole device pixels: its top left corner (x0, y0).
enum class MaskPlace { Pixels, Beside, Off };

// The placement of a mask under m, whose unit must be one device pixel,
// unturned, with the mask's corner on a pixel corner: Off for anything
// else, Beside for a mask wholly beside the image, however far away (a
// pixel of margin on each side is more than its filter reaches).
constexpr double kExact = 1e-9;

// Whether m's unit is one device pixel, unturned.
bool OnePixelUnit(const cairo_matrix_t& m) {
    return std::fabs(m.xx - 1) <= kExact && std::fabs(m.yy + 1) <= kExact && m.xy == 0 && m.yx == 0;
}

// PlaceMask for a unit of one pixel, from the mask's top left corner. Every
// glyph of a batch is placed here: in its caller's loop, its corner stays
// in registers rather than going out through the references and back.
[[gnu::always_inline]] inline MaskPlace PlaceCorner(double left, double top, int width, int height,
                                                    int imageWidth, int imageHeight, int& x0, int& y0) {
    constexpr double kOnPixel = 1e-6;
    if (std::isfinite(left) && std::isfinite(top) &&
        (left + width + 1 <= 0 || top + height + 1 <= 0 || left - 1 >= imageWidth || top - 1 >= imageHeight))
        return MaskPlace::Beside;
    const double l = RoundWhole(left), t = RoundWhole(top);
    if (std::fabs(left - l) > kOnPixel || std::fabs(top - t) > kOnPixel || std::fabs(l) > 1e9 ||
        std::fabs(t) > 1e9)
        return MaskPlace::Off;
    x0 = int(l), y0 = int(t);
    return MaskPlace::Pixels;
}

MaskPlace PlaceMask(const cairo_matrix_t& m, double dx, double dy, int width, int height, int imageWidth,
                    int imageHeight, int& x0, int& y0) {
    if (!OnePixelUnit(m)) return MaskPlace::Off;
    return PlaceCorner(dx + m.x0, m.y0 - dy - height, width, height, imageWidth, imageHeight, x0, y0);
}

// The parts of a mask at (x0, y0) to paint, one for each clip box it meets;
// false when two of them overlap, for a pixel in both would be painted
// twice.
bool MaskParts(const std::vector<PixelBox>& clip, int x0, int y0, int width, int height, int imageWidth,
               int imageHeight, std::vector<PixelBox>& parts) {
    parts.clear();
    for (const PixelBox& c : clip) {
        const PixelBox p{std::max({x0, c.x1, 0}), std::max({y0, c.y1, 0}),
                         std::min({x0 + width, c.x2, imageWidth}),
                         std::min({y0 + height, c.y2, imageHeight})};
        if (p.x1 >= p.x2 || p.y1 >= p.y2) continue;
        for (const PixelBox& q : parts)
            if (p.x1 < q.x2 && q.x1 < p.x2 && p.y1 < q.y2 && q.y1 < p.y2) return false;
        parts.push_back(p);
    }
    return true;
}

uint32_t OpaquePixel(unsigned colour) {
    return 0xFF000000u | (colour & 0xFFu) << 16 | (colour & 0xFF00u) | (colour >> 16 & 0xFFu);
}

// One part of a mask at (x0, y0) laid over the image's pixels.
void CoverPart(const PixelBox& p, int x0, int y0, int width, int height, const unsigned char* coverage,
               int stride, const CoverageRuns* runs, unsigned char* data, int targetStride, uint32_t source) {
    const int x1 = p.x1, x2 = p.x2, y1 = p.y1, y2 = p.y2;
    const bool wholeRows = x1 == x0 && x2 == x0 + width;
    if (runs && runs->blocks && runs->blockEnds) {
        CoverBlocks(*runs, p, x0, y0, width, height, data, size_t(targetStride), source);
        return;
    }
    if (runs) {
        CoverRuns(*runs, y0, y1, y2, x1 - x0, x2 - x0, wholeRows,
                  data + size_t(y1) * size_t(targetStride) + size_t(x1) * 4, size_t(targetStride), source);
        return;
    }
    for (int y = y1; y < y2; ++y) {
        auto* d = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(targetStride)) + x1;
        const unsigned char* m8 = coverage + size_t(y - y0) * size_t(stride) + (x1 - x0);
        CoverRow(m8, d, x2 - x1, source);
    }
}

// The coverage of an opaque colour laid over the pixels of a 32-bit image
// the way Cairo lays it (source in coverage, then over), written directly:
// a glyph mask made into a Cairo surface costs more than its pixels. The
// mask's first row is its top in device space; m is the user space the mask
// is painted in (see PlaceMask); deviceClip gives the context's clip as
// whole-pixel boxes, or null when it is none. False, with nothing drawn,
// for anything Cairo might paint differently.
template <class DeviceClip>
bool CompositeCoverageDirect(cairo_t* cr, const cairo_matrix_t& m, const unsigned char* coverage, double dx,
                             double dy, int width, int height, int stride, unsigned colour,
                             const CoverageRuns* runs, DeviceClip&& deviceClip) {
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER)
        return false;
    if (std::fabs(m.xx - 1) > 1e-9 || std::fabs(m.yy + 1) > 1e-9 || m.xy != 0 || m.yx != 0) return false;
    cairo_surface_t* target = PixelTarget(cr);
    if (!target) return false;
    const int imageWidth = cairo_image_surface_get_width(target),
              imageHeight = cairo_image_surface_get_height(target);
    int x0 = 0, y0 = 0;
    const MaskPlace place = PlaceMask(m, dx, dy, width, height, imageWidth, imageHeight, x0, y0);
    if (place == MaskPlace::Beside) return true;
    if (place == MaskPlace::Off) return false;
    const std::vector<PixelBox>* clipBoxes = deviceClip();
    if (!clipBoxes) return false;
    static thread_local std::vector<PixelBox> parts;
    if (!MaskParts(*clipBoxes, x0, y0, width, height, imageWidth, imageHeight, parts)) return false;
    const uint32_t source = OpaquePixel(colour);
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int targetStride = cairo_image_surface_get_stride(target);
    if (!data) return false;
    for (const PixelBox& p : parts) {
        CoverPart(p, x0, y0, width, height, coverage, stride, runs, data, targetStride, source);
        NoteWrittenIn(target, p.x1, p.y1, p.x2 - p.x1, p.y2 - p.y1, source);
    }
    return true;
}

}  // namespace

bool NxCanvasIOS::DrawMaskImage(unsigned char* coverage, int x, int y, int width, int height, int bytesPerRow,
                                unsigned colour, const CoverageRuns* runs) {
    if (!coverage || width <= 0 || height <= 0 || bytesPerRow < width || !context_) return false;
    cairo_matrix_t ctm;
    cairo_get_matrix(context_, &ctm);
    return PaintMask(ctm, true, coverage, x, y, width, height, bytesPerRow, colour, runs);
}

bool NxCanvasIOS::DrawMaskImageAt(float originX, float originY, unsigned char* coverage, int x, int y,
                                  int width, int height, int bytesPerRow, unsigned colour,
                                  const CoverageRuns* runs) {
    windowOrgX_ = originX;
    windowOrgY_ = originY;
    cairo_matrix_t ctm;
    if (!coverage || width <= 0 || height <= 0 || bytesPerRow < width || !MappedMatrix(ctm)) {
        LPtoDP();
        return DrawMaskImage(coverage, x, y, width, height, bytesPerRow, colour, runs);
    }
    return PaintMask(ctm, false, coverage, x, y, width, height, bytesPerRow, colour, runs);
}

bool NxCanvasIOS::PaintMask(const cairo_matrix_t& ctm, bool mapped, unsigned char* coverage, int x, int y,
                            int width, int height, int bytesPerRow, unsigned colour,
                            const CoverageRuns* runs) {
    tagSIZE d{x, y};
    LPtoDP(&d);
    const double dx = double(d.cx), dy = double(d.cy);
    // The coverage is in device pixels.
    cairo_matrix_t m = ctm;
    ScaleMatrix(m, 1.0 / scale_, -1.0 / scale_);
    TranslateMatrix(m, 0, -2 * dy - height);
    // Listing the clip leaves the context's matrix set anew through the
    // identity, and so does a clip already listed: a mask leaves the context
    // as it would have after listing the clip for itself.
    auto deviceClip = [&]() -> const std::vector<PixelBox>* {
        const bool owned = context_ == ownedContext_.get();
        if (owned && maskClipKnown_) {
            cairo_identity_matrix(context_);
            cairo_set_matrix(context_, &ctm);
        } else {
            maskClipWhole_ = DeviceClipBoxes(context_, ctm, maskClip_);
            maskClipKnown_ = owned;
        }
        mapped = true;
        return maskClipWhole_ ? &maskClip_ : nullptr;
    };
    // A mask too large for an image is refused below, whichever way.
    constexpr int64_t kMaxDirectMask = int64_t(1) << 28;
    const bool direct =
        int64_t(height) * width <= kMaxDirectMask &&
        CompositeCoverageDirect(context_, m, coverage, dx, dy, width, height, bytesPerRow, colour,
                                runs && runs->rowFirst && runs->runs ? runs : nullptr, deviceClip);
    // A mask that never listed the clip finds the context as the mapping
    // sets it.
    if (!mapped) LPtoDP();
    if (direct) {
        textColour_ = colour;
        return true;
    }
    CanvasImage mask;
    if (!mask.SetCoverage(coverage, width, height, bytesPerRow)) return false;
    PushState();
    cairo_scale(context_, 1.0 / scale_, -1.0 / scale_);
    cairo_translate(context_, 0, -2 * dy - height);
    SetTextColor(colour);
    paint_.fill.Apply(context_);
    mask.Mask(context_, dx, dy, width, height, false);
    PopState();
    return true;
}

void NxCanvasIOS::DrawMasksAt(const PlacedMask* masks, size_t count, unsigned colour,
                              const NxCanvasMapping* first, const NxCanvasMapping* then) {
    // Where PaintMask would write a mask straight into the pixels under a
    // clip already listed, so are the masks here: each finds the same
    // target, clip, operator and colour, and only its placement is worked
    // out again. What PaintMask leaves behind for each (the context's
    // matrix, the drawn rows of the page) is left once, for the last, before
    // anything else may look at it: the rows drawn as one box holding every
    // mask's parts, which lets no pixel be read that the parts themselves
    // would not; the matrix not at all when the mapping set next makes the
    // context's matrix anew from the base, as it does whatever matrix of
    // the masks it finds.
    if (first) {
        // SetMapping without its rebuilding of the context's matrix: every
        // mask below makes the matrix anew before anything reads it, the
        // way PaintMask does, and only a mapping that would put the context
        // in error is set as SetMapping sets it.
        TakeMapping(*first);
        cairo_matrix_t mapped;
        if (!MappedMatrix(mapped)) LPtoDP();
    }
    // A size keeps its numbers through LPtoDP in the text mode (1) and
    // where the extents are equal and not zero (the product of two ints
    // is exact in a long double), as in the one-to-one mapping the masks
    // are painted in; only origins change below.
    const bool sizesKept = mapMode_ == 1 || (windowExtX_ == viewportExtX_ && windowExtY_ == viewportExtY_ &&
                                             windowExtX_ != 0 && windowExtY_ != 0);
    bool direct = false;
    cairo_surface_t* target = nullptr;
    unsigned char* data = nullptr;
    int targetStride = 0, imageWidth = 0, imageHeight = 0;
    const uint32_t source = OpaquePixel(colour);
    // The window origin of the last mask, whose matrix it would have left
    // on the context, and whether an origin set since would have mapped the
    // context anew.
    float lastX = 0, lastY = 0;
    bool matrixOwed = false, mappingOwed = false;
    // The box holding every part written since the last settling, kept
    // as its bounds: empty while wx1 >= wx2.
    int wx1 = INT_MAX, wy1 = INT_MAX, wx2 = INT_MIN, wy2 = INT_MIN;
    static thread_local std::vector<PixelBox> parts;
    // MappedMatrix for each mask, whose mapping differs from the batch's by
    // the window origin alone; what the rest gives is taken once a batch
    // starts writing (no Cairo call below changes the context's status).
    bool baseUsable = false;
    float scaleX = 0, scaleY = 0;
    auto mappedAt = [&](float originX, float originY, cairo_matrix_t& ctm) {
        return baseUsable && MapOver(base_, mapMode_ == 1, scaleX, scaleY, viewportOrgX_, viewportOrgY_,
                                     originX, originY, ctm);
    };
    auto settle = [&](bool remapped) {
        if (!direct) return;
        if (!remapped) {
            cairo_matrix_t lastCtm;
            if (matrixOwed && mappedAt(lastX, lastY, lastCtm)) {
                cairo_identity_matrix(context_);
                cairo_set_matrix(context_, &lastCtm);
            }
            if (mappingOwed) LPtoDP();
        }
        if (wx1 < wx2) NoteWrittenIn(target, wx1, wy1, wx2 - wx1, wy2 - wy1, source);
        wx1 = wy1 = INT_MAX, wx2 = wy2 = INT_MIN;
        direct = matrixOwed = mappingOwed = false;
    };
    // Over a base that neither turns nor shears, the mapped matrix's unit
    // is the same whatever the window origin, and of its offsets only the
    // products with the base's scale are not exactly the offsets before
    // them; a mask's corner follows from its origin in those very steps.
    // (yy is the unit's, once the mask is flipped to device rows.)
    bool aligned = false;
    double alignedYY = 0;
    auto alignedCorner = [&](const PlacedMask& pm, double dx, double dy, double& left, double& top) {
        const bool textMode = mapMode_ == 1;
        const float tx = textMode ? viewportOrgX_ - pm.originX : viewportOrgX_ - pm.originX * scaleX;
        const float ty = textMode ? viewportOrgY_ - pm.originY : viewportOrgY_ - pm.originY * scaleY;
        if (!std::isfinite(tx) || !std::isfinite(ty)) return false;
        const double x0 = double(tx) * base_.xx + base_.x0, y0 = double(ty) * base_.yy + base_.y0;
        left = dx + x0;
        top = (-2 * dy - pm.height) * alignedYY + y0 - dy - pm.height;
        return true;
    };
    // A text's clip is nearly always one box: what of it lies on the image
    // is worked out once, and each mask's one part is its overlap with that.
    bool oneBox = false;
    PixelBox onImage{};
    // What PaintMask checks of the context before it writes a mask itself.
    auto start = [&] {
        if (!context_ || context_ != ownedContext_.get() || !maskClipKnown_ || !maskClipWhole_ ||
            cairo_status(context_) != CAIRO_STATUS_SUCCESS ||
            cairo_get_operator(context_) != CAIRO_OPERATOR_OVER)
            return;
        target = PixelTarget(context_);
        if (!target) return;
        cairo_surface_flush(target);
        data = cairo_image_surface_get_data(target);
        if (!data) return;
        targetStride = cairo_image_surface_get_stride(target);
        imageWidth = cairo_image_surface_get_width(target);
        imageHeight = cairo_image_surface_get_height(target);
        baseUsable = InvertibleMatrix(base_);
        scaleX = float(viewportExtX_) / float(windowExtX_);
        scaleY = float(viewportExtY_) / float(windowExtY_);
        cairo_matrix_t unit;
        aligned = base_.xy == 0 && base_.yx == 0 &&
                  (mapMode_ == 1 || (UsableScale(scaleX) && UsableScale(scaleY))) && mappedAt(0, 0, unit);
        if (aligned) {
            ScaleMatrix(unit, 1.0 / scale_, -1.0 / scale_);
            aligned = OnePixelUnit(unit);
            alignedYY = unit.yy;
        }
        oneBox = maskClip_.size() == 1;
        if (oneBox) {
            const PixelBox& c = maskClip_.front();
            onImage = {std::max(c.x1, 0), std::max(c.y1, 0), std::min(c.x2, imageWidth),
                       std::min(c.y2, imageHeight)};
        }
        direct = true;
    };
    start();
    for (size_t i = 0; i < count; ++i) {
        const PlacedMask& pm = masks[i];
        const CoverageRuns* runs = pm.runs.rowFirst && pm.runs.runs ? &pm.runs : nullptr;
        if (!pm.coverage) {
            if (direct) {
                windowOrgX_ = pm.originX;
                windowOrgY_ = pm.originY;
                mappingOwed = true;
            } else {
                SetWindowOrg(pm.originX, pm.originY);
            }
            continue;
        }
        if (direct && pm.width > 0 && pm.height > 0 && pm.bytesPerRow >= pm.width &&
            int64_t(pm.height) * pm.width <= (int64_t(1) << 28)) {
            const float keptX = windowOrgX_, keptY = windowOrgY_;
            windowOrgX_ = pm.originX;
            windowOrgY_ = pm.originY;
            tagSIZE d{pm.x, pm.y};
            if (!sizesKept) LPtoDP(&d);
            const double dx = double(d.cx), dy = double(d.cy);
            MaskPlace place = MaskPlace::Off;
            int x0 = 0, y0 = 0;
            double left = 0, top = 0;
            cairo_matrix_t m;
            if (aligned && alignedCorner(pm, dx, dy, left, top)) {
                place = PlaceCorner(left, top, pm.width, pm.height, imageWidth, imageHeight, x0, y0);
            } else if (mappedAt(pm.originX, pm.originY, m)) {
                ScaleMatrix(m, 1.0 / scale_, -1.0 / scale_);
                TranslateMatrix(m, 0, -2 * dy - pm.height);
                place = PlaceMask(m, dx, dy, pm.width, pm.height, imageWidth, imageHeight, x0, y0);
            }
            // A one-box clip's one part needs no list, nor any test against
            // others.
            PixelBox one{};
            const PixelBox* from = &one;
            const PixelBox* to = from;
            if (place == MaskPlace::Pixels && oneBox) {
                one = {std::max(x0, onImage.x1), std::max(y0, onImage.y1),
                       std::min(x0 + pm.width, onImage.x2), std::min(y0 + pm.height, onImage.y2)};
                if (one.x1 < one.x2 && one.y1 < one.y2) ++to;
            } else if (place == MaskPlace::Pixels &&
                       MaskParts(maskClip_, x0, y0, pm.width, pm.height, imageWidth, imageHeight, parts)) {
                from = parts.data();
                to = from + parts.size();
            } else {
                place = MaskPlace::Off;
            }
            if (place == MaskPlace::Pixels) {
                for (const PixelBox* part = from; part < to; ++part) {
                    const PixelBox& p = *part;
                    CoverPart(p, x0, y0, pm.width, pm.height, pm.coverage, pm.bytesPerRow, runs, data,
                              targetStride, source);
                    wx1 = std::min(wx1, p.x1), wy1 = std::min(wy1, p.y1);
                    wx2 = std::max(wx2, p.x2), wy2 = std::max(wy2, p.y2);
                }
                textColour_ = colour;
                lastX = pm.originX, lastY = pm.originY;
                matrixOwed = true;
                mappingOwed = false;
                continue;
            }
            windowOrgX_ = keptX;
            windowOrgY_ = keptY;
        }
        // Anything else goes PaintMask's own way, which lists the clip where
        // it must.
        settle(false);
        DrawMaskImageAt(pm.originX, pm.originY, pm.coverage, pm.x, pm.y, pm.width, pm.height, pm.bytesPerRow,
                        colour, runs);
        start();
    }
    settle(then != nullptr);
    if (!then) return;
    // SetMapping, with the context's matrix set once: a usable mapping
    // makes it from the base whatever it was, so going through the base
    // first (as the single setters must) leaves the same matrix behind.
    TakeMapping(*then);
    if (!context_) return;
    cairo_matrix_t mapped;
    if (MappedMatrix(mapped))
        cairo_set_matrix(context_, &mapped);
    else
        LPtoDP();
}

}  // namespace ngxcore
