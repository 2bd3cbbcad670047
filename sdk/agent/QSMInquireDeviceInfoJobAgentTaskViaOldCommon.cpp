#include "agent/QSMInquireDeviceInfoJobAgentTaskViaOldCommon.h"

#include "Utility/zd_json_text.h"
#include "agent/QSMAgentTaskCommunicationObserver.h"
#include "agent/QSMOldCommonStatusToJson.h"
#include "common/PrinterStatus.h"
#include "common/RasterPrintOption.h"
#include "agent/QSMTaskSession.h"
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
    SessionLock lock([this] {
        std::lock_guard<std::mutex> l(*lock_);
        return canceled_;
    });
    if (!lock.ownsSession()) return {std::string(), Error};
    TaskSession<BasePrinter> session(*lock_, session_, canceled_,
                                     [&] { return std::make_shared<BasePrinter>(port_, &observer, model_); });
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
