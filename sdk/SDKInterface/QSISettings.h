#pragma once
// The SDK's settings: ports, SNMP communities and every time-out the transports
// use, with the design's values as defaults. A program may change them through
// QSISettings::update; each is also read once from an environment variable
// (NUVEX_SDK_<NAME>), so whole-program tests can point the SDK at an emulator.
// All waits go through one clock, which a caller may replace (tests install a
// fast one so that no wait takes real seconds).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

#include "Utility/CLocaleNumber.h"

struct QSISettings {
    std::uint16_t tcpPort = 9100;
    std::uint16_t snmpPort = 161;
    std::string snmpCommunity = "vormaplu";      // the read-write community of the maker's printers
    std::string snmpOtherCommunity = "quendix";  // the other firm's profile
    double snmpSendWait = 2.0;
    double snmpReceiveWait = 2.0;
    double mibTimeout = 60.0;          // budget of the MIB reads without a time-out of their own
    double staticProbeTimeout = 10.0;  // budget of the typed-in address probe
    double networkWriteTimeout = 30.0;
    double networkReadTimeout = 30.0;
    double networkWritePoll = 0.5;
    double resolveTimeout = 5.0;
    double usbReadTimeout = 5.0;
    double usbReadInterval = 0.1;
    // The maker's USB vendor id; unset, any printer-class device whose MDL is a
    // supported model qualifies.
    std::optional<std::uint16_t> usbVendorId;
    double bluetoothPairTimeout = 10.0;
    double bluetoothSdpTimeout = 10.0;
    double bluetoothReadTimeout = 10.0;
    double bluetoothDiscoveryLength = 10.24;
    // Where the Bluetooth daemon keeps the service records of earlier discoveries.
    std::string bluetoothCacheFolder = "/var/lib/bluetooth";
    double waitStep = 0.1;
    double socketConnectTimeout = 3.0;
    double cfSocketConnectTimeout = 2.0;
    double cfSocketWriteTimeout = 3.0;
    std::string ppdFolder = "/usr/share/ppd";

    // A copy of the current settings.
    static QSISettings current();
    // What `look` takes from the current settings, which it sees under their
    // lock and must not keep: a few fields read on every exchange with a
    // printer, without copying the texts of all the others.
    template <typename Look>
    static auto read(Look&& look);
    static void update(const std::function<void(QSISettings&)>& change);
    // Back to the defaults and the environment.
    static void reset();

    static QSISettings fromEnvironment() {
        QSISettings s;
        auto num = [](const char* name, auto& field) {
            if (const char* v = std::getenv(name)) {
                char* end = nullptr;
                double d = CLocaleStrtod(v, &end);
                using Field = std::remove_reference_t<decltype(field)>;
                if (end == v || *end != 0 || !(d >= 0)) return;
                // A port of 70000 or 9100.5 is a mistake: kept as the default
                // rather than wrapped round to another port of the printer.
                if constexpr (std::is_integral_v<Field>)
                    if (d != std::floor(d) || d > static_cast<double>(std::numeric_limits<Field>::max()))
                        return;
                field = static_cast<Field>(d);
            }
        };
        auto text = [](const char* name, std::string& field) {
            if (const char* v = std::getenv(name)) field = v;
        };
        num("NUVEX_SDK_TCP_PORT", s.tcpPort);
        num("NUVEX_SDK_SNMP_PORT", s.snmpPort);
        text("NUVEX_SDK_SNMP_COMMUNITY", s.snmpCommunity);
        text("NUVEX_SDK_SNMP_OTHER_COMMUNITY", s.snmpOtherCommunity);
        num("NUVEX_SDK_SNMP_SEND_WAIT", s.snmpSendWait);
        num("NUVEX_SDK_SNMP_RECEIVE_WAIT", s.snmpReceiveWait);
        num("NUVEX_SDK_MIB_TIMEOUT", s.mibTimeout);
        num("NUVEX_SDK_STATIC_PROBE_TIMEOUT", s.staticProbeTimeout);
        num("NUVEX_SDK_NETWORK_WRITE_TIMEOUT", s.networkWriteTimeout);
        num("NUVEX_SDK_NETWORK_READ_TIMEOUT", s.networkReadTimeout);
        num("NUVEX_SDK_NETWORK_WRITE_POLL", s.networkWritePoll);
        num("NUVEX_SDK_RESOLVE_TIMEOUT", s.resolveTimeout);
        num("NUVEX_SDK_USB_READ_TIMEOUT", s.usbReadTimeout);
        num("NUVEX_SDK_USB_READ_INTERVAL", s.usbReadInterval);
        if (const char* v = std::getenv("NUVEX_SDK_USB_VENDOR_ID")) {
            char* end = nullptr;
            unsigned long id = std::strtoul(v, &end, 0);
            if (end != v && *end == 0 && id <= 0xFFFF) s.usbVendorId = static_cast<std::uint16_t>(id);
        }
        num("NUVEX_SDK_BLUETOOTH_PAIR_TIMEOUT", s.bluetoothPairTimeout);
        num("NUVEX_SDK_BLUETOOTH_SDP_TIMEOUT", s.bluetoothSdpTimeout);
        num("NUVEX_SDK_BLUETOOTH_READ_TIMEOUT", s.bluetoothReadTimeout);
        num("NUVEX_SDK_BLUETOOTH_DISCOVERY_LENGTH", s.bluetoothDiscoveryLength);
        text("NUVEX_SDK_BLUETOOTH_CACHE_FOLDER", s.bluetoothCacheFolder);
        num("NUVEX_SDK_WAIT_STEP", s.waitStep);
        num("NUVEX_SDK_SOCKET_CONNECT_TIMEOUT", s.socketConnectTimeout);
        text("NUVEX_SDK_PPD_FOLDER", s.ppdFolder);
        return s;
    }

private:
    struct State;
    static State& state();
};

struct QSISettings::State {
    std::mutex mutex;
    QSISettings settings = fromEnvironment();
};

inline QSISettings::State& QSISettings::state() {
    static State* s = new State;  // outlives the SDK's detached threads at exit
    return *s;
}

inline QSISettings QSISettings::current() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().settings;
}

template <typename Look>
auto QSISettings::read(Look&& look) {
    std::lock_guard<std::mutex> lock(state().mutex);
    return look(std::as_const(state().settings));
}

inline void QSISettings::update(const std::function<void(QSISettings&)>& change) {
    std::lock_guard<std::mutex> lock(state().mutex);
    change(state().settings);
}

inline void QSISettings::reset() {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().settings = fromEnvironment();
}

// The clock of every SDK wait, in seconds.
class QSIClock {
public:
    virtual ~QSIClock() = default;
    virtual double now() = 0;
    virtual void sleepFor(double seconds) = 0;
    // The real time a wait of this many clock seconds takes (poll time-outs).
    virtual double realSeconds(double seconds) { return seconds; }

    static std::shared_ptr<QSIClock> current();
    // No clock puts the system clock back.
    static void install(std::shared_ptr<QSIClock> clock);

    class System;

private:
    struct Slot {
        std::mutex mutex;
        std::shared_ptr<QSIClock> clock;
    };
    static Slot& slot();
};

class QSIClock::System : public QSIClock {
public:
    double now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void sleepFor(double seconds) override {
        if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
};

inline QSIClock::Slot& QSIClock::slot() {
    static Slot* s = [] {
        auto* n = new Slot;
        n->clock = std::make_shared<System>();
        return n;
    }();
    return *s;
}

inline std::shared_ptr<QSIClock> QSIClock::current() {
    std::lock_guard<std::mutex> lock(slot().mutex);
    return slot().clock;
}

inline void QSIClock::install(std::shared_ptr<QSIClock> clock) {
    std::lock_guard<std::mutex> lock(slot().mutex);
    if (clock)
        slot().clock = std::move(clock);
    else
        slot().clock = std::make_shared<System>();
}

// What a job tells the waits on its worker thread: whether it still wants
// them, and whom to tell while the printer leaves a request unanswered. A
// printer switched off mid-print keeps a status read waiting for minutes;
// a cancel must end that wait at once, and the user must learn why the
// print stands still. Threads without a scope wait as before.
class QSIJobWaits {
public:
    struct Hooks {
        std::function<bool()> cancelled;
        std::function<void(bool notAnswering)> unanswered;
    };
    // The hooks of the calling thread while the scope lives.
    class Scope {
    public:
        explicit Scope(Hooks hooks) : hooks_(std::move(hooks)), previous_(current()) { current() = &hooks_; }
        ~Scope() { current() = previous_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Hooks hooks_;
        Hooks* previous_;
    };

    static bool cancelled() {
        Hooks* h = current();
        return h && h->cancelled && h->cancelled();
    }
    static void unanswered(bool notAnswering) {
        Hooks* h = current();
        if (h && h->unanswered) h->unanswered(notAnswering);
    }
    // Sleeps on the SDK's clock in short steps, up to `seconds`; false when
    // the job was cancelled meanwhile.
    static bool sleepFor(double seconds) {
        auto clock = QSIClock::current();
        const double until = clock->now() + seconds;
        for (double left = seconds; left > 0; left = until - clock->now()) {
            if (cancelled()) return false;
            clock->sleepFor(std::min(left, kCancelStep));
        }
        return !cancelled();
    }
    // The longest a cancel waits to be seen: in clock seconds, a tenth of a
    // second under the real clock.
    static constexpr double kCancelStep = 0.1;

private:
    static Hooks*& current() {
        thread_local Hooks* hooks = nullptr;
        return hooks;
    }
};
