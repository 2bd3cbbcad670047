/*
 * Checks escape commands, PJL settings and SNMP reads end to end, against emulated printers of
 * several model families and against a real snmpd where one is installed. The round trips write
 * through one session, wait until the emulator has applied the job, and read through a second
 * session, so a value cannot come from the writer's own memory. Other tests make the emulator
 * misbehave, destroy it in mid-answer, or hand the job's bytes to a separate parser. The trace
 * test collects lines in a global buffer behind a mutex, through a process-wide hook that it
 * removes again.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

#include "ConfigObserver.h"
#include "ConfigPrinter.h"
#include "PrinterEmulator.h"
#include "SdkTestSettings.h"
#include "SnmpdProcess.h"
#include "agent/QSMMIBAgent.h"
#include "common/PrinterStatus.h"
#include "common/Util.h"
#include "common/WSConnect.h"

namespace {

using configtest::TcpObserver;
using printeremu::PowerFamily;

// One emulated model with its power family, and the SDK's ends pointed at it.
struct Bench {
    // The declarations, not this list, set the order of construction: printer has to stand above
    // config, which attaches to it, and above guard and observer, which ask it for ports.
    explicit Bench(PowerFamily family) : config(printer, family) {}
    printeremu::PrinterEmulator printer;
    printeremu::ConfigPrinter config;
    sdktest::SettingsGuard guard{[this](QSISettings& s) { s.snmpPort = printer.snmpPort(); }};
    QSMMIBAgent agent{std::string("127.0.0.1")};
    TcpObserver observer{printer.printPort(), agent};

    // Waits up to about 3 seconds for n jobs counted since the Bench was built. An emulator error
    // ends the wait at once, and the exact comparison also fails when more jobs than expected
    // arrived.
    bool waitForJobs(std::size_t n) {
        for (int i = 0; i < 300 && config.jobsApplied() < n && config.errors().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return config.jobsApplied() == n;
    }
};

// One row of the round trip. The two power values are minutes as text, written and compared in the
// same form, and have to be values that the row's family can express.
struct FamilyCase {
    const char* name;
    Model model;
    PowerFamily family;
    const char* ac;
    const char* battery;
    signed char density;
};

// Left empty because the Bench needs the power family, which is known only from the parameter
// inside the test body.
class EscapeRoundTrip : public ::testing::TestWithParam<FamilyCase> {};

// Every escape command of a job is applied by the printer and read back, for
// each command family of the power and print settings.
TEST_P(EscapeRoundTrip, EveryCommandReadsBackAsWritten) {
    const FamilyCase& c = GetParam();
    Bench bench(c.family);
    ASSERT_TRUE(bench.observer.connected());
    const std::string key(64, 'k'), ssid = "direct-printer", name = "bt-name-of-printer";
    {
        // The writer has a scope of its own, so its queue is gone before the reading session is
        // created.
        CWSConnect w(PORT_USB, &bench.observer, c.model);
        ASSERT_TRUE(w.sendESBTPinCode_W("4711"));
        // The two flags get opposite values, so a mix-up between them would show in the read
        // below.
        ASSERT_TRUE(w.sendESBTPinCodeEE_W(true, false));
        ASSERT_TRUE(w.sendESBTDevName_W(name));
        ASSERT_TRUE(w.sendESBTVisibility_W(true));
        ASSERT_TRUE(w.sendESBTenable_W(true));
        ASSERT_TRUE(w.sendESBTOnBoot_W(1));
        ASSERT_TRUE(w.setWirelessOnBoot(1));
        ASSERT_TRUE(w.sendESWFDenable_W(2));
        ASSERT_TRUE(w.sendESWFDConnectMethod_W(1));
        ASSERT_TRUE(w.sendESWFDAutoGeneration_W(false));
        ASSERT_TRUE(w.sendESWFDStaticSSID_W(ssid));
        ASSERT_TRUE(w.sendESWFDStaticKey_W(key));
        ASSERT_TRUE(w.setJPEGHalf(1));
        ASSERT_TRUE(w.setJPEGScale(1));
        ASSERT_TRUE(w.setSpeed(3));
        ASSERT_TRUE(w.setDensity(c.density));
        ASSERT_TRUE(w.setBluetoothReconnection(2));
        ASSERT_TRUE(w.setACAutoOffCommand(c.ac));
        ASSERT_TRUE(w.setLiAutoOff(c.battery));
        ASSERT_TRUE(w.setIntData("458949", 1));
        ASSERT_TRUE(w.setStringData("458877", "Office", 32));
        ASSERT_TRUE(w.setRawStringData("458883", "user@site"));
        // Nothing has gone out so far; this call sends all the commands queued above as a single
        // job, without a reset.
        ASSERT_TRUE(w.sendSetData(false));
    }
    ASSERT_TRUE(bench.waitForJobs(1)) << (bench.config.errors().empty() ? "" : bench.config.errors()[0]);

    CWSConnect r(PORT_USB, &bench.observer, c.model);
    std::string text;
    ASSERT_TRUE(r.sendESBTPinCode_R(text));
    EXPECT_EQ(text, "4711");
    // Both start as the opposite of what is expected, so a read that leaves them alone fails the
    // checks.
    bool on = false, option = true;
    ASSERT_TRUE(r.sendESBTPinCodeEE_R(on, option));
    EXPECT_TRUE(on);
    EXPECT_FALSE(option);
    ASSERT_TRUE(r.sendESBTDevName_R(text));
    EXPECT_EQ(text, name);
    ASSERT_TRUE(r.sendESBTVisibility_R(text));
    EXPECT_EQ(text, "1");
    ASSERT_TRUE(r.sendESBTenable_R(text));
    EXPECT_EQ(text, "1");
    unsigned char byte = 0;
    ASSERT_TRUE(r.sendESBTOnBoot_R(byte));
    EXPECT_EQ(byte, 1);
    // Both on-boot reads expect 1. Without this line the second could pass on the value left by
    // the first.
    byte = 0;
    ASSERT_TRUE(r.getWirelessOnBoot(byte));
    EXPECT_EQ(byte, 1);
    int value = 0;
    ASSERT_TRUE(r.sendESWFDenable_R(value));
    EXPECT_EQ(value, 2);
    ASSERT_TRUE(r.sendESWFDConnectMethod_R(value));
    EXPECT_EQ(value, 1);
    bool automatic = true;
    ASSERT_TRUE(r.sendESWFDAutoGeneration_R(automatic));
    EXPECT_FALSE(automatic);
    ASSERT_TRUE(r.sendESWFDStaticSSID_R(text));
    EXPECT_EQ(text, ssid);
    ASSERT_TRUE(r.sendESWFDStaticKey_R(text));
    EXPECT_EQ(text, key);
    ASSERT_TRUE(r.getJPEGHalf(byte));
    EXPECT_EQ(byte, 1);
    byte = 0;
    ASSERT_TRUE(r.getJPEGScale(byte));
    EXPECT_EQ(byte, 1);
    ASSERT_TRUE(r.getSpeed(byte));
    EXPECT_EQ(byte, 3);
    // Density is signed: the rows run from -5 to 10, so an unsigned type would break the
    // comparison.
    signed char density = 0, reconnection = 0;
    ASSERT_TRUE(r.getDensity(density));
    EXPECT_EQ(density, c.density);
    ASSERT_TRUE(r.getBluetoothReconnection(reconnection));
    EXPECT_EQ(reconnection, 2);
    ASSERT_TRUE(r.getACAutoOff(text));
    EXPECT_EQ(text, c.ac);
    ASSERT_TRUE(r.getLiAutoOff(text));
    EXPECT_EQ(text, c.battery);
    ASSERT_TRUE(r.sendGetIntData("458949", value));
    EXPECT_EQ(value, 1);
    ASSERT_TRUE(r.sendGetStringData("458877", text));
    EXPECT_EQ(text, "Office");
    ASSERT_TRUE(r.sendGetRawStringData("458883", text));
    EXPECT_EQ(text, "user@site");
}

// The 60 minutes of the HV6 row are that family's upper limit; ConfigCues shows 61 being refused.
// The lambda turns each name into the suffix of a test name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Families, EscapeRoundTrip,
    ::testing::Values(FamilyCase{"MZ7", MODEL_MZ_730, PowerFamily::MZ7, "40", "30", -3},
                      FamilyCase{"MZ9000a", MODEL_MZ_970WB, PowerFamily::MZ9000a, "720", "30", 5},
                      FamilyCase{"HV6", MODEL_HV_640NWB, PowerFamily::HV6, "60", "30", -5},
                      FamilyCase{"HV2100", MODEL_HV_2120NWB, PowerFamily::HV2100, "720", "30", 0},
                      FamilyCase{"Other", MODEL_MZ_510Ai, PowerFamily::Other, "60", "30", 2},
                      FamilyCase{"FY", MODEL_FY_453, PowerFamily::FY, "120", "90", 10},
                      FamilyCase{"NX", MODEL_NX_R210BT, PowerFamily::NX, "2550", "100", -1}),
    [](const auto& info) { return std::string(info.param.name); });

// On the network port every object the configuration reads comes from the
// printer's management objects, filled from the same store the jobs write.
TEST(ConfigSnmp, ObjectsServeTheStoredSettings) {
    Bench bench(PowerFamily::FY);
    ASSERT_TRUE(bench.observer.connected());
    const unsigned char v4[4] = {10, 0, 0, 7};
    const unsigned char v6[16] = {0xfe, 0x80, 0,    0,    0,    0,    0,    0,
                                  0x02, 0x11, 0x22, 0xff, 0xfe, 0x33, 0x44, 0x55};
    {
        CWSConnect w(PORT_USB, &bench.observer, MODEL_FY_453);
        // Counts up so that every integer key gets a number of its own, from 1 for 458878 to 12
        // for 458988.2.1. An object served from the wrong key would then show.
        int n = 1;
        for (const char* key : {"458878", "458879", "458881", "459337", "458880", "458950.2", "458970.2",
                                "458971.2", "458949", "459010", "458983.2", "458988.2.1"})
            ASSERT_TRUE(w.setIntData(key, n++));
        ASSERT_TRUE(w.setStringData("458877", "Office-AP", 32));
        ASSERT_TRUE(w.setRawStringData("458883", "user@site"));
        ASSERT_TRUE(w.setRawStringData("458961.2", "node-7"));
        for (const char* key : {"458951.2", "458952.2", "458967.2", "458968.2", "458969.2"})
            ASSERT_TRUE(w.setBinaryData(key, v4, 4));
        for (const char* key : {"458989.2.1", "458991.2", "458992.2", "458985.2.1"})
            ASSERT_TRUE(w.setBinaryData(key, v6, 16));
        ASSERT_TRUE(w.setWirelessOnBoot(1));
        // The FY forms of the power commands are called directly here, while the reads below use
        // the general getters.
        ASSERT_TRUE(w.setACAutoOffCommandEscFY("15"));
        ASSERT_TRUE(w.setLiAutoOffESCCommandFY("90"));
        ASSERT_TRUE(w.sendSetData(false));
    }
    ASSERT_TRUE(bench.waitForJobs(1));

    CWSConnect net(PORT_NET, &bench.observer, MODEL_FY_453);
    int n = 1, value = 0;
    // Has to list the keys in the same order as the write loop, because the expected value is
    // again just a counter.
    for (const char* key : {"458878", "458879", "458881", "459337", "458880", "458950.2", "458970.2",
                            "458971.2", "458949", "459010", "458983.2", "458988.2.1"}) {
        ASSERT_TRUE(net.sendGetIntData(key, value)) << key;
        EXPECT_EQ(value, n++) << key;
    }
    std::string text;
    ASSERT_TRUE(net.sendGetStringData("458877", text));
    EXPECT_EQ(text, "Office-AP");
    ASSERT_TRUE(net.sendGetRawStringData("458883", text));
    EXPECT_EQ(text, "user@site");
    ASSERT_TRUE(net.sendGetRawStringData("458961.2", text));
    EXPECT_EQ(text, "node-7");
    for (const char* key : {"458951.2", "458952.2", "458967.2", "458968.2", "458969.2"}) {
        ASSERT_TRUE(net.sendGetBinaryData(key, text, false)) << key;
        EXPECT_EQ(text, "10.0.0.7") << key;
    }
    ASSERT_TRUE(net.sendGetBinaryData("458989.2.1", text, true));
    EXPECT_EQ(text, "fe80:0000:0000:0000:0211:22ff:fe33:4455");
    // The same sixteen bytes as above, but this key comes back over the network as "0x" and single
    // bytes with colons instead of 16-bit groups.
    ASSERT_TRUE(net.sendGetBinaryData("458991.2", text, true));
    EXPECT_EQ(text, "0xfe:80:00:00:00:00:00:00:02:11:22:ff:fe:33:44:55");
    // The address list is asked for by its object identifier, not by a setting key.
    ASSERT_TRUE(net.sendGetStringDataForIPv6AddressList("1.3.6.1.4.1.7351.2.4.4.1240.5.15.2.1.2.2.1", text));
    EXPECT_EQ(text, "0xfe:80:00:00:00:00:00:00:02:11:22:ff:fe:33:44:55");
    unsigned char onBoot = 0;
    ASSERT_TRUE(net.getWirelessOnBoot(onBoot));
    EXPECT_EQ(onBoot, 1);
    ASSERT_TRUE(net.getACAutoOff(text));
    EXPECT_EQ(text, "15");
    ASSERT_TRUE(net.getLiAutoOff(text));
    EXPECT_EQ(text, "90");
}

// The printer's misbehaviours the reads must survive.
TEST(ConfigCues, RepliesInPiecesSilenceOtherKeyAndInvalidPowerReplies) {
    Bench bench(PowerFamily::HV6);
    ASSERT_TRUE(bench.observer.connected());
    bench.config.setEscape("bt.name", "Label");
    bench.config.set("458949", "1");
    CWSConnect usb(PORT_USB, &bench.observer, MODEL_HV_640NWB);

    // The length byte and two name bytes, then the other three.
    bench.printer.setSplitNextAnswer(3, 100);
    std::string text;
    // The answer is six bytes long, a length and "Label", but the first piece holds only three.
    // The read has to go on collecting after a short receive.
    ASSERT_TRUE(usb.sendESBTDevName_R(text));
    EXPECT_EQ(text, "Label");

    // 7 is not the stored value 1, so finding it unchanged shows that a failed read does not touch
    // its output.
    int value = 7;
    // The emulator now answers with another key than the one asked for. The value in such a reply
    // must not be taken, and the switch has to be turned off again for the next reads.
    bench.config.setEchoOtherKey(true);
    PrinterStatus::error_code_ = ERROR_NONE;
    EXPECT_FALSE(usb.sendGetIntData("458949", value));
    EXPECT_EQ(PrinterStatus::error_code_, ERROR_COMMUNICATION);
    EXPECT_EQ(value, 7);
    bench.config.setEchoOtherKey(false);

    // With no reply at all the read ends through the observer's timeout, so this step takes
    // noticeable time.
    bench.config.setSilent(true);
    PrinterStatus::error_code_ = ERROR_NONE;
    EXPECT_FALSE(usb.sendGetIntData("458949", value));
    EXPECT_EQ(PrinterStatus::error_code_, ERROR_COMMUNICATION);
    bench.config.setSilent(false);

    // Validity byte 00: one request only, error 12.
    bench.config.setEscape("power.ac.t", std::string(1, '\x06'));
    bench.config.setValidity(0);
    // Taken just before the read, so that the difference of one below proves the request was not
    // repeated.
    const std::size_t before = bench.config.queriesAnswered();
    text = "unchanged";
    PrinterStatus::error_code_ = ERROR_NONE;
    EXPECT_FALSE(usb.getACAutoOff(text));
    EXPECT_EQ(PrinterStatus::error_code_, 12);
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(bench.config.queriesAnswered(), before + 1);

    // A valid T 6 with U 1 is 61 minutes, above the family's 60.
    bench.config.setValidity(1);
    // T still holds 6 from the step above, so the reply means 6 * 10 + 1 = 61. The reply itself is
    // valid this time, which is why the error is about the value.
    bench.config.setEscape("power.ac.u", std::string(1, '\x01'));
    PrinterStatus::error_code_ = ERROR_NONE;
    EXPECT_FALSE(usb.getACAutoOff(text));
    EXPECT_EQ(PrinterStatus::error_code_, ERROR_INVALID_PARAMETER);
}

// The printer may go away while the emulator's thread is still answering.
TEST(ConfigShutdown, PrinterDestroyedWhileAnAnswerIsInFlight) {
    // The emulator and the connection outlive every ConfigPrinter made in the loop; only the part
    // that forms the answers is destroyed.
    printeremu::PrinterEmulator printer;
    sdktest::SettingsGuard guard{[&](QSISettings& s) { s.snmpPort = printer.snmpPort(); }};
    QSMMIBAgent agent{std::string("127.0.0.1")};
    TcpObserver observer{printer.printPort(), agent};
    ASSERT_TRUE(observer.connected());
    // Sent as raw bytes, because a session's read would wait for the answer and leave no moment to
    // destroy the printer in between.
    unsigned char query[8] = {0x1B, 0x69, 0x58, 0x42, 0x31, 0x01, 0x00, 0x02};
    for (int i = 0; i < 10; ++i) {
        auto config = std::make_unique<printeremu::ConfigPrinter>(printer);
        // Holds each answer back for 30 ms. The query is seen as received, 5 ms pass, and the
        // reset then falls into the remaining 25 or so.
        config->setAnswerDelay(30);
        // received() keeps growing over the rounds, so the wait is for eight bytes more than
        // before.
        const std::size_t before = printer.received().size();
        ASSERT_TRUE(observer.sendData(8, query));
        ASSERT_TRUE(printer.waitForBytes(before + 8, 2000));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        config.reset();
        unsigned char reply[4];
        // Takes out a reply that was still sent, so that it cannot be read as the answer to a
        // later query. Whether one came does not matter, so the result is ignored.
        observer.receiveData(4, reply, false);
    }
    // The emulator still answers a printer attached afterwards.
    printeremu::ConfigPrinter config(printer);
    // Needs a fresh ConfigPrinter on the same emulator and the same connection, which shows that
    // the rounds above left both usable.
    config.setEscape("bt.visibility", std::string(1, '\x01'));
    CWSConnect usb(PORT_USB, &observer, MODEL_MZ_730);
    std::string text;
    ASSERT_TRUE(usb.sendESBTVisibility_R(text));
    EXPECT_EQ(text, "1");
}

std::mutex traceMutex;
std::vector<std::string> traceLines;
// Takes the lock for each line, as the test does when it clears or searches them, so the hook may
// be called from any thread.
void captureTrace(const std::string& text) {
    std::lock_guard<std::mutex> l(traceMutex);
    traceLines.push_back(text);
}

// Gives the form in which jobs carry text: "Ab" becomes "41-62". The cast to unsigned char keeps
// bytes above 7f at two digits, and piece has room for a dash, two digits and the closing zero.
std::string dashedHex(const std::string& s) {
    std::string out;
    char piece[4];
    for (std::size_t i = 0; i < s.size(); ++i) {
        std::snprintf(piece, sizeof piece, i ? "-%02x" : "%02x", unsigned(static_cast<unsigned char>(s[i])));
        out += piece;
    }
    return out;
}

// Secrets reach the printer and nothing else: the trace hook sees none of them
// in clear or in their hex forms, through the writes, the job and the reads.
TEST(ConfigTrace, SecretsNeverReachTheTraceHook) {
    Bench bench(PowerFamily::MZ7);
    ASSERT_TRUE(bench.observer.connected());
    {
        std::lock_guard<std::mutex> l(traceMutex);
        traceLines.clear();
    }
    // The hook is global, so it goes in after the buffer is emptied and before the first secret is
    // handed to the SDK.
    Util::setTraceHook(captureTrace);
    const std::string passphrase = "Passphrase-0815", wep = "13charWEPkey!", password = "Enterprise-pw",
                      pin = "90210", wfdKey = "wfd-static-key-31";
    {
        CWSConnect w(PORT_USB, &bench.observer, MODEL_MZ_730);
        ASSERT_TRUE(w.setStringData("458890", passphrase, 64));
        ASSERT_TRUE(w.setStringDataHexWEP("458889.1", wep));
        ASSERT_TRUE(w.setRawStringData("458884", password));
        ASSERT_TRUE(w.sendESBTPinCode_W(pin));
        ASSERT_TRUE(w.sendESWFDStaticKey_W(wfdKey));
        ASSERT_TRUE(w.sendSetData(false));
    }
    ASSERT_TRUE(bench.waitForJobs(1));
    CWSConnect r(PORT_USB, &bench.observer, MODEL_MZ_730);
    std::string text;
    // Reading the secrets back matters as much as writing them, since replies could be traced too.
    ASSERT_TRUE(r.sendESBTPinCode_R(text));
    ASSERT_TRUE(r.sendESWFDStaticKey_R(text));
    ASSERT_TRUE(r.sendGetRawStringData("458884", text));
    ASSERT_TRUE(r.sendGetStringData("458890", text));
    int enabled = 0;
    ASSERT_TRUE(r.sendESWFDenable_R(enabled));  // a read with trace texts of its own
    Util::setTraceHook(nullptr);

    // Shows that the secrets really arrived; otherwise their absence from the trace would prove
    // nothing.
    EXPECT_EQ(bench.config.escapeSettings().at("bt.pin"), pin);
    EXPECT_EQ(bench.config.escapeSettings().at("wfd.key"), wfdKey);
    EXPECT_EQ(bench.config.settings().at("458884"), password);
    std::lock_guard<std::mutex> l(traceMutex);
    // With no lines at all the loop below would pass without checking anything.
    EXPECT_FALSE(traceLines.empty());
    for (const std::string& secret : {passphrase, wep, password, pin, wfdKey})
        for (const std::string& form : {secret, dashedHex(secret)})
            for (const std::string& line : traceLines) EXPECT_EQ(line.find(form), std::string::npos) << form;
}

// An independent parser (Python) reads the job's PJL lines back to the values.
TEST(ConfigJob, PythonParserDecodesThePjlLines) {
    Bench bench(PowerFamily::MZ7);
    ASSERT_TRUE(bench.observer.connected());
    // Six characters over the limit of 64 given below. At this level the text is cut, not refused,
    // so the expected file lists 64.
    const std::string longText(70, 'L');
    const unsigned char v4[4] = {192, 168, 1, 20};
    const unsigned char v6[16] = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x12, 0x34};
    {
        CWSConnect w(PORT_USB, &bench.observer, MODEL_MZ_730);
        ASSERT_TRUE(w.setIntData("458878", 2));
        ASSERT_TRUE(w.setIntData("459010", -1));
        ASSERT_TRUE(w.setStringData("458877", "A", 32));
        ASSERT_TRUE(w.setStringData("458890", longText, 64));
        ASSERT_TRUE(w.setRawStringData("458883", "user@site"));
        ASSERT_TRUE(w.setBinaryData("458967.2", v4, 4));
        ASSERT_TRUE(w.setBinaryData("458989.2.1", v6, 16));
        ASSERT_TRUE(w.sendESBTVisibility_W(true));
        ASSERT_TRUE(w.sendSetData(true));
    }
    ASSERT_TRUE(bench.waitForJobs(1));
    const std::vector<std::uint8_t> job = bench.printer.received();
    // The process id keeps test runs at the same time out of each other's directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("nuvex-pjl-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the script opens it.
    std::ofstream(dir / "job.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(job.data()), std::streamsize(job.size()));
    // Each line is a kind, a key and a value with tabs between. No setter above names the last two
    // keys; they cover lines that the session adds by itself.
    std::ofstream(dir / "expected.txt")
        << "int\t458878\t2\nint\t459010\t-1\ntext\t458877\tA\n"
        << "text\t458890\t" << std::string(64, 'L') << "\n"
        << "raw\t458883\tuser@site\nipv4\t458967.2\t192.168.1.20\n"
        << "ipv6\t458989.2.1\t2001:db8::1234\nint\t458867\t0\nint\t458865\t1\n";
    const std::filesystem::path script = std::filesystem::path(NUVEX_TEST_SOURCE_DIR) / "pjl_lines.py";
    const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + (dir / "job.bin").string() +
                                "' '" + (dir / "expected.txt").string() + "'";
    const int status = std::system(command.c_str());
    // Runs before the check, so the directory also goes away when the parser reports a difference.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(status, 0);
}

// The FY mains object served by a real snmpd: code 21 is 15 minutes, 23 is
// outside the table and fails the read.
TEST(ConfigSnmpd, AutoOffCodesFromARealAgent) {
    if (!sdktest::SnmpdProcess::installed()) GTEST_SKIP() << "snmpd is not installed";
    // "kept" is the text's starting value: for code 23 the read must fail and leave it alone.
    for (const auto& [code, minutes, error] :
         {std::tuple{"21", "15", ERROR_NONE}, std::tuple{"23", "kept", ERROR_INVALID_PARAMETER}}) {
        std::string config = "rocommunity vormaplu 127.0.0.1\n";
        // The override line makes the daemon answer this one object with the fixed code.
        config += "override .1.3.6.1.4.1.7351.3.3.9.1.1.3.0 octet_str \"";
        config += code;
        config += "\"\n";
        sdktest::SnmpdProcess daemon(config);
        if (daemon.pid <= 0) GTEST_SKIP() << "snmpd could not start";
        sdktest::SettingsGuard guard([&](QSISettings& s) { s.snmpPort = daemon.port; });
        QSMMIBAgent agent{std::string("127.0.0.1")};
        // No printer is needed: the network read goes through the agent, so connected() is not
        // asked and the port is a mere filler.
        TcpObserver observer{9, agent};
        CWSConnect net(PORT_NET, &observer, MODEL_FY_453);
        std::string text = "kept";
        bool ok = false, refused = false;
        // The daemon needs a moment to start; until then the exchange fails.
        for (int i = 0; i < 50 && !ok && !refused && daemon.running(); ++i) {
            PrinterStatus::error_code_ = ERROR_NONE;
            ok = net.getACAutoOff(text);
            // An invalid parameter means the daemon did answer, with a code outside the table, so
            // trying again would not help. Other errors count as not answering yet.
            refused = !ok && PrinterStatus::error_code_ == ERROR_INVALID_PARAMETER;
            if (!ok && !refused) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // A daemon that ended without answering says nothing about the SDK, so the test is
        // skipped, not failed.
        if (!daemon.running() && !ok && !refused) GTEST_SKIP() << "snmpd ended";
        ASSERT_EQ(ok, error == ERROR_NONE) << code;
        EXPECT_EQ(text, minutes);
        EXPECT_EQ(PrinterStatus::error_code_, error);
    }
}

}  // namespace
