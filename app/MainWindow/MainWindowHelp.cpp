// The Help commands: the support pages and the about window.
#include "About/AboutViewController.h"
#include "About/SupportSite.h"
#include "MainWindow/MainWindowController.h"

#include <QPointer>

void MainWindowController::openSupportSite(QObject*) { SupportSite::oepnSupportSite(LinkPage::SupportSite, this); }

void MainWindowController::openTroubleShooting(QObject*) {
    SupportSite::oepnSupportSite(LinkPage::TroubleShooting, this);
}

void MainWindowController::showHelp(QObject*) { SupportSite::oepnSupportSite(LinkPage::SupportSite, this); }

void MainWindowController::orderFrontStandardAboutPanel(QObject*) {
    // One about window for the application, brought forward when asked again.
    static QPointer<AboutViewController> about;
    if (!about) {
        about = new AboutViewController;
        about->setAttribute(Qt::WA_DeleteOnClose);
    }
    about->show();
    about->raise();
    about->activateWindow();
}
