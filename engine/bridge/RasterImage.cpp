/*
 * Fills an image from a surface's rows and works out its stride.
 */
#include "RasterImage.h"

#include "canvas/SurfaceRows.h"

std::optional<NCWRasterImage> TakeRasterImage(cairo_surface_t* surface) {
    NCWRasterImage image;
    if (!ngxcore::TakeSurfaceRows(surface, image.width, image.height, image.data)) return std::nullopt;
    // Four bytes a pixel without padding: width 100 gives 400.
    image.stride = image.width * 4;
    return image;
}
