#include "agent/QSMMIBAgent.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "SDKInterface/QSISettings.h"

namespace {

double defaultBudget() {
    return QSISettings::read([](const QSISettings& s) { return s.mibTimeout; });
}

// The number of one piece of a dotted object name, as strtoul reads it,
// truncated to 16 bits. Every status read names its object: a piece of a
// few digits alone, as they all are, is read here without copying it out.
std::uint16_t oidPiece(const char* piece, std::size_t length) {
    if (length > 0 && length <= 9) {
        std::uint32_t value = 0;
        std::size_t k = 0;
        for (; k < length && piece[k] >= '0' && piece[k] <= '9'; ++k)
            value = 10 * value + std::uint32_t(piece[k] - '0');
        if (k == length) return static_cast<std::uint16_t>(value);
    }
    // Signs, spaces, letters and long numbers as strtoul takes them; an
    // empty or non-numeric piece is 0.
    const std::string text(piece, length);
    return static_cast<std::uint16_t>(std::strtoul(text.c_str(), nullptr, 10));
}

// The object the dotted name names, as a table of one for ask(table). A name
// of more pieces than an object name holds is refused before anything is
// sent.
template <typename Ask>
QSMMIBInterfaceResult withObject(const std::string& oid, std::int32_t type, TVSNMPManagerAdder proc,
                                 Ask&& ask) {
    std::array<std::uint16_t, kSnmpMaxOidLength> ids;
    std::size_t count = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = oid.find('.', start);
        const std::size_t end = dot == std::string::npos ? oid.size() : dot;
        if (count == ids.size()) return QSMMIBInterfaceResultError;
        ids[count++] = oidPiece(oid.data() + start, end - start);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    TVSNMPManagerVariable variable;
    variable.type = type;
    variable.oid.length = variable.oid.capacity = static_cast<std::uint16_t>(count);
    variable.oid.ids = ids.data();
    TVSNMPManagerKeyProc keyProc{oid.c_str(), proc};
    const TVSNMPManagerTable table{&variable, 1, &keyProc};
    return ask(table);
}

// attempt() again while it goes unanswered, the budget lasts and the job is
// not cancelled.
template <typename Attempt>
QSMMIBInterfaceResult retried(double timeoutSec, Attempt&& attempt) {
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
        QSMMIBInterfaceResult r = attempt();
        if (r != QSMMIBInterfaceResultTimeout) return r;
        unanswered.tell();
        // An attempt that fails at once (no address) must not spin the
        // processor for the whole budget.
        QSIJobWaits::sleepFor(QSISettings::current().waitStep);
    }
    return QSMMIBInterfaceResultTimeout;
}

QSMMIBInterfaceResult resultOf(std::uint8_t commFailure, std::int32_t errorStatus, std::int32_t errorIndex) {
    if (commFailure) return QSMMIBInterfaceResultTimeout;
    if (errorStatus == 0 && errorIndex == 0) return QSMMIBInterfaceResultSuccess;
    return QSMMIBInterfaceResultError;
}

}  // namespace

QSMMIBInterfaceResult QSMMIBAgent::query(const std::optional<std::string>& address, const std::string& oid,
                                         std::int32_t type, TVSNMPManagerAdder proc,
                                         std::optional<nlohmann::json>& info, double timeoutSec) {
    return withObject(oid, type, proc, [&](const TVSNMPManagerTable& table) {
        return query(address, table, info, timeoutSec);
    });
}

QSMMIBInterfaceResult QSMMIBAgent::query(const std::optional<std::string>& address,
                                         const TVSNMPManagerTable& table, std::optional<nlohmann::json>& info,
                                         double timeoutSec) {
    return retried(timeoutSec, [&] { return query(address, table, info); });
}

QSMMIBInterfaceResult QSMMIBAgent::query(const std::optional<std::string>& address,
                                         const TVSNMPManagerTable& table,
                                         std::optional<nlohmann::json>& info) {
    std::uint8_t commFailure = 0;
    std::int32_t errorStatus = 0, errorIndex = 0;
    info = TVSNMPManagerCreateNetDeviceUnicastOnce(&table, address ? address->c_str() : nullptr, &commFailure,
                                                   &errorStatus, &errorIndex);
    return resultOf(commFailure, errorStatus, errorIndex);
}

QSMMIBInterfaceResult QSMMIBAgent::communicate(const std::string& oid, std::optional<QSMBytes>& outputData,
                                               std::uint64_t timeoutSec) {
    // The dictionary's key is the name up to a zero byte in it, and a name
    // with one is looked up whole: it finds nothing there.
    if (oid.find('\0') != std::string::npos) {
        std::optional<nlohmann::json> info;
        auto r = query(ipAddress_, oid, kSnmpTypeOctetString, TVSNMPManagerAddBytes, info,
                       static_cast<double>(timeoutSec));
        if (r == QSMMIBInterfaceResultSuccess) outputData.reset();
        return r;
    }
    // Three reads a printed page: their bytes come without a dictionary.
    std::optional<QSMBytes> got;
    auto r =
        withObject(oid, kSnmpTypeOctetString, TVSNMPManagerAddBytes, [&](const TVSNMPManagerTable& table) {
            return retried(static_cast<double>(timeoutSec), [&] {
                std::uint8_t commFailure = 0;
                std::int32_t errorStatus = 0, errorIndex = 0;
                got = TVSNMPManagerGetBytesOnce(&table, ipAddress_ ? ipAddress_->c_str() : nullptr,
                                                &commFailure, &errorStatus, &errorIndex);
                return resultOf(commFailure, errorStatus, errorIndex);
            });
        });
    if (r == QSMMIBInterfaceResultSuccess) outputData = std::move(got);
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
