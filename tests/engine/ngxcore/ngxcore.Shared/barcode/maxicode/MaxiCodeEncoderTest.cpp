/*
 * Checks MaxiCode symbols in three ways: against codewords written out by hand, against zint's
 * module rows, and by reading the rendered image back with zxing-cpp. A Session holds one
 * parameter record from initialisation to termination, and its Next call turns the returned module
 * array into rows and codewords. The codewords are rebuilt through the encoder's own placement
 * table, so they show the message structure, while the row comparisons and the decoder check the
 * placement independently. The series tests keep one Session over several calls, because the
 * position in the series and the split plan live in the record.
 */
#include "barcode/maxicode/MaxiCodeEncoder.h"
#include "barcode/maxicode/MaxiCodePattern.h"

#include "MaxiCodeTestImage.h"
#include "ZintReference.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using nuvex::testing::Decode;
using nuvex::testing::DecodeOptions;
using nuvex::testing::RenderMaxiCode;

// After a refused call the rows and codewords stay empty and error holds what the encoder left in
// the record.
struct Symbol {
    bool ok = false;
    int64_t error = 0;
    std::vector<std::string> rows;
    std::vector<int> codewords;  // the 144 codewords read back from the modules
};

// One encoder session over a record, released whatever the test does.
class Session {
public:
    // The data is copied into the session, but the postal, country and service pointers are stored
    // as given, so their strings must outlive it.
    explicit Session(int16_t model, const std::string& data, const char* postal = nullptr,
                     const char* country = nullptr, const char* service = nullptr)
        : data_(data) {
        param_.model = model;
        param_.postalCode = postal;
        param_.countryCode = country;
        param_.serviceClass = service;
        SetData(data_);
        EXPECT_EQ(MaxiCodeInitialize(&param_), 1);
    }
    ~Session() { MaxiCodeTerminate(&param_); }

    MaxiCodeParam& param() { return param_; }
    // The record points into data_, so the pointer and length are set again after each assignment,
    // which may move the bytes. Nothing else in the record changes, and a series goes on with the
    // new data.
    void SetData(const std::string& data) {
        data_ = data;
        param_.data = reinterpret_cast<const uint8_t*>(data_.data());
        param_.length = static_cast<int64_t>(data_.size());
    }

    Symbol Next() {
        Symbol s;
        // Preset to a value the tests never expect, so that an error of 0 is known to come from
        // the encoder.
        param_.errorCode = -1;
        // The module array belongs to the caller and is released with free; null means that no
        // symbol was made.
        std::unique_ptr<int16_t, decltype(&std::free)> m(MaxiCodeEncode(&param_), &std::free);
        s.error = param_.errorCode;
        if (!m) return s;
        s.ok = true;
        for (int r = 0; r < kMaxiCodeRows; ++r) {
            std::string row;
            // Odd rows are offset by half a module and hold 29 modules instead of 30.
            for (int c = 0; c < (r % 2 ? 29 : 30); ++c) row += m.get()[MaxiCodeModuleIndex(r, c)] ? '1' : '0';
            s.rows.push_back(row);
        }
        for (const auto& cw : MaxiCode_Pattern::_cPlacementTable) {
            int v = 0;
            // The placement table lists the modules of a codeword from the highest bit down.
            for (const auto& at : cw) v = v * 2 + (m.get()[MaxiCodeModuleIndex(at[0], at[1])] ? 1 : 0);
            s.codewords.push_back(v);
        }
        return s;
    }

private:
    std::string data_;
    MaxiCodeParam param_;
};

Symbol EncodeOne(int16_t model, const std::string& data, const char* postal = nullptr,
                 const char* country = nullptr, const char* service = nullptr) {
    Session s(model, data, postal, country, service);
    return s.Next();
}

// Data codewords of a mode 4 or 5 symbol: the nine after the mode in the
// primary message, then the secondary message.
std::vector<int> MessageCodewords(const Symbol& s, int secondaryCount = 84) {
    // Index 0 is the mode codeword, 1 to 9 are primary data, 10 to 19 are primary check codewords
    // and 20 onwards is the secondary message. The default count of 84 fits mode 4: 9 + 84 = 93
    // data codewords.
    std::vector<int> out(s.codewords.begin() + 1, s.codewords.begin() + 10);
    out.insert(out.end(), s.codewords.begin() + 20, s.codewords.begin() + 20 + secondaryCount);
    return out;
}

std::vector<int> Head(const std::vector<int>& v, size_t n) {
    // The cap keeps a short or empty list from being read past its end; it then simply fails the
    // comparison.
    return {v.begin(), v.begin() + std::min(n, v.size())};
}

std::vector<std::string> ZintRows(int mode, const std::string& data, const std::string& primary = "") {
    nuvex::testing::ZintOptions o;
    o.option1 = mode;
    o.primary = primary;
    auto z = nuvex::testing::ZintEncode(BARCODE_MAXICODE, data, o);
    EXPECT_TRUE(z.ok) << z.error;
    // The odd rows are cut to 29 modules to match the rows a Session collects.
    for (size_t r = 1; r < z.rows.size(); r += 2) z.rows[r].resize(29);
    return z.rows;
}

TEST(MaxiCodeEncoder, Mode4Abc123) {
    auto s = EncodeOne(0, "ABC123");
    ASSERT_TRUE(s.ok);
    // The mode 4 comes first, then A to C as 1 to 3, the digits as 49 to 51, three pads of 33 and
    // ten check codewords.
    EXPECT_EQ(Head(s.codewords, 20),
              (std::vector<int>{4, 1, 2, 3, 49, 50, 51, 33, 33, 33, 17, 1, 52, 23, 49, 46, 33, 21, 50, 25}));
    for (int i = 20; i < 104; ++i) ASSERT_EQ(s.codewords[i], 33) << i;
    // Check codewords of the two halves alternate: 60, 40, 9, 43 in both.
    EXPECT_EQ((std::vector<int>{s.codewords[104], s.codewords[106], s.codewords[108], s.codewords[110]}),
              (std::vector<int>{60, 40, 9, 43}));
    // The secondary data is all padding, so both interleaved halves hold the same values and must
    // get the same check codewords.
    EXPECT_EQ((std::vector<int>{s.codewords[105], s.codewords[107], s.codewords[109], s.codewords[111]}),
              (std::vector<int>{60, 40, 9, 43}));
    EXPECT_EQ(s.rows, ZintRows(4, "ABC123"));
}

TEST(MaxiCodeEncoder, CodeSetRules) {
    // Two or three such bytes take a shift pair (60, 0) apiece. From four on a latch is shorter:
    // 60 60, four zeros and 58 to return make 7 codewords instead of 8.
    const std::string c4(4, '\xC0'), c3(3, '\xC0'), c2(2, '\xC0');
    // A codeword's meaning depends on the current set. From set A, 59 shifts to B for one
    // character and 63 latches B; from set B the same two lead to A, and 56 and 57 shift to A for
    // two or three characters. Nine digits pack into 31 plus five base-64 codewords: 123456789
    // gives 7, 22, 60, 52, 21. Eight digits stay single.
    struct Case {
        std::string data;
        std::vector<int> head;
    } cases[] = {
        {"abc", {63, 1, 2, 3, 33}},
        {"aB", {59, 1, 2, 33}},
        {"123456789", {31, 7, 22, 60, 52, 21, 33}},
        {"12345678", {49, 50, 51, 52, 53, 54, 55, 56, 33}},
        {c4, {60, 60, 0, 0, 0, 0, 58, 33}},
        {c3, {60, 0, 60, 0, 60, 0, 33}},
        {c2, {60, 0, 60, 0, 33}},
        {"a12b", {59, 1, 49, 50, 59, 2, 33}},
        {"ab12c", {63, 1, 2, 56, 49, 50, 3, 33}},
        {"ab123c", {63, 1, 2, 57, 49, 50, 51, 3, 33}},
        {"ab1234c", {63, 1, 2, 63, 49, 50, 51, 52, 59, 3, 33}},
        {"ab1c", {63, 1, 2, 59, 49, 3, 33}},
        {std::string("\xC0\xC0\xC0\xC0"
                     "A",
                     5),
         {60, 60, 0, 0, 0, 0, 58, 1, 33}},
        {std::string("\xE0"
                     "A\x01",
                     3),
         {61, 0, 1, 62, 1, 33}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        auto s = EncodeOne(0, c.data);
        ASSERT_TRUE(s.ok);
        // The closing 33 of each expected list is padding, so a stray codeword after the data is
        // caught too.
        EXPECT_EQ(Head(MessageCodewords(s), c.head.size()), c.head);
    }
}

TEST(MaxiCodeEncoder, CapacityLimits) {
    // "ab", 84 more small letters and nine digits fill the 93 codewords exactly.
    auto exact = EncodeOne(0, "ab" + std::string(84, 'x') + "123456789");
    // The latch takes 1 codeword, the 86 letters take 86 and the packed digits 6, which makes 93.
    ASSERT_TRUE(exact.ok);
    auto cws = MessageCodewords(exact);
    EXPECT_EQ(cws[0], 63);
    EXPECT_EQ(cws[86], 24);
    EXPECT_EQ(cws[87], 31);

    struct Case {
        std::string data;
        int64_t error;
    } cases[] = {
        {std::string(88, 'A') + std::string(3, '\xC0'), 22101},  // five free: one short for three shifts
        {std::string(88, 'A') + std::string(2, '\xC0'), 0},
        {std::string(93, 'A'), 0},
        {std::string(94, 'A'), 22101},
        {std::string(92, 'A') + "b", 22101},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data.size());
        auto s = EncodeOne(0, c.data);
        EXPECT_EQ(s.ok, c.error == 0);
        if (!s.ok) {
            EXPECT_EQ(s.error, c.error);
        }
    }
    // Model 1 is mode 5, whose stronger error correction leaves 68 secondary data codewords: 9 +
    // 68 = 77.
    EXPECT_TRUE(EncodeOne(1, std::string(77, 'A')).ok);
    EXPECT_EQ(EncodeOne(1, std::string(78, 'A')).error, 22101);
}

TEST(MaxiCodeEncoder, StructuredCarrierMessage) {
    auto s = EncodeOne(2, "HELLO", "123456789", "840", "001");
    ASSERT_TRUE(s.ok);
    // The first codeword holds the mode in its low four bits and the lowest two bits of the postal
    // number above them: 123456789 ends in binary 01, so 16 + 2 = 18. The next six bits give 5.
    EXPECT_EQ(Head(s.codewords, 10), (std::vector<int>{18, 5, 13, 47, 53, 17, 2, 18, 7, 0}));
    EXPECT_EQ(s.rows, ZintRows(2, "HELLO", "123456789840001"));

    // Mode 3: upper-cased letters, space-filled to six.
    auto m3 = EncodeOne(2, "HELLO", "b1050", "056", "999");
    ASSERT_TRUE(m3.ok);
    // The upper two bits belong to the postal code, so they are masked off before the mode is
    // compared.
    EXPECT_EQ(m3.codewords[0] & 0xF, 3);
    EXPECT_EQ(m3.rows, ZintRows(3, "HELLO", "B1050 056999"));

    // Short numbers are numbers: "84" is the country 084, never 840.
    EXPECT_EQ(EncodeOne(2, "X", "12345", "84", "1").rows, EncodeOne(2, "X", "12345", "084", "001").rows);
    EXPECT_NE(EncodeOne(2, "X", "12345", "84", "1").rows, EncodeOne(2, "X", "12345", "840", "001").rows);
    EXPECT_EQ(MaxiCodePrimaryNumber("84"), "084");
    EXPECT_EQ(MaxiCodePrimaryNumber("1"), "001");
    EXPECT_EQ(MaxiCodePrimaryNumber("840"), "840");
    // Padding stops at three digits and nothing is cut, so a four-digit number reaches the encoder
    // and is refused there, as the second row below shows.
    EXPECT_EQ(MaxiCodePrimaryNumber("8400"), "8400");

    // An empty postal code is mode 2 with value 0 and no digits.
    auto empty = EncodeOne(2, "X", "", "", "");
    ASSERT_TRUE(empty.ok);
    EXPECT_EQ(Head(empty.codewords, 10), (std::vector<int>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    struct Case {
        const char* postal;
        const char* country;
        const char* service;
    } bad[] = {
        {"1234567890", "840", "001"}, {"ABCDEFG", "840", "001"}, {"12345", "8400", "001"},
        {"12345", "840", "01A"},      {"AB#~", "840", "001"},
    };
    // The rows break one rule at a time: ten postal digits, seven postal letters, a four-digit
    // country, a letter in the service class, and postal characters outside the permitted set.
    for (const auto& c : bad) {
        SCOPED_TRACE(c.postal);
        auto f = EncodeOne(2, "X", c.postal, c.country, c.service);
        EXPECT_FALSE(f.ok);
        EXPECT_EQ(f.error, 21320);
    }
    EXPECT_EQ(EncodeOne(7, "X").error, 25000);
    Session negative(0, "X");
    // Set directly in the record, since a string's size cannot be negative.
    negative.param().length = -1;
    EXPECT_EQ(negative.Next().error, 25000);
}

TEST(MaxiCodeEncoder, MatchesZintAndDecodes) {
    // zint makes its own shift and latch choices, so it is compared only where
    // the code set rules leave no choice; zxing-cpp reads every symbol.
    struct Case {
        // Model is the caller's choice and mode is what the symbol carries: 0 gives mode 4, 1
        // gives mode 5, and 2 gives mode 2 or 3 depending on whether the postal code is numeric.
        int16_t model;
        int mode;
        std::string data;
        const char* postal;
        const char* country;
        const char* service;
        std::string zintPrimary;
        bool sameAsZint;
    } cases[] = {
        {0, 4, "ABC123", nullptr, nullptr, nullptr, "", true},
        {0, 4, "Label 12345678901 for \xC0\xE9 ok?", nullptr, nullptr, nullptr, "", false},
        {0, 4, std::string("NUL \0 TAB \t DEL \x7F", 17), nullptr, nullptr, nullptr, "", false},
        {1, 5, "ENHANCED ERROR CORRECTION 0123456789", nullptr, nullptr, nullptr, "", true},
        {1, 5, "Enhanced error correction", nullptr, nullptr, nullptr, "", false},
        {2, 2,
         "[)>\x1E"
         "01\x1D"
         "96TRACKING",
         "152382802", "840", "001", "152382802840001", true},
        {2, 3, "CARRIER MESSAGE", "B1050", "056", "999", "B1050 056999", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        auto s = EncodeOne(c.model, c.data, c.postal, c.country, c.service);
        ASSERT_TRUE(s.ok);
        if (c.sameAsZint) {
            EXPECT_EQ(s.rows, ZintRows(c.mode, c.data, c.zintPrimary));
        }
        DecodeOptions o;
        o.formats = "MaxiCode";
        o.pure = true;
        auto d = Decode(RenderMaxiCode(s.rows), o);
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(d.ecLevel, std::to_string(c.mode));
        // For a carrier message the reader's result also contains the postal code, country and
        // service class, so the bytes are not those of the message alone.
        if (c.model != 2) {
            EXPECT_EQ(std::string(d.bytes.begin(), d.bytes.end()), c.data);
        }
    }
}

TEST(MaxiCodeEncoder, CallerSplitSeries) {
    Session s(0, "FIRST");
    s.param().appendMode = 2;
    s.param().requestedSymbols = 3;
    auto first = s.Next();
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(s.param().symbolCount, 3);
    // A pad codeword of 33 announces the append codeword, which is 8 x index + (count - 1): 2 for
    // the first of three and 10 for the second. The data starts after this pair, here with F as 6.
    EXPECT_EQ(Head(first.codewords, 4), (std::vector<int>{4, 33, 2, 6}));
    s.SetData("SECOND");
    auto second = s.Next();
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(Head(second.codewords, 3), (std::vector<int>{4, 33, 10}));
    s.SetData(std::string(92, 'A'));  // later symbols lose two codewords to the append pair
    // The refused call does not use up a place in the series: the shorter text that follows still
    // becomes the third symbol.
    EXPECT_EQ(s.Next().error, 25000);
    s.SetData(std::string(91, 'A'));
    EXPECT_TRUE(s.Next().ok);
    EXPECT_EQ(s.param().symbolIndex, 3);
    EXPECT_EQ(s.Next().error, 22200);  // a fourth would need a wider append codeword

    Session tooLong(0, std::string(92, 'A'));
    tooLong.param().appendMode = 2;
    tooLong.param().requestedSymbols = 3;
    // The same 92 letters get another error code on the first symbol of a series than on a later
    // one.
    EXPECT_EQ(tooLong.Next().error, 22270);

    // Mode 2: the append pair leads the secondary message.
    Session carrier(2, "PART", "12345", "840", "001");
    carrier.param().appendMode = 2;
    carrier.param().requestedSymbols = 2;
    auto part = carrier.Next();
    ASSERT_TRUE(part.ok);
    // The primary message is taken up by the postal data here, so the pair moves to index 20; the
    // first of two symbols gives 8 x 0 + 1 = 1.
    EXPECT_EQ(part.codewords[20], 33);
    EXPECT_EQ(part.codewords[21], 1);
}

TEST(MaxiCodeEncoder, EncoderSplitSeries) {
    // The first call plans the pieces; each call then encodes the piece the
    // caller hands it.
    const std::string data(200, 'Q');
    Session s(0, data);
    s.param().appendMode = 1;
    // The error is expected: 200 letters do not fit one symbol, so this call returns none, but it
    // leaves the count and the plan in the record.
    EXPECT_EQ(s.Next().error, 25000);
    EXPECT_EQ(s.param().symbolCount, 3);
    const auto* work = static_cast<MaxiCodeWork*>(s.param().work);
    // A symbol holds 93 - 2 = 91 letters beside the append pair, so 200 split into 91, 91 and 18.
    EXPECT_EQ(work->chunkStart[1], 91);
    EXPECT_EQ(work->chunkLength[1], 91);
    EXPECT_EQ(work->chunkLength[2], 18);
    for (int i = 0; i < 3; ++i) {
        // The planned offsets refer to the whole text, so the pieces are cut from data and not
        // from the session's current content.
        s.SetData(
            data.substr(static_cast<size_t>(work->chunkStart[i]), static_cast<size_t>(work->chunkLength[i])));
        auto piece = s.Next();
        ASSERT_TRUE(piece.ok);
        EXPECT_EQ(piece.codewords[2], 2 + 8 * i);
        DecodeOptions o;
        o.formats = "MaxiCode";
        o.pure = true;
        auto d = Decode(RenderMaxiCode(piece.rows), o);
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(d.sequenceIndex, i);
        EXPECT_EQ(d.sequenceSize, 3);
    }

    // Eight symbols are the most a series can have, and 8 x 91 = 728 letters fill them; one more
    // letter would need a ninth.
    Session nine(0, std::string(91 * 8 + 1, 'Q'));
    nine.param().appendMode = 1;
    EXPECT_EQ(nine.Next().error, 22230);

    Session empty(0, "");
    empty.param().appendMode = 2;
    empty.param().requestedSymbols = 2;
    auto none = empty.Next();
    EXPECT_FALSE(none.ok);
    // Empty data gives no symbol and no error, so a caller has to look at both the result and the
    // code.
    EXPECT_EQ(none.error, 0);

    Session wide(0, "X");
    wide.param().appendMode = 2;
    wide.param().requestedSymbols = 9;
    // A requested count above eight is refused as a bad parameter, with another code than a text
    // that would split into nine.
    EXPECT_EQ(wide.Next().error, 25000);
}

}  // namespace
