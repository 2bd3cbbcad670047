#pragma once
// The enumerations of every object's common properties: its role in a link
// between objects, its outline's pen and the cursor over a handle. Raw values
// are the engine's; a value that is no case reads as the first case.
#include "Enumerable.h"

#include <cstdint>
#include <optional>

class NCWLinkState : public EnumerableCase<NCWLinkState, 3> {
public:
    enum Case : int { None, Child, Parent };
    constexpr NCWLinkState(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const { return position(); }
    static std::optional<NCWLinkState> init(int64_t raw) { return atPosition(raw); }
    static NCWLinkState fromEngine(int64_t raw) { return init(raw).value_or(None); }
};

class NCWFigureLineStyle : public EnumerableCase<NCWFigureLineStyle, 6> {
public:
    enum Case : int { Line, BrokenLine1, BrokenLine2, BrokenLine3, BrokenLine4, None };
    constexpr NCWFigureLineStyle(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const { return position(); }
    static std::optional<NCWFigureLineStyle> init(int64_t raw) { return atPosition(raw); }
    static NCWFigureLineStyle fromEngine(int64_t raw) { return init(raw).value_or(Line); }
};

// The desktop cursor identifiers the engine names for its handles.
class NCWCursor : public EnumerableCase<NCWCursor, 8> {
public:
    enum Case : int { Normal, Cross, Up, Resize_0, Resize_45, Resize_90, Resize_135, Resize_360 };
    constexpr NCWCursor(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    int64_t rawValue() const { return kRaw[position()]; }
    static std::optional<NCWCursor> init(int64_t raw) { return CaseByRaw<NCWCursor>(raw, kRaw); }
    static NCWCursor fromEngine(int64_t raw) { return init(raw).value_or(Normal); }

private:
    static constexpr int64_t kRaw[] = {32512, 32515, 32516, 32644, 32643, 32645, 32642, 32646};
};
