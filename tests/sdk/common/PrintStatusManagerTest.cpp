#include <gtest/gtest.h>

#include "common/PaperBuilder.h"
#include "common/PrintStatusManager.h"
#include "common/PrinterSpecBuilder.h"
#include "ScriptedObserver.h"

namespace {

using S = PrinterStatus;
using Battery = PrinterStatus::BatteryNormalized;

class PrintStatus : public ::testing::Test {
protected:
    void SetUp() override {
        BasePrinter::cancel_flag = false;
        S::error_code_ = ERROR_NONE;
        S::process_status_ = 0;
    }

    PrinterSpec spec(int model) {
        PrinterSpec s;
        PrinterSpecBuilder().getPrinterSpec(s, Model(model));
        return s;
    }

    // Reads one scripted reply through a manager for `model` on USB.
    PrintStatusManager& manager(const PrinterSpec& s, Port port = PORT_USB) {
        manager_ = std::make_unique<PrintStatusManager>(&connect_, s, port, status_);
        return *manager_;
    }

    ScriptedObserver observer_;
    Connect connect_{&observer_};
    PrinterStatus status_;
    std::unique_ptr<PrintStatusManager> manager_;
};

}  // namespace

TEST_F(PrintStatus, ErrorBytesAndRepliesByCase) {
    struct Case {
        const char* what;
        int index;
        unsigned char value;
        ErrorCode code;
        int process;
    };
    const Case cases[] = {
        {"plain reply", 5, 0, ERROR_NONE, 7},
        {"cover open", 9, 0x10, ERROR_COVER_OPEN, 2},
        {"no medium", 8, 0x01, ERROR_NO_MEDIA, 2},
        {"end of medium", 8, 0x02, ERROR_NO_MEDIA, 2},
        {"cutter jam", 8, 0x04, ERROR_CUTTER_JAM, 2},
        {"system", 8, 0x80, ERROR_SYSTEM, 2},
        {"wrong medium", 9, 0x01, ERROR_WRONG_MEDIA, 2},
        {"second byte bit 2 is no error", 9, 0x04, ERROR_NONE, 7},
        {"label not found", 7, 33, ERROR_LABEL_NOT_FOUND, 2},
        {"extended 29", 7, 29, ERROR_EXT_29, 2},
        {"extended 25 has no code", 7, 25, ERROR_NONE, 7},
        {"other series", 3, 'X', ERROR_NOT_SAME_MODEL, 2},
        {"other model", 4, 'X', ERROR_NOT_SAME_MODEL, 2},
        {"bad header", 2, 0x41, ERROR_INVALID_STATUS_REPLY, 2},
        {"printing completed", 18, 1, ERROR_NONE, 1},
        {"unknown status type", 18, 3, ERROR_COMMUNICATION, 2},
        {"first byte bit 3", 8, 0x08, ERROR_STATUS_1_BIT3, 2},
        {"busy", 8, 0x10, ERROR_PRINTER_BUSY, 2},
        {"first byte bit 5", 8, 0x20, ERROR_COMMUNICATION, 2},
        {"high-voltage adapter", 8, 0x40, ERROR_HIGH_VOLTAGE_ADAPTER, 2},
        {"expansion buffer full", 9, 0x02, ERROR_EXPANSION_BUFFER_FULL, 2},
        {"second byte bit 3 alone falls through", 9, 0x08, ERROR_NONE, 7},
        {"cancel key", 9, 0x20, ERROR_CANCEL_KEY, 2},
        {"cannot feed", 9, 0x40, ERROR_MEDIA_CANNOT_BE_FED, 2},
        {"second byte system", 9, 0x80, ERROR_SYSTEM, 2},
        {"tube ribbon", 7, 20, ERROR_TUBE_RIBBON, 2},
        {"extended 30", 7, 30, ERROR_EXT_30, 2},
        {"extended 31", 7, 31, ERROR_EXT_31, 2},
        {"tube missing", 7, 32, ERROR_TUBE_MISSING, 2},
        {"extended 34", 7, 34, ERROR_EXT_34, 2},
        {"extended 35", 7, 35, ERROR_EXT_35, 2},
        {"extended 36", 7, 36, ERROR_EXT_36, 2},
        {"extended 37 has no code", 7, 37, ERROR_NONE, 7},
        {"error type without a cause keeps the process status", 18, 2, ERROR_COMMUNICATION, 0},
        {"error type 24 likewise", 18, 24, ERROR_COMMUNICATION, 0},
    };
    const PrinterSpec s = spec(52);
    for (const Case& c : cases) {
        Bytes reply = statusReply(s);
        reply[size_t(c.index)] = c.value;
        observer_.replies = {reply};
        S::error_code_ = ERROR_NONE;
        S::process_status_ = 0;
        EXPECT_EQ(manager(s).receiveStatus(), c.code == ERROR_NONE) << c.what;
        EXPECT_EQ(S::error_code_, c.code) << c.what;
        EXPECT_EQ(S::process_status_, c.process) << c.what;
    }
}

// Bytes without the status header are no reply, whatever their status type
// byte holds: a notification of a finished page or a phase change there must
// not end a page that the printer never reported.
TEST_F(PrintStatus, TheStatusTypeCountsOnlyUnderTheHeader) {
    struct Case {
        const char* what;
        int type, index;
        unsigned char value;
    };
    const PrinterSpec s = spec(52);
    for (const Case& c : {Case{"printing completed", 1, 22, 0}, Case{"page end notice", 5, 22, 2},
                          Case{"phase change", 6, 19, 0}, Case{"request reply", 0, 22, 0}}) {
        for (int header = 0; header < 3; ++header) {
            Bytes reply = statusReply(s);
            reply[18] = static_cast<unsigned char>(c.type);
            reply[size_t(c.index)] = c.value;
            reply[size_t(header)] ^= 0x01;
            observer_.replies = {reply};
            S::error_code_ = ERROR_NONE;
            S::process_status_ = 7;
            EXPECT_FALSE(manager(s).receiveStatus()) << c.what << ", header byte " << header;
            EXPECT_EQ(S::error_code_, ERROR_INVALID_STATUS_REPLY) << c.what << ", header byte " << header;
            EXPECT_EQ(S::process_status_, 2) << c.what << ", header byte " << header;
        }
    }
}

TEST_F(PrintStatus, TwoBitsInTheFirstErrorByteLetTheSecondDecide) {
    const PrinterSpec s = spec(52);
    Bytes reply = statusReply(s);
    reply[8] = 0x03;
    reply[9] = 0x40;
    observer_.replies = {reply};
    manager(s).receiveStatus();
    EXPECT_EQ(S::error_code_, ERROR_MEDIA_CANNOT_BE_FED);
    EXPECT_EQ(S::process_status_, 2);
}

TEST_F(PrintStatus, NotificationsAndPhases) {
    const PrinterSpec s = spec(52);
    Bytes reply = statusReply(s);
    reply[18] = 5;
    reply[22] = 3;
    observer_.replies = {reply};
    manager(s).receiveStatus();
    EXPECT_EQ(S::error_code_, ERROR_CANCEL_KEY);
    EXPECT_EQ(S::process_status_, 3);

    reply = statusReply(s);
    reply[18] = 6;
    reply[19] = 1;
    reply[21] = 20;
    observer_.replies = {reply};
    manager(s).receiveStatus();
    EXPECT_EQ(S::error_code_, ERROR_COVER_OPEN);

    reply[21] = 0;
    observer_.replies = {reply};
    manager(s).receiveStatus();
    EXPECT_EQ(S::error_code_, ERROR_NONE);
    EXPECT_EQ(S::process_status_, 6);
}

TEST_F(PrintStatus, AShortReplyIsACommunicationError) {
    const PrinterSpec s = spec(52);
    Bytes reply = statusReply(s);
    reply.resize(20);
    observer_.replies = {reply};
    EXPECT_FALSE(manager(s).receiveStatus());
    EXPECT_EQ(S::error_code_, ERROR_COMMUNICATION);
    for (unsigned char byte : S::status_byte_) EXPECT_EQ(byte, 0);

    // A requested status answered short fails the same way, with process status 2.
    observer_.replies = {reply};
    manager(s).getStatus();
    EXPECT_EQ(observer_.sent.back(), (Bytes{0x1B, 0x69, 0x53}));
    EXPECT_EQ(S::error_code_, ERROR_COMMUNICATION);
    EXPECT_EQ(S::process_status_, 2);
}

TEST_F(PrintStatus, NetworkStatusComesFromTheMib) {
    const PrinterSpec s = spec(52);
    // A failed read stays a communication error; its zeros are not read as a reply.
    EXPECT_FALSE(manager(s, PORT_NET).receiveStatus());
    EXPECT_EQ(S::error_code_, ERROR_COMMUNICATION);
    EXPECT_FALSE(manager(s, PORT_NET).receiveStatusFromMIB());
    EXPECT_EQ(S::error_code_, ERROR_COMMUNICATION);
    observer_.mibRequests.clear();
    observer_.mibData[MIB_STATUS_REQUEST] = statusReply(s);
    EXPECT_TRUE(manager(s, PORT_NET).receiveStatus());
    EXPECT_EQ(observer_.mibRequests, (std::vector<std::string>{MIB_STATUS_REQUEST}));
    EXPECT_TRUE(observer_.sent.empty());

    // A failed readiness read still ends the caller's wait, with the reason in the code.
    EXPECT_TRUE(manager(s, PORT_NET).isReadyMIB());
    EXPECT_EQ(S::error_code_, ERROR_COMMUNICATION);
    EXPECT_EQ(S::process_status_, 2);
    observer_.mibData[MIB_HR_PRINTER_STATUS] = {4};
    EXPECT_FALSE(manager(s, PORT_NET).isReadyMIB());
    observer_.mibData[MIB_HR_PRINTER_STATUS] = {3};
    EXPECT_TRUE(manager(s, PORT_NET).isReadyMIB());
    EXPECT_EQ(S::error_code_, ERROR_NONE);
    // A model that answers no status requests is not asked: it counts as ready.
    PrinterSpec oneWay = s;
    oneWay.bidirectional = false;
    observer_.mibData[MIB_HR_PRINTER_STATUS] = {4};
    observer_.mibRequests.clear();
    EXPECT_TRUE(manager(oneWay, PORT_NET).isReadyMIB());
    EXPECT_TRUE(observer_.mibRequests.empty());
}

TEST_F(PrintStatus, BatteryFromTheStatusByte) {
    const Battery unknownLevel = Battery::BatteryFromStatus(0x27);
    EXPECT_EQ(unknownLevel.level, -1);
    EXPECT_EQ(unknownLevel.maxLevel, -1);
    EXPECT_EQ(unknownLevel.levelAvailable, 0);
    EXPECT_EQ(unknownLevel.externalPower, 0);
    EXPECT_EQ(unknownLevel.state, 0);

    const Battery charging = Battery::BatteryFromStatus(0x32);
    EXPECT_EQ(charging.externalPower, 1);
    EXPECT_EQ(charging.level, 2);
    EXPECT_EQ(charging.state, 4);
    EXPECT_EQ(Battery::BatteryFromStatus(0x23).state, 2);  // level 1 of 4
    EXPECT_EQ(Battery::BatteryFromStatus(0x24).state, 3);  // level 0

    const Battery threeStep = Battery::BatteryFromStatus(0x02);
    EXPECT_EQ(threeStep.level, 1);
    EXPECT_EQ(threeStep.maxLevel, 3);
    EXPECT_EQ(threeStep.externalPower, 0);
    EXPECT_EQ(threeStep.state, 2);
    EXPECT_EQ(Battery::BatteryFromStatus(0x04).externalPower, 1);
    EXPECT_EQ(Battery::BatteryFromStatus(0x04).level, -1);
    EXPECT_EQ(Battery::BatteryFromStatus(0x60), Battery());

    EXPECT_EQ(Battery(BATTERY_GK415_COMMAND, 190, 0).state, 2);
    EXPECT_EQ(Battery(BATTERY_GK415_COMMAND, 194, 0).level, 2);
    EXPECT_EQ(Battery(BATTERY_FY_COMMAND, 1, 150).state, 2);
    EXPECT_EQ(Battery(BATTERY_FY_COMMAND, 1, 151).state, 3);
    EXPECT_EQ(Battery(BATTERY_FY_COMMAND, 2, 116).state, 3);
    EXPECT_EQ(Battery(BATTERY_FY_COMMAND, 2, 106).state, 1);
    EXPECT_EQ(Battery(BATTERY_FY_COMMAND, 7, 106), Battery());
    EXPECT_EQ(Battery(BATTERY_GK620_COMMAND, 80, 0).maxLevel, 100);
    EXPECT_EQ(Battery(BATTERY_NONE, 0, 0), Battery::BatteryNon());
    EXPECT_EQ(Battery::BatteryNon().externalPower, 1);
}

TEST_F(PrintStatus, BatteryByCommandNeedsItsReply) {
    const PrinterSpec gk = spec(2);
    observer_.replies = {{77}};
    manager(gk).getBattery();
    EXPECT_EQ(observer_.sent.back(),
              (Bytes{0x1B, 0x69, 0x61, 0x01, 0x55, 0x0E, 0x05, 0x00, 0x1B, 0x69, 0x61, 0xFF}));
    EXPECT_EQ(S::battery_normalized_.level, 77);
    manager(gk).getBattery();  // nothing arrives
    EXPECT_EQ(S::battery_normalized_, Battery());
}

TEST_F(PrintStatus, TwoColourRollResolvesByItsInk) {
    const PrinterSpec s = spec(52);
    PrinterSpec copy = s;
    PaperMap map;
    PaperBuilder().createPaperList(copy, RasterPrintOption(), map);
    std::vector<Paper> list;
    for (const auto& [id, p] : map) list.push_back(p);

    for (auto [ink, id] : {std::pair{0x81, 38}, std::pair{0x01, 16}}) {
        Bytes reply = statusReply(s);
        reply[10] = 62;
        reply[11] = 0x0A;
        reply[24] = 0x05;
        reply[25] = uint8_t(ink);
        std::copy(reply.begin(), reply.end(), S::status_byte_);
        S::error_code_ = ERROR_NONE;
        manager(s).getLabelInfo(list);
        EXPECT_EQ(S::error_code_, ERROR_NONE);
        EXPECT_EQ(S::label_id_, id);
        EXPECT_EQ(S::label_type_, 0x0A);
        EXPECT_EQ(S::label_color_, 0x05);
        EXPECT_EQ(S::ink_color_, ink);
    }
    S::error_code_ = ERROR_NONE;
    manager(s).getLabelInfo({});
    EXPECT_EQ(S::error_code_, ERROR_LABEL_NOT_FOUND);
    EXPECT_EQ(S::label_id_, 0x00FF);

    // A heat-shrink tube in the reply matches only a tube row.
    S::status_byte_[11] = 0x11;
    S::error_code_ = ERROR_NONE;
    manager(s).getLabelInfo(list);
    EXPECT_EQ(S::error_code_, ERROR_LABEL_NOT_FOUND);
}

TEST_F(PrintStatus, ColourBytePositionsOutsideTheReplyReadAsUnknown) {
    PrinterSpec s = spec(52);
    s.labelColorIndex = 32;
    s.inkColorIndex = 4000;
    Paper roll;
    roll.id = 16;
    roll.statusWidth_mm = 62;
    roll.mediaType = 0x0A;
    Bytes reply = statusReply(s);
    reply[10] = 62;
    reply[11] = 0x0A;
    std::copy(reply.begin(), reply.end(), S::status_byte_);
    manager(s).getLabelInfo({roll});
    EXPECT_EQ(S::label_id_, 16);
    EXPECT_EQ(S::label_color_, 0xFF);
    EXPECT_EQ(S::ink_color_, 0xFF);
}

TEST_F(PrintStatus, CheckPaperComparesTheLoadedMedium) {
    const PrinterSpec s = spec(52);
    PrinterSpec copy = s;
    PaperMap map;
    PaperBuilder().createPaperList(copy, RasterPrintOption(), map);
    struct Case {
        const char* what;
        unsigned width, length, type, ink;
        unsigned id;
        ErrorCode code;
    };
    const Case cases[] = {
        {"matching roll", 62, 0, 0x0A, 0x01, 16, ERROR_NONE},
        {"other width", 29, 0, 0x0A, 0x01, 16, ERROR_WRONG_MEDIA},
        {"no size", 0, 0, 0x0A, 0x01, 16, ERROR_MEDIA_UNKNOWN},
        {"no type", 62, 0, 0x00, 0x01, 16, ERROR_MEDIA_UNKNOWN},
        {"two-colour roll with black ink", 62, 0, 0x0A, 0x01, 38, ERROR_WRONG_MEDIA},
        {"tube reported for a roll", 62, 0, 0x11, 0x01, 16, ERROR_WRONG_MEDIA},
        {"die-cut label", 62, 29, 0x0B, 0x01, 9, ERROR_NONE},
    };
    for (const Case& c : cases) {
        Bytes reply = statusReply(s);
        reply[10] = uint8_t(c.width);
        reply[17] = uint8_t(c.length);
        reply[11] = uint8_t(c.type);
        reply[25] = uint8_t(c.ink);
        std::copy(reply.begin(), reply.end(), S::status_byte_);
        S::error_code_ = ERROR_NONE;
        manager(s).checkPaper(map.at(uint16_t(c.id)));
        EXPECT_EQ(S::error_code_, c.code) << c.what;
    }
    // A medium without a name accepts anything.
    S::error_code_ = ERROR_NONE;
    manager(s).checkPaper(Paper());
    EXPECT_EQ(S::error_code_, ERROR_NONE);
}

TEST_F(PrintStatus, TubeMediaCheckTheTubeBytes) {
    PrinterSpec s = spec(37);
    PaperMap map;
    PaperBuilder().createPaperList(s, RasterPrintOption(), map);
    const Paper tube = map.at(36);
    Bytes reply = statusReply(s);
    reply[27] = 1;
    reply[28] = 1;
    reply[29] = 1;
    for (auto [index, value, code] :
         {std::tuple{27, 0, ERROR_TUBE_MISSING}, std::tuple{28, 0, ERROR_TUBE_RIBBON},
          std::tuple{29, 3, ERROR_TUBE_RIBBON}, std::tuple{29, 1, ERROR_NONE}}) {
        Bytes r = reply;
        r[size_t(index)] = uint8_t(value);
        std::copy(r.begin(), r.end(), S::status_byte_);
        S::error_code_ = ERROR_NONE;
        manager(s).checkPaper(tube);
        EXPECT_EQ(S::error_code_, code) << index << " " << value;
    }
}

TEST_F(PrintStatus, FullStatusReadReportsItsProgress) {
    const PrinterSpec s = spec(41);  // a Mode 9 model that reads its battery from the reply
    Bytes reply = statusReply(s);
    reply[15] = 1;
    reply[6] = 0x21;
    observer_.replies = {reply};
    manager(s).updateStatus();
    EXPECT_EQ(S::error_code_, ERROR_NONE);
    EXPECT_TRUE(S::mode9_);
    EXPECT_EQ(S::battery_normalized_.level, 3);
    EXPECT_EQ(observer_.messages, (std::vector<int>{8, 11}));

    observer_.messages.clear();
    manager(s).updateStatus();  // no reply
    EXPECT_EQ(S::error_code_, ERROR_COMMUNICATION);
    EXPECT_EQ(observer_.messages, (std::vector<int>{8}));

    // Without the battery: the reading stays, and the end message comes whatever the medium check found.
    const PrinterSpec roll = spec(52);
    PrinterSpec copy = roll;
    PaperMap map;
    PaperBuilder().createPaperList(copy, RasterPrintOption(), map);
    Bytes other = statusReply(roll);
    other[10] = 29;
    other[11] = 0x0A;
    other[6] = 0x21;
    observer_.replies = {other};
    observer_.messages.clear();
    S::battery_normalized_ = Battery();
    manager(roll).checkStatusNotCheckedBattery(map.at(16));
    EXPECT_EQ(S::error_code_, ERROR_WRONG_MEDIA);
    EXPECT_EQ(S::battery_normalized_, Battery());
    EXPECT_EQ(observer_.messages, (std::vector<int>{8, 11}));
}

TEST(PrintStatusCommands, TheSharedCommandBytes) {
    using Bytes = std::vector<unsigned char>;
    auto bytes = [](const auto& a) { return Bytes(std::begin(a), std::end(a)); };
    EXPECT_EQ(bytes(setRasterModeCommand), (Bytes{0x1B, 0x69, 0x61, 0x01}));
    EXPECT_EQ(bytes(setRasterModeFYCommand), (Bytes{0x1B, 0x69, 0x61, 0x00}));
    EXPECT_EQ(bytes(setDefaultModeCommand), (Bytes{0x1B, 0x69, 0x61, 0xFF}));
    EXPECT_EQ(bytes(getBatteryPowerCommand), (Bytes{0x55, 0x0E, 0x04, 0x01}));
    EXPECT_EQ(bytes(getBatteryPowerGK620Command), (Bytes{0x55, 0x0E, 0x05, 0x00}));
    EXPECT_EQ(bytes(getBatteryPowerFYCommand), (Bytes{0x1B, 0x7E, 0x65, 0x50, 0x04, 0x04}));
    EXPECT_EQ(bytes(getBatteryTypeFYCommand), (Bytes{0x1B, 0x7E, 0x65, 0x50, 0x05, 0x00}));
}

namespace {
Battery make(int level, int maxLevel, int externalPower, int levelAvailable, int state) {
    Battery r;
    r.level = level, r.maxLevel = maxLevel, r.externalPower = externalPower;
    r.levelAvailable = levelAvailable, r.state = state;
    return r;
}
// The readings written out rule by rule, to compare every byte against.
Battery fromStatus(int b) {
    if ((b >> 5) == 1) {
        const int ext = (b >> 4) & 1;
        const int low = b & 7;
        const int level = low == 7 ? -1 : 4 - low;
        const int maxLevel = low == 7 ? -1 : 4;
        int state;
        if (ext == 1)
            state = 4;
        else if (level == maxLevel)
            state = 0;
        else if (level == 0)
            state = 3;
        else
            state = level < maxLevel / 2 ? 2 : 1;
        return make(level, maxLevel, ext, low == 7 ? 0 : 1, state);
    }
    if ((b >> 5) == 0) {
        if ((b & 0x1F) == 4) return make(-1, -1, 1, -1, b);
        return make(3 - (b & 0x1F), 3, 0, 1, b);
    }
    return Battery();
}
Battery fromGK415(int p) {
    const int state = p >= 194 ? 3 : p >= 183 ? 2 : 1;
    return make(state - 1, 2, -1, 1, state);
}
Battery fromFY(int t, int p) {
    if (t == 0) return make(1, 1, -1, 1, 0);
    if (t != 1 && t != 2) return Battery();
    const int high = t == 1 ? 151 : 116, mid = t == 1 ? 132 : 107;
    const int state = p >= high ? 3 : p >= mid ? 2 : 1;
    return make(state - 1, 2, -1, 1, state);
}
}  // namespace

TEST_F(PrintStatus, EveryBatteryByteReadsByItsRule) {
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        EXPECT_EQ(Battery::BatteryFromStatus(byte), fromStatus(b)) << b;
        EXPECT_EQ(Battery(BATTERY_FROM_STATUS, byte, 0), fromStatus(b)) << b;
        EXPECT_EQ(Battery::BatteryFromGK620Command(byte), make(b, 100, -1, 1, b)) << b;
        EXPECT_EQ(Battery(BATTERY_GK620_COMMAND, byte, 0), make(b, 100, -1, 1, b)) << b;
        EXPECT_EQ(Battery::BatteryFromGK415Command(byte), fromGK415(b)) << b;
        EXPECT_EQ(Battery(BATTERY_GK415_COMMAND, byte, 0), fromGK415(b)) << b;
        for (int t = 0; t < 4; ++t) {
            EXPECT_EQ(Battery::BatteryFromFYCommand(static_cast<unsigned char>(t), byte), fromFY(t, b))
                << t << " " << b;
            EXPECT_EQ(Battery(BATTERY_FY_COMMAND, static_cast<unsigned char>(t), byte), fromFY(t, b))
                << t << " " << b;
        }
        EXPECT_EQ(Battery(BATTERY_NONE, byte, byte), make(-1, -1, 1, 0, -1)) << b;
    }
    EXPECT_EQ(Battery::BatteryNon(), make(-1, -1, 1, 0, -1));
}
