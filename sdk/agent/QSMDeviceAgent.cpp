#include "agent/QSMDeviceAgent.h"

#include "SDKInterface/QSISettings.h"

#include <cstring>
#include <system_error>
#include <thread>
#include <vector>


namespace qsm {

namespace {
std::shared_ptr<CppData> empty() { return std::make_shared<CppDataVector>(std::vector<char>()); }
std::shared_ptr<CppData> bytes(const char* p, std::size_t n) {
    return std::make_shared<CppDataVector>(std::vector<char>(p, p + n));
}
}  // namespace

bool DeviceAgent::startJob(const CompletionHandler& completion, const MessageHandler& message,
                           const UnansweredHandler& unanswered) {
    std::weak_ptr<DeviceAgent> weak = weak_from_this();
    try {
        std::thread t([weak, completion, message, unanswered] {
            try {
                auto self = weak.lock();
                if (!self) {
                    if (completion) completion("terminated", Error);
                    return;
                }
                DeviceAgent* agent = self.get();
                QSIJobWaits::Scope waits({[agent] {
                                              std::lock_guard<std::mutex> l(agent->cancelLock);
                                              return agent->canceled;
                                          },
                                          unanswered});
                std::pair<std::string, DeviceAgentTask::TaskResult> outcome{std::string(), DeviceAgentTask::Error};
                if (self->task) {
                    try {
                        outcome = self->task->perform(*self, [&message](const std::string& text) {
                            if (message) message(text);
                        });
                    } catch (...) {
                        outcome = {"internal error", DeviceAgentTask::Error};
                    }
                }
                Result result;
                {
                    std::lock_guard<std::mutex> l(self->cancelLock);
                    result = outcome.second == DeviceAgentTask::Success ? Success : Error;
                    if (self->canceled) result = Canceled;
                }
                if (completion) completion(outcome.first, result);
            } catch (...) {
            }
        });
        // Not the exchange lock: the worker may already hold it for a read
        // that waits out a silent printer, and the caller, kept here, could
        // not cancel that read until it ended.
        std::lock_guard<std::mutex> l(threadLock);
        thread = zd::async::GuardedThread(std::move(t));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void DeviceAgent::cancel() {
    std::shared_ptr<DeviceAgentTask> t;
    {
        // Not the exchange lock: a cancel that waited for a long exchange to
        // end could land after the outcome was taken and be lost.
        std::lock_guard<std::mutex> l(cancelLock);
        if (canceled) return;
        canceled = true;
        t = task;
    }
    if (t) t->cancel();
}

std::uint32_t DeviceAgent::state() {
    std::lock_guard<std::mutex> l(lock);
    return 0;
}

bool DeviceAgent::sendLocked(const std::shared_ptr<CppData>& data) {
    if (!device || !data) return false;
    // An agent runs one job: its first write is the job's first.
    if (!hasWritten) {
        hasWritten = true;
        device->prepareForJob();
    }
    return device->write(data) == Socket::Success;
}

std::pair<bool, std::shared_ptr<CppData>> DeviceAgent::receiveLocked() {
    if (!device) return {false, empty()};
    Socket::ReadResult r = Socket::Error;
    auto got = device->read(&r);
    return {r == Socket::Success, got ? got : empty()};
}

bool DeviceAgent::sendData(const std::shared_ptr<CppData>& data) {
    std::lock_guard<std::mutex> l(lock);
    return sendLocked(data);
}

bool DeviceAgent::sleep(std::uint32_t) {
    std::lock_guard<std::mutex> l(lock);
    return true;
}

std::pair<bool, std::shared_ptr<CppData>> DeviceAgent::sendDataReceiveData(const std::shared_ptr<CppData>& data) {
    std::lock_guard<std::mutex> l(lock);
    if (!sendLocked(data)) return {false, empty()};
    return receiveLocked();
}

std::pair<bool, std::shared_ptr<CppData>> DeviceAgent::receiveData() {
    std::lock_guard<std::mutex> l(lock);
    return receiveLocked();
}

std::pair<bool, std::shared_ptr<CppData>> DeviceAgent::mibCommincate(const std::string& oid, MibDataType type) {
    std::lock_guard<std::mutex> l(lock);
    auto mib = device ? device->mibInterface() : nullptr;
    if (!mib) return {false, empty()};
    switch (type) {
    case Int: {
        std::int32_t v = 0;
        if (mib->communicate(oid, &v) != MIBInterface::Success) break;
        char b[4];
        std::memcpy(b, &v, 4);
        return {true, bytes(b, 4)};
    }
    case String: {
        std::string s;
        if (mib->communicate(oid, &s) != MIBInterface::Success) break;
        return {true, bytes(s.data(), s.size())};
    }
    case Data: {
        std::shared_ptr<CppData> d;
        if (mib->communicate(oid, &d) != MIBInterface::Success) break;
        return {true, d ? d : empty()};
    }
    }
    return {false, empty()};
}

std::pair<std::shared_ptr<DeviceAgent>, DeviceAgentGenerator::GenerateResult> DeviceAgentGenerator::generate(
    const std::shared_ptr<qsi::Device>& device, const std::shared_ptr<DeviceAgentTask>& task) {
    if (!device || !task || device->modelName() != task->targetModel()) return {nullptr, ModelMismatch};
    std::shared_ptr<DeviceConcrete> concrete;
    try {
        concrete = DeviceConcrete::safetyCast(device);
    } catch (const DeviceConcreteException&) {
        return {nullptr, ModelMismatch};
    }
    auto agent = DeviceAgent::make_shared();
    agent->device = std::move(concrete);
    agent->task = task;
    return {agent, Success};
}

void DeviceAgentStorage::insert(const std::shared_ptr<DeviceAgent>& agent) {
    bool was;
    {
        std::lock_guard<std::mutex> l(lock);
        was = canceled;
        agents.insert(agent);
    }
    if (was && agent) agent->cancel();
}

void DeviceAgentStorage::erase(const std::shared_ptr<DeviceAgent>& agent) {
    std::lock_guard<std::mutex> l(lock);
    agents.erase(agent);
}

void DeviceAgentStorage::cancelAllAgent() {
    std::set<std::shared_ptr<DeviceAgent>> snapshot;
    {
        std::lock_guard<std::mutex> l(lock);
        canceled = true;
        snapshot = agents;
    }
    for (auto& a : snapshot)
        if (a) a->cancel();
}

bool DeviceAgentStorage::isCanceled() const {
    std::lock_guard<std::mutex> l(lock);
    return canceled;
}

}  // namespace qsm
