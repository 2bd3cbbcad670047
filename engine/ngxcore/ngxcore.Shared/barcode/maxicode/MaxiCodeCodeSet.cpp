/*
 * Turns bytes into six-bit codewords, choosing shifts and latches by looking a few bytes ahead.
 * Five lookup tables, built at compile time from the set lists, give a byte's value in the current
 * set or name another set that has it. Run calls the handler for the current set until the data or
 * the room runs out. Handlers share pos_, count_ and cCodeSet_, and since put does not check
 * bounds, each must make sure of its room before writing.
 */
#include "barcode/maxicode/MaxiCodeCodeSet.h"

#include <array>

namespace {

constexpr int kFn = -1;  // a function codeword, no data byte

// The characters of each code set by codeword value.
constexpr std::array<int, 64> kSetA = {13,   'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L',
                                       'M',  'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y',
                                       'Z',  kFn, 28,  29,  30,  kFn, ' ', kFn, '"', '#', '$', '%', '&',
                                       '\'', '(', ')', '*', '+', ',', '-', '.', '/', '0', '1', '2', '3',
                                       '4',  '5', '6', '7', '8', '9', ':', kFn, kFn, kFn, kFn, kFn};
constexpr std::array<int, 64> kSetB = {'`', 'a', 'b', 'c', 'd',  'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l',
                                       'm', 'n', 'o', 'p', 'q',  'r', 's', 't', 'u', 'v', 'w', 'x', 'y',
                                       'z', kFn, 28,  29,  30,   kFn, '{', kFn, '}', '~', 127, ';', '<',
                                       '=', '>', '?', '[', '\\', ']', '^', '_', ' ', ',', '.', '/', ':',
                                       '@', '!', '|', kFn, kFn,  kFn, kFn, kFn, kFn, kFn, kFn, kFn};
constexpr std::array<int, 64> kSetC = {192, 193, 194, 195, 196, 197, 198, 199, 200, 201, 202, 203, 204,
                                       205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217,
                                       218, kFn, 28,  29,  30,  kFn, 219, 220, 221, 222, 223, 170, 172,
                                       177, 178, 179, 181, 185, 186, 188, 189, 190, 128, 129, 130, 131,
                                       132, 133, 134, 135, 136, 137, kFn, ' ', kFn, kFn, kFn, kFn};
constexpr std::array<int, 64> kSetD = {224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236,
                                       237, 238, 239, 240, 241, 242, 243, 244, 245, 246, 247, 248, 249,
                                       250, kFn, 28,  29,  30,  kFn, 251, 252, 253, 254, 255, 161, 168,
                                       171, 175, 176, 180, 183, 184, 187, 191, 138, 139, 140, 141, 142,
                                       143, 144, 145, 146, 147, 148, kFn, ' ', kFn, kFn, kFn, kFn};
constexpr std::array<int, 64> kSetE = {0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,
                                       13,  14,  15,  16,  17,  18,  19,  20,  21,  22,  23,  24,  25,
                                       26,  kFn, kFn, kFn, 27,  kFn, 28,  29,  30,  31,  159, 160, 162,
                                       163, 164, 165, 166, 167, 169, 173, 174, 182, 149, 150, 151, 152,
                                       153, 154, 155, 156, 157, 158, kFn, ' ', kFn, kFn, kFn, kFn};

// The order A to E is part of the table format: a marker is kInSetA plus the index here, and the
// handlers subtract it again.
constexpr std::array<const std::array<int, 64>*, 5> kSets = {&kSetA, &kSetB, &kSetC, &kSetD, &kSetE};

constexpr int ValueIn(const std::array<int, 64>& set, int byte) {
    for (int v = 0; v < 64; ++v)
        if (set[v] == byte) return v;
    return -1;
}

// A byte's own value where the set has one, else the marker of the first set
// that does.
constexpr std::array<uint8_t, 256> BuildTable(int which) {
    std::array<uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
        const int own = ValueIn(*kSets[which], b);
        if (own >= 0) {
            t[b] = static_cast<uint8_t>(own);
            continue;
        }
        // 0xFF would remain for a byte in none of the sets. The static_assert checks table A
        // alone, which is enough, because whether a byte is found somewhere does not depend on
        // which set is asked first.
        t[b] = 0xFF;
        // The lowest set wins. Byte 13 is in both A and E, so table B marks it 250, set A.
        for (int s = 0; s < 5; ++s) {
            if (ValueIn(*kSets[s], b) >= 0) {
                t[b] = static_cast<uint8_t>(MaxiCodeCodeSet::kInSetA + s);
                break;
            }
        }
    }
    return t;
}

constexpr bool EveryByteHasASet(const std::array<uint8_t, 256>& t) {
    for (uint8_t v : t)
        if (v == 0xFF) return false;
    return true;
}
static_assert(EveryByteHasASet(BuildTable(0)), "every byte must be in one of the code sets");

bool IsDigit(uint8_t b) {
    return b >= '0' && b <= '9';
}

}  // namespace

// constinit guarantees that the tables are filled before any dynamic initialisation, so other
// static objects can use them.
constinit const std::array<uint8_t, 256> MaxiCodeCodeSet::tableA = BuildTable(0);
constinit const std::array<uint8_t, 256> MaxiCodeCodeSet::tableB = BuildTable(1);
constinit const std::array<uint8_t, 256> MaxiCodeCodeSet::tableC = BuildTable(2);
constinit const std::array<uint8_t, 256> MaxiCodeCodeSet::tableD = BuildTable(3);
constinit const std::array<uint8_t, 256> MaxiCodeCodeSet::tableE = BuildTable(4);

// The object keeps the pointers without copying, so both buffers must outlive it, and out needs
// room for limit codewords. Null data counts as empty.
MaxiCodeCodeSet::MaxiCodeCodeSet(const uint8_t* data, int64_t length, uint8_t* out, int limit)
    : data_(data), length_(data ? length : 0), out_(out), limit_(limit) {}

// Each pass consumes bytes, latches to a set that holds the current byte, or sets overflow_, so
// the loop ends. A result below length means that the codewords ran out; the encoded part is still
// valid, and callers use the result as the point where the next symbol starts.
int64_t MaxiCodeCodeSet::Run() {
    while (pos_ < length_ && count_ < limit_ && !overflow_) {
        switch (cCodeSet_) {
            case 'A':
                setA();
                break;
            case 'B':
                setB1();
                break;
            default:
                setLocked();
                break;
        }
    }
    return pos_;
}

const uint8_t* MaxiCodeCodeSet::table() const {
    switch (cCodeSet_) {
        case 'B':
            return tableB.data();
        case 'C':
            return tableC.data();
        case 'D':
            return tableD.data();
        case 'E':
            return tableE.data();
        default:
            return tableA.data();
    }
}

// Packs nine digits into six codewords, the shift and five groups of six bits, highest first. This
// fits because 999999999 is below 2^30. With fewer than nine digits or less than six free it
// writes nothing and returns false, so callers can fall back to another encoding. The current set
// stays in force afterwards.
bool MaxiCodeCodeSet::setN() {
    if (free() < 6) return false;
    uint32_t value = 0;
    for (int i = 0; i < 9; ++i) {
        if (!have(i) || !IsDigit(at(i))) return false;
        value = value * 10 + static_cast<uint32_t>(at(i) - '0');
    }
    put(kNumericShift);
    for (int shift = 24; shift >= 0; shift -= 6) put(static_cast<uint8_t>((value >> shift) & 0x3F));
    pos_ += 9;
    return true;
}

void MaxiCodeCodeSet::setA() {
    const uint8_t b = at(0);
    const uint8_t t = tableA[b];
    if (t < 64) {
        if (IsDigit(b) && setN()) return;
        put(t);
        ++pos_;
        return;
    }
    if (t != kInSetA + 1) {
        setX(t - (kInSetA + 2));
        return;
    }
    if (free() < 2) {
        overflow_ = true;
        return;
    }
    // Two bytes for set B cost three codewords with a latch but four with two shifts: "ab" becomes
    // 63, 1, 2. A lone one is shifted, so "aB" becomes 59, 1, 2 and stays in A.
    if (have(1) && tableA[at(1)] >= 64 && tableB[at(1)] < 64 && free() >= 3) {
        put(kLatchAB);
        put(tableB[b]);
        put(tableB[at(1)]);
        pos_ += 2;
        cCodeSet_ = 'B';
        return;
    }
    put(kShiftAB);
    put(tableB[b]);
    ++pos_;
}

void MaxiCodeCodeSet::setB1() {
    const uint8_t b = at(0);
    const uint8_t t = tableB[b];
    if (t < 64) {
        put(t);
        ++pos_;
        return;
    }
    // Set B has no digits, so a run of nine is tried here before paying for a shift or latch to A.
    if (IsDigit(b) && setN()) return;
    if (t == kInSetA)
        setB2();
    else
        setX(t - (kInSetA + 2));
}

// Picks the cheapest way to reach set A by the run of bytes ahead that B lacks: one takes a shift,
// two or three a multiple shift, four or more a latch. "ABCD" becomes 63, 1, 2, 3, 4 and leaves
// the encoder in A. When room is short, a smaller step is taken and the rest is left for the next
// pass.
void MaxiCodeCodeSet::setB2() {
    if (free() < 2) {
        overflow_ = true;
        return;
    }
    auto isA = [this](int64_t offset) { return have(offset) && tableB[at(offset)] == kInSetA; };
    auto putA = [this](int n) {
        for (int i = 0; i < n; ++i) put(tableA[at(i)]);
        pos_ += n;
    };
    if (isA(1) && free() >= 3) {
        if (!isA(2) || free() < 4) {
            put(kTwoShiftA);
            putA(2);
        } else if (isA(3) && free() >= 5) {
            put(kLatchAB);
            putA(4);
            cCodeSet_ = 'A';
        } else {
            put(kThreeShiftA);
            putA(3);
        }
        return;
    }
    put(kShiftAB);
    putA(1);
}

// Four bytes in a row from the same set lock it in: the shift codeword twice and then the values,
// six codewords where single shifts would need eight. Shorter runs get a shift before each byte
// and keep the current set. The lookahead uses the current set's table, so bytes that this set
// also holds do not count towards the run.
void MaxiCodeCodeSet::setX(int which) {
    const uint8_t* own = which == 0 ? tableC.data() : which == 1 ? tableD.data() : tableE.data();
    const uint8_t shift = static_cast<uint8_t>(kShiftC + which);
    const uint8_t marker = static_cast<uint8_t>(kInSetA + 2 + which);
    auto isX = [&](int64_t offset) { return have(offset) && table()[at(offset)] == marker; };
    if (free() < 2) {
        overflow_ = true;
        return;
    }
    int shifted = 1;
    if (isX(1) && free() >= 4) {
        shifted = 2;
        if (isX(2) && free() >= 5) {
            // Three shifts or a lock-in take six codewords: five is one short.
            if (free() == 5) {
                overflow_ = true;
                return;
            }
            if (isX(3)) {
                put(shift);
                put(shift);
                for (int i = 0; i < 4; ++i) put(own[at(i)]);
                pos_ += 4;
                cCodeSet_ = static_cast<char>('C' + which);
                return;
            }
            shifted = 3;
        }
    }
    for (int i = 0; i < shifted; ++i) {
        // pos_ moves on with each turn, so at(0) is the next byte of the run.
        put(shift);
        put(own[at(0)]);
        ++pos_;
    }
}

void MaxiCodeCodeSet::setLocked() {
    const uint8_t b = at(0);
    const uint8_t t = table()[b];
    if (t < 64) {
        put(t);
        ++pos_;
        return;
    }
    if (IsDigit(b) && setN()) return;
    // A latch consumes no byte: the next pass of Run encodes the same byte in the new set. One
    // free codeword is enough, and Run has already checked for it.
    if (t == kInSetA) {
        put(kLatchA);
        cCodeSet_ = 'A';
    } else if (t == kInSetA + 1) {
        put(kLatchAB);
        cCodeSet_ = 'B';
    } else {
        setX(t - (kInSetA + 2));
    }
}
