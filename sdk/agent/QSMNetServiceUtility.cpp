#include <cctype>

#include <arpa/inet.h>

#include "agent/QSMNetService.h"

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
        while (j < s.size() && std::isspace(static_cast<unsigned char>(s[j]))) ++j;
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
