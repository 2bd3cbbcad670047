#pragma once
// How objects are shown on screen; the engine takes the case index.
#include "Enumerable.h"

class NCWShowMode : public EnumerableCase<NCWShowMode, 4> {
public:
    enum Case : int { UnKnown, FullColor, PrintColor, Mono };
    constexpr NCWShowMode(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
};
