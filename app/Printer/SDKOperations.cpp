/*
 * Prepares SDK work step by step in start(), then lets main() take over, and reports the outcome
 * through the handler given at construction. A failed step or a cancel noticed between steps
 * leaves through endEarly(), which reports and finishes at once. Work that got as far as the SDK
 * reports from its callback instead, first to that handler and then to mainBodyCompletion. Those
 * callbacks hold the operation weakly, so the handler is skipped if the operation is gone.
 */
#include "Printer/SDKOperations.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

SDKPrintOperation::SDKPrintOperation(QString deviceName, PrintJobParam param, Handler interruption, Handler completion)
    : deviceName_(std::move(deviceName)),
      param_(std::move(param)),
      interruption_(std::move(interruption)),
      completion_(std::move(completion)) {}

void SDKPrintOperation::endEarly(const PrinterManagerError& error) {
    // The handler runs before finish(), so the result is delivered before the operation ends.
    // finish() gets true only for a cancel.
    if (completion_) completion_(error);
    finish(error == PrinterManagerError::canceled());
}

void SDKPrintOperation::start() {
    std::vector<std::shared_ptr<QSILayoutPage>> pages;
    const int64_t splitCount = param_.settings.media.splitCount();
    for (const auto& createImage : param_.createImageHandlers) {
        if (isCancelled()) return endEarly(PrinterManagerError::canceled());
        auto [result, page] = SDKInterface::generatePage(createImage, param_.deleteImageHandler, splitCount);
        if (!(result == PrinterManagerError::success()) || !page) return endEarly(result);
        pages.push_back(std::move(page));
    }
    // Stored only once all are made: a failure at the third of five labels reports that error and
    // leaves pages_ empty.
    pages_ = std::move(pages);
    // Catches a cancel that came during the last page; with no labels at all it is the first
    // check.
    if (isCancelled()) return endEarly(PrinterManagerError::canceled());
    auto [result, job] = SDKInterface::generatePrintJob(deviceName_, param_.settings);
    if (!(result == PrinterManagerError::success()) || !job) return endEarly(result);
    printJob_ = std::move(job);
    if (!main()) endEarly(PrinterManagerError::canceled());
}

void SDKPrintOperation::mainBody(std::function<void(bool)> mainBodyCompletion) {
    if (!printJob_) return;
    if (printerWait_) printJob_->setWaitHandler(printerWait_);
    if (progress_) printJob_->setProgressHandler(progress_);
    std::weak_ptr<AbstractOperation> weak = weak_from_this();
    // The pages are the job's from here: it lets each go once printed, and
    // its image file goes with it, rather than every file of the job staying
    // until the operation ends.
    SDKInterface::print(
        printJob_, std::exchange(pages_, {}),
        [weak](PrinterManagerError error) {
            if (auto self = std::static_pointer_cast<SDKPrintOperation>(weak.lock()))
                if (self->interruption_) self->interruption_(error);
        },
        [weak, mainBodyCompletion = std::move(mainBodyCompletion)](PrinterManagerError error) {
            if (auto self = std::static_pointer_cast<SDKPrintOperation>(weak.lock()))
                if (self->completion_) self->completion_(error);
            // Outside the check on self, so the completion is called even when the operation no
            // longer exists.
            mainBodyCompletion(error == PrinterManagerError::canceled());
        });
}

void SDKPrintOperation::cancel() {
    // A true result means the operation is running, so the job itself must be told; otherwise the
    // mark is enough, as start() looks at it between steps.
    if (markCancelledUnlessRunning() && printJob_) printJob_->cancel();
}

namespace {
// One delay for all status operations, atomic because it may be set on one thread while start()
// reads it on another.
std::atomic<double>& statusDelay() {
    static std::atomic<double> seconds{3.0};
    return seconds;
}
}  // namespace

double SDKStatusOperation::startDelay() { return statusDelay().load(); }
void SDKStatusOperation::setStartDelay(double seconds) { statusDelay().store(seconds); }

SDKStatusOperation::SDKStatusOperation(QString deviceName, Completion completion)
    : deviceName_(std::move(deviceName)), completion_(std::move(completion)) {}

void SDKStatusOperation::endEarly(const PrinterManagerError& error) {
    if (completion_) completion_(error, std::nullopt, std::nullopt);
    finish(error == PrinterManagerError::canceled());
}

void SDKStatusOperation::start() {
    // Waits in short steps, so a cancel ends the wait early.
    using Clock = std::chrono::steady_clock;
    // The delay is read once, so changing it does not affect a wait under way; zero or less ends
    // the loop before its first sleep.
    const Clock::time_point until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(startDelay()));
    // The shorter of 20 ms and the time left: with 50 ms to go it asks for sleeps of about 20, 20
    // and 10.
    for (Clock::time_point now = Clock::now(); now < until && !isCancelled(); now = Clock::now())
        std::this_thread::sleep_for(std::min<Clock::duration>(std::chrono::milliseconds(20), until - now));
    if (isCancelled()) return endEarly(PrinterManagerError::canceled());
    auto [result, job] = SDKInterface::generateInquireDeviceInfoJob(deviceName_);
    if (!(result == PrinterManagerError::success()) || !job) return endEarly(result);
    inquireJob_ = std::move(job);
    if (!main()) endEarly(PrinterManagerError::canceled());
}

void SDKStatusOperation::mainBody(std::function<void(bool)> mainBodyCompletion) {
    if (!inquireJob_) return;
    std::weak_ptr<AbstractOperation> weak = weak_from_this();
    SDKInterface::inquire(inquireJob_, [weak, mainBodyCompletion = std::move(mainBodyCompletion)](
                                           PrinterManagerError error, std::optional<PrinterStatus> status,
                                           std::optional<PrinterCapability> capability) {
        if (auto self = std::static_pointer_cast<SDKStatusOperation>(weak.lock()))
            if (self->completion_) self->completion_(error, status, capability);
        mainBodyCompletion(error == PrinterManagerError::canceled());
    });
}

void SDKStatusOperation::cancel() {
    if (markCancelledUnlessRunning() && inquireJob_) inquireJob_->cancel();
}
