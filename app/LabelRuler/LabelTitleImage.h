#pragma once
// The header drawn beside the label: the medium's name in white on the
// background colour, in one or two lines, turned by 90 degrees when the label
// lies horizontally.
#include "LabelRuler/LabelViewDrawingWrapper.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QSizeF>

#include <optional>

#include "Document/NGXDocument.h"

class LabelTitleImage {
public:
    explicit LabelTitleImage(QSizeF size) : cgContextMaxSize(size) {}

    QSizeF cgContextMaxSize;
    QSizeF labelMaxSize;
    double scale = 1.0;
    const QColor labelForeColor = Qt::white;
    const double labelFontSize = 34.0;
    const double angle = 90.0;

    NGXDocument* document() const { return document_; }
    // Refreshes the shared parameters with the current scale: set the scale first.
    void setDocument(NGXDocument* document);

    // The header bitmap (textLabelSize() in pixels) standing for twice that
    // size; none without a name or a bitmap.
    std::optional<SizedImage> makeImage();
    QSizeF textLabelSize() const;
    // The records of the header picture; none when there is no name.
    std::optional<std::vector<LabelViewDrawingData>> textLabelImageData();

private:
    std::optional<QImage> makeTextLabelBaseImage();
    void makeLabelMaxSize(const QStringList& labelTextArray);
    SizedImage moldTextLabel(QImage image) const;
    QSizeF moldTextLabelSize() const;
    LabelViewDrawingTextData drawingLabel(const QString& text, double fontsize, LabelDirection direction,
                                          const QColor& color, QPointF pose) const;

    QPointer<NGXDocument> document_;
};
