// The barcode:barcode element: every protocol of the table written, checked
// by xmllint, read back and written again to the same canonical text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BcdTestSupport.h"
#include "barcode/object/BcdObj.h"
#include "base/TextEncoding.h"
#include "document/Ngx.h"
#include "package/NgxCtrl.h"

namespace ngxcore {
namespace {

// One row of the round-trip table. The protocol number is what goes into the object; the name is
// used just to label failure messages.
struct Sample {
    const char* name;
    unsigned protocol;
    // Data as SetText takes it, with "[>" and "<]" around a numbering area. AB[>12<] holds the
    // data AB12 with an area from 2 up to, but not including, 4.
    std::u16string text;
};

// One barcode of every protocol name, with data its setup accepts.
const Sample kSamples[] = {
    {"CODE39", 0, u"AB[>12<]"},
    {"ITF25", 1, u"123456"},
    {"UPCA", 2, u"01234567890"},
    {"UPCE", 3, u"012345"},
    {"EAN13", 4, u"490123456789"},
    {"EAN8", 5, u"1234567"},
    {"CODABAR", 6, u"A123A"},
    {"CODE128", 7, u"\u00B0\u00C1\u00D1x\u00E9"},
    {"EAN128", 8, u"(01)04912345123459"},
    {"POSTNET", 9, u"12345"},
    {"LASERBARCODE", 10, u"12345"},
    {"ISBN2", 11, u"97840000000012"},
    {"ISBN5", 12, u"97840000000012345"},
    {"NEWPOST", 269, u"1234567"},
    {"PDF417", 782, u"PDF[NUL]417"},
    {"QRCODE", 783, u"QR[>\u65E5\u672C1<]"},
    // A character the code page lacks: its substitute reads back as another
    // number of units, and the area must not move.
    {"QRCODE", 783, u"\U0001F600[>12<]"},
    {"DATAMATRIX", 784, u"[FNC1]0104912345123459"},
    {"MICROQRCODE", 785, u"123"},
    {"RSS", 18, u"1234567"},
    {"MAXICODE", 787, u"MAXI"},
    {"GS1COMPOSITE", 788, u"1234567\r\n991234"},
    {"AZTECCODE", 789, u"Aztec"},
    {"IMB", 22, u"01234567094987654321"},
};

// Runs a command through the shell and returns what it wrote to standard output. A non-zero exit
// adds a marker line, so comparing the result with "" checks for silence and success in one step.
std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        // fread gives a byte count and no terminator, so the output is appended by length; a count
        // of 0 ends the loop.
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        // pclose waits for the command and gives its exit status, so it comes after the pipe has
        // been read to its end.
        if (pclose(p) != 0) out += "\n(exit status non-zero)";
    }
    return out;
}

// Saves the document and hands the text over as a string. The buffer from SaveBuffer belongs to
// the caller, and a null buffer becomes an empty string.
std::string Saved(CNgxCtrl& ctx) {
    uint32_t length = 0;
    char* text = ctx.SaveBuffer(&length);
    // The bytes are copied by length before the buffer is freed on the next line.
    std::string s = text ? std::string(text, length) : std::string();
    std::free(text);
    return s;
}

// A file of this process's own in the test temp folder, removed with its owner.
class TempFile {
public:
    // The process id in the name keeps test programs running side by side from writing over each
    // other's files; the name argument keeps two files of one test apart.
    TempFile(const std::string& text, const char* name)
        : path_(std::string(::testing::TempDir()) + std::to_string(::getpid()) + "_" + name) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement.
        // xmllint, a separate process, can then read the whole file as soon as the constructor
        // returns. Binary mode keeps the bytes as they were saved.
        std::ofstream(path_, std::ios::binary) << text;
    }
    // The file goes away with the object, so a TempFile has to outlive the Shell calls that use
    // its path.
    ~TempFile() { std::remove(path_.c_str()); }
    // A copy would remove the same file a second time, possibly while the other object still needs
    // it.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Fixes the interface language for the tests that build objects from text, since the language has
// a part in which bytes the text becomes. m_LangID is static and shared with the other tests of
// the program.
class BcdXml : public ::testing::Test {
protected:
    void SetUp() override { Ngx::m_LangID = 1041; }
    // googletest runs this even when an ASSERT ends a test early, so a test may change the
    // language midway without leaking it into the next one.
    void TearDown() override { Ngx::m_LangID = 0; }
};

// Three documents are in play: the first is written from objects set up here, the second is the
// parsed save, and the third is written from the objects read out of the second. Objects are
// compared field by field, and the first and third documents as canonical text.
TEST_F(BcdXml, EveryProtocolLoadsAndSavesUnchanged) {
    CNgxCtrl first{nullptr, 0};
    ASSERT_TRUE(first.InitXMLPaser(0));
    first.CreateXML("document");
    xmlNodePtr body = first.CreateBodyNode();
    ASSERT_NE(body, nullptr);
    // The originals are kept in table order so that the element at position k in the file can be
    // compared with objects[k].
    std::vector<std::unique_ptr<CBcdObj>> objects;
    for (const Sample& s : kSamples) {
        auto o = std::make_unique<CBcdObj>(CRect(0, 0, 2000, 720));
        o->barcodeData.protocol = int32_t(s.protocol);
        // Code page 932 gives the two kanji of QR[>..1<] two bytes each, so the area runs from
        // byte 2 to 2 + 2 + 2 + 1 = 7. That is the bgn and end pair looked for in the saved text
        // below.
        if (s.protocol == kProtoQrcode) o->qrcodeData.mbcs = 932;
        o->SetText(s.text, false);
        xmlNodePtr element = first.CreateNode("barcode:barcode", body);
        // SerializeXML works both ways: true writes the object into the element, false fills the
        // object from it.
        o->SerializeXML(first, element, true);
        objects.push_back(std::move(o));
    }
    const std::string saved = Saved(first);
    const TempFile label(saved, "label.xml");
    // Error output is folded into standard output, so a complaint from xmllint shows up in the
    // compared string as well as in its exit status.
    EXPECT_EQ(Shell("xmllint --noout " + label.path() + " 2>&1"), "");
    // The CODE128 sample has five characters. The first three are saved as backslash pairs, x
    // stays as it is, and the last is written as its two UTF-8 bytes C3 A9.
    EXPECT_NE(saved.find("<nx:data>\\0\\H\\ax\xC3\xA9</nx:data>"), std::string::npos);
    EXPECT_NE(saved.find("bgn=\"2\" end=\"7\""), std::string::npos);  // two Shift JIS characters in the area

    CNgxCtrl second{nullptr, 0};
    ASSERT_TRUE(second.LoadBuffer(saved.c_str(), uint32_t(saved.size())));
    CNgxCtrl third{nullptr, 0};
    ASSERT_TRUE(third.InitXMLPaser(0));
    third.CreateXML("document");
    xmlNodePtr body3 = third.CreateBodyNode();
    xmlNodePtr body2 = second.GetBodyNode();
    ASSERT_NE(body2, nullptr);
    int k = 0;
    for (xmlNodePtr e = body2->children; e; e = e->next) {
        // Text nodes between elements are skipped without counting, so that k stays in step with
        // the sample table.
        if (e->type != XML_ELEMENT_NODE) continue;
        // Guards the table index: more elements than samples would otherwise read past the end of
        // kSamples. The check after the loop catches the opposite case, too few elements.
        ASSERT_LT(k, int(std::size(kSamples)));
        // A default object, so what it holds after reading comes from the file or from the reading
        // defaults and not from the original.
        CBcdObj back;
        back.SerializeXML(second, e, false);
        const Sample& s = kSamples[k];
        EXPECT_EQ(back.barcodeData.protocol, int32_t(s.protocol)) << s.name;
        EXPECT_EQ(back.data, objects[size_t(k)]->data) << s.name;
        EXPECT_EQ(back.wideData, objects[size_t(k)]->wideData) << s.name;
        EXPECT_EQ(back.numberingAreaCount, objects[size_t(k)]->numberingAreaCount) << s.name;
        // The counts were compared just before with EXPECT, which does not stop the test. The loop
        // runs over the count that was read back.
        for (int a = 0; a < back.numberingAreaCount; ++a) {
            EXPECT_EQ(back.numberingAreas[a].bgn, objects[size_t(k)]->numberingAreas[a].bgn) << s.name;
            EXPECT_EQ(back.numberingAreas[a].end, objects[size_t(k)]->numberingAreas[a].end) << s.name;
        }
        // In these tests PatternKind is the protocol when the symbol could be set up and 0xFF when
        // it could not, so equal kinds mean that reading the element also set up the symbol in the
        // same way.
        EXPECT_EQ(back.PatternKind(), objects[size_t(k)]->PatternKind()) << s.name;
        // Written in the order read, so the third document lists its barcodes in the same order as
        // the first and the two can be compared as text.
        back.SerializeXML(third, third.CreateNode("barcode:barcode", body3), true);
        ++k;
    }
    EXPECT_EQ(k, int(std::size(kSamples)));
    const TempFile again(Saved(third), "label2.xml");
    // Canonical XML sorts attributes and evens out quoting and empty tags, so a difference here is
    // one of content and not of spelling.
    EXPECT_EQ(Shell("xmllint --c14n " + label.path()), Shell("xmllint --c14n " + again.path()));
}

// A QR Code code page the file has no name for is kept as automatic; its
// numbering areas are written in the code page that reading converts them
// back with, so they come back over the same characters.
TEST_F(BcdXml, QrAreasOfAnUnnamedCodePageComeBackInPlace) {
    // Both texts put characters beyond ASCII in front of an area. The accented e is one byte in
    // code page 1252 but two in UTF-8, so an area counted in one code page and converted back in
    // another would start at the wrong character.
    for (const char16_t* text : {u"\u00E9[>12<]\u65E5[>3<]", u"\u20AC\u00FC[>Z9<]"}) {
        CBcdObj o(CRect(0, 0, 2000, 720));
        o.barcodeData.protocol = kProtoQrcode;
        // Set before SetText, because the areas are kept as byte positions in the converted data
        // and so depend on the code page.
        o.qrcodeData.mbcs = 1252;
        o.SetText(text, false);
        CNgxCtrl first{nullptr, 0};
        ASSERT_TRUE(first.InitXMLPaser(0));
        first.CreateXML("document");
        o.SerializeXML(first, first.CreateNode("barcode:barcode", first.CreateBodyNode()), true);
        const std::string saved = Saved(first);
        EXPECT_NE(saved.find("mbcs=\"auto\""), std::string::npos);
        CNgxCtrl second{nullptr, 0};
        ASSERT_TRUE(second.LoadBuffer(saved.c_str(), uint32_t(saved.size())));
        xmlNodePtr element = second.GetBodyNode()->children;
        while (element && element->type != XML_ELEMENT_NODE) element = element->next;
        CBcdObj back;
        back.SerializeXML(second, element, false);
        std::u16string read;
        // GetText puts the marks back around the areas, so one string comparison covers both the
        // characters and the place of each area.
        back.GetText(read, false);
        EXPECT_EQ(read, text);
    }
}

// Characters XML cannot hold, in data that reached the object as text: the
// label reopened after a save holds and prints the data it held before.
TEST_F(BcdXml, DataXmlCannotHoldSurvivesASave) {
    constexpr int kJapanese = 1041, kGeorgian = 1079;  // Shift JIS and UTF-8 interfaces
    // One text to save and reopen, with the protocol and interface language it is set up under.
    struct Case {
        unsigned protocol;
        int lang;
        std::u16string text;
        const char* printed;  // what a reader decodes, before and after the save
    };
    // The escapes are octal because these end after three digits: \001B is the character 1
    // followed by B, while a hexadecimal escape would take the B as another digit. The two U+FFFE
    // and U+FFFF cases print as plain AB, yet their stored data must still survive the save in
    // full.
    const Case cases[] = {
        {kProtoCode128, kJapanese, u"A\001B\035C", "A\001B\035C"},
        {kProtoCode128, kJapanese, u"\037A\177", "\037A\177"},
        {kProtoQrcode, kJapanese, u"A\uFFFEB\uFFFF", "AB"},
        {kProtoDataMatrix, kGeorgian, u"A\uFFFEB\uFFFF", "AB"},
    };
    // Draws the finished symbol and decodes the picture, so the check covers what a scanner would
    // see and not just the stored fields. Matrix symbols are rendered from their first symbol;
    // other protocols go to the linear decoder.
    auto printed = [](const CBcdObj& o) {
        if (o.Protocol() == kProtoQrcode) {
            // A QR Code symbol is square, so one side serves as both width and height. Data Matrix
            // below needs its columns and rows separately.
            const int side = o.symbolSides[0];
            return bcdtest::Decode(nuvex::testing::RenderMatrix(bcdtest::Matrix(o, 0, side, side)),
                                   {"QRCode"});
        }
        if (o.Protocol() == kProtoDataMatrix)
            return bcdtest::Decode(
                nuvex::testing::RenderMatrix(bcdtest::Matrix(o, 0, o.dmSymbolColumns[0], o.dmSymbolRows[0])),
                {"DataMatrix"});
        return bcdtest::DecodeLinear(o);
    };
    for (const Case& c : cases) {
        // The language is set before the object is made and its text converted. TearDown of the
        // fixture puts it back, also after a failed ASSERT.
        Ngx::m_LangID = c.lang;
        CBcdObj o(CRect(0, 0, 2000, 720));
        o.barcodeData.protocol = int32_t(c.protocol);
        // UTF-8 has byte sequences for U+FFFE and U+FFFF, which Shift JIS lacks, so the QR Code
        // case keeps them in its data even under the Japanese interface.
        o.qrcodeData.mbcs = 65001;
        o.SetText(c.text, false);
        // Stops the case if no symbol was set up, because printed reads symbol sizes that mean
        // something only after a setup.
        ASSERT_EQ(o.PatternKind(), int(c.protocol)) << c.printed;
        const auto before = printed(o);
        ASSERT_TRUE(before.ok) << c.printed;
        // Checked against the table before saving; otherwise a symbol that is wrong in the same
        // way before and after would pass the last comparison.
        EXPECT_EQ(before.text, c.printed);

        CNgxCtrl first{nullptr, 0};
        ASSERT_TRUE(first.InitXMLPaser(0));
        first.CreateXML("document");
        o.SerializeXML(first, first.CreateNode("barcode:barcode", first.CreateBodyNode()), true);
        const std::string saved = Saved(first);
        CNgxCtrl second{nullptr, 0};
        // A raw control character such as U+0001 makes the text ill-formed XML, so this is where a
        // missing escape shows. Nothing after it makes sense without a loaded document.
        ASSERT_TRUE(second.LoadBuffer(saved.c_str(), uint32_t(saved.size()))) << c.printed;
        xmlNodePtr element = second.GetBodyNode()->children;
        while (element && element->type != XML_ELEMENT_NODE) element = element->next;
        CBcdObj back;
        back.SerializeXML(second, element, false);
        // The bytes and the wide text are compared separately, since the decoded symbol alone
        // would not show a lost U+FFFE.
        EXPECT_EQ(back.data, o.data) << c.printed;
        EXPECT_EQ(back.wideData, o.wideData) << c.printed;
        ASSERT_EQ(back.PatternKind(), int(c.protocol)) << c.printed;
        const auto after = printed(back);
        EXPECT_TRUE(after.ok) << c.printed;
        EXPECT_EQ(after.text, before.text);
    }
}

// Parses one barcode element in a document with the package's namespaces.
class BcdXmlRead : public ::testing::Test {
protected:
    // Wraps the given children in a document, body and barcode element, loads that and returns a
    // new object filled from the element. The inner text is pasted in as it stands, so it must be
    // well-formed XML and use the nx and barcode prefixes.
    std::unique_ptr<CBcdObj> Read(const std::string& inner) {
        // The main namespace is declared twice, under the prefix nx and as the default, so names
        // with nx: and names without a prefix both belong to it.
        const std::string text = std::string("<nx:document xmlns:nx=\"") +
                                 CNgxCtrl::kURIs[CNgxCtrl::NS_MAIN] + "\" xmlns=\"" +
                                 CNgxCtrl::kURIs[CNgxCtrl::NS_MAIN] + "\" xmlns:barcode=\"" +
                                 CNgxCtrl::kURIs[CNgxCtrl::NS_BARCODE] + "\"><nx:body><barcode:barcode>" +
                                 inner + "</barcode:barcode></nx:body></nx:document>";
        // EXPECT and not ASSERT, because the fatal form returns without a value and does not
        // compile in a function that returns one.
        EXPECT_TRUE(ctx.LoadBuffer(text.c_str(), uint32_t(text.size())));
        xmlNodePtr body = ctx.GetBodyNode();
        xmlNodePtr element = body ? body->children : nullptr;
        while (element && element->type != XML_ELEMENT_NODE) element = element->next;
        auto o = std::make_unique<CBcdObj>();
        o->SerializeXML(ctx, element, false);
        return o;
    }
    // Shared by the Read calls of one test, each of which loads its own text into it. googletest
    // builds a new fixture, and so a new context, for each test.
    CNgxCtrl ctx{nullptr, 0};
};

// Leaves attributes out, or gives them values beyond their range, and checks what the reader puts
// in their place.
TEST_F(BcdXmlRead, MissingAttributesGiveTheReadingDefaults) {
    auto o = Read("<barcode:barcodeStyle/>");
    EXPECT_EQ(o->barcodeData.protocol, 0);
    EXPECT_EQ(o->barcodeData.lengths, 0);
    // A missing barWidth gives index 1, while a width that is present but unknown gives index 2,
    // as the width table further down shows.
    EXPECT_EQ(o->barcodeData.barWidth, 1);
    EXPECT_FALSE(o->barcodeData.humanReadable);
    EXPECT_TRUE(o->barcodeData.checkDigit);
    EXPECT_TRUE(o->barcodeData.bearerBar);
    auto qr = Read(
        "<barcode:barcodeStyle protocol=\"QRCODE\"/><barcode:qrcodeStyle joint=\"17\" jointSpace=\"0\"/>");
    // A joint of 17 is cut to the 16 symbols a QR Code series may have, and a gap of 0 is raised
    // to 1; joining itself stays on.
    EXPECT_TRUE(qr->qrcodeData.joint);
    EXPECT_EQ(qr->qrcodeData.jointCount, 16);
    EXPECT_EQ(qr->qrcodeData.jointSpace, 1);
    EXPECT_TRUE(qr->qrcodeData.changeVersionDrag);
    auto rss = Read("<barcode:barcodeStyle protocol=\"RSS\"/><barcode:rssStyle/><nx:data>12345</nx:data>");
    EXPECT_EQ(rss->databarData.barWidth, 1);  // "0.8pt" is no index: the 0.8 pt module
    EXPECT_EQ(rss->PatternKind(), int(kProtoRss));
    auto dm = Read(
        "<barcode:barcodeStyle protocol=\"DATAMATRIX\"/><barcode:datamatrixStyle joint=\"25\"/>"
        "<nx:data>1234</nx:data>");
    EXPECT_EQ(dm->dataMatrixData.jointCount, 16);
    EXPECT_EQ(dm->PatternKind(), 0xFF);  // four bytes cannot fill 16 symbols
}

// Two limits at once: the file lists 300 areas where the object takes 250, and each area ends at
// 999 where the data has 5 bytes.
TEST_F(BcdXmlRead, NumberingAreasAreBoundedByTheTableAndTheData) {
    std::string areas;
    for (int k = 0; k < 300; ++k) areas += "<nx:numArea bgn=\"0\" end=\"999\"/>";
    auto o = Read("<barcode:barcodeStyle protocol=\"CODE128\"/><nx:data>12345</nx:data><nx:numbering>" +
                  areas + "</nx:numbering>");
    EXPECT_EQ(o->numberingAreaCount, 250);
    // The end is cut down to the data length, 5, when the element is read, so later numbering
    // cannot run past the data.
    EXPECT_EQ(o->numberingAreas[0].end, 5);
    // Steps the number in the 250 areas that lie over the same five digits. The data must be
    // changed in place and keep its length.
    o->Numbering(1);
    EXPECT_EQ(o->data.size(), 5u);
}

// Areas a file holds that marks cannot show (empty, backwards, overlapping)
// are left out of the text, and the areas after them keep their marks and
// survive the next write of the properties.
TEST_F(BcdXmlRead, UnmarkableAreasHoldBackNoOthers) {
    // Each case pairs the area elements with the marked text expected for the data 123456. A
    // missing end reads as 0, which makes the first area of case one empty. In case three the area
    // 2 to 4 starts before the previous one ends at 3 and is dropped, leaving 0 to 3 and 4 to 5.
    // In case four the areas merely touch at 2, so both stay.
    const struct {
        const char* areas;
        std::u16string text;
    } cases[] = {
        {"<nx:numArea bgn=\"0\"/><nx:numArea bgn=\"2\" end=\"4\"/>", u"12[>34<]56"},
        {"<nx:numArea bgn=\"3\" end=\"1\"/><nx:numArea bgn=\"4\" end=\"6\"/>", u"1234[>56<]"},
        {"<nx:numArea bgn=\"0\" end=\"3\"/><nx:numArea bgn=\"2\" end=\"4\"/>"
         "<nx:numArea bgn=\"4\" end=\"5\"/>",
         u"[>123<]4[>5<]6"},
        {"<nx:numArea bgn=\"0\" end=\"2\"/><nx:numArea bgn=\"2\" end=\"6\"/>", u"[>12<][>3456<]"},
    };
    for (const auto& c : cases) {
        auto o = Read("<barcode:barcodeStyle protocol=\"CODE128\"/><nx:data>123456</nx:data><nx:numbering>" +
                      std::string(c.areas) + "</nx:numbering>");
        std::u16string text;
        o->GetText(text, false);
        EXPECT_EQ(text, c.text) << c.areas;
        _BarcodeProperty p;
        // The properties carry the marked text, not the area table. Handing them straight back
        // therefore rebuilds the areas from the marks, and the text must come out the same a
        // second time.
        o->GetProperties(p);
        EXPECT_EQ(p.data, c.text) << c.areas;
        o->SetProperties(p);
        std::u16string after;
        o->GetText(after, false);
        EXPECT_EQ(after, c.text) << c.areas;
        // The marks are not part of the data: after the round through the properties the six
        // digits are as they were read.
        EXPECT_EQ(o->data, "123456") << c.areas;
    }
}

// The element's own edge cases: a bare element, byte data of a linear
// barcode, numbering entries without their attributes, and which protocols
// write a style child.
TEST_F(BcdXmlRead, BareElementsBytesAndStyleChildren) {
    // No barcodeStyle, data or numbering child at all: the object ends up with protocol 0, no data
    // and no areas.
    auto bare = Read("<nx:objectStyle/>");
    EXPECT_EQ(bare->barcodeData.protocol, 0);
    EXPECT_TRUE(bare->data.empty());
    EXPECT_EQ(bare->numberingAreaCount, 0);

    // This fixture does not set or reset the language, so the test keeps the old value and puts it
    // back itself after the loop.
    const int language = Ngx::m_LangID;
    for (int id : {1033, 1041}) {
        Ngx::m_LangID = id;
        auto e = Read("<barcode:barcodeStyle protocol=\"CODE128\"/><nx:data>A\xC3\xA9</nx:data>");
        // For a linear barcode the UTF-8 pair C3 A9 becomes the single byte E9 under both
        // languages, so the conversion does not follow the Japanese code page.
        EXPECT_EQ(e->data, "A\xE9") << id;
    }
    Ngx::m_LangID = language;

    auto none = Read("<barcode:barcodeStyle protocol=\"CODE128\"/><nx:data>123</nx:data><nx:numbering/>");
    EXPECT_EQ(none->numberingAreaCount, 0);
    auto open = Read(
        "<barcode:barcodeStyle protocol=\"CODE128\"/><nx:data>123</nx:data>"
        "<nx:numbering><nx:numArea bgn=\"1\"/></nx:numbering>");
    // The area 1 to 0 is still counted and stored. It is Numbering that passes over it, not the
    // reader.
    ASSERT_EQ(open->numberingAreaCount, 1);
    EXPECT_EQ(open->numberingAreas[0].bgn, 1);
    EXPECT_EQ(open->numberingAreas[0].end, 0);
    open->Numbering(1);
    EXPECT_EQ(open->data, "123") << "an area ending before it begins is skipped";

    // A protocol and the one style child it is expected to write besides barcodeStyle and
    // objectStyle; null means that it writes none.
    struct Case {
        unsigned protocol;
        const char* child;  // or null
    };
    const Case cases[] = {
        {kProtoCode39, nullptr},
        {kProtoMicroQr, nullptr},
        {kProtoNewpost, nullptr},
        {kProtoImb, nullptr},
        {kProtoRss, "rssStyle"},
        {kProtoPdf417, "pdf417Style"},
        {kProtoQrcode, "qrcodeStyle"},
        {kProtoDataMatrix, "datamatrixStyle"},
        {kProtoMaxicode, "maxicodeStyle"},
        {kProtoGs1Composite, "gs1compositeStyle"},
        {kProtoAztec, "azteccodeStyle"},
    };
    for (const Case& c : cases) {
        CNgxCtrl out{nullptr, 0};
        ASSERT_TRUE(out.InitXMLPaser(0));
        out.CreateXML("document");
        xmlNodePtr element = out.CreateNode("barcode:barcode", out.CreateBodyNode());
        CBcdObj o;
        o.barcodeData.protocol = int32_t(c.protocol);
        o.SerializeXML(out, element, true);
        std::vector<std::string> children;
        // libxml2 keeps the prefix out of a node's name, so these are names like barcodeStyle and
        // not barcode:barcodeStyle.
        for (xmlNodePtr n = element->children; n; n = n->next)
            if (n->type == XML_ELEMENT_NODE) children.push_back(reinterpret_cast<const char*>(n->name));
        std::vector<std::string> styles;
        // Picks the names ending in Style, apart from the two that do not belong to one protocol.
        // The size test must come before compare: for data, 4 - 5 wraps around as an unsigned
        // number and compare would throw.
        for (const std::string& name : children)
            if (name != "barcodeStyle" && name.size() > 5 && name.compare(name.size() - 5, 5, "Style") == 0 &&
                name != "objectStyle")
                styles.push_back(name);
        if (c.child) {
            // Fatal, because the next line reads styles[0].
            ASSERT_EQ(styles.size(), 1u) << c.protocol;
            EXPECT_EQ(styles[0], c.child);
        } else {
            EXPECT_TRUE(styles.empty()) << c.protocol << " " << (styles.empty() ? "" : styles[0]);
        }
        // barcodeStyle and data are expected for each of these protocols, even though the object
        // has no data here.
        EXPECT_NE(std::find(children.begin(), children.end(), "barcodeStyle"), children.end()) << c.protocol;
        EXPECT_NE(std::find(children.begin(), children.end(), "data"), children.end()) << c.protocol;
    }
}

TEST_F(BcdXmlRead, DataMatrixStyleWritesAndReadsItsRules) {
    using Attributes = std::vector<std::pair<std::string, std::string>>;
    // Writes the settings into an empty document and lists the attributes in the order written.
    // Comparing the whole list thus also fails on a wrong order, a missing attribute or one that
    // should have been left out.
    auto written = [](const CBcdDataMatrixData& set) {
        CNgxCtrl out{nullptr, 0};
        EXPECT_TRUE(out.InitXMLPaser(0));
        out.CreateXML("document");
        xmlNodePtr element = out.CreateNode("barcode:barcode", out.CreateBodyNode());
        // SerializeXML also reads into the object, so it needs one that can be changed; the copy
        // leaves the caller's settings untouched.
        CBcdDataMatrixData copy = set;
        copy.SerializeXML(out, element, true);
        Attributes attributes;
        for (xmlNodePtr n = element->children; n; n = n->next)
            if (n->type == XML_ELEMENT_NODE)
                for (xmlAttrPtr a = n->properties; a; a = a->next) {
                    // xmlNodeGetContent returns a newly allocated string, which is copied into the
                    // list and then released with xmlFree.
                    xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
                    attributes.emplace_back(reinterpret_cast<const char*>(a->name), reinterpret_cast<char*>(v));
                    xmlFree(v);
                }
        return attributes;
    };
    // A joint of 1 in the file means not joined, and the gap and direction are then left out.
    CBcdDataMatrixData defaults;
    EXPECT_EQ(defaults.removeCharKind, 17);
    EXPECT_EQ(written(defaults), (Attributes{{"model", "square"},
                                             {"cellSize", "1.6pt"},
                                             {"macro", "none"},
                                             {"fnc01", "false"},
                                             {"joint", "1"}}));
    // Turns on the optional parts: separate brings in removeCharKind, kind 33 brings in its string
    // as well, and joining brings in the gap and direction. With jointAuto the word auto is
    // written in place of a count.
    CBcdDataMatrixData set;
    set.model = 1;
    set.cellSize = 2;
    set.macro = 2;
    set.separate = true;
    set.removeCharKind = 33;
    set.removeCharString = u"--";
    set.joint = true;
    set.jointAuto = true;
    EXPECT_EQ(written(set), (Attributes{{"model", "rectangular"},
                                        {"cellSize", "0.8pt"},
                                        {"macro", "06"},
                                        {"fnc01", "false"},
                                        {"removeCharKind", "33"},
                                        {"removeCharString", "--"},
                                        {"joint", "auto"},
                                        {"jointSpace", "8"},
                                        {"jointVertically", "false"}}));

    const std::string head = "<barcode:barcodeStyle protocol=\"DATAMATRIX\"/>";
    // Kind 17 is not written while separate is off, so it reads back as 0.
    auto bare = Read(head + "<barcode:datamatrixStyle model=\"square\" joint=\"1\"/>");
    EXPECT_EQ(bare->dataMatrixData.removeCharKind, 0);
    EXPECT_FALSE(bare->dataMatrixData.separate);
    EXPECT_FALSE(bare->dataMatrixData.joint);
    EXPECT_EQ(bare->dataMatrixData.jointCount, 2);
    EXPECT_EQ(bare->dataMatrixData.cellSize, 4);
    // The joint attribute as it stands in the file and the symbol count expected from it.
    struct Joint {
        const char* text;
        int count;
    };
    // In these cases joining is on, whatever the number. The count is held between 2 and 16, so 0
    // and a word that is no number give 2, 25 gives 16, and 5 stays 5.
    for (const Joint& j : {Joint{"0", 2}, Joint{"many", 2}, Joint{"25", 16}, Joint{"5", 5}}) {
        auto o = Read(head + "<barcode:datamatrixStyle joint=\"" + j.text + "\"/>");
        EXPECT_TRUE(o->dataMatrixData.joint) << j.text;
        EXPECT_FALSE(o->dataMatrixData.jointAuto) << j.text;
        EXPECT_EQ(o->dataMatrixData.jointCount, j.count) << j.text;
    }
    // auto turns on joining as well as the automatic count; the stored count stays at its lowest
    // value, 2, and the gap of 0 is raised to 1.
    auto automatic = Read(head + "<barcode:datamatrixStyle joint=\"auto\" jointSpace=\"0\"/>");
    EXPECT_TRUE(automatic->dataMatrixData.joint);
    EXPECT_TRUE(automatic->dataMatrixData.jointAuto);
    EXPECT_EQ(automatic->dataMatrixData.jointCount, 2);
    EXPECT_EQ(automatic->dataMatrixData.jointSpace, 1);
    // A gap of 150 is cut to 99. There is no separate flag in the file: the presence of
    // removeCharKind is what turns separate on.
    auto wide = Read(head + "<barcode:datamatrixStyle joint=\"3\" jointSpace=\"150\" removeCharKind=\"4\"/>");
    EXPECT_EQ(wide->dataMatrixData.jointSpace, 99);
    EXPECT_TRUE(wide->dataMatrixData.separate);
    EXPECT_EQ(wide->dataMatrixData.removeCharKind, 4);
}

// The Aztec flags are integers and the symbol size can be fixed, so this style has rules that the
// Data Matrix one lacks.
TEST_F(BcdXmlRead, AztecStyleWritesAndReadsItsRules) {
    using Attributes = std::vector<std::pair<std::string, std::string>>;
    auto written = [](const CBcdAztecCodeData& set) {
        CNgxCtrl out{nullptr, 0};
        EXPECT_TRUE(out.InitXMLPaser(0));
        out.CreateXML("document");
        xmlNodePtr element = out.CreateNode("barcode:barcode", out.CreateBodyNode());
        CBcdAztecCodeData copy = set;
        copy.SerializeXML(out, element, true);
        Attributes attributes;
        for (xmlNodePtr n = element->children; n; n = n->next)
            if (n->type == XML_ELEMENT_NODE)
                for (xmlAttrPtr a = n->properties; a; a = a->next) {
                    xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
                    attributes.emplace_back(reinterpret_cast<const char*>(a->name), reinterpret_cast<char*>(v));
                    xmlFree(v);
                }
        return attributes;
    };
    EXPECT_EQ(written(CBcdAztecCodeData()), (Attributes{{"model", "FULLRANGE"},
                                                        {"cellSize", "1.6pt"},
                                                        {"eccPercent", "0"},
                                                        {"joint", "1"}}));
    CBcdAztecCodeData used;
    used.symbolSize = 9;  // the layers of a finished setup, still automatic
    // The same count of attributes as for the defaults: a size worked out by a setup is not
    // written while the size is automatic, or it would come back from the file as a fixed one.
    EXPECT_EQ(written(used).size(), 4u);
    // A fixed size brings in symbolSize and changeSymbolSizeDrag, and joining brings in the gap,
    // the direction and the message ID.
    CBcdAztecCodeData set;
    set.model = 2;
    set.symbolSizeAuto = 0;
    set.symbolSize = 7;
    set.changeSymbolSizeDrag = 1;
    set.joint = 1;
    set.jointAuto = 0;
    set.jointCount = 3;
    set.jointMessageID = u"ID";
    EXPECT_EQ(written(set), (Attributes{{"model", "AUTO"},
                                        {"cellSize", "1.6pt"},
                                        {"eccPercent", "0"},
                                        {"symbolSize", "7"},
                                        {"changeSymbolSizeDrag", "true"},
                                        {"joint", "3"},
                                        {"jointSpace", "8"},
                                        {"jointVertically", "false"},
                                        {"jointMessageID", "ID"}}));

    const std::string head = "<barcode:barcodeStyle protocol=\"AZTECCODE\"/>";
    // A missing symbolSize and a size of 0 mean the same, automatic. A missing joint leaves
    // joining off with the count at 2.
    for (const char* size : {"", " symbolSize=\"0\""}) {
        auto o = Read(head + "<barcode:azteccodeStyle" + size + "/>");
        EXPECT_EQ(o->aztecCodeData.symbolSizeAuto, 1) << size;
        EXPECT_EQ(o->aztecCodeData.joint, 0) << size;
        EXPECT_EQ(o->aztecCodeData.jointAuto, 0) << size;
        EXPECT_EQ(o->aztecCodeData.jointCount, 2) << size;
    }
    // A symbolSize other than 0 switches the automatic size off. The joint count of 40 is cut to
    // 26, the largest Aztec series.
    auto seven = Read(head + "<barcode:azteccodeStyle symbolSize=\"7\" joint=\"40\" jointSpace=\"150\"/>");
    EXPECT_EQ(seven->aztecCodeData.symbolSizeAuto, 0);
    EXPECT_EQ(seven->aztecCodeData.symbolSize, 7);
    EXPECT_EQ(seven->aztecCodeData.joint, 1);
    EXPECT_EQ(seven->aztecCodeData.jointAuto, 0);
    EXPECT_EQ(seven->aztecCodeData.jointCount, 26);
    EXPECT_EQ(seven->aztecCodeData.jointSpace, 150) << "the Aztec gap is not limited to 99";
    auto automatic = Read(head + "<barcode:azteccodeStyle joint=\"auto\"/>");
    EXPECT_EQ(automatic->aztecCodeData.joint, 1);
    EXPECT_EQ(automatic->aztecCodeData.jointAuto, 1);
    EXPECT_EQ(automatic->aztecCodeData.jointCount, 2);
}

// The model is an index in the object but the mode number in the file, two higher: index 0 is
// written as 2 and index 3 as 5.
TEST_F(BcdXmlRead, MaxiCodeStyleWritesAndReadsItsRules) {
    using Attributes = std::vector<std::pair<std::string, std::string>>;
    auto written = [](const CBcdMaxicodeData& set) {
        CNgxCtrl out{nullptr, 0};
        EXPECT_TRUE(out.InitXMLPaser(0));
        out.CreateXML("document");
        xmlNodePtr element = out.CreateNode("barcode:barcode", out.CreateBodyNode());
        CBcdMaxicodeData copy = set;
        copy.SerializeXML(out, element, true);
        Attributes attributes;
        for (xmlNodePtr n = element->children; n; n = n->next)
            if (n->type == XML_ELEMENT_NODE)
                for (xmlAttrPtr a = n->properties; a; a = a->next) {
                    xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
                    attributes.emplace_back(reinterpret_cast<const char*>(a->name), reinterpret_cast<char*>(v));
                    xmlFree(v);
                }
        return attributes;
    };
    // The gap and direction differ from their defaults here, yet are not written because joining
    // is off.
    CBcdMaxicodeData alone;
    alone.model = 0;
    alone.jointSpace = 30;
    alone.jointVertically = true;
    EXPECT_EQ(written(alone), (Attributes{{"model", "2"}, {"joint", "1"}}));
    CBcdMaxicodeData joined;
    joined.model = 3;
    joined.joint = true;
    joined.jointCount = 4;
    EXPECT_EQ(written(joined),
              (Attributes{{"model", "5"}, {"joint", "4"}, {"jointSpace", "8"}, {"jointVertically", "false"}}));

    const std::string head = "<barcode:barcodeStyle protocol=\"MAXICODE\"/>";
    // Reading takes the two off again, so model 2 gives index 0, and a joint of 1 leaves joining
    // off with the count at 2.
    auto bare = Read(head + "<barcode:maxicodeStyle model=\"2\" joint=\"1\"/>");
    EXPECT_EQ(bare->maxiCodeData.model, 0);
    EXPECT_FALSE(bare->maxiCodeData.joint);
    EXPECT_EQ(bare->maxiCodeData.jointCount, 2);
    EXPECT_EQ(bare->maxiCodeData.jointSpace, 8);
    EXPECT_FALSE(bare->maxiCodeData.jointVertically);
    EXPECT_EQ(bare->maxiCodeData.reserved, 0);
    struct Joint {
        const char* text;
        int count;
    };
    // MaxiCode counts are held between 2 and 8, so 12 gives 8. No model is given in these
    // elements, which is read as index 2.
    for (const Joint& j : {Joint{"12", 8}, Joint{"0", 2}, Joint{"x", 2}, Joint{"5", 5}}) {
        auto o = Read(head + "<barcode:maxicodeStyle joint=\"" + j.text + "\"/>");
        EXPECT_TRUE(o->maxiCodeData.joint) << j.text;
        EXPECT_EQ(o->maxiCodeData.jointCount, j.count) << j.text;
        EXPECT_EQ(o->maxiCodeData.model, 2) << j.text;
    }
    // The gap is held between 1 and 99, here as well as when no joint attribute is given.
    EXPECT_EQ(Read(head + "<barcode:maxicodeStyle jointSpace=\"0\"/>")->maxiCodeData.jointSpace, 1);
    EXPECT_EQ(Read(head + "<barcode:maxicodeStyle jointSpace=\"250\"/>")->maxiCodeData.jointSpace, 99);
    // Read whatever joint says.
    EXPECT_TRUE(Read(head + "<barcode:maxicodeStyle joint=\"1\" jointVertically=\"true\"/>")
                    ->maxiCodeData.jointVertically);
}

TEST_F(BcdXmlRead, LinearStyleBarWidthsAndProtocolAttributes) {
    struct Width {
        const char* text;
        int index;
    };
    // The four known widths 0.6, 0.8, 1.2 and 1.6 pt map to the indexes 0 to 3. Text that matches
    // none of them, such as 1pt or 3pt, gives index 2, the same as 1.2pt.
    for (const Width& w : {Width{"1pt", 2}, Width{"0.6pt", 0}, Width{"0.8pt", 1}, Width{"1.6pt", 3},
                           Width{"1.2pt", 2}, Width{"3pt", 2}}) {
        auto o = Read(std::string("<barcode:barcodeStyle protocol=\"CODE39\" barWidth=\"") + w.text + "\"/>");
        EXPECT_EQ(o->barcodeData.barWidth, w.index) << w.text;
    }
    auto bare = Read("<barcode:barcodeStyle/>");
    // A reference into the object that bare owns, so bare has to stay alive for the checks that
    // follow.
    const CBcdData& d = bare->barcodeData;
    EXPECT_EQ(d.barRatio, 0);
    EXPECT_EQ(d.humanReadableAlignment, 0);
    EXPECT_TRUE(d.autoLengths);
    EXPECT_EQ(d.startstopCode, 0);
    EXPECT_TRUE(d.margin);
    EXPECT_TRUE(d.removeParentheses);
    EXPECT_FALSE(d.sameLengthBar);
    EXPECT_FALSE(d.zeroFill);

    // Writes one barcodeStyle and returns its attribute names in order, together with the barWidth
    // text. That text stays empty when the attribute is not written.
    auto attributes = [](int protocol, int barWidth, int level) {
        CNgxCtrl out{nullptr, 0};
        EXPECT_TRUE(out.InitXMLPaser(0));
        out.CreateXML("document");
        xmlNodePtr element = out.CreateNode("barcode:barcodeStyle", out.CreateBodyNode());
        CBcdData set;
        // SetDefault comes first, so that the protocol and width set after it are not overwritten.
        set.SetDefault();
        set.protocol = protocol;
        set.barWidth = barWidth;
        set.SerializeXML(out, element, true, level, 0);
        std::vector<std::string> names;
        std::string width;
        for (xmlAttrPtr a = element->properties; a; a = a->next) {
            names.emplace_back(reinterpret_cast<const char*>(a->name));
            if (names.back() == "barWidth") {
                xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
                width = reinterpret_cast<char*>(v);
                xmlFree(v);
            }
        }
        return std::make_pair(names, width);
    };
    // The attributes shared by the linear protocols tried here, in the order they are written.
    // Protocol-specific ones are expected after these.
    const std::vector<std::string> common = {"protocol",   "lengths",       "zeroFill",  "barWidth",
                                             "barRatio",   "humanReadable", "humanReadableAlignment",
                                             "checkDigit", "autoLengths",   "margin",    "sameLengthBar",
                                             "bearerBar"};
    EXPECT_EQ(attributes(kProtoCode39, 2, 2).first, common);
    auto codabar = common;
    codabar.push_back("startstopCode");
    EXPECT_EQ(attributes(kProtoCodabar, 2, 2).first, codabar);
    auto ean128 = common;
    ean128.push_back("removeParentheses");
    EXPECT_EQ(attributes(kProtoEan128, 2, 2).first, ean128);
    const char* widths[] = {"0.6pt", "0.8pt", "1.2pt", "1.6pt"};
    // The reverse of the reading table above: each index from 0 to 3 must give back its own text.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(attributes(kProtoCode39, k, 2).second, widths[k]) << k;
    auto unleveled = common;
    // Position 3 is barWidth. At level 0 it is left out, while at level 2, used above, it is
    // written.
    unleveled.erase(unleveled.begin() + 3);
    EXPECT_EQ(attributes(kProtoCode39, 2, 0).first, unleveled);
}

// Checks what the QR Code style writes, what it reads for missing or extreme values, and the
// length rules applied to text before it is accepted.
TEST_F(BcdXmlRead, QrStyleWritesAndReadsItsRules) {
    using Attributes = std::vector<std::pair<std::string, std::string>>;
    auto written = [](const CBcdQrcodeData& set) {
        CNgxCtrl out{nullptr, 0};
        EXPECT_TRUE(out.InitXMLPaser(0));
        out.CreateXML("document");
        xmlNodePtr element = out.CreateNode("barcode:barcode", out.CreateBodyNode());
        CBcdQrcodeData copy = set;
        copy.SerializeXML(out, element, true);
        Attributes attributes;
        for (xmlNodePtr n = element->children; n; n = n->next)
            if (n->type == XML_ELEMENT_NODE)
                for (xmlAttrPtr a = n->properties; a; a = a->next) {
                    xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
                    attributes.emplace_back(reinterpret_cast<const char*>(a->name), reinterpret_cast<char*>(v));
                    xmlFree(v);
                }
        return attributes;
    };
    CBcdQrcodeData defaults;
    EXPECT_EQ(defaults.mode, 4);
    EXPECT_EQ(defaults.mask, -1);
    defaults.mbcs = 1252;  // not in the list
    EXPECT_EQ(written(defaults), (Attributes{{"model", "2"},
                                             {"eccLevel", "15%"},
                                             {"cellSize", "1.6pt"},
                                             {"mbcs", "auto"},
                                             {"joint", "1"},
                                             {"version", "auto"}}));
    // With a fixed version the number is written along with changeVersionDrag; the defaults above
    // have an automatic version and leave that attribute out.
    CBcdQrcodeData set;
    set.model = 2;
    set.eccLevel = 3;
    set.mbcs = 65001;
    set.separate = true;  // kind 17: the number, not the string
    set.joint = true;
    set.jointAuto = true;
    set.verAuto = false;
    set.version = 5;
    set.changeVersionDrag = false;
    EXPECT_EQ(written(set), (Attributes{{"model", "MICRO"},
                                        {"eccLevel", "30%"},
                                        {"cellSize", "1.6pt"},
                                        {"mbcs", "65001"},
                                        {"removeCharKind", "17"},
                                        {"joint", "auto"},
                                        {"jointSpace", "8"},
                                        {"jointVertically", "false"},
                                        {"version", "5"},
                                        {"changeVersionDrag", "false"}}));
    set.removeCharKind = 33;
    set.removeCharString = u";";
    // For kind 17 position 5 held joint. For kind 33 the string stands there, so it is an added
    // attribute that moves joint back by one.
    EXPECT_EQ(written(set)[5], (std::pair<std::string, std::string>{"removeCharString", ";"}));

    const std::string head = "<barcode:barcodeStyle protocol=\"QRCODE\"/>";
    auto bare = Read(head + "<barcode:qrcodeStyle/>");
    const CBcdQrcodeData& b = bare->qrcodeData;
    EXPECT_EQ(b.model, 1);
    EXPECT_EQ(b.eccLevel, 1);
    EXPECT_EQ(b.cellSize, 4);
    EXPECT_EQ(b.mbcs, 0);
    EXPECT_FALSE(b.separate);
    EXPECT_FALSE(b.joint);
    EXPECT_EQ(b.jointCount, 2);
    EXPECT_EQ(b.jointSpace, 8);
    EXPECT_FALSE(b.jointVertically);
    EXPECT_TRUE(b.verAuto);
    EXPECT_TRUE(b.changeVersionDrag);
    // A joint of 0 still means joined, with the count raised to 2. A version number switches the
    // automatic version off, and 949 is a code page that reading accepts, unlike the unlisted 1252
    // that is written as auto.
    auto other = Read(head + "<barcode:qrcodeStyle joint=\"0\" jointSpace=\"150\" version=\"5\" mbcs=\"949\"/>");
    EXPECT_TRUE(other->qrcodeData.joint);
    EXPECT_FALSE(other->qrcodeData.jointAuto);
    EXPECT_EQ(other->qrcodeData.jointCount, 2);
    EXPECT_EQ(other->qrcodeData.jointSpace, 99);
    EXPECT_FALSE(other->qrcodeData.verAuto);
    EXPECT_EQ(other->qrcodeData.version, 5);
    EXPECT_EQ(other->qrcodeData.mbcs, 949);

    // The length check leaves out the marks of the two-byte areas.
    CBcdQrcodeData q;
    std::u16string accepted;
    // The fourth argument decides whether empty data is refused: the same empty text passes here
    // and fails on the next line.
    EXPECT_TRUE(q.CheckData(kProtoQrcode, u"", accepted, false, false));
    EXPECT_FALSE(q.CheckData(kProtoQrcode, u"", accepted, true, false));
    EXPECT_FALSE(q.CheckData(kProtoQrcode, u"[><]", accepted, true, false)) << "4 - 4 = 0 characters";
    // Five characters less the four of the marks leave one, which is enough, and the accepted text
    // keeps its marks.
    EXPECT_TRUE(q.CheckData(kProtoQrcode, u"[>A<]", accepted, true, false));
    EXPECT_EQ(accepted, u"[>A<]");
    // With the last argument true the marks are the single characters > and <, so two are taken
    // off instead of four.
    EXPECT_FALSE(q.CheckData(kProtoQrcode, u"><", accepted, true, true)) << "2 - 2 = 0 characters";
    EXPECT_TRUE(q.CheckData(kProtoQrcode, u">A<", accepted, true, true));
    // The accepted length runs from 1 to 113424 inclusive; both ends are tried here.
    EXPECT_FALSE(CBcdQrcodeData::CheckDataLength(kProtoQrcode, 0));
    EXPECT_TRUE(CBcdQrcodeData::CheckDataLength(kProtoQrcode, 113424));
    EXPECT_FALSE(CBcdQrcodeData::CheckDataLength(kProtoQrcode, 113425));
}

// Counts far beyond the integer range are the largest count, not whatever
// their low 32 bits happen to be.
TEST_F(BcdXmlRead, HugeCountsReadAsTheirLargestValue) {
    // This is 2 to the power 32 less 1. Cut to 32 bits it would be -1 and be raised to the
    // smallest count, so expecting the largest one tells the two ways of reading apart.
    const std::string huge = "\"4294967295\"";
    auto qr = Read("<barcode:barcodeStyle protocol=\"QRCODE\"/><barcode:qrcodeStyle joint=" + huge +
                   " version=" + huge + "/>");
    // The upper limits differ by style: 16 symbols and version 40 for QR Code, 99 symbols, 90 rows
    // and 30 columns for PDF417, and 16, 8 and 26 symbols for the remaining three.
    EXPECT_EQ(qr->qrcodeData.jointCount, 16);
    EXPECT_EQ(qr->qrcodeData.version, 40);
    auto pdf = Read("<barcode:barcodeStyle protocol=\"PDF417\"/><barcode:pdf417Style joint=" + huge +
                    " row=" + huge + " column=" + huge + "/>");
    EXPECT_EQ(pdf->pdf417Data.jointCount, 99);
    EXPECT_EQ(pdf->pdf417Data.row, 90);
    EXPECT_EQ(pdf->pdf417Data.column, 30);
    auto dm =
        Read("<barcode:barcodeStyle protocol=\"DATAMATRIX\"/><barcode:datamatrixStyle joint=" + huge + "/>");
    EXPECT_EQ(dm->dataMatrixData.jointCount, 16);
    auto maxi =
        Read("<barcode:barcodeStyle protocol=\"MAXICODE\"/><barcode:maxicodeStyle joint=" + huge + "/>");
    EXPECT_EQ(maxi->maxiCodeData.jointCount, 8);
    auto aztec =
        Read("<barcode:barcodeStyle protocol=\"AZTECCODE\"/><barcode:azteccodeStyle joint=" + huge + "/>");
    EXPECT_EQ(aztec->aztecCodeData.jointCount, 26);
}

// The rssStyle width does not name a real size: index 2 is written as 0.2pt and read back as 2, so
// the digit after the point carries the index.
TEST_F(BcdXmlRead, DataBarStyleCarriesTheWidthIndex) {
    CNgxCtrl out{nullptr, 0};
    ASSERT_TRUE(out.InitXMLPaser(0));
    out.CreateXML("document");
    xmlNodePtr element = out.CreateNode("barcode:barcode", out.CreateBodyNode());
    CBcdRssData set;
    set.barWidth = 2;
    set.SerializeXML(out, element, true);
    xmlNodePtr style = element->children;
    while (style && style->type != XML_ELEMENT_NODE) style = style->next;
    ASSERT_NE(style, nullptr);
    // xmlGetProp returns an allocated copy or null. The null check comes before the comparison,
    // and the copy is released after it.
    xmlChar* v = xmlGetProp(style, reinterpret_cast<const xmlChar*>("barWidth"));
    ASSERT_NE(v, nullptr);
    EXPECT_STREQ(reinterpret_cast<char*>(v), "0.2pt");
    xmlFree(v);
    auto o = Read("<barcode:barcodeStyle protocol=\"RSS\"/><barcode:rssStyle barWidth=\"0.2pt\"/>");
    EXPECT_EQ(o->databarData.barWidth, 2);
    // The remaining values are the reading defaults of the style. Its text alignment defaults to
    // 1, while a linear barcode's defaults to 0.
    EXPECT_EQ(o->databarData.lengths, 10);
    EXPECT_EQ(o->databarData.column, 4);
    EXPECT_EQ(o->databarData.humanReadableAlignment, 1);
    EXPECT_TRUE(o->databarData.autoAdd01);
}

// In the file eccLevel is one lower than in the object: the constructor's 1 is written as 0, and 0
// in the object is written as auto.
TEST_F(BcdXmlRead, Pdf417StyleWritesAndReadsItsRules) {
    auto written = [](const CBcdPdf417Data& set) {
        CNgxCtrl out{nullptr, 0};
        EXPECT_TRUE(out.InitXMLPaser(0));
        out.CreateXML("document");
        xmlNodePtr element = out.CreateNode("barcode:barcode", out.CreateBodyNode());
        CBcdPdf417Data copy = set;
        copy.SerializeXML(out, element, true);
        std::vector<std::pair<std::string, std::string>> attributes;
        for (xmlNodePtr n = element->children; n; n = n->next)
            if (n->type == XML_ELEMENT_NODE)
                for (xmlAttrPtr a = n->properties; a; a = a->next) {
                    xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
                    attributes.emplace_back(reinterpret_cast<const char*>(a->name), reinterpret_cast<char*>(v));
                    xmlFree(v);
                }
        return attributes;
    };
    using Attributes = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(written(CBcdPdf417Data()), (Attributes{{"model", "standard"},
                                                     {"width", "1.2pt"},
                                                     {"aspect", "3"},
                                                     {"row", "auto"},
                                                     {"column", "auto"},
                                                     {"eccLevel", "0"},
                                                     {"joint", "1"}}));
    // Rows and columns are automatic independently of each other: the fixed row count is written
    // as 20 while the column stays auto.
    CBcdPdf417Data set;
    set.model = 2;
    set.rowAuto = false;
    set.row = 20;
    set.eccLevel = 0;
    set.joint = true;
    set.jointCount = 7;
    set.jointSpace = 12;
    set.jointVertically = true;
    EXPECT_EQ(written(set), (Attributes{{"model", "micro"},
                                        {"width", "1.2pt"},
                                        {"aspect", "3"},
                                        {"row", "20"},
                                        {"column", "auto"},
                                        {"eccLevel", "auto"},
                                        {"joint", "7"},
                                        {"jointSpace", "12"},
                                        {"jointVertically", "true"}}));

    const std::string head = "<barcode:barcodeStyle protocol=\"PDF417\"/>";
    auto bare = Read(head + "<barcode:pdf417Style/>");
    const CBcdPdf417Data& b = bare->pdf417Data;
    EXPECT_EQ(b.eccLevel, 0) << "a missing eccLevel is automatic, not the constructor's 1";
    EXPECT_TRUE(b.rowAuto);
    // The stored counts have values even while automatic, 90 rows and 4 columns, so rowAuto and
    // columnAuto must be looked at before them.
    EXPECT_EQ(b.row, 90);
    EXPECT_TRUE(b.columnAuto);
    EXPECT_EQ(b.column, 4);
    EXPECT_FALSE(b.joint);
    EXPECT_EQ(b.jointCount, 2);
    // The width is held in tenths of a point: 1.2pt is 12 here, and 0.8pt is 8 in the last case.
    EXPECT_EQ(b.width, 12);
    EXPECT_EQ(b.aspect, 3);
    // The count is held to 99 and the gap raised to 1. A number for row or column switches off the
    // automatic setting for that one.
    auto many = Read(head + "<barcode:pdf417Style joint=\"150\" jointSpace=\"0\" row=\"20\" column=\"6\"/>");
    EXPECT_TRUE(many->pdf417Data.joint);
    EXPECT_EQ(many->pdf417Data.jointCount, 99);
    EXPECT_EQ(many->pdf417Data.jointSpace, 1);
    EXPECT_FALSE(many->pdf417Data.rowAuto);
    EXPECT_EQ(many->pdf417Data.row, 20);
    EXPECT_FALSE(many->pdf417Data.columnAuto);
    EXPECT_EQ(many->pdf417Data.column, 6);
    // A joint of 1 leaves joining off and the count at 2, as in the other styles, while the model
    // and width are still read.
    auto one = Read(head + "<barcode:pdf417Style joint=\"1\" model=\"truncate\" width=\"0.8pt\"/>");
    EXPECT_FALSE(one->pdf417Data.joint);
    EXPECT_EQ(one->pdf417Data.jointCount, 2);
    EXPECT_EQ(one->pdf417Data.model, 1);
    EXPECT_EQ(one->pdf417Data.width, 8);
}

}  // namespace
}  // namespace ngxcore
