#pragma once
// The management-information answers of the tests' connection observers:
// each request goes to the agent of the test's printer, and a missing or
// failed answer is a failed read, as on a real session.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>

#include "agent/QSMMIBAgent.h"

namespace sdktest {

inline bool MibBytes(QSMMIBAgent& agent, const std::string& request, int length, unsigned char* buffer) {
    std::optional<QSMBytes> value;
    if (agent.communicate(request, value, 5) != QSMMIBInterfaceResultSuccess || !value) return false;
    // An empty answer has no bytes to copy, and may have no storage either.
    if (const std::size_t n = std::min(value->size(), std::size_t(std::max(length, 0))); n > 0)
        std::memcpy(buffer, value->data(), n);
    return true;
}

// The same read, giving the size of the value the printer answered (-1 when
// there was none), as the job's observer tells it.
inline int MibBytesSize(QSMMIBAgent& agent, const std::string& request, int length, unsigned char* buffer) {
    std::optional<QSMBytes> value;
    if (agent.communicate(request, value, 5) != QSMMIBInterfaceResultSuccess || !value) return -1;
    // An empty answer has no bytes to copy, and may have no storage either.
    if (const std::size_t n = std::min(value->size(), std::size_t(std::max(length, 0))); n > 0)
        std::memcpy(buffer, value->data(), n);
    return int(value->size());
}

inline bool MibString(QSMMIBAgent& agent, const std::string& request, std::string& reply) {
    std::optional<std::string> value;
    if (agent.communicate(request, value, 5) != QSMMIBInterfaceResultSuccess || !value) return false;
    reply = *value;
    return true;
}

}  // namespace sdktest
