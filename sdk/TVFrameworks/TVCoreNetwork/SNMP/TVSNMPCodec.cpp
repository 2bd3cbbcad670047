// BER encoding and decoding of SNMPv1 messages. Decoding never reads past the
// received bytes nor writes past a target's capacity.
#include <cstring>
#include <vector>

#include "TVFrameworks/TVCoreNetwork/SNMP/TVSNMP.h"

namespace {

using Out = std::vector<std::uint8_t>;

void encLen(Out& o, std::size_t n) {
    if (n < 128) {
        o.push_back(static_cast<std::uint8_t>(n));
    } else if (n < 256) {
        o.push_back(0x81);
        o.push_back(static_cast<std::uint8_t>(n));
    } else {
        o.push_back(0x82);
        o.push_back(static_cast<std::uint8_t>(n >> 8));
        o.push_back(static_cast<std::uint8_t>(n));
    }
}

void encTlv(Out& o, std::uint8_t tag, const Out& content) {
    o.push_back(tag);
    encLen(o, content.size());
    o.insert(o.end(), content.begin(), content.end());
}

// The fewest bytes that hold v in two's complement.
int integerOctets(std::int32_t v) {
    if (v >= -128 && v <= 127) return 1;
    if (v >= -32768 && v <= 32767) return 2;
    if (v >= -8388608 && v <= 8388607) return 3;
    return 4;
}

void encInteger(Out& o, std::uint8_t tag, std::int64_t value) {
    auto v = static_cast<std::int32_t>(value);
    const int n = integerOctets(v);
    Out c;
    auto u = static_cast<std::uint32_t>(v);
    for (int i = n - 1; i >= 0; --i) c.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    encTlv(o, tag, c);
}

bool encOid(Out& o, const SnmpOid* oid) {
    if (!oid || oid->length < 2 || !oid->ids) return false;
    Out c;
    unsigned first = oid->ids[0], second = oid->ids[1];
    if (first > 2 || (first < 2 && second >= 40) || 40 * first + second > 255) return false;
    c.push_back(static_cast<std::uint8_t>(40 * first + second));
    for (int i = 2; i < oid->length; ++i) {
        unsigned id = oid->ids[i];
        if (id >= 16384) c.push_back(static_cast<std::uint8_t>(0x80 | (id >> 14)));
        if (id >= 128) c.push_back(static_cast<std::uint8_t>(0x80 | ((id >> 7) & 0x7F)));
        c.push_back(static_cast<std::uint8_t>(id & 0x7F));
    }
    encTlv(o, kSnmpTypeOid, c);
    return true;
}

struct Reader {
    const std::uint8_t* p;
    std::size_t end;
    std::size_t pos = 0;

    bool tag(std::uint8_t& t) {
        if (pos >= end) return false;
        t = p[pos++];
        return (t & 0x1F) != 0x1F;  // the high-tag-number form is not SNMPv1
    }
    bool len(std::size_t& n) {
        if (pos >= end) return false;
        std::uint8_t b = p[pos++];
        if (b < 0x80) {
            n = b;
        } else if (b == 0x81) {
            if (pos + 1 > end) return false;
            n = p[pos++];
        } else if (b == 0x82) {
            if (pos + 2 > end) return false;
            n = (std::size_t(p[pos]) << 8) | p[pos + 1];
            pos += 2;
        } else {
            return false;
        }
        return n <= end - pos;
    }
    bool expect(std::uint8_t want, std::size_t& n) {
        std::uint8_t t;
        return tag(t) && t == want && len(n);
    }
    bool headerInteger(std::int64_t& v) {
        std::size_t n;
        if (!expect(kSnmpTypeInteger, n) || n == 0 || n > 4) return false;
        std::uint32_t u = 0;
        for (std::size_t i = 0; i < n; ++i) u = (u << 8) | p[pos++];
        v = u;
        return true;
    }
};

bool decIntegerValue(Reader& r, std::size_t n, std::int64_t& v) {
    if (n == 0 || n > 4) return false;
    std::int32_t s = static_cast<std::int8_t>(r.p[r.pos]);
    for (std::size_t i = 1; i < n; ++i)
        s = static_cast<std::int32_t>((static_cast<std::uint32_t>(s) << 8) | r.p[r.pos + i]);
    r.pos += n;
    v = static_cast<std::uint32_t>(s);
    return true;
}

bool decOidValue(Reader& r, std::size_t n, SnmpOid* target) {
    if (!target) return false;
    std::size_t stop = r.pos + n;
    std::uint16_t count = 0;
    if (n == 0) {
        target->length = 0;
        return true;
    }
    auto put = [&](std::uint32_t id) {
        if (id > 65535 || count >= target->capacity || !target->ids) return false;
        target->ids[count++] = static_cast<std::uint16_t>(id);
        return true;
    };
    std::uint8_t first = r.p[r.pos++];
    if (!put(first / 40) || !put(first % 40)) return false;
    std::uint32_t acc = 0;
    bool pending = false;
    while (r.pos < stop) {
        std::uint8_t b = r.p[r.pos++];
        acc = (acc << 7) | (b & 0x7F);
        pending = true;
        if (acc > 65535) return false;
        if (!(b & 0x80)) {
            if (!put(acc)) return false;
            acc = 0;
            pending = false;
        }
    }
    if (pending) return false;
    target->length = count;
    return true;
}

}  // namespace

std::vector<std::uint8_t> BerEncLen(std::size_t length) {
    Out o;
    encLen(o, length);
    return o;
}

std::vector<std::uint8_t> BerEncInteger(std::int64_t value) {
    Out o;
    encInteger(o, kSnmpTypeInteger, value);
    return o;
}

std::optional<std::vector<std::uint8_t>> BerEncOid(const SnmpOid* oid) {
    Out o;
    if (!encOid(o, oid)) return std::nullopt;
    return o;
}

std::size_t BerEncIntegerLeng(std::int64_t value) {
    return BerEncInteger(value).size();
}

std::vector<std::uint8_t> BerEncString(std::uint8_t tag, const SnmpOctets* value) {
    Out c;
    if (value && value->bytes) c.assign(value->bytes, value->bytes + value->length);
    Out o;
    encTlv(o, tag, c);
    return o;
}

std::vector<std::uint8_t> BerEncTag(std::uint8_t tag, std::size_t length) {
    Out o{tag};
    encLen(o, length);
    return o;
}

std::vector<std::uint8_t> BerEncNull() {
    return {0x05, 0x00};
}

namespace {

// Runs one element decoder on a reader placed at *position.
template <typename F>
int berDecodeAt(const std::uint8_t* input, std::uint16_t length, std::uint16_t* position, F&& f) {
    if (!input || !position || *position > length) return 5;
    Reader r{input, length, *position};
    if (!f(r)) return 5;
    *position = static_cast<std::uint16_t>(r.pos);
    return 0;
}

}  // namespace

int BerDecTag(const std::uint8_t* input, std::uint16_t length, std::uint16_t* position, std::uint8_t* tag) {
    return berDecodeAt(input, length, position, [&](Reader& r) {
        std::uint8_t t;
        if (!r.tag(t)) return false;
        if (tag) *tag = t;
        return true;
    });
}

int BerDecLen(const std::uint8_t* input, std::uint16_t length, std::uint16_t* position,
              std::uint16_t* value) {
    return berDecodeAt(input, length, position, [&](Reader& r) {
        std::size_t n;
        if (!r.len(n)) return false;
        if (value) *value = static_cast<std::uint16_t>(n);
        return true;
    });
}

int BerDecInteger(const std::uint8_t* input, std::uint16_t length, std::uint16_t* position,
                  std::int64_t* value) {
    return berDecodeAt(input, length, position, [&](Reader& r) {
        std::int64_t v;
        if (!r.headerInteger(v)) return false;
        if (value) *value = v;
        return true;
    });
}

int BerDecIntegerValue(const std::uint8_t* input, std::uint16_t length, std::uint16_t* position,
                       std::uint16_t size, std::int64_t* value) {
    return berDecodeAt(input, length, position, [&](Reader& r) {
        std::int64_t v;
        if (size > r.end - r.pos || !decIntegerValue(r, size, v)) return false;
        if (value) *value = v;
        return true;
    });
}

int BerDecStringValue(const std::uint8_t* input, std::uint16_t length, std::uint16_t* position,
                      std::uint16_t size, SnmpOctets* target) {
    return berDecodeAt(input, length, position, [&](Reader& r) {
        if (!target || !target->bytes || size > r.end - r.pos || size > target->capacity) return false;
        if (size) std::memcpy(target->bytes, input + r.pos, size);
        target->length = size;
        r.pos += size;
        return true;
    });
}

int BerDecString(const std::uint8_t* input, std::uint16_t length, std::uint16_t* position, std::uint16_t size,
                 SnmpOctets* target) {
    return berDecodeAt(input, length, position, [&](Reader& r) {
        if (!target || size > r.end - r.pos) return false;
        // The target only looks at the input; it must not be written through.
        target->bytes = const_cast<std::uint8_t*>(input + r.pos);
        target->length = target->capacity = size;
        r.pos += size;
        return true;
    });
}

int BerDecOid(const std::uint8_t* input, std::uint16_t length, std::uint16_t* position, std::uint16_t size,
              SnmpOid* target) {
    return berDecodeAt(input, length, position,
                       [&](Reader& r) { return size <= r.end - r.pos && decOidValue(r, size, target); });
}

namespace {

// A message written from its end towards its start, where each element's
// length is known once its content is in: no element is built apart and
// copied into the one around it. A job reads its printer's status three times
// a page, each request encoded anew.
class BackwardWriter {
public:
    BackwardWriter(std::uint8_t* start, std::size_t capacity) : start_(start), at_(start + capacity) {}

    bool ok() const { return ok_; }
    // Where the bytes written so far begin, and how many there are after `from`.
    const std::uint8_t* at() const { return at_; }
    std::size_t since(const std::uint8_t* from) const { return std::size_t(from - at_); }

    void byte(std::uint8_t b) {
        if (at_ == start_) {
            ok_ = false;
            return;
        }
        *--at_ = b;
    }
    void bytes(const std::uint8_t* data, std::size_t n) {
        if (std::size_t(at_ - start_) < n) {
            ok_ = false;
            return;
        }
        at_ -= n;
        if (n) std::memcpy(at_, data, n);
    }
    // The tag and length in front of the content written after `from`, as encTlv puts them.
    void header(std::uint8_t tag, const std::uint8_t* from) {
        const std::size_t n = since(from);
        if (n < 128) {
            byte(static_cast<std::uint8_t>(n));
        } else if (n < 256) {
            byte(static_cast<std::uint8_t>(n));
            byte(0x81);
        } else {
            byte(static_cast<std::uint8_t>(n));
            byte(static_cast<std::uint8_t>(n >> 8));
            byte(0x82);
        }
        byte(tag);
    }
    // As encInteger puts it.
    void integer(std::uint8_t tag, std::int64_t value) {
        const auto v = static_cast<std::int32_t>(value);
        const int n = integerOctets(v);
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < n; ++i) byte(static_cast<std::uint8_t>(u >> (8 * i)));
        byte(static_cast<std::uint8_t>(n));
        byte(tag);
    }
    // As encOid puts it; false for an OID it refuses.
    bool oid(const SnmpOid* oid) {
        if (!oid || oid->length < 2 || !oid->ids) return false;
        const unsigned first = oid->ids[0], second = oid->ids[1];
        if (first > 2 || (first < 2 && second >= 40) || 40 * first + second > 255) return false;
        const std::uint8_t* end = at_;
        for (int i = oid->length - 1; i >= 2; --i) {
            const unsigned id = oid->ids[i];
            byte(static_cast<std::uint8_t>(id & 0x7F));
            if (id >= 128) byte(static_cast<std::uint8_t>(0x80 | ((id >> 7) & 0x7F)));
            if (id >= 16384) byte(static_cast<std::uint8_t>(0x80 | (id >> 14)));
        }
        byte(static_cast<std::uint8_t>(40 * first + second));
        header(kSnmpTypeOid, end);
        return true;
    }

private:
    std::uint8_t* const start_;
    std::uint8_t* at_;
    bool ok_ = true;
};

}  // namespace

int BerEncode(const SnmpMessage* m, std::uint8_t* output, std::uint16_t capacity, std::uint16_t* length) {
    if (!m || !output || m->count < 0 || m->count > kSnmpMaxVariables) return 5;
    // Written into a buffer of its own, so that a message that does not fit
    // leaves the output as it was.
    std::uint8_t scratch[kSnmpMessageBufferSize];
    std::vector<std::uint8_t> large;
    std::uint8_t* room = scratch;
    if (capacity > sizeof scratch) {
        large.resize(capacity);
        room = large.data();
    }
    BackwardWriter w(room, capacity);
    const std::uint8_t* const end = w.at();
    for (std::int64_t i = m->count - 1; i >= 0; --i) {
        const SnmpVarBind& v = m->vars[i];
        const std::uint8_t* const bindingEnd = w.at();
        switch (v.type) {
            case kSnmpTypeBoolean:
            case kSnmpTypeInteger:
            case kSnmpTypeCounter:
            case kSnmpTypeGauge:
            case kSnmpTypeTimeTicks:
                w.integer(static_cast<std::uint8_t>(v.type), v.intValue);
                break;
            case kSnmpTypeOctetString:
            case kSnmpTypeIpAddress:
            case kSnmpTypeOpaque: {
                const std::uint8_t* const valueEnd = w.at();
                if (v.strValue && v.strValue->bytes) w.bytes(v.strValue->bytes, v.strValue->length);
                w.header(static_cast<std::uint8_t>(v.type), valueEnd);
                break;
            }
            case kSnmpTypeNull:
                w.byte(0x00);
                w.byte(0x05);
                break;
            case kSnmpTypeOid:
                if (!w.oid(v.oidValue)) return 5;
                break;
            default:
                break;
        }
        if (!w.oid(v.name)) return 5;
        w.header(0x30, bindingEnd);
    }
    w.header(0x30, end);
    w.integer(kSnmpTypeInteger, m->errorIndex);
    w.integer(kSnmpTypeInteger, m->errorStatus);
    w.integer(kSnmpTypeInteger, m->requestId);
    w.header(static_cast<std::uint8_t>(0xA0 + (m->pduType & 0x1F)), end);
    const std::uint8_t* const communityEnd = w.at();
    if (m->community) w.bytes(m->community, m->communityLength);
    w.header(kSnmpTypeOctetString, communityEnd);
    w.integer(kSnmpTypeInteger, m->version);
    w.header(0x30, end);
    const std::size_t n = w.since(end);
    if (!w.ok() || n > 65535) return 5;
    std::memcpy(output, w.at(), n);
    if (length) *length = static_cast<std::uint16_t>(n);
    return 0;
}

int BerDecode(SnmpMessage* m, const std::uint8_t* input, std::uint16_t length) {
    if (!m || !input || length == 0) return 5;
    Reader r{input, length};
    std::size_t n;
    if (!r.expect(0x30, n)) return 5;
    r.end = r.pos + n;
    if (!r.headerInteger(m->version)) return 5;
    if (!r.expect(kSnmpTypeOctetString, n)) return 5;
    m->community = input + r.pos;
    m->communityLength = static_cast<std::uint16_t>(n);
    r.pos += n;
    std::uint8_t pduTag;
    if (!r.tag(pduTag) || !r.len(n)) return 5;
    m->pduType = pduTag & 0x1F;
    r.end = r.pos + n;
    if (!r.headerInteger(m->requestId) || !r.headerInteger(m->errorStatus) || !r.headerInteger(m->errorIndex))
        return 5;
    if (!r.expect(0x30, n)) return 5;
    std::size_t listEnd = r.pos + n;
    std::size_t valueUsed = 0;
    int i = 0;
    while (r.pos < listEnd) {
        if (i >= kSnmpMaxVariables) return 5;
        SnmpVarBind& v = m->vars[i];
        if (!r.expect(0x30, n)) return 5;
        std::size_t bindEnd = r.pos + n;
        if (bindEnd > listEnd) return 5;
        if (!r.expect(kSnmpTypeOid, n) || r.pos + n > bindEnd) return 5;
        if (!decOidValue(r, n, v.name)) return 5;
        std::uint8_t t;
        if (!r.tag(t) || !r.len(n) || r.pos + n > bindEnd) return 5;
        v.type = t;
        switch (t) {
            case kSnmpTypeBoolean:
            case kSnmpTypeInteger:
            case kSnmpTypeCounter:
            case kSnmpTypeGauge:
            case kSnmpTypeTimeTicks:
                if (!decIntegerValue(r, n, v.intValue)) return 5;
                break;
            case kSnmpTypeOctetString:
            case kSnmpTypeIpAddress:
            case kSnmpTypeOpaque: {
                SnmpOctets* s = v.strValue;
                if (!s || !s->bytes || valueUsed + n > s->capacity) return 5;
                // Each value lies after those decoded before it in this reply.
                std::uint8_t* at = s->bytes + valueUsed;
                if (n) std::memcpy(at, input + r.pos, n);
                s->bytes = at;
                s->capacity = static_cast<std::uint16_t>(s->capacity - valueUsed);
                s->length = static_cast<std::uint16_t>(n);
                valueUsed += n;
                r.pos += n;
                break;
            }
            case kSnmpTypeOid:
                if (!decOidValue(r, n, v.oidValue)) return 5;
                break;
            default:
                // A value of another type is stepped over.
                r.pos += n;
                break;
        }
        if (r.pos != bindEnd) return 5;
        v.index = i;
        ++i;
    }
    m->count = i;
    return 0;
}

int oid_cmp(const SnmpOid* a, const SnmpOid* b) {
    int n = a->length < b->length ? a->length : b->length;
    for (int i = 0; i < n; ++i) {
        if (a->ids[i] < b->ids[i]) return -1;
        if (a->ids[i] > b->ids[i]) return 1;
    }
    return a->length < b->length ? -1 : 0;
}
