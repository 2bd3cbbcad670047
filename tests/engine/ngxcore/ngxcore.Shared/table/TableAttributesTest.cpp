// The table's defaults panel, the font and text settings it passes to its
// cell objects, the class-name dispatch of font properties, links, queries,
// copies, and giving cell objects up to an object list.
#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "../text/TextTestSupport.h"
#include "TableTestSupport.h"
#include "fonts/objects/FontStatus.h"
#include "objects/NxObjList.h"
#include "shapes/GrpObj.h"
#include "table/TableFontDispatch.h"
#include "table/TableObj.h"
#include "table/TablePanel.h"
#include "text/TextObj.h"
#include "text/TextPanel.h"

namespace ngxcore {
namespace {

using table_test::Values;

// A cell object that remembers what the table sends it.
class Recorder : public CNxObj {
public:
    explicit Recorder(std::u16string className = u"Rect") : CNxObj(CRect(0, 0, 100, 50)), name(std::move(className)) {}
    void GetClassName(std::u16string& n) override { n = name; }
    // Keeps a copy of the status by its dynamic type, so a test can read it after the call
    // returns. A status of another type is still counted in calls but leaves font and text as they
    // were.
    bool UpdateAttributes(uint64_t groups, int64_t field, CObject* status) override {
        calls.push_back({groups, field});
        if (auto* f = dynamic_cast<CFontStatus*>(status)) font = *f;
        if (auto* t = dynamic_cast<CTextStatus*>(status)) text = *t;
        return true;
    }
    void UpdateLinkObj(const std::u16string& t, uint32_t id) override { links.push_back({t, id}); }
    // These two hold the whole property set in one member, and the row registered for ArrangeText
    // is built on this type. That lets a test set a property first and see what the table's
    // setters change in it.
    void GetFontProperties(_FontProperty& p) { p = property; }
    void SetFontProperties(const _FontProperty& p) { property = p; }

    struct Call {
        uint64_t groups;
        int64_t field;
    };
    std::u16string name;
    std::vector<Call> calls;
    CFontStatus font;
    CTextStatus text;
    std::vector<std::pair<std::u16string, uint32_t>> links;
    _FontProperty property;
};

// Another kind registers its row from its own file just like this.
const TableFontPropertyRegistration kArrangedRow(u"ArrangeText", TableFontPropertiesOf<Recorder>());

// Columns are 300 units wide and rows 200 high, with the corner at (100, 100). Tests that depend
// on a table without lines must pass a pen of 0, since the default is 5.
void Grid(CTableObj& t, int columns, int rows, int pen = 5) {
    table_test::Lay(t, table_test::Steps(columns, 300), table_test::Steps(rows, 200), CPoint(100, 100), pen);
}

TEST(TableAttributes, FontAndTextSettingsReachEveryCellObject) {
    struct Case {
        void (*apply)(CTableObj&);
        uint64_t groups;
        int64_t field;
        int32_t value;  // the status field the setter fills
    };
    // F marks the cases whose value arrives in a font status and T those in a text status; the
    // final check picks its array by comparing groups with F.
    constexpr uint64_t F = 0x108, T = 0x80000200u;
    // Some arguments are meant to arrive changed: a strikeout of -1 is expected as 0 and an
    // underline of 5 as 2. The two style flags arrive as one number, 2 for the first flag alone
    // and 1 for the second.
    const Case cases[] = {
        {[](CTableObj& t) { t.SetFontSize(200); }, F, 2, 200},
        {[](CTableObj& t) { t.SetFontStyle(true, false); }, F, 4, 2},
        {[](CTableObj& t) { t.SetFontStyle(false, true); }, F, 4, 1},
        {[](CTableObj& t) { t.SetFontEffect(3); }, F, 8, 3},
        {[](CTableObj& t) { t.SetTextStrikeout(-1); }, F, 16, 0},
        {[](CTableObj& t) { t.SetTextUnderLine(5); }, F, 32, 2},
        {[](CTableObj& t) { t.SetFontColor(0x123456); }, F, 64, 0x123456},
        {[](CTableObj& t) { t.SetTextHAlign(2); }, T, 1, 2},
        {[](CTableObj& t) { t.SetTextVAlign(1); }, T, 2, 1},
        {[](CTableObj& t) { t.SetTextCharSpace(7); }, T, 4, 7},
        {[](CTableObj& t) { t.SetTextLineSpace(9); }, T, 8, 9},
        {[](CTableObj& t) { t.SetTextVertical(true); }, T, 16, 1},
        {[](CTableObj& t) { t.SetTextControl(2); }, T, 32, 2},
    };
    for (const Case& c : cases) {
        // A fresh table and fresh recorders for each case keep calls at exactly one entry per
        // setter.
        CTableObj t;
        Grid(t, 2, 1);
        auto* a = new Recorder, *b = new Recorder;
        // The cell owns the object from here on, so the test never deletes it.
        t.m_CellList.front()->AssignObj(a);
        t.m_CellList.back()->AssignObj(b);
        c.apply(t);
        for (Recorder* r : {a, b}) {
            // This has to be an ASSERT, because the next lines index calls[0].
            ASSERT_EQ(r->calls.size(), 1u);
            EXPECT_EQ(r->calls[0].groups, c.groups);
            EXPECT_EQ(r->calls[0].field, c.field);
            // Values sit at the position of their field bit plus one. The font point size is the
            // exception: it stands at 1, and the zero at 2 is a filler that is never compared.
            const int32_t sent[] = {0,
                                    r->font.m_nPoint,
                                    0,
                                    r->font.m_nStyle,
                                    r->font.m_nEffect,
                                    r->font.m_nStrikeout,
                                    r->font.m_nUnderline,
                                    int32_t(r->font.m_color)};
            const int32_t textSent[] = {0, r->text.m_nHAlign, r->text.m_nVAlign, r->text.m_nCharSpace,
                                        r->text.m_nLineSpace, r->text.m_bVertical, r->text.m_nTextControl};
            // Finds the position of the field's single set bit. A new case must name exactly one
            // bit, since zero or a combination would never match and the loop would not end.
            int bit = 0;
            while ((int64_t(1) << bit) != c.field) ++bit;
            // For the font size, field 2 gives bit 1, so index 2 is redirected to 1, where
            // m_nPoint stands. For the font color, field 64 gives bit 6 and index 7. The text
            // array needs no redirection: field 32 gives index 6, m_nTextControl.
            EXPECT_EQ(c.groups == F ? sent[bit + 1 == 2 ? 1 : bit + 1] : textSent[bit + 1], c.value) << c.field;
        }
    }
    CTableObj empty;
    Grid(empty, 2, 2);
    empty.SetFontName(u"Any");  // no cell objects: nothing to do, nothing to break
}

TEST(TableAttributes, FontPropertiesGoByClassName) {
    CTableObj t;
    Grid(t, 2, 1);
    // Both objects are of the same C++ type, so only the class name they report can make the table
    // treat them differently.
    auto* arranged = new Recorder(u"ArrangeText");
    auto* other = new Recorder(u"Barcode");
    other->property.fontStyle = u"Regular";
    t.m_CellList.front()->AssignObj(arranged);
    t.m_CellList.back()->AssignObj(other);
    // Set before the style call, so that a setter that wrote a fresh property set instead of
    // changing the present one would lose the name.
    arranged->property.fontName = u"Face";
    // This overload takes a style name and goes through the registered rows, while the one with
    // two flags sends a font status to each cell object.
    t.SetFontStyle(u"Bold");
    EXPECT_EQ(arranged->property.fontStyle, u"Bold");
    EXPECT_EQ(arranged->property.fontName, u"Face") << "only the style name changes";
    EXPECT_EQ(other->property.fontStyle, u"Regular") << "kinds without a row are left alone";
    _FontProperty p;
    p.fontSize = 180;
    t.SetFontProperties(p);
    EXPECT_EQ(arranged->property.fontSize, 180);
    EXPECT_EQ(other->property.fontSize, 0);
}

// The steps depend on their order. The defaults are shared by tables constructed later, so the
// first table must be read before another one writes its own settings back.
TEST(TableAttributes, PanelHoldsTheDefaultsOfNewTables) {
    CTableObj first;
    _TableProperty p;
    first.GetProperties(p);
    EXPECT_EQ(p.width, 2);
    EXPECT_EQ(p.height, 2);
    EXPECT_FALSE(p.autoSize);
    EXPECT_TRUE(p.keepSize);
    EXPECT_EQ(first.m_pen.m_nStyle, 6u) << "tables draw their lines inside the frame";
    ASSERT_NE(dynamic_cast<CTablePanel*>(first.GetPanel()), nullptr);

    // Set up outside a document at a point, a table gives its settings back to the panel.
    CTableObj made(CRect(500, 500, 500, 500));
    // All four settings differ from the defaults checked above, so the next table can only show
    // them if each one was written back to the panel.
    made.SetProperties(_TableProperty{3, 4, true, false});
    EXPECT_EQ(made.GetCellCount(), 12);
    EXPECT_NEAR(double(made.m_rect.Width()), 1440, 3) << "two inches, less what the divided grid rounds off";
    CTableObj next;
    next.GetProperties(p);
    EXPECT_EQ(p.width, 3);
    EXPECT_EQ(p.height, 4);
    EXPECT_TRUE(p.autoSize);
    EXPECT_FALSE(p.keepSize);

    // A table with its grid takes new counts from a panel without losing its shape.
    CTablePanel panel;
    panel.m_TableSize = CSize(5, 1);
    EXPECT_TRUE(made.UpdateAttributes(0x80000000u, 0, &panel));
    EXPECT_EQ(made.GetSize(), CSize(5, 1));
    // A grid array holds the boundaries, one more than the count: 5 columns need 6 entries and 1
    // row needs 2.
    EXPECT_EQ(made.m_XGrid.size(), 6u);
    EXPECT_EQ(made.m_YGrid.size(), 2u);
    EXPECT_EQ(made.GetCellCount(), 5);
    CTablePanel written;
    // The opposite direction to UpdateAttributes: here the table fills the panel it is given.
    EXPECT_TRUE(made.UpdatePanel(0x80000000u, 0, &written));
    EXPECT_EQ(written.m_TableSize, CSize(5, 1));

    // Copying is tried on a table whose grid was never laid out and then on one of 2 by 2, where
    // the arrays and the cell list must change along with the counts.
    CTableObj copy;
    EXPECT_TRUE(copy.CopyAttributes(&made, 0xFFFFFFFFu));
    EXPECT_EQ(copy.GetSize(), CSize(5, 1));
    CTableObj laid;
    Grid(laid, 2, 2);
    EXPECT_TRUE(laid.CopyAttributes(&made, 0xFFFFFFFFu));
    EXPECT_EQ(laid.m_XGrid.size(), 6u) << "a laid-out table keeps its arrays in step with the counts";
    EXPECT_EQ(laid.m_YGrid.size(), 2u);
    EXPECT_EQ(laid.GetCellCount(), 5);
}

TEST(TableAttributes, QueriesAnswerForTheTable) {
    CTableObj bare;
    // Code 16 depends on the pen here: a bare table answers 1 with a pen width of 0, and 0 once
    // the pen has a width.
    bare.m_pen.m_width.x = 0;
    EXPECT_TRUE(bare.IsEmpty());
    EXPECT_EQ(bare.QueryObject(16, 1, 0), 1);
    bare.m_pen.m_width.x = 5;
    EXPECT_EQ(bare.QueryObject(16, 1, 0), 0);

    CTableObj t;
    Grid(t, 3, 2);
    for (auto [code, answer] : {std::pair{22u, 65}, {30u, 4}, {24u, 1}, {2u, 0}, {28u, 0}})
        EXPECT_EQ(t.QueryObject(code, 0, 0), answer) << code;
    // The third argument is a handle. Cell handles start at 1024, so 5 names no cell.
    EXPECT_EQ(t.QueryObject(20, 2, 1024), 1);
    EXPECT_EQ(t.QueryObject(20, 2, 5), 0);
    auto* object = new Recorder;
    t.m_CellList.front()->AssignObj(object);
    // The answer is an address carried in an integer. It has to be compared as an INxObj pointer,
    // because a conversion to a base class may change the address.
    EXPECT_EQ(t.QueryObject(20, 1, 1024), reinterpret_cast<int64_t>(static_cast<INxObj*>(object)));
    tagRECT square{};
    EXPECT_EQ(t.QueryObject(5, 0, reinterpret_cast<int64_t>(&square)), 1);
    EXPECT_EQ(square.right - square.left, square.bottom - square.top);
    // The first point is the middle of the first cell, half of 300 by half of 200 from the corner;
    // the second lies 50 units left of the frame.
    tagPOINT inside{t.m_rect.left + 150, t.m_rect.top + 100}, outside{t.m_rect.left - 50, t.m_rect.top};
    EXPECT_EQ(t.QueryObject(19, 0, reinterpret_cast<int64_t>(&inside)), 1);
    EXPECT_EQ(t.QueryObject(19, 0, reinterpret_cast<int64_t>(&outside)), 0);
    t.SetText(u"", false);
    EXPECT_EQ(t.QueryObject(23, 0, 0), 0) << "a cell holds an object";
    t.m_CellList.front()->RemoveObj();
    EXPECT_EQ(t.QueryObject(23, 0, 0), 4);

    // Undo registration and text fixing are the document's business here.
    const CRect before = t.m_rect;
    const size_t cells = t.m_CellList.size();
    t.UndoRegister(true);
    t.FixTextObj(nullptr, true, CRect(0, 0, 10, 10));
    EXPECT_EQ(t.m_rect, before);
    EXPECT_EQ(t.m_CellList.size(), cells);
}

TEST(TableAttributes, LinksPassToLinkedCellObjects) {
    CTableObj t;
    Grid(t, 3, 1);
    auto cell = t.m_CellList.begin();
    auto* linked = new Recorder;
    // Only this object has a link state and a matching id. The third cell stays empty, so both
    // link calls must also get past a cell without an object.
    linked->m_nLinkState = 1;
    linked->m_nLinkID = 7;
    auto* plain = new Recorder;
    (*cell++)->AssignObj(linked);
    (*cell++)->AssignObj(plain);
    t.UpdateLinkObj(u"value", 7);
    ASSERT_EQ(linked->links.size(), 1u);
    EXPECT_EQ(linked->links[0].first, u"value");
    EXPECT_TRUE(plain->links.empty());
    t.ClearLink();
    EXPECT_EQ(linked->m_nLinkState, 0u);
    EXPECT_EQ(linked->m_nLinkID, 0u);
}

TEST(TableAttributes, CellLookupsThroughTheInterface) {
    CTableObj table;
    Grid(table, 2, 2);
    ITableObj& t = table;
    auto* object = new Recorder;
    table.m_CellList.back()->AssignObj(object);
    // Ranges count from 1 and leave out their right and bottom edges, so this merges columns 1 and
    // 2 of row 1. Position (2, 1) then belongs to the cell at (1, 1), and column 3 is outside the
    // table.
    table.CmbOn(CRect(1, 1, 3, 2));
    EXPECT_EQ(t.GetCmbCell(tagPOINT{2, 1}), t.GetCell(tagPOINT{1, 1}, false));
    EXPECT_EQ(t.GetCmbCell(tagPOINT{3, 1}), nullptr);
    EXPECT_EQ(t.GetCellHasObj(nullptr)->GetAddress(), CPoint(1, 1)) << "the first empty cell";
    // Handles number grid positions row by row, not entries of the cell list. After the merge the
    // list holds three cells, yet column 2 of row 2 is still 1024 + 3.
    EXPECT_EQ(t.GetCellHandleHasObj(object), 1024 + 3);
    EXPECT_EQ(t.GetObjAt(table.GetHandle(1024 + 3, INxObj::SelectPoint), ITableObj::Inside), object);
    std::list<INxObj*> objects;
    EXPECT_EQ(t.GetRangeObjects(tagRECT{1, 1, 3, 3}, objects), 1);
    EXPECT_EQ(objects.front(), object);

    // With true the cell keeps its object and the caller gets one of its own without a parent.
    // With false the cell is emptied. Either way the caller must delete the result.
    std::unique_ptr<INxObj> kept(t.ReleaseObject(1024 + 3, true));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_EQ(t.GetObject(1024 + 3), object);
    std::unique_ptr<INxObj> cut(t.ReleaseObject(1024 + 3, false));
    EXPECT_TRUE(cut);
    EXPECT_EQ(t.GetObject(1024 + 3), nullptr);

    // A table taken into a cell leaves the document's links behind.
    auto* nested = new CTableObj;
    Grid(*nested, 1, 1);
    nested->m_CellList.front()->AssignObj(new Recorder);
    nested->m_CellList.front()->m_pObj->m_nLinkState = 1;
    // Handle 1024 + 2 is column 1 of row 2, which is still empty.
    const tagPOINT inCell = table.GetHandle(1024 + 2, INxObj::SelectPoint);
    ASSERT_TRUE(t.ImportObjectAt(inCell, nullptr, tagSIZE{10, 10}, nested, false));
    EXPECT_EQ(nested->m_CellList.front()->m_pObj->m_nLinkState, 0u);
    // This object is only asked about and never handed over, so it can live on the stack.
    Recorder another;
    EXPECT_FALSE(t.CanImportObject(inCell, nullptr, tagSIZE{10, 10}, &another)) << "the cell is taken";
}

TEST(TableAttributes, AppendedObjectsStackInAGroup) {
    CTableCell cell;
    auto* first = new CNxObj(CRect(10, 10, 60, 30));
    auto* second = new CNxObj(CRect(200, 200, 220, 240));
    EXPECT_TRUE(cell.AppendObj(first));
    EXPECT_EQ(cell.m_pObj, first);
    EXPECT_TRUE(cell.AppendObj(second));
    auto* group = dynamic_cast<CGrpObj*>(cell.m_pObj);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(std::vector<CNxObj*>(group->m_objects.begin(), group->m_objects.end()),
              (std::vector<CNxObj*>{first, second}));
    // The second object keeps its size of 20 by 40. It takes its left from the first object's 10
    // and its top from that one's bottom of 30, giving (10, 30, 30, 70).
    EXPECT_EQ(second->m_rect, CRect(10, 30, 30, 70)) << "just below the first, flush left";
}

class TableObjects : public text_test::TextTest {};

TEST_F(TableObjects, ReleasedObjectsFollowTheTable) {
    CTableObj t;
    // The pen width is 0 because a table with lines refuses to give up its objects, as the second
    // half shows.
    Grid(t, 2, 1, 0);
    t.m_CellList.front()->CreateTextObj(false, false, false);
    auto* kept = new CNxObj(CRect(0, 0, 80, 40));
    t.m_CellList.back()->AssignObj(kept);
    // Must be measured while the object is still in its cell, as the release empties the table.
    const CRect inside = t.GetCellPosition(*t.m_CellList.back(), CTableObj::Inside, nullptr);
    CNxObj before;
    CNxObjList list;
    list.push_back(&before);
    list.push_back(&t);
    ASSERT_TRUE(t.ReleaseObjects(list));
    EXPECT_EQ(std::vector<CNxObj*>(list.begin(), list.end()), (std::vector<CNxObj*>{&before, &t, kept}))
        << "the empty text is gone";
    EXPECT_EQ(kept->m_rect.top, inside.top);
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_TRUE(t.IsEmpty());
    // After the release nothing else frees this object. It leaves the list before it is deleted
    // because the list is used again below.
    list.remove(kept);
    delete kept;

    CTableObj lined;
    Grid(lined, 1, 1, 5);
    lined.m_CellList.front()->AssignObj(new CNxObj(CRect(0, 0, 10, 10)));
    EXPECT_FALSE(lined.ReleaseObjects(list));
    EXPECT_FALSE(lined.IsEmpty());
}

TEST_F(TableObjects, ImportIntoACellReplacesAndSetsATextUp) {
    CTableObj t;
    Grid(t, 2, 1);
    // The document must be set before the import, since the text takes its root and its first
    // settings from there.
    t.SetRoot(doc.get());
    CTableCell* cell = t.m_CellList.front().get();
    cell->AssignObj(new CNxObj(CRect(0, 0, 10, 10)));
    auto* text = new CTextObj(CRect(0, 0, 300, 100));
    // Starts at 0 so that the 5 expected afterwards can only come from the import.
    text->m_pen.m_nStyle = 0;
    ASSERT_TRUE(t.ImportObject(text, cell, false));
    EXPECT_EQ(cell->m_pObj, text) << "the previous object is replaced";
    // The parent of a cell's object is the table, not the cell.
    EXPECT_EQ(text->GetParent(), &t);
    EXPECT_EQ(text->m_pRoot, doc.get());
    EXPECT_EQ(text->m_pen.m_nStyle, 5u) << "a new text takes the document's first settings";
    EXPECT_FALSE(t.ImportObject(nullptr, cell, false));
}

TEST_F(TableObjects, CloneCopiesCellsAndGrid) {
    CTableObj t;
    Grid(t, 2, 2);
    t.m_bAutoSize = true;
    t.m_bKeepSize = false;
    CTextObj* text = t.m_CellList.front()->CreateTextObj(false, false, false);
    ASSERT_NE(text, nullptr);
    std::unique_ptr<CTableObj> copy(t.Clone());
    EXPECT_EQ(copy->GetSize(), CSize(2, 2));
    EXPECT_EQ(Values(copy->m_XGrid), Values(t.m_XGrid));
    EXPECT_EQ(Values(copy->m_YGrid), Values(t.m_YGrid));
    EXPECT_TRUE(copy->m_bAutoSize);
    EXPECT_FALSE(copy->m_bKeepSize);
    CNxObj* copied = copy->m_CellList.front()->m_pObj;
    ASSERT_NE(dynamic_cast<CTextObj*>(copied), nullptr);
    // The copy needs an object of its own: each cell owns what it holds, so a shared one would be
    // deleted twice.
    EXPECT_NE(copied, text);
    EXPECT_EQ(copied->GetParent(), copy.get());
}

}  // namespace
}  // namespace ngxcore
