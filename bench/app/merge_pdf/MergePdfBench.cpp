// The same 1,000 merged labels saved as a PDF along the editor's system print
// path (the print image of each record added at its size to the PDF file a
// print dialog's printing to a file writes), against glabels 3's batch
// printer merging the same CSV into a label of the same size holding the
// same text and Code 128; each side timed as a program from its start to its
// end. Both PDFs' sizes are compared too, once ours is shown to hold every
// dot of its labels and to read.
#include "../MergedLabel.h"
#include "BarcodeTestImage.h"
#include "PeerComparison.h"

#include "AppPreferences.h"
#include "NCWNgx.h"
#include "NCWPaperOrientation.h"
#include "Print/ImageTurns.h"
#include "Print/LabelPdf/LabelPdfWriter.h"
#include "Printer/AirPrintPrinterManager.h"
#include "Printer/AirPrintService.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kPrintDialogDPI = 72;  // the page is set up in points
constexpr int64_t kPrintableArea = 1;

QString csvPath() {
    return appbench::scratch().filePath(QStringLiteral("records.csv"));
}

// The pages of a PDF as pdfinfo reads them; -1 when it cannot.
int pdfPages(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return -1;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    return -1;
}

// Page `page` of a PDF drawn in grey by poppler at `rx` by `ry` dots an
// inch; empty when it cannot.
nuvex::testing::GreyImage pdfPagePicture(const QString& path, int page, double rx, double ry) {
    nuvex::testing::GreyImage out;
    QProcess p;
    const QString n = QString::number(page);
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-f"), n, QStringLiteral("-l"), n, QStringLiteral("-rx"),
             QString::number(rx, 'g', 17), QStringLiteral("-ry"), QString::number(ry, 'g', 17),
             QStringLiteral("-gray"), path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return out;
    // A binary PGM: "P5", width, height, maximum, then one byte a pixel.
    const QByteArray pgm = p.readAllStandardOutput();
    const QList<QByteArray> head = pgm.left(64).simplified().split(' ');
    if (head.size() < 4 || head[0] != "P5" || head[3].toInt() != 255) return out;
    const int w = head[1].toInt(), h = head[2].toInt();
    qsizetype at = 0;
    for (int fields = 0; fields < 4; ++fields) {
        while (at < pgm.size() && QChar(pgm[at]).isSpace()) ++at;
        while (at < pgm.size() && !QChar(pgm[at]).isSpace()) ++at;
    }
    ++at;
    if (w <= 0 || h <= 0 || pgm.size() - at < qsizetype(w) * h) return out;
    out.width = w;
    out.height = h;
    out.pixels.assign(pgm.constData() + at, pgm.constData() + at + qsizetype(w) * h);
    return out;
}

// The codes zbar reads in a grey picture, one a line; empty when it reads none.
std::string zbarReads(const nuvex::testing::GreyImage& picture) {
    const QString path = appbench::scratch().filePath(QStringLiteral("page.pgm"));
    if (!nuvex::testing::WritePgm(picture, path.toStdString())) return {};
    QProcess p;
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return p.readAllStandardOutput().trimmed().toStdString();
}

// Checks every page of our PDF against the label it was made from: drawn at
// the label's own resolution it is the engine's print image of its record
// dot for dot, and its code reads as the record's in zbar, and in zxing on
// the first, second, middle and last pages. Empty when all hold, else what
// went wrong.
std::string pagesHold(const QString& pdf, appbench::MergedLabel& label) {
    NGXDocument& document = *label.document;
    NCWNgx& ngx = document.ngx();
    const CSVDatabase::Snapshot records = document.database->snapshot();
    const double scale = double(kPrintDialogDPI) / double(ngx.getCurrentPrinterDpi());
    nuvex::testing::DecodeOptions code128;
    code128.formats = "Code128";
    for (int page = 1; page <= appbench::kMergedRecords; ++page) {
        const std::string at = "page " + std::to_string(page) + ": ";
        document.setDatabaseCurrentRecord(page - 1, records);
        std::optional<NCWRasterImage> raster = ngx.getPrintingImage(kPrintableArea);
        const QImage image = raster ? imageOfRaster(std::move(*raster)) : QImage();
        if (image.isNull()) return at + "no print image";
        const QSizeF view(std::floor(image.width() * scale), std::floor(image.height() * scale));
        const nuvex::testing::GreyImage drawn = pdfPagePicture(pdf, page, image.width() * 72.0 / view.width(),
                                                               image.height() * 72.0 / view.height());
        if (drawn.width != image.width() || drawn.height != image.height())
            return at + "drawn " + std::to_string(drawn.width) + " x " + std::to_string(drawn.height) +
                   " dots, the label is " + std::to_string(image.width()) + " x " +
                   std::to_string(image.height());
        int64_t differing = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                differing += qRed(row[x]) != drawn.pixels[size_t(y) * size_t(drawn.width) + size_t(x)];
        }
        if (differing) return at + std::to_string(differing) + " dots differ from the label";
        const std::string code = appbench::mergedRecords()[size_t(page - 1)].code;
        if (const std::string read = zbarReads(drawn); read != code)
            return at + "zbar does not read the code as " + code + ": \"" + read + "\"";
        if (page > 2 && page != appbench::kMergedRecords / 2 && page != appbench::kMergedRecords) continue;
        const nuvex::testing::Decoded decoded = nuvex::testing::Decode(drawn, code128);
        if (!decoded.ok || decoded.text != code)
            return at + "the code does not read as " + code + ": " + decoded.text + decoded.error;
    }
    return {};
}

// The size of every page as pdfinfo reads them, "W x H" in points, when all
// are alike; else empty.
QString pdfPageSize(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                        QString::number(appbench::kMergedRecords), path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    QString size;
    int pages = 0;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (!line.startsWith("Page") || !line.contains(" size:")) continue;
        const QString s = QString::fromLatin1(line.mid(line.indexOf(':') + 1)).simplified();
        if (pages++ && s != size) return {};
        size = s;
    }
    return pages == appbench::kMergedRecords ? size : QString();
}

// The PDF sizes of the last runs, for the ratio printed after them.
double oursPdfBytes = 0, peerPdfBytes = 0;

void countPdfSize(benchmark::State& state, const QString& pdf) {
    state.counters["PDF MB"] = double(QFileInfo(pdf).size()) / 1e6;
}

// One document of 1,000 pages: each record merged, its print image taken as a
// system print takes it and added at its size to the PDF file the print
// dialog's printing to a file writes.
bool printMerged(appbench::MergedLabel& label, const QString& pdf) {
    NGXDocument& document = *label.document;
    NCWNgx& ngx = document.ngx();
    const CSVDatabase::Snapshot records = document.database->snapshot();
    const int64_t remembered = document.databaseCurrentRecord();

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    if (!AirPrintService::printsToFile(printer)) return false;
    LabelPdfWriter file(printer.outputFileName());
    QSizeF view;
    bool ok = true;
    for (int64_t r = 0; r < appbench::kMergedRecords && ok; ++r) {
        document.setDatabaseCurrentRecord(r, records);
        std::optional<NCWRasterImage> raster = ngx.getPrintingImage(kPrintableArea);
        const QImage image = raster ? imageOfRaster(std::move(*raster)) : QImage();
        if (image.isNull()) {
            ok = false;
            break;
        }
        if (r == 0) {
            // The page of the first label is every page's: the records change
            // neither the medium, the orientation nor the label's colours.
            const double scale = double(kPrintDialogDPI) / double(ngx.getCurrentPrinterDpi());
            view = QSizeF(std::floor(image.width() * scale), std::floor(image.height() * scale));
            const bool isPortrait = ngx.sheet().paper().orientation() == NCWPaperOrientation::Portrait;
            const QRectF frame(QPointF(0, 0), isPortrait ? view.transposed() : view);
            TVAPPrinterManager::sharedManager().updatePrintInfo(printer, 1, frame, isPortrait);
        }
        ok = AirPrintService::addLabelPage(file, printer, image, view);
    }
    document.setDatabaseCurrentRecord(remembered, records);
    return file.finish() && ok;
}

// Both sides run as programs of their own, timed from their start to their
// end: the peer cannot be timed without its process start, so ours is timed
// with it. Ours is this program started again with kPrintChild: the editor's
// process, its engine started, its label made and merged to the PDF.
constexpr const char* kPrintChild = "--print-merged-pdf";

// What the child does; its exit status says whether it printed.
int printMergedAsChild(int argc, char** argv, const QString& pdf) {
    appbench::MergeBenchApplication app(argc, argv);
    appbench::MergedLabel label;
    if (!label.make(csvPath())) return 2;
    return printMerged(label, pdf) ? 0 : 1;
}

// Seconds the program took from its start to its end; negative, with what
// it said in `failure`, when it failed.
double timeProgram(const QString& program, const QStringList& arguments, QString& failure) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    p.start(program, arguments);
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        failure = QFileInfo(program).fileName() + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll());
        return -1;
    }
    return double(clock.nsecsElapsed()) * 1e-9;
}

void BM_MergePdfSystemPrint(benchmark::State& state) {
    const QString pdf = appbench::scratch().filePath(QStringLiteral("ours.pdf"));
    for (auto _ : state) {
        QString failure;
        const double seconds = timeProgram(QCoreApplication::applicationFilePath(),
                                           {QString::fromLatin1(kPrintChild), pdf}, failure);
        if (seconds < 0) return state.SkipWithError(failure.toStdString().c_str());
        state.SetIterationTime(seconds);
    }
    if (pdfPages(pdf) != appbench::kMergedRecords) return state.SkipWithError("the PDF lacks pages");
    // The label as the child made it.
    appbench::MergedLabel label;
    if (!label.make(csvPath())) return state.SkipWithError("no merged label");
    // Every page is the label's size: the printable area at the printer's
    // resolution, in whole points, turned as the label lies.
    const QString size = pdfPageSize(pdf);
    if (size != QStringLiteral("266 x 167 pts"))
        return state.SkipWithError(("the pages are not 266 x 167 pts: " + size.toStdString()).c_str());
    const std::string unsound = pagesHold(pdf, label);
    if (!unsound.empty()) return state.SkipWithError(unsound.c_str());
    appbench::countMergedLabels(state);
    countPdfSize(state, pdf);
    oursPdfBytes = double(QFileInfo(pdf).size());
}
BENCHMARK(BM_MergePdfSystemPrint)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The label in glabels' document format: a 62 x 100 mm page with one label,
// the text and the Code 128 at the same places, merged from the same CSV
// (comma separated, field names on the first line).
bool writeGlabelsFile(const QString& path) {
    const QString xml = QStringLiteral(R"(<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Nuvex" part="HV-62x100" size="Other" width="62mm" height="100mm" description="62 x 100 mm label">
    <Label-rectangle id="0" width="62mm" height="100mm" round="0pt" x_waste="0pt" y_waste="0pt">
      <Markup-margin size="0pt"/>
      <Layout nx="1" ny="1" x0="0pt" y0="0pt" dx="62mm" dy="100mm"/>
    </Label-rectangle>
  </Template>
  <Objects id="0" rotate="False">
    <Object-text x="3mm" y="3mm" w="56mm" h="10mm" justify="Left" valign="Top" auto_shrink="False"
                 a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span color="0x000000ff" font_family="DejaVu Sans" font_size="12" font_weight="Regular" font_italic="False"
            line_spacing="1"><Field name="Name"/></Span>
    </Object-text>
    <Object-barcode x="3mm" y="18mm" w="56mm" h="15mm" backend="gnu-barcode" style="Code128" text="True"
                    checksum="True" color="0x000000ff" field="Code" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0"/>
  </Objects>
  <Merge type="Text/Comma/Line1Keys" src="%1"/>
</Glabels-document>
)")
                            .arg(csvPath().toHtmlEscaped());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(xml.toUtf8()) > 0;
}

void BM_GlabelsBatch(benchmark::State& state) {
    if (!appbench::writeMergedCSV(csvPath())) return state.SkipWithError("no CSV");
    const QString label = appbench::scratch().filePath(QStringLiteral("merge.glabels"));
    const QString pdf = appbench::scratch().filePath(QStringLiteral("glabels.pdf"));
    if (!writeGlabelsFile(label)) return state.SkipWithError("no glabels file");
    for (auto _ : state) {
        QString failure;
        const double seconds =
            timeProgram(QStringLiteral("glabels-3-batch"), {QStringLiteral("-o"), pdf, label}, failure);
        if (seconds < 0) return state.SkipWithError(failure.toStdString().c_str());
        state.SetIterationTime(seconds);
    }
    if (pdfPages(pdf) != appbench::kMergedRecords) return state.SkipWithError("glabels' PDF lacks pages");
    // Its size counts only for a whole job: its last label's code reads too.
    nuvex::testing::DecodeOptions code128;
    code128.formats = "Code128";
    const nuvex::testing::Decoded last =
        nuvex::testing::Decode(pdfPagePicture(pdf, appbench::kMergedRecords, 300, 300), code128);
    if (!last.ok || last.text != appbench::mergedRecords().back().code)
        return state.SkipWithError(("glabels' last code does not read: " + last.text + last.error).c_str());
    appbench::countMergedLabels(state);
    countPdfSize(state, pdf);
    peerPdfBytes = double(QFileInfo(pdf).size());
}
BENCHMARK(BM_GlabelsBatch)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], kPrintChild) == 0) {
        int childArgc = 1;
        return printMergedAsChild(childArgc, argv, QString::fromLocal8Bit(argv[2]));
    }
    appbench::MergeBenchApplication app(argc, argv);
    const int status = nuvexbench::RunAgainstPeers(
        argc, argv,
        {{"BM_MergePdfSystemPrint/min_time:1.000/manual_time", "BM_GlabelsBatch/min_time:1.000/manual_time",
          "1,000 merged labels to PDF / glabels-3-batch", true}});
    if (oursPdfBytes > 0 && peerPdfBytes > 0)
        std::printf("1,000 merged labels to PDF / glabels-3-batch: %.2f PDF size (below 1 is smaller)\n",
                    oursPdfBytes / peerPdfBytes);
    return status;
}
