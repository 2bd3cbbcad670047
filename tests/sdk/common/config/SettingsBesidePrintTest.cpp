/*
 * Runs a page print and a settings batch against one emulated printer from two threads, then takes
 * apart the byte stream the emulator recorded. A sleep hook stamps the print's waits and an
 * observer stamps the moment the settings job is handed over, so comparing the two stamps gives
 * the order of the sessions. The settings job is then cut out of the stream by its own length
 * field, and the remainder must decode as an unbroken raster print.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>

#include "ConfigObserver.h"
#include "ConfigPrinter.h"
#include "PrinterEmulator.h"
#include "RasterDecoder.h"
#include "SDKInterface/QSIDeviceSearcher.h"
#include "SDKInterface/QSIPageGenerator.h"
#include "SDKInterface/QSIPrintJob.h"
#include "SdkTestSettings.h"
#include "agent/QSMMIBAgent.h"
#include "common/PrinterSetting.h"
#include "common/PrinterSpecBuilder.h"
#include "common/Sleeper.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Remembers when the settings job went out.
class TimedObserver : public configtest::TcpObserver {
public:
    using TcpObserver::TcpObserver;
    bool sendData(int length, unsigned char* data) override {
        // The job opens with a four-byte mode switch, so its own signature sits at offsets 4 to 7.
        // The length test comes first to keep short packets from being read past their end.
        if (length >= 8 && data[4] == 0x1B && data[5] == 0x69 && data[6] == 0x55 && data[7] == 0x4F)
            jobSent = Clock::now();
        // Stamped before forwarding, so the time marks the start of the send, however long the
        // send takes.
        return TcpObserver::sendData(length, data);
    }
    Clock::time_point jobSent{};
};

// A print job through the SDK and a settings batch on one printer, the batch
// started while the print runs: the session lock makes it wait until the print's
// session is over, and the printer receives both whole.
TEST(SettingsBesidePrint, PrintJobAndSettingsBatchRunOneAfterTheOther) {
    printeremu::PrinterEmulator printer;
    printeremu::ConfigPrinter config(printer, printeremu::PowerFamily::HV2100);
    sdktest::SettingsGuard guard{[&](QSISettings& s) {
        s.snmpPort = printer.snmpPort();
        s.tcpPort = printer.printPort();
        s.networkWriteTimeout = 2000;
    }};
    // The print's session waits between its status reads; the last of those
    // waits marks the end of its session.
    std::mutex waitsMutex;
    std::thread::id writerThread;
    Clock::time_point lastPrintWait{};
    int printWaits = 0;
    // The hook returns at once instead of sleeping. It holds references to the variables above, so
    // it must be declared after them and be destroyed first.
    Sleeper::Scoped noWaits{[&](std::chrono::milliseconds) {
        std::lock_guard<std::mutex> l(waitsMutex);
        // Waits made by the settings thread would otherwise push lastPrintWait past jobSent. Until
        // the id is set it matches no running thread.
        if (std::this_thread::get_id() == writerThread) return;
        lastPrintWait = Clock::now();
        ++printWaits;
    }};
    PrinterSpec spec;
    PrinterSpecBuilder().getPrinterSpec(spec, MODEL_HV_2120NWB);
    printeremu::StatusReply status;
    status.seriesCode = spec.statusSeriesCode;
    status.modelCode = spec.statusModelCode;
    status.mediaWidth = 62;
    status.mediaType = 0x0B;
    status.mediaLength = 100;
    printer.setStatus(status);
    config.setStatus(status);

    std::string t = (fs::temp_directory_path() / "nuvex-beside-XXXXXX").string();
    // mkdtemp replaces the X characters in place, hence the writable buffer.
    const fs::path dir = mkdtemp(t.data());
    const std::string image = (dir / "a.png").string();
    ASSERT_EQ(
        std::system(("/usr/bin/convert -size 696x400 xc:white -fill black -draw 'rectangle 0,0 300,200' "
                     "-monochrome '" +
                     image + "'")
                        .c_str()),
        0);

    std::promise<std::shared_ptr<QSIDevice>> found;
    std::atomic<bool> once{false};
    auto searcher = QSIDeviceSearcher::create();
    searcher->searchDeviceStaticIPAddress(
        [&](std::shared_ptr<QSIDeviceSearcherResult> r) {
            // Setting a promise twice throws, so exchange lets only the first callback through.
            if (!once.exchange(true)) found.set_value(r->device());
        },
        "127.0.0.1");
    auto deviceFuture = found.get_future();
    ASSERT_EQ(deviceFuture.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    auto device = deviceFuture.get();
    ASSERT_TRUE(device);
    auto settings = QSIPrintSettings::generateDefaultWithModelNumber(2);
    settings->setValue(24, ZDElementSetPrintSettingsNumberMediaSize);
    // Two copies of the single page are why two pages are expected in the decoded stream.
    settings->setValue(2, ZDElementSetPrintSettingsNumberPrintCopies);
    auto job = QSIPrintJobGenerator::create()->generateWithDevice(device, settings)->job;
    auto page = QSIPageGenerator::generateWithPath(image)->page;

    QSMMIBAgent agent{std::string("127.0.0.1")};
    TimedObserver observer{printer.printPort(), agent};
    ASSERT_TRUE(observer.connected());
    PrinterSetting facade(PORT_NET, &observer, MODEL_HV_2120NWB);

    std::promise<QSIPrintJobResult> printed;
    std::promise<bool> written;
    // Held so that the writer blocks at its first lock until the release below. The sleep hook
    // takes this same mutex, so it must be free before printing starts.
    std::unique_lock<std::mutex> starting(waitsMutex);
    std::thread writer([&] {
        {
            std::lock_guard<std::mutex> l(waitsMutex);
            writerThread = std::this_thread::get_id();
        }
        // Once the print is under way, so the two surely meet.
        printer.waitForBytes(1, 10000);
        const int ids[2] = {NET_WLAN_SSID, NET_CHANNEL};
        const std::string values[2] = {"Office", "11"};
        written.set_value(facade.setPrinterSetting(ids, values, 2));
    });
    starting.unlock();
    job->printWithPage(
        page, [&](QSIPrintJobResult r, std::shared_ptr<QSIErrorDetail>) { printed.set_value(r); },
        [](QSIPrintJobInterruption, std::shared_ptr<QSIErrorDetail>) {});
    auto printFuture = printed.get_future();
    ASSERT_EQ(printFuture.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    // After the join, observer.jobSent can be read here without a lock.
    writer.join();
    EXPECT_EQ(printFuture.get(), QSIPrintJobResultSuccess);
    EXPECT_TRUE(written.get_future().get());

    // Let the last bytes arrive, then take the settings job out of the stream.
    std::size_t last = 0;
    // Ends after 20 polls in a row with no growth, about 100 ms of silence; any new byte resets
    // the count. The 2000 rounds cap it at roughly 10 seconds.
    for (int quiet = 0, rounds = 0; quiet < 20 && rounds < 2000; ++rounds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const std::size_t now = printer.received().size();
        quiet = now == last ? quiet + 1 : 0;
        last = now;
    }
    std::vector<std::uint8_t> all = printer.received();
    const std::vector<std::uint8_t> head = {0x1B, 0x69, 0x61, 0x01, 0x1B, 0x69, 0x55, 0x4F};
    auto at = std::search(all.begin(), all.end(), head.begin(), head.end());
    ASSERT_NE(at, all.end());
    ASSERT_GE(all.end() - at, 20);
    // Little-endian payload length: bytes 2C 01 00 00 give 44 + 256 = 300, so the whole job is 20
    // + 300 + 4 = 324 bytes. The casts widen each byte before it is shifted.
    const std::size_t length = std::size_t(at[12]) | std::size_t(at[13]) << 8 | std::size_t(at[14]) << 16 |
                               std::size_t(at[15]) << 24;
    ASSERT_LE(std::size_t(all.end() - at), all.size());
    ASSERT_GE(std::size_t(all.end() - at), 20 + length + 4);
    const std::vector<std::uint8_t> tail(at + long(20 + length), at + long(20 + length + 4));
    // Print bytes mixed into the job would shift this closing sequence away from the computed
    // offset.
    EXPECT_EQ(tail, (std::vector<std::uint8_t>{0x1B, 0x69, 0x61, 0xFF})) << "the settings job was split";
    // The settings job went out once the print's session was over.
    {
        std::lock_guard<std::mutex> l(waitsMutex);
        // With no print wait recorded, lastPrintWait would still be the clock's epoch and the next
        // comparison would prove nothing.
        EXPECT_GT(printWaits, 0);
        EXPECT_GT(observer.jobSent, lastPrintWait) << "the settings job went out during the print";
    }
    all.erase(at, at + long(20 + length + 4));
    EXPECT_EQ(config.jobsApplied(), 1u);
    EXPECT_EQ(config.settings().at("458879"), "11");

    // What is left is one whole print stream.
    const auto stream = rasterdecode::decode(all);
    EXPECT_TRUE(stream.ok()) << stream.error;
    EXPECT_EQ(stream.pages.size(), 2u);
    fs::remove_all(dir);
}

}  // namespace
