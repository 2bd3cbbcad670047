#pragma once
// What a label's file was, kept where only the editor writes: the file's
// stamp when it was read or last written (to notice another program's write
// before saving over it), and the copies Revert To goes back to (the label as
// it was opened and as the user last saved it).
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// A file's modification time, size and content hash.
struct FileStamp {
    QDateTime modified;
    qint64 size = -1;
    QByteArray hash;

    // None when the file cannot be read (or is not there).
    static std::optional<FileStamp> of(const QString& path);
    // The same contents: a file touched but not rewritten has not changed.
    bool sameContent(const FileStamp& other) const { return size == other.size && hash == other.hash; }
};

// The copies of one label file, in a folder of the editor's own per file
// (in the user's data folder, never beside the label), the user's alone. The
// label as opened stays while it is open and through the next opening: a
// label changed by closing its window can be had back after it is reopened.
// The label as the user last saved it (Save, Save As, the close question's
// Save) stays until the user saves it again, whatever autosaves and closes
// write over the file meanwhile.
namespace LabelVersions {

enum class Kind { Opened, Saved };

// Copies of a label neither opened nor saved for this long, and those of a
// label whose file is gone, are removed at start.
constexpr int kKeptDays = 90;

// The folder of a label file's copies; empty when there can be none.
QString folder(const QString& labelPath);
// The file was opened: a file changed since its last opening moves that
// opening's copy back a place (the one before goes) and is kept as opened.
void noteOpened(const QString& labelPath);
// The user saved the file: it is kept as the last saved.
void noteSaved(const QString& labelPath);
// The label a label file holds, by hash: every part of its package but the
// properties, which the engine stamps with the time and a count of saves at
// every write. Empty when the file is no package.
QByteArray contentHash(const QString& labelPath);
// A file saved to under a new name: copies of an earlier file of that name go.
void forget(const QString& labelPath);
// Removes the copies of labels whose file is gone and of labels left alone
// longer than kKeptDays, and whatever else lies in the store.
void removeForgotten();
// The copy Revert To offers for that kind, or none: as opened, the last
// opening's (what closing the window saved over) before this one's; as
// saved, the last explicit save.
std::optional<QString> copy(const QString& labelPath, Kind kind);
// Writes `source`'s bytes over `target` in one step: either the whole copy
// is there or the old file stays.
bool replaceWith(const QString& target, const QString& source);

}  // namespace LabelVersions
