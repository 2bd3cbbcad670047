// The advanced print settings: the quality rows of each series, the halftone
// picture, the trim-tape row, and what every closing writes back.
#include "DialogTestSupport.h"
#include "Print/Dialogs/TVPrintSettingsViewController.h"

#include "NCWMedia.h"
#include "NCWPaper.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QSlider>

using namespace dialog_test;

namespace {

class DetailTest : public DialogTest {
protected:
    // The sheet and the document are set before viewDidLoad, so that they are in place when the
    // panel loads. The panel is given the sheet's address, so the sheet has to outlive it.
    std::unique_ptr<PrintDetailViewController> panelOf(TVPrintSettingsViewController& sheet) {
        auto panel = std::make_unique<PrintDetailViewController>();
        panel->printsettingVC = &sheet;
        panel->setRepresentedObject(doc.get());
        panel->viewDidLoad();
        return panel;
    }
    static QStringList rows(const PrintDetailViewController& panel) {
        QStringList out;
        // Walks the button ids from 0 and ends at the first without a button, so a series with no
        // rows gives an empty list. A star marks the checked row.
        for (int i = 0; QAbstractButton* b = panel.printQualityMatrix->button(i); ++i)
            out << b->text() + (b->isChecked() ? QStringLiteral("*") : QString());
        return out;
    }
};

TEST_F(DetailTest, QualityRowsPerSeriesAndWhatClosingWrites) {
    const struct {
        std::optional<NCWPrinter> printer;
        QStringList rows;
    } cases[] = {
        {NCWPrinter::HV_620W, {"Give priority to print speed*", "Give priority to print quality"}},
        {NCWPrinter::NX_R250W, {"Standard Print*", "High resolution"}},
        {NCWPrinter::XU_300W, {}},
    };
    for (const auto& c : cases) {
        usePrinter(*c.printer);
        TVPrintSettingsViewController sheet(doc.get());
        sheet.viewDidLoad();
        auto panel = panelOf(sheet);
        EXPECT_EQ(rows(*panel), c.rows);
        // Nothing is clicked in this loop, so closing the panel must write back the quality it
        // opened with.
        const auto before = sheet.printDetailSettings().quality;
        panel->hide();
        panel.reset();
        // XU offers no row: the quality stays, the resolution follows it.
        EXPECT_EQ(sheet.printDetailSettings().quality, before);
    }

    // From here on settings are changed, and accept() is expected to carry them to the sheet's
    // record and the document.
    usePrinter(NCWPrinter::NX_R250W);
    TVPrintSettingsViewController sheet(doc.get());
    sheet.viewDidLoad();
    auto panel = panelOf(sheet);
    panel->show();
    panel->printQualityMatrix->button(1)->click();
    panel->halfToneMatrix->button(0)->click();
    EXPECT_EQ(panel->halfToneImageName(), QStringLiteral("TVPrintHalfToneLogoTextImage"));
    panel->contrastSlider->setValue(50);
    EXPECT_EQ(panel->contrast, 50);
    panel->trimTapeAfterDataButton->setChecked(true);
    panel->accept();
    const PrintDetailSettings& record = sheet.printDetailSettings();
    EXPECT_EQ(record.quality, ZDElementPrintQualityNumberHighResolutionUsingHRImageLowSpeed);
    // The quality row also decides the document's resolution, not just the record.
    EXPECT_EQ(doc->printResolution(), PrintResolution::High);
    EXPECT_EQ(record.halfTone, PrintDetail::HalfTone::LogoText);
    // The slider's 50 is stored as a factor, 1 + 50 / 100 = 1.5. Brightness was left alone and is
    // stored as 0.
    EXPECT_FLOAT_EQ(record.contrast, 1.5f);
    EXPECT_FLOAT_EQ(record.brightness, 0.0f);
    EXPECT_TRUE(record.trimTapeAfterData);
    // The next opening shows the record again, with the trim box off.
    auto again = panelOf(sheet);
    // A new panel on the same sheet takes its checked row from the record. The trim box does not:
    // the record still says true, and the box is off all the same.
    EXPECT_EQ(rows(*again), (QStringList{"Standard Print", "High resolution*"}));
    EXPECT_FALSE(again->trimTapeAfterDataButton->isChecked());
    EXPECT_TRUE(again->imageCorrectionStackView->isHidden());
    EXPECT_TRUE(again->startPrintingRows->isHidden());
}

TEST_F(DetailTest, TheTrimRowShowsOnlyForContinuousMedia) {
    usePrinter(NCWPrinter::HV_620W);
    TVPrintSettingsViewController sheet(doc.get());
    sheet.viewDidLoad();
    for (const auto& [media, hidden] :
         {std::pair{NCWMedia::HV_62mm, false}, std::pair{NCWMedia::HV_62mm_29mm, true}}) {
        doc->ngx().sheet().paper().setMedia(media);
        // Makes sure the paper took the medium, as the row's state would otherwise be judged for
        // the wrong one.
        ASSERT_EQ(doc->ngx().sheet().paper().media(), media);
        // A new panel for each medium, since the row is checked right after loading.
        auto panel = panelOf(sheet);
        EXPECT_EQ(panel->trimTapeAfterDataStackView->isHidden(), hidden);
    }
}

TEST(DetailFilter, BrightnessShiftsAndContrastScalesAboutTheMiddle) {
    QImage grey(1, 1, QImage::Format_ARGB32);
    // Three different channel values, so that swapped channels would show, and an alpha below 255
    // to see that it is kept.
    grey.setPixel(0, 0, qRgba(64, 128, 192, 200));
    const auto at = [](const QImage& i) { return i.pixel(0, 0); };
    // With both settings at 0 the pixel comes back unchanged.
    EXPECT_EQ(at(PrintDetailViewController::applyFilter(grey, 0, 0)), grey.pixel(0, 0));
    const QRgb brighter = at(PrintDetailViewController::applyFilter(grey, 0, 10));
    // Brightness 10 adds a tenth of the full range, 25.5, so 64 becomes 90 after rounding.
    EXPECT_EQ(qRed(brighter), 64 + 26);
    EXPECT_EQ(qAlpha(brighter), 200);
    const QRgb contrasted = at(PrintDetailViewController::applyFilter(grey, 50, 0));
    // Values move away from the middle, 127.5, by the factor 1.5: red falls from 64 to about 32,
    // and blue rises from 192 to about 224. The tolerance of 1 allows for rounding.
    EXPECT_NEAR(qRed(contrasted), (64 / 255.0 - 0.5) * 1.5 * 255 + 127.5, 1);
    EXPECT_NEAR(qBlue(contrasted), (192 / 255.0 - 0.5) * 1.5 * 255 + 127.5, 1);
}

}  // namespace
