/*
 * Draws one gallery tile and turns mouse events into a click. The child widgets let the mouse
 * through, so press, move and release reach the tile itself. The veil's visibility is the whole
 * click state: a press lays the veil over the thumbnail, moves show or hide it, and a release
 * reads it, hides it and runs the action if it was showing.
 */
#include "LayoutTemplate/LayoutCollectionViewItem.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The veil over a pressed thumbnail.
class HighlightView : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), LayoutCollectionViewItem::LayoutCollectionItemRadius,
                            LayoutCollectionViewItem::LayoutCollectionItemRadius);
        p.fillPath(path, LayoutCollectionViewItem::LayoutCollectionItemHilightColor());
    }
};

// Half-open on the far edges, as a press on the boundary should read; an
// empty frame holds nothing.
bool frameContains(const QRect& frame, const QPointF& point) {
    if (frame.isEmpty()) return false;
    // For the thumbnail at x 12 and 140 wide, 12 is inside and 152 is already outside.
    return point.x() >= frame.x() && point.y() >= frame.y() && point.x() < frame.x() + frame.width() &&
           point.y() < frame.y() + frame.height();
}

}  // namespace

void LayoutThumbnailView::setImage(const std::optional<QImage>& image) {
    image_ = image;
    update();
}

void LayoutThumbnailView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), LayoutCollectionViewItem::LayoutCollectionItemRadius,
                        LayoutCollectionViewItem::LayoutCollectionItemRadius);
    p.setClipPath(clip);
    if (!image_ || image_->isNull()) return;
    // The picture is scaled up or down to touch two opposite sides and centred between the others:
    // 280 by 120 in an area of 140 by 120 becomes 140 by 60, drawn 30 below the top.
    const QSizeF fitted = QSizeF(image_->size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
                        fitted.height());
    p.drawImage(target, *image_);
}

const QColor& LayoutCollectionViewItem::LayoutCollectionItemHilightColor() {
    static const QColor colour = QColor::fromRgbF(0, 0, 0, 0.3f);
    return colour;
}

LayoutCollectionViewItem::LayoutCollectionViewItem(QWidget* parent) : QWidget(parent) {
    setFixedSize(tileSize());
    imageView_ = new LayoutThumbnailView(this);
    imageView_->setGeometry(12, 8, 140, 120);
    textField_ = new QLabel(this);
    // Titles are names of files, folders and the service's contents: shown
    // as written, never read as markup that could draw or load something.
    textField_->setTextFormat(Qt::PlainText);
    textField_->setGeometry(4, 132, 156, 40);
    textField_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    sizeTextField_ = new QLabel(this);
    sizeTextField_->setTextFormat(Qt::PlainText);
    sizeTextField_->setGeometry(4, 172, 156, 20);
    sizeTextField_->setAlignment(Qt::AlignCenter);
    QFont small = sizeTextField_->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    sizeTextField_->setFont(small);
    sizeTextField_->setStyleSheet(QStringLiteral("color: #6b7280;"));
    // The veil lies above the thumbnail.
    highlightView_ = new HighlightView(this);
    // Events then arrive in the tile's own coordinates, the ones updateHighLight compares with the
    // veil's geometry.
    for (QWidget* child : {static_cast<QWidget*>(imageView_.data()), static_cast<QWidget*>(textField_),
                           static_cast<QWidget*>(sizeTextField_), highlightView_})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    initViewSettings();
}

// A tile without its image view still takes presses, but its veil gets an empty rectangle, so its
// action never runs by mouse.
void LayoutCollectionViewItem::removeImageView() {
    delete imageView_;
    imageView_ = nullptr;
}

// Runs at construction and again on each show, so a veil left over from a press that was cut short
// by hiding the tile is cleared. The shadow effect is made once and then reused.
void LayoutCollectionViewItem::initViewSettings() {
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect());
    if (!shadow) {
        shadow = new QGraphicsDropShadowEffect(this);
        setGraphicsEffect(shadow);
    }
    shadow->setColor(QColor::fromRgbF(0, 0, 0, 0.1f));
    shadow->setBlurRadius(1.0);
    // Qt's y runs downward: the shadow falls below the tile.
    shadow->setOffset(0, 0.5);
    highlightView_->hide();
}

void LayoutCollectionViewItem::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    initViewSettings();
}

void LayoutCollectionViewItem::setCurrent(bool on) {
    if (current_ == on) return;
    current_ = on;
    update();
}

void LayoutCollectionViewItem::paintEvent(QPaintEvent*) {
    if (!current_) return;
    // The desktop's focus colour around the whole tile, clear of the thumbnail.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(palette().color(QPalette::Highlight), 3);
    p.setPen(pen);
    // Inset by half the pen's width of 3, so the stroke covers 0 to 164 across the tile and is not
    // cut at its edges.
    p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), LayoutCollectionItemRadius,
                      LayoutCollectionItemRadius);
}

void LayoutCollectionViewItem::updateHighLight(const QPointF& point) {
    // With its window hidden the veil stays as it is, so a press there arms nothing.
    if (!window() || !window()->isVisible()) return;
    highlightView_->setVisible(frameContains(highlightView_->geometry(), point));
}

void LayoutCollectionViewItem::mousePressEvent(QMouseEvent* event) {
    // The veil is placed at the press, and later moves are tested against this same rectangle.
    highlightView_->setGeometry(imageView_ ? imageView_->geometry() : QRect());
    updateHighLight(event->position());
    event->accept();
}

void LayoutCollectionViewItem::mouseMoveEvent(QMouseEvent* event) {
    updateHighLight(event->position());
    event->accept();
}

void LayoutCollectionViewItem::mouseReleaseEvent(QMouseEvent* event) {
    // Read before the veil is hidden, since nothing else records that the press is still armed.
    const bool armed = highlightView_->isVisible();
    highlightView_->hide();
    event->accept();
    if (armed && action) {
        // The action may close the gallery that owns this tile.
        const std::function<void()> run = action;
        run();
    }
}

// Qt sends a double click in place of the second press. Without this the second release would find
// no veil, and the second of two quick clicks would be lost.
void LayoutCollectionViewItem::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }
