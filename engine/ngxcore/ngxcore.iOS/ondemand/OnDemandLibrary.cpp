/*
 * Opens a system library on the first symbol lookup and resolves names in it from then on. Each
 * accessor holds one process-wide instance, and its flag decides whether a failure aborts the
 * program or yields null.
 */
#include "ondemand/OnDemandLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace ngxcore {

void* OnDemandLibrary::symbol(const char* name) {
    // Threads arriving together wait here until handle_ is settled. A failed open is not tried
    // again: later lookups return null without another message.
    std::call_once(opened_, [this] {
        // Never closed: the functions handed out stay valid for the process.
        handle_ = ::dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
        if (handle_) return;
        std::fprintf(stderr, "TVNGXWrapperMac: %s cannot be loaded: %s\n", soname_, ::dlerror());
        if (required_) std::abort();
    });
    void* found = handle_ ? ::dlsym(handle_, name) : nullptr;
    if (handle_ && !found) {
        // A library older than the one the engine was built with.
        std::fprintf(stderr, "TVNGXWrapperMac: %s has no %s\n", soname_, name);
        if (required_) std::abort();
    }
    return found;
}

// Built on the first call; true makes a failed load or a missing function abort.
OnDemandLibrary& OnDemandLibrary::xml2() {
    static OnDemandLibrary library("libxml2.so.2", true);
    return library;
}

OnDemandLibrary& OnDemandLibrary::minizip() {
    static OnDemandLibrary library("libminizip.so.1", false);
    return library;
}

OnDemandLibrary& OnDemandLibrary::tiff() {
    static OnDemandLibrary library("libtiff.so.6", false);
    return library;
}

OnDemandLibrary& OnDemandLibrary::jpeg() {
    static OnDemandLibrary library("libjpeg.so.62", false);
    return library;
}

OnDemandLibrary& OnDemandLibrary::gif() {
    static OnDemandLibrary library("libgif.so.7", false);
    return library;
}

OnDemandLibrary& OnDemandLibrary::cairo() {
    static OnDemandLibrary library("libcairo.so.2", true);
    return library;
}

}  // namespace ngxcore
