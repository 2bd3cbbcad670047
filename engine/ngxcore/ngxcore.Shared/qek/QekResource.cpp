#include "qek/QekResource.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

namespace ngxcore {

namespace {

constexpr off_t kLargestResource = off_t(1) << 30;

}  // namespace

HRSRC FindResource(HMODULE, const char* name, const char* type) {
    if (!name || !type || std::string(type, strnlen(type, 63)) != "TEXT") return 0;
    // Names of 255 characters at most; a longer one, cut, names another file.
    const std::size_t length = strnlen(name, 256);
    if (length > 255) return 0;
    const std::string path(name, length);
    // Only regular files: a folder (an id without a name maps to the bundle
    // folder itself) opens for reading but has no size to read.
    struct stat st{};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kLargestResource) return 0;
    PH_FILE file;
    if (ph_fopen(&file, path.c_str(), "r") < 0) return 0;
    const std::int64_t size = file.size;
    if (size < 0 || size > kLargestResource) {
        ph_fclose(&file);
        return 0;
    }
    const HGLOBAL h = GlobalAlloc(GHND, static_cast<std::uint64_t>(size) + 64);
    if (h) ph_fread(GlobalLock(h), static_cast<std::uint64_t>(size), 1, &file);
    ph_fclose(&file);
    return h;
}

HGLOBAL LoadRes(HMODULE, HRSRC resource) {
    return resource;
}

void* LockResource(HGLOBAL resource) {
    return GlobalLock(resource);
}

int UnlockResource(HGLOBAL resource) {
    return GlobalUnlock(resource);
}

int FreeResource(HGLOBAL resource) {
    GlobalFree(resource);
    return 0;
}

}  // namespace ngxcore
