// The grid's scroll arithmetic, its reuse of cell widgets and its selection.
#include "LabelObjectTool/CollectionGridView.h"
#include "LabelObjectTool/InsertClipArtObjectViewController.h"
#include "LabelObjectTool/InsertFrameObjectViewController.h"
#include "LabelObjectTool/InsertSymbolObjectViewController.h"

#include <QScrollBar>

#include <map>

#include <gtest/gtest.h>

namespace {

// Builds grids with the real metrics of the clip art, symbol and frame panels and checks them by
// numbers worked out from margins and pitches. The grid asks its hooks for the item count and for
// the filling of each cell; the tests swap these hooks or change what they capture, then reload,
// scroll or click. Filled cells carry their index as a property, which shows what a reused widget
// holds now. The fill counter has to be reset before a step whose fills are to be counted.
struct Grid {
    explicit Grid(const CollectionGridView::Metrics& metrics, int count, int height = 150) : view(metrics) {
        view.numberOfItems = [count] { return count; };
        // The hook captures this Grid by address, so a Grid has to stay where it was built; a copy
        // would go on counting in the first one.
        view.configureItem = [this](CollectionViewItem& item, int index) {
            item.setProperty("index", index);
            ++configured;
        };
        view.resize(metrics.leftMargin * 2 + metrics.columns * metrics.columnPitch + 20, height);
        view.show();
        view.reloadData();
    }
    CollectionGridView view;
    int configured = 0;
};

}  // namespace

TEST(CollectionGridView, ScrollsARowToTheTopOnlyWhenTheCellIsNotWhollyOnScreen) {
    struct Case {
        const char* grid;
        CollectionGridView::Metrics metrics;
        int index;
        int offset;
    };
    const Case cases[] = {
        {"clip art", InsertClipArtObjectViewController::gridMetrics(), 7, 162},
        {"symbols", InsertSymbolObjectViewController::gridMetrics(), 9, 122},
        {"frames", InsertFrameObjectViewController::gridMetrics(), 7, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        Grid grid(c.metrics, 60, 100);
        grid.view.scrollToItemIfNeeded(0);
        EXPECT_EQ(grid.view.contentOffsetY(), 0) << "already visible";
        grid.view.scrollToItemIfNeeded(c.index);
        EXPECT_EQ(grid.view.contentOffsetY(), c.offset);
        grid.view.scrollToItemIfNeeded(c.index);
        EXPECT_EQ(grid.view.contentOffsetY(), c.offset) << "visible now, no further move";
        ASSERT_TRUE(grid.view.itemAt(c.index));
        // A cell's y is its place in the content less the scroll offset. For symbol 9 that is 12 +
        // 110 - 122 = 0, flush with the top edge.
        EXPECT_EQ(grid.view.itemAt(c.index)->y(), c.metrics.topMargin + (c.index / c.metrics.columns) * c.metrics.rowPitch - c.offset);
    }
}

TEST(CollectionGridView, MakesCellsForVisibleRowsOnlyAndReusesThem) {
    Grid grid(InsertSymbolObjectViewController::gridMetrics(), 222, 120);
    // A viewport under 120 points tall shows rows 0 and 1 (row 2 starts at 122).
    EXPECT_TRUE(grid.view.itemAt(7));
    EXPECT_FALSE(grid.view.itemAt(8));
    const int made = grid.view.madeItemCount();
    // Two visible rows of four cells; the other 214 items have no widget yet.
    EXPECT_EQ(made, 8);
    // Steps of 17 are shorter than the row pitch of 55, so no row is jumped over. The last step
    // may stop up to 16 points short of the end, which still shows the last row.
    for (int y = 0; y <= grid.view.verticalScrollBar()->maximum(); y += 17) grid.view.scrollToPoint({0, y});
    // Rows cut by both edges show four rows of 50 in a viewport under 120 tall, never more.
    EXPECT_LE(grid.view.madeItemCount(), 16);
    EXPECT_FALSE(grid.view.itemAt(0)) << "scrolled off";
    CollectionViewItem* last = grid.view.itemAt(221);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->property("index").toInt(), 221) << "a reused cell is filled again for its new index";
    // 222 items in rows of four make 56 rows: 55 pitches of 55, one last cell of 50 and a margin
    // of 12 at both ends, 3099 in all.
    EXPECT_EQ(grid.view.contentHeight(), 12 * 2 + 55 * 55 + 50);
}

TEST(CollectionGridView, ReloadAsksForTheCountAgainAndDropsSelectionPastTheEnd) {
    int count = 10;
    CollectionGridView view(InsertFrameObjectViewController::gridMetrics());
    // The count is captured by reference, so a later change reaches the grid at its next reload.
    // No fill hook is set here; the grid has to make its cells without one.
    view.numberOfItems = [&] { return count; };
    view.resize(330, 400);
    view.show();
    view.reloadData();
    view.setSelectionIndexes({2, 8});
    count = 5;
    view.reloadData();
    // With five items the valid indexes are 0 to 4, so 8 is dropped and 2 stays selected.
    EXPECT_EQ(view.selectionIndexes(), std::set<int>{2});
    EXPECT_FALSE(view.itemAt(5));
    ASSERT_TRUE(view.itemAt(2));
    EXPECT_TRUE(view.itemAt(2)->isSelected());
    count = 0;
    view.reloadData();
    // An empty grid has no height at all, not even its two margins.
    EXPECT_EQ(view.contentHeight(), 0);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
}

// A reload fills every shown cell again where it stands: the same widget at
// the same place, each asked for once, with what its index holds now.
TEST(CollectionGridView, ReloadRefillsShownCellsInPlace) {
    Grid grid(InsertSymbolObjectViewController::gridMetrics(), 16, 120);
    std::map<int, std::pair<CollectionViewItem*, QPoint>> before;
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(grid.view.itemAt(i));
        before[i] = {grid.view.itemAt(i), grid.view.itemAt(i)->pos()};
    }
    int generation = 1;
    grid.view.configureItem = [&](CollectionViewItem& item, int index) {
        // The value tells the new hook's fills from the constructor's: index 3 now gives 301 where
        // it held 3 before.
        item.setProperty("index", index * 100 + generation);
        ++grid.configured;
    };
    grid.configured = 0;
    grid.view.reloadData();
    EXPECT_EQ(grid.configured, 8);
    for (const auto& [index, was] : before) {
        EXPECT_EQ(grid.view.itemAt(index), was.first) << index;
        EXPECT_EQ(grid.view.itemAt(index)->pos(), was.second) << index;
        EXPECT_EQ(grid.view.itemAt(index)->property("index").toInt(), index * 100 + 1) << index;
    }
    // Scrolling on afterwards fills only the cells that come in.
    grid.configured = 0;
    grid.view.scrollToPoint({0, 122});
    // Row 1 ends at 117 and row 2 starts at 122, so rows 0 and 1 leave whole and the eight cells
    // of rows 2 and 3 come in. Item 8 gets 8 * 100 + 1 = 801.
    EXPECT_EQ(grid.configured, 8);
    EXPECT_EQ(grid.view.itemAt(8)->property("index").toInt(), 801);
}

TEST(CollectionGridView, ClicksSelectThroughTheHooksAndShiftExtends) {
    Grid grid(InsertClipArtObjectViewController::gridMetrics(), 12, 400);
    std::vector<std::set<int>> selected, deselected;
    bool allow = true;
    // Reads the flag at each click, so the test can refuse or allow selection without setting the
    // hook again.
    grid.view.shouldSelect = [&](const std::set<int>&) { return allow; };
    grid.view.didSelect = [&](const std::set<int>& s) { selected.push_back(s); };
    grid.view.didDeselect = [&](const std::set<int>& s) { deselected.push_back(s); };

    grid.view.clickItem(1);
    grid.view.clickItem(3, Qt::ShiftModifier);  // single selection: shift changes nothing
    EXPECT_EQ(grid.view.selectionIndexes(), std::set<int>{3});
    EXPECT_EQ(deselected, (std::vector<std::set<int>>{{1}}));

    grid.view.setAllowsMultipleSelection(true);
    selected.clear();
    grid.view.clickItem(0);
    grid.view.clickItem(3, Qt::ShiftModifier);
    EXPECT_EQ(grid.view.selectionIndexes(), (std::set<int>{0, 1, 2, 3}));
    // Only the newly added indexes are reported; 0 was already selected by the click before.
    EXPECT_EQ(selected.back(), (std::set<int>{1, 2, 3}));

    allow = false;
    grid.view.clickItem(5);
    EXPECT_EQ(grid.view.selectionIndexes(), (std::set<int>{0, 1, 2, 3})) << "refused: nothing changes";
    grid.view.clickItem(-1);
    grid.view.clickItem(12);
    // The two reports are {0} and {1, 2, 3}. The refused click on 5 adds none, nor do -1 and 12,
    // which lie just outside the valid range of 0 to 11.
    EXPECT_EQ(selected.size(), 2u);

    // The mouse lands on the cell under it, not on the gaps between cells.
    allow = true;
    grid.view.setAllowsMultipleSelection(false);
    const QPoint origin = grid.view.originOfItem(4);
    EXPECT_EQ(grid.view.indexAt(origin + QPoint(1, 1)), 4);
    // 72 points right of the cell's left edge is already past the cell, in the gap.
    EXPECT_EQ(grid.view.indexAt(origin + QPoint(72, 1)), -1);
    EXPECT_EQ(grid.view.indexAt(QPoint(1, 1)), -1);
}
