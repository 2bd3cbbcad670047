/*
 * Chooses the road a print takes and starts it. startPrinting reads the stored printer name afresh
 * on each call: an SDK name leads to the settings sheet, which is queued on the event loop, an
 * available system queue goes straight to AirPrintService, and with neither the alert appears.
 * Apart from that flow, one function compares the drawn objects with the printable length and
 * changes nothing.
 */
#include "Print/Dialogs/PrintStart.h"

#include "AlertTitle.h"
#include "AppPreferences.h"
#include "Document/NGXDocument.h"
#include "Print/Dialogs/TVPrintSettingsViewController.h"
#include "Printer/AirPrintService.h"
#include "Printer/SDKFacade.h"
#include "WindowPlacement.h"

#include "NCWObjectManager.h"
#include "NCWPaper.h"
#include "NCWSheet.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace PrintStart {

// The static lives as long as the process and is handed out by reference, so assigning to the
// result replaces the alert for later callers. An empty function is allowed: startPrinting then
// shows nothing.
AlertPresenter& alertPresenter() {
    static AlertPresenter presenter = [](QWidget* parent, const QString& message) {
        QMessageBox box(QMessageBox::Warning, alertTitle(parent), message, QMessageBox::Ok, parent);
        WindowPlacement::fitTitle(box);
        box.exec();
    };
    return presenter;
}

bool isSdkPrintPrinterSelected() {
    const std::optional<QString> name = AppPreferences::Printer::DriverName();
    return name && SDKFacade::isSDKPrinterName(*name);
}

bool isAirPrintPrinterSelected() {
    const std::optional<QString> name = AppPreferences::Printer::DriverName();
    return name && AirPrintService::isAvailablePrinter(*name);
}

// With a longest label of 1000, a label of 999.5 counts as full length (at least 999); if its
// print ends at 990, objects ending at 995 lie beyond, while objects ending at 990.5 do not. A
// sheet without objects has nothing to lose.
bool partLiesBeyondLongestLabel(NGXDocument& document) {
    NCWSheet& sheet = document.ngx().sheet();
    const std::optional<DRect> objects = sheet.objectManager().getObjectsRect();
    if (!objects) return false;
    NCWPaper& paper = sheet.paper();
    const DRect label = paper.getRealSheetRect();
    const DRect longest = paper.sheetRectMax();
    const DRect printed = paper.printRect();
    // Less than a point of the engine's units either way is rounding.
    constexpr double slack = 1;
    const auto beyond = [&](double labelSide, double longestSide, double printedEnd, double objectsEnd) {
        return labelSide >= longestSide - slack && objectsEnd > printedEnd + slack;
    };
    // Only the length is capped, the longer side of the largest label.
    // Across the feed a label is as wide as its medium, and so is the
    // largest: objects that stand out there are no part of a label cut short.
    if (longest.size.width >= longest.size.height)
        return beyond(label.size.width, longest.size.width, printed.origin.x + printed.size.width,
                      objects->origin.x + objects->size.width);
    return beyond(label.size.height, longest.size.height, printed.origin.y + printed.size.height,
                  objects->origin.y + objects->size.height);
}

void startPrinting(NGXDocument* document, QWidget* window) {
    // An SDK identity is never offered to the system print test.
    if (isSdkPrintPrinterSelected()) {
        showSdkPrintDialog(document, window);
        return;
    }
    if (isAirPrintPrinterSelected()) {
        runAirPrintOparation(document);
        return;
    }
    if (alertPresenter())
        alertPresenter()(window, QCoreApplication::translate("Localizable", "Could not find the printer"));
}

void showSdkPrintDialog(NGXDocument* document, QWidget* window,
                        std::function<void(TVPrintSettingsViewController*)> shown) {
    // The document or the window may be destroyed before the timer fires, so the lambda holds
    // guarded pointers and gives up if either is gone.
    const QPointer<NGXDocument> doc(document);
    const QPointer<QWidget> parent(window);
    QTimer::singleShot(0, qApp, [doc, parent, shown = std::move(shown)] {
        if (!doc || !parent) return;
        auto* sheet = new TVPrintSettingsViewController(doc.data(), parent.data());
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        // Loading sets up limits and sections; the document then fills in the stored values and
        // the record range, all before the sheet is seen.
        sheet->viewDidLoad();
        sheet->setRepresentedObject(doc.data());
        sheet->open();
        if (shown) shown(sheet);
    });
}

void runAirPrintOparation(NGXDocument* document) {
    if (!document) return;
    // The map only fills the parameter, which printDocument leaves unread.
    printDocument(*document, QVariantMap{{QString(), QString()}}, true);
}

void printDocument(NGXDocument& document, const QVariantMap&, bool showPrintPanel) {
    AirPrintService::print(document, showPrintPanel);
}

}  // namespace PrintStart
