#include "Popover.h"

#include <QCloseEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace {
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
    popover->adjustSize();
    QPoint below = view ? view->mapToGlobal(QPoint(anchor.center().x(), anchor.bottom() + 1)) : QPoint();
    QRect frame(QPoint(below.x() - popover->width() / 2, below.y()), popover->size());
    if (QScreen* screen = view ? view->screen() : nullptr) {
        const QRect available = screen->availableGeometry();
        if (frame.right() > available.right()) frame.moveRight(available.right());
        if (frame.left() < available.left()) frame.moveLeft(available.left());
        if (frame.bottom() > available.bottom()) frame.moveBottom(available.bottom());
        if (frame.top() < available.top()) frame.moveTop(available.top());
    }
    popover->move(frame.topLeft());
    openPopover = popover;
    popover->show();
    return popover;
}

Popover* Popover::current() { return openPopover.data(); }

void Popover::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) emit closed();
}
