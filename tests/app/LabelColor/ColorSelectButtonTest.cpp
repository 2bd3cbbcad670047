// The swatch button: its colour, the palette it opens and the shared dialog.
#include "CommonOperateWrapper.h"
#include "LabelColor/ColorSelectButton.h"

#include <QColorDialog>
#include <QTest>

#include <gtest/gtest.h>

// Follows a colour from the button's palette, or from the shared colour dialog, into the swatch
// and on to the button's callback. Setting the colour from code changes the swatch alone; a pick
// changes the swatch first and then calls applyColorProc. The dialog is one object for both
// buttons, so the second test checks that its changes go to the button that launched it last.
TEST(ColorSelectButtonTest, APickRecoloursTheSwatchThenCallsBackOnce) {
    QWidget window;
    auto* button = new ColorSelectButton(&window);
    window.show();
    EXPECT_EQ(button->buttonColor(), QColor(Qt::white));
    EXPECT_DOUBLE_EQ(button->borderWidth(), 1.0 / CommonOperateWrapper::screenScale());

    // The swatch is read inside the callback, so the second colour of a pair proves that the
    // button was already recoloured when the call came.
    std::vector<std::pair<QColor, QColor>> calls;  // (colour passed, swatch at the call)
    button->applyColorProc = [&](const QColor& c) { calls.emplace_back(c, button->buttonColor()); };
    button->setButtonColor(Qt::green);
    EXPECT_EQ(button->buttonColor(), QColor(Qt::green));
    EXPECT_TRUE(calls.empty()) << "writing the colour is no pick";

    QTest::mouseClick(button, Qt::LeftButton);
    ColorPaletteViewController* palette = button->colorPalette();
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(palette->isVisible());
    // One pixel of overlap with the button's lower edge is tolerated.
    EXPECT_GE(palette->y(), button->mapToGlobal(QPoint(0, button->height())).y() - 1) << "below its button";
    QTest::mouseClick(palette->item(21), Qt::LeftButton);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, QColor(Qt::red));
    EXPECT_EQ(calls[0].second, QColor(Qt::red));
    EXPECT_EQ(button->buttonColor(), QColor(Qt::red));
    const QImage face = button->grab().toImage();
    // The middle of the face is sampled, away from the border.
    EXPECT_EQ(face.pixelColor(face.width() / 2, face.height() / 2), QColor(Qt::red));
}

TEST(ColorSelectButtonTest, TheSharedDialogServesTheLastButtonThatLaunchedIt) {
    QWidget window;
    auto* a = new ColorSelectButton(&window);
    auto* b = new ColorSelectButton(&window);
    window.show();
    int aCalls = 0;
    std::vector<QColor> bCalls;
    a->applyColorProc = [&](const QColor&) { ++aCalls; };
    b->applyColorProc = [&](const QColor& c) { bCalls.push_back(c); };
    a->setButtonColor(Qt::blue);
    b->setButtonColor(Qt::yellow);

    a->popUpColorPalette();
    // The index from countAtEnd() is the cell that starts the dialog, so no colour is picked here.
    a->colorPalette()->didSelectItem(a->colorPalette()->countAtEnd());
    QColorDialog* panel = ColorSelectButton::sharedColorPanel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->isModal());
    EXPECT_EQ(panel->currentColor(), QColor(Qt::blue));
    EXPECT_EQ(aCalls, 0) << "starting the dialog picks nothing";

    b->popUpColorPalette();
    b->colorPalette()->didSelectItem(b->colorPalette()->countAtEnd());
    EXPECT_EQ(ColorSelectButton::sharedColorPanel(), panel);
    // The same dialog now has to show yellow in place of a's blue, and doing so must not reach a's
    // callback.
    EXPECT_EQ(panel->currentColor(), QColor(Qt::yellow));
    // Changing the dialog's current colour stands for a user's choice. It must arrive at b exactly
    // once, and a must hear nothing.
    panel->setCurrentColor(QColor(10, 20, 30));
    EXPECT_EQ(aCalls, 0);
    ASSERT_EQ(bCalls.size(), 1u);
    EXPECT_EQ(bCalls[0], QColor(10, 20, 30));
    EXPECT_EQ(b->buttonColor(), QColor(10, 20, 30));
    // The dialog is shared and does not belong to this window, so it is hidden before the test
    // ends.
    panel->hide();
}
