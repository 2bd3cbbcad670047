#include "SDKInterface/QSIInquireDeviceInfoJob.h"

#include <stdexcept>

#include "SDKInterface/QSIInquireDeviceInfoJobGenerator.h"
#include "Utility/TVCppBridgeData.h"
#include "agent/QSMDeviceWrapper.h"

const zd::Bimap<qsi::InquireDeviceInfoJob::Result, QSIInquireDeviceInfoJobResult>&
QSIInquireDeviceInfoJobResultTransMap() {
    static const zd::Bimap<qsi::InquireDeviceInfoJob::Result, QSIInquireDeviceInfoJobResult> map{
        {qsi::InquireDeviceInfoJob::Success, QSIInquireDeviceInfoJobResultSuccess},
        {qsi::InquireDeviceInfoJob::Error, QSIInquireDeviceInfoJobResultError},
        {qsi::InquireDeviceInfoJob::Canceled, QSIInquireDeviceInfoJobResultCanceled}};
    return map;
}

const zd::Bimap<qsi::InquireDeviceInfoJobGenerator::GenerateResult,
                QSIInquireDeviceInfoJobGeneratorGenerateResult>&
QSIInquireDeviceInfoJobGeneratorResultTransMap() {
    using G = qsi::InquireDeviceInfoJobGenerator;
    static const zd::Bimap<G::GenerateResult, QSIInquireDeviceInfoJobGeneratorGenerateResult> map{
        {G::Success, QSIInquireDeviceInfoJobGeneratorGenerateResultSuccess},
        {G::Warning, QSIInquireDeviceInfoJobGeneratorGenerateResultWarning},
        {G::Error, QSIInquireDeviceInfoJobGeneratorGenerateResultError}};
    return map;
}

const zd::Bimap<qsi::InquireDeviceInfoJobGenerator::InquireCategory,
                QSIInquireDeviceInfoJobGeneratorInquireCategory>&
QSIInquireDeviceInfoJobGeneratorInquireCategoryTransMap() {
    using G = qsi::InquireDeviceInfoJobGenerator;
    static const zd::Bimap<G::InquireCategory, QSIInquireDeviceInfoJobGeneratorInquireCategory> map{
        {G::StatusAndCapabilities, QSIInquireDeviceInfoJobGeneratorInquireCategoryStatusAndCapabilities}};
    return map;
}

QSIInquireDeviceInfoJobInquireReplyStatusError QSIInquireDeviceInfoJobInquireReplyStatusErrorForCpp(
    qsi::InquireDeviceInfoJob::InquireReply::Status::Error error) {
    return static_cast<QSIInquireDeviceInfoJobInquireReplyStatusError>(error);
}

// Capabilities and their typed views.

std::shared_ptr<QSIDeviceCapabilityFeature> QSIInquireDeviceInfoJobInquireReplyCapability::getFeature()
    const {
    if (type_ != QSIInquireDeviceInfoJobInquireReplyCapabilityTypeFeature) return nullptr;
    return QSIDeviceCapabilityFeature::initWithInquireDeviceInfoJobInquireReplyCapability(shared_from_this());
}
std::shared_ptr<QSIDeviceCapabilityParameter> QSIInquireDeviceInfoJobInquireReplyCapability::getParameter()
    const {
    if (type_ != QSIInquireDeviceInfoJobInquireReplyCapabilityTypeParameter) return nullptr;
    return QSIDeviceCapabilityParameter::initWithInquireDeviceInfoJobInquireReplyCapability(
        shared_from_this());
}
std::shared_ptr<QSIDeviceCapabilityProperty> QSIInquireDeviceInfoJobInquireReplyCapability::getProperty()
    const {
    if (type_ != QSIInquireDeviceInfoJobInquireReplyCapabilityTypeProperty) return nullptr;
    return QSIDeviceCapabilityProperty::initWithInquireDeviceInfoJobInquireReplyCapability(
        shared_from_this());
}

std::optional<nlohmann::json> QSIDeviceCapability::parse(bool fragments) const {
    if (!raw_) return std::nullopt;
    auto j = nlohmann::json::parse(raw_->data(), nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    if (!fragments && !j.is_array() && !j.is_object()) return std::nullopt;
    return j;
}

std::shared_ptr<QSIDeviceCapabilityParameter>
QSIDeviceCapabilityParameter::initWithInquireDeviceInfoJobInquireReplyCapability(
    std::shared_ptr<const QSIInquireDeviceInfoJobInquireReplyCapability> raw) {
    auto p = std::shared_ptr<QSIDeviceCapabilityParameter>(new QSIDeviceCapabilityParameter(std::move(raw)));
    p->parsed_ = p->parse(false);
    return p;
}

namespace {
// The platform reader takes true and false for numbers as well.
std::optional<double> asNumber(const nlohmann::json& j) {
    if (j.is_boolean()) return j.get<bool>() ? 1.0 : 0.0;
    if (j.is_number()) return j.get<double>();
    return std::nullopt;
}
}  // namespace

std::optional<double> QSIDeviceCapabilityParameter::number(const char* key) const {
    if (!parsed_ || !parsed_->is_object()) return std::nullopt;
    auto it = parsed_->find(key);
    return it == parsed_->end() ? std::nullopt : asNumber(*it);
}

std::optional<double> QSIDeviceCapabilityProperty::getNumber() const {
    auto j = parse(true);
    if (!j || !j->is_array() || j->size() != 1) return std::nullopt;
    return asNumber((*j)[0]);
}
std::optional<std::string> QSIDeviceCapabilityProperty::getString() const {
    auto j = parse(true);
    if (!j || !j->is_string()) return std::nullopt;
    return j->get<std::string>();
}
std::optional<nlohmann::json> QSIDeviceCapabilityProperty::getArray() const {
    auto j = parse(false);
    return j && j->is_array() ? j : std::nullopt;
}
std::optional<nlohmann::json> QSIDeviceCapabilityProperty::getDictionary() const {
    auto j = parse(false);
    return j && j->is_object() ? j : std::nullopt;
}

// Status and reply.

std::set<std::uint64_t> QSIInquireDeviceInfoJobInquireReplyStatus::errors() const {
    return wrap_util::convertToNSset(status_.errors(), QSIInquireDeviceInfoJobInquireReplyStatusErrorForCpp);
}
std::optional<std::uint64_t> QSIInquireDeviceInfoJobInquireReplyStatus::mediaSize() const {
    auto n = status_.media_size();
    return n ? std::optional<std::uint64_t>(*n) : std::nullopt;
}
std::optional<std::uint64_t> QSIInquireDeviceInfoJobInquireReplyStatus::mediaBackgroundColor() const {
    auto n = status_.media_background_color();
    return n ? std::optional<std::uint64_t>(*n) : std::nullopt;
}
std::optional<std::uint64_t> QSIInquireDeviceInfoJobInquireReplyStatus::mediaTextColor() const {
    auto n = status_.media_text_color();
    return n ? std::optional<std::uint64_t>(*n) : std::nullopt;
}

std::shared_ptr<const QSICapabilityDictionary> QSIInquireDeviceInfoJobInquireReply::capabilities() const {
    std::call_once(once_, [this] {
        auto d = std::make_shared<QSICapabilityDictionary>();
        for (const auto& [key, c] : reply_.capabilities)
            (*d)[key] = QSIInquireDeviceInfoJobInquireReplyCapability::create(
                QSIInquireDeviceInfoJobInquireReplyCapabilityTypeTransform(c.type), c.data);
        capabilitiesStore_ = std::move(d);
    });
    return capabilitiesStore_;
}

// Job and generator.

void QSIInquireDeviceInfoJob::inquireWithCompletionHandler(QSIInquireDeviceInfoJobHandler handler) {
    auto job = job_;
    if (!job) return;
    qsi::InquireDeviceInfoJob::Handler adapter = [handler](
                                                     const qsi::InquireDeviceInfoJob::InquireReply& reply,
                                                     qsi::InquireDeviceInfoJob::Result result,
                                                     const std::unique_ptr<qsi::error::Detail>& detail) {
        if (!handler) return;
        handler(QSIInquireDeviceInfoJobInquireReply::initWithReply(reply),
                QSIInquireDeviceInfoJobResultTransMap().forword(result),
                QSIErrorDetail::errorDetailWithCppErrorDetailPtr(detail));
    };
    try {
        job->inquire(adapter);
    } catch (...) {
    }
}

void QSIInquireDeviceInfoJob::cancel() {
    if (auto job = job_) job->cancel();
}

std::shared_ptr<QSIInquireDeviceInfoJobGenerator> QSIInquireDeviceInfoJobGenerator::create() {
    auto g = std::shared_ptr<QSIInquireDeviceInfoJobGenerator>(new QSIInquireDeviceInfoJobGenerator);
    g->generator_ = qsi::InquireDeviceInfoJobGenerator::create();
    return g;
}

std::shared_ptr<QSIInquireDeviceInfoJobGeneratorResult> QSIInquireDeviceInfoJobGenerator::generateWithDevice(
    const std::shared_ptr<QSIDevice>& device, QSIInquireDeviceInfoJobGeneratorInquireCategory category) {
    auto out = std::make_shared<QSIInquireDeviceInfoJobGeneratorResult>();
    qsi::InquireDeviceInfoJobGenerator::InquireCategory core;
    try {
        core = QSIInquireDeviceInfoJobGeneratorInquireCategoryTransMap().back(category);
    } catch (const std::out_of_range&) {
        // No exception leaves the SDK: an unknown category makes no job.
        out->result = QSIInquireDeviceInfoJobGeneratorGenerateResultError;
        return out;
    }
    auto core_device = std::make_shared<qsm::DeviceWrapper>(device);
    auto [job, result, detail] = generator_->generate(core_device, core);
    out->result = QSIInquireDeviceInfoJobGeneratorResultTransMap().forword(result);
    if (job) out->job = QSIInquireDeviceInfoJob::initPrivateWithQSIInquireDeviceInfoJob(job, device);
    out->errorDetail = QSIErrorDetail::errorDetailWithCppErrorDetailPtr(detail);
    return out;
}
