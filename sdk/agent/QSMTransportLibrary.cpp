#include "agent/QSMTransportLibrary.h"

#include <dlfcn.h>

void* QSMTransportLibrary::symbol(const char* name) {
    std::call_once(opened_, [this] {
        // Never closed: the functions handed out stay valid for the process.
        handle_ = ::dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
    });
    return handle_ ? ::dlsym(handle_, name) : nullptr;
}

QSMTransportLibrary& QSMTransportLibrary::libusb() {
    static QSMTransportLibrary library("libusb-1.0.so.0");
    return library;
}

QSMTransportLibrary& QSMTransportLibrary::avahiClient() {
    static QSMTransportLibrary library("libavahi-client.so.3");
    return library;
}

QSMTransportLibrary& QSMTransportLibrary::avahiCommon() {
    static QSMTransportLibrary library("libavahi-common.so.3");
    return library;
}

QSMTransportLibrary& QSMTransportLibrary::bluetooth() {
    static QSMTransportLibrary library("libbluetooth.so.3");
    return library;
}
