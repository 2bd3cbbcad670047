#pragma once
// A printer channel for the SDK targets whose every reply, by byte channel or
// by MIB object, is the next piece of the fuzz input, and a wait that never
// sleeps.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzScratch.h"
#include "common/CommunicationObserver.h"
#include "common/Sleeper.h"

namespace fuzz {

class ReplayChannel : public CommunicationObserver {
public:
    // Replies of `piece` bytes each, the last one shorter, then none.
    ReplayChannel(std::string_view replies, size_t piece) : rest_(replies), piece_(piece) {}

    bool sendData(int, unsigned char*) override { return true; }
    bool sendDataReceiveData(int, unsigned char*, int receiveLength, unsigned char* buffer) override {
        return receiveData(receiveLength, buffer, true) >= 0;
    }
    int receiveData(int length, unsigned char* buffer, bool) override {
        if (rest_.empty()) return 0;
        const std::string_view reply = next();
        if (buffer && length > 0) std::memcpy(buffer, reply.data(), std::min(reply.size(), size_t(length)));
        return int(reply.size());
    }
    bool sendString(std::string) override { return true; }
    bool sendStringReceiveData(std::string, int length, unsigned char* buffer) override {
        if (rest_.empty()) return false;
        const std::string_view reply = next();
        if (buffer && length > 0) std::memcpy(buffer, reply.data(), std::min(reply.size(), size_t(length)));
        return true;
    }
    bool sendStringReceiveString(std::string, std::string& reply) override {
        if (rest_.empty()) return false;
        reply = std::string(next());
        return true;
    }
    bool sendMessage(int) override { return true; }

private:
    std::string_view next() {
        const std::string_view reply = rest_.substr(0, piece_);
        rest_.remove_prefix(reply.size());
        return reply;
    }
    std::string_view rest_;
    size_t piece_;
};

// The library's waits (retries, status polls) pass at once.
inline void SkipWaits() {
    static const bool installed = [] {
        Sleeper::install([](std::chrono::milliseconds) {});
        return true;
    }();
    (void)installed;
}

}  // namespace fuzz
