/*
 * Compares the postal bar codes with those of the zint library and then covers what it cannot
 * show. Postnet is checked as two layers of dots, one with the tall bars and one with all bars.
 * The customer bar code is checked as a list of bar kinds, which both sides are first converted
 * to. The closing tests look at single characters of that code and at the checks for postcodes and
 * addresses.
 */
#include <gtest/gtest.h>
#include <zint.h>

#include "LinearTestSupport.h"
#include "ZintReference.h"
#include "barcode/linear/AddressEx.h"

using namespace ngxcore;
using namespace lineartest;

namespace {

TEST(Postnet, BothLayersEqualTheReferenceBars) {
    for (const std::string data : {"12345", "00000", "123456789", "98765432109", "55555555555"}) {
        auto ref = nuvex::testing::ZintEncode(BARCODE_POSTNET, data);
        ASSERT_TRUE(ref.ok) << ref.error;
        ASSERT_EQ(ref.rows.size(), 2u);
        auto full = Encode(kBcdPostnet, data);
        auto all = Encode(kBcdPostnet + kBcdLongLayer, data);
        // The reference's rows stop after the last bar; ours keep its space dot.
        EXPECT_EQ(Dots(*full), ref.rows[0] + "0") << data;
        EXPECT_EQ(Dots(*all), ref.rows[1] + "0") << data;
        // Each digit has 5 bars of two dots, as has the check digit, and two frame bars are added:
        // 10 * (n + 1) + 4. Five digits make 64 dots.
        EXPECT_EQ(full->nPatternLen, 10 * data.size() + 14);
        EXPECT_EQ(all->nPatternLen, full->nPatternLen);
    }
    EXPECT_EQ(Text(*Encode(kBcdPostnet, "12345")), "123455");
    // The encoder itself takes a single digit, although Postnet's length rule in Bcd_CheckData
    // refuses other lengths than 5, 9 and 11.
    auto zero = Encode(kBcdPostnet, "0");
    EXPECT_EQ(Text(*zero), "00");
    EXPECT_EQ(zero->nPatternLen, 24);
}

// Bar kinds read from the reference's three rows (ascender, tracker, descender).
std::vector<int> ReferenceBars(const nuvex::testing::ZintResult& ref) {
    std::vector<int> bars;
    // Every second column is a gap between bars and is skipped.
    for (size_t c = 0; c < ref.rows[1].size(); c += 2) {
        const bool up = ref.rows[0][c] == '1', down = ref.rows[2][c] == '1';
        bars.push_back(up && down ? CAddressEx::kLong
                       : up       ? CAddressEx::kUpper
                       : down     ? CAddressEx::kLower
                                  : CAddressEx::kTiming);
    }
    return bars;
}

// Takes the text by reference because the builder changes it in place through pszAddress. The
// result is packed two bars to a byte, the first in the high half.
std::vector<int> OurBars(std::string& text) {
    uint8_t buffer[CAddressEx::kBarBytes] = {};
    tagBCDPOSTCUSTOM custom;
    custom.pszAddress = text.data();
    custom.nAddressLen = static_cast<int>(text.size());
    custom.pbyBars = buffer;
    CAddressEx().GetCustomBarcode(&custom);
    std::vector<int> bars;
    for (int i = 0; i < custom.nBarCount; ++i)
        bars.push_back(i % 2 ? buffer[i / 2] & 0x0F : buffer[i / 2] >> 4);
    return bars;
}

TEST(CustomerBarcode, BarsEqualTheReference) {
    for (const std::string address : {"12345673-2-1", "1234567", "1540023AB-12", "98765430123-45-67-8901",
                                      "0000000KUZ", "1234567x-y-z"}) {
        std::string ours = address;
        auto bars = OurBars(ours);
        // The count does not depend on the address: 20 characters and a check character of three
        // bars each, plus two bars at either end, are 67. Short addresses are filled up.
        ASSERT_EQ(bars.size(), 67u) << address;
        std::string upper = address;
        // The cast keeps toupper defined for bytes above 127, which a signed char would make
        // negative.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(ours, upper);  // the builder upper-cases the caller's text
        // The reference refuses texts over 20 bytes (ours cuts them); the
        // cut inside a letter pair is checked below.
        auto ref = nuvex::testing::ZintEncode(BARCODE_JAPANPOST, address.substr(0, 20));
        ASSERT_TRUE(ref.ok) << ref.error;
        ASSERT_EQ(ref.rows.size(), 3u);
        EXPECT_EQ(bars, ReferenceBars(ref)) << address;
    }
}

TEST(CustomerBarcode, CharactersOfTheAddress) {
    // Bars 2.. hold three a character after the two start bars.
    auto character = [](std::string text, int index) {
        // The lambda has its own copy of the text, so the upper-casing stays inside it.
        auto bars = OurBars(text);
        return std::vector<int>(bars.begin() + 2 + 3 * index, bars.begin() + 5 + 3 * index);
    };
    // Letters take two characters, a control code and a digit: K is cc2 with 0, Z is cc3 with 5.
    // Unused places hold cc4, as at 12 to 19 of the first address.
    const std::vector<int> cc4 = {4, 3, 2}, cc2 = {3, 4, 2}, cc3 = {2, 3, 4}, d0 = {1, 4, 4}, d5 = {1, 4, 1},
                           hyphen = {4, 1, 4};
    EXPECT_EQ(character("12345673-2-1", 8), hyphen);
    EXPECT_EQ(character("12345673-2-1", 12), cc4);
    EXPECT_EQ(character("12345673-2-1", 19), cc4);
    EXPECT_EQ(character("1234567K", 7), cc2);
    EXPECT_EQ(character("1234567K", 8), d0);
    EXPECT_EQ(character("1234567U", 7), cc3);
    EXPECT_EQ(character("1234567Z", 8), d5);
    // Cut at 20 characters, between the seventh letter's control code and its digit.
    EXPECT_EQ(character("1234567AAAAAAZZZZZZZ", 19), cc3);
}

TEST(CustomerBarcode, PostcodeAndAddressChecks) {
    const CAddressEx address;
    // The result is how many digits count: seven, or the first three, and 0 for a refusal. Five
    // digits therefore give 3, and a hyphen is accepted after the third digit but not after the
    // fourth.
    const std::pair<const char*, int> zips[] = {
        {"1234567", 7},  {"123-4567", 7}, {"123-45", 3},  {"12345", 3},     {"123", 3},
        {"1234-567", 0}, {"123456", 0},   {"12a4567", 0}, {"123-45678", 0}, {"", 0}};
    for (auto [zip, result] : zips) EXPECT_EQ(address.CheckZipData(zip), result) << zip;

    // An address needs a full seven-digit postcode, with or without the hyphen. After it digits,
    // letters of either case and hyphens pass, while a space or '#' makes it invalid.
    const std::pair<const char*, bool> infos[] = {
        {"123-4567", true},   {"1234567 3-2-1", false}, {"123-4567AB-12", true}, {"12345", false},
        {"1234567abc", true}, {"123456", false},        {"123456X", false},      {"1234567#", false}};
    for (auto [info, result] : infos) EXPECT_EQ(address.CheckCustomInfo(info), result) << info;
}

}  // namespace
