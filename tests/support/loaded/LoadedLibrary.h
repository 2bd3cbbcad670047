#pragma once
// Whether a library of that file name ("libjpeg.so.62") is mapped into this
// process, read from the loader's list without loading anything.
#include <link.h>

#include <cstring>

namespace loaded_library {

inline bool mapped(const char* soname) {
    struct Search {
        const char* soname;
        bool found = false;
    } search{soname};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            const char* slash = info->dlpi_name ? std::strrchr(info->dlpi_name, '/') : nullptr;
            if (slash && std::strcmp(slash + 1, s->soname) == 0) s->found = true;
            return 0;
        },
        &search);
    return search.found;
}

}  // namespace loaded_library
