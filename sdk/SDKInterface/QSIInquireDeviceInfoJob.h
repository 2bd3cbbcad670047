#pragma once
// The device-information inquiry of the public interface: a job asks one
// printer for its status and its model's capabilities and calls its handler
// exactly once per inquiry, on the inquiry's worker thread (or on the
// caller's thread when no inquiry could start).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "SDKInterface/QSIDevice.h"
#include "SDKInterface/QSIDeviceCapability.h"
#include "SDKInterface/QSIError.h"
#include "SDKInterface/qsi_inquire_device_info_job.h"
#include "Utility/zd_bimap.h"

enum QSIInquireDeviceInfoJobResult : std::uint64_t {
    QSIInquireDeviceInfoJobResultSuccess = 0,
    QSIInquireDeviceInfoJobResultError = 1,
    QSIInquireDeviceInfoJobResultCanceled = 2,
};
enum QSIInquireDeviceInfoJobInquireReplyCapabilityType : std::uint64_t {
    QSIInquireDeviceInfoJobInquireReplyCapabilityTypeUndefined = 0,
    QSIInquireDeviceInfoJobInquireReplyCapabilityTypeFeature = 1,
    QSIInquireDeviceInfoJobInquireReplyCapabilityTypeParameter = 2,
    QSIInquireDeviceInfoJobInquireReplyCapabilityTypeProperty = 3,
};
// The same numbers as qsi::InquireDeviceInfoJob::InquireReply::Status::Error.
using QSIInquireDeviceInfoJobInquireReplyStatusError = std::uint64_t;

const zd::Bimap<qsi::InquireDeviceInfoJob::Result, QSIInquireDeviceInfoJobResult>&
QSIInquireDeviceInfoJobResultTransMap();
QSIInquireDeviceInfoJobInquireReplyStatusError QSIInquireDeviceInfoJobInquireReplyStatusErrorForCpp(
    qsi::InquireDeviceInfoJob::InquireReply::Status::Error error);

class QSIInquireDeviceInfoJobInquireReplyCapability
    : public std::enable_shared_from_this<QSIInquireDeviceInfoJobInquireReplyCapability> {
public:
    static std::shared_ptr<QSIInquireDeviceInfoJobInquireReplyCapability> create(
        QSIInquireDeviceInfoJobInquireReplyCapabilityType type, std::string data) {
        auto c = std::shared_ptr<QSIInquireDeviceInfoJobInquireReplyCapability>(
            new QSIInquireDeviceInfoJobInquireReplyCapability);
        c->type_ = type;
        c->data_ = std::move(data);
        return c;
    }
    QSIInquireDeviceInfoJobInquireReplyCapabilityType type() const { return type_; }
    const std::string& data() const { return data_; }
    std::shared_ptr<QSIDeviceCapabilityFeature> getFeature() const;
    std::shared_ptr<QSIDeviceCapabilityParameter> getParameter() const;
    std::shared_ptr<QSIDeviceCapabilityProperty> getProperty() const;
    static const char* ParameterKeyMin() {
        return qsi::InquireDeviceInfoJob::InquireReply::Capability::ParameterKey::min;
    }
    static const char* ParameterKeyMax() {
        return qsi::InquireDeviceInfoJob::InquireReply::Capability::ParameterKey::max;
    }
    static const char* ParameterKeyUnit() {
        return qsi::InquireDeviceInfoJob::InquireReply::Capability::ParameterKey::unit;
    }

private:
    QSIInquireDeviceInfoJobInquireReplyCapability() = default;
    QSIInquireDeviceInfoJobInquireReplyCapabilityType type_ =
        QSIInquireDeviceInfoJobInquireReplyCapabilityTypeUndefined;
    std::string data_;
};

class QSIInquireDeviceInfoJobInquireReplyStatus {
public:
    static std::shared_ptr<QSIInquireDeviceInfoJobInquireReplyStatus> initWithStatus(
        const qsi::InquireDeviceInfoJob::InquireReply::Status& status) {
        auto s = std::shared_ptr<QSIInquireDeviceInfoJobInquireReplyStatus>(
            new QSIInquireDeviceInfoJobInquireReplyStatus);
        s->status_ = status;
        return s;
    }
    // Parsed anew on every call; never none.
    std::set<std::uint64_t> errors() const;
    std::optional<std::uint64_t> mediaSize() const;
    std::optional<std::uint64_t> mediaBackgroundColor() const;
    std::optional<std::uint64_t> mediaTextColor() const;

private:
    QSIInquireDeviceInfoJobInquireReplyStatus() = default;
    qsi::InquireDeviceInfoJob::InquireReply::Status status_;
};

using QSICapabilityDictionary =
    std::map<std::string, std::shared_ptr<QSIInquireDeviceInfoJobInquireReplyCapability>>;

class QSIInquireDeviceInfoJobInquireReply {
public:
    static std::shared_ptr<QSIInquireDeviceInfoJobInquireReply> initWithReply(
        const qsi::InquireDeviceInfoJob::InquireReply& reply) {
        auto r =
            std::shared_ptr<QSIInquireDeviceInfoJobInquireReply>(new QSIInquireDeviceInfoJobInquireReply);
        r->reply_ = reply;
        return r;
    }
    // A new object on every call.
    std::shared_ptr<QSIInquireDeviceInfoJobInquireReplyStatus> status() const {
        return QSIInquireDeviceInfoJobInquireReplyStatus::initWithStatus(reply_.status);
    }
    // Built once; every call gives the same dictionary.
    std::shared_ptr<const QSICapabilityDictionary> capabilities() const;
    static QSIInquireDeviceInfoJobInquireReplyCapabilityType
    QSIInquireDeviceInfoJobInquireReplyCapabilityTypeTransform(
        qsi::InquireDeviceInfoJob::InquireReply::Capability::Type type) {
        return static_cast<QSIInquireDeviceInfoJobInquireReplyCapabilityType>(type);
    }

private:
    QSIInquireDeviceInfoJobInquireReply() = default;
    qsi::InquireDeviceInfoJob::InquireReply reply_;
    mutable std::once_flag once_;
    mutable std::shared_ptr<const QSICapabilityDictionary> capabilitiesStore_;
};

using QSIInquireDeviceInfoJobHandler =
    std::function<void(std::shared_ptr<QSIInquireDeviceInfoJobInquireReply>, QSIInquireDeviceInfoJobResult,
                       std::shared_ptr<QSIErrorDetail>)>;

class QSIInquireDeviceInfoJob {
public:
    static std::shared_ptr<QSIInquireDeviceInfoJob> initPrivateWithQSIInquireDeviceInfoJob(
        std::shared_ptr<qsi::InquireDeviceInfoJob> job, std::shared_ptr<QSIDevice> device) {
        auto j = std::shared_ptr<QSIInquireDeviceInfoJob>(new QSIInquireDeviceInfoJob);
        j->job_ = std::move(job);
        j->device_ = std::move(device);
        return j;
    }
    void inquireWithCompletionHandler(QSIInquireDeviceInfoJobHandler handler);
    void cancel();
    std::shared_ptr<QSIDevice> inquireDevice() const { return device_; }
    std::shared_ptr<qsi::InquireDeviceInfoJob> inquireDeviceInfoJob() const { return job_; }

private:
    QSIInquireDeviceInfoJob() = default;
    std::shared_ptr<qsi::InquireDeviceInfoJob> job_;
    std::shared_ptr<QSIDevice> device_;
};
