// The chooser's online second level: 30 contents listed, downloaded, copied
// and previewed, against the same transfers done by libcurl's multi interface
// and the same previews done by the engine alone.
#include <benchmark/benchmark.h>

#include "AppPreferences.h"
#include "CommonOperateWrapper.h"
#include "LayoutTemplate/LayoutViewController.h"
#include "NCWNgx.h"
#include "PeerComparison.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <curl/curl.h>

namespace {

constexpr int kContents = 30;

// Holds what both benchmarks share: a folder of content files and a local HTTP service that hands
// them out. The constructor does all the work and reports failure only through port, which then
// stays 0. The destructor stops the process before the folder under it is removed.
struct Service {
    QTemporaryDir dir;
    QProcess process;
    int port = 0;
    QStringList files;
    QStringList urls;

    Service() {
        QStringList shipped;
        QDirIterator it(QCoreApplication::applicationDirPath() + QStringLiteral("/NuvexEditor.resources/Template/en/Label"),
                        {QStringLiteral("*.ngx")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) shipped << it.next();
        // With no shipped template there is nothing to copy, and the modulo by shipped.size()
        // below would divide by zero. Returning here leaves port at 0.
        if (shipped.isEmpty()) return;
        QJsonArray list, cues;
        for (int i = 0; i < kContents; ++i) {
            const QString id = QStringLiteral("b%1").arg(i, 2, 10, QLatin1Char('0'));
            const QString file = dir.filePath(id + QStringLiteral(".ngx"));
            // Shipped files are reused in turn when there are fewer than 30: with 12 of them,
            // content 14 is a copy of shipped[2].
            QFile::copy(shipped[i % shipped.size()], file);
            files << file;
            list.append(QJsonObject{{"contentId", id},
                                    {"displayName", QStringLiteral("Content %1").arg(i)},
                                    {"thumbnailUrl", QStringLiteral("{origin}/kw-contents/dlc/v10/vrnsvc/thumbnail?id=t") + id},
                                    {"version", "1"}});
            cues.append(QJsonObject{{"match", QStringLiteral("content?id=") + id}, {"file", file}});
        }
        cues.prepend(QJsonObject{{"match", "contentList"}, {"json", QJsonObject{{"errorCode", "0"}, {"list", list}}}});
        const QString cuesPath = dir.filePath(QStringLiteral("cues.json"));
        QFile c(cuesPath);
        if (c.open(QIODevice::WriteOnly)) c.write(QJsonDocument(cues).toJson());
        c.close();
        process.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(NUVEX_CONTENT_SERVICE), QStringLiteral("--cues"), cuesPath});
        // Waits up to 10 seconds for the service's first full line, which carries its port: "PORT
        // 8080" gives 8080. Any other line, or none, leaves 0.
        QElapsedTimer t;
        t.start();
        while (!process.canReadLine() && t.elapsed() < 10000) process.waitForReadyRead(100);
        const QString line = QString::fromUtf8(process.readLine()).trimmed();
        if (line.startsWith(QLatin1String("PORT "))) port = line.mid(5).toInt();
        const QString base = QStringLiteral("http://127.0.0.1:%1/kw-contents/dlc/v10/vrnsvc/").arg(port);
        // Points the gallery at the service just started, so this has to happen before a
        // LayoutViewController asks for its categories.
        AppPreferences::OnlineContents::setServiceBase(base);
        // One list request, then a thumbnail and a content for each of the 30: 61 URLs in all. The
        // thumbnail ids are the content ids with a t in front, as in the list above.
        urls << base + QStringLiteral("contentList?categoryId=cat1&contentType=&langId=JPN&paperId=&paperType=label&keyword=");
        for (int i = 0; i < kContents; ++i) {
            urls << base + QStringLiteral("thumbnail?id=tb%1").arg(i, 2, 10, QLatin1Char('0'));
            urls << base + QStringLiteral("content?id=b%1").arg(i, 2, 10, QLatin1Char('0'));
        }
    }
    ~Service() {
        process.terminate();
        if (!process.waitForFinished(3000)) process.kill();
    }
};

// The service starts on first use, which has to come after main() has built the application, since
// applicationDirPath() depends on it. Both benchmarks call this ahead of their loops, so the start
// is not timed.
Service& service() {
    static Service s;
    return s;
}

struct Loading : LayoutViewControllerDelegate {
    int ended = 0;
    void layoutViewController(LayoutViewController*, LayoutMode) override {}
    void layoutViewControllerDidStartLoadingOnlineContents(LayoutViewController*) override {}
    void layoutViewControllerDidEndLoadingOnlineContents(LayoutViewController*) override { ++ended; }
};

// Runs the event loop until done() holds, or returns false after 20 seconds. The condition is
// tested first, so one that already holds processes no events.
bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 20000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void BM_OnlineCategory(benchmark::State& state) {
    if (service().port == 0) return state.SkipWithError("no content service");
    Loading loading;
    LayoutViewController gallery;
    gallery.delegate = &loading;
    gallery.setPrinter(NCWPrinter::NX_S140W);
    gallery.setDisplayOnlineContents(true);
    gallery.reloadCollectionItems();
    if (!waitFor([&] { return loading.ended == 1; })) return state.SkipWithError("no categories");
    int64_t category = -1;
    for (size_t i = 0; i < gallery.layoutKindArray().size(); ++i)
        if (gallery.layoutKindArray()[i].categoryId == QLatin1String("cat1")) category = static_cast<int64_t>(i);
    if (category < 0) return state.SkipWithError("no online category");
    for (auto _ : state) {
        // Taken before the click, so an end reported from inside clickKindItem() still counts.
        const int before = loading.ended;
        gallery.clickKindItem(category);
        if (!waitFor([&] { return loading.ended > before; })) return state.SkipWithError("loading did not end");
        // Outside the clock, pending cloud work is drained and the gallery goes back, so that the
        // next click starts from the same place.
        state.PauseTiming();
        state.counters["tiles"] = static_cast<double>(gallery.layoutMediaArray().size());
        waitFor([&] { return gallery.connectedCloud()->pendingWork() == 0; });
        const int back = loading.ended;
        gallery.btnBackClicked();
        waitFor([&] { return loading.ended > back; });
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OnlineCategory)->Unit(benchmark::kMillisecond)->UseRealTime();

// libcurl takes a return value other than the size offered as a write error, so the full size is
// returned though nothing is kept.
size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

void BM_CurlMultiAndEngine(benchmark::State& state) {
    if (service().port == 0) return state.SkipWithError("no content service");
    LayoutViewController sizing;
    const double f = CommonOperateWrapper::scaledDpi() / CommonOperateWrapper::ngxRucentDpi;
    for (auto _ : state) {
        CURLM* multi = curl_multi_init();
        // As many connections at once as the client runs transfers.
        curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, 16L);
        std::vector<CURL*> easies;
        for (const QString& url : service().urls) {
            CURL* e = curl_easy_init();
            curl_easy_setopt(e, CURLOPT_URL, url.toUtf8().constData());
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, discard);
            curl_multi_add_handle(multi, e);
            easies.push_back(e);
        }
        // Starts at 1 to enter the loop; curl_multi_perform() then sets it to the number of
        // unfinished transfers, and the poll sleeps up to 100 ms until a socket is ready.
        int running = 1;
        while (running) {
            curl_multi_perform(multi, &running);
            if (running) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        for (CURL* e : easies) {
            curl_multi_remove_handle(multi, e);
            curl_easy_cleanup(e);
        }
        curl_multi_cleanup(multi);
        // The downloads were discarded, so the previews are drawn from the local files the service
        // hands out.
        for (const QString& file : service().files) {
            NCWNgx doc;
            if (doc.open(file.toStdString()) != NCWError::NoError) return state.SkipWithError("open failed");
            const DRect r = doc.sheet().paper().getRealSheetRect();
            benchmark::DoNotOptimize(
                doc.getThumbnailImage(sizing.displayZoom(QRectF(0, 0, r.size.width, r.size.height)) * f));
            doc.close();
        }
    }
}
BENCHMARK(BM_CurlMultiAndEngine)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    // Cache and settings live in a folder made for this run, so nothing downloaded earlier can
    // shorten the first load.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));
    AppPreferences::setStoreFile(home.filePath(QStringLiteral("prefs.ini")));
    NCWNgx::initializeNGX(1033, "Nuvex Bench");
    TVKwCloudConnection::setNetworkActiveOverride(true);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // UseRealTime() adds /real_time to the registered names, and the pair has to spell them that
    // way.
    const int rc = nuvexbench::RunAgainstPeers(
        argc, argv, {{"BM_OnlineCategory/real_time", "BM_CurlMultiAndEngine/real_time", "online category / curl multi + engine"}});
    curl_global_cleanup();
    return rc;
}
