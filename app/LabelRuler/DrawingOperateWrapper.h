#pragma once
// Drawing primitives over a painter, and the pixel-grid snap every stroked
// line and outline of the editor goes through. Filled shapes are never snapped.
#include "CommonOperateWrapper.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>

#include <vector>

class QPainter;

class DrawingOperateWrapper {
public:
    // (floor(x) + w/2, floor(y) + w/2): a stroke of width w then covers whole
    // pixels; a rectangle keeps its size.
    static QPointF fixingLineCenter(QPointF point, double lineWidth);
    static QRectF fixingLineCenter(const QRectF& rect, double lineWidth);

    // The text starts at its baseline's left end; it stays upright in a
    // context flipped to y up.
    static void drawText(QPainter& context, const AttributedString& attrString, QPointF startPoint);
    static void drawImage(QPainter& context, const QImage* image, const QRectF& rect);
    static void drawLine(QPainter& context, QPointF onePose, QPointF otherPose, const QColor& lineColor,
                         double lineWidth);
    static void drawRect(QPainter& context, const QRectF& rect, const QColor& fillColor);
    static void drawRect(QPainter& context, const QRectF& rect, const QColor& strokeColor, double lineWidth);
    static void drawRoundRect(QPainter& context, const QRectF& rect, double xRadius, double yRadius,
                              const QColor& fillColor);
    static void drawRoundRect(QPainter& context, const QRectF& rect, double xRadius, double yRadius,
                              const QColor& strokeColor, double lineWidth);
    static void drawLineDashRect(QPainter& context, const QRectF& rect, const QColor& strokeColor, double lineWidth,
                                 double phase, const std::vector<double>& lengths);
    static void drawCircle(QPainter& context, const QRectF& rect, const QColor& fillColor);
    static void drawCircle(QPainter& context, const QRectF& rect, const QColor& strokeColor, double lineWidth);
    static void translateBy(QPainter& context, double x, double y);
    static void rotate(QPainter& context, double radian);
};
