/*
 * Fills the one shared set of ruler and header numbers from a document's paper, the zoom and the
 * unit preference. An update first reads the paper's size, direction and medium name, then
 * recomputes the derived values in initializeOther, so both groups agree when it returns. Without
 * a document the paper values stay and the derived ones are still refreshed. The unit preference
 * is read during the update, so a change to it takes effect here only at the next one.
 */
#include "LabelRuler/LabelViewParameter.h"

#include "AppPreferences.h"
#include "CommonOperateWrapper.h"
#include "Document/NGXDocument.h"
#include "NCWPaper.h"

#include <QApplication>
#include <QPalette>

// The static keeps the colour found at the first call, so a later palette change is not picked up.
QColor rulerOtherColor() {
    static const QColor color = QApplication::palette().color(QPalette::Button);
    return color;
}

LabelViewParameter& LabelViewParameter::share() {
    static LabelViewParameter instance;
    return instance;
}

// Zoom and sizes are still zero here, so the zoomed widths come out zero and the step is the
// coarsest, 4 or 100, until the first update.
LabelViewParameter::LabelViewParameter() { initializeOther(); }

void LabelViewParameter::update(NGXDocument* document) {
    initializeLabelSize(document);
    initializeLabelDirection(document);
    initializeLabelText(document);
    initializeOther();
}

void LabelViewParameter::update(NGXDocument* document, double scale) {
    initializeLabelSize(document);
    initializeLabelDirection(document);
    initializeLabelText(document);
    // Must precede initializeOther, which picks the step by the zoom and multiplies the zoomed
    // widths by it.
    labelZoom = scale;
    initializeOther();
}

void LabelViewParameter::initializeLabelSize(NGXDocument* document) {
    if (!document) return;
    const DRect r = document->ngx().sheet().paper().getRealSheetRect();
    const QRectF mm = CommonOperateWrapper::rucentRectToMM(QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height));
    labelWidthMM = mm.width();
    labelHeightMM = mm.height();
}

void LabelViewParameter::initializeLabelDirection(NGXDocument* document) {
    if (!document) return;
    // Any orientation other than Portrait counts as horizontal.
    labelDirection = document->ngx().sheet().paper().orientation().value() == NCWPaperOrientation::Portrait
                         ? LabelDirection::vertically
                         : LabelDirection::horizontally;
}

void LabelViewParameter::initializeLabelText(NGXDocument* document) {
    if (!document) return;
    const bool inch = AppPreferences::Label::labelUnit() == LabelDisplayUnit::inch;
    labelText = QString::fromStdString(document->ngx().sheet().paper().getMediaName(inch));
}

// A smaller zoom takes a larger step, which keeps the numbers apart. A bound belongs to the finer
// step: in millimetres 0.49 gives 100, 0.5 gives 20 and 1.5 gives 10; in inches 0.5 gives 2 and
// 0.75 gives 1.
int64_t LabelViewParameter::mesureUnitFor(LabelDisplayUnit unit, double z) {
    if (unit == LabelDisplayUnit::inch) return z < 0.5 ? 4 : z < 0.75 ? 2 : 1;
    return z < 0.5 ? 100 : z < 1.5 ? 20 : 10;
}

// "50x30" gives "50", "x30" and the whole with a line break before the x. In "2x3x4" the pieces
// are "2" and "x3", and "x4" appears only in the third entry. Without a lower-case x there are two
// entries, so index 2 may not exist.
QStringList LabelViewParameter::labelTextsFor(const QString& text) {
    const QString x = QStringLiteral("x");
    if (!text.contains(x)) return {text, text};
    QString broken = text;
    broken.replace(x, QStringLiteral("\n") + x);
    const QStringList pieces = broken.split(u'\n');
    // A name starting with "x" still yields two pieces: the empty one before it.
    return {pieces.value(0), pieces.value(1), broken};
}

void LabelViewParameter::initializeOther() {
    // The order matters: the tick width is computed from mesureUnit, and the zoomed tick width
    // from mesureUnitWidth, so moving either up would use the previous update's value.
    mesureUnit = funcMesureUnit();
    labelWidthPixcel = funcLabelWidthPixcel();
    labelZoomWidth = funcLabelZoomWidth();
    labelHeightPixcel = funcLabelHeightPixcel();
    labelZoomHeight = funcLabelZoomHeight();
    mesureUnitWidth = funcMesureUnitWidth();
    mesureZoomUnitWidth = funcMesureZoomUnitWidth();
    labelTexts = funcLabelTexts();
}

int64_t LabelViewParameter::funcMesureUnit() const {
    return mesureUnitFor(AppPreferences::Label::labelUnit(), labelZoom);
}

double LabelViewParameter::funcLabelWidthPixcel() const { return CommonOperateWrapper::changeUnitMM(labelWidthMM); }

double LabelViewParameter::funcLabelZoomWidth() const {
    return labelZoom * CommonOperateWrapper::changeUnitMM(labelWidthMM);
}

double LabelViewParameter::funcLabelHeightPixcel() const { return CommonOperateWrapper::changeUnitMM(labelHeightMM); }

double LabelViewParameter::funcLabelZoomHeight() const {
    return labelZoom * CommonOperateWrapper::changeUnitMM(labelHeightMM);
}

// A tenth of the ruler step, in points: millimetres, or the step's inches
// taken as millimetres first.
double LabelViewParameter::funcMesureUnitWidth() const {
    // Held as a double so the division by ten keeps fractions: a 20 mm step gives 2 mm a tick, a 1
    // inch step 25.4 mm and so 2.54 mm a tick.
    double v = static_cast<double>(mesureUnit);
    if (AppPreferences::Label::labelUnit() == LabelDisplayUnit::inch) v = CommonOperateWrapper::changeUnitInchToMM(v);
    return CommonOperateWrapper::changeUnitMM(v / 10);
}

double LabelViewParameter::funcMesureZoomUnitWidth() const { return labelZoom * mesureUnitWidth; }

QStringList LabelViewParameter::funcLabelTexts() const { return labelTextsFor(labelText); }
