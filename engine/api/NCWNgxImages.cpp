// A document as pictures of its own: thumbnails of the whole label and the
// engine's fill patterns and textures.
#include "NCWNgx.h"
#include "NCWCanvas.h"
#include "canvas/OffscreenBitmap.h"

#include <cmath>

namespace {

// A length in pixels that a bitmap can hold, or none.
std::optional<int64_t> WholePixels(double v) {
    if (!std::isfinite(v) || v < 0 || v > 1e9) return std::nullopt;
    return static_cast<int64_t>(std::trunc(v));
}

std::optional<NCWRasterImage> TakePixels(const ngxcore::OffscreenBitmap& bitmap) {
    NCWRasterImage image;
    if (!bitmap.Pixels(image.width, image.height, image.data)) return std::nullopt;
    image.stride = image.width * 4;
    return image;
}

}  // namespace

std::optional<NCWRasterImage> NCWNgx::getThumbnailImage(double scale) {
    const auto viewport = WholePixels(720 * scale);
    const DRect sheet = sheet_->paper().getRealSheetRect();
    const auto width = WholePixels(2 * thumbnailMargin + sheet.size.width * scale);
    const auto height = WholePixels(2 * thumbnailMargin + sheet.size.height * scale);
    // A zero-size sheet or a scale no bitmap can follow gives no thumbnail.
    if (!viewport || !width || !height || *viewport == 0 || sheet.size.width <= 0 || sheet.size.height <= 0)
        return std::nullopt;
    ngxcore::OffscreenBitmap bitmap;
    if (!bitmap.Create(*width, *height)) return std::nullopt;  // starts transparent
    // Whole pixels, and nothing outside the label: the engine strokes the
    // sheet outline on its edge and aligns it a pixel low, which would put
    // ink in the empty border.
    bitmap.SetAntialias(false);
    const auto margin = static_cast<int64_t>(thumbnailMargin);
    bitmap.SaveState();
    bitmap.Clip(double(margin), double(margin), double(*width - 2 * margin), double(*height - 2 * margin));
    NCWCanvas canvas;
    canvas.setViewPort(*viewport, *viewport);
    canvas.setViewPortOrg(margin, margin);
    canvas.attach(bitmap.Context(), std::nullopt, 1.0);
    draw(canvas, {0, 0, double(*width), double(*height)}, {NCWDrawFlag::Normal});
    canvas.detach();
    bitmap.RestoreState();
    return TakePixels(bitmap);
}

std::optional<NCWRasterImage> NCWNgx::getThumbnailImageWidth(double width) {
    const DRect sheet = sheet_->paper().getRealSheetRect();
    if (sheet.size.width <= 0) return std::nullopt;
    return getThumbnailImage((width - 2 * thumbnailMargin) / sheet.size.width);
}

std::optional<NCWRasterImage> NCWNgx::getThumbnailImageHeight(double height) {
    const DRect sheet = sheet_->paper().getRealSheetRect();
    if (sheet.size.height <= 0) return std::nullopt;
    return getThumbnailImage((height - 2 * thumbnailMargin) / sheet.size.height);
}

std::optional<NCWRasterImage> NCWNgx::fillImage(const DSize& size, int64_t id, bool mono, bool texture) {
    const auto w = WholePixels(size.width), h = WholePixels(size.height);
    if (!w || !h) return std::nullopt;
    ngxcore::OffscreenBitmap bitmap;
    if (!bitmap.Create(*w, *h)) return std::nullopt;
    bitmap.SaveState();
    bitmap.Fill(1, 1, 1);
    NCWCanvas canvas;
    canvas.attach(bitmap.Context(), std::nullopt, 1.0);
    const DRect rect{0, 0, size.width, size.height};
    canvas.iNxCanvas()->invalidateRect(rect);
    if (texture)
        iNgx_->drawTexture(*canvas.iNxCanvas(), rect, id, mono);
    else
        iNgx_->drawPattern(*canvas.iNxCanvas(), rect, id, mono);
    canvas.detach();
    bitmap.RestoreState();
    return TakePixels(bitmap);
}
