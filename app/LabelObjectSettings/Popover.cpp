/*
 * Wraps a content widget in a popup window, places it below an anchor and shifts it to fit the
 * screen. The popover deletes itself on close, so callers learn of its end through closed() or a
 * guarded pointer.
 */
#include "Popover.h"

#include <QCloseEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Turns null by itself once the popover is destroyed.
QPointer<Popover> openPopover;
}

Popover::Popover(QWidget* content, QWidget* parent) : QWidget(parent, Qt::Popup), content_(content) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Popover"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    content->setParent(this);
    layout->addWidget(content);
    content->show();
}

Popover* Popover::present(QWidget* content, QWidget* view, const QRect& anchor) {
    // Only one popover at a time, as a transient popover replaces the last.
    if (openPopover) openPopover->close();
    auto* popover = new Popover(content, view ? view->window() : nullptr);
    // The size has to be settled first, because the centring and the screen fit below use it.
    popover->adjustSize();
    QPoint below = view ? view->mapToGlobal(QPoint(anchor.center().x(), anchor.bottom() + 1)) : QPoint();
    QRect frame(QPoint(below.x() - popover->width() / 2, below.y()), popover->size());
    popover->move(keptOnScreen(frame, view).topLeft());
    openPopover = popover;
    popover->show();
    return popover;
}

QRect Popover::keptInside(const QRect& frame, const QRect& available) {
    QRect kept = frame;
    // Left and top are corrected last, so they win for an oversized frame: 120 wide at x 10 in an
    // area from 0 to 99 moves to -20, then back to 0.
    if (kept.right() > available.right()) kept.moveRight(available.right());
    if (kept.left() < available.left()) kept.moveLeft(available.left());
    if (kept.bottom() > available.bottom()) kept.moveBottom(available.bottom());
    if (kept.top() < available.top()) kept.moveTop(available.top());
    return kept;
}

QRect Popover::keptOnScreen(const QRect& frame, const QWidget* view) {
    QScreen* screen = view ? view->screen() : nullptr;
    return screen ? keptInside(frame, screen->availableGeometry()) : frame;
}

Popover* Popover::current() { return openPopover.data(); }

void Popover::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // A close the base handler refused is not reported.
    if (event->isAccepted()) emit closed();
}
