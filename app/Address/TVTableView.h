#pragma once
// The table of the insert-from-address-book sheet: rows are dragged to a new
// place (never selected), so a press and move on any row starts the drag.
// Qt draws the grid of existing rows only: it ends at the last row.
#include <QTableView>

class TVTableView : public QTableView {
    Q_OBJECT
public:
    explicit TVTableView(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPoint pressPoint_;
    int pressedRow_ = -1;
};
