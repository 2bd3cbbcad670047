// The common "objectStyle" element, the class registry and the object list's
// "objects" element.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "FixtureKinds.h"
#include "objects/NxObjList.h"
#include "objects/NxObjRegistry.h"
#include "package/NgxCtrl.h"
#include "package/NxArchive.h"

namespace ngxcore {
namespace {

// Tests how an object's common style is written to XML and read back, how elements and class names
// resolve to object classes, and how object lists are saved and loaded. The ObjectXml fixture owns
// a CNgxCtrl context that first holds an empty written document. Write and RoundTrip add elements
// under its body, while Parse loads a new document from text and Read builds one object from that.
// SerializeXML serves both directions: its last argument is true to write and false to read. The
// registry tests use no context and rely on the kinds that FixtureKinds.h supplies.
const std::string kDraw = CNgxCtrl::kURIs[CNgxCtrl::NS_DRAW];
const std::string kMain = CNgxCtrl::kURIs[CNgxCtrl::NS_MAIN];
const std::string kText = CNgxCtrl::kURIs[CNgxCtrl::NS_TEXT];

// Returns a marker text for a missing element and another for a missing attribute, so a test can
// assert absence with a plain string comparison and a failure message tells the two apart.
// xmlGetProp hands back an allocated string, so it is copied before xmlFree.
std::string Attr(xmlNodePtr n, const char* name) {
    if (!n) return "(no element)";
    xmlChar* v = xmlGetProp(n, BAD_CAST name);
    std::string s = v ? reinterpret_cast<const char*>(v) : "(absent)";
    xmlFree(v);
    return s;
}

// Looks at direct children only and compares local names, so the prefix and namespace play no
// part. A null parent gives null, which lets calls be nested and the result go straight to Attr.
xmlNodePtr Child(xmlNodePtr n, const char* name) {
    for (xmlNodePtr c = n ? n->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(c->name), name) == 0)
            return c;
    return nullptr;
}

// A context holding a written document, or one parsed from text.
class ObjectXml : public ::testing::Test {
protected:
    void SetUp() override {
        // The ASSERT macros matter here: a fatal failure in SetUp keeps the test body from running
        // with a null body node. The document must exist before its body can be created.
        ASSERT_TRUE(ctx.InitXMLPaser(0));
        ctx.CreateXML("document");
        body = ctx.CreateBodyNode();
        ASSERT_NE(body, nullptr);
    }
    // Each call adds a new draw:rect under body, so writing one object twice in a test does not
    // mix the results. The returned node belongs to the context's document and must not be freed
    // by the test. It is null if no objectStyle was written.
    xmlNodePtr Write(CNxObj& o) {
        xmlNodePtr element = ctx.CreateNode("draw:rect", body);
        o.SerializeXML(ctx, element, true);
        return Child(element, "objectStyle");
    }
    // Writes the object and reads the element into a fresh one.
    std::unique_ptr<CNxObj> RoundTrip(CNxObj& o) {
        // The same element serves both passes, so what comes back can only have travelled through
        // the XML. The object read is a plain CNxObj, whatever the class of the one written.
        xmlNodePtr element = ctx.CreateNode("draw:rect", body);
        o.SerializeXML(ctx, element, true);
        auto back = std::make_unique<CNxObj>();
        back->SerializeXML(ctx, element, false);
        return back;
    }
    // Parses a document whose body is the given text, with the package's
    // namespaces; plain names are in the main namespace, as written.
    xmlNodePtr Parse(const std::string& inner, const std::string& extraNs = "") {
        // The default namespace is the main one, so an unprefixed objectStyle in a test's text is
        // a main element, and an unprefixed rect is not a draw one. extraNs is pasted in as
        // further attributes of the root and therefore has to start with a space.
        const std::string text = "<nx:document xmlns=\"" + kMain + "\" xmlns:nx=\"" + kMain +
                                 "\" xmlns:draw=\"" + kDraw + "\" xmlns:text=\"" + kText + "\"" + extraNs +
                                 "><nx:body>" + inner + "</nx:body></nx:document>";
        // From here the context's document node is the parsed root. The tests that parse do not
        // use the body node from SetUp afterwards, and new ones should not either.
        EXPECT_TRUE(ctx.LoadBuffer(text.c_str(), uint32_t(text.size())));
        xmlNodePtr root = ctx.GetDocNode();
        return root ? Child(root, "body") : nullptr;
    }
    std::unique_ptr<CNxObj> Read(const std::string& objectStyle) {
        // With an empty argument the rect has no children at all, which is how the defaults test
        // gets an element without a style.
        xmlNodePtr parsed = Parse("<draw:rect>" + objectStyle + "</draw:rect>");
        auto o = std::make_unique<CNxObj>();
        o->SerializeXML(ctx, Child(parsed, "rect"), false);
        return o;
    }

    CNgxCtrl ctx{nullptr, 0};
    xmlNodePtr body = nullptr;
};

TEST_F(ObjectXml, MissingObjectStyleReadsTheDefaults) {
    auto o = Read("");
    // Coordinates are in tenths of a point, so this is a square of 100pt placed 10pt from the left
    // and top.
    EXPECT_EQ(o->m_rect, CRect(100, 100, 1100, 1100));
    EXPECT_EQ(o->m_pen.m_nStyle, 5u);
    EXPECT_EQ(o->m_pen.m_width.x, 5);
    EXPECT_EQ(o->m_pen.m_width.y, 5);
    EXPECT_EQ(o->m_pen.m_rgbColor, 0u);
    EXPECT_EQ(o->m_pen.m_nColorNumber, 1);
    EXPECT_EQ(o->m_brush.m_nStyle, 1u);
    EXPECT_EQ(o->m_brush.m_nColorNumber, 1);
    EXPECT_EQ(o->m_brush.m_nHatch, 0u);
    EXPECT_EQ(o->m_nFillMethod, 0);
    EXPECT_EQ(o->m_bkColor.m_rgbColor, 0xFFFFFFu);
    EXPECT_EQ(o->m_bkColor.m_nColorNumber, 0);
    EXPECT_EQ(o->m_nROPMode, 13) << "the MASKPEN default is normalised";
    EXPECT_EQ(o->m_nAngle, 0);
    EXPECT_EQ(o->m_nAnchor, 1);
    EXPECT_TRUE(o->m_strObjectName.empty());
    EXPECT_EQ(o->m_nAttributeId, 0);
    EXPECT_EQ(o->m_nLock, 0u) << "unlike a new object's 2";
    EXPECT_EQ(o->m_nMergeTarget, 0u);
    EXPECT_TRUE(o->m_strMergeField.empty());
    EXPECT_EQ(o->m_nRecordOffset, 0);
    EXPECT_EQ(o->m_nLinkState, 0u);
    EXPECT_EQ(o->m_nLinkID, 0u);
    EXPECT_EQ(o->m_nFlip, 0);
    EXPECT_EQ(o->m_pRoot, nullptr);
}

// MASKPEN reads as 13, the same value as COPYPEN, and NOTMASKPEN as 4, the same as NOTCOPYPEN.
// WHITE keeps its own 16 and an unknown name falls back to 13. The original name still affects the
// brush: PATTERN with id 0 becomes the null brush (style 1, fill 0) under MASKPEN but stays a
// pattern (style 3, fill 1) under COPYPEN.
TEST_F(ObjectXml, RasterOperationsAndBrushesAreNormalisedOnReading) {
    struct Case {
        const char* rop;
        const char* brush;
        const char* id;
        int32_t rop2;
        uint32_t style;
        int32_t fill;
    } cases[] = {
        {"MASKPEN", "PATTERN", "0", 13, 1, 0}, {"MASKPEN", "PATTERN", "4", 13, 3, 1},
        {"NOTMASKPEN", "SOLID", "0", 4, 0, 0}, {"NOTMASKPEN", "DIBPATTERN", "2", 4, 5, 2},
        {"COPYPEN", "PATTERN", "0", 13, 3, 1}, {"NOTCOPYPEN", "DIBPATTERN", "3", 4, 5, 2},
        {"WHITE", "HATCHED", "1", 16, 2, 0},   {"NOSUCH", "NULL", "0", 13, 1, 0},
    };
    for (const auto& c : cases) {
        auto o = Read(std::string("<objectStyle ropMode=\"") + c.rop + "\"><brush style=\"" + c.brush +
                      "\" id=\"" + c.id + "\"/></objectStyle>");
        EXPECT_EQ(o->m_nROPMode, c.rop2) << c.rop << " " << c.brush << " " << c.id;
        EXPECT_EQ(o->m_brush.m_nStyle, c.style) << c.rop << " " << c.brush << " " << c.id;
        EXPECT_EQ(o->m_nFillMethod, c.fill) << c.rop << " " << c.brush << " " << c.id;
    }
}

// Identifiers 20, 22 and 24 are read as ten less, while their neighbours 19 and 25 are kept. The
// field has 16 bits, so 65537 wraps to 65537 - 65536 = 1.
TEST_F(ObjectXml, AttributeIdentifiersAndLinks) {
    struct Case {
        const char* id;
        uint16_t read;
    } ids[] = {{"19", 19}, {"20", 10}, {"22", 12}, {"24", 14}, {"25", 25}, {"65537", 1}};
    for (const auto& c : ids) {
        auto o = Read(std::string("<objectStyle><expanded ID=\"") + c.id + "\"/></objectStyle>");
        EXPECT_EQ(o->m_nAttributeId, c.read) << c.id;
    }
    // A link identifier counts only together with a link status other than NONE. Without one the 7
    // is dropped and the object reads as unlinked.
    EXPECT_EQ(Read("<objectStyle><expanded linkID=\"7\"/></objectStyle>")->m_nLinkID, 0u);
    EXPECT_EQ(Read("<objectStyle><expanded linkStatus=\"NONE\" linkID=\"7\"/></objectStyle>")->m_nLinkID, 0u);
    auto linked = Read("<objectStyle><expanded linkStatus=\"PARENTCHILD\" linkID=\"7\"/></objectStyle>");
    EXPECT_EQ(linked->m_nLinkState, 3u);
    EXPECT_EQ(linked->m_nLinkID, 7u);
    auto bound =
        Read("<objectStyle><expanded dbMergeFieldStyleName=\"Zip\" dbRecordOffset=\"2\"/></objectStyle>");
    EXPECT_EQ(bound->m_strMergeField, u"Zip") << "reading takes any field name";
    EXPECT_EQ(bound->m_nRecordOffset, 2);
    auto merge = Read(
        "<objectStyle><expanded templateMergeTarget=\"USERINFO\" templateMergeType=\"FIELD\" "
        "templateMergeID=\"513\"/></objectStyle>");
    // Three attributes are packed into one number. The low 16 bits hold the merge identifier, 513
    // = 0x0201, and the two bytes above it hold the target and the type, both 3 here.
    EXPECT_EQ(merge->m_nMergeTarget, 0x03030201u);
}

// The fill method decides and the brush style set beforehand is overruled: style 0 with fill 2 is
// written as DIBPATTERN, and style 5 with fill 4 as NULL. Fill methods 0, 3 and 4 all end in the
// null brush. Writing changes the object too, so its style afterwards matches the XML.
TEST_F(ObjectXml, WritingDerivesTheBrushFromTheFillMethod) {
    struct Case {
        uint32_t style;
        int32_t fill;
        const char* written;
        uint32_t kept;
    } cases[] = {{0, 0, "NULL", 1},
                 {3, 1, "PATTERN", 3},
                 {0, 2, "DIBPATTERN", 5},
                 {0, 3, "NULL", 1},
                 {5, 4, "NULL", 1}};
    for (const auto& c : cases) {
        CNxObj o(CRect(0, 0, 10, 10));
        o.m_brush.m_nStyle = c.style;
        o.m_brush.m_nHatch = 2;
        o.m_nFillMethod = c.fill;
        xmlNodePtr style = Write(o);
        EXPECT_EQ(Attr(Child(style, "brush"), "style"), c.written) << c.fill;
        EXPECT_EQ(o.m_brush.m_nStyle, c.kept) << "the object keeps what was written";
    }
    CNxObj textured(CRect(0, 0, 10, 10));
    textured.m_nFillMethod = 2;
    textured.m_brush.m_nHatch = 7;
    auto back = RoundTrip(textured);
    EXPECT_EQ(back->m_nFillMethod, 2);
    EXPECT_EQ(back->m_brush.m_nHatch, 7u);

    // Without an element nothing is written, but the brush still follows.
    CNxObj loose;
    loose.m_brush.m_nStyle = 0;
    loose.SerializeXML(ctx, nullptr, true);
    EXPECT_EQ(loose.m_brush.m_nStyle, 1u);
}

// The binary archive keeps nothing: streaming an object only derives its
// brush from the fill method, and a list read from an archive stays empty.
TEST_F(ObjectXml, BinaryArchiveStoresAndReadsNothing) {
    CNxObj o(CRect(1, 2, 30, 40));
    o.m_brush.m_nStyle = 0;
    o.m_nFillMethod = 2;
    NxArchive ar;
    o.Serialize(ar);
    EXPECT_EQ(o.m_brush.m_nStyle, 5u);
    EXPECT_EQ(o.m_rect, CRect(1, 2, 30, 40));
    EXPECT_EQ(ar.ReadObject(), nullptr);
    // The byte is primed with a known value so the test also shows that a read of nothing leaves
    // the caller's buffer untouched.
    char byte = 'x';
    EXPECT_EQ(ar.Read(&byte, 1), 0u);
    EXPECT_EQ(byte, 'x');
    CNxObjList list;
    // The list starts with one object so that the size check catches a Serialize that either
    // clears the list or adds to it. The object lives on the stack, which is fine because the list
    // does not free it.
    list.push_back(&o);
    list.Serialize(ar);
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(ObjectXml, EveryFieldSurvivesARoundTrip) {
    CNxObj o(CRect(-20, 30, -120, 95));  // reversed: a negative width is written as it is
    // The values are chosen to differ from the defaults that a missing style yields. A field that
    // is lost on writing or reading would come back as its default and fail the comparison below.
    o.m_pen.m_nStyle = 2;
    o.m_pen.m_width = tagPOINT{15, 15};
    o.m_pen.m_rgbColor = 0x0000FF;
    o.m_pen.m_nColorNumber = 2;
    o.m_brush.m_rgbColor = 0x00FF00;
    o.m_brush.m_nColorNumber = 0;
    o.m_brush.m_nHatch = 5;
    o.m_nFillMethod = 1;
    o.m_bkColor.m_rgbColor = 0x123456;
    o.m_bkColor.m_nColorNumber = 1;
    o.m_nROPMode = 4;
    o.m_nAngle = 270;
    o.m_nAnchor = 9;
    o.m_strObjectName = u"Namé";
    o.m_nAttributeId = 11;
    o.m_nLock = 5;
    o.m_nMergeTarget = 0x02010009;
    o.m_nLinkState = 2;
    o.m_nLinkID = 42;
    o.m_nFlip = 3;
    xmlNodePtr style = Write(o);
    // The width is -120 - (-20) = -100 tenths of a point, hence -10pt. In the same way the pen
    // width of 15 becomes 1.5pt.
    EXPECT_EQ(Attr(style, "width"), "-10pt");
    EXPECT_EQ(Attr(Child(style, "pen"), "widthX"), "1.5pt");
    // Colours keep red in the lowest byte, so 0x123456 has red 0x56, green 0x34 and blue 0x12, and
    // the text lists them in that order.
    EXPECT_EQ(Attr(style, "backColor"), "#563412");
    // No merge field was set, and an empty field name writes no attribute rather than an empty
    // one.
    EXPECT_EQ(Attr(Child(style, "expanded"), "dbMergeFieldStyleName"), "(absent)");
    auto back = RoundTrip(o);
    EXPECT_EQ(back->m_rect, o.m_rect);
    EXPECT_EQ(back->m_pen.m_nStyle, 2u);
    EXPECT_EQ(back->m_pen.m_width.y, 15);
    EXPECT_EQ(back->m_pen.m_rgbColor, 0x0000FFu);
    EXPECT_EQ(back->m_pen.m_nColorNumber, 2);
    // The test never sets this style; 3 follows from fill method 1 when the object is written.
    EXPECT_EQ(back->m_brush.m_nStyle, 3u);
    EXPECT_EQ(back->m_brush.m_rgbColor, 0x00FF00u);
    EXPECT_EQ(back->m_brush.m_nColorNumber, 0);
    EXPECT_EQ(back->m_brush.m_nHatch, 5u);
    EXPECT_EQ(back->m_nFillMethod, 1);
    EXPECT_EQ(back->m_bkColor, o.m_bkColor);
    EXPECT_EQ(back->m_nROPMode, 4);
    EXPECT_EQ(back->m_nAngle, 270);
    EXPECT_EQ(back->m_nAnchor, 9);
    EXPECT_EQ(back->m_strObjectName, u"Namé");
    EXPECT_EQ(back->m_nAttributeId, 11);
    EXPECT_EQ(back->m_nLock, 5u);
    EXPECT_EQ(back->m_nMergeTarget, 0x02010009u);
    EXPECT_EQ(back->m_nLinkState, 2u);
    EXPECT_EQ(back->m_nLinkID, 42u);
    EXPECT_EQ(back->m_nFlip, 3);
}

TEST_F(ObjectXml, ValuesOutsideTheirListsAreNotWritten) {
    CNxObj o(CRect(0, 0, 12345678, 10));
    o.m_nAnchor = 10;
    o.m_nLinkState = 4;
    o.m_nLinkID = 9;
    xmlNodePtr style = Write(o);
    EXPECT_EQ(Attr(style, "anchor"), "(absent)");
    // An unknown link state leaves out the status, and that costs the link identifier as well: the
    // 9 set above reads back as 0, since an identifier without a status is ignored. The lock
    // beside it is still written, so one bad value does not drop the whole element.
    EXPECT_EQ(Attr(Child(style, "expanded"), "linkStatus"), "(absent)");
    EXPECT_EQ(Attr(Child(style, "expanded"), "lock"), "2");
    // Eight significant digits are needed here. A format limited to six would round the width, and
    // the comparison after the round trip would fail.
    EXPECT_EQ(Attr(style, "width"), "1234567.8pt") << "every digit";
    auto back = RoundTrip(o);
    EXPECT_EQ(back->m_nAnchor, 1);
    EXPECT_EQ(back->m_nLinkState, 0u);
    EXPECT_EQ(back->m_nLinkID, 0u);
    EXPECT_EQ(back->m_rect.Width(), 12345678);
}

// ---- registry ----

TEST_F(ObjectXml, ElementsResolveByNamespaceWhateverThePrefix) {
    // A class is found by namespace URI and local name together. The prefix d bound to the draw
    // namespace makes a rect, while the prefix draw rebound to the text namespace makes nothing.
    struct Case {
        std::string element;
        std::string ns;
        bool made;
    } cases[] = {
        {"<draw:rect/>", "", true},
        {"<d:rect/>", " xmlns:d=\"" + kDraw + "\"", true},
        {"<rect xmlns=\"" + kDraw + "\"/>", "", true},
        {"<t:rect/>", " xmlns:t=\"" + kText + "\"", false},
        {"<draw:rect xmlns:draw=\"" + kText + "\"/>", "", false},
        {"<rect/>", "", false},
        {"<rect xmlns=\"\"/>", "", false},
        {"<draw:nosuch/>", "", false},
        {"<text:calendar/>", "", false},
    };
    for (const auto& c : cases) {
        xmlNodePtr parsed = Parse(c.element, c.ns);
        ASSERT_NE(parsed, nullptr) << c.element;
        // The element is the body's very first child because Parse puts no white space before the
        // given text.
        xmlNodePtr element = parsed->children;
        std::unique_ptr<CNxObj> o(CNxObjList::CreateNxObj(element));
        EXPECT_EQ(o != nullptr, c.made) << c.element << c.ns;
        if (o) {
            EXPECT_NE(dynamic_cast<FixtureRect*>(o.get()), nullptr);
        }
    }
    EXPECT_EQ(CNxObjList::CreateNxObj(nullptr), nullptr);
    xmlNodePtr parsed = Parse("text");
    EXPECT_EQ(CNxObjList::CreateNxObj(parsed->children), nullptr) << "a text node";
}

TEST(NxObjRegistry, NamesOfRegisteredAndUnregisteredClasses) {
    EXPECT_EQ(kNgxTagCount, 18);
    FixtureRect rect;
    EXPECT_EQ(rect.GetTagName(), "draw:rect");
    EXPECT_EQ(rect.GetTagNameSpaceURI(), kDraw);
    FixtureGroup group;
    EXPECT_EQ(group.GetTagName(), "nx:group");
    EXPECT_EQ(group.GetTagNameSpaceURI(), kMain);
    // An object whose class is not registered has an empty tag name and URI instead of failing.
    // That goes for the base class and for a derived one alike.
    CNxObj base;
    EXPECT_EQ(base.GetTagName(), "");
    FixtureNoRop derived;
    EXPECT_EQ(derived.GetTagNameSpaceURI(), "");

    const tagNGXTAG* bcd = FindNgxTagRow("CBcdObj");
    ASSERT_NE(bcd, nullptr);
    EXPECT_STREQ(bcd->prefix, "barcode");
    EXPECT_STREQ(bcd->element, "barcode");
    EXPECT_STREQ(FindNgxTagRow("CArrangeObj")->element, "arrangetext");
    EXPECT_EQ(FindNgxTagRow("CBkgrObj"), nullptr);

    // Registration is refused for a class name the tag table does not know, and for one that is
    // already taken. The empty tag name checked afterwards shows that a refused call leaves
    // nothing behind.
    EXPECT_FALSE(
        CNxObjRegistry::RegisterClass(typeid(FixtureNoRop), "CNoSuchObj", &createInstance<FixtureNoRop>));
    EXPECT_FALSE(
        CNxObjRegistry::RegisterClass(typeid(FixtureNoRop), "CRectObj", &createInstance<FixtureNoRop>))
        << "one class a name";
    EXPECT_EQ(derived.GetTagName(), "");

    // An insert command creates an object with the given rectangle, and the caller owns it. A
    // command number with no registered class, such as 6098 below, yields null.
    std::unique_ptr<CNxObj> inserted(CNxObjRegistry::CreateInsertObject(6099, CRect(1, 2, 30, 40)));
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->m_rect, CRect(1, 2, 30, 40));
    std::unique_ptr<CNxObj> made(CNxObjRegistry::CreateObject("CRectObj", CRect(0, 0, 5, 5)));
    EXPECT_NE(dynamic_cast<FixtureRect*>(made.get()), nullptr);
    EXPECT_EQ(CNxObjRegistry::CreateInsertObject(6098, CRect()), nullptr);
}

TEST(NxObjRegistry, CreatorMapHoldsTheRegisteredKinds) {
    const auto& creators = CNxObjList::m_CreateInstanceMap;
    ASSERT_EQ(creators.count("CRectObj"), 1u);
    std::unique_ptr<CNxObj> made(creators.at("CRectObj")());
    EXPECT_NE(dynamic_cast<FixtureRect*>(made.get()), nullptr);
    EXPECT_EQ(creators.count("CGrpObj"), 1u);
    EXPECT_EQ(creators.count("CBkgrObj"), 0u);
}

// ---- object list ----

// Every registered object is written, an empty one too (a rule of no height,
// a text sized to nothing); only an unregistered class has no element.
TEST_F(ObjectXml, ListsWriteEveryRegisteredObject) {
    // The five objects cover a normal rect, two empty ones (one with a merge field), a group and a
    // class without registration. Four names are expected, in list order, because the unregistered
    // one is passed over without disturbing the rest.
    FixtureRect a(CRect(0, 0, 10, 10)), empty;
    FixtureGroup g;
    g.m_rect = CRect(5, 5, 50, 50);
    CNxObj unregistered(CRect(0, 0, 10, 10));
    FixtureRect boundEmpty;
    boundEmpty.m_strMergeField = u"Name";
    CNxObjList list;
    list.push_back(&a);
    list.push_back(&empty);
    list.push_back(&unregistered);
    list.push_back(&g);
    list.push_back(&boundEmpty);
    list.SerializeXML(ctx, body, true);
    xmlNodePtr objects = Child(body, "objects");
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(objects->ns->href)), kMain);
    std::string names;
    for (xmlNodePtr c = objects->children; c; c = c->next)
        names += std::string(reinterpret_cast<const char*>(c->ns->prefix)) + ":" +
                 reinterpret_cast<const char*>(c->name) + " ";
    EXPECT_EQ(names, "draw:rect draw:rect nx:group draw:rect ");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(objects->children->children->name)), "objectStyle")
        << "the common part comes first";

    CNxObjList onlyEmpty;
    onlyEmpty.push_back(&empty);
    // The owner is a different kind of element this time: the list adds its own objects element to
    // whatever node it is given and finds it there again on reading.
    xmlNodePtr owner = ctx.CreateNode("style:sheet", body);
    onlyEmpty.SerializeXML(ctx, owner, true);
    ASSERT_NE(Child(owner, "objects"), nullptr);
    ASSERT_NE(Child(owner, "objects")->children, nullptr);
    CNxObjList back;
    back.SerializeXML(ctx, owner, false);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back.front()->m_rect, empty.m_rect);
    // Reading allocates the objects and the list does not free them, so whoever reads a list has
    // to release its contents.
    for (CNxObj* o : back) delete o;
}

// A save keeps each written object as its text, not its tree: the label's
// bytes are those of the whole tree, marks that need escaping and characters
// beyond ASCII included, and they read back as the tree would.
TEST_F(ObjectXml, AFlattenedListWritesTheBytesOfItsTree) {
    FixtureRect a(CRect(0, 0, 10, 10)), b(CRect(3, 4, 30, 40));
    a.m_strObjectName = u"Name & <Co> \"quoted\" 'single' \u00e9\u65e5\u672c";
    FixtureGroup g;
    g.m_rect = CRect(5, 5, 50, 50);
    CNxObjList list;
    for (CNxObj* o : std::initializer_list<CNxObj*>{&a, &g, &b}) list.push_back(o);
    // Writes the same list into a new document of the given context and returns the page element
    // as text. Both runs share this code, so the contexts' settings are the only thing that can
    // make the texts differ.
    auto written = [&](CNgxCtrl& c) {
        EXPECT_TRUE(c.InitXMLPaser(0));
        c.CreateXML("document");
        xmlNodePtr owner = c.CreateNode("nx:page", c.CreateBodyNode());
        list.SerializeXML(c, owner, true);
        EXPECT_FALSE(c.HasWriteFailure());
        std::string text;
        EXPECT_TRUE(CNgxCtrl::AppendWrittenElement(owner, text));
        return text;
    };
    CNgxCtrl tree(nullptr, CNgxCtrl::kFlagsSave), flat(nullptr, CNgxCtrl::kFlagsSave);
    // Flattening is switched on before anything is written, since it affects how each object is
    // kept as the list writes it.
    flat.FlattenWrittenObjects();
    const std::string whole = written(tree);
    EXPECT_EQ(written(flat), whole);
    // Equal texts alone would not show that escaping took place, because both could lack it in the
    // same way. This checks the escaped form itself.
    EXPECT_NE(whole.find("&amp; &lt;Co&gt;"), std::string::npos) << whole;

    xmlNodePtr parsed = Parse(whole);
    CNxObjList back;
    back.SerializeXML(ctx, Child(parsed, "page"), false);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back.front()->m_strObjectName, a.m_strObjectName);
    EXPECT_EQ(back.back()->m_rect, b.m_rect);
    for (CNxObj* o : back) o->Remove();
}

TEST_F(ObjectXml, ListsReadKnownObjectsInOrderAndSkipTheRest) {
    // White space, a comment, loose text, an unknown draw element and an unknown main element
    // stand between the three known objects. The differing x values identify each one: 1pt, 2pt
    // and 3pt read as 10, 20 and 30.
    xmlNodePtr parsed = Parse(
        "<nx:page><nx:objects>\n  <draw:rect><objectStyle x=\"1pt\"/></draw:rect>\n  <!-- note -->"
        "<draw:unknown/><foo/>text<nx:group><objectStyle x=\"2pt\"/></nx:group>"
        "<draw:rect><objectStyle x=\"3pt\"/></draw:rect></nx:objects></nx:page><nx:other/>");
    CNxObjList list;
    list.SerializeXML(ctx, Child(parsed, "page"), false);
    ASSERT_EQ(list.size(), 3u);
    auto it = list.begin();
    EXPECT_NE(dynamic_cast<FixtureRect*>(*it), nullptr);
    EXPECT_EQ((*it)->m_rect.left, 10);
    EXPECT_TRUE((*++it)->IsGroupObject());
    EXPECT_EQ((*it)->m_rect.left, 20);
    EXPECT_EQ((*++it)->m_rect.left, 30);
    CNxObjList none;
    // An owner without an objects element is valid input and leaves the list empty.
    none.SerializeXML(ctx, Child(parsed, "other"), false);
    EXPECT_TRUE(none.empty());
    for (CNxObj* o : list) o->Remove();

    // A list does not own its objects.
    auto* kept = new FixtureRect(CRect(0, 0, 1, 1));
    {
        CNxObjList scoped;
        scoped.push_back(kept);
    }
    // Reading the object after the list has gone out of scope is the point of the test: had the
    // destructor freed it, this would be a use of released memory, and the Remove below a second
    // release.
    EXPECT_EQ(kept->m_rect, CRect(0, 0, 1, 1));
    kept->Remove();
}

}  // namespace
}  // namespace ngxcore
