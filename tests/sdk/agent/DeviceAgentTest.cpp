#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "agent/QSMDeviceAgent.h"
#include "agent/QSMDeviceConcrete.h"
#include "agent/QSMDeviceWrapper.h"
#include "agent/QSMIdentifierGenerator.h"
#include "agent/QSMNetworkDevice.h"

namespace {
using DeviceAgentModel = zd::element::ModelName;

class FakeMib : public QSMMIBInterface {
public:
    QSMMIBInterfaceResult communicate(const std::string&, std::int32_t& v) override {
        v = 258;
        return QSMMIBInterfaceResultSuccess;
    }
    QSMMIBInterfaceResult communicate(const std::string& o, std::int32_t& v, std::uint64_t) override {
        return communicate(o, v);
    }
    QSMMIBInterfaceResult communicate(const std::string&, std::optional<std::string>& s) override {
        s = "HV-2120NWB";
        return QSMMIBInterfaceResultSuccess;
    }
    QSMMIBInterfaceResult communicate(const std::string& o, std::optional<std::string>& s, std::uint64_t) override {
        return communicate(o, s);
    }
    QSMMIBInterfaceResult communicate(const std::string&, std::optional<QSMBytes>&) override {
        return QSMMIBInterfaceResultTimeout;
    }
    QSMMIBInterfaceResult communicate(const std::string& o, std::optional<QSMBytes>& d, std::uint64_t) override {
        return communicate(o, d);
    }
};

class FakeDevice : public QSMDeviceConcrete {
public:
    explicit FakeDevice(std::uint64_t model, bool mib = false) : model_(model), mib_(mib) {}
    std::uint64_t modelName() const override { return model_; }
    std::uint64_t interface() const override { return ZDElementModelInterfaceNumberNetwork; }
    QSMSocketWriteResult write(std::span<const std::uint8_t> d) override {
        if (written.empty()) preparedBeforeFirstWrite = prepares;
        written.insert(written.end(), d.begin(), d.end());
        return failWrites ? QSMSocketWriteResultError : QSMSocketWriteResultSuccess;
    }
    void prepareForJob() override { ++prepares; }
    std::optional<QSMBytes> read(QSMSocketReadResult& r) override {
        r = QSMSocketReadResultSuccess;
        return QSMBytes{1, 2, 3};
    }
    std::shared_ptr<QSMMIBInterface> mibInterface() override {
        return mib_ ? std::make_shared<FakeMib>() : nullptr;
    }
    QSMBytes written;
    bool failWrites = false;
    int prepares = 0;
    int preparedBeforeFirstWrite = -1;

private:
    std::uint64_t model_;
    bool mib_;
};

// A task that runs a body given by the test and counts its cancels.
class ScriptTask : public qsm::DeviceAgentTask {
public:
    using Body = std::function<std::pair<std::string, TaskResult>(Performer&)>;
    ScriptTask(DeviceAgentModel::Number model, Body body) : model_(model), body_(std::move(body)) {}
    DeviceAgentModel::Number targetModel() const override { return model_; }
    std::pair<std::string, TaskResult> perform(Performer& p, const MessageHandler& m) override {
        m("hello");
        return body_(p);
    }
    void cancel() override { ++cancels; }
    std::atomic<int> cancels{0};

private:
    DeviceAgentModel::Number model_;
    Body body_;
};

std::shared_ptr<qsi::Device> wrap(std::shared_ptr<QSIDevice> d) { return std::make_shared<qsm::DeviceWrapper>(d); }

struct Run {
    std::string text;
    qsm::DeviceAgent::Result result;
    std::vector<std::string> messages;
    std::thread::id thread;
};

Run run(const std::shared_ptr<qsm::DeviceAgent>& agent) {
    std::promise<Run> done;
    auto messages = std::make_shared<std::vector<std::string>>();
    EXPECT_TRUE(agent->startJob(
        [&done, messages](const std::string& t, qsm::DeviceAgent::Result r) {
            done.set_value(Run{t, r, *messages, std::this_thread::get_id()});
        },
        [messages](const std::string& m) { messages->push_back(m); }));
    auto f = done.get_future();
    EXPECT_EQ(f.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    return f.get();
}
}  // namespace

TEST(DeviceAgent, RefusesAnotherModelAndForeignDevices) {
    auto task = std::make_shared<ScriptTask>(DeviceAgentModel::HV_2100, [](auto&) { return std::make_pair(std::string(), ScriptTask::Success); });
    auto [a, r] = qsm::DeviceAgentGenerator::generate(wrap(std::make_shared<FakeDevice>(2)), task);
    EXPECT_FALSE(a);
    EXPECT_EQ(r, qsm::DeviceAgentGenerator::ModelMismatch);
    EXPECT_FALSE(qsm::DeviceAgentGenerator::generate(nullptr, task).first);
}

TEST(DeviceAgent, ReportsOnItsWorkerThreadAndMapsResults) {
    auto dev = std::make_shared<FakeDevice>(1, true);
    auto body = [](qsm::DeviceAgentTask::Performer& p) {
        const char raw[] = {9, 8};
        EXPECT_TRUE(p.sendData(std::make_shared<qsm::CppDataRaw>(raw, 2)));
        auto [ok, got] = p.receiveData();
        EXPECT_TRUE(ok);
        EXPECT_EQ(got->size(), 3u);
        auto [iok, i] = p.mibCommincate("1.3", qsm::DeviceAgentTask::Performer::Int);
        EXPECT_TRUE(iok);
        EXPECT_EQ(std::string(i->data(), i->size()), std::string("\x02\x01\x00\x00", 4));
        auto [sok, s] = p.mibCommincate("1.3", qsm::DeviceAgentTask::Performer::String);
        EXPECT_EQ(std::string(s->data(), s->size()), "HV-2120NWB");
        auto [dok, d] = p.mibCommincate("1.3", qsm::DeviceAgentTask::Performer::Data);
        EXPECT_FALSE(dok);
        EXPECT_EQ(d->size(), 0u);
        auto [xok, x] = p.mibCommincate("1.3", static_cast<qsm::DeviceAgentTask::Performer::MibDataType>(3));
        EXPECT_FALSE(xok);
        return std::make_pair(std::string("done"), static_cast<qsm::DeviceAgentTask::TaskResult>(7));
    };
    auto task = std::make_shared<ScriptTask>(DeviceAgentModel::HV_2100, body);
    auto [agent, gr] = qsm::DeviceAgentGenerator::generate(wrap(dev), task);
    ASSERT_EQ(gr, qsm::DeviceAgentGenerator::Success);
    auto r = run(agent);
    EXPECT_EQ(r.text, "done");
    EXPECT_EQ(r.result, qsm::DeviceAgent::Error);
    EXPECT_EQ(r.messages, std::vector<std::string>{"hello"});
    EXPECT_NE(r.thread, std::this_thread::get_id());
    EXPECT_EQ(dev->written, (QSMBytes{9, 8}));

    // USB and Bluetooth devices have no MIB interface.
    auto usb = std::make_shared<FakeDevice>(0);
    auto t2 = std::make_shared<ScriptTask>(DeviceAgentModel::NX_R230BT, [](auto& p) {
        EXPECT_FALSE(p.mibCommincate("1.3", qsm::DeviceAgentTask::Performer::Int).first);
        return std::make_pair(std::string(), qsm::DeviceAgentTask::Success);
    });
    EXPECT_EQ(run(qsm::DeviceAgentGenerator::generate(wrap(usb), t2).first).result, qsm::DeviceAgent::Success);
}

// The transport learns where a job starts: once, before the job's first
// write, and not at all for a job that writes nothing.
TEST(DeviceAgent, PreparesItsDeviceOnceBeforeTheJobsFirstWrite) {
    const char raw[] = {7};
    auto data = std::make_shared<qsm::CppDataRaw>(raw, 1);
    struct Case {
        const char* name;
        std::function<void(qsm::DeviceAgentTask::Performer&)> body;
        int prepares;
    };
    const Case cases[] = {
        {"sends", [&](auto& p) { p.sendData(data), p.sendData(data), p.sendData(data); }, 1},
        {"asks", [&](auto& p) { p.sendDataReceiveData(data), p.sendData(data); }, 1},
        {"reads and MIB only", [](auto& p) { p.receiveData(), p.mibCommincate("1.3", p.Int); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dev = std::make_shared<FakeDevice>(1, true);
        auto task = std::make_shared<ScriptTask>(DeviceAgentModel::HV_2100, [&](auto& p) {
            c.body(p);
            return std::make_pair(std::string(), ScriptTask::Success);
        });
        for (int job = 1; job <= 2; ++job) {
            auto agent = qsm::DeviceAgentGenerator::generate(wrap(dev), task).first;
            ASSERT_TRUE(agent);
            EXPECT_EQ(run(agent).result, qsm::DeviceAgent::Success);
            EXPECT_EQ(dev->prepares, c.prepares * job);
        }
        if (c.prepares) {
            EXPECT_EQ(dev->preparedBeforeFirstWrite, 1);
        }
    }
}

TEST(DeviceAgent, ACancelIsNeverLost) {
    auto dev = std::make_shared<FakeDevice>(1);
    auto ok = [](auto&) { return std::make_pair(std::string(), qsm::DeviceAgentTask::Success); };
    // before the thread starts, twice: the task hears it once and the end says Canceled
    auto task = std::make_shared<ScriptTask>(DeviceAgentModel::HV_2100, ok);
    auto agent = qsm::DeviceAgentGenerator::generate(wrap(dev), task).first;
    agent->cancel();
    agent->cancel();
    EXPECT_EQ(run(agent).result, qsm::DeviceAgent::Canceled);
    EXPECT_EQ(task->cancels, 1);

    // after completion: the task still hears it once
    auto t2 = std::make_shared<ScriptTask>(DeviceAgentModel::HV_2100, ok);
    auto a2 = qsm::DeviceAgentGenerator::generate(wrap(dev), t2).first;
    EXPECT_EQ(run(a2).result, qsm::DeviceAgent::Success);
    a2->cancel();
    EXPECT_EQ(t2->cancels, 1);

    // a storage cancelled earlier cancels newcomers on arrival
    qsm::DeviceAgentStorage storage;
    auto t3 = std::make_shared<ScriptTask>(DeviceAgentModel::HV_2100, ok);
    auto a3 = qsm::DeviceAgentGenerator::generate(wrap(dev), t3).first;
    storage.insert(a3);
    storage.cancelAllAgent();
    EXPECT_EQ(t3->cancels, 1);
    EXPECT_TRUE(storage.isCanceled());
    auto t4 = std::make_shared<ScriptTask>(DeviceAgentModel::HV_2100, ok);
    auto a4 = qsm::DeviceAgentGenerator::generate(wrap(dev), t4).first;
    storage.insert(a4);
    EXPECT_EQ(t4->cancels, 1);
    storage.erase(a3);
    storage.erase(a4);
}

TEST(DeviceAgent, AnAgentGoneBeforeItsThreadRunsReportsTerminated) {
    auto dev = std::make_shared<FakeDevice>(1);
    std::promise<std::pair<std::string, qsm::DeviceAgent::Result>> done;
    {
        auto task = std::make_shared<ScriptTask>(DeviceAgentModel::HV_2100, [](auto&) { return std::make_pair(std::string(), qsm::DeviceAgentTask::Success); });
        auto agent = qsm::DeviceAgentGenerator::generate(wrap(dev), task).first;
        agent->startJob([&](const std::string& t, qsm::DeviceAgent::Result r) { done.set_value({t, r}); }, nullptr);
    }
    auto f = done.get_future();
    ASSERT_EQ(f.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    auto [text, result] = f.get();
    // Either the thread won the race (Success) or the agent was gone first.
    if (result == qsm::DeviceAgent::Error) {
        EXPECT_EQ(text, "terminated");
    }
}

TEST(DeviceAgent, ALatchReleasedFirstDoesNotWait) {
    zd::async::SimpleWait gate;
    auto copy = gate;
    copy.release();
    gate.wait();
}

TEST(DeviceAgent, IdentifiersDifferAcrossThreads) {
    qsm::IdentifierGenerator g;
    std::int32_t a = 0, b = 0;
    std::thread t1([&] { a = g.get(); });
    std::thread t2([&] { b = g.get(); });
    t1.join();
    t2.join();
    EXPECT_NE(a, b);
    EXPECT_EQ(g.get(), 3);
}

namespace {
class FailingMib : public FakeMib {
public:
    using FakeMib::communicate;
    QSMMIBInterfaceResult communicate(const std::string&, std::optional<std::string>&) override {
        return QSMMIBInterfaceResultError;
    }
};
class FailingMibDevice : public FakeDevice {
public:
    FailingMibDevice() : FakeDevice(1) {}
    std::shared_ptr<QSMMIBInterface> mibInterface() override { return std::make_shared<FailingMib>(); }
};
}  // namespace

TEST(DeviceWrapper, ResultsConvertNumberForNumber) {
    const QSMSocketWriteResult writes[] = {QSMSocketWriteResultSuccess, QSMSocketWriteResultNotConnected,
                                           QSMSocketWriteResultTimeout, QSMSocketWriteResultError};
    const QSMSocketReadResult reads[] = {QSMSocketReadResultSuccess, QSMSocketReadResultNotConnected,
                                         QSMSocketReadResultTimeout, QSMSocketReadResultError};
    const qsm::Socket::WriteResult socket[] = {qsm::Socket::Success, qsm::Socket::NotConnected,
                                               qsm::Socket::Timeout, qsm::Socket::Error};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(qsm::toCppResult(writes[i]), socket[i]) << i;
        EXPECT_EQ(qsm::toCppResult(reads[i]), socket[i]) << i;
    }
    EXPECT_EQ(qsm::toCppResult(QSMMIBInterfaceResultSuccess), qsm::MIBInterface::Success);
    EXPECT_EQ(qsm::toCppResult(QSMMIBInterfaceResultTimeout), qsm::MIBInterface::Timeout);
    EXPECT_EQ(qsm::toCppResult(QSMMIBInterfaceResultError), qsm::MIBInterface::Error);
    // A number no transport gives is a failure, never a success.
    EXPECT_EQ(qsm::toCppResult(static_cast<QSMSocketWriteResult>(9)), qsm::Socket::Error);
    EXPECT_EQ(qsm::toCppResult(static_cast<QSMMIBInterfaceResult>(9)), qsm::MIBInterface::Error);
}

TEST(DeviceWrapper, ForwardsToItsDeviceAndConvertsResults) {
    try {
        qsm::DeviceConcrete::safetyCast(nullptr);
        ADD_FAILURE() << "a null device must not pass";
    } catch (const qsm::DeviceConcreteException& e) {
        EXPECT_STREQ(e.what(), "Design Error: Every Device Object must be DeviceConcrete.");
    }

    std::weak_ptr<QSIDevice> kept;
    std::shared_ptr<qsm::DeviceConcrete> w;
    {
        auto dev = std::make_shared<FakeDevice>(1);
        kept = dev;
        w = qsm::DeviceConcrete::safetyCast(wrap(dev));
    }
    ASSERT_FALSE(kept.expired());  // the wrapper keeps its device alive
    EXPECT_EQ(w->modelName(), DeviceAgentModel::HV_2100);
    EXPECT_FALSE(w->mibInterface());  // as USB and Bluetooth devices
    const char raw[] = {4, 5};
    EXPECT_EQ(w->write(std::make_shared<qsm::CppDataRaw>(raw, 2)), qsm::Socket::Success);
    EXPECT_EQ(std::static_pointer_cast<FakeDevice>(kept.lock())->written, (QSMBytes{4, 5}));
    w.reset();
    EXPECT_TRUE(kept.expired());

    // Network devices offer no reading over their connection.
    QSMNetService service;
    service.name = "nowhere";
    qsm::DeviceWrapper net(std::make_shared<QSMNetworkDevice>(service, "uuid"));
    qsm::Socket::ReadResult r = qsm::Socket::Success;
    auto got = net.read(&r);
    EXPECT_EQ(r, qsm::Socket::NotConnected);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->size(), 0u);

    // A failing text query still empties the caller's text.
    auto mib = qsm::DeviceWrapper(std::make_shared<FailingMibDevice>()).mibInterface();
    ASSERT_TRUE(mib);
    std::string text = "before";
    EXPECT_EQ(mib->communicate("1.3", &text), qsm::MIBInterface::Error);
    EXPECT_EQ(text, "");
    std::shared_ptr<qsm::CppData> data;
    EXPECT_EQ(mib->communicate("1.3", &data), qsm::MIBInterface::Timeout);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->size(), 0u);
}
