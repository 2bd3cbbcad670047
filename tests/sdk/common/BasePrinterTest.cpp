#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "common/SessionLock.h"
#include "ScratchDir.h"
#include "ScriptedObserver.h"
#include <unistd.h>

namespace {

using S = PrinterStatus;

class PrinterSession : public ::testing::Test {
protected:
    void SetUp() override { S::process_status_ = 0; }

    std::unique_ptr<TestPrinter> session(Model model, Port port = PORT_USB) {
        return std::make_unique<TestPrinter>(port, &observer_, model);
    }

    std::string writeFile(const std::string& name, const Bytes& bytes) {
        const auto path = (scratch_ / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return path;
    }

    ScriptedObserver observer_;
    sdk_common_test::ScratchDir scratch_{"sdk_common_session_"};
};

}  // namespace

TEST_F(PrinterSession, ConstructionClearsTheProcessWideRecord) {
    BasePrinter::cancel_flag = true;
    S::error_code_ = ERROR_CUTTER_JAM;
    S::label_id_ = 3;
    S::status_byte_[5] = 9;
    auto s = session(MODEL_HV_620W);
    EXPECT_FALSE(BasePrinter::cancel_flag);
    EXPECT_EQ(S::error_code_, ERROR_NONE);
    EXPECT_EQ(S::label_id_, 0xFFFF);
    EXPECT_EQ(S::status_byte_[5], 0);
    EXPECT_EQ(S::battery_normalized_, S::BatteryNormalized());
    // Reloading the model record does not pile up ports.
    s->clearStatus();
    EXPECT_EQ(s->getPrinterSpec().ports.size(), 2u);
    EXPECT_EQ(s->currentPaper(), Paper());
}

TEST_F(PrinterSession, CancelDataFollowsTheProtocol) {
    struct Case {
        int invalidate;
        qorm::CommandProtocol::Version version;
        Bytes expected;
    };
    using P = qorm::CommandProtocol;
    for (const Case& c : {Case{3, P::Version100, {0, 0, 0, 0x1B, 0x69, 0x18}},
                          Case{3, P::Version99, {0, 0, 0, 0x1B, 0x40}}, Case{0, P::Version101, {}}}) {
        auto s = session(MODEL_HV_2100);
        s->spec().invalidateLength = uint16_t(c.invalidate);
        s->spec().commandProtocol = P(c.version);
        observer_.sent.clear();
        s->sendCancelData();  // neither cancelled nor failed: nothing to undo
        EXPECT_TRUE(observer_.sent.empty());
        s->cancel();
        EXPECT_EQ(S::error_code_, ERROR_CANCELLED);
        s->sendCancelData();
        EXPECT_EQ(S::error_code_, ERROR_CANCELLED);
        if (c.expected.empty())
            EXPECT_TRUE(observer_.sent.empty());
        else
            EXPECT_EQ(observer_.sent, std::vector<Bytes>{c.expected});
    }
    // After a communication failure nothing more is sent.
    auto s = session(MODEL_HV_2100);
    S::error_code_ = ERROR_COMMUNICATION;
    observer_.sent.clear();
    s->sendCancelData();
    EXPECT_TRUE(observer_.sent.empty());
}

TEST_F(PrinterSession, InitChoosesTheMedium) {
    auto hv = session(MODEL_HV_620W);
    RasterPrintOption option;
    option.paper_id = 16;
    hv->init(option);
    EXPECT_EQ(S::error_code_, ERROR_NONE);
    EXPECT_EQ(hv->currentPaper().name, "62mm");
    EXPECT_EQ(hv->currentPaper().printableWidth_dot, 696);

    option.paper_id = 200;
    hv->init(option);
    EXPECT_EQ(S::error_code_, ERROR_WRONG_MEDIA);
    EXPECT_EQ(hv->currentPaper().name, "");
    EXPECT_EQ(hv->currentPaper().printableWidth_dot, 0);
    EXPECT_EQ(hv->currentPaper().id, 16);  // the rest of the old medium stays

    // An explicit medium in the option wins over the catalogue.
    option.paper.id = 77;
    option.paper.name = "own";
    option.paper.printableWidth_dot = 100;
    option.paper.printableLength_dot = 200;
    hv->init(option);
    EXPECT_EQ(S::error_code_, ERROR_NONE);
    EXPECT_EQ(hv->currentPaper(), option.paper);

    auto fy = session(MODEL_FY_453);
    RasterPrintOption custom;
    custom.paper_id = 254;
    custom.custom_width = 100;
    custom.custom_length = 0x12345;
    fy->init(custom);
    EXPECT_EQ(S::error_code_, ERROR_WRONG_MEDIA);
    EXPECT_EQ(fy->currentPaper().printableWidth_dot, 100);
    EXPECT_EQ(fy->currentPaper().printableLength_dot, 0x2345);
    EXPECT_EQ(fy->currentPaper().formLength_dot, 0x2345);
    EXPECT_EQ(fy->currentPaper().width_dot, 2464);
    custom.custom_width = 96;
    fy->init(custom);
    EXPECT_EQ(S::error_code_, ERROR_NONE);
}

TEST_F(PrinterSession, CustomPaperFiles) {
    auto mz = session(MODEL_MZ_910);  // status codes '7' '1'
    RasterPrintOption option;
    option.custompaper_path = writeFile("mz910.bin", customPaperFile('7', '1'));
    mz->init(option);
    EXPECT_EQ(S::error_code_, ERROR_NONE);
    const Paper& p = mz->currentPaper();
    EXPECT_EQ(p.id, 254);
    EXPECT_EQ(p.width_mm, 62.0f);
    EXPECT_EQ(p.length_mm, 100.0f);
    EXPECT_EQ(p.leftBlank_dot, 16);
    EXPECT_EQ(p.leftBlank_byte, 2);
    EXPECT_EQ(p.printableWidth_dot, 384);
    EXPECT_EQ(p.printableLength_dot, 800);
    EXPECT_EQ(p.formLength_dot, 800);
    EXPECT_EQ(p.width_dot, 495);  // 62 mm at 203 dpi
    EXPECT_EQ(p.leftMargin_dot, 56);
    EXPECT_EQ(p.topMargin_dot, 24);
    EXPECT_EQ(p.length_dot, 848);

    const std::vector<Paper> list = mz->getPaperList(option);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].printableWidth_dot, 384);

    for (const auto& [name, bytes] :
         {std::pair{"other-model.bin", customPaperFile('7', '2')},
          std::pair{"short.bin", customPaperFile('7', '1', 116)}, std::pair{"empty.bin", Bytes{}}}) {
        option.custompaper_path = writeFile(name, bytes);
        EXPECT_FALSE(mz->getCustomPaperinfo(option)) << name;
        EXPECT_EQ(S::error_code_, ERROR_CUSTOM_PAPER) << name;
    }
    option.custompaper_path.clear();
    mz->init(option);
    EXPECT_EQ(S::error_code_, ERROR_CUSTOM_PAPER);
    option.custompaper_path = "/nonexistent/paper.bin";
    EXPECT_FALSE(mz->getCustomPaperinfo(option));
}

TEST_F(PrinterSession, PaperListGivesTheCustomSizes) {
    auto fy = session(MODEL_FY_112);
    RasterPrintOption option;
    option.custom_width = 800;
    option.custom_length = 1200;
    const std::vector<Paper> list = fy->getPaperList(option);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list.front().id, 1);
    EXPECT_EQ(list.back().id, 254);
    EXPECT_EQ(list.back().printableWidth_dot, 800);
    EXPECT_EQ(list.back().length_dot, 1200);
    EXPECT_EQ(list.back().printableLength_dot, 1200);
}

TEST_F(PrinterSession, WaitForPaperPollsThirtySecondsAtMost) {
    CountingSleeper sleeper;
    auto fy = session(MODEL_FY_312);
    Bytes noMedia = statusReply(fy->getPrinterSpec());
    observer_.whenExhausted = noMedia;
    S::error_code_ = ERROR_NO_MEDIA;
    fy->waitForPaper();
    EXPECT_EQ(observer_.reads, 30);
    EXPECT_EQ(sleeper.waits.size(), 30u);
    EXPECT_EQ(sleeper.totalSeconds(), 30);
    EXPECT_EQ(observer_.count(23), 30);
    EXPECT_EQ(S::error_code_, ERROR_NO_MEDIA);

    // The medium arrives on the third read.
    Bytes loaded = noMedia;
    loaded[11] = 0x0A;
    observer_ = ScriptedObserver();
    observer_.replies = {noMedia, noMedia, loaded};
    CountingSleeper second;
    S::error_code_ = ERROR_MEDIA_CANNOT_BE_FED;
    fy->waitForPaper();
    EXPECT_EQ(observer_.reads, 3);
    EXPECT_EQ(second.waits.size(), 2u);
    EXPECT_EQ(S::error_code_, ERROR_NONE);

    // Other errors, and models that do not wait, do nothing.
    S::error_code_ = ERROR_COVER_OPEN;
    fy->waitForPaper();
    EXPECT_EQ(observer_.reads, 3);
    auto hv = session(MODEL_HV_620W);
    S::error_code_ = ERROR_NO_MEDIA;
    hv->waitForPaper();
    EXPECT_EQ(observer_.reads, 3);
}

TEST_F(PrinterSession, PrintStatusLoop) {
    RasterPrintOption option;
    {
        // Without status support the loop pauses once and goes on.
        CountingSleeper sleeper;
        auto fy = session(MODEL_FY_112);
        EXPECT_EQ(fy->updatePrintPage(0, option, BasePrinter::CHECK_STATUS_RASTER, 3), 1);
        EXPECT_EQ(sleeper.waits, std::vector<std::chrono::milliseconds>{std::chrono::seconds(10)});
        EXPECT_EQ(observer_.reads, 0);
    }
    auto hv = session(MODEL_HV_620W);
    const Bytes ready = statusReply(hv->getPrinterSpec());
    Bytes printing = ready;
    printing[18] = 6;  // phase change to "ready": the page is done
    Bytes paused = ready;
    paused[18] = 5;
    paused[22] = 3;
    Bytes resumed = ready;
    resumed[18] = 5;
    resumed[22] = 4;
    {
        CountingSleeper sleeper;
        observer_.replies = {ready, printing};
        EXPECT_EQ(hv->updatePrintPage(0, option, BasePrinter::CHECK_STATUS_RASTER, 3), 1);
        EXPECT_EQ(observer_.reads, 2);
        EXPECT_EQ(S::error_code_, ERROR_NONE);
        EXPECT_TRUE(sleeper.waits.empty());  // USB is paced by the printer's replies
    }
    {
        // A pause on the printer and its end are reported; the page then ends as usual.
        observer_.messages.clear();
        observer_.replies = {paused, resumed, printing};
        EXPECT_EQ(hv->updatePrintPage(1, option, BasePrinter::CHECK_STATUS_RASTER, 3), 2);
        EXPECT_EQ(observer_.messages, (std::vector<int>{24, 25}));
        EXPECT_EQ(S::error_code_, ERROR_NONE);
    }
    {
        // A printer error stops the job with its code.
        Bytes jam = ready;
        jam[8] = 0x04;
        observer_.replies = {jam};
        EXPECT_EQ(hv->updatePrintPage(1, option, BasePrinter::CHECK_STATUS_RASTER, 3), 4);
        EXPECT_EQ(S::error_code_, ERROR_CUTTER_JAM);
    }
    {
        // No reply: the job stops with the communication error.
        observer_.replies.clear();
        EXPECT_EQ(hv->updatePrintPage(0, option, BasePrinter::CHECK_STATUS_RASTER, 3), 3);
        EXPECT_EQ(S::error_code_, ERROR_COMMUNICATION);
    }
    {
        // A page that never ends times out after 180 rounds, as a failure.
        observer_.reads = 0;
        observer_.whenExhausted = ready;
        EXPECT_EQ(hv->updatePrintPage(0, option, BasePrinter::CHECK_STATUS_RASTER, 3), 3);
        EXPECT_EQ(observer_.reads, 180);
        EXPECT_EQ(S::error_code_, ERROR_COMMUNICATION);
        observer_.whenExhausted.reset();
    }
    {
        BasePrinter::cancel_flag = true;
        observer_.reads = 0;
        EXPECT_EQ(hv->updatePrintPage(0, option, BasePrinter::CHECK_STATUS_RASTER, 3), 3);
        EXPECT_EQ(observer_.reads, 0);
        BasePrinter::cancel_flag = false;
    }
}

TEST_F(PrinterSession, PrintEndChecksWithoutStatusReads) {
    auto hv = session(MODEL_HV_620W);
    RasterPrintOption option;
    option.check_print_end = 1;
    {
        CountingSleeper sleeper;
        EXPECT_EQ(hv->updatePrintPage(0, option, BasePrinter::CHECK_STATUS_RASTER, 2), 1);
        EXPECT_TRUE(sleeper.waits.empty());
        EXPECT_EQ(hv->updatePrintPage(1, option, BasePrinter::CHECK_STATUS_RASTER, 2), 2);
        EXPECT_EQ(sleeper.totalSeconds(), 3);  // print_end_wait after the last page
        EXPECT_EQ(observer_.reads, 0);
    }
    {
        CountingSleeper sleeper;
        auto net = session(MODEL_HV_620W, PORT_NET);
        option.check_print_end = 2;
        EXPECT_EQ(net->updatePrintPage(1, option, BasePrinter::CHECK_STATUS_RASTER, 2), 2);
        EXPECT_TRUE(sleeper.waits.empty());  // no end wait on the network
    }
    {
        // On the network every round waits a second and status 7 ends the page.
        CountingSleeper sleeper;
        auto net = session(MODEL_HV_620W, PORT_NET);
        option.check_print_end = 3;
        observer_.mibData[MIB_STATUS_REQUEST] = statusReply(net->getPrinterSpec());
        EXPECT_EQ(net->updatePrintPage(0, option, BasePrinter::CHECK_STATUS_RASTER, 2), 1);
        EXPECT_EQ(sleeper.totalSeconds(), 1);
        EXPECT_EQ(observer_.mibRequests.size(), 3u);
    }
}

TEST_F(PrinterSession, MediaErrorsAfterTheLastPageCountAsSuccessWhereTheModelSaysSo) {
    auto gk = session(MODEL_GK_410BT);
    Bytes noMedia = statusReply(gk->getPrinterSpec());
    noMedia[8] = 0x01;
    RasterPrintOption option;
    observer_.replies = {noMedia};
    EXPECT_EQ(gk->updatePrintPage(1, option, BasePrinter::CHECK_STATUS_RASTER, 2), 3);
    EXPECT_EQ(S::error_code_, ERROR_NONE);

    auto hv = session(MODEL_HV_620W);
    noMedia[3] = hv->getPrinterSpec().statusSeriesCode;
    noMedia[4] = hv->getPrinterSpec().statusModelCode;
    observer_.replies = {noMedia};
    EXPECT_EQ(hv->updatePrintPage(1, option, BasePrinter::CHECK_STATUS_RASTER, 2), 3);
    EXPECT_EQ(S::error_code_, ERROR_NO_MEDIA);
}

TEST_F(PrinterSession, StatusReadsOfTheSession) {
    auto hv = session(MODEL_HV_620W);
    Bytes reply = statusReply(hv->getPrinterSpec());
    reply[10] = 62;
    reply[11] = 0x0A;
    reply[25] = 0x01;
    observer_.replies = {reply};
    RasterPrintOption option;
    option.paper_id = 16;
    hv->init(option);
    Paper paper = hv->currentPaper();
    hv->getPrinterStatus(paper);
    EXPECT_EQ(S::error_code_, ERROR_NONE);
    EXPECT_EQ(S::process_status_, 7);

    // The medium does not matter to the read that ignores it.
    reply[10] = 29;
    observer_.replies = {reply};
    EXPECT_TRUE(hv->getPrinterStatusWithoutCheckedPaper());
    reply[8] = 0x04;
    observer_.replies = {reply};
    EXPECT_FALSE(hv->getPrinterStatusWithoutCheckedPaper());
    EXPECT_EQ(S::error_code_, ERROR_CUTTER_JAM);

    hv->cancel();
    reply[8] = 0;
    reply[10] = 62;
    observer_.replies = {reply};
    hv->getPrinterStatus(paper);
    EXPECT_EQ(S::error_code_, ERROR_CANCELLED);
    EXPECT_EQ(observer_.reads, 3);  // a cancelled session reads no more

    auto fresh = session(MODEL_HV_620W);
    std::vector<Paper> list = fresh->getPaperList(option);
    reply[25] = 0x81;
    observer_.replies = {reply};
    fresh->updateLabelInfo(list);
    EXPECT_EQ(S::label_id_, 38);
}

TEST_F(PrinterSession, SupportedFunctionsPerPort) {
    auto usb = session(MODEL_NX_R230BT);
    EXPECT_TRUE(usb->isSupported(SUPPORT_FIRMWARE));
    EXPECT_FALSE(usb->isSupported(SUPPORT_TEMPLATE_TRANSFER));
    EXPECT_FALSE(usb->isSupported(PSSupportFunc(SUPPORT_FIRMWARE | SUPPORT_TEMPLATE_PRINT)));
    EXPECT_FALSE(session(MODEL_NX_R230BT, PORT_NET)->isSupported(SUPPORT_BASIC));
    EXPECT_TRUE(session(MODEL_MZ_950B, PORT_BLE)->isSupported(SUPPORT_PRINTER_SETTING));
}

TEST_F(PrinterSession, DeviceQueries) {
    auto nx = session(MODEL_NX_R230BT);
    const Bytes serialCommand = {0x1B, 0x69, 0x61, 0xFA, 0x55, 0x0C, 0x82, 0x1B, 0x69, 0x61, 0xFF};
    observer_.replies = {{0x05, 'A', 'B', 'C', 'D', 'E'}};
    EXPECT_EQ(nx->getSerialNumber(), "ABCDE");
    EXPECT_EQ(observer_.sent.back(), serialCommand);
    observer_.replies = {{0x05, 'A', 'B'}, {'C', 'D', 'E'}};
    EXPECT_EQ(nx->getSerialNumber(), "ABCDE");
    observer_.replies = {{0x05, 'A', 'B'}, {'C'}};
    EXPECT_EQ(nx->getSerialNumber(), "");
    observer_.replies = {Bytes(40, 0x27)};  // claims more than the buffer holds
    EXPECT_EQ(nx->getSerialNumber(), "");

    auto bt = session(MODEL_NX_R230BT, PORT_BLUETOOTH);
    observer_.replies = {{0x03}, {'X', 'Y', 'Z'}};
    EXPECT_EQ(bt->getSerialNumber(), "XYZ");
    observer_.replies = {{0x03}, {'X'}};
    EXPECT_EQ(bt->getSerialNumber(), "");

    observer_.replies = {{0x08, '1', '2', '3', '4', '5', '6', '7'}};
    S::error_code_ = ERROR_NONE;
    EXPECT_EQ(nx->getMediaVer(), "");
    EXPECT_EQ(S::error_code_, ERROR_INVALID_PARAMETER);
    EXPECT_EQ(observer_.sent.back(), (Bytes{0x1B, 0x69, 0x55, 0x76}));
    observer_.replies = {{0x03, '1', '.', '2'}};
    EXPECT_EQ(nx->getMediaVer(), "1.2");
    observer_.replies = {{0x05, 'A'}};
    EXPECT_EQ(nx->getMediaVer(), "A");
    EXPECT_EQ(session(MODEL_HV_620W)->getMediaVer(), "");

    Bytes file = {0, 1, 2, 0x1B, 0x69, 0x55, 0x77, 0, 0, 0, '2', '.', '1', 9, 9};
    EXPECT_EQ(nx->getMediaFileVer(writeFile("media.bin", file)), "2.1");
    EXPECT_EQ(nx->getMediaFileVer("/nonexistent/media.bin"), "");
    EXPECT_EQ(S::error_code_, ERROR_FILE_OPEN);
    file.resize(12);  // the version would end past the file
    EXPECT_EQ(nx->getMediaFileVer(writeFile("short-media.bin", file)), "");

    observer_.replies = {{0x03, 0x00}, {'a', 'b', 'c'}};
    EXPECT_EQ(nx->getSystemReport(), "abc");
    observer_.replies = {{0x10, 0x00}, {'a', 'b', 'c'}};
    EXPECT_EQ(nx->getSystemReport(), "");

    auto net = session(MODEL_HV_620W, PORT_NET);
    observer_.mibText[MIB_CONSOLE_DISPLAY_TEXT] = "READY  TO PRINT ";
    EXPECT_EQ(net->getDeviceStatus(), "READYTOPRINT");
    Bytes counter(36, 0);
    counter[10] = 0x01, counter[13] = 0x02;
    observer_.mibData[MIB_INFO_COUNTER] = counter;
    EXPECT_EQ(net->getPageCounter(), 0x01000002u);
    EXPECT_EQ(nx->getDeviceStatus(), "");
    EXPECT_EQ(nx->getPageCounter(), 0u);
}

TEST_F(PrinterSession, ASessionWithoutChannelFailsEveryExchange) {
    BasePrinter s(MODEL_NX_R230BT, PORT_USB);
    s.getPrinterStatus();
    EXPECT_EQ(S::error_code_, ERROR_INVALID_PARAMETER);
    EXPECT_EQ(s.getSerialNumber(), "");
    EXPECT_EQ(S::error_code_, ERROR_INVALID_PARAMETER);
    EXPECT_EQ(s.getSystemReport(), "");
    BasePrinter modelOnly(MODEL_NX_R230BT);
    EXPECT_EQ(modelOnly.getPrinterSpec().modelName, "NX-R230BT");
}

TEST(CommonSessionLock, SecondJobWaitsForTheFirst) {
    auto lock = std::make_unique<SessionLock>();
    bool acquired = true;
    std::thread([&] { acquired = SessionLock::mutex().try_lock(); }).join();
    EXPECT_FALSE(acquired);
    lock.reset();
    std::thread([&] {
        SessionLock second;
        acquired = true;
    }).join();
    EXPECT_TRUE(acquired);
}

TEST(CommonSleeper, InstalledFunctionReplacesTheWaitForItsScope) {
    std::vector<std::chrono::milliseconds> seen;
    {
        Sleeper::Scoped scoped([&](std::chrono::milliseconds d) { seen.push_back(d); });
        Sleeper::sleepSeconds(3);
        {
            CountingSleeper inner;
            Sleeper::sleepSeconds(10);
            EXPECT_EQ(inner.totalSeconds(), 10);
        }
        Sleeper::sleep(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(seen, (std::vector<std::chrono::milliseconds>{std::chrono::seconds(3),
                                                            std::chrono::milliseconds(5)}));
    const auto start = std::chrono::steady_clock::now();
    Sleeper::sleep(std::chrono::milliseconds(20));  // real again
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}
