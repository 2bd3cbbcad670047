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
