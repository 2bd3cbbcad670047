/*
 * Runs the cloud client against a local HTTP service whose replies are scripted by a JSON list of
 * cues. A CloudTest case starts the service with its cues, sends requests through a client and
 * waits until the recording delegate holds the expected number of reports. It then compares three
 * views of the same exchange: what was reported, which targets the service saw, and which files
 * are on disk. Settings such as the service base and size limits live in AppPreferences, so a case
 * changes them there before the request they should affect. The TVKwCloudConnectionCode cases
 * check the parsing and URL helpers alone, with no service.
 */
#include "ContentServiceFixture.h"

#include <QDirIterator>

#include <set>

namespace {

// Path part of the service base. The service records targets without scheme, host or port, so
// expected targets are built from this prefix rather than from the full base URL.
const QString kBase = QStringLiteral("/kw-contents/dlc/v10/vrnsvc/");

}  // namespace

// The first character is dropped whatever it is, and the rest is read as a leading integer. So
// "E1" gives 1, "12" gives 2, "-3" gives 3 because its sign is the dropped character, and "E-2"
// keeps its sign and gives -2.
TEST(TVKwCloudConnectionCode, ErrorCodeValues) {
    // Text without digits after the first character counts as 0, parsing stops at the first
    // non-digit ("E4x2" gives 4), and values beyond 32 bits stick at the nearest limit. The last
    // entry starts with a character outside the basic plane, two QChars long, which must be
    // dropped whole for the 5 to be read.
    const std::pair<const char*, int32_t> table[] = {
        {"", 0},   {"0", 0},    {"E0", 0},  {"E", 0},   {"10", 0},          {"1", 0},
        {"12", 2},  {"E1", 1},  {" 7", 7},  {"x 7", 7}, {"-3", 3},          {"E-2", -2},
        {"Ex", 0},  {"E+4", 4}, {"E4x2", 4}, {"99999999999", INT32_MAX}, {"E-99999999999", INT32_MIN},
        {"0x", 0},  {"\xF0\x9F\x98\x80" "5", 5}};
    for (const auto& [code, value] : table)
        EXPECT_EQ(TVKwCloudConnection::errorCodeValue(QString::fromUtf8(code)), value) << code;
}

// Ids are percent-decoded before they are judged, so an encoded separator or dot pair is refused
// just like a plain one.
TEST(TVKwCloudConnectionCode, IdsFromUrls) {
    const QString base = QStringLiteral("https://h/x/");
    EXPECT_EQ(getThumbnailId(base + "thumbnail?id=abc"), QStringLiteral("abc"));
    EXPECT_EQ(getThumbnailId(base + "thumbnail?id=a%20b"), QStringLiteral("a b"));
    // A thumbnail id becomes a file name in the cache folder, so it may not be empty, be "." or
    // "..", or contain a slash, a NUL or a line feed. A URL for something other than a thumbnail
    // yields no id either.
    for (const char* bad : {"thumbnail?id=", "thumbnail?id=../evil", "thumbnail?id=a/b", "thumbnail?id=..",
                            "thumbnail?id=.", "thumbnail?id=%2E%2E", "thumbnail?id=a%2Fb", "thumbnail?id=a%00b",
                            "thumbnail?id=a%0Ab", "other?id=abc"})
        EXPECT_FALSE(getThumbnailId(base + bad)) << bad;
    EXPECT_EQ(getContentId(base + "content?id=x%26y"), QStringLiteral("x&y"));
    EXPECT_FALSE(getContentId(base + "content?id="));
    // With several matches the first one wins, and the result is its capture group, not the whole
    // match: "k=v1;k=v2" gives "v1".
    EXPECT_EQ(TVRegularExpressionMatching::extractMatchWord("k=v1;k=v2", "k=([^;]+)"), QStringLiteral("v1"));
    EXPECT_FALSE(TVRegularExpressionMatching::extractMatchWord("abc", "x(.)"));
}

// Https may go to a named host, while plain http is accepted only for loopback: addresses starting
// with 127, ::1 and localhost.
TEST(TVKwCloudConnectionCode, OnlyHttpsOrLoopbackHttp) {
    for (const char* ok : {"https://contents.nuvex.example/a", "http://127.0.0.1:8/a", "http://127.9.9.9/a",
                           "http://[::1]:80/a", "http://localhost/a"})
        EXPECT_TRUE(isAllowedServiceUrl(QString::fromLatin1(ok))) << ok;
    for (const char* bad : {"http://contents.nuvex.example/a", "http://10.0.0.1/a", "ftp://127.0.0.1/a",
                            "file:///etc/passwd", "https://u:p@host/a", "https://host/a b", "http://128.0.0.1/"})
        EXPECT_FALSE(isAllowedServiceUrl(QString::fromLatin1(bad))) << bad;
}

// Covers both refusals at the call and the encoding of what is sent. A return of 0 promises a
// report later; -1 means nothing was started and no report follows.
TEST_F(CloudTest, RequestsUseTheExactPathsWithEscapedValues) {
    startService();
    auto c = client();
    // A plain-http service elsewhere than loopback is refused up front.
    AppPreferences::OnlineContents::setServiceBase(QStringLiteral("http://contents.nuvex.example/x/"));
    EXPECT_EQ(c->requestCategoryList("", "JPN", "roll"), -1);
    // The client made earlier picks up the new base, so the base is looked up when a request is
    // made and not when the client is created.
    AppPreferences::OnlineContents::setServiceBase(service->base());

    EXPECT_EQ(c->requestCategoryList("", "JPN", "roll"), 0);
    EXPECT_EQ(c->requestContentList("cat 1", "", "JPN", "", "label", "a&b=c/d"), 0);
    EXPECT_EQ(c->requestContent("id 1", dir.filePath("one")), 0);
    EXPECT_EQ(c->requestThumbnail("t+1"), 0);
    // Empty ids, an empty target path and an id that would leave the cache folder are refused in
    // the call itself. That is why four reports are awaited below although seven calls are made
    // here.
    EXPECT_EQ(c->requestContent("", dir.filePath("x")), -1);
    EXPECT_EQ(c->requestContent("c", ""), -1);
    EXPECT_EQ(c->requestThumbnail("../evil"), -1);
    ASSERT_TRUE(waitReports(4));

    // The requests may reach the service in any order, so each expected target is searched for
    // instead of comparing the lists. Empty parameters are still sent with their names, and
    // "a&b=c/d" must arrive as a%26b%3Dc%2Fd to remain one value.
    const QStringList targets = service->targets();
    for (const QString& expected :
         {kBase + "categoryList?contentType=&langId=JPN&paperType=roll",
          kBase + "contentList?categoryId=cat%201&contentType=&langId=JPN&paperId=&paperType=label&keyword=a%26b%3Dc%2Fd",
          kBase + "content?id=id%201", kBase + "thumbnail?id=t%2B1"})
        EXPECT_TRUE(targets.contains(expected)) << expected.toStdString() << "\n" << targets.join('\n').toStdString();
    // With four reports awaited, finding all four kinds in the set shows that each request was
    // answered with its own kind of report.
    std::set<std::string> kinds;
    for (const Reported& r : delegate.reports) {
        EXPECT_TRUE(r.result.succsess) << r.kind << ": " << r.result.error.toStdString();
        kinds.insert(r.kind);
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"category", "content-list", "content", "thumbnail"}));
}

// A list report carries paths of cached thumbnails, so the client must hold it back until those
// files exist, even when the downloads are slow.
TEST_F(CloudTest, ListIsReportedOnlyOnceItsDelayedThumbnailsAreCached) {
    // Holds back thumbnail replies by 0.3 seconds; the list itself has no cue and comes at once
    // from the service's own content.
    startService(QStringLiteral(R"([{"match": "thumbnail?id=", "delay": 0.3}])"));
    auto c = client();
    std::vector<bool> onDisk;
    // Runs while the list is being reported, so it captures the state of the disk at that moment.
    // Checking after waitReports could miss a file that arrived just too late.
    delegate.onList = [&] {
        for (const char* id : {"cat7-c1", "cat7-c2", "cat7-c3"})
            onDisk.push_back(QFileInfo(QDir(thumbDir()).filePath(id)).isFile());
    };
    QElapsedTimer t;
    t.start();
    ASSERT_EQ(c->requestContentList("cat7", "", "JPN", "", "roll", ""), 0);
    ASSERT_TRUE(waitReports(1));
    // The list reply alone would arrive much sooner; 300 ms or more shows that the report waited
    // for the thumbnail delay.
    EXPECT_GE(t.elapsed(), 300);
    EXPECT_EQ(onDisk, std::vector<bool>(3, true));
    const Reported& r = delegate.reports[0];
    ASSERT_TRUE(r.result.succsess);
    // The error text holds the service's code even on success, so callers must look at the success
    // flag and not at whether the text is empty.
    EXPECT_EQ(r.result.error, QStringLiteral("0"));
    ASSERT_TRUE(r.contents);
    ASSERT_EQ(r.contents->size(), 3u);
    EXPECT_EQ((*r.contents)[1].contentId, QStringLiteral("cat7-c2"));
    EXPECT_EQ((*r.contents)[1].version, QStringLiteral("1"));
    EXPECT_EQ((*r.contents)[1].thumbnailPath, QDir(thumbDir()).filePath("cat7-c2"));
    // The cache folder must not be readable by the group or others, nor open to others for entry.
    EXPECT_EQ(QFileInfo(thumbDir()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), 0);
    // Nothing is reported for the list's own thumbnail downloads.
    QCoreApplication::processEvents();
    EXPECT_EQ(delegate.reports.size(), 1u);
}

// Runs each reply body through a category list request and checks three things together: the
// success flag, the error text and whether a list is handed over.
TEST_F(CloudTest, ListRepliesAndTheirOutcomes) {
    struct Case {
        const char* body;
        bool success;
        const char* error;  // a part of the error text
        size_t entries;
    };
    // A missing list counts as empty and a missing errorCode as success, and an entry that is not
    // an object, such as the 5, is skipped. "10" and "1" succeed because the code's value is taken
    // after its first character, while "12" gives 2 and fails. A wrongly typed code or list fails
    // the whole reply.
    const Case cases[] = {
        {R"({"errorCode": "0", "list": []})", true, "0", 0},
        {R"({"errorCode": "0"})", true, "0", 0},
        {R"({"list": [{"categoryId": "a"}]})", true, "", 1},
        {R"({"errorCode": "E0", "list": [{"categoryId": "a"}, 5]})", true, "E0", 1},
        {R"({"errorCode": "10", "list": [{"categoryId": "a"}]})", true, "10", 1},
        {R"({"errorCode": "1"})", true, "1", 0},
        {R"({"errorCode": "12"})", false, "12", 0},
        {R"({"errorCode": "E1"})", false, "E1", 0},
        {R"({"errorCode": 0})", false, "not text", 0},
        {R"({"errorCode": "0", "list": {}})", false, "not an array", 0},
        {R"([1, 2])", false, "not a JSON object", 0},
        {"<html><body>Service unavailable</body></html>", false, "parse_error", 0},
    };
    QString cues = QStringLiteral("[");
    // Each body must be embedded as a JSON string. Wrapping it as {"b":"..."}, then cutting the
    // five leading characters and the closing brace, leaves just the quoted and escaped text. The
    // "&" after the langId value keeps the cue for L1 from also matching L10 and L11.
    for (size_t i = 0; i < std::size(cases); ++i)
        cues += QStringLiteral(R"(%1{"match": "langId=L%2&", "body": %3})")
                    .arg(i ? "," : "")
                    .arg(i)
                    .arg(QString::fromUtf8(QJsonDocument(QJsonObject{{"b", cases[i].body}}).toJson(QJsonDocument::Compact))
                             .mid(5)
                             .chopped(1));
    startService(cues + "]");
    auto c = client();
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Clearing first makes waitReports(1) wait for this case's report instead of being met by
        // the previous one.
        delegate.reports.clear();
        ASSERT_EQ(c->requestCategoryList("", QStringLiteral("L%1").arg(i), "roll"), 0);
        ASSERT_TRUE(waitReports(1)) << cases[i].body;
        const Reported& r = delegate.reports[0];
        EXPECT_EQ(r.result.succsess, cases[i].success) << cases[i].body;
        // An expected text of "" is contained in any string, so the case without an errorCode puts
        // no demand on the error text.
        EXPECT_TRUE(r.result.error.contains(QString::fromLatin1(cases[i].error))) << r.result.error.toStdString();
        // A list is present exactly when the reply succeeded; a failure hands over no list at all,
        // not an empty one.
        EXPECT_EQ(r.categories.has_value(), cases[i].success) << cases[i].body;
        if (r.categories) {
            EXPECT_EQ(r.categories->size(), cases[i].entries) << cases[i].body;
        }
    }
}

// A target file may appear only after a complete, accepted download. Failed statuses, error
// replies, non-archives and refused redirects must leave nothing at the path.
TEST_F(CloudTest, ContentIsWrittenOnlyWhenItIsAGoodArchive) {
    struct Case {
        const char* id;
        const char* cue;  // empty: the server's own archive
        bool success;
        const char* error;
    };
    // "moved" is redirected to id=good, which no cue matches, so it receives the server's own
    // archive and succeeds. "away" is stopped because its target is plain http off this machine,
    // and "loop" points at itself until the redirect limit ends it.
    const Case cases[] = {
        {"good", "", true, ""},
        {"missing", R"("status": 404, "body": "<html>Not Found</html>")", false, "404"},
        {"broken", R"("status": 500, "body": "<html>oops</html>")", false, "500"},
        {"refused", R"("json": {"errorCode": "E3"})", false, "E3"},
        {"notzip", R"("body": "just some text")", false, "not a label file"},
        {"moved", R"("redirect": "{origin}/kw-contents/dlc/v10/vrnsvc/content?id=good")", true, ""},
        {"away", R"("redirect": "http://10.0.0.1/content?id=good")", false, "not allowed"},
        {"loop", R"("redirect": "{origin}/kw-contents/dlc/v10/vrnsvc/content?id=loop")", false, "redirects"},
    };
    QString cues = QStringLiteral("[");
    for (const Case& k : cases)
        if (*k.cue) cues += QStringLiteral(R"({"match": "id=%1", %2},)").arg(k.id, k.cue);
    // Removes the comma after the last cue. This relies on at least one case having a cue;
    // otherwise the opening bracket would be cut instead.
    cues.chop(1);
    startService(cues + "]");
    auto c = client();
    // All eight downloads are started before any is awaited, so they may overlap and finish in any
    // order.
    for (const Case& k : cases) ASSERT_EQ(c->requestContent(k.id, dir.filePath(k.id)), 0);
    ASSERT_TRUE(waitReports(std::size(cases)));
    for (const Case& k : cases) {
        // Reports are found by content id because their order is not fixed.
        auto it = std::find_if(delegate.reports.begin(), delegate.reports.end(),
                               [&](const Reported& r) { return r.id == QString::fromLatin1(k.id); });
        ASSERT_NE(it, delegate.reports.end()) << k.id;
        EXPECT_EQ(it->result.succsess, k.success) << k.id << ": " << it->result.error.toStdString();
        EXPECT_TRUE(it->result.error.contains(QString::fromLatin1(k.error))) << it->result.error.toStdString();
        EXPECT_EQ(it->path, dir.filePath(k.id));
        EXPECT_EQ(QFileInfo::exists(dir.filePath(k.id)), k.success) << k.id;
    }
    // Python's zipfile reads the saved file independently of the client, which shows that the
    // bytes on disk form a whole archive and not just that a file exists.
    const auto listing =
        runPython("import sys, zipfile; print(zipfile.ZipFile(sys.argv[1]).read('content.txt').decode().strip())",
                  {dir.filePath("good")});
    EXPECT_EQ(listing.value_or("").trimmed(), QStringLiteral("label good"));
    // Nothing but the finished files is left beside them.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.*"}, QDir::Files).filter(QRegularExpression("^(good|moved)\\.")).size(), 0);
}

// The download itself succeeds here and only the saving fails. The missing parent folder is not
// created, and the failure comes as a report, since the call had already returned 0.
TEST_F(CloudTest, ContentThatCannotBeWrittenFails) {
    startService();
    auto c = client();
    const QString path = dir.filePath("no-such-folder/good");
    ASSERT_EQ(c->requestContent("good", path), 0);
    ASSERT_TRUE(waitReports(1));
    EXPECT_FALSE(delegate.reports.front().result.succsess);
    EXPECT_TRUE(delegate.reports.front().result.error.contains("could not be written"));
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(CloudTest, OversizedContentFails) {
    startService();
    // The limit is set before the client is made. The second argument is the one that governs
    // content, and 64 bytes is less than the archive served.
    AppPreferences::OnlineContents::setMaxBytes(std::nullopt, 64, std::nullopt);
    auto c = client();
    ASSERT_EQ(c->requestContent("big", dir.filePath("big")), 0);
    ASSERT_TRUE(waitReports(1));
    EXPECT_FALSE(delegate.reports[0].result.succsess);
    EXPECT_TRUE(delegate.reports[0].result.error.contains("larger")) << delegate.reports[0].result.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("big")));
}

// Thumbnail URLs come from the reply, so the client must check each one before fetching it. A
// refused thumbnail costs the entry its picture but neither the entry nor the list.
TEST_F(CloudTest, UnsafeThumbnailIdsStartNoDownload) {
    startService(QStringLiteral(R"([{"match": "contentList?", "json": {"errorCode": "0", "list": [
        {"contentId": "c1", "thumbnailUrl": "{origin}/kw-contents/dlc/v10/vrnsvc/thumbnail?id=../evil"},
        {"contentId": "c2", "thumbnailUrl": "{origin}/kw-contents/dlc/v10/vrnsvc/thumbnail?id=a/b"},
        {"contentId": "c3", "thumbnailUrl": "{origin}/kw-contents/dlc/v10/vrnsvc/thumbnail?id=.."},
        {"contentId": "c4", "thumbnailUrl": "http://contents.nuvex.example/thumbnail?id=far"},
        {"contentId": "c5", "thumbnailUrl": "{origin}/kw-contents/dlc/v10/vrnsvc/thumbnail?id=fine"},
        {"contentId": "c6", "thumbnailUrl": "{origin}/kw-contents/dlc/v10/vrnsvc/thumbnail?id=fake"}]}},
        {"match": "id=fake", "body": "<html>not an image</html>"}])"));
    auto c = client();
    ASSERT_EQ(c->requestContentList("x", "", "JPN", "", "roll", ""), 0);
    ASSERT_TRUE(waitReports(1));
    const Reported& r = delegate.reports[0];
    ASSERT_TRUE(r.result.succsess);
    ASSERT_EQ(r.contents->size(), 6u);
    // The first three ids would make unsuitable file names, and the fourth URL is plain http to a
    // remote host.
    for (size_t i = 0; i < 4; ++i) EXPECT_FALSE((*r.contents)[i].thumbnailPath) << i;
    EXPECT_EQ((*r.contents)[4].thumbnailPath, QDir(thumbDir()).filePath("fine"));

    QStringList thumbnails = service->targets().filter("thumbnail?");
    thumbnails.sort();
    // Only the two acceptable URLs were requested. The targets are sorted first because the
    // downloads may arrive in either order.
    EXPECT_EQ(thumbnails, (QStringList{kBase + "thumbnail?id=fake", kBase + "thumbnail?id=fine"}));
    // Walks the whole test folder, so a file written outside the thumbnail folder but within this
    // tree would show up too.
    const auto files = runPython("import os, sys\nfor d, _, fs in os.walk(sys.argv[1]):\n"
                                 "    for f in fs: print(os.path.relpath(os.path.join(d, f), sys.argv[1]))",
                                 {dir.path()});
    QStringList found = files.value_or("").split('\n', Qt::SkipEmptyParts);
    found.sort();
    ASSERT_TRUE(thumbDir().startsWith(cacheHome + "/"));
    // "fake" was downloaded but is not an image, so only "fine" is kept. The other three names
    // belong to the test setup. Both sides are in sorted order, with the cached file's path first.
    EXPECT_EQ(found, (QStringList{QDir(dir.path()).relativeFilePath(thumbDir() + "/fine"), "cues.json", "prefs.ini",
                                  "service.log"}));
}

// The caller's object is kept per URL, not per request: the second call replaces "first" with
// "second", the first completion takes it, and the other report has none.
TEST_F(CloudTest, TwoRequestsForOneUrlShareTheLaterObject) {
    // The delay keeps the first request unfinished while the second is made, so that both are out
    // at the same time.
    startService(QStringLiteral(R"([{"match": "categoryList?", "delay": 0.2}])"));
    auto c = client();
    ASSERT_EQ(c->requestCategoryList("", "JPN", "roll", QStringLiteral("first")), 0);
    ASSERT_EQ(c->requestCategoryList("", "JPN", "roll", QStringLiteral("second")), 0);
    ASSERT_TRUE(waitReports(2));
    // Whichever completes first carries the object; the lists may then be
    // reported in either order.
    std::multiset<QString> objects;
    for (const Reported& r : delegate.reports) objects.insert(r.object.isValid() ? r.object.toString() : "none");
    EXPECT_EQ(objects, (std::multiset<QString>{"second", "none"}));
}

// Cancel has two effects to check: no report for the request under way, and a worker that is
// released promptly instead of staying tied to a stalled reply.
TEST_F(CloudTest, CancelSilencesAStalledRequestAndFreesItsWorker) {
    startService(QStringLiteral(R"([{"match": "id=stuck", "stall": true}])"));
    auto c = client();
    c->setTimeInterval(0.5);
    ASSERT_EQ(c->requestContent("stuck", dir.filePath("stuck")), 0);
    // Cancelling before the request has reached the service would test only a queued request, so
    // the case waits until the service has seen it.
    ASSERT_TRUE(waitUntil([&] { return service->targets().size() == 1; }));
    QElapsedTimer t;
    t.start();
    c->cancel();
    while (c->pendingWork() != 0 && t.elapsed() < 5000) QThread::msleep(5);
    // The stalled reply never ends by itself, so pending work dropping to 0 within 500 ms must
    // come from the client's side.
    EXPECT_LE(t.elapsed(), 500);
    // A condition that is never true turns this into a 200 ms wait, which gives an unwanted report
    // time to show up.
    waitUntil([] { return false; }, 200);
    EXPECT_TRUE(delegate.reports.empty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("stuck")));

    // An outcome already on its way when the client is cancelled is let
    // through again by the next request.
    ASSERT_EQ(c->requestContent("late", dir.filePath("late")), 0);
    while (c->pendingWork() != 0 && t.elapsed() < 10000) QThread::msleep(5);
    // The loop above sleeps without processing events, so the outcome of "late" is ready but not
    // yet delivered when this cancel comes. The request that follows lifts the silence, and both
    // outcomes are then reported.
    c->cancel();
    ASSERT_EQ(c->requestThumbnail("next"), 0);
    ASSERT_TRUE(waitReports(2));
    std::set<std::string> kinds;
    for (const Reported& r : delegate.reports) kinds.insert(r.kind + ":" + r.id.value_or("").toStdString());
    EXPECT_EQ(kinds, (std::set<std::string>{"content:late", "thumbnail:next"}));
}

TEST_F(CloudTest, PrintLogPostCarriesItsHeadersAndEntriesCutAtTheFirstGap) {
    startService();
    auto c = client();
    TVKwPrintLogInfo full{"2026-12-17", "3", "Shelf", "roll", "white", "40", "P1"};
    // The content name is missing, so the entry ends after printCount. The paper fields behind the
    // gap are dropped although they have values.
    TVKwPrintLogInfo cut{"2026-12-18", "1", std::nullopt, "label", "red", "20", "P2"};
    // The 7 is the caller's object, which must come back unchanged with the report.
    ASSERT_EQ(c->postPrintLog({full, cut}, 7), 0);
    ASSERT_TRUE(waitReports(1));
    EXPECT_TRUE(delegate.reports[0].result.succsess) << delegate.reports[0].result.error.toStdString();
    EXPECT_EQ(delegate.reports[0].object, QVariant(7));

    const auto requests = service->requests();
    ASSERT_EQ(requests.size(), 1u);
    const QJsonObject& r = requests[0];
    EXPECT_EQ(r["line"].toString(), "POST " + kBase + "printlog HTTP/1.1");
    const QJsonObject headers = r["headers"].toObject();
    EXPECT_EQ(headers["Accept"].toString(), "application/json");
    EXPECT_EQ(headers["Content-Type"].toString(), "application/json");
    // Builds the body a second time to compare its byte count with the Content-Length that was
    // sent; the line break in it shows that the JSON is indented.
    const QByteArray body = TVKwCloudConnection::printLogBody({full, cut});
    EXPECT_EQ(headers["Content-Length"].toString(), QString::number(body.size()));
    EXPECT_TRUE(body.contains('\n'));
    const QJsonObject expected = QJsonDocument::fromJson(R"({"list": [
        {"printDate": "2026-12-17", "printCount": "3", "contentName": "Shelf", "paperType": "roll",
         "paperColor": "white", "paperLength": "40", "paperId": "P1"},
        {"printDate": "2026-12-18", "printCount": "1"}]})").object();
    // Compares parsed objects, so key order and spacing do not matter, but an extra or missing key
    // does.
    EXPECT_EQ(r["json"].toObject(), expected);
}

TEST_F(CloudTest, TransportFailureIsReportedWithoutAList) {
    startService();
    // The port must be read before the service is destroyed, as it is needed below to address the
    // same, now closed, port.
    const int port = service->port();
    service.reset();  // nothing listens there any more
    AppPreferences::OnlineContents::setServiceBase(
        QStringLiteral("http://127.0.0.1:%1/kw-contents/dlc/v10/vrnsvc/").arg(port));
    auto c = client();
    ASSERT_EQ(c->requestCategoryList("", "JPN", "roll"), 0);
    ASSERT_TRUE(waitReports(1));
    // A refused connection arrives as an ordinary report with a nonempty error and no list. The
    // call itself still returns 0, since the failure is known only later.
    EXPECT_FALSE(delegate.reports[0].result.succsess);
    EXPECT_FALSE(delegate.reports[0].result.error.isEmpty());
    EXPECT_FALSE(delegate.reports[0].categories);
}

// Two lifetimes are checked here: a delegate may go away before its results arrive, and a client
// may lose its last outside reference while a request is out.
TEST_F(CloudTest, ResultsStopOnceTheDelegateIsGone) {
    startService(QStringLiteral(R"([{"match": "categoryList?", "delay": 0.2}])"));
    auto c = TVKwCloudConnection::init();
    // The fixture's list holds a second reference, which is why it is cleared below before the
    // client is expected to go.
    clients.push_back(c);
    {
        RecordingDelegate shortLived;
        c->setDelegate(&shortLived);
        ASSERT_EQ(c->requestCategoryList("", "JPN", "roll"), 0);
    }
    // The client notices the delegate's destruction by itself; nobody called setDelegate(nullptr).
    EXPECT_EQ(c->delegate(), nullptr);
    // The client outlives its last caller reference while work is out.
    std::weak_ptr<TVKwCloudConnection> weak = c;
    clients.clear();
    c.reset();
    // The reply is delayed by 0.2 seconds, so the request is still out and its work keeps the
    // client alive. Once it ends, the client must go by itself.
    EXPECT_FALSE(weak.expired());
    ASSERT_TRUE(waitUntil([&] { return weak.expired(); }, 5000));
}

TEST_F(CloudTest, ALongListFetchesEveryThumbnailBeforeItIsReported) {
    QString entries;
    // Builds 40 entries with distinct ids. The %2 placeholder occurs twice and both are replaced
    // by the same number, so contentId and thumbnail id agree.
    for (int i = 0; i < 40; ++i)
        entries += QStringLiteral(R"(%1{"contentId": "n%2", "thumbnailUrl": "{origin}%3thumbnail?id=n%2"})")
                       .arg(i ? "," : "")
                       .arg(i)
                       .arg(kBase);
    startService(QStringLiteral(R"([{"match": "contentList?", "json": {"errorCode": "0", "list": [%1]}},
                                   {"match": "thumbnail?", "delay": 0.05}])")
                     .arg(entries));
    auto c = client();
    size_t cached = 0;
    // Counts the cached files at the moment of the report, as files that arrive later must not be
    // counted.
    delegate.onList = [&] { cached = QDir(thumbDir()).entryList(QDir::Files).size(); };
    ASSERT_EQ(c->requestContentList("many", "", "JPN", "", "roll", ""), 0);
    // Fetched one after another, 40 thumbnails at 0.05 seconds each need at least 2 seconds, hence
    // the longer limit of 10 seconds.
    ASSERT_TRUE(waitReports(1, 10000));
    ASSERT_TRUE(delegate.reports[0].contents);
    EXPECT_EQ(delegate.reports[0].contents->size(), 40u);
    EXPECT_EQ(cached, 40u);
    EXPECT_EQ(service->targets().filter("thumbnail?").size(), 40);
}
