#pragma once
// The screens' one way to the printer SDK: searching, probing one address,
// asking a printer for its status, printing, cancelling. Every print and
// status operation runs on one serial queue, one after the other.
#include "Printer/Printer.h"
#include "Printer/PrintRecords.h"
#include "Printer/PrinterManagerError.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class SDKFacade {
public:
    // Reported on the SDK's thread, once per device found, until stopped.
    static void searchPrinter(std::function<void(std::shared_ptr<Printer>)> completion);
    // Reported once on a background thread: the printer, or none when nothing
    // (or an unsupported model) answered.
    static void searchPrinter(std::function<void(std::shared_ptr<Printer>)> completion, const QString& staticIP);
    static void stopSearchPrinter();

    using CheckMediaCompletion =
        std::function<void(PrinterManagerError, std::optional<PrinterStatus>, std::optional<PrinterCapability>)>;
    static void checkMedia(const QString& deviceName, CheckMediaCompletion completion);

    // An SDK printer's stored name is its JSON identity; anything else names
    // a system print queue.
    static bool isSDKPrinterName(const QString& name);

    // Once interrupted, the job reports its last interruption, not its end.
    // `printerWait` hears on the SDK's thread when the printer stops
    // answering (true) and when that wait is over (false).
    static void print(const QString& deviceName, const PrintJobParam& param,
                      std::function<void(PrinterManagerError)> completion,
                      std::function<void(bool printerNotAnswering)> printerWait = {});
    // Ends the running job, also while it waits for a printer that does not
    // answer, and drops the waiting ones.
    static void cancelOperation();

private:
    static void print(const QString& deviceName, const PrintJobParam& param,
                      std::function<void(PrinterManagerError)> interruption,
                      std::function<void(PrinterManagerError)> completion,
                      std::function<void(bool printerNotAnswering)> printerWait);
};
