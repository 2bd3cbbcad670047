// Bluetooth against python3-dbusmock's BlueZ on a private bus started here;
// service records and the RFCOMM channel, which dbusmock cannot fake, go
// through a link layer over a socket pair.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bluetooth/bluetooth.h>
#include <bluetooth/sdp.h>
#include <bluetooth/sdp_lib.h>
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

// A paired printer that is switched off, and one that is heard but never
// answers its service query.
const char* kAway = "00:1B:DC:00:00:03";
const char* kSilent = "00:1B:DC:00:00:04";

class ScriptedLink : public QSMBluetoothLink {
public:
    std::mutex m;
    int peer = -1;
    int mtu = 127;
    // Whose record the system holds from an earlier discovery.
    std::set<std::string> cached{kPrinter, kAway};
    std::set<std::string> answering{kPrinter, kAway};
    std::atomic<int> queries{0};
    std::atomic<bool> inQuery{false};
    std::atomic<bool> interrupted{false};
    std::atomic<double> lastTimeout{0};

    static bool printer(const std::string& address) {
        return address == kPrinter || address == kAway || address == kSilent;
    }
    std::optional<std::string> cachedHcrModelName(const std::string& address) override {
        std::lock_guard<std::mutex> l(m);
        if (printer(address) && cached.count(address)) return std::string("Tavimo HV-2100");
        return std::nullopt;
    }
    std::optional<std::string> hcrModelName(const std::string& address, double timeout,
                                            const QSMBluetoothCancel* cancel) override {
        ++queries;
        lastTimeout = timeout;
        bool answers;
        {
            std::lock_guard<std::mutex> l(m);
            answers = answering.count(address) > 0;
        }
        if (!answers) {
            // Like the radio: nothing comes back before the time-out, but a
            // cancel ends the wait.
            inQuery = true;
            const double wait = std::min(QSIClock::current()->realSeconds(timeout), 5.0);
            interrupted = cancel ? cancel->waitFor(wait)
                                 : (std::this_thread::sleep_for(std::chrono::duration<double>(wait)), false);
            inQuery = false;
            return std::nullopt;
        }
        if (printer(address)) return std::string("Tavimo HV-2100");
        return std::nullopt;
    }
    std::optional<int> sppChannel(const std::string& address, double, const QSMBluetoothCancel*) override {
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

double bluetoothTestSecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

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

    static std::string devicePath(const std::string& address) {
        std::string path = "/org/bluez/hci0/dev_" + address;
        for (auto& c : path)
            if (c == ':') c = '_';
        return path;
    }
    // Runs a line of dbus-python against the mocked device.
    static void onDevice(const std::string& address, const std::string& call) {
        run("/usr/bin/python3 -c \"import dbus; b = dbus.bus.BusConnection('" + address_() +
            "'); d = b.get_object('org.bluez', '" + devicePath(address) + "'); " + call + "\"");
    }
    static const std::string& address_() { return address; }
    static void setPrinterClass(const std::string& device) {
        onDevice(device,
                 "d.UpdateProperties('org.bluez.Device1', {'Class': dbus.UInt32(1664)}, "
                 "dbus_interface='org.freedesktop.DBus.Mock')");
    }
    // The daemon shows no signal strength for a device not heard in this discovery.
    static void putOutOfReach(const std::string& device) {
        onDevice(device,
                 "d.AddMethod('org.bluez.Device1', 'NuvexOutOfReach', '', '', "
                 "'del self.props[\\\"org.bluez.Device1\\\"][\\\"RSSI\\\"]', "
                 "dbus_interface='org.freedesktop.DBus.Mock'); "
                 "d.NuvexOutOfReach(dbus_interface='org.bluez.Device1')");
    }
    static void addDevice(const std::string& device, const std::string& name) {
        mock("AddDevice", "string:hci0 string:" + device + " string:" + name);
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
    const std::string path = devicePath(kPrinter);
    // Imaging, printer: found by its device class during discovery, and asked
    // for its record since the system holds none.
    setPrinterClass(kPrinter);
    {
        std::lock_guard<std::mutex> l(link->m);
        link->cached.clear();
    }
    auto results = searchUntilEnd();
    ASSERT_EQ(results.size(), 2u);
    ASSERT_TRUE(results[0]->device());
    EXPECT_EQ(results[1]->error(), 1u);
    auto device = std::dynamic_pointer_cast<QSMBluetoothDevice>(results[0]->device());
    ASSERT_TRUE(device);
    EXPECT_EQ(link->queries, 1);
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

// A paired printer that is switched off must not hold the search up: its
// record comes from the system's cache or not at all, and a paired printer
// without one is only asked once the discovery hears it.
TEST_F(Bluetooth, APairedPrinterThatIsAwayCostsTheSearchNothing) {
    reset();
    addAdapter();
    addPairedPrinter();
    addDevice(kAway, "away");
    mock("PairDevice", std::string("string:hci0 string:") + kAway + " uint32:1664");
    putOutOfReach(kAway);
    {
        std::lock_guard<std::mutex> l(link->m);
        link->cached = {kPrinter};
        link->answering = {kPrinter};
    }
    const auto start = std::chrono::steady_clock::now();
    auto results = searchUntilEnd();
    // The discovery lasts 10.24 clock seconds, 10 ms here; the rest is the bus.
    EXPECT_LT(bluetoothTestSecondsSince(start), 3.0);
    ASSERT_EQ(results.size(), 2u);
    ASSERT_TRUE(results[0]->device());
    EXPECT_EQ(nlohmann::json::parse(results[0]->device()->identifyName())["Connection Address"], kPrinter);
    EXPECT_EQ(results[1]->error(), 1u);
    EXPECT_EQ(link->queries, 0);

    // A printer that is heard but never answers is asked with the time-out,
    // and the search still ends with its finishing report.
    addDevice(kSilent, "silent");
    setPrinterClass(kSilent);
    sdktest::SettingsGuard slow{[](QSISettings& s) { s.bluetoothSdpTimeout = 300; }};  // 0.3 s real
    const auto again = std::chrono::steady_clock::now();
    results = searchUntilEnd();
    EXPECT_LT(bluetoothTestSecondsSince(again), 3.3);
    EXPECT_EQ(link->queries, 1);
    EXPECT_EQ(link->lastTimeout, 300);
    EXPECT_FALSE(link->interrupted);
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results.back()->error(), 1u);
    for (const auto& r : results) {
        if (r->device()) {
            EXPECT_NE(nlohmann::json::parse(r->device()->identifyName())["Connection Address"], kSilent);
        }
    }
}

// Stopping or releasing a search, which the application does on its GUI
// thread, returns at once even while a device is being asked, and the
// question is called off.
TEST_F(Bluetooth, StopAndReleaseReturnAtOnceWhileADeviceIsAsked) {
    reset();
    addAdapter();
    addDevice(kSilent, "silent");
    setPrinterClass(kSilent);
    {
        std::lock_guard<std::mutex> l(link->m);
        link->cached.clear();
        link->answering.clear();
    }
    sdktest::SettingsGuard slow{[](QSISettings& s) { s.bluetoothSdpTimeout = 60000; }};  // a minute real
    auto waitForQuery = [&] {
        for (int i = 0; i < 500 && !link->inQuery; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return bool(link->inQuery);
    };
    auto waitForQueryEnd = [&] {
        for (int i = 0; i < 200 && link->inQuery; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return !link->inQuery;
    };

    Reports reports;
    auto searcher = QSIDeviceSearcher::create();
    searcher->searchDevice(reports.handler(), 2);
    ASSERT_TRUE(waitForQuery());
    auto start = std::chrono::steady_clock::now();
    searcher->stop();
    EXPECT_LT(bluetoothTestSecondsSince(start), 0.1);
    EXPECT_TRUE(waitForQueryEnd());
    EXPECT_TRUE(link->interrupted);
    // No finishing report after a stop.
    EXPECT_FALSE(reports.waitFor(1, 300));

    // Releasing the inquiry in the middle of a question does the same: a new
    // search on the searcher releases the one before, and so does the end of
    // the searcher.
    std::atomic<int> reported{0};
    auto inquiry = QSMBluetoothDeviceInquiry::create();
    link->interrupted = false;
    QSIExecutor::postMain([&] {
        inquiry->searchIncrementally([&](std::shared_ptr<QSMDeviceConcrete>, std::uint64_t) { ++reported; });
    });
    ASSERT_TRUE(waitForQuery());
    start = std::chrono::steady_clock::now();
    inquiry.reset();
    EXPECT_LT(bluetoothTestSecondsSince(start), 0.1);
    EXPECT_TRUE(waitForQueryEnd());
    EXPECT_TRUE(link->interrupted);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(reported, 0);
}

// The records the daemon cached from earlier discoveries are read from its
// key files, as it writes them: hexadecimal record data under [ServiceRecords].
TEST(BluetoothCache, ThePrintersModelComesFromTheDaemonsRecordFile) {
    auto recordHex = [](std::uint16_t serviceClass, const char* model) {
        sdp_record_t* record = sdp_record_alloc();
        uuid_t uuid;
        sdp_uuid16_create(&uuid, serviceClass);
        sdp_list_t* classes = sdp_list_append(nullptr, &uuid);
        sdp_set_service_classes(record, classes);
        sdp_list_free(classes, nullptr);
        if (model) sdp_attr_add_new(record, 0x0302, SDP_TEXT_STR8, model);
        sdp_buf_t pdu{};
        EXPECT_EQ(sdp_gen_record_pdu(record, &pdu), 0);
        std::string hex;
        char two[3];
        for (std::uint32_t i = 0; i < pdu.data_size; ++i) {
            std::snprintf(two, sizeof two, "%02X", pdu.data[i]);
            hex += two;
        }
        free(pdu.data);
        sdp_record_free(record);
        return hex;
    };
    char dir[] = "/tmp/nuvex-btcache-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    const std::filesystem::path cache = std::filesystem::path(dir) / "00:1A:7D:DA:71:13" / "cache";
    std::filesystem::create_directories(cache);
    auto write = [&](const std::string& device, const std::string& text) {
        std::ofstream(cache / device) << text;
    };
    // A serial-port record and a broken line come before the printer's record.
    write("00:1B:DC:00:00:05", "[General]\nName=printer\n\n[ServiceRecords]\n0x00010000=" +
                                   recordHex(0x1101, nullptr) + "\n0x00010001=3G\n0x00010002=" +
                                   recordHex(0x1125, "Tavimo HV-2100") + "\n\n[Attributes]\n");
    // Records of another kind only.
    write("00:1B:DC:00:00:06", "[ServiceRecords]\n0x00010000=" + recordHex(0x1101, "HV-2100") + "\n");
    // The model name outside the record group does not count.
    write("00:1B:DC:00:00:07", "[General]\n0x00010000=" + recordHex(0x1125, "HV-2100") + "\n");

    sdktest::SettingsGuard guard{[&](QSISettings& s) { s.bluetoothCacheFolder = dir; }};
    QSMBluetoothLink::install(nullptr);
    auto link = QSMBluetoothLink::current();
    ASSERT_TRUE(link);
    // The address is looked up in the daemon's upper-case spelling.
    EXPECT_EQ(link->cachedHcrModelName("00:1b:dc:00:00:05"), std::optional<std::string>("Tavimo HV-2100"));
    EXPECT_EQ(link->cachedHcrModelName("00:1B:DC:00:00:06"), std::nullopt);
    EXPECT_EQ(link->cachedHcrModelName("00:1B:DC:00:00:07"), std::nullopt);
    EXPECT_EQ(link->cachedHcrModelName("00:1B:DC:00:00:08"), std::nullopt);
    std::filesystem::remove_all(dir);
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

// What came over a channel that has since gone is no answer to what the next
// channel asks: the first status reply read after reopening is the new one.
TEST_F(Bluetooth, BytesOfAChannelThatWentAreNotReadOnTheNext) {
    reset();
    addAdapter();
    addPairedPrinter();
    auto device =
        QSMBluetoothDevice::bluetoothDeviceWithRawDevice(kPrinter, std::string("printer"), "HV-2100");
    const std::vector<std::uint8_t> request{0x1B, 0x69, 0x53};
    ASSERT_EQ(device->write(request), QSMSocketWriteResultSuccess);
    {
        // The printer goes out of reach halfway through its reply, and another
        // reply it sent unasked came just before.
        std::lock_guard<std::mutex> l(link->m);
        std::uint8_t asked[64];
        ASSERT_EQ(recv(link->peer, asked, sizeof asked, MSG_DONTWAIT), 3);
        const std::vector<std::uint8_t> unasked(32, 0x11), half(10, 0x22);
        ASSERT_EQ(::send(link->peer, unasked.data(), unasked.size(), 0), 32);
        ASSERT_EQ(::send(link->peer, half.data(), half.size(), 0), 10);
        ::close(link->peer);
        link->peer = -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the reader takes it all in
    device->prepareForJob();
    ASSERT_EQ(device->write(request), QSMSocketWriteResultSuccess);
    {
        std::lock_guard<std::mutex> l(link->m);
        ASSERT_GE(link->peer, 0);
        const std::vector<std::uint8_t> reply(32, 0x80);
        ASSERT_EQ(::send(link->peer, reply.data(), reply.size(), 0), 32);
    }
    QSMSocketReadResult result;
    auto status = device->read(result);
    EXPECT_EQ(result, QSMSocketReadResultSuccess);
    EXPECT_EQ(status, std::vector<std::uint8_t>(32, 0x80));
    device->close();
}

// A reply the printer sends after its read has given up answers that request,
// not the next: be it a status reply or one too short to make one, what came
// before the next request is not read as that one's reply; and when nothing
// came, the next reply is read whole.
TEST_F(Bluetooth, AReplyThatComesAfterItsReadGaveUpIsNotTheNextReply) {
    reset();
    addAdapter();
    addPairedPrinter();
    const std::vector<std::uint8_t> request{0x1B, 0x69, 0x53};
    for (std::size_t late : {std::size_t{32}, std::size_t{8}, std::size_t{0}}) {
        SCOPED_TRACE(late);
        auto device =
            QSMBluetoothDevice::bluetoothDeviceWithRawDevice(kPrinter, std::string("printer"), "HV-2100");
        auto printerSends = [&](const std::vector<std::uint8_t>& bytes) {
            if (bytes.empty()) return;
            std::lock_guard<std::mutex> l(link->m);
            ASSERT_EQ(::send(link->peer, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
        };
        auto printerTakesRequest = [&] {
            std::lock_guard<std::mutex> l(link->m);
            std::uint8_t asked[64];
            ASSERT_EQ(recv(link->peer, asked, sizeof asked, MSG_DONTWAIT), 3);
        };
        ASSERT_EQ(device->write(request), QSMSocketWriteResultSuccess);
        printerTakesRequest();
        QSMSocketReadResult result;
        EXPECT_FALSE(device->read(result));
        EXPECT_EQ(result, QSMSocketReadResultTimeout);

        printerSends(std::vector<std::uint8_t>(late, 0x11));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));  // the reader takes it in
        ASSERT_EQ(device->write(request), QSMSocketWriteResultSuccess);
        printerTakesRequest();
        printerSends(std::vector<std::uint8_t>(32, 0x80));

        auto status = device->read(result);
        EXPECT_EQ(result, QSMSocketReadResultSuccess);
        EXPECT_EQ(status, std::vector<std::uint8_t>(32, 0x80));

        // A job that waits on by reading again still takes the reply it waits for.
        EXPECT_FALSE(device->read(result));
        printerSends(std::vector<std::uint8_t>(32, 0x81));
        status = device->read(result);
        EXPECT_EQ(result, QSMSocketReadResultSuccess);
        EXPECT_EQ(status, std::vector<std::uint8_t>(32, 0x81));
        device->close();
    }
}

// The daemon keeps a discovery going for as long as the client that started
// it stays on the bus, and lets only that client stop it: the search holds
// the connection that started its discovery until it stops it over the same.
TEST_F(Bluetooth, TheDiscoveryIsHeldAndStoppedByTheConnectionThatStartedIt) {
    reset();
    addAdapter();
    QSISettings::update([](QSISettings& s) { s.bluetoothDiscoveryLength = 1500; });  // 1.5 real seconds
    const std::string log = folder + "/adapter-calls";
    const pid_t monitor = spawn({"/bin/sh", "-c",
                                 "exec dbus-monitor --address " + address +
                                     " \"type='method_call',interface='org.bluez.Adapter1'\" > " + log});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the monitor is on the bus
    // The client that sent the first call of this member, or the empty text.
    auto senderOf = [&](const std::string& member) {
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) {
            if (line.find("member=" + member) == std::string::npos) continue;
            const auto at = line.find("sender=");
            if (at == std::string::npos) continue;
            return line.substr(at + 7, line.find(' ', at) - at - 7);
        }
        return std::string();
    };
    auto searcher = QSIDeviceSearcher::create();
    Reports reports;
    searcher->searchDevice(reports.handler(), 2);
    std::string starter;
    for (int i = 0; i < 100 && starter.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        starter = senderOf("StartDiscovery");
    }
    ASSERT_FALSE(starter.empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // well inside the discovery
    EXPECT_NE(run("dbus-send --bus=" + address +
                  " --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner string:" +
                  starter)
                  .find("true"),
              std::string::npos)
        << starter << " left the bus while its discovery runs";
    ASSERT_TRUE(reports.waitFor(1, 5000));
    EXPECT_EQ(reports.results.back()->error(), 1u);
    std::string stopper;
    for (int i = 0; i < 100 && stopper.empty(); ++i) {
        stopper = senderOf("StopDiscovery");
        if (stopper.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(stopper, starter);
    stopProcess(monitor);
}
