/*
 * Puts either the record grid or the drop pane into a window's split view and forwards menu
 * commands to the grid. The split view itself is the only state: grid() searches its children on
 * each call, so no pointer can outlast a replaced pane. Commands do nothing while the drop pane is
 * showing.
 */
#include "Database/Grid/DatabasePane.h"

#include "Database/Grid/DatabaseDragAndDropViewController.h"
#include "MenuAccessKeys.h"

#include <algorithm>

namespace DatabasePane {

void giveTheLabelTheRoom(QSplitter& split, QWidget& pane) {
    const int at = split.indexOf(&pane);
    if (at < 0) return;
    // The label keeps what the window gains; the pane below gets at most a
    // third of the height, less when it needs less.
    for (int i = 0; i < split.count(); ++i) split.setStretchFactor(i, i == at ? 0 : 1);
    // A split not yet laid out has no height, so 600 stands in. For a height of 900 and a pane
    // that wants 400, the pane gets 300 and the label 600.
    const int total = split.height() > 0 ? split.height() : 600;
    const int below = std::min(std::max(pane.minimumSizeHint().height(), pane.sizeHint().height()), total / 3);
    QList<int> sizes;
    for (int i = 0; i < split.count(); ++i) sizes << (i == at ? below : 0);
    // The rest goes to the first widget, or to the second when the pane itself is first. The inner
    // min keeps the index valid when the pane is alone.
    sizes[at == 0 ? std::min(1, int(sizes.size()) - 1) : 0] = std::max(1, total - below);
    split.setSizes(sizes);
}

QWidget* insertDatabaseView(QSplitter& split, NGXDocument* document, bool hasDatabase, QObject* delegate) {
    // Runs backwards because deleting a widget takes it out of the splitter and moves the later
    // ones down.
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
        giveTheLabelTheRoom(split, *grid);
        return grid;
    }
    auto* pane = new DatabaseDragAndDropViewController(&split);
    pane->delegate = delegate;
    split.addWidget(pane);
    giveTheLabelTheRoom(split, *pane);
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
    // The item's QObject parent decides the direction: any parent other than ascendingMenu, or a
    // null ascendingMenu, sorts descending.
    if (auto* g = grid(split)) g->sortTableColumn(MenuAccessKeys::plainTitle(item), ascendingMenu && item.parent() == ascendingMenu);
}

}  // namespace DatabasePane
