#include <gtest/gtest.h>

#include <thread>

#include "EmulatorTest.h"
#include "PageCompare.h"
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

TEST_F(PrintToEmulator, ADroppedConnectionInterruptsThenFails) {
    auto dev = device();
    ASSERT_TRUE(dev);
    printer.setDropAfter(2000);
    auto settings = QSIPrintSettings::generateDefaultWithModelNumber(2);
    settings->setValue(24, ZDElementSetPrintSettingsNumberMediaSize);
    auto job = QSIPrintJobGenerator::create()->generateWithDevice(dev, settings)->job;
    auto a = QSIPageGenerator::generateWithPath(label("a.png", "rectangle 0,0 695,1108"))->page;
    std::promise<QSIPrintJobResult> done;
    std::vector<QSIPrintJobInterruption> stops;
    // Enough pages that the job outlasts the socket's buffer: a page is made
    // in about a millisecond, and a job that fits the buffer whole may all be
    // written before the printer drops the line.
    job->printWithPages(
        std::vector<std::shared_ptr<QSIPrintable>>(12, a),
        [&](QSIPrintJobResult r, std::shared_ptr<QSIErrorDetail>) { done.set_value(r); },
        [&](QSIPrintJobInterruption i, std::shared_ptr<QSIErrorDetail>) { stops.push_back(i); });
    auto f = done.get_future();
    ASSERT_EQ(f.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(f.get(), QSIPrintJobResultError);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0], 18u);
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
}  // namespace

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
