#pragma once
// The one raw TCP connection of the network transports: it connects to a host
// and port, writes handed-over bytes with a write time-out, collects incoming
// bytes with a read time-out and tells observers how far a write has got.
// A time-out closes the connection from the timer thread; the close and a
// write pass take the same lock, so the writer never uses a closed socket.
// A printer that closes or resets the connection ends the write at once.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

inline constexpr const char* TVWLanConnectBytesWrittenNotification = "TVWLanConnectBytesWrittenNotification";

class TVNPKWLanConnectController {
public:
    static TVNPKWLanConnectController& sharedController();

    void setupControllerForDevice(const std::string& hostname, std::uint32_t port, double writeTimeout,
                                  double readTimeout);
    std::string hostname() const;
    std::uint32_t port() const;

    // Starts connecting and returns true; a failure shows up later as a write
    // error or time-out.
    bool openSocket();
    void closeSocket();
    bool isOpen() const;
    // True when there is no connection or the printer has closed or reset it
    // (a restart, or the end of an interrupted job): without blocking, a
    // pending error or hang-up, or a read of zero bytes, says so. Bytes the
    // printer sent meanwhile are kept for readData, up to a bound.
    bool peerHasClosed();
    // Which device the connection was opened for: the controller serves one
    // device at a time, and a device that opened it once may have lost it to
    // another device's job since.
    void setOwner(const void* owner);
    const void* owner() const;

    void writeData(std::span<const std::uint8_t> data);
    std::optional<std::vector<std::uint8_t>> readData(std::size_t length);
    std::size_t readBytesAvailable();
    void startReadTimer();

    bool writeCompleted() const;
    bool writeTimeoutOccurred() const;
    bool readTimeoutOccurred() const;
    // The last write failed at once: the connection could not be made, or the
    // printer closed or reset it. The connection is closed then.
    bool connectionLost() const;

    // Observers of TVWLanConnectBytesWrittenNotification get the bytes-written
    // info ("bytesWritten", "bytesToWrite").
    using Observer = std::function<void(const nlohmann::json& info)>;
    int addBytesWrittenObserver(Observer observer);
    void removeBytesWrittenObserver(int token);

private:
    TVNPKWLanConnectController();
    void writePass();
    // io_ held. True when the read met the end of the stream or an error.
    bool readPass();
    void closeLocked();
    // io_ held: the printer is gone; close, and end the write without waiting
    // for its time-out.
    void loseConnectionLocked();
    void timerLoop();
    // A negative time-out arms no deadline. Takes only the timer lock.
    void armTimer(std::optional<double>& deadline, double timeout);
    void armWriteTimer(double timeout);  // io_ held or not: touches only the timers
    void endWriteTimer();
    void endReadTimer();
    void post(const nlohmann::json& info);

    mutable std::mutex io_;  // socket, buffers, flags
    std::mutex writeLock_;   // one write pass at a time (try-lock only)
    std::string hostname_;
    std::uint32_t port_ = 0;
    double writeTimeout_ = 30, readTimeout_ = 30;
    int fd_ = -1;
    bool connecting_ = false;
    const void* owner_ = nullptr;
    // Bytes before writeOffset_ are sent: a page goes out in many pieces,
    // and dropping each piece from the front would move the rest every time.
    std::vector<std::uint8_t> writeBuffer_;
    std::size_t writeOffset_ = 0;
    std::vector<std::uint8_t> readBuffer_;
    std::uint64_t bytesWritten_ = 0, bytesToWrite_ = 0;
    bool writeCompleted_ = false, writeTimeoutOccurred_ = false, readTimeoutOccurred_ = false;
    bool connectionLost_ = false;

    std::mutex timerMutex_;
    std::condition_variable timerCv_;
    std::optional<double> writeDeadline_, readDeadline_;
    // When the timer thread looks at the deadlines next, in real time; none
    // while it waits to be woken.
    std::optional<std::chrono::steady_clock::time_point> timerLooksAt_;

    std::mutex observersMutex_;
    std::vector<std::pair<int, Observer>> observers_;
    // Progress is only put into words for someone who listens.
    std::atomic<bool> observed_{false};
    int nextToken_ = 1;
};
