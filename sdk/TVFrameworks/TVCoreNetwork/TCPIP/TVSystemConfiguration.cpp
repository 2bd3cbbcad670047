// The network configuration from getifaddrs, watched over netlink.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "TVFrameworks/TVCoreNetwork/TCPIP/TVSocketControl.h"

namespace {

// Turns the results of getifaddrs into a JSON array with one object per interface and address
// family, and answers queries about it. currentList builds the array afresh;
// TVSCCopyCurrentLocalAddressList hands it straight to the caller, while
// TVSCSetupMonitoringNotification stores it in a shared list that a detached thread replaces after
// netlink messages. TVSCCopyMoniotringLocalIPAddress searches a copy of that shared list, so it
// finds nothing until the set-up has run. The TVSCUtil functions read only the list passed to
// them.
struct IfAddrsDeleter {
    void operator()(ifaddrs* a) const { freeifaddrs(a); }
};

struct AddrInfoDeleter {
    void operator()(addrinfo* a) const { freeaddrinfo(a); }
};

// A null address or another family gives the empty text, because the buffer starts zeroed.
// currentList pushes that too, so a missing netmask still takes its place in the array.
std::string text(const sockaddr* a) {
    if (!a) return std::string();
    char buf[INET6_ADDRSTRLEN] = {0};
    if (a->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a)->sin_addr, buf, sizeof buf);
    else if (a->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr, buf, sizeof buf);
    return buf;
}

// Counts the set bits, which is the prefix length because a mask's ones are contiguous:
// ffff:ffff:ffff:ffff:: has 8 bytes of 8 bits, so 64.
int prefixLength(const sockaddr* mask) {
    if (!mask || mask->sa_family != AF_INET6) return 0;
    const auto* b = reinterpret_cast<const sockaddr_in6*>(mask)->sin6_addr.s6_addr;
    int n = 0;
    for (int i = 0; i < 16; ++i) n += __builtin_popcount(b[i]);
    return n;
}

std::optional<nlohmann::json> currentList() {
    ifaddrs* raw = nullptr;
    if (getifaddrs(&raw) != 0) return std::nullopt;
    std::unique_ptr<ifaddrs, IfAddrsDeleter> all(raw);
    // One entry per interface and family, in the order first seen.
    std::vector<std::pair<std::string, nlohmann::json>> entries;
    // The reference points into the vector and may dangle once a later call adds an entry, so use
    // it only until the next call.
    auto entry = [&](const std::string& key) -> nlohmann::json& {
        for (auto& e : entries)
            if (e.first == key) return e.second;
        entries.emplace_back(key, nlohmann::json::object());
        return entries.back().second;
    };
    for (ifaddrs* a = raw; a; a = a->ifa_next) {
        // getifaddrs reports an interface without an address with a null ifa_addr, which must be
        // skipped before the family is read.
        if (!a->ifa_addr || !a->ifa_name) continue;
        int family = a->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        // An eth0 with both families gives "eth0/4" and "eth0/6", hence two objects. The key only
        // groups; it does not appear in the result.
        nlohmann::json& e = entry(std::string(a->ifa_name) + (family == AF_INET ? "/4" : "/6"));
        e["Addresses"].push_back(text(a->ifa_addr));
        if (family == AF_INET) {
            e["SubnetMasks"].push_back(text(a->ifa_netmask));
            // ifa_broadaddr shares its storage with the peer address of a point-to-point link; the
            // flag tells which one it holds.
            if ((a->ifa_flags & IFF_BROADCAST) && a->ifa_broadaddr)
                e["BroadcastAddresses"].push_back(text(a->ifa_broadaddr));
        } else {
            e["Flags"].push_back(0);
            e["PrefixLength"].push_back(prefixLength(a->ifa_netmask));
        }
    }
    nlohmann::json list = nlohmann::json::array();
    for (auto& e : entries) list.push_back(std::move(e.second));
    return list;
}

// Guards the pointer below, the list it points to and gWatching.
std::mutex gWatchMutex;
// Null until the first set-up. Pointing to an empty optional means instead that the last reading
// failed.
std::optional<nlohmann::json>* sLocalAddressArray = nullptr;
bool gWatching = false;

// The address of a numeric host text, as the resolver reads numeric hosts:
// an IPv6 address may name its link ("fe80::1%eth0"), which a link-local
// address needs, and IPv4 takes its short forms. The link does not enter
// the comparison of the bits.
struct NumericAddress {
    int family = AF_UNSPEC;
    in_addr v4{};
    in6_addr v6{};
};

std::optional<NumericAddress> numericAddress(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Keeps getaddrinfo from looking names up, so a host name fails here instead of waiting for a
    // resolver.
    hints.ai_flags = AI_NUMERICHOST;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return std::nullopt;
    std::unique_ptr<addrinfo, AddrInfoDeleter> info(found);
    NumericAddress a;
    a.family = info->ai_family;
    if (a.family == AF_INET && info->ai_addrlen >= sizeof(sockaddr_in))
        a.v4 = reinterpret_cast<const sockaddr_in*>(info->ai_addr)->sin_addr;
    else if (a.family == AF_INET6 && info->ai_addrlen >= sizeof(sockaddr_in6))
        a.v6 = reinterpret_cast<const sockaddr_in6*>(info->ai_addr)->sin6_addr;
    else
        return std::nullopt;
    return a;
}

bool sameSubnet(const NumericAddress& h, const std::string& address, const nlohmann::json& entry,
                std::size_t i) {
    const auto a = numericAddress(address);
    if (!a || a->family != h.family) return false;
    if (h.family == AF_INET) {
        if (!entry.contains("SubnetMasks") || i >= entry["SubnetMasks"].size()) return false;
        in_addr m;
        // An empty mask text does not parse and so counts as no match.
        if (inet_pton(AF_INET, entry["SubnetMasks"][i].get<std::string>().c_str(), &m) != 1) return false;
        return (h.v4.s_addr & m.s_addr) == (a->v4.s_addr & m.s_addr);
    }
    if (!entry.contains("PrefixLength") || i >= entry["PrefixLength"].size()) return false;
    int bits = entry["PrefixLength"][i].get<int>();
    // Compares from the most significant bit down: b = 10 is byte 1, bit 5. A length of 0 compares
    // nothing, so every IPv6 host matches.
    for (int b = 0; b < bits && b < 128; ++b) {
        int byte = b / 8, bit = 7 - b % 8;
        if (((h.v6.s6_addr[byte] >> bit) & 1) != ((a->v6.s6_addr[byte] >> bit) & 1)) return false;
    }
    return true;
}

}  // namespace

int moreSCErrorBoolean(bool flag) {
    return flag ? 0 : 1001;
}

// The list must come in empty: one that already holds a value gives 1 and is left untouched.
int TVSCCopyCurrentLocalAddressList(std::optional<nlohmann::json>& list) {
    if (list) return 1;
    auto current = currentList();
    if (!current) return 1;
    list = std::move(current);
    return 0;
}

// May be called again: each call refreshes the list at once, but a thread is started only while
// gWatching is false. When the socket or the bind fails, the list stays as just read and a later
// call tries again.
void TVSCSetupMonitoringNotification() {
    std::lock_guard<std::mutex> l(gWatchMutex);
    if (!sLocalAddressArray) sLocalAddressArray = new std::optional<nlohmann::json>;  // lives to the end
    *sLocalAddressArray = currentList();
    if (gWatching) return;
    int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0) return;
    sockaddr_nl addr{};
    addr.nl_family = AF_NETLINK;
    addr.nl_groups = RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return;
    }
    gWatching = true;
    // Every address change refreshes the watched copy.
    std::thread([fd] {
        char buf[8192];
        for (;;) {
            // The message is not parsed; its arrival alone is the signal to read the configuration
            // again.
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            // Read before the lock is taken, so that callers copying the list do not wait for the
            // system query.
            auto fresh = currentList();
            std::lock_guard<std::mutex> l(gWatchMutex);
            *sLocalAddressArray = std::move(fresh);
        }
        ::close(fd);
    }).detach();
}

// The copy is made under the lock, so the caller can walk it while the thread replaces the shared
// list.
std::optional<nlohmann::json> TVSCCopyMonitoringLocalAddressList() {
    std::lock_guard<std::mutex> l(gWatchMutex);
    if (!sLocalAddressArray) return std::nullopt;
    return *sLocalAddressArray;
}

// The first match in list order wins. The text comes from strdup, so it must be released with
// free(). A host name, or a host on none of the subnets, gives null.
char* TVSCCopyMoniotringLocalIPAddress(const char* host) {
    if (!host) return nullptr;
    auto list = TVSCCopyMonitoringLocalAddressList();
    if (!list || !list->is_array()) return nullptr;
    const auto h = numericAddress(host);
    if (!h) return nullptr;
    for (const auto& entry : *list) {
        if (!entry.contains("Addresses")) continue;
        const auto& addresses = entry["Addresses"];
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            std::string a = addresses[i].get<std::string>();
            if (sameSubnet(*h, a, entry, i)) return strdup(a.c_str());
        }
    }
    return nullptr;
}

// Asks the system directly rather than the watched list, and considers IPv4 only; of several
// addresses the first reported is returned.
std::optional<std::string> TVSCCopyCurrentAddressWithInterfaceName(const char* interfaceName) {
    if (!interfaceName) return std::nullopt;
    ifaddrs* raw = nullptr;
    if (getifaddrs(&raw) != 0) return std::nullopt;
    std::unique_ptr<ifaddrs, IfAddrsDeleter> all(raw);
    for (ifaddrs* a = raw; a; a = a->ifa_next)
        if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET && a->ifa_name &&
            !std::strcmp(a->ifa_name, interfaceName))
            return text(a->ifa_addr);
    return std::nullopt;
}

std::optional<std::string> TVSCCopyCurrentInterfaceName() {
    // The primary interface: the one of the IPv4 default route.
    std::ifstream routes("/proc/net/route");
    std::string line;
    // The first line holds the column headings.
    std::getline(routes, line);
    while (std::getline(routes, line)) {
        std::istringstream in(line);
        std::string name, destination;
        if (in >> name >> destination && destination == "00000000") return name;
    }
    return std::nullopt;
}

// Anything but an array counts as 0, which makes the range check in TVSCUtilGetAddressAtIntf
// refuse every index.
int TVSCUtilGetIntfNum(const nlohmann::json& list) {
    return list.is_array() ? static_cast<int>(list.size()) : 0;
}

// Returns only the first element, even if the interface has several addresses. The key is checked
// first because operator[] on a const object must not be given a missing one; asking an IPv6 entry
// for "SubnetMasks" therefore gives no text.
std::optional<std::string> TVSCUtilGetAddressAtIntf(const nlohmann::json& list, int index, const char* key) {
    if (!key || index < 0 || index >= TVSCUtilGetIntfNum(list)) return std::nullopt;
    const auto& entry = list[static_cast<std::size_t>(index)];
    if (!entry.is_object() || !entry.contains(key)) return std::nullopt;
    const auto& arr = entry[key];
    if (!arr.is_array() || arr.empty() || !arr[0].is_string()) return std::nullopt;
    return arr[0].get<std::string>();
}

std::optional<std::string> TVSCUtilGetIPAddressAtIntf(const nlohmann::json& list, int index) {
    return TVSCUtilGetAddressAtIntf(list, index, "Addresses");
}
std::optional<std::string> TVSCUtilGetBroadcastAddressAtIntf(const nlohmann::json& list, int index) {
    return TVSCUtilGetAddressAtIntf(list, index, "BroadcastAddresses");
}
std::optional<std::string> TVSCUtilGetSubnetAddressAtIntf(const nlohmann::json& list, int index) {
    return TVSCUtilGetAddressAtIntf(list, index, "SubnetMasks");
}
