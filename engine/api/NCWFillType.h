/*
 * Maps the engine's fill numbers to five cases and back. Position and raw value are the same
 * number, so reordering the cases changes what the engine receives.
 */
#pragma once
// Fill methods of shapes; raw values are the engine's.
#include "Enumerable.h"

#include <cstdint>

class NCWFillType : public EnumerableCase<NCWFillType, 5> {
public:
    enum Case : int { None, Pattern, Texture, Text, Image };
    constexpr NCWFillType(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const { return position(); }
    // Anything outside 1 to 4 reads as None.
    static constexpr NCWFillType fromEngine(int64_t v) {
        return v >= 1 && v <= 4 ? NCWFillType(static_cast<Case>(v)) : NCWFillType(None);
    }
};
