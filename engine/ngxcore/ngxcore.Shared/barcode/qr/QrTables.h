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

// The table look-ups of a segment header at a 0-based version index: the mode
// indicator's length and value, and the character count indicator's length.
// QR Code takes the version range of nch_indicate (an index below 9, -1
// included, is versions 1-9); Micro QR its version (a negative index is M1).
inline constexpr int getModeBitLen(int model, int version) {
    return model == kQrMicro ? micro_indicate[version < 0 ? 0 : version > 3 ? 3 : version][4] : 4;
}
inline constexpr uint32_t getModeBitData(int model, int mode) {
    return model == kQrMicro ? micro_Mode[mode] : Model12_Mode[mode];
}
inline constexpr int getNumcharBitLen(int model, int mode, int version) {
    if (model == kQrMicro) return micro_indicate[version < 0 ? 0 : version > 3 ? 3 : version][mode];
    return nch_indicate[version < 9 ? 0 : version < 26 ? 1 : 2][mode];
}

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

// Bit of a module within its byte of a matrix row: column x is bitpos[x % 8].
inline constexpr uint8_t bitpos[8] = {1, 2, 4, 8, 16, 32, 64, 128};

// GF(256) with the polynomial x^8 + x^4 + x^3 + x^2 + 1: alpha[i] is the i-th
// power of the primitive element (alpha[255] wraps to 1), trans[v] the
// logarithm of v, with 256 marking the value 0.
struct QrGaloisTables {
    std::array<uint8_t, 256> alpha{};
    std::array<int16_t, 256> trans{};
};

constexpr QrGaloisTables MakeQrGaloisTables() {
    QrGaloisTables t{};
    unsigned v = 1;
    for (int i = 0; i < 256; ++i) {
        t.alpha[i] = static_cast<uint8_t>(v);
        v <<= 1;
        if (v & 0x100) v ^= 0x11D;
    }
    t.trans[0] = 256;
    for (int i = 0; i < 255; ++i) t.trans[t.alpha[i]] = static_cast<int16_t>(i);
    return t;
}

inline constexpr QrGaloisTables kQrGalois = MakeQrGaloisTables();
inline constexpr const std::array<uint8_t, 256>& alpha = kQrGalois.alpha;
inline constexpr const std::array<int16_t, 256>& trans = kQrGalois.trans;

// A generator polynomial of `count` error-correction code words, the product
// of (x - alpha^i) for i = 0 .. count - 1, as the exponents of alpha of its
// coefficients after the leading 1, highest degree first.
struct QrGenerator {
    int16_t count = 0;
    std::array<uint8_t, 68> exponents{};
};

inline constexpr int kQrGeneratorCounts[36] = {2,  5,  6,  7,  8,  10, 13, 14, 15, 16, 17, 18,
                                               20, 22, 24, 26, 28, 30, 32, 34, 36, 40, 42, 44,
                                               46, 48, 50, 52, 54, 56, 58, 60, 62, 64, 66, 68};

constexpr std::array<QrGenerator, 36> MakeQrGenerators() {
    std::array<QrGenerator, 36> table{};
    for (int k = 0; k < 36; ++k) {
        const int n = kQrGeneratorCounts[k];
        // g[0] is the leading coefficient; multiply by (x + alpha^i) in turn.
        uint8_t g[69] = {1};
        for (int i = 0; i < n; ++i) {
            const uint8_t root = kQrGalois.alpha[i];
            for (int j = i + 1; j > 0; --j) {
                uint8_t product = 0;
                if (g[j - 1] != 0)
                    product = kQrGalois.alpha[(kQrGalois.trans[g[j - 1]] + kQrGalois.trans[root]) % 255];
                g[j] = static_cast<uint8_t>(g[j] ^ product);
            }
            // g[0] stays 1: the leading coefficient times x.
        }
        table[k].count = static_cast<int16_t>(n);
        for (int j = 1; j <= n; ++j) {
            if (g[j] == 0) throw "a generator coefficient is zero";  // not constant: refused at compile time
            table[k].exponents[j - 1] = static_cast<uint8_t>(kQrGalois.trans[g[j]]);
        }
    }
    return table;
}

inline constexpr std::array<QrGenerator, 36> coef_tbl = MakeQrGenerators();

// 15-bit format information word (BCH(15,5), masked) for 5 data bits.
uint16_t FormatBits(int model, int fiveBits);
// 18-bit version information word (BCH(18,6)) of a QR Code version 7-40.
uint32_t verInfo(int version);

}  // namespace ngxcore
