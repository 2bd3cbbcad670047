#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "SDKInterface/QSISettings.h"
#include "agent/QSMAgentTaskCommunicationObserver.h"
#include "common/FileTransfer.h"
#include "common/WSConnect.h"

namespace {
// A clock that moves only when the code under test sleeps.
class StepClock : public QSIClock {
public:
    double now() override { return t; }
    void sleepFor(double s) override {
        t += s;
        ++sleeps;
    }
    double t = 1000.25;
    int sleeps = 0;
};

class ScriptedPerformer : public qsm::DeviceAgentTask::Performer {
public:
    std::deque<std::pair<bool, std::vector<char>>> reads;
    std::vector<char> sent;
    int readCalls = 0;
    bool mib = true;
    bool sendData(const std::shared_ptr<qsm::CppData>& d) override {
        sent.insert(sent.end(), d->data(), d->data() + d->size());
        return true;
    }
    bool sleep(std::uint32_t) override { return true; }
    std::pair<bool, std::shared_ptr<qsm::CppData>> sendDataReceiveData(const std::shared_ptr<qsm::CppData>&) override {
        return {false, nullptr};
    }
    std::pair<bool, std::shared_ptr<qsm::CppData>> receiveData() override {
        ++readCalls;
        if (reads.empty()) return {false, std::make_shared<qsm::CppDataVector>(std::vector<char>())};
        auto r = reads.front();
        reads.pop_front();
        return {r.first, std::make_shared<qsm::CppDataVector>(std::move(r.second))};
    }
    std::pair<bool, std::shared_ptr<qsm::CppData>> mibCommincate(const std::string&, MibDataType) override {
        if (!mib) return {false, std::make_shared<qsm::CppDataVector>(std::vector<char>())};
        return {true, std::make_shared<qsm::CppDataVector>(std::vector<char>{'a', 'b', 'c'})};
    }
};

struct ClockScope {
    std::shared_ptr<StepClock> clock = std::make_shared<StepClock>();
    ClockScope() { QSIClock::install(clock); }
    ~ClockScope() { QSIClock::install(nullptr); }
};
}  // namespace

TEST(CommunicationObserver, ReadsPollOnceASecondUpToTheirLimit) {
    ClockScope c;
    ScriptedPerformer p;
    qsm::AgentTaskCommunicationObserver o(p);
    unsigned char buf[4] = {};
    EXPECT_EQ(o.receiveData(4, buf, false), 0);
    EXPECT_LE(p.readCalls, 2);
    p.readCalls = 0;
    EXPECT_EQ(o.receiveData(4, buf, true), 0);
    EXPECT_GE(p.readCalls, 181);
    EXPECT_LE(p.readCalls, 183);

    p.reads.push_back({false, {}});
    p.reads.push_back({true, std::vector<char>(10, 7)});
    EXPECT_EQ(o.receiveData(4, buf, true), 10);
    EXPECT_EQ(buf[3], 7);
    unsigned char untouched[2] = {1, 1};
    p.reads.push_back({true, std::vector<char>(3, 9)});
    EXPECT_EQ(o.receiveData(0, untouched, true), 3);
    EXPECT_EQ(untouched[0], 1);
}

// A cancelled job's waiting read stops at its next poll, not after three minutes.
TEST(CommunicationObserver, AWaitingReadEndsWithTheJobsCancel) {
    ClockScope c;
    ScriptedPerformer p;
    qsm::AgentTaskCommunicationObserver o(p);
    QSIJobWaits::Scope waits({[&] { return p.readCalls >= 3; }, {}});
    unsigned char buf[4] = {};
    EXPECT_EQ(o.receiveData(4, buf, true), 0);
    EXPECT_EQ(p.readCalls, 3);
    EXPECT_LT(c.clock->t - 1000.25, 4.0);
}

TEST(CommunicationObserver, MibReadsAndMessages) {
    ScriptedPerformer p;
    qsm::AgentTaskCommunicationObserver o(p);
    std::string text = "old";
    EXPECT_TRUE(o.sendStringReceiveString("1.3.6", text));
    EXPECT_EQ(text, "abc");
    unsigned char two[2] = {};
    EXPECT_TRUE(o.sendStringReceiveData("1.3.6", 2, two));
    EXPECT_EQ(two[1], 'b');
    p.mib = false;
    text = "kept";
    EXPECT_FALSE(o.sendStringReceiveString("1.3.6", text));
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(o.sendMessage(42));
    EXPECT_TRUE(o.sendString("x"));
    unsigned char bytes[] = {1, 2, 3};
    EXPECT_TRUE(o.sendData(3, bytes));
    EXPECT_FALSE(o.sendData(-1, bytes));
    EXPECT_EQ(p.sent, (std::vector<char>{1, 2, 3}));
}

TEST(CommunicationObserver, AnExchangeIsASendThenAWaitingRead) {
    ClockScope c;
    ScriptedPerformer p;
    qsm::AgentTaskCommunicationObserver o(p);
    unsigned char out[] = {5, 6};
    unsigned char in[3] = {};
    p.reads.push_back({true, std::vector<char>{1, 2, 3, 4}});
    EXPECT_TRUE(o.sendDataReceiveData(2, out, 3, in));
    EXPECT_EQ(p.sent, (std::vector<char>{5, 6}));
    EXPECT_EQ(in[2], 3);
    // A reply shorter than asked is still the printer's answer.
    p.reads.push_back({true, std::vector<char>{9}});
    EXPECT_TRUE(o.sendDataReceiveData(2, out, 3, in));
    EXPECT_EQ(in[0], 9);
    EXPECT_EQ(in[1], 2);
    // Nothing arriving before the time-out, or before a cancel, is no answer:
    // the preset buffer must not pass for one.
    p.readCalls = 0;
    EXPECT_FALSE(o.sendDataReceiveData(2, out, 3, in));
    EXPECT_GE(p.readCalls, 181);
    {
        QSIJobWaits::Scope waits({[&] { return p.readCalls >= 2; }, {}});
        p.readCalls = 0;
        EXPECT_FALSE(o.sendDataReceiveData(2, out, 3, in));
        EXPECT_EQ(p.readCalls, 2);
    }
    // A failed send reads nothing.
    p.readCalls = 0;
    EXPECT_FALSE(o.sendDataReceiveData(-1, out, 3, in));
    EXPECT_EQ(p.readCalls, 0);
}

namespace {
using S = PrinterStatus;
using Bytes = std::vector<unsigned char>;

template <class Base>
class OpenSession : public Base {
public:
    using Base::Base;
    PrinterSpec& spec() { return this->spec_; }
};

std::unique_ptr<OpenSession<FileTransfer>> transferSession(CommunicationObserver* o) {
    static RasterPrintOption option;
    auto s = std::make_unique<OpenSession<FileTransfer>>(PORT_USB, o, MODEL_HV_2120NWB, option);
    s->spec().bootModeCommand = true;
    s->spec().bidirectional = true;
    s->spec().supportFunctions[PORT_USB] |= SUPPORT_FIRMWARE;
    s->spec().firmVersionQuery = 1;
    s->spec().checkFirmVersion = true;
    s->spec().firmVersionKind = 0x33;
    s->spec().minFirmVersion = "1.05";
    return s;
}

std::string answer(bool ok, const std::string& out = "") {
    return (ok ? "true " : "false ") + out;
}

// A configuration read of one value, preset to 42 so that an untouched output shows.
template <class Value>
std::string valueRead(CommunicationObserver* o, const std::function<bool(CWSConnect&, Value&)>& read) {
    CWSConnect ws(PORT_USB, o, MODEL_HV_2120NWB);
    Value v{};
    if constexpr (std::is_same_v<Value, std::string>)
        v = "42";
    else
        v = Value(42);
    const bool ok = read(ws, v);
    if constexpr (std::is_same_v<Value, std::string>)
        return answer(ok, v);
    else
        return answer(ok, std::to_string(int(v)));
}

using Text = std::string;

// A caller of the exchange, run on a fresh session over `o`, giving its answer as text.
struct ExchangeCaller {
    const char* name;
    std::function<std::string(CommunicationObserver*)> run;
    std::string failed;  // its answer to a failed exchange
    Bytes query;
};

const std::vector<ExchangeCaller>& exchangeCallers() {
    using W = CWSConnect;
    static const std::vector<ExchangeCaller> callers = {
        {"getBootMode",
         [](auto o) { return std::to_string(transferSession(o)->getBootMode()); },
         "-1",
         {0x1B, 0x69, 0x46, 0x69, 0x01}},
        {"getBatteryWeak",
         [](auto o) { return std::to_string(transferSession(o)->getBatteryWeak()); },
         "-1",
         {0x1B, 0x69, 0x46, 0x69, 0x02}},
        {"changeTransferMode",
         [](auto o) { return answer(transferSession(o)->changeTransferMode()); },
         "false ",
         {0x1B, 0x69, 0x46, 0x69, 0x00}},
        {"getFirmVer",
         [](auto o) { return transferSession(o)->getFirmVer(); },
         "",
         {0x1B, 0x69, 0x61, 0xFA, 0x55, 0x0F, 0x01, 0x01}},
        {"isSupportedFirmVer",
         [](auto o) { return answer(transferSession(o)->isSupportedFirmVer()); },
         "false ",
         {0x1B, 0x69, 0x58, 0x53}},
        {"transferTemplateForNXS120",
         [](auto o) { return answer(transferSession(o)->transferTemplateForNXS120({}, 0)); },
         "false ",
         {0x1B, 0x69, 0x46, 0x4D}},
        {"sendESBTPinCode_R",
         [](auto o) { return valueRead<Text>(o, &W::sendESBTPinCode_R); },
         "false 42",
         {0x1B, 0x69, 0x58, 0x42, 0x31, 0x01, 0x00, 0x00}},
        {"sendESBTPinCodeEE_R",
         [](auto o) {
             return valueRead<int>(o, [](W& w, int& v) {
                 bool on = true, option = true;
                 const bool ok = w.sendESBTPinCodeEE_R(on, option);
                 if (ok) v = on + 2 * option;
                 return ok;
             });
         },
         "false 42",
         {0x1B, 0x69, 0x58, 0x42, 0x31, 0x01, 0x00, 0x03}},
        {"sendESBTVisibility_R",
         [](auto o) { return valueRead<Text>(o, &W::sendESBTVisibility_R); },
         "false 42",
         {0x1B, 0x69, 0x58, 0x42, 0x31, 0x01, 0x00, 0x02}},
        {"getWirelessOnBootEsc",
         [](auto o) { return valueRead<unsigned char>(o, &W::getWirelessOnBootEsc); },
         "false 42",
         {0x1B, 0x69, 0x58, 0x4B, 0x31, 0x00, 0x00}},
        {"sendESWFDenable_R",
         [](auto o) { return valueRead<int>(o, &W::sendESWFDenable_R); },
         "false 42",
         {0x1B, 0x69, 0x58, 0x2A, 0x31, 0x02, 0x00, 0x00, 0x00}},
        {"getACAutoOffESCCommandFY",
         [](auto o) { return valueRead<Text>(o, &W::getACAutoOffESCCommandFY); },
         "false 42",
         {0x1B, 0x7E, 0x65, 0x55, 0x00}},
        {"getAutoOffEscCommandNX",
         [](auto o) {
             return valueRead<Text>(o, [](W& w, Text& v) { return w.getAutoOffEscCommandNX(v, true); });
         },
         "false 42",
         {0x1B, 0x69, 0x55, 0x41, 0x01, 0x00}},
        {"getACAutoOffESCCommandMZ7",
         [](auto o) { return valueRead<Text>(o, &W::getACAutoOffESCCommandMZ7); },
         "false 42",
         {0x1B, 0x69, 0x55, 0x41, 0x01}},
        {"getAutoOffEscCommandOther",
         [](auto o) { return valueRead<Text>(o, &W::getAutoOffEscCommandOther); },
         "false 42",
         {0x1B, 0x69, 0x55, 0x41, 0x01}},
        {"getJPEGScale",
         [](auto o) { return valueRead<unsigned char>(o, &W::getJPEGScale); },
         "false 42",
         {0x1B, 0x7E, 0x65, 0x61, 0x00, 0x00}},
        {"getDensityFY",
         [](auto o) { return valueRead<signed char>(o, &W::getDensityFY); },
         "false 42",
         {0x1B, 0x7E, 0x65, 0x55, 0x00}},
    };
    return callers;
}
}  // namespace

// A printer that stays silent gets the query and nothing after it, and each
// caller gives its answer to a failed exchange with the communication error and
// its output untouched: the preset reply bytes once read as boot mode 0, a
// transfer mode switched, a PIN code read or an auto-off of 0 minutes.
TEST(CommunicationObserver, CallersOfTheExchangeFailOnASilentPrinter) {
    ClockScope c;
    for (const ExchangeCaller& caller : exchangeCallers()) {
        SCOPED_TRACE(caller.name);
        ScriptedPerformer p;
        qsm::AgentTaskCommunicationObserver o(p);
        BasePrinter::cancel_flag = false;
        EXPECT_EQ(caller.run(&o), caller.failed);
        EXPECT_EQ(S::error_code_, ERROR_COMMUNICATION);
        EXPECT_EQ(Bytes(p.sent.begin(), p.sent.end()), caller.query);
    }
}

// A reply shorter than asked stays an answer: the switch to transfer mode reads
// its missing byte 18 as a refusal, as it always has.
TEST(CommunicationObserver, AShortReplyStaysAnAnswerToItsCaller) {
    ClockScope c;
    ScriptedPerformer p;
    qsm::AgentTaskCommunicationObserver o(p);
    p.reads.push_back({true, {1}});
    p.reads.push_back({true, std::vector<char>(4, 0)});
    S::error_code_ = ERROR_NONE;
    BasePrinter::cancel_flag = false;
    EXPECT_FALSE(transferSession(&o)->changeTransferMode());
    EXPECT_EQ(S::error_code_, ERROR_PROCESSING);
    EXPECT_EQ(Bytes(p.sent.begin(), p.sent.end()),
              (Bytes{0x1B, 0x69, 0x46, 0x69, 0x00, 0x1B, 0x69, 0x46, 0x4D}));
}
