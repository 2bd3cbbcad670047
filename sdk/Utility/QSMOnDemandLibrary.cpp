/*
 * Opens each optional library at its first symbol lookup, through one function-local static object
 * per library, so all callers share a single handle.
 */
#include "Utility/QSMOnDemandLibrary.h"

#include <dlfcn.h>

// Concurrent first callers wait for the one dlopen. A failed open is not repeated: handle_ stays
// null and so does every later result.
void* QSMOnDemandLibrary::symbol(const char* name) {
    std::call_once(opened_, [this] {
        // Never closed: the functions handed out stay valid for the process.
        handle_ = ::dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
    });
    return handle_ ? ::dlsym(handle_, name) : nullptr;
}

QSMOnDemandLibrary& QSMOnDemandLibrary::libusb() {
    static QSMOnDemandLibrary library("libusb-1.0.so.0");
    return library;
}

QSMOnDemandLibrary& QSMOnDemandLibrary::avahiClient() {
    static QSMOnDemandLibrary library("libavahi-client.so.3");
    return library;
}

QSMOnDemandLibrary& QSMOnDemandLibrary::avahiCommon() {
    static QSMOnDemandLibrary library("libavahi-common.so.3");
    return library;
}

QSMOnDemandLibrary& QSMOnDemandLibrary::bluetooth() {
    static QSMOnDemandLibrary library("libbluetooth.so.3");
    return library;
}
