// Network discovery against a real Avahi daemon, run in a network namespace
// this test makes (its own bus, a multicast interface of its own), bounded in
// time. Where no namespace can be made the scripted layer of test_sdk_agent
// covers the same paths.
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "RunCaptured.h"
#include "SdkTestSettings.h"
#include "SDKInterface/QSIDeviceSearcher.h"

TEST(Avahi, DiscoveryInATestNamespace) {
    if (std::getenv("NUVEX_AVAHI_INSIDE")) GTEST_SKIP() << "running inside";
    if (geteuid() != 0 || access("/usr/sbin/avahi-daemon", X_OK) != 0 ||
        access("/usr/bin/unshare", X_OK) != 0)
        GTEST_SKIP() << "needs root, unshare and avahi-daemon";
    if (std::system("unshare --net --mount --fork true > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no namespaces can be made here";
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = 0;
    const sdktest::Captured run = sdktest::runCaptured(
        "timeout 60 unshare --net --mount --fork /bin/bash " NUVEX_TEST_SOURCE_DIR "/avahi-namespace.sh '" +
        std::string(self) + "'");
    ASSERT_TRUE(WIFEXITED(run.status)) << run.output;
    if (WEXITSTATUS(run.status) == 77) GTEST_SKIP() << "no test namespace could be made";
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.output;
}

TEST(AvahiInside, OneSupportedPrinterIsFound) {
    if (!std::getenv("NUVEX_AVAHI_INSIDE")) GTEST_SKIP() << "runs inside the test namespace only";
    sdktest::SettingsGuard guard;
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::shared_ptr<QSIDeviceSearcherResult>> results;
    auto searcher = QSIDeviceSearcher::create();
    searcher->searchDevice(
        [&](std::shared_ptr<QSIDeviceSearcherResult> r) {
            std::lock_guard<std::mutex> l(m);
            results.push_back(std::move(r));
            cv.notify_all();
        },
        1);
    std::unique_lock<std::mutex> l(m);
    ASSERT_TRUE(cv.wait_for(l, std::chrono::seconds(20), [&] { return !results.empty(); }));
    // Give the other service its chance to (wrongly) show up.
    cv.wait_for(l, std::chrono::milliseconds(1500), [&] { return results.size() > 1; });
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0]->device());
    EXPECT_EQ(results[0]->error(), 0u);
    EXPECT_EQ(results[0]->device()->modelName(), 2u);
    auto id = nlohmann::json::parse(results[0]->device()->identifyName());
    EXPECT_EQ(id["Service UUID"], "u1");
    EXPECT_EQ(id["Service Type"], "_pdl-datastream._tcp.");
    EXPECT_EQ(id["Service Domain"], "local.");
    l.unlock();
    searcher->stop();
}
