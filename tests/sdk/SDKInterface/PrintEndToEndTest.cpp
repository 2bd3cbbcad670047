#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

#include "PrinterEmulator.h"
#include "RasterDecoder.h"
#include "SDKInterface/QSIDeviceSearcher.h"
#include "SDKInterface/QSIPageGenerator.h"
#include "SDKInterface/QSIPrintJob.h"
#include "SdkTestSettings.h"
#include "common/PrinterSpecBuilder.h"
#include "common/Sleeper.h"

namespace {
namespace fs = std::filesystem;

class PrintToEmulator : public ::testing::Test {
protected:
    printeremu::PrinterEmulator printer;
    sdktest::SettingsGuard guard{[this](QSISettings& s) {
        s.snmpPort = printer.snmpPort();
        s.tcpPort = printer.printPort();
        s.networkWriteTimeout = 2000;
    }};
    Sleeper::Scoped noWaits{[](std::chrono::milliseconds) {}};
    fs::path dir;

    void SetUp() override {
        std::string t = (fs::temp_directory_path() / "nuvex-e2e-XXXXXX").string();
        dir = mkdtemp(t.data());
        printeremu::StatusReply s;
        PrinterSpec spec;
        PrinterSpecBuilder().getPrinterSpec(spec, MODEL_HV_2120NWB);
        s.seriesCode = spec.statusSeriesCode;
        s.modelCode = spec.statusModelCode;
        s.mediaWidth = 62;
        s.mediaType = 0x0B;
        s.mediaLength = 100;
        printer.setStatus(s);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::shared_ptr<QSIDevice> device() {
        std::promise<std::shared_ptr<QSIDevice>> found;
        auto searcher = QSIDeviceSearcher::create();
        std::atomic<bool> once{false};
        searcher->searchDeviceStaticIPAddress(
            [&](std::shared_ptr<QSIDeviceSearcherResult> r) {
                if (!once.exchange(true)) found.set_value(r->device());
            },
            "127.0.0.1");
        auto f = found.get_future();
        EXPECT_EQ(f.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        return f.get();
    }
    std::string label(const char* name, const char* draw) {
        auto p = (dir / name).string();
        EXPECT_EQ(std::system(("/usr/bin/convert -size 696x1109 xc:white +antialias -fill black -draw '" +
                               std::string(draw) + "' -monochrome '" + p + "'").c_str()),
                  0);
        return p;
    }
};
}  // namespace

namespace {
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

int blackDots(const rasterdecode::Page& p) {
    int n = 0;
    for (auto& r : p.rows)
        for (auto d : r) n += d == rasterdecode::BLACK;
    return n;
}
}  // namespace

TEST_F(PrintToEmulator, CopiesArriveInCollationOrderAsTheirImages) {
    auto dev = device();
    ASSERT_TRUE(dev);
    ASSERT_EQ(dev->modelName(), 2u);
    auto a = QSIPageGenerator::generateWithPath(label("a.png", "rectangle 0,0 300,200"))->page;
    auto b = QSIPageGenerator::generateWithPath(label("b.png", "rectangle 400,600 695,1108"))->page;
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
        std::vector<int> dots;
        for (auto& p : stream.pages) dots.push_back(blackDots(p));
        EXPECT_NE(dots[0], dots[3]);
        if (collate) {
            EXPECT_EQ(dots[0], dots[2]);
            EXPECT_EQ(dots[1], dots[3]);
            EXPECT_NE(dots[0], dots[1]);
        } else {
            EXPECT_EQ(dots[0], dots[1]);
            EXPECT_EQ(dots[2], dots[3]);
        }
    }
}

TEST_F(PrintToEmulator, AnOpenCoverInterruptsThenFails) {
    auto dev = device();
    ASSERT_TRUE(dev);
    printeremu::StatusReply s;
    PrinterSpec spec;
    PrinterSpecBuilder().getPrinterSpec(spec, MODEL_HV_2120NWB);
    s.seriesCode = spec.statusSeriesCode;
    s.modelCode = spec.statusModelCode;
    s.mediaWidth = 62;
    s.mediaType = 0x0B;
    s.mediaLength = 100;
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
    job->printWithPages(
        {a, a}, [&](QSIPrintJobResult r, std::shared_ptr<QSIErrorDetail>) { done.set_value(r); },
        [&](QSIPrintJobInterruption i, std::shared_ptr<QSIErrorDetail>) { stops.push_back(i); });
    auto f = done.get_future();
    ASSERT_EQ(f.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(f.get(), QSIPrintJobResultError);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0], 18u);
}
