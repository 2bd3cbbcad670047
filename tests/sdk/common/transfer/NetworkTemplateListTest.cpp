#include <gtest/gtest.h>

#include <cstring>

#include "MibAnswers.h"
#include "PrinterEmulator.h"
#include "SdkTestSettings.h"
#include "agent/QSMMIBAgent.h"
#include "common/FileTransfer.h"
#include "common/MIBObjects.h"
#include "common/PrinterStatus.h"
#include "common/Sleeper.h"

namespace {

using S = PrinterStatus;
using Bytes = std::vector<std::uint8_t>;

// The network side of a job: MIB objects over SNMP to the emulator; writes to
// the print port are only recorded, as the list reading needs none answered.
class SnmpObserver : public CommunicationObserver {
public:
    explicit SnmpObserver(QSMMIBAgent& agent) : agent_(agent) {}
    std::vector<Bytes> sent;

    bool sendData(int length, unsigned char* data) override {
        sent.emplace_back(data, data + length);
        return true;
    }
    bool sendDataReceiveData(int, unsigned char*, int, unsigned char*) override { return false; }
    int receiveData(int, unsigned char*, bool) override { return -1; }
    bool sendString(std::string) override { return true; }
    bool sendStringReceiveData(std::string request, int length, unsigned char* buffer) override {
        return sdktest::MibBytes(agent_, request, length, buffer);
    }
    int sendStringReceiveDataSize(std::string request, int length, unsigned char* buffer) override {
        return sdktest::MibBytesSize(agent_, request, length, buffer);
    }
    bool sendStringReceiveString(std::string request, std::string& reply) override {
        return sdktest::MibString(agent_, request, reply);
    }
    bool sendMessage(int) override { return true; }

private:
    QSMMIBAgent& agent_;
};

class NetworkSession : public FileTransfer {
public:
    using FileTransfer::FileTransfer;
    PrinterSpec& spec() { return spec_; }
};

std::string asMibText(const Bytes& bytes) {
    std::string text = "0x";
    char piece[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(piece, sizeof piece, i ? ":%02x" : "%02x", bytes[i]);
        text += piece;
    }
    return text;
}

class NetworkTemplateList : public ::testing::Test {
protected:
    void SetUp() override {
        BasePrinter::cancel_flag = false;
        S::error_code_ = ERROR_NONE;
        session_.spec().supportFunctions[PORT_NET] = 0x3F;
        session_.spec().bidirectional = false;
    }

    printeremu::PrinterEmulator printer_;
    sdktest::SettingsGuard guard_{[this](QSISettings& s) { s.snmpPort = printer_.snmpPort(); }};
    Sleeper::Scoped noWaits_{[](std::chrono::milliseconds) {}};
    QSMMIBAgent agent_{std::string("127.0.0.1")};
    SnmpObserver observer_{agent_};
    RasterPrintOption option_;
    NetworkSession session_{PORT_NET, &observer_, MODEL_HV_2120NWB, option_};
};

// The same session answering the transfer status, as a printer does once it
// has taken in a transfer step.
class NetworkTransferStatus : public NetworkTemplateList {
protected:
    void SetUp() override {
        NetworkTemplateList::SetUp();
        session_.spec().bidirectional = true;
        // The print status the session reads around a removal names its model.
        printeremu::StatusReply status;
        status.seriesCode = session_.spec().statusSeriesCode;
        status.modelCode = session_.spec().statusModelCode;
        printer_.setStatus(status);
    }
    // One kvf unit of a template: the model's prefix, then a block of 100 bytes.
    Bytes kvfUnit() {
        Bytes unit(60, 'p');
        const std::string& model = session_.spec().modelName;
        std::copy(model.begin(), model.end(), unit.begin() + 42);
        unit[42 + model.size()] = 0;
        const Bytes head = {0x1B, 0x69, 0x46, 0x49, 0x1B, 0x69, 0x46, 0x42};
        unit.insert(unit.end(), head.begin(), head.end());
        Bytes record(64, 0);
        record[0] = 0x90, record[1] = 0x40, record[7] = 0x01;
        unit.insert(unit.end(), record.begin(), record.end());
        const Bytes size = {100, 0, 0, 0};
        unit.insert(unit.end(), size.begin(), size.end());
        unit.insert(unit.end(), 100, 0x55);
        return unit;
    }
};

}  // namespace

TEST_F(NetworkTemplateList, CountObjectIsLittleEndianAndBounded) {
    int32_t count = 0;
    printer_.setObject(MIB_TEMPLATE_LIST_NUM, {0x05, 0x00});
    EXPECT_TRUE(session_.getTemplateHeaderNumWithMIB(count));
    EXPECT_EQ(count, 5);
    printer_.setObject(MIB_TEMPLATE_LIST_NUM, {0x00, 0x10});
    EXPECT_FALSE(session_.getTemplateHeaderNumWithMIB(count));
    EXPECT_EQ(S::error_code_, ERROR_COMMUNICATION);
}

TEST_F(NetworkTemplateList, HeaderTextsBecomeRecords) {
    const std::string text = "0x90:40:01";
    printer_.setObject(MIB_TEMPLATE_HEADER, Bytes(text.begin(), text.end()));
    std::string reply;
    ASSERT_TRUE(observer_.sendStringReceiveString(MIB_TEMPLATE_HEADER, reply));
    Bytes bytes;
    FileTransfer::convertByteFromMIB(reply, bytes);
    EXPECT_EQ(bytes, (Bytes{0x90, 0x40, 0x01}));

    // The whole list: one record per read of the header object.
    Bytes record(64, 0);
    record[0] = 0x90, record[1] = 0x40, record[7] = 0x01, record[12] = 9;
    std::memcpy(record.data() + 32, "Price", 5);
    const std::string recordText = asMibText(record);
    printer_.setObject(MIB_TEMPLATE_LIST_NUM, {0x01, 0x00});
    printer_.setObject(MIB_TEMPLATE_HEADER, Bytes(recordText.begin(), recordText.end()));
    std::vector<TemplateHeader> list;
    ASSERT_TRUE(session_.getTemplateList(list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].templateKey, 9);
    EXPECT_EQ(list[0].name, "Price");
    EXPECT_EQ(observer_.sent, (std::vector<Bytes>{{0x1B, 0x69, 0x46, 0x49}}));
}

// A transfer status value cut short is no reply: the zeros (or the last
// reply's bytes) in place of its missing ones would read as a printer ready
// for the next step, so a step the printer refused went on as done. Both the
// status asked for after a kvf unit and the one read after a template
// removal fail as a communication error; a longer value gives its first 32
// bytes.
TEST_F(NetworkTransferStatus, AReplyCutShortFailsAsACommunicationError) {
    Bytes record(64, 0);
    record[0] = 0x90, record[1] = 0x40, record[7] = 0x01, record[12] = 9;
    const std::string recordText = asMibText(record);
    printer_.setObject(MIB_TEMPLATE_LIST_NUM, {0x01, 0x00});
    printer_.setObject(MIB_TEMPLATE_HEADER, Bytes(recordText.begin(), recordText.end()));
    const int32_t key = 9;
    const Bytes unit = kvfUnit();
    for (std::size_t length : {0u, 3u, 12u, 18u, 31u, 33u}) {
        SCOPED_TRACE(length);
        printeremu::TransferStatusReply refused;
        refused.statusType = 2;
        refused.errorByte2 = 4;  // no template management
        refused.length = length;
        printer_.setTransferStatus(refused);
        const ErrorCode expected = length > 32 ? ERROR_TEMPLATE_MANAGE_NOT_SUPPORTED : ERROR_COMMUNICATION;
        S::error_code_ = ERROR_NONE;
        EXPECT_FALSE(session_.transferSingleKvf(unit, false));
        EXPECT_EQ(S::error_code_, expected);
        // The removal reads after a whole reply of the printer's, which a
        // short one must not pass for.
        printeremu::TransferStatusReply ready;
        printer_.setTransferStatus(ready);
        ASSERT_TRUE(session_.transferSingleKvf(unit, false));
        printer_.setTransferStatus(refused);
        observer_.sent.clear();
        EXPECT_FALSE(session_.removeTemplate(&key, 1));
        EXPECT_EQ(S::error_code_, expected);
        EXPECT_EQ(observer_.sent.size(), 4u);  // one pass: start, removal, the record, start again
    }
    printer_.setTransferStatus({});
    S::error_code_ = ERROR_NONE;
    EXPECT_TRUE(session_.transferSingleKvf(unit, false));
    EXPECT_EQ(S::error_code_, ERROR_NONE);
}
