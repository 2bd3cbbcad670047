/*
 * Checks the codewords PdfCompact makes from byte strings, without laying out a symbol. Compact
 * wraps a string as the source, runs the compaction into a list of 900 codewords and copies out
 * what was written. The tests compare those values with ones worked out by hand: mode choice,
 * digit thresholds, group sizes and a list that fills up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "barcode/pdf417/Pdf417Compaction.h"

namespace {

// The source points into data, which only has to live through the call because the values are
// copied out. The result code is dropped unless rc is given.
std::vector<int> Compact(const std::string& data, int startMode = kPdfModeText, int* rc = nullptr) {
    PdfSource src;
    src.data = reinterpret_cast<const uint8_t*>(data.data());
    src.length = static_cast<int64_t>(data.size());
    CodewordList list;
    list.count = 0;
    list.capacity = 900;
    const int r = PdfCompact(src, list, startMode);
    if (rc) *rc = r;
    return {list.values, list.values + list.count};
}

struct Case {
    const char* name;
    std::string data;
    std::vector<int> expected;
};

TEST(Pdf417Compaction, ModeChoicesAndTextSubModes) {
    // Text values go in pairs as 30 * first + second, with 29 filling an odd end: "ABC" gives 0 *
    // 30 + 1 = 1 and 2 * 30 + 29 = 89. An expected -1 leaves that position unchecked, though the
    // count must still match.
    const Case cases[] = {
        {"text before digits, numeric, latch back for lower case",
         "ABC" + std::string(20, '7') + "abc",
         {1, 89, 902, -1, -1, -1, -1, -1, -1, -1, 900, 810, 32}},
        {"single non-text byte shifts inside text",
         "ABCDE\xE9"
         "ABCDE",
         {1, 63, 149, 913, 233, 1, 63, 149}},
        {"short text runs around a byte join the byte segment",
         "AB\xE9"
         "AB",
         {901, 65, 66, 233, 65, 66}},
        {"five capitals in lower case latch to alpha", "aABCDEa", {810, 868, 1, 63, 147, 29}},
        {"four capitals in lower case are shifted", "aABCDa", {810, 810, 811, 812, 813, 29}},
        {"punctuation closing the data latches from mixed", "A1!", {28, 55, 329}},
        {"punctuation before a digit shifts from mixed", "A1!1", {28, 59, 301}},
        {"space in mixed goes through alpha", "1 2", {841, 866, 842}},
        {"punctuation run of four latches from alpha", "A;<>@", {28, 25 * 30 + 0, 1 * 30 + 2, 3 * 30 + 29}},
    };
    for (const Case& c : cases) {
        const std::vector<int> got = Compact(c.data);
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i)
            if (c.expected[i] >= 0) {
                EXPECT_EQ(got[i], c.expected[i]) << c.name << " at " << i;
            }
    }
}

TEST(Pdf417Compaction, DigitRunThresholds) {
    // 14 digits alone beat the text-mode threshold of 7.
    std::vector<int> cw = Compact(std::string(14, '5'));
    ASSERT_EQ(cw.size(), 6u);
    EXPECT_EQ(cw[0], 902);
    // Before a text character the threshold is 13.
    cw = Compact(std::string(13, '5') + "A");
    for (int v : cw) EXPECT_NE(v, 902);
    cw = Compact(std::string(14, '5') + "A");
    ASSERT_EQ(cw.size(), 8u);
    EXPECT_EQ(cw[0], 902);
    EXPECT_EQ(cw[6], 900);
    EXPECT_EQ(cw[7], 29);
    // MicroPDF417 starts in no mode: even a short run opens with a latch.
    cw = Compact("12", kPdfModeNone);
    ASSERT_EQ(cw.size(), 2u);
    EXPECT_EQ(cw[0], 902);
    // Numeric compaction puts a 1 before the digits, so "12" becomes 112, a single base-900 digit.
    EXPECT_EQ(cw[1], 112);
}

TEST(Pdf417Compaction, NumericGroupsAndByteGroups) {
    // 100 digits: groups of 44, 44 and 12 digits.
    std::vector<int> cw = Compact(std::string(100, '9'));
    ASSERT_EQ(cw.size(), 1u + 15 + 15 + 5);
    EXPECT_EQ(cw[0], 902);

    // "1" + 44 zeros is 10^44; its 15 base-900 digits, most significant first.
    cw = Compact(std::string(44, '0'));
    ASSERT_EQ(cw.size(), 16u);
    EXPECT_EQ(cw[1], 437);  // 10^44 div 900^14

    const std::string six = "\x80\x81\x82\x83\x84\x85";
    cw = Compact(six);
    ASSERT_EQ(cw.size(), 6u);
    EXPECT_EQ(cw[0], 924);
    // 0x808182838485 in base 900
    uint64_t v = 0x808182838485ull;
    // Six bytes make five base-900 digits, compared here from the last one back. A seventh byte
    // changes the latch from 924 to 901 and follows as its own value.
    for (int k = 5; k >= 1; --k, v /= 900) EXPECT_EQ(cw[k], static_cast<int>(v % 900));
    cw = Compact(six + "\x86");
    ASSERT_EQ(cw.size(), 7u);
    EXPECT_EQ(cw[0], 901);
    EXPECT_EQ(cw[6], 0x86);
}

// 100 capitals need 50 codewords, so a list of 20 must fail without its count passing the
// capacity.
TEST(Pdf417Compaction, OverflowIsReported) {
    PdfSource src;
    const std::string data(100, 'A');
    src.data = reinterpret_cast<const uint8_t*>(data.data());
    src.length = 100;
    CodewordList list;
    list.count = 0;
    list.capacity = 20;
    EXPECT_EQ(PdfCompact(src, list, kPdfModeText), -1);
    EXPECT_LE(list.count, 20);
}

}  // namespace
