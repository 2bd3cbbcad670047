#include "common/SessionLock.h"

#include <chrono>

SessionLock::SessionLock(const std::function<bool()>& stopWaiting) : lock_(mutex(), std::defer_lock) {
    // The step bounds how late a cancel is seen; a free session is taken at once.
    while (!lock_.try_lock_for(std::chrono::milliseconds(20)))
        if (stopWaiting && stopWaiting()) return;
}

std::timed_mutex& SessionLock::mutex() {
    static std::timed_mutex m;
    return m;
}
