#include "common/FileTransfer.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "common/MIBObjects.h"
#include "common/PrinterStatus.h"
#include "common/Sleeper.h"
#include "common/TemplateStatus.h"
#include "common/Util.h"

namespace {

using S = PrinterStatus;

constexpr int kMessageTransferStarts = 14;
constexpr int kMessageTransferEnded = 15;
constexpr uint32_t kMaxChunk = 0xA000;
constexpr int kHeaderTries = 3;
constexpr int kRestartPolls = 15;

bool directPort(Port port) {
    return port == PORT_USB || port == PORT_BLUETOOTH || port == PORT_BLE;
}

bool fine() {
    return S::error_code_ == ERROR_NONE || S::error_code_ == ERROR_CANCELLED;
}

}  // namespace

FileTransfer::FileTransfer(Port port, CommunicationObserver* observer, Model model, RasterPrintOption& option)
    : BasePrinter(port, observer, model), printOption(option) {}

FileTransfer::FileTransfer(Model model, Port port) : BasePrinter(model, port) {}

FileTransfer::~FileTransfer() {
    finish();
}

void FileTransfer::finish() {
    fileData.reset();
}

bool FileTransfer::load(const std::string& path) {
    // A file that cannot be read must not leave the previous one to be checked and sent.
    finish();
    fileSize = 0;
    unsigned char* data = nullptr;
    int size = 0;
    if (!Util::readFile(path, data, size)) return false;
    fileData.reset(data);
    fileSize = size;
    return true;
}

int FileTransfer::getBatteryWeak() {
    if (!spec_.bootModeCommand) return 0;
    unsigned char request[] = {0x1B, 0x69, 0x46, 0x69, 0x02};
    unsigned char reply = 0;
    if (!connect_->sendReceive(sizeof request, request, 1, &reply)) return -1;
    return static_cast<signed char>(reply);
}

int FileTransfer::getBootMode() {
    if (!spec_.bootModeCommand) return 0;
    unsigned char request[] = {0x1B, 0x69, 0x46, 0x69, 0x01};
    unsigned char reply = 0;
    if (!connect_->sendReceive(sizeof request, request, 1, &reply)) return -1;
    return static_cast<signed char>(reply);
}

bool FileTransfer::changeTransferMode() {
    if (cancel_flag) return false;
    unsigned char answer = 0;
    bool ok;
    if (directPort(port_)) {
        unsigned char query[] = {0x1B, 0x69, 0x46, 0x69, 0x00};
        ok = connect_->sendReceive(sizeof query, query, 1, &answer);
    } else {
        ok = connect_->sendReceive(std::string(MIB_TRANSFER_MODE_SUPPORT), 1, &answer);
    }
    if (!ok || cancel_flag) return false;
    if (answer == 1) {
        unsigned char request[] = {0x1B, 0x69, 0x46, 0x4D};
        unsigned char reply[S::kReplySize] = {};
        if (!connect_->sendReceive(sizeof request, request, sizeof reply, reply)) return false;
        if (reply[18] != 1) {
            S::error_code_ = ERROR_PROCESSING;
            return false;
        }
    }
    if (spec_.bidirectional && !cancel_flag)
        TemplateStatus(connect_.get(), spec_, port_).updateTemplateStatus();
    return true;
}

bool FileTransfer::initTemplateTransfer() {
    if (cancel_flag) return false;
    unsigned char request[] = {0x1B, 0x69, 0x46, 0x49};
    connect_->send(sizeof request, request);
    return S::error_code_ == ERROR_NONE && !cancel_flag;
}

bool FileTransfer::transfer(std::string path, bool checkKind) {
    if (path.empty()) {
        S::error_code_ = ERROR_FILE_OPEN;
        return false;
    }
    if (cancel_flag) return false;
    // The kind is the file's own: a folder named for one kind may hold files
    // of the other.
    const std::string name = std::filesystem::path(path).filename().string();
    if (Util::findStr(name, "vq3") && directPort(port_)) {
        if (checkKind) {
            const uint16_t kind = getHeaderFromTemplateFile(path).dataKind;
            if (kind == kDataKindFirm1 || kind == kDataKindFirm2) {
                S::error_code_ = ERROR_INVALID_DATA;
                return false;
            }
        }
        if (!getVq3Data(path)) {
            finish();
            return false;
        }
        const bool ok = transferVq3(checkKind);
        finish();
        return ok;
    }
    if (Util::findStr(name, "kvf")) {
        if (!getKvfData(path)) {
            finish();
            return false;
        }
        const bool ok = transferKvf(checkKind);
        finish();
        return ok;
    }
    S::error_code_ = ERROR_INVALID_DATA;
    finish();
    return false;
}

bool FileTransfer::getVq3Data(std::string path) {
    if (!load(path)) {
        S::error_code_ = ERROR_FILE_OPEN;
        return false;
    }
    // The series and model bytes sit at 2 and 3, and the header must lie
    // inside the file: anything else is not a vq3 file to send.
    if (fileSize < 4 || fileData[1] > fileSize) {
        S::error_code_ = ERROR_INVALID_DATA;
        return false;
    }
    headerLength = fileData[1];
    return vq3modelcheck();
}

bool FileTransfer::vq3modelcheck() {
    if (fileData && fileSize >= 4 && fileData[2] == S::status_byte_[3] && fileData[3] == S::status_byte_[4])
        return true;
    S::error_code_ = ERROR_WRONG_MODEL_FILE;
    return false;
}

bool FileTransfer::transferVq3(bool checkKind) {
    S::error_code_ = ERROR_NONE;
    if (!fileData || headerLength > fileSize) {
        S::error_code_ = ERROR_INVALID_DATA;
        return false;
    }
    TemplateStatus status(connect_.get(), spec_, port_);
    for (int attempt = 1;; ++attempt) {
        unsigned char announce[] = {0x1B, 0x69, 0x46, 0x44};
        if (connect_->send(sizeof announce, announce)) connect_->send(headerLength, fileData.get());
        if (!fine()) return false;
        if (spec_.bidirectional) status.receiveStatus(true);
        if (S::error_code_ == ERROR_SYSTEM) {
            if (attempt == kHeaderTries) return false;
            S::error_code_ = ERROR_NONE;
            Sleeper::sleepSeconds(1);
            continue;
        }
        if (!fine()) return false;
        break;
    }
    connect_->sendMessage(kMessageTransferStarts);
    const int total = fileSize - headerLength;
    int offset = 0;
    while (total > 0 && offset < total) {
        offset = sendTemplate(total, offset);
        if (offset < 0 || !fine()) return false;
        if (spec_.bidirectional) status.receiveStatus(true);
        if (spec_.bidirectional && checkKind && offset >= total) {
            // A firmware transfer ends with the printer restarting: over USB
            // its silence is awaited, then taken as the end of the transfer.
            if (S::error_code_ == ERROR_COMMUNICATION && port_ == PORT_USB && spec_.transferStatusWait) {
                for (int poll = 0; poll < kRestartPolls; ++poll) {
                    Sleeper::sleepSeconds(3);
                    // Cleared before the read, so that a printer back from its
                    // restart ends the wait at the poll that hears it.
                    S::error_code_ = ERROR_NONE;
                    status.receiveStatus(true);
                    if (S::error_code_ != ERROR_COMMUNICATION) break;
                }
            }
            if (S::error_code_ == ERROR_COMMUNICATION && (port_ == PORT_USB || !spec_.transferStatusWait))
                S::error_code_ = ERROR_NONE;
        }
        if (S::error_code_ != ERROR_NONE) return false;
    }
    connect_->sendMessage(kMessageTransferEnded);
    return true;
}

int FileTransfer::sendTemplate(int total, int offset) {
    if (!fileData || offset < 0 || total < offset) {
        S::error_code_ = ERROR_INVALID_DATA;
        return -1;
    }
    uint32_t n = byteArrayToInt();
    if (n == 0) n = uint32_t(fileSize - headerLength);
    if (uint32_t(total - offset) < n) n = uint32_t(total - offset);
    // Never past the loaded file, whatever total the caller gives.
    const long available = long(fileSize) - headerLength - offset;
    if (available < 0) {
        S::error_code_ = ERROR_INVALID_DATA;
        return -1;
    }
    n = std::min<uint32_t>(n, uint32_t(available));
    while (n != 0) {
        const uint32_t chunk = std::min(n, kMaxChunk);
        unsigned char length[4];
        intToByteArray(length, chunk);
        if (connect_->send(4, length)) connect_->send(int(chunk), fileData.get() + headerLength + offset);
        if (!fine()) return -1;
        offset += int(chunk);
        n -= chunk;
    }
    return offset;
}

void FileTransfer::intToByteArray(unsigned char bytes[4], uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint32_t FileTransfer::byteArrayToInt() {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | S::status_byte_[24 + i];
    return value;
}
