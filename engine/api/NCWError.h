#pragma once
// The outcome of opening or saving a label file.
#include "Enumerable.h"

class NCWError : public EnumerableCase<NCWError, 3> {
public:
    enum Case : int { NoError, NGXOpenFailed, NGXSaveFailed };
    constexpr NCWError(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
};
