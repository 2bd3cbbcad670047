/*
 * Lays out the label's name as a list of drawing records and renders them into a bitmap. makeImage
 * runs the chain: textLabelImageData measures the texts and builds the records, a
 * LabelViewDrawingWrapper paints them, and moldTextLabel attaches the display size. The texts,
 * direction and background colour come from the shared LabelViewParameter, which setDocument
 * refreshes.
 */
#include "LabelRuler/LabelTitleImage.h"

#include "Document/NGXDocument.h"
#include "LabelRuler/LabelViewParameter.h"

#include <numbers>

void LabelTitleImage::setDocument(NGXDocument* document) {
    document_ = document;
    LabelViewParameter::share().update(document, scale);
}

std::optional<SizedImage> LabelTitleImage::makeImage() {
    std::optional<QImage> base = makeTextLabelBaseImage();
    if (!base) return std::nullopt;
    return moldTextLabel(std::move(*base));
}

SizedImage LabelTitleImage::moldTextLabel(QImage image) const {
    // The bitmap stands for twice its pixel size in points.
    return SizedImage{std::move(image), moldTextLabelSize()};
}

std::optional<QImage> LabelTitleImage::makeTextLabelBaseImage() {
    std::optional<std::vector<LabelViewDrawingData>> records = textLabelImageData();
    if (!records) return std::nullopt;
    // The records must be built first, because building them sets labelMaxSize, from which
    // textLabelSize takes the bitmap's size.
    LabelViewDrawingWrapper wrapper(textLabelSize());
    wrapper.drawingDataArray = std::move(*records);
    return wrapper.makeImage();
}

QSizeF LabelTitleImage::textLabelSize() const {
    if (LabelViewParameter::share().labelDirection == LabelDirection::horizontally) return labelMaxSize.transposed();
    return labelMaxSize;
}

QSizeF LabelTitleImage::moldTextLabelSize() const { return textLabelSize() * 2; }

void LabelTitleImage::makeLabelMaxSize(const QStringList& texts) {
    const LabelDirection direction = LabelViewParameter::share().labelDirection;
    labelMaxSize = CommonOperateWrapper::stringSize(texts.back(), labelFontSize, direction);
    // The margin is a third of the average line height on each side: a height of 90 with three
    // texts gives q = 10, so width and height both grow by 20.
    const double q = labelMaxSize.height() / texts.size() / 3;
    labelMaxSize += QSizeF(2 * q, 2 * q);
}

std::optional<std::vector<LabelViewDrawingData>> LabelTitleImage::textLabelImageData() {
    const LabelViewParameter& p = LabelViewParameter::share();
    labelMaxSize = QSizeF(0, 0);
    std::vector<LabelViewDrawingData> list;
    // Recorded first so that it lies beneath the text and is not turned by the transforms added
    // below.
    list.emplace_back(LabelViewFilledRectData(p.backgroundColor, QRectF(QPointF(0, 0), cgContextMaxSize)));
    const QStringList texts = p.labelTexts;
    if (texts.isEmpty()) return std::nullopt;
    makeLabelMaxSize(texts);
    const double W = labelMaxSize.width(), H = labelMaxSize.height();
    if (p.labelDirection == LabelDirection::horizontally) {
        list.emplace_back(LabelViewTranslateByData(W, H));
        list.emplace_back(LabelViewRotateData(angle * std::numbers::pi / 180));
        // With a rotation from x towards y, the three steps take a point (x, y) to (H - y, x), so
        // the W by H layout fills the transposed H by W bitmap.
        list.emplace_back(LabelViewTranslateByData(-H, W - H));
    }
    const QSizeF s1 = CommonOperateWrapper::stringSize(texts[0], labelFontSize, LabelDirection::vertically);
    const double x1 = W / 2 - s1.width() / 2, y1 = H - s1.height();
    list.emplace_back(drawingLabel(texts[0], labelFontSize, LabelDirection::vertically, labelForeColor, {x1, y1}));
    // The last of several entries serves for measuring and is not drawn: three entries give two
    // lines, two give one. A single entry is both measured and drawn.
    if (texts.size() > 2) {
        const QSizeF s2 = CommonOperateWrapper::stringSize(texts[1], labelFontSize, LabelDirection::vertically);
        list.emplace_back(drawingLabel(texts[1], labelFontSize, LabelDirection::vertically, labelForeColor,
                                       {W / 2 - s2.width() / 2, y1 - s2.height()}));
    }
    return list;
}

LabelViewDrawingTextData LabelTitleImage::drawingLabel(const QString& text, double fontsize, LabelDirection direction,
                                                       const QColor& color, QPointF pose) const {
    return LabelViewDrawingTextData(CommonOperateWrapper::attributeString(text, fontsize, direction, color), pose);
}
