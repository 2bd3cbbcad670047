#pragma once
// Where a document's undo snapshots live: one private folder (0700) per
// document, made with mkdtemp in the application's temporary folder and
// removed with the document.
#include <QString>

namespace SnapshotHistory {

// A new private folder; empty when none could be made (snapshots then fail
// and the edits stand without undo points).
QString makeFolder();
void removeFolder(const QString& folder);
// A fresh snapshot path in the folder, reserved (created empty): the time
// stamp, the wrapped selection indexes, "_(n)" when taken, ".ngx". Empty when
// none can be reserved.
QString reservePath(const QString& folder, const QString& indexes);

}  // namespace SnapshotHistory
