/*
 * The raw value is the case's position (NX 0, HV 1, XU 2), so reordering the cases changes what
 * init() and rawValue() mean.
 */
#pragma once
// The three series the printer models belong to.
#include "Enumerable.h"

class NCWPrinterType : public EnumerableCase<NCWPrinterType, 3> {
public:
    enum Case : int { NX, HV, XU };
    constexpr NCWPrinterType(Case c) : EnumerableCase(c) {}

    static std::optional<NCWPrinterType> init(int64_t rawValue) { return atPosition(rawValue); }
    constexpr int64_t rawValue() const { return position(); }
    constexpr Case value() const { return static_cast<Case>(position()); }
};
