#include "common/SessionLock.h"

std::mutex& SessionLock::mutex() {
    static std::mutex m;
    return m;
}
