// The table, cell and cable-label wrappers over real engine tables: grid
// lookups, the range and enumeration conversions, cell settings, and cells
// that lapse when the grid changes.
#include "BridgeTestSupport.h"
#include "ICableObjIOS.h"
#include "INgxIOS.h"
#include "ITableObjIOS.h"
#include "ITextObjIOS.h"
#include "NCWPrinter.h"
#include "TableKindsLinked.h"
#include "table/ITableCell.h"
#include "table/TableObj.h"
#include "text/ITextObj.h"

#include <typeinfo>

using bridge_test::BridgeTest;

namespace {

// Grids are built through the table's property record, and cells are then looked up by address, by
// handle or by point. A cell wrapper belongs to the grid it was taken from: after rows are deleted
// or cells combined it answers with nulls and zeros, and has to be fetched again. Ownership is
// followed with a table class that counts its destructions, because a table passes from its
// wrapper to the document when it is placed. Addresses count from 1, so 0, 0 means no cell.
class TableWrapperTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        bridge_test::LinkTableKinds();
        Start();
        const NCWPrinter p = NCWPrinter::NX_S140W;
        doc.initialize(p.modelName(), p.printerId());
    }
    // A table of the given grid on the page, which owns it from then on. The
    // grid comes first: the page refuses a table that has no cells yet.
    std::shared_ptr<ITableObjIOS> Table(int64_t rows, int64_t columns) {
        auto table =
            std::dynamic_pointer_cast<ITableObjIOS>(doc.createObject(10, DRect(100, 100, 1200, 900)));
        if (!table) return nullptr;
        TablePropertyIOS p;
        table->getProperty(p);
        // Width is the number of columns and height the number of rows, the reverse of this
        // helper's argument order.
        p.width = columns;
        p.height = rows;
        table->setProperty(p);
        doc.add(*table, false, false, nullptr);
        // Looks at the page itself to learn whether the table was taken, so callers get null and
        // not a table left off it.
        if (!OnPage(*table)) return nullptr;
        return table;
    }
    // Compares engine objects, as the page may hand out a different wrapper for the same one.
    bool OnPage(const INxObjIOS& object) {
        for (const auto& w : doc.getObjects())
            if (w->getObject() == object.getObject()) return true;
        return false;
    }
    INgxIOS doc;
};

// Shared by the tests that count, each of which sets it to 0 before making tables.
int freedTables = 0;

// The destructor overrides a virtual one, so deleting through a base pointer is counted too.
struct CountedTable : ngxcore::CTableObj {
    using CTableObj::CTableObj;
    ~CountedTable() override { ++freedTables; }
};

}  // namespace

// A table the page refuses (it has no cells yet) stays its wrapper's and goes
// with it; one the page takes is freed with the document, once.
TEST_F(TableWrapperTest, ThePageOwnsATableOnlyOnceItHasCells) {
    freedTables = 0;
    {
        INgxIOS own;
        const NCWPrinter printer = NCWPrinter::NX_S140W;
        own.initialize(printer.modelName(), printer.printerId());
        const ngxcore::CRect box(100, 100, 1200, 900);
        auto bare = std::make_shared<ITableObjIOS>(), gridded = std::make_shared<ITableObjIOS>();
        for (const auto& w : {bare, gridded}) {
            // The wrapper is made responsible for the new table right after it gets it; without
            // that nothing would free the one the page refuses.
            w->Initialize(new CountedTable(box));
            w->ownUntilPlaced();
        }
        TablePropertyIOS p;
        gridded->getProperty(p);
        p.width = 3;
        p.height = 2;
        gridded->setProperty(p);
        own.add(*bare, false, false, nullptr);
        own.add(*gridded, false, false, nullptr);
        std::vector<ngxcore::INxObj*> page;
        for (const auto& w : own.getObjects()) page.push_back(w->getObject());
        EXPECT_EQ(page, std::vector<ngxcore::INxObj*>{gridded->getObject()});
        bare.reset();
        gridded.reset();
        // Both wrappers are gone but only the bare table with them. The other now belongs to the
        // document.
        EXPECT_EQ(freedTables, 1);
    }
    // Leaving the block destroys the document and with it the placed table, which makes two.
    EXPECT_EQ(freedTables, 2);
}

// A removed table is the document's to free, not its wrapper's too.
TEST_F(TableWrapperTest, ARemovedTableIsFreedOnce) {
    freedTables = 0;
    INgxIOS own;
    const NCWPrinter printer = NCWPrinter::NX_S140W;
    own.initialize(printer.modelName(), printer.printerId());
    auto table = std::make_shared<ITableObjIOS>();
    table->Initialize(new CountedTable(ngxcore::CRect(100, 100, 1200, 900)));
    table->ownUntilPlaced();
    // The table was never added, yet removing it through the document frees it at once. The
    // wrapper has to give up its claim here, or the reset below would free it a second time.
    own.remove(*table);
    EXPECT_EQ(freedTables, 1);
    table.reset();
    EXPECT_EQ(freedTables, 1);
}

TEST_F(TableWrapperTest, GridAddressesHandlesAndLookups) {
    auto table = Table(3, 4);
    ASSERT_TRUE(table);
    EXPECT_EQ(typeid(*table), typeid(ITableObjIOS));
    EXPECT_EQ(table->getSize(), (DSize{4, 3}));
    TablePropertyIOS p;
    table->getProperty(p);
    EXPECT_EQ(p.width, 4);
    EXPECT_EQ(p.height, 3);

    // Cell handles start at 1024 and run along the rows. With 4 columns, column 3 in row 2 lies 4
    // + 2 = 6 further on, at 1030.
    EXPECT_EQ(table->addressToHandle(DPoint{1, 1}), 1024);
    EXPECT_EQ(table->addressToHandle(DPoint{3, 2}), 1030);
    EXPECT_EQ(table->handleToAddress(1030), (DPoint{3, 2}));
    // 5 is no cell's handle, so there is no address to give.
    EXPECT_EQ(table->handleToAddress(5), (DPoint{0, 0}));
    // 13 and 14 are neighbours of different types, so the boundary between the two ranges is
    // tested from both sides.
    struct Kind {
        int64_t handle, type;
    } kinds[] = {{0, 0}, {3, 1}, {9, 3}, {13, 3}, {14, 4}, {17, 4}, {1030, 5}, {500, 6}};
    for (const Kind& k : kinds) EXPECT_EQ(table->getHandleType(k.handle), k.type) << k.handle;

    // The row comes first and becomes the address's y.
    auto cell = table->getCellAt(2, 3, true);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->getAddress(), (DPoint{3, 2}));
    EXPECT_EQ(cell->getSpan(), (DSize{1, 1}));
    // Row 0 and column 0 are refused because addresses start at 1; row 4 and column 5 lie just
    // past the 3 by 4 grid.
    for (auto [row, column] : {std::pair{0, 0}, {0, 1}, {1, 0}, {4, 1}, {1, 5}})
        EXPECT_FALSE(table->getCellAt(row, column, true)) << row << ", " << column;
    EXPECT_EQ(table->getCell(1030)->getCell(), cell->getCell());
    // The second argument makes no difference to the rectangle of this cell.
    EXPECT_EQ(table->getCellRect(1030, 0), table->getCellRect(1030, 77));
    const DRect r = table->getCellRect(1030);
    EXPECT_GT(r.size.width, 0);
    EXPECT_GT(r.size.height, 0);
    // The middle of the cell keeps the point clear of the borders it shares with its neighbours.
    const DPoint middle{r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    auto hit = table->getCellAt(middle, 1);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->getCell(), cell->getCell());
}

TEST_F(TableWrapperTest, ConversionsOfRangesAndSettings) {
    // Origin and size are cut separately and then added: 1.9 and 2.5 give 1 + 2 = 3 on the right,
    // where cutting the sum 4.4 would give 4.
    const ngxcore::tagRECT range = ITableObjIOS::convertToCoreRect(DRect(1.9, 2.2, 2.5, 1.0));
    EXPECT_EQ(std::tuple(range.left, range.top, range.right, range.bottom), std::tuple(1, 2, 3, 3));
    // Right and bottom are one past the last cell: two columns from 2 end at 4.
    const ngxcore::tagRECT merge = ITableObjIOS::convertToCoreRect(DRect(2, 3, 2, 1));
    EXPECT_EQ(std::tuple(merge.left, merge.top, merge.right, merge.bottom), std::tuple(2, 3, 4, 4));

    // Unknown codes become 0 in each conversion, but the accepted ranges differ: 3 is an effect
    // and a horizontal alignment, turns into control 4, and is no vertical alignment.
    struct Case {
        int64_t in;
        int32_t effect, control, hAlign, vAlign;
    } cases[] = {
        {-1, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, {3, 3, 4, 3, 0},
        {4, 4, 4, 4, 0},  {5, 5, 0, 0, 0}, {7, 7, 0, 0, 0}, {8, 0, 0, 0, 0}, {9, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(ITableObjIOS::convertToCoreEffect(c.in), c.effect);
        EXPECT_EQ(ITableObjIOS::convertToCoreControl(c.in), c.control);
        EXPECT_EQ(ITableObjIOS::convertToHAlign(c.in), c.hAlign);
        EXPECT_EQ(ITableObjIOS::convertToVAlign(c.in), c.vAlign);
    }
}

TEST_F(TableWrapperTest, TextSettingsReachTheCellTexts) {
    auto table = Table(2, 2);
    ASSERT_TRUE(table);
    // Passing true makes the cell create a text if it has none.
    auto text = table->getCellAt(1, 1, true)->getTextObject(true);
    ASSERT_TRUE(text);
    // Asks the engine's text anew at each call, so it sees what the table last passed down.
    auto control = [&] {
        ngxcore::_TextProperty r{};
        text->getTextObj()->GetProperties(r);
        return r.nTextControl;
    };
    table->setTextControl(3);
    EXPECT_EQ(control(), ngxcore::LONGTEXTFIXED);
    for (int64_t v : {0, 9}) {
        // Moves the setting away from the expected one first, so that both 0 and the unknown 9
        // have to bring it back.
        table->setTextControl(2);
        table->setTextControl(v);
        EXPECT_EQ(control(), ngxcore::FIXEDFRAME) << v;
    }
    const std::string face = "DejaVu Sans";
    // The length is given because a plain literal would end at the zero byte. The name is cut
    // there, and what follows it never becomes part of the face.
    table->setFontName(face + std::string("\0Mono", 5));
    FontPropertyIOS font;
    text->getFontProperty(font);
    EXPECT_EQ(font.fontName, face);
}

TEST_F(TableWrapperTest, CountsOutsideTheGridLimitNeverReachTheEngine) {
    auto table = Table(2, 3);
    ASSERT_TRUE(table);
    // Each pair has one count out of range: no rows, one column over 100, far too many rows, and a
    // negative count.
    for (auto [rows, columns] : {std::pair<int64_t, int64_t>{0, 3}, {2, 101}, {1000000, 3}, {2, -1}}) {
        TablePropertyIOS p;
        table->getProperty(p);
        p.height = rows;
        p.width = columns;
        table->setProperty(p);
        // The write is refused as a whole, so the grid keeps 3 columns and 2 rows.
        EXPECT_EQ(table->getSize(), (DSize{3, 2})) << rows << " x " << columns;
    }
    TablePropertyIOS p;
    table->getProperty(p);
    // 100 itself is still allowed.
    p.height = 100;
    table->setProperty(p);
    EXPECT_EQ(table->getSize(), (DSize{3, 100}));
}

TEST_F(TableWrapperTest, CellsLapseWhenTheGridChanges) {
    auto table = Table(3, 3);
    ASSERT_TRUE(table);
    auto text = std::dynamic_pointer_cast<ITextObjIOS>(doc.createObject(13, DRect(0, 0, 200, 100)));
    ASSERT_TRUE(text);
    auto before = table->getCellAt(2, 2, true);
    ASSERT_TRUE(before->assignObj(*text));
    // The same table through a second wrapper: its cells follow the first's
    // changes too.
    auto other = std::dynamic_pointer_cast<ITableObjIOS>(INxObjIOS::objectWithCoreObject(table->getObject()));
    ASSERT_TRUE(other);
    auto viaOther = other->getCellAt(3, 3, true);
    ASSERT_TRUE(viaOther && viaOther->isCurrent());
    // Lies in row 1, outside the row deleted below, to show that untouched cells lapse as well.
    auto kept = table->getCellAt(1, 1, true);

    table->equalizateRow(DRect(1, 1, 3, 3));
    EXPECT_TRUE(kept->isCurrent()) << "equal heights free no cell";

    // The range starts at column 1, row 2 and is one row high, so just the middle row goes.
    table->deleteRow(DRect(1, 2, 3, 1));
    EXPECT_EQ(table->getSize(), (DSize{3, 2}));
    for (const auto& lapsed : {before, viaOther, kept}) {
        EXPECT_FALSE(lapsed->isCurrent());
        EXPECT_EQ(lapsed->getCell(), nullptr);
        EXPECT_EQ(lapsed->getObject(), nullptr);
        EXPECT_EQ(lapsed->getAddress(), (DPoint{0, 0}));
        EXPECT_EQ(lapsed->getSpan(), (DSize{0, 0}));
        EXPECT_TRUE(lapsed->isEmptyCell());
        EXPECT_FALSE(lapsed->removeObj());
        EXPECT_FALSE(lapsed->assignObj(*text));
        DrawPropertyIOS draw;
        // Set to 2 so that the 0 read below shows a lapsed cell clearing the record and not
        // leaving it alone.
        draw.fillMethod = 2;
        lapsed->setDrawProperty(draw);
        lapsed->getDrawProperty(draw);
        EXPECT_EQ(draw.fillMethod, 0);
        EXPECT_EQ(table->getCellSize(*lapsed), (DSize{0, 0}));
        EXPECT_FALSE(table->importObject(*text, *lapsed));
    }
    // After a change the cells have to be looked up again; this one is valid for the new grid.
    auto fresh = table->getCellAt(2, 3, true);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->getAddress(), (DPoint{3, 2}));

    // Joins columns 1 and 2 of row 1. The cell held above is in row 2, column 3, and lapses all
    // the same.
    table->combineOn(DRect(1, 1, 2, 1));
    EXPECT_FALSE(fresh->isCurrent());
    auto merged = table->getCellAt(1, 2, true);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->getSpan(), (DSize{2, 1}));
    // Column 2 is now covered by the joined cell. Passing true leads to that cell, passing false
    // gives null.
    EXPECT_EQ(table->getCellAt(1, 2, false), nullptr);
    EXPECT_EQ(table->getCmbCellAt(1, 2)->getCell(), merged->getCell());
}

// A table takes an object into its own cells only: given another table's
// cell, here on another label, it must neither report success nor fill it.
TEST_F(TableWrapperTest, ATableImportsIntoItsOwnCellsOnly) {
    auto mine = Table(2, 2);
    INgxIOS other;
    const NCWPrinter printer = NCWPrinter::NX_S140W;
    other.initialize(printer.modelName(), printer.printerId());
    auto theirs = std::dynamic_pointer_cast<ITableObjIOS>(other.createObject(10, DRect(100, 100, 1200, 900)));
    ASSERT_TRUE(mine && theirs);
    TablePropertyIOS p;
    theirs->getProperty(p);
    p.width = p.height = 2;
    theirs->setProperty(p);
    other.add(*theirs, false, false, nullptr);
    auto text = std::dynamic_pointer_cast<ITextObjIOS>(doc.createObject(13, DRect(0, 0, 200, 100)));
    ASSERT_TRUE(text);
    text->setText("T");

    auto foreign = theirs->getCellAt(1, 1, true);
    // The cell must be current, or the refusal below could be put down to a lapsed cell.
    ASSERT_TRUE(foreign && foreign->isCurrent());
    EXPECT_FALSE(mine->importObject(*text, *foreign));
    EXPECT_TRUE(foreign->isEmptyCell());
    // A refused import leaves the text with its wrapper, so it can still be placed elsewhere, as
    // happens next.
    EXPECT_TRUE(text->ownsUnplaced());

    auto own = mine->getCellAt(1, 1, true);
    ASSERT_TRUE(own);
    EXPECT_TRUE(mine->importObject(*text, *own));
    // The cell holds the very object that was imported, not a copy.
    EXPECT_EQ(own->getObject()->getObject(), text->getObject());
}

TEST_F(TableWrapperTest, CellBrushAndColoursCrossBothWays) {
    auto table = Table(2, 2);
    ASSERT_TRUE(table);
    auto cell = table->getCellAt(2, 1, true);
    DrawPropertyIOS draw;
    cell->getDrawProperty(draw);
    draw.brushStyle = 5;
    draw.brushHatch = 4;
    cell->setDrawProperty(draw);
    cell->setColorProperty(ColorPropertyIOS{0x0000FF, 0x00FF00, 0xFF0000});

    // The cell keeps a brush and a back colour; its fill follows the brush.
    auto again = table->getCellAt(2, 1, true);
    DrawPropertyIOS d;
    again->getDrawProperty(d);
    EXPECT_EQ(std::tuple(d.brushStyle, d.brushHatch, d.fillMethod), std::tuple(5, 4, 2));
    ColorPropertyIOS c;
    again->getColorProperty(c);
    EXPECT_EQ(std::tuple(c.rgbBrush, c.rgbBack), std::tuple(0x0000FF, 0xFF0000));
    // Brush and colours don't count as content. The cell stops being empty only when a text is
    // created in it.
    EXPECT_TRUE(again->isEmptyCell());
    EXPECT_TRUE(again->getTextObject(true));
    EXPECT_FALSE(again->isEmptyCell());
    EXPECT_FALSE(table->getCellAt(1, 1, true)->getTextObject(false));
}

TEST_F(TableWrapperTest, CableLabelHasItsOwnWrapperAndNoTableOne) {
    // Goes straight to the engine, because the wrapper's own createObject gives nothing for a
    // cable label.
    ngxcore::INxObj* label = doc.getNgx()->CreateObject(ngxcore::INxObj::ObjCable, nullptr);
    ASSERT_NE(label, nullptr);
    doc.getNgx()->Add(label, false, false, nullptr);
    auto wrapper = INxObjIOS::objectWithCoreObject(label);
    ASSERT_TRUE(wrapper);
    // The exact class is checked, so being taken for a plain table would fail.
    EXPECT_EQ(typeid(*wrapper), typeid(ICableObjIOS));
    EXPECT_TRUE(wrapper->isCableObj());
    auto cable = std::dynamic_pointer_cast<ICableObjIOS>(wrapper);
    EXPECT_NE(cable->getCableObj(), nullptr);
    auto copy = wrapper->clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(typeid(*copy), typeid(ICableObjIOS));
    EXPECT_NE(copy->getObject(), label);
    EXPECT_FALSE(std::dynamic_pointer_cast<ITableObjIOS>(copy));
    // A cable label is made by the engine's insert command only.
    EXPECT_FALSE(doc.createObject(9));
}
