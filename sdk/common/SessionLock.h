#pragma once

#include <functional>
#include <mutex>

// The status record, the error code and the cancel flag are process-wide, so two
// sessions must never interleave on them. A job holds one SessionLock for the
// whole of its session (construction to the last status read); a second job
// waits. Cancelling does not take it.
class SessionLock {
public:
    SessionLock() : lock_(mutex()) {}
    // Waits only while `stopWaiting` answers false: a job cancelled while
    // another one holds the session must end then, not when that one does,
    // which may be a long print or a write waiting out its time-out.
    explicit SessionLock(const std::function<bool()>& stopWaiting);
    SessionLock(const SessionLock&) = delete;
    SessionLock& operator=(const SessionLock&) = delete;

    // False when the wait was given up.
    bool ownsSession() const { return lock_.owns_lock(); }

    static std::timed_mutex& mutex();

private:
    std::unique_lock<std::timed_mutex> lock_;
};
