#pragma once
// A retained picture: an ordered list of drawing records played later into a
// painter or into a new bitmap. Geometry is y up from the lower-left corner;
// the player flips the painter, so text and pictures stay upright.
#include "CommonOperateWrapper.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <variant>
#include <vector>

class QPainter;

struct LabelViewDrawingTextData {
    LabelViewDrawingTextData(AttributedString attributedString, QPointF pose)
        : startPoint(pose), attribute(std::move(attributedString)) {}
    QPointF startPoint;
    AttributedString attribute;
};
struct LabelViewDrawnImage {
    LabelViewDrawnImage(std::optional<QImage> image, QRectF rect) : drawingRect(rect), image(std::move(image)) {}
    QRectF drawingRect;
    std::optional<QImage> image;
};
struct LabelViewDrawingLineData {
    LabelViewDrawingLineData(QColor color, std::vector<QPointF> points)
        : strokeColor(color), linePoses(std::move(points)) {}
    QColor strokeColor;
    std::vector<QPointF> linePoses;
    double lineWidth = 1.0;
};
struct LabelViewFilledRectData {
    LabelViewFilledRectData(QColor color, QRectF rect) : fillColor(color), drawingRect(rect) {}
    QColor fillColor;
    QRectF drawingRect;
};
struct LabelViewStrokedRectData {
    QColor strokeColor;
    QRectF drawingRect;
    double lineWidth = 1.0;
};
struct LabelViewFilledRoundRectData {
    QColor fillColor;
    QRectF drawingRect;
    double xRadius = 0, yRadius = 0;
};
struct LabelViewStrokedRoundRectData {
    QColor strokeColor;
    QRectF drawingRect;
    double xRadius = 0, yRadius = 0;
    double lineWidth = 1.0;
};
struct LabelViewStrokedDashRectData {
    QColor strokeColor;
    QRectF drawingRect;
    double lineWidth = 1.0;
    double phase = 0;
    std::vector<double> lengths;
};
struct LabelViewFilledEllipseData {
    QColor fillColor;
    QRectF drawingRect;
};
struct LabelViewStrokedEllipseData {
    QColor strokeColor;
    QRectF drawingRect;
    double lineWidth = 1.0;
};
struct LabelViewTranslateByData {
    LabelViewTranslateByData(double x, double y) : x(x), y(y) {}
    double x, y;
};
struct LabelViewRotateData {
    explicit LabelViewRotateData(double radian) : radian(radian) {}
    double radian;
};

using LabelViewDrawingData =
    std::variant<LabelViewDrawingTextData, LabelViewDrawnImage, LabelViewDrawingLineData, LabelViewFilledRectData,
                 LabelViewStrokedRectData, LabelViewFilledRoundRectData, LabelViewStrokedRoundRectData,
                 LabelViewStrokedDashRectData, LabelViewFilledEllipseData, LabelViewStrokedEllipseData,
                 LabelViewTranslateByData, LabelViewRotateData>;

class LabelViewDrawingWrapper {
public:
    explicit LabelViewDrawingWrapper(QSizeF size) : drawingSize(size) {}

    QSizeF drawingSize;
    std::vector<LabelViewDrawingData> drawingDataArray;

    // A bitmap of the size's whole pixels with the list played into it; none
    // for a size that is not positive, not finite or too large for a bitmap.
    std::optional<QImage> makeImage() const;
    // Plays the list into a painter whose y runs down over `height` points:
    // the list is flipped to y up, and the painter is left as it was.
    void drawImage(QPainter* context, double height) const;
    // Plays the list into a painter already set up for y up.
    void drawOperations(QPainter& context) const;

    static constexpr int maxImageSide = 16384;
};
