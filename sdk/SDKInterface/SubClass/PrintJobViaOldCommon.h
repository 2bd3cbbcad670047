#pragma once
// The print job on the common print library: each print builds one task, runs
// it on a device agent of its own and turns what comes back into the job's
// interruption and completion.
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "SDKInterface/QSIPrintJobCore.h"
#include "agent/QSMDeviceAgent.h"
#include "agent/QSMPrintJobAgentTaskViaOldCommon.h"
#include "common/ErrorCode.h"

namespace qsm::PrintJobViaOldCommon_inner {
std::pair<qsi::PrintJob::Interruption, qsi::error::Detail> interruption(ErrorCode code);
// What one interruption message of the print task reports: a status code's
// interruption, or otherwise an image that could not be read.
std::pair<qsi::PrintJob::Interruption, qsi::error::Detail> interruptionOfMessage(const std::string& text);
// Every printable's pages, repeated for copies and ordered by collation.
std::vector<std::shared_ptr<zd::Image>> makeImageWithPrintSettings(
    const std::vector<std::shared_ptr<qsi::Printable>>& printables, const qsi::PrintSettings& settings);
}  // namespace qsm::PrintJobViaOldCommon_inner

namespace qsi {

class PrintJobViaOldCommon : public PrintJob {
public:
    static std::shared_ptr<PrintJobViaOldCommon> make_shared(const std::shared_ptr<Device>& device,
                                                             const PrintSettings& settings) {
        return std::shared_ptr<PrintJobViaOldCommon>(new PrintJobViaOldCommon(device, settings));
    }
    using PrintJob::print;
    void print(const std::vector<std::shared_ptr<Printable>>& printables, CompletionHandler& completion,
               InterruptionHandler& interruption) override;
    void cancel() override { storage.cancelAllAgent(); }
    void setWaitHandler(WaitHandler handler) override {
        std::lock_guard<std::mutex> l(waitLock);
        wait = std::move(handler);
    }
    void setProgressHandler(ProgressHandler handler) override {
        std::lock_guard<std::mutex> l(waitLock);
        progress = std::move(handler);
    }
    std::shared_ptr<Device> printDevice() const override { return device; }
    PrintSettings printSettings() const override { return settings; }
    std::shared_ptr<qsm::PrintJobAgentTaskViaOldCommon> makeTask(
        const std::vector<std::shared_ptr<Printable>>& printables) const;

private:
    PrintJobViaOldCommon(std::shared_ptr<Device> d, const PrintSettings& s) : device(std::move(d)), settings(s) {}
    std::shared_ptr<Device> device;
    PrintSettings settings;
    qsm::DeviceAgentStorage storage;
    std::mutex waitLock;  // guards wait and progress
    WaitHandler wait;
    ProgressHandler progress;
};

}  // namespace qsi
