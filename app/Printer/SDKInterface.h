#pragma once
// The editor's one point of contact with the printer SDK: the three device
// searchers, devices made again from their stored identity, pages, jobs and
// inquiries, every outcome folded into a PrinterManagerError.
#include "Printer/Printer.h"
#include "Printer/PrintRecords.h"
#include "Printer/PrinterManagerError.h"
#include "SDKInterface/QSIDeviceSearcher.h"
#include "SDKInterface/QSIInquireDeviceInfoJobGenerator.h"
#include "SDKInterface/QSIPageGenerator.h"
#include "SDKInterface/QSIPrintJob.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SDKInterface {
public:
    using SearchHandler = std::function<void(std::shared_ptr<QSIDeviceSearcherResult>)>;
    using ImageHandler = std::function<QString(const QString&)>;
    using DeleteHandler = std::function<void(const QString&)>;

    struct PageResult {
        PrinterManagerError result;
        std::shared_ptr<QSILayoutPage> page;
    };
    struct JobResult {
        PrinterManagerError result;
        std::shared_ptr<QSIPrintJob> job;
    };
    struct InquireJobResult {
        PrinterManagerError result;
        std::shared_ptr<QSIInquireDeviceInfoJob> job;
    };

    // Makes the SDK's main queue the GUI thread's event queue (once, at start-up).
    static void installGUIThreadExecutor();

    // Interface numbers: 0 USB, 1 network, 2 Bluetooth; 3 searches nothing.
    static void searchDevice(uint64_t interface, SearchHandler handler);
    // The probe of one address runs on the network searcher, so stopping the
    // network search stops it.
    static void searchDevice(SearchHandler handler, const QString& staticIP);
    static void stopSearchDevice(uint64_t interface);

    // Called once per label image; the SDK calls the handlers later, while it prints.
    static PageResult generatePage(ImageHandler createImageHandler, DeleteHandler deleteImageHandler,
                                   int64_t splitCount);
    static JobResult generatePrintJob(const QString& deviceName, const PrintSettings& settings);
    // Both closures run on the SDK's job thread; the interruption may come first.
    static void print(const std::shared_ptr<QSIPrintJob>& job, const std::vector<std::shared_ptr<QSILayoutPage>>& pages,
                      std::function<void(PrinterManagerError)> interruption,
                      std::function<void(PrinterManagerError)> completion);
    static InquireJobResult generateInquireDeviceInfoJob(const QString& deviceName);
    using InquireCompletion =
        std::function<void(PrinterManagerError, std::optional<PrinterStatus>, std::optional<PrinterCapability>)>;
    static void inquire(const std::shared_ptr<QSIInquireDeviceInfoJob>& job, InquireCompletion completion);

    // The SDK makes devices again only on the GUI thread; from any other
    // thread this waits for the GUI thread, which must not be waiting on it.
    static std::shared_ptr<SDKPrinter> deserialize(const QString& deviceName);

private:
    static std::shared_ptr<QSIDeviceSearcher> deviceSearcher(uint64_t interface);
    static PageResult generatePage(QSIPageCreateImageFileHandler createImageFileHandler,
                                   QSIPageDeleteImageFileHandler deleteImageFileHandler, int64_t splitCount);
};
