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

    // What a running job tells besides its end, on the SDK's thread.
    struct PrintObservers {
        // The printer stops answering (true), that wait is over (false).
        std::function<void(bool printerNotAnswering)> printerWait;
        // Before each page: the pages printed so far and the job's page
        // count (every copy and every piece of a split label a page); once
        // more when all are printed.
        std::function<void(int64_t printedPages, int64_t pageCount)> progress;
    };
    // Once interrupted, the job reports its last interruption, not its end.
    static void print(const QString& deviceName, const PrintJobParam& param,
                      std::function<void(PrinterManagerError)> completion, PrintObservers observers = {});
    // Ends the running job, also while it waits for a printer that does not
    // answer, and drops the waiting ones.
    static void cancelOperation();

private:
    static void print(const QString& deviceName, const PrintJobParam& param,
                      std::function<void(PrinterManagerError)> interruption,
                      std::function<void(PrinterManagerError)> completion, PrintObservers observers);
};
