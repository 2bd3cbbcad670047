/*
 * Defines four closed sets of choices, each numbered by case position, so rawValue can go into the
 * engine's record as it is and reordering the cases would change what is stored. Numbers come back
 * through init, whose optional result leaves the fallback to the caller; NCWArrangeText takes the
 * first case of each set.
 */
#pragma once
// The choices of an arranged text; raw values are the engine's.
#include "Enumerable.h"

#include <cstdint>
#include <optional>

class NCWArrangeCategory : public EnumerableCase<NCWArrangeCategory, 6> {
public:
    // Circle, raw value 2, is the case for which NCWArrangeText raises its angle limit from 100 to
    // 360.
    enum Case : int { Line, PolyLine, Circle, Rectangle, Arcline, Sineline };
    constexpr NCWArrangeCategory(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const { return position(); }
    static std::optional<NCWArrangeCategory> init(int64_t raw) { return atPosition(raw); }
};

class NCWArrangeOrient : public EnumerableCase<NCWArrangeOrient, 6> {
public:
    enum Case : int { Online, ReverseOnline, Top, Right, Bottom, Left };
    constexpr NCWArrangeOrient(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const { return position(); }
    static std::optional<NCWArrangeOrient> init(int64_t raw) { return atPosition(raw); }
};

class NCWArrangeHorizontalAlign : public EnumerableCase<NCWArrangeHorizontalAlign, 4> {
public:
    // Equal is 3 here but 4 in NCWTextHorizontalAlign, where JUSTIFY comes before it, so raw
    // values of the two must not be mixed.
    enum Case : int { Left, Center, Right, Equal };
    constexpr NCWArrangeHorizontalAlign(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const { return position(); }
    static std::optional<NCWArrangeHorizontalAlign> init(int64_t raw) { return atPosition(raw); }
};

class NCWArrangeVerticalAlign : public EnumerableCase<NCWArrangeVerticalAlign, 3> {
public:
    enum Case : int { Top, Center, Bottom };
    constexpr NCWArrangeVerticalAlign(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const { return position(); }
    static std::optional<NCWArrangeVerticalAlign> init(int64_t raw) { return atPosition(raw); }
};
