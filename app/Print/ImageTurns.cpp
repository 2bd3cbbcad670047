#include "Print/ImageTurns.h"

#include <QPainter>
#include <QTransform>

#include <cmath>
#include <cstring>
#include <utility>

namespace {

// The bytes of one pixel of the raster, and the QImage format of its rows.
int bytesPerPixel(const NCWRasterImage& raster) {
    return raster.format == NCWRasterImage::Format::grey8 ? 1 : 4;
}

QImage::Format formatOf(const NCWRasterImage& raster) {
    return raster.format == NCWRasterImage::Format::grey8 ? QImage::Format_Grayscale8
                                                          : QImage::Format_ARGB32_Premultiplied;
}

bool rowsAreAllThere(const NCWRasterImage& raster) {
    if (raster.width <= 0 || raster.height <= 0 || raster.stride < raster.width * bytesPerPixel(raster))
        return false;
    return raster.data.size() >= size_t(raster.stride) * size_t(raster.height);
}

}  // namespace

QImage imageOfRaster(const NCWRasterImage& raster) {
    if (!rowsAreAllThere(raster)) return QImage();
    QImage image(raster.width, raster.height, formatOf(raster));
    if (image.isNull()) return image;
    for (int y = 0; y < raster.height; ++y)
        std::memcpy(image.scanLine(y), raster.data.data() + size_t(y) * size_t(raster.stride),
                    size_t(raster.width) * size_t(bytesPerPixel(raster)));
    return image;
}

QImage imageOfRaster(NCWRasterImage&& raster) {
    if (!rowsAreAllThere(raster)) return QImage();
    // QImage reads rows in whole 32-bit words.
    if (raster.stride % 4 != 0 || reinterpret_cast<uintptr_t>(raster.data.data()) % 4 != 0)
        return imageOfRaster(std::as_const(raster));
    auto* rows = new std::vector<uint8_t>(std::move(raster.data));
    const QImage image(
        rows->data(), raster.width, raster.height, raster.stride, formatOf(raster),
        [](void* owned) { delete static_cast<std::vector<uint8_t>*>(owned); }, rows);
    raster = NCWRasterImage();
    return image;
}

QImage opaqueView(const QImage& image) {
    if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_ARGB32)
        return image;
    const int width = image.width(), height = image.height();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            if ((row[x] >> 24) != 0xffu) return image;
    }
    return QImage(image.constBits(), width, height, image.bytesPerLine(), QImage::Format_RGB32);
}

QImage rotateImage(const QImage& image, double angle) {
    if (angle == 0 || image.isNull()) return image;
    // Qt's y axis points down, so a turn that looks counter-clockwise is negative.
    const QTransform turn = QTransform().rotate(-angle);
    if (std::fmod(std::abs(angle), 90.0) == 0) {
        // Whole quarter turns are exact pixel moves, so grey levels stay a
        // byte a pixel. Qt's matrix is exact only for the angles 90, 180 and
        // 270 themselves, so the turn (clockwise in Qt's terms) is first
        // brought to one of them.
        const QImage::Format format = image.format() == QImage::Format_Grayscale8
                                          ? image.format()
                                          : QImage::Format_ARGB32_Premultiplied;
        const QImage source = image.convertToFormat(format);
        const double clockwise = std::fmod(std::fmod(-angle, 360.0) + 360.0, 360.0);
        if (clockwise == 0) return source;
        QImage turned = source.transformed(QTransform().rotate(clockwise));
        return turned.isNull() ? image : turned.convertToFormat(format);
    }
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRectF box = turn.mapRect(QRectF(0, 0, source.width(), source.height()));
    const int W = int(box.width()), H = int(box.height());
    QImage canvas(W, H, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull()) return image;
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.translate(box.width() / 2, box.height() / 2);
    painter.rotate(-angle);
    // Other angles keep the picture's own proportions about the centre.
    painter.translate(-source.width() / 2.0, -source.height() / 2.0);
    painter.drawImage(QPointF(0, 0), source);
    painter.end();
    return canvas;
}

QImage upsidedownImage(const QImage& image) {
    if (image.isNull()) return image;
    const QImage::Format format =
        image.format() == QImage::Format_Grayscale8 ? image.format() : QImage::Format_ARGB32_Premultiplied;
    QImage flipped = image.convertToFormat(format).mirrored(false, true);
    return flipped.isNull() ? image : flipped;
}
