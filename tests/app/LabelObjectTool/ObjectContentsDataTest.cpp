// The catalogues' content, order and counts, and the conversions of the
// symbol-font and clip-art enumerations.
#include "LabelObjectTool/ObjectContentsData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks the symbol, frame and pattern catalogues and the font and clip-art enumerations against
// literal names, counts and index sets. Indices keeps a list's order, while Range builds an
// unordered expectation, so order and membership can be tested apart. Turning a list into a set
// also exposes repeats, because the set then comes out smaller than the list. The last test
// changes returned catalogues and asks for them again.
std::vector<int64_t> Indices(const std::vector<SymbolData>& list) {
    std::vector<int64_t> out;
    for (const SymbolData& e : list) out.push_back(e.symbolIndex);
    return out;
}

// Every index from..to except the ones left out.
std::set<int64_t> Range(int64_t from, int64_t to, std::set<int64_t> without = {}) {
    std::set<int64_t> out;
    // Both ends are included: Range(0, 220) with 18 values left out holds 221 - 18 = 203 indices.
    for (int64_t i = from; i <= to; ++i)
        if (!without.count(i)) out.insert(i);
    return out;
}

}  // namespace

TEST(SymbolFontName, PositionsNamesAndConversions) {
    const char* names[] = {"NX Dingbats 1", "NX Dingbats 2", "NX Dingbats 3", "NX Dingbats 4",
                           "NX Symbol 1",   "NX Symbol 2",   "Symbol",        "Webdings",
                           "Wingdings",     "Wingdings 2",   "Wingdings 3"};
    // Runs parallel to the names above: entry k of both arrays belongs to raw value k, so the two
    // must be kept in the same order.
    const std::string* constants[] = {
        &symbolFontName::NX_DINGBATS1(), &symbolFontName::NX_DINGBATS2(), &symbolFontName::NX_DINGBATS3(),
        &symbolFontName::NX_DINGBATS4(), &symbolFontName::NX_SYMBOL1(),   &symbolFontName::NX_SYMBOL2(),
        &symbolFontName::SYMBOL(),       &symbolFontName::WEBDINGS(),     &symbolFontName::WINGDINGS(),
        &symbolFontName::WINGDINGS2(),   &symbolFontName::WINGDINGS3()};
    for (int64_t k = 0; k < 11; ++k) {
        const std::optional<symbolFontName> c = symbolFontName::init(k);
        ASSERT_TRUE(c) << k;
        EXPECT_EQ(c->rawValue(), k);
        EXPECT_EQ(c->hashValue(), size_t(k));
        EXPECT_EQ(*constants[k], names[k]);
        // Compares addresses, not text: fontName must hand out the very string that the static
        // accessor returns.
        EXPECT_EQ(&c->fontName(), constants[k]) << "one constant, made once";
        EXPECT_EQ(symbolFontName::init(*constants[k]), *c) << names[k];
    }
    EXPECT_EQ(symbolFontName::init(int64_t{0}), symbolFontName(symbolFontName::NXDingbats1));
    EXPECT_EQ(symbolFontName::init(int64_t{10}), symbolFontName(symbolFontName::Wingdings3));
    // 256 catches a number cut down to one byte, which would turn into 0 and wrongly yield the
    // first font.
    for (int64_t none : {-1, 11, 256}) EXPECT_FALSE(symbolFontName::init(none)) << none;

    EXPECT_EQ(symbolFontName::init("Symbol"), symbolFontName(symbolFontName::Symbol));
    EXPECT_EQ(symbolFontName::init("Wingdings"), symbolFontName(symbolFontName::Wingdings));
    EXPECT_EQ(symbolFontName::init("Wingdings 2"), symbolFontName(symbolFontName::Wingdings2));
    // Near misses all fall back on the first font.
    for (const char* other : {"", "wingdings", "WINGDINGS", "Wingdings 1", " Symbol", "Symbol ", "Wingdings2",
                              "NX Dingbats 5", "NX Dingbats", "NX  Dingbats 1", "Wingdings 3 "})
        EXPECT_EQ(symbolFontName::init(other), symbolFontName(symbolFontName::NXDingbats1))
            << '"' << other << '"';
    EXPECT_FALSE(symbolFontName(symbolFontName::Symbol) == symbolFontName(symbolFontName::NXSymbol1));
}

TEST(ClipartCategory, NamesOrderAndExactLookup) {
    std::set<std::string> seen;
    // The cast covers positions 0 to 40, and each name must lead back to the category it came
    // from.
    for (int k = 0; k < 41; ++k) {
        const clipartCategory c(static_cast<clipartCategory::Case>(k));
        EXPECT_EQ(c.hashValue(), size_t(k));
        EXPECT_EQ(clipartCategory::init(c.rawValue()), c) << c.rawValue();
        EXPECT_TRUE(seen.insert(c.rawValue()).second) << "names are distinct";
        EXPECT_GE(c.rawValue().size(), 4u);
        // The upper bound is reached by "Food (Snacks and Specialty Foods)", which has 33
        // characters.
        EXPECT_LE(c.rawValue().size(), 33u);
    }
    EXPECT_EQ(seen.size(), 41u);
    // 41 is the first position past the end, since the categories count from 0.
    EXPECT_FALSE(clipartCategory::atPosition(41));
    EXPECT_EQ(clipartCategory(clipartCategory::ANIMALS).rawValue(), "Animals");
    EXPECT_EQ(clipartCategory(clipartCategory::WEATHER_CELESTIALBODIES).rawValue(),
              "Weather and Celestial Bodies");
    EXPECT_EQ(clipartCategory(clipartCategory::FOOD_SNACK).rawValue(), "Food (Snacks and Specialty Foods)");
    EXPECT_EQ(clipartCategory(clipartCategory::SEASONS_HOLIDAYS).hashValue(), 8u);
    EXPECT_EQ(clipartCategory(clipartCategory::PEOPLE).hashValue(), 17u);
    EXPECT_EQ(clipartCategory(clipartCategory::INSECTS).hashValue(), 18u);
    EXPECT_EQ(clipartCategory::init("General Shapes1"), clipartCategory(clipartCategory::GENERAL_SHAPES1));
    EXPECT_EQ(clipartCategory::init("Template parts 1"), clipartCategory(clipartCategory::TEMPLATE_PARTS1));
    EXPECT_EQ(clipartCategory::init("Electrical / Electronic"),
              clipartCategory(clipartCategory::ELECTRICAL_ELECTRONIC));
    // There is no fallback here, unlike the font lookup by name: a difference in case, spacing or
    // punctuation gives no category. "General Shapes1" is found, "General Shapes 1" is not.
    for (const char* none : {"", "ANIMALS", "animals", " Animals", "Animals ", "General Shapes 1",
                             "Template Parts 1", "Electrical/Electronic", "Fishes"})
        EXPECT_FALSE(clipartCategory::init(none)) << '"' << none << '"';
}

TEST(SymbolCatalogue, ListsHoldTheGalleriesInOrder) {
    const auto lists = ObjectContentsData::getSymbolDataList();
    ASSERT_EQ(lists.size(), 11u);
    // Entry k is the expected length of the list for the font at position k, so these numbers
    // follow the order of symbolFontName.
    const size_t counts[] = {151, 167, 103, 105, 203, 203, 188, 222, 222, 216, 207};
    size_t total = 0;
    for (size_t k = 0; k < 11; ++k) {
        EXPECT_EQ(lists[k].size(), counts[k]) << k;
        total += lists[k].size();
        const std::string& name = symbolFontName::init(int64_t(k))->fontName();
        for (const SymbolData& e : lists[k]) ASSERT_EQ(e.symbolFontName, name) << k;
        const std::vector<int64_t> order = Indices(lists[k]);
        const std::set<int64_t> held(order.begin(), order.end());
        // The symbol panel finds a symbol's cell by its index alone.
        EXPECT_EQ(held.size(), order.size()) << "list " << k << " repeats an index";
        EXPECT_EQ(held.count(94) == 1, k < 4) << "94 is only an NX Dingbats index; list " << k;
        if (k < 4) {
            // The first four lists have no gaps: list 0 with its 151 entries holds exactly 0 to
            // 150.
            EXPECT_EQ(held, Range(0, int64_t(counts[k]) - 1));
        }
    }
    EXPECT_EQ(total, 1987u);

    // The lists whose order is the fonts' own, and what the others hold.
    for (size_t k : {0, 1, 2, 3, 4, 5, 9, 10}) {
        // Lists 6, 7 and 8 are left out because they depart from rising order; the excerpts at the
        // end of the test pin down where.
        const std::vector<int64_t> order = Indices(lists[k]);
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << k;
    }
    const std::vector<int64_t> nxSymbol = Indices(lists[4]);
    EXPECT_EQ(Indices(lists[5]), nxSymbol);
    EXPECT_EQ(
        std::set<int64_t>(nxSymbol.begin(), nxSymbol.end()),
        Range(0, 220, {25, 26, 27, 36, 37, 48, 49, 50, 51, 94, 102, 103, 104, 105, 106, 121, 122, 123}));
    // Drops the order, so the checks that use it speak about content alone.
    const auto heldBy = [&](size_t k) {
        const std::vector<int64_t> v = Indices(lists[k]);
        return std::set<int64_t>(v.begin(), v.end());
    };
    // 0 to 221 is 222 values; without 63 that is 221, and without the 33 values 94 to 126 it is
    // the 188 counted above.
    std::set<int64_t> symbol = Range(0, 221, {63});
    for (int64_t i = 94; i <= 126; ++i) symbol.erase(i);
    EXPECT_EQ(heldBy(6), symbol);
    EXPECT_EQ(heldBy(7), Range(0, 222, {94}));
    EXPECT_EQ(heldBy(8), Range(0, 222, {94}));
    EXPECT_EQ(heldBy(9), Range(0, 216, {94}));
    EXPECT_EQ(heldBy(10), Range(0, 207, {94}));

    const std::vector<int64_t> sym = Indices(lists[6]);
    // The values skipped here, such as 1, 3 and 6, are not missing: the set check above requires
    // them further on in the list.
    EXPECT_EQ(std::vector<int64_t>(sym.begin(), sym.begin() + 9),
              (std::vector<int64_t>{0, 2, 4, 5, 7, 8, 10, 11, 13}));
    EXPECT_EQ(std::vector<int64_t>(sym.end() - 3, sym.end()), (std::vector<int64_t>{93, 158, 127}));
    const std::vector<int64_t> web = Indices(lists[7]);
    // Position 122 holds 123 because 94 is absent before it; 177 and 178 are then slotted in ahead
    // of 124.
    EXPECT_EQ(std::vector<int64_t>(web.begin() + 122, web.begin() + 127),
              (std::vector<int64_t>{123, 177, 178, 124, 125}));
    const std::vector<int64_t> wing = Indices(lists[8]);
    // 218 to 221 stand between 51 and 52 instead of near the end, leaving 222 as the last entry.
    EXPECT_EQ(std::vector<int64_t>(wing.begin() + 51, wing.begin() + 57),
              (std::vector<int64_t>{51, 218, 219, 220, 221, 52}));
    EXPECT_EQ(wing.back(), 222);
}

// Frames: six lists in NCWFrameCategory's order, each 0 ... n - 1; patterns:
// (Pattern, k) at position k.
TEST(FrameAndPatternCatalogues, RunFromZeroWithoutGaps) {
    const auto frames = ObjectContentsData::getFrameCategoryDateList();
    ASSERT_EQ(frames.size(), 6u);
    const int64_t counts[] = {21, 20, 10, 45, 30, 18};
    size_t total = 0;
    for (const NCWFrameCategory category : Enumerable<NCWFrameCategory>::values()) {
        // The list is picked by hashValue and its expected length by position, which ties the two
        // numberings to each other.
        const std::vector<FrameData>& list = frames[category.hashValue()];
        ASSERT_EQ(int64_t(list.size()), counts[category.position()]);
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].category, category);
            EXPECT_EQ(list[i].index, int64_t(i));
        }
        total += list.size();
    }
    EXPECT_EQ(total, 144u);
    // Special has 45 frames, so its last index is 44.
    EXPECT_EQ(frames[NCWFrameCategory(NCWFrameCategory::Special).hashValue()].back().index, 44);

    const auto patterns = ObjectContentsData::getPatternDataList();
    ASSERT_EQ(patterns.size(), 60u);
    for (size_t k = 0; k < patterns.size(); ++k) {
        EXPECT_EQ(patterns[k].type, NCWFillType(NCWFillType::Pattern));
        EXPECT_EQ(patterns[k].index, int64_t(k));
    }
}

TEST(Catalogues, EveryCallReturnsItsOwnValue) {
    // These three are altered below; the second set stays untouched as the reference.
    auto symbols = ObjectContentsData::getSymbolDataList();
    auto frames = ObjectContentsData::getFrameCategoryDateList();
    auto patterns = ObjectContentsData::getPatternDataList();
    const auto symbolsAgain = ObjectContentsData::getSymbolDataList();
    const auto framesAgain = ObjectContentsData::getFrameCategoryDateList();
    const auto patternsAgain = ObjectContentsData::getPatternDataList();
    EXPECT_EQ(symbols, symbolsAgain);
    EXPECT_EQ(frames, framesAgain);
    EXPECT_EQ(patterns, patternsAgain);

    // The edits differ in kind: one list is emptied, another gains an entry, a third loses its
    // last and the patterns lose their first. Later calls must still equal the reference.
    symbols[6].clear();
    symbols[0].push_back({"Symbol", 999});
    frames[3].pop_back();
    patterns.erase(patterns.begin());
    EXPECT_EQ(ObjectContentsData::getSymbolDataList(), symbolsAgain);
    EXPECT_EQ(ObjectContentsData::getFrameCategoryDateList(), framesAgain);
    EXPECT_EQ(ObjectContentsData::getPatternDataList(), patternsAgain);
    EXPECT_EQ(symbolsAgain[6].size(), 188u);
    EXPECT_EQ(framesAgain[3].size(), 45u);
    EXPECT_EQ(patternsAgain.size(), 60u);
}
