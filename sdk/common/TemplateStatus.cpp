#include "common/TemplateStatus.h"

#include <cstring>
#include <string>

#include "common/MIBObjects.h"
#include "common/PrinterStatus.h"

namespace {

using S = PrinterStatus;

constexpr int kMessageStatusWait = 10;
constexpr int kMessageStatusRead = 11;

bool communicationFailed() {
    S::error_code_ = ERROR_COMMUNICATION;
    return false;
}

}  // namespace

TemplateStatus::TemplateStatus(Connect* connect, const PrinterSpec& spec, Port port)
    : connect_(connect ? connect : &noChannel_), spec_(spec), port_(port) {}

bool TemplateStatus::updateTemplateStatus() {
    std::memset(S::status_byte_, 0, S::kReplySize);
    bool ok;
    if (port_ == PORT_NET) {
        ok = readMib();
    } else {
        unsigned char request[] = {0x1B, 0x69, 0x46, 0x53};
        // Only a whole reply counts, as one the printer sends by itself.
        ok = connect_->send(sizeof request, request) &&
             connect_->receive(S::kReplySize, S::status_byte_, true) >= S::kReplySize;
    }
    if (!ok) {
        // What came of a reply cut short is not kept, as after a failed read.
        std::memset(S::status_byte_, 0, S::kReplySize);
        return communicationFailed();
    }
    return checkTransStatus();
}

bool TemplateStatus::receiveStatus(bool notify) {
    connect_->sendMessage(kMessageStatusWait);
    bool ok;
    if (port_ == PORT_NET) {
        ok = readMib();
    } else {
        ok = connect_->receive(S::kReplySize, S::status_byte_, true) >= S::kReplySize;
    }
    if (notify) connect_->sendMessage(kMessageStatusRead);
    if (!ok) return communicationFailed();
    return checkTransStatus();
}

bool TemplateStatus::readMib() {
    // A value cut short is no reply, as on the other ports: the zeros (or the
    // last reply's bytes) in place of its missing ones would read as a
    // printer ready for the next step. A longer value gives its first 32 bytes.
    return connect_->sendReceiveSize(std::string(MIB_TRANSFER_STATUS_REQUEST), S::kReplySize,
                                     S::status_byte_) >= S::kReplySize;
}

bool TemplateStatus::checkTransStatus() {
    const unsigned char type = S::status_byte_[18];
    const unsigned char e1 = S::status_byte_[8];
    const unsigned char e2 = S::status_byte_[9];
    if (type == 0 || type == 1) {
        S::process_status_ = 1;
        // A bad header is left in the error code for the caller to read.
        checkTemplateHeader();
        return true;
    }
    if (type != 2) return communicationFailed();
    S::process_status_ = 2;
    if (e1 == 1 || e2 == 1)
        S::error_code_ = ERROR_WRONG_MODEL_FILE;
    else if (e1 == 2)
        S::error_code_ = ERROR_COMMUNICATION;
    else if (e2 == 4)
        S::error_code_ = ERROR_TEMPLATE_MANAGE_NOT_SUPPORTED;
    else if (e1 == 0x80 || e2 == 0x80)
        S::error_code_ = ERROR_SYSTEM;
    else
        S::error_code_ = ERROR_COMMUNICATION;
    return false;
}

bool TemplateStatus::checkTemplateHeader() {
    if (S::status_byte_[0] == 0x81 && S::status_byte_[1] == 0x20 && S::status_byte_[2] == 0x42) return true;
    S::error_code_ = ERROR_INVALID_STATUS_REPLY;
    return false;
}
