// The menus every document window's bar shows, built in code with their
// design titles and retitled in the user's language; the context menu of
// the label view; timestamp titles; the database sort submenus.
#include "AppDelegate.h"

#include "Database/CSVDatabase.h"
#include "Database/Grid/DatabasePane.h"
#include "LayoutTemplate/TVLayoutWindowController.h"
#include "MainWindow/MainWindowController.h"
#include "MenuAccessKeys.h"
#include "MainWindow/TagNumber.h"
#include "NCWDateFormat.h"
#include "NCWNgx.h"
#include "NCWTimeFormat.h"
#include "Object/NCWClipart.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace {

// Stored as data on the two Timestamp items and compared in menuWillOpen with the data of each
// item of an opening menu. An item elsewhere that carried 300 or 301 would be retitled with the
// date or time, so other tags keep clear of both; the arrange text tags run from 100 to 103 and
// the symbol tags from 1000 to 1010.
constexpr int kDateTag = 300;
constexpr int kTimeTag = 301;

// A design title and the command its item runs.
struct MenuCommand {
    // Read as UTF-8, since titles may hold characters such as "…" or "°"; the selector is read as
    // Latin-1.
    const char* title;
    const char* selector;
};

// Looks at the menu's direct items, not inside submenus, and compares the whole plain title, so
// "Underline" does not find "Double Underline". Of two items with one title the first wins; a null
// menu or an unknown title gives null.
QAction* firstItem(QMenu* menu, const QString& title) {
    if (!menu) return nullptr;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && MenuAccessKeys::plainTitle(*a) == title) return a;
    return nullptr;
}

}  // namespace

// The key is the source text itself: translate returns it unchanged when no translation is loaded
// for it, so a missing entry shows up as the key.
QString AppDelegate::L(const char* key) { return QCoreApplication::translate("Localizable", key); }
// The temporary UTF-8 bytes live until the full expression ends, which is long enough for the call
// that reads them.
QString AppDelegate::L(const QString& key) { return L(key.toUtf8().constData()); }

// The selector travels as a property of the action, and perform reads it back from there, as do
// validateMenuItem and actionFor. An item added without this method has no selector and is passed
// over by validation.
QAction* AppDelegate::item(QMenu* menu, const QString& title, const char* selector) {
    QAction* a = menu->addAction(title);
    a->setProperty("selector", QString::fromLatin1(selector));
    // With context_ as the receiver the connection ends when that object goes, so an action that
    // outlives it no longer calls into the delegate.
    QObject::connect(a, &QAction::triggered, context_.get(), [this, a] { perform(a); });
    return a;
}

// Builds each menu once, from the constructor. The titles given here are also the keys by which
// setLanguage finds the items, so a title changed here has to change there too, or the item keeps
// its design text.
void AppDelegate::buildMenus() {
    auto menu = [this](const QString& title) {
        // The delegate owns each menu, submenus included, because QMenu::addMenu and
        // QMenuBar::addMenu leave ownership with the caller. Holding pointers keeps the menus
        // where they are when owned_ grows.
        owned_.push_back(std::make_unique<QMenu>(title));
        QMenu* m = owned_.back().get();
        QObject::connect(m, &QMenu::aboutToShow, context_.get(), [this, m] { menuWillOpen(m); });
        // Enabled states matter only while the menu shows: a shortcut is
        // validated when it runs, so a closed menu leaves its items enabled.
        QObject::connect(m, &QMenu::aboutToHide, context_.get(), [m] {
            // Submenu titles have no selector and are left as they are: Sort Ascending, disabled
            // for want of a database, must not come back enabled because the Database menu closed.
            for (QAction* a : m->actions())
                if (!a->property("selector").toString().isEmpty()) a->setEnabled(true);
        });
        return m;
    };
    // A submenu comes from the same helper as a top menu, so it is owned, validated on opening and
    // re-enabled on closing in the same way.
    auto sub = [&](QMenu* parent, const QString& title) {
        QMenu* m = menu(title);
        parent->addMenu(m);
        return m;
    };
    // Each item names its command outright: a command is a slot of the
    // document window (or one of performOwn's), so a title's spelling never
    // decides what runs.
    auto named = [&](QMenu* m, std::initializer_list<MenuCommand> commands) {
        for (const MenuCommand& c : commands) item(m, QString::fromUtf8(c.title), c.selector);
    };
    // The desktop's bindings; a platform without one for Quit, Save As or
    // Help gets the common key, so the command stays on the keyboard.
    auto keys = [](QAction* a, QKeySequence::StandardKey key) {
        // Sets the bindings the platform lists for the key, which may be several or none. Just the
        // three keys below have a fallback; another key without a binding, Preferences for
        // instance, leaves its item without a shortcut.
        a->setShortcuts(key);
        if (!a->shortcuts().isEmpty()) return;
        if (key == QKeySequence::Quit) a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
        if (key == QKeySequence::SaveAs) a->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
        if (key == QKeySequence::HelpContents) a->setShortcut(QKeySequence(Qt::Key_F1));
    };

    // Left out of barMenus_, so no bar shows it, yet it must exist: setLanguage retitles its items
    // here, and applicationDidFinishLaunching marks its title in test mode.
    nuvexEditorMenu = menu(QStringLiteral("Nuvex Editor"));
    QAction* about = item(nuvexEditorMenu, QStringLiteral("About NuvexEditor"), "orderFrontStandardAboutPanel:");
    QAction* preferences = item(nuvexEditorMenu, QStringLiteral("Preferences…"), "showPreferences:");
    keys(preferences, QKeySequence::Preferences);
    QAction* quit = item(nuvexEditorMenu, QStringLiteral("Quit NuvexEditor"), "terminate:");
    keys(quit, QKeySequence::Quit);

    fileMenu = menu(QStringLiteral("File"));
    keys(item(fileMenu, QStringLiteral("New"), "newDocumentAsWindow:"), QKeySequence::New);
    keys(item(fileMenu, QStringLiteral("Open…"), "openDocument:"), QKeySequence::Open);
    fileMenu->addSeparator();
    // One selector for two kinds of window: perform closes the layout chooser itself when that is
    // active, and otherwise hands the command to the label window.
    keys(item(fileMenu, QStringLiteral("Close"), "performClose:"), QKeySequence::Close);
    keys(item(fileMenu, QStringLiteral("Save"), "saveDocument:"), QKeySequence::Save);
    keys(item(fileMenu, QStringLiteral("Save As…"), "saveDocumentAs:"), QKeySequence::SaveAs);
    revertToMenu = sub(fileMenu, QStringLiteral("Revert To"));
    item(revertToMenu, QStringLiteral("Last Saved Version"), "revertDocumentToSaved:");
    item(revertToMenu, QStringLiteral("Last Opened Version"), "revertDocumentToOpened:");
    fileMenu->addSeparator();
    item(fileMenu, QStringLiteral("Print Preview"), "printPreview:");
    keys(item(fileMenu, QStringLiteral("Print…"), "printLabel:"), QKeySequence::Print);

    editMenu = menu(QStringLiteral("Edit"));
    keys(item(editMenu, QStringLiteral("Undo"), "undo:"), QKeySequence::Undo);
    keys(item(editMenu, QStringLiteral("Redo"), "redo:"), QKeySequence::Redo);
    editMenu->addSeparator();
    keys(item(editMenu, QStringLiteral("Cut"), "cut:"), QKeySequence::Cut);
    keys(item(editMenu, QStringLiteral("Copy"), "copy:"), QKeySequence::Copy);
    keys(item(editMenu, QStringLiteral("Paste"), "paste:"), QKeySequence::Paste);
    keys(item(editMenu, QStringLiteral("Delete"), "delete:"), QKeySequence::Delete);
    keys(item(editMenu, QStringLiteral("Select All"), "selectAll:"), QKeySequence::SelectAll);

    viewMenu = menu(QStringLiteral("View"));
    item(viewMenu, QStringLiteral("Label Inspector"), "showLabelSetting:");
    item(viewMenu, QStringLiteral("Object Inspector"), "showObjectSetting:");
    item(viewMenu, QStringLiteral("Show Rulers"), "showOrHideRulers:");
    // Titled for the unit it switches to by the menu's validation.
    item(viewMenu, QStringLiteral("Unit to mm"), "toggleUnit:");
    zoomMenu = sub(viewMenu, QStringLiteral("Zoom"));
    keys(item(zoomMenu, QStringLiteral("Zoom In"), "view_ZoomIn:"), QKeySequence::ZoomIn);
    keys(item(zoomMenu, QStringLiteral("Zoom Out"), "view_ZoomOut:"), QKeySequence::ZoomOut);
    // Qt has no standard key for actual size, so the shortcut is given outright.
    item(zoomMenu, QStringLiteral("Actual Size"), "view_ActualSize:")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    viewMenu->addSeparator();
    item(viewMenu, QStringLiteral("Show Toolbar"), "toggleToolbarShown:");
    item(viewMenu, QStringLiteral("Customize Toolbar…"), "customizeToolbar:");

    insertMenu = menu(QStringLiteral("Insert"));
    item(insertMenu, QStringLiteral("Text"), "addTextObject:");
    arrangeTextMenu = sub(insertMenu, QStringLiteral("Arrange Text"));
    // The insert items carry their command's tag: the shape, symbology or font.
    int arrangeTag = 100;
    // The tags follow the order of this list, from "Straight Line" at 100 to "Arc" at 103. A title
    // put in the middle would shift the tags after it, and with them what the command receives.
    for (const char* t : {"Straight Line", "Broken Line", "Circle", "Arc"})
        item(arrangeTextMenu, QString::fromUtf8(t), "addArrangeText:")->setData(arrangeTag++);
    barcodeMenu = sub(insertMenu, QStringLiteral("Barcode"));
    // Title and tag come from one table, which setLanguage walks again to retitle the items, so a
    // new symbology needs no change in either loop.
    for (const TagNumber::DesignItem& b : TagNumber::barcodeItems)
        item(barcodeMenu, QString::fromUtf8(b.title), "addBarcode:")->setData(b.tag);
    frameMenu = sub(insertMenu, QStringLiteral("Frame"));
    named(frameMenu, {{"Simple", "insert_Frame_Simple:"},
                      {"Thin Frames", "insert_Frame_ThinFrames:"},
                      {"Thick Frames", "insert_Frame_ThickFrames:"},
                      {"Special", "insert_Frame_Special:"},
                      {"Special2", "insert_Frame_Special2:"},
                      {"Special3", "insert_Frame_Special3:"}});
    item(insertMenu, QStringLiteral("Table"), "addTable:");
    symbolMenu = sub(insertMenu, QStringLiteral("Symbol"));
    // Counted up along the list: "Symbol", the fifth, gets 1004 and "NX Symbol 2", the eleventh,
    // 1010. New fonts belong at the end, so that the existing tags stay.
    int symbolTag = 1000;
    for (const char* t : {"NX Dingbats 1", "NX Dingbats 2", "NX Dingbats 3", "NX Dingbats 4", "Symbol", "Webdings",
                          "Wingdings", "Wingdings 2", "Wingdings 3", "NX Symbol 1", "NX Symbol 2"})
        item(symbolMenu, QString::fromUtf8(t), "addSymbol:")->setData(symbolTag++);
    item(insertMenu, QStringLiteral("Image"), "addImage:");
    // Stays empty here. The categories come from the engine, and menuWillOpen has refillClipArt
    // fetch them when they are first needed.
    clipArtMenu = sub(insertMenu, QStringLiteral("Clip Art"));
    QMenu* timestamp = sub(insertMenu, QStringLiteral("Timestamp"));
    // Both items run one command and differ by tag alone. These titles last until the submenu
    // first opens, when menuWillOpen puts the current date and time in their place.
    item(timestamp, QStringLiteral("Date"), "addTimestamp:")->setData(kDateTag);
    item(timestamp, QStringLiteral("Time"), "addTimestamp:")->setData(kTimeTag);
    // The title is a lookup key, so its spelling has to match the one setLanguage asks for; what
    // the user reads is the text of "Calendar".
    calendarMenu = sub(insertMenu, QStringLiteral("Calender"));
    item(calendarMenu, QStringLiteral("Normal"), "addNormal:");
    item(calendarMenu, QStringLiteral("Single Line"), "addSingleLine:");
    shapeMenu = sub(insertMenu, QStringLiteral("Shape"));
    item(shapeMenu, QStringLiteral("Rectangle"), "addRectObject:");
    item(shapeMenu, QStringLiteral("Rounded Rectangle"), "addRoundRectObject:");
    item(shapeMenu, QStringLiteral("Oval"), "addEllipseObject:");
    item(shapeMenu, QStringLiteral("Polygon"), "addPolygonObject:");
    item(shapeMenu, QStringLiteral("Line"), "addPolyObject:");
    item(shapeMenu, QStringLiteral("Curve"), "addFrameObject:");

    formatMenu = menu(QStringLiteral("Format"));
    fontMenu = sub(formatMenu, QStringLiteral("Font"));
    named(fontMenu, {{"Bold", "format_Bold:"},
                     {"Italic", "format_Italic:"},
                     {"Underline", "format_Underline:"},
                     {"Double Underline", "format_DoubleUnderline:"},
                     {"Strikethrough", "format_Strikethrough:"},
                     {"Double Strikethrough", "format_DoubleStrikethrough:"},
                     {"Outline", "format_Outline:"},
                     {"Shadow Light", "format_ShadowLight:"},
                     {"Shadow", "format_Shadow:"},
                     {"Surround", "format_Surround:"},
                     {"Frameout", "format_Frameout:"},
                     {"Invert Text Colors", "format_InvertTextColors:"},
                     {"Bigger", "format_Bigger:"},
                     {"Smaller", "format_Smaller:"}});
    // Found again by title, since named returns no actions. The result is used without a null
    // check, so these three titles must stay the same as in the list above.
    firstItem(fontMenu, QStringLiteral("Bold"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    firstItem(fontMenu, QStringLiteral("Italic"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    firstItem(fontMenu, QStringLiteral("Underline"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    kernMenu = sub(fontMenu, QStringLiteral("Kern"));
    named(kernMenu, {{"Use Default", "format_UseDefault:"}, {"Tighten", "format_Tighten:"}, {"Loosen", "format_Loosen:"}});
    textMenu = sub(formatMenu, QStringLiteral("Text"));
    named(textMenu, {{"Align Left", "format_AlignLeft:"},
                     {"Align Center", "format_AlignCenter:"},
                     {"Align Right", "format_AlignRight:"},
                     {"Justify", "format_Justify:"}});
    tableFormatMenu = sub(formatMenu, QStringLiteral("Table"));
    item(tableFormatMenu, QStringLiteral("Add Row"), "addRowToTableObject:");
    item(tableFormatMenu, QStringLiteral("Add Column"), "addColumnToTableObject:");
    item(tableFormatMenu, QStringLiteral("Delete Row"), "deleteRowFromTableObject:");
    item(tableFormatMenu, QStringLiteral("Delete Column"), "deleteColumnFromTableObject:");
    tableFormatMenu->addSeparator();
    item(tableFormatMenu, QStringLiteral("Merge Cells"), "mergeSelectedTableCell:");
    item(tableFormatMenu, QStringLiteral("Unmerge Cells"), "unmergeSelectedTableCell:");
    item(tableFormatMenu, QStringLiteral("Equal Height"), "equalHeightOfSelectedTableCell:");
    item(tableFormatMenu, QStringLiteral("Equal Width"), "equalWidthOfSelectedTableCell:");
    // Lies inside the table menu, so localizeMenuItem reaches its item by recursion.
    tableManualMenu = sub(tableFormatMenu, QStringLiteral("Matrix"));
    item(tableManualMenu, QStringLiteral("Manually"), "openManuallSettingView:");
    // Three full stops here, one "…" character in the key setLanguage gives it. The context menu
    // looks for the latter, so it finds this item after setLanguage has run.
    item(formatMenu, QStringLiteral("Numbering..."), "format_Numbering:");
    // The second clip art menu, filled with the same categories as the one under Insert, but with
    // a command that works on a table cell.
    tableCellClipArtMenu = sub(formatMenu, QStringLiteral("Clip Art in Cell"));

    layoutMenu = menu(QStringLiteral("Layout"));
    named(layoutMenu, {{"Group", "layout_Group:"}, {"Ungroup", "layout_Ungroup:"}});
    layoutMenu->addSeparator();
    named(layoutMenu, {{"Bring Forward", "layout_BringForward:"},
                       {"Bring to Front", "layout_BringToFront:"},
                       {"Send Backward", "layout_SendBackward:"},
                       {"Send to Back", "layout_SendToBack:"}});
    layoutMenu->addSeparator();
    alignMenu = sub(layoutMenu, QStringLiteral("Align"));
    named(alignMenu, {{"Left", "layout_Left:"},
                      {"Center", "layout_Center:"},
                      {"Right", "layout_Right:"},
                      {"Top", "layout_Top:"},
                      {"Middle", "layout_Middle:"},
                      {"Bottom", "layout_Bottom:"},
                      {"Align to Print Area", "layout_AlignToPrintArea:"}});
    item(layoutMenu, QStringLiteral("Rotate 90° Right"), "layout_RotateRight:");
    item(layoutMenu, QStringLiteral("Rotate 90° Left"), "layout_RotateLeft:");
    changeSizeMenu = sub(layoutMenu, QStringLiteral("Change Size"));
    named(changeSizeMenu, {{"Larger", "layout_Larger:"},
                           {"Smaller", "layout_Smaller:"},
                           {"Maximum", "layout_Maximum:"},
                           {"Maximum Maintain Ratio", "layout_MaximumMaintainRatio:"}});
    item(layoutMenu, QStringLiteral("Align with Grid"), "layout_AlignWithGuideLine:");

    databaseMenu = menu(QStringLiteral("Database"));
    item(databaseMenu, QStringLiteral("Connect..."), "database_Connect:");
    item(databaseMenu, QStringLiteral("Disconnect"), "database_Disconnect:");
    item(databaseMenu, QStringLiteral("Find"), "database_Search:");
    item(databaseMenu, QStringLiteral("First Record"), "database_FirstRecord:");
    item(databaseMenu, QStringLiteral("Last Record"), "database_LastRecord:");
    // Both sort submenus start empty; reloadDataBaseSortMenuItem fills them from the fields of the
    // database in use.
    sortAscendingMenu = sub(databaseMenu, QStringLiteral("Sort Ascending"));
    sortDescendingMenu = sub(databaseMenu, QStringLiteral("Sort Descending"));
    item(databaseMenu, QStringLiteral("Merge Field..."), "database_MergeField:");
    item(databaseMenu, QStringLiteral("Connect Fields..."), "database_ConnectField:");

    addressBookMenu = menu(QStringLiteral("AddressBook"));
    item(addressBookMenu, QStringLiteral("Insert"), "addressBook_Insert:");
    item(addressBookMenu, QStringLiteral("Merge Field..."), "addressBook_MergeField:");

    windowMenu = menu(QStringLiteral("Window"));
    item(windowMenu, QStringLiteral("Minimize"), "performMiniaturize:");
    item(windowMenu, QStringLiteral("Zoom"), "performZoom:");
    item(windowMenu, QStringLiteral("Bring All to Front"), "arrangeInFront:");
    // Below them, as the platform's window menu does, the label windows by
    // their titles, the one in front checked: a window reached from the
    // keyboard without the window manager's own switcher.
    QObject::connect(windowMenu, &QMenu::aboutToShow, windowMenu, [this] { listWindows(); });

    helpMenu = menu(QStringLiteral("Help"));
    keys(item(helpMenu, QStringLiteral("NuvexEditor Help"), "showHelp:"), QKeySequence::HelpContents);
    item(helpMenu, QStringLiteral("Troubleshooting"), "openTroubleShooting:");
    item(helpMenu, QStringLiteral("Nuvex Support"), "openSupportSite:");

    // The application menu has no place in a Linux menu bar: its About,
    // Preferences… and Quit close the Help, Edit and File menus, as the
    // same actions, so retitling reaches them there too.
    helpMenu->addSeparator();
    // Adding an existing action shares it rather than copying it: text, shortcut and enabled state
    // are the same in both menus, and the menu it was made in still owns it.
    helpMenu->addAction(about);
    editMenu->addSeparator();
    editMenu->addAction(preferences);
    fileMenu->addSeparator();
    fileMenu->addAction(quit);

    // The order is that of the bar from left to right. Access keys, the disabling under the
    // licence agreement and allActions go through this list as well, so a menu missing from it is
    // missed by all of them.
    barMenus_ = {fileMenu, editMenu, viewMenu, insertMenu, formatMenu, layoutMenu,
                 databaseMenu, addressBookMenu, windowMenu, helpMenu};
}

// Rebuilds the list at each opening, so nothing has to keep it in step with windows that open,
// close or change title. The entries carry no selector: they act through their own connection, not
// through perform.
void AppDelegate::listWindows() {
    const char* listed = "nuvexWindowListItem";
    // actions() returns its list by value, so taking entries out of the menu does not disturb the
    // loop.
    for (QAction* a : windowMenu->actions())
        if (a->property(listed).toBool()) {
            windowMenu->removeAction(a);
            a->deleteLater();
        }
    // Comes after the removal, so that entries of the last windows go, and before the separator,
    // so that none is left with nothing under it.
    if (windows_.empty()) return;
    // The separator is marked as well; otherwise each opening would leave one more behind.
    auto mark = [&](QAction* a) {
        a->setProperty(listed, true);
        return a;
    };
    mark(windowMenu->addSeparator());
    // The window that would take a command now, which may be one standing behind another kind of
    // window.
    const MainWindowController* front = activeController();
    int number = 0;
    for (MainWindowController* w : windows_) {
        QString title = w->windowTitle();
        // Drops the "[*]" with which Qt marks the place of the unsaved sign in a window title, and
        // doubles each "&" so that it shows as a character instead of making the next letter an
        // access key.
        title.replace(QStringLiteral("[*]"), QString()).replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Numbered from 1: each its own access key, unlike any of the items above.
        ++number;
        // A second window titled "R&D[*]" reads "&2 R&&D". The title goes in last, so a "%1"
        // within it is not taken for a place to fill. From the tenth window on there is no single
        // digit left, and the title stands alone.
        const QString text = number <= 9 ? QStringLiteral("&%1 %2").arg(number).arg(title) : title;
        QAction* a = mark(windowMenu->addAction(text));
        a->setCheckable(true);
        a->setChecked(w == front);
        // An entry stays in the menu until the next opening and can outlast its window; the
        // pointer is then null and the entry does nothing.
        QPointer<MainWindowController> target(w);
        QObject::connect(a, &QAction::triggered, a, [target] {
            if (!target) return;
            // Raising does not restore a minimised window, so it is brought back to normal first.
            if (target->isMinimized()) target->showNormal();
            target->raise();
            target->activateWindow();
        });
    }
}

// Each bar shows the same QMenu objects, so a retitled or disabled item changes in all windows at
// once. The bars do not own them, which is why the destructor deletes the windows before the menus
// go.
void AppDelegate::installMenus(QMenuBar* bar) const {
    for (QMenu* m : barMenus_) bar->addMenu(m);
}

// Finds by plain title and sets through MenuAccessKeys, so that both ends treat access key marks
// in the same way. Without a match nothing changes.
void AppDelegate::retitle(QMenu* menu, const QString& lookup, const QString& title) {
    if (QAction* a = firstItem(menu, lookup)) MenuAccessKeys::setTitle(*a, title);
}

// Takes each item's present text as its translation key and goes down through the submenus; a
// plain item has no menu, which ends the recursion.
void AppDelegate::localizeMenuItem(QMenu* menu) {
    if (!menu) return;
    for (QAction* a : menu->actions()) {
        // The text must still be free of access key marks here, or the key would not match: hence
        // setLanguage comes before assignAccessKeys at launch.
        a->setText(L(a->text()));
        localizeMenuItem(a->menu());
    }
}

void AppDelegate::refillClipArt() {
    // The category list is asked of a clip art object, and an object needs a document to make it.
    // This one serves for that and goes at the end of the method.
    NCWNgx scratch;
    const std::shared_ptr<NCWObject> object = scratch.sheet().objectManager().newObject(NCWObjectType::CLIPART);
    auto clipart = std::dynamic_pointer_cast<NCWClipart>(object);
    // Leaves before the menus are cleared, so they keep what they held.
    if (!clipart) return;
    const std::vector<std::string> categories = clipart->categoryList();
    clipArtMenu->clear();
    tableCellClipArtMenu->clear();
    for (const std::string& name : categories) {
        // Each category goes into both menus in the same order, with one command for the label and
        // another for the table cell. The names come from the engine and are shown without a
        // lookup in L.
        item(clipArtMenu, QString::fromStdString(name), "addClipArt:");
        item(tableCellClipArtMenu, QString::fromStdString(name), "insertClipArtInCell:");
    }
    // assignAccessKeys ran at launch, when these menus were still empty, so the new items get
    // their keys here.
    MenuAccessKeys::assign(clipArtMenu);
    MenuAccessKeys::assign(tableCellClipArtMenu);
}

// Gives the localised text for a design title of the barcode table. Most titles are their own key;
// the two tested first are not.
QString AppDelegate::barcodeItemText(const char* design) {
    const QLatin1String title(design);
    if (title == QLatin1String("UCC/EAN-128(GS1-128)")) return L("UCC/EAN128");
    // No single key covers both names, so the text is put together from two translations with a
    // slash between them.
    if (title == QLatin1String("QR Code/Micro QR Code")) return L("QR Code") + QLatin1Char('/') + L("Micro QR Code");
    return L(design);
}

// Expects the menus with the design titles buildMenus gave them. Once an item shows a translation
// that differs from its design title, a lookup by that title no longer finds it. At launch it runs
// before assignAccessKeys, which chooses keys from the final texts.
void AppDelegate::setLanguage() {
    // Each step finds a direct item by its design title and gives it the
    // localised text of its key; a missing item is skipped.
    auto same = [&](QMenu* m, std::initializer_list<const char*> titles) {
        // For items whose design title is also their translation key.
        for (const char* t : titles) retitle(m, QString::fromUtf8(t), L(t));
    };
    // For items whose key differs from the design title: the first string finds the item, the
    // second is what gets translated.
    auto as = [&](QMenu* m, const char* lookup, const char* key) { retitle(m, QString::fromUtf8(lookup), L(key)); };
    auto title = [&](QMenu* m, const char* key) { m->setTitle(L(key)); };

    title(nuvexEditorMenu, "Nuvex Editor");
    as(nuvexEditorMenu, "About NuvexEditor", "About");
    as(nuvexEditorMenu, "Preferences…", "Open Preference…");
    as(nuvexEditorMenu, "Hide NuvexEditor", "Hide Nuvex Editor");
    same(nuvexEditorMenu, {"Hide Others", "Show All"});
    as(nuvexEditorMenu, "Quit NuvexEditor", "Quit");
    title(fileMenu, "File");
    as(fileMenu, "New", "New…");
    same(fileMenu, {"Open…", "Close", "Print Preview", "Print…"});
    title(editMenu, "Edit");
    same(editMenu, {"Cut", "Copy", "Paste", "Delete", "Select All"});
    title(viewMenu, "View");
    same(viewMenu, {"Label Inspector", "Object Inspector", "Show Rulers", "Zoom", "Show Toolbar"});
    as(viewMenu, "Customize Toolbar…", "Customize Toolbar");
    same(zoomMenu, {"Zoom In", "Zoom Out", "Actual Size"});
    title(insertMenu, "Insert");
    same(insertMenu, {"Text", "Arrange Text"});
    as(insertMenu, "Barcode", "Bar Code");
    same(insertMenu, {"Frame", "Table", "Symbol", "Image", "Clip Art", "Timestamp"});
    as(insertMenu, "Calender", "Calendar");
    same(insertMenu, {"Shape"});
    for (const TagNumber::DesignItem& b : TagNumber::barcodeItems)
        retitle(barcodeMenu, QString::fromUtf8(b.title), barcodeItemText(b.title));
    same(frameMenu, {"Simple", "Thin Frames", "Thick Frames", "Special", "Special2", "Special3"});
    same(symbolMenu, {"NX Dingbats 1", "NX Dingbats 2", "NX Dingbats 3", "NX Dingbats 4", "Symbol", "Webdings",
                      "Wingdings", "Wingdings 2", "Wingdings 3"});
    // Marks the menus instead of refilling them, which spares the launch a scratch document; the
    // next opening of Insert or Format does the work.
    clipArtMenusStale_ = true;
    same(arrangeTextMenu, {"Straight Line", "Broken Line", "Circle", "Arc"});
    same(calendarMenu, {"Normal", "Single Line"});
    same(shapeMenu, {"Rectangle", "Rounded Rectangle", "Oval", "Polygon", "Line", "Curve"});
    // Has to name the Matrix submenu itself, since retitle does not look below a menu's direct
    // items.
    as(tableManualMenu, "Manually", "Set Matrix Number Manually");
    title(formatMenu, "Format");
    same(formatMenu, {"Font", "Text", "Table"});
    as(formatMenu, "Numbering...", "Numbering…");
    same(fontMenu, {"Bold", "Italic", "Underline", "Double Underline", "Strikethrough", "Double Strikethrough",
                    "Outline", "Shadow Light", "Shadow", "Surround", "Frameout", "Invert Text Colors"});
    as(fontMenu, "Bigger", "Larger");
    same(fontMenu, {"Smaller"});
    as(fontMenu, "Kern", "Charcter Spacing");
    same(kernMenu, {"Use Default", "Tighten", "Loosen"});
    // "Align Left" as a key belongs to the object alignment set further down, so the text commands
    // take keys of their own. Languages may word the two differently.
    as(textMenu, "Align Left", "Align Left of Text");
    as(textMenu, "Align Center", "Align Center of Text");
    as(textMenu, "Align Right", "Align Right of Text");
    same(textMenu, {"Justify"});
    // "Manually" already has its new title by now, and the recursion looks that text up once more;
    // translate hands back unchanged a text it has no entry for.
    localizeMenuItem(tableFormatMenu);
    title(layoutMenu, "Layout");
    same(layoutMenu, {"Group", "Ungroup", "Bring Forward", "Bring to Front", "Send Backward", "Send to Back", "Align"});
    as(layoutMenu, "Rotate 90° Right", "Rotate Right");
    as(layoutMenu, "Rotate 90° Left", "Rotate Left");
    same(layoutMenu, {"Change Size"});
    as(layoutMenu, "Align with Grid", "Align to guide");
    as(alignMenu, "Left", "Align Left");
    as(alignMenu, "Center", "Align Center");
    as(alignMenu, "Right", "Align Right");
    as(alignMenu, "Top", "Align Top");
    as(alignMenu, "Middle", "Align Middle");
    as(alignMenu, "Bottom", "Align Bottom");
    as(alignMenu, "Align to Print Area", "Fit to print area");
    same(changeSizeMenu, {"Larger", "Smaller", "Maximum"});
    as(changeSizeMenu, "Maximum Maintain Ratio", "Maximum with ratio");
    title(databaseMenu, "Database");
    as(databaseMenu, "Connect...", "Open");
    as(databaseMenu, "Disconnect", "Close");
    as(databaseMenu, "Find", "Search");
    same(databaseMenu, {"First Record", "Last Record"});
    // The two sort titles were translated in the constructor, so they go to retitle directly and
    // not through L again.
    retitle(databaseMenu, QStringLiteral("Sort Ascending"), sortAscendingTitle);
    retitle(databaseMenu, QStringLiteral("Sort Descending"), sortDescendingTitle);
    as(databaseMenu, "Merge Field...", "Merge Fields...");
    same(databaseMenu, {"Connect Fields..."});
    title(addressBookMenu, "AddressBook");
    same(addressBookMenu, {"Insert"});
    as(addressBookMenu, "Merge Field...", "Merge Fields...");
    title(windowMenu, "Window");
    same(windowMenu, {"Minimize", "Zoom", "Bring All to Front"});
    title(helpMenu, "Help");
    as(helpMenu, "NuvexEditor Help", "Nuvex Editor Help");
    // The key ends in a space, and translate matches source texts exactly: trimming it would ask
    // for a different entry.
    as(helpMenu, "Troubleshooting", "Troubleshooting ");
    same(helpMenu, {"Nuvex Support"});
}

// An access key has to be unique among the items shown together, so the bar's titles are assigned
// as one set and each menu's items as another.
void AppDelegate::assignAccessKeys() {
    QList<QAction*> titles;
    for (QMenu* m : barMenus_) titles << m->menuAction();
    MenuAccessKeys::assign(titles);
    for (QMenu* m : barMenus_) MenuAccessKeys::assign(m);
}

// Copies what a command needs to run, the selector and the data, along with the text and any
// submenu. Shortcut, tick and enabled state are not copied; a second action with the same shortcut
// would make the key ambiguous.
QAction* AppDelegate::duplicate(QAction* item, QMenu* into) {
    QAction* copy = item->isSeparator() ? into->addSeparator() : into->addAction(item->text());
    if (item->isSeparator()) return copy;
    copy->setProperty("selector", item->property("selector"));
    // Commands shared by several items, such as addBarcode:, tell them apart by this tag.
    copy->setData(item->data());
    if (QMenu* submenu = item->menu()) {
        QMenu* m = duplicate(submenu);
        // setMenu does not take ownership, so the parent is what deletes the copied submenu. The
        // flags are passed along because setParent without them would turn the popup into a plain
        // child widget.
        m->setParent(into, m->windowFlags());
        copy->setMenu(m);
    }
    // The copy sends itself to perform, so it takes the same path as its original. With no
    // delegate alive it is left unconnected.
    if (AppDelegate* app = shared())
        QObject::connect(copy, &QAction::triggered, app->context_.get(), [app, copy] { app->perform(copy); });
    return copy;
}

// Returns a menu without a parent, which the caller must own; the overload for actions does so by
// giving it one.
QMenu* AppDelegate::duplicate(QMenu* menu) {
    auto* copy = new QMenu;
    for (QAction* a : menu->actions()) duplicate(a, copy);
    return copy;
}

// Built at the first request and kept, so it shows the titles as they were then. Its items are
// found by localised title, which requires setLanguage to have run.
QMenu* AppDelegate::contextMenu() {
    if (contextMenu_) return contextMenu_.get();
    auto built = std::make_unique<QMenu>();
    for (const QStringList& group : contextMenuString_) {
        for (const QString& key : group) {
            const QString title = L(key);
            QAction* found = firstItem(editMenu, title);
            // The order decides which menu supplies an item. "Table" is in neither Edit nor
            // Layout, so it comes from Format with its whole submenu of row and cell commands;
            // Insert, which has a "Table" too, is not searched. A title found nowhere is left out.
            if (!found) found = firstItem(layoutMenu, title);
            if (!found) found = firstItem(formatMenu, title);
            if (found) duplicate(found, built.get());
        }
        // Follows the last group too; QMenu by default does not show a separator at the end of a
        // menu.
        built->addSeparator();
    }
    // Its items come from several menus: their keys are given anew, so
    // that no two of them share one.
    std::function<void(QMenu*)> plain = [&](QMenu* m) {
        // Strips the access keys the items brought along, then doubles any "&" left in the plain
        // title, since setText would read a single one as a new mark.
        for (QAction* a : m->actions()) {
            if (!a->isSeparator()) a->setText(QString(MenuAccessKeys::plainTitle(*a)).replace(u'&', QStringLiteral("&&")));
            if (a->menu()) plain(a->menu());
        }
    };
    plain(built.get());
    MenuAccessKeys::assign(built.get());
    // Stored once complete, so the test at the top never hands out a half-built menu.
    contextMenu_ = std::move(built);
    return contextMenu_.get();
}

// Answers for menus about to open and, through perform, for each command about to run, shortcuts
// included. A null item or one without a selector is refused.
bool AppDelegate::validateMenuItem(QAction* item) const {
    const QString selector = item ? item->property("selector").toString() : QString();
    if (selector.isEmpty()) return false;
    // Null when no window of the application is active; the casts below then give null too, and
    // the decision passes to the label window.
    QWidget* key = QApplication::activeWindow();
    // File > New waits while the licence agreement or the layout chooser is
    // the key window: in the chooser a new label is its New tile.
    if (selector == QLatin1String("newDocumentAsWindow:") && key &&
        (key->objectName() == QLatin1String("EULA") || qobject_cast<TVLayoutWindowController*>(key)))
        return false;
    // With the layout chooser in front, a label window's commands would act
    // on a window the user does not see; Close closes the chooser itself.
    if (qobject_cast<TVLayoutWindowController*>(key))
        return isOwnCommand(selector) || selector == QLatin1String("performClose:");
    // The label window that would carry out the command also judges whether it can, so both use
    // the same choice of window.
    if (MainWindowController* c = activeController()) return c->validateMenuItem(item);
    return true;
}

void AppDelegate::menuWillOpen(QMenu* menu) {
    // Before the Insert or Format menu shows its submenus.
    if (clipArtMenusStale_ &&
        (menu == insertMenu || menu == formatMenu || menu == clipArtMenu || menu == tableCellClipArtMenu)) {
        // One refill serves both clip art menus, so a single flag is enough. It is lowered first
        // and raised again by setLanguage.
        clipArtMenusStale_ = false;
        refillClipArt();
    }
    // Read once, so that the date and time items describe the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    for (QAction* a : menu->actions()) {
        // Separators and submenu titles have no selector and keep their state, which leaves the
        // sort submenus as reloadDataBaseSortMenuItem set them.
        if (!a->property("selector").toString().isEmpty()) a->setEnabled(validateMenuItem(a));
        // An item without data gives 0, which matches neither tag.
        const int tag = a->data().toInt();
        if (tag == kDateTag)
            MenuAccessKeys::setTitle(
                *a, now.toString(QString::fromStdString(NCWDateFormat(NCWDateFormat::Y4M2D2_Slash).formatValue())));
        else if (tag == kTimeTag)
            MenuAccessKeys::setTitle(
                *a, now.toString(QString::fromStdString(NCWTimeFormat(NCWTimeFormat::HH_mm).formatValue())));
    }
}

// Rebuilds both sort submenus from the database's fields. Null means no database and leaves them
// empty and disabled. The new items start without a tick, so whoever needs one sets it afterwards.
void AppDelegate::reloadDataBaseSortMenuItem(const CSVDatabase* database) {
    sortAscendingMenu->clear();
    sortDescendingMenu->clear();
    QAction* ascending = sortAscendingMenu->menuAction();
    QAction* descending = sortDescendingMenu->menuAction();
    // Disables the submenu's title in the Database menu, so that an empty submenu cannot be
    // opened.
    ascending->setEnabled(database != nullptr);
    descending->setEnabled(database != nullptr);
    if (!database) return;
    const QStringList names = database->fieldName();
    // Starts at 1, leaving the first field out: three names give two items in each submenu. With
    // one name or none the submenus stay empty.
    for (qsizetype i = 1; i < names.size(); ++i) {
        const QString title = QString(names[i]).replace(u'&', QStringLiteral("&&"));
        // Both items carry the same selector and no tag, so the action itself, which perform
        // passes on as the sender, is what tells field and direction apart.
        item(sortAscendingMenu, title, "database_Sort:")->setCheckable(true);
        item(sortDescendingMenu, title, "database_Sort:")->setCheckable(true);
    }
    MenuAccessKeys::assign(sortAscendingMenu);
    MenuAccessKeys::assign(sortDescendingMenu);
}

// Clears the ticks in both submenus before setting one, so at most one field in one direction is
// ticked. A field without an item leaves none.
void AppDelegate::updateDataBaseSortItemState(const QString& field, bool ascending) {
    for (QMenu* m : {sortAscendingMenu, sortDescendingMenu})
        for (QAction* a : m->actions()) a->setChecked(false);
    if (QAction* a = firstItem(ascending ? sortAscendingMenu : sortDescendingMenu, field)) a->setChecked(true);
}

// The menus are shared by all windows while the sort fields belong to one window's database, so
// they are rebuilt when another window comes to the front.
void AppDelegate::windowDidBecomeMain(QWidget* window) {
    // Done first, so that each early return below leaves the sort submenus empty and disabled
    // rather than showing the previous window's fields.
    reloadDataBaseSortMenuItem(nullptr);
    auto* controller = qobject_cast<MainWindowController*>(window);
    if (!controller || !controller->currentNgxDocument()) return;
    NGXDocument* doc = controller->currentNgxDocument();
    if (!controller->isDatabaseLinked() || !doc->database) return;
    reloadDataBaseSortMenuItem(doc->database.get());
    // The rebuild cleared the ticks: tick again the sort the window's record
    // grid shows, by the position of its first sort column.
    const DatabaseTableViewController* grid = DatabasePane::grid(controller->splitViewController);
    // If the grid, its sort or its model is not there, the fields stay listed without a tick.
    if (!grid || grid->sortDescriptors().isEmpty() || !grid->tableView || !grid->tableView->model()) return;
    const DatabaseSortDescriptor& sort = grid->sortDescriptors().first();
    // The sort names its column by identifier while the menu goes by field name, so the column's
    // position links the two. A key matching column 2 ticks names[2], the second item; column 0
    // has no item, so nothing is ticked.
    const int columns = grid->tableView->model()->columnCount();
    for (int column = 0; column < columns; ++column)
        if (grid->columnIdentifier(column) == sort.key) {
            const QStringList names = doc->database->fieldName();
            // The grid may have more columns than the database has names, so the position is
            // checked before it is used.
            if (column < names.size()) updateDataBaseSortItemState(names[column], sort.ascending);
            return;
        }
}

// Walks the bar's menus in order and goes into a submenu right after listing its title action, so
// the result holds submenu titles as well as commands. Separators are left out.
QList<QAction*> AppDelegate::allActions() const {
    QList<QAction*> out;
    std::function<void(QMenu*)> walk = [&](QMenu* m) {
        for (QAction* a : m->actions()) {
            if (a->isSeparator()) continue;
            // An action can sit in several menus at once; this lists it a single time.
            if (!out.contains(a)) out << a;
            if (a->menu()) walk(a->menu());
        }
    };
    for (QMenu* m : barMenus_) walk(m);
    return out;
}

// Returns the first match in the order of allActions. For a selector that several items share,
// such as addSymbol:, that is the first of them, so the tag has to be checked where it matters. An
// unknown selector gives null.
QAction* AppDelegate::actionFor(const QString& selector) const {
    for (QAction* a : allActions())
        if (a->property("selector").toString() == selector) return a;
    return nullptr;
}
