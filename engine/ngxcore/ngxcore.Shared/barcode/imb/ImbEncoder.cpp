/*
 * Encodes tracking and routing digits as 65 bar states. IMBEncode validates and pads the digits,
 * packs them into one large number, and splits that number into ten codewords and thirteen bytes.
 * A frame check sequence over the bytes alters the codewords and the 13-bit characters looked up
 * from them, and a fixed mapping then picks two character bits for each bar. The number can be
 * built with decimal strings or with a 128-bit integer, and the two forms must give equal results.
 */
#include "barcode/imb/ImbEncoder.h"

#include "barcode/imb/DecimalString.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

// One row per bar: character letter and bit number for the descender, then the same for the
// ascender. The first bar takes its descender from bit 2 of character H (index 7) and its ascender
// from bit 3 of E (index 4). The 65 rows use 130 bits, as many as ten 13-bit characters have.
const uint8_t IMB_Pattern::Bar2CharcterMapping[65][4] = {
    {'H', 2, 'E', 3},  {'B', 10, 'A', 0},  {'J', 12, 'C', 8}, {'F', 5, 'G', 11}, {'I', 9, 'D', 1},
    {'A', 1, 'F', 12}, {'C', 5, 'B', 8},   {'E', 4, 'J', 11}, {'G', 3, 'I', 10}, {'D', 9, 'H', 6},
    {'F', 11, 'B', 4}, {'I', 5, 'C', 12},  {'J', 10, 'A', 2}, {'H', 1, 'G', 7},  {'D', 6, 'E', 9},
    {'A', 3, 'I', 6},  {'G', 4, 'C', 7},   {'B', 1, 'J', 9},  {'H', 10, 'F', 2}, {'E', 0, 'D', 8},
    {'G', 2, 'A', 4},  {'I', 11, 'B', 0},  {'J', 8, 'D', 12}, {'C', 6, 'H', 7},  {'F', 1, 'E', 10},
    {'B', 12, 'G', 9}, {'H', 3, 'I', 0},   {'F', 8, 'J', 7},  {'E', 6, 'C', 10}, {'D', 4, 'A', 5},
    {'I', 4, 'F', 7},  {'H', 11, 'B', 9},  {'G', 0, 'J', 6},  {'A', 6, 'E', 8},  {'C', 1, 'D', 2},
    {'F', 9, 'I', 12}, {'E', 11, 'G', 1},  {'J', 5, 'H', 4},  {'D', 3, 'B', 2},  {'A', 7, 'C', 0},
    {'B', 3, 'E', 1},  {'G', 10, 'D', 5},  {'I', 7, 'J', 4},  {'C', 11, 'F', 6}, {'A', 8, 'H', 12},
    {'E', 2, 'I', 1},  {'F', 10, 'D', 0},  {'J', 3, 'A', 9},  {'G', 5, 'C', 4},  {'H', 8, 'B', 7},
    {'F', 0, 'E', 5},  {'C', 3, 'A', 10},  {'G', 12, 'J', 2}, {'D', 11, 'B', 6}, {'I', 8, 'H', 9},
    {'F', 4, 'A', 11}, {'B', 5, 'C', 2},   {'J', 1, 'E', 12}, {'I', 3, 'G', 6},  {'H', 0, 'D', 7},
    {'E', 7, 'H', 5},  {'A', 12, 'B', 11}, {'C', 9, 'J', 0},  {'G', 8, 'F', 3},  {'D', 10, 'I', 2},
};

namespace {

constexpr int kBarCount = 65;
constexpr size_t kResultBytes = 1024;

// Limits, error code and offset for one routing length; maxLength is the 20 tracking digits plus
// the routing digits.
struct RoutingKind {
    int digits;
    int64_t maxLength;
    int64_t badInput;
    const char* offset;  // added to the routing value, so each length has its own range
};

// The offsets keep the ranges apart: no routing is 0, five digits cover 1 to 100000, nine digits
// 100001 to 1000100000, and eleven start at 1000100001. So routing 00000 differs from none at all.
// Any unlisted kind counts as no routing.
RoutingKind KindOf(int16_t routingKind) {
    switch (routingKind) {
        case 1:
            return {5, 25, kImbBadInput + 1, "1"};
        case 2:
            return {9, 29, kImbBadInput + 2, "100001"};
        case 3:
            return {11, 31, kImbBadInput + 3, "1000100001"};
        default:
            return {0, 20, kImbBadInput, nullptr};
    }
}

bool IsDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}

// Builds value = value * factor + digit on decimal strings.
bool MulAdd(std::string& value, const char* factor, char digit) {
    auto product = MultipleDecimalString(value, factor);
    if (!product) return false;
    auto sum = AddDecimalString(*product, std::string(1, digit));
    if (!sum) return false;
    value = std::move(*sum);
    return true;
}

// Runs an 11-bit shift register over the value, most significant bit first. The bytes are stored
// least significant first, which is why the walk goes from index 12 down to 0.
uint32_t FrameCheckSequence(const std::array<uint8_t, 13>& bytes) {
    constexpr uint32_t kGenerator = 0x0F35;
    uint32_t fcs = 0x7FF;
    auto feed = [&](uint32_t data, int from, int to) {
        for (int bit = from; bit <= to; ++bit) {
            // Moves the current data bit to position 10 to compare it with the register's top bit;
            // the mask discards the other data bits.
            const bool top = ((fcs ^ (data >> (7 - bit) << 10)) & 0x400) != 0;
            fcs = ((fcs << 1) ^ (top ? kGenerator : 0)) & 0x7FF;
        }
    };
    // Only 102 of the 104 bits carry the value: skip the top two of the most
    // significant byte.
    feed(bytes[12], 2, 7);
    for (int i = 11; i >= 0; --i) feed(bytes[i], 0, 7);
    return fcs;
}

}  // namespace

namespace {

template <size_t N>
constexpr std::array<uint32_t, N> Nof13Table(int bitCount) {
    // The sizes are the numbers of ways to choose 5 or 2 bits out of 13: 1287 and 78. Together
    // they make 1365, the radix of the middle codewords.
    std::array<uint32_t, N> t{};
    InitializeNof13Table(t.data(), bitCount, static_cast<int>(N));
    return t;
}

// The tables never change: they are built once, by the compiler.
constexpr auto kTable5of13 = Nof13Table<1287>(5);
constexpr auto kTable2of13 = Nof13Table<78>(2);

}  // namespace

namespace {

// The value of the codes: routing (with its kind's offset), then the
// tracking digits, as one number of at most 102 bits.
bool ImbValueDigits(const char* tracking, const char* routing, int16_t routingKind, std::string& value) {
    const RoutingKind kind = KindOf(routingKind);
    value = "0";
    if (kind.offset) {
        auto start = AddDecimalString(std::string(routing, size_t(kind.digits)), kind.offset);
        if (!start) return false;
        value = std::move(*start);
    }
    // The second tracking digit is a base 5 digit, so it must be 0 to 4; a larger one would
    // overlap the next value of the first digit.
    bool ok = MulAdd(value, "10", tracking[0]) && MulAdd(value, "5", tracking[1]);
    for (size_t i = 2; ok && i < 20; ++i) ok = MulAdd(value, "10", tracking[i]);
    return ok;
}

}  // namespace

bool ImbCodewordsFromDigits(const char* tracking, const char* routing, int16_t routingKind,
                            ImbCodewords& out) {
    std::string value;
    if (!ImbValueDigits(tracking, routing, routingKind, value)) return false;
    out.bytes = {};
    {
        // Halving yields the bits from the least significant up: 5 gives remainders 1, 0, 1 and so
        // bytes[0] = 5. An empty quotient means zero and ends the loop early, leaving the higher
        // bytes 0.
        std::string rest = value;
        for (size_t b = 0; b < out.bytes.size() && !rest.empty(); ++b) {
            for (int bit = 0; bit < 8 && !rest.empty(); ++bit) {
                uint32_t r = 0;
                auto q = DivideDecimalString(rest, 2, &r);
                if (!q) return false;
                out.bytes[b] |= static_cast<uint8_t>(r << bit);
                rest = std::move(*q);
            }
        }
    }
    std::string rest = value;
    uint32_t r = 0;
    // Codewords come out from last to first, as remainders: radix 636 for the last one, then 1365
    // for the eight before it. The integer form has to use the same radices in the same order.
    auto q = DivideDecimalString(rest, 636, &r);
    if (!q) return false;
    out.codewords[9] = r;
    rest = std::move(*q);
    for (int i = 8; i >= 1; --i) {
        q = DivideDecimalString(rest, 1365, &r);
        if (!q) return false;
        out.codewords[static_cast<size_t>(i)] = r;
        rest = std::move(*q);
    }
    // What is left is below 1365 by construction of the value's range.
    uint32_t a = 0;
    // An empty rest is a zero quotient and gives codeword 0 the value 0.
    for (char c : rest) a = a * 10 + static_cast<uint32_t>(c - '0');
    out.codewords[0] = a;
    return true;
}

// The same value in one unsigned 128-bit integer: 102 bits always fit, so the
// result is exact and equal to the digit-string form's.
bool ImbCodewordsFromInteger(const char* tracking, const char* routing, int16_t routingKind,
                             ImbCodewords& out) {
    using U128 = unsigned __int128;
    const RoutingKind kind = KindOf(routingKind);
    U128 value = 0;
    if (kind.offset) {
        for (int i = 0; i < kind.digits; ++i) value = value * 10 + U128(routing[i] - '0');
        U128 offset = 0;
        for (const char* o = kind.offset; *o; ++o) offset = offset * 10 + U128(*o - '0');
        value += offset;
    }
    value = value * 10 + U128(tracking[0] - '0');
    value = value * 5 + U128(tracking[1] - '0');
    for (int i = 2; i < 20; ++i) value = value * 10 + U128(tracking[i] - '0');

    // The least significant byte goes to index 0, the order FrameCheckSequence expects.
    for (size_t b = 0; b < out.bytes.size(); ++b) out.bytes[b] = static_cast<uint8_t>(value >> (8 * b));
    out.codewords[9] = uint32_t(value % 636);
    value /= 636;
    // Below 2^93 now: the rest fits 64-bit division, which is much cheaper.
    uint64_t hi = uint64_t(value >> 64), lo = uint64_t(value);
    for (int i = 8; i >= 1; --i) {
        // At most the first three divisions need 128 bits; after them the quotient is below 2^64.
        if (hi == 0) {
            out.codewords[static_cast<size_t>(i)] = uint32_t(lo % 1365);
            lo /= 1365;
        } else {
            const U128 v = (U128(hi) << 64) | lo;
            out.codewords[static_cast<size_t>(i)] = uint32_t(v % 1365);
            const U128 q = v / 1365;
            hi = uint64_t(q >> 64), lo = uint64_t(q);
        }
    }
    out.codewords[0] = uint32_t(lo);
    return true;
}

int16_t* IMBEncode(ImbParam* param) {
    if (!param) return nullptr;
    const RoutingKind kind = KindOf(param->routingKind);
    const int64_t length = param->length;
    if (length < 0 || length > kind.maxLength || (length > 0 && !param->data)) {
        // Each routing kind reports bad input under its own code. On success errorCode is not
        // touched, so it means something only after a null return.
        param->errorCode = kind.badInput;
        return nullptr;
    }
    const uint8_t* data = param->data;

    char tracking[20];
    // Short input is accepted: missing tracking digits at the end count as 0.
    std::memset(tracking, '0', sizeof tracking);
    for (int64_t i = 0; i < length && i < 20; ++i) {
        if (!IsDigit(data[i])) {
            param->errorCode = kind.badInput;
            return nullptr;
        }
        // Enforces the base 5 range that the value calculation relies on.
        if (i == 1 && data[i] > '4') {
            param->errorCode = kImbBadSecondDigit;
            return nullptr;
        }
        tracking[i] = static_cast<char>(data[i]);
    }
    char routing[11];
    std::memset(routing, '0', sizeof routing);
    for (int64_t i = 20; i < length; ++i) {
        if (!IsDigit(data[i])) {
            param->errorCode = kind.badInput;
            return nullptr;
        }
    }
    if (length > 20) {
        const size_t n = static_cast<size_t>(length - 20);
        // Routing digits are right-aligned in their field, so with kind 1 the digits 123 are read
        // as 00123. The length check above keeps n within kind.digits.
        std::memcpy(routing + kind.digits - n, data + 20, n);
    }

    ImbCodewords value;
    ImbCodewordsFromInteger(tracking, routing, param->routingKind, value);
    const uint32_t fcs = FrameCheckSequence(value.bytes);
    std::array<uint32_t, 10>& codewords = value.codewords;
    // Doubling keeps the last codeword even and at most 2 * 635 = 1270.
    codewords[9] *= 2;
    // The first codeword is at most 658 for the largest value, so adding 659 records bit 10 of the
    // check sequence without ambiguity.
    if (fcs & 0x400) codewords[0] += 659;
    std::array<uint32_t, 10> characters{};
    for (size_t k = 0; k < characters.size(); ++k) {
        const uint32_t cw = codewords[k];
        // Codewords from 1287 up select the second table: 1364, the largest, maps to its last
        // entry, 77.
        uint32_t c = cw < 1287 ? kTable5of13[cw] : kTable2of13[(cw - 1287) % kTable2of13.size()];
        // Check bits 0 to 9 each invert one character within its 13 bits. With bit 10 in the first
        // codeword, the whole check sequence is carried by the bars.
        if (fcs & (1u << k)) c = ~c & 0x1FFF;
        characters[k] = c;
    }

    auto* bars = static_cast<int16_t*>(std::malloc(kResultBytes));
    if (!bars) {
        param->errorCode = kImbOutOfMemory;
        return nullptr;
    }
    std::memset(bars, 0, kResultBytes);
    // Element 0 holds the bar count and the bars follow from index 1; the rest of the buffer stays
    // zero.
    bars[0] = kBarCount;
    for (int i = 0; i < kBarCount; ++i) {
        const uint8_t* m = IMB_Pattern::Bar2CharcterMapping[i];
        const bool descender = (characters[m[0] - 'A'] >> m[1]) & 1;
        const bool ascender = (characters[m[2] - 'A'] >> m[3]) & 1;
        // The states are 1 for both ascender and descender, 2 for ascender only, 3 for descender
        // only and 4 for neither.
        bars[i + 1] = static_cast<int16_t>(1 + (descender ? 0 : 1) + (ascender ? 0 : 2));
    }
    return bars;
}
