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
#include <utility>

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
