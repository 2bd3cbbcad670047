#include "LabelRuler/SplitLineView.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

// Qt has no frame colour of its own; the window colour darkened is what the
// styles draw their frames with.
QColor windowFrameColor(const QPalette& palette) { return palette.color(QPalette::Window).darker(130); }

}  // namespace

SplitLineView::SplitLineView(QWidget* parent) : QWidget(parent), splitLineColor_(windowFrameColor(palette())) {
    setFixedWidth(int(splitLineWidth));
}

void SplitLineView::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    if (!painter.isActive()) return;
    // Only the part asked for; the rest keeps what was drawn before.
    painter.fillRect(event->rect(), splitLineColor_);
}
