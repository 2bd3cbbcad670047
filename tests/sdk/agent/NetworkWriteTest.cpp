// The shared print connection of the network transports against the printer
// emulator: one connection across writes and jobs, and a job that finds the
// connection closed by the printer since the last one connects again.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "PrinterEmulator.h"
#include "SdkTestSettings.h"
#include "agent/QSMStaticNetworkDevice.h"
#include "agent/TVNPKWLanConnectController.h"

namespace {

class NetworkWrite : public ::testing::Test {
protected:
    printeremu::PrinterEmulator printer;
    sdktest::SettingsGuard guard{[this](QSISettings& s) {
        s.snmpPort = printer.snmpPort();
        s.tcpPort = printer.printPort();
        s.networkWriteTimeout = 30000;  // 30 real seconds: a write into a dead connection shows
    }};
    std::shared_ptr<QSMStaticNetworkDevice> device =
        QSMStaticNetworkDevice::staticNetworkDeviceWithIPAddress("127.0.0.1", "HV-2120NWB");
    TVNPKWLanConnectController& controller = TVNPKWLanConnectController::sharedController();
};

std::vector<std::uint8_t> networkWriteBytes(std::size_t n, std::uint8_t seed) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(seed + i * 7);
    return v;
}

double networkWriteSeconds(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TEST_F(NetworkWrite, KeepsOneConnectionAcrossWritesAndJobs) {
    const auto a = networkWriteBytes(3000, 1), b = networkWriteBytes(50, 2), c = networkWriteBytes(700, 3);
    device->prepareForJob();  // nothing open yet: nothing to check
    EXPECT_EQ(device->write(a), QSMSocketWriteResultSuccess);
    EXPECT_EQ(device->write(b), QSMSocketWriteResultSuccess);
    ASSERT_TRUE(printer.waitForBytes(a.size() + b.size(), 5000));
    EXPECT_FALSE(controller.peerHasClosed());
    device->prepareForJob();
    EXPECT_EQ(device->write(c), QSMSocketWriteResultSuccess);
    ASSERT_TRUE(printer.waitForBytes(a.size() + b.size() + c.size(), 5000));
    EXPECT_EQ(printer.connections(), 1u);
    auto want = a;
    want.insert(want.end(), b.begin(), b.end());
    want.insert(want.end(), c.begin(), c.end());
    EXPECT_EQ(printer.received(), want);
}

// The printer goes away between jobs, idle or with a reply still unread; the
// next job's first write reaches the printer on a new connection at once.
TEST_F(NetworkWrite, AJobAfterThePrinterClosedTheConnectionConnectsAgain) {
    for (bool replied : {false, true}) {
        SCOPED_TRACE(replied ? "with a reply unread" : "idle");
        printer.clearReceived();
        printer.setResponder(
            replied ? printeremu::PrinterEmulator::Responder([](const std::uint8_t*, std::size_t) {
                return std::vector<std::uint8_t>{0x80, 0x20};
            })
                    : nullptr);
        device->prepareForJob();
        const auto first = networkWriteBytes(400, 9);
        ASSERT_EQ(device->write(first), QSMSocketWriteResultSuccess);
        ASSERT_TRUE(printer.waitForBytes(first.size(), 5000));
        if (replied) {
            // A reply waiting on an open connection is no close, and is kept.
            for (int i = 0; i < 500 && controller.readBytesAvailable() < 2; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            EXPECT_FALSE(controller.peerHasClosed());
            EXPECT_EQ(controller.readData(2), (std::vector<std::uint8_t>{0x80, 0x20}));
            ASSERT_EQ(device->write(first), QSMSocketWriteResultSuccess);  // answered again, left unread
            ASSERT_TRUE(printer.waitForBytes(2 * first.size(), 5000));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const std::size_t connections = printer.connections();
        printer.restart();
        printer.clearReceived();
        for (int i = 0; i < 500 && !controller.peerHasClosed(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_TRUE(controller.peerHasClosed());

        const auto next = networkWriteBytes(5000, 4);
        const double seconds = networkWriteSeconds([&] {
            device->prepareForJob();
            EXPECT_EQ(device->write(next), QSMSocketWriteResultSuccess);
            EXPECT_TRUE(printer.waitForBytes(next.size(), 5000));
        });
        EXPECT_LT(seconds, QSISettings().socketConnectTimeout);
        EXPECT_EQ(printer.received(), next);  // the whole job, nothing lost
        EXPECT_EQ(printer.connections(), connections + 1);
        EXPECT_FALSE(controller.peerHasClosed());
    }
}

TEST_F(NetworkWrite, NoConnectionCountsAsClosed) {
    device->close();
    EXPECT_FALSE(controller.isOpen());
    EXPECT_TRUE(controller.peerHasClosed());
}

// Two printers printed to in turn share the one controller: each job must
// reach its own printer, and releasing one device must not cut the other's
// connection.
TEST_F(NetworkWrite, TwoDevicesInTurnEachReachTheirOwnPrinter) {
    printeremu::PrinterEmulator other("127.0.0.2", printer.printPort(), printer.snmpPort());
    auto second = QSMStaticNetworkDevice::staticNetworkDeviceWithIPAddress("127.0.0.2", "HV-2120NWB");
    const auto a1 = networkWriteBytes(300, 1), b1 = networkWriteBytes(200, 2), a2 = networkWriteBytes(100, 3),
               b2 = networkWriteBytes(50, 4);
    for (auto [dev, bytes] : {std::pair{device.get(), &a1}, std::pair{second.get(), &b1},
                              std::pair{device.get(), &a2}, std::pair{second.get(), &b2}}) {
        dev->prepareForJob();
        ASSERT_EQ(dev->write(*bytes), QSMSocketWriteResultSuccess);
    }
    auto a = a1;
    a.insert(a.end(), a2.begin(), a2.end());
    auto b = b1;
    b.insert(b.end(), b2.begin(), b2.end());
    ASSERT_TRUE(printer.waitForBytes(a.size(), 5000));
    ASSERT_TRUE(other.waitForBytes(b.size(), 5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(printer.received(), a);
    EXPECT_EQ(other.received(), b);

    // The first device gone, the second keeps its connection.
    device.reset();
    EXPECT_TRUE(controller.isOpen());
    ASSERT_EQ(second->write(a2), QSMSocketWriteResultSuccess);
    ASSERT_TRUE(other.waitForBytes(b.size() + a2.size(), 5000));
    EXPECT_EQ(other.connections(), 2u);
}

// Two jobs on two printers at once, as two document windows print: the one
// connection is taken by one write at a time, and neither job is told it was
// written while its bytes were dropped for the other's connection.
TEST_F(NetworkWrite, TwoDevicesWritingAtOnceEachGetAllTheirBytes) {
    printeremu::PrinterEmulator other("127.0.0.2", printer.printPort(), printer.snmpPort());
    auto second = QSMStaticNetworkDevice::staticNetworkDeviceWithIPAddress("127.0.0.2", "HV-2120NWB");
    const auto a = networkWriteBytes(16 << 20, 1), b = networkWriteBytes(16 << 20, 2);
    // The first printer takes nothing for a while, so the second job starts
    // while the first is still being written.
    printer.setStall(true);
    QSMSocketWriteResult ra = QSMSocketWriteResultError, rb = QSMSocketWriteResultError;
    std::thread first([&] { ra = device->write(a); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::thread next([&] { rb = second->write(b); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    printer.setStall(false);
    first.join();
    next.join();
    EXPECT_EQ(ra, QSMSocketWriteResultSuccess);
    EXPECT_EQ(rb, QSMSocketWriteResultSuccess);
    EXPECT_TRUE(printer.waitForBytes(a.size(), 5000));
    EXPECT_TRUE(other.waitForBytes(b.size(), 5000));
    EXPECT_EQ(printer.received().size(), a.size());
    EXPECT_EQ(other.received().size(), b.size());
    EXPECT_TRUE(printer.received() == a);
    EXPECT_TRUE(other.received() == b);
}

TEST_F(NetworkWrite, EmptyWritesCompleteAndReadsOfferNothing) {
    EXPECT_EQ(device->write({}), QSMSocketWriteResultSuccess);
    EXPECT_TRUE(controller.writeCompleted());
    QSMSocketReadResult r = QSMSocketReadResultSuccess;
    const double seconds = networkWriteSeconds([&] { EXPECT_FALSE(device->read(r)); });
    EXPECT_EQ(r, QSMSocketReadResultNotConnected);
    EXPECT_LT(seconds, 0.1);
}

// A printer that stops reading: the write ends by time-out with the connection
// closed and its buffers dropped, and the device's next write connects anew
// instead of timing out again on the closed connection.
TEST_F(NetworkWrite, AWriteTimeOutClosesAndTheNextWriteConnectsAgain) {
    QSISettings::update([](QSISettings& s) { s.networkWriteTimeout = 300; });
    printer.setStall(true);
    EXPECT_EQ(device->write(networkWriteBytes(8 << 20, 5)), QSMSocketWriteResultTimeout);
    EXPECT_TRUE(controller.writeTimeoutOccurred());
    EXPECT_FALSE(controller.isOpen());
    EXPECT_EQ(controller.readBytesAvailable(), 0u);
    printer.setStall(false);
    printer.clearReceived();
    const auto next = networkWriteBytes(100, 6);
    EXPECT_EQ(device->write(next), QSMSocketWriteResultSuccess);
    ASSERT_TRUE(printer.waitForBytes(next.size(), 5000));
    EXPECT_EQ(printer.connections(), 2u);
}

// Observers of the written bytes see the count grow to the whole write, with
// the write's size beside it.
TEST_F(NetworkWrite, BytesWrittenAreToldToObservers) {
    std::mutex m;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> seen;
    const int token = controller.addBytesWrittenObserver([&](const nlohmann::json& info) {
        std::lock_guard<std::mutex> l(m);
        seen.emplace_back(info.at("bytesWritten").get<std::uint64_t>(),
                          info.at("bytesToWrite").get<std::uint64_t>());
    });
    const auto job = networkWriteBytes(3 << 20, 8);
    EXPECT_EQ(device->write(job), QSMSocketWriteResultSuccess);
    controller.removeBytesWrittenObserver(token);
    EXPECT_EQ(device->write(networkWriteBytes(10, 9)), QSMSocketWriteResultSuccess);
    std::lock_guard<std::mutex> l(m);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), std::make_pair(std::uint64_t(job.size()), std::uint64_t(job.size())));
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i].first, seen[i - 1].first);
    EXPECT_STREQ(TVWLanConnectBytesWrittenNotification, "TVWLanConnectBytesWrittenNotification");
}

// A printer that talks back all through a job: the connection is never read
// by the job, so what is kept of the talk stays small however long the job
// runs, and the first bytes stay there to be read in order.
TEST_F(NetworkWrite, WhatThePrinterSaysUnreadIsKeptWithinBounds) {
    printer.setResponder([](const std::uint8_t*, std::size_t) {
        std::vector<std::uint8_t> answer(16 << 10);
        for (std::size_t i = 0; i < answer.size(); ++i) answer[i] = static_cast<std::uint8_t>(i);
        return answer;
    });
    const auto piece = networkWriteBytes(2048, 3);
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(device->write(piece), QSMSocketWriteResultSuccess);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // one answer for each piece
    }
    for (int i = 0; i < 2500 && !printer.waitForBytes(200 * piece.size(), 2); ++i) controller.peerHasClosed();
    ASSERT_TRUE(printer.waitForBytes(200 * piece.size(), 10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(controller.peerHasClosed());
    const std::size_t kept = controller.readBytesAvailable();
    EXPECT_GT(kept, 0u);
    EXPECT_LE(kept, std::size_t(1) << 20);
    EXPECT_EQ(controller.readData(4), (std::vector<std::uint8_t>{0, 1, 2, 3}));
}
