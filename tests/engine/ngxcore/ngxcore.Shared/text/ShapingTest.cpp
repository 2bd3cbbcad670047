// Shaping, fallback and bidirectional order checked against independent
// tools: hb-shape for glyphs, clusters and advances, fc-list for fallback
// coverage and fribidi for the visual order of runs.
#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <sstream>

#include "base/TextEncoding.h"
#include "canvas/NxCanvas.h"
#include "fonts/NxFreeType.h"
#include "gdi/NxFont.h"
#include "text/RunShapeCache.h"

using namespace ngxcore;
using document_test::Shell;
using text_test::TextTest;

namespace {

struct HbGlyph {
    int gid, cluster, advance;
};

using text_test::Utf8;

std::vector<HbGlyph> HbShape(const std::string& font, const std::u16string& text, int size) {
    const std::string out = Shell("hb-shape --output-format=json --no-glyph-names --features=liga --font-size=" +
                                  std::to_string(size) + " '" + font + "' '" + Utf8(text) + "'");
    const std::vector<int> g = text_test::JsonInts(out, "g"), cl = text_test::JsonInts(out, "cl"),
                           ax = text_test::JsonInts(out, "ax");
    std::vector<HbGlyph> glyphs;
    for (size_t i = 0; i < g.size() && i < cl.size() && i < ax.size(); ++i) glyphs.push_back({g[i], cl[i], ax[i]});
    return glyphs;
}

}  // namespace

class Shaping : public TextTest {
protected:
    // pitch: the font's pitch and family as the font panel sets them, or
    // left as a new text has them.
    std::unique_ptr<CTextObj> Text(const char16_t* face, const std::u16string& s, int size = 240,
                                   int pitch = -1) {
        auto t = std::make_unique<CTextObj>(CRect(0, 0, 100, 100));
        t->SetRoot(doc.get());
        t->m_fontCur.SetFaceName(face);
        t->m_fontCur.SetPoint(size, size);
        if (pitch >= 0) t->m_fontCur.elfLogFont.lfPitchAndFamily = static_cast<uint8_t>(pitch);
        t->SetText(s, true);
        return t;
    }
};

TEST_F(Shaping, RunsShapeAsHbShapeDoes) {
    struct Case {
        const char16_t* face;
        const char* file;
        std::u16string text;
    } cases[] = {
        {u"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", u"office affine"},
        {u"Noto Sans Arabic", "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
         u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645"},
        {u"Noto Sans Hebrew", "/usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf",
         u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD"},
        {u"Noto Sans Devanagari", "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf",
         u"\u0928\u092E\u0938\u094D\u0924\u0947 \u0915\u094D\u0937\u093F"},
        // A voiced sound mark and an ideographic variation selector shape
        // with the character before them.
        {u"Noto Sans CJK JP", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
         u"\u304B\u3099\u304D\u3099"},
        {u"Noto Sans CJK JP", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
         u"\u5F1F\u845B\U000E0100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.text));
        auto t = Text(c.face, c.text);
        ASSERT_EQ(t->m_listString.size(), 1u);
        const CNxString& run = *t->m_listString.front();
        const std::vector<HbGlyph> expected = HbShape(c.file, c.text, 240);
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(run.m_vecGlyph.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(run.m_vecGlyph[i], expected[i].gid) << i;
            EXPECT_EQ(run.m_vecGlyphCluster[i], expected[i].cluster) << i;
            EXPECT_LE(std::fabs(run.m_vecAdvance[i] - expected[i].advance), 1.0) << i;
        }
    }
}

TEST_F(Shaping, AKanjiInALatinFaceTakesACoveringFallback) {
    auto t = Text(u"DejaVu Sans", u"\u6F22");
    const CNxString& run = *t->m_listString.front();
    ASSERT_EQ(run.m_vecGlyph.size(), 1u);
    EXPECT_GT(run.m_vecAdvance[0], 100.0f);
    std::string used;
    for (int i = 0; i < 32 && run.m_tmFallback.lfFaceName[i]; ++i) used += char(run.m_tmFallback.lfFaceName[i]);
    ASSERT_FALSE(used.empty());
    CNxString probe(run);
    EXPECT_FALSE(probe.IsFontEnable(t->m_fontCur)) << "DejaVu Sans cannot show it";
    const std::string covering = Shell("fc-list ':charset=6f22' family");
    EXPECT_FALSE(covering.empty());
    EXPECT_NE(covering.find(used), std::string::npos) << used << " is not among\n" << covering;
    EXPECT_EQ(covering.find("DejaVu Sans\n"), std::string::npos);
}

TEST_F(Shaping, AJoinedEmojiSequenceHasOneAdvance) {
    // Man, zero width joiner, woman, zero width joiner, girl.
    auto t = Text(u"DejaVu Sans", u"\U0001F468\u200D\U0001F469\u200D\U0001F467");
    ASSERT_EQ(t->m_listString.size(), 1u);
    const CNxString& run = *t->m_listString.front();
    EXPECT_EQ(run.m_ScriptItem.a.Script(), 174);
    int advancing = 0;
    for (float a : run.m_vecAdvance) advancing += a > 0;
    EXPECT_EQ(advancing, 1);
}

// An emoji takes the colour emoji face's advance at the run's size,
// whatever the run's own font: a fixed-pitch font took it from its own
// missing glyph, half the emoji's width, and what was measured for one
// document's font then served the documents after it. Fixed-pitch first.
TEST_F(Shaping, AnEmojiHasTheEmojiFacesAdvanceInEveryFont) {
    std::vector<int> advances;
    const std::pair<const char16_t*, uint8_t> fonts[] = {
        {u"DejaVu Sans Mono", 1}, {u"DejaVu Sans", 2}, {u"DejaVu Serif", 2}, {u"Noto Sans CJK JP", 0}};
    for (const auto& [face, pitch] : fonts)
        for (const int size : {240, 120}) {
            auto t = Text(face, u"\U0001F600", size, pitch);
            ASSERT_EQ(t->m_listString.size(), 1u);
            const CNxString& run = *t->m_listString.front();
            EXPECT_EQ(run.m_ScriptItem.a.Script(), 174);
            float advance = 0;
            for (float a : run.m_vecAdvance) advance += a;
            // The colour emoji face's glyphs are a little wider than its em.
            EXPECT_GE(advance, size * 1.1) << u16stringToString(face, 0) << ' ' << size;
            EXPECT_LE(advance, size * 1.4) << u16stringToString(face, 0) << ' ' << size;
            advances.push_back(static_cast<int>(std::lround(advance * 240 / size)));
        }
    for (int a : advances) EXPECT_NEAR(a, advances.front(), 2);
}

TEST(MortMap, CountsAndOffsetsStayInsideTheTable) {
    // Two entries: glyph 10 -> 20, glyph 11 -> 21.
    std::vector<uint8_t> table(84, 0);
    table[69] = 2;
    table[76 + 1] = 10, table[76 + 3] = 20;
    table[80 + 1] = 11, table[80 + 3] = 21;
    EXPECT_EQ(CNxString::ReadMortMap(table.data(), table.size()),
              (std::map<uint32_t, uint32_t>{{10, 20}, {11, 21}}));
    // A count far beyond the table reads only what is there.
    table[68] = 0xFF, table[69] = 0xFF;
    EXPECT_EQ(CNxString::ReadMortMap(table.data(), table.size()).size(), 2u);
    // Truncated before its count or its first entry: empty.
    EXPECT_TRUE(CNxString::ReadMortMap(table.data(), 60).empty());
    EXPECT_TRUE(CNxString::ReadMortMap(table.data(), 78).empty());
    EXPECT_TRUE(CNxString::ReadMortMap(nullptr, 0).empty());
}

TEST(MortMap, AFaceWithATruncatedTableGivesAnEmptyMap) {
    // Debian's fonts carry no "mort" table: add one to a copy of DejaVu Sans,
    // once whole and once cut short inside its entries.
    document_test::TempFolder tmp;
    const std::string source = Shell("fc-match -f '%{file}' 'DejaVu Sans'");
    const std::string whole = tmp / "whole.ttf", cut = tmp / "cut.ttf";
    const std::string script =
        "import sys\n"
        "from fontTools.ttLib import TTFont\n"
        "from fontTools.ttLib.tables.DefaultTable import DefaultTable\n"
        "t = bytearray(84); t[69] = 2; t[77] = 10; t[79] = 20; t[81] = 11; t[83] = 21\n"
        "for path, n in ((sys.argv[2], 84), (sys.argv[3], 78)):\n"
        "    f = TTFont(sys.argv[1]); m = DefaultTable('mort'); m.data = bytes(t[:n]); f['mort'] = m; f.save(path)\n";
    const std::string py = tmp / "mort.py";
    {
        std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(py.c_str(), "w"), std::fclose);
        ASSERT_TRUE(f);
        std::fputs(script.c_str(), f.get());
    }
    ASSERT_EQ(Shell("/usr/bin/python3 " + py + " '" + source + "' " + whole + " " + cut + " && echo ok"), "ok\n");
    FT_Library lib = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    std::unique_ptr<FT_LibraryRec_, FT_Error (*)(FT_Library)> owner(lib, FT_Done_FreeType);
    auto mapOf = [&](const std::string& path) {
        FT_Face face = nullptr;
        EXPECT_EQ(FT_New_Face(lib, path.c_str(), 0, &face), 0);
        std::unique_ptr<FT_FaceRec_, FT_Error (*)(FT_Face)> faceOwner(face, FT_Done_Face);
        return CNxString::GetMortMap(face);
    };
    EXPECT_EQ(mapOf(whole), (std::map<uint32_t, uint32_t>{{10, 20}, {11, 21}}));
    EXPECT_TRUE(mapOf(cut).empty());
    EXPECT_TRUE(mapOf(source).empty()) << "an installed face has no table";
}

namespace {

// A run on its own, measured at 24 points (240 units at 720 dpi).
CNxString MeasuredRun(const char16_t* face, const std::u16string& text, int script, int weight = 400,
                      uint8_t charSet = 0, bool vertical = false, uint8_t pitch = 0) {
    CFontObj::GetFontPanel();  // the shared panel knows the multi-byte character sets
    CNxFontInfo font;
    font.SetFaceName(face);
    font.SetPoint(240, 240);
    font.elfLogFont.lfWeight = weight;
    font.elfLogFont.lfCharSet = charSet;
    font.elfLogFont.lfPitchAndFamily = pitch;
    CNxString run(&font);
    run.insert(run.end(), text.begin(), text.end());
    run.m_ScriptItem.a.word = static_cast<uint16_t>(script);
    run.m_bVertical = vertical ? 1 : 0;
    run.RecalcStringSize(nullptr, 0);
    return run;
}

// The black-box width FreeType gives a glyph of the font file at 240 pixels.
unsigned BlackBoxOf(const std::string& file, char32_t ch) {
    FT_Library lib = nullptr;
    FT_Init_FreeType(&lib);
    std::unique_ptr<FT_LibraryRec_, FT_Error (*)(FT_Library)> owner(lib, FT_Done_FreeType);
    FT_Face face = nullptr;
    if (FT_New_Face(lib, file.c_str(), 0, &face) != 0) return 0;
    std::unique_ptr<FT_FaceRec_, FT_Error (*)(FT_Face)> faceOwner(face, FT_Done_Face);
    FT_Set_Char_Size(face, 0, 24 * 64, 720, 720);
    if (FT_Load_Char(face, ch, 0x208) != 0) return 0;
    FT_BBox box;
    FT_Outline_Get_CBox(&face->glyph->outline, &box);
    return static_cast<unsigned>(-((box.xMin - box.xMax) >> 6));
}

}  // namespace

TEST_F(TextTest, AVerticalRunTakesVerticalFormsAndUprightAdvances) {
    // Kanji, ideographic full stop, Latin A in a Japanese face, written top to bottom.
    const char* file = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    const std::u16string text = u"\u6F22\u3002A";
    CNxString run = MeasuredRun(u"Noto Sans CJK JP", text, 17, 400, 128, true);
    const tagLOGFONT lf = run.GetLogFont(0);
    EXPECT_EQ(lf.lfFaceName[0], u'@') << "the vertical variant of the face";
    EXPECT_EQ(lf.lfEscapement, 2700);
    const std::string ttb = Shell(std::string("hb-shape --direction=ttb --output-format=json --no-glyph-names ") +
                                  file + " '" + Utf8(text) + "'");
    const std::vector<int> g = text_test::JsonInts(ttb, "g");
    ASSERT_EQ(g.size(), 3u);
    ASSERT_EQ(run.m_vecGlyph.size(), 3u);
    const std::string ltr = Shell(std::string("hb-shape --output-format=json --no-glyph-names ") + file + " '" +
                                  Utf8(text) + "'");
    const std::vector<int> horizontal = text_test::JsonInts(ltr, "g"), ax = text_test::JsonInts(ltr, "ax");
    ASSERT_EQ(horizontal.size(), 3u);
    ASSERT_NE(g[1], horizontal[1]) << "the face has a vertical full stop";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(run.m_vecGlyph[i], g[i]) << i;
    EXPECT_EQ(run.m_vecGlyphData[0].orientation, 1) << "kanji stand upright";
    EXPECT_EQ(run.m_vecGlyphData[1].orientation, 3) << "a substituted form";
    EXPECT_EQ(run.m_vecGlyphData[2].orientation, 0) << "Latin lies sideways";
    EXPECT_NEAR(run.m_vecAdvance[0], 240, 1) << "one em down";
    EXPECT_NEAR(run.m_vecAdvance[2], ax[2] * 240.0 / 1000, 1) << "Latin keeps its horizontal advance";
    ASSERT_EQ(run.m_vecGlyphMetrics.size(), 3u);
    EXPECT_EQ(run.m_vecGlyphMetrics[0].gmCellIncX, 240);
    EXPECT_EQ(run.m_nAscent, run.m_otm.tmHeight / 2) << "the baseline runs down the middle";
}

TEST_F(TextTest, BoldAndItalicAreMadeOnlyWhenTheFaceLacksThem) {
    // Noto Sans Symbols2 has no bold face: the outline is emboldened.
    const CNxString regular = MeasuredRun(u"Noto Sans Symbols2", u"\u2B1B", 0, 400);
    const CNxString bold = MeasuredRun(u"Noto Sans Symbols2", u"\u2B1B", 0, 700);
    ASSERT_EQ(regular.m_vecGlyphMetrics.size(), 1u);
    ASSERT_EQ(bold.m_vecGlyphMetrics.size(), 1u);
    ASSERT_GT(regular.m_vecGlyph[0], 0);
    EXPECT_GT(bold.m_vecGlyphMetrics[0].gmBlackBoxX, regular.m_vecGlyphMetrics[0].gmBlackBoxX);
    // DejaVu Sans has one: its outline is used as it stands.
    const CNxString real = MeasuredRun(u"DejaVu Sans", u"H", 25, 700);
    ASSERT_EQ(real.m_vecGlyphMetrics.size(), 1u);
    EXPECT_GE(real.m_otm.tmWeight, 700);
    EXPECT_EQ(real.m_vecGlyphMetrics[0].gmBlackBoxX,
              BlackBoxOf("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", U'H'));
    // An upright face asked for italic is slanted: its ink leans past the advance.
    const CNxString plain = MeasuredRun(u"Noto Sans Symbols2", u"\u2B1B", 0);
    CNxString slanted = plain;
    slanted.m_FontInfo.elfLogFont.lfItalic = 1;
    slanted.RecalcStringSize(nullptr, 0);
    EXPECT_GT(slanted.m_vecGlyphMetrics[0].gmBlackBoxX, plain.m_vecGlyphMetrics[0].gmBlackBoxX);
}

TEST_F(TextTest, AFixedPitchFontGivesBoxesAsWideAsTheAdvance) {
    const CNxString run = MeasuredRun(u"DejaVu Sans Mono", u"il", 25, 400, 0, false, 1);
    ASSERT_EQ(run.m_vecGlyphMetrics.size(), 2u);
    for (const _GLYPHMETRICS& gm : run.m_vecGlyphMetrics) {
        EXPECT_EQ(gm.gmBlackBoxX, static_cast<unsigned>(gm.gmCellIncX));
        EXPECT_EQ(gm.gmptGlyphOrigin.x, 0);
    }
    const CNxString proportional = MeasuredRun(u"DejaVu Sans Mono", u"il", 25);
    EXPECT_LT(proportional.m_vecGlyphMetrics[0].gmBlackBoxX, static_cast<unsigned>(proportional.m_vecGlyphMetrics[0].gmCellIncX));
    // A run measured in one pitch and then set to the other measures as a
    // run of that pitch alone: the boxes it kept were the other pitch's.
    auto boxes = [](const CNxString& r) {
        std::vector<std::pair<unsigned, long>> v;
        for (const _GLYPHMETRICS& gm : r.m_vecGlyphMetrics)
            v.emplace_back(gm.gmBlackBoxX, long(gm.gmptGlyphOrigin.x));
        return v;
    };
    for (const auto& [from, to] : {std::pair{&run, &proportional}, std::pair{&proportional, &run}}) {
        CNxString changed = MeasuredRun(u"DejaVu Sans Mono", u"il", 25, 400, 0, false,
                                        from->m_FontInfo.elfLogFont.lfPitchAndFamily);
        changed.m_FontInfo.elfLogFont.lfPitchAndFamily = to->m_FontInfo.elfLogFont.lfPitchAndFamily;
        changed.RecalcStringSize(nullptr, 0);
        EXPECT_EQ(boxes(changed), boxes(*to)) << "pitch " << int(to->m_FontInfo.elfLogFont.lfPitchAndFamily);
        EXPECT_EQ(changed.m_nOverhangL, to->m_nOverhangL);
        EXPECT_EQ(changed.m_nOverhangR, to->m_nOverhangR);
    }
}

TEST_F(TextTest, AJapaneseFontMeasuresTheGlyphsItShaped) {
    // Runs of multi-byte fonts are shaped by character code; the metrics
    // must still be those of the shaped glyphs.
    const CNxString run = MeasuredRun(u"Noto Sans CJK JP", u"\u6F22\u5B57", 17, 400, 128);
    ASSERT_EQ(run.m_vecGlyphMetrics.size(), 2u);
    const char* file = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    EXPECT_EQ(run.m_vecGlyphMetrics[0].gmBlackBoxX, BlackBoxOf(file, U'\u6F22'));
    EXPECT_EQ(run.m_vecGlyphMetrics[1].gmBlackBoxX, BlackBoxOf(file, U'\u5B57'));
    EXPECT_EQ(run.m_ScriptItem.a.word & 0x8000, 0) << "the shaping mark is cleared";
}

TEST_F(Shaping, TheFontTestLeavesOutWhatOtherFacesShowAndTheParagraphEnd) {
    // A Thai run in DejaVu Sans, which has no Thai, asked about other units
    // in its script.
    const std::u16string thai = u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35";
    auto t = Typed(thai);
    ASSERT_EQ(t->m_listString.size(), 1u);
    const CNxString& run = *t->m_listString.front();
    const struct Case {
        const char* name;
        std::u16string units;
        bool showable;
    } cases[] = {
        {"Thai in a Latin face", thai, false},
        {"a paragraph end does not make it showable", thai + u"\r", false},
        {"empty", u"", true},
        {"only a paragraph end", u"\r", true},
        {"an inner object's mark without the object", u"\u007F", true},
        {"dingbats", u"\u2702\u2708", true},
        {"vertical forms", u"\uFE10\uFE11", true},
        {"regional indicators and an emoji", u"\U0001F1EF\U0001F1F5\U0001F600", true},
        {"an emoji and a dingbat beside letters it has", u"abc\U0001F9FF\u2702", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNxString probe(run);
        probe.assign(c.units.begin(), c.units.end());
        EXPECT_EQ(probe.IsFontEnable(run.m_FontInfo), c.showable);
        EXPECT_EQ(probe.IsFontEnable(run.m_FontInfo), c.showable) << "asked again";
    }
}

TEST_F(Shaping, AFaceThatCannotShowTheRunGivesWayToOneThatCanForTheWholeRun) {
    // Thai typed in a Latin face that has no Thai.
    const std::u16string thai = u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35";
    auto t = Typed(thai);
    ASSERT_EQ(t->m_listString.size(), 1u);
    CNxString& run = *t->m_listString.front();
    ASSERT_EQ(run.m_FontInfo.FaceName(), u"DejaVu Sans");
    ASSERT_FALSE(run.IsFontEnable(run.m_FontInfo));

    auto faceOf = [](const tagLOGFONT& lf) {
        std::string s;
        for (int i = 0; i < 32 && lf.lfFaceName[i]; ++i) s += char(lf.lfFaceName[i]);
        return s;
    };
    NxFont chosen;
    EXPECT_EQ(run.ChangeCurrentFont(nullptr, chosen, run.GetLogFont(0)), nullptr);
    tagLOGFONT lf{};
    ASSERT_TRUE(chosen.GetLogFont(&lf));
    const std::string replacement = faceOf(lf);
    const std::string covering = Shell("fc-list ':charset=0e2a' family");
    EXPECT_NE(replacement, "DejaVu Sans");
    EXPECT_NE(covering.find(replacement), std::string::npos) << replacement << " is not among\n" << covering;

    // Measured in that face, the run is shaped whole: real glyphs, marks
    // placed on their bases, as hb-shape gives them.
    EXPECT_EQ(faceOf(run.m_tmFallback), replacement);
    const std::string file = Shell("fc-match -f '%{file}' '" + replacement + "'");
    const std::vector<HbGlyph> expected = HbShape(file, thai, 240);
    ASSERT_EQ(run.m_vecGlyph.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(run.m_vecGlyph[i], expected[i].gid) << i;
        EXPECT_LE(std::fabs(run.m_vecAdvance[i] - expected[i].advance), 1.0) << i;
    }

    // A face that shows the run keeps it; on a canvas the chosen font is
    // selected, and measuring hands the canvas its own font back.
    auto latin = Typed(u"abc");
    CNxString& plain = *latin->m_listString.front();
    NxCanvas canvas;
    NxFont before;
    tagLOGFONT mine = plain.GetLogFont(0);
    mine.lfHeight = -100;
    before.CreateFontIndirect(&mine);
    canvas.SelectObject(&before);
    NxFont kept;
    EXPECT_EQ(plain.ChangeCurrentFont(&canvas, kept, plain.GetLogFont(0)), &before);
    EXPECT_EQ(canvas.GetCurrentFont(), &kept);
    ASSERT_TRUE(kept.GetLogFont(&lf));
    EXPECT_EQ(faceOf(lf), "DejaVu Sans");
    canvas.SelectObject(&before);
    run.RecalcStringSize(&canvas, 0);
    EXPECT_EQ(canvas.GetCurrentFont(), &before);
    EXPECT_EQ(faceOf(run.m_tmFallback), replacement);
}

namespace {

struct FaceText {
    const char16_t* face;
    std::u16string text;
};

// The text laid out again at point, unwrapped, as a fit lays it out.
void LayOutAt(CTextObj& t, int point) {
    const CRunShapeCache::Scope shaping(t.ShapeCache());
    t.ChangeAllStringSize(point - t.LargestRunPoint());
    t.MeasureBlock(false);
}

// The runs of a text laid out at other sizes first against those of one
// laid out at the size alone: glyphs, clusters, advances and offsets.
void ExpectRunsAlike(const CTextObj& laid, const CTextObj& alone) {
    ASSERT_EQ(laid.m_listString.size(), alone.m_listString.size());
    auto a = laid.m_listString.begin();
    for (const CNxString* b : alone.m_listString) {
        const CNxString& r = **a++;
        ASSERT_EQ(r.m_FontInfo.m_nPoint, b->m_FontInfo.m_nPoint);
        EXPECT_EQ(r.m_vecGlyph, b->m_vecGlyph);
        EXPECT_EQ(r.m_vecAdvance, b->m_vecAdvance);
        EXPECT_EQ(r.m_vecGlyphCluster, b->m_vecGlyphCluster);
        EXPECT_EQ(r.m_vecLogClust, b->m_vecLogClust);
        ASSERT_EQ(r.m_vecGOffset.size(), b->m_vecGOffset.size());
        for (size_t i = 0; i < r.m_vecGOffset.size(); ++i) {
            EXPECT_EQ(r.m_vecGOffset[i].du, b->m_vecGOffset[i].du) << i;
            EXPECT_EQ(r.m_vecGOffset[i].dv, b->m_vecGOffset[i].dv) << i;
        }
        EXPECT_EQ(r.m_nWidth, b->m_nWidth);
    }
}

}  // namespace

// A text laid out at one size and then others takes at the later sizes the
// glyphs of an earlier one where nothing but advances placed them; every
// run must come out as a text laid out at that size alone: kerned, marked,
// joined, fallback and wide-space texts, to sizes either way and below and
// above a unit of the face per unit of position.
TEST_F(Shaping, ARunLaidOutAtOtherSizesFirstMeasuresAsLaidOutAtItsOwn) {
    const FaceText texts[] = {
        {u"DejaVu Sans", u"Label 12 tape 9 mm"},
        {u"DejaVu Sans", u"AVATAR Tea, WAVE; office fi"},
        {u"DejaVu Sans", u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645"},
        {u"Noto Sans Arabic", u"\u0645\u064E\u0631\u0652\u062D\u064E\u0628\u064B\u0627 \u0634\u0643\u0631\u0627"},
        {u"Noto Sans Devanagari", u"\u0928\u092E\u0938\u094D\u0924\u0947 \u0926\u0941\u0928\u093F\u092F\u093E"},
        {u"Noto Sans CJK JP", u"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u3067\u3059\u3002\uFF11\uFF12"},
        {u"DejaVu Sans", u"Label \u68DA 0042 \u65E5\u672C a\u2003b\u3000c e\u0301"},
    };
    const std::vector<int> sizes[] = {{240, 96, 180}, {96, 240, 2400}, {240, 10, 120}, {10, 20, 240}, {222, 223, 221}};
    for (const auto& c : texts)
        for (const std::vector<int>& steps : sizes) {
            auto laid = Styled(c.text, c.face, FREE, CRect(0, 0, 3000, 3000), steps.front());
            for (size_t k = 1; k < steps.size(); ++k) {
                SCOPED_TRACE(Utf8(c.text) + " at " + std::to_string(steps[k]) + " after " + std::to_string(steps[k - 1]));
                LayOutAt(*laid, steps[k]);
                ExpectRunsAlike(*laid, *Styled(c.text, c.face, FREE, CRect(0, 0, 3000, 3000), steps[k]));
            }
        }
}

// A kerned run takes its glyphs again at a size it was not shaped at, its
// pairs' values scaled to the size: at every size a fit may try, from the
// smallest to well past the largest a label takes, each advance must be
// HarfBuzz's own for a run shaped at that size anew (the font back end's
// cache cleared, so that nothing of the other sizes is taken), in faces of
// other kerning tables and with pairs on both sides of a space.
TEST_F(Shaping, AKernedRunTakenAtAnotherSizeHasTheAdvancesOfOneShapedThere) {
    const FaceText texts[] = {
        {u"DejaVu Sans", u"AVATAR To Ta WAVE, Yo P. L'V \"A\" fly"},
        {u"DejaVu Serif", u"LTA Wavy Kerning: AV Ty Vo"},
        {u"Noto Sans", u"Type AWAY, Tokyo VAT L'Avenue"},
        {u"Noto Serif", u"Yvette Avenue, Toto WA"},
    };
    std::vector<int> sizes;
    for (int s = 10; s <= 720; s += s < 300 ? 7 : 53) sizes.push_back(s);
    for (const auto& c : texts)
        for (const int size : sizes) {
            SCOPED_TRACE(Utf8(c.text) + " at " + std::to_string(size));
            // Shaped at two other sizes, the run is kept from the second.
            auto laid = Styled(c.text, c.face, FREE, CRect(0, 0, 30000, 3000), 240);
            for (const int step : {130, size}) LayOutAt(*laid, step);
            g_FreeType.clearCache();
            ExpectRunsAlike(*laid, *Styled(c.text, c.face, FREE, CRect(0, 0, 30000, 3000), size));
            if (HasFailure()) return;
        }
}
