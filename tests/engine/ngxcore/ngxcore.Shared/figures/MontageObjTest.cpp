// The face montage object: properties and the panel as template, copies,
// queries, part placement, and drawing with the bundle's face fonts.
#include "figures/MontageObj.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../document/DocumentTestSupport.h"
#include "../outline/PrintPage.h"
#include "figures/MontagePanel.h"
#include "objects/NxObjRegistry.h"
#include "package/NgxCtrl.h"

namespace ngxcore {
namespace {

// Tests the montage object from its properties down to its pixels. Setting properties on an object
// outside a document also updates a panel shared by the objects, and new montages copy their
// record from that panel, so one test can influence the next unless the panel is reloaded or the
// record is set explicitly. Parts are placed by scaling the record's 400-unit square to the
// object's rectangle, and rotation turns them about the face's centre. The drawing tests start the
// engine, print onto a page image and count marked pixels.
_MontageProperty Property(int32_t feature, std::vector<int32_t> values, std::vector<montageObjPartShape> shapes) {
    _MontageProperty p;
    p.nFeature = feature;
    p.values = std::move(values);
    p.shapes = std::move(shapes);
    return p;
}

TEST(MontageObj, PropertiesOutsideADocumentFeedThePanel) {
    CMontageObj m;
    std::u16string name;
    m.GetObjectName(name);
    EXPECT_EQ(name, u"Montage");
    EXPECT_EQ(m.m_data.value[CMontageData::Head], 30) << "new montages take the panel's values";

    // The value and shape lists run parallel to the part table, with 13 entries indexed by part.
    std::vector<int32_t> values(13, 0);
    values[CMontageData::Head] = 1;
    m.m_rect = CRect(100, 100, 100, 100);
    m.SetProperties(Property(CMontageData::CHILD, values, std::vector<montageObjPartShape>(13)));
    // An empty rectangle grows to a square of 1440 around its position: 100 - 720 = -620 and 100 +
    // 720 = 820.
    EXPECT_EQ(m.m_rect, CRect(-620, -620, 820, 820));
    EXPECT_EQ(CRect(m.m_data.rect[CMontageData::Head]), CRect(80, 67, 319, 399));
    auto* panel = dynamic_cast<CMontagePanel*>(m.GetPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->m_data.feature, uint32_t(CMontageData::CHILD));
    EXPECT_EQ(panel->m_data.value[CMontageData::Hair], 0);
    // A new object that was given no properties shows that the panel passes on what the first one
    // received.
    CMontageObj next(CRect(0, 0, 10, 10));
    EXPECT_EQ(next.m_data.feature, uint32_t(CMontageData::CHILD));
    // The panel outlives these objects, so the profile's values are put back for the montages
    // created later.
    panel->LoadProfile();
    EXPECT_EQ(panel->m_data.value[CMontageData::Hair], 79);
}

TEST(MontageObj, ShapesStretchFromTheLayoutAndReadBack) {
    CMontageObj m(CRect(0, 0, 400, 400));
    std::vector<montageObjPartShape> shapes(13, montageObjPartShapeStandard);
    // The first five parts get the codes 0 to 4, one each, so that reading back covers all of
    // them. The nose and the mouth get codes outside that range.
    for (int p = 0; p < 5; ++p) shapes[size_t(p)] = montageObjPartShape(p);
    shapes[CMontageData::Nose] = montageObjPartShape(7);
    shapes[CMontageData::Mouth] = montageObjPartShape(-1);
    m.SetProperties(Property(CMontageData::AVERAGE, std::vector<int32_t>(13, 2), shapes));
    // 7 stretches as taller; the nose keeps its bottom edge (default 154, 207, 245, 287).
    EXPECT_EQ(CRect(m.m_data.rect[CMontageData::Nose]), CRect(156, 197, 243, 287));
    EXPECT_EQ(CRect(m.m_data.rect[CMontageData::Mouth]), CRect(141, 295, 258, 343)) << "-1 changes nothing";

    _MontageProperty back;
    m.GetProperties(back);
    ASSERT_EQ(back.shapes.size(), 13u);
    for (int p = 0; p < 5; ++p) EXPECT_EQ(back.shapes[size_t(p)], p) << p;
    // The 7 is not kept as it was given. It reads back as the shape it produced.
    EXPECT_EQ(back.shapes[CMontageData::Nose], montageObjPartShapeTaller);
    EXPECT_EQ(back.values, std::vector<int32_t>(13, 2));

    // Records shorter than the part table count their missing entries as 0.
    m.SetProperties(Property(CMontageData::WIDE, {5}, {}));
    EXPECT_EQ(m.m_data.value[CMontageData::Head], 5);
    EXPECT_EQ(m.m_data.value[CMontageData::Others], 0);
    // The missing shape counts as 0, which leaves the head where the wide layout puts it.
    EXPECT_EQ(CRect(m.m_data.rect[CMontageData::Head]), CRect(72, 55, 327, 399));
    EXPECT_EQ(m.GetValueMax(CMontageData::Hair), 109);
    EXPECT_EQ(m.GetValueMax(13), 0);
}

TEST(MontageObj, CopiesQueriesAndPartPlaces) {
    CMontageObj a(CRect(0, 0, 800, 400)), b(CRect(0, 0, 10, 10));
    a.m_data.feature = CMontageData::NARROW;
    a.m_pen.m_rgbColor = 0x0000FF;
    b.m_pen.m_rgbColor = 0x00FF00;
    b.CopyAttributes(&a, 0x80000000u);
    EXPECT_EQ(b.m_data.feature, uint32_t(CMontageData::NARROW));
    // The face record is copied whatever the flags say, while the pen follows them and so stays
    // green.
    EXPECT_EQ(uint32_t(b.m_pen), 0x00FF00u) << "no common attribute with bit 31 alone";
    // Clone hands over a new object that the caller has to delete.
    std::unique_ptr<CMontageObj> clone(a.Clone());
    EXPECT_EQ(clone->m_data.feature, uint32_t(CMontageData::NARROW));

    struct {
        uint32_t code;
        int64_t answer;
    } queries[] = {{1, 1}, {26, 1}, {22, 85}, {31, 1025}};
    for (const auto& q : queries) EXPECT_EQ(a.QueryObject(q.code, 0, 0), q.answer) << q.code;
    tagRECT square{};
    EXPECT_EQ(a.QueryObject(5, 0, reinterpret_cast<int64_t>(&square)), 1);
    // The square has the shorter side's length and is centred along the longer one: (800 - 400) /
    // 2 = 200.
    EXPECT_EQ(CRect(square), CRect(200, 0, 600, 400));
    EXPECT_EQ(a.QueryObject(5, 0, 0), 1) << "no rectangle to fill";

    a.m_data.SetFormatRect(CMontageData::AVERAGE, -1);
    tagRECT placed{};
    ASSERT_TRUE(a.GetPartRect(CMontageData::Head, &placed));
    // Parts scale with the whole 800 x 400 rectangle and not with the centred square. The head 80,
    // 56, 319, 399 doubles across and stays the same down.
    EXPECT_EQ(CRect(placed), CRect(160, 56, 638, 399));
    EXPECT_FALSE(a.GetPartRect(13, &placed));
    EXPECT_FALSE(a.GetPartRect(-1, &placed));
    ASSERT_TRUE(a.SetPartRect(CMontageData::Others, &placed));
    // Setting is the inverse of getting: 160 / 2 = 80 and 638 / 2 = 319 return to record units,
    // with heights unchanged.
    EXPECT_EQ(CRect(a.m_data.rect[CMontageData::Others]), CRect(80, 56, 319, 399));

    // A part turns with the object about the face's centre: the top half of the face
    // becomes its right half at 90 degrees, and the glyph's origin is the middle of the
    // edge its top faces; the extents stay along and across the glyph.
    struct {
        int angle;
        tagPOINT origin;
    } turns[] = {{0, {200, 0}}, {90, {400, 200}}, {180, {200, 400}}, {270, {0, 200}}};
    for (const auto& t : turns) {
        CMontageObj turned(CRect(0, 0, 400, 400));
        turned.m_nAngle = t.angle;
        // The hair covers the top half, whose top edge has its middle at (200, 0). At 90 degrees
        // that point moves to (400, 200), the middle of the right edge.
        turned.m_data.rect[CMontageData::Hair] = tagRECT{0, 0, 400, 200};
        tagPOINT origin{};
        const tagSIZE extent = turned.GetPartRectEx(CMontageData::Hair, CRect(0, 0, 400, 400), nullptr, &origin);
        EXPECT_EQ(CPoint(origin), CPoint(t.origin)) << t.angle;
        EXPECT_EQ(extent.cx, 400) << t.angle;
        EXPECT_EQ(extent.cy, 200) << t.angle;
    }

    const tagNGXTAG* row = CNxObjRegistry::FindByElement("montage", CNgxCtrl::kURIs[CNgxCtrl::NS_IMAGE]);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->className, "CMontageObj");
}

// Montages drawn on a 720-dpi print page, one unit a pixel, with the engine
// started so that the face fonts of the bundle are found.
class MontageDrawing : public document_test::EngineTest {
protected:
    // Draws the montage on a new page and returns the marked pixels in the 7 x 7 square around the
    // point, so 49 means solid and 0 means blank. The counts for the whole page go to the two
    // members below and describe the latest call only.
    int InkAt(CMontageObj& m, int x, int y) {
        auto page = std::make_unique<test::Page>(420, 420, 720);
        g_bInitNgx = true;  // the page marks the engine started only while it makes its canvas
        EXPECT_TRUE(page->ok);
        page->canvas.InvalidateRect(tagRECT{0, 0, 420, 420});
        m.Draw(&page->canvas, INxObj::Print);
        // The drawing has to be captured before the counts below can see it.
        page->Snap();
        ink = page->CountInk();
        outside = page->MarkedOutside(0, 0, 402, 402);
        int n = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) n += page->Ink(x + dx, y + dy);
        return n;
    }
    // Builds a face that shows just the listed parts, in black and at the average layout.
    static std::unique_ptr<CMontageObj> Face(std::vector<std::pair<int, int32_t>> parts) {
        auto m = std::make_unique<CMontageObj>(CRect(0, 0, 400, 400));
        m->m_data.SetFormatRect(CMontageData::AVERAGE, -1);
        // New montages start with the panel's values, so they are cleared first. Otherwise parts
        // that were not asked for would be drawn as well.
        for (int32_t& v : m->m_data.value) v = 0;
        for (auto [part, v] : parts) m->m_data.value[part] = v;
        m->m_pen.m_rgbColor = 0;
        return m;
    }
    int ink = 0, outside = 0;
};

TEST_F(MontageDrawing, TheHeadMaskCoversTheHairInsideTheFace) {
    // (200, 150): inside the face, above the eyes, below the bangs' place.
    auto hair = Face({{CMontageData::Hair, 79}});
    EXPECT_EQ(InkAt(*hair, 200, 150), 49) << "the hair is solid behind the face";
    EXPECT_EQ(outside, 0);
    auto head = Face({{CMontageData::Head, 30}});
    EXPECT_EQ(InkAt(*head, 200, 150), 0) << "the head is its outline";
    EXPECT_GT(ink, 0);
    auto both = Face({{CMontageData::Hair, 79}, {CMontageData::Head, 30}});
    EXPECT_EQ(InkAt(*both, 200, 150), 0) << "the mask, drawn in the background colour, hides the hair";
    EXPECT_GT(InkAt(*both, 40, 200), 0) << "the hair still shows beside the face";
    auto eyes = Face({{CMontageData::Hair, 79}, {CMontageData::Head, 30}, {CMontageData::Righteye, 27}});
    EXPECT_GT(InkAt(*eyes, 147, 209), 0) << "the eyes come after the head";
}

TEST_F(MontageDrawing, EveryCodeOfTheLayoutIsInItsFont) {
    // One comma-separated list of character codes for each font, indexed by font number. Fonts
    // count from 1, so entry 0 stays unused.
    std::string wanted[5];
    auto add = [&](int font, int code) { wanted[font] += std::to_string(0xF000 + code) + ","; };
    for (int p = 0; p < CMontageData::kPartCount; ++p) {
        const auto& g = CMontageObj::e_MonPartInfo[p];
        for (int v = 1; v <= CMontageData::kParts[p].maximum; ++v) {
            // Value 0 means no part, so value v uses glyph base + v - 1 and value 1 uses the base
            // itself.
            add(g.font, g.base + v - 1);
            // Parts that are filled first need a second glyph, a fixed distance below the outline:
            // 63 codes for the head, 14 for the others.
            if (g.flags & CMontageObj::kFillFirst) add(g.font, g.base + v - 1 - (p == CMontageData::Head ? 63 : 14));
        }
    }
    for (int c : {125, 126, 119, 120, 121, 122, 123}) add(1, c);
    std::string fonts, data, nxd, icu;
    GetResourceDir(fonts, data, nxd, icu);
    // The script takes the font folder as its first argument and the list for font n as argument 1
    // + n. It prints font and code for a glyph that is missing or has no contour, so empty output
    // means success. It is passed inside double quotes, so it must not contain any itself.
    const std::string script =
        "import sys\nfrom fontTools.ttLib import TTFont\nfrom fontTools.pens.recordingPen import RecordingPen\n"
        "missing = []\n"
        "for n in range(1, 5):\n"
        "    f = TTFont(sys.argv[1] + '/TVFaceJ%d.otf' % n)\n"
        "    cmap, gs = f['cmap'].getcmap(3, 0).cmap, f.getGlyphSet()\n"
        "    for u in (int(x) for x in sys.argv[1 + n].split(',') if x):\n"
        "        pen = RecordingPen()\n"
        "        if u in cmap: gs[cmap[u]].draw(pen)\n"
        "        if not pen.value: missing.append('%d:%x' % (n, u))\n"
        "print(' '.join(missing), end='')\n";
    EXPECT_EQ(document_test::Shell("/usr/bin/python3 -c \"" + script + "\" '" + fonts + "' " + wanted[1] + " " +
                                   wanted[2] + " " + wanted[3] + " " + wanted[4]),
              "")
        << "glyphs without a contour";
    const std::string tools = std::string(NUVEX_FIXTURES_DIR) + "/../../resources/fonts.bundle/tools";
    EXPECT_EQ(document_test::Shell("/usr/bin/python3 '" + tools + "/make_face_fonts.py' --check"), "");
}

TEST_F(MontageDrawing, APreviewTakesTheLayoutOfItsFaceType) {
    auto m = Face({{CMontageData::Head, 30}});
    auto page = std::make_unique<test::Page>(120, 120, 720);
    // Making the page has cleared the flag, as in InkAt, and the face fonts are needed for
    // drawing.
    g_bInitNgx = true;
    tagRECT r{10, 10, 110, 110};
    std::vector<int32_t> values(13, 0);
    values[CMontageData::Head] = 5;
    values[CMontageData::Mouth] = 3;
    m->DrawPart(&page->canvas, r, CMontageData::CHILD, values, 2);
    // A preview is not free of side effects: the child layout stays in the object afterwards,
    // while the values passed in serve this drawing only.
    EXPECT_EQ(CRect(m->m_data.rect[CMontageData::Head]), CRect(80, 67, 319, 399)) << "the object takes the layout";
    EXPECT_EQ(m->m_data.value[CMontageData::Head], 30) << "but keeps its own values";
    page->Snap();
    EXPECT_GT(page->CountInk(), 0);
    EXPECT_EQ(page->MarkedOutside(10, 10, 111, 111), 0);
}

TEST_F(MontageDrawing, TheDocumentInsertsMontages) {
    auto doc = NewDocument();
    ASSERT_TRUE(doc);
    // The caller owns the new object. It is declared after the document and so is destroyed before
    // it.
    std::unique_ptr<CNxObj> inserted(doc->OnInsertNxObj(6009));
    EXPECT_NE(dynamic_cast<CMontageObj*>(inserted.get()), nullptr);
}

}  // namespace
}  // namespace ngxcore
