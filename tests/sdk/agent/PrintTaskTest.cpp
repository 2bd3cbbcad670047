/*
 * Runs whole print tasks through a device agent against a printer that accepts data but never
 * replies, and checks the final result and the messages sent on the way. A helper builds the
 * device, task and agent, starts the job and blocks until the completion callback delivers its
 * result. The cases cover an empty page list, a page whose image cannot be had, a printer that
 * stays silent, and a cancel made before the start. For the silent printer the clock and the
 * sleeper are replaced, so that timeouts pass without real waiting.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>

#include <nlohmann/json.hpp>

#include "agent/QSMDeviceAgent.h"
#include "agent/QSMDeviceConcrete.h"
#include "agent/QSMDeviceWrapper.h"
#include "agent/QSMImageGenerator.h"
#include "agent/QSMPrintJobAgentTaskViaOldCommon.h"
#include "SDKInterface/QSISettings.h"
#include "common/Sleeper.h"

namespace {
// A printer that takes every byte and never answers.
class SilentDevice : public QSMDeviceConcrete {
public:
    std::uint64_t modelName() const override { return ZDElementModelNameNumberHV_2120NWB; }
    std::uint64_t interface() const override { return ZDElementModelInterfaceNumberNetwork; }
    // Writing succeeds, so a failure of the job has to come from the missing answer and not from
    // sending.
    QSMSocketWriteResult write(std::span<const std::uint8_t> d) override {
        written += d.size();
        return QSMSocketWriteResultSuccess;
    }
    std::optional<QSMBytes> read(QSMSocketReadResult& r) override {
        r = QSMSocketReadResultTimeout;
        return QSMBytes();
    }
    std::atomic<std::size_t> written{0};
};

// Time moves just when somebody sleeps: sleepFor adds to t and returns at once, so a wait measured
// with this clock runs out immediately.
class PrintTaskStepClock : public QSIClock {
public:
    double now() override { return t; }
    void sleepFor(double s) override { t += s; }
    std::atomic<double> t{0};
};

struct Outcome {
    qsm::DeviceAgent::Result result;
    std::vector<std::string> messages;
};

// Starts one job and blocks until it has finished. The images are moved into the task.
Outcome print(std::vector<std::shared_ptr<zd::Image>> images, bool cancelFirst = false) {
    auto dev = std::make_shared<SilentDevice>();
    auto task = std::make_shared<qsm::PrintJobAgentTaskViaOldCommon>(
        zd::element::ModelName::HV_2120NWB, MODEL_HV_2120NWB, PORT_NET, RasterPrintOption(), std::move(images));
    auto agent = qsm::DeviceAgentGenerator::generate(std::make_shared<qsm::DeviceWrapper>(dev), task).first;
    EXPECT_TRUE(agent);
    // Cancelling before the start makes the outcome independent of how fast the job runs.
    if (cancelFirst) agent->cancel();
    std::promise<Outcome> done;
    // Shared with the message callback, so the list lives as long as any copy of that callback.
    auto messages = std::make_shared<std::vector<std::string>>();
    agent->startJob([&](const std::string&, qsm::DeviceAgent::Result r) { done.set_value({r, *messages}); },
                    [messages](const std::string& m) { messages->push_back(m); });
    // The job may already be done here; a promise keeps its value until the future asks for it.
    // After a timeout the expectation fails, but get() waits on, which keeps the promise alive for
    // the callback that refers to it.
    auto f = done.get_future();
    EXPECT_EQ(f.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    return f.get();
}
}  // namespace

TEST(PrintTask, EmptyListSucceedsWithoutAWord) {
    auto o = print({});
    EXPECT_EQ(o.result, qsm::DeviceAgent::Success);
    EXPECT_TRUE(o.messages.empty());
}

TEST(PrintTask, AnUnreadableImageStopsThePrintWithItsReason) {
    // The reason is the caller's text: bytes that are not UTF-8 (a Latin-1
    // file name) still make the one message, with the bad byte replaced.
    const std::pair<const char*, const char*> reasons[] = {{"disk \"full\"", "disk \"full\""},
                                                           {"caf\xE9.png", "caf\xEF\xBF\xBD.png"}};
    for (auto [reason, reported] : reasons) {
        auto bad = qsm::ImageGenerator::generateWithCreateAndDeleteImageFileHandler(
            // Copied by name: clang 14 cannot capture a structured binding.
            [text = std::string(reason)](std::int32_t) {
                // The tuple holds the path, whether it succeeded, and the reason: here no path,
                // false and the text. The handler in the next test returns a path, true and no
                // reason.
                return std::make_tuple(std::shared_ptr<std::string>(), false,
                                       std::make_shared<std::string>(text));
            },
            nullptr);
        // A second page follows the bad one, so a single message also shows that the task did not
        // go on to report about it.
        auto o = print({bad, qsm::ImageGenerator::generateWithPath("/nonexistent.png")});
        EXPECT_EQ(o.result, qsm::DeviceAgent::Error);
        ASSERT_EQ(o.messages.size(), 1u) << reported;
        // Comparing parsed JSON proves that the quotes in the first reason were escaped. In the
        // second, 0xE9 followed by a dot is not valid UTF-8 and becomes EF BF BD, the encoding of
        // U+FFFD.
        EXPECT_EQ(nlohmann::json::parse(o.messages[0]), (nlohmann::json{{"InterruptionImageRawDataErrorKey", reported}}));
    }
}

TEST(PrintTask, ASilentPrinterGivesOneStatusCodeAndACancelWins) {
    QSIClock::install(std::make_shared<PrintTaskStepClock>());
    Sleeper::Scoped noWaits([](std::chrono::milliseconds) {});
    std::string dir = (std::filesystem::temp_directory_path() / "nuvex-printtask-XXXXXX").string();
    // mkdtemp writes the real name over the X characters in place, so dir is the created directory
    // from here on.
    ASSERT_TRUE(mkdtemp(dir.data()));
    const std::string png = dir + "/p.png";
    ASSERT_EQ(std::system(("/usr/bin/convert -size 696x80 xc:white '" + png + "'").c_str()), 0);
    int asked = 0;
    auto never = qsm::ImageGenerator::generateWithCreateAndDeleteImageFileHandler(
        [&](std::int32_t) {
            ++asked;
            return std::make_tuple(std::make_shared<std::string>(png), true, std::shared_ptr<std::string>());
        },
        nullptr);
    auto o = print({qsm::ImageGenerator::generateWithPath(png), never});
    EXPECT_EQ(o.result, qsm::DeviceAgent::Error);
    ASSERT_EQ(o.messages.size(), 1u);
    auto reply = nlohmann::json::parse(o.messages[0]);
    ASSERT_TRUE(reply.contains("InterruptionStatusCodeKey"));
    EXPECT_NE(reply["InterruptionStatusCodeKey"].get<int>(), 0);
    EXPECT_EQ(asked, 0);  // pages after the failed one are never read

    // The same page ended in Error above, so Canceled shows that the cancel takes precedence over
    // the silent printer.
    EXPECT_EQ(print({qsm::ImageGenerator::generateWithPath(png)}, true).result, qsm::DeviceAgent::Canceled);
    // The installed clock is global and would otherwise still be in use in later tests.
    QSIClock::install(nullptr);
    std::filesystem::remove_all(dir);
}
