/*
 * Holds the fixed tables of symbol fonts, clip-art names, symbol runs, frame styles and patterns,
 * and expands them into the lists that galleries show. Names and cases are tied together by
 * position alone: a table's entry n belongs to case n, so tables and enums have to change
 * together. Lookup by name walks the same tables that give the names, which makes the two
 * directions agree. The catalogue builders read constant data and share no changing state, so they
 * can be called in any order.
 */
#include "ObjectContentsData.h"

#include <array>

// The string is a function-local static: it is built thread-safely at the first call, does not
// depend on the order in which other globals are initialised, and the returned reference stays
// good until static objects are destroyed at exit. The text is also what init compares with and
// what each SymbolData carries, so after a change here the old name would no longer be found and
// would resolve to the first font.
const std::string& symbolFontName::NX_DINGBATS1() {
    static const std::string name("NX Dingbats 1");
    return name;
}
const std::string& symbolFontName::NX_DINGBATS2() {
    static const std::string name("NX Dingbats 2");
    return name;
}
const std::string& symbolFontName::NX_DINGBATS3() {
    static const std::string name("NX Dingbats 3");
    return name;
}
const std::string& symbolFontName::NX_DINGBATS4() {
    static const std::string name("NX Dingbats 4");
    return name;
}
const std::string& symbolFontName::NX_SYMBOL1() {
    static const std::string name("NX Symbol 1");
    return name;
}
const std::string& symbolFontName::NX_SYMBOL2() {
    static const std::string name("NX Symbol 2");
    return name;
}
const std::string& symbolFontName::SYMBOL() {
    static const std::string name("Symbol");
    return name;
}
const std::string& symbolFontName::WEBDINGS() {
    static const std::string name("Webdings");
    return name;
}
const std::string& symbolFontName::WINGDINGS() {
    static const std::string name("Wingdings");
    return name;
}
const std::string& symbolFontName::WINGDINGS2() {
    static const std::string name("Wingdings 2");
    return name;
}
const std::string& symbolFontName::WINGDINGS3() {
    static const std::string name("Wingdings 3");
    return name;
}

namespace {

// The constants in case order, so a position reaches its own without making
// the others.
constexpr std::array<const std::string& (*)(), symbolFontName::kCaseCount> kFontNames = {
    &symbolFontName::NX_DINGBATS1, &symbolFontName::NX_DINGBATS2, &symbolFontName::NX_DINGBATS3,
    &symbolFontName::NX_DINGBATS4, &symbolFontName::NX_SYMBOL1,   &symbolFontName::NX_SYMBOL2,
    &symbolFontName::SYMBOL,       &symbolFontName::WEBDINGS,     &symbolFontName::WINGDINGS,
    &symbolFontName::WINGDINGS2,   &symbolFontName::WINGDINGS3};

}  // namespace

// Picks the function at this case's position and calls it, so only that name is built: Symbol is
// position 6 and reaches SYMBOL(). The index is not checked, and a table with too few entries
// would still compile, with null pointers at its end. A new font therefore needs its case, its
// count and its table entry together.
const std::string& symbolFontName::fontName() const {
    return kFontNames[position()]();
}

symbolFontName symbolFontName::init(std::string_view fontName) {
    // The names are plain ASCII letters, digits and blanks, and no other text
    // is canonically equivalent to one of them, so comparing bytes is the
    // whole of Unicode equality here.
    for (int at = 0; at < kCaseCount; ++at)
        if (kFontNames[at]() == fontName) return static_cast<Case>(at);
    // An unknown or empty name ends here, so the result alone does not tell a failed lookup from a
    // real "NX Dingbats 1". A caller that needs the difference has to compare fontName() with what
    // it asked for.
    return NXDingbats1;
}

namespace {

// Same order as clipartCategory's cases: position 9 is both GENERAL_SHAPES1 and "General Shapes1".
// One name too many fails to compile, but one too few leaves an empty name at the end, and two
// swapped names go unnoticed. The spelling is part of the lookup key, including the uneven blanks
// before the digits.
constexpr std::array<std::string_view, clipartCategory::kCaseCount> kClipartNames = {
    "Animals",
    "Audio Visual",
    "Birds and Fishes",
    "Christmas",
    "Country Style",
    "Dinosaurs",
    "Directions",
    "Electrical / Electronic",
    "Seasons and Holidays",
    "General Shapes1",
    "General Shapes2",
    "Flowers",
    "Food (Ethnic and Ingredients)",
    "Food (Snacks and Specialty Foods)",
    "Fruits",
    "Hobbies",
    "Hospital",
    "People",
    "Insects",
    "Interiors",
    "Occupations",
    "Laboratory",
    "Office",
    "Template parts 1",
    "Template parts 2",
    "School",
    "Stores (Restaurants)",
    "Stores (Others)",
    "Signs1 (guidance markings)",
    "Signs2 (other guidance markings)",
    "Signs3 (prohibitive)",
    "Signs4 (warnings)",
    "Signs5 (cautions)",
    "Sports",
    "Stationery",
    "Tools and Equipment",
    "Toys",
    "Travelling and Outdoors",
    "Vehicles and Buildings",
    "Videos",
    "Weather and Celestial Bodies"};

}  // namespace

// Hands out a copy, so the caller owns its string, unlike fontName(), which returns a reference to
// a shared one.
std::string clipartCategory::rawValue() const {
    return std::string(kClipartNames[position()]);
}

// Accepts what rawValue() produces and gives the same case back. Unlike the font lookup there is
// no fallback: "General Shapes1" gives position 9, while "General Shapes 1", with a blank before
// the digit, gives nullopt.
std::optional<clipartCategory> clipartCategory::init(std::string_view rawValue) {
    for (int at = 0; at < kCaseCount; ++at)
        if (kClipartNames[at] == rawValue) return clipartCategory(static_cast<Case>(at));
    return std::nullopt;
}

namespace {

// The symbol galleries in their order: runs of indices, first to last, each
// for one font. A font's runs stand together and the fonts in case order;
// most galleries keep the fonts' own order, but Symbol, Webdings and
// Wingdings group related symbols.
struct IndexRun {
    // The case's number is also the place of the font's list in getSymbolDataList's result.
    symbolFontName::Case font;
    // Both ends belong to the run: 28 to 35 stands for eight symbols, and equal ends stand for
    // one.
    int16_t first, last;
};
using S = symbolFontName;
// The order of the runs is the order on screen, so a symbol's place in its list is not its index.
// In Webdings the runs 0 to 93 and 95 to 123 fill places 0 to 122, and place 123 then holds symbol
// 177. An index in no run is not offered, such as 25 to 27 of NXSymbol1 or 94 of Webdings. Nothing
// removes duplicates, so overlapping runs of one font would show a symbol twice.
constexpr IndexRun kSymbolRuns[] = {
    {S::NXDingbats1, 0, 150}, {S::NXDingbats2, 0, 166}, {S::NXDingbats3, 0, 102}, {S::NXDingbats4, 0, 104},
    {S::NXSymbol1, 0, 24},    {S::NXSymbol1, 28, 35},   {S::NXSymbol1, 38, 47},   {S::NXSymbol1, 52, 93},
    {S::NXSymbol1, 95, 101},  {S::NXSymbol1, 107, 120}, {S::NXSymbol1, 124, 220}, {S::NXSymbol2, 0, 24},
    {S::NXSymbol2, 28, 35},   {S::NXSymbol2, 38, 47},   {S::NXSymbol2, 52, 93},   {S::NXSymbol2, 95, 101},
    {S::NXSymbol2, 107, 120}, {S::NXSymbol2, 124, 220}, {S::Symbol, 0, 0},        {S::Symbol, 2, 2},
    {S::Symbol, 4, 5},        {S::Symbol, 7, 8},        {S::Symbol, 10, 11},      {S::Symbol, 13, 30},
    {S::Symbol, 58, 58},      {S::Symbol, 60, 60},      {S::Symbol, 62, 62},      {S::Symbol, 90, 92},
    {S::Symbol, 143, 143},    {S::Symbol, 150, 150},    {S::Symbol, 152, 152},    {S::Symbol, 132, 132},
    {S::Symbol, 144, 144},    {S::Symbol, 130, 130},    {S::Symbol, 146, 146},    {S::Symbol, 76, 76},
    {S::Symbol, 149, 149},    {S::Symbol, 196, 196},    {S::Symbol, 180, 180},    {S::Symbol, 79, 79},
    {S::Symbol, 209, 209},    {S::Symbol, 54, 54},      {S::Symbol, 183, 183},    {S::Symbol, 181, 181},
    {S::Symbol, 133, 133},    {S::Symbol, 154, 154},    {S::Symbol, 35, 35},      {S::Symbol, 155, 155},
    {S::Symbol, 151, 151},    {S::Symbol, 191, 191},    {S::Symbol, 131, 131},    {S::Symbol, 207, 207},
    {S::Symbol, 12, 12},      {S::Symbol, 147, 147},    {S::Symbol, 153, 153},    {S::Symbol, 142, 142},
    {S::Symbol, 139, 139},    {S::Symbol, 141, 141},    {S::Symbol, 140, 140},    {S::Symbol, 138, 138},
    {S::Symbol, 173, 173},    {S::Symbol, 166, 167},    {S::Symbol, 210, 210},    {S::Symbol, 212, 212},
    {S::Symbol, 32, 33},      {S::Symbol, 38, 38},      {S::Symbol, 36, 36},      {S::Symbol, 57, 57},
    {S::Symbol, 39, 39},      {S::Symbol, 48, 48},      {S::Symbol, 40, 40},      {S::Symbol, 42, 45},
    {S::Symbol, 55, 55},      {S::Symbol, 46, 47},      {S::Symbol, 49, 52},      {S::Symbol, 37, 37},
    {S::Symbol, 34, 34},      {S::Symbol, 56, 56},      {S::Symbol, 64, 65},      {S::Symbol, 70, 70},
    {S::Symbol, 67, 67},      {S::Symbol, 89, 89},      {S::Symbol, 71, 71},      {S::Symbol, 80, 80},
    {S::Symbol, 72, 72},      {S::Symbol, 74, 75},      {S::Symbol, 77, 77},      {S::Symbol, 87, 87},
    {S::Symbol, 78, 78},      {S::Symbol, 81, 82},      {S::Symbol, 53, 53},      {S::Symbol, 83, 84},
    {S::Symbol, 69, 69},      {S::Symbol, 66, 66},      {S::Symbol, 88, 88},      {S::Symbol, 86, 86},
    {S::Symbol, 182, 182},    {S::Symbol, 129, 129},    {S::Symbol, 145, 145},    {S::Symbol, 136, 136},
    {S::Symbol, 134, 135},    {S::Symbol, 137, 137},    {S::Symbol, 148, 148},    {S::Symbol, 6, 6},
    {S::Symbol, 164, 164},    {S::Symbol, 163, 163},    {S::Symbol, 31, 31},      {S::Symbol, 168, 169},
    {S::Symbol, 171, 172},    {S::Symbol, 170, 170},    {S::Symbol, 190, 190},    {S::Symbol, 187, 187},
    {S::Symbol, 189, 189},    {S::Symbol, 188, 188},    {S::Symbol, 186, 186},    {S::Symbol, 61, 61},
    {S::Symbol, 174, 174},    {S::Symbol, 184, 185},    {S::Symbol, 175, 175},    {S::Symbol, 59, 59},
    {S::Symbol, 165, 165},    {S::Symbol, 211, 211},    {S::Symbol, 159, 159},    {S::Symbol, 200, 200},
    {S::Symbol, 202, 202},    {S::Symbol, 216, 216},    {S::Symbol, 218, 218},    {S::Symbol, 1, 1},
    {S::Symbol, 3, 3},        {S::Symbol, 9, 9},        {S::Symbol, 208, 208},    {S::Symbol, 192, 192},
    {S::Symbol, 41, 41},      {S::Symbol, 85, 85},      {S::Symbol, 73, 73},      {S::Symbol, 68, 68},
    {S::Symbol, 176, 176},    {S::Symbol, 197, 197},    {S::Symbol, 199, 199},    {S::Symbol, 213, 213},
    {S::Symbol, 215, 215},    {S::Symbol, 162, 162},    {S::Symbol, 203, 205},    {S::Symbol, 217, 217},
    {S::Symbol, 219, 221},    {S::Symbol, 128, 128},    {S::Symbol, 156, 157},    {S::Symbol, 198, 198},
    {S::Symbol, 201, 201},    {S::Symbol, 206, 206},    {S::Symbol, 214, 214},    {S::Symbol, 178, 178},
    {S::Symbol, 177, 177},    {S::Symbol, 179, 179},    {S::Symbol, 194, 194},    {S::Symbol, 193, 193},
    {S::Symbol, 195, 195},    {S::Symbol, 160, 161},    {S::Symbol, 93, 93},      {S::Symbol, 158, 158},
    {S::Symbol, 127, 127},    {S::Webdings, 0, 93},     {S::Webdings, 95, 123},   {S::Webdings, 177, 178},
    {S::Webdings, 124, 126},  {S::Webdings, 129, 176},  {S::Webdings, 128, 128},  {S::Webdings, 179, 186},
    {S::Webdings, 127, 127},  {S::Webdings, 187, 222},  {S::Wingdings, 0, 51},    {S::Wingdings, 218, 221},
    {S::Wingdings, 52, 74},   {S::Wingdings, 92, 93},   {S::Wingdings, 90, 91},   {S::Wingdings, 117, 124},
    {S::Wingdings, 87, 89},   {S::Wingdings, 95, 116},  {S::Wingdings, 125, 126}, {S::Wingdings, 75, 75},
    {S::Wingdings, 128, 133}, {S::Wingdings, 76, 76},   {S::Wingdings, 127, 127}, {S::Wingdings, 134, 134},
    {S::Wingdings, 77, 77},   {S::Wingdings, 135, 135}, {S::Wingdings, 78, 79},   {S::Wingdings, 81, 81},
    {S::Wingdings, 80, 80},   {S::Wingdings, 86, 86},   {S::Wingdings, 84, 84},   {S::Wingdings, 82, 83},
    {S::Wingdings, 136, 146}, {S::Wingdings, 85, 85},   {S::Wingdings, 147, 217}, {S::Wingdings, 222, 222},
    {S::Wingdings2, 0, 93},   {S::Wingdings2, 95, 216}, {S::Wingdings3, 0, 93},   {S::Wingdings3, 95, 207},
};

// Styles each frame category offers, in NCWFrameCategory's order. Special3
// offers only the first 18 of the engine's 28.
constexpr int64_t kFrameStyles[NCWFrameCategory::kCaseCount] = {21, 20, 10, 45, 30, 18};

// A count, not a last index: the patterns run from 0 to 59.
constexpr int64_t kPatternCount = 60;

}  // namespace

// Expands the runs in table order, appending each to the list of its font. The seven runs of
// NXSymbol1, for example, give 25 + 8 + 10 + 42 + 7 + 14 + 97 = 203 entries.
std::vector<std::vector<SymbolData>> ObjectContentsData::getSymbolDataList() {
    // Sized beforehand so that each font has a list at its position, even one without runs, and
    // run.font can index it directly.
    std::vector<std::vector<SymbolData>> lists(symbolFontName::kCaseCount);
    for (const IndexRun& run : kSymbolRuns) {
        const std::string& name = symbolFontName(run.font).fontName();
        // The upper bound is inclusive, unlike in the frame and pattern loops below. Each entry
        // gets its own copy of the font name.
        for (int64_t index = run.first; index <= run.last; ++index) lists[run.font].push_back({name, index});
    }
    return lists;
}

std::vector<std::vector<FrameData>> ObjectContentsData::getFrameCategoryDateList() {
    std::vector<std::vector<FrameData>> lists;
    for (const NCWFrameCategory category : Enumerable<NCWFrameCategory>::values()) {
        // The reference stays valid because the outer vector does not grow again until this list
        // is filled.
        std::vector<FrameData>& list = lists.emplace_back();
        // The style count is looked up by the category's position, not by loop order. A count of
        // 18 gives styles 0 to 17, and the six counts add up to 144 frames.
        for (int64_t index = 0; index < kFrameStyles[category.position()]; ++index)
            list.push_back({category, index});
    }
    return lists;
}

std::vector<PatternData> ObjectContentsData::getPatternDataList() {
    std::vector<PatternData> list;
    // Each entry carries the same fill type; the index alone tells the patterns apart.
    for (int64_t index = 0; index < kPatternCount; ++index) list.push_back({NCWFillType::Pattern, index});
    return list;
}
