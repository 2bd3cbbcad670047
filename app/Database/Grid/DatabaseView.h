#pragma once
// The drop target of the database panes: takes a dragged file list
// (text/uri-list) whose first path ends in .csv or .txt, in any letter case,
// while no modal window and no window-modal dialog of its window is up.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QMimeData;
class DatabaseView;

class DatabaseViewDelegate {
public:
    virtual ~DatabaseViewDelegate() = default;
    virtual void databaseViewDidDetect(DatabaseView& view, const QMimeData& data) = 0;
};

class DatabaseView : public QWidget {
    Q_OBJECT
public:
    explicit DatabaseView(QWidget* parent = nullptr);

    // A QObject that implements DatabaseViewDelegate; held weakly.
    void setDelegate(QObject* delegate) { delegate_ = delegate; }

    // The first dropped path, when the data carries a file list with one.
    static std::optional<QString> firstPath(const QMimeData* data);
    // Whether a drag of this data is offered the copy operation.
    static bool acceptsFiles(const QMimeData* data);
    bool isActable() const;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPointer<QObject> delegate_;
};
