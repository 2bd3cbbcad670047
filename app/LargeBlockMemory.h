#pragma once
// Every label the editor prints or previews makes and drops images of a few
// megabytes. By default the C library gives such blocks back to the system
// as soon as they are freed (mapped blocks, a trimmed heap top), so the next
// label maps and zero-fills the same memory again, which costs more than
// drawing the label. Kept in the heap, the blocks are reused. Called once,
// before the first image is made.
#include <malloc.h>

inline void keepLargeBlocksInHeap() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}
