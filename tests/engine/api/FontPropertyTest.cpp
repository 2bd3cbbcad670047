// The default font operations over an adopter's record: size bounds, style
// cleared by bold and italic, font names only from the document's list.
#include "ApiTestSupport.h"
#include "NCWFontProperty.h"
#include "Object/NCWCalendar.h"

#include <cctype>

using api_test::ApiTest;

namespace {

// Counts the calls the defaults make back to their adopter, so a test can tell a refused change
// from one that was passed on. The document is borrowed and must outlive the adopter; it may be
// null, which leaves the defaults without a font list.
class RecordAdopter : public NCWFontProperty {
public:
    explicit RecordAdopter(INgxIOS* doc) : doc_(doc) {}
    const FontPropertyIOS& fontProperty() const override { return record_; }
    INgxIOS* fontDocument() const override { return doc_; }
    void updateFontProperty() override { ++sent; }
    void updateFramePosition() override { ++reframed; }
    int sent = 0, reframed = 0;

private:
    INgxIOS* doc_;
    FontPropertyIOS record_;
};

class FontPropertyTest : public ApiTest {};

TEST_F(FontPropertyTest, DefaultsCheckSizesNamesAndClearTheStyle) {
    NCWNgx doc(NCWPrinter::HV_620W);
    RecordAdopter f(doc.iNgx().get());
    testing::internal::CaptureStdout();
    // The sizes just outside the accepted range of 1 to 144. Each refusal prints its own line, so
    // the captured text also proves how many there were.
    for (int64_t size : {0, 145}) f.setFontSize(size);
    f.setFontName("No Such Face");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "FontSize did NOT update because of invalid value\n"
              "FontSize did NOT update because of invalid value\n"
              "FontName did NOT update because of invalid value\n");
    // A refused value must not reach the adopter at all.
    EXPECT_EQ(f.sent, 0);
    for (int64_t size : {1, 144}) {
        f.setFontSize(size);
        EXPECT_EQ(f.fontSize(), size);
    }
    // One new frame for each of the two accepted sizes, and none for the refused ones.
    EXPECT_EQ(f.reframed, 2);

    // A named style and the bold flag would contradict each other, so setting bold empties the
    // name.
    f.setFontStyle("Oblique");
    f.setBold(true);
    EXPECT_EQ(f.fontStyle(), "");
    EXPECT_TRUE(f.isBold());
    // Effect 7, the reversal, is stored as the outline, 4. What tells the two apart is the
    // object's fill, which this adopter lacks.
    f.setFontEffect(7);
    EXPECT_EQ(f.fontProperty().effect, 4);
    EXPECT_EQ(f.fontEffect(), 4);  // no object fill to read a reversal from
    f.setUnderLineType(NCWLineType::DoubleLine);
    EXPECT_EQ(f.fontProperty().nUnderline, 2);

    // Without a document there is no list to look in, which is reported differently from a name
    // that is not in the list.
    RecordAdopter none(nullptr);
    testing::internal::CaptureStdout();
    none.setFontName("x");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "FontNameList is NOT found\n");
}


TEST_F(FontPropertyTest, DefaultsOnACalendarReadTheEngineRecordAndCarryTheReversalInTheFill) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto cal = std::dynamic_pointer_cast<NCWCalendar>(doc.sheet().objectManager().newObject(NCWObjectType::CALENDAR));
    ASSERT_TRUE(cal);
    doc.sheet().objectManager().add(cal);

    // This is a copy: the edits count only once the record is handed to the engine and
    // updateProperties has read it back.
    FontPropertyIOS record = cal->fontProperty();
    // The engine keeps sizes in tenths, and reading drops the rest: 95 gives 9, not 10.
    record.fontSize = 95;
    // Not every number in the record has a line type: 2 is the double line, while 3 reads as None.
    record.nUnderline = 3;
    record.effect = 4;
    cal->iCalendarObj()->setFontProperty(record);
    cal->updateProperties();
    EXPECT_EQ(cal->fontSize(), 9);
    EXPECT_EQ(cal->underLineType(), NCWLineType(NCWLineType::None));
    cal->setFillMethod(NCWFillType::None);
    EXPECT_EQ(cal->fontEffect(), 4) << "outline without a fill";
    cal->setFillMethod(NCWFillType::Pattern);
    EXPECT_EQ(cal->fontEffect(), 7) << "outline over a pattern fill is the reversal";

    // The way back: the fill is cleared first, so the pattern found afterwards can only come from
    // setting the reversal. Leaving the reversal for effect 2 must take that pattern away again,
    // or the outline's fill would stay behind.
    cal->setFillMethod(NCWFillType::None);
    cal->setFontEffect(7);
    EXPECT_EQ(cal->fontProperty().effect, 4);
    EXPECT_EQ(cal->fillMethod(), NCWFillType(NCWFillType::Pattern));
    EXPECT_EQ(cal->brushHatch(), 1);
    cal->setFontEffect(2);
    EXPECT_EQ(cal->fontProperty().effect, 2);
    EXPECT_EQ(cal->fillMethod(), NCWFillType(NCWFillType::None));

    for (int64_t size : {1, 144}) {
        cal->setFontSize(size);
        // Read from the engine, not from the calendar, to show that the size arrived there in
        // tenths: 144 as 1440.
        FontPropertyIOS engine;
        cal->iCalendarObj()->getFontProperty(engine);
        EXPECT_EQ(engine.fontSize, size * 10);
    }

    const std::vector<std::string> fonts = doc.iNgx()->getFontList(false);
    ASSERT_FALSE(fonts.empty());
    std::string other = fonts.front();
    // Swaps the case of every letter, for a name that differs from a listed one in nothing else.
    for (char& c : other) c = std::islower(static_cast<unsigned char>(c)) ? std::toupper(c) : std::tolower(c);
    // If the swapped name is itself in the list, it is a valid choice and there is no refusal to
    // test.
    if (std::find(fonts.begin(), fonts.end(), other) == fonts.end()) {
        const std::string before = cal->fontName();
        testing::internal::CaptureStdout();
        cal->setFontName(other);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "FontName did NOT update because of invalid value\n");
        EXPECT_EQ(cal->fontName(), before) << "letter case counts";
    }
    cal->setFontName(fonts.back());
    EXPECT_EQ(cal->fontName(), fonts.back());
}

// Dark pixels of a label's print image.
long Ink(NCWNgx& doc) {
    // Without an image the count stays 0, which the callers' lower bounds turn into a failure.
    const auto image = doc.getPrintingImage(0);
    long ink = 0;
    if (image)
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x) {
                const uint32_t p = image->pixel(x, y);
                // A pixel counts when it is more than half opaque and its lowest channel, blue, is
                // dark; the comparison adds 1 or 0.
                ink += (p >> 24) > 128 && (p & 0xFF) < 128;
            }
    return ink;
}

TEST_F(FontPropertyTest, LettersTheChosenFaceLacksPrintFromTheFaceTheyFallBackTo) {
    // Faces of one script only: their Latin letters come from another face,
    // as a user who picked the face for a few words of its script meets them.
    NCWNgx plain(NCWPrinter::NX_S160W);
    AddText(plain, "Ag")->setFontName("Noto Sans");
    const long expected = Ink(plain);
    ASSERT_GT(expected, 0);
    for (const char* face : {"Noto Sans Yi", "Noto Sans Cherokee", "Noto Sans Tamil Supplement"}) {
        NCWNgx doc(NCWPrinter::NX_S160W);
        auto t = AddText(doc, "Ag");
        t->setFontName(face);
        if (t->fontName() != face) continue;  // not installed here
        const long ink = Ink(doc);
        // The ink may differ from the Noto Sans print by a tenth: if that has 1000 dark pixels,
        // 901 to 1099 pass. Letters left out would fall far below, and boxes in their place are
        // unlikely to match.
        EXPECT_GT(ink, expected * 9 / 10) << face;
        EXPECT_LT(ink, expected * 11 / 10) << face;
    }
}

// Families that also hold condensed faces ("Condensed Oblique" beside
// "Oblique") name for bold and italic text the style of normal width, the
// face its print takes: the font panel showed the condensed style.
TEST_F(FontPropertyTest, BoldAndItalicNameTheFamilysNormalWidthStyle) {
    for (const char* face : {"DejaVu Sans", "DejaVu Serif"}) {
        const struct { bool bold, italic; } styles[] = {{false, true}, {true, false}, {true, true}};
        for (const auto& st : styles) {
            // A new document for each pair, so that no bold or italic is left over from the pair
            // before.
            NCWNgx doc(NCWPrinter::HV_620W);
            auto t = AddText(doc, "Hgx");
            t->setFontName(face);
            ASSERT_EQ(t->fontName(), face) << "installed with the build's fonts";
            t->setBold(st.bold);
            t->setItalic(st.italic);
            EXPECT_EQ(t->fontStyle().find("Condensed"), std::string::npos)
                << face << " bold " << st.bold << " italic " << st.italic << ": " << t->fontStyle();
        }
    }
}

}  // namespace
