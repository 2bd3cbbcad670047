/*
 * Turns the composite element string into a bit string and delivers it as codewords or bytes.
 * CompactComponent picks the encodation method from the leading characters, writes its fixed
 * fields into a CompositeBitWriter and hands the remaining characters to Gs1GeneralPurposeField.
 * That field writes through ComponentFieldWriter, which shares the same bit writer and, with the
 * rows left open, settles the size and limit at the field's end. Padding and conversion come last
 * because they depend on that limit. SetNumeric and SetISO646 run the same field code on a span of
 * characters.
 */
#include "barcode/composite/CompositeCompaction.h"

#include "barcode/common/Gs1GeneralPurposeField.h"
#include "barcode/composite/CompositeBitWriter.h"

#include <array>
#include <cstddef>
#include <new>

namespace gs1composite {

using ngxcore::Gs1FieldMode;
using ngxcore::Gs1FieldRules;
using ngxcore::Gs1FieldWriter;
using ngxcore::Gs1GeneralPurposeField;

namespace {

// The searches below take the first entry that is large enough, so the rising order is what makes
// it the smallest. The {0, 0} entry is their only stop.
constexpr SizePair kCcA2[] = {{5, 59}, {6, 78}, {7, 88}, {8, 108}, {9, 118}, {10, 138}, {12, 167}, {0, 0}};
constexpr SizePair kCcA3[] = {{4, 78}, {5, 98}, {6, 118}, {7, 138}, {8, 167}, {0, 0}};
constexpr SizePair kCcA4[] = {{3, 78}, {4, 108}, {5, 138}, {6, 167}, {7, 197}, {0, 0}};
constexpr SizePair kCcB2[] = {{8, 56},   {11, 104}, {14, 160}, {17, 208},
                              {20, 256}, {23, 296}, {26, 336}, {0, 0}};
constexpr SizePair kCcB3[] = {{6, 32},   {8, 72},   {10, 112}, {12, 152}, {15, 208}, {20, 304},
                              {26, 416}, {32, 536}, {38, 648}, {44, 768}, {0, 0}};
constexpr SizePair kCcB4[] = {{4, 56},   {6, 96},   {8, 152},  {10, 208},  {12, 264},  {15, 352},
                              {20, 496}, {26, 672}, {32, 840}, {38, 1016}, {44, 1184}, {0, 0}};

// CC-C is bounded only by the buffer a component starts with.
constexpr int64_t kCcCBits = CompositeBitWriter::kInitialBytes * 8;

// 2^k in seven base-928 digits, most significant first.
using Power928Table = std::array<std::array<uint16_t, 7>, 69>;
// Each row doubles the one before, from the last digit up with a carry. Row 9 ends in 512;
// doubled, 1024 is 1 * 928 + 96, so row 10 ends in 1, 96. Rows 0 to 68 cover the bit weights of
// one 69-bit group.
constexpr Power928Table BuildPower928() {
    Power928Table t{};
    t[0][6] = 1;
    for (size_t k = 1; k < t.size(); ++k) {
        uint32_t carry = 0;
        for (size_t i = 7; i-- > 0;) {
            const uint32_t v = t[k - 1][i] * 2u + carry;
            t[k][i] = static_cast<uint16_t>(v % 928);
            carry = v / 928;
        }
    }
    return t;
}
constexpr Power928Table usPower928 = BuildPower928();

constexpr Gs1FieldRules kFieldRules{
    .invalidCharacter = kErrCharacter, .latchDigitsBeforeFnc1 = false, .latchOnShortLookAhead = true};

bool IsDigit(uint8_t b) {
    return b >= '0' && b <= '9';
}
bool IsUpper(uint8_t b) {
    return b >= 'A' && b <= 'Z';
}
bool IsAlphanumericPunctuation(int v) {
    return v == '*' || v == ',' || v == '-' || v == '.' || v == '/';
}

// The field's side of a composite component: a bit limit, and the component
// size, which the field's end chooses when the caller left the rows open.
class ComponentFieldWriter : public Gs1FieldWriter {
public:
    ComponentFieldWriter(CompositeBitWriter& w, int16_t type, const SizePair* sizes, int16_t requestedRows)
        : w_(w), type_(type), sizes_(sizes), requestedRows_(requestedRows) {}

    int16_t chosenRows() const { return chosenRows_; }

    int64_t Append(uint32_t value, int bits) override { return w_.SetBit(value, bits); }

    // Only where the component ends right after the digit, so that a reader
    // cannot take it for a pair.
    int64_t LoneDigitShortForm(bool& shortForm) override {
        // The short form takes 4 bits and a pair takes 7, so it is allowed with 4 to 6 bits of
        // room. For CC-C it stays off.
        shortForm = false;
        if (type_ == kTypeCcC) return 0;
        int64_t size = w_.limit();
        if (requestedRows_ == 0) {
            // With the rows open, the size is looked up as if the 4 bits were already written. In
            // CC-A with 4 columns, 73 used bits need 77, so the 78-bit size leaves room 5 and the
            // short form applies; 75 used bits need 79, so the size becomes 108, room is 33 and it
            // does not.
            const SizePair* p = sizes_;
            while (p->rows != 0 && p->maxBits < w_.used() + 4) ++p;
            if (p->rows == 0) return kErrNoFit;
            size = p->maxBits;
        }
        const int64_t room = size - w_.used();
        shortForm = room >= 4 && room <= 6;
        return 0;
    }

    int64_t EndInNumericMode() override {
        // The size has to be settled first, because the room is measured against the limit it
        // sets.
        if (const int64_t rc = EndInOtherMode()) return rc;
        const int64_t room = w_.limit() - w_.used();
        // Four zero bits are the latch from numeric to alphanumeric mode. Where fewer than four
        // bits are left, the zeros are cut to the room, and with no room nothing is written.
        if (room >= 4) return w_.SetBit(0, 4);
        return room > 0 ? w_.SetBit(0, static_cast<int>(room)) : 0;
    }

    // Sets the limit for the end of the bit string and, with the rows left
    // open, chooses the smallest size that holds it.
    int64_t EndInOtherMode() override {
        const int64_t used = w_.used();
        if (type_ == kTypeCcC) {
            // CC-C has no size table here, so its limit becomes the next whole byte: 69 used bits
            // give 72.
            const int64_t limit = (used + 7) / 8 * 8;
            if (limit > kCcCBits) return kErrNoFit;
            w_.setLimit(limit);
            return 0;
        }
        // A requested row count already had its limit set by CompactComponent, which also reports
        // those rows itself; chosenRows_ then stays 0.
        if (requestedRows_ != 0) return 0;
        const SizePair* p = sizes_;
        while (p->rows != 0 && p->maxBits < used) ++p;
        if (p->rows == 0) return kErrNoFit;
        w_.setLimit(p->maxBits);
        chosenRows_ = p->rows;
        return 0;
    }

private:
    CompositeBitWriter& w_;
    int16_t type_;
    const SizePair* sizes_;
    int16_t requestedRows_;
    int16_t chosenRows_ = 0;
};

bool AllDigits(const uint8_t* s, int64_t n) {
    for (int64_t i = 0; i < n; ++i)
        if (!IsDigit(s[i])) return false;
    return true;
}

int TwoDigits(const uint8_t* s) {
    return (s[0] - '0') * 10 + (s[1] - '0');
}

bool StartsWith(const uint8_t* d, int64_t len, int64_t at, const char* text) {
    for (int64_t i = 0; text[i] != '\0'; ++i)
        if (at + i >= len || d[at + i] != static_cast<uint8_t>(text[i])) return false;
    return true;
}

enum class Method { General, LotNumber, Date, Ai90 };

// Method 11, the data of application identifier 90: what the test of the
// method found out about it.
struct Ai90 {
    int digits = 0;      // of the number before the letter
    int64_t letter = 0;  // index of the letter
    int64_t fnc1 = -1;   // index of the FNC1 that ends the look, -1 none
    int modeField = 0;   // 0 alphanumeric, 2 numeric (10), 3 alpha (11)
    int nextAi = 0;      // 0 none, 2 "21" (10), 3 "8004" (11)
};

// Method 11 applies, or not; -1 for an invalid character in its look.
int TestAi90(const uint8_t* d, int64_t len, Ai90& ai) {
    // The number after 90 may not start with a zero.
    if (len < 3 || !StartsWith(d, len, 0, "90") || d[2] == '0') return 0;
    if (len >= 5 && AllDigits(d + 2, 3)) return 0;
    while (ai.digits < 2 && 2 + ai.digits < len && IsDigit(d[2 + ai.digits])) ++ai.digits;
    // For "9012A" digits is 2 and letter is 4; for "90A" the number is absent, digits is 0 and
    // letter is 2.
    ai.letter = 2 + ai.digits;
    if (ai.letter >= len || !IsUpper(d[ai.letter])) return 0;
    int digits = 0, capitals = 0, leading = 0;
    bool punctuation = false, leadingOver = false;
    for (int64_t pos = ai.letter + 1; pos < len;) {
        // GetData moves pos past the character, so the index is kept first. For FNC1 it points at
        // the 0x1B, which is why later code adds 2 to get behind the pair.
        const int64_t at = pos;
        const int v = GetData(d, pos, len);
        if (v < 0 || v == kLineBreak) return -1;
        if (v == kFnc1) {
            ai.fnc1 = at;
            break;
        }
        if (v <= 9) {
            ++digits;
            // Counts the digits that come before the first capital or punctuation mark; they
            // decide whether starting in numeric mode pays.
            if (!leadingOver) ++leading;
        } else if (IsUpper(static_cast<uint8_t>(v))) {
            ++capitals;
            leadingOver = true;
        } else if (IsAlphanumericPunctuation(v)) {
            punctuation = true;
            leadingOver = true;
        } else {
            // A character outside digits, capitals and the five marks rules the method out without
            // being an error; the data then goes through the general method.
            return 0;
        }
    }
    // The FNC1 adds one to the count: "90A123" followed by FNC1 gives 3 + 1 = 4, enough for
    // numeric mode.
    if (ai.fnc1 >= 0) ++leading;
    // Alpha mode has no codes for punctuation, so one mark excludes it. "90AXY1" has one digit
    // against two capitals and takes alpha mode.
    if (!punctuation && digits < capitals)
        ai.modeField = 3;
    else if (leading >= 4)
        ai.modeField = 2;
    else
        ai.modeField = 0;
    // The next application identifier is looked for only behind an FNC1, as its digits will be
    // left out of the field and implied by nextAi.
    if (ai.fnc1 >= 0) {
        if (StartsWith(d, len, ai.fnc1 + 2, "21"))
            ai.nextAi = 2;
        else if (StartsWith(d, len, ai.fnc1 + 2, "8004"))
            ai.nextAi = 3;
    }
    return 1;
}

}  // namespace

const SizePair* MaxBitsTable(int16_t type, int16_t columns) {
    if (type == kTypeCcA) {
        switch (columns) {
            case 2:
                return kCcA2;
            case 3:
                return kCcA3;
            case 4:
                return kCcA4;
            default:
                return nullptr;
        }
    }
    if (type == kTypeCcB) {
        switch (columns) {
            case 2:
                return kCcB2;
            case 3:
                return kCcB3;
            case 4:
                return kCcB4;
            default:
                return nullptr;
        }
    }
    return nullptr;
}

int16_t GetData(const uint8_t* data, int64_t& position, int64_t length) {
    if (data[position] == '\n') {
        ++position;
        return kLineBreak;
    }
    // A carriage return is accepted only together with a line feed; alone it is invalid and
    // position stays where it was.
    if (data[position] == '\r') {
        if (position + 1 < length && data[position + 1] == '\n') {
            position += 2;
            return kLineBreak;
        }
        return -1;
    }
    return Gs1GeneralPurposeField::Character(data, position, length);
}

// Each group is treated as one number: the base-928 forms of the powers of its set bits are added
// digit by digit, and the carries are settled once at the end. Sums stay small, at most 69 * 927 =
// 63963 per digit.
std::vector<int16_t> ConvertToBase928(const std::vector<uint8_t>& bits, int64_t bitCount) {
    std::vector<int16_t> out;
    auto bitAt = [&](int64_t i) {
        const size_t byte = static_cast<size_t>(i / 8);
        // Bits past the end of the buffer read as zero.
        return byte < bits.size() && ((bits[byte] >> (7 - i % 8)) & 1);
    };
    for (int64_t start = 0; start < bitCount; start += 69) {
        const int g = static_cast<int>(bitCount - start < 69 ? bitCount - start : 69);
        std::array<uint32_t, 7> digits{};
        for (int i = 0; i < g; ++i) {
            if (!bitAt(start + i)) continue;
            // The weight counts from the end of the group, so the last bit of a short group still
            // has weight 1.
            const auto& power = usPower928[static_cast<size_t>(g - 1 - i)];
            for (size_t k = 0; k < 7; ++k) digits[k] += power[k];
        }
        for (size_t k = 7; k-- > 1;) {
            digits[k - 1] += digits[k] / 928;
            digits[k] %= 928;
        }
        // The digits dropped in front are zero, since g bits fit the count: 2^69 is just below
        // 928^7. A string of 167 bits splits into 69 + 69 + 29 and gives 7 + 7 + 3 = 17 codewords.
        const int count = g / 10 + 1;
        for (int k = 7 - count; k < 7; ++k)
            out.push_back(static_cast<int16_t>(digits[static_cast<size_t>(k)]));
    }
    return out;
}

int64_t SetNumeric(const uint8_t* data, int64_t begin, int64_t end, int64_t length, int16_t type, int16_t columns,
                   int16_t rows, CompositeBitWriter& writer) {
    const SizePair* sizes = MaxBitsTable(type, columns);
    // ComponentFieldWriter walks the table without a null test, so a missing table has to stop
    // here for CC-A and CC-B.
    if (type != kTypeCcC && !sizes) return kErrSetting;
    ComponentFieldWriter fieldWriter(writer, type, sizes, rows);
    return Gs1GeneralPurposeField(fieldWriter, kFieldRules).WriteNumeric(data, begin, end, length);
}

int64_t SetISO646(const uint8_t* data, int64_t begin, int64_t end, int64_t length, int16_t type, int16_t columns,
                  int16_t rows, CompositeBitWriter& writer) {
    const SizePair* sizes = MaxBitsTable(type, columns);
    if (type != kTypeCcC && !sizes) return kErrSetting;
    // The field writer is local, so a row count it chooses is not handed back; only the writer's
    // bits and limit remain.
    ComponentFieldWriter fieldWriter(writer, type, sizes, rows);
    return Gs1GeneralPurposeField(fieldWriter, kFieldRules).WriteSpan(data, begin, end, length, Gs1FieldMode::Iso646);
}

int64_t CompactComponent(const uint8_t* data, int64_t length, int16_t type, int16_t columns, int16_t rows,
                         ComponentData& out) {
    // Null data is handled as empty data, which keeps the tests of leading characters below from
    // reading it.
    if (!data || length < 0) length = 0;
    if (type != kTypeCcA && type != kTypeCcB && type != kTypeCcC) return kErrSetting;
    const SizePair* sizes = MaxBitsTable(type, columns);
    int64_t limit = kCcCBits;
    if (type != kTypeCcC) {
        if (!sizes) return kErrSetting;
        const SizePair* p = sizes;
        // A requested row count has to be one of the table's. With rows 0 the largest size is the
        // provisional limit, which the end of the field later lowers to the size chosen.
        if (rows != 0) {
            while (p->rows != 0 && p->rows != rows) ++p;
            if (p->rows == 0) return kErrSetting;
            limit = p->maxBits;
        } else {
            while (p[1].rows != 0) ++p;
            limit = p->maxBits;
        }
    }

    try {
        CompositeBitWriter w(limit);
        // The bit writer's constructor swallows an allocation failure and leaves the buffer empty,
        // so this test is where it shows.
        if (w.bytes().empty()) return kErrMemory;
        ComponentFieldWriter fieldWriter(w, type, sizes, rows);
        // Declared at this level because fieldData may point into it until Encode has run.
        std::vector<uint8_t> copy;  // a field that is not a plain tail of the data
        const uint8_t* fieldData = data;
        int64_t fieldLength = length;
        Gs1FieldMode start = Gs1FieldMode::Numeric;
        int64_t rc = 0;

        Ai90 ai;
        const int ai90 = TestAi90(data, length, ai);
        if (ai90 < 0) return kErrCharacter;
        // The length test comes first so that the reads up to data + 7 stay inside. Month 0 or 13
        // and day 32 send the data to the general method, while day 00 is accepted.
        const bool dated = length >= 8 &&
                           (StartsWith(data, length, 0, "11") || StartsWith(data, length, 0, "17")) &&
                           AllDigits(data + 2, 6) && TwoDigits(data + 4) >= 1 && TwoDigits(data + 4) <= 12 &&
                           TwoDigits(data + 6) <= 31;
        if (StartsWith(data, length, 0, "10")) {
            // Bits 10 name the method and 11 stands where a date would start. No date begins with
            // 11: the largest value, 99 * 384 + 11 * 32 + 31 = 38399, starts with 10 in its 16
            // bits. The identifier "10" itself is implied and not written.
            if (!(rc = w.SetBit(0b10, 2))) rc = w.SetBit(0b11, 2);
            fieldData = data + 2;
            fieldLength = length - 2;
        } else if (dated) {
            // Year, month and day become one number, with 32 day values per month and 12 months
            // per year: 250315 gives 25 * 384 + 2 * 32 + 15 = 9679.
            const uint32_t date = static_cast<uint32_t>(TwoDigits(data + 2) * 384 +
                                                        (TwoDigits(data + 4) - 1) * 32 + TwoDigits(data + 6));
            if (!(rc = w.SetBit(0b10, 2)) && !(rc = w.SetBit(date, 16)))
                rc = w.SetBit(data[1] == '7' ? 1 : 0, 1);
            // The lot number's identifier is dropped only if at least one character follows it.
            // Otherwise the rest goes into the field behind an FNC1, and a date with nothing after
            // it leaves a field of FNC1 alone.
            if (length > 10 && data[8] == '1' && data[9] == '0') {
                fieldData = data + 10;
                fieldLength = length - 10;
            } else {
                // The lot number is not next: FNC1 ends the date's element.
                copy.assign({0x1B, '1'});
                copy.insert(copy.end(), data + 8, data + length);
                fieldData = copy.data();
                fieldLength = static_cast<int64_t>(copy.size());
            }
        } else if (ai90 > 0) {
            rc = w.SetBit(0b11, 2);
            // Both fields are prefix codes: 0 is one bit long and the other values are 10 and 11,
            // so a reader knows after the first bit whether a second belongs to it.
            if (!rc)
                rc = ai.modeField == 0 ? w.SetBit(0, 1) : w.SetBit(static_cast<uint32_t>(ai.modeField), 2);
            if (!rc) rc = ai.nextAi == 0 ? w.SetBit(0, 1) : w.SetBit(static_cast<uint32_t>(ai.nextAi), 2);
            // An absent number is written as 0.
            int number = 0;
            for (int i = 0; i < ai.digits; ++i) number = number * 10 + (data[2 + i] - '0');
            const uint8_t letter = data[ai.letter];
            int code = -1;
            for (int i = 0; i < 16; ++i)
                if (SetSpecificDataSetting::UpperAlpha[i] == letter) code = i;
            if (!rc) {
                // The short form takes 9 bits: "9012B" writes 12 in five bits and B's place, 0, in
                // four. The value 31 is kept back as the escape to the 20-bit form, so "9012A",
                // whose letter is not in the list, writes 31, then 12 in ten bits, then 0 in five.
                if (number < 31 && code >= 0) {
                    if (!(rc = w.SetBit(static_cast<uint32_t>(number), 5)))
                        rc = w.SetBit(static_cast<uint32_t>(code), 4);
                } else if (!(rc = w.SetBit(31, 5)) && !(rc = w.SetBit(static_cast<uint32_t>(number), 10))) {
                    rc = w.SetBit(static_cast<uint32_t>(letter - 'A'), 5);
                }
            }
            // The digits of an identifier that nextAi already stands for, "21" or "8004", are left
            // out of the field.
            const int64_t skip = ai.nextAi == 2 ? 2 : ai.nextAi == 3 ? 4 : 0;
            if (ai.modeField == 3) {
                const int64_t end = ai.fnc1 >= 0 ? ai.fnc1 : length;
                // Capitals take five bits, 0 to 25. Digits take six bits, 52 to 61, whose first
                // five bits read 26 to 30, so neither can be confused with each other or with the
                // closing 31.
                for (int64_t i = ai.letter + 1; !rc && i < end; ++i) {
                    if (IsUpper(data[i]))
                        rc = w.SetBit(static_cast<uint32_t>(data[i] - 'A'), 5);
                    else if (IsDigit(data[i]))
                        rc = w.SetBit(static_cast<uint32_t>(data[i] - '0' + 52), 6);
                    else
                        rc = kErrCharacter;
                }
                // The closing 31 also stands for the FNC1, so the field resumes behind that pair
                // and any implied identifier. Without an FNC1 the field is empty. It starts in
                // numeric mode either way.
                if (!rc) rc = w.SetBit(31, 5);
                const int64_t from = ai.fnc1 >= 0 ? ai.fnc1 + 2 + skip : length;
                fieldData = data + from;
                fieldLength = length - from;
            } else {
                start = ai.modeField == 2 ? Gs1FieldMode::Numeric : Gs1FieldMode::Alphanumeric;
                // Here the FNC1 stays in the field and only the implied identifier is erased. In
                // "90A12", FNC1, "21X" the letter is at 2 and the FNC1 at 5, so the erase starts
                // at 5 + 2 - 3 = 4 in the copy, the first digit of "21".
                copy.assign(data + ai.letter + 1, data + length);
                if (ai.fnc1 >= 0 && skip > 0) {
                    const auto at = copy.begin() + (ai.fnc1 + 2 - (ai.letter + 1));
                    copy.erase(at, at + skip);
                }
                fieldData = copy.data();
                fieldLength = static_cast<int64_t>(copy.size());
            }
        } else {
            // The general method is a single 0 bit, with the whole string left to the field.
            rc = w.SetBit(0, 1);
        }
        if (!rc) rc = Gs1GeneralPurposeField(fieldWriter, kFieldRules).Encode(fieldData, fieldLength, start);
        if (rc) return rc;

        if (type == kTypeCcA) {
            // SetBit tests the limit only when a byte is stored, so the bits still pending may
            // have passed it.
            if (w.used() > w.limit()) return kErrNoFit;
            while (w.limit() - w.used() > 5) {
                if (const int64_t prc = w.SetBit(0b00100, 5)) return prc;
            }
            if (!w.FinishByte(0b00100, 5)) return kErrMemory;
            // The bit count is passed because a CC-A size such as 59 or 78 bits is no whole number
            // of bytes.
            out.codewords = ConvertToBase928(w.bytes(), w.limit());
        } else {
            // The CC-B and CC-C limits are multiples of 8, so it is enough that the byte holding
            // the pending bits ends inside the limit. Only the stored bytes are delivered, which
            // may be fewer than the size could hold.
            if (w.position() + 8 > w.limit()) return kErrNoFit;
            if (!w.FinishByte()) return kErrMemory;
            out.bytes.assign(w.bytes().begin(), w.bytes().begin() + w.storedBytes());
        }
        // For CC-C with the rows left open this is 0, as no size is chosen here.
        out.rows = rows != 0 ? rows : fieldWriter.chosenRows();
        return 0;
    } catch (const std::bad_alloc&) {
        return kErrMemory;
    }
}

}  // namespace gs1composite
