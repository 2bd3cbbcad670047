#include "Printer/AirPrintService.h"

#include "AppPreferences.h"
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
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QXmlStreamReader>

#include <cmath>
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

// Draws the label over the whole page of the printer.
void drawLabel(QPrinter& printer, const QImage& image) {
    QPainter painter;
    // A queue that cannot take the job reports it through the print system.
    if (!painter.begin(&printer)) return;
    AirPrintService::drawLabelOnPage(painter, printer, image);
    painter.end();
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

void AirPrintService::drawLabelOnPage(QPainter& painter, const QPrinter& printer, const QImage& image) {
    const QRect page = printer.pageLayout().fullRectPixels(printer.resolution());
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(page.size())), opaqueView(image));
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
    std::optional<NCWRasterImage> raster = ngx.getPrintingImage(1);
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
    airPrintManager().updatePrintInfo(*printer, 1, frame, isPortrait);

    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.post(openPrintDialogNotification);
    center.post(SearchPrinterMenu::disablePrinterMenuNotification);

    if (showsPrintPanel) {
        QWidget* window = document.windowForSheet();
        if (!window) window = QApplication::activeWindow();
        auto* dialog = new QPrintDialog(printer.get(), window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
        // Only the number of copies is the user's to choose: the page is the label.
        dialog->setOptions(QAbstractPrintDialog::PrintDialogOptions());
        QObject::connect(dialog, &QDialog::finished, dialog, [printer, image, frame, isPortrait](int result) {
            if (result == QDialog::Accepted) {
                // Accepting the dialog puts the queue's default paper back on the
                // printer; the page stays the label, with the copies chosen.
                airPrintManager().updatePrintInfo(*printer, printer->copyCount(), frame, isPortrait);
                drawLabel(*printer, image);
            }
            airPrintDialogDidEnd();
        });
        dialog->open();
    } else {
        drawLabel(*printer, image);
        airPrintDialogDidEnd();
    }
    // Logged at once, whether the user then prints or cancels.
    TVLogManager::sendOveloLog(&document);
}
