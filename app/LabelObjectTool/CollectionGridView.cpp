/*
 * Lays out a scrolling grid of equal cells with widgets only for the rows in view. reloadData()
 * takes the count and marks the shown cells stale; layoutItems() works out the wanted indexes from
 * the scroll offset, pools the other widgets, and fills new or stale cells through configureItem.
 * Scrolling and resizing run the same pass but mark nothing stale, so cells that stay in view are
 * only moved. The selection is held by index and copied to the visible widgets, so it outlasts a
 * cell's time on screen.
 */
#include "CollectionGridView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <utility>

CollectionViewItem::CollectionViewItem(QWidget* parent) : QWidget(parent) {}

void CollectionViewItem::setImage(const QImage& image, const QSize& size) {
    if (image.isNull()) return;
    // Scaled when painted: cells filled but never painted cost no scaling.
    image_ = image;
    imageBounds_ = size;
    update();
}

void CollectionViewItem::clearImage() {
    image_ = QImage();
    update();
}

void CollectionViewItem::setSelected(bool selected) {
    // The grid sets this on all visible cells at each selection change; only those that differ are
    // repainted.
    if (selected_ == selected) return;
    selected_ = selected;
    update();
}

void CollectionViewItem::setBackgroundColor(const QColor& color) {
    if (background_ == color) return;
    background_ = color;
    update();
}

void CollectionViewItem::setSelectionColor(const QColor& color) {
    if (selectionColor_ == color) return;
    selectionColor_ = color;
    update();
}

void CollectionViewItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), displayedColor());
    if (image_.isNull()) return;
    // Fitted into the bounds it was given and a 2-point margin, centred.
    const QRect inner = rect().adjusted(2, 2, -2, -2);
    // A 200x100 image with 60x60 bounds in a 70x70 cell: the inner area is 66x66, the limit 60x60,
    // the result 60x30. Smaller images are enlarged to the limit too.
    QRect target(QPoint(0, 0), image_.size().scaled(imageBounds_.boundedTo(inner.size()), Qt::KeepAspectRatio));
    target.moveCenter(inner.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image_);
}

CollectionGridView::CollectionGridView(const Metrics& metrics, QWidget* parent)
    : QAbstractScrollArea(parent), metrics_(metrics) {
    // Both are divisors in the layout and hit testing, so they must be at least 1. columnPitch is
    // clamped where it divides, in indexAt().
    metrics_.columns = std::max(1, metrics_.columns);
    metrics_.rowPitch = std::max(1, metrics_.rowPitch);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // About a third of a row per step, 26 for a pitch of 75; the added 1 keeps it above zero for
    // tiny pitches.
    verticalScrollBar()->setSingleStep(metrics_.rowPitch / 3 + 1);
}

int CollectionGridView::contentHeight() const {
    if (count_ <= 0) return 0;
    // Rounded up, and the last row counts with its cell height instead of a full pitch. Seven
    // cells with the default metrics make 3 rows and 24 + 150 + 70 = 244.
    const int rows = (count_ + metrics_.columns - 1) / metrics_.columns;
    return metrics_.topMargin * 2 + (rows - 1) * metrics_.rowPitch + metrics_.cellSize.height();
}

QPoint CollectionGridView::originOfItem(int index) const {
    const int row = index / metrics_.columns;
    const int column = index % metrics_.columns;
    return {metrics_.leftMargin + column * metrics_.columnPitch, metrics_.topMargin + row * metrics_.rowPitch};
}

int CollectionGridView::contentOffsetY() const { return verticalScrollBar()->value(); }

void CollectionGridView::scrollToPoint(const QPoint& point) { verticalScrollBar()->setValue(point.y()); }

void CollectionGridView::scrollToItemIfNeeded(int index) {
    if (index < 0 || index >= count_) return;
    const int top = originOfItem(index).y();
    const int offset = contentOffsetY();
    // The scroll bar limits the value to its range, so a row near the end may come to rest below
    // the top.
    if (top >= offset && top + metrics_.cellSize.height() <= offset + viewport()->height()) return;
    scrollToPoint({0, top});
}

void CollectionGridView::updateScrollRange() {
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(std::max(1, viewport()->height()));
    bar->setRange(0, std::max(0, contentHeight() - viewport()->height()));
}

void CollectionGridView::reloadData() {
    // Left shown where they stand: each cell still wanted is filled again in
    // place (no cell moves, so nothing but its content is redrawn), and only
    // those left over are hidden.
    for (const auto& entry : visible_) stale_.insert(entry.first);
    // Count, selection and anchor are settled before the scroll range: a shorter range can move
    // the bar, which runs layoutItems() at once through scrollContentsBy().
    count_ = numberOfItems ? std::max(0, numberOfItems()) : 0;
    std::erase_if(selection_, [this](int index) { return index >= count_; });
    if (anchor_ >= count_) anchor_ = -1;
    updateScrollRange();
    layoutItems();
}

void CollectionGridView::layoutItems() {
    const int offset = contentOffsetY();
    const int height = viewport()->height();
    const int cellHeight = metrics_.cellSize.height();
    // A starting row at or before the first visible one. With default metrics and offset 200 it is
    // (200 - 12 - 70) / 75 = 1; row 1 ends at 157 and is skipped below, so row 2 is the first
    // wanted.
    int firstRow = std::max(0, (offset - metrics_.topMargin - cellHeight) / metrics_.rowPitch);
    std::set<int> wanted;
    for (int row = firstRow;; ++row) {
        const int top = metrics_.topMargin + row * metrics_.rowPitch;
        if (top >= offset + height || row * metrics_.columns >= count_) break;
        if (top + cellHeight <= offset) continue;
        for (int column = 0; column < metrics_.columns; ++column) {
            const int index = row * metrics_.columns + column;
            if (index < count_) wanted.insert(index);
        }
    }
    // Widgets leaving the view are pooled first, so the next loop can reuse them before making new
    // ones.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        it->second->hide();
        pool_.push_back(it->second);
        it = visible_.erase(it);
    }
    for (int index : wanted) {
        CollectionViewItem* item = nullptr;
        bool fill = false;
        if (auto it = visible_.find(index); it != visible_.end()) {
            item = it->second;
            // A cell already shown is filled again only if a reload marked it; otherwise it just
            // gets its new position.
            fill = stale_.erase(index) > 0;
        } else {
            if (!pool_.empty()) {
                item = pool_.back();
                pool_.pop_back();
            } else {
                item = makeItem ? makeItem(viewport()) : new CollectionViewItem(viewport());
                // The geometry below is in viewport coordinates, so the cell must be a child of
                // the viewport whatever parent makeItem gave it. makeItem must not return null.
                item->setParent(viewport());
                ++madeItems_;
            }
            visible_[index] = item;
            fill = true;
        }
        // Placed before it is filled: a cell fits its content to its size.
        item->setGeometry(QRect(originOfItem(index) - QPoint(0, offset), metrics_.cellSize));
        if (fill) {
            // A reused widget still carries the state of its former index. It is set before
            // configureItem, which can therefore read it.
            item->setSelected(selection_.count(index) > 0);
            if (configureItem) configureItem(*item, index);
        }
        item->show();
    }
    // Marks for indexes that left the view can go too: a cell coming from the pool is filled in
    // any case.
    stale_.clear();
    for (CollectionViewItem* item : pool_) item->hide();
}

CollectionViewItem* CollectionGridView::itemAt(int index) const {
    auto it = visible_.find(index);
    return it == visible_.end() ? nullptr : it->second;
}

int CollectionGridView::indexAt(const QPoint& point) const {
    const int y = point.y() + contentOffsetY() - metrics_.topMargin;
    const int x = point.x() - metrics_.leftMargin;
    // Tested before dividing, because integer division rounds towards zero and -5 / 75 would count
    // as the first row or column.
    if (x < 0 || y < 0) return -1;
    const int row = y / metrics_.rowPitch;
    const int column = x / std::max(1, metrics_.columnPitch);
    // The remainders reject the gaps. With default metrics, unscrolled, (85, 100) gives x 79 and y
    // 88, so row 1, column 1, index 4; (78, 20) gives x 72 in a cell 70 wide, so -1.
    if (column >= metrics_.columns || y - row * metrics_.rowPitch >= metrics_.cellSize.height() ||
        x - column * metrics_.columnPitch >= metrics_.cellSize.width())
        return -1;
    const int index = row * metrics_.columns + column;
    return index < count_ ? index : -1;
}

// Indexes outside the current count are dropped, so a selection set before the first reloadData()
// comes out empty. The anchor of a later Shift click is not moved.
void CollectionGridView::setSelectionIndexes(const std::set<int>& indexes) {
    selection_.clear();
    for (int index : indexes)
        if (index >= 0 && index < count_) selection_.insert(index);
    showSelection();
}

void CollectionGridView::showSelection() {
    for (auto& [index, item] : visible_) item->setSelected(selection_.count(index) > 0);
}

// A Shift click adds the range from the anchor to what is selected and keeps the anchor. With
// anchor 2 and {2}, Shift on 5 gives {2, 3, 4, 5}; a plain click on 3 then adds nothing, removes
// 2, 4 and 5, and moves the anchor to 3.
void CollectionGridView::clickItem(int index, Qt::KeyboardModifiers modifiers) {
    if (index < 0 || index >= count_) return;
    std::set<int> proposed;
    if (multipleSelection_ && (modifiers & Qt::ShiftModifier) && anchor_ >= 0) {
        proposed = selection_;
        for (int i = std::min(anchor_, index); i <= std::max(anchor_, index); ++i) proposed.insert(i);
    } else {
        proposed = {index};
    }
    std::set<int> added;
    std::set_difference(proposed.begin(), proposed.end(), selection_.begin(), selection_.end(),
                        std::inserter(added, added.end()));
    // A refusal leaves selection and anchor untouched, so nothing is deselected either. A click
    // that only removes indexes is not asked about.
    if (!added.empty() && shouldSelect && !shouldSelect(added)) return;
    std::set<int> removed;
    std::set_difference(selection_.begin(), selection_.end(), proposed.begin(), proposed.end(),
                        std::inserter(removed, removed.end()));
    if (!(modifiers & Qt::ShiftModifier) || anchor_ < 0) anchor_ = index;
    selection_ = proposed;
    showSelection();
    // The new selection is stored and shown before the delegate hears of it, removals first, so a
    // callback reading selectionIndexes() gets the final set.
    if (!removed.empty() && didDeselect) didDeselect(removed);
    if (!added.empty() && didSelect) didSelect(added);
}

void CollectionGridView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The range comes first, since it may change the offset that the layout reads.
    updateScrollRange();
    layoutItems();
}

// The deltas are not needed: layoutItems() places each cell from the absolute offset.
void CollectionGridView::scrollContentsBy(int, int) { layoutItems(); }

void CollectionGridView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    const int index = indexAt(event->position().toPoint());
    if (index < 0 && emptySelection_ && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) &&
        !selection_.empty()) {
        const std::set<int> removed = std::exchange(selection_, {});
        anchor_ = -1;
        showSelection();
        if (didDeselect) didDeselect(removed);
        return;
    }
    // An index of -1 may arrive here and is ignored by clickItem().
    clickItem(index, event->modifiers());
}
