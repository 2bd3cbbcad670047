// The default font operations over an adopter's record: size bounds, style
// cleared by bold and italic, font names only from the document's list.
#include "ApiTestSupport.h"
#include "NCWFontProperty.h"
#include "Object/NCWCalendar.h"

using api_test::ApiTest;

namespace {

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
    for (int64_t size : {0, 145}) f.setFontSize(size);
    f.setFontName("No Such Face");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "FontSize did NOT update because of invalid value\n"
              "FontSize did NOT update because of invalid value\n"
              "FontName did NOT update because of invalid value\n");
    EXPECT_EQ(f.sent, 0);
    for (int64_t size : {1, 144}) {
        f.setFontSize(size);
        EXPECT_EQ(f.fontSize(), size);
    }
    EXPECT_EQ(f.reframed, 2);

    f.setFontStyle("Oblique");
    f.setBold(true);
    EXPECT_EQ(f.fontStyle(), "");
    EXPECT_TRUE(f.isBold());
    f.setFontEffect(7);
    EXPECT_EQ(f.fontProperty().effect, 4);
    EXPECT_EQ(f.fontEffect(), 4);  // no object fill to read a reversal from
    f.setUnderLineType(NCWLineType::DoubleLine);
    EXPECT_EQ(f.fontProperty().nUnderline, 2);

    RecordAdopter none(nullptr);
    testing::internal::CaptureStdout();
    none.setFontName("x");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "FontNameList is NOT found\n");
}

// A reversal is the outline effect on a pattern-filled object; any other
// effect takes the fill away again, so a later outline reads as an outline.
TEST_F(FontPropertyTest, EffectsOtherThanReversalClearTheFill) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto cal = std::dynamic_pointer_cast<NCWCalendar>(doc.sheet().objectManager().newObject(NCWObjectType::CALENDAR));
    ASSERT_TRUE(cal);
    doc.sheet().objectManager().add(cal);
    NCWFontProperty& font = *cal;
    font.setFontEffect(4);
    EXPECT_EQ(font.fontEffect(), 4) << "no fill: an outline";
    font.setFontEffect(7);
    EXPECT_EQ(cal->fontProperty().effect, 4);
    EXPECT_EQ(cal->drawProperty().fillMethod, 1);
    EXPECT_EQ(cal->drawProperty().brushHatch, 1);
    EXPECT_EQ(font.fontEffect(), 7);

    font.setFontEffect(2);
    EXPECT_EQ(cal->fontProperty().effect, 2);
    EXPECT_EQ(cal->drawProperty().fillMethod, 0);
    EXPECT_EQ(cal->drawProperty().brushStyle, 1);
    EXPECT_EQ(cal->drawProperty().brushHatch, 0);
    font.setFontEffect(4);
    EXPECT_EQ(font.fontEffect(), 4) << "the reversal's fill is gone";
}

}  // namespace
