/*
 * Tests the PrinterSetting facade, which takes parallel lists of setting identifiers and texts,
 * from the list down to the bytes the emulator stores and back. A Rig holds an emulated model and
 * a facade on one port; a write checks the printer's status, queues what the model's masks allow
 * and sends one job, and a read fills one text per identifier. The error code, the trace hook and
 * the captured log lines are global, so checks on them must directly follow the call they belong
 * to. Many cases go through tables whose rows state the limits and conversions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "ConfigObserver.h"
#include "ConfigPrinter.h"
#include "PrinterEmulator.h"
#include "SdkTestSettings.h"
#include "agent/QSMMIBAgent.h"
#include "common/PrinterSetting.h"
#include "common/PrinterStatus.h"
#include "common/Util.h"

namespace {

using configtest::TcpObserver;
using printeremu::PowerFamily;
using Pairs = std::vector<std::pair<int, std::string>>;

std::mutex logMutex;
std::vector<std::string> logLines;
void captureLog(const std::string& text) {
    std::lock_guard<std::mutex> l(logMutex);
    logLines.push_back(text);
}
// Compares whole lines, so the text given must be the complete log line and not a part of it.
bool logged(const std::string& text) {
    std::lock_guard<std::mutex> l(logMutex);
    return std::find(logLines.begin(), logLines.end(), text) != logLines.end();
}

// One emulated model answering status requests, the facade on the given port.
struct Rig {
    // Building a Rig empties the log and installs the hook again, so with several Rigs in one test
    // the log holds only lines since the newest one. Status 0 is set first because a write asks
    // for the status before it sends.
    Rig(Model model, Port port, PowerFamily family = PowerFamily::Other)
        : config(printer, family), facade(port, &observer, model) {
        setStatus(0);
        std::lock_guard<std::mutex> l(logMutex);
        logLines.clear();
        Util::setTraceHook(captureLog);
    }
    // Removes the hook for the whole process, even if another Rig is still alive.
    ~Rig() { Util::setTraceHook(nullptr); }

    // The series and model codes come from the facade's own spec, so the reply fits the model the
    // facade was built for. Only the error byte varies: 0 for a ready printer, 0x10 for an open
    // cover.
    void setStatus(std::uint8_t errorByte2) {
        printeremu::StatusReply s;
        s.seriesCode = facade.getPrinterSpec().statusSeriesCode;
        s.modelCode = facade.getPrinterSpec().statusModelCode;
        s.errorByte2 = errorByte2;
        config.setStatus(s);
        printer.setStatus(s);
    }
    // Splits the pairs into the two arrays the facade expects, where position i of one belongs to
    // position i of the other.
    bool write(const Pairs& list) {
        std::vector<int> ids;
        std::vector<std::string> values;
        for (const auto& [id, value] : list) ids.push_back(id), values.push_back(value);
        return facade.setPrinterSetting(ids.data(), values.data(), int(ids.size()));
    }
    std::vector<std::string> read(const std::vector<int>& ids, bool& ok) {
        // Every text starts as "stale", so an expected empty string shows that the facade cleared
        // it and did not just skip it.
        std::vector<std::string> values(ids.size(), "stale");
        ok = facade.getPrinterSetting(ids.data(), values.data(), int(ids.size()));
        return values;
    }
    // n counts from the construction of the Rig. Unlike a plain wait, each error the emulator
    // recorded becomes a test failure of its own.
    bool waitForJobs(std::size_t n) {
        for (int i = 0; i < 300 && config.jobsApplied() < n && config.errors().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (const std::string& e : config.errors()) ADD_FAILURE() << "emulator: " << e;
        return config.jobsApplied() == n;
    }
    std::string pjl(const std::string& key) {
        auto s = config.settings();
        return s.count(key) ? s.at(key) : "<none>";
    }

    // The order matters: config, guard and observer use the printer, observer refers to agent, and
    // facade is given the observer's address, so it comes last.
    printeremu::PrinterEmulator printer;
    printeremu::ConfigPrinter config;
    sdktest::SettingsGuard guard{[this](QSISettings& s) { s.snmpPort = printer.snmpPort(); }};
    QSMMIBAgent agent{std::string("127.0.0.1")};
    TcpObserver observer{printer.printPort(), agent};
    PrinterSetting facade;
};

TEST(PrinterSettingLists, NetworkSessionWritesWithUsbMasksAndReadsWithItsOwn) {
    // The configuration layer names the network port PORT_NETWORK; it is the
    // session layer's PORT_NET.
    static_assert(PORT_NETWORK == PORT_NET && PORT_NETWORK == 4);
    Rig hv(MODEL_HV_2120NWB, PORT_NETWORK, PowerFamily::HV2100);
    EXPECT_EQ(hv.facade.getBluetoothSettingSupportedList(), 0x6270u);
    EXPECT_EQ(hv.facade.getNetSettingSupportedList(), 0x307Fu);
    EXPECT_EQ(hv.facade.getPowerSettingSupportedList(), 0x41u);
    EXPECT_EQ(hv.facade.getPrintSettingSupportedList(), 0u);
    // The network session's own mask (0x63) lacks the wireless-mode bit 0x08:
    // the mode is written (with the USB mask) but not read.
    ASSERT_TRUE(hv.write({{NET_WIRELESS_MODE, "1"}}));
    ASSERT_TRUE(hv.waitForJobs(1));
    EXPECT_EQ(hv.pjl("459138.2"), "1");
    bool ok = false;
    // A setting the port's mask lacks is no error: its text becomes empty and the read still
    // succeeds.
    EXPECT_EQ(hv.read({NET_WIRELESS_MODE}, ok), std::vector<std::string>{""});
    EXPECT_TRUE(ok);

    // No printer settings on this model: 38, nothing sent.
    Rig nx(MODEL_NX_S140W, PORT_USB);
    // Here the model has no settings at all, so the whole call fails, unlike a single setting
    // missing from a mask.
    EXPECT_FALSE(nx.write({{NET_WLAN_SSID, "x"}}));
    EXPECT_EQ(PrinterStatus::error_code_, ERROR_SETTING_NOT_SUPPORTED);
    nx.read({NET_WLAN_SSID}, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(PrinterStatus::error_code_, ERROR_SETTING_NOT_SUPPORTED);
    EXPECT_TRUE(nx.printer.received().empty());

    // A Bluetooth-only model with its power settings over Bluetooth.
    Rig bt(MODEL_NX_R210BT, PORT_BLUETOOTH, PowerFamily::NX);
    // The mains and battery times are separate settings; different values show that they are not
    // mixed up.
    ASSERT_TRUE(bt.write({{PRINTER_POWEROFFTIME, "30"}, {PRINTER_POWEROFFTIME_BATTERY, "60"}}));
    ASSERT_TRUE(bt.waitForJobs(1));
    const auto values = bt.read({PRINTER_POWEROFFTIME, PRINTER_POWEROFFTIME_BATTERY}, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(values, (std::vector<std::string>{"30", "60"}));
    EXPECT_TRUE(logged("support_bluetooth_settings_ end"));
}

TEST(PrinterSettingWrite, OneJobCarriesTheValuesReadBackOnBothPorts) {
    Rig usb(MODEL_HV_2120NWB, PORT_USB, PowerFamily::HV2100);
    ASSERT_TRUE(usb.write({{NET_WLAN_SSID, "Office"},
                           {NET_PASSPHRASE, "passw0rd!"},
                           {NET_STATIC_IPV4ADDRESS, "192.168.1.20"}}));
    ASSERT_TRUE(usb.waitForJobs(1));
    // Texts and addresses are both stored as dashed hex bytes: "O" is 4f, "!" is 21, and the 20
    // that ends the address is 14.
    EXPECT_EQ(usb.pjl("458877"), "4f-66-66-69-63-65");
    EXPECT_EQ(usb.pjl("458890"), "70-61-73-73-77-30-72-64-21");
    EXPECT_EQ(usb.pjl("458967.2"), "c0-a8-01-14");

    // An independent parser reads the same from the job's PJL lines.
    const std::vector<std::uint8_t> job = usb.printer.received();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("nuvex-setting-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Closed at the end of the statement, so the bytes are on disk when the script starts.
    std::ofstream(dir / "job.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(job.data()), std::streamsize(job.size()));
    std::ofstream(dir / "expected.txt")
        << "text\t458877\tOffice\ntext\t458890\tpassw0rd!\nipv4\t458967.2\t192.168.1.20\n";
    const std::string command =
        "/usr/bin/python3 '" + (std::filesystem::path(NUVEX_TEST_SOURCE_DIR) / "pjl_lines.py").string() +
        "' '" + (dir / "job.bin").string() + "' '" + (dir / "expected.txt").string() + "'";
    // system gives 0 only if the command ran and the script left with code 0, so a missing
    // interpreter fails the check too.
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::filesystem::remove_all(dir);

    bool ok = false;
    EXPECT_EQ(usb.read({NET_WLAN_SSID, NET_STATIC_IPV4ADDRESS}, ok),
              (std::vector<std::string>{"Office", "192.168.1.20"}));
    EXPECT_TRUE(ok);

    Rig net(MODEL_HV_2120NWB, PORT_NET, PowerFamily::HV2100);
    // This Rig has an emulator of its own with nothing stored, so the values the USB job left are
    // copied over before the network read.
    net.config.set("458877", usb.pjl("458877"));
    net.config.set("458967.2", usb.pjl("458967.2"));
    EXPECT_EQ(net.read({NET_WLAN_SSID, NET_STATIC_IPV4ADDRESS}, ok),
              (std::vector<std::string>{"Office", "192.168.1.20"}));
    EXPECT_TRUE(ok);
}

// Refused values fail the batch before anything is sent.
TEST(PrinterSettingWrite, RefusalsSendNoJob) {
    // One batch and its fate. A null log means that the log is not checked for that row.
    struct Case {
        Pairs list;
        bool accepted;
        const char* log;
    };
    const std::string s32(32, 's'), s33(33, 's');
    // The rows sit on both sides of each limit: a passphrase has 8 to 63 characters, a network
    // name or node name at most 32. The boot method is matched as text, so "03" is refused
    // although it equals 3, while the channel is parsed as a number and may start with a blank.
    // 99999999999 does not fit a 32-bit integer.
    const Case cases[] = {
        {{{NET_PASSPHRASE, std::string(7, 'p')}}, false, "NET_PASSPHRASE ERROR_INVALID_PARAMETER"},
        {{{NET_PASSPHRASE, std::string(64, 'p')}}, false, "NET_PASSPHRASE ERROR_INVALID_PARAMETER"},
        {{{NET_PASSPHRASE, std::string(8, 'p')}}, true, nullptr},
        {{{NET_PASSPHRASE, std::string(63, 'p')}}, true, nullptr},
        {{{NET_WLAN_SSID, s33}}, false, nullptr},
        {{{NET_WLAN_SSID, s32}}, true, nullptr},
        {{{NET_WLAN_WEP_KEY, "123456789012"}}, false, nullptr},
        {{{NET_NODENAME, s33}}, false, nullptr},
        {{{NET_NODENAME, s32}}, true, nullptr},
        {{{NET_IPV4_BOOTMETHOD, "4"}}, false, "NET_IPV4_BOOTMETHOD ERROR_INVALID_PARAMETER"},
        {{{NET_IPV4_BOOTMETHOD, "03"}}, false, "NET_IPV4_BOOTMETHOD ERROR_INVALID_PARAMETER"},
        {{{NET_IPV4_BOOTMETHOD, "x"}}, false, "NET_IPV4_BOOTMETHOD ERROR_INVALID_PARAMETER"},
        {{{NET_IPV4_BOOTMETHOD, "3"}}, true, nullptr},
        // An integer setting takes a number, not what toInt makes of a text.
        {{{NET_CHANNEL, "x"}}, false, "setIntData ERROR_INVALID_PARAMETER"},
        {{{NET_USED_IPV6, "yes"}}, false, "setIntData ERROR_INVALID_PARAMETER"},
        {{{NET_COMMUNICATION_MODE, "1 or 2"}}, false, "setIntData ERROR_INVALID_PARAMETER"},
        {{{NET_PRIORITY_IPV6, "99999999999"}}, false, "setIntData ERROR_INVALID_PARAMETER"},
        {{{NET_PRIORITY_IPV6, "-1"}}, true, nullptr},
        {{{NET_CHANNEL, " 11"}}, true, nullptr},
        {{{NET_WIRELESS_ON_BOOT, "3"}}, false, "setWirelessOnBoot ERROR_INVALID_PARAMETER3"},
        {{{NET_STATIC_IPV4ADDRESS, "192.168.1"}}, false, nullptr},
        {{{NET_STATIC_IPV4ADDRESS, "192.168.1.300"}}, false, nullptr},
        {{{NET_STATIC_IPV4ADDRESS, "192.168..20"}}, false, nullptr},
        {{{NET_USER_ID, std::string(65, 'u')}}, false, "NET_USER_ID ERROR_INVALID_PARAMETER"},
        {{{NET_PASSWORD, s33}}, false, "NET_PASSWORD ERROR_INVALID_PARAMETER"},
        // Texts sent as they stand must stay one whole value of their line.
        {{{NET_PASSWORD, "secret="}}, false, nullptr},
        {{{NET_NODENAME, "node="}}, false, nullptr},
        {{{NET_USER_ID, "user\x1b%-12345X\x1biUx"}}, false, nullptr},
        {{{NET_PASSWORD, "=pa=ss;x\t"}}, true, nullptr},
        // A key of 10 or 26 characters goes in the hexadecimal form.
        {{{NET_WLAN_WEP_KEY, "zzzzzzzzzz"}}, false, nullptr},
        {{{NET_WLAN_WEP_KEY, "0a1b2c3d4="}}, false, nullptr},
        {{{NET_WLAN_WEP_KEY, "0A1B2C3D4E5F60718293A4B5C6"}}, true, nullptr},
        // The last identifier's failure fails the whole batch.
        {{{NET_WLAN_SSID, "fine"}, {NET_CHANNEL, "11"}, {NET_PASSPHRASE, "short"}}, false, nullptr},
    };
    for (const Case& c : cases) {
        // A new Rig for each row starts with an empty log and no jobs, so the counts below belong
        // to this row alone.
        Rig rig(MODEL_HV_2120NWB, PORT_USB, PowerFamily::HV2100);
        // Names the last pair, which is the one under test in a batch of several.
        const std::string what = std::to_string(c.list.back().first) + " '" + c.list.back().second + "'";
        EXPECT_EQ(rig.write(c.list), c.accepted) << what;
        if (c.accepted) {
            EXPECT_TRUE(rig.waitForJobs(1)) << what;
            continue;
        }
        EXPECT_EQ(PrinterStatus::error_code_, ERROR_INVALID_PARAMETER) << what;
        // Gives a job that was sent by mistake time to arrive before the count is checked.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(rig.config.jobsApplied(), 0u) << what;
        if (c.log) {
            EXPECT_TRUE(logged(c.log)) << what;
        }
    }
}

// An IPv6 address in any of its text forms reaches the printer as its sixteen
// bytes; a text that names no address is refused and queues nothing.
TEST(PrinterSettingWrite, IPv6TextFormsGiveTheWholeAddress) {
    // The error has a column of its own because refusals differ: nine groups end in
    // ERROR_COMMUNICATION, the other refused texts in ERROR_INVALID_PARAMETER.
    struct Case {
        const char* text;
        const char* bytes;  // the address in hex; nullptr when refused
        ErrorCode error;
    };
    const Case cases[] = {
        {"2001:0db8:0000:0000:0000:0000:0000:0001", "20010db8000000000000000000000001", ERROR_NONE},
        {"fe80::1", "fe800000000000000000000000000001", ERROR_NONE},
        {"::1", "00000000000000000000000000000001", ERROR_NONE},
        {"fe80::", "fe800000000000000000000000000000", ERROR_NONE},
        {"::", "00000000000000000000000000000000", ERROR_NONE},
        {"2001:DB8::A:b", "20010db80000000000000000000a000b", ERROR_NONE},
        {"fe80::211:22ff:fe33:4455%eth0", "fe80000000000000021122fffe334455", ERROR_NONE},
        {"::ffff:192.168.1.1", "00000000000000000000ffffc0a80101", ERROR_NONE},
        {"fe80:1", nullptr, ERROR_INVALID_PARAMETER},
        {"1::2::3", nullptr, ERROR_INVALID_PARAMETER},
        {"1:2:3:4:5:6:7:8:9", nullptr, ERROR_COMMUNICATION},
        // Groups as written, with "." between them, stay accepted; a group that
        // is no 16-bit hex number is refused rather than cut or read as 0.
        {"fe80.0.0.0.0.0.0.1", "fe800000000000000000000000000001", ERROR_NONE},
        {"1:2:3:4:5:6:7:10000", nullptr, ERROR_INVALID_PARAMETER},
        {"1:2:3:4:5:6:7:zz", nullptr, ERROR_INVALID_PARAMETER},
        {"1:2:3:4:5:6:7: 8", nullptr, ERROR_INVALID_PARAMETER},
    };
    // The printer's two lines of a 16-byte value: 8 bytes and "=", then "=" and the other 8.
    auto lines = [](const std::string& key, const std::string& hex) {
        std::string dashed[2];
        // Byte i is the two digits at 2 * i, and i / 8 picks the line. The first byte of each half
        // gets no dash here; the second line brings its own in "=-". For fe80::1 the halves are
        // fe-80-00-00-00-00-00-00 and 00-00-00-00-00-00-00-01.
        for (int i = 0; i < 16; ++i) dashed[i / 8] += (i % 8 ? "-" : "") + hex.substr(2 * size_t(i), 2);
        const std::string head = "@PJL DEFAULT OBJTVNET=\"" + key + ":";
        return head + dashed[0] + "=\"\r\n" + head + "=-" + dashed[1] + "\"\r\n";
    };
    // Has no observer: setBinaryData only fills the queue, which can be compared without a
    // printer.
    PrinterSetting facade(PORT_USB, nullptr, MODEL_HV_2120NWB);
    for (const Case& c : cases) {
        // Runs each text through two address settings, so the same splitting is checked under a
        // long and a short key.
        for (auto [id, key] : {std::pair{DCID_IPv6StaticAddress, "458989.2.1"},
                               std::pair{DCID_PrimaryDNSIPv6Address, "458991.2"}}) {
            // The batch grows with each accepted call, so without clearing it would still hold the
            // lines of the row before.
            facade.connection().clearsetData();
            PrinterStatus::error_code_ = ERROR_NONE;
            EXPECT_EQ(facade.setBinaryData(id, c.text), c.bytes != nullptr) << c.text;
            EXPECT_EQ(PrinterStatus::error_code_, c.error) << c.text;
            // A refused text must leave the queue empty, not hold a first half.
            EXPECT_EQ(facade.connection().pjlBatch(), c.bytes ? lines(key, c.bytes) : "") << c.text;
        }
    }

    // Stored whole by the printer, the compressed address reads back in full.
    Rig rig(MODEL_HV_2120NWB, PORT_USB, PowerFamily::HV2100);
    ASSERT_TRUE(rig.write({{NET_STATIC_IPV6ADDRESS, "fe80::1"}}));
    ASSERT_TRUE(rig.waitForJobs(1));
    bool ok = false;
    EXPECT_EQ(rig.read({NET_STATIC_IPV6ADDRESS}, ok),
              std::vector<std::string>{"fe80:0000:0000:0000:0000:0000:0000:0001"});
    EXPECT_TRUE(ok);
}

TEST(PrinterSettingWrite, WepKeyFormsFollowTheKeyLength) {
    // Ten characters are read as hex digits and give five bytes, with size 1 and form 1. Thirteen
    // characters are sent as their codes, "1" as 31, with size 2 and form 2.
    for (const auto& [key, size, form, value] :
         {std::tuple{"0a1b2c3d4e", "1", "1", "0a-1b-2c-3d-4e"},
          std::tuple{"13charWEPkey!", "2", "2", "31-33-63-68-61-72-57-45-50-6b-65-79-21"}}) {
        Rig rig(MODEL_HV_2120NWB, PORT_USB, PowerFamily::HV2100);
        ASSERT_TRUE(rig.write({{NET_WLAN_WEP_KEY, key}}));
        ASSERT_TRUE(rig.waitForJobs(1));
        EXPECT_EQ(rig.pjl("458885"), "1");
        EXPECT_EQ(rig.pjl("458887.1"), size);
        EXPECT_EQ(rig.pjl("458888.1"), form);
        EXPECT_EQ(rig.pjl("458889.1"), value);
        // The facade remembers which form the last key took, and it must agree with the form that
        // was sent.
        EXPECT_EQ(rig.facade.hexWEPKey(), form[0] == '1');
    }
}

TEST(PrinterSettingTables, AuthenticationMethodAndWirelessMode) {
    Rig rig(MODEL_MZ_730, PORT_USB, PowerFamily::MZ7);
    // One method spreads over two stored keys: 9 becomes 16 under 458881 and 2 under 459337. The
    // read has to find the pair again to give 9.
    ASSERT_TRUE(rig.write({{NET_AUTHENTICATION_METHOD, "9"}}));
    ASSERT_TRUE(rig.waitForJobs(1));
    EXPECT_EQ(rig.pjl("458881"), "16");
    EXPECT_EQ(rig.pjl("459337"), "2");
    bool ok = false;
    EXPECT_EQ(rig.read({NET_AUTHENTICATION_METHOD}, ok), std::vector<std::string>{"9"});
    EXPECT_TRUE(ok);
    // A method outside the table is refused; the printer keeps method 9.
    for (const char* unknown : {"14", "-1", "x", "09"}) {
        EXPECT_FALSE(rig.write({{NET_AUTHENTICATION_METHOD, unknown}})) << unknown;
        EXPECT_EQ(PrinterStatus::error_code_, ERROR_INVALID_PARAMETER) << unknown;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Still the one job from the start of the test, so none of the refused methods reached the
    // printer.
    EXPECT_EQ(rig.config.jobsApplied(), 1u);
    EXPECT_EQ(rig.pjl("458881"), "16");
    EXPECT_EQ(rig.pjl("459337"), "2");
    rig.config.set("458881", "16");
    // 16 together with 9 is no pair of the table, so the read fails instead of settling for the
    // half that matches.
    rig.config.set("459337", "9");
    rig.read({NET_AUTHENTICATION_METHOD}, ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(logged("NET_AUTHENTICATION_METHOD ERROR_INVALID_PARAMETER2"));

    // Wireless mode: MZ-730 has the Wi-Fi Direct half (0x10), MZ-510Ai not.
    struct Mode {
        Model model;
        const char* value;
        const char* wlan;
        // The byte stored under wfd.enable, as opposed to the text forms around it.
        std::uint8_t direct;
        const char* readBack;
    };
    // A mode sets two things, the wireless LAN and Wi-Fi Direct. Mode 2 switches the LAN off and
    // sends 2 for the direct half on MZ-730 but 1 on MZ-510Ai; mode 3 sends 1 for both; mode 0
    // sends 0 for both.
    for (const Mode& m : {Mode{MODEL_MZ_730, "2", "0", 2, "2"}, Mode{MODEL_MZ_730, "3", "1", 1, "3"},
                          Mode{MODEL_MZ_730, "0", "0", 0, "0"}, Mode{MODEL_MZ_510Ai, "2", "0", 1, "2"},
                          Mode{MODEL_MZ_510Ai, "1", "1", 0, "1"}}) {
        Rig r(m.model, PORT_USB);
        ASSERT_TRUE(r.write({{NET_WIRELESS_MODE, m.value}}));
        ASSERT_TRUE(r.waitForJobs(1));
        EXPECT_EQ(r.pjl("459138.2"), m.wlan) << m.value;
        // A one-character string is built because the byte may be zero, which a C string could not
        // hold.
        EXPECT_EQ(r.config.escapeSettings().at("wfd.enable"), std::string(1, char(m.direct))) << m.value;
        EXPECT_EQ(r.read({NET_WIRELESS_MODE}, ok), std::vector<std::string>{m.readBack}) << m.value;
    }
    // Wi-Fi Direct on with the wireless LAN off is no mode: the value stays empty.
    Rig r(MODEL_MZ_730, PORT_USB);
    // Put straight into the store, because no write through the facade gives this combination on
    // MZ-730.
    r.config.set("459138.2", "0");
    r.config.setEscape("wfd.enable", std::string(1, '\x01'));
    EXPECT_EQ(r.read({NET_WIRELESS_MODE}, ok), std::vector<std::string>{""});
    EXPECT_TRUE(ok);
    // A broken answer about the wireless LAN fails the read instead of giving a mode.
    for (const Model model : {MODEL_MZ_730, MODEL_MZ_510Ai}) {
        Rig broken(model, PORT_USB);
        // Makes the emulator answer for another key. Both models are tried because they read the
        // direct half differently.
        broken.config.setEchoOtherKey(true);
        EXPECT_EQ(broken.read({NET_WIRELESS_MODE}, ok), std::vector<std::string>{""}) << model;
        EXPECT_FALSE(ok) << model;
        EXPECT_EQ(PrinterStatus::error_code_, ERROR_COMMUNICATION) << model;
    }
}

TEST(PrinterSettingTables, IPv6AddressListOnEveryPort) {
    // The same three addresses in the form the printer stores and in the form the facade returns.
    const std::string v6[3] = {"fe-80-00-00-00-00-00-00-02-11-22-ff-fe-33-44-55",
                               "20-01-0d-b8-00-00-00-00-00-00-00-00-00-00-00-01",
                               "20-01-0d-b8-00-00-00-00-00-00-00-00-00-00-00-02"};
    const std::string text[3] = {"fe80:0000:0000:0000:0211:22ff:fe33:4455",
                                 "2001:0db8:0000:0000:0000:0000:0000:0001",
                                 "2001:0db8:0000:0000:0000:0000:0000:0002"};
    for (Port port : {PORT_USB, PORT_NET}) {
        for (int count : {3, 1, 0}) {
            Rig rig(MODEL_HV_2120NWB, port, PowerFamily::HV2100);
            // 458983.2 holds the number of addresses. All three are stored each time, so the
            // counts 1 and 0 show that the read goes by the number and not by what it finds.
            rig.config.set("458983.2", std::to_string(count));
            for (int i = 0; i < 3; ++i) rig.config.set("458985.2." + std::to_string(i + 1), v6[i]);
            std::string expected;
            // Addresses are joined by commas with none at the end; a count of 0 gives an empty
            // text and still succeeds.
            for (int i = 0; i < count; ++i) expected += (i ? "," : "") + text[i];
            bool ok = false;
            EXPECT_EQ(rig.read({NET_IPV6ADDRESS_LIST}, ok), std::vector<std::string>{expected}) << count;
            EXPECT_TRUE(ok);
        }
    }
    // Another interface than 2 is not served.
    Rig rig(MODEL_HV_2120NWB, PORT_USB, PowerFamily::HV2100);
    // Filled beforehand to show that a refused interface leaves the caller's text alone.
    std::string list = "kept";
    EXPECT_FALSE(rig.facade.getIPv6AddressList(list, 1));
    EXPECT_EQ(list, "kept");
}

TEST(PrinterSettingTables, WiFiDirectBluetoothAndPrintValues) {
    Rig rig(MODEL_MZ_730, PORT_USB, PowerFamily::MZ7);
    struct Write {
        Pairs list;
        bool accepted;
    };
    // Through the list a direct name may have 25 characters and a direct key 63. Cut to 8 bits,
    // 256 would be speed 0, 257 speed 1, and 254 density -2, so such numbers must be refused
    // before any narrowing.
    for (const Write& w : {Write{{{WIRELESSDIRECT_SSID, std::string(25, 'w')}}, true},
                           Write{{{WIRELESSDIRECT_SSID, std::string(26, 'w')}}, false},
                           Write{{{WIRELESSDIRECT_KEY, std::string(63, 'k')}}, true},
                           Write{{{WIRELESSDIRECT_KEY, std::string(64, 'k')}}, false},
                           Write{{{BT_BOOTMODE, "3"}}, false}, Write{{{BT_RECONNECTION, "2"}}, false},
                           Write{{{PRINT_SPEED, "4"}}, false}, Write{{{PRINT_JPEG_HALFTONE, "2"}}, true},
                           // No byte holds these: cut to 8 bits they would name another setting.
                           Write{{{PRINT_SPEED, "256"}}, false}, Write{{{PRINT_SPEED, "257"}}, false},
                           Write{{{PRINT_SPEED, "fast"}}, false}, Write{{{PRINT_DENSITY, "254"}}, false},
                           Write{{{PRINT_DENSITY, "-1x"}}, false}})
        EXPECT_EQ(rig.write(w.list), w.accepted) << w.list[0].first << " " << w.list[0].second.size();
    {
        // Bits a print mask lacks skip their pairs unchecked (MZ-730 has no JPEG
        // halftoning above, MZ-910Ai no speed).
        Rig mz(MODEL_MZ_910Ai, PORT_USB);
        EXPECT_TRUE(mz.write({{PRINT_SPEED, "9"}}));
    }
    // The single setters have wider limits than the list: 32 characters for the name and 64 for
    // the key.
    EXPECT_TRUE(rig.facade.setWFDStaticSSID(std::string(32, 'w')));
    EXPECT_FALSE(rig.facade.setWFDStaticSSID(std::string(33, 'w')));
    EXPECT_TRUE(rig.facade.setWFDStaticKey(std::string(64, 'k')));
    EXPECT_FALSE(rig.facade.setWFDStaticKey(std::string(65, 'k')));
    for (const char* bad : {"3", "10", ""}) EXPECT_FALSE(rig.facade.setWFDenable(bad)) << bad;

    // Values as the printer receives them.
    struct Sent {
        int id;
        const char* value;
        const char* name;
        int stored;
    };
    // What is stored often differs from the text. Density is offset by 128, so -3 is stored as 125
    // and 2 as 130. Reconnection is stored one higher. Only the exact text "0" turns
    // discoverability off, so "00" stores 1.
    for (const Sent& s :
         {Sent{WIRELESSDIRECT_KEY_CREATE_MODE, "2", "wfd.auto", 1},
          Sent{WIRELESSDIRECT_KEY_CREATE_MODE, "0", "wfd.auto", 0},
          Sent{BT_ISDISCOVERABLE, "00", "bt.visibility", 1}, Sent{BT_ISDISCOVERABLE, "0", "bt.visibility", 0},
          Sent{BT_RECONNECTION, "0", "bt.reconnect", 1}, Sent{BT_RECONNECTION, "1", "bt.reconnect", 2},
          Sent{BT_BOOTMODE, "2", "bt.onboot", 2}, Sent{PRINT_SPEED, "3", "speed", 3},
          Sent{PRINT_SPEED, " 0", "speed", 0}, Sent{PRINT_DENSITY, "-3", "density", 125},
          Sent{PRINT_DENSITY, "2", "density", 130}}) {
        // One Rig per row, so the stored byte cannot come from an earlier write.
        Rig r(MODEL_MZ_730, PORT_USB, PowerFamily::MZ7);
        ASSERT_TRUE(r.write({{s.id, s.value}})) << s.name << " " << s.value;
        ASSERT_TRUE(r.waitForJobs(1));
        // Without the cast, a byte such as 130 would be negative where char is signed and would
        // not match.
        EXPECT_EQ(std::uint8_t(r.config.escapeSettings().at(s.name)[0]), s.stored)
            << s.name << " " << s.value;
    }
    EXPECT_FALSE(rig.facade.setDensity("200"));
    EXPECT_EQ(PrinterStatus::error_code_, ERROR_INVALID_PARAMETER);

    // JPEG defaults on a model whose print mask has them.
    {
        Rig fy(MODEL_FY_453, PORT_USB, PowerFamily::FY);
        // The same pair was accepted on MZ-730, whose mask skips it. FY-453 has the setting, so
        // here the value is checked and refused.
        EXPECT_FALSE(fy.write({{PRINT_JPEG_HALFTONE, "2"}}));
        EXPECT_EQ(PrinterStatus::error_code_, ERROR_INVALID_PARAMETER);
        for (const char* bad : {"abc", "256"}) {
            EXPECT_FALSE(fy.write({{PRINT_JPEG_HALFTONE, bad}})) << bad;
            EXPECT_FALSE(fy.write({{PRINT_JPEG_SCALE, bad}})) << bad;
            EXPECT_EQ(PrinterStatus::error_code_, ERROR_INVALID_PARAMETER);
        }
        EXPECT_FALSE(fy.write({{PRINT_DENSITY, "266"}}));
        // The refused writes before this sent no job, so this batch is the first the emulator
        // applies.
        ASSERT_TRUE(fy.write({{PRINT_JPEG_HALFTONE, "0"}, {PRINT_JPEG_SCALE, "1"}, {PRINT_DENSITY, "10"}}));
        ASSERT_TRUE(fy.waitForJobs(1));
        EXPECT_EQ(fy.config.escapeSettings().at("jpeg.half"), std::string(1, '\0'));
        // The top density 10 is not stored as 128 + 10 = 138 but as ff, and still reads back as
        // "10".
        EXPECT_EQ(fy.config.escapeSettings().at("density"), std::string(1, '\xff'));
        bool ok = false;
        EXPECT_EQ(fy.read({PRINT_JPEG_HALFTONE, PRINT_JPEG_SCALE, PRINT_DENSITY}, ok),
                  (std::vector<std::string>{"0", "1", "10"}));
        EXPECT_TRUE(ok);
        // A scale of 2 is outside what the read accepts, so a bad value from the printer is
        // reported instead of passed on.
        fy.config.setEscape("jpeg.scale", std::string(1, '\x02'));
        fy.read({PRINT_JPEG_SCALE}, ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(PrinterStatus::error_code_, ERROR_INVALID_PARAMETER);
    }

    // Reads mapped back.
    rig.config.setEscape("bt.reconnect", std::string(1, '\x02'));
    // Read with the offset taken off again: 126 - 128 = -2.
    rig.config.setEscape("density", std::string(1, char(126)));
    rig.config.setEscape("speed", std::string(1, '\x05'));
    rig.config.setEscape("bt.visibility", std::string(1, '\x02'));
    std::string v;
    // The stored 2 comes back as "1", the reverse of the step of one in the write.
    EXPECT_TRUE(rig.facade.getBluetoothReconnection(v));
    EXPECT_EQ(v, "1");
    EXPECT_TRUE(rig.facade.getDensity(v));
    EXPECT_EQ(v, "-2");
    EXPECT_FALSE(rig.facade.getSpeed(v));
    EXPECT_EQ(PrinterStatus::error_code_, ERROR_INVALID_PARAMETER);
    // Differs from the other failed reads: the unexpected value 2 is still handed out, and the
    // error is ERROR_COMMUNICATION.
    EXPECT_FALSE(rig.facade.getBTVisibility(v));
    EXPECT_EQ(v, "2");
    EXPECT_EQ(PrinterStatus::error_code_, ERROR_COMMUNICATION);

    // The boot mode's command: the FY form on FY-453 and MZ-730, the wireless
    // state at power-on on MZ-910Ai.
    for (const auto& [model, family, name] :
         {std::tuple{MODEL_FY_453, PowerFamily::FY, "bt.onboot"},
          std::tuple{MODEL_MZ_730, PowerFamily::MZ7, "bt.onboot"},
          std::tuple{MODEL_MZ_910Ai, PowerFamily::Other, "wireless.onboot"}}) {
        Rig r(model, PORT_USB, family);
        ASSERT_TRUE(r.write({{BT_BOOTMODE, "1"}}));
        ASSERT_TRUE(r.waitForJobs(1));
        // The presence of the name shows which command was used; the value follows from the read
        // below.
        EXPECT_EQ(r.config.escapeSettings().count(name), 1u) << name;
        bool ok = false;
        EXPECT_EQ(r.read({BT_BOOTMODE}, ok), std::vector<std::string>{"1"}) << name;
    }
}

TEST(PrinterSettingTables, PinCodeFlags) {
    struct Flags {
        Pairs list;
        // The mode byte expected at the end of the queued command.
        std::uint8_t mode;
    };
    Rig rig(MODEL_MZ_730, PORT_USB, PowerFamily::MZ7);
    // Enable "1" gives mode 2, "0" gives 0, and another value gives 1, as does an option "0" by
    // itself. An option "1" leaves the enabled or disabled mode as it is, and of two enable
    // entries the later one counts.
    for (const Flags& f :
         {Flags{{{BT_PINCODE_ENABLE, "1"}}, 2}, Flags{{{BT_PINCODE_ENABLE, "0"}}, 0},
          Flags{{{BT_PINCODE_ENABLE, "7"}}, 1}, Flags{{{BT_PINCODE_OPTION, "0"}}, 1},
          Flags{{{BT_PINCODE_ENABLE, "0"}, {BT_PINCODE_OPTION, "1"}}, 0},
          Flags{{{BT_PINCODE_ENABLE, "0"}, {BT_PINCODE_ENABLE, "1"}, {BT_PINCODE_OPTION, "1"}}, 2}}) {
        std::vector<int> ids;
        std::vector<std::string> values;
        for (const auto& [id, value] : f.list) ids.push_back(id), values.push_back(value);
        // The PIN flags are only queued here, so the last command must go before the next is
        // measured.
        rig.facade.connection().clearsetData();
        ASSERT_TRUE(rig.facade.setBTPinCodeEE(ids.data(), values.data(), int(ids.size())));
        const auto& batch = rig.facade.connection().escapeBatch();
        // The command is nine bytes long and ends with the mode, hence index 8. The size check
        // comes first so that the index is within the batch.
        ASSERT_EQ(batch.size(), 9u);
        EXPECT_EQ(batch[8], f.mode);
    }
    rig.facade.connection().clearsetData();
    const int other[1] = {30};
    const std::string value[1] = {"1"};
    // A list without any PIN setting is refused and queues no command.
    EXPECT_FALSE(rig.facade.setBTPinCodeEE(other, value, 1));
    EXPECT_EQ(PrinterStatus::error_code_, ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(rig.facade.connection().escapeBatch().empty());
}

TEST(PrinterSettingConventions, BatchEdgesStatusAndPartialReads) {
    Rig rig(MODEL_MZ_730, PORT_USB, PowerFamily::MZ7);
    // A count of 0 allows null arrays. The batch is still sent and counts as a job, only without a
    // reset.
    ASSERT_TRUE(rig.facade.setPrinterSetting(nullptr, nullptr, 0));
    ASSERT_TRUE(rig.waitForJobs(1));
    EXPECT_FALSE(rig.config.resetSeen());
    // The unknown identifiers 0 and 41 do not fail the write, and the empty text is skipped, so
    // nothing is stored for the network name.
    ASSERT_TRUE(rig.write({{PRINTER_RESET, "1"}, {0, "zero"}, {41, "x"}, {NET_WLAN_SSID, ""}}));
    ASSERT_TRUE(rig.waitForJobs(2));
    EXPECT_TRUE(rig.config.resetSeen());
    EXPECT_EQ(rig.pjl("458877"), "<none>");
    bool ok = false;
    // Stored in dashed hex, where 41 is "A". It has nothing to do with the identifier 41 in the
    // list below.
    rig.config.set("458877", "41");
    EXPECT_EQ(rig.read({0, 41, NET_WLAN_SSID}, ok), (std::vector<std::string>{"", "", "A"}));
    EXPECT_TRUE(ok);

    // A read failing half-way keeps what it read before.
    rig.config.set("458878", "2");
    // 458879, the channel, has no stored value, so the read stops there: the mode before it stays
    // "2", and the rest is already cleared from "stale" to empty.
    const auto values = rig.read({NET_COMMUNICATION_MODE, NET_CHANNEL, NET_ENCRYPTIONMODE}, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(values, (std::vector<std::string>{"2", "", ""}));

    // A cover open: the cancel command goes out, nothing else.
    rig.setStatus(0x10);
    // Marks where this write's bytes begin, so that the tail below holds none of the earlier jobs.
    const std::size_t before = rig.printer.received().size();
    // The error bit in the status reply stops the write before its job goes out, and the error
    // code names the cause.
    EXPECT_FALSE(rig.write({{NET_WLAN_SSID, "Office"}}));
    EXPECT_EQ(PrinterStatus::error_code_, ERROR_COVER_OPEN);
    // The cancel command is answered by nothing the test could wait for, so it gets a short pause
    // to arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto got = rig.printer.received();
    // After the status request: the invalidate zeros and the model's cancel (ESC @ here).
    const std::vector<std::uint8_t> tail(got.begin() + long(before), got.end());
    ASSERT_GE(tail.size(), 3u);
    // The zeros come before the cancel command, so it is enough to find one in the tail and
    // compare the last two bytes.
    EXPECT_NE(std::find(tail.begin(), tail.end(), 0), tail.end());
    EXPECT_EQ(std::vector<std::uint8_t>(tail.end() - 2, tail.end()), (std::vector<std::uint8_t>{0x1B, 0x40}));
    // The count is still that of the two batches sent earlier in this test.
    EXPECT_EQ(rig.config.jobsApplied(), 2u);
}

TEST(PrinterSettingConventions, CancelFromAnotherThreadStopsTheBatch) {
    Rig rig(MODEL_MZ_730, PORT_USB, PowerFamily::MZ7);
    rig.config.set("458878", "1");
    rig.config.set("458879", "2");
    rig.config.set("458880", "3");
    // With 150 ms per answer the three reads end near 150, 300 and 450 ms. The cancel at 350 ms
    // thus falls into the third, after the first value is in and before the last can be.
    rig.config.setAnswerDelay(150);
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(350));
        rig.facade.cancel();
    });
    bool ok = true;
    const auto values = rig.read({NET_COMMUNICATION_MODE, NET_CHANNEL, NET_ENCRYPTIONMODE}, ok);
    canceller.join();
    EXPECT_FALSE(ok);
    EXPECT_EQ(PrinterStatus::error_code_, ERROR_CANCELLED);
    // The middle value is left unchecked, because whether it is complete depends on timing.
    EXPECT_EQ(values[0], "1");
    EXPECT_EQ(values[2], "");

    // A write cancelled while the status reply is delayed sends no job.
    std::thread late([&] {
        // 60 ms lies inside the 150 ms by which the status reply is held back, so the cancel comes
        // before the job could be sent. It also shows that the earlier cancel did not stay in
        // force in a way that hides a new one.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        rig.facade.cancel();
    });
    EXPECT_FALSE(rig.write({{NET_WLAN_SSID, "Office"}, {NET_CHANNEL, "11"}}));
    late.join();
    EXPECT_EQ(PrinterStatus::error_code_, ERROR_CANCELLED);
    // Longer than the answer delay, so a job sent in spite of the cancel would have been counted
    // by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(rig.config.jobsApplied(), 0u);
}

// Every setting both written and read comes back equal, over USB and the network.
TEST(PrinterSettingRoundTrip, EveryCategoryOnTwoModels) {
    // One list serves both models and both ports; pairs a model lacks are skipped by its masks.
    // The keys, the passphrase, the user name and the password are written too but left out of the
    // list that is read back.
    const Pairs common = {
        {NET_WIRELESS_ON_BOOT, "1"},
        {NET_WIRELESS_MODE, "3"},
        {NET_NODENAME, "label-printer"},
        {NET_COMMUNICATION_MODE, "2"},
        {NET_WLAN_SSID, "Office"},
        {NET_CHANNEL, "11"},
        {NET_AUTHENTICATION_METHOD, "11"},
        {NET_ENCRYPTIONMODE, "4"},
        {NET_WLAN_WEP_KEY, "0a1b2c3d4e"},
        {NET_PASSPHRASE, "passw0rd!"},
        {NET_USER_ID, "user@site"},
        {NET_PASSWORD, "Enterprise-pw"},
        {NET_IPV4_BOOTMETHOD, "3"},
        {NET_STATIC_IPV4ADDRESS, "192.168.1.20"},
        {NET_IPV4_SUBNET_MASK, "255.255.255.0"},
        {NET_IPV4_GATEWAY, "192.168.1.1"},
        {NET_IPV4_DNS_METHOD, "1"},
        {NET_PRIMARY_DNS_IPV4ADDRESS, "192.168.1.2"},
        {NET_SECOND_DNS_IPV4ADDRESS, "192.168.1.3"},
        {NET_USED_IPV6, "1"},
        {NET_PRIORITY_IPV6, "0"},
        {NET_IPV6_BOOTMETHOD, "1"},
        {NET_STATIC_IPV6ADDRESS, "fe80:0000:0000:0000:0211:22ff:fe33:4455"},
        {NET_PRIMARY_DNS_IPV6ADDRESS, "2001:0db8:0000:0000:0000:0000:0000:0001"},
        {WIRELESSDIRECT_KEY_CREATE_MODE, "0"},
        {WIRELESSDIRECT_SSID, "direct-printer"},
        {WIRELESSDIRECT_KEY, "direct-key-123"},
        {BT_ISDISCOVERABLE, "1"},
        {BT_DEVICENAME, "bt-printer"},
        {BT_BOOTMODE, "1"},
        {BT_RECONNECTION, "1"},
        {PRINTER_POWEROFFTIME, "40"},
        {PRINT_JPEG_HALFTONE, "1"},
        {PRINT_JPEG_SCALE, "1"},
        {PRINT_DENSITY, "-2"},
        {PRINT_SPEED, "2"},
    };
    // Read back only what each port's masks read.
    const std::vector<int> readUsb = {NET_WIRELESS_ON_BOOT,
                                      NET_WIRELESS_MODE,
                                      NET_NODENAME,
                                      NET_COMMUNICATION_MODE,
                                      NET_WLAN_SSID,
                                      NET_CHANNEL,
                                      NET_AUTHENTICATION_METHOD,
                                      NET_ENCRYPTIONMODE,
                                      NET_IPV4_BOOTMETHOD,
                                      NET_STATIC_IPV4ADDRESS,
                                      NET_IPV4_SUBNET_MASK,
                                      NET_IPV4_GATEWAY,
                                      NET_IPV4_DNS_METHOD,
                                      NET_PRIMARY_DNS_IPV4ADDRESS,
                                      NET_SECOND_DNS_IPV4ADDRESS,
                                      NET_USED_IPV6,
                                      NET_PRIORITY_IPV6,
                                      NET_IPV6_BOOTMETHOD,
                                      NET_STATIC_IPV6ADDRESS,
                                      NET_PRIMARY_DNS_IPV6ADDRESS,
                                      WIRELESSDIRECT_KEY_CREATE_MODE,
                                      WIRELESSDIRECT_SSID,
                                      BT_ISDISCOVERABLE,
                                      BT_DEVICENAME,
                                      BT_BOOTMODE,
                                      BT_RECONNECTION,
                                      PRINTER_POWEROFFTIME,
                                      PRINT_JPEG_HALFTONE,
                                      PRINT_JPEG_SCALE,
                                      PRINT_DENSITY,
                                      PRINT_SPEED};
    for (const auto& [model, family] :
         {std::pair{MODEL_HV_2120NWB, PowerFamily::HV2100}, std::pair{MODEL_MZ_730, PowerFamily::MZ7}}) {
        for (Port port : {PORT_USB, PORT_NET}) {
            // A fresh emulator each round, so a value read here was written in this round.
            Rig rig(model, port, family);
            ASSERT_TRUE(rig.write(common)) << model << " " << port;
            ASSERT_TRUE(rig.waitForJobs(1)) << (rig.config.errors().empty() ? "" : rig.config.errors()[0]);
            const std::vector<int>& ids = readUsb;
            bool ok = false;
            const auto values = rig.read(ids, ok);
            EXPECT_TRUE(ok) << model << " " << port << " error " << PrinterStatus::error_code_;
            // A setting comes back when the USB masks wrote it and this port's masks read it.
            const PrinterSpec spec = rig.facade.getPrinterSpec();
            // A port missing from a map has no bits at all, which counts as nothing allowed.
            auto mask = [](const std::map<Port, uint32_t>& m, Port p) { return m.count(p) ? m.at(p) : 0u; };
            // Gives for a setting the group, which is an index into maps below, and the bits it
            // needs there. Settings not listed belong to group 0 and need 0x20.
            static const std::map<int, std::pair<int, uint32_t>> bits = {
                {NET_WIRELESS_ON_BOOT, {0, 0x04}},
                {NET_WIRELESS_MODE, {0, 0x08}},
                {NET_NODENAME, {0, 0x40}},
                {WIRELESSDIRECT_SSID, {0, 0x2000}},
                {WIRELESSDIRECT_KEY_CREATE_MODE, {0, 0x2000}},
                {NET_USED_IPV6, {0, 0x03}},
                {NET_PRIORITY_IPV6, {0, 0x03}},
                {NET_IPV6_BOOTMETHOD, {0, 0x03}},
                {NET_STATIC_IPV6ADDRESS, {0, 0x03}},
                {NET_PRIMARY_DNS_IPV6ADDRESS, {0, 0x03}},
                {BT_ISDISCOVERABLE, {1, 0x10}},
                {BT_DEVICENAME, {1, 0x20}},
                {BT_BOOTMODE, {1, 0x200}},
                {BT_RECONNECTION, {1, 0x4000}},
                {PRINTER_POWEROFFTIME, {2, 0x01}},
                {PRINT_JPEG_HALFTONE, {3, 0x1}},
                {PRINT_JPEG_SCALE, {3, 0x2}},
                {PRINT_DENSITY, {3, 0x4}},
                {PRINT_SPEED, {3, 0x8}}};
            // The order must match the group numbers above: network, Bluetooth, power, print.
            const std::map<Port, uint32_t>* maps[4] = {&spec.netSettings, &spec.bluetoothSettings,
                                                       &spec.powerSettings, &spec.printerSettings};
            for (std::size_t i = 0; i < ids.size(); ++i) {
                auto it = std::find_if(common.begin(), common.end(),
                                       [&](const auto& p) { return p.first == ids[i]; });
                auto bit = bits.find(ids[i]);
                const auto [group, need] =
                    bit == bits.end() ? std::pair<int, uint32_t>{0, 0x20} : bit->second;
                // Network settings need 0x20 in both masks on top of their own bits. On HV-2120NWB
                // the network mask 0x63 has 0x20 but not 0x08, so the wireless mode is expected to
                // be empty there although the node name, bit 0x40, comes back.
                const bool both =
                    group == 0 ? (mask(*maps[0], PORT_USB) & 0x20) && (mask(*maps[0], port) & 0x20) : true;
                // All needed bits must be set, so 0x03 asks for both of its bits. The USB mask is
                // checked even on the network port because writes follow it.
                if (!both || (mask(*maps[group], PORT_USB) & need) != need ||
                    (mask(*maps[group], port) & need) != need || !maps[group]->count(port)) {
                    // Empty and not "stale": a setting the masks leave out is cleared by the read.
                    EXPECT_EQ(values[i], "") << model << " port " << port << " id " << ids[i];
                    continue;
                }
                EXPECT_EQ(values[i], it->second) << model << " port " << port << " id " << ids[i];
            }
        }
    }
}

// With the trace hook captured, a full write batch leaves no secret in it.
TEST(PrinterSettingSecrets, FullWriteLeavesNoSecretInTheTrace) {
    Rig rig(MODEL_MZ_730, PORT_USB, PowerFamily::MZ7);
    const std::string passphrase = "Passphrase-0815", wep = "13charWEPkey!", password = "Enterprise-pw",
                      wfdKey = "wfd-static-key-31";
    ASSERT_TRUE(rig.write({{NET_PASSPHRASE, passphrase},
                           {NET_WLAN_WEP_KEY, wep},
                           {NET_PASSWORD, password},
                           {WIRELESSDIRECT_KEY, wfdKey},
                           {NET_WLAN_SSID, "Office"}}));
    // Set outside the list and after its job; only its trace lines matter here.
    ASSERT_TRUE(rig.facade.setBTPinCode("90210"));
    ASSERT_TRUE(rig.waitForJobs(1));
    bool ok = false;
    // Reads add trace lines of their own to those searched below.
    rig.read({NET_WLAN_SSID, WIRELESSDIRECT_SSID, WIRELESSDIRECT_KEY_CREATE_MODE}, ok);
    EXPECT_TRUE(ok);
    // Shows that a secret did reach the printer, without which a clean trace would mean little.
    EXPECT_EQ(rig.config.escapeSettings().at("wfd.key"), wfdKey);
    std::lock_guard<std::mutex> l(logMutex);
    // An empty log would let the loops below pass without comparing anything.
    EXPECT_FALSE(logLines.empty());
    for (const std::string& secret : {passphrase, wep, password, wfdKey, std::string("90210")}) {
        std::string hex;
        char piece[4];
        for (std::size_t i = 0; i < secret.size(); ++i) {
            // Builds the dashed hex form that jobs use, so a trace of the encoded line would be
            // found as well as one of the plain text.
            std::snprintf(piece, sizeof piece, i ? "-%02x" : "%02x", unsigned(std::uint8_t(secret[i])));
            hex += piece;
        }
        for (const std::string& line : logLines) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
            EXPECT_EQ(line.find(hex), std::string::npos) << line;
        }
    }
}

}  // namespace
