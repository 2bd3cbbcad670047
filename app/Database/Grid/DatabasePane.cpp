#include "Database/Grid/DatabasePane.h"

#include "Database/Grid/DatabaseDragAndDropViewController.h"

namespace DatabasePane {

QWidget* insertDatabaseView(QSplitter& split, NGXDocument* document, bool hasDatabase, QObject* delegate) {
    for (int i = split.count() - 1; i >= 0; --i) {
        QWidget* w = split.widget(i);
        if (qobject_cast<DatabaseTableViewController*>(w) || qobject_cast<DatabaseDragAndDropViewController*>(w))
            delete w;
    }
    if (hasDatabase && document && document->database) {
        auto* grid = new DatabaseTableViewController(document, &split);
        grid->setObjectName(QStringLiteral("database_tableview"));
        grid->delegate = delegate;
        split.addWidget(grid);
        return grid;
    }
    auto* pane = new DatabaseDragAndDropViewController(&split);
    pane->delegate = delegate;
    split.addWidget(pane);
    return pane;
}

DatabaseTableViewController* grid(const QSplitter* split) {
    if (!split) return nullptr;
    for (int i = 0; i < split->count(); ++i)
        if (auto* g = qobject_cast<DatabaseTableViewController*>(split->widget(i))) return g;
    return nullptr;
}

void selectRecord(const QSplitter* split, DatabaseSelectRecordType type) {
    if (auto* g = grid(split)) g->selectRecord(type);
}

void focusOnSearchString(const QSplitter* split) {
    if (auto* g = grid(split)) g->focusOnSearchString();
}

void sort(const QSplitter* split, const QAction& item, const QMenu* ascendingMenu) {
    if (auto* g = grid(split)) g->sortTableColumn(item.text(), ascendingMenu && item.parent() == ascendingMenu);
}

}  // namespace DatabasePane
