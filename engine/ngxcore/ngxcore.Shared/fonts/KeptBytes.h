#pragma once
// Tables of answers kept for the life of the process are bounded in bytes,
// not in entries: a key may hold a whole paragraph, and what a user types
// makes new keys without end.
#include <cstddef>

namespace ngxcore {

// What a node of the library's hashed or ordered containers costs beside
// its value: its links, the bucket and the allocator's own words.
constexpr size_t kKeptNodeBytes = 4 * sizeof(void*);

// The bytes one table keeps, and its budget: past it the table starts over.
class NxKeptBytes {
public:
    explicit constexpr NxKeptBytes(size_t budget) : m_budget(budget) {}
    // Counts bytes more for an entry about to be kept; true when the table
    // must be emptied first (the count then holds the new entry alone).
    bool Add(size_t bytes) {
        const bool over = m_bytes + bytes > m_budget;
        if (over) m_bytes = 0;
        m_bytes += bytes;
        return over;
    }
    void Reset() { m_bytes = 0; }
    size_t Bytes() const { return m_bytes; }
    size_t Budget() const { return m_budget; }

private:
    size_t m_budget;
    size_t m_bytes = 0;
};

}  // namespace ngxcore
