#pragma once
// SNMP version 1 over UDP: the BER codec of messages, the exchange with one
// printer, the process-wide community, the manager that turns a table of
// requested objects into a result dictionary, and the plain-record entry points.
// Results are integer codes: 0 success, 1 the exchange could not take place,
// 5 encoding or decoding failed (or no reply).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>

#include <nlohmann/json.hpp>

enum : std::int64_t {
    kSnmpTypeBoolean = 0x01,
    kSnmpTypeInteger = 0x02,
    kSnmpTypeOctetString = 0x04,
    kSnmpTypeNull = 0x05,
    kSnmpTypeOid = 0x06,
    kSnmpTypeIpAddress = 0x40,
    kSnmpTypeCounter = 0x41,
    kSnmpTypeGauge = 0x42,
    kSnmpTypeTimeTicks = 0x43,
    kSnmpTypeOpaque = 0x44,
};
enum : std::int64_t {
    kSnmpGetRequest = 0,
    kSnmpGetNextRequest = 1,
    kSnmpGetResponse = 2,
    kSnmpSetRequest = 3
};

inline constexpr int kSnmpMaxVariables = 20;
inline constexpr int kSnmpValueBufferSize = 1500;
inline constexpr int kSnmpMessageBufferSize = 1536;
inline constexpr int kSnmpMaxOidLength = 256;

struct SnmpOid {
    std::uint16_t length = 0;
    std::uint16_t capacity = 0;
    std::uint16_t* ids = nullptr;
};

struct SnmpOctets {
    std::uint16_t length = 0;
    std::uint16_t capacity = 0;
    std::uint8_t* bytes = nullptr;
};

struct SnmpVarBind {
    std::int64_t type = kSnmpTypeNull;
    SnmpOid* name = nullptr;
    std::int64_t intValue = 0;  // 32-bit values kept zero-extended
    SnmpOctets* strValue = nullptr;
    SnmpOid* oidValue = nullptr;
    std::int32_t encodedLength = 0;
    std::int32_t index = 0;
};

struct SnmpMessage {
    std::int64_t version = 0;
    std::uint16_t communityLength = 0;
    const std::uint8_t* community = nullptr;
    std::int64_t pduType = kSnmpGetRequest;
    std::int64_t requestId = 0;
    std::int64_t errorStatus = 0;
    std::int64_t errorIndex = 0;
    std::int64_t count = 0;
    SnmpVarBind vars[kSnmpMaxVariables];
};

// Codec. The element encoders give the bytes of one length, INTEGER or
// OBJECT IDENTIFIER; an OID of fewer than two parts cannot be encoded.
std::vector<std::uint8_t> BerEncLen(std::size_t length);
std::vector<std::uint8_t> BerEncInteger(std::int64_t value);
std::optional<std::vector<std::uint8_t>> BerEncOid(const SnmpOid* oid);
// The length of the INTEGER element BerEncInteger writes for the value.
std::size_t BerEncIntegerLeng(std::int64_t value);
// An octet-string element of the given tag (0x04, 0x40 or 0x44).
std::vector<std::uint8_t> BerEncString(std::uint8_t tag, const SnmpOctets* value);
// A tag byte and the length that follows it.
std::vector<std::uint8_t> BerEncTag(std::uint8_t tag, std::size_t length);
std::vector<std::uint8_t> BerEncNull();
// Element decoders: each reads at *position within the `length` input bytes,
// moves *position past what it read, and returns 0, or 5 when the element is
// malformed, runs past the input or does not fit its target.
int BerDecTag(const std::uint8_t* input, std::uint16_t length, std::uint16_t* position, std::uint8_t* tag);
int BerDecLen(const std::uint8_t* input, std::uint16_t length, std::uint16_t* position, std::uint16_t* value);
// A whole INTEGER element of 1-4 bytes, without sign extension (the header form).
int BerDecInteger(const std::uint8_t* input, std::uint16_t length, std::uint16_t* position,
                  std::int64_t* value);
// `size` content bytes of an integer value, sign-extended to 32 bits and kept
// zero-extended.
int BerDecIntegerValue(const std::uint8_t* input, std::uint16_t length, std::uint16_t* position,
                       std::uint16_t size, std::int64_t* value);
// `size` content bytes copied into the target's buffer (at most its capacity).
int BerDecStringValue(const std::uint8_t* input, std::uint16_t length, std::uint16_t* position,
                      std::uint16_t size, SnmpOctets* target);
// `size` content bytes, the target pointed at them in the input.
int BerDecString(const std::uint8_t* input, std::uint16_t length, std::uint16_t* position, std::uint16_t size,
                 SnmpOctets* target);
// `size` content bytes of an OID into the target, at most its capacity of parts.
int BerDecOid(const std::uint8_t* input, std::uint16_t length, std::uint16_t* position, std::uint16_t size,
              SnmpOid* target);
int BerEncode(const SnmpMessage* message, std::uint8_t* output, std::uint16_t capacity,
              std::uint16_t* length);
int BerDecode(SnmpMessage* message, const std::uint8_t* input, std::uint16_t length);
int oid_cmp(const SnmpOid* a, const SnmpOid* b);

// Exchange.
void snmp_init(SnmpMessage* message, std::int64_t count);
// Sends the request and takes the first reply that comes from the address and
// port asked and carries the request id sent; anything else is ignored.
int Snmpman(SnmpMessage* message, const char* host);
int mySnmpman(SnmpMessage* message, const char* host);

struct SnmpItem {
    std::int64_t type = kSnmpTypeNull;
    std::int64_t intValue = 0;
    SnmpOctets octets;
};
int gmain(SnmpMessage* message, SnmpItem* items, int count, const char* host);
int smain(SnmpMessage* message, SnmpItem* items, int count, const char* host);
std::int64_t GetUReqid();

// Waits up to `waitSeconds` for the socket to take a datagram, then sends it to
// the address (none: the socket's connected peer). The count sent, or -1.
int SendDatagram(int socket, const std::uint8_t* bytes, int length, const sockaddr* address,
                 socklen_t addressLength, double waitSeconds);
// Waits up to `waitSeconds` for a datagram and receives it (at most `size`
// bytes), with its sender where asked. The count received; 0 when nothing came.
int ReceiveDatagram(int socket, std::uint8_t* buffer, int size, sockaddr_storage* address,
                    socklen_t* addressLength, double waitSeconds);

int TVUDPSend(int socket, const sockaddr* address, const std::uint8_t* bytes, int length);
int TVUDPReceive(int socket, sockaddr* address, std::uint8_t* buffer, int size);

// Community. The text is copied; requests already under way keep theirs.
void setSnmpRWCommunityString(const char* text);
void TVSNMPManagerSetupForTavimoAsIs();
void TVSNMPManagerSetupForHarnwick();
std::string TVSNMPCurrentCommunity();

// Manager.
struct TVSNMPManagerKeyProc;
struct TVSNMPManagerVariable {
    std::int32_t type = kSnmpTypeOctetString;
    SnmpOid oid;
};
using TVSNMPManagerAdder = int (*)(nlohmann::json& dict, const TVSNMPManagerKeyProc& proc,
                                   const SnmpVarBind& var);
struct TVSNMPManagerKeyProc {
    const char* key = nullptr;
    TVSNMPManagerAdder adder = nullptr;
};
struct TVSNMPManagerTable {
    TVSNMPManagerVariable* variables = nullptr;
    std::int32_t count = 0;
    TVSNMPManagerKeyProc* keyProcs = nullptr;
};

inline constexpr const char* kTVSnmpConnectionKey = "Connection";
inline constexpr const char* kTVSnmpConnectionTypeNetwork = "Network";
inline constexpr const char* kTVSnmpIPaddressKey = "IPaddress";

std::optional<nlohmann::json> TVSNMPManagerCreateNetDeviceUnicastOnce(const TVSNMPManagerTable* table,
                                                                      const char* host,
                                                                      std::uint8_t* commFailure,
                                                                      std::int32_t* errorStatus,
                                                                      std::int32_t* errorIndex);
// The exchange of TVSNMPManagerCreateNetDeviceUnicastOnce, its answer the bytes
// its dictionary would hold under the first key (none where it would hold
// none there). A table of one object read with TVSNMPManagerAddBytes, as
// every status read of a print is, makes no dictionary.
std::optional<std::vector<std::uint8_t>> TVSNMPManagerGetBytesOnce(const TVSNMPManagerTable* table,
                                                                   const char* host,
                                                                   std::uint8_t* commFailure,
                                                                   std::int32_t* errorStatus,
                                                                   std::int32_t* errorIndex);
std::optional<nlohmann::json> TVSNMPManagerCreateNetDeviceUnicast(const TVSNMPManagerTable* table,
                                                                  const char* host, std::uint8_t* commFailure,
                                                                  std::int32_t* errorStatus,
                                                                  std::int32_t* errorIndex);
// Values come from the dictionary under each key; a value that is missing, of
// another kind or too large refuses the whole request, nothing is sent.
std::optional<nlohmann::json> TVSNMPManagerSetAndCreateNetDeviceUnicastOnce(const TVSNMPManagerTable* table,
                                                                            const char* host,
                                                                            std::uint8_t* commFailure,
                                                                            const nlohmann::json& values);
std::optional<nlohmann::json> TVSNMPManagerSetAndCreateNetDeviceUnicast(const TVSNMPManagerTable* table,
                                                                        const char* host,
                                                                        std::uint8_t* commFailure,
                                                                        const nlohmann::json& values);

int TVSNMPManagerAddNumber(nlohmann::json& dict, const TVSNMPManagerKeyProc& proc, const SnmpVarBind& var);
int TVSNMPManagerAddString(nlohmann::json& dict, const TVSNMPManagerKeyProc& proc, const SnmpVarBind& var);
int TVSNMPManagerAddHexString(nlohmann::json& dict, const TVSNMPManagerKeyProc& proc, const SnmpVarBind& var);
int TVSNMPManagerAddStringArray(nlohmann::json& dict, const TVSNMPManagerKeyProc& proc,
                                const SnmpVarBind& var);
int TVSNMPManagerAddBytes(nlohmann::json& dict, const TVSNMPManagerKeyProc& proc, const SnmpVarBind& var);
