// The Print command of the window: any text editing or polygon entry on the
// label ends first, then the stored printer decides the road.
#include "MainWindow/MainWindowController.h"
#include "Print/Dialogs/PrintStart.h"
#include "Print/Dialogs/TVPrintSettingsViewController.h"

#include "NGXView.h"

namespace {

// A label cut short by the printer says so first, and prints only if the
// user goes on.
bool confirmWholeLabel(MainWindowController& window, NGXDocument* document) {
    if (!document || !PrintStart::partLiesBeyondLongestLabel(*document)) return true;
    return window.showAlert(
        MainWindowController::getString(
            QStringLiteral("Part of the label lies beyond the longest label the printer can print.")) +
            QLatin1Char('\n') + MainWindowController::getString(QStringLiteral("It will not be printed.")),
        std::nullopt, true, true, MainWindowController::getString(QStringLiteral("Print Anyway")));
}

}  // namespace

void MainWindowController::printLabel(QObject*) {
    startPrinting();
}

void MainWindowController::printPreview(QObject*) {
    if (NGXView* view = ngxView(); view && std::holds_alternative<NGXView::EditText>(currentEditMode()))
        view->stopTextEdit();
    // The preview belongs to the print settings of a printer the SDK reaches;
    // any other printer takes the Print road, which says what is missing.
    if (!PrintStart::isSdkPrintPrinterSelected()) return startPrinting();
    if (!confirmWholeLabel(*this, document())) return;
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
    if (!confirmWholeLabel(*this, document())) return;
    PrintStart::startPrinting(document(), this);
}
