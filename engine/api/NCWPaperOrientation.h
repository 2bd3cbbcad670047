/*
 * Names the two ways a sheet can lie; NCWPaper turns them into the engine's portrait flag.
 */
#pragma once
#include "Enumerable.h"

class NCWPaperOrientation : public EnumerableCase<NCWPaperOrientation, 2> {
public:
    enum Case : int { Portrait, Landscape };
    constexpr NCWPaperOrientation(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
};
