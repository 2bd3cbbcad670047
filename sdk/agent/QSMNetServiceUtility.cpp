#include <regex>

#include <arpa/inet.h>

#include "agent/QSMNetService.h"

std::string QSMNetServiceUtility::getModelName(const QSMNetService& service) {
    static const std::regex pattern("Tavimo |\\s*\\[.*");
    return std::regex_replace(service.name, pattern, "");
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
