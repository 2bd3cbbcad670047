// Quit over several edited windows: each asks in turn, and a cancel keeps
// the rest open.
#include "../PrefsFolder.h"
#include "AppDelegate.h"
#include "About/EULAViewController.h"
#include "Document/DocumentController.h"
#include "Document/NGXDocument.h"
#include "MainWindow/MainWindowController.h"
#include "Object/NCWRect.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

// Running out of time is no failure here; the expectations after the call report it. The condition
// is tested before events are processed, so one already met returns at once.
void quitTestWait(const std::function<bool()>& until, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!until() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

class QuitTest : public ::testing::Test {
protected:
    void SetUp() override {
        home.holdStore();
        // A user who has accepted the agreement already.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
        AppPreferences::initializeAtFirstLaunching();
        AppPreferences::EULA::setLastRevisedVersion(EULAViewController::currentEULAVersion());
        AppPreferences::General::setLaunchWithNGXOpenDialog(false);
        delegate = std::make_unique<AppDelegate>();
        delegate->launch({});
        // Counts instead of ending the process, so the test lives on and can tell one quit from
        // several.
        delegate->quitApplication = [this] { ++quits; };
        for (int i = 0; i < 2; ++i) delegate->newDocument();
        // One window comes from launch and two from the loop.
        ASSERT_EQ(delegate->windows().size(), 3u);
        // Every window's label has an object the user has not saved.
        for (MainWindowController* w : delegate->windows()) {
            QAction table;
            table.setData(400);
            w->addTable(&table);
            ASSERT_TRUE(w->document()->isDocumentEdited());
        }
    }
    // The question hook is static and outlives the test, while the lambdas put there refer to the
    // test's local counter. It is cleared before the delegate goes, so that nothing done while
    // closing down can call it.
    void TearDown() override {
        NGXDocument::untitledCloseQuestion = nullptr;
        delegate.reset();
    }

    PrefsFolder home;
    std::unique_ptr<AppDelegate> delegate;
    int quits = 0;
};

}  // namespace

TEST_F(QuitTest, EveryEditedWindowIsAskedAndTheProgramEnds) {
    int asked = 0;
    NGXDocument::untitledCloseQuestion = [&](QWidget*) -> std::optional<QString> {
        ++asked;
        return QString();  // Don't Save
    };
    // Closing may go on in later events, so the count is waited for rather than read straight
    // after.
    delegate->perform(delegate->actionFor(QStringLiteral("terminate:")));
    quitTestWait([&] { return quits > 0; });
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(delegate->windows().empty());
    EXPECT_EQ(quits, 1);
}

TEST_F(QuitTest, CancelOnTheSecondKeepsItAndTheRestOpen) {
    int asked = 0;
    NGXDocument::untitledCloseQuestion = [&](QWidget*) -> std::optional<QString> {
        // An empty optional is the cancel, an empty string lets the window close unsaved. The
        // first call returns the string and the second cancels, so of three windows two remain.
        return ++asked == 2 ? std::nullopt : std::optional<QString>(QString());
    };
    delegate->perform(delegate->actionFor(QStringLiteral("terminate:")));
    quitTestWait([&] { return delegate->windows().size() == 2; });
    // The condition is never true, so events run for the full 200 ms. A quit that wrongly went on
    // after the cancel would show up in the counts below.
    quitTestWait([] { return false; }, 200);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(delegate->windows().size(), 2u);
    EXPECT_EQ(quits, 0);

    // A second Quit asks again, from the window that refused.
    asked = 0;
    // Replaces the cancelling answer, so both remaining windows now agree to close: two questions
    // and a single quit.
    NGXDocument::untitledCloseQuestion = [&](QWidget*) -> std::optional<QString> {
        ++asked;
        return QString();
    };
    delegate->perform(delegate->actionFor(QStringLiteral("terminate:")));
    quitTestWait([&] { return quits > 0; });
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(quits, 1);
}
