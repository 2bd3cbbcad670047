/*
 * Encodes a field of digits, letters, punctuation and FNC1 into a bit stream, switching between
 * numeric, alphanumeric and ISO 646 modes. Encode walks the data once and holds characters back
 * until their mode is settled; then a span goes to the numeric pair writer or the one-character
 * writer, and both append to the shared writer w_. Pending characters of the old mode have to be
 * written before a latch is appended, since a reader applies the latch from that point on. The
 * first non-zero code from a write is returned at once.
 */
#include "barcode/common/Gs1GeneralPurposeField.h"

namespace ngxcore {

namespace {

// The punctuation of ISO/IEC 646 mode, valued 232 onward in this order.
constexpr char kIsoPunctuation[] = "!\"%&'()*+,-./:;<=>?_ ";

}  // namespace

bool Gs1GeneralPurposeField::IsAlphanumericOnly(int v) {
    return (v >= 'A' && v <= 'Z') || v == '*' || v == ',' || v == '-' || v == '.' || v == '/';
}

bool Gs1GeneralPurposeField::IsIsoOnly(int v) {
    return (v >= 'a' && v <= 'z') || v == ' ' || v == '!' || v == '"' || (v >= 0x25 && v <= 0x29) ||
           v == '+' || (v >= 0x3A && v <= 0x3F) || v == '_';
}

// Reads one character and moves position past it, by two bytes for FNC1, which is an escape
// followed by '1'. Digits come back as 0 to 9, not as character codes, which is why callers test v
// <= 9. On -1 position has not moved. The caller must ensure position < length.
int16_t Gs1GeneralPurposeField::Character(const uint8_t* data, int64_t& position, int64_t length) {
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

// Digits and FNC1 have the same 5-bit codes in both modes: 0 is 5, 9 is 14 and FNC1 is 15. Letters
// differ: A is 65 - 33 = 32 in 6 bits, or 65 - 1 = 64 in 7 bits in ISO 646 mode.
int64_t Gs1GeneralPurposeField::WriteCharacter(int v, Gs1FieldMode mode) {
    if (v <= 9) return w_.Append(static_cast<uint32_t>(v + 5), 5);
    if (v == kFnc1) return w_.Append(0b01111, 5);
    if (mode == Gs1FieldMode::Alphanumeric) {
        if (v >= 'A' && v <= 'Z') return w_.Append(static_cast<uint32_t>(v - 33), 6);
        for (int i = 0; i < 5; ++i)
            if ("*,-./"[i] == v) return w_.Append(static_cast<uint32_t>(58 + i), 6);
        return rules_.invalidCharacter;
    }
    if (v >= 'A' && v <= 'Z') return w_.Append(static_cast<uint32_t>(v - 1), 7);
    if (v >= 'a' && v <= 'z') return w_.Append(static_cast<uint32_t>(v - 7), 7);
    for (int i = 0; kIsoPunctuation[i] != '\0'; ++i)
        if (kIsoPunctuation[i] == v) return w_.Append(static_cast<uint32_t>(232 + i), 8);
    return rules_.invalidCharacter;
}

int64_t Gs1GeneralPurposeField::WriteSpan(const uint8_t* data, int64_t begin, int64_t end, int64_t length,
                                          Gs1FieldMode mode) {
    for (int64_t pos = begin; pos < end;) {
        const int v = Character(data, pos, length);
        if (v < 0) return rules_.invalidCharacter;
        if (const int64_t rc = WriteCharacter(v, mode)) return rc;
    }
    return 0;
}

int64_t Gs1GeneralPurposeField::WriteNumeric(const uint8_t* data, int64_t begin, int64_t end,
                                             int64_t length) {
    for (int64_t pos = begin; pos < end;) {
        const int first = Character(data, pos, length);
        if (first < 0) return rules_.invalidCharacter;
        if (pos < end) {
            const int second = Character(data, pos, length);
            if (second < 0) return rules_.invalidCharacter;
            // The added 8 keeps the top four of the 7 bits from all being zero, as four zero bits
            // mean leaving numeric mode. The pair 1, 2 gives 11 + 2 + 8 = 21.
            if (const int64_t rc = w_.Append(static_cast<uint32_t>(first * 11 + second + 8), 7)) return rc;
            continue;
        }
        // An FNC1 left over at the end is written as a latch to alphanumeric and the FNC1 code
        // there, which returns the reader to numeric mode.
        if (first == kFnc1) {
            if (const int64_t rc = w_.Append(0, 4)) return rc;
            return w_.Append(0b01111, 5);
        }
        // A reader takes 4 bits for a lone digit only where nothing can follow
        // them; elsewhere the digit is paired with FNC1.
        bool shortForm = false;
        if (const int64_t rc = w_.LoneDigitShortForm(shortForm)) return rc;
        // The digit is sent plus one, so 0 becomes 0001 and not the latch 0000.
        if (shortForm) return w_.Append(static_cast<uint32_t>(first + 1), 4);
        return w_.Append(static_cast<uint32_t>(first * 11 + kFnc1 + 8), 7);
    }
    return 0;
}

// 1 when the `count` characters after position hold no ISO-only character,
// 0 when one is or the field ends first (with latchOnShortLookAhead: unless
// the field ends), -1 for an invalid character.
int Gs1GeneralPurposeField::LookAhead(const uint8_t* data, int64_t position, int64_t length,
                                      int count) const {
    for (int k = 0; k < count; ++k) {
        if (position >= length) return rules_.latchOnShortLookAhead ? 1 : 0;
        const int v = Character(data, position, length);
        if (v < 0) return -1;
        // Character has already moved position, so position >= length means that the ISO-only
        // character is the last of the field.
        if (IsIsoOnly(v)) return rules_.latchOnShortLookAhead && position >= length ? 1 : 0;
    }
    return 1;
}

// Characters are read one by one and written late: the pending characters
// [pendingBegin, position) wait until a latch decision fixes their mode. run
// counts the digits at the end of them (in numeric mode all of them, FNC1
// included), plain the characters at the end that are not ISO-only.
int64_t Gs1GeneralPurposeField::Encode(const uint8_t* data, int64_t length, Gs1FieldMode start) {
    // A null or negative-length field counts as empty and still reaches the writer's end call
    // below.
    if (data == nullptr || length < 0) length = 0;
    Gs1FieldMode mode = start;
    int64_t pendingBegin = 0;
    int64_t run = 0;
    int64_t plain = 0;
    int64_t pos = 0;

    auto flush = [&](int64_t end, Gs1FieldMode m) -> int64_t {
        const int64_t rc = m == Gs1FieldMode::Numeric ? WriteNumeric(data, pendingBegin, end, length)
                                                      : WriteSpan(data, pendingBegin, end, length, m);
        pendingBegin = end;
        return rc;
    };
    // Out of numeric mode before an alphanumeric or ISO-only character at
    // `at`: an odd last digit stays pending for the new mode.
    auto leaveNumeric = [&](int64_t at) -> int64_t {
        // An odd run ends in a one-byte digit here, because an FNC1 that opens a pair is counted
        // only when a digit follows or the field ends; at - 1 therefore never cuts an FNC1 in two.
        if (const int64_t rc = flush(run % 2 == 0 ? at : at - 1, Gs1FieldMode::Numeric)) return rc;
        mode = Gs1FieldMode::Alphanumeric;
        return w_.Append(0, 4);
    };

    while (pos < length) {
        const int64_t at = pos;
        const int v = Character(data, pos, length);
        if (v < 0) return rules_.invalidCharacter;

        if (v == kFnc1) {
            if (mode != Gs1FieldMode::Numeric) {
                if (run == 0 || !rules_.latchDigitsBeforeFnc1) {
                    // FNC1 itself returns to numeric mode: no latch before it.
                    if (const int64_t rc = flush(at, mode)) return rc;
                    if (const int64_t rc = w_.Append(0b01111, 5)) return rc;
                    mode = Gs1FieldMode::Numeric;
                    pendingBegin = pos;
                    run = plain = 0;
                    continue;
                }
                // Outside numeric mode run counts digits alone, one byte each, so at - run is
                // where they start. They stay pending and are paired in numeric mode together with
                // the FNC1.
                if (const int64_t rc = flush(at - run, mode)) return rc;
                if (const int64_t rc = w_.Append(0, 3)) return rc;
                mode = Gs1FieldMode::Numeric;
            }
            if (run % 2 == 0 && pos < length) {
                // The peek uses a copy of pos, so the next turn of the loop still reads that
                // character and reports it if it is invalid.
                int64_t next = pos;
                const int nv = Character(data, next, length);
                if (nv < 0 || nv > 9) {
                    // An FNC1 that can pair with no digit goes alone.
                    if (const int64_t rc = flush(at, Gs1FieldMode::Numeric)) return rc;
                    if (const int64_t rc = w_.Append(0, 4)) return rc;
                    if (const int64_t rc = w_.Append(0b01111, 5)) return rc;
                    pendingBegin = pos;
                    run = plain = 0;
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
            if (mode == Gs1FieldMode::Numeric) {
                if (const int64_t rc = leaveNumeric(at)) return rc;
            }
            run = 0;
            ++plain;
        } else {
            if (mode == Gs1FieldMode::Numeric) {
                if (const int64_t rc = leaveNumeric(at)) return rc;
            }
            // Numeric reaches ISO 646 by way of alphanumeric. For 123a in numeric mode, the pair
            // 12 is written, then 0000, then 3 in 5 bits, then 00100; the a stays pending.
            if (mode == Gs1FieldMode::Alphanumeric) {
                if (const int64_t rc = flush(at, Gs1FieldMode::Alphanumeric)) return rc;
                if (const int64_t rc = w_.Append(0b00100, 5)) return rc;
            }
            mode = Gs1FieldMode::Iso646;
            run = plain = 0;
        }

        // Digits are tested first and also count in plain, so a run of four or more blocks the
        // alphanumeric latch even when the look-ahead declines. In ab1234 the field ends after the
        // fourth digit, so ab is written, then 000, and 1234 waits in numeric mode.
        if (mode == Gs1FieldMode::Iso646 && run >= 4) {
            const int ahead = pos >= length ? 1 : LookAhead(data, pos, length, 6);
            if (ahead < 0) return rules_.invalidCharacter;
            if (ahead > 0) {
                if (const int64_t rc = flush(pos - run, Gs1FieldMode::Iso646)) return rc;
                if (const int64_t rc = w_.Append(0, 3)) return rc;
                mode = Gs1FieldMode::Numeric;
            }
        } else if (mode == Gs1FieldMode::Iso646 && plain >= 5) {
            const int ahead = pos >= length ? 1 : LookAhead(data, pos, length, 5);
            if (ahead < 0) return rules_.invalidCharacter;
            if (ahead > 0) {
                if (const int64_t rc = flush(pos - plain, Gs1FieldMode::Iso646)) return rc;
                if (const int64_t rc = w_.Append(0b00100, 5)) return rc;
                mode = Gs1FieldMode::Alphanumeric;
            }
        } else if (mode == Gs1FieldMode::Alphanumeric && run >= 6) {
            if (const int64_t rc = flush(pos - run, Gs1FieldMode::Alphanumeric)) return rc;
            if (const int64_t rc = w_.Append(0, 3)) return rc;
            mode = Gs1FieldMode::Numeric;
        }
    }

    switch (mode) {
        case Gs1FieldMode::Iso646:
            if (const int64_t rc = flush(length, Gs1FieldMode::Iso646)) return rc;
            return w_.EndInOtherMode();
        case Gs1FieldMode::Alphanumeric:
            // At the end four digits are enough rather than six: 3 latch bits and two 7-bit pairs
            // make 17 bits, against 4 * 5 = 20.
            if (run < 4) {
                if (const int64_t rc = flush(length, Gs1FieldMode::Alphanumeric)) return rc;
                return w_.EndInOtherMode();
            }
            if (const int64_t rc = flush(length - run, Gs1FieldMode::Alphanumeric)) return rc;
            if (const int64_t rc = w_.Append(0, 3)) return rc;
            [[fallthrough]];
        case Gs1FieldMode::Numeric:
            if (const int64_t rc = flush(length, Gs1FieldMode::Numeric)) return rc;
            return w_.EndInNumericMode();
    }
    return 0;
}

}  // namespace ngxcore
