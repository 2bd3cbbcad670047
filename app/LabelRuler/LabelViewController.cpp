/*
 * Builds the nested views of the label area and keeps the canvas large enough for its content.
 * Showing, resizing and the document's selection callbacks all end in updateScrollViewSize, which
 * applies what ngxViewSize computes. That result depends on the ruler offsets, so
 * updateScrollViewOffset has to run before it when the rulers are switched.
 */
#include "LabelRuler/LabelViewController.h"

#include "AppPreferences.h"
#include "Document/NGXDocument.h"
#include "LabelRuler/LabelView.h"
#include "LabelRuler/LabelViewParameter.h"
#include "LabelRuler/TVScrollView.h"
#include "NGXView.h"

#include <QScrollBar>
#include <QVBoxLayout>

LabelViewController::LabelViewController(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    labelView = new LabelView(this);
    outer->addWidget(labelView);
    hostLayout_ = new QVBoxLayout(labelView);
    hostLayout_->setContentsMargins(0, 0, 0, 0);
    scrollView = new TVScrollView(labelView);
    hostLayout_->addWidget(scrollView);
    ngxView = new NGXView;
    scrollView->setWidget(ngxView);
    labelView->scrollView = scrollView;
    scrollView->labelView = labelView;
    // Rulers follow every change of the visible part, not only scroll steps.
    for (QScrollBar* bar : {scrollView->horizontalScrollBar(), scrollView->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, labelView, [this] { scrollDidChange(); });
    ngxView->resize(0, 0);
}

LabelViewController::~LabelViewController() = default;

// View and canvas get the document before the delegate is added, so a callback finds them bound.
// The canvas size is not changed here.
void LabelViewController::setRepresentedObject(NGXDocument* document) {
    if (!document) return;
    document_ = document;
    labelView->document = document;
    ngxView->setDocument(document);
    document->addDelegate(this);
    labelView->update();
    ngxView->update();
}

QSizeF LabelViewController::ngxViewSize() const {
    NGXDocument* document = ngxView->document();
    if (!document) return {0, 0};
    NCWNgx& ngx = document->ngx();
    const DRect L = ngxView->canvas.lpToDPRect(ngx.sheet().paper().getRealSheetRect());
    const QPointF o = AppPreferences::Label::labelOrigin();
    // The larger of the visible room and the label with origin and margin. With a host of 800, a
    // band of 20, a label of 600 and an origin at 20, this is max(780, 670) = 780; an object
    // ending at 760 then raises it to 810.
    double width = std::max(labelView->width() - horizontalOffset_, std::abs(L.size.width) + o.x() + scrollViewMargin.width());
    double height = std::max(labelView->height() - verticalOffset_, std::abs(L.size.height) + o.y() + scrollViewMargin.height());
    for (const auto& object : document->allObjects(false)) {
        if (!object) continue;
        const DRect R = ngx.sheet().objectManager().getSelectedObjRect(*object, *ngxView->canvas.iNxCanvas());
        width = std::max(width, R.origin.x + R.size.width + scrollViewMargin.width());
        height = std::max(height, R.origin.y + R.size.height + scrollViewMargin.height());
    }
    return {width, height};
}

void LabelViewController::updateScrollViewSize() {
    const QSizeF s = ngxViewSize();
    // Rounded up, so a fraction of a pixel at the far edge is not cut off.
    ngxView->setFixedSize(int(std::ceil(s.width())), int(std::ceil(s.height())));
}

void LabelViewController::updateScrollViewOffset() {
    const double band = AppPreferences::Label::isNeedShowRulers() ? rulerWidth : 0;
    verticalOffset_ = horizontalOffset_ = band;
    hostLayout_->setContentsMargins(int(band), int(band), 0, 0);
    // Applies the new margins at once instead of waiting for the next layout pass.
    hostLayout_->activate();
}

void LabelViewController::updateUnitFieldStatus() {
    labelView->unitField->setHidden(!AppPreferences::Label::isNeedShowRulers());
    // The scroll view was created after the unit field and is therefore stacked above it; raising
    // keeps the field visible in its corner.
    labelView->unitField->raise();
}

void LabelViewController::setNeedsDisplay() {
    labelView->update();
    ngxView->update();
}

void LabelViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateScrollViewOffset();
    updateUnitFieldStatus();
    updateScrollViewSize();
}

void LabelViewController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    viewFrameDidChange();
}

void LabelViewController::viewFrameDidChange() { updateScrollViewSize(); }

void LabelViewController::scrollDidChange() { labelView->update(); }

void LabelViewController::ngxDocumentDidChangeSelectedObjects(NGXDocument&, const ObjectList&, const ObjectList&,
                                                              const ObjectList&) {
    // The canvas has to grow or shrink with the objects, whose far edges count towards its size.
    updateScrollViewSize();
}

void LabelViewController::ngxDocumentDidChangeSelectedObjectsParameter(NGXDocument&, const ObjectList&) {
    updateScrollViewSize();
}
