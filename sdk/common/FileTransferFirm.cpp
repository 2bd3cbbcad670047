#include <algorithm>

#include "common/FileTransfer.h"
#include "common/MIBObjects.h"
#include "common/PrinterStatus.h"
#include "common/Util.h"

namespace {

using S = PrinterStatus;

constexpr int kMessageFirmStarts = 37;
constexpr int kMessageFirmEnded = 38;
constexpr int kVersionLength = 5;
constexpr int kForm3Buffer = 256;
constexpr int kForm3FirstRead = 132;
constexpr int kForm3MoreReads = 3;
constexpr int kForm3VersionAt = 65;

std::string textUpToZero(const unsigned char* p, int length) {
    return std::string(p, std::find(p, p + length, 0));
}

std::string withoutDotsAndV(std::string text) {
    Util::erase(text, '.');
    Util::erase(text, 'V');
    return text;
}

}  // namespace

std::string FileTransfer::getFirmFileVer(const unsigned char* record, int) {
    if (record == nullptr) return std::string();
    return withoutDotsAndV(textUpToZero(record + 64, kVersionLength));
}

std::string FileTransfer::getGKFirmFileVer(const unsigned char* record, int) {
    if (record == nullptr) return std::string();
    // The version follows " V" somewhere in the name field; the record is 64 bytes.
    for (int i = 32; i <= 47; ++i) {
        if (record[i] != ' ' || record[i + 1] != 'V') continue;
        std::string text = textUpToZero(record + i + 2, std::min(kVersionLength, 64 - (i + 2)));
        Util::erase(text, '.');
        return text;
    }
    return std::string();
}

std::string FileTransfer::getFileVersion(std::string path) {
    return getHeaderFromTemplateFile(path).version;
}

std::string FileTransfer::getFirmVer() {
    S::error_code_ = ERROR_NONE;
    if (!isSupported(SUPPORT_FIRMWARE)) return std::string();
    std::string text;
    if (port_ == PORT_NET) {
        if (!connect_->sendReceive(std::string(MIB_FIRM_VER), text)) return std::string();
        return withoutDotsAndV(text);
    }
    switch (spec_.firmVersionQuery) {
        case 1: {
            unsigned char request[] = {0x1B, 0x69, 0x61, 0xFA, 0x55, 0x0F, 0x01, 0x01};
            unsigned char reply[5] = {};
            if (!connect_->sendReceive(sizeof request, request, sizeof reply, reply)) return std::string();
            text = textUpToZero(reply, sizeof reply);
            break;
        }
        case 2: {
            unsigned char request[] = {0x1B, 0x69, 0x61, 0xFA, 0x55, 0x0E, 0x01};
            unsigned char reply[16] = {};
            if (!connect_->sendReceive(sizeof request, request, sizeof reply, reply)) return std::string();
            text = textUpToZero(reply, sizeof reply);
            break;
        }
        case 3: {
            unsigned char request[] = {0x1B, 0x69, 0x61, 0xFA, 0x55, 0x0F, 0x02, 0x01};
            if (!connect_->send(sizeof request, request)) return std::string();
            unsigned char buffer[kForm3Buffer] = {};
            int got = connect_->receive(kForm3FirstRead, buffer, false);
            if (got < 0) return std::string();
            got = std::min(got, kForm3FirstRead);
            // Byte 0 gives the block length; a short block is read on in steps of 8.
            for (int more = 0; more < kForm3MoreReads && got <= buffer[0]; ++more) {
                const int room = kForm3Buffer - got;
                const int wanted = std::min(((buffer[0] - got + 1) / 8) * 8 + 8, room);
                if (wanted <= 0) break;
                const int n = connect_->receive(wanted, buffer + got, false);
                if (n <= 0) break;
                got += std::min(n, wanted);
            }
            text = textUpToZero(buffer + kForm3VersionAt, kVersionLength);
            break;
        }
        default:
            S::error_code_ = ERROR_INVALID_PARAMETER;
            return std::string();
    }
    unsigned char defaultMode[] = {0x1B, 0x69, 0x61, 0xFF};
    connect_->send(sizeof defaultMode, defaultMode);
    const std::vector<std::string> words = Util::split(text, ' ');
    if (words.empty()) {
        S::error_code_ = ERROR_COMMUNICATION;
        return std::string();
    }
    return withoutDotsAndV(words.back());
}

bool FileTransfer::isDiffVersion(std::string path, bool* couldNotCompare) {
    bool unused = false;
    bool& failed = couldNotCompare ? *couldNotCompare : unused;
    failed = false;
    const std::string printer = getFirmVer();
    if (printer.empty() || S::error_code_ != ERROR_NONE) {
        failed = true;
        return false;
    }
    const std::string file = getFileVersion(path);
    if (file.empty() || S::error_code_ != ERROR_NONE) {
        failed = true;
        return false;
    }
    return Util::toInt(printer) != Util::toInt(file);
}

bool FileTransfer::isSupportedFirmVer() {
    if (!spec_.checkFirmVersion) return true;
    if (port_ == PORT_NET) return true;
    unsigned char request[] = {0x1B, 0x69, 0x58, 0x53};
    unsigned char reply[S::kReplySize] = {};
    if (!connect_->sendReceive(sizeof request, request, sizeof reply, reply)) return false;
    if (reply[21] == spec_.firmVersionKind) return true;
    return Util::toDouble(spec_.minFirmVersion) < Util::toDouble(textUpToZero(reply + 27, 4));
}

bool FileTransfer::isSupportedFirmType(TemplateHeader header) {
    return header.dataKind != kDataKindFirm1 && header.dataKind != kDataKindFirm2;
}

bool FileTransfer::updateFirm(std::string path) {
    cancel_flag = false;
    S::error_code_ = ERROR_NONE;
    if (!isSupported(SUPPORT_FIRMWARE)) {
        S::error_code_ = ERROR_TRANSFER_NOT_SUPPORTED;
        return false;
    }
    connect_->sendMessage(kMessageFirmStarts);
    // The status read also fills the bytes the vq3 model check compares.
    const bool ready = spec_.firmTransferMode ? changeTransferMode() : getPrinterStatusWithoutCheckedPaper();
    if (!ready || cancel_flag) return false;
    if (!initTemplateTransfer()) return false;
    if (!transfer(path, true)) return false;
    connect_->sendMessage(kMessageFirmEnded);
    return true;
}
