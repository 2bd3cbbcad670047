#include "SDKInterface/SubClass/PrintJobViaOldCommon.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "agent/QSMPrintPage.h"
#include "agent/QSMPrintSettingsToOldCommon.h"

namespace qsm::PrintJobViaOldCommon_inner {

std::pair<qsi::PrintJob::Interruption, qsi::error::Detail> interruption(ErrorCode code) {
    using I = qsi::PrintJob;
    struct Row {
        int code;
        qsi::PrintJob::Interruption interruption;
        zd::error::Level level;
        zd::error::Cause cause;
        const char* message;
    };
    constexpr auto E = zd::error::Level::Error;
    constexpr auto W = zd::error::Level::Warning;
    constexpr auto U = zd::error::Cause::Usage;
    constexpr auto S = zd::error::Cause::System;
    static const Row rows[] = {
        {4, I::MediaNotInstalled, E, U, ""},
        {5, I::WeakBattery, E, U, ""},
        {6, I::OtherError, E, U, ""},
        {8, I::CutterJam, E, U, ""},
        {9, I::HighVoltageAdapter, E, U, ""},
        {11, I::MediaCannotBeFed, E, U, "Or cassette empty."},
        {13, I::MediaNotInstalled, E, U, ""},
        {31, I::CoverOpen, E, U, ""},
        {32, I::MediaMismatch, E, U, ""},
        {35, I::PrinterBusy, E, S, ""},
        {37, I::Canceled_, W, S, ""},
        {44, I::BufferFull, E, S, ""},
        {45, I::TubeNotSet, E, U, "Set any tube."},
        {46, I::TubeError, E, S, ""},
        {50, I::PowerCableUnplugged, E, U, "Do not unplug the power cable during printing."},
        {51, I::CheckBatteryAndPowerCable, E, U, "Check battery and power cable."},
        {52, I::UnsupportedMedia, E, U, ""},
        {53, I::PrinterError53, E, S, ""},
        {54, I::PrinterError54, E, U, ""},
        {55, I::PrinterError55, E, U, ""},
    };
    for (const auto& r : rows)
        if (r.code == static_cast<int>(code))
            return {r.interruption, qsi::error::convertDetail(zd::error::Detail(r.level, r.cause, r.message))};
    return {I::OtherError, qsi::error::convertDetail(zd::error::Detail(E, S, ""))};
}

std::pair<qsi::PrintJob::Interruption, qsi::error::Detail> interruptionOfMessage(const std::string& text) {
    auto value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded() || !value.is_object()) value = nullptr;
    if (value.is_object() && value.contains("InterruptionStatusCodeKey") &&
        !value["InterruptionStatusCodeKey"].is_null()) {
        const auto& c = value["InterruptionStatusCodeKey"];
        int code = 0;
        if (c.is_number()) {
            const double d = std::trunc(c.get<double>());
            if (d >= -2147483648.0 && d <= 2147483647.0) code = static_cast<int>(d);
        }
        return interruption(static_cast<ErrorCode>(code));
    }
    std::string comment;
    if (value.is_object() && value.contains("InterruptionImageRawDataErrorKey") &&
        value["InterruptionImageRawDataErrorKey"].is_string())
        comment = value["InterruptionImageRawDataErrorKey"].get<std::string>();
    return {qsi::PrintJob::ImageDataError,
            qsi::error::Detail(qsi::error::Level::Error, qsi::error::Cause::Image, comment)};
}

std::vector<std::shared_ptr<zd::Image>> makeImageWithPrintSettings(
    const std::vector<std::shared_ptr<qsi::Printable>>& printables, const qsi::PrintSettings& settings) {
    using Cat = zd::element_set::PrintSettings::Number;
    std::int64_t copies = 1;
    if (auto v = settings.getValue(Cat::PrintCopies)) {
        // NaN or a count beyond 32 bits would make the cast undefined.
        copies = std::isnan(*v) ? 0 : static_cast<std::int64_t>(std::clamp(std::trunc(*v), -1.0, 2147483647.0));
    }
    auto collate = settings.getValue(Cat::PrintCollate);
    const bool collated = collate && *collate != 0.0;
    std::vector<std::shared_ptr<zd::Image>> images;
    auto append = [&](const std::shared_ptr<qsi::Printable>& p) {
        if (!p) return;
        for (auto& page : p->getPages())
            if (auto pp = std::dynamic_pointer_cast<qsm::PrintPage>(page)) images.push_back(pp->printableImage(settings));
    };
    if (collated) {
        for (std::int64_t c = 0; c < copies; ++c)
            for (auto& p : printables) append(p);
    } else {
        for (auto& p : printables)
            for (std::int64_t c = 0; c < copies; ++c) append(p);
    }
    return images;
}

}  // namespace qsm::PrintJobViaOldCommon_inner

namespace qsi {

namespace {
std::unique_ptr<error::Detail> generic() {
    return std::make_unique<error::Detail>(error::Level::Error, error::Cause::System, zd::error::kGenericMessage);
}
}  // namespace

std::shared_ptr<qsm::PrintJobAgentTaskViaOldCommon> PrintJobViaOldCommon::makeTask(
    const std::vector<std::shared_ptr<Printable>>& printables) const {
    const auto target = device ? device->modelName() : zd::element::ModelName::_Undefined;
    qsm::PrintSettingsToOldCommon converter(device, settings);
    const auto model = converter.model();
    const auto port = converter.port();
    return std::make_shared<qsm::PrintJobAgentTaskViaOldCommon>(
        target, model, port, converter.convert(),
        qsm::PrintJobViaOldCommon_inner::makeImageWithPrintSettings(printables, settings));
}

void PrintJobViaOldCommon::print(const std::vector<std::shared_ptr<Printable>>& printables,
                                 CompletionHandler& completion, InterruptionHandler& interruption) {
    std::shared_ptr<qsm::DeviceAgent> agent;
    std::weak_ptr<PrintJob> weak = weak_from_this();
    try {
        auto task = makeTask(printables);
        {
            std::lock_guard<std::mutex> l(waitLock);
            if (progress)
                task->setProgressHandler([handler = progress, weak](int printed, int count) {
                    if (weak.lock()) handler(printed, count);
                });
        }
        auto [made, result] = qsm::DeviceAgentGenerator::generate(device, task);
        if (result == qsm::DeviceAgentGenerator::Success) agent = made;
    } catch (...) {
    }
    if (!agent) {
        if (completion) completion(Error, generic());
        return;
    }
    std::weak_ptr<qsm::DeviceAgent> weakAgent = agent;
    auto onEnd = [completion, weak, weakAgent](const std::string&, qsm::DeviceAgent::Result r) {
        auto job = std::static_pointer_cast<PrintJobViaOldCommon>(weak.lock());
        if (!job) {
            if (completion) completion(Error, generic());
            return;
        }
        Result result = Error;
        std::unique_ptr<error::Detail> detail;
        if (r == qsm::DeviceAgent::Success) result = Success;
        else if (r == qsm::DeviceAgent::Canceled) result = Canceled;
        else if (r == qsm::DeviceAgent::Error) detail = generic();
        if (completion) completion(result, std::move(detail));
        if (auto a = weakAgent.lock()) job->storage.erase(a);
    };
    auto onMessage = [interruption, weak](const std::string& text) {
        if (!weak.lock() || !interruption) return;
        auto [i, d] = qsm::PrintJobViaOldCommon_inner::interruptionOfMessage(text);
        interruption(i, d);
    };
    qsm::DeviceAgent::UnansweredHandler onWait;
    {
        std::lock_guard<std::mutex> l(waitLock);
        if (wait)
            onWait = [handler = wait, weak](bool notAnswering) {
                if (weak.lock()) handler(notAnswering);
            };
    }
    // The agent stays stored until its completion has been delivered; a
    // thread that cannot start ends the print here, on the caller's thread.
    storage.insert(agent);
    if (!agent->startJob(onEnd, onMessage, onWait)) {
        storage.erase(agent);
        if (completion) completion(Error, generic());
    }
}

}  // namespace qsi

namespace qsi {

std::tuple<std::shared_ptr<PrintJob>, PrintJobGenerator::GenerateResult, std::unique_ptr<error::Detail>>
PrintJobGenerator::generate(const std::shared_ptr<Device>& device, const PrintSettings& settings) {
    return {PrintJobViaOldCommon::make_shared(device, settings), Success, nullptr};
}

}  // namespace qsi
