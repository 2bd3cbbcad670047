#pragma once
// The sheet shown while a label prints on an SDK printer: it builds the job
// from the document and the stored print settings as soon as it is loaded,
// spins until the job ends, offers a cancel image, moves the numbering on
// after a success, shows the failure's text, and then closes.
#include "Print/Dialogs/MouseTrackingImageView.h"
#include "WeakDelegate.h"
#include "Print/Images/PrintImageProvider.h"
#include "Printer/PrintRecords.h"
#include "Printer/PrinterManagerError.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>

class NGXDocument;
class PrintProgressViewController;
class QLabel;
class QProgressBar;

class PrintProgressViewControllerDelegate : public DelegateLifetime {
public:
    virtual void printProgressViewControllerDidClose(PrintProgressViewController* controller) = 0;
};

class PrintProgressViewController : public QDialog, public MouseTrackingImageViewDelegate {
    Q_OBJECT
public:
    explicit PrintProgressViewController(QWidget* parent = nullptr);
    ~PrintProgressViewController() override;

    NGXDocument* document() const { return document_.data(); }
    void setDocument(NGXDocument* document) { document_ = document; }
    PrintProgressViewControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(PrintProgressViewControllerDelegate* delegate) { delegate_ = delegate; }

    // The texts, the cancel image's delegate, and the start of the job.
    void viewDidLoad();

    QLabel* statusLabel() const { return statusLabel_; }
    QLabel* progressLabel() const { return progressLabel_; }
    // "Label 7 of 50": the label being printed, once the job has begun.
    QLabel* labelCountLabel() const { return labelCountLabel_; }
    MouseTrackingImageView* cancelImageView() const { return cancelImageView_; }
    QProgressBar* progressIndicator() const { return progressIndicator_; }

    // Every alert of the sheet goes through it (window-modal, one "OK"
    // button, shown until answered); tests put their own in.
    using AlertPresenter = std::function<void(QWidget* parent, const QString& message)>;
    static AlertPresenter alertPresenter;

    void mouseTrackingImageViewDidDetectMouse(MouseTrackingImageView* view) override;
    void mouseTrackingImageViewDidLostMouse(MouseTrackingImageView* view) override;
    void mouseTrackingImageViewDidClick(MouseTrackingImageView* view) override;

    // Escape and the window's close button leave the sheet: it goes when the
    // job has ended, and the cancel image is the way to end it sooner.
    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::optional<PrintJobParam> printJobParameter();
    void print();
    // The status line while the printer leaves the job waiting, and
    // "Printing..." again once it answers.
    void showPrinterWait(bool notAnswering);
    // The job's pages printed so far and its page count, as labels.
    void showProgress(int64_t printedPages, int64_t pageCount);
    // "6 of 50 labels were sent to the printer." for a job that ended with
    // some of its labels printed (or, with `evenNoneOrAll`, any job that
    // counted its labels), none otherwise. The count is of labels that
    // reached the printer whole, as the job tells once it has stopped.
    std::optional<QString> sentLabelsText(bool evenNoneOrAll = false) const;
    // The end of a job, on the GUI thread: the numbering advance, the alert
    // (answered before the sheet goes), then the close.
    void finish(const PrinterManagerError& error, size_t imageCount);
    void catchPrintProcessError(const PrinterManagerError& error);
    void showAlert(const QString& message);
    void close();

    QLabel* statusLabel_;
    QLabel* progressLabel_;
    QLabel* labelCountLabel_;
    MouseTrackingImageView* cancelImageView_;
    QProgressBar* progressIndicator_;
    std::shared_ptr<PrintImageProvider> printImageProvider_;
    WeakDelegate<PrintProgressViewControllerDelegate> delegate_;
    QPointer<NGXDocument> document_;
    // Every label a page, or as many as the medium splits it in.
    int64_t pagesPerLabel_ = 1;
    // As the job last told: none before its first page.
    int64_t printedLabels_ = 0;
    std::optional<int64_t> labelCount_;
    // Cancel was clicked: the sheet waits for the job to stop, says what
    // went out and closes.
    bool cancelled_ = false;
};
