#pragma once
// Constant tables of the QR Code and Micro QR encoder. Immutable, so shared by
// every encode on any thread.
#include <array>
#include <cstdint>

namespace ngxcore {

enum QrModel : int32_t { kQrModel1 = 0, kQrModel2 = 1, kQrMicro = 2 };
enum QrMode : uint8_t { kQrNumeric = 0, kQrAlnum = 1, kQrByte = 2, kQrKanji = 3, kQrEnd = 4 };

// Per model and version: total code words, data code words of L, M, Q, H and
// error-correction blocks of L, M, Q, H. A level a version lacks has 0 data
// code words.
struct QrVersionInfo {
    int16_t total;
    int16_t data[4];
    int16_t blocks[4];
};

inline constexpr int kQrLastVersion[3] = {13, 39, 3};  // 0-based, by model

const QrVersionInfo& vinfo(int model, int version);

// Character count indicator lengths of QR Code for numeric, alphanumeric,
// byte, kanji in the version ranges 1-9, 10-26, 27-40.
inline constexpr uint8_t nch_indicate[3][4] = {{10, 9, 8, 8}, {12, 11, 16, 10}, {14, 13, 16, 12}};
// Micro QR, per version: count indicator lengths of the four modes, then the
// mode indicator length.
inline constexpr uint8_t micro_indicate[4][5] = {
    {3, 2, 2, 1, 0}, {4, 3, 3, 2, 1}, {5, 4, 4, 3, 2}, {6, 5, 5, 4, 3}};
// Data bits of Micro QR by version and level L, M, Q, H.
inline constexpr int16_t micro_nbit[4][4] = {
    {20, 0, 0, 0}, {40, 32, 0, 0}, {84, 68, 0, 0}, {128, 112, 80, 0}};
inline constexpr uint8_t Model12_Mode[4] = {1, 2, 4, 8};
inline constexpr uint8_t micro_Mode[4] = {0, 1, 2, 3};
inline constexpr uint8_t numrem[3] = {0, 4, 7};
inline constexpr uint8_t c_byte[5] = {1, 1, 1, 2, 0};

// Alphanumeric value of a character 0x20-0x5F (0xFF outside the set), and
// whether it is in the set.
extern const std::array<uint8_t, 64> bcwtbl;
extern const std::array<bool, 64> antble;

// Format indicator of L, M, Q, H.
inline constexpr uint8_t lvlno[4] = {1, 0, 3, 2};
// Micro QR symbol number by version and level; -1 where none exists.
inline constexpr int8_t micro_CodeNo[4][3] = {{0, -1, -1}, {1, 2, -1}, {3, 4, -1}, {5, 6, 7}};
// Exclusive-or mask of the 15 format bits, by model.
inline constexpr uint16_t PAT_pattern[3] = {0x2825, 0x5412, 0x4445};
inline constexpr uint8_t maskMicroNo[4] = {1, 4, 6, 7};

// 15-bit format information word (BCH(15,5), masked) for 5 data bits.
uint16_t FormatBits(int model, int fiveBits);
// 18-bit version information word (BCH(18,6)) of a QR Code version 7-40.
uint32_t verInfo(int version);

}  // namespace ngxcore
