// A merged job reaches the printer dot for dot as the engine drew it: each
// record's print image, grey smoothed text and code alike, thresholded at
// half grey and turned onto the head, is exactly the page the emulator took
// in, read back by the independent raster decoder.
#include "../../AppTestSupport.h"
#include "../../Printer/EmulatorSupport.h"
#include "BarcodeTestImage.h"
#include "Document/DocumentController.h"
#include "FacadePrint.h"
#include "PageCompare.h"
#include "Print/Images/NGXDocument+PrintImage.h"
#include "Printer/PrintParameterConverter.h"
#include "RasterDecoder.h"

#include "NCWDatabaseManager.h"
#include "NCWMedia.h"
#include "NCWPaper.h"
#include "NCWPrinter.h"
#include "NCWSheet.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWText.h"

#include <QTransform>

namespace {

class MergedDots : public printer_test::DocumentOnEmulator {};

pagecompare::Gray mergedDotsGray(const QImage& image) {
    const QImage g = image.convertToFormat(QImage::Format_Grayscale8);
    pagecompare::Gray out{g.width(), g.height(), {}};
    for (int y = 0; y < g.height(); ++y)
        out.pixels.insert(out.pixels.end(), g.constScanLine(y), g.constScanLine(y) + g.width());
    return out;
}

// The fewest differing dots over the places the label may start on the head.
int mergedDotsDiffering(const rasterdecode::Page& page, const pagecompare::Gray& image) {
    int best = -1;
    for (int offset = 0; offset <= page.width - image.width; ++offset) {
        const int d = pagecompare::differingDots(page, image, offset);
        if (best < 0 || d < best) best = d;
    }
    return best;
}

}  // namespace

TEST_F(MergedDots, EveryRecordPrintsAsTheEngineDrewIt) {
    constexpr int records = 6;
    document->changePrinter(NCWPrinter::HV_2120NWB);
    document->ngx().sheet().paper().setMedia(NCWMedia::HV_62mm_100mm);
    AppPreferences::Printer::setPrinter(NCWPrinter::HV_2120NWB);
    QByteArray csv = "Name,Code\n";
    for (int r = 1; r <= records; ++r)
        csv += "Item " + QByteArray::number(r) + ",NUVEX-" + QByteArray::number(r) + '\n';
    ASSERT_TRUE(document->createDatabase(writeFile(dir.filePath(QStringLiteral("m.csv")), csv), true));
    document->setDatabaseField({});
    const DRect area = document->ngx().sheet().paper().printRect();
    auto text = document->createTextObject();
    auto barcode = document->createBarcodeObject();
    ASSERT_TRUE(text && barcode);
    text->setText("Item 0");
    text->setObjRect(DRect(area.origin.x, area.origin.y, area.size.width, area.size.height / 3));
    barcode->setBcdProtocol(7);  // CODE128
    barcode->setData("NUVEX-0");
    NGXDocument::addObject(barcode, document->ngx());
    barcode->setPosition(
        DPoint{area.origin.x + area.size.width / 16, area.origin.y + area.size.height * 0.4});
    NCWDatabaseManager& db = document->ngx().sheet().databaseManager();
    db.link(*text, std::string("Name"));
    db.link(*barcode, std::string("Code"));
    AppPreferences::PrintSettings::setDatabaseMode(AppPreferences::PrintSettings::DatabaseMode::All);
    const QString printerName = identity();

    const PrintImageProviderParameter request = PrintParameterConverter::createPrintImageProviderParameter(
        *document, CorePrintingImageRegion::printableArea);
    size_t images = 0;
    const std::optional<PrinterManagerError> result =
        printer_test::printThroughFacade(*document, printerName, request, &images, 60000);
    ASSERT_EQ(images, size_t(records));
    ASSERT_TRUE(result && *result == PrinterManagerError::success());

    // The job ends once its bytes are written; the emulator may still be
    // reading the last of them, so the stream is read once it is whole.
    rasterdecode::Stream stream;
    printer_test::waitUntil([&] {
        stream = rasterdecode::decode(printer.received());
        return stream.ok() && stream.pages.size() == size_t(records);
    });
    ASSERT_TRUE(stream.ok()) << stream.error;
    ASSERT_EQ(stream.pages.size(), size_t(records));
    const CSVDatabase::Snapshot snapshot = document->database->snapshot();
    for (int r = 0; r < records; ++r) {
        SCOPED_TRACE(r);
        const std::optional<QImage> image =
            generatePrintImage(*document, 0, r, snapshot, request.printImageParam);
        ASSERT_TRUE(image);
        // The job is landscape: the raster generator turns it a quarter
        // clockwise onto the head.
        const QImage fed = image->transformed(QTransform().rotate(90));
        int grey = 0;
        const QImage levels = fed.convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < levels.height(); ++y)
            for (int x = 0; x < levels.width(); ++x) grey += levels.constScanLine(y)[x] % 255 != 0;
        EXPECT_GT(grey, 0) << "no smoothed edge on the label";
        EXPECT_EQ(mergedDotsDiffering(stream.pages[size_t(r)], mergedDotsGray(fed)), 0);
    }
}
