// The colour selector: rows per number of roles, swatches or menus per show
// mode, and colours written without a callback.
#include "../AppTestSupport.h"
#include "Document/NGXDocument.h"
#include "LabelColor/ColorConversion.h"
#include "LabelColor/ColorSelectView.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Drives the colour selector through its numbers of roles and show modes and reads the state of
// its child widgets. The fixture joins a document, whose medium and mode choose between swatches,
// menus and nothing, to a view whose three callbacks append to one list per role. Colours set from
// code must leave those lists empty, while picks must fill the list of their own role. The engine
// environment is registered during static initialisation, so that it is set up before the first
// test runs; googletest takes ownership of it.
const auto* const kEngine = ::testing::AddGlobalTestEnvironment(new AppEngineEnvironment);

using CN = ColorSelectView::ColorNumber;
using SM = ColorSelectView::SelectMode;

// The defaulted comparison lets one check cover the rows and disclosures together. The braces in
// the tests follow this field order.
struct Shown {
    bool triple, doubleRow, outline, background, tripleDisclosure, doubleDisclosure;
    bool operator==(const Shown&) const = default;
};

// Visibility is asked relative to the view, which gives the right answer although the view itself
// is never shown on screen.
Shown shown(const ColorSelectView& v) {
    auto on = [&v](QWidget* w) { return w->isVisibleTo(&v); };
    return {on(v.tripleColorStackView), on(v.doubleColorStackView),    on(v.outlineColorStackView),
            on(v.backgroundColorStackView), on(v.tripleColorDisclosure), on(v.doubleColorDisclosure)};
}

class ColorSelectViewTest : public ::testing::Test {
protected:
    // Each test starts with swatches and three roles, and the callbacks are attached last, so they
    // record nothing from the setup itself.
    void SetUp() override {
        doc.changePrinter(NCWPrinter::HV_620W);
        view.setSelectMode(SM::Full);
        view.setColorNumber(CN::TripleColor);
        view.applyMainColorProc = [this](const QColor& c) { main.push_back(c); };
        view.applyOutLineColorProc = [this](const QColor& c) { outline.push_back(c); };
        view.applyBackgroundColorProc = [this](const QColor& c) { background.push_back(c); };
    }
    // The medium and mode must be in the document before updateSelectMode, which reads them from
    // there. The medium defaults to 62 mm, for which the menus get three rows.
    void showMode(NCWShowMode mode, NCWMedia media = NCWMedia::HV_62mm) {
        doc.ngx().sheet().paper().setMedia(media);
        doc.ngx().setShowMode(mode);
        view.updateSelectMode(doc.ngx());
    }
    // Declared before the view, so the document is destroyed after it.
    NGXDocument doc;
    ColorSelectView view;
    std::vector<QColor> main, outline, background;
};

}  // namespace

// The view keeps two separate facts, the disclosure's own state and whether the disclosure is
// showing. The outline and background rows need both.
TEST_F(ColorSelectViewTest, RowsFollowTheNumberOfRolesAndTheDisclosure) {
    EXPECT_EQ(shown(view), (Shown{true, false, false, false, true, false}));
    view.tripleColorDisclosure->click();
    EXPECT_EQ(shown(view), (Shown{true, false, true, true, true, false}));
    // A hidden disclosure counts as closed but keeps its state.
    view.setColorNumber(CN::SingleColor);
    // One role still uses the triple row, but without its disclosure, so the two extra rows go as
    // well.
    EXPECT_EQ(shown(view), (Shown{true, false, false, false, false, false}));
    view.setColorNumber(CN::DoubleColor);
    EXPECT_EQ(shown(view), (Shown{false, true, false, false, false, false}));
    view.setColorNumber(CN::TripleColor);
    // The extra rows come back without another click, because the disclosure was left open.
    EXPECT_EQ(shown(view), (Shown{true, false, true, true, true, false}));
    EXPECT_EQ(view.outlineLabel->text(), QStringLiteral("Outline"));
    EXPECT_EQ(view.backgroundLabel->text(), QStringLiteral("Background"));
    EXPECT_EQ(view.tripleColorLabel->text(), QStringLiteral("Color"));

    // The two-colour row's sub colour is the background role.
    view.setColorNumber(CN::DoubleColor);
    // The role decides which widget is written: with two roles, setBackgroundButtonColor below
    // lands on the sub button.
    EXPECT_EQ(view.swatch(ColorSelectView::Role::Background), view.doubleColorSubButton);
    view.setBackgroundButtonColor(Qt::blue);
    EXPECT_EQ(view.doubleColorSubButton->buttonColor(), QColor(Qt::blue));
    EXPECT_TRUE(background.empty());

    view.setTripleColorItemWidth(64);
    EXPECT_EQ(view.tripleColorItemWidth(), 64);
    // The width goes to both the swatch and the menu, whichever of them is in use.
    EXPECT_EQ(view.tripleColorMainButton->width(), 64);
    EXPECT_EQ(view.tripleColorMainPopUp->width(), 64);
}

TEST_F(ColorSelectViewTest, ShowModesSwitchBetweenSwatchesMenusAndNothing) {
    showMode(NCWShowMode::FullColor);
    EXPECT_TRUE(view.isVisibleTo(nullptr) || !view.isHidden());
    // isHidden tells whether a widget was hidden explicitly, so it works here where no window is
    // shown; isVisible would be false for both.
    EXPECT_FALSE(view.tripleColorMainButton->isHidden());
    EXPECT_TRUE(view.tripleColorMainPopUp->isHidden());
    EXPECT_EQ(view.tripleColorMainPopUp->count(), 0);
    view.resize(260, 90);
    view.tripleColorDisclosure->click();
    view.setMainButtonColor(Qt::red);
    keepScreenshot(view.grab().toImage(), QStringLiteral("ColorSelectView_Full"));

    showMode(NCWShowMode::PrintColor);
    EXPECT_FALSE(view.isHidden());
    EXPECT_EQ(view.currentSelectMode(), SM::Menu);
    EXPECT_TRUE(view.tripleColorMainButton->isHidden());
    EXPECT_FALSE(view.tripleColorMainPopUp->isHidden());
    for (QComboBox* p : {view.tripleColorMainPopUp, view.tripleColorOutlinePopUp, view.tripleColorBackgroundPopUp})
        EXPECT_EQ(p->count(), 3);
    keepScreenshot(view.grab().toImage(), QStringLiteral("ColorSelectView_Menu"));

    // Monochrome hides the selector and keeps the mode; staying in menus keeps the old items.
    showMode(NCWShowMode::Mono, NCWMedia::HV_29mm);
    EXPECT_TRUE(view.isHidden());
    EXPECT_EQ(view.currentSelectMode(), SM::Menu);
    showMode(NCWShowMode::PrintColor, NCWMedia::HV_29mm);
    EXPECT_FALSE(view.isHidden());
    // Three rows were built for the 62 mm medium and are still there at 29 mm, since the mode
    // stayed Menu throughout and nothing was rebuilt.
    EXPECT_EQ(view.tripleColorMainPopUp->count(), 3);
    // Through the swatches and back the menus are built anew.
    showMode(NCWShowMode::FullColor, NCWMedia::HV_29mm);
    showMode(NCWShowMode::PrintColor, NCWMedia::HV_29mm);
    // Going through FullColor left Menu mode, so entering it again builds the rows for the 29 mm
    // medium, which gives two.
    EXPECT_EQ(view.tripleColorMainPopUp->count(), 2);
    showMode(NCWShowMode::UnKnown);
    EXPECT_TRUE(view.isHidden());
}

// In menu mode a colour is stored as the selected row, so setting one means searching for a row of
// that colour. Red is row 1, and the colour for multiple values is row 2.
TEST_F(ColorSelectViewTest, MenuColoursAreWrittenSilentlyAndPicksCallTheirRole) {
    showMode(NCWShowMode::PrintColor);
    view.setMainButtonColor(Qt::red);
    EXPECT_EQ(view.tripleColorMainPopUp->currentIndex(), 1);
    EXPECT_EQ(view.mainButtonColor(), QColor(Qt::red));
    view.setMainButtonColor(QColor(1, 2, 3));
    EXPECT_EQ(view.tripleColorMainPopUp->currentIndex(), 0) << "a colour without a row selects the first";
    // 0.999 of red is 254, no longer the medium's red.
    view.setMainButtonColor(QColor::fromRgbF(0.999f, 0.f, 0.f));
    // The match is exact: a red of 254 instead of 255 finds no row and falls back to row 0.
    EXPECT_EQ(view.tripleColorMainPopUp->currentIndex(), 0);
    view.setOutlineButtonColor(toQColor(ColorSelectView::MultipleValueColor()));
    EXPECT_EQ(view.tripleColorOutlinePopUp->currentIndex(), 2);
    EXPECT_TRUE(main.empty() && outline.empty() && background.empty());

    // QComboBox sends activated for a user's choice and not for a change made from code, which is
    // why the writes above stayed silent. Emitting it by hand does not itself move the current
    // row.
    emit view.tripleColorBackgroundPopUp->activated(1);
    ASSERT_EQ(background.size(), 1u);
    EXPECT_EQ(background[0], QColor(Qt::red));
    EXPECT_EQ(view.tripleColorBackgroundPopUp->currentIndex(), 1);
    EXPECT_TRUE(main.empty() && outline.empty());

    view.setEnableOutlineButton(false);
    EXPECT_FALSE(view.enableOutlineButton());
    // The swatch and the label are disabled too, although the menu is the control now in use, so
    // the state holds when the mode changes below.
    EXPECT_FALSE(view.tripleColorOutlineButton->isEnabled());
    EXPECT_FALSE(view.outlineLabel->isEnabled());
    view.setSelectMode(SM::Full);
    EXPECT_FALSE(view.enableOutlineButton());

    // A swatch pick reaches its role's callback.
    view.tripleColorOutlineButton->setEnabled(true);
    // The delegate method is called directly, with no palette opened, so the button must handle a
    // pick without using its sender.
    view.tripleColorOutlineButton->colorPaletteViewControllerDidSelect(nullptr, Qt::green);
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_EQ(outline[0], QColor(Qt::green));
}
