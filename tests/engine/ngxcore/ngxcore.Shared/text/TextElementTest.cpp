// The text object, its defaults and options, and its text:text element,
// checked through a whole document's round trip with independent readers.
#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "document/LayoutPage.h"
#include "objects/NxObjRegistry.h"

using namespace ngxcore;
using document_test::Shell;
using document_test::TempFolder;
using text_test::TextTest;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Dump(xmlNodePtr node) {
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlNodeDump(buffer, node->doc, node, 0, 0);
    std::string out(reinterpret_cast<const char*>(xmlBufferContent(buffer)));
    xmlBufferFree(buffer);
    return out;
}

std::string Unpack(const std::string& package, const std::string& folder) {
    return Shell(
        "/usr/bin/python3 -c \"import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])\" "
        "'" +
        package + "' '" + folder + "'");
}

// An inline symbol: a run's embedded object that the fit sizes by giving
// it a box of its own, as it does a symbol.
class InlineSymbol : public CNxObj {};
const NxObjKindRegistration<InlineSymbol> kInlineSymbol("CSymbolObj");

// Each run's point size and character width, in order.
std::vector<std::pair<int, int32_t>> RunFonts(const CTextObj& o) {
    std::vector<std::pair<int, int32_t>> v;
    for (const CNxString* r : o.m_listString) v.emplace_back(r->m_FontInfo.m_nPoint, r->m_FontInfo.elfLogFont.lfWidth);
    return v;
}

}  // namespace

TEST_F(TextTest, NewObjectsAndTheirRegistration) {
    CTextObj t;
    EXPECT_EQ(t.m_nTextControl, FREE);
    EXPECT_EQ(std::tuple(t.m_bShrink, t.m_bAutoLF, t.m_bAspectNormal, t.m_bClipFrame, t.m_bAvoidImage),
              std::tuple(0, 0, 0, 0, 0));
    EXPECT_EQ(t.m_nVAlign, VALIGN_CENTER);
    EXPECT_EQ(t.m_nShrinkRatio, 10000);
    EXPECT_EQ(t.m_strObjectName, u"Text");
    EXPECT_TRUE(t.m_bUndetermined);
    EXPECT_EQ(t.GetTagName(), "text:text");
    for (uint32_t id : {6012u, 6016u, 6017u}) {
        std::unique_ptr<CNxObj> made(CNxObjRegistry::CreateInsertObject(id, CRect(0, 0, 400, 100)));
        ASSERT_NE(dynamic_cast<CTextObj*>(made.get()), nullptr) << id;
        EXPECT_EQ(made->m_rect, CRect(0, 0, 400, 100));
    }
    EXPECT_EQ(t.GetTextCapacity().cx, 0);
    CTextObj frame(CRect(0, 0, 400, 100));
    frame.m_pen.m_nStyle = 5;
    frame.m_fontCur.SetPoint(100, 100);
    EXPECT_EQ(frame.GetTextCapacity(), CSize(8, 1));
}

TEST_F(TextTest, OptionTables) {
    CTextObj t;
    t.m_nTextControl = AUTOLEN;
    t.SetTextOption(0);
    EXPECT_EQ(std::tuple(t.m_nTextControl, t.m_bShrink, t.m_bAutoLF, t.m_bAspectNormal, t.m_bClipFrame,
                         t.m_bAvoidImage),
              std::tuple(int(FIXEDFRAME), 1, 1, 1, 0, 0));
    t.m_nTextControl = LONGTEXTFIXED;
    t.m_bShrink = 0;
    t.SetTextOption(0);
    EXPECT_EQ(t.m_bShrink, 0) << "a fixed mode is left alone";
    t.m_bClipFrame = 1;
    t.OldOption2NewOption(3);
    EXPECT_EQ(std::tuple(t.m_nTextControl, t.m_bAutoLF, t.m_bShrink), std::tuple(int(FIXEDFRAME), 1, 0));
    EXPECT_EQ(t.NewOption2OldOption(), 3);
    for (int old = 0; old <= 7; ++old) {
        t.m_bClipFrame = 0;
        t.OldOption2NewOption(old);
        EXPECT_EQ(t.NewOption2OldOption(), old);
    }

    // A property record's frame mode forces its options; a shrinking mode
    // entered takes the size the text shows as the one it returns to, and
    // leaving the shrinking modes forgets it.
    auto text = MakeText(u"abc");
    text->m_nOrgPoint = 100;
    const struct {
        int mode, shrink, autoLF, aspect, clip, avoid;
        std::tuple<int, int, int, int, int> flags;
        int orgPoint;
    } records[] = {
        {FIXEDFRAME, 0, 0, 1, 0, 1, {0, 0, 1, 1, 0}, 0},
        {AUTOLEN, 0, 1, 0, 1, 1, {1, 0, 1, 0, 0}, 0},
        {LONGTEXTFIXED, 0, 0, 0, 0, 0, {1, 1, 1, 0, 0}, text->m_fontCur.m_nPoint},
        {FIXEDFRAME, 1, 1, 1, 1, 1, {1, 1, 1, 0, 0}, text->m_fontCur.m_nPoint},
        {FREE, 1, 1, 1, 1, 1, {0, 0, 1, 0, 0}, 0},
    };
    for (const auto& r : records) {
        _TextProperty p;
        text->GetProperties(p);
        p.nTextControl = r.mode, p.bShrink = r.shrink, p.bAutoLF = r.autoLF, p.bAspectNormal = r.aspect;
        p.bClipFrame = r.clip, p.bAvoidImage = r.avoid;
        text->SetProperties(p);
        EXPECT_EQ(std::tuple(text->m_bShrink, text->m_bAutoLF, text->m_bAspectNormal, text->m_bClipFrame,
                             text->m_bAvoidImage),
                  r.flags)
            << r.mode;
        EXPECT_EQ(text->m_nOrgPoint, r.orgPoint) << r.mode;
    }
}

TEST_F(TextTest, QueriesOnEmptyAndBlankTexts) {
    auto t = MakeText(u"  \r ");
    EXPECT_EQ(t->QueryObject(16, 1, 0), 1);
    EXPECT_EQ(t->QueryObject(16, 0, 0), 0);
    EXPECT_EQ(t->QueryObject(22, 0, 0), 229);
    CTextObj empty(CRect(0, 0, 100, 100));
    EXPECT_EQ(empty.QueryObject(16, 0, 0), 1);
    EXPECT_TRUE(empty.IsOutOfExistence());
}

TEST_F(TextTest, CloneGivesAnIndependentInnerObject) {
    auto t = MakeText(u"a");
    t->m_nCaret = 1;
    ASSERT_TRUE(t->AddString(0x7f, new CTextObj(CRect(0, 0, 10, 10)), 1, 0xFFFF));
    CNxString* object = t->m_listString.back();
    ASSERT_EQ(object->Text(), u"\x7f");
    ASSERT_NE(object->GetInnerObj(), nullptr);
    std::unique_ptr<CTextObj> clone(t->CloneText());
    CNxObj* inner = clone->m_listString.back()->GetInnerObj();
    ASSERT_NE(inner, nullptr);
    EXPECT_NE(inner, object->GetInnerObj());
    EXPECT_EQ(inner->m_pParent, clone.get());
    EXPECT_FALSE(clone->m_bUndetermined);
}

TEST_F(TextTest, ElementStoresTheTextOnceWithLineFeeds) {
    auto t = MakeText(u"AB\rC");
    t->m_vecNumArea = {{1, 2}};
    xmlNodePtr node = Write(*t);
    std::u16string data;
    ASSERT_TRUE(ctrl.GetNodeTypedValue("nx:data", data, node));
    EXPECT_EQ(data, u"AB\nC");
    EXPECT_EQ(Attr(Child(node, "text:textControl"), "control"), "FREE");
    EXPECT_EQ(Attr(Child(Child(node, "nx:numbering"), "nx:numArea"), "end"), "2");
    EXPECT_EQ(Attr(Child(node, "text:stringItem", 0), "charLen"), "3");
    EXPECT_EQ(Attr(Child(node, "text:stringItem", 1), "charLen"), "1");
    auto back = Read(node);
    EXPECT_EQ(back->m_strText, u"AB\rC");
    ASSERT_EQ(back->m_listString.size(), 2u);
    EXPECT_EQ(back->m_listString.front()->Text(), u"AB\r");
    ASSERT_EQ(back->m_vecNumArea.size(), 1u);
    EXPECT_EQ(back->m_vecNumArea[0].end, 2);
}

// Control characters (a paste, a merged record) cannot be stored in XML and
// are left out of the file; the runs and numbering areas after them must be
// counted without them, or the next reading gives their styles and numbers
// to the wrong characters.
TEST_F(TextTest, CharactersLeftOutOfTheFileMoveNoStyleOrNumber) {
    auto t = MakeText(u"a\u0001\u001Bb\u0007cd");
    // Runs "a\1\33b" and "\7cd", the second in bold; numbering over "cd".
    CNxString* first = t->m_listString.front();
    auto* bold = new CNxString(*first);
    bold->assign(first->begin() + 4, first->end());
    bold->m_FontInfo.elfLogFont.lfWeight = 700;
    first->resize(4);
    t->m_listString.push_back(bold);
    t->m_vecNumArea = {{5, 7}};
    xmlNodePtr node = Write(*t);
    std::u16string data;
    ASSERT_TRUE(ctrl.GetNodeTypedValue("nx:data", data, node));
    EXPECT_EQ(data, u"abcd");
    EXPECT_EQ(Attr(Child(node, "text:stringItem", 0), "charLen"), "2");
    EXPECT_EQ(Attr(Child(node, "text:stringItem", 1), "charLen"), "2");
    auto back = Read(node);
    ASSERT_EQ(back->m_listString.size(), 2u);
    EXPECT_EQ(back->m_listString.front()->Text(), u"ab");
    EXPECT_EQ(back->m_listString.back()->Text(), u"cd");
    EXPECT_EQ(back->m_listString.back()->m_FontInfo.elfLogFont.lfWeight, 700);
    ASSERT_EQ(back->m_vecNumArea.size(), 1u);
    EXPECT_EQ(std::pair(back->m_vecNumArea[0].bgn, back->m_vecNumArea[0].end), std::pair(2, 4));

    // A NUL is left out the same way: the characters after it stay.
    auto nul = MakeText(u"");
    nul->AddText(std::u16string(u"ab\0cd", 5), false);
    ASSERT_EQ(nul->GetCharCount(), 5);
    auto reread = Read(Write(*nul));
    EXPECT_EQ(reread->m_strText, u"abcd");
    ASSERT_EQ(reread->m_listString.size(), 1u);
    EXPECT_EQ(reread->m_listString.front()->Text(), u"abcd");
}

TEST_F(TextTest, ReadingClampsAndDefaults) {
    auto t = MakeText(u"abcd");
    t->m_fontCur.SetPoint(240, 240);
    // Two runs of different sizes, claiming 2 and 5 of the 4 characters.
    CNxString* first = t->m_listString.front();
    first->resize(2);
    auto* other = new CNxString(*first);
    other->SetFontSize(CSize(0, 200));
    t->m_listString.push_back(other);
    xmlNodePtr node = Write(*t);
    xmlNodePtr style = Child(node, "text:textStyle");
    xmlSetProp(style, BAD_CAST "charSpace", BAD_CAST "500");
    xmlSetProp(style, BAD_CAST "lineSpace", BAD_CAST "150");
    xmlUnsetProp(style, BAD_CAST "orgPoint");
    xmlUnsetProp(Child(node, "text:textAlign"), BAD_CAST "verticalAlignment");
    xmlSetProp(Child(node, "text:textControl"), BAD_CAST "control", BAD_CAST "SIDEWAYS");
    xmlNodePtr second = Child(node, "text:stringItem", 1);
    xmlSetProp(second, BAD_CAST "charLen", BAD_CAST "5");
    auto back = Read(node);
    EXPECT_EQ(back->m_nCharSpace, 300);
    EXPECT_EQ(back->m_nLineSpace, 100);
    EXPECT_EQ(back->m_nOrgPoint, 240) << "the default 11pt is raised to the font size";
    EXPECT_EQ(back->m_nVAlign, VALIGN_TOP);
    EXPECT_EQ(back->m_nTextControl, FREE);
    ASSERT_EQ(back->m_listString.size(), 2u);
    EXPECT_EQ(back->m_listString.front()->Text(), u"ab");
    EXPECT_EQ(back->m_listString.back()->Text(), u"cd");

    xmlSetProp(style, BAD_CAST "charSpace", BAD_CAST "-150");
    xmlUnlinkNode(second);
    xmlFreeNode(second);
    auto cut = Read(node);
    EXPECT_EQ(cut->m_nCharSpace, -100);
    // The runs end before the text: the rest takes the last run's font
    // rather than being cut off.
    EXPECT_EQ(cut->m_strText, u"abcd");
    ASSERT_EQ(cut->m_listString.size(), 1u);
    EXPECT_EQ(cut->m_listString.front()->Text(), u"abcd");
    EXPECT_EQ(cut->m_listString.front()->m_FontInfo.m_nPoint, 240);

    // A run that claims no characters, or gives no count, holds nothing and
    // is not kept; once it was, at the text's end, and itemising read past
    // the text for it. The characters it did not claim stay with the run
    // before it.
    for (const char* length : {static_cast<const char*>("0"), static_cast<const char*>(nullptr)}) {
        xmlNodePtr empty = xmlCopyNode(Child(node, "text:stringItem", 0), 1);
        xmlSetProp(Child(Child(empty, "text:nxFontInfo"), "text:fontExt"), BAD_CAST "size", BAD_CAST "30pt");
        if (length)
            xmlSetProp(empty, BAD_CAST "charLen", BAD_CAST length);
        else
            xmlUnsetProp(empty, BAD_CAST "charLen");
        xmlAddChild(node, empty);
        auto ended = Read(node);
        ASSERT_EQ(ended->m_listString.size(), 1u) << (length ? length : "no count");
        EXPECT_EQ(ended->m_listString.front()->Text(), u"abcd");
        xmlUnlinkNode(empty);
        xmlFreeNode(empty);
    }
    // An empty run met all the same takes the script item of the last
    // character (a sanitized build sees any read past the text).
    auto* empty = new CNxString(*cut->m_listString.front());
    empty->clear();
    empty->SetFontSize(CSize(0, 300));
    cut->m_listString.push_back(empty);
    cut->DivUniscribeItems();
    ASSERT_EQ(cut->m_listString.size(), 2u);
    EXPECT_EQ(cut->m_listString.back()->m_ScriptItem.a.level, 0);
}

TEST_F(TextTest, AnAutomaticLengthTextKeepsItsChosenSizeThroughItsElement) {
    auto dump = [](xmlNodePtr node) {
        xmlBufferPtr buffer = xmlBufferCreate();
        xmlNodeDump(buffer, node->doc, node, 0, 0);
        std::string out(reinterpret_cast<const char*>(xmlBufferContent(buffer)));
        xmlBufferFree(buffer);
        return out;
    };
    auto t = Typed(u"Cable", CRect(0, 0, 3000, 1200));
    t->m_nTextControl = AUTOLEN;
    t->m_bAutoLF = 0;
    t->m_nOrgPoint = 240;
    t->m_rect = CRect(0, 0, 3000, 1200);
    // Fitted to the frame's thickness, as a cable label fits its texts.
    t->SetResizebyInput(true);
    t->ResizeBlock(true, true, 0);
    t->SetResizebyInput(false);
    ASSERT_GT(t->m_fontCur.m_nPoint, 240);
    xmlNodePtr first = Write(*t);
    auto back = Read(first);
    EXPECT_EQ(back->m_nOrgPoint, 240);
    EXPECT_EQ(back->m_fontCur.m_nPoint, t->m_fontCur.m_nPoint);
    EXPECT_EQ(dump(Write(*back)), dump(first)) << "identical from the first reload";

    // Older files read as before: a missing size and other modes are raised.
    struct Case {
        const char* control;
        bool stored;
    };
    for (const Case& c : {Case{"AUTOLEN", false}, Case{"FREE", true}, Case{"FIXEDFRAME", true}}) {
        xmlNodePtr node = Write(*t);
        xmlSetProp(Child(node, "text:textControl"), BAD_CAST "control", BAD_CAST c.control);
        if (!c.stored) xmlUnsetProp(Child(node, "text:textStyle"), BAD_CAST "orgPoint");
        EXPECT_EQ(Read(node)->m_nOrgPoint, t->m_fontCur.m_nPoint) << c.control;
    }
}

TEST_F(TextTest, EveryFrameModeReadsBackToTheElementItWasWrittenFrom) {
    struct Mode {
        const char* name;
        const char* control;
        bool shrink, aspect, autoLF;
    };
    const Mode modes[] = {{"fixed, fitted", "FIXEDFRAME", true, true, false},
                          {"fixed, stretched", "FIXEDFRAME", true, false, false},
                          {"wrapped and fitted", "FIXEDFRAME", true, true, true},
                          {"fixed, wrapped and fitted", "LONGTEXTFIXED", true, true, false},
                          {"long text fitted", "LONGTEXTFIXED", true, true, true},
                          {"wrapped", "LONGTEXT", false, true, false},
                          {"automatic length", "AUTOLEN", true, true, false},
                          {"free", "FREE", false, true, false}};
    // Four runs of their own sizes and two faces, as a file gives them.
    auto t = Typed(u"Shelf 12 aisle 4 front");
    const xmlNodePtr model = Write(*t);
    SetRuns(model, {{"6", "17.3pt", "DejaVu Sans"},
                    {"6", "12pt", "DejaVu Sans"},
                    {"5", "9pt", "DejaVu Sans"},
                    {"5", "20pt", "Noto Serif"}});
    // The object's font at the first run's size, as the reference size it stores.
    xmlNodePtr objectFont = Child(Child(model, "text:nxFontInfo"), "text:fontExt");
    xmlSetProp(objectFont, BAD_CAST "size", BAD_CAST "17.3pt");
    xmlSetProp(objectFont, BAD_CAST "orgSize", BAD_CAST "17.3pt");
    xmlSetProp(Child(model, "text:textStyle"), BAD_CAST "orgPoint", BAD_CAST "28.8pt");
    // The same text ending in an inline symbol, whose box a fit moves, not
    // its run's font; its faces alternate, so that no two runs a fit takes
    // to one size are written as one.
    const xmlNodePtr endsInSymbol = xmlCopyNode(model, 1);
    xmlAddChild(body, endsInSymbol);
    {
        xmlNodeSetContent(Child(endsInSymbol, "nx:data"), BAD_CAST "Shelf 12 aisle 4 front\x7F");
        SetRuns(endsInSymbol, {{"6", "17.3pt", "DejaVu Sans"},
                               {"6", "12pt", "Noto Serif"},
                               {"5", "9pt", "DejaVu Sans"},
                               {"5", "20pt", "Noto Serif"}});
        xmlNodePtr run = xmlCopyNode(Child(endsInSymbol, "text:stringItem"), 1);
        xmlSetProp(run, BAD_CAST "charLen", BAD_CAST "1");
        InlineSymbol symbol;
        symbol.m_rect = CRect(0, 0, 154, 120);
        xmlNodePtr inner = ctrl.CreateNode("text:innerObject", run);
        symbol.SerializeXML(ctrl, ctrl.CreateNode("draw:symbol", inner), true);
        xmlAddChild(endsInSymbol, run);
    }
    // The same again with a character width in the symbol's run, which a
    // fit scales as it moves the box.
    const xmlNodePtr symbolInAWidth = xmlCopyNode(endsInSymbol, 1);
    xmlAddChild(body, symbolInAWidth);
    xmlSetProp(Child(Child(Child(symbolInAWidth, "text:stringItem", 4), "text:nxFontInfo"), "text:logFont"),
               BAD_CAST "width", BAD_CAST "8pt");
    // Japanese in two runs of one font that differ only in the second's
    // character width, which keeping the aspect drops, with character
    // spacing between the characters.
    auto spaced = Typed(u"東京倉庫");
    const xmlNodePtr widths = Write(*spaced);
    SetRuns(widths, {{"2", "17.3pt", "Noto Sans CJK JP"}, {"2", "17.3pt", "Noto Sans CJK JP"}});
    xmlSetProp(Child(Child(Child(widths, "text:stringItem", 1), "text:nxFontInfo"), "text:logFont"),
               BAD_CAST "width", BAD_CAST "8pt");
    xmlSetProp(Child(widths, "text:textStyle"), BAD_CAST "charSpace", BAD_CAST "-5");
    xmlSetProp(Child(widths, "text:textStyle"), BAD_CAST "orgPoint", BAD_CAST "28.8pt");
    auto sizes = [](const CTextObj& o) {
        std::vector<int> v;
        for (const CNxString* r : o.m_listString)
            if (v.empty() || v.back() != r->m_FontInfo.m_nPoint) v.push_back(r->m_FontInfo.m_nPoint);
        return v;
    };
    // The embedded objects' boxes.
    auto boxes = [](const CTextObj& o) {
        std::vector<std::tuple<int64_t, int64_t, int64_t, int64_t>> v;
        for (const CNxString* r : o.m_listString)
            if (const CNxObj* inner = r->GetInnerObj()) {
                const CRect& b = inner->m_rect;
                v.emplace_back(b.left, b.top, b.right, b.bottom);
            }
        return v;
    };
    // A frame of one line, one with room to spare (the fit grows the sizes
    // past the reference sizes the font elements store), one too short for
    // the text even at its narrowest (a stretched fit cannot close the gap),
    // one without room, and one the text overflows at its stored sizes but
    // fills after one coarse step.
    const std::pair<const char*, const char*> tooShort{"20pt", "8pt"};
    const std::pair<const char*, const char*> frames[] = {
        {"60pt", "12pt"}, {"60pt", "100pt"}, tooShort, {"0pt", "0pt"}, {"60pt", "40pt"}};
    // The text's own reference size missing (read as 11pt): as an older
    // file leaves it, with its font element at the size of a run below the
    // last one's, and as a damaged one leaves it, with the sizes of its font
    // element and of a run unreadable.
    enum Damage { kNone, kOlder, kUnreadable };
    const Damage damages[] = {kNone, kOlder, kUnreadable};
    struct Model {
        const char* name;
        xmlNodePtr element;
        int items;
        bool inTooShortFrame = true;
    };
    // In a frame too short for a stretched text, a symbol's box is squeezed
    // further at every pass, and its run's width with it: the width is not
    // held there yet.
    const Model texts[] = {{"", model, 4},
                           {", ending in a symbol", endsInSymbol, 5},
                           {", ending in a symbol in a font of a width", symbolInAWidth, 5, false},
                           {", one font in two widths", widths, -1}};
    for (const Model& text : texts)
    for (const Mode& m : modes) {
        for (const auto& [width, height] : frames)
        for (const Damage damaged : damages) {
            if (!text.inTooShortFrame && std::string_view(width) == tooShort.first) continue;
            SCOPED_TRACE(std::string(m.name) + text.name + " in a frame of " + width + " x " + height +
                         (damaged == kUnreadable ? ", damaged" : damaged == kOlder ? ", older" : ""));
            xmlNodePtr node = xmlCopyNode(text.element, 1);
            xmlAddChild(body, node);
            SetFrameMode(node, m.control, m.shrink, m.aspect, m.autoLF);
            if (damaged != kNone) xmlUnsetProp(Child(node, "text:textStyle"), BAD_CAST "orgPoint");
            if (damaged == kOlder)
                xmlSetProp(Child(Child(node, "text:nxFontInfo"), "text:fontExt"), BAD_CAST "size", BAD_CAST "9pt");
            if (damaged == kUnreadable) {
                xmlNodePtr font = Child(Child(node, "text:nxFontInfo"), "text:fontExt");
                xmlSetProp(font, BAD_CAST "size", BAD_CAST "17.3ptx");
                xmlSetProp(Child(Child(Child(node, "text:stringItem", 1), "text:nxFontInfo"), "text:fontExt"),
                           BAD_CAST "size", BAD_CAST "12ptx");
            }
            xmlNodePtr style = Child(node, "nx:objectStyle");
            xmlSetProp(style, BAD_CAST "width", BAD_CAST width);
            xmlSetProp(style, BAD_CAST "height", BAD_CAST height);

            auto opened = Read(node);
            const xmlNodePtr saved = Write(*opened);
            int items = 0;
            while (Child(saved, "text:stringItem", items)) ++items;
            if (text.items >= 0) {
                EXPECT_EQ(items, text.items) << "the runs are written as they are, not as they are cut into lines";
            }
            auto reopened = Read(saved);
            EXPECT_EQ(sizes(*reopened), sizes(*opened));
            EXPECT_EQ(boxes(*reopened), boxes(*opened));
            EXPECT_EQ(reopened->m_rect, opened->m_rect);
            EXPECT_EQ(Dump(Write(*reopened)), Dump(saved));
        }
    }
}

// A text turned a quarter fits as it does standing in the frame turned with
// it, and reads back as it was written. Its symbol is read standing, as the
// file stores it inside a text that has not turned it yet (the text turns it
// when it places its runs), and is wider than tall, so that a box fitted
// with its sides swapped shows.
TEST_F(TextTest, AQuarterTurnedTextFitsItsSymbolAsItDoesStanding) {
    auto t = Typed(u"Shelf 12 aisle 4 front\x7F");
    const xmlNodePtr model = Write(*t);
    SetRuns(model, {{"6", "17.3pt", "DejaVu Sans"},
                    {"6", "12pt", "Noto Serif"},
                    {"5", "9pt", "DejaVu Sans"},
                    {"5", "20pt", "Noto Serif"},
                    {"1", "17.3pt", "DejaVu Sans"}});
    {
        InlineSymbol symbol;
        symbol.m_rect = CRect(0, 0, 154, 120);
        xmlNodePtr inner = ctrl.CreateNode("text:innerObject", Child(model, "text:stringItem", 4));
        symbol.SerializeXML(ctrl, ctrl.CreateNode("draw:symbol", inner), true);
    }
    xmlSetProp(Child(model, "text:textStyle"), BAD_CAST "orgPoint", BAD_CAST "28.8pt");
    const auto sizes = RunFonts;
    // The symbol's extents along and across the lines.
    auto symbolExtents = [](const CTextObj& o) {
        for (const CNxString* r : o.m_listString)
            if (const CNxObj* inner = r->GetInnerObj()) {
                const bool turned = inner->m_nAngle % 180 != 0;
                return std::pair<int64_t, int64_t>(turned ? inner->m_rect.Height() : inner->m_rect.Width(),
                                                   turned ? inner->m_rect.Width() : inner->m_rect.Height());
            }
        return std::pair<int64_t, int64_t>(-1, -1);
    };
    struct Mode {
        const char* name;
        bool aspect;
    };
    const Mode modes[] = {{"stretched", false}, {"fitted", true}};
    // Frames of one line, of room to spare, too short for the text even at
    // its narrowest, and square.
    const std::pair<const char*, const char*> frames[] = {
        {"60pt", "12pt"}, {"60pt", "40pt"}, {"20pt", "8pt"}, {"30pt", "30pt"}};
    for (const Mode& m : modes)
    for (const auto& [width, height] : frames)
    for (const char* angle : {"90", "270"}) {
        SCOPED_TRACE(std::string(m.name) + " in a frame of " + width + " x " + height + ", turned to " +
                     angle);
        auto element = [&](const char* w, const char* h, const char* a) {
            xmlNodePtr node = xmlCopyNode(model, 1);
            xmlAddChild(body, node);
            SetFrameMode(node, "FIXEDFRAME", true, m.aspect, false);
            xmlNodePtr style = Child(node, "nx:objectStyle");
            xmlSetProp(style, BAD_CAST "width", BAD_CAST w);
            xmlSetProp(style, BAD_CAST "height", BAD_CAST h);
            xmlSetProp(style, BAD_CAST "angle", BAD_CAST a);
            return node;
        };
        auto standing = Read(element(width, height, "0"));
        auto turned = Read(element(height, width, angle));
        EXPECT_EQ(sizes(*turned), sizes(*standing));
        EXPECT_EQ(symbolExtents(*turned), symbolExtents(*standing));
        const xmlNodePtr saved = Write(*turned);
        auto reopened = Read(saved);
        EXPECT_EQ(sizes(*reopened), sizes(*turned));
        EXPECT_EQ(symbolExtents(*reopened), symbolExtents(*turned));
        EXPECT_EQ(Dump(Write(*reopened)), Dump(saved));
    }
}

// A run at the smallest size cannot go a tenth lower: a fit that steps all
// runs down from its coarse result and up again when that overflows must
// come back to the coarse result itself, not to the run a tenth larger,
// which may overflow the frame (and shrink again at the next open).
TEST_F(TextTest, AWrapAndFitTextKeepsARunAtTheSmallestSizeWhereTheCoarseFitLeftIt) {
    auto t = Typed(u"Shelf 12 aisle 4 front");
    const xmlNodePtr node = Write(*t);
    SetRuns(node, {{"11", "24pt", "DejaVu Sans"}, {"11", "1pt", "Noto Serif"}});
    SetFrameMode(node, "LONGTEXTFIXED", true, true, true);
    xmlSetProp(Child(node, "text:textStyle"), BAD_CAST "orgPoint", BAD_CAST "0pt");
    xmlNodePtr style = Child(node, "nx:objectStyle");
    xmlSetProp(style, BAD_CAST "width", BAD_CAST "45pt");
    xmlSetProp(style, BAD_CAST "height", BAD_CAST "12pt");
    auto opened = Read(node);
    EXPECT_TRUE(opened->BlockFits(opened->ContentRect()));
    EXPECT_EQ(opened->m_listString.back()->m_FontInfo.m_nPoint, CNxFontInfo::kMinPoint);
    const xmlNodePtr saved = Write(*opened);
    auto reopened = Read(saved);
    EXPECT_EQ(reopened->m_rect, opened->m_rect);
    EXPECT_EQ(Dump(Write(*reopened)), Dump(saved));
}

// A stretched text squeezed hard along (a long text in a small frame) would
// take an object size below the smallest size a font element reads back:
// the first reopen raised it, and the label changed at its first save.
TEST_F(TextTest, AStretchedTextSqueezedPastTheSmallestSizeReadsBackAsWritten) {
    for (const CRect frame : {CRect(0, 0, 40, 30), CRect(0, 0, 80, 80), CRect(0, 0, 30, 200)}) {
        SCOPED_TRACE(std::to_string(frame.Width()) + " x " + std::to_string(frame.Height()));
        auto t = std::make_unique<CTextObj>(frame);
        t->SetRoot(doc.get());
        t->m_fontCur.SetFaceName(u"DejaVu Sans");
        t->m_fontCur.SetPoint(240, 240);
        t->m_nTextControl = FIXEDFRAME;
        t->m_bShrink = 1;
        t->m_bAspectNormal = 0;
        t->m_bUndetermined = false;
        t->SetText(u"Shelf 12 aisle 4 front", true);
        EXPECT_EQ(t->m_fontCur.m_nPoint, CNxFontInfo::kMinPoint);
        const xmlNodePtr saved = Write(*t);
        auto reopened = Read(saved);
        EXPECT_EQ(reopened->m_fontCur.m_nPoint, t->m_fontCur.m_nPoint);
        EXPECT_EQ(Dump(Write(*reopened)), Dump(saved));
    }
}

// A stretched text is fitted again from its own result at every open. The
// runs that make an extent along or across step by their sizes and stop a
// little short of the frame; a run that makes neither (a symbol or a font
// thinner than its line, a line shorter than the longest) took what they
// left at every pass, and a run at the smallest size that is still too long
// was left past the frame, so that the label changed at every save. A
// symbol's run in a font effect is its box with the effect's margins drawn
// around it: a box given the margins as well grew at every pass.
TEST_F(TextTest, AStretchedTextReadsBackAsItWasFitted) {
    // A symbol ends the text; the last run is bold, or bold and italic.
    enum Shape { kVertical = 1, kSymbol = 2, kBold = 4, kBoldItalic = 8 };
    struct Case {
        const char* name;
        const char* data;
        std::vector<RunItem> runs;
        int shape;
        const char* width;
        const char* height;
        // A font effect on every run, drawn around the symbol's box too.
        const char* effect = nullptr;
        const char* lineSpace = nullptr;
        const char* angle = nullptr;
    };
    const Case cases[] = {
        {"vertical, ending in a symbol thinner than its column",
         "Box \x7F",
         {{"4", "11pt"}},
         kVertical | kSymbol,
         "30pt",
         "30pt"},
        {"vertical, a Japanese run thinner than the sideways one after it",
         "\xE6\xA0\xAA\xEF\xBC\x89",
         {{"1", "27.8pt", "Noto Serif CJK JP"}, {"1", "12.6pt", "Arial"}},
         kVertical | kBold,
         "100pt",
         "100pt"},
        {"vertical, too long at the smallest size",
         "\xE6\xBC\xA2\xE5\xAD\x97\xE4\xBE\xA1\xE6\xA0\xBC N",
         {{"4", "27.3pt"}, {"2", "39.1pt", "Noto Sans Mono CJK JP"}},
         kVertical,
         "52.2pt",
         "3.2pt"},
        {"two lines, the second a symbol shorter than the first",
         "Box\n\x7F",
         {{"4", "11pt"}},
         kSymbol,
         "60pt",
         "12pt"},
        {"a frame thinner than the smallest size",
         "\xEF\xBC\x88\xE6\xA0\xAA\xEF\xBC\x89",
         {{"3", "20.4pt", "Arial"}},
         kBoldItalic,
         "33.2pt",
         "0.5pt"},
        {"Japanese ending in a shadowed symbol",
         "\xE6\x9D\xB1\xE4\xBA\xAC\x7F",
         {{"2", "20pt", "Noto Sans CJK JP"}},
         kSymbol,
         "60pt",
         "40pt",
         "SHADOW"},
        {"vertical, a surrounded symbol beside a text at a size it cannot step from",
         "Box \x7F",
         {{"4", "20pt"}},
         kSymbol | kVertical,
         "200pt",
         "12pt",
         "SURROUND"},
        // The shadowed empty first line alone makes the extent across, the
        // line after it laid over it, and steps a unit past the column and
        // back: the other line lost a unit at every step down.
        {"vertical, an empty line over the next",
         "\niiiiiiiiiiiiiiiiiiii",
         {{"1", "11pt", "Noto Sans CJK JP"}, {"20", "11pt", "Noto Sans CJK JP"}},
         kVertical,
         "12pt",
         "12pt",
         "SHADOWLIGHT",
         "-100"},
        // Turned by other than a quarter, the symbol turns with its run
        // without a side moving, and is read as turned all the same.
        {"Japanese ending in a shadowed symbol, turned by a degree",
         "\xE6\x9D\xB1\xE4\xBA\xAC\x7F",
         {{"2", "20pt", "Noto Sans CJK JP"}},
         kSymbol,
         "60pt",
         "40pt",
         "SHADOW",
         nullptr,
         "1"},
    };
    const auto sizes = RunFonts;
    auto boxes = [](const CTextObj& o) {
        std::vector<CRect> v;
        for (const CNxString* r : o.m_listString)
            if (const CNxObj* inner = r->GetInnerObj()) v.push_back(inner->m_rect);
        return v;
    };
    auto t = Typed(u"x");
    const xmlNodePtr model = Write(*t);
    SetFrameMode(model, "FIXEDFRAME", true, false, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        xmlNodePtr node = xmlCopyNode(model, 1);
        xmlAddChild(body, node);
        xmlNodeSetContent(Child(node, "nx:data"), BAD_CAST c.data);
        SetRuns(node, c.runs);
        xmlNodePtr last = Child(
            Child(Child(node, "text:stringItem", int(c.runs.size()) - 1), "text:nxFontInfo"), "text:logFont");
        if (c.shape & (kBold | kBoldItalic)) xmlSetProp(last, BAD_CAST "weight", BAD_CAST "700");
        if (c.shape & kBoldItalic) xmlSetProp(last, BAD_CAST "italic", BAD_CAST "true");
        if (c.effect)
            for (int i = 0; i < int(c.runs.size()); ++i)
                xmlSetProp(Child(Child(Child(node, "text:stringItem", i), "text:nxFontInfo"), "text:fontExt"),
                           BAD_CAST "effect", BAD_CAST c.effect);
        if (c.shape & kSymbol) {
            xmlNodePtr run = xmlCopyNode(Child(node, "text:stringItem"), 1);
            xmlSetProp(run, BAD_CAST "charLen", BAD_CAST "1");
            InlineSymbol symbol;
            symbol.m_rect = CRect(0, 0, 120, 120);
            symbol.SerializeXML(
                ctrl, ctrl.CreateNode("draw:symbol", ctrl.CreateNode("text:innerObject", run)), true);
            xmlAddChild(node, run);
        }
        xmlSetProp(Child(node, "text:textStyle"), BAD_CAST "vertical",
                   BAD_CAST(c.shape & kVertical ? "true" : "false"));
        if (c.lineSpace)
            xmlSetProp(Child(node, "text:textStyle"), BAD_CAST "lineSpace", BAD_CAST c.lineSpace);
        xmlSetProp(Child(node, "nx:objectStyle"), BAD_CAST "width", BAD_CAST c.width);
        xmlSetProp(Child(node, "nx:objectStyle"), BAD_CAST "height", BAD_CAST c.height);
        if (c.angle) xmlSetProp(Child(node, "nx:objectStyle"), BAD_CAST "angle", BAD_CAST c.angle);

        auto opened = Read(node);
        const xmlNodePtr saved = Write(*opened);
        auto reopened = Read(saved);
        EXPECT_EQ(sizes(*reopened), sizes(*opened));
        EXPECT_EQ(boxes(*reopened), boxes(*opened));
        EXPECT_EQ(reopened->m_fontCur.m_nPoint, opened->m_fontCur.m_nPoint);
        EXPECT_EQ(Dump(Write(*reopened)), Dump(saved));
    }
}

// A text turned by other than a quarter turns its symbol with it, which
// moves no side of the symbol's box, and lays the box out as turned. Laid
// out before the symbol turned, the box was read with its sides the other
// way round than at the next open: in every mode the frame or the fit came
// out another way, and the label changed at every save.
TEST_F(TextTest, ASymbolInATextTurnedByADegreeReadsBackAsLaidOut) {
    struct Mode {
        const char* name;
        const char* control;
        bool shrink, aspect, autoLF;
    };
    const Mode modes[] = {{"free", "FREE", false, true, false},
                          {"automatic length", "AUTOLEN", true, true, false},
                          {"fixed, clipped", "FIXEDFRAME", false, false, false},
                          {"fixed, wrapped and fitted", "FIXEDFRAME", true, true, true},
                          {"long text", "LONGTEXT", false, true, true}};
    auto t = Typed(u"x");
    const xmlNodePtr model = Write(*t);
    xmlNodeSetContent(Child(model, "nx:data"), BAD_CAST "Box \x7F");
    SetRuns(model, {{"4", "20pt", "DejaVu Sans"}, {"1", "20pt", "DejaVu Sans"}});
    {
        InlineSymbol symbol;
        symbol.m_rect = CRect(0, 0, 120, 300);
        xmlNodePtr inner = ctrl.CreateNode("text:innerObject", Child(model, "text:stringItem", 1));
        symbol.SerializeXML(ctrl, ctrl.CreateNode("draw:symbol", inner), true);
    }
    xmlNodePtr style = Child(model, "nx:objectStyle");
    xmlSetProp(style, BAD_CAST "width", BAD_CAST "60pt");
    xmlSetProp(style, BAD_CAST "height", BAD_CAST "40pt");
    xmlSetProp(style, BAD_CAST "angle", BAD_CAST "1");
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        xmlNodePtr node = xmlCopyNode(model, 1);
        xmlAddChild(body, node);
        SetFrameMode(node, m.control, m.shrink, m.aspect, m.autoLF);
        auto opened = Read(node);
        const xmlNodePtr saved = Write(*opened);
        auto reopened = Read(saved);
        EXPECT_EQ(reopened->m_rect, opened->m_rect);
        EXPECT_EQ(RunFonts(*reopened), RunFonts(*opened));
        EXPECT_EQ(Dump(Write(*reopened)), Dump(saved));
    }
}

// A text embedded in a text takes its run's font when the outer text lays
// it out, and is read back in that font: its reference size, never below the
// size it is laid out in, follows, so the label opened again saves as it
// was saved. Turned by other than quarters, it is turned before the outer
// text measures it, and its frame follows the turn, as reading the label
// finds it.
TEST_F(TextTest, ATextInATextSavesAsItWasRead) {
    struct Mode {
        const char* name;
        const char* control;
        bool shrink, aspect, autoLF;
    };
    const Mode modes[] = {{"free", "FREE", false, true, false},
                          {"stretched", "FIXEDFRAME", true, false, false},
                          {"fitted on one line", "FIXEDFRAME", true, true, false},
                          {"long text", "LONGTEXT", false, true, true}};
    auto inner = Typed(u"ab", CRect(0, 0, 120, 300));
    auto t = Typed(u"x");
    const xmlNodePtr model = Write(*t);
    xmlNodeSetContent(Child(model, "nx:data"), BAD_CAST "Box \x7F");
    SetRuns(model, {{"4", "20pt", "DejaVu Sans"}, {"1", "20pt", "DejaVu Sans"}});
    {
        xmlNodePtr element = ctrl.CreateNode(
            "text:text", ctrl.CreateNode("text:innerObject", Child(model, "text:stringItem", 1)));
        inner->SerializeXML(ctrl, element, true);
        SetRuns(element, {{"2", "10pt", "DejaVu Sans"}});
        xmlSetProp(Child(Child(element, "text:nxFontInfo"), "text:fontExt"), BAD_CAST "size",
                   BAD_CAST "10pt");
        xmlUnsetProp(Child(element, "text:textStyle"), BAD_CAST "orgPoint");
    }
    const auto innerOrg = [](const CTextObj& o) {
        const CNxObj* obj = o.m_listString.size() == 2 ? o.m_listString.back()->GetInnerObj() : nullptr;
        const auto* text = dynamic_cast<const CTextObj*>(obj);
        return text ? text->m_nOrgPoint : -1;
    };
    xmlNodePtr style = Child(model, "nx:objectStyle");
    xmlSetProp(style, BAD_CAST "width", BAD_CAST "60pt");
    xmlSetProp(style, BAD_CAST "height", BAD_CAST "40pt");
    for (const Mode& m : modes)
        for (const char* angle : {"0", "1", "45", "90"})
            for (const char* vertical : {"false", "true"}) {
                SCOPED_TRACE(std::string(m.name) + ", angle " + angle + ", vertical " + vertical);
                xmlNodePtr node = xmlCopyNode(model, 1);
                xmlAddChild(body, node);
                SetFrameMode(node, m.control, m.shrink, m.aspect, m.autoLF);
                xmlSetProp(Child(node, "nx:objectStyle"), BAD_CAST "angle", BAD_CAST angle);
                xmlSetProp(Child(node, "text:textStyle"), BAD_CAST "vertical", BAD_CAST vertical);
                auto opened = Read(node);
                const xmlNodePtr saved = Write(*opened);
                auto reopened = Read(saved);
                EXPECT_EQ(innerOrg(*reopened), innerOrg(*opened));
                EXPECT_EQ(reopened->m_rect, opened->m_rect);
                EXPECT_EQ(RunFonts(*reopened), RunFonts(*opened));
                EXPECT_EQ(Dump(Write(*reopened)), Dump(saved));
            }
}

// A symbol's box of no side in a stretched text without an effect is given
// its share as it is: its run's font follows the box's sides, and a side
// lifted from none to a unit scaled it hundreds of times over.
TEST_F(TextTest, AStretchedSymbolOfNoSideKeepsItsFont) {
    auto t = Typed(u"x");
    const xmlNodePtr model = Write(*t);
    SetFrameMode(model, "FIXEDFRAME", true, false, false);
    for (const char* angle : {"0", "90"}) {
        SCOPED_TRACE(angle);
        xmlNodePtr node = xmlCopyNode(model, 1);
        xmlAddChild(body, node);
        xmlNodeSetContent(Child(node, "nx:data"), BAD_CAST "\x7F");
        SetRuns(node, {{"1", "20pt", "DejaVu Sans"}});
        xmlNodePtr run = Child(node, "text:stringItem");
        InlineSymbol symbol;
        symbol.m_rect = CRect(0, 0, 0, 0);
        symbol.SerializeXML(ctrl, ctrl.CreateNode("draw:symbol", ctrl.CreateNode("text:innerObject", run)), true);
        xmlNodePtr style = Child(node, "nx:objectStyle");
        xmlSetProp(style, BAD_CAST "width", BAD_CAST "200pt");
        xmlSetProp(style, BAD_CAST "height", BAD_CAST "12pt");
        xmlSetProp(style, BAD_CAST "angle", BAD_CAST angle);
        auto opened = Read(node);
        ASSERT_EQ(opened->m_listString.size(), 1u);
        EXPECT_LE(opened->m_listString.front()->m_FontInfo.m_nPoint, 200);
        auto reopened = Read(Write(*opened));
        EXPECT_EQ(RunFonts(*reopened), RunFonts(*opened));
    }
}

// A text whose fit moves its sizes keeps each run's stored reference size
// as written, read from the run's own element even when an empty element
// before it is passed over. A mode that only wraps or lays out freely raises
// one below the size to the size, as the font element does.
TEST_F(TextTest, EachRunReadsItsOwnStoredReferenceSize) {
    struct Mode {
        const char* name;
        const char* control;
        bool shrink, aspect, autoLF, kept;
    };
    const Mode modes[] = {{"long text fitted", "LONGTEXTFIXED", true, true, true, true},
                          {"wrapped and fitted", "FIXEDFRAME", true, true, true, true},
                          {"stretched", "FIXEDFRAME", true, false, false, true},
                          {"fitted on one line", "FIXEDFRAME", true, true, false, true},
                          {"automatic length", "AUTOLEN", true, true, false, true},
                          {"long text laid out freely", "LONGTEXTFIXED", true, true, false, false},
                          {"fixed, wrapped only", "FIXEDFRAME", true, false, true, false},
                          {"free", "FREE", false, true, false, false}};
    auto t = Typed(u"abcdef");
    const xmlNodePtr model = Write(*t);
    // An empty element, which reading drops, then two runs.
    SetRuns(model,
            {{"0", "12pt", nullptr, "7pt"}, {"3", "12pt", nullptr, "5pt"}, {"3", "14pt", nullptr, "40pt"}});
    xmlNodePtr style = Child(model, "nx:objectStyle");
    xmlSetProp(style, BAD_CAST "width", BAD_CAST "200pt");
    xmlSetProp(style, BAD_CAST "height", BAD_CAST "40pt");
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        xmlNodePtr node = xmlCopyNode(model, 1);
        xmlAddChild(body, node);
        SetFrameMode(node, m.control, m.shrink, m.aspect, m.autoLF);
        auto opened = Read(node);
        ASSERT_EQ(opened->m_listString.size(), 2u);
        EXPECT_EQ(opened->m_listString.front()->m_FontInfo.m_nOrgPoint, m.kept ? 50 : 120);
        EXPECT_EQ(opened->m_listString.back()->m_FontInfo.m_nOrgPoint, 400);
    }
}

TEST_F(TextTest, AHugeRunLengthAllocatesOnlyTheTextLeft) {
    auto t = MakeText(u"abcd");
    xmlNodePtr node = Write(*t);
    xmlSetProp(Child(node, "text:stringItem"), BAD_CAST "charLen", BAD_CAST "2147483648");
    auto back = Read(node);
    ASSERT_EQ(back->m_listString.size(), 1u);
    EXPECT_EQ(back->m_listString.front()->Text(), u"abcd");
    EXPECT_LE(back->m_listString.front()->capacity(), 4u);
    CNxString alone;
    alone.SerializeXML(ctrl, Child(node, "text:stringItem"), false);
    EXPECT_LE(alone.size(), size_t(1) << 20) << "a run read on its own is bounded too";
}

TEST_F(TextTest, MixedScriptDocumentRoundTrip) {
    TempFolder tmp;
    auto* t = new CTextObj(CRect(100, 100, 3000, 900));
    t->SetRoot(doc.get());
    t->SetText(u"Label 12\r\u0645\u0631\u062D\u0628\u0627\r\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8",
               true);
    t->m_vecNumArea = {{6, 8}};
    doc->GetCurrentPage()->Add(t, nullptr);
    const std::string first = tmp / "first.ngx", second = tmp / "second.ngx";
    ASSERT_TRUE(doc->saveNgx(first));
    auto again = NewDocument();
    ASSERT_TRUE(again->loadNgx(first, INgx::SerializePlain));
    auto* read = dynamic_cast<CTextObj*>(again->GetPageList()->Pages().front()->Objects().back());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_strText, t->m_strText);
    EXPECT_GE(read->m_listString.size(), 3u);
    ASSERT_TRUE(again->saveNgx(second));
    for (const char* name : {"first", "second"}) {
        const std::string folder = tmp / name;
        Unpack(folder + ".ngx", folder);
        EXPECT_EQ(Shell("xmllint --noout '" + folder + "/label.xml'"), "") << name;
    }
    const std::string label = Shell("xmllint --c14n '" + (tmp / "first") + "/label.xml'");
    EXPECT_NE(label.find("<text:text"), std::string::npos);
    EXPECT_NE(label.find("Label 12\n"), std::string::npos) << "paragraphs are stored with line feeds";
    EXPECT_NE(label.find("nx:numArea bgn=\"6\" end=\"8\""), std::string::npos);
    EXPECT_EQ(ReadFile(tmp / "second/label.xml"), ReadFile(tmp / "first/label.xml"));
}

TEST_F(TextTest, RepeatedFontsReadAsTheFirstAndKeepTheReplacementMark) {
    // Two objects and their runs in a face no system has: each read stands
    // in an installed face and marks the document as changed.
    auto first = MakeText(u"Ab");
    first->m_fontCur.SetFaceName(u"Nuvex Missing Face");
    first->m_fontCur.SetPoint(180, 180);
    for (CNxString* r : first->m_listString) r->m_FontInfo = first->m_fontCur;
    xmlNodePtr a = Write(*first), b = Write(*first);
    Ngx::m_bChangeToInstalledFont = false;
    auto one = Read(a);
    EXPECT_TRUE(Ngx::m_bChangeToInstalledFont);
    Ngx::m_bChangeToInstalledFont = false;
    auto two = Read(b);
    EXPECT_TRUE(Ngx::m_bChangeToInstalledFont) << "a remembered font still marks the document";
    ASSERT_FALSE(two->m_listString.empty());
    EXPECT_NE(two->m_fontCur.FaceName(), u"Nuvex Missing Face");
    EXPECT_EQ(two->m_fontCur.FaceName(), one->m_fontCur.FaceName());
    EXPECT_EQ(two->m_listString.front()->m_FontInfo.FaceName(),
              one->m_listString.front()->m_FontInfo.FaceName());
    EXPECT_EQ(two->m_listString.front()->m_FontInfo.m_nPoint, 180);
}
