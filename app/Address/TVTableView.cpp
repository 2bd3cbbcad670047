/*
 * Starts a row drag by hand: the press records its point and row, and a later move past the
 * platform's drag distance hands the model's data for that row to a QDrag.
 */
#include "Address/TVTableView.h"

#include <QApplication>
#include <QDrag>
#include <QMouseEvent>

TVTableView::TVTableView(QWidget* parent) : QTableView(parent) {
    setSelectionMode(QAbstractItemView::NoSelection);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

void TVTableView::mousePressEvent(QMouseEvent* event) {
    pressPoint_ = event->position().toPoint();
    pressedRow_ = indexAt(pressPoint_).row();
    QTableView::mousePressEvent(event);
}

void TVTableView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || pressedRow_ < 0 || !model() ||
        (event->position().toPoint() - pressPoint_).manhattanLength() < QApplication::startDragDistance()) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(model()->mimeData({model()->index(pressedRow_, 0)}));
    // Cleared before exec, which runs until the drop, so later moves of the same press start no
    // second drag.
    pressedRow_ = -1;
    drag->exec(Qt::MoveAction);
}
