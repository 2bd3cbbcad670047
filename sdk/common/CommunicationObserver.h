#pragma once

#include <string>
#include <utility>

// The one way the common print library reaches a printer. The job layer
// implements it over a device; the library never owns or deletes an observer.
class CommunicationObserver {
public:
    // Writes `length` bytes; true when all were written.
    virtual bool sendData(int length, unsigned char* data) = 0;
    // Writes a command, then reads its reply of `receiveLength` bytes; false
    // when the write failed or no reply came.
    virtual bool sendDataReceiveData(int sendLength, unsigned char* sendData, int receiveLength,
                                     unsigned char* receiveBuffer) = 0;
    // Places at most `length` bytes of a reply in `buffer` and returns how many the
    // printer delivered, which may exceed `length`; negative when the read failed.
    virtual int receiveData(int length, unsigned char* buffer, bool wait) = 0;
    virtual bool sendString(std::string text) = 0;
    // A MIB object read: at most `length` bytes of the value are copied.
    virtual bool sendStringReceiveData(std::string request, int length, unsigned char* buffer) = 0;
    // The same read, telling the size of the value the printer gave (which may
    // differ from `length`), or a negative number when the read failed. A
    // channel that cannot tell counts a read as whole.
    virtual int sendStringReceiveDataSize(std::string request, int length, unsigned char* buffer) {
        return sendStringReceiveData(std::move(request), length, buffer) ? length : -1;
    }
    virtual bool sendStringReceiveString(std::string request, std::string& reply) = 0;
    // A progress message for whoever drives the job.
    virtual bool sendMessage(int message) = 0;

protected:
    ~CommunicationObserver() = default;
};
