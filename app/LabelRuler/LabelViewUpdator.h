#pragma once
// Builds the picture behind the editing canvas: the grey area around the label
// and, when rulers are on, the two rulers counted from the label's top-left
// corner with the band beside the label in white. Coordinates are the label
// view's, y up from its lower-left corner.
#include "LabelRuler/LabelViewDrawingWrapper.h"
#include "LabelRuler/LabelViewParameter.h"

#include <QPointer>
#include <QRect>
#include <QRectF>

#include <optional>

#include "Document/NGXDocument.h"
class QPainter;

class LabelViewUpdator {
public:
    explicit LabelViewUpdator(const QRectF& rect) : labelViewRect(rect) {}

    QRectF labelViewRect;
    double scale = 1.0;
    LabelViewParameter& parameter() const { return LabelViewParameter::share(); }
    NGXDocument* document() const { return document_; }
    // Refreshes the shared parameters with the current scale: set the scale first.
    void setDocument(NGXDocument* document);

    // Plays the picture into a painter that draws the label view top-down;
    // `exposed`, in the view's top-down points, is the part that needs it.
    void drawImage(QPainter* context, const std::optional<QRect>& exposed = std::nullopt) const;
    std::vector<LabelViewDrawingData> labelImageData() const;
    // The grey ground around the label, drawn last: the whole view, or the
    // part inside the rulers, top-down.
    QRectF groundRect() const;
    LabelViewDrawingData groundData() const;

    void makeMesureY(std::vector<LabelViewDrawingData>& list, const QRectF& mesureRect) const;
    void makeMesureUnitTitleY(std::vector<LabelViewDrawingData>& list, const QRectF& mesureRect) const;
    void makeMesureX(std::vector<LabelViewDrawingData>& list, const QRectF& mesureRect) const;
    void makeMesureUnitTitleX(std::vector<LabelViewDrawingData>& list, const QRectF& mesureRect) const;

    // A new picture holding `image` turned counter-clockwise by `degree`, 4/3
    // as wide as the turned bounds, the turn centred in it.
    static QImage rotateImage(const QImage& image, double degree);

private:
    void makeLeftMesure(std::vector<LabelViewDrawingData>& list, const QRectF& rect) const;
    void makeTopMesure(std::vector<LabelViewDrawingData>& list, const QRectF& rect) const;

    QPointer<NGXDocument> document_;
};
