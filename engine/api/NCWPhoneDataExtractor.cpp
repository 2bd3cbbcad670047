/*
 * Each search returns the first number whose label qualifies, or an empty string when none does.
 */
#include "NCWPhoneDataExtractor.h"

namespace {

// An empty label becomes no label, which isFaxLabel rejects, so an unlabelled number counts as a
// phone number.
std::optional<std::string> LabelOf(const VCardLabeledValue<std::string>& v) {
    if (v.label.empty()) return std::nullopt;
    return v.label;
}

}  // namespace

std::string NCWPhoneDataExtractor::faxNumberFromLabel(const Numbers& phoneNumber, int64_t) const {
    for (const auto& n : phoneNumber)
        if (isFaxLabel(LabelOf(n))) return n.value;
    return "";
}

std::string NCWPhoneDataExtractor::phoneNumberFromLabel(const Numbers& phoneNumber, int64_t) const {
    for (const auto& n : phoneNumber)
        if (!isFaxLabel(LabelOf(n))) return n.value;
    return "";
}
