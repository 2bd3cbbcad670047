#include <gtest/gtest.h>

#include <deque>

#include "SDKInterface/QSISettings.h"
#include "agent/QSMAgentTaskCommunicationObserver.h"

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
    // Nothing arriving before the time-out still counts as an exchange.
    p.readCalls = 0;
    EXPECT_TRUE(o.sendDataReceiveData(2, out, 3, in));
    EXPECT_GE(p.readCalls, 181);
    // A failed send reads nothing.
    p.readCalls = 0;
    EXPECT_FALSE(o.sendDataReceiveData(-1, out, 3, in));
    EXPECT_EQ(p.readCalls, 0);
}
