#include "qek/QekResource.h"

#include <cstring>
#include <string>

namespace ngxcore {

HRSRC FindResource(HMODULE, const char* name, const char* type) {
    if (!name || !type || std::string(type, strnlen(type, 63)) != "TEXT") return 0;
    const std::string path(name, strnlen(name, 255));
    PH_FILE file;
    if (ph_fopen(&file, path.c_str(), "r") < 0) return 0;
    const std::int64_t size = file.size;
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
