// The rows chosen in the grid are what the label prints: a barcode linked to
// a field decodes as the first selected record's value.
#include "GridTestSupport.h"

#include "../../../engine/bridge/PrintImageGrey.h"
#include "BarcodeTestImage.h"
#include "NCWDatabaseManager.h"
#include "NCWSheet.h"
#include "Object/NCWBarcode.h"

TEST_F(RecordGridTest, SelectedRowsPrintTheFirstRecordInOneUndoStep) {
    QByteArray csv;
    for (int r = 0; r < 8; ++r) csv += "REC-" + QByteArray::number(r * 11) + ",x\n";
    auto doc = linkedDocument(csv, QStringLiteral("p.csv"), false);
    doc->changePrinter(NCWPrinter::HV_2100);
    DatabaseTableViewController grid(doc.get());
    grid.show();
    auto barcode = doc->createBarcodeObject();
    ASSERT_TRUE(barcode);
    barcode->setBcdProtocol(7);  // CODE128
    barcode->setData("0");
    NGXDocument::addObject(barcode, doc->ngx());
    doc->ngx().sheet().databaseManager().link(*barcode, std::string("F1"));

    const int before = doc->undoManager().stack.count();
    grid.selectRows({3, 5});
    EXPECT_EQ(doc->undoManager().stack.count(), before + 1);
    EXPECT_EQ(doc->databaseSelectedRecords, (std::set<int64_t>{3, 5}));
    const auto image = doc->ngx().getPrintingImage(0);
    ASSERT_TRUE(image);
    const auto decoded = bridge_test::DecodePrintImage(*image, "Code128");
    EXPECT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.text, "REC-33");
}
