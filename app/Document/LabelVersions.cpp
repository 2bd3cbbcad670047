#include "Document/LabelVersions.h"

#include "AppDelegate.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

std::optional<FileStamp> FileStamp::of(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return std::nullopt;
    FileStamp stamp;
    stamp.modified = QFileInfo(file).lastModified().toUTC();
    stamp.size = file.size();
    stamp.hash = hash.result();
    return stamp;
}

namespace LabelVersions {

namespace {

// This opening's copies and the last opening's.
const char* const kOpened = "opened.ngx";
const char* const kOpenedBefore = "opened-before.ngx";
const char* const kSaved = "saved.ngx";
const char* const kSavedBefore = "saved-before.ngx";

bool sameBytes(const QString& a, const QString& b) {
    const std::optional<FileStamp> x = FileStamp::of(a), y = FileStamp::of(b);
    return x && y && x->sameContent(*y);
}

quint32 le32(const QByteArray& b, qsizetype at) {
    const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
quint16 le16(const QByteArray& b, qsizetype at) {
    const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
    return quint16(p[0] | p[1] << 8);
}

// Moves `from` to `to`, replacing it; with no `from`, `to` goes.
void moveBack(const QDir& dir, const char* from, const char* to) {
    QFile::remove(dir.filePath(QLatin1String(to)));
    if (dir.exists(QLatin1String(from)))
        QFile::rename(dir.filePath(QLatin1String(from)), dir.filePath(QLatin1String(to)));
}

}  // namespace

QString folder(const QString& labelPath) {
    if (labelPath.isEmpty()) return QString();
    const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (root.isEmpty()) return QString();
    QFileInfo info(labelPath);
    const QString canonical = info.canonicalFilePath();
    const QString key = canonical.isEmpty() ? info.absoluteFilePath() : canonical;
    const QByteArray name =
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return root + QLatin1Char('/') + AppDelegate::appID() + QStringLiteral("/Versions/") +
           QString::fromLatin1(name);
}

void noteOpened(const QString& labelPath) {
    const QString path = folder(labelPath);
    // The copies hold the user's labels: only the user reads them.
    if (path.isEmpty() || !QDir().mkpath(path)) return;
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QDir dir(path);
    const QString opened = dir.filePath(QLatin1String(kOpened));
    // Opened again as it was opened last (looked at, or changed back): the
    // copies stand, so that looking at a label takes no way back away.
    if (QFileInfo::exists(opened) && sameBytes(opened, labelPath)) return;
    moveBack(dir, kOpened, kOpenedBefore);
    moveBack(dir, kSaved, kSavedBefore);
    replaceWith(opened, labelPath);
    QFile::remove(dir.filePath(QStringLiteral("label.txt")));
    QFile note(dir.filePath(QStringLiteral("label.txt")));
    if (note.open(QIODevice::WriteOnly)) note.write(QFileInfo(labelPath).absoluteFilePath().toUtf8() + '\n');
}

void noteSaved(const QString& labelPath) {
    const QString path = folder(labelPath);
    if (path.isEmpty() || !QDir().mkpath(path)) return;
    replaceWith(QDir(path).filePath(QLatin1String(kSaved)), labelPath);
}

QByteArray contentHash(const QString& labelPath) {
    QFile file(labelPath);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    const QByteArray zip = file.readAll();
    // The central directory lists each part with the checksum and size of
    // its contents: enough to tell two labels apart.
    constexpr qsizetype kEnd = 22, kEntry = 46;
    qsizetype end = zip.size() - kEnd;
    const qsizetype lowest = std::max<qsizetype>(0, zip.size() - kEnd - 0xFFFF);
    while (end >= lowest && le32(zip, end) != 0x06054b50) --end;
    if (end < lowest) return QByteArray();
    const quint16 count = le16(zip, end + 10);
    qsizetype at = le32(zip, end + 16);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (quint16 i = 0; i < count; ++i) {
        if (at < 0 || at + kEntry > end || le32(zip, at) != 0x02014b50) return QByteArray();
        const quint16 nameLength = le16(zip, at + 28);
        const qsizetype next = at + kEntry + nameLength + le16(zip, at + 30) + le16(zip, at + 32);
        if (next > end) return QByteArray();
        const QByteArray name = zip.mid(at + kEntry, nameLength);
        if (name != "prop.xml") {
            hash.addData(name);
            hash.addData(zip.mid(at + 16, 4));  // checksum
            hash.addData(zip.mid(at + 24, 4));  // size
        }
        at = next;
    }
    return hash.result();
}

void forget(const QString& labelPath) {
    const QString path = folder(labelPath);
    if (!path.isEmpty()) QDir(path).removeRecursively();
}

std::optional<QString> copy(const QString& labelPath, Kind kind) {
    const QString path = folder(labelPath);
    if (path.isEmpty()) return std::nullopt;
    const QDir dir(path);
    // Before the copies of this opening, the last opening's: its state as
    // opened is the one a change saved by closing the window took away.
    const char* const order[2][2] = {{kOpenedBefore, kOpened}, {kSaved, kSavedBefore}};
    for (const char* name : order[kind == Kind::Opened ? 0 : 1])
        if (dir.exists(QLatin1String(name))) return dir.filePath(QLatin1String(name));
    return std::nullopt;
}

bool replaceWith(const QString& target, const QString& source) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = in.readAll();
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

}  // namespace LabelVersions
