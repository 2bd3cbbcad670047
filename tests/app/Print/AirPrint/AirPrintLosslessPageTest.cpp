// A system print page holds the label dot for dot: the page is written to a
// PDF as the print path writes it, poppler lists how each picture is stored
// and draws the page back at the printer's resolution, and zxing-cpp reads the
// barcodes from that drawing.
#include "../../AppTestSupport.h"
#include "BarcodeTestImage.h"
#include "Document/NGXDocument.h"
#include "NCWMedia.h"
#include "NCWPaper.h"
#include "NCWPrinter.h"
#include "NCWSheet.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWText.h"
#include "Print/ImageTurns.h"
#include "Print/LabelPdf/LabelPdfWriter.h"
#include "Printer/AirPrintPrinterManager.h"
#include "Printer/AirPrintService.h"

#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One page of the label image, set up as a system print sets up its queue.
bool losslessPagePrint(const QImage& image, int64_t dpi, const QString& pdf) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    const QSizeF view(std::floor(image.width() * 72.0 / double(dpi)),
                      std::floor(image.height() * 72.0 / double(dpi)));
    TVAPPrinterManager::sharedManager().updatePrintInfo(printer, 1, QRectF(QPointF(0, 0), view), false);
    AirPrintService::prepareForLabel(printer, image);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    AirPrintService::drawLabelOnPage(painter, printer, image, view);
    return painter.end();
}

QString losslessPageTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// How the PDF stores its pictures: colour space, bits a component and
// encoding of each, as "gray/1/image" and the like.
QStringList losslessPagePictures(const QString& pdf) {
    QStringList out;
    const QStringList lines = losslessPageTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                  .split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines.mid(2)) {
        const QStringList f = line.split(u' ', Qt::SkipEmptyParts);
        if (f.size() > 8) out << f[5] + u'/' + f[7] + u'/' + f[8];
    }
    return out;
}

// The page drawn back at `rx` by `ry` dots an inch.
QImage losslessPageDrawn(const QString& pdf, double rx, double ry, const QString& folder) {
    const QString stem = QDir(folder).filePath(QStringLiteral("drawn"));
    losslessPageTool(
        QStringLiteral("pdftoppm"),
        {QStringLiteral("-rx"), QString::number(rx, 'g', 17), QStringLiteral("-ry"),
         QString::number(ry, 'g', 17), QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, stem});
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The page drawn back at the printer's resolution.
QImage losslessPageDrawn(const QString& pdf, int64_t dpi, const QString& folder) {
    return losslessPageDrawn(pdf, double(dpi), double(dpi), folder);
}

// The print image of an engine label on the HV-2120NWB: a text above a
// CODE128 of `code`, of a size in no whole points.
QImage losslessEngineLabel(const char* code, int64_t& dpi) {
    NGXDocument document;
    document.changePrinter(NCWPrinter::HV_2120NWB);
    document.ngx().sheet().paper().setMedia(NCWMedia::HV_62mm_100mm);
    const DRect area = document.ngx().sheet().paper().printRect();
    auto text = document.createTextObject();
    if (!text) return {};
    text->setText("Shelf 12");
    text->setObjRect(DRect(area.origin.x, area.origin.y, area.size.width, area.size.height / 3));
    auto barcode = document.createBarcodeObject();
    if (!barcode) return {};
    barcode->setBcdProtocol(7);  // CODE128
    barcode->setData(code);
    NGXDocument::addObject(barcode, document.ngx());
    barcode->setPosition(
        DPoint{area.origin.x + area.size.width / 16, area.origin.y + area.size.height * 0.4});
    std::optional<NCWRasterImage> raster = document.ngx().getPrintingImage(1);
    dpi = document.ngx().getCurrentPrinterDpi();
    return raster ? imageOfRaster(std::move(*raster)) : QImage();
}

// The pictures as the PDF stores them, in their order on the page.
std::vector<QImage> losslessPageStored(const QString& pdf, const QString& folder) {
    const QString stem = QDir(folder).filePath(QStringLiteral("stored"));
    losslessPageTool(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, stem});
    std::vector<QImage> out;
    for (int i = 0;; ++i) {
        const QImage image(stem + QStringLiteral("-%1.png").arg(i, 3, 10, QLatin1Char('0')));
        if (image.isNull()) break;
        out.push_back(image.convertToFormat(QImage::Format_RGB32));
        QFile::remove(stem + QStringLiteral("-%1.png").arg(i, 3, 10, QLatin1Char('0')));
    }
    return out;
}

nuvex::testing::GreyImage losslessPageGrey(const QImage& image) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    nuvex::testing::GreyImage out{grey.width(), grey.height(), {}};
    for (int y = 0; y < grey.height(); ++y)
        out.pixels.insert(out.pixels.end(), grey.constScanLine(y), grey.constScanLine(y) + grey.width());
    return out;
}

class AirPrintLosslessPage : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        dir.holdStore();
    }
    QString pdf() const { return dir.filePath(QStringLiteral("page.pdf")); }
    PrefsFolder dir;
};

}  // namespace

// The page's pictures, laid one over the other, are the label's every dot:
// a grey label is a stencil of its black dots under the rectangle of its
// greys, which this label's far corner closes.
TEST_F(AirPrintLosslessPage, EachKindOfLabelComesBackDotForDot) {
    QImage blackAndWhite(600, 300, QImage::Format_ARGB32_Premultiplied);
    blackAndWhite.fill(Qt::white);
    for (int x = 20; x < 580; x += 7) QPainter(&blackAndWhite).fillRect(x, 20, 3 + x % 3, 260, Qt::black);
    QImage grey = blackAndWhite.copy();
    QPainter(&grey).fillRect(100, 100, 50, 30, QColor(90, 90, 90));
    grey.setPixel(599, 299, qRgb(200, 200, 200));  // a grey at the far corner too
    QImage colour = blackAndWhite.copy();
    QPainter(&colour).fillRect(300, 40, 80, 80, QColor(220, 0, 0));
    struct Case {
        const char* name;
        QImage image;
        QStringList pictures;
    };
    const Case cases[] = {
        {"black and white", blackAndWhite, {QStringLiteral("gray/1/image")}},
        {"grey", grey, {QStringLiteral("gray/1/image"), QStringLiteral("gray/8/image")}},
        {"colour", colour, {QStringLiteral("rgb/8/image")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(losslessPagePrint(c.image, 300, pdf()));
        EXPECT_EQ(losslessPagePictures(pdf()), c.pictures);
        const std::vector<QImage> stored = losslessPageStored(pdf(), dir.path());
        ASSERT_EQ(stored.size(), size_t(c.pictures.size()));
        QImage page = stored[0];
        if (stored.size() == 2) {
            const QImage& greys = stored[1];
            QPainter(&page).drawImage(page.width() - greys.width(), page.height() - greys.height(), greys);
        }
        EXPECT_EQ(page, c.image.convertToFormat(QImage::Format_RGB32));
    }
}

// The engine's own label, of a size in no whole points: its page is still no
// lossy picture, and its code reads at the printed size.
TEST_F(AirPrintLosslessPage, TheCodeOfAnEngineLabelReadsFromThePage) {
    int64_t dpi = 0;
    const QImage image = losslessEngineLabel("NUVEX-0042", dpi);
    ASSERT_FALSE(image.isNull());
    ASSERT_GT(dpi, 0);
    ASSERT_TRUE(losslessPagePrint(image, dpi, pdf()));
    const QStringList pictures = losslessPagePictures(pdf());
    ASSERT_FALSE(pictures.isEmpty());
    for (const QString& p : pictures) EXPECT_TRUE(p.endsWith(QLatin1String("/image"))) << p.toStdString();
    nuvex::testing::DecodeOptions code128;
    code128.formats = "Code128";
    const nuvex::testing::Decoded decoded =
        nuvex::testing::Decode(losslessPageGrey(losslessPageDrawn(pdf(), dpi, dir.path())), code128);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.text, "NUVEX-0042");
}

// Printed to a file from the dialog, the label goes through the editor's own
// PDF writer: the page is the label's size in whole points, either way the
// label lies, and drawn at the label's own resolution it is the engine's
// print image dot for dot, its code reading.
TEST_F(AirPrintLosslessPage, AnEngineLabelPrintedToAFileIsItsPrintImage) {
    int64_t dpi = 0;
    const QImage image = losslessEngineLabel("NUVEX-0043", dpi);
    ASSERT_FALSE(image.isNull());
    ASSERT_GT(dpi, 0);
    const QSizeF view(std::floor(image.width() * 72.0 / double(dpi)),
                      std::floor(image.height() * 72.0 / double(dpi)));
    for (const bool isPortrait : {false, true}) {
        SCOPED_TRACE(isPortrait ? "portrait" : "landscape");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf());
        ASSERT_TRUE(AirPrintService::printsToFile(printer));
        ASSERT_TRUE(TVAPPrinterManager::sharedManager().updatePrintInfo(
            printer, 1, QRectF(QPointF(0, 0), isPortrait ? view.transposed() : view), isPortrait));
        LabelPdfWriter file(printer.outputFileName());
        ASSERT_TRUE(AirPrintService::addLabelPage(file, printer, image, view));
        ASSERT_TRUE(file.finish()) << file.errorString().toStdString();
        const QStringList info = losslessPageTool(QStringLiteral("pdfinfo"), {pdf()}).split(u'\n');
        EXPECT_TRUE(info.contains(
            QStringLiteral("Page size:       %1 x %2 pts").arg(view.width()).arg(view.height())))
            << info.join(u'\n').toStdString();
        const QImage drawn = losslessPageDrawn(pdf(), image.width() * 72.0 / view.width(),
                                               image.height() * 72.0 / view.height(), dir.path());
        EXPECT_EQ(drawn, image.convertToFormat(QImage::Format_RGB32));
        nuvex::testing::DecodeOptions code128;
        code128.formats = "Code128";
        const nuvex::testing::Decoded decoded = nuvex::testing::Decode(losslessPageGrey(drawn), code128);
        EXPECT_EQ(decoded.text, "NUVEX-0043") << decoded.error;
    }
}

// Runs of white and black are told eight dots at a time: a dot that is not
// opaque black or white among them still counts.
TEST(AirPrintLabelInk, EveryDotCounts) {
    using Ink = AirPrintService::LabelInk;
    struct Case {
        const char* name;
        QRgb odd;  // the one dot at column 12 of a row of black and white
        Ink ink;
    };
    const Case cases[] = {
        {"black", qRgba(0, 0, 0, 255), Ink::blackAndWhite},
        {"grey", qRgba(128, 128, 128, 255), Ink::grey},
        {"red", qRgba(200, 0, 0, 255), Ink::colour},
        {"transparent among black", qRgba(0, 0, 0, 0), Ink::colour},
        {"half-transparent among black", qRgba(0, 0, 0, 128), Ink::colour},
    };
    for (const Case& c : cases) {
        QImage image(21, 2, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        for (int x = 8; x < 16; ++x) image.setPixel(x, 1, qRgb(0, 0, 0));
        image.setPixel(12, 1, c.odd);
        EXPECT_EQ(AirPrintService::labelInk(image), c.ink) << c.name;
        image.setPixel(12, 1, qRgb(0, 0, 0));
        image.setPixel(20, 0, c.odd);  // past the last whole byte of the row
        EXPECT_EQ(AirPrintService::labelInk(image), c.ink) << c.name << " at the end";
    }
}
