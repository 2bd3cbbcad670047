/*
 * Checks the conversion between UTF-16 and the code page belonging to a language identifier, plus
 * lead-byte lookup and locale names. Fixed tables pin the names and the edge cases, while the
 * Iconv helper supplies independently encoded bytes to compare with. Those bytes are then walked
 * character by character to test the lead-byte table against real text.
 */
#include <gtest/gtest.h>

#include <iconv.h>

#include <cerrno>
#include <memory>
#include <string>

#include "base/TextEncoding.h"

using namespace ngxcore;

namespace {

// glibc's iconv as an independent reference; returns false when it refuses.
bool Iconv(const char* from, const char* to, const std::string& in, std::string& out) {
    // In glibc iconv_t is a void pointer, so unique_ptr<void> can own it and close it on every
    // return path.
    struct Closer {
        void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
    };
    // iconv_open takes the target encoding first, the reverse of this helper's parameter order.
    iconv_t raw = iconv_open(to, from);
    // Failure is reported as -1, not null. It has to be caught before the handle gets its owner,
    // which would otherwise try to close -1.
    if (raw == reinterpret_cast<iconv_t>(-1)) return false;
    std::unique_ptr<void, Closer> cd(raw);
    std::string buf(in.size() * 4 + 16, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = buf.data();
    size_t dstLeft = buf.size();
    // Other return values count characters converted irreversibly and are no errors. A sequence
    // cut off at the end of the input does count as failure, which the lead-byte check below
    // depends on. On failure out isn't changed.
    if (iconv(raw, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) return false;
    // dstLeft is the unused part of the buffer, so this leaves exactly the bytes written.
    buf.resize(buf.size() - dstLeft);
    out = buf;
    return true;
}

}  // namespace

TEST(TextEncoding, CharSetOfLanguageIdentifiers) {
    struct Case {
        int lcid;
        const char* want;
    };
    // One identifier for every row of the table, both sides of each script
    // condition, and identifiers that no row names.
    const Case cases[] = {
        {0, "UTF-8"},
        {1078, "UTF-8"},
        {0x7fffffff, "UTF-8"},
        {1033, "Windows-1252"},
        {1031, "Windows-1252"},
        {1028, "Big5"},
        {3076, "Big5"},
        {2052, "windows-936"},
        {4100, "windows-936"},
        {1025, "windows-1256"},
        {1041, "Shift_JIS"},
        {1042, "korean"},
        {1049, "windows-1251"},
        {1029, "windows-1250"},
        {1037, "windows-1255"},
        {1054, "windows-874"},
        {1055, "windows-1254"},
        {1066, "windows-1258"},
        {2092, "windows-1251"},
        {1068, "windows-1254"},
        {1093, "windows-57003"},
        {1032, "windows-1253"},
        {1095, "windows-57010"},
        {1081, "windows-57002"},
        {8218, "windows-1251"},
        {5146, "windows-1250"},
        {3098, "windows-1251"},
        {2074, "windows-1250"},
        {1099, "windows-57008"},
        {1061, "windows-1257"},
        {1082, "iso-8859-3"},
        {2118, "windows-1256"},
        {1094, "windows-57011"},
        {1097, "windows-57004"},
        {1098, "windows-57005"},
        {2115, "windows-1251"},
        {1091, "windows-1254"},
        {1104, "windows-1251"},  // ICU names it mn_MN, without its script; Mongolian is written in Cyrillic
        {2128, "windows-1250"},  // Mongolian in its own script
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LangIdToCharSet(c.lcid), c.want) << c.lcid;
        // Every name must open in ICU; a converter that does not gives empty text.
        EXPECT_EQ(u16stringToString(u"A1-z", c.lcid), "A1-z") << c.lcid;
        EXPECT_EQ(stringToU16string("A1-z", c.lcid), u"A1-z") << c.lcid;
    }
}

TEST(TextEncoding, AgreesWithIconvOnMixedSamples) {
    struct Case {
        int lcid;
        const char* iconvName;
        const char* sample;  // UTF-8
    };
    // ASCII mixed with the script of each code page; the Japanese sample avoids
    // 0x5C and 0x7E, which iconv reads as JIS Roman yen and overline.
    const Case cases[] = {
        {1041, "SHIFT_JIS", "Label 12: 日本語のテキスト、カタカナ ｶﾀｶﾅ「印刷」"},
        {2052, "GBK", "标签 A-1: 简体中文打印机，纸张 100%"},
        {1028, "BIG5", "標籤 B-2: 繁體中文印表機，紙張 (50)"},
        {1042, "EUC-KR", "라벨 C-3: 한국어 프린터 테이프 [12mm]"},
        {1049, "CP1251", "Этикетка D-4: Привет, мир! Ёё № 5"},
        {1033, "CP1252", "Label E-5: Grüße, café — €5 “quoted” œ ß"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iconvName);
        std::string want;
        // The reference bytes serve both directions: encoding the text must produce them, and
        // decoding them must give the text back.
        ASSERT_TRUE(Iconv("UTF-8", c.iconvName, c.sample, want));
        const std::u16string text = u8ToU16string(c.sample);
        EXPECT_EQ(u16stringToString(text, c.lcid), want);
        EXPECT_EQ(stringToU16string(want, c.lcid), text);

        // Every two-byte character of the output starts with a byte that the
        // lead-byte table names, and no single-byte character does.
        const int cp = c.lcid == 1041   ? 932
                       : c.lcid == 2052 ? 936
                       : c.lcid == 1028 ? 950
                       : c.lcid == 1042 ? 949
                                        : 0;
        if (cp == 0) continue;
        std::string one;
        for (size_t i = 0; i < want.size();) {
            // Without the cast, bytes from 0x80 up could turn negative where char is signed.
            const bool lead = IsDBCSLeadByteEx(cp, static_cast<unsigned char>(want[i]));
            // A lead byte alone is an incomplete character, so iconv refuses it, while a
            // single-byte character converts. Exactly one of the two flags must therefore be true.
            const bool convertsAlone = Iconv(c.iconvName, "UTF-16LE", want.substr(i, 1), one);
            EXPECT_NE(lead, convertsAlone) << "byte " << i;
            // Stepping over the second byte matters because trail bytes can have values that also
            // occur as lead bytes.
            i += lead ? 2 : 1;
        }
    }
}

TEST(TextEncoding, ZeroUnitsAndBadInput) {
    const std::string sjis("\x93\xfa\x96\x7b", 4);  // 日本
    EXPECT_EQ(u16stringToString(stringToU16string(sjis, 1041), 1041), sjis);
    // Decoding works on the full length and keeps zero bytes. Encoding, two lines below, stops at
    // the first zero unit, so just the first character's bytes 93 FA come out.
    EXPECT_EQ(stringToU16string(std::string("a\0b", 3), 1041), std::u16string(u"a\0b", 3));
    EXPECT_EQ(stringToU16string(std::string("a\0b", 3), 0), std::u16string(u"a\0b", 3));
    EXPECT_EQ(u16stringToString(std::u16string(u"\u65e5\0\u672c", 3), 1041), "\x93\xfa");
    EXPECT_EQ(u16stringToString(std::u16string(u"a\0b", 3), 0), "a");
    // A surrogate without its partner can't be encoded, so it becomes U+FFFD, whose UTF-8 form is
    // EF BF BD.
    EXPECT_EQ(u16stringToString(std::u16string(1, char16_t(0xD800)) + u"x", 0), "\xEF\xBF\xBDx");
    EXPECT_EQ(u8ToU16string(nullptr), u"");
    // 0xC3 expects a continuation byte and "(" is none, so the broken byte alone is replaced and
    // the bracket survives.
    EXPECT_EQ(u8ToU16string("a\xC3(b"), u"a\uFFFD(b");
    EXPECT_EQ(u8ToU16string("\xF0\x9F\x98\x80"), u"\U0001F600");
    // A character outside the code page becomes the substitution bytes, not nothing.
    EXPECT_FALSE(u16stringToString(u"\u0416", 1033).empty());
    EXPECT_EQ(stringToU16string("", 1041), u"");
}

TEST(TextEncoding, LeadBytesAndLocaleNames) {
    struct Case {
        int cp;
        int byte;
        bool lead;
    };
    // The rows sit on the edges of the lead ranges. Page 932 has two ranges, 0x81 to 0x9F and 0xE0
    // to 0xFC, with single-byte characters between them. In 65001 the leads run from 0xC2 to 0xF4,
    // so continuation bytes such as 0x80 are refused.
    const Case cases[] = {
        {932, 0x80, false},  {932, 0x81, true},   {932, 0x9F, true},    {932, 0xA0, false},
        {932, 0xDF, false},  {932, 0xE0, true},   {932, 0xFC, true},    {932, 0xFD, false},
        {936, 0x80, false},  {936, 0x81, true},   {949, 0xFE, true},    {950, 0xFF, false},
        {1361, 0x83, false}, {1361, 0x84, true},  {1361, 0xD4, false},  {1361, 0xD8, true},
        {1361, 0xDF, false}, {1361, 0xF9, true},  {1361, 0xFA, false},  {65001, 0xC1, false},
        {65001, 0xC2, true}, {65001, 0xF4, true}, {65001, 0xF5, false}, {65001, 0x80, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsDBCSLeadByteEx(c.cp, static_cast<unsigned char>(c.byte)), c.lead)
            << c.cp << " " << c.byte;
    // Code page 1252 has one byte per character, so no value may count as a lead.
    for (int b = 0; b < 256; ++b) EXPECT_FALSE(IsDBCSLeadByteEx(1252, static_cast<unsigned char>(b)));

    EXPECT_EQ(LcidToISO639_1Code(1041), "ja_JP");
    EXPECT_EQ(LcidToISO639_1Code(1028), "zh_Hant_TW");
    // Unknown input gives an empty name in this direction and 0 in the other.
    EXPECT_EQ(LcidToISO639_1Code(0x7fffffff), "");
    EXPECT_EQ(ISO639ToLcidCode("en_US"), 1033u);
    EXPECT_EQ(ISO639ToLcidCode("ja_JP"), 1041u);
    EXPECT_EQ(ISO639ToLcidCode("zz_ZZ"), 0u);
    EXPECT_EQ(ISO639ToLcidCode(""), 0u);
}
