#pragma once
// The unit a date/time object is moved by; raw values are the engine's.
#include "Enumerable.h"

#include <cstdint>
#include <optional>

class NCWDateUnit : public EnumerableCase<NCWDateUnit, 6> {
public:
    enum Case : int { Minutes, Hours, Days, Weeks, Months, Years };
    constexpr NCWDateUnit(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const { return position(); }
    static std::optional<NCWDateUnit> init(int64_t raw) { return atPosition(raw); }
};
