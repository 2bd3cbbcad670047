#pragma once
// Data bytes to PDF417 data codewords: text, numeric and byte compaction and
// the choice between them.
#include <cstdint>

inline constexpr int16_t kPdfTextLatch = 900;
inline constexpr int16_t kPdfByteLatch = 901;
inline constexpr int16_t kPdfNumericLatch = 902;
inline constexpr int16_t kPdfByteShift = 913;
inline constexpr int16_t kPdfByteLatch6 = 924;

inline constexpr int kPdfMaxCodewords = 928;

struct CodewordList {
    int16_t count = 0;
    int16_t capacity = kPdfMaxCodewords;
    int16_t values[kPdfMaxCodewords];

    bool Append(int value) {
        if (count >= capacity || count >= kPdfMaxCodewords) return false;
        values[count++] = static_cast<int16_t>(value);
        return true;
    }
};

// The data of one symbol and how far it has been read.
struct PdfSource {
    const uint8_t* data = nullptr;
    int64_t length = 0;
    int64_t pos = 0;
    int64_t start = 0;  // offset of data within the whole input
    int64_t Left() const { return length - pos; }
};

enum PdfMode : int { kPdfModeText = 1, kPdfModeByte = 2, kPdfModeNumeric = 3, kPdfModeNone = 4 };
enum PdfSubMode : int { kTcAlpha = 0, kTcLower = 1, kTcMixed = 2, kTcPunct = 3 };

// Sub-mode membership of each byte value.
struct PdfTextClass {
    static const uint8_t gTCset[256];
};
inline bool PdfIsText(uint8_t c) {
    return (PdfTextClass::gTCset[c] & 15) != 0;
}
inline bool PdfIsDigit(uint8_t c) {
    return (PdfTextClass::gTCset[c] & 16) != 0;
}

// The values one character costs in text compaction.
struct TcStep {
    int count = 0;
    int16_t values[4] = {};
    int subMode = kTcAlpha;
};
// c at data[next - 1]; left = characters of the segment after c.
TcStep changeTcChar(uint8_t c, int subMode, int64_t length, const uint8_t* data, int64_t next, int64_t left);

// Mode (kPdfModeText/Byte/Numeric) and byte length of the next segment, or 0
// when the data is used up or the list is full. Moves nothing.
int PdfAnalyze(const PdfSource& src, const CodewordList& list, int mode, int64_t* outLength);
int PdfEncodeTC(PdfSource& src, int64_t length, CodewordList& list, int* subMode);
int PdfEncodeNC(PdfSource& src, int64_t length, CodewordList& list);
int PdfEncodeBC(PdfSource& src, int64_t length, CodewordList& list);
// Adds the number in[0..count) (most significant first, base 10 or 256) to the
// base-900 digits of values[0..size), most significant first.
void radixConvert(const uint8_t* in, int count, int base, int32_t* values, int size);

// Runs the compaction loop over the rest of src. Returns 0, or -1 when the
// list overflows or data is left over.
int PdfCompact(PdfSource& src, CodewordList& list, int startMode);

// Codewords that numeric compaction needs for digits digits (without latch).
int PdfNumericCodewords(int64_t digits);
