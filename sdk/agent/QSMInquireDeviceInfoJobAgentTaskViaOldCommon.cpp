#include "agent/QSMInquireDeviceInfoJobAgentTaskViaOldCommon.h"

#include "Utility/zd_json_text.h"
#include "agent/QSMAgentTaskCommunicationObserver.h"
#include "agent/QSMOldCommonStatusToJson.h"
#include "common/PrinterStatus.h"
#include "common/RasterPrintOption.h"
#include "common/SessionLock.h"

namespace qsm {

bool InquireDeviceInfoJobAgentTaskViaOldCommon::errorCodeIsPrinterStatus(ErrorCode code) {
    const int c = static_cast<int>(code);
    return c != ERROR_COMMUNICATION && (c < 17 || c > 20);
}

std::pair<std::string, DeviceAgentTask::TaskResult> InquireDeviceInfoJobAgentTaskViaOldCommon::perform(
    Performer& performer, const MessageHandler&) {
    AgentTaskCommunicationObserver observer(performer);
    // One session of the common library at a time: its status record, error
    // code and cancel flag are process-wide.
    SessionLock lock;
    std::shared_ptr<BasePrinter> session;
    {
        std::lock_guard<std::mutex> l(*lock_);
        session_ = std::make_shared<BasePrinter>(port_, &observer, model_);
        session = session_;
        if (canceled_) session->cancel();
    }
    // The session borrows the observer on this stack; a late cancel must not
    // reach it after perform.
    struct Release {
        InquireDeviceInfoJobAgentTaskViaOldCommon& task;
        ~Release() {
            std::lock_guard<std::mutex> l(*task.lock_);
            task.session_.reset();
        }
    } release{*this};
    session->getPrinterStatus();
    RasterPrintOption option;
    auto papers = session->getPaperList(option);
    session->updateLabelInfo(papers);
    const ErrorCode code = PrinterStatus::error_code_;
    if (code == ERROR_NONE || errorCodeIsPrinterStatus(code))
        return {zd::json::dump(OldCommonStatusToJson(PrinterStatus()).convert()), Success};
    return {std::string(), Error};
}

void InquireDeviceInfoJobAgentTaskViaOldCommon::cancel() {
    std::lock_guard<std::mutex> l(*lock_);
    if (canceled_) return;
    canceled_ = true;
    if (session_) session_->cancel();
}

}  // namespace qsm
