/*
 * Checks UTF-16 string helpers, and a few narrow-string ones, for length, copying, comparing,
 * searching, number conversion, trimming, replacing and normalising. Two views of a string meet
 * here: pointer-based helpers stop at the first NUL, while trimming and replacing work on the full
 * length of a string object. Buffers are prefilled with marker characters, so a missing terminator
 * or a write past the given size shows up. Normalising is also compared with ICU's own NFC result.
 */
#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <string>

#include <unicode/unorm2.h>

#include "base/StringU16.h"

using namespace ngxcore;

TEST(StringU16, EdgeInputsTable) {
    // Each input given with its full length, so that NUL in the middle and
    // surrogates reach the helpers as they are.
    struct Case {
        std::u16string in;
        int len;              // strlen_u16
        std::u16string trim;  // trimString of the input padded with blanks
        std::u16string nfc;   // strNormalize
        std::u16string cut4;  // strcpy_u16 into 4 units
    };
    // The second row separates the helpers: trimString keeps all five units, while strNormalize
    // and the pointer-based calls stop at the NUL. In the cut4 column three units plus a
    // terminator fit, so x and a surrogate pair survive. After "ab" just one unit is left, so the
    // pair is dropped whole. A lone surrogate passes through unchanged.
    const Case cases[] = {
        {u"", 0, u" \t\r\n", u"", u""},  // only blanks: trimming keeps them
        {std::u16string(u"ab\0cd", 5), 2, std::u16string(u"ab\0cd", 5), u"ab", u"ab"},
        {u"x\U0001F600y", 4, u"x\U0001F600y", u"x\U0001F600y", u"x\U0001F600"},
        {u"ab\U0001F600", 4, u"ab\U0001F600", u"ab\U0001F600", u"ab"},  // a pair is never split
        {std::u16string(1, char16_t(0xD800)) + u"a", 2, std::u16string(1, char16_t(0xD800)) + u"a",
         std::u16string(1, char16_t(0xD800)) + u"a", std::u16string(1, char16_t(0xD800)) + u"a"},
        {u"e\u0301!", 3, u"e\u0301!", u"\u00E9!", u"e\u0301!"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(strlen_u16(c.in.c_str()), c.len) << "case " << i;
        EXPECT_EQ(lstrlen(c.in.c_str()), c.len) << "case " << i;
        EXPECT_EQ(trimString(u" \t" + c.in + u"\r\n"), c.trim) << "case " << i;
        EXPECT_EQ(strNormalize(c.in), c.nfc) << "case " << i;
        // Nonzero filling means the terminator that ends the comparison below has to come from
        // strcpy_u16 itself.
        char16_t buf[4] = {u'#', u'#', u'#', u'#'};
        strcpy_u16(buf, 4, c.in.c_str());
        EXPECT_EQ(std::u16string(buf), c.cut4) << "case " << i;
    }
    EXPECT_EQ(strlen_u16(nullptr), 0);
    EXPECT_EQ(lstrlen(nullptr), 0);
}

TEST(StringU16, CompareAndSearch) {
    const std::u16string nulInside(u"ab\0cd", 5);
    const std::u16string pair = u"x\U0001F600y";
    struct Cmp {
        const char16_t *a, *b;
        int want;
    };
    // The sign is fixed at exactly -1, 0 or 1. U+1F600 begins with the unit 0xD83D, so U+FFFF
    // sorts after it although its code point is smaller.
    const Cmp cmps[] = {
        {u"ab", u"abc", -1},  {u"abc", u"ab", 1},
        {u"abc", u"abc", 0},  {u"", u"", 0},
        {u"\uFF21", u"z", 1}, {u"\uFFFF", u"\U0001F600", 1},  // unsigned units, not code points
        {u"Ab", u"ab", -1},                                   // no case folding
    };
    for (const auto& c : cmps) EXPECT_EQ(strcmp_u16(c.a, c.b), c.want);
    EXPECT_EQ(strcmp_u16(nulInside.c_str(), u"ab"), 0);

    const char16_t* text = u"banana";
    // An empty needle matches at the start, as with the standard strstr.
    EXPECT_EQ(strstr_u16(text, u""), text);
    EXPECT_EQ(strstr_u16(text, u"nan"), text + 2);
    EXPECT_EQ(strstr_u16(text, u"bananas"), nullptr);
    EXPECT_EQ(strstr_u16(pair.c_str(), u"\U0001F600"), pair.c_str() + 1);
    // The haystack ends at its NUL, so text behind it is never found.
    EXPECT_EQ(strstr_u16(nulInside.c_str(), u"cd"), nullptr);
}

TEST(StringU16, NumbersTable) {
    struct Case {
        const char16_t* text;
        int want;
    };
    // Blanks and a plus sign stop the parse at once. A minus is accepted even after digits, so
    // "1-2" reads as -12. Overflow wraps in 32 bits: 4294967297 is 2^32 + 1 and gives 1.
    const Case cases[] = {
        {u"", 0},           {u"-", 0},      {u" 12", 0},   {u"+12", 0},
        {u"12ab", 12},      {u"-7x", -7},   {u"1-2", -12}, {u"2147483648", INT_MIN},
        {u"4294967297", 1}, {u"\uFF11", 0},  // a fullwidth digit is not a digit here
    };
    for (const auto& c : cases)
        EXPECT_EQ(atoi_u16(c.text), c.want) << std::string(c.text, c.text + strlen_u16(c.text));
    EXPECT_EQ(atoi_u16(nullptr), 0);

    // "-2147483648" has 11 characters, so 12 units is the exact fit with the terminator.
    char16_t buf[12];
    EXPECT_EQ(itoa_u16(INT_MIN, buf, 12), buf);
    EXPECT_EQ(std::u16string(buf), u"-2147483648");
    EXPECT_EQ(itoa_u16(5, nullptr, 4), nullptr);
    char16_t small[4] = {u'x', u'x', u'x', u'x'};
    // Size 3 leaves room for two characters and the terminator; the fourth unit shows that nothing
    // is written beyond it.
    itoa_u16(-12345, small, 3);  // cut short but still terminated
    EXPECT_EQ(std::u16string(small), u"-1");
    EXPECT_EQ(small[3], u'x');
}

TEST(StringU16, BoundedCopyAndAppend) {
    char16_t buf[6] = {u'q', u'q', u'q', u'q', u'q', u'q'};
    // With size 0 there is no room even for a terminator, so the buffer must stay untouched.
    strcpy_u16(buf, 0, u"abc");
    EXPECT_EQ(buf[0], u'q');
    strcpy_u16(buf, 5, u"abc");
    EXPECT_EQ(std::u16string(buf), u"abc");
    // The rest of the buffer isn't padded with zeros, unlike with strncpy.
    EXPECT_EQ(buf[4], u'q');
    // The size is that of the whole buffer, not the space left: "abc" plus one more unit and the
    // terminator fills 5.
    strcat_u16(buf, 5, u"def");
    EXPECT_EQ(std::u16string(buf), u"abcd");
    EXPECT_EQ(buf[5], u'q');
    strcpy_u16(buf, 3, u"abcdef");
    EXPECT_EQ(std::u16string(buf), u"ab");

    char16_t full[3] = {u'a', u'b', u'c'};
    strcat_u16(full, 3, u"z");  // no terminator within size: untouched
    EXPECT_EQ(std::u16string(full, 3), u"abc");
}

TEST(StringU16, TrimReplaceRemove) {
    struct Trim {
        std::u16string in, want;
    };
    const Trim trims[] = {
        {u"", u""},
        {u" \t ", u" \t "},  // only trim characters: unchanged
        {u" a b ", u"a b"},
        {u"\r\n\u3000x\u00A0\n", u"\u3000x\u00A0"},  // ideographic and no-break spaces stay
        {std::u16string(u" a\0b ", 5), std::u16string(u"a\0b", 3)},
        {u"\t\U0001F600\t", u"\U0001F600"},
    };
    for (const auto& t : trims) EXPECT_EQ(trimString(t.in), t.want);
    EXPECT_EQ(trimString(std::string(" \tab\r\n")), "ab");

    // The search goes on behind the inserted text; rescanning it would find a new "a" each time
    // and never finish.
    EXPECT_EQ(ReplaceString(std::u16string(u"aaa"), u"a", u"aa"), u"aaaaaa");
    EXPECT_EQ(ReplaceString(std::u16string(u"abc"), u"x", u"y"), u"abc");
    EXPECT_EQ(ReplaceString(std::string("a''b'"), "'", "''"), "a''''b''");
    // An empty pattern matches everywhere, so it is treated as nothing to replace.
    EXPECT_EQ(ReplaceString(std::string("abab"), "", "x"), "abab");
    std::u16string s = u"a--b-";
    strRemove_u16(s, u'-');
    EXPECT_EQ(s, u"ab");
    std::string n("x\0y\0", 4);
    strRemove(n, '\0');
    EXPECT_EQ(n, "xy");

    // A writable array is needed because both calls change the text in place. Only ASCII letters
    // change case here; the byte 0xE9 stays.
    char up[] = "abc-\xE9z";
    EXPECT_STREQ(strupr(up), "ABC-\xE9Z");
    strlwr(up);
    EXPECT_STREQ(up, "abc-\xE9z");
}

TEST(StringU16, NormalizeMatchesIcu) {
    EXPECT_EQ(strNormalize(u"e\u0301"), u"\u00E9");
    // Several marks, a Hangul jamo sequence, a mark that has no precomposed
    // form, and a singleton decomposition.
    const std::u16string sample = u"a\u0323\u0302 \u1100\u1161\u11A8 q\u0307\u0323 \u212B \U0001D15E";
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    char16_t out[64];
    const int32_t n =
        unorm2_normalize(nfc, sample.data(), static_cast<int32_t>(sample.size()), out, 64, &status);
    // This must hold before n is used, since a failed ICU call leaves no usable length.
    ASSERT_TRUE(U_SUCCESS(status));
    EXPECT_EQ(strNormalize(sample), std::u16string(out, static_cast<size_t>(n)));
    // A fixed expected value guards against both sides of the comparison above being wrong in the
    // same way.
    EXPECT_EQ(strNormalize(sample).substr(0, 2), u"\u1EAD ");
    EXPECT_EQ(strNormalize(std::u16string(u"e\u0301\0e\u0301", 5)), u"\u00E9");
    EXPECT_EQ(strNormalize(u""), u"");
}
