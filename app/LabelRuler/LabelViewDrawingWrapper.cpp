/*
 * Plays back a list of drawing records on a painter, either one given by the caller or one opened
 * on a new bitmap. Both ways go through drawImage, which sets up a y-up coordinate system before
 * drawOperations sends each record to its DrawingOperateWrapper function.
 */
#include "LabelRuler/LabelViewDrawingWrapper.h"

#include "LabelRuler/DrawingOperateWrapper.h"

#include <QPainter>

#include <cmath>

namespace {

// Merges the lambdas into one overload set for std::visit; a record type that none of them accepts
// fails to compile.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

std::optional<QImage> LabelViewDrawingWrapper::makeImage() const {
    const double w = drawingSize.width(), h = drawingSize.height();
    // Checked before the casts, since converting NaN or an oversized double to int is undefined.
    // The casts cut fractions: 100.7 gives 100 pixels.
    if (!std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1 || w > maxImageSide || h > maxImageSide)
        return std::nullopt;
    QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return std::nullopt;
    // A new QImage has undefined contents, so it is cleared before anything is drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (!painter.isActive()) return std::nullopt;
    drawImage(&painter, image.height());
    // The painter must let go of the image before it is returned.
    painter.end();
    return image;
}

void LabelViewDrawingWrapper::drawImage(QPainter* context, double height) const {
    if (!context || !context->isActive()) return;
    context->save();
    context->setRenderHint(QPainter::Antialiasing, true);
    context->setRenderHint(QPainter::TextAntialiasing, true);
    // Moves the origin to the bottom left and turns y upwards: at height 200, a record's y of 30
    // lands 170 below the top. restore() undoes this and whatever the records did to the
    // transform.
    context->translate(0, height);
    context->scale(1, -1);
    drawOperations(*context);
    context->restore();
}

void LabelViewDrawingWrapper::drawOperations(QPainter& c) const {
    using D = DrawingOperateWrapper;
    // Order matters: later records cover earlier ones, and a translate or rotate record affects
    // those after it.
    for (const LabelViewDrawingData& record : drawingDataArray) {
        std::visit(
            Overloaded{
                [&](const LabelViewDrawingTextData& r) { D::drawText(c, r.attribute, r.startPoint); },
                [&](const LabelViewDrawnImage& r) { D::drawImage(c, r.image ? &*r.image : nullptr, r.drawingRect); },
                [&](const LabelViewDrawingLineData& r) {
                    // Producers give two points; fewer draw nothing.
                    if (r.linePoses.size() >= 2)
                        D::drawLine(c, r.linePoses[0], r.linePoses[1], r.strokeColor, r.lineWidth);
                },
                [&](const LabelViewFilledRectData& r) { D::drawRect(c, r.drawingRect, r.fillColor); },
                [&](const LabelViewStrokedRectData& r) { D::drawRect(c, r.drawingRect, r.strokeColor, r.lineWidth); },
                [&](const LabelViewFilledRoundRectData& r) {
                    D::drawRoundRect(c, r.drawingRect, r.xRadius, r.yRadius, r.fillColor);
                },
                [&](const LabelViewStrokedRoundRectData& r) {
                    D::drawRoundRect(c, r.drawingRect, r.xRadius, r.yRadius, r.strokeColor, r.lineWidth);
                },
                [&](const LabelViewStrokedDashRectData& r) {
                    D::drawLineDashRect(c, r.drawingRect, r.strokeColor, r.lineWidth, r.phase, r.lengths);
                },
                [&](const LabelViewFilledEllipseData& r) { D::drawCircle(c, r.drawingRect, r.fillColor); },
                [&](const LabelViewStrokedEllipseData& r) {
                    D::drawCircle(c, r.drawingRect, r.strokeColor, r.lineWidth);
                },
                [&](const LabelViewTranslateByData& r) { D::translateBy(c, r.x, r.y); },
                [&](const LabelViewRotateData& r) { D::rotate(c, r.radian); },
            },
            record);
    }
}
