#include "SDKInterface/qsi_inquire_device_info_job.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace qsi {

namespace {
nlohmann::json parseObject(const std::string& text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    return j.is_discarded() || !j.is_object() ? nlohmann::json() : j;
}
}  // namespace

std::unique_ptr<std::string> InquireDeviceInfoJob_InquireReply_Status_decode(const std::string& json,
                                                                             const std::string& key) {
    const auto o = parseObject(json);
    if (!o.is_object()) return nullptr;
    auto it = o.find(key);
    if (it == o.end() || !it->is_string()) return nullptr;
    return std::make_unique<std::string>(it->get<std::string>());
}

std::set<InquireDeviceInfoJob::InquireReply::Status::Error>
InquireDeviceInfoJob::InquireReply::Status::errors() const {
    std::set<Error> out;
    const auto o = parseObject(data);
    if (!o.is_object()) return out;
    auto it = o.find(errors_key);
    if (it == o.end() || !it->is_array()) return out;
    for (const auto& e : *it) {
        if (!e.is_number()) continue;
        // Every number is kept, truncated toward zero, as the 32-bit error
        // of its low bits: -1 is 0xFFFFFFFF, as the enumeration stores it.
        // Only a number beyond 64-bit integers has no defined conversion.
        std::int64_t n;
        if (e.is_number_unsigned()) {
            n = static_cast<std::int64_t>(e.get<std::uint64_t>());
        } else if (e.is_number_integer()) {
            n = e.get<std::int64_t>();
        } else {
            const double d = std::trunc(e.get<double>());
            if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) continue;
            n = static_cast<std::int64_t>(d);
        }
        out.insert(static_cast<Error>(static_cast<std::uint32_t>(n)));
    }
    return out;
}

std::unique_ptr<zd::element::MediaSize::Number> InquireDeviceInfoJob::InquireReply::Status::media_size()
    const {
    auto s = InquireDeviceInfoJob_InquireReply_Status_decode(data, "MediaSize");
    if (!s) return nullptr;
    return std::make_unique<zd::element::MediaSize::Number>(
        zd::element::MediaSize::convertToNumber(s->c_str()));
}

std::unique_ptr<zd::element::MediaBackgroundColor::Number>
InquireDeviceInfoJob::InquireReply::Status::media_background_color() const {
    auto s = InquireDeviceInfoJob_InquireReply_Status_decode(data, "MediaBackgroundColor");
    if (!s) return nullptr;
    return std::make_unique<zd::element::MediaBackgroundColor::Number>(
        zd::element::MediaBackgroundColor::convertToNumber(s->c_str()));
}

std::unique_ptr<zd::element::MediaTextColor::Number>
InquireDeviceInfoJob::InquireReply::Status::media_text_color() const {
    auto s = InquireDeviceInfoJob_InquireReply_Status_decode(data, "MediaTextColor");
    if (!s) return nullptr;
    return std::make_unique<zd::element::MediaTextColor::Number>(
        zd::element::MediaTextColor::convertToNumber(s->c_str()));
}

void InquireDeviceInfoJob::inquire(Handler& handler) {
    const auto detail =
        std::make_unique<error::Detail>(error::Level::Error, error::Cause::System, "no function");
    if (handler) handler(InquireReply(), Error, detail);
}

}  // namespace qsi
