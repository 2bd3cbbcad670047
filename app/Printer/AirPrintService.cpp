#include "Printer/AirPrintService.h"

#include "AppPreferences.h"
#include "Document/DocumentAlerts.h"
#include "Document/NGXDocument.h"
#include "Log/TVLogController.h"
#include "NotificationCenter.h"
#include "Print/ImageTurns.h"
#include "Print/LabelPdf/LabelDots.h"
#include "Print/LabelPdf/LabelPdfWriter.h"
#include "Printer/AirPrintPrinterManager.h"
#include "Printer/SearchPrinterMenu.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

// The print dialog's coordinate space: points.
constexpr int airPrintDPI = 72;
// Used when the document's printer reports no resolution.
constexpr int fallbackDPI = 313;

const QString openPrintDialogNotification = QStringLiteral("openPrintDialogNotification");
const QString closePrintDialogNotification = QStringLiteral("closePrintDialogNotification");

TVAPPrinterManager& airPrintManager() {
    static std::once_flag loaded;
    TVAPPrinterManager& manager = TVAPPrinterManager::sharedManager();
    std::call_once(loaded, [&manager] {
        if (auto names = AirPrintService::readModelList(AirPrintService::modelListPath()))
            manager.setSupportedModelNames(*names);
    });
    return manager;
}

// The job is named after the label it prints, as its window names it, as
// the system print panel names a job after its document. A queue that
// writes files (a PDF printer) names each after its job: jobs without a
// name went to one file, each print overwriting the one before.
QString jobTitle(const NGXDocument& document, const QWidget* window) {
    if (!document.fileURL().isEmpty()) return QFileInfo(document.fileURL()).completeBaseName();
    return window ? window->windowTitle().remove(QStringLiteral("[*]")) : QString();
}

// Skips the value after a dictionary key, whatever plist type it is.
bool skipValue(QXmlStreamReader& xml) {
    if (!xml.readNextStartElement()) return false;
    xml.skipCurrentElement();
    return !xml.hasError();
}

// Draws the label, at its size, on the page of the printer; a PDF file chosen
// in the dialog is written by the editor's own writer.
void drawLabel(QPrinter& printer, const QImage& image, const QSizeF& label, QWidget* window) {
    if (AirPrintService::printsToFile(printer)) {
        LabelPdfWriter pdf(printer.outputFileName());
        if (!AirPrintService::addLabelPage(pdf, printer, image, label) || !pdf.finish())
            DocumentAlerts::show(
                window, QCoreApplication::translate("Localizable", "The PDF could not be saved.") + u'\n' +
                            pdf.errorString());
        return;
    }
    // A queue that refuses the job (gone, or stopped taking jobs) drops it
    // without a word from the print system: the label would seem printed.
    if (!TVAPPrinterManager::acceptsJobs(printer.printerName())) {
        DocumentAlerts::show(
            window, QCoreApplication::translate("Localizable", "The printer does not accept jobs.") + u'\n' +
                        printer.printerName());
        return;
    }
    QPainter painter;
    AirPrintService::prepareForLabel(printer, image);
    // A queue that cannot take the job reports it through the print system.
    if (!painter.begin(&printer)) return;
    AirPrintService::drawLabelOnPage(painter, printer, image, label);
    painter.end();
}

// Said before anything is sent: a page the queue has no paper for would come
// out stretched or cut.
void tellNoPaper(QWidget* window, const QSizeF& label) {
    const auto mm = [](double points) { return QString::number(points * 25.4 / 72, 'f', 1); };
    DocumentAlerts::show(window, QCoreApplication::translate("Localizable",
                                                             "The printer has no paper for a label of this size.") +
                                     QStringLiteral("\n%1 mm x %2 mm").arg(mm(label.width()), mm(label.height())));
}

// A print abandoned after the flag went up still ends like any other.
void abandon() {
    AirPrintService::airPrintDialogDidEnd();
}

}  // namespace

std::optional<QStringList> AirPrintService::readModelList(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("plist")) return std::nullopt;
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("dict")) return std::nullopt;
    QStringList keys;
    while (xml.readNextStartElement()) {
        // A dictionary holds key/value pairs; anything else means it is not one.
        if (xml.name() != QLatin1String("key")) return std::nullopt;
        keys.append(xml.readElementText());
        if (xml.hasError() || !skipValue(xml)) return std::nullopt;
    }
    if (xml.hasError()) return std::nullopt;
    return keys;
}

QString AirPrintService::modelListPath() {
    return QCoreApplication::applicationDirPath() +
           QStringLiteral("/resources/nuvex-editor/AirPrintModelList.plist");
}

namespace {

// The dots of a label as a bitmap of one bit a dot, black at index 0 and
// white at 1 (a grey dot is white: the grey rectangle covers it), and the
// smallest rectangle holding every grey dot (empty when there is none); the
// ink found, and no bitmap, for a label with colour or transparency.
struct AirPrintStencil {
    AirPrintService::LabelInk ink = AirPrintService::LabelInk::colour;
    QImage bits;
    QRect greys;
};

AirPrintStencil stencilOfLabel(const QImage& image) {
    using Ink = AirPrintService::LabelInk;
    AirPrintStencil out;
    LabelDots dots;
    if (!labelDotsOf(image, dots)) return out;
    QImage bits(image.size(), QImage::Format_Mono);
    if (bits.isNull()) return out;
    bits.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    int left = dots.width, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < dots.height; ++y) {
        std::memcpy(bits.scanLine(y), dots.bits.data() + y * dots.stride, size_t(dots.stride));
        if (dots.greyLeft[size_t(y)] < 0) continue;
        left = std::min(left, dots.greyLeft[size_t(y)]);
        right = std::max(right, dots.greyRight[size_t(y)]);
        if (top < 0) top = y;
        bottom = y;
    }
    out.bits = std::move(bits);
    if (right >= 0) {
        out.greys = QRect(QPoint(left, top), QPoint(right, bottom));
        out.ink = Ink::grey;
    } else {
        out.ink = Ink::blackAndWhite;
    }
    return out;
}

// A grey or colour label that labelInk found opaque, without its alpha channel.
QImage opaquePixels(const QImage& image) {
    if (image.format() == QImage::Format_RGB32) return image;
    return QImage(image.constBits(), image.width(), image.height(), image.bytesPerLine(),
                  QImage::Format_RGB32);
}

}  // namespace

AirPrintService::LabelInk AirPrintService::labelInk(const QImage& image) {
    return stencilOfLabel(image).ink;
}

void AirPrintService::prepareForLabel(QPrinter& printer, const QImage& image) {
    // Only a grey page makes the PDF keep one byte a pixel; a colour label
    // keeps its colours.
    printer.setColorMode(labelInk(image) == LabelInk::colour ? QPrinter::Color : QPrinter::GrayScale);
}

void AirPrintService::drawLabelOnPage(QPainter& painter, const QPrinter& printer, const QImage& image,
                                      const QSizeF& label) {
    // A paper of the queue's own may be larger than the label: the label
    // keeps its size, in the middle of it.
    const QRect page = printer.pageLayout().fullRectPixels(printer.resolution());
    const QSizeF size = label * (printer.resolution() / 72.0);
    const QRectF target(QPointF((page.width() - size.width()) / 2, (page.height() - size.height()) / 2), size);
    // A label with a barcode must reach the printer dot for dot: the page is
    // stored deflated, never as a lossy picture, at the image's own
    // resolution (the printer's).
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Black and white go as a picture of one bit a dot; the greys (the edges
    // of smoothed text) as grey pixels of the one rectangle that holds them,
    // drawn over it. Together they are every dot of the label, stored in a
    // fraction of the bytes and of the time of grey pixels.
    const AirPrintStencil stencil = stencilOfLabel(image);
    if (stencil.bits.isNull()) {
        painter.drawImage(target, opaqueView(image));
        return;
    }
    // Should the print system keep the bitmap as a stencil, it paints with the pen.
    painter.setPen(Qt::black);
    painter.drawImage(target, stencil.bits);
    if (!stencil.greys.isEmpty()) {
        const double sx = target.width() / image.width(), sy = target.height() / image.height();
        const QRect& g = stencil.greys;
        const QRectF on(target.x() + g.x() * sx, target.y() + g.y() * sy, g.width() * sx, g.height() * sy);
        painter.drawImage(on, opaquePixels(image).copy(g));
    }
}

bool AirPrintService::printsToFile(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

bool AirPrintService::addLabelPage(LabelPdfWriter& pdf, const QPrinter& printer, const QImage& image,
                                   const QSizeF& label) {
    return pdf.addPage(image, printer.pageLayout().fullRect(QPageLayout::Point).size(), label);
}

QImage AirPrintService::replaceWhiteColor(const QImage& image) {
    if (image.isNull()) return image;
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = row[x];
            if (qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 255)
                row[x] = qRgba(254, 254, 254, qAlpha(p));
        }
    }
    return out;
}

bool AirPrintService::isAvailablePrinter(const QString& printerName) {
    return airPrintManager().isAvailablePrinter(printerName);
}

std::optional<QString> AirPrintService::modelCode(const std::optional<QString>& printerName) {
    if (printerName) return TVAPPrinterManager::modelCode(printerName);
    return airPrintManager().modelCode();
}

std::optional<QString> AirPrintService::modelInterface(const std::optional<QString>& printerName) {
    if (modelCode(printerName)) return QStringLiteral("AirPrint");
    return std::nullopt;
}

void AirPrintService::searchAirPrintPrinter(const std::function<void(const QStringList&)>& completion) {
    const QStringList names = airPrintManager().printerNameArray();
    if (completion) completion(names);
}

void AirPrintService::setSelectedPrinterName(const std::optional<QString>& name) {
    airPrintManager().setSelectedPrinterName(name);
}

void AirPrintService::airPrintDialogDidEnd() {
    isShowingPrintPanel() = false;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.post(closePrintDialogNotification);
    center.post(SearchPrinterMenu::enablePrinterMenuNotification);
}

void AirPrintService::print(NGXDocument& document, bool showsPrintPanel) {
    const std::optional<QString> driverName = AppPreferences::Printer::DriverName();
    if (!driverName || !isAvailablePrinter(*driverName)) return;
    const QPrinterInfo queue = QPrinterInfo::printerInfo(*driverName);
    if (queue.isNull()) return;
    isShowingPrintPanel() = true;

    NCWNgx& ngx = document.ngx();
    // Another document's print may be rendering meanwhile; the dialog that
    // follows runs without the lock.
    std::optional<NCWRasterImage> raster = [&] {
        const EngineUse use;
        return ngx.getPrintingImage(1);
    }();
    QImage image = raster ? imageOfRaster(std::move(*raster)) : QImage();
    if (image.isNull()) return abandon();
    if (ngx.currentPrinter().printerType() == NCWPrinterType::XU) image = replaceWhiteColor(image);

    int64_t dpi = ngx.getCurrentPrinterDpi();
    if (dpi <= 0) dpi = fallbackDPI;
    const double scale = double(airPrintDPI) / double(dpi);
    const QSizeF view(std::floor(image.width() * scale), std::floor(image.height() * scale));
    // A label smaller than a point has no page to print on.
    if (view.width() < 1 || view.height() < 1) return abandon();

    const bool isPortrait = ngx.sheet().paper().orientation() == NCWPaperOrientation::Portrait;
    QRectF frame(QPointF(0, 0), view);
    if (isPortrait) frame = QRectF(QPointF(0, 0), view.transposed());

    auto printer = std::make_shared<QPrinter>(queue, QPrinter::HighResolution);
    QWidget* const sheetWindow = document.windowForSheet();
    QWidget* window = sheetWindow ? sheetWindow : QApplication::activeWindow();
    printer->setDocName(jobTitle(document, sheetWindow));
    if (!airPrintManager().updatePrintInfo(*printer, 1, frame, isPortrait)) {
        tellNoPaper(window, view);
        return abandon();
    }

    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.post(openPrintDialogNotification);
    center.post(SearchPrinterMenu::disablePrinterMenuNotification);

    if (showsPrintPanel) {
        auto* dialog = new QPrintDialog(printer.get(), window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
        // Only the number of copies is the user's to choose, the page being
        // the label, and whether to save it as a PDF file instead, as every
        // system print panel offers.
        dialog->setOptions(QAbstractPrintDialog::PrintToFile);
        const QPointer<QWidget> parent(window);
        // A dialog that goes with its window (the application quitting)
        // never finishes: its print still has to end, or every other window
        // keeps its Print and printer menus disabled.
        auto ended = std::make_shared<bool>(false);
        QObject::connect(dialog, &QObject::destroyed, qApp, [ended] {
            if (!*ended) airPrintDialogDidEnd();
        });
        QObject::connect(
            dialog, &QDialog::finished, dialog,
            [printer, image, frame, isPortrait, view, parent, ended](int result) {
                *ended = true;
                if (result == QDialog::Accepted) {
                    // Accepting the dialog puts the queue's default paper back on the
                    // printer, and the user may have chosen another queue there; the
                    // page stays the label, with the copies chosen.
                    if (airPrintManager().updatePrintInfo(*printer, printer->copyCount(), frame, isPortrait))
                        drawLabel(*printer, image, view, parent.data());
                    else
                        tellNoPaper(parent.data(), view);
                }
                airPrintDialogDidEnd();
            });
        dialog->open();
    } else {
        drawLabel(*printer, image, view, window);
        airPrintDialogDidEnd();
    }
    // Logged at once, whether the user then prints or cancels.
    TVLogManager::sendOveloLog(&document);
}
