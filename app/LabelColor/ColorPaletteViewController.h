#pragma once
// The preset colours a colour swatch offers: seven rows of seven cells, 48
// colours and, last, the cell that opens the shared colour dialog instead.
// It is a pop-up below its button; a click outside closes it.
#include <QColor>
#include <QLabel>
#include <QWidget>

#include <optional>
#include <vector>

inline constexpr int colorPaletteAllRow = 7;
inline constexpr int colorPaletteAllColumn = 7;

class ColorPaletteViewController;

class ColorPaletteViewControllerDelegate {
public:
    virtual ~ColorPaletteViewControllerDelegate() = default;
    virtual void colorPaletteViewControllerDidSelect(ColorPaletteViewController* palette, const QColor& color) = 0;
    virtual void colorPaletteViewControllerDidLaunchColorPanel(ColorPaletteViewController* palette) = 0;
};

// One cell: its background is the cell's colour; the image view is empty
// except on the colour-dialog cell.
class ColorPaletteCollectionViewItem : public QWidget {
    Q_OBJECT
public:
    explicit ColorPaletteCollectionViewItem(QWidget* parent = nullptr);

    QLabel* colorPaletteImageView() const { return colorPaletteImageView_; }
    // None until the palette paints the cell; transparent on the dialog cell.
    const std::optional<QColor>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* colorPaletteImageView_;
    std::optional<QColor> backgroundColor_;
};

class ColorPaletteViewController : public QWidget {
    Q_OBJECT
public:
    explicit ColorPaletteViewController(QWidget* parent = nullptr);

    // The delegate must outlive the palette (the button that opens one owns it).
    ColorPaletteViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(ColorPaletteViewControllerDelegate* delegate) { delegate_ = delegate; }

    int countAtEnd() const { return countAtEnd_; }
    static int numberOfItems() { return colorPaletteAllRow * colorPaletteAllColumn; }
    static QColor getItemCGColor(int item);
    ColorPaletteCollectionViewItem* item(int index) const;

    // A click on the cell: a colour goes to the delegate and the palette stays
    // open; the last cell launches the dialog and closes the palette.
    void didSelectItem(int index);

    // Shows the palette under `anchor`, aligned with its left edge.
    void popUp(QWidget* anchor);

private:
    ColorPaletteViewControllerDelegate* delegate_ = nullptr;
    const int countAtEnd_ = colorPaletteAllRow * colorPaletteAllColumn - 1;
    std::vector<ColorPaletteCollectionViewItem*> items_;
};
