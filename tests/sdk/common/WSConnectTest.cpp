/*
 * Exercises CWSConnect, the printer configuration session, against scripted replies. Setters
 * append to two batches, PJL lines and escape commands, which sendSetData frames into one job and
 * clearsetData empties. Reads send a request and decode the queued reply, or on the network port
 * look up a management object's text. Failures show as a false return, mostly with a code in the
 * static PrinterStatus::error_code_, so many tests reset it before a call and preset the output to
 * a value that shows whether the call wrote it.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "ScriptedObserver.h"
#include "common/WSConnect.h"

namespace {

// Copies by range and not as a C string, so a zero byte inside a reply stays in it and no
// terminator is added.
Bytes B(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// The frame adds 26 bytes to the key and value: 23 before them, then the closing quote, CR and LF.
// "458949:1" makes a line of 34 bytes, the unit behind the sizes checked below.
std::string line(const std::string& kv) {
    return std::string("@PJL DEFAULT OBJTVNET=\"") + kv + "\"\r\n";
}

// A configuration session whose series and model codes a test chooses.
class ScriptedConnect : public CWSConnect {
public:
    // The base is built as one fixed model, and the two status codes are overwritten afterwards. A
    // test thus picks the behaviour that hangs on the series character, while the other spec
    // fields stay those of MODEL_MZ_710 unless the test changes them through spec(). The series is
    // a character: '7' appears in a job as 0x37.
    ScriptedConnect(ScriptedObserver& o, char series, Port port = PORT_USB, unsigned char model = 0x42)
        : CWSConnect(port, &o, MODEL_MZ_710) {
        spec_.statusSeriesCode = static_cast<unsigned char>(series);
        spec_.statusModelCode = model;
    }
    using CWSConnect::addEscape;
    PrinterSpec& spec() { return spec_; }
};

// The shape a reader accepts: the inquiry line echoed first, then the quoted key and value on a
// line of their own. The malformed cases further down each break one part of it or of its value.
std::string echoReply(const std::string& keyValue) {
    return "@PJL INQUIRE OBJTVNET\r\n\"" + keyValue + "\"\r\n";
}

}  // namespace

// With nothing batched, the '7' job is 24 bytes: four opening bytes, a 16-byte header that repeats
// series and model, and four closing bytes. The '6' job has the same size but opens with 00
// instead of 01. The '2' job, sent with true, has no header, and four more bytes follow its
// closing ones.
TEST(WSConnectJob, EmptyBatchesByseries) {
    {
        ScriptedObserver o;
        ScriptedConnect c(o, '7');
        ASSERT_TRUE(c.sendSetData(false));
        const Bytes want = {0x1B, 0x69, 0x61, 0x01, 0x1B, 0x69, 0x55, 0x4F, 0x10, 0x37, 0x42, 0x00,
                            0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1B, 0x69, 0x61, 0xFF};
        EXPECT_EQ(o.sent.at(0), want);
    }
    {
        ScriptedObserver o;
        ScriptedConnect c(o, '2');
        ASSERT_TRUE(c.sendSetData(true));
        const Bytes want = {0x1B, 0x69, 0x61, 0x01, 0x1B, 0x69, 0x61, 0xFF, 0x1B, 0x69, 0x55, 0x78};
        EXPECT_EQ(o.sent.at(0), want);
    }
    {
        ScriptedObserver o;
        ScriptedConnect c(o, '6');
        ASSERT_TRUE(c.sendSetData(false));
        EXPECT_EQ(Bytes(o.sent.at(0).begin(), o.sent.at(0).begin() + 4), (Bytes{0x1B, 0x69, 0x61, 0x00}));
        EXPECT_EQ(o.sent.at(0).size(), 24u);
    }
}

// The payload starts at byte 20, after the four opening bytes and the 16-byte header, so three
// escape bytes give 4 + 16 + 3 + 4 = 27. Byte 12 is the length, here just the three payload bytes,
// where the '7' jobs add three to it.
TEST(WSConnectJob, HvBatchHasNoSaveAndCountsNoSave) {
    ScriptedObserver o;
    ScriptedConnect c(o, '4');
    const unsigned char esc[3] = {1, 2, 3};
    c.addEscape(esc, 3);
    ASSERT_TRUE(c.sendSetData(false));
    const Bytes& job = o.sent.at(0);
    ASSERT_EQ(job.size(), 27u);
    EXPECT_EQ(job[12], 3);
    EXPECT_EQ(Bytes(job.begin() + 20, job.begin() + 23), (Bytes{1, 2, 3}));
    EXPECT_EQ(Bytes(job.end() - 4, job.end()), (Bytes{0x1B, 0x69, 0x61, 0xFF}));
}

TEST(WSConnectJob, PjlEnvelopeAndEscapeSave) {
    ScriptedObserver o;
    ScriptedConnect c(o, '7');
    ASSERT_TRUE(c.setIntData("458949", 1));
    ASSERT_TRUE(c.sendSetData(false));
    const Bytes& job = o.sent.at(0);
    ASSERT_EQ(job.size(), 150u);
    // The length is stored low byte first. The PJL part has 126 bytes: 15 for the opening, three
    // lines of 34 and 9 for the exit sequence. The header counts three more, 129.
    EXPECT_EQ(job[12] | job[13] << 8, 129);
    const std::string pjl(job.begin() + 20, job.end() - 4);
    // The session puts a line of its own before the batch and another after it, so the caller's
    // lines must stay between the two.
    EXPECT_EQ(pjl, "\x1b%-12345X@PJL\r\n" + line("458867:0") + line("458949:1") + line("458865:1") +
                       "\x1b%-12345X");

    ScriptedObserver o2;
    ScriptedConnect e(o2, '7');
    const unsigned char esc[9] = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    // An escape batch on the '7' series is followed by 1B 7E 53, and the header counts these too:
    // 9 + 3 = 12.
    e.addEscape(esc, 9);
    ASSERT_TRUE(e.sendSetData(false));
    const Bytes& j2 = o2.sent.at(0);
    EXPECT_EQ(j2[12], 12);
    EXPECT_EQ(Bytes(j2.begin() + 20, j2.begin() + 29), Bytes(esc, esc + 9));
    EXPECT_EQ(Bytes(j2.begin() + 29, j2.end()), (Bytes{0x1B, 0x7E, 0x53, 0x1B, 0x69, 0x61, 0xFF}));
}

// A batch outlives both a failed and a successful send. After the failure the caller can add a
// line and send again, and the job holds the old line before the new one. Callers who want a fresh
// job must call clearsetData, after which the job is back to the 24 bytes of an empty one.
TEST(WSConnectJob, BatchesSurviveSendAndClearEmptiesThem) {
    ScriptedObserver o;
    ScriptedConnect c(o, '0');
    o.failSends = true;
    ASSERT_TRUE(c.setIntData("458949", 1));
    EXPECT_FALSE(c.sendSetData(false));
    EXPECT_EQ(PrinterStatus::error_code_, ERROR_COMMUNICATION);
    o.failSends = false;
    ASSERT_TRUE(c.setIntData("459010", 2));
    ASSERT_TRUE(c.sendSetData(false));
    const std::string job(o.sent.back().begin(), o.sent.back().end());
    EXPECT_NE(job.find(line("458949:1") + line("459010:2")), std::string::npos);
    c.clearsetData();
    EXPECT_TRUE(c.pjlBatch().empty());
    ASSERT_TRUE(c.sendSetData(false));
    EXPECT_EQ(o.sent.back().size(), 24u);
}

// Sending on the '7' series leaves 0x01 in byte 5 of this session's query. The second session and
// the static table still show 0x00, which proves that the change is made in a copy held by the
// session. A change to the shared table would alter the queries of later sessions.
TEST(WSConnectJob, SeriesPatchStaysInItsSession) {
    ScriptedObserver o;
    ScriptedConnect mz(o, '7');
    ASSERT_TRUE(mz.sendSetData(false));
    EXPECT_EQ(mz.wirelessOnBootQuery()[5], 0x01);
    ScriptedConnect nx(o, '0');
    ASSERT_TRUE(nx.sendSetData(false));
    EXPECT_EQ(Bytes(nx.wirelessOnBootQuery(), nx.wirelessOnBootQuery() + 7),
              (Bytes{0x1B, 0x69, 0x58, 0x4B, 0x31, 0x00, 0x00}));
    EXPECT_EQ(CWSConnect::byES_GetWirelessOnBoot[5], 0x00);
}

TEST(WSConnectJob, ModeCommands) {
    ScriptedObserver o;
    ScriptedConnect fy(o, '6');
    ASSERT_TRUE(fy.sendESRaster());
    ASSERT_TRUE(fy.sendESDefMode());
    EXPECT_EQ(o.sent.at(0), (Bytes{0x1B, 0x69, 0x61, 0x00}));
    EXPECT_EQ(o.sent.at(1), (Bytes{0x1B, 0x69, 0x61, 0xFF}));
    // A session may be built without an observer. The command then reports an invalid parameter
    // instead of calling through the null pointer.
    CWSConnect none(PORT_USB, nullptr, MODEL_MZ_710);
    EXPECT_FALSE(none.sendESRaster());
    EXPECT_EQ(PrinterStatus::error_code_, ERROR_INVALID_PARAMETER);
}

// ---------------------------------------------------------------- reads

TEST(WSConnectRead, PjlInquiry) {
    ScriptedObserver o;
    ScriptedConnect c(o, '0');
    o.replies.push_back(B(echoReply("458949:1")));
    int v = -7;
    ASSERT_TRUE(c.sendGetIntData("458949", v));
    EXPECT_EQ(v, 1);
    // The inquiry is 73 bytes plus the key: 15 opening, 26 around the key, 23 for the inquiry line
    // and 9 for the exit. The six digits of 458949 give 79.
    ASSERT_EQ(o.sent.at(0).size(), 79u);
    EXPECT_EQ(std::string(o.sent[0].begin(), o.sent[0].end()),
              "\x1b%-12345X@PJL\r\n" + line("458949") + "@PJL INQUIRE OBJTVNET\r\n\x1b%-12345X");

    // Each reply breaks one rule: another key, no echo line, no closing quote, no quotes at all,
    // or nothing received. The last literal is written in two pieces so that the zero escape does
    // not take in the digit 2, and its length of 10 keeps both characters in the string.
    struct Case {
        std::string reply;
    } bad[] = {{echoReply("458950.2:1")},
               {"\"458949:1\"\r\n"},
               {"@PJL INQUIRE OBJTVNET\r\n\"458949:1"},
               {"@PJL INQUIRE OBJTVNET\r\n458949"},
               {""},
               // Well framed, but the value is no number.
               {echoReply("458949:on")},
               {echoReply("458949:")},
               // The value ends with its line; a quote further on closes nothing.
               {"@PJL INQUIRE OBJTVNET\r\n\"458949:1\r\n@PJL INFO\r\n\""},
               {echoReply(std::string("458949:1\0"
                                      "2",
                                      10))}};
    for (const auto& b : bad) {
        PrinterStatus::error_code_ = ERROR_NONE;
        o.replies.push_back(B(b.reply));
        // The output starts at a value no reply contains, so the check after the call proves that
        // a failed read did not write it.
        v = -7;
        EXPECT_FALSE(c.sendGetIntData("458949", v)) << b.reply;
        EXPECT_EQ(PrinterStatus::error_code_, ERROR_COMMUNICATION) << b.reply;
        EXPECT_EQ(v, -7);
    }

    // The same for a text read, which would otherwise take the lines in.
    for (const std::string& value : {std::string("Node\r\nX"), std::string("No\0de", 5)}) {
        o.replies.push_back(B(echoReply("458961.2:" + value)));
        std::string kept = "kept";
        PrinterStatus::error_code_ = ERROR_NONE;
        EXPECT_FALSE(c.sendGetRawStringData("458961.2", kept));
        EXPECT_EQ(kept, "kept");
        EXPECT_EQ(PrinterStatus::error_code_, ERROR_COMMUNICATION);
    }
    // A tab is the control character a text value may contain, unlike the line break and the zero
    // byte above.
    o.replies.push_back(B(echoReply("458961.2:a\tb")));
    std::string tab;
    ASSERT_TRUE(c.sendGetRawStringData("458961.2", tab));
    EXPECT_EQ(tab, "a\tb");

    // A key with nothing after the colon is a valid empty value: the read succeeds and clears the
    // old text.
    o.replies.push_back(B(echoReply("458877:")));
    std::string s = "old";
    ASSERT_TRUE(c.sendGetRawStringData("458877", s));
    EXPECT_EQ(s, "");
    o.replies.push_back(B(echoReply("458877:41-42-43")));
    ASSERT_TRUE(c.sendGetStringData("458877", s));
    EXPECT_EQ(s, "ABC");
    // The printer's own forms: a lone byte as 0x, a byte below 10 hex padded with a space.
    for (const auto& [value, want] : {std::pair{"0x41", "A"}, std::pair{"41- 9-42", "A\tB"}}) {
        o.replies.push_back(B(echoReply(std::string("458877:") + value)));
        ASSERT_TRUE(c.sendGetStringData("458877", s)) << value;
        EXPECT_EQ(s, want);
    }
    // Pieces that are no hex bytes make a broken reply, not a shorter text.
    for (const char* value : {"41-zz-43", "41-142-43", "41-42-", "0x41-42"}) {
        o.replies.push_back(B(echoReply(std::string("458877:") + value)));
        s = "ABC";
        PrinterStatus::error_code_ = ERROR_NONE;
        EXPECT_FALSE(c.sendGetStringData("458877", s)) << value;
        EXPECT_EQ(s, "ABC") << value;
        EXPECT_EQ(PrinterStatus::error_code_, ERROR_COMMUNICATION) << value;
    }
    // The address replaces what the output held ("ABC" from the read above).
    o.replies.push_back(B(echoReply("458967.2:c0-a8-01-0a")));
    // Hex bytes become decimal octets: c0 is 192, a8 is 168, 01 is 1 and 0a is 10.
    ASSERT_TRUE(c.sendGetBinaryData("458967.2", s, false));
    EXPECT_EQ(s, "192.168.1.10");
    // An address value that is not the address's bytes is a broken reply.
    for (const auto& [value, ipv6] :
         {std::pair{"c0-a8-01", false}, std::pair{"c0-a8-01-0a-05", false}, std::pair{"c0-a8-zz-0a", false},
          std::pair{"c0-a8-01-100", false}, std::pair{"fe-80-00-00-00-00-00-00-02-11-22-ff-fe-33-44", true},
          std::pair{"c0-a8-01-0a-", false}}) {
        // An IPv4 value needs exactly four pieces of two hex digits and an IPv6 value sixteen.
        // Three, five or fifteen pieces, a three-digit piece, a piece that is no hex and a
        // trailing dash all fail, and the address read before stays in the output.
        o.replies.push_back(B(echoReply(std::string("458967.2:") + value)));
        PrinterStatus::error_code_ = ERROR_NONE;
        EXPECT_FALSE(c.sendGetBinaryData("458967.2", s, ipv6)) << value;
        EXPECT_EQ(PrinterStatus::error_code_, ERROR_COMMUNICATION) << value;
        EXPECT_EQ(s, "192.168.1.10") << value;
    }
    o.replies.push_back(B(echoReply("458991.2:fe-80-00-00-00-00-00-00-02-11-22-ff-fe-33-44-55")));
    ASSERT_TRUE(c.sendGetBinaryData("458991.2", s, true));
    // Bytes are joined in pairs into eight groups of four digits. Zeros are written out, with no
    // "::" shortening.
    EXPECT_EQ(s, "fe80:0000:0000:0000:0211:22ff:fe33:4455");
    o.replies.push_back(B(echoReply("458967.2:")));
    ASSERT_TRUE(c.sendGetBinaryData("458967.2", s, false));
    EXPECT_EQ(s, "");

    // By the 73-byte frame, this key would make an inquiry of 4001 bytes. It is refused before
    // anything is sent, which the unchanged send count shows.
    const std::size_t sentBefore = o.sent.size();
    EXPECT_FALSE(c.sendGetRawStringData(std::string(3928, '1'), s));
    EXPECT_EQ(PrinterStatus::error_code_, ERROR_INVALID_PARAMETER);
    EXPECT_EQ(o.sent.size(), sentBefore);
    EXPECT_FALSE(c.sendGetStringDataForIPv6AddressList(MIB_tvMultiIFIPv6Address_2, s));
    EXPECT_EQ(PrinterStatus::error_code_, ERROR_INVALID_PARAMETER);
}

// On the network port the same keys are answered from management objects instead of PJL: 458949
// takes the text of MIB_tvIPv6Enable, and 458989.2.1 that of the static IPv6 address, which
// arrives with a 0x prefix and colons.
TEST(WSConnectRead, ManagementObjects) {
    ScriptedObserver o;
    ScriptedConnect c(o, '0', PORT_NET);
    o.mibText[MIB_tvIPv6Enable] = "1";
    o.mibText[MIB_tvMultiIFIPv6StaticAddress_2] = "0xfe:80:00:00:00:00:00:00:02:11:22:ff:fe:33:44:55";
    int v = 9;
    ASSERT_TRUE(c.sendGetIntData("458949", v));
    EXPECT_EQ(v, 1);
    std::string s;
    ASSERT_TRUE(c.sendGetBinaryData("458989.2.1", s, true));
    EXPECT_EQ(s, "fe80:0000:0000:0000:0211:22ff:fe33:4455");

    // A key the session has no object for differs from a broken reply: the number is set to 0 and
    // the error code is left as it was, here still ERROR_CANCELLED.
    PrinterStatus::error_code_ = ERROR_CANCELLED;
    v = 9;
    EXPECT_FALSE(c.sendGetIntData("999999", v));
    EXPECT_EQ(v, 0);
    EXPECT_EQ(PrinterStatus::error_code_, ERROR_CANCELLED);
    // The object is known, but its text is no number, so this counts as a communication error.
    o.mibText[MIB_tvIPv6Enable] = "noSuchInstance";
    PrinterStatus::error_code_ = ERROR_NONE;
    EXPECT_FALSE(c.sendGetIntData("458949", v));
    EXPECT_EQ(PrinterStatus::error_code_, ERROR_COMMUNICATION);
    s = "kept";
    EXPECT_FALSE(c.sendGetRawStringData("458877", s));
    EXPECT_EQ(s, "kept");
    EXPECT_EQ(PrinterStatus::error_code_, ERROR_COMMUNICATION);
}

TEST(WSConnectRead, Decoders) {
    std::string out;
    // Decoding ends at the first zero byte, so the 42 after it is dropped.
    EXPECT_TRUE(CWSConnect::HexStringToString("41-00-42", out));
    EXPECT_EQ(out, "A");
    EXPECT_TRUE(CWSConnect::HexStringToString("0x41", out));
    EXPECT_EQ(out, "A");
    EXPECT_TRUE(CWSConnect::HexStringToString("", out));
    EXPECT_EQ(out, "");
    out = "same";
    // Input of 1025 characters is refused, and the output keeps its text.
    EXPECT_FALSE(CWSConnect::HexStringToString(std::string(1025, '4').c_str(), out));
    EXPECT_EQ(out, "same");

    out = "x";
    // The IPv4 decoder appends to the output, so the "x" stays in front. The other decoders here
    // replace it, which matters to a caller who reuses a string.
    EXPECT_TRUE(CWSConnect::HexStringToIPv4Address("c0-a8-01-0a", out));
    EXPECT_EQ(out, "x192.168.1.10");
    EXPECT_TRUE(CWSConnect::HexStringToIPv6Address("fe-80", out));
    EXPECT_EQ(out, "fe80");
    EXPECT_TRUE(CWSConnect::HexStringToIPv6Address("fe", out));
    EXPECT_EQ(out, "fe");
    EXPECT_TRUE(CWSConnect::HexStringToIPv6Address("20-01-0d-b8-00-00-00-00-00-00-00-00-00-00-00-01", out));
    EXPECT_EQ(out, "2001:0db8:0000:0000:0000:0000:0000:0001");

    // This conversion works in place. Without the 0x prefix it fails and also clears the text, so
    // the caller cannot go on with the raw reply. The 4000-character input after it fails as well.
    std::string mib = "fe:80";
    EXPECT_FALSE(CWSConnect::IPv6AddressForMIB(mib));
    EXPECT_EQ(mib, "");
    mib = "0x" + std::string(3998, '0');
    EXPECT_FALSE(CWSConnect::IPv6AddressForMIB(mib));
    // Not the sixteen bytes of an address: a broken reply, not a shorter address.
    for (const char* broken : {"0xfe:80", "0xfe:80:00:00:00:00:00:00:02:11:22:ff:fe:33:44:55:66",
                               "0xfe:80:00:00:00:00:00:00:02:11:22:ff:fe:33:44:zz",
                               "0xfe:80:00:00:00:00:00:00:02:11:22:ff:fe:33:44:155"}) {
        mib = broken;
        PrinterStatus::error_code_ = ERROR_NONE;
        EXPECT_FALSE(CWSConnect::IPv6AddressForMIB(mib)) << broken;
        EXPECT_EQ(mib, "");
        EXPECT_EQ(PrinterStatus::error_code_, ERROR_COMMUNICATION);
    }
    // The bare prefix is an empty address, which is success and not a broken reply.
    mib = "0x";
    EXPECT_TRUE(CWSConnect::IPv6AddressForMIB(mib));
    EXPECT_EQ(mib, "");

    // The WEP decoder just drops the dashes and leaves the digits as text. A null pointer or 256
    // characters are refused with the output unchanged.
    EXPECT_TRUE(CWSConnect::WepHexStringToString("ab-c", out));
    EXPECT_EQ(out, "abc");
    out = "same";
    EXPECT_FALSE(CWSConnect::WepHexStringToString(std::string(256, 'a').c_str(), out));
    EXPECT_FALSE(CWSConnect::WepHexStringToString(nullptr, out));
    EXPECT_EQ(out, "same");
}

// One reply byte holds both flags: 2 sets both, 1 sets the first alone. Other codes, 0 and 7 here,
// read as both off and still count as success.
TEST(WSConnectRead, PinCodeFlags) {
    ScriptedObserver o;
    ScriptedConnect c(o, '6', PORT_BLUETOOTH);
    struct Case {
        unsigned char reply;
        bool on, option;
    } cases[] = {{2, true, true}, {1, true, false}, {0, false, false}, {7, false, false}};
    for (const auto& k : cases) {
        o.replies.push_back({k.reply});
        // The outputs start as the opposite of what is expected, so a flag the read failed to
        // write would show.
        bool on = !k.on, option = !k.option;
        ASSERT_TRUE(c.sendESBTPinCodeEE_R(on, option));
        EXPECT_EQ(on, k.on);
        EXPECT_EQ(option, k.option);
    }
    EXPECT_EQ(o.sent.at(0), (Bytes{0x1B, 0x69, 0x58, 0x42, 0x31, 0x01, 0x00, 0x03}));
}

// ---------------------------------------------------------------- writes

TEST(WSConnectWrite, SetLines) {
    ScriptedObserver o;
    ScriptedConnect c(o, '0');
    ASSERT_TRUE(c.setIntData("458949", 1));
    EXPECT_EQ(c.pjlBatch().size(), 34u);
    // Setting a key again adds a second line and does not replace the first. The printer gets
    // both, in call order.
    ASSERT_TRUE(c.setIntData("458949", -1));
    ASSERT_TRUE(c.setStringData("458877", "A"));
    ASSERT_TRUE(c.setStringData("458877", "AB"));
    ASSERT_TRUE(c.setStringData("458877", ""));
    ASSERT_TRUE(c.setStringData("458877", "\t"));
    ASSERT_TRUE(c.setStringData("458877", "\t\xe9"));
    ASSERT_TRUE(c.setStringDataHexWEP("458880", "0123456789"));
    ASSERT_TRUE(c.setRawStringData("458883", "user"));
    // These are the forms the string read takes back: a lone byte with 0x, several bytes joined by
    // dashes, and a byte below 0x10 padded with a space, so a tab is " 9". The WEP setter pairs
    // the digits it is given, and the raw setter passes the text through as it is.
    EXPECT_EQ(c.pjlBatch(), line("458949:1") + line("458949:-1") + line("458877:0x41") +
                                line("458877:41-42") + line("458877:") + line("458877:0x 9") +
                                line("458877: 9-e9") + line("458880:01-23-45-67-89") + line("458883:user"));
}

TEST(WSConnectWrite, SplitValues) {
    ScriptedObserver o;
    ScriptedConnect c(o, '0');
    // Of the 70 characters the limit of 64 lets 64 through, in two lines of 32. The first value
    // ends with "=" and the second begins with "=-", which marks them as halves of one value.
    const std::string text(70, 'a');
    ASSERT_TRUE(c.setStringData("458877", text, 64));
    std::string hex32;
    for (int i = 0; i < 32; ++i) hex32 += (i ? "-61" : "61");
    EXPECT_EQ(c.pjlBatch(), line("458877:" + hex32 + "=") + line("458877:=-" + hex32));
    c.clearsetData();

    PrinterStatus::error_code_ = ERROR_NONE;
    // This refusal shows in the return value alone and sets no error code, unlike the 342 bytes
    // given to setBinaryData at the end of the test.
    EXPECT_FALSE(c.setStringData("458877", std::string(342, 'a')));
    EXPECT_EQ(PrinterStatus::error_code_, ERROR_NONE);
    EXPECT_TRUE(c.pjlBatch().empty());

    // Binary values split after eight bytes, not 32: eight fit on one line, and the ninth goes to
    // a second line as "=-ab".
    const unsigned char bytes[9] = {0, 1, 2, 3, 4, 5, 6, 7, 0xAB};
    ASSERT_TRUE(c.setBinaryData("458967.2", bytes, 8));
    EXPECT_EQ(c.pjlBatch(), line("458967.2:00-01-02-03-04-05-06-07"));
    c.clearsetData();
    ASSERT_TRUE(c.setBinaryData("458967.2", bytes, 9));
    EXPECT_EQ(c.pjlBatch(), line("458967.2:00-01-02-03-04-05-06-07=") + line("458967.2:=-ab"));
    c.clearsetData();
    std::vector<unsigned char> many(342, 1);
    EXPECT_FALSE(c.setBinaryData("458967.2", many.data(), 342));
    EXPECT_EQ(PrinterStatus::error_code_, ERROR_INVALID_PARAMETER);
}

TEST(WSConnectWrite, RefusalsLeaveTheBatch) {
    ScriptedObserver o;
    ScriptedConnect c(o, '0');
    struct Case {
        bool raw;
        std::string value;
    } cases[] = {{true, "a\"b"},
                 {true, "a\rb"},
                 {true, "a\nb"},
                 {true, std::string(1024, 'a')},
                 // A last "=" reads as the first half of a split value, and a
                 // control byte such as the exit sequence's ESC ends the PJL.
                 {true, "secret="},
                 {true, "user\x1b%-12345X"},
                 {true, std::string("a\0b", 3)},
                 {false, "ab\"c"},
                 {false, std::string(171, 'a')},
                 {false, "0a1b2c3d4="},
                 {false, std::string("0a1b2c3d\x1b") + "4"}};
    // One session serves all the cases, so the single check after the loop proves that no refusal
    // left a partial line. The raw flag picks the setter: the raw one refuses 1024 characters, the
    // WEP one 171.
    for (const auto& k : cases) {
        PrinterStatus::error_code_ = ERROR_NONE;
        EXPECT_FALSE(k.raw ? c.setRawStringData("458883", k.value)
                           : c.setStringDataHexWEP("458880", k.value));
        EXPECT_EQ(PrinterStatus::error_code_, ERROR_INVALID_PARAMETER);
    }
    EXPECT_TRUE(c.pjlBatch().empty());

    // Fill to 3990 bytes: a raw line is 27 bytes plus key and value.
    while (c.pjlBatch().size() + 1033 <= 3990)
        ASSERT_TRUE(c.setRawStringData("458883", std::string(1000, 'v')));
    // The loop above leaves three lines of 1033 bytes, 3099 in total. Taking off the 27 fixed
    // bytes and the six of the key leaves 3990 - 3099 - 33 = 858 value characters, which fills the
    // batch to the byte.
    const size_t rest = 3990 - c.pjlBatch().size() - 27 - 6;
    ASSERT_TRUE(c.setRawStringData("458883", std::string(rest, 'v')));
    ASSERT_EQ(c.pjlBatch().size(), 3990u);
    PrinterStatus::error_code_ = ERROR_NONE;
    // A further line of 34 bytes has no room: it is refused whole and the batch stays as it was.
    EXPECT_FALSE(c.setIntData("458949", 1));
    EXPECT_EQ(PrinterStatus::error_code_, ERROR_INVALID_PARAMETER);
    EXPECT_EQ(c.pjlBatch().size(), 3990u);
}

// The count is both input and output: it enters as the room in the buffer and returns as the bytes
// written. IPv4 pieces are decimal, IPv6 pieces are hex groups.
TEST(WSConnectWrite, AddressConversions) {
    unsigned char out[16];
    int count = 4;
    ASSERT_TRUE(CWSConnect::HexStringToBinaryData("10-0-0-1", out, count, false));
    EXPECT_EQ(Bytes(out, out + count), (Bytes{10, 0, 0, 1}));
    // A piece without a number is no octet of 0: 10..0.1 is no address.
    for (const char* bad : {"10-0-0", "10-0-0-256", "", "1-2-3-4-5", "10--0-1", "-10-0-1", "10-0-0-x",
                            "10-0-0-1O", "10-0-0-1 ", "10-0-+0-1", "10-0-0-99999999999"}) {
        PrinterStatus::error_code_ = ERROR_NONE;
        // Set again in each pass, because the call takes the count by reference.
        count = 4;
        EXPECT_FALSE(CWSConnect::HexStringToBinaryData(bad, out, count, false)) << bad;
        EXPECT_EQ(PrinterStatus::error_code_, ERROR_INVALID_PARAMETER);
    }
    count = 16;
    // Short groups are filled from the left to two bytes: 0 becomes 00 00 and 211 becomes 02 11.
    ASSERT_TRUE(CWSConnect::HexStringToBinaryData("fe80-0-0-0-211-22ff-fe33-4455", out, count, true));
    EXPECT_EQ(Bytes(out, out + count),
              (Bytes{0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0x02, 0x11, 0x22, 0xFF, 0xFE, 0x33, 0x44, 0x55}));
    // The fill pattern shows that a buffer one byte too small is noticed before the first byte is
    // written, not after fifteen.
    std::memset(out, 0xEE, sizeof out);
    count = 15;
    EXPECT_FALSE(CWSConnect::HexStringToBinaryData("fe80-0-0-0-211-22ff-fe33-4455", out, count, true));
    EXPECT_EQ(PrinterStatus::error_code_, ERROR_COMMUNICATION);
    EXPECT_EQ(out[0], 0xEE);
    count = 16;
    // An empty IPv6 text is valid and gives zero bytes, while the empty IPv4 text in the list
    // above is refused.
    ASSERT_TRUE(CWSConnect::HexStringToBinaryData("", out, count, true));
    EXPECT_EQ(count, 0);
}

// The PJL lines of a job, each the set line form the printers parse.
TEST(WSConnectWrite, JobLinesAreWellFormed) {
    ScriptedObserver o;
    ScriptedConnect c(o, '7');
    // 40 characters are more than the 32 a line takes, so this makes two lines, and the 16 address
    // bytes below make two of eight. With the number line and the two lines the session adds
    // itself, the job has the seven lines counted at the end.
    ASSERT_TRUE(c.setStringData("458877", std::string(40, 'n'), 64));
    ASSERT_TRUE(c.setIntData("458949", 1));
    // The fourteen bytes not listed are zero.
    const unsigned char v6[16] = {0xfe, 0x80};
    ASSERT_TRUE(c.setBinaryData("458989.2.1", v6, 16));
    ASSERT_TRUE(c.sendSetData(false));
    const std::string job(o.sent.at(0).begin(), o.sent.at(0).end());
    // Start lies just behind the 15-byte opening. The exit sequence is searched from the back
    // because the opening begins with the same characters.
    const size_t start = job.find("\x1b%-12345X@PJL\r\n") + 15, end = job.rfind("\x1b%-12345X");
    // ^@PJL DEFAULT OBJTVNET="\d+(\.\d+)*:[^"\r\n]*"\r\n$
    auto wellFormed = [](const std::string& l) {
        const std::string head = "@PJL DEFAULT OBJTVNET=\"";
        if (l.compare(0, head.size(), head) != 0 || l.size() < head.size() + 4) return false;
        if (l.compare(l.size() - 3, 3, "\"\r\n") != 0) return false;
        const std::string body = l.substr(head.size(), l.size() - head.size() - 3);
        const size_t colon = body.find(':');
        if (colon == std::string::npos || colon == 0) return false;
        // The flag tells whether the last character was a digit, so a dot is accepted just after
        // one. "458989.2.1" passes, while a leading dot, two dots in a row or a dot before the
        // colon fail.
        bool digit = false;
        for (size_t i = 0; i < colon; ++i) {
            if (std::isdigit(static_cast<unsigned char>(body[i])))
                digit = true;
            else if (body[i] != '.' || !digit)
                return false;
            else
                digit = false;
        }
        return digit && body.find_first_of("\"\r\n", colon) == std::string::npos;
    };
    size_t lines = 0;
    for (size_t p = start; p < end; ++lines) {
        const size_t e = job.find("\r\n", p) + 2;
        EXPECT_TRUE(wellFormed(job.substr(p, e - p))) << job.substr(p, e - p);
        p = e;
    }
    EXPECT_EQ(lines, 7u);
}

// ---------------------------------------------------------------- Bluetooth and Wi-Fi Direct

TEST(WSConnectBluetooth, WritesAppendCommands) {
    ScriptedObserver o;
    ScriptedConnect c(o, '0');
    // Returns what a single write appended, starting from empty batches. A refused write gives the
    // one byte 0xEE, which no expected command equals, so a refusal and a success cannot be
    // confused.
    auto appended = [&](auto&& write) {
        c.clearsetData();
        const bool ok = write();
        return ok ? c.escapeBatch() : Bytes{0xEE};
    };
    PrinterStatus::error_code_ = ERROR_NONE;
    // A 30-character name gives 39 bytes, nine of them framing. One character more is refused.
    EXPECT_EQ(appended([&] { return c.sendESBTDevName_W(std::string(30, 'n')); }).size(), 39u);
    EXPECT_EQ(appended([&] { return c.sendESBTDevName_W(std::string(31, 'n')); }), Bytes{0xEE});
    EXPECT_EQ(PrinterStatus::error_code_, ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(c.escapeBatch().empty());
    // The PIN field has a fixed width: eight command bytes and then 17 bytes, all zero for an
    // empty PIN. A PIN of 17 characters is refused.
    const Bytes pin = appended([&] { return c.sendESBTPinCode_W(""); });
    ASSERT_EQ(pin.size(), 25u);
    EXPECT_EQ(Bytes(pin.begin() + 8, pin.end()), Bytes(17, 0));
    EXPECT_EQ(appended([&] { return c.sendESBTPinCode_W(std::string(17, '1')); }), Bytes{0xEE});
    // The second flag counts just when the first is set: false with true gives 0, the same as both
    // off. Read back, 1 and 2 give the same pairs of flags.
    struct {
        bool first, second;
        unsigned char mode;
    } modes[] = {{false, true, 0}, {true, false, 1}, {true, true, 2}, {false, false, 0}};
    for (const auto& m : modes)
        EXPECT_EQ(appended([&] { return c.sendESBTPinCodeEE_W(m.first, m.second); }).back(), m.mode);
    // Values outside the range are written as 0 here and not refused, as the 3 and the -1 show.
    for (int v : {3, -1, 0}) EXPECT_EQ(appended([&] { return c.sendESWFDenable_W(v); }).back(), 0);
    EXPECT_EQ(appended([&] { return c.sendESWFDenable_W(2); }),
              (Bytes{0x1B, 0x69, 0x58, 0x2A, 0x31, 0x03, 0x00, 0x01, 0x00, 0x02}));
    const Bytes ssid = appended([&] { return c.sendESWFDStaticSSID_W(std::string(32, 's')); });
    ASSERT_EQ(ssid.size(), 41u);
    // The length byte is the text plus two: 0x22 is 32 + 2 here, and 0x42 is 64 + 2 for the key
    // below. Both commands have nine bytes before the text.
    EXPECT_EQ(ssid[5], 0x22);
    const Bytes key = appended([&] { return c.sendESWFDStaticKey_W(std::string(64, 'k')); });
    ASSERT_EQ(key.size(), 73u);
    EXPECT_EQ(Bytes(key.begin() + 5, key.begin() + 9), (Bytes{0x42, 0x00, 0x01, 0x01}));
    EXPECT_EQ(appended([&] { return c.sendESWFDStaticSSID_W(std::string(33, 's')); }), Bytes{0xEE});
    EXPECT_EQ(appended([&] { return c.sendESWFDStaticKey_W(std::string(65, 'k')); }), Bytes{0xEE});
}

// The first byte gives the name length, and reading goes on until that many bytes are there: 5
// with "ab" waits for "cde". Empty replies in between are read past, but not without end. A length
// of 0x1F is 31, one more than the write accepts, and fails at once or after further reads, with
// the old name kept.
TEST(WSConnectBluetooth, DeviceNameReplies) {
    struct Case {
        std::vector<Bytes> replies;
        bool ok;
        std::string name;
    } cases[] = {
        {{{0x00}}, true, ""},          {{{0x05, 'a', 'b'}, {'c', 'd', 'e'}}, true, "abcde"},
        {{{0x1F, 'a'}}, false, "old"}, {{{}, {}, {0x02, 'o', 'k'}}, true, "ok"},
        {{{}, {}, {}}, false, "old"},  {{{0x05, 'a'}, {'b'}}, false, "old"},
    };
    for (const auto& k : cases) {
        ScriptedObserver o;
        ScriptedConnect c(o, '0');
        o.replies.assign(k.replies.begin(), k.replies.end());
        std::string name = "old";
        PrinterStatus::error_code_ = ERROR_NONE;
        EXPECT_EQ(c.sendESBTDevName_R(name), k.ok);
        EXPECT_EQ(name, k.name);
        if (!k.ok) {
            EXPECT_EQ(PrinterStatus::error_code_, ERROR_COMMUNICATION);
        }
    }
}

TEST(WSConnectBluetooth, WifiDirectReads) {
    ScriptedObserver o;
    ScriptedConnect c(o, '0');
    int v = 5;
    // The value is the third byte. A value the session does not know, 7 here, reads as 0.
    o.replies.push_back({0, 0, 7});
    ASSERT_TRUE(c.sendESWFDenable_R(v));
    EXPECT_EQ(v, 0);
    o.replies.push_back({0, 0, 2});
    ASSERT_TRUE(c.sendESWFDConnectMethod_R(v));
    EXPECT_EQ(v, 2);

    // The key's length stands in the second byte, 0x40 for 64, while the SSID replies below have
    // theirs in the first.
    Bytes key64 = {0x00, 0x40};
    key64.insert(key64.end(), 64, 'k');
    // A length of zero is not taken as an empty key: the read goes on to the next reply. The 66
    // bytes that follow arrive as 30 and 36 and must be joined.
    o.replies = {{0, 0}, Bytes(key64.begin(), key64.begin() + 30), Bytes(key64.begin() + 30, key64.end())};
    std::string key;
    ASSERT_TRUE(c.sendESWFDStaticKey_R(key));
    EXPECT_EQ(key, std::string(64, 'k'));
    // 0x41 is 65, one more than the longest key, so the reply is refused and the old key stays.
    o.replies = {{0, 0}, {0x00, 0x41, 'k'}};
    key = "old";
    EXPECT_FALSE(c.sendESWFDStaticKey_R(key));
    EXPECT_EQ(PrinterStatus::error_code_, ERROR_COMMUNICATION);
    EXPECT_EQ(key, "old");

    // The length covers four bytes, "net" and a zero. The text ends at the zero, and the "x" lies
    // beyond the length.
    o.replies = {{0x04, 0x00, 'n', 'e', 't', 0, 'x'}};
    std::string ssid;
    ASSERT_TRUE(c.sendESWFDStaticSSID_R(ssid));
    EXPECT_EQ(ssid, "net");
    // The longest SSID the write takes reads back whole, also when it comes in two parts.
    Bytes ssid32 = {0x20, 0x00};
    ssid32.insert(ssid32.end(), 32, 's');
    o.replies = {ssid32};
    ASSERT_TRUE(c.sendESWFDStaticSSID_R(ssid));
    EXPECT_EQ(ssid, std::string(32, 's'));
    o.replies = {Bytes(ssid32.begin(), ssid32.begin() + 12), Bytes(ssid32.begin() + 12, ssid32.end())};
    ssid.clear();
    ASSERT_TRUE(c.sendESWFDStaticSSID_R(ssid));
    EXPECT_EQ(ssid, std::string(32, 's'));
    // A length beyond any SSID, or bytes that never come, are a broken reply.
    Bytes longSsid = {0xFF, 0x00};
    longSsid.insert(longSsid.end(), 40, 's');
    // Two lengths exceed 32, namely 0xFF and 0x21. The third reply promises ten bytes and brings
    // three, and the last stops inside the length field.
    for (const Bytes& reply :
         {longSsid, Bytes{0x21, 0x00, 's'}, Bytes{0x0A, 0x00, 'n', 'e', 't'}, Bytes{0x04}}) {
        o.replies = {reply};
        ssid = "old";
        PrinterStatus::error_code_ = ERROR_NONE;
        EXPECT_FALSE(c.sendESWFDStaticSSID_R(ssid)) << int(reply[0]);
        EXPECT_EQ(ssid, "old");
        EXPECT_EQ(PrinterStatus::error_code_, ERROR_COMMUNICATION);
    }
}

TEST(WSConnectBluetooth, ModeAtPowerOnChoosesItsForm) {
    {
        ScriptedObserver o;
        ScriptedConnect fy(o, '6');
        // With no Bluetooth settings on the spec, the '6' series asks with the eight-byte form and
        // gets a one-byte answer.
        fy.spec().bluetoothSettings.clear();
        o.replies.push_back({1});
        unsigned char mode = 0;
        ASSERT_TRUE(fy.sendESBTOnBoot_R(mode));
        EXPECT_EQ(mode, 1);
        EXPECT_EQ(o.sent.at(0), (Bytes{0x1B, 0x69, 0x58, 0x42, 0x31, 0x01, 0x00, 0x06}));
    }
    {
        ScriptedObserver o;
        ScriptedConnect mz(o, '7');
        // The 0x200 bit for the port in use selects the other form, where the mode is the third
        // reply byte.
        mz.spec().bluetoothSettings[PORT_USB] = 0x200;
        o.replies.push_back({0, 0, 2});
        unsigned char mode = 0;
        ASSERT_TRUE(mz.sendESBTOnBoot_R(mode));
        EXPECT_EQ(mode, 2);
        EXPECT_EQ(o.sent.at(0), (Bytes{0x1B, 0x69, 0x58, 0x4B, 0x31, 0x01, 0x00}));
        // The read sends at once, but the write just adds to the escape batch and waits for
        // sendSetData.
        ASSERT_TRUE(mz.sendESBTOnBoot_W(3));
        EXPECT_EQ(mz.escapeBatch(), (Bytes{0x1B, 0x69, 0x58, 0x4B, 0x32, 0x01, 0x00, 0x03}));
    }
    {
        ScriptedObserver o;
        ScriptedConnect net(o, '7', PORT_NET);
        net.spec().bluetoothSettings.clear();
        // The mode is the low byte of the number: 258 is 0x102, so 2. Nothing is sent to the
        // printer as a command on this path.
        o.mibText[MIB_tvPowerOnNetworkSetting] = "258";
        unsigned char mode = 0;
        ASSERT_TRUE(net.sendESBTOnBoot_R(mode));
        EXPECT_EQ(mode, 2);
        EXPECT_TRUE(o.sent.empty());
        // A negative number is refused too. Cut down to its low byte, -1 would otherwise read as
        // mode 255.
        for (const char* broken : {"noSuchInstance", "", "-1"}) {
            o.mibText[MIB_tvPowerOnNetworkSetting] = broken;
            mode = 7;
            PrinterStatus::error_code_ = ERROR_NONE;
            EXPECT_FALSE(net.sendESBTOnBoot_R(mode)) << broken;
            EXPECT_EQ(mode, 7);
            EXPECT_EQ(PrinterStatus::error_code_, ERROR_COMMUNICATION);
        }
    }
}

// ---------------------------------------------------------------- power-off

namespace {

// A 32-byte reply as the power-off reads expect it: the value in byte 30 and a second byte that a
// case may set to 0.
Bytes reply32(unsigned char b30, unsigned char b31 = 0x01) {
    Bytes r(32, 0);
    r[30] = b30;
    r[31] = b31;
    return r;
}

}  // namespace

// Series and settings mask together choose the command form. Forms that count in tens of minutes
// write 720 as 0x48, which is 72, and 2550 as 0xFF, the largest count a byte holds, so 2551 is
// refused. The '6' form writes minutes directly, 120 as 0x78. Spaces around a number are accepted,
// but a space or letter inside it is not.
TEST(WSConnectPower, WritesByFamily) {
    struct Case {
        char series;
        uint32_t usbMask;
        bool battery;
        std::string minutes;
        Bytes appended;  // empty: refused with 39
    } cases[] = {
        {'7', 0x11, false, "45", {0x1B, 0x69, 0x55, 0x41, 0x00, 0x04, 0x1B, 0x69, 0x55, 0x41, 0x02, 0x00}},
        {'7', 0x11, false, "5", {0x1B, 0x69, 0x55, 0x41, 0x00, 0x00, 0x1B, 0x69, 0x55, 0x41, 0x02, 0x05}},
        {'7', 0x11, false, "61", {}},
        {'7', 0x31, false, "720", {0x1B, 0x69, 0x55, 0x41, 0x00, 0x48, 0x1B, 0x69, 0x55, 0x41, 0x02, 0x00}},
        {'0', 0, false, "2550", {0x1B, 0x69, 0x55, 0x41, 0x00, 0x00, 0xFF}},
        {'0', 0, true, "9", {0x1B, 0x69, 0x55, 0x41, 0x00, 0x01, 0x00}},
        {'0', 0, false, "2551", {}},
        {'6', 0, true, "120", {0x1B, 0x7E, 0x74, 0x78, 0x01}},
        {'6', 0, true, "121", {}},
        // A text that is no number of minutes is refused, not written as 0.
        {'6', 0, false, "nothing", {}},
        {'6', 0, true, "1O", {}},
        {'7', 0x11, false, "4 5", {}},
        {'6', 0, false, " 30 ", {0x1B, 0x7E, 0x65, 0x74, 0x1E, 0x01}},
        {'4',
         0x41,
         false,
         "720",
         {0x1B, 0x69, 0x55, 0x41, 0x00, 0x00, 0x48, 0x1B, 0x69, 0x55, 0x41, 0x02, 0x00, 0x00}},
        {'4',
         0x23,
         true,
         "60",
         {0x1B, 0x69, 0x55, 0x41, 0x00, 0x01, 0x06, 0x1B, 0x69, 0x55, 0x41, 0x02, 0x01, 0x00}},
        {'4', 0x21, true, "60", {0x1B, 0x7E, 0x74, 0x3C, 0x01}},
        {'5', 0x00, false, "", {}},
    };
    for (const auto& k : cases) {
        ScriptedObserver o;
        ScriptedConnect c(o, k.series);
        // Replaces the whole map, so the mask of the case is the single setting the session can
        // find.
        c.spec().powerSettings = {{PORT_USB, k.usbMask}};
        PrinterStatus::error_code_ = ERROR_NONE;
        const bool ok = k.battery ? c.setLiAutoOff(k.minutes) : c.setACAutoOffCommand(k.minutes);
        EXPECT_EQ(ok, !k.appended.empty()) << k.series << " " << k.minutes;
        // A refused case expects an empty list, so this line also proves that a refusal appends
        // nothing.
        EXPECT_EQ(c.escapeBatch(), k.appended) << k.series << " " << k.minutes;
        if (!ok) {
            EXPECT_EQ(PrinterStatus::error_code_, ERROR_INVALID_PARAMETER);
        }
    }
}

// Two-part forms ask twice, for tens and then ones: 3 and 7 give 37, 72 and 0 give 720. On the '4'
// series a 0 in the last reply byte ends the read after one request with a system error. The 6 and
// 1 there make 61, which is refused after both requests. One-request forms count in tens, so 25 is
// 250 minutes.
TEST(WSConnectPower, ReadsByFamily) {
    struct Case {
        char series;
        uint32_t mask;
        bool battery;
        std::vector<Bytes> replies;
        bool ok;
        std::string minutes;
        int error;
        size_t requests;
    } cases[] = {
        {'7', 0x11, false, {reply32(3, 0), reply32(7, 0)}, true, "37", ERROR_NONE, 2},
        {'4', 0x21, false, {reply32(6, 0x00)}, false, "old", ERROR_SYSTEM, 1},
        {'4', 0x21, false, {reply32(6), reply32(1)}, false, "old", ERROR_INVALID_PARAMETER, 2},
        {'4', 0x41, false, {reply32(72), reply32(0)}, true, "720", ERROR_NONE, 2},
        {'4', 0x23, true, {reply32(3), reply32(0)}, true, "30", ERROR_NONE, 2},
        {'0', 0, true, {{25}}, true, "250", ERROR_NONE, 1},
        {'5', 0, false, {reply32(6)}, true, "60", ERROR_NONE, 1},
    };
    for (const auto& k : cases) {
        ScriptedObserver o;
        ScriptedConnect c(o, k.series);
        c.spec().powerSettings = {{PORT_USB, k.mask}};
        o.replies.assign(k.replies.begin(), k.replies.end());
        std::string minutes = "old";
        PrinterStatus::error_code_ = ERROR_NONE;
        EXPECT_EQ(k.battery ? c.getLiAutoOff(minutes) : c.getACAutoOff(minutes), k.ok) << k.series << k.mask;
        EXPECT_EQ(minutes, k.minutes);
        // The code is held in an atomic, so it is loaded and cast to compare with the plain int of
        // the case.
        EXPECT_EQ(int(PrinterStatus::error_code_.load()), k.error);
        EXPECT_EQ(o.sent.size(), k.requests);
    }
}

TEST(WSConnectPower, NetworkReadsUseTheObjects) {
    ScriptedObserver o;
    ScriptedConnect fy(o, '6', PORT_NET);
    std::string minutes;
    o.mibText[MIB_tvAutoPowerOffTimeSetting] = "21";
    ASSERT_TRUE(fy.getACAutoOff(minutes));
    EXPECT_EQ(minutes, "15");
    // A code the table does not hold is no time: the read fails and keeps the output.
    for (const char* code : {"23", "-1", "off"}) {
        o.mibText[MIB_tvAutoPowerOffTimeSetting] = code;
        PrinterStatus::error_code_ = ERROR_NONE;
        EXPECT_FALSE(fy.getACAutoOff(minutes)) << code;
        EXPECT_EQ(minutes, "15") << code;
        EXPECT_EQ(PrinterStatus::error_code_, ERROR_INVALID_PARAMETER) << code;
    }

    // This session shares the observer, where the first object still holds "off" from the loop.
    // The mains read therefore fails, while the battery read has its own object and turns code 7
    // into 120 minutes.
    ScriptedConnect nx(o, '0', PORT_NET);
    o.mibText[MIB_tvAutoPowerOffTimeLiionSetting] = "7";
    minutes = "old";
    EXPECT_FALSE(nx.getACAutoOff(minutes));
    ASSERT_TRUE(nx.getLiAutoOff(minutes));
    EXPECT_EQ(minutes, "120");

    // The codes are a lookup and not a unit: 6 is 60 minutes but 7 is 120, 11 and 19 stand for 1
    // and 9, and 20 to 22 are 90, 15 and 25. A code outside the table returns 0, the same as code
    // 0, so a caller cannot tell the two apart by the result.
    const std::pair<int, unsigned> table[] = {{0, 0},  {6, 60}, {7, 120}, {8, 240}, {9, 480}, {10, 720},
                                              {11, 1}, {19, 9}, {20, 90}, {21, 15}, {22, 25}, {-1, 0}};
    for (auto [code, want] : table) EXPECT_EQ(CWSConnect::changeAutoOffTimeFromCommand(code), want) << code;
    // The first mask has to hold all bits of the second, and extra bits do no harm: 0x23 contains
    // 0x21 but lacks the 0x10 of 0x11, and 0x20 lacks the 0x01 of 0x21.
    EXPECT_TRUE(isPowerOffTimeTypeEqualTo(0x23, 0x21));
    EXPECT_FALSE(isPowerOffTimeTypeEqualTo(0x23, 0x11));
    EXPECT_FALSE(isPowerOffTimeTypeEqualTo(0x20, 0x21));
}

// ---------------------------------------------------------------- print defaults

TEST(WSConnectDefaults, WritesAndRefusals) {
    ScriptedObserver o;
    ScriptedConnect fy(o, '6'), nx(o, '0');
    // The write runs while the arguments are evaluated, so its bytes are already in the batch when
    // the body copies and clears it. Clearing keeps one check from seeing the bytes of the one
    // before.
    auto last = [](CWSConnect& c, bool ok) {
        Bytes b = ok ? c.escapeBatch() : Bytes{0xEE};
        c.clearsetData();
        return b;
    };
    // The '6' series takes 0 to 10. Level 9 is written as 0xD8, which is 9 times 24, but level 10
    // is written as 0xFF and not as 240.
    EXPECT_EQ(last(fy, fy.setDensity(10)), (Bytes{0x1B, 0x7E, 0x64, 0xFF, 0x00}));
    EXPECT_EQ(last(fy, fy.setDensity(9)), (Bytes{0x1B, 0x7E, 0x64, 0xD8, 0x00}));
    EXPECT_EQ(last(fy, fy.setDensity(-1)), Bytes{0xEE});
    EXPECT_EQ(last(fy, fy.setDensity(11)), Bytes{0xEE});
    // The '0' series takes -5 to 5 around a middle of 0x80: -5 is 0x7B and 5 is 0x85.
    EXPECT_EQ(last(nx, nx.setDensity(-5)), (Bytes{0x1B, 0x69, 0x58, 0x65, 0x32, 0x01, 0x00, 0x7B}));
    EXPECT_EQ(last(nx, nx.setDensity(5)).back(), 0x85);
    EXPECT_EQ(last(nx, nx.setDensity(6)), Bytes{0xEE});
    EXPECT_EQ(last(fy, fy.setSpeed(4)), (Bytes{0x1B, 0x7E, 0x65, 0x56, 0x01, 0x04}));
    EXPECT_EQ(last(nx, nx.setSpeed(4)), (Bytes{0x1B, 0x69, 0x58, 0x75, 0x32, 0x03, 0x00, 0x00, 0x00, 0x04}));
    EXPECT_EQ(last(nx, nx.setSpeed(5)), Bytes{0xEE});
    EXPECT_EQ(last(nx, nx.setJPEGHalf(2)), Bytes{0xEE});
    EXPECT_EQ(last(nx, nx.setJPEGScale(2)), Bytes{0xEE});
    EXPECT_EQ(last(nx, nx.setJPEGHalf(1)), (Bytes{0x1B, 0x69, 0x58, 0x4A, 0x32, 0x01, 0x00, 0x01}));
    EXPECT_EQ(last(nx, nx.setJPEGScale(1)), (Bytes{0x1B, 0x7E, 0x65, 0x61, 0x01, 0x01}));
    // Zero is refused on writing, and the read below refuses it as well.
    EXPECT_EQ(last(nx, nx.setBluetoothReconnection(0)), Bytes{0xEE});
    EXPECT_EQ(PrinterStatus::error_code_, ERROR_INVALID_PARAMETER);
    EXPECT_EQ(last(nx, nx.setBluetoothReconnection(2)),
              (Bytes{0x1B, 0x69, 0x58, 0x42, 0x32, 0x01, 0x00, 0x08, 0x02}));
}

TEST(WSConnectDefaults, Reads) {
    ScriptedObserver o;
    ScriptedConnect fy(o, '6'), nx(o, '0');
    // The '6' series answers with a 36-byte block whose byte 4 is the density.
    auto fyBlock = [](unsigned char b4) {
        Bytes r(36, 0);
        r[4] = b4;
        return r;
    };
    signed char d = 99;
    // Both codes mean level 10: 0xF0 is 10 times 24, and 0xFF is what the write sends.
    for (unsigned char code : {0xF0, 0xFF}) {
        o.replies.push_back(fyBlock(code));
        ASSERT_TRUE(fy.getDensity(d));
        EXPECT_EQ(d, 10);
    }
    // 0x1E is 30, no multiple of 24, so the read fails and leaves the output alone.
    o.replies.push_back(fyBlock(0x1E));
    d = 99;
    EXPECT_FALSE(fy.getDensity(d));
    EXPECT_EQ(d, 99);
    // 0x86 is six above the middle and out of range. Unlike the '6' series, this read stores the
    // value before it fails, so callers must go by the return value.
    o.replies.push_back({0, 0, 0x86});
    EXPECT_FALSE(nx.getDensity(d));
    EXPECT_EQ(d, 6);
    EXPECT_EQ(PrinterStatus::error_code_, ERROR_INVALID_PARAMETER);
    o.replies.push_back({0x00});
    signed char r = 7;
    EXPECT_FALSE(nx.getBluetoothReconnection(r));
    EXPECT_EQ(r, 7);
    o.replies.push_back({0x02});
    ASSERT_TRUE(nx.getBluetoothReconnection(r));
    EXPECT_EQ(r, 2);
    unsigned char v = 0;
    // Cleared so that the indices below count from the next request. The two replies differ in
    // form: the first has its value in the third byte, the second is one byte long.
    o.sent.clear();
    o.replies.push_back({0, 0, 1});
    ASSERT_TRUE(nx.getJPEGHalf(v));
    o.replies.push_back({1});
    ASSERT_TRUE(nx.getJPEGScale(v));
    EXPECT_EQ(o.sent.at(0), (Bytes{0x1B, 0x69, 0x58, 0x4A, 0x31, 0x01, 0x00}));
    EXPECT_EQ(o.sent.at(1), (Bytes{0x1B, 0x7E, 0x65, 0x61, 0x00, 0x00}));
}

// The management objects the configuration layer reads, as the printers name them.
TEST(WSConnectRead, ManagementObjectTable) {
    // The object names are spelled out a second time on purpose, so changing a constant alone
    // makes the test fail. The IPv6 address entry ends in a dot, unlike the others, and the dot is
    // part of what is compared. The strings are compared by content and not by pointer.
    const std::pair<const char*, const char*> table[] = {
        {MIB_tvpsWLanName, "1.3.6.1.4.1.7351.2.4.3.100.11.1.3.0"},
        {MIB_tvpsWLanCommMode, "1.3.6.1.4.1.7351.2.4.3.100.11.1.4.0"},
        {MIB_tvpsWLanChannel, "1.3.6.1.4.1.7351.2.4.3.100.11.1.5.0"},
        {MIB_tvpsWLanAuthMode, "1.3.6.1.4.1.7351.2.4.3.100.11.11.11.0"},
        {MIB_tvpsWLanInnerAuthMode, "1.3.6.1.4.1.7351.2.4.3.100.11.11.15.0"},
        {MIB_tvpsWLanEncryptMode, "1.3.6.1.4.1.7351.2.4.3.100.11.11.1.0"},
        {MIB_tvpsWLanAuthUserID, "1.3.6.1.4.1.7351.2.4.3.100.11.11.13.0"},
        {MIB_tvMultiIFNodeName_2, "1.3.6.1.4.1.7351.2.4.4.1240.1.5.1.4.2"},
        {MIB_tvMultiIFTCPIPDNSIPSetup_2, "1.3.6.1.4.1.7351.2.4.4.99.1.1.1.1.2"},
        {MIB_tvMultiIFPrimaryDNSIPAddress_2, "1.3.6.1.4.1.7351.2.4.4.99.1.1.1.2.2"},
        {MIB_tvMultiIFSecondaryDNSIPAddress_2, "1.3.6.1.4.1.7351.2.4.4.99.1.1.1.3.2"},
        {MIB_tvMultiIFTCPIPMethod_2, "1.3.6.1.4.1.7351.2.4.4.1240.5.2.1.1.4.2"},
        {MIB_tvMultiIFTCPIPAddress_2, "1.3.6.1.4.1.7351.2.4.4.1240.5.2.1.1.1.2"},
        {MIB_tvMultiIFTCPIPSubnetMask_2, "1.3.6.1.4.1.7351.2.4.4.1240.5.2.1.1.2.2"},
        {MIB_tvMultiIFTCPIPGateway_2, "1.3.6.1.4.1.7351.2.4.4.1240.5.2.1.1.3.2"},
        {MIB_tvMultiIFTCPIPUpdate, "1.3.6.1.4.1.7351.2.4.4.1240.5.2.1.1.5.2"},
        {MIB_tvIPv6Enable, "1.3.6.1.4.1.7351.2.4.3.7351.5.15.2.0"},
        {MIB_tvIPv6Priority, "1.3.6.1.4.1.7351.2.4.3.7351.5.15.3.0"},
        {MIB_tvMultiIFIPv6AddressCount_2, "1.3.6.1.4.1.7351.2.4.4.1240.5.15.1.1.1.2"},
        {MIB_tvMultiIFIPv6Address_2, "1.3.6.1.4.1.7351.2.4.4.1240.5.15.2.1.2.2."},
        {MIB_tvMultiIFIPv6StaticAddressEnable_2, "1.3.6.1.4.1.7351.2.4.4.1240.5.15.4.1.2.2.1"},
        {MIB_tvMultiIFIPv6StaticAddress_2, "1.3.6.1.4.1.7351.2.4.4.1240.5.15.4.1.3.2.1"},
        {MIB_tvMultiIFPrimaryDNSIPv6Address_2, "1.3.6.1.4.1.7351.2.4.4.1240.5.15.5.1.1.2"},
        {MIB_tvMultiIFSecondaryDNSIPv6Address_2, "1.3.6.1.4.1.7351.2.4.4.1240.5.15.5.1.2.2"},
        {MIB_tvPowerOnNetworkSetting, "1.3.6.1.4.1.7351.3.3.9.1.1.4.0"},
        {MIB_tvAutoPowerOffTimeSetting, "1.3.6.1.4.1.7351.3.3.9.1.1.3.0"},
        {MIB_tvAutoPowerOffTimeLiionSetting, "1.3.6.1.4.1.7351.3.3.9.1.1.5.0"},
    };
    EXPECT_EQ(std::size(table), 27u);
    for (auto [constant, oid] : table) EXPECT_STREQ(constant, oid);
}

// Eight dashed groups against the packed form Python's ipaddress gives for the same address.
TEST(WSConnectWrite, IPv6GroupsMatchPackedAddresses) {
    // Several addresses have groups of fewer than four digits, which need zeros on the left: 4fd
    // must become 04fd and 22b must become 022b. Filling on the right or skipping the zero would
    // shift the bytes after it.
    const std::pair<const char*, const char*> table[] = {
        {"cc73-abe9-9eba-409f-822a-87dc-52e1-7fd9", "cc73abe99eba409f822a87dc52e17fd9"},
        {"27a0-4fd-fb9c-9161-43d2-83ef-22b-bed8", "27a004fdfb9c916143d283ef022bbed8"},
        {"3303-44ef-ffbf-c2cb-c1b4-9f1b-d278-fadc", "330344efffbfc2cbc1b49f1bd278fadc"},
        {"8321-aa14-3311-b035-1634-dd0d-436a-ecf3", "8321aa143311b0351634dd0d436aecf3"},
        {"8137-8455-319d-859-982e-c535-e03-4ecc", "81378455319d0859982ec5350e034ecc"},
        {"86d7-f506-b115-be58-d002-817e-631-91d", "86d7f506b115be58d002817e0631091d"},
        {"7505-5a82-d0c8-a5d3-ee57-3225-5d9c-8760", "75055a82d0c8a5d3ee5732255d9c8760"},
        {"a588-a0e6-596d-51c3-214c-4929-c2bb-66e6", "a588a0e6596d51c3214c4929c2bb66e6"},
        {"9b41-bbda-5901-3402-970-63b0-2ab3-62b6", "9b41bbda59013402097063b02ab362b6"},
        {"954e-493e-a5f8-af24-6373-ae7f-7c1-6ca9", "954e493ea5f8af246373ae7f07c16ca9"},
        {"5240-314f-2613-595a-f732-5c24-3096-2041", "5240314f2613595af7325c2430962041"},
        {"7227-c063-6fe1-bc50-d4eb-a76e-e36e-635a", "7227c0636fe1bc50d4eba76ee36e635a"},
        {"ea6e-2747-faf3-153e-18ed-f451-f230-bcf1", "ea6e2747faf3153e18edf451f230bcf1"},
        {"9aa1-1bd1-3fee-609-55b-3f4a-a9f9-abfd", "9aa11bd13fee0609055b3f4aa9f9abfd"},
        {"cecb-ee34-3f20-7ef2-27ee-3e03-25d0-474c", "cecbee343f207ef227ee3e0325d0474c"},
        {"5ad0-4668-8305-db9d-df73-ad44-bc93-b5c5", "5ad046688305db9ddf73ad44bc93b5c5"},
        {"4052-bd3d-476-5a11-940f-b804-4c43-4368", "4052bd3d04765a11940fb8044c434368"},
        {"77e-1303-648b-3624-3557-a982-59e0-19a4", "077e1303648b36243557a98259e019a4"},
        {"1923-cd4e-3fde-a9bb-18fa-3050-11bf-572a", "1923cd4e3fdea9bb18fa305011bf572a"},
        {"7a44-b3fe-6a7d-bded-239d-8d7a-4ba2-d73b", "7a44b3fe6a7dbded239d8d7a4ba2d73b"},
    };
    for (auto [groups, packed] : table) {
        unsigned char out[16];
        int count = 16;
        // An ASSERT, because out is not initialised and must not be read when the conversion
        // fails.
        ASSERT_TRUE(CWSConnect::HexStringToBinaryDataForIPv6(groups, out, count)) << groups;
        ASSERT_EQ(count, 16);
        std::string hex;
        char two[3];
        for (unsigned char b : out) {
            // Two lower-case digits and the terminator fill the three characters exactly. The 02
            // keeps the leading zero of a byte below 0x10.
            std::snprintf(two, sizeof two, "%02x", b);
            hex += two;
        }
        EXPECT_EQ(hex, packed) << groups;
    }
}
