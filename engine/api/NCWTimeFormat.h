#pragma once
// The time layouts of a date/time object: the engine's format number, the
// same layout as a date-format pattern, and whether it counts 24 hours.
#include "Enumerable.h"

#include <cstdint>
#include <string>
#include <vector>

class NCWTimeFormat : public EnumerableCase<NCWTimeFormat, 7> {
public:
    enum Case : int { hh_mm_a, HH_mm, hh_mm, a_hh, hh_a, HH, UnSupport };
    constexpr NCWTimeFormat(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }

    int64_t formatId() const;
    std::string formatValue() const;
    bool is24Hours() const { return value() == HH_mm || value() == HH; }
    static NCWTimeFormat objectFromFormatId(int64_t id);
    static std::vector<NCWTimeFormat> getJapaneseFormatList();
    static std::vector<NCWTimeFormat> getNotJapaneseFormatList();
    static std::vector<NCWTimeFormat> getFormatList();
};
