// An SNMP reply from outside, decoded into each of the buffer layouts the
// SDK decodes replies into: the exchange's look at the header (one name
// buffer and one value buffer for every binding), the manager's (a name
// buffer of the requested name's length per binding and values one after
// the other), and the plain records' (values at the start of one buffer).
// The manager's bindings then go through every adder, and what was decoded
// is encoded again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "TVFrameworks/TVCoreNetwork/SNMP/TVSNMP.h"

namespace {

void AddEveryWay(const SnmpMessage& m) {
    const TVSNMPManagerAdder adders[] = {TVSNMPManagerAddNumber, TVSNMPManagerAddString,
                                         TVSNMPManagerAddHexString, TVSNMPManagerAddStringArray,
                                         TVSNMPManagerAddBytes};
    nlohmann::json dict = nlohmann::json::object();
    for (int i = 0; i < m.count && i < kSnmpMaxVariables; ++i)
        for (TVSNMPManagerAdder adder : adders) adder(dict, TVSNMPManagerKeyProc{"value", adder}, m.vars[i]);
    dict.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void EncodeAgain(const SnmpMessage& m) {
    std::uint8_t out[kSnmpMessageBufferSize];
    std::uint16_t length = 0;
    BerEncode(&m, out, sizeof out, &length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1500) return 0;
    const std::uint16_t length = static_cast<std::uint16_t>(size);

    {  // The exchange: the header of any reply that arrives.
        SnmpMessage header;
        std::uint16_t ids[kSnmpMaxOidLength];
        SnmpOid oid;
        oid.capacity = kSnmpMaxOidLength;
        oid.ids = ids;
        std::uint8_t values[kSnmpValueBufferSize];
        SnmpOctets octets;
        octets.capacity = kSnmpValueBufferSize;
        octets.bytes = values;
        for (auto& v : header.vars) {
            v.name = &oid;
            v.oidValue = &oid;
            v.strValue = &octets;
        }
        BerDecode(&header, data, length);
    }
    {  // The manager: a table of requested names, here of a printer's MIB.
        const int count = 1 + data[0] % kSnmpMaxVariables;
        std::vector<std::vector<std::uint16_t>> nameBuffers(
            size_t(count), std::vector<std::uint16_t>{1, 3, 6, 1, 4, 1, 2435, 2, 3, 9, 4, 2, 1, 5, 5});
        std::vector<SnmpOid> names(static_cast<size_t>(count));
        std::uint8_t valueBuffer[kSnmpValueBufferSize];
        SnmpOctets octets[kSnmpMaxVariables];
        SnmpMessage m;
        snmp_init(&m, count);
        for (int i = 0; i < count; ++i) {
            names[size_t(i)].length = names[size_t(i)].capacity = std::uint16_t(nameBuffers[size_t(i)].size());
            names[size_t(i)].ids = nameBuffers[size_t(i)].data();
            m.vars[i].name = &names[size_t(i)];
            octets[i].capacity = kSnmpValueBufferSize;
            octets[i].bytes = valueBuffer;
            m.vars[i].strValue = &octets[i];
        }
        if (BerDecode(&m, data, length) == 0) {
            AddEveryWay(m);
            EncodeAgain(m);
        }
    }
    {  // The plain records.
        std::uint8_t values[kSnmpValueBufferSize];
        SnmpOctets octets[kSnmpMaxVariables];
        std::uint16_t ids[kSnmpMaxVariables][kSnmpMaxOidLength];
        SnmpOid names[kSnmpMaxVariables];
        SnmpMessage m;
        snmp_init(&m, kSnmpMaxVariables);
        for (int i = 0; i < kSnmpMaxVariables; ++i) {
            octets[i].capacity = kSnmpValueBufferSize;
            octets[i].bytes = values;
            names[i].capacity = kSnmpMaxOidLength;
            names[i].ids = ids[i];
            m.vars[i].name = &names[i];
            m.vars[i].strValue = &octets[i];
        }
        if (BerDecode(&m, data, length) == 0) {
            AddEveryWay(m);
            EncodeAgain(m);
        }
    }
    return 0;
}
