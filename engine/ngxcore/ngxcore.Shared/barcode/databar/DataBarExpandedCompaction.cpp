/*
 * Packs an element string into 12-bit codewords through one bit stream. DataBarExpandedEncodeData
 * takes a leading GTIN, picks a method by the fields after it, writes header and fixed fields, and
 * hands what is left to the general-purpose field. That field writes through ExpandedFieldWriter
 * into the same DataBarBitWriter, so its end rules see how full the current codeword is. The
 * writer has to start empty, and the length and linkage bits of codeword 0 are set last, once the
 * codeword count is known.
 */
#include "barcode/databar/DataBarExpandedCompaction.h"

#include "barcode/common/Gs1CheckDigit.h"
#include "barcode/common/Gs1GeneralPurposeField.h"

namespace ngxcore {

namespace {

constexpr Gs1FieldRules kFieldRules{.invalidCharacter = databar::kErrCharacter,
                                    .latchDigitsBeforeFnc1 = true,
                                    .latchOnShortLookAhead = false};

// The field's side of DataBar Expanded: 12-bit codewords, whose count (and
// parity, when stacked) decides how a numeric field may end.
class ExpandedFieldWriter : public Gs1FieldWriter {
public:
    ExpandedFieldWriter(DataBarBitWriter& w, bool stacked) : w_(w), stacked_(stacked) {}

    int64_t Append(uint32_t value, int bits) override { return w_.Append(value, bits); }

    // 4 to 6 bits left in the current codeword, and that codeword sure to be
    // the symbol's last.
    int64_t LoneDigitShortForm(bool& shortForm) override {
        // A stacked symbol needs an odd number of codewords: with two complete, the current third
        // can be the last, but with three complete a fifth must follow. Unstacked, the minimum of
        // three is met once two are complete.
        const bool lastCodeword = stacked_ ? w_.codewordCount % 2 == 0 : w_.codewordCount >= 2;
        shortForm = w_.pendingBits >= 6 && w_.pendingBits <= 8 && lastCodeword;
        return 0;
    }

    // 0000 where the symbol goes on after this codeword, else zeros up to the
    // codeword's end.
    int64_t EndInNumericMode() override {
        const int r = 12 - w_.pendingBits;
        const int complete = w_.codewordCount;
        // The short ending stays inside the codeword: unstacked, with three complete and 10 bits
        // pending, two zeros close the fourth. The full 0000 may run over into the next codeword,
        // but only where that one has to exist anyway.
        if (r >= 5 || complete < 2 || (stacked_ && complete % 2 == 1)) return w_.Append(0, 4);
        return r > 0 ? w_.Append(0, r) : 0;
    }

    int64_t EndInOtherMode() override { return 0; }

private:
    DataBarBitWriter& w_;
    bool stacked_;
};

// Checks nothing: the caller must have made sure that the bytes exist and are digits.
int64_t ReadNumber(const uint8_t* s, int digits) {
    int64_t v = 0;
    for (int i = 0; i < digits; ++i) v = v * 10 + (s[i] - '0');
    return v;
}

// True for a count of zero, so 01 with no digits after it passes as a GTIN of zeros.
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
    // A full codeword is held back until more bits come: 10 pending plus 7 send out 12 and keep 5,
    // but 10 plus 2 stay as 12. The end rules rely on this to see a full codeword as having no
    // bits left.
    while (pendingBits > 12) {
        if (codewordCount > kDataBarMaxCodewords - 1) return databar::kErrTooLong;
        codewords[codewordCount++] = static_cast<int16_t>((accumulator >> (pendingBits - 12)) & 0xFFF);
        pendingBits -= 12;
        accumulator &= (uint64_t{1} << pendingBits) - 1;
    }
    return 0;
}

int16_t DataBar_Expanded_Compaction_GetData(const uint8_t* data, int64_t& position, int64_t length) {
    return Gs1GeneralPurposeField::Character(data, position, length);
}

int64_t DataBar_Expanded_SetNumeric(const uint8_t* data, int64_t begin, int64_t end, int64_t length,
                                    DataBarBitWriter& w, bool stacked) {
    ExpandedFieldWriter writer(w, stacked);
    return Gs1GeneralPurposeField(writer, kFieldRules).WriteNumeric(data, begin, end, length);
}

int64_t DataBar_Expanded_SetISO646(const uint8_t* data, int64_t begin, int64_t end, int64_t length,
                                   DataBarBitWriter& w) {
    ExpandedFieldWriter writer(w, false);
    return Gs1GeneralPurposeField(writer, kFieldRules)
        .WriteSpan(data, begin, end, length, Gs1FieldMode::Iso646);
}

int64_t DataBar_Expanded_SetCompactionValue(const uint8_t* data, int64_t length, DataBarBitWriter& w,
                                            bool stacked) {
    ExpandedFieldWriter writer(w, stacked);
    return Gs1GeneralPurposeField(writer, kFieldRules).Encode(data, length, Gs1FieldMode::Numeric);
}

namespace {

// The digits in a name are the method bits written after the linkage bit; 0111 is followed by
// three more for the weight unit and the kind of date.
enum class Method { General, Gtin, Weight0100, Weight0101, Weight0111, Price01100, Price01101 };

// The pad pattern 00100 repeated, 12 bits from `offset` on.
uint32_t PadBits(int offset, int count) {
    // The offset carries the pattern across codewords: after a fill of 3 bits, 001, the next
    // codeword starts at offset 3 with 00 and then 00100 anew.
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
    // By length, as for the other families: (01) is a field of 14 digits, so a
    // fourteenth digit is the check digit itself and only 13 ask for one.
    const bool carried =
        p.checkDigitMode == 0 || (p.checkDigitMode == 2 && len >= 16 && d[0] == '0' && d[1] == '1' && AllDigits(d + 2, 14));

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
                // Right-aligned: with a carried check digit and length 10, n is 9, bytes 2 to 8
                // land in gtin[6] to gtin[12], and the check digit is d[9].
                for (int64_t i = 2; i < n; ++i) gtin[15 - n + i - 2] = static_cast<uint8_t>(d[i] - '0');
                checkAt = n;
                restBegin = len;
            }
        } else if (AllDigits(d + 2, 13)) {
            haveGtin = true;
            for (int i = 0; i < 13; ++i) gtin[i] = static_cast<uint8_t>(d[2 + i] - '0');
            restBegin = carried ? 16 : 15;
            // (01) has a fixed length: an FNC1 after it ends nothing, and
            // writing it would give the GTIN given without its check digit
            // another symbol than the same GTIN with it.
            if (restBegin + 1 < len && d[restBegin] == 0x1B && d[restBegin + 1] == '1') restBegin += 2;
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
    // A branch whose inner test fails leaves this default in place, and its fields then go to the
    // general-purpose field after the GTIN.
    Method method = Method::Gtin;
    int compressedCode = 0;  // the 7 method bits of 0111xxx
    bool hasDate = false;
    if (!haveGtin) {
        method = Method::General;
    } else if (padded || restLen == 0) {
        // The weight and price methods do not write the first GTIN digit, so it has to be 9, and
        // they read what follows as numbers, so a letter or FNC1 there rules them out.
        method = Method::Gtin;
    } else if (gtin[0] != 9 || rest[0] != '3' || !AllDigits(rest + 1, restLen - 1)) {
        method = Method::Gtin;
    } else if (restLen == 18 && (restStarts("310") || restStarts("320"))) {
        const int dateAi = rest[11] - '0';
        if (ReadNumber(rest + 4, 6) <= 99999 && rest[10] == '1' && dateAi % 2 == 1 && dateAi <= 7) {
            method = Method::Weight0111;
            // The date digits 1, 3, 5, 7 add 0, 2, 4, 6 and a 320 weight adds 1: 320 with date
            // field 15 gives 56 + 4 + 1 = 61, or 0111101.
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
            // Both share one 15-bit value: 3202 takes 0 to 9999 and 3203 is stored with 10000
            // added, so its limit is 22767, giving 32767.
            const bool fits = rest[3] == '2' ? weight < 10000 : weight <= 22767;
            method = fits ? Method::Weight0101 : Method::Weight0111;
            compressedCode = 0b0111001;
        }
    } else if (restLen < 5) {
        // The tests below read rest[3] and need at least one price digit after it.
        method = Method::Gtin;
    } else if (restStarts("392") && rest[3] <= '3') {
        method = Method::Price01100;
    } else if (restLen > 7 && restStarts("393") && rest[3] <= '3') {
        // Four bytes of identifier and three of currency must leave at least one for the price.
        method = Method::Price01101;
    }

    // Step 3: header and fixed fields, then the general-purpose field.
    auto gtinTail = [&]() -> int64_t {
        // Four groups of three digits, each at most 999 and so 10 bits; gtin[0] is left to the
        // caller.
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
            // Each header starts with a 0 in the linkage bit's place, bit 11 of codeword 0. Here
            // two method bits follow, then the two length bits, 8 and 7.
            rc = w.Append(0b00000, 5);
            vlsShift = 7;
            field = d;
            fieldLen = len;
            break;
        case Method::Gtin:
            // 4 + 4 + 40 bits are exactly four codewords, so with nothing after the GTIN an
            // unstacked symbol ends there, while a stacked one goes on to a fifth.
            if (!(rc = w.Append(0b0100, 4)) && !(rc = w.Append(gtin[0], 4))) rc = gtinTail();
            vlsShift = 8;
            field = rest;
            fieldLen = restLen;
            break;
        case Method::Weight0100:
        case Method::Weight0101: {
            const int64_t weight = ReadNumber(rest + 4, 6);
            const int64_t value = (method == Method::Weight0101 && rest[3] == '3') ? weight + 10000 : weight;
            // 5 + 40 + 15 bits fill five codewords, an odd count that needs no padding when
            // stacked.
            if (!(rc = w.Append(method == Method::Weight0100 ? 0b00100 : 0b00101, 5)) && !(rc = gtinTail())) {
                rc = w.Append(static_cast<uint32_t>(value), 15);
            }
            break;
        }
        case Method::Weight0111: {
            // The decimal-point digit replaces the weight's leading zero, which the 99999 limit
            // guarantees: 3103 with 040000 becomes 340000.
            const int64_t weight = (rest[3] - '0') * int64_t{100000} + ReadNumber(rest + 4, 6);
            // One above the highest date value, 99 * 384 + 11 * 32 + 31 = 38399, so it can stand
            // for no date.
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
        // A codeword held back full gets a fill of 0 and is stored as it is.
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
        // The first length bit marks an even codeword count, the second a count of 14 or more: an
        // unstacked GTIN alone has four codewords and sets 2 << 8, bit 9.
        if (w.codewordCount % 2 == 0) w.codewords[0] = static_cast<int16_t>(w.codewords[0] | (2 << vlsShift));
        if (w.codewordCount >= 14) w.codewords[0] = static_cast<int16_t>(w.codewords[0] | (1 << vlsShift));
    }
    if (p.linkage != 0) w.codewords[0] = static_cast<int16_t>(w.codewords[0] | 2048);
    return 0;
}

}  // namespace ngxcore
