#pragma once
// The general-purpose field of the GS1 bit-string symbologies (DataBar
// Expanded and the composite components): numeric, alphanumeric and ISO/IEC
// 646 modes with their latches and deferred mode decisions. FNC1 is the pair
// 0x1B 0x31. The symbologies differ in their bit writers, in the rules at the
// field's end and in a few mode decisions; Gs1FieldWriter and Gs1FieldRules
// carry those differences.
#include <cstdint>

namespace ngxcore {

enum class Gs1FieldMode { Numeric, Alphanumeric, Iso646 };

// The symbology's side of the field: where the bits go and how the field ends.
class Gs1FieldWriter {
public:
    virtual ~Gs1FieldWriter() = default;

    // The low `bits` bits of value, most significant first: 0 or a failure code.
    virtual int64_t Append(uint32_t value, int bits) = 0;
    // Sets shortForm when the field's lone last digit may take the 4-bit form
    // here; 0 or a failure code.
    virtual int64_t LoneDigitShortForm(bool& shortForm) = 0;
    // The end of a field that ends in numeric mode.
    virtual int64_t EndInNumericMode() = 0;
    // The end of a field that ends in alphanumeric or ISO/IEC 646 mode.
    virtual int64_t EndInOtherMode() = 0;
};

struct Gs1FieldRules {
    int64_t invalidCharacter = 0;  // the failure code of a character no mode encodes
    // An FNC1 outside numeric mode after digits: latch to numeric before the
    // digits (DataBar) rather than write them in the current mode.
    bool latchDigitsBeforeFnc1 = false;
    // A look-ahead window that the field's end cuts short, or whose only
    // ISO-only character is the field's last, still allows the latch.
    bool latchOnShortLookAhead = false;
};

class Gs1GeneralPurposeField {
public:
    static constexpr int16_t kFnc1 = 10;

    Gs1GeneralPurposeField(Gs1FieldWriter& writer, const Gs1FieldRules& rules) : w_(writer), rules_(rules) {}

    // The class value of the character at position (0 to 9 a digit, 10 FNC1,
    // else the byte) and advances position past it; -1 for a character no
    // mode can encode, position unchanged. The caller keeps position below
    // length.
    static int16_t Character(const uint8_t* data, int64_t& position, int64_t length);
    static bool IsAlphanumericOnly(int v);
    static bool IsIsoOnly(int v);

    // The whole field of length bytes, starting in `start` mode.
    int64_t Encode(const uint8_t* data, int64_t length, Gs1FieldMode start);

    // The characters in bytes [begin, end) of data (length bytes) as a numeric
    // block: pairs of digits or FNC1, a lone last element by the end-of-field
    // rules.
    int64_t WriteNumeric(const uint8_t* data, int64_t begin, int64_t end, int64_t length);
    // The characters in bytes [begin, end) in alphanumeric or ISO/IEC 646 mode.
    int64_t WriteSpan(const uint8_t* data, int64_t begin, int64_t end, int64_t length, Gs1FieldMode mode);

private:
    int64_t WriteCharacter(int v, Gs1FieldMode mode);
    int LookAhead(const uint8_t* data, int64_t position, int64_t length, int count) const;

    Gs1FieldWriter& w_;
    Gs1FieldRules rules_;
};

}  // namespace ngxcore
