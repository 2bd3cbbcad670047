// One request and its reply with one printer over UDP.
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include "SDKInterface/QSISettings.h"
#include "TVFrameworks/TVCoreNetwork/SNMP/TVSNMP.h"

namespace {

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

struct AddrInfoDeleter {
    void operator()(addrinfo* a) const { freeaddrinfo(a); }
};

std::mutex& communityMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}
std::optional<std::string>& communityOverride() {
    static auto* c = new std::optional<std::string>;
    return *c;
}

// The community in use, into `text`: one set by a profile or the caller,
// else the setting. Assigned, so a text kept for the next message keeps its
// room.
void readCommunity(std::string& text) {
    std::lock_guard<std::mutex> lock(communityMutex());
    if (communityOverride())
        text = *communityOverride();
    else
        QSISettings::read([&](const QSISettings& s) { text = s.snmpCommunity; });
}

bool waitFor(int fd, short events, double seconds) {
    double real = QSIClock::current()->realSeconds(seconds);
    // Rounded up: a wait shorter than a millisecond that became a poll without
    // waiting would turn the reply's wait into a loop that spins until it comes.
    int ms = real <= 0 ? 0 : static_cast<int>(std::ceil(real * 1000));
    pollfd p{fd, events, 0};
    for (;;) {
        int r = ::poll(&p, 1, ms);
        if (r < 0 && errno == EINTR) continue;
        // A printer that refuses the datagram leaves an error on the socket
        // that every poll reports at once: taken away, the next wait sleeps
        // rather than spin the processor until the reply's time is up.
        if (r > 0 && (p.revents & POLLERR) && !(p.revents & events)) {
            int error = 0;
            socklen_t length = sizeof error;
            (void)::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
        }
        return r > 0 && (p.revents & events);
    }
}

// Whether a datagram came from the address and port asked. Compared by
// family, port and address rather than as bytes: a zone typed after an
// address that is not link-local ("fd00::2%eth0") is kept in the address
// asked but not in the sender the kernel reports, and every reply of that
// printer would be refused. A link-local address names its link in both.
bool sameSender(const sockaddr_storage& from, socklen_t fromLength, const sockaddr_storage& asked) {
    if (from.ss_family != asked.ss_family) return false;
    if (from.ss_family == AF_INET) {
        if (fromLength < sizeof(sockaddr_in)) return false;
        const auto& f = reinterpret_cast<const sockaddr_in&>(from);
        const auto& a = reinterpret_cast<const sockaddr_in&>(asked);
        return f.sin_port == a.sin_port && f.sin_addr.s_addr == a.sin_addr.s_addr;
    }
    if (from.ss_family == AF_INET6) {
        if (fromLength < sizeof(sockaddr_in6)) return false;
        const auto& f = reinterpret_cast<const sockaddr_in6&>(from);
        const auto& a = reinterpret_cast<const sockaddr_in6&>(asked);
        if (f.sin6_port != a.sin6_port || std::memcmp(&f.sin6_addr, &a.sin6_addr, sizeof f.sin6_addr) != 0)
            return false;
        return !IN6_IS_ADDR_LINKLOCAL(&a.sin6_addr) || f.sin6_scope_id == a.sin6_scope_id;
    }
    return false;
}

std::atomic<std::int32_t> gManagerRequestId{0};
std::atomic<std::int64_t> gPlainRequestId{200};

}  // namespace

int SendDatagram(int socket, const std::uint8_t* bytes, int length, const sockaddr* address,
                 socklen_t addressLength, double waitSeconds) {
    if (socket < 0 || (!bytes && length > 0) || length < 0 || !waitFor(socket, POLLOUT, waitSeconds))
        return -1;
    const ssize_t n = address
                          ? ::sendto(socket, bytes, std::size_t(length), MSG_NOSIGNAL, address, addressLength)
                          : ::send(socket, bytes, std::size_t(length), MSG_NOSIGNAL);
    return n < 0 ? -1 : static_cast<int>(n);
}

int ReceiveDatagram(int socket, std::uint8_t* buffer, int size, sockaddr_storage* address,
                    socklen_t* addressLength, double waitSeconds) {
    if (socket < 0 || !buffer || size <= 0 || !waitFor(socket, POLLIN, waitSeconds)) return 0;
    sockaddr_storage from{};
    socklen_t fromLength = sizeof from;
    const ssize_t n =
        ::recvfrom(socket, buffer, std::size_t(size), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (n <= 0) return 0;
    if (address) *address = from;
    if (addressLength) *addressLength = fromLength;
    return static_cast<int>(n);
}

void setSnmpRWCommunityString(const char* text) {
    std::lock_guard<std::mutex> lock(communityMutex());
    if (text)
        communityOverride() = std::string(text);
    else
        communityOverride().reset();
}

void TVSNMPManagerSetupForTavimoAsIs() {
    setSnmpRWCommunityString(QSISettings::current().snmpCommunity.c_str());
}

void TVSNMPManagerSetupForHarnwick() {
    setSnmpRWCommunityString(QSISettings::current().snmpOtherCommunity.c_str());
}

std::string TVSNMPCurrentCommunity() {
    std::string text;
    readCommunity(text);
    return text;
}

void snmp_init(SnmpMessage* m, std::int64_t count) {
    if (!m) return;
    // The community text must outlive the message; keep one per thread,
    // its room kept for the next message's.
    thread_local std::string community;
    readCommunity(community);
    m->version = 0;
    m->community = reinterpret_cast<const std::uint8_t*>(community.data());
    m->communityLength = static_cast<std::uint16_t>(community.size());
    m->errorStatus = 0;
    m->errorIndex = 0;
    m->count = count;
    for (auto& v : m->vars) v.type = kSnmpTypeNull;
}

namespace {

// A connected datagram socket to one printer's SNMP port. A job reads its
// printer's status three times a page: the socket of the thread's last
// exchange serves the next one with the same printer, rather than a socket
// made, connected and closed again for every read. Only a socket whose last
// request was answered is kept: no reply to it can still be on its way.
struct Channel {
    std::string host;
    std::uint16_t port = 0;
    sockaddr_storage address{};
    socklen_t addressLength = 0;
    Fd sock;

    // The socket for host and port, or -1 when the address does not resolve
    // or no socket can be made.
    int open(const char* to, std::uint16_t toPort) {
        if (sock.fd >= 0 && host == to && port == toPort) return sock.fd;
        close();
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_DGRAM;
        hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
        addrinfo* found = nullptr;
        const std::string service = std::to_string(toPort);
        if (getaddrinfo(to, service.c_str(), &hints, &found) != 0 || !found) return -1;
        std::unique_ptr<addrinfo, AddrInfoDeleter> info(found);
        if (info->ai_addrlen > sizeof address) return -1;
        Fd made;
        made.fd =
            ::socket(info->ai_family, info->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, info->ai_protocol);
        if (made.fd < 0) return -1;
        // A connected datagram socket makes the kernel drop datagrams from any
        // other address or port.
        if (::connect(made.fd, info->ai_addr, info->ai_addrlen) != 0) return -1;
        std::memcpy(&address, info->ai_addr, info->ai_addrlen);
        addressLength = info->ai_addrlen;
        host = to;
        port = toPort;
        std::swap(sock.fd, made.fd);
        return sock.fd;
    }
    void close() {
        Fd gone;
        std::swap(gone.fd, sock.fd);
        host.clear();
        port = 0;
    }
};

// The settings an exchange goes by.
struct Waits {
    std::uint16_t port;
    double send, receive;
};

// Sends the encoded request on the channel and waits for the first reply
// from the address and port asked that carries the request id sent.
int exchangeOn(const Channel& channel, const Waits& settings, const std::uint8_t* request,
               std::uint16_t requestLength, std::int64_t requestId, std::uint8_t* reply,
               std::uint16_t* replyLength) {
    const int sock = channel.sock.fd;
    // The request goes out at once; only a socket without room waits for it.
    // A failed or timed-out send shows as the missing reply. An error the
    // kernel holds for a kept socket (a printer unreachable a moment ago)
    // belongs to an exchange that is over: the send it fails takes it away,
    // and the request goes out again, rather than asking for it before every
    // request of a job's three a page.
    ssize_t sent = ::send(sock, request, requestLength, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
        sent = ::send(sock, request, requestLength, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        (void)SendDatagram(sock, request, requestLength, nullptr, 0, settings.send);
    const std::int64_t sentId = static_cast<std::uint32_t>(static_cast<std::int32_t>(requestId));
    auto clock = QSIClock::current();
    const double deadline = clock->now() + settings.receive;
    for (;;) {
        double left = deadline - clock->now();
        // A cancelled job takes no reply: it must not wait out the printer
        // that stays silent.
        if (left <= 0 || QSIJobWaits::cancelled()) return 5;
        sockaddr_storage from{};
        socklen_t fromLength = sizeof from;
        const int n =
            ReceiveDatagram(sock, reply, 1500, &from, &fromLength, std::min(left, QSIJobWaits::kCancelStep));
        if (n <= 0) continue;
        if (!sameSender(from, fromLength, channel.address)) continue;
        // Look at the header alone first, so that a stray reply leaves the
        // caller's buffers untouched.
        SnmpMessage header;
        std::uint16_t ids[kSnmpMaxOidLength];
        SnmpOid oid;
        oid.capacity = kSnmpMaxOidLength;
        oid.ids = ids;
        std::uint8_t values[kSnmpValueBufferSize];
        SnmpOctets octets;
        octets.capacity = kSnmpValueBufferSize;
        octets.bytes = values;
        for (auto& v : header.vars) {
            v.name = &oid;
            v.oidValue = &oid;
            v.strValue = &octets;
        }
        // Only the header is needed: decoding of the bindings may fail here
        // (shared scratch buffers) without the reply being refused.
        (void)BerDecode(&header, reply, static_cast<std::uint16_t>(n));
        if (header.requestId != sentId) continue;
        *replyLength = static_cast<std::uint16_t>(n);
        return 0;
    }
}

int exchangeRaw(const std::uint8_t* request, std::uint16_t requestLength, std::int64_t requestId,
                const char* host, std::uint8_t* reply, std::uint16_t* replyLength) {
    if (!host) return 1;
    const Waits settings = QSISettings::read([](const QSISettings& s) {
        return Waits{s.snmpPort, s.snmpSendWait, s.snmpReceiveWait};
    });
    thread_local Channel channel;
    if (channel.open(host, settings.port) < 0) return 1;
    const int result = exchangeOn(channel, settings, request, requestLength, requestId, reply, replyLength);
    if (result != 0) channel.close();
    return result;
}

// Encodes the message and sends it; 5 when it does not encode, else what
// the exchange of its request id gives. reply holds kSnmpMessageBufferSize bytes.
int encodeAndExchange(const SnmpMessage* m, const char* host, std::uint8_t* reply,
                      std::uint16_t* replyLength) {
    std::uint8_t request[kSnmpMessageBufferSize];
    std::uint16_t requestLength = 0;
    if (BerEncode(m, request, sizeof request, &requestLength) != 0) return 5;
    return exchangeRaw(request, requestLength, m->requestId, host, reply, replyLength);
}

}  // namespace

int Snmpman(SnmpMessage* m, const char* host) {
    if (!m) return 1;
    std::uint8_t reply[kSnmpMessageBufferSize];
    std::uint16_t replyLength = 0;
    int r = encodeAndExchange(m, host, reply, &replyLength);
    if (r != 0) return r;
    return BerDecode(m, reply, replyLength) == 0 ? 0 : 5;
}

int mySnmpman(SnmpMessage* m, const char* host) {
    if (!m) return 1;
    const std::int64_t id = gManagerRequestId.fetch_add(1);
    m->requestId = id;
    int r = Snmpman(m, host);
    if (r == 0 && m->requestId != static_cast<std::uint32_t>(static_cast<std::int32_t>(id))) return 1;
    return r;
}

std::int64_t GetUReqid() {
    return gPlainRequestId.fetch_add(1);
}

namespace {

int plainExchange(SnmpMessage* m, SnmpItem* items, int count, const char* host, bool set) {
    if (!m || !items || count < 0 || count > kSnmpMaxVariables) return 5;
    std::uint8_t values[kSnmpValueBufferSize];
    SnmpOctets octets[kSnmpMaxVariables];
    std::size_t used = 0;
    for (int i = 0; i < count; ++i) {
        SnmpVarBind& v = m->vars[i];
        octets[i].capacity = kSnmpValueBufferSize;
        octets[i].bytes = values;
        octets[i].length = 0;
        v.strValue = &octets[i];
        v.intValue = 0;
        v.type = kSnmpTypeNull;
        if (!set) continue;
        v.type = items[i].type;
        v.intValue = items[i].intValue;
        if (items[i].type == kSnmpTypeOctetString) {
            const SnmpOctets& src = items[i].octets;
            if (src.length > 0 && (!src.bytes || used + src.length > sizeof values)) return 5;
            if (src.length) std::memcpy(values + used, src.bytes, src.length);
            octets[i].bytes = values + used;
            octets[i].length = src.length;
            used += src.length;
        }
    }
    m->count = count;
    if (set)
        m->pduType = kSnmpSetRequest;
    else if (m->pduType != kSnmpGetNextRequest)
        m->pduType = kSnmpGetRequest;
    m->requestId = GetUReqid();
    std::uint8_t reply[kSnmpMessageBufferSize];
    std::uint16_t replyLength = 0;
    int r = encodeAndExchange(m, host, reply, &replyLength);
    if (r != 0) return r;
    for (int i = 0; i < kSnmpMaxVariables; ++i) {
        octets[i].capacity = kSnmpValueBufferSize;
        octets[i].bytes = values;
        octets[i].length = 0;
        m->vars[i].strValue = &octets[i];
    }
    // The local buffers go with this call: leave the caller's record without them.
    struct Detach {
        SnmpMessage* m;
        ~Detach() {
            for (auto& v : m->vars) v.strValue = nullptr;
        }
    } detach{m};
    if (BerDecode(m, reply, replyLength) != 0) return 5;
    if (m->errorStatus != 0) return static_cast<int>(m->errorStatus);
    for (int i = 0; i < m->count; ++i) {
        const SnmpVarBind& v = m->vars[i];
        if (v.index < 0 || v.index >= count) return 5;
        SnmpItem& item = items[v.index];
        if (item.type != v.type) return 5;
        if (v.type == kSnmpTypeOctetString || v.type == kSnmpTypeIpAddress || v.type == kSnmpTypeOpaque) {
            if (!item.octets.bytes || v.strValue->length + 1u > item.octets.capacity) return 5;
            std::memcpy(item.octets.bytes, v.strValue->bytes, v.strValue->length);
            item.octets.bytes[v.strValue->length] = 0;
            item.octets.length = v.strValue->length;
        } else {
            item.intValue = v.intValue;
        }
    }
    return 0;
}

}  // namespace

int gmain(SnmpMessage* m, SnmpItem* items, int count, const char* host) {
    return plainExchange(m, items, count, host, false);
}

int smain(SnmpMessage* m, SnmpItem* items, int count, const char* host) {
    return plainExchange(m, items, count, host, true);
}

int TVUDPSend(int socket, const sockaddr* address, const std::uint8_t* bytes, int length) {
    if (!bytes || !address) return 0;
    ssize_t n = ::sendto(socket, bytes, static_cast<std::uint16_t>(length), MSG_NOSIGNAL, address, 16);
    return n < 0 ? 0 : static_cast<int>(n);
}

int TVUDPReceive(int socket, sockaddr* address, std::uint8_t* buffer, int size) {
    if (!buffer) return 0;
    socklen_t len = address ? 16 : 0;
    ssize_t n =
        ::recvfrom(socket, buffer, static_cast<std::uint16_t>(size), 0, address, address ? &len : nullptr);
    return n < 0 ? 0 : static_cast<int>(n);
}
