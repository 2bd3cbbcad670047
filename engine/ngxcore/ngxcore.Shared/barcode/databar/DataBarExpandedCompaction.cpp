#include "barcode/databar/DataBarExpandedCompaction.h"

#include "barcode/common/Gs1CheckDigit.h"

namespace ngxcore {

namespace {

constexpr int16_t kFnc1 = 10;

enum class Mode { Numeric, Alphanumeric, Iso646 };

bool IsAlphanumericOnly(int v) {
    return (v >= 'A' && v <= 'Z') || v == '*' || v == ',' || v == '-' || v == '.' || v == '/';
}

bool IsIsoOnly(int v) {
    return (v >= 'a' && v <= 'z') || v == ' ' || v == '!' || v == '"' || (v >= 0x25 && v <= 0x29) ||
           v == '+' || (v >= 0x3A && v <= 0x3F) || v == '_';
}

// The punctuation of ISO/IEC 646 mode, valued 232 onward in this order.
constexpr char kIsoPunctuation[] = "!\"%&'()*+,-./:;<=>?_ ";

int64_t WriteCharacter(DataBarBitWriter& w, int v, Mode mode) {
    if (v <= 9) return w.Append(static_cast<uint32_t>(v + 5), 5);
    if (v == kFnc1) return w.Append(15, 5);
    if (mode == Mode::Alphanumeric) {
        if (v >= 'A' && v <= 'Z') return w.Append(static_cast<uint32_t>(v - 33), 6);
        switch (v) {
            case '*':
                return w.Append(58, 6);
            case ',':
                return w.Append(59, 6);
            case '-':
                return w.Append(60, 6);
            case '.':
                return w.Append(61, 6);
            case '/':
                return w.Append(62, 6);
            default:
                return databar::kErrCharacter;
        }
    }
    if (v >= 'A' && v <= 'Z') return w.Append(static_cast<uint32_t>(v - 1), 7);
    if (v >= 'a' && v <= 'z') return w.Append(static_cast<uint32_t>(v - 7), 7);
    for (int i = 0; kIsoPunctuation[i] != '\0'; ++i) {
        if (kIsoPunctuation[i] == v) return w.Append(static_cast<uint32_t>(232 + i), 8);
    }
    return databar::kErrCharacter;
}

int64_t WriteSpan(const uint8_t* data, int64_t begin, int64_t end, int64_t length, DataBarBitWriter& w,
                  Mode mode) {
    for (int64_t pos = begin; pos < end;) {
        const int v = DataBar_Expanded_Compaction_GetData(data, pos, length);
        if (v < 0) return databar::kErrCharacter;
        if (const int64_t rc = WriteCharacter(w, v, mode)) return rc;
    }
    return 0;
}

// The end of a field in numeric mode: 0000 where the symbol goes on after
// this codeword, else zeros up to the codeword's end.
int64_t NumericEndRule(DataBarBitWriter& w, bool stacked) {
    const int r = 12 - w.pendingBits;
    const int complete = w.codewordCount;
    if (r >= 5 || complete < 2 || (stacked && complete % 2 == 1)) return w.Append(0, 4);
    return r > 0 ? w.Append(0, r) : 0;
}

// 1 when the `count` characters after position hold no ISO-only character,
// 0 when one is or the field ends first, -1 for an invalid character.
int LookAheadIsPlain(const uint8_t* data, int64_t position, int64_t length, int count) {
    for (int k = 0; k < count; ++k) {
        if (position >= length) return 0;
        const int v = DataBar_Expanded_Compaction_GetData(data, position, length);
        if (v < 0) return -1;
        if (IsIsoOnly(v)) return 0;
    }
    return 1;
}

int64_t ReadNumber(const uint8_t* s, int digits) {
    int64_t v = 0;
    for (int i = 0; i < digits; ++i) v = v * 10 + (s[i] - '0');
    return v;
}

bool AllDigits(const uint8_t* s, int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
    }
    return true;
}

}  // namespace

int64_t DataBarBitWriter::Append(uint32_t value, int bits) {
    accumulator = (accumulator << bits) | (value & ((1u << bits) - 1u));
    pendingBits += bits;
    while (pendingBits > 12) {
        if (codewordCount > kDataBarMaxCodewords - 1) return databar::kErrTooLong;
        codewords[codewordCount++] = static_cast<int16_t>((accumulator >> (pendingBits - 12)) & 0xFFF);
        pendingBits -= 12;
        accumulator &= (uint64_t{1} << pendingBits) - 1;
    }
    return 0;
}

int16_t DataBar_Expanded_Compaction_GetData(const uint8_t* data, int64_t& position, int64_t length) {
    const uint8_t b = data[position];
    if (b >= '0' && b <= '9') {
        ++position;
        return static_cast<int16_t>(b - '0');
    }
    if (b == 0x1B) {
        if (position + 1 < length && data[position + 1] == '1') {
            position += 2;
            return kFnc1;
        }
        return -1;
    }
    if (IsAlphanumericOnly(b) || IsIsoOnly(b)) {
        ++position;
        return b;
    }
    return -1;
}

int64_t DataBar_Expanded_SetNumeric(const uint8_t* data, int64_t begin, int64_t end, int64_t length,
                                    DataBarBitWriter& w, bool stacked) {
    for (int64_t pos = begin; pos < end;) {
        const int first = DataBar_Expanded_Compaction_GetData(data, pos, length);
        if (first < 0) return databar::kErrCharacter;
        if (pos < end) {
            const int second = DataBar_Expanded_Compaction_GetData(data, pos, length);
            if (second < 0) return databar::kErrCharacter;
            if (const int64_t rc = w.Append(static_cast<uint32_t>(first * 11 + second + 8), 7)) return rc;
            continue;
        }
        if (first == kFnc1) {
            if (const int64_t rc = w.Append(0, 4)) return rc;
            return w.Append(15, 5);
        }
        // A lone last digit fits in 4 bits only when its codeword is sure to be
        // the symbol's last one; elsewhere a reader would take it for a pair.
        const bool lastCodeword = stacked ? w.codewordCount % 2 == 0 : w.codewordCount >= 2;
        if (w.pendingBits >= 6 && w.pendingBits <= 8 && lastCodeword) {
            return w.Append(static_cast<uint32_t>(first + 1), 4);
        }
        return w.Append(static_cast<uint32_t>(first * 11 + kFnc1 + 8), 7);
    }
    return 0;
}

int64_t DataBar_Expanded_SetISO646(const uint8_t* data, int64_t begin, int64_t end, int64_t length,
                                   DataBarBitWriter& w) {
    return WriteSpan(data, begin, end, length, w, Mode::Iso646);
}

// Characters are read one by one and written late: the pending characters
// [pendingBegin, position) wait until a latch decision fixes their mode. run
// counts the digits at the end of them (in numeric mode all of them, FNC1
// included), plain the characters at the end that are not ISO-only.
int64_t DataBar_Expanded_SetCompactionValue(const uint8_t* data, int64_t length, DataBarBitWriter& w,
                                            bool stacked) {
    if (data == nullptr || length < 0) length = 0;
    Mode mode = Mode::Numeric;
    int64_t pendingBegin = 0;
    int64_t run = 0;
    int64_t plain = 0;
    int64_t pos = 0;

    auto flush = [&](int64_t end, Mode m) -> int64_t {
        int64_t rc = 0;
        switch (m) {
            case Mode::Numeric:
                rc = DataBar_Expanded_SetNumeric(data, pendingBegin, end, length, w, stacked);
                break;
            case Mode::Iso646:
                rc = DataBar_Expanded_SetISO646(data, pendingBegin, end, length, w);
                break;
            case Mode::Alphanumeric:
                rc = WriteSpan(data, pendingBegin, end, length, w, m);
                break;
        }
        pendingBegin = end;
        return rc;
    };
    // Out of numeric mode before an alphanumeric or ISO-only character at
    // `at`: an odd last digit stays pending for the new mode.
    auto leaveNumeric = [&](int64_t at) -> int64_t {
        if (const int64_t rc = flush(run % 2 == 0 ? at : at - 1, Mode::Numeric)) return rc;
        mode = Mode::Alphanumeric;
        return w.Append(0, 4);
    };

    while (pos < length) {
        const int64_t at = pos;
        const int v = DataBar_Expanded_Compaction_GetData(data, pos, length);
        if (v < 0) return databar::kErrCharacter;

        if (v == kFnc1) {
            if (mode != Mode::Numeric) {
                if (run == 0) {
                    if (const int64_t rc = flush(at, mode)) return rc;
                    if (const int64_t rc = w.Append(15, 5)) return rc;
                    mode = Mode::Numeric;
                    pendingBegin = pos;
                    plain = 0;
                    continue;
                }
                if (const int64_t rc = flush(at - run, mode)) return rc;
                if (const int64_t rc = w.Append(0, 3)) return rc;
                mode = Mode::Numeric;
            }
            if (run % 2 == 0 && pos < length) {
                int64_t next = pos;
                const int nv = DataBar_Expanded_Compaction_GetData(data, next, length);
                if (nv < 0 || nv > 9) {
                    // An FNC1 that can pair with no digit goes alone.
                    if (const int64_t rc = flush(at, Mode::Numeric)) return rc;
                    if (const int64_t rc = w.Append(0, 4)) return rc;
                    if (const int64_t rc = w.Append(15, 5)) return rc;
                    pendingBegin = pos;
                    run = 0;
                    plain = 0;
                    continue;
                }
            }
            ++run;
            continue;
        }

        if (v <= 9) {
            ++run;
            ++plain;
        } else if (IsAlphanumericOnly(v)) {
            if (mode == Mode::Numeric) {
                if (const int64_t rc = leaveNumeric(at)) return rc;
            }
            run = 0;
            ++plain;
        } else {
            if (mode == Mode::Numeric) {
                if (const int64_t rc = leaveNumeric(at)) return rc;
            }
            if (mode == Mode::Alphanumeric) {
                if (const int64_t rc = flush(at, Mode::Alphanumeric)) return rc;
                if (const int64_t rc = w.Append(0b00100, 5)) return rc;
            }
            mode = Mode::Iso646;
            run = 0;
            plain = 0;
        }

        if (mode == Mode::Iso646 && run >= 4) {
            const int ahead = pos >= length ? 1 : LookAheadIsPlain(data, pos, length, 6);
            if (ahead < 0) return databar::kErrCharacter;
            if (ahead > 0) {
                if (const int64_t rc = flush(pos - run, Mode::Iso646)) return rc;
                if (const int64_t rc = w.Append(0, 3)) return rc;
                mode = Mode::Numeric;
            }
        } else if (mode == Mode::Iso646 && plain >= 5) {
            const int ahead = pos >= length ? 1 : LookAheadIsPlain(data, pos, length, 5);
            if (ahead < 0) return databar::kErrCharacter;
            if (ahead > 0) {
                if (const int64_t rc = flush(pos - plain, Mode::Iso646)) return rc;
                if (const int64_t rc = w.Append(0b00100, 5)) return rc;
                mode = Mode::Alphanumeric;
            }
        } else if (mode == Mode::Alphanumeric && run >= 6) {
            if (const int64_t rc = flush(pos - run, Mode::Alphanumeric)) return rc;
            if (const int64_t rc = w.Append(0, 3)) return rc;
            mode = Mode::Numeric;
        }
    }

    switch (mode) {
        case Mode::Iso646:
            return flush(length, Mode::Iso646);
        case Mode::Alphanumeric:
            if (run < 4) return flush(length, Mode::Alphanumeric);
            if (const int64_t rc = flush(length - run, Mode::Alphanumeric)) return rc;
            if (const int64_t rc = w.Append(0, 3)) return rc;
            [[fallthrough]];
        case Mode::Numeric:
            if (const int64_t rc = flush(length, Mode::Numeric)) return rc;
            return NumericEndRule(w, stacked);
    }
    return 0;
}

namespace {

enum class Method { General, Gtin, Weight0100, Weight0101, Weight0111, Price01100, Price01101 };

// The pad pattern 00100 repeated, 12 bits from `offset` on.
uint32_t PadBits(int offset, int count) {
    uint32_t bits = 0;
    for (int i = 0; i < count; ++i) bits = (bits << 1) | ((offset + i) % 5 == 2 ? 1u : 0u);
    return bits;
}

}  // namespace

int64_t DataBarExpandedEncodeData(DataBarParam& p, DataBarBitWriter& w) {
    const uint8_t* d = p.data;
    if (d == nullptr && p.length > 0) return -1;
    const int64_t len = p.length > 0 ? p.length : 0;
    const bool stacked = p.variant == 1;
    const bool carried = p.checkDigitMode == 0;

    // Step 1: the GTIN of a leading (01).
    bool haveGtin = false;
    bool padded = false;
    uint8_t gtin[13] = {};
    int64_t restBegin = 0;
    if (len >= 2 && d[0] == '0' && d[1] == '1') {
        if (carried && len < 3) return -1;
        const int64_t n = carried ? len - 1 : len;
        int64_t checkAt = 15;
        if (n < 15) {
            if (AllDigits(d + 2, n - 2)) {
                haveGtin = padded = true;
                for (int64_t i = 2; i < n; ++i) gtin[15 - n + i - 2] = static_cast<uint8_t>(d[i] - '0');
                checkAt = n;
                restBegin = len;
            }
        } else if (AllDigits(d + 2, 13)) {
            haveGtin = true;
            for (int i = 0; i < 13; ++i) gtin[i] = static_cast<uint8_t>(d[2 + i] - '0');
            restBegin = carried ? 16 : 15;
        }
        if (haveGtin) {
            const int check = Gs1CheckDigit(gtin, 13);
            if (carried && d[checkAt] != '0' + check) return databar::kErrCheckDigit;
            p.checkDigit = check;
        }
    }

    // Step 2: the encodation method.
    const uint8_t* rest = d + restBegin;
    const int64_t restLen = len - restBegin;
    auto restStarts = [&](const char* prefix) {
        for (int i = 0; prefix[i] != '\0'; ++i) {
            if (i >= restLen || rest[i] != static_cast<uint8_t>(prefix[i])) return false;
        }
        return true;
    };
    Method method = Method::Gtin;
    int compressedCode = 0;  // the 7 method bits of 0111xxx
    bool hasDate = false;
    if (!haveGtin) {
        method = Method::General;
    } else if (padded || restLen == 0) {
        method = Method::Gtin;
    } else if (gtin[0] != 9 || rest[0] != '3' || !AllDigits(rest + 1, restLen - 1)) {
        method = Method::Gtin;
    } else if (restLen == 18 && (restStarts("310") || restStarts("320"))) {
        const int dateAi = rest[11] - '0';
        if (ReadNumber(rest + 4, 6) <= 99999 && rest[10] == '1' && dateAi % 2 == 1 && dateAi <= 7) {
            method = Method::Weight0111;
            compressedCode = 0b0111000 + (dateAi - 1) + (rest[1] == '2' ? 1 : 0);
            hasDate = true;
        }
    } else if (restLen == 10 && restStarts("3103")) {
        const int64_t weight = ReadNumber(rest + 4, 6);
        if (weight <= 99999) {
            method = weight > 32767 ? Method::Weight0111 : Method::Weight0100;
            compressedCode = 0b0111000;
        }
    } else if (restLen == 10 && (restStarts("3202") || restStarts("3203"))) {
        const int64_t weight = ReadNumber(rest + 4, 6);
        if (weight <= 99999) {
            const bool fits = rest[3] == '2' ? weight < 10000 : weight <= 22767;
            method = fits ? Method::Weight0101 : Method::Weight0111;
            compressedCode = 0b0111001;
        }
    } else if (restLen < 5) {
        method = Method::Gtin;
    } else if (restStarts("392") && rest[3] <= '3') {
        method = Method::Price01100;
    } else if (restLen > 7 && restStarts("393") && rest[3] <= '3') {
        method = Method::Price01101;
    }

    // Step 3: header and fixed fields, then the general-purpose field.
    auto gtinTail = [&]() -> int64_t {
        for (int g = 0; g < 4; ++g) {
            const uint32_t v = gtin[1 + 3 * g] * 100u + gtin[2 + 3 * g] * 10u + gtin[3 + 3 * g];
            if (const int64_t rc = w.Append(v, 10)) return rc;
        }
        return 0;
    };
    int vlsShift = -1;  // bit position of the second variable-length bit in codeword 0
    int64_t rc = 0;
    const uint8_t* field = nullptr;
    int64_t fieldLen = 0;
    switch (method) {
        case Method::General:
            rc = w.Append(0b00000, 5);
            vlsShift = 7;
            field = d;
            fieldLen = len;
            break;
        case Method::Gtin:
            if (!(rc = w.Append(0b0100, 4)) && !(rc = w.Append(gtin[0], 4))) rc = gtinTail();
            vlsShift = 8;
            field = rest;
            fieldLen = restLen;
            break;
        case Method::Weight0100:
        case Method::Weight0101: {
            const int64_t weight = ReadNumber(rest + 4, 6);
            const int64_t value = (method == Method::Weight0101 && rest[3] == '3') ? weight + 10000 : weight;
            if (!(rc = w.Append(method == Method::Weight0100 ? 0b00100 : 0b00101, 5)) && !(rc = gtinTail())) {
                rc = w.Append(static_cast<uint32_t>(value), 15);
            }
            break;
        }
        case Method::Weight0111: {
            const int64_t weight = (rest[3] - '0') * int64_t{100000} + ReadNumber(rest + 4, 6);
            int64_t date = 38400;
            if (hasDate) {
                const int64_t yy = ReadNumber(rest + 12, 2);
                const int64_t mm = ReadNumber(rest + 14, 2);
                const int64_t dd = ReadNumber(rest + 16, 2);
                // Month 00 or day above 31 would be written as another valid date.
                if (mm < 1 || mm > 12 || dd > 31) return databar::kErrDate;
                date = yy * 384 + (mm - 1) * 32 + dd;
            }
            if (!(rc = w.Append(static_cast<uint32_t>(compressedCode), 8)) && !(rc = gtinTail()) &&
                !(rc = w.Append(static_cast<uint32_t>(weight), 20))) {
                rc = w.Append(static_cast<uint32_t>(date), 16);
            }
            break;
        }
        case Method::Price01100:
        case Method::Price01101:
            rc = w.Append(method == Method::Price01100 ? 0b00110000 : 0b00110100, 8);
            if (!rc) rc = gtinTail();
            if (!rc) rc = w.Append(static_cast<uint32_t>(rest[3] - '0'), 2);
            if (!rc && method == Method::Price01101)
                rc = w.Append(static_cast<uint32_t>(ReadNumber(rest + 4, 3)), 10);
            vlsShift = 4;
            field = rest + (method == Method::Price01100 ? 4 : 7);
            fieldLen = restLen - (method == Method::Price01100 ? 4 : 7);
            break;
    }
    if (rc) return rc;
    if (vlsShift >= 0) {
        if (const int64_t frc = DataBar_Expanded_SetCompactionValue(field, fieldLen, w, stacked)) return frc;
    }

    // Step 5: last codeword, padding, variable-length bits and linkage.
    int padOffset = 0;
    if (w.pendingBits > 0) {
        if (w.codewordCount > kDataBarMaxCodewords - 1) return databar::kErrTooLong;
        const int fill = 12 - w.pendingBits;
        const uint64_t value = (w.accumulator << fill) | PadBits(0, fill);
        w.codewords[w.codewordCount++] = static_cast<int16_t>(value & 0xFFF);
        padOffset = fill;
        w.pendingBits = 0;
        w.accumulator = 0;
    }
    // A symbol has at least three data characters (a lone one would need a
    // negative check value), and a stacked one an odd number.
    while (w.codewordCount < 3 || (stacked && w.codewordCount % 2 == 0)) {
        if (w.codewordCount > kDataBarMaxCodewords - 1) return databar::kErrTooLong;
        w.codewords[w.codewordCount++] = static_cast<int16_t>(PadBits(padOffset, 12));
        padOffset += 12;
    }
    if (vlsShift >= 0) {
        if (w.codewordCount % 2 == 0) w.codewords[0] = static_cast<int16_t>(w.codewords[0] | (2 << vlsShift));
        if (w.codewordCount >= 14) w.codewords[0] = static_cast<int16_t>(w.codewords[0] | (1 << vlsShift));
    }
    if (p.linkage != 0) w.codewords[0] = static_cast<int16_t>(w.codewords[0] | 2048);
    return 0;
}

}  // namespace ngxcore
