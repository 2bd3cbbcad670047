#pragma once
// The program's style: the platform's own, with its standard icons read when
// they are first drawn rather than when a widget asks for them. A menu bar or
// a tool bar asks for its extension button's icon as it is made, and Qt's
// reading of that icon file loads every image-format plugin of the system,
// which costs the start a good share of its time for a button that shows only
// when the window is too narrow for its menus. A push button, check box,
// radio button or tab that has the keyboard is framed in the focus colour.
class QApplication;

namespace StandardIconStyle {

// Puts the style over the application's current one (the platform's, or the
// one the command line or QT_STYLE_OVERRIDE chose).
void install(QApplication& app);

}  // namespace StandardIconStyle
