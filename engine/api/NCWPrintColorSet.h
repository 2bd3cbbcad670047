#pragma once
// The print colour sets a document can use; the engine knows the one set as 129.
#include "Enumerable.h"

#include <cstdint>

class NCWPrintColorSet : public EnumerableCase<NCWPrintColorSet, 1> {
public:
    enum Case : int { RedBlack };
    constexpr NCWPrintColorSet(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    static constexpr int64_t kEngineNumber = 129;
};
