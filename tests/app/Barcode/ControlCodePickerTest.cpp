// The control-code pop-up, pressed with the mouse.
#include "Database/DatabaseJoinFieldsEditControllCodeViewController.h"

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Clicks the pop-up's buttons with the mouse and checks the three strings each click hands to the
// delegate, which this recorder keeps in click order. After that it switches the function codes on
// and off by property and checks which buttons remain usable.
struct Recorder : DatabaseJoinFieldsEditControllCodeViewControllerDelegate {
    void databaseJoinFieldsEditControllCodeViewController(DatabaseJoinFieldsEditControllCodeViewController* p,
                                                          const QString& code, const QString& db,
                                                          const QString& visible) override {
        picker = p;
        picks << QStringList{code, db, visible};
    }
    DatabaseJoinFieldsEditControllCodeViewController* picker = nullptr;
    QList<QStringList> picks;
};

}  // namespace

TEST(ControlCodePickerTest, EachButtonReportsItsCodeAndThePopupStaysOpen) {
    DatabaseJoinFieldsEditControllCodeViewController picker;
    EXPECT_TRUE(picker.windowFlags().testFlag(Qt::Popup));
    EXPECT_TRUE(picker.enableFNCButtons());
    EXPECT_FALSE(picker.enableOnlyFNC1());
    QToolButton* nul = picker.findChild<QToolButton*>(QStringLiteral("PushNUL"));
    ASSERT_TRUE(nul);
    QTest::mouseClick(nul, Qt::LeftButton);  // no delegate: nothing happens

    Recorder r;
    picker.delegate = &r;
    picker.show();
    EXPECT_EQ(picker.findChild<QToolButton*>(QStringLiteral("PushHT"))->text(), QStringLiteral("\u2409 HT"));
    // FNC1 is clicked twice on purpose: the second click must report again, which also shows that
    // the first didn't close the pop-up.
    for (const char* name : {"PushNUL", "PushDEL", "PushFNC1", "PushFNC1"})
        QTest::mouseClick(picker.findChild<QToolButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    ASSERT_EQ(r.picks.size(), 4);
    EXPECT_EQ(r.picker, &picker);
    // The code is a string of length one holding NUL, not an empty string.
    EXPECT_EQ(r.picks[0], (QStringList{QString(QChar(u'\0')), QStringLiteral("\\0"), QStringLiteral("\u2400")}));
    EXPECT_EQ(r.picks[1], (QStringList{QStringLiteral("\u007f"), QStringLiteral("\\W"), QStringLiteral("\u2421")}));
    EXPECT_EQ(r.picks[2], (QStringList{QStringLiteral("\u00d1"), QStringLiteral("\\a"), QStringLiteral("\u2460")}));
    EXPECT_EQ(r.picks[3], r.picks[2]);
    EXPECT_TRUE(picker.isVisible());
    // Counts the pop-up's tool buttons, so a code added or removed has to be reflected here.
    EXPECT_EQ(picker.findChildren<QToolButton*>().size(), 37);

    // Function codes: all, only FNC1, none; the other codes stay usable.
    picker.setProperty("enableOnlyFNC1", true);
    EXPECT_TRUE(picker.button(ControlCode::FNC1)->isEnabled());
    EXPECT_FALSE(picker.button(ControlCode::FNC2)->isEnabled());
    EXPECT_FALSE(picker.button(ControlCode::FNC4)->isEnabled());
    // enableOnlyFNC1 is still on at this point; switching all function codes off must win over it.
    picker.setProperty("enableFNCButtons", false);
    EXPECT_FALSE(picker.button(ControlCode::FNC1)->isEnabled());
    EXPECT_TRUE(picker.button(ControlCode::DEL)->isEnabled());
    EXPECT_TRUE(picker.button(ControlCode::NUL)->isEnabled());
    // The button is disabled, so the click reports nothing and the number of picks stays at 4.
    QTest::mouseClick(picker.button(ControlCode::FNC3), Qt::LeftButton);
    EXPECT_EQ(r.picks.size(), 4);
}
