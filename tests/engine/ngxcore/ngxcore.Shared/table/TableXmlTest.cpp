// The "table:table" element: what a saved package holds (checked with
// Python's zipfile and xmllint), a stable second save, and reading of
// counts, bare cells and broken grid lists.
#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <vector>

#include "../text/TextTestSupport.h"
#include "CommaLocale.h"
#include "TableTestSupport.h"
#include "figures/SymbolObj.h"
#include "shapes/RectObj.h"
#include "table/TableObj.h"

namespace ngxcore {
namespace {

using document_test::Shell;
using document_test::Unpack;
using document_test::XPath;

class TableXml : public text_test::TextTest {
protected:
    document_test::TempFolder tmp;

    // A table of the document with boundaries every 720 units and one text in each cell.
    CTableObj* MakeTable(Ngx& d, int columns, int rows, const std::u16string& text) {
        auto* t = new CTableObj(CRect(720, 720, 720, 720));
        t->SetRoot(&d);
        t->m_pen.m_width.x = 0;
        t->SetGridSize(CSize(columns, rows));
        for (int i = 0; i <= columns; ++i) t->m_XGrid[size_t(i)] = 720 * i;
        for (int j = 0; j <= rows; ++j) t->m_YGrid[size_t(j)] = 720 * j;
        t->AdjustPositionToGrid();
        t->UpdateCellAssign();
        for (auto& cell : t->m_CellList) {
            auto* o = new CTextObj(CRect(0, 0, 300, 100));
            o->SetRoot(&d);
            o->SetText(text, true);
            cell->AssignObj(o);
        }
        t->UpdateSize(0);
        return t;
    }

    // A table written into the test's body, for reading back after edits of its XML.
    xmlNodePtr Written(CTableObj& t) {
        xmlNodePtr node = ctrl.CreateNode("table:table", body);
        t.SerializeXML(ctrl, node, true);
        return node;
    }
    static xmlNodePtr Child(xmlNodePtr node, const char* name) {
        for (xmlNodePtr c = node ? node->children : nullptr; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(c->name)) == name) return c;
        return nullptr;
    }
};

TEST_F(TableXml, SavedPackageHoldsGridCellsAndTexts) {
    CTableObj* plain = MakeTable(*doc, 2, 2, u"A");
    CTextObj* emptyText = dynamic_cast<CTextObj*>(plain->m_CellList.back()->m_pObj);
    emptyText->SetText(u"", false);
    CTableObj* merged = MakeTable(*doc, 3, 2, u"B");
    merged->m_CellList.front()->m_Span = CSize(2, 2);
    merged->UpdateCellAssign();
    merged->UpdateSize(0);
    ASSERT_EQ(merged->m_CellList.size(), 3u);
    for (CTableObj* t : {plain, merged}) doc->GetCurrentPage()->Add(t, nullptr);

    const std::string first = tmp / "first.ngx";
    ASSERT_TRUE(doc->saveNgx(first));
    EXPECT_EQ(plain->m_CellList.back()->m_pObj, emptyText) << "the cell keeps its empty text";
    ASSERT_EQ(Unpack(first, tmp / "first"), "None\n");
    const std::string label = tmp / "first/label.xml";
    EXPECT_EQ(Shell("xmllint --noout '" + label + "'"), "");
    EXPECT_EQ(XPath(label, "string((//*[local-name()='gridPosition'])[1]/@x)"), "0pt 72pt 144pt");
    EXPECT_EQ(XPath(label, "string((//*[local-name()='gridPosition'])[1]/@y)"), "0pt 72pt 144pt");
    EXPECT_EQ(XPath(label, "count(//*[local-name()='table']/*[local-name()='cells']/*[local-name()='cell'])"),
              "7");
    EXPECT_EQ(XPath(label, "count((//*[local-name()='cells'])[1]/*[local-name()='cell'][*[local-name()='text']])"),
              "3")
        << "the empty text is not stored";
    EXPECT_EQ(XPath(label, "string((//*[local-name()='cells'])[2]/*[local-name()='cell'][1]/@spanY)"), "2");

    auto again = NewDocument();
    ASSERT_TRUE(again->loadNgx(first, INgx::SerializePlain));
    CLayoutPage* page = again->GetPageList()->Pages().front();
    ASSERT_EQ(page->Objects().size(), 2u);
    auto* back = dynamic_cast<CTableObj*>(page->Objects().front());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_CellList.size(), 4u);
    EXPECT_TRUE(back->m_CellList.back()->IsEmptyCell());
    EXPECT_EQ(back->m_rect, plain->m_rect);
    const std::string second = tmp / "second.ngx";
    ASSERT_TRUE(again->saveNgx(second));
    ASSERT_EQ(Unpack(second, tmp / "second"), "None\n");
    EXPECT_EQ(Shell("xmllint --c14n '" + std::string(tmp / "second/label.xml") + "'"),
              Shell("xmllint --c14n '" + label + "'"));
}

TEST_F(TableXml, CellTextsThatReadAsEmptyButHoldCharactersAreStoredAndReadBack) {
    // A placeholder and a lone symbol read as no text; only the third cell
    // is really empty.
    CTableObj* t = MakeTable(*doc, 3, 1, u"abc");
    auto cellText = [](CTableObj& table, size_t i) {
        return dynamic_cast<CTextObj*>(std::next(table.m_CellList.begin(), long(i))->get()->m_pObj);
    };
    cellText(*t, 0)->m_bNullBlock = 1;
    CTextObj* symbolOnly = cellText(*t, 1);
    symbolOnly->SetText(u"", false);
    symbolOnly->SetCaret(0);
    auto* symbol = new CSymbolObj(CRect(0, 0, 200, 200));
    symbol->fontName = u"Nuvex Symbol Face";
    symbol->code = 0x41;
    ASSERT_TRUE(symbolOnly->AddString(0x7F, symbol, 1, 0xFFFF));
    symbolOnly->ResizeBlock(true, true, 0);  // places the symbol, as typing it would
    cellText(*t, 2)->SetText(u"", false);
    doc->GetCurrentPage()->Add(t, nullptr);

    const std::string first = tmp / "held.ngx";
    ASSERT_TRUE(doc->saveNgx(first));
    ASSERT_EQ(Unpack(first, tmp / "held"), "None\n");
    const std::string label = tmp / "held/label.xml";
    EXPECT_EQ(XPath(label, "count(//*[local-name()='cells']/*[local-name()='cell'][*[local-name()='text']])"), "2");

    auto again = NewDocument();
    ASSERT_TRUE(again->loadNgx(first, INgx::SerializePlain));
    auto* back = dynamic_cast<CTableObj*>(again->GetPageList()->Pages().front()->Objects().front());
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->m_CellList.size(), 3u);
    CTextObj* placeholder = cellText(*back, 0);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->m_strText, u"abc");
    EXPECT_TRUE(placeholder->m_bNullBlock);
    CTextObj* symbolBack = cellText(*back, 1);
    ASSERT_NE(symbolBack, nullptr);
    ASSERT_EQ(symbolBack->GetCharCount(), 1);
    auto* symbolRead = dynamic_cast<CSymbolObj*>(symbolBack->m_listString.front()->GetInnerObj());
    ASSERT_NE(symbolRead, nullptr);
    EXPECT_EQ(symbolRead->fontName, u"Nuvex Symbol Face");
    EXPECT_EQ(symbolRead->code, 0x41u);
    EXPECT_TRUE(back->m_CellList.back()->IsEmptyCell());
}

// A symbol inside a text stands where the text's layout puts it, so a label
// read back and saved again writes it where the first save did: in a cell
// of a table at the origin or not, turned or not, and in a text on the page.
TEST_F(TableXml, SymbolsInsideTextsStayWhereTheyAreOverSaves) {
    const struct {
        CPoint by;
        int angle;
        bool inTable;
    } cases[] = {{{-720, -720}, 0, true},
                 {{0, 360}, 0, true},
                 {{0, 360}, 90, true},
                 {{720, 1080}, 0, false},
                 {{720, 1080}, 270, false}};
    const std::string inner = "//*[local-name()='innerObject']";
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.by.x) + ", " + std::to_string(c.by.y) + " at " +
                     std::to_string(c.angle) + (c.inTable ? " in a cell" : " on the page"));
        auto d = NewDocument();
        CNxObj* top = nullptr;
        CTextObj* text = nullptr;
        if (c.inTable) {
            CTableObj* t = MakeTable(*d, 2, 1, u"A");
            text = dynamic_cast<CTextObj*>(t->m_CellList.back()->m_pObj);
            top = t;
        } else {
            text = new CTextObj(CRect(0, 0, 1200, 400));
            text->SetRoot(d.get());
            text->SetText(u"A", true);
            top = text;
        }
        ASSERT_NE(text, nullptr);
        text->SetCaret(1);
        auto* symbol = new CSymbolObj(CRect(0, 0, 200, 200));
        symbol->fontName = u"Nuvex Symbol Face";
        symbol->code = 0x41;
        ASSERT_TRUE(text->AddString(0x7F, symbol, 1, 0xFFFF));
        text->ResizeBlock(true, true, 0);
        top->MoveTo(int32_t(c.by.x), int32_t(c.by.y));
        if (c.angle) top->Rotate(c.angle);
        d->GetCurrentPage()->Add(top, nullptr);

        std::vector<std::string> stored;
        std::unique_ptr<Ngx> reading;
        for (int save = 0; save < 3; ++save) {
            const std::string name = "inline" + std::to_string(round++);
            ASSERT_TRUE((reading ? *reading : *d).saveNgx(tmp / (name + ".ngx").c_str()));
            ASSERT_EQ(Unpack(tmp / (name + ".ngx").c_str(), tmp / name.c_str()), "None\n");
            const std::string label = tmp / (name + "/label.xml").c_str();
            stored.push_back(XPath(label, inner));
            reading = NewDocument();
            ASSERT_TRUE(reading->loadNgx(tmp / (name + ".ngx").c_str(), INgx::SerializePlain));
        }
        ASSERT_NE(stored[0].find("symbolStyle"), std::string::npos) << stored[0];
        EXPECT_EQ(stored[1], stored[0]);
        EXPECT_EQ(stored[2], stored[0]);
    }
}

TEST_F(TableXml, CountsAndBareCellsReadWithDefaults) {
    std::unique_ptr<CTableObj> source(MakeTable(*doc, 2, 2, u"A"));
    xmlNodePtr node = Written(*source);
    xmlNodePtr style = Child(node, "tableStyle");
    ASSERT_NE(style, nullptr);
    for (auto [stored, rows] : {std::pair{"150", 100L}, std::pair{"0", 1L}, std::pair{"-4", 1L}}) {
        xmlSetProp(style, BAD_CAST "row", BAD_CAST stored);
        CTableObj t;
        t.SetRoot(doc.get());
        t.SerializeXML(ctrl, node, false);
        EXPECT_EQ(t.m_TableSize.cy, rows) << stored;
        EXPECT_EQ(t.m_YGrid.size(), size_t(rows) + 1) << stored;
        EXPECT_EQ(t.GetCellCount(), 2 * rows) << stored;
    }

    CTableCell cell;
    xmlNodePtr bare = ctrl.CreateNode("table:cell", body);
    ctrl.CreateNode("brush", bare);
    const uint32_t background = cell.m_BackColor.m_rgbColor;
    cell.SerializeXML(ctrl, bare, false);
    EXPECT_EQ(cell.m_Address, CPoint(1, 1));
    EXPECT_EQ(cell.m_Span, CSize(1, 1));
    EXPECT_TRUE(cell.IsEmptyCell());
    EXPECT_EQ(cell.m_BackColor.m_rgbColor, background);
    EXPECT_EQ(cell.m_BackColor.m_nColorNumber, 0);
    EXPECT_EQ(cell.m_Brush.m_nStyle, 1u);
    EXPECT_EQ(cell.m_Brush.m_rgbColor, 0u);
    EXPECT_EQ(cell.m_Brush.m_nColorNumber, 1);
    EXPECT_EQ(cell.m_Brush.m_nHatch, 0u);

    // A span past the 32-bit range, as a damaged file holds one, reads as
    // the range's end: the cells it covers are found without overflow.
    for (auto [stored, span] : {std::pair{"9223372036854775807", long(INT32_MAX)},
                                std::pair{"-9223372036854775808", long(INT32_MIN)}, std::pair{"3", 3L}}) {
        xmlSetProp(bare, BAD_CAST "spanX", BAD_CAST stored);
        xmlSetProp(bare, BAD_CAST "spanY", BAD_CAST stored);
        CTableCell spanned;
        spanned.SerializeXML(ctrl, bare, false);
        EXPECT_EQ(spanned.m_Span, CSize(span, span)) << stored;
    }
}

TEST_F(TableXml, BrokenGridListsGiveAConsistentGrid) {
    std::unique_ptr<CTableObj> source(MakeTable(*doc, 3, 2, u"A"));
    xmlNodePtr node = Written(*source);
    xmlNodePtr grid = Child(node, "gridPosition");
    ASSERT_NE(grid, nullptr);
    for (const char* x : {"0pt 72pt", "0pt 72pt 144pt 216pt 288pt 360pt", "0pt 72pt 36pt 144pt", "5pt 72pt 144pt 216pt",
                          "", "zz"}) {
        xmlSetProp(grid, BAD_CAST "x", BAD_CAST x);
        CTableObj t;
        t.SetRoot(doc.get());
        t.SerializeXML(ctrl, node, false);
        ASSERT_EQ(t.m_XGrid.size(), 4u) << x;
        EXPECT_TRUE(t.m_XGrid.IsConsistent(3)) << x;
        EXPECT_TRUE(t.m_YGrid.IsConsistent(2)) << x;
        EXPECT_EQ(t.GetCellCount(), 6) << x;
        EXPECT_FALSE(t.GetCellPosition(1024 + 5, CTableObj::Outside, nullptr).IsRectEmpty()) << x;
    }
    xmlUnsetProp(grid, BAD_CAST "y");
    CTableObj t;
    t.SerializeXML(ctrl, node, false);
    EXPECT_TRUE(t.m_YGrid.IsConsistent(2));
}

// A table lies at quarter turns only; one stored at any other angle (a
// damaged file's) reads at the quarter turn that angle lies in, its texts
// each in a cell of its own, and quarter turns are kept as stored.
TEST_F(TableXml, AnglesBetweenQuarterTurnsReadAsAQuarterTurn) {
    std::unique_ptr<CTableObj> source(MakeTable(*doc, 3, 2, u"A"));
    xmlNodePtr node = Written(*source);
    xmlNodePtr style = Child(node, "objectStyle");
    ASSERT_NE(style, nullptr);
    for (auto [stored, angle] : {std::pair{"45", 0}, std::pair{"135", 90}, std::pair{"10000", 270},
                                 std::pair{"-30", 270}, std::pair{"-90", -90}, std::pair{"180", 180}}) {
        SCOPED_TRACE(stored);
        xmlSetProp(style, BAD_CAST "angle", BAD_CAST stored);
        CTableObj t;
        t.SetRoot(doc.get());
        t.SerializeXML(ctrl, node, false);
        EXPECT_EQ(t.m_nAngle, angle);
        std::vector<CRect> places;
        for (const auto& cell : t.m_CellList) {
            ASSERT_NE(cell->m_pObj, nullptr);
            const CRect& r = cell->m_pObj->m_rect;
            EXPECT_TRUE(t.GetCellPosition(*cell, CTableObj::Outside, nullptr).PtInRect(r.CenterPoint()))
                << "cell (" << cell->m_Address.x << ", " << cell->m_Address.y << ")";
            places.push_back(r);
        }
        for (size_t i = 0; i < places.size(); ++i)
            for (size_t k = i + 1; k < places.size(); ++k)
                EXPECT_FALSE(places[i] == places[k]) << i << ", " << k;
    }
}

// A damaged file may give the grid lines any width; the cells and their
// texts still lie inside the table, as with the widths the editor offers.
TEST_F(TableXml, LineWidthsNoLabelCanHaveReadAsALayableWidth) {
    std::unique_ptr<CTableObj> source(MakeTable(*doc, 3, 2, u"A"));
    xmlNodePtr node = Written(*source);
    xmlNodePtr pen = Child(Child(node, "objectStyle"), "pen");
    ASSERT_NE(pen, nullptr);
    for (auto [stored, width] : {std::pair{"6pt", int64_t(60)}, std::pair{"214748364pt", int64_t(7200)},
                                 std::pair{"1e12pt", int64_t(7200)}, std::pair{"-5pt", int64_t(0)}}) {
        SCOPED_TRACE(stored);
        xmlSetProp(pen, BAD_CAST "widthX", BAD_CAST stored);
        xmlSetProp(pen, BAD_CAST "widthY", BAD_CAST stored);
        CTableObj t;
        t.SetRoot(doc.get());
        t.SerializeXML(ctrl, node, false);
        EXPECT_EQ(t.m_pen.m_width.x, width);
        EXPECT_EQ(t.m_pen.m_width.y, width);
        ASSERT_TRUE(t.m_XGrid.IsConsistent(3));
        ASSERT_TRUE(t.m_YGrid.IsConsistent(2));
        for (int i = 1; i <= 3; ++i) EXPECT_GT(t.m_XGrid[size_t(i)], t.m_XGrid[size_t(i - 1)]);
        for (int j = 1; j <= 2; ++j) EXPECT_GT(t.m_YGrid[size_t(j)], t.m_YGrid[size_t(j - 1)]);
        for (const auto& cell : t.m_CellList) {
            ASSERT_NE(cell->m_pObj, nullptr);
            const CRect& r = cell->m_pObj->m_rect;
            EXPECT_TRUE(r.left >= t.m_rect.left && r.right <= t.m_rect.right && r.top >= t.m_rect.top &&
                        r.bottom <= t.m_rect.bottom)
                << "cell (" << cell->m_Address.x << ", " << cell->m_Address.y << ")";
        }
    }
}

// The editor runs under the user's locale, which may write decimals with a
// comma; a stored grid keeps its lengths in every form a file may hold them.
TEST_F(TableXml, GridListsReadTheSameUnderACommaLocale) {
    test_locale::CommaLocale comma;
    if (!comma.Ready()) GTEST_SKIP() << "no locale with a decimal comma could be made";
    xmlNodePtr grid = ctrl.CreateNode("table:gridPosition", body);
    xmlSetProp(grid, BAD_CAST "x", BAD_CAST "0pt 72.123456789pt 1.5e2pt 144.5pt 0.5in");
    CTableGrid read;
    read.SerializeXML(ctrl, grid, false, "x");
    EXPECT_EQ(table_test::Values(read), (std::vector<int32_t>{0, 721, 1500, 1445, 360}));
}

// Each length of a stored rectangle is read within the 32-bit range, so its
// right or bottom edge may lie past it: the table stays where it was stored,
// at every angle and with or without autoSize, and its cell objects take
// their places in it, also from a place further away than that range.
TEST_F(TableXml, RectangleWithAnEdgePastThe32BitRangeReadsBackAsStored) {
    // Shapes in the cells: the runs of a text keep 32-bit origins of their own.
    std::unique_ptr<CTableObj> source(MakeTable(*doc, 2, 2, u"A"));
    for (auto& cell : source->m_CellList) {
        cell->RemoveObj();
        auto* shape = new CRectObj(CRect(0, 0, 300, 100));
        shape->SetRoot(doc.get());
        cell->AssignObj(shape);
    }
    source->UpdateSize(0);
    xmlNodePtr node = Written(*source);
    xmlNodePtr style = Child(node, "objectStyle");
    ASSERT_NE(style, nullptr);
    auto read = [&] {
        auto t = std::make_unique<CTableObj>();
        t->SetRoot(doc.get());
        t->SerializeXML(ctrl, node, false);
        return t;
    };
    struct Case {
        int64_t left, top;
        const char* angle;
        bool cellsAlong;  // the cell objects stored in the table rather than where they were
    };
    for (const char* autoSize : {"false", "true"})
        for (const Case& c : {Case{2147483600, 720, "0", true}, Case{720, 2147483600, "0", true},
                              Case{INT32_MAX, INT32_MAX, "0", true}, Case{INT32_MAX, INT32_MAX, "90", true},
                              Case{2147483600, 2147483600, "180", true}, Case{2147483600, 720, "270", true},
                              Case{INT32_MAX, INT32_MAX, "0", false}, Case{INT32_MAX, INT32_MAX, "180", false}}) {
            SCOPED_TRACE(std::to_string(c.left) + ", " + std::to_string(c.top) + " at " + c.angle +
                         (c.cellsAlong ? "" : ", cells left behind") + ", autoSize " + autoSize);
            xmlSetProp(Child(node, "tableStyle"), BAD_CAST "autoSize", BAD_CAST autoSize);
            xmlSetProp(style, BAD_CAST "angle", BAD_CAST c.angle);
            const auto near = read();
            const int64_t dx = c.left - near->m_rect.left, dy = c.top - near->m_rect.top;
            table_test::ShiftObjects(ctrl, node, dx, dy, c.cellsAlong);
            const auto far = read();
            CRect stored = near->m_rect;
            stored.left += dx, stored.right += dx, stored.top += dy, stored.bottom += dy;
            EXPECT_TRUE(far->m_rect == stored) << "read as (" << far->m_rect.left << ", " << far->m_rect.top << ", "
                                               << far->m_rect.right << ", " << far->m_rect.bottom << ")";
            EXPECT_EQ(table_test::CellObjectPlaces(*far), table_test::CellObjectPlaces(*near));
            xmlNodePtr again = Child(Written(*far), "objectStyle");
            for (const char* name : {"x", "y", "width", "height"})
                EXPECT_EQ(ctrl.GetAttributeString(name, again, u""), ctrl.GetAttributeString(name, style, u""))
                    << name;
            table_test::ShiftObjects(ctrl, node, -dx, -dy, c.cellsAlong);
        }
}

}  // namespace
}  // namespace ngxcore
