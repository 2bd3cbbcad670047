#pragma once
// New: the engine places the object as one just made. Copy: a pasted copy the
// engine only inserts and the layout mediator places.
#include "Enumerable.h"

class NCWAddMode : public EnumerableCase<NCWAddMode, 2> {
public:
    enum Case : int { New, Copy };
    constexpr NCWAddMode(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
};
