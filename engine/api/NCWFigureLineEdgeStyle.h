#pragma once
// A line end: a cap or an arrow head, with the engine's raw values.
#include "Enumerable.h"

class NCWFigureLineEdgeStyle : public EnumerableCase<NCWFigureLineEdgeStyle, 5> {
public:
    enum Case : int { Square, Round, Arrow1, Arrow2, Arrow3 };
    constexpr NCWFigureLineEdgeStyle(Case c) : EnumerableCase(c) {}

    static std::optional<NCWFigureLineEdgeStyle> init(int64_t rawValue) {
        for (NCWFigureLineEdgeStyle e : values())
            if (e.rawValue() == rawValue) return e;
        return std::nullopt;
    }
    int64_t rawValue() const {
        static constexpr int64_t kRaw[kCaseCount] = {0, 1, 16, 18, 19};
        return kRaw[position()];
    }
    constexpr Case value() const { return static_cast<Case>(position()); }
};
