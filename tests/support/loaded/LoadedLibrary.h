#pragma once
// What is mapped into this process (the libraries under a folder), read
// from the loader's list without loading anything.
#include <link.h>

namespace loaded_library {

// How many of the objects mapped into this process have a path that
// `test` takes.
template <class Test>
int countMapped(const Test& test) {
    struct Search {
        const Test* test;
        int count = 0;
    } search{&test};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name && (*s->test)(info->dlpi_name)) ++s->count;
            return 0;
        },
        &search);
    return search.count;
}

}  // namespace loaded_library
