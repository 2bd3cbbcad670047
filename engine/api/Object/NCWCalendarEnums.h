#pragma once
// The choices of a month calendar; raw values are the engine's.
#include "Enumerable.h"

#include <cstdint>
#include <optional>
#include <vector>

class NCWCalendarFormat : public EnumerableCase<NCWCalendarFormat, 4> {
public:
    enum Case : int { Japan1, Japan2, Other1, Other2 };
    constexpr NCWCalendarFormat(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const { return position(); }
    static std::optional<NCWCalendarFormat> init(int64_t raw) { return atPosition(raw); }
    static std::vector<NCWCalendarFormat> getJapaneseFormatList() { return {Japan1, Japan2}; }
    static std::vector<NCWCalendarFormat> getNotJapaneseFormatList() { return {Other1, Other2}; }
    // The list for the country the engine was started for.
    static std::vector<NCWCalendarFormat> getFormatList();
};

class NCWCalendarArrangement : public EnumerableCase<NCWCalendarArrangement, 6> {
public:
    enum Case : int { Column1, Column2, Column3, Row1, Row2, Row3 };
    constexpr NCWCalendarArrangement(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const { return position() + 1; }
    static std::optional<NCWCalendarArrangement> init(int64_t raw) { return atPosition(raw - 1); }
};

class NCWCalendarOrder : public EnumerableCase<NCWCalendarOrder, 2> {
public:
    enum Case : int { Column, Row };
    constexpr NCWCalendarOrder(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const { return position(); }
    static std::optional<NCWCalendarOrder> init(int64_t raw) { return atPosition(raw); }
};

class NCWCalendarMonth : public EnumerableCase<NCWCalendarMonth, 12> {
public:
    enum Case : int {
        January,
        February,
        March,
        April,
        May,
        June,
        July,
        August,
        September,
        Octorber,
        November,
        December
    };
    constexpr NCWCalendarMonth(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const { return position() + 1; }
    static std::optional<NCWCalendarMonth> init(int64_t raw) { return atPosition(raw - 1); }
};

class NCWCalendarWeek : public EnumerableCase<NCWCalendarWeek, 7> {
public:
    enum Case : int { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };
    constexpr NCWCalendarWeek(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const { return position(); }
    static std::optional<NCWCalendarWeek> init(int64_t raw) { return atPosition(raw); }
};
