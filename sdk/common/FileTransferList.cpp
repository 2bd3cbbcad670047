#include <algorithm>
#include <cstring>

#include "common/FileTransfer.h"
#include "common/MIBObjects.h"
#include "common/PrinterStatus.h"
#include "common/Sleeper.h"
#include "common/Util.h"

namespace {

using S = PrinterStatus;
using Bytes = std::vector<unsigned char>;

constexpr int kMessageListStarts = 32;
constexpr int kMessageListEnded = 33;
constexpr std::size_t kMinDataForHeader = 128;
constexpr std::size_t kListRecord = 64;
// A 128-byte record is read up to the end of its 5-character version.
constexpr std::size_t kLongRecordRead = 64 + 5;
constexpr int kListReply = 256;
constexpr int kNotACount = 100;
constexpr int kMibAttempts = 5;
constexpr int kMaxMibCount = 0xFFF;
constexpr std::size_t kMaxMibText = 1023;

bool validLength(unsigned char length) {
    return length == 0x40 || length == 0x80;
}

uint16_t le16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}

}  // namespace

long FileTransfer::findHeaderRecord(const unsigned char* data, std::size_t size) {
    if (data == nullptr || size <= kListRecord) return -1;
    for (std::size_t i = 0; i < size - kListRecord; ++i) {
        if (data[i] != 0x90 || !validLength(data[i + 1])) continue;
        // What is read of the record must lie inside: a 64-byte record does
        // within the search range; a 128-byte one up to its version text.
        const std::size_t read = data[i + 1] == 0x80 ? kLongRecordRead : kListRecord;
        if (i + read <= size) return long(i);
    }
    return -1;
}

TemplateHeader FileTransfer::getHeaderFromTemplateData(std::vector<unsigned char> data) {
    TemplateHeader header;
    S::error_code_ = ERROR_NONE;
    if (data.size() < kMinDataForHeader) {
        S::error_code_ = ERROR_INVALID_DATA;
        return header;
    }
    header.version.clear();
    const long at = findHeaderRecord(data.data(), data.size());
    if (at < 0) return header;
    const unsigned char* record = data.data() + at;
    const unsigned char length = record[1];
    header.headerSize = uint8_t(std::size_t(at) + 4 + length);
    header.dataKind = le16(record + 6);
    header.version = length == 0x80 ? getFirmFileVer(record, length) : getGKFirmFileVer(record, length);
    return header;
}

TemplateHeader FileTransfer::getHeaderFromTemplateFile(std::string path) {
    S::error_code_ = ERROR_NONE;
    unsigned char* raw = nullptr;
    int size = 0;
    if (!Util::readFile(path, raw, size)) {
        S::error_code_ = ERROR_FILE_OPEN;
        return TemplateHeader();
    }
    std::unique_ptr<unsigned char[]> owner(raw);
    return getHeaderFromTemplateData(Bytes(raw, raw + size));
}

uint16_t FileTransfer::getDataKind(std::string path) {
    return getHeaderFromTemplateFile(path).dataKind;
}

bool FileTransfer::checkTemplateHeaderInfo(const unsigned char* record) {
    return record != nullptr && record[0] == 0x90 && le16(record + 6) == 0x0100 && validLength(record[1]);
}

bool FileTransfer::getTemplateList(std::vector<TemplateHeader>& list) {
    S::error_code_ = ERROR_NONE;
    if (!isSupported(SUPPORT_TEMPLATE_MANAGE)) {
        S::error_code_ = ERROR_TEMPLATE_MANAGE_NOT_SUPPORTED;
        return false;
    }
    if (cancel_flag) return false;
    connect_->sendMessage(kMessageListStarts);
    list.clear();
    if (!initTemplateTransfer()) return false;
    Bytes raw;
    const bool read = port_ == PORT_NET ? getTemplateListFromMIB(raw) : getTemplateListFromESPCommand(raw);
    bool result = false;
    if (read && convertTemplateInfoFromByte(raw, list)) {
        result = true;
        if (printOption.bidirectional && spec_.bidirectional) getPrinterStatusWithoutCheckedPaper();
    }
    // A list emptied by a failed follow-up read is no answer: an empty list
    // with true would read as a printer without templates.
    if (S::error_code_ != ERROR_NONE) {
        list.clear();
        result = false;
    }
    connect_->sendMessage(kMessageListEnded);
    return result;
}

bool FileTransfer::getTemplateListFromESPCommand(std::vector<unsigned char>& raw) {
    Util::writeLog("getTemplateListFromESPCommand start");
    unsigned char request[] = {0x1B, 0x69, 0x46, 0x4C, 0x00};
    if (!connect_->send(sizeof request, request)) return false;
    unsigned char buffer[kListReply] = {};
    // The printer may report more than it placed: only what arrived is used.
    const int got = std::min(connect_->receive(kListReply, buffer, false), kListReply);
    if (got < 2) {
        S::error_code_ = ERROR_COMMUNICATION;
        return false;
    }
    std::size_t offset = 0;
    int count = 0;
    bool found = false;
    while (offset + 1 < std::size_t(got)) {
        count = le16(buffer + offset);
        if (count < kNotACount) {
            found = true;
            break;
        }
        S::error_code_ = ERROR_COMMUNICATION;
        offset += 32;
    }
    // Record position 1 is the record length: the list records are 64 bytes.
    auto appendRecords = [&raw](const unsigned char* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) raw.push_back(raw.size() % kListRecord == 1 ? 0x40 : p[i]);
    };
    std::size_t received = 0;
    if (found) {
        if (count == 0) {
            S::error_code_ = ERROR_TEMPLATE_LIST;
            return false;
        }
        if (S::error_code_ == ERROR_COMMUNICATION) S::error_code_ = ERROR_NONE;
        appendRecords(buffer + offset + 2, std::size_t(got) - offset - 2);
        received = raw.size();
    } else {
        received = std::size_t(got);
    }
    const std::size_t expected = std::size_t(count) * kListRecord;
    while (received < expected) {
        const int more = std::min(connect_->receive(kListReply, buffer, false), kListReply);
        if (more <= 0) {
            S::error_code_ = ERROR_COMMUNICATION;
            return false;
        }
        appendRecords(buffer, std::size_t(more));
        received += std::size_t(more);
    }
    if (raw.empty()) {
        S::error_code_ = ERROR_TEMPLATE_LIST;
        return false;
    }
    return !cancel_flag;
}

bool FileTransfer::getTemplateListFromMIB(std::vector<unsigned char>& raw) {
    for (int attempt = 0; attempt < kMibAttempts; ++attempt) {
        if (cancel_flag) return false;
        int32_t count = 0;
        if (!getTemplateHeaderNumWithMIB(count)) {
            Sleeper::sleepSeconds(3);
            continue;
        }
        if (cancel_flag) return false;
        raw.clear();
        if (getTemplateHeaderWithMIB(count, raw)) {
            S::error_code_ = ERROR_NONE;
            return true;
        }
        Sleeper::sleepSeconds(3);
    }
    return S::error_code_ == ERROR_NONE;
}

bool FileTransfer::getTemplateHeaderNumWithMIB(int32_t& count) {
    unsigned char buffer[2] = {};
    // Unanswered, the zeros left in the buffer would read as a printer that
    // holds no template, and a removal would take that for its last one gone.
    if (!connect_->sendReceive(std::string(MIB_TEMPLATE_LIST_NUM), 2, buffer)) {
        count = 0;
        return false;
    }
    count = buffer[1] * 256 + buffer[0];
    if (count > kMaxMibCount) {
        S::error_code_ = ERROR_COMMUNICATION;
        return false;
    }
    if (count == 0) {
        S::error_code_ = ERROR_TEMPLATE_LIST;
        return false;
    }
    return true;
}

bool FileTransfer::getTemplateHeaderWithMIB(int32_t count, std::vector<unsigned char>& raw) {
    for (int32_t i = 0; i < count; ++i) {
        std::string text;
        connect_->sendReceive(std::string(MIB_TEMPLATE_HEADER), text);
        if (text.empty()) return false;
        Bytes bytes;
        convertByteFromMIB(text, bytes);
        if (bytes.empty() || bytes[0] != 0x90) return false;
        raw.insert(raw.end(), bytes.begin(), bytes.end());
    }
    if (raw.empty()) {
        S::error_code_ = ERROR_TEMPLATE_LIST;
        return false;
    }
    return true;
}

bool FileTransfer::convertByteFromMIB(const std::string& text, std::vector<unsigned char>& bytes) {
    if (text.find(':') == std::string::npos) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return true;
    }
    // The agent writes hexadecimal as 0x90:40:...; without the x the text is
    // read from its start.
    const std::string work = text.substr(0, kMaxMibText);
    const std::size_t x = work.find('x');
    const std::string body = x == std::string::npos ? work : work.substr(x + 1);
    std::size_t start = 0;
    for (std::size_t pieces = 0; pieces < work.size(); ++pieces) {
        const std::size_t colon = body.find(':', start);
        const std::string piece =
            body.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        bytes.push_back(static_cast<unsigned char>(Util::toIntFromHex(piece) & 0xFF));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return true;
}

bool FileTransfer::convertTemplateInfoFromByte(std::vector<unsigned char> raw,
                                               std::vector<TemplateHeader>& list) {
    if (raw.size() < kListRecord) {
        S::error_code_ = ERROR_COMMUNICATION;
        return false;
    }
    const std::size_t length = raw[1];
    if (!validLength(raw[1])) {
        S::error_code_ = ERROR_COMMUNICATION;
        return false;
    }
    for (std::size_t at = 0; at + length <= raw.size(); at += length) {
        const unsigned char* r = raw.data() + at;
        if (!checkTemplateHeaderInfo(r)) continue;
        TemplateHeader h;
        h.marker = r[0];
        h.headerSize = r[1];
        h.seriesCode = r[2];
        h.modelCode = r[3];
        h.templateKey = le16(r + 12);
        h.recordWord14 = le16(r + 14);
        h.recordDword16 =
            uint32_t(r[16]) | uint32_t(r[17]) << 8 | uint32_t(r[18]) << 16 | uint32_t(r[19]) << 24;
        for (std::size_t k = 0; k < 8; ++k) h.recordBytes20[k] = r[27 - k];
        if (Util::checkAscii(r + 32, 16)) h.name.assign(r + 32, std::find(r + 32, r + 48, 0));
        std::copy(r, r + length, h.rawRecord.begin());
        list.push_back(std::move(h));
    }
    if (list.empty()) {
        S::error_code_ = ERROR_TEMPLATE_LIST;
        return false;
    }
    return true;
}
