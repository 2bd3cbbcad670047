// The printer's 32-byte status replies from outside, read for a model and a
// port the first two bytes choose: the error, the process status, the loaded
// medium and its colours, the battery, then the status as the JSON text the
// inquiry reply carries, decoded again as a caller reads it.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "FuzzSdkChannel.h"
#include "SDKInterface/qsi_inquire_device_info_job.h"
#include "Utility/zd_json_text.h"
#include "agent/QSMOldCommonStatusToJson.h"
#include "common/BasePrinter.h"
#include "common/Connect.h"
#include "common/PaperBuilder.h"
#include "common/PrintStatusManager.h"
#include "common/PrinterSpecBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using S = PrinterStatus;
    if (size < 2 || size > 4096) return 0;
    fuzz::SkipWaits();
    const int model = data[0] % (MODEL_MZ_970WB + 1);
    const Port port = (data[1] & 3) == 0 ? PORT_USB : (data[1] & 3) == 1 ? PORT_NET
                    : (data[1] & 3) == 2 ? PORT_BLUETOOTH : PORT_BLE;
    const std::string_view replies = fuzz::AsText(data + 2, size - 2);

    BasePrinter::cancel_flag = false;
    S::error_code_ = ERROR_NONE;
    S::process_status_ = 0;
    PrinterSpec spec;
    PrinterSpecBuilder().getPrinterSpec(spec, Model(model));
    PaperMap map;
    PaperBuilder().createPaperList(spec, RasterPrintOption(), map);
    std::vector<Paper> papers;
    for (const auto& [id, paper] : map) papers.push_back(paper);

    fuzz::ReplayChannel channel(replies, S::kReplySize);
    Connect connect(&channel);
    PrinterStatus status;
    PrintStatusManager manager(&connect, spec, port, status);
    manager.receiveStatus();
    manager.getLabelInfo(papers);
    if (!papers.empty()) manager.checkPaper(papers[data[1] % papers.size()]);
    manager.getBatteryFromStatus();
    manager.getBattery();
    manager.getStatus();
    manager.checkStatus();
    manager.updateLabelInfo(papers);
    if (!papers.empty()) manager.updateStatus(papers.front());
    manager.updateStatus();
    manager.receivePrintStatusWithStatusCheck();
    if (port == PORT_NET) {
        manager.receiveStatusFromMIB();
        manager.isReadyMIB();
    }

    qsi::InquireDeviceInfoJob::InquireReply::Status reply;
    reply.data = zd::json::dump(qsm::OldCommonStatusToJson(status).convert());
    reply.errors();
    reply.media_size();
    reply.media_background_color();
    reply.media_text_color();
    BasePrinter::cancel_flag = false;
    return 0;
}
