// The sheet wrapper over a document's own sheet.
#include "BridgeTestSupport.h"
#include "INgxIOS.h"
#include "NCWPrinter.h"

using bridge_test::BridgeTest;

using SheetWrapperTest = BridgeTest;

// Reads and sets a sheet through its wrapper and checks the rectangles against the document's own
// answers. Margins outside the known sides read as 0, and resolutions are cut to whole numbers.
TEST_F(SheetWrapperTest, ResolutionPrintableAreaAndMargins) {
    Start();
    const NCWPrinter p = NCWPrinter::HV_620W;
    INgxIOS doc;
    doc.initialize(p.modelName(), p.printerId());
    auto sheet = doc.getLaySheet();
    ASSERT_NE(sheet->getSheet(), nullptr);
    DRect printable, second(1, 2, 3, 4);
    ASSERT_TRUE(sheet->getPrintableRect(printable, second));
    // The second rectangle starts filled, so an empty result proves it was cleared.
    EXPECT_EQ(second, DRect());
    DRect whole;
    sheet->getSheetRect(whole);
    DRect docSheet, docPrintable;
    doc.getSheetRect(docSheet, docPrintable, false);
    EXPECT_EQ(whole, docSheet);
    EXPECT_EQ(sheet->getMargin(4), 0);
    EXPECT_EQ(sheet->getMargin(-1), 0);
    sheet->setPrinterResolution({300.9, 600.2});
    EXPECT_EQ(sheet->getPrinterResolution(), (DSize{300, 600}));
    // Two different colours, so swapped arguments would show.
    sheet->setMonoColor(0x00FFFF, 0x0000FF);
    EXPECT_EQ(sheet->getDrawMonoPaperColor(), 0x00FFFF);
    EXPECT_EQ(sheet->getDrawMonoInkColor(), 0x0000FF);
}
