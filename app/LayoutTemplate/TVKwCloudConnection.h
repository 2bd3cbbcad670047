#pragma once
// The client of the online content service: category lists, content lists,
// content files, thumbnails and print logs. Requests are made on the GUI
// thread and return at once; the transfers run on the client's own threads and
// every outcome reaches the delegate on the GUI thread.
#include "LayoutTemplate/TVKwCloudOperation.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

struct TVKwConnectionResult {
    bool succsess = false;
    QString error;
};

struct TVKwCategoryInfo {
    std::optional<QString> categoryId, categoryName, displayName, thumbnailPath, releaseDate;
    // Fills the record from one entry of a category list.
    void set(const nlohmann::json& entry);
};

struct TVKwContentInfo {
    std::optional<QString> contentId, displayName, thumbnailPath, version, releaseDate;
    void set(const nlohmann::json& entry);
};

struct TVKwPrintLogInfo {
    std::optional<QString> printDate, printCount, contentName, paperType, paperColor, paperLength, paperId;
};

class TVKwCloudConnectionUserAgentInfo {
public:
    TVKwCloudConnectionUserAgentInfo();
    const std::optional<QString>& os() const { return os_; }
    const std::optional<QString>& clientId() const { return clientId_; }
    std::optional<QString> appName, appVersion, printerName, localeId, printerId;

private:
    std::optional<QString> os_, clientId_;
};

class TVKwCloudConnectionDelegate {
public:
    virtual ~TVKwCloudConnectionDelegate() = default;
    virtual void onCategoryListResult(const TVKwConnectionResult& result,
                                      const std::optional<std::vector<TVKwCategoryInfo>>& categoryInfos,
                                      const QVariant& object) = 0;
    virtual void onContentListResult(const TVKwConnectionResult& result,
                                     const std::optional<std::vector<TVKwContentInfo>>& contentInfos,
                                     const QVariant& object) = 0;
    virtual void onContentResult(const TVKwConnectionResult& result, const std::optional<QString>& contentId,
                                 const std::optional<QString>& filePath, const QVariant& object) = 0;
    virtual void onThumbnailResult(const TVKwConnectionResult& result, const std::optional<QString>& thumbnailId,
                                   const std::optional<QString>& imagePath, const QVariant& object) = 0;
    virtual void onPostPrintLogResult(const TVKwConnectionResult& result, const QVariant& object) = 0;
};

class TVRegularExpressionMatching {
public:
    // The first capture group of the first match, or absent.
    static std::optional<QString> extractMatchWord(const QString& text, const QString& pattern);
};

// The user's cache folder, and the thumbnail cache inside it.
QString getCacheDirectory();
QString getThumbCacheDirectory();
bool isExistDirectory(const QString& path);
// Makes the thumbnail cache (0700) when nothing is at its path; true when a
// folder of this user's is there afterwards.
bool createThumbnailCacheDirectory();
// The id after "thumbnail?id=" / "content?id=", percent-decoded; absent when
// nothing follows. A thumbnail id is also absent when it could not serve as a
// file name directly inside the cache.
std::optional<QString> getThumbnailId(const QString& url);
std::optional<QString> getContentId(const QString& url);
std::optional<QString> getThumbnailCachePath(const QString& url);

class TVKwCloudConnection : public TVKwCloudOperationDelegate,
                            public std::enable_shared_from_this<TVKwCloudConnection> {
public:
    static std::shared_ptr<TVKwCloudConnection> init();
    static std::shared_ptr<TVKwCloudConnection> initWithUserAgentInfo(const TVKwCloudConnectionUserAgentInfo& info);
    ~TVKwCloudConnection() override;

    // The delegate is not owned: outcomes are dropped once it is destroyed.
    template <class Delegate>
    void setDelegate(Delegate* delegate) {
        static_assert(std::is_base_of_v<QObject, Delegate> && std::is_base_of_v<TVKwCloudConnectionDelegate, Delegate>);
        std::lock_guard lock(mutex_);
        delegateObject_ = delegate;
        delegate_ = delegate;
    }
    TVKwCloudConnectionDelegate* delegate() const;
    void setUserAgentInfo(const TVKwCloudConnectionUserAgentInfo& info);
    std::optional<TVKwCloudConnectionUserAgentInfo> userAgentInfo() const;
    void setTimeInterval(double seconds);
    double timeInterval() const;

    // 0 when accepted (the outcome will be reported), -1 when refused.
    int requestCategoryList(const QString& contentType, const QString& langId, const QString& paperType,
                            const QVariant& object = {});
    int requestContentList(const QString& categoryId, const QString& contentType, const QString& langId,
                           const QString& paperId, const QString& paperType, const QString& keyword,
                           const QVariant& object = {});
    int requestContent(const QString& contentId, const QString& filePath, const QVariant& object = {});
    int requestThumbnail(const QString& thumbnailId, const QVariant& object = {});
    int postPrintLog(const std::vector<TVKwPrintLogInfo>& logs, const QVariant& object = {});
    void cancel();

    // The print-log body: indented JSON, each entry cut at its first absent field.
    static QByteArray printLogBody(const std::vector<TVKwPrintLogInfo>& logs);
    // The numeric value of an "errorCode" text; 0 is success.
    static int32_t errorCodeValue(const QString& code);
    // The identification text of the current user-agent info.
    QString userAgentText() const;
    // Transfers and queued work not yet ended.
    size_t pendingWork() const;

    // Whether the machine has a network link; tests replace the answer.
    static bool networkActive();
    static void setNetworkActiveOverride(std::optional<bool> answer);

    void requestResult(const TVKwCloudOperation& operation, const std::optional<QByteArray>& data, const QString& url,
                       const std::optional<QString>& error) override;

private:
    enum Kind { CategoryList = 1, ContentList, Content, Thumbnail, ListThumbnail, PrintLog };
    TVKwCloudConnection() = default;
    int submit(Kind kind, const QString& pathAndQuery, const QVariant& object, std::optional<QByteArray> postData,
               const std::function<void(const QString& url)>& remember = {});
    std::shared_ptr<TVKwCloudOperation> makeOperation(const QString& url, Kind kind,
                                                      std::optional<QByteArray> postData) const;
    void handleList(Kind kind, const QString& url, const std::optional<QByteArray>& data,
                    const std::optional<QString>& error, const QVariant& object);
    void handleContent(const TVKwCloudOperation& operation, const std::optional<QByteArray>& data,
                       const std::optional<QString>& error, const QVariant& object);
    void handleThumbnail(const TVKwCloudOperation& operation, const std::optional<QByteArray>& data,
                         const std::optional<QString>& error, const QVariant& object, bool reported);
    void handlePrintLog(const std::optional<QByteArray>& data, const std::optional<QString>& error,
                        const QVariant& object);
    // Runs the call on the GUI thread unless the client is cancelled by then
    // or the delegate is gone; `always` runs there in either case.
    // Drops a map's entry of an id, to run after its callback.
    std::function<void()> forgetLater(std::map<QString, QString> TVKwCloudConnection::*map,
                                      const std::optional<QString>& id);
    void toDelegate(std::function<void(TVKwCloudConnectionDelegate&)> call, std::function<void()> always = {});

    mutable std::mutex mutex_;
    TVKwOperationQueue thread_queue;
    // Bounded: a long list must not start a thread per thumbnail.
    TVKwOperationQueue sslQueue{16};
    Canceller canceller;
    std::map<QString, QVariant> requestUrlAndObjecyPairDict;
    std::map<QString, QString> contentIdAndFilePairDict;
    std::map<QString, QString> thumbnailIdAndFilePairDict;
    QPointer<QObject> delegateObject_;
    TVKwCloudConnectionDelegate* delegate_ = nullptr;
    std::optional<TVKwCloudConnectionUserAgentInfo> userAgentInfo_;
    double timeInterval_ = 60.0;
};
