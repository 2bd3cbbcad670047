#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "EmulatorTest.h"
#include "PageCompare.h"
#include "SDKInterface/QSIInquireDeviceInfoJobGenerator.h"
#include "SDKInterface/QSIPageGenerator.h"
#include "SDKInterface/QSIPrintJob.h"
#include "common/PaperBuilder.h"

namespace {
using PrintToEmulator = EmulatorTest;

// The job reports completion once its last bytes are written; the emulator may
// still be reading them off the socket, so wait until nothing more arrives.
std::vector<std::uint8_t> settledBytes(const printeremu::PrinterEmulator& printer) {
    std::size_t last = printer.received().size();
    for (int quiet = 0, rounds = 0; quiet < 20 && rounds < 2000; ++rounds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const std::size_t now = printer.received().size();
        quiet = now == last ? quiet + 1 : 0;
        last = now;
    }
    return printer.received();
}
}  // namespace

TEST_F(PrintToEmulator, CopiesArriveInCollationOrderAsTheirImages) {
    auto dev = device();
    ASSERT_TRUE(dev);
    ASSERT_EQ(dev->modelName(), 2u);
    auto a = QSIPageGenerator::generateWithPath(label("a.png", "rectangle 0,0 300,200"))->page;
    auto b = QSIPageGenerator::generateWithPath(label("b.png", "rectangle 400,600 695,1108"))->page;
    const auto imageA = pagecompare::readGray((dir / "a.png").string(), 696, 1109);
    const auto imageB = pagecompare::readGray((dir / "b.png").string(), 696, 1109);
    PrinterSpec spec;
    PrinterSpecBuilder().getPrinterSpec(spec, MODEL_HV_2120NWB);
    PaperMap papers;
    PaperBuilder().createPaperList(spec, RasterPrintOption(), papers);
    const int leftBlank = papers.at(10).leftBlank_dot;  // 62 x 100 mm
    for (bool collate : {true, false}) {
        const std::size_t before = printer.received().size();
        const std::size_t snmpBefore = printer.snmpRequests();
        auto settings = QSIPrintSettings::generateDefaultWithModelNumber(2);
        settings->setValue(24, ZDElementSetPrintSettingsNumberMediaSize);
        settings->setValue(2, ZDElementSetPrintSettingsNumberPrintCopies);
        settings->setValue(collate ? 1 : 0, ZDElementSetPrintSettingsNumberPrintCollate);
        auto job = QSIPrintJobGenerator::create()->generateWithDevice(dev, settings)->job;
        std::promise<QSIPrintJobResult> done;
        std::vector<QSIPrintJobInterruption> stops;
        job->printWithPages(
            {a, b}, [&](QSIPrintJobResult r, std::shared_ptr<QSIErrorDetail>) { done.set_value(r); },
            [&](QSIPrintJobInterruption i, std::shared_ptr<QSIErrorDetail>) { stops.push_back(i); });
        auto f = done.get_future();
        ASSERT_EQ(f.wait_for(std::chrono::seconds(60)), std::future_status::ready);
        EXPECT_EQ(f.get(), QSIPrintJobResultSuccess);
        EXPECT_TRUE(stops.empty());
        EXPECT_GT(printer.snmpRequests(), snmpBefore + 4);  // the status between pages goes over SNMP
        auto all = settledBytes(printer);
        auto stream = rasterdecode::decode(std::vector<std::uint8_t>(all.begin() + long(before), all.end()));
        EXPECT_TRUE(stream.ok()) << stream.error;
        ASSERT_EQ(stream.pages.size(), 4u);
        // Each page is its image, dot for dot, at the medium's left blank.
        for (std::size_t i = 0; i < 4; ++i) {
            const bool isB = collate ? i % 2 == 1 : i >= 2;
            EXPECT_EQ(pagecompare::differingDots(stream.pages[i], isB ? imageB : imageA, leftBlank), 0) << "page " << i;
        }
    }
}

TEST_F(PrintToEmulator, AnOpenCoverInterruptsThenFails) {
    auto dev = device();
    ASSERT_TRUE(dev);
    auto s = loaded();
    s.errorByte2 = 0x10;
    printer.setStatus(s);
    auto settings = QSIPrintSettings::generateDefaultWithModelNumber(2);
    settings->setValue(24, ZDElementSetPrintSettingsNumberMediaSize);
    auto job = QSIPrintJobGenerator::create()->generateWithDevice(dev, settings)->job;
    auto a = QSIPageGenerator::generateWithPath(label("a.png", "rectangle 0,0 300,200"))->page;
    std::promise<std::pair<QSIPrintJobResult, std::shared_ptr<QSIErrorDetail>>> done;
    std::vector<std::pair<QSIPrintJobInterruption, std::shared_ptr<QSIErrorDetail>>> stops;
    job->printWithPage(
        a, [&](QSIPrintJobResult r, std::shared_ptr<QSIErrorDetail> d) { done.set_value({r, d}); },
        [&](QSIPrintJobInterruption i, std::shared_ptr<QSIErrorDetail> d) { stops.push_back({i, d}); });
    auto f = done.get_future();
    ASSERT_EQ(f.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    auto [result, detail] = f.get();
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].first, 3u);
    EXPECT_EQ(stops[0].second->level(), 1u);
    EXPECT_EQ(stops[0].second->cause(), 0u);
    EXPECT_EQ(stops[0].second->comment(), "");
    EXPECT_EQ(result, QSIPrintJobResultError);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->comment(), "internal error");
}

namespace {
struct Outcome {
    QSIPrintJobResult result = QSIPrintJobResultSuccess;
    std::shared_ptr<QSIErrorDetail> detail;
    std::vector<std::pair<QSIPrintJobInterruption, std::shared_ptr<QSIErrorDetail>>> stops;
};

// Starts a print of `pages` and returns its outcome once it completes;
// `during` runs on the test's thread while the print is under way.
Outcome printAndWait(const std::shared_ptr<QSIPrintJob>& job, const std::vector<std::shared_ptr<QSIPrintable>>& pages,
                     const std::function<void()>& during = {}) {
    auto out = std::make_shared<Outcome>();
    auto done = std::make_shared<std::promise<void>>();
    job->printWithPages(
        pages,
        [out, done](QSIPrintJobResult r, std::shared_ptr<QSIErrorDetail> d) {
            out->result = r;
            out->detail = d;
            done->set_value();
        },
        [out](QSIPrintJobInterruption i, std::shared_ptr<QSIErrorDetail> d) { out->stops.push_back({i, d}); });
    if (during) during();
    auto f = done->get_future();
    EXPECT_EQ(f.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    return *out;
}

// The design's time-outs in real seconds, for the tests of failure paths that
// must end long before them.
void useRealTimeOuts(const printeremu::PrinterEmulator& printer) {
    QSIClock::install(nullptr);
    QSISettings::update([&](QSISettings& s) {
        s = QSISettings();
        s.snmpPort = printer.snmpPort();
        s.tcpPort = printer.printPort();
    });
}

double secondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// The HV-2120NWB's settings with its 62 x 100 mm labels.
std::shared_ptr<QSIPrintSettings> labelSettings() {
    auto settings = QSIPrintSettings::generateDefaultWithModelNumber(2);
    settings->setValue(24, ZDElementSetPrintSettingsNumberMediaSize);
    return settings;
}

// After a failed job, the next one prints its page, whole.
void expectTheNextJobPrints(const printeremu::PrinterEmulator& printer, const std::shared_ptr<QSIDevice>& dev,
                            const std::shared_ptr<QSIPrintable>& page) {
    const std::size_t before = settledBytes(printer).size();
    auto next = QSIPrintJobGenerator::create()->generateWithDevice(dev, labelSettings())->job;
    auto out = printAndWait(next, {page});
    EXPECT_EQ(out.result, QSIPrintJobResultSuccess);
    EXPECT_TRUE(out.stops.empty());
    auto all = settledBytes(printer);
    EXPECT_EQ(rasterdecode::decode(std::vector<std::uint8_t>(all.begin() + long(before), all.end())).pages.size(), 1u);
}
}  // namespace

// A job lets each page go once it is printed. Made pages that only the job
// holds then go one by one, each file with its picture, so a long print
// keeps the files of the pages under way: copies apart, one at a time;
// collated, every picture until its last copy. Pages the caller keeps stay,
// with their files, until the caller lets them go, and print again without
// being made again.
TEST_F(PrintToEmulator, APrintedPageGoesWithItsFileOnceNobodyHoldsIt) {
    auto dev = device();
    ASSERT_TRUE(dev);
    const std::string picture = label("made.png", "rectangle 0,0 300,200");
    for (const bool callerKeeps : {false, true})
        for (const bool collate : {false, true}) {
            SCOPED_TRACE(std::string(callerKeeps ? "kept" : "handed over") + (collate ? ", collated" : ""));
            std::mutex lock;
            std::condition_variable handedOver;
            bool letGo = false;
            std::set<std::string> live;
            std::size_t mostLive = 0, deleted = 0;
            int made = 0;
            std::vector<std::shared_ptr<QSIPrintable>> pages;
            for (int i = 0; i < 3; ++i)
                pages.push_back(QSIPageGenerator::generateWithCreateImageFileHandler(
                                    [&](std::int64_t) {
                                        std::unique_lock<std::mutex> l(lock);
                                        // The first page waits until the caller has let go.
                                        handedOver.wait(l, [&] { return letGo; });
                                        const auto copy = dir / ("page-" + std::to_string(++made) + ".png");
                                        fs::copy_file(picture, copy, fs::copy_options::overwrite_existing);
                                        live.insert(copy.string());
                                        mostLive = std::max(mostLive, live.size());
                                        return QSIPageCreateImageFileHandlerReturns::initWithFilePath(
                                            copy.string(), true, std::nullopt);
                                    },
                                    [&](const std::string& path) {
                                        std::lock_guard<std::mutex> l(lock);
                                        EXPECT_EQ(live.erase(path), 1u) << path;  // once, and only a file made
                                        ++deleted;
                                        fs::remove(path);
                                    })
                                    ->page);
            auto settings = labelSettings();
            settings->setValue(2, ZDElementSetPrintSettingsNumberPrintCopies);
            settings->setValue(collate ? 1 : 0, ZDElementSetPrintSettingsNumberPrintCollate);
            // Pages the caller keeps are printed twice.
            for (int job = 0; job < (callerKeeps ? 2 : 1); ++job) {
                const std::size_t before = settledBytes(printer).size();
                std::promise<QSIPrintJobResult> done;
                auto printJob = QSIPrintJobGenerator::create()->generateWithDevice(dev, settings)->job;
                {
                    std::vector<std::shared_ptr<QSIPrintable>> handed = pages;
                    if (!callerKeeps) pages.clear();
                    printJob->printWithPages(
                        handed, [&](QSIPrintJobResult r, std::shared_ptr<QSIErrorDetail>) { done.set_value(r); },
                        [](QSIPrintJobInterruption, std::shared_ptr<QSIErrorDetail>) {});
                }
                {
                    std::lock_guard<std::mutex> l(lock);
                    letGo = true;
                }
                handedOver.notify_all();
                auto f = done.get_future();
                ASSERT_EQ(f.wait_for(std::chrono::seconds(60)), std::future_status::ready);
                EXPECT_EQ(f.get(), QSIPrintJobResultSuccess);
                auto all = settledBytes(printer);
                EXPECT_EQ(
                    rasterdecode::decode(std::vector<std::uint8_t>(all.begin() + long(before), all.end())).pages.size(),
                    6u);
                std::lock_guard<std::mutex> l(lock);
                EXPECT_EQ(made, 3);
                EXPECT_EQ(mostLive, callerKeeps || collate ? 3u : 1u);
                EXPECT_EQ(deleted, callerKeeps ? 0u : 3u);
            }
            pages.clear();
            std::lock_guard<std::mutex> l(lock);
            EXPECT_TRUE(live.empty());
            EXPECT_EQ(deleted, 3u);
        }
}

// A printer that closes or resets the connection mid-job ends the job at the
// next write, not after the 30-second write time-out; the next job connects
// anew and prints.
TEST_F(PrintToEmulator, ADroppedConnectionInterruptsAtOnceAndTheNextJobPrints) {
    useRealTimeOuts(printer);
    auto dev = device();
    ASSERT_TRUE(dev);
    auto a = QSIPageGenerator::generateWithPath(label("a.png", "rectangle 0,0 695,1108"))->page;
    using Drop = printeremu::PrinterEmulator::Drop;
    for (auto [how, name] : {std::pair{Drop::Graceful, "closed"}, {Drop::Reset, "reset"}, {Drop::Close, "dropped"}}) {
        SCOPED_TRACE(name);
        printer.setDropAfter(settledBytes(printer).size() + 2000, how);
        auto job = QSIPrintJobGenerator::create()->generateWithDevice(dev, labelSettings())->job;
        std::promise<QSIPrintJobResult> done;
        std::vector<QSIPrintJobInterruption> stops;
        // Enough pages that the job outlasts the socket's buffer: a page is
        // made in about a millisecond, and a job that fits the buffer whole
        // may all be written before the printer drops the line.
        job->printWithPages(
            std::vector<std::shared_ptr<QSIPrintable>>(40, a),
            [&](QSIPrintJobResult r, std::shared_ptr<QSIErrorDetail>) { done.set_value(r); },
            [&](QSIPrintJobInterruption i, std::shared_ptr<QSIErrorDetail>) { stops.push_back(i); });
        auto f = done.get_future();
        ASSERT_EQ(f.wait_for(std::chrono::seconds(60)), std::future_status::ready);
        const double late = secondsSince(printer.droppedAt());
        EXPECT_EQ(f.get(), QSIPrintJobResultError);
        ASSERT_EQ(stops.size(), 1u);
        EXPECT_EQ(stops[0], 18u);
        EXPECT_LT(late, 1.0) << "the job ended " << late << " s after the printer dropped the connection";

        printer.setDropAfter(0);
        expectTheNextJobPrints(printer, dev, a);
    }
}

// A printer switched off mid-print leaves its status reads unanswered for
// minutes within the design's budgets: the job says so while it waits, a
// cancel ends the wait at once, and the next job prints.
TEST_F(PrintToEmulator, APrinterThatStopsAnsweringIsToldAndACancelEndsTheWait) {
    useRealTimeOuts(printer);
    auto dev = device();
    ASSERT_TRUE(dev);
    auto a = QSIPageGenerator::generateWithPath(label("a.png", "rectangle 0,0 695,1108"))->page;
    auto job = QSIPrintJobGenerator::create()->generateWithDevice(dev, labelSettings())->job;
    std::mutex m;
    std::vector<bool> waits;
    job->setWaitHandler([&](bool notAnswering) {
        std::lock_guard<std::mutex> l(m);
        waits.push_back(notAnswering);
    });
    auto toldNotAnswering = [&] {
        std::lock_guard<std::mutex> l(m);
        return !waits.empty() && waits.back();
    };
    std::chrono::steady_clock::time_point cancelled;
    bool toldBeforeCancel = false;
    auto out = printAndWait(job, std::vector<std::shared_ptr<QSIPrintable>>(40, a), [&] {
        ASSERT_TRUE(printer.waitForBytes(1, 10000));
        printer.setSilent(true);
        // Told once an attempt has gone unanswered (2 s).
        const auto start = std::chrono::steady_clock::now();
        while (!toldNotAnswering() && secondsSince(start) < 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        toldBeforeCancel = toldNotAnswering();
        cancelled = std::chrono::steady_clock::now();
        job->cancel();
    });
    const double late = secondsSince(cancelled);
    EXPECT_TRUE(toldBeforeCancel) << "the job did not say that the printer does not answer";
    EXPECT_EQ(out.result, QSIPrintJobResultCanceled);
    ASSERT_EQ(out.stops.size(), 1u);
    EXPECT_EQ(out.stops[0].first, 19u);
    EXPECT_LT(late, 1.0) << "the job ended " << late << " s after the cancel";
    {
        std::lock_guard<std::mutex> l(m);
        ASSERT_FALSE(waits.empty());
        EXPECT_TRUE(waits.front());
        EXPECT_FALSE(waits.back()) << "the wait's end was not told";
    }

    printer.setSilent(false);
    expectTheNextJobPrints(printer, dev, a);
}

TEST_F(PrintToEmulator, ACancelDuringAPageStopsThePrintAndLaterPrintsToo) {
    auto dev = device();
    ASSERT_TRUE(dev);
    auto settings = QSIPrintSettings::generateDefaultWithModelNumber(2);
    settings->setValue(24, ZDElementSetPrintSettingsNumberMediaSize);
    settings->setValue(8, ZDElementSetPrintSettingsNumberPrintCopies);
    auto job = QSIPrintJobGenerator::create()->generateWithDevice(dev, settings)->job;
    auto a = QSIPageGenerator::generateWithPath(label("a.png", "rectangle 0,0 695,1108"))->page;
    auto out = printAndWait(job, {a}, [&] {
        ASSERT_TRUE(printer.waitForBytes(1, 10000));
        job->cancel();
    });
    EXPECT_EQ(out.result, QSIPrintJobResultCanceled);
    ASSERT_EQ(out.stops.size(), 1u);
    EXPECT_EQ(out.stops[0].first, 19u);
    EXPECT_EQ(out.stops[0].second->level(), 0u);
    EXPECT_EQ(out.stops[0].second->cause(), 2u);
    auto stream = rasterdecode::decode(settledBytes(printer));
    EXPECT_LT(stream.pages.size(), 8u);

    // The job stays cancelled: a later print sends no page.
    const std::size_t before = printer.received().size();
    EXPECT_EQ(printAndWait(job, {a}).result, QSIPrintJobResultCanceled);
    auto after = settledBytes(printer);
    EXPECT_TRUE(rasterdecode::decode(std::vector<std::uint8_t>(after.begin() + long(before), after.end())).pages.empty());
}

// A printer that restarts between two jobs closes the connection the SDK
// keeps; the next job must notice and connect again rather than write into
// the dead connection until the write time-out.
TEST_F(PrintToEmulator, AJobAfterThePrinterRestartedConnectsAgain) {
    // The time-out a user waits for, in real seconds under the fast clock.
    QSISettings::update([](QSISettings& s) { s.networkWriteTimeout = 30000; });
    auto dev = device();
    ASSERT_TRUE(dev);
    auto settings = QSIPrintSettings::generateDefaultWithModelNumber(2);
    settings->setValue(24, ZDElementSetPrintSettingsNumberMediaSize);
    auto a = QSIPageGenerator::generateWithPath(label("a.png", "rectangle 10,20 300,500"))->page;
    auto b = QSIPageGenerator::generateWithPath(label("b.png", "circle 348,554 348,900"))->page;

    struct Job {
        Outcome outcome;
        double seconds = 0;
        std::vector<rasterdecode::Page> pages;
    };
    auto printJob = [&] {
        Job j;
        const std::size_t before = settledBytes(printer).size();
        auto job = QSIPrintJobGenerator::create()->generateWithDevice(dev, settings)->job;
        const auto start = std::chrono::steady_clock::now();
        j.outcome = printAndWait(job, {a, b});
        j.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        auto all = settledBytes(printer);
        auto stream = rasterdecode::decode(std::vector<std::uint8_t>(all.begin() + long(before), all.end()));
        EXPECT_TRUE(stream.ok()) << stream.error;
        j.pages = stream.pages;
        return j;
    };

    const Job first = printJob();
    ASSERT_EQ(first.outcome.result, QSIPrintJobResultSuccess);
    ASSERT_EQ(first.pages.size(), 2u);
    EXPECT_EQ(printer.connections(), 1u);

    printer.restart();
    const Job second = printJob();
    EXPECT_EQ(second.outcome.result, QSIPrintJobResultSuccess);
    EXPECT_TRUE(second.outcome.stops.empty());
    EXPECT_EQ(printer.connections(), 2u);
    // Within the connect time-out plus one job's time.
    EXPECT_LT(second.seconds, first.seconds + QSISettings().socketConnectTimeout) << first.seconds;
    ASSERT_EQ(second.pages.size(), first.pages.size());
    for (std::size_t i = 0; i < first.pages.size(); ++i) {
        EXPECT_EQ(second.pages[i].rows, first.pages[i].rows) << "page " << i;
        EXPECT_EQ(second.pages[i].width, first.pages[i].width) << "page " << i;
    }

    // A third job on the kept connection neither reconnects nor loses a page.
    const Job third = printJob();
    EXPECT_EQ(third.outcome.result, QSIPrintJobResultSuccess);
    EXPECT_EQ(printer.connections(), 2u);
    EXPECT_EQ(third.pages.size(), 2u);
}

// A heat-shrink tube has no high-resolution mode: high quality prints it at
// normal quality, each image row once, so the tube label keeps its length.
TEST_F(PrintToEmulator, AHeatShrinkTubeAtHighQualityPrintsAtItsOwnLength) {
    printer.setDeviceId("MFG:Tavimo;CMD:PT-CBP;MDL:NX-R230BT;CLS:PRINTER;");
    PrinterSpec spec;
    PrinterSpecBuilder().getPrinterSpec(spec, MODEL_NX_R230BT);
    PaperMap papers;
    PaperBuilder().createPaperList(spec, RasterPrintOption(), papers);
    const Paper& tube = papers.at(25);  // HS 11.7 mm
    auto s = loaded();
    s.seriesCode = spec.statusSeriesCode;
    s.modelCode = spec.statusModelCode;
    s.mediaWidth = tube.statusWidth_mm;
    s.mediaType = static_cast<std::uint8_t>(tube.mediaType);
    s.mediaLength = 0;
    printer.setStatus(s);
    auto dev = device();
    ASSERT_TRUE(dev);
    ASSERT_EQ(dev->modelName(), 0u);

    const int width = tube.printableWidth_dot, height = 400;
    const std::string path = (dir / "tube.png").string();
    ASSERT_EQ(std::system(("/usr/bin/convert -size " + std::to_string(width) + "x" + std::to_string(height) +
                           " xc:white +antialias -fill black -draw 'rectangle 0,0 20,150' -draw 'circle 40,300 "
                           "40,340' -monochrome '" + path + "'")
                              .c_str()),
              0);
    const auto image = pagecompare::readGray(path, width, height);
    auto page = QSIPageGenerator::generateWithPath(path)->page;
    // Normal, high resolution and high resolution from an HR image: the tube
    // has neither mode, so all print alike, in the tube's own media type,
    // without the high-resolution bit and at the tube's own feed margin.
    for (int quality : {1, 3, 4}) {
        SCOPED_TRACE(quality);
        auto settings = QSIPrintSettings::generateDefaultWithModelNumber(0);
        settings->setValue(33, ZDElementSetPrintSettingsNumberMediaSize);  // HS 11.7 mm
        settings->setValue(quality, ZDElementSetPrintSettingsNumberPrintQuality);
        const std::size_t before = settledBytes(printer).size();
        auto job = QSIPrintJobGenerator::create()->generateWithDevice(dev, settings)->job;
        ASSERT_TRUE(job);
        auto out = printAndWait(job, {page});
        EXPECT_EQ(out.result, QSIPrintJobResultSuccess);
        EXPECT_TRUE(out.stops.empty());
        auto all = settledBytes(printer);
        auto stream = rasterdecode::decode(std::vector<std::uint8_t>(all.begin() + long(before), all.end()));
        EXPECT_TRUE(stream.ok()) << stream.error;
        ASSERT_EQ(stream.pages.size(), 1u);
        EXPECT_EQ(stream.pages[0].height(), height);
        EXPECT_EQ(pagecompare::differingDots(stream.pages[0], image, tube.leftBlank_dot), 0);
        EXPECT_EQ(stream.commandByte("ESC i K", 0) & 0x40, 0);
        EXPECT_EQ(stream.commandByte("ESC i z", 1), 0x11);
        EXPECT_EQ(stream.commandByte("ESC i d", 0) | stream.commandByte("ESC i d", 1) << 8, tube.topMargin_dot);
    }
}

// A job interrupted with its connection still open (the cover opened while it
// printed), then the printer restarts: the next job connects again at once.
TEST_F(PrintToEmulator, AJobAfterAnInterruptedOneAndARestartConnectsAgain) {
    QSISettings::update([](QSISettings& s) { s.networkWriteTimeout = 30000; });
    auto dev = device();
    ASSERT_TRUE(dev);
    auto settings = QSIPrintSettings::generateDefaultWithModelNumber(2);
    settings->setValue(24, ZDElementSetPrintSettingsNumberMediaSize);
    auto a = QSIPageGenerator::generateWithPath(label("a.png", "rectangle 10,20 300,500"))->page;
    // The cover opens as soon as print data arrives.
    auto coverOpen = loaded();
    coverOpen.errorByte2 = 0x10;
    printer.setResponder([this, coverOpen](const std::uint8_t*, std::size_t) {
        printer.setStatus(coverOpen);
        return std::vector<std::uint8_t>();
    });
    auto first = printAndWait(QSIPrintJobGenerator::create()->generateWithDevice(dev, settings)->job, {a, a});
    EXPECT_EQ(first.result, QSIPrintJobResultError);
    ASSERT_FALSE(first.stops.empty());
    EXPECT_EQ(first.stops[0].first, 3u);  // cover open
    EXPECT_EQ(printer.connections(), 1u);

    printer.setResponder(nullptr);
    printer.restart();
    printer.setStatus(loaded());
    const std::size_t before = settledBytes(printer).size();
    const auto start = std::chrono::steady_clock::now();
    auto second =
        printAndWait(QSIPrintJobGenerator::create()->generateWithDevice(dev, settings)->job, {a, a});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(second.result, QSIPrintJobResultSuccess);
    EXPECT_TRUE(second.stops.empty());
    EXPECT_LT(seconds, QSISettings().socketConnectTimeout);
    EXPECT_EQ(printer.connections(), 2u);
    auto all = settledBytes(printer);
    auto stream = rasterdecode::decode(std::vector<std::uint8_t>(all.begin() + long(before), all.end()));
    EXPECT_TRUE(stream.ok()) << stream.error;
    EXPECT_EQ(stream.pages.size(), 2u);
}

// One printer session runs at a time, so a job started while another holds
// the session waits for it; a cancel of the waiting job ends it at once, not
// when the other ends, which may be a long print or a printer that has
// stopped reading. The running job goes on meanwhile.
TEST_F(PrintToEmulator, ACancelOfAJobWaitingForAnotherEndsItAtOnce) {
    QSISettings::update([](QSISettings& s) { s.networkWriteTimeout = 30000; });
    auto dev = device();
    ASSERT_TRUE(dev);
    // Noise does not compress: the running job's pages outgrow the socket's
    // buffers and its write waits on the stalled printer.
    const std::string noise = (dir / "noise.png").string();
    ASSERT_EQ(
        std::system(
            ("/usr/bin/convert -size 696x1109 xc:white +noise Random -monochrome '" + noise + "'").c_str()),
        0);
    auto page = QSIPageGenerator::generateWithPath(noise)->page;
    auto many = labelSettings();
    many->setValue(200, ZDElementSetPrintSettingsNumberPrintCopies);
    auto running = QSIPrintJobGenerator::create()->generateWithDevice(dev, many)->job;
    auto first = std::make_shared<std::promise<QSIPrintJobResult>>();
    running->printWithPage(
        page, [first](QSIPrintJobResult r, std::shared_ptr<QSIErrorDetail>) { first->set_value(r); },
        [](QSIPrintJobInterruption, std::shared_ptr<QSIErrorDetail>) {});
    auto firstEnd = first->get_future();
    // The running job holds the session once its bytes arrive: only then is
    // the second job sure to wait for it, however late the first one's
    // worker started. The printer stops reading there.
    ASSERT_TRUE(printer.waitForBytes(1, 10000));
    printer.setStall(true);

    auto waiting = QSIPrintJobGenerator::create()->generateWithDevice(dev, labelSettings())->job;
    std::chrono::steady_clock::time_point cancelled;
    auto out = printAndWait(waiting, {page}, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cancelled = std::chrono::steady_clock::now();
        waiting->cancel();
    });
    const double late = secondsSince(cancelled);
    EXPECT_EQ(out.result, QSIPrintJobResultCanceled);
    ASSERT_EQ(out.stops.size(), 1u);
    EXPECT_EQ(out.stops[0].first, 19u);
    EXPECT_LT(late, 1.0) << "the waiting job ended " << late << " s after its cancel";
    EXPECT_EQ(firstEnd.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);

    // So does a device-information inquiry.
    auto inquiry =
        QSIInquireDeviceInfoJobGenerator::create()
            ->generateWithDevice(dev, QSIInquireDeviceInfoJobGeneratorInquireCategoryStatusAndCapabilities)
            ->job;
    auto answer = std::make_shared<std::promise<QSIInquireDeviceInfoJobResult>>();
    inquiry->inquireWithCompletionHandler(
        [answer](auto, QSIInquireDeviceInfoJobResult r, auto) { answer->set_value(r); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    cancelled = std::chrono::steady_clock::now();
    inquiry->cancel();
    auto answered = answer->get_future();
    ASSERT_EQ(answered.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_LT(secondsSince(cancelled), 1.0) << "the inquiry ended late";
    EXPECT_EQ(answered.get(), QSIInquireDeviceInfoJobResultCanceled);
    EXPECT_EQ(firstEnd.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);

    running->cancel();
    printer.setStall(false);
    EXPECT_EQ(firstEnd.wait_for(std::chrono::seconds(60)), std::future_status::ready);
}

// A status reply cut short is no status: the zeros in place of its missing
// bytes would read as a printer that is ready (or as the wrong medium).
// Print and inquiry fail as on a failed read; a longer reply gives its first
// 32 bytes, and after a whole reply again the printer prints.
TEST_F(PrintToEmulator, AShortStatusReplyFailsAsACommunicationError) {
    auto dev = device();
    ASSERT_TRUE(dev);
    auto a = QSIPageGenerator::generateWithPath(label("a.png", "rectangle 0,0 300,200"))->page;
    for (std::size_t length : {12u, 20u, 31u, 33u}) {
        SCOPED_TRACE(length);
        auto reply = loaded();
        reply.length = length;
        printer.setStatus(reply);
        const std::size_t before = settledBytes(printer).size();
        auto out =
            printAndWait(QSIPrintJobGenerator::create()->generateWithDevice(dev, labelSettings())->job, {a});
        auto inquiry = QSIInquireDeviceInfoJobGenerator::create()
                           ->generateWithDevice(
                               dev, QSIInquireDeviceInfoJobGeneratorInquireCategoryStatusAndCapabilities)
                           ->job;
        std::promise<QSIInquireDeviceInfoJobResult> answer;
        inquiry->inquireWithCompletionHandler(
            [&](auto, QSIInquireDeviceInfoJobResult r, auto) { answer.set_value(r); });
        auto answered = answer.get_future();
        ASSERT_EQ(answered.wait_for(std::chrono::seconds(60)), std::future_status::ready);
        auto all = settledBytes(printer);
        const auto pages =
            rasterdecode::decode(std::vector<std::uint8_t>(all.begin() + long(before), all.end())).pages;
        if (length > 32) {
            EXPECT_EQ(out.result, QSIPrintJobResultSuccess);
            EXPECT_EQ(pages.size(), 1u);
            EXPECT_EQ(answered.get(), QSIInquireDeviceInfoJobResultSuccess);
            continue;
        }
        EXPECT_EQ(out.result, QSIPrintJobResultError);
        ASSERT_EQ(out.stops.size(), 1u);
        EXPECT_EQ(out.stops[0].first, 18u);  // as from a printer that does not answer
        EXPECT_TRUE(pages.empty());
        EXPECT_EQ(answered.get(), QSIInquireDeviceInfoJobResultError);
    }
    printer.setStatus(loaded());
    expectTheNextJobPrints(printer, dev, a);
}
