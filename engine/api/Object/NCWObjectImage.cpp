#include "NCWObject.h"

std::optional<NCWRasterImage> NCWObject::getObjectImage(const DSize& size, const NCWPreviewColor& color) {
    if (!(size.width > 2) || !(size.height > 2)) return std::nullopt;
    return createObjectImage(size, color);
}

std::optional<NCWRasterImage> NCWObject::createObjectImage(const DSize& size, const NCWPreviewColor& color) {
    if (!iNxObj_ || !iNgx_) return std::nullopt;
    const double m = imageMargin;
    const DRect area(m, m, size.width - 2 * m, size.height - 2 * m);
    // Outlines are stroked about the object's edge; the margin stays the
    // fill colour all the same, so the drawing is held to the area.
    return DrawPreview(
        size, color, 720,
        [&](NCWCanvas& canvas) {
            canvas.iNxCanvas()->invalidateRect(area);
            iNgx_->drawPart(*iNxObj_, *canvas.iNxCanvas(), area);
        },
        area);
}
