// vCard text through the contact reader, with small limits so the size checks
// are reached too, then every read contact through the attribute texts.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Contacts/VCardReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    VCardReader::Limits small;
    small.maxCardBytes = 4096;
    small.maxPropertiesPerCard = 64;
    small.maxImageBytes = 1024;
    small.maxCards = 16;
    for (const VCardReader::Limits& limits : {VCardReader::Limits{}, small}) {
        const VCardReader::Result result = VCardReader::read(text, limits);
        for (const VCardContact& c : result.contacts) {
            size_t total = c.fullName.size() + c.familyName.size() + c.imageData.size();
            for (const auto& p : c.phoneNumbers) total += p.label.size() + p.value.size();
            for (const auto& a : c.postalAddresses) total += a.value.street.size() + a.value.postalCode.size();
            if (total == SIZE_MAX) return 1;
        }
    }
    return 0;
}
