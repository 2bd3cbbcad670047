#include "agent/QSMAgentTaskCommunicationObserver.h"

#include <algorithm>
#include <cmath>

#include "SDKInterface/QSISettings.h"

namespace qsm {

namespace {
int copyOut(const CppData& from, int length, unsigned char* to) {
    const std::uint32_t n = length > 0 ? std::min<std::uint32_t>(from.size(), static_cast<std::uint32_t>(length)) : 0;
    if (n && to) std::copy_n(reinterpret_cast<const unsigned char*>(from.data()), n, to);
    return static_cast<int>(std::min<std::uint32_t>(from.size(), 0x7fffffff));
}
}  // namespace

bool AgentTaskCommunicationObserver::sendData(int length, unsigned char* data) {
    if (length < 0 || (length > 0 && !data)) return false;
    return performer_.sendData(
        std::make_shared<CppDataRaw>(reinterpret_cast<const char*>(data), static_cast<std::uint32_t>(length)));
}

bool AgentTaskCommunicationObserver::sendDataReceiveData(int sendLength, unsigned char* sendBytes, int receiveLength,
                                                         unsigned char* receiveBuffer) {
    if (!sendData(sendLength, sendBytes)) return false;
    // A reply that never came (the wait ran out or the job was cancelled) fails
    // the exchange: the caller's buffer still holds its preset bytes, and those
    // must not pass for the printer's answer. A shorter reply is still one.
    return receiveData(receiveLength, receiveBuffer, true) > 0;
}

int AgentTaskCommunicationObserver::receiveData(int length, unsigned char* buffer, bool wait) {
    auto clock = QSIClock::current();
    const double timeout = wait ? kReceiveTimeout : 0.0;
    const double start = std::floor(clock->now());
    std::shared_ptr<CppData> kept;
    for (;;) {
        auto [ok, got] = performer_.receiveData();
        kept = got;
        if (ok) break;
        if (std::floor(clock->now()) - start > timeout) break;
        // Three minutes of status reads must not outlast a cancel.
        if (!QSIJobWaits::sleepFor(1.0)) break;
    }
    return kept ? copyOut(*kept, length, buffer) : 0;
}

bool AgentTaskCommunicationObserver::sendStringReceiveData(std::string request, int length, unsigned char* buffer) {
    auto [ok, got] = performer_.mibCommincate(request, DeviceAgentTask::Performer::Data);
    if (!ok) return false;
    if (got) copyOut(*got, length, buffer);
    return true;
}

int AgentTaskCommunicationObserver::sendStringReceiveDataSize(std::string request, int length,
                                                              unsigned char* buffer) {
    auto [ok, got] = performer_.mibCommincate(request, DeviceAgentTask::Performer::Data);
    if (!ok) return -1;
    return got ? copyOut(*got, length, buffer) : 0;
}

bool AgentTaskCommunicationObserver::sendStringReceiveString(std::string request, std::string& reply) {
    auto [ok, got] = performer_.mibCommincate(request, DeviceAgentTask::Performer::String);
    if (!ok) return false;
    reply = got ? std::string(got->data(), got->size()) : std::string();
    return true;
}

}  // namespace qsm
