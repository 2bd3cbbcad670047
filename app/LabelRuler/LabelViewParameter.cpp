#include "LabelRuler/LabelViewParameter.h"

#include "AppPreferences.h"
#include "CommonOperateWrapper.h"
#include "Document/NGXDocument.h"
#include "NCWPaper.h"

#include <QApplication>
#include <QPalette>

QColor rulerOtherColor() {
    static const QColor color = QApplication::palette().color(QPalette::Button);
    return color;
}

LabelViewParameter& LabelViewParameter::share() {
    static LabelViewParameter instance;
    return instance;
}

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
    labelDirection = document->ngx().sheet().paper().orientation().value() == NCWPaperOrientation::Portrait
                         ? LabelDirection::vertically
                         : LabelDirection::horizontally;
}

void LabelViewParameter::initializeLabelText(NGXDocument* document) {
    if (!document) return;
    const bool inch = AppPreferences::Label::labelUnit() == LabelDisplayUnit::inch;
    labelText = QString::fromStdString(document->ngx().sheet().paper().getMediaName(inch));
}

int64_t LabelViewParameter::mesureUnitFor(LabelDisplayUnit unit, double z) {
    if (unit == LabelDisplayUnit::inch) return z < 0.5 ? 4 : z < 0.75 ? 2 : 1;
    return z < 0.5 ? 100 : z < 1.5 ? 20 : 10;
}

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
    const LabelDisplayUnit unit = AppPreferences::Label::labelUnit();
    const double z = labelZoom;
    mesureUnit = mesureUnitFor(unit, z);
    labelWidthPixcel = CommonOperateWrapper::changeUnitMM(labelWidthMM);
    labelZoomWidth = z * CommonOperateWrapper::changeUnitMM(labelWidthMM);
    labelHeightPixcel = CommonOperateWrapper::changeUnitMM(labelHeightMM);
    labelZoomHeight = z * CommonOperateWrapper::changeUnitMM(labelHeightMM);
    double v = static_cast<double>(mesureUnit);
    if (unit == LabelDisplayUnit::inch) v = CommonOperateWrapper::changeUnitInchToMM(v);
    mesureUnitWidth = CommonOperateWrapper::changeUnitMM(v / 10);
    mesureZoomUnitWidth = z * mesureUnitWidth;
    labelTexts = labelTextsFor(labelText);
}
