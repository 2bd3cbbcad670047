#pragma once

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/BasePrinter.h"
#include "common/CommunicationObserver.h"
#include "common/MIBObjects.h"
#include "common/PrinterSpec.h"
#include "common/PrinterStatus.h"
#include "common/Sleeper.h"

using Bytes = std::vector<unsigned char>;

// Replays scripted replies and records what the library sends and reports.
class ScriptedObserver : public CommunicationObserver {
public:
    std::deque<Bytes> replies;           // read by receiveData and sendDataReceiveData, in order
    std::optional<Bytes> whenExhausted;  // replayed once the queue is empty
    std::map<std::string, Bytes> mibData;
    std::map<std::string, std::string> mibText;
    bool failSends = false;

    std::vector<Bytes> sent;
    std::vector<std::string> mibRequests;
    std::vector<int> messages;
    int reads = 0;

    bool sendData(int length, unsigned char* data) override {
        sent.emplace_back(data, data + length);
        return !failSends;
    }
    bool sendDataReceiveData(int sendLength, unsigned char* sendData, int receiveLength,
                             unsigned char* receiveBuffer) override {
        return this->sendData(sendLength, sendData) && receiveData(receiveLength, receiveBuffer, true) > 0;
    }
    int receiveData(int length, unsigned char* buffer, bool) override {
        ++reads;
        Bytes reply;
        if (!replies.empty()) {
            reply = replies.front();
            replies.pop_front();
        } else if (whenExhausted) {
            reply = *whenExhausted;
        } else {
            return 0;
        }
        if (!reply.empty())
            std::memcpy(buffer, reply.data(), std::min<size_t>(reply.size(), size_t(std::max(length, 0))));
        return int(reply.size());
    }
    bool sendString(std::string) override { return true; }
    bool sendStringReceiveData(std::string request, int length, unsigned char* buffer) override {
        mibRequests.push_back(request);
        auto it = mibData.find(request);
        if (it == mibData.end()) return false;
        std::memcpy(buffer, it->second.data(),
                    std::min<size_t>(it->second.size(), size_t(std::max(length, 0))));
        return true;
    }
    bool sendStringReceiveString(std::string request, std::string& reply) override {
        mibRequests.push_back(request);
        auto it = mibText.find(request);
        if (it == mibText.end()) return false;
        reply = it->second;
        return true;
    }
    bool sendMessage(int message) override {
        messages.push_back(message);
        return true;
    }

    int count(int message) const { return int(std::count(messages.begin(), messages.end(), message)); }
};

// A well-formed 32-byte status reply of the model: a reply to a request, no
// error, no medium information.
inline Bytes statusReply(const PrinterSpec& spec) {
    Bytes r(PrinterStatus::kReplySize, 0);
    r[0] = 0x80;
    r[1] = 0x20;
    r[2] = 0x42;
    r[3] = spec.statusSeriesCode;
    r[4] = spec.statusModelCode;
    r[6] = 0xFF;
    return r;
}

// A custom paper file as the printers' tools write it: an ESC i U O record
// naming series and model, then the ESC i U w 1 medium data: a 62 mm x 100 mm
// label, 16 dots of left blank, 384 x 800 printable dots, a 24-dot feed margin.
inline Bytes customPaperFile(unsigned char series, unsigned char model, size_t dataBytes = 117) {
    Bytes f = {'x', 'y', 0x1B, 0x69, 0x55, 0x4F, 0x00, series, model};
    f.resize(2 + 16, 0);
    const Bytes media = {0x1B, 0x69, 0x55, 0x77, 0x01};
    f.insert(f.end(), media.begin(), media.end());
    Bytes d(dataBytes, 0);
    if (dataBytes >= 117) {
        d[2] = 62;                   // width, mm
        d[3] = 100;                  // length, mm
        d[6] = 16;                   // left blank
        d[8] = 0x80, d[9] = 0x01;    // printable width 384
        d[10] = 0x20, d[11] = 0x03;  // printable length 800
        d[115] = 24;                 // feed margin
    }
    f.insert(f.end(), d.begin(), d.end());
    return f;
}

// Counts the library's waits instead of sleeping them.
class CountingSleeper {
public:
    CountingSleeper() : scoped_([this](std::chrono::milliseconds d) { waits.push_back(d); }) {}
    std::vector<std::chrono::milliseconds> waits;
    long totalSeconds() const {
        long ms = 0;
        for (auto d : waits) ms += long(d.count());
        return ms / 1000;
    }

private:
    Sleeper::Scoped scoped_;
};

// Test sessions reach the model record to script a model that does not ship.
class TestPrinter : public BasePrinter {
public:
    using BasePrinter::BasePrinter;
    PrinterSpec& spec() { return spec_; }
};
