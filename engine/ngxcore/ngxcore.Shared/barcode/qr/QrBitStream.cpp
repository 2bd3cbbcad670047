// The data code words of one symbol: header, segments and terminator.
#include <algorithm>

#include "barcode/qr/QrState.h"
#include "barcode/qr/QrTables.h"

namespace ngxcore {

namespace {

// Appends bits most significant first; never writes past its buffer.
class BitWriter {
public:
    BitWriter(uint8_t* out, int capacityBytes) : out_(out), capacityBits_(capacityBytes * 8) {}

    // Bits are only ORed in, so the buffer must start zeroed; a 0 bit just moves pos_. Bits of
    // value above the given width are dropped. Put(5, 4) at position 0 makes the first byte 0x50.
    void Put(uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            if (pos_ >= capacityBits_) return;
            if ((value >> i) & 1) out_[pos_ >> 3] |= static_cast<uint8_t>(0x80 >> (pos_ & 7));
            ++pos_;
        }
    }
    int Position() const { return pos_; }

private:
    uint8_t* out_;
    int capacityBits_;
    int pos_ = 0;
};

struct Header {
    int modeBits;
    int countBits;
    uint32_t mode;
};

Header SegmentHeader(int model, int mode, int version) {
    return {getModeBitLen(model, version), getNumcharBitLen(model, mode, version),
            getModeBitData(model, mode)};
}

int convnum(BitWriter& w, const Header& h, const qrdata& s) {
    w.Put(h.mode, h.modeBits);
    w.Put(static_cast<uint32_t>(s.count), h.countBits);
    int i = 0;
    // Three digits take 10 bits (999 < 1024), a last pair 7 and a last single 4: 12345 becomes 123
    // in 10 bits and 45 in 7. DataBits must count the same widths, or the chosen version could be
    // too small.
    for (; i + 3 <= s.count; i += 3)
        w.Put((s.data[i] - '0') * 100u + (s.data[i + 1] - '0') * 10u + (s.data[i + 2] - '0'), 10);
    if (s.count - i == 2)
        w.Put((s.data[i] - '0') * 10u + (s.data[i + 1] - '0'), 7);
    else if (s.count - i == 1)
        w.Put(s.data[i] - '0', 4);
    return s.count;
}

// A character outside 0x20 to 0x5F gives 0 instead of an index beyond the table.
uint32_t AlnumValue(uint8_t c) {
    return c >= 0x20 && c < 0x60 ? bcwtbl[c - 0x20] : 0;
}

int convalnum(BitWriter& w, const Header& h, const qrdata& s) {
    w.Put(h.mode, h.modeBits);
    w.Put(static_cast<uint32_t>(s.count), h.countBits);
    int i = 0;
    // Two values form one base-45 number; the largest, 44 * 45 + 44 = 2024, fits 11 bits.
    for (; i + 2 <= s.count; i += 2) w.Put(AlnumValue(s.data[i]) * 45 + AlnumValue(s.data[i + 1]), 11);
    if (i < s.count) w.Put(AlnumValue(s.data[i]), 6);
    return s.count;
}

int convbin(BitWriter& w, const Header& h, const qrdata& s) {
    w.Put(h.mode, h.modeBits);
    w.Put(static_cast<uint32_t>(s.count), h.countBits);
    for (int i = 0; i < s.count; ++i) w.Put(s.data[i], 8);
    return s.count;
}

// The count indicator holds characters, while s.count and the result are in bytes, two to a
// character.
int convknj(BitWriter& w, const Header& h, const qrdata& s, int characters) {
    w.Put(h.mode, h.modeBits);
    w.Put(static_cast<uint32_t>(characters), h.countBits);
    for (int k = 0; k < characters; ++k) {
        uint32_t code = (static_cast<uint32_t>(s.data[2 * k]) << 8) | s.data[2 * k + 1];
        // Closes the gap between the two Shift JIS ranges so that the code packs into 13 bits:
        // 0x935F - 0x8140 = 0x121F, then 0x12 * 0xC0 + 0x1F = 3487.
        code -= code < 0xA000 ? 0x8140 : 0xC140;
        w.Put((code >> 8) * 0xC0 + (code & 0xFF), 13);
    }
    return 2 * characters;
}

}  // namespace

int conv2bin(const qrstate& st, int count, const qrdata* segments, uint8_t* out, int version) {
    BitWriter w(out, kQrCodeWords);
    const int model = st.modelNo;
    if (model == kQrModel1) w.Put(0, 4);
    if (model == kQrModel2 && st.bGS1) {
        w.Put(0x5, 4);
    } else if (model != kQrMicro && st.Jmode) {
        w.Put(0x3, 4);
        w.Put(st.joint_data, 8);
        w.Put(st.parity, 8);
    }
    for (int k = 0; k < count; ++k) {
        const qrdata& s = segments[k];
        const Header h = SegmentHeader(model, s.mode, version);
        switch (s.mode) {
            case kQrNumeric:
                convnum(w, h, s);
                break;
            case kQrAlnum:
                convalnum(w, h, s);
                break;
            case kQrByte:
                convbin(w, h, s);
                break;
            case kQrKanji:
                convknj(w, h, s, s.count / 2);
                break;
            default:
                break;
        }
    }
    const int bits = w.Position();
    // The 4 terminator bits are already 0 in the zeroed buffer, so they are just counted and the
    // sum is rounded up to a byte: 41 bits give 52 / 8 = 6. Data that fills the symbol gives one
    // more than its data words, and PadFrom then has nothing to write.
    if (model != kQrMicro) return (bits + 4 + 7) / 8;
    // Micro QR: the terminator is left out when the data bits are full.
    const int capacity = micro_nbit[version][std::clamp(st.Clvl, 0, 3)];
    if (bits >= capacity) return (bits + 7) / 8;
    // 3, 5, 7 or 9 bits for version index 0 to 3.
    const int terminator = 3 + 2 * version;
    return (bits + terminator + 7) / 8;
}

}  // namespace ngxcore
