#pragma once
// The data of a GS1 Composite component: the composite element string becomes
// a bit string (encodation method, its fixed fields, the general-purpose field),
// closed for the chosen size and delivered as base-928 codewords for CC-A or as
// bytes for CC-B and CC-C. FNC1 is the pair 0x1B 0x31.
#include <cstdint>
#include <vector>

class CompositeBitWriter;

namespace gs1composite {

inline constexpr int64_t kErrCharacter = 21792;
inline constexpr int64_t kErrNoFit = 22102;
inline constexpr int64_t kErrSetting = 25000;
inline constexpr int64_t kErrMemory = 25001;

inline constexpr int16_t kTypeCcA = 1;
inline constexpr int16_t kTypeCcB = 2;
inline constexpr int16_t kTypeCcC = 3;

inline constexpr int16_t kFnc1 = 10;
inline constexpr int16_t kLineBreak = 11;

// A component size: its row count and the data bits it holds.
struct SizePair {
    int16_t rows;
    int16_t maxBits;
};

// The sizes of a CC-A or CC-B component of 2 to 4 columns in rising order,
// ended by {0, 0}; null for CC-C and any other column count.
const SizePair* MaxBitsTable(int16_t type, int16_t columns);

// The character at position: 0 to 9 a digit, 10 FNC1, 11 a line break, else
// the byte; advances position past it. -1 for an invalid character, position
// unchanged. The caller keeps position below length.
int16_t GetData(const uint8_t* data, int64_t& position, int64_t length);

// The capitals that method 11 writes in 4 bits, each coded by its place.
struct SetSpecificDataSetting {
    static constexpr char UpperAlpha[] = "BDHIJKLNPQRSTVWZ";
};

// The characters in bytes [begin, end) of data (length bytes in all) as a
// numeric block, or in ISO/IEC 646 mode, appended to writer under the rules of
// the component of type, columns and rows (rows 0: the size left open).
// Returns 0, 21792 for a character the mode cannot take, 25000 for a size
// with no table, or an append's failure code.
int64_t SetNumeric(const uint8_t* data, int64_t begin, int64_t end, int64_t length, int16_t type, int16_t columns,
                   int16_t rows, CompositeBitWriter& writer);
int64_t SetISO646(const uint8_t* data, int64_t begin, int64_t end, int64_t length, int16_t type, int16_t columns,
                  int16_t rows, CompositeBitWriter& writer);

struct ComponentData {
    std::vector<int16_t> codewords;  // CC-A: base-928 codewords
    std::vector<uint8_t> bytes;      // CC-B and CC-C
    int16_t rows = 0;                // CC-A and CC-B: the size used
};

// rows 0 lets the smallest size that holds the data be chosen. Returns 0, or
// 21792, 22102, 25000 or 25001.
int64_t CompactComponent(const uint8_t* data, int64_t length, int16_t type, int16_t columns, int16_t rows,
                         ComponentData& out);

// The bits of a CC-A string (exactly bitCount of them, most significant bit of
// bits[0] first) in base 928: 69-bit groups of 7 codewords, a shorter last
// group of g bits in g / 10 + 1.
std::vector<int16_t> ConvertToBase928(const std::vector<uint8_t>& bits, int64_t bitCount);

}  // namespace gs1composite
