/*
 * One function draws a preview in a fixed order: check the size, make the bitmap, fill, clip, let
 * the caller draw, then read the pixels out.
 */
#include "ObjectPreview.h"

#include "canvas/OffscreenBitmap.h"

#include <cmath>

std::optional<NCWRasterImage> DrawPreview(const DSize& size, const NCWPreviewColor& color, int64_t viewport,
                                          const std::function<void(NCWCanvas& canvas)>& draw,
                                          const std::optional<DRect>& clip) {
    const double w = size.width, h = size.height;
    // The negated tests also refuse NaN. A side of 2 fails, while 2.5 passes and truncates to 2.
    if (!(w > 2) || !(h > 2) || !std::isfinite(w) || !std::isfinite(h) || w > 1e9 || h > 1e9)
        return std::nullopt;
    ngxcore::OffscreenBitmap bitmap;
    if (!bitmap.Create(static_cast<int64_t>(std::trunc(w)), static_cast<int64_t>(std::trunc(h))))
        return std::nullopt;
    bitmap.SaveState();
    bitmap.Fill(color.r, color.g, color.b);
    // Clipping after the fill leaves the background covering the whole bitmap.
    if (clip) bitmap.Clip(clip->origin.x, clip->origin.y, clip->size.width, clip->size.height);
    NCWCanvas canvas;
    canvas.setViewPort(viewport, viewport);
    canvas.attach(bitmap.Context(), std::nullopt, 1.0);
    draw(canvas);
    canvas.detach();
    bitmap.RestoreState();
    NCWRasterImage image;
    if (!bitmap.Pixels(image.width, image.height, image.data)) return std::nullopt;
    // Four bytes per pixel: a width of 100 gives 400.
    image.stride = image.width * 4;
    return image;
}
