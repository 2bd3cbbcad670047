#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "PrinterEmulator.h"
#include "SdkTestSettings.h"
#include "../agent/SearchReports.h"
#include "SDKInterface/QSIDeviceSearcher.h"
#include "agent/QSMStaticNetworkDevice.h"
#include "agent/QSMUSBDevice.h"

namespace {

// Collects search reports; every wait is bounded.
using sdktest::Reports;

// Comparing the names as a set ignores their order but still fails on an extra or missing member.
std::set<std::string> keys(const nlohmann::json& j) {
    std::set<std::string> k;
    for (auto it = j.begin(); it != j.end(); ++it) k.insert(it.key());
    return k;
}

}  // namespace

TEST(Deserialize, RefusesWhatIsNoIdentityAndRebuildsEachKind) {
    // Most texts break one rule each: no JSON at all, an array, no interface, a kind that is not
    // rebuilt, a network address without a model name, a vendor ID written as a string, a
    // Bluetooth address that does not parse. The USB texts with a bad number are otherwise
    // complete, so only the range can refuse them.
    for (const char* text : {"Mock", "", "[]", "{}", "{\"ModelInterface\":\"Serial\"}",
                             "{\"ModelInterface\":\"Network\",\"Device IP\":\"1.2.3.4\"}",
                             "{\"ModelInterface\":\"USB\",\"Vendor ID\":\"1\",\"Product ID\":2,"
                             "\"Device 1284 ID\":\"MDL:HV-2100;\",\"Serial Number\":\"s\"}",
                             "{\"ModelInterface\":\"Bluetooth\",\"Model Name\":\"HV-2100\","
                             "\"Connection Address\":\"not an address\"}",
                             // USB IDs outside 16 bits.
                             "{\"ModelInterface\":\"USB\",\"Vendor ID\":1e300,\"Product ID\":2,"
                             "\"Device 1284 ID\":\"MDL:HV-2100;\",\"Serial Number\":\"s\"}",
                             "{\"ModelInterface\":\"USB\",\"Vendor ID\":1,\"Product ID\":-5,"
                             "\"Device 1284 ID\":\"MDL:HV-2100;\",\"Serial Number\":\"s\"}",
                             "{\"ModelInterface\":\"USB\",\"Vendor ID\":65536,\"Product ID\":2,"
                             "\"Device 1284 ID\":\"MDL:HV-2100;\",\"Serial Number\":\"s\"}"})
        EXPECT_FALSE(QSIDeviceSearcher::deserialize(std::string(text))) << text;
    EXPECT_FALSE(QSIDeviceSearcher::deserialize(std::nullopt));

    const char* kinds[] = {
        "{\"ModelInterface\":\"USB\",\"Vendor ID\":1234,\"Product ID\":8,"
        "\"Device 1284 ID\":\"MFG:X;CMD:Y;MDL:HV-2100;CLS:PRINTER;\",\"Serial Number\":\"S1\"}",
        "{\"ModelInterface\":\"Network\",\"Service Domain\":\"local.\",\"Service "
        "Type\":\"_pdl-datastream._tcp.\","
        "\"Service Name\":\"Tavimo HV-2120NWB [ab:cd]\",\"Service UUID\":\"u1\"}",
        "{\"ModelInterface\":\"Network\",\"Model Name\":\"HV-2120NWB\",\"Device IP\":\"127.0.0.1\"}",
        "{\"ModelInterface\":\"Bluetooth\",\"Model Name\":\"NX-R230BT\",\"Connection Name\":\"p\","
        "\"Connection Address\":\"00:11:22:33:44:55\"}"};
    // Expected numbers, by index into kinds. USB is interface 0, both network forms are 1 and
    // Bluetooth is 2. HV-2120NWB gives model 2 whether it is found inside the service name or
    // stated as the model name.
    std::uint64_t interfaces[] = {0, 1, 1, 2};
    std::uint64_t models[] = {1, 2, 2, 0};
    for (int i = 0; i < 4; ++i) {
        auto device = QSIDeviceSearcher::deserialize(std::string(kinds[i]));
        ASSERT_TRUE(device) << kinds[i];
        EXPECT_EQ(device->interface(), interfaces[i]);
        EXPECT_EQ(device->modelName(), models[i]);
        std::string id = device->identifyName();
        EXPECT_EQ(id.front(), '{');
        // The first comparison parses both sides, because member order and spacing may differ from
        // the hand-written text. The second compares plain text: an identity the device wrote
        // itself must come back unchanged.
        EXPECT_EQ(nlohmann::json::parse(id), nlohmann::json::parse(kinds[i]));
        auto again = QSIDeviceSearcher::deserialize(id);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->identifyName(), id);
    }
}

TEST(Deserialize, SamenessNeedsEqualNonEmptyKeys) {
    // Vendor and product ID stay fixed, so a differing result can come only from the serial number
    // or the 1284 ID.
    auto usb = [](const char* serial, const char* model) {
        return nlohmann::json{{"ModelInterface", "USB"},
                              {"Vendor ID", 1},
                              {"Product ID", 2},
                              {"Device 1284 ID", model},
                              {"Serial Number", serial}}
            .dump();
    };
    // The serial number decides. Two empty ones do not match although everything else is equal,
    // two equal ones match despite different 1284 IDs, and case counts.
    EXPECT_FALSE(QSMUSBDevice::check(usb("", "a"), usb("", "a")));
    EXPECT_TRUE(QSMUSBDevice::check(usb("S", "a"), usb("S", "b")));
    EXPECT_FALSE(QSMUSBDevice::check(usb("S", "a"), usb("s", "a")));
    EXPECT_FALSE(QSMUSBDevice::check(std::nullopt, usb("S", "a")));
    // The base class check says no even to identical identities; only the checks of the concrete
    // kinds can say yes.
    EXPECT_FALSE(QSIDevice::check(usb("S", "a"), usb("S", "a")));
    auto net = [](const char* ip, const char* model) {
        return nlohmann::json{{"ModelInterface", "Network"}, {"Model Name", model}, {"Device IP", ip}}.dump();
    };
    EXPECT_TRUE(QSMStaticNetworkDevice::check(net("1.2.3.4", "a"), net("1.2.3.4", "b")));
    EXPECT_FALSE(QSMStaticNetworkDevice::check(net("", "a"), net("", "a")));
}

TEST(Searcher, ResultsAndTheCoreSearcher) {
    auto searcher = QSIDeviceSearcher::create();
    // Code 9 comes back as 0 while 3 is kept. Error 0 with a null device is therefore possible,
    // and a caller has to test device() as well as error().
    auto r = searcher->createResult(nullptr, 9);
    EXPECT_EQ(r->error(), 0u);
    EXPECT_FALSE(r->errorDetail());
    EXPECT_EQ(searcher->createResult(nullptr, 3)->error(), 3u);

    Reports reports;
    // Neither 3 nor 7 starts an inquiry or produces a report. The wait below is expected to run
    // out, so its 50 ms are spent on every run.
    searcher->searchDevice(reports.handler(), 3);
    searcher->searchDevice(reports.handler(), 7);
    EXPECT_FALSE(searcher->inquiry());
    EXPECT_FALSE(reports.waitFor(1, 50));

    int calls = 0;
    // The handler counts into a plain int that is read straight after the calls without any
    // waiting. This holds only while the core searcher calls back before searchDevice returns.
    qsi::DeviceSeacher::Handler h = [&](std::vector<std::shared_ptr<qsi::Device>> devices,
                                        qsi::DeviceSeacher::SearchResult result) {
        ++calls;
        EXPECT_TRUE(devices.empty());
        EXPECT_EQ(result, qsi::DeviceSeacher::Error);
    };
    auto core = qsi::DeviceSeacher::create();
    core->searchDevice(h);
    core->searchDevice(zd::element::ModelInterface::USB, h);
    core->searchDevice(std::string("{}"), h);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(QSIDeviceSearcherSearchResultTransMap().forword(qsi::DeviceSeacher::Error), 1u);
}

// The printer must stay declared before the guard: members are built in declaration order, and the
// guard's lambda asks the emulator for its ports.
class StaticSearch : public ::testing::Test {
protected:
    printeremu::PrinterEmulator printer;
    sdktest::SettingsGuard guard{[this](QSISettings& s) {
        s.snmpPort = printer.snmpPort();
        s.tcpPort = printer.printPort();
        s.networkWriteTimeout = 300;  // 0.3 s of real time without progress
    }};

    // Runs one complete search with a searcher of its own and returns its single report. If no
    // report came, at(0) throws and the test fails instead of reading past the end of the vector.
    std::shared_ptr<QSIDeviceSearcherResult> probe() {
        auto searcher = QSIDeviceSearcher::create();
        Reports reports;
        searcher->searchDeviceStaticIPAddress(reports.handler(), "127.0.0.1");
        EXPECT_TRUE(reports.waitFor(1));
        EXPECT_FALSE(reports.waitFor(2, 20));  // exactly one report
        EXPECT_NE(reports.threads.at(0), std::this_thread::get_id());
        return reports.results.at(0);
    }
};

TEST_F(StaticSearch, SupportedModelIsDeliveredWithItsIdentity) {
    auto r = probe();
    ASSERT_EQ(r->error(), 0u);
    ASSERT_TRUE(r->device());
    EXPECT_EQ(r->device()->modelName(), 2u);
    auto id = nlohmann::json::parse(r->device()->identifyName());
    EXPECT_EQ(keys(id), (std::set<std::string>{"ModelInterface", "Model Name", "Device IP"}));
    EXPECT_EQ(id["Device IP"], "127.0.0.1");
    EXPECT_EQ(id["Model Name"], "HV-2120NWB");
}

TEST_F(StaticSearch, UnsupportedAndSilentPrinters) {
    // A model that is named but not supported gives 2. An answer without an MDL pair gives 3, the
    // same code as no answer at all, so 3 alone does not tell whether a printer replied.
    printer.setDeviceId("MFG:Tavimo;CMD:X;MDL:FY-112;");
    auto r = probe();
    EXPECT_EQ(r->error(), 2u);
    EXPECT_FALSE(r->device());

    printer.setDeviceId("MFG:Tavimo;CMD:X;");
    EXPECT_EQ(probe()->error(), 3u);

    printer.setSilent(true);
    r = probe();
    EXPECT_EQ(r->error(), 3u);
    EXPECT_FALSE(r->device());
}

TEST_F(StaticSearch, ASearchStartedMeanwhileDoesNotSwallowTheProbe) {
    // The editor's pop-up starts its network search late, after the sheet's
    // probe by address began on the same searcher.
    auto searcher = QSIDeviceSearcher::create();
    Reports reports, browsed;
    searcher->searchDeviceStaticIPAddress(reports.handler(), "127.0.0.1");
    searcher->searchDevice(browsed.handler(), ZDElementModelInterfaceNumberNetwork);
    // Stopping right after the browse is the hardest order for the probe, which is normally still
    // under way here. Both calls must leave its report intact.
    searcher->stop();
    ASSERT_TRUE(reports.waitFor(1));
    ASSERT_EQ(reports.results.at(0)->error(), 0u);
    ASSERT_TRUE(reports.results.at(0)->device());
    EXPECT_EQ(reports.results.at(0)->device()->modelName(), 2u);
}

TEST_F(StaticSearch, AJobArrivesByteForByteAndAStallReconnects) {
    // Reading and writing belong to the concrete device type. If the probe brought no device, the
    // cast gives null and the assertion ends the test here.
    auto device = std::dynamic_pointer_cast<QSMDeviceConcrete>(probe()->device());
    ASSERT_TRUE(device);
    std::vector<std::uint8_t> job(200000);
    // Steps of 7 modulo 256 pass through all 256 byte values before repeating: index 0 gives 3,
    // index 36 gives 255 and index 37 wraps to 6. Bytes that are altered, or moved by anything but
    // a multiple of 256, show up in the comparison.
    for (std::size_t i = 0; i < job.size(); ++i) job[i] = static_cast<std::uint8_t>(i * 7 + 3);
    EXPECT_EQ(device->write(job), QSMSocketWriteResultSuccess);
    ASSERT_TRUE(printer.waitForBytes(job.size(), 5000));
    EXPECT_EQ(printer.received(), job);
    QSMSocketReadResult rr;
    // Even straight after a successful write a read returns nothing, and rr carries the reason.
    EXPECT_FALSE(device->read(rr));
    EXPECT_EQ(rr, QSMSocketReadResultNotConnected);

    printer.setStall(true);
    // 16 << 20 is 16,777,216 bytes, far more than the first job, so that the write runs into the
    // stalled reader and gives up after the fixture's write timeout.
    std::vector<std::uint8_t> big(16 << 20, 0x5A);
    EXPECT_EQ(device->write(big), QSMSocketWriteResultTimeout);
    printer.setStall(false);
    // Counted after the timeout, so the one further connection expected below belongs to the next
    // write. The emulator may notice it only after write has returned, hence the polling for up to
    // 1000 times 2 ms.
    const std::size_t before = printer.connections();
    std::vector<std::uint8_t> next{1, 2, 3};
    EXPECT_EQ(device->write(next), QSMSocketWriteResultSuccess);
    for (int i = 0; i < 1000 && printer.connections() < before + 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(printer.connections(), before + 1);
    // The new connection carries the next write (the stalled one's bytes may
    // still drain around it).
    bool arrived = false;
    for (int i = 0; i < 2500 && !arrived; ++i) {
        auto all = printer.received();
        // The search skips the first job, and the stalled filler is all 0x5A, so the sequence 1,
        // 2, 3 can come only from the new write.
        arrived = std::search(all.begin() + job.size(), all.end(), next.begin(), next.end()) != all.end();
        if (!arrived) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(arrived);
}

TEST(StaticInquiry, TheModelNameIsTheMdlPairAsItStands) {
    struct Case {
        const char* deviceId;
        std::optional<std::string> model;
    };
    // The position of the pair and a closing semicolon make no difference, but the key must equal
    // MDL exactly, including case.
    const Case cases[] = {
        {"MFG:Tavimo;CMD:PT-CBP;MDL:HV-2120NWB;CLS:PRINTER;", "HV-2120NWB"},
        {"MDL:HV-2100;MFG:Tavimo;CMD:PT-CBP", "HV-2100"},
        {"CMD:X;MDL:NX-R230BT;", "NX-R230BT"},
        {"MDL:A:B;MDL:HV-2100;", "HV-2100"},         // three parts do not qualify; the search goes on
        {"MFG:Tavimo; MDL:HV-2100;", std::nullopt},  // a leading blank in the key
        {"MFG:Tavimo;MDL: HV-2100 ;", " HV-2100 "},  // no trimming of the value
        {"mdl:HV-2100;", std::nullopt},
        {"MFG:Tavimo;CMD:X;", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QSMStaticNetworkDeviceInquiry::getModelName(c.deviceId), c.model) << c.deviceId;
}

TEST_F(StaticSearch, NothingToBrowseAndNoAddressToAsk) {
    QSMStaticNetworkDeviceInquiry inquiry;
    std::vector<std::pair<bool, std::uint64_t>> reports;
    // Appends to a plain vector that is compared without waiting, so the inquiry, unlike the
    // searcher's probe, has to report on the calling thread.
    auto handler = [&](std::shared_ptr<QSMDeviceConcrete> d, std::uint64_t s) {
        reports.push_back({bool(d), s});
    };
    inquiry.searchIncrementally(handler);
    // A name that is not a numeric address, and an identity without one.
    inquiry.searchDeviceWithIPAddress(std::string("printer.local"), handler);
    inquiry.searchDevice(nlohmann::json{{"ModelInterface", "Network"}, {"Model Name", "HV-2120NWB"}}.dump(),
                         handler);
    // The identity's model name X does not stop the search: the address leads to the emulator, and
    // the last report carries a device and status 0.
    inquiry.searchDevice(
        nlohmann::json{{"ModelInterface", "Network"}, {"Model Name", "X"}, {"Device IP", "127.0.0.1"}}.dump(),
        handler);
    using Report = std::pair<bool, std::uint64_t>;
    EXPECT_EQ(reports, (std::vector<Report>{{false, 3}, {false, 3}, {false, 3}, {true, 0}}));
}
