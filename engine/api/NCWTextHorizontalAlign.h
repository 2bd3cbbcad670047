/*
 * Maps the five horizontal text alignments to the engine's numbers, which equal the case positions
 * 0 to 4.
 */
#pragma once
#include "Enumerable.h"

#include <cstdint>

class NCWTextHorizontalAlign : public EnumerableCase<NCWTextHorizontalAlign, 5> {
public:
    enum Case : int { LEFT, CENTER, RIGHT, JUSTIFY, EQUAL };
    constexpr NCWTextHorizontalAlign(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const { return position(); }
    /* Any other number reads as LEFT: 4 gives EQUAL, while 5 and -1 give LEFT. */
    static constexpr NCWTextHorizontalAlign fromEngine(int64_t v) {
        return v >= 1 && v <= 4 ? NCWTextHorizontalAlign(static_cast<Case>(v)) : NCWTextHorizontalAlign(LEFT);
    }
};
