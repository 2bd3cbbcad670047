#pragma once
// The body of one print: on the agent's worker thread it drives the common
// library's raster printer page by page over the agent's performer, and reports
// what stopped it as one interruption message before it returns Error.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent/QSMDeviceAgent.h"
#include "agent/ZDImage.h"
#include "common/Model.h"
#include "common/PrinterSpec.h"
#include "common/PrinterStatus.h"
#include "common/RasterPrint.h"
#include "common/RasterPrintOption.h"

namespace qsm {

namespace PrintJobAgentTaskViaOldCommon_inner {
nlohmann::json interruptReply(const PrinterStatus& status);
}

class PrintJobAgentTaskViaOldCommon : public DeviceAgentTask {
public:
    PrintJobAgentTaskViaOldCommon(zd::element::ModelName::Number targetModel, Model model, Port port,
                                  const RasterPrintOption& option, std::vector<std::shared_ptr<zd::Image>> images);

    zd::element::ModelName::Number targetModel() const override { return targetModel_; }
    std::pair<std::string, TaskResult> perform(Performer& performer, const MessageHandler& message) override;
    void cancel() override;
    // Told on the worker thread before each page with the pages printed so
    // far and the job's page count, and once more when all are printed.
    using ProgressHandler = std::function<void(int printedPages, int pageCount)>;
    void setProgressHandler(ProgressHandler handler) { progress_ = std::move(handler); }

private:
    ProgressHandler progress_;
    zd::element::ModelName::Number targetModel_;
    Model model_;
    std::shared_ptr<RasterPrint> rasterPrint_;
    bool canceled_ = false;
    RasterPrintOption option_;
    Port port_;
    std::vector<std::shared_ptr<zd::Image>> images_;
    std::shared_ptr<std::mutex> lock_ = std::make_shared<std::mutex>();
};

}  // namespace qsm
