// The window's database pane and the Database menu's commands reaching the
// grid.
#include "Database/Grid/DatabaseDragAndDropViewController.h"
#include "Database/Grid/DatabasePane.h"
#include "GridTestSupport.h"

// Follows one splitter through both states. With a database, insertDatabaseView puts in a grid
// bound to the document and the window, and the static commands find that grid through the
// splitter. Without one, the same call puts the drop pane in the same place.
TEST_F(RecordGridTest, PaneIsTheGridOrTheDropPaneAndTheMenuCommandsReachTheGrid) {
    auto doc = linkedDocument("N,M\nc,1\na,2\nb,3\n");
    QSplitter split;
    QWidget label;
    // The label sits at index 0 and must stay there, with the database pane beside it, through
    // both insertions.
    split.addWidget(&label);
    QObject window;
    DatabasePane::insertDatabaseView(split, doc.get(), true, &window);
    DatabaseTableViewController* grid = DatabasePane::grid(&split);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->delegate, &window);
    EXPECT_EQ(grid->currentDocument(), doc.get());
    DatabasePane::selectRecord(&split, DatabaseSelectRecordType::last);
    EXPECT_EQ(grid->selectedRows(), std::set<int>{2});
    DatabasePane::focusOnSearchString(&split);
    EXPECT_EQ(grid->focusWidget(), grid->searchString);

    QMenu ascending, descending;
    QAction* up = ascending.addAction(QStringLiteral("N"));
    QAction* down = descending.addAction(QStringLiteral("N"));
    DatabasePane::sort(&split, *up, &ascending);
    EXPECT_EQ(grid->sortDescriptors(), (QList<DatabaseSortDescriptor>{{"0", true}}));
    // The direction comes from whether the action belongs to the menu passed as ascending. Both
    // actions read "N" and the same menu is passed each time, so the second, from the other menu,
    // sorts descending.
    DatabasePane::sort(&split, *down, &ascending);
    EXPECT_EQ(grid->sortDescriptors(), (QList<DatabaseSortDescriptor>{{"0", false}}));
    EXPECT_EQ(grid->model().index(0, 1).data().toString(), QStringLiteral("c"));

    // Without a database the drop pane takes the grid's place.
    QWidget* pane = DatabasePane::insertDatabaseView(split, doc.get(), false, &window);
    EXPECT_FALSE(DatabasePane::grid(&split));
    ASSERT_TRUE(qobject_cast<DatabaseDragAndDropViewController*>(pane));
    // Two widgets and not three: the grid was removed, not just hidden behind the new pane.
    EXPECT_EQ(split.count(), 2);
    EXPECT_EQ(split.widget(0), &label);
}
