#pragma once
// One job on one device: the agent checks the task was built for the device's
// model, runs it on a worker thread of its own, lends it the device through
// the performer (one exchange at a time) and reports its end once.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "SDKInterface/QSIDeviceCore.h"
#include "Utility/qsm_cpp_data.h"
#include "agent/QSMDeviceWrapper.h"
#include "agent/ZDAsync.h"

namespace qsm {

class DeviceAgentTask : public std::enable_shared_from_this<DeviceAgentTask> {
public:
    enum TaskResult : std::uint32_t { Success = 0, Error = 1 };

    class Performer {
    public:
        enum MibDataType : std::uint32_t { Int = 0, String = 1, Data = 2 };
        virtual bool sendData(const std::shared_ptr<CppData>& data) = 0;
        virtual bool sleep(std::uint32_t duration) = 0;
        virtual std::pair<bool, std::shared_ptr<CppData>> sendDataReceiveData(const std::shared_ptr<CppData>& data) = 0;
        virtual std::pair<bool, std::shared_ptr<CppData>> receiveData() = 0;
        virtual std::pair<bool, std::shared_ptr<CppData>> mibCommincate(const std::string& oid, MibDataType type) = 0;
        virtual ~Performer() = default;
    };
    using MessageHandler = std::function<void(const std::string&)>;

    virtual ~DeviceAgentTask() = 0;
    virtual zd::element::ModelName::Number targetModel() const = 0;
    virtual std::pair<std::string, TaskResult> perform(Performer& performer, const MessageHandler& message) = 0;
    virtual void cancel() = 0;
};
inline DeviceAgentTask::~DeviceAgentTask() = default;

class DeviceAgent : public DeviceAgentTask::Performer, public std::enable_shared_from_this<DeviceAgent> {
public:
    enum Result : std::uint32_t { Success = 0, Error = 1, Canceled = 2 };
    using CompletionHandler = std::function<void(const std::string&, Result)>;
    using MessageHandler = std::function<void(const std::string&)>;
    // Told on the worker thread when the printer stops answering a request
    // (true) and when that request has ended (false).
    using UnansweredHandler = std::function<void(bool notAnswering)>;

    static std::shared_ptr<DeviceAgent> make_shared() { return std::shared_ptr<DeviceAgent>(new DeviceAgent); }
    ~DeviceAgent() override = default;

    // Returns at once; the handlers run on the worker thread. False (and no
    // handler call) when no thread could be started. The job's waits on the
    // printer end as soon as it is cancelled.
    bool startJob(const CompletionHandler& completion, const MessageHandler& message,
                  const UnansweredHandler& unanswered = {});
    void cancel();
    virtual std::uint32_t state();

    bool sendData(const std::shared_ptr<CppData>& data) override;
    bool sleep(std::uint32_t duration) override;
    std::pair<bool, std::shared_ptr<CppData>> sendDataReceiveData(const std::shared_ptr<CppData>& data) override;
    std::pair<bool, std::shared_ptr<CppData>> receiveData() override;
    std::pair<bool, std::shared_ptr<CppData>> mibCommincate(const std::string& oid, MibDataType type) override;

private:
    friend class DeviceAgentGenerator;
    DeviceAgent() = default;
    bool sendLocked(const std::shared_ptr<CppData>& data);
    std::pair<bool, std::shared_ptr<CppData>> receiveLocked();

    std::shared_ptr<DeviceConcrete> device;
    std::shared_ptr<DeviceAgentTask> task;
    bool canceled = false;
    bool hasWritten = false;  // lock held
    zd::async::GuardedThread thread;
    std::mutex lock;        // one exchange with the device at a time
    std::mutex cancelLock;  // guards canceled
    std::mutex threadLock;  // guards thread
};

class DeviceAgentGenerator {
public:
    // A device that is no device concrete is refused as a mismatch rather
    // than thrown about: no exception leaves the SDK.
    enum GenerateResult : std::uint32_t { Success = 0, ModelMismatch = 1 };
    static std::pair<std::shared_ptr<DeviceAgent>, GenerateResult> generate(
        const std::shared_ptr<qsi::Device>& device, const std::shared_ptr<DeviceAgentTask>& task);
};

class DeviceAgentStorage {
public:
    virtual ~DeviceAgentStorage() = default;
    void insert(const std::shared_ptr<DeviceAgent>& agent);
    void erase(const std::shared_ptr<DeviceAgent>& agent);
    void cancelAllAgent();
    bool isCanceled() const;

private:
    std::set<std::shared_ptr<DeviceAgent>> agents;
    bool canceled = false;
    mutable std::mutex lock;
};

}  // namespace qsm
