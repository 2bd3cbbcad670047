#include <algorithm>

#include "common/FileTransfer.h"
#include "common/PrintStatusManager.h"
#include "common/PrinterStatus.h"
#include "common/Sleeper.h"
#include "common/TemplateStatus.h"
#include "common/Util.h"

namespace {

using S = PrinterStatus;
using Bytes = std::vector<unsigned char>;

constexpr int kMessageTransferStarts = 14;
constexpr int kMessageTransferEnded = 15;
constexpr std::size_t kModelNameOffset = 42;
constexpr int kReadyPolls = 30;
const unsigned char kBlockMarker[] = {0x1B, 0x69, 0x46, 0x49, 0x1B, 0x69, 0x46};

bool directPort(Port port) {
    return port == PORT_USB || port == PORT_BLUETOOTH || port == PORT_BLE;
}

std::size_t findMarker(const Bytes& data, std::size_t from) {
    if (from >= data.size()) return data.size();
    auto it =
        std::search(data.begin() + long(from), data.end(), std::begin(kBlockMarker), std::end(kBlockMarker));
    return std::size_t(it - data.begin());
}

}  // namespace

namespace FileTransfer_inner {

bool skipDataWithSize(const std::vector<unsigned char>& data, std::size_t& position, std::size_t count) {
    if (position > data.size() || data.size() - position < count) return false;
    position += count;
    return true;
}

bool skipKVFData(const std::vector<unsigned char>& data, std::size_t& position) {
    auto skip = [&](std::size_t count) {
        return skipDataWithSize(data, position, count) && position < data.size();
    };
    if (!skip(8)) return false;
    if (data[position] != 0x90 || !skip(1)) return false;
    const unsigned char length = data[position];
    if ((length != 0x80 && length != 0x40) || !skip(std::size_t(length) - 1)) return false;
    uint32_t size = 0;
    for (int i = 0; i < 4; ++i) {
        size |= uint32_t(data[position]) << (8 * i);
        if (!skip(1)) return false;
    }
    return skipDataWithSize(data, position, size);
}

}  // namespace FileTransfer_inner

bool FileTransfer::getKvfData(std::string path) {
    load(path);
    if (!fileData) {
        S::error_code_ = ERROR_INVALID_DATA;
        return false;
    }
    return kvfModelcheck();
}

bool FileTransfer::kvfModelcheck() {
    const std::size_t m = spec_.modelName.size();
    if (fileData && std::size_t(fileSize) >= kModelNameOffset + m) {
        const unsigned char* p = fileData.get() + kModelNameOffset;
        std::string name(p, std::find(p, p + m, 0));
        Util::replaceStr(name, "_", "-");
        if (name == spec_.modelName) return true;
    }
    S::error_code_ = ERROR_WRONG_MODEL_FILE;
    return false;
}

bool FileTransfer::transferKvf(bool checkKind) {
    connect_->sendMessage(kMessageTransferStarts);
    if (cancel_flag) return false;
    S::error_code_ = ERROR_NONE;
    if (!fileData) return false;
    const Bytes data(fileData.get(), fileData.get() + fileSize);
    std::size_t block = findMarker(data, 0);
    if (block >= data.size()) return false;
    const Bytes prefix(data.begin(), data.begin() + long(block));
    for (;;) {
        std::size_t position = block;
        FileTransfer_inner::skipKVFData(data, position);
        // A walk that stopped at once must not find its own marker again.
        const std::size_t end = findMarker(data, std::max(position, block + 1));
        Bytes unit = prefix;
        unit.insert(unit.end(), data.begin() + long(block), data.begin() + long(end));
        if (!transferSingleKvf(unit, checkKind)) return false;
        if (end >= data.size()) return true;
        block = end;
    }
}

bool FileTransfer::transferSingleKvf(const std::vector<unsigned char>& unit, bool checkKind) {
    connect_->sendMessage(kMessageTransferStarts);
    PrinterStatus record;
    PrintStatusManager manager(connect_.get(), spec_, port_, record);
    if (cancel_flag) return false;
    TemplateStatus status(connect_.get(), spec_, port_);
    S::error_code_ = ERROR_NONE;
    const TemplateHeader header = getHeaderFromTemplateData(unit);
    if (checkKind && (header.dataKind == kDataKindFirm1 || header.dataKind == kDataKindFirm2)) {
        S::error_code_ = ERROR_INVALID_DATA;
        return false;
    }
    if (!spec_.commandProtocol.isSupportBidirectionWhenSendingTemplateCommand() &&
        header.dataKind == kDataKindRawBody) {
        // The payload offset in full width: the record field keeps only 8 bits.
        const long record = findHeaderRecord(unit.data(), unit.size());
        const std::size_t from = std::size_t(record) + unit[std::size_t(record) + 1] + 4;
        if (from >= unit.size()) {
            S::error_code_ = ERROR_INVALID_DATA;
            return false;
        }
        Bytes body(unit.begin() + long(from), unit.end());
        return connect_->send(int(body.size()), body.data()) && S::error_code_ == ERROR_NONE;
    }
    Bytes whole = unit;
    // A unit that never left is a failed transfer, also where the silence of a
    // printer restarting after a checked unit counts as its end below.
    if (!connect_->send(int(whole.size()), whole.data()) || S::error_code_ != ERROR_NONE) return false;
    if (spec_.bidirectional && directPort(port_) && !status.receiveStatus(false)) return false;
    for (int poll = 0; poll < kReadyPolls && S::error_code_ == ERROR_NONE; ++poll) {
        if (manager.isReadyMIB()) {
            if (model_ == MODEL_HV_620W || model_ == MODEL_HV_640NWB) Sleeper::sleepSeconds(1);
            break;
        }
        Sleeper::sleepSeconds(2);
    }
    if (checkKind && port_ == PORT_NET && S::error_code_ == ERROR_COMMUNICATION) {
        S::error_code_ = ERROR_NONE;
        connect_->sendMessage(kMessageTransferEnded);
        return true;
    }
    if (S::error_code_ != ERROR_NONE || cancel_flag) return false;
    if (spec_.bidirectional) {
        if (directPort(port_))
            status.receiveStatus(true);
        else if (port_ == PORT_NET)
            status.updateTemplateStatus();
    }
    connect_->sendMessage(kMessageTransferEnded);
    if (checkKind && S::error_code_ == ERROR_COMMUNICATION) {
        S::error_code_ = ERROR_NONE;
        return true;
    }
    return S::error_code_ == ERROR_NONE;
}
