#pragma once
// Where a new top-level window opens. Left to itself, the window manager
// puts a window that fits no free place at the screen's corner or lets it
// hang past the bottom edge; so each window is placed before it shows, in
// the screen's free area with its title bar, and made smaller when it is
// larger than that area.
class QWidget;

namespace WindowPlacement {

// Centred over `over`. Without it, as without `previous` below, the window
// manager places the window, which is only made to fit the screen.
void centreOver(QWidget& window, const QWidget* over);
// A step right of and below `previous`; back at the area's left or top edge
// when a step would leave the screen there.
void cascadeFrom(QWidget& window, const QWidget* previous);
// At least as wide as the title bar needs for the window's title with the
// program's name after it, beside the window manager's buttons: a small
// dialog otherwise shows "Insert… Editor". Takes the title it has now; a
// message box, which fixes its own size as it shows, the title it shows with.
void fitTitle(QWidget& window);
// That width.
int titleWidth(const QWidget& window);

}  // namespace WindowPlacement
