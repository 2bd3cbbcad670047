#include "Printer/SDKFacade.h"

#include "Printer/SDKInterface.h"
#include "Printer/SDKOperations.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// One worker thread that starts the next operation when the previous one has
// announced that it finished.
class SerialOperationQueue {
public:
    SerialOperationQueue() {
        std::thread([this] { run(); }).detach();
    }

    void add(std::shared_ptr<AbstractOperation> operation) {
        operation->setObserver([this](const QString& key, bool value) {
            if (key == QLatin1String("isFinished") && value) {
                std::lock_guard<std::mutex> lock(mutex_);
                changed_.notify_all();
            }
        });
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_.push_back(std::move(operation));
        changed_.notify_all();
    }

    void cancelAll() {
        std::vector<std::shared_ptr<AbstractOperation>> all;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            all.assign(waiting_.begin(), waiting_.end());
            if (running_) all.insert(all.begin(), running_);
        }
        for (auto& operation : all) operation->cancel();
    }

private:
    void run() {
        for (;;) {
            std::shared_ptr<AbstractOperation> operation;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [this] { return !waiting_.empty(); });
                operation = waiting_.front();
                waiting_.pop_front();
                running_ = operation;
            }
            operation->start();
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] { return operation->isFinished(); });
            running_.reset();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::shared_ptr<AbstractOperation>> waiting_;
    std::shared_ptr<AbstractOperation> running_;
};

SerialOperationQueue& sdkOperationQueue() {
    static SerialOperationQueue* queue = new SerialOperationQueue;  // its thread runs until the process ends
    return *queue;
}

constexpr uint64_t kSearchOrder[] = {ZDElementModelInterfaceNumberUSB, ZDElementModelInterfaceNumberBluetooth,
                                     ZDElementModelInterfaceNumberNetwork};

}  // namespace

void SDKFacade::searchPrinter(std::function<void(std::shared_ptr<Printer>)> completion) {
    for (uint64_t interface : kSearchOrder)
        SDKInterface::searchDevice(interface, [completion](std::shared_ptr<QSIDeviceSearcherResult> result) {
            if (!result || result->error() != QSIDeviceSearcherErrorNone) return;
            if (auto device = result->device())
                if (completion) completion(std::make_shared<SDKPrinter>(std::move(device)));
        });
}

void SDKFacade::searchPrinter(std::function<void(std::shared_ptr<Printer>)> completion, const QString& staticIP) {
    SDKInterface::searchDevice(
        [completion = std::move(completion)](std::shared_ptr<QSIDeviceSearcherResult> result) {
            if (!result || !completion) return;
            uint64_t error = result->error();
            if (error == QSIDeviceSearcherErrorNone)
                if (auto device = result->device()) completion(std::make_shared<SDKPrinter>(std::move(device)));
            if (error == QSIDeviceSearcherErrorFailed || error == QSIDeviceSearcherErrorUnsupportedModel)
                completion(nullptr);
        },
        staticIP);
}

void SDKFacade::stopSearchPrinter() {
    for (uint64_t interface : kSearchOrder) SDKInterface::stopSearchDevice(interface);
}

void SDKFacade::checkMedia(const QString& deviceName, CheckMediaCompletion completion) {
    sdkOperationQueue().add(std::make_shared<SDKStatusOperation>(deviceName, std::move(completion)));
}

bool SDKFacade::isSDKPrinterName(const QString& name) { return name.startsWith(QLatin1Char('{')); }

void SDKFacade::print(const QString& deviceName, const PrintJobParam& param,
                      std::function<void(PrinterManagerError)> completion, PrintObservers observers) {
    // Written by the interruptions and read by the completion of the same job,
    // which the SDK calls one after the other.
    auto kept = std::make_shared<PrinterManagerError>(PrinterManagerError::notSet());
    print(
        deviceName, param, [kept](PrinterManagerError error) { *kept = error; },
        [kept, completion = std::move(completion)](PrinterManagerError outcome) {
            if (completion) completion(*kept == PrinterManagerError::notSet() ? outcome : *kept);
        },
        std::move(observers));
}

void SDKFacade::print(const QString& deviceName, const PrintJobParam& param,
                      std::function<void(PrinterManagerError)> interruption,
                      std::function<void(PrinterManagerError)> completion, PrintObservers observers) {
    auto operation =
        std::make_shared<SDKPrintOperation>(deviceName, param, std::move(interruption), std::move(completion));
    operation->setPrinterWaitHandler(std::move(observers.printerWait));
    operation->setProgressHandler(std::move(observers.progress));
    sdkOperationQueue().add(std::move(operation));
}

void SDKFacade::cancelOperation() { sdkOperationQueue().cancelAll(); }
