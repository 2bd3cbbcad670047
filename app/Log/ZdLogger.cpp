#include "Log/ZdLogger.h"

#include "AppInformation.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <curl/curl.h>

#include <cerrno>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr const char* kSuffix = ".jsonl";
constexpr const char* kSentSuffix = ".sent";

int positiveOr(const QVariant& v, int fallback) {
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok && n > 0 ? n : fallback;
}

int sentLines(const QString& file) {
    QFile f(file + QLatin1String(kSentSuffix));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    bool ok = false;
    const int n = QString::fromLatin1(f.readAll()).trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

void storeSentLines(const QString& file, int lines) {
    QSaveFile f(file + QLatin1String(kSentSuffix));
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(QByteArray::number(lines));
    f.commit();
}

// An upload's hold on the folder, across processes, for as long as it lives.
// A folder that takes no lock file is uploaded from unguarded, as before.
class UploadLock {
public:
    explicit UploadLock(const QByteArray& path)
        : fd_(::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            taken_ = errno == EWOULDBLOCK;
            ::close(fd_);
            fd_ = -1;
        }
    }
    UploadLock(UploadLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)), taken_(other.taken_) {}
    UploadLock(const UploadLock&) = delete;
    UploadLock& operator=(const UploadLock&) = delete;
    ~UploadLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    // Another upload holds the folder.
    bool taken() const { return taken_; }

private:
    int fd_;
    bool taken_ = false;
};

size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

bool post(const QString& url, const QByteArray& body) {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) return false;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
        curl_slist_append(nullptr, "Content-Type: application/json"), &curl_slist_free_all);
    const QByteArray u = url.toUtf8();
    curl_easy_setopt(curl.get(), CURLOPT_URL, u.constData());
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &discard);
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 10L);
    // Only the web's own schemes: a setting never turns the upload into a file write.
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    if (curl_easy_perform(curl.get()) != CURLE_OK) return false;
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    return status >= 200 && status < 300;
}

}  // namespace

QString ZdLogger::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/" NUVEX_APP_ID "/usage");
}

ZdLogger::ZdLogger(const QVariantMap& configuration, QString folder)
    : folder_(folder.isEmpty() ? defaultFolder() : std::move(folder)),
      rotateLines_(positiveOr(configuration.value(QStringLiteral("rotateLines")), 50)),
      remainHours_(positiveOr(configuration.value(QStringLiteral("remainHours")), 72)),
      baseUrl_(configuration.value(QStringLiteral("tvanalytics.baseUrl")).toString()) {}

ZdLogger::~ZdLogger() {
    if (uploader_.joinable()) uploader_.join();
}

void ZdLogger::setPermission(bool allowed) {
    std::lock_guard lock(mutex_);
    permission_ = allowed;
}

QString ZdLogger::currentFile() {
    if (!current_.isEmpty() && linesInCurrent_ < rotateLines_) return current_;
    // Names sort by time; the sequence keeps two files of one millisecond apart.
    current_ = QDir(folder_).filePath(QStringLiteral("%1-%2%3")
                                          .arg(QDateTime::currentMSecsSinceEpoch(), 13, 10, QLatin1Char('0'))
                                          .arg(sequence_++, 4, 10, QLatin1Char('0'))
                                          .arg(QLatin1String(kSuffix)));
    linesInCurrent_ = 0;
    return current_;
}

void ZdLogger::removeOldFiles() {
    const QDateTime limit = QDateTime::currentDateTime().addSecs(-qint64(remainHours_) * 3600);
    const QDir dir(folder_);
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*") + QLatin1String(kSuffix)}, QDir::Files)) {
        if (f.lastModified() >= limit || f.absoluteFilePath() == current_) continue;
        QFile::remove(f.absoluteFilePath());
        QFile::remove(f.absoluteFilePath() + QLatin1String(kSentSuffix));
    }
}

void ZdLogger::writeLog(const QVariantMap& record) {
    std::lock_guard lock(mutex_);
    if (!permission_ || record.isEmpty()) return;
    if (!QDir().mkpath(folder_)) return;
    removeOldFiles();
    QFile f(currentFile());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    QByteArray line = QJsonDocument(QJsonObject::fromVariantMap(record)).toJson(QJsonDocument::Compact);
    line += '\n';
    // A line goes in whole or not at all: a short write is cut back off.
    const qint64 before = f.size();
    if (f.write(line) != line.size() || !f.flush()) {
        f.resize(before);
        return;
    }
    ++linesInCurrent_;
}

void ZdLogger::forceUpload() {
    std::lock_guard lock(mutex_);
    if (!permission_ || baseUrl_.isEmpty() || uploading_) return;
    // Every editor the user runs logs into this folder and uploads what any
    // of them left unsent: while one upload is under way, another would send
    // the same records again. One at a time, then; the next upload after it
    // takes what this one left.
    UploadLock held(QFile::encodeName(QDir(folder_).filePath(QStringLiteral(".upload.lock"))));
    if (held.taken()) return;
    const QDir dir(folder_);
    QJsonArray records;
    QList<std::pair<QString, int>> taken;
    for (const QFileInfo& info :
         dir.entryInfoList({QStringLiteral("*") + QLatin1String(kSuffix)}, QDir::Files, QDir::Name)) {
        QFile f(info.absoluteFilePath());
        if (!f.open(QIODevice::ReadOnly)) continue;
        QList<QByteArray> lines = f.readAll().split('\n');
        // What follows the last line's end is a line another editor is
        // still writing: counted now, it would pass for sent once whole.
        lines.removeLast();
        const int done = sentLines(info.absoluteFilePath());
        int count = 0;
        for (const QByteArray& line : lines) {
            if (line.isEmpty()) continue;
            if (++count <= done) continue;
            const QJsonDocument doc = QJsonDocument::fromJson(line);
            if (doc.isObject()) records.append(doc.object());
        }
        if (count > done) taken.append({info.absoluteFilePath(), count});
    }
    if (records.isEmpty()) return;
    // The caller is the GUI thread after a print, and a host that does not
    // answer keeps the request for its whole time-out: with the lock held
    // there, the window froze and the next print's record waited with it.
    // The last upload has ended (uploading_ is false): its thread only has
    // to finish returning.
    if (uploader_.joinable()) uploader_.join();
    uploading_ = true;
    uploader_ =
        std::thread([this, url = baseUrl_, body = QJsonDocument(records).toJson(QJsonDocument::Compact),
                     taken = std::move(taken), held = std::move(held)] {
            const bool sent = post(url, body);
            std::lock_guard lock(mutex_);
            if (sent)
                for (const auto& [file, count] : taken)
                    // A file that aged out meanwhile leaves no mark behind.
                    if (QFileInfo::exists(file)) storeSentLines(file, count);
            uploading_ = false;
        });
}
