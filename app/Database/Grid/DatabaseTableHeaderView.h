#pragma once
// The record grid's header: a click on a field title sorts by it (again:
// reverses), a press on a divider resizes as a plain header does, and a drag
// from a field title carries the field's name (text/plain) out of the grid.
// It works on its own grid's document, never on whichever window is current.
#include <QHeaderView>
#include <QPixmap>
#include <QString>

#include <functional>

class DatabaseTableViewController;
class QDrag;

class DatabaseTableHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit DatabaseTableHeaderView(DatabaseTableViewController& grid, QWidget* parent = nullptr);

    // The drag of the field shown in a column, or none for the record-number
    // column and columns without a field. It carries the name twice: as
    // text/plain for any other drop target, and under fieldMimeType, by which
    // the canvas tells a field from a dropped text even where the platform
    // names no drag source.
    QDrag* makeFieldDrag(int column);
    static constexpr const char* fieldMimeType = "application/x-nuvex-database-field";
    // A dotted outline of the size given (the drag image).
    static QPixmap outlinePixmap(QSize size);
    // Runs a started drag; tests put their own in (QDrag::exec blocks).
    static std::function<Qt::DropAction(QDrag&)> runDrag;

    bool isOnDivider(int x) const;
    void clickToSort(int column);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    DatabaseTableViewController& grid_;
    bool resizing_ = false;
    bool dragged_ = false;
};
