/*
 * Maps the three vertical text alignments to the engine's numbers, the case positions 0 to 2.
 */
#pragma once
#include "Enumerable.h"

#include <cstdint>

class NCWTextVerticalAlign : public EnumerableCase<NCWTextVerticalAlign, 3> {
public:
    enum Case : int { TOP, CENTER, BOTTOM };
    constexpr NCWTextVerticalAlign(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const { return position(); }
    /* Any number but 1 and 2 reads as TOP, so 3 and -1 do too. */
    static constexpr NCWTextVerticalAlign fromEngine(int64_t v) {
        return v == 1 ? CENTER : v == 2 ? BOTTOM : TOP;
    }
};
