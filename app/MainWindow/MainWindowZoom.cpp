// The scale pop-up, the zoom control, and the View menu's zoom, ruler and
// unit commands.
#include "AppPreferences.h"
#include "LabelRuler/LabelViewController.h"
#include "MainWindow/MainWindowController.h"
#include "MenuAccessKeys.h"
#include "NGXView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QToolButton>

namespace {

// The segments of the zoom control.
enum class Zoom { minus = 0, plus = 1 };

template <typename F>
void forEachDocumentWindow(F&& f) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<MainWindowController*>(w)) f(*c);
}

}  // namespace

void MainWindowController::connectZoomControls() {
    connect(scalePopupButton, &QComboBox::activated, this,
            [this](int index) { applyScaleTitle(scalePopupButton->itemText(index)); });
    connect(zoomOutButton, &QToolButton::clicked, this, [this] { zoom(true); });
    connect(zoomInButton, &QToolButton::clicked, this, [this] { zoom(false); });
    changeZoomSegmentEnabledState();
}

void MainWindowController::changeScale(QObject* sender) {
    // A menu form of the pop-up sends its item; anything else means the pop-up's own selection.
    auto* item = qobject_cast<QAction*>(sender);
    applyScaleTitle(item ? item->text() : scalePopupButton->currentText());
}

void MainWindowController::applyScaleTitle(const QString& title) {
    // The title's leading run of decimal digits, of any script, is the
    // percentage; only one written in ASCII digits reads as a number.
    QString first;
    for (const QChar c : title) {
        if (!c.isDigit()) break;
        if (c.unicode() > 0x7F) return;
        first += c;
    }
    bool ok = false;
    const int percent = first.toInt(&ok);
    // A zero scale would draw the label at no size and divide the handle
    // size by zero.
    if (!ok || percent <= 0) return;
    const int index = scalePopupButton->findText(title);
    if (index >= 0) scalePopupButton->setCurrentIndex(index);
    changeZoomSegmentEnabledState();
    AppPreferences::Label::setScale(percent);
    if (NGXDocument* doc = currentNgxDocument()) doc->setScale(percent / 100.0);
    if (labelViewController) {
        if (NGXView* view = ngxView()) view->updateViewPort();
        labelViewController->updateScrollViewSize();
    }
    setContentNeedsDisplay();
}

void MainWindowController::zoom(bool zoomOut) {
    const int index = scalePopupButton->currentIndex() + (zoomOut ? -1 : 1);
    // Item 0 is never reached by zooming.
    const bool allowed = zoomOut ? index >= 1 : index < scalePopupButton->count();
    if (!allowed) return;
    scalePopupButton->setCurrentIndex(index);
    applyScaleTitle(scalePopupButton->currentText());
}

void MainWindowController::changeZoom(QObject* sender) {
    // The zoom control's two buttons stand for its segments.
    zoom(sender == zoomOutButton || sender->property("segment").toInt() == int(Zoom::minus));
}

void MainWindowController::view_ZoomIn(QObject*) { zoom(false); }
void MainWindowController::view_ZoomOut(QObject*) { zoom(true); }

void MainWindowController::view_ActualSize(QObject*) {
    const int index = scalePopupButton->findText(QStringLiteral("100%"));
    if (index >= 0) scalePopupButton->setCurrentIndex(index);
    applyScaleTitle(scalePopupButton->currentText());
}

void MainWindowController::changeZoomSegmentEnabledState() {
    const int index = scalePopupButton->currentIndex();
    // Zooming never reaches item 0, so there is nothing to zoom out to from
    // item 1 or from item 0 itself (a scale the pop-up still offers).
    zoomOutButton->setEnabled(index > 1);
    zoomInButton->setEnabled(index < scalePopupButton->count() - 1);
}

void MainWindowController::showOrHideRulers(QObject*) {
    AppPreferences::Label::setIsNeedShowRulers(!AppPreferences::Label::isNeedShowRulers());
    forEachDocumentWindow([](MainWindowController& c) {
        if (c.labelViewController) {
            c.labelViewController->updateScrollViewOffset();
            c.labelViewController->updateUnitFieldStatus();
        }
        c.setContentNeedsDisplay();
    });
}

void MainWindowController::toggleUnit(QObject*) {
    AppPreferences::Label::setLabelUnit(AppPreferences::Label::labelUnit() == LabelDisplayUnit::inch
                                            ? LabelDisplayUnit::millimeter
                                            : LabelDisplayUnit::inch);
    changeUnitLanguage();
    forEachDocumentWindow([](MainWindowController& c) {
        if (c.document()) c.setContentNeedsDisplay();
    });
}

void MainWindowController::setContentNeedsDisplay() {
    if (centralWidget()) centralWidget()->update();
    if (labelViewController) labelViewController->setNeedsDisplay();
}

void MainWindowController::changeUnitLanguage() {
    if (!changeUnitMenuItem) return;
    MenuAccessKeys::setTitle(*changeUnitMenuItem,
                             getString(AppPreferences::Label::labelUnit() == LabelDisplayUnit::inch
                                           ? QStringLiteral("Unit to mm")
                                           : QStringLiteral("Unit to inch")));
}
