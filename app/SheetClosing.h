#pragma once
// Sheets are window-modal dialogs over their document window. closeSheet()
// ends the sheet that holds the given view; for a view in any other window it
// does nothing.
class QWidget;

void closeSheet(QWidget* view);
// Whether the view's window is shown as a sheet on another window.
bool isShownAsSheet(const QWidget* view);
