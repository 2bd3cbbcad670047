#include "common/Connect.h"

bool Connect::fail(ErrorCode code) {
    PrinterStatus::error_code_ = code;
    return false;
}

bool Connect::send(int length, unsigned char* data) {
    if (!observer_) return fail(ERROR_INVALID_PARAMETER);
    return observer_->sendData(length, data) || fail(ERROR_COMMUNICATION);
}

bool Connect::sendReceive(int sendLength, unsigned char* sendData, int receiveLength,
                          unsigned char* receiveBuffer) {
    if (!observer_) return fail(ERROR_INVALID_PARAMETER);
    return observer_->sendDataReceiveData(sendLength, sendData, receiveLength, receiveBuffer) ||
           fail(ERROR_COMMUNICATION);
}

int Connect::receive(int length, unsigned char* buffer, bool wait) {
    if (!observer_) {
        fail(ERROR_INVALID_PARAMETER);
        return -1;
    }
    const int count = observer_->receiveData(length, buffer, wait);
    if (count < 0) fail(ERROR_COMMUNICATION);
    return count;
}

bool Connect::sendReceive(std::string request, int length, unsigned char* buffer) {
    if (!observer_) return fail(ERROR_INVALID_PARAMETER);
    return observer_->sendStringReceiveData(std::move(request), length, buffer) || fail(ERROR_COMMUNICATION);
}

int Connect::sendReceiveSize(std::string request, int length, unsigned char* buffer) {
    if (!observer_) {
        fail(ERROR_INVALID_PARAMETER);
        return -1;
    }
    const int size = observer_->sendStringReceiveDataSize(std::move(request), length, buffer);
    if (size < 0) fail(ERROR_COMMUNICATION);
    return size;
}

bool Connect::sendReceive(std::string request, std::string& reply) {
    if (!observer_) return fail(ERROR_INVALID_PARAMETER);
    return observer_->sendStringReceiveString(std::move(request), reply) || fail(ERROR_COMMUNICATION);
}

bool Connect::sendMessage(int message) {
    return observer_ ? observer_->sendMessage(message) : true;
}
