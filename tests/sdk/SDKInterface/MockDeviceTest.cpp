/*
 * Exercises the mock searcher and mock printer that stand in for hardware. Searches answer on the
 * calling thread before they return, either with the registered devices or with one default
 * device. A mock device builds 32-byte status replies from its model and medium, queues extra
 * replies after a printed page, and appends what is written to a file named after its identifier.
 * The last test joins these parts: it finds a device, prints through a real job, and decodes the
 * device's file back into pages.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>

#include "PageCompare.h"
#include "SDKInterface/QSIDeviceSearcherMock.h"
#include "SDKInterface/QSIPageGenerator.h"
#include "SDKInterface/QSIPrintJob.h"
#include "SDKInterface/QSISettings.h"
#include "SDKInterface/qsi_device_searcher_mock.h"
#include "agent/ZDImage.h"
#include "common/PrinterSpecBuilder.h"

namespace {
namespace fs = std::filesystem;

// Time here moves only when someone sleeps: sleepFor() adds the seconds and returns at once. A
// simulated delay can then be read off exactly and costs the test no waiting.
class StepClock : public QSIClock {
public:
    double now() override { return t; }
    void sleepFor(double s) override { t = t + s; }
    std::atomic<double> t{0};
};

// Installs the stepping clock for one scope. The destructor also runs when an ASSERT leaves the
// test early, so later tests do not inherit the fake time.
struct ClockGuard {
    std::shared_ptr<StepClock> clock = std::make_shared<StepClock>();
    ClockGuard() { QSIClock::install(clock); }
    ~ClockGuard() { QSIClock::install(nullptr); }
};

// Reads in binary mode, so print data comes back byte for byte. A file that cannot be opened gives
// an empty string, not an error.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::shared_ptr<QSIDevice>> search(const std::shared_ptr<QSIDeviceSearcherMock>& s,
                                               std::optional<std::uint64_t> interface = std::nullopt) {
    std::vector<std::shared_ptr<QSIDevice>> got;
    int calls = 0;
    // The handler refers to locals of this function, which works because the mock calls it before
    // searchDevice() returns.
    auto h = [&](std::vector<std::shared_ptr<QSIDevice>> d, QSIDeviceSearcherSearchResult r) {
        ++calls;
        EXPECT_EQ(r, 0u);
        got = std::move(d);
    };
    if (interface)
        s->searchDevice(h, *interface);
    else
        s->searchDevice(h);
    EXPECT_EQ(calls, 1);  // at once, on the calling thread
    return got;
}
}  // namespace

TEST(MockSearcher, ReportsItsRegistrationsOrOneDefaultDevice) {
    auto empty = QSIDeviceSearcherMock::create();
    auto one = search(empty);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]->modelName(), 2u);
    EXPECT_EQ(one[0]->interface(), 1u);
    EXPECT_EQ(one[0]->identifyName(), "Mock");
    // With nothing registered, the interface asked for is not a filter: the default device takes
    // it on, here 0 in place of its usual 1.
    auto usb = search(empty, 0);
    ASSERT_EQ(usb.size(), 1u);
    EXPECT_EQ(usb[0]->interface(), 0u);

    auto s = QSIDeviceSearcherMock::create();
    // Every search runs the callable again, on a thread of its own, maybe
    // after this test: it owns what it touches and reports the first run.
    auto performed = std::make_shared<std::promise<std::shared_ptr<QSMDeviceConcreteMock>>>();
    auto first = std::make_shared<std::atomic<bool>>(true);
    s->registerMockDeviceWithModel(1, 1, 10);
    s->registerMockDeviceWithModel(0, 2, 3, [performed, first](std::shared_ptr<QSMDeviceConcreteMock> d) {
        if (first->exchange(false)) performed->set_value(d);
    });
    // Devices come back in the order they were registered. The arguments are model, interface and
    // medium, so the first has model 1 and the second interface 2.
    auto all = search(s);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->modelName(), 1u);
    EXPECT_EQ(all[1]->interface(), 2u);
    auto f = performed->get_future();
    ASSERT_EQ(f.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(f.get()->modelName(), 0u);
    // Once devices are registered, the interface does filter, and no default device fills in:
    // neither registration has interface 0, so the list is empty.
    EXPECT_TRUE(search(s, 0).empty());
    EXPECT_EQ(search(s, 2).size(), 1u);
}

TEST(MockSearcher, TheCoreSearcherReportsCoreDevicesBeforeItReturns) {
    auto core = qsi::DeviceSeacherMock::create();
    core->resisterMockDevice(zd::element::ModelName::HV_2100, zd::element::ModelInterface::USB,
                             zd::element::MediaSize::L62mm);
    int calls = 0;
    qsi::DeviceSeacher::Handler h = [&](std::vector<std::shared_ptr<qsi::Device>> d,
                                        qsi::DeviceSeacher::SearchResult r) {
        ++calls;
        // An ASSERT inside the lambda leaves only the lambda. The call is counted before it, so
        // the check after the search holds either way.
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0]->modelName(), zd::element::ModelName::HV_2100);
        EXPECT_EQ(r, qsi::DeviceSeacher::Success);
    };
    core->searchDevice(h);
    EXPECT_EQ(calls, 1);
}

TEST(MockDevice, StatusReplyFitsModelAndMedium) {
    auto d = QSIDeviceMock::createWithIdentifier(std::string("status"));
    d->setModelNumber(ZDElementModelNameNumberHV_2120NWB);
    // The expected series and model codes come from the printer specification, so the mock must
    // agree with that table and not with numbers copied into the test.
    PrinterSpec spec;
    PrinterSpecBuilder().getPrinterSpec(spec, MODEL_HV_2120NWB);
    // Starts as Error so that the Success below must have been set by read().
    QSMSocketReadResult r = QSMSocketReadResultError;
    auto reply = d->read(r);
    EXPECT_EQ(r, QSMSocketReadResultSuccess);
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->size(), 32u);
    EXPECT_EQ((*reply)[0], 0x80);
    // 0x20 is 32, the same as the size of the whole reply.
    EXPECT_EQ((*reply)[1], 0x20);
    EXPECT_EQ((*reply)[3], spec.statusSeriesCode);
    EXPECT_EQ((*reply)[4], spec.statusModelCode);

    d->setMedia(ZDElementMediaSizeNumberL62mmx100mm);  // die-cut 62 x 100
    auto s = d->statusBytes();
    // Byte 10 carries the width and byte 17 the length, both in millimetres.
    EXPECT_EQ(s[10], 62);
    EXPECT_EQ(s[11], 0x0B);
    EXPECT_EQ(s[17], 100);
    // A number beyond the media sizes names no medium either, whatever the
    // settings conversion makes of it.
    for (std::uint64_t none : {std::uint64_t(ZDElementMediaSizeNumber_Undefined), std::uint64_t(37),
                               (std::uint64_t(1) << 32) | ZDElementMediaSizeNumberL62mmx100mm}) {
        // The last of these values has the label's number in its low 32 bits. Code that narrowed
        // it to 32 bits before checking the range would take it for the 62 x 100 mm label.
        SCOPED_TRACE(none);
        // A real medium is set first, so the zeros below show that the second call cleared it and
        // not that nothing was ever set.
        d->setMedia(ZDElementMediaSizeNumberL62mmx100mm);
        d->setMedia(none);
        s = d->statusBytes();
        EXPECT_EQ(s[10], 0);
        EXPECT_EQ(s[11], 0);
        EXPECT_EQ(s[17], 0);
    }

    d->setStatusByteToIndex(9, 0x10);
    // The reply has indexes 0 to 31, so 32 is the first one past its end.
    d->setStatusByteToIndex(32, 0x10);  // ignored
    std::optional<QSMBytes> viaMib;
    ASSERT_TRUE(d->mibInterface());
    EXPECT_EQ(d->mibInterface()->communicate("1.3.6", viaMib), QSMMIBInterfaceResultSuccess);
    // Both ways of asking give the same bytes, including the one overridden at index 9.
    EXPECT_EQ(viaMib, d->read(r));
    EXPECT_EQ((*viaMib)[9], 0x10);
}

TEST(MockDevice, WritesAppendToItsOwnFileAtTheSimulatedSpeed) {
    ClockGuard clock;
    auto d = QSIDeviceMock::createWithIdentifier(std::string("speed"));
    const auto path = d->filepath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(fs::path(path).filename(), "speedQSMDeviceConcreteMock.output");
    struct stat st {};
    ASSERT_EQ(::stat(QSMDeviceConcreteMock::outputFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const std::uint8_t ab[] = {'a', 'b'}, cd[] = {'c', 'd'};
    d->write(ab);
    d->write(cd);
    // Until a speed is set, writing takes no simulated time.
    EXPECT_EQ(clock.clock->t, 0.0);
    EXPECT_EQ(fileText(path), "abcd");
    // At 8 kbit/s the 1000 bytes below are 8000 bits and take exactly 1.0 s on the stepping clock.
    // The file then holds the first 4 bytes and these 1000.
    d->setWriteSpeedKbps(8);
    std::vector<std::uint8_t> k(1000, 0);
    d->write(k);
    EXPECT_DOUBLE_EQ(clock.clock->t, 1.0);
    EXPECT_EQ(fs::file_size(path), 1004u);
    QSIDeviceMock::createWithIdentifier(std::string("speed"));  // a new device empties the shared file
    EXPECT_EQ(fs::file_size(path), 0u);

    // An identifier that is no plain file name writes nowhere.
    const auto folder = fs::path(QSMDeviceConcreteMock::outputFolder());
    // The length is given for the last name because the constructor would otherwise stop at the
    // NUL and yield "n", a plain file name.
    for (const std::string& bad : {std::string("../x"), std::string("a/b"), std::string("n\0ul", 4)}) {
        auto b = QSIDeviceMock::createWithIdentifier(bad);
        EXPECT_EQ(b->filepath(), "");
        // A device without a file still accepts data and reports success, so a caller learns of it
        // only from the empty filepath().
        EXPECT_EQ(b->write(ab), QSMSocketWriteResultSuccess);
    }
    // This is where "../x" would have landed if it had been joined to the folder unchecked.
    EXPECT_FALSE(fs::exists(folder.parent_path() / "xQSMDeviceConcreteMock.output"));
    // After the identifier changed, the new name's file was never made.
    d->setLogIdentifier(std::string("renamed"));
    d->write(ab);
    EXPECT_FALSE(fs::exists(d->filepath()));
}

// A program of its own makes its mock folder in a folder chosen here, writes
// and ends: nothing of the mock stays behind.
TEST(MockDevice, ItsFolderGoesWhenTheProcessEnds) {
    // In this style the child process starts the test program afresh instead of continuing from a
    // fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The program runs this test again up to the statement below, so it takes
    // the chosen folder from the environment instead of choosing its own.
    constexpr const char* kChosen = "NUVEX_MOCK_EXIT_FOLDER";
    if (!std::getenv(kChosen)) {
        std::string t = (fs::temp_directory_path() / "nuvex-mock-exit-XXXXXX").string();
        // mkdtemp() writes the chosen name over the X's, so it needs the string's own writable
        // buffer.
        ASSERT_TRUE(::mkdtemp(t.data()));
        ::setenv(kChosen, t.c_str(), 1);
    }
    const fs::path chosen = std::getenv(kChosen);
    const auto writeAndEnd = [&chosen] {
        ::setenv("TMPDIR", chosen.c_str(), 1);
        // The standard library takes its temporary folder from TMPDIR, so the variable has to be
        // set before the first device makes the mock folder. Only the child runs this lambda,
        // which leaves the parent's setting alone.
        auto d = QSIDeviceMock::createWithIdentifier(std::string("exit"));
        const std::uint8_t ab[] = {'a', 'b'};
        d->write(ab);
        // The file lies in the mock folder, which lies in the chosen one, hence two steps up.
        const bool inChosen = fs::path(d->filepath()).parent_path().parent_path() == chosen;
        // The file is checked before the exit because it should be gone afterwards. std::exit()
        // runs the handlers and static destructors that a cleanup at process end relies on;
        // _exit() would skip them.
        std::exit(inChosen && fileText(d->filepath()) == "ab" ? 0 : 1);
    };
    EXPECT_EXIT(writeAndEnd(), testing::ExitedWithCode(0), "");
    ::unsetenv(kChosen);
    // The parent looks only after the child has ended. Anything left of the mock folder would show
    // here.
    EXPECT_TRUE(fs::is_empty(chosen));
    fs::remove_all(chosen);
}

TEST(MockDevice, AnswersAPrintedPageAsAPrinterDoesThenAsBefore) {
    auto d = QSIDeviceMock::createWithIdentifier(std::string("pages"));
    d->setModelNumber(ZDElementModelNameNumberNX_R230BT);
    d->setMedia(ZDElementMediaSizeNumberL12mm);
    // Set to a non-zero value so that the phase reply, which has 0 in this byte, can be told from
    // the plain status.
    d->setStatusByteToIndex(19, 0x01);  // printing
    const QSMBytes plain = d->statusBytes();
    QSMSocketReadResult r = QSMSocketReadResultError;
    const std::uint8_t statusRequest[] = {0x1B, 0x69, 0x53};
    d->write(statusRequest);
    EXPECT_EQ(d->read(r), plain);

    // Either command byte ends a page and queues two replies: first the completed one with 1 in
    // byte 18, then the phase change with 6 there and 0 in byte 19. After those, reads give the
    // plain status again, so the second round starts with nothing queued.
    for (std::uint8_t printCommand : {std::uint8_t(0x0C), std::uint8_t(0x1A)}) {
        const std::uint8_t page[] = {0x1B, 0x40, 'Z', 'Z', printCommand};
        d->write(page);
        QSMBytes completed = plain, phase = plain;
        completed[18] = 0x01;
        phase[18] = 0x06;
        phase[19] = 0x00;  // back to receiving
        EXPECT_EQ(d->read(r), completed);
        std::optional<QSMBytes> viaMib;
        d->mibInterface()->communicate("1.3.6", viaMib);
        EXPECT_EQ(viaMib, plain);  // a MIB query neither sees nor takes the page's replies
        EXPECT_EQ(d->read(r), phase);
        EXPECT_EQ(d->read(r), plain);
        EXPECT_EQ(r, QSMSocketReadResultSuccess);
    }
}

namespace {
// Smoothing is turned off and the result thresholded, so each dot is pure black or white and can
// be compared exactly with the printed one.
std::string tapeImage(const std::filesystem::path& dir, const std::string& name, const std::string& draw) {
    const auto png = (dir / name).string();
    EXPECT_EQ(std::system(("/usr/bin/convert -size 70x200 xc:white +antialias -fill black " + draw +
                           " -threshold 50% '" + png + "'")
                              .c_str()),
              0);
    return png;
}
}  // namespace

TEST(MockDevice, AUsbTapePrinterPrintsEveryPageAndCopy) {
    // The process number keeps test programs that run at the same time out of each other's
    // folders.
    auto dir = fs::temp_directory_path() / ("nuvex-mock-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto a = tapeImage(dir, "a.png", "-draw 'rectangle 0,0 20,9' -draw 'circle 35,100 35,130'");
    const auto b = tapeImage(dir, "b.png", "-draw 'rectangle 40,150 69,199'");
    const auto imageA = pagecompare::readGray(a, 70, 200), imageB = pagecompare::readGray(b, 70, 200);
    struct Case {
        std::vector<std::string> pages;
        int copies;
        std::vector<const pagecompare::Gray*> printed;
    };
    // The cases point at the images above, which must outlive the loop. With collation, two pages
    // in two copies come out as A, B, A, B.
    const Case cases[] = {
        {{a}, 1, {&imageA}},
        {{a, b}, 2, {&imageA, &imageB, &imageA, &imageB}},
    };
    for (const auto& c : cases) {
        // Reads as pages then copies: 11 for the first case, 22 for the second.
        SCOPED_TRACE(c.pages.size() * 10 + std::size_t(c.copies));
        auto s = QSIDeviceSearcherMock::create();
        // Both cases use the same identifier and so the same file. The new device of the second
        // case empties it, which keeps the first case's page out of the decoded stream.
        s->setLogIdentifier(std::string("tape"));
        s->registerMockDeviceWithModel(ZDElementModelNameNumberNX_R230BT, ZDElementModelInterfaceNumberUSB,
                                       ZDElementMediaSizeNumberL12mm);
        auto devices = search(s, ZDElementModelInterfaceNumberUSB);
        ASSERT_EQ(devices.size(), 1u);
        std::vector<std::shared_ptr<QSIPrintable>> pages;
        for (const auto& png : c.pages) pages.push_back(QSIPageGenerator::generateWithPath(png)->page);
        auto settings = QSIPrintSettings::generateDefaultWithModelNumber(ZDElementModelNameNumberNX_R230BT);
        settings->setValue(ZDElementMediaSizeNumberL12mm, ZDElementSetPrintSettingsNumberMediaSize);
        settings->setValue(c.copies, ZDElementSetPrintSettingsNumberPrintCopies);
        settings->setValue(1, ZDElementSetPrintSettingsNumberPrintCollate);
        auto job = QSIPrintJobGenerator::create()->generateWithDevice(devices[0], settings)->job;
        std::promise<QSIPrintJobResult> done;
        std::vector<QSIPrintJobInterruption> stops;
        job->printWithPages(
            pages, [&](QSIPrintJobResult r, std::shared_ptr<QSIErrorDetail>) { done.set_value(r); },
            [&](QSIPrintJobInterruption i, std::shared_ptr<QSIErrorDetail>) { stops.push_back(i); });
        auto f = done.get_future();
        ASSERT_EQ(f.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        EXPECT_EQ(f.get(), QSIPrintJobResultSuccess);
        EXPECT_TRUE(stops.empty());
        // The cast is unchecked and relies on the mock searcher handing out mock devices.
        auto text = fileText(std::static_pointer_cast<QSMDeviceConcreteMock>(devices[0])->filepath());
        auto stream = rasterdecode::decode(std::vector<std::uint8_t>(text.begin(), text.end()));
        ASSERT_TRUE(stream.ok()) << stream.error;
        ASSERT_EQ(stream.pages.size(), c.printed.size());
        for (std::size_t i = 0; i < c.printed.size(); ++i) {
            // The tape's 70 dots sit in the middle of the 128-dot head.
            EXPECT_EQ(stream.pages[i].width, 128);
            // The blank on the left is (128 - 70) / 2 = 29 dots.
            EXPECT_EQ(pagecompare::differingDots(stream.pages[i], *c.printed[i], (128 - 70) / 2), 0) << "page " << i;
        }
    }
    fs::remove_all(dir);
}
