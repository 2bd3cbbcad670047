/*
 * Paints the ruler surroundings by handing each paint event to a fresh LabelViewUpdator. Before
 * that it stores the label's current origin in the shared LabelViewParameter, taken from the
 * scroll view or, without one, from the preferences. Nothing is kept between paints, so a scroll
 * or a changed unit shows with the next update().
 */
#include "LabelRuler/LabelView.h"

#include "AppPreferences.h"
#include "Document/NGXDocument.h"
#include "LabelRuler/LabelViewParameter.h"
#include "LabelRuler/LabelViewUpdator.h"
#include "LabelRuler/TVScrollView.h"

#include <QPaintEvent>
#include <QPainter>

LabelView::LabelView(QWidget* parent) : QWidget(parent), unitField(new QLabel(this)) {
    // The ruler bands beyond the label are left to the window's background.
    setAutoFillBackground(true);
    // The unit field sits in the corner where the rulers meet.
    unitField->setGeometry(0, 0, int(rulerWidth), int(rulerWidth));
    unitField->setAlignment(Qt::AlignCenter);
    QFont small = unitField->font();
    small.setPointSizeF(7);
    unitField->setFont(small);
}

void LabelView::paintEvent(QPaintEvent* event) {
    LabelViewParameter::share().labelOrigin =
        scrollView ? scrollView->labelScrolledOrigin() : AppPreferences::Label::labelOrigin();
    unitField->setText(AppPreferences::Label::labelUnit() == LabelDisplayUnit::inch ? QStringLiteral("inch")
                                                                                   : QStringLiteral("mm"));
    LabelViewUpdator updator{QRectF(rect())};
    // The scale is set before the document is passed on, and is 1.0 when no document is bound.
    updator.scale = document ? document->scale() : 1.0;
    updator.setDocument(document);
    QPainter painter(this);
    updator.drawImage(&painter, event->region().boundingRect());
}
