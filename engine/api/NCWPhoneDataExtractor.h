#pragma once
// Picks the phone and the fax number out of a contact's labelled numbers.
#include "Contacts/VCardContact.h"

#include <optional>
#include <string>
#include <vector>

class NCWPhoneDataExtractor {
public:
    using Numbers = std::vector<VCardLabeledValue<std::string>>;

    explicit NCWPhoneDataExtractor(Numbers phoneNumbers) : phoneNumbers(std::move(phoneNumbers)) {}

    static bool isFaxLabel(const std::optional<std::string>& label) {
        return label && (*label == VCardLabel::HomeFax || *label == VCardLabel::WorkFax);
    }
    // The first fax number, or the first that is not one, as the contact
    // holds it; the count does not change the walk.
    std::string faxNumberFromLabel(const Numbers& phoneNumber, int64_t count) const;
    std::string phoneNumberFromLabel(const Numbers& phoneNumber, int64_t count) const;

    Numbers phoneNumbers;
};
