#include "Document/LabelVersions.h"

#include "AppDelegate.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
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

// This opening's copy and the last opening's, and the last explicit save.
const char* const kOpened = "opened.ngx";
const char* const kOpenedBefore = "opened-before.ngx";
const char* const kSaved = "saved.ngx";
// Where earlier editors moved the last save at the next opening.
const char* const kSavedBefore = "saved-before.ngx";
// The label's path, rewritten at every opening and save: its time is the
// copies' last use.
const char* const kNote = "label.txt";
const char* const kStore = "Versions";

// An open file or folder, closed with its owner.
struct Fd {
    int fd = -1;
    explicit Fd(int f = -1) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

QString storeParent() {
    const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return root.isEmpty() ? QString() : root + QLatin1Char('/') + AppDelegate::appID();
}

// The full path of a label file: the name its folder has.
QString labelKey(const QString& labelPath) {
    const QFileInfo info(labelPath);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QByteArray folderName(const QString& labelPath) {
    return QCryptographicHash::hash(labelKey(labelPath).toUtf8(), QCryptographicHash::Sha256)
        .toHex()
        .left(32);
}

bool isRegularAt(int dir, const char* name) {
    struct stat st {};
    return fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

// The folder `name` in `parent`, opened without following a link. When
// `make`, it is made for the user alone, and whatever else stands under its
// name in the editor's store (a link someone put there, a file) is taken
// away for it. A folder of another user's is refused.
int openFolderAt(int parent, const QByteArray& name, bool make) {
    if (parent < 0) return -1;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (make && mkdirat(parent, name.constData(), 0700) != 0 && errno != EEXIST) return -1;
        Fd folder(openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (folder.fd >= 0) {
            struct stat st {};
            if (fstat(folder.fd, &st) != 0 || st.st_uid != geteuid()) return -1;
            if (make && (st.st_mode & 07777) != 0700 && fchmod(folder.fd, 0700) != 0) return -1;
            const int fd = folder.fd;
            folder.fd = -1;
            return fd;
        }
        if (!make || (errno != ELOOP && errno != ENOTDIR)) return -1;
        if (unlinkat(parent, name.constData(), 0) != 0) return -1;
    }
    return -1;
}

int openStore(bool make) {
    const QString parent = storeParent();
    if (parent.isEmpty() || (make && !QDir().mkpath(parent))) return -1;
    const Fd root(::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return openFolderAt(root.fd, kStore, make);
}

// The folder of a label's copies, opened (made when `make`).
int openCopies(const QString& labelPath, bool make) {
    if (labelPath.isEmpty()) return -1;
    const Fd store(openStore(make));
    return openFolderAt(store.fd, folderName(labelPath), make);
}

std::optional<QByteArray> readFd(int fd) {
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    QByteArray bytes;
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) return bytes;
        bytes.append(chunk, n);
    }
}

// A copy of the store, never read through a link.
std::optional<QByteArray> readAt(int dir, const char* name) {
    const Fd f(openat(dir, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    return readFd(f.fd);
}

// The user's label, wherever a link to it leads.
std::optional<QByteArray> readLabel(const QString& labelPath) {
    const Fd f(::open(QFile::encodeName(labelPath).constData(), O_RDONLY | O_CLOEXEC));
    return readFd(f.fd);
}

// Writes a file of the store in one step, for the user alone: under a name
// of its own first, then renamed over the copy, so that a link standing
// under the copy's name is replaced, never written through.
bool writeAt(int dir, const char* name, const QByteArray& bytes) {
    QByteArray partial;
    Fd out;
    for (int attempt = 0; attempt < 8 && out.fd < 0; ++attempt) {
        partial =
            QByteArray(".") + name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        out.fd = openat(dir, partial.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (out.fd < 0 && errno != EEXIST) return false;
    }
    if (out.fd < 0) return false;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::write(out.fd, bytes.constData() + at, size_t(bytes.size() - at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        at += n;
    }
    const bool written = at == bytes.size() && fsync(out.fd) == 0;
    if (written && renameat(dir, partial.constData(), dir, name) == 0) return true;
    unlinkat(dir, partial.constData(), 0);
    return false;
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
void moveBack(int dir, const char* from, const char* to) {
    if (isRegularAt(dir, from))
        renameat(dir, from, dir, to);
    else
        unlinkat(dir, to, 0);
}

// The folder's note names the label and dates the copies' last use.
void writeNote(int dir, const QString& labelPath) {
    writeAt(dir, kNote, labelKey(labelPath).toUtf8() + '\n');
}

// Copies from before the store was the user's alone become so; an earlier
// editor's last save, moved aside at an opening, is the last save again.
void bringUpToDate(int dir) {
    if (isRegularAt(dir, kSavedBefore)) {
        if (isRegularAt(dir, kSaved))
            unlinkat(dir, kSavedBefore, 0);
        else
            renameat(dir, kSavedBefore, dir, kSaved);
    }
    for (const char* name : {kOpened, kOpenedBefore, kSaved, kNote}) {
        const Fd f(openat(dir, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (f.fd >= 0 && fstat(f.fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
            fchmod(f.fd, 0600);
    }
}

// Removes `name` from `parent` with everything in it; a link is removed,
// never followed.
void removeAt(int parent, const char* name) {
    struct stat st {};
    if (fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (!S_ISDIR(st.st_mode)) {
        unlinkat(parent, name, 0);
        return;
    }
    const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    if (DIR* d = fdopendir(fd)) {
        while (const dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                removeAt(fd, e->d_name);
        closedir(d);
    } else {
        ::close(fd);
    }
    unlinkat(parent, name, AT_REMOVEDIR);
}

// A listing of an open folder, with a descriptor of its own.
DIR* openListing(int folder) {
    const int fd = dup(folder);
    DIR* d = fd < 0 ? nullptr : fdopendir(fd);
    if (!d && fd >= 0) ::close(fd);
    return d;
}

// Whether a folder of copies is to go: its label's file is gone from a
// folder that is still there (a drive not mounted keeps its labels' copies
// until they are old), or nothing was kept or noted in it for too long.
bool forgotten(int copies, time_t oldest) {
    time_t used = 0;
    DIR* d = openListing(copies);
    if (!d) return false;
    while (const dirent* e = readdir(d)) {
        struct stat st {};
        if (fstatat(copies, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            used = std::max(used, st.st_mtime);
    }
    closedir(d);
    if (used < oldest) return true;
    const std::optional<QByteArray> note = readAt(copies, kNote);
    if (!note) return false;
    const QString label = QString::fromUtf8(note->trimmed());
    if (label.isEmpty() || !QDir::isAbsolutePath(label)) return false;
    const QFileInfo info(label);
    return !info.exists() && info.absoluteDir().exists();
}

}  // namespace

QString folder(const QString& labelPath) {
    const QString parent = storeParent();
    if (labelPath.isEmpty() || parent.isEmpty()) return QString();
    return parent + QLatin1Char('/') + QLatin1String(kStore) + QLatin1Char('/') +
           QString::fromLatin1(folderName(labelPath));
}

void noteOpened(const QString& labelPath) {
    const Fd dir(openCopies(labelPath, true));
    if (dir.fd < 0) return;
    bringUpToDate(dir.fd);
    const std::optional<QByteArray> now = readLabel(labelPath);
    if (!now) return;
    writeNote(dir.fd, labelPath);
    // Opened again as it was opened last (looked at, or changed back): the
    // copy stands, so that looking at a label takes no way back away.
    if (readAt(dir.fd, kOpened) == now) return;
    moveBack(dir.fd, kOpened, kOpenedBefore);
    writeAt(dir.fd, kOpened, *now);
}

void noteSaved(const QString& labelPath) {
    const Fd dir(openCopies(labelPath, true));
    if (dir.fd < 0) return;
    const std::optional<QByteArray> now = readLabel(labelPath);
    if (!now || !writeAt(dir.fd, kSaved, *now)) return;
    unlinkat(dir.fd, kSavedBefore, 0);
    writeNote(dir.fd, labelPath);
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
    const Fd store(openStore(false));
    if (store.fd >= 0) removeAt(store.fd, folderName(labelPath).constData());
}

void removeForgotten() {
    const Fd store(openStore(false));
    if (store.fd < 0) return;
    const time_t oldest = std::time(nullptr) - time_t(kKeptDays) * 24 * 60 * 60;
    QList<QByteArray> gone;
    DIR* d = openListing(store.fd);
    if (!d) return;
    while (const dirent* e = readdir(d)) {
        const QByteArray name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        if (fstatat(store.fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid != geteuid())
            continue;
        // The store holds folders of copies only.
        if (!S_ISDIR(st.st_mode)) {
            gone << name;
            continue;
        }
        const Fd copies(openat(store.fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (copies.fd >= 0 && forgotten(copies.fd, oldest)) gone << name;
    }
    closedir(d);
    for (const QByteArray& name : gone) removeAt(store.fd, name.constData());
}

std::optional<QString> copy(const QString& labelPath, Kind kind) {
    const Fd dir(openCopies(labelPath, false));
    if (dir.fd < 0) return std::nullopt;
    // Before the copy of this opening, the last opening's: its state as
    // opened is the one a change saved by closing the window took away.
    const char* const order[2][2] = {{kOpenedBefore, kOpened}, {kSaved, kSavedBefore}};
    for (const char* name : order[kind == Kind::Opened ? 0 : 1])
        if (isRegularAt(dir.fd, name)) return QDir(folder(labelPath)).filePath(QLatin1String(name));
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
