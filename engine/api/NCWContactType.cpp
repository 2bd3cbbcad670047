#include "NCWContactType.h"

#include "CurrentLanguage.h"
#include "NCWPhoneDataExtractor.h"
#include "NCWPostalDataExtractor.h"

namespace {

struct Row {
    const char* raw;
    NCWContactType::Data data;
};
constexpr Row kRows[NCWContactType::kCaseCount] = {
    {"1", {1, "Name"}},        {"2", {2, "Company"}},  {"3", {3, "Department"}}, {"4", {4, "Title"}},
    {"10", {10, "PostCode"}},  {"11", {11, "Address"}}, {"12", {12, "Phone"}},     {"13", {13, "Fax"}},
    {"14", {14, "Mail"}},      {"37", {37, "URL"}},    {"Photo", {0, "Image"}},
};

void Append(std::string& out, const std::string& part) {
    if (part.empty()) return;
    if (!out.empty()) out += ' ';
    out += part;
}

}  // namespace

std::optional<NCWContactType> NCWContactType::init(const std::string& rawValue) {
    for (NCWContactType t : values())
        if (rawValue == kRows[t.position()].raw) return t;
    return std::nullopt;
}

std::optional<NCWContactType> NCWContactType::initId(int64_t id) {
    if (!isContactAttributeId(id)) return std::nullopt;
    for (NCWContactType t : values())
        if (t.getCoreAttributeId() == id) return t;
    return std::nullopt;
}

bool NCWContactType::isContactAttributeId(int64_t id) {
    switch (id) {
    case 1: case 2: case 3: case 4: case 10: case 11: case 12: case 13: case 14: case 37:
        return true;
    default:
        return false;
    }
}

std::string NCWContactType::rawValue() const { return kRows[position()].raw; }
NCWContactType::Data NCWContactType::data() const { return kRows[position()].data; }

std::string NCWContactType::fullName(const VCardContact& contact) {
    if (!contact.fullName.empty()) return contact.fullName;
    const std::string language = CurrentLanguageTag();
    const std::string code = language.substr(0, language.find('-'));
    std::string out;
    if (code == "ja" || code == "zh" || code == "ko") {
        for (const std::string* p : {&contact.namePrefix, &contact.familyName, &contact.middleName,
                                     &contact.givenName, &contact.nameSuffix})
            Append(out, *p);
    } else {
        for (const std::string* p : {&contact.namePrefix, &contact.givenName, &contact.middleName,
                                     &contact.familyName, &contact.nameSuffix})
            Append(out, *p);
    }
    return out;
}

std::string NCWContactType::getContactString(const VCardContact& contact) const {
    const NCWPostalDataExtractor postal(contact);
    const NCWPhoneDataExtractor phones(contact.phoneNumbers);
    const auto count = static_cast<int64_t>(contact.phoneNumbers.size());
    switch (value()) {
    case Name: return fullName(contact);
    case Company: return contact.organizationName;
    case Department: return contact.departmentName;
    case Title: return contact.jobTitle;
    case PostCode: return postal.postCode();
    case Address: return postal.address();
    case Phone: return count == 0 ? "" : phones.phoneNumberFromLabel(phones.phoneNumbers, count);
    case Fax: return count == 0 ? "" : phones.faxNumberFromLabel(phones.phoneNumbers, count);
    case Mail: return contact.emailAddresses.empty() ? "" : contact.emailAddresses.front().value;
    case URL: return contact.urlAddresses.empty() ? "" : contact.urlAddresses.front().value;
    case Image: return "";
    }
    return "";
}
