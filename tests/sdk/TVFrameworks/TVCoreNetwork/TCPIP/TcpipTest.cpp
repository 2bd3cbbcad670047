#include <algorithm>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "SdkTestSettings.h"
#include "TVFrameworks/TVCoreNetwork/TCPIP/TVSocketControl.h"

namespace {

// A loopback listener; accept() gives the peer of one client.
struct Listener {
    int fd = -1;
    std::uint16_t port = 0;
    Listener() {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, 2);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~Listener() { ::close(fd); }
    int accept() { return ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC); }
};

}  // namespace

TEST(SocketControl, ReadsTimeOutCancelAndSeeTheClose) {
    sdktest::SettingsGuard guard;
    Listener server;
    ASSERT_EQ(TVSocketControlStart("127.0.0.1", server.port, nullptr), 0);
    int peer = server.accept();
    ASSERT_GE(peer, 0);
    char buf[16];
    std::uint32_t n = 99;
    timeval shortWait{0, 20000};
    EXPECT_EQ(TVSocketControlRead(buf, sizeof buf, &n, &shortWait), 0);
    EXPECT_EQ(n, 0u);

    std::thread canceller([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        TVSocketControlStop();
    });
    EXPECT_EQ(TVSocketControlRead(buf, sizeof buf, &n, nullptr), ECANCELED);
    canceller.join();
    ASSERT_EQ(::send(peer, "hello", 5, 0), 5);
    EXPECT_EQ(TVSocketControlRead(buf, sizeof buf, &n, &shortWait), 0);  // the next read works normally
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(TVSocketControlWrite("abc", 3, &n, &shortWait), 0);
    EXPECT_EQ(n, 3u);
    char got[3];
    EXPECT_EQ(::recv(peer, got, 3, MSG_WAITALL), 3);
    ::close(peer);
    EXPECT_EQ(TVSocketControlRead(buf, sizeof buf, &n, &shortWait), EPIPE);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(TVSocketControlEnd(), 0);
    EXPECT_NE(TVSocketControlStart("printer.example", server.port, nullptr), 0);  // numeric addresses only
    TVSocketControlEnd();
}

// A second start before the end keeps the disposition the first one found:
// the end gives the process back the broken-pipe signal it had.
TEST(SocketControl, TheEndRestoresTheBrokenPipeSignalAfterTwoStarts) {
    sdktest::SettingsGuard guard;
    Listener server;
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGPIPE, nullptr, &before), 0);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    ASSERT_EQ(sigaction(SIGPIPE, &dfl, nullptr), 0);
    ASSERT_EQ(TVSocketControlStart("127.0.0.1", server.port, nullptr), 0);
    ASSERT_EQ(TVSocketControlStart("127.0.0.1", server.port, nullptr), 0);
    struct sigaction during {};
    sigaction(SIGPIPE, nullptr, &during);
    EXPECT_EQ(during.sa_handler, SIG_IGN);
    EXPECT_EQ(TVSocketControlEnd(), 0);
    struct sigaction after {};
    sigaction(SIGPIPE, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_DFL);
    sigaction(SIGPIPE, &before, nullptr);
}

// The cancel byte wakes the waiting read before Stop has marked the record
// cancelled; the read must still take the byte back, or every later read is
// cancelled too. Many rounds make the short window likely to be hit.
TEST(SocketControl, EachCancelEndsOnlyTheReadItWoke) {
    sdktest::SettingsGuard guard;
    Listener server;
    ASSERT_EQ(TVSocketControlStart("127.0.0.1", server.port, nullptr), 0);
    int peer = server.accept();
    ASSERT_GE(peer, 0);
    int staleCancels = 0;
    for (int round = 0; round < 300; ++round) {
        int woken = -1;
        std::thread reader([&] {
            char buf[16];
            std::uint32_t n = 0;
            woken = TVSocketControlRead(buf, sizeof buf, &n, nullptr);
        });
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        ASSERT_EQ(TVSocketControlStop(), 0);
        reader.join();
        ASSERT_EQ(woken, ECANCELED);
        char buf[16];
        std::uint32_t n = 99;
        timeval noWait{0, 0};
        if (TVSocketControlRead(buf, sizeof buf, &n, &noWait) == ECANCELED) {
            ++staleCancels;
            TVSocketControlRestart();
        }
    }
    EXPECT_EQ(staleCancels, 0);
    ::close(peer);
    TVSocketControlEnd();
}

TEST(SocketControl, WatchedReadsWaitForDataOrTheTimeOut) {
    sdktest::SettingsGuard guard;
    Listener server;
    // A receive buffer smaller than the reads asked for, with bytes behind it
    // that no read may touch.
    struct {
        std::uint8_t receive[8];
        std::uint8_t behind[8];
    } memory;
    std::memset(&memory, 0xAB, sizeof memory);
    TVRunLoop loop = nullptr;
    ASSERT_EQ(TVCFSocketControlStart("localhost", server.port, memory.receive, sizeof memory.receive, &loop),
              0);
    int peer = server.accept();
    ASSERT_GE(peer, 0);
    std::uint8_t out[64];
    std::uint32_t n = 7;
    volatile std::int32_t cancel = 0;
    EXPECT_EQ(TVCFSocketControlExeReadThread(out, sizeof out, &n, loop, &cancel, 2), 0);
    EXPECT_EQ(n, 0u);
    ASSERT_EQ(::send(peer, "xyz", 3, 0), 3);
    EXPECT_EQ(TVCFSocketControlExeReadThread(out, sizeof out, &n, loop, &cancel, 2), 0);
    EXPECT_EQ(n, 3u);
    // A read asked for more than the receive buffer holds takes what fits in
    // it; the rest comes with the next read.
    ASSERT_EQ(::send(peer, "0123456789ab", 12, 0), 12);
    EXPECT_EQ(TVCFSocketControlExeReadThread(out, sizeof out, &n, loop, &cancel, 2), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), n), "01234567");
    EXPECT_EQ(std::count(std::begin(memory.behind), std::end(memory.behind), 0xAB), 8);
    EXPECT_EQ(TVCFSocketControlExeReadThread(out, sizeof out, &n, loop, &cancel, 2), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), n), "89ab");
    EXPECT_EQ(TVCFSocketControlWrite(reinterpret_cast<const std::uint8_t*>("ok"), 2, &n), 0);
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(TVCFSocketControlEnd(), 0);
    ::close(peer);
}

// A wait that a cancel or its time-out ends has read nothing: it must not
// report the count of the read before it, over bytes it never gave.
TEST(SocketControl, AWatchedWaitEndedWithoutDataGivesNoBytes) {
    sdktest::SettingsGuard guard;
    Listener server;
    std::uint8_t receive[16];
    TVRunLoop loop = nullptr;
    ASSERT_EQ(TVCFSocketControlStart("127.0.0.1", server.port, receive, sizeof receive, &loop), 0);
    int peer = server.accept();
    ASSERT_GE(peer, 0);
    std::uint8_t out[16];
    std::uint32_t n = 0;
    volatile std::int32_t cancel = 0;
    ASSERT_EQ(::send(peer, "status", 6, 0), 6);
    ASSERT_EQ(TVCFSocketControlExeReadThread(out, sizeof out, &n, loop, &cancel, 2), 0);
    ASSERT_EQ(n, 6u);

    for (std::int32_t timeout : {0, 1}) {
        std::memset(out, 0, sizeof out);
        n = 99;
        cancel = timeout == 0 ? 0 : 1;
        EXPECT_EQ(TVCFSocketControlExeReadThread(out, sizeof out, &n, loop, &cancel, timeout), 0);
        EXPECT_EQ(n, 0u) << "time-out " << timeout << ", cancel " << cancel;
    }
    EXPECT_EQ(TVCFSocketControlEnd(), 0);
    ::close(peer);
}

TEST(SystemConfiguration, LoopbackIsListedAndMatchesItsSubnet) {
    std::optional<nlohmann::json> list;
    ASSERT_EQ(TVSCCopyCurrentLocalAddressList(list), 0);
    EXPECT_EQ(TVSCCopyCurrentLocalAddressList(list), 1);  // already holds a list
    bool loopback = false;
    for (int i = 0; i < TVSCUtilGetIntfNum(*list); ++i)
        if (TVSCUtilGetIPAddressAtIntf(*list, i) == "127.0.0.1") loopback = true;
    EXPECT_TRUE(loopback);
    EXPECT_FALSE(TVSCUtilGetIPAddressAtIntf(*list, TVSCUtilGetIntfNum(*list)));
    EXPECT_EQ(TVSCCopyCurrentAddressWithInterfaceName("lo"), "127.0.0.1");

    TVSCSetupMonitoringNotification();
    char* local = TVSCCopyMoniotringLocalIPAddress("127.0.0.9");
    ASSERT_TRUE(local);
    EXPECT_STREQ(local, "127.0.0.1");
    std::free(local);
    EXPECT_FALSE(TVSCCopyMoniotringLocalIPAddress("not an address"));
    // A documentation address of another range lies on no local subnet.
    EXPECT_FALSE(TVSCCopyMoniotringLocalIPAddress("198.51.100.77"));
    // IPv6 decides by the prefix length: for a /64 the first 64 bits decide.
    for (int i = 0; i < TVSCUtilGetIntfNum(*list); ++i) {
        const auto& entry = (*list)[std::size_t(i)];
        if (!entry.contains("PrefixLength") || entry["PrefixLength"][0] != 64) continue;
        const std::string address = entry["Addresses"][0];
        in6_addr a6;
        ASSERT_EQ(inet_pton(AF_INET6, address.c_str(), &a6), 1);
        char text[INET6_ADDRSTRLEN];
        in6_addr inside = a6, outside = a6;
        inside.s6_addr[15] ^= 0x5A;  // same first 64 bits
        outside.s6_addr[7] ^= 0x01;  // the 64th bit differs
        inet_ntop(AF_INET6, &inside, text, sizeof text);
        char* same = TVSCCopyMoniotringLocalIPAddress(text);
        ASSERT_TRUE(same) << text;
        EXPECT_EQ(std::string(same), address) << text;
        std::free(same);
        inet_ntop(AF_INET6, &outside, text, sizeof text);
        char* other = TVSCCopyMoniotringLocalIPAddress(text);
        EXPECT_TRUE(!other || std::string(other) != address) << text;
        std::free(other);
        break;
    }
}

// A link-local host means something only with its link named after it, as
// the system writes such addresses; the short IPv4 forms are numeric too.
TEST(SystemConfiguration, HostsAreReadAsTheResolverReadsNumericHosts) {
    TVSCSetupMonitoringNotification();
    char* local = TVSCCopyMoniotringLocalIPAddress("127.9");
    EXPECT_TRUE(local && std::string(local) == "127.0.0.1") << (local ? local : "none");
    std::free(local);

    ifaddrs* raw = nullptr;
    ASSERT_EQ(getifaddrs(&raw), 0);
    std::string host;
    for (ifaddrs* a = raw; a && host.empty(); a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET6) continue;
        in6_addr v6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr)->sin6_addr;
        if (!IN6_IS_ADDR_LINKLOCAL(&v6)) continue;
        v6.s6_addr[15] ^= 0x5A;  // another host on the same link
        char text[INET6_ADDRSTRLEN];
        inet_ntop(AF_INET6, &v6, text, sizeof text);
        host = std::string(text) + "%" + a->ifa_name;
    }
    freeifaddrs(raw);
    if (host.empty()) GTEST_SKIP() << "no link-local address on this machine";
    local = TVSCCopyMoniotringLocalIPAddress(host.c_str());
    ASSERT_TRUE(local) << host;
    EXPECT_EQ(std::string(local).rfind("fe80:", 0), 0u) << host << " gave " << local;
    std::free(local);
}
