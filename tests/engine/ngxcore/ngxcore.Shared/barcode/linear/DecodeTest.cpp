// The symbols decode with an independent reader, with the expected text and
// check character (the reader verifies and drops Code 39's).
#include <gtest/gtest.h>

#include "LinearTestSupport.h"
#include "barcode/linear/BcdStrct.h"

using namespace ngxcore;
using namespace lineartest;

namespace {

// One symbol with two expected texts, because encoder and reader can disagree rightly: the encoder
// reports the Code 39 asterisks, the reader does not.
struct DecodeCase {
    const char* name;
    int protocol;
    std::string data;
    // Filled in the order size, check, ratio. {1, 0, 2} means narrow bars of 3 dots, no check
    // character and wide bars of 6 dots.
    Options options;
    std::string text;     // what the encoder reports
    std::string formats;  // reader formats
    std::string decoded;  // what the reader reads
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class LinearDecode : public ::testing::TestWithParam<DecodeCase> {};

// The encoder's own text is compared before the reader runs, so a wrong check character shows up
// apart from wrong bars.
TEST_P(LinearDecode, DecodesToTheExpectedText) {
    const DecodeCase& c = GetParam();
    int result = 0;
    auto rec = Encode(c.protocol, c.data, c.options, &result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(Text(*rec), c.text);
    // The reader is given just the dots inside the length, so stray bits behind it would go
    // unnoticed without this.
    EXPECT_TRUE(TailIsClear(*rec));

    nuvex::testing::DecodeOptions opt;
    opt.formats = c.formats;
    // Validation is tied to the check option, since symbols encoded without a check character
    // would fail it.
    opt.validateCode39CheckSum = c.protocol == kBcdCode39 && c.options.check;
    // LaserBarcode is read as ITF too but stays out: it adds its own digit even with the check
    // option at 0. For 1234567 that digit is 8, where the weighted ITF sum 3*16 + 12 = 60 would
    // give 0.
    opt.validateITFCheckSum = c.protocol == kBcdItf25 && c.options.check;
    opt.returnCodabarStartEnd = true;
    // Otherwise a symbol whose add-on cannot be read might still pass as a plain EAN-13.
    opt.requireEanAddOn = c.protocol == kBcdIsbn2 || c.protocol == kBcdIsbn5;
    auto d = DecodeDots(Dots(*rec), opt);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.text, c.decoded);
}

// Check characters worked out: CODE39 adds up to 75, and 75 % 43 = 32 is W; 12345 gives 3*9 + 6 =
// 33, so 7 fills it up to 40. In the add-on cases the EAN check digit is inserted before the
// add-on, so 978020137964 with 24999 is reported with an 8 between them.
const DecodeCase kDecodeCases[] = {
    {"Code39", kBcdCode39, "CODE39", {}, "*CODE39*", "Code39", "CODE39"},
    {"Code39Check", kBcdCode39, "CODE39", {0, 1, 0}, "*CODE39W*", "Code39", "CODE39"},
    {"Code39AllCharacters",
     kBcdCode39,
     "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%",
     {},
     "*0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*",
     "Code39",
     "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"},
    {"Code39Ratio2", kBcdCode39, "AB-12", {1, 0, 2}, "*AB-12*", "Code39", "AB-12"},
    {"Code39Ratio25", kBcdCode39, "AB-12", {1, 0, 1}, "*AB-12*", "Code39", "AB-12"},
    {"Itf12345Check", kBcdItf25, "12345", {0, 1, 0}, "123457", "ITF", "123457"},
    {"ItfAllDigits", kBcdItf25, "0123456789", {0, 0, 1}, "0123456789", "ITF", "0123456789"},
    {"LaserBarcode", kBcdLaserBarcode, "1234567", {0, 0, 2}, "12345678", "ITF", "12345678"},
    {"Codabar", kBcdCodabar, "A40156B", {}, "A40156B", "Codabar", "A40156B"},
    {"CodabarCheck", kBcdCodabar, "A40156B", {0, 1, 0}, "A40156+B", "Codabar", "A40156+B"},
    {"CodabarAllCharacters",
     kBcdCodabar,
     "C0123456789-$:/.+D",
     {0, 0, 2},
     "C0123456789-$:/.+D",
     "Codabar",
     "C0123456789-$:/.+D"},
    {"Ean13", kBcdEan13, "400638133393", {}, "4006381333931", "EAN13", "4006381333931"},
    {"UpcA", kBcdUpcA, "03600029145", {}, "036000291452", "UPCA", "036000291452"},
    {"UpcE", kBcdUpcE, "042100", {}, "00421001", "UPCE", "00421001"},
    {"Ean8", kBcdEan8, "9638507", {}, "96385074", "EAN8", "96385074"},
    {"Ean13AddOn5", kBcdIsbn5, "97802013796424999", {}, "978020137964824999", "EAN13", "9780201379648 24999"},
    {"Ean13AddOn2", kBcdIsbn2, "40063813339305", {}, "400638133393105", "EAN13", "4006381333931 05"},
};

INSTANTIATE_TEST_SUITE_P(Symbols, LinearDecode, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
