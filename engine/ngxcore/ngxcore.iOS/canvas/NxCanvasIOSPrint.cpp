// The print surface of the Cairo canvas: a white bitmap of the printable area
// at the printer's resolution, drawn into like the screen and then taken as
// the print image.
//
// Cairo has no grey format to draw into, so a grey print canvas draws on an
// opaque colour bitmap and its print image is an 8-bit (A8) surface whose
// bytes are grey levels, 255 for white. A colour print image is a
// premultiplied 32-bit ARGB surface.
#include <cstdint>
#include <cstring>

#include "canvas/CanvasPrintSettings.h"
#include "canvas/NxCanvasIOS.h"

namespace ngxcore {

namespace {

// Cairo's own limit on the side of an image surface.
constexpr int64_t kMaxSide = 32767;

uint8_t GreyLevel(uint32_t pixel) {
    const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return uint8_t((r * 299 + g * 587 + b * 114 + 500) / 1000);
}

// A white bitmap context of the size, or null when none can be made.
CairoContextPtr CreateInternalContext(tagSIZE size, bool grayscale, CairoSurfacePtr& surface) {
    if (size.cx <= 0 || size.cy <= 0 || size.cx > kMaxSide || size.cy > kMaxSide) return nullptr;
    CairoSurfacePtr s(cairo_image_surface_create(grayscale ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
                                                 int(size.cx), int(size.cy)));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    CairoContextPtr c(cairo_create(s.get()));
    if (cairo_status(c.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_save(c.get());
    cairo_set_operator(c.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(c.get(), 1, 1, 1, 1);
    cairo_rectangle(c.get(), 0, 0, double(size.cx), double(size.cy));
    cairo_fill(c.get());
    cairo_restore(c.get());
    surface = std::move(s);
    return c;
}

// Puts the record's resolution into the mapping and gives its printable
// area in device pixels; false for a resolution the mapping cannot hold.
bool SetupFromRecord(NxCanvasIOS& canvas, tagCanvasPrintSettings& settings, tagSIZE& size) {
    if (settings.resolutionX > uint32_t(INT32_MAX) || settings.resolutionY > uint32_t(INT32_MAX))
        return false;
    canvas.SetViewportExt(int(settings.resolutionX), int(settings.resolutionY));
    size = tagSIZE{settings.width, settings.height};
    canvas.LPtoDP(&size);
    return true;
}

}  // namespace

bool NxCanvasIOS::ReplacePrintSurface(tagCanvasPrintSettings& settings, tagSIZE& size) {
    if (!SetupFromRecord(*this, settings, size)) return false;
    deviceWidth_ = Low32(size.cx);
    deviceHeight_ = Low32(size.cy);
    resolutionX_ = int(settings.resolutionX);
    resolutionY_ = int(settings.resolutionY);
    CairoSurfacePtr surface;
    CairoContextPtr context = CreateInternalContext(size, settings.monochrome, surface);
    if (!context) return false;
    SyncBitmap();
    ReleaseBitmapSurface();
    ownedSurface_ = std::move(surface);
    ownedContext_ = std::move(context);
    return true;
}

bool NxCanvasIOS::CreateCanvas(const char16_t*, const char16_t*, std::string) {
    // Sizing from a printer's name needs the printer registry, which this
    // engine does not have yet; without a printer list there is no canvas.
    return false;
}

bool NxCanvasIOS::ResetCanvas(std::string) {
    if (!ownedSurface_ || !printing_) return false;
    // The same printer registry lookup as CreateCanvas by name.
    return false;
}

bool NxCanvasIOS::CreateCanvas(const char16_t*, const char16_t* printerName,
                               tagCanvasPrintSettings& settings) {
    // A canvas drawing into someone else's context does not become a print
    // canvas behind its owner's back.
    if (context_ && context_ != ownedContext_.get()) return false;
    tagSIZE size{};
    if (!ReplacePrintSurface(settings, size)) return false;
    printing_ = true;
    printerName_ = printerName ? printerName : u"";
    if (!Attach(ownedContext_.get(), size, 1.0f)) return false;
    SetCurrentParam();
    return true;
}

bool NxCanvasIOS::ResetCanvas(tagCanvasPrintSettings& settings) {
    if (!ownedSurface_ || !printing_) return false;
    tagSIZE size{};
    if (!ReplacePrintSurface(settings, size)) return false;
    if (!Attach(ownedContext_.get(), size, 1.0f)) return false;
    // The new bitmap keeps the mapping, the clip region and the selected
    // objects of the old one.
    SelectClipRgn(&clip_);
    SetCurrentParam();
    return true;
}

cairo_surface_t* NxCanvasIOS::GetPrintingImage() {
    if (!printing_ || !context_) return nullptr;
    cairo_surface_t* target = cairo_get_target(context_);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
    cairo_surface_flush(target);
    const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    const int stride = cairo_image_surface_get_stride(target);
    const unsigned char* src = cairo_image_surface_get_data(target);
    const cairo_format_t format = cairo_image_surface_get_format(target);
    if (src == nullptr || (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32)) return nullptr;
    // Grey print canvases draw on an opaque bitmap; colour ones keep alpha.
    const bool grey = format == CAIRO_FORMAT_RGB24;
    CairoSurfacePtr image(
        cairo_image_surface_create(grey ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_flush(image.get());
    unsigned char* dst = cairo_image_surface_get_data(image.get());
    const int dstStride = cairo_image_surface_get_stride(image.get());
    for (int y = 0; y < height; ++y) {
        const unsigned char* s = src + size_t(y) * size_t(stride);
        unsigned char* d = dst + size_t(y) * size_t(dstStride);
        if (!grey) {
            std::memcpy(d, s, size_t(width) * 4);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, s + size_t(x) * 4, 4);
            d[x] = GreyLevel(pixel);
        }
    }
    cairo_surface_mark_dirty(image.get());
    return image.release();
}

}  // namespace ngxcore
