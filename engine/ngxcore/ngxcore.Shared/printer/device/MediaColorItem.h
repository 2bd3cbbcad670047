#pragma once

// One ink or paper colour of the media-colour file "nxemct.ini", the
// enumerations the printer object's colour lookups take, and the table that
// holds every entry of that file for the whole process.
//
// The enumerations live at namespace scope so that this header does not need
// the printer object; CNXPrinter takes them in as its own with
//     using SpecifiedElementForGetMCI = ngxcore::SpecifiedElementForGetMCI;
//     using enum ngxcore::SpecifiedElementForGetMCI;
//     using MediaCategory = ngxcore::MediaCategory;
//     using enum ngxcore::MediaCategory;
// so that CNXPrinter::ByID, CNXPrinter::CategoryInk etc. name them. The
// printer's colour members are defined in nxPrinterMediaColor.cpp.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ngxcore {

struct _MEDIA_COLOR_ITEM {
    uint8_t byID = 0;             // colour identifier, 0 to 255
    uint32_t rgb = 0;             // 0x00BBGGRR
    int32_t nType = 0;            // kind (hexadecimal field of the entry)
    double dRatio = 0;            // in (0, 1] once parsed
    char16_t szName[33] = {};     // at most 32 characters
    char16_t szAltName[35] = {};  // text after the first ';', at most 34 characters
};

// Both take any int: callers may pass values beyond the named ones (a lookup
// of another kind answers false, any category but ink means paper).
enum SpecifiedElementForGetMCI : int { ByID = 0, ByRGB = 1 };

enum MediaCategory : int { CategoryInk = 0, CategoryPaper = 1 };

using MediaColorItemList = std::vector<_MEDIA_COLOR_ITEM>;

// Section name, '|' and entry key -> entry text.
using MediaColorTable = std::map<std::u16string, std::u16string>;

// Filled once per process from the media-colour file, never emptied.
extern MediaColorTable g_mapColorData;

}  // namespace ngxcore
