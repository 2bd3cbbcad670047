#include "agent/QSMMIBAgent.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "SDKInterface/QSISettings.h"

namespace {

double defaultBudget() {
    return QSISettings::current().mibTimeout;
}

}  // namespace

QSMMIBInterfaceResult QSMMIBAgent::query(const std::optional<std::string>& address, const std::string& oid,
                                         std::int32_t type, TVSNMPManagerAdder proc,
                                         std::optional<nlohmann::json>& info, double timeoutSec) {
    std::vector<std::uint16_t> ids;
    std::size_t start = 0;
    for (;;) {
        std::size_t dot = oid.find('.', start);
        std::string piece = oid.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // Truncated to 16 bits; an empty or non-numeric piece is 0.
        ids.push_back(static_cast<std::uint16_t>(std::strtoul(piece.c_str(), nullptr, 10)));
        if (ids.size() > static_cast<std::size_t>(kSnmpMaxOidLength)) return QSMMIBInterfaceResultError;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    TVSNMPManagerVariable variable;
    variable.type = type;
    variable.oid.length = variable.oid.capacity = static_cast<std::uint16_t>(ids.size());
    variable.oid.ids = ids.data();
    TVSNMPManagerKeyProc keyProc{oid.c_str(), proc};
    TVSNMPManagerTable table{&variable, 1, &keyProc};
    return query(address, table, info, timeoutSec);
}

QSMMIBInterfaceResult QSMMIBAgent::query(const std::optional<std::string>& address,
                                         const TVSNMPManagerTable& table, std::optional<nlohmann::json>& info,
                                         double timeoutSec) {
    auto clock = QSIClock::current();
    const double startTime = clock->now();
    // Once an attempt has gone unanswered, the job hears that the printer
    // does not answer until this read ends, however it ends.
    struct Unanswered {
        bool told = false;
        void tell() {
            if (!told) QSIJobWaits::unanswered(true);
            told = true;
        }
        ~Unanswered() {
            if (told) QSIJobWaits::unanswered(false);
        }
    } unanswered;
    while (std::floor(clock->now() - startTime) < timeoutSec && !QSIJobWaits::cancelled()) {
        QSMMIBInterfaceResult r = query(address, table, info);
        if (r != QSMMIBInterfaceResultTimeout) return r;
        unanswered.tell();
        // An attempt that fails at once (no address) must not spin the
        // processor for the whole budget.
        QSIJobWaits::sleepFor(QSISettings::current().waitStep);
    }
    return QSMMIBInterfaceResultTimeout;
}

QSMMIBInterfaceResult QSMMIBAgent::query(const std::optional<std::string>& address,
                                         const TVSNMPManagerTable& table,
                                         std::optional<nlohmann::json>& info) {
    std::uint8_t commFailure = 0;
    std::int32_t errorStatus = 0, errorIndex = 0;
    info = TVSNMPManagerCreateNetDeviceUnicastOnce(&table, address ? address->c_str() : nullptr, &commFailure,
                                                   &errorStatus, &errorIndex);
    if (commFailure) return QSMMIBInterfaceResultTimeout;
    if (errorStatus == 0 && errorIndex == 0) return QSMMIBInterfaceResultSuccess;
    return QSMMIBInterfaceResultError;
}

QSMMIBInterfaceResult QSMMIBAgent::communicate(const std::string& oid, std::optional<QSMBytes>& outputData,
                                               std::uint64_t timeoutSec) {
    std::optional<nlohmann::json> info;
    auto r = query(ipAddress_, oid, kSnmpTypeOctetString, TVSNMPManagerAddBytes, info,
                   static_cast<double>(timeoutSec));
    if (r == QSMMIBInterfaceResultSuccess) {
        outputData.reset();
        if (info && info->contains(oid) && (*info)[oid].is_binary()) {
            const auto& b = (*info)[oid].get_binary();
            outputData = QSMBytes(b.begin(), b.end());
        }
    }
    return r;
}

QSMMIBInterfaceResult QSMMIBAgent::communicate(const std::string& oid, std::optional<QSMBytes>& outputData) {
    return communicate(oid, outputData, static_cast<std::uint64_t>(defaultBudget()));
}

// The number and text forms read the object like the byte form and convert
// its value: a number from an INTEGER, a text from an OCTET STRING.
QSMMIBInterfaceResult QSMMIBAgent::communicate(const std::string& oid, std::int32_t& outputInt,
                                               std::uint64_t timeoutSec) {
    std::optional<nlohmann::json> info;
    auto r = query(ipAddress_, oid, kSnmpTypeInteger, TVSNMPManagerAddNumber, info,
                   static_cast<double>(timeoutSec));
    if (r != QSMMIBInterfaceResultSuccess) return r;
    if (!info || !info->contains(oid) || !(*info)[oid].is_number()) return QSMMIBInterfaceResultError;
    outputInt = static_cast<std::int32_t>((*info)[oid].get<std::uint32_t>());
    return r;
}

QSMMIBInterfaceResult QSMMIBAgent::communicate(const std::string& oid, std::int32_t& outputInt) {
    return communicate(oid, outputInt, static_cast<std::uint64_t>(defaultBudget()));
}

QSMMIBInterfaceResult QSMMIBAgent::communicate(const std::string& oid,
                                               std::optional<std::string>& outputString,
                                               std::uint64_t timeoutSec) {
    std::optional<nlohmann::json> info;
    auto r = query(ipAddress_, oid, kSnmpTypeOctetString, TVSNMPManagerAddString, info,
                   static_cast<double>(timeoutSec));
    if (r != QSMMIBInterfaceResultSuccess) return r;
    if (!info || !info->contains(oid) || !(*info)[oid].is_string()) return QSMMIBInterfaceResultError;
    outputString = (*info)[oid].get<std::string>();
    return r;
}

QSMMIBInterfaceResult QSMMIBAgent::communicate(const std::string& oid,
                                               std::optional<std::string>& outputString) {
    return communicate(oid, outputString, static_cast<std::uint64_t>(defaultBudget()));
}
