#include <cstdint>

#include <arpa/inet.h>

#include "agent/QSMNetService.h"

namespace {

// The byte length of the white space character that starts at `at`, 0 when
// none does. Service names are UTF-8 and the platform's "\s" is Unicode
// white space, so a no-break or an ideographic space counts as well as the
// ASCII ones.
std::size_t whiteSpaceAt(const std::string& s, std::size_t at) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[at + k]); };
    const std::size_t left = s.size() - at;
    const std::uint8_t b0 = byte(0);
    if (b0 == ' ' || (b0 >= 0x09 && b0 <= 0x0D)) return 1;
    if (b0 == 0xC2 && left >= 2 && (byte(1) == 0x85 || byte(1) == 0xA0)) return 2;
    if (left < 3) return 0;
    const std::uint32_t c = (b0 & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
    if ((b0 & 0xF0) != 0xE0 || (byte(1) & 0xC0) != 0x80 || (byte(2) & 0xC0) != 0x80) return 0;
    const bool white = c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
                       c == 0x202F || c == 0x205F || c == 0x3000;
    return white ? 3 : 0;
}

}  // namespace

// Removes every match of "Tavimo |\s*\[.*", scanning from the left as a
// regular-expression replacement does.
std::string QSMNetServiceUtility::getModelName(const QSMNetService& service) {
    const std::string& s = service.name;
    const std::string maker = "Tavimo ";
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s.compare(i, maker.size(), maker) == 0) {
            i += maker.size();
            continue;
        }
        std::size_t j = i;
        for (std::size_t n; j < s.size() && (n = whiteSpaceAt(s, j)) > 0;) j += n;
        if (j < s.size() && s[j] == '[') break;
        out.push_back(s[i++]);
    }
    return out;
}

std::optional<std::string> QSMNetServiceUtility::getIPv4String(const QSMNetService& service) {
    for (const auto& a : service.addresses) {
        in_addr v4;
        if (inet_pton(AF_INET, a.c_str(), &v4) == 1) {
            char text[INET_ADDRSTRLEN];
            if (inet_ntop(AF_INET, &v4, text, sizeof text)) return std::string(text);
        }
    }
    return std::nullopt;
}
