// The start-up and File > New through the layout chooser: one chooser at a
// time, and a label that shows its window closes it.
#include "../AppTestSupport.h"
#include "About/EULAViewController.h"
#include "AppDelegate.h"
#include "Document/DocumentController.h"
#include "LayoutTemplate/TVLayoutWindowController.h"
#include "MainWindow/MainWindowController.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class LaunchChooser : public PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            saved.emplace_back(v, qgetenv(v));
            qputenv(v, dir.filePath(QString::fromLatin1(v)).toUtf8());
        }
        // A user who has accepted the agreement and launched before.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
        AppPreferences::initializeAtFirstLaunching();
        AppPreferences::EULA::setLastRevisedVersion(EULAViewController::currentEULAVersion());
        delegate = std::make_unique<AppDelegate>();
    }
    void TearDown() override {
        TVLayoutWindowController::closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delegate.reset();
        for (NGXDocument* d : DocumentController::shared().documents()) DocumentController::shared().removeDocument(*d);
        for (const auto& [name, value] : saved) qputenv(name, value);
        PrefsTest::TearDown();
    }
    static size_t choosers() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return TVLayoutWindowController::openWindows().size();
    }
    std::vector<std::pair<const char*, QByteArray>> saved;
    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(LaunchChooser, StartShowsTheChooserOrALabelBySetting) {
    AppPreferences::General::setLaunchWithNGXOpenDialog(false);
    delegate->launch({});
    EXPECT_EQ(delegate->windows().size(), 1u);
    EXPECT_EQ(choosers(), 0u);

    for (MainWindowController* w : std::vector<MainWindowController*>(delegate->windows())) delete w;
    for (NGXDocument* d : DocumentController::shared().documents()) DocumentController::shared().removeDocument(*d);
    AppPreferences::General::setLaunchWithNGXOpenDialog(true);
    delegate->launch({});
    EXPECT_TRUE(delegate->windows().empty());
    EXPECT_EQ(choosers(), 1u);
}

TEST_F(LaunchChooser, NewRaisesTheOpenChooserAndANewLabelClosesIt) {
    delegate->newDocumentAsWindow();
    ASSERT_EQ(choosers(), 1u);
    TVLayoutWindowController* chooser = TVLayoutWindowController::openWindows().front();
    delegate->newDocumentAsWindow();
    ASSERT_EQ(choosers(), 1u);
    EXPECT_EQ(TVLayoutWindowController::openWindows().front(), chooser);

    // The New tile: a blank label in a window of its own, and no chooser.
    chooser->contentViewController()->clickKindItem(0);
    EXPECT_EQ(delegate->windows().size(), 1u);
    EXPECT_EQ(choosers(), 0u);
}

// File > New waits while the chooser or the licence agreement is the key
// window; from there a new label is the chooser's New tile, not a second
// chooser or a label behind the user's back.
TEST_F(LaunchChooser, NewWaitsWhileTheChooserOrTheAgreementIsInFront) {
    QAction item;
    item.setProperty("selector", QStringLiteral("newDocumentAsWindow:"));
    QApplication::setActiveWindow(nullptr);
    EXPECT_TRUE(delegate->validateMenuItem(&item));
    delegate->newDocumentAsWindow();
    ASSERT_EQ(choosers(), 1u);
    TVLayoutWindowController* chooser = TVLayoutWindowController::openWindows().front();
    QApplication::setActiveWindow(chooser);
    ASSERT_EQ(QApplication::activeWindow(), chooser);
    EXPECT_FALSE(delegate->validateMenuItem(&item));
    delegate->perform(&item);
    EXPECT_TRUE(delegate->windows().empty()) << "no label starts behind the chooser";
    EXPECT_EQ(choosers(), 1u);
    // Reached all the same (a shortcut of another window), it raises the
    // chooser and starts nothing.
    delegate->newDocumentAsWindow();
    EXPECT_TRUE(delegate->windows().empty());
    EXPECT_EQ(choosers(), 1u);
    chooser->close();
    QApplication::setActiveWindow(nullptr);

    EULAViewController agreement;
    agreement.show();
    QApplication::setActiveWindow(&agreement);
    ASSERT_EQ(QApplication::activeWindow(), &agreement);
    EXPECT_FALSE(delegate->validateMenuItem(&item));
    agreement.hide();
    QApplication::setActiveWindow(nullptr);
    EXPECT_TRUE(delegate->validateMenuItem(&item));
}

// Ctrl+W in the chooser closes the chooser, not the label window behind it:
// a chooser opened by mistake goes again without the mouse.
TEST_F(LaunchChooser, CloseInTheChooserClosesItAndLeavesTheLabel) {
    delegate->newDocumentAsWindow();
    TVLayoutWindowController::openWindows().front()->contentViewController()->clickKindItem(0);
    ASSERT_EQ(delegate->windows().size(), 1u);
    MainWindowController* label = delegate->windows().front();
    delegate->newDocumentAsWindow();
    ASSERT_EQ(choosers(), 1u);
    TVLayoutWindowController* chooser = TVLayoutWindowController::openWindows().front();
    QApplication::setActiveWindow(chooser);
    ASSERT_EQ(QApplication::activeWindow(), chooser);
    QAction close;
    close.setProperty("selector", QStringLiteral("performClose:"));
    EXPECT_TRUE(delegate->validateMenuItem(&close));
    delegate->perform(&close);
    EXPECT_EQ(choosers(), 0u);
    ASSERT_EQ(delegate->windows().size(), 1u);
    EXPECT_EQ(delegate->windows().front(), label);
    EXPECT_TRUE(label->isVisible());
}

}  // namespace
