// Printer changes, display modes and the label colours of the document.
#include "DocumentTestSupport.h"

#include "LabelColor/MediaColor.h"
#include "Object/NCWBackground.h"
#include "Object/NCWRect.h"
#include "Object/NCWText.h"

using namespace doc_test;

class ColoursTest : public DocumentTest {};

TEST_F(ColoursTest, MonochromeColoursKeepWhatIsNotGivenAndResetReturnsToBlackOnWhite) {
    NGXDocument doc;
    NCWPaper& paper = doc.ngx().sheet().paper();
    ASSERT_TRUE(doc.ngx().showMode() == NCWShowMode::Mono);
    const NCWColor yellow = NCWColor::init(NCWColor::convertRGBIntToHex(255, 255, 0));
    const NCWColor blue = NCWColor::init(NCWColor::convertRGBIntToHex(0, 0, 255));
    doc.setColorData(yellow);
    EXPECT_TRUE(paper.paperColor() == yellow);
    EXPECT_EQ(paper.paperInk().kind(), NCWColor::BLACK);
    doc.setColorData(std::nullopt, blue);
    EXPECT_TRUE(paper.paperColor() == yellow);
    EXPECT_TRUE(paper.paperInk() == blue);
    // Pure red stays the named colour.
    doc.setColorData(NCWColor::init(255));
    EXPECT_EQ(paper.paperColor().kind(), NCWColor::RED);

    doc.createTextObject()->setColor(blue);
    doc.resetColorData();
    EXPECT_EQ(paper.paperColor().kind(), NCWColor::WHITE);
    EXPECT_EQ(paper.paperInk().kind(), NCWColor::BLACK);
    EXPECT_TRUE(doc.ngx().sheet().objectManager().background()->fillMethod() == NCWFillType::None);
    auto text = std::dynamic_pointer_cast<NCWText>(doc.allObjects(NCWObjectType::TEXT).at(0));
    EXPECT_EQ(text->color().kind(), NCWColor::BLACK);
}

TEST_F(ColoursTest, FullColourPaintsTheBackgroundAndInksOnlySelectedTexts) {
    NGXDocument doc;
    doc.changePrinter(NCWPrinter::XU_300W);
    ASSERT_TRUE(doc.ngx().showMode() == NCWShowMode::FullColor);
    auto text = doc.createTextObject();
    auto rect = doc.createRectObject();
    auto other = doc.createTextObject();
    const NCWColor green = NCWColor::init(NCWColor::convertRGBIntToHex(0, 160, 0));
    doc.setColorData(std::nullopt, green);  // nothing selected: nothing changes
    EXPECT_EQ(text->color().kind(), NCWColor::BLACK);
    doc.setSelectedObjects({text, rect});
    doc.setColorData(green, green);
    EXPECT_TRUE(text->color() == green);
    EXPECT_EQ(other->color().kind(), NCWColor::BLACK);
    auto background = doc.ngx().sheet().objectManager().background();
    EXPECT_TRUE(background->fillMethod() == NCWFillType::Pattern);
    EXPECT_EQ(background->brushHatch(), 1);
    EXPECT_TRUE(background->brushColor() == green);
}

TEST_F(ColoursTest, APrinterChangeResetsColoursOnlyWhenTheNewModelCannotShowThem) {
    struct Case {
        NCWPrinter from, to;
        bool reset;
    };
    const std::vector<Case> cases = {
        {NCWPrinter::NX_S140W, NCWPrinter::NX_R250W, false},  // same series, no red and black
        {NCWPrinter::HV_620W, NCWPrinter::HV_420W, true},     // red and black lost
        {NCWPrinter::HV_420W, NCWPrinter::HV_620W, false},
        {NCWPrinter::NX_S140W, NCWPrinter::HV_420W, true},    // another series
    };
    const NCWColor yellow = NCWColor::init(NCWColor::convertRGBIntToHex(255, 255, 0));
    for (const Case& c : cases) {
        NGXDocument doc;
        doc.changePrinter(c.from);
        doc.ngx().setShowMode(NCWShowMode::Mono);
        doc.setColorData(yellow);
        doc.changePrinter(c.to);
        EXPECT_EQ(doc.ngx().sheet().paper().paperColor().kind() == NCWColor::WHITE, c.reset)
            << c.from.modelName() << " -> " << c.to.modelName();
    }
    // The red-and-black roll shows in print colours; any other roll in one.
    NGXDocument doc;
    doc.changePrinter(NCWPrinter::HV_600);
    const std::vector<NCWMedia>& redBlack = mediasForRedBlackLabel();
    int both = 0, one = 0;
    for (NCWMedia m : NCWPrinter(NCWPrinter::HV_600).mediaList()) {
        doc.ngx().sheet().paper().setMedia(m);
        doc.updateLabelShowMode();
        const bool carriesRed = std::find(redBlack.begin(), redBlack.end(), m) != redBlack.end();
        EXPECT_TRUE(doc.ngx().showMode() == (carriesRed ? NCWShowMode::PrintColor : NCWShowMode::Mono))
            << m.mediaName(false);
        ++(carriesRed ? both : one);
    }
    EXPECT_GT(both, 0);
    EXPECT_GT(one, 0);
}
