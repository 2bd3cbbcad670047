// The manager layer: a table of requested objects in, a result dictionary out.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "TVFrameworks/TVCoreNetwork/SNMP/TVSNMP.h"
#include "Utility/TVCppBridgeString.h"

namespace {

bool isOctets(std::int64_t t) {
    return t == kSnmpTypeOctetString;
}

std::string octetsText(const SnmpVarBind& v) {
    if (!v.strValue || !v.strValue->bytes) return std::string();
    std::string s(reinterpret_cast<const char*>(v.strValue->bytes), v.strValue->length);
    return wrap_util::isValidUtf8(s) ? s : std::string();
}

// One exchange for a table. set: values from the dictionary (nullptr for Get).
// Each answered object goes to take(i, var) in turn once the reply is known
// to answer them all; false from it, or a reply that does not, is false.
template <typename Take>
bool exchangeVariables(const TVSNMPManagerTable* table, const char* host, std::uint8_t* commFailure,
                       std::int32_t* errorStatus, std::int32_t* errorIndex, const nlohmann::json* values,
                       Take&& take) {
    if (commFailure) *commFailure = 0;
    if (!table || table->count < 0 || table->count > kSnmpMaxVariables ||
        (table->count > 0 && (!table->variables || !table->keyProcs)))
        return false;
    if (!host) {
        if (commFailure) *commFailure = 1;
        return false;
    }
    const int count = table->count;
    SnmpMessage m;
    snmp_init(&m, count);
    m.pduType = values ? kSnmpSetRequest : kSnmpGetRequest;
    // Reply names decode into copies, so the request stays to compare with.
    // The copies of a status read's one name fit beside the message; longer
    // tables take their room from the heap.
    std::size_t idCount = 0;
    for (int i = 0; i < count; ++i) idCount += table->variables[i].oid.length;
    std::uint16_t idsHere[2 * kSnmpMaxOidLength];
    std::vector<std::uint16_t> idsOnHeap;
    std::uint16_t* nameIds = idsHere;
    if (idCount > std::size(idsHere)) {
        idsOnHeap.resize(idCount);
        nameIds = idsOnHeap.data();
    }
    SnmpOid names[kSnmpMaxVariables];
    std::uint8_t valueBuffer[kSnmpValueBufferSize];
    SnmpOctets octets[kSnmpMaxVariables];
    std::size_t used = 0;
    for (int i = 0; i < count; ++i) {
        const SnmpOid& want = table->variables[i].oid;
        if (want.length > 0 && !want.ids) return false;
        if (want.length > 0) std::memcpy(nameIds, want.ids, want.length * sizeof *nameIds);
        names[i].length = want.length;
        names[i].capacity = want.length;
        names[i].ids = nameIds;
        nameIds += want.length;
        m.vars[i].name = &names[i];
        octets[i].capacity = kSnmpValueBufferSize;
        octets[i].bytes = valueBuffer;
        m.vars[i].strValue = &octets[i];
        if (!values) continue;
        const char* key = table->keyProcs[i].key;
        if (!key || !values->is_object() || !values->contains(key)) return false;
        const nlohmann::json& v = (*values)[key];
        m.vars[i].type = table->variables[i].type;
        if (m.vars[i].type == kSnmpTypeInteger) {
            if (!v.is_number_integer()) return false;
            m.vars[i].intValue = static_cast<std::int32_t>(v.get<long>());
        } else if (isOctets(m.vars[i].type)) {
            std::vector<std::uint8_t> bytes;
            if (v.is_string()) {
                const std::string& s = v.get_ref<const std::string&>();
                if (s.size() + 1 > kSnmpValueBufferSize) return false;
                bytes.assign(s.begin(), s.end());
            } else if (v.is_binary()) {
                bytes.assign(v.get_binary().begin(), v.get_binary().end());
            } else {
                return false;
            }
            if (used + bytes.size() > sizeof valueBuffer) return false;
            if (!bytes.empty()) std::memcpy(valueBuffer + used, bytes.data(), bytes.size());
            // The reply decodes its values after those before it; the capacity
            // keeps them inside the buffer from this value's place on.
            octets[i].bytes = valueBuffer + used;
            octets[i].capacity = static_cast<std::uint16_t>(kSnmpValueBufferSize - used);
            octets[i].length = static_cast<std::uint16_t>(bytes.size());
            used += bytes.size();
        } else {
            return false;
        }
    }
    int r = mySnmpman(&m, host);
    if (r != 0) {
        if (commFailure) *commFailure = 1;
        return false;
    }
    if (m.errorStatus != 0) {
        if (!values) {
            if (errorStatus) *errorStatus = static_cast<std::int32_t>(m.errorStatus);
            if (errorIndex) *errorIndex = static_cast<std::int32_t>(m.errorIndex);
        }
        return false;
    }
    if (errorStatus) *errorStatus = 0;
    if (errorIndex) *errorIndex = static_cast<std::int32_t>(m.errorIndex);
    if (m.count != count) return false;
    for (int i = 0; i < count; ++i) {
        const SnmpOid& want = table->variables[i].oid;
        const SnmpOid& got = names[i];
        if (got.length < want.length) return false;
        for (int k = 0; k < want.length; ++k)
            if (got.ids[k] != want.ids[k]) return false;
        if (!take(i, m.vars[i])) return false;
    }
    return true;
}

std::optional<nlohmann::json> exchangeTable(const TVSNMPManagerTable* table, const char* host,
                                            std::uint8_t* commFailure, std::int32_t* errorStatus,
                                            std::int32_t* errorIndex, const nlohmann::json* values) {
    std::optional<nlohmann::json> dict;
    const bool answered = exchangeVariables(table, host, commFailure, errorStatus, errorIndex, values,
                                            [&](int i, const SnmpVarBind& var) {
                                                if (!dict) dict = nlohmann::json::object();
                                                const TVSNMPManagerKeyProc& proc = table->keyProcs[i];
                                                return !proc.adder || proc.adder(*dict, proc, var) == 0;
                                            });
    if (!answered || !dict) return std::nullopt;
    (*dict)[kTVSnmpConnectionKey] = kTVSnmpConnectionTypeNetwork;
    (*dict)[kTVSnmpIPaddressKey] = host;
    return dict;
}

// The bytes TVSNMPManagerAddBytes puts in the dictionary for var, or none
// where it puts nothing.
std::optional<std::vector<std::uint8_t>> bytesOf(const SnmpVarBind& var) {
    if (var.type == kSnmpTypeInteger) {
        std::vector<std::uint8_t> b(8);
        auto u = static_cast<std::uint64_t>(var.intValue);
        for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(u >> (8 * i));
        return b;
    }
    if (isOctets(var.type)) {
        std::vector<std::uint8_t> b;
        if (var.strValue && var.strValue->bytes)
            b.assign(var.strValue->bytes, var.strValue->bytes + var.strValue->length);
        return b;
    }
    return std::nullopt;
}

}  // namespace

std::optional<nlohmann::json> TVSNMPManagerCreateNetDeviceUnicastOnce(const TVSNMPManagerTable* table,
                                                                      const char* host,
                                                                      std::uint8_t* commFailure,
                                                                      std::int32_t* errorStatus,
                                                                      std::int32_t* errorIndex) {
    return exchangeTable(table, host, commFailure, errorStatus, errorIndex, nullptr);
}

std::optional<std::vector<std::uint8_t>> TVSNMPManagerGetBytesOnce(const TVSNMPManagerTable* table,
                                                                   const char* host,
                                                                   std::uint8_t* commFailure,
                                                                   std::int32_t* errorStatus,
                                                                   std::int32_t* errorIndex) {
    const bool one = table && table->count == 1 && table->keyProcs && table->keyProcs[0].key &&
                     table->keyProcs[0].adder == TVSNMPManagerAddBytes &&
                     std::strcmp(table->keyProcs[0].key, kTVSnmpConnectionKey) != 0 &&
                     std::strcmp(table->keyProcs[0].key, kTVSnmpIPaddressKey) != 0;
    if (!one) {
        // Any other table: the bytes are what its dictionary holds under the
        // first key.
        const auto dict = exchangeTable(table, host, commFailure, errorStatus, errorIndex, nullptr);
        const char* key = table && table->count > 0 && table->keyProcs ? table->keyProcs[0].key : nullptr;
        if (!dict || !key || !dict->contains(key) || !(*dict)[key].is_binary()) return std::nullopt;
        const auto& b = (*dict)[key].get_binary();
        return std::vector<std::uint8_t>(b.begin(), b.end());
    }
    std::optional<std::vector<std::uint8_t>> bytes;
    const bool answered = exchangeVariables(table, host, commFailure, errorStatus, errorIndex, nullptr,
                                            [&](int, const SnmpVarBind& var) {
                                                bytes = bytesOf(var);
                                                return bytes.has_value();
                                            });
    if (!answered) return std::nullopt;
    return bytes;
}

std::optional<nlohmann::json> TVSNMPManagerCreateNetDeviceUnicast(const TVSNMPManagerTable* table,
                                                                  const char* host, std::uint8_t* commFailure,
                                                                  std::int32_t* errorStatus,
                                                                  std::int32_t* errorIndex) {
    auto d = exchangeTable(table, host, commFailure, errorStatus, errorIndex, nullptr);
    if (!d) d = exchangeTable(table, host, commFailure, errorStatus, errorIndex, nullptr);
    return d;
}

std::optional<nlohmann::json> TVSNMPManagerSetAndCreateNetDeviceUnicastOnce(const TVSNMPManagerTable* table,
                                                                            const char* host,
                                                                            std::uint8_t* commFailure,
                                                                            const nlohmann::json& values) {
    return exchangeTable(table, host, commFailure, nullptr, nullptr, &values);
}

std::optional<nlohmann::json> TVSNMPManagerSetAndCreateNetDeviceUnicast(const TVSNMPManagerTable* table,
                                                                        const char* host,
                                                                        std::uint8_t* commFailure,
                                                                        const nlohmann::json& values) {
    auto d = exchangeTable(table, host, commFailure, nullptr, nullptr, &values);
    if (!d) d = exchangeTable(table, host, commFailure, nullptr, nullptr, &values);
    return d;
}

int TVSNMPManagerAddNumber(nlohmann::json& dict, const TVSNMPManagerKeyProc& proc, const SnmpVarBind& var) {
    if (var.type != kSnmpTypeInteger || !proc.key) return 1;
    dict[proc.key] = static_cast<std::uint32_t>(var.intValue);
    return 0;
}

int TVSNMPManagerAddString(nlohmann::json& dict, const TVSNMPManagerKeyProc& proc, const SnmpVarBind& var) {
    if (!isOctets(var.type) || !proc.key) return 1;
    dict[proc.key] = octetsText(var);
    return 0;
}

int TVSNMPManagerAddHexString(nlohmann::json& dict, const TVSNMPManagerKeyProc& proc,
                              const SnmpVarBind& var) {
    if (!isOctets(var.type) || !proc.key) return 1;
    std::string text;
    // Values past 499 bytes would not fit the 1500-character text: they are cut there.
    std::size_t n = var.strValue && var.strValue->bytes ? var.strValue->length : 0;
    if (n > 499) n = 499;
    for (std::size_t i = 0; i < n; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x", var.strValue->bytes[i]);
        if (i) text += ':';
        text += hex;
    }
    dict[proc.key] = text;
    return 0;
}

int TVSNMPManagerAddStringArray(nlohmann::json& dict, const TVSNMPManagerKeyProc& proc,
                                const SnmpVarBind& var) {
    if (!isOctets(var.type) || !proc.key) return 1;
    nlohmann::json& arr = dict[proc.key];
    if (!arr.is_array()) arr = nlohmann::json::array();
    arr.push_back(octetsText(var));
    return 0;
}

int TVSNMPManagerAddBytes(nlohmann::json& dict, const TVSNMPManagerKeyProc& proc, const SnmpVarBind& var) {
    if (!proc.key) return 1;
    if (var.type == kSnmpTypeInteger) {
        std::vector<std::uint8_t> b(8);
        auto u = static_cast<std::uint64_t>(var.intValue);
        for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(u >> (8 * i));
        dict[proc.key] = nlohmann::json::binary(std::move(b));
        return 0;
    }
    if (isOctets(var.type)) {
        std::vector<std::uint8_t> b;
        if (var.strValue && var.strValue->bytes)
            b.assign(var.strValue->bytes, var.strValue->bytes + var.strValue->length);
        dict[proc.key] = nlohmann::json::binary(std::move(b));
        return 0;
    }
    return 1;
}
