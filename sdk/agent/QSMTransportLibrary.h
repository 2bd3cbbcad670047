#pragma once
// The system libraries of the USB, Bluetooth and network-discovery
// transports, opened the first time one of their functions is called rather
// than when the SDK is loaded: a program that never searches for a printer
// does not load them, nor all they depend on. Their entry points are defined
// in this folder (QSMTransportLibusb.cpp, QSMTransportAvahi.cpp,
// QSMTransportBlueZ.cpp) and reach the library through these.
#include <mutex>

class QSMTransportLibrary {
public:
    // `soname` is the library's file name with its ABI version.
    explicit QSMTransportLibrary(const char* soname) : soname_(soname) {}
    QSMTransportLibrary(const QSMTransportLibrary&) = delete;
    QSMTransportLibrary& operator=(const QSMTransportLibrary&) = delete;

    // The library's function of that name, or null when the library is not
    // installed; the entry points then answer as the library does when its
    // service is missing.
    template <class Function>
    Function* function(const char* name) {
        return reinterpret_cast<Function*>(symbol(name));
    }

    static QSMTransportLibrary& libusb();
    static QSMTransportLibrary& avahiClient();
    static QSMTransportLibrary& avahiCommon();
    static QSMTransportLibrary& bluetooth();

private:
    void* symbol(const char* name);
    const char* soname_;
    std::once_flag opened_;
    void* handle_ = nullptr;
};

// The library function `name` (declared by the library's header), looked up
// once for the entry point it is used in.
#define QSM_TRANSPORT_FUNCTION(library, name)                                                   \
    ([]() {                                                                                     \
        static auto* const found = QSMTransportLibrary::library().function<decltype(name)>(#name); \
        return found;                                                                           \
    }())
