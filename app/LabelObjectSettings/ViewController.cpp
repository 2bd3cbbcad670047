#include "LabelObjectSettings/ViewController.h"

#include <QShowEvent>

ViewController::ViewController(QWidget* parent) : QWidget(parent) {}

void ViewController::loadViewIfNeeded() {
    if (viewLoaded_) return;
    // Set first: a viewDidLoad() that asks for the view again must not recurse.
    viewLoaded_ = true;
    viewDidLoad();
}

// A window coming back from being minimised shows spontaneously; only a real
// appearance in the layout counts.
void ViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;
    loadViewIfNeeded();
    viewWillAppear();
}

void ViewController::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous()) viewDidDisappear();
}
