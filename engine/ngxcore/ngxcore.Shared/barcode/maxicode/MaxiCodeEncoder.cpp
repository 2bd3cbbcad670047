/*
 * Makes MaxiCode symbols, one per call of MaxiCodeEncode, between MaxiCodeInitialize and
 * MaxiCodeTerminate. The first encoding call validates the settings, picks the mode and, for a
 * series, finds where the data must be cut; the work record keeps this for later calls. Each call
 * then encodes the bytes currently in param, pads them, splits them into a primary and a secondary
 * message, adds check codewords and places the bits. Failures return null with errorCode set,
 * except for a null param.
 */
#include "barcode/maxicode/MaxiCodeEncoder.h"

#include "barcode/common/ReedSolomonEncoder.h"
#include "barcode/maxicode/MaxiCodeCodeSet.h"
#include "barcode/maxicode/MaxiCodePattern.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr int16_t kFresh = 1;
constexpr int16_t kPending = 2;
constexpr int kSymbolCodewords = 144;
constexpr int kMaxData = 93;

// Modes 4 and 5 also put data in the primary message: nine codewords beside the mode, plus 84 or
// 68 in the secondary. The other modes fill the primary with the carrier fields and have the 84
// alone.
int16_t FullCapacity(int16_t mode) {
    return mode == 4 ? 93 : mode == 5 ? 77 : 84;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Up to three digits as a number; empty (or absent) is 0.
bool ReadSmallNumber(const char* text, uint16_t& value) {
    value = 0;
    if (!text) return true;
    const size_t n = std::strlen(text);
    if (n > 3) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!IsDigit(text[i])) return false;
        value = static_cast<uint16_t>(value * 10 + (text[i] - '0'));
    }
    return true;
}

// The postal code decides the mode. Up to nine digits, or none, give mode 2, zero-filled on the
// left with the real length kept: "12345" is stored as "000012345" and 5. Anything else gives mode
// 3, upper-cased and space-filled to six characters, each of which must be in set A because it is
// packed as a six-bit value.
bool ReadPrimary(const MaxiCodeParam& param, MaxiCodeWork& work) {
    if (!ReadSmallNumber(param.serviceClass, work.serviceClass)) return false;
    if (!ReadSmallNumber(param.countryCode, work.countryCode)) return false;
    const char* postal = param.postalCode ? param.postalCode : "";
    const size_t n = std::strlen(postal);
    bool digits = n <= 9;
    for (size_t i = 0; digits && i < n; ++i) digits = IsDigit(postal[i]);
    std::memset(work.postalText, 0, sizeof work.postalText);
    if (digits) {
        work.mode = 2;
        std::memset(work.postalText, '0', 9);
        std::memcpy(work.postalText + 9 - n, postal, n);
        work.postalLength = static_cast<int16_t>(n);
        return true;
    }
    if (n > 6) return false;
    std::memset(work.postalText, ' ', 6);
    for (size_t i = 0; i < n; ++i) {
        char c = postal[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (MaxiCodeCodeSet::tableA[static_cast<uint8_t>(c)] >= 64) return false;
        work.postalText[i] = c;
    }
    work.mode = 3;
    work.postalLength = 0;
    return true;
}

// Returns false with errorCode written, or with errorCode 0 when there is
// nothing to encode.
bool SetUp(MaxiCodeParam& param, MaxiCodeWork& work) {
    switch (param.model) {
        case 0:
            work.mode = 4;
            break;
        case 1:
            work.mode = 5;
            break;
        case 2:
            if (!ReadPrimary(param, work)) {
                param.errorCode = kMaxiCodeBadPrimary;
                return false;
            }
            break;
        default:
            param.errorCode = kMaxiCodeBadSetting;
            return false;
    }
    work.capacity = FullCapacity(work.mode);

    if (param.appendMode == 1 || param.appendMode == 2) {
        const int64_t length = param.data ? param.length : 0;
        uint8_t scratch[kMaxData];
        int pieces = 0;
        for (int64_t pos = 0; pos < length;) {
            if (pieces == kMaxiCodeMaxSymbols) {
                param.errorCode = kMaxiCodeTooManySymbols;
                return false;
            }
            // A trial run whose codewords are thrown away; just the cut points are kept. Two
            // codewords are held back for the pad and append pair that each symbol of a series
            // carries.
            MaxiCodeCodeSet cut(param.data + pos, length - pos, scratch, work.capacity - 2);
            const int64_t used = cut.Run();
            if (used <= 0) {
                param.errorCode = kMaxiCodeDataTooLong;
                return false;
            }
            work.chunkStart[pieces] = pos;
            work.chunkLength[pieces] = used;
            ++pieces;
            pos += used;
        }
        if (pieces == 0) {
            param.errorCode = 0;
            return false;
        }
        if (pieces > 1) {
            work.capacity = static_cast<int16_t>(work.capacity - 2);
            if (param.appendMode == 2) {
                param.errorCode = kMaxiCodeSeriesOverflow;
                return false;
            }
        }
        // The append codeword holds the count and the index in three bits each.
        int64_t count = param.requestedSymbols;
        if (param.appendMode == 1 && count <= 0) count = pieces;
        if (count < 1 || count > kMaxiCodeMaxSymbols) {
            param.errorCode = kMaxiCodeBadSetting;
            return false;
        }
        param.symbolCount = count;
        if (count == 1) param.appendMode = 0;
    } else {
        param.symbolCount = 1;
        param.appendMode = 0;
    }
    work.state = kPending;
    param.symbolIndex = 0;
    return true;
}

// The structured carrier message: one 60-bit field, lowest bits first.
void StructuredCarrier(const MaxiCodeWork& work, uint8_t primary[10]) {
    // Mode 2 packs the number into 30 bits with its length above them, mode 3 six characters of
    // six bits. Both fit the 36 bits between the mode and the country code. Country and service
    // class are at most 999, so ten bits hold each.
    uint64_t postal = 0;
    if (work.mode == 2) {
        uint64_t value = 0;
        for (int i = 0; i < 9; ++i) value = value * 10 + static_cast<uint64_t>(work.postalText[i] - '0');
        postal = value | (static_cast<uint64_t>(work.postalLength) << 30);
    } else {
        for (int i = 0; i < 6; ++i)
            postal = (postal << 6) | MaxiCodeCodeSet::tableA[static_cast<uint8_t>(work.postalText[i])];
    }
    const uint64_t field = static_cast<uint64_t>(work.mode) | (postal << 4) |
                           (static_cast<uint64_t>(work.countryCode) << 40) |
                           (static_cast<uint64_t>(work.serviceClass) << 50);
    for (int i = 0; i < 10; ++i) primary[i] = static_cast<uint8_t>((field >> (6 * i)) & 0x3F);
}

int16_t* Fail(MaxiCodeParam& param, int64_t code) {
    param.errorCode = code;
    return nullptr;
}

}  // namespace

// Appends the check codewords in place, so the buffer must have room for dataCount + checkCount.
// Returns 0 on any encoder failure or lack of memory, so that bad_alloc does not reach the caller.
int MaxiCode_ReedSolomon(uint8_t* codewords, int dataCount, int checkCount) {
    try {
        ngxcore::ReedSolomonEncoder rs(6, 0x43, 1);
        std::vector<int> data(codewords, codewords + dataCount);
        std::vector<int> check;
        if (!rs.Encode(data, checkCount, check) || static_cast<int>(check.size()) != checkCount) return 0;
        for (int i = 0; i < checkCount; ++i) codewords[dataCount + i] = static_cast<uint8_t>(check[i]);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

std::string MaxiCodePrimaryNumber(const std::string& field) {
    return field.size() < 3 ? std::string(3 - field.size(), '0') + field : field;
}

// The work record belongs to param until MaxiCodeTerminate deletes it, and encoding without it
// fails with kMaxiCodeBadSetting.
int MaxiCodeInitialize(MaxiCodeParam* param) {
    if (!param) return 0;
    auto* work = new (std::nothrow) MaxiCodeWork;
    if (!work) return 0;
    work->state = kFresh;
    work->chunkStart[0] = 0;
    work->chunkLength[0] = param->length;
    param->work = work;
    return 1;
}

void MaxiCodeTerminate(MaxiCodeParam* param) {
    if (!param) return;
    delete static_cast<MaxiCodeWork*>(param->work);
    param->work = nullptr;
}

int16_t* MaxiCodeEncode(MaxiCodeParam* param) {
    if (!param) return nullptr;
    if (!param->work) return Fail(*param, kMaxiCodeBadSetting);
    if (param->length < 0 || (!param->data && param->length > 0)) return Fail(*param, kMaxiCodeBadSetting);
    MaxiCodeWork& work = *static_cast<MaxiCodeWork*>(param->work);
    // Settings are read once: after a successful SetUp the state stays kPending, and later calls
    // reuse mode, capacity and symbol count. A failed SetUp is run again by the next call.
    if (work.state != kPending && !SetUp(*param, work)) return nullptr;

    const bool series = param->symbolCount >= 2;
    if (series && (param->symbolIndex < 0 || param->symbolIndex >= param->symbolCount))
        return Fail(*param, kMaxiCodeAfterLastSymbol);
    int limit = work.capacity;
    // SetUp has already taken the two codewords off when the data needed several pieces. A series
    // requested for data that fits one symbol still has full capacity and loses them here.
    if (series && work.capacity == FullCapacity(work.mode)) limit -= 2;

    uint8_t data[kMaxData];
    const int64_t length = param->data ? param->length : 0;
    MaxiCodeCodeSet encoder(param->data, length, data, limit);
    // The data must fit this one symbol completely. The chunks found by SetUp are not applied
    // here, so in a series param must hold the current symbol's part.
    if (encoder.Run() < length) return Fail(*param, series ? kMaxiCodeBadSetting : kMaxiCodeDataTooLong);
    int count = encoder.count();
    const char set = encoder.codeSet();
    // The pad value 33 is a function codeword in sets A and B but stands for byte 220 in set C, so
    // a locked set has to be left before padding.
    if (count < limit && (set == 'C' || set == 'D' || set == 'E')) data[count++] = MaxiCodeCodeSet::kLatchA;
    while (count < limit) data[count++] = MaxiCodeCodeSet::kPad;

    // The second of three symbols has index 1 and gets 2 + 8 = 10. Eight symbols reach at most 63,
    // which still fits six bits.
    const uint8_t append = static_cast<uint8_t>((param->symbolCount - 1) + 8 * param->symbolIndex);
    uint8_t primary[20] = {};
    uint8_t secondary[84] = {};
    const int secondaryCount = work.mode == 5 ? 68 : 84;
    int next = 0;
    if (work.mode == 2 || work.mode == 3) {
        StructuredCarrier(work, primary);
        int s = 0;
        if (series) {
            secondary[s++] = MaxiCodeCodeSet::kPad;
            secondary[s++] = append;
        }
        while (s < secondaryCount) secondary[s++] = data[next++];
    } else {
        int p = 0;
        primary[p++] = static_cast<uint8_t>(work.mode);
        if (series) {
            primary[p++] = MaxiCodeCodeSet::kPad;
            primary[p++] = append;
        }
        while (p < 10) primary[p++] = data[next++];
        // limit equals the number of codewords taken from data: 9 + 84 = 93 in mode 4, or 7 + 84 =
        // 91 in a series. Change one side and the other must follow.
        for (int s = 0; s < secondaryCount; ++s) secondary[s] = data[next++];
    }

    uint8_t symbol[kSymbolCodewords];
    if (!MaxiCode_ReedSolomon(primary, 10, 10)) return Fail(*param, kMaxiCodeOutOfMemory);
    std::memcpy(symbol, primary, 20);
    // Even and odd secondary codewords are protected separately, 62 each with their check
    // codewords: 42 + 20, or 34 + 28 in mode 5. They are interleaved again when copied into the
    // symbol.
    const int half = secondaryCount / 2;
    const int check = (kSymbolCodewords - 20) / 2 - half;
    uint8_t halves[2][62];
    for (int h = 0; h < 2; ++h) {
        for (int i = 0; i < half; ++i) halves[h][i] = secondary[2 * i + h];
        if (!MaxiCode_ReedSolomon(halves[h], half, check)) return Fail(*param, kMaxiCodeOutOfMemory);
    }
    for (int i = 0; i < half + check; ++i) {
        symbol[20 + 2 * i] = halves[0][i];
        symbol[21 + 2 * i] = halves[1][i];
    }

    // The caller gets this calloc array and has to free it. Modules that nothing sets stay 0, and
    // the orientation marks are written last.
    auto* modules = static_cast<int16_t*>(std::calloc(kMaxiCodeModules, sizeof(int16_t)));
    if (!modules) return Fail(*param, kMaxiCodeOutOfMemory);
    for (int cw = 0; cw < kSymbolCodewords; ++cw) {
        for (int bit = 0; bit < 6; ++bit) {
            const uint8_t* at = MaxiCode_Pattern::_cPlacementTable[cw][bit];
            modules[MaxiCodeModuleIndex(at[0], at[1])] = static_cast<int16_t>((symbol[cw] >> (5 - bit)) & 1);
        }
    }
    for (const auto& at : MaxiCode_Pattern::_cDarkOrientation) modules[MaxiCodeModuleIndex(at[0], at[1])] = 1;
    // The index advances on success alone, so a failed call can be repeated for the same symbol.
    ++param->symbolIndex;
    return modules;
}
