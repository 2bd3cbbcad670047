/*
 * Starts a Python content service as a child process, points the client at it and gathers what
 * comes back on both sides. The service prints its port on standard output and logs the requests
 * it takes to a file, which is read back as JSON. CloudTest joins the parts: startService stores
 * the service's base address in the preferences, client() makes connections that share one
 * delegate, and waitReports runs the event loop until enough results have come in.
 */
#pragma once
// The loopback content service (tests/support/content_service.py) and a
// delegate that records what the client reports.
#include "../AppTestSupport.h"
#include "LayoutTemplate/TVKwCloudConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <functional>
#include <variant>

class ContentService {
public:
    // Blocks until the service has printed its first line, so port() is final once construction
    // ends. A service that does not come up leaves the port at 0.
    ContentService(const QString& folder, const QString& cuesJson, const QStringList& extra = {}) {
        logPath_ = QDir(folder).filePath(QStringLiteral("service.log"));
        // A log left in the folder by an earlier service could otherwise be taken for this one's
        // requests.
        QFile::remove(logPath_);
        const QString cues = QDir(folder).filePath(QStringLiteral("cues.json"));
        QFile f(cues);
        if (f.open(QIODevice::WriteOnly)) f.write(cuesJson.toUtf8());
        // Closing writes out the buffered text, so the file is complete before the service starts
        // reading it.
        f.close();
        process_.start(QStringLiteral("/usr/bin/python3"),
                       QStringList{QStringLiteral(NUVEX_FIXTURES_DIR "/../support/content_service.py"),
                                   QStringLiteral("--log"), logPath_, QStringLiteral("--cues"), cues} +
                           extra);
        // The short waits let the elapsed time be checked again; the loop ends with a whole line
        // or after ten seconds.
        QElapsedTimer t;
        t.start();
        while (!process_.canReadLine() && t.elapsed() < 10000) process_.waitForReadyRead(100);
        const QString line = QString::fromUtf8(process_.readLine()).trimmed();
        // A line "PORT 43121" loses its first five characters and gives 43121; another line, or
        // none, leaves 0.
        if (line.startsWith(QLatin1String("PORT "))) port_ = line.mid(5).toInt();
    }
    ~ContentService() {
        process_.terminate();
        // A service that ignores the polite request for five seconds is killed, and the last wait
        // collects the process before QProcess is destroyed.
        if (!process_.waitForFinished(5000)) process_.kill();
        process_.waitForFinished(1000);
    }
    int port() const { return port_; }
    QString base(const QString& scheme = QStringLiteral("http")) const {
        return QStringLiteral("%1://127.0.0.1:%2/kw-contents/dlc/v10/vrnsvc/").arg(scheme).arg(port_);
    }
    // One JSON object per request, in the order the server took them.
    std::vector<QJsonObject> requests() const {
        // The log is read afresh at each call, so the result is a snapshot; a log that cannot be
        // opened gives an empty list.
        std::vector<QJsonObject> out;
        QFile f(logPath_);
        if (!f.open(QIODevice::ReadOnly)) return out;
        // The newline after the last entry makes split() return an empty last piece, which is
        // skipped.
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.isEmpty()) out.push_back(QJsonDocument::fromJson(line).object());
        return out;
    }
    // A request without a target gives an empty string, so positions here match those in
    // requests().
    QStringList targets() const {
        QStringList out;
        for (const QJsonObject& r : requests()) out << r.value(QStringLiteral("target")).toString();
        return out;
    }

private:
    QProcess process_;
    QString logPath_;
    int port_ = 0;
};

// One record serves all five callbacks; fields a callback does not carry stay empty. The recorder
// fills it by position, so the order of the fields matters.
struct Reported {
    std::string kind;  // "category", "content-list", "content", "thumbnail", "printlog"
    TVKwConnectionResult result;
    std::optional<std::vector<TVKwCategoryInfo>> categories;
    std::optional<std::vector<TVKwContentInfo>> contents;
    std::optional<QString> id, path;
    QVariant object;
};

class RecordingDelegate : public QObject, public TVKwCloudConnectionDelegate {
public:
    std::vector<Reported> reports;
    // Runs inside a list callback, to look at the disk at that moment.
    std::function<void()> onList;

    void onCategoryListResult(const TVKwConnectionResult& r, const std::optional<std::vector<TVKwCategoryInfo>>& infos,
                              const QVariant& object) override {
        // The hook runs before the report is stored, so a test waiting on the number of reports
        // cannot get ahead of it.
        if (onList) onList();
        reports.push_back({"category", r, infos, std::nullopt, std::nullopt, std::nullopt, object});
    }
    void onContentListResult(const TVKwConnectionResult& r, const std::optional<std::vector<TVKwContentInfo>>& infos,
                             const QVariant& object) override {
        if (onList) onList();
        reports.push_back({"content-list", r, std::nullopt, infos, std::nullopt, std::nullopt, object});
    }
    void onContentResult(const TVKwConnectionResult& r, const std::optional<QString>& id,
                         const std::optional<QString>& path, const QVariant& object) override {
        reports.push_back({"content", r, std::nullopt, std::nullopt, id, path, object});
    }
    void onThumbnailResult(const TVKwConnectionResult& r, const std::optional<QString>& id,
                           const std::optional<QString>& path, const QVariant& object) override {
        reports.push_back({"thumbnail", r, std::nullopt, std::nullopt, id, path, object});
    }
    void onPostPrintLogResult(const TVKwConnectionResult& r, const QVariant& object) override {
        reports.push_back({"printlog", r, std::nullopt, std::nullopt, std::nullopt, std::nullopt, object});
    }
};

// Processes GUI events until `done` holds or the time is up.
inline bool waitUntil(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    // The condition is tested before the time, so one that already holds succeeds even with a
    // limit of 0.
    while (!done()) {
        if (t.elapsed() > ms) return false;
        // Results queued for this thread arrive through its event loop; sleeping alone would not
        // deliver them.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

// Members are declared so that the clients are destroyed before the delegate they point to.
class CloudTest : public PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        cacheHome = dir.filePath(QStringLiteral("cache"));
        QDir().mkpath(cacheHome);
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome));
    }
    // The order matters: transfers finish while the service still runs, then the clients go, then
    // the service.
    void TearDown() override {
        // Detached transfer threads must be done before the next test.
        for (auto& c : clients) waitUntil([&] { return c->pendingWork() == 0; }, 10000);
        clients.clear();
        service.reset();
        PrefsTest::TearDown();
    }
    void startService(const QString& cues = QStringLiteral("[]"), const QStringList& extra = {},
                      const QString& scheme = QStringLiteral("http")) {
        service = std::make_unique<ContentService>(dir.path(), cues, extra);
        // A failed assertion leaves this function, so no address with port 0 reaches the
        // preferences.
        ASSERT_GT(service->port(), 0);
        AppPreferences::OnlineContents::setServiceBase(service->base(scheme));
    }
    std::shared_ptr<TVKwCloudConnection> client() {
        auto c = TVKwCloudConnection::initWithUserAgentInfo(TVKwCloudConnectionUserAgentInfo());
        c->setDelegate(&delegate);
        // The extra reference keeps the client alive until TearDown has seen its work finish.
        clients.push_back(c);
        return c;
    }
    // Counts every report since the test began: after one result, waiting for the next takes n =
    // 2.
    bool waitReports(size_t n, int ms = 5000) {
        return waitUntil([&] { return delegate.reports.size() >= n; }, ms);
    }
    QString thumbDir() const { return getThumbCacheDirectory(); }

    QString cacheHome;
    std::unique_ptr<ContentService> service;
    RecordingDelegate delegate;
    std::vector<std::shared_ptr<TVKwCloudConnection>> clients;
};
