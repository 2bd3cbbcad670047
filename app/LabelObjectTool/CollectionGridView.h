#pragma once
// The editor's one thumbnail grid: fixed-size cells in rows of a fixed pitch,
// cell widgets only for the rows on screen, reused as the grid scrolls. Every
// gallery and gallery panel fills one through its callbacks.
#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <QSize>

#include <functional>
#include <map>
#include <set>
#include <vector>

// One cell: a picture, a background and a selected state the grid sets.
class CollectionViewItem : public QWidget {
    Q_OBJECT
public:
    explicit CollectionViewItem(QWidget* parent = nullptr);

    // The picture shown within `size` points; a null image leaves the previous one.
    void setImage(const QImage& image, const QSize& size);
    void clearImage();
    bool hasImage() const { return !image_.isNull(); }
    const QImage& image() const { return image_; }

    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    QColor backgroundColor() const { return background_; }
    void setBackgroundColor(const QColor& color);
    QColor selectionColor() const { return selectionColor_; }
    void setSelectionColor(const QColor& color);
    // What the cell paints: the selection colour while selected.
    QColor displayedColor() const { return selected_ ? selectionColor_ : background_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Painted by the cell itself: a label per cell cost more than the preview.
    QImage image_;
    QSize imageBounds_;
    bool selected_ = false;
    QColor background_ = Qt::transparent;
    QColor selectionColor_ = QColor(127, 159, 245);
};

class CollectionGridView : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct Metrics {
        QSize cellSize{70, 70};
        int columns = 3;
        int rowPitch = 75;
        int topMargin = 12;
        int leftMargin = 6;
        int columnPitch = 75;
    };

    explicit CollectionGridView(const Metrics& metrics, QWidget* parent = nullptr);

    const Metrics& metrics() const { return metrics_; }

    // Data source: how many cells, a new cell widget, and filling a cell for an index.
    std::function<int()> numberOfItems;
    std::function<CollectionViewItem*(QWidget* parent)> makeItem;
    std::function<void(CollectionViewItem& item, int index)> configureItem;
    // Delegate: asked before indexes are added to the selection (false refuses
    // them), then told of what left and what joined it. Only clicks call them.
    std::function<bool(const std::set<int>& indexes)> shouldSelect;
    std::function<void(const std::set<int>& indexes)> didSelect;
    std::function<void(const std::set<int>& indexes)> didDeselect;

    void setAllowsMultipleSelection(bool on) { multipleSelection_ = on; }
    bool allowsMultipleSelection() const { return multipleSelection_; }
    // Whether a click between or beyond the cells clears the selection.
    void setAllowsEmptySelection(bool on) { emptySelection_ = on; }
    bool allowsEmptySelection() const { return emptySelection_; }

    // Asks the data source again for the count and every cell on screen.
    void reloadData();
    int count() const { return count_; }

    // The cell on screen for an index; none for one scrolled out of view.
    CollectionViewItem* itemAt(int index) const;
    // The index under a point of the viewport, -1 between or beyond cells.
    int indexAt(const QPoint& viewportPoint) const;
    // Where the cell's top-left lies in the grid's content, unscrolled.
    QPoint originOfItem(int index) const;
    int contentHeight() const;

    int contentOffsetY() const;
    void scrollToPoint(const QPoint& point);
    // Scrolls the cell's row to the top unless the whole cell is already on screen.
    void scrollToItemIfNeeded(int index);

    const std::set<int>& selectionIndexes() const { return selection_; }
    // Sets the selection without asking or telling the delegate.
    void setSelectionIndexes(const std::set<int>& indexes);

    // A click on a cell, as the mouse makes it.
    void clickItem(int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // Every cell widget the grid has made, on screen or waiting for reuse.
    int madeItemCount() const { return madeItems_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void updateScrollRange();
    void layoutItems();
    void showSelection();

    Metrics metrics_;
    int count_ = 0;
    bool multipleSelection_ = false;
    bool emptySelection_ = false;
    int anchor_ = -1;
    int madeItems_ = 0;
    std::set<int> selection_;
    std::map<int, CollectionViewItem*> visible_;
    std::vector<CollectionViewItem*> pool_;
    // Shown cells whose content a reload made out of date.
    std::set<int> stale_;
};
