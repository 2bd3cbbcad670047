#include "agent/QSMPrintJobAgentTaskViaOldCommon.h"

#include "agent/QSMAgentTaskCommunicationObserver.h"
#include "agent/QSMTaskSession.h"
#include "agent/ZDImageDecoder.h"
#include "common/BitmapData.h"
#include "common/SessionLock.h"

#include <unordered_map>

namespace qsm {

nlohmann::json PrintJobAgentTaskViaOldCommon_inner::interruptReply(const PrinterStatus&) {
    return nlohmann::json{{"InterruptionStatusCodeKey", static_cast<int>(PrinterStatus::error_code_.load())}};
}

PrintJobAgentTaskViaOldCommon::PrintJobAgentTaskViaOldCommon(zd::element::ModelName::Number targetModel,
                                                             Model model, Port port,
                                                             const RasterPrintOption& option,
                                                             std::vector<std::shared_ptr<zd::Image>> images)
    : targetModel_(targetModel), model_(model), option_(option), port_(port), images_(std::move(images)) {}

std::pair<std::string, DeviceAgentTask::TaskResult> PrintJobAgentTaskViaOldCommon::perform(
    Performer& performer, const MessageHandler& message) {
    // The image list already holds every copy in its order.
    RasterPrintOption option = option_;
    option.numberofcopies = 1;
    AgentTaskCommunicationObserver observer(performer);
    // One session of the common library at a time: its status and cancel
    // state are process-wide.
    SessionLock session([this] {
        std::lock_guard<std::mutex> l(*lock_);
        return canceled_;
    });
    if (!session.ownsSession()) {
        // Cancelled while another job held the session: the library's error
        // code belongs to that job, so the cancel is told as its own code.
        if (message)
            message(nlohmann::json{{"InterruptionStatusCodeKey", static_cast<int>(ERROR_CANCELLED)}}.dump());
        return {std::string(), Error};
    }
    TaskSession<RasterPrint> printer(*lock_, rasterPrint_, canceled_, [&] {
        return std::make_shared<RasterPrint>(port_, &observer, model_, option);
    });
    // The pixels of a page printed serve the next page's decoding.
    zd::PixelBufferReuse reuse;
    const int count = static_cast<int>(images_.size());
    // A picture keeps its decoded pixels; once no later page shows it they
    // go, so a run of a thousand labels holds one page's pixels, not all.
    // The task lets go of each page once it is printed: a picture nobody
    // else holds then goes, and the file made for it with it, so the run
    // keeps the files of the pages under way, not of all.
    std::unordered_map<const zd::ImageData*, int> lastPage;
    for (int i = 0; i < count; ++i)
        if (images_[i]) lastPage[images_[i]->source()] = i;
    for (int i = 0; i < count; ++i) {
        if (progress_) progress_(i, count);
        auto [raw, ok, detail] = images_[i] ? images_[i]->getRawData() : zd::RawDataResult{};
        if (!raw || !ok) {
            std::string text = detail && detail->message ? *detail->message : std::string();
            // The reason is the caller's text and need not be UTF-8; the
            // JSON writer would throw on it, and the interruption be lost.
            if (message)
                message(nlohmann::json{{"InterruptionImageRawDataErrorKey", text}}.dump(
                    -1, ' ', false, nlohmann::json::error_handler_t::replace));
            return {std::string(), Error};
        }
        BitmapData bitmap;
        bitmap.height = raw->height;
        bitmap.width = raw->width;
        bitmap.pixels = raw->data.data() + raw->firstByte;
        if (raw->bytesPerRow != raw->width * (raw->bitsPerPixel / 8)) bitmap.bytesPerRow = raw->bytesPerRow;
        // A grey picture keeps one byte a pixel: grey from RGB of equal
        // channels is the same byte.
        bitmap.isColor = raw->bitsPerPixel != 8;
        bitmap.isGreyOfColor = !bitmap.isColor;
        bitmap.applyScale = true;
        bitmap.applyOrientation = true;
        const int sentBefore = printer->copiesSent();
        const bool printed = printer->printBitmap(bitmap, i, count);
        // The library's status reads reset its error code, so a cancel that
        // lands between two of them ends the page loop without a trace; the
        // task's own flag keeps it from passing as a printed page.
        bool canceled;
        {
            std::lock_guard<std::mutex> l(*lock_);
            canceled = canceled_;
        }
        // A status read the cancel cut short fails as a communication error;
        // the job still ends as cancelled.
        if (canceled && (printed || PrinterStatus::error_code_ == ERROR_COMMUNICATION))
            PrinterStatus::error_code_ = ERROR_CANCELLED;
        if (!printed || canceled) {
            // A page that went out whole before the cancel took hold is
            // printed: it counts, so that a print taken up again where this
            // one stopped prints none twice. One the printer then reported
            // an error for may not have been printed, and is left out.
            if (progress_ && canceled && printer->copiesSent() > sentBefore) progress_(i + 1, count);
            if (message) message(PrintJobAgentTaskViaOldCommon_inner::interruptReply(PrinterStatus()).dump());
            return {std::string(), Error};
        }
        if (lastPage[images_[i]->source()] == i) {
            images_[i]->releaseRawData();
            // Nobody else holds the pixels once the picture let them go.
            if (raw.use_count() == 1) zd::PixelBufferReuse::giveBack(std::move(raw->data));
        }
        raw.reset();
        images_[i].reset();
    }
    if (progress_) progress_(count, count);
    return {std::string(), Success};
}

void PrintJobAgentTaskViaOldCommon::cancel() {
    std::lock_guard<std::mutex> l(*lock_);
    if (canceled_) return;
    canceled_ = true;
    if (rasterPrint_) rasterPrint_->cancel();
}

}  // namespace qsm
