/*
 * Connects the SDK to an emulated printer for a test's lifetime: settings point to the emulator's
 * ports, SetUp prepares a scratch directory and the status reply, and tests then call device() for
 * a found printer and label() for an image to print.
 */
#pragma once
// A static-address HV-2120NWB on the printer emulator (127.0.0.1, ephemeral
// ports) with the 62 x 100 mm die-cut labels loaded, for the print and
// inquiry tests; real waits of the SDK are skipped or sped up.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>

#include "PrinterEmulator.h"
#include "SDKInterface/QSIDeviceSearcher.h"
#include "SdkTestSettings.h"
#include "common/PrinterSpecBuilder.h"
#include "common/Sleeper.h"

namespace {
namespace fs = std::filesystem;

class EmulatorTest : public ::testing::Test {
protected:
    // Must stay before guard, whose lambda reads its ports; members are built in this order and
    // destroyed in reverse.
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
        // mkdtemp replaces the six X characters in place, so it needs the writable buffer of t.
        dir = mkdtemp(t.data());
        printer.setStatus(loaded());
    }
    // The status reply of the model with the 62 x 100 mm labels loaded.
    static printeremu::StatusReply loaded() {
        printeremu::StatusReply s;
        PrinterSpec spec;
        // Takes the codes from the model's spec, so the reply matches what the SDK expects of it.
        PrinterSpecBuilder().getPrinterSpec(spec, MODEL_HV_2120NWB);
        s.seriesCode = spec.statusSeriesCode;
        s.modelCode = spec.statusModelCode;
        s.mediaWidth = 62;
        s.mediaType = 0x0B;
        s.mediaLength = 100;
        return s;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::shared_ptr<QSIDevice> device() {
        std::promise<std::shared_ptr<QSIDevice>> found;
        auto searcher = QSIDeviceSearcher::create();
        std::atomic<bool> once{false};
        searcher->searchDeviceStaticIPAddress(
            [&](std::shared_ptr<QSIDeviceSearcherResult> r) {
                // Keeps the first result; a second set_value on the promise would throw.
                if (!once.exchange(true)) found.set_value(r->device());
            },
            "127.0.0.1");
        auto f = found.get_future();
        EXPECT_EQ(f.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        return f.get();
    }
    std::string label(const char* name, const char* draw) {
        auto p = (dir / name).string();
        // Without antialiasing, edges stay pure black or white.
        EXPECT_EQ(std::system(("/usr/bin/convert -size 696x1109 xc:white +antialias -fill black -draw '" +
                               std::string(draw) + "' -monochrome '" + p + "'")
                                  .c_str()),
                  0);
        return p;
    }
};
}  // namespace
