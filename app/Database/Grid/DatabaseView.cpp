#include "Database/Grid/DatabaseView.h"

#include "Database/DatabasePathExtention.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

DatabaseView::DatabaseView(QWidget* parent) : QWidget(parent) { setAcceptDrops(true); }

std::optional<QString> DatabaseView::firstPath(const QMimeData* data) {
    if (!data || !data->hasFormat(QStringLiteral("text/uri-list"))) return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return std::nullopt;
    const QString path = urls.first().toLocalFile();
    if (path.isEmpty()) return std::nullopt;
    return path;
}

bool DatabaseView::acceptsFiles(const QMimeData* data) {
    const std::optional<QString> path = firstPath(data);
    if (!path) return false;
    // The part after the last dot of the last component, as a folder named
    // x.csv counts like a file of that name.
    QString name = QFileInfo(*path).fileName();
    if (name.isEmpty()) name = QFileInfo(QString(*path).chopped(1)).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return false;
    return databasePathExtention(name.mid(dot + 1).toLower()).has_value();
}

bool DatabaseView::isActable() const {
    if (QApplication::activeModalWidget()) return false;
    const QWidget* top = window();
    for (const QWidget* w : top->findChildren<QWidget*>())
        if (w->isWindow() && w->isVisible() && w->windowModality() != Qt::NonModal) return false;
    return true;
}

void DatabaseView::dragEnterEvent(QDragEnterEvent* event) {
    if (isActable() && acceptsFiles(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void DatabaseView::dragMoveEvent(QDragMoveEvent* event) {
    if (isActable() && acceptsFiles(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void DatabaseView::dropEvent(QDropEvent* event) {
    if (!isActable()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The window may answer a file dropped on the record grid by putting a
    // new pane in the grid's place, this view with it.
    const QPointer<DatabaseView> alive(this);
    if (auto* d = dynamic_cast<DatabaseViewDelegate*>(delegate_.data()))
        d->databaseViewDidDetect(*this, *event->mimeData());
    if (alive) update();
}
