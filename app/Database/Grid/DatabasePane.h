#pragma once
// The database pane of a document window's split view, for the window to
// call: the record grid while its document has a database, else the drop
// pane; and the Database menu's commands, which reach the grid.
#include "Database/Grid/DatabaseTableViewController.h"

#include <QAction>
#include <QMenu>
#include <QSplitter>

namespace DatabasePane {

// Replaces the pane the split view holds; `delegate` (a QObject that
// implements DatabaseControllerDelegate) gets the files dropped on it.
QWidget* insertDatabaseView(QSplitter& split, NGXDocument* document, bool hasDatabase, QObject* delegate);
// Sizes the split so the label pane keeps most of the height beside `pane`.
void giveTheLabelTheRoom(QSplitter& split, QWidget& pane);
// The first record grid among the split view's panes.
DatabaseTableViewController* grid(const QSplitter* split);
// First Record, Last Record and Search.
void selectRecord(const QSplitter* split, DatabaseSelectRecordType type);
void focusOnSearchString(const QSplitter* split);
// A field item of a sort submenu: its title names the field; it sorts
// ascending when it sits in `ascendingMenu`.
void sort(const QSplitter* split, const QAction& item, const QMenu* ascendingMenu);

}  // namespace DatabasePane
