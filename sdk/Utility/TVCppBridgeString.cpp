/*
 * Copies text between plain and optional strings. stringWithCppString first runs isValidUtf8 over
 * the whole text, while CppString and CppStringPtr copy without that check.
 */
#include "Utility/TVCppBridgeString.h"

namespace wrap_util {

bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n;
        char32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            // n counts the continuation bytes and cp starts with the lead byte's payload bits:
            // 0xC3 0xA9 gives n = 1 and cp = 3, then (3 << 6) | 0x29 = 0xE9.
            n = 1, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3, cp = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte is at i + n, so a sequence cut off by the end is refused
        // before it is read.
        if (i + n >= s.size()) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            unsigned char t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point.
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

std::optional<std::string> stringWithCppString(const std::string& text) {
    if (!isValidUtf8(text)) return std::nullopt;
    return text;
}

std::string CppString(const std::optional<std::string>& text) {
    return text ? *text : std::string();
}

std::unique_ptr<std::string> CppStringPtr(const std::optional<std::string>& text) {
    if (!text) return nullptr;
    return std::make_unique<std::string>(*text);
}

}  // namespace wrap_util
