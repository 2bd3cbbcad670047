#include "Print/Dialogs/PrintProgressViewController.h"

#include "AlertTitle.h"
#include "AppPreferences.h"
#include "CrossThread.h"
#include "Document/NGXDocument.h"
#include "Log/TVLogController.h"
#include "NotificationCenter.h"
#include "Printer/PrintParameterConverter.h"
#include "Printer/SDKFacade.h"
#include "Resources/NuvexResources.h"

#include "NCWObjectManager.h"
#include "NCWSheet.h"
#include "WindowPlacement.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

QString localized(const char* key) {
    return QCoreApplication::translate("Localizable", key);
}

void runOnGUIThread(std::function<void()> block) {
    CrossThread::post(qApp, std::move(block));
}

}  // namespace

PrintProgressViewController::AlertPresenter PrintProgressViewController::alertPresenter =
    [](QWidget* parent, const QString& message) {
        QMessageBox box(QMessageBox::Warning, alertTitle(parent), message, QMessageBox::NoButton, parent);
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setWindowModality(Qt::WindowModal);
        WindowPlacement::fitTitle(box);
        box.exec();
    };

PrintProgressViewController::PrintProgressViewController(QWidget* parent)
    : QDialog(parent),
      statusLabel_(new QLabel(this)),
      progressLabel_(new QLabel(this)),
      labelCountLabel_(new QLabel(this)),
      cancelImageView_(new MouseTrackingImageView(this)),
      progressIndicator_(new QProgressBar(this)),
      printImageProvider_(PrintImageProvider::create()) {
    setWindowModality(Qt::WindowModal);
    setObjectName(QStringLiteral("PrintingProgressViewController"));
    cancelImageView_->setPixmap(nuvexImage(QStringLiteral("TVPrintCancelImage")));
    cancelImageView_->setCursor(Qt::PointingHandCursor);
    progressIndicator_->setTextVisible(false);
    progressIndicator_->setRange(0, 1);
    progressIndicator_->setMinimumWidth(220);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(statusLabel_);
    layout->addWidget(labelCountLabel_);
    auto* row = new QHBoxLayout;
    row->addWidget(progressIndicator_, 1);
    row->addWidget(cancelImageView_);
    layout->addLayout(row);
    layout->addWidget(progressLabel_);
}

PrintProgressViewController::~PrintProgressViewController() {
    // Gone while open (its window went under it): hidden while still whole,
    // so that its hiding gives every window its minimize button back, which
    // the dialog's own teardown would skip.
    if (isVisible()) hide();
}

void PrintProgressViewController::viewDidLoad() {
    statusLabel_->setText(localized("Printing..."));
    setWindowTitle(localized("Print"));
    progressLabel_->setText(QString());
    cancelImageView_->setDelegate(this);
    print();
}

void PrintProgressViewController::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    NotificationCenter::defaultCenter().post(QStringLiteral("disableMiniaturizeButtonNotification"));
    // Indeterminate (it animates while shown) until the job tells its count.
    if (labelCount_)
        progressIndicator_->setRange(0, int(std::min<int64_t>(*labelCount_, INT_MAX)));
    else
        progressIndicator_->setRange(0, 0);
}

void PrintProgressViewController::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    NotificationCenter::defaultCenter().post(QStringLiteral("enableMiniaturizeButtonNotification"));
    progressIndicator_->setRange(0, 1);
}

std::optional<PrintJobParam> PrintProgressViewController::printJobParameter() {
    NGXDocument* doc = document_.data();
    if (!doc) return std::nullopt;
    const PrintImageProviderParameter request = PrintParameterConverter::createPrintImageProviderParameter(
        *doc, CorePrintingImageRegion::printableArea);
    PrintImageProvider::Closures made = printImageProvider_->createPrintImageClosures(request);
    if (!(made.result == PrinterManagerError::success())) return std::nullopt;
    return PrintJobParam{std::move(made.closures), printImageProvider_->createDeleteImageClosure(),
                         PrintParameterConverter::createPrintSettings(*doc)};
}

void PrintProgressViewController::print() {
    const std::optional<QString> deviceName = AppPreferences::Printer::DriverName();
    std::optional<PrintJobParam> param;
    if (deviceName) param = printJobParameter();
    if (!deviceName || !param) {
        // A job that cannot start says so and lets the sheet go, rather than
        // spinning until the user gives up.
        const QPointer<PrintProgressViewController> self(this);
        runOnGUIThread([self] {
            if (self) self->finish(PrinterManagerError::internalError(QString()), 0);
        });
        return;
    }
    const size_t imageCount = param->createImageHandlers.size();
    if (imageCount == 0) {
        // No record or contact chosen (or none there): a job of no page
        // would end as a success with nothing printed.
        const QPointer<PrintProgressViewController> self(this);
        runOnGUIThread([self] {
            if (!self) return;
            self->showAlert(localized("There is no label to print."));
            if (self) self->close();
        });
        return;
    }
    pagesPerLabel_ = std::max<int64_t>(1, param->settings.media.splitCount());
    const QPointer<PrintProgressViewController> self(this);
    QThreadPool& pool = *QThreadPool::globalInstance();
    CrossThread::start(pool, [name = *deviceName, job = std::move(*param), self, imageCount] {
        SDKFacade::print(
            name, job,
            [self, imageCount](PrinterManagerError error) {
                runOnGUIThread([self, error, imageCount] {
                    if (self) self->finish(error, imageCount);
                });
            },
            {[self](bool notAnswering) {
                 runOnGUIThread([self, notAnswering] {
                     if (self) self->showPrinterWait(notAnswering);
                 });
             },
             [self](int64_t printed, int64_t count) {
                 runOnGUIThread([self, printed, count] {
                     if (self) self->showProgress(printed, count);
                 });
             }});
    });
}

void PrintProgressViewController::showPrinterWait(bool notAnswering) {
    if (cancelled_) return;
    // The print goes on waiting within its time-outs: the user learns why it
    // stands still and that Cancel ends it.
    statusLabel_->setText(localized(notAnswering ? "The printer does not answer..." : "Printing..."));
}

void PrintProgressViewController::showProgress(int64_t printedPages, int64_t pageCount) {
    if (pageCount <= 0) return;
    const int64_t labels = std::max<int64_t>(1, pageCount / pagesPerLabel_);
    printedLabels_ = std::min(printedPages / pagesPerLabel_, labels);
    labelCount_ = labels;
    const int64_t current = std::min(printedLabels_ + 1, labels);
    labelCountLabel_->setText(localized("Label %1 of %2").arg(current).arg(labels));
    const int most = int(std::min<int64_t>(labels, INT_MAX));
    progressIndicator_->setRange(0, most);
    progressIndicator_->setValue(int(std::min<int64_t>(printedLabels_, most)));
}

std::optional<QString> PrintProgressViewController::sentLabelsText(bool evenNoneOrAll) const {
    if (!labelCount_) return std::nullopt;
    if (!evenNoneOrAll && (printedLabels_ <= 0 || printedLabels_ >= *labelCount_)) return std::nullopt;
    return localized("%1 of %2 labels were sent to the printer.").arg(printedLabels_).arg(*labelCount_);
}

void PrintProgressViewController::finish(const PrinterManagerError& error, size_t imageCount) {
    // A document closed meanwhile has nothing to advance: the sheet still goes.
    const QPointer<NGXDocument> doc = document_;
    if (doc && error == PrinterManagerError::success()) {
        // Another document's print may be rendering meanwhile.
        const EngineUse use;
        if (doc->ngx().sheet().objectManager().hasNumberingObject() &&
            !AppPreferences::PrintSettings::isNumberingResetAfter()) {
            const auto steps = static_cast<int64_t>(imageCount);
            doc->edit([steps](NGXDocument& d) {
                d.ngx().increaseNumber(steps);
                return true;
            });
        }
        TVLogManager::sendOveloLog(doc.data());
    }
    const QPointer<PrintProgressViewController> self(this);
    if (cancelled_) {
        // Where to take a cancelled print up again is told even when none
        // or all of its labels went out: the label under way when Cancel was
        // clicked may or may not have.
        if (const std::optional<QString> sent = sentLabelsText(true))
            showAlert(localized("Printing was cancelled.") + QLatin1Char('\n') + *sent);
    } else {
        catchPrintProcessError(error);
    }
    if (self) close();
}

void PrintProgressViewController::catchPrintProcessError(const PrinterManagerError& error) {
    std::optional<QString> message = PrintParameterConverter::localizeErrorMessage(error);
    // While no printer model is stored (a printer the engine does not know)
    // the converter tells nothing; a failed job still must not end as if it
    // had printed. The label's own series picks the texts then.
    if (!message) {
        NCWPrinterType series = NCWPrinterType::NX;
        if (NGXDocument* doc = document_.data()) {
            const EngineUse use;
            series = doc->ngx().currentPrinter().printerType();
        }
        message = PrintParameterConverter::localizeErrorMessage(error, series);
    }
    // A job that stopped part way says how far it came, so the user knows
    // which labels to print again.
    if (message)
        if (const std::optional<QString> sent = sentLabelsText()) *message += QLatin1Char('\n') + *sent;
    if (message) showAlert(*message);
}

void PrintProgressViewController::showAlert(const QString& message) {
    if (alertPresenter) alertPresenter(this, message);
}

void PrintProgressViewController::close() {
    const QPointer<PrintProgressViewController> self(this);
    if (auto* d = delegate()) d->printProgressViewControllerDidClose(this);
    if (self) done(QDialog::Accepted);
}

void PrintProgressViewController::mouseTrackingImageViewDidDetectMouse(MouseTrackingImageView*) {
    progressLabel_->setText(localized("Cancel"));
}

void PrintProgressViewController::mouseTrackingImageViewDidLostMouse(MouseTrackingImageView*) {
    progressLabel_->setText(QString());
}

void PrintProgressViewController::mouseTrackingImageViewDidClick(MouseTrackingImageView*) {
    if (cancelled_) return;
    SDKFacade::cancelOperation();
    cancelled_ = true;
    // A page whose sending had begun still reaches the printer whole, so
    // which labels went out is known only once the job has stopped; the
    // sheet stays until then (finish) and tells the count.
    statusLabel_->setText(localized("Cancelling..."));
    cancelImageView_->setEnabled(false);
}
