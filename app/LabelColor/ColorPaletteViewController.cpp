/*
 * Lays out a pop-up grid of 49 clickable cells and turns a click into a call on the delegate. Cell
 * colours are computed from the cell's number, stored in the cell and read back from there when it
 * is clicked. That one number is the grid position, the place in items_ and the argument of
 * didSelectItem(), so the three must stay in step.
 */
#include "ColorPaletteViewController.h"

#include "Resources/NuvexResources.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kHue[colorPaletteAllColumn] = {0, 60, 120, 180, 240, 300, 360};
// Saturation and brightness are percentages by row: rows 0 to 3 gain saturation at full
// brightness, rows 4 to 6 darken at full saturation.
constexpr int kSaturation[colorPaletteAllRow] = {25, 50, 75, 100, 100, 100, 100};
constexpr int kBrightness[colorPaletteAllRow] = {100, 100, 100, 100, 75, 50, 25};
constexpr int kCellSide = 20;

}  // namespace

ColorPaletteCollectionViewItem::ColorPaletteCollectionViewItem(QWidget* parent)
    : QWidget(parent), colorPaletteImageView_(new QLabel(this)) {
    setFixedSize(kCellSide, kCellSide);
    colorPaletteImageView_->setGeometry(rect());
    colorPaletteImageView_->setAlignment(Qt::AlignCenter);
    // The image view covers the whole cell, so mouse events have to pass through it to reach the
    // cell's own handler.
    colorPaletteImageView_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ColorPaletteCollectionViewItem::setBackgroundColor(const QColor& color) {
    backgroundColor_ = color;
    update();
}

void ColorPaletteCollectionViewItem::paintEvent(QPaintEvent*) {
    if (!backgroundColor_) return;
    QPainter painter(this);
    painter.fillRect(rect(), *backgroundColor_);
}

// The click counts on release, so moving off the cell before letting go cancels it.
void ColorPaletteCollectionViewItem::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

ColorPaletteViewController::ColorPaletteViewController(QWidget* parent) : QWidget(parent, Qt::Popup) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(3);
    for (int n = 0; n < numberOfItems(); ++n) {
        auto* cell = new ColorPaletteCollectionViewItem(this);
        if (n != countAtEnd_) {
            cell->setBackgroundColor(getItemCGColor(n));
        } else {
            cell->setBackgroundColor(Qt::transparent);
            cell->colorPaletteImageView()->setPixmap(
                nuvexImage(QStringLiteral("TVColorPickerIcon"), QSize(kCellSide, kCellSide)));
        }
        connect(cell, &ColorPaletteCollectionViewItem::clicked, this, [this, n] { didSelectItem(n); });
        grid->addWidget(cell, n / colorPaletteAllColumn, n % colorPaletteAllRow);
        items_.push_back(cell);
    }
}

QColor ColorPaletteViewController::getItemCGColor(int item) {
    const int x = item % colorPaletteAllRow;
    // Item 9 gives x = 2 and y = 1: hue 120, saturation 50, brightness 100, a light green. Item 34
    // gives x = 6 and y = 4, a grey of brightness 0.2.
    const int y = item / colorPaletteAllColumn;
    // The grey column runs from white down; past black (the dialog's cell) it stays black.
    if (x == colorPaletteAllRow - 1) return QColor::fromHsvF(0, 0, std::max(0.0, 1 - 0.2 * y), 1).toRgb();
    return QColor::fromHsvF(kHue[x] / 360.0, kSaturation[y] / 100.0, kBrightness[y] / 100.0, 1).toRgb();
}

ColorPaletteCollectionViewItem* ColorPaletteViewController::item(int index) const {
    if (index < 0 || index >= int(items_.size())) return nullptr;
    return items_[size_t(index)];
}

void ColorPaletteViewController::didSelectItem(int index) {
    ColorPaletteCollectionViewItem* cell = item(index);
    if (!cell) return;
    if (index == countAtEnd_) {
        // The delegate is called before close(), because closing may also delete the palette when
        // its owner has set it to delete on close.
        if (delegate_) delegate_->colorPaletteViewControllerDidLaunchColorPanel(this);
        close();
        return;
    }
    if (!cell->backgroundColor() || !cell->backgroundColor()->isValid()) return;
    if (delegate_) delegate_->colorPaletteViewControllerDidSelect(this, *cell->backgroundColor());
}

void ColorPaletteViewController::popUp(QWidget* anchor) {
    // The size is settled before the move; the point (0, height) is the anchor's lower left
    // corner.
    adjustSize();
    move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    show();
}
