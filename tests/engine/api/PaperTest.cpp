// The paper: unit conversions, whole engine lengths, refusals by medium and
// series, and margins that stay at their minimum across a change of medium.
#include "ApiTestSupport.h"

#include <cmath>
#include <limits>

using api_test::ApiTest;

namespace {

// The checks fix the scale at 720 pixels to the inch: 25.4 mm is one inch and gives 720, half an
// inch gives 360, and 1440 pixels come back as 2 inches.
TEST(PaperUnitsTest, ConversionsAndWholeLengths) {
    EXPECT_DOUBLE_EQ(NCWPaper::convertMMToPixel(25.4), 720);
    EXPECT_DOUBLE_EQ(NCWPaper::convertPixelToMM(720), 25.4);
    EXPECT_DOUBLE_EQ(NCWPaper::convertInchToPixel(0.5), 360);
    EXPECT_DOUBLE_EQ(NCWPaper::convertPixelToInch(1440), 2);
    // Expected results of normalizeValue. 1000.9 gives 1000 and -0.5 gives -1, so the value is
    // rounded down, not cut towards zero. 2147483647 still passes unchanged, while 3e9 and
    // infinity come back as 283464 and -3e9 as 0. NaN gives no value at all, which is what lets a
    // setter tell it from a number and refuse it.
    const struct {
        double in;
        std::optional<int64_t> out;
    } cases[] = {
        {1000.9, 1000}, {-0.5, -1}, {3e9, 283464}, {-3e9, 0}, {2147483647.0, 2147483647},
        {std::numeric_limits<double>::infinity(), 283464}, {std::nan(""), std::nullopt},
    };
    for (const auto& k : cases) EXPECT_EQ(NCWPaper::normalizeValue(k.in), k.out) << k.in;
}

class PaperTest : public ApiTest {
protected:
    // Walks the document's media list and returns a copy of the first entry of the wanted sort, or
    // nullopt when there is none. The medium now on the paper is skipped, so that passing the
    // result to setMedia is a real change.
    std::optional<NCWMedia> FirstMedium(NCWNgx& doc, bool diecut) {
        for (NCWMedia m : doc.getMediaList())
            if (m.isDiecut() == diecut && !(m == doc.sheet().paper().media())) return m;
        return std::nullopt;
    }
};

TEST_F(PaperTest, FreshRecordAndLengthRefusals) {
    NCWNgx doc(NCWPrinter::HV_620W);
    NCWPaper& paper = doc.sheet().paper();
    const NCWPaperProperty& kept = paper.paperProperty();
    EXPECT_EQ(kept.mediaId, 0);
    EXPECT_FALSE(kept.autoLength);
    EXPECT_EQ(kept.margin->left + kept.margin->top + kept.margin->right + kept.margin->bottom, 0);
    EXPECT_EQ(kept.orientation, NCWPaperOrientation(NCWPaperOrientation::Landscape));

    // A continuous medium is needed here, because a diecut one refuses changes of length and auto
    // length.
    std::optional<NCWMedia> continuous = FirstMedium(doc, false);
    ASSERT_TRUE(continuous);
    paper.setMedia(*continuous);
    ASSERT_FALSE(paper.isDiecutPaper());
    // Auto length has to go off first, since setPaperLength is refused while it is on, as the last
    // message below shows.
    paper.setAutoLength(false);
    const double before = paper.paperLength();
    paper.setPaperLength(before + 1000.7);
    const double set = paper.paperLength();
    EXPECT_NEAR(set, before + 1000, 2);  // the engine keeps the length in its own rounding
    // The record holds the whole part of the length the engine settled on, not the value that was
    // asked for.
    EXPECT_EQ(paper.paperProperty().paperLength, static_cast<int64_t>(set));

    // The refusals are recognised by what the setters print, so the wording and the order of the
    // messages are compared character for character.
    testing::internal::CaptureStdout();
    paper.setPaperLength(std::nan(""));
    // One NaN is enough to refuse the margin, though the 10 beside it is a usable number.
    paper.setMargin({std::nan(""), 10});
    // Compared before auto length goes on, so that the result depends on the NaN refusal alone.
    EXPECT_EQ(paper.paperLength(), set);
    paper.setAutoLength(true);
    // The number itself is valid. It is refused because auto length was turned on just before.
    paper.setPaperLength(set + 1000);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "paperLength did NOT update because of invalid value\n"
              "margin did NOT update because of invalid value\n"
              "paperLenght cannot be update because autolength is enable\n");
    EXPECT_TRUE(paper.paperProperty().autoLength);
}

TEST_F(PaperTest, MediaRefusedFromAnotherSeriesAndDiecutFixesTheLength) {
    NCWNgx doc(NCWPrinter::HV_620W);
    NCWPaper& paper = doc.sheet().paper();
    // A copy, so that it still holds the old medium when it is compared after the refused change.
    const NCWMedia before = paper.media();

    testing::internal::CaptureStdout();
    paper.setMedia(NCWMedia::NX_6mm);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "MediaId did NOT update because of invalid value\n");
    EXPECT_EQ(paper.media(), before);

    std::optional<NCWMedia> diecut = FirstMedium(doc, true);
    ASSERT_TRUE(diecut);
    // Starting from a continuous medium with auto length on gives the diecut medium something to
    // turn off. Without it the later check that auto length is false could pass with nothing
    // having changed.
    paper.setMedia(*FirstMedium(doc, false));
    paper.setAutoLength(true);
    ASSERT_TRUE(paper.autoLength());
    paper.setMedia(*diecut);
    EXPECT_EQ(paper.media(), *diecut);
    EXPECT_EQ(paper.paperProperty().mediaId, diecut->mediaID());
    EXPECT_FALSE(paper.autoLength());
    // Read after the diecut medium is set, because this is the length that the refused calls below
    // must leave alone.
    const double length = paper.paperLength();
    testing::internal::CaptureStdout();
    paper.setPaperLength(length + 500);
    paper.setAutoLength(true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Diecut paper can Not change paper length\nDiecut paper can Not change auto length\n");
    EXPECT_EQ(paper.paperLength(), length);
    EXPECT_FALSE(paper.autoLength());
}

TEST_F(PaperTest, MarginsAtTheirMinimumFollowANewMedium) {
    NCWNgx doc(NCWPrinter::HV_620W);
    NCWPaper& paper = doc.sheet().paper();
    auto text = AddText(doc, "margin");
    ASSERT_TRUE(text);
    // Puts the margins exactly on the minimum of the present medium, the state that has to survive
    // the change.
    paper.setMargin(paper.marginMin());
    ASSERT_EQ(paper.margin(), paper.marginMin());
    std::optional<NCWMedia> other = FirstMedium(doc, false);
    ASSERT_TRUE(other);
    paper.setMedia(*other);
    EXPECT_EQ(paper.media(), *other);
    // marginMin() is asked again after the change, so the margins are held against the minimum of
    // the new medium and not the one they were set from.
    EXPECT_EQ(paper.margin(), paper.marginMin());
    // The mediator brought the object's copy up to date with the new page.
    EXPECT_EQ(text->posProperty().rcPos, text->iNxObj()->getPosition());
}

TEST_F(PaperTest, ALongLabelKeepsItsLengthAtEveryResolution) {
    // One printer of each resolution family: 300 x 600, 180 x 360, 360 x 720
    // (and 360 x 180) dots per inch beside the square default.
    for (NCWPrinter printer : {NCWPrinter::HV_620W, NCWPrinter::NX_R250W, NCWPrinter::NX_S160W}) {
        NCWNgx doc(printer);
        NCWPaper& paper = doc.sheet().paper();
        std::optional<NCWMedia> continuous = FirstMedium(doc, false);
        ASSERT_TRUE(continuous);
        paper.setMedia(*continuous);
        paper.setAutoLength(false);
        // 700 mm is 700 / 25.4 * 720, about 19842.5 pixels, so the tolerance of 2 used below is
        // less than a tenth of a millimetre.
        paper.setPaperLength(NCWPaper::convertMMToPixel(700));
        // The later comparisons use this first reading, not the previous one, so small losses that
        // add up over several changes of resolution would show.
        const double length = paper.paperLength();
        ASSERT_NEAR(length, NCWPaper::convertMMToPixel(700), 2);
        auto text = AddText(doc, "700 mm");
        ASSERT_TRUE(text);
        const auto position = text->iNxObj()->getPosition();
        // Kept before the loop so that each resolution is entered from the normal one and left
        // back to it.
        const DSize normal = paper.resolution();
        for (const DSize& r : doc.getCurrentPrinterResolutionList()) {
            SCOPED_TRACE(std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)));
            paper.setResolution(r);
            EXPECT_NEAR(paper.paperLength(), length, 2);
            paper.setResolution(normal);
            EXPECT_NEAR(paper.paperLength(), length, 2);
            // The position is compared exactly, with no tolerance as for the length: a trip to
            // another resolution and back must not shift the object.
            EXPECT_EQ(text->iNxObj()->getPosition(), position);
        }
    }
}

}  // namespace

TEST_F(PaperTest, EachLabelKeepsItsOwnPrintResolution) {
    // Every label of a model prints through one printer record; the
    // resolution one label chooses must not move another's print.
    std::optional<NCWRasterImage> freshPrint;
    // The print and the length of an untouched label are taken before any label here chooses a
    // resolution, and outlive the document that made them.
    double freshLength = 0;
    {
        NCWNgx fresh(NCWPrinter::NX_S160W);
        ASSERT_TRUE(AddText(fresh, "fresh"));
        freshPrint = fresh.getPrintingImage(0);
        freshLength = fresh.sheet().paper().paperLength();
    }
    NCWNgx chooser(NCWPrinter::NX_S160W);
    NCWNgx other(NCWPrinter::NX_S160W);
    ASSERT_TRUE(AddText(chooser, "A"));
    ASSERT_TRUE(AddText(other, "B"));
    const DSize normal = other.sheet().paper().resolution();
    // Taken before the chooser changes anything, as the reference for the second print of the same
    // label.
    const std::optional<NCWRasterImage> otherPrint = other.getPrintingImage(0);

    // Ends as the last listed resolution that is higher than wide: 360 x 720 would qualify, 360 x
    // 360 would not.
    std::optional<DSize> high;
    for (const DSize& r : chooser.getCurrentPrinterResolutionList())
        if (r.height > r.width) high = r;
    ASSERT_TRUE(high);
    chooser.sheet().paper().setResolution(*high);
    const std::optional<NCWRasterImage> highPrint = chooser.getPrintingImage(0);
    ASSERT_TRUE(highPrint && otherPrint);
    // Shows that the choice really reached the print. Otherwise the checks that the other labels
    // are unchanged would prove nothing.
    EXPECT_GT(highPrint->width, otherPrint->width);

    EXPECT_EQ(other.sheet().paper().resolution(), normal);
    ExpectSamePrint(other.getPrintingImage(0), otherPrint);
    {
        // A label started meanwhile starts at the model's own resolution and
        // on the sheet any new label gets.
        NCWNgx started(NCWPrinter::NX_S160W);
        // The text must be the same as in the first label, since the two prints are compared.
        ASSERT_TRUE(AddText(started, "fresh"));
        EXPECT_EQ(started.sheet().paper().resolution(), normal);
        EXPECT_EQ(started.sheet().paper().paperLength(), freshLength);
        ExpectSamePrint(started.getPrintingImage(0), freshPrint);
    }

    // The chooser keeps its choice after the others printed, and across a
    // reload of its own file (as undo does): the file stores no resolution.
    EXPECT_EQ(chooser.sheet().paper().resolution(), *high);
    ExpectSamePrint(chooser.getPrintingImage(0), highPrint);
    document_test::TempFolder tmp;
    const std::string own = tmp / "own.ngx";
    ASSERT_EQ(chooser.save(own), NCWError::NoError);
    // Opens the file into the same document, so the resolution seen afterwards is the one the
    // document kept through the load.
    ASSERT_EQ(chooser.open(own), NCWError::NoError);
    EXPECT_EQ(chooser.sheet().paper().resolution(), *high);
    ExpectSamePrint(chooser.getPrintingImage(0), highPrint);
}
