// The clip-art object and the category list all clip-art objects share,
// on a language folder and user-data archives made by the tests; pictures
// come from the trimming shapes of the shipped outline data 205.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "canvas/NxCanvas.h"
#include "document/NgxLocalRes.h"
#include "files/NxFolders.h"
#include "package/NgxCtrl.h"
#include "PictureTestSupport.h"
#include "image/panel/CImagePanel.h"
#include "picture/CClipartObj.h"
#include "qek/QEKdata.h"

namespace ngxcore {
namespace {

using picture_test::Shell;

namespace fs = std::filesystem;

// The title goes into the XML as given, so a caller passes it already escaped: "Shapes &amp; Co"
// in the text is read back as "Shapes & Co". Each item becomes one FilePath in the order passed,
// and that position is its index within the category.
std::string Catalogue(const std::string& title, int order, const std::vector<std::string>& items,
                      int type = 1) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ClipArtFile><BaseData name=\"Title\">" +
                    title + "</BaseData><BaseData name=\"Type\">" + std::to_string(type) +
                    "</BaseData><BaseData name=\"Order\">" + std::to_string(order) +
                    "</BaseData><List name=\"FileList\">";
    for (const std::string& i : items) s += "<FilePath name=\"" + i + "\"/>";
    return s + "</List></ClipArtFile>";
}

// The language resource and the category list are process-wide, so each test starts with its own
// folder and an empty list, and puts the former resource back at the end.
class Clipart : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep test processes that run side by side out of each other's
        // folders.
        root = fs::temp_directory_path() / ("clipart-list-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The catalogues go in the "en" subfolder, the one that belongs to language 1033 (US
        // English) passed below.
        fs::create_directories(root / "en");
        saved = std::move(g_NgxLocalRes);
        g_NgxLocalRes = std::make_unique<NgxLocalRes>(1033, root.string());
        // A list left by an earlier test would otherwise stay in use, since a built list is not
        // built again.
        CClipartObj::ClearCategoryList();
        std::string fonts, data, nxd, icu;
        GetResourceDir(fonts, data, nxd, icu);
        InitQEKdata(data);
    }
    void TearDown() override {
        // The entries are dropped while the resource they were built with is still the current
        // one.
        CClipartObj::ClearCategoryList();
        g_NgxLocalRes = std::move(saved);
        fs::remove_all(root);
    }
    // Call this before anything reads the categories; a file written after the list is built is
    // not picked up.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / "en" / name) << text;
    }
    // The list is shared, so a throwaway object sees the same categories as any other and builds
    // the list if there is none yet.
    std::vector<std::u16string> Titles() {
        std::vector<std::u16string> t;
        CClipartObj probe;
        probe.GetCategoryList(t);
        return t;
    }

    fs::path root;
    std::unique_ptr<NgxLocalRes> saved;
};

// The clip-art panel holds the common defaults only; clip-art objects keep
// the image base's shared panel. The base's construction hooks change
// nothing.
TEST(ClipartPanel, CommonDefaultsAndTheSharedImagePanel) {
    CClipartPanel panel;
    // Both values differ from the defaults, so the checks after LoadProfile can tell a reset from
    // a call that does nothing.
    panel.m_nROPMode = 7;
    panel.m_pen.m_nStyle = 3;
    panel.SaveProfile();
    EXPECT_EQ(panel.m_nROPMode, 7) << "saving stores nothing";
    panel.LoadProfile();
    EXPECT_EQ(panel.m_nROPMode, 13);
    EXPECT_EQ(panel.m_pen.m_nStyle, CNxPanel().m_pen.m_nStyle);
    // All sixteen bits are asked for and the answer keeps the enabled ones: 0x305F is bits 0 to 4,
    // 6, 12 and 13.
    EXPECT_EQ(panel.IsAtrEnable(0xFFFFu), 0x305Fu);
    CNxPanel* asBase = &panel;
    EXPECT_NE(dynamic_cast<CClipartPanel*>(asBase), nullptr);

    CClipartObj o(CRect(0, 0, 100, 100));
    EXPECT_EQ(dynamic_cast<CClipartPanel*>(o.GetPanel()), nullptr);
    EXPECT_NE(dynamic_cast<CImagePanel*>(o.GetPanel()), nullptr);

    CImageObj image(CRect(0, 0, 40, 20));
    // Name and alignment are set before the hooks run, so a hook that resets the object would show
    // up below.
    image.m_originalName = u"/p/a.png";
    image.SetAlign(4);
    image.OnConstruction();
    image.CreateColorPalette();
    EXPECT_EQ(image.m_originalName, u"/p/a.png");
    EXPECT_EQ(image.m_alignInText, 4);
    EXPECT_EQ(image.m_rect, CRect(0, 0, 40, 20));
}

TEST_F(Clipart, CategoriesSortByOrderWhateverTheFolderLists) {
    // Orders 2, 1, -1 and 4 must come out as A (1), B (2), D (4), C (-1): a negative order goes
    // last instead of first. The file named only ".xml" and the one with the upper-case extension
    // have order 0 and would lead the list if they were taken in.
    Write("b.xml", Catalogue("B", 2, {"QEK,CLIPSHAPE,1,Zig"}));
    Write("a.xml", Catalogue("A", 1, {"QEK,CLIPSHAPE,2,Scallop"}));
    Write("c.xml", Catalogue("C", -1, {"QEK,CLIPSHAPE,3,Banner"}));
    Write("d.xml", Catalogue("D", 4, {}));
    Write(".xml", Catalogue("Dot", 0, {}));
    Write("E.XML", Catalogue("Upper", 0, {}));
    EXPECT_EQ(Titles(), (std::vector<std::u16string>{u"A", u"B", u"D", u"C"}));
    EXPECT_FALSE(CClipartObj::InitCategoryList("")) << "built once";
    EXPECT_EQ(CClipartObj::m_categoryIdMap.size(), 54u);
}

TEST_F(Clipart, UserCategoriesAreNamedEditedAndKeptApartFromBuiltIns) {
    Write("shapes.xml", Catalogue("Shapes", 0, {"QEK,CLIPSHAPE,5,Star"}));
    CClipartObj o;
    EXPECT_TRUE(o.AddCategory(u"Mine"));
    EXPECT_FALSE(o.AddCategory(u"Mine"));
    EXPECT_TRUE(o.AddCategory(u"Other"));
    // The index is used unchecked, so this is only for titles known to be in the list.
    auto name = [](const std::u16string& t) {
        return CClipartObj::m_CategoryList[size_t(CClipartObj::GetCategoryIndex(t))]->m_filePath;
    };
    EXPECT_EQ(name(u"Mine"), u"Cadata0.xml");
    EXPECT_EQ(name(u"Other"), u"Cadata1.xml");
    // Deleting frees the file name as well: with Cadata1.xml still held by "Other", the next
    // category takes the lowest free number, 0, and not 2.
    EXPECT_TRUE(o.DeleteCategory(u"Mine"));
    EXPECT_TRUE(o.AddCategory(u"Third"));
    EXPECT_EQ(name(u"Third"), u"Cadata0.xml");

    EXPECT_FALSE(o.DeleteCategory(u"Shapes"));
    EXPECT_FALSE(o.IsUserCategory(u"Shapes"));
    EXPECT_TRUE(o.IsUserCategory(u"Other"));
    EXPECT_FALSE(o.RenameCategory(u"Other", u"Fourth")) << "the new title comes first";
    EXPECT_TRUE(o.RenameCategory(u"Fourth", u"Other"));
    // The result is the last valid index, not a count: one item gives 0, while an empty category
    // and an unknown title both give -1.
    EXPECT_EQ(o.GetMaxIndex(u"Fourth"), -1);
    EXPECT_EQ(o.GetMaxIndex(u"Nobody"), -1);
    EXPECT_EQ(o.GetMaxIndex(u"Shapes"), 0);
    EXPECT_TRUE(o.AddFile(u"Fourth", u"/p/cat.png"));
    EXPECT_FALSE(o.AddFile(u"Fourth", u"/p/cat.png"));
    EXPECT_EQ(o.GetFilePath(u"Fourth", 0), u"/p/cat.png");
    EXPECT_EQ(o.GetFilePath(u"Shapes", 0), u"") << "QEK entries have no path";
    // Categories from the language folder are read-only down to their items; the same call on a
    // user category succeeds.
    EXPECT_FALSE(o.DeleteFile(u"Shapes", 0));
    EXPECT_TRUE(o.DeleteFile(u"Fourth", 0));

    // The family name in the second field decides the numerical id, and the third field is the
    // picture number. One wrong letter in the family gives -1, and a string without a number field
    // gives 0.
    EXPECT_EQ(CClipartObj::QEKStringIDtoNumericalID(u"QEK,ANIMALMONOCHROME,3,T"), 216);
    EXPECT_EQ(QEKGetDataNO(u"QEK,ANIMALMONOCHROME,3,T"), 3);
    EXPECT_EQ(CClipartObj::QEKStringIDtoNumericalID(u"QEK,ANIMALMONOCHROMF,3,T"), -1);
    EXPECT_EQ(QEKGetDataNO(u"QEK,ANIMAL"), 0);
}

TEST_F(Clipart, UserDataTravelsThroughAnArchiveAndHostileEntriesStayInside) {
    const std::string archive = (root / "user.zip").string();
    {
        CClipartObj o;
        // The ampersand has to be escaped when the category is written as XML and come back as a
        // single character.
        ASSERT_TRUE(o.AddCategory(u"Toys & Games"));
        ASSERT_TRUE(o.AddFile(u"Toys & Games", u"/p/ball.png"));
        // This overload takes a path and writes the user categories to an archive; the list
        // outlives the object that added to it.
        ASSERT_TRUE(CClipartObj::GetCategoryList(archive));
    }
    EXPECT_NE(Shell("unzip -t '" + archive + "'").find("No errors detected"), std::string::npos);
    // Without this the next call would find a built list, return false and never read the archive.
    CClipartObj::ClearCategoryList();
    ASSERT_TRUE(CClipartObj::InitCategoryList(archive));
    EXPECT_EQ(Titles(), (std::vector<std::u16string>{u"Toys & Games"}));
    CClipartObj o;
    EXPECT_EQ(o.GetFilePath(u"Toys & Games", 0), u"/p/ball.png");
    // The category read back still holds Cadata0.xml, so the new one must move on to number 1.
    EXPECT_TRUE(o.AddCategory(u"New"));
    EXPECT_EQ(CClipartObj::m_CategoryList.back()->m_filePath, u"Cadata1.xml")
        << "the archive's name is taken";

    // An archive whose entry climbs out of its folder adds nothing and
    // writes nothing outside.
    CClipartObj::ClearCategoryList();
    const std::string hostile = (root / "hostile.zip").string();
    Shell("cd '" + root.string() +
          "' && /usr/bin/python3 -c \"import zipfile; z = zipfile.ZipFile('hostile.zip', 'w'); "
          "z.writestr('../x.xml', '" +
          Catalogue("Evil", 0, {"/e.png"}, 0) + "'); z.close()\"");
    const fs::path outside = fs::temp_directory_path() / "x.xml";
    // A file of that name may already be there for other reasons; its presence would then prove
    // nothing, so the last check is skipped.
    const bool existed = fs::exists(outside);
    CClipartObj::InitCategoryList(hostile);
    EXPECT_EQ(Titles(), std::vector<std::u16string>{});
    if (!existed) {
        EXPECT_FALSE(fs::exists(outside));
    }
}

class DrawnClipart : public Clipart {
protected:
    // Draws the object on a white page and counts the pixels that changed. One changed pixel
    // outside the rectangle makes the result negative, so a single "greater than" check covers
    // both the amount of ink and its place. The limits are fixed for an object at (10, 20, 110,
    // 100), and the object keeps the angle it was given.
    int Ink(CClipartObj& o, int angle, uint32_t flags = 0) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 120, 120);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        int ink = 0, outside = 0;
        {
            // The block ends the canvas before the cairo context and surface it draws on are
            // destroyed.
            NxCanvas canvas;
            canvas.Attach(cr, tagSIZE{0, 0}, 1.0f);
            o.m_nAngle = angle;
            o.Draw(&canvas, INxObj::DrawFlag(flags));
            canvas.Detach();
        }
        // Cairo needs the flush before the pixel memory is read directly.
        cairo_surface_flush(surface);
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) {
                // The stride counts bytes, so the row offset is added before the cast to 32-bit
                // pixels.
                const uint32_t c = reinterpret_cast<const uint32_t*>(
                    cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface))[x];
                // The renderer's edges may reach one pixel past the rectangle.
                const bool inside = x >= 9 && x <= 110 && y >= 19 && y <= 100;
                // The top byte of an RGB24 pixel is undefined in cairo, so only the low 24 bits
                // are compared with white.
                if ((c & 0xFFFFFF) != 0xFFFFFF) inside ? ++ink : ++outside;
            }
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        return outside ? -outside : ink;
    }
};

TEST_F(DrawnClipart, ItemsDrawInsideTheirRectangleAtEveryQuarterTurn) {
    std::vector<std::string> items;
    for (int i = 1; i <= 6; ++i) items.push_back("QEK,CLIPSHAPE," + std::to_string(i) + ",Shape");
    Write("shapes.xml", Catalogue("Shapes", 0, items));
    Write("more.xml", Catalogue("More", 1, {"QEK,CLIPSHAPE,5,Star"}));
    CClipartObj o(CRect(10, 20, 110, 100));
    // The fill must not be white, or the shapes would not count as ink.
    o.m_brush.m_rgbColor = 0x0000FF;
    for (int index = 0; index < 6; ++index) {
        // Indexes start at 0 while the picture numbers start at 1, so index 4 is
        // "QEK,CLIPSHAPE,5".
        o.SetProperties(_ClipartProperty{u"Shapes", index});
        EXPECT_EQ(o.m_categoryId, 205);
        for (int angle : {0, 90, 180, 270}) EXPECT_GT(Ink(o, angle), 1000) << index << " at " << angle;
    }

    // The title and index come back, also with the same item in another category.
    o.SetProperties(_ClipartProperty{u"More", 0});
    // The index starts at a value no item has, so the 0 below must come from GetProperties.
    // "Shapes" holds the same picture number at index 4, so a search by picture alone could answer
    // with the wrong category.
    _ClipartProperty back{u"", -5};
    o.GetProperties(back);
    EXPECT_EQ(back.categoryName, u"More");
    EXPECT_EQ(back.index, 0);
    // Valid indexes are 0 to 5. With 9 the category name still changes, but the picture stays the
    // one set before.
    o.SetProperties(_ClipartProperty{u"Shapes", 9});
    EXPECT_EQ(o.m_originalName, u"QEK,CLIPSHAPE,5,Star") << "an index outside keeps the item";
    EXPECT_EQ(o.m_categoryName, u"Shapes");

    CClipartObj empty(CRect(10, 20, 110, 100));
    EXPECT_EQ(empty.QueryObject(23, 0, 0), 2);
    EXPECT_GT(Ink(empty, 0), 0) << "the placeholder on screen";
    EXPECT_EQ(o.QueryObject(23, 0, 0), 0);
    // The address travels in the integer argument. The 100 by 80 rectangle gives a centred square
    // of side 80: x moves in by 10 on both sides, to 20 and 100, and y stays at 20 to 100.
    tagRECT square{};
    EXPECT_EQ(o.QueryObject(5, 0, reinterpret_cast<int64_t>(&square)), 1);
    EXPECT_EQ(CRect(square), CRect(20, 20, 100, 100));
}

TEST_F(DrawnClipart, TheElementKeepsItemCategoryAndId) {
    Write("shapes.xml", Catalogue("Shapes &amp; Co", 0, {"QEK,CLIPSHAPE,6,Heart"}));
    CClipartObj o(CRect(10, 20, 110, 100));
    o.SetProperties(_ClipartProperty{u"Shapes & Co", 0});
    CNgxCtrl ctx(nullptr, 0);
    ASSERT_TRUE(ctx.InitXMLPaser(0));
    ctx.CreateXML("document");
    xmlNodePtr body = ctx.CreateBodyNode();
    xmlNodePtr element = ctx.CreateNode("image:clipart", body);
    o.SerializeXML(ctx, element, true);
    // This object gets no rectangle of its own, so the ink check further down also shows that the
    // position came from the element.
    CClipartObj back;
    back.SerializeXML(ctx, element, false);
    EXPECT_EQ(back.m_originalName, u"QEK,CLIPSHAPE,6,Heart");
    EXPECT_EQ(back.m_categoryName, u"Shapes & Co");
    EXPECT_EQ(back.m_categoryId, 205);
    EXPECT_GT(Ink(back, 0), 1000);

    // The copy is released through Remove; the cast pointer below only borrows it.
    std::unique_ptr<INxObj, void (*)(INxObj*)> clone(o.Clone(), [](INxObj* x) { x->Remove(); });
    auto* c = dynamic_cast<CClipartObj*>(clone.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_originalName, o.m_originalName);
    EXPECT_EQ(c->m_categoryId, 205);
    std::u16string name;
    c->GetObjectName(name);
    EXPECT_EQ(name, u"Clipart");
}

// The item names the picture; a label whose id is missing (read as 0) or
// names no outline data still shows it, and keeps the id it holds.
TEST_F(DrawnClipart, AnItemWithoutAUsableIdStillDraws) {
    Write("shapes.xml", Catalogue("Shapes", 0, {"QEK,CLIPSHAPE,6,Heart"}));
    CNgxCtrl ctx(nullptr, 0);
    ASSERT_TRUE(ctx.InitXMLPaser(0));
    // Written by hand to leave out the category id, which the engine's own save would include. The
    // namespace addresses come from the engine's table so that the elements are recognised.
    const std::string text =
        "<nx:document xmlns:nx=\"" + std::string(CNgxCtrl::kURIs[CNgxCtrl::NS_MAIN]) + "\" xmlns:image=\"" +
        CNgxCtrl::kURIs[CNgxCtrl::NS_IMAGE] +
        "\"><nx:body><image:clipart><image:clipartStyle originalName=\"QEK,CLIPSHAPE,6,Heart\">"
        "<image:category categoryName=\"Shapes\"/></image:clipartStyle></image:clipart>"
        "</nx:body></nx:document>";
    ASSERT_TRUE(ctx.LoadBuffer(text.c_str(), uint32_t(text.size())));
    // Libxml2 keeps the prefix apart from the name, so "clipart" matches image:clipart. A null
    // parent gives null, which lets the calls be chained.
    auto child = [](xmlNodePtr n, const char* name) {
        for (xmlNodePtr c = n ? n->children : nullptr; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(c->name)) == name)
                return c;
        // The cast gives both returns one type; a bare nullptr would not compile here.
        return xmlNodePtr(nullptr);
    };
    xmlNodePtr element = child(child(ctx.GetDocNode(), "body"), "clipart");
    ASSERT_NE(element, nullptr);
    CClipartObj read;
    read.SerializeXML(ctx, element, false);
    ASSERT_EQ(read.m_originalName, u"QEK,CLIPSHAPE,6,Heart");
    EXPECT_EQ(read.m_categoryId, 0);
    // The text above holds no position, so the rectangle Ink expects is set here.
    read.MoveTo(tagRECT{10, 20, 110, 100});
    EXPECT_GT(Ink(read, 0), 1000);
    // Drawing finds the picture by its name and must not write an id back into the object.
    EXPECT_EQ(read.m_categoryId, 0);

    CClipartObj stale(CRect(10, 20, 110, 100));
    stale.m_originalName = u"QEK,CLIPSHAPE,6,Heart";
    stale.m_categoryId = 999;
    EXPECT_GT(Ink(stale, 0), 1000);
}

}  // namespace
}  // namespace ngxcore
