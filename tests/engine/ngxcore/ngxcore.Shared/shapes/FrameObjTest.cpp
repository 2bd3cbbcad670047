// The frame object: style tables and clamping, the panel as template, the
// inside rectangle and hollow hit test, and the "frameStyle" element.
#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <cstring>
#include <memory>
#include <string>

#include "../outline/PrintPage.h"
#include "objects/NxObjRegistry.h"
#include "ObjectXml.h"
#include "package/NgxCtrl.h"
#include "qek/QEKdata.h"
#include "shapes/FrameObj.h"
#include "shapes/FramePanel.h"

namespace ngxcore {
namespace {

// Frames are set up by direct field writes, through SetProperties or from XML, and then asked for
// their clamped style, geometry, hits or ink. State is shared between them: SetProperties on a
// frame outside a document also changes the panel, and a newly built frame takes its values from
// there. The first test therefore reloads the panel before it ends. The XML tests go through the
// FrameXml fixture, where one SerializeXML call writes or reads depending on its last argument.
TEST(FrameObj, TablesClampingAndTemplate) {
    CFrameObj f;
    std::u16string name;
    f.GetClassName(name);
    EXPECT_EQ(name, u"Frame");
    EXPECT_EQ(f.m_nCategory, THIN);
    EXPECT_TRUE(f.m_bStretchCenterOnly);
    EXPECT_EQ(f.GetMaxIndex(SPECIAL), 44);
    EXPECT_EQ(CFrameObj::GetMaxStyle(3), 21);
    EXPECT_EQ(f.QueryObject(22, 0, 0), 71);
    EXPECT_FALSE(f.IsAtrEnable(0x1)) << "frames take no fill";

    // Outside a document the frame is the template: it grows and feeds the panel.
    f.m_rect = CRect(100, 100, 100, 100);
    // Style 99 is above the top index of SPECIAL3 and is cut to 27. The empty rectangle at (100,
    // 100) grows by 720 units on each side: 100 - 720 = -620 and 100 + 720 = 820.
    f.SetProperties(_FrameProperty{SPECIAL3, 99, false});
    EXPECT_EQ(f.m_nStyle, 27);
    EXPECT_EQ(f.m_rect, CRect(-620, -620, 820, 820));
    auto* panel = dynamic_cast<CFramePanel*>(f.GetPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->m_nCategory, SPECIAL3);
    EXPECT_EQ(panel->m_nStyle, 27);
    EXPECT_EQ(panel->m_bStretchCenterOnly, 0);
    CFrameObj next(CRect(0, 0, 100, 100));
    EXPECT_EQ(next.m_nCategory, SPECIAL3) << "new frames take the panel's values";
    // The lower bound of the clamp: a negative style becomes 0, so the stored value can serve as a
    // table index.
    f.SetProperties(_FrameProperty{SIMPLE, -3, true});
    EXPECT_EQ(f.m_nStyle, 0);
    // Puts the panel back to THIN. f is not touched by this, so panel and frame now differ, which
    // the clone check below relies on.
    panel->LoadProfile();
    EXPECT_EQ(panel->m_nCategory, THIN);

    // The caller owns the clone. It has to show SIMPLE, the category of f; THIN would mean that it
    // was filled from the panel like a newly built frame.
    std::unique_ptr<INxObj> clone(f.Clone());
    auto* copy = dynamic_cast<CFrameObj*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_nCategory, SIMPLE);
}

TEST(FrameObj, InsideRectangleAndHollow) {
    CFrameObj f(CRect(0, 0, 1000, 700));
    // Written straight to the field, so neither the growing nor the panel update of SetProperties
    // takes place. With 32-unit tiles, 1000 leaves a rest of 8 and 700 a rest of 28, hence the
    // extra 4 and 14 on each side.
    f.m_nCategory = THIN;
    // Border 8 px at 180 dpi is 32 units; the rest of each side is split evenly.
    EXPECT_EQ(f.GetInsideRect(), CRect(32 + 4, 32 + 14, 1000 - 36, 700 - 46));
    f.m_nCategory = THICK;
    // The border is now 64 units: 1000 = 15 * 64 + 40, half of the rest is 20, so the left edge is
    // 84.
    EXPECT_EQ(f.GetInsideRect().left, 64 + (1000 % 64) / 2);
    f.m_nCategory = SPECIAL;
    f.m_bStretchCenterOnly = false;
    // The right and bottom edges mirror the left and top ones: 1000 - 333 = 667 and 700 - 70 =
    // 630.
    EXPECT_EQ(f.GetInsideRect(), CRect(333, 70, 667, 630));
    f.m_bStretchCenterOnly = true;
    EXPECT_EQ(f.GetInsideRect(), CRect(0, 0, 0, 0)) << "a middle that crosses itself is none";

    // Back to the inside rectangle (36, 46, 964, 654). The first probe lies wholly within it and
    // misses; the second starts at x = 10, left of 36, and so meets the border; the third is
    // outside the frame altogether.
    f.m_nCategory = THIN;
    EXPECT_FALSE(f.Intersects(CRect(400, 300, 500, 400))) << "inside the hollow";
    EXPECT_TRUE(f.Intersects(CRect(10, 300, 500, 400))) << "touching the border";
    EXPECT_FALSE(f.Intersects(CRect(2000, 2000, 2100, 2100)));
}

TEST(FrameObj, MissingBorderDataDrawsNothingAndDoesNotFail) {
    // Must come before the drawing: the path does not exist, so the frames below find no border
    // pictures.
    InitQEKdata("/nonexistent/ngxdata.bundle");
    // Runs one past the last category on purpose, so that a value without a table is drawn too.
    for (int category = THIN; category <= SPECIAL3 + 1; ++category) {
        // A new page for each category, so that ink left by one cannot be counted for another.
        test::Page page(400, 400, 720);
        ASSERT_TRUE(page.ok);
        CFrameObj f(CRect(20, 20, 380, 380));
        f.m_nCategory = category;
        f.m_nStyle = 12;
        f.Draw(&page.canvas, INxObj::Print);
        tagRECT r{0, 0, 100, 100};
        // The remainder keeps the cast value within 0 to 5, while m_nCategory above also takes the
        // value past the end.
        f.DrawPart(&page.canvas, r, tagFRAMECATEGORY(category % 6), 3);
        page.Snap();
        EXPECT_EQ(page.CountInk(), 0) << category;
    }
}

class FrameXml : public test::ObjectXml {
protected:
    // Wraps the given children in a document with one draw:frame in its body, loads it into ctx
    // and reads a fresh frame from that element. The main namespace is bound both as the default
    // and as nx.
    std::unique_ptr<CFrameObj> Read(const std::string& style) {
        const std::string main = CNgxCtrl::kURIs[CNgxCtrl::NS_MAIN],
                          draw = CNgxCtrl::kURIs[CNgxCtrl::NS_DRAW];
        const std::string text = "<nx:document xmlns=\"" + main + "\" xmlns:nx=\"" + main +
                                 "\" xmlns:draw=\"" + draw + "\"><nx:body><draw:frame>" + style +
                                 "</draw:frame></nx:body></nx:document>";
        // EXPECT and not ASSERT, because a fatal googletest assertion can only stand in a function
        // that returns void.
        EXPECT_TRUE(ctx.LoadBuffer(text.c_str(), uint32_t(text.size())));
        auto f = std::make_unique<CFrameObj>();
        f->SerializeXML(ctx, Child(Child(ctx.GetDocNode(), "body"), "frame"), false);
        return f;
    }
};

TEST_F(FrameXml, WritesAndReadsTheStyle) {
    CFrameObj f(CRect(0, 0, 100, 100));
    f.m_nCategory = SPECIAL2;
    f.m_nStyle = 7;
    f.m_bStretchCenterOnly = true;
    xmlNodePtr element = ctx.CreateNode("draw:frame", body);
    f.SerializeXML(ctx, element, true);
    xmlNodePtr style = Child(element, "frameStyle");
    EXPECT_EQ(Attr(style, "category"), "SPECIAL2");
    EXPECT_EQ(Attr(style, "style"), "7");
    EXPECT_EQ(Attr(style, "stretchCenter"), "true");

    // 9 has no name in the category table, so the attribute is left out instead of being written
    // empty.
    f.m_nCategory = 9;
    xmlNodePtr unnamed = ctx.CreateNode("draw:frame", body);
    f.SerializeXML(ctx, unnamed, true);
    EXPECT_EQ(Attr(Child(unnamed, "frameStyle"), "category"), "(absent)");

    // Reading clamps as SetProperties does, 99 to 27, and of the two words tried here only "true"
    // switches the stretching on: "yes" reads as false.
    auto r = Read("<draw:frameStyle category=\"SPECIAL3\" style=\"99\" stretchCenter=\"yes\"/>");
    EXPECT_EQ(r->m_nCategory, SPECIAL3);
    EXPECT_EQ(r->m_nStyle, 27);
    EXPECT_FALSE(r->m_bStretchCenterOnly);
    // Without a frameStyle element the frame keeps the values it was constructed with.
    auto d = Read("");
    EXPECT_EQ(d->m_nCategory, THIN);
    EXPECT_EQ(d->m_nStyle, 0);
    EXPECT_TRUE(d->m_bStretchCenterOnly);
    EXPECT_EQ(Read("<draw:frameStyle category=\"ROUND\" style=\"-3\"/>")->m_nStyle, 0);

    // The registry finds the class by element name and namespace together, which is how a loaded
    // element gets its object.
    const tagNGXTAG* row = CNxObjRegistry::FindByElement("frame", CNgxCtrl::kURIs[CNgxCtrl::NS_DRAW]);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->className, "CFrameObj");
}

}  // namespace
}  // namespace ngxcore
