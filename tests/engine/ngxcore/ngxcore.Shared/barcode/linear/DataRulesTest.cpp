/*
 * Pins down what the linear encoders accept and refuse, from single characters up to whole
 * records. The first tests cover the stand-alone checks: allowed characters, double-byte text,
 * Codabar framing, length limits and bar widths. The later ones call the encoder itself and look
 * at the record afterwards, because a refusal must not leave half a symbol behind. The last test
 * drives the two low-level writers that put dots into the pattern.
 */
#include <gtest/gtest.h>

#include "LinearTestSupport.h"
#include "barcode/linear/BcdBarcode.h"
#include "barcode/linear/BcdDataRules.h"
#include "barcode/linear/BcdPattern.h"

using namespace ngxcore;
using namespace lineartest;

namespace {

// One call of Bcd_CheckData with its return value and the characters it hands back.
struct RuleCase {
    int protocol;
    std::string data;
    // With 0 only the characters are judged; with 1 the length counts as well, and for Codabar the
    // start and stop letters.
    int lengthRule;
    int result;
    std::string accepted;
};

// A wrong character makes the result 0 but does not end the copying: "A*B" gives "AB". Data
// refused for its length alone comes back complete, so callers must look at the result and not at
// the text. An unknown protocol hands back nothing.
TEST(BcdCheckData, AcceptsAndCopiesOnlyTheProtocolsCharacters) {
    const RuleCase cases[] = {
        {kBcdCode39, "abc", 0, 1, "ABC"},
        {kBcdCode39, "A*B", 0, 0, "AB"},
        {kBcdCode39, "A-Z. $/+%", 1, 1, "A-Z. $/+%"},
        {kBcdCodabar, "a123b", 1, 1, "A123B"},
        {kBcdCodabar, "A12B3A", 1, 0, "A12B3A"},  // start/stop letter inside
        {kBcdCodabar, "123", 1, 0, "123"},        // no start and stop
        {kBcdCodabar, "A12B3A", 0, 1, "A12B3A"},  // framing only with the length rule
        {kBcdCodabar, "AE1B", 0, 0, "A1B"},
        {kBcdCode128, "a\xB0\xD1\x7F~ ", 1, 1, "a\xB0\xD1\x7F~ "},
        {kBcdCode128,
         "A\x1F"
         "B\xD0\xD5",
         0, 0, "AB"},  // raw control, 0xD0 and 0xD5 have no meaning
        {kBcdEan13, "40063813339X", 1, 0, "40063813339"},
        {kBcdEan13, "400638133393", 1, 1, "400638133393"},
        {kBcdEan13, "4006381333931", 1, 0, "4006381333931"},  // 13 digits: the length rule says 12
        {kBcdUpcA, "0360002914", 1, 0, "0360002914"},
        {kBcdUpcE, "04210", 1, 0, "04210"},
        {kBcdEan8, "963850", 1, 0, "963850"},
        {kBcdIsbn2, "4006381333930", 1, 0, "4006381333930"},
        {kBcdIsbn5, "40063813339312345", 1, 1, "40063813339312345"},
        {kBcdItf25, "12a4", 1, 0, "124"},
        {kBcdItf25, std::string(251, '1'), 1, 0, std::string(251, '1')},
        {kBcdEan128,
         "01\x80"
         "12\xD1",
         1, 0, "0112\xD1"},
        {kBcdPostnet, "12345", 1, 1, "12345"},
        {kBcdPostnet, "123456", 1, 0, "123456"},
        {kBcdPostnet, "123456789", 1, 1, "123456789"},
        {kBcdPostnet, "12345678901", 1, 1, "12345678901"},
        {kBcdLaserBarcode, "123", 1, 1, "123"},
        {kBcdLaserBarcode, "123456789012345", 1, 1, "123456789012345"},
        {kBcdLaserBarcode, "1234", 1, 0, "1234"},
        {kBcdLaserBarcode, "12345678901234567", 1, 0, "12345678901234567"},
        {kBcdCode39, std::string(251, 'A'), 1, 0, std::string(251, 'A')},
        {kBcdCode39, "", 1, 0, ""},
        {13, "123", 0, 0, ""},
        {269, "123", 0, 0, ""},
    };
    for (const auto& c : cases) {
        std::string accepted;
        EXPECT_EQ(Bcd_CheckData(c.protocol, c.data.c_str(), accepted, c.lengthRule), c.result)
            << c.protocol << " " << c.data;
        // Compared for refused data too, since the filtered text is part of the contract.
        EXPECT_EQ(accepted, c.accepted) << c.protocol << " " << c.data;
    }
}

TEST(BcdCheckData, DoubleByteCharactersOfTheInterfaceLanguageAreRefused) {
    // Shift-JIS for two katakana-free kanji; the second byte 0x40 would pass as '@'.
    const std::string sjis = "A\x88\x40Z";
    std::string accepted;
    // Both bytes of the pair go together. Judged singly, 0x40 would stay, as the call with
    // language 1033 shows.
    EXPECT_EQ(Bcd_CheckData(kBcdCode128, sjis.c_str(), accepted, 1, 0, 1041), 0);
    EXPECT_EQ(accepted, "AZ");
    // Half-width katakana are single bytes in Shift-JIS and Code 128 control codes here.
    accepted.clear();
    EXPECT_EQ(Bcd_CheckData(kBcdCode128, "A\xB1Z", accepted, 1, 0, 1041), 1);
    EXPECT_EQ(accepted, "A\xB1Z");
    // Without a double-byte language the lead byte is just a wrong character.
    accepted.clear();
    EXPECT_EQ(Bcd_CheckData(kBcdCode128, sjis.c_str(), accepted, 1, 0, 1033), 0);
    EXPECT_EQ(accepted, "A@Z");
}

// A byte's type depends on those before it: 1 is a single byte, 2 a lead byte, 3 a trail byte. The
// two 0x81 have the same value but get 2 and 3, so looking at one byte alone cannot work. The
// final 0x82 still counts as a lead byte although nothing follows it.
TEST(BcdCheckData, CodeTypeFollowsTheCharactersFromTheStart) {
    const std::string s =
        "a\x81\x81"
        "b\x82";  // a lead byte whose trail byte is itself a lead-byte value
    EXPECT_EQ(GetCodeType(s, 0, 1041), 1);
    EXPECT_EQ(GetCodeType(s, 1, 1041), 2);
    EXPECT_EQ(GetCodeType(s, 2, 1041), 3);
    EXPECT_EQ(GetCodeType(s, 3, 1041), 1);
    EXPECT_EQ(GetCodeType(s, 4, 1041), 2);
    // A position before the text gives 0, and without a double-byte language even 0x81 is a single
    // byte.
    EXPECT_EQ(GetCodeType(s, -1, 1041), 0);
    EXPECT_EQ(GetCodeType(s, 2, 0), 1);
    EXPECT_EQ(Bcd_CodePageOfLanguage(1028), 950);
    EXPECT_EQ(Bcd_CodePageOfLanguage(4100), 936);
    EXPECT_EQ(Bcd_CodePageOfLanguage(1042), 949);
}

// Here 0 means good and 1 bad, the reverse of Bcd_CheckData. Empty text passes as 0, so emptiness
// has to be caught by the length check.
TEST(BcdCheckData, CodabarFraming) {
    EXPECT_EQ(CheckCodabar(""), 0);
    EXPECT_EQ(CheckCodabar("A123B"), 0);
    EXPECT_EQ(CheckCodabar("123B"), 1);
    EXPECT_EQ(CheckCodabar("A1C3B"), 1);
    EXPECT_EQ(CheckCodabar("A123"), 1);
}

TEST(BcdLimits, LimitsAndControlParameters) {
    int lo = 0, hi = 0;
    EXPECT_EQ(Bcd_GetProtocolLimit(kBcdCodabar, &lo, &hi), 1);
    EXPECT_EQ(lo, 3);
    EXPECT_EQ(hi, 250);
    // The unknown protocol is reported by the return value alone: the limits are still
    // overwritten, with 1 and 30.
    EXPECT_EQ(Bcd_GetProtocolLimit(269, &lo, &hi), 0);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 30);
    EXPECT_EQ(Bcd_CheckDataLength(kBcdUpcA, 11), 1);
    EXPECT_EQ(Bcd_CheckDataLength(kBcdUpcA, 12), 0);
    EXPECT_EQ(Bcd_CheckDataLength(13, 5), 0);

    // The nines reveal which entries a call leaves alone. For Ean128 the last two remain 9, while
    // Ean8 clears them.
    int p[11] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(Bcd_GetControlParam(kBcdEan128, p), 1);
    EXPECT_EQ(std::vector<int>(p, p + 11), (std::vector<int>{5, 0, 0, 5, 5, 5, 5, 0, 5, 9, 9}));
    EXPECT_EQ(Bcd_GetControlParam(kBcdEan8, p), 1);
    EXPECT_EQ(std::vector<int>(p, p + 11), (std::vector<int>{0, 0, 0, 5, 0, 5, 0, 0, 0, 0, 0}));
    // A fresh array, because values left by the earlier calls would hide what an unknown protocol
    // writes. Eight entries change even though the result is 0.
    int q[11] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(Bcd_GetControlParam(13, q), 0);
    EXPECT_EQ(std::vector<int>(q, q + 11), (std::vector<int>{5, 5, 5, 5, 5, 5, 0, 0, 9, 9, 9}));
}

TEST(BcdWidthRule, NarrowAndWideDots) {
    // Rows are sizes -1 to 2, columns ratios 0 to 2. The columns are 3, 2.5 and 2 times the narrow
    // width, with halves rounded up: at size 1 the narrow bar has 3 dots and 7.5 becomes 8. The
    // exception is size -1 with ratio 0, which gives 4 and not 3.
    const int wide[4][3] = {{4, 3, 2}, {6, 5, 4}, {9, 8, 6}, {12, 10, 8}};
    for (int size = -1; size <= 2; ++size) {
        EXPECT_EQ(Bcd_GetDot(0, size, 0), size + 2);
        for (int ratio = 0; ratio < 3; ++ratio) EXPECT_EQ(Bcd_GetDot(1, size, ratio), wide[size + 1][ratio]);
    }
}

TEST(BcdGetBarcode, RefusesWhatItCannotEncodeAndLeavesTheRecord) {
    for (int protocol : {13, 128, 134, 0xDF, 0xFF, -1, 269}) {
        // Starts at a value the encoder is not expected to return, so the 0 must come from the
        // call.
        int result = -1;
        auto rec = Encode(protocol, "12345", {}, &result);
        EXPECT_EQ(result, 0) << protocol;
        EXPECT_EQ(rec->nPatternLen, 0);
        EXPECT_EQ(rec->nTextLen, 0);
    }
    // A refused call leaves an earlier symbol as it was.
    auto rec = Encode(kBcdCode39, "AB");
    const std::string before = Dots(*rec);
    rec->nDataLen = 0;
    EXPECT_EQ(Bcd_GetBarcode(rec.get()), 0);
    EXPECT_EQ(Dots(*rec), before);
    // The length is restored first, so that the size is the only reason for the next refusal. Size
    // -2 would make a narrow bar of 0 dots.
    rec->nDataLen = 2;
    rec->nSize = -2;
    EXPECT_EQ(Bcd_GetBarcode(rec.get()), 0);
    EXPECT_EQ(Dots(*rec), before);
    EXPECT_EQ(Bcd_GetBarcode(nullptr), 0);
}

TEST(BcdGetBarcode, CutsLongDataAndRefusesSymbolsTooLargeForTheRecord) {
    std::string data(600, '7');
    auto rec = Encode(kBcdCode128, data);
    EXPECT_EQ(rec->nDataLen, 512);
    EXPECT_EQ(rec->nTextLen, 512);
    // 512 digits form 256 pairs in set C. With start and check character that is 258 symbols of 11
    // modules, plus 13 for Stop: 2851 modules or 5702 dots.
    EXPECT_EQ(rec->nPatternLen, (11 * (1 + 256 + 1) + 13) * 2);

    // 512 characters of Code 39 need 515 text places and more than 32768 dots.
    for (int size : {0, 2, 200}) {
        int result = -1;
        auto big = Encode(kBcdCode39, std::string(512, 'A'), {size, 0, 0}, &result);
        EXPECT_EQ(result, 0) << size;
        EXPECT_EQ(big->nPatternLen, 0);
        EXPECT_EQ(big->nTextLen, 0);
        EXPECT_TRUE(TailIsClear(*big));
    }
    int result = -1;
    // 95 modules of 3002 dots are 285190 dots, far more than the pattern holds. With a length of 0
    // the tail check covers the whole pattern, so nothing may have been written before the
    // refusal.
    auto wide = Encode(kBcdEan13, "400638133393", {3000, 0, 0}, &result);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(TailIsClear(*wide));
}

TEST(BcdPatternWriters, AppendInOrder) {
    tagBCDSTRCT rec;
    // The lowest bit goes first: 0b1011000 becomes modules 0001101, each two dots wide, and the
    // returned 14 is the position for the next write.
    EXPECT_EQ(getPattern(&rec, 7, 0, 2, 0b1011000), 14);
    // A count of 0 writes nothing and returns the position unchanged, whatever the bits are.
    EXPECT_EQ(getPattern(&rec, 0, 14, 2, 0xFF), 14);
    Bcd_MakeBcd(&rec, 3, 14, 0);
    Bcd_MakeBcd(&rec, 2, 17, 1);
    Bcd_MakeBcd(&rec, 0, 19, 0);
    // Five dots more than were written, so that the expected string also proves the zero-width bar
    // at 19 left no trace.
    rec.nPatternLen = 24;
    EXPECT_EQ(Dots(rec), "000000111100111110000000");  // set A "0", then 3 bar and 2 space dots
}

}  // namespace
