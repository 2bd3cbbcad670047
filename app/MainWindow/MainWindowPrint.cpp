// The Print command of the window: any text editing or polygon entry on the
// label ends first, then the stored printer decides the road.
#include "MainWindow/MainWindowController.h"
#include "Print/Dialogs/PrintStart.h"
#include "Print/Dialogs/TVPrintSettingsViewController.h"

#include "NGXView.h"

void MainWindowController::printLabel(QObject*) {
    startPrinting();
}

void MainWindowController::printPreview(QObject*) {
    if (NGXView* view = ngxView(); view && std::holds_alternative<NGXView::EditText>(currentEditMode()))
        view->stopTextEdit();
    // The preview belongs to the print settings of a printer the SDK reaches;
    // any other printer takes the Print road, which says what is missing.
    if (!PrintStart::isSdkPrintPrinterSelected()) return startPrinting();
    PrintStart::showSdkPrintDialog(document(), this, [](TVPrintSettingsViewController* sheet) {
        if (sheet) sheet->showPreview();
    });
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
