/*
 * Converts four z-order moves to the consecutive codes 2352 to 2355 and back by adding or
 * subtracting 2352, so the order of the cases fixes the code sent.
 */
#pragma once
// Z-order moves; the raw values are the engine's operation codes.
#include "Enumerable.h"

#include <cstdint>
#include <optional>

class NCWLayoutZOrder : public EnumerableCase<NCWLayoutZOrder, 4> {
public:
    enum Case : int { MoveBackward, MoveForward, MoveToBack, MoveToFront };
    constexpr NCWLayoutZOrder(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const { return 2352 + position(); }
    static std::optional<NCWLayoutZOrder> init(int64_t raw) { return atPosition(raw - 2352); }
};
