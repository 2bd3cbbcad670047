#pragma once
// The case of a contiguous enumeration whose raw values run from `first` to
// `last`; absent for any other integer.
#include <cstdint>
#include <optional>

template <class E>
std::optional<E> rawEnumCase(int64_t raw, E first, E last) {
    if (raw < static_cast<int64_t>(first) || raw > static_cast<int64_t>(last)) return std::nullopt;
    return static_cast<E>(raw);
}
