#pragma once
// The body of one device-information inquiry: on the agent's worker thread it
// reads the printer's status and identifies the loaded medium through a
// session of the common print library, and returns the status as JSON text.
#include <memory>
#include <mutex>
#include <string>

#include "agent/QSMDeviceAgent.h"
#include "common/BasePrinter.h"
#include "common/ErrorCode.h"
#include "common/Model.h"

namespace qsm {

class InquireDeviceInfoJobAgentTaskViaOldCommon : public DeviceAgentTask {
public:
    InquireDeviceInfoJobAgentTaskViaOldCommon(zd::element::ModelName::Number targetModel, Model model,
                                              Port port)
        : targetModel_(targetModel), model_(model), port_(port) {}

    zd::element::ModelName::Number targetModel() const override { return targetModel_; }
    std::pair<std::string, TaskResult> perform(Performer& performer, const MessageHandler& message) override;
    void cancel() override;

    // False for the codes of a failed exchange with the printer.
    static bool errorCodeIsPrinterStatus(ErrorCode code);

private:
    zd::element::ModelName::Number targetModel_;
    std::shared_ptr<BasePrinter> session_;
    Model model_;
    Port port_;
    std::shared_ptr<std::mutex> lock_ = std::make_shared<std::mutex>();
    bool canceled_ = false;
};

}  // namespace qsm
