// The base object's defaults, attribute exchange with panels, queries,
// copies, colours and property records.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "FixtureKinds.h"
#include "image/BitmapFormat.h"
#include "image/BmpHeader.h"
#include "objects/NxPanel.h"
#include "printer/sheet/LaySheet.h"

namespace ngxcore {
namespace {

TEST(NxObj, FreshObjectTakesThePanelDefaults) {
    CNxObj o;
    EXPECT_TRUE(o.m_rect.IsRectNull());
    EXPECT_TRUE(o.m_strObjectName.empty());
    EXPECT_EQ(o.m_nAnchor, 1);
    // The member holds 1 while the accessor answers 0, so code that needs the anchor of an object
    // must ask GetAnchor and not read the member.
    EXPECT_EQ(o.GetAnchor(), 0) << "the base class keeps no anchor";
    EXPECT_EQ(o.m_nLock, 2u);
    _ExtraProperty extra{};
    o.GetExtraProperties(extra);
    // The flag is stored inverted: bit 2 of m_nLock is set when changing the layout style is off,
    // which is why a fresh object's lock is 2 and not 0.
    EXPECT_FALSE(extra.bChangeLayoutStyle);
    EXPECT_EQ(o.m_nROPMode, 13);
    EXPECT_EQ(o.m_pen.m_nStyle, 6u);
    EXPECT_EQ(o.m_pen.m_width.x, 5);
    EXPECT_EQ(o.m_pen.m_width.y, 5);
    EXPECT_EQ(o.m_brush.m_nStyle, 1u);
    EXPECT_EQ(o.m_bkColor.m_rgbColor, 0xFFFFFFu);
    EXPECT_EQ(o.m_bkColor.m_nColorNumber, 0);
    EXPECT_EQ(o.m_nFillMethod, 0);
    // Both calls must give the same pointer although the second object is a temporary, so the
    // panel belongs to the kind and not to an object.
    EXPECT_EQ(o.GetPanel(), CNxObj().GetPanel()) << "one panel for every base object";

    FixtureRect r(CRect(1, 2, 3, 4));
    EXPECT_EQ(r.GetPosition(), CRect(1, 2, 3, 4));
    EXPECT_EQ(r.m_pen.m_nStyle, 6u);
}

TEST(NxObj, ResetsKeepSheetsAndBrushNumbers) {
    // The sheet is declared before the object that points to it and so is destroyed after it.
    CLayoutSheet sheet;
    CNxObj o(CRect(0, 0, 10, 10));
    // Setting the sheet on the object also hands it to its pen and brush, and both resets below
    // must leave those pointers in place.
    o.SetLayoutSheet(&sheet);
    o.m_nLock = 5;
    o.m_nAnchor = 9;
    o.m_strMergeField = u"Name";
    o.m_nFlip = 3;
    o.m_pen.m_nStyle = 2;
    o.m_brush.m_nColorNumber = 2;
    o.m_nROPMode = 4;
    // Create stores the new rectangle and puts the rest back to defaults, so the values set above
    // all differ from the defaults to make a missed reset show.
    EXPECT_TRUE(o.Create(CRect(5, 5, 50, 50), 1, 2));
    EXPECT_EQ(o.m_rect, CRect(5, 5, 50, 50));
    EXPECT_EQ(o.m_nLock, 2u);
    EXPECT_EQ(o.m_nAnchor, 1);
    EXPECT_TRUE(o.m_strMergeField.empty());
    EXPECT_EQ(o.m_nFlip, 0);
    EXPECT_EQ(o.m_pen.m_nStyle, 6u) << "the panel's attributes again";
    EXPECT_EQ(o.m_pen.GetLayoutSheet(), &sheet);

    // Create has just restored these, so they are changed again before the second kind of reset is
    // tried.
    o.m_pen.m_nStyle = 2;
    o.m_brush.m_nColorNumber = 2;
    o.m_nROPMode = 4;
    // Unlike Create, this reset also clears the rectangle. The pen's attributes come back from the
    // panel, but the brush's colour number is left as it was.
    o.InitializeMember(true);
    EXPECT_TRUE(o.m_rect.IsRectNull());
    EXPECT_EQ(o.m_pen.m_nStyle, 6u);
    EXPECT_EQ(o.m_pen.m_width.x, 5);
    EXPECT_EQ(o.m_brush.m_nColorNumber, 2) << "the brush keeps its number";
    EXPECT_EQ(o.m_bkColor.m_rgbColor, 0xFFFFFFu);
    EXPECT_EQ(o.m_nROPMode, 13);
    EXPECT_EQ(o.m_brush.GetLayoutSheet(), &sheet);
}

// Widths are clamped to 1 to 24 and stored at 2.5 times the value, rounded: 4 gives 10, 30 is cut
// to 24 and gives 60, and 0 is raised to 1 and gives 3. Reading divides again, so 3 comes back as
// 1. Pen style 0 is stored as 6.
TEST(NxObj, DrawPropertiesStoreAndClamp) {
    struct Case {
        uint32_t penStyle;
        int32_t penWidth;
        uint32_t storedStyle;
        int64_t storedWidth;
        int32_t readWidth;
    } cases[] = {{0, 0, 6, 3, 1}, {2, 30, 2, 60, 24}, {6, 4, 6, 10, 4}};
    for (const auto& c : cases) {
        CNxObj o;
        // The record is filled by position, so a new field in _DrawProperty would shift these
        // values. Of 0x102 the object keeps the low byte, 2.
        _DrawProperty p{3, 9, c.penStyle, c.penWidth, false, false, 0x102, 1, 1};
        o.SetDrawProperties(p);
        EXPECT_EQ(o.m_pen.m_nStyle, c.storedStyle);
        EXPECT_EQ(o.m_pen.m_width.x, c.storedWidth);
        EXPECT_EQ(o.m_pen.m_width.y, c.storedWidth);
        EXPECT_EQ(o.m_nArrowBgn, 2) << "arrows keep their low byte";
        _DrawProperty back{};
        o.GetDrawProperties(back);
        EXPECT_EQ(back.penWidth, c.readWidth);
        EXPECT_EQ(back.brushStyle, 3u);
        EXPECT_EQ(back.brushHatch, 9u);
        EXPECT_EQ(back.fillMethod, 1);
    }

    // Each pair of flags has its own raster operation, so both flags can be recovered from
    // m_nROPMode alone and need no members of their own.
    struct Rop {
        bool noFill, reverse;
        int32_t rop;
    } rops[] = {{false, false, 13}, {true, false, 9}, {false, true, 4}, {true, true, 8}};
    for (const auto& r : rops) {
        CNxObj o;
        o.SetDrawProperties(_DrawProperty{1, 0, 6, 2, r.noFill, r.reverse, 0, 0, 0});
        EXPECT_EQ(o.m_nROPMode, r.rop);
        _DrawProperty back{};
        o.GetDrawProperties(back);
        EXPECT_EQ(back.bNoFill, r.noFill);
        EXPECT_EQ(back.bReverse, r.reverse);
    }
    FixtureNoRop noRop;
    // Both flags are set, which gives 8 for an ordinary object. This kind drops reverse and keeps
    // no-fill, hence 9.
    noRop.SetDrawProperties(_DrawProperty{1, 0, 6, 2, true, true, 0, 0, 0});
    EXPECT_EQ(noRop.m_nROPMode, 9) << "without the raster-operation group, reverse is off";
}

TEST(NxObj, ExtraPropertiesOfObjectsAndGroups) {
    const _ExtraProperty all{true, true, true, u"name", 0x10007};
    CNxObj o;
    o.SetExtraProperties(all);
    // Move adds 4 and edit adds 1, while allowing the layout style to change clears 2, which gives
    // 5.
    EXPECT_EQ(o.m_nLock, 5u);
    // The identifier keeps its low 16 bits: 0x10007 becomes 7.
    EXPECT_EQ(o.m_nAttributeId, 7);
    EXPECT_EQ(o.m_strObjectName, u"name");
    o.SetExtraProperties(_ExtraProperty{false, false, false, u"", 3});
    EXPECT_EQ(o.m_nLock, 2u);

    FixtureGroup g;
    g.m_nAttributeId = 9;
    g.SetExtraProperties(all);
    EXPECT_EQ(g.m_nLock, 4u) << "a group keeps only its move lock";
    // The name and identifier in the same record do not reach a group's identifier, which stays 9.
    EXPECT_EQ(g.m_nAttributeId, 9);
    _ExtraProperty back{};
    g.GetExtraProperties(back);
    EXPECT_TRUE(back.bLockMove);
    EXPECT_FALSE(back.bLockEdit);
    // A lock of 4 lacks bit 2, and the inverted flag therefore reads as true, even though a group
    // stores just the move lock.
    EXPECT_TRUE(back.bChangeLayoutStyle);
}

TEST(NxObj, QueryCodes) {
    CNxObj o;
    EXPECT_EQ(o.QueryObject(1, 0, 0), 1);
    EXPECT_EQ(o.QueryObject(33, 0, 0), 1);
    // Code 16 asks whether the object is empty and code 36 whether it is to be saved. A fresh
    // object has a null rectangle and no merge field, so it is empty and is skipped when saving.
    EXPECT_EQ(o.QueryObject(16, 0, 0), 1);
    EXPECT_EQ(o.QueryObject(36, 0, 0), 0) << "an empty unbound object is not saved";
    EXPECT_EQ(o.QueryObject(41, 0, 0), 0);
    o.m_strMergeField = u"Name";
    EXPECT_EQ(o.QueryObject(15, 0, 0), 1);
    EXPECT_EQ(o.QueryObject(36, 0, 0), 1) << "a bound object is saved even when empty";
    // The merge field is cleared so that the next answers rest on the rectangle alone.
    o.m_strMergeField.clear();
    o.m_rect = CRect(10, 10, 0, 20);
    EXPECT_EQ(o.QueryObject(16, 0, 0), 0) << "a reversed rectangle is not empty";
    EXPECT_EQ(o.QueryObject(36, 0, 0), 1);
    tagRECT out{};
    // The rectangle arrives through the pointer while the return value is still 0, so 0 does not
    // mean that nothing was written. The edges come back reversed, as they are stored.
    EXPECT_EQ(o.QueryObjectRect(5, 0, &out), 0);
    EXPECT_EQ(CRect(out), o.m_rect);
    EXPECT_EQ(o.QueryObject(34, 0, 0), 0);
    EXPECT_EQ(o.QueryObject(38, 0, 0), 0);
    EXPECT_EQ(o.QueryObject(42, 0, 0), 0);
    // An unknown code answers 0, the same as a plain no.
    EXPECT_EQ(o.QueryObject(9999, 0, 0), 0);

    o.m_nLinkState = 2;
    o.m_nLinkID = 7;
    // Code 39 returns the link state, filtered by the identifier in the second argument: 0 matches
    // any link, 7 matches this one, and 8 gives 0.
    EXPECT_EQ(o.QueryObject(39, 0, 0), 2);
    EXPECT_EQ(o.QueryObject(39, 7, 0), 2);
    EXPECT_EQ(o.QueryObject(39, 8, 0), 0);
    EXPECT_EQ(o.QueryObjectNxObj(1, nullptr, 0), 1);
    o.ResetLinkObj();
    EXPECT_EQ(o.GetLinkState(), 0u);
    EXPECT_EQ(o.GetLinkID(), 0u);
}

TEST(NxObj, UpdateAttributesFromAPanel) {
    CNxPanel panel;
    panel.m_brush.m_nStyle = 5;
    panel.m_brush.m_nHatch = 2;
    panel.m_pen.m_nStyle = 2;
    panel.m_pen.m_rgbColor = 0x0000FF;
    panel.m_nROPMode = 4;
    panel.m_nArrowBgn = 1;

    CNxObj o;
    o.m_brush.m_nStyle = 3;
    // A mask that selects no group this object takes is refused before anything is touched. The
    // brush style written directly above has not changed the fill method either; that is derived
    // during an accepted update.
    EXPECT_FALSE(o.UpdateAttributes(0x4, 0, &panel));
    EXPECT_EQ(o.m_brush.m_nStyle, 3u);
    EXPECT_EQ(o.m_nFillMethod, 0) << "a refused update leaves the fill method";
    // This group carries colours. The pen takes the panel's colour but keeps style 6, and the fill
    // method is worked out from the object's own brush style: 3 gives 1.
    EXPECT_TRUE(o.UpdateAttributes(0x8, 0, &panel));
    EXPECT_EQ(o.m_nFillMethod, 1) << "the fill method follows the brush whatever the groups";
    EXPECT_EQ(o.m_pen.m_rgbColor, 0x0000FFu);
    EXPECT_EQ(o.m_pen.m_nStyle, 6u) << "the pen group was not asked for";

    // The top bit takes over the full set: brush, pen, raster operation and arrows. Brush style 5
    // now gives fill method 2.
    EXPECT_TRUE(o.UpdateAttributes(0x80000000u, 0, &panel));
    EXPECT_EQ(o.m_brush.m_nStyle, 5u);
    EXPECT_EQ(o.m_nFillMethod, 2);
    EXPECT_EQ(o.m_pen.m_nStyle, 2u);
    EXPECT_EQ(o.m_nROPMode, 4);
    EXPECT_EQ(o.m_nArrowBgn, 1);

    CObject notAPanel;
    // The type of the argument is checked, so an object that is no panel is refused in both
    // directions, even with all mask bits set.
    EXPECT_FALSE(o.UpdateAttributes(0xFFFFFFFFu, 0, &notAPanel));
    EXPECT_FALSE(o.UpdatePanel(0xFFFFFFFFu, 0, &notAPanel));

    FixtureNoRop noRop;
    noRop.UpdateAttributes(0xFFFFFFFFu, 0, &panel);
    // The panel holds 4, but a kind without this group ignores that and ends with its default of
    // 13, not with whatever it had before.
    EXPECT_EQ(noRop.m_nROPMode, 13) << "a group the kind lacks takes the class default";
}

TEST(NxObj, UpdatePanelCopiesTheSelectedColours) {
    CNxObj o;
    o.m_brush.m_rgbColor = 0x111111;
    o.m_pen.m_rgbColor = 0x222222;
    o.m_bkColor.m_rgbColor = 0x333333;
    o.m_pen.m_nStyle = 3;
    o.m_nFillMethod = 2;
    // Selector 0 copies the three colours, 1 the brush's, 2 the pen's and 3 the background's; 4
    // copies none. A colour left out keeps the fresh panel's own value: black for brush and pen,
    // white for the background.
    struct Case {
        int64_t selector;
        uint32_t brush, pen, back;
    } cases[] = {{0, 0x111111, 0x222222, 0x333333},
                 {1, 0x111111, 0, 0xFFFFFF},
                 {2, 0, 0x222222, 0xFFFFFF},
                 {3, 0, 0, 0x333333},
                 {4, 0, 0, 0xFFFFFF}};
    for (const auto& c : cases) {
        // A new panel for each case keeps a colour copied in an earlier pass from hiding one that
        // was wrongly left out.
        CNxPanel panel;
        EXPECT_TRUE(o.UpdatePanel(0xFFFFFFFFu, c.selector, &panel));
        EXPECT_EQ(panel.m_brush.m_rgbColor, c.brush) << c.selector;
        EXPECT_EQ(panel.m_pen.m_rgbColor, c.pen) << c.selector;
        EXPECT_EQ(panel.m_bkColor.m_rgbColor, c.back) << c.selector;
        // The selector limits the colours and nothing else: the pen's style is copied in all five
        // cases.
        EXPECT_EQ(panel.m_pen.m_nStyle, 3u);
    }
    CNxPanel panel;
    EXPECT_FALSE(o.UpdatePanel(0x4, 0, &panel));
    EXPECT_EQ(panel.m_pen.m_nStyle, 6u);
}

TEST(NxObj, CloneAndCopyLeaveTheMergeFieldBehind) {
    FixtureRect parent;
    CNxObj o(CRect(0, 0, 40, 20));
    o.m_strMergeField = u"Zip";
    o.m_nRecordOffset = 3;
    o.m_nAngle = 90;
    o.m_nLock = 5;
    o.m_nLinkState = 1;
    o.m_nLinkID = 4;
    o.m_nFlip = 2;
    o.m_nPafLayer = 6;
    o.m_nFillMethod = 2;
    o.m_brush.m_nStyle = 5;
    o.m_pen.m_nColorNumber = 2;
    o.SetText(u"ignored", false);
    o.SetParent(&parent);
    INxObj* c = o.Clone();
    auto* copy = dynamic_cast<CNxObj*>(c);
    ASSERT_NE(copy, nullptr);
    // The binding to a field is dropped but the record offset beside it is kept, so a copy bound
    // again later starts from the old offset.
    EXPECT_TRUE(copy->m_strMergeField.empty());
    EXPECT_EQ(copy->m_nRecordOffset, 3);
    EXPECT_EQ(copy->m_rect, o.m_rect);
    EXPECT_EQ(copy->m_nAngle, 90);
    EXPECT_EQ(copy->m_nLock, 5u);
    EXPECT_EQ(copy->m_nLinkID, 4u);
    EXPECT_EQ(copy->m_nFlip, 2);
    // The layer number is not copied. The copy starts at 0 and gets a number of its own from
    // SetPafLayer.
    EXPECT_EQ(copy->m_nPafLayer, 0);
    EXPECT_EQ(copy->m_nFillMethod, 2);
    EXPECT_EQ(copy->m_brush.m_nStyle, 5u);
    EXPECT_EQ(copy->m_pen.m_nColorNumber, 2);
    EXPECT_TRUE(copy->m_bTemplateObject);
    // The copy points to the same parent as the original; the parent itself is not cloned.
    EXPECT_EQ(copy->GetParent(), &parent);
    // The copy is given up through Remove and not with delete, which is how this test disposes of
    // an object it got from Clone.
    c->Remove();
}

TEST(NxObj, ColoursThroughTheSheet) {
    CNxObj o;
    // SetColor returns the colour it replaces, here the black of a fresh pen.
    EXPECT_EQ(o.SetColor(INxObj::Pen, 0x00FF00), 0u);
    EXPECT_EQ(o.GetColor(INxObj::Pen), 0x00FF00u);
    EXPECT_EQ(o.SetColor(INxObj::ColorIndex(7), 0x123456), 0xFFFFFFu) << "any other index is the background";
    EXPECT_EQ(o.m_bkColor.m_rgbColor, 0x123456u);
    EXPECT_EQ(o.GetPtColor(INxObj::Pen).m_rgbColor, 0x00FF00u);

    CLayoutSheet sheet;
    // From here on colours go by number in the sheet's print set. The checks below show 0 as
    // white, 1 as black and 2 as red, which is 0x0000FF because red is in the low byte.
    sheet.m_nShowMode = CLayoutSheet::ShowPrintColor;
    sheet.m_idPrintColorSet = 0x81;
    o.SetLayoutSheet(&sheet);
    o.m_brush.m_nColorNumber = 2;
    EXPECT_EQ(o.SetColor(INxObj::Brush, 0x000000), 0x0000FFu) << "the old colour as displayed";
    // Setting a colour also updates its number, so black turns number 2 into 1.
    EXPECT_EQ(o.m_brush.m_nColorNumber, 1);
    _ColorProperty colours{};
    o.GetColorProperties(colours);
    EXPECT_EQ(colours.rgbBrush, 0x000000u);
    o.SetColorProperties(_ColorProperty{0x0000FF, 0xFFFFFF, 0x000000});
    EXPECT_EQ(o.m_brush.m_nColorNumber, 2);
    EXPECT_EQ(o.m_pen.m_nColorNumber, 0);
    EXPECT_EQ(o.m_bkColor.m_nColorNumber, 1);
}

TEST(NxObj, ParentsLinksAndLayers) {
    CNxObj a, b, c;
    // An object without a parent gets null and not itself, so a caller has to handle the top of
    // the chain separately.
    EXPECT_EQ(a.GetTopParent(), nullptr);
    a.SetParent(&b);
    b.SetParent(&c);
    EXPECT_EQ(a.GetTopParent(), static_cast<INxObj*>(&c));

    // Only an exact child of the link takes the text.
    CNxObj child, both;
    child.m_nLinkState = 1;
    child.m_nLinkID = 5;
    // State 3 has the bits of both a parent and a child. The state is compared as a whole, so such
    // an object refuses the text although its identifier matches.
    both.m_nLinkState = 3;
    both.m_nLinkID = 5;
    child.UpdateLinkObj(u"text", 6);
    EXPECT_FALSE(child.m_bTemplateObject);
    child.UpdateLinkObj(u"text", 5);
    both.UpdateLinkObj(u"text", 5);
    // On the base object, received text shows as m_bTemplateObject being raised, so the flag tells
    // which objects accepted it.
    EXPECT_TRUE(child.m_bTemplateObject);
    EXPECT_FALSE(both.m_bTemplateObject);

    // The counter is passed by reference and moves on when an object takes a layer. The two
    // refusals leave it at 3, so the first object accepted gets 3 and the next would get 4.
    int32_t counter = 3;
    CNxObj empty;
    EXPECT_FALSE(empty.SetPafLayer(CRect(0, 0, 100, 100), counter));
    CNxObj placed(CRect(10, 10, 20, 20));
    EXPECT_FALSE(placed.SetPafLayer(CRect(30, 30, 40, 40), counter));
    // Partial overlap is enough: the two rectangles share 10 to 15 on both axes.
    EXPECT_TRUE(placed.SetPafLayer(CRect(0, 0, 15, 15), counter));
    EXPECT_EQ(placed.m_nPafLayer, 3);
    EXPECT_EQ(counter, 4);
}

TEST(NxObj, WithoutADocumentRecordsAndBindingsStayAsTheyAre) {
    FixtureAnchored o;
    o.m_rect = CRect(1, 2, 3, 4);
    o.SetPosProperties(_PosProperty{{10, 10, 20, 20}, 90, 9, 1});
    EXPECT_EQ(o.m_rect, CRect(1, 2, 3, 4));
    EXPECT_EQ(o.m_nAngle, 0);
    // The record is filled with values no call here would produce, so a field that is written by
    // mistake would show.
    _PosProperty pos{{7, 7, 7, 7}, 5, 5, 5};
    o.GetPosProperties(pos);
    EXPECT_EQ(CRect(pos.rcPos), CRect(7, 7, 7, 7));
    EXPECT_EQ(pos.angle, 5);

    o.m_strMergeField = u"Name";
    o.m_nRecordOffset = 1;
    o.SetDbMergeProperties(_DbMergeProperty{u"Zip", 4});
    EXPECT_EQ(o.m_strMergeField, u"Name") << "no document knows the field";
    // An empty name needs no document to look it up: it removes the binding, and the record offset
    // is still stored.
    o.SetDbMergeProperties(_DbMergeProperty{u"", 2});
    EXPECT_TRUE(o.m_strMergeField.empty());
    EXPECT_EQ(o.m_nRecordOffset, 2);
    _DbMergeProperty merge{};
    o.GetDbMergeProperties(merge);
    EXPECT_EQ(merge.recordOffset, 2);
    EXPECT_EQ(o.GetRoot(), nullptr);
    // With no document there is no sheet to take, so the call must come through without one and
    // leave the pen's pointer null.
    o.SetActiveLayoutSheet();
    EXPECT_EQ(o.m_pen.GetLayoutSheet(), nullptr);
}

TEST(NxObj, LogRecordsAndFillMethods) {
    CNxObj o;
    o.SetLogBrush(tagLOGBRUSH{3, 0x00FF00, 4}, 1);
    EXPECT_TRUE(o.IsPatternUsed());
    EXPECT_TRUE(o.IsPatternUsed2());
    EXPECT_EQ(o.GetLogBrush().lbHatch, 4);
    o.SetLogPen(tagLOGPEN{2, {8, 8}, 0x0000FF});
    EXPECT_EQ(o.GetLogPen().lopnWidth.x, 8);
    // Each of the three questions must be true for exactly one fill method, 2, 3 or 4, and false
    // for the other four values.
    for (int m = 0; m <= 4; ++m) {
        o.m_nFillMethod = m;
        EXPECT_EQ(o.IsTextureUsed(), m == 2);
        EXPECT_EQ(o.IsTextPatternUsed(), m == 3);
        EXPECT_EQ(o.IsImagePatternUsed(), m == 4);
    }
    EXPECT_EQ(CNxObj::GetMaxIDText(), 27);
    EXPECT_TRUE(o.IsAtrEnable(0x20));
    EXPECT_FALSE(o.IsAtrEnable(0x80));
}

TEST(NxObj, PrintColourImagesKeepOnlyTheMediumsColours) {
    CNxObj o;
    EXPECT_EQ(o.makePrintColorBitmap(nullptr, true), nullptr);

    // A 4 x 2 image of grey, orange, dark red and sky blue pixels.
    const int w = 4, h = 2;
    // Pixels are blue, green, red, so orange is 0, 128, 255. Four pixels take 12 bytes, a multiple
    // of 4, so the rows need no padding. Both rows are equal, so it makes no difference which is
    // stored first.
    unsigned char rows[2][12] = {{128, 128, 128, 0, 128, 255, 20, 20, 140, 240, 200, 80},
                                 {128, 128, 128, 0, 128, 255, 20, 20, 140, 240, 200, 80}};
    ByteArray source = BitmapDataToBMPFileFormat24(&rows[0][0], w, h, 0);
    ASSERT_NE(source, nullptr);
    const uint32_t size = BmpFileSize(source.get());

    // Without a print colour set the image comes back as it was.
    std::unique_ptr<unsigned char[]> copy(o.makePrintColorBitmap(source.get(), false));
    ASSERT_NE(copy, nullptr);
    // The strings are built with an explicit size, since the image data contains zero bytes that
    // would otherwise end them early.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(copy.get()), size),
              std::string(reinterpret_cast<char*>(source.get()), size));

    // On the black and red medium every pixel is white, red or black; the
    // input is freed when asked.
    CLayoutSheet sheet;
    sheet.m_idPrintColorSet = 0x81;
    o.SetLayoutSheet(&sheet);
    // The call takes ownership of this buffer, so it comes from new[] and is not freed here.
    // Passing source.get() instead would free the image twice.
    auto* input = new unsigned char[size];
    std::memcpy(input, source.get(), size);
    std::unique_ptr<unsigned char[]> reduced(o.makePrintColorBitmap(input, true));
    ASSERT_NE(reduced, nullptr);
    BmpHeader header;
    // The pixel offset comes from this header, so the test stops if it cannot be read.
    ASSERT_TRUE(ReadBmpHeader(reduced.get(), BmpFileSize(reduced.get()), header));
    EXPECT_EQ(header.bitsPerPixel, 24);
    const unsigned char* pixels = reduced.get() + header.dataOffset;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = pixels + y * 12 + x * 3;
            // Blue goes into the high byte and red into the low one, as in the objects' colours,
            // so 0x0000FF is red.
            const uint32_t bgr = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            EXPECT_TRUE(bgr == 0xFFFFFF || bgr == 0x0000FF || bgr == 0) << std::hex << bgr;
        }
}

}  // namespace
}  // namespace ngxcore
