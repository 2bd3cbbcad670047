// What an object takes from its document: the sheet, the position record on
// a shifted origin, merge fields, the frame and handle styles, the handle
// size and the engine-wide panel list.
#include <cairo.h>
#include <gtest/gtest.h>

#include "../document/DocumentTestSupport.h"
#include "FixtureKinds.h"
#include "canvas/CanvasPrintSettings.h"
#include "canvas/NxCanvas.h"
#include "files/NxFolders.h"
#include "objects/NxPanel.h"
#include "package/NgxCtrl.h"
#include "qek/QEKdata.h"

namespace ngxcore {
namespace {

// Counts the calls to Rotate before passing them on, which shows whether SetPosProperties turned
// the object or left it alone.
class RotationCounter : public FixtureAnchored {
public:
    bool Rotate(int32_t angle) override {
        ++rotations;
        return CNxObj::Rotate(angle);
    }
    int rotations = 0;
};

// Gives each test a fresh document with a layout sheet and a database whose single field, Name, is
// also a merge field. Any other field name therefore stands for one the database lacks.
class ObjectInDocument : public document_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        doc = NewDocument();
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(doc->GetLayoutSheet(), nullptr);
        doc->SetDatabaseFileName(u"/data/addresses.csv");
        doc->SetDatabaseTableName(u"addresses");
        doc->SetDatabaseFields({{u"Name", false, true}});
        ASSERT_TRUE(doc->SetDatabaseMergeFieldStyles({{u"Name", u"Name", false}}));
        ASSERT_TRUE(doc->m_dbMerge.HasMergeField(u"Name"));
    }
    void TearDown() override {
        // The document goes before the base fixture is torn down, in the reverse order of SetUp.
        doc.reset();
        EngineTest::TearDown();
    }
    std::unique_ptr<Ngx> doc;
};

TEST_F(ObjectInDocument, PositionRecordRoundsAnglesAndShiftsTheOrigin) {
    RotationCounter o;
    o.SetRoot(doc.get());
    o.m_rect = CRect(0, 0, 100, 50);
    struct Case {
        int32_t angle, stored;
    } cases[] = {{135, 90}, {-100, -90}, {89, 0}, {270, 270}};
    for (const auto& c : cases) {
        o.SetPosProperties(_PosProperty{o.m_rect, c.angle, 5, 3});
        EXPECT_EQ(o.m_nAngle, c.stored) << c.angle;
    }
    // The last case left the angle at 270, so the same angle again must not call Rotate, while the
    // anchor and flip of the record are still taken.
    const int before = o.rotations;
    o.SetPosProperties(_PosProperty{o.m_rect, 270, 9, 1});
    EXPECT_EQ(o.rotations, before) << "an unchanged angle does not turn";
    EXPECT_EQ(o.m_nAnchor, 9);
    EXPECT_EQ(o.m_nFlip, 1);

    CNxObj plain;
    plain.SetRoot(doc.get());
    plain.SetPosProperties(_PosProperty{{10, 20, 30, 40}, 0, 9, 1});
    EXPECT_EQ(plain.m_rect, CRect(10, 20, 30, 40));
    EXPECT_EQ(plain.m_nAnchor, 1) << "a kind without an anchor keeps its own";
    EXPECT_EQ(plain.m_nFlip, 0) << "nor is it flipped";

    CLayoutSheet* sheet = doc->GetLayoutSheet();
    sheet->m_wMedia = CLayoutSheet::MediaStamp;
    sheet->m_rcMargin = CRect(30, 40, 50, 60);
    const int mx = sheet->GetMargin(0), my = sheet->GetMargin(1);
    // With a zero margin the checks below would pass even if no shift were made.
    ASSERT_TRUE(mx != 0 || my != 0);
    plain.SetPosProperties(_PosProperty{{10, 20, 30, 40}, 0, 0, 0});
    EXPECT_EQ(plain.m_rect, CRect(10 + mx, 20 + my, 30 + mx, 40 + my));
    // Reading takes off the margin that writing added, so the record comes back with the rectangle
    // it was given.
    _PosProperty back{};
    plain.GetPosProperties(back);
    EXPECT_EQ(CRect(back.rcPos), CRect(10, 20, 30, 40));
    EXPECT_EQ(back.anchor, 0);
}

TEST_F(ObjectInDocument, MergeFieldsMustBelongToTheDatabase) {
    CNxObj o(CRect(0, 0, 100, 100));
    o.SetRoot(doc.get());
    o.SetDbMergeProperties(_DbMergeProperty{u"Zip", 1});
    EXPECT_TRUE(o.m_strMergeField.empty());
    o.SetDbMergeProperties(_DbMergeProperty{u"Name", 2});
    EXPECT_EQ(o.m_strMergeField, u"Name");
    EXPECT_EQ(o.m_nRecordOffset, 2);

    CNgxCtrl ctx(doc.get(), 0);
    ASSERT_TRUE(ctx.InitXMLPaser(0));
    ctx.CreateXML("document");
    xmlNodePtr body = ctx.CreateBodyNode();
    xmlNodePtr bound = ctx.CreateNode("draw:rect", body);
    // The last argument gives the direction: true writes the object to the node, false reads it
    // from there.
    o.SerializeXML(ctx, bound, true);
    CNxObj stale(CRect(0, 0, 100, 100));
    stale.SetRoot(doc.get());
    // Setting the member directly goes past the check in SetDbMergeProperties, so it is the
    // writing that has to drop the field.
    stale.m_strMergeField = u"Gone";
    xmlNodePtr dropped = ctx.CreateNode("draw:rect", body);
    stale.SerializeXML(ctx, dropped, true);

    CNxObj back, back2;
    back.SerializeXML(ctx, bound, false);
    back2.SerializeXML(ctx, dropped, false);
    EXPECT_EQ(back.m_pRoot, doc.get()) << "reading binds the object to the context's document";
    EXPECT_EQ(back.m_strMergeField, u"Name");
    EXPECT_EQ(back.m_nRecordOffset, 2);
    EXPECT_TRUE(back2.m_strMergeField.empty()) << "a field the database lacks is not written";
}

TEST_F(ObjectInDocument, AttributesAttachTheDocumentSheet) {
    CNxObj o;
    o.SetRoot(doc.get());
    // The call returns false, yet the sheet must be attached by then, because the colours are read
    // through it.
    EXPECT_FALSE(o.UpdateAttributes(0x4, 0, nullptr));
    EXPECT_EQ(o.m_pen.GetLayoutSheet(), doc->GetLayoutSheet()) << "the sheet is attached even when refused";
    EXPECT_EQ(o.m_bkColor.GetLayoutSheet(), doc->GetLayoutSheet());
    CNxObj other;
    other.SetRoot(doc.get());
    other.SetActiveLayoutSheet();
    EXPECT_EQ(other.m_brush.GetLayoutSheet(), doc->GetLayoutSheet());

    // The base class's panel is registered once with the engine-wide list,
    // and shut-down forgets it.
    CNxPanel* panel = o.GetPanel();
    EXPECT_EQ(Ngx::GetPanel(typeid(CNxPanel)), panel);
    // The document is released before the engine is shut down. TearDown resets the pointer once
    // more, which does nothing on an empty one.
    doc.reset();
    UninitializeNgxCore();
    EXPECT_EQ(CNxObj::m_pPanel, nullptr);
    EXPECT_EQ(Ngx::GetPanel(typeid(CNxPanel)), nullptr);
    // The engine is started again because the fixture's TearDown still runs after this test and
    // expects it to be up.
    ASSERT_TRUE(InitializeNgxCore(1033, u"Nuvex Test", u"", u""));
}

class DrawnInDocument : public ObjectInDocument {
protected:
    void SetUp() override {
        ObjectInDocument::SetUp();
        std::string fonts, data, nxd, icu;
        GetResourceDir(fonts, data, nxd, icu);
        InitQEKdata(data);
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 100);
        cr = cairo_create(surface);
        // A new image surface starts out black, so it is painted white before anything is drawn.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        canvas = std::make_unique<NxCanvas>();
        canvas->Attach(cr, tagSIZE{0, 0}, 1.0f);
    }
    void TearDown() override {
        // The canvas lets go of the cairo context before the context is destroyed; the surface and
        // then the document follow.
        canvas->Detach();
        canvas.reset();
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        ObjectInDocument::TearDown();
    }
    // Counts the pixels that match exactly in the half-open area from (x0, y0) to (x1, y1), which
    // must lie within the 200 x 100 surface. The colour is 0xRRGGBB here, the reverse of the
    // engine's byte order.
    int Count(uint32_t rgb, int x0, int y0, int x1, int y1) {
        cairo_surface_flush(surface);
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            // The stride is in bytes, so the row's address is worked out before the cast to 32-bit
            // pixels.
            const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                                y * cairo_image_surface_get_stride(surface));
            // The top byte of an RGB24 pixel is unused and is masked off before comparing.
            for (int x = x0; x < x1; ++x) n += (row[x] & 0xFFFFFF) == rgb;
        }
        return n;
    }
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    std::unique_ptr<NxCanvas> canvas;
};

TEST_F(DrawnInDocument, MergeIconPushesTheLockIconLeft) {
    CNxObj o(CRect(10, 10, 150, 60));
    o.SetRoot(doc.get());
    o.m_strMergeField = u"Name";
    o.m_nLock = 4;
    // The merge icon ends at the object's right edge, so it covers x from 150 - 16 = 134 to 150,
    // and the lock icon has to end at 134.
    o.Draw(canvas.get(), INxObj::MergeIcon | INxObj::LockIcon);
    // merge.bmp is 16 pixels wide, drawn at full size at 160 dpi in the corner.
    EXPECT_GT(Count(0x1E8246, 134, 10, 150, 26), 20);
    EXPECT_GT(Count(0x1F4EB4, 115, 10, 134, 29), 20) << "the lock icon stands left of the merge icon";
    EXPECT_EQ(Count(0x1F4EB4, 134, 0, 200, 100), 0);

    CNxObj unbound(CRect(10, 70, 150, 95));
    unbound.SetRoot(doc.get());
    unbound.m_strMergeField = u"Zip";
    unbound.Draw(canvas.get(), INxObj::MergeIcon);
    EXPECT_EQ(Count(0x1E8246, 0, 65, 200, 100), 0) << "no icon for a field the database lacks";
}

TEST_F(DrawnInDocument, FrameHandlesAndInvalidationFollowTheDocument) {
    // The engine's 0x0000FF is red, which Count looks for as 0xFF0000.
    doc->SetObjectFrameStyle(0, 1, 0x0000FF);
    CNxObj o(CRect(20, 20, 180, 80));
    o.SetRoot(doc.get());
    o.Draw(canvas.get(), INxObj::Frame);
    EXPECT_GT(Count(0xFF0000, 20, 19, 180, 22), 100) << "a solid red frame";

    doc->SetHandleSize(tagSIZE{20, 20});
    // Clears the invalid area first, so that what is read afterwards comes from this object alone.
    canvas->ValidateRect();
    o.Invalidate(canvas.get());
    // The rectangle grows by the handle size plus one, 21 on each side: 20 - 21 = -1, 180 + 21 =
    // 201 and 80 + 21 = 101. It is not clipped to the surface.
    EXPECT_EQ(canvas->GetInvalidRect(), CRect(-1, -1, 201, 101));

    doc->SetHandleStyle(false, 1, 0, 0x00FF00, 0, 0, true, false);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    o.DrawHandle(canvas.get(), INxObj::SelectObject, 0);
    EXPECT_EQ(Count(0x00FF00, 0, 0, 200, 100), 0) << "hidden first handles";
    // Only the seventh argument differs from the call above, so it alone brings the first handles
    // back.
    doc->SetHandleStyle(false, 1, 0, 0x00FF00, 0, 0, false, false);
    o.DrawHandle(canvas.get(), INxObj::SelectObject, 0);
    EXPECT_GT(Count(0x00FF00, 0, 0, 40, 40), 100);
}

TEST_F(DrawnInDocument, TemplatePlaceholderShowsOnScreenOnly) {
    CNxObj o(CRect(20, 20, 180, 80));
    canvas->SetBkColor(0x00FF00);
    o.DrawTemplateObject(canvas.get(), 0);
    // The placeholder is recognised by the background colour, which must cover over 4000 of the
    // object's 160 x 60 = 9600 pixels.
    EXPECT_GT(Count(0x00FF00, 20, 20, 180, 80), 100 * 40);

    NxCanvas printing;
    tagCanvasPrintSettings settings;
    settings.width = 200;
    settings.height = 100;
    settings.resolutionX = settings.resolutionY = 720;
    settings.monochrome = false;
    ASSERT_TRUE(printing.CreateCanvas(u"", u"", settings));
    ASSERT_TRUE(printing.IsPrinting());
    printing.SetBkColor(0x00FF00);
    o.DrawTemplateObject(&printing, 0);
    cairo_surface_t* image = printing.GetPrintingImage();
    ASSERT_NE(image, nullptr);
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    int drawn = 0;
    // A pixel counts as drawn unless it is opaque white, alpha included, so a transparent one
    // would count too.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            drawn += reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(image))[x] !=
                     0xFFFFFFFFu;
    EXPECT_EQ(drawn, 0);
    // The image from GetPrintingImage is the caller's to release.
    cairo_surface_destroy(image);
}

}  // namespace
}  // namespace ngxcore
