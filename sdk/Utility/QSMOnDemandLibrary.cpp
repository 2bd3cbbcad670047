#include "Utility/QSMOnDemandLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

void* QSMOnDemandLibrary::symbol(const char* name) {
    std::call_once(opened_, [this] {
        // Never closed: the functions handed out stay valid for the process.
        handle_ = ::dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
        if (handle_ || missing_ == Missing::Quiet) return;
        std::fprintf(stderr, "Vandrel: %s cannot be loaded: %s\n", soname_, ::dlerror());
        if (missing_ == Missing::Fatal) std::abort();
    });
    void* found = handle_ ? ::dlsym(handle_, name) : nullptr;
    if (handle_ && !found && missing_ != Missing::Quiet) {
        // A library older than the one the SDK was built with.
        std::fprintf(stderr, "Vandrel: %s has no %s\n", soname_, name);
        if (missing_ == Missing::Fatal) std::abort();
    }
    return found;
}

QSMOnDemandLibrary& QSMOnDemandLibrary::libusb() {
    static QSMOnDemandLibrary library("libusb-1.0.so.0", Missing::Quiet);
    return library;
}

QSMOnDemandLibrary& QSMOnDemandLibrary::avahiClient() {
    static QSMOnDemandLibrary library("libavahi-client.so.3", Missing::Quiet);
    return library;
}

QSMOnDemandLibrary& QSMOnDemandLibrary::avahiCommon() {
    static QSMOnDemandLibrary library("libavahi-common.so.3", Missing::Quiet);
    return library;
}

QSMOnDemandLibrary& QSMOnDemandLibrary::bluetooth() {
    static QSMOnDemandLibrary library("libbluetooth.so.3", Missing::Quiet);
    return library;
}

QSMOnDemandLibrary& QSMOnDemandLibrary::xml2() {
    static QSMOnDemandLibrary library("libxml2.so.2", Missing::Fatal);
    return library;
}

QSMOnDemandLibrary& QSMOnDemandLibrary::tiff() {
    static QSMOnDemandLibrary library("libtiff.so.6", Missing::Reported);
    return library;
}

QSMOnDemandLibrary& QSMOnDemandLibrary::jpeg() {
    static QSMOnDemandLibrary library("libjpeg.so.62", Missing::Reported);
    return library;
}

QSMOnDemandLibrary& QSMOnDemandLibrary::gif() {
    static QSMOnDemandLibrary library("libgif.so.7", Missing::Reported);
    return library;
}
