// The record grid on a real document: moving between records, the selection
// the document prints from, sorting by descriptors, the found cell and the
// highlighted field.
#include "GridTestSupport.h"

#include "Database/DatabaseHighlightColor.h"
#include "NCWDatabaseManager.h"
#include "NCWSheet.h"
#include "Object/NCWText.h"

#include <QApplication>

namespace {

// Keeps row lists usable inside EXPECT_EQ, where the commas of a bare brace list would be taken as
// separators between macro arguments.
std::set<int> rows(std::initializer_list<int> r) { return std::set<int>(r); }

}  // namespace

TEST_F(RecordGridTest, ColumnsAndMovingBetweenRecordsNeverEmptiesTheSelection) {
    auto doc = linkedDocument(numbered(25));
    DatabaseTableViewController grid(doc.get());
    QAbstractItemModel* m = grid.tableView->model();
    ASSERT_TRUE(m);
    // The record number and the two fields, Name and City.
    EXPECT_EQ(m->columnCount(), 3);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("\u25CB Name"));
    EXPECT_EQ(grid.filePath->text(), QStringLiteral("g.csv"));
    // Set-up ends on the first record.
    EXPECT_EQ(grid.selectedRows(), rows({0}));

    using T = DatabaseSelectRecordType;
    struct Step {
        std::set<int> before;
        T move;
        std::set<int> after;
    };
    // With 25 records the rows run from 0 to 24. A move at either end stays there, and a move from
    // several rows, such as 3, 7 and 9 to the last, ends on a single row.
    const Step steps[] = {
        {{0}, T::previous, {0}},      {{0}, T::next, {1}},   {{24}, T::next, {24}},
        {{3, 7, 9}, T::last, {24}},   {{5}, T::first, {0}},  {{5}, T::previous, {4}},
    };
    for (const Step& s : steps) {
        // Each step sets its own starting rows, so the order of the steps does not matter.
        grid.selectRows(s.before);
        grid.selectRecord(s.move);
        EXPECT_EQ(grid.selectedRows(), s.after) << int(s.move);
    }
    // What would leave nothing selected keeps the previous selection.
    grid.selectRows(rows({2, 4}));
    // Clears through the table view itself, as a user's click could, and not through selectRows.
    // The grid has to notice and put rows 2 and 4 back, and the document must not be left with an
    // empty set to print.
    grid.tableView->clearSelection();
    EXPECT_EQ(grid.selectedRows(), rows({2, 4}));
    EXPECT_EQ(doc->databaseSelectedRecords, (std::set<int64_t>{2, 4}));
}

TEST_F(RecordGridTest, RowsMakeTheCurrentAndPrintRecordsAndAreAnUndoStepOnlyWhileShown) {
    auto doc = linkedDocument(numbered(8));
    DatabaseTableViewController grid(doc.get());
    // Taken after the grid is built, so whatever its set-up registered is not counted.
    const int before = doc->undoManager().stack.count();
    grid.selectRows(rows({3, 5}));
    // The lowest selected row becomes the current record, while the whole set is kept as the
    // records to print. Both reach the document although the grid is not shown yet.
    EXPECT_EQ(doc->databaseCurrentRecord(), 3);
    EXPECT_EQ(doc->databaseSelectedRecords, (std::set<int64_t>{3, 5}));
    // No step is registered before the grid appears, so selections made while a window is being
    // set up cannot be undone by the user.
    EXPECT_EQ(doc->undoManager().stack.count(), before);

    grid.show();
    ASSERT_TRUE(grid.isViewAppeared());
    grid.selectRows(rows({6}));
    EXPECT_EQ(doc->databaseCurrentRecord(), 6);
    EXPECT_EQ(doc->undoManager().stack.count(), before + 1);
    grid.hide();
    EXPECT_FALSE(grid.isViewAppeared());
}

TEST_F(RecordGridTest, HeaderClicksKeepAnOrderedDescriptorListAndSortByBytes) {
    auto doc = linkedDocument("A,B,C\nb,1,x\nB,2,y\na,3,z\n10,4,w\n9,5,v\n,6,u\n");
    DatabaseTableViewController grid(doc.get());
    QList<QList<DatabaseSortDescriptor>> told;
    QObject::connect(&grid, &DatabaseTableViewController::sortDescriptorsChanged, &grid,
                     [&](const QList<DatabaseSortDescriptor>&) { told << grid.sortDescriptors(); });
    using L = QList<DatabaseSortDescriptor>;
    // A descriptor names its field by index as text, so column 1 of the table is "0".
    const DatabaseSortDescriptor aUp{"0", true}, aDown{"0", false}, bDown{"1", false}, cUp{"2", true};
    DatabaseTableHeaderView& header = *grid.tableHeaderView;

    header.clickToSort(0);  // the record-number column does not sort
    EXPECT_TRUE(told.isEmpty());
    header.clickToSort(1);
    EXPECT_EQ(told, (QList<L>{{aUp}}));
    // Reads one column from top to bottom in the order the grid shows it.
    auto column = [&](int c) {
        QStringList out;
        for (int r = 0; r < grid.model().rowCount(); ++r) out << grid.model().index(r, c).data().toString();
        return out;
    };
    // Python sorts by UTF-8 bytes as an independent check. The order is the empty text, 10, 9, B,
    // a, b: digits compare as characters, not as numbers, and capitals come before small letters.
    const std::optional<QString> py = runPython(QStringLiteral(
        "print('|'.join(sorted(['b','B','a','10','9',''], key=lambda s: s.encode())))"));
    ASSERT_TRUE(py);
    EXPECT_EQ(column(1).join(QLatin1Char('|')), py->trimmed());
    // Record numbers stay in place; the data moved.
    EXPECT_EQ(column(0).first(), QStringLiteral("1"));

    told.clear();
    header.clickToSort(1);
    // Clicking the leading column again first takes its descriptor out, which reports an empty
    // list, and then puts it back reversed.
    EXPECT_EQ(told, (QList<L>{{}, {aDown}}));
    EXPECT_EQ(column(1).first(), QStringLiteral("b"));

    grid.setSortDescriptors({aUp, bDown});
    told.clear();
    header.clickToSort(2);
    // B is in the list but not leading, so it moves to the front and keeps its direction, where
    // the leading A was reversed. The removal is reported first, as {aUp}, then the new order.
    EXPECT_EQ(told, (QList<L>{{aUp}, {bDown, aUp}}));
    told.clear();
    header.clickToSort(3);
    // C was not in the list, so there is nothing to remove: one report, with C ascending in front
    // and the older descriptors behind it.
    EXPECT_EQ(told, (QList<L>{{cUp, bDown, aUp}}));

    // By name, from the Database menu: an unknown name does nothing.
    told.clear();
    grid.sortTableColumn(QStringLiteral("nope"), true);
    EXPECT_TRUE(told.isEmpty());
    grid.sortTableColumn(QStringLiteral("A"), false);
    // The direction asked for replaces the one A had. A moves to the front and appears once, and
    // the other two keep their order.
    EXPECT_EQ(grid.sortDescriptors(), (L{aDown, cUp, bDown}));
}

TEST_F(RecordGridTest, SortingKeepsTheSelectedRowsAndTheDocumentsRecord) {
    auto doc = linkedDocument("N\nc\na\nb\n");
    DatabaseTableViewController grid(doc.get());
    auto linked = doc->createTextObject();
    doc->ngx().sheet().databaseManager().link(*linked, std::string("N"));
    grid.selectRows(rows({1, 2}));
    // The linked object shows the current record, the lower of rows 1 and 2, which holds "a"
    // before the sort. Stopping here on anything else keeps the check after the sort meaningful.
    ASSERT_EQ(linked->text(), "a");
    QString marked;
    // This callback is static, shared by all grids, and the lambda refers to a local variable.
    DatabaseTableViewController::updateSortItemState = [&](const QString& f, bool up) {
        marked = f + (up ? "+" : "-");
    };
    grid.sortTableColumn(QStringLiteral("N"), false);
    // Emptied before the test ends, so a later sort in another test cannot call a lambda whose
    // variable is gone.
    DatabaseTableViewController::updateSortItemState = {};
    EXPECT_EQ(marked, QStringLiteral("N-"));
    // The row numbers are kept, not the records that stood there. Sorted descending the rows read
    // c, b, a, so row 1 changes from "a" to "b" while the selection stays {1, 2}.
    EXPECT_EQ(grid.selectedRows(), rows({1, 2}));
    EXPECT_EQ(doc->databaseCurrentRecord(), 1);
    EXPECT_EQ(grid.model().index(0, 1).data().toString(), QStringLiteral("c"));
    EXPECT_EQ(grid.model().index(1, 1).data().toString(), QStringLiteral("b"));
    // The label shows the record its index now names, the one a print of the
    // selection takes.
    EXPECT_EQ(linked->text(), "b");
}

TEST_F(RecordGridTest, HighlightedFieldPlacesTheOverlayOverItsColumn) {
    auto doc = linkedDocument(numbered(3));
    DatabaseTableViewController grid(doc.get());
    grid.resize(400, 300);
    grid.show();
    doc->setHighlightFiled(std::string("City"));
    EXPECT_TRUE(grid.highlightView()->isVisible());
    // columnViewportPosition counts from the viewport, which starts to the right of the view's own
    // edge by its x, so both are added to get the column's place within the view.
    EXPECT_EQ(grid.highlightView()->x(),
              grid.tableView->viewport()->x() + grid.tableView->columnViewportPosition(2));
    EXPECT_EQ(grid.highlightView()->width(), grid.tableView->columnWidth(2));
    // Translucent: an unselected cell's white shows through, tinted blue.
    const QImage shot = grid.tableView->grab().toImage();
    // Row 2 is used because set-up leaves row 0 selected, and a selected cell's own colour would
    // mix into the result.
    const QPoint inside =
        grid.tableView->viewport()->pos() + grid.tableView->visualRect(grid.model().index(2, 2)).center();
    const QColor tint = shot.pixelColor(inside);
    EXPECT_GT(tint.blue(), tint.red()) << tint.name().toStdString();
    // Over white, a tint of DatabaseHighlightColor at alpha 0.2 gives a red of about 217 and a
    // blue of about 253. Drawn opaque, red would be 64 and fail here.
    EXPECT_GT(tint.red(), 100) << tint.name().toStdString();
    for (const std::string& hidden : {std::string(), std::string("nope")}) {
        // Highlights a real field first on each pass, so that an empty name and an unknown one are
        // each seen to hide the overlay.
        doc->setHighlightFiled(std::string("City"));
        doc->setHighlightFiled(hidden);
        EXPECT_FALSE(grid.highlightView()->isVisible()) << hidden;
    }
    // No linked object under the pointer: nothing to highlight.
    doc->setHighlightFiled(std::string("City"));
    const QRect cell = grid.tableView->visualRect(grid.model().index(0, 2));
    // The pointer is over City, the highlighted column itself, yet the highlight goes, because it
    // depends on an object being linked to the field.
    grid.mouseOverlayed(grid.tableView->viewport()->mapToGlobal(cell.center()));
    EXPECT_FALSE(doc->highlightFiled());
}

// The grid shows, and prints, the record the label shows after an undo or a
// redo, also when the linked file went away after its records were read.
TEST_F(RecordGridTest, UndoAndRedoMoveTheGridToTheRecordTheyBringBack) {
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "file gone" : "file present");
        auto doc = linkedDocument(numbered(8));
        // The grid writes the field list the link needs.
        DatabaseTableViewController grid(doc.get());
        auto text = doc->createTextObject();
        doc->ngx().sheet().databaseManager().link(*text, std::string("Name"));
        grid.show();
        // Removed after the grid has read its records, so everything that follows has to work from
        // what is already loaded.
        if (gone) ASSERT_TRUE(QFile::remove(path(QStringLiteral("g.csv"))));
        // Two selections in a shown grid make two steps, so one undo has an earlier selection, row
        // 4, to return to.
        grid.selectRows(rows({4}));
        grid.selectRows(rows({6}));
        const int steps = doc->undoManager().stack.count();
        doc->undoManager().undo();
        // The grid, the current record and the print set are checked separately, because a step
        // that restored just one of them would leave the grid showing one record and the label
        // printing another.
        EXPECT_EQ(grid.selectedRows(), rows({4}));
        EXPECT_EQ(doc->databaseCurrentRecord(), 4);
        EXPECT_EQ(doc->databaseSelectedRecords, (std::set<int64_t>{4}));
        // Following the undo registered nothing, so the redo is still there.
        EXPECT_EQ(doc->undoManager().stack.count(), steps);
        // The count alone is not enough: a new step that took the place of the undone one would
        // leave it unchanged, but nothing would be left to redo.
        ASSERT_TRUE(doc->undoManager().canRedo());
        doc->undoManager().redo();
        EXPECT_EQ(doc->databaseCurrentRecord(), 6);
        EXPECT_EQ(grid.selectedRows(), rows({6}));
        EXPECT_EQ(doc->databaseSelectedRecords, (std::set<int64_t>{6}));
        EXPECT_EQ(doc->undoManager().stack.count(), steps);
        EXPECT_FALSE(doc->undoManager().canRedo());
        // A second undo shows that the redo left the step usable, and not just the selection
        // right.
        doc->undoManager().undo();
        EXPECT_EQ(grid.selectedRows(), rows({4}));
    }
}

TEST_F(RecordGridTest, PointerOverALinkedFieldHighlightsItAndMergeNeedsAText) {
    auto doc = linkedDocument(numbered(200));
    DatabaseTableViewController grid(doc.get());
    grid.resize(520, 420);
    grid.show();
    // The item's state is worked out as the menu is about to open. Emitting the signal by hand
    // runs that without a menu popping up, and it is repeated below because the state is not
    // refreshed in between.
    emit grid.optionMenu->aboutToShow();
    EXPECT_FALSE(grid.linkUpOnTableMenuItem->isEnabled());
    EXPECT_EQ(grid.linkUpOnTableMenuItem->text(), QStringLiteral("Merge Fields\u2026"));
    auto text = doc->createTextObject();
    doc->ngx().sheet().databaseManager().link(*text, std::string("City"));
    emit grid.optionMenu->aboutToShow();
    EXPECT_TRUE(grid.linkUpOnTableMenuItem->isEnabled());

    // mouseOverlayed takes a screen position, so the centre of the cell is mapped from the
    // viewport to global coordinates.
    auto over = [&](int column) {
        const QRect cell = grid.tableView->visualRect(grid.model().index(1, column));
        grid.mouseOverlayed(grid.tableView->viewport()->mapToGlobal(cell.center()));
    };
    over(2);
    EXPECT_EQ(doc->highlightFiled(), std::optional<std::string>("City"));
    EXPECT_TRUE(grid.highlightView()->isVisible());
    // The record-number column belongs to no field, so passing over it clears the highlight.
    over(0);
    EXPECT_FALSE(doc->highlightFiled());
    over(1);  // Name has no linked object
    EXPECT_FALSE(doc->highlightFiled());

    // Puts the highlight back, so that the screenshot shows it together with the found cell.
    over(2);
    grid.searchString->setText(QStringLiteral("c17"));
    grid.openSearchPanel();
    grid.searchPanel()->findFirstButton->click();
    // Row 17 holds c17 in City, the second field, which is column 2.
    EXPECT_EQ(grid.foundCell(), QPoint(2, 17));
    // The found cell shows in its read-only editor.
    auto* editor = qobject_cast<QLineEdit*>(grid.tableView->indexWidget(grid.model().index(17, 2)));
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isReadOnly());
    EXPECT_FALSE(editor->hasSelectedText());
    EXPECT_EQ(editor->text(), QStringLiteral("c17"));
    keepScreenshot(grid.grab().toImage(), QStringLiteral("record-grid"));
    keepScreenshot(grid.searchPanel()->grab().toImage(), QStringLiteral("record-grid-find-panel"));
}

TEST_F(RecordGridTest, WithoutADatabaseThePaneKeepsItsTextsAndCommandsDoNothing) {
    NGXDocument empty;
    // A null document and one without a database must behave alike, so each command runs against
    // both.
    for (NGXDocument* doc : {static_cast<NGXDocument*>(nullptr), &empty}) {
        DatabaseTableViewController grid(doc);
        EXPECT_EQ(grid.dragHeadField->text(), QStringLiteral("Drag database header to the label"));
        EXPECT_EQ(grid.searchString->placeholderText(), QStringLiteral("Search"));
        // The table has no model at all here, so every command below must check for one before it
        // asks for rows or columns.
        EXPECT_FALSE(grid.tableView->model());
        grid.selectRecord(DatabaseSelectRecordType::last);
        grid.sortTableColumn(QStringLiteral("A"), true);
        grid.tableHeaderView->clickToSort(1);
        grid.mouseOverlayed(QPoint(10, 10));
        DatabaseTableSearchViewController panel;
        // Calls the grid directly as the panel's delegate, with a panel the grid did not open, so
        // the search itself has to cope with having no records.
        grid.databaseTableSearchViewControllerDidPushFindFirst(panel, Qt::Checked, Qt::Unchecked, Qt::Unchecked);
        EXPECT_EQ(grid.foundCell(), QPoint(-1, -1));
        EXPECT_EQ(grid.tableHeaderView->makeFieldDrag(1), nullptr);
    }
}

// Fields and file names that look like markup show as the characters they
// hold, in the grid's tips and above it.
TEST_F(RecordGridTest, MarkupInFieldsAndNamesShowsAsTyped) {
    // The second record holds a tag, and an &amp; typed out in full. Read as rich text, the tag
    // would vanish and the entity would shrink to a single &.
    auto doc = linkedDocument("Item\n<b>sale</b>\n<img src=x.png> a &amp; b\nplain\n",
                              QStringLiteral("<b>stock.csv"));
    DatabaseTableViewController grid(doc.get());
    QAbstractItemModel* m = grid.tableView->model();
    ASSERT_TRUE(m);
    EXPECT_EQ(shownCharacters(*grid.filePath), QStringLiteral("<b>stock.csv"));
    for (int row = 0; row < 3; ++row) {
        const QModelIndex at = m->index(row, 1);
        // Compares what the tip shows with the cell's plain data, character by character, so
        // either escaping too little or escaping twice would fail.
        EXPECT_EQ(shownCharacters(m->data(at, Qt::ToolTipRole).toString()), m->data(at).toString()) << row;
    }
}

// A field of megabytes is laid out whole at every paint of its row: a cell
// draws (and tips) the field's first 8192 units and an ellipsis, never half a
// surrogate pair, while the record keeps the whole field for the merge and
// the search.
TEST_F(RecordGridTest, ALongFieldDrawsItsBeginning) {
    const QString smile = QStringLiteral("\U0001F600");
    // The emoji takes two units, at positions 8191 and 8192, so a cut after 8192 units would fall
    // between its halves. The cut has to step back by one, which leaves 8191 letters and the
    // ellipsis.
    const QString atCut = QString(8191, u'w') + smile + QString(100, u'w');
    // Exactly at the limit: nothing is cut, so no ellipsis may be added.
    const QString shortField = QString(8192, u'w');
    const QString longField = QString(20000, u'w');
    auto doc = linkedDocument(("Word\n" + shortField + "\n" + atCut + "\n" + longField + "\n").toUtf8());
    DatabaseTableViewController grid(doc.get());
    QAbstractItemModel* m = grid.tableView->model();
    ASSERT_TRUE(m);
    struct Case {
        int row;
        const QString& field;
        QString shown;
    };
    const std::vector<Case> cases = {
        {0, shortField, shortField},
        {1, atCut, QString(8191, u'w') + QChar(0x2026)},
        {2, longField, QString(8192, u'w') + QChar(0x2026)},
    };
    for (const Case& c : cases) {
        const QModelIndex at = m->index(c.row, 1);
        // The shortening happens in the delegate's displayText and in the tip, not in the model's
        // data, so the text as drawn is asked from the delegate.
        auto* cell = qobject_cast<QStyledItemDelegate*>(grid.tableView->itemDelegateForIndex(at));
        ASSERT_TRUE(cell);
        // Sizes first: a failure prints the lengths, not the texts.
        const QString drawn = cell->displayText(m->data(at), QLocale());
        const QString tip = m->data(at, Qt::ToolTipRole).toString();
        const QString whole = m->data(at).toString();
        EXPECT_EQ(drawn.size(), c.shown.size()) << c.row;
        EXPECT_TRUE(drawn == c.shown) << c.row;
        EXPECT_TRUE(tip == c.shown) << c.row;
        // The model still answers the full field, 20000 units for the last row, which a cut made
        // in the model would break.
        EXPECT_TRUE(whole == c.field) << c.row << ": " << whole.size() << " units";
    }
}
