#pragma once
// The address-book attributes a label object can show: their stored text
// form, the engine's attribute id, the field name of the address-book link
// and how each is taken from a contact.
#include "Contacts/VCardContact.h"
#include "CoreAttributeId.h"
#include "Enumerable.h"

#include <cstdint>
#include <optional>
#include <string>

class NCWContactType : public EnumerableCase<NCWContactType, 11> {
public:
    enum Case : int { Name, Company, Department, Title, PostCode, Address, Phone, Fax, Mail, URL, Image };
    constexpr NCWContactType(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }

    struct Data {
        CoreAttributeId attribute;
        const char* databaseID;
    };

    static std::optional<NCWContactType> init(const std::string& rawValue);
    // Image reports 0, yet no id leads back to it.
    static std::optional<NCWContactType> initId(CoreAttributeId id);
    static bool isContactAttributeId(CoreAttributeId id);

    std::string rawValue() const;
    CoreAttributeId getCoreAttributeId() const { return data().attribute; }
    Data data() const;
    std::string getContactString(const VCardContact& contact) const;

    // The full name: FN as written, else the name parts in the order the
    // user's language writes them.
    static std::string fullName(const VCardContact& contact);
};
