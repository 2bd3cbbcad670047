// The pictogram: its tables, the panel as template, the "pictureStyle"
// element, and drawing the pictures of the bundle's outline data.
#include "figures/PictObj.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../outline/PrintPage.h"
#include "figures/MontageObj.h"
#include "figures/PictPanel.h"
#include "figures/SymbolObj.h"
#include "files/NxFolders.h"
#include "objects/NxObjRegistry.h"
#include "../shapes/ObjectXml.h"
#include "package/NgxCtrl.h"
#include "qek/QEKdata.h"
#include "qekdraw/CQEKdata.h"

namespace ngxcore {
namespace {

// Covers the pictogram from its tables to its pixels. A pictogram is a category with up to two
// values, one for each part, and a value selects a picture by counting from the part's first code.
// Properties set on an object reach a shared panel, and new pictograms start from that panel. XML
// reading brings the values into the range of their parts. The drawing tests load the outline data
// once for the suite, print into small page images and compare or count pixels.
TEST(PictObj, TablesAndThePanelAsTemplate) {
    CPictObj p;
    std::u16string name;
    p.GetObjectName(name);
    EXPECT_EQ(name, u"Picture");
    EXPECT_EQ(p.m_nCategory, CPictObj::FACECHILD);
    EXPECT_EQ(p.m_nValue[0], 1);
    EXPECT_EQ(p.m_nValue[1], 1);

    // A category outside the table, such as -1 or 14, has a maximum of 0, and so does a part the
    // category lacks, such as the second part of ANIMAL.
    struct {
        int32_t category, part, max;
    } maxima[] = {{CPictObj::HEADBODY, 1, 78}, {CPictObj::ANIMAL, 1, 0}, {-1, 0, 0}, {CPictObj::FACEVAR, 0, 20},
                  {14, 0, 0}};
    for (const auto& m : maxima) EXPECT_EQ(p.GetValueMax(m.category, m.part), m.max) << m.category << "/" << m.part;
    EXPECT_EQ(p.GetValueCount(CPictObj::PROFILE), 2);
    EXPECT_EQ(p.GetValueCount(CPictObj::BABY), 1);
    EXPECT_EQ(p.GetValueCount(14), 0);

    p.m_rect = CRect(100, 100, 100, 100);
    p.SetProperties(_PictProperty{CPictObj::FACEADULT, {12, 7}});
    // As with montages, an empty rectangle becomes a square of 1440 centred on its position.
    EXPECT_EQ(p.m_rect, CRect(-620, -620, 820, 820));
    auto* panel = dynamic_cast<CPictPanel*>(p.GetPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->m_nCategory, CPictObj::FACEADULT);
    EXPECT_EQ(panel->m_nValue[1], 7);
    CPictObj next(CRect(0, 0, 10, 10));
    EXPECT_EQ(next.m_nValue[0], 12) << "new pictograms take the panel's values";
    p.SetProperties(_PictProperty{20, {1}});
    EXPECT_EQ(p.m_nCategory, CPictObj::FACEADULT) << "a category without a table is refused";
    p.SetProperties(_PictProperty{CPictObj::PROFILE, {4}});
    // PROFILE has two parts but one value was given. The second becomes 0 instead of keeping the 7
    // set earlier.
    EXPECT_EQ(p.m_nValue[1], 0) << "a missing value counts as 0";
    _PictProperty back;
    p.GetProperties(back);
    EXPECT_EQ(back.values, (std::vector<int32_t>{4, 0}));
    // The panel still holds what this test set, so it is reloaded for the pictograms created
    // later.
    panel->LoadProfile();
    EXPECT_EQ(panel->m_nCategory, CPictObj::FACECHILD);

    tagRECT square{};
    CPictObj wide(CRect(0, 0, 400, 200));
    EXPECT_EQ(wide.QueryObject(5, 0, reinterpret_cast<int64_t>(&square)), 1);
    EXPECT_TRUE(CRect(square) == CRect(100, 0, 300, 200))
        << square.left << "," << square.top << "," << square.right << "," << square.bottom;
    EXPECT_EQ(wide.QueryObject(22, 0, 0), 85);
    tagRECT place{};
    wide.m_nCategory = CPictObj::FACECHILD;
    ASSERT_TRUE(wide.GetPartRect(1, &place));
    // The place is scaled to the whole 400 x 200 rectangle and rounded to the nearest unit: 14 *
    // 400 / 55 = 101.8 gives 102, and 24 * 200 / 55 = 87.3 gives 87.
    EXPECT_TRUE(CRect(place) == CRect(102, 87, 305, 200))
        << "the mouth's place 14, 24, 42, 55 of 55: " << place.left << "," << place.top << "," << place.right
        << "," << place.bottom;
}

class PictXml : public test::ObjectXml {
protected:
    std::unique_ptr<CPictObj> Read(const std::string& style) {
        auto p = std::make_unique<CPictObj>();
        p->SerializeXML(ctx, Load("image", CNgxCtrl::NS_IMAGE, "picture", style), false);
        return p;
    }
    // Saves a pictogram with the given values and returns one attribute of its style element. The
    // object starts with the panel's values, so entries that are not passed keep those.
    std::string Written(int32_t category, std::vector<int32_t> values, const char* attribute) {
        CPictObj p(CRect(0, 0, 100, 100));
        p.m_nCategory = category;
        for (size_t i = 0; i < values.size(); ++i) p.m_nValue[i] = values[i];
        xmlNodePtr element = ctx.CreateNode("image:picture", body);
        p.SerializeXML(ctx, element, true);
        return Attr(Child(element, "pictureStyle"), attribute);
    }
};

TEST_F(PictXml, WritesAndReadsWithinTheParts) {
    EXPECT_EQ(Written(CPictObj::ANIMAL, {5}, "category"), "ANIMAL");
    EXPECT_EQ(Written(CPictObj::ANIMAL, {5}, "value"), "5");
    // The attribute holds as many numbers as the category has parts, separated by a space.
    EXPECT_EQ(Written(CPictObj::FACEADULT, {12, 7}, "value"), "12 7");

    // The limits depend on the part: 99 drops to FACEVAR's maximum of 20, 0 rises to 1 for SPORTS,
    // and -4 rises only to 0 for PROFILE. An unknown category name leaves FACECHILD in place, and
    // its missing second value becomes 0.
    struct {
        const char* style;
        int32_t category, first, second;
    } cases[] = {
        {"<image:pictureStyle category=\"FACEVAR\" value=\"99 5\"/>", CPictObj::FACEVAR, 20, 5},
        {"<image:pictureStyle category=\"SPORTS\" value=\"0\"/>", CPictObj::SPORTS, 1, -1},
        {"<image:pictureStyle category=\"DINOSAUR\" value=\"3\"/>", CPictObj::FACECHILD, 3, 0},
        {"<image:pictureStyle category=\"PROFILE\" value=\"-4\"/>", CPictObj::PROFILE, 0, 0},
    };
    for (const auto& c : cases) {
        auto p = Read(c.style);
        EXPECT_EQ(p->m_nCategory, c.category) << c.style;
        EXPECT_EQ(p->m_nValue[0], c.first) << c.style;
        // A second value of -1 in the table marks a case where it is not checked.
        if (c.second >= 0) {
            EXPECT_EQ(p->m_nValue[1], c.second) << c.style;
        }
    }
    const tagNGXTAG* row = CNxObjRegistry::FindByElement("picture", CNgxCtrl::kURIs[CNgxCtrl::NS_IMAGE]);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->className, "CPictObj");
}

// Pictograms in a 720-dpi print image, one unit a pixel, drawn one row lower.
class PictDrawing : public ::testing::Test {
protected:
    // The outline data has to be loaded before the first picture is drawn, and once is enough for
    // the whole suite.
    static void SetUpTestSuite() {
        std::string fonts, data, nxd, icu;
        GetResourceDir(fonts, data, nxd, icu);
        InitQEKdata(data);
    }
    static std::unique_ptr<test::Page> NewPage(int width, int height) {
        auto page = std::make_unique<test::Page>(width, height, 720);
        EXPECT_TRUE(page->ok);
        return page;
    }
    // Turns the page into one string of 1s and 0s, row by row, so that two pages of the same size
    // can be compared whole and searched for ink.
    static std::string Pixels(const test::Page& page) {
        std::string s;
        for (int y = 0; y < page.Height(); ++y)
            for (int x = 0; x < page.Width(); ++x) s += page.Ink(x, y) ? '1' : '0';
        return s;
    }
    // Returns the pixels of the pictogram on a new page. Its brush is set to black first, and the
    // object keeps that colour afterwards.
    static std::string Drawn(CPictObj& p, int width, int height, INxObj::DrawFlag flags = INxObj::Print) {
        auto page = NewPage(width, height);
        p.m_brush.m_rgbColor = 0;
        p.Draw(&page->canvas, flags);
        page->Snap();
        return Pixels(*page);
    }
};

TEST_F(PictDrawing, APartOfValueZeroIsLeftOut) {
    CPictObj p(CRect(0, 0, 200, 200));
    p.m_nCategory = CPictObj::FACECHILD;
    p.m_nValue[0] = 3;
    p.m_nValue[1] = 0;
    const std::string face = Drawn(p, 210, 210);
    EXPECT_NE(face.find('1'), std::string::npos);

    auto page = NewPage(210, 210);
    NxPen none(5, 1, 0u);
    NxBrush black(0u);
    NxPen* oldPen = page->canvas.SelectObject(&none);
    NxBrush* oldBrush = page->canvas.SelectObject(&black);
    page->canvas.SetPolyFillMode(2);
    CQEKdata data(201);
    // Value 3 of the first part is picture 253, which puts the part's first code at 251. The
    // rectangle is the object's own, drawn in by one unit on each side.
    EXPECT_TRUE(data.DrawPolygon(&page->canvas, 253, 0, CRect(1, 1, 199, 199), 0));
    // The old pen and brush go back before the local ones end their lives. The page was declared
    // earlier and outlives them, so its canvas would otherwise be left with pointers to destroyed
    // objects.
    page->canvas.SelectObject(oldPen);
    page->canvas.SelectObject(oldBrush);
    page->Snap();
    EXPECT_EQ(face, Pixels(*page)) << "exactly the pixels of picture 253 alone";

    p.m_nValue[0] = 0;
    EXPECT_EQ(Drawn(p, 210, 210).find('1'), std::string::npos);
}

// A figure given a merge text (a database value for an object that shows
// none) is a placeholder: a box on screen, nothing in print.
TEST_F(PictDrawing, AMergeTextLeavesThePrintEmpty) {
    CPictObj pict(CRect(0, 0, 200, 200));
    pict.m_nCategory = CPictObj::FACECHILD;
    pict.m_nValue[0] = 3;
    // The same object prints ink without a text, so the empty page below is due to the merge text
    // and not to a missing picture.
    EXPECT_NE(Drawn(pict, 210, 210).find('1'), std::string::npos);

    CSymbolObj symbol(CRect(0, 0, 200, 200));
    CMontageObj montage(CRect(0, 0, 200, 200));
    for (INxObj* o : std::initializer_list<INxObj*>{&pict, &symbol, &montage}) {
        o->SetText(u"Smith", false);
        auto page = NewPage(210, 210);
        o->Draw(&page->canvas, INxObj::Print);
        page->Snap();
        // An empty rectangle lies around nothing, so this counts the marks on the entire page.
        EXPECT_EQ(page->MarkedOutside(0, 0, 0, 0), 0);
    }
}

TEST_F(PictDrawing, SampleModeDrawsIntoTheCentredSquare) {
    CPictObj sample(CRect(0, 0, 400, 200));
    sample.m_nCategory = CPictObj::VEHICLE;
    sample.m_nValue[0] = 4;
    // The square centred in 400 x 200 starts at (400 - 200) / 2 = 100, and drawing there without
    // the flag must give identical pixels.
    CPictObj square(CRect(100, 0, 300, 200));
    square.m_nCategory = CPictObj::VEHICLE;
    square.m_nValue[0] = 4;
    const std::string a = Drawn(sample, 400, 210, INxObj::DrawFlag(INxObj::Print | 0x8000));
    EXPECT_NE(a.find('1'), std::string::npos);
    EXPECT_EQ(a, Drawn(square, 400, 210));
    EXPECT_NE(Drawn(sample, 400, 210), a) << "without the flag the whole 398 x 198 rectangle is used";
}

TEST_F(PictDrawing, EveryPictureOfThePartTableDrawsInsideItsSquare) {
    int drawn = 0;
    // Values run from 1 to the part's maximum, since 0 stands for a part left out. Each picture
    // gets its own page, so an empty one cannot hide behind its neighbour's ink.
    for (const CPictObj::PartInfo& part : CPictObj::e_PartInfo) {
        for (int v = 1; v <= part.maximum; ++v) {
            auto page = NewPage(40, 40);
            NxPen none(5, 1, 0u);
            NxBrush black(0u);
            NxPen* oldPen = page->canvas.SelectObject(&none);
            NxBrush* oldBrush = page->canvas.SelectObject(&black);
            page->canvas.SetPolyFillMode(2);
            const long code = part.firstCode + v - 1;
            CQEKdata picture(200u + part.dataOffset);
            picture.DrawPolygon(&page->canvas, code, CRect(4, 4, 36, 36), 0);
            page->canvas.SelectObject(oldPen);
            page->canvas.SelectObject(oldBrush);
            page->Snap();
            EXPECT_GT(page->CountInk(), 0) << code;
            // The picture is drawn into 4 to 36, but the image lies one row lower, so the allowed
            // rows are 5 to 37.
            EXPECT_EQ(page->MarkedOutside(4, 5, 36, 37), 0) << code;
            ++drawn;
        }
    }
    // A part whose maximum fell to 0 would pass through the loop without any check. The total
    // makes such a loss visible, and it has to change together with the table.
    EXPECT_EQ(drawn, 744);
}

TEST(PictData, FilesAreTheGenerators) {
    const std::string tools = std::string(NUVEX_FIXTURES_DIR) + "/../../resources/ngxdata.bundle/tools";
    // The generator reports through its exit status, and 0 means that the data files match what it
    // would produce.
    EXPECT_EQ(std::system(("/usr/bin/python3 '" + tools + "/make_pictograms.py' --check").c_str()), 0);
}

}  // namespace
}  // namespace ngxcore
