#pragma once
// Sheets are window-modal dialogs over their document window. closeSheet()
// ends the sheet that holds the given view; for a view in any other window it
// does nothing.
class QWidget;

void closeSheet(QWidget* view);
// Whether the view's window is shown as a sheet on another window.
bool isShownAsSheet(const QWidget* view);
// When a sheet or an alert over a window goes, the window manager does not
// always give the keyboard back to the window beneath it: a sheet over a sheet
// closing at once can leave no window active, and keys go nowhere until a
// click. Once the events of the closing are handled, the window under the
// sheet that went is made active again where no shown window is.
class QApplication;
void returnActivationAfterSheets(QApplication& app);
