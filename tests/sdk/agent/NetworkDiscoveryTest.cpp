#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "PrinterEmulator.h"
#include "SdkTestSettings.h"
#include "SearchReports.h"
#include "SDKInterface/QSIDeviceSearcher.h"
#include "agent/QSMMIBAgent.h"
#include "agent/QSMNetworkDevice.h"

namespace {

// A scripted discovery layer: browsing finds the given service names, and
// resolving answers with the emulator's loopback address and a UUID.
class ScriptedDiscovery : public QSMServiceDiscovery {
public:
    std::vector<std::string> names;
    std::map<std::string, std::string> uuids;
    bool failBrowse = false;
    std::mutex m;
    std::vector<std::string> resolved;

    std::unique_ptr<Operation> browse(const std::string& type, const std::string& domain, Found found,
                                      Failed failed) override {
        EXPECT_EQ(type, "_pdl-datastream._tcp.");
        EXPECT_EQ(domain, "local.");
        if (failBrowse) {
            failed(-1);
        } else {
            for (const auto& n : names) found(QSMNetService{n, type, domain, std::nullopt, {}, 0, {}});
        }
        return std::make_unique<Operation>();
    }
    std::unique_ptr<Operation> resolve(const QSMNetService& service, double timeout, Resolved ok,
                                       NotResolved) override {
        EXPECT_GT(timeout, 0);
        {
            std::lock_guard<std::mutex> l(m);
            resolved.push_back(service.name);
        }
        QSMNetService s = service;
        s.hostName = "printer.local";
        s.addresses = {"::1", "127.0.0.1"};
        s.port = 9100;
        auto it = uuids.find(service.name);
        if (it != uuids.end())
            s.txt["UUID"] = std::vector<std::uint8_t>(it->second.begin(), it->second.end());
        ok(s);
        return std::make_unique<Operation>();
    }
};

using sdktest::Reports;

class NetworkDiscovery : public ::testing::Test {
protected:
    printeremu::PrinterEmulator printer;
    sdktest::SettingsGuard guard{[this](QSISettings& s) {
        s.snmpPort = printer.snmpPort();
        s.tcpPort = printer.printPort();
        s.networkWriteTimeout = 3000;
    }};
    std::shared_ptr<ScriptedDiscovery> discovery = std::make_shared<ScriptedDiscovery>();
    void SetUp() override { QSMServiceDiscovery::install(discovery); }
    void TearDown() override { QSMServiceDiscovery::install(nullptr); }
};

}  // namespace

TEST(NetServiceUtility, ModelNameAndAddress) {
    QSMNetService s;
    s.name = "Tavimo HV-2120NWB [ab:cd:ef]";
    EXPECT_EQ(QSMNetServiceUtility::getModelName(s), "HV-2120NWB");
    s.name = "HV-2100";
    EXPECT_EQ(QSMNetServiceUtility::getModelName(s), "HV-2100");
    // The white space before the bracket is any Unicode white space, as the
    // platform's regular expressions read "\s": a renamed printer may carry a
    // no-break or an ideographic space there. A blank after the maker's name
    // is one U+0020 only.
    for (const char* name : {"Tavimo HV-2100\t[ab]", "Tavimo HV-2100\xC2\xA0[ab]",
                             "Tavimo HV-2100\xE3\x80\x80 [ab]", "Tavimo HV-2100\xE2\x80\xAF\xC2\x85[ab]"}) {
        s.name = name;
        EXPECT_EQ(QSMNetServiceUtility::getModelName(s), "HV-2100") << name;
    }
    s.name = "Tavimo\xC2\xA0HV-2100 \xC2\xA0x";
    EXPECT_EQ(QSMNetServiceUtility::getModelName(s), "Tavimo\xC2\xA0HV-2100 \xC2\xA0x");
    s.addresses = {"fe80::1", "10.0.0.7", "10.0.0.8"};
    EXPECT_EQ(QSMNetServiceUtility::getIPv4String(s), "10.0.0.7");
    s.addresses = {"fe80::1"};
    EXPECT_FALSE(QSMNetServiceUtility::getIPv4String(s));
    s.txt["UUID"] = {0xFF};
    EXPECT_FALSE(QSMNetworkDeviceInquiry::retrieveUUID(s));
    s.txt.clear();
    EXPECT_EQ(QSMNetworkDeviceInquiry::retrieveUUID(s), "");
}

TEST_F(NetworkDiscovery, OneSupportedPrinterIsResolvedAndDelivered) {
    discovery->names = {"Tavimo HV-2120NWB [ab:cd]", "Tavimo FY-112"};
    discovery->uuids["Tavimo HV-2120NWB [ab:cd]"] = "u1";
    auto searcher = QSIDeviceSearcher::create();
    Reports reports;
    searcher->searchDevice(reports.handler(), 1);
    ASSERT_TRUE(reports.waitFor(1, 5000));
    EXPECT_FALSE(reports.waitFor(2, 50));
    searcher->stop();
    auto r = reports.results.at(0);
    EXPECT_EQ(r->error(), 0u);
    ASSERT_TRUE(r->device());
    EXPECT_EQ(r->device()->modelName(), 2u);
    auto id = nlohmann::json::parse(r->device()->identifyName());
    EXPECT_EQ(id["Service UUID"], "u1");
    EXPECT_EQ(id["Service Name"], "Tavimo HV-2120NWB [ab:cd]");
    EXPECT_EQ(id.size(), 5u);
    std::lock_guard<std::mutex> l(discovery->m);
    EXPECT_EQ(discovery->resolved, std::vector<std::string>{"Tavimo HV-2120NWB [ab:cd]"});
}

TEST_F(NetworkDiscovery, TargetedSearchAndBrowseFailure) {
    discovery->names = {"Tavimo HV-2120NWB [01]", "Tavimo HV-2120NWB [02]"};
    discovery->uuids["Tavimo HV-2120NWB [01]"] = "u1";
    discovery->uuids["Tavimo HV-2120NWB [02]"] = "u2";
    auto searcher = QSIDeviceSearcher::create();
    Reports reports;
    nlohmann::json wanted = {{"ModelInterface", "Network"},
                             {"Service Domain", "local."},
                             {"Service Type", "_pdl-datastream._tcp."},
                             {"Service Name", "other"},
                             {"Service UUID", "u2"}};
    searcher->searchDevice(reports.handler(), 1, wanted.dump());
    ASSERT_TRUE(reports.waitFor(1, 5000));
    EXPECT_FALSE(reports.waitFor(2, 50));
    EXPECT_EQ(nlohmann::json::parse(reports.results[0]->device()->identifyName())["Service UUID"], "u2");
    searcher->stop();

    discovery->failBrowse = true;
    Reports failed;
    searcher->searchDevice(failed.handler(), 1);
    ASSERT_TRUE(failed.waitFor(1, 5000));
    EXPECT_EQ(failed.results[0]->error(), 3u);
    EXPECT_FALSE(failed.results[0]->device());
    searcher->stop();
}

TEST_F(NetworkDiscovery, ARebuiltDeviceResolvesOnItsFirstWrite) {
    discovery->uuids["Tavimo HV-2120NWB [ab:cd]"] = "u1";
    nlohmann::json id = {{"ModelInterface", "Network"},
                         {"Service Domain", "local."},
                         {"Service Type", "_pdl-datastream._tcp."},
                         {"Service Name", "Tavimo HV-2120NWB [ab:cd]"},
                         {"Service UUID", "u1"}};
    auto device = std::dynamic_pointer_cast<QSMNetworkDevice>(QSIDeviceSearcher::deserialize(id.dump()));
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->shouldResolve());
    std::vector<std::uint8_t> job{0x1B, 0x40, 0x00, 0xFF};
    EXPECT_EQ(device->write(job), QSMSocketWriteResultSuccess);
    ASSERT_TRUE(printer.waitForBytes(job.size(), 5000));
    EXPECT_EQ(printer.received(), job);
    auto mib = std::dynamic_pointer_cast<QSMMIBAgent>(device->mibInterface());
    ASSERT_TRUE(mib);
    EXPECT_EQ(mib->ipAddress(), "127.0.0.1");
    std::optional<QSMBytes> status;
    EXPECT_EQ(mib->communicate("1.3.6.1.4.1.7351.3.3.9.1.6.1.0", status, 5), QSMMIBInterfaceResultSuccess);
}

namespace {
// A discovery layer whose resolutions never answer, or fail at once.
class UnresolvingDiscovery : public QSMServiceDiscovery {
public:
    bool answers = false;
    std::unique_ptr<Operation> browse(const std::string&, const std::string&, Found, Failed failed) override {
        failed(-1);
        return std::make_unique<Operation>();
    }
    std::unique_ptr<Operation> resolve(const QSMNetService&, double, Resolved,
                                       NotResolved notResolved) override {
        if (answers) notResolved();
        return std::make_unique<Operation>();
    }
};
}  // namespace

// No address for the service: a resolution that times out leaves the device
// unconnected (write 1, no MIB access); one that fails at once lets the write
// try a connection without a host, which fails as a time-out does (write 2).
TEST_F(NetworkDiscovery, AnUnresolvedServiceNeitherPrintsNorAnswersMib) {
    QSISettings::update([](QSISettings& s) { s.networkWriteTimeout = 200; });
    for (bool answers : {false, true}) {
        SCOPED_TRACE(answers ? "fails at once" : "never answers");
        auto unresolving = std::make_shared<UnresolvingDiscovery>();
        unresolving->answers = answers;
        QSMServiceDiscovery::install(unresolving);
        QSMNetService service{
            "Tavimo HV-2120NWB [ab:cd]", "_pdl-datastream._tcp.", "local.", std::nullopt, {}, 0, {}};
        auto resolver = QSMNetworkDeviceResolver::create();
        EXPECT_EQ(resolver->resolve(service, 5.0), answers);
        EXPECT_EQ(resolver->completed(), answers);
        EXPECT_FALSE(service.hostName);

        auto device = QSMNetworkDevice::networkDeviceWithNetService(service, "u1");
        const std::vector<std::uint8_t> job{0x1B, 0x40};
        EXPECT_EQ(device->write(job),
                  answers ? QSMSocketWriteResultTimeout : QSMSocketWriteResultNotConnected);
        EXPECT_EQ(printer.connections(), 0u);
        if (!answers) {
            EXPECT_FALSE(device->mibInterface());
        }
    }
}

// Stopped before anything was found: no report, also not later.
TEST_F(NetworkDiscovery, AStopBeforeAnyServiceReportsNothing) {
    auto searcher = QSIDeviceSearcher::create();
    Reports reports;
    searcher->searchDevice(reports.handler(), 1);
    searcher->stop();
    EXPECT_FALSE(reports.waitFor(1, 100));
    QSMNetService s{"Tavimo HV-2120NWB [ab:cd]", "_pdl-datastream._tcp.", "local.", std::nullopt, {}, 0, {}};
    s.txt["UUID"] = {0xFF};
    EXPECT_FALSE(QSMNetworkDeviceInquiry::createQSMDevice(s));  // no device for an unreadable UUID
    s.txt["UUID"] = {'u', '7'};
    auto device = QSMNetworkDeviceInquiry::createQSMDevice(s);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->uuid(), "u7");
}
