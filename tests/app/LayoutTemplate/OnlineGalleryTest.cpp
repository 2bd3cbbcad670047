// The gallery over the loopback content service: online categories after the
// local tiles, contents downloaded and checked by the engine, failures alerted.
#include "ChooserFixture.h"
#include "ContentServiceFixture.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QTimer>

#include <thread>

namespace {

struct LoadingRecorder : LayoutViewControllerDelegate {
    int started = 0, ended = 0;
    bool running = false;  // as the window's progress shows it
    void layoutViewController(LayoutViewController*, LayoutMode) override {}
    void layoutViewControllerDidStartLoadingOnlineContents(LayoutViewController*) override {
        ++started;
        running = true;
    }
    void layoutViewControllerDidEndLoadingOnlineContents(LayoutViewController*) override {
        ++ended;
        running = false;
    }
};

class OnlineGallery : public ChooserTest {
protected:
    void SetUp() override {
        ChooserTest::SetUp();
        qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("cache"))));
        TVKwCloudConnection::setNetworkActiveOverride(true);
    }
    void TearDown() override {
        TVKwCloudConnection::setNetworkActiveOverride(std::nullopt);
        service.reset();
        ChooserTest::TearDown();
    }
    void start(const QJsonArray& cues) {
        service = std::make_unique<ContentService>(dir.path(), QString::fromUtf8(QJsonDocument(cues).toJson()));
        ASSERT_GT(service->port(), 0);
        AppPreferences::OnlineContents::setServiceBase(service->base());
    }
    // The gallery of an NX printer with online contents on, its first level asked for.
    static void showOnline(LayoutViewController& g, LoadingRecorder& loading) {
        g.delegate = &loading;
        g.setPrinter(NCWPrinter::NX_S140W);
        g.setDisplayOnlineContents(true);
        g.reloadCollectionItems();
    }
    static QJsonObject serve(const QString& id, const QString& file) {
        return QJsonObject{{"match", QStringLiteral("content?id=") + id}, {"file", file}};
    }
    std::unique_ptr<ContentService> service;
};

TEST_F(OnlineGallery, CategoriesAndContentsFromTheService) {
    const QString home = QFileInfo(office).path() + QStringLiteral("/Home");
    start({serve("cat1-c1", office + "/File Folder.ngx"), serve("cat1-c2", office + "/Name Badge.ngx"),
           serve("cat1-c3", home + "/Storage Box.ngx"),
           QJsonObject{{"match", "content?id=cat2-"}, {"status", 404}}});
    LoadingRecorder loading;
    auto gallery = std::make_unique<LayoutViewController>();
    LayoutViewController& g = *gallery;
    g.delegate = &loading;
    g.setPrinter(NCWPrinter::NX_S140W);
    g.setDisplayOnlineContents(true);
    g.reloadCollectionItems();
    ASSERT_TRUE(waitUntil([&] { return loading.ended == 1; }));
    ASSERT_EQ(g.layoutKindArray().size(), 6u);
    EXPECT_EQ(g.layoutKindArray()[1].title, QStringLiteral("Office"));
    EXPECT_EQ(g.layoutKindArray()[3].title, QStringLiteral("Category 1"));
    EXPECT_EQ(g.layoutKindArray()[3].categoryId, QStringLiteral("cat1"));
    EXPECT_TRUE(g.layoutKindArray()[3].image.has_value());
    EXPECT_TRUE(service->targets().front().contains(QLatin1String("langId=JPN&paperType=label")));
    if (!qEnvironmentVariableIsEmpty("NUVEX_SCREENSHOT_DIR")) {
        g.resize(800, 560);
        g.show();
        QCoreApplication::processEvents();
        keepScreenshot(g.grab().toImage(), QStringLiteral("layout-chooser-online"));
        g.hide();
    }

    // Only 12 mm labels: the 18 mm content is left out and its copy deleted.
    g.isMediaAll = false;
    g.media = NCWMedia::NX_12mm;
    g.clickKindItem(3);
    ASSERT_TRUE(waitUntil([&] { return loading.ended == 2; }));
    EXPECT_EQ(loading.started, 2);
    // A content done after the last-listed one still joins the list.
    waitUntil([&] { return g.layoutMediaArray().size() == 2; }, 10000);
    EXPECT_EQ(titles(g.layoutMediaArray()), (std::set<QString>{"Content 1", "Content 3"}));
    EXPECT_TRUE(alerts.isEmpty());
    const QDir folder(g.onlineFolder());
    // The left-out content may be answered last: its copy goes once it is read.
    waitUntil(
        [&] {
            const QStringList served = service->targets();
            return folder.entryList(QDir::Files).size() == 2 &&
                   std::any_of(served.begin(), served.end(),
                               [](const QString& t) { return t.contains(QLatin1String("id=cat1-c2")); });
        },
        10000);
    EXPECT_EQ(folder.entryList(QDir::Files).size(), 2);
    for (const auto& m : g.layoutMediaArray()) {
        EXPECT_TRUE(m.ngxFilePath.startsWith(folder.path())) << m.ngxFilePath.toStdString();
        EXPECT_TRUE(m.ngxFilePath.endsWith(QLatin1String(".ngx")));
    }

    // A content opens as an untitled document.
    g.clickMediaItem(0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0]->fileURL().isEmpty());
    EXPECT_EQ(shown[0]->ngx().sheet().paper().media(), NCWMedia::NX_12mm);

    // Each failed content raises its own alert.
    g.btnBackClicked();
    ASSERT_TRUE(waitUntil([&] { return loading.ended == 3; }));
    g.clickKindItem(4);
    ASSERT_TRUE(waitUntil([&] { return alerts.size() == 3; }));
    EXPECT_EQ(alerts.front(), CommonLayoutWrapper::layoutErrorMessageString(LayoutError::failedCloudDownload));
    EXPECT_TRUE(g.layoutMediaArray().empty());

    // The downloads go with the gallery.
    const QString kept = g.onlineFolder();
    waitUntil([&] { return g.connectedCloud()->pendingWork() == 0; });
    gallery.reset();
    EXPECT_FALSE(QFileInfo::exists(kept));
}

// The downloads of a category left before they finished land after those of
// the next one: each keeps to its own file, so the next category shows its
// own labels (18 mm), not the late ones (12 mm).
TEST_F(OnlineGallery, ALateDownloadOfACategoryLeftBehindTakesNoOtherFile) {
    start({QJsonObject{{"match", "content?id=cat1-"}, {"delay", 2.0}, {"file", office + "/File Folder.ngx"}},
           QJsonObject{{"match", "content?id=cat2-"}, {"delay", 0.3}, {"file", office + "/Name Badge.ngx"}}});
    LoadingRecorder loading;
    LayoutViewController g;
    showOnline(g, loading);
    ASSERT_TRUE(waitUntil([&] { return loading.ended == 1; }));
    const size_t kinds = g.layoutKindArray().size();
    const auto asked = [&](const char* id) {
        const QStringList served = service->targets();
        return std::any_of(served.begin(), served.end(),
                           [&](const QString& t) { return t.contains(QLatin1String(id)); });
    };
    g.clickKindItem(int64_t(kinds) - 3);  // Category 1
    ASSERT_TRUE(waitUntil([&] { return asked("content?id=cat1-c3"); }));
    g.btnBackClicked();
    ASSERT_TRUE(waitUntil([&] { return g.layoutKindArray().size() == kinds; }));
    g.clickKindItem(int64_t(kinds) - 2);  // Category 2
    ASSERT_TRUE(waitUntil([&] { return asked("content?id=cat2-c3"); }));
    // Busy meanwhile, as a main thread can be: both downloads land before
    // either result is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    ASSERT_TRUE(waitUntil([&] { return g.layoutMediaArray().size() == 3; }));
    for (const auto& m : g.layoutMediaArray())
        EXPECT_EQ(m.labelWidthText, QStringLiteral("18mm")) << m.title.toStdString();
}

// Each first-level build asks a new client; what the one it replaced still
// had on its way belongs to a page no longer shown and must not join the new
// one: a second build while the list loads would list every online category
// twice, and a category opened again while its earlier downloads are late
// would list every label twice.
TEST_F(OnlineGallery, AReplacedClientAddsNothingToTheNewPage) {
    start(
        {QJsonObject{{"match", "categoryList"}, {"delay", 0.3}},
         QJsonObject{{"match", "content?id=cat1-"}, {"delay", 1.0}, {"file", office + "/File Folder.ngx"}}});
    LoadingRecorder loading;
    LayoutViewController g;
    showOnline(g, loading);
    g.reloadCollectionItems();  // a medium chosen while the list loads
    ASSERT_TRUE(waitUntil([&] { return service->targets().filter("categoryList").size() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return g.connectedCloud()->pendingWork() == 0 && loading.ended >= 1; }));
    waitUntil([] { return false; }, 500);  // the first client's list lands meanwhile
    const auto online = [&] {
        return std::count_if(g.layoutKindArray().begin(), g.layoutKindArray().end(),
                             [](const LayoutViewKindData& k) { return !k.categoryId.isEmpty(); });
    };
    EXPECT_EQ(online(), 3);

    const auto category1 = [&] {
        const auto& kinds = g.layoutKindArray();
        return int64_t(
            std::find_if(kinds.begin(), kinds.end(), [](const auto& k) { return k.categoryId == "cat1"; }) -
            kinds.begin());
    };
    g.clickKindItem(category1());
    ASSERT_TRUE(waitUntil([&] { return service->targets().filter("content?id=cat1-c3").size() == 1; }));
    g.btnBackClicked();
    ASSERT_TRUE(waitUntil([&] { return online() >= 3; }));
    g.clickKindItem(category1());
    ASSERT_TRUE(waitUntil([&] { return service->targets().filter("content?id=cat1-c3").size() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return g.layoutMediaArray().size() >= 3; }, 10000));
    waitUntil([] { return false; }, 1500);  // and the first visit's downloads too
    EXPECT_EQ(g.layoutMediaArray().size(), 3u);
    EXPECT_EQ(titles(g.layoutMediaArray()), (std::set<QString>{"Content 1", "Content 2", "Content 3"}));
}

// The end of loading follows the last download a list started: a category
// with no labels, or one whose last entry names none, must not leave the
// window's progress running over a page that is complete.
TEST_F(OnlineGallery, AListWithNothingLeftToDownloadEndsItsLoading) {
    const auto list = [](const QJsonArray& entries) {
        return QJsonObject{{"errorCode", "0"}, {"list", entries}};
    };
    start({QJsonObject{{"match", "contentList?categoryId=cat1"}, {"json", list({})}},
           QJsonObject{{"match", "contentList?categoryId=cat2"},
                       {"json", list({QJsonObject{{"contentId", "cat2-c1"}, {"displayName", "Named"}},
                                      QJsonObject{{"displayName", "No id"}}})}},
           serve("cat2-c1", office + "/File Folder.ngx")});
    LoadingRecorder loading;
    LayoutViewController g;
    showOnline(g, loading);
    ASSERT_TRUE(waitUntil([&] { return loading.ended == 1; }));
    const int64_t category1 = int64_t(g.layoutKindArray().size()) - 3;
    g.clickKindItem(category1);
    ASSERT_TRUE(waitUntil([&] { return g.connectedCloud()->pendingWork() == 0 && loading.started == 2; }));
    EXPECT_TRUE(waitUntil([&] { return !loading.running; }, 1000));
    EXPECT_TRUE(g.layoutMediaArray().empty());

    g.btnBackClicked();
    ASSERT_TRUE(waitUntil([&] { return loading.started == 3 && !loading.running; }));
    g.clickKindItem(category1 + 1);
    ASSERT_TRUE(waitUntil([&] { return g.layoutMediaArray().size() == 1; }, 3000));
    EXPECT_EQ(g.layoutMediaArray()[0].title, QStringLiteral("Named"));
    EXPECT_TRUE(waitUntil([&] { return !loading.running; }, 1000));
    EXPECT_TRUE(alerts.isEmpty());
}

// A reply that lists one content twice: both entries would download to the
// one file the client keeps for that id, and a second transfer landing after
// the first result was copied away would show the label twice.
TEST_F(OnlineGallery, AContentListedTwiceIsFetchedAndShownOnce) {
    const QJsonObject twice{{"contentId", "cat1-c1"}, {"displayName", "Twice"}};
    start({QJsonObject{{"match", "contentList?categoryId=cat1"},
                       {"json", QJsonObject{{"errorCode", "0"}, {"list", QJsonArray{twice, twice}}}}},
           serve("cat1-c1", office + "/File Folder.ngx")});
    LoadingRecorder loading;
    LayoutViewController g;
    showOnline(g, loading);
    ASSERT_TRUE(waitUntil([&] { return loading.ended == 1; }));
    g.clickKindItem(int64_t(g.layoutKindArray().size()) - 3);  // Category 1
    ASSERT_TRUE(waitUntil([&] { return loading.started == 2 && g.connectedCloud()->pendingWork() == 0; }));
    EXPECT_TRUE(waitUntil([&] { return !loading.running; }, 2000));
    waitUntil([] { return false; }, 300);  // a second result, had there been one
    EXPECT_EQ(service->targets().filter("content?id=cat1-c1").size(), 1);
    ASSERT_EQ(g.layoutMediaArray().size(), 1u);
    EXPECT_EQ(g.layoutMediaArray()[0].title, QStringLiteral("Twice"));
    EXPECT_TRUE(QFileInfo::exists(g.layoutMediaArray()[0].ngxFilePath));
    EXPECT_TRUE(alerts.isEmpty());
}

// The service's names are shown as they are written: markup in them is no
// markup to the tiles or to the heading of the second level.
TEST_F(OnlineGallery, NamesFromTheServiceShowAsWritten) {
    const QString category = QStringLiteral("<b>Sale</b> &amp; <i>more</i>");
    const QString content = QStringLiteral("<u>Tag<u>&amp;<b>Box");
    start({QJsonObject{{"match", "categoryList"},
                       {"json", QJsonObject{{"errorCode", "0"},
                                            {"list", QJsonArray{QJsonObject{{"categoryId", "cat1"},
                                                                            {"displayName", category}}}}}}},
           QJsonObject{{"match", "contentList?categoryId=cat1"},
                       {"json", QJsonObject{{"errorCode", "0"},
                                            {"list", QJsonArray{QJsonObject{{"contentId", "cat1-c1"},
                                                                            {"displayName", content}}}}}}},
           serve("cat1-c1", office + "/File Folder.ngx")});
    LoadingRecorder loading;
    LayoutViewController g;
    showOnline(g, loading);
    ASSERT_TRUE(waitUntil([&] { return loading.ended == 1; }));
    // Read as markup, the text would take the room of far fewer characters.
    const auto asWritten = [](QLabel* label, const QString& text) {
        return label->text() == text &&
               label->sizeHint().width() >= label->fontMetrics().horizontalAdvance(text) - 2;
    };
    const size_t at = g.layoutKindArray().size() - 1;
    ASSERT_EQ(g.layoutKindArray()[at].title, category);
    EXPECT_TRUE(asWritten(g.layoutView()->tiles()[at]->textField(), category));

    g.clickKindItem(int64_t(at));
    ASSERT_TRUE(waitUntil([&] { return g.layoutMediaArray().size() == 1 && !loading.running; }));
    EXPECT_TRUE(asWritten(g.labCategoryName(), category));
    ASSERT_EQ(g.layoutView()->tiles().size(), 1u);
    EXPECT_TRUE(asWritten(g.layoutView()->tiles()[0]->textField(), content));
}

// The failure alert is modal: the results that land while it is up reach the
// gallery from inside its event loop, and each raising an alert of its own
// would stack one modal loop in the next, as deep as the list is long.
TEST_F(OnlineGallery, FailuresLandingUnderAnOpenAlertStackNoFurtherAlert) {
    start({QJsonObject{{"match", "content?id=cat2-"}, {"status", 404}}});
    LoadingRecorder loading;
    LayoutViewController g;
    int depth = 0, deepest = 0;
    LayoutViewController::alertPresenter() = [&](QWidget*, const QString& text) {
        alerts << text;
        deepest = std::max(deepest, ++depth);
        // A modal box's own loop, until the user answers it.
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        --depth;
    };
    showOnline(g, loading);
    ASSERT_TRUE(waitUntil([&] { return loading.ended == 1; }));
    g.clickKindItem(int64_t(g.layoutKindArray().size()) - 2);  // Category 2: every content fails
    ASSERT_TRUE(waitUntil([&] { return !alerts.isEmpty() && depth == 0; }));
    EXPECT_EQ(deepest, 1);
    EXPECT_FALSE(loading.running);
    EXPECT_TRUE(g.layoutMediaArray().empty());

    // A failure after the alert was answered is alerted again.
    g.btnBackClicked();
    ASSERT_TRUE(waitUntil([&] { return loading.started == 3 && !loading.running; }));
    const qsizetype before = alerts.size();
    g.clickKindItem(int64_t(g.layoutKindArray().size()) - 2);
    ASSERT_TRUE(waitUntil([&] { return alerts.size() > before && depth == 0; }));
    EXPECT_EQ(deepest, 1);
}

// A listed category is asked for by its id; one that comes without any must
// not be taken for a local template folder, whose name the service would
// then give as a path anywhere on this machine.
TEST_F(OnlineGallery, ACategoryWithoutAnIdIsNoFolderOfThisMachine) {
    const QString away = dir.filePath(QStringLiteral("away"));
    QDir().mkpath(away);
    ASSERT_TRUE(QFile::copy(office + "/Cable Tag.ngx", away + "/Private.ngx"));
    const QString up = QDir(QFileInfo(office).path()).relativeFilePath(away);
    start({QJsonObject{
        {"match", "categoryList"},
        {"json", QJsonObject{{"errorCode", "0"},
                             {"list", QJsonArray{QJsonObject{{"displayName", up}},
                                                 QJsonObject{{"categoryId", ""}, {"displayName", up}},
                                                 QJsonObject{{"categoryId", "cat1"},
                                                             {"displayName", "Listed"}}}}}}}});
    LoadingRecorder loading;
    LayoutViewController g;
    showOnline(g, loading);
    ASSERT_TRUE(waitUntil([&] { return loading.ended == 1; }));
    for (size_t i = 0; i < g.layoutKindArray().size(); ++i) {
        if (g.layoutKindArray()[i].title != up) continue;
        g.clickKindItem(int64_t(i));
        EXPECT_TRUE(g.layoutMediaArray().empty()) << g.layoutMediaArray()[0].ngxFilePath.toStdString();
        g.btnBackClicked();
        ASSERT_TRUE(waitUntil([&] { return loading.ended == loading.started; }));
    }
    std::set<QString> online;
    for (const auto& k : g.layoutKindArray())
        if (!k.categoryId.isEmpty()) online.insert(k.title);
    EXPECT_EQ(online, std::set<QString>{"Listed"});
    EXPECT_EQ(indexOf(g, up), -1);
}

TEST_F(OnlineGallery, ALateListIsDroppedAndNoNetworkAsksNothing) {
    start({QJsonObject{{"match", "categoryList"}, {"delay", 0.3}}});
    LoadingRecorder loading;
    LayoutViewController g;
    showOnline(g, loading);
    g.clickKindItem(1);  // a local folder before the list arrives
    ASSERT_TRUE(waitUntil([&] { return g.connectedCloud()->pendingWork() == 0; }));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(loading.ended, 0);
    EXPECT_EQ(g.layoutKindArray().size(), 3u);

    TVKwCloudConnection::setNetworkActiveOverride(false);
    const size_t asked = service->requests().size();
    g.btnBackClicked();
    EXPECT_EQ(service->requests().size(), asked);
    g.setPrinter(NCWPrinter::XU_300W);
    TVKwCloudConnection::setNetworkActiveOverride(true);
    g.reloadCollectionItems();
    EXPECT_EQ(loading.started, 1);
}

}  // namespace
