// The result of fitting a text to its frame (sizes, lines, run and glyph
// positions) over a table of texts, faces, frames and modes, compared with
// the results kept in tests/fixtures/text/fitted-layouts.txt. The fit may be
// reached by other work, never to another result. Setting
// NUVEX_RECORD_FITTED_LAYOUTS=1 writes the file anew from the present code.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "text/RunShapeCache.h"

using namespace ngxcore;

namespace {

const std::string kFixture = std::string(NUVEX_FIXTURES_DIR) + "/text/fitted-layouts.txt";

struct Sample {
    const char* name;
    std::u16string text;
};

const Sample kTexts[] = {
    {"latin", u"Shelf 12, aisle 4: spare toner cartridges, cables and the office label tape, 9 mm black on white."},
    {"japanese", u"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u3067\u3059\u3002\u30E9\u30D9\u30EB\u3092\u5370"
                 u"\u5237\u3057\u307E\u3059\u3002\u6771\u4EAC\u90FD\u5343\u4EE3\u7530\u533A\u4E38\u306E\u5185\u4E00"
                 u"\u4E01\u76EE\u3001\u68DA\u756A\u53F7\u306F\uFF11\uFF12\u3002\u300C\u5165\u8377\u300D\u306F\u660E"
                 u"\u65E5\u3067\u3059\u3002"},
    {"latin-japanese", u"Label 12 \u68DA 0042 \u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u3067\u3059\u3002 tape "
                       u"9 mm, ready \u660E\u65E5 to print."},
    {"arabic-latin", u"Order 42 \u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 shelf 7 "
                     u"\u0634\u0643\u0631\u0627 \u062C\u0632\u064A\u0644\u0627 done."},
    {"five-scripts", u"Label 12 office \u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 "
                     u"\u0928\u092E\u0938\u094D\u0924\u0947 \u0926\u0941\u0928\u093F\u092F\u093E "
                     u"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u3067\u3059\u3002 \U0001F600\U0001F680 tape."},
    {"paragraphs", u"First line\rSecond paragraph, somewhat longer than the first one\r\rLast"},
    {"one-word", u"Unbreakablewordthatisfartoolongforanyframeatall"},
    {"short", u"Nuvex"},
};

struct Face {
    const char* name;
    const char16_t* face;
    int point;
    bool multiByte;
    bool bold;
};

const Face kFaces[] = {
    {"sans-24", u"DejaVu Sans", 240, false, false},
    {"serif-bold-18", u"DejaVu Serif", 180, false, true},
    {"cjk-24", u"Noto Sans CJK JP", 240, true, false},
};

struct Frame {
    const char* name;
    CRect rect;
};

const Frame kFrames[] = {
    {"label", CRect(143, 30, 4514, 2909)},
    {"tape", CRect(56, 84, 1460, 454)},
    {"narrow", CRect(0, 0, 600, 1400)},
    {"empty", CRect(200, 200, 200, 200)},
};

// How the object is set up before its text.
enum class Mode { InsertedFit, ShrinkAutoLF, Wrap, VerticalFit };

const struct {
    const char* name;
    Mode setup;
} kSetups[] = {
    {"inserted-fit", Mode::InsertedFit},
    {"fixed-shrink-autolf", Mode::ShrinkAutoLF},
    {"wrap", Mode::Wrap},
    {"vertical-fit", Mode::VerticalFit},
};

class FittedLayout : public text_test::TextTest {
public:
    std::unique_ptr<CTextObj> Make(const Face& f, const CRect& frame, Mode setup) {
        auto t = std::make_unique<CTextObj>(frame);
        t->SetRoot(doc.get());
        t->m_fontCur.SetFaceName(f.face);
        t->m_fontCur.SetPoint(f.point, f.point);
        if (f.multiByte) t->m_fontCur.elfLogFont.lfCharSet = 128;
        if (f.bold) t->m_fontCur.elfLogFont.lfWeight = 700;
        t->m_nOrgPoint = f.point;
        t->m_bUndetermined = false;
        switch (setup) {
        case Mode::InsertedFit:
        case Mode::VerticalFit:
            t->m_nTextControl = LONGTEXTFIXED;
            t->NormaliseOptions();
            t->m_nHAlign = HALIGN_JUSTIFY;
            t->m_nVAlign = VALIGN_CENTER;
            t->m_bVertical = setup == Mode::VerticalFit;
            break;
        case Mode::ShrinkAutoLF:
            t->m_nTextControl = FIXEDFRAME;
            t->m_bShrink = t->m_bAutoLF = t->m_bAspectNormal = 1;
            t->m_nHAlign = HALIGN_CENTER;
            break;
        case Mode::Wrap:
            t->m_nTextControl = LONGTEXT;
            t->NormaliseOptions();
            break;
        }
        return t;
    }
};

// Everything the fit decides, one record a line.
std::string Describe(const CTextObj& t) {
    std::ostringstream out;
    auto rect = [&out](const char* what, const CRect& r) {
        out << what << ' ' << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom << '\n';
    };
    rect("frame", t.m_rect);
    rect("block", t.m_rcInner);
    out << "object point " << t.m_fontCur.m_nPoint << " org " << t.m_nOrgPoint << " ratio " << t.m_nShrinkRatio
        << " size " << t.m_sizeText.cx << ' ' << t.m_sizeText.cy << '\n';
    for (const CLineInfo& l : t.m_vecLine)
        out << "line " << l.m_nStart << ' ' << l.m_nEnd << " width " << l.m_nWidth << " height " << l.m_nHeight
            << " ascent " << l.m_nMaxAscent << " descent " << l.m_nMaxDescent << " trail " << l.m_nTrailSpaceWidth
            << '\n';
    for (const CNxString* r : t.m_listViewString) {
        out << "run " << r->size() << " point " << r->m_FontInfo.m_nPoint << " width " << r->m_FontInfo.elfLogFont.lfWidth
            << " at " << r->m_nPosX << ' ' << r->m_nPosY << " extent " << r->m_nWidth << ' ' << r->m_nHeight << ' '
            << r->m_nAscent << " ink " << r->m_nOverhangL << ' ' << r->m_nOverhangR << " marks " << r->m_bLogLineEnd
            << r->m_bViewLineEnd << r->m_bLogParaEnd << r->m_bViewParaEnd << " script " << r->m_ScriptItem.a.word
            << '/' << r->m_ScriptItem.a.level << '\n';
        out << " glyphs";
        for (size_t g = 0; g < r->m_vecGlyph.size(); ++g) {
            out << ' ' << r->m_vecGlyph[g] << ':' << std::lround(r->m_vecAdvance[g] * 64);
            if (g < r->m_vecGOffset.size() && (r->m_vecGOffset[g].du || r->m_vecGOffset[g].dv))
                out << '@' << r->m_vecGOffset[g].du << ',' << r->m_vecGOffset[g].dv;
        }
        out << "\n kintou";
        for (uint32_t k : r->m_vecKintouSpace) out << ' ' << k;
        out << '\n';
    }
    return out.str();
}

// The first line where two descriptions part.
std::string FirstDifference(const std::string& want, const std::string& got) {
    std::istringstream a(want), b(got);
    std::string la, lb;
    for (int n = 1;; ++n) {
        const bool ha = bool(std::getline(a, la)), hb = bool(std::getline(b, lb));
        if (!ha && !hb) return "";
        if (la != lb || ha != hb)
            return "line " + std::to_string(n) + "\n  kept: " + (ha ? la : "(none)") + "\n  now:  " + (hb ? lb : "(none)");
    }
}

// Every case of the table described, in the order the kept file has them.
std::vector<std::pair<std::string, std::string>> DescribeTable(FittedLayout& fixture) {
    std::vector<std::pair<std::string, std::string>> now;
    for (const auto& s : kSetups)
        for (const Face& f : kFaces)
            for (const Frame& fr : kFrames)
                for (const Sample& text : kTexts) {
                    // Vertical and plain wrapping use the label frame only.
                    if ((s.setup == Mode::VerticalFit || s.setup == Mode::Wrap) && std::string(fr.name) != "label")
                        continue;
                    auto t = fixture.Make(f, fr.rect, s.setup);
                    t->SetText(text.text, true);
                    const std::string name = std::string(s.name) + ' ' + f.name + ' ' + fr.name + ' ' + text.name;
                    now.emplace_back(name, Describe(*t));
                    // Laid out again from its own result, as a reopen does.
                    t->ResizeBlock(true, true, 0);
                    now.emplace_back(name + " again", Describe(*t));
                }
    // A new text set on a fitted one, as an edit or a merged record sets it:
    // the fit starts from the size the text before settled on, and steps
    // up from there when the new text is a little shorter.
    const Sample shorter[] = {
        {"latin-shorter", u"Shelf 12, aisle 4: spare toner cartridges and the office label tape, 9 mm black."},
        {"japanese-shorter", kTexts[1].text.substr(0, 40)},
        {"five-scripts-shorter", kTexts[4].text.substr(0, kTexts[4].text.size() - 12)},
    };
    const std::pair<const Sample*, const Sample*> resets[] = {
        {&kTexts[7], &kTexts[0]}, {&kTexts[0], &kTexts[1]}, {&kTexts[1], &kTexts[2]}, {&kTexts[4], &kTexts[5]},
        {&kTexts[2], &kTexts[7]}, {&kTexts[3], &kTexts[4]}, {&kTexts[0], &shorter[0]}, {&kTexts[1], &shorter[1]},
        {&kTexts[4], &shorter[2]},
    };
    for (const Face& f : kFaces)
        for (size_t fr = 0; fr < 3; ++fr)
            for (const auto& [from, to] : resets) {
                auto t = fixture.Make(f, kFrames[fr].rect, Mode::InsertedFit);
                t->SetText(from->text, true);
                t->SetText(to->text, true);
                now.emplace_back(std::string("reset ") + f.name + ' ' + kFrames[fr].name + ' ' + from->name + " to " +
                                     to->name,
                                 Describe(*t));
            }
    // Typing into a fitted text as the editor types: a character at the
    // end, laid out for the input, one at a time, and one taken back.
    for (const Face& f : kFaces) {
        auto t = fixture.Make(f, kFrames[1].rect, Mode::InsertedFit);
        t->SetText(kTexts[1].text, true);
        const char16_t typed[] = {u'\u5B57', u'a', u' ', u'\u0645'};
        for (char16_t c : typed) {
            t->SetCaret(t->GetCharCount());
            t->m_nSelStart = t->m_nSelEnd = t->GetCharCount();
            t->AddText(std::u16string(1, c), false);
            t->SetResizebyInput(true);
            t->ResizeBlock(true, false, 0);
            t->SetResizebyInput(false);
            now.emplace_back(std::string("typed ") + f.name + ' ' + std::to_string(int(c)), Describe(*t));
        }
        t->DeleteString(-1, false);
        t->SetResizebyInput(true);
        t->ResizeBlock(true, false, 0);
        t->SetResizebyInput(false);
        now.emplace_back(std::string("typed ") + f.name + " back", Describe(*t));
    }
    return now;
}

void ExpectKept(const std::vector<std::pair<std::string, std::string>>& now) {
    const std::map<std::string, std::string> kept = text_test::ReadKeptCases(kFixture);
    ASSERT_FALSE(kept.empty()) << "no kept results in " << kFixture;
    EXPECT_EQ(kept.size(), now.size());
    for (const auto& [name, description] : now) {
        const auto it = kept.find(name);
        if (it == kept.end()) {
            ADD_FAILURE() << "no kept result for " << name;
            continue;
        }
        const std::string diff = FirstDifference(it->second, description);
        EXPECT_TRUE(diff.empty()) << name << ": " << diff;
    }
}

TEST_F(FittedLayout, EveryFitMatchesTheKeptResult) {
    const auto now = DescribeTable(*this);
    if (const char* record = std::getenv("NUVEX_RECORD_FITTED_LAYOUTS"); record && std::string(record) == "1") {
        std::ofstream out(kFixture, std::ios::trunc);
        ASSERT_TRUE(out) << kFixture;
        for (const auto& [name, description] : now) out << "case " << name << '\n' << description;
        return;
    }
    ExpectKept(now);
}

// The glyphs of a text's runs in logical order: id, advance and offset.
std::string GlyphsOf(const CTextObj& t) {
    std::ostringstream out;
    for (const CNxString* r : t.m_listString) {
        out << "run " << r->size() << " point " << r->m_FontInfo.m_nPoint << ':';
        for (size_t g = 0; g < r->m_vecGlyph.size(); ++g) {
            out << ' ' << r->m_vecGlyph[g] << ':' << std::lround(r->m_vecAdvance[g] * 64);
            if (g < r->m_vecGOffset.size())
                out << '@' << r->m_vecGOffset[g].du << ',' << r->m_vecGOffset[g].dv;
        }
        out << '\n';
    }
    return out.str();
}

// A fitted text takes HarfBuzz's glyphs from a size it tried before for
// the sizes after it. Wrapped at the size it settles on by an object that
// tried no other, the same text in the same frame shapes to the same
// glyphs, over frames that settle the table's texts at many sizes.
TEST_F(FittedLayout, GlyphsTakenFromOtherSizesAreThoseShapedAnew) {
    const CRect frames[] = {kFrames[0].rect,        kFrames[1].rect,        kFrames[2].rect,
                            CRect(0, 0, 3100, 700), CRect(0, 0, 900, 2600), CRect(0, 0, 2400, 1900)};
    for (const Face& f : kFaces)
        for (const CRect& frame : frames)
            for (const Sample& text : kTexts) {
                auto fitted = Make(f, frame, Mode::InsertedFit);
                fitted->SetText(text.text, true);
                Face settled = f;
                settled.point = fitted->LargestRunPoint();
                // Shaped anew: not from what the fit kept for other objects.
                CRunShapeCache::Shared().Clear();
                auto once = Make(settled, frame, Mode::Wrap);
                once->SetText(text.text, true);
                EXPECT_EQ(GlyphsOf(*once), GlyphsOf(*fitted))
                    << f.name << ' ' << text.name << " in " << frame.Width() << 'x' << frame.Height()
                    << " at " << settled.point;
            }
}

// The steps down by a tenth of the size, found by searching, land where the
// steps taken one at a time land: frames a little wider at a time settle
// the texts one step down, two steps, and on to many, with the search's
// first guess short of the mark, on it and past it. A word too long for the
// frame, paragraphs, line spacing and character spacing included; with the
// shortcuts off the steps are taken one at a time.
TEST_F(FittedLayout, StepsFoundBySearchingAreThoseTakenOneAtATime) {
    const Sample texts[] = {kTexts[0], kTexts[1], kTexts[5], kTexts[6]};
    struct Spacing {
        int line, character;
    };
    for (const Face& f : kFaces)
        for (const Sample& text : texts)
            for (const Spacing spacing : {Spacing{0, 0}, Spacing{60, 0}, Spacing{0, 40}})
                for (int width = 300; width <= 4500; width += 300) {
                    const CRect frame(0, 0, width, 200 + width / 4);
                    auto settle = [&](bool shortcuts) {
                        CTextObj::m_bFitShortcuts = shortcuts;
                        auto t = Make(f, frame, Mode::InsertedFit);
                        t->SetTextLineSpace(spacing.line);
                        t->SetTextCharSpace(spacing.character);
                        t->SetText(text.text, true);
                        CTextObj::m_bFitShortcuts = true;
                        return Describe(*t);
                    };
                    const std::string searched = settle(true), stepped = settle(false);
                    EXPECT_EQ(FirstDifference(stepped, searched), "")
                        << f.name << ' ' << text.name << " in " << frame.Width() << 'x' << frame.Height()
                        << " line spacing " << spacing.line << " character spacing " << spacing.character;
                }
}

// Typing into a fitted text, taking characters back and setting texts a
// little longer or shorter on it, as edits and merged records do: a text that no longer fits at its
// size steps down and back up to a tenth below it, where the fit found it
// overflowing already. Each keystroke and each text settles as it does with
// every size laid out whole.
TEST_F(FittedLayout, TextsThatNoLongerFitSettleAsWithoutShortcuts) {
    const std::u16string typed = std::u16string(u"\u5B57\u30C6a\u306E \u65E5\u672Cb\u3002\u6771\u4EAC, ok\u306F\u660E\u65E5 m") +
                                 std::u16string(7, u'\0') + u"\u5B57x";
    const std::u16string records[] = {kTexts[0].text, kTexts[0].text + u" x", kTexts[0].text.substr(4),
                                      kTexts[1].text, kTexts[1].text + u"\u5B57", kTexts[1].text.substr(1),
                                      kTexts[2].text + u"\u3002", kTexts[2].text};
    // A character typed at the end, or the last one taken back (0).
    auto edit = [](CTextObj& t, char16_t c) {
        t.SetCaret(t.GetCharCount());
        t.m_nSelStart = t.m_nSelEnd = t.GetCharCount();
        if (c)
            t.AddText(std::u16string(1, c), false);
        else
            t.DeleteString(-1, false);
        t.SetResizebyInput(true);
        t.ResizeBlock(true, false, 0);
        t.SetResizebyInput(false);
    };
    for (const Face& f : kFaces)
        for (const Frame& fr : {kFrames[0], kFrames[1]})
            for (const Sample& start : {kTexts[0], kTexts[1]}) {
                std::unique_ptr<CTextObj> objects[2];
                for (bool shortcuts : {true, false}) {
                    CTextObj::m_bFitShortcuts = shortcuts;
                    objects[shortcuts] = Make(f, fr.rect, Mode::InsertedFit);
                    objects[shortcuts]->SetText(start.text, true);
                }
                CTextObj::m_bFitShortcuts = true;
                const std::string where = std::string(f.name) + ' ' + fr.name + ' ' + start.name;
                for (size_t i = 0; i < typed.size(); ++i) {
                    for (bool shortcuts : {true, false}) {
                        CTextObj::m_bFitShortcuts = shortcuts;
                        edit(*objects[shortcuts], typed[i]);
                    }
                    CTextObj::m_bFitShortcuts = true;
                    EXPECT_EQ(FirstDifference(Describe(*objects[0]), Describe(*objects[1])), "")
                        << where << " typed " << i + 1;
                }
                for (size_t i = 0; i < std::size(records); ++i) {
                    for (bool shortcuts : {true, false}) {
                        CTextObj::m_bFitShortcuts = shortcuts;
                        objects[shortcuts]->SetText(records[i], true);
                    }
                    CTextObj::m_bFitShortcuts = true;
                    EXPECT_EQ(FirstDifference(Describe(*objects[0]), Describe(*objects[1])), "")
                        << where << " record " << i;
                }
            }
}

// The fit's shortcuts (the layout of a size it holds taken again, rather
// than laid out once more) off: every size it tries is laid out whole, to
// the same results.
TEST_F(FittedLayout, EveryFitMatchesTheKeptResultWithoutShortcuts) {
    CTextObj::m_bFitShortcuts = false;
    const auto now = DescribeTable(*this);
    CTextObj::m_bFitShortcuts = true;
    ExpectKept(now);
}

}  // namespace
