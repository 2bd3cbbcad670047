#pragma once
// Working state of one QR Code or Micro QR encode. Each caller owns its own
// record, so documents on different threads encode independently; a record
// is reused from symbol to symbol and allocates nothing after construction.
// It is about 90 KB: keep it on the heap, not on a thread's stack.
#include <array>
#include <cstdint>

#include "barcode/qr/QrTables.h"

namespace ngxcore {

inline constexpr int kQrMaxSegments = 200;
inline constexpr int kQrCodeWords = 3808;
inline constexpr int kQrCopyBytes = 7368;
inline constexpr int kQrMaxCharacters = 7366;
inline constexpr int kQrMatrixRows = 177;
inline constexpr int kQrRowBytes = 23;

// Module matrix: row y starts at byte 23*y, column x is bit (x % 8) of byte
// x / 8 of the row; 1 is dark (or, in a data map, a data module).
using QrMatrix = std::array<uint8_t, kQrMatrixRows * kQrRowBytes>;

inline bool QrModule(const QrMatrix& m, int x, int y) {
    return (m[y * kQrRowBytes + (x >> 3)] & bitpos[x & 7]) != 0;
}

inline void QrSetModule(QrMatrix& m, int x, int y, bool dark) {
    uint8_t& b = m[y * kQrRowBytes + (x >> 3)];
    const uint8_t bit = bitpos[x & 7];
    b = dark ? static_cast<uint8_t>(b | bit) : static_cast<uint8_t>(b & ~bit);
}

// One mode segment of the data; `data` points into qrstate::cdata.
struct qrdata {
    uint8_t mode = 0;   // QrMode
    int32_t count = 0;  // bytes covered; a kanji character counts 2
    const uint8_t* data = nullptr;
};

using QrSegments = std::array<qrdata, kQrMaxSegments>;

struct qrstate {
    qrstate() = default;
    qrstate(const qrstate&) = delete;
    qrstate& operator=(const qrstate&) = delete;

    std::array<uint8_t, kQrCodeWords> Ccode{};
    std::array<uint8_t, kQrCodeWords> iCcode{};
    int32_t vinfoTOTAL = 0;
    int32_t vinfoNDATA = 0;
    int32_t vinfoDIVID = 0;
    int32_t CodeWordLen = 0;
    // Reed-Solomon work areas: one block's data followed by its check words,
    // and the generator's exponents (coef_tbl) of the block's check count.
    std::array<uint8_t, 256> dividend{};
    std::array<int32_t, 68> divisor{};
    int32_t pinfoNDTDivid = 0;  // data code words of a short block
    int32_t pinfoNRSDivid = 0;  // error-correction code words of a block
    int32_t pinfoNDTItr1 = 0;   // short blocks
    int32_t pinfoNDTItr2 = 0;   // long blocks (one more data code word)
    int32_t full_mark = 0;
    int32_t pat_num = 0;
    int32_t data_cell = 0;
    std::array<int32_t, 8> point{};
    QrMatrix icell{};
    std::array<qrdata, 4> tQRmode{};
    int32_t tQRcount = 0;  // pending segments in tQRmode
    qrdata* qrdp = nullptr;
    bool Jmode = false;
    uint8_t joint_data = 0;  // high nibble: position in the set; low: symbols - 1
    uint8_t parity = 0;
    int32_t modelNo = 1;  // QrModel
    bool bGS1 = false;
    int32_t Blksu = 0;
    int32_t Clvl = 0;  // 0 L, 1 M, 2 Q, 3 H
    int32_t Clen = 0;
    int32_t Csize = 0;
    int32_t Cver = -1;
    int32_t Selmsk = -1;
    QrMatrix cell{};
    QrMatrix mcell{};
    std::array<uint8_t, kQrCopyBytes> cdata{};
};

// Segments length bytes of input (a symbol's data) into segments and picks
// the smallest version: sets Blksu and Cver (-1 when nothing fits). Set
// modelNo, bGS1, Clvl and the structured-append fields first. Returns the
// characters examined. Blksu above kQrMaxSegments means the data needs more
// segments than a symbol may have.
int auto_conv(qrstate& st, QrSegments& segments, const uint8_t* input, int length);

// Smallest fitting version index for the segments, or -1.
int getversion12(const qrstate& st, int count, const qrdata* segments, int level);
int getversionMicro(int count, const qrdata* segments, int level);

// Writes the data code words for a version index into out (zeroed by the
// caller, kQrCodeWords long); returns the code words written, terminator
// included.
int conv2bin(const qrstate& st, int count, const qrdata* segments, uint8_t* out, int version);

// Bits of header and segments at a version index, without terminator.
int QrStreamBits(const qrstate& st, int count, const qrdata* segments, int version);

// Builds the symbol from the segments of the last auto_conv. fixedVersion is
// 1-based (0: automatic). Returns the side in modules with the symbol in
// mcell, or 0 when the data does not fit (or the request is invalid).
int qrcode(qrstate& st, const qrdata* segments, int fixedVersion);

}  // namespace ngxcore
