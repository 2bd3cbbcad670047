#pragma once
// The process-wide backend of a transport interface (service discovery, the
// Bluetooth link, the USB layer): the system one, made on first use, unless
// a test has installed its own.
#include <memory>
#include <mutex>
#include <utility>

template <typename Interface>
class QSMBackendSlot {
public:
    // makeDefault runs under the slot's lock, once until the next install.
    template <typename MakeDefault>
    static std::shared_ptr<Interface> current(MakeDefault makeDefault) {
        Slot& s = slot();
        std::lock_guard<std::mutex> l(s.mutex);
        if (!s.backend) s.backend = makeDefault();
        return s.backend;
    }
    // No backend makes the next current() make the system one again.
    static void install(std::shared_ptr<Interface> backend) {
        Slot& s = slot();
        std::lock_guard<std::mutex> l(s.mutex);
        s.backend = std::move(backend);
    }

private:
    struct Slot {
        std::mutex mutex;
        std::shared_ptr<Interface> backend;
    };
    // Never destroyed: devices may still ask for the backend while the
    // process exits.
    static Slot& slot() {
        static Slot* s = new Slot;
        return *s;
    }
};
