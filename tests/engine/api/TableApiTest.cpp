// Tables, their cells and cable labels through the engine API: the grid, the
// range operations and their refusals, the selection, cells that outlive a
// change of the grid, and what a saved label holds.
#include "ApiTestSupport.h"
#include "../bridge/TableKindsLinked.h"
#include "Object/NCWCable.h"
#include "Object/NCWTable.h"
#include "cable/CableObj.h"

#include <limits>

using api_test::ApiTest;
using document_test::Shell;
using document_test::TempFolder;

namespace {

// Google Test builds a new fixture for each test, so no grid, selection or cell carries over from
// one test to the next. The helpers reach the label through doc(), so they follow whatever label
// is in place at the time.
class TableApiTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        bridge_test::LinkTableKinds();
        made = std::make_unique<NCWNgx>(NCWPrinter::HV_620W);
    }
    NCWObjectManager& Manager() { return doc().sheet().objectManager(); }
    std::shared_ptr<NCWTable> Table(int64_t rows, int64_t columns) { return AddTable(doc(), rows, columns); }
    // What the operation wrote to the standard output.
    template <class F>
    static std::string Printed(F f) {
        // Google Test allows one capture of the standard output at a time, so f must not call
        // Printed itself. A failing EXPECT inside f reports to the same output, so its message
        // ends up in the returned text and the comparison of that text fails as well.
        testing::internal::CaptureStdout();
        f();
        return testing::internal::GetCapturedStdout();
    }
    // The label prints the same before a save and after the reopen, dot for dot.
    void ExpectSamePrintAfterReopen(const std::string& path) {
        // The picture has to be taken first, while the label is still as the test built it; it is
        // then compared with the print of the label read back from path.
        const auto before = doc().getPrintingImage(0);
        ExpectSamePrint(before, PrintAfterReopen(doc(), path));
    }
    // Made once the engine is up.
    NCWNgx& doc() { return *made; }
    // Null until SetUp fills it. Tests that loop over printers or kinds put a new label here on
    // each pass, which frees the former one, so a reference got from doc() or Manager() must not
    // be kept across the change.
    std::unique_ptr<NCWNgx> made;
};

}  // namespace

TEST_F(TableApiTest, NewTableIsTwoByTwoAndHasItsKind) {
    auto table = std::dynamic_pointer_cast<NCWTable>(Manager().newObject(NCWObjectType::TABLE));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->tableSize(), (NCWTableSize{2, 2}));
    EXPECT_EQ(table->rowNumber(), 2);
    EXPECT_EQ(table->columnNumber(), 2);
    EXPECT_EQ(NCWObjectType::type(*table), NCWObjectType(NCWObjectType::TABLE));
    EXPECT_EQ(table->className(), "TVNGXWrapperMac.NCWTable");
    // A raw value without a kind gives an empty optional, not some default kind; 7 is such a value
    // here.
    EXPECT_EQ(NCWHandleType::init(7), std::nullopt);
    EXPECT_EQ(NCWUcpMode::init(2), NCWUcpMode(NCWUcpMode::Html));
    EXPECT_EQ(NCWCellSide::values().size(), 3u);
}

TEST_F(TableApiTest, GridHandlesAndAMergeInTheSavedLabel) {
    TempFolder tmp;
    auto table = Table(3, 4);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->tableSize(), (NCWTableSize{3, 4}));
    EXPECT_EQ(table->allCells().size(), 12u);
    // One cell is named in two ways, by handle 1030 and by row 2, column 3, and the conversion has
    // to agree in both directions. Lines of the grid have handles too: 9 and 14 are not cells in
    // this grid of 3 by 4.
    EXPECT_EQ(table->addressToHandle(2, 3), 1030);
    EXPECT_EQ(table->handleToAddress(1030), (NCWCellAddress{2, 3}));
    EXPECT_EQ(table->handleType(1030), NCWHandleType(NCWHandleType::Cell));
    EXPECT_EQ(table->handleType(9), NCWHandleType(NCWHandleType::VerticalLine));
    EXPECT_EQ(table->handleType(14), NCWHandleType(NCWHandleType::HorizontalLine));
    auto cell = table->cell(2, 3);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->address(), (NCWCellAddress{2, 3}));
    EXPECT_EQ(cell->handle(), 1030);
    EXPECT_EQ(table->cell(int64_t{1030})->address(), (NCWCellAddress{2, 3}));

    // The start is given as row, then column, but the extent as columns across, then rows down. So
    // this joins columns 1 and 2 of row 1, which the span of {2, 1} and the saved spanX of 2
    // confirm below.
    table->combineOn(1, 1, 2, 1);
    const NCWTable::CellList cells = table->allCells();
    // A merge does not shorten the list: it keeps one entry for each place of the grid, row by
    // row, 3 x 4 = 12. The two merged places share one engine cell, so entries 0 and 1 compare
    // equal and entry 2 differs.
    ASSERT_EQ(cells.size(), 12u);
    EXPECT_EQ(cells[0]->iCell()->getCell(), cells[1]->iCell()->getCell());
    EXPECT_NE(cells[1]->iCell()->getCell(), cells[2]->iCell()->getCell());
    EXPECT_EQ(cells[0]->span(), (NCWCellExtent{2, 1}));
    // For a merged cell cellSize() answers the measure of its first grid place, while size()
    // covers the whole merged area. That is why the height equals the neighbour's and the width is
    // smaller than that of size().
    const NCWCellExtent own = cells[0]->cellSize();
    const NCWCellExtent next = cells[2]->cellSize();
    EXPECT_EQ(own.height, next.height);
    EXPECT_GT(own.width, 0);
    EXPECT_LT(own.width, cells[0]->size().size.width);
    // Inside the merged area, only the whole-cell lookup finds it.
    EXPECT_FALSE(table->cell(1, 2, false));
    EXPECT_EQ(table->cell(1, 2, true)->address(), (NCWCellAddress{1, 1}));

    ASSERT_EQ(doc().save(tmp / "grid.ngx"), NCWError::NoError);
    // The saved label is a zip archive, so it is unpacked to let the test read the stored XML
    // itself and not the wrapper's account of it.
    Shell(
        "/usr/bin/python3 -c \"import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])\" "
        "'" +
        tmp / "grid.ngx" + "' '" + tmp / "grid" + "'");
    auto xpath = [&](const std::string& expression) {
        return Shell("xmllint --xpath \"" + expression + "\" '" + tmp / "grid/label.xml" + "'");
    };
    // Matching by local-name() keeps the query independent of the namespace prefixes in the file,
    // which plain element names would not.
    const std::string cellPath = "//*[local-name()='table']/*[local-name()='cells']/*[local-name()='cell']";
    // The file differs from allCells() here: the place covered by the merge is not stored, so 12
    // places less 1 leave 11 cells. In the attributes X counts columns and Y counts rows, so the
    // missing one is X 2, Y 1.
    EXPECT_EQ(xpath("count(" + cellPath + ")"), "11\n");
    EXPECT_EQ(xpath("count(" + cellPath + "[@addressX='1' and @addressY='1' and @spanX='2' and @spanY='1'])"),
              "1\n");
    EXPECT_EQ(xpath("count(" + cellPath + "[@addressX='2' and @addressY='1'])"), "0\n");
}

TEST_F(TableApiTest, RangesBeforeTheFirstCellAndCountsOutsideTheLimitAreRefused) {
    auto table = Table(3, 3);
    ASSERT_TRUE(table);
    const std::string start = "Table index start at (1, 1)\n";
    // Rows and columns count from 1. The calls that follow put a zero in the row, in the column
    // and in both, and each must print the refusal and leave the grid as it was.
    EXPECT_EQ(Printed([&] { table->deleteRow(0, 1, 3, 1); }), start);
    EXPECT_EQ(Printed([&] { table->combineOn(1, 0, 2, 1); }), start);
    EXPECT_EQ(Printed([&] { table->insertColumn(1024, 1, 0, 1, 1); }), start);
    EXPECT_EQ(Printed([&] { table->setCellWidth(0, 0, 1, 1, 500); }), start);
    EXPECT_EQ(table->tableSize(), (NCWTableSize{3, 3}));
    EXPECT_EQ(table->cell(1, 2, true)->address(), (NCWCellAddress{1, 2}));

    // A count may run from 1 to 100. The values 0 and 101 lie just outside, the other two far
    // outside, and a refused value is dropped, not moved to the nearest limit: the grid stays at 3
    // by 3.
    for (int64_t bad : {int64_t{0}, int64_t{101}, int64_t{1000000}, int64_t{-3}}) {
        EXPECT_EQ(Printed([&] { table->setRowNumber(bad); }),
                  "rowNumber did NOT update because of invalid value\n");
        EXPECT_EQ(Printed([&] { table->setColumnNumber(bad); }),
                  "columnNumber did NOT update because of invalid value\n");
    }
    EXPECT_EQ(table->tableSize(), (NCWTableSize{3, 3}));
    EXPECT_EQ(Printed([&] { table->setColumnNumber(100); }), "");
    EXPECT_EQ(table->tableSize(), (NCWTableSize{3, 100}));

    table->setRowNumber(99);
    // Inserting keeps the same limit as setting the count. 99 + 2 = 101 is refused as a whole, so
    // the count stays 99 and no single row slips in; 99 + 1 = 100 is accepted.
    table->insertRow(1024, 1, 1, 1, 2);
    EXPECT_EQ(table->tableSize().rowNumber, 99);
    table->insertRow(1024, 1, 1, 1, 1);
    EXPECT_EQ(table->tableSize().rowNumber, 100);
}

TEST_F(TableApiTest, SelectionRangesMergesAndRectangles) {
    auto table = Table(3, 3);
    ASSERT_TRUE(table);
    EXPECT_FALSE(table->selectedCellRangeIsRect());
    EXPECT_FALSE(table->selectedCellsContainsMergedCell());
    EXPECT_TRUE(table->selectedCellObjects().empty());
    // With nothing selected the range comes out inverted, starting at the grid's own 3 and 3 with
    // extents of -3, and not as zeros. Callers must not take it for a real range; a case below
    // feeds it back to selectCells and gets no cell.
    EXPECT_EQ(table->calSelectedCellRange(), (NCWCellRange{3, 3, -3, -3}));

    struct Case {
        const char* name;
        std::vector<std::pair<int64_t, int64_t>> picked;  // (row, column); empty: use the range
        NCWCellRange range;
        size_t selected;
        NCWCellRange bounds;
        // A selection is a rectangle only when it fills its bounds. The diagonal has 2 cells and
        // the L shape 3 in bounds of 2 x 2 = 4 places, so both answer false, while the block has
        // all 4.
        bool rect, merged;
    } cases[] = {
        {"diagonal", {{1, 1}, {2, 2}}, {}, 2, {1, 1, 2, 2}, false, false},
        {"block", {}, {2, 2, 2, 2}, 4, {2, 2, 2, 2}, true, false},
        {"L shape", {{1, 1}, {1, 2}, {2, 1}}, {}, 3, {1, 1, 2, 2}, false, false},
        {"whole grid from far",
         {},
         {1, 1, std::numeric_limits<int64_t>::max(), 1000000000},
         9,
         {1, 1, 3, 3},
         true,
         false},
        {"negative extent", {}, {2, 2, -1, 2}, 0, {3, 3, -3, -3}, false, false},
        {"empty selection's own range", {}, {3, 3, -3, -3}, 0, {3, 3, -3, -3}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.picked.empty()) {
            // The call replaces the former selection and cuts the range at the grid's edge. With
            // the largest int64_t as extent, start plus extent does not fit the type, yet the
            // result must be the 9 cells of the grid; a negative extent selects nothing.
            table->selectCells(c.range);
        } else {
            // The table is shared by all the cases, so cells picked by hand need the old selection
            // cleared first. Picking by hand is what allows shapes that a range cannot describe.
            table->selectedCells.clear();
            for (auto [r, col] : c.picked) table->selectedCells.push_back(table->cell(r, col));
        }
        EXPECT_EQ(table->selectedCells.size(), c.selected);
        EXPECT_EQ(table->calSelectedCellRange(), c.bounds);
        EXPECT_EQ(table->selectedCellRangeIsRect(), c.rect);
        EXPECT_EQ(table->selectedCellsContainsMergedCell(), c.merged);
    }

    table->combineOn(1, 1, 2, 1);
    table->selectCells({1, 1, 2, 1});
    // Two places are asked for but they are one merged cell, so it is listed once. Its span still
    // counts in the bounds, which stay 2 across, and the selection counts as a full rectangle.
    ASSERT_EQ(table->selectedCells.size(), 1u);
    EXPECT_EQ(table->calSelectedCellRange(), (NCWCellRange{1, 1, 2, 1}));
    EXPECT_TRUE(table->selectedCellsContainsMergedCell());
    EXPECT_TRUE(table->selectedCellRangeIsRect());
}

TEST_F(TableApiTest, CellsFromBeforeAGridChangeAnswerTheirFallbacks) {
    auto table = Table(3, 3);
    ASSERT_TRUE(table);
    auto text = Manager().newObject(NCWObjectType::TEXT);
    ASSERT_TRUE(text);
    auto held = table->cell(2, 2);
    // One of the cells is given an object so that the checks after the change also cover a cell
    // that used to hold something, not just empty ones.
    ASSERT_TRUE(held->assignObject(*text));
    ASSERT_TRUE(held->object());
    table->selectCells({1, 1, 3, 3});
    ASSERT_EQ(table->selectedCells.size(), 9u);
    const NCWTable::CellList before = table->allCells();
    ASSERT_EQ(before.size(), 9u);

    table->setCellHeight(1, 1, 3, 1, 300);
    EXPECT_EQ(table->selectedCells.size(), 9u) << "sizes free no cell";
    EXPECT_NE(before[0]->handle(), 0);

    // Deleting a row makes every cell view taken earlier stale, including those of rows 1 and 3,
    // which remain in the grid. The selection holds such views, so it is emptied too.
    table->deleteRow(2, 1, 3, 1);
    EXPECT_TRUE(table->selectedCells.empty());
    EXPECT_EQ(table->tableSize(), (NCWTableSize{2, 3}));
    // Entry 6 of the old list was row 3, column 1, which is row 2, column 1 once the middle row is
    // gone. Its style is noted before the setters run so that a write through the stale view would
    // show.
    const int64_t brush = before[6]->drawProperty().brushStyle;
    for (const auto& cell : before) {
        EXPECT_EQ(cell->handle(), 0);
        EXPECT_EQ(cell->size(), DRect());
        EXPECT_EQ(cell->cellSize(), (NCWCellExtent{1, 1}));
        EXPECT_EQ(cell->object(), nullptr);
        EXPECT_TRUE(cell->isEmpty());
        EXPECT_FALSE(cell->removeObject());
        EXPECT_FALSE(cell->assignObject(*text));
        // Setters on a stale cell must do nothing. The live cell now at (2, 1) is checked after
        // the loop for 5, the style that a Texture fill sets, and for the red colour, in case a
        // write went through to the grid.
        cell->setFillMethod(NCWFillType::Texture);
        cell->setBrushColor(NCWColor::named(NCWColor::RED));
    }
    EXPECT_EQ(before[6]->drawProperty().brushStyle, brush);
    EXPECT_NE(table->cell(2, 1)->drawProperty().brushStyle, 5);
    EXPECT_NE(table->cell(2, 1)->brushColor(), NCWColor::named(NCWColor::RED));
    EXPECT_EQ(table->allCells().size(), 6u);
}

TEST_F(TableApiTest, ObjectsInCellsAndTheirImport) {
    auto table = Table(2, 2);
    ASSERT_TRUE(table);
    auto onPage = AddText(doc(), "page");
    ASSERT_TRUE(onPage);
    auto cell = table->cell(1, 2);
    // The text is already on the page, and a cell accepts only an object that nobody holds. The
    // refusal shows in the return value, the printed line and the cell, which stays empty.
    EXPECT_EQ(Printed([&] { EXPECT_FALSE(table->importObject(*onPage, *cell)); }),
              "Object is not imported\n");
    EXPECT_TRUE(cell->isEmpty());

    auto loose = Manager().newObject(NCWObjectType::TEXT);
    ASSERT_TRUE(loose);
    EXPECT_TRUE(table->importObject(*loose, *cell));
    auto inCell = table->cell(1, 2)->object();
    ASSERT_TRUE(inCell);
    EXPECT_EQ(inCell->className(), "TVNGXWrapperMac.NCWText");
    // The range covers columns 1 and 2 of row 1, but only the second cell holds an object. Empty
    // cells add nothing to selectedCellObjects(), so no null entries are to be expected.
    table->selectCells({1, 1, 2, 1});
    ASSERT_EQ(table->selectedCellObjects().size(), 1u);
    EXPECT_EQ(*table->selectedCellObjects()[0], *inCell);

    // The page's entries first, then what the cells hold.
    const NCWObjectManager::ObjectList all = Manager().allObjectList();
    // Three entries: the table, the text on the page and the text in the cell. The refused import
    // added none.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(*all[2], *inCell);

    EXPECT_TRUE(table->removeCellObject(*inCell));
    EXPECT_FALSE(table->cell(1, 2)->object());
}

// A caller may keep views of the objects in cells. Whatever frees such an
// object (a row or column deleted, a smaller grid, the object removed or
// replaced) leaves both the view it was put in with and the cell's view
// standing for nothing, while the objects that stay keep theirs.
TEST_F(TableApiTest, ViewsOfTheCellObjectsATableFreesStandForNothing) {
    auto table = Table(3, 3);
    ASSERT_TRUE(table);
    // Two views of one object: the one it was put in with and the one the cell hands out. Both
    // have to lose it when the table frees it.
    struct Held {
        std::shared_ptr<NCWObject> given, fromCell;
    };
    auto put = [&](int64_t row, int64_t column) {
        auto text = Manager().newObject(NCWObjectType::TEXT);
        // ASSERT cannot be used here, as it returns without a value and this lambda returns a
        // Held.
        EXPECT_TRUE(text && table->importObject(*text, *table->cell(row, column)));
        return Held{text, table->cell(row, column)->object()};
    };
    // Each object is meant for one way of being freed, and the order of the steps below matters:
    // row 3 goes first and column 3 last, so the cells at rows 1 and 2 and columns 1 and 2 keep
    // their addresses throughout.
    Held rowGone = put(3, 1), removed = put(2, 1), emptied = put(1, 1), replaced = put(1, 2),
         columnGone = put(1, 3), kept = put(2, 2);
    auto expectGone = [](const Held& held, const char* how) {
        for (const auto& view : {held.given, held.fromCell}) {
            ASSERT_TRUE(view) << how;
            EXPECT_EQ(view->coreObject(), nullptr) << how;
            // A setter on a view without an object has to return quietly; a crash here is the
            // failure looked for.
            view->setAngle(NCWAngle(NCWAngle::Angle_90));
        }
    };
    table->deleteRow(3, 1, 3, 1);
    expectGone(rowGone, "row deleted");
    EXPECT_TRUE(table->removeCellObject(*removed.fromCell));
    expectGone(removed, "removed");
    EXPECT_TRUE(table->cell(1, 1)->removeObject());
    expectGone(emptied, "cell emptied");
    auto newcomer = Manager().newObject(NCWObjectType::TEXT);
    ASSERT_TRUE(newcomer && table->cell(1, 2)->assignObject(*newcomer));
    expectGone(replaced, "replaced");
    // Going from 3 columns to 2 cuts off column 3 and the object at (1, 3) with it. The newcomer
    // at (1, 2) and the kept text at (2, 2) lie inside the smaller grid and must survive.
    table->setColumnNumber(2);
    expectGone(columnGone, "grid made smaller");

    EXPECT_NE(kept.given->coreObject(), nullptr);
    EXPECT_EQ(*kept.fromCell, *table->cell(2, 2)->object());
    EXPECT_EQ(*newcomer, *table->cell(1, 2)->object());
}

// Only a new object goes into a cell. One that another cell, a group or
// another label holds already is refused, or two holders would free it.
TEST_F(TableApiTest, AnObjectHeldAlreadyGoesIntoNoCell) {
    auto table = Table(2, 2);
    auto loose = Manager().newObject(NCWObjectType::TEXT);
    ASSERT_TRUE(table && loose && table->importObject(*loose, *table->cell(1, 1)));
    auto inCell = table->cell(1, 1)->object();
    ASSERT_TRUE(inCell);
    // The refusal depends on the object and not on the view used: it is tried with the view from
    // the cell here and with the one first imported just below.
    EXPECT_EQ(Printed([&] { EXPECT_FALSE(table->importObject(*inCell, *table->cell(2, 2))); }),
              "Object is not imported\n");
    EXPECT_FALSE(table->cell(2, 2)->assignObject(*loose));
    EXPECT_TRUE(table->cell(2, 2)->isEmpty());
    {
        // The second label lives only in this block. Its end frees whatever it holds, so the
        // checks after the block also show that the object still belongs to the first table alone.
        NCWNgx other(NCWPrinter::HV_620W);
        auto elsewhere = AddTable(other, 2, 2);
        ASSERT_TRUE(elsewhere);
        EXPECT_EQ(Printed([&] { EXPECT_FALSE(elsewhere->importObject(*inCell, *elsewhere->cell(1, 1))); }),
                  "Object is not imported\n");
        EXPECT_FALSE(elsewhere->cell(1, 2)->assignObject(*inCell));
        EXPECT_TRUE(elsewhere->cell(1, 1)->isEmpty() && elsewhere->cell(1, 2)->isEmpty());
    }
    EXPECT_EQ(*table->cell(1, 1)->object(), *inCell);
    EXPECT_TRUE(table->cell(1, 1)->removeObject());
}

TEST_F(TableApiTest, CellSettingsKeepTheModifiedFlag) {
    TempFolder tmp;
    ASSERT_TRUE(Table(2, 2));
    ASSERT_EQ(doc().save(tmp / "cells.ngx"), NCWError::NoError);
    NCWNgx reopened;
    ASSERT_EQ(reopened.open(tmp / "cells.ngx"), NCWError::NoError);
    ASSERT_FALSE(Modified(reopened));
    auto table = std::dynamic_pointer_cast<NCWTable>(reopened.sheet().objectManager().objectList().at(0));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->tableSize(), (NCWTableSize{2, 2}));
    auto cell = table->cell(2, 2);
    ASSERT_TRUE(cell);
    // The fill that is set, the brush style the engine cell then has, and the fill that reads
    // back. Text and Image turn into None with style 1, so the value read may differ from the
    // value set.
    struct Case {
        NCWFillType method;
        int64_t brushStyle;
        NCWFillType reads;
    } cases[] = {
        {NCWFillType::Pattern, 3, NCWFillType::Pattern}, {NCWFillType::Texture, 5, NCWFillType::Texture},
        {NCWFillType::Text, 1, NCWFillType::None},       {NCWFillType::Image, 1, NCWFillType::None},
        {NCWFillType::None, 1, NCWFillType::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method.rawValue());
        cell->setFillMethod(c.method);
        EXPECT_EQ(cell->drawProperty().brushStyle, c.brushStyle);
        // The engine cell keeps no text or image fill of its own.
        EXPECT_EQ(cell->drawProperty().fillMethod, c.reads.rawValue());
        // Style 1 goes with a hatch of 0, so a fill that reads as None leaves no hatch from the
        // Pattern case that ran before.
        if (c.brushStyle == 1) {
            EXPECT_EQ(cell->drawProperty().brushHatch, 0);
        }
        EXPECT_EQ(cell->fillMethod(), c.reads);
    }
    // Flipping the present value makes this a change whatever the cell started with, and reading
    // through a second view shows that it reached the table and not just this object.
    cell->setReverse(!cell->reverse());
    EXPECT_EQ(table->cell(2, 2)->reverse(), cell->reverse());
    cell->setBrushColor(NCWColor::named(NCWColor::RED));
    cell->setBackColor(NCWColor::named(NCWColor::BLACK));
    EXPECT_EQ(table->cell(2, 2)->brushColor(), NCWColor::named(NCWColor::RED));
    EXPECT_EQ(table->cell(2, 2)->backColor(), NCWColor::named(NCWColor::BLACK));
    EXPECT_FALSE(Modified(reopened));
    // Listing the cells is a read and must not mark the label as modified either, hence the flag
    // is checked once more after it.
    EXPECT_EQ(table->allCells().size(), 4u);
    EXPECT_FALSE(Modified(reopened));

    // Without its table a cell still knows its own place.
    table.reset();
    // Resetting the pointer gives up only this test's view. The page must be emptied as well
    // before the cell is without its table; handle and sizes then fall back, while address and
    // span are still answered.
    reopened.sheet().objectManager().initObjects();
    EXPECT_EQ(cell->handle(), 0);
    EXPECT_EQ(cell->size(), DRect());
    EXPECT_EQ(cell->cellSize(), (NCWCellExtent{1, 1}));
    EXPECT_EQ(cell->address(), (NCWCellAddress{2, 2}));
    EXPECT_EQ(cell->span(), (NCWCellExtent{1, 1}));
}

TEST_F(TableApiTest, SavedCableLabelWrapsAsItsOwnKind) {
    TempFolder tmp;
    ngxcore::INgx* engine = doc().iNgx()->getNgx();
    // The label is made by the engine directly, since NCWObjectType has no kind for it: type()
    // gives an empty optional for the wrapped object below.
    ngxcore::INxObj* label = engine->CreateObject(ngxcore::INxObj::ObjCable, nullptr);
    ASSERT_NE(label, nullptr);
    engine->Add(label, false, false, nullptr);
    ASSERT_EQ(doc().save(tmp / "cable.ngx"), NCWError::NoError);

    NCWNgx reopened;
    ASSERT_EQ(reopened.open(tmp / "cable.ngx"), NCWError::NoError);
    NCWObjectManager& manager = reopened.sheet().objectManager();
    ASSERT_EQ(manager.objectList().size(), 1u);
    auto cable = std::dynamic_pointer_cast<NCWCable>(manager.objectList()[0]);
    ASSERT_TRUE(cable);
    EXPECT_FALSE(std::dynamic_pointer_cast<NCWTable>(manager.objectList()[0]));
    EXPECT_EQ(NCWObjectType::type(*cable), std::nullopt);
    EXPECT_EQ(cable->className(), "TVNGXWrapperMac.NCWCable");
    auto copy = cable->iNxObj()->clone();
    ASSERT_TRUE(copy);
    // typeid asks for exactly this class, where a cast would also accept one derived from it. The
    // clone must neither lose its own kind nor pass for a table.
    EXPECT_EQ(typeid(*copy), typeid(ICableObjIOS));
    EXPECT_FALSE(std::dynamic_pointer_cast<ITableObjIOS>(copy));
    // A page holds one cable label: the engine refuses the pasted copy, so
    // the list does not take it and the copy goes with its last holder.
    auto pasted = manager.cloneObject(*cable);
    ASSERT_TRUE(std::dynamic_pointer_cast<NCWCable>(pasted));
    // Both lists are counted, the wrapper's and the engine's, because a copy added to one alone
    // would leave them out of step.
    EXPECT_EQ(manager.objectList().size(), 1u);
    EXPECT_EQ(reopened.iNgx()->getObjects().size(), 1u);
}

TEST_F(TableApiTest, ColourResetReachesTheCellObjects) {
    auto table = Table(2, 2);
    ASSERT_TRUE(table);
    // Nothing was put into this cell, so the text is taken from the engine cell and wrapped by
    // createObject to be set through the API.
    auto text = std::dynamic_pointer_cast<NCWText>(
        Manager().createObject(table->cell(2, 1)->iCell()->getTextObject(true)));
    ASSERT_TRUE(text);
    text->setText("red");
    // Text and pen are both made red first; if they were black already, the reset could do nothing
    // and the test would still pass.
    text->setColor(NCWColor::named(NCWColor::RED));
    table->setPenColor(NCWColor::named(NCWColor::RED));
    table->resetColor();
    EXPECT_EQ(table->penColor(), NCWColor::named(NCWColor::BLACK));
    auto after = std::dynamic_pointer_cast<NCWText>(table->cell(2, 1)->object());
    ASSERT_TRUE(after);
    EXPECT_EQ(after->color(), NCWColor::named(NCWColor::BLACK));
}

// Every kind a cell can hold stays where it is over saves and opens: the
// stored object of the third save is the one of the first, byte for byte,
// whether the table is at the origin or not, rotated or not.
TEST_F(TableApiTest, CellObjectsKeepTheirPlaceOverSaves) {
    const NCWObjectType kinds[] = {NCWObjectType::TEXT,    NCWObjectType::SYMBOL,   NCWObjectType::BARCODE,
                                   NCWObjectType::IMAGE,   NCWObjectType::DATETIME, NCWObjectType::CLIPART,
                                   NCWObjectType::RECT,    NCWObjectType::POLY,     NCWObjectType::FRAME,
                                   NCWObjectType::ARRANGE, NCWObjectType::CALENDAR, NCWObjectType::TABLE};
    // At the origin an offset added or taken off once too often is zero and cannot be seen, so the
    // table also stands at (30, 40), and there also turned by 90 degrees, where across and down
    // change places.
    const struct {
        DPoint at;
        NCWAngle angle;
    } places[] = {{{0, 0}, NCWAngle::Angle_0}, {{30, 40}, NCWAngle::Angle_0}, {{30, 40}, NCWAngle::Angle_90}};
    TempFolder tmp;
    for (const NCWObjectType kind : kinds)
        for (const auto& place : places) {
            SCOPED_TRACE(std::to_string(int(kind.value())) + " at " + std::to_string(place.at.x) +
                         ", angle " + std::to_string(place.angle.rawValue()));
            made = std::make_unique<NCWNgx>(NCWPrinter::HV_620W);
            auto table = Table(2, 2);
            ASSERT_TRUE(table);
            table->setPosition(place.at);
            table->setAngle(place.angle);
            auto object = Manager().newObject(kind);
            ASSERT_TRUE(object);
            if (auto text = std::dynamic_pointer_cast<NCWText>(object)) text->setText("cell");
            ASSERT_TRUE(table->cell(2, 1)->assignObject(*object));
            // The table's own size is settled first, then the objects are fitted to the cells that
            // result; the first save must already hold the settled state, as it is the measure for
            // the later ones.
            table->updateSize();
            table->updateCellObjectSize(NCWUcpMode::Normal);
            std::vector<std::string> stored;
            // Each round saves what the round before read back. A shift made on every save shows
            // between the first and second file, one that needs a label opened from a file between
            // the second and third.
            for (int round = 0; round < 3; ++round) {
                const std::string name = "round" + std::to_string(round);
                ASSERT_EQ(doc().save(tmp / (name + ".ngx").c_str()), NCWError::NoError);
                ASSERT_EQ(document_test::Unpack(tmp / (name + ".ngx").c_str(), tmp / name.c_str()), "None\n");
                // Picks the cells that have a child other than the brush, that is, the one holding
                // the object, and returns those children without the brush.
                stored.push_back(document_test::XPath(
                    tmp / (name + "/label.xml").c_str(),
                    "//*[local-name()='cell'][*[local-name()!='brush']]/*[local-name()!='brush']"));
                made = std::make_unique<NCWNgx>();
                ASSERT_EQ(doc().open(tmp / (name + ".ngx").c_str()), NCWError::NoError);
            }
            // Guards the comparisons: if the query matched nothing, three empty texts would be
            // equal and the test would pass without having looked at an object.
            EXPECT_NE(stored[0].find("objectStyle"), std::string::npos) << stored[0];
            EXPECT_EQ(stored[1], stored[0]);
            EXPECT_EQ(stored[2], stored[0]);
        }
}

// The grid lies inside the table's lines. A new line width moves it in or
// out at once, as opening the saved label would: the table prints the same
// before a save and after the reopen, dot for dot, in every direction, at
// every resolution, and a cell's text stays where it was.
TEST_F(TableApiTest, ANewLineWidthPrintsAfterASaveAndReopenAsBefore) {
    const NCWPrinter printers[] = {NCWPrinter::HV_620W,   NCWPrinter::NX_S140W, NCWPrinter::HV_2120NWB,
                                   NCWPrinter::NX_R210BT, NCWPrinter::XU_300W,  NCWPrinter::HV_2100};
    const NCWAngle angles[] = {NCWAngle::Angle_0, NCWAngle::Angle_90, NCWAngle::Angle_180,
                               NCWAngle::Angle_270};
    TempFolder tmp;
    for (const NCWPrinter printer : printers)
        for (const NCWAngle angle : angles)
            for (const int64_t width : {1, 3, 8, 24}) {
                SCOPED_TRACE("printer " + std::to_string(int(printer.value())) + ", angle " +
                             std::to_string(angle.rawValue()) + ", width " + std::to_string(width));
                made = std::make_unique<NCWNgx>(printer);
                auto table = Table(2, 4);
                ASSERT_TRUE(table);
                auto text = std::dynamic_pointer_cast<NCWText>(Manager().newObject(NCWObjectType::TEXT));
                ASSERT_TRUE(text);
                text->setText("Bin 7");
                ASSERT_TRUE(table->cell(2, 1)->assignObject(*text));
                // The text is already in its cell when the width changes, and no updateSize or
                // updateCellObjectSize follows, so the setter itself has to bring grid and text to
                // where a reopened label would have them.
                table->setLineWidth(width);
                table->setAngle(angle);
                ExpectSamePrintAfterReopen(tmp / "table.ngx");
            }
}

// A self-sizing table fits its cells' texts by the cells' height alone, so a
// text may come out a unit or two wider or narrower than its cell; its
// frame then follows the text, as opening the saved label lays it out. The
// table, settled as the editor settles it after every edit, prints the same
// before a save and after the reopen, dot for dot, with short and long
// texts, one to three columns and the table's frame changed every way.
TEST_F(TableApiTest, ASelfSizingTableWithCellTextsPrintsAfterASaveAndReopenAsBefore) {
    const NCWPrinter printers[] = {NCWPrinter::HV_620W,   NCWPrinter::NX_S140W, NCWPrinter::HV_2120NWB,
                                   NCWPrinter::NX_R210BT, NCWPrinter::XU_300W,  NCWPrinter::HV_2100};
    // Factors on the settled frame, not sizes: 0.8 and 1.3 turn a frame of 100 by 100 into 80 by
    // 130. The first pair leaves the frame as it is and serves as the plain case.
    const struct { double across, down; } frames[] = {{1.0, 1.0}, {0.8, 1.3}, {1.3, 0.7}, {0.6, 0.6}};
    TempFolder tmp;
    for (const NCWPrinter printer : printers)
        for (const int64_t columns : {1, 2, 3})
            for (const char* words : {"Bin 7", "棚 12 A long cell text"})
                for (const auto& frame : frames) {
                    SCOPED_TRACE("printer " + std::to_string(int(printer.value())) + ", " +
                                 std::to_string(columns) + " columns, " + words + ", frame " +
                                 std::to_string(frame.across) + " x " + std::to_string(frame.down));
                    made = std::make_unique<NCWNgx>(printer);
                    auto table = Table(2, columns);
                    ASSERT_TRUE(table);
                    // The order counts: updateSize settles the table, then updateCellObjectSize
                    // fits the objects to its cells. It runs after each edit below, so every step
                    // starts from a settled table.
                    auto settle = [&] {
                        table->updateSize();
                        table->updateCellObjectSize(NCWUcpMode::Normal);
                    };
                    settle();
                    table->setAutoSize(true);
                    settle();
                    auto text = std::dynamic_pointer_cast<NCWText>(Manager().newObject(NCWObjectType::TEXT));
                    ASSERT_TRUE(text);
                    text->setText(words);
                    ASSERT_TRUE(table->cell(1, columns)->assignObject(*text));
                    text->setUndetermined(false);
                    settle();
                    // Read after settling, since the table has sized itself to the text by then.
                    // This is a copy, so the new size takes effect only with setObjRect.
                    DRect r = table->objRect();
                    r.size.width *= frame.across;
                    r.size.height *= frame.down;
                    table->setObjRect(r);
                    settle();
                    ExpectSamePrintAfterReopen(tmp / "table.ngx");
                }
}

// A label switched to a die-cut flag repeats its first half's text in the
// other half as a linked copy; the copy is fitted to its cell as the first
// half is. Left at the type's font size, it printed at 24 points across the
// middle row of a narrow tape until the label was saved and opened again.
TEST_F(TableApiTest, ALabelSwitchedToADieCutFlagPrintsAfterASaveAndReopenAsBefore) {
    TempFolder tmp;
    for (const NCWMedia medium : {NCWMedia::NX_6mm, NCWMedia::NX_12mm, NCWMedia::NX_24mm})
        for (const bool turned : {false, true}) {
            SCOPED_TRACE(medium.mediaName(false) + (turned ? ", second half turned" : ""));
            made = std::make_unique<NCWNgx>(NCWPrinter::NX_R250W);
            doc().sheet().paper().setMedia(medium);
            ngxcore::INgx* engine = doc().iNgx()->getNgx();
            // The records and properties set below are members of the cable class, so the engine's
            // general object pointer has to be cast; the result is null if the object is of
            // another class.
            auto* label =
                dynamic_cast<ngxcore::CCableObj*>(engine->CreateObject(ngxcore::INxObj::ObjCable, nullptr));
            ASSERT_NE(label, nullptr);
            engine->Add(label, false, false, nullptr);
            // Both layout flags are set before the type changes, so they are in place when
            // SetProperties switches the label to the flag.
            label->m_Records.m_FLeLabel.m_bLayout = true;
            label->m_Records.m_FLeLabel.m_bRotate = turned;
            ngxcore::_CableProperty property;
            // The present properties are read first so that only the label type differs when they
            // are written back.
            label->GetProperties(property);
            property.labelType = ngxcore::DIECUTFLAG;
            label->SetProperties(property);
            // Without this check a refused switch would go unseen: the label would keep its former
            // type and could well print the same before and after the reopen.
            ASSERT_EQ(label->m_LabelType, uint32_t(ngxcore::DIECUTFLAG));
            ExpectSamePrintAfterReopen(tmp / "flag.ngx");
        }
}
