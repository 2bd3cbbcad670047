#pragma once
// Exported network helpers that no deliverable calls: a cancellable TCP
// client, a TCP client whose reads are waited for with a watch, and queries of
// the system's network configuration. Each family keeps process-wide state
// and serves one connection or one watched list at a time. Results are 0 for
// success, else 1 or the system's error number (EPIPE for a connection the
// peer closed, ECANCELED for a cancelled wait).
#include <sys/time.h>

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// Cancellable TCP client (numeric addresses only).
int TVSocketControlStart(const char* host, std::uint16_t port, const timeval* timeout);
int TVSocketControlRead(void* buffer, std::uint32_t length, std::uint32_t* bytesRead, const timeval* timeout);
int TVSocketControlWrite(const void* bytes, std::uint32_t length, std::uint32_t* bytesWritten,
                         const timeval* timeout);
// Callable from another thread: ends the wait in progress (or the next one).
int TVSocketControlStop();
int TVSocketControlRestart();
int TVSocketControlEnd();

// TCP client with a watched wait for data (host names allowed).
using TVRunLoop = void*;
int TVCFSocketControlStart(const char* host, std::uint16_t port, std::uint8_t* receiveBuffer,
                           std::uint32_t length, TVRunLoop* runLoop);
int TVCFSocketControlRead(std::uint8_t* buffer, std::uint32_t length, std::uint32_t* bytesRead);
int TVCFSocketControlWrite(const std::uint8_t* bytes, std::uint32_t length, std::uint32_t* bytesWritten);
// Waits for data until it comes, *cancel becomes 1 or the time-out passes.
int TVCFSocketControlExeReadThread(std::uint8_t* destination, std::uint32_t length, std::uint32_t* bytesRead,
                                   TVRunLoop runLoop, const volatile std::int32_t* cancel,
                                   std::int32_t timeout);
int TVCFSocketControlStop();
int TVCFSocketControlEnd();

// System configuration: one dictionary per IPv4 or IPv6 configuration of
// every interface ("Addresses", "BroadcastAddresses", "SubnetMasks", "Flags",
// "PrefixLength", arrays aligned by index). Read from getifaddrs; the watched
// list follows netlink address changes.
int TVSCCopyCurrentLocalAddressList(std::optional<nlohmann::json>& list);
void TVSCSetupMonitoringNotification();
std::optional<nlohmann::json> TVSCCopyMonitoringLocalAddressList();
// The local address on the same subnet as host; the caller frees it.
char* TVSCCopyMoniotringLocalIPAddress(const char* host);
std::optional<std::string> TVSCCopyCurrentAddressWithInterfaceName(const char* interfaceName);
std::optional<std::string> TVSCCopyCurrentInterfaceName();
int TVSCUtilGetIntfNum(const nlohmann::json& list);
std::optional<std::string> TVSCUtilGetAddressAtIntf(const nlohmann::json& list, int index, const char* key);
std::optional<std::string> TVSCUtilGetIPAddressAtIntf(const nlohmann::json& list, int index);
std::optional<std::string> TVSCUtilGetBroadcastAddressAtIntf(const nlohmann::json& list, int index);
std::optional<std::string> TVSCUtilGetSubnetAddressAtIntf(const nlohmann::json& list, int index);
int moreSCErrorBoolean(bool flag);
