// A first launch with empty folders: the licence agreement comes first, no
// document gets a window until it is accepted, and accepting opens them.
#include "../AppTestSupport.h"
#include "About/EULAViewController.h"
#include "AppDelegate.h"
#include "Document/DocumentController.h"
#include "Document/NGXDocument.h"
#include "LayoutTemplate/TVLayoutWindowController.h"
#include "MainWindow/MainWindowController.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

// Launches the application delegate on empty folders and follows the licence agreement to its
// possible ends: accepted, declined or destroyed. While the agreement is up, no label window opens
// and the File menu is disabled; accepting stores the revision, then shows the waiting document
// or, if there is none, the layout chooser. The agreement window and the document list are shared
// statics that outlive a test, so the fixture clears them itself. The stored revision is read from
// the settings file by a separate Python process, which shows what really reached the disk.
class LaunchAgreement : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            // The old value is saved before it is overwritten, so that TearDown can put it back
            // for later tests.
            saved.emplace_back(v, qgetenv(v));
            qputenv(v, home.filePath(QString::fromLatin1(v)).toUtf8());
        }
        home.holdStore();
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
        // Made last, so that the delegate already finds the redirected folders, the held settings
        // store and the version.
        delegate = std::make_unique<AppDelegate>();
    }
    void TearDown() override {
        // Null if the window is already gone, as it is after agreeing, and deleting null does
        // nothing.
        delete EULAViewController::launchWindowController.data();
        delegate.reset();
        // Documents left in the shared controller would reach the next test, and the one without a
        // waiting label expects none.
        for (NGXDocument* d : DocumentController::shared().documents()) DocumentController::shared().removeDocument(*d);
        for (const auto& [name, value] : saved) qputenv(name, value);
    }
    std::optional<QString> storedRevision() {
        // Pending settings must be written out first, because the script sees only the file. Its
        // print adds a line end, so a stored 0 comes back as "0\n".
        AppPreferences::synchronize();
        return runPython(QStringLiteral("import configparser,sys\nc=configparser.ConfigParser()\nc.read(sys.argv[1])\n"
                                        "print(c.get('General','EULA_LastRevised'))"),
                         {home.filePath(QStringLiteral("prefs.ini"))});
    }
    PrefsFolder home;
    std::vector<std::pair<const char*, QByteArray>> saved;
    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(LaunchAgreement, AgreeingOpensTheWaitingDocumentsWindow) {
    delegate->launch({});
    EULAViewController* eula = EULAViewController::launchWindowController;
    ASSERT_TRUE(eula);
    EXPECT_TRUE(eula->isVisible());
    EXPECT_TRUE(delegate->windows().empty());
    EXPECT_FALSE(delegate->fileMenu->menuAction()->isEnabled());
    EXPECT_EQ(storedRevision(), QStringLiteral("0\n"));

    // A label opened while the agreement waits gets no window yet.
    NGXDocument* waiting = DocumentController::shared().newDocument();
    // Refused for now, yet the document stays with the controller and is found there after
    // agreeing.
    EXPECT_FALSE(delegate->showDocument(waiting));

    QScrollBar* bar = eula->eulaTextView->verticalScrollBar();
    // The button for agreeing is usable once the text has been scrolled to its end.
    bar->setValue(bar->maximum());
    ASSERT_TRUE(eula->okButton->isEnabled());
    eula->okButton->click();
    EXPECT_EQ(storedRevision(), QStringLiteral("1\n"));
    ASSERT_EQ(delegate->windows().size(), 1u);
    // The window must show the very document that waited, not a fresh blank one.
    EXPECT_EQ(delegate->windows().front()->document(), waiting);
    EXPECT_TRUE(delegate->fileMenu->menuAction()->isEnabled());
    EXPECT_FALSE(EULAViewController::launchWindowController);
}

TEST_F(LaunchAgreement, AgreeingWithNothingWaitingShowsTheLayoutChooser) {
    // Whatever the start-up setting says.
    AppPreferences::General::setLaunchWithNGXOpenDialog(false);
    delegate->launch({});
    EULAViewController* eula = EULAViewController::launchWindowController;
    ASSERT_TRUE(eula);
    eula->eulaTextView->verticalScrollBar()->setValue(eula->eulaTextView->verticalScrollBar()->maximum());
    eula->okButton->click();
    EXPECT_TRUE(delegate->windows().empty());
    EXPECT_TRUE(DocumentController::shared().documents().empty());
    ASSERT_TRUE(TVLayoutWindowController::launchWindowController());
    EXPECT_TRUE(TVLayoutWindowController::launchWindowController()->isVisible());
    // Closed here because TearDown deals only with the agreement, the delegate and the documents.
    TVLayoutWindowController::closeAll();
}

TEST_F(LaunchAgreement, AnAgreementShownAfterItsDelegateIsGoneCallsNothingOfIt) {
    delegate->launch({});
    ASSERT_TRUE(EULAViewController::launchWindowController);
    delete EULAViewController::launchWindowController.data();
    delegate.reset();
    // Both hooks are static and lead into the delegate, so they have to be empty once it is
    // destroyed.
    EXPECT_FALSE(EULAViewController::enableMainMenu);
    EXPECT_FALSE(EULAViewController::didAgree);
    // Made as a later window makes it: its menu hook used to reach the
    // delegate's menus, freed above.
    EULAViewController agreement;
    // Nothing is asserted about showing and hiding; the test passes if neither calls into the
    // destroyed delegate.
    agreement.show();
    agreement.hide();
}

TEST_F(LaunchAgreement, DisagreeStoresNothing) {
    delegate->launch({});
    EULAViewController* eula = EULAViewController::launchWindowController;
    ASSERT_TRUE(eula);
    eula->disagreeButton->click();
    EXPECT_EQ(storedRevision(), QStringLiteral("0\n"));
    // With the revision still at 0, the agreement is due again at the next launch.
    EXPECT_TRUE(EULAViewController::isNeedShow());
}

}  // namespace
