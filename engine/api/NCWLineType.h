#pragma once
// Underline and strikeout kinds; the raw values are the engine's.
#include "Enumerable.h"

#include <cstdint>
#include <optional>

class NCWLineType : public EnumerableCase<NCWLineType, 3> {
public:
    enum Case : int { None, Line, DoubleLine };
    constexpr NCWLineType(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const { return position(); }
    size_t hashValue() const { return static_cast<size_t>(position()); }
    static std::optional<NCWLineType> init(int64_t raw) { return atPosition(raw); }
    // What an engine record's value reads as: anything unknown is no line.
    static NCWLineType fromEngine(int64_t raw) {
        std::optional<NCWLineType> t = init(raw);
        return t ? *t : NCWLineType(None);
    }
};
