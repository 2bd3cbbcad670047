// Aztec Code structured append sets: how many symbols of which size, the
// header every symbol carries and the share of the data each one takes.
#include <gtest/gtest.h>

#include "AztecTestSupport.h"

using namespace nuvex::testing;
using ngxcore::AztecParam;

namespace {

AzSetup Set(int model, int layers, int appendMode, int64_t limit = 0, const char* id = nullptr) {
    return [=](AztecParam& p) {
        p.model = static_cast<int16_t>(model);
        p.layers = static_cast<int16_t>(layers);
        p.appendMode = static_cast<uint16_t>(appendMode);
        p.symbolLimit = limit;
        p.messageId = id;
    };
}

std::string Alphabet(int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += "abcdefghijklmnopqrstuvwxyz";
    return s;
}

}  // namespace

TEST(AztecStructuredAppend, ThreeSymbolSetWithMessageId) {
    const std::string data = "Hello World 0123456789 abcdefghijklmnopqrstuvwxyz THE END.";
    const AzRun run = EncodeAztec(data, Set(1, 2, 1, 0, "X7"));
    ASSERT_EQ(run.error, 0);
    ASSERT_EQ(run.symbols.size(), 3u);
    EXPECT_EQ(run.param.symbolCount, 3);
    const std::vector<std::string> shares = {"Hello World 0123456789 ", "abcdefghijklmnopqrstuvw",
                                             "xyz THE END."};
    std::string joined;
    for (size_t i = 0; i < run.symbols.size(); ++i) {
        EXPECT_EQ(run.symbols[i].size, 19);
        const Decoded d = DecodeAztec(run.symbols[i]);
        ASSERT_TRUE(d.ok) << i << ": " << d.error;
        EXPECT_EQ(d.sequenceIndex, static_cast<int>(i));
        EXPECT_EQ(d.sequenceSize, 3);
        EXPECT_EQ(d.sequenceId, "X7");
        EXPECT_EQ(d.text, shares[i]);
        joined += d.text;
    }
    EXPECT_EQ(joined, data);
    EXPECT_EQ(run.errorAfterLast, 22200);
}

TEST(AztecStructuredAppend, SymbolCountsAndSizes) {
    struct Case {
        std::string name;
        std::string data;
        AzSetup setup;
        std::vector<int> layers;  // per symbol
    };
    const std::vector<Case> cases = {
        // the last symbol of an automatic set is as small as its data allows
        {"auto 104", Alphabet(4), Set(1, 0, 1), {4, 2}},
        // the smallest layer count is preferred over fewer symbols
        {"limit 3", "abcdefghij", Set(1, 0, 2, 3), {1, 1}},
        {"limit 25", Alphabet(12), Set(1, 0, 2, 25), std::vector<int>(12, 2)},
        // a 1-layer trial that stops at 26 symbols with data left does not fit
        {"limit 26", Alphabet(12), Set(1, 0, 2, 26), std::vector<int>(12, 2)},
        {"full-range", Alphabet(60), Set(0, 0, 2, 2), {}},
        // zero bytes stuff a bit into nearly every codeword: each member
        // still keeps its check codewords
        {"stuffed", std::string(300, '\0'), Set(1, 3, 1), {}},
        {"stuffed, automatic", std::string(700, '\xff'), Set(1, 0, 1), {}},
        // the shares are planned with the letters the members carry, which
        // stuff other bits than the placeholder "AA": under "B" the text
        // needs three members and under "C" two, so the shares are made to
        // hold under any count letter
        {"real letters", "abcdefghij!", Set(1, 1, 1), {1, 1, 1}},
        {"real letters, given count", "abcdefghij!", Set(1, 1, 2, 3), {1, 1, 1}},
    };
    for (const Case& c : cases) {
        const AzRun run = EncodeAztec(c.data, c.setup);
        ASSERT_EQ(run.error, 0) << c.name;
        if (!c.layers.empty()) {
            ASSERT_EQ(run.symbols.size(), c.layers.size()) << c.name;
            for (size_t i = 0; i < c.layers.size(); ++i)
                EXPECT_EQ(run.symbols[i].layers, c.layers[i]) << c.name << " " << i;
        }
        std::string joined;
        for (size_t i = 0; i < run.symbols.size(); ++i) {
            const Decoded d = DecodeAztec(run.symbols[i]);
            ASSERT_TRUE(d.ok) << c.name << " " << i << ": " << d.error;
            EXPECT_EQ(d.sequenceIndex, static_cast<int>(i)) << c.name;
            EXPECT_EQ(d.sequenceSize, static_cast<int>(run.symbols.size())) << c.name;
            joined.append(d.bytes.begin(), d.bytes.end());
            const AzSymbol& s = run.symbols[i];
            EXPECT_GE(s.checkCodewords * 100, (s.dataCodewords + s.checkCodewords) * 20)
                << c.name << " " << i;
        }
        EXPECT_EQ(joined, c.data) << c.name;
    }
    const AzRun first = EncodeAztec(Alphabet(4), Set(1, 0, 1));
    ASSERT_EQ(first.symbols.size(), 2u);
    EXPECT_EQ(first.symbols[0].dataCodewords, 56);
}

TEST(AztecStructuredAppend, OneSymbolSuffices) {
    const AzRun run = EncodeAztec("abcdefghij", Set(1, 2, 1));
    ASSERT_EQ(run.error, 0);
    ASSERT_EQ(run.symbols.size(), 1u);
    EXPECT_EQ(run.symbols[0].size, 19);
    EXPECT_EQ(run.param.appendMode, 0);
    EXPECT_EQ(run.param.symbolCount, 1);
    const Decoded d = DecodeAztec(run.symbols[0]);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.text, "abcdefghij");
    EXPECT_EQ(d.sequenceSize, -1);  // no header
}

TEST(AztecStructuredAppend, Refusals) {
    EXPECT_EQ(EncodeAztec(Alphabet(12), Set(1, 1, 2, 3)).error, 22270);
    EXPECT_EQ(EncodeAztec(Alphabet(200), Set(1, 0, 2, 4)).error, 22270);
    EXPECT_EQ(EncodeAztec(Alphabet(200), Set(1, 1, 1)).error, 22260);
    EXPECT_EQ(EncodeAztec("abc", Set(2, 0, 2, 3)).error, 22270);
    // A message ID that fills the symbol by itself leaves no room for data.
    const std::string id(40, 'I');
    EXPECT_EQ(EncodeAztec("abc", Set(1, 1, 1, 0, id.c_str())).error, 22260);
    const std::string high = "\xc9";
    EXPECT_EQ(EncodeAztec("abc", Set(1, 1, 2, 5, high.c_str())).error, 22260);
}

// The header ends the message ID at the first space after it, so an ID with a
// space of its own cannot be read back: readers miss the set and take the
// header for data. Such a set is refused; a single symbol has no header.
TEST(AztecStructuredAppend, MessageIdWithASpace) {
    const std::string data = Alphabet(5);
    for (const char* id : {"LOT 7", " X", "X ", "a, b"}) {
        for (int appendMode : {1, 2}) {
            const AzRun run = EncodeAztec(data, Set(1, 2, appendMode, 26, id));
            EXPECT_EQ(run.error, 25000) << "[" << id << "] mode " << appendMode;
            EXPECT_TRUE(run.symbols.empty()) << id;
        }
    }
    const AzRun single = EncodeAztec("abcdefghij", Set(1, 2, 1, 0, "LOT 7"));
    ASSERT_EQ(single.error, 0);
    ASSERT_EQ(single.symbols.size(), 1u);
    EXPECT_EQ(DecodeAztec(single.symbols[0]).text, "abcdefghij");

    const AzRun set = EncodeAztec(data, Set(1, 2, 1, 0, "LOT7"));
    ASSERT_EQ(set.error, 0);
    ASSERT_GT(set.symbols.size(), 1u);
    std::string joined;
    for (const AzSymbol& s : set.symbols) {
        const Decoded d = DecodeAztec(s);
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(d.sequenceId, "LOT7");
        joined += d.text;
    }
    EXPECT_EQ(joined, data);
}
