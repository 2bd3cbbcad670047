#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "SDKInterface/QSIPageGenerator.h"
#include "SDKInterface/QSIPrintJob.h"
#include "SDKInterface/SubClass/PrintJobViaOldCommon.h"
#include "agent/QSMDeviceConcrete.h"
#include "agent/QSMPrintPage.h"
#include "agent/ZDImage.h"

namespace {
class QuietDevice : public QSMDeviceConcrete {
public:
    explicit QuietDevice(std::uint64_t model) : model_(model) {}
    std::uint64_t modelName() const override { return model_; }
    std::uint64_t interface() const override { return ZDElementModelInterfaceNumberNetwork; }

private:
    std::uint64_t model_;
};

struct Report {
    std::vector<std::pair<QSIPrintJobInterruption, std::shared_ptr<QSIErrorDetail>>> interruptions;
    int completions = 0;
    QSIPrintJobResult result = QSIPrintJobResultSuccess;
    std::shared_ptr<QSIErrorDetail> detail;
    std::promise<void> done;
};

void printAndWait(const std::shared_ptr<QSIPrintJob>& job, std::vector<std::shared_ptr<QSIPrintable>> pages,
                  Report& r, bool expectSameThread = false) {
    const auto caller = std::this_thread::get_id();
    job->printWithPages(
        pages,
        [&r, caller, expectSameThread](QSIPrintJobResult res, std::shared_ptr<QSIErrorDetail> d) {
            EXPECT_EQ(std::this_thread::get_id() == caller, expectSameThread);
            r.result = res;
            r.detail = d;
            if (++r.completions == 1) r.done.set_value();
        },
        [&r](QSIPrintJobInterruption i, std::shared_ptr<QSIErrorDetail> d) { r.interruptions.push_back({i, d}); });
    ASSERT_EQ(r.done.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
}
}  // namespace

TEST(PrintJob, ErrorCodesMapToInterruptions) {
    struct Case {
        int code;
        std::uint32_t interruption, level, cause;
        const char* comment;
    };
    const Case cases[] = {
        {4, 0, 1, 0, ""},   {5, 7, 1, 0, ""},   {6, 18, 1, 0, ""},  {8, 5, 1, 0, ""},
        {9, 6, 1, 0, ""},   {11, 11, 1, 0, "Or cassette empty."},   {13, 0, 1, 0, ""},
        {31, 3, 1, 0, ""},  {32, 1, 1, 0, ""},  {35, 4, 1, 2, ""},  {37, 19, 0, 2, ""},
        {44, 10, 1, 2, ""}, {45, 12, 1, 0, "Set any tube."},        {46, 14, 1, 2, ""},
        {50, 9, 1, 0, "Do not unplug the power cable during printing."},
        {51, 8, 1, 0, "Check battery and power cable."},            {52, 2, 1, 0, ""},
        {53, 13, 1, 2, ""}, {54, 15, 1, 0, ""}, {55, 16, 1, 0, ""}, {1, 18, 1, 2, ""},
        {7, 18, 1, 2, ""},  {12, 18, 1, 2, ""}, {999, 18, 1, 2, ""},
    };
    for (const auto& c : cases) {
        auto [i, d] = qsm::PrintJobViaOldCommon_inner::interruption(static_cast<ErrorCode>(c.code));
        EXPECT_EQ(i, c.interruption) << c.code;
        EXPECT_EQ(static_cast<std::uint32_t>(d.level), c.level) << c.code;
        EXPECT_EQ(static_cast<std::uint32_t>(d.cause), c.cause) << c.code;
        EXPECT_EQ(*d.comment, c.comment) << c.code;
    }
}

TEST(PrintJob, InterruptionMessagesReadAsTheTaskWritesThem) {
    struct Case {
        const char* message;
        std::uint32_t interruption, level, cause;
        const char* comment;
    };
    const Case cases[] = {
        {R"({"InterruptionStatusCodeKey": 37})", 19, 0, 2, ""},
        {R"({"InterruptionStatusCodeKey": 7})", 18, 1, 2, ""},
        {R"({"InterruptionStatusCodeKey": 31})", 3, 1, 0, ""},
        // A number is taken as its integer part; anything else counts as 0.
        {R"({"InterruptionStatusCodeKey": 6.0})", 18, 1, 0, ""},
        {R"({"InterruptionStatusCodeKey": "6"})", 18, 1, 2, ""},
        {R"({"InterruptionStatusCodeKey": null, "InterruptionImageRawDataErrorKey": "x"})", 17, 1, 1, "x"},
        {R"({"InterruptionImageRawDataErrorKey": "fail to create imageRef"})", 17, 1, 1,
         "fail to create imageRef"},
        {R"({"InterruptionImageRawDataErrorKey": 5})", 17, 1, 1, ""},
        {"not json", 17, 1, 1, ""},
        {"[]", 17, 1, 1, ""},
    };
    for (const auto& c : cases) {
        auto [i, d] = qsm::PrintJobViaOldCommon_inner::interruptionOfMessage(c.message);
        EXPECT_EQ(i, c.interruption) << c.message;
        EXPECT_EQ(static_cast<std::uint32_t>(d.level), c.level) << c.message;
        EXPECT_EQ(static_cast<std::uint32_t>(d.cause), c.cause) << c.message;
        ASSERT_TRUE(d.comment) << c.message;
        EXPECT_EQ(*d.comment, c.comment) << c.message;
    }
}

TEST(PrintJob, CopiesRepeatPagesByCollation) {
    auto a = qsi::PageGenerator::generateWithPath("a.png").first;
    auto b = qsi::PageGenerator::generateWithPath("b.png").first;
    auto imgA = a->getPages()[0];
    auto order = [&](double copies, std::optional<double> collate) {
        auto s = qsi::PrintSettings::generateDefault(zd::element::ModelName::HV_2120NWB);
        s.set(qsi::PrintSettings::Number::PrintCopies, copies);
        if (collate) s.set(qsi::PrintSettings::Number::PrintCollate, *collate);
        std::string out;
        for (auto& i : qsm::PrintJobViaOldCommon_inner::makeImageWithPrintSettings({a, b}, s))
            out += *std::get<0>(i->getPath()) == "a.png" ? 'A' : 'B';
        return out;
    };
    EXPECT_EQ(order(2, 1.0), "ABAB");
    EXPECT_EQ(order(2, 0.0), "AABB");
    EXPECT_EQ(order(2, std::nullopt), "AABB");
    EXPECT_EQ(order(2.9, 1.0), "ABAB");
    EXPECT_EQ(order(0, 1.0), "");
    EXPECT_EQ(order(-3, 0.0), "");

    // A printable of two pages is one group, repeated whole without collation too.
    auto l = qsi::PageGenerator::generateWithPath("l.png", qsi::LayoutPageSettings(2)).first;
    auto s = qsi::PrintSettings::generateDefault(zd::element::ModelName::HV_2120NWB);
    s.set(qsi::PrintSettings::Number::PrintCopies, 3.0);
    const auto pages = l->getPages();
    ASSERT_EQ(pages.size(), 2u);
    auto band = [&](const std::shared_ptr<zd::Image>& i) {
        for (std::size_t k = 0; k < pages.size(); ++k)
            if (std::dynamic_pointer_cast<qsm::PrintPage>(pages[k])->printableImage(s) == i) return char('1' + k);
        return '?';
    };
    std::string bands;
    for (auto& i : qsm::PrintJobViaOldCommon_inner::makeImageWithPrintSettings({l}, s)) bands += band(i);
    EXPECT_EQ(bands, "121212");
}

TEST(PrintJob, GenerationAlwaysSucceedsAndKeepsDeviceAndSettings) {
    auto device = std::make_shared<QuietDevice>(ZDElementModelNameNumberHV_2120NWB);
    auto settings = QSIPrintSettings::generateDefaultWithModelNumber(2);
    auto r = QSIPrintJobGenerator::create()->generateWithDevice(device, settings);
    EXPECT_EQ(r->result, QSIPrintJobGeneratorGenerateResultSuccess);
    ASSERT_TRUE(r->job);
    EXPECT_FALSE(r->errorDetail);
    EXPECT_EQ(r->job->printDevice(), device);
    settings->setValue(3, ZDElementSetPrintSettingsNumberPrintCopies);
    EXPECT_EQ(r->job->printSettings()->getValueForCategory(15), 3.0);
}

namespace {
// A core generator of another kind, answering as this system's never does.
class PrintJobTestWarningGenerator : public qsi::PrintJobGenerator {
public:
    std::tuple<std::shared_ptr<qsi::PrintJob>, GenerateResult, std::unique_ptr<qsi::error::Detail>> generate(
        const std::shared_ptr<qsi::Device>&, const qsi::PrintSettings&) override {
        return {nullptr, Warning,
                std::make_unique<qsi::error::Detail>(qsi::error::Level::Warning, qsi::error::Cause::Usage, "w")};
    }
};
}  // namespace

TEST(PrintJob, AReplacedCoreGeneratorAnswersThroughThePublicOne) {
    auto generator = QSIPrintJobGenerator::create();
    auto core = std::make_shared<PrintJobTestWarningGenerator>();
    generator->setPPrintJobGenerator(core);
    EXPECT_EQ(generator->pPrintJobGenerator(), core);
    auto r = generator->generateWithDevice(std::make_shared<QuietDevice>(ZDElementModelNameNumberHV_2120NWB),
                                           QSIPrintSettings::generateDefaultWithModelNumber(2));
    EXPECT_EQ(r->result, QSIPrintJobGeneratorGenerateResultWarning);
    EXPECT_FALSE(r->job);
    ASSERT_TRUE(r->errorDetail);
    EXPECT_EQ(r->errorDetail->level(), 0u);
    EXPECT_EQ(r->errorDetail->comment(), "w");

    generator->setPPrintJobGenerator(nullptr);
    r = generator->generateWithDevice(std::make_shared<QuietDevice>(ZDElementModelNameNumberHV_2120NWB),
                                      QSIPrintSettings::generateDefaultWithModelNumber(2));
    EXPECT_EQ(r->result, QSIPrintJobGeneratorGenerateResultError);
    EXPECT_FALSE(r->job);
}

TEST(PrintJob, EmptyPrintSucceedsOnTheWorkerThread) {
    auto job = QSIPrintJobGenerator::create()
                   ->generateWithDevice(std::make_shared<QuietDevice>(ZDElementModelNameNumberHV_2120NWB),
                                        QSIPrintSettings::generateDefaultWithModelNumber(2))
                   ->job;
    Report r;
    printAndWait(job, {}, r);
    EXPECT_EQ(r.result, QSIPrintJobResultSuccess);
    EXPECT_FALSE(r.detail);
    EXPECT_TRUE(r.interruptions.empty());
}

TEST(PrintJob, ABadPageImageEndsWithImageDataErrorThenError) {
    auto job = QSIPrintJobGenerator::create()
                   ->generateWithDevice(std::make_shared<QuietDevice>(ZDElementModelNameNumberHV_2120NWB),
                                        QSIPrintSettings::generateDefaultWithModelNumber(2))
                   ->job;
    auto page = QSIPageGenerator::generateWithCreateImageFileHandler(
                    [](std::int64_t) {
                        return QSIPageCreateImageFileHandlerReturns::initWithFilePath(std::nullopt, false,
                                                                                      std::string("renderer failed"));
                    },
                    nullptr)
                    ->page;
    Report r;
    printAndWait(job, {page}, r);
    ASSERT_EQ(r.interruptions.size(), 1u);
    EXPECT_EQ(r.interruptions[0].first, 17u);
    EXPECT_EQ(r.interruptions[0].second->level(), 1u);
    EXPECT_EQ(r.interruptions[0].second->cause(), 1u);
    EXPECT_EQ(r.interruptions[0].second->comment(), "renderer failed");
    EXPECT_EQ(r.result, QSIPrintJobResultError);
    ASSERT_TRUE(r.detail);
    EXPECT_EQ(r.detail->cause(), 2u);
    EXPECT_EQ(r.detail->comment(), "internal error");
}

TEST(PrintJob, AnotherModelOrABaseJobFailsBeforePrintReturns) {
    // The device claims one model, the task is built for it; a device that
    // changes its answer is what a mismatch looks like from here.
    class Fickle : public QuietDevice {
    public:
        Fickle() : QuietDevice(0) {}
        std::uint64_t modelName() const override { return calls++ == 0 ? 0 : 1; }
        mutable int calls = 0;
    };
    auto job = QSIPrintJobGenerator::create()
                   ->generateWithDevice(std::make_shared<Fickle>(), QSIPrintSettings::generateDefaultWithModelNumber(0))
                   ->job;
    Report r;
    printAndWait(job, {}, r, true);
    EXPECT_EQ(r.result, QSIPrintJobResultError);
    EXPECT_EQ(r.detail->comment(), "internal error");

    auto base = QSIPrintJob::initPrivateWithQSIPrintJob(std::make_shared<qsi::PrintJob>());
    Report b;
    printAndWait(base, {}, b, true);
    EXPECT_EQ(b.result, QSIPrintJobResultError);
    EXPECT_EQ(b.detail->comment(), "no function");
}

TEST(PrintJob, ACancelledJobCancelsEveryLaterPrint) {
    auto job = QSIPrintJobGenerator::create()
                   ->generateWithDevice(std::make_shared<QuietDevice>(ZDElementModelNameNumberHV_2120NWB),
                                        QSIPrintSettings::generateDefaultWithModelNumber(2))
                   ->job;
    job->cancel();
    Report r;
    printAndWait(job, {}, r);
    EXPECT_EQ(r.result, QSIPrintJobResultCanceled);
    EXPECT_FALSE(r.detail);
}
