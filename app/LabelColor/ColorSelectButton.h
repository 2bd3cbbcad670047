#pragma once
// A rounded swatch of one colour. A click opens the colour palette below it;
// the palette's last cell opens the one shared colour dialog, which then
// serves the button that launched it last. Every pick is shown on the swatch
// and then handed to the owner.
#include "ColorPaletteViewController.h"

#include <QAbstractButton>
#include <QColor>
#include <QPointer>

#include <functional>
#include <optional>

class QColorDialog;

class ColorSelectButton : public QAbstractButton, public ColorPaletteViewControllerDelegate {
    Q_OBJECT
public:
    explicit ColorSelectButton(QWidget* parent = nullptr);

    const qreal ButtonRadius = 4.0;
    const qreal BorderWidth = 1.0;
    QColor BorderColor;
    std::function<void(const QColor&)> applyColorProc;

    // White until a colour is set; setting it calls no one.
    QColor buttonColor() const { return layerColor_.value_or(QColor(Qt::white)); }
    void setButtonColor(const QColor& color);
    // The border is one device pixel wide.
    qreal borderWidth() const;

    void popUpColorPalette();
    // The palette open now, if any.
    ColorPaletteViewController* colorPalette() const { return palette_; }

    void colorPaletteViewControllerDidSelect(ColorPaletteViewController* palette, const QColor& color) override;
    void colorPaletteViewControllerDidLaunchColorPanel(ColorPaletteViewController* palette) override;
    // What the shared colour dialog sends while it serves this button.
    void colorDidSelect(const QColor& color);

    // The shared dialog (made on first use) and the button it serves.
    static QColorDialog* sharedColorPanel();
    static ColorSelectButton* colorPanelTarget();
    // The shared panel then changes no swatch until one launches it again.
    static void clearColorPanelTarget();

    QSize sizeHint() const override { return QSize(40, 22); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyColor(const QColor& color);

    std::optional<QColor> layerColor_;
    QPointer<ColorPaletteViewController> palette_;
};
