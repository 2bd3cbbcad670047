/*
 * Hands out heap blocks through integer handles that index one table of addresses and sizes shared
 * by the whole process. Allocation fills the first free slot, locking turns a handle into its
 * pointer, and freeing empties the slot so that a later allocation can reuse the number. The table
 * takes no lock of its own, so callers on several threads must serialise their calls.
 */
#include <cstdlib>
#include <cstring>

#include "fontplatform/FontPlatform.h"

namespace ngxcore {

namespace {

struct BlockEntry {
    void* address;
    std::uint64_t size;
};

// Handles are indices; entry 0 is never handed out so that 0 means no block.
BlockEntry* lp_malloc_st = nullptr;
std::uint64_t malloc_st_size = 0;

BlockEntry* Entry(HGLOBAL h) {
    if (h == 0 || h >= malloc_st_size || !lp_malloc_st[h].address) return nullptr;
    return &lp_malloc_st[h];
}

bool GrowTable(std::uint64_t by) {
    auto* grown = static_cast<BlockEntry*>(std::realloc(lp_malloc_st, (malloc_st_size + by) * sizeof(BlockEntry)));
    if (!grown) return false;
    // realloc leaves the added tail undefined, and a null address is what marks a slot as free.
    std::memset(grown + malloc_st_size, 0, by * sizeof(BlockEntry));
    lp_malloc_st = grown;
    malloc_st_size += by;
    return true;
}

}  // namespace

HGLOBAL GlobalAlloc(unsigned flags, std::uint64_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) return 0;
    // The first table has 64 slots, so handles 1 to 63 fit; the next live block grows it to 96.
    if (!lp_malloc_st && !GrowTable(64)) {
        std::free(p);
        return 0;
    }
    HGLOBAL h = 1;
    while (h < malloc_st_size && lp_malloc_st[h].address) ++h;
    if (h == malloc_st_size && !GrowTable(32)) {
        std::free(p);
        return 0;
    }
    lp_malloc_st[h] = {p, size};
    if (flags & GMEM_ZEROINIT) std::memset(p, 0, size ? size : 1);
    return h;
}

HGLOBAL GlobalReAlloc(HGLOBAL h, std::uint64_t size, unsigned flags) {
    BlockEntry* e = Entry(h);
    if (!e || (flags & GMEM_MODIFY)) return 0;
    // The block may move, so pointers from an earlier GlobalLock go stale while the handle stays
    // valid.
    void* p = std::realloc(e->address, size ? size : 1);
    if (!p) return 0;
    // Growing from 10 to 16 bytes clears bytes 10 to 15, with or without GMEM_ZEROINIT.
    if (size > e->size) std::memset(static_cast<char*>(p) + e->size, 0, size - e->size);
    e->address = p;
    e->size = size;
    return h;
}

HGLOBAL GlobalFree(HGLOBAL h) {
    if (BlockEntry* e = Entry(h)) {
        std::free(e->address);
        *e = {nullptr, 0};
    }
    return 0;
}

void* GlobalLock(HGLOBAL h) {
    BlockEntry* e = Entry(h);
    return e ? e->address : nullptr;
}

int GlobalUnlock(HGLOBAL) {
    return 0;
}

std::uint64_t GlobalSize(HGLOBAL h) {
    BlockEntry* e = Entry(h);
    return e ? e->size : 0;
}

unsigned GlobalFlags(HGLOBAL) {
    return 1;
}

}  // namespace ngxcore
