/*
 * Plays a label printer on two sockets: a print port that records what it is sent, and an SNMP
 * agent that reports the printer's state. One thread runs each port, and both share their settings
 * and counters under one mutex. Print bytes are appended to a common log, may trip an armed cue
 * such as a drop or a silence, and are handed to an optional responder whose reply goes back on
 * the same connection. The agent holds each request until waiting print data has been read, then
 * encodes its answer from the current settings. A restart closes both sockets and binds the same
 * ports again.
 */
#include "PrinterEmulator.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace printeremu {

namespace {

// These names are compared as text with what oidText produces, so they must be written its way:
// decimal parts joined by dots, with no leading dot.
const char* kDeviceIdOid = "1.3.6.1.4.1.7351.2.3.9.1.1.7.0";
const char* kStatusOid = "1.3.6.1.4.1.7351.3.3.9.1.6.1.0";
const char* kTransferStatusOid = "1.3.6.1.4.1.7351.3.3.9.1.6.3.0";
const char* kTransferModeOid = "1.3.6.1.4.1.7351.3.3.9.1.6.6.0";
const char* kHrPrinterStatusOid = "1.3.6.1.2.1.25.3.5.1.1.1";

using Bytes = std::vector<std::uint8_t>;

// Writes a BER length in its shortest form: 5 becomes 05, 200 becomes 81 C8 and 300 becomes 82 01
// 2C. Two length bytes are the longest form written, so n must not exceed 65535.
void putLength(Bytes& o, std::size_t n) {
    if (n < 0x80) {
        o.push_back(static_cast<std::uint8_t>(n));
    } else if (n <= 0xFF) {
        o.push_back(0x81);
        o.push_back(static_cast<std::uint8_t>(n));
    } else {
        o.push_back(0x82);
        o.push_back(static_cast<std::uint8_t>(n >> 8));
        o.push_back(static_cast<std::uint8_t>(n & 0xFF));
    }
}

// The length is taken from the finished value, so nested structures are built from the inside out:
// the innermost value first, each wrapper around it afterwards.
Bytes tlv(std::uint8_t tag, const Bytes& v) {
    Bytes o{tag};
    putLength(o, v.size());
    o.insert(o.end(), v.begin(), v.end());
    return o;
}

// Encodes the low 32 bits of the value in as few bytes as keep its sign.
Bytes integer(long value) {
    Bytes v;
    auto u = static_cast<std::uint32_t>(value);
    int n = 4;
    while (n > 1) {
        std::uint8_t top = static_cast<std::uint8_t>(u >> (8 * (n - 1)));
        std::uint8_t next = static_cast<std::uint8_t>(u >> (8 * (n - 2)));
        // A leading byte can go only when it repeats the sign bit of the byte after it. For 128
        // (00 00 00 80) two zero bytes go and the third stays, since 80 alone would read as -128;
        // the result is 02 02 00 80. For -1 three FF bytes go, leaving 02 01 FF.
        if ((top == 0 && !(next & 0x80)) || (top == 0xFF && (next & 0x80)))
            --n;
        else
            break;
    }
    for (int i = n - 1; i >= 0; --i) v.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    return tlv(0x02, v);
}

// A cursor over a received datagram. It does not own the bytes, so the buffer must outlive it.
struct In {
    const std::uint8_t* p;
    std::size_t n, i = 0;
    // Reads a tag and a length and leaves i on the first byte of the value; stepping over or into
    // the value is up to the caller. True means that the whole value lies inside the buffer, so
    // callers index up to len bytes without a further check. After false, i may already have moved
    // and the parse has to be given up.
    bool read(std::uint8_t& tag, std::size_t& len) {
        if (i + 2 > n) return false;
        tag = p[i++];
        std::uint8_t b = p[i++];
        if (b < 0x80) {
            len = b;
        } else {
            int k = b & 0x7F;
            // Takes one or two length bytes, matching what putLength writes. The indefinite form
            // 80 gives k = 0 and is refused.
            if (k < 1 || k > 2 || i + k > n) return false;
            len = 0;
            for (int j = 0; j < k; ++j) len = (len << 8) | p[i++];
        }
        return len <= n - i;
    }
};

// On success the cursor stands behind the integer, ready for the next field, and v is set; on
// failure v is left alone.
bool parseInteger(In& in, long& v) {
    std::uint8_t t;
    std::size_t len;
    if (!in.read(t, len) || t != 0x02 || len == 0 || len > 4) return false;
    // The first byte is taken as signed so that its sign carries through the shifts: FF 7F starts
    // as -1 and becomes -256 + 127 = -129.
    long x = static_cast<std::int8_t>(in.p[in.i]);
    for (std::size_t k = 1; k < len; ++k) x = (x << 8) | in.p[in.i + k];
    in.i += len;
    v = x;
    return true;
}

std::string oidText(const std::uint8_t* p, std::size_t n) {
    if (n == 0) return "";
    // The first byte packs two parts as 40 * first + second, so 2B (43) gives "1.3".
    std::string s = std::to_string(p[0] / 40) + "." + std::to_string(p[0] % 40);
    unsigned long acc = 0;
    for (std::size_t k = 1; k < n; ++k) {
        // Later parts come in groups of seven bits, highest first, with the top bit set on all but
        // the last byte of a part: B9 37 is 57 * 128 + 55 = 7351.
        acc = (acc << 7) | (p[k] & 0x7F);
        if (!(p[k] & 0x80)) {
            s += "." + std::to_string(acc);
            acc = 0;
        }
    }
    return s;
}

// Binds to `port` of `address`, or to an ephemeral port when it is 0, sets
// `port` to the one bound and returns the socket (-1 when it cannot bind).
int bindLoopback(int type, std::uint16_t& port, const std::string& address) {
    int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    auto fail = [fd] {
        ::close(fd);
        return -1;
    };
    // The address must be a dotted IPv4 address; host names are not resolved and end in -1.
    if (::inet_pton(AF_INET, address.c_str(), &a.sin_addr) != 1) return fail();
    // The print port must listen on its port again after a restart, past the
    // connections it left in TIME_WAIT. The agent's datagram sockets must not
    // allow reuse: datagram sockets that all do share a port (the kernel even
    // hands one's ephemeral port to another), and the one bound last takes
    // every request, so that another test process's agent would answer them.
    int one = 1;
    if (type == SOCK_STREAM) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return fail();
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

// The 32 bytes both kinds of status reply share: the kind, the size and the
// fixed third byte, the two error bytes and the status type.
Bytes ReplyOf(uint8_t kind, uint8_t error1, uint8_t error2, uint8_t type) {
    Bytes b(32, 0);
    b[0] = kind;
    b[1] = 0x20;
    b[2] = 0x42;
    b[8] = error1;
    b[9] = error2;
    b[18] = type;
    return b;
}

}  // namespace

Bytes StatusReply::bytes() const {
    Bytes b = ReplyOf(0x80, errorByte1, errorByte2, statusType);
    b[3] = seriesCode;
    b[4] = modelCode;
    b[10] = mediaWidth;
    b[11] = mediaType;
    b[17] = mediaLength;
    // The configured length can cut the reply short or stretch it with zero bytes, which lets a
    // caller see a reply of another size than the 32 stated in its second byte.
    b.resize(length);
    return b;
}

Bytes TransferStatusReply::bytes() const {
    Bytes b = ReplyOf(0x81, errorByte1, errorByte2, statusType);
    b.resize(length);
    return b;
}

PrinterEmulator::PrinterEmulator() : PrinterEmulator("127.0.0.1", 0, 0) {}

PrinterEmulator::PrinterEmulator(const std::string& address, std::uint16_t printPort, std::uint16_t snmpPort)
    : printPort_(printPort), snmpPort_(snmpPort), address_(address) {
    // The pipe comes first because both loops can be told to leave only through it; without it
    // neither sockets nor threads are started.
    if (::pipe2(wake_, O_CLOEXEC) != 0) return;
    std::uint16_t other = 0;
    // This socket is the wrong sender for setOtherPortFirst. It has an ephemeral port of its own
    // and stays open across restarts.
    otherUdpFd_ = bindLoopback(SOCK_DGRAM, other, address_);
    listenAndServe();
}

PrinterEmulator::~PrinterEmulator() {
    stopServing();
    for (int fd : {otherUdpFd_, wake_[0], wake_[1]})
        if (fd >= 0) ::close(fd);
}

// The port members are passed by reference and take the numbers actually bound. An ephemeral port
// chosen at the first start is therefore asked for by number on a restart, and clients can keep
// using it.
void PrinterEmulator::listenAndServe() {
    tcpFd_ = bindLoopback(SOCK_STREAM, printPort_, address_);
    // An input buffer of a printer's size, set before listening so that
    // accepted connections get it: a page goes in a few pieces, and a stalled
    // printer still fills the sender's buffers within a few megabytes.
    int buffer = 256 * 1024;
    setsockopt(tcpFd_, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    ::listen(tcpFd_, 4);
    udpFd_ = bindLoopback(SOCK_DGRAM, snmpPort_, address_);
    // Both sockets must be in place before either thread starts, since the agent's thread also
    // polls tcpFd_ to look for connections not yet accepted.
    tcpThread_ = std::thread([this] { tcpLoop(); });
    udpThread_ = std::thread([this] { udpLoop(); });
}

// Both loops leave on the wake byte; the print loop closes its connections.
void PrinterEmulator::stopServing() {
    char b = 0;
    (void)!::write(wake_[1], &b, 1);
    // Neither loop takes the wake byte out of the pipe, so one byte wakes both. It is read back
    // only after both joins: earlier, a loop could miss it, and left in place it would end the
    // threads of the next start at once. The sockets are closed after the joins too, so that no
    // loop polls a closed descriptor.
    if (tcpThread_.joinable()) tcpThread_.join();
    if (udpThread_.joinable()) udpThread_.join();
    (void)!::read(wake_[0], &b, 1);
    for (int* fd : {&tcpFd_, &udpFd_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

// Settings, cues, counters and the received bytes survive a restart; open print connections do
// not.
void PrinterEmulator::restart() {
    stopServing();
    listenAndServe();
}

void PrinterEmulator::setDeviceId(const std::string& id) {
    std::lock_guard<std::mutex> l(m_);
    deviceId_ = id;
}
void PrinterEmulator::setStatus(const StatusReply& s) {
    std::lock_guard<std::mutex> l(m_);
    status_ = s;
}
void PrinterEmulator::setTransferStatus(const TransferStatusReply& s) {
    std::lock_guard<std::mutex> l(m_);
    transferStatus_ = s;
}
void PrinterEmulator::setCommunity(const std::string& c) {
    std::lock_guard<std::mutex> l(m_);
    community_ = c;
}
void PrinterEmulator::setPrinterStatus(int s) {
    std::lock_guard<std::mutex> l(m_);
    hrPrinterStatus_ = s;
}

// Adds an octet string to what the agent serves, or replaces it. The built-in names are looked up
// first, so an entry under one of them is never reached.
void PrinterEmulator::setObject(const std::string& oid, const std::vector<std::uint8_t>& octets) {
    std::lock_guard<std::mutex> l(m_);
    objects_[oid] = octets;
}

void PrinterEmulator::setSilent(bool on) {
    std::lock_guard<std::mutex> l(m_);
    silent_ = on;
    // An explicit choice cancels a pending setSilentAfter, which could otherwise silence the agent
    // later on.
    silentAfter_ = 0;
}
// Once the count is reached the printer both stalls and falls silent, as if unplugged. Bringing it
// back takes setSilent(false) as well as setStall(false). Zero disarms the cue.
void PrinterEmulator::setPulledAfter(std::size_t bytes) {
    std::lock_guard<std::mutex> l(m_);
    pulledAfter_ = bytes;
}
void PrinterEmulator::setSilentAfter(std::size_t bytes) {
    std::lock_guard<std::mutex> l(m_);
    silentAfter_ = bytes;
}
void PrinterEmulator::setWrongRequestIdFirst(bool on) {
    std::lock_guard<std::mutex> l(m_);
    wrongIdFirst_ = on;
}
void PrinterEmulator::setOtherPortFirst(bool on) {
    std::lock_guard<std::mutex> l(m_);
    otherPortFirst_ = on;
}
void PrinterEmulator::setStall(bool on) {
    std::lock_guard<std::mutex> l(m_);
    stall_ = on;
}
// The count is compared with the total received over all connections since the last clearReceived,
// not with one connection's share. The cue stays armed after it fires, so a later connection is
// dropped at its first data too, until the log is cleared or n is set to 0.
void PrinterEmulator::setDropAfter(std::size_t n, Drop how) {
    std::lock_guard<std::mutex> l(m_);
    dropAfter_ = n;
    dropHow_ = how;
}
std::chrono::steady_clock::time_point PrinterEmulator::droppedAt() const {
    std::lock_guard<std::mutex> l(m_);
    return droppedAt_;
}

// The print thread copies the responder after each read and calls it without holding m_, so it may
// use this object's locking methods. A call already under way still runs the old one after a
// replacement.
void PrinterEmulator::setResponder(Responder responder) {
    std::lock_guard<std::mutex> l(m_);
    responder_ = std::move(responder);
}

// Applies once, to the next answer longer than the given number of bytes. Shorter answers go out
// whole and leave it armed.
void PrinterEmulator::setSplitNextAnswer(std::size_t bytes, int pauseMilliseconds) {
    std::lock_guard<std::mutex> l(m_);
    splitAt_ = bytes;
    splitPauseMs_ = pauseMilliseconds;
}

std::vector<std::uint8_t> PrinterEmulator::received() const {
    std::lock_guard<std::mutex> l(m_);
    return received_;
}
// This also restarts the count that waitForBytes and the byte-count cues compare against.
void PrinterEmulator::clearReceived() {
    std::lock_guard<std::mutex> l(m_);
    received_.clear();
}
std::size_t PrinterEmulator::connections() const {
    std::lock_guard<std::mutex> l(m_);
    return connections_;
}
std::size_t PrinterEmulator::snmpRequests() const {
    std::lock_guard<std::mutex> l(m_);
    return snmpRequests_;
}

bool PrinterEmulator::waitForBytes(std::size_t count, int milliseconds) const {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        if (received().size() >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One last look after the deadline, so that bytes arriving during the final sleep count and a
    // wait of 0 ms still checks once.
    return received().size() >= count;
}

// Looks at the list of open clients, which a gracefully ended connection leaves when its stream is
// ended, not when the other side closes. The result is also true when nobody has connected yet.
bool PrinterEmulator::waitUntilConnectionsClosed(int milliseconds) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    auto closed = [&] {
        std::lock_guard<std::mutex> l(m_);
        return openClients_.empty();
    };
    while (std::chrono::steady_clock::now() < end) {
        if (closed()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return closed();
}

void PrinterEmulator::tcpLoop() {
    std::vector<int> clients;
    // Connections whose stream was ended gracefully: read on until the other
    // side closes, so that no unread byte turns the close into a reset.
    std::vector<int> ending;
    for (;;) {
        bool stall;
        {
            std::lock_guard<std::mutex> l(m_);
            stall = stall_;
        }
        std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {tcpFd_, POLLIN, 0}};
        // A stalled connection stays in the poll set without asking for input, so its bytes remain
        // in the socket buffer while a hang-up or an error is still reported.
        for (int c : clients) fds.push_back({c, static_cast<short>(stall ? 0 : POLLIN), 0});
        const std::size_t firstEnding = fds.size();
        for (int c : ending) fds.push_back({c, POLLIN, 0});
        // The 10 ms limit makes the loop pick up a changed stall_ even when no socket has anything
        // to report.
        if (::poll(fds.data(), fds.size(), 10) < 0) continue;
        if (fds[0].revents) break;
        if (fds[1].revents & POLLIN) {
            int c = ::accept4(tcpFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c >= 0) {
                clients.push_back(c);
                std::lock_guard<std::mutex> l(m_);
                openClients_.push_back(c);
                ++connections_;
            }
        }
        // Both loops below walk the fds snapshot, so erasing from clients or ending does not
        // disturb the indexes, and a connection accepted just now waits for the next round.
        for (std::size_t k = firstEnding; k < fds.size(); ++k) {
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            std::uint8_t buf[65536];
            if (::recv(fds[k].fd, buf, sizeof buf, 0) <= 0) {
                ::close(fds[k].fd);
                std::erase(ending, fds[k].fd);
            }
        }
        for (std::size_t k = 2; k < firstEnding; ++k) {
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            std::uint8_t buf[65536];
            std::size_t want = sizeof buf;
            {
                std::lock_guard<std::mutex> l(m_);
                // Set before recv empties the socket buffer. Between that and the append to
                // received_ the bytes show in neither place, and only this flag tells the agent's
                // thread that data is still on its way.
                reading_ = true;
                // Limits the read so that the log ends exactly at the armed count: with 1000 armed
                // and 900 received, at most 100 bytes are taken and the rest stay unread in the
                // socket.
                if (pulledAfter_ > received_.size()) want = std::min(want, pulledAfter_ - received_.size());
            }
            ssize_t n = ::recv(fds[k].fd, buf, want, 0);
            // The end of the stream or a read error takes the same path as a drop, with a plain
            // close.
            bool drop = n <= 0;
            Drop how = Drop::Close;
            Responder responder;
            if (n > 0) {
                std::lock_guard<std::mutex> l(m_);
                received_.insert(received_.end(), buf, buf + n);
                if (silentAfter_ && received_.size() >= silentAfter_) silent_ = true, silentAfter_ = 0;
                if (pulledAfter_ && received_.size() >= pulledAfter_)
                    silent_ = stall_ = true, pulledAfter_ = 0;
                if (dropAfter_ && received_.size() >= dropAfter_) {
                    drop = true;
                    how = dropHow_;
                    droppedAt_ = std::chrono::steady_clock::now();
                }
                responder = responder_;
            }
            if (n > 0 && responder && !drop) {
                const std::vector<std::uint8_t> reply = responder(buf, static_cast<std::size_t>(n));
                std::size_t first = reply.size();
                int pause = 0;
                {
                    std::lock_guard<std::mutex> l(m_);
                    // Cleared before the reply is sent, so that a status request prompted by the
                    // reply, or one made during a split answer's pause, is not held up by this
                    // flag.
                    reading_ = false;
                }
                if (!reply.empty()) {
                    std::lock_guard<std::mutex> l(m_);
                    if (splitAt_ && splitAt_ < reply.size()) {
                        first = splitAt_;
                        pause = splitPauseMs_;
                        splitAt_ = 0;
                    }
                }
                if (first) (void)!::send(fds[k].fd, reply.data(), first, MSG_NOSIGNAL);
                if (first < reply.size()) {
                    // The pause holds up the whole print loop, so other connections are not read
                    // meanwhile.
                    std::this_thread::sleep_for(std::chrono::milliseconds(pause));
                    (void)!::send(fds[k].fd, reply.data() + first, reply.size() - first, MSG_NOSIGNAL);
                }
            }
            {
                std::lock_guard<std::mutex> l(m_);
                reading_ = false;
                // The descriptor leaves openClients_ before it is closed below. The agent's thread
                // queries the listed descriptors under the same mutex and must not meet one that
                // is closed or already reused.
                if (drop) std::erase(openClients_, fds[k].fd);
            }
            dataTakenIn_.notify_all();
            if (drop) {
                if (how == Drop::Graceful) {
                    ::shutdown(fds[k].fd, SHUT_WR);
                    ending.push_back(fds[k].fd);
                } else {
                    if (how == Drop::Reset) {
                        // Lingering for zero seconds makes close discard unsent data and send a
                        // reset instead of an orderly end.
                        linger abort{1, 0};
                        setsockopt(fds[k].fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
                    }
                    ::close(fds[k].fd);
                }
                std::erase(clients, fds[k].fd);
            }
        }
    }
    // Closing and clearing happen under one lock, for the same reason as the erase above.
    std::lock_guard<std::mutex> l(m_);
    for (int c : clients) ::close(c);
    for (int c : ending) ::close(c);
    openClients_.clear();
}

// A printer takes in the print data in order: a status asked for after data
// was written reflects that data. A stalled printer reads nothing, so its
// status is answered at once.
void PrinterEmulator::waitUntilPrintDataIsRead() {
    // After one second the request is answered anyway, so steady print traffic can delay a status
    // but not block it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    std::unique_lock<std::mutex> l(m_);
    while (std::chrono::steady_clock::now() < end) {
        if (stall_) return;
        bool pending = reading_;
        pollfd waiting{tcpFd_, POLLIN, 0};  // a connection not yet accepted
        if (!pending && ::poll(&waiting, 1, 0) > 0 && (waiting.revents & POLLIN)) pending = true;
        for (int c : openClients_) {
            // FIONREAD gives the number of bytes that have arrived on the connection but are not
            // yet read.
            int n = 0;
            if (!pending && ::ioctl(c, FIONREAD, &n) == 0 && n > 0) pending = true;
        }
        if (!pending) return;
        // Woken by the print port's reading; the bound catches a connection
        // still to be accepted, which tells nobody.
        dataTakenIn_.wait_for(l, std::chrono::milliseconds(1));
    }
}

void PrinterEmulator::udpLoop() {
    for (;;) {
        pollfd fds[2] = {{wake_[0], POLLIN, 0}, {udpFd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[0].revents) return;
        std::uint8_t buf[2048];
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        ssize_t n = ::recvfrom(udpFd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n <= 0) continue;
        bool silent, wrongId, otherPort;
        {
            std::lock_guard<std::mutex> l(m_);
            // Counted before the silence check, so requests left unanswered show in snmpRequests()
            // too.
            ++snmpRequests_;
            // The cues are copied here because answer() clears the members as it uses them up,
            // while this request still needs their values.
            silent = silent_;
            wrongId = wrongIdFirst_;
            otherPort = otherPortFirst_;
        }
        if (silent) continue;
        waitUntilPrintDataIsRead();
        {
            // The data just read may have been what turns the agent silent.
            std::lock_guard<std::mutex> l(m_);
            if (silent_) continue;
        }
        bool replied = false;
        // Stray replies go out ahead of the real one, so a client that accepts the first datagram
        // it gets, without checking sender or request id, takes the wrong one.
        if (otherPort) {
            Bytes stray = answer(buf, static_cast<std::size_t>(n), replied, false);
            if (replied)
                ::sendto(otherUdpFd_, stray.data(), stray.size(), 0, reinterpret_cast<sockaddr*>(&from),
                         fromLen);
        }
        if (wrongId) {
            Bytes stray = answer(buf, static_cast<std::size_t>(n), replied, true);
            if (replied)
                ::sendto(udpFd_, stray.data(), stray.size(), 0, reinterpret_cast<sockaddr*>(&from), fromLen);
        }
        Bytes reply = answer(buf, static_cast<std::size_t>(n), replied, false);
        if (replied)
            ::sendto(udpFd_, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), fromLen);
    }
}

// Decodes an SNMP message from the outside in (version, community, PDU, bindings) and builds the
// response from the inside out. A message that does not parse, or has the wrong community, leaves
// replied false, and the caller then sends nothing. Get, get-next and set requests are answered
// alike, with the current value of each exact name.
Bytes PrinterEmulator::answer(const std::uint8_t* data, std::size_t n, bool& replied, bool wrongId) {
    replied = false;
    In in{data, n};
    std::uint8_t t;
    std::size_t len;
    if (!in.read(t, len) || t != 0x30) return {};
    long version;
    if (!parseInteger(in, version)) return {};
    if (!in.read(t, len) || t != 0x04) return {};
    std::string community(reinterpret_cast<const char*>(in.p + in.i), len);
    in.i += len;
    std::uint8_t pdu;
    if (!in.read(pdu, len) || (pdu != 0xA0 && pdu != 0xA1 && pdu != 0xA3)) return {};
    long requestId, es, ei;
    if (!parseInteger(in, requestId) || !parseInteger(in, es) || !parseInteger(in, ei)) return {};
    if (!in.read(t, len) || t != 0x30) return {};
    std::size_t listEnd = in.i + len;
    // Held to the end, so that all values in one reply come from the same state.
    std::lock_guard<std::mutex> l(m_);
    if (community != community_) return {};  // a wrong community gets no answer, as SNMPv1 agents do
    Bytes bindings;
    long errorStatus = 0, errorIndex = 0, index = 0;
    while (in.i < listEnd) {
        ++index;
        if (!in.read(t, len) || t != 0x30) return {};
        std::size_t end = in.i + len;
        if (!in.read(t, len) || t != 0x06) return {};
        Bytes oid(in.p + in.i, in.p + in.i + len);
        std::string name = oidText(in.p + in.i, len);
        // Jumps past the value the request carried; it is not looked at, so a set request changes
        // nothing.
        in.i = end;
        Bytes value;
        if (name == kDeviceIdOid)
            value = tlv(0x04, Bytes(deviceId_.begin(), deviceId_.end()));
        else if (name == kStatusOid)
            value = tlv(0x04, status_.bytes());
        else if (name == kTransferStatusOid)
            value = tlv(0x04, transferStatus_.bytes());
        else if (name == kTransferModeOid)
            value = integer(1);
        else if (name == kHrPrinterStatusOid)
            value = integer(hrPrinterStatus_);
        else if (auto o = objects_.find(name); o != objects_.end())
            value = tlv(0x04, o->second);
        else {
            value = Bytes{0x05, 0x00};
            // Index counts from 1, as SNMP numbers bindings, and the first unknown name is the one
            // reported: if the second and third of three are unknown, the reply says 2. The known
            // ones still carry their values.
            if (!errorStatus) errorStatus = 2, errorIndex = index;  // noSuchName
        }
        Bytes one = tlv(0x06, oid);
        one.insert(one.end(), value.begin(), value.end());
        Bytes b = tlv(0x30, one);
        bindings.insert(bindings.end(), b.begin(), b.end());
    }
    // The stray reply differs from the real one only in this number.
    Bytes p = integer(wrongId ? requestId + 1 : requestId);
    for (const Bytes& part : {integer(errorStatus), integer(errorIndex), tlv(0x30, bindings)})
        p.insert(p.end(), part.begin(), part.end());
    Bytes body = integer(0);
    Bytes c = tlv(0x04, Bytes(community.begin(), community.end()));
    body.insert(body.end(), c.begin(), c.end());
    Bytes pduBytes = tlv(0xA2, p);
    body.insert(body.end(), pduBytes.begin(), pduBytes.end());
    // The one-time cues are used up only here, where a reply has been built, so a malformed or
    // wrongly addressed request leaves them armed.
    if (wrongIdFirst_ && wrongId) wrongIdFirst_ = false;
    if (otherPortFirst_ && !wrongId) otherPortFirst_ = false;
    replied = true;
    return tlv(0x30, body);
}

}  // namespace printeremu
