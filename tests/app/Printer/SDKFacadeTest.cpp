/*
 * Runs the SDKFacade print, status, cancel and search calls against the emulated printer of
 * EmulatorTest and checks which callbacks come, in what order and with which outcome. A test
 * starts its operations, then polls with waitUntil until the callbacks have left their trace in an
 * EventLog, a vector of outcomes or a local variable. Those targets live on the test's stack and
 * are captured by reference, so the wait for the last callback has to come before the test reads
 * them or ends.
 */
#include "EmulatorSupport.h"

#include <mutex>

using printer_test::waitUntil;

namespace {

// What the operations report, in the order it happens, from any thread.
struct EventLog {
    // Needed because callbacks may add from another thread while the test polls all().
    std::mutex mutex;
    QStringList events;
    void add(const QString& e) {
        std::lock_guard<std::mutex> lock(mutex);
        events << e;
    }
    // Returns a copy made under the lock, so the caller can search or compare it while more events
    // arrive.
    QStringList all() {
        std::lock_guard<std::mutex> lock(mutex);
        return events;
    }
};

}  // namespace

class Facade : public printer_test::EmulatorTest {
protected:
    // Builds a job of one page whose image handler logs the tag and returns the given path. The
    // handler holds a reference to log, which must therefore outlive the job; tag and image are
    // copied. The delete handler does nothing, so the image file can serve several jobs.
    PrintJobParam job(EventLog& log, const QString& tag, const QString& image) {
        return PrintJobParam{{[&log, tag, image](const QString&) {
                                 log.add(tag + " image");
                                 return image;
                             }},
                             [](const QString&) {},
                             settings()};
    }
    std::function<void(PrinterManagerError)> done(EventLog& log, const QString& tag,
                                                  std::vector<PrinterManagerError>& outcomes) {
        return [&log, &outcomes, tag](PrinterManagerError e) {
            // Stored before the event is logged: outcomes has no lock of its own, and a test that
            // has seen the done event through the log's mutex can then read it.
            outcomes.push_back(e);
            log.add(tag + " done");
        };
    }
};

TEST_F(Facade, TwoQueuedPrintsReachThePrinterOneAfterTheOther) {
    QString name = identity();
    ASSERT_TRUE(SDKFacade::isSDKPrinterName(name)) << name.toStdString();
    EventLog log;
    std::vector<PrinterManagerError> outcomes;
    QString image = label(QStringLiteral("a.png"));
    SDKFacade::print(name, job(log, "first", image), done(log, "first", outcomes));
    SDKFacade::print(name, job(log, "second", image), done(log, "second", outcomes));
    // Each job logs two events, image and done, so both have finished at four.
    ASSERT_TRUE(waitUntil([&] { return log.all().size() >= 4; }));
    EXPECT_EQ(log.all(), (QStringList{"first image", "first done", "second image", "second done"}));
    EXPECT_EQ(outcomes, (std::vector<PrinterManagerError>(2, PrinterManagerError::success())));
    EXPECT_GT(printer.received().size(), 0u);
}

// Each label's image file goes once its page is printed, not when the whole
// job ends: the print keeps a file or two at a time (the first page may
// still be held by the call that handed the pages over), and none is left
// when the job's completion comes.
TEST_F(Facade, EachImageFileGoesOnceItsLabelIsPrinted) {
    QString name = identity();
    const QString image = label(QStringLiteral("a.png"));
    std::mutex mutex;
    // live counts the copies made and not yet deleted, mostLive its peak. The -1 tells a
    // completion that never ran from one that saw no deletions.
    int made = 0, live = 0, mostLive = 0, deleted = 0, deletedAtTheEnd = -1;
    PrintJobParam param{{}, [&](const QString& path) {
                            std::lock_guard<std::mutex> lock(mutex);
                            ++deleted;
                            --live;
                            QFile::remove(path);
                        },
                        settings()};
    // Six pages from one source image; the number handed to each handler goes into the file name
    // and keeps the copies apart.
    for (int k = 0; k < 6; ++k)
        param.createImageHandlers.push_back([&, image](const QString& number) {
            std::lock_guard<std::mutex> lock(mutex);
            const QString copy = QFileInfo(image).path() + QStringLiteral("/made-") + number + QStringLiteral(".png");
            // QFile::copy refuses to overwrite, so a leftover of the same name has to go first.
            QFile::remove(copy);
            if (!QFile::copy(image, copy)) return QString();
            ++made;
            mostLive = std::max(mostLive, ++live);
            return copy;
        });
    std::vector<PrinterManagerError> outcomes;
    SDKFacade::print(name, param, [&](PrinterManagerError e) {
        std::lock_guard<std::mutex> lock(mutex);
        outcomes.push_back(e);
        deletedAtTheEnd = deleted;
    });
    // Waits for the completion and for the deletions separately. Whether the files were already
    // gone at the completion is told by deletedAtTheEnd alone.
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return !outcomes.empty() && deleted == made;
    }));
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(outcomes, std::vector<PrinterManagerError>{PrinterManagerError::success()});
    EXPECT_EQ(made, 6);
    // Keeping every file until the end of the job would give 6 here.
    EXPECT_LE(mostLive, 2);
    EXPECT_EQ(deletedAtTheEnd, 6);
}

TEST_F(Facade, AnOpenCoverReportsTheInterruptionNotTheEnd) {
    QString name = identity();
    auto s = loaded();
    s.errorByte2 = 0x10;
    // Set before the job is queued, so the job cannot get through on the loaded status.
    printer.setStatus(s);
    EventLog log;
    std::vector<PrinterManagerError> outcomes;
    SDKFacade::print(name, job(log, "job", label(QStringLiteral("a.png"))), done(log, "job", outcomes));
    ASSERT_TRUE(waitUntil([&] { return log.all().contains("job done"); }));
    EXPECT_EQ(outcomes, std::vector<PrinterManagerError>{PrinterManagerError::printerError(3)});
}

TEST_F(Facade, FailuresBeforeAndDuringAJobLetTheNextOneRun) {
    QString name = identity();
    EventLog log;
    std::vector<PrinterManagerError> outcomes;
    // No image for the page, then a stored name that is no device, then a good job.
    SDKFacade::print(name, job(log, "empty", QString()), done(log, "empty", outcomes));
    SDKFacade::print(QStringLiteral("Office queue"), job(log, "queue", label("a.png")), done(log, "queue", outcomes));
    SDKFacade::print(name, job(log, "good", label("b.png")), done(log, "good", outcomes));
    ASSERT_TRUE(waitUntil([&] { return log.all().contains("good done"); }));
    // The queue job logs no image: it fails before its page is asked for, while the empty job
    // fails after its handler has run.
    EXPECT_EQ(log.all(), (QStringList{"empty image", "empty done", "queue done", "good image", "good done"}));
    // An assertion, because the lines below index into outcomes.
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_FALSE(outcomes[0] == PrinterManagerError::success());
    EXPECT_EQ(outcomes[1], PrinterManagerError::internalError(QString()));
    EXPECT_EQ(outcomes[2], PrinterManagerError::success());
}

TEST_F(Facade, ACancelWhileWaitingOrPreparingSendsNothing) {
    QString name = identity();
    // Read after identity(), so that requests made by that call do not count.
    const size_t snmpBefore = printer.snmpRequests();
    // Holds the status operation back, so the cancel below reaches it while it waits and reaches
    // the print while it is queued behind it.
    SDKStatusOperation::setStartDelay(2.0);
    EventLog log;
    std::vector<PrinterManagerError> outcomes;
    std::optional<PrinterManagerError> statusOutcome;
    SDKFacade::checkMedia(name, [&](PrinterManagerError e, std::optional<PrinterStatus> status,
                                    std::optional<PrinterCapability>) {
        statusOutcome = e;
        EXPECT_FALSE(status);
        log.add("status done");
    });
    SDKFacade::print(name, job(log, "job", label("a.png")), done(log, "job", outcomes));
    SDKFacade::cancelOperation();
    ASSERT_TRUE(waitUntil([&] { return log.all().size() >= 2; }, 5000));
    // There is no image event: the cancelled print never asks for its page, yet both operations
    // still report, in the order they were started.
    EXPECT_EQ(log.all(), (QStringList{"status done", "job done"}));
    EXPECT_EQ(statusOutcome, PrinterManagerError::canceled());
    EXPECT_EQ(outcomes, std::vector<PrinterManagerError>{PrinterManagerError::canceled()});
    EXPECT_TRUE(printer.received().empty());
    EXPECT_EQ(printer.snmpRequests(), snmpBefore);
}

TEST_F(Facade, StatusOfTheLoadedMedium) {
    QString name = identity();
    std::optional<PrinterManagerError> outcome;
    std::optional<PrinterStatus> status;
    SDKFacade::checkMedia(name, [&](PrinterManagerError e, std::optional<PrinterStatus> s,
                                    std::optional<PrinterCapability>) {
        // Stored before outcome, which is the value the wait below watches.
        status = s;
        outcome = e;
    });
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(outcome, PrinterManagerError::success());
    ASSERT_TRUE(status);
    EXPECT_EQ(status->media, NCWMedia(NCWMedia::HV_62mm_100mm));
}

// The opening brace at the very start decides: the text after it need not be valid JSON, and a
// leading space rules the name out.
TEST(FacadeNames, SDKPrinterNames) {
    EXPECT_TRUE(SDKFacade::isSDKPrinterName(QStringLiteral("{x")));
    EXPECT_FALSE(SDKFacade::isSDKPrinterName(QString()));
    EXPECT_FALSE(SDKFacade::isSDKPrinterName(QStringLiteral(" {")));
}

TEST_F(Facade, AProbeOfAnAddressWhereNothingAnswersReportsNone) {
    printer.setSilent(true);
    int calls = 0;
    std::shared_ptr<Printer> found;
    SDKFacade::searchPrinter(
        [&](std::shared_ptr<Printer> p) {
            // Posted to qApp, so calls and found are changed by the event loop that waitUntil runs
            // and need no lock. The pointer is captured by value to keep the printer alive until
            // then.
            CrossThread::post(qApp, [&, p] {
                ++calls;
                found = p;
            });
        },
        QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(waitUntil([&] { return calls > 0; }));
    // The condition never holds, so this waits its full time and lets a second report show up
    // before the count is checked.
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(found);
}

