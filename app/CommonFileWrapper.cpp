#include "CommonFileWrapper.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

namespace {

constexpr const char* comma = ".";

// The text after the last "." of the last component.
// The path's last component, as the file manager names it: trailing slashes
// ("/a/b.ngx/") do not make it empty.
QString lastPathComponent(const QString& path) {
    qsizetype end = path.size();
    while (end > 1 && path[end - 1] == u'/') --end;
    // The root is a component of its own: "/" names "/", not nothing.
    if (end == 1 && path[0] == u'/') return QStringLiteral("/");
    return QFileInfo(path.left(end)).fileName();
}

QString pathExtension(const QString& path) {
    const QString last = lastPathComponent(path);
    const qsizetype dot = last.lastIndexOf(u'.');
    return dot < 0 ? QString() : last.mid(dot + 1);
}

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

bool writeAll(int fd, const char* data, ssize_t length) {
    while (length > 0) {
        ssize_t n = ::write(fd, data, static_cast<size_t>(length));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        length -= n;
    }
    return true;
}

}  // namespace

QStringList CommonFileWrapper::itemNames(const QString& directoryPath) {
    QDir dir(directoryPath);
    if (!QFileInfo(directoryPath).isDir()) return {};
    return dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDir::Unsorted);
}

QStringList CommonFileWrapper::directoryNames(const QString& directoryPath) {
    QStringList out;
    for (const QString& name : itemNames(directoryPath))
        if (isDirectoryExists(directoryPath + u'/' + name)) out << name;
    return out;
}

QStringList CommonFileWrapper::fileNames(const QString& directoryPath) {
    QStringList out;
    for (const QString& name : itemNames(directoryPath))
        if (isFileExists(directoryPath + u'/' + name)) out << name;
    return out;
}

bool CommonFileWrapper::isDirectoryExists(const QString& path) {
    struct stat st {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CommonFileWrapper::isFileExists(const QString& path) {
    struct stat st {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

QString CommonFileWrapper::fileNameNotExt(const QString& file) {
    QString component = lastPathComponent(file);
    const QString ext = pathExtension(file);
    if (ext.isEmpty() || !component.contains(ext)) return component;
    return component.remove(QLatin1String(comma) + ext);
}

QString CommonFileWrapper::filePathNotExt(const QString& file) {
    // The extension goes from the last component as fileNameNotExt takes it
    // away, each time it stands there; a folder named like the file
    // ("/a/b.ngx/c.ngx") keeps its own, or the path would lead elsewhere.
    const QString ext = pathExtension(file);
    if (ext.isEmpty()) return file;
    qsizetype end = file.size();
    while (end > 1 && file[end - 1] == u'/') --end;
    const qsizetype start = file.lastIndexOf(u'/', end - 1) + 1;
    return file.left(start) + file.mid(start, end - start).remove(QLatin1String(comma) + ext) + file.mid(end);
}

QString CommonFileWrapper::tempFileName(const QString& ext) {
    return QLocale().toString(QDateTime::currentDateTime(), QStringLiteral("yyyyMMddHHmmss")) + ext;
}

bool CommonFileWrapper::copy(const QString& baseFile, const QString& srcFile) {
    if (!isFileExists(baseFile)) return false;
    if (isDirectoryExists(srcFile)) return false;
    const QByteArray source = QFile::encodeName(baseFile);
    const QByteArray target = QFile::encodeName(srcFile);
    Fd in{::open(source.constData(), O_RDONLY | O_CLOEXEC)};
    if (in.fd < 0) return false;
    struct stat st {};
    if (::fstat(in.fd, &st) != 0) return false;
    // The copy is written under a name of its own beside the target.
    QByteArray side = target + ".copy-XXXXXX";
    Fd out{::mkstemp(side.data())};
    if (out.fd < 0) return false;
    bool ok = true;
    char buffer[64 * 1024];
    while (ok) {
        ssize_t n = ::read(in.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        ok = writeAll(out.fd, buffer, n);
    }
    ok = ok && ::fchmod(out.fd, st.st_mode & 07777) == 0 && ::fsync(out.fd) == 0;
    ok = ::close(out.fd) == 0 && ok;
    out.fd = -1;
    if (ok) ok = std::rename(side.constData(), target.constData()) == 0;
    if (!ok) ::unlink(side.constData());
    return ok;
}

void CommonFileWrapper::remove(const QString& file) {
    QFileInfo info(file);
    if (info.isDir() && !info.isSymLink())
        QDir(file).removeRecursively();
    else
        QFile::remove(file);
}
