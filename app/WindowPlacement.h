#pragma once
// Where a new top-level window opens. Left to itself, the window manager
// puts a window that fits no free place at the screen's corner or lets it
// hang past the bottom edge; so each window is placed before it shows, in
// the screen's free area with its title bar, and made smaller when it is
// larger than that area.
#include <QString>

class QWidget;

namespace WindowPlacement {

// Centred over `over`. Without it, as without `previous` below, the window
// manager places the window, which is only made to fit the screen.
void centreOver(QWidget& window, const QWidget* over);
// A step right of and below `previous`; back at the area's left or top edge
// when a step would leave the screen there.
void cascadeFrom(QWidget& window, const QWidget* previous);
// Keeps the window's frame under `name` while the window is open, as the
// desktop keeps a window's frame under its name: each move and resize of
// the window is written to the settings, and the window opens where the
// frame was kept before (after a restart too), brought onto the screen. One
// open window holds a name at a time; a window opened while another holds it
// keeps nothing. True when the window was put at a kept frame; false leaves
// its placing to the caller.
bool keepFrame(QWidget& window, const QString& name);
// At least as wide as the title bar needs for the window's title with the
// program's name after it, beside the window manager's buttons: a small
// dialog otherwise shows "Insert… Editor". Takes the title it has now; a
// message box, which fixes its own size as it shows, the title it shows with.
void fitTitle(QWidget& window);
// That width.
int titleWidth(const QWidget& window);

}  // namespace WindowPlacement
