// What a label window keeps across a restart: where the user left it and
// how large, and its toolbar's label-only form. A restart is a new
// application delegate over the settings file the last one wrote.
#include "../PrefsFolder.h"
#include "AppDelegate.h"
#include "About/EULAViewController.h"
#include "AppPreferences.h"
#include "MainWindow/MainWindowController.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

class KeptWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        home.holdStore();
        // A user who has accepted the agreement already.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
        AppPreferences::initializeAtFirstLaunching();
        AppPreferences::EULA::setLastRevisedVersion(EULAViewController::currentEULAVersion());
        AppPreferences::General::setLaunchWithNGXOpenDialog(false);
    }
    void TearDown() override { delegate.reset(); }

    // The program ends and starts again on what it wrote, with one label.
    MainWindowController* restart() {
        delegate.reset();
        AppPreferences::setStoreFile(home.filePath(QStringLiteral("prefs.ini")));
        delegate = std::make_unique<AppDelegate>();
        delegate->launch({});
        if (delegate->windows().size() != 1) return nullptr;
        MainWindowController* w = delegate->windows().front();
        if (!QTest::qWaitForWindowExposed(w)) return nullptr;
        return w;
    }
    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    PrefsFolder home;
    std::unique_ptr<AppDelegate> delegate;
};

// A window moved and resized opened after a restart where the window
// manager puts a new one, and its toolbar was back to icons and controls.
TEST_F(KeptWindowTest, TheFirstWindowOpensWhereAndAsLargeAsItWasLeftWithItsToolbarForm) {
    MainWindowController* first = restart();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isToolbarLabelOnly());
    const QRect area = screenArea();
    // Smaller than it opened, as small as its contents let it be.
    const QSize small = first->minimumSizeHint() + QSize(20, 10);
    ASSERT_LT(small.width(), first->width());
    const QRect left(QPoint(area.left() + 40, area.top() + 50), small);
    first->setGeometry(left);
    QApplication::processEvents();
    first->customizeToolbar(nullptr);
    ASSERT_TRUE(first->isToolbarLabelOnly());

    // A second window steps down from the first and keeps nothing of its own.
    MainWindowController* second = delegate->newDocument();
    ASSERT_TRUE(second);
    EXPECT_NE(second->geometry(), left);
    EXPECT_TRUE(second->isToolbarLabelOnly()) << "one form for every label window";
    second->setGeometry(QRect(area.left() + 100, area.top() + 120, 300, 200));
    QApplication::processEvents();
    second->close();
    QApplication::processEvents();

    MainWindowController* again = restart();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->geometry(), left);
    EXPECT_TRUE(again->isToolbarLabelOnly());
    EXPECT_FALSE(again->scaleToolbarButton->isVisible());
    EXPECT_TRUE(again->toolbar->actions().contains(again->menuFormRepresentation(again->scaleToolbarButton)));
    // Once the first is closed, the next window takes the name and its frame.
    again->customizeToolbar(nullptr);
    const QRect later(QPoint(area.left() + 60, area.top() + 40), small + QSize(30, 20));
    again->setGeometry(later);
    QApplication::processEvents();
    again->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(delegate->windows().empty());
    MainWindowController* next = delegate->newDocument();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->geometry(), later);
    EXPECT_FALSE(next->isToolbarLabelOnly());
    EXPECT_TRUE(next->scaleToolbarButton->isVisible());
}

// The toolbar's context menu offers what the View menu does for it, and what
// it chooses is kept as well; the toolkit's own menu hid the toolbar for the
// one window and run only.
TEST_F(KeptWindowTest, TheToolbarsContextMenuSwitchesItsFormAndShowingAndBothAreKept) {
    MainWindowController* w = restart();
    ASSERT_TRUE(w);
    auto items = [](MainWindowController& window) {
        std::unique_ptr<QMenu> menu(window.createPopupMenu());
        QStringList titles;
        for (QAction* a : menu->actions()) titles << a->text();
        return std::make_pair(std::move(menu), titles);
    };
    {
        auto [menu, titles] = items(*w);
        ASSERT_EQ(titles, (QStringList{QStringLiteral("Hide Toolbar"), QStringLiteral("Customize Toolbar")}));
        menu->actions()[1]->trigger();
        EXPECT_TRUE(w->isToolbarLabelOnly());
        menu->actions()[0]->trigger();
        EXPECT_TRUE(w->toolbar->isHidden());
    }
    EXPECT_EQ(items(*w).second.front(), QStringLiteral("Show Toolbar"));

    MainWindowController* again = restart();
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->isToolbarLabelOnly());
    EXPECT_TRUE(again->toolbar->isHidden());
}

// A kept frame that no longer fits the screen (a smaller screen, or one
// that is gone) is brought onto it; a stored text that is no frame places
// the window as if nothing were kept.
TEST_F(KeptWindowTest, AKeptFrameOffTheScreenOrLargerIsBroughtOntoItAndNonsenseIsIgnored) {
    const QRect area = screenArea();
    struct Row {
        const char* what;
        QString stored;
    };
    const Row rows[] = {
        {"past the right and bottom edges",
         QStringLiteral("%1 %2 300 200").arg(area.right() + 500).arg(area.bottom() + 400)},
        {"larger than the screen", QStringLiteral("0 0 %1 %2").arg(area.width() * 2).arg(area.height() * 2)},
        {"no frame", QStringLiteral("wide and tall")},
        {"no size", QStringLiteral("10 10 0 0")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        delegate.reset();
        AppPreferences::synchronize();
        QSettings(home.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat)
            .setValue(QStringLiteral("Window_Frame_DocumentWindow"), r.stored);
        MainWindowController* w = restart();
        ASSERT_TRUE(w);
        const QRect frame = w->geometry();
        EXPECT_TRUE(area.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        if (std::string(r.what) == "past the right and bottom edges") {
            EXPECT_EQ(frame.size(), QSize(300, 200).expandedTo(w->minimumSizeHint()));
        }
    }
}

}  // namespace
