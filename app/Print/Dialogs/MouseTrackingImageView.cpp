#include "Print/Dialogs/MouseTrackingImageView.h"

#include <QMouseEvent>

MouseTrackingImageView::MouseTrackingImageView(QWidget* parent) : QLabel(parent) {
    // Entering and leaving are reported whether or not the window is active.
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
}

void MouseTrackingImageView::enterEvent(QEnterEvent*) {
    if (auto* d = delegate()) d->mouseTrackingImageViewDidDetectMouse(this);
}

void MouseTrackingImageView::leaveEvent(QEvent*) {
    if (auto* d = delegate()) d->mouseTrackingImageViewDidLostMouse(this);
}

// Taken here, so the press never reaches the views behind.
void MouseTrackingImageView::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void MouseTrackingImageView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (auto* d = delegate()) d->mouseTrackingImageViewDidClick(this);
}
