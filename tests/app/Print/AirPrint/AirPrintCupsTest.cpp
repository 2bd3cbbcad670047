// System printing against a real CUPS: a private cupsd with a cups-pdf queue
// on a PPD whose printer type is the supported model, and the PDF it writes
// read back with poppler's tools.
#include "../../AppTestSupport.h"
#include "AirPrintCupsServer.h"
#include "AirPrintPdfCheck.h"
#include "AirPrintNotifications.h"
#include "BarcodeTestImage.h"
#include "Document/DocumentAlerts.h"
#include "Document/NGXDocument.h"
#include "Log/TVLogController.h"
#include "NCWPaper.h"
#include "NCWSheet.h"
#include "NCWObjectManager.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWRect.h"
#include "Print/ImageTurns.h"
#include "Printer/AirPrintPrinterManager.h"
#include "Printer/AirPrintService.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString kPpd = QStringLiteral(NUVEX_TEST_SOURCE_DIR "/AirPrintQueue.ppd");
// The same printer with papers of its own only: 12 x 100 mm and 50 x 100 mm.
const QString kFixedPpd = QStringLiteral(NUVEX_TEST_SOURCE_DIR "/AirPrintFixedQueue.ppd");

// The usage log's lines so far, in a folder of the test program's own.
int usageLogLines() {
    static QTemporaryDir folder;
    static const bool started = [] {
        TVLogController::setLogFolder(folder.path());
        TVLogManager::setupOveloLogger();
        return true;
    }();
    (void)started;
    int lines = 0;
    for (const QFileInfo& f : QDir(folder.path()).entryInfoList(QDir::Files)) {
        QFile file(f.filePath());
        if (file.open(QIODevice::ReadOnly)) lines += file.readAll().count('\n');
    }
    return lines;
}

class AirPrintCups : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        dir.holdStore();
        const QString whyNot = cups.start(ppd());
        if (!whyNot.isEmpty()) GTEST_SKIP() << "no private cupsd here: " << whyNot.toStdString();
        TVAPPrinterManager::setPrintSystem(nullptr);
        DocumentAlerts::setPresenter([this](QWidget*, const QString& text) { told << text; });
    }
    void TearDown() override { DocumentAlerts::setPresenter({}); }
    virtual QString ppd() const { return kPpd; }

    // The jobs the queue has had, finished or not.
    int jobs() {
        cups_job_t* list = nullptr;
        const int count =
            cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, cups.queue().toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
        cupsFreeJobs(count, list);
        return count;
    }

    // An XU label 60 mm long (unless said) with a rectangle, stored printer = the queue.
    std::unique_ptr<NGXDocument> label(NCWPaperOrientation orientation, double lengthMm = 60) {
        AppPreferences::Printer::setDriverName(cups.queue());
        auto doc = std::make_unique<NGXDocument>();
        doc->changePrinter(NCWPrinter::XU_300W);
        NCWNgx& ngx = doc->ngx();
        NCWPaper& paper = ngx.sheet().paper();
        paper.setAutoLength(false);
        paper.setPaperLength(NCWPaper::convertMMToPixel(lengthMm));
        paper.setOrientation(orientation);
        const DRect area = ngx.sheet().paper().printRect();
        NCWObjectManager& objects = ngx.sheet().objectManager();
        auto rect = std::dynamic_pointer_cast<NCWRect>(objects.newObject(NCWObjectType::RECT));
        if (rect) {
            objects.add(rect);
            // Off centre, so a turn or a mirror of the page shows.
            rect->setObjRect(DRect(area.origin.x + area.size.width / 8, area.origin.y + area.size.height / 8,
                                   area.size.width / 3, area.size.height / 3));
        }
        return doc;
    }

    // The image the queue is given, kept as PNG for the comparison.
    QString printImage(NGXDocument& doc, QSize* size) {
        const auto raster = doc.ngx().getPrintingImage(1);
        const QImage image = raster ? imageOfRaster(*raster) : QImage();
        *size = image.size();
        const QString path = dir.filePath(QStringLiteral("label.png"));
        image.save(path);
        return path;
    }

    // The queue prints on its paper, the label's height across it: a portrait
    // label as it stands, a landscape one turned a quarter turn, as the tape
    // runs. CUPS passes a custom size through hundredths of a millimetre and
    // may lose up to a point of it.
    void expectPrinted(NGXDocument& doc, bool portrait) {
        QSize pixels;
        const QString png = printImage(doc, &pixels);
        const int64_t dpi = doc.ngx().getCurrentPrinterDpi();
        ASSERT_GT(dpi, 0);
        const QStringList pdfs = cups.waitForPdfs(1);
        ASSERT_EQ(pdfs.size(), 1) << "cups-pdf wrote no PDF";
        const auto facts = airprint_test::checkPdf(pdfs[0], png, dpi, portrait ? 0 : 1);
        ASSERT_TRUE(facts);
        EXPECT_EQ(facts->pages, 1);
        const QSizeF label(std::floor(pixels.width() * 72.0 / dpi), std::floor(pixels.height() * 72.0 / dpi));
        EXPECT_EQ(portrait, label.height() > label.width());
        const QSizeF paper = portrait ? label : label.transposed();
        EXPECT_TRUE(facts->size.width() <= paper.width() && facts->size.width() >= paper.width() - 1 &&
                    facts->size.height() <= paper.height() && facts->size.height() >= paper.height() - 1)
            << facts->size.width() << "x" << facts->size.height() << " for " << paper.width() << "x"
            << paper.height();
        expectWholeAtItsSize(*facts, dpi);
    }

    // The page holds the whole label and nothing else, undistorted at the
    // printer's resolution (give or take the part of a point the label's
    // size in points is rounded down by).
    static void expectWholeAtItsSize(const airprint_test::PdfFacts& facts, int64_t dpi) {
        EXPECT_GT(facts.labelInk, 0);
        EXPECT_LT(facts.differing, 0.005);
        EXPECT_EQ(facts.inkOutside, 0);
        EXPECT_NEAR(facts.ppi.width(), double(dpi), 0.015 * double(dpi));
        EXPECT_NEAR(facts.ppi.height(), double(dpi), 0.015 * double(dpi));
    }

    PrefsFolder dir;
    airprint_test::CupsServer cups;
    QStringList told;
};

class AirPrintFixedCups : public AirPrintCups {
protected:
    QString ppd() const override { return kFixedPpd; }
};

}  // namespace

TEST_F(AirPrintCups, QueueIsASupportedPrinterWithItsModelAndPapers) {
    QStringList found;
    AirPrintService::searchAirPrintPrinter([&](const QStringList& names) { found = names; });
    EXPECT_EQ(found, QStringList{cups.queue()});
    EXPECT_TRUE(AirPrintService::isAvailablePrinter(cups.queue()));
    EXPECT_EQ(AirPrintService::modelCode(cups.queue()), QStringLiteral("XU-300W"));
    EXPECT_EQ(AirPrintService::modelInterface(cups.queue()), QStringLiteral("AirPrint"));

    TVAPPrinterManager& manager = TVAPPrinterManager::sharedManager();
    manager.setSelectedPrinterName(cups.queue());
    const QStringList papers = manager.mediaSizeNameArray();
    EXPECT_TRUE(papers.contains(QStringLiteral("XU_25mm")) && papers.contains(QStringLiteral("XU_50mm")))
        << papers.join(u',').toStdString();
    EXPECT_EQ(manager.widthForName(QStringLiteral("XU_50mm")), 142);
}

TEST_F(AirPrintCups, LandscapeLabelPrintsTurnedOntoTheTapeWithoutAPanel) {
    auto doc = label(NCWPaperOrientation::Landscape);
    airprint_test::PostedNames posted;
    const int logged = usageLogLines();
    AirPrintService::print(*doc, false);
    EXPECT_FALSE(AirPrintService::isShowingPrintPanel());
    EXPECT_EQ(posted.names, airprint_test::kOpenThenClose);
    EXPECT_EQ(usageLogLines(), logged + 1);
    expectPrinted(*doc, false);
}

TEST_F(AirPrintCups, PortraitLabelPrintsThroughTheAcceptedDialog) {
    auto doc = label(NCWPaperOrientation::Portrait);
    QWidget window;
    window.show();
    doc->setWindowForSheet(&window);
    airprint_test::PostedNames posted;
    AirPrintService::print(*doc, true);
    EXPECT_TRUE(AirPrintService::isShowingPrintPanel());
    auto* dialog = window.findChild<QPrintDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->options(), QAbstractPrintDialog::PrintToFile);
    keepScreenshot(dialog->grab().toImage(), QStringLiteral("SystemPrintDialog"));
    EXPECT_EQ(posted.names, airprint_test::kOpenThenClose.mid(0, 2));
    dialog->accept();
    QCoreApplication::processEvents();
    EXPECT_FALSE(AirPrintService::isShowingPrintPanel());
    EXPECT_EQ(posted.names, airprint_test::kOpenThenClose);
    expectPrinted(*doc, true);
}

// The application quitting takes the window with the system print dialog
// still open over it: the print ends unprinted as when the dialog is
// cancelled, and the other windows get their Print and printer menus back.
TEST_F(AirPrintCups, AWindowThatGoesWithTheDialogOpenEndsThePrint) {
    auto doc = label(NCWPaperOrientation::Portrait);
    auto window = std::make_unique<QWidget>();
    window->show();
    doc->setWindowForSheet(window.get());
    const std::string once = airprint_test::kOpenThenClose.join(u' ').toStdString();
    {
        // Cancelled, the dialog ends once, and once only when it is deleted.
        airprint_test::PostedNames posted;
        AirPrintService::print(*doc, true);
        auto* dialog = window->findChild<QPrintDialog*>();
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(window->findChild<QPrintDialog*>(), nullptr);
        EXPECT_EQ(posted.names.join(u' ').toStdString(), once);
    }
    airprint_test::PostedNames posted;
    AirPrintService::print(*doc, true);
    ASSERT_NE(window->findChild<QPrintDialog*>(), nullptr);
    window.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(AirPrintService::isShowingPrintPanel());
    EXPECT_EQ(posted.names.join(u' ').toStdString(), once);
    EXPECT_EQ(jobs(), 0);
}

// Each print is a job named after its label: the saved label's file name,
// or the title of an unsaved label's window. A queue that writes files
// names each after its job, so two labels give two files.
TEST_F(AirPrintCups, EachPrintIsAJobNamedAfterItsLabel) {
    auto saved = label(NCWPaperOrientation::Landscape);
    saved->setFileURL(dir.filePath(QStringLiteral("Shelf A.ngx")));
    auto unsaved = label(NCWPaperOrientation::Landscape, 40);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Shelf B[*]"));
    unsaved->setWindowForSheet(&window);
    AirPrintService::print(*saved, false);
    ASSERT_EQ(cups.waitForPdfs(1).size(), 1);
    AirPrintService::print(*unsaved, false);
    EXPECT_EQ(cups.waitForPdfs(2).size(), 2) << "the second print overwrote the first";
    cups_job_t* list = nullptr;
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, cups.queue().toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    QStringList titles;
    for (int i = 0; i < count; ++i) titles << QString::fromUtf8(list[i].title);
    cupsFreeJobs(count, list);
    titles.sort();
    EXPECT_EQ(titles.join(u'|').toStdString(), "Shelf A|Shelf B");
}

// Printing to a file from the dialog saves the label as a PDF of the
// editor's own writer (no producer named), the label's page at its size.
TEST_F(AirPrintCups, ALabelPrintedToAFileFromTheDialogIsSavedByTheEditor) {
    auto doc = label(NCWPaperOrientation::Portrait);
    QWidget window;
    window.show();
    doc->setWindowForSheet(&window);
    AirPrintService::print(*doc, true);
    auto* dialog = window.findChild<QPrintDialog*>();
    ASSERT_NE(dialog, nullptr);
    auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_TRUE(printers && file);
    const int toFile = printers->findText(QStringLiteral("Print to File"), Qt::MatchStartsWith);
    ASSERT_GE(toFile, 0) << "the dialog offers no printing to a file";
    printers->setCurrentIndex(toFile);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("saved.pdf"));
    file->setText(pdf);
    dialog->accept();
    QCoreApplication::processEvents();
    EXPECT_FALSE(AirPrintService::isShowingPrintPanel());
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_FALSE(info.readAllStandardOutput().contains("Producer:"));
    QSize pixels;
    const QString png = printImage(*doc, &pixels);
    const int64_t dpi = doc->ngx().getCurrentPrinterDpi();
    const auto facts = airprint_test::checkPdf(pdf, png, dpi, 0);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->pages, 1);
    EXPECT_EQ(facts->size,
              QSizeF(std::floor(pixels.width() * 72.0 / dpi), std::floor(pixels.height() * 72.0 / dpi)));
    expectWholeAtItsSize(*facts, dpi);
}

// The page the queue wrote, drawn at the printer's resolution, reads as the
// label's code: no step of the system print blurs its bars.
TEST_F(AirPrintCups, TheCodeOfALabelReadsFromThePrintedPage) {
    auto doc = label(NCWPaperOrientation::Landscape);
    NCWNgx& ngx = doc->ngx();
    // Long enough for the code beside the rectangle.
    ngx.sheet().paper().setPaperLength(NCWPaper::convertMMToPixel(120));
    const DRect area = ngx.sheet().paper().printRect();
    auto barcode = doc->createBarcodeObject();
    ASSERT_TRUE(barcode);
    barcode->setBcdProtocol(7);  // CODE128
    barcode->setData("XU-12");
    NGXDocument::addObject(barcode, ngx);
    barcode->setPosition(DPoint{area.origin.x + area.size.width / 2, area.origin.y});
    const DRect code = barcode->objRect();
    ASSERT_LE(code.origin.x + code.size.width, area.origin.x + area.size.width)
        << "the code is not whole on the label";
    AirPrintService::print(*doc, false);
    const QStringList pdfs = cups.waitForPdfs(1);
    ASSERT_EQ(pdfs.size(), 1) << "cups-pdf wrote no PDF";
    const QString stem = dir.filePath(QStringLiteral("page"));
    QProcess draw;
    draw.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QString::number(ngx.getCurrentPrinterDpi()), QStringLiteral("-gray"),
                QStringLiteral("-singlefile"), QStringLiteral("-png"), pdfs[0], stem});
    ASSERT_TRUE(draw.waitForFinished(30000) && draw.exitCode() == 0);
    const QImage page = QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(page.isNull());
    // The tape around the label is white: the code's quiet zone goes on past
    // the page's edge.
    constexpr int tape = 40;
    nuvex::testing::GreyImage grey{page.width() + 2 * tape, page.height() + 2 * tape, {}};
    grey.pixels.assign(size_t(grey.width) * size_t(grey.height), 255);
    for (int y = 0; y < page.height(); ++y)
        std::copy(page.constScanLine(y), page.constScanLine(y) + page.width(),
                  grey.pixels.begin() + long(y + tape) * grey.width + tape);
    nuvex::testing::DecodeOptions code128;
    code128.formats = "Code128";
    const nuvex::testing::Decoded decoded = nuvex::testing::Decode(grey, code128);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.text, "XU-12");
}

// A queue with papers of its own only: the label prints at its size,
// undistorted and whole, in the middle of the smallest paper that holds it
// (50 x 100 mm; 12 x 100 mm is too narrow); a label longer than every paper is
// refused with a word to the user before anything is sent.
TEST_F(AirPrintFixedCups, ALabelKeepsItsSizeOnAPaperOfTheQueueOrIsRefused) {
    auto doc = label(NCWPaperOrientation::Landscape);
    QSize pixels;
    const QString png = printImage(*doc, &pixels);
    const int64_t dpi = doc->ngx().getCurrentPrinterDpi();
    AirPrintService::print(*doc, false);
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
    const QStringList pdfs = cups.waitForPdfs(1);
    ASSERT_EQ(pdfs.size(), 1) << "cups-pdf wrote no PDF";
    const auto facts = airprint_test::checkPdf(pdfs[0], png, dpi, 1);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->pages, 1);
    EXPECT_NEAR(facts->size.width(), 142, 1);
    EXPECT_NEAR(facts->size.height(), 283, 1);
    expectWholeAtItsSize(*facts, dpi);

    const int before = jobs();
    auto longer = label(NCWPaperOrientation::Landscape, 120);
    AirPrintService::print(*longer, false);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("no paper"))) << told[0].toStdString();
    EXPECT_FALSE(AirPrintService::isShowingPrintPanel());
    EXPECT_EQ(jobs(), before);
}

// A queue that refuses jobs drops the label without a word of its own: the
// user is told, and nothing counts as printed.
TEST_F(AirPrintCups, AQueueThatRefusesJobsSaysSo) {
    auto doc = label(NCWPaperOrientation::Landscape);
    QProcess reject;
    reject.setProcessChannelMode(QProcess::MergedChannels);
    reject.start(QStringLiteral("/usr/sbin/cupsreject"),
                 {QStringLiteral("-h"), QString::fromLocal8Bit(qgetenv("CUPS_SERVER")), cups.queue()});
    ASSERT_TRUE(reject.waitForFinished(5000) && reject.exitCode() == 0) << reject.readAll().toStdString();
    airprint_test::PostedNames posted;
    AirPrintService::print(*doc, false);
    EXPECT_EQ(jobs(), 0);
    EXPECT_EQ(told, QStringList{QStringLiteral("The printer does not accept jobs.\n") + cups.queue()});
    EXPECT_FALSE(AirPrintService::isShowingPrintPanel());
    EXPECT_EQ(posted.names, airprint_test::kOpenThenClose);
}
