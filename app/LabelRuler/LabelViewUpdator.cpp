/*
 * Turns the shared label parameters into a list of drawing records and plays it into the view's
 * painter. The list follows painter's order: left ruler, top ruler, corner square, separator
 * lines, then the ground, with later records covering what earlier ones spill. Both rulers start
 * at the label's corner and step outwards by the zoomed tick width, with a number at every tenth
 * tick. The parameters are shared between views, so setDocument has to run for this view's
 * document and scale before its picture is drawn.
 */
#include "LabelRuler/LabelViewUpdator.h"

#include "AppPreferences.h"
#include "Document/NGXDocument.h"

#include <QPainter>
#include <QTransform>

#include <cmath>

namespace {

// Rect in y-up terms: (x, y) is the lower-left corner.
QRectF upRect(double x, double y, double w, double h) { return QRectF(x, y, w, h); }
// With y up this is the upper edge, the one QRectF itself calls bottom().
double maxY(const QRectF& r) { return r.y() + r.height(); }
double maxX(const QRectF& r) { return r.x() + r.width(); }

// A tick distance that is not positive would never leave the loops.
bool usableStep(double u) { return std::isfinite(u) && u > 0; }

}  // namespace

void LabelViewUpdator::setDocument(NGXDocument* document) {
    document_ = document;
    // With a null document the scale is still applied, to the paper size that was read last.
    parameter().update(document, scale);
}

void LabelViewUpdator::drawImage(QPainter* context, const std::optional<QRect>& exposed) const {
    LabelViewDrawingWrapper wrapper(labelViewRect.size());
    // The ground is drawn last, over whatever the rulers left inside it: where
    // only the ground is exposed (the scroll bars over it, redrawn as a text
    // grows), its fill alone gives the same pixels, and the rulers' numbers
    // need not be made.
    if (exposed && groundRect().contains(QRectF(*exposed)))
        wrapper.drawingDataArray.push_back(groundData());
    else
        wrapper.drawingDataArray = labelImageData();
    // The height lets the wrapper flip the y-up records into the painter's top-down space.
    wrapper.drawImage(context, labelViewRect.height());
}

QRectF LabelViewUpdator::groundRect() const {
    const double w = labelViewRect.width(), h = labelViewRect.height();
    if (!AppPreferences::Label::isNeedShowRulers()) return {0, 0, w, h};
    const double W = parameter().mesureWidth;
    return {W, W, w - W, h - W};
}

LabelViewDrawingData LabelViewUpdator::groundData() const {
    // groundRect is top-down, so its lower edge becomes the y-up origin: with rulers on, bottom()
    // equals the view height and y comes out as 0.
    const QRectF g = groundRect();
    // y up from the view's foot.
    return LabelViewFilledRectData(parameter().backgroundColor,
                                   upRect(g.x(), labelViewRect.height() - g.bottom(), g.width(), g.height()));
}

std::vector<LabelViewDrawingData> LabelViewUpdator::labelImageData() const {
    const LabelViewParameter& p = parameter();
    const double w = labelViewRect.width(), h = labelViewRect.height();
    std::vector<LabelViewDrawingData> list;
    if (!AppPreferences::Label::isNeedShowRulers()) {
        list.push_back(groundData());
        return list;
    }
    const double W = p.mesureWidth, ox = p.labelOrigin.x(), oy = p.labelOrigin.y();
    // The left ruler's top follows the label's top edge. With a height of 500, W of 21 and oy of
    // 30 the rectangle runs from y -1 up to 448. Its right edge falls on W - 1, where the vertical
    // separator is drawn.
    makeLeftMesure(list, upRect(-1, -1, W, h - W - oy));
    makeTopMesure(list, upRect(W + ox, h - W, w - W - ox, W));
    // Drawn after both rulers: when the label's origin is negative, they start inside this corner,
    // and the square hides that part.
    list.emplace_back(LabelViewFilledRectData(p.mesureOtherColor, upRect(0, h - W, W, W)));
    list.emplace_back(LabelViewDrawingLineData(p.mesureSeparaterColor, {QPointF(-1, h - W), QPointF(w, h - W)}));
    list.emplace_back(LabelViewDrawingLineData(p.mesureSeparaterColor, {QPointF(W - 1, 0), QPointF(W - 1, h)}));
    list.push_back(groundData());
    return list;
}

void LabelViewUpdator::makeLeftMesure(std::vector<LabelViewDrawingData>& list, const QRectF& L) const {
    const double zh = parameter().labelZoomHeight;
    // The white band hangs from the ruler's top and is as long as the zoomed label, while ticks
    // and numbers go on past it to the end of the ruler.
    list.emplace_back(LabelViewFilledRectData(parameter().mesureLabelColor, upRect(L.x(), maxY(L) - zh, L.width(), zh)));
    makeMesureY(list, L);
    makeMesureUnitTitleY(list, L);
}

void LabelViewUpdator::makeTopMesure(std::vector<LabelViewDrawingData>& list, const QRectF& T) const {
    list.emplace_back(
        LabelViewFilledRectData(parameter().mesureLabelColor, upRect(T.x(), T.y(), parameter().labelZoomWidth, T.height())));
    makeMesureX(list, T);
    makeMesureUnitTitleX(list, T);
}

void LabelViewUpdator::makeMesureY(std::vector<LabelViewDrawingData>& list, const QRectF& M) const {
    const LabelViewParameter& p = parameter();
    const double u = p.mesureZoomUnitWidth, W = p.mesureWidth;
    if (!usableStep(u)) return;
    int i = 0;
    for (double y = maxY(M); y >= M.y(); y -= u, ++i) {
        const double x0 = i % 10 == 0 ? M.x() : i % 10 == 5 ? M.x() + W - W / 2 : M.x() + W - W / 5;
        list.emplace_back(LabelViewDrawingLineData(p.mesureForeColor, {QPointF(x0, y), QPointF(maxX(M), y)}));
    }
}

// The same pattern as makeMesureY turned on its side: ticks rise from the ruler's lower edge,
// counted rightwards from the label's left edge.
void LabelViewUpdator::makeMesureX(std::vector<LabelViewDrawingData>& list, const QRectF& M) const {
    const LabelViewParameter& p = parameter();
    const double u = p.mesureZoomUnitWidth;
    if (!usableStep(u)) return;
    int i = 0;
    for (double x = M.x(); x <= maxX(M); x += u, ++i) {
        const double y1 = i % 10 == 0 ? maxY(M) : i % 10 == 5 ? M.y() + M.height() / 2 : M.y() + M.height() / 5;
        list.emplace_back(LabelViewDrawingLineData(p.mesureForeColor, {QPointF(x, M.y()), QPointF(x, y1)}));
    }
}

void LabelViewUpdator::makeMesureUnitTitleY(std::vector<LabelViewDrawingData>& list, const QRectF& M) const {
    const LabelViewParameter& p = parameter();
    const double step = p.mesureZoomUnitWidth * p.mesureUnitNum;
    if (!usableStep(step)) return;
    int64_t n = 0;
    // One pass per number: y falls by ten ticks while n grows by the step, so a step of 20 labels
    // 0, 20, 40 and so on.
    for (double y = maxY(M); y >= M.y(); y -= step, n += p.mesureUnit) {
        const QString text = QString::number(n);
        const QSizeF t = CommonOperateWrapper::stringSize(text, p.mesureFontSize, LabelDirection::vertically);
        // At least one pixel each way, since a QImage with a zero side is null and cannot be
        // painted on.
        QImage number(std::max(1, int(std::ceil(t.width()))), std::max(1, int(std::ceil(t.height()))),
                      QImage::Format_ARGB32_Premultiplied);
        number.fill(Qt::transparent);
        {
            // The inner block ends the painter before the picture is read by rotateImage.
            QPainter painter(&number);
            painter.setFont(CommonOperateWrapper::attributeString(text, p.mesureFontSize, QColor()).font);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(QPointF(0, 0), t), Qt::AlignLeft | Qt::AlignTop, text);
        }
        const QImage turned = rotateImage(number, 90);
        const double rw = turned.width(), rh = turned.height();
        // y - rh puts the picture's top on its tick, so the number hangs below the tick it belongs
        // to.
        list.emplace_back(LabelViewDrawnImage(turned, upRect(M.x() + t.width() / 5, y - rh, rw, rh)));
    }
}

void LabelViewUpdator::makeMesureUnitTitleX(std::vector<LabelViewDrawingData>& list, const QRectF& M) const {
    const LabelViewParameter& p = parameter();
    const double step = p.mesureZoomUnitWidth * p.mesureUnitNum;
    if (!usableStep(step)) return;
    int64_t n = 0;
    // The loop ends only through the break, when a number would pass the ruler's right edge. A
    // text 15 wide starts 5 right of its tick and needs 20 points there. The positive step
    // guarantees that this point is reached.
    for (double x = M.x();; x += step, n += p.mesureUnit) {
        const QString text = QString::number(n);
        const QSizeF t = CommonOperateWrapper::stringSize(text, p.mesureFontSize, LabelDirection::vertically);
        const double px = x + t.width() / 3, py = maxY(M) - 2 * t.height() / 3;
        if (px + t.width() > maxX(M)) break;
        list.emplace_back(LabelViewDrawingTextData(
            CommonOperateWrapper::attributeString(text, p.mesureFontSize, p.mesureTextColor), QPointF(px, py)));
    }
}

QImage LabelViewUpdator::rotateImage(const QImage& image, double degree) {
    const double w = image.width(), h = image.height();
    const QRectF b = QTransform().rotate(degree).mapRect(QRectF(0, 0, w, h));
    // A 5 by 12 picture turned by 90 degrees has bounds of 12 by 5, so the result is 16 by 5 and e
    // is 1. The offset e is applied before the turn, where it points up; after a quarter turn it
    // points left, so the content covers x 1 to 13 instead of 2 to 14.
    const double nw = b.width() + b.width() / 3, nh = b.height(), e = b.height() / 5;
    QImage out(std::max(1, int(std::ceil(nw))), std::max(1, int(std::ceil(nh))), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(nw / 2, nh / 2);
    // Counter-clockwise on screen, which is a negative turn with y down.
    painter.rotate(-degree);
    // The two translations make the turn pivot on the centre of the new picture instead of its
    // top-left corner.
    painter.translate(-nw / 2, -nh / 2);
    // The placement is y up from the picture's foot; QImage rows run down.
    painter.drawImage(QRectF(nw / 2 - w / 2, nh / 2 - h / 2 - e, w, h), image);
    return out;
}
