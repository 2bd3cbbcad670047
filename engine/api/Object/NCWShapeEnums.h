#pragma once
// Shapes of rectangles and polygons (a case's position is the engine's shape
// number) and the categories of frame designs with the engine's numbers.
#include "NCWPositionalCase.h"

#include <cstdint>

class NCWRectStyle : public NCWPositionalCase<NCWRectStyle, 3> {
public:
    enum Case : int { Rectangle, RoundRectangle, Ellipse };
    constexpr NCWRectStyle(Case c) : NCWPositionalCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
};

class NCWPolyStyle : public NCWPositionalCase<NCWPolyStyle, 3> {
public:
    enum Case : int { Polygon, Polyline, Line };
    constexpr NCWPolyStyle(Case c) : NCWPositionalCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
};

class NCWFrameCategory : public EnumerableCase<NCWFrameCategory, 6> {
public:
    enum Case : int { Basic, Thin, Thick, Special, Special2, Special3 };
    constexpr NCWFrameCategory(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const {
        constexpr int64_t engine[] = {3, 0, 1, 2, 4, 5};
        return engine[position()];
    }
    // A category the table does not name reads as Basic.
    static constexpr NCWFrameCategory fromEngine(int64_t v) {
        for (int at = 0; at < kCaseCount; ++at)
            if (NCWFrameCategory(static_cast<Case>(at)).rawValue() == v)
                return NCWFrameCategory(static_cast<Case>(at));
        return Basic;
    }
};
