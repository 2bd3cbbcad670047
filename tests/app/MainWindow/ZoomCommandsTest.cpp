// The scale pop-up, zoom control and the View menu's zoom, ruler and unit
// commands, over real windows.
#include "AppDelegate.h"
#include "AppPreferences.h"
#include "MenuAccessKeys.h"
#include "CommonOperateWrapper.h"
#include "LabelRuler/LabelView.h"
#include "LabelRuler/LabelViewController.h"
#include "NGXView.h"
#include "Document/DocumentController.h"
#include "LabelRuler/LabelViewParameter.h"
#include "MainWindow/MainWindowController.h"
#include "NCWNgx.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTemporaryDir>
#include <QToolButton>

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <random>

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
    // A title without leading digits changes nothing; nor does a zero scale,
    // nor leading digits that mix in another script's digits.
    for (const QString& title : {QStringLiteral("Fit"), QStringLiteral("0%"), QStringLiteral("00%"),
                                 QString::fromUtf8("7\u06621%"), QString::fromUtf8("\u0661\u0660\u0660%")}) {
        QAction odd(title);
        window->changeScale(&odd);
        EXPECT_DOUBLE_EQ(document->scale(), 0.75) << title.toStdString();
        EXPECT_EQ(AppPreferences::Label::scale(), 75) << title.toStdString();
        EXPECT_EQ(window->scalePopupButton->currentText(), QStringLiteral("75%")) << title.toStdString();
    }
    // A window opened later starts at the stored scale; this one keeps its own.
    MainWindowController later;
    EXPECT_EQ(later.scalePopupButton->currentText(), QStringLiteral("75%"));
    later.view_ActualSize(nullptr);
    EXPECT_DOUBLE_EQ(document->scale(), 0.75);
}

// Titles made of digits of several scripts, signs, spaces and percent signs:
// the scale is the title's leading run of decimal digits when it is written in
// ASCII digits and is not zero; any other title changes nothing.
TEST_F(ZoomCommands, GeneratedTitlesTakeTheirLeadingASCIIDigits) {
    std::mt19937 random(110);
    const QString alphabet = QString::fromUtf8("0123456789% x.,-+\u0661\u0662\uFF11");
    for (int run = 0; run < 1500; ++run) {
        QString title;
        const int length = int(random() % 7);
        const int letters = run % 3 == 0 ? 10 : int(alphabet.size());
        for (int i = 0; i < length; ++i) title += alphabet[int(random() % letters)];
        if (run % 4 == 0) title += QLatin1Char('%');
        select(QStringLiteral("150%"));
        int leading = 0;
        while (leading < title.size() && title[leading] >= u'0' && title[leading] <= u'9') ++leading;
        const bool otherDigitFollows = leading < title.size() && title[leading].isDigit();
        const qint64 percent = title.left(leading).toLongLong();
        const bool taken = leading > 0 && !otherDigitFollows && percent > 0;
        QAction item(title);
        window->changeScale(&item);
        const std::string seen = title.toStdString();
        EXPECT_EQ(AppPreferences::Label::scale(), taken ? percent : 150) << seen;
        EXPECT_DOUBLE_EQ(document->scale(), taken ? percent / 100.0 : 1.5) << seen;
    }
}

// A stored scale that no step of the pop-up carries (a settings file written
// by hand or by another version) is still the scale the pop-up names, and the
// steps around it keep growing, so zooming goes on from it.
TEST_F(ZoomCommands, AStoredScaleOffTheStepsIsTheOneThePopupNames) {
    struct Case {
        int stored;
        QString below, above;  // the neighbouring steps; empty at an end
    };
    for (const Case& c : {Case{33, QString(), QStringLiteral("50%")},
                          Case{125, QStringLiteral("100%"), QStringLiteral("150%")},
                          Case{5000, QStringLiteral("400%"), QString()}}) {
        AppPreferences::Label::setScale(c.stored);
        MainWindowController w;
        NGXDocument* d = DocumentController::shared().newDocument();
        w.setDocument(d);
        QComboBox* popup = w.scalePopupButton;
        const QString title = QString::number(c.stored) + QLatin1Char('%');
        EXPECT_EQ(popup->currentText(), title) << c.stored;
        EXPECT_DOUBLE_EQ(d->scale(), c.stored / 100.0);
        const int at = popup->currentIndex();
        EXPECT_EQ(at > 0 ? popup->itemText(at - 1) : QString(), c.below) << c.stored;
        EXPECT_EQ(at + 1 < popup->count() ? popup->itemText(at + 1) : QString(), c.above) << c.stored;
        DocumentController::shared().removeDocument(*d);
    }
    AppPreferences::Label::setScale(150);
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
    // The first item, chosen in the pop-up, is below every zoom step: zooming
    // out goes nowhere, so its segment is off.
    popup->setCurrentIndex(0);
    window->changeScale(nullptr);
    EXPECT_FALSE(window->zoomOutButton->isEnabled());
    window->view_ZoomOut(nullptr);
    EXPECT_EQ(popup->currentIndex(), 0);
    popup->setCurrentIndex(2);
    window->changeScale(nullptr);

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
    EXPECT_EQ(window->zoomOutButton->isEnabled(), popup->currentIndex() > 1);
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
    EXPECT_EQ(MenuAccessKeys::plainTitle(unitItem), QStringLiteral("Unit to mm"));
    second.toggleUnit(nullptr);
    EXPECT_EQ(AppPreferences::Label::labelUnit(), LabelDisplayUnit::millimeter);
    window->changeUnitLanguage();
    EXPECT_EQ(MenuAccessKeys::plainTitle(unitItem), QStringLiteral("Unit to inch"));
    window->changeUnitMenuItem = nullptr;
}

namespace {

// What a user sees of a shown window: the pixels its last paints left, not a
// fresh render, so a view that was not repainted shows its old picture.
QImage zoomShownPixels(QWidget& window) {
    QCoreApplication::processEvents();
    QTest::qWait(30);
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

bool zoomIsTickGrey(QRgb c) {
    const QRgb tick = LabelViewParameter::share().mesureForeColor.rgb();
    return std::abs(qRed(c) - qRed(tick)) < 12 && std::abs(qGreen(c) - qGreen(tick)) < 12 &&
           std::abs(qBlue(c) - qBlue(tick)) < 12;
}

}  // namespace

// At every scale, in every window and both units, the ruler's first numbered
// tick (10 mm or 1 in at the larger scales) stands over the canvas pixel where
// the label's point at that length lies, and the canvas has been repainted at
// that scale.
TEST_F(ZoomCommands, RulerTicksStayOverTheCanvasAtEveryScaleInEveryWindow) {
    AppPreferences::Label::setIsNeedShowRulers(true);
    MainWindowController second;
    NGXDocument* other = DocumentController::shared().newDocument();
    second.setDocument(other);
    for (MainWindowController* w : {window.get(), &second}) {
        w->resize(1100, 800);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    for (LabelDisplayUnit unit : {LabelDisplayUnit::millimeter, LabelDisplayUnit::inch}) {
        if (AppPreferences::Label::labelUnit() != unit) window->toggleUnit(nullptr);
        for (MainWindowController* w : {window.get(), &second}) {
            for (const char* title : {"50%", "100%", "200%", "400%"}) {
                const int index = w->scalePopupButton->findText(QString::fromLatin1(title));
                ASSERT_GE(index, 0);
                w->scalePopupButton->setCurrentIndex(index);
                w->changeScale(nullptr);
                const double zoom = w->currentNgxDocument()->scale();
                // The first numbered mark of the ruler at this scale, in millimetres.
                const double oneMark = double(LabelViewParameter::mesureUnitFor(unit, zoom)) *
                                       (unit == LabelDisplayUnit::inch ? 25.4 : 1);
                const QImage shown = zoomShownPixels(*w);
                NGXView* view = w->ngxView();
                const DRect sheet = w->currentNgxDocument()->ngx().sheet().paper().getRealSheetRect();
                // The label's left edge and its 10 mm (1 in) point, in window pixels.
                const double rucent = oneMark / 25.4 * 720;
                auto device = [&](double x, double y) {
                    const DPoint d = view->canvas.lpToDPPoint(DPoint{x, y});
                    return view->mapTo(w, QPointF(d.x, d.y));
                };
                const QPointF left = device(sheet.origin.x, sheet.origin.y);
                const QPointF mark = device(sheet.origin.x + rucent, sheet.origin.y);
                const double expected = CommonOperateWrapper::changeUnitMM(oneMark) * zoom;
                EXPECT_NEAR(mark.x() - left.x(), expected, 1.5) << title << " canvas";
                // The canvas shows the label's white up to its right edge at this scale.
                const int row = int(left.y()) + 2;
                const double width = CommonOperateWrapper::changeUnitMM(
                                          CommonOperateWrapper::rucentRectToMM(QRectF(0, 0, std::abs(sheet.size.width), 1)).width()) *
                                      zoom;
                EXPECT_EQ(qRed(shown.pixel(int(left.x() + width - 2), row)), 255) << title << " canvas white";
                EXPECT_NE(qRed(shown.pixel(int(left.x() + width + 3), row)), 255) << title << " canvas edge";
                // The ruler band above: the mark's whole tick reaches the band's top quarter.
                const QPoint band = w->labelViewController->labelView->mapTo(w, QPoint(0, 0));
                const int top = band.y() + 3;
                bool tick = false;
                for (int dx = -1; dx <= 1; ++dx) tick = tick || zoomIsTickGrey(shown.pixel(int(mark.x()) + dx, top));
                EXPECT_TRUE(tick) << title << " unit " << int(unit) << " ruler tick at the mark";
                bool halfway = false;
                const double half = (left.x() + mark.x()) / 2;
                for (int dx = -1; dx <= 1; ++dx) halfway = halfway || zoomIsTickGrey(shown.pixel(int(half) + dx, top));
                EXPECT_FALSE(halfway) << title << " unit " << int(unit) << " no whole tick half-way";
                if (::testing::Test::HasFailure()) {
                    shown.save(QStringLiteral("/tmp/ui-zoom-%1.png").arg(QString::fromLatin1(title).chopped(1)));
                    return;
                }
            }
        }
        // The unit field names the unit in every window.
        for (MainWindowController* w : {window.get(), &second})
            EXPECT_EQ(w->labelViewController->labelView->unitField->text(),
                      unit == LabelDisplayUnit::inch ? QStringLiteral("inch") : QStringLiteral("mm"));
    }
    window->toggleUnit(nullptr);
    second.hide();
    DocumentController::shared().removeDocument(*other);
}
