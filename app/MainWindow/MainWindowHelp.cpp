// The Help commands: the support pages and the about window.
#include "About/AboutViewController.h"
#include "About/SupportSite.h"
#include "MainWindow/MainWindowController.h"

// Opens a support page chosen by its LinkPage value, or brings the about window forward; the
// general help command leads to the same page as the support site command.
void MainWindowController::openSupportSite(QObject*) { SupportSite::oepnSupportSite(LinkPage::SupportSite, this); }

void MainWindowController::openTroubleShooting(QObject*) {
    SupportSite::oepnSupportSite(LinkPage::TroubleShooting, this);
}

void MainWindowController::showHelp(QObject*) { SupportSite::oepnSupportSite(LinkPage::SupportSite, this); }

void MainWindowController::orderFrontStandardAboutPanel(QObject*) {
    AboutViewController::orderFront();
}
