#pragma once
// How a canvas maps engine units to device points: 0 text, 1 anisotropic.
#include "Enumerable.h"

class NCWMappingMode : public EnumerableCase<NCWMappingMode, 2> {
public:
    enum Case : int { Text, Anisotropic };
    constexpr NCWMappingMode(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
};
