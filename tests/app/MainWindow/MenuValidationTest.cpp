// One table of selections and modes against the commands they enable, over a
// real window and document; then titles, checks, Paste and the menus.
#include "../AppTestSupport.h"
#include "AppDelegate.h"
#include "MenuAccessKeys.h"
#include "AppPreferences.h"
#include "Document/DocumentController.h"
#include "LabelRuler/LabelViewController.h"
#include "MainWindow/MainWindowController.h"
#include "NCWDateFormat.h"
#include "NCWNgx.h"
#include "NCWObjectManager.h"
#include "NCWSheet.h"
#include "NGXView.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWCalendar.h"
#include "Object/NCWDatetime.h"
#include "Object/NCWRect.h"
#include "Object/NCWTable.h"
#include "Object/NCWText.h"
#include "Printer/AirPrintService.h"

#include <QAction>
#include <QToolBar>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QScreen>
#include <QTest>

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Puts a real window and document into a known state (selection, edit mode, clipboard, printer,
// undo history) and asks validateMenuItem about an action that carries a "selector" property. The
// return value says whether the command is offered, while titles and checks are written onto the
// action itself. Later tests use the installed menus and the toolbar's barcode menu, where
// aboutToShow triggers the same kind of update. Preferences, clipboard and print flags are shared
// across the process, so a test sets what it relies on before asking. The helper here turns typed
// pointers into the object list that selecting and exporting take.
template <class... T>
NGXDocument::ObjectList sel(const std::shared_ptr<T>&... objects) {
    return NGXDocument::ObjectList{std::shared_ptr<NCWObject>(objects)...};
}

class MenuValidation : public DocumentWindowTest {
protected:
    // Asks with a throwaway action, for tests that need only the yes or no. Use validated() to
    // look at the title or the check.
    bool enabled(const char* selector) {
        QAction a;
        a.setProperty("selector", QString::fromLatin1(selector));
        return window->validateMenuItem(&a);
    }
    // Keeps the action alive so that its title and check can be read after validation. The pointer
    // holds only until the next call, which replaces the action.
    QAction* validated(const char* selector) {
        item_ = std::make_unique<QAction>();
        item_->setProperty("selector", QString::fromLatin1(selector));
        // The window only returns the enabled state; applying it to the action is left to the
        // caller.
        item_->setEnabled(window->validateMenuItem(item_.get()));
        return item_.get();
    }
    NGXView& view() { return *window->labelViewController->ngxView; }

    std::unique_ptr<QAction> item_;
};

}  // namespace

TEST_F(MenuValidation, SelectionKindsDecideTheCommands) {
    auto text = document->createTextObject();
    text->setText("Hello");
    auto date = document->createDateTimeObject(NCWDateFormat(NCWDateFormat::Y4M2D2_Slash).formatId(), true);
    auto calendar = document->createCalendarObject(NCWCalendarFormat::Other2);
    auto barcode = document->createBarcodeObject();
    auto rect = document->createRectObject();
    using L = NGXDocument::ObjectList;
    // Commands in `on` must be offered and those in `off` must not. A command in neither list is
    // simply not tested for that selection.
    struct Case {
        const char* what;
        L selection;
        std::vector<const char*> on, off;
    };
    // The rows differ by kind as well as by number. A text with a barcode can be grouped and
    // aligned because there are two objects, but Bold is off since one of them is not a text, and
    // Bring to Front is off for the pair. "someCommand:" in the first row shows that a selector
    // without a rule of its own stays enabled.
    const std::vector<Case> cases = {
        {"nothing",
         {},
         {"selectAll:", "toggleSettings:", "showOrHideRulers:", "layout_AlignWithGuideLine:", "someCommand:"},
         {"cut:", "copy:", "delete:", "format_Bold:", "layout_Group:", "layout_Left:", "layout_RotateRight:",
          "database_Disconnect:", "database_FirstRecord:"}},
        {"a date alone",
         sel(date),
         {"format_Bold:", "format_Italic:", "format_AlignLeft:", "cut:", "layout_Maximum:"},
         {"format_Underline:", "format_Justify:", "format_UseDefault:", "format_Tighten:", "layout_Group:",
          "layout_Ungroup:"}},
        {"a calendar alone",
         sel(calendar),
         {"format_Bold:", "layout_BringForward:"},
         {"format_Bigger:", "format_Underline:"}},
        {"a text and a barcode",
         sel(text, barcode),
         {"layout_Group:", "layout_Left:", "layout_RotateLeft:"},
         {"layout_Maximum:", "layout_MaximumMaintainRatio:", "format_Bold:", "layout_BringToFront:"}},
        {"a text and a rectangle", sel(text, rect), {"layout_Group:"}, {"format_Bold:", "format_AlignLeft:"}},
        {"a text alone", sel(text), {"format_Underline:", "format_UseDefault:", "format_Bigger:"}, {}},
    };
    for (const Case& c : cases) {
        document->setSelectedObjects(c.selection);
        for (const char* s : c.on) EXPECT_TRUE(enabled(s)) << c.what << ": " << s;
        for (const char* s : c.off) EXPECT_FALSE(enabled(s)) << c.what << ": " << s;
    }
    // Aligning one object needs the print-area setting.
    document->setSelectedObjects(sel(rect));
    // The selected rectangle stays the same for both questions, so only this flag can account for
    // the change. Two objects need no such flag: the text and barcode above could be aligned to
    // each other.
    document->alignToPrintArea = false;
    EXPECT_FALSE(enabled("layout_Left:"));
    document->alignToPrintArea = true;
    EXPECT_TRUE(enabled("layout_Left:"));
    EXPECT_TRUE(validated("layout_AlignToPrintArea:")->isChecked());
}

TEST_F(MenuValidation, EditModesNarrowCutCopyAndDelete) {
    auto text = document->createTextObject();
    text->setText("Hello");
    document->setSelectedObjects(sel(text));
    // The caret alone: nothing to cut, whatever is selected.
    text->setSelection(2, 2);
    // In this mode the characters selected inside the text decide, not the selected object. Equal
    // ends are a caret, so (2, 2) holds nothing to cut, while (1, 3) does.
    view().setEditMode(NGXView::EditText{text, std::nullopt, nullptr, std::nullopt});
    for (const char* s : {"cut:", "copy:", "delete:"}) EXPECT_FALSE(enabled(s)) << s;
    text->setSelection(1, 3);
    for (const char* s : {"cut:", "copy:", "delete:"}) EXPECT_TRUE(enabled(s)) << s;
    // Editing has to end before the table is tried, or the text's rules would still answer.
    view().setEditMode(NGXView::None{});

    auto table = document->createTableObject(2, 2);
    document->setSelectedObjects(sel(table));
    view().setEditMode(NGXView::SelectTableCells{});
    table->selectedCells = {table->cell(1, 1)};
    EXPECT_TRUE(enabled("cut:"));
    EXPECT_TRUE(enabled("insertTextInCell:"));
    EXPECT_FALSE(enabled("mergeSelectedTableCell:"));
    // Both cells of row 1 in a table of 2 by 2. They span two columns, so their widths can be made
    // equal, but only one row, so there are no heights to even out. Deleting their columns would
    // leave no table, whereas deleting their row leaves row 2.
    table->selectedCells = {table->cell(1, 1), table->cell(1, 2)};
    EXPECT_FALSE(enabled("cut:"));
    EXPECT_FALSE(enabled("copy:"));
    EXPECT_TRUE(enabled("mergeSelectedTableCell:"));
    EXPECT_TRUE(enabled("equalWidthOfSelectedTableCell:"));
    EXPECT_FALSE(enabled("equalHeightOfSelectedTableCell:"));
    EXPECT_TRUE(enabled("deleteColumnFromTableObject:") == false);  // the whole width of the table
    EXPECT_TRUE(enabled("deleteRowFromTableObject:"));
    // A copied table cannot go into a cell; a copied text can.
    const auto tableExport = document->ngx().sheet().objectManager().exportObjects(sel(table));
    // The clipboard takes ownership of the data it is given, so each change of content needs a new
    // QMimeData, and this one must not be deleted or used again.
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(TVPasteboardTypeNCWObject), QByteArray::fromStdString(tableExport));
    QApplication::clipboard()->setMimeData(mime);
    EXPECT_FALSE(enabled("paste:"));
    // Exported in the same format as the table, so Paste has to look at what the data holds and
    // not just at its type. The two cells are still selected here.
    const auto textExport = document->ngx().sheet().objectManager().exportObjects(sel(text));
    mime = new QMimeData;
    mime->setData(QString::fromLatin1(TVPasteboardTypeNCWObject), QByteArray::fromStdString(textExport));
    QApplication::clipboard()->setMimeData(mime);
    EXPECT_TRUE(enabled("paste:"));
    // From here on no cell or text is being edited, and Paste is judged for the label as a whole.
    view().setEditMode(NGXView::None{});
    QApplication::clipboard()->setText(QString());
    EXPECT_FALSE(enabled("paste:"));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QApplication::clipboard()->setImage(picture);
    EXPECT_TRUE(enabled("paste:"));
    QApplication::clipboard()->setText(QStringLiteral("x"));
    EXPECT_TRUE(enabled("paste:"));
    EXPECT_EQ(MenuAccessKeys::plainTitle(*validated("paste:")), QStringLiteral("Paste"));
}

// While a text is edited Paste puts characters into it and nothing else, so
// it is offered only for text; it was offered for copied objects or a
// picture too, and then did nothing.
TEST_F(MenuValidation, PasteIntoAnEditedTextNeedsText) {
    auto text = document->createTextObject();
    text->setText("Hello");
    auto rect = document->createRectObject();
    auto& objects = document->ngx().sheet().objectManager();
    // Builds clipboard data as copying objects would: the export in the application's own format,
    // with plain text beside it where `plain` is given. Null leaves the text format out
    // altogether.
    auto own = [](const std::string& exported, const char* plain) {
        auto* mime = new QMimeData;
        mime->setData(QString::fromLatin1(TVPasteboardTypeNCWObject), QByteArray::fromStdString(exported));
        if (plain) mime->setText(QString::fromLatin1(plain));
        return mime;
    };
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    auto* image = new QMimeData;
    image->setImageData(picture);
    auto* plain = new QMimeData;
    plain->setText(QStringLiteral("x"));
    // The first and third rows carry the same object format. What sets them apart is the content
    // and the plain text "Hello" that accompanies the copied text.
    const struct {
        const char* name;
        QMimeData* data;
        bool enabled;
    } cases[] = {
        {"a copied rectangle", own(objects.exportObjects(sel(rect)), nullptr), false},
        {"a picture", image, false},
        {"a copied text", own(objects.exportObjects(sel(text)), "Hello"), true},
        {"plain text", plain, true},
    };
    document->setSelectedObjects(sel(text));
    view().setEditMode(NGXView::EditText{text, std::nullopt, nullptr, std::nullopt});
    for (const auto& c : cases) {
        QApplication::clipboard()->setMimeData(c.data);
        // The edit mode and the selection stay fixed through the loop, so the clipboard alone
        // decides the answer.
        EXPECT_EQ(enabled("paste:"), c.enabled) << c.name;
    }
    view().setEditMode(NGXView::None{});
    // The earlier rectangle data went to the clipboard, which dropped it when the next content
    // came, so it is built again.
    QApplication::clipboard()->setMimeData(own(objects.exportObjects(sel(rect)), nullptr));
    EXPECT_TRUE(enabled("paste:")) << "outside the editing the rectangle pastes";
}

// Undo and Redo are offered only when there is a step to take, and not while
// a text is edited in place (its typing becomes a step when the editing ends).
TEST_F(MenuValidation, UndoAndRedoFollowTheHistory) {
    // The pair holds Undo first, then Redo.
    auto offered = [&] { return std::pair{enabled("undo:"), enabled("redo:")}; };
    EXPECT_EQ(offered(), std::pair(false, false)) << "a new label";
    window->addRectObject(nullptr);
    EXPECT_EQ(offered(), std::pair(true, false)) << "after an insertion";
    window->undo(nullptr);
    EXPECT_EQ(offered(), std::pair(false, true)) << "after undoing it";
    // Puts the rectangle back, so there is a step to undo when the text editing begins. The pair
    // of false below then comes from the editing and not from an empty history.
    window->redo(nullptr);
    window->addTextObject(nullptr);
    ASSERT_TRUE(view().isEditingText());
    EXPECT_EQ(offered(), std::pair(false, false)) << "while a text is edited";
    view().insertText(QStringLiteral("typed"));
    view().stopTextEdit();
    // Redo stays off: the new text came after the redone rectangle, so nothing undone is left to
    // repeat.
    EXPECT_EQ(offered(), std::pair(true, false)) << "once the editing ended";
}

// Hide Toolbar is kept: the next window, as after a restart, opens without
// the toolbar until Show Toolbar brings it back.
TEST_F(MenuValidation, ANewWindowOpensWithTheToolbarAsLastLeft) {
    AppPreferences::Label::setIsToolbarHidden(false);
    // A window made just for this line reads the stored preference as it is built. isHidden() is
    // used because these windows are not shown: isVisible() would be false for the toolbar in
    // either state.
    EXPECT_FALSE(MainWindowController().toolbar->isHidden());
    window->toggleToolbarShown(nullptr);
    // It has to be built after the toggle, since it takes over the preference that the first
    // window has just stored.
    MainWindowController next;
    EXPECT_TRUE(next.toolbar->isHidden());
    // Toggling in the second window stores the preference again, which the third window then picks
    // up.
    next.toggleToolbarShown(nullptr);
    EXPECT_FALSE(MainWindowController().toolbar->isHidden());
}

TEST_F(MenuValidation, TitlesChecksAndPrinterRules) {
    AppPreferences::Label::setIsNeedShowRulers(true);
    // The title names what choosing the item will do, so it is the opposite of the present state:
    // visible rulers give Hide Rulers.
    EXPECT_EQ(MenuAccessKeys::plainTitle(*validated("showOrHideRulers:")), QStringLiteral("Hide Rulers"));
    AppPreferences::Label::setIsNeedShowRulers(false);
    EXPECT_EQ(MenuAccessKeys::plainTitle(*validated("showOrHideRulers:")), QStringLiteral("Show Rulers"));
    // The toolbar item says what it will do.
    window->toolbar->show();
    EXPECT_EQ(MenuAccessKeys::plainTitle(*validated("toggleToolbarShown:")), QStringLiteral("Hide Toolbar"));
    window->toggleToolbarShown(nullptr);
    EXPECT_TRUE(window->toolbar->isHidden());
    EXPECT_EQ(MenuAccessKeys::plainTitle(*validated("toggleToolbarShown:")), QStringLiteral("Show Toolbar"));
    window->toggleToolbarShown(nullptr);
    EXPECT_EQ(MenuAccessKeys::plainTitle(*validated("toggleToolbarShown:")), QStringLiteral("Hide Toolbar"));
    window->printViewHidden = true;
    // One flag drives both checks in opposite directions: with the print view hidden, the label
    // settings are unchecked and the object settings checked.
    EXPECT_FALSE(validated("showLabelSetting:")->isChecked());
    EXPECT_TRUE(validated("showObjectSetting:")->isChecked());
    window->printViewHidden = false;

    // Print Preview opens the same print settings sheet as Print: while
    // another window's sheet or the system print panel is up, a second one
    // would clear their shared flags on closing, with the first still open.
    for (const char* print : {"printLabel:", "loadPrintSettings:", "printPreview:"}) {
        // Adds the command's name to any failure in this round, as the expectations below do not
        // print it.
        SCOPED_TRACE(print);
        AppPreferences::Printer::setPrinter(std::nullopt);
        EXPECT_FALSE(enabled(print));
        // The result of init is dereferenced at once, so the name must be a model it knows.
        AppPreferences::Printer::setPrinter(*NCWPrinter::init("Tavimo HV-600"));
        EXPECT_TRUE(enabled(print));
        // Both calls return references to shared flags, whose addresses let one loop set each in
        // turn. Clearing the first before the second is set proves that either alone blocks the
        // command. A flag left true would also disable printing for whatever runs later in the
        // process. The check in between is an EXPECT, so the reset happens even when it fails.
        for (std::atomic<bool>* shown :
             {&AirPrintService::isPrintSettingsSheetShown(), &AirPrintService::isShowingPrintPanel()}) {
            *shown = true;
            EXPECT_FALSE(enabled(print));
            *shown = false;
        }
        // With both flags down again the command must come back, which shows that the block was
        // not permanent.
        EXPECT_TRUE(enabled(print));
    }
    AppPreferences::Printer::setPrinter(std::nullopt);
    EXPECT_FALSE(enabled("addBarcode:"));
    AppPreferences::Printer::setPrinter(*NCWPrinter::init("Tavimo HV-600"));
    EXPECT_TRUE(enabled("addBarcode:"));

    // Numbering's check is off outside text editing.
    auto text = document->createTextObject();
    document->setSelectedObjects(sel(text));
    QAction* numbering = validated("format_Numbering:");
    EXPECT_FALSE(numbering->isChecked());
}

TEST_F(MenuValidation, OpenMenusShowValidatedItemsAndTheBarcodeMenuWarns) {
    AppDelegate delegate;
    window->show();
    QApplication::setActiveWindow(window.get());
    delegate.installMenus(window->menuBar());
    QAction* group = delegate.actionFor(QStringLiteral("layout_Group:"));
    ASSERT_TRUE(group);
    // An action is found through its menu here, so the cast gives null, and the test stops, if the
    // parent is anything else.
    QMenu* layout = qobject_cast<QMenu*>(group->parent());
    ASSERT_TRUE(layout);
    // Sends the signal by hand, which runs the validation without opening a popup. Nothing is
    // selected, so Group must be off.
    emit layout->aboutToShow();
    EXPECT_FALSE(group->isEnabled());
    emit layout->aboutToHide();
    // Closing the menu enables the item again although nothing is selected. A disabled QAction
    // does not answer its shortcut, so a state left from the last opening would block the shortcut
    // even after the selection had changed.
    EXPECT_TRUE(group->isEnabled());

    QStringList alerts;
    // Stands in for the message box, so no dialog waits for an answer. It captures the local list
    // by reference and is shared by all windows, so it has to be removed before the test returns.
    MainWindowController::alertPresenter = [&](const QString& message, const QStringList&) {
        alerts << message;
        return 0;
    };
    AppPreferences::Printer::setDoneFirstConnect(false);
    emit window->barcodeToolbarMenu->aboutToShow();
    emit window->barcodeToolbarMenu->aboutToShow();
    AppPreferences::Printer::setDoneFirstConnect(true);
    emit window->barcodeToolbarMenu->aboutToShow();
    MainWindowController::alertPresenter = nullptr;
    // Three openings give two alerts: the warning repeats each time until the first connection is
    // recorded, and the third opening adds none.
    EXPECT_EQ(alerts, QStringList(2, QStringLiteral("Connect the printer to use this function.")));

    // The toolbar's symbologies are greyed with the Insert menu's where the
    // printer prints no barcodes, instead of doing nothing when chosen.
    const auto offered = [&] {
        // The enabled states are refreshed when the menu is about to show, so counting before this
        // signal would read the previous printer's result.
        emit window->barcodeToolbarMenu->aboutToShow();
        int on = 0;
        for (QAction* a : window->barcodeToolbarMenu->actions()) on += a->isEnabled();
        return on;
    };
    // An empty menu would make both counts below equal to zero and pass without testing anything.
    ASSERT_FALSE(window->barcodeToolbarMenu->actions().isEmpty());
    AppPreferences::Printer::setPrinter(std::nullopt);
    EXPECT_EQ(offered(), 0);
    AppPreferences::Printer::setPrinter(*NCWPrinter::init("Tavimo HV-600"));
    EXPECT_EQ(offered(), window->barcodeToolbarMenu->actions().size());
}

// What a user sees: the Format menu's Font submenu opened over a window with
// a date selected, Bold offered and Underline greyed out.
TEST(MenuValidationScreenshot, OpenFontMenuShowsTheValidatedItems) {
    // Runs only where a screenshot folder is set, since it opens real windows and waits for them
    // to be drawn.
    if (qEnvironmentVariable("NUVEX_SCREENSHOT_DIR").isEmpty()) GTEST_SKIP() << "no screenshot folder";
    // This test does not use the window fixture, so it prepares the preferences and the label
    // library itself before it creates a window or document.
    PrefsFolder dir;
    dir.holdStore();
    NCWNgx::initializeNGX(1033, "Nuvex Test");
    AppDelegate delegate;
    MainWindowController window;
    NGXDocument* document = DocumentController::shared().newDocument();
    window.setDocument(document);
    auto date = document->createDateTimeObject(NCWDateFormat(NCWDateFormat::Y4M2D2_Slash).formatId(), true);
    document->setSelectedObjects(sel(date));
    window.resize(900, 600);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QTest::qWait(100);
    QMenu* font = delegate.fontMenu;
    ASSERT_TRUE(font);
    // popup() returns at once, unlike exec(), so the test can read the items while the menu is
    // open.
    font->popup(window.mapToGlobal(QPoint(120, 60)));
    QTest::qWait(200);
    auto state = [font](const char* title) {
        for (QAction* a : font->actions())
            if (MenuAccessKeys::plainTitle(*a) == QLatin1String(title)) return a->isEnabled();
        // A missing title is reported as a failure here. The false returned next would otherwise
        // let the Underline check pass for an item that does not exist.
        ADD_FAILURE() << title;
        return false;
    };
    EXPECT_TRUE(state("Bold"));
    EXPECT_FALSE(state("Underline"));
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    // An open menu is a window of its own, so a picture of the main window would miss it. The
    // whole screen is kept where the platform can grab it, and the menu alone otherwise.
    keepScreenshot(screen.isNull() || QGuiApplication::platformName() == QLatin1String("offscreen")
                       ? font->grab().toImage()
                       : screen,
                   QStringLiteral("format-font-menu-open"));
    font->hide();
    window.close();
    // The shared controller holds the document beyond this test, so it is removed by hand, after
    // the window showing it has closed.
    DocumentController::shared().removeDocument(*document);
}
