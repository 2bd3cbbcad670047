#pragma once

#include <mutex>

// The status record, the error code and the cancel flag are process-wide, so two
// sessions must never interleave on them. A job holds one SessionLock for the
// whole of its session (construction to the last status read); a second job
// waits. Cancelling does not take it.
class SessionLock {
public:
    SessionLock() : lock_(mutex()) {}
    SessionLock(const SessionLock&) = delete;
    SessionLock& operator=(const SessionLock&) = delete;

    static std::mutex& mutex();

private:
    std::unique_lock<std::mutex> lock_;
};
