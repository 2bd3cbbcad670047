/*
 * Checks splitting of comma lists and fields, URL escaping and a printf-like formatter. The list
 * functions return the unread rest of the text, so the tables check both the values and where
 * reading stopped. The formatter tests go from ordinary output through the length limit to formats
 * that don't match their arguments.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "base/FormatString.h"
#include "base/UrlEncode.h"
#include "base/ValueList.h"

using namespace ngxcore;

TEST(ValueList, IntegerListsTable) {
    struct Case {
        std::u16string text;
        int skip, count;
        std::vector<int32_t> want;
        std::u16string rest;
    };
    // Every requested slot is written, with 0 for missing or unreadable fields. The rest starts
    // behind the comma after the last field read, so skip 2 and count 2 on "1,2,3,4,5" leave "5".
    // With count 0 the text comes back whole.
    const std::vector<Case> cases = {
        {u"1, 2 ,x", 0, 3, {1, 2, 0}, u""},
        {u"1,2,3,4,5", 0, 2, {1, 2}, u"3,4,5"},
        {u"1,2,3,4,5", 2, 2, {3, 4}, u"5"},
        {u"", 0, 2, {0, 0}, u""},
        {u"1,2,", 0, 3, {1, 2, 0}, u""},
        {u"\t-7x ,12ab", 0, 3, {-7, 12, 0}, u""},
        {u"1,2", 0, 0, {}, u"1,2"},
        // Fewer fields than the skip count: nothing is read again from the start.
        {u"1,2", 5, 2, {0, 0}, u""},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // The extra slot catches writes past count, and filling with 99 shows that an expected 0
        // was really stored.
        std::vector<int32_t> out(c.want.size() + 1, 99);
        EXPECT_EQ(CsvtoIntVal(c.text, out.data(), c.skip, c.count), c.rest) << "case " << i;
        for (size_t k = 0; k < c.want.size(); ++k)
            EXPECT_EQ(out[k], c.want[k]) << "case " << i << " value " << k;
        EXPECT_EQ(out[c.want.size()], 99) << "case " << i << ": wrote past count";
    }
    int64_t wide[2] = {5, 5};
    EXPECT_EQ(CsvtoLongVal(u"-2147483648,4,9", wide, 0, 2), u"9");
    EXPECT_EQ(wide[0], INT32_MIN);  // read as 32 bits, then widened
    EXPECT_EQ(wide[1], 4);
}

TEST(ValueList, FieldsTable) {
    struct Case {
        std::u16string text;
        int index;
        bool ok;
        std::u16string field;  // ExtractSubString
        bool afxOk;
        std::u16string afxField;  // AfxExtractSubString, starting from "old"
    };
    // The two functions differ on a bad index: past the end, ExtractSubString clears the output
    // and AfxExtractSubString leaves it alone. For -1 the second one returns the first field.
    // Empty text still has one empty field, and so does the place after a trailing comma.
    const std::vector<Case> cases = {
        {u"a,,b", 0, true, u"a", true, u"a"},  {u"a,,b", 1, true, u"", true, u""},
        {u"a,,b", 2, true, u"b", true, u"b"},  {u"a,,b", 3, false, u"", false, u"old"},
        {u"a,,b", -1, false, u"", true, u"a"}, {u"", 0, true, u"", true, u""},
        {u"x,", 1, true, u"", true, u""},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        std::u16string out = u"old", afx = u"old";
        EXPECT_EQ(ExtractSubString(out, c.text, c.index, u','), c.ok) << "case " << i;
        EXPECT_EQ(out, c.field) << "case " << i;
        EXPECT_EQ(AfxExtractSubString(afx, c.text, c.index, u','), c.afxOk) << "case " << i;
        EXPECT_EQ(afx, c.afxField) << "case " << i;
    }
    std::string narrow = "old";
    EXPECT_TRUE(ExtractSubString(narrow, std::string("r;g;b"), 2, ';'));
    EXPECT_EQ(narrow, "b");
}

TEST(UrlEncode, EscapesAllButThePassSet) {
    EXPECT_EQ(url_encode("file://localhost/Users/a b/caf\xC3\xA9~_x:y.png"),
              "file://localhost/Users/a%20b/caf%C3%A9~_x:y.png");
    // The percent sign is escaped as well, so encoding a text twice changes it again.
    EXPECT_EQ(url_encode("%?#&+"), "%25%3F%23%26%2B");
    EXPECT_EQ(url_encode(std::string("\0\xFF", 2)), "%00%FF");
    EXPECT_EQ(url_encode(""), "");
}

TEST(FormatString, FormatsLikePrintf) {
    EXPECT_EQ(FormatString("%d-%05.1f|%-4s|%x|%c|%%", -12, 3.14159, "ab", 255u, 'Z'),
              "-12-003.1|ab  |ff|Z|%");
    // The size letters narrow the value as in C: 300 as a signed char is 300 - 256 = 44, and -1
    // read as unsigned is 4294967295.
    EXPECT_EQ(FormatString("%lld %ld %hhd %u", INT64_MIN, 7L, 300, -1),
              "-9223372036854775808 7 44 4294967295");
    // Each star takes an int ahead of the value it applies to: width 4 goes with 7, precision 2
    // with "xyz".
    EXPECT_EQ(FormatString("%*d|%.*s|%Lf", 4, 7, 2, "xyz", 1.5L), "   7|xy|1.500000");
    EXPECT_EQ(FormatString("%s", static_cast<const char*>(nullptr)), "(null)");
    EXPECT_EQ(FormatString("plain"), "plain");
    EXPECT_EQ(FormatString("a%cb", 0), "a");  // the result ends at a zero byte
    EXPECT_EQ(FormatString(nullptr), "");
}

TEST(FormatString, KeepsTheFirst999Bytes) {
    const std::string big(1500, 'x');
    EXPECT_EQ(FormatString("%s", big.c_str()), big.substr(0, 999));
    EXPECT_EQ(FormatString(big.c_str()), big.substr(0, 999));
    // The padded field alone is 1500 wide, so after "ab" there is room for 997 blanks and the
    // digit at its end is cut off.
    EXPECT_EQ(FormatString("ab%1500d", 1), "ab" + std::string(997, ' '));
}

TEST(FormatString, NeverReadsArgumentsItWasNotGiven) {
    struct Case {
        const char* format;
        std::string want;
    };
    // Formats as they might come from a data file, all given the one int 5.
    const Case cases[] = {
        {"%d %d %s", "5 %d %s"},  // more conversions than arguments
        {"%s", "%s"},             // wrong kind: an int is no string
        {"%n", "%n"},             // never writes through an argument
        {"%1$d", "%1$d"},         // positional arguments
        {"%k%d", "%k5"},          // unknown letter, the next one still works
        {"%f", "%f"},
        {"%*d", "%*d"},  // the width eats the only argument
        {"%lld", "5"},
        {"%999999999d", "%999999999d"},  // absurd width
        {"100%", "100%"},
        {"%-", "%-"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatString(c.format, 5), c.want) << c.format;
    EXPECT_EQ(FormatString("%s %s", "one"), "one %s");
    // The address differs from run to run, so just its prefix can be compared.
    EXPECT_EQ(FormatString("%p", "x").substr(0, 2), "0x");
}
