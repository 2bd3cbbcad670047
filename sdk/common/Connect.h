#pragma once

#include <string>

#include "common/CommunicationObserver.h"
#include "common/PrinterStatus.h"

// The library's channel to a printer: forwards every request to the observer and
// records a failure in the process-wide error code (39 without an observer, 6
// when the observer fails). Success leaves the code alone; callers reset it.
class Connect {
public:
    explicit Connect(CommunicationObserver* observer) : observer_(observer) {}
    // The status record is static, so the reference is accepted and not kept.
    Connect(CommunicationObserver* observer, PrinterStatus&) : observer_(observer) {}

    bool send(int length, unsigned char* data);
    bool sendReceive(int sendLength, unsigned char* sendData, int receiveLength,
                     unsigned char* receiveBuffer);
    // The count the printer delivered, which may exceed `length` (only `length`
    // bytes are placed): callers use at most min(count, length) bytes.
    int receive(int length, unsigned char* buffer, bool wait);
    bool sendReceive(std::string request, int length, unsigned char* buffer);
    // A MIB read that gives the size of the value (negative on failure).
    int sendReceiveSize(std::string request, int length, unsigned char* buffer);
    bool sendReceive(std::string request, std::string& reply);
    bool sendMessage(int message);

    CommunicationObserver* observer() const { return observer_; }

private:
    bool fail(ErrorCode code);

    CommunicationObserver* observer_;
};
