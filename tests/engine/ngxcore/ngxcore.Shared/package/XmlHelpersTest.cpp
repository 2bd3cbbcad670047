// The typed XML helpers fix the text of every value in label.xml.
#include "package/Base64.h"
#include "package/NgxCtrl.h"

#include "CommaLocale.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include <cstdio>
#include <cstring>

using namespace ngxcore;

namespace {

class XmlHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ctrl.InitXMLPaser(0));
        root = ctrl.CreateXML("document");
        body = ctrl.CreateBodyNode();
        ASSERT_NE(body, nullptr);
    }
    std::string NsOf(xmlNodePtr n) {
        return n && n->ns ? reinterpret_cast<const char*>(n->ns->prefix) : "(none)";
    }
    std::string Attr(xmlNodePtr n, const char* name) {
        xmlChar* v = xmlGetProp(n, BAD_CAST name);
        std::string s = v ? reinterpret_cast<const char*>(v) : "(absent)";
        xmlFree(v);
        return s;
    }

    CNgxCtrl ctrl{nullptr, 0};
    xmlNodePtr root = nullptr;
    xmlNodePtr body = nullptr;
};

}  // namespace

TEST_F(XmlHelpers, ElementsLandInTheNamespaceOfTheirName) {
    struct Case {
        const char* name;
        const char* uri;
        const char* prefix;
        const char* local;
    } cases[] = {
        {"table:cells", nullptr, "table", "cells"},
        {"foo:thing", nullptr, "nx", "thing"},
        {"objects", nullptr, "nx", "objects"},
        {"pen", CNgxCtrl::kURIs[CNgxCtrl::NS_DRAW], "draw", "pen"},
        {"x:barcodeObj", CNgxCtrl::kURIs[CNgxCtrl::NS_BARCODE], "barcode", "barcodeObj"},
    };
    for (const auto& c : cases) {
        xmlNodePtr n = ctrl.CreateNode(c.name, body, c.uri);
        ASSERT_NE(n, nullptr) << c.name;
        EXPECT_EQ(NsOf(n), c.prefix) << c.name;
        EXPECT_STREQ(reinterpret_cast<const char*>(n->name), c.local);
    }
    EXPECT_EQ(ctrl.CreateNode("objects", nullptr), nullptr);
    // Integer elements put plain names in the main namespace whatever the URI.
    EXPECT_EQ(NsOf(ctrl.CreateNodeData("n", int64_t{5}, body, CNgxCtrl::kURIs[CNgxCtrl::NS_DRAW])), "nx");
}

TEST_F(XmlHelpers, LookupsCountAndIndexDirectChildren) {
    ctrl.CreateNode("objects", body);
    ctrl.CreateNode("objects", body);
    ctrl.CreateNode("objects", ctrl.CreateNode("other", body));
    EXPECT_EQ(ctrl.GetNodeCount("objects", body), 2);
    EXPECT_NE(ctrl.GetNode("objects", body, 1), nullptr);
    EXPECT_EQ(ctrl.GetNode("objects", body, 2), nullptr);
    EXPECT_EQ(ctrl.GetNode("objects", body, -1), nullptr);
    EXPECT_EQ(ctrl.GetNodeCount("objects", nullptr), 0);

    std::u16string s = u"kept";
    EXPECT_FALSE(ctrl.GetNodeTypedValue("missing", s, body));
    EXPECT_EQ(s, u"kept");
    EXPECT_FALSE(ctrl.GetNodeData("missing", body, s));
    EXPECT_EQ(s, u"");
}

TEST_F(XmlHelpers, TextRoundTripsLiterallyAndControlCodesNeedEscaping) {
    std::u16string s;
    ctrl.CreateNodeData("a", std::u16string(u"& < > \"ü日本\U0001F600"), body);
    EXPECT_TRUE(ctrl.GetNodeData("a", body, s));
    EXPECT_EQ(s, u"& < > \"ü日本\U0001F600");

    const std::u16string withNul(u"ab\0cd", 5);
    ctrl.CreateNodeData("plain", withNul, body, nullptr, false);
    ctrl.CreateNodeData("escaped", withNul, body, nullptr, true);
    ctrl.GetNodeData("plain", body, s);
    EXPECT_EQ(s, u"ab");
    ctrl.GetNodeData("escaped", body, s, 0, true);
    EXPECT_EQ(s, withNul);

    const unsigned char bytes[] = {0, 1, 2, 250, 251, 252, 253};
    std::string back;
    EXPECT_TRUE(ctrl.GetNodeTypedValue64(ctrl.CreateNodeData64("bin", bytes, 7, body), back));
    EXPECT_EQ(back, std::string(reinterpret_cast<const char*>(bytes), 7));

    double d = 0;
    ctrl.CreateNodeData("num", 2.5, body);
    EXPECT_FALSE(ctrl.GetNodeTypedValue("num", &d, body)) << "an element has no own content";
    EXPECT_TRUE(ctrl.GetNodeTypedValue("nx:num/text()", &d, body));
    EXPECT_DOUBLE_EQ(d, 2.5);

    // Element texts from a file: no finite number reads as 0, a float takes
    // the nearest value it can hold, an integer is clamped.
    xmlNodePtr text = xmlNewText(BAD_CAST "nan");
    float f = 1;
    EXPECT_TRUE(ctrl.GetNodeTypedValue(&d, text));
    EXPECT_EQ(d, 0.0);
    xmlNodeSetContent(text, BAD_CAST "1e300");
    EXPECT_TRUE(ctrl.GetNodeTypedValue(&f, text));
    EXPECT_EQ(f, std::numeric_limits<float>::max());
    int32_t i32 = 0;
    xmlNodeSetContent(text, BAD_CAST "-5000000000");
    EXPECT_TRUE(ctrl.GetNodeTypedValue(&i32, text));
    EXPECT_EQ(i32, INT32_MIN);
    xmlFreeNode(text);
}

// XML holds no control character but tab, line feed and carriage return, not
// even as a reference: written as they stand, the others made a label.xml
// that no reader opens. They are left out; the rest of the text stays.
TEST_F(XmlHelpers, ControlCharactersXmlCannotHoldAreLeftOutOfTheFile) {
    xmlNodePtr text = ctrl.CreateNodeData("t", std::u16string(u"a\u000Bb\tc\nd\re\u001D\u0007"), body);
    ctrl.SetAttributeString("u", std::u16string(u"x\u0001y\tz\n"), text);
    ctrl.SetAttributeString("b", std::string("p\x1Bq\r"), text);
    ctrl.SetAttributeString("c", "\x0C", text);
    xmlChar* dump = nullptr;
    int size = 0;
    xmlDocDumpMemory(ctrl.m_pDoc, &dump, &size);
    ASSERT_NE(dump, nullptr);
    const std::string xml(reinterpret_cast<const char*>(dump), static_cast<size_t>(size));
    xmlFree(dump);
    ASSERT_TRUE(ctrl.LoadBuffer(xml.data(), static_cast<uint32_t>(xml.size()))) << xml;
    text = ctrl.GetNode("t", ctrl.GetBodyNode());
    std::u16string s;
    ctrl.GetNodeData(text, s);
    EXPECT_EQ(s, u"ab\tc\nd\re");
    EXPECT_EQ(Attr(text, "u"), "xy\tz\n");
    EXPECT_EQ(Attr(text, "b"), "pq\r");
    EXPECT_EQ(Attr(text, "c"), "");
}

TEST(ControlCodes, EscapeAndUnescape) {
    struct Case {
        std::u16string in;
        std::u16string escaped;
    } cases[] = {
        {u"", u""},
        {u"a\nb", u"a\\Ab"},
        {u"\\", u"\\\\"},
        {std::u16string(u"\0\t\r\x1f", 4), u"\\0\\9\\D\\V"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CNgxCtrl::ChangeCtlCode(c.in), c.escaped);
        EXPECT_EQ(CNgxCtrl::ChangeCtlCodeRev(c.escaped), c.in);
    }
    EXPECT_EQ(CNgxCtrl::ChangeCtlCodeRev(u"x\\ay\\Wz"), u"xyz");
    EXPECT_EQ(CNgxCtrl::ChangeCtlCodeRev(u"end\\"), u"end\\");
    EXPECT_EQ(CNgxCtrl::ChangeCtlCodeRev(u"\\"), u"\\");
}

TEST_F(XmlHelpers, AttributeValuesHaveTheirFixedText) {
    xmlNodePtr n = ctrl.CreateNode("obj", body);
    EXPECT_TRUE(ctrl.SetAttributeColor("c", 0xFF8000, n));  // red 0, green 0x80, blue 0xFF
    EXPECT_EQ(Attr(n, "c"), "#0080FF");
    const int32_t list[] = {1, -2, 3};
    ctrl.SetAttributeList("l", list, 3, n);
    EXPECT_EQ(Attr(n, "l"), "1 -2 3");
    ctrl.SetAttributeLong("i", -9000000000LL, n);
    EXPECT_EQ(Attr(n, "i"), "-9000000000");
    ctrl.SetAttributeBOOL("b", true, n);
    EXPECT_EQ(Attr(n, "b"), "true");
    const char* widths = "THIN=0,THICK,SPECIAL";
    EXPECT_TRUE(ctrl.SetAttributeEnum("e", 2, n, widths));
    EXPECT_EQ(Attr(n, "e"), "SPECIAL");
    EXPECT_FALSE(ctrl.SetAttributeEnum("e7", 7, n, widths));
    EXPECT_EQ(Attr(n, "e7"), "(absent)");
    EXPECT_TRUE(ctrl.SetAttributeEnum("p", 782, n, "EAN13, NEWPOST=269, X, PDF417=782, Y"));
    EXPECT_EQ(Attr(n, "p"), "PDF417");

    xmlNewProp(n, BAD_CAST "lc", BAD_CAST "#0080ff");
    xmlNewProp(n, BAD_CAST "l2", BAD_CAST "4 5");
    xmlNewProp(n, BAD_CAST "gap", BAD_CAST "4  6");
    xmlNewProp(n, BAD_CAST "t", BAD_CAST "THICK");
    xmlNewProp(n, BAD_CAST "tl", BAD_CAST "thick");
    xmlNewProp(n, BAD_CAST "B1", BAD_CAST "TRUE");
    xmlNewProp(n, BAD_CAST "B2", BAD_CAST "1");
    EXPECT_EQ(ctrl.GetAttributeColor("lc", n), 0xFF8000u);
    int32_t v[3];
    EXPECT_EQ(ctrl.GetAttributeList("l2", n, v, 3, 9), 2);
    EXPECT_EQ(std::vector<int32_t>(v, v + 3), (std::vector<int32_t>{4, 5, 9}));
    EXPECT_EQ(ctrl.GetAttributeList("gap", n, v, 3, 9), 3);
    EXPECT_EQ(std::vector<int32_t>(v, v + 3), (std::vector<int32_t>{4, 0, 6}));
    EXPECT_EQ(ctrl.GetAttributeList("absent", n, v, 3, 9), 1);
    EXPECT_EQ(std::vector<int32_t>(v, v + 3), (std::vector<int32_t>{0, 9, 9}));
    EXPECT_EQ(ctrl.GetAttributeEnum("t", n, widths, -1), 1);
    EXPECT_EQ(ctrl.GetAttributeEnum("tl", n, widths, -1), -1);
    EXPECT_EQ(ctrl.GetAttributeEnum("p", n, "EAN13, NEWPOST=269, X, PDF417=782, Y", -1), 782);
    EXPECT_FALSE(ctrl.GetAttributeBOOL("B1", n, true));
    EXPECT_FALSE(ctrl.GetAttributeBOOL("B2", n, true));
    EXPECT_TRUE(ctrl.GetAttributeBOOL("absent", n, true));
    EXPECT_EQ(ctrl.GetAttributeLong("i", n, 0), -9000000000LL);
    // Numbers past their type's range clamp; texts that are no number read as 0.
    for (const auto& [text, want] :
         std::vector<std::pair<const char*, int64_t>>{{"99999999999999999999", INT64_MAX},
                                                      {"-99999999999999999999", INT64_MIN},
                                                      {"nan", 0},
                                                      {"inf", 0}}) {
        xmlSetProp(n, BAD_CAST "big", BAD_CAST text);
        EXPECT_EQ(ctrl.GetAttributeLong("big", n, 7), want) << text;
    }
    xmlSetProp(n, BAD_CAST "big", BAD_CAST "5 99999999999 -99999999999");
    EXPECT_EQ(ctrl.GetAttributeList("big", n, v, 3, 9), 3);
    EXPECT_EQ(std::vector<int32_t>(v, v + 3), (std::vector<int32_t>{5, INT32_MAX, INT32_MIN}));
    EXPECT_EQ(ctrl.GetAttributeString("absent", n, u"def"), u"def");
}

TEST(Units, PointTextAndInternalLengths) {
    struct Case {
        std::u16string text;
        int64_t units;
    } toUnits[] = {{u"72pt", 720},
                   {u"1in", 720},
                   {u"2.54cm", 720},
                   {u"25.4mm", 720},
                   {u"12", 12},
                   {u"1.2345pt", 12},
                   {u"10mm", 283},
                   {u"abc", 0},
                   // Texts from a file that are no finite length read as 0; lengths
                   // beyond the 32-bit range are clamped to it.
                   {u"nan", 0},
                   {u"infpt", 0},
                   {u"-inf", 0},
                   {u"1e300pt", 2147483647},
                   {u"-1e300in", -2147483648LL},
                   {u"300000000pt", 2147483647}};
    for (const auto& c : toUnits)
        EXPECT_EQ(CNgxCtrl::PtToPtdpi(c.text), c.units) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(CNgxCtrl::PtdpiToPt(720), u"72pt");
    EXPECT_EQ(CNgxCtrl::PtdpiToPt(1234), u"123.4pt");
    EXPECT_EQ(CNgxCtrl::PtdpiToPt(12345678), u"1234567.8pt");
}

// Lengths are written as their points and one decimal of tenths, when there
// are any, through the text helper and the attribute writer alike: up to
// 100000pt that is the C library's "%gpt" text of the points, and a longer
// length keeps every digit rather than six, so that every length a label
// holds reads back as itself.
TEST_F(XmlHelpers, LengthTextIsTheShortestPointForm) {
    std::vector<int64_t> lengths = {-12345678, INT32_MIN, INT32_MAX, 5, -5, 10, -10, 7200, 123456789};
    for (int64_t around : {int64_t(0), int64_t(1000000), int64_t(-1000000)})
        for (int64_t d = -15; d <= 15; ++d) lengths.push_back(around + d);
    xmlNodePtr n = ctrl.CreateNode("obj", body);
    int attributes = 0;
    const auto check = [&](int64_t length, std::string want) {
        EXPECT_EQ(CNgxCtrl::PtdpiToPt(length), std::u16string(want.begin(), want.end())) << want;
        const std::string name = "a" + std::to_string(attributes++);
        ctrl.SetAttributeLength(name.c_str(), length, n);
        EXPECT_EQ(Attr(n, name.c_str()), want);
        if (length >= INT32_MIN && length <= INT32_MAX) {
            EXPECT_EQ(CNgxCtrl::PtToPtdpi(CNgxCtrl::PtdpiToPt(length)), length) << want;
            EXPECT_EQ(ctrl.GetAttributeLength(name.c_str(), n, u"0pt"), length) << want;
        }
    };
    for (const int64_t length : lengths) {
        char want[64];
        std::snprintf(want, sizeof want, "%.1f", double(length) / 10.0);
        std::string text = want;
        if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
        text += "pt";
        if (length > -1000000 && length < 1000000) {
            std::snprintf(want, sizeof want, "%gpt", double(length) / 10.0);
            EXPECT_EQ(text, want);
        }
        check(length, text);
    }
    check(INT64_MIN, "-922337203685477580.8pt");
    check(INT64_MAX, "922337203685477580.7pt");
}

// A length attribute that holds no number keeps the reader's default, as an
// absent one does; one that begins with a number reads as the number.
TEST_F(XmlHelpers, LengthsThatDoNotReadKeepTheDefault) {
    xmlNodePtr n = ctrl.CreateNode("obj", body);
    const struct {
        const char* text;
        int64_t units;
    } cases[] = {{"72pt", 720}, {"1in", 720}, {"12", 12}, {"0pt", 0}, {"-5pt", -50}, {"2.5ptx", 2},
                 {"tall", 1000}, {"", 1000}, {"pt", 1000}, {"nanpt", 1000}, {"infpt", 1000}, {" x1pt", 1000}};
    int i = 0;
    for (const auto& c : cases) {
        const std::string name = "a" + std::to_string(i++);
        ctrl.SetAttributeString(name.c_str(), c.text, n);
        EXPECT_EQ(ctrl.GetAttributeLength(name.c_str(), n, u"100pt"), c.units) << '"' << c.text << '"';
    }
    EXPECT_EQ(ctrl.GetAttributeLength("absent", n, u"100pt"), 1000);
    EXPECT_EQ(ctrl.GetAttributeLength("x", nullptr, u"5pt"), 50);
}

// An attribute's length is the one its text converts to, for the plain
// decimals a label holds and for every other way of writing a number.
TEST_F(XmlHelpers, AttributeLengthsReadAsTheirTextConverts) {
    xmlNodePtr n = ctrl.CreateNode("obj", body);
    const char* texts[] = {"12.5pt", "-0.5pt", "0.1pt", "-0pt", "99999.9pt", "123456789pt", "1234567.12345678pt",
                           "1.23456789012345678pt", "0.0000001in", "1e3pt", "1E-1in", "0x10pt", "5.pt", ".5pt",
                           "+5pt", " 5pt", "1.2.3pt", "2.54cm", "25.4mm", "0.3mm", "-12.75in", "7.1", "33"};
    for (size_t i = 0; i < std::size(texts); ++i) {
        const std::string name = "a" + std::to_string(i);
        ctrl.SetAttributeString(name.c_str(), texts[i], n);
        const std::u16string text(texts[i], texts[i] + std::strlen(texts[i]));
        EXPECT_EQ(ctrl.GetAttributeLength(name.c_str(), n, u"1pt"), CNgxCtrl::PtToPtdpi(text)) << texts[i];
    }
}

// The editor's toolkit puts the process into the user's locale at start-up;
// a label's numbers keep "." as their decimal point in every one of them.
TEST_F(XmlHelpers, NumbersKeepTheirPointUnderACommaLocale) {
    test_locale::CommaLocale comma;
    if (!comma.Ready()) GTEST_SKIP() << "no locale with a decimal comma could be made";

    const struct {
        std::u16string text;
        int64_t units;
    } lengths[] = {{u"1.5pt", 15}, {u"2.54cm", 720}, {u"0.5in", 360}, {u"1e1pt", 100}};
    for (const auto& c : lengths)
        EXPECT_EQ(CNgxCtrl::PtToPtdpi(c.text), c.units) << std::string(c.text.begin(), c.text.end());
    xmlNodePtr n = ctrl.CreateNode("obj", body);
    ctrl.SetAttributeString("long", "1.23456789012345678pt", n);
    EXPECT_EQ(ctrl.GetAttributeLength("long", n, u"0pt"), 12);
    EXPECT_TRUE(CNgxCtrl::IsLengthText(u".5pt"));
    EXPECT_FALSE(CNgxCtrl::IsLengthText(u",5pt"));

    std::u16string text;
    ASSERT_TRUE(ctrl.GetNodeData(ctrl.CreateNodeData("d", 1.5, body), text));
    EXPECT_EQ(text, u"1.500000");
    xmlNodePtr e = ctrl.CreateNodeData("e", std::u16string(u"2.5"), body);
    double value = 0;
    ASSERT_TRUE(ctrl.GetNodeTypedValue(&value, e->children));
    EXPECT_EQ(value, 2.5);
    EXPECT_EQ(ctrl.GetNgxVersion(), 1.5);
}

TEST(Base64, AgreesWithTheSystemTool) {
    std::string sample;
    for (int i = 0; i < 300; ++i) sample += static_cast<char>((i * 37) & 0xFF);
    for (size_t len : {0u, 1u, 2u, 3u, 4u, 5u, 299u, 300u}) {
        char path[] = "/tmp/nuvex-b64-XXXXXX";
        const int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, sample.data(), len), static_cast<ssize_t>(len));
        close(fd);
        FILE* p = popen((std::string("base64 -w0 ") + path).c_str(), "r");
        char buf[1024] = {};
        const size_t n = fread(buf, 1, sizeof buf - 1, p);
        pclose(p);
        unlink(path);
        const std::string encoded =
            base64_encode(reinterpret_cast<const unsigned char*>(sample.data()), static_cast<uint32_t>(len));
        EXPECT_EQ(encoded, std::string(buf, n)) << len;
        EXPECT_EQ(base64_decode(encoded), sample.substr(0, len)) << len;
    }
    EXPECT_EQ(base64_decode("TWFu\nTWFu"), "Man");
    EXPECT_EQ(base64_decode("TWE"), "Ma");
    EXPECT_EQ(base64_decode("T"), "");
}

TEST_F(XmlHelpers, NamespaceSlotsAndTheBody) {
    EXPECT_EQ(ctrl.GetNameSpaceByPrefix("nx"), ctrl.m_ns[CNgxCtrl::NS_MAIN]);
    EXPECT_EQ(ctrl.GetNameSpaceByPrefix("foo"), ctrl.m_ns[CNgxCtrl::NS_MAIN]);
    EXPECT_EQ(ctrl.GetNameSpaceByPrefix(nullptr), ctrl.m_ns[CNgxCtrl::NS_MAIN]);
    EXPECT_EQ(ctrl.GetNameSpaceByPrefix("meta"), nullptr);
    EXPECT_EQ(ctrl.GetBodyNode(), body);

    struct Case {
        const char* xml;
    } notBodies[] = {
        {"<nx:label xmlns:nx=\"http://nuvex.example/nuvex/2007/ngx/main\"><nx:body/></nx:label>"},
        {"<x:document xmlns:x=\"urn:other\"><x:body/></x:document>"},
        {"<document><body/></document>"},
    };
    for (const auto& c : notBodies) {
        ASSERT_TRUE(ctrl.LoadBuffer(c.xml, static_cast<uint32_t>(std::strlen(c.xml))));
        EXPECT_EQ(ctrl.GetBodyNode(), nullptr) << c.xml;
    }
    // An imported fragment binds its own prefixes for lookups.
    const char* fragment =
        "<nx:document xmlns:nx=\"http://nuvex.example/nuvex/2007/ngx/main\" "
        "xmlns:t=\"http://nuvex.example/nuvex/2007/ngx/table\"><nx:body><t:tableObj/></nx:body></"
        "nx:document>";
    ASSERT_TRUE(ctrl.LoadBuffer(fragment, static_cast<uint32_t>(std::strlen(fragment))));
    EXPECT_NE(ctrl.GetNode("t:tableObj", ctrl.GetBodyNode()), nullptr);
    EXPECT_NE(ctrl.GetNode("table:tableObj", ctrl.GetBodyNode()), nullptr);
    EXPECT_NE(ctrl.m_ns[CNgxCtrl::NS_TABLE], nullptr);
    EXPECT_FALSE(ctrl.LoadBuffer("<broken", 7));
}

TEST_F(XmlHelpers, NoNetworkAndNoEntityExpansion) {
    // An external entity must neither be fetched nor expanded into the text.
    const char* xml =
        "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>"
        "<nx:document "
        "xmlns:nx=\"http://nuvex.example/nuvex/2007/ngx/main\"><nx:body>&x;</nx:body></nx:document>";
    ASSERT_TRUE(ctrl.LoadBuffer(xml, static_cast<uint32_t>(std::strlen(xml))));
    std::u16string s;
    ctrl.GetNodeData(ctrl.GetBodyNode(), s);
    EXPECT_EQ(s, u"");
}

TEST_F(XmlHelpers, ChildLookupsMatchNamespaceAndNameLikeXPath) {
    const char* xml =
        "<nx:document xmlns:nx=\"http://nuvex.example/nuvex/2007/ngx/main\" "
        "xmlns:t=\"http://nuvex.example/nuvex/2007/ngx/table\" xmlns:o=\"urn:other\">"
        "<nx:body><nx:a id=\"1\"/><!-- c -->text<t:a/><o:a/><a/><nx:a id=\"2\"><nx:a id=\"3\"/></nx:a>"
        "<nx:b-c.d/></nx:body></nx:document>";
    ASSERT_TRUE(ctrl.LoadBuffer(xml, static_cast<uint32_t>(std::strlen(xml))));
    xmlNodePtr b = ctrl.GetBodyNode();
    ASSERT_NE(b, nullptr);
    struct Case {
        const char* name;
        int count;
    } cases[] = {
        {"a", 2},       {"nx:a", 2},   {"t:a", 1},  {"table:a", 1}, {"unbound:a", 0},
        {"b-c.d", 1},   {"nx:a/nx:a", 1}, {"nx:a[2]", 1}, {"*", 3},     {"missing", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ctrl.GetNodeCount(c.name, b), c.count) << c.name;
    EXPECT_EQ(Attr(ctrl.GetNode("a", b, 0), "id"), "1");
    EXPECT_EQ(Attr(ctrl.GetNode("nx:a", b, 1), "id"), "2");
    EXPECT_EQ(ctrl.GetNode("a", b, 2), nullptr);
    EXPECT_EQ(Attr(ctrl.GetNode("nx:a/nx:a", b, 0), "id"), "3");
    EXPECT_EQ(ctrl.GetNode("unbound:a", b, 0), nullptr);
}
