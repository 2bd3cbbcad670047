#include "common/RasterPrint.h"

#include <cstring>
#include <memory>

#include "common/BiColorRasterData.h"
#include "common/FYRasterData.h"
#include "common/Sleeper.h"
#include "common/Util.h"

namespace {

using S = PrinterStatus;

constexpr int kMessageBuilding = 12;
constexpr int kMessageBuilt = 13;
constexpr int kMessageSending = 14;
constexpr int kMessageSent = 15;
constexpr int kMessagePageDone = 21;
constexpr int kMessagePageFailed = 22;

constexpr uint16_t kNameBadgeLabel = 17;
constexpr int kNameBadgeRounds = 10;

const std::vector<unsigned char> kEndOfPage = {0x1B, 0x69, 0x61, 0xFF};
const unsigned char kStatusRequest[] = {0x1B, 0x69, 0x53};

// The media block of the 60 mm x 86 mm name-badge label.
std::vector<unsigned char> nameBadgeCommand() {
    std::vector<unsigned char> data = {0x1B, 0x69, 0x55, 0x77};
    unsigned char block[128] = {0x01, 0x10, 0x02, 0x3C, 0x57, 0x00, 0x42, 0x18, 0x00,
                                0xA0, 0x02, 0xD0, 0x03, 0x0A};
    block[22] = 0x7F;
    block[23] = 0x01;
    const char name[] = "60mm x 86mm";
    const char inch[] = "2.3\" x 3.4\"";
    std::memcpy(block + 78, name, sizeof name - 1);
    std::memcpy(block + 94, inch, sizeof inch - 1);
    data.insert(data.end(), block, block + 128);
    return data;
}

}  // namespace

RasterPrint::RasterPrint(Port port, CommunicationObserver* observer, Model model, RasterPrintOption& option_)
    : BasePrinter(port, observer, model), option(option_) {
    init(RasterPrintOption(option));
}

RasterPrint::~RasterPrint() = default;

void RasterPrint::message(int number) {
    if (connect_->observer() != nullptr) connect_->sendMessage(number);
}

bool RasterPrint::shouldCheckStatusBeforePrint(Paper& p) {
    return (static_cast<uint8_t>(p.mediaType) & 0x80) == 0;
}

void RasterPrint::setPaper(Paper& p) {
    paper_ = p;
}

bool RasterPrint::printBitmap(BitmapData& bitmap, int pageIndex, int pageCount) {
    if (shouldCheckStatusBeforePrint(paper_) && !checkStatusBeforePrint()) {
        message(kMessagePageFailed);
        return false;
    }
    message(kMessageBuilding);
    std::unique_ptr<RasterData> rd;
    if (createRasterDataUsingBitmapData(bitmap, rd, pageCount, pageIndex)) {
        message(kMessageBuilt);
        print(rd.get(), pageIndex, pageCount);
    }
    rd.reset();
    if (S::error_code_ == ERROR_NONE) {
        message(kMessagePageDone);
        return true;
    }
    message(kMessagePageFailed);
    return false;
}

bool RasterPrint::createRasterDataUsingBitmapData(BitmapData& bitmap, std::unique_ptr<RasterData>& out,
                                                  int pageCount, int pageIndex) {
    S status;
    if (spec_.series == SERIES_FY)
        out = std::make_unique<FYRasterData>(option, spec_, paper_, status);
    else if (paper_.isTwoColor)
        out = std::make_unique<BiColorRasterData>(option, spec_, paper_, status);
    else
        out = std::make_unique<RasterData>(option, spec_, paper_, status);
    const bool built = out->createRasterDataFromColorData(bitmap, pageCount, pageIndex);
    if (!built && S::error_code_ == ERROR_NONE) S::error_code_ = ERROR_INVALID_PARAMETER;
    if (!built || S::error_code_ != ERROR_NONE || cancel_flag) return false;
    return !paper_.isFreeLength() || checkLabelLengthLimit(out.get());
}

bool RasterPrint::checkLabelLengthLimit(RasterData* rd) {
    if (spec_.minLength_mm10 == 0 || spec_.dpiX == 0) return true;
    const float length =
        2.0f * float(spec_.lengthMargin_mm10) + float(rd->rasterLineCount) * 254.0f / float(spec_.dpiX);
    if (length < float(spec_.minLength_mm10) || length < float(paper_.minLength_mm10)) {
        S::error_code_ = ERROR_LABEL_TOO_LONG;
        return false;
    }
    return true;
}

std::vector<unsigned char> RasterPrint::preamble(RasterData* rd, bool withInvalidate) {
    std::vector<unsigned char> data;
    if (withInvalidate && spec_.series != SERIES_FY && spec_.invalidateLength != 0)
        data.insert(data.end(), size_t(spec_.invalidateLength), 0x00);
    if (spec_.paperKinds == 8) rd->setAdditionalBinMediaInfo(data);
    rd->setSwitchDynamicCommand(data);
    return data;
}

bool RasterPrint::print(RasterData* rd, int pageIndex, int pageCount) {
    if (rd == nullptr) return false;
    std::vector<unsigned char> data = preamble(rd, pageIndex == 0);
    connect_->send(int(data.size()), data.data());
    int next = 0;
    for (int c = 0; c < option.numberofcopies; ++c) {
        const int n = pageIndex * option.numberofcopies + c;
        if (next >= pageCount) break;
        if (cancel_flag || S::error_code_ != ERROR_NONE) return false;
        message(kMessageSending);
        data.clear();
        createRasterData(rd, data, n, pageCount);
        if (!sendRasterData(int(data.size()), data.data())) return false;
        ++copiesSent_;
        data.clear();
        next = updatePrintPage(n, option, CHECK_STATUS_RASTER, pageCount);
        message(kMessageSent);
        if (S::error_code_ != ERROR_NONE || cancel_flag) return false;
    }
    std::vector<unsigned char> end = kEndOfPage;
    connect_->send(int(end.size()), end.data());
    return true;
}

bool RasterPrint::print(RasterData* rd) {
    return print(rd, 0, option.numberofcopies);
}

void RasterPrint::createRasterData(RasterData* rd, std::vector<unsigned char>& out, int n, int pageCount) {
    const bool mode9 = spec_.mode9 && option.mode9;
    if (spec_.series != SERIES_FY && n == 0 && !mode9) out += rd->startPageCommand;
    if (spec_.pageEndType == 2 && !mode9) {
        if (spec_.printInfoCommand && n != 0)
            out += (spec_.copyCommandMode == 1 && n == pageCount - 1) ? rd->lastPageCommand : rd->otherPageCommand;
        if (!rd->rasterBuffer.empty()) rd->rasterBuffer.back() = n == pageCount - 1 ? 0x1A : 0x0C;
    }
    out.insert(out.end(), rd->rasterBuffer.begin(), rd->rasterBuffer.begin() + rd->rasterBufferSize);
}

bool RasterPrint::sendRasterData(int size, unsigned char* data) {
    return connect_->send(size, data);
}

bool RasterPrint::checkStatusBeforePrint() {
    cancel_flag = false;
    if (S::error_code_ != ERROR_NONE) return false;
    const bool bidirectional = option.bidirectional && spec_.bidirectional;
    if (bidirectional) {
        getPrinterStatus(paper_);
        if (cancel_flag) return false;
    }
    sendNameBatchInfo();
    if (cancel_flag) return false;
    if (bidirectional) {
        waitForPaper();
        if (S::error_code_ != ERROR_NONE) return false;
        if (option.mode9 && spec_.mode9) option.mode9 = S::mode9_;
    }
    return S::error_code_ == ERROR_NONE && !cancel_flag;
}

void RasterPrint::sendNameBatchInfo() {
    if (cancel_flag) return;
    if (option.bidirectional && S::error_code_ != ERROR_MEDIA_UNKNOWN) return;
    if (model_ != MODEL_HV_310N && model_ != MODEL_HV_420W && model_ != MODEL_HV_440NW) return;
    if (paper_.id != kNameBadgeLabel) return;
    std::vector<unsigned char> data = nameBadgeCommand();
    if (!connect_->send(int(data.size()), data.data())) return;
    S::error_code_ = ERROR_NONE;
    const bool bidirectional = option.bidirectional && spec_.bidirectional;
    for (int i = 0; i < kNameBadgeRounds; ++i) {
        Sleeper::sleepSeconds(3);
        if (bidirectional) {
            getPrinterStatusNotCheckedBattery(paper_);
            if (S::error_code_ != ERROR_MEDIA_UNKNOWN) return;
        }
        if (cancel_flag) break;
    }
    sendCancelData();
}

void RasterPrint::addStatusCommand(std::vector<unsigned char>& data) {
    const size_t n = sizeof kStatusRequest;
    if (data.size() >= n && std::memcmp(data.data() + data.size() - n, kStatusRequest, n) == 0) return;
    data.insert(data.end(), kStatusRequest, kStatusRequest + n);
}

bool RasterPrint::printPrn(std::string& path) {
    cancel_flag = false;
    if (S::error_code_ != ERROR_NONE) return false;
    if (option.bidirectional) {
        if (spec_.bidirectional) {
            getPrinterStatus(paper_);
            if (cancel_flag) return false;
            waitForPaper();
            if (S::error_code_ != ERROR_NONE || cancel_flag) return false;
        }
    }
    unsigned char* raw = nullptr;
    int size = 0;
    if (!Util::readFile(path, raw, size)) {
        S::error_code_ = ERROR_FILE_OPEN;
        return false;
    }
    const std::unique_ptr<unsigned char[]> file(raw);
    std::vector<unsigned char> data(file.get(), file.get() + size);
    if (port_ != PORT_NET) addStatusCommand(data);
    if (option.save_file.empty()) {
        for (int page = 0; page < option.numberofcopies;) {
            message(kMessageSending);
            if (!connect_->send(int(data.size()), data.data())) return false;
            if (cancel_flag) return false;
            page = updatePrintPage(page, option, CHECK_STATUS_COMMAND, option.numberofcopies);
            if (S::error_code_ != ERROR_NONE) return false;
            message(kMessageSent);
        }
        return true;
    }
    if (!Util::writeFile(option.save_file, data.data(), int(data.size()), option.overwrite)) {
        S::error_code_ = ERROR_INVALID_PARAMETER;
        return false;
    }
    return true;
}

bool RasterPrint::createPrintData(BitmapData& bitmap, int pageIndex, int pageCount) {
    message(kMessageBuilding);
    if (option.save_file.empty()) {
        S::error_code_ = ERROR_INVALID_PARAMETER;
        message(kMessagePageFailed);
        return false;
    }
    std::unique_ptr<RasterData> rd;
    if (!createRasterDataUsingBitmapData(bitmap, rd, pageCount, pageIndex)) {
        message(kMessageBuilt);
        return false;
    }
    if (option.numberofcopies == 0) return false;
    if (pageIndex + 1 != pageCount / option.numberofcopies) return true;
    std::vector<unsigned char> data = preamble(rd.get(), true);
    if (cancel_flag || S::error_code_ != ERROR_NONE) return false;
    message(kMessageSending);
    // The file holds this one page on its own, so it takes the start block and
    // ends with print-and-feed; as a following page of the job it would lack
    // the initialise and mode commands that the printer needs to read it.
    createRasterData(rd.get(), data, 0, 1);
    data.insert(data.end(), kEndOfPage.begin(), kEndOfPage.end());
    if (!Util::writeFile(option.save_file, data.data(), int(data.size()), option.overwrite))
        S::error_code_ = ERROR_INVALID_PARAMETER;
    rd.reset();
    message(kMessageBuilt);
    if (S::error_code_ == ERROR_NONE) {
        message(kMessagePageDone);
        return true;
    }
    message(kMessagePageFailed);
    return false;
}
