/*
 * Runs device-information inquiries against an emulated printer and checks the answer: its result,
 * error detail, reply and the thread it came on. The tests get a job from jobFor() and hand it to
 * inquire(), which starts it, lets the test act while the read is under way, and blocks until the
 * completion handler has answered. Answers that need a worker come on another thread, while
 * failures found earlier come on the caller's own. The last tests use no printer and feed raw JSON
 * to the reply classes to fix how status and capabilities are decoded.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "EmulatorTest.h"
#include "SDKInterface/QSIInquireDeviceInfoJobGenerator.h"
#include "SDKInterface/SubClass/InquireDeviceInfoJobViaOldCommon.h"
#include "agent/QSMDeviceConcrete.h"

namespace {
struct Answer {
    std::shared_ptr<QSIInquireDeviceInfoJobInquireReply> reply;
    QSIInquireDeviceInfoJobResult result = QSIInquireDeviceInfoJobResultSuccess;
    std::shared_ptr<QSIErrorDetail> detail;
    bool onCallerThread = false;
};

// Starts one inquiry; `during` runs while it is under way. Exactly one answer.
Answer inquire(std::shared_ptr<QSIInquireDeviceInfoJob> job, const std::function<void()>& during = {},
               bool dropJob = false) {
    // The counter and the promise are shared with the handler by value, so they stay alive for a
    // handler that runs on another thread, even after this function has returned.
    auto calls = std::make_shared<std::atomic<int>>(0);
    auto done = std::make_shared<std::promise<Answer>>();
    const auto caller = std::this_thread::get_id();
    job->inquireWithCompletionHandler(
        [calls, done, caller](std::shared_ptr<QSIInquireDeviceInfoJobInquireReply> r,
                              QSIInquireDeviceInfoJobResult res, std::shared_ptr<QSIErrorDetail> d) {
            // Only the first answer fills the promise, because a second set_value() would throw
            // std::future_error. Later answers just raise the count, which the check below then
            // reports.
            if (++*calls == 1) done->set_value(Answer{r, res, d, std::this_thread::get_id() == caller});
        });
    // This lets go of this function's copy only. The job is really given up just when the caller
    // passed a temporary, as inquire(jobFor(dev), {}, true) does; a job the test still holds in a
    // variable lives on.
    if (dropJob) job.reset();
    if (during) during();
    auto f = done->get_future();
    // A time-out is recorded but does not end the function, so get() below goes on waiting for the
    // answer.
    EXPECT_EQ(f.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    auto a = f.get();
    EXPECT_EQ(*calls, 1);
    return a;
}

std::shared_ptr<QSIInquireDeviceInfoJob> jobFor(const std::shared_ptr<QSIDevice>& dev) {
    auto g = QSIInquireDeviceInfoJobGenerator::create()->generateWithDevice(
        dev, QSIInquireDeviceInfoJobGeneratorInquireCategoryStatusAndCapabilities);
    // These checks record a failure without stopping, since a function that returns a value cannot
    // use the ASSERT forms.
    EXPECT_EQ(g->result, QSIInquireDeviceInfoJobGeneratorGenerateResultSuccess);
    EXPECT_FALSE(g->errorDetail);
    EXPECT_EQ(g->job->inquireDevice(), dev);
    return g->job;
}

std::string comment(const Answer& a) {
    // Both the detail and its comment may be absent. The fallback text lets a comparison fail with
    // a readable message instead of dereferencing null.
    return a.detail && a.detail->comment() ? *a.detail->comment() : "(none)";
}

using InquireEmulator = EmulatorTest;
}  // namespace

TEST_F(InquireEmulator, ReportsStatusAndCapabilities) {
    auto dev = device();
    ASSERT_TRUE(dev);
    auto a = inquire(jobFor(dev));
    EXPECT_EQ(a.result, QSIInquireDeviceInfoJobResultSuccess) << comment(a);
    EXPECT_FALSE(a.detail);
    EXPECT_FALSE(a.onCallerThread);
    auto status = a.reply->status();
    EXPECT_EQ(status->mediaSize(), ZDElementMediaSizeNumberL62mmx100mm);
    EXPECT_TRUE(status->errors().empty());
    auto caps = a.reply->capabilities();
    ASSERT_TRUE(caps->count("ModelMajor"));
    EXPECT_EQ(caps->at("ModelMajor")->getProperty()->getString(), "HV");
    ASSERT_TRUE(caps->count("MediaSize"));
    auto sizes = caps->at("MediaSize")->getFeature()->feature();
    ASSERT_TRUE(sizes);
    EXPECT_FALSE(sizes->empty());

    // An open cover is something the printer reports, not a failed inquiry: the result stays
    // Success and the error shows in the status. Bit 0x10 of the second error byte comes out as
    // the single error number 1.
    auto cover = loaded();
    cover.errorByte2 = 0x10;
    printer.setStatus(cover);
    auto open = inquire(jobFor(dev));
    EXPECT_EQ(open.result, QSIInquireDeviceInfoJobResultSuccess);
    EXPECT_EQ(open.reply->status()->errors(), std::set<std::uint64_t>{1});
}

TEST_F(InquireEmulator, ASilentPrinterFailsButTheCapabilitiesCome) {
    auto dev = device();
    ASSERT_TRUE(dev);
    printer.setSilent(true);
    auto a = inquire(jobFor(dev));
    EXPECT_EQ(a.result, QSIInquireDeviceInfoJobResultError);
    // The failed read leaves the reply in place: its status has no medium, but the capabilities
    // are filled, so they do not depend on the printer's answer.
    EXPECT_EQ(comment(a), "internal error");
    EXPECT_EQ(a.reply->status()->mediaSize(), std::nullopt);
    EXPECT_FALSE(a.reply->capabilities()->empty());

    // Cancelled during the read: Canceled, whatever the read gave.
    auto job = jobFor(dev);
    // The pause lets the read get under way first. The printer is still silent, so no status can
    // arrive before the cancel. The test keeps its own reference to the job, which the lambda
    // needs for cancel().
    auto c = inquire(job, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        job->cancel();
    });
    EXPECT_EQ(c.result, QSIInquireDeviceInfoJobResultCanceled);
    EXPECT_FALSE(c.detail);

    // The job let go while its read runs.
    auto t = inquire(jobFor(dev), {}, true);
    // The temporary from jobFor() was the test's only reference, so inquire() drops it right after
    // the start. The handler is still called, and here even the capabilities are empty, unlike
    // after a failed read.
    EXPECT_EQ(t.result, QSIInquireDeviceInfoJobResultError);
    EXPECT_EQ(comment(t), "terminated");
    EXPECT_TRUE(t.reply->capabilities()->empty());
}

TEST_F(InquireEmulator, JobsAreIndependentAndACancelStaysWithItsJob) {
    auto dev = device();
    ASSERT_TRUE(dev);
    auto one = jobFor(dev);
    auto two = jobFor(dev);
    // One job started twice answers twice.
    EXPECT_EQ(inquire(one).result, QSIInquireDeviceInfoJobResultSuccess);
    EXPECT_EQ(inquire(one).result, QSIInquireDeviceInfoJobResultSuccess);

    // Cancelling one job while both run leaves the other alone.
    printer.setSilent(true);
    // The second job is started directly because inquire() blocks until its answer, and both jobs
    // must run at once. The handler refers to this local promise, so the test has to wait for it
    // before it returns.
    std::promise<QSIInquireDeviceInfoJobResult> other;
    two->inquireWithCompletionHandler(
        [&](auto, QSIInquireDeviceInfoJobResult r, auto) { other.set_value(r); });
    auto c = inquire(one, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        one->cancel();
    });
    EXPECT_EQ(c.result, QSIInquireDeviceInfoJobResultCanceled);
    auto f = other.get_future();
    ASSERT_EQ(f.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(f.get(), QSIInquireDeviceInfoJobResultError);
    // The cancelled job stays cancelled: a later inquiry of it is cancelled on arrival.
    printer.setSilent(false);
    // The printer answers again by now, so a fresh job would succeed. Canceled can therefore only
    // come from what the job itself remembers.
    EXPECT_EQ(inquire(one).result, QSIInquireDeviceInfoJobResultCanceled);
}

namespace {
// A device whose model changes after its first `steady` reads.
class FicklePrinter : public QSMDeviceConcrete {
public:
    explicit FicklePrinter(int steady) : steady_(steady) {}
    // The count goes up on every call, whoever makes it. With steady_ = 2 the calls see counts 0
    // and 1 and give model 2, then the third sees 2 and gives model 1.
    std::uint64_t modelName() const override { return reads++ < steady_ ? 2 : 1; }
    std::uint64_t interface() const override { return ZDElementModelInterfaceNumberNetwork; }
    // Mutable so that the const modelName() can count its calls.
    mutable std::atomic<int> reads{0};

private:
    int steady_;
};
}  // namespace

TEST(Inquiry, FailuresBeforeAWorkerAnswerOnTheCallersThread) {
    // The model changes between building the task and making its agent.
    auto counting = std::make_shared<FicklePrinter>(1000);
    // This dry run counts how often the model is read up to and including makeTask(); 1000 is far
    // more than it needs, so the model stays 2 throughout. If it took n reads, a second printer
    // made with steady = n answers 2 exactly n times and changes at the next read, just after its
    // task is built. An extra model read on either path shifts that point.
    std::static_pointer_cast<qsi::InquireDeviceInfoJobViaOldCommon>(jobFor(counting)->inquireDeviceInfoJob())
        ->makeTask();
    auto a = inquire(jobFor(std::make_shared<FicklePrinter>(counting->reads)));
    EXPECT_TRUE(a.onCallerThread);
    EXPECT_EQ(a.result, QSIInquireDeviceInfoJobResultError);
    EXPECT_EQ(comment(a), "model miss match");
    EXPECT_EQ(a.reply->status()->mediaSize(), std::nullopt);

    // A job around the plain base class has nothing that could do the inquiry. It still answers
    // through the handler, with an Error and a detail, rather than staying quiet.
    auto base = QSIInquireDeviceInfoJob::initPrivateWithQSIInquireDeviceInfoJob(
        std::make_shared<qsi::InquireDeviceInfoJob>(), nullptr);
    auto b = inquire(base);
    EXPECT_TRUE(b.onCallerThread);
    EXPECT_EQ(b.result, QSIInquireDeviceInfoJobResultError);
    EXPECT_EQ(b.detail->level(), 1u);
    EXPECT_EQ(b.detail->cause(), 2u);
    EXPECT_EQ(comment(b), "no function");

    // The generator returns a result object even without a device, so it can be read without a
    // null check; only the job in it is null.
    auto none = QSIInquireDeviceInfoJobGenerator::create()->generateWithDevice(
        nullptr, static_cast<QSIInquireDeviceInfoJobGeneratorInquireCategory>(1));
    EXPECT_FALSE(none->job);
}

TEST(InquiryReply, StatusDecodesWhatItFinds) {
    // Goes through the public wrapper, so each case below covers the JSON parsing and the
    // conversion to the public numbers together.
    auto status = [](const char* json) {
        qsi::InquireDeviceInfoJob::InquireReply::Status s;
        s.data = json;
        return QSIInquireDeviceInfoJobInquireReplyStatus::initWithStatus(s);
    };
    auto s = status(R"({"errors": [1, 1, 3.9, "x"]})");
    // The repeated 1 collapses in the set, 3.9 is cut to 3, and the string is skipped without
    // spoiling the numbers around it.
    EXPECT_EQ(s->errors(), (std::set<std::uint64_t>{1, 3}));
    EXPECT_EQ(s->mediaSize(), std::nullopt);
    // Negative and fractional numbers are errors too, truncated toward zero
    // into the 32-bit error numbers.
    using E = qsi::InquireDeviceInfoJob::InquireReply::Status::Error;
    qsi::InquireDeviceInfoJob::InquireReply::Status signs;
    signs.data = R"({"errors": [-1, 2, -3.7, 1.9, "x", -0.5]})";
    // Worked through: -1 wraps to 0xFFFFFFFF, -3.7 is cut to -3 and wraps to 0xFFFFFFFD, 1.9 gives
    // 1 and -0.5 gives 0.
    EXPECT_EQ(signs.errors(), (std::set<E>{E(0), E(1), E(2), E(0xFFFFFFFD), E(0xFFFFFFFF)}));
    // The public set is 64 bits wide but keeps the 32-bit values: -1 stays 0xFFFFFFFF and is not
    // sign-extended.
    EXPECT_EQ(QSIInquireDeviceInfoJobInquireReplyStatus::initWithStatus(signs)->errors(),
              (std::set<std::uint64_t>{0, 1, 2, 0xFFFFFFFD, 0xFFFFFFFF}));
    EXPECT_TRUE(status(R"({"errors": 5})")->errors().empty());
    EXPECT_TRUE(status("")->errors().empty());
    EXPECT_EQ(status("")->mediaTextColor(), std::nullopt);
    // Names are matched by case: "L62mm" gives 10, while "l62mm" is not recognised and gives 36.
    // An unrecognised name thus still yields a number, and nullopt is left for a value that is
    // missing or, like the bare 10 below, no string.
    EXPECT_EQ(status(R"({"MediaSize": "L62mm"})")->mediaSize(), 10u);
    EXPECT_EQ(status(R"({"MediaSize": "l62mm"})")->mediaSize(), 36u);
    EXPECT_EQ(status(R"({"MediaSize": 10})")->mediaSize(), std::nullopt);
    EXPECT_EQ(status(R"({"MediaBackgroundColor": "Incompatible"})")->mediaBackgroundColor(), 38u);
    EXPECT_EQ(status(R"({"MediaBackgroundColor": "Plaid"})")->mediaBackgroundColor(), 39u);
    EXPECT_EQ(status(R"({"MediaTextColor": "_Undefined"})")->mediaTextColor(), 11u);
}

TEST(InquiryReply, CapabilitiesGiveTheirTypedViews) {
    using C = qsi::InquireDeviceInfoJob::InquireReply::Capability;
    qsi::InquireDeviceInfoJob::InquireReply core;
    core.capabilities["P"] = C{C::Parameter, R"({"max": 5, "min": 1, "unit": 0})"};
    core.capabilities["S"] = C{C::Property, R"("text")"};
    core.capabilities["One"] = C{C::Property, "[5]"};
    core.capabilities["Bare"] = C{C::Property, "5"};
    auto reply = QSIInquireDeviceInfoJobInquireReply::initWithReply(core);
    auto caps = reply->capabilities();
    // The capabilities are one object handed out again on each call, while status() makes a new
    // one, so pointers to statuses must not be compared.
    EXPECT_EQ(caps, reply->capabilities());
    EXPECT_NE(reply->status(), reply->status());
    auto p = caps->at("P")->getParameter();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->min(), 1.0);
    EXPECT_EQ(p->max(), 5.0);
    EXPECT_EQ(p->unit(), 0.0);
    // A capability offers a view only for its own type, and the other getters give null. Callers
    // have to test the pointer before they use it.
    EXPECT_FALSE(caps->at("P")->getFeature());
    EXPECT_FALSE(caps->at("P")->getProperty());
    EXPECT_EQ(caps->at("S")->getProperty()->getString(), "text");
    EXPECT_EQ(caps->at("S")->getProperty()->getNumber(), std::nullopt);
    auto one = caps->at("One")->getProperty();
    // A number is read from inside an array: "[5]" gives 5.0 through all four getters, even
    // getBool(), while the bare "5" below gives none. Text is the other way round and is read
    // bare.
    EXPECT_EQ(one->getNumber(), 5.0);
    EXPECT_EQ(one->getBool(), 5.0);
    EXPECT_EQ(one->getInteger(), 5.0);
    EXPECT_EQ(one->getDouble(), 5.0);
    EXPECT_EQ(caps->at("Bare")->getProperty()->getNumber(), std::nullopt);
    EXPECT_TRUE(QSIInquireDeviceInfoJobInquireReply::initWithReply({})->capabilities()->empty());
}
