#pragma once
// Growing a malloc'ed result buffer in fixed steps.
#include <cstddef>

// Reallocates *block to size + 1,024 bytes and stores the new pointer. Returns
// the new size, or 0 (with *block unchanged) when the allocation fails.
size_t MemoryReAlloc(void** block, size_t size);
