/*
 * Checks the EAN and UPC symbols down to single modules: texts and lengths, the second "long"
 * layer, and the number sets chosen by check digits and add-ons. Small helpers turn table rows and
 * patterns into strings of '0' and '1', so that parts of a symbol can be compared by position.
 * Where a choice depends on a computed value, the tests search for data that reaches each value
 * and let the reader confirm the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "LinearTestSupport.h"
#include "barcode/tables/EanTable.h"

using namespace ngxcore;
using namespace lineartest;

namespace {

// Bit 0 of a table entry is the leftmost module, so the string reads in printing order.
std::string SetPattern(int digit, int set) {
    std::string s;
    for (int i = 0; i < 7; ++i) s += (tblEAN[digit][set] >> i) & 1 ? '1' : '0';
    return s;
}

// The number set of the seven modules at `at`, or -1.
int SetAt(const std::string& modules, size_t at, int digit) {
    for (int set : {kEanSetA, kEanSetB, kEanSetC})
        if (modules.compare(at, 7, SetPattern(digit, set)) == 0) return set;
    return -1;
}

// Adding kBcdLongLayer to the protocol selects the second layer. The step of 2 fits size 0 only.
std::string LongModules(int protocol, const std::string& data) {
    return Modules(Dots(*Encode(protocol + kBcdLongLayer, data)), 2);
}

// The modules of `normal` inside the given ranges, space elsewhere.
std::string Keep(const std::string& normal, std::initializer_list<std::pair<int, int>> ranges) {
    // Starting from all spaces makes the comparison strict: a bar in the long layer outside the
    // ranges fails. Both ends of a range are included.
    std::string s(normal.size(), '0');
    for (auto [from, to] : ranges)
        for (int i = from; i <= to; ++i) s[i] = normal[i];
    return s;
}

TEST(Ean, TextsLengthsAndATypedCheckDigitIsReplaced) {
    auto ean = Encode(kBcdEan13, "400638133393");
    EXPECT_EQ(Text(*ean), "4006381333931");
    EXPECT_EQ(ean->nPatternLen, 190);
    // The thirteenth digit 0 is wrong on purpose. The weighted sum 20 + 3*23 = 89 calls for 1, and
    // the dots must match those of the twelve-digit input.
    auto typed = Encode(kBcdEan13, "4006381333930");
    EXPECT_EQ(Text(*typed), "4006381333931");
    EXPECT_EQ(Dots(*typed), Dots(*ean));

    auto upce = Encode(kBcdUpcE, "042100");
    EXPECT_EQ(Text(*upce), "00421001");
    // UPC-E has 51 modules, 102 dots at this size; the remaining 4 dots are two empty modules
    // counted in the length.
    EXPECT_EQ(upce->nPatternLen, 106);
    EXPECT_EQ(Dots(*upce).substr(102), "0000");
    EXPECT_EQ(Text(*Encode(kBcdUpcE, "123456")), "01234565");
    EXPECT_EQ(Encode(kBcdEan8, "9638507", {-1, 0, 0})->nPatternLen, 67);
    // The add-on digits start at module 108 and take 9 modules each with their separators. One
    // empty module ends the symbol, so two digits give 125 modules and five give 152, here at 2
    // and 3 dots.
    EXPECT_EQ(Encode(kBcdIsbn2, "40063813339312")->nPatternLen, 250);
    EXPECT_EQ(Encode(kBcdIsbn5, "40063813339312345", {1, 0, 0})->nPatternLen, 456);
}

TEST(Ean, LongLayersHoldTheGuardsOnly) {
    const std::string upcA = Modules(Dots(*Encode(kBcdUpcA, "03600029145")), 2);
    // In UPC-A the first digit and the check digit are long as well, which is why the outer ranges
    // are ten modules wide and not three.
    EXPECT_EQ(LongModules(kBcdUpcA, "03600029145"), Keep(upcA, {{0, 9}, {45, 49}, {85, 94}}));
    EXPECT_EQ(upcA.substr(3, 7), SetPattern(0, kEanSetA));
    EXPECT_EQ(upcA.substr(85, 7), SetPattern(2, kEanSetC));

    const std::string ean13 = Modules(Dots(*Encode(kBcdEan13, "400638133393")), 2);
    EXPECT_EQ(LongModules(kBcdEan13, "400638133393"), Keep(ean13, {{0, 2}, {45, 49}, {92, 94}}));
    const std::string ean8 = Modules(Dots(*Encode(kBcdEan8, "9638507")), 2);
    EXPECT_EQ(LongModules(kBcdEan8, "9638507"), Keep(ean8, {{0, 2}, {31, 35}, {64, 66}}));
    const std::string upcE = Modules(Dots(*Encode(kBcdUpcE, "042100")), 2);
    EXPECT_EQ(LongModules(kBcdUpcE, "042100"), Keep(upcE, {{0, 2}, {45, 52}}));
    const std::string isbn = Modules(Dots(*Encode(kBcdIsbn5, "97802013796424999")), 2);
    // The ranges end at 94, so the add-on must be completely absent from the long layer.
    EXPECT_EQ(LongModules(kBcdIsbn5, "97802013796424999"), Keep(isbn, {{0, 2}, {45, 49}, {92, 94}}));
    EXPECT_EQ(isbn.substr(95, 13), "0000000001011");
}

TEST(Ean, UpcEDecodesForEveryParityPattern) {
    bool seen[10] = {};
    // The check digit decides the parity pattern, so the loop tries numbers until all ten digits
    // have turned up. The data stays six digits long because n is below 100000.
    for (int n = 100; n < 100000 && std::count(seen, seen + 10, true) < 10; n += 7) {
        const std::string data = std::to_string(100000 + n).substr(0, 6);
        auto rec = Encode(kBcdUpcE, data);
        const int check = rec->szText[7] - '0';
        if (seen[check]) continue;
        seen[check] = true;
        nuvex::testing::DecodeOptions opt;
        opt.formats = "UPCE";
        auto d = DecodeDots(Dots(*rec), opt);
        ASSERT_TRUE(d.ok) << data << " " << d.error;
        EXPECT_EQ(d.text, Text(*rec));
    }
    // Fails if the search ran out before every check digit was met, which would leave patterns
    // untested.
    EXPECT_EQ(std::count(seen, seen + 10, true), 10);
}

TEST(Ean, AddOnNumberSetsFollowTheirChoiceValues) {
    const std::string ean = "978020137964";
    // Every row of both add-on tables, read back by the reader.
    std::vector<std::string> addOns = {"12", "05", "06", "07"};
    // Finds the smallest five-digit add-on for each of the ten values, one for every row of the
    // table. The four two-digit ones above do the same for the remainders 0 to 3 by 4.
    for (int v = 0; v < 10; ++v)
        for (int n = 0; n < 100000; ++n) {
            char s[6];
            std::snprintf(s, sizeof s, "%05d", n);
            // Weights 3 and 9 in turn. For 86104 that is 3*13 + 9*6 = 93, so value 3, whose sets
            // are BAAAB below.
            const int value = (3 * (s[0] + s[2] + s[4] - 3 * '0') + 9 * (s[1] + s[3] - 2 * '0')) % 10;
            if (value == v) {
                addOns.push_back(s);
                break;
            }
        }
    for (const std::string& addOn : addOns) {
        auto rec = Encode(addOn.size() == 2 ? kBcdIsbn2 : kBcdIsbn5, ean + addOn);
        nuvex::testing::DecodeOptions opt;
        opt.formats = "EAN13";
        opt.requireEanAddOn = true;
        auto d = DecodeDots(Dots(*rec), opt);
        ASSERT_TRUE(d.ok) << addOn << " " << d.error;
        EXPECT_EQ(d.text, "9780201379648 " + addOn);
    }

    // Needs exactly twelve EAN digits before the add-on, since its digits are taken from position
    // 12. A digit that fits no set shows as '?'.
    auto sets = [](const std::string& data, int digits) {
        const std::string m = Modules(Dots(*Encode(digits == 2 ? kBcdIsbn2 : kBcdIsbn5, data)), 2);
        std::string s;
        for (int i = 0; i < digits; ++i) s += "?ABC"[SetAt(m, 108 + 9 * i, data[12 + i] - '0') + 1];
        return s;
    };
    EXPECT_EQ(sets(ean + "12", 2), "AA");
    EXPECT_EQ(sets(ean + "05", 2), "AB");
    EXPECT_EQ(sets(ean + "86104", 5), "BAAAB");
}

}  // namespace
