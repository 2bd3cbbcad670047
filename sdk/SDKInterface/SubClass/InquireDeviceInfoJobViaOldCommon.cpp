#include "SDKInterface/SubClass/InquireDeviceInfoJobViaOldCommon.h"

#include "agent/QSMCapability.h"
#include "agent/QSMPrintSettingsToOldCommon.h"

namespace qsi {

namespace {
using Reply = InquireDeviceInfoJob::InquireReply;

std::unique_ptr<error::Detail> detail(const char* message) {
    return error::convertDetailPtr(
        zd::error::Detail(zd::error::Level::Error, zd::error::Cause::System, message));
}
}  // namespace

std::map<std::string, Reply::Capability> transCapability(
    const std::map<std::string, zd::database::capability::Value>& leaves) {
    std::map<std::string, Reply::Capability> out;
    for (const auto& [key, value] : leaves)
        out.emplace(key, Reply::Capability{static_cast<Reply::Capability::Type>(value.type), value.data});
    return out;
}

std::shared_ptr<qsm::InquireDeviceInfoJobAgentTaskViaOldCommon> InquireDeviceInfoJobViaOldCommon::makeTask()
    const {
    qsm::PrintSettingsToOldCommon converter(device_);
    const auto target = device_ ? device_->modelName() : zd::element::ModelName::_Undefined;
    return std::make_shared<qsm::InquireDeviceInfoJobAgentTaskViaOldCommon>(target, converter.model(),
                                                                            converter.port());
}

void InquireDeviceInfoJobViaOldCommon::inquire(Handler& handler) {
    std::shared_ptr<qsm::DeviceAgent> agent;
    try {
        auto [made, result] = qsm::DeviceAgentGenerator::generate(device_, makeTask());
        if (result == qsm::DeviceAgentGenerator::Success) agent = made;
    } catch (...) {
    }
    if (!agent) {
        if (handler) handler(Reply(), Error, detail("model miss match"));
        return;
    }
    std::weak_ptr<InquireDeviceInfoJob> weak = weak_from_this();
    std::weak_ptr<qsm::DeviceAgent> weakAgent = agent;
    Handler copy = handler;
    auto onEnd = [copy, weak, weakAgent](const std::string& text, qsm::DeviceAgent::Result r) {
        auto job = std::static_pointer_cast<InquireDeviceInfoJobViaOldCommon>(weak.lock());
        if (!job) {
            if (copy) copy(Reply(), Error, detail("terminated"));
            return;
        }
        Result result = Error;
        std::unique_ptr<error::Detail> d;
        if (r == qsm::DeviceAgent::Success)
            result = Success;
        else if (r == qsm::DeviceAgent::Canceled)
            result = Canceled;
        else if (r == qsm::DeviceAgent::Error)
            d = detail(zd::error::kGenericMessage);
        auto database = qsm::Capability::getDatabase();
        const auto model = job->device_ ? job->device_->modelName() : zd::element::ModelName::_Undefined;
        auto [found, leaves] =
            database->getAllLeavesByKeyPath(zd::element::ModelName::convertToString(model));
        if (found != qsm::Capability::Database::found) result = Error;
        Reply reply;
        reply.status.data = text;
        reply.capabilities = transCapability(leaves);
        if (copy) copy(reply, result, d);
        if (auto a = weakAgent.lock()) job->storage.erase(a);
    };
    // The messages of an inquiry carry nothing the reply needs.
    auto onMessage = [](const std::string&) {};
    // Stored before its thread starts, so a fast completion finds it to erase.
    storage.insert(agent);
    if (!agent->startJob(onEnd, onMessage)) {
        storage.erase(agent);
        if (handler) handler(Reply(), Error, detail(zd::error::kGenericMessage));
    }
}

std::tuple<std::shared_ptr<InquireDeviceInfoJob>, InquireDeviceInfoJobGenerator::GenerateResult,
           std::unique_ptr<error::Detail>>
InquireDeviceInfoJobGenerator::generate(const std::shared_ptr<Device>& device, InquireCategory) {
    return {InquireDeviceInfoJobViaOldCommon::make_shared(device), Success, nullptr};
}

}  // namespace qsi
