#include "common/FileTransfer.h"
#include "common/PrintStatusManager.h"
#include "common/PrinterStatus.h"
#include "common/Sleeper.h"
#include "common/TemplateStatus.h"
#include "common/Util.h"

namespace {

using S = PrinterStatus;

constexpr int kMessageTransferStarts = 14;
constexpr int kMessageTransferEnded = 15;
constexpr int kMessageUploadStarts = 16;
constexpr int kMessageUploadEnded = 17;
constexpr int kMessageRemovalStarts = 34;
constexpr int kMessageRemovalEnded = 35;
constexpr int kRemovalPasses = 5;
constexpr int kRemovalAttempts = 3;
constexpr int kReadyPolls = 30;
// The one model with its own upload sequence, known by its status codes.
constexpr unsigned char kSingleSeries = 0x30;
constexpr unsigned char kSingleModel = 0x65;

}  // namespace

bool FileTransfer::uploadTemplate(std::vector<std::string> paths) {
    cancel_flag = false;
    if (!isSupported(SUPPORT_TEMPLATE_TRANSFER)) {
        S::error_code_ = ERROR_TRANSFER_NOT_SUPPORTED;
        return false;
    }
    connect_->sendMessage(kMessageUploadStarts);
    if (paths.empty()) {
        S::error_code_ = ERROR_FILE_OPEN;
        return false;
    }
    const uint64_t count = paths.size();
    const bool ok = spec_.statusModelCode == kSingleModel && spec_.statusSeriesCode == kSingleSeries
                        ? transferTemplateForNXS120(std::move(paths), count)
                        : transferTemplate(std::move(paths), count);
    connect_->sendMessage(kMessageUploadEnded);
    return ok;
}

bool FileTransfer::checkToUploadTmpl() {
    if (printOption.bidirectional && spec_.bidirectional && !getPrinterStatusWithoutCheckedPaper())
        return false;
    if (!isSupportedFirmVer()) return false;
    return spec_.templateTransferMode ? changeTransferMode() : true;
}

bool FileTransfer::transferTemplate(std::vector<std::string> paths, uint64_t count) {
    if (!checkToUploadTmpl()) return false;
    if (cancel_flag) return false;
    if (port_ != PORT_NET && !initTemplateTransfer()) return false;
    for (uint64_t i = 0; i < count && i < paths.size(); ++i)
        if (!transfer(paths[i], false)) return false;
    return true;
}

bool FileTransfer::transferTemplateForNXS120(std::vector<std::string> paths, uint64_t count) {
    S::error_code_ = ERROR_NONE;
    if (port_ != PORT_USB) {
        S::error_code_ = ERROR_INVALID_PARAMETER;
        return false;
    }
    unsigned char modeRequest[] = {0x1B, 0x69, 0x46, 0x4D};
    unsigned char reply[S::kReplySize] = {};
    if (!connect_->sendReceive(sizeof modeRequest, modeRequest, sizeof reply, reply)) return false;
    if (reply[18] != 1) {
        S::error_code_ = ERROR_PROCESSING;
        return false;
    }
    unsigned char start[] = {0x1B, 0x69, 0x46, 0x49};
    if (!connect_->send(sizeof start, start)) return false;
    for (uint64_t i = 0; i < count && i < paths.size(); ++i) {
        finish();
        if (!load(paths[i])) {
            S::error_code_ = ERROR_FILE_OPEN;
            return false;
        }
        // The series and model bytes sit at 2 and 3, and the header must lie inside.
        if (fileSize < 4 || fileData[1] > fileSize) {
            S::error_code_ = ERROR_INVALID_DATA;
            return false;
        }
        headerLength = fileData[1];
        const uint16_t kind = getDataKind(paths[i]);
        if (kind == kDataKindFirm1 || kind == kDataKindFirm2) {
            S::error_code_ = ERROR_INVALID_DATA;
            return false;
        }
        if (fileData[2] != kSingleSeries || fileData[3] != kSingleModel) {
            S::error_code_ = ERROR_WRONG_MODEL_FILE;
            return false;
        }
        unsigned char announce[] = {0x1B, 0x69, 0x46, 0x44};
        if (connect_->send(sizeof announce, announce)) connect_->send(headerLength, fileData.get());
        if (S::error_code_ != ERROR_NONE || cancel_flag) return false;
        connect_->sendMessage(kMessageTransferStarts);
        TemplateStatus status(connect_.get(), spec_, port_);
        const int total = fileSize - headerLength;
        int offset = 0;
        while (total != 0 && offset < total) {
            offset = sendTemplate(total, offset);
            if (offset < 0) return false;
            if (S::error_code_ != ERROR_NONE && S::error_code_ != ERROR_CANCELLED) return false;
            if (spec_.bidirectional) status.receiveStatus(true);
            if (S::error_code_ != ERROR_NONE) return false;
        }
        connect_->sendMessage(kMessageTransferEnded);
    }
    return true;
}

bool FileTransfer::removeTemplate(const int32_t* keys, int32_t count) {
    S::error_code_ = ERROR_NONE;
    if (!isSupported(SUPPORT_TEMPLATE_MANAGE)) {
        S::error_code_ = ERROR_TEMPLATE_MANAGE_NOT_SUPPORTED;
        return false;
    }
    connect_->sendMessage(kMessageRemovalStarts);
    for (int pass = 0; pass < kRemovalPasses; ++pass) {
        std::vector<TemplateHeader> list;
        getTemplateList(list);
        // A pass runs again only after one that removed something: a printer
        // that now reports no template at all had its last one removed, and
        // the removal is done rather than failed.
        if (pass > 0 && S::error_code_ == ERROR_TEMPLATE_LIST && !cancel_flag) {
            S::error_code_ = ERROR_NONE;
            break;
        }
        if (S::error_code_ != ERROR_NONE || cancel_flag) return false;
        S::error_code_ = ERROR_TEMPLATE_NOT_FOUND;
        unsigned char start[] = {0x1B, 0x69, 0x46, 0x49};
        if (!connect_->send(sizeof start, start)) return false;
        if (count <= 0 || keys == nullptr) break;
        bool removed = false;
        for (int32_t k = 0; k < count; ++k) {
            for (TemplateHeader& entry : list) {
                if (cancel_flag) return false;
                S::error_code_ = ERROR_NONE;
                if (entry.templateKey != keys[k]) continue;
                removeTemplateInPrinter(entry.rawRecord.data(), entry.headerSize);
                if (S::error_code_ == ERROR_NONE) {
                    removed = true;
                } else if (S::error_code_ == ERROR_SYSTEM) {
                    removed = true;
                    Sleeper::sleepSeconds(3);
                    break;
                } else {
                    return false;
                }
            }
        }
        if (!removed) break;
        if (printOption.bidirectional && spec_.bidirectional) getPrinterStatusWithoutCheckedPaper();
    }
    connect_->sendMessage(kMessageRemovalEnded);
    return true;
}

bool FileTransfer::removeTemplateInPrinter(unsigned char* record, int32_t length) {
    if (record == nullptr || (length != 64 && length != 128)) {
        S::error_code_ = ERROR_COMMUNICATION;
        return false;
    }
    record[1] = static_cast<unsigned char>(length);
    unsigned char remove[] = {0x1B, 0x69, 0x46, 0x52};
    if (!connect_->send(sizeof remove, remove)) return false;
    for (int attempt = 1;; ++attempt) {
        connect_->sendMessage(kMessageTransferStarts);
        if (!connect_->send(length, record) || cancel_flag) return false;
        connect_->sendMessage(kMessageTransferEnded);
        if (port_ == PORT_NET) {
            PrinterStatus statusRecord;
            PrintStatusManager manager(connect_.get(), spec_, port_, statusRecord);
            for (int poll = 0; poll < kReadyPolls && S::error_code_ == ERROR_NONE; ++poll) {
                if (manager.isReadyMIB()) break;
                Sleeper::sleepSeconds(1);
            }
        } else {
            Sleeper::sleepSeconds(1);
        }
        if (spec_.bidirectional && !cancel_flag)
            TemplateStatus(connect_.get(), spec_, port_).receiveStatus(true);
        if (S::error_code_ != ERROR_SYSTEM) return true;
        if (attempt == kRemovalAttempts) return true;
        S::error_code_ = ERROR_NONE;
        if (port_ != PORT_NET) Sleeper::sleepSeconds(1);
        if (!connect_->send(sizeof remove, remove)) return false;
    }
}
