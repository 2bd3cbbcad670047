/*
 * Opens the library at the first symbol lookup and answers later lookups from the same handle.
 */
#include "OnDemand/OnDemandLibrary.h"

#include <dlfcn.h>

#include <unistd.h>

#include <climits>
#include <cstdio>

void* OnDemandLibrary::symbol(const char* name) {
    // A failed load also counts as done: it is reported once, never retried, and every lookup then
    // gives null.
    std::call_once(loaded_, [this] {
        // Never closed: the functions handed out stay valid until the program ends.
        handle_ = ::dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) std::fprintf(stderr, "Nuvex Editor: %s cannot be loaded: %s\n", file_.c_str(), ::dlerror());
    });
    return handle_ ? ::dlsym(handle_, name) : nullptr;
}

std::string OnDemandLibrary::besideProgram(const char* file) {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    std::string folder = n > 0 ? std::string(path, size_t(n)) : std::string();
    const size_t slash = folder.rfind('/');
    // "/opt/x/editor" yields "/opt/x"; a failed readlink yields ".".
    folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
    return folder + '/' + file;
}
