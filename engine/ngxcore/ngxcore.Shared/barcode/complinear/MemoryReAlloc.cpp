/*
 * Grows a block through realloc, which may move it and invalidate other pointers to it.
 */
#include "barcode/complinear/MemoryReAlloc.h"

#include <cstdlib>

size_t MemoryReAlloc(void** block, size_t size) {
    const size_t grown = size + 1024;
    void* p = std::realloc(*block, grown);
    if (!p) return 0;
    *block = p;
    return grown;
}
