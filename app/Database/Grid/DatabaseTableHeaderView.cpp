/*
 * Sorts a mouse press on the grid's header into a resize, a field drag or a sorting click. The
 * press decides on a resize, the first move with the left button down may start a drag, and a
 * release after neither is a click. resizing_ and dragged_ carry that decision from one event to
 * the next. Sorting goes through the grid's sort descriptors, dragging through its current
 * document.
 */
#include "Database/Grid/DatabaseTableHeaderView.h"

#include "Database/Grid/DatabaseTableViewController.h"
#include "Document/NGXDocument.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QImage>
#include <QStyle>

std::function<Qt::DropAction(QDrag&)> DatabaseTableHeaderView::runDrag = [](QDrag& drag) {
    return drag.exec(Qt::CopyAction);
};

DatabaseTableHeaderView::DatabaseTableHeaderView(DatabaseTableViewController& grid, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), grid_(grid) {
    // Click and move handling of the base class is off; sorting and dragging come from the mouse
    // handlers below.
    setSectionsClickable(false);
    setSectionsMovable(false);
    setMouseTracking(true);
}

void DatabaseTableHeaderView::paintEvent(QPaintEvent* event) {
    QHeaderView::paintEvent(event);
    // The grid follows the pointer for the field highlight.
    if (QWidget* w = window()) w->setMouseTracking(true);
}

// A divider can be gripped from both sides. With a margin of 4, a section from 100 to 179 counts
// at 100 to 103 and at 176 to 179; the first visible section has no divider on its left.
bool DatabaseTableHeaderView::isOnDivider(int x) const {
    const int margin = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    const int at = logicalIndexAt(x);
    if (at < 0) return false;
    const int start = sectionViewportPosition(at);
    if (x - start < margin && visualIndex(at) > 0) return true;
    return start + sectionSize(at) - x <= margin;
}

QPixmap DatabaseTableHeaderView::outlinePixmap(QSize size) {
    // One point drawn, one left out, walking round the edge.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the loops below touch only its edge.
    image.fill(Qt::transparent);
    const int w = size.width(), h = size.height();
    auto dot = [&](int x, int y) {
        // Neighbouring edge points differ by one in x + y, so the dots alternate round the corners
        // too, and a corner visited twice gets the same result.
        if ((x + y) % 2 == 0) image.setPixel(x, y, qRgba(0, 0, 0, 255));
    };
    for (int x = 0; x < w; ++x) {
        dot(x, 0);
        dot(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        dot(0, y);
        dot(w - 1, y);
    }
    return QPixmap::fromImage(image);
}

QDrag* DatabaseTableHeaderView::makeFieldDrag(int column) {
    NGXDocument* doc = grid_.currentDocument();
    if (!doc || !doc->database) return nullptr;
    const QStringList& names = doc->database->fieldName();
    if (column < 1 || column >= names.size()) return nullptr;
    auto* mime = new QMimeData;
    mime->setText(names[column]);
    mime->setData(QString::fromLatin1(fieldMimeType), names[column].toUtf8());
    auto* drag = new QDrag(this);
    // The drag takes ownership of the mime data, and the header is the drag's parent.
    drag->setMimeData(mime);
    const QSize size(sectionSize(column), height());
    drag->setPixmap(outlinePixmap(size));
    return drag;
}

void DatabaseTableHeaderView::mousePressEvent(QMouseEvent* event) {
    // Both flags start afresh with each press, since a drag can swallow the release that would
    // have cleared dragged_.
    resizing_ = false;
    dragged_ = false;
    // Only a press on a divider reaches the plain header (a resize); a press
    // on a title neither selects nor sorts.
    if (event->button() == Qt::LeftButton && isOnDivider(event->position().toPoint().x())) {
        resizing_ = true;
        QHeaderView::mousePressEvent(event);
    }
}

void DatabaseTableHeaderView::mouseMoveEvent(QMouseEvent* event) {
    if (resizing_ || !(event->buttons() & Qt::LeftButton)) {
        QHeaderView::mouseMoveEvent(event);
        return;
    }
    if (dragged_) return;
    NGXDocument* doc = grid_.currentDocument();
    if (!doc || !doc->database) return;
    doc->setHighlightFiled(std::nullopt);
    const QPoint pos = event->position().toPoint();
    const int column = logicalIndexAt(pos.x());
    QDrag* drag = makeFieldDrag(column);
    if (!drag) return;
    // Set before runDrag, which may block in an event loop of its own: a move arriving meanwhile
    // must not start a second drag. When no drag could be made the flag stays off, and the release
    // still counts as a click.
    dragged_ = true;
    // The grip point is relative to the section: a pointer at 230 over a section starting at 200
    // holds the outline 30 from its left edge.
    drag->setHotSpot(QPoint(pos.x() - sectionViewportPosition(column), pos.y()));
    runDrag(*drag);
    drag->deleteLater();
}

void DatabaseTableHeaderView::mouseReleaseEvent(QMouseEvent* event) {
    if (resizing_) {
        resizing_ = false;
        QHeaderView::mouseReleaseEvent(event);
        return;
    }
    if (dragged_) {
        dragged_ = false;
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    clickToSort(logicalIndexAt(event->position().toPoint().x()));
}

void DatabaseTableHeaderView::clickToSort(int column) {
    if (column < 0 || column >= count()) return;
    const QString key = grid_.columnIdentifier(column);
    if (key == QLatin1String(DatabaseTableModel::numberCellID)) return;
    QList<DatabaseSortDescriptor> list = grid_.sortDescriptors();
    DatabaseSortDescriptor added{key, true};
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].key != key) continue;
        // Only the leading key reverses; one further back moves to the front with its direction
        // kept. From A ascending, B descending, a click on B gives B descending, A ascending, and
        // another click makes B ascending. A key not in the list starts ascending.
        added.ascending = i == 0 ? !list[i].ascending : list[i].ascending;
        list.removeAt(i);
        grid_.setSortDescriptors(list);
        break;
    }
    list = grid_.sortDescriptors();
    list.prepend(added);
    grid_.setSortDescriptors(list);
}
