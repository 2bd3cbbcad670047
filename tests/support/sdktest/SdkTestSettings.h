#pragma once
// For the SDK's device tests: a clock that runs a thousand times faster than
// the real one, so that every SDK wait of seconds takes milliseconds, and a
// guard that puts the settings, the clock and the main-queue executor back.
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "SDKInterface/QSIExecutor.h"
#include "SDKInterface/QSISettings.h"

namespace sdktest {

class FastClock : public QSIClock {
public:
    explicit FastClock(double factor = 1000.0) : factor_(factor) {}
    double now() override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now() - start_).count() * factor_;
    }
    void sleepFor(double seconds) override {
        if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds / factor_));
    }
    double realSeconds(double seconds) override { return seconds / factor_; }

private:
    double factor_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

struct SettingsGuard {
    explicit SettingsGuard(const std::function<void(QSISettings&)>& change = {}) {
        QSISettings::reset();
        QSIClock::install(std::make_shared<FastClock>());
        // Real waits on sockets stay long enough for loopback replies, also
        // under the sanitizers.
        QSISettings::update([&](QSISettings& s) {
            s.snmpSendWait = 500;
            s.snmpReceiveWait = 500;
            if (change) change(s);
        });
    }
    ~SettingsGuard() {
        QSISettings::reset();
        QSIClock::install(nullptr);
        QSIExecutor::installMainQueue(nullptr);
    }
};

}  // namespace sdktest
