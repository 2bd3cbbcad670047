// The face montage record: default layouts, part stretching against them, and
// the "faceStyle" and part elements with their limits.
#include "figures/MontageData.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <cstring>
#include <memory>
#include <string>

#include "../shapes/ObjectXml.h"
#include "package/NgxCtrl.h"

namespace ngxcore {
namespace {

// Exercises the montage record on its own and then through XML. A record gets its values from
// LoadProfile and its rectangles from SetFormatRect, so the tests call them in that order before
// they stretch or save anything. Rectangles lie in a 400-unit square, and StretchPart works from
// the layout's size for the current face type, placed around the part's present centre. Reading
// XML picks the layout from "faceStyle" first and then lets the part elements override it within
// their limits.
TEST(MontageData, DefaultsAndLayouts) {
    CMontageData d;
    EXPECT_EQ(d.race, CMontageData::ASIA);
    d.race = 7;
    d.LoadProfile();
    EXPECT_EQ(d.race, 7u) << "the profile leaves the race alone";
    EXPECT_EQ(d.value[CMontageData::Head], 30);
    EXPECT_EQ(d.value[CMontageData::Hair], 79);
    EXPECT_EQ(d.value[CMontageData::Others], 0);
    // The profile fills in values only. Rectangles stay empty until a layout is applied.
    EXPECT_TRUE(CRect(d.rect[CMontageData::Nose]).IsRectEmpty());

    // Part -1 applies the layout to the whole table, while a part index, as for the eyeglasses
    // below, touches that part alone.
    ASSERT_TRUE(d.SetFormatRect(CMontageData::CHILD, -1));
    EXPECT_EQ(CRect(d.rect[CMontageData::Head]), CRect(80, 67, 319, 399));
    EXPECT_EQ(CRect(d.rect[CMontageData::Others]), CRect(261, 255, 303, 296));
    ASSERT_TRUE(d.SetFormatRect(CMontageData::EYES_APART, CMontageData::Eyeglasses));
    EXPECT_EQ(CRect(d.rect[CMontageData::Eyeglasses]), CRect(79, 181, 320, 252));
    EXPECT_EQ(CRect(d.rect[CMontageData::Head]), CRect(80, 67, 319, 399)) << "only the one part";
    EXPECT_TRUE(d.SetFormatRect(CMontageData::AVERAGE, 13)) << "a part beyond the table changes nothing";
    // A face type outside the table is refused, unlike a part outside it, which still returns
    // true.
    EXPECT_FALSE(d.SetFormatRect(6, -1));

    tagRECT r{};
    ASSERT_TRUE(CMontageData::GetFormatRect(CMontageData::WIDE, CMontageData::Lefteye, &r));
    EXPECT_EQ(CRect(r), CRect(217, 187, 297, 231));
    // Every layout keeps its right parts on the viewer's left.
    for (int t = 0; t < CMontageData::kFaceTypeCount; ++t) {
        // Right and left are those of the face itself, so the right eye has the smaller x.
        tagRECT right{}, left{};
        ASSERT_TRUE(CMontageData::GetFormatRect(t, CMontageData::Righteye, &right));
        ASSERT_TRUE(CMontageData::GetFormatRect(t, CMontageData::Lefteye, &left));
        EXPECT_LT(right.left, left.left) << t;
    }
}

TEST(MontageData, StretchStartsFromTheDefaultAroundTheCurrentCentre) {
    CMontageData d;
    d.LoadProfile();
    d.SetFormatRect(CMontageData::AVERAGE, -1);
    // Eyeglasses: 221 x 71 by default; sixteenths 13 and 4.
    const int part = CMontageData::Eyeglasses;
    d.rect[part] = tagRECT{0, 0, 100, 100};  // only its centre (50, 50) counts
    // The default placed around (50, 50) starts at 50 - 110 = -60 and 50 - 35 = 15, which gives
    // the standard case. Larger moves the edges out by 13 and 4, so -60 becomes -73 and 15 becomes
    // 11. Taller adds 4 at top and bottom and takes 13 / 2 = 6 off each side, so -60 becomes -54.
    struct {
        uint32_t code;
        CRect expected;
    } cases[] = {
        {CMontageData::StretchStandard, CRect(-60, 15, 161, 86)},
        {CMontageData::StretchLarger, CRect(-73, 11, 174, 90)},
        {CMontageData::StretchSmaller, CRect(-47, 19, 148, 82)},
        {CMontageData::StretchWider, CRect(-73, 17, 174, 84)},  // half a step off each end
        {CMontageData::StretchTaller, CRect(-54, 11, 155, 90)},
    };
    for (const auto& c : cases) {
        // Each case starts again from the same centre and so does not depend on the one before it.
        d.rect[part] = tagRECT{0, 0, 100, 100};
        d.StretchPart(part, c.code);
        const CRect got(d.rect[part]);
        EXPECT_TRUE(got == c.expected) << c.code << ": " << got.left << "," << got.top << "," << got.right << ","
                                       << got.bottom;
        EXPECT_EQ(d.GetStretchPartStatus(part), c.code) << c.code;
    }
    d.StretchPart(part, 36315);
    // The rectangle is still the one the last case of the loop, taller, left behind.
    EXPECT_EQ(CRect(d.rect[part]), CRect(-54, 11, 155, 90)) << "an unknown code changes nothing";
    d.StretchPart(part, CMontageData::StretchLarger);
    d.StretchPart(part, CMontageData::StretchLarger);
    // The second stretch starts from the default width again. Building on the first result would
    // give at least 221 + 52.
    EXPECT_EQ(CRect(d.rect[part]).Width(), 221 + 26) << "stretches do not accumulate";
}

TEST(MontageData, NoseKeepsItsBottomEdge) {
    CMontageData d;
    d.LoadProfile();
    d.SetFormatRect(CMontageData::AVERAGE, -1);
    const CRect before(d.rect[CMontageData::Nose]);  // 154, 207, 245, 287: 91 x 80
    d.StretchPart(CMontageData::Nose, CMontageData::StretchLarger);
    const CRect after(d.rect[CMontageData::Nose]);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_EQ(after.Width(), 91 + 2 * 5);
    // The bottom stays at 287, so the whole growth of 10 goes upwards and the top moves from 207
    // to 197.
    EXPECT_EQ(after.Height(), 80 + 2 * 5);
    // The default moved to the larger nose's centre (199, 242) ends at 282; the smaller
    // nose keeps that bottom.
    d.StretchPart(CMontageData::Nose, CMontageData::StretchSmaller);
    // A stretched nose has a new centre, and the next stretch starts there. The default height of
    // 80 around 242 spans 202 to 282, so the bottom edge depends on the stretches made before.
    EXPECT_EQ(d.rect[CMontageData::Nose].bottom, 282);
    EXPECT_EQ(d.GetStretchPartStatus(CMontageData::Nose), uint32_t(CMontageData::StretchSmaller));
}

class MontageXml : public test::ObjectXml {
protected:
    // Reads the given children into a record that already holds the profile's values and the
    // average layout. Whatever differs from those afterwards came from the XML or from the
    // reader's own defaults.
    CMontageData Read(const std::string& children) {
        CMontageData d;
        d.LoadProfile();
        d.SetFormatRect(CMontageData::AVERAGE, -1);
        d.SerializeXML(ctx, Load("image", CNgxCtrl::NS_IMAGE, "montage", children), false);
        return d;
    }
};

TEST_F(MontageXml, WritesStyleAndEveryPart) {
    CMontageData d;
    d.LoadProfile();
    d.SetFormatRect(CMontageData::AVERAGE, -1);
    d.feature = CMontageData::CHILD;
    d.effectAge = 3;
    xmlNodePtr element = ctx.CreateNode("image:montage", body);
    d.SerializeXML(ctx, element, true);
    xmlNodePtr style = Child(element, "faceStyle");
    EXPECT_EQ(Attr(style, "race"), "ASIA");
    EXPECT_EQ(Attr(style, "feature"), "CHILD");
    EXPECT_EQ(Attr(style, "effectAge"), "3");
    EXPECT_EQ(Attr(style, "effectAngle"), "0");
    // Rectangles are held in tenths of a point: 80 is written as 8pt and 56 as 5.6pt.
    EXPECT_EQ(Attr(Child(element, "faceHead"), "rect"), "8pt 5.6pt 31.9pt 39.9pt");
    EXPECT_EQ(Attr(Child(element, "faceHead"), "value"), "30");
    int parts = 0;
    // Only element nodes count, so the sum is one "faceStyle" plus one element for each part.
    for (xmlNodePtr c = element->children; c; c = c->next) parts += c->type == XML_ELEMENT_NODE;
    EXPECT_EQ(parts, 1 + CMontageData::kPartCount);
    EXPECT_NE(Child(element, "faceEyeglasses"), nullptr);

    d.race = 2;
    xmlNodePtr other = ctx.CreateNode("image:montage", body);
    d.SerializeXML(ctx, other, true);
    // A race without a name is left out of the element instead of being written as a number.
    EXPECT_EQ(Attr(Child(other, "faceStyle"), "race"), "(absent)");
}

TEST_F(MontageXml, ReadsWithLimitsAndDefaults) {
    const CMontageData child = Read("<image:faceStyle feature=\"CHILD\"/>");
    EXPECT_EQ(child.feature, uint32_t(CMontageData::CHILD));
    // No part elements are given, so the rectangles come from the child layout named in the style
    // and not from the average one set by Read.
    EXPECT_EQ(CRect(child.rect[CMontageData::Head]), CRect(80, 67, 319, 399));
    EXPECT_EQ(CRect(child.rect[CMontageData::Mouth]), CRect(141, 295, 258, 343));
    EXPECT_EQ(child.value[CMontageData::Head], 1) << "a missing value is the part's minimum";
    EXPECT_EQ(child.value[CMontageData::Hair], 0);

    const CMontageData limited = Read(
        "<image:faceStyle race=\"EUROPE\" feature=\"AVERAGE\" effectAge=\"9\" effectAngle=\"3\" "
        "effectSunburn=\"-1\" effectBright=\"2\"/>"
        "<image:faceNose value=\"200\"/><image:faceHead value=\"-5\"/>"
        "<image:faceMouth rect=\"38pt 10pt 42pt 12pt\" value=\"4\"/>"
        "<image:faceEyeglasses rect=\"1pt 1pt 1pt 1pt\"/>");
    // An unknown race name falls back to ASIA, while numbers beyond a limit are brought into
    // range: age 9 becomes 5 and sunburn -1 becomes 0.
    EXPECT_EQ(limited.race, uint32_t(CMontageData::ASIA));
    EXPECT_EQ(limited.effectAge, 5);
    EXPECT_EQ(limited.effectAngle, 0);
    EXPECT_EQ(limited.effectSunburn, 0);
    EXPECT_EQ(limited.effectBright, 2);
    EXPECT_EQ(limited.value[CMontageData::Nose], 43);
    EXPECT_EQ(limited.value[CMontageData::Head], 1);
    EXPECT_EQ(limited.value[CMontageData::Mouth], 4);
    // 380..420 x 100..120 is moved inside the 400 square, keeping its size.
    EXPECT_EQ(CRect(limited.rect[CMontageData::Mouth]), CRect(360, 100, 400, 120));
    EXPECT_EQ(CRect(limited.rect[CMontageData::Eyeglasses]), CRect(89, 181, 310, 252))
        << "an empty rectangle takes the layout's";

    // A rect with fewer fields keeps the coordinates held before (154, 207, 245, 287).
    const CMontageData partial = Read("<image:faceStyle/><image:faceNose rect=\"1pt 2pt\"/>");
    // Only left and top are replaced, 1pt as 10 and 2pt as 20.
    EXPECT_TRUE(CRect(partial.rect[CMontageData::Nose]) == CRect(10, 20, 245, 287));
}

TEST_F(MontageXml, SaveAndReadGiveTheSameRecord) {
    CMontageData d;
    d.LoadProfile();
    d.feature = CMontageData::WIDE;
    d.SetFormatRect(CMontageData::WIDE, -1);
    // The stretched mouth no longer matches its layout, so it survives only if the rectangle
    // itself is saved and read.
    d.StretchPart(CMontageData::Mouth, CMontageData::StretchWider);
    d.value[CMontageData::Eyeglasses] = 7;
    d.effectSunburn = 2;
    xmlNodePtr element = ctx.CreateNode("image:montage", body);
    d.SerializeXML(ctx, element, true);
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlNodeDump(buffer, ctx.m_pDoc, element, 0, 0);
    // The text belongs to the buffer and has to be copied before the buffer is freed.
    std::string children(reinterpret_cast<const char*>(xmlBufferContent(buffer)));
    xmlBufferFree(buffer);
    // Read builds its own montage element, so the outer tags are cut off: up to the first '>' at
    // the front, and from the last "</" at the end.
    children = children.substr(children.find('>') + 1);
    children = children.substr(0, children.rfind("</"));
    const CMontageData back = Read(children);
    EXPECT_EQ(back.feature, d.feature);
    EXPECT_EQ(back.effectSunburn, 2);
    for (int p = 0; p < CMontageData::kPartCount; ++p) {
        EXPECT_EQ(CRect(back.rect[p]), CRect(d.rect[p])) << p;
        EXPECT_EQ(back.value[p], d.value[p]) << p;
    }
}

}  // namespace
}  // namespace ngxcore
