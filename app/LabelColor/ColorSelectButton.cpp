/*
 * Draws a colour swatch and gathers picks from two sources, the button's own palette and a dialog
 * shared by all swatches. Both end in applyColor(), which stores the colour and then calls the
 * owner's callback, while setButtonColor() only stores and repaints. The dialog and the button it
 * serves are kept in two static guarded pointers, so either may be destroyed without leaving a
 * dangling one.
 */
#include "ColorSelectButton.h"

#include "CommonOperateWrapper.h"

#include <QColorDialog>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>

namespace {

QPointer<QColorDialog>& sharedPanel() {
    static QPointer<QColorDialog> panel;
    return panel;
}

QPointer<ColorSelectButton>& panelTarget() {
    static QPointer<ColorSelectButton> target;
    return target;
}

}  // namespace

ColorSelectButton::ColorSelectButton(QWidget* parent) : QAbstractButton(parent) {
    BorderColor = palette().color(QPalette::Mid);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { popUpColorPalette(); });
}

void ColorSelectButton::setButtonColor(const QColor& color) {
    // The panels give the same colour again at every change of the selection.
    if (layerColor_ == color) return;
    layerColor_ = color;
    update();
}

qreal ColorSelectButton::borderWidth() const { return BorderWidth / CommonOperateWrapper::screenScale(); }

void ColorSelectButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal border = borderWidth();
    // A pen is centred on its path, so the box is drawn in by half the border; otherwise the outer
    // half would be clipped. At a border of 1 and a width of 40 it runs from 0.5 to 39.5.
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QPainterPath path;
    path.addRoundedRect(box, ButtonRadius, ButtonRadius);
    painter.fillPath(path, buttonColor());
    painter.setPen(QPen(BorderColor, border));
    painter.drawPath(path);
}

void ColorSelectButton::popUpColorPalette() {
    if (palette_) palette_->close();
    auto* palette = new ColorPaletteViewController(this);
    palette->setAttribute(Qt::WA_DeleteOnClose);
    palette->setDelegate(this);
    palette_ = palette;
    palette->popUp(this);
}

// The swatch changes first, so a callback that reads buttonColor() gets the new colour. Picking
// the colour already shown still calls the callback.
void ColorSelectButton::applyColor(const QColor& color) {
    setButtonColor(color);
    if (applyColorProc) applyColorProc(color);
}

void ColorSelectButton::colorPaletteViewControllerDidSelect(ColorPaletteViewController*, const QColor& color) {
    applyColor(color);
}

void ColorSelectButton::colorPaletteViewControllerDidLaunchColorPanel(ColorPaletteViewController*) {
    QColorDialog* panel = sharedColorPanel();
    panelTarget() = this;
    const QColor current = buttonColor().isValid() ? buttonColor() : QColor(Qt::black);
    {
        // Starting the dialog at the swatch's colour is no pick.
        const QSignalBlocker quiet(panel);
        panel->setCurrentColor(current);
    }
    panel->show();
    panel->raise();
    panel->activateWindow();
}

void ColorSelectButton::colorDidSelect(const QColor& color) { applyColor(color); }

QColorDialog* ColorSelectButton::sharedColorPanel() {
    QPointer<QColorDialog>& panel = sharedPanel();
    if (!panel) {
        panel = new QColorDialog();
        panel->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
        panel->setModal(false);
        // Connected once, when the dialog is made. The target is looked up at each change, so
        // another button takes over without reconnecting, and with no target the change is
        // dropped.
        QObject::connect(panel, &QColorDialog::currentColorChanged, [](const QColor& color) {
            if (ColorSelectButton* target = panelTarget()) target->colorDidSelect(color);
        });
    }
    return panel;
}

ColorSelectButton* ColorSelectButton::colorPanelTarget() { return panelTarget(); }

void ColorSelectButton::clearColorPanelTarget() { panelTarget() = nullptr; }
