/*
 * Drives a configuration session against an emulated printer and checks both ends: what the
 * emulator stored and what the session reads back. Settings are queued on a CWSConnect, leave as
 * one job over the observer's socket, and are applied by the emulator in its own time, so each
 * test polls before it asserts. Reads then take the socket for a USB session and the SNMP agent
 * for a network one.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "ConfigObserver.h"
#include "ConfigPrinter.h"
#include "PrinterEmulator.h"
#include "SdkTestSettings.h"
#include "agent/QSMMIBAgent.h"
#include "common/PrinterStatus.h"
#include "common/WSConnect.h"

namespace {

using configtest::TcpObserver;

// Members are built in the order declared, and the later ones lean on the earlier: the guard's
// callback asks printer_ for its SNMP port, and observer_ needs the print port and agent_. Keep
// the order when adding members.
class ConfigEmulator : public ::testing::Test {
protected:
    printeremu::PrinterEmulator printer_;
    printeremu::ConfigPrinter config_{printer_};
    sdktest::SettingsGuard guard_{[this](QSISettings& s) { s.snmpPort = printer_.snmpPort(); }};
    QSMMIBAgent agent_{std::string("127.0.0.1")};
    TcpObserver observer_{printer_.printPort(), agent_};
};

}  // namespace

TEST_F(ConfigEmulator, JobWrittenThenReadBackByPjlAndSnmp) {
    ASSERT_TRUE(observer_.connected());
    CWSConnect usb(PORT_USB, &observer_, MODEL_MZ_710);
    const std::string name(40, 'n');
    const unsigned char v6[16] = {0xfe, 0x80, 0,    0,    0,    0,    0,    0,
                                  0x02, 0x11, 0x22, 0xff, 0xfe, 0x33, 0x44, 0x55};
    const unsigned char v4[4] = {192, 168, 1, 10};
    ASSERT_TRUE(usb.setIntData("458949", 1));
    ASSERT_TRUE(usb.setIntData("459010", -1));
    ASSERT_TRUE(usb.setStringData("458961.2", name, 64));
    ASSERT_TRUE(usb.setRawStringData("458883", "user@site"));
    ASSERT_TRUE(usb.setBinaryData("458967.2", v4, 4));
    ASSERT_TRUE(usb.setBinaryData("458989.2.1", v6, 16));
    // The true argument asks for a reset with the job, which resetSeen confirms below.
    ASSERT_TRUE(usb.sendSetData(true));
    // Polls for at most 300 times 10 ms, about 3 seconds, and leaves early once the job is
    // applied.
    for (int i = 0; i < 300 && config_.jobsApplied() == 0; ++i) ::usleep(10000);
    ASSERT_EQ(config_.jobsApplied(), 1u) << (config_.errors().empty() ? "" : config_.errors()[0]);
    EXPECT_TRUE(config_.resetSeen());

    int v = 0;
    ASSERT_TRUE(usb.sendGetIntData("459010", v));
    EXPECT_EQ(v, -1);
    std::string s;
    ASSERT_TRUE(usb.sendGetStringData("458961.2", s));
    EXPECT_EQ(s, name);
    ASSERT_TRUE(usb.sendGetRawStringData("458883", s));
    EXPECT_EQ(s, "user@site");
    s.clear();
    // The last argument picks the text form: false gives dotted IPv4, true gives 16-bit hex
    // groups, so the bytes fe 80 read as "fe80".
    ASSERT_TRUE(usb.sendGetBinaryData("458967.2", s, false));
    EXPECT_EQ(s, "192.168.1.10");
    ASSERT_TRUE(usb.sendGetBinaryData("458989.2.1", s, true));
    EXPECT_EQ(s, "fe80:0000:0000:0000:0211:22ff:fe33:4455");

    // A key the printer does not hold is not echoed: the read fails cleanly.
    PrinterStatus::error_code_ = ERROR_NONE;
    EXPECT_FALSE(usb.sendGetIntData("458878", v));
    EXPECT_EQ(PrinterStatus::error_code_, ERROR_COMMUNICATION);

    // The value 1 was written by the USB session, so reading it here shows that both paths share
    // one store.
    CWSConnect net(PORT_NET, &observer_, MODEL_MZ_710);
    v = 0;
    ASSERT_TRUE(net.sendGetIntData("458949", v));
    EXPECT_EQ(v, 1);
    PrinterStatus::error_code_ = ERROR_NONE;
    // An unknown key also fails on the network path, but there the error code stays as it was.
    EXPECT_FALSE(net.sendGetIntData("123456", v));
    EXPECT_EQ(PrinterStatus::error_code_, ERROR_NONE);
}

TEST_F(ConfigEmulator, MalformedJobIsNotApplied) {
    ASSERT_TRUE(observer_.connected());
    config_.set("458949", "0");
    std::string job =
        "\x1b"
        "ia\x01";
    // A long value ends its line with "=" and goes on in a line of the same key that starts with
    // "=". Here the value opened under 458949 goes on under 459010, which makes the job
    // inconsistent.
    const std::string pjl = std::string("\x1b%-12345X@PJL\r\n@PJL DEFAULT OBJTVNET=\"458949:1=\"\r\n") +
                            "@PJL DEFAULT OBJTVNET=\"459010:=2\"\r\n\x1b%-12345X";
    std::string header = "\x1biUO\x10\x37\x42";
    // Appended by itself, because a zero inside the literal would end the string there.
    header += '\0';
    const std::uint32_t length = std::uint32_t(pjl.size());
    // Writes the length lowest byte first: the 94 bytes of PJL give 5e 00 00 00.
    for (int i = 0; i < 4; ++i) header += char(length >> (8 * i));
    header += std::string(4, '\0');
    job += header + pjl +
           std::string(
               "\x1b"
               "ia\xff",
               4);
    ASSERT_TRUE(observer_.sendData(int(job.size()), reinterpret_cast<unsigned char*>(job.data())));
    // Waits for an error instead of a job, since a refused job does not raise jobsApplied.
    for (int i = 0; i < 300 && config_.errors().empty(); ++i) ::usleep(10000);
    ASSERT_EQ(config_.errors().size(), 1u);
    EXPECT_EQ(config_.jobsApplied(), 0u);
    EXPECT_EQ(config_.settings().at("458949"), "0");
}

// Secrets go to the printer in the form its protocol takes, and nowhere else.
TEST_F(ConfigEmulator, SecretsReachThePrinter) {
    ASSERT_TRUE(observer_.connected());
    CWSConnect usb(PORT_USB, &observer_, MODEL_MZ_710);
    ASSERT_TRUE(usb.sendESBTPinCode_W("4711"));
    ASSERT_TRUE(usb.sendESWFDStaticKey_W("wfd-key-secret"));
    ASSERT_TRUE(usb.setStringData("458882", "passphrase!", 64));
    ASSERT_TRUE(usb.setStringDataHexWEP("458880", "0a1b2c3d4e"));
    ASSERT_TRUE(usb.sendSetData(false));
    // After clearing, neither batch may still hold the values just sent.
    usb.clearsetData();
    EXPECT_TRUE(usb.escapeBatch().empty());
    EXPECT_TRUE(usb.pjlBatch().empty());
    for (int i = 0; i < 300 && config_.jobsApplied() == 0; ++i) ::usleep(10000);
    ASSERT_EQ(config_.jobsApplied(), 1u);
    const std::vector<std::uint8_t> got = printer_.received();
    const std::string job(got.begin(), got.end());
    // The PIN and the direct key travel as plain text, the passphrase as dashed character codes
    // ("p" is 70), and the ten WEP digits as five byte pairs.
    for (const char* secret :
         {"4711", "wfd-key-secret", "70-61-73-73-70-68-72-61-73-65-21", "0a-1b-2c-3d-4e"})
        EXPECT_NE(job.find(secret), std::string::npos) << secret;
    EXPECT_EQ(config_.settings().at("458880"), "0a-1b-2c-3d-4e");
}
