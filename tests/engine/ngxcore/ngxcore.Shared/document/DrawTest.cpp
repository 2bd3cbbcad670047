// Sheet drawing: corner radii, frame and shading greys, the strict inside test,
// the bounding rectangles of objects and the auto-length fitting.
#include "DocumentTestSupport.h"
#include "canvas/CanvasPrintSettings.h"
#include "canvas/NxCanvas.h"
#include "document/Cutline.h"
#include "objects/NxObj.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace ngxcore;
using document_test::EngineTest;

TEST(SheetDrawing, CornerRadiusFromTheSmallestGap) {
    struct Case {
        CRect inner;
        int32_t most, radius;
    } cases[] = {
        {CRect(30, 20, 970, 475), 200, 80},  // margins 30, 20, 30, 25
        {CRect(60, 60, 940, 440), 200, 200},  // 240 is capped
        {CRect(30, 20, 970, 475), 50, 50},    // a twin sheet
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ngx::CornerRadius(CRect(0, 0, 1000, 500), c.inner, c.most), c.radius) << c.most;
}

TEST(SheetDrawing, InsideThePrintableAreaIsStrict) {
    const CRect printable(100, 100, 500, 500);
    const tagRECT inside{103, 103, 496, 496}, edge{102, 103, 496, 496}, end{103, 103, 497, 496};
    EXPECT_TRUE(Ngx::IsInsidePrintArea(&inside, printable));
    EXPECT_FALSE(Ngx::IsInsidePrintArea(&edge, printable));
    EXPECT_FALSE(Ngx::IsInsidePrintArea(&end, printable));
    EXPECT_FALSE(Ngx::IsInsidePrintArea(nullptr, printable));
}

// Keeps the flags each draw hands it.
class DrawDocumentFlagProbe : public CNxObj {
public:
    using CNxObj::CNxObj;
    void Draw(INxCanvas*, DrawFlag flags) override { seen.push_back(uint32_t(flags)); }
    std::vector<uint32_t> seen;
};

class DocumentDrawing : public EngineTest {};

TEST_F(DocumentDrawing, ObjectRectangles) {
    auto doc = NewDocument();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->GetObjectsRect(static_cast<CNxObjList*>(nullptr)), CRect(0, 0, 1, 1));
    EXPECT_EQ(doc->GetObjectsRect(doc->GetObjects()), CRect(0, 0, 0, 0));
    tagRECT kept{1, 2, 3, 4};
    const tagRECT area{0, 0, 100, 100};
    EXPECT_EQ(doc->GetWithinRect(&kept, &area), 0u);
    EXPECT_EQ(CRect(kept), CRect(1, 2, 3, 4));
    for (const CRect& r : {CRect(50, 50, 80, 90), CRect(300, 10, 200, 40)}) {
        auto* o = new CNxObj(r);
        o->SetRoot(doc.get());
        doc->GetCurrentPage()->Add(o, nullptr);
    }
    EXPECT_EQ(doc->GetObjectsRect(doc->GetObjects()), CRect(50, 10, 300, 90));
    EXPECT_EQ(doc->GetWithinRect(&kept, &area), 1u);
    EXPECT_EQ(CRect(kept), CRect(50, 50, 80, 90));
}

// A print with every flag set is a preview: the objects get the default
// flags but the label does not count as printed.
TEST_F(DocumentDrawing, PrintingWithAllFlagsIsAPreview) {
    auto doc = NewDocument();
    ASSERT_TRUE(doc);
    auto* probe = new DrawDocumentFlagProbe(CRect(0, 0, 100, 100));
    probe->SetRoot(doc.get());
    doc->GetCurrentPage()->Add(probe, nullptr);
    auto printed = [&](uint32_t flags) {
        NxCanvas canvas;
        tagCanvasPrintSettings settings;
        settings.width = 720;
        settings.height = 720;
        settings.resolutionX = 300;
        settings.resolutionY = 300;
        EXPECT_TRUE(canvas.CreateCanvas(u"", u"", settings));
        doc->m_summInfo.strLastPrinted.clear();
        doc->Draw(&canvas, nullptr, flags);
        return !doc->m_summInfo.strLastPrinted.empty();
    };
    EXPECT_FALSE(printed(0xFFFFFFFFu));
    ASSERT_FALSE(probe->seen.empty());
    EXPECT_EQ(probe->seen.back() & 0x44041Au, 0x44041Au);
    EXPECT_EQ(probe->seen.back() & 0x20000u, 0u) << "the default flags hold no preview bit";
    EXPECT_FALSE(printed(0x20000u));
    EXPECT_TRUE(printed(0u));
    EXPECT_EQ(doc->m_summInfo.strLastPrinted.back(), u'Z');
}

// An empty auto-length label ends at the largest of its leading minimum, the
// minimum sheet's printable end and 720 units; objects stretch it.
TEST_F(DocumentDrawing, AutoLengthFitsTheObjects) {
    auto doc = NewDocument();
    ASSERT_TRUE(doc);
    CLayoutSheet* sheet = doc->GetLayoutSheet();
    ASSERT_TRUE(sheet->IsAuto());
    const bool portrait = sheet->IsPortrait();
    tagRECT s{}, p{};
    EXPECT_FALSE(doc->GetSheetRect(&s, &p, true));
    tagRECT full{}, fullPrint{};
    doc->GetSheetRect(&full, &fullPrint, false);
    const int64_t start = portrait ? p.top : p.left, end = portrait ? p.bottom : p.right;
    const int64_t fullEnd = portrait ? fullPrint.bottom : fullPrint.right;
    EXPECT_GE(end, std::min<int64_t>(fullEnd, 720));
    EXPECT_GE(end, start + sheet->GetMarginMin(portrait ? 1 : 0));

    const int64_t objEnd = start + 3000;
    auto* o = new CNxObj(portrait ? CRect(p.left + 10, start + 100, p.left + 200, objEnd)
                                  : CRect(start + 100, p.top + 10, objEnd, p.top + 200));
    o->SetRoot(doc.get());
    doc->GetCurrentPage()->Add(o, nullptr);
    doc->ClearSheetRectCache();
    EXPECT_TRUE(doc->GetSheetRect(&s, &p, true));
    const int64_t fitted = portrait ? p.bottom : p.right;
    if (objEnd <= fullEnd) {
        // A long label repeats its leading space of 100 after the last object.
        EXPECT_EQ(fitted, sheet->IsLongLabel() ? std::min(fullEnd, objEnd + 100) : objEnd);
    }
    // The fitted sheet is cached until the document changes.
    tagRECT again{};
    doc->GetSheetRect(&again, nullptr, true);
    EXPECT_EQ(CRect(again), CRect(s));
}

// The screen draw paints the paper of the sheet.
TEST_F(DocumentDrawing, ScreenDrawPaintsThePaper) {
    auto doc = NewDocument(u"Label One");
    ASSERT_TRUE(doc);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 400);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
    cairo_paint(cr);
    {
        NxCanvas canvas;
        canvas.Attach(cr, tagSIZE{400, 400}, 1.0f);
        doc->Draw(&canvas, nullptr, 0);
        canvas.Detach();
    }
    cairo_surface_flush(surface);
    auto px = [&](int x, int y) {
        return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                 y * cairo_image_surface_get_stride(surface))[x] &
               0xFFFFFF;
    };
    tagRECT s{};
    doc->GetSheetRect(&s, nullptr, true);
    // Paper inside the sheet (one logical unit a pixel on this canvas).
    const int cx = int(std::min<int64_t>(s.right, 399) / 2), cy = int(std::min<int64_t>(s.bottom, 399) / 2);
    EXPECT_EQ(px(cx, cy), 0xFFFFFFu);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

}  // namespace

namespace {

// The grey of the cut lines and the grey of the never-printed shading step
// aside when the paper itself has that grey in one of its bytes.
TEST_F(DocumentDrawing, FrameAndShadingGreysFollowThePaper) {
    struct Case {
        int32_t media;  // 0: a tape with one cut
        uint32_t frameFlags;
        uint32_t paper, grey;
    } cases[] = {
        {0, 0x20, 0xFFFFFF, 0x808080},    // cut lines in the frame grey
        {0, 0x20, 0x008000, 0xC0C0C0},    // green byte alone 0x80
        {362, 0x80, 0xFFFFFF, 0xC0C0C0},  // circular label: the shaded ring
        {362, 0x80, 0xC0C0C0, 0x808080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.media << " paper " << std::hex << c.paper);
        std::unique_ptr<Ngx> doc;
        if (c.media) {
            printer_test::UsePrinterFolder(std::string(NUVEX_FIXTURES_DIR) + "/../../resources/nxd.bundle");
            doc = NewDocument(u"Tavimo HV-2100");
            ASSERT_TRUE(doc);
            ASSERT_TRUE(doc->setMediaId(c.media));
        } else {
            printer_test::UsePrinterFolder(document_test::FixturePrinters());
            doc = NewDocument();
            ASSERT_TRUE(doc);
            CCutline& cut = doc->GetCurrentPage()->m_cutline;
            int min = 0, max = 0;
            cut.GetMinMax(min, max);
            ASSERT_TRUE(cut.AddCutline(doc->GetLayoutSheet()->IsPortrait() ? CPoint(0, min) : CPoint(min, 0)));
        }
        tagRECT s{}, p{};
        doc->GetSheetRect(&s, &p, true);
        const int w = int(s.right) + 2, h = int(s.bottom) + 2;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        cairo_t* cr = cairo_create(surface);
        {
            NxCanvas canvas;
            canvas.Attach(cr, tagSIZE{w, h}, 1.0f);
            canvas.SetBkColor(c.paper);
            doc->DrawFrameBkgr(&canvas, nullptr, c.frameFlags, true);
            canvas.Detach();
        }
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        // The cut lines may lie anywhere on the sheet; the ring lies between
        // the sheet's edge and the printable area on the middle row.
        const bool ring = c.frameFlags == 0x80;
        const uint32_t other = c.grey == 0x808080 ? 0xC0C0C0 : 0x808080;
        int hits = 0, others = 0;
        for (int y = ring ? int(s.bottom) / 2 : 0; y < (ring ? int(s.bottom) / 2 + 1 : h); ++y)
            for (int x = 0; x < (ring ? int(p.left) : w); ++x) {
                const uint32_t v = reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
                hits += v == c.grey;
                others += v == other;
            }
        EXPECT_GT(hits, 0);
        EXPECT_EQ(others, 0);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
}

}  // namespace
