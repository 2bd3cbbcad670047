// The scale pop-up, zoom control and the View menu's zoom, ruler and unit
// commands, over real windows.
#include "AppDelegate.h"
#include "AppPreferences.h"
#include "Document/DocumentController.h"
#include "LabelRuler/LabelViewParameter.h"
#include "MainWindow/MainWindowController.h"
#include "NCWNgx.h"

#include <QAction>
#include <QComboBox>
#include <QTemporaryDir>
#include <QToolButton>

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

class ZoomCommands : public DocumentWindowTest {
protected:
    void select(const QString& title) {
        const int index = window->scalePopupButton->findText(title);
        ASSERT_GE(index, 0) << title.toStdString();
        window->scalePopupButton->setCurrentIndex(index);
        window->changeScale(nullptr);
    }
};

}  // namespace

TEST_F(ZoomCommands, ScaleItemsSetTheDocumentAndTheStoredScale) {
    EXPECT_EQ(window->scalePopupButton->currentText(), QStringLiteral("150%"));
    select(QStringLiteral("75%"));
    EXPECT_DOUBLE_EQ(document->scale(), 0.75);
    EXPECT_EQ(AppPreferences::Label::scale(), 75);
    // A title without leading digits changes nothing.
    QAction odd(QStringLiteral("Fit"));
    window->changeScale(&odd);
    EXPECT_DOUBLE_EQ(document->scale(), 0.75);
    EXPECT_EQ(window->scalePopupButton->currentText(), QStringLiteral("75%"));
    // A window opened later starts at the stored scale; this one keeps its own.
    MainWindowController later;
    EXPECT_EQ(later.scalePopupButton->currentText(), QStringLiteral("75%"));
    later.view_ActualSize(nullptr);
    EXPECT_DOUBLE_EQ(document->scale(), 0.75);
}

TEST_F(ZoomCommands, ZoomStepsStopAtTheEnds) {
    QComboBox* popup = window->scalePopupButton;
    popup->setCurrentIndex(1);
    window->changeScale(nullptr);
    EXPECT_FALSE(window->zoomOutButton->isEnabled());
    const double atOne = document->scale();
    window->view_ZoomOut(nullptr);
    EXPECT_EQ(popup->currentIndex(), 1);
    EXPECT_DOUBLE_EQ(document->scale(), atOne);
    window->view_ZoomIn(nullptr);
    EXPECT_EQ(popup->currentIndex(), 2);
    EXPECT_TRUE(window->zoomOutButton->isEnabled());

    popup->setCurrentIndex(popup->count() - 1);
    window->changeScale(nullptr);
    EXPECT_FALSE(window->zoomInButton->isEnabled());
    window->zoomInButton->setEnabled(true);
    window->zoomInButton->click();
    EXPECT_EQ(popup->currentIndex(), popup->count() - 1);
    window->zoomOutButton->click();
    EXPECT_EQ(popup->currentIndex(), popup->count() - 2);

    window->view_ActualSize(nullptr);
    EXPECT_EQ(popup->currentText(), QStringLiteral("100%"));
    EXPECT_DOUBLE_EQ(document->scale(), 1.0);
    EXPECT_EQ(window->zoomOutButton->isEnabled(), popup->currentIndex() != 1);
}

TEST_F(ZoomCommands, RulersAndUnitChangeForEveryWindow) {
    MainWindowController second;
    second.show();
    window->show();
    const bool rulers = AppPreferences::Label::isNeedShowRulers();
    window->showOrHideRulers(nullptr);
    EXPECT_EQ(AppPreferences::Label::isNeedShowRulers(), !rulers);
    second.showOrHideRulers(nullptr);
    EXPECT_EQ(AppPreferences::Label::isNeedShowRulers(), rulers);

    QAction unitItem;
    window->changeUnitMenuItem = &unitItem;
    AppPreferences::Label::setLabelUnit(LabelDisplayUnit::millimeter);
    window->toggleUnit(nullptr);
    EXPECT_EQ(AppPreferences::Label::labelUnit(), LabelDisplayUnit::inch);
    EXPECT_EQ(unitItem.text(), QStringLiteral("Unit to mm"));
    second.toggleUnit(nullptr);
    EXPECT_EQ(AppPreferences::Label::labelUnit(), LabelDisplayUnit::millimeter);
    window->changeUnitLanguage();
    EXPECT_EQ(unitItem.text(), QStringLiteral("Unit to inch"));
    window->changeUnitMenuItem = nullptr;
}
