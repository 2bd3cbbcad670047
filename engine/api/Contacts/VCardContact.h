#pragma once
// One address-book contact as the application hands it to the engine API:
// the values a label can show, with the labels of numbers and addresses.
#include <cstdint>
#include <string>
#include <vector>

// The labels a value may carry; anything else is the user's own text.
namespace VCardLabel {
inline constexpr const char* Home = "home";
inline constexpr const char* Work = "work";
inline constexpr const char* Other = "other";
inline constexpr const char* Mobile = "mobile";
inline constexpr const char* Main = "main";
inline constexpr const char* Pager = "pager";
inline constexpr const char* HomeFax = "homeFax";
inline constexpr const char* WorkFax = "workFax";
}  // namespace VCardLabel

struct VCardPostalAddress {
    std::string street;
    std::string city;
    std::string state;
    std::string postalCode;
    std::string country;
};

template <class Value>
struct VCardLabeledValue {
    std::string label;  // empty when the value has none
    Value value;
};

struct VCardContact {
    std::string identifier;  // UID
    std::string fullName;    // FN as written
    std::string namePrefix, givenName, middleName, familyName, nameSuffix;
    std::string organizationName, departmentName, jobTitle;
    std::vector<VCardLabeledValue<std::string>> phoneNumbers;
    std::vector<VCardLabeledValue<std::string>> emailAddresses;
    std::vector<VCardLabeledValue<std::string>> urlAddresses;
    std::vector<VCardLabeledValue<VCardPostalAddress>> postalAddresses;
    std::vector<uint8_t> imageData;  // the picture's file bytes, empty when none
    std::vector<std::string> categories;  // the groups the card is filed under, each once
};
