#include "WindowPlacement.h"

#include "AppPreferences.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMargins>
#include <QMessageBox>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QSpacerItem>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <map>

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

// The row of a message box's grid that holds it open to its title's width.
class TitleSpacer : public QSpacerItem {
public:
    explicit TitleSpacer(int width) : QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed) {}
};

// A message box fixes its own size to its text each time it shows (a
// minimum width set before is overridden then), weighing its title in a font
// of its own and without the program's name that the title bar adds; it
// keeps to the width of its grid, which it makes anew as its parts are set.
// So when it shows, its grid of then is held open to the title's width.
class TitleHold : public QObject {
public:
    static inline const QString name = QStringLiteral("titleHold");
    explicit TitleHold(QMessageBox& box) : QObject(&box), box_(box) {
        setObjectName(name);
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &box_ && event->type() == QEvent::Show) holdOpen();
        return false;
    }

private:
    void holdOpen() {
        auto* grid = qobject_cast<QGridLayout*>(box_.layout());
        if (!grid) return;
        const QMargins margins = grid->contentsMargins();
        const int inner = std::max(0, WindowPlacement::titleWidth(box_) - margins.left() - margins.right());
        for (int i = 0; i < grid->count(); ++i)
            if (auto* spacer = dynamic_cast<TitleSpacer*>(grid->itemAt(i))) {
                spacer->changeSize(inner, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
                grid->invalidate();
                return;
            }
        grid->addItem(new TitleSpacer(inner), grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
    }

    QMessageBox& box_;
};

// The open window that holds each name.
std::map<QString, QPointer<QWidget>>& frameHolders() {
    static std::map<QString, QPointer<QWidget>> holders;
    return holders;
}

// Writes the frame of the window it watches under its name as the window
// moves and resizes. A minimised, maximised or full-screen window keeps the
// frame it had before: that is the one it comes back to.
class FrameKeeper : public QObject {
public:
    FrameKeeper(QWidget& window, const QString& name) : QObject(&window), window_(window), name_(name) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_) return false;
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
                if (window_.isVisible() &&
                    !(window_.windowState() &
                      (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
                    AppPreferences::Window::setFrame(name_, window_.geometry());
                break;
            case QEvent::Hide:
                // Written out as the window goes: the program may end next.
                AppPreferences::synchronize();
                break;
            default:
                break;
        }
        return false;
    }

private:
    QWidget& window_;
    const QString name_;
};

}  // namespace

namespace WindowPlacement {

bool keepFrame(QWidget& window, const QString& name) {
    QPointer<QWidget>& holder = frameHolders()[name];
    if (holder && holder != &window) return false;
    const bool held = holder == &window;
    holder = &window;
    if (!held) new FrameKeeper(window, name);
    const std::optional<QRect> kept = AppPreferences::Window::frame(name);
    if (!kept) return false;
    // On the screen the frame lies on, or the primary one when that screen
    // is gone; moved and cut to lie inside its free area.
    QScreen* screen = QGuiApplication::screenAt(kept->center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return false;
    // No smaller than its contents can be: the layout would make it so only
    // as it shows, past the place worked out here.
    window.resize(kept->size().expandedTo(window.minimumSizeHint()));
    placeInside(window, kept->topLeft(), screen->availableGeometry(), frameOf(nullptr));
    return true;
}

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

int titleWidth(const QWidget& window) {
    // The window manager's title font is its own: the application's, bold and
    // a little larger, stands in for it; its icon and three buttons take
    // about five title-bar heights.
    QFont font = window.font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.1);
    const QFontMetrics metrics(font);
    const QString shown = window.windowTitle() + QStringLiteral(" \u2014 ") + QGuiApplication::applicationDisplayName();
    return metrics.horizontalAdvance(shown) + 5 * (metrics.height() + 8);
}

void fitTitle(QWidget& window) {
    if (auto* box = qobject_cast<QMessageBox*>(&window)) {
        if (!box->findChild<QObject*>(TitleHold::name, Qt::FindDirectChildrenOnly)) new TitleHold(*box);
        return;
    }
    const int needed = titleWidth(window);
    if (window.minimumWidth() < needed) window.setMinimumWidth(needed);
}

}  // namespace WindowPlacement
