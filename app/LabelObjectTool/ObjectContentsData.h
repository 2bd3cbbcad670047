#pragma once
// The editor's built-in content catalogues: the symbol fonts and clip-art
// categories by name, and the symbol, frame and fill-pattern lists the
// galleries and pop-ups show. Nothing is read from outside and nothing is
// kept: every catalogue call builds its whole value afresh for the caller.
#include "Enumerable.h"
#include "NCWFillType.h"
#include "Object/NCWShapeEnums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The eleven symbol fonts. A case's position is its raw value, its hash value,
// the position of its item in the font pop-ups and of its list in the symbol
// catalogue: one number throughout.
class symbolFontName : public EnumerableCase<symbolFontName, 11> {
public:
    enum Case : int {
        NXDingbats1,
        NXDingbats2,
        NXDingbats3,
        NXDingbats4,
        NXSymbol1,
        NXSymbol2,
        Symbol,
        Webdings,
        Wingdings,
        Wingdings2,
        Wingdings3
    };
    constexpr symbolFontName(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const { return position(); }

    static std::optional<symbolFontName> init(int64_t rawValue) { return atPosition(rawValue); }
    // Whole names, case-sensitively; a name that is none of the eleven gives
    // the first font.
    static symbolFontName init(std::string_view fontName);

    // Made on first use, once each.
    static const std::string& NX_DINGBATS1();
    static const std::string& NX_DINGBATS2();
    static const std::string& NX_DINGBATS3();
    static const std::string& NX_DINGBATS4();
    static const std::string& NX_SYMBOL1();
    static const std::string& NX_SYMBOL2();
    static const std::string& SYMBOL();
    static const std::string& WEBDINGS();
    static const std::string& WINGDINGS();
    static const std::string& WINGDINGS2();
    static const std::string& WINGDINGS3();

    // This case's font-name constant.
    const std::string& fontName() const;
};

// The 41 built-in clip-art categories by their English names, which are
// never translated: the clip-art galleries fall back on ANIMALS's name.
class clipartCategory : public EnumerableCase<clipartCategory, 41> {
public:
    enum Case : int {
        ANIMALS,
        AUDIOVISUAL,
        BIRDS_FISHES,
        CHRISTMAS,
        COUNTRYSTYLE,
        DINOSAURS,
        DIRECTIONS,
        ELECTRICAL_ELECTRONIC,
        SEASONS_HOLIDAYS,
        GENERAL_SHAPES1,
        GENERAL_SHAPES2,
        FLOWERS,
        FOOD_ETHNIC,
        FOOD_SNACK,
        FRUITS,
        HOBBIES,
        HOSPITAL,
        PEOPLE,
        INSECTS,
        INTERIORS,
        OCCUPATIONS,
        LABORATORY,
        OFFICE,
        TEMPLATE_PARTS1,
        TEMPLATE_PARTS2,
        SCHOOL,
        STORES_RESTAURANTS,
        STORES_OTHERS,
        SIGNS1,
        SIGNS2,
        SIGNS3,
        SIGNS4,
        SIGNS5,
        SPORTS,
        STATIONERY,
        TOOLS_EQUIPMENT,
        TOYS,
        TRAVELLING_OUTDOORS,
        VEHICLES_BUILDINGS,
        VIDEOS,
        WEATHER_CELESTIALBODIES
    };
    constexpr clipartCategory(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    std::string rawValue() const;

    // Whole names, case-sensitively.
    static std::optional<clipartCategory> init(std::string_view rawValue);
};

// One symbol: the name of its font and its index there, as the symbol object
// takes them.
struct SymbolData {
    std::string symbolFontName;
    int64_t symbolIndex;
    bool operator==(const SymbolData&) const = default;
};

// One frame design: its category and the frame's style number within it.
struct FrameData {
    NCWFrameCategory category;
    int64_t index;
    bool operator==(const FrameData&) const = default;
};

// One fill pattern: always a pattern fill, and the number a label object
// carries as its brush hatch.
struct PatternData {
    NCWFillType type;
    int64_t index;
    bool operator==(const PatternData&) const = default;
};

class ObjectContentsData {
public:
    // One list per symbol font, at the font's position.
    static std::vector<std::vector<SymbolData>> getSymbolDataList();
    // One list per frame category, at the category's position.
    static std::vector<std::vector<FrameData>> getFrameCategoryDateList();
    static std::vector<PatternData> getPatternDataList();
};
