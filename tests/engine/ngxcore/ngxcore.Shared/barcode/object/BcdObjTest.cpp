// The barcode object: defaults, every symbology set up and decoded by an
// independent reader, the data checks, the escaped notation and numbering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "BcdTestSupport.h"
#include <zint.h>

#include "ZintReference.h"
#include "barcode/object/BcdObj.h"
#include "base/MulDiv.h"
#include "base/TextEncoding.h"
#include "document/Ngx.h"

namespace ngxcore {
namespace {

using bcdtest::Decode;
using bcdtest::DecodeOptions;
using nuvex::testing::RenderMatrix;
using nuvex::testing::RenderModuleRows;

// The protocol is set before the text because SetText encodes at once under the protocol it finds.
// Other settings keep the panel's defaults; tests that need different ones build the object by
// hand. A failed encoding shows in PatternKind, not in a null pointer.
std::unique_ptr<CBcdObj> Make(unsigned protocol, const std::u16string& text) {
    auto o = std::make_unique<CBcdObj>(CRect(0, 0, 2000, 720));
    o->barcodeData.protocol = int32_t(protocol);
    o->SetText(text, false);
    return o;
}

// Property records set on an object outside a document become the panel's
// defaults; the guard puts the defaults back for the tests after it.
struct PanelDefaultsGuard {
    // As a destructor it also runs when an ASSERT leaves the test early. Without it, a protocol
    // set through SetProperties would become the starting protocol of objects in later tests. If
    // the static pointer is null or of another type, the cast gives null and nothing is done.
    ~PanelDefaultsGuard() {
        if (auto* panel = dynamic_cast<CBcdPanel*>(CBcdObj::m_pBcdPanel)) panel->LoadProfile();
    }
};

std::string U8(const std::u16string& s) {
    return u16stringToString(s, 0);
}

TEST(BcdObj, NewObjectsStartAsCode39FromThePanel) {
    CBcdObj o(CRect(0, 0, 100, 1000));
    EXPECT_EQ(o.barcodeData.protocol, 0);
    EXPECT_FALSE(o.barcodeData.bearerBar);
    // The height is held within limits whatever rectangle is passed: 1000 comes down to 720, and
    // 50 further below goes up to 128.
    EXPECT_EQ(o.m_rect.Height(), 720);
    CBcdObj small(CRect(0, 0, 100, 50));
    EXPECT_EQ(small.m_rect.Height(), 128);
    // Three bytes: the UTF-8 form of the ideographic space U+3000.
    EXPECT_EQ(o.numberingString.wideSpace, "\xE3\x80\x80");
    std::u16string name;
    o.GetClassName(name);
    EXPECT_EQ(name, u"Barcode");
}

// A panel without a protocol gives new objects Code 39; a clone of an object
// without data keeps its pattern kind; numbering by 0 steps nothing but
// re-encodes, and an empty area is skipped.
TEST(BcdObj, PanelCloneAndNumberingEdges) {
    // Declared before the panel is touched, so that the defaults come back at the end of the test
    // even if an assertion stops it halfway.
    PanelDefaultsGuard guard;
    auto* panel = dynamic_cast<CBcdPanel*>(CBcdObj().GetPanel());
    ASSERT_NE(panel, nullptr);
    panel->barcodeData.protocol = int32_t(kProtoNone);
    CBcdObj fresh(CRect(0, 0, 100, 1000));
    EXPECT_EQ(fresh.barcodeData.protocol, int32_t(kProtoCode39));
    panel->LoadProfile();

    CBcdObj empty(CRect(0, 0, 100, 720));
    empty.SetText(u"", false);
    // 0xFF is the pattern kind of an object that holds no symbol. Many failure checks in these
    // tests rely on it.
    ASSERT_EQ(empty.PatternKind(), 0xFF);
    std::unique_ptr<INxObj> clone(empty.Clone());
    EXPECT_EQ(dynamic_cast<CBcdObj*>(clone.get())->PatternKind(), 0xFF);
    CBcdObj made(CRect(0, 0, 100, 720));
    made.SetText(u"ABC", false);
    // A marker value planted in the pattern. Stepping by 0 leaves the data alone, so the kind
    // turning back into Code 39 can come only from a new encoding.
    made.barPattern->nProtocol = 0x77;  // a kind SetInfo never leaves
    made.Numbering(0);
    EXPECT_EQ(made.PatternKind(), int(kProtoCode39)) << "numbering by 0 re-encodes";
    EXPECT_EQ(made.data, "ABC");

    CBcdObj steps(CRect(0, 0, 2000, 720));
    steps.SetText(u"[>100<]-[>AA<]", false);
    // The two marked areas of "100-AA" are 0 to 3 and 4 to 6. The third is written by hand with
    // equal ends, so it holds no character and must not disturb the others. Stepping by -3 then
    // gives 100 - 3 = 097 with its width kept, and AA, ZZ, ZY, ZX.
    steps.numberingAreas[2] = {5, 5};
    steps.numberingAreaCount = 3;
    steps.Numbering(-3);
    EXPECT_EQ(steps.data, "097-ZX");
}

TEST(BcdObj, PanelOffersProtocolsByItsFlags) {
    CBcdPanel panel;
    panel.LoadProfile();
    EXPECT_EQ(panel.barcodeData.protocol, 0);
    EXPECT_EQ(panel.barcodeData.height, 720);
    EXPECT_FALSE(panel.CheckProtocol(785));
    panel.qrEnabled = false;
    EXPECT_FALSE(panel.CheckProtocol(784));
    panel.CheckPDF();
    EXPECT_FALSE(panel.pdf417Enabled);
    // The panel is put on a protocol whose flag is then switched off. CheckFlag must notice this,
    // go back to protocol 0 and restore the linear parameters, which is why the length of 7
    // returns to 48.
    panel.barcodeData.protocol = 18;
    panel.rssEnabled = false;
    panel.barcodeData.lengths = 7;
    panel.CheckFlag();
    EXPECT_EQ(panel.barcodeData.protocol, 0);
    EXPECT_EQ(panel.barcodeData.lengths, 48) << "the linear parameters are reset";

    // A fresh panel: CODE39 with the SetDefault values, no bearer bar, 720 high.
    CBcdPanel fresh;
    fresh.LoadProfile();
    EXPECT_FALSE(fresh.barcodeData.bearerBar);
    EXPECT_EQ(fresh.barcodeData.humanReadableAlignment, 1);
    EXPECT_EQ(fresh.barcodeData.barWidth, 2);
    EXPECT_TRUE(fresh.textAsciiOnly);
    // An offered protocol keeps its linear parameters.
    fresh.barcodeData.protocol = kProtoImb;
    fresh.barcodeData.lengths = 7;
    fresh.CheckFlag();
    EXPECT_EQ(fresh.barcodeData.protocol, int(kProtoImb));
    EXPECT_EQ(fresh.barcodeData.lengths, 7);
    // Protocols 0 to 12 are on offer in a fresh panel, while 786 and 255 are refused.
    for (unsigned p = 0; p <= 12; ++p) EXPECT_TRUE(fresh.CheckProtocol(p)) << p;
    EXPECT_FALSE(fresh.CheckProtocol(786));
    EXPECT_FALSE(fresh.CheckProtocol(255));
    // With the flags cleared, the nine protocols that depend on them are refused. CheckQR then
    // brings QR Code back alone, and SetFlag restores all nine.
    fresh.rssEnabled = fresh.imbEnabled = fresh.newpostEnabled = fresh.maxicodeEnabled = false;
    fresh.gs1CompositeEnabled = fresh.aztecEnabled = fresh.qrEnabled = fresh.pdf417Enabled = false;
    for (unsigned p : {18u, 22u, 269u, 782u, 783u, 784u, 787u, 788u, 789u})
        EXPECT_FALSE(fresh.CheckProtocol(p)) << p;
    EXPECT_TRUE(fresh.CheckQR());
    EXPECT_TRUE(fresh.CheckProtocol(783));
    fresh.SetFlag();
    for (unsigned p : {18u, 22u, 269u, 782u, 783u, 784u, 787u, 788u, 789u})
        EXPECT_TRUE(fresh.CheckProtocol(p)) << p;
    std::u16string first, second;
    CBcdPanel::GetBcdFontName(first, second);
    EXPECT_EQ(first, u"Tvocrb.fon");
    EXPECT_EQ(second, u"Tvocbrt0.ttf");
}

// One row of the linear test: what is set on the object, the format name that narrows the reader,
// and the text the reader must return, which can differ from the input by a check digit or a
// translated control code.
struct LinearCase {
    unsigned protocol;
    std::u16string text;
    bool checkDigit;
    std::string format;
    std::string expected;
};

TEST(BcdObj, LinearSymbolsDecode) {
    // Expected texts include what the encoder adds. For UPC-A 01234567890 the digits in odd places
    // sum to 20 and those in even places to 25; 3 * 20 + 25 = 85, so 5 is appended. In the Code
    // 128 row the character U+00C1 stands for control code 0x11, and the parentheses of the
    // GS1-128 row are not encoded.
    const LinearCase cases[] = {
        {kProtoCode39, u"CODE39", true, "Code39", "CODE39W"},
        {kProtoCode128, u"Ab12\u00C1", false, "Code128", std::string("Ab12") + char(0x11)},
        {kProtoEan13, u"490123456789", false, "EAN13", "4901234567894"},
        {kProtoEan128, u"(01)04912345123459", false, "Code128", "0104912345123459"},
        {kProtoItf25, u"123456", false, "ITF", "123456"},
        {kProtoUpcA, u"01234567890", false, "UPCA", "012345678905"},
    };
    for (const auto& c : cases) {
        auto o = std::make_unique<CBcdObj>(CRect(0, 0, 2000, 720));
        o->barcodeData.protocol = int32_t(c.protocol);
        o->barcodeData.checkDigit = c.checkDigit;
        o->SetText(c.text, false);
        ASSERT_EQ(o->PatternKind(), int(c.protocol)) << U8(c.text);
        DecodeOptions opt;
        opt.formats = c.format;
        const auto d = bcdtest::DecodeLinear(*o, opt);
        ASSERT_TRUE(d.ok) << U8(c.text) << " " << d.error;
        EXPECT_EQ(d.text, c.expected) << U8(c.text);
        // The text alone would not tell GS1-128 from plain Code 128. The identifier "]C1" is
        // reported when FNC1 stands first in the symbol.
        if (c.protocol == kProtoEan128) {
            EXPECT_EQ(d.symbologyId, "]C1");
        }
        EXPECT_GT(o->m_rect.Width(), 0);
    }
}

TEST(BcdObj, LinearLengthRules) {
    auto ean = std::make_unique<CBcdObj>(CRect(0, 0, 2000, 720));
    ean->barcodeData.protocol = kProtoEan13;
    ean->barcodeData.autoLengths = false;
    // The fixed length of 12 leaves the check digit out. Thirteen digits are still accepted when
    // the last one is the right check digit, here 4.
    ean->barcodeData.lengths = 12;
    ean->SetText(u"4901234567894", false);
    EXPECT_EQ(ean->PatternKind(), 4);
    // The rectangle is kept to show that a refused text changes no size: a wrong check digit of 0
    // gives the kind 0xDF and leaves the box where it was.
    const CRect before = ean->m_rect;
    ean->SetText(u"4901234567890", false);
    EXPECT_EQ(ean->PatternKind(), 0xDF);
    EXPECT_EQ(ean->m_rect, before);

    auto c39 = std::make_unique<CBcdObj>(CRect(0, 0, 2000, 720));
    c39->barcodeData.autoLengths = false;
    c39->barcodeData.lengths = 8;
    // Zero filling pads on the left up to the fixed length: three digits and a length of 8 give
    // five zeros in front.
    c39->barcodeData.zeroFill = true;
    c39->SetText(u"123", false);
    EXPECT_EQ(std::string(c39->barPattern->szData, 8), "00000123");

    auto bar = std::make_unique<CBcdObj>(CRect(0, 0, 2000, 720));
    bar->barcodeData.protocol = kProtoCodabar;
    bar->barcodeData.autoLengths = false;
    // For Codabar the length of 6 covers the start and stop letters too. Two are taken by "A",
    // four remain for digits, and "12" is filled to "0012" between them.
    bar->barcodeData.lengths = 6;
    bar->barcodeData.zeroFill = true;
    bar->barcodeData.startstopCode = 1;
    bar->SetText(u"12", false);
    EXPECT_EQ(std::string(bar->barPattern->szData, 6), "A0012A");

    // Seven digits are no POSTNET length, so the data is cut to the five it can hold. The height
    // of 100 comes from the protocol and not from the rectangle of 720 passed in.
    auto post = Make(kProtoPostnet, u"1234567");
    EXPECT_EQ(post->barPattern->nDataLen, 5);
    EXPECT_EQ(post->m_rect.Height(), 100);

    // A fixed length past the encoder record makes no symbol.
    c39->barcodeData.lengths = 600;
    c39->SetText(u"1", false);
    // The object held a good symbol before, so 0xFF also shows that a failed setup does not leave
    // the old pattern in place.
    EXPECT_EQ(c39->PatternKind(), 0xFF);
}

TEST(BcdObj, QrCodeDecodesAndSplitsJoinedData) {
    // The same text is encoded once as Shift JIS and once as UTF-8. The reader must return equal
    // UTF-8 text for both, which it can do only if bytes and declared character set agree.
    for (int mbcs : {932, 65001}) {
        auto o = std::make_unique<CBcdObj>(CRect(0, 0, 100, 720));
        o->barcodeData.protocol = kProtoQrcode;
        o->qrcodeData.mbcs = mbcs;
        o->SetText(u"QR \u65E5\u672C 123", false);
        ASSERT_EQ(o->PatternKind(), int(kProtoQrcode)) << mbcs;
        const int side = o->symbolSides[0];
        const auto d = Decode(RenderMatrix(bcdtest::Matrix(*o, 0, side, side)), {"QRCode"});
        ASSERT_TRUE(d.ok) << mbcs;
        EXPECT_EQ(d.text, "QR \xE6\x97\xA5\xE6\x9C\xAC 123") << mbcs;
    }
    auto j = std::make_unique<CBcdObj>(CRect(0, 0, 100, 720));
    j->barcodeData.protocol = kProtoQrcode;
    j->qrcodeData.joint = true;
    // Eight characters over three symbols are shared out in equal parts rounded up: 3, 3 and the
    // remaining 2. The ranges recorded on the object must match what the reader finds in each
    // symbol, along with its place in the sequence and the total.
    j->qrcodeData.jointCount = 3;
    j->SetText(u"ABCDEFGH", false);
    ASSERT_EQ(j->PatternKind(), int(kProtoQrcode));
    ASSERT_EQ(j->symbolCount, 3);
    const int lengths[] = {3, 3, 2};
    const char* parts[] = {"ABC", "DEF", "GH"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(j->symbolRanges[k].length, lengths[k]);
        const int side = j->symbolSides[k];
        const auto d = Decode(RenderMatrix(bcdtest::Matrix(*j, k, side, side)), {"QRCode"});
        ASSERT_TRUE(d.ok) << k;
        EXPECT_EQ(d.text, parts[k]);
        EXPECT_EQ(d.sequenceIndex, k);
        EXPECT_EQ(d.sequenceSize, 3);
    }
    auto micro = std::make_unique<CBcdObj>(CRect(0, 0, 100, 720));
    micro->barcodeData.protocol = kProtoQrcode;
    // Model 2 selects Micro QR, which the reader knows under a format name of its own; asking for
    // "QRCode" would not cover it.
    micro->qrcodeData.model = 2;
    micro->SetText(u"12345", false);
    ASSERT_EQ(micro->PatternKind(), int(kProtoQrcode));
    const int ms = micro->symbolSides[0];
    const auto dm = Decode(RenderMatrix(bcdtest::Matrix(*micro, 0, ms, ms)), {"MicroQRCode"});
    ASSERT_TRUE(dm.ok);
    EXPECT_EQ(dm.text, "12345");
    auto gs1 = std::make_unique<CBcdObj>(CRect(0, 0, 100, 720));
    gs1->barcodeData.protocol = kProtoQrcode;
    // Model 3 makes a GS1 symbol. The decoded digits would look the same without FNC1, so the
    // identifier "]Q3" is what proves it.
    gs1->qrcodeData.model = 3;
    gs1->SetText(u"0104912345123459", false);
    ASSERT_EQ(gs1->PatternKind(), int(kProtoQrcode));
    const int gs = gs1->symbolSides[0];
    const auto dg = Decode(RenderMatrix(bcdtest::Matrix(*gs1, 0, gs, gs)), {"QRCode"});
    ASSERT_TRUE(dg.ok);
    EXPECT_EQ(dg.symbologyId, "]Q3");
    EXPECT_FALSE(Make(kProtoQrcode, u"")->PatternKind() == int(kProtoQrcode));
}

TEST(BcdObj, DataMatrixShapesAndHeaders) {
    auto sq = Make(kProtoDataMatrix, u"Data Matrix 123");
    ASSERT_EQ(sq->PatternKind(), int(kProtoDataMatrix));
    auto d = Decode(RenderMatrix(bcdtest::Matrix(*sq, 0, sq->dmSymbolColumns[0], sq->dmSymbolRows[0])),
                    {"DataMatrix"});
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.text, "Data Matrix 123");

    auto rect = std::make_unique<CBcdObj>(CRect(0, 0, 100, 720));
    rect->barcodeData.protocol = kProtoDataMatrix;
    // Model 1 asks for rectangles. Two letters fit the smallest, 8 rows by 18 columns, while
    // thirteen need 8 by 32. Setting the second text on the same object shows that the size is
    // chosen afresh.
    rect->dataMatrixData.model = 1;
    rect->SetText(u"AB", false);
    EXPECT_EQ(rect->dmSymbolRows[0], 8);
    EXPECT_EQ(rect->dmSymbolColumns[0], 18);
    rect->SetText(u"ABCDEFGHIJKLM", false);
    EXPECT_EQ(rect->dmSymbolRows[0], 8);
    EXPECT_EQ(rect->dmSymbolColumns[0], 32);
    // The helper takes columns before rows, which matters here because the symbol is not square.
    d = Decode(RenderMatrix(bcdtest::Matrix(*rect, 0, 32, 8)), {"DataMatrix"});
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.text, "ABCDEFGHIJKLM");

    auto gs1 = std::make_unique<CBcdObj>(CRect(0, 0, 100, 720));
    gs1->barcodeData.protocol = kProtoDataMatrix;
    gs1->dataMatrixData.fnc01 = true;
    // FNC1 and the macro header are both requested, and both belong at the start of the symbol.
    // FNC1 wins, as the identifier "]d2" shows; with the macro alone the block below finds "[)>"
    // at the start of the text.
    gs1->dataMatrixData.macro = 1;
    gs1->SetText(u"0104912345123459", false);
    ASSERT_EQ(gs1->PatternKind(), int(kProtoDataMatrix));
    d = Decode(RenderMatrix(bcdtest::Matrix(*gs1, 0, gs1->dmSymbolColumns[0], gs1->dmSymbolRows[0])),
               {"DataMatrix"});
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.symbologyId, "]d2");

    auto macro = std::make_unique<CBcdObj>(CRect(0, 0, 100, 720));
    macro->barcodeData.protocol = kProtoDataMatrix;
    macro->dataMatrixData.macro = 1;
    macro->SetText(u"HELLO", false);
    d = Decode(RenderMatrix(bcdtest::Matrix(*macro, 0, macro->dmSymbolColumns[0], macro->dmSymbolRows[0])),
               {"DataMatrix"});
    ASSERT_TRUE(d.ok);
    EXPECT_NE(d.text.find("HELLO"), std::string::npos);
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(d.text.rfind("[)>", 0), 0u);

    auto joined = std::make_unique<CBcdObj>(CRect(0, 0, 100, 720));
    joined->barcodeData.protocol = kProtoDataMatrix;
    joined->dataMatrixData.joint = true;
    joined->dataMatrixData.jointCount = 2;
    // Sixty digits are shared between two symbols. Each one must carry its index and the total, so
    // that a reader can put the message together again in any scanning order.
    joined->SetText(std::u16string(60, u'7'), false);
    ASSERT_EQ(joined->PatternKind(), int(kProtoDataMatrix));
    ASSERT_EQ(joined->symbolCount, 2);
    for (int k = 0; k < 2; ++k) {
        d = Decode(
            RenderMatrix(bcdtest::Matrix(*joined, k, joined->dmSymbolColumns[k], joined->dmSymbolRows[k])),
            {"DataMatrix"});
        ASSERT_TRUE(d.ok) << k;
        EXPECT_EQ(d.sequenceIndex, k);
        EXPECT_EQ(d.sequenceSize, 2);
    }
    // A count from outside the symbol store is taken as none.
    joined->symbolCount = 99;
    // The setup is called directly, past SetText, so that the count of 99 is still there when it
    // starts. It must not be used to walk the stored symbols; afterwards the count is the
    // requested 2.
    EXPECT_TRUE(joined->SetDataMatrixInfo("123"));
    EXPECT_EQ(joined->symbolCount, 2);
}

TEST(BcdObj, Pdf417AndMicroPdf417) {
    auto o = Make(kProtoPdf417, u"PDF417 symbol data 0123456789");
    ASSERT_EQ(o->PatternKind(), int(kProtoPdf417));
    ASSERT_EQ(o->pdf417Symbols.size(), 1u);
    auto d = Decode(RenderModuleRows(bcdtest::Pdf417Rows(o->pdf417Symbols[0]), 2, 6, 10), {"PDF417"});
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.text, "PDF417 symbol data 0123456789");

    // Pairs on either side of each threshold: up to 80 characters take level 2, from 81 level 3,
    // from 321 level 4 and from 641 level 5.
    const size_t lengths[] = {80, 81, 320, 321, 640, 641};
    const int levels[] = {2, 3, 3, 4, 4, 5};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(CBcdPdf417Data::AutoEccLevel(lengths[k]), levels[k]) << lengths[k];

    auto micro = std::make_unique<CBcdObj>(CRect(0, 0, 100, 720));
    micro->barcodeData.protocol = kProtoPdf417;
    micro->pdf417Data.model = 2;
    micro->SetText(u"MICRO PDF 12345678901234567890", false);
    ASSERT_EQ(micro->PatternKind(), int(kProtoPdf417));
    // A single data column of Micro PDF417 is 38 modules wide, the narrowest the symbology has.
    EXPECT_GE(micro->pdf417Symbols[0].width, 38);
}

TEST(BcdObj, DataMatrixSetupEdgeCases) {
    // The callback changes the Data Matrix settings between choosing the protocol and setting the
    // text, the last moment at which they still affect the symbol.
    auto dm = [](const std::u16string& text, const std::function<void(CBcdDataMatrixData&)>& set) {
        auto o = std::make_unique<CBcdObj>(CRect(0, 0, 2000, 720));
        o->barcodeData.protocol = kProtoDataMatrix;
        set(o->dataMatrixData);
        o->SetText(text, false);
        return o;
    };
    auto decode = [](const CBcdObj& o) {
        return Decode(RenderMatrix(bcdtest::Matrix(o, 0, o.dmSymbolColumns[0], o.dmSymbolRows[0])),
                      {"DataMatrix"});
    };
    const int language = Ngx::m_LangID;
    // The removal starts after the header: with FNC1 in first position a
    // user-defined "1" goes from the data but not from the header's ESC '1'.
    auto gs1 = dm(u"A 1B", [](CBcdDataMatrixData& d) {
        d.fnc01 = true;
        d.separate = true;
        // The kinds are bits that add up: 4 removes spaces and 32 the characters of the user's own
        // string. From "A 1B" this takes the space and the 1 and leaves "AB".
        d.removeCharKind = 32 | 4;
        d.removeCharString = u"1";
    });
    ASSERT_EQ(gs1->PatternKind(), int(kProtoDataMatrix));
    auto d = decode(*gs1);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.text, "AB");
    EXPECT_EQ(d.symbologyId, "]d2");
    // Under a Japanese interface a user-defined "A" is not taken from the
    // second byte of a double-byte character (katakana A is 0x83 0x41).
    Ngx::m_LangID = 1041;
    auto sjis = dm(u"\u30A2A", [](CBcdDataMatrixData& d) {
        d.separate = true;
        d.removeCharKind = 32;
        d.removeCharString = u"A";
    });
    // The language goes back as soon as the object is made. The text has been turned into bytes by
    // then, so decoding no longer depends on it.
    Ngx::m_LangID = language;
    ASSERT_EQ(sjis->PatternKind(), int(kProtoDataMatrix));
    d = decode(*sjis);
    ASSERT_TRUE(d.ok) << d.error;
    // Input bytes are 0x83 0x41 0x41. The last one is a real "A" and goes; the one before it is
    // half of a katakana character and must stay, or the character would be broken. Bytes are
    // compared because that shows the pair directly.
    EXPECT_EQ(d.bytes, (std::vector<uint8_t>{0x83, 0x41}));
    // Data the removal empties makes no symbol.
    auto empty = dm(u", ,", [](CBcdDataMatrixData& d) {
        d.separate = true;
        // Comma (1) and space (4) together cover every character of the text, so nothing is left
        // to encode.
        d.removeCharKind = 1 | 4;
    });
    EXPECT_EQ(empty->PatternKind(), 0xFF);
    // A fixed count the encoder cannot fill fails; a rectangle is at most 16 x 48.
    EXPECT_EQ(dm(u"AB",
                 [](CBcdDataMatrixData& d) {
                     d.joint = true;
                     d.jointCount = 4;
                 })
                  ->PatternKind(),
              0xFF);
    EXPECT_EQ(dm(std::u16string(120, u'x'), [](CBcdDataMatrixData& d) { d.model = 1; })->PatternKind(), 0xFF);
    // Sixty letters need the denser text encoding: three letters go into two codewords, so about
    // 40 plus the mode changes fit the 49 data codewords of a 16 x 48 symbol. One codeword per
    // letter would not fit.
    auto largest = dm(std::u16string(60, u'x'), [](CBcdDataMatrixData& d) { d.model = 1; });
    ASSERT_EQ(largest->PatternKind(), int(kProtoDataMatrix));
    EXPECT_EQ(largest->dmSymbolRows[0], 16);
    EXPECT_EQ(largest->dmSymbolColumns[0], 48);
    // At a quarter turn the width goes down and the height across.
    auto upright = dm(u"turn", [](CBcdDataMatrixData&) {});
    auto turned = std::make_unique<CBcdObj>(CRect(0, 0, 2000, 720));
    turned->barcodeData.protocol = kProtoDataMatrix;
    // The turn is set before the text so that the sizing done by SetText takes it into account.
    // The unturned twin with equal text supplies the sides to compare with.
    turned->Rotate(90);
    turned->SetText(u"turn", false);
    EXPECT_EQ(turned->m_rect.Width(), upright->m_rect.Height());
    EXPECT_EQ(turned->m_rect.Height(), upright->m_rect.Width());
}

TEST(BcdObj, AztecSetupEdgeCases) {
    auto az = [](const std::u16string& text, const std::function<void(CBcdAztecCodeData&)>& set) {
        auto o = std::make_unique<CBcdObj>(CRect(0, 0, 2000, 720));
        o->barcodeData.protocol = kProtoAztec;
        set(o->aztecCodeData);
        o->SetText(text, false);
        return o;
    };
    auto layers = [](const CBcdObj& o) {
        // Compact: 15 + 4 (l - 1) modules; full range: 19 + 4 l plus the reference grid.
        const int s = o.aztecSide;
        // Sides of 15, 19, 23 and 27 modules give 1, 2, 3 and 4 layers. Above 27 the symbol is of
        // full range, where this division does not hold, and -1 is returned. Use it on compact
        // symbols, since a small full-range side would be misread.
        return s <= 27 ? (s - 11) / 4 : -1;
    };
    // "[FNC1]" reaches the encoder as ESC '0': a GS1 symbol.
    auto gs1 = az(u"[FNC1]0104912345123459", [](CBcdAztecCodeData&) {});
    ASSERT_EQ(gs1->PatternKind(), int(kProtoAztec));
    auto d = Decode(RenderMatrix(bcdtest::AztecMatrix(*gs1)), {"Aztec"});
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.symbologyId.substr(0, 2), "]z");
    // The modifier after "]z" tells how FNC1 is used. A plain symbol has 0, so any other value
    // means that the token became a function character and not six letters of text.
    EXPECT_NE(d.symbologyId, "]z0");
    EXPECT_EQ(d.text.find("0104912345123459") != std::string::npos, true) << d.text;
    // An escape byte in the data is one data byte, not a token, also in data
    // too short for a token (an escape before "0" would read as FNC1).
    for (const std::u16string& text : {std::u16string(u"A\u001BB"), std::u16string(u"A\u001B0B"),
                                       std::u16string(u"\u001B\u001B"), std::u16string(u"A\u001B0BC")}) {
        auto esc = az(text, [](CBcdAztecCodeData&) {});
        ASSERT_EQ(esc->PatternKind(), int(kProtoAztec));
        d = Decode(RenderMatrix(bcdtest::AztecMatrix(*esc)), {"Aztec"});
        ASSERT_TRUE(d.ok) << d.error;
        // Every character of these texts is below 0x80, so each becomes one byte and the text can
        // be copied into a byte vector for comparison.
        EXPECT_EQ(d.bytes, std::vector<uint8_t>(text.begin(), text.end())) << text.size();
    }

    // After automatic layers symbolSize holds the layers used.
    auto automatic = az(u"AZTEC", [](CBcdAztecCodeData& a) { a.model = 1; });
    ASSERT_EQ(automatic->PatternKind(), int(kProtoAztec));
    // The setup writes its choice back into the settings, while the automatic flag stays on, so
    // that a later text is measured anew.
    EXPECT_EQ(automatic->aztecCodeData.symbolSize, layers(*automatic));
    EXPECT_EQ(automatic->aztecCodeData.symbolSizeAuto, 1);
    // A fixed layer count is required exactly: 3 compact layers hold short data,
    // 1 layer cannot hold 60 letters.
    auto three = az(u"AZTEC", [](CBcdAztecCodeData& a) {
        a.model = 1;
        a.symbolSizeAuto = 0;
        a.symbolSize = 3;
    });
    ASSERT_EQ(three->PatternKind(), int(kProtoAztec));
    EXPECT_EQ(layers(*three), 3);
    // Sixty capitals take 5 bits each, 300 in all, and one compact layer has 104 bits. A fixed
    // layer count is not raised to fit, so the setup fails.
    EXPECT_EQ(az(std::u16string(60, u'A'),
                 [](CBcdAztecCodeData& a) {
                     a.model = 1;
                     a.symbolSizeAuto = 0;
                     a.symbolSize = 1;
                 })
                  ->PatternKind(),
              0xFF);
    // AUTO: compact for short data, full range for data beyond 4 compact layers.
    auto small = az(u"AUTO", [](CBcdAztecCodeData& a) { a.model = 2; });
    EXPECT_LE(small->aztecSide, 27);
    // Two hundred capitals are 1000 bits of data, more than the 608 of four compact layers, so the
    // automatic model has to move on to full range.
    auto large = az(std::u16string(200, u'A'), [](CBcdAztecCodeData& a) { a.model = 2; });
    ASSERT_EQ(large->PatternKind(), int(kProtoAztec));
    EXPECT_GT(large->aztecSide, 27);
    EXPECT_GE(large->aztecCodeData.symbolSize, 4);
    // A fixed joint count the data does not need fails.
    EXPECT_EQ(az(u"AB",
                 [](CBcdAztecCodeData& a) {
                     a.joint = 1;
                     a.jointAuto = 0;
                     a.jointCount = 5;
                 })
                  ->PatternKind(),
              0xFF);
    // At a quarter turn the width goes down and the height across.
    auto upright = az(u"turn", [](CBcdAztecCodeData&) {});
    auto turned = std::make_unique<CBcdObj>(CRect(0, 0, 2000, 720));
    turned->barcodeData.protocol = kProtoAztec;
    turned->Rotate(90);
    turned->SetText(u"turn", false);
    EXPECT_EQ(turned->m_rect.Width(), upright->m_rect.Height());
    EXPECT_EQ(turned->m_rect.Height(), upright->m_rect.Width());
}

TEST(BcdObj, Pdf417SetupEdgeCases) {
    auto pdf = [](const std::u16string& text, const std::function<void(CBcdPdf417Data&)>& set) {
        auto o = std::make_unique<CBcdObj>(CRect(0, 0, 2000, 720));
        o->barcodeData.protocol = kProtoPdf417;
        set(o->pdf417Data);
        o->SetText(text, false);
        return o;
    };
    // The correction level is read back from the finished symbol as a string. Calling at(0) throws
    // when the setup made no symbol, so a failed encoding ends the test here and cannot read
    // outside the vector.
    auto level = [](const CBcdObj& o) {
        const auto d =
            Decode(RenderModuleRows(bcdtest::Pdf417Rows(o.pdf417Symbols.at(0)), 2, 6, 10), {"PDF417"});
        EXPECT_TRUE(d.ok) << d.error;
        return d.ecLevel;
    };
    // The automatic level counts the data before "[NUL]" becomes one byte: 76 + 5
    // characters take level 3 though 77 bytes are encoded.
    auto nul = pdf(std::u16string(76, u'x') + u"[NUL]", [](CBcdPdf417Data& s) { s.eccLevel = 0; });
    ASSERT_EQ(nul->PatternKind(), int(kProtoPdf417));
    EXPECT_EQ(level(*nul), "3");
    auto plain = pdf(std::u16string(77, u'x'), [](CBcdPdf417Data& s) { s.eccLevel = 0; });
    EXPECT_EQ(level(*plain), "2");
    // The setting is one more than the level in the symbol, because 0 means automatic: 6 gives
    // level 5.
    auto fixed = pdf(u"level", [](CBcdPdf417Data& s) { s.eccLevel = 6; });
    EXPECT_EQ(level(*fixed), "5");

    // Micro PDF417 searches its columns from one: data too long for one and two
    // columns takes three (82 modules). Western text makes one byte of each letter.
    const int language = Ngx::m_LangID;
    Ngx::m_LangID = 1033;
    const std::u16string three(50, u'\u00E9');
    // With a fixed column count the search does not move on to wider symbols, so one and two
    // columns both fail for these 50 bytes. The same text with automatic columns further down
    // arrives at three.
    for (int columns : {1, 2})
        EXPECT_EQ(pdf(three,
                      [&](CBcdPdf417Data& s) {
                          s.model = 2;
                          s.columnAuto = false;
                          s.column = columns;
                      })
                      ->PatternKind(),
                  0xFF)
            << columns;
    auto micro = pdf(three, [](CBcdPdf417Data& s) { s.model = 2; });
    ASSERT_EQ(micro->PatternKind(), int(kProtoPdf417));
    EXPECT_EQ(micro->pdf417Symbols[0].width, 82);
    auto four = pdf(three, [](CBcdPdf417Data& s) {
        s.model = 2;
        s.columnAuto = false;
        s.column = 4;
    });
    EXPECT_EQ(four->pdf417Symbols.at(0).width, 99);
    Ngx::m_LangID = language;

    // Joined symbols with automatic rows and columns all take the columns that the
    // first share of the data needed alone.
    std::u16string data;
    // Steps of 7 through 26 letters visit the whole alphabet before repeating. The 300 letters are
    // reproducible, and the three shares of 100 differ from one another.
    for (int k = 0; k < 300; ++k) data += char16_t(u'A' + (k * 7) % 26);
    auto joined = pdf(data, [](CBcdPdf417Data& s) {
        s.joint = true;
        s.jointCount = 3;
    });
    ASSERT_EQ(joined->PatternKind(), int(kProtoPdf417));
    ASSERT_EQ(joined->pdf417Symbols.size(), 3u);
    // The first 100 letters set alone show how many columns a share needs. Joined symbols must
    // agree with it in width, so that they line up.
    auto share = pdf(data.substr(0, 100), [](CBcdPdf417Data&) {});
    ASSERT_EQ(share->PatternKind(), int(kProtoPdf417));
    int width = 0, rows = 0;
    for (const BcdPdf417Symbol& s : joined->pdf417Symbols) {
        EXPECT_EQ(s.width, share->pdf417Symbols[0].width);
        width += s.width;
        rows = std::max(rows, int(s.rows));
    }
    // Side by side, the widths add up and the tallest symbol gives the rows. Stacked, the width is
    // that of one symbol and the rows add up, which the next object checks.
    EXPECT_EQ(joined->pdf417Width, width);
    EXPECT_EQ(joined->pdf417Rows, rows);
    auto stacked = pdf(data, [](CBcdPdf417Data& s) {
        s.joint = true;
        s.jointCount = 3;
        s.jointVertically = true;
    });
    EXPECT_EQ(stacked->pdf417Width, share->pdf417Symbols[0].width);
    EXPECT_GT(stacked->pdf417Rows, rows);

    // Data that the conversion leaves empty makes no symbol; the count is kept.
    auto none = std::make_unique<CBcdObj>(CRect(0, 0, 2000, 720));
    none->barcodeData.protocol = kProtoPdf417;
    none->pdf417Data.joint = true;
    none->pdf417Data.jointCount = 5;
    EXPECT_FALSE(none->SetPdf417Info(""));
    EXPECT_EQ(none->symbolCount, 5);

    // At 270 degrees the width goes down and the height across.
    auto upright = pdf(u"turn", [](CBcdPdf417Data&) {});
    auto turned = std::make_unique<CBcdObj>(CRect(0, 0, 2000, 720));
    turned->barcodeData.protocol = kProtoPdf417;
    turned->Rotate(270);
    turned->SetText(u"turn", false);
    const CRect a = upright->m_rect, b = turned->m_rect;
    EXPECT_EQ(b.Width(), a.Height());
    EXPECT_EQ(b.Height(), a.Width());
}

TEST(BcdObj, AztecCompactFullAndAuto) {
    // Model 0 is full range, 1 compact and 2 automatic. For ten characters automatic settles on
    // compact, so sides below 27 are expected for 1 and 2, and model 0 does not go under 27 even
    // for data this short.
    for (int model : {0, 1, 2}) {
        auto o = std::make_unique<CBcdObj>(CRect(0, 0, 100, 720));
        o->barcodeData.protocol = kProtoAztec;
        o->aztecCodeData.model = model;
        o->SetText(u"Aztec 0123", false);
        ASSERT_EQ(o->PatternKind(), int(kProtoAztec)) << model;
        const int s = o->aztecSide;
        const auto d = Decode(RenderMatrix(bcdtest::AztecMatrix(*o)), {"Aztec"});
        ASSERT_TRUE(d.ok) << model;
        EXPECT_EQ(d.text, "Aztec 0123");
        EXPECT_EQ(s < 27, model != 0) << model;  // compact symbols are at most 27 modules
    }
    auto set = std::make_unique<CBcdObj>(CRect(0, 0, 100, 720));
    set->barcodeData.protocol = kProtoAztec;
    // Joint, count and layers are each fixed, with their automatic flags cleared. The data has to
    // be spread over exactly two symbols of the given size; neither count nor layers may move to
    // make room.
    set->aztecCodeData.joint = 1;
    set->aztecCodeData.jointAuto = 0;
    set->aztecCodeData.jointCount = 2;
    set->aztecCodeData.symbolSizeAuto = 0;
    set->aztecCodeData.symbolSize = 4;
    set->SetText(std::u16string(120, u'x'), false);
    ASSERT_EQ(set->PatternKind(), int(kProtoAztec));
    ASSERT_EQ(set->aztecSymbolCount, 2);
    for (int k = 0; k < 2; ++k) {
        const auto d = Decode(RenderMatrix(bcdtest::AztecMatrix(*set, k)), {"Aztec"});
        ASSERT_TRUE(d.ok) << k;
        EXPECT_EQ(d.sequenceIndex, k);
        EXPECT_EQ(d.sequenceSize, 2);
    }

    // A joined set of one-layer compact symbols whose members' letters stuff
    // other bits than planning assumed still comes out whole, with an
    // automatic count and with that count given.
    for (const int given : {0, 3}) {
        // The first round lets the setup find the count; the second gives it the 3 found before.
        // Both must agree, because planning and encoding have to arrive at the same split.
        auto small = std::make_unique<CBcdObj>(CRect(0, 0, 100, 720));
        small->barcodeData.protocol = kProtoAztec;
        small->aztecCodeData.model = 1;
        small->aztecCodeData.joint = 1;
        small->aztecCodeData.jointAuto = given == 0;
        small->aztecCodeData.jointCount = given;
        small->aztecCodeData.symbolSizeAuto = 0;
        small->aztecCodeData.symbolSize = 1;
        small->SetText(u"abcdefghij!", false);
        ASSERT_EQ(small->PatternKind(), int(kProtoAztec)) << given;
        EXPECT_EQ(small->aztecSymbolCount, 3) << given;
        std::string joined;
        for (int k = 0; k < small->aztecSymbolCount; ++k) {
            const auto d = Decode(RenderMatrix(bcdtest::AztecMatrix(*small, k)), {"Aztec"});
            ASSERT_TRUE(d.ok) << given << " " << k;
            EXPECT_EQ(d.sequenceIndex, k);
            EXPECT_EQ(d.sequenceSize, small->aztecSymbolCount);
            // The parts are joined in index order, which shows that no letter is lost or doubled
            // at a boundary, whatever the split points are.
            joined += d.text;
        }
        EXPECT_EQ(joined, "abcdefghij!") << given;
    }

    auto id = std::make_unique<CBcdObj>(CRect(0, 0, 100, 720));
    id->barcodeData.protocol = kProtoAztec;
    id->aztecCodeData.joint = 1;
    id->aztecCodeData.jointAuto = 1;
    // A message id is written into the symbols ahead of the data and uses up room. Two hundred
    // letters are far more than a small symbol holds, and the setup must still come to a result of
    // at least one symbol.
    id->aztecCodeData.jointMessageID = std::u16string(200, u'M');
    id->SetText(u"AZTEC JOINED DATA", false);
    EXPECT_EQ(id->PatternKind(), int(kProtoAztec));
    EXPECT_GE(id->aztecSymbolCount, 1);
}

TEST(BcdObj, MaxiCodeModesAndSizes) {
    auto mode4 = Make(kProtoMaxicode, u"MAXICODE 4");
    ASSERT_EQ(mode4->PatternKind(), int(kProtoMaxicode));
    // The size of a MaxiCode is fixed and does not follow the data or the rectangle passed in: 800
    // across and int(733.3326 + 44) = 777 down.
    EXPECT_EQ(mode4->m_rect.Width(), 800);
    EXPECT_EQ(mode4->m_rect.Height(), 777);
    std::vector<std::string> rows;
    for (int r = 0; r < 33; ++r) {
        std::string row;
        // Modules sit in 33 offset rows, with 30 in even rows and 29 in odd ones. Asking for a
        // thirtieth module in an odd row would go past the symbol.
        for (int c = 0; c < (r % 2 ? 29 : 30); ++c) row += mode4->ModuleAt(0, r, c) ? '1' : '0';
        rows.push_back(row);
    }
    const auto d = Decode(nuvex::testing::RenderMaxiCode(rows), {"MaxiCode"});
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.text, "MAXICODE 4");

    auto mode2 = std::make_unique<CBcdObj>(CRect(0, 0, 100, 720));
    mode2->barcodeData.protocol = kProtoMaxicode;
    // Model 0 is mode 2, whose text is a list parted by commas. A country code of two digits and a
    // class of one are accepted; a letter in the postal code is not, since this mode stores it as
    // a number.
    mode2->maxiCodeData.model = 0;
    mode2->SetText(u"12345,84,1,HELLO", false);
    ASSERT_EQ(mode2->PatternKind(), int(kProtoMaxicode));
    mode2->SetText(u"12A45,840,001,X", false);
    EXPECT_EQ(mode2->PatternKind(), 0xFF);

    auto joined = std::make_unique<CBcdObj>(CRect(0, 0, 100, 720));
    joined->barcodeData.protocol = kProtoMaxicode;
    joined->maxiCodeData.joint = true;
    joined->maxiCodeData.jointCount = 2;
    joined->maxiCodeData.jointSpace = 4;
    joined->SetText(u"JOINED DATA", false);
    ASSERT_EQ(joined->PatternKind(), int(kProtoMaxicode));
    // Two symbols with space 4 between them make the box wider, while the height stays that of a
    // single symbol.
    EXPECT_EQ(joined->m_rect.Width(), 1650);
    EXPECT_EQ(joined->m_rect.Height(), 777);
}

TEST(BcdObj, MaxiCodeSetupEdgeCases) {
    auto maxi = [](const std::u16string& text, const std::function<void(CBcdMaxicodeData&)>& set) {
        auto o = std::make_unique<CBcdObj>(CRect(0, 0, 2000, 720));
        o->barcodeData.protocol = kProtoMaxicode;
        set(o->maxiCodeData);
        o->SetText(text, false);
        return o;
    };
    auto decode = [](const CBcdObj& o, int k) {
        std::vector<std::string> rows;
        for (int r = 0; r < 33; ++r) {
            std::string row;
            for (int c = 0; c < (r % 2 ? 29 : 30); ++c) row += o.ModuleAt(k, r, c) ? '1' : '0';
            rows.push_back(row);
        }
        return Decode(nuvex::testing::RenderMaxiCode(rows), {"MaxiCode"});
    };
    // Mode 4 splits 9 bytes into 5 and 4 over two symbols, 3, 3 and 3 over three.
    struct Split {
        int count;
        std::vector<std::string> parts;
    };
    // Nine bytes over two symbols give 9 / 2 rounded up = 5 and then 4; over three they divide
    // evenly. Earlier symbols take the larger share.
    for (const Split& split : {Split{2, {"ABCDE", "FGHI"}}, Split{3, {"ABC", "DEF", "GHI"}}}) {
        auto o = maxi(u"ABCDEFGHI", [&](CBcdMaxicodeData& m) {
            m.joint = true;
            m.jointCount = split.count;
        });
        ASSERT_EQ(o->PatternKind(), int(kProtoMaxicode)) << split.count;
        ASSERT_EQ(o->symbolCount, split.count);
        for (int k = 0; k < split.count; ++k) {
            const auto d = decode(*o, k);
            ASSERT_TRUE(d.ok) << split.count << " " << k << " " << d.error;
            EXPECT_EQ(d.text, split.parts[k]) << split.count << " " << k;
        }
    }
    // Fewer converted bytes than symbols: no symbol.
    EXPECT_EQ(maxi(u"AB",
                   [](CBcdMaxicodeData& m) {
                       m.joint = true;
                       m.jointCount = 3;
                   })
                  ->PatternKind(),
              0xFF);
    // Mode 2 takes postal code, country code, service class and message.
    auto mode2 = maxi(u"12345,840,001,HELLO", [](CBcdMaxicodeData& m) { m.model = 0; });
    ASSERT_EQ(mode2->PatternKind(), int(kProtoMaxicode));
    const auto primary = decode(*mode2, 0);
    ASSERT_TRUE(primary.ok) << primary.error;
    // Searched for piece by piece, because the reader returns the primary fields in a layout of
    // its own and not as the list that went in.
    EXPECT_NE(primary.text.find("HELLO"), std::string::npos) << primary.text;
    EXPECT_NE(primary.text.find("12345"), std::string::npos) << primary.text;
    EXPECT_NE(primary.text.find("840"), std::string::npos) << primary.text;
    // Three fields without a message are not enough: the fourth field has to be there.
    EXPECT_EQ(maxi(u"12345,840,001", [](CBcdMaxicodeData& m) { m.model = 0; })->PatternKind(), 0xFF);
    // The message runs to the end of the data, commas and all.
    auto commas = maxi(u"12345,840,001,ACME, INC., DOCK 4", [](CBcdMaxicodeData& m) { m.model = 0; });
    ASSERT_EQ(commas->PatternKind(), int(kProtoMaxicode));
    const auto whole = decode(*commas, 0);
    ASSERT_TRUE(whole.ok) << whole.error;
    EXPECT_NE(whole.text.find("ACME, INC., DOCK 4"), std::string::npos) << whole.text;
    // Mode 3 pads a short postal code with spaces.
    EXPECT_EQ(maxi(u"AB1,826,001,UK", [](CBcdMaxicodeData& m) { m.model = 1; })->PatternKind(),
              int(kProtoMaxicode));
    // "[NUL]" is a message of one 0 byte: the converted length counts.
    auto nul = maxi(u"[NUL]", [](CBcdMaxicodeData&) {});
    ASSERT_EQ(nul->PatternKind(), int(kProtoMaxicode));
    const auto zero = decode(*nul, 0);
    ASSERT_TRUE(zero.ok) << zero.error;
    // The five letters of the token shrink to one zero byte. A length taken with C string
    // functions would be 0 and the message would count as empty, so the bytes and not the text are
    // compared.
    EXPECT_EQ(zero.bytes, (std::vector<uint8_t>{0}));
    // Stacked: 800 across, (n - 1) x 25 x S + 733.3326 n + 44 down; a quarter
    // turn exchanges them.
    auto stacked = maxi(u"STACKED", [](CBcdMaxicodeData& m) {
        m.joint = true;
        m.jointCount = 3;
        m.jointSpace = 2;
        m.jointVertically = true;
    });
    ASSERT_EQ(stacked->PatternKind(), int(kProtoMaxicode));
    EXPECT_EQ(stacked->m_rect.Width(), 800);
    // With three symbols and a space of 2 this is 100 + 2199.9978 + 44 = 2343.9978, cut to 2343.
    // Rounding instead of cutting would give 2344.
    EXPECT_EQ(stacked->m_rect.Height(), int(2 * 25 * 2 + 733.3326 * 3 + 44));
    auto turned = std::make_unique<CBcdObj>(CRect(0, 0, 2000, 720));
    turned->barcodeData.protocol = kProtoMaxicode;
    turned->Rotate(90);
    turned->SetText(u"TURN", false);
    EXPECT_EQ(turned->m_rect.Width(), 777);
    EXPECT_EQ(turned->m_rect.Height(), 800);
}

TEST(BcdObj, DataBarSetupLengthsAndGtinForms) {
    // One DataBar setup. Both automatic flags and the fixed length are varied against the data;
    // the readable text, with its computed check digit, stands for the whole result.
    struct Case {
        const char* name;
        int model;
        bool add01, autoLengths;
        int lengths;
        std::string data;
        const char16_t* readable;  // null: the setup fails
    };
    const std::string fnc1(1, char(0xD1));
    // The fixed length counts the two digits of "01". A length of 10 leaves 8 for the number, so
    // 123456789012 is cut to 12345678, filled to 0000012345678 and given the check digit 4. Data
    // of 7 digits comes to 9 and is refused, not filled. In the first row 12345 is filled to 13
    // digits; the weighted sum 3 + 2 + 9 + 4 + 15 = 33 gives 7.
    const Case cases[] = {
        {"defaults pad to 13", 0, true, true, 10, "12345", u"(01)00000000123457"},
        {"14 digits cut to 13", 0, true, true, 10, "12345678901234", u"(01)12345678901231"},
        {"fixed 16 cuts to 14 and fails", 0, true, false, 16, "12345678901234", nullptr},
        {"without 01 added", 0, false, true, 10, "0112345678901", u"(01)00123456789012"},
        {"no 01 fails", 0, false, true, 10, "1012345", nullptr},
        {"16 cut to 15", 0, false, true, 10, "0112345678901234", u"(01)12345678901231"},
        {"fixed 16 is longer than 15", 0, false, false, 16, "0112345678901234", nullptr},
        {"fixed 10: 7 + 2 is short", 0, true, false, 10, "1234567", nullptr},
        {"fixed 10 cuts 12 to 8", 0, true, false, 10, "123456789012", u"(01)00000123456784"},
        {"expanded keeps data without 01", 5, false, true, 10, "10ABC", u"(10)ABC"},
    };
    for (const Case& c : cases) {
        auto o = std::make_unique<CBcdObj>(CRect(0, 0, 2000, 720));
        o->barcodeData.protocol = kProtoRss;
        CBcdRssData& set = o->databarData;
        set.model = c.model;
        set.autoAdd01 = c.add01;
        set.autoLengths = c.autoLengths;
        set.lengths = c.lengths;
        // A recognisable text put in beforehand. After a failed setup it must still be there,
        // which shows that results are stored only once the encoding has succeeded.
        set.readableText = u"kept";
        const bool ok = o->SetRssInfo(c.data);
        EXPECT_EQ(ok, c.readable != nullptr) << c.name;
        if (c.readable)
            EXPECT_EQ(set.readableText, c.readable) << c.name;
        else
            EXPECT_EQ(set.readableText, u"kept") << c.name << ": a failed setup changes nothing";
    }
    // Expanded with 01 added and an FNC1: the GTIN before the FNC1 is padded
    // to its 13 digits, and the FNC1 after it, which ends nothing, leaves the
    // symbol that of the GTIN given in full.
    auto expanded = std::make_unique<CBcdObj>(CRect(0, 0, 2000, 720));
    expanded->barcodeData.protocol = kProtoRss;
    expanded->databarData.model = 5;
    // The 0xD1 byte is FNC1 in linear data. It ends the short number "12345", so the filling
    // applies to the part before it and not to "10ABC".
    ASSERT_TRUE(expanded->SetRssInfo("12345" + fnc1 + "10ABC"));
    EXPECT_EQ(expanded->databarData.readableText, u"(01)00000000123457(10)ABC");
    auto full = std::make_unique<CBcdObj>(CRect(0, 0, 2000, 720));
    full->barcodeData.protocol = kProtoRss;
    full->databarData.model = 5;
    full->databarData.autoAdd01 = false;
    ASSERT_TRUE(
        full->SetRssInfo("0100000000123457"
                         "10ABC"));
    // Equal readable text could hide a stray FNC1 inside the symbol, so the module patterns
    // themselves are compared.
    EXPECT_EQ(full->databarData.symbolPattern, expanded->databarData.symbolPattern);

    // The data check: Expanded leaves out what it cannot carry, the others
    // want digits and, without the bare-GTIN flag, a leading "01".
    std::string out;
    // The return value says whether the data was usable as given, and out receives what remains
    // without the characters that are not. "AB#C" therefore fails and still leaves "ABC" to offer.
    // The last two arguments are the model, 5 for Expanded here, and the flag that accepts a
    // number without "01".
    EXPECT_FALSE(CBcdRssData::CheckData(kProtoRss, "AB#C", out, true, false, 5, false));
    EXPECT_EQ(out, "ABC");
    EXPECT_TRUE(CBcdRssData::CheckData(kProtoRss, "", out, true, false, 5, false));
    EXPECT_TRUE(CBcdRssData::CheckData(kProtoRss, "a b!" + fnc1, out, true, false, 6, false));
    EXPECT_FALSE(CBcdRssData::CheckData(kProtoRss, "12345", out, true, false, 0, false));
    EXPECT_TRUE(CBcdRssData::CheckData(kProtoRss, "0112345", out, true, false, 0, false));
    EXPECT_TRUE(CBcdRssData::CheckData(kProtoRss, "12345", out, true, false, 0, true));
    // The hyphen makes the check fail and is left out of the result, as in the Expanded case
    // above.
    EXPECT_FALSE(CBcdRssData::CheckData(kProtoRss, "12-45", out, true, false, 0, true));
    EXPECT_EQ(out, "1245");

    // Copying a set into itself keeps its pattern.
    CBcdRssData& self = expanded->databarData;
    const std::vector<uint8_t> pattern = self.symbolPattern;
    ASSERT_FALSE(pattern.empty());
    CBcdRssData* alias = &self;
    // Source and destination are one object here. An assignment that cleared its own pattern
    // before copying would come out empty.
    self = *alias;
    EXPECT_EQ(self.symbolPattern, pattern);
}

TEST(BcdObj, DataBarAndCompositeLinearParts) {
    struct Case {
        int model;
        std::u16string text;
        std::string expected;
    } cases[] = {{0, u"1234567", "00000012345670"}, {1, u"1234567", "00000012345670"}};
    // Seven digits are filled to 0000001234567; the weighted sum is 60, so the check digit is 0.
    // Both models carry the same number, so reader and readable text must agree on it.
    for (const auto& c : cases) {
        auto o = std::make_unique<CBcdObj>(CRect(0, 0, 100, 720));
        o->barcodeData.protocol = kProtoRss;
        o->databarData.model = c.model;
        o->SetText(c.text, false);
        ASSERT_EQ(o->PatternKind(), int(kProtoRss)) << c.model;
        const auto rows = bcdtest::PatternRows(o->databarData.symbolPattern);
        ASSERT_EQ(rows.size(), 1u);
        const auto d = Decode(RenderModuleRows(rows, 2, 40, 12), {"DataBar"});
        ASSERT_TRUE(d.ok) << c.model;
        EXPECT_EQ(d.text, c.expected);
        EXPECT_EQ(U8(o->databarData.readableText), "(01)00000012345670");
    }
    auto ex = std::make_unique<CBcdObj>(CRect(0, 0, 100, 720));
    ex->barcodeData.protocol = kProtoRss;
    ex->databarData.model = 5;
    ex->databarData.autoAdd01 = false;
    // U+00D1 in the text is FNC1, which parts the number from the lot field. The number has 13
    // digits after "01", so the encoder adds the check digit 5.
    ex->SetText(u"010001234567890\u00D110ABC", false);
    ASSERT_EQ(ex->PatternKind(), int(kProtoRss));
    auto d = Decode(RenderModuleRows(bcdtest::PatternRows(ex->databarData.symbolPattern), 2, 40, 12),
                    {"DataBarExpanded"});
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.text, "(01)00012345678905(10)ABC");
    EXPECT_EQ(U8(ex->databarData.readableText), d.text) << "the printed line shows what the symbol holds";
    // Thirteen digits followed by anything but a digit: the symbol holds the
    // computed check digit, as the same data given with it shows, and so does
    // the text.
    std::vector<uint8_t> patterns[2];
    const char16_t* const withAndWithout[2] = {u"010001234567890ABC", u"0100012345678905ABC"};
    for (int i = 0; i < 2; ++i) {
        auto t = std::make_unique<CBcdObj>(CRect(0, 0, 100, 720));
        t->barcodeData.protocol = kProtoRss;
        t->databarData.model = 5;
        t->databarData.autoAdd01 = false;
        t->SetText(withAndWithout[i], false);
        ASSERT_EQ(t->PatternKind(), int(kProtoRss)) << i;
        patterns[i] = t->databarData.symbolPattern;
        EXPECT_EQ(U8(t->databarData.readableText), "(01)00012345678905ABC") << i;
    }
    // Equal patterns prove that the check digit is really in the symbol and not just added to the
    // printed line.
    EXPECT_EQ(patterns[0], patterns[1]);

    auto comp = std::make_unique<CBcdObj>(CRect(0, 0, 100, 720));
    comp->barcodeData.protocol = kProtoGs1Composite;
    comp->gs1CompositeData.model = 14;  // EAN-13 with CC-A
    // The text of a composite holds two parts: the linear data, then CR LF, then the component
    // printed above it.
    comp->SetText(u"490123456789\r\n991234-abcd", false);
    ASSERT_EQ(comp->PatternKind(), int(kProtoGs1Composite));
    {
        // The component above the linear part equals the reference encoder's rows.
        nuvex::testing::ZintOptions zo;
        zo.primary = "490123456789";
        // For zint, option 1 with the value 1 selects CC-A. The linear data goes in as the primary
        // text, and application identifiers in the component are written in square brackets.
        zo.option1 = 1;
        const auto ref = nuvex::testing::ZintEncode(BARCODE_EANX_CC, "[99]1234-abcd", zo);
        ASSERT_TRUE(ref.ok) << ref.error;
        const auto rows = bcdtest::Pdf417Rows(comp->pdf417Symbols[0]);
        ASSERT_GT(rows.size(), 0u);
        // The reference lists the whole symbol with its separator and linear rows below the
        // component, so it may have more rows than the object's component.
        ASSERT_LE(rows.size(), ref.rows.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            const std::string& z = ref.rows[r];
            // Each reference row is cut down to the stretch from its first bar to its last,
            // because the two encoders place the component at different side offsets. That stretch
            // must appear inside the object's row.
            EXPECT_NE(rows[r].find(z.substr(z.find('1'), z.rfind('1') - z.find('1') + 1)), std::string::npos)
                << r;
        }
    }
    const auto linear = bcdtest::PatternRows(comp->gs1CompositeData.linearData.symbolPattern);
    ASSERT_EQ(linear.size(), 1u);
    d = Decode(RenderModuleRows(linear, 2, 60, 12), {"EAN13"});
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.text, "4901234567894");
    EXPECT_EQ(comp->pdf417Symbols.size(), 1u);
    EXPECT_GT(comp->pdf417Rows, 0);
}

TEST(BcdObj, PostalAndMicroPdf417EqualZint) {
    // POSTNET: full-height bars of the object's pattern equal the reference's, which stops after the last
    // bar.
    for (const std::string digits : {"12345", "123456789", "12345678901"}) {
        auto post = Make(kProtoPostnet, stringToU16string(digits, 0));
        ASSERT_EQ(post->PatternKind(), int(kProtoPostnet)) << digits;
        // The upper of zint's two rows has a bar only where the bar is tall. The object's pattern
        // ends with a space after the last bar, hence the "0" added to the reference.
        const auto ref = nuvex::testing::ZintEncode(BARCODE_POSTNET, digits);
        ASSERT_TRUE(ref.ok && ref.rows.size() == 2) << ref.error;
        EXPECT_EQ(bcdtest::Dots(*post->barPattern), ref.rows[0] + "0") << digits;
    }

    // NEWPOST: the bar kinds kept two a byte equal the reference's three rows.
    for (const std::string address : {"1234567", "123-45673-2-1", "1540023AB-12"}) {
        auto np = Make(kProtoNewpost, stringToU16string(address, 0));
        ASSERT_EQ(np->PatternKind(), int(kProtoNewpost)) << address;
        ASSERT_EQ(np->postalBarCount, 67) << address;
        std::string zipped = address;
        // Zint wants the postal code without its hyphen, so "123-45673-2-1" becomes
        // "12345673-2-1". Hyphens further on belong to the address and stay.
        if (zipped.size() > 3 && zipped[3] == '-') zipped.erase(3, 1);
        const auto ref = nuvex::testing::ZintEncode(BARCODE_JAPANPOST, zipped.substr(0, 20));
        ASSERT_TRUE(ref.ok && ref.rows.size() == 3) << ref.error;
        std::string ours, theirs;
        for (int i = 0; i < np->postalBarCount; ++i) {
            const uint8_t byte = np->postalBars[size_t(i / 2)];
            // The high half of a byte holds the even bar, the low half the odd one. With 67 bars
            // the last byte uses its high half alone.
            ours += char('0' + (i % 2 ? byte & 0x0F : byte >> 4));
        }
        for (size_t c = 0; c < ref.rows[1].size(); c += 2) {
            const bool up = ref.rows[0][c] == '1', down = ref.rows[2][c] == '1';
            // Zint draws a bar in every other column, so the loop steps by two. The upper and
            // lower rows give the kind: 1 is a full bar, 2 reaches up, 3 reaches down and 4 is the
            // short one.
            theirs += up && down ? '1' : up ? '2' : down ? '3' : '4';
        }
        EXPECT_EQ(ours, theirs) << address;
    }

    // Micro PDF417: every row of the symbol equals zint's at the column count the object chose.
    for (const std::u16string& text : {std::u16string(u"MICRO PDF 12345678901234567890"),
                                       std::u16string(u"Nuvex"), std::u16string(120, u'Q')}) {
        auto micro = std::make_unique<CBcdObj>(CRect(0, 0, 100, 720));
        micro->barcodeData.protocol = kProtoPdf417;
        micro->pdf417Data.model = 2;
        micro->SetText(text, false);
        ASSERT_EQ(micro->PatternKind(), int(kProtoPdf417)) << U8(text);
        const auto rows = bcdtest::Pdf417Rows(micro->pdf417Symbols[0]);
        const int w = micro->pdf417Symbols[0].width;
        nuvex::testing::ZintOptions zo;
        // The column count is worked back from the width, since zint has to be told it. One and
        // two columns are 21 + 17 n modules wide (38, 55); three and four have an extra row
        // indicator and are 31 + 17 n (82, 99). For 82, 61 does not divide by 17, so (82 - 31) /
        // 17 = 3 is taken.
        zo.option2 = (w - 21) % 17 == 0 && w < 72 ? (w - 21) / 17 : (w - 31) / 17;
        const auto ref = nuvex::testing::ZintEncode(BARCODE_MICROPDF417, U8(text), zo);
        ASSERT_TRUE(ref.ok) << ref.error;
        EXPECT_EQ(ref.width, w) << U8(text);
        EXPECT_EQ(rows, ref.rows) << U8(text);
    }
}

TEST(BcdObj, LargestCompositeComponentStaysWithinTheRecord) {
    // CC-C grows with its data until the encoder gives up; every result is
    // either a component of at most 90 rows or no symbol.
    for (size_t n : {200u, 1000u, 2000u, 3000u}) {
        // Built from whole fields of 84 characters, so the length goes a little past n: for 200,
        // three fields make 252. Cutting a field short is avoided.
        std::string component;
        while (component.size() < n) component += "(99)" + std::string(80, '7');
        auto o = std::make_unique<CBcdObj>(CRect(0, 0, 100, 720));
        o->barcodeData.protocol = kProtoGs1Composite;
        o->gs1CompositeData.model = 24;  // GS1-128 with CC-C
        o->SetText(u"(01)04912345123459\r\n" + stringToU16string(component, 0), false);
        // Where the encoder stops is not fixed here. Both outcomes are accepted, but a symbol that
        // was made must stay within the row limit of the record and within 1200 modules.
        if (o->PatternKind() == int(kProtoGs1Composite)) {
            ASSERT_EQ(o->pdf417Symbols.size(), 1u);
            EXPECT_LE(o->pdf417Symbols[0].rows, BcdPdf417Symbol::kMaxRows) << n;
            EXPECT_LE(o->pdf417Symbols[0].width, 1200) << n;
        } else {
            EXPECT_EQ(o->PatternKind(), 0xFF) << n;
        }
    }
}

TEST(BcdObj, EscapedNotationRoundTrips) {
    // Three high bytes that linear data uses as codes: 0xB0 is written as backslash 0, 0xC1 as
    // backslash H and 0xD1, the FNC1, as backslash a.
    const std::string linear = "\xB0\xC1\xD1";
    EXPECT_EQ(CBcdObj::ChangeCtlCodePAF(linear), "\\0\\H\\a");
    EXPECT_EQ(CBcdObj::ChangeCtlCodePAFRev("\\0\\H\\a"), linear);
    // A backslash before a letter without a meaning is dropped together with that letter. One at
    // the very end has no letter to read and stays as it is.
    EXPECT_EQ(CBcdObj::ChangeCtlCodePAFRev("A\\xB"), "AB");
    EXPECT_EQ(CBcdObj::ChangeCtlCodePAFRev("AB\\"), "AB\\");
    // Bytes without a letter of their own survive a save and load.
    for (unsigned char b : {0xD0, 0xD5, 0xD6, 0xFF}) {
        const std::string s(1, char(b));
        EXPECT_EQ(CBcdObj::ChangeCtlCodePAFRev(CBcdObj::ChangeCtlCodePAF(s)), s) << int(b);
    }
    // In two-dimensional data the codes are bracketed tokens, so whole tokens map to one letter.
    // The plain byte 0x1D has the letter T.
    EXPECT_EQ(CBcdObj::ChangeCtlCodePAF2D(std::string("[FNC1]01\x1D[NUL]")), "\\a01\\T\\0");
    EXPECT_EQ(CBcdObj::ChangeCtlCodePAFRev2D(std::string("\\a01\\T\\0")), std::string("[FNC1]01\x1D[NUL]"));
    // A backslash in the data is doubled. Otherwise the one in front of "[NUL]" would run together
    // with the token's own escape and read back differently.
    EXPECT_EQ(CBcdObj::ChangeCtlCodePAF2D(std::u16string(u"\\[NUL]")), u"\\\\\\0");
    EXPECT_EQ(CBcdObj::ChangeCtlCodePAFRev2D(std::u16string(u"\\\\\\0")), u"\\[NUL]");
}

TEST(BcdObj, NumberingMarkersAreCheckedAndTabled) {
    CBcdObj o;
    EXPECT_TRUE(o.SetBcdData(u"A[>12<]B"));
    EXPECT_EQ(o.data, "A12B");
    ASSERT_EQ(o.numberingAreaCount, 1);
    // Markers are taken out of the data and the area is kept as positions in what remains. The end
    // is exclusive: "12" in "A12B" is 1 to 3.
    EXPECT_EQ(o.numberingAreas[0].bgn, 1);
    EXPECT_EQ(o.numberingAreas[0].end, 3);
    EXPECT_TRUE(CBcdObj::CheckNumCode(u"A[>1", 1, true));
    EXPECT_FALSE(CBcdObj::CheckNumCode(u"A[>", 2, true));
    // An area without a character is refused and leaves the data empty.
    EXPECT_FALSE(o.SetBcdData(u"[><]"));
    EXPECT_EQ(o.data, "");
    // A second opening marker before the first is closed makes the call fail, yet the text is kept
    // without its markers. The inner marker counts, so the area covers just the "2".
    EXPECT_FALSE(o.SetBcdData(u"[>1[>2<]"));
    EXPECT_EQ(o.data, "12");
    ASSERT_EQ(o.numberingAreaCount, 1);
    EXPECT_EQ(o.numberingAreas[0].bgn, 1);
    EXPECT_EQ(o.numberingAreas[0].end, 2);
    std::u16string many;
    for (int k = 0; k < 300; ++k) many += u"[>1<]";
    EXPECT_TRUE(o.SetBcdData(many));
    // The table takes 250 areas. Further markers are still removed from the text, so all 300
    // characters remain while the last 50 are not numbered.
    EXPECT_EQ(o.numberingAreaCount, 250);
    EXPECT_EQ(o.data.size(), 300u);

    // New data leaves no area of the old behind, and a clone carries the
    // areas as they stand.
    const auto unset = [](const CBcdObj& b, int k) {
        return std::as_const(b).numberingAreas[k].bgn == -1 && std::as_const(b).numberingAreas[k].end == -1;
    };
    o.SetBcdData(u"AB");
    EXPECT_EQ(o.numberingAreaCount, 0);
    // The first and the last entry are looked at, to show that the whole table is cleared and not
    // just the part the new text needs.
    EXPECT_TRUE(unset(o, 0) && unset(o, 249));
    o.SetBcdData(u"[>1<]2");
    ASSERT_EQ(o.numberingAreaCount, 1);
    o.barcodeData.protocol = kProtoCode128;
    std::unique_ptr<INxObj> clone(o.Clone());
    auto* copy = dynamic_cast<CBcdObj*>(clone.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->numberingAreaCount, 1);
    EXPECT_EQ(copy->numberingAreas[0].bgn, 0);
    EXPECT_EQ(copy->numberingAreas[0].end, 1);
    // Entries past the count must be free in the clone as well; stale positions there would become
    // live if the count grew.
    EXPECT_TRUE(unset(*copy, 1));
    CBcdObj plain;
    plain.SetBcdData(u"AB");
    std::unique_ptr<INxObj> plainClone(plain.Clone());
    EXPECT_TRUE(unset(*dynamic_cast<CBcdObj*>(plainClone.get()), 0));
}

TEST(BcdObj, NumberingStepsWithCarries) {
    auto c128 = std::make_unique<CBcdObj>(CRect(0, 0, 2000, 720));
    c128->barcodeData.protocol = kProtoCode128;
    c128->SetText(u"[>0098<]", false);
    c128->Numbering(3);
    // 98 + 3 = 101 in a field of four digits. The leading zero stays, and the reader confirms that
    // the symbol was encoded again after the step.
    EXPECT_EQ(c128->data, "0101");
    DecodeOptions opt;
    opt.formats = "Code128";
    const auto d = bcdtest::DecodeLinear(*c128, opt);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.text, "0101");
    struct Case {
        std::u16string text;
        std::string expected;
    } cases[] = {{u"[>Z9<]", "A0"}, {u"[>A-9<]", "B-0"}, {u"[> 9<]", "10"}, {u"[>zz<]", "aa"}};
    for (const auto& c : cases) {
        CBcdObj o;
        o.SetBcdData(c.text);
        o.Numbering(1);
        EXPECT_EQ(o.data, c.expected) << U8(c.text);
    }
    // A step back undoes the step on, though counting down alone would
    // not: a series steps each label on and back.
    for (const auto& [text, steps] :
         {std::pair{u"[> 9<]", 1}, std::pair{u"[>  5<]", 120}, std::pair{u"[>Z9<]", 1}}) {
        CBcdObj o;
        o.SetBcdData(text);
        const std::string before = o.data;
        o.Numbering(steps);
        EXPECT_NE(o.data, before) << U8(text);
        o.Numbering(-steps);
        EXPECT_EQ(o.data, before) << U8(text);
    }
    CBcdObj edited;
    edited.SetBcdData(u"[> 9<]");
    edited.Numbering(1);
    // Writing to the data directly means that the remembered earlier text no longer belongs to it.
    // Stepping back must then count from 11 and not return to " 9".
    edited.data = "11";
    edited.Numbering(-1);
    EXPECT_EQ(edited.data, "10") << "changed between the steps, the data counts down by the rules";
    // The carry passes over the tokens without touching them.
    for (const char16_t* t : {u"[>1[NUL]9<]", u"[>1[FNC1]9<]"}) {
        auto dm = std::make_unique<CBcdObj>(CRect(0, 0, 100, 720));
        dm->barcodeData.protocol = kProtoDataMatrix;
        dm->SetText(t, false);
        dm->Numbering(1);
        // The expected text is derived from the marked one: the opening marker and then the
        // closing marker are cut off, and the outer digits replaced. From "1[NUL]9" this makes
        // "2[NUL]0", since 19 + 1 = 20, with the token as it was.
        std::string expected = U8(t).substr(2);
        expected.resize(expected.size() - 2);
        expected.front() = '2';
        expected.back() = '0';
        EXPECT_EQ(dm->data, expected);
    }
    auto bar = std::make_unique<CBcdObj>(CRect(0, 0, 2000, 720));
    bar->barcodeData.protocol = kProtoCodabar;
    bar->barcodeData.startstopCode = 1;
    bar->SetText(u"[>123<]", false);
    bar->Numbering(1);
    // The start and stop letters belong to the encoding and are not in the data, so numbering sees
    // three digits.
    EXPECT_EQ(bar->data, "124");
    EXPECT_EQ(bar->PatternKind(), int(kProtoCodabar));
}

// Tokens stand on character boundaries: under a Japanese interface a bracket
// that is a trail byte opens no token, and its letters count. Two-byte
// characters pass the carry two bytes on; QR Code's wide tokens are skipped.
TEST(BcdObj, NumberingSkipsTokensOnCharacterBoundaries) {
    const int language = Ngx::m_LangID;
    Ngx::m_LangID = 1041;
    CBcdObj dm(CRect(0, 0, 100, 720));
    dm.barcodeData.protocol = kProtoDataMatrix;
    // Under Shift JIS 0x81 0x5B is one character, so no token begins here and "NUL]" is ordinary
    // text. The bracket at the end is passed over and L steps to M.
    dm.data = "\x81[NUL]";
    dm.numberingAreaCount = 1;
    dm.numberingAreas[0] = {2, 6};
    dm.Numbering(1);
    EXPECT_EQ(dm.data, "\x81[NUM]");
    const std::string kanji = u16stringToString(u"\u65E5", 1041);
    ASSERT_EQ(kanji.size(), 2u);
    dm.data = "1" + kanji + "9";
    dm.numberingAreas[0] = {0, 4};
    // The return value tells how many bytes to the left the carry goes next; the second argument
    // is the step. From the "9" at 3 it moves one place to the trail byte at 2, and from there two
    // places to the "1" at 0, so the two bytes of the kanji stay together.
    EXPECT_EQ(dm.ExecNumbering(3, 1), 1);
    EXPECT_EQ(dm.ExecNumbering(2, 1), 2) << "the trail byte moves the carry past the whole character";
    Ngx::m_LangID = 1033;
    dm.data = "\x81[NUL]";
    dm.numberingAreas[0] = {2, 6};
    dm.Numbering(1);
    EXPECT_EQ(dm.data, "\x81[NUL]") << "a single-byte interface reads the bracket as a token's";
    Ngx::m_LangID = language;

    CBcdObj qr(CRect(0, 0, 100, 720));
    qr.barcodeData.protocol = kProtoQrcode;
    qr.SetBcdData(u"[>1[FNC1]9\u30009<]");
    // The ideographic space steps like a space: "1" and the carry goes on.
    qr.Numbering(1);
    // Read without the token, the number is 1, 9, space, 9. The last 9 becomes 0, the space
    // becomes 1 and still hands the carry on, the next 9 becomes 0 and the 1 becomes 2.
    EXPECT_EQ(qr.wideData, u"2[FNC1]010");
    // Two steps down from 010 give 008. The digit before the token stays 2, as nothing has to be
    // borrowed from it.
    qr.Numbering(-2);
    EXPECT_EQ(qr.wideData, u"2[FNC1]008");
}

// Parentheses mark where identifiers start: a field of variable length that
// another identifier follows is ended by FNC1, once.
TEST(BcdObj, ParenthesesEndVariableLengthFields) {
    const std::string F = "|";
    // Identifiers such as 01, 17, 3103, 11 and 00 have a fixed length and need no ending. In the
    // first row LOT7 is of variable length and followed by (21), so the separator goes in after
    // it; SN42 is last and gets none.
    const struct {
        std::string text, expected;
    } cases[] = {
        {"(01)04912345123459(10)LOT7(21)SN42", "010491234512345910LOT7|21SN42"},
        {"(10)LOT7|(21)SN42", "10LOT7|21SN42"},  // ended by the data already
        {"(17)261231(3103)001750(11)991231(00)123", "1726123131030017501199123100123"},
        {"(8004)AB(400)X", "8004AB|400X"},
        {"(10)A(B)C(21)X", "10ABC|21X"},       // (B) marks no identifier
        {"(10)ABC\r\n(21)X", "10ABC\r\n21X"},  // a line break ends it too
        {"0110ABC(21)X", "0110ABC21X"},        // no identifier marked first
        {"(10)A(12345)B", "10A12345B"},        // five digits mark none
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CBcdObj::RemoveKakkoEndingFields(c.text, F), c.expected) << c.text;
    // The editor's length check counts the FNC1 the setup adds.
    auto o = Make(kProtoEan128, u"(10)LOT7(21)SN42");
    o->barcodeData.autoLengths = false;
    // Without parentheses the fields are 10LOT7 and 21SN42, 6 characters each, and the FNC1
    // between them makes 13. A limit of 12 must therefore refuse the text.
    o->barcodeData.lengths = 13;
    EXPECT_TRUE(o->CheckDataLength2(u"(10)LOT7(21)SN42"));
    o->barcodeData.lengths = 12;
    EXPECT_FALSE(o->CheckDataLength2(u"(10)LOT7(21)SN42"));
}

TEST(BcdObj, CheckDataWorksOnACloneAndAppliesLengthRules) {
    auto o = Make(kProtoCode39, u"ABC");
    o->barcodeData.autoLengths = false;
    o->barcodeData.lengths = 5;
    const std::string before = o->data;
    // With automatic lengths off, exactly five characters pass: four and six are both refused. An
    // opening marker that is not closed fails too.
    EXPECT_TRUE(o->CheckData(u"12345"));
    EXPECT_FALSE(o->CheckData(u"1234"));
    EXPECT_FALSE(o->CheckData(u"123456"));
    EXPECT_FALSE(o->CheckData(u"[>1"));
    // The checks must leave the object as it was, whether they passed or not, since an editor may
    // ask before the user has confirmed anything.
    EXPECT_EQ(o->data, before);
    auto imb = Make(kProtoImb, u"");
    // Intelligent Mail takes 20 tracking digits, alone or with a routing code behind them, so 21
    // is not a possible length.
    EXPECT_TRUE(imb->CheckDataLength2(std::u16string(20, u'1')));
    EXPECT_FALSE(imb->CheckDataLength2(std::u16string(21, u'1')));
}

// Linear data is single bytes whose high ones are the control codes and
// FNC1 to FNC4. A character past Latin-1 would go in as the interface code
// page's bytes: half-width katakana under a Japanese interface, or a lead
// byte under a Chinese one, would print as control codes. Such data is
// refused; the control codes themselves are not.
TEST(BcdObj, LinearDataRefusesCharactersPastLatin1) {
    const int kept = Ngx::m_LangID;
    const struct {
        int language;
        std::u16string text;
        bool accepted;
    } cases[] = {
        {1041, u"X\uFF71Y", false},                              // half-width katakana: 0xB1, SOH
        {1041, u"X\uFF9FY", false}, {2052, u"X\u7646Y", false},  // lead byte 0xB0, NUL
        {1033, u"X\u20ACY", false}, {1041, u"X\u00B1Y", true},   // SOH as the control-code picker puts it
        {1041, u"ABC123", true},
    };
    for (unsigned protocol : {kProtoCode128, kProtoEan128}) {
        for (const auto& c : cases) {
            Ngx::m_LangID = c.language;
            // The starting text is good for both protocols, so a refusal can come only from the
            // text being checked.
            auto o = Make(protocol, u"(01)12345678901231");
            // GS1-128 needs an identifier in front, so the lot number's is added there. The
            // pointer difference in the message gives the row of the table that failed.
            EXPECT_EQ(o->CheckData(protocol == kProtoEan128 ? u"(10)" + c.text : c.text), c.accepted)
                << protocol << " language " << c.language << " case " << &c - cases;
        }
    }
    Ngx::m_LangID = kept;
}

// Symbols no decoder reads equal the reference encoder's modules.
TEST(BcdObj, UndecodableSymbolsEqualZint) {
    auto limited = std::make_unique<CBcdObj>(CRect(0, 0, 100, 720));
    limited->barcodeData.protocol = kProtoRss;
    limited->databarData.model = 4;
    limited->SetText(u"1234567890", false);
    ASSERT_EQ(limited->PatternKind(), int(kProtoRss));
    auto ours = bcdtest::PatternRows(limited->databarData.symbolPattern);
    // The object fills ten digits up to 13 by itself, while zint is given the filled number.
    auto ref = nuvex::testing::ZintEncode(BARCODE_DBAR_LTD, "0001234567890");
    ASSERT_TRUE(ref.ok) << ref.error;
    ASSERT_EQ(ours.size(), 1u);
    // The object's row can run on past the end of zint's, so the comparison covers the length of
    // the reference.
    EXPECT_EQ(ours[0].substr(0, ref.rows[0].size()), ref.rows[0]);

    auto stacked = std::make_unique<CBcdObj>(CRect(0, 0, 100, 720));
    stacked->barcodeData.protocol = kProtoRss;
    stacked->databarData.model = 2;
    stacked->SetText(u"1234567890", false);
    ASSERT_EQ(stacked->PatternKind(), int(kProtoRss));
    ours = bcdtest::PatternRows(stacked->databarData.symbolPattern);
    ref = nuvex::testing::ZintEncode(BARCODE_DBAR_STK, "0001234567890");
    ASSERT_TRUE(ref.ok) << ref.error;
    // The stacked form has a separator between its halves, and zint lists it as a row too. The
    // counts must be equal before rows are compared by index.
    ASSERT_EQ(ours.size(), ref.rows.size());
    for (size_t r = 0; r < ours.size(); ++r)
        EXPECT_EQ(ours[r].substr(0, ref.rows[r].size()), ref.rows[r]) << r;

    auto imb = Make(kProtoImb, u"01234567094987654321");
    ASSERT_EQ(imb->PatternKind(), int(kProtoImb));
    ref = nuvex::testing::ZintEncode(BARCODE_USPS_IMAIL, "01234567094987654321");
    ASSERT_TRUE(ref.ok && ref.rows.size() == 3) << ref.error;
    std::string zintLetters, ourLetters;
    // Bars stand in every other column. A bar in the upper row is an ascender and one in the lower
    // row a descender; both make F, one alone A or D, and neither T.
    for (size_t c = 0; c < ref.rows[1].size(); c += 2) {
        const bool asc = ref.rows[0][c] == '1', desc = ref.rows[2][c] == '1';
        zintLetters += asc ? (desc ? 'F' : 'A') : (desc ? 'D' : 'T');
    }
    // The first element holds the number of bars and their codes follow, from 1 for F to 4 for T.
    // The clamp keeps the index inside the five letters of the lookup string, where "?" stands for
    // a code of 0.
    const int16_t* bars = imb->imbBars.get();
    for (int b = 0; b < bars[0]; ++b) ourLetters += "?FADT"[std::clamp<int>(bars[1 + b], 0, 4)];
    EXPECT_EQ(ourLetters, zintLetters);
}

TEST(BcdObj, PropertiesClampAndMapMicroQr) {
    PanelDefaultsGuard guard;
    CBcdObj o;
    _BarcodeProperty p;
    o.GetProperties(p);
    p.protocol = kProtoPdf417;
    p.pdf417Data.rowAuto = p.pdf417Data.columnAuto = false;
    // Each row is given as rows, columns and the columns expected. The limit is 928 codewords in a
    // symbol: 928 / 40 = 23 and 928 / 31 = 29, while 30 x 30 = 900 fits. Columns also stay between
    // 1 and 30.
    const int cases[][3] = {{40, 30, 23}, {31, 30, 29}, {30, 30, 30}, {10, 100, 30}, {2, 0, 1}};
    for (const auto& c : cases) {
        p.pdf417Data.row = c[0];
        p.pdf417Data.column = c[1];
        o.SetProperties(p);
        EXPECT_EQ(o.pdf417Data.column, c[2]) << c[0] << "x" << c[1];
    }
    // The last case asked for 2 rows, and 3 is the least a PDF417 symbol has.
    EXPECT_EQ(o.pdf417Data.row, 3);
    // Micro QR is a protocol in the property record but a model of QR Code in the object. Level
    // and version are brought down to what the small symbols offer, from 3 to 2 and from 6 to 4.
    p.protocol = kProtoMicroQr;
    p.qrcodeData.eccLevel = 3;
    p.qrcodeData.version = 6;
    p.data = u"123";
    o.SetProperties(p);
    EXPECT_EQ(o.barcodeData.protocol, int(kProtoQrcode));
    EXPECT_EQ(o.qrcodeData.model, 2);
    EXPECT_EQ(o.qrcodeData.eccLevel, 2);
    EXPECT_EQ(o.qrcodeData.version, 4);
    p.protocol = kProtoUpcA;
    p.barcodeData.length = 5;
    p.barcodeData.checkDigit = false;
    p.data = u"A[>12<]B";
    o.SetProperties(p);
    // UPC-A fixes its own length and check digit, so the 5 and the false sent in the record are
    // overruled.
    EXPECT_EQ(o.barcodeData.lengths, 11);
    EXPECT_TRUE(o.barcodeData.checkDigit);
    o.GetProperties(p);
    // The data has letters that UPC-A cannot encode. It is still kept and comes back with the
    // markers rebuilt from the numbering table.
    EXPECT_EQ(p.data, u"A[>12<]B");
    EXPECT_EQ(p.protocol, int(kProtoUpcA));
}

TEST(BcdObj, PropertyRecordWidthCodesColumnsAndImbLength) {
    PanelDefaultsGuard guard;
    CBcdObj o;
    _BarcodeProperty p;
    o.GetProperties(p);
    // Record width to code and back: 6, 8, 12, 16 survive, anything else is 12.
    const int widths[][3] = {{6, 0, 6}, {8, 1, 8}, {12, 2, 12}, {16, 3, 16}, {10, 2, 12}, {0, 2, 12}};
    p.protocol = kProtoRss;
    p.data = u"0001234567890";
    for (const auto& w : widths) {
        p.databarData.width = w[0];
        p.barcodeData.width = w[0];
        o.SetProperties(p);
        EXPECT_EQ(o.databarData.barWidth, w[1]) << w[0];
        EXPECT_EQ(o.barcodeData.barWidth, w[1]) << w[0];
        _BarcodeProperty back;
        o.GetProperties(back);
        EXPECT_EQ(back.databarData.width, w[2]) << w[0];
        EXPECT_EQ(back.barcodeData.width, w[2]) << w[0];
    }
    // Even counts from 2 to 20 are kept. Odd, negative, zero and larger values all become 4.
    const int columns[][2] = {{2, 2}, {20, 20}, {8, 8}, {0, 4}, {3, 4}, {22, 4}, {-2, 4}};
    for (const auto& c : columns) {
        p.databarData.expColum = c[0];
        o.SetProperties(p);
        EXPECT_EQ(o.databarData.column, c[1]) << c[0];
    }
    // Only the block of the object's own protocol is taken over.
    const int compositeBefore = o.gs1CompositeData.column;
    p.gS1CompositeData.expColum = 12;
    o.SetProperties(p);
    EXPECT_EQ(o.gs1CompositeData.column, compositeBefore);

    // The record counts IMB data without the 20 tracking digits.
    p.protocol = kProtoImb;
    p.barcodeData.length = 5;
    p.data = u"0123456709498765432101234";
    o.SetProperties(p);
    // Five routing digits in the record become 5 + 20 = 25 on the object, and GetProperties takes
    // the 20 off again.
    EXPECT_EQ(o.barcodeData.lengths, 25);
    o.GetProperties(p);
    EXPECT_EQ(p.barcodeData.length, 5);

    // Aztec flags come back as booleans and the message id travels.
    p.protocol = kProtoAztec;
    p.aztecCodeData.joint = true;
    p.aztecCodeData.jointCount = 2;
    p.aztecCodeData.messageID = u"MSG";
    p.data = u"HELLO";
    o.SetProperties(p);
    EXPECT_EQ(o.aztecCodeData.joint, 1);
    _BarcodeProperty back;
    o.GetProperties(back);
    EXPECT_TRUE(back.aztecCodeData.joint);
    EXPECT_EQ(back.aztecCodeData.messageID, u"MSG");
    EXPECT_EQ(back.data, u"HELLO");
}

TEST(BcdObj, InterfaceAnswers) {
    PanelDefaultsGuard guard;
    CBcdObj o;
    IBcdObj& bcd = o;
    EXPECT_FALSE(bcd.LoadUserInformation(true));
    EXPECT_TRUE(bcd.IsAtrEnable(0x01));
    EXPECT_TRUE(bcd.IsAtrEnable(0x40));
    // The label-object base offers bits 12 and 13; barcodes do not.
    EXPECT_FALSE(bcd.IsAtrEnable(0x3000));
    EXPECT_FALSE(bcd.IsAtrEnable(0x80));
    _BarcodeProperty p;
    bcd.GetProperties(p);
    p.protocol = kProtoCode128;
    p.barcodeData.lengthAuto = true;
    p.data = u"ABC";
    bcd.SetProperties(p);
    EXPECT_EQ(o.PatternKind(), int(kProtoCode128));
    EXPECT_TRUE(bcd.CheckData(u"XYZ"));
    EXPECT_EQ(o.data, "ABC");
    // SetProperties on an object outside a document also changes the panel's defaults, so the next
    // new object starts as Code 128. The guard at the top undoes this for later tests.
    CBcdObj fresh;
    EXPECT_EQ(fresh.barcodeData.protocol, int(kProtoCode128));

    // Two-dimensional byte data comes back in the interface code page, linear data byte by byte.
    Ngx::m_LangID = 1041;
    auto pdf = Make(kProtoPdf417, u"A[>1<]\u4E9C\uFF71");
    // In Shift JIS the kanji takes two bytes and the half-width katakana one. The single area has
    // to be placed again around the "1" when the bytes are turned back into text.
    EXPECT_EQ(pdf->data, "A1\x88\x9F\xB1");
    pdf->GetProperties(p);
    EXPECT_EQ(p.data, u"A[>1<]\u4E9C\uFF71");
    // Linear data maps each character to the byte of the same value, whatever the interface
    // language is.
    auto linear = Make(kProtoCode128, u"A\u00C1");
    linear->GetProperties(p);
    EXPECT_EQ(p.data, u"A\u00C1");
    // An interface language whose 8-bit text is UTF-8 (Georgian) gives each
    // character back whole, not byte by byte.
    Ngx::m_LangID = 1079;
    ASSERT_EQ(LangIdToCharSet(Ngx::m_LangID), "UTF-8");
    auto utf8 = Make(kProtoPdf417, u"A[>\u00E9<]\u10D0\U0001F600");
    // The marked letter takes two bytes, so the area is 1 to 3 in the data. When the text is
    // rebuilt, the closing marker must fall behind the whole letter and not between its bytes.
    EXPECT_EQ(utf8->data, "A\xC3\xA9\xE1\x83\x90\xF0\x9F\x98\x80");
    utf8->GetProperties(p);
    EXPECT_EQ(p.data, u"A[>\u00E9<]\u10D0\U0001F600");
    Ngx::m_LangID = 0;
}

TEST(BcdObj, QueriesLanguagesAndTableConversions) {
    auto dm = Make(kProtoDataMatrix, u"1");
    EXPECT_EQ(dm->QueryObject(30, 0x200, 0), 0x402);
    auto post = Make(kProtoNewpost, u"1234567");
    EXPECT_EQ(post->QueryObject(30, 0x200, 0), 0);
    EXPECT_EQ(post->QueryObject(22, 0, 0), 0xC5);
    // Routing codes make 25 a valid length for Intelligent Mail, but not 26.
    EXPECT_TRUE(dm->CheckDataLength(kProtoImb, 25, 0));
    EXPECT_FALSE(dm->CheckDataLength(kProtoImb, 26, 0));
    EXPECT_FALSE(dm->CheckDataLength(kProtoNewpost, 0, 0));
    Ngx::m_LangID = 1041;
    // An unspecified code page follows the interface when that is Japanese; under 1033, further
    // down, 0 comes back.
    EXPECT_EQ(CBcdObj::MBCStoLangID(0), 1041);
    CBcdObj qr;
    qr.numberingAreaCount = 1;
    qr.numberingAreas[0] = {3, 5};
    _BCDNUMBERINGTBL bytes[1], back[1];
    const std::u16string text = u"A\u65E5\u672C12";
    // The area covers "12", characters 3 to 5. In Shift JIS the two kanji before it take two bytes
    // each, so it begins at byte 1 + 2 + 2 = 5.
    ASSERT_EQ(qr.W2ANumTbl(text, 932, bytes), 1);
    EXPECT_EQ(bytes[0].bgn, 5);
    EXPECT_EQ(bytes[0].end, 7);
    qr.numberingAreas[0] = bytes[0];
    // The way back needs the byte positions in the object, so they are put there first. Characters
    // 3 to 5 must come out again.
    qr.A2WNumTbl(u16stringToString(text, 1041), 932, back);
    EXPECT_EQ(back[0].bgn, 3);
    EXPECT_EQ(back[0].end, 5);
    Ngx::m_LangID = 1033;
    EXPECT_EQ(CBcdObj::MBCStoLangID(0), 0);
    Ngx::m_LangID = 0;
    // The answer describes the byte at the given index: 1 for a single-byte character, 2 for a
    // lead byte, 3 for a trail byte and 0 for an index outside the text.
    EXPECT_EQ(CBcdObj::GetCodeType("AB", 1, 0), 1);
    EXPECT_EQ(CBcdObj::GetCodeType("AB", -1, 0), 0);
    EXPECT_EQ(CBcdObj::GetCodeType("abcd\x88\x9F", 4, 932), 2);
    EXPECT_EQ(CBcdObj::GetCodeType("abcd\x88\x9F", 5, 932), 3);
}

// The QR setup's splitting, separator removal and sizes, read back by the decoder.
TEST(BcdObj, QrCodeSetupEdgeCases) {
    auto qr = [](const std::function<void(CBcdQrcodeData&)>& set, const std::u16string& text) {
        auto o = std::make_unique<CBcdObj>(CRect(0, 0, 100, 720));
        o->barcodeData.protocol = kProtoQrcode;
        set(o->qrcodeData);
        o->SetText(text, false);
        return o;
    };
    auto decoded = [](const CBcdObj& o, int k) {
        // Each symbol of a joined set has its own side, so the side is looked up by index instead
        // of being taken from the first.
        const int side = o.symbolSides[k];
        return Decode(RenderMatrix(bcdtest::Matrix(o, k, side, side)), {"QRCode"}).text;
    };
    // More symbols than characters: no symbol.
    auto many = qr(
        [](CBcdQrcodeData& d) {
            d.joint = true;
            d.jointCount = 5;
        },
        u"ABC");
    EXPECT_EQ(many->PatternKind(), 0xFF);
    // Comma and hyphen removed; with return, a lone CR or LF stays.
    auto cut = qr(
        [](CBcdQrcodeData& d) {
            d.separate = true;
            d.removeCharKind = 1 | 8;
        },
        u"12-34,56");
    ASSERT_EQ(cut->PatternKind(), int(kProtoQrcode));
    EXPECT_EQ(decoded(*cut, 0), "123456");
    auto lines = qr(
        [](CBcdQrcodeData& d) {
            d.separate = true;
            d.removeCharKind = 16;
        },
        u"A\r\nB\rC\nD");
    ASSERT_EQ(lines->PatternKind(), int(kProtoQrcode));
    // A removed return is the pair CR LF. A single CR or LF is data and has to survive.
    EXPECT_EQ(decoded(*lines, 0), "AB\rC\nD");
    // Modes 2 and 3 keep the data in one symbol.
    auto one = qr(
        [](CBcdQrcodeData& d) {
            d.joint = true;
            d.jointCount = 3;
            d.jointAuto = false;
            d.mode = 2;
        },
        u"ABCDEFGH");
    ASSERT_EQ(one->PatternKind(), int(kProtoQrcode));
    // Mode 2 overrides the request for three joined symbols.
    EXPECT_EQ(one->symbolCount, 1);
    // A Shift JIS text split over two symbols keeps every character whole.
    auto sjis = qr(
        [](CBcdQrcodeData& d) {
            d.mbcs = 932;
            d.joint = true;
            d.jointCount = 2;
            d.jointAuto = false;
        },
        u"A\u65E5\u672C");
    ASSERT_EQ(sjis->PatternKind(), int(kProtoQrcode));
    EXPECT_EQ(sjis->symbolRanges[0].length + sjis->symbolRanges[1].length, 5);
    // One byte for the letter and two for each kanji make five. A cut after an odd count, 1 or 3,
    // lies between characters; an even one would tear a kanji apart.
    EXPECT_EQ(sjis->symbolRanges[0].length % 2, 1) << "the split falls between characters";
    // Two stacked symbols of 21 modules, 8 apart, in the fixed draw mode.
    const bool mode = Ngx::m_bBcdRealDraw;
    // Real drawing is switched off so that module sizes do not depend on the printer's dots. The
    // old value is put back right after the symbol has been sized.
    Ngx::m_bBcdRealDraw = false;
    auto stacked = qr(
        [](CBcdQrcodeData& d) {
            d.joint = true;
            d.jointCount = 2;
            d.jointAuto = false;
            d.jointVertically = true;
            d.jointSpace = 8;
            d.cellSize = 3;
            d.verAuto = false;
            d.version = 1;
        },
        u"AB");
    Ngx::m_bBcdRealDraw = mode;
    ASSERT_EQ(stacked->PatternKind(), int(kProtoQrcode));
    EXPECT_EQ(stacked->matrixWidth, 21);
    EXPECT_EQ(stacked->matrixHeight, 42);
    // Two symbols of 21 modules, 4 of margin and 8 of space make 54 modules. With a cell size of 3
    // and 4 units for each step, a module is 12 units and the height 648.
    EXPECT_EQ(stacked->m_rect.Height(), (42 + 4 + 8) * 3 * 4);
    EXPECT_EQ(stacked->m_rect.Width(), (21 + 4) * 3 * 4);
    // A quarter turn puts the width down.
    auto turned = std::make_unique<CBcdObj>(CRect(0, 0, 100, 720));
    turned->barcodeData.protocol = kProtoQrcode;
    turned->Rotate(90);
    turned->qrcodeData.joint = true;
    turned->qrcodeData.jointCount = 2;
    turned->qrcodeData.jointAuto = false;
    turned->SetText(u"ABCD", false);
    ASSERT_EQ(turned->PatternKind(), int(kProtoQrcode));
    // The object has no document, so its resolution is 360. The two symbols stand side by side
    // before the turn, which makes the long side run down afterwards.
    EXPECT_EQ(turned->m_rect.Height(), turned->GetQrWidthEx(turned->qrcodeData.cellSize, 360));
    EXPECT_EQ(turned->m_rect.Width(), turned->GetQrHeightEx(turned->qrcodeData.cellSize, 360));
    EXPECT_GT(turned->m_rect.Height(), turned->m_rect.Width());
}

// The values each protocol fixes in a property record's linear block, whatever was sent.
TEST(BcdObj, ProtocolFixedValuesOfARecord) {
    struct Case {
        unsigned protocol;
        int length;
        bool checkDigit, lengthAuto, showChar;
        int ratio;
    };
    // Sent: length 5, check digit off, automatic length and text on, ratio 0.
    const Case cases[] = {
        {kProtoUpcA, 11, true, false, true, 0},   {kProtoUpcE, 6, true, false, true, 0},
        {kProtoEan13, 12, true, false, true, 0},  {kProtoEan8, 7, true, false, true, 0},
        {kProtoIsbn2, 14, true, false, true, 0},  {kProtoIsbn5, 17, true, false, true, 0},
        {kProtoCode128, 5, true, true, true, 0},  {kProtoEan128, 5, true, true, true, 0},
        {kProtoPostnet, 5, true, true, false, 0}, {kProtoLaser, 5, true, true, true, 2},
        {kProtoImb, 5, false, true, false, 0},    {kProtoNewpost, 99, true, true, false, 0},
        {kProtoCode39, 5, false, true, true, 0},  {kProtoRss, 5, false, true, true, 0},
    };
    for (const Case& c : cases) {
        _BarcodeProperty p;
        p.protocol = int32_t(c.protocol);
        p.barcodeData.length = 5;
        // Intelligent Mail is the protocol that switches the check digit off, so it is sent as on
        // there; otherwise the change would not be visible.
        p.barcodeData.checkDigit = c.protocol == kProtoImb;
        p.barcodeData.lengthAuto = true;
        p.barcodeData.showChar = true;
        CBcdObj::SetProtocolFixedValue(p);
        EXPECT_EQ(p.barcodeData.length, c.length) << c.protocol;
        EXPECT_EQ(p.barcodeData.checkDigit, c.checkDigit) << c.protocol;
        EXPECT_EQ(p.barcodeData.lengthAuto, c.lengthAuto) << c.protocol;
        EXPECT_EQ(p.barcodeData.showChar, c.showChar) << c.protocol;
        EXPECT_EQ(p.barcodeData.ratio, c.ratio) << c.protocol;
    }
}

// A composite's linear part is counted with the composite set's own
// parenthesis removal, not the linear set's.
TEST(BcdObj, CompositeLengthTakesItsOwnParenthesisRemoval) {
    CBcdObj o(CRect(0, 0, 100, 720));
    o.barcodeData.protocol = kProtoGs1Composite;
    o.gs1CompositeData.model = 22;  // GS1-128 with CC-A
    o.gs1CompositeData.autoLengths = false;
    o.gs1CompositeData.lengths = 4;
    o.barcodeData.removeParentheses = false;
    o.gs1CompositeData.removeParentheses = true;
    // The two flags are set against each other, so the result shows which is read. Without
    // parentheses "(01)12" has 4 characters and meets the limit; with them it has 6 and fails.
    EXPECT_TRUE(o.CheckDataLength2(u"(01)12\r\n991234"));
    o.barcodeData.removeParentheses = true;
    o.gs1CompositeData.removeParentheses = false;
    EXPECT_FALSE(o.CheckDataLength2(u"(01)12\r\n991234"));
    EXPECT_FALSE(o.CheckDataLength2(u"(01)12"));
}

// Copying attributes from another barcode takes the settings of the record's
// linear, PDF417, QR Code and Data Matrix blocks, not the other sets or the data.
TEST(BcdObj, CopyAttributesTakesTheRecordsSettings) {
    CBcdObj source(CRect(0, 0, 100, 720));
    source.barcodeData.protocol = kProtoCode128;
    source.barcodeData.barWidth = 3;
    source.pdf417Data.aspect = 4;
    source.qrcodeData.cellSize = 6;
    source.dataMatrixData.cellSize = 2;
    source.databarData.model = 4;
    source.aztecCodeData.cellSize = 6;
    source.maxiCodeData.jointSpace = 9;
    source.gs1CompositeData.model = 20;
    source.m_pen.m_width = tagPOINT{7, 7};
    source.SetText(u"SOURCE", false);

    CBcdObj target(CRect(0, 0, 100, 720));
    target.SetText(u"KEEP", false);
    ASSERT_EQ(target.PatternKind(), int(kProtoCode39));
    // The values the target had before copying are kept, because the blocks outside the record
    // must still equal them afterwards.
    const CBcdRssData rss = target.databarData;
    const int aztecCell = target.aztecCodeData.cellSize, maxiSpace = target.maxiCodeData.jointSpace,
              compositeModel = target.gs1CompositeData.model;
    const tagPOINT pen = target.m_pen.m_width;
    // The flags hold bit 1 together with bit 31. The second call passes bit 1 alone, and then the
    // pen of the source is taken over as well.
    EXPECT_TRUE(target.CopyAttributes(&source, 0x80000002u));
    EXPECT_EQ(target.barcodeData.protocol, int32_t(kProtoCode128));
    EXPECT_EQ(target.barcodeData.barWidth, 3);
    EXPECT_EQ(target.pdf417Data.aspect, 4);
    EXPECT_EQ(target.qrcodeData.cellSize, 6);
    EXPECT_EQ(target.dataMatrixData.cellSize, 2);
    EXPECT_EQ(target.databarData.model, rss.model);
    EXPECT_EQ(target.aztecCodeData.cellSize, aztecCell);
    EXPECT_EQ(target.maxiCodeData.jointSpace, maxiSpace);
    EXPECT_EQ(target.gs1CompositeData.model, compositeModel);
    // The data stays the target's own, so the Code 128 symbol made after the copy encodes "KEEP".
    EXPECT_EQ(target.data, "KEEP");
    EXPECT_EQ(target.PatternKind(), int(kProtoCode128)) << "the symbol is made again";
    EXPECT_EQ(target.m_pen.m_width.x, pen.x) << "bit 31 leaves the object's own attributes";
    EXPECT_TRUE(target.CopyAttributes(&source, 0x2u));
    EXPECT_EQ(target.m_pen.m_width.x, 7);
}

TEST(BcdObj, QrCodeLengthLimit) {
    auto o = std::make_unique<CBcdObj>(CRect(0, 0, 100, 720));
    o->barcodeData.protocol = kProtoQrcode;
    o->qrcodeData.eccLevel = 0;
    // 7089 digits fill the largest QR symbol at the lowest correction level. Version 40 has 21 + 4
    // * 39 = 177 modules a side, and one digit more has no larger version to go to.
    o->SetText(std::u16string(7089, u'7'), false);
    EXPECT_EQ(o->PatternKind(), int(kProtoQrcode));
    EXPECT_EQ(o->symbolSides[0], 177);
    o->SetText(std::u16string(7090, u'7'), false);
    EXPECT_EQ(o->PatternKind(), 0xFF);
}

// The composite's linear part takes the lengths of its model's symbology, by pairs of models.
TEST(BcdGs1CompositeData, LinearLengthsByModel) {
    struct Case {
        int model, length;
        bool allowed;
    };
    // Two models in a row share a symbology, as 14 and 15 do with 12 digits. Models outside the
    // table, such as 26 and -2, are checked with the DataBar range of 3 to 15.
    const Case cases[] = {
        {0, 3, true},    {0, 2, false},   {9, 15, true},   {9, 16, false}, {10, 74, true},  {13, 1, true},
        {13, 75, false}, {14, 12, true},  {15, 13, false}, {16, 7, true},  {17, 8, false},  {18, 11, true},
        {19, 12, false}, {20, 6, true},   {21, 7, false},  {22, 48, true}, {24, 49, false}, {24, 1, true},
        {26, 15, true},  {26, 16, false}, {-2, 3, true},
    };
    CBcdGs1CompositeData set;
    CBcdObj object;
    for (const Case& c : cases) {
        EXPECT_EQ(set.CheckDataLength(kProtoGs1Composite, c.length, c.model), c.allowed)
            << c.model << " " << c.length;
        EXPECT_EQ(object.CheckDataLength(kProtoGs1Composite, c.length, c.model), c.allowed)
            << c.model << " " << c.length;
    }
    int low = -1, high = -1;
    EXPECT_TRUE(CBcdGs1CompositeData::GetDataLengthModel(low, high, 26));
    // The call returns true for model 26 without writing to its outputs, so a caller has to set
    // both limits beforehand.
    EXPECT_EQ(low, -1) << "a model past the table sets nothing";
    EXPECT_TRUE(CBcdRssData::GetDataLengthModel(low, high, 5));
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 74);
    const int modules[4] = {6, 8, 12, 16};
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(CBcdGs1CompositeData::GetWidthAsPdf417(index), modules[index]);
}

// The composite encoding on its own: the array, its length and the text.
TEST(BcdGs1CompositeData, CreateImageDataGivesArrayCountAndText) {
    int16_t* array = nullptr;
    int count = 0;
    std::u16string text;
    ASSERT_TRUE(
        CBcdGs1CompositeData::CreateImageData(&array, &count, &text, "490123456789", "991234-abcd", 0, 0));
    ASSERT_NE(array, nullptr);
    // The array begins with the width in modules and the offset of the separator block. That block
    // opens with its own row count, followed by its rows, which are the last thing in the array;
    // this gives the total length checked below.
    const int w = array[0], separator = array[1];
    EXPECT_GT(w, 0);
    EXPECT_EQ(count, separator + array[separator] * w + 1);
    EXPECT_EQ(text, u"4901234567894");
    // The array comes from the C allocator and belongs to the caller, so it must be released with
    // free and not with delete.
    std::free(array);
    EXPECT_TRUE(
        CBcdGs1CompositeData::CreateImageData(nullptr, nullptr, nullptr, "490123456789", "99AB", 0, 0));
    // A composite needs both parts, so an empty component fails even though the linear data is
    // good.
    EXPECT_FALSE(CBcdGs1CompositeData::CreateImageData(nullptr, nullptr, &text, "490123456789", "", 0, 0));
    ASSERT_TRUE(CBcdGs1CompositeData::CreateImageData(nullptr, nullptr, &text, "010001234567890",
                                                      "991234-abcd", 8, 0));
    // Model 8 takes 13 digits after "01" and the text shows the check digit 5 that was added.
    EXPECT_EQ(text, u"(01)00012345678905");
}

// A CC-C component over a GS1-128 part of 200 digits fills 30 columns of
// 1164 modules: its linear block starts past offset 32767.
TEST(BcdGs1CompositeData, WideCompositeBlocksPastSignedRange) {
    const std::string linear = "0104912345123459" + std::string(184, '1');
    std::string composite;
    while (composite.size() < 2200) composite += "99" + std::string(80, '7');
    // Fields of 82 characters do not add up to 2200, so the last one is cut to reach the length
    // exactly.
    composite.resize(2200);

    int16_t* array = nullptr;
    int count = 0;
    ASSERT_TRUE(CBcdGs1CompositeData::CreateImageData(&array, &count, nullptr, linear, composite, 24, 0));
    std::unique_ptr<int16_t, decltype(&std::free)> owned(array, &std::free);
    // Offsets are stored in 16-bit signed elements. Past 32767 they read as negative, 40000 as
    // -25536, so they have to be read through uint16_t.
    const int w = array[0], separator = uint16_t(array[1]), linearAt = uint16_t(array[2]);
    ASSERT_GT(linearAt, 32767);
    EXPECT_EQ(count, separator + array[separator] * w + 1);

    CBcdObj o(CRect(0, 0, 100, 720));
    o.barcodeData.protocol = kProtoGs1Composite;
    o.gs1CompositeData.model = 24;
    o.SetText(stringToU16string(linear + "\r\n" + composite, 0), false);
    ASSERT_EQ(o.PatternKind(), int(kProtoGs1Composite));
    ASSERT_EQ(o.pdf417Symbols.size(), 1u);
    const auto rows = bcdtest::Pdf417Rows(o.pdf417Symbols[0]);
    // The component rows begin at element 3, behind the three header values, and end where the
    // linear block starts. The distance divided by the width is their number.
    ASSERT_EQ(int(rows.size()), (linearAt - 3) / w);
    for (size_t r = 0; r < rows.size(); ++r) {
        std::string expected;
        for (int m = 0; m < w; ++m) expected += array[3 + int(r) * w + m] == 1 ? '1' : '0';
        EXPECT_EQ(rows[r], expected) << r;
    }
    const auto linearRows = bcdtest::PatternRows(o.gs1CompositeData.linearData.symbolPattern);
    ASSERT_EQ(linearRows.size(), 1u);
    std::string expected;
    for (int m = 0; m < w; ++m) expected += array[linearAt + m] == 1 ? '1' : '0';
    EXPECT_EQ(linearRows[0], expected);
}

// DataBar Omnidirectional, Truncated and Limited composites take one linear
// module more than their first row; the stacked, expanded and EAN/UPC ones none.
TEST(BcdGs1CompositeData, LinearExtraModulesByModel) {
    // A composite model, a text that suits its linear part, and the extra modules expected after
    // the encoding.
    struct Case {
        int model;
        std::u16string text;
        int extra;
    };
    const Case cases[] = {
        {0, u"0001234567890\r\n991234-abcd", 1}, {2, u"0001234567890\r\n991234-abcd", 1},
        {3, u"0001234567890\r\n991234-abcd", 1}, {4, u"0001234567890\r\n991234-abcd", 0},
        {8, u"0001234567890\r\n991234-abcd", 1}, {10, u"0001234567890\r\n991234-abcd", 0},
        {14, u"490123456789\r\n991234-abcd", 0}, {16, u"4901234\r\n991234-abcd", 0},
    };
    for (const Case& c : cases) {
        auto o = std::make_unique<CBcdObj>(CRect(0, 0, 100, 720));
        o->barcodeData.protocol = kProtoGs1Composite;
        o->gs1CompositeData.model = c.model;
        o->SetText(c.text, false);
        ASSERT_EQ(o->PatternKind(), int(kProtoGs1Composite)) << c.model;
        EXPECT_EQ(o->gs1CompositeData.linearExtraModules, c.extra) << c.model;
    }
}

// The data check follows the set's own model and splits at CR LF; the setup
// fills short EAN/UPC parts only with zeroFill.
TEST(BcdGs1CompositeData, CheckAndSetupEdges) {
    CBcdGs1CompositeData set;
    std::string out;
    set.model = 14;  // EAN-13: digits only
    EXPECT_TRUE(
        set.CheckData(kProtoGs1Composite, "490123456789\r\nABC", out, false, false, 0, true, false, 0));
    EXPECT_EQ(out, "490123456789\r\nABC");
    set.model = 0;  // DataBar: without the bare-GTIN flag the "01" is asked for
    // The model passed as an argument is 14, which would accept plain digits. The set says 0,
    // where a number needs its "01", and that decides.
    EXPECT_FALSE(
        set.CheckData(kProtoGs1Composite, "490123456789\r\nABC", out, false, false, 14, false, false, 0))
        << "the set's model decides, not the argument";
    EXPECT_TRUE(set.CheckData(kProtoGs1Composite, "0112345\r\nABC", out, false, false, 14, false, false, 0));
    EXPECT_TRUE(set.CheckData(kProtoGs1Composite, "12345\r\nABC", out, false, false, 14, true, false, 0));
    EXPECT_FALSE(set.CheckData(kProtoGs1Composite, "12345\r\nAB", out, false, false, 0, true, false, 0))
        << "a composite part of 2 characters";
    EXPECT_FALSE(set.CheckData(kProtoGs1Composite, "12345\r\n", out, false, false, 0, true, false, 0));
    EXPECT_FALSE(set.CheckData(kProtoGs1Composite, "12345ABC", out, false, false, 0, true, false, 0));
    std::string linear, composite;
    // A lone CR does not part the data, and the component comes back empty. In the next call the
    // first CR LF is the one that splits, and a later one stays in the component.
    EXPECT_FALSE(CBcdGs1CompositeData::SplitString("12345\r", linear, composite));
    EXPECT_TRUE(composite.empty());
    EXPECT_TRUE(CBcdGs1CompositeData::SplitString("12345\r\nAB\r\nC", linear, composite));
    EXPECT_EQ(linear, "12345");
    EXPECT_EQ(composite, "AB\r\nC");

    auto setup = [](int model, bool zeroFill, const std::u16string& text) {
        auto o = std::make_unique<CBcdObj>(CRect(0, 0, 2000, 720));
        o->barcodeData.protocol = kProtoGs1Composite;
        o->gs1CompositeData.model = model;
        o->gs1CompositeData.zeroFill = zeroFill;
        o->SetText(text, false);
        return o;
    };
    // DataBar fills seven digits to its full length even with zeroFill off. UPC-A, model 18, does
    // not: ten digits fail until zeroFill puts a zero in front to make the eleven it needs.
    auto dataBar = setup(0, false, u"1234567\r\nABC");
    ASSERT_EQ(dataBar->PatternKind(), int(kProtoGs1Composite));
    EXPECT_EQ(dataBar->gs1CompositeData.linearData.readableText, u"(01)00000012345670");
    EXPECT_EQ(setup(18, false, u"12345678901\r\nABC")->PatternKind(), int(kProtoGs1Composite));
    EXPECT_EQ(setup(18, false, u"1234567890\r\nABC")->PatternKind(), 0xFF);
    auto filled = setup(18, true, u"1234567890\r\nABC");
    ASSERT_EQ(filled->PatternKind(), int(kProtoGs1Composite));
    // Eleven characters are compared, which leaves out the check digit at the end.
    EXPECT_EQ(filled->gs1CompositeData.linearData.readableText.substr(0, 11), u"01234567890");
    auto gs1128 = setup(22, false, u"(01)0001234567890\r\nABC");
    EXPECT_EQ(gs1128->PatternKind(), int(kProtoGs1Composite));
}

// The widths of the parameter sets are the object's sizing extents.
TEST(BcdRssData, WidthsAndRowCount) {
    CBcdRssData never;
    // A set that has not been encoded yet has no rows; asking for them must work without a
    // pattern.
    EXPECT_EQ(never.GetBarRow(), 0);
    auto rss = Make(kProtoRss, u"0001234567890");
    ASSERT_EQ(rss->PatternKind(), int(kProtoRss));
    rss->databarData.model = 2;
    rss->SetText(u"0001234567890", false);
    ASSERT_EQ(rss->PatternKind(), int(kProtoRss));
    EXPECT_EQ(rss->databarData.GetBarRow(), 3) << "two rows and their separator";
    const int first = int(rss->patternLengths[0]);
    // At 360 dpi the scale is 2.0 and GetRssWidth answers in dots. MulDiv turns them into object
    // units with 720 / 360, so the values double.
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(rss->GetRssWidthEx(b), MulDiv(rss->databarData.GetRssWidth(first, b, 2.0), 720, 360)) << b;
    // 180 dpi, quiet zones on: half the width-table module, 92 dots of margin.
    EXPECT_EQ(rss->databarData.GetRssWidth(50, 3, 1.0), 50 * 4 + 92);
    rss->databarData.margin = false;
    // At scale 4.0 a module is 16 dots, and with the quiet zones off 8 dots remain beside the
    // symbol: 808 in all.
    EXPECT_EQ(rss->databarData.GetRssWidth(50, 3, 4.0), 50 * 16 + 8);

    auto comp = std::make_unique<CBcdObj>(CRect(0, 0, 100, 720));
    comp->barcodeData.protocol = kProtoGs1Composite;
    comp->gs1CompositeData.model = 14;
    comp->SetText(u"490123456789\r\n991234-abcd", false);
    ASSERT_EQ(comp->PatternKind(), int(kProtoGs1Composite));
    const int modules = int(comp->patternLengths[0]);
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(comp->GetGs1CompositeWidthEx(b),
                  comp->gs1CompositeData.GetGs1CompositeWidthEx(modules, b, 360))
            << b;
    EXPECT_EQ(comp->m_rect.Width(),
              comp->gs1CompositeData.GetGs1CompositeWidthEx(modules, comp->gs1CompositeData.barWidth, 360));
    const CBcdGs1CompositeData& set = comp->gs1CompositeData;
    const int q = 92 * 2;
    // Index 2 stands for 12 in the width table. A linear module then takes 6 dots at scale 2.0,
    // and so does a component module, 12 * 2.0 * 0.25. The two parts have different module counts,
    // and the wider one sets the width of the whole.
    const int linear = (modules + set.linearExtraModules) * 6 + q;
    const int component = int(q + (set.compositeExtraModules + set.symbolWidth) * 12 * 2.0 * 0.25);
    EXPECT_EQ(set.GetGs1CompositeWidth(modules, 2, 2.0), std::max(linear, component));
}

// The table of application identifiers: 145 rows, in the element string's search order.
TEST(BcdRssData, ApplicationIdentifierTable) {
    ASSERT_EQ(std::size(ai), 145u);
    // These limits hold for every row because a search compares a prefix of two to four digits and
    // then takes up to that many characters, so a length of 0 would make no progress.
    for (const AiRow& row : ai) {
        ASSERT_NE(row.code, nullptr);
        const std::string code = row.code;
        EXPECT_TRUE(code.size() >= 2 && code.size() <= 4) << code;
        EXPECT_GT(row.length, 0) << code;
    }
    EXPECT_STREQ(ai[0].code, "00");
    EXPECT_EQ(ai[0].length, 18);
    EXPECT_STREQ(ai[1].code, "01");
    EXPECT_EQ(ai[1].length, 14);
    EXPECT_STREQ(ai[144].code, "99");
    EXPECT_EQ(ai[144].length, 30);
    int in3900 = 0;
    for (const AiRow& row : ai)
        if (std::string(row.code).compare(0, 3, "390") == 0) {
            ++in3900;
            EXPECT_EQ(row.length, 15) << row.code;
        }
    // Ten rows, one for each last digit from 3900 to 3909.
    EXPECT_EQ(in3900, 10);
}

TEST(BcdRssData, CreateGtinString) {
    const std::string F(1, char(0xD1));
    // The data as encoded, the check digit to put in or -1 for none, and the text to be printed
    // with parentheses around the identifiers.
    struct Case {
        std::string data;
        int check;
        std::string expected;
    } cases[] = {
        {"010001234567890", 5, "(01)00012345678905"},
        {"0100012345678905", -1, "(01)00012345678905"},
        {"010001234567890" + F + "10ABC", 5, "(01)00012345678905(10)ABC"},
        {"0100012345678905" + F + "10ABC" + F, -1, "(01)00012345678905(10)ABC"},
        // A fourteenth digit is the check digit the encoder verified, not a
        // place for another one.
        {"010491234512345910LOT7", 9, "(01)04912345123459(10)LOT7"},
        {"01000123456789053103000123", -1, "(01)00012345678905(3103)000123"},
        {"0100012345678905310300012315210101", -1, "(01)00012345678905(3103)000123(15)210101"},
        {"01000123456789051721010110AB12", -1, "(01)00012345678905(17)210101(10)AB12"},
        {"01000123456789053570000123", -1, "(01)000123456789053570000123"},
        {"10ABC" + F + "21XYZ", -1, "(10)ABC(21)XYZ"},
        {"12345", -1, "(12)345"},
        {"01234567890", 5, "(01)234567890"},
        {"7", -1, "7"},
        {"1", 5, "1"},
        {F, -1, ""},
        {"", 5, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CBcdRssData::CreateGtinString(c.data, c.check), c.expected) << c.data;
}

}  // namespace
}  // namespace ngxcore
