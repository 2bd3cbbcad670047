// The usage log against its folder, and its upload against a one-shot HTTP
// server on 127.0.0.1.
#include "Log/TVLogController.h"
#include "Log/ZdLogger.h"

#include "../AppTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// A socket listening on a free loopback port, which port takes.
int ListenOnLoopback(quint16& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // The port stays 0 from the zeroed struct, so the system picks a free one at bind. It is read
    // back with getsockname and converted from network byte order.
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, 4);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

// Accepts connections until stopped; counts POSTs and keeps their bodies.
// Each answer can be held back a while, as a far host's would be.
class LoopbackServer {
public:
    // The thread starts in the body, after the socket and port are set, because run uses fd_
    // straight away.
    explicit LoopbackServer(int answerAfterMs = 0) : answerAfterMs_(answerAfterMs) {
        fd_ = ListenOnLoopback(port_);
        thread_ = std::thread([this] { run(); });
    }
    ~LoopbackServer() {
        // The order matters: the flag ends the loop, the join waits until the thread has left it,
        // and only then is the socket it polls closed.
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/TvAnalytics/1.0/").arg(port_); }
    int posts() const { return posts_; }
    QByteArray body() {
        // The server thread appends to the list while the test thread reads it, so both sides take
        // the mutex and callers get a copy.
        std::lock_guard l(m_);
        return bodies_.isEmpty() ? QByteArray() : bodies_.back();
    }
    QList<QByteArray> bodies() {
        std::lock_guard l(m_);
        return bodies_;
    }

private:
    // Serves one connection at a time: reads a whole request, records it if it is a POST, waits,
    // answers 200 and closes.
    void run() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 50 ms limit lets the loop look at stop_ regularly; a blocking accept would keep
            // the destructor waiting.
            if (::poll(&p, 1, 50) <= 0) continue;
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            QByteArray in;
            char buf[4096];
            // The total size of the request, unknown (-1) until the end of the headers has
            // arrived. The loop reads on until that many bytes are in.
            qsizetype need = -1;
            while (need < 0 || in.size() < need) {
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                in.append(buf, n);
                const qsizetype end = in.indexOf("\r\n\r\n");
                if (need < 0 && end >= 0) {
                    const qsizetype k = in.toLower().indexOf("content-length:");
                    const qsizetype eol = in.indexOf("\r\n", k);
                    // The total is the header length, the 4 bytes of the blank line and the stated
                    // body length; 15 is the length of "content-length:". With headers ending at
                    // 100 and a stated length of 20, need is 124. Without that header the body
                    // counts as empty.
                    need = end + 4 + (k >= 0 ? in.mid(k + 15, eol - k - 15).trimmed().toLongLong() : 0);
                }
            }
            if (in.startsWith("POST")) {
                // The body is stored before the answer goes out, so a client that has its answer
                // can rely on the record being there.
                std::lock_guard l(m_);
                bodies_ << in.mid(in.indexOf("\r\n\r\n") + 4);
                ++posts_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(answerAfterMs_));
            const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            ::send(c, reply, sizeof reply - 1, MSG_NOSIGNAL);
            ::close(c);
        }
    }
    int fd_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> posts_{0};
    int answerAfterMs_;
    std::mutex m_;
    QList<QByteArray> bodies_;
    std::thread thread_;
};

// Takes connections and never answers them, until it goes.
class SilentServer {
public:
    // Listening is enough for the system to complete connections, so a client can connect and send
    // but gets no reply as nothing calls accept.
    SilentServer() { fd_ = ListenOnLoopback(port_); }
    ~SilentServer() { ::close(fd_); }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/TvAnalytics/1.0/").arg(port_); }

private:
    int fd_ = -1;
    quint16 port_ = 0;
};

// Collects the nonempty lines of all log files in file name order. A folder that does not exist
// gives an empty list.
QStringList lines(const QString& folder) {
    QStringList out;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.jsonl")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::ReadOnly);
        for (const QByteArray& l : f.readAll().split('\n'))
            if (!l.isEmpty()) out << QString::fromUtf8(l);
    }
    return out;
}

class UsageLog : public PrefsTest {
protected:
    QString folder() const { return dir.filePath(QStringLiteral("usage")); }
};

}  // namespace

// Permission is off in a new logger and is checked at each write. Records written while it is off
// are dropped, not saved for later: only the 2 reaches the file.
TEST_F(UsageLog, NothingIsWrittenWithoutPermission) {
    ZdLogger log({}, folder());
    log.writeLog({{QStringLiteral("printing.copies"), 1}});
    EXPECT_TRUE(lines(folder()).isEmpty());
    log.setPermission(true);
    log.writeLog({{QStringLiteral("printing.copies"), 2}});
    log.setPermission(false);
    log.writeLog({{QStringLiteral("printing.copies"), 3}});
    ASSERT_EQ(lines(folder()).size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(lines(folder())[0].toUtf8()).object().value(QStringLiteral("printing.copies")),
              2);
}

TEST_F(UsageLog, RotatesFilesAndDropsOldOnes) {
    ZdLogger log({{QStringLiteral("rotateLines"), 3}, {QStringLiteral("remainHours"), 1}}, folder());
    log.setPermission(true);
    // With 3 lines to a file, seven records make files of 3, 3 and 1.
    for (int i = 0; i < 7; ++i) log.writeLog({{QStringLiteral("n"), i}});
    const QDir d(folder());
    QStringList files = d.entryList({QStringLiteral("*.jsonl")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(lines(folder()).size(), 7);

    // The oldest file is made two hours old; the next record takes it away.
    QFile old(d.filePath(files[0]));
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    // Two hours is past the one hour set by remainHours. The age is taken from the file's
    // modification time, which is what the test changes.
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime));
    old.close();
    log.writeLog({{QStringLiteral("n"), 7}});
    files = d.entryList({QStringLiteral("*.jsonl")}, QDir::Files, QDir::Name);
    EXPECT_EQ(files.size(), 2);
    // The oldest file takes its 3 lines with it, and the new record joins the last file: 3 + 2 =
    // 5.
    EXPECT_EQ(lines(folder()).size(), 5);
}

// Without an address nothing is sent, but the record stays pending and goes out once an address is
// configured. What was sent must be remembered in the folder, as the third logger is a new object.
TEST_F(UsageLog, UploadsPendingLinesOnceAndOnlyToAConfiguredAddress) {
    LoopbackServer server;
    {
        ZdLogger quiet({}, folder());
        quiet.setPermission(true);
        quiet.writeLog({{QStringLiteral("n"), 1}});
        quiet.forceUpload();
    }
    EXPECT_EQ(server.posts(), 0);

    const QVariantMap configured{{QStringLiteral("tvanalytics.baseUrl"), server.url()}};
    {
        ZdLogger log(configured, folder());
        log.setPermission(true);
        log.writeLog({{QStringLiteral("n"), 2}});
        log.forceUpload();
    }  // the logger waits for its upload as it goes
    ASSERT_EQ(server.posts(), 1);
    const QJsonArray sent = QJsonDocument::fromJson(server.body()).array();
    // Both records go in a single POST as one array, in the order written, including the one from
    // the logger that had no address.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].toObject().value(QStringLiteral("n")), 2);
    // What was sent is not sent again.
    {
        ZdLogger log(configured, folder());
        log.setPermission(true);
        log.forceUpload();
    }
    EXPECT_EQ(server.posts(), 1);
}

// Two editors log into the same folder and each uploads what is unsent
// there: a record goes to the service once, whichever editor sends it.
TEST_F(UsageLog, TwoEditorsUploadingAtOnceSendEachRecordOnce) {
    // Holding each answer back for half a second keeps the first upload under way while the second
    // logger asks for its own.
    LoopbackServer server(500);
    const QVariantMap configured{{QStringLiteral("tvanalytics.baseUrl"), server.url()}};
    {
        ZdLogger first(configured, folder()), second(configured, folder());
        first.setPermission(true);
        second.setPermission(true);
        first.writeLog({{QStringLiteral("n"), 1}});
        first.forceUpload();
        second.writeLog({{QStringLiteral("n"), 2}});
        second.forceUpload();
    }
    {
        // Sends whatever the two left unsent, so a record that was skipped while the other upload
        // ran still counts, as long as it goes out once.
        ZdLogger later(configured, folder());
        later.setPermission(true);
        later.forceUpload();
    }
    QList<int> sent;
    for (const QByteArray& body : server.bodies())
        for (const QJsonValue& record : QJsonDocument::fromJson(body).array())
            sent << record.toObject().value(QStringLiteral("n")).toInt();
    // The records may be spread over the uploads in either order. Sorting leaves only the number
    // of times each was sent to be compared, and a duplicate would make the list longer.
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, QList<int>({1, 2}));
}

// A line another editor is still writing when an upload reads the file is
// sent by the upload after it is whole.
TEST_F(UsageLog, ARecordHalfWrittenAtAnUploadIsSentOnceWhole) {
    LoopbackServer server;
    const QVariantMap configured{{QStringLiteral("tvanalytics.baseUrl"), server.url()}};
    ASSERT_TRUE(QDir().mkpath(folder()));
    const QString theirs = QDir(folder()).filePath(QStringLiteral("0000000000001-0000.jsonl"));
    // The first line is complete and the second breaks off without a line end, as when another
    // process is in the middle of writing it.
    writeFile(theirs, "{\"n\":1}\n{\"n\":");
    {
        ZdLogger log(configured, folder());
        log.setPermission(true);
        log.forceUpload();
    }
    QFile rest(theirs);
    ASSERT_TRUE(rest.open(QIODevice::Append));
    // Completes the second line to {"n":2}. The first upload must not have marked the partial text
    // as sent, or this record would be lost.
    rest.write("2}\n");
    rest.close();
    {
        ZdLogger log(configured, folder());
        log.setPermission(true);
        log.forceUpload();
    }
    QList<int> sent;
    for (const QByteArray& body : server.bodies())
        for (const QJsonValue& record : QJsonDocument::fromJson(body).array())
            sent << record.toObject().value(QStringLiteral("n")).toInt();
    // Left unsorted, since the uploads follow each other: 1 goes with the first and 2 with the
    // second. A repeated 1 would fail the comparison too.
    EXPECT_EQ(sent, QList<int>({1, 2}));
}

TEST_F(UsageLog, ControllerSettingsAndEvents) {
    // The folder is set before the shared controller is first asked for in this case, so its
    // logger works in the test's own folder.
    TVLogController::setLogFolder(folder());
    TVLogController* c = TVLogController::sharedController();
    EXPECT_EQ(c, TVLogController::sharedController());
    EXPECT_EQ(c->zdLogger().rotateLines(), 50);
    EXPECT_EQ(c->zdLogger().remainHours(), 72);
    EXPECT_TRUE(c->zdLogger().baseUrl().isEmpty());

    EXPECT_EQ(c->trackingInterval(), 120);
    // An interval of 0 is ignored and the previous value stays.
    c->setTrackingInterval(0);
    EXPECT_EQ(c->trackingInterval(), 120);
    c->setTrackingInterval(30);
    EXPECT_EQ(c->trackingInterval(), 30);

    // Updating a key does not create the dictionary: with no overrides set, the call has no
    // effect.
    c->updateOveloDictForKey(QStringLiteral("rotateLines"), 10);
    EXPECT_FALSE(c->OveloSettingDictionary.has_value());
    c->OveloSettingDictionary = QVariantMap{{QStringLiteral("rotateLines"), 10}};
    // The result is the defaults with the overrides laid on top, so rotateLines comes from the
    // dictionary and remainHours keeps its default.
    const QVariantMap s = c->OveloSetting();
    EXPECT_EQ(s.value(QStringLiteral("rotateLines")), 10);
    EXPECT_EQ(s.value(QStringLiteral("remainHours")), 72);
    EXPECT_TRUE(s.contains(QStringLiteral("tvanalytics.baseUrl")));
    // An override given no value is taken back: the default applies again.
    c->updateOveloDictForKey(QStringLiteral("rotateLines"), QVariant());
    EXPECT_FALSE(c->OveloSettingDictionary->contains(QStringLiteral("rotateLines")));
    EXPECT_EQ(c->OveloSetting().value(QStringLiteral("rotateLines")), 50);
    // The controller is shared by the whole process, so the overrides are removed again before the
    // logger is set up.
    c->OveloSettingDictionary.reset();

    TVLogManager::setupOveloLogger();
    // An event without a valid value writes no line at all, not a line with null.
    c->sendOveloEventForKey(QStringLiteral("k"), QVariant());
    EXPECT_TRUE(lines(folder()).isEmpty());
    TVLogManager::sendOveloLog({{QStringLiteral("printing.copies"), -1}});
    // Compares the exact text: compact JSON, one record to a line, with -1 kept as a number.
    EXPECT_EQ(lines(folder()), QStringList{QStringLiteral("{\"printing.copies\":-1}")});
}

// Records are written and uploads asked for on the GUI thread after a print:
// an analytics host that takes the connection and never answers must hold
// up neither.
TEST_F(UsageLog, AHostThatNeverAnswersHoldsUpNoCaller) {
    // Declared outside the block so that the logger outlives the server; its upload is still
    // waiting for an answer when the server goes.
    std::unique_ptr<ZdLogger> log;
    {
        SilentServer server;
        log = std::make_unique<ZdLogger>(QVariantMap{{QStringLiteral("tvanalytics.baseUrl"), server.url()}},
                                         folder());
        log->setPermission(true);
        log->writeLog({{QStringLiteral("n"), 1}});
        QElapsedTimer t;
        t.start();
        log->forceUpload();
        // Writing while an upload is stuck must neither wait nor lose the record, and the second
        // upload request must return at once as well.
        log->writeLog({{QStringLiteral("n"), 2}});
        log->forceUpload();
        // Covers both uploads and the write between them. The server never answers, so a call that
        // waited for a reply would use up this time.
        EXPECT_LT(t.elapsed(), 2000);
        EXPECT_EQ(lines(folder()).size(), 2);
    }
    // The server has gone: the upload under way ends with the logger.
    QElapsedTimer t;
    t.start();
    // Destroying the logger waits for its upload. With the listening socket closed the connection
    // breaks, so the wait must end within 5 seconds.
    log.reset();
    EXPECT_LT(t.elapsed(), 5000);
}
