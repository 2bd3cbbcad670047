#pragma once
// An enumeration whose raw values are its case positions, as the engine
// numbers them; an engine value no case has reads as the first case.
#include "Enumerable.h"

#include <cstdint>

template <class Derived, int N>
class NCWPositionalCase : public EnumerableCase<Derived, N> {
public:
    constexpr int64_t rawValue() const { return this->position(); }
    static constexpr Derived fromEngine(int64_t v) {
        return Derived(static_cast<typename Derived::Case>(v >= 0 && v < N ? v : 0));
    }

protected:
    constexpr explicit NCWPositionalCase(int at) : EnumerableCase<Derived, N>(at) {}
};
