// Format information, data masks and the choice of the mask.
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "barcode/qr/QrState.h"
#include "barcode/qr/QrSymbolParts.h"
#include "barcode/qr/QrTables.h"

namespace ngxcore {

namespace {

constexpr bool MaskBit(int mask, int i, int j) {
    switch (mask) {
        case 0:
            return (i + j) % 2 == 0;
        case 1:
            return i % 2 == 0;
        case 2:
            return j % 3 == 0;
        case 3:
            return (i + j) % 3 == 0;
        case 4:
            return (i / 2 + j / 3) % 2 == 0;
        case 5:
            return (i * j) % 2 + (i * j) % 3 == 0;
        case 6:
            return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
        case 7:
            return ((i * j) % 3 + (i + j) % 2) % 2 == 0;
        default:
            return false;
    }
}

// Every mask repeats after 12 rows and 24 columns (three bytes), so its
// rows are taken from a tile of row bytes.
using MaskTiles = std::array<std::array<std::array<uint8_t, kQrRowBytes>, 12>, 8>;

constexpr MaskTiles MakeMaskTiles() {
    MaskTiles t{};
    for (int mask = 0; mask < 8; ++mask)
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < kQrRowBytes * 8; ++x)
                if (MaskBit(mask, y, x))
                    t[mask][y][x / 8] = static_cast<uint8_t>(t[mask][y][x / 8] | (1u << (x % 8)));
    return t;
}

constexpr MaskTiles kMaskTiles = MakeMaskTiles();

// mcell := the QR mask pattern restricted to the data modules, over the
// symbol's rows and bytes; the rest of mcell stays 0 (cleared once by
// estimate_pattern).
void mkmask_pattern(qrstate& st, int mask) {
    const int rowBytes = (st.Csize + 7) / 8;
    for (int y = 0; y < st.Csize; ++y) {
        uint8_t* out = &st.mcell[y * kQrRowBytes];
        const uint8_t* data = &st.icell[y * kQrRowBytes];
        const uint8_t* tile = kMaskTiles[mask][y % 12].data();
        for (int b = 0; b < rowBytes; ++b) out[b] = tile[b] & data[b];
    }
}

void make_pattern(qrstate& st, int patternNo, int formatNo) {
    add_mask(st, formatNo);
    mkmask_pattern(st, patternNo);
    const int rowBytes = (st.Csize + 7) / 8;
    for (int y = 0; y < st.Csize; ++y)
        for (int b = 0; b < rowBytes; ++b) st.mcell[y * kQrRowBytes + b] ^= st.cell[y * kQrRowBytes + b];
}

// Counted in place: without a popcount instruction the builtin is a
// library call, and it runs for every row of every mask.
int Popcount(uint64_t v) {
    v -= (v >> 1) & 0x5555555555555555u;
    v = (v & 0x3333333333333333u) + ((v >> 2) & 0x3333333333333333u);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return int((v * 0x0101010101010101u) >> 56);
}

// A row of mcell as 64-bit words, column x at bit x of the words.
void LoadRow(const QrMatrix& m, int y, uint64_t (&w)[3]) {
    w[0] = w[1] = w[2] = 0;
    const uint8_t* row = &m[y * kQrRowBytes];
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(w, row, kQrRowBytes);
    } else {
        for (int b = 0; b < kQrRowBytes; ++b) w[b >> 3] |= static_cast<uint64_t>(row[b]) << ((b & 7) * 8);
    }
}

// 2x2 squares of one colour in the masked symbol.
int check_block(const qrstate& st) {
    const int s = st.Csize;
    // Bits 0 .. s - 2: the left columns of the squares.
    uint64_t valid[3] = {0, 0, 0};
    for (int x = 0; x < s - 1; ++x) valid[x >> 6] |= uint64_t{1} << (x & 63);
    uint64_t a[3];
    uint64_t b[3];
    LoadRow(st.mcell, 0, a);
    int count = 0;
    for (int y = 0; y + 1 < s; ++y) {
        LoadRow(st.mcell, y + 1, b);
        for (int k = 0; k < 3; ++k) {
            const uint64_t aNext = (a[k] >> 1) | (k < 2 ? a[k + 1] << 63 : 0);
            const uint64_t bNext = (b[k] >> 1) | (k < 2 ? b[k + 1] << 63 : 0);
            const uint64_t same = ~(a[k] ^ b[k]) & ~(a[k] ^ aNext) & ~(b[k] ^ bNext);
            count += Popcount(same & valid[k]);
        }
        std::copy(b, b + 3, a);
    }
    return count;
}

// Run and finder-like penalties of one line of n modules, module i at bit
// i % 64 of word i / 64.
int LinePenalty(const uint64_t (&line)[3], int n) {
    int runs[kQrMatrixRows + 2];
    int count = 0;
    int penalty = 0;
    // runs[0] is light (empty when the line starts dark), then alternating;
    // a run ends at each module that differs from the one before it.
    int start = 0;
    for (int k = 0; k < 3 && k * 64 < n; ++k) {
        const uint64_t before = (line[k] << 1) | (k > 0 ? line[k - 1] >> 63 : 0);
        uint64_t changes = line[k] ^ before;
        if (n - k * 64 < 64) changes &= (uint64_t{1} << (n - k * 64)) - 1;
        for (; changes != 0; changes &= changes - 1) {
            const int i = k * 64 + __builtin_ctzll(changes);
            runs[count++] = i - start;
            start = i;
        }
    }
    runs[count++] = n - start;
    if ((line[(n - 1) >> 6] >> ((n - 1) & 63)) & 1) runs[count++] = 0;
    for (int i = 0; i < count; ++i)
        if (runs[i] >= 5) penalty += runs[i] - 2;
    // Edges read as wide light areas.
    runs[0] = 127;
    runs[count - 1] = 127;
    for (int i = 1; i + 5 < count; i += 2) {
        const int u = runs[i];
        if (runs[i + 1] == u && runs[i + 2] == 3 * u && runs[i + 3] == u && runs[i + 4] == u &&
            (runs[i - 1] >= 4 * u || runs[i + 5] >= 4 * u))
            penalty += 40;
    }
    return penalty;
}

int check_pattern(qrstate& st) {
    const int s = st.Csize;
    // Only columns 0 .. s - 1 of a row are modules.
    uint64_t inside[3] = {0, 0, 0};
    for (int x = 0; x < s; ++x) inside[x >> 6] |= uint64_t{1} << (x & 63);
    uint64_t rows[kQrMatrixRows][3];
    uint64_t columns[kQrMatrixRows][3] = {};
    int dark = 0;
    for (int y = 0; y < s; ++y) {
        LoadRow(st.mcell, y, rows[y]);
        for (int k = 0; k < 3; ++k) {
            rows[y][k] &= inside[k];
            dark += Popcount(rows[y][k]);
            for (uint64_t w = rows[y][k]; w != 0; w &= w - 1)
                columns[k * 64 + __builtin_ctzll(w)][y >> 6] |= uint64_t{1} << (y & 63);
        }
    }
    int penalty = 0;
    for (int i = 0; i < s; ++i) penalty += LinePenalty(rows[i], s) + LinePenalty(columns[i], s);
    const int p = dark / (s * s / 100);
    penalty += 10 * (std::abs(p - 50) / 5);
    return penalty;
}

int check_microQR_mask(const qrstate& st) {
    const int s = st.Csize;
    int s1 = 0;
    int s2 = 0;
    for (int i = 1; i < s; ++i) {
        s1 += QrModule(st.mcell, i, s - 1);
        s2 += QrModule(st.mcell, s - 1, i);
    }
    return std::max(s1, s2) + 16 * std::min(s1, s2);
}

}  // namespace

void add_mask(qrstate& st, int maskNo) {
    const int s = st.Csize;
    if (st.modelNo == kQrMicro) {
        const int symbolNo = micro_CodeNo[st.Cver][std::min(st.Clvl, 2)];
        const uint16_t f = FormatBits(kQrMicro, (symbolNo << 2) | (maskNo & 3));
        for (int i = 0; i < 8; ++i) QrSetModule(st.cell, 8, 1 + i, (f >> i) & 1);
        for (int i = 8; i < 15; ++i) QrSetModule(st.cell, 7 - (i - 8), 8, (f >> i) & 1);
        return;
    }
    const uint16_t f = FormatBits(st.modelNo, (lvlno[st.Clvl] << 3) | (maskNo & 7));
    auto bit = [&](int i) { return ((f >> i) & 1) != 0; };
    for (int i = 0; i < 6; ++i) QrSetModule(st.cell, 8, i, bit(i));
    QrSetModule(st.cell, 8, 7, bit(6));
    QrSetModule(st.cell, 8, 8, bit(7));
    QrSetModule(st.cell, 7, 8, bit(8));
    for (int i = 9; i < 15; ++i) QrSetModule(st.cell, 14 - i, 8, bit(i));
    for (int i = 0; i < 8; ++i) QrSetModule(st.cell, s - 1 - i, 8, bit(i));
    for (int i = 8; i < 15; ++i) QrSetModule(st.cell, 8, s - 15 + i, bit(i));
}

bool estimate_pattern(qrstate& st, int maskNo) {
    const bool micro = st.modelNo == kQrMicro;
    st.mcell.fill(0);
    if (maskNo >= 0) {
        if (maskNo > (micro ? 3 : 7)) return false;
        make_pattern(st, micro ? maskMicroNo[maskNo] : maskNo, maskNo);
        return true;
    }
    if (micro) {
        int best = 0;
        int bestScore = -1;
        for (int k = 0; k < 4; ++k) {
            make_pattern(st, maskMicroNo[k], k);
            const int score = check_microQR_mask(st);
            if (score > bestScore) {
                bestScore = score;
                best = k;
            }
        }
        make_pattern(st, maskMicroNo[best], best);
        st.pat_num = best;
        return true;
    }
    st.data_cell = st.Csize * st.Csize;
    st.full_mark = 20888;
    int keptScore[3] = {-32768, -32768, -32768};
    int keptMask[3] = {0, 0, 0};
    for (int k = 0; k < 8; ++k) {
        make_pattern(st, k, k);
        st.point[k] = st.full_mark - 3 * check_block(st);
        for (int r = 0; r < 3; ++r) {
            if (st.point[k] > keptScore[r]) {
                for (int m = 2; m > r; --m) {
                    keptScore[m] = keptScore[m - 1];
                    keptMask[m] = keptMask[m - 1];
                }
                keptScore[r] = st.point[k];
                keptMask[r] = k;
                break;
            }
        }
    }
    for (int r = 0; r < 3; ++r) {
        make_pattern(st, keptMask[r], keptMask[r]);
        keptScore[r] -= check_pattern(st);
    }
    int chosen = 0;
    if (keptScore[1] > keptScore[chosen]) chosen = 1;
    if (keptScore[2] > keptScore[chosen]) chosen = 2;
    make_pattern(st, keptMask[chosen], keptMask[chosen]);
    st.pat_num = keptMask[chosen];
    return true;
}

}  // namespace ngxcore
