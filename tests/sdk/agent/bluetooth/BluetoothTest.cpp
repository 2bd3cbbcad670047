// Bluetooth against python3-dbusmock's BlueZ on a private bus started here;
// service records and the RFCOMM channel, which dbusmock cannot fake, go
// through a link layer over a socket pair.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "SdkTestSettings.h"
#include "../SearchReports.h"
#include "SDKInterface/QSIDeviceSearcher.h"
#include "agent/QSMBluetoothDevice.h"

namespace {

const char* kPrinter = "00:1B:DC:00:00:01";
const char* kPhone = "00:1B:DC:00:00:02";

pid_t spawn(const std::vector<std::string>& argv) {
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

void stopProcess(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status;
    for (int i = 0; i < 300 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
}

std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

class ScriptedLink : public QSMBluetoothLink {
public:
    std::mutex m;
    int peer = -1;
    int mtu = 127;
    std::optional<std::string> hcrModelName(const std::string& address, double) override {
        if (address == kPrinter) return std::string("Tavimo HV-2100");
        return std::nullopt;
    }
    std::optional<int> sppChannel(const std::string& address, double) override {
        return address == kPrinter ? std::optional<int>(1) : std::nullopt;
    }
    int connectRfcomm(const std::string&, int, int& outMtu) override {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0) return -1;
        std::lock_guard<std::mutex> l(m);
        if (peer >= 0) ::close(peer);
        peer = fds[1];
        outMtu = mtu;
        return fds[0];
    }
    ~ScriptedLink() override {
        if (peer >= 0) ::close(peer);
    }
};

using sdktest::Reports;

}  // namespace

class Bluetooth : public ::testing::Test {
protected:
    static inline std::string folder, address;
    static inline pid_t bus = -1, bluez = -1;

    static void SetUpTestSuite() {
        char dir[] = "/tmp/nuvex-bluez-XXXXXX";
        if (!mkdtemp(dir)) return;
        folder = dir;
        address = "unix:path=" + folder + "/bus";
        bus = spawn({"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address});
        setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
        for (int i = 0; i < 200 && !std::filesystem::exists(folder + "/bus"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        bluez = spawn({"/usr/bin/python3", "-m", "dbusmock", "--system", "--template", "bluez5"});
        for (int i = 0; i < 200; ++i) {
            if (run("dbus-send --bus=" + address +
                    " --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner "
                    "string:org.bluez 2>/dev/null")
                    .find("true") != std::string::npos)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    static void TearDownTestSuite() {
        stopProcess(bluez);
        stopProcess(bus);
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }

    static std::string mock(const std::string& method, const std::string& args) {
        return run("dbus-send --bus=" + address + " --print-reply --dest=org.bluez / org.bluez.Mock." +
                   method + " " + args + " 2>&1");
    }

    sdktest::SettingsGuard guard{[](QSISettings& s) {
        s.bluetoothReadTimeout = 50;  // 50 ms of real time
    }};
    std::shared_ptr<ScriptedLink> link = std::make_shared<ScriptedLink>();
    void SetUp() override {
        if (bluez <= 0) GTEST_SKIP() << "dbusmock could not start";
        QSMBluetoothLink::install(link);
    }
    void TearDown() override { QSMBluetoothLink::install(nullptr); }

    // Each test sets up the state it needs, since ctest runs each alone.
    static void reset() { mock("RemoveAdapterWithDevices", "string:hci0"); }
    static void addAdapter() { mock("AddAdapter", "string:hci0 string:nuvex-test"); }
    static void addPairedPrinter() {
        mock("AddDevice", std::string("string:hci0 string:") + kPrinter + " string:printer");
        mock("PairDevice",
             std::string("string:hci0 string:") + kPrinter + " uint32:1664");  // imaging, printer
    }

    std::vector<std::shared_ptr<QSIDeviceSearcherResult>> searchUntilEnd() {
        auto searcher = QSIDeviceSearcher::create();
        Reports reports;
        searcher->searchDevice(reports.handler(), 2);
        for (int i = 0; i < 100; ++i) {
            if (reports.waitFor(reports.results.size() + 1, 100)) {
                std::lock_guard<std::mutex> l(reports.m);
                if (reports.results.back()->error() != 0) break;
            }
        }
        EXPECT_FALSE(reports.waitFor(reports.results.size() + 1, 30));
        std::lock_guard<std::mutex> l(reports.m);
        return reports.results;
    }
};

TEST_F(Bluetooth, WithoutAdapterTheSearchFailsOnceAndOpeningIsNotConnected) {
    reset();
    auto results = searchUntilEnd();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]->error(), 3u);
    EXPECT_FALSE(results[0]->device());

    auto device = QSMBluetoothDevice::bluetoothDeviceWithRawDevice(kPrinter, std::string("p"), "HV-2100");
    EXPECT_EQ(device->write(std::vector<std::uint8_t>{1}), QSMSocketWriteResultNotConnected);
    QSMSocketReadResult r;
    EXPECT_FALSE(device->read(r));
    EXPECT_EQ(r, QSMSocketReadResultNotConnected);
}

TEST_F(Bluetooth, AnEmptyAdapterEndsWithCompleted) {
    reset();
    addAdapter();
    auto results = searchUntilEnd();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]->error(), 1u);
}

TEST_F(Bluetooth, APairedPrinterIsDeliveredOnce) {
    reset();
    addAdapter();
    addPairedPrinter();
    mock("AddDevice", std::string("string:hci0 string:") + kPhone + " string:phone");
    mock("PairDevice", std::string("string:hci0 string:") + kPhone + " uint32:5898764");
    auto results = searchUntilEnd();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0]->error(), 0u);
    ASSERT_TRUE(results[0]->device());
    // The number of the record's name without the maker's name.
    EXPECT_EQ(results[0]->device()->modelName(), 1u);
    auto id = nlohmann::json::parse(results[0]->device()->identifyName());
    EXPECT_EQ(id["Connection Address"], kPrinter);
    EXPECT_EQ(id["Model Name"], "Tavimo HV-2100");
    EXPECT_EQ(results[1]->error(), 1u);

    auto rebuilt = QSIDeviceSearcher::deserialize(id.dump());
    ASSERT_TRUE(rebuilt);
    EXPECT_TRUE(QSMBluetoothDevice::check(rebuilt->identifyName(), id.dump()));
}

TEST_F(Bluetooth, ADiscoveredPrinterIsDeliveredAndPairedWhenOpened) {
    reset();
    addAdapter();
    mock("AddDevice", std::string("string:hci0 string:") + kPrinter + " string:printer");
    std::string path = "/org/bluez/hci0/dev_" + std::string(kPrinter);
    for (auto& c : path)
        if (c == ':') c = '_';
    // Imaging, printer: found by its device class during discovery.
    run("/usr/bin/python3 -c \"import dbus; b = dbus.bus.BusConnection('" + address +
        "'); b.get_object('org.bluez', '" + path +
        "').UpdateProperties('org.bluez.Device1', {'Class': dbus.UInt32(1664)}, "
        "dbus_interface='org.freedesktop.DBus.Mock')\"");
    auto results = searchUntilEnd();
    ASSERT_EQ(results.size(), 2u);
    ASSERT_TRUE(results[0]->device());
    EXPECT_EQ(results[1]->error(), 1u);
    auto device = std::dynamic_pointer_cast<QSMBluetoothDevice>(results[0]->device());
    ASSERT_TRUE(device);
    EXPECT_EQ(device->write(std::vector<std::uint8_t>{0x1B, 0x40}), QSMSocketWriteResultSuccess);
    EXPECT_NE(run("dbus-send --bus=" + address + " --print-reply --dest=org.bluez " + path +
                  " org.freedesktop.DBus.Properties.Get string:org.bluez.Device1 string:Paired")
                  .find("true"),
              std::string::npos);
}

TEST_F(Bluetooth, ReadsTakeStatusRepliesAndWritesGoInMtuPieces) {
    reset();
    addAdapter();
    addPairedPrinter();
    auto device =
        QSMBluetoothDevice::bluetoothDeviceWithRawDevice(kPrinter, std::string("printer"), "HV-2100");
    std::vector<std::uint8_t> job(1000, 0x42);
    ASSERT_EQ(device->write(job), QSMSocketWriteResultSuccess);
    int peer;
    {
        std::lock_guard<std::mutex> l(link->m);
        peer = link->peer;
    }
    std::vector<std::size_t> pieces;
    std::uint8_t buf[2048];
    for (;;) {
        ssize_t n = recv(peer, buf, sizeof buf, MSG_DONTWAIT);
        if (n < 0) break;
        pieces.push_back(static_cast<std::size_t>(n));
    }
    ASSERT_EQ(pieces.size(), 8u);
    EXPECT_EQ(pieces.front(), 127u);
    EXPECT_EQ(pieces.back(), 111u);

    std::vector<std::uint8_t> forty(40);
    for (int i = 0; i < 40; ++i) forty[i] = static_cast<std::uint8_t>(i);
    ASSERT_EQ(send(peer, forty.data(), forty.size(), 0), 40);
    QSMSocketReadResult r;
    std::optional<QSMBytes> first;
    for (int i = 0; i < 50 && !first; ++i) first = device->read(r);
    ASSERT_TRUE(first);
    EXPECT_EQ(r, QSMSocketReadResultSuccess);
    EXPECT_EQ(*first, std::vector<std::uint8_t>(forty.begin(), forty.begin() + 32));
    EXPECT_FALSE(device->read(r));  // 8 bytes wait for 24 more
    EXPECT_EQ(r, QSMSocketReadResultTimeout);
    device->close();
}

// The printer goes away between jobs: the next job opens the channel anew
// instead of failing on the closed one; a failed write drops it too.
TEST_F(Bluetooth, AJobAfterThePrinterClosedTheChannelOpensItAgain) {
    reset();
    addAdapter();
    addPairedPrinter();
    auto device =
        QSMBluetoothDevice::bluetoothDeviceWithRawDevice(kPrinter, std::string("printer"), "HV-2100");
    const std::vector<std::uint8_t> job(10, 0x42);
    ASSERT_EQ(device->write(job), QSMSocketWriteResultSuccess);
    auto peerNow = [&] {
        std::lock_guard<std::mutex> l(link->m);
        return link->peer;
    };
    {
        std::lock_guard<std::mutex> l(link->m);
        ::close(link->peer);
        link->peer = -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the reader sees the close
    device->prepareForJob();
    ASSERT_EQ(device->write(job), QSMSocketWriteResultSuccess);
    const int second = peerNow();
    ASSERT_GE(second, 0);
    std::uint8_t buf[64];
    EXPECT_EQ(recv(second, buf, sizeof buf, MSG_DONTWAIT), 10);

    // Closed mid-job, unnoticed: the write fails, and the next one reopens.
    {
        std::lock_guard<std::mutex> l(link->m);
        ::close(link->peer);
        link->peer = -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(device->write(job), QSMSocketWriteResultError);
    EXPECT_EQ(device->write(job), QSMSocketWriteResultSuccess);
    EXPECT_GE(peerNow(), 0);
    device->close();
}
