// The print preview: rows, lazily made pictures reduced for display, and OK
// that drops the queued pictures.
#include "DialogTestSupport.h"
#include "Print/Dialogs/PreviewViewController.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTableView>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace dialog_test;

namespace {

class PreviewTest : public DialogTest {
protected:
    // Closures that write a 100 x 200 picture and count their calls.
    std::vector<PreviewViewController::MakeImageClosure> closures(int n, std::function<void()> before = {}) {
        std::vector<PreviewViewController::MakeImageClosure> out;
        for (int i = 0; i < n; ++i)
            out.push_back([this, before](const QString& name) {
                // Runs ahead of the count, so a closure held up in here has not been counted yet.
                if (before) before();
                ++calls;
                QImage image(100, 200, QImage::Format_RGB32);
                image.fill(Qt::black);
                const QString path = dir.filePath(name);
                return image.save(path, "PNG") ? path : QString();
            });
        return out;
    }
    // Atomic because the pictures are made on another thread while the test reads the count.
    std::atomic<int> calls{0};
};

TEST_F(PreviewTest, RowsNumbersAndReducedPicturesMadeOnce) {
    PreviewViewController preview(doc.get());
    preview.setup(closures(3), false, true, 40);
    preview.viewDidLoad();
    // 0.3 of the 40 passed to setup would be 12, yet the rows are 16 high. In the next test 0.3 of
    // 300 gives 90 as it stands.
    EXPECT_EQ(preview.previewTableView->verticalHeader()->defaultSectionSize(), 16);
    EXPECT_EQ(preview.previewDescription->text(), QStringLiteral("Copies : 1"));
    EXPECT_EQ(preview.numberOfRows(), 3);
    // Rows count from 0, the numbers shown from 1. A column of an unknown name gives an empty
    // string and not an invalid value.
    EXPECT_EQ(preview.objectValue(QStringLiteral("numberColumn"), 0), QVariant(1));
    EXPECT_EQ(preview.objectValue(QStringLiteral("other"), 0), QVariant(QString()));
    // The first request only queues the picture and has nothing to show yet.
    EXPECT_FALSE(preview.objectValue(QStringLiteral("imageColumn"), 2).isValid());
    EXPECT_FALSE(
        preview.objectValue(QStringLiteral("imageColumn"), 2).isValid());  // asked again: queued once
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return preview.objectValue(QStringLiteral("imageColumn"), 2).isValid(); }));
    EXPECT_EQ(calls.load(), 1);
    const QImage shown = preview.objectValue(QStringLiteral("imageColumn"), 2).value<QImage>();
    // The paper's resolution ratio and 0.3 of the print size.
    const DSize r = doc->ngx().sheet().paper().resolution();
    // 0.3 of the picture's 200 rows. The width is corrected by the resolution ratio as well, so it
    // is 30 only where both resolutions are equal.
    EXPECT_EQ(shown.height(), 60);
    EXPECT_EQ(shown.width(), int(std::lround(100 * 0.3 * r.width / r.height)));
    EXPECT_GE(preview.previewTableColumnWidth(), shown.width());
    // The picture is its file's: a file gone shows none, and nothing is made again.
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("PreviewImage_2"))));
    EXPECT_FALSE(preview.objectValue(QStringLiteral("imageColumn"), 2).isValid());
    EXPECT_EQ(calls.load(), 1);
}

TEST_F(PreviewTest, OnlyTheRowsShownAreMade) {
    AppPreferences::PrintSettings::setCopies(3);
    AppPreferences::PrintSettings::setCollate(true);
    PreviewViewController preview(doc.get());
    preview.setup(closures(200), true, false, 300);
    preview.viewDidLoad();
    EXPECT_EQ(preview.previewTableView->verticalHeader()->defaultSectionSize(), 90);
    EXPECT_EQ(preview.previewDescription->text(), QStringLiteral("Copies : 3\tCollate Pages : ON"));
    // At 90 a row, a window 420 high has room for fewer than five rows. The limit of 8 below
    // leaves some slack and is still far from 200.
    preview.resize(400, 420);
    preview.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls.load() > 0 && preview.operationCount() == 0; }));
    // Gives pictures queued late a chance to be made, which the count would then show.
    QTest::qWait(50);
    EXPECT_GT(calls.load(), 0);
    EXPECT_LE(calls.load(), 8) << "of 200 rows";
    keepScreenshot(preview.grab().toImage(), QStringLiteral("PrintPreview"));
    preview.pushOK();
}

TEST_F(PreviewTest, OKDropsTheQueuedPicturesAndWaitsForTheOneBeingMade) {
    // Declared before the preview, so they are destroyed after it and a closure still waiting in
    // the gate never uses a dead mutex.
    std::mutex mutex;
    std::condition_variable cv;
    bool released = false;
    auto gate = [&] {
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return released; });
    };
    PreviewViewController preview(doc.get());
    preview.setup(closures(10, gate), false, false, 300);
    preview.viewDidLoad();
    // Asks for all ten pictures. Whichever is started stops in the gate.
    for (int row = 0; row < 10; ++row) preview.objectValue(QStringLiteral("imageColumn"), row);
    // The gate has to be opened from another thread: pushOK waits for the picture being made, so
    // this thread could not release it in the meantime.
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::lock_guard lock(mutex);
        released = true;
        cv.notify_all();
    });
    preview.pushOK();
    opener.join();
    // One if a picture was already under way when OK came, none if all ten were still queued.
    EXPECT_LE(calls.load(), 1);
    QTest::qWait(30);
    // The same limit after a pause shows that no dropped picture is made later.
    EXPECT_LE(calls.load(), 1);
}

TEST_F(PreviewTest, NoClosuresNoRowsAndNoIndicator) {
    PreviewViewController preview(doc.get());
    preview.setup({}, false, false, 300);
    preview.viewDidLoad();
    preview.show();
    EXPECT_EQ(preview.previewTableView->model()->rowCount(), 0);
    // isHidden tells that the indicator itself was hidden, whatever the state of the window around
    // it.
    EXPECT_TRUE(preview.progressIcon->isHidden());
}

}  // namespace
