#include "agent/TVNPKWLanConnectController.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "SDKInterface/QSISettings.h"

namespace {

struct AddrInfoDeleter {
    void operator()(addrinfo* a) const { freeaddrinfo(a); }
};

// The most of what the printer sends that is kept for readData. The print
// jobs never read this connection, so a printer that talks all through a
// long job must not fill the memory: the talk is still taken off the
// connection, to see its closing, but what comes past this is dropped.
constexpr std::size_t kReadKept = 64 << 10;

}  // namespace

TVNPKWLanConnectController& TVNPKWLanConnectController::sharedController() {
    // Lives until the process ends, with its timer thread.
    static TVNPKWLanConnectController* c = new TVNPKWLanConnectController;
    return *c;
}

TVNPKWLanConnectController::TVNPKWLanConnectController() {
    std::thread([this] { timerLoop(); }).detach();
}

void TVNPKWLanConnectController::setupControllerForDevice(const std::string& hostname, std::uint32_t port,
                                                          double writeTimeout, double readTimeout) {
    std::lock_guard<std::mutex> l(io_);
    hostname_ = hostname;
    port_ = port;
    writeTimeout_ = writeTimeout;
    readTimeout_ = readTimeout;
}

std::string TVNPKWLanConnectController::hostname() const {
    std::lock_guard<std::mutex> l(io_);
    return hostname_;
}

std::uint32_t TVNPKWLanConnectController::port() const {
    std::lock_guard<std::mutex> l(io_);
    return port_;
}

bool TVNPKWLanConnectController::openSocket() {
    std::lock_guard<std::mutex> l(io_);
    closeLocked();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    std::string port = std::to_string(port_);
    if (getaddrinfo(hostname_.c_str(), port.c_str(), &hints, &found) != 0 || !found) return true;
    std::unique_ptr<addrinfo, AddrInfoDeleter> info(found);
    int fd = ::socket(info->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return true;
    int r = ::connect(fd, info->ai_addr, info->ai_addrlen);
    if (r != 0 && errno != EINPROGRESS) {
        ::close(fd);
        return true;
    }
    fd_ = fd;
    connecting_ = (r != 0);
    return true;
}

void TVNPKWLanConnectController::loseConnectionLocked() {
    closeLocked();
    connectionLost_ = true;
    endWriteTimer();
}

void TVNPKWLanConnectController::closeLocked() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    connecting_ = false;
    writeBuffer_.clear();
    writeOffset_ = 0;
    readBuffer_.clear();
}

void TVNPKWLanConnectController::closeSocket() {
    std::lock_guard<std::mutex> l(io_);
    closeLocked();
}

bool TVNPKWLanConnectController::isOpen() const {
    std::lock_guard<std::mutex> l(io_);
    return fd_ >= 0;
}

void TVNPKWLanConnectController::setOwner(const void* owner) {
    std::lock_guard<std::mutex> l(io_);
    owner_ = owner;
}

const void* TVNPKWLanConnectController::owner() const {
    std::lock_guard<std::mutex> l(io_);
    return owner_;
}

bool TVNPKWLanConnectController::writeCompleted() const {
    std::lock_guard<std::mutex> l(io_);
    return writeCompleted_;
}
bool TVNPKWLanConnectController::writeTimeoutOccurred() const {
    std::lock_guard<std::mutex> l(io_);
    return writeTimeoutOccurred_;
}
bool TVNPKWLanConnectController::readTimeoutOccurred() const {
    std::lock_guard<std::mutex> l(io_);
    return readTimeoutOccurred_;
}
bool TVNPKWLanConnectController::connectionLost() const {
    std::lock_guard<std::mutex> l(io_);
    return connectionLost_;
}

void TVNPKWLanConnectController::writeData(std::span<const std::uint8_t> data) {
    {
        std::lock_guard<std::mutex> l(io_);
        bytesToWrite_ = data.size();
        bytesWritten_ = 0;
        writeCompleted_ = false;
        connectionLost_ = false;
        if (writeOffset_ == writeBuffer_.size()) {
            writeBuffer_.clear();
            writeOffset_ = 0;
        }
        writeBuffer_.insert(writeBuffer_.end(), data.begin(), data.end());
    }
    writePass();
}

void TVNPKWLanConnectController::writePass() {
    std::unique_lock<std::mutex> pass(writeLock_, std::try_to_lock);
    if (!pass.owns_lock()) return;  // the pass under way writes the new bytes too
    {
        std::lock_guard<std::mutex> l(io_);
        writeTimeoutOccurred_ = false;
        armWriteTimer(writeTimeout_);
    }
    const double step = 0.01;
    std::optional<nlohmann::json> pending;
    for (;;) {
        if (pending) {
            post(*pending);
            pending.reset();
        }
        int fd;
        {
            std::lock_guard<std::mutex> l(io_);
            // A time-out closed the connection and dropped the buffer: the
            // write did not complete.
            if (writeTimeoutOccurred_) return;
            if (writeOffset_ == writeBuffer_.size()) {
                writeBuffer_.clear();
                writeOffset_ = 0;
                break;
            }
            // Without a connection, or with one the printer has closed or
            // reset, nothing more can be written: the write fails now rather
            // than when the time-out runs out.
            if (fd_ < 0) {
                std::fputs("write error\n", stderr);
                connectionLost_ = true;
                endWriteTimer();
                return;
            }
            fd = fd_;
            if (!connecting_) {
                if (readPass()) {
                    loseConnectionLocked();
                    return;
                }
                ssize_t n = ::send(fd_, writeBuffer_.data() + writeOffset_,
                                   writeBuffer_.size() - writeOffset_, MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n > 0) {
                    writeOffset_ += static_cast<std::size_t>(n);
                    bytesWritten_ += static_cast<std::uint64_t>(n);
                    if (observed_.load(std::memory_order_relaxed))
                        pending =
                            nlohmann::json{{"bytesWritten", bytesWritten_}, {"bytesToWrite", bytesToWrite_}};
                    // Progress restarts the write time-out, like a stream's
                    // space-available event.
                    armWriteTimer(writeTimeout_);
                    continue;
                }
                if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                    std::fputs("write error\n", stderr);
                    loseConnectionLocked();
                    return;
                }
            }
        }
        // Readable too: the printer's closing shows as the end of the stream,
        // also while its buffers are full and the connection takes no bytes.
        pollfd p{fd, static_cast<short>(POLLOUT | POLLIN), 0};
        int r = ::poll(&p, 1, static_cast<int>(step * 1000));
        if (r > 0) {
            std::lock_guard<std::mutex> l(io_);
            if (fd_ != fd) continue;  // closed meanwhile; seen at the top
            if (connecting_) {
                int err = 0;
                socklen_t len = sizeof err;
                if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
                    // Refused or unreachable: no printer will take the bytes.
                    std::fputs("write error\n", stderr);
                    loseConnectionLocked();
                    return;
                }
                connecting_ = false;
            }
        }
    }
    endWriteTimer();
    {
        std::lock_guard<std::mutex> l(io_);
        writeCompleted_ = true;
    }
    if (pending) post(*pending);
}

bool TVNPKWLanConnectController::readPass() {
    if (fd_ < 0 || connecting_) return false;
    std::uint8_t chunk[128];
    for (;;) {
        ssize_t n = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n == 0) return true;
        if (n < 0) return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
        const std::size_t room = kReadKept - std::min(kReadKept, readBuffer_.size());
        readBuffer_.insert(readBuffer_.end(), chunk, chunk + std::min(room, static_cast<std::size_t>(n)));
    }
}

bool TVNPKWLanConnectController::peerHasClosed() {
    std::lock_guard<std::mutex> l(io_);
    if (fd_ < 0) return true;
    pollfd p{fd_, static_cast<short>(connecting_ ? POLLOUT : POLLIN), 0};
    if (::poll(&p, 1, 0) < 0) return false;  // cannot tell: keep the connection
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return true;
    if (connecting_) return false;
    return (p.revents & POLLIN) && readPass();
}

std::size_t TVNPKWLanConnectController::readBytesAvailable() {
    std::lock_guard<std::mutex> l(io_);
    readPass();
    return readBuffer_.size();
}

std::optional<std::vector<std::uint8_t>> TVNPKWLanConnectController::readData(std::size_t length) {
    std::vector<std::uint8_t> out;
    {
        std::lock_guard<std::mutex> l(io_);
        readPass();
        if (readBuffer_.size() < length) return std::nullopt;
        out.assign(readBuffer_.begin(), readBuffer_.begin() + static_cast<std::ptrdiff_t>(length));
        readBuffer_.erase(readBuffer_.begin(), readBuffer_.begin() + static_cast<std::ptrdiff_t>(length));
    }
    endReadTimer();
    return out;
}

void TVNPKWLanConnectController::armTimer(std::optional<double>& deadline, double timeout) {
    bool wake = false;
    {
        std::lock_guard<std::mutex> t(timerMutex_);
        if (timeout < 0) {
            deadline.reset();
            return;
        }
        auto clock = QSIClock::current();
        deadline = clock->now() + timeout;
        // Every write arms its time-out, three writes a page: only a timer
        // thread that waits to be woken, or whose next look comes after the
        // new deadline, is woken. Compared in real time, so a clock put in
        // meanwhile cannot hide a nearer deadline.
        wake = !timerLooksAt_ ||
               std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                      std::chrono::duration<double>(clock->realSeconds(timeout))) <
                   *timerLooksAt_;
    }
    // Woken outside the lock, the thread does not wait for it at once.
    if (wake) timerCv_.notify_all();
}

void TVNPKWLanConnectController::armWriteTimer(double timeout) {
    armTimer(writeDeadline_, timeout);
}

void TVNPKWLanConnectController::endWriteTimer() {
    std::lock_guard<std::mutex> t(timerMutex_);
    writeDeadline_.reset();
}

void TVNPKWLanConnectController::startReadTimer() {
    double timeout;
    {
        std::lock_guard<std::mutex> l(io_);
        readTimeoutOccurred_ = false;
        timeout = readTimeout_;
    }
    armTimer(readDeadline_, timeout);
}

void TVNPKWLanConnectController::endReadTimer() {
    std::lock_guard<std::mutex> t(timerMutex_);
    readDeadline_.reset();
}

void TVNPKWLanConnectController::timerLoop() {
    std::unique_lock<std::mutex> t(timerMutex_);
    for (;;) {
        if (!writeDeadline_ && !readDeadline_) {
            timerLooksAt_.reset();
            timerCv_.wait(t);
            continue;
        }
        auto clock = QSIClock::current();
        double now = clock->now();
        bool writeFired = writeDeadline_ && now >= *writeDeadline_;
        bool readFired = readDeadline_ && now >= *readDeadline_;
        if (writeFired) writeDeadline_.reset();
        if (readFired) readDeadline_.reset();
        if (writeFired || readFired) {
            t.unlock();
            {
                std::lock_guard<std::mutex> l(io_);
                closeLocked();
                if (writeFired) writeTimeoutOccurred_ = true;
                if (readFired) readTimeoutOccurred_ = true;
            }
            t.lock();
            continue;
        }
        double next =
            std::min(writeDeadline_ ? *writeDeadline_ : 1e300, readDeadline_ ? *readDeadline_ : 1e300);
        double real = std::clamp(clock->realSeconds(next - now), 0.001, 0.05);
        timerLooksAt_ = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(real));
        timerCv_.wait_until(t, *timerLooksAt_);
    }
}

int TVNPKWLanConnectController::addBytesWrittenObserver(Observer observer) {
    std::lock_guard<std::mutex> l(observersMutex_);
    observers_.emplace_back(nextToken_, std::move(observer));
    observed_ = true;
    return nextToken_++;
}

void TVNPKWLanConnectController::removeBytesWrittenObserver(int token) {
    std::lock_guard<std::mutex> l(observersMutex_);
    std::erase_if(observers_, [token](const auto& o) { return o.first == token; });
    observed_ = !observers_.empty();
}

void TVNPKWLanConnectController::post(const nlohmann::json& info) {
    std::vector<Observer> copy;
    {
        std::lock_guard<std::mutex> l(observersMutex_);
        for (auto& o : observers_) copy.push_back(o.second);
    }
    for (auto& o : copy) {
        try {
            o(info);
        } catch (...) {
        }
    }
}
