// Construction of one QR Code or Micro QR symbol from its segments: code
// words, error correction, function patterns and placement.
#include <algorithm>
#include <cstdlib>

#include "barcode/qr/QrState.h"
#include "barcode/qr/QrSymbolParts.h"
#include "barcode/qr/QrTables.h"

namespace ngxcore {

namespace {

// The e check words of a block of d data words: the remainder of the data
// times x^e divided by the generator of e words, by long division with the
// logarithm tables. False when no generator of e words is in coef_tbl or the
// block is longer than the work area.
bool Remainder(qrstate& st, const uint8_t* data, int d, int e, uint8_t* check) {
    const QrGenerator* g = nullptr;
    for (const QrGenerator& entry : coef_tbl)
        if (entry.count == e) g = &entry;
    if (!g || d < 0 || d + e > int(st.dividend.size())) return false;
    for (int j = 0; j < e; ++j) st.divisor[j] = g->exponents[j];
    std::fill(st.dividend.begin(), st.dividend.end(), uint8_t(0));
    std::copy(data, data + d, st.dividend.begin());
    for (int i = 0; i < d; ++i) {
        const uint8_t lead = st.dividend[i];
        if (lead == 0) continue;
        const int log = trans[lead];
        for (int j = 0; j < e; ++j) st.dividend[i + 1 + j] ^= alpha[(log + st.divisor[j]) % 255];
    }
    std::copy(st.dividend.begin() + d, st.dividend.begin() + d + e, check);
    return true;
}

// Micro QR M1 and M3 at L and M end their data in a 4-bit code word.
bool HasHalfCodeWord(const qrstate& st) {
    return st.modelNo == kQrMicro && (micro_nbit[st.Cver][st.Clvl] % 8) != 0;
}

void PadFrom(uint8_t* words, int from, int to) {
    for (int i = from, k = 0; i < to; ++i, ++k) words[i] = (k & 1) ? 0x11 : 0xEC;
}

// A function module: coloured in cell, removed from the data map.
void Fix(qrstate& st, int x, int y, bool dark) {
    QrSetModule(st.cell, x, y, dark);
    QrSetModule(st.icell, x, y, false);
}

void clrcell(qrstate& st) {
    st.cell.fill(0);
    st.icell.fill(0);
    for (int y = 0; y < st.Csize; ++y)
        for (int x = 0; x < st.Csize; ++x) QrSetModule(st.icell, x, y, true);
}

void k1mark(qrstate& st, int x0, int y0) {
    for (int dy = 0; dy < 7; ++dy)
        for (int dx = 0; dx < 7; ++dx) {
            const int ring = std::max(std::abs(dx - 3), std::abs(dy - 3));
            Fix(st, x0 + dx, y0 + dy, ring != 2);
        }
}

// Light separator and format area around a finder: the rectangle [x0, x1) x
// [y0, y1) except what is already a function module.
void Reserve(qrstate& st, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (QrModule(st.icell, x, y)) Fix(st, x, y, false);
}

void k3mark(qrstate& st) {
    const int s = st.Csize;
    k1mark(st, 0, 0);
    k1mark(st, s - 7, 0);
    k1mark(st, 0, s - 7);
    Reserve(st, 0, 0, 8, 8);
    Reserve(st, s - 8, 0, s, 8);
    Reserve(st, 0, s - 8, 8, s);
    for (int i = 8; i <= s - 9; ++i) {
        Fix(st, i, 6, i % 2 == 0);
        Fix(st, 6, i, i % 2 == 0);
    }
    Fix(st, 8, s - 8, true);
    // Format areas, written later by add_mask.
    Reserve(st, 0, 8, 9, 9);
    Reserve(st, 8, 0, 9, 8);
    Reserve(st, s - 8, 8, s, 9);
    Reserve(st, 8, s - 7, 9, s);
}

void alpmark(qrstate& st, int right, int bottom) {
    for (int dy = 0; dy < 5; ++dy)
        for (int dx = 0; dx < 5; ++dx) {
            const int ring = std::max(std::abs(dx - 2), std::abs(dy - 2));
            Fix(st, right - 4 + dx, bottom - 4 + dy, ring != 1);
        }
}

void AlignmentPatterns(qrstate& st) {
    const int s = st.Csize;
    const int n = (s - 14) / 28 + 1;
    const int step = 2 * (((2 * (s - n) - 26) / n + 1) / 4) + 2;
    int centres[8];
    int count = 0;
    centres[count++] = 6;
    for (int c = s - 7; c >= 12; c -= step) centres[count++] = c;
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j) {
            const int cx = centres[i];
            const int cy = centres[j];
            const bool onFinder =
                (cx == 6 && cy == 6) || (cx == 6 && cy == s - 7) || (cx == s - 7 && cy == 6);
            if (!onFinder) alpmark(st, cx + 2, cy + 2);
        }
}

void VersionInformation(qrstate& st) {
    const int s = st.Csize;
    const uint32_t bits = verInfo(st.Cver + 1);
    for (int i = 0; i < 18; ++i) {
        const bool dark = (bits >> i) & 1;
        Fix(st, s - 11 + i % 3, i / 3, dark);
        Fix(st, i / 3, s - 11 + i % 3, dark);
    }
}

// Model 1 extension blocks: bottom rows j - 3 .. j at the right edge and
// columns j - 3 .. j at the bottom edge; the outer line is dark.
void ExtensionPatterns(qrstate& st) {
    const int s = st.Csize;
    for (int j = s - 9; j >= 13; j -= 8)
        for (int k = j - 3; k <= j; ++k) {
            Fix(st, s - 1, k, true);
            Fix(st, s - 2, k, false);
            Fix(st, k, s - 1, true);
            Fix(st, k, s - 2, false);
        }
}

void make_inst(qrstate& st) {
    const int s = st.Csize;
    if (st.modelNo == kQrMicro) {
        k1mark(st, 0, 0);
        Reserve(st, 0, 0, 9, 9);
        for (int i = 8; i < s; ++i) {
            Fix(st, i, 0, i % 2 == 0);
            Fix(st, 0, i, i % 2 == 0);
        }
        return;
    }
    k3mark(st);
    if (st.modelNo == kQrModel2) {
        if (st.Cver >= 1) AlignmentPatterns(st);
        if (st.Cver >= 6) VersionInformation(st);
        return;
    }
    Fix(st, s - 1, s - 1, true);
    Fix(st, s - 2, s - 1, false);
    Fix(st, s - 1, s - 2, false);
    Fix(st, s - 2, s - 2, false);
    if (st.Cver >= 1) ExtensionPatterns(st);
}

// Zig-zag placement of ISO/IEC 18004 into the data modules.
void PlaceStream(qrstate& st, const uint8_t* stream, int bits) {
    const int s = st.Csize;
    int bit = 0;
    bool upward = true;
    for (int x = s - 1; x > 0 && bit < bits; x -= 2) {
        if (st.modelNo == kQrModel2 && x == 6) x = 5;
        for (int k = 0; k < s; ++k) {
            const int y = upward ? s - 1 - k : k;
            for (int dx = 0; dx < 2; ++dx) {
                const int xx = x - dx;
                if (!QrModule(st.icell, xx, y) || bit >= bits) continue;
                if ((stream[bit >> 3] >> (7 - (bit & 7))) & 1) QrSetModule(st.cell, xx, y, true);
                ++bit;
            }
        }
        upward = !upward;
    }
}

// Model 1 code word blocks; function modules they cover keep their colour.
void set_Vptn(qrstate& st, int w, int x, int y) {
    for (int b = 0; b < 8; ++b)
        if ((w >> (7 - b)) & 1) QrSetModule(st.cell, x - (b & 1), y - (b >> 1), true);
}

void set_Hptn(qrstate& st, int w, int x, int y) {
    for (int b = 0; b < 8; ++b)
        if ((w >> (7 - b)) & 1) QrSetModule(st.cell, x - (b & 3), y - (b >> 2), true);
}

// False when the blocks do not hold exactly the version's code words.
bool PlaceModel1(qrstate& st) {
    const int s = st.Csize;
    int next = 0;
    int blocks = 0;
    const int total = st.vinfoTOTAL;
    auto word = [&]() {
        ++blocks;
        return next < total ? st.Ccode[next++] : 0;
    };
    auto isExtension = [&](int j) { return j >= 13 && (s - 1 - j) % 8 == 0; };

    for (int y = s - 1; y >= 12; y -= 4)
        if (!(y <= s - 9 && isExtension(y))) set_Vptn(st, word(), s - 1, y);
    for (int y = s - 1; y >= 12; y -= 4) set_Vptn(st, word(), s - 3, y);
    for (int y = s - 1; y >= 10; y -= 2) set_Hptn(st, word(), s - 5, y);
    for (int x = s - 9; x >= 12; x -= 4) {
        if (!(x >= 13 && (s - 1 - x) % 8 == 0)) set_Hptn(st, word(), x, s - 1);
        // Row pairs upward from s - 3, stepping over the timing row.
        int y = s - 3;
        while (y >= 1) {
            if (y == 6 || y - 1 == 6) y = 5;
            set_Hptn(st, word(), x, y);
            y -= 2;
        }
    }
    for (int x : {8, 5, 3, 1})
        for (int y = s - 9; y >= 12; y -= 4) set_Vptn(st, word(), x, y);
    return blocks == total;
}

bool set_pattern(qrstate& st) {
    clrcell(st);
    make_inst(st);
    if (st.modelNo == kQrModel1) return PlaceModel1(st);
    if (st.modelNo == kQrModel2) {
        PlaceStream(st, st.iCcode.data(), st.vinfoTOTAL * 8);
        return true;
    }
    const int ec = st.vinfoTOTAL - st.vinfoNDATA;
    const int bits = HasHalfCodeWord(st) ? micro_nbit[st.Cver][st.Clvl] + 8 * ec : st.vinfoTOTAL * 8;
    PlaceStream(st, st.Ccode.data(), bits);
    return true;
}

bool add_correction_code(qrstate& st) {
    const int total = st.vinfoTOTAL;
    const int data = st.vinfoNDATA;
    const int blocks = st.vinfoDIVID;
    uint8_t* cw = st.Ccode.data();
    if (st.modelNo == kQrMicro) {
        const int ec = total - data;
        if (!HasHalfCodeWord(st)) return Remainder(st, cw, data, ec, cw + data);
        cw[data - 1] &= 0xF0;
        uint8_t check[32];
        if (!Remainder(st, cw, data, ec, check)) return false;
        // The check words follow the last data bit, half a code word early.
        cw[data - 1] |= static_cast<uint8_t>(check[0] >> 4);
        for (int i = 0; i < ec; ++i) {
            const uint8_t low = static_cast<uint8_t>(check[i] << 4);
            cw[data + i] = static_cast<uint8_t>(low | (i + 1 < ec ? check[i + 1] >> 4 : 0));
        }
        return true;
    }
    if (st.modelNo == kQrModel1) {
        const int d = data / blocks;
        const int e = (total - data) / blocks;
        st.pinfoNDTDivid = d;
        st.pinfoNRSDivid = e;
        st.pinfoNDTItr1 = blocks;
        st.pinfoNDTItr2 = 0;
        for (int b = 0; b < blocks; ++b)
            if (!Remainder(st, cw + b * d, d, e, cw + data + b * e)) return false;
        PadFrom(cw, data + blocks * e, total);
        return true;
    }
    const int d = data / blocks;
    const int e = (total - data) / blocks;
    st.pinfoNDTDivid = d;
    st.pinfoNRSDivid = e;
    st.pinfoNDTItr2 = data % blocks;
    st.pinfoNDTItr1 = blocks - st.pinfoNDTItr2;
    int offset = 0;
    for (int b = 0; b < blocks; ++b) {
        const int len = b < st.pinfoNDTItr1 ? d : d + 1;
        if (!Remainder(st, cw + offset, len, e, cw + data + b * e)) return false;
        offset += len;
    }
    return true;
}

void interLeave(qrstate& st) {
    const int d = st.pinfoNDTDivid;
    const int e = st.pinfoNRSDivid;
    const int shortBlocks = st.pinfoNDTItr1;
    const int blocks = st.vinfoDIVID;
    const int data = st.vinfoNDATA;
    auto start = [&](int b) { return b * d + std::max(0, b - shortBlocks); };
    int out = 0;
    for (int i = 0; i < d; ++i)
        for (int b = 0; b < blocks; ++b) st.iCcode[out++] = st.Ccode[start(b) + i];
    for (int b = shortBlocks; b < blocks; ++b) st.iCcode[out++] = st.Ccode[start(b) + d];
    for (int i = 0; i < e; ++i)
        for (int b = 0; b < blocks; ++b) st.iCcode[out++] = st.Ccode[data + b * e + i];
}

}  // namespace

int qrcode(qrstate& st, const qrdata* segments, int fixedVersion) {
    st.Ccode.fill(0);
    st.Csize = 0;
    const int model = st.modelNo;
    if (model < kQrModel1 || model > kQrMicro || st.Clvl < 0 || st.Clvl > 3 || !segments || st.Blksu <= 0 ||
        st.Blksu > kQrMaxSegments)
        return 0;
    if (model == kQrModel1 && st.bGS1) return 0;
    const int count = st.Blksu;
    for (int k = 0; k < count; ++k) {
        const qrdata& s = segments[k];
        if (s.mode > kQrKanji || s.count <= 0 || !s.data || (s.mode == kQrKanji && s.count % 2 != 0))
            return 0;
    }
    int v = st.Cver;
    if (v < 0)
        v = model == kQrMicro ? getversionMicro(count, segments, st.Clvl)
                              : getversion12(st, count, segments, st.Clvl);
    if (fixedVersion > 0) {
        if (v >= 0 && v < fixedVersion)
            v = fixedVersion - 1;
        else
            v = -1;
    }
    if (v < 0 || v > kQrLastVersion[model]) return 0;
    const QrVersionInfo& info = vinfo(model, v);
    if (info.data[st.Clvl] == 0) return 0;
    // The count indicators grow with the version, so a fixed version must be
    // checked with its own lengths before anything is written.
    const int capacityBits = model == kQrMicro ? micro_nbit[v][st.Clvl] : info.data[st.Clvl] * 8;
    if (QrStreamBits(st, count, segments, v) > capacityBits) return 0;
    st.Cver = v;
    st.Csize = model == kQrMicro ? 9 + 2 * (v + 1) : 17 + 4 * (v + 1);
    st.vinfoTOTAL = info.total;
    st.vinfoNDATA = info.data[st.Clvl];
    st.vinfoDIVID = info.blocks[st.Clvl];
    st.Clen = conv2bin(st, count, segments, st.Ccode.data(), v);
    st.CodeWordLen = st.vinfoTOTAL;
    PadFrom(st.Ccode.data(), st.Clen, st.vinfoNDATA);
    if (!add_correction_code(st)) {
        st.Csize = 0;
        return 0;
    }
    if (model == kQrModel2) interLeave(st);
    if (!set_pattern(st) || !estimate_pattern(st, st.Selmsk)) {
        st.Csize = 0;
        return 0;
    }
    return st.Csize;
}

}  // namespace ngxcore
