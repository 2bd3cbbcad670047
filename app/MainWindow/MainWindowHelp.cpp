// The Help commands: the support pages and the about window.
#include "About/AboutViewController.h"
#include "About/EULAViewController.h"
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
        // Nothing is pending once a document window is up, so the agreement
        // opens to be read, with OK only; one such window at a time.
        QObject::connect(about, &AboutViewController::licenseAgreementRequested, about, [] {
            static QPointer<EULAViewController> agreement;
            if (!agreement) {
                agreement = new EULAViewController;
                agreement->setAttribute(Qt::WA_DeleteOnClose);
            }
            agreement->show();
            agreement->raise();
            agreement->activateWindow();
        });
    }
    about->show();
    about->raise();
    about->activateWindow();
}
