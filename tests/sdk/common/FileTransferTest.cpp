#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "common/FileTransfer.h"
#include "common/TemplateStatus.h"
#include "ScriptedObserver.h"

namespace {

using S = PrinterStatus;
namespace fs = std::filesystem;

class ScriptedFileTransfer : public FileTransfer {
public:
    using FileTransfer::FileTransfer;
    PrinterSpec& spec() { return spec_; }
};

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes le32(uint32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

// A header record of `length` bytes (64 or 128).
Bytes record(uint8_t length, uint16_t kind, uint16_t key = 0, const std::string& name = "") {
    Bytes r(length, 0);
    r[0] = 0x90;
    r[1] = length;
    r[6] = uint8_t(kind), r[7] = uint8_t(kind >> 8);
    r[12] = uint8_t(key), r[13] = uint8_t(key >> 8);
    std::copy(name.begin(), name.end(), r.begin() + 32);
    return r;
}

// A header record as the MIB gives it: "0x90" and each further byte as ":xx".
std::string mibHex(const Bytes& rec) {
    std::string text = "0x90";
    for (std::size_t i = 1; i < rec.size(); ++i) {
        char piece[4];
        std::snprintf(piece, sizeof piece, ":%02x", rec[i]);
        text += piece;
    }
    return text;
}

// A vq3 file whose 128-byte header record is its header: bytes 2 and 3 name the printer.
Bytes vq3(uint8_t series, uint8_t model, uint16_t kind, std::size_t payload) {
    Bytes f = record(0x80, kind);
    f[2] = series, f[3] = model;
    for (std::size_t i = 0; i < payload; ++i) f.push_back(uint8_t(i));
    return f;
}

const Bytes kMarker = {0x1B, 0x69, 0x46, 0x49, 0x1B, 0x69, 0x46};

// A kvf block: the marker and one byte, a 64-byte record, the payload size and the payload.
Bytes kvfBlock(uint16_t kind, const Bytes& payload, std::optional<uint32_t> size = {}) {
    return kMarker + Bytes{0x42} + record(0x40, kind) + le32(size.value_or(uint32_t(payload.size()))) +
           payload;
}

Bytes kvfPrefix(const std::string& model, std::size_t length = 60) {
    Bytes p(length, 'p');
    std::copy(model.begin(), model.end(), p.begin() + 42);
    p[42 + model.size()] = 0;
    return p;
}

// A transfer status reply of `type` with the two error bytes.
Bytes transferReply(uint8_t type, uint8_t e1 = 0, uint8_t e2 = 0, uint8_t h0 = 0x81) {
    Bytes r(32, 0);
    r[0] = h0, r[1] = 0x20, r[2] = 0x42;
    r[8] = e1, r[9] = e2, r[18] = type;
    return r;
}

class FileTransfers : public ::testing::Test {
protected:
    void SetUp() override {
        BasePrinter::cancel_flag = false;
        S::error_code_ = ERROR_NONE;
        S::process_status_ = 0;
        std::fill(std::begin(S::status_byte_), std::end(S::status_byte_), 0);
        dir_ = fs::temp_directory_path() / ("nuvex-transfer-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        option_.bidirectional = false;
    }
    void TearDown() override { fs::remove_all(dir_); }

    ScriptedFileTransfer& session(Port port = PORT_USB, Model model = MODEL_HV_620W) {
        printer_ = std::make_unique<ScriptedFileTransfer>(port, &observer_, model, option_);
        PrinterSpec& s = printer_->spec();
        s.supportFunctions[port] = 0x3F;
        s.bidirectional = false;
        s.statusSeriesCode = 0x34, s.statusModelCode = 0x70;
        s.commandProtocol = qorm::CommandProtocol(qorm::CommandProtocol::Version101);
        return *printer_;
    }

    std::string file(const std::string& name, const Bytes& data) {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), long(data.size()));
        return p.string();
    }

    // The status the vq3 model check compares against.
    void lastStatusNames(uint8_t series, uint8_t model) {
        S::status_byte_[3] = series, S::status_byte_[4] = model;
    }

    ScriptedObserver observer_;
    RasterPrintOption option_;
    CountingSleeper sleeper_;
    std::unique_ptr<ScriptedFileTransfer> printer_;
    fs::path dir_;
};

}  // namespace

TEST_F(FileTransfers, TransferStatusRepliesByCase) {
    struct Case {
        const char* what;
        Bytes reply;
        bool result;
        ErrorCode code;
        int process;
    };
    const Bytes refusal = transferReply(2, 0, 4);
    const Case cases[] = {
        {"no error", transferReply(0), true, ERROR_NONE, 1},
        {"bad header still true", transferReply(1, 0, 0, 0x80), true, ERROR_INVALID_STATUS_REPLY, 1},
        {"wrong model file", transferReply(2, 0, 1), false, ERROR_WRONG_MODEL_FILE, 2},
        {"communication", transferReply(2, 2), false, ERROR_COMMUNICATION, 2},
        {"no template management", transferReply(2, 0, 4), false, ERROR_TEMPLATE_MANAGE_NOT_SUPPORTED, 2},
        {"system", transferReply(2, 0x80), false, ERROR_SYSTEM, 2},
        {"3 is no known error", transferReply(2, 3), false, ERROR_COMMUNICATION, 2},
        {"unknown type", transferReply(5), false, ERROR_COMMUNICATION, 0},
        // Cut short, a refusal would read as a printer ready for the next step.
        {"cut short before its type", Bytes(refusal.begin(), refusal.begin() + 12), false,
         ERROR_COMMUNICATION, 0},
        {"cut short after its type", Bytes(refusal.begin(), refusal.begin() + 31), false, ERROR_COMMUNICATION,
         0},
        {"no reply", {}, false, ERROR_COMMUNICATION, 0},
        {"longer: its first 32 bytes", refusal + Bytes{0}, false, ERROR_TEMPLATE_MANAGE_NOT_SUPPORTED, 2},
    };
    Connect connect(&observer_);
    for (const Case& c : cases) {
        S::error_code_ = ERROR_NONE;
        S::process_status_ = 0;
        observer_.replies = {c.reply};
        EXPECT_EQ(TemplateStatus(&connect, PrinterSpec(), PORT_USB).updateTemplateStatus(), c.result)
            << c.what;
        EXPECT_EQ(S::error_code_, c.code) << c.what;
        EXPECT_EQ(S::process_status_, c.process) << c.what;
    }
    EXPECT_EQ(observer_.sent.back(), (Bytes{0x1B, 0x69, 0x46, 0x53}));
    // Nothing of a reply cut short is kept, as after a failed read.
    observer_.replies = {Bytes(refusal.begin(), refusal.begin() + 12)};
    EXPECT_FALSE(TemplateStatus(&connect, PrinterSpec(), PORT_USB).updateTemplateStatus());
    EXPECT_TRUE(
        std::all_of(std::begin(S::status_byte_), std::end(S::status_byte_), [](auto b) { return b == 0; }));

    // A short reply received without asking is a failure, reported with message 10 only.
    observer_.messages.clear();
    observer_.replies = {Bytes(20, 0)};
    S::error_code_ = ERROR_NONE;
    EXPECT_FALSE(TemplateStatus(&connect, PrinterSpec(), PORT_USB).receiveStatus(false));
    EXPECT_EQ(S::error_code_, ERROR_COMMUNICATION);
    EXPECT_EQ(observer_.messages, (std::vector<int>{10}));

    // Asked to notify, the read ends with message 11; a full reply is checked.
    observer_.messages.clear();
    observer_.replies = {transferReply(2, 0, 4)};
    EXPECT_FALSE(TemplateStatus(&connect, PrinterSpec(), PORT_USB).receiveStatus(true));
    EXPECT_EQ(S::error_code_, ERROR_TEMPLATE_MANAGE_NOT_SUPPORTED);
    EXPECT_EQ(observer_.messages, (std::vector<int>{10, 11}));

    // On the network port both reads ask the transfer status object and send nothing.
    observer_.sent.clear();
    observer_.mibData[MIB_TRANSFER_STATUS_REQUEST] = transferReply(0);
    S::error_code_ = ERROR_NONE;
    EXPECT_TRUE(TemplateStatus(&connect, PrinterSpec(), PORT_NET).updateTemplateStatus());
    EXPECT_TRUE(TemplateStatus(&connect, PrinterSpec(), PORT_NET).receiveStatus(false));
    EXPECT_EQ(S::error_code_, ERROR_NONE);
    EXPECT_TRUE(observer_.sent.empty());
    EXPECT_EQ(observer_.mibRequests,
              (std::vector<std::string>{MIB_TRANSFER_STATUS_REQUEST, MIB_TRANSFER_STATUS_REQUEST}));
    observer_.mibData.clear();
    EXPECT_FALSE(TemplateStatus(&connect, PrinterSpec(), PORT_NET).updateTemplateStatus());
    EXPECT_EQ(S::error_code_, ERROR_COMMUNICATION);
}

TEST_F(FileTransfers, PayloadGoesInChunksAfterTheirLengths) {
    auto& t = session();
    lastStatusNames(0x34, 0x70);
    ASSERT_TRUE(t.getVq3Data(file("big.vq3", vq3(0x34, 0x70, 0x0100, 100000))));
    EXPECT_EQ(t.sendTemplate(100000, 0), 100000);
    ASSERT_EQ(observer_.sent.size(), 6u);
    const uint32_t chunks[] = {40960, 40960, 18080};
    uint8_t next = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(observer_.sent[size_t(2 * i)], le32(chunks[i]));
        ASSERT_EQ(observer_.sent[size_t(2 * i + 1)].size(), chunks[i]);
        EXPECT_EQ(observer_.sent[size_t(2 * i + 1)][0], next);  // taken from behind the header, in order
        next = uint8_t(next + chunks[i]);
    }
    // A window announced by the printer bounds one call.
    observer_.sent.clear();
    const Bytes window = le32(1000);
    std::copy(window.begin(), window.end(), S::status_byte_ + 24);
    EXPECT_EQ(t.sendTemplate(100000, 0), 1000);
    EXPECT_EQ(observer_.sent.size(), 2u);
}

TEST_F(FileTransfers, SystemErrorsRetryTheHeaderTwice) {
    auto& t = session();
    t.spec().bidirectional = true;
    lastStatusNames(0x34, 0x70);
    ASSERT_TRUE(t.getVq3Data(file("a.vq3", vq3(0x34, 0x70, 0x0100, 10))));
    observer_.replies = {transferReply(2, 0x80), transferReply(2, 0x80), transferReply(2, 0x80)};
    EXPECT_FALSE(t.transferVq3(false));
    EXPECT_EQ(S::error_code_, ERROR_SYSTEM);
    EXPECT_EQ(sleeper_.waits,
              (std::vector<std::chrono::milliseconds>{std::chrono::seconds(1), std::chrono::seconds(1)}));
    EXPECT_EQ(observer_.count(14), 0);
}

TEST_F(FileTransfers, PathsChooseTheFileKindByPort) {
    const Bytes data = vq3(0x34, 0x70, 0x0100, 10);
    {
        auto& t = session(PORT_USB);
        lastStatusNames(0x34, 0x70);
        EXPECT_TRUE(t.transfer(file("T.VQ3", data), false));
        ASSERT_FALSE(observer_.sent.empty());
        EXPECT_EQ(observer_.sent[0], (Bytes{0x1B, 0x69, 0x46, 0x44}));
        EXPECT_EQ(observer_.messages, (std::vector<int>{14, 15}));
    }
    observer_.sent.clear();
    {
        auto& t = session(PORT_NET);
        EXPECT_FALSE(t.transfer(file("T.VQ3", data), false));
        EXPECT_EQ(S::error_code_, ERROR_INVALID_DATA);
        EXPECT_TRUE(observer_.sent.empty());
    }
    auto& t = session(PORT_USB);
    EXPECT_FALSE(t.transfer("", false));
    EXPECT_EQ(S::error_code_, ERROR_FILE_OPEN);
    // A file for another printer is refused before anything goes out.
    lastStatusNames(0x34, 0x71);
    EXPECT_FALSE(t.transfer(file("other.vq3", data), false));
    EXPECT_EQ(S::error_code_, ERROR_WRONG_MODEL_FILE);
    // Too short for its names, or a header longer than the file.
    Bytes shortHeader = {0x00, 0x40, 0x34, 0x70, 0x00};
    for (const Bytes& bad : {Bytes{0x00, 0x01, 0x34}, shortHeader}) {
        EXPECT_FALSE(t.transfer(file("bad.vq3", bad), false));
        EXPECT_EQ(S::error_code_, ERROR_INVALID_DATA);
    }
    EXPECT_TRUE(observer_.sent.empty());
}

TEST_F(FileTransfers, FirmwareEndWaitsForTheRestartAtMostFifteenPolls) {
    auto& t = session(PORT_USB);
    t.spec().bidirectional = true;
    t.spec().transferStatusWait = true;
    lastStatusNames(0x34, 0x70);
    // The header is acknowledged; after the payload the restarting printer stays silent.
    observer_.replies = {transferReply(0)};
    EXPECT_TRUE(t.transfer(file("firm.vq3", vq3(0x34, 0x70, 0x0200, 10)), true));
    EXPECT_EQ(S::error_code_, ERROR_NONE);
    EXPECT_EQ(sleeper_.waits, std::vector<std::chrono::milliseconds>(15, std::chrono::seconds(3)));
    EXPECT_EQ(observer_.reads, 1 + 1 + 15);

    // A printer heard at the first poll ends the wait there.
    sleeper_.waits.clear();
    observer_.reads = 0;
    lastStatusNames(0x34, 0x70);
    observer_.replies = {transferReply(0), Bytes(5, 0), transferReply(0)};
    EXPECT_TRUE(t.transfer(file("firm2.vq3", vq3(0x34, 0x70, 0x0200, 10)), true));
    EXPECT_EQ(S::error_code_, ERROR_NONE);
    EXPECT_EQ(sleeper_.waits, std::vector<std::chrono::milliseconds>(1, std::chrono::seconds(3)));
    EXPECT_EQ(observer_.reads, 3);

    // Firmware kinds are not for this path.
    observer_.sent.clear();
    EXPECT_FALSE(t.transfer(file("f2.vq3", vq3(0x34, 0x70, 0x0601, 10)), true));
    EXPECT_EQ(S::error_code_, ERROR_INVALID_DATA);
    EXPECT_TRUE(observer_.sent.empty());
}

TEST_F(FileTransfers, KvfBlocksGoAsPrefixedUnits) {
    auto& t = session(PORT_USB, MODEL_NX_S120);
    t.spec().modelName = "NX-S120";
    const Bytes prefix = kvfPrefix("NX_S120");
    // The second block's payload holds the marker's bytes; the walk steps over them.
    const Bytes b1 = kvfBlock(0x0100, Bytes(20, 1));
    const Bytes b2 = kvfBlock(0x0100, kMarker + Bytes(5, 2));
    EXPECT_TRUE(t.transfer(file("pack.kvf", prefix + b1 + b2), false));
    ASSERT_EQ(observer_.sent.size(), 2u);
    EXPECT_EQ(observer_.sent[0], prefix + b1);
    EXPECT_EQ(observer_.sent[1], prefix + b2);
    EXPECT_EQ(observer_.messages, (std::vector<int>{14, 14, 15, 14, 15}));

    // A payload size running past the end ends the block at the next marker.
    observer_.sent.clear();
    const Bytes lying = kvfBlock(0x0100, Bytes(10, 3), 100000);
    EXPECT_TRUE(t.transfer(file("lying.kvf", prefix + lying + b1), false));
    ASSERT_EQ(observer_.sent.size(), 2u);
    EXPECT_EQ(observer_.sent[0], prefix + lying);

    // No marker: false with the error code untouched.
    EXPECT_FALSE(t.transfer(file("none.kvf", prefix + Bytes(100, 0)), false));
    EXPECT_EQ(S::error_code_, ERROR_NONE);
    // Another model's package.
    EXPECT_FALSE(t.transfer(file("other.kvf", kvfPrefix("NX_S140W") + b1), false));
    EXPECT_EQ(S::error_code_, ERROR_WRONG_MODEL_FILE);
    EXPECT_FALSE(t.transfer(file("tiny.kvf", Bytes(20, 0)), false));
    EXPECT_EQ(S::error_code_, ERROR_WRONG_MODEL_FILE);
    // A file that cannot be read is reported as such, not checked as the one loaded before it.
    ASSERT_TRUE(t.getKvfData(file("loaded.kvf", prefix + b1)));
    EXPECT_FALSE(t.getKvfData((dir_ / "missing.kvf").string()));
    EXPECT_EQ(S::error_code_, ERROR_INVALID_DATA);
}

// The file's name tells its kind, whatever folder it is kept in.
TEST_F(FileTransfers, TheKindComesFromTheFileNameNotItsFolder) {
    auto& t = session(PORT_USB, MODEL_NX_S120);
    t.spec().modelName = "NX-S120";
    const Bytes unit = kvfPrefix("NX_S120") + kvfBlock(0x0100, Bytes(20, 1));
    fs::create_directories(dir_ / "old vq3 files");
    EXPECT_TRUE(t.transfer(file("old vq3 files/pack.kvf", unit), false)) << int(S::error_code_.load());
    ASSERT_EQ(observer_.sent.size(), 1u);
    EXPECT_EQ(observer_.sent[0], unit);

    // Nor is a file of neither kind sent as one for its folder's name.
    observer_.sent.clear();
    fs::create_directories(dir_ / "kvf");
    EXPECT_FALSE(t.transfer(file("kvf/label.bin", unit), false));
    EXPECT_EQ(S::error_code_, ERROR_INVALID_DATA);
    EXPECT_TRUE(observer_.sent.empty());
}

TEST_F(FileTransfers, ACheckedNetworkUnitCountsAsSentWhenTheConnectionFailsAfterIt) {
    auto& t = session(PORT_NET, MODEL_NX_S120);
    t.spec().modelName = "NX-S120";
    t.spec().bidirectional = true;
    const Bytes unit = kvfPrefix("NX_S120") + kvfBlock(0x0100, Bytes(20, 1));
    // The readiness question after the unit finds no answer: a communication error.
    EXPECT_TRUE(t.transfer(file("net.kvf", unit), true));
    EXPECT_EQ(S::error_code_, ERROR_NONE);
    EXPECT_EQ(observer_.messages, (std::vector<int>{14, 14, 15}));
    ASSERT_EQ(observer_.sent.size(), 1u);
    EXPECT_EQ(observer_.sent[0], unit);
    // Unchecked, the same failure fails the transfer.
    observer_.messages.clear();
    EXPECT_FALSE(t.transfer(file("net2.kvf", unit), false));
    EXPECT_EQ(S::error_code_, ERROR_COMMUNICATION);
}

// A printer that goes away within a checked package: the units it never got
// are no restart to wait out, and the transfer fails at the first of them.
TEST_F(FileTransfers, ACheckedNetworkPackageFailsWhenAUnitCannotBeSent) {
    struct GoneAfterOneSend : ScriptedObserver {
        bool sendData(int length, unsigned char* data) override {
            failSends = !sent.empty();
            return ScriptedObserver::sendData(length, data);
        }
    } gone;
    ScriptedFileTransfer t(PORT_NET, &gone, MODEL_NX_S120, option_);
    t.spec().supportFunctions[PORT_NET] = 0x3F;
    t.spec().bidirectional = false;
    t.spec().modelName = "NX-S120";
    t.spec().commandProtocol = qorm::CommandProtocol(qorm::CommandProtocol::Version101);
    const Bytes prefix = kvfPrefix("NX_S120");
    const Bytes b1 = kvfBlock(0x0100, Bytes(20, 1));
    const Bytes b2 = kvfBlock(0x0100, Bytes(20, 2));
    const Bytes b3 = kvfBlock(0x0100, Bytes(20, 3));
    EXPECT_FALSE(t.transfer(file("gone.kvf", prefix + b1 + b2 + b3), true));
    EXPECT_EQ(S::error_code_, ERROR_COMMUNICATION);
    // The second unit was tried and failed; the third was not tried.
    ASSERT_EQ(gone.sent.size(), 2u);
    EXPECT_EQ(gone.sent[1], prefix + b2);
    EXPECT_EQ(std::count(gone.messages.begin(), gone.messages.end(), 15), 1);
}

TEST_F(FileTransfers, RawBodyUnitsSkipTheirHeaderAtProtocol99) {
    auto& t = session(PORT_USB, MODEL_NX_S120);
    t.spec().modelName = "NX-S120";
    t.spec().commandProtocol = qorm::CommandProtocol(qorm::CommandProtocol::Version99);
    const Bytes payload(30, 7);
    const Bytes prefix = kvfPrefix("NX_S120", 200);
    EXPECT_TRUE(t.transfer(file("raw.kvf", prefix + kvfBlock(0x0B00, payload)), false));
    ASSERT_EQ(observer_.sent.size(), 1u);
    EXPECT_EQ(observer_.sent[0], payload);
    EXPECT_EQ(observer_.messages, (std::vector<int>{14, 14}));
    // The record field itself keeps only 8 bits of that offset.
    EXPECT_EQ(t.getHeaderFromTemplateData(prefix + kvfBlock(0x0B00, payload)).headerSize,
              uint8_t(200 + 8 + 64 + 4));
}

TEST_F(FileTransfers, HeaderRecordsInData) {
    auto& t = session();
    EXPECT_EQ(t.getHeaderFromTemplateData(Bytes(127, 0)).dataKind, 0xFFFF);
    EXPECT_EQ(S::error_code_, ERROR_INVALID_DATA);

    Bytes data(300, 0);
    Bytes r = record(0x80, 0x0611);
    const std::string v = "V1.05";
    std::copy(v.begin(), v.end(), r.begin() + 64);
    data = data + r + Bytes(100, 0);
    const TemplateHeader h = t.getHeaderFromTemplateData(data);
    EXPECT_EQ(h.headerSize, (300 + 128 + 4) % 256);
    EXPECT_EQ(h.dataKind, 0x0611);
    EXPECT_EQ(h.version, "105");
    EXPECT_EQ(S::error_code_, ERROR_NONE);

    // 128 bytes with a 128-byte record from byte 10: its kind and version lie
    // inside the data, so the record counts although its tail is cut off.
    Bytes cut(10, 0);
    cut = cut + Bytes(r.begin(), r.begin() + 118);
    ASSERT_EQ(cut.size(), 128u);
    const TemplateHeader c = t.getHeaderFromTemplateData(cut);
    EXPECT_EQ(c.headerSize, 142);
    EXPECT_EQ(c.dataKind, 0x0611);
    EXPECT_EQ(c.version, "105");
    EXPECT_EQ(S::error_code_, ERROR_NONE);

    // A record whose version would lie past the end of the data is not read.
    Bytes late(60, 0);
    late = late + Bytes(r.begin(), r.begin() + 68);
    ASSERT_EQ(late.size(), 128u);
    EXPECT_EQ(t.getHeaderFromTemplateData(late).dataKind, 0xFFFF);
    // A 64-byte record anywhere the search looks has its version inside.
    Bytes gk = record(0x40, 0x0100, 0, "NAME V1.23");
    Bytes early(63, 0);
    early = early + gk + Bytes(1, 0);
    ASSERT_EQ(early.size(), 128u);
    const TemplateHeader g = t.getHeaderFromTemplateData(early);
    EXPECT_EQ(g.dataKind, 0x0100);
    EXPECT_EQ(g.version, "123");
}

TEST_F(FileTransfers, TemplateListOverEscapeCommands) {
    auto& t = session();
    Bytes reply = {3, 0};
    for (uint16_t key : {1, 2, 3}) {
        Bytes rec = record(0x40, 0x0100, key, "Name" + std::to_string(key));
        rec[1] = 0x55;  // the printer's own length byte is not trusted
        reply = reply + rec;
    }
    observer_.replies = {reply};
    std::vector<TemplateHeader> list;
    ASSERT_TRUE(t.getTemplateList(list));
    ASSERT_EQ(list.size(), 3u);
    for (const TemplateHeader& h : list) {
        EXPECT_EQ(h.rawRecord[1], 0x40);
        EXPECT_EQ(h.headerSize, 0x40);
    }
    EXPECT_EQ(list[2].templateKey, 3);
    EXPECT_EQ(list[2].name, "Name3");
    EXPECT_EQ(observer_.messages.front(), 32);
    EXPECT_EQ(observer_.messages.back(), 33);
    EXPECT_EQ(observer_.sent[1], (Bytes{0x1B, 0x69, 0x46, 0x4C, 0x00}));

    // A first value that is no count: the count follows 32 bytes on.
    Bytes skipped = {100, 0};
    skipped.resize(32, 0);
    skipped = skipped + Bytes{2, 0} + record(0x40, 0x0100, 8) + record(0x40, 0x0100, 9);
    observer_.replies = {skipped};
    ASSERT_TRUE(t.getTemplateList(list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].templateKey, 9);
    EXPECT_EQ(S::error_code_, ERROR_NONE);

    // Records arriving in several reads, a non-ASCII name, a record of another kind.
    Bytes first = {2, 0};
    Bytes odd = record(0x40, 0x0100, 4);
    odd[33] = 0xC3;
    first = first + Bytes(odd.begin(), odd.begin() + 30);
    observer_.replies = {first, Bytes(odd.begin() + 30, odd.end()) + record(0x40, 0x0200, 5)};
    ASSERT_TRUE(t.getTemplateList(list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "");

    // No template, a short reply, a reply that stops early.
    const std::vector<std::pair<std::deque<Bytes>, ErrorCode>> failures = {
        {{{0, 0}}, ERROR_TEMPLATE_LIST}, {{{1}}, ERROR_COMMUNICATION}, {{{3, 0, 0x90}}, ERROR_COMMUNICATION}};
    for (const auto& [replies, code] : failures) {
        observer_.replies = replies;
        EXPECT_FALSE(t.getTemplateList(list));
        EXPECT_EQ(S::error_code_, code);
        EXPECT_TRUE(list.empty());
    }

    // The list arrived but the status read after it failed: the emptied list is no success.
    option_.bidirectional = true;
    auto& checked = session();
    checked.spec().bidirectional = true;
    observer_.replies = {reply};
    EXPECT_FALSE(checked.getTemplateList(list));
    EXPECT_EQ(S::error_code_, ERROR_COMMUNICATION);
    EXPECT_TRUE(list.empty());
}

TEST_F(FileTransfers, TemplateListObjectsOverTheNetwork) {
    auto& t = session(PORT_NET);
    int32_t count = 0;
    observer_.mibData[MIB_TEMPLATE_LIST_NUM] = {0x05, 0x00};
    EXPECT_TRUE(t.getTemplateHeaderNumWithMIB(count));
    EXPECT_EQ(count, 5);
    observer_.mibData[MIB_TEMPLATE_LIST_NUM] = {0x00, 0x10};
    EXPECT_FALSE(t.getTemplateHeaderNumWithMIB(count));
    EXPECT_EQ(S::error_code_, ERROR_COMMUNICATION);
    // No answer is no count, not a count of none.
    observer_.mibData.erase(MIB_TEMPLATE_LIST_NUM);
    S::error_code_ = ERROR_NONE;
    EXPECT_FALSE(t.getTemplateHeaderNumWithMIB(count));
    EXPECT_EQ(S::error_code_, ERROR_COMMUNICATION);

    Bytes bytes;
    FileTransfer::convertByteFromMIB("0x90:40:01", bytes);
    EXPECT_EQ(bytes, (Bytes{0x90, 0x40, 0x01}));
    bytes.clear();
    FileTransfer::convertByteFromMIB("90:4", bytes);
    EXPECT_EQ(bytes, (Bytes{0x90, 0x04}));
    bytes.clear();
    FileTransfer::convertByteFromMIB("ab", bytes);
    EXPECT_EQ(bytes, (Bytes{'a', 'b'}));
    bytes.clear();
    std::string longText = "0x90";
    while (longText.size() < 2000) longText += ":41";
    FileTransfer::convertByteFromMIB(longText, bytes);
    // Cut at 1023 characters: 0x90, 339 pieces of 41 and the cut piece 4.
    EXPECT_EQ(bytes.size(), 341u);
    EXPECT_EQ(bytes.back(), 0x04);

    // The whole list: one record per read of the header object.
    const std::string text = mibHex(record(0x40, 0x0100, 6));
    observer_.mibData[MIB_TEMPLATE_LIST_NUM] = {0x02, 0x00};
    observer_.mibText[MIB_TEMPLATE_HEADER] = text;
    std::vector<TemplateHeader> list;
    ASSERT_TRUE(t.getTemplateList(list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].templateKey, 6);
}

TEST_F(FileTransfers, RemovalPassesEndWhenNothingIsLeftToRemove) {
    auto& t = session();
    auto listReply = [](std::initializer_list<uint16_t> keys) {
        Bytes r = {uint8_t(keys.size()), 0};
        for (uint16_t k : keys) r = r + record(0x40, 0x0100, k);
        return r;
    };
    observer_.replies = {listReply({1, 3, 5}), listReply({1, 5})};
    const int32_t keys[] = {3, 7};
    EXPECT_TRUE(t.removeTemplate(keys, 2));
    const Bytes remove = {0x1B, 0x69, 0x46, 0x52};
    ASSERT_EQ(std::count(observer_.sent.begin(), observer_.sent.end(), remove), 1);
    const auto at = std::find(observer_.sent.begin(), observer_.sent.end(), remove);
    ASSERT_NE(at + 1, observer_.sent.end());
    EXPECT_EQ((at + 1)->size(), 64u);
    EXPECT_EQ((*(at + 1))[12], 3);
    EXPECT_EQ(observer_.count(32), 2);  // two passes
    EXPECT_EQ(observer_.messages.front(), 34);
    EXPECT_EQ(observer_.messages.back(), 35);

    // Removing the last template: the next pass finds the printer reporting
    // none, which is the removal done, not a failed list.
    const std::pair<std::deque<Bytes>, Port> emptied[] = {
        {{listReply({3}), Bytes{0, 0}}, PORT_USB},
        {{listReply({3, 3}), Bytes{0, 0}}, PORT_BLUETOOTH},
    };
    for (const auto& [replies, port] : emptied) {
        SCOPED_TRACE(port);
        auto& last = session(port);
        observer_.sent.clear();
        observer_.messages.clear();
        observer_.replies = replies;
        EXPECT_TRUE(last.removeTemplate(keys, 2));
        EXPECT_EQ(S::error_code_, ERROR_NONE);
        EXPECT_EQ(std::count(observer_.sent.begin(), observer_.sent.end(), remove), port == PORT_USB ? 1 : 2);
        EXPECT_EQ(observer_.count(32), 2);
        EXPECT_EQ(observer_.messages.front(), 34);
        EXPECT_EQ(observer_.messages.back(), 35);
    }
    // Over the network, after the last template went: a printer that answers a
    // count of none had it removed, while one that stopped answering leaves
    // the zeros of a failed count read, which say nothing of its list.
    struct NetworkPrinter : ScriptedObserver {
        bool goesAway = false;
        bool sendData(int length, unsigned char* data) override {
            if (length == 64) mibData[MIB_TEMPLATE_LIST_NUM] = {0x00, 0x00};
            // Gone once the removal is through, as the next pass starts: the
            // print port still takes bytes, the agent answers nothing.
            if (goesAway && length == 4 && data[3] == 0x49 && ++starts == 3) mibData.clear(), mibText.clear();
            return ScriptedObserver::sendData(length, data);
        }
        int starts = 0;
    };
    const std::string listed = mibHex(record(0x40, 0x0100, 3));
    for (const bool goesAway : {false, true}) {
        SCOPED_TRACE(goesAway);
        NetworkPrinter printer;
        printer.goesAway = goesAway;
        printer.mibData[MIB_TEMPLATE_LIST_NUM] = {0x01, 0x00};
        printer.mibData[MIB_HR_PRINTER_STATUS] = {3};
        printer.mibText[MIB_TEMPLATE_HEADER] = listed;
        ScriptedFileTransfer net(PORT_NET, &printer, MODEL_HV_620W, option_);
        net.spec().supportFunctions[PORT_NET] = 0x3F;
        net.spec().bidirectional = false;
        EXPECT_EQ(net.removeTemplate(keys, 2), !goesAway);
        EXPECT_EQ(S::error_code_, goesAway ? ERROR_COMMUNICATION : ERROR_NONE);
        EXPECT_EQ(printer.count(35), goesAway ? 0 : 1);
    }
    // A printer that holds no template at all still fails the removal, as before.
    auto& none = session();
    observer_.messages.clear();
    observer_.replies = {Bytes{0, 0}};
    EXPECT_FALSE(none.removeTemplate(keys, 2));
    EXPECT_EQ(S::error_code_, ERROR_TEMPLATE_LIST);
    EXPECT_EQ(observer_.count(35), 0);

    auto& t2 = session();
    unsigned char record100[100] = {};
    observer_.sent.clear();
    EXPECT_FALSE(t2.removeTemplateInPrinter(record100, 100));
    EXPECT_EQ(S::error_code_, ERROR_COMMUNICATION);
    EXPECT_TRUE(observer_.sent.empty());

    // No keys: the list is read and the session started, and nothing is found to remove.
    observer_.sent.clear();
    observer_.messages.clear();
    observer_.replies = {listReply({1, 3})};
    EXPECT_TRUE(t2.removeTemplate(keys, 0));
    EXPECT_EQ(S::error_code_, ERROR_TEMPLATE_NOT_FOUND);
    // One start for the list read, one for the removal session.
    EXPECT_EQ(std::count(observer_.sent.begin(), observer_.sent.end(), Bytes{0x1B, 0x69, 0x46, 0x49}), 2);
    EXPECT_EQ(observer_.sent.back(), (Bytes{0x1B, 0x69, 0x46, 0x49}));
    EXPECT_EQ(std::count(observer_.sent.begin(), observer_.sent.end(), remove), 0);
    EXPECT_EQ(observer_.messages.front(), 34);
    EXPECT_EQ(observer_.messages.back(), 35);
}

TEST_F(FileTransfers, VersionsOfFilesAndPrinters) {
    Bytes r128 = record(0x80, 0x0100);
    const std::string v = "V1.05";
    std::copy(v.begin(), v.end(), r128.begin() + 64);
    EXPECT_EQ(FileTransfer::getFirmFileVer(r128.data(), 128), "105");
    Bytes r64 = record(0x40, 0x0100);
    const std::string gk = " V1.05";
    std::copy(gk.begin(), gk.end(), r64.begin() + 40);
    EXPECT_EQ(FileTransfer::getGKFirmFileVer(r64.data(), 64), "105");
    EXPECT_EQ(FileTransfer::getGKFirmFileVer(record(0x40, 0x0100).data(), 64), "");

    auto& t = session();
    Bytes fileRecord = record(0x80, 0x0100);
    const std::string fv = "01.05";
    std::copy(fv.begin(), fv.end(), fileRecord.begin() + 64);
    const std::string path = file("firm.vq3", fileRecord);
    observer_.replies = {{'V', '1', '.', '0', '5'}};
    bool couldNotCompare = true;
    EXPECT_FALSE(t.isDiffVersion(path, &couldNotCompare));
    EXPECT_FALSE(couldNotCompare);
    observer_.replies = {{'V', '1', '.', '0', '6'}};
    EXPECT_TRUE(t.isDiffVersion(path, &couldNotCompare));
    EXPECT_FALSE(t.isDiffVersion(file("none.vq3", Bytes(200, 0)), &couldNotCompare));
    EXPECT_TRUE(couldNotCompare);

    t.spec().checkFirmVersion = true;
    t.spec().firmVersionKind = 'A';
    t.spec().minFirmVersion = "1.05";
    auto reply = [](const std::string& version) {
        Bytes r(32, 0);
        r[21] = 'B';
        std::copy(version.begin(), version.end(), r.begin() + 27);
        return r;
    };
    observer_.replies = {reply("1.05"), reply("1.10")};
    EXPECT_FALSE(t.isSupportedFirmVer());
    EXPECT_TRUE(t.isSupportedFirmVer());
}

TEST_F(FileTransfers, FirmwareQueryForms) {
    auto& t = session();
    t.spec().firmVersionQuery = 2;
    Bytes words = {'A', 'B', 'C', ' ', 'V', '1', '.', '2', '0'};
    words.resize(16, 0);
    observer_.replies = {words};
    EXPECT_EQ(t.getFirmVer(), "120");
    EXPECT_EQ(observer_.sent.back(), (Bytes{0x1B, 0x69, 0x61, 0xFF}));

    // Form 3: a block announced longer than the first read arrives in further reads.
    t.spec().firmVersionQuery = 3;
    Bytes block(132, 0);
    block[0] = 150;
    const std::string v = "V2.01";
    std::copy(v.begin(), v.end(), block.begin() + 65);
    observer_.replies = {block, Bytes(24, 0)};
    EXPECT_EQ(t.getFirmVer(), "201");
    EXPECT_EQ(observer_.reads, 1 + 2);

    t.spec().firmVersionQuery = 7;
    EXPECT_EQ(t.getFirmVer(), "");
    EXPECT_EQ(S::error_code_, ERROR_INVALID_PARAMETER);
}

TEST_F(FileTransfers, FirmwareUpdateRefusesFirmwareKindsOfTheTemplatePath) {
    auto& t = session();
    observer_.whenExhausted = statusReply(t.spec());
    lastStatusNames(0x34, 0x70);
    EXPECT_FALSE(t.updateFirm(file("f.vq3", vq3(0x34, 0x70, 0x0611, 10))));
    EXPECT_EQ(S::error_code_, ERROR_INVALID_DATA);
    EXPECT_EQ(observer_.count(37), 1);
    EXPECT_EQ(observer_.count(38), 0);
}

TEST_F(FileTransfers, UploadsChooseTheirSequence) {
    auto& t = session();
    EXPECT_FALSE(t.uploadTemplate({}));
    EXPECT_EQ(S::error_code_, ERROR_FILE_OPEN);
    EXPECT_EQ(observer_.messages, (std::vector<int>{16}));

    // The single-model sequence runs over USB only.
    auto& bt = session(PORT_BLUETOOTH, MODEL_NX_S120);
    bt.spec().statusSeriesCode = 0x30, bt.spec().statusModelCode = 0x65;
    observer_.sent.clear();
    EXPECT_FALSE(bt.uploadTemplate({"a.vq3"}));
    EXPECT_EQ(S::error_code_, ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(observer_.sent.empty());

    // Over USB: the first file goes whole, the second is for another printer.
    auto& usb = session(PORT_USB, MODEL_NX_S120);
    usb.spec().statusSeriesCode = 0x30, usb.spec().statusModelCode = 0x65;
    observer_.messages.clear();
    Bytes modeReply(32, 0);
    modeReply[18] = 1;
    observer_.replies = {modeReply};
    const std::string good = file("good.vq3", vq3(0x30, 0x65, 0x0100, 40));
    const std::string other = file("other.vq3", vq3(0x30, 0x66, 0x0100, 40));
    EXPECT_FALSE(usb.uploadTemplate({good, other}));
    EXPECT_EQ(S::error_code_, ERROR_WRONG_MODEL_FILE);
    EXPECT_EQ(observer_.messages, (std::vector<int>{16, 14, 15, 17}));
    EXPECT_EQ(observer_.sent.back().size(), 40u);

    // The general sequence with no file after the checks still opens the session.
    auto& plain = session();
    observer_.sent.clear();
    EXPECT_TRUE(plain.transferTemplate({}, 0));
    EXPECT_EQ(observer_.sent, (std::vector<Bytes>{{0x1B, 0x69, 0x46, 0x49}}));
}

TEST_F(FileTransfers, PrinterStateQueries) {
    auto& t = session();
    EXPECT_EQ(t.getBatteryWeak(), 0);
    EXPECT_TRUE(observer_.sent.empty());
    t.spec().bootModeCommand = true;
    observer_.replies = {{0x80}, {0x01}};
    EXPECT_EQ(t.getBatteryWeak(), -128);
    EXPECT_EQ(t.getBootMode(), 1);
    EXPECT_EQ(observer_.sent[1], (Bytes{0x1B, 0x69, 0x46, 0x69, 0x01}));

    // A printer without a transfer mode is not asked to switch.
    observer_.sent.clear();
    observer_.replies = {{0x00}};
    EXPECT_TRUE(t.changeTransferMode());
    EXPECT_EQ(observer_.sent.size(), 1u);
    Bytes refused(32, 0);
    observer_.replies = {{0x01}, refused};
    EXPECT_FALSE(t.changeTransferMode());
    EXPECT_EQ(S::error_code_, ERROR_PROCESSING);
}
