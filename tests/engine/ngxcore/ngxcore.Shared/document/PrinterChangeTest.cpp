// Changing the printer, the medium and the sheet, and the printer queries.
#include "DocumentTestSupport.h"
#include "base/MulDiv.h"
#include "document/NgxCore.h"
#include "objects/NxObj.h"
#include "printer/device/CNXPrinter.h"
#include "printer/model/PrinterRegistry.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

using namespace ngxcore;

class PrinterChange : public document_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        printer_test::UsePrinterFolder(std::string(NUVEX_FIXTURES_DIR) + "/../../resources/nxd.bundle");
    }
};

TEST_F(PrinterChange, SameNameKnownAndUnknown) {
    auto doc = NewDocument(u"Tavimo HV-2100");
    ASSERT_TRUE(doc);
    const std::u16string name = doc->getCurrentPrinterName();
    ASSERT_FALSE(name.empty());
    doc->SetModifiedFlag(false);
    EXPECT_TRUE(doc->changePrinter(name, 0));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(doc->changePrinter(u"No Such Printer", 0));
    EXPECT_FALSE(doc->changePrinter(std::u16string(), 0));
    EXPECT_EQ(doc->getCurrentPrinterName(), name);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->getCurrentPrinterDPI(), 300);
    EXPECT_EQ(doc->getCurrentPrinterMediaIdList().size(), doc->getCurrentPrinterMediaNameList(true).size());
    EXPECT_FALSE(doc->getCurrentPrinterResolutionList().empty());
    EXPECT_EQ(doc->getMediaId(), doc->GetLayoutSheet()->GetFormat());
}

TEST_F(PrinterChange, IgnoredPrintersAreListedOnceAndLeftOut) {
    auto doc = NewDocument(u"Tavimo HV-2100");
    const std::list<std::u16string> all = doc->getSupportedPrinters();
    ASSERT_FALSE(all.empty());
    doc->setIgnorePrinter(all.front());
    doc->setIgnorePrinter(all.front());
    EXPECT_EQ(std::count(g_ignorePrinter_list.begin(), g_ignorePrinter_list.end(), all.front()), 1);
    const std::list<std::u16string> left = doc->getSupportedPrinters();
    EXPECT_EQ(std::find(left.begin(), left.end(), all.front()), left.end());
}

// Every shipped model, once the document's printer, prints an image of its printable size.
TEST_F(PrinterChange, EachShippedModelPrintsItsPrintableSize) {
    auto doc = NewDocument(u"Tavimo HV-2100");
    ASSERT_TRUE(doc);
    int models = 0;
    for (const std::u16string& driver : getSupportedPrinters()) {
        if (!doc->changePrinter(driver, 0)) continue;
        ++models;
        tagSIZE size{};
        ASSERT_TRUE(doc->getPrintingBitmapSize(size));
        cairo_surface_t* image = doc->getPrintingImage(PrintingImageRegion(0));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(cairo_image_surface_get_width(image), size.cx);
        EXPECT_EQ(cairo_image_surface_get_height(image), size.cy);
        cairo_surface_destroy(image);
    }
    EXPECT_GT(models, 3);
}

// With automatic resizing off, another length only shifts the objects by
// the move of the printable area's corner.
TEST_F(PrinterChange, WithoutAutoResizeObjectsOnlyShift) {
    auto doc = NewDocument(u"Tavimo HV-2100");
    ASSERT_TRUE(doc);
    doc->SetAutoResize(false);
    auto* o = new CNxObj(CRect(300, 300, 500, 400));
    o->SetRoot(doc.get());
    doc->GetCurrentPage()->Add(o, nullptr);
    tagRECT before{};
    doc->GetSheetRect(nullptr, &before, false);
    const bool changed = doc->ChangeMargin(400, true);
    tagRECT after{};
    doc->GetSheetRect(nullptr, &after, false);
    if (!changed) GTEST_SKIP() << "the sheet keeps its margins";
    EXPECT_EQ(o->m_rect.Width(), 200);
    EXPECT_EQ(o->m_rect.Height(), 100);
    EXPECT_EQ(o->m_rect.left, 300 + (after.left - before.left));
    EXPECT_EQ(o->m_rect.top, 300 + (after.top - before.top));
}

}  // namespace

namespace {

// On a printer for multicolour media, the colour set's bit 7 moves the show
// mode to print colours; clearing it moves print colours to monochrome. A
// printer without such media keeps every mode.
TEST_F(PrinterChange, MulticolourMediaMoveTheShowMode) {
    struct Case {
        const char16_t* printer;
        uint8_t before, after;  // colour set identifiers
        int mode, expected;
    } cases[] = {
        {u"Tavimo HV-600", 0x01, 0x81, 1, 2}, {u"Tavimo HV-600", 0x01, 0x81, 3, 2},
        {u"Tavimo HV-600", 0x81, 0x01, 2, 3}, {u"Tavimo HV-600", 0x81, 0x01, 1, 1},
        {u"Tavimo HV-2100", 0x01, 0x81, 1, 1}, {u"Tavimo HV-2100", 0x81, 0x01, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::string(c.printer, c.printer + 13) << " " << int(c.after)
                                          << " from mode " << c.mode);
        auto doc = NewDocument(c.printer);
        ASSERT_TRUE(doc);
        doc->GetLayoutSheet()->m_idPrintColorSet = c.before;
        doc->SetShowMode(enumShowMode(c.mode));
        doc->SetPrintColorSetID(c.after);
        EXPECT_EQ(doc->GetPrintColorSetID(), c.after);
        EXPECT_EQ(int(doc->GetShowMode()), c.expected);
    }
    // Moving to a printer without such media leaves print colours as well.
    auto doc = NewDocument(u"Tavimo HV-600");
    ASSERT_TRUE(doc);
    doc->SetShowMode(enumShowMode(1));
    doc->SetPrintColorSetID(0x81);
    ASSERT_EQ(int(doc->GetShowMode()), 2);
    ASSERT_TRUE(doc->changePrinter(u"Tavimo HV-2100", 0));
    EXPECT_EQ(int(doc->GetShowMode()), 3);
}

// A negative margin asks for none; the sheet's limits then apply, as they do to 0.
TEST_F(PrinterChange, NegativeMarginIsNoMarginWithinTheLimits) {
    auto negative = NewDocument(u"Tavimo HV-2100");
    auto zero = NewDocument(u"Tavimo HV-2100");
    ASSERT_TRUE(negative && zero);
    negative->ChangeMargin(-5, false);
    zero->ChangeMargin(0, false);
    tagRECT a{}, b{};
    negative->GetSheetRect(nullptr, &a, false);
    zero->GetSheetRect(nullptr, &b, false);
    EXPECT_EQ(CRect(a), CRect(b));
    CLayoutSheet* sheet = negative->GetLayoutSheet();
    for (int end : {0, 1, 2, 3}) EXPECT_GE(sheet->GetMargin(end), 0) << end;
}

}  // namespace
namespace {

// A tape twice as wide on an auto-length label: the printable length grows
// in proportion and the objects stretch from the old printable area onto
// the new one.
TEST_F(PrinterChange, ATapeTwiceAsWideStretchesTheLabel) {
    auto doc = NewDocument(u"Tavimo NX-R230BT");
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->setMediaId(259) || doc->getMediaId() == 259);  // 12 mm
    CLayoutSheet* sheet = doc->GetLayoutSheet();
    ASSERT_TRUE(sheet->IsAuto());
    ASSERT_FALSE(sheet->IsPortrait());
    tagRECT area{};
    doc->GetSheetRect(nullptr, &area, false);
    auto put = [&](const CRect& r) {
        auto* obj = new CNxObj(r);
        obj->SetRoot(doc.get());
        doc->GetCurrentPage()->Add(obj, nullptr);
        return obj;
    };
    // An object across the whole tape 1000 units long, and one in its middle.
    CNxObj* whole = put(CRect(area.left, area.top, area.left + 1000, area.bottom));
    CNxObj* middle = put(CRect(area.left + 250, area.top + 70, area.left + 750, area.bottom - 70));
    tagRECT o{};
    doc->GetSheetRect(nullptr, &o, true);
    const CRect old(o), wholeBefore = whole->m_rect, middleBefore = middle->m_rect;
    ASSERT_TRUE(doc->setMediaId(261));  // 24 mm
    tagRECT n{};
    doc->GetSheetRect(nullptr, &n, true);
    const CRect now(n);
    const double across = double(now.Height()) / double(old.Height());
    EXPECT_GT(across, 1.5);
    // The label is as much longer as the tape is wider, and every object
    // scales by the same factors from the old printable area.
    EXPECT_NEAR(double(now.Width()) / double(old.Width()), across, 0.02);
    for (const auto& [obj, before] : {std::pair{whole, wholeBefore}, std::pair{middle, middleBefore}}) {
        const double sx = double(now.Width()) / old.Width();
        const CRect expected(now.left + int64_t(std::lround((before.left - old.left) * sx)),
                             now.top + int64_t(std::lround((before.top - old.top) * across)),
                             now.left + int64_t(std::lround((before.right - old.left) * sx)),
                             now.top + int64_t(std::lround((before.bottom - old.top) * across)));
        EXPECT_LE(std::abs(obj->m_rect.left - expected.left), 2) << obj->m_rect.left << " " << expected.left;
        EXPECT_LE(std::abs(obj->m_rect.top - expected.top), 2) << obj->m_rect.top << " " << expected.top;
        EXPECT_LE(std::abs(obj->m_rect.right - expected.right), 2) << obj->m_rect.right << " " << expected.right;
        EXPECT_LE(std::abs(obj->m_rect.bottom - expected.bottom), 2) << obj->m_rect.bottom << " " << expected.bottom;
    }
}

}  // namespace
namespace {

// Every kind of sheet change on a 62 mm x 100 mm label with one object near
// the far corner: with automatic resizing the objects are fitted into the new
// printable area (or left alone when they still fit, or the size stays);
// without it, or when the orientation turns, they only follow the printable
// area's corner, past the new edge if need be.
TEST_F(PrinterChange, EachSheetChangeFitsOrShiftsTheObjects) {
    enum Outcome { Fitted, Shifted, Kept };
    struct Case {
        const char* name;
        int format;  // the medium before the change
        bool autoResize, farObject;
        std::function<bool(Ngx&)> change;
        Outcome outcome;
    };
    const auto media = [](int id) { return [id](Ngx& d) { return d.setMediaId(id); }; };
    const auto printer = [](const char16_t* name) {
        return [name](Ngx& d) { return d.changePrinter(std::u16string(name), 0); };
    };
    const Case cases[] = {
        {"a smaller die-cut label", 275, true, true, media(274), Fitted},
        {"a smaller die-cut label, no resizing", 275, false, true, media(274), Shifted},
        {"a narrower and shorter label", 275, true, true, media(358), Fitted},
        {"a narrower continuous roll", 275, true, true, media(258), Fitted},
        {"a smaller label, objects still inside", 275, true, false, media(274), Kept},
        {"a larger label", 274, true, true, media(275), Fitted},
        {"a tape printer", 275, true, true, printer(u"Tavimo NX-S140W"), Fitted},
        {"a tape printer, no resizing", 275, false, true, printer(u"Tavimo NX-S140W"), Shifted},
        {"the other orientation", 275, true, true,
         [](Ngx& d) { return d.SetOrientation(!d.GetLayoutSheet()->IsPortrait()); }, Shifted},
        {"wider margins along", 275, true, true, [](Ngx& d) { return d.ChangeMargin(300, false); }, Fitted},
        {"wider margins across", 275, true, true, [](Ngx& d) { return d.ChangeMargin(200, true); }, Fitted},
        {"another print colour set", 275, true, true, [](Ngx& d) { return d.SetPrintColorSetID(2); }, Kept},
        {"a narrower sheet rectangle", 259, true, true,
         [](Ngx& d) {
             return d.ChangeSheetRect(tagRECT{0, 0, 800, 1000});
         },
         Fitted},
        {"a narrower width", 259, true, true, [](Ngx& d) { return d.ChangeWidth(800); }, Fitted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = NewDocument(u"Tavimo HV-310N");
        ASSERT_TRUE(doc);
        if (doc->getMediaId() != c.format) {
            ASSERT_TRUE(doc->setMediaId(c.format));
        }
        if (c.format == 259) doc->SetAuto(false);
        doc->SetAutoResize(c.autoResize);
        tagRECT o{};
        doc->GetSheetRect(nullptr, &o, false);
        const CRect old(o);
        std::vector<std::pair<CNxObj*, CRect>> objects;
        for (const CRect& r :
             {CRect(old.left + 10, old.top + 10, old.left + 200, old.top + 100),
              c.farObject ? CRect(old.right - 300, old.bottom - 150, old.right - 10, old.bottom - 10)
                          : CRect(old.left + 210, old.top + 110, old.left + 400, old.top + 200)}) {
            auto* obj = new CNxObj(r);
            obj->SetRoot(doc.get());
            doc->GetCurrentPage()->Add(obj, nullptr);
            objects.emplace_back(obj, r);
        }
        ASSERT_TRUE(c.change(*doc));
        tagRECT n{};
        doc->GetSheetRect(nullptr, &n, true);
        const CRect now(n);
        const CRect all = doc->GetObjectsRect(doc->GetObjects());
        const bool inside =
            all.left >= now.left && all.top >= now.top && all.right <= now.right && all.bottom <= now.bottom;
        switch (c.outcome) {
            case Fitted:
                EXPECT_NE(now, old);
                EXPECT_TRUE(inside) << all.left << "," << all.top << "," << all.right << "," << all.bottom;
                EXPECT_NE(objects[1].first->m_rect.Size(), objects[1].second.Size());
                break;
            case Shifted:
            case Kept:
                for (const auto& [obj, before] : objects) {
                    CRect expected = before;
                    if (c.outcome == Shifted) expected.OffsetRect(now.left - old.left, now.top - old.top);
                    EXPECT_EQ(obj->m_rect, expected);
                }
                if (c.outcome == Shifted) {
                    EXPECT_FALSE(inside);
                }
                break;
        }
    }
}

}  // namespace
