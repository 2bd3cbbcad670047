// What the text caches keep while a text is typed long: every keystroke
// lays out the whole paragraph again, keyed by its whole text, and the
// caches must stay within their byte budgets whatever is typed, with the
// layout the same as a text laid out afresh.
#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "fonts/NxFreeType.h"
#include "fonts/SizeGlyphCache.h"
#include "text/RunShapeCache.h"

using namespace ngxcore;
using text_test::TextTest;

namespace {

// The budgets of the process-wide answer tables of the font back end and
// of the runs (fallback families, platform advances; availability,
// replacement and missing faces).
constexpr size_t kBackEndAnswers = (size_t(1) << 20) + (size_t(512) << 10);
constexpr size_t kRunAnswers = (size_t(1) << 20) + 2 * (size_t(64) << 10);

// The phrase of 38 characters a user repeats.
const std::u16string kPhrase = u"Label 12 office shelf 0042, tape 9 mm ";
// A phrase with Japanese and Arabic words, in runs of their own faces.
const std::u16string kMixed = u"The quick brown fox \u65E5\u672C\u8A9E \u0645\u0631\u062D\u0628\u0627 jumps 12. ";

struct Peaks {
    size_t object = 0, shaping = 0, sizes = 0, runAnswers = 0, backEnd = 0;
    void Take(CRunShapeCache& own) {
        object = std::max(object, own.Bytes());
        shaping = std::max(shaping, CRunShapeCache::TotalBytes());
        sizes = std::max(sizes, SizeStoreBytes());
        runAnswers = std::max(runAnswers, CNxString::KeptAnswerBytes());
        backEnd = std::max(backEnd, NxFreeType::KeptAnswerBytes());
    }
};

}  // namespace

class TextCaches : public TextTest {
protected:
    // The lines and every run's glyphs and advances of two laid-out texts.
    static void ExpectSameLayout(CTextObj& a, CTextObj& b) {
        ASSERT_EQ(a.m_vecLine.size(), b.m_vecLine.size());
        EXPECT_EQ(a.m_rect.Width(), b.m_rect.Width());
        EXPECT_EQ(a.m_rect.Height(), b.m_rect.Height());
        EXPECT_EQ(a.LargestRunPoint(), b.LargestRunPoint());
        ASSERT_EQ(a.m_listString.size(), b.m_listString.size());
        auto r = a.m_listString.begin();
        for (const CNxString* s : b.m_listString) {
            const CNxString& o = **r++;
            EXPECT_EQ(o.m_vecGlyph, s->m_vecGlyph);
            EXPECT_EQ(o.m_vecAdvance, s->m_vecAdvance);
            EXPECT_EQ(o.m_nPosX, s->m_nPosX);
            EXPECT_EQ(o.m_nPosY, s->m_nPosY);
        }
    }

    // A phrase grown to `steps` characters one at a time, typed as the editor types it (the character, then the
    // layout) or set whole at every length; the caches stay within their
    // budgets all the way, and the text lays out as one laid out afresh.
    // fills: whether the object's own shapings reach its budget on the way
    // (typing keeps a shaping of the paragraph's last line at every key).
    void Grow(const std::u16string& phrase, int mode, bool typed, int steps, bool fills) {
        std::u16string whole;
        while (whole.size() < size_t(steps)) whole += phrase;
        whole.resize(size_t(steps));
        auto t = Styled(u"", u"DejaVu Sans", mode, CRect(0, 0, 4000, 6000));
        t->SetCaret(0);
        Peaks peak;
        for (int n = 1; n <= steps; ++n) {
            if (typed) {
                t->AddText(whole.substr(size_t(n - 1), 1), true);
                t->ResizeBlock(true, true, 0);
            } else {
                t->SetText(whole.substr(0, size_t(n)), false);
            }
            peak.Take(*t->ShapeCache());
        }
        ASSERT_EQ(t->m_strText, whole);
        EXPECT_LE(peak.object, CRunShapeCache::kBudget);
        EXPECT_LE(peak.shaping, CRunShapeCache::kTotalBudget);
        EXPECT_LE(peak.sizes, kSizeStoreBudget);
        EXPECT_LE(peak.runAnswers, kRunAnswers);
        EXPECT_LE(peak.backEnd, kBackEndAnswers);
        // What is counted is what was kept, and the budget is what held it.
        if (fills) {
            EXPECT_GT(peak.object, CRunShapeCache::kBudget / 2);
        }
        // Afresh: without the shapings the grown text left for others.
        CRunShapeCache::Shared().Clear();
        auto fresh = Styled(whole, u"DejaVu Sans", mode, CRect(0, 0, 4000, 6000));
        ExpectSameLayout(*t, *fresh);
    }
};

TEST_F(TextCaches, ParagraphTypedLongInAWrappedFrameStaysWithinTheBudgets) { Grow(kPhrase, LONGTEXT, true, 5000, true); }

TEST_F(TextCaches, ParagraphSetLongerAtEveryStepStaysWithinTheBudgets) { Grow(kPhrase, LONGTEXT, false, 5000, false); }

TEST_F(TextCaches, MixedParagraphTypedInAFittedFrameStaysWithinTheBudgets) { Grow(kMixed, LONGTEXTFIXED, true, 5000, false); }

// Many objects together give up what they kept, the longest unused first,
// and an object that gave its shaping up lays out as before.
TEST_F(TextCaches, ObjectsTogetherStayWithinTheTotalBudget) {
    std::u16string long_text;
    while (long_text.size() < 3000) long_text += u"Label 12 office shelf 0042, tape 9 mm black on white. ";
    std::vector<std::unique_ptr<CTextObj>> texts;
    for (int i = 0; i < 12; ++i) {
        texts.push_back(Styled(u"", u"DejaVu Sans", LONGTEXT, CRect(0, 0, 4000, 6000)));
        texts.back()->SetCaret(0);
        // Each types its own text, so that no two share a key.
        for (int n = 0; n < 40; ++n)
        {
            texts.back()->AddText(std::u16string(1, char16_t(u'a' + (i + n) % 26)) + long_text.substr(0, 60), true);
            texts.back()->ResizeBlock(true, true, 0);
        }
        EXPECT_LE(CRunShapeCache::TotalBytes(), CRunShapeCache::kTotalBudget);
    }
    // The objects lay out with the one cache they share, and nothing else
    // keeps shapings.
    for (auto& t : texts) EXPECT_EQ(t->ShapeCache(), texts.front()->ShapeCache());
    EXPECT_EQ(texts.front()->ShapeCache()->Bytes(), CRunShapeCache::TotalBytes());
    CRunShapeCache::Shared().Clear();
    auto fresh = Styled(texts.front()->m_strText, u"DejaVu Sans", LONGTEXT, CRect(0, 0, 4000, 6000));
    texts.front()->ResizeBlock(true, true, 0);
    ExpectSameLayout(*texts.front(), *fresh);
}

// Texts of a label fitted to frames of one size try the same sizes: a text
// that another object shaped at every size of its fit is fitted again by a
// new object from what that one kept, shaping nothing anew, to the same
// layout as one fitted afresh.
TEST_F(TextCaches, AnotherObjectFitsAShapedTextWithoutShapingItAgain) {
    std::u16string text;
    while (text.size() < 500) text += kMixed;
    // Wrapped and fitted to the frame, as a new text on a label is.
    auto fitted = [&] {
        auto t = std::make_unique<CTextObj>(CRect(0, 0, 2400, 1400));
        t->SetRoot(doc.get());
        t->m_fontCur.SetFaceName(u"DejaVu Sans");
        t->m_fontCur.SetPoint(240, 240);
        t->m_nOrgPoint = 240;
        t->m_nTextControl = LONGTEXTFIXED;
        t->NormaliseOptions();
        t->m_bUndetermined = false;
        t->SetText(text, true);
        return t;
    };
    auto first = fitted();
    ASSERT_LT(first->LargestRunPoint(), 200) << "the text must shrink to fit";
    const size_t kept = CRunShapeCache::TotalBytes();
    auto second = fitted();
    EXPECT_EQ(CRunShapeCache::TotalBytes(), kept);
    CRunShapeCache::Shared().Clear();
    auto fresh = fitted();
    ExpectSameLayout(*second, *fresh);
}

// The shapings a cache keeps are found by their keys whatever their hashes
// share, while the oldest are given up to stay within the budget: what is
// found is the newest ones, each its own, and nothing given up is found.
TEST(RunShapeCacheLookUp, KeptShapingsAreFoundThroughCollidingHashesAndGivingUp) {
    CRunShapeCache cache;
    // Keys of 64 KiB: a few hundred fill the budget, so most are given up.
    auto keyOf = [](int i) {
        std::string key(size_t(64) << 10, char('a' + i % 26));
        std::memcpy(key.data(), &i, sizeof i);
        return key;
    };
    // Every other hash has the same low bits, so those crowd one stretch of
    // the table; the rest spread, some of them into that stretch.
    auto hashOf = [](int i) { return i % 2 ? size_t(i) << 40 : size_t(i) * 0x9E3779B97F4A7C15ull; };
    constexpr int kStored = 1000;
    for (int i = 0; i < kStored; ++i) {
        CNxString::ShapeOutputs outputs;
        outputs.extent.width = i;
        cache.Store(keyOf(i), hashOf(i), std::move(outputs));
    }
    int oldestFound = -1, found = 0;
    for (int i = 0; i < kStored; ++i) {
        const CNxString::ShapeOutputs* kept = cache.Find(keyOf(i), hashOf(i));
        if (!kept) {
            EXPECT_LT(oldestFound, 0) << "shaping " << i << " is lost while an older one is kept";
            continue;
        }
        EXPECT_EQ(kept->extent.width, i);
        if (oldestFound < 0) oldestFound = i;
        ++found;
    }
    EXPECT_GT(found, 100);
    EXPECT_LT(found, kStored);
    // Another key under a kept shaping's hash is not that shaping.
    EXPECT_EQ(cache.Find(keyOf(kStored), hashOf(kStored - 1)), nullptr);
    // Given up whole, nothing is found; kept again, it is.
    cache.Clear();
    EXPECT_EQ(cache.Find(keyOf(kStored - 1), hashOf(kStored - 1)), nullptr);
    cache.Store(keyOf(7), hashOf(7), CNxString::ShapeOutputs{});
    EXPECT_NE(cache.Find(keyOf(7), hashOf(7)), nullptr);
}

// A shaping found since it was kept outlasts those kept with it, for one
// more round of the budget: its slot follows it to the back of the queue.
TEST(RunShapeCacheLookUp, AFoundShapingIsGivenUpARoundAfterThoseKeptWithIt) {
    CRunShapeCache cache;
    // Keys of 64 KiB: about 190 fill the budget.
    auto keyOf = [](int i) {
        std::string key(size_t(64) << 10, 'k');
        std::memcpy(key.data(), &i, sizeof i);
        return key;
    };
    auto hashOf = [](int i) { return size_t(i) * 0x9E3779B97F4A7C15ull; };
    auto store = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            CNxString::ShapeOutputs outputs;
            outputs.extent.width = i;
            cache.Store(keyOf(i), hashOf(i), std::move(outputs));
        }
    };
    store(0, 2);
    ASSERT_NE(cache.Find(keyOf(0), hashOf(0)), nullptr);
    store(2, 300);
    EXPECT_EQ(cache.Find(keyOf(1), hashOf(1)), nullptr);
    const CNxString::ShapeOutputs* kept = cache.Find(keyOf(0), hashOf(0));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->extent.width, 0);
    EXPECT_NE(cache.Find(keyOf(299), hashOf(299)), nullptr);
    EXPECT_LE(cache.Bytes(), CRunShapeCache::kBudget);
    // Found again, it goes round again; left alone, it is given up.
    store(300, 400);
    ASSERT_NE(cache.Find(keyOf(0), hashOf(0)), nullptr);
    store(400, 1000);
    EXPECT_EQ(cache.Find(keyOf(0), hashOf(0)), nullptr);
    EXPECT_NE(cache.Find(keyOf(999), hashOf(999)), nullptr);
}

// A run found in the cache has the extent of its own effect, underline,
// spacing and line, not those of the run of the same units and font that
// was measured before it: each must measure as it does with nothing kept.
TEST(RunShapeCacheLookUp, AFoundRunTakesTheExtentOfItsOwnStyle) {
    CFontObj::GetFontPanel();
    // Each differs from the one before in one thing the run's key leaves
    // out (the first of a key is shaped, the second found with the extent
    // kept), and a vertical line shows the underline's room in any face.
    const struct {
        const char* name;
        int effect, underline, spacing, lineAscent, vertical;
    } styles[] = {
        {"plain", 0, 0, 0, 0, 0},
        {"plain, found", 0, 0, 0, 0, 0},
        {"underlined", 0, 1, 0, 0, 0},
        {"shadowed", 2, 0, 0, 0, 0},
        {"shadowed, doubly underlined", 2, 2, 0, 0, 0},
        {"framed, doubly underlined", 5, 2, 0, 0, 0},
        {"spaced", 5, 2, 50, 0, 0},
        {"in a taller line", 5, 2, 50, 100000, 0},
        {"vertical", 0, 0, 0, 0, 1},
        {"vertical, found", 0, 0, 0, 0, 1},
        {"vertical, underlined", 0, 1, 0, 0, 1},
        {"plain again", 0, 0, 0, 0, 0},
    };
    auto measured = [](const auto& style) {
        CNxFontInfo font;
        font.SetFaceName(u"DejaVu Sans");
        font.SetPoint(240, 240);
        font.m_nEffect = style.effect;
        font.m_nUnderline = style.underline;
        CNxString run(&font);
        const std::u16string text = u"Tape 12 mm";
        run.insert(run.end(), text.begin(), text.end());
        run.m_nCharSpace = style.spacing;
        run.m_nLineAscent = style.lineAscent;
        run.m_bVertical = style.vertical;
        run.RecalcStringSize(nullptr, 0);
        return run;
    };
    CRunShapeCache shared;
    for (const auto& style : styles) {
        SCOPED_TRACE(style.name);
        const CNxString found = [&] {
            const CRunShapeCache::Scope scope(&shared);
            return measured(style);
        }();
        CRunShapeCache fresh;
        const CRunShapeCache::Scope scope(&fresh);
        const CNxString alone = measured(style);
        EXPECT_EQ(found.m_nWidth, alone.m_nWidth);
        EXPECT_EQ(found.m_nHeight, alone.m_nHeight);
        EXPECT_EQ(found.m_nAscent, alone.m_nAscent);
        EXPECT_EQ(found.m_nOverhangL, alone.m_nOverhangL);
        EXPECT_EQ(found.m_nOverhangR, alone.m_nOverhangR);
        EXPECT_EQ(found.m_nEffectSize, alone.m_nEffectSize);
        EXPECT_EQ(found.m_nLineAscent, alone.m_nLineAscent);
        EXPECT_EQ(found.m_nLineDescent, alone.m_nLineDescent);
    }
    EXPECT_GT(shared.Bytes(), 0u);
}
