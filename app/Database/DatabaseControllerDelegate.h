#pragma once
// What a database pane tells its window: the path of a database file the user
// dropped on it. Panes hold their delegate weakly (a QPointer to the QObject
// that implements this).
#include <QString>

class DatabaseControllerDelegate {
public:
    virtual ~DatabaseControllerDelegate() = default;
    virtual void databaseControllerDidGetDropped(const QString& path) = 0;
};
