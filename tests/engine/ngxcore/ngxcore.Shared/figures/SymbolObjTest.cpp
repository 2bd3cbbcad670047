// The symbol object: index and code through the font name, properties, the
// "symbolStyle" element, queries, and drawing a glyph of a bundle font.
#include "figures/SymbolObj.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <cstring>
#include <memory>
#include <string>

#include "objects/NxObjRegistry.h"
#include "package/NgxCtrl.h"

namespace ngxcore {
namespace {

TEST(SymbolObj, IndexAndCodeFollowTheFontName) {
    struct {
        const char16_t* font;
        int32_t index, code;
    } toCode[] = {
        {u"NX Dingbats 1", 93, 126}, {u"NX Dingbats 1", 94, 161}, {u"NX Symbol 1", 94, 127},
        {u"NX Dingbats 3", 100, 167}, {u"Wingdings", 100, 133},   {u"nx dingbats 1", 94, 127},
        {u"NX Dingbats 4", 166, 233}, {u"NX Symbol 2", 222, 255},
    };
    for (const auto& c : toCode)
        EXPECT_EQ(CSymbolObj::IndexToData(c.font, c.index), c.code) << c.index;
    struct {
        const char16_t* font;
        int32_t code, index;
    } toIndex[] = {{u"NX Dingbats 2", 161, 94}, {u"NX Dingbats 2", 140, 107}, {u"NX Dingbats 2", 20, 0},
                   {u"Symbol", 20, 0},          {u"Symbol", 140, 107},        {u"NX Symbol 1", 255, 222}};
    for (const auto& c : toIndex)
        EXPECT_EQ(CSymbolObj::DataToIndex(c.font, c.code), c.index) << c.code;
    CSymbolObj s;
    EXPECT_EQ(s.GetMaxIndex(u"NX Dingbats 4"), 166);
    EXPECT_EQ(s.GetMaxIndex(u"nx dingbats 4"), 222) << "the prefix test is case-sensitive";
    EXPECT_EQ(s.GetMaxIndex(u"NX Symbol 2"), 222);
}

TEST(SymbolObj, PropertiesCopiesAndQueries) {
    CSymbolObj s(CRect(0, 0, 400, 200));
    std::u16string name;
    s.GetObjectName(name);
    EXPECT_EQ(name, u"Symbol");
    s.SetProperties(_SymbolProperty{u"NX Dingbats 3", 100});
    EXPECT_EQ(s.code, 167u);
    EXPECT_EQ(s.m_rect, CRect(0, 0, 400, 200)) << "the box is kept";
    _SymbolProperty back;
    s.GetProperties(back);
    EXPECT_EQ(back.fontName, u"NX Dingbats 3");
    EXPECT_EQ(back.index, 100);

    std::unique_ptr<INxObj> clone(s.Clone());
    auto* copy = dynamic_cast<CSymbolObj*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->code, 167u);
    EXPECT_EQ(copy->fontName, u"NX Dingbats 3");
    EXPECT_EQ(copy->m_rect, s.m_rect);

    tagRECT square{};
    EXPECT_EQ(s.QueryObject(5, 0, reinterpret_cast<int64_t>(&square)), 1);
    EXPECT_EQ(CRect(square), CRect(100, 0, 300, 200));
    for (uint32_t q : {17u, 26u}) EXPECT_EQ(s.QueryObject(q, 0, 0), 1) << q;
    EXPECT_EQ(s.QueryObject(22, 0, 0), 85);
    EXPECT_EQ(s.QueryObject(31, 0, 0), 1025);
    EXPECT_FALSE(s.IsAtrEnable(0x02)) << "no line attributes";
    EXPECT_TRUE(s.IsAtrEnable(0x01));
}

class SymbolXml : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ctx.InitXMLPaser(0));
        ctx.CreateXML("document");
        body = ctx.CreateBodyNode();
    }
    static std::string Attr(xmlNodePtr n, const char* name) {
        if (!n) return "(no element)";
        xmlChar* v = xmlGetProp(n, BAD_CAST name);
        std::string s = v ? reinterpret_cast<const char*>(v) : "(absent)";
        xmlFree(v);
        return s;
    }
    static xmlNodePtr Child(xmlNodePtr n, const char* name) {
        for (xmlNodePtr c = n ? n->children : nullptr; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(c->name), name) == 0)
                return c;
        return nullptr;
    }
    std::unique_ptr<CSymbolObj> Read(const std::string& style) {
        const std::string main = CNgxCtrl::kURIs[CNgxCtrl::NS_MAIN],
                          draw = CNgxCtrl::kURIs[CNgxCtrl::NS_DRAW];
        const std::string text = "<nx:document xmlns=\"" + main + "\" xmlns:nx=\"" + main +
                                 "\" xmlns:draw=\"" + draw + "\"><nx:body><draw:symbol>" + style +
                                 "</draw:symbol></nx:body></nx:document>";
        EXPECT_TRUE(ctx.LoadBuffer(text.c_str(), uint32_t(text.size())));
        auto s = std::make_unique<CSymbolObj>();
        s->SerializeXML(ctx, Child(Child(ctx.GetDocNode(), "body"), "symbol"), false);
        return s;
    }
    CNgxCtrl ctx{nullptr, 0};
    xmlNodePtr body = nullptr;
};

TEST_F(SymbolXml, WritesAndReadsTheGlyph) {
    CSymbolObj s(CRect(0, 0, 100, 100));
    s.fontName = u"NX Dingbats 2";
    s.code = 65;
    xmlNodePtr element = ctx.CreateNode("draw:symbol", body);
    s.SerializeXML(ctx, element, true);
    EXPECT_EQ(Attr(Child(element, "symbolStyle"), "fontName"), "NX Dingbats 2");
    EXPECT_EQ(Attr(Child(element, "symbolStyle"), "code"), "65");

    auto none = Read("");
    EXPECT_EQ(none->fontName, u"NX Dingbats 1");
    EXPECT_EQ(none->code, 0u);
    auto old = Read("<draw:symbolStyle fontName=\"NXDingbats2\" code=\"70\"/>");
    EXPECT_EQ(old->fontName, u"NX Dingbats 2") << "an older editor's name";
    EXPECT_EQ(old->code, 70u);
    const tagNGXTAG* row = CNxObjRegistry::FindByElement("symbol", CNgxCtrl::kURIs[CNgxCtrl::NS_DRAW]);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->className, "CSymbolObj");
}

}  // namespace
}  // namespace ngxcore
