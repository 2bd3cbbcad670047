/*
 * Checks GetPrivateProfileStringT, which reads UTF-16LE profile files, and the trimming helper
 * rtrimT. The arguments select the mode: a section and key return one value, a null key lists the
 * keys of a section, and a null section and key list the section names. Lists are NUL-ended
 * strings one after another, closed by a further NUL. Most cases share one file written by the
 * fixture; the special ones, such as overlong lines or a byte-order mark, write their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProfileFile.h"
#include "files/ProfileString.h"

using ngxcore::GetPrivateProfileStringT;
using ngxcore::rtrimT;
using namespace std::string_literals;

namespace {

// A non-null default is required for the call to work, yet on a miss it is not copied into the
// buffer, so the tests look for an untouched buffer instead of this text.
const char16_t kDefault[] = u"default";

// A buffer pre-filled with a marker so that untouched units show.
struct Buffer {
    // The marker '#' occurs nowhere in the fixture's file, so a unit that still holds it was not
    // written.
    explicit Buffer(unsigned n) : units(n, u'#') {}
    std::vector<char16_t> units;
    char16_t* data() { return units.data(); }
    unsigned size() const { return static_cast<unsigned>(units.size()); }
    bool Untouched() const {
        for (char16_t c : units)
            if (c != u'#') return false;
        return true;
    }
    // The list in the buffer, each entry one string, up to the empty one.
    std::vector<std::u16string> List(unsigned length) const {
        // Each string is read up to its own NUL, and the index then moves past that NUL. The walk
        // ends at the reported length or at an empty string, whichever comes first.
        std::vector<std::u16string> out;
        unsigned i = 0;
        while (i < length && units[i] != 0) {
            std::u16string s(units.data() + i);
            i += static_cast<unsigned>(s.size()) + 1;
            out.push_back(s);
        }
        return out;
    }
};

class ProfileStringTest : public ::testing::Test {
protected:
    // The text mixes both line endings, holds keys that differ just in case, and ends without a
    // line break. The s suffix is needed because of the embedded NUL: as a plain pointer the text
    // would stop there and the [Last] section would be lost.
    void SetUp() override {
        path_ = folder_.Write("test.ini",
                              u"[Ink****]\r\n"
                              u"3=0,0,0,0,0,0,Black,0.5;Schwarz\r\n"
                              u"\r\n"
                              u"key with space = value\r\n"
                              u";comment=not a comment\r\n"
                              u"flag\r\n"
                              u"[Hdr] trailing words\r\n"
                              u"a=1\n"
                              u"A=upper\n"
                              u" [Hdr2]\n"
                              u"b=2\n"
                              u"nul=1\0junk\n"s
                              u"[Last]\n"
                              u"last=final value");
    }
    // Passing nullptr for the key, or for both section and key, switches to the list modes.
    unsigned Value(const char16_t* section, const char16_t* key, Buffer& b) {
        return GetPrivateProfileStringT<char16_t>(section, key, kDefault, b.data(), b.size(), path_.c_str());
    }

    ProfileFolder folder_;
    std::string path_;
};

// Blanks around the key are trimmed but those after '=' stay, so "key with space = value" yields "
// value". A leading ';' does not make a comment, and a value ends at an embedded NUL.
TEST_F(ProfileStringTest, ValueModeFindsTrimmedKeysAndKeepsLeadingSpaceOfValues) {
    struct Case {
        const char16_t* section;
        const char16_t* key;
        std::u16string value;
    } cases[] = {
        {u"Ink****", u"3", u"0,0,0,0,0,0,Black,0.5;Schwarz"},
        {u"Ink****", u"key with space", u" value"},
        {u"Ink****", u";comment", u"not a comment"},
        {u"Hdr", u"a", u"1"},
        {u"Hdr", u"A", u"upper"},
        // The indented header is an ordinary line of [Hdr].
        {u"Hdr", u"b", u"2"},
        {u"Hdr", u"nul", u"1"},
        {u"Last", u"last", u"final value"},
    };
    for (const Case& c : cases) {
        Buffer b(64);
        unsigned n = Value(c.section, c.key, b);
        EXPECT_EQ(n, c.value.size()) << std::string(c.key, c.key + std::char_traits<char16_t>::length(c.key));
        EXPECT_EQ(std::u16string(b.data()), c.value);
    }
}

TEST_F(ProfileStringTest, ValueModeMissesLeaveTheBufferUntouched) {
    const char16_t* misses[][2] = {
        {u"Hdr2", u"b"},                   // a header preceded by a space opens nothing
        {u"hdr", u"a"},                    // sections match case-sensitively
        {u"Hdr", u"B"},                    // and so do keys
        {u"Ink****", u"key with space "},  // the requested key is not trimmed
        {u"Ink****", u"a"},                // a key of another section
        {u"Nowhere", u"a"},
    };
    for (auto& m : misses) {
        Buffer b(16);
        EXPECT_EQ(Value(m[0], m[1], b), 0u);
        // Not even a terminating NUL is written on a miss, so the buffer can be used as a string
        // only after a non-zero return or if it was initialised before.
        EXPECT_TRUE(b.Untouched());
    }
}

TEST_F(ProfileStringTest, ValueIsCutToTheBuffer) {
    Buffer b(4);
    // Four units hold three of the text and the NUL, and the NUL is not part of the returned
    // length.
    EXPECT_EQ(Value(u"Last", u"last", b), 3u);
    EXPECT_EQ(std::u16string(b.data()), u"fin");
}

TEST_F(ProfileStringTest, KeyListSkipsEmptyKeysAndStopsAtTheNextSection) {
    Buffer b(128);
    unsigned n = Value(u"Ink****", nullptr, b);
    std::vector<std::u16string> expected{u"3", u"key with space", u";comment", u"flag"};
    EXPECT_EQ(b.List(n), expected);
    // The length counts each key with its NUL, 31 units here, but not the closing NUL, which sits
    // at index 31. "flag" is listed although its line has no '='.
    EXPECT_EQ(n, 2u + 15u + 9u + 5u);
    EXPECT_EQ(b.units[n], 0);

    // Unlike a missed value, an empty list is written: one NUL goes into the first unit and the
    // rest stays as it was.
    Buffer absent(8);
    EXPECT_EQ(Value(u"Nowhere", nullptr, absent), 0u);
    EXPECT_EQ(absent.units[0], 0);
    EXPECT_EQ(absent.units[1], u'#');
}

TEST_F(ProfileStringTest, SectionListKeepsWhatFollowsOutOfTheName) {
    Buffer b(64);
    unsigned n = Value(nullptr, nullptr, b);
    // The name ends at ']', so "trailing words" is dropped, and the indented [Hdr2] does not count
    // as a section.
    std::vector<std::u16string> expected{u"Ink****", u"Hdr", u"Last"};
    EXPECT_EQ(b.List(n), expected);
    EXPECT_EQ(n, 8u + 4u + 5u);
}

TEST_F(ProfileStringTest, ListsThatDoNotFitEndInTwoNuls) {
    // "Ink****" takes 8 units; 1 unit of "Hdr" fits before the two NULs.
    Buffer cut(11);
    // The 9 is made up of "Ink****" with its NUL (8) and the cut "H" (1). Neither of the two
    // closing NULs is counted.
    EXPECT_EQ(Value(nullptr, nullptr, cut), 9u);
    EXPECT_EQ(std::u16string(cut.data() + 8), u"H");
    EXPECT_EQ(cut.units[9], 0);
    EXPECT_EQ(cut.units[10], 0);

    // No room for any part of "Hdr": the list is full.
    Buffer full(10);
    EXPECT_EQ(Value(nullptr, nullptr, full), 8u);
    EXPECT_EQ(std::u16string(full.data()), u"Ink****");
    EXPECT_EQ(full.units[8], 0);
    EXPECT_EQ(full.units[9], 0);
}

TEST_F(ProfileStringTest, BadArgumentsAndMissingFilesWriteNothing) {
    Buffer b(8);
    EXPECT_EQ(GetPrivateProfileStringT<char16_t>(u"Hdr", u"a", nullptr, b.data(), b.size(), path_.c_str()),
              0u);
    EXPECT_EQ(GetPrivateProfileStringT<char16_t>(u"Hdr", u"a", kDefault, b.data(), 0, path_.c_str()), 0u);
    // The two closing NULs of a list would fill a buffer of two units, so this size is refused and
    // nothing is written.
    EXPECT_EQ(GetPrivateProfileStringT<char16_t>(u"Hdr", nullptr, kDefault, b.data(), 2, path_.c_str()), 0u);
    EXPECT_EQ(GetPrivateProfileStringT<char16_t>(nullptr, u"a", kDefault, b.data(), 2, path_.c_str()), 0u);
    EXPECT_EQ(GetPrivateProfileStringT<char16_t>(u"Hdr", u"a", kDefault, nullptr, 8, path_.c_str()), 0u);
    const std::string missing = folder_.Path() + "/missing.ini";
    EXPECT_EQ(GetPrivateProfileStringT<char16_t>(u"Hdr", u"a", kDefault, b.data(), b.size(), missing.c_str()),
              0u);
    // A missing file differs from an absent section in an existing file: here the list mode does
    // not write its NUL either.
    EXPECT_EQ(
        GetPrivateProfileStringT<char16_t>(nullptr, nullptr, kDefault, b.data(), b.size(), missing.c_str()),
        0u);
    EXPECT_TRUE(b.Untouched());
}

TEST(ProfileString, LongLinesContinueAsTheNextLine) {
    ProfileFolder folder;
    const std::u16string tail(477, u'y');
    // "k=" and 1021 units make 1023, the most that is taken as one line. What follows is read as a
    // line of its own, and without a '=' it shows up in the key list as a key of 477 units.
    const std::u16string x(1021, u'x');
    std::string path = folder.Write("long.ini",
                                    u"[S]\n"
                                    u"k=" +
                                        x + tail +
                                        u"\n"
                                        u"after=1\n");
    std::vector<char16_t> buf(2048, u'#');
    unsigned n = GetPrivateProfileStringT<char16_t>(u"S", u"k", kDefault, buf.data(), 2048, path.c_str());
    EXPECT_EQ(n, 1021u);
    EXPECT_EQ(std::u16string(buf.data()), x);

    n = GetPrivateProfileStringT<char16_t>(u"S", nullptr, kDefault, buf.data(), 2048, path.c_str());
    std::vector<std::u16string> keys;
    for (unsigned i = 0; i < n && buf[i];) {
        keys.emplace_back(buf.data() + i);
        i += static_cast<unsigned>(keys.back().size()) + 1;
    }
    EXPECT_EQ(keys, (std::vector<std::u16string>{u"k", tail, u"after"}));
}

TEST(ProfileString, ByteOrderMarkBelongsToTheFirstLine) {
    ProfileFolder folder;
    // The first line begins with the mark and not with '[', so [S] is not recognised and its key
    // is out of reach, while [T] works as usual.
    std::string path = folder.Write("bom.ini", u"\uFEFF[S]\na=1\n[T]\nb=2\n");
    std::vector<char16_t> buf(32, u'#');
    EXPECT_EQ(GetPrivateProfileStringT<char16_t>(u"S", u"a", kDefault, buf.data(), 32, path.c_str()), 0u);
    EXPECT_EQ(GetPrivateProfileStringT<char16_t>(u"T", u"b", kDefault, buf.data(), 32, path.c_str()), 1u);
    unsigned n = GetPrivateProfileStringT<char16_t>(nullptr, nullptr, kDefault, buf.data(), 32, path.c_str());
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(std::u16string(buf.data()), u"T");
}

TEST(ProfileString, HalfAUnitAtTheEndIsDropped) {
    ProfileFolder folder;
    // The length is given explicitly because the bytes contain NULs. Fifteen bytes are seven whole
    // units and the lone 'w', so the value is "v".
    std::string path = folder.WriteBytes("odd.ini", std::string("[\0S\0]\0\n\0k\0=\0v\0w", 15));
    std::vector<char16_t> buf(8, u'#');
    EXPECT_EQ(GetPrivateProfileStringT<char16_t>(u"S", u"k", kDefault, buf.data(), 8, path.c_str()), 1u);
    EXPECT_EQ(std::u16string(buf.data()), u"v");
}

// Just the end is trimmed, so " a b" keeps its leading blank. The ideographic, no-break and em
// spaces count as space, but the zero-width U+200B does not.
TEST(ProfileString, RtrimRemovesAsciiAndUnicodeSpace) {
    struct Case {
        std::u16string in, out;
    } cases[] = {
        {u"abc \t\r\n\v\f", u"abc"}, {u"a\u3000\u00A0\u2003", u"a"}, {u"  ", u""},
        {u" a b", u" a b"},          {u"x\u200B", u"x\u200B"},       {u"", u""},
    };
    for (Case& c : cases) {
        std::u16string s = c.in;
        // The string is trimmed in place and the same object is returned, not a copy.
        EXPECT_EQ(&rtrimT(s), &s);
        EXPECT_EQ(s, c.out);
    }
}

}  // namespace
