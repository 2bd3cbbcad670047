// The Print command of the window: any text editing or polygon entry on the
// label ends first, then the stored printer decides the road.
#include "MainWindow/MainWindowController.h"
#include "Print/Dialogs/PrintStart.h"

#include "NGXView.h"

void MainWindowController::printLabel(QObject*) {
    startPrinting();
}

void MainWindowController::loadPrintSettings(QObject*) {
    startPrinting();
}

void MainWindowController::startPrinting() {
    if (NGXView* view = ngxView()) {
        if (std::holds_alternative<NGXView::EditText>(currentEditMode())) view->stopTextEdit();
        // Read again: ending the text edit may have changed the mode.
        if (std::holds_alternative<NGXView::InsertPolygon>(currentEditMode())) view->stopInsertPolygon();
    }
    PrintStart::startPrinting(document(), this);
}
