/*
 * Draws text, images, lines, rectangles, rounded rectangles and ellipses on the QPainter passed
 * in. Outlines first go through fixingLineCenter, which moves them onto whole-unit edges, while
 * plain fills use the rectangle as given. Text and image drawing put the painter's state back; the
 * line, the stroked and dashed rectangles and the circles leave their pen and brush set.
 */
#include "LabelRuler/DrawingOperateWrapper.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace {

QPen strokePen(const QColor& color, double width) {
    QPen pen(color, width);
    // Flat caps end a line exactly at its end points, and miter joins keep the corners of
    // rectangles sharp; Qt's defaults would extend the ends and bevel the corners.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

}  // namespace

QPointF DrawingOperateWrapper::fixingLineCenter(QPointF p, double w) {
    // With w = 1, (10.7, 3.2) becomes (10.5, 3.5), so a vertical stroke covers exactly 10 to 11.
    // With w = 2 it becomes (11, 4), covering 10 to 12. floor, unlike truncation, also moves
    // negative coordinates down.
    return {std::floor(p.x()) + w / 2, std::floor(p.y()) + w / 2};
}

QRectF DrawingOperateWrapper::fixingLineCenter(const QRectF& r, double w) {
    // Moves the origin and keeps the size, so the far edges line up too only when width and height
    // are whole.
    return {fixingLineCenter(r.topLeft(), w), r.size()};
}

void DrawingOperateWrapper::drawText(QPainter& c, const AttributedString& s, QPointF start) {
    c.save();
    // Undo a y-up flip around the baseline so the glyphs read upright. A
    // turned list is still flipped: the mirror shows in the sign of the
    // determinant, not in one entry of the matrix.
    const bool flipped = c.worldTransform().determinant() < 0;
    c.translate(start);
    if (flipped) c.scale(1, -1);
    c.setFont(s.font);
    c.setPen(s.color.isValid() ? s.color : QColor(Qt::black));
    c.drawText(QPointF(0, 0), s.text);
    c.restore();
}

void DrawingOperateWrapper::drawImage(QPainter& c, const QImage* image, const QRectF& rect) {
    if (!image || image->isNull()) return;
    const QRectF r = fixingLineCenter(rect, 1);
    c.save();
    if (c.worldTransform().m22() < 0) {
        // Pictures are stored top-down; keep them upright under a y-up flip.
        c.translate(r.left(), r.bottom());
        c.scale(1, -1);
        c.drawImage(QRectF(0, 0, r.width(), r.height()), *image);
    } else {
        c.drawImage(r, *image);
    }
    c.restore();
}

void DrawingOperateWrapper::drawLine(QPainter& c, QPointF a, QPointF b, const QColor& color, double w) {
    c.setPen(strokePen(color, w));
    c.setBrush(Qt::NoBrush);
    c.drawLine(fixingLineCenter(a, w), fixingLineCenter(b, w));
}

void DrawingOperateWrapper::drawRect(QPainter& c, const QRectF& r, const QColor& fill) {
    c.fillRect(r, fill);
}

void DrawingOperateWrapper::drawRect(QPainter& c, const QRectF& r, const QColor& stroke, double w) {
    c.setPen(strokePen(stroke, w));
    c.setBrush(Qt::NoBrush);
    c.drawRect(fixingLineCenter(r, w));
}

void DrawingOperateWrapper::drawRoundRect(QPainter& c, const QRectF& r, double rx, double ry, const QColor& fill) {
    QPainterPath path;
    path.addRoundedRect(r, rx, ry);
    c.fillPath(path, fill);
}

void DrawingOperateWrapper::drawRoundRect(QPainter& c, const QRectF& r, double rx, double ry, const QColor& stroke,
                                          double w) {
    QPainterPath path;
    path.addRoundedRect(fixingLineCenter(r, w), rx, ry);
    c.strokePath(path, strokePen(stroke, w));
}

void DrawingOperateWrapper::drawLineDashRect(QPainter& c, const QRectF& r, const QColor& stroke, double w, double phase,
                                             const std::vector<double>& lengths) {
    QPen pen = strokePen(stroke, w);
    // Qt measures dashes in pen widths.
    const double unit = w > 0 ? w : 1;
    QList<qreal> pattern;
    // With w = 2, lengths of 4 and 2 become 2 and 1, and a phase of 3 becomes 1.5.
    for (double l : lengths) pattern << l / unit;
    // Qt expects dash and gap in pairs, so an odd list is repeated: 3 alone becomes 3, 3.
    if (pattern.size() % 2) pattern << pattern;
    // Without lengths the pen stays solid.
    if (!pattern.isEmpty()) {
        pen.setDashPattern(pattern);
        pen.setDashOffset(phase / unit);
    }
    c.setPen(pen);
    c.setBrush(Qt::NoBrush);
    c.drawRect(fixingLineCenter(r, w));
}

void DrawingOperateWrapper::drawCircle(QPainter& c, const QRectF& r, const QColor& fill) {
    c.setPen(Qt::NoPen);
    c.setBrush(fill);
    c.drawEllipse(r);
}

void DrawingOperateWrapper::drawCircle(QPainter& c, const QRectF& r, const QColor& stroke, double w) {
    c.setPen(strokePen(stroke, w));
    c.setBrush(Qt::NoBrush);
    c.drawEllipse(fixingLineCenter(r, w));
}

void DrawingOperateWrapper::translateBy(QPainter& c, double x, double y) { c.translate(x, y); }

// QPainter takes degrees, so pi / 2 becomes 90. The turn adds to the current transform and lasts
// until the caller restores it.
void DrawingOperateWrapper::rotate(QPainter& c, double radian) { c.rotate(radian * 180 / std::numbers::pi); }
