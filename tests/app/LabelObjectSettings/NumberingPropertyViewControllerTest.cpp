/*
 * Drives the numbering popover with typed text, stepper values and clicks, and checks that its own
 * controls, the stored setting and the calls to its host agree. The fixture starts each test with
 * a new popover at count 4, the value that refused input falls back to. Setting a text or stepper
 * value is followed by a direct call of the matching handler, while the box is really clicked.
 * Host just records the flags it is given, so a test can compare the whole sequence.
 */
#include "../AppTestSupport.h"
#include "AppPreferencesStore.h"
#include "LabelObjectTool/NumberingPropertyViewController.h"
#include "LabelObjectTool/TVCheckBox.h"
#include "Print/Stepper/TVStepper.h"

#include <QLabel>
#include <QLineEdit>

namespace {

class Host : public QObject, public NumberingPropertyViewControllerDelegate {
public:
    std::vector<bool> calls;
    void numberingPropertyViewController(NumberingPropertyViewController&, bool enable) override {
        calls.push_back(enable);
    }
};

class NumberingPopover : public PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        popover.updateNumberingCount(4);
    }
    void type(const QString& text) {
        popover.countTextField->setText(text);
        popover.countTextFieldDidChanged();
    }
    NumberingPropertyViewController popover;
};

TEST_F(NumberingPopover, ATypedCountIsBoundedAndStoredAtOnceAndAnythingElseIsUndone) {
    struct Case {
        const char* typed;
        int64_t count;
    };
    // Whole numbers that fit 64 bits are brought into 1 to 9999, so -3 gives 1 and 10000 gives
    // 9999. The other texts leave the old 4, including 9223372036854775808, which is one past the
    // largest signed 64-bit value and is refused, not bounded.
    const Case cases[] = {
        {"+7", 7},  {"0", 1},   {"-3", 1},   {"10000", 9999},          {"9999", 9999},
        {"a", 4},   {" 5", 4},  {"1.5", 4},  {"", 4},                  {"9223372036854775808", 4},
        {"5a", 4},  {"+", 4},   {"--2", 4},  {"-9223372036854775809", 4},
    };
    for (const Case& c : cases) {
        // Back to 4 for each row, so a refused text cannot pass on a count left by the row before.
        popover.updateNumberingCount(4);
        type(QString::fromLatin1(c.typed));
        EXPECT_EQ(popover.numberingCount, c.count) << c.typed;
        EXPECT_EQ(popover.countTextField->text(), QString::number(c.count)) << c.typed;
        EXPECT_EQ(popover.countStepper->value(), double(c.count)) << c.typed;
        EXPECT_EQ(AppPreferences::PrintSettings::numberingCount(), c.count) << c.typed;
    }
    // The stepper's steps go to the setting the same way.
    popover.countStepper->setValue(12);
    popover.countStepperDidChanged();
    EXPECT_EQ(AppPreferences::PrintSettings::numberingCount(), 12);
    EXPECT_EQ(popover.countTextField->text(), QStringLiteral("12"));
}

TEST_F(NumberingPopover, AClickNeverLeavesTheBoxMixedAndTellsTheHost) {
    Host host;
    popover.setDelegate(&host);
    popover.enableButton->setCheckState(Qt::PartiallyChecked);
    popover.enableButton->click();
    EXPECT_EQ(popover.enableButton->checkState(), Qt::Checked);
    popover.enableButton->click();
    EXPECT_EQ(popover.enableButton->checkState(), Qt::Unchecked);
    // From unchecked, a plain tri-state QCheckBox would go to the mixed state; here the third
    // click must report true.
    popover.enableButton->click();
    EXPECT_EQ(host.calls, (std::vector<bool>{true, false, true}));
    popover.resize(popover.sizeHint());
    keepScreenshot(popover.grab().toImage(), QStringLiteral("sidebar-numbering-popover"));
    // A new count tells no one.
    type(QStringLiteral("3"));
    EXPECT_EQ(host.calls.size(), 3u);
}

TEST_F(NumberingPopover, WithoutAHostOrOnceItIsGoneOnlyTheBoxChanges) {
    auto host = std::make_unique<Host>();
    popover.setDelegate(host.get());
    // The host goes while the popover still has it as delegate; delegate() must then read null, so
    // the click below has no one to call.
    host.reset();
    EXPECT_EQ(popover.delegate(), nullptr);
    popover.changeEnableButtonState(false);
    popover.enableButton->click();
    EXPECT_EQ(popover.enableButton->checkState(), Qt::Checked);
}

TEST_F(NumberingPopover, DisablingGreysTheCountAndDisclosureStoresTheNegation) {
    popover.enableEnableButton(false);
    EXPECT_FALSE(popover.enableButton->isEnabled());
    EXPECT_FALSE(popover.countTextField->isEnabled());
    EXPECT_FALSE(popover.countStepper->isEnabled());
    // The grey is a colour in the label's palette, so enabling has to take it back as well.
    EXPECT_EQ(popover.countLabel->palette().color(QPalette::WindowText), QColor(Qt::lightGray));
    popover.enableEnableButton(true);
    EXPECT_TRUE(popover.enableButton->isEnabled() && popover.countTextField->isEnabled() &&
                popover.countStepper->isEnabled());
    EXPECT_NE(popover.countLabel->palette().color(QPalette::WindowText), QColor(Qt::lightGray));

    popover.setDisclosure(true);
    // The stored value is the opposite of the argument. Checking both directions rules out a value
    // that was there before.
    EXPECT_FALSE(appprefs::boolForKey(QStringLiteral("numbering")));
    popover.setDisclosure(false);
    EXPECT_TRUE(appprefs::boolForKey(QStringLiteral("numbering")));
}

}  // namespace
