#pragma once
// One tile of the layout gallery: a rounded thumbnail, a title and a size
// text. A press veils the thumbnail while the pointer is over it, and a release
// while veiled runs the tile's action: each press and release is one click.
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

// The thumbnail, drawn scaled in its ratio to fit, its corners cut round.
class LayoutThumbnailView : public QWidget {
public:
    using QWidget::QWidget;
    void setImage(const std::optional<QImage>& image);
    const std::optional<QImage>& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QImage> image_;
};

class LayoutCollectionViewItem : public QWidget {
    Q_OBJECT
public:
    static constexpr double LayoutCollectionItemRadius = 8.0;
    static const QColor& LayoutCollectionItemHilightColor();
    // The tile's fixed size and its thumbnail's area.
    static QSize tileSize() { return {164, 196}; }

    explicit LayoutCollectionViewItem(QWidget* parent = nullptr);

    LayoutThumbnailView* imageView() const { return imageView_; }
    QLabel* textField() const { return textField_; }
    QLabel* sizeTextField() const { return sizeTextField_; }
    QWidget* highlightView() const { return highlightView_; }
    // Tests take the image view away to see a tile without one.
    void removeImageView();

    std::function<void()> action;

    // Framed as the tile the keyboard stands on.
    void setCurrent(bool on);
    bool isCurrent() const { return current_; }

    void initViewSettings();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void updateHighLight(const QPointF& point);

    QPointer<LayoutThumbnailView> imageView_;
    QLabel* textField_;
    QLabel* sizeTextField_;
    QWidget* highlightView_;
    bool current_ = false;
};
