#pragma once
// Alignments; the raw values are the engine's command codes. The first six
// align objects to each other, the last six to the print area.
#include "Enumerable.h"

#include <cstdint>
#include <optional>

// The engine's alignment: 0 left, 1 horizontal centre, 2 right, 3 top,
// 4 vertical centre, 5 bottom.
using CoreLayoutAlign = int64_t;

class NCWLayoutAlign : public EnumerableCase<NCWLayoutAlign, 12> {
public:
    enum Case : int {
        ObjectLeft,
        ObjectHorizontalCenter,
        ObjectRight,
        ObjectTop,
        ObjectVerticalCenter,
        ObjectBottom,
        PrintLeft,
        PrintHorizontalCenter,
        PrintRight,
        PrintTop,
        PrintVerticalCenter,
        PrintBottom
    };
    struct CoreAlign {
        CoreLayoutAlign align;
        bool alignSheet;
    };
    constexpr NCWLayoutAlign(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const { return 109 + position(); }
    static std::optional<NCWLayoutAlign> init(int64_t raw) { return atPosition(raw - 109); }
    constexpr CoreAlign coreAlign() const { return {position() % 6, position() >= 6}; }
};
