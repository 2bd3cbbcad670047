// The cancellable TCP client and the watched-read client.
#include "TVFrameworks/TVCoreNetwork/TCPIP/TVSocketControl.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "SDKInterface/QSISettings.h"

namespace {

struct AddrInfoDeleter {
    void operator()(addrinfo* a) const { freeaddrinfo(a); }
};

int waitMs(const timeval* t, double fallbackSeconds) {
    if (!t) return fallbackSeconds < 0 ? -1 : static_cast<int>(fallbackSeconds * 1000);
    return static_cast<int>(t->tv_sec * 1000 + t->tv_usec / 1000);
}

// One connection: the socket and a local pair whose one end a cancel writes.
struct CSocket;
void CSocketClose(CSocket& c);

struct CSocket {
    int socket = -1;
    int cancelWrite = -1;
    int cancelRead = -1;
    bool cancelled = false;
    ~CSocket() { CSocketClose(*this); }
};

bool CSocketValid(const CSocket& c) {
    return c.socket >= 0 && c.cancelWrite >= 0 && c.cancelRead >= 0;
}

void CSocketClose(CSocket& c) {
    for (int* fd : {&c.socket, &c.cancelWrite, &c.cancelRead}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

std::mutex gMutex;
std::shared_ptr<CSocket> gConnection;
struct sigaction gSigpipeDefault;
bool gSigpipeSaved = false;
const char kCancelMessage = 0;

// mode 0 connect, 1 read, 2 write. ECANCELED when the cancel byte is there.
int CSocketSelect(const CSocket& c, int mode, bool& ready, int ms) {
    ready = false;
    pollfd p[2] = {{c.cancelRead, POLLIN, 0}, {c.socket, 0, 0}};
    p[1].events = mode == 1 ? POLLIN : mode == 2 ? POLLOUT : (POLLIN | POLLOUT);
    for (;;) {
        int r = ::poll(p, 2, ms);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return errno;
        if (p[0].revents & POLLIN) return ECANCELED;
        ready = (p[1].revents & (p[1].events | POLLHUP | POLLERR)) != 0;
        return 0;
    }
}

int ReadWriteEntry(bool reading, void* buffer, std::uint32_t length, std::uint32_t* done,
                   const timeval* timeout) {
    if (done) *done = 0;
    std::shared_ptr<CSocket> c;
    {
        std::lock_guard<std::mutex> l(gMutex);
        c = gConnection;
    }
    if (!c) return 1;
    if (!CSocketValid(*c) || !buffer) return 1;
    bool ready = false;
    int result = CSocketSelect(*c, reading ? 1 : 2, ready, waitMs(timeout, -1));
    if (result == 0 && ready) {
        ssize_t n =
            reading ? ::recv(c->socket, buffer, length, 0) : ::send(c->socket, buffer, length, MSG_NOSIGNAL);
        if (n > 0) {
            if (done) *done = static_cast<std::uint32_t>(n);
        } else if (n == 0 && reading) {
            result = EPIPE;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            result = 0;
        } else if (n < 0) {
            result = errno ? errno : 1;
        }
    }
    // Look at the mark under the lock: the cancel byte can wake the wait while
    // Stop still holds the lock and has not yet marked the record; Restart
    // waits for it and takes the byte back only when the record is marked.
    TVSocketControlRestart();
    return result;
}

}  // namespace

int TVSocketControlStart(const char* host, std::uint16_t port, const timeval* timeout) {
    if (!host) return 1;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    int lookup = getaddrinfo(host, service.c_str(), &hints, &found);
    if (lookup != 0) return lookup;
    std::unique_ptr<addrinfo, AddrInfoDeleter> list(found);
    int last = 1;
    for (addrinfo* a = found; a; a = a->ai_next) {
        auto c = std::make_shared<CSocket>();
        int pair[2];
        c->socket = ::socket(a->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (c->socket < 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
            last = errno ? errno : 1;
            continue;
        }
        c->cancelWrite = pair[0];
        c->cancelRead = pair[1];
        int r = ::connect(c->socket, a->ai_addr, a->ai_addrlen);
        if (r != 0 && errno == EINPROGRESS) {
            bool ready = false;
            double fallback = QSIClock::current()->realSeconds(QSISettings::current().socketConnectTimeout);
            int w = CSocketSelect(*c, 2, ready, waitMs(timeout, fallback));
            sockaddr_storage peer;
            socklen_t len = sizeof peer;
            if (w != 0) {
                last = w;
                continue;
            }
            if (::getpeername(c->socket, reinterpret_cast<sockaddr*>(&peer), &len) != 0) {
                int err = 0;
                socklen_t el = sizeof err;
                getsockopt(c->socket, SOL_SOCKET, SO_ERROR, &err, &el);
                last = err ? err : (ready ? 1 : ETIMEDOUT);
                continue;
            }
        } else if (r != 0) {
            last = errno;
            continue;
        }
        // Acknowledging every other segment (option 0x103) has no Linux form
        // and is left out.
        std::lock_guard<std::mutex> l(gMutex);
        gConnection = c;
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        // A start over a connection not yet ended finds the signal ignored
        // already: taking that as the disposition to restore would leave the
        // process ignoring it after the end.
        if (gSigpipeSaved)
            sigaction(SIGPIPE, &ignore, nullptr);
        else
            gSigpipeSaved = sigaction(SIGPIPE, &ignore, &gSigpipeDefault) == 0;
        return 0;
    }
    return last;
}

int TVSocketControlRead(void* buffer, std::uint32_t length, std::uint32_t* bytesRead,
                        const timeval* timeout) {
    return ReadWriteEntry(true, buffer, length, bytesRead, timeout);
}

int TVSocketControlWrite(const void* bytes, std::uint32_t length, std::uint32_t* bytesWritten,
                         const timeval* timeout) {
    return ReadWriteEntry(false, const_cast<void*>(bytes), length, bytesWritten, timeout);
}

int TVSocketControlStop() {
    std::lock_guard<std::mutex> l(gMutex);
    if (!gConnection) return 0;
    if (!CSocketValid(*gConnection)) return 1;
    if (gConnection->cancelled) return 0;
    ssize_t n = ::write(gConnection->cancelWrite, &kCancelMessage, 1);
    if (n != 1) return errno == EINTR ? 1 : (errno ? errno : 1);
    gConnection->cancelled = true;
    return 0;
}

int TVSocketControlRestart() {
    std::lock_guard<std::mutex> l(gMutex);
    if (!gConnection || !gConnection->cancelled) return 0;
    char byte;
    ssize_t n = ::read(gConnection->cancelRead, &byte, 1);
    if (n != 1) return errno == EINTR ? 1 : (errno ? errno : 1);
    gConnection->cancelled = false;
    return 0;
}

int TVSocketControlEnd() {
    std::lock_guard<std::mutex> l(gMutex);
    gConnection.reset();
    if (gSigpipeSaved) sigaction(SIGPIPE, &gSigpipeDefault, nullptr);
    gSigpipeSaved = false;
    return 0;
}

// The watched-read client.
namespace {

std::mutex gCFMutex;
int gCFSocket = -1;
std::uint8_t* gBuff = nullptr;
std::uint32_t gBufflen = 0;
// The size of the receive buffer given at start: a wait may ask for more, but
// no read goes past the buffer.
std::uint32_t gBuffSize = 0;
std::int32_t gReadSize = 0;
std::int32_t gWriteSize = 0;

bool connectWithin(int fd, const sockaddr* addr, socklen_t len, double seconds) {
    int r = ::connect(fd, addr, len);
    if (r == 0) return true;
    if (errno != EINPROGRESS) return false;
    pollfd p{fd, POLLOUT, 0};
    int ms = static_cast<int>(QSIClock::current()->realSeconds(seconds) * 1000);
    if (::poll(&p, 1, ms) <= 0) return false;
    int err = 0;
    socklen_t el = sizeof err;
    return getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &el) == 0 && err == 0;
}

}  // namespace

int TVCFSocketControlStart(const char* host, std::uint16_t port, std::uint8_t* receiveBuffer,
                           std::uint32_t length, TVRunLoop* runLoop) {
    if (!host) return 1;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    int lookup = getaddrinfo(host, service.c_str(), &hints, &found);
    if (lookup != 0) return lookup;
    std::unique_ptr<addrinfo, AddrInfoDeleter> list(found);
    int last = -1;
    for (addrinfo* a = found; a; a = a->ai_next) {
        std::lock_guard<std::mutex> l(gCFMutex);
        gReadSize = gWriteSize = 0;
        gBuff = receiveBuffer;
        gBufflen = gBuffSize = length;
        int fd = ::socket(a->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            last = -1;
            continue;
        }
        if (!connectWithin(fd, a->ai_addr, a->ai_addrlen, QSISettings::current().cfSocketConnectTimeout)) {
            ::close(fd);
            last = -2;
            continue;
        }
        if (gCFSocket >= 0) ::close(gCFSocket);
        gCFSocket = fd;
        if (runLoop) *runLoop = &gCFSocket;
        return 0;
    }
    return last;
}

int TVCFSocketControlRead(std::uint8_t* buffer, std::uint32_t length, std::uint32_t* bytesRead) {
    std::lock_guard<std::mutex> l(gCFMutex);
    gReadSize = 0;
    if (bytesRead) *bytesRead = 0;
    if (!buffer || !length || gCFSocket < 0) return 1;
    std::memset(buffer, 0, length);
    ssize_t n = ::recv(gCFSocket, buffer, length, MSG_DONTWAIT);
    if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        return errno;
    }
    gReadSize = static_cast<std::int32_t>(n);
    if (bytesRead) *bytesRead = static_cast<std::uint32_t>(n);
    return 0;
}

int TVCFSocketControlWrite(const std::uint8_t* bytes, std::uint32_t length, std::uint32_t* bytesWritten) {
    std::lock_guard<std::mutex> l(gCFMutex);
    gWriteSize = 0;
    if (bytesWritten) *bytesWritten = 0;
    if (!bytes || !length) return 1;
    if (gCFSocket < 0) return 1;
    std::uint32_t sent = 0;
    auto clock = QSIClock::current();
    const double deadline = clock->now() + QSISettings::current().cfSocketWriteTimeout;
    while (sent < length) {
        pollfd p{gCFSocket, POLLOUT, 0};
        double left = deadline - clock->now();
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(clock->realSeconds(left) * 1000) + 1) <= 0) return -2;
        ssize_t n = ::send(gCFSocket, bytes + sent, length - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN && errno != EINTR) return -1;
        if (n > 0) sent += static_cast<std::uint32_t>(n);
    }
    gWriteSize = static_cast<std::int32_t>(length);
    if (bytesWritten) *bytesWritten = length;
    return 0;
}

int TVCFSocketControlExeReadThread(std::uint8_t* destination, std::uint32_t length, std::uint32_t* bytesRead,
                                   TVRunLoop, const volatile std::int32_t* cancel, std::int32_t timeout) {
    if (bytesRead) *bytesRead = 0;
    int fd;
    std::uint32_t limit;
    {
        std::lock_guard<std::mutex> l(gCFMutex);
        fd = gCFSocket;
        gBufflen = length;
        limit = gBuff ? gBuffSize : 0;
    }
    if (fd < 0 || !destination) return -1;
    auto clock = QSIClock::current();
    const double start = clock->now();
    const double step = 1.0;
    if (timeout < 0) timeout = 0;
    // The watch looks once a second: a cancel, or more whole seconds than the
    // time-out, ends the wait.
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        int r = ::poll(&p, 1, static_cast<int>(clock->realSeconds(step) * 1000) + 1);
        if (r > 0) {
            std::lock_guard<std::mutex> l(gCFMutex);
            std::uint32_t n = std::min(limit, length);
            ssize_t got = gBuff && n ? ::recv(fd, gBuff, n, MSG_DONTWAIT) : -1;
            gReadSize = got < 0 ? -1 : static_cast<std::int32_t>(got);
            if (gReadSize < 0) return -1;
            std::memcpy(destination, gBuff, static_cast<std::size_t>(gReadSize));
            if (bytesRead) *bytesRead = static_cast<std::uint32_t>(gReadSize);
            return 0;
        }
        if ((cancel && *cancel == 1) || clock->now() - start > timeout) {
            // Nothing came: the count of an earlier read is not this one's,
            // and the destination holds none of its bytes.
            std::lock_guard<std::mutex> l(gCFMutex);
            return gReadSize < 0 ? -1 : 0;
        }
    }
}

int TVCFSocketControlStop() {
    return 0;
}

int TVCFSocketControlEnd() {
    std::lock_guard<std::mutex> l(gCFMutex);
    if (gCFSocket >= 0) ::close(gCFSocket);
    gCFSocket = -1;
    gBuff = nullptr;
    gBufflen = gBuffSize = 0;
    gReadSize = gWriteSize = 0;
    return 0;
}
