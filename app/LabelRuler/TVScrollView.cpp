/*
 * Repaints the label view right after each scroll step, and subtracts both scroll bar values from
 * the label's origin, so an origin at 20 scrolled by 50 lies at -30.
 */
#include "LabelRuler/TVScrollView.h"

#include "AppPreferences.h"
#include "LabelRuler/LabelView.h"

#include <QScrollBar>

TVScrollView::TVScrollView(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
}

QPointF TVScrollView::labelScrolledOrigin() const {
    const QPointF o = AppPreferences::Label::labelOrigin();
    return {o.x() - horizontalScrollBar()->value(), o.y() - verticalScrollBar()->value()};
}

void TVScrollView::scrollContentsBy(int dx, int dy) {
    QScrollArea::scrollContentsBy(dx, dy);
    if (labelView) labelView->repaint();
}
