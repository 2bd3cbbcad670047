#pragma once
// Font attributes of a text-bearing object; sizes in tenths of a point.
#include <cstdint>
#include <string>

namespace ngxcore {
struct _FontProperty;
}

struct FontPropertyIOS {
    std::string fontName;
    std::string fontStyle;
    bool bBold = false;
    bool bItalic = false;
    int64_t fontSize = 0;
    int64_t effect = 0;
    int64_t nUnderline = 0;
    int64_t nStrikeout = 0;
    int64_t nMaxPoint = 0;  // the caller's own; never read from or written to an object
    int64_t color = 0;

    // The effect crosses only when it is one of the eight the engine knows:
    // reading keeps this record's value otherwise, writing sends none.
    void readFrom(const ngxcore::_FontProperty& record);
    void writeTo(ngxcore::_FontProperty& record) const;
    static bool IsKnownEffect(int64_t effect) { return static_cast<uint64_t>(effect) <= 7; }
};
