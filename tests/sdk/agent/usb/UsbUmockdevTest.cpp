// The libusb layer in a umockdev testbed: libusb enumerates the testbed's
// printer-class device from its sysfs descriptors and opens its node, but the
// testbed answers no control request (no ioctl replay here), so its 1284
// identifier cannot be read and it is not reported. What umockdev cannot
// replay (class requests, bulk pipes, removal) is covered through the backend
// seam in test_sdk_agent.
#include <cstdlib>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "RunCaptured.h"
#include "SdkTestSettings.h"
#include "agent/QSMUSBDevice.h"

namespace {

// The inner program's exit code, or its output when that is not 0.
testing::AssertionResult runInside(const std::string& deviceArgs, const char* filter) {
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return testing::AssertionFailure() << "no path of this program";
    self[n] = 0;
    const std::string command = "NUVEX_UMOCKDEV_INSIDE=1 timeout 60 umockdev-run " + deviceArgs + " -- '" +
                                std::string(self) + "' --gtest_filter='" + filter + "'";
    const sdktest::Captured run = sdktest::runCaptured(command);
    if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "status " << run.status << ":\n" << run.output;
}

}  // namespace

TEST(UsbUmockdev, EnumerationInATestbed) {
    if (std::getenv("NUVEX_UMOCKDEV_INSIDE")) GTEST_SKIP() << "running inside";
    if (access("/usr/bin/umockdev-run", X_OK) != 0) GTEST_SKIP() << "umockdev is not installed";
#if defined(__SANITIZE_ADDRESS__)
    // umockdev's preloaded library would come before the sanitizer's run-time.
    GTEST_SKIP() << "umockdev cannot preload into a sanitized program";
#endif
    EXPECT_TRUE(runInside("", "UsbUmockdevInside.*"));
    EXPECT_TRUE(runInside("--device " NUVEX_TEST_SOURCE_DIR "/printer.umockdev", "UsbUmockdevInside.*"));
}

TEST(UsbUmockdevInside, NothingReplayableIsReportedAndNothingFails) {
    if (!std::getenv("NUVEX_UMOCKDEV_INSIDE")) GTEST_SKIP() << "runs inside the testbed only";
    sdktest::SettingsGuard guard;
    QSMUSBBackend::install(nullptr);
    int reports = 0;
    QSMUSBDeviceInquiry().searchIncrementally(
        [&](std::shared_ptr<QSMDeviceConcrete>, std::uint64_t) { ++reports; });
    EXPECT_EQ(reports, 0);
    auto device = QSMUSBDevice::usbDeviceWithUSBInfo(
        QSMIOKitUSBInfo{0x1234, 0x2042, "MFG:X;CMD:Y;MDL:HV-2100;CLS:PRINTER;", "SN1"});
    std::vector<std::uint8_t> job{1, 2, 3};
    EXPECT_EQ(device->write(job), QSMSocketWriteResultNotConnected);
}
