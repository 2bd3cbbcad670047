// The application shell offscreen: launch with empty folders, the window's
// panes and toggles, the engine language, the retitled menus, the context
// menu, the shortcuts and the pictures.
#include "../AppTestSupport.h"
#include "AppDelegate.h"
#include "MenuAccessKeys.h"
#include "About/EULAViewController.h"
#include "AppPreferences.h"
#include "Database/DatabaseControllerDelegate.h"
#include "Database/Grid/DatabaseDragAndDropViewController.h"
#include "Database/Grid/DatabaseTableViewController.h"
#include "Database/Link/TVDatabaseViewController.h"
#include "Document/DocumentAlerts.h"
#include "Document/DocumentController.h"
#include "Document/NGXDocument.h"
#include "LabelRuler/LabelViewController.h"
#include "LayoutTemplate/CommonLayoutWrapper.h"
#include "MainWindow/LangCode.h"
#include "MainWindow/MainWindowController.h"
#include "TVTestControllerClient.h"
#include "NGXView.h"
#include "Preferences/PreferencesTabViewController.h"
#include "Printer/PrintViewController.h"
#include "Resources/NuvexResources.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QSplitter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Spins the events until the pane's slide has brought it to the width, or five
// seconds went by; gives the width it stopped at.
int shellPaneWidthAfterSlide(QWidget* pane, int width) {
    // The five-second cap turns a stuck slide into a failed width comparison in the caller instead
    // of a run that hangs.
    QElapsedTimer t;
    t.start();
    // The width is tested before any events are handled, so a pane already at its target returns
    // at once. Each pass handles events for at most about 10 ms before the width and the clock are
    // looked at again.
    while (pane->width() != width && t.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return pane->width();
}

// Looks only at the menu's own items, not into submenus, and gives the first match or null. The
// access key mark is taken off before comparing, but the rest must match exactly:
// "Troubleshooting" does not find "Troubleshooting ".
QAction* itemTitled(QMenu* menu, const QString& title) {
    for (QAction* a : menu->actions())
        if (MenuAccessKeys::plainTitle(*a) == title) return a;
    return nullptr;
}

// One delegate and its first window serve the whole suite, so whatever a test leaves changed is
// what the next one finds. That is why tests here put back titles, observers and presenters and
// close the windows they open.
class ShellTest : public ::testing::Test {
protected:
    // The order matters: the folders are redirected before preferences are touched, and
    // preferences are filled in before the delegate launches and reads them. Otherwise the launch
    // could depend on the settings of whoever runs the tests.
    static void SetUpTestSuite() {
        home = new PrefsFolder;
        qputenv("XDG_CONFIG_HOME", home->filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", home->filePath(QStringLiteral("data")).toUtf8());
        home->holdStore();
        // A user who has accepted the agreement already.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
        AppPreferences::initializeAtFirstLaunching();
        AppPreferences::EULA::setLastRevisedVersion(EULAViewController::currentEULAVersion());
        // A start straight into a label, without the layout chooser.
        AppPreferences::General::setLaunchWithNGXOpenDialog(false);
        delegate = new AppDelegate;
        // An empty list launches with no file to open. The events are then run once so that work
        // queued by the launch is done before the first test looks at the window.
        delegate->launch({});
        QApplication::processEvents();
    }
    static void TearDownTestSuite() {
        // Deleted in reverse order of creation, so the preferences folder is still there while the
        // delegate and its windows go down.
        delete delegate;
        delete home;
    }
    // Needs at least one open window, since front() of an empty list is undefined. Tests that open
    // more must close them again, so that the launch window stays the one returned here.
    static MainWindowController* window() { return delegate->windows().front(); }
    static PrefsFolder* home;
    static AppDelegate* delegate;
};
PrefsFolder* ShellTest::home = nullptr;
AppDelegate* ShellTest::delegate = nullptr;

// Checks the state straight after launch, so it stands first in the suite, before other tests
// toggle panes or link a database.
TEST_F(ShellTest, LaunchOpensOneWindowWithItsPanesScaleAndHandles) {
    ASSERT_EQ(delegate->windows().size(), 1u);
    MainWindowController* w = window();
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(w->stackView->count(), 5);
    // The expected widths from left to right: a pane, a one-pixel line, the label view, another
    // line, a pane. The -1 marks the view that takes the remaining space; the loop skips it and it
    // is only required to be wider than 100 below.
    const int widths[] = {220, 1, -1, 1, 280};
    for (int i = 0; i < 5; ++i) {
        if (widths[i] > 0) {
            EXPECT_EQ(w->stackView->itemAt(i)->widget()->width(), widths[i]) << i;
        }
    }
    EXPECT_GT(w->stackView->itemAt(2)->widget()->width(), 100);
    EXPECT_EQ(w->scalePopupButton->currentText(), QStringLiteral("150%"));
    ASSERT_TRUE(w->currentNgxDocument());
    // The same zoom as the popup's "150%", read from the document, so the control and the label
    // must agree.
    EXPECT_EQ(w->currentNgxDocument()->scale(), 1.5);
    EXPECT_EQ(w->currentNgxDocument()->ngx().handleSize(), (DSize{32, 32}));
    EXPECT_TRUE(std::holds_alternative<NGXView::None>(w->currentEditMode()));
    // Hover tracking works before any resize.
    EXPECT_TRUE(w->ngxView()->hasMouseTracking());
    keepScreenshot(w->grab().toImage(), QStringLiteral("document-window"));
}

TEST_F(ShellTest, AFileOpensInOneWindowThatLeavesWithItsDocument) {
    const QString label = home->filePath(QStringLiteral("twice.ngx"));
    // The callback writes to this variable, which therefore lives outside the block. The block
    // destroys the saving document before the file is opened, so the counts taken below do not
    // include it.
    bool saved = false;
    {
        NGXDocument fresh;
        fresh.save(label, false, [&](bool ok) { saved = ok; });
    }
    ASSERT_TRUE(saved);
    // Counts are compared with these starting values rather than with fixed numbers, because the
    // launch window and its document are already there.
    const size_t windowsBefore = delegate->windows().size();
    const size_t documentsBefore = DocumentController::shared().documents().size();

    MainWindowController* opened = delegate->openDocument(label);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(opened->document());
    // The same file by another spelling of its path comes back to that window.
    EXPECT_EQ(delegate->openDocument(label), opened);
    // The extra "./" makes a different string for the same file, so a plain comparison of the
    // paths as given would open a second window here.
    EXPECT_EQ(delegate->openDocument(home->filePath(QStringLiteral("./twice.ngx"))), opened);
    EXPECT_EQ(delegate->windows().size(), windowsBefore + 1);
    EXPECT_EQ(DocumentController::shared().documents().size(), documentsBefore + 1);

    // These pointers turn null when their objects are destroyed, so the loop and the checks below
    // can ask about them after the deletion.
    QPointer<MainWindowController> window(opened);
    QPointer<NGXDocument> document(opened->document());
    opened->close();
    // Up to 50 rounds, ending early once both are gone. Deferred deletions are sent explicitly
    // because processEvents() called outside a running event loop does not carry them out.
    for (int i = 0; i < 50 && (window || document); ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_FALSE(window);
    EXPECT_FALSE(document);
    EXPECT_EQ(delegate->windows().size(), windowsBefore);
    EXPECT_EQ(DocumentController::shared().documents().size(), documentsBefore);
    // Closed, the file opens afresh in a new window.
    MainWindowController* again = delegate->openDocument(label);
    ASSERT_TRUE(again);
    EXPECT_EQ(delegate->windows().size(), windowsBefore + 1);
    // Deleted directly rather than closed, which must also take the document out of the
    // controller: the count is back at its start with no events run in between.
    delete again;
    EXPECT_EQ(DocumentController::shared().documents().size(), documentsBefore);
}

TEST_F(ShellTest, PreferencesItemShowsThePreferencesWindow) {
    QAction* item = delegate->actionFor(QStringLiteral("showPreferences:"));
    ASSERT_TRUE(item);
    item->trigger();
    QApplication::processEvents();
    PreferencesTabViewController* shown = nullptr;
    // The window is not handed back by the menu command, so it is searched for among the visible
    // top-level widgets by type.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<PreferencesTabViewController*>(top); p && p->isVisible()) shown = p;
    ASSERT_TRUE(shown);
    EXPECT_EQ(showPreferencesWindow(), shown);  // one window, raised again
    shown->close();
}

TEST_F(ShellTest, SettingsToggleCollapsesAndRestoresThePaneWithItsTitle) {
    MainWindowController* w = window();
    QAction* item = itemTitled(delegate->viewMenu, QStringLiteral("Label Inspector"));
    ASSERT_TRUE(item);
    // The toggle retitles the action held in this member, so it is pointed at the item whose title
    // is read below.
    w->showLabelSettingMenuItem = item;
    w->toggleSettings(nullptr);
    // The constraint holds the target and is already 0 here, while the pane's real width gets
    // there by sliding. That is why the width is read through the waiting helper and the
    // constraint is not.
    EXPECT_EQ(w->printViewConstraint(), 0);
    EXPECT_EQ(MenuAccessKeys::plainTitle(*item), QStringLiteral("Show Label Settings"));
    EXPECT_EQ(shellPaneWidthAfterSlide(w->printViewController, 0), 0);
    w->toggleSettings(nullptr);
    EXPECT_EQ(MenuAccessKeys::plainTitle(*item), QStringLiteral("Hide Label Settings"));
    EXPECT_EQ(shellPaneWidthAfterSlide(w->printViewController, 220), 220);
    // The toggles leave the item as "Hide Label Settings"; the menu is shared by the suite, so its
    // launch title is put back.
    MenuAccessKeys::setTitle(*item, QStringLiteral("Label Inspector"));

    // A local action stands for the menu item that sends the command, so its check mark can be
    // read without touching the real menu. Two calls take the sidebar from open to 0 and back to
    // 280.
    QAction sidebar;
    w->showObjectSetting(&sidebar);
    EXPECT_FALSE(sidebar.isChecked());
    EXPECT_EQ(w->sidebarConstraint(), 0);
    w->showObjectSetting(&sidebar);
    EXPECT_TRUE(sidebar.isChecked());
    EXPECT_EQ(w->sidebarConstraint(), 280);
}

TEST(LangCode, LocaleLanguageCodesMapToTheEngineIdentifiers) {
    // Region and encoding make no difference in these cases: "fr_CA.UTF-8" gives 1036 and "de_CH"
    // gives 1031. Upper case is accepted, as "EN" shows, and a language without an entry, such as
    // "ko_KR", or an empty code falls back to 1033.
    const std::pair<const char*, int64_t> cases[] = {
        {"pt_PT", 1046}, {"zh_TW", 2052}, {"zh-Hant", 2052}, {"pl_PL", 1045}, {"ko_KR", 1033},
        {"en_GB", 1033}, {"fr_CA.UTF-8", 1036}, {"de_CH", 1031}, {"ja_JP", 1041}, {"es_MX", 1034},
        {"it", 1040}, {"EN", 1033}, {"", 1033}};
    for (const auto& [locale, id] : cases)
        EXPECT_EQ(LangCode::fromCode(LangCode::languageCode(locale)).rawValue(), id) << locale;
    EXPECT_EQ(LangCode::fromRawValue(1033), LangCode(LangCode::ENG));
    // Unlike the lookup by code, the lookup by number has no fallback: an unlisted value gives an
    // empty result instead of 1033.
    EXPECT_FALSE(LangCode::fromRawValue(2057));
    EXPECT_FALSE(LangCode::fromRawValue(0));
    EXPECT_EQ(LangCode(LangCode::POR).rawValue(), 1045);
}

TEST(LangCode, TheLaunchReadsTheLanguageFromTheEnvironment) {
    // Read before anything is changed so that the variables can be put back at the end; other
    // tests run in the same process.
    const QByteArray all = qgetenv("LC_ALL"), messages = qgetenv("LC_MESSAGES"), lang = qgetenv("LANG");
    // Both are cleared so that LANG alone decides in the loop below. A value left from the machine
    // running the test could otherwise win over it.
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    for (const auto& [locale, id] : {std::pair{"pt_PT.UTF-8", 1046}, std::pair{"zh_TW", 2052},
                                     std::pair{"pl_PL", 1045}, std::pair{"ko_KR", 1033}, std::pair{"C", 1033}}) {
        qputenv("LANG", locale);
        EXPECT_EQ(AppDelegate::engineLanguage(), id) << locale;
    }
    // With none of the three variables set the result is the fallback, 1033.
    qunsetenv("LANG");
    EXPECT_EQ(AppDelegate::engineLanguage(), 1033);
    // LC_MESSAGES takes precedence over LANG: the answer is 1036 for fr_FR and not 1031 for de_DE.
    qputenv("LANG", "de_DE");
    qputenv("LC_MESSAGES", "fr_FR");
    EXPECT_EQ(AppDelegate::engineLanguage(), 1036);
    for (const auto& [name, value] : {std::pair{"LC_ALL", all}, std::pair{"LC_MESSAGES", messages}, std::pair{"LANG", lang}}) {
        // A null value means the variable was not set at all, so it is removed again rather than
        // left behind as an empty one.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
}

TEST(TestMode, OnlyAFolderSwitchesItOn) {
    QTemporaryDir config;
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    // Points the configuration folder at an empty temporary one, so the three states checked below
    // (no entry, a file, a folder) depend on nothing else on the machine.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    EXPECT_FALSE(TVTestControllerClient::isTesting());
    QFile file(config.filePath(QStringLiteral("TavimoTest")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(TVTestControllerClient::isTesting());
    // The file has to go first, since mkdir fails when the name is already taken.
    ASSERT_TRUE(QFile::remove(file.fileName()));
    ASSERT_TRUE(QDir(config.path()).mkdir(QStringLiteral("TavimoTest")));
    EXPECT_TRUE(TVTestControllerClient::isTesting());
    qputenv("XDG_CONFIG_HOME", old);
}

TEST(TestMode, AUnitTestHostIsKnownByItsVariableWhateverItsValue) {
    // Presence is recorded apart from the value, because here a variable set to an empty string
    // means something different from one that is not set.
    const bool had = qEnvironmentVariableIsSet("NUVEX_TEST_HOST");
    const QByteArray old = qgetenv("NUVEX_TEST_HOST");
    qunsetenv("NUVEX_TEST_HOST");
    EXPECT_FALSE(AppDelegate::isXCTesting());
    // The empty string is in the list on purpose: it must count as set, so the check cannot be one
    // for a non-empty value.
    for (const char* value : {"", "1", "/tmp/host.conf"}) {
        qputenv("NUVEX_TEST_HOST", value);
        EXPECT_TRUE(AppDelegate::isXCTesting()) << '"' << value << '"';
    }
    if (had)
        qputenv("NUVEX_TEST_HOST", old);
    else
        qunsetenv("NUVEX_TEST_HOST");
}

TEST_F(ShellTest, WithoutAStringTableTitlesFollowTheRetitlingTable) {
    struct Case {
        QMenu* menu;
        const char* title;
    };
    // Pairs of a menu and the exact title one of its own items must have. Spelling, trailing
    // spaces and the single ellipsis character all count, so a title edited in the application has
    // to be edited here in the same way.
    const Case present[] = {{delegate->helpMenu, "About"},
                            {delegate->editMenu, "Open Preference…"},
                            {delegate->fileMenu, "Quit"},
                            {delegate->fileMenu, "New…"},
                            {delegate->databaseMenu, "Open"},
                            {delegate->databaseMenu, "Close"},
                            {delegate->databaseMenu, "Search"},
                            {delegate->databaseMenu, "Merge Fields..."},
                            {delegate->fontMenu, "Larger"},
                            {delegate->fontMenu, "Charcter Spacing"},
                            {delegate->alignMenu, "Align Left"},
                            {delegate->textMenu, "Align Left of Text"},
                            {delegate->helpMenu, "Troubleshooting "},
                            {delegate->helpMenu, "Nuvex Editor Help"},
                            {delegate->insertMenu, "Bar Code"},
                            {delegate->insertMenu, "Calendar"},
                            {delegate->barcodeMenu, "UCC/EAN128"},
                            {delegate->barcodeMenu, "QR Code/Micro QR Code"},
                            {delegate->tableManualMenu, "Set Matrix Number Manually"},
                            {delegate->formatMenu, "Numbering…"},
                            {delegate->layoutMenu, "Rotate Right"},
                            {delegate->layoutMenu, "Align to guide"},
                            {delegate->changeSizeMenu, "Maximum with ratio"},
                            {delegate->viewMenu, "Customize Toolbar"},
                            {delegate->viewMenu, "Zoom"},
                            {delegate->windowMenu, "Zoom"}};
    for (const Case& c : present) EXPECT_TRUE(itemTitled(c.menu, QString::fromUtf8(c.title))) << c.title;
    // Near misses that must find nothing. "Troubleshooting" lacks the trailing space of the title
    // above, and "Numbering..." has three dots where the real title has one ellipsis character.
    for (const Case& c : {Case{delegate->fontMenu, "Kern"}, Case{delegate->alignMenu, "Left"},
                          Case{delegate->helpMenu, "Troubleshooting"}, Case{delegate->formatMenu, "Numbering..."}})
        EXPECT_FALSE(itemTitled(c.menu, QString::fromUtf8(c.title))) << c.title;
    // The sort submenus keep their own titles: the sort command reads them.
    EXPECT_EQ(MenuAccessKeys::plainTitle(delegate->sortAscendingMenu->title()), QStringLiteral("Sort Ascending"));
    EXPECT_EQ(MenuAccessKeys::plainTitle(delegate->insertMenu->title()), QStringLiteral("Insert"));
    EXPECT_FALSE(delegate->sortAscendingMenu->menuAction()->isEnabled());
    // Every window's bar shows the delegate's menus.
    EXPECT_EQ(window()->menuBar()->actions().size(), 10);
}

TEST_F(ShellTest, ContextMenuHasTenItemsAndSixSeparatorsCopiedFromTheBar) {
    QMenu* menu = delegate->contextMenu();
    // Asking twice must give the same menu, so it is built once and kept.
    ASSERT_EQ(menu, delegate->contextMenu());
    QStringList titles;
    int separators = 0;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            ++separators;
        else
            titles << MenuAccessKeys::plainTitle(*a);
    }
    EXPECT_EQ(titles, QStringList({"Cut", "Copy", "Paste", "Group", "Ungroup", "Bring to Front", "Send to Back",
                                   "Align", "Table", "Numbering…"}));
    EXPECT_EQ(separators, 6);
    EXPECT_TRUE(menu->actions().back()->isSeparator());
    QAction* table = itemTitled(menu, QStringLiteral("Table"));
    ASSERT_TRUE(table && table->menu());
    // Submenus are copied as well; the copy is compared with its source by the number of entries,
    // separators included.
    EXPECT_EQ(table->menu()->actions().size(), delegate->tableFormatMenu->actions().size());
    // The copies carry no shortcut. Two enabled actions with the same key in one window are
    // ambiguous to Qt, and the key would then trigger neither.
    EXPECT_TRUE(itemTitled(menu, QStringLiteral("Cut"))->shortcut().isEmpty());
    // A later change to the bar does not reach the copy.
    QAction* cut = itemTitled(delegate->editMenu, QStringLiteral("Cut"));
    // Retitles the bar's item, looks for the old title in the copy, then puts the title back
    // because later tests use the same menu.
    MenuAccessKeys::setTitle(*cut, QStringLiteral("Snip"));
    EXPECT_TRUE(itemTitled(menu, QStringLiteral("Cut")));
    MenuAccessKeys::setTitle(*cut, QStringLiteral("Cut"));
    EXPECT_EQ(NGXView::contextMenuProvider(), menu);
}

// Every menu of the bar and every item in it is reached by Alt and a letter
// of its own within its menu; a title retitled by its state keeps its letter.
TEST_F(ShellTest, EveryMenuAndItemHasAnAccessKeyOfItsOwnWithinItsMenu) {
    // Held in a std::function so that the lambda can call itself for submenus. The second argument
    // collects the path, such as "View > Zoom > ", and is used only in failure messages.
    std::function<void(const QList<QAction*>&, const QString&)> check = [&](const QList<QAction*>& items,
                                                                         const QString& where) {
        // A new set for each level: a letter must be unique within one menu but may be used again
        // in another menu or a submenu.
        QSet<QChar> keys;
        for (QAction* a : items) {
            if (a->isSeparator()) continue;
            // A null character means the text has no access key mark.
            const QChar key = MenuAccessKeys::keyOf(a->text());
            EXPECT_FALSE(key.isNull()) << (where + MenuAccessKeys::plainTitle(*a)).toStdString();
            EXPECT_FALSE(keys.contains(key)) << (where + MenuAccessKeys::plainTitle(*a)).toStdString() << " shares "
                                             << QString(key).toStdString();
            keys.insert(key);
            if (a->menu()) check(a->menu()->actions(), where + MenuAccessKeys::plainTitle(*a) + QStringLiteral(" > "));
        }
    };
    check(window()->menuBar()->actions(), QString());
    EXPECT_EQ(MenuAccessKeys::keyOf(delegate->fileMenu->title()), u'F');
    EXPECT_EQ(MenuAccessKeys::keyOf(delegate->editMenu->title()), u'E');

    QAction* rulers = delegate->actionFor(QStringLiteral("showOrHideRulers:"));
    ASSERT_TRUE(rulers);
    // The letter is taken before two retitlings and compared after them, so a key chosen afresh
    // from each new title would show up as a difference.
    const QChar before = MenuAccessKeys::keyOf(rulers->text());
    MenuAccessKeys::setTitle(*rulers, QStringLiteral("Hide Rulers"));
    MenuAccessKeys::setTitle(*rulers, QStringLiteral("Show Rulers"));
    EXPECT_EQ(MenuAccessKeys::keyOf(rulers->text()), before);
    EXPECT_EQ(MenuAccessKeys::plainTitle(*rulers), QStringLiteral("Show Rulers"));
    // The whole menu is checked again, since a letter kept through retitling must still not clash
    // with its neighbours.
    check(delegate->viewMenu->actions(), QStringLiteral("View > "));
    // An ampersand of a title is shown as it stands, never taken for a mark.
    QMenu menu;
    // Qt reads a lone ampersand in an action's text as the access key mark, so a title containing
    // one must be stored in escaped form. The plain title has to come back unchanged, with S as
    // the key and not the space after the ampersand.
    QAction* a = menu.addAction(QString());
    MenuAccessKeys::setTitle(*a, QStringLiteral("Salt & Pepper"));
    EXPECT_EQ(MenuAccessKeys::plainTitle(*a), QStringLiteral("Salt & Pepper"));
    EXPECT_EQ(MenuAccessKeys::keyOf(a->text()), u'S');
}

// The Window menu lists the label windows under its own items, the one in
// front checked, each with a number for its access key; choosing one brings
// it to the front. It listed none, so the keyboard had no way between them.
TEST_F(ShellTest, TheWindowMenuListsTheLabelWindowsAndBringsTheChosenOneToTheFront) {
    MainWindowController* first = window();
    MainWindowController* second = delegate->newDocument();
    ASSERT_TRUE(second);
    ASSERT_EQ(delegate->windows().size(), 2u);
    // Makes the first window the active one, and waits for it, so that it is known which entry
    // should be checked.
    first->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(first));
    // Emits the signal by hand because the list is brought up to date when the menu is about to
    // open, and no menu is opened here. Window entries are told from the menu's own items by being
    // checkable.
    auto listed = [&] {
        emit delegate->windowMenu->aboutToShow();
        QStringList titles;
        QList<QAction*> items;
        for (QAction* a : delegate->windowMenu->actions())
            if (!a->isSeparator() && a->isCheckable()) {
                titles << a->text();
                items << a;
            }
        return std::make_pair(titles, items);
    };
    const auto [titles, items] = listed();
    // The "[*]" in a window title is Qt's placeholder for the modified mark. The menu's text does
    // not have it, so it is removed before comparing.
    const QString firstTitle = first->windowTitle().remove(QStringLiteral("[*]"));
    const QString secondTitle = second->windowTitle().remove(QStringLiteral("[*]"));
    EXPECT_EQ(titles, (QStringList{QStringLiteral("&1 ") + firstTitle, QStringLiteral("&2 ") + secondTitle}));
    // Stops the test here if the count is wrong, since the lines below index both entries.
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[1]->isChecked());
    items[1]->trigger();
    EXPECT_TRUE(QTest::qWaitForWindowActive(second));
    // Fills the list a second time. Two entries, not four, show that the old ones were replaced,
    // and the check mark has moved to the second window.
    const auto again = listed();
    ASSERT_EQ(again.second.size(), 2) << "listed once, not added to what was there";
    EXPECT_FALSE(again.second[0]->isChecked());
    EXPECT_TRUE(again.second[1]->isChecked());

    // Brings the suite back to one window. The deferred deletion is sent explicitly so that the
    // window is gone before the counts are checked.
    second->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(delegate->windows().size(), 1u);
    EXPECT_EQ(listed().second.size(), 1);
}

TEST_F(ShellTest, ShortcutsAreUniqueAndReachTheirCommands) {
    // Collects keys over all the delegate's actions, counting every alternative key of an action.
    // Portable text gives one spelling, such as "Ctrl+S", whatever the display language.
    QSet<QString> seen;
    for (QAction* a : delegate->allActions())
        for (const QKeySequence& k : a->shortcuts()) {
            const QString text = k.toString(QKeySequence::PortableText);
            EXPECT_FALSE(seen.contains(text)) << text.toStdString() << " twice";
            seen.insert(text);
        }
    // Save As has a key where the desktop gives none (the X11 scheme).
    for (const char* key : {"Ctrl+B", "Ctrl+I", "Ctrl+U", "Ctrl+0", "F1", "Ctrl+S", "Ctrl+Q", "Ctrl+Shift+S"})
        EXPECT_TRUE(seen.contains(QString::fromLatin1(key))) << key;

    // Window shortcuts are only matched for the active window, so the window is made active before
    // any key is sent.
    MainWindowController* w = window();
    w->activateWindow();
    w->raise();
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
    QStringList ran;
    // Records the selector of each command run. It holds a reference to a local list and must
    // therefore be removed before the test ends, as is done at the bottom.
    delegate->performObserver = [&](const QString& s) { ran << s; };
    // Help on a machine without a browser says so: the word is noted, not shown.
    DocumentAlerts::setPresenter([](QWidget*, const QString&) {});
    std::vector<std::pair<QKeySequence, const char*>> presses = {{QKeySequence(Qt::Key_F1), "showHelp:"}};
    // Redo's key is the desktop's: Ctrl+Shift+Z in the X11 scheme (under Xvfb).
    if (QKeySequence::keyBindings(QKeySequence::Redo).contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)))
        presses.emplace_back(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), "redo:");
    // Last: saving an untitled label puts up its dialog.
    presses.emplace_back(QKeySequence(Qt::CTRL | Qt::Key_S), "saveDocument:");
    // Saving an untitled label opens a window-modal dialog: answer nothing.
    for (const auto& [keys, selector] : presses) {
        // Cleared before each press so that the comparison below requires exactly one command, the
        // expected one. A key that ran two commands or none would fail.
        ran.clear();
        QTest::keySequence(w, keys);
        QApplication::processEvents();
        EXPECT_EQ(ran, QStringList{QString::fromLatin1(selector)}) << keys.toString().toStdString();
        // Closes a file dialog the press may have put up. It is window-modal and would keep input
        // from the window if left open.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != w && top->isVisible() && top->isWindow() && top->inherits("QFileDialog")) top->close();
    }
    // Quit is checked by its action alone: pressing it would end the test run.
    EXPECT_EQ(delegate->actionFor(QStringLiteral("terminate:"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    delegate->performObserver = {};
    DocumentAlerts::setPresenter({});
}

TEST(Pictures, EveryListedPictureLoadsAsAnSvg) {
    const QStringList names = nuvexImageNames();
    // The application icon and the 17 toolbar icons come with the list.
    EXPECT_TRUE(names.contains(QStringLiteral("NuvexEditor")));
    // The pattern is anchored at the start, so only names beginning with "Toolbar" are counted.
    EXPECT_EQ(names.filter(QRegularExpression(QStringLiteral("^Toolbar"))).size(), 17);
    for (const QString& name : names) {
        // Each picture is checked twice: that its resource is a readable SVG, and that the lookup
        // by name gives a picture that is not empty.
        QSvgRenderer renderer(QStringLiteral(":/images/%1.svg").arg(name));
        EXPECT_TRUE(renderer.isValid()) << name.toStdString();
        EXPECT_FALSE(nuvexImage(name).isNull()) << name.toStdString();
    }
    for (const char* cursor : {"TVResize000Cursor", "TVResize045Cursor", "TVResize090Cursor", "TVResize135Cursor"}) {
        EXPECT_TRUE(names.contains(QString::fromLatin1(cursor))) << cursor;
        EXPECT_EQ(nuvexImage(QString::fromLatin1(cursor)).size(), QSize(20, 20));
    }
}

// The first window's icons (the application's, the chooser's gear) are drawn
// without Qt's SVG icon plugin, and their pictures are that plugin's, at the
// sizes a window manager or a button asks for and in every mode.
TEST(Pictures, IconsDrawnWithoutThePluginAreThePluginsPictures) {
    // Counts the loaded libraries whose path has the icon plugin folder in it; comparing counts
    // shows whether drawing an icon brought the plugin in.
    const auto iconPluginsLoaded = [] { return librariesLoadedFrom("/iconengines/"); };
    // A test before this one in the same process may have loaded the plugin.
    const int loadedBefore = iconPluginsLoaded();
    initLayoutTemplateResources();
    const QStringList paths = {QStringLiteral(":/images/NuvexEditor.svg"),
                               QStringLiteral(":/LayoutTemplate/TVSettingsIcon.svg")};
    std::vector<QIcon> ours;
    for (const QString& path : paths) ours.push_back(drawnSvgIcon(path));
    // The icons are drawn here, before any QIcon is made from an SVG path. Doing that first could
    // load the plugin and make the count below meaningless.
    for (const QIcon& icon : ours) EXPECT_FALSE(icon.pixmap(QSize(16, 16)).isNull());
    EXPECT_EQ(iconPluginsLoaded(), loadedBefore);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i].toStdString());
        // The reference picture: Qt draws this one through its own SVG icon plugin, and everything
        // below is compared with it.
        const QIcon qt(paths[i]);
        EXPECT_EQ(ours[i].availableSizes(), qt.availableSizes());
        // 100 by 40 is the one size that is not square, so it also covers how a square picture is
        // fitted into an oblong. With two icons, seven sizes and four modes there are 56
        // combinations, each drawn twice.
        for (const QSize size : {QSize(16, 16), QSize(22, 22), QSize(32, 32), QSize(48, 48), QSize(64, 64),
                                 QSize(128, 128), QSize(100, 40)})
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
                SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " mode " << int(mode));
                EXPECT_EQ(ours[i].actualSize(size, mode), qt.actualSize(size, mode));
                // The second asking is answered from what the first drew.
                for (int ask = 0; ask < 2; ++ask)
                    EXPECT_EQ(ours[i].pixmap(size, mode).toImage(), qt.pixmap(size, mode).toImage());
            }
    }
}

}  // namespace

TEST_F(ShellTest, TheWindowHostsTheLabelSettingsAndLinksADroppedDatabase) {
    MainWindowController* w = window();
    EXPECT_TRUE(qobject_cast<PrintViewController*>(w->printViewController));
    auto* pane = w->splitViewController->findChild<DatabaseDragAndDropViewController*>();
    ASSERT_TRUE(pane);
    // The grid and the drop area take turns in the same pane, so there must be no grid yet. A
    // database linked to this window by an earlier test would fail here.
    ASSERT_FALSE(w->splitViewController->findChild<DatabaseTableViewController*>());

    const QString csv = home->filePath(QStringLiteral("Sales.csv"));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The quoted field contains a comma and is still one value, so the last row has two columns
    // like the others.
    file.write("Name,City\nAda,Leeds\nBo,\"Hull, East\"\n");
    // Closed before the drop so that the text is written out to disk when the application reads
    // it.
    file.close();
    auto* link = dynamic_cast<DatabaseControllerDelegate*>(pane->delegate.data());
    ASSERT_TRUE(link);
    // Calls the delegate directly, as the drop area would after a drop, so no drag events have to
    // be made up.
    link->databaseControllerDidGetDropped(csv);
    QApplication::processEvents();
    // The dropped file comes up in the connect sheet, which links it.
    auto* sheet = w->findChild<TVDatabaseViewController*>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->connectDatabaseFile->text(), csv);
    sheet->headerRowContainsFieldNames->setChecked(true);
    // Left off so that the file is read with the usual delimiter and encoding. Only the header row
    // is stated, which makes Name and City field names instead of a record.
    sheet->replaceDelimiterAndFileEncoding->setChecked(false);
    sheet->connectDatabase();
    QApplication::processEvents();
    // Linking gives the document its database and swaps the drop area for the grid. Nothing undoes
    // this, so tests of the suite that run later find the window with a database.
    ASSERT_TRUE(w->document()->database);
    EXPECT_TRUE(w->splitViewController->findChild<DatabaseTableViewController*>());
    EXPECT_FALSE(w->splitViewController->findChild<DatabaseDragAndDropViewController*>());
}

namespace {
// Every insert item names a case of its tag enumeration, each a different one.
TEST_F(ShellTest, InsertItemsCarryTheirCommandsTags) {
    // A menu, a check that a number is a known tag of its kind, and how many different tags the
    // menu must offer. The toolbar's menus are listed beside the bar's, so both must offer equally
    // many.
    struct Menu {
        QMenu* menu;
        std::function<bool(int)> known;
        int count;
    } menus[] = {
        {delegate->arrangeTextMenu, [](int t) { return bool(TagNumber::arrangeText(t)); }, 4},
        {delegate->barcodeMenu, [](int t) { return bool(TagNumber::barcode(t)); }, 19},
        {delegate->symbolMenu, [](int t) { return bool(TagNumber::symbol(t)); }, 11},
        {window()->arrangeTextToolbarMenu, [](int t) { return bool(TagNumber::arrangeText(t)); }, 4},
        {window()->barcodeToolbarMenu, [](int t) { return bool(TagNumber::barcode(t)); }, 19},
    };
    for (const Menu& m : menus) {
        ASSERT_TRUE(m.menu);
        // Being a set, it counts a repeated tag once: two barcode items sharing a tag would leave
        // 18 instead of 19 and fail the count below.
        QSet<int> tags;
        for (QAction* a : m.menu->actions()) {
            EXPECT_TRUE(m.known(a->data().toInt())) << a->text().toStdString();
            tags.insert(a->data().toInt());
        }
        EXPECT_EQ(tags.size(), m.count) << m.menu->title().toStdString();
    }
    // The titles name what the tags make.
    for (QAction* a : delegate->barcodeMenu->actions()) {
        if (MenuAccessKeys::plainTitle(*a) == QStringLiteral("Intelligent Mail Barcode")) {
            EXPECT_EQ(a->data().toInt(), 212);
        }
    }
}
}  // namespace
