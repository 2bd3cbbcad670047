// Every item of the menu bar and the context menu reaches a command, and the
// Layout items run theirs when chosen as a user chooses them: by their title.
#include "AppDelegate.h"
#include "MainWindow/MainWindowController.h"
#include "LabelObjectTool/InsertTableObjectViewController.h"
#include "Object/NCWRect.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Installs the real menus on a test window's menu bar and examines them from two sides. A
// recursive walk asks of each leaf item whether its "selector" property names a known command, and
// lookups by visible title are followed by trigger(), as a click would be. Effects are read back
// from the fixture's document, its count of undo steps and the widgets that appear. The menus have
// to be installed before an item is looked up or chosen.
class MenuCommands : public DocumentWindowTest {};

// "Layout > Align > Left" for each item below `menu` without a command.
void menuCommandsUnreached(QMenu* menu, const QString& path, QStringList& out, int& items) {
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        // text() returns a copy, so taking out the '&' mnemonic marks leaves the item's real title
        // alone.
        const QString here = path + QStringLiteral(" > ") + a->text().remove(u'&');
        // An item that opens a submenu is only a step on the path: it is neither counted nor asked
        // for a command.
        if (QMenu* sub = a->menu()) {
            menuCommandsUnreached(sub, here, out, items);
            continue;
        }
        ++items;
        const QString selector = a->property("selector").toString();
        if (!AppDelegate::hasCommand(selector)) out << here + QStringLiteral(" (") + selector + u')';
    }
}

// Looks at one level only and returns the first match. Callers assert the result before using it,
// since a missing title gives null.
QAction* menuCommandsItem(QMenu* menu, const QString& title) {
    for (QAction* a : menu->actions())
        if (a->text().remove(u'&') == title) return a;
    return nullptr;
}

}  // namespace

TEST_F(MenuCommands, EveryItemOfEveryMenuReachesACommand) {
    AppDelegate delegate;
    delegate.installMenus(window->menuBar());
    // The sort submenus fill from a database's fields.
    QStringList unreached;
    int items = 0;
    for (QAction* bar : window->menuBar()->actions())
        if (QMenu* m = bar->menu()) menuCommandsUnreached(m, m->title(), unreached, items);
    menuCommandsUnreached(delegate.contextMenu(), QStringLiteral("context menu"), unreached, items);
    // An empty list of unreached items would also come from walking empty menus, so the count
    // shows that the walk met real items.
    EXPECT_GT(items, 100);
    EXPECT_TRUE(unreached.isEmpty()) << unreached.join(u'\n').toStdString();
    // Selectors are matched by case: with a small t this is not the command that Bring to Front
    // runs. It also shows that hasCommand can answer no.
    EXPECT_FALSE(AppDelegate::hasCommand(QStringLiteral("layout_BringtoFront:")));
}

TEST_F(MenuCommands, LayoutItemsChosenByTitleChangeTheLabel) {
    AppDelegate delegate;
    delegate.setLanguage();
    window->show();
    QApplication::setActiveWindow(window.get());
    delegate.installMenus(window->menuBar());
    auto back = document->createRectObject();
    auto front = document->createRectObject();
    back->setObjRect(DRect(100, 100, 400, 300));
    front->setObjRect(DRect(200, 200, 400, 300));

    QStringList ran;
    delegate.performObserver = [&](const QString& selector) { ran << selector; };
    struct Case {
        QMenu* menu;
        const char* title;
        std::shared_ptr<NCWRect> selected;
        const char* selector;
    };
    // The order matters, because each case must find something to change. From back, front the
    // stack goes to front, back, then back, front, then front, back, and ends as back, front. A
    // move that changed nothing would leave no undo step.
    const Case cases[] = {
        {delegate.layoutMenu, "Bring to Front", back, "layout_BringToFront:"},
        {delegate.layoutMenu, "Send to Back", back, "layout_SendToBack:"},
        {delegate.layoutMenu, "Bring Forward", back, "layout_BringForward:"},
        {delegate.layoutMenu, "Send Backward", back, "layout_SendBackward:"},
    };
    for (const Case& c : cases) {
        document->setSelectedObjects({c.selected});
        QAction* item = menuCommandsItem(c.menu, AppDelegate::L(c.title));
        ASSERT_TRUE(item) << c.title;
        const int before = steps();
        item->trigger();
        // value() gives an empty string for index -1, so a command that never ran fails the
        // comparison instead of reading outside the list.
        EXPECT_EQ(ran.value(ran.size() - 1), QString::fromLatin1(c.selector)) << c.title;
        EXPECT_EQ(steps(), before + 1) << c.title << ": no undo step";
    }

    QAction* fit = menuCommandsItem(delegate.alignMenu, AppDelegate::L("Fit to print area"));
    ASSERT_TRUE(fit);
    const bool was = document->alignToPrintArea;
    fit->trigger();
    EXPECT_EQ(document->alignToPrintArea, !was);
    fit->trigger();
    EXPECT_EQ(document->alignToPrintArea, was);
}

// Insert > Table carries no size of its own: it opens the table chooser, as
// the toolbar's Table button does, rather than doing nothing.
TEST_F(MenuCommands, InsertTableOpensTheTableChooser) {
    AppDelegate delegate;
    delegate.setLanguage();
    window->show();
    QApplication::setActiveWindow(window.get());
    delegate.installMenus(window->menuBar());
    QAction* item = menuCommandsItem(delegate.insertMenu, AppDelegate::L("Table"));
    ASSERT_TRUE(item);
    item->trigger();
    InsertTableObjectViewController* chooser = nullptr;
    // The search covers every top-level widget, so it does not depend on which window or popup
    // holds the chooser.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!chooser) chooser = w->findChild<InsertTableObjectViewController*>();
    ASSERT_TRUE(chooser);
    // Opening the chooser must not insert a table by itself.
    EXPECT_TRUE(document->allObjects(false).empty());
}

// Save As of a label that has a file offers that file's name to change.
TEST_F(MenuCommands, SaveAsStartsFromTheLabelsOwnFileName) {
    const QString label = dir.filePath(QStringLiteral("Shelf Label.ngx"));
    bool saved = false;
    document->save(label, false, [&](bool ok) { saved = ok; });
    // The flag is read right after the call, so the callback has to have run before save()
    // returns.
    ASSERT_TRUE(saved);
    window->saveDocumentAs(nullptr);
    QApplication::processEvents();
    QFileDialog* panel = nullptr;
    // The window may also own hidden dialogs; the visible one is the panel just opened.
    for (QFileDialog* d : window->findChildren<QFileDialog*>())
        if (d->isVisible()) panel = d;
    ASSERT_TRUE(panel);
    // This is the object name Qt gives the name field of its own file dialog; a native panel would
    // have no such child.
    auto* name = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), QStringLiteral("Shelf Label.ngx"));
    EXPECT_EQ(QDir(panel->directory()).absolutePath(), QFileInfo(label).absolutePath());
    panel->reject();
}
