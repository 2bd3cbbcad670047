#include "LayoutTemplate/TVKwCloudConnection.h"

#include "AppPreferences.h"
#include "CommonOperateWrapper.h"
#include "CrossThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

using nlohmann::json;

namespace {

std::mutex& networkSeamMutex() {
    static std::mutex m;
    return m;
}
std::optional<bool>& networkSeam() {
    static std::optional<bool> answer;
    return answer;
}

QString escaped(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

std::optional<QString> textField(const json& entry, const char* key) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_string()) return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// An id names a file directly inside a folder, nothing else.
bool isUsableId(const QString& id) {
    if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String("..")) return false;
    for (QChar c : id) {
        const char16_t u = c.unicode();
        if (u == '/' || u == '\\' || u < 0x20 || u == 0x7f) return false;
    }
    return true;
}

std::optional<QString> decodedIdAfter(const QString& url, const QString& pattern) {
    std::optional<QString> raw = TVRegularExpressionMatching::extractMatchWord(url, pattern);
    if (!raw) return std::nullopt;
    return QUrl::fromPercentEncoding(raw->toUtf8());
}

std::optional<QString> thumbnailPathFor(const std::optional<QString>& url) {
    if (!url || !isAllowedServiceUrl(*url)) return std::nullopt;
    return getThumbnailCachePath(*url);
}

bool isSuccessStatus(long status) {
    return status >= 200 && status < 300;
}

// A label file is a zip archive: a local header first and the end record of
// the central directory in its last 64 KiB.
bool looksLikeZip(const QByteArray& body) {
    static const QByteArray local("PK\x03\x04", 4);
    static const QByteArray end("PK\x05\x06", 4);
    if (body.size() < 26 || !body.startsWith(local)) return false;
    const qsizetype from = std::max<qsizetype>(0, body.size() - 22 - 65535);
    const qsizetype at = body.lastIndexOf(end);
    return at >= from && at + 22 <= body.size();
}

// The service's error reply to a file request: its "errorCode" text.
QString errorReplyText(const QByteArray& body) {
    const json reply = json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (reply.is_object())
        if (auto code = textField(reply, "errorCode")) return *code;
    return QStringLiteral("The service sent an error reply.");
}

// What every file reply (content or thumbnail) fails on before its body is
// looked at; absent when the body may be the file.
std::optional<TVKwConnectionResult> fileReplyFailure(long status, const std::optional<QByteArray>& data,
                                                     const std::optional<QString>& error) {
    if (!data) return TVKwConnectionResult{false, error.value_or(QStringLiteral("The request failed."))};
    if (!isSuccessStatus(status))
        return TVKwConnectionResult{false, QStringLiteral("The service answered with HTTP status %1.").arg(status)};
    if (json::accept(data->constBegin(), data->constEnd())) return TVKwConnectionResult{false, errorReplyText(*data)};
    return std::nullopt;
}

bool writeAtomically(const QString& path, const QByteArray& body) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(body) != body.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// A list or print-log reply decoded into its outcome; `reply` holds the JSON
// object when it succeeded.
TVKwConnectionResult decodeReply(const std::optional<QByteArray>& data, const std::optional<QString>& error,
                                 json& reply) {
    if (!data) return {false, error.value_or(QStringLiteral("The request failed."))};
    try {
        reply = json::parse(data->constBegin(), data->constEnd());
    } catch (const json::exception& e) {
        return {false, QString::fromUtf8(e.what())};
    }
    if (!reply.is_object()) return {false, QStringLiteral("The reply is not a JSON object.")};
    QString code;
    if (auto it = reply.find("errorCode"); it != reply.end() && !it->is_null()) {
        if (!it->is_string()) return {false, QStringLiteral("The reply's errorCode is not text.")};
        code = QString::fromStdString(it->get<std::string>());
    }
    return {TVKwCloudConnection::errorCodeValue(code) == 0, code};
}

}  // namespace

// Records

void TVKwCategoryInfo::set(const json& entry) {
    categoryId = textField(entry, "categoryId");
    categoryName = textField(entry, "categoryName");
    displayName = textField(entry, "displayName");
    releaseDate = textField(entry, "releaseDate");
    thumbnailPath = thumbnailPathFor(textField(entry, "thumbnailUrl"));
}

void TVKwContentInfo::set(const json& entry) {
    contentId = textField(entry, "contentId");
    displayName = textField(entry, "displayName");
    version = textField(entry, "version");
    releaseDate = textField(entry, "releaseDate");
    thumbnailPath = thumbnailPathFor(textField(entry, "thumbnailUrl"));
}

TVKwCloudConnectionUserAgentInfo::TVKwCloudConnectionUserAgentInfo()
    : appName(QStringLiteral("unknown")),
      printerName(QStringLiteral("unknown")),
      localeId(QStringLiteral("unknown")),
      printerId(QStringLiteral("unknown")) {
    if (QCoreApplication::instance() && !QCoreApplication::applicationVersion().isEmpty())
        appVersion = QCoreApplication::applicationVersion();
}

std::optional<QString> TVRegularExpressionMatching::extractMatchWord(const QString& text, const QString& pattern) {
    const QRegularExpression expression(pattern);
    if (!expression.isValid()) return std::nullopt;
    const QRegularExpressionMatch match = expression.match(text);
    if (!match.hasMatch() || expression.captureCount() < 1 || match.capturedStart(1) < 0) return std::nullopt;
    return match.captured(1);
}

// Free functions

QString getCacheDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

QString getThumbCacheDirectory() {
    return QDir(getCacheDirectory()).filePath(QStringLiteral("kwcloud_thumb"));
}

bool isExistDirectory(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool createThumbnailCacheDirectory() {
    const QString folder = getThumbCacheDirectory();
    const QByteArray name = QFile::encodeName(folder);
    if (!isExistDirectory(folder)) {
        QDir().mkpath(getCacheDirectory());
        ::mkdir(name.constData(), 0700);
    }
    // Thumbnails are written only into a real folder of this user's.
    struct stat st {};
    return ::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

std::optional<QString> getThumbnailId(const QString& url) {
    std::optional<QString> id = decodedIdAfter(url, QStringLiteral("thumbnail\\?id=(.+)"));
    if (!id || !isUsableId(*id)) return std::nullopt;
    return id;
}

std::optional<QString> getContentId(const QString& url) {
    return decodedIdAfter(url, QStringLiteral("content\\?id=(.+)"));
}

std::optional<QString> getThumbnailCachePath(const QString& url) {
    std::optional<QString> id = getThumbnailId(url);
    if (!id) return std::nullopt;
    return getThumbCacheDirectory() + QLatin1Char('/') + *id;
}

// The client

std::shared_ptr<TVKwCloudConnection> TVKwCloudConnection::init() {
    auto client = std::shared_ptr<TVKwCloudConnection>(new TVKwCloudConnection());
    client->timeInterval_ = AppPreferences::OnlineContents::timeInterval();
    return client;
}

std::shared_ptr<TVKwCloudConnection> TVKwCloudConnection::initWithUserAgentInfo(
    const TVKwCloudConnectionUserAgentInfo& info) {
    auto client = init();
    client->userAgentInfo_ = info;
    return client;
}

TVKwCloudConnection::~TVKwCloudConnection() = default;

TVKwCloudConnectionDelegate* TVKwCloudConnection::delegate() const {
    std::lock_guard lock(mutex_);
    return delegateObject_ ? delegate_ : nullptr;
}

void TVKwCloudConnection::setUserAgentInfo(const TVKwCloudConnectionUserAgentInfo& info) {
    std::lock_guard lock(mutex_);
    userAgentInfo_ = info;
}

std::optional<TVKwCloudConnectionUserAgentInfo> TVKwCloudConnection::userAgentInfo() const {
    std::lock_guard lock(mutex_);
    return userAgentInfo_;
}

void TVKwCloudConnection::setTimeInterval(double seconds) {
    std::lock_guard lock(mutex_);
    timeInterval_ = seconds;
}

double TVKwCloudConnection::timeInterval() const {
    std::lock_guard lock(mutex_);
    return timeInterval_;
}

size_t TVKwCloudConnection::pendingWork() const {
    return thread_queue.operationCount() + sslQueue.operationCount();
}

bool TVKwCloudConnection::networkActive() {
    {
        std::lock_guard lock(networkSeamMutex());
        if (networkSeam()) return *networkSeam();
    }
    return CommonOperateWrapper::networkActive();
}

void TVKwCloudConnection::setNetworkActiveOverride(std::optional<bool> answer) {
    std::lock_guard lock(networkSeamMutex());
    networkSeam() = answer;
}

int32_t TVKwCloudConnection::errorCodeValue(const QString& code) {
    // The service's codes carry one leading mark before their number ("E0"),
    // so the number is read after the first character, whatever it is: "12"
    // is the code 2, and "10" and a lone "1" are success. A first character
    // beyond the BMP is skipped whole.
    qsizetype i = code.size() > 1 && code[0].isHighSurrogate() && code[1].isLowSurrogate() ? 2 : 1;
    while (i < code.size() && code[i].isSpace()) ++i;
    bool negative = false;
    if (i < code.size() && (code[i] == u'+' || code[i] == u'-')) negative = code[i++] == u'-';
    int64_t value = 0;
    for (; i < code.size() && code[i] >= u'0' && code[i] <= u'9'; ++i) {
        value = value * 10 + (code[i].unicode() - u'0');
        if (value > int64_t{INT32_MAX} + 1) break;
    }
    if (negative) value = -value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

QString TVKwCloudConnection::userAgentText() const {
    const TVKwCloudConnectionUserAgentInfo info = userAgentInfo().value_or(TVKwCloudConnectionUserAgentInfo());
    auto v = [](const std::optional<QString>& s) { return s.value_or(QString()); };
    return QStringLiteral("os/%1 appName/%2 %3 printerName/%4 localeId/%5 clientId/%6 printerId/%7")
        .arg(v(info.os()), v(info.appName), v(info.appVersion), v(info.printerName), v(info.localeId),
             v(info.clientId()), v(info.printerId));
}

QByteArray TVKwCloudConnection::printLogBody(const std::vector<TVKwPrintLogInfo>& logs) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const TVKwPrintLogInfo& log : logs) {
        const std::pair<const char*, const std::optional<QString>*> fields[] = {
            {"printDate", &log.printDate},     {"printCount", &log.printCount}, {"contentName", &log.contentName},
            {"paperType", &log.paperType},     {"paperColor", &log.paperColor}, {"paperLength", &log.paperLength},
            {"paperId", &log.paperId}};
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        for (const auto& [key, value] : fields) {
            if (!*value) break;
            entry[key] = (*value)->toStdString();
        }
        list.push_back(std::move(entry));
    }
    nlohmann::ordered_json body;
    body["list"] = std::move(list);
    return QByteArray::fromStdString(body.dump(2));
}

std::shared_ptr<TVKwCloudOperation> TVKwCloudConnection::makeOperation(const QString& url, Kind kind,
                                                                       std::optional<QByteArray> postData) const {
    auto op = postData ? TVKwCloudOperation::initForPostWithUrl(url, *postData, timeInterval())
                       : TVKwCloudOperation::initWithURL(url, timeInterval());
    op->setRequestTimeout(AppPreferences::OnlineContents::timeOut());
    op->setCaFile(AppPreferences::OnlineContents::caFile());
    op->setMaxBodyBytes(kind == Content                          ? AppPreferences::OnlineContents::maxContentBytes()
                        : kind == Thumbnail || kind == ListThumbnail ? AppPreferences::OnlineContents::maxThumbnailBytes()
                                                                     : AppPreferences::OnlineContents::maxListBytes());
    op->setTag(kind);
    op->setDelegate(std::const_pointer_cast<TVKwCloudConnection>(shared_from_this()));
    return op;
}

int TVKwCloudConnection::submit(Kind kind, const QString& pathAndQuery, const QVariant& object,
                                std::optional<QByteArray> postData,
                                const std::function<void(const QString& url)>& remember) {
    const QString url = AppPreferences::OnlineContents::serviceBase() + pathAndQuery;
    if (!isAllowedServiceUrl(url)) return -1;
    {
        std::lock_guard lock(mutex_);
        if (object.isValid()) requestUrlAndObjecyPairDict[url] = object;
        if (remember) remember(url);
    }
    TVKwCloudOperation::setUserAgentString(userAgentText());
    thread_queue.addTask([self = shared_from_this(), url, kind, postData = std::move(postData)] {
        self->sslQueue.addOperation(self->makeOperation(url, kind, postData));
    });
    return 0;
}

int TVKwCloudConnection::requestCategoryList(const QString& contentType, const QString& langId,
                                             const QString& paperType, const QVariant& object) {
    canceller.setShouldCancel(false);
    return submit(CategoryList,
                  QStringLiteral("categoryList?contentType=%1&langId=%2&paperType=%3")
                      .arg(escaped(contentType), escaped(langId), escaped(paperType)),
                  object, std::nullopt);
}

int TVKwCloudConnection::requestContentList(const QString& categoryId, const QString& contentType,
                                            const QString& langId, const QString& paperId, const QString& paperType,
                                            const QString& keyword, const QVariant& object) {
    canceller.setShouldCancel(false);
    return submit(ContentList,
                  QStringLiteral("contentList?categoryId=%1&contentType=%2&langId=%3&paperId=%4&paperType=%5&keyword=%6")
                      .arg(escaped(categoryId), escaped(contentType), escaped(langId), escaped(paperId),
                           escaped(paperType), escaped(keyword)),
                  object, std::nullopt);
}

int TVKwCloudConnection::requestContent(const QString& contentId, const QString& filePath, const QVariant& object) {
    canceller.setShouldCancel(false);
    if (filePath.isEmpty() || !isUsableId(contentId)) return -1;
    return submit(Content, QStringLiteral("content?id=") + escaped(contentId), object, std::nullopt,
                  [&](const QString&) { contentIdAndFilePairDict[contentId] = filePath; });
}

int TVKwCloudConnection::requestThumbnail(const QString& thumbnailId, const QVariant& object) {
    canceller.setShouldCancel(false);
    if (!isUsableId(thumbnailId)) return -1;
    return submit(Thumbnail, QStringLiteral("thumbnail?id=") + escaped(thumbnailId), object, std::nullopt,
                  [&](const QString& url) {
                      thumbnailIdAndFilePairDict[thumbnailId] = getThumbnailCachePath(url).value_or(QString());
                  });
}

int TVKwCloudConnection::postPrintLog(const std::vector<TVKwPrintLogInfo>& logs, const QVariant& object) {
    canceller.setShouldCancel(false);
    return submit(PrintLog, QStringLiteral("printlog"), object, printLogBody(logs));
}

void TVKwCloudConnection::cancel() {
    canceller.setShouldCancel(true);
    sslQueue.cancelAllOperations();
}

void TVKwCloudConnection::toDelegate(std::function<void(TVKwCloudConnectionDelegate&)> call,
                                     std::function<void()> always) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        if (always) always();
        return;
    }
    CrossThread::post(app, [self = shared_from_this(), call = std::move(call), always = std::move(always)] {
        if (TVKwCloudConnectionDelegate* d = self->delegate(); d && !self->canceller.shouldCancel()) call(*d);
        if (always) always();
    });
}

void TVKwCloudConnection::requestResult(const TVKwCloudOperation& operation, const std::optional<QByteArray>& data,
                                        const QString& url, const std::optional<QString>& error) {
    QVariant object;
    bool reportedThumbnail = false;
    {
        // Taken in one step, so of two requests for one URL only the first
        // to complete carries the object.
        std::lock_guard lock(mutex_);
        if (auto it = requestUrlAndObjecyPairDict.find(url); it != requestUrlAndObjecyPairDict.end()) {
            object = it->second;
            requestUrlAndObjecyPairDict.erase(it);
        }
        if (operation.tag() == Thumbnail)
            if (auto id = getThumbnailId(url)) reportedThumbnail = thumbnailIdAndFilePairDict.count(*id) > 0;
    }
    switch (operation.tag()) {
    case CategoryList:
    case ContentList:
        handleList(static_cast<Kind>(operation.tag()), url, data, error, object);
        break;
    case Content: handleContent(operation, data, error, object); break;
    case Thumbnail:
    case ListThumbnail: handleThumbnail(operation, data, error, object, reportedThumbnail); break;
    case PrintLog: handlePrintLog(data, error, object); break;
    default: break;
    }
}

void TVKwCloudConnection::handleList(Kind kind, const QString& url, const std::optional<QByteArray>& data,
                                     const std::optional<QString>& error, const QVariant& object) {
    json reply;
    TVKwConnectionResult result = decodeReply(data, error, reply);
    std::vector<TVKwCategoryInfo> categories;
    std::vector<TVKwContentInfo> contents;
    if (result.succsess) {
        const auto list = reply.find("list");
        if (list != reply.end() && !list->is_null() && !list->is_array()) {
            result = {false, QStringLiteral("The reply's list is not an array.")};
        } else if (list != reply.end() && list->is_array()) {
            for (const json& entry : *list) {
                if (!entry.is_object()) continue;
                std::optional<QString>* thumbnailPath;
                if (kind == CategoryList) {
                    categories.emplace_back().set(entry);
                    thumbnailPath = &categories.back().thumbnailPath;
                } else {
                    contents.emplace_back().set(entry);
                    thumbnailPath = &contents.back().thumbnailPath;
                }
                // Only an entry with a cache path has a URL that passed the
                // checks; held to the list's own scheme, it may still be refused.
                const std::optional<QString> thumbnailUrl = textField(entry, "thumbnailUrl");
                if (*thumbnailPath && !isAllowedServiceUrl(*thumbnailUrl, url)) thumbnailPath->reset();
                if (*thumbnailPath && !canceller.shouldCancel())
                    sslQueue.addOperation(makeOperation(*thumbnailUrl, ListThumbnail, std::nullopt));
            }
        }
    }
    // The list is reported once its thumbnails are on disk: wait off the
    // request workers for the queue to empty.
    thread_queue.addTask([self = shared_from_this(), kind, result, object, categories = std::move(categories),
                          contents = std::move(contents)]() mutable {
        self->sslQueue.waitUntilAllOperationsAreFinished();
        if (kind == CategoryList) {
            std::optional<std::vector<TVKwCategoryInfo>> list;
            if (result.succsess) list = std::move(categories);
            self->toDelegate([result, list, object](TVKwCloudConnectionDelegate& d) {
                d.onCategoryListResult(result, list, object);
            });
        } else {
            std::optional<std::vector<TVKwContentInfo>> list;
            if (result.succsess) list = std::move(contents);
            self->toDelegate([result, list, object](TVKwCloudConnectionDelegate& d) {
                d.onContentListResult(result, list, object);
            });
        }
    });
}

void TVKwCloudConnection::handleContent(const TVKwCloudOperation& operation, const std::optional<QByteArray>& data,
                                        const std::optional<QString>& error, const QVariant& object) {
    const std::optional<QString> contentId = getContentId(operation.url());
    std::optional<QString> filePath;
    if (contentId) {
        std::lock_guard lock(mutex_);
        if (auto it = contentIdAndFilePairDict.find(*contentId); it != contentIdAndFilePairDict.end())
            filePath = it->second;
    }
    TVKwConnectionResult result;
    if (auto failure = fileReplyFailure(operation.statusCode(), data, error)) {
        result = *failure;
    } else if (!looksLikeZip(*data)) {
        result = {false, QStringLiteral("The content is not a label file.")};
    } else if (filePath && !writeAtomically(*filePath, *data)) {
        // A content that never reached its file is no download: the gallery
        // would open a file that is not there.
        result = {false, QStringLiteral("The content could not be written to %1.").arg(*filePath)};
    } else {
        result.succsess = true;
    }
    toDelegate(
        [result, contentId, filePath, object](TVKwCloudConnectionDelegate& d) {
            d.onContentResult(result, contentId, filePath, object);
        },
        forgetLater(&TVKwCloudConnection::contentIdAndFilePairDict, contentId));
}

std::function<void()> TVKwCloudConnection::forgetLater(std::map<QString, QString> TVKwCloudConnection::*map,
                                                      const std::optional<QString>& id) {
    return [self = shared_from_this(), map, id] {
        if (!id) return;
        std::lock_guard lock(self->mutex_);
        ((*self).*map).erase(*id);
    };
}

void TVKwCloudConnection::handleThumbnail(const TVKwCloudOperation& operation, const std::optional<QByteArray>& data,
                                          const std::optional<QString>& error, const QVariant& object,
                                          bool reported) {
    const std::optional<QString> thumbnailId = getThumbnailId(operation.url());
    const std::optional<QString> imagePath = getThumbnailCachePath(operation.url());
    TVKwConnectionResult result;
    if (auto failure = fileReplyFailure(operation.statusCode(), data, error)) {
        result = *failure;
    } else if (!imagePath || QImage::fromData(*data).isNull()) {
        result = {false, QStringLiteral("The thumbnail is not an image.")};
    } else if (!createThumbnailCacheDirectory() || !writeAtomically(*imagePath, *data)) {
        result = {false, QStringLiteral("The thumbnail could not be written to %1.").arg(*imagePath)};
    } else {
        result.succsess = true;
    }
    if (!reported) return;
    toDelegate(
        [result, thumbnailId, imagePath, object](TVKwCloudConnectionDelegate& d) {
            d.onThumbnailResult(result, thumbnailId, imagePath, object);
        },
        forgetLater(&TVKwCloudConnection::thumbnailIdAndFilePairDict, thumbnailId));
}

void TVKwCloudConnection::handlePrintLog(const std::optional<QByteArray>& data, const std::optional<QString>& error,
                                         const QVariant& object) {
    json reply;
    const TVKwConnectionResult result = decodeReply(data, error, reply);
    toDelegate([result, object](TVKwCloudConnectionDelegate& d) { d.onPostPrintLogResult(result, object); });
}
