#pragma once
// The date layouts of a date/time object: the engine's format number and the
// same layout as a date-format pattern for the platform's formatter.
#include "Enumerable.h"

#include <cstdint>
#include <string>
#include <vector>

class NCWDateFormat : public EnumerableCase<NCWDateFormat, 22> {
public:
    enum Case : int {
        Y4M2D2_Slash,
        Y2M2D2_Slash,
        Y4M2D2_Hyphen,
        Y2M2D2_Hyphen,
        Y4M1D1_Dot,
        Y2M1D1_Dot,
        M1D1Y4_Slash,
        M1D1Y2_Slash,
        M2D2Y2_Slash,
        M3D1Y4,
        M4D2Y4,
        D2M4Y2,
        D2M3Y2,
        D2M2Y4_Slash,
        D2M2Y2_Slash,
        D2M2Y4_Hyphen,
        D2M2Y2_Hyphen,
        D2M2Y4_Dot,
        D2M2Y2_Dot,
        Y4M1_Dot,
        Y2M1_Dot,
        UnSupport
    };
    constexpr NCWDateFormat(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }

    int64_t formatId() const;
    std::string formatValue() const;
    static NCWDateFormat objectFromFormatId(int64_t id);
    static std::vector<NCWDateFormat> getJapaneseFormatList();
    static std::vector<NCWDateFormat> getNotJapaneseFormatList();
    // The list for the country the engine was started for.
    static std::vector<NCWDateFormat> getFormatList();
};
