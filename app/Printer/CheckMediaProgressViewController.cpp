/*
 * Shows a busy bar until a notification named by checkMediaFinishNotification arrives and closes
 * the dialog, so whoever opens it needs to keep no pointer to it.
 */
#include "Printer/CheckMediaProgressViewController.h"

#include "WindowPlacement.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

const QString CheckMediaProgressViewController::checkMediaFinishNotification =
    QStringLiteral("CheckMediaFinishNotification");

CheckMediaProgressViewController::CheckMediaProgressViewController(QWidget* parent)
    : QDialog(parent), checkMediaTextField_(new QLabel(this)), progressIndicator_(new QProgressBar(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(checkMediaTextField_);
    layout->addWidget(progressIndicator_);
    checkMediaTextField_->setText(QCoreApplication::translate("Localizable", "Checking Media  in the Printer"));
    setWindowTitle(checkMediaTextField_->text());
    WindowPlacement::fitTitle(*this);
    progressIndicator_->setRange(0, 0);  // animates while busy
    progressIndicator_->setTextVisible(false);
    // The observer is held as a member so that its callback, which captures this, does not outlive
    // the dialog.
    finished_ = ScopedObserver(checkMediaFinishNotification, nullptr, [this](const Notification&) { closeProgress(); });
}

void CheckMediaProgressViewController::closeProgress() {
    // A range that is no longer empty ends the busy animation before the dialog closes.
    progressIndicator_->setRange(0, 1);
    close();
}
