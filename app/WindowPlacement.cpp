#include "WindowPlacement.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QString>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// How far a cascade steps: the height of a title bar and a little.
constexpr int kCascadeStep = 28;

QRect availableArea(const QWidget* near) {
    QScreen* screen = near && near->screen() ? near->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The window manager's frame around a window already shown; before the
// first window has one, a title bar's height and thin borders.
QMargins frameOf(const QWidget* shown) {
    if (shown && shown->isVisible()) {
        const QRect frame = shown->frameGeometry(), inner = shown->geometry();
        const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                               frame.bottom() - inner.bottom());
        if (margins.top() > 0) return margins;
    }
    return {4, 28, 4, 4};
}

// The window's own area (without the frame) at `topLeft`, moved and cut to
// lie in `area` with its frame.
void placeInside(QWidget& window, QPoint topLeft, const QRect& area, const QMargins& frame) {
    if (area.isEmpty()) return;
    const QRect room = area.marginsRemoved(frame);
    const QSize size = window.size().boundedTo(room.size()).expandedTo(window.minimumSize());
    const int x = std::clamp(topLeft.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width()));
    const int y = std::clamp(topLeft.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height()));
    window.setGeometry(QRect(QPoint(x, y), size));
}

// The first window of its kind: the window manager finds it a place, as
// long as it is no larger than the screen.
void fitScreen(QWidget& window) {
    const QRect room = availableArea(nullptr).marginsRemoved(frameOf(nullptr));
    if (room.isEmpty()) return;
    const QSize size = window.size().boundedTo(room.size()).expandedTo(window.minimumSize());
    if (size != window.size()) window.resize(size);
}

}  // namespace

namespace WindowPlacement {

void centreOver(QWidget& window, const QWidget* over) {
    if (!over || !over->isVisible()) return fitScreen(window);
    placeInside(window, over->geometry().center() - QPoint(window.width() / 2, window.height() / 2),
                availableArea(over), frameOf(over));
}

void cascadeFrom(QWidget& window, const QWidget* previous) {
    if (!previous || !previous->isVisible()) {
        fitScreen(window);
        return;
    }
    const QRect area = availableArea(previous);
    const QMargins frame = frameOf(previous);
    const QRect room = area.marginsRemoved(frame);
    QPoint next = previous->geometry().topLeft() + QPoint(kCascadeStep, kCascadeStep);
    const QSize size = window.size().boundedTo(room.size());
    // Each edge on its own: a wide window goes on down the screen from its
    // left edge.
    if (next.x() + size.width() > room.right() + 1) next.setX(room.left());
    if (next.y() + size.height() > room.bottom() + 1) next.setY(room.top());
    placeInside(window, next, area, frame);
}

void fitTitle(QWidget& window) {
    // The window manager's title font is its own: the application's, bold and
    // a little larger, stands in for it; its icon and three buttons take
    // about five title-bar heights.
    QFont font = window.font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.1);
    const QFontMetrics metrics(font);
    const QString shown = window.windowTitle() + QStringLiteral(" \u2014 ") + QGuiApplication::applicationDisplayName();
    const int needed = metrics.horizontalAdvance(shown) + 5 * (metrics.height() + 8);
    if (window.minimumWidth() < needed) window.setMinimumWidth(needed);
}

}  // namespace WindowPlacement
