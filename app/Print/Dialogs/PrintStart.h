#pragma once
// The Print command of a document window: a printer reached through the SDK
// gets the print settings sheet, a supported system print queue the system
// print dialog, and anything else the alert that the printer was not found.
// Also the document's own print entry, which always takes the system road.
#include <QString>
#include <QVariantMap>

#include <functional>

class NGXDocument;
class QWidget;
class TVPrintSettingsViewController;

namespace PrintStart {

bool isSdkPrintPrinterSelected();
// The label's objects run on past the end of a label that has reached the
// longest the printer prints (a continuous label is cut there): that part
// would be left off the print.
bool partLiesBeyondLongestLabel(NGXDocument& document);
bool isAirPrintPrinterSelected();

// The window's part (ending text editing and polygon entry) is done by the
// caller first. Returns at once; the sheet comes up from the event loop.
void startPrinting(NGXDocument* document, QWidget* window);
// Queued on the GUI thread: the sheet, filled from the document, as a sheet on
// the window. `shown` hears of the sheet (tests use it).
void showSdkPrintDialog(NGXDocument* document, QWidget* window,
                        std::function<void(TVPrintSettingsViewController*)> shown = {});
void runAirPrintOparation(NGXDocument* document);

// The document's print entry: the settings are not used; the label prints on
// the system queue the printer setting names.
void printDocument(NGXDocument& document, const QVariantMap& settings, bool showPrintPanel);

// The "Could not find the printer" alert goes through it; tests put their own in.
using AlertPresenter = std::function<void(QWidget* parent, const QString& message)>;
AlertPresenter& alertPresenter();

}  // namespace PrintStart
