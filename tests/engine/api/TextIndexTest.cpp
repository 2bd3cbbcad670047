// Positions of a text as the user counts them against the engine's UTF-16
// positions, and the length limit, checked against ICU's own break iterator.
#include "ApiTestSupport.h"
#include "INxCanvasIOS.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

using api_test::ApiTest;

namespace {

class TextIndexTest : public ApiTest {};

int64_t IcuCharacters(const std::string& utf8) {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(utf8);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getUS(), status));
    it->setText(s);
    int64_t n = 0;
    for (it->first(); it->next() != icu::BreakIterator::DONE;) ++n;
    return n;
}

TEST_F(TextIndexTest, EmojiCountsOnceEachWay) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto text = AddText(doc, "a\U0001F600b");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->charCount(), 3);
    const int64_t toApp[] = {0, 1, 2, 2, 3, 3};
    for (int64_t core = 0; core < 6; ++core) EXPECT_EQ(text->convertIndexFromCore(core), toApp[core]) << core;
    const int64_t toCore[] = {0, 1, 3, 4, 4};
    for (int64_t app = 0; app < 5; ++app) EXPECT_EQ(text->convertIndexFromApp(app), toCore[app]) << app;
    EXPECT_EQ(text->convertIndexFromApp(-1), 0);
    EXPECT_EQ(text->subString(1, 1), "\U0001F600");
    EXPECT_EQ(text->subString(0, -1), "");
    EXPECT_EQ(text->subString(0, 3), "a\U0001F600b");

    INxCanvasIOS canvas;
    text->setCaret(canvas, 2);
    EXPECT_EQ(text->iTextObj()->getCaret(), 3);
    EXPECT_EQ(text->caret(), 2);
}

TEST_F(TextIndexTest, CountsFollowGraphemeClustersAndTheLimit) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto text = AddText(doc, "x");
    ASSERT_TRUE(text);
    for (const char* sample : {"\U0001F469\u200D\U0001F469\u200D\U0001F467", "\U0001F1EF\U0001F1F5\U0001F1E9\U0001F1EA",
                               "e\u0301\u0323o", "\u0915\u094D\u0937\u093F\u0928\u0940"}) {
        text->setText(sample);
        EXPECT_EQ(text->text(), sample);
        EXPECT_EQ(text->charCount(), IcuCharacters(sample)) << sample;
    }

    std::string emoji;
    for (int i = 0; i < 512; ++i) emoji += "\U0001F600";
    text->setText(emoji);
    EXPECT_EQ(text->charCount(), 512);
    testing::internal::CaptureStdout();
    text->setText(std::string(513, 'a'));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "text did NOT update because of invalid value\n");
    EXPECT_EQ(text->text(), emoji);
    text->setText(std::string(512, 'a'));
    EXPECT_EQ(text->charCount(), 512);
}

// The limit counts characters, not code points: a text of more code points
// than the limit may still be within it when its characters combine.
TEST_F(TextIndexTest, LimitCountsCombinedCharactersOnce) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto text = AddText(doc, "x");
    ASSERT_TRUE(text);
    auto combined = [](int characters) {
        std::string s;
        for (int i = 0; i < characters; ++i) s += "e\u0301";
        return s;
    };
    text->setText(combined(512));
    EXPECT_EQ(text->charCount(), 512);
    testing::internal::CaptureStdout();
    text->setText(combined(513));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "text did NOT update because of invalid value\n");
    EXPECT_EQ(text->text(), combined(512));
}

TEST_F(TextIndexTest, VerticalWritingIsAskedFromTheTextAndSizesAreUnchecked) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto text = AddText(doc, "tate");
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->getVertical());
    text->setVertical(true);
    EXPECT_TRUE(text->iTextObj()->isVertical());
    EXPECT_TRUE(text->getVertical());
    EXPECT_EQ(text->getVertical(), text->isVertical());

    testing::internal::CaptureStdout();
    text->setFontSize(500);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "the text's own size write has no bounds";
    FontPropertyIOS engine;
    text->iTextObj()->getFontProperty(engine);
    EXPECT_EQ(engine.fontSize, 5000);
    EXPECT_EQ(text->fontSize(), 500);
}

}  // namespace

// The text object through the font interface every text-bearing kind shares:
// its own font writes answer, and the record goes back to the engine whole.
TEST_F(TextIndexTest, TheTextServesTheFontInterface) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto text = AddText(doc, "font");
    ASSERT_TRUE(text);
    NCWFontProperty* font = dynamic_cast<NCWFontProperty*>(text.get());
    ASSERT_NE(font, nullptr);
    // No size bound applies to a text, unlike the interface's own write.
    font->setFontSize(500);
    FontPropertyIOS engine;
    text->iTextObj()->getFontProperty(engine);
    EXPECT_EQ(engine.fontSize, 5000);
    EXPECT_EQ(font->fontSize(), 500);
    EXPECT_EQ(font->MIN_FONT_SIZE(), 1);
    EXPECT_EQ(font->MAX_FONT_SIZE(), 144);

    // A change made behind the object's back is undone by sending the
    // cached record, which also marks the document.
    const int64_t cached = text->fontProperty().fontSize;
    text->iTextObj()->setFontSize(cached + 20);
    doc.iNgx()->getNgx()->SetModifiedFlag(false);
    text->updateFontProperty();
    text->iTextObj()->getFontProperty(engine);
    EXPECT_EQ(engine.fontSize, cached);
    EXPECT_TRUE(Modified(doc));

    EXPECT_FALSE(text->getVertical());
    text->setVertical(true);
    EXPECT_EQ(text->getVertical(), text->isVertical());
    EXPECT_TRUE(text->getVertical());
}
