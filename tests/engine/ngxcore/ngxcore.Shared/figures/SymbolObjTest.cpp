// The symbol object: index and code through the font name, properties, the
// "symbolStyle" element, queries, and drawing a glyph of a bundle font.
#include "figures/SymbolObj.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../document/DocumentTestSupport.h"
#include "../outline/PrintPage.h"
#include "files/NxFolders.h"
#include "fonts/objects/FontPanel.h"
#include "objects/NxObjRegistry.h"
#include "../shapes/ObjectXml.h"
#include "package/NgxCtrl.h"

namespace ngxcore {
namespace {

// The symbol galleries' lists: a font name and its index runs.
const struct {
    // The drawing tests split this table by the "NX " prefix: names that have it are bundle fonts,
    // and the five without it are reached through aliases.
    const char* font;
    // Inclusive runs of gallery indices, not of character codes. The gaps are deliberate:
    // "0-93,95-222" leaves out index 94, which the offset of 33 would turn into code 127.
    const char* runs;
} kGalleryLists[] = {
    {"NX Dingbats 1", "0-150"},
    {"NX Dingbats 2", "0-166"},
    {"NX Dingbats 3", "0-102"},
    {"NX Dingbats 4", "0-104"},
    {"NX Symbol 1", "0-24,28-35,38-47,52-93,95-101,107-120,124-220"},
    {"NX Symbol 2", "0-24,28-35,38-47,52-93,95-101,107-120,124-220"},
    {"Symbol", "0-62,64-93,127-221"},
    {"Webdings", "0-93,95-222"},
    {"Wingdings", "0-93,95-222"},
    {"Wingdings 2", "0-93,95-216"},
    {"Wingdings 3", "0-93,95-207"},
};

// Widens byte by byte, which is right for the ASCII names in the table but would not decode UTF-8.
std::u16string Name(const char* font) {
    return std::u16string(font, font + std::strlen(font));
}

// Hands f the indices in the order of the list, both ends of a run included: "0-2,5" gives 0, 1,
// 2, 5. An empty list calls nothing. A blank run, as in "0-2,,5", makes std::stoi throw.
template <typename F>
void ForEachIndex(const std::string& runs, F&& f) {
    size_t at = 0;
    while (at < runs.size()) {
        const size_t comma = runs.find(',', at);
        const std::string run = runs.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        const size_t dash = run.find('-');
        // Without a dash, substr(0, npos) is the whole run, so a lone number becomes a run of one
        // with b equal to a.
        const int a = std::stoi(run.substr(0, dash)), b = dash == std::string::npos ? a : std::stoi(run.substr(dash + 1));
        for (int i = a; i <= b; ++i) f(i);
        // The last run has to set the end by hand: npos + 1 wraps to 0 and would start the list
        // over for ever.
        at = comma == std::string::npos ? runs.size() : comma + 1;
    }
}

// Codes start at 33, so index 93 is code 126. From index 94 on, the "NX Dingbats" fonts jump over
// 127 to 160 and add 67 instead, giving 161, while the other names keep adding 33 and give 127.
// The prefix is compared with its case, so "nx dingbats 1" counts as one of the others.
TEST(SymbolObj, IndexAndCodeFollowTheFontName) {
    struct {
        const char16_t* font;
        int32_t index, code;
    } toCode[] = {
        {u"NX Dingbats 1", 93, 126},
        {u"NX Dingbats 1", 94, 161},
        {u"NX Symbol 1", 94, 127},
        {u"NX Dingbats 3", 100, 167},
        {u"Wingdings", 100, 133},
        {u"nx dingbats 1", 94, 127},
        {u"NX Dingbats 4", 166, 233},
        {u"NX Symbol 2", 222, 255},
        // A file's code seen through another font: held at the largest code.
        {u"NX Dingbats 2", INT32_MAX - 40, INT32_MAX},
        {u"NX Symbol 1", INT32_MAX, INT32_MAX},
    };
    for (const auto& c : toCode)
        EXPECT_EQ(CSymbolObj::IndexToData(c.font, c.index), c.code) << c.index;
    // The way back subtracts 67 from code 161 on for the dingbats and 33 otherwise. A code inside
    // their gap still gets an answer, 140 - 33 = 107, though index 107 itself leads to code 174,
    // so the two functions are not inverses there. Codes below 33 give index 0, and the INT32_MIN
    // rows check that the subtraction does not wrap round to a large index.
    struct {
        const char16_t* font;
        int32_t code, index;
    } toIndex[] = {{u"NX Dingbats 2", 161, 94},    {u"NX Dingbats 2", 140, 107},
                   {u"NX Dingbats 2", 20, 0},      {u"Symbol", 20, 0},
                   {u"Symbol", 140, 107},          {u"NX Symbol 1", 255, 222},
                   {u"NX Symbol 1", INT32_MIN, 0}, {u"NX Dingbats 2", INT32_MIN + 20, 0}};
    for (const auto& c : toIndex)
        EXPECT_EQ(CSymbolObj::DataToIndex(c.font, c.code), c.index) << c.code;
    CSymbolObj s;
    // Both limits stand for a last code within one byte: 166 + 67 = 233 for the dingbats and 222 +
    // 33 = 255 for the rest.
    EXPECT_EQ(s.GetMaxIndex(u"NX Dingbats 4"), 166);
    EXPECT_EQ(s.GetMaxIndex(u"nx dingbats 4"), 222) << "the prefix test is case-sensitive";
    EXPECT_EQ(s.GetMaxIndex(u"NX Symbol 2"), 222);
}

TEST(SymbolObj, PropertiesCopiesAndQueries) {
    CSymbolObj s(CRect(0, 0, 400, 200));
    std::u16string name;
    s.GetObjectName(name);
    EXPECT_EQ(name, u"Symbol");
    // The property carries a gallery index while the object keeps a character code, so 100 is
    // stored as 100 + 67 = 167 and turned back into 100 on the way out. The conversion depends on
    // the font name handed over with it.
    s.SetProperties(_SymbolProperty{u"NX Dingbats 3", 100});
    EXPECT_EQ(s.code, 167u);
    EXPECT_EQ(s.m_rect, CRect(0, 0, 400, 200)) << "the box is kept";
    _SymbolProperty back;
    s.GetProperties(back);
    EXPECT_EQ(back.fontName, u"NX Dingbats 3");
    EXPECT_EQ(back.index, 100);

    std::unique_ptr<INxObj> clone(s.Clone());
    // Clone returns the base type; the cast proves that the copy is a real symbol and not a sliced
    // base object. The unique_ptr above keeps ownership, so this pointer must not be deleted.
    auto* copy = dynamic_cast<CSymbolObj*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->code, 167u);
    EXPECT_EQ(copy->fontName, u"NX Dingbats 3");
    EXPECT_EQ(copy->m_rect, s.m_rect);

    tagRECT square{};
    // The caller passes the address of its rectangle as an integer and the object fills it in. The
    // result is the largest centred square: a 400 x 200 box gives side 200 and a left edge of (400
    // - 200) / 2 = 100.
    EXPECT_EQ(s.QueryObject(5, 0, reinterpret_cast<int64_t>(&square)), 1);
    EXPECT_EQ(CRect(square), CRect(100, 0, 300, 200));
    for (uint32_t q : {17u, 26u}) EXPECT_EQ(s.QueryObject(q, 0, 0), 1) << q;
    EXPECT_EQ(s.QueryObject(22, 0, 0), 85);
    EXPECT_EQ(s.QueryObject(31, 0, 0), 1025);
    EXPECT_FALSE(s.IsAtrEnable(0x02)) << "no line attributes";
    EXPECT_TRUE(s.IsAtrEnable(0x01));
}

class SymbolXml : public test::ObjectXml {
protected:
    // A new object for each reading, so what the XML leaves out shows the constructor's defaults
    // and not values left by an earlier call. The false at the end selects reading; the writing
    // test passes true.
    std::unique_ptr<CSymbolObj> Read(const std::string& style) {
        auto s = std::make_unique<CSymbolObj>();
        s->SerializeXML(ctx, Load("draw", CNgxCtrl::NS_DRAW, "symbol", style), false);
        return s;
    }
};

TEST_F(SymbolXml, WritesAndReadsTheGlyph) {
    CSymbolObj s(CRect(0, 0, 100, 100));
    s.fontName = u"NX Dingbats 2";
    s.code = 65;
    xmlNodePtr element = ctx.CreateNode("draw:symbol", body);
    s.SerializeXML(ctx, element, true);
    EXPECT_EQ(Attr(Child(element, "symbolStyle"), "fontName"), "NX Dingbats 2");
    EXPECT_EQ(Attr(Child(element, "symbolStyle"), "code"), "65");

    // An element without a "symbolStyle" child is no error: the object keeps its default font and
    // code 0.
    auto none = Read("");
    EXPECT_EQ(none->fontName, u"NX Dingbats 1");
    EXPECT_EQ(none->code, 0u);
    auto old = Read("<draw:symbolStyle fontName=\"NXDingbats2\" code=\"70\"/>");
    EXPECT_EQ(old->fontName, u"NX Dingbats 2") << "an older editor's name";
    EXPECT_EQ(old->code, 70u);
    // Reading a document needs the way from element name and namespace to class, so the registry
    // row is checked along with the element's own reading and writing.
    const tagNGXTAG* row = CNxObjRegistry::FindByElement("symbol", CNgxCtrl::kURIs[CNgxCtrl::NS_DRAW]);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->className, "CSymbolObj");
}

// Symbols on a 720-dpi print page, one unit a pixel, drawn one row lower; the
// engine is started so that the bundle's symbol fonts are found.
class SymbolDrawing : public document_test::EngineTest {};

TEST_F(SymbolDrawing, AStretchedGlyphFillsItsBoxInTwoTones) {
    // The box starts with no width, so the width after InitSize comes from the glyph alone, at the
    // given height of 200.
    CSymbolObj s(CRect(20, 20, 20, 220));
    s.fontName = u"NX Dingbats 4";
    s.code = 33;  // a filled square of the geometric shapes
    s.InitSize();
    const int natural = int(s.m_rect.Width());
    ASSERT_GT(natural, 20);
    EXPECT_EQ(s.m_rect.left, 20) << "at angle 0 only the right edge moves";
    // Doubling the width after sizing breaks the glyph's own proportions; drawing must then
    // stretch it to the box instead of keeping its natural width.
    s.m_rect.SetRight(s.m_rect.left + 2 * natural);
    s.m_brush.m_rgbColor = 0;
    auto page = std::make_unique<test::Page>(2 * natural + 60, 260, 720);
    g_bInitNgx = true;  // the page marks the engine started only while it makes its canvas
    ASSERT_TRUE(page->ok);
    s.Draw(&page->canvas, INxObj::Print);
    page->Snap();
    // The bounds start inside out, so a page without a black pixel leaves x0 huge and x1 at -1,
    // and the checks below fail instead of passing by chance.
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1, grey = 0;
    for (int y = 0; y < page->Height(); ++y)
        for (int x = 0; x < page->Width(); ++x) {
            const int g = page->Grey(x, y);
            // Counts pixels that are neither black nor white; a single smoothed edge pixel is
            // enough to fail.
            grey += g != 0 && g != 255;
            if (g == 0) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    EXPECT_EQ(grey, 0) << "printing draws without smoothing";
    EXPECT_NEAR(x0, 20, 1);
    // x1 is the last black column, so one is added to compare it with the exclusive right edge;
    // the tolerance of 1 allows for rounding.
    EXPECT_NEAR(x1 + 1, 20 + 2 * natural, 1) << "the black box spans the doubled width";
}

// A font size of 0 is the face's natural size: a box without width or height
// must not print a whole glyph beside itself.
TEST_F(SymbolDrawing, ABoxWithoutWidthOrHeightPrintsNoGlyph) {
    const struct {
        CRect box;
        // At 90 degrees the glyph's width runs along the box's height, so both empty directions
        // are tried again with the turn.
        int angle;
    } cases[] = {{CRect(20, 20, 20, 220), 0},
                 {CRect(20, 20, 220, 20), 0},
                 {CRect(20, 20, 20, 20), 0},
                 {CRect(20, 20, 220, 20), 90},
                 {CRect(20, 20, 20, 220), 90}};
    for (const auto& c : cases) {
        CSymbolObj s(c.box);
        s.fontName = u"NX Dingbats 4";
        s.code = 33;
        s.m_nAngle = c.angle;
        s.m_brush.m_rgbColor = 0;
        auto page = std::make_unique<test::Page>(260, 260, 720);
        // Has to follow the making of the page, which resets the flag, and come before Draw.
        g_bInitNgx = true;
        ASSERT_TRUE(page->ok);
        s.Draw(&page->canvas, INxObj::Print);
        page->Snap();
        EXPECT_EQ(page->CountInk(), 0) << c.box.Width() << " x " << c.box.Height() << " at " << c.angle;
    }
}

TEST_F(SymbolDrawing, PreviewsFindTheirFontInTheFaceTable) {
    CFontPanel panel;
    panel.EnumFont();
    auto preview = [](const char16_t* font, int index) {
        auto page = std::make_unique<test::Page>(80, 80, 720);
        g_bInitNgx = true;
        // A default object will do, since DrawPart is given the font, the index and the rectangle
        // as arguments.
        CSymbolObj any;
        tagRECT r{8, 8, 72, 72};
        any.DrawPart(&page->canvas, r, font, index);
        page->Snap();
        // The lower bound is 73 and not 72 because the page draws one row lower than asked.
        return std::pair<int, int>{page->CountInk(), page->MarkedOutside(8, 8, 72, 73)};
    };
    const auto [ink, outside] = preview(u"NX Dingbats 1", 10);
    EXPECT_GT(ink, 50);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(preview(u"NX Dingbats", 10).first, 0) << "the face name must match exactly";

    // A document's "Wingdings" symbol draws through the bundle's alias to its stand-in.
    CSymbolObj s(CRect(10, 10, 70, 70));
    s.fontName = u"Wingdings";
    // This is a code, not an index: 40 is gallery index 7.
    s.code = 40;
    s.m_brush.m_rgbColor = 0;
    auto page = std::make_unique<test::Page>(80, 80, 720);
    g_bInitNgx = true;
    s.Draw(&page->canvas, INxObj::Print);
    page->Snap();
    EXPECT_GT(page->CountInk(), 50);
}

// The five document names are no installed family; their gallery previews draw
// through the fonts bundle's aliases like a symbol object of that name.
TEST_F(SymbolDrawing, StandInPreviewsDrawEveryEntry) {
    CFontPanel panel;
    panel.EnumFont();
    constexpr int kCell = 48, kColumns = 32, kRows = 34;
    auto page = std::make_unique<test::Page>(kColumns * kCell, kRows * kCell, 720);
    g_bInitNgx = true;
    ASSERT_TRUE(page->ok);
    std::vector<std::pair<std::string, int>> drawn;
    for (const auto& l : kGalleryLists) {
        if (std::strncmp(l.font, "NX ", 3) == 0) continue;
        ForEachIndex(l.runs, [&](int i) {
            // The number of entries drawn so far is the cell, so drawn[cell] later names what
            // belongs there. Entry 33 goes to column 1, row 1, which is the square from (48, 48)
            // to (96, 96).
            const int cell = int(drawn.size());
            tagRECT r{(cell % kColumns) * kCell, (cell / kColumns) * kCell, 0, 0};
            r.right = r.left + kCell;
            r.bottom = r.top + kCell;
            CSymbolObj any;
            any.DrawPart(&page->canvas, r, Name(l.font), i);
            drawn.emplace_back(l.font, i);
        });
    }
    // The grid has 32 * 34 = 1088 cells for 1055 entries. Longer lists need more rows, or the last
    // entries would fall off the page and be read outside it.
    ASSERT_LE(drawn.size(), size_t(kRows * kColumns));
    page->Snap();
    std::string empty;
    for (size_t cell = 0; cell < drawn.size(); ++cell) {
        const int x0 = int(cell % kColumns) * kCell, y0 = int(cell / kColumns) * kCell;
        int ink = 0;
        for (int y = y0; y < y0 + kCell; ++y)
            for (int x = x0; x < x0 + kCell; ++x) ink += page->Grey(x, y) < 255;  // thin strokes are smoothed grey
        // Blank cells are gathered as font/index pairs, so one run of the test names every missing
        // preview at once.
        if (ink == 0) empty += " " + drawn[cell].first + "/" + std::to_string(drawn[cell].second);
    }
    // 188 for Symbol, 222 each for Webdings and Wingdings, 216 for Wingdings 2 and 207 for
    // Wingdings 3. The count fails when a list changes or the prefix test skips a font.
    EXPECT_EQ(drawn.size(), 1055u);
    EXPECT_EQ(empty, "");
}

TEST_F(SymbolDrawing, SizingKeepsTheCornerTheTurnedGlyphStartsFrom) {
    struct {
        int angle;
        bool left, top, right, bottom;  // which edges stay
    } cases[] = {{0, true, true, false, false}, {90, false, true, true, false}, {180, false, false, true, true},
                 {270, true, false, false, true}};
    for (const auto& c : cases) {
        // A box of one unit, far smaller than the glyph, so an edge that is still at 1000 or 1001
        // afterwards was held and not met by chance.
        CSymbolObj s(CRect(1000, 1000, 1001, 1001));
        s.fontName = u"NX Dingbats 4";
        s.code = 33;
        s.m_nAngle = c.angle;
        const tagLOGFONT lf = s.SetFontSize(100);
        // In a LOGFONT a negative height asks for the character height without the internal
        // leading, so the size of 100 comes back as -100.
        EXPECT_EQ(lf.lfHeight, -100);
        EXPECT_EQ(lf.lfCharSet, 2);
        EXPECT_EQ(s.m_rect.left == 1000, c.left) << c.angle;
        EXPECT_EQ(s.m_rect.top == 1000, c.top) << c.angle;
        EXPECT_EQ(s.m_rect.right == 1001, c.right) << c.angle;
        EXPECT_EQ(s.m_rect.bottom == 1001, c.bottom) << c.angle;
        CRect n = s.m_rect;
        // Width and height are measured on an ordered copy, so the check does not depend on which
        // edges moved; s.m_rect itself stays as sizing left it.
        n.NormalizeRect();
        EXPECT_GT(n.Width(), 20) << c.angle;
        EXPECT_GT(n.Height(), 20) << c.angle;
    }
}

// Every index of the symbol galleries' lists has a glyph with an outline in the font
// its name resolves to, the five document names through the fonts bundle's aliases.
TEST_F(SymbolDrawing, EveryGalleryIndexHasAGlyph) {
    std::string codes;
    int entries = 0;
    for (const auto& l : kGalleryLists) {
        // Builds one quoted argument per font, such as 'Symbol=33,34,...,'; the quotes keep names
        // with spaces together. The script gets codes, so the index conversion is tested along
        // with the fonts.
        codes += std::string(" '") + l.font + "=";
        ForEachIndex(l.runs, [&](int i) {
            ++entries;
            codes += std::to_string(CSymbolObj::IndexToData(Name(l.font), i)) + ",";
        });
        codes += "'";
    }
    // 526 dingbats, 2 * 203 for the NX Symbol fonts and 1055 for the five document names. Without
    // this count an emptied list would pass unnoticed.
    EXPECT_EQ(entries, 1987);
    std::string fonts, data, nxd, icu;
    GetResourceDir(fonts, data, nxd, icu);
    const std::string script = std::string(NUVEX_FIXTURES_DIR) + "/../support/fonttools/outlined_glyphs.py";
    // The script reports by printing, so empty output is the passing result.
    EXPECT_EQ(document_test::Shell("/usr/bin/python3 '" + script + "' '" + fonts + "'" + codes), "");
}

TEST(SymbolFonts, AreTheGeneratorsAndCarryOnlyOurOwnNames) {
    const std::string tools = std::string(NUVEX_FIXTURES_DIR) + "/../../resources/fonts.bundle/tools";
    EXPECT_EQ(document_test::Shell("/usr/bin/python3 '" + tools + "/make_symbol_fonts.py' --check"), "");
    std::string fonts, data, nxd, icu;
    GetResourceDir(fonts, data, nxd, icu);
    const std::string listed = document_test::Shell("fc-scan --format '%{family}\\n' '" + fonts + "'");
    size_t at = 0;
    int families = 0;
    while (at < listed.size()) {
        const size_t end = listed.find('\n', at);
        const std::string family = listed.substr(at, end - at);
        // Whole names are compared: "NX Symbol 1" may contain "Symbol", but no family may be
        // called exactly that.
        for (const char* taken : {"Symbol", "Webdings", "Wingdings", "Wingdings 2", "Wingdings 3"})
            EXPECT_NE(family, taken);
        ++families;
        // A last line without a newline is still taken, since end - at then reaches past the text
        // and substr stops at its end.
        at = end == std::string::npos ? listed.size() : end + 1;
    }
    EXPECT_EQ(families, 15) << listed;
}

}  // namespace
}  // namespace ngxcore
