#include "Printer/AirPrintService.h"

#include "AppPreferences.h"
#include "Document/DocumentAlerts.h"
#include "Document/NGXDocument.h"
#include "Log/TVLogController.h"
#include "NotificationCenter.h"
#include "Print/ImageTurns.h"
#include "Printer/AirPrintPrinterManager.h"
#include "Printer/SearchPrinterMenu.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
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

// Skips the value after a dictionary key, whatever plist type it is.
bool skipValue(QXmlStreamReader& xml) {
    if (!xml.readNextStartElement()) return false;
    xml.skipCurrentElement();
    return !xml.hasError();
}

// Draws the label, at its size, on the page of the printer.
void drawLabel(QPrinter& printer, const QImage& image, const QSizeF& label) {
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
// white at 1 (a grey dot takes either: the grey rectangle covers it), and the
// smallest rectangle holding every grey dot (empty when there is none); the
// ink found, and no bitmap, for a label with colour or transparency. One pass
// over the label, a byte of the bitmap at a time: runs of white or black,
// nearly all of a label, are told at once.
struct AirPrintStencil {
    AirPrintService::LabelInk ink = AirPrintService::LabelInk::colour;
    QImage bits;
    QRect greys;
};

AirPrintStencil stencilOfLabel(const QImage& image) {
    using Ink = AirPrintService::LabelInk;
    AirPrintStencil out;
    const QImage::Format format = image.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return out;
    // The alpha byte of RGB32 means nothing; of the others it must be opaque.
    const uint ignored = format == QImage::Format_RGB32 ? 0xff000000u : 0u;
    const uint64_t ignored2 = uint64_t(ignored) << 32 | ignored;
    constexpr uint64_t white2 = ~uint64_t(0), black2 = 0xff000000ff000000ull;
    const int width = image.width(), height = image.height();
    QImage bits(image.size(), QImage::Format_Mono);
    if (bits.isNull()) return out;
    bits.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    const int rowBytes = int(bits.bytesPerLine()), whole = width / 8;
    int left = width, right = -1, top = height, bottom = -1;
    // Tells one dot; false for colour.
    const auto dot = [&](uint p, int x, int y, uchar& byte) {
        p |= ignored;
        const uint level = p & 0xffu;
        if (p != (0xff000000u | level * 0x010101u)) return false;
        byte |= uchar((level & 1u) << (7 - (x & 7)));
        if (level - 1u < 0xfeu) {
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = y;
        }
        return true;
    };
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* to = bits.scanLine(y);
        std::memset(to, 0, size_t(rowBytes));
        for (int g = 0; g < whole; ++g) {
            const QRgb* q = row + 8 * g;
            uint64_t four[4];
            std::memcpy(four, q, sizeof four);
            const uint64_t a =
                (four[0] | ignored2) & (four[1] | ignored2) & (four[2] | ignored2) & (four[3] | ignored2);
            const uint64_t o =
                (four[0] | ignored2) | (four[1] | ignored2) | (four[2] | ignored2) | (four[3] | ignored2);
            if (a == white2) {
                to[g] = 0xff;
            } else if (o == black2 && (a & black2) == black2) {
                to[g] = 0;
            } else {
                for (int k = 0; k < 8; ++k)
                    if (!dot(q[k], 8 * g + k, y, to[g])) return out;
            }
        }
        for (int x = 8 * whole; x < width; ++x)
            if (!dot(row[x], x, y, to[x >> 3])) return out;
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
    QWidget* window = document.windowForSheet();
    if (!window) window = QApplication::activeWindow();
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
        // Only the number of copies is the user's to choose: the page is the label.
        dialog->setOptions(QAbstractPrintDialog::PrintDialogOptions());
        const QPointer<QWidget> parent(window);
        QObject::connect(dialog, &QDialog::finished, dialog, [printer, image, frame, isPortrait, view,
                                                              parent](int result) {
            if (result == QDialog::Accepted) {
                // Accepting the dialog puts the queue's default paper back on the
                // printer, and the user may have chosen another queue there; the
                // page stays the label, with the copies chosen.
                if (airPrintManager().updatePrintInfo(*printer, printer->copyCount(), frame, isPortrait))
                    drawLabel(*printer, image, view);
                else
                    tellNoPaper(parent.data(), view);
            }
            airPrintDialogDidEnd();
        });
        dialog->open();
    } else {
        drawLabel(*printer, image, view);
        airPrintDialogDidEnd();
    }
    // Logged at once, whether the user then prints or cancels.
    TVLogManager::sendOveloLog(&document);
}
