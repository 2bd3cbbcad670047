// Turning two-dimensional barcode text into encoder bytes: the "[NUL]" and
// "[FNC1]" tokens on character boundaries and the escape byte of each symbology.
#include <gtest/gtest.h>

#include <string>

#include "barcode/object/BcdObj.h"
#include "document/Ngx.h"

namespace ngxcore {
namespace {

struct DataPrepLanguage {
    explicit DataPrepLanguage(int id) : kept(Ngx::m_LangID) { Ngx::m_LangID = id; }
    ~DataPrepLanguage() { Ngx::m_LangID = kept; }
    int kept;
};

TEST(BcdDataPrep, ChangeNullCodeBySymbology) {
    DataPrepLanguage english(1033);
    struct Case {
        std::string data;
        unsigned protocol;
        std::string bytes;
    };
    const std::string esc = "\x1B";
    const Case cases[] = {
        {"A[NUL]B", kProtoDataMatrix, std::string("A\0B", 3)},
        {"A[NUL]B", kProtoPdf417, std::string("A\0B", 3)},
        {"A[NUL]B", kProtoQrcode, std::string("A\0B", 3)},
        {"A[NUL]B", kProtoMaxicode, std::string("A\0B", 3)},
        {"A[NUL]B", kProtoAztec, std::string("A\0B", 3)},
        {"A[NUL]B", 23, std::string("A\0B", 3)},
        {"A[NUL]B", kProtoGs1Composite, "A[NUL]B"},
        {"01[FNC1]10", kProtoGs1Composite, "01" + esc + "110"},
        {"01[FNC1]10", kProtoAztec, "01" + esc + "010"},
        {"01[FNC1]10", kProtoDataMatrix, "01[FNC1]10"},
        {"AB" + esc + "CD", kProtoAztec, "AB" + esc + esc + "CD"},
        {"AB" + esc + "CD", kProtoGs1Composite, "AB" + esc + esc + "CD"},
        {"AB" + esc + "CD", kProtoPdf417, "AB" + esc + "CD"},
        // Shorter than "[NUL]": no token, but the escape byte is still
        // doubled, or the encoder would read it with the byte after it.
        {"A" + esc + "BC", kProtoAztec, "A" + esc + esc + "BC"},
        {esc + "1", kProtoGs1Composite, esc + esc + "1"},
        {"AB", kProtoAztec, "AB"},
        {"ABC[NUL", kProtoDataMatrix, "ABC[NUL"},
        {"AB[nul]", kProtoDataMatrix, "AB[nul]"},
        {"AB[FNC1", kProtoAztec, "AB[FNC1"},
        {"[[NUL]]", kProtoPdf417, std::string("[\0]", 3)},
        {"[NUL][FNC1]" + esc, kProtoAztec, std::string("\0", 1) + esc + "0" + esc + esc},
    };
    for (const Case& c : cases) {
        std::string out;
        const int n = CBcdObj::ChangeNullCode(c.data, out, c.protocol);
        EXPECT_EQ(out, c.bytes) << c.data << " for " << c.protocol;
        EXPECT_EQ(n, int(c.bytes.size())) << c.data << " for " << c.protocol;
    }
}

TEST(BcdDataPrep, TokensStandOnCharacterBoundaries) {
    // A Shift JIS character whose second byte is the bracket opens no token
    // under a Japanese interface, and is a bracket of its own under English.
    const std::string data = "\x81[NUL]";
    const std::string fnc1 = "\x81[FNC1]";
    {
        DataPrepLanguage japanese(1041);
        std::string out;
        EXPECT_EQ(CBcdObj::ChangeNullCode(data, out, kProtoDataMatrix), 6);
        EXPECT_EQ(CBcdObj::ChangeNullCode(fnc1, out, kProtoAztec), 7);
        for (int p = 0; p < 6; ++p) EXPECT_FALSE(CBcdObj::CheckNullCode(data, p)) << p;
        for (int p = 0; p < 7; ++p) EXPECT_FALSE(CBcdObj::CheckFnc1Code(fnc1, p)) << p;
    }
    DataPrepLanguage english(1033);
    std::string out;
    EXPECT_EQ(CBcdObj::ChangeNullCode(data, out, kProtoDataMatrix), 2);
    EXPECT_EQ(CBcdObj::ChangeNullCode(fnc1, out, kProtoAztec), 3);
    EXPECT_EQ(out,
              "\x81\x1B"
              "0");
    EXPECT_FALSE(CBcdObj::CheckNullCode(data, 0));
    for (int p = 1; p < 6; ++p) EXPECT_TRUE(CBcdObj::CheckNullCode(data, p)) << p;
    EXPECT_FALSE(CBcdObj::CheckFnc1Code(fnc1, 0));
    for (int p = 1; p < 7; ++p) EXPECT_TRUE(CBcdObj::CheckFnc1Code(fnc1, p)) << p;
}

TEST(BcdDataPrep, TokenTestsInBothForms) {
    DataPrepLanguage english(1033);
    struct Case {
        std::u16string text;
        int position;
        bool nul, fnc1;
    };
    const Case cases[] = {
        {u"A[NUL]B", 0, false, false},    {u"A[NUL]B", 1, true, false},    {u"A[NUL]B", 3, true, false},
        {u"A[NUL]B", 5, true, false},     {u"A[NUL]B", 6, false, false},   {u"A[NUL]B", -1, false, false},
        {u"A[NUL]B", 7, false, false},    {u"[[NUL]", 0, false, false},    {u"[[NUL]", 1, true, false},
        {u"01[FNC1]10", 2, false, true},  {u"01[FNC1]10", 5, false, true}, {u"01[FNC1]10", 7, false, true},
        {u"01[FNC1]10", 8, false, false}, {u"[FNC1", 0, false, false},     {u"[NU", 1, false, false},
        {u"[N]", 1, false, false},        {u"[nul]", 1, false, false},     {u"[NUL][FNC1]", 4, true, false},
        {u"[NUL][FNC1]", 5, false, true},
    };
    for (const Case& c : cases) {
        const std::string bytes(c.text.begin(), c.text.end());
        EXPECT_EQ(CBcdObj::CheckNullCode(c.text, c.position), c.nul) << c.position;
        EXPECT_EQ(CBcdObj::CheckFnc1Code(c.text, c.position), c.fnc1) << c.position;
        EXPECT_EQ(CBcdObj::CheckNullCode(bytes, c.position), c.nul) << bytes << " " << c.position;
        EXPECT_EQ(CBcdObj::CheckFnc1Code(bytes, c.position), c.fnc1) << bytes << " " << c.position;
    }
    // A UTF-16 text has no double-byte characters: the ideograph before the bracket is one character.
    EXPECT_TRUE(CBcdObj::CheckNullCode(std::u16string(u"\u65E5[NUL]"), 1));
    EXPECT_TRUE(CBcdObj::CheckFnc1Code(std::u16string(u"\u65E5[FNC1]"), 6));
}

// A two-byte character whose trail byte is a backslash is neither escaped nor
// an escape; under a single-byte language the same byte is a backslash.
TEST(BcdDataPrep, TrailByteBackslashInTheNotation) {
    const std::string hyo = "A\x95\x5C"
                            "B";
    {
        DataPrepLanguage japanese(1041);
        EXPECT_EQ(CBcdObj::ChangeCtlCodePAF2D(hyo), hyo);
        EXPECT_EQ(CBcdObj::ChangeCtlCodePAFRev2D(hyo), hyo);
        EXPECT_EQ(CBcdObj::ChangeCtlCodePAFRev2D(std::string("\x95\x5C\\0")), std::string("\x95\x5C[NUL]"));
    }
    DataPrepLanguage english(1033);
    EXPECT_EQ(CBcdObj::ChangeCtlCodePAF2D(hyo), "A\x95\\\\B");
    EXPECT_EQ(CBcdObj::ChangeCtlCodePAFRev2D(std::string("A\x95\\\\B")), hyo);
    // Only the two tokens are recognised; FNC2 to FNC4 have no two-dimensional form.
    EXPECT_EQ(CBcdObj::ChangeCtlCodePAF2D(std::string("[FNC2]")), "[FNC2]");
    EXPECT_EQ(CBcdObj::ChangeCtlCodePAFRev2D(std::string("x\\by")), "xy");
    EXPECT_EQ(CBcdObj::ChangeCtlCodePAFRev(std::string("x\\by")), "x\xD2y");
}

// The Data Matrix header in the encoder's escape notation, with literal escapes doubled.
TEST(BcdDataPrep, DataMatrixHeaderCodes) {
    const std::string esc = "\x1B";
    struct Case {
        bool fnc1;
        int macro;
        std::string data, out;
        int header;
    };
    const Case cases[] = {
        {false, 0, "ABC", "ABC", 0},
        {false, 0, "A" + esc + "B" + esc, "A" + esc + esc + "B" + esc + esc, 0},
        {false, 2, esc + esc, esc + "6" + esc + esc + esc + esc, 2},
        {true, 2, "01", esc + "101", 2},
        {true, 1, "", esc + "1", 2},
        {false, 1, "", esc + "5", 2},
        {false, 3, "X", "X", 0},
    };
    for (const Case& c : cases) {
        CBcdObj o;
        o.dataMatrixData.fnc01 = c.fnc1;
        o.dataMatrixData.macro = c.macro;
        std::string data = c.data;
        EXPECT_EQ(o.ChangeMacroCode(data), c.header) << c.fnc1 << " " << c.macro;
        EXPECT_EQ(data, c.out) << c.fnc1 << " " << c.macro;
    }
}

// The linear parameter set: its two resets and the checks around the encoder's.
TEST(BcdData, ResetsChecksAndCodabarFrames) {
    CBcdData a;
    EXPECT_EQ(a.startstopCode, 0);
    EXPECT_EQ(a.height, 720);
    a.SetDefault();
    EXPECT_EQ(a.protocol, 0);
    EXPECT_FALSE(a.bearerBar);
    EXPECT_EQ(a.lengths, 48);
    EXPECT_EQ(a.barWidth, 2);
    EXPECT_EQ(a.humanReadableAlignment, 1);
    EXPECT_TRUE(a.humanReadable && a.margin && a.autoLengths && a.removeParentheses);
    EXPECT_FALSE(a.checkDigit || a.sameLengthBar || a.zeroFill);
    CBcdData b;
    b.LoadProfile();
    EXPECT_EQ(b.protocol, 255);
    EXPECT_TRUE(b.bearerBar);
    EXPECT_EQ(b.height, 720);

    // Codabar with start/stop B on typed data: letters go, the encoder sees
    // B123B, and the accepted data is 123.
    std::string accepted;
    EXPECT_TRUE(a.CheckData(kProtoCodabar, "A123B", accepted, true, false, false, 2));
    EXPECT_EQ(accepted, "123");
    EXPECT_TRUE(a.CheckData(kProtoCodabar, "a12c3", accepted, true, false, false, 7));
    EXPECT_EQ(accepted, "123");
    // Linked data keeps its letters, and the encoder refuses them inside.
    EXPECT_FALSE(a.CheckData(kProtoCodabar, "1A23", accepted, true, false, true, 1));
    // IMB: the digits alone, true whatever their count.
    EXPECT_TRUE(a.CheckData(kProtoImb, "0123-4567 89012345678", accepted, true, false, false, 0));
    EXPECT_EQ(accepted, "0123456789012345678");
    EXPECT_FALSE(CBcdData::CheckDataLength(kProtoImb, 19));
    for (int n : {20, 25, 29, 31}) EXPECT_TRUE(CBcdData::CheckDataLength(kProtoImb, n)) << n;
    // NEWPOST: 120 characters with the length checked give 99 and false.
    const std::string address(120, '1');
    EXPECT_FALSE(a.CheckData(kProtoNewpost, address, accepted, true, false, false, 0));
    EXPECT_EQ(accepted, address.substr(0, 99));
    EXPECT_TRUE(a.CheckData(kProtoNewpost, address, accepted, false, false, false, 0));
    EXPECT_EQ(accepted, address);
    EXPECT_TRUE(CBcdData::CheckDataLength(kProtoNewpost, 99));
    EXPECT_FALSE(CBcdData::CheckDataLength(kProtoNewpost, 100));
    // A double-byte character of the interface language is dropped whole: its
    // trail byte '@' is no character of its own, so nothing is accepted.
    {
        DataPrepLanguage japanese(1041);
        EXPECT_FALSE(a.CheckData(kProtoCode128, "\x81\x40", accepted, false, false, false, 0));
        EXPECT_EQ(accepted, "");
    }
    {
        DataPrepLanguage english(1033);
        EXPECT_FALSE(a.CheckData(kProtoCode128, "\x81\x40", accepted, false, false, false, 0));
        EXPECT_EQ(accepted, "@") << "a single-byte language reads the bytes one by one";
    }

    int low = -1, high = -1;
    EXPECT_FALSE(CBcdData::GetDataLength(kProtoNewpost, low, high));
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 99);
    EXPECT_FALSE(CBcdData::GetDataLength(kProtoImb, low, high));
    EXPECT_EQ(low, 20);
    EXPECT_EQ(high, 31);
    EXPECT_TRUE(CBcdData::GetDataLength(kProtoEan13, low, high));
    EXPECT_EQ(low, 12);
    EXPECT_LE(low, high);

    EXPECT_EQ(CBcdData::CheckCodabar("", false), 0);
    EXPECT_EQ(CBcdData::CheckCodabar("1A", false), 15854);
    EXPECT_EQ(CBcdData::CheckCodabar("A1", false), 15854);
    EXPECT_EQ(CBcdData::CheckCodabar("AB", false), 0);
    EXPECT_EQ(CBcdData::CheckCodabar("A1C2B", false), 15855);
    EXPECT_EQ(CBcdData::CheckCodabar("A123D", true), 0);
    EXPECT_EQ(CBcdData::CheckCodabar("a123d", false), 15854) << "lower-case letters are no frame here";
}

}  // namespace
}  // namespace ngxcore
