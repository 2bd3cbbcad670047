#include "common/Sleeper.h"

#include <mutex>
#include <thread>

namespace {

std::mutex& sleeperMutex() {
    static std::mutex m;
    return m;
}

Sleeper::Function& installed() {
    static Sleeper::Function f;
    return f;
}

}  // namespace

void Sleeper::sleep(std::chrono::milliseconds duration) {
    Function f;
    {
        std::lock_guard<std::mutex> lock(sleeperMutex());
        f = installed();
    }
    // The wait itself runs without the lock, so other threads may install meanwhile.
    if (f)
        f(duration);
    else if (duration.count() > 0)
        std::this_thread::sleep_for(duration);
}

Sleeper::Function Sleeper::install(Function function) {
    std::lock_guard<std::mutex> lock(sleeperMutex());
    Function previous = std::move(installed());
    installed() = std::move(function);
    return previous;
}
