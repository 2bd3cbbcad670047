#pragma once
// The data encodation of GS1 DataBar Expanded: an element string becomes at
// most 21 data codewords of 12 bits, through the encodation method chosen by
// its leading application identifiers and the general-purpose field with its
// numeric, alphanumeric and ISO/IEC 646 modes. FNC1 is the pair 0x1B 0x31.
#include <cstdint>

#include "barcode/databar/DataBarEncoder.h"

namespace ngxcore {

inline constexpr int kDataBarMaxCodewords = 21;

// Bits are appended most significant first and cut into 12-bit codewords once
// more than 12 are pending; exactly 12 pending stay until the final flush.
struct DataBarBitWriter {
    uint64_t accumulator = 0;
    int32_t pendingBits = 0;
    int16_t codewords[kDataBarMaxCodewords] = {};
    int16_t codewordCount = 0;

    // The low `bits` (at most 20) bits of value; 0, or 22101 when a 22nd
    // codeword would be needed.
    int64_t Append(uint32_t value, int bits);
};

// The class value of the character at position (0 to 9 a digit, 10 FNC1, else
// the byte) and advances position past it; -1 for a character no mode can
// encode, position unchanged. The caller keeps position below length.
int16_t DataBar_Expanded_Compaction_GetData(const uint8_t* data, int64_t& position, int64_t length);

// The characters in bytes [begin, end) as a numeric block: pairs of digits or
// FNC1, a lone last element by the end-of-field rules.
int64_t DataBar_Expanded_SetNumeric(const uint8_t* data, int64_t begin, int64_t end, int64_t length,
                                    DataBarBitWriter& writer, bool stacked);

// The characters in bytes [begin, end) in ISO/IEC 646 mode.
int64_t DataBar_Expanded_SetISO646(const uint8_t* data, int64_t begin, int64_t end, int64_t length,
                                   DataBarBitWriter& writer);

// The general-purpose field, starting in numeric mode: 0, 21631 or 22101. An
// empty field gets only the numeric end rule.
int64_t DataBar_Expanded_SetCompactionValue(const uint8_t* data, int64_t length, DataBarBitWriter& writer,
                                            bool stacked);

// The whole encodation of param's element string into writer.codewords
// (closed and padded, linkage bit set): 0, or the error code for errorCode.
// Writes checkDigit when an (01) GTIN was taken. A result of -1 means there is
// nothing to encode.
int64_t DataBarExpandedEncodeData(DataBarParam& param, DataBarBitWriter& writer);

}  // namespace ngxcore
