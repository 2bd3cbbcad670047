/*
 * Checks the string helpers against small tables of inputs and expected results. Lengths come in
 * two units here: UTF-16 code units for ranges, and whole user-visible characters for counting,
 * leading text and titles. Texts with combining marks and surrogate pairs keep the two apart,
 * since plain ASCII would give the same number for both. The address test is the odd one out: it
 * runs its table in child processes and gets the result back through their exit code.
 */
#include "String+NSString.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <set>

TEST(StringHelpers, OccurrencesCountWholeCharactersCanonically) {
    // Matches don't overlap: "aa" is taken at 0 and at 2, and the last "a" is left over, so 2
    // rather than 4.
    EXPECT_EQ(numberOfOccurrences("aaaaa", "aa"), 2);
    // An empty needle counts as 0, not as a match at each position.
    EXPECT_EQ(numberOfOccurrences("abc", ""), 0);
    EXPECT_EQ(numberOfOccurrences("aaa", "A"), 0);
    // A composed and a decomposed é are the same character; a bare e inside
    // either is not found.
    EXPECT_EQ(numberOfOccurrences(QStringLiteral("caf\u00E9 cafe\u0301"), QStringLiteral("\u00E9")), 2);
    EXPECT_EQ(numberOfOccurrences(QStringLiteral("caf\u00E9"), QStringLiteral("e")), 0);
}

TEST(StringHelpers, UTF16RangesAndCharacters) {
    EXPECT_EQ(utf16count(QStringLiteral("\U0001F600")), 2);
    struct Case {
        int64_t start, length;
        const char* expected;
    };
    // A range must lie wholly inside the text or the text stays as it is: 2+5 ends at 7, past the
    // 3 units of "abc". An empty range at the very end is valid and appends. With INT64_MAX as
    // length, start + length would overflow, so that range has to be refused without trusting the
    // sum.
    const Case cases[] = {
        {1, 1, "aXYc"}, {2, 5, "abc"}, {3, 0, "abcXY"}, {-1, 1, "abc"}, {1, INT64_MAX, "abc"}};
    for (const Case& c : cases) {
        QString s = QStringLiteral("abc");
        replaceInUTF16Range(s, c.start, c.length, QStringLiteral("XY"));
        EXPECT_EQ(s, c.expected) << c.start << "+" << c.length;
    }
    // Units: e at 0, its accent at 1, x at 2, the emoji's surrogates at 3 and 4. Only an index
    // where a character starts gives a length; the middle of a character, the end (5) and a
    // negative index give 0.
    const QString accented = QStringLiteral("e\u0301x\U0001F600");
    EXPECT_EQ(getUTF16CharacterRange(accented, 0), 2);
    EXPECT_EQ(getUTF16CharacterRange(accented, 1), 0);
    EXPECT_EQ(getUTF16CharacterRange(accented, 2), 1);
    EXPECT_EQ(getUTF16CharacterRange(accented, 3), 2);
    EXPECT_EQ(getUTF16CharacterRange(accented, 5), 0);
    EXPECT_EQ(getUTF16CharacterRange(accented, -1), 0);
}

// The first characters of a text, read from a piece of its start: a piece
// of marks-heavy characters that holds too few of them grows until one holds
// them all, and a character is never cut.
TEST(StringHelpers, LeadingCharactersAreWholeCharacters) {
    QString marked;  // 40 characters of 5 units each
    for (int i = 0; i < 40; ++i) marked += QStringLiteral("a\u0301\u0302\u0303\u0304");
    struct Case {
        QString text;
        int64_t count;
        QString expected;
    };
    // Asking for more characters than there are returns the whole text. 30 marked characters are
    // 30 × 5 = 150 units, and the last case must stop right before the z.
    const Case cases[] = {
        {QStringLiteral("abc"), 5, QStringLiteral("abc")},
        {QStringLiteral("abc"), 0, QString()},
        {QStringLiteral("e\u0301x\U0001F600y"), 3, QStringLiteral("e\u0301x\U0001F600")},
        {marked, 30, marked.left(150)},
        {marked, 40, marked},
        {marked + QStringLiteral("z"), 40, marked},
    };
    for (const Case& c : cases) EXPECT_EQ(leadingCharacters(c.text, c.count), c.expected) << c.count;
}

TEST(StringHelpers, TitlesFitTheirLimit) {
    struct Case {
        QString text;
        int64_t limit;
        QString expected;
    };
    // Words are packed into a line while they fit: "aaaa bbbb" is 9 of 10, and "cccccccc dd" would
    // be 11, so dd moves down. A single word over the limit keeps limit - 1 characters plus "...",
    // which makes 7 for a limit of 5.
    const Case cases[] = {
        {"abc", 5, "abc"},
        {"abcdefgh", 5, "abcd..."},
        {"ab cd ef", 4, "ab\ncd\nef"},
        {"aaaa bbbb cccccccc dd", 10, "aaaa bbbb\ncccccccc\ndd"},
        {"  ab cd", 4, "ab\ncd"},
        {QStringLiteral("e\u0301e\u0301e\u0301"), 3, QStringLiteral("e\u0301e\u0301e\u0301")},
        {QStringLiteral("\U0001F600\U0001F600\U0001F600\U0001F600"), 3,
         QStringLiteral("\U0001F600\U0001F600...")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(adjustmentOfMultiLine(c.text, c.limit), c.expected) << c.text.toStdString();
}

// The numbers are separated by the locale's decimal separator, read once:
// each locale is tried in a process of its own.
TEST(StringHelpers, IPAddressesAreSeparatedByTheLocalesDecimalSeparator) {
    // The threadsafe style starts the test binary afresh for each death test, so a child inherits
    // no separator already read by its parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* text;
        bool withDot;    // the locale's separator is "."
        bool withComma;  // the locale's separator is ","
    };
    // A leading plus and one trailing separator are accepted. Mixed separators fail in both
    // locales, as does a number too long for 64 bits.
    const Case cases[] = {
        {"0.0.0.0", true, false},
        {"255.255.255.255", true, false},
        {"+1.2.3.4", true, false},
        {"1.2.3.4.", true, false},
        {"192.168.0.10", true, false},
        {"256.1.1.1", false, false},
        {"-1.1.1.1", false, false},
        {"1.2.3", false, false},
        {"1.2.3.4.5", false, false},
        {"", false, false},
        {"1.2.3.99999999999999999999", false, false},
        {"0,0,0,0", false, true},
        {"255,255,255,255", false, true},
        {"+1,2,3,4", false, true},
        {"1,2,3,4,", false, true},
        {"192,168,0,10", false, true},
        {"256,1,1,1", false, false},
        {"-1,1,1,1", false, false},
        {"1,2,3", false, false},
        {"1,2,3,4,5", false, false},
        {"1.2,3,4", false, false},
        {"1,2.3.4", false, false},
    };
    for (const char* locale : {"en_US", "de_DE"}) {
        const bool comma = QLocale(QString::fromLatin1(locale)).decimalPoint() == QStringLiteral(",");
        ASSERT_EQ(comma, std::string(locale) == "de_DE");
        // The exit code is the number of wrong cases, so 0 means all agreed. The 22 cases fit in
        // an 8-bit exit status; 256 failures would wrap round to 0.
        EXPECT_EXIT(
            {
                QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
                int wrong = 0;
                for (const Case& c : cases) {
                    const bool expected = comma ? c.withComma : c.withDot;
                    if (isValidIPAddress(QString::fromLatin1(c.text)) != expected) {
                        std::fprintf(stderr, "%s: \"%s\" is not %s\n", locale, c.text,
                                     expected ? "valid" : "invalid");
                        ++wrong;
                    }
                }
                std::_Exit(wrong);
            },
            ::testing::ExitedWithCode(0), "")
            << locale;
    }
    // The separator can also be named.
    EXPECT_TRUE(isValidIPAddress("1,2,3,4", ","));
    EXPECT_FALSE(isValidIPAddress("1,2,3,4", "."));
}

TEST(StringHelpers, UsageKeysAndRandomNames) {
    // Different classes may share a key, but the module prefix is part of the lookup: without it,
    // or for a class that has no key, the result is empty.
    EXPECT_EQ(kZDObjectCountKey("TVNGXWrapperMac.NCWPoly"), "object.shape");
    EXPECT_EQ(kZDObjectCountKey("TVNGXWrapperMac.NCWRect"), "object.shape");
    EXPECT_EQ(kZDObjectCountKey("TVNGXWrapperMac.NCWDatetime"), "object.timestamp");
    EXPECT_EQ(kZDObjectCountKey("NCWPoly"), "");
    EXPECT_EQ(kZDObjectCountKey("TVNGXWrapperMac.NCWCable"), "");

    EXPECT_EQ(generateRandomString(0), "");
    std::set<QString> seen;
    for (int i = 0; i < 50; ++i) {
        const QString s = generateRandomString(32);
        ASSERT_EQ(s.size(), 32);
        for (QChar c : s)
            EXPECT_TRUE(c.isDigit() || (c.toLatin1() >= 'a' && c.toLatin1() <= 'z') ||
                        (c.toLatin1() >= 'A' && c.toLatin1() <= 'Z'));
        seen.insert(s);
    }
    // The set drops duplicates, so 50 entries mean that no name came twice.
    EXPECT_EQ(seen.size(), 50u);
}
