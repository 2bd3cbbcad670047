#pragma once
// The libraries of the SDK's optional transports (USB, network service
// discovery, Bluetooth), opened the first time one of their functions is
// called. A machine without one of them only finds no printer of that kind,
// so a missing library must not keep the SDK, or a program that links it,
// from loading. Their entry points are defined under the library's own
// names (hidden, so they serve the SDK alone) beside their callers
// (agent/QSMTransportLibusb.cpp, agent/QSMTransportAvahi.cpp,
// agent/QSMTransportBlueZ.cpp) and reach the library through these. Every
// other library the SDK uses is linked.
#include <mutex>

class QSMOnDemandLibrary {
public:
    // `soname` is the library's file name with its ABI version.
    explicit QSMOnDemandLibrary(const char* soname) : soname_(soname) {}
    QSMOnDemandLibrary(const QSMOnDemandLibrary&) = delete;
    QSMOnDemandLibrary& operator=(const QSMOnDemandLibrary&) = delete;

    // The library's function of that name, or null when the library is not
    // installed (or older than the SDK's headers); the entry points then
    // answer as the library does when its service is missing, and the
    // transport reports itself unsupported.
    template <class Symbol>
    Symbol* function(const char* name) {
        return reinterpret_cast<Symbol*>(symbol(name));
    }

    static QSMOnDemandLibrary& libusb();
    static QSMOnDemandLibrary& avahiClient();
    static QSMOnDemandLibrary& avahiCommon();
    static QSMOnDemandLibrary& bluetooth();

private:
    void* symbol(const char* name);
    const char* soname_;
    std::once_flag opened_;
    void* handle_ = nullptr;
};

// The library function `name` (declared by the library's header), looked up
// once for the entry point it is used in.
#define QSM_ON_DEMAND_FUNCTION(library, name)                                                   \
    ([]() {                                                                                     \
        static auto* const found = QSMOnDemandLibrary::library().function<decltype(name)>(#name); \
        return found;                                                                           \
    }())
