/*
 * Drives the plain and the extended script iterator over UTF-16 text and checks the runs they
 * return. The shared helpers call next() until it fails and copy each run into a plain record, so
 * that whole lists can be compared. Hand-written cases pin exact boundaries, while a repeatable
 * mixed corpus is checked by rules instead: the runs must tile the text, and their scripts must
 * agree with ICU's. Further tests read the iterators' public state directly: the fresh values, the
 * bracket table and the depth of the pair stack.
 */
#include "text/ScriptRun.h"

#include <gtest/gtest.h>

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace ngxcore;

namespace {

// A half-open range in UTF-16 units, not characters: the two Gothic letters after "ab" give [2,6),
// because each takes two units.
struct TextRun {
    int32_t start, limit, script;
    bool operator==(const TextRun&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TextRun& r) {
    return os << "[" << r.start << "," << r.limit << ") script " << r.script;
}

// The forwarding reference lets callers pass a temporary iterator. Collecting uses the iterator
// up, so a test that wants to watch its state while it runs needs another one.
template <class It>
std::vector<TextRun> Collect(It&& it) {
    std::vector<TextRun> runs;
    while (it.next()) {
        runs.push_back({it.runStart, it.runLimit, it.runScript});
        if (runs.size() > 100000) break;  // a stuck iterator fails instead of hanging
    }
    return runs;
}

// The iterator gets a bare pointer into s, so s must outlive the call; the returned runs are
// copies and need no text. wide reaches the extended iterator only, and a plain case ignores it.
std::vector<TextRun> Runs(bool ex, const std::u16string& s, int32_t start, int32_t limit,
                          int32_t wide = USCRIPT_HAN) {
    if (ex) return Collect(ScriptRunEx(s.data(), start, limit, wide));
    return Collect(ScriptRun(s.data(), start, limit));
}

std::vector<TextRun> Runs(bool ex, const std::u16string& s) {
    return Runs(ex, s, 0, int32_t(s.size()));
}

// Script numbers expected of the extended iterator: 174 for emoji, flags and keycaps, 129 for the
// playing card.
constexpr int32_t kEmoji = 174, kSymbols = 129;

struct Case {
    const char* what;
    bool ex;
    std::u16string text;
    int32_t start, limit;  // limit -1: the whole text
    // The script expected for full-width letters: the same three letters come out as Han or as
    // Hangul depending on this value.
    int32_t wide;
    std::vector<TextRun> runs;
};

}  // namespace

// One table serves both iterators. Brackets and spaces have no script of their own, so the cases
// fix which neighbour they join: in "()(a" the first three units wait for the letter and all four
// become one Latin run.
TEST(ScriptRun, EdgeCases) {
    const std::vector<Case> cases = {
        {"empty range", false, u"abc", 1, 1, USCRIPT_HAN, {}},
        {"empty range, extended", true, u"abc", 2, 2, USCRIPT_HAN, {}},
        {"parenthesised Latin word inside Latin",
         false,
         u"ab (cd) ef",
         0,
         -1,
         USCRIPT_HAN,
         {{0, 10, USCRIPT_LATIN}}},
        {"a closed pair before the run knows its script",
         false,
         u"()(a",
         0,
         -1,
         USCRIPT_HAN,
         {{0, 4, USCRIPT_LATIN}}},
        {"high surrogate as the last unit of the range",
         false,
         u"a\U0001F600",
         0,
         2,
         USCRIPT_HAN,
         {{0, 1, USCRIPT_LATIN}, {1, 2, USCRIPT_UNKNOWN}}},
        {"a pair that starts a new script",
         false,
         u"ab\U00010330\U00010331",
         0,
         -1,
         USCRIPT_HAN,
         {{0, 2, USCRIPT_LATIN}, {2, 6, USCRIPT_GOTHIC}}},
        {"a pair that starts a new script, extended",
         true,
         u"ab\U00010330",
         0,
         -1,
         USCRIPT_HAN,
         {{0, 2, USCRIPT_LATIN}, {2, 4, USCRIPT_GOTHIC}}},
        {"a closer without an opener", false, u")", 0, -1, USCRIPT_HAN, {{0, 1, USCRIPT_COMMON}}},
        {"a closer without an opener after Greek",
         false,
         u"αβ]",
         0,
         -1,
         USCRIPT_HAN,
         {{0, 3, USCRIPT_GREEK}}},
        {"Latin, a space, then Han",
         true,
         u"abc 漢字",
         0,
         -1,
         USCRIPT_HAN,
         {{0, 4, USCRIPT_LATIN}, {4, 6, USCRIPT_HAN}}},
        {"Han, then a space that starts the Latin run",
         true,
         u"漢字 abc",
         0,
         -1,
         USCRIPT_HAN,
         {{0, 2, USCRIPT_HAN}, {2, 6, USCRIPT_LATIN}}},
        {"plain runs let the space join Han",
         false,
         u"漢字 abc",
         0,
         -1,
         USCRIPT_HAN,
         {{0, 3, USCRIPT_HAN}, {3, 6, USCRIPT_LATIN}}},
        {"full-width Latin", true, u"ＡＢＣ", 0, -1, USCRIPT_HAN, {{0, 3, USCRIPT_HAN}}},
        {"full-width Latin for Korean", true, u"ＡＢＣ", 0, -1, USCRIPT_HANGUL, {{0, 3, USCRIPT_HANGUL}}},
        {"regional-indicator pair", true, u"\U0001F1EF\U0001F1F5", 0, -1, USCRIPT_HAN, {{0, 4, kEmoji}}},
        {"keycap sequence", true, u"1\uFE0F\u20E3", 0, -1, USCRIPT_HAN, {{0, 3, kEmoji}}},
        {"playing card", true, u"\U0001F0A1", 0, -1, USCRIPT_HAN, {{0, 2, kSymbols}}},
        {"emoji between Latin words",
         true,
         u"a\U0001F600b",
         0,
         -1,
         USCRIPT_HAN,
         {{0, 1, USCRIPT_LATIN}, {1, 3, kEmoji}, {3, 4, USCRIPT_LATIN}}},
    };
    for (const Case& c : cases) {
        // A limit given outright may cut the text short: with limit 2 the emoji after "a" loses
        // its second unit, and the lone lead surrogate becomes a run of unknown script.
        const int32_t limit = c.limit < 0 ? int32_t(c.text.size()) : c.limit;
        EXPECT_EQ(Runs(c.ex, c.text, c.start, limit, c.wide), c.runs) << c.what;
    }

    ScriptRun lone(u")", 0, 1);
    ASSERT_TRUE(lone.next());
    // -1 means an empty stack. A closer with nothing to match must leave it there and not take it
    // lower.
    EXPECT_EQ(lone.pairStackTop, -1);
    EXPECT_FALSE(lone.next()) << "a spent iterator stays spent";
}

// Before the first next() the current run is empty and sits at the start of the range, here 2,
// with -1 for a script not yet known.
TEST(ScriptRun, NewIteratorState) {
    const char16_t text[] = u"abcdef";
    ScriptRunEx it(text, 2, 5);
    EXPECT_EQ(it.rangeStart, 2);
    EXPECT_EQ(it.rangeLimit, 5);
    EXPECT_EQ(it.runStart, 2);
    EXPECT_EQ(it.runLimit, 2);
    EXPECT_EQ(it.runScript, -1);
    EXPECT_EQ(it.pairStackTop, -1);
    EXPECT_EQ(it.wideScript, USCRIPT_HAN);
    EXPECT_NE(it.getDynamicClassID(), ScriptRun(text, 0, 1).getDynamicClassID());
    EXPECT_EQ(it.getDynamicClassID(), ScriptRunEx::getStaticClassID());
}

TEST(ScriptRun, PairTableAndHighBit) {
    // The position of the highest set bit: 34 lies between 32 and 64, so 5. Zero and negative
    // values have no answer and give -32.
    EXPECT_EQ(ScriptRun::highBit(34), 5);
    EXPECT_EQ(ScriptRun::highBit(1), 0);
    EXPECT_EQ(ScriptRun::highBit(0), -32);
    EXPECT_EQ(ScriptRun::highBit(-7), -32);
    EXPECT_EQ(ScriptRun::highBit(0x7FFFFFFF), 30);
    EXPECT_EQ(1 << ScriptRun::highBit(ScriptRun::pairedCharCount), ScriptRun::pairedCharPower);

    for (int32_t i = 0; i < ScriptRun::pairedCharCount; ++i) {
        EXPECT_EQ(ScriptRun::getPairIndex(ScriptRun::pairedChars[i]), i)
            << std::hex << ScriptRun::pairedChars[i];
        EXPECT_EQ(ScriptRunEx::getPairIndex(ScriptRunEx::pairedChars[i]), i);
        // Strictly ascending order also rules out duplicates, so each character has exactly one
        // index.
        if (i > 0) {
            EXPECT_LT(ScriptRun::pairedChars[i - 1], ScriptRun::pairedChars[i]);
        }
    }
    // 0x27 and 0x2A are the direct neighbours of the round brackets 0x28 and 0x29, which catches a
    // search that settles for the nearest entry.
    for (int32_t ch : {int32_t('a'), 0, 0x27, 0x2A, 0x301C, 0x10FFFF})
        EXPECT_EQ(ScriptRun::getPairIndex(ch), -1) << ch;
}

namespace {

// The pieces a mixed corpus is made of: every script the engine lays out,
// emoji (some supplementary), digits, spaces and brackets.
const std::vector<std::u16string> kPieces = {u"Label",
                                             u"Ελληνικά",
                                             u"Кириллица",
                                             u"العربية",
                                             u"עברית",
                                             u"हिन्दी",
                                             u"漢字",
                                             u"ひらがな",
                                             u"カタカナ",
                                             u"한국어",
                                             u"\U0001F600",
                                             u"\U0001F44D\U0001F3FD",
                                             u"\u2764\uFE0F",
                                             u"\U0001F1EF\U0001F1F5",
                                             u"123",
                                             u" ",
                                             u"(",
                                             u")",
                                             u"[",
                                             u"]",
                                             u"「",
                                             u"」",
                                             u"«",
                                             u"»",
                                             u"\u0301",
                                             u"-",
                                             u"\U00010330",
                                             u"\U0001F0A1",
                                             u"ー"};

// The first text joins every piece once; the other 300 draw 1 to 17 pieces each. The fixed seed
// gives the same texts on every run, so a failure can be repeated.
std::vector<std::u16string> Corpus() {
    std::vector<std::u16string> corpus;
    std::u16string all;
    for (const auto& p : kPieces) all += p;
    corpus.push_back(all);
    uint32_t seed = 12345;
    for (int n = 0; n < 300; ++n) {
        std::u16string s;
        const int len = 1 + n % 17;
        for (int k = 0; k < len; ++k) {
            // Unsigned arithmetic wraps by definition. The piece is picked from the upper half of
            // the seed, because the low bits of such a generator repeat after short periods.
            seed = seed * 1103515245u + 12345u;
            s += kPieces[(seed >> 16) % kPieces.size()];
        }
        corpus.push_back(s);
    }
    return corpus;
}

// A surrogate without its partner is returned as it stands, so the last unit never causes a read
// past the text.
int32_t CodePointAt(const std::u16string& s, size_t i) {
    if (U16_IS_LEAD(s[i]) && i + 1 < s.size() && U16_IS_TRAIL(s[i + 1]))
        return U16_GET_SUPPLEMENTARY(s[i], s[i + 1]);
    return s[i];
}

bool IsCJKScript(int32_t s) {
    return ScriptRunEx::IsCJK(s);
}

// Runs cover [0, size) in order with no gap or overlap and never part a
// surrogate pair.
void ExpectTiles(const std::u16string& s, const std::vector<TextRun>& runs) {
    // Where the next run must start. The ASSERTs leave this helper only, not the calling test.
    // Checking that a run is not empty comes before the look at limit - 1, which keeps that index
    // at zero or above.
    int32_t at = 0;
    for (const TextRun& r : runs) {
        ASSERT_EQ(r.start, at);
        ASSERT_LT(r.start, r.limit);
        if (r.limit < int32_t(s.size())) {
            ASSERT_FALSE(U16_IS_LEAD(s[r.limit - 1]) && U16_IS_TRAIL(s[r.limit]));
        }
        at = r.limit;
    }
    ASSERT_EQ(at, int32_t(s.size()));
}

}  // namespace

TEST(ScriptRun, CorpusRunsAgreeWithTheUnicodeScripts) {
    for (const std::u16string& s : Corpus()) {
        SCOPED_TRACE(testing::Message() << "text of " << s.size() << " units");
        const auto plain = Runs(false, s);
        const auto ex = Runs(true, s);
        ExpectTiles(s, plain);
        ExpectTiles(s, ex);

        for (const TextRun& r : plain) {
            for (int32_t i = r.start; i < r.limit; ++i) {
                const int32_t ch = CodePointAt(s, size_t(i));
                // ICU functions do nothing when handed a failed code, so each lookup starts with a
                // fresh one.
                UErrorCode e = U_ZERO_ERROR;
                const int32_t sc = uscript_getScript(ch, &e);
                // Common and inherited characters take the script of their surroundings, so only
                // the others can be held against the run.
                if (sc > USCRIPT_INHERITED) {
                    EXPECT_EQ(r.script, sc) << "U+" << std::hex << ch;
                }
                // Steps over the trail surrogate, which would otherwise be looked up alone and
                // reported as unknown script.
                if (ch > 0xFFFF) ++i;
            }
        }
        for (const TextRun& r : ex) {
            std::vector<int32_t> strong;
            for (int32_t i = r.start; i < r.limit; ++i) {
                const int32_t ch = CodePointAt(s, size_t(i));
                UErrorCode e = U_ZERO_ERROR;
                const int32_t sc = uscript_getScript(ch, &e);
                if (sc > USCRIPT_INHERITED) strong.push_back(sc);
                if (ch > 0xFFFF) ++i;
            }
            bool cjk = false, mixed = false;
            for (int32_t sc : strong) {
                cjk = cjk || IsCJKScript(sc);
                mixed = mixed || sc != strong.front();
            }
            // A run with a CJK letter may hold no second script, not even another CJK one.
            // Mixtures without CJK are not judged here.
            EXPECT_FALSE(cjk && mixed) << r;
            if (cjk) {
                // Asks only for some CJK script, not for the letters' own.
                EXPECT_TRUE(IsCJKScript(r.script)) << r;
            }
        }
    }
}

TEST(ScriptRun, DeepBracketNestingStaysInsideThePairStack) {
    // None of these openers is closed before the letters begin, so they pile up on the stack. The
    // closers and the small pair at the end then use the stack after it has been filled.
    std::u16string s(300, u'(');
    s += u"abc 漢字 «Ελλ» [кир] \U0001F600";
    s += std::u16string(40, u')');
    s += u"(x)";
    for (bool ex : {false, true}) {
        SCOPED_TRACE(ex ? "extended" : "plain");
        const auto runs = Runs(ex, s);
        ExpectTiles(s, runs);
        if (ex) {
            // The top is an index, so it must stay below the size. It is read after each run, not
            // after each character.
            ScriptRunEx it(s.data(), 0, int32_t(s.size()));
            while (it.next()) ASSERT_LT(it.pairStackTop, kScriptRunPairStackSize);
        } else {
            ScriptRun it(s.data(), 0, int32_t(s.size()));
            while (it.next()) ASSERT_LT(it.pairStackTop, kScriptRunPairStackSize);
        }
    }
    // The openers that found room take the script of the text they open.
    const auto runs = Runs(false, s);
    // front() on an empty vector is undefined, so this has to stop the test first.
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.front().script, USCRIPT_LATIN);
}
