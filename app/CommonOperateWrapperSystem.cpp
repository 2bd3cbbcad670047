#include "AddressBook.h"
#include "AppDelegate.h"
#include "CommonOperateWrapper.h"
#include "NCWNgx.h"
#include "NGXView.h"
#include "String+NSString.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// A folder of ours: a real directory (no link) owned by this user that no
// one else may enter.
bool isPrivateFolder(const QByteArray& path) {
    struct stat st {};
    return lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 077) == 0;
}

// The folder is made by mkdtemp, so no other user can have put it (or a link
// in its place) there before us, as a fixed name under /tmp would allow.
QString processTemporaryFolder() {
    static std::mutex mutex;
    static QString folder;
    static bool removedAtExit = false;
    std::lock_guard lock(mutex);
    // A cleaner of the temporary folder (the system's, or an editor of
    // another version that does not know the hold) may have taken it while
    // this process runs: a new one is made rather than writing into nothing.
    if (!folder.isEmpty() && isPrivateFolder(QFile::encodeName(folder))) return folder;
    // Held while the process runs, so that the next start can tell the
    // folder of a killed editor, snapshots and pictures and all, from a
    // running one's and remove it.
    const std::string made = NCWNgx::makeHeldTemporaryFolder(
        QFile::encodeName(QDir::tempPath() + u'/' + AppDelegate::appID() + QStringLiteral(".XXXXXX")).toStdString());
    folder.clear();
    if (!made.empty()) {
        folder = QFile::decodeName(QByteArray::fromStdString(made)) + u'/';
        // No other process can use it, so it goes when this one ends.
        if (!removedAtExit) std::atexit([] { QDir(folder).removeRecursively(); });
        removedAtExit = true;
    }
    return folder;
}

// Makes the folder and any missing parents below the process folder, each 0700.
bool makePrivateFolder(const QString& root, const QString& path) {
    if (!path.startsWith(root)) return false;
    QString at = root;
    for (const QString& part : path.mid(root.size()).split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String("..")) return false;
        at += part + u'/';
        const QByteArray native = QFile::encodeName(at);
        if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return false;
        if (!isPrivateFolder(native)) return false;
    }
    return true;
}

namespace {

// Sub-folders this process has made and checked. They sit inside the mkdtemp
// folder no one else may enter, so once checked they stay ours; only their
// removal (by our own clean-up) needs a new check, which the caller asks for.
class CheckedFolders {
public:
    bool ensure(const QString& root, const QString& path) {
        {
            std::lock_guard lock(mutex_);
            if (checked_.contains(path)) return true;
        }
        if (!makePrivateFolder(root, path)) return false;
        std::lock_guard lock(mutex_);
        checked_.insert(path);
        return true;
    }
    void forget(const QString& path) {
        std::lock_guard lock(mutex_);
        checked_.remove(path);
    }

private:
    std::mutex mutex_;
    QSet<QString> checked_;
};

CheckedFolders& checkedFolders() {
    static CheckedFolders folders;
    return folders;
}

}  // namespace

bool isBlankSeparator(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

}  // namespace

std::optional<VCardContact> CommonOperateWrapper::convertContactFromRecord(const VCardContact& abRecord) {
    return AddressBook::shared().contact(abRecord.identifier);
}

std::optional<VCardContact> CommonOperateWrapper::convertContactToRecord(const VCardContact& contact) {
    return AddressBook::shared().contact(contact.identifier);
}

QString CommonOperateWrapper::printerModelCode(const QString& name) {
    QStringList parts{QString()};
    for (QChar c : name) {
        if (isBlankSeparator(c))
            parts << QString();
        else
            parts.back() += c;
    }
    return parts.size() >= 2 ? parts[1] : parts[0];
}

QString CommonOperateWrapper::appTemporaryFolder(const std::optional<QString>& subFolder) {
    const QString root = processTemporaryFolder();
    if (root.isEmpty()) return {};
    return subFolder ? root + *subFolder + u'/' : root;
}

QString CommonOperateWrapper::generateUniqueTemporaryFolder(const QString& targetPath) {
    return targetPath + generateRandomString(32) + u'/';
}

QString CommonOperateWrapper::createTempPath(const QString& folder, const std::optional<QString>& name,
                                             const QString& suffix, const QString& extention) {
    const QString root = appTemporaryFolder();
    if (root.isEmpty()) return {};
    const QString directory = appTemporaryFolder(folder);
    if (!checkedFolders().ensure(root, directory)) return {};
    static const QLocale english(QStringLiteral("en_US"));
    const QString stem =
        name ? *name
             : english.toString(QDateTime::currentDateTime(), QStringLiteral("yyyyMMdd_HHmmss")) + suffix;
    // Creating the file with O_EXCL both finds a free name and keeps it ours
    // until the caller writes it. After the plain name, the search resumes
    // past the number last handed out for the same name, so a burst within one
    // second does not test every earlier number again.
    static std::mutex hintMutex;
    static QHash<QString, int> hints;
    const QString hintKey = directory + stem + u'.' + extention;
    int resume = 1;
    {
        std::lock_guard lock(hintMutex);
        if (hints.size() > 256) hints.clear();
        resume = hints.value(hintKey, 1);
    }
    bool retried = false;
    for (int n = 1; n < 100000;) {
        const QString candidate =
            directory + stem + (n == 1 ? QString() : QStringLiteral("_(%1)").arg(n)) + u'.' + extention;
        const QByteArray native = QFile::encodeName(candidate);
        int fd = open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            close(fd);
            if (n > 1) {
                std::lock_guard lock(hintMutex);
                hints.insert(hintKey, n);
            }
            return candidate;
        }
        if (errno == ENOENT && !retried) {
            // The folder went since it was checked: make and check it again.
            retried = true;
            checkedFolders().forget(directory);
            if (!checkedFolders().ensure(root, directory)) return {};
            continue;
        }
        if (errno != EEXIST) return {};
        n = n == 1 ? std::max(2, resume + 1) : n + 1;
    }
    return {};
}

QString CommonOperateWrapper::csvCell(const QString& cell) {
    if (!cell.contains(u',') && !cell.contains(u'"') && !cell.contains(u'\n') && !cell.contains(u'\r'))
        return cell;
    QString quoted = cell;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

std::optional<QString> CommonOperateWrapper::writeTableTextToTemp(const QString& text) {
    const QString path =
        createTempPath(QStringLiteral("DropedDatabase"), QString::fromLatin1(DroppedTableDataFileName),
                       QString(), QStringLiteral("csv"));
    if (path.isEmpty()) return std::nullopt;
    QString csv;
    // A lone CR ends a row as LF and CR LF do: spreadsheet programs copy rows
    // so, and kept inside a cell it would join two rows into one record.
    static const QRegularExpression rowEnd(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(rowEnd);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringList cells = lines[i].split(u'\t');
        for (QString& cell : cells) cell = csvCell(cell);
        csv += cells.join(u',');
        if (i + 1 < lines.size()) csv += u'\n';
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv.toUtf8()) < 0 || !file.commit()) {
        QFile::remove(path);
        return std::nullopt;
    }
    return path;
}

bool CommonOperateWrapper::pasteboardHasTableString(const QMimeData* pasteboard) {
    if (!pasteboard || pasteboard->formats().isEmpty()) return false;
    if (!pasteboard->hasFormat(QString::fromLatin1(HasiWorkPasteboardDataType))) return false;
    if (pasteboard->hasFormat(QString::fromLatin1(HasTablesPasteboardDataType))) return true;
    if (!pasteboard->hasHtml()) return false;
    const QString html = pasteboard->html();
    return html.startsWith(QLatin1String("<table")) && html.endsWith(QLatin1String("</table>\n"));
}

std::optional<SizedImage> CommonOperateWrapper::resizedImage(const QImage& image, const QSizeF& size) {
    if (image.isNull()) return std::nullopt;
    const double w = size.width(), h = size.height();
    if (!std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1) return std::nullopt;
    // QImage holds a row of four bytes a pixel and the whole bitmap within int.
    if (std::trunc(w) > INT_MAX / 4 || std::trunc(h) > INT_MAX / (4 * std::trunc(w))) return std::nullopt;
    QImage bitmap(static_cast<int>(w), static_cast<int>(h), QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull()) return std::nullopt;
    bitmap.fill(Qt::transparent);
    {
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, w, h), image);
    }
    return SizedImage{bitmap, size};
}

bool CommonOperateWrapper::networkActive(const QString& routeTable, const QString& interfaceFolder) {
    QFile routes(routeTable);
    if (!routes.open(QIODevice::ReadOnly)) return false;
    QString interface;
    routes.readLine(4096);  // the header
    for (int line = 0; line < 4096 && !routes.atEnd(); ++line) {
        const QStringList f = QString::fromLatin1(routes.readLine(4096)).split(u'\t', Qt::SkipEmptyParts);
        // Iface, Destination, Gateway, Flags, RefCnt, Use, Metric, Mask ...
        if (f.size() >= 8 && f[1] == QLatin1String("00000000") && f[7] == QLatin1String("00000000")) {
            interface = f[0];
            break;
        }
    }
    static const QRegularExpression safeName(QStringLiteral("^[A-Za-z0-9_.:@-]{1,15}$"));
    if (interface.isEmpty() || interface.startsWith(u'.') || !safeName.match(interface).hasMatch())
        return false;
    QFile flags(interfaceFolder + u'/' + interface + QStringLiteral("/flags"));
    if (!flags.open(QIODevice::ReadOnly)) return false;
    bool ok = false;
    const uint value = QString::fromLatin1(flags.readLine(64)).trimmed().toUInt(&ok, 16);
    constexpr uint up = 0x1, running = 0x40;
    return ok && (value & up) && (value & running);
}
