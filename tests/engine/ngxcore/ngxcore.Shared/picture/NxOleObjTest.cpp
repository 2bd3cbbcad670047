// The embedded object keeps its size and its opaque bytes through a package
// save and load and through object export and import.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "objects/NxObjRegistry.h"
#include "package/NgxCtrl.h"
#include "picture/CNxOleObj.h"

namespace ngxcore {
namespace {

// A missing element and a missing attribute give different texts, so a failed check tells which it
// was. xmlGetProp returns a copy that the caller has to free.
std::string Attr(xmlNodePtr n, const char* name) {
    if (!n) return "(no element)";
    xmlChar* v = xmlGetProp(n, BAD_CAST name);
    std::string s = v ? reinterpret_cast<const char*>(v) : "(absent)";
    xmlFree(v);
    return s;
}

// Looks at direct children only, by name without prefix. Null in gives null out, so a missing
// parent ends as a null result.
xmlNodePtr Child(xmlNodePtr n, const char* name) {
    for (xmlNodePtr c = n ? n->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(c->name), name) == 0)
            return c;
    return nullptr;
}

TEST(NxOleObj, BytesSurvivePackageAndExportByteIdentical) {
    // Every byte value, so nothing is taken as text.
    std::string bytes;
    // 512 bytes run through all 256 values twice, zeros included, so code that stops at a zero
    // byte would lose data.
    for (int i = 0; i < 512; ++i) bytes += char(i & 0xFF);
    // The two flags choose where the bytes go: a package save names a file in fileName, an object
    // export puts them inside the element as fileData.
    for (uint32_t flags : {CNgxCtrl::kFlagsSave, CNgxCtrl::kFlagsObjects}) {
        CNgxCtrl ctx(nullptr, flags);
        ASSERT_TRUE(ctx.InitXMLPaser(0));
        ctx.CreateXML("document");
        xmlNodePtr body = ctx.CreateBodyNode();
        CNxOleObj o(CRect(5, 5, 50, 50));
        o.m_size = CSize(360, 180);
        o.m_pData.reset(new unsigned char[bytes.size()]);
        std::memcpy(o.m_pData.get(), bytes.data(), bytes.size());
        // The array carries no length of its own, so this field must always be set together with
        // the data.
        o.m_nDataLength = uint32_t(bytes.size());
        xmlNodePtr element = ctx.CreateNode("draw:oleObject", body);
        o.SerializeXML(ctx, element, true);
        xmlNodePtr style = Child(element, "oleStyle");
        // The size is held in tenths of a point: 360 is written as 36pt and 180 as 18pt.
        EXPECT_EQ(Attr(style, "width"), "36pt");
        EXPECT_EQ(Attr(style, "height"), "18pt");
        const bool transfer = flags == CNgxCtrl::kFlagsObjects;
        // Exactly one of the two forms may appear for each flag.
        EXPECT_EQ(Child(style, "fileData") != nullptr, transfer);
        EXPECT_EQ(Attr(style, "fileName") != "(absent)", !transfer);

        CNxOleObj back;
        back.SerializeXML(ctx, element, false);
        EXPECT_EQ(back.m_size.cx, 360);
        EXPECT_EQ(back.m_size.cy, 180);
        // The length is asserted first because memcmp would read past the end of a shorter array.
        ASSERT_EQ(back.m_nDataLength, bytes.size());
        EXPECT_EQ(std::memcmp(back.m_pData.get(), bytes.data(), bytes.size()), 0);
    }
}

TEST(NxOleObj, NoDataWritesOnlyTheSizeAndUnsafeNamesReadNothing) {
    CNgxCtrl ctx(nullptr, 0);
    ASSERT_TRUE(ctx.InitXMLPaser(0));
    ctx.CreateXML("document");
    xmlNodePtr body = ctx.CreateBodyNode();
    CNxOleObj empty;
    xmlNodePtr element = ctx.CreateNode("draw:oleObject", body);
    empty.SerializeXML(ctx, element, true);
    // A missing oleStyle would give "(no element)" here, so this also checks that the style
    // element is written without data.
    EXPECT_EQ(Attr(Child(element, "oleStyle"), "fileName"), "(absent)");
    EXPECT_EQ(Child(Child(element, "oleStyle"), "fileData"), nullptr);

    // The file really exists, so reading nothing through "../outside.bin" cannot be explained by a
    // missing file.
    std::ofstream(ctx.GetCurrentTempFolder() + "../outside.bin") << "secret";
    // The first four names are refused forms: empty, climbing out, with a folder, and the parent
    // itself. The last is a plain name with no file behind it.
    for (const char* name : {"", "../outside.bin", "a/b", "..", "nothing-here"}) {
        xmlNodePtr style = Child(element, "oleStyle");
        xmlSetProp(style, BAD_CAST "fileName", BAD_CAST name);
        // A new object each round, so nothing from an earlier name can hide in the result.
        CNxOleObj o;
        o.SerializeXML(ctx, element, false);
        EXPECT_EQ(o.m_pData, nullptr) << name;
        EXPECT_EQ(o.m_nDataLength, 0u) << name;
    }
    // It lies outside the context's own folder, so the test removes it itself.
    std::remove((ctx.GetCurrentTempFolder() + "../outside.bin").c_str());
    EXPECT_NE(CNxObjRegistry::FindCreator("CNxOleObj"), nullptr);
}

// A copy (a duplicated page or group) must still be the embedded object,
// with its own size and bytes, so the copy saves what the original holds.
TEST(NxOleObj, ACopyKeepsItsKindSizeAndBytes) {
    // The zero in the middle would cut the data to four bytes if it were copied as a string.
    const unsigned char bytes[] = {0xD0, 0xCF, 0x11, 0xE0, 0x00, 0xFF, 0x7F};
    auto o = std::make_unique<CNxOleObj>();
    o->MoveTo(tagRECT{10, 20, 110, 70});
    o->m_size = CSize(360, 180);
    o->m_pData.reset(new unsigned char[sizeof bytes]);
    std::memcpy(o->m_pData.get(), bytes, sizeof bytes);
    o->m_nDataLength = sizeof bytes;

    std::unique_ptr<INxObj> clone(o->Clone());
    auto* copy = dynamic_cast<CNxOleObj*>(clone.get());
    ASSERT_NE(copy, nullptr) << "the copy is a plain label object";
    // The original goes first, so a copy that merely pointed at its bytes would be reading freed
    // memory below.
    o.reset();
    EXPECT_EQ(copy->GetPosition(), CRect(10, 20, 110, 70));
    EXPECT_EQ(copy->m_size.cx, 360);
    EXPECT_EQ(copy->m_size.cy, 180);
    ASSERT_EQ(copy->m_nDataLength, sizeof bytes);
    EXPECT_EQ(std::memcmp(copy->m_pData.get(), bytes, sizeof bytes), 0);

    // The copy is also sent through an export and import, since equal fields alone do not show
    // that it writes itself as an embedded object.
    CNgxCtrl ctx(nullptr, CNgxCtrl::kFlagsObjects);
    ASSERT_TRUE(ctx.InitXMLPaser(0));
    ctx.CreateXML("document");
    xmlNodePtr element = ctx.CreateNode("draw:oleObject", ctx.CreateBodyNode());
    copy->SerializeXML(ctx, element, true);
    CNxOleObj back;
    back.SerializeXML(ctx, element, false);
    ASSERT_EQ(back.m_nDataLength, sizeof bytes);
    EXPECT_EQ(std::memcmp(back.m_pData.get(), bytes, sizeof bytes), 0);
}

}  // namespace
}  // namespace ngxcore
