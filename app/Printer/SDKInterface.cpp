#include "Printer/SDKInterface.h"

#include "CrossThread.h"
#include "Printer/SDKConnector.h"
#include "SDKInterface/QSIExecutor.h"

#include <QCoreApplication>
#include <QThread>

#include <limits>

void SDKInterface::installGUIThreadExecutor() {
    QSIExecutor::installMainQueue([](QSIExecutor::Task task) {
        if (QCoreApplication* app = QCoreApplication::instance()) CrossThread::post(app, std::move(task));
    });
}

std::shared_ptr<QSIDeviceSearcher> SDKInterface::deviceSearcher(uint64_t interface) {
    // Static locals: each searcher is made once, on first use, whoever asks first.
    switch (interface) {
    case ZDElementModelInterfaceNumberUSB: {
        static const std::shared_ptr<QSIDeviceSearcher> deviceSearcher_USB = QSIDeviceSearcher::create();
        return deviceSearcher_USB;
    }
    case ZDElementModelInterfaceNumberNetwork: {
        static const std::shared_ptr<QSIDeviceSearcher> deviceSearcher_NW = QSIDeviceSearcher::create();
        return deviceSearcher_NW;
    }
    case ZDElementModelInterfaceNumberBluetooth: {
        static const std::shared_ptr<QSIDeviceSearcher> deviceSearcher_BT = QSIDeviceSearcher::create();
        return deviceSearcher_BT;
    }
    default:
        return nullptr;
    }
}

void SDKInterface::searchDevice(uint64_t interface, SearchHandler handler) {
    auto searcher = deviceSearcher(interface);
    if (!searcher) return;
    searcher->searchDevice([handler = std::move(handler)](std::shared_ptr<QSIDeviceSearcherResult> result) {
        if (handler) handler(std::move(result));
    }, interface);
}

void SDKInterface::searchDevice(SearchHandler handler, const QString& staticIP) {
    deviceSearcher(ZDElementModelInterfaceNumberNetwork)
        ->searchDeviceStaticIPAddress(
            [handler = std::move(handler)](std::shared_ptr<QSIDeviceSearcherResult> result) {
                if (handler) handler(std::move(result));
            },
            staticIP.toStdString());
}

void SDKInterface::stopSearchDevice(uint64_t interface) {
    if (auto searcher = deviceSearcher(interface)) searcher->stop();
}

std::shared_ptr<SDKPrinter> SDKInterface::deserialize(const QString& deviceName) {
    std::shared_ptr<SDKPrinter> printer;
    auto make = [&] {
        if (auto device = QSIDeviceSearcher::deserialize(deviceName.toStdString()))
            printer = std::make_shared<SDKPrinter>(std::move(device));
    };
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        make();
    else
        CrossThread::postAndWait(app, make);
    return printer;
}

SDKInterface::PageResult SDKInterface::generatePage(ImageHandler createImageHandler, DeleteHandler deleteImageHandler,
                                                    int64_t splitCount) {
    QSIPageCreateImageFileHandler create = [createImageHandler = std::move(createImageHandler)](int64_t identifier) {
        QString path = createImageHandler ? createImageHandler(QString::number(identifier)) : QString();
        return QSIPageCreateImageFileHandlerReturns::initWithFilePath(path.toStdString(), !path.isEmpty(),
                                                                      std::nullopt);
    };
    QSIPageDeleteImageFileHandler del = [deleteImageHandler = std::move(deleteImageHandler)](const std::string& path) {
        if (deleteImageHandler) deleteImageHandler(QString::fromStdString(path));
    };
    return generatePage(std::move(create), std::move(del), splitCount);
}

SDKInterface::PageResult SDKInterface::generatePage(QSIPageCreateImageFileHandler createImageFileHandler,
                                                    QSIPageDeleteImageFileHandler deleteImageFileHandler,
                                                    int64_t splitCount) {
    // The media split a page in at most four; a count the SDK cannot take is refused.
    if (splitCount < 1 || splitCount > std::numeric_limits<int32_t>::max())
        return {PrinterManagerError::internalError(QStringLiteral("Any error")), nullptr};
    auto settings = QSILayoutPageSettings::initWithSegmentation(static_cast<int32_t>(splitCount));
    auto generated = QSIPageGenerator::generateWithCreateImageFileHandler(std::move(createImageFileHandler),
                                                                          std::move(deleteImageFileHandler), settings);
    if (!generated) return {PrinterManagerError::internalError(QStringLiteral("Any error")), nullptr};
    return {SDKConnector::convertError(generated->result), generated->layoutPage};
}

SDKInterface::JobResult SDKInterface::generatePrintJob(const QString& deviceName, const PrintSettings& settings) {
    auto printer = deserialize(deviceName);
    if (!printer) return {PrinterManagerError::internalError(QString()), nullptr};
    auto sdkSettings = SDKConnector::convert(printer->rawDevice(), settings);
    auto generated = QSIPrintJobGenerator::create()->generateWithDevice(printer->rawDevice(), sdkSettings);
    if (!generated) return {PrinterManagerError::internalError(QStringLiteral("Any error")), nullptr};
    return {SDKConnector::convertError(generated->result, generated->errorDetail), generated->job};
}

void SDKInterface::print(const std::shared_ptr<QSIPrintJob>& job, const std::vector<std::shared_ptr<QSILayoutPage>>& pages,
                         std::function<void(PrinterManagerError)> interruption,
                         std::function<void(PrinterManagerError)> completion) {
    if (!job) {
        if (completion) completion(PrinterManagerError::internalError(QStringLiteral("Print Job Error")));
        return;
    }
    std::vector<std::shared_ptr<QSIPrintable>> printables(pages.begin(), pages.end());
    job->printWithPages(
        printables,
        [completion = std::move(completion)](QSIPrintJobResult result, std::shared_ptr<QSIErrorDetail> detail) {
            if (completion) completion(SDKConnector::convertError(result, detail));
        },
        [interruption = std::move(interruption)](QSIPrintJobInterruption value, std::shared_ptr<QSIErrorDetail> detail) {
            if (interruption) interruption(SDKConnector::convertInterruption(value, detail));
        });
}

SDKInterface::InquireJobResult SDKInterface::generateInquireDeviceInfoJob(const QString& deviceName) {
    auto printer = deserialize(deviceName);
    if (!printer) return {PrinterManagerError::internalError(QString()), nullptr};
    auto generated = QSIInquireDeviceInfoJobGenerator::create()->generateWithDevice(
        printer->rawDevice(), QSIInquireDeviceInfoJobGeneratorInquireCategoryStatusAndCapabilities);
    if (!generated) return {PrinterManagerError::internalError(QStringLiteral("Any error")), nullptr};
    return {SDKConnector::convertError(generated->result, generated->errorDetail), generated->job};
}

void SDKInterface::inquire(const std::shared_ptr<QSIInquireDeviceInfoJob>& job, InquireCompletion completion) {
    if (!job) {
        if (completion) completion(PrinterManagerError::connectionError(QString()), std::nullopt, std::nullopt);
        return;
    }
    job->inquireWithCompletionHandler([completion = std::move(completion)](
                                          std::shared_ptr<QSIInquireDeviceInfoJobInquireReply> reply,
                                          QSIInquireDeviceInfoJobResult result, std::shared_ptr<QSIErrorDetail> detail) {
        if (!completion) return;
        PrinterManagerError error = SDKConnector::convertError(result, detail);
        if (!(error == PrinterManagerError::success()) || !reply) {
            // A success without a reply has nothing to read; it cannot count as one.
            completion(error == PrinterManagerError::success() ? PrinterManagerError::connectionError(QString()) : error,
                       std::nullopt, std::nullopt);
            return;
        }
        auto [status, capability] = SDKConnector::convert(*reply);
        completion(PrinterManagerError::success(), status, capability);
    });
}
