/*
 * Drives the SNMP code from its byte coding up to whole reads. The codec tests pass hand-built
 * byte strings straight to the encoders and decoders, while the others send real UDP requests over
 * loopback to an emulated printer, an installed snmpd or a bare socket. The port a read goes to
 * comes from the shared settings, so a test first stores its responder's port there through a
 * guard. The community is shared state too, and a test that switches it has to switch it back for
 * the tests that follow.
 */
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "PrinterEmulator.h"
#include "SdkTestSettings.h"
#include "SnmpdProcess.h"
#include "TVFrameworks/TVCoreNetwork/SNMP/TVSNMP.h"
#include "agent/QSMMIBAgent.h"

using Bytes = std::vector<std::uint8_t>;

namespace {

// The result borrows the vector's storage, so the vector must outlive it and must not grow or be
// reassigned while it is in use. Taking a non-const reference keeps a temporary from being passed
// by mistake.
SnmpOid oidOf(std::vector<std::uint16_t>& ids) {
    SnmpOid o;
    o.length = o.capacity = static_cast<std::uint16_t>(ids.size());
    o.ids = ids.data();
    return o;
}

// A GetResponse with n bindings of INTEGER 1, each named 1.3.6.1.
Bytes responseWith(int bindings, std::uint8_t lengthOverride = 0) {
    // Built from the inside out, because each BER length stands before its content and is known
    // only once that content is complete. One binding is 10 bytes, so 20 of them make a list of
    // 200 bytes, whose length is written 81 C8.
    Bytes list;
    for (int i = 0; i < bindings; ++i) {
        Bytes one{0x30, 0x08, 0x06, 0x03, 0x2B, 0x06, 0x01, 0x02, 0x01, 0x01};
        list.insert(list.end(), one.begin(), one.end());
    }
    // Request id 5, error status 0 and error index 0, then the tag of the binding list, whose
    // length and content are appended below.
    Bytes pdu{0x02, 0x01, 0x05, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00, 0x30};
    auto l = BerEncLen(list.size());
    pdu.insert(pdu.end(), l.begin(), l.end());
    pdu.insert(pdu.end(), list.begin(), list.end());
    Bytes body{0x02, 0x01, 0x00, 0x04, 0x01, 'c', 0xA2};
    l = BerEncLen(pdu.size());
    body.insert(body.end(), l.begin(), l.end());
    body.insert(body.end(), pdu.begin(), pdu.end());
    Bytes all{0x30};
    l = BerEncLen(body.size());
    // Replaces only the outermost length, and by a single byte, so the inner lengths still agree
    // with their content. Zero means no override and so cannot be asked for as a length.
    if (lengthOverride) l = {lengthOverride};
    all.insert(all.end(), l.begin(), l.end());
    all.insert(all.end(), body.begin(), body.end());
    return all;
}

// Storage for one decoded message. The bindings point at names and octets inside the same object,
// so a copy would still write into the object it was copied from. Every octets entry starts at the
// same value buffer and states its full size: there is one buffer for the whole message, not one
// for each binding.
struct DecodeTarget {
    SnmpMessage m;
    std::uint16_t ids[kSnmpMaxVariables][16];
    SnmpOid names[kSnmpMaxVariables];
    std::uint8_t values[kSnmpValueBufferSize];
    SnmpOctets octets[kSnmpMaxVariables];
    DecodeTarget() {
        for (int i = 0; i < kSnmpMaxVariables; ++i) {
            names[i].capacity = 16;
            names[i].ids = ids[i];
            octets[i].capacity = kSnmpValueBufferSize;
            octets[i].bytes = values;
            m.vars[i].name = &names[i];
            m.vars[i].strValue = &octets[i];
        }
    }
};

// A table asking for the agent's sysName alone; it points into itself, so
// it stays where it was made.
struct SysNameRequest {
    // The order of these members matters: the table is initialised last, from the addresses of the
    // variable and the key procedure. The constructor body may fill in the variable afterwards,
    // since the table holds only its address.
    std::vector<std::uint16_t> ids{1, 3, 6, 1, 2, 1, 1, 5, 0};
    TVSNMPManagerVariable var;
    TVSNMPManagerKeyProc proc{"sysName", TVSNMPManagerAddString};
    TVSNMPManagerTable table{&var, 1, &proc};
    SysNameRequest() {
        var.type = kSnmpTypeOctetString;
        var.oid = oidOf(ids);
    }
    // A copy's table would still point at the variable and procedure of the source, and its oid at
    // the source's ids.
    SysNameRequest(const SysNameRequest&) = delete;
    SysNameRequest& operator=(const SysNameRequest&) = delete;
};

}  // namespace

TEST(SnmpCodec, IntegersLengthsAndIdentifiers) {
    EXPECT_EQ(BerEncInteger(127), (Bytes{0x02, 0x01, 0x7F}));
    // The leading zero byte keeps the number positive: 80 alone would read back as -128.
    EXPECT_EQ(BerEncInteger(128), (Bytes{0x02, 0x02, 0x00, 0x80}));
    EXPECT_EQ(BerEncInteger(-1), (Bytes{0x02, 0x01, 0xFF}));
    EXPECT_EQ(BerEncInteger(static_cast<std::int32_t>(0x80000000u)),
              (Bytes{0x02, 0x04, 0x80, 0x00, 0x00, 0x00}));
    // A length below 128 is its own single byte. Above that, the first byte is 0x80 plus the
    // number of length bytes: 200 gives 81 C8, and 300 = 1 * 256 + 44 gives 82 01 2C.
    EXPECT_EQ(BerEncLen(200), (Bytes{0x81, 0xC8}));
    EXPECT_EQ(BerEncLen(300), (Bytes{0x82, 0x01, 0x2C}));
    std::vector<std::uint16_t> sysName{1, 3, 6, 1, 2, 1, 1, 5, 0};
    SnmpOid o = oidOf(sysName);
    // The first two parts share one byte, 1 * 40 + 3 = 43 = 0x2B, so nine parts take eight content
    // bytes.
    EXPECT_EQ(BerEncOid(&o), (Bytes{0x06, 0x08, 0x2B, 0x06, 0x01, 0x02, 0x01, 0x01, 0x05, 0x00}));
    std::vector<std::uint16_t> big{1, 3, 300};
    o = oidOf(big);
    // Parts above 127 are split into groups of 7 bits, with the top bit set on all but the last:
    // 300 = 2 * 128 + 44 gives 82 2C.
    EXPECT_EQ(BerEncOid(&o), (Bytes{0x06, 0x03, 0x2B, 0x82, 0x2C}));
    std::vector<std::uint16_t> one{1};
    o = oidOf(one);
    // With one part there is no pair to form the first byte from, so the encoder gives no value.
    EXPECT_FALSE(BerEncOid(&o));
}

TEST(SnmpCodec, DecodingStaysInsideTheReplyAndTheLimits) {
    DecodeTarget ok;
    Bytes good = responseWith(20);
    ASSERT_EQ(BerDecode(&ok.m, good.data(), static_cast<std::uint16_t>(good.size())), 0);
    EXPECT_EQ(ok.m.count, 20);
    EXPECT_EQ(ok.m.requestId, 5);
    // The last binding that fits, which shows that the limit of 20 is itself allowed.
    EXPECT_EQ(ok.m.vars[19].intValue, 1);

    DecodeTarget t;
    Bytes tooMany = responseWith(21);
    // All lengths in this reply are right, so the number of bindings is the one thing that can
    // refuse it.
    EXPECT_EQ(BerDecode(&t.m, tooMany.data(), static_cast<std::uint16_t>(tooMany.size())), 5);
    Bytes longForm = responseWith(1, 0x83);
    // 0x83 announces three length bytes, a form the decoder does not take even when the bytes are
    // there.
    EXPECT_EQ(BerDecode(&t.m, longForm.data(), static_cast<std::uint16_t>(longForm.size())), 5);
    // Every cut of a valid reply fails cleanly.
    for (std::size_t n = 1; n < good.size(); ++n) {
        // A fresh target for each cut, so nothing is left over from the one before. The buffer
        // itself stays whole and only the stated size shrinks: a decoder that trusted the lengths
        // in the message over that size would find the remaining bytes and succeed.
        DecodeTarget cut;
        EXPECT_EQ(BerDecode(&cut.m, good.data(), static_cast<std::uint16_t>(n)), 5) << n;
    }
    // A value longer than the shared 1500-byte value buffer.
    Bytes huge{0x30, 0x82, 0x06, 0x00};
    huge.resize(4 + 0x600, 0);
    DecodeTarget h;
    Bytes value{0x02, 0x01, 0x00, 0x04, 0x01, 'c',  0xA2, 0x82, 0x05, 0xF6, 0x02, 0x01,
                0x01, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00, 0x30, 0x82, 0x05, 0xEB, 0x30,
                0x82, 0x05, 0xE7, 0x06, 0x01, 0x2B, 0x04, 0x82, 0x05, 0xE2};
    std::copy(value.begin(), value.end(), huge.begin() + 4);
    EXPECT_EQ(BerDecode(&h.m, huge.data(), static_cast<std::uint16_t>(huge.size())), 5);
}

TEST(SnmpCodec, ElementCodersAndOidOrder) {
    std::uint8_t text[] = {'a', 'b'};
    SnmpOctets octets{2, 2, text};
    EXPECT_EQ(BerEncString(kSnmpTypeOctetString, &octets), (Bytes{0x04, 0x02, 'a', 'b'}));
    EXPECT_EQ(BerEncTag(0x30, 300), (Bytes{0x30, 0x82, 0x01, 0x2C}));
    EXPECT_EQ(BerEncNull(), (Bytes{0x05, 0x00}));
    // Counts the whole element, tag and length byte included: 128 needs the content 00 80, so 2 +
    // 2 = 4, and -8388608 fits in 80 00 00, so 2 + 3 = 5.
    EXPECT_EQ(BerEncIntegerLeng(128), 4u);
    EXPECT_EQ(BerEncIntegerLeng(-8388608), 5u);

    // INTEGER 0xFF80 (header form: no sign), then content bytes FF 80 as a value.
    const Bytes in{0x02, 0x02, 0xFF, 0x80, 0xFF, 0x80, 0x2B, 0x82, 0x2C, 0x81, 0xC8, 0x83, 0x00};
    const auto n = static_cast<std::uint16_t>(in.size());
    // Each successful call moves this position past what it read, so the calls below depend on
    // their order: 0 to 4 for the INTEGER, to 6 for the bare value, to 9 for the object
    // identifier. From there on the test sets it by hand where it needs another place.
    std::uint16_t at = 0;
    std::int64_t v = 0;
    ASSERT_EQ(BerDecInteger(in.data(), n, &at, &v), 0);
    EXPECT_EQ(v, 0xFF80);
    // Takes the content length from the caller in place of a header. It extends the sign to 32
    // bits only, hence FFFFFF80, where the header form above gave plain FF80 for the same two
    // bytes.
    ASSERT_EQ(BerDecIntegerValue(in.data(), n, &at, 2, &v), 0);
    EXPECT_EQ(v, 0xFFFFFF80);  // -128, kept zero-extended
    std::uint16_t ids[3];
    // Room for exactly the three parts that 2B 82 2C decodes to, so a full buffer must still count
    // as fitting.
    SnmpOid oid{0, 3, ids};
    ASSERT_EQ(BerDecOid(in.data(), n, &at, 3, &oid), 0);
    EXPECT_EQ(oid.length, 3);
    EXPECT_EQ(std::vector<std::uint16_t>(ids, ids + 3), (std::vector<std::uint16_t>{1, 3, 300}));
    std::uint16_t len = 0;
    ASSERT_EQ(BerDecLen(in.data(), n, &at, &len), 5);  // 200 bytes are not there
    at = 11;
    EXPECT_EQ(BerDecLen(in.data(), n, &at, &len), 5);  // 83: three length bytes
    at = 2;
    std::uint8_t one[1];
    SnmpOctets small{0, 1, one};
    // A refused string leaves the position at 2: the next call reads from there without a reset
    // and ends at 4.
    EXPECT_EQ(BerDecStringValue(in.data(), n, &at, 2, &small), 5);  // does not fit
    // Given no buffer, since this decoder points the result into the input. The view is valid only
    // as long as the input bytes are.
    SnmpOctets view;
    ASSERT_EQ(BerDecString(in.data(), n, &at, 2, &view), 0);
    EXPECT_EQ(view.bytes, in.data() + 2);
    EXPECT_EQ(at, 4);
    std::uint8_t tag = 0;
    at = 0;
    ASSERT_EQ(BerDecTag(in.data(), n, &at, &tag), 0);
    EXPECT_EQ(tag, 0x02);
    const Bytes highTag{0x1F, 0x01};
    at = 0;
    // With the low five bits all set, a tag goes on in further bytes. Such tags are refused, not
    // read as the one byte 1F.
    EXPECT_EQ(BerDecTag(highTag.data(), 2, &at, &tag), 5);

    std::vector<std::uint16_t> a{1, 3, 6}, b{1, 3, 7}, prefix{1, 3};
    SnmpOid oa = oidOf(a), ob = oidOf(b), op = oidOf(prefix);
    EXPECT_EQ(oid_cmp(&oa, &ob), -1);
    EXPECT_EQ(oid_cmp(&ob, &oa), 1);
    // Swapping the arguments is not symmetric: the shorter first gives -1, the longer first gives
    // 0. A result of 0 therefore means equal to or below the second identifier, and the function
    // cannot serve as a sort order.
    EXPECT_EQ(oid_cmp(&op, &oa), -1);
    EXPECT_EQ(oid_cmp(&oa, &op), 0);  // the second is a prefix of the first
    EXPECT_EQ(oid_cmp(&oa, &oa), 0);
}

// Each adder takes its own value types only; every adder refuses NULL.
TEST(SnmpManager, AddersStoreTheirTypesAndRefuseTheRest) {
    std::uint8_t bytes[] = {0x00, 0x0A, 0xFF};
    SnmpOctets octets{3, 3, bytes};
    // C3 opens a two-byte UTF-8 sequence and nothing follows it, so the text is malformed.
    std::uint8_t bad[] = {0xC3};
    SnmpOctets badUtf8{1, 1, bad};
    std::uint8_t ab[] = {'a', 'b'};
    SnmpOctets abOctets{2, 2, ab};
    SnmpVarBind str, integer, null, invalid, utf8;
    utf8.type = kSnmpTypeOctetString;
    utf8.strValue = &abOctets;
    str.type = kSnmpTypeOctetString;
    str.strValue = &octets;
    integer.type = kSnmpTypeInteger;
    // The zero-extended form the decoder gives for -1. The number adder stores it as 4294967295,
    // and the byte adder as eight bytes, lowest first, so the upper four are zero.
    integer.intValue = 0xFFFFFFFF;
    null.type = kSnmpTypeNull;
    invalid.type = kSnmpTypeOctetString;
    invalid.strValue = &badUtf8;
    TVSNMPManagerKeyProc k{"k", nullptr};
    struct Case {
        const char* name;
        TVSNMPManagerAdder adder;
        const SnmpVarBind* var;
        int result;
        nlohmann::json stored;
    };
    // A result of 1 is a refusal, and its stored value is never compared. Malformed text is not a
    // refusal: the string and array adders return 0 and store an empty string in its place.
    const Case cases[] = {
        {"number", TVSNMPManagerAddNumber, &integer, 0, 4294967295u},
        {"number of text", TVSNMPManagerAddNumber, &str, 1, nullptr},
        {"string", TVSNMPManagerAddString, &utf8, 0, "ab"},
        {"string not UTF-8", TVSNMPManagerAddString, &invalid, 0, ""},
        {"hex", TVSNMPManagerAddHexString, &str, 0, "00:0a:ff"},
        {"hex of a number", TVSNMPManagerAddHexString, &integer, 1, nullptr},
        {"array", TVSNMPManagerAddStringArray, &invalid, 0, nlohmann::json::array({""})},
        {"bytes of a number", TVSNMPManagerAddBytes, &integer, 0,
         nlohmann::json::binary({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0})},
        {"bytes", TVSNMPManagerAddBytes, &str, 0, nlohmann::json::binary({0x00, 0x0A, 0xFF})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json dict = nlohmann::json::object();
        EXPECT_EQ(c.adder(dict, k, *c.var), c.result);
        if (c.result == 0) {
            // Indexing a json object inserts a missing key, so it is used only after a success.
            // The refused cases ask with contains, which leaves the object as it is.
            EXPECT_EQ(dict["k"], c.stored);
        }
        if (c.result != 0) {
            EXPECT_FALSE(dict.contains("k"));
        }
        nlohmann::json none = nlohmann::json::object();
        EXPECT_EQ(c.adder(none, k, null), 1);
        EXPECT_TRUE(none.empty());
    }
}

class SnmpWithEmulator : public ::testing::Test {
protected:
    // Declared before the guard, whose function reads this printer's port. Members are destroyed
    // in reverse order, so the guard goes while the printer still exists.
    printeremu::PrinterEmulator printer;
    sdktest::SettingsGuard guard{[this](QSISettings& s) { s.snmpPort = printer.snmpPort(); }};
};

TEST_F(SnmpWithEmulator, StrayRepliesAreIgnored) {
    printer.setWrongRequestIdFirst(true);
    printer.setOtherPortFirst(true);
    QSMMIBAgent agent(std::string("127.0.0.1"));
    std::optional<QSMBytes> status;
    ASSERT_EQ(agent.communicate("1.3.6.1.4.1.7351.3.3.9.1.6.1.0", status, 5), QSMMIBInterfaceResultSuccess);
    ASSERT_TRUE(status);
    ASSERT_EQ(status->size(), 32u);
    EXPECT_EQ((*status)[0], 0x80);
    EXPECT_EQ((*status)[2], 0x42);
    // The type of the output argument selects the conversion: here a number, above raw bytes.
    std::int32_t hr = 0;
    EXPECT_EQ(agent.communicate("1.3.6.1.2.1.25.3.5.1.1.1", hr, 5), QSMMIBInterfaceResultSuccess);
    EXPECT_EQ(hr, 3);
}

TEST_F(SnmpWithEmulator, ErrorsTimeOutsAndRefusals) {
    QSMMIBAgent agent(std::string("127.0.0.1"));
    // Preset so that a failed read can be seen to leave the caller's value alone.
    std::optional<QSMBytes> out = QSMBytes{7};
    EXPECT_EQ(agent.communicate("1.3.6.1.4.1.7351.9.9.0", out, 5), QSMMIBInterfaceResultError);
    EXPECT_EQ(out, QSMBytes{7});
    std::string longOid = "1";
    // Gives 257 parts, more than the agent accepts.
    for (int i = 0; i < 256; ++i) longOid += ".1";
    const std::size_t asked = printer.snmpRequests();
    EXPECT_EQ(agent.communicate(longOid, out, 5), QSMMIBInterfaceResultError);
    EXPECT_EQ(printer.snmpRequests(), asked);  // refused before sending
    // With a budget of 0 the read counts as timed out, even for an object that could be answered.
    EXPECT_EQ(agent.communicate("1.3.6.1.2.1.1.5.0", out, 0), QSMMIBInterfaceResultTimeout);

    // The other firm's community: this printer answers nothing to it.
    TVSNMPManagerSetupForHarnwick();
    EXPECT_EQ(TVSNMPCurrentCommunity(), "quendix");
    EXPECT_EQ(agent.communicate("1.3.6.1.2.1.25.3.5.1.1.1", out, 1), QSMMIBInterfaceResultTimeout);
    // The same read as the one that just timed out now succeeds, so the community alone made the
    // difference.
    printer.setCommunity("quendix");
    EXPECT_EQ(agent.communicate("1.3.6.1.2.1.25.3.5.1.1.1", out, 5), QSMMIBInterfaceResultSuccess);
    EXPECT_EQ(out, (QSMBytes{3, 0, 0, 0, 0, 0, 0, 0}));  // an INTEGER as 8 little-endian bytes
    // The community outlives this test, and the snmpd started further down is configured for this
    // one only.
    TVSNMPManagerSetupForTavimoAsIs();
    EXPECT_EQ(TVSNMPCurrentCommunity(), "vormaplu");

    QSMMIBAgent nowhere(std::nullopt);
    EXPECT_EQ(nowhere.communicate("1.3.6.1.2.1.1.5.0", out, 2), QSMMIBInterfaceResultTimeout);
}

// A thread's reads go over the socket of its read before when they are for
// the same printer: a read for another printer, or for another port, must
// reach that one, and a read after one that went unanswered its own printer.
TEST_F(SnmpWithEmulator, EachReadReachesThePrinterItIsFor) {
    printeremu::PrinterEmulator other;
    printer.setDeviceId("MFG:Tavimo;MDL:HV-2120NWB;");
    other.setDeviceId("MFG:Tavimo;MDL:HV-620W;");
    const std::string deviceId = "1.3.6.1.4.1.7351.2.3.9.1.1.7.0";
    // Makes a new agent for every read, so a socket that is carried over cannot be held by the
    // agent. An unanswered read and an empty result both come back as "(none)".
    auto read = [&](std::uint16_t port, std::uint64_t budget = 5) {
        QSISettings::update([&](QSISettings& s) { s.snmpPort = port; });
        std::optional<std::string> text;
        const QSMMIBInterfaceResult r =
            QSMMIBAgent(std::string("127.0.0.1")).communicate(deviceId, text, budget);
        return r == QSMMIBInterfaceResultSuccess && text ? *text : std::string("(none)");
    };
    // Two rounds give the order first, first, second, first, first, second. That covers a repeat
    // on the same printer, a change to the other one and the change back.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(read(printer.snmpPort()), "MFG:Tavimo;MDL:HV-2120NWB;");
        EXPECT_EQ(read(printer.snmpPort()), "MFG:Tavimo;MDL:HV-2120NWB;");
        EXPECT_EQ(read(other.snmpPort()), "MFG:Tavimo;MDL:HV-620W;");
    }
    other.setSilent(true);
    EXPECT_EQ(read(other.snmpPort(), 1), "(none)");
    other.setSilent(false);
    const std::size_t asked = other.snmpRequests();
    EXPECT_EQ(read(other.snmpPort()), "MFG:Tavimo;MDL:HV-620W;");
    // Exactly one more request shows that the first attempt was answered. A retry would otherwise
    // hide a first request that went astray after the silent read.
    EXPECT_EQ(other.snmpRequests(), asked + 1);
    EXPECT_EQ(read(printer.snmpPort()), "MFG:Tavimo;MDL:HV-2120NWB;");
}

// An agent's port is its own: another agent asking for it, as one in another
// test process could be handed it, must not take this one's requests.
TEST_F(SnmpWithEmulator, AnotherAgentCannotTakeThePort) {
    // Asks for the very port the printer already holds. The two device ids differ, so the text
    // read below tells which of them answered.
    printeremu::PrinterEmulator intruder("127.0.0.1", 0, printer.snmpPort());
    printer.setDeviceId("MFG:Tavimo;MDL:HV-2120NWB;");
    intruder.setDeviceId("MFG:Tavimo;MDL:HV-620W;");
    std::optional<std::string> text;
    EXPECT_EQ(QSMMIBAgent(std::string("127.0.0.1")).communicate("1.3.6.1.4.1.7351.2.3.9.1.1.7.0", text, 5),
              QSMMIBInterfaceResultSuccess);
    EXPECT_EQ(text, "MFG:Tavimo;MDL:HV-2120NWB;");
    EXPECT_EQ(intruder.snmpRequests(), 0u);
}

TEST_F(SnmpWithEmulator, PlainRecordEntryPoints) {
    SnmpMessage m;
    // The record is initialised first and its name attached afterwards. The record only points at
    // the name, which in turn points at the ids, and the same record serves all three calls below.
    snmp_init(&m, 1);
    std::vector<std::uint16_t> ids{1, 3, 6, 1, 4, 1, 7351, 2, 3, 9, 1, 1, 7, 0};
    SnmpOid name = oidOf(ids);
    m.vars[0].name = &name;
    std::uint8_t text[300];
    SnmpItem item;
    item.type = kSnmpTypeOctetString;
    item.octets.capacity = sizeof text;
    item.octets.bytes = text;
    ASSERT_EQ(gmain(&m, &item, 1, "127.0.0.1"), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(text), "MFG:Tavimo;CMD:PT-CBP;MDL:HV-2120NWB;CLS:PRINTER;");
    // The value is 49 characters and needs 50 bytes with its terminating zero. Lack of room gives
    // 5, while a host that cannot be used gives 1.
    item.octets.capacity = 10;  // too small for the value and its zero
    EXPECT_EQ(gmain(&m, &item, 1, "127.0.0.1"), 5);
    EXPECT_EQ(gmain(&m, &item, 1, "printer.example"), 1);  // numeric addresses only
}

namespace {

// A real snmpd on a loopback port, started and stopped here.
class Snmpd : public sdktest::SnmpdProcess {
public:
    // The daemon answers only this community and only from loopback. The name set here is the text
    // the test expects to read back.
    Snmpd() : SnmpdProcess("rocommunity vormaplu 127.0.0.1\nsysName nuvex-test-printer\n") {}
};

}  // namespace

TEST(SnmpWithSnmpd, AnswersOurSysNameRequest) {
    if (access("/usr/sbin/snmpd", X_OK) != 0) GTEST_SKIP() << "snmpd is not installed";
    Snmpd daemon;
    ASSERT_GT(daemon.pid, 0);
    sdktest::SettingsGuard guard([&](QSISettings& s) { s.snmpPort = daemon.port; });
    SysNameRequest sysName;
    const TVSNMPManagerTable& table = sysName.table;
    std::optional<nlohmann::json> dict;
    // The daemon needs a moment to start; ask for up to five real seconds.
    for (int i = 0; i < 50 && !dict; ++i) {
        std::uint8_t failure = 0;
        std::int32_t status = -1, index = -1;
        dict = TVSNMPManagerCreateNetDeviceUnicastOnce(&table, "127.0.0.1", &failure, &status, &index);
        if (!dict) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(dict);
    EXPECT_EQ((*dict)["sysName"], "nuvex-test-printer");
    // The connection and address entries are added by the manager itself, beside the keys the
    // table asks for.
    EXPECT_EQ((*dict)["Connection"], "Network");
    EXPECT_EQ((*dict)["IPaddress"], "127.0.0.1");

    // A port where nothing listens gives a communication failure.
    QSISettings::update([](QSISettings& s) { s.snmpPort = 9; });
    std::uint8_t failure = 0;
    // The status and index pointers may be null when the caller does not want them.
    EXPECT_FALSE(TVSNMPManagerCreateNetDeviceUnicastOnce(&table, "127.0.0.1", &failure, nullptr, nullptr));
    EXPECT_EQ(failure, 1);
}

TEST_F(SnmpWithEmulator, ManagerTablesWithoutUsableAnswersGiveNoDictionary) {
    std::vector<std::uint16_t> ids{1, 3, 6, 1, 2, 1, 25, 3, 5, 1, 1, 1};
    std::vector<std::uint16_t> unknownIds{1, 3, 6, 1, 4, 1, 7351, 9, 9, 0};
    TVSNMPManagerVariable vars[2];
    vars[0].type = kSnmpTypeInteger;
    vars[0].oid = oidOf(ids);
    vars[1].type = kSnmpTypeInteger;
    vars[1].oid = oidOf(unknownIds);
    TVSNMPManagerKeyProc procs[2] = {{"status", TVSNMPManagerAddNumber}, {"other", TVSNMPManagerAddNumber}};
    // Starts at a value that none of the calls is expected to give, so the 0 checked below must
    // have been written by the call.
    std::uint8_t failure = 9;
    std::int32_t status = -1, index = -1;

    TVSNMPManagerTable one{vars, 1, procs};
    auto dict = TVSNMPManagerCreateNetDeviceUnicastOnce(&one, "127.0.0.1", &failure, &status, &index);
    ASSERT_TRUE(dict);
    EXPECT_EQ(*dict, (nlohmann::json{{"status", 3}, {"Connection", "Network"}, {"IPaddress", "127.0.0.1"}}));
    EXPECT_EQ(failure, 0);

    const std::size_t asked = printer.snmpRequests();
    TVSNMPManagerTable none{vars, 0, procs};
    // An empty table is still sent and answered. Having no dictionary is therefore not the same as
    // a communication failure, and callers must look at the failure flag to tell them apart.
    EXPECT_FALSE(TVSNMPManagerCreateNetDeviceUnicastOnce(&none, "127.0.0.1", &failure, &status, &index));
    EXPECT_EQ(failure, 0);  // sent and answered
    EXPECT_EQ(printer.snmpRequests(), asked + 1);

    TVSNMPManagerTable both{vars, 2, procs};
    // One unknown object spoils the whole read: the status value, which was readable alone, is not
    // returned either. The index counts from 1, so 2 names the second variable.
    EXPECT_FALSE(TVSNMPManagerCreateNetDeviceUnicastOnce(&both, "127.0.0.1", &failure, &status, &index));
    EXPECT_EQ(failure, 0);
    EXPECT_EQ(status, 2);  // noSuchName
    EXPECT_EQ(index, 2);

    // Without a host there is nobody to ask, which is reported as a communication failure.
    EXPECT_FALSE(TVSNMPManagerCreateNetDeviceUnicastOnce(&one, nullptr, &failure, &status, &index));
    EXPECT_EQ(failure, 1);
}

// The bytes of a read without a dictionary are those its dictionary holds
// under the first key: for the one object of a byte read, an octet string or
// an INTEGER, and for any other table, whose dictionary answers.
TEST_F(SnmpWithEmulator, BytesOfAReadAreThoseOfItsDictionary) {
    std::vector<std::uint16_t> status{1, 3, 6, 1, 4, 1, 7351, 3, 3, 9, 1, 6, 1, 0};
    std::vector<std::uint16_t> hr{1, 3, 6, 1, 2, 1, 25, 3, 5, 1, 1, 1};
    std::vector<std::uint16_t> unknown{1, 3, 6, 1, 4, 1, 7351, 9, 9, 0};
    TVSNMPManagerVariable vars[3];
    vars[0].oid = oidOf(status);
    vars[1].type = kSnmpTypeInteger;
    vars[1].oid = oidOf(hr);
    vars[2].oid = oidOf(unknown);
    struct Case {
        const char* what;
        int first, count;
        TVSNMPManagerKeyProc proc;
        std::size_t bytes;  // 0: none
    };
    const Case cases[] = {
        {"an octet string", 0, 1, {"status", TVSNMPManagerAddBytes}, 32},
        {"an INTEGER", 1, 1, {"hr", TVSNMPManagerAddBytes}, 8},
        {"an object the printer lacks", 2, 1, {"x", TVSNMPManagerAddBytes}, 0},
        {"a key the dictionary takes for itself", 0, 1, {kTVSnmpConnectionKey, TVSNMPManagerAddBytes}, 0},
        {"a text, not bytes", 0, 1, {"status", TVSNMPManagerAddString}, 0},
        {"two objects", 0, 2, {"status", TVSNMPManagerAddBytes}, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Procedures belong to variables by position. The second entry is used only by the case
        // with two objects, where the bytes must still be those of the first key.
        TVSNMPManagerKeyProc procs[2] = {c.proc, {"hr", TVSNMPManagerAddBytes}};
        const TVSNMPManagerTable table{vars + c.first, c.count, procs};
        std::uint8_t failure = 9, dictFailure = 9;
        std::int32_t status = -1, index = -1, dictStatus = -1, dictIndex = -1;
        const auto bytes = TVSNMPManagerGetBytesOnce(&table, "127.0.0.1", &failure, &status, &index);
        const auto dict = TVSNMPManagerCreateNetDeviceUnicastOnce(&table, "127.0.0.1", &dictFailure,
                                                                  &dictStatus, &dictIndex);
        std::optional<Bytes> expected;
        // The manager's own connection entry and a text value are both strings, so those cases
        // expect no bytes, just as a read without a dictionary does.
        if (dict && (*dict)[c.proc.key].is_binary()) {
            const auto& b = (*dict)[c.proc.key].get_binary();
            expected = Bytes(b.begin(), b.end());
        }
        EXPECT_EQ(bytes, expected);
        // Comparing the two calls alone would also pass if both wrongly gave nothing, so the size
        // is checked against a fixed number as well.
        EXPECT_EQ(bytes ? bytes->size() : 0, c.bytes);
        EXPECT_EQ(failure, dictFailure);
        EXPECT_EQ(status, dictStatus);
        EXPECT_EQ(index, dictIndex);
    }
}

TEST_F(SnmpWithEmulator, AgentOidTextsAndItsBudget) {
    QSMMIBAgent agent(std::string("127.0.0.1"));
    // A leading "." is a first part 0, a trailing one a last part 0.
    printer.setObject("0.1.3.6.1.4.1.7351.77", {1, 2});
    printer.setObject("1.3.6.1.4.1.7351.77.0", {3});
    std::optional<QSMBytes> out;
    EXPECT_EQ(agent.communicate(".1.3.6.1.4.1.7351.77", out, 5), QSMMIBInterfaceResultSuccess);
    EXPECT_EQ(out, (QSMBytes{1, 2}));
    EXPECT_EQ(agent.communicate("1.3.6.1.4.1.7351.77.", out, 5), QSMMIBInterfaceResultSuccess);
    EXPECT_EQ(out, (QSMBytes{3}));

    // A silent printer: one attempt outlasts a budget of 1 s, so there is one.
    printer.setSilent(true);
    const std::size_t asked = printer.snmpRequests();
    out = QSMBytes{9};
    EXPECT_EQ(agent.communicate("1.3.6.1.4.1.7351.77.0", out, 1), QSMMIBInterfaceResultTimeout);
    EXPECT_EQ(out, QSMBytes{9});
    EXPECT_EQ(printer.snmpRequests(), asked + 1);
    EXPECT_EQ(agent.communicate("1.3.6.1.4.1.7351.77.0", out, 0), QSMMIBInterfaceResultTimeout);
    EXPECT_EQ(printer.snmpRequests(), asked + 1);  // no budget, no attempt
}

// A printer whose SNMP port is closed answers a request with a refusal, which
// the socket holds as an error: the read must wait out its time asleep.
TEST(SnmpRefused, AReadOfAClosedPortWaitsWithoutSpinning) {
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    // The port is left at 0, so the system picks a free one. It must be read back before the
    // close, while the socket still holds it.
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length), 0);
    ::close(s);  // the port is free again, and closed
    sdktest::SettingsGuard guard{[&](QSISettings& settings) { settings.snmpPort = ntohs(a.sin_port); }};
    // Counts the processor time of the calling thread alone, so other threads of the test process
    // do not disturb the measurement.
    const auto cpu = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = cpu();
    std::optional<QSMBytes> out;
    EXPECT_EQ(QSMMIBAgent(std::string("127.0.0.1")).communicate("1.3.6.1.2.1.1.5.0", out, 1),
              QSMMIBInterfaceResultTimeout);
    const double used = cpu() - cpuStart;
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    EXPECT_FALSE(out);
    // The lower bound rules out a read that gives up as soon as the refusal arrives, and the next
    // check one that polls in a loop: for a wait of 1 s it allows less than 0.25 s of processor
    // time.
    EXPECT_GT(waited, 0.2);
    EXPECT_LT(used, waited / 4) << "the read spun for its wait";
}

// A printer reached over IPv6, also with a zone typed after an address that
// is not link-local: the sender the kernel reports carries no zone, and the
// reply is still from the address asked.
TEST(SnmpOverIPv6, RepliesFromTheAddressAskedAreTaken) {
    int s = ::socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(s, 0);
    sockaddr_in6 a{};
    a.sin6_family = AF_INET6;
    a.sin6_addr = in6addr_loopback;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) GTEST_SKIP() << "no IPv6 loopback";
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    sdktest::SettingsGuard guard([&](QSISettings& st) { st.snmpPort = ntohs(a.sin6_port); });
    // Answers every request with itself as a GetResponse: its NULL value is
    // refused by the adder, but the reply was taken (no communication failure).
    std::thread agent([s] {
        // One turn for each of the two hosts asked below.
        for (int n = 0; n < 2; ++n) {
            std::uint8_t buf[1500];
            sockaddr_in6 from{};
            socklen_t fl = sizeof from;
            ssize_t got = ::recvfrom(s, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fl);
            if (got <= 0) return;
            for (ssize_t i = 0; i + 1 < got; ++i)
                if (buf[i] == 0xA0) {
                    // Turns the GetRequest tag into that of a GetResponse. Lengths, community and
                    // request id stay as sent, so the reply matches its request. Only the first
                    // such byte is changed, as a later one could be part of the content.
                    buf[i] = 0xA2;
                    break;
                }
            ::sendto(s, buf, static_cast<std::size_t>(got), 0, reinterpret_cast<sockaddr*>(&from), fl);
        }
    });
    SysNameRequest sysName;
    const TVSNMPManagerTable& table = sysName.table;
    for (const char* host : {"::1", "::1%1"}) {
        // Reset for each host, so the 0 expected below cannot be left over from the one before.
        std::uint8_t failure = 9;
        EXPECT_FALSE(TVSNMPManagerCreateNetDeviceUnicastOnce(&table, host, &failure, nullptr, nullptr));
        EXPECT_EQ(failure, 0) << host;
    }
    ::shutdown(s, SHUT_RDWR);
    // The shutdown comes first because the thread may still be waiting for a request that was
    // never sent, and the join would then hang. The socket is closed only after the join, when the
    // thread no longer uses it.
    agent.join();
    ::close(s);
}
