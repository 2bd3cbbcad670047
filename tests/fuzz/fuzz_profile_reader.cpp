// A UTF-16 profile file such as the media-colour file: every section, key
// and value the reader gives, and each value parsed as a colour entry.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "files/ProfileString.h"
#include "printer/device/CNXPrinter.h"
#include "printer/device/MediaColorItem.h"

namespace {

std::vector<std::u16string> Split(const char16_t* buffer, unsigned length) {
    std::vector<std::u16string> items;
    for (unsigned i = 0; i < length && buffer[i];) {
        std::u16string item(buffer + i);
        i += unsigned(item.size()) + 1;
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ngxcore;
    if (size > (1u << 20)) return 0;
    const std::string path = fuzz::WriteScratch("input.ini", data, size);
    const char16_t empty[] = u"";
    // Small buffers as well as the media-colour reader's own sizes, so that
    // the cut lists are reached.
    for (unsigned listSize : {3u, 17u, 4096u}) {
        std::vector<char16_t> sections(listSize), keys(listSize);
        const unsigned n = GetPrivateProfileStringT<char16_t>(nullptr, nullptr, empty, sections.data(),
                                                              listSize, path.c_str());
        int asked = 0;
        for (const std::u16string& section : Split(sections.data(), n)) {
            const unsigned k = GetPrivateProfileStringT<char16_t>(section.c_str(), nullptr, empty,
                                                                  keys.data(), listSize, path.c_str());
            for (const std::u16string& key : Split(keys.data(), k)) {
                if (++asked > 200) break;
                char16_t value[260] = {};
                const unsigned v = GetPrivateProfileStringT<char16_t>(section.c_str(), key.c_str(), empty,
                                                                      value, 260, path.c_str());
                if (v >= 260) __builtin_trap();
                _MEDIA_COLOR_ITEM item{};
                CNXPrinter::StringToMediaColorItem(value, &item);
            }
        }
    }
    return 0;
}
