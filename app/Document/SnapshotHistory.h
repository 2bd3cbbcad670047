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
// A snapshot path in the folder: the stamp, "<<" indexes ">>", and "_(n)"
// from n = 2 while a file of that name exists.
QString freePath(const QString& folder, const QString& stamp, const QString& indexes);
// The local time as "yyyyMMdd_HHmmss" in the "en_US" locale.
QString stamp();

}  // namespace SnapshotHistory
