// The timestamp, calendar and table popovers and the two sheets from the
// window: the toolbar opens each in the one popover host, a pick inserts
// one object in one undo step and closes, and a click outside inserts
// nothing. Each kind of change is checked in label.xml, in the print image
// against the same values set through the engine API alone, and by Undo.
#include "../Document/DocumentTestSupport.h"
#include "WindowTestSupport.h"

#include "ArrangeText/EditArrangeTextDataViewController.h"
#include "LabelObjectSettings/Popover.h"
#include "LabelObjectTool/InsertCalendarObjectViewController.h"
#include "LabelObjectTool/InsertClipArtObjectViewController.h"
#include "LabelObjectTool/InsertFrameObjectViewController.h"
#include "LabelObjectTool/InsertSymbolObjectViewController.h"
#include "LabelObjectTool/InsertTableObjectManuallyViewController.h"
#include "LabelObjectTool/InsertTableObjectViewController.h"
#include "LabelObjectTool/InsertTimestampObjectViewController.h"

#include "NCWObjectManager.h"
#include "NCWPaper.h"
#include "NCWSheet.h"
#include "Object/NCWArrangeText.h"
#include "Object/NCWCalendar.h"
#include "Object/NCWDatetime.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Drives the window's insert popovers and sheets with simulated clicks and keys, and compares each
// result with one built through the engine alone. A test hands checkChange two callbacks: one
// works the user interface, the other repeats the outcome on a fresh document, often reading the
// object that the window left selected. checkChange saves the label before, after and after Undo,
// then redoes the change so that the test can go on with the inserted object. Since handling one
// event can queue others, drain makes several passes and is called after each action before its
// outcome is read.
void drain() {
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
}

class WindowPopovers : public DocumentWindowTest {
protected:
    void SetUp() override {
        DocumentWindowTest::SetUp();
        window->resize(900, 600);
        // The window is shown, not just built, because the tests read isVisible(), which Qt
        // answers with false for a child of a hidden window.
        window->show();
        drain();
    }
    void TearDown() override {
        // A test that stops at a failed ASSERT can leave its popover open. Popover::current() is
        // static, so it is closed here, while the window still stands, and cannot turn up in the
        // next test.
        if (Popover* open = Popover::current()) open->close();
        drain();
        DocumentWindowTest::TearDown();
    }
    // The toolbar item pressed; the content of the popover it opened.
    template <class T>
    T* openFromToolbar(QAction* item) {
        item->trigger();
        drain();
        Popover* popover = Popover::current();
        // EXPECT rather than ASSERT, because a failing ASSERT returns void and this function
        // returns a pointer.
        EXPECT_TRUE(popover && popover->isVisible());
        // The cast gives null when the popover shows some other content than T, so callers assert
        // the result before they use its buttons.
        return popover ? qobject_cast<T*>(popover->contentViewController()) : nullptr;
    }
    QString save(const QString& name) {
        const QString p = dir.filePath(name);
        EXPECT_TRUE(document->saveNGX(p));
        return p;
    }
    size_t objectCount() { return document->allObjects(false).size(); }
    // `change` makes one undo step whose label.xml answers `xpaths`, whose
    // print image is what `sameThroughEngine` gives a fresh label, and whose
    // Undo brings back the label.xml of before.
    void checkChange(const std::function<void()>& change,
                     const std::function<void(NCWNgx&)>& sameThroughEngine,
                     const std::vector<std::pair<QString, QString>>& xpaths) {
        const QString before = save(QStringLiteral("before.ngx"));
        const int start = steps();
        // An ASSERT that fails inside the callback leaves only the callback. The step count below
        // then normally stops this function too, since nothing was inserted.
        change();
        drain();
        ASSERT_EQ(steps(), start + 1);
        const QString after = save(QStringLiteral("after.ngx"));
        const auto printed = document->ngx().getPrintingImage(0);
        NGXDocument* plain = DocumentController::shared().newDocument();
        // Must run before the undo below: the callbacks read the window's object through
        // selected() to copy its rectangle or its clock values, and Undo takes an inserted object
        // away.
        sameThroughEngine(plain->ngx());
        const auto expected = plain->ngx().getPrintingImage(0);
        DocumentController::shared().removeDocument(*plain);
        ASSERT_TRUE(printed && expected);
        EXPECT_EQ(printed->width, expected->width);
        EXPECT_EQ(printed->height, expected->height);
        EXPECT_TRUE(printed->data == expected->data) << "the print image differs from the engine's own";

        document->undoManager().undo();
        drain();
        const QString undone = save(QStringLiteral("undone.ngx"));
        // The order of the list is the order of the results: xml[0] is before, xml[1] after the
        // change, xml[2] after Undo.
        const QStringList xml = doc_test::extractLabelXml({before, after, undone});
        for (const auto& [expr, value] : xpaths)
            EXPECT_EQ(doc_test::xpath(xml[1], expr), value) << expr.toStdString();
        // Canonical XML evens out differences that carry no meaning, such as the order of
        // attributes, so the comparison of before and undone fails only on real content.
        const auto c14n = [](const QString& f) {
            return doc_test::run(QStringLiteral("xmllint"), {QStringLiteral("--c14n"), f});
        };
        const auto a = c14n(xml[0]), b = c14n(xml[2]);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(*a, *b);
        // Puts the change back. Tests go on from here with selected() and object counts that
        // include the inserted object.
        document->undoManager().redo();
        drain();
    }
    template <class T>
    std::shared_ptr<T> selected() {
        // Null unless exactly one object is selected and it is a T. The tests count on an
        // insertion, and on the redo in checkChange, leaving just the new object selected.
        const auto list = document->selectedObjects();
        return list.size() == 1 ? std::dynamic_pointer_cast<T>(list.front()) : nullptr;
    }
};

// A table through the engine API alone, as the window's edit leaves it.
// `box`: where the window put its table on the label.
void engineTable(NCWNgx& ngx, int64_t rows, int64_t columns, const std::optional<DRect>& box = std::nullopt) {
    auto o = std::dynamic_pointer_cast<NCWTable>(ngx.sheet().objectManager().newObject(NCWObjectType::TABLE));
    ASSERT_TRUE(o);
    o->setRowNumber(rows);
    o->setColumnNumber(columns);
    o->setAutoSize(false);
    o->setKeepSize(false);
    ngx.sheet().objectManager().add(o, NCWAddMode::New);
    // The rectangle is set before the two updates, so that the table and the contents of its cells
    // are laid out for the final box.
    if (box) o->setObjRect(*box);
    // What every edit of a label does to its tables.
    o->updateSize();
    o->updateCellObjectSize(NCWUcpMode::Normal);
}

// The engine starts a new table from the last one it made, and that moves
// its grid by a tenth of a point; so the window's table and the reference
// are each made right after one of their own size.
void settleTableDefaults(int64_t rows, int64_t columns) {
    // The scratch document can go at once, because what matters is the engine's memory of its last
    // table. With 3 and 4, the window's 3x4 table follows the scratch one, and the reference 3x4
    // table in turn follows the window's. The size given must therefore be the one the test
    // inserts.
    NGXDocument* scratch = DocumentController::shared().newDocument();
    engineTable(scratch->ngx(), rows, columns);
    DocumentController::shared().removeDocument(*scratch);
}

QString attr(const char* element, const char* name) {
    return QStringLiteral("string(//*[local-name()='%1']/@%2)")
        .arg(QLatin1String(element), QLatin1String(name));
}

TEST_F(WindowPopovers, TheTimestampPopoverInsertsOneDateInTheDefaultLayoutAndCloses) {
    checkChange(
        [&] {
            auto* chooser =
                openFromToolbar<InsertTimestampObjectViewController>(window->timestampToolbarButton);
            ASSERT_TRUE(chooser);
            QTest::mouseClick(chooser->dateButton, Qt::LeftButton);
        },
        [&](NCWNgx& ngx) {
            // The date and time are copied from the window's stamp and not read from the clock
            // again, since the minute may have changed between the insertion and the making of the
            // reference.
            auto stamp = selected<NCWDatetime>();
            ASSERT_TRUE(stamp);
            auto o = std::dynamic_pointer_cast<NCWDatetime>(
                ngx.sheet().objectManager().newObject(NCWObjectType::DATETIME));
            o->setVertical(ngx.sheet().paper().orientation() == NCWPaperOrientation::Portrait);
            o->setDateOrTime(true);
            o->setYear(stamp->year());
            o->setMonth(stamp->month());
            o->setDay(stamp->day());
            o->setHour(stamp->hour());
            o->setMinute(stamp->minute());
            o->setDateFormat(NCWDateFormat::Y4M2D2_Slash);
            ngx.sheet().objectManager().add(o, NCWAddMode::New);
            // The window keeps a new stamp to a part of the label.
            o->setObjRect(stamp->objRect());
        },
        {{attr("dateTimeStyle", "mode"), QStringLiteral("DATE")},
         {QStringLiteral("count(//*[local-name()='dateTimeStyle'])"), QStringLiteral("1")}});
    EXPECT_FALSE(Popover::current());
    // checkChange ended with a redo, so this is the date stamp brought back, selected again.
    auto stamp = selected<NCWDatetime>();
    ASSERT_TRUE(stamp);
    EXPECT_TRUE(stamp->dateOrTime());
    EXPECT_EQ(stamp->dateFormat(), NCWDateFormat::Y4M2D2_Slash);

    auto* chooser = openFromToolbar<InsertTimestampObjectViewController>(window->timestampToolbarButton);
    ASSERT_TRUE(chooser);
    QTest::mouseClick(chooser->timeButton, Qt::LeftButton);
    drain();
    EXPECT_FALSE(Popover::current());
    stamp = selected<NCWDatetime>();
    ASSERT_TRUE(stamp);
    EXPECT_FALSE(stamp->dateOrTime());
    EXPECT_EQ(stamp->timeFormat(), NCWTimeFormat::HH_mm);
    // The date stamp restored by the redo and the time stamp just added.
    EXPECT_EQ(objectCount(), 2u);
}

TEST_F(WindowPopovers, TheCalendarPopoverInsertsTheChosenLayoutAndCloses) {
    checkChange(
        [&] {
            auto* chooser =
                openFromToolbar<InsertCalendarObjectViewController>(window->calenderToolbarButton);
            ASSERT_TRUE(chooser);
            EXPECT_FALSE(chooser->normalCalendarButton->image().isNull());
            QTest::mouseClick(chooser->normalCalendarButton, Qt::LeftButton);
        },
        [&](NCWNgx& ngx) {
            auto o = std::dynamic_pointer_cast<NCWCalendar>(
                ngx.sheet().objectManager().newObject(NCWObjectType::CALENDAR));
            const QDate today = QDate::currentDate();
            o->setStartingYear(today.year());
            o->setStartingMonth(*NCWCalendarMonth::init(today.month()));
            o->setTimePeriod(1);
            o->setFormat(NCWCalendarFormat::Other2);
            o->setWeeklyHolidays({NCWCalendarWeek::Sunday, NCWCalendarWeek::Saturday});
            // Resetting comes first so that the black set for both kinds of holiday is what
            // remains.
            o->resetColor();
            o->setPublicHolidaysColor(NCWColor::named(NCWColor::BLACK));
            o->setWeeklyHolidaysColor(NCWColor::named(NCWColor::BLACK));
            ngx.sheet().objectManager().add(o, NCWAddMode::New);
            // The window keeps a new calendar to a part of the label.
            if (auto made = selected<NCWCalendar>()) o->setObjRect(made->objRect());
        },
        {{attr("calendarStyle", "year"), QString::number(QDate::currentDate().year())},
         {attr("calendarStyle", "month"), QString::number(QDate::currentDate().month())},
         {attr("calendarStyle", "calendarPeriod"), QStringLiteral("1")}});
    EXPECT_FALSE(Popover::current());
    auto calendar = selected<NCWCalendar>();
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->format(), NCWCalendarFormat::Other2);

    auto* chooser = openFromToolbar<InsertCalendarObjectViewController>(window->calenderToolbarButton);
    ASSERT_TRUE(chooser);
    QTest::mouseClick(chooser->lineCalendarButton, Qt::LeftButton);
    drain();
    calendar = selected<NCWCalendar>();
    ASSERT_TRUE(calendar);
    // The buttons and formats run crosswise: the normal calendar is Other2, the line calendar
    // Other1.
    EXPECT_EQ(calendar->format(), NCWCalendarFormat::Other1);
}

TEST_F(WindowPopovers, EveryShippedTablePresetInsertsItsSize) {
    settleTableDefaults(3, 4);
    checkChange(
        [&] {
            auto* chooser = openFromToolbar<InsertTableObjectViewController>(window->tableToolbarButton);
            ASSERT_TRUE(chooser);
            QTest::mouseClick(chooser->findChild<ImageButton*>(QStringLiteral("TVInsertTable34Image")),
                              Qt::LeftButton);
        },
        [&](NCWNgx& ngx) { engineTable(ngx, 3, 4, selected<NCWTable>()->objRect()); },
        {{attr("tableStyle", "row"), QStringLiteral("3")},
         {attr("tableStyle", "column"), QStringLiteral("4")}});
    EXPECT_FALSE(Popover::current());

    // Takes away the 3x4 table that checkChange redid. Otherwise the label would hold 17 tables
    // and the list of sizes below would begin with 3x4.
    document->undoManager().undo();
    drain();
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c) {
            // Each pick closes the popover, so it is opened anew for every one of the 16 presets.
            auto* chooser = openFromToolbar<InsertTableObjectViewController>(window->tableToolbarButton);
            ASSERT_TRUE(chooser);
            auto* preset =
                chooser->findChild<ImageButton*>(InsertTableObjectViewController::presetImageName(r, c));
            ASSERT_TRUE(preset);
            QTest::mouseClick(preset, Qt::LeftButton);
            drain();
            EXPECT_FALSE(Popover::current());
            auto table = selected<NCWTable>();
            ASSERT_TRUE(table);
            EXPECT_EQ(table->rowNumber(), r);
            EXPECT_EQ(table->columnNumber(), c);
        }
    const QStringList xml = doc_test::extractLabelXml({save(QStringLiteral("presets.ngx"))});
    QStringList sizes;
    // XPath positions start at 1. The parentheses make [n] count through the whole document and
    // not within each parent, and arg() fills both %1 with the same number. The answers come in
    // document order, which has to match the order of insertion: 1x1, 1x2 and so on to 4x4.
    for (int at = 1; at <= 16; ++at)
        sizes << doc_test::xpath(xml[0],
                                 QStringLiteral("concat((//*[local-name()='tableStyle'])[%1]/@row, 'x', "
                                                "(//*[local-name()='tableStyle'])[%1]/@column)")
                                     .arg(at));
    EXPECT_EQ(sizes, (QStringList{"1x1", "1x2", "1x3", "1x4", "2x1", "2x2", "2x3", "2x4", "3x1", "3x2", "3x3",
                                  "3x4", "4x1", "4x2", "4x3", "4x4"}));
}

TEST_F(WindowPopovers, TheManualButtonClosesTheChooserBeforeTheSheetWhoseSizeIsInserted) {
    settleTableDefaults(100, 3);
    checkChange(
        [&] {
            auto* chooser = openFromToolbar<InsertTableObjectViewController>(window->tableToolbarButton);
            ASSERT_TRUE(chooser);
            QTest::mouseClick(chooser->manualButton, Qt::LeftButton);
            drain();
            // The chooser has to be gone by the time the sheet is up, so this is checked before
            // the sheet is touched.
            EXPECT_FALSE(Popover::current());
            auto* sheet = window->findChild<InsertTableObjectManuallyViewController*>();
            ASSERT_TRUE(sheet && sheet->isVisible());
            EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
            // Selecting everything makes the typed digits replace the number already in the field
            // instead of joining it.
            sheet->rowTextBox->selectAll();
            QTest::keyClicks(sheet->rowTextBox, QStringLiteral("150"));
            // The row field holds at most 100 here: 150 is typed and 100 stands in the field. That
            // is why the table expected below has 100 rows.
            EXPECT_EQ(sheet->rowTextBox->text(), QStringLiteral("100"));
            sheet->columnTextBox->selectAll();
            QTest::keyClicks(sheet->columnTextBox, QStringLiteral("3"));
            QTest::mouseClick(sheet->insertButton, Qt::LeftButton);
        },
        [&](NCWNgx& ngx) { engineTable(ngx, 100, 3, selected<NCWTable>()->objRect()); },
        {{attr("tableStyle", "row"), QStringLiteral("100")},
         {attr("tableStyle", "column"), QStringLiteral("3")}});
    drain();
    // findChild also finds hidden children, so this shows that the sheet was destroyed and not
    // merely hidden.
    EXPECT_FALSE(window->findChild<InsertTableObjectManuallyViewController*>());
}

// A label-only menu item opens the popover of the first toolbar item with its
// title, in the order frame, clip art, symbol, calendar, table, date and
// time; a title of no toolbar item opens none.
TEST_F(WindowPopovers, AMenuFormOpensThePopoverOfTheFirstItemWithItsTitle) {
    // The same order as in checks below, since both are read with one index. A new toolbar item
    // with a popover needs an entry at the same place in each.
    QAction* const order[] = {window->frameToolbarButton,    window->clipArtToolbarButton,
                              window->symbolToolbarButton,   window->calenderToolbarButton,
                              window->tableToolbarButton,    window->timestampToolbarButton};
    const auto opened = [&](const QString& title) -> QWidget* {
        // The action carries nothing but its title, so the title alone can lead to the toolbar
        // item. It lives only until this lambda returns.
        QAction form(title);
        window->showPopoverView(&form);
        drain();
        Popover* popover = Popover::current();
        return popover && popover->isVisible() ? popover->contentViewController() : nullptr;
    };
    EXPECT_FALSE(opened(QStringLiteral("No such item")));
    const auto checks = std::vector<std::function<bool(QWidget*)>>{
        [](QWidget* w) { return qobject_cast<InsertFrameObjectViewController*>(w) != nullptr; },
        [](QWidget* w) { return qobject_cast<InsertClipArtObjectViewController*>(w) != nullptr; },
        [](QWidget* w) { return qobject_cast<InsertSymbolObjectViewController*>(w) != nullptr; },
        [](QWidget* w) { return qobject_cast<InsertCalendarObjectViewController*>(w) != nullptr; },
        [](QWidget* w) { return qobject_cast<InsertTableObjectViewController*>(w) != nullptr; },
        [](QWidget* w) { return qobject_cast<InsertTimestampObjectViewController*>(w) != nullptr; }};
    // Items from the i-th on share one title: the i-th wins.
    for (size_t i = 0; i < std::size(order); ++i) {
        // With i = 2 the first two items are called "Item 0" and "Item 1" and the other four
        // "Same", so the symbol popover must open.
        for (size_t j = 0; j < std::size(order); ++j)
            order[j]->setText(j < i ? QStringLiteral("Item %1").arg(j) : QStringLiteral("Same"));
        EXPECT_TRUE(checks[i](opened(QStringLiteral("Same")))) << i;
        // Closed before the next round, so that Popover::current() cannot answer with the popover
        // of this one.
        if (Popover* open = Popover::current()) open->close();
        drain();
    }
    EXPECT_EQ(objectCount(), 0u);
}

TEST_F(WindowPopovers, AClickOutsideClosesAPopoverAndInsertsNothing) {
    for (QAction* item :
         {window->timestampToolbarButton, window->calenderToolbarButton, window->tableToolbarButton}) {
        item->trigger();
        drain();
        // A QPointer turns null when its object is deleted, so the check after the click asks that
        // the popover be destroyed and not just hidden.
        QPointer<Popover> popover = Popover::current();
        ASSERT_TRUE(popover) << item->text().toStdString();
        // The click is sent to the popover itself at a point 20 to the left of and above its
        // corner, which is how a widget holding the mouse sees a click outside it.
        QTest::mouseClick(popover, Qt::LeftButton, {}, QPoint(-20, -20));
        drain();
        EXPECT_FALSE(popover) << item->text().toStdString();
    }
    EXPECT_EQ(objectCount(), 0u);
    EXPECT_EQ(steps(), 0);
}

TEST_F(WindowPopovers, ArrangedTextIsInsertedFromTheEditorAndEditedInOneStep) {
    checkChange(
        [&] {
            // The sender's tag decides the arrangement. With this one the text comes out as
            // CIRCLE, which the reference builds with angles from 0 to 360.
            window->addArrangeText(tagged(102));
            drain();
            auto* editor = window->findChild<EditArrangeTextDataViewController*>();
            ASSERT_TRUE(editor && editor->isVisible());
            QTest::keyClicks(editor->inputField, QStringLiteral("Round label"));
            QTest::mouseClick(editor->doneButton, Qt::LeftButton);
        },
        [&](NCWNgx& ngx) {
            // No rectangle is copied from the window's object, unlike for stamps, calendars and
            // tables, so its place and size must agree with the engine's own defaults for the
            // images to match.
            auto o = std::dynamic_pointer_cast<NCWArrangeText>(
                ngx.sheet().objectManager().newObject(NCWObjectType::ARRANGE));
            o->setText("Round label");
            o->setCategory(NCWArrangeCategory::Circle);
            o->setStartAngle(0);
            o->setEndAngle(360);
            ngx.sheet().objectManager().add(o, NCWAddMode::New);
        },
        {{attr("arrangeTextStyle", "category"), QStringLiteral("CIRCLE")},
         {QStringLiteral("string(//*[local-name()='arrangeTextStyle']/../*[local-name()='data'])"),
          QStringLiteral("Round label")}});
    auto arranged = selected<NCWArrangeText>();
    ASSERT_TRUE(arranged);

    // The panel's way in: the objects given, their text written in one step.
    checkChange(
        [&] {
            auto* editor = new EditArrangeTextDataViewController(document, window.get());
            // The editor is made with new and frees itself when it closes. Its parent window would
            // otherwise keep it until the window goes.
            editor->setAttribute(Qt::WA_DeleteOnClose);
            editor->setEditObjectInfo({arranged});
            editor->open();
            drain();
            // The field already shows "Round label", the text of the object given, so it is
            // selected for the typing to replace it.
            editor->inputField->selectAll();
            QTest::keyClicks(editor->inputField, QStringLiteral("Moon label"));
            QTest::mouseClick(editor->doneButton, Qt::LeftButton);
        },
        [&](NCWNgx& ngx) {
            auto o = std::dynamic_pointer_cast<NCWArrangeText>(
                ngx.sheet().objectManager().newObject(NCWObjectType::ARRANGE));
            // The reference gets the final text from the start, so an edited object has to print
            // just like one made with that text. Undo in this second check goes back to the label
            // with "Round label", not to an empty one.
            o->setText("Moon label");
            o->setCategory(NCWArrangeCategory::Circle);
            o->setStartAngle(0);
            o->setEndAngle(360);
            ngx.sheet().objectManager().add(o, NCWAddMode::New);
        },
        {{QStringLiteral("string(//*[local-name()='arrangeTextStyle']/../*[local-name()='data'])"),
          QStringLiteral("Moon label")}});
}

// Pictures of the three popovers and the two sheets for scripts/screenshots.
TEST_F(WindowPopovers, Screenshots) {
    // True for an unset variable as well as an empty one, so an ordinary run skips this test.
    if (qEnvironmentVariableIsEmpty("NUVEX_SCREENSHOT_DIR"))
        GTEST_SKIP() << "pictures only for scripts/screenshots";
    const std::pair<QAction*, const char*> popovers[] = {
        {window->timestampToolbarButton, "insert-timestamp-popover"},
        {window->calenderToolbarButton, "insert-calendar-popover"},
        {window->tableToolbarButton, "insert-table-popover"}};
    for (const auto& [item, name] : popovers) {
        item->trigger();
        drain();
        ASSERT_TRUE(Popover::current());
        keepScreenshot(Popover::current()->grab().toImage(), QString::fromLatin1(name));
        // Closed before the next item is triggered, so each picture shows its own popover.
        Popover::current()->close();
        drain();
    }
    window->openManuallSettingView(nullptr);
    drain();
    auto* sheet = window->findChild<InsertTableObjectManuallyViewController*>();
    ASSERT_TRUE(sheet);
    keepScreenshot(sheet->grab().toImage(), QStringLiteral("insert-table-manually-sheet"));
    // Cancelled, so the sheet leaves no table behind for the picture of the text editor.
    sheet->cancelButton->click();
    window->addArrangeText(tagged(100));
    drain();
    auto* editor = window->findChild<EditArrangeTextDataViewController*>();
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor->inputField, QStringLiteral("Text along a line"));
    keepScreenshot(editor->grab().toImage(), QStringLiteral("edit-arranged-text-sheet"));
    editor->cancelButton->click();
    // Lets the cancelled editor finish closing before TearDown starts on the window.
    drain();
}

}  // namespace
