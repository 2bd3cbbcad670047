// The Cell tab in a document window with the real panels: the segments for
// what the selected cells hold, the stored page per kind shared with the
// sidebar, the object menu's commands and the hosted pages in cell mode.
#include "LayoutPanelsTestSupport.h"
#include "AppPreferencesStore.h"
#include "PanelChangeChecks.h"
#include "LabelObjectSettings/TVArrangeTextSettingViewController.h"
#include "LabelObjectSettings/TVBarcodeSettingViewController.h"
#include "LabelObjectSettings/TVCalendarSettingViewController.h"
#include "LabelObjectSettings/TVDateTimeSettingViewController.h"
#include "LabelObjectSettings/TVFontSettingViewController.h"
#include "LabelObjectSettings/TVGallerySettingPanels.h"
#include "LabelObjectSettings/TVSegmentedControl.h"
#include "LabelObjectSettings/TVTableCellSettingViewController.h"
#include "LabelObjectSettings/TVUnselectedViewController.h"

#include "Object/NCWArrangeText.h"
#include "Object/NCWBarcode.h"
#include "NCWDateFormat.h"
#include "Object/NCWClipart.h"
#include "Object/NCWDatetime.h"
#include "Object/NCWSymbol.h"
#include "Object/NCWTableCell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>

namespace {

using Kind = NCWObjectType::Case;
// No object: the cell stays empty.
constexpr int kEmpty = -1;

// Opens the Cell tab over tables whose selected cells hold chosen kinds of object. The usual order
// is table(), select(), then cellPanel(), as the panel takes its segments and page from the
// selection.
class CellPanelTest : public PanelWindow {
protected:
    // The Cell tab hosts the other tabs' pages, so their layouts are registered as well as its
    // own, after those of the base window.
    void registerPanels() override {
        PanelWindow::registerPanels();
        TVFontSettingViewController::registerLayout();
        TVArrangeTextSettingViewController::registerLayout();
        TVBarcodeSettingViewController::registerLayout();
        registerGallerySettingPanels();
        TVDateTimeSettingViewController::registerLayout();
        TVCalendarSettingViewController::registerLayout();
        TVTableCellSettingViewController::registerLayout();
    }
    // A table whose first-row cells are selected and hold one object of
    // each kind given, made by the engine and never placed on the label.
    std::shared_ptr<NCWTable> table(std::initializer_list<int> kinds) {
        // At least two columns, so a table for one kind still has an unselected cell beside the
        // selected one.
        auto t = document->createTableObject(2, std::max<int64_t>(2, int64_t(kinds.size())));
        // Cell addresses start at 1, not 0.
        int64_t column = 1;
        for (int kind : kinds) {
            if (kind != kEmpty) {
                auto o = document->ngx().sheet().objectManager().newObject(NCWObjectType(Kind(kind)));
                if (!o) {
                    // ASSERT_TRUE cannot be used in a function that returns a value, so the
                    // failure is recorded and the loop goes on. The column is not advanced, so the
                    // next kind takes this cell.
                    ADD_FAILURE() << "no object of kind " << kind;
                    continue;
                }
                // The casts find the kinds that take a text; other kinds stay as the engine made
                // them.
                if (auto text = std::dynamic_pointer_cast<NCWText>(o)) text->setText("a");
                if (auto arranged = std::dynamic_pointer_cast<NCWArrangeText>(o)) arranged->setText("ab");
                EXPECT_TRUE(t->cell(1, column)->assignObject(*o)) << kind;
            }
            // Empty cells are selected too, since how they count beside filled ones is part of
            // what is tested.
            t->selectedCells.push_back(t->cell(1, column));
            ++column;
        }
        return t;
    }
    // Tests call this again after selecting another table, so that they work with the panel for
    // the new selection.
    TVTableCellSettingViewController* cellPanel() {
        return show<TVTableCellSettingViewController>(SidebarTabItem::tableCell);
    }
    QStringList segments(TVTableCellSettingViewController& p) const {
        QStringList out;
        for (int i = 0; i < p.settingSegment->segmentCount(); ++i)
            out << p.settingSegment->segment(i)->text();
        return out;
    }
    // Finds a submenu by its visible title and gives null when there is none, so callers assert
    // the result before using it.
    QMenu* submenu(TVTableCellSettingViewController& p, const QString& title) const {
        for (QAction* a : p.objectSelectButton->menu()->actions())
            if (a->menu() && a->text() == title) return a->menu();
        return nullptr;
    }
};

}  // namespace

TEST_F(CellPanelTest, SegmentsFollowWhatTheSelectedCellsHold) {
    struct Case {
        std::initializer_list<int> kinds;
        QStringList segments;
        QString popUp;
    };
    // Segments and the pop-up's title follow different rules. An empty cell leaves the segments
    // alone, so text beside an empty cell still gives Text, but it turns the title to Multiple.
    // Text with arranged text keeps only the page they share. Two bar codes agree on the title,
    // yet their page is Multiple, and a calendar is titled Calendar while its one page is Text.
    const Case cases[] = {
        {{kEmpty, kEmpty}, {"Unselected"}, "Multiple"},
        {{Kind::TEXT}, {"Text"}, "Text"},
        {{Kind::DATETIME}, {"Timestamp", "Text"}, "Timestamp"},
        {{Kind::ARRANGE}, {"Arrange Text", "Text"}, "Arrange Text"},
        {{Kind::BARCODE, Kind::BARCODE}, {"Multiple"}, "Bar Code"},
        {{Kind::TEXT, kEmpty}, {"Text"}, "Multiple"},
        {{Kind::TEXT, Kind::ARRANGE}, {"Text"}, "Multiple"},
        {{Kind::CALENDAR}, {"Text"}, "Calendar"},
    };
    for (const Case& c : cases) {
        select({table(c.kinds)});
        TVTableCellSettingViewController* p = cellPanel();
        ASSERT_TRUE(p);
        // Names the case in the failures below, which would otherwise all point at the same lines.
        SCOPED_TRACE(c.segments.join(u',').toStdString());
        EXPECT_EQ(segments(*p), c.segments);
        // With a single segment there is nothing to choose, so the control is disabled.
        EXPECT_EQ(p->settingSegment->isEnabled(), c.segments.size() > 1);
        EXPECT_EQ(p->objectSelectButton->text(), c.popUp);
        // No case has picked another page, so the first segment is the one chosen.
        EXPECT_EQ(p->settingSegment->selectedSegment(), 0);
    }

    // The placeholder page of empty cells says nothing.
    select({table({kEmpty})});
    TVTableCellSettingViewController* p = cellPanel();
    auto* blank = qobject_cast<TVUnselectedViewController*>(p->shownViewController());
    ASSERT_TRUE(blank);
    EXPECT_FALSE(blank->unselectedTextField->isVisible());
    // The page on show is the very object the panel gives for the unselected tab, not a second one
    // made for empty cells.
    EXPECT_EQ(p->viewController(SidebarTabItem::unselected), blank);
}

TEST_F(CellPanelTest, ADateFromTheMenuGetsTwoSegmentsSharingTheWidth) {
    auto t = table({kEmpty});
    select({t});
    TVTableCellSettingViewController* p = cellPanel();
    ASSERT_TRUE(p);
    // With a fixed width the share can be checked exactly: two segments of 100 each, with 6 of the
    // 206 going to neither.
    p->settingSegment->setFixedWidth(206);
    QMenu* stamps = submenu(*p, QStringLiteral("Timestamp"));
    ASSERT_TRUE(stamps);
    // The submenu's first entry is the date and its second the time.
    stamps->actions().front()->trigger();
    settle();
    // Read back through the document's selection, so the checks cover what the document holds
    // after the edit and not just the table made above.
    auto shown = std::dynamic_pointer_cast<NCWTable>(document->selectedObjects().front());
    ASSERT_TRUE(shown);
    auto stamp = std::dynamic_pointer_cast<NCWDatetime>(shown->cell(1, 1)->object());
    ASSERT_TRUE(stamp);
    EXPECT_TRUE(stamp->dateOrTime());
    EXPECT_EQ(stamp->dateFormat(), NCWDateFormat(NCWDateFormat::Y4M2D2_Slash));
    ASSERT_EQ(segments(*p), (QStringList{"Timestamp", "Text"}));
    EXPECT_DOUBLE_EQ(p->settingSegment->widthForSegment(0), 100);
    EXPECT_DOUBLE_EQ(p->settingSegment->widthForSegment(1), 100);
    // The width worked out for a segment must also be the one its button is laid out with.
    EXPECT_EQ(p->settingSegment->segment(1)->width(), 100);
    EXPECT_TRUE(qobject_cast<TVDateTimeSettingViewController*>(p->shownViewController()));
    keepScreenshot(window->grab().toImage(), QStringLiteral("cell-panel-timestamp"));
}

TEST_F(CellPanelTest, TheChosenPageIsStoredPerKindAndSharedWithTheSidebar) {
    select({table({Kind::ARRANGE})});
    TVTableCellSettingViewController* p = cellPanel();
    ASSERT_TRUE(p);
    // Arranged text starts on its own page, which makes the click on the second segment a real
    // change of page.
    EXPECT_EQ(p->shownViewController(), p->viewController(SidebarTabItem::arrangeText));
    p->settingSegment->segment(1)->click();
    EXPECT_EQ(p->shownViewController(), p->viewController(SidebarTabItem::text));
    // The page left behind is hidden, not merely covered.
    EXPECT_FALSE(p->viewController(SidebarTabItem::arrangeText)->isVisible());
    // The key belongs to the kind, and the value is the number of the tab, not the position of the
    // segment: Text is segment 1 here but would be segment 0 for a plain text.
    EXPECT_EQ(appprefs::integerForKey(QStringLiteral("Sidebar_TabForArrangeText")),
              int64_t(SidebarTabItem::text));

    // A new table with a new object of the same kind: the choice is remembered for the kind, not
    // for the object or cell.
    select({table({Kind::ARRANGE})});
    p = cellPanel();
    EXPECT_EQ(p->settingSegment->selectedSegment(), 1);
    EXPECT_EQ(p->shownViewController(), p->viewController(SidebarTabItem::text));

    auto onLabel = document->createArrangeTextObject("abc", NCWArrangeCategory::Circle);
    select({onLabel});
    // The object is on the label and no cell is involved, yet the sidebar opens Text, because it
    // reads the same stored choice.
    EXPECT_EQ(sidebar->selectedTab(), SidebarTabItem::text);
}

TEST_F(CellPanelTest, ObjectMenuListsTheEnginesClipArtAndTheCurrentTime) {
    select({table({kEmpty})});
    TVTableCellSettingViewController* p = cellPanel();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->descriptionLabel->text(), "Attribute");
    // The expected names come from a clip art made in a separate label, so the test follows the
    // engine's own categories and leaves the document untouched.
    NCWNgx scratch;
    auto clipart = std::dynamic_pointer_cast<NCWClipart>(
        scratch.sheet().objectManager().newObject(NCWObjectType::CLIPART));
    ASSERT_TRUE(clipart);
    QStringList expected;
    for (const std::string& c : clipart->categoryList()) expected << QString::fromStdString(c);
    // Two empty lists would compare equal, so an engine without categories must fail here first.
    ASSERT_FALSE(expected.isEmpty());
    QStringList listed;
    for (QAction* a : p->clipArtMenu->actions()) listed << a->text();
    EXPECT_EQ(listed, expected);

    QMenu* stamps = submenu(*p, QStringLiteral("Timestamp"));
    ASSERT_TRUE(stamps);
    ASSERT_EQ(stamps->actions().size(), 2);
    // The titles are spoilt before both openings, which shows that the menu rewrites them each
    // time and not only the first.
    for (int opening = 0; opening < 2; ++opening) {
        for (QAction* a : stamps->actions()) a->setText(QStringLiteral("stale"));
        emit stamps->aboutToShow();
        EXPECT_EQ(stamps->actions()[0]->text(), QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
        // The time is checked by its shape only, since the minute could turn between the menu's
        // reading and the test's.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$"))
                        .match(stamps->actions()[1]->text())
                        .hasMatch())
            << stamps->actions()[1]->text().toStdString();
    }
}

TEST_F(CellPanelTest, ASymbolGoesIntoEverySelectedCellInOneStep) {
    auto t = table({kEmpty, kEmpty});
    document->registerUndoPoint();
    select({t});
    TVTableCellSettingViewController* p = cellPanel();
    ASSERT_TRUE(p);
    QMenu* symbols = submenu(*p, QStringLiteral("Symbol"));
    ASSERT_TRUE(symbols);
    // Taken after the selection is in place, so one step for two cells shows that they are filled
    // within the same edit.
    const int before = steps();
    symbols->actions().front()->trigger();
    settle();
    EXPECT_EQ(steps(), before + 1);
    auto shown = std::dynamic_pointer_cast<NCWTable>(document->selectedObjects().front());
    ASSERT_TRUE(shown);
    // Both cells are checked, as a step would also be recorded if only the first had been filled.
    for (int64_t column : {1, 2}) {
        auto symbol = std::dynamic_pointer_cast<NCWSymbol>(shown->cell(1, column)->object());
        ASSERT_TRUE(symbol) << column;
        EXPECT_EQ(symbol->fontName(), "NX Dingbats 1");
    }
}

TEST_F(CellPanelTest, TheTimestampPageEditsTheCellsObject) {
    auto t = table({Kind::DATETIME});
    auto stamp = std::dynamic_pointer_cast<NCWDatetime>(t->cell(1, 1)->object());
    ASSERT_TRUE(stamp);
    // The check box stands for the automatic date; switching that off first gives the click
    // something to turn on.
    stamp->setIsAuto(false);
    document->registerUndoPoint();
    select({t});
    TVTableCellSettingViewController* p = cellPanel();
    ASSERT_TRUE(p);
    auto* page = qobject_cast<TVDateTimeSettingViewController*>(p->shownViewController());
    ASSERT_TRUE(page);
    // The page must have refreshed from the cell's object before its check box is read.
    settle();
    EXPECT_FALSE(page->printDateCheck->isChecked());
    const int before = steps();
    page->printDateCheck->click();
    settle();
    EXPECT_EQ(steps(), before + 1);
    auto now = std::dynamic_pointer_cast<NCWDatetime>(t->cell(1, 1)->object());
    ASSERT_TRUE(now);
    // One click sets both values: the stamp becomes automatic and also counts forward.
    EXPECT_TRUE(now->isAuto());
    EXPECT_TRUE(now->isForward());
}

// A size typed on the Cell tab that is one of the size list's entries: the
// list's pick of the entry and the end of typing were two edits, and with a
// cell text that shrinks to its cell the second found the size changed
// again, so one change left two undo steps, the later one doing nothing.
TEST_F(CellPanelTest, ASizeTypedForACellTextThatShrinksIsOneUndoStep) {
    auto t = table({Kind::TEXT, Kind::TEXT});
    for (int column = 1; column <= 2; ++column) {
        auto text = std::dynamic_pointer_cast<NCWText>(t->cell(1, column)->object());
        ASSERT_TRUE(text);
        text->setText("Cell text");
        // Neither 8 nor 20, so both sizes chosen below are real changes.
        text->setFontSize(12);
    }
    document->registerUndoPoint();
    select({t});
    TVTableCellSettingViewController* p = cellPanel();
    ASSERT_TRUE(p);
    auto* page = qobject_cast<TVFontSettingViewController*>(p->shownViewController());
    ASSERT_TRUE(page);
    // Looks the text up afresh on each call, through the selection, because edits and undo lie
    // between the calls. It answers -1 when there is no table or no text, which none of the
    // expected sizes equals.
    auto sizeOfFirst = [this] {
        auto now = std::dynamic_pointer_cast<NCWTable>(document->selectedObjects().front());
        auto text = now ? std::dynamic_pointer_cast<NCWText>(now->cell(1, 1)->object()) : nullptr;
        return text ? text->fontSize() : int64_t(-1);
    };

    // A pick from the list is one step.
    int before = steps();
    const int index = page->fontSizeCombo->findText(QStringLiteral("8"));
    ASSERT_NE(index, -1);
    page->fontSizeCombo->setCurrentIndex(index);
    // QComboBox does not emit activated when its index is set from code, so the user's pick is
    // completed by hand.
    emit page->fontSizeCombo->activated(index);
    settle();
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(sizeOfFirst(), 8);

    before = steps();
    ASSERT_NE(page->fontSizeCombo->findText(QStringLiteral("20")), -1)
        << "the size must be one of the list's";
    QLineEdit* field = page->fontSizeCombo->lineEdit();
    field->setText(QStringLiteral("20"));
    // setText clears the line edit's modified flag, so the flag is set after it; a typed text
    // would have it set already.
    field->setModified(true);
    emit field->editingFinished();
    settle();
    // Confirms that the cell really is too small for 20. If the text kept its size, the count
    // below would not exercise the shrinking.
    ASSERT_LT(sizeOfFirst(), 20) << "the text shrinks to its cell";
    EXPECT_EQ(steps(), before + 1);
    // The size goes back to the 8 picked from the list. A second step for the shrunken size would
    // be undone first and leave the text at some other size.
    document->undoManager().undo();
    settle();
    EXPECT_EQ(sizeOfFirst(), 8) << "one undo takes the typed size back";
}
