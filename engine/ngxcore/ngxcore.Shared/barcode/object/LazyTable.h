#pragma once
// A fixed table of N entries that a barcode object holds for only some of
// its kinds: made, value-initialised, on the first write through Made(), so
// objects that never write keep none. Copies carry the table only when the
// source has one.
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

namespace ngxcore {

template <class T, size_t N>
class LazyTable {
    static_assert(std::is_trivially_copyable_v<T>, "entries are copied as bytes");

public:
    LazyTable() = default;
    LazyTable(const LazyTable& other) { *this = other; }
    LazyTable& operator=(const LazyTable& other) {
        if (this == &other) return *this;
        if (!other.m_entries)
            m_entries.reset();
        else
            std::memcpy(Made(), other.m_entries.get(), sizeof(T) * N);
        return *this;
    }

    // The entries, made if need be.
    T* Made() {
        if (!m_entries) m_entries = std::make_unique<T[]>(N);
        return m_entries.get();
    }
    // The entries, or null while none were made.
    const T* Get() const { return m_entries.get(); }
    void Reset() { m_entries.reset(); }

private:
    std::unique_ptr<T[]> m_entries;
};

}  // namespace ngxcore
