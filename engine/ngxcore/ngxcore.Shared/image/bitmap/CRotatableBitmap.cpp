/*
 * Turns uncompressed BMP images by quarter turns, moving each pixel to its new place in a second
 * buffer. The three Rotate primitives share TurnImage, which takes its measures from ReadLayout,
 * and RotateBMP chooses among them by the count QuarterTurns gives. RotateCBitmap first wraps a
 * canvas bitmap's bits as a BMP image, turns that by the same primitives, builds a new bitmap from
 * the result and attaches it to the caller's object. Buffers are handed over by reference and
 * released only when the turned copy is complete.
 */
#include "image/bitmap/CRotatableBitmap.h"

#include <cstring>

#include "canvas/NxCanvas.h"
#include "gdi/BitmapBridgeIOS.h"
#include "image/bitmap/BmpBytes.h"

namespace ngxcore {

using namespace bmpbytes;

namespace {

// Filled by ReadLayout and meaningful only when that returned true. stride is the length of one
// source row in bytes, padding included.
struct Layout {
    uint32_t offset, fileSize;
    int32_t width, height;
    unsigned bits;
    uint64_t stride;
};

// The facts the turns need, checked against the image's own recorded size so
// that a damaged header cannot make them read outside it.
bool ReadLayout(const unsigned char* f, Layout& l) {
    if (!f || f[0] != 'B' || f[1] != 'M') return false;
    l.fileSize = U32(f + 2);
    l.offset = U32(f + 10);
    l.width = S32(f + 18);
    l.height = S32(f + 22);
    l.bits = U16(f + 28);
    // Compressed pixels cannot be addressed by row and column, and a negative height would mean
    // rows stored top first; both are refused. The 54 bytes are the 14-byte file header and the
    // 40-byte info header.
    if (U32(f + 30) != 0 || l.width <= 0 || l.height <= 0 || l.offset < 54 || l.bits == 0 || l.bits > 32)
        return false;
    // Rows are padded to whole groups of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) /
    // 32 = 4 groups, so 16 bytes.
    l.stride = (uint64_t(l.bits) * uint64_t(l.width) + 31) / 32 * 4;
    // Even the largest width, height and offset admitted above keep this sum below 2^64, so it
    // cannot wrap round and pass by accident.
    return l.offset + l.stride * uint64_t(l.height) <= l.fileSize;
}

// Whole-byte pixels (16 bits among them) are copied; 1 and 4 bits are
// OR-ed into the zeroed rows. Any other depth leaves the rows zero.
bool Movable(unsigned bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Copies pixel (c, r) of the source rows to (dc, dr) of the destination.
inline void MovePixel(const unsigned char* src, uint64_t sStride, unsigned char* dst, uint64_t dStride,
                      unsigned bits, int64_t c, int64_t r, int64_t dc, int64_t dr) {
    const unsigned char* s = src + uint64_t(r) * sStride;
    unsigned char* d = dst + uint64_t(dr) * dStride;
    switch (bits) {
        case 1:
            // The leftmost pixel is the highest bit: column 10 is mask 0x20 of byte 1. Clear bits
            // need no write because the destination starts zeroed.
            if (s[c / 8] & (0x80 >> (c % 8))) d[dc / 8] |= static_cast<unsigned char>(0x80 >> (dc % 8));
            break;
        case 4: {
            // Even columns sit in the high half of the byte, so column 5 is the low half of byte
            // 2.
            const unsigned v = (c % 2 == 0) ? (s[c / 2] >> 4) : (s[c / 2] & 0x0F);
            d[dc / 2] |= static_cast<unsigned char>(dc % 2 == 0 ? v << 4 : v);
            break;
        }
        default: {
            const unsigned n = bits / 8;
            std::memcpy(d + dc * n, s + c * n, n);
            break;
        }
    }
}

enum class Turn { Quarter, Half, ThreeQuarters };

ByteArray TurnImage(ByteArray& file, Turn turn) {
    Layout l;
    if (!ReadLayout(file.get(), l)) return nullptr;
    const unsigned char* src = file.get();
    const bool half = turn == Turn::Half;
    // Held in 64 bits so that the index arithmetic in MovePixel does not overflow an int.
    const int64_t W = l.width, H = l.height;
    // A quarter turn makes the old height the new row length, so the padding is worked out again:
    // a 5 by 3 image of 24 bits goes from 3 rows of 16 bytes to 5 rows of 12.
    const uint64_t dStride = half ? l.stride : (uint64_t(l.bits) * uint64_t(H) + 31) / 32 * 4;
    const uint64_t size = l.offset + dStride * uint64_t(half ? H : W);
    // Ten spare bytes beyond the recorded size, as the image has always had.
    if (size + 10 > uint64_t(UINT32_MAX)) return nullptr;
    ByteArray out = NewZeroed(size + 10);
    if (!out) return nullptr;
    // Both headers and any colour table are taken over as they are; the fields that change are
    // patched after the pixels have moved.
    std::memcpy(out.get(), src, l.offset);
    unsigned char* dst = out.get() + l.offset;
    const unsigned char* rows = src + l.offset;
    if (Movable(l.bits)) {
        for (int64_t r = 0; r < H; ++r)
            for (int64_t c = 0; c < W; ++c) {
                switch (turn) {
                    case Turn::Quarter:
                        // In an image 3 wide and 2 high, source (0, 0) lands at column 0, row 2,
                        // and source (2, 1) at column 1, row 0.
                        MovePixel(rows, l.stride, dst, dStride, l.bits, c, r, r, W - 1 - c);
                        break;
                    case Turn::ThreeQuarters:
                        MovePixel(rows, l.stride, dst, dStride, l.bits, c, r, H - 1 - r, c);
                        break;
                    case Turn::Half:
                        MovePixel(rows, l.stride, dst, dStride, l.bits, c, r, W - 1 - c, H - 1 - r);
                        break;
                }
            }
    }
    unsigned char* h = out.get();
    // The recorded size leaves out the ten spare bytes of the allocation.
    PutU32(h + 2, uint32_t(size));
    if (!half) {
        PutU32(h + 18, uint32_t(H));
        PutU32(h + 22, uint32_t(W));
        // The horizontal and vertical resolutions trade places along with width and height. They
        // are read from src, since the first write has already overwritten the copy in h.
        PutU32(h + 38, U32(src + 42));
        PutU32(h + 42, U32(src + 38));
    }
    // Nothing can fail from here on, so this is the point where the source may go.
    file.reset();
    return out;
}

// The quarter-turn count for an angle difference: 1 to 3, 0 for a full turn
// back, -1 for no supported turn.
int QuarterTurns(int d) {
    // Division truncates, so angles between multiples of 90 count as the multiple nearer to zero:
    // 100 gives 1. Negative differences are brought round by 4: -90 gives 3, -270 gives 1 and -360
    // gives 0, while +360 gives 4 and is refused.
    if (d >= -89 && d <= 89) return -1;
    int k = d / 90;
    if (d < -89) k += 4;
    return k >= 0 && k <= 3 ? k : -1;
}

}  // namespace

ByteArray CRotatableBitmap::Rotate90(ByteArray& file) {
    return TurnImage(file, Turn::Quarter);
}

ByteArray CRotatableBitmap::Rotate270(ByteArray& file) {
    return TurnImage(file, Turn::ThreeQuarters);
}

ByteArray CRotatableBitmap::Rotate180(ByteArray& file) {
    return TurnImage(file, Turn::Half);
}

ByteArray CRotatableBitmap::RotateBMP(ByteArray& file, int newAngle, int currentAngle) {
    if (!file) return nullptr;
    const int k = QuarterTurns(int(int64_t(newAngle) - currentAngle));
    // QuarterTurns also gives -1 for equal angles, so asking for no turn yields null and leaves
    // file with the caller.
    if (k < 0 || U32(file.get() + 30) != 0) return nullptr;
    switch (k) {
        case 1:
            return Rotate90(file);
        case 2:
            return Rotate180(file);
        case 3:
            return Rotate270(file);
        default:
            return std::move(file);
    }
}

bool CRotatableBitmap::RotateCBitmap(NxBitmap* bitmap, int newAngle, int currentAngle) {
    // This comes before the null test, so equal angles report success even without a bitmap.
    if (newAngle == currentAngle) return true;
    if (!bitmap) return false;
    tagBITMAP bm{};
    if (!bitmap->GetBitmap(&bm) || !bm.bmBits) return false;
    const auto* bits = static_cast<const unsigned char*>(bm.bmBits);
    ByteArray wrapped;
    switch (bm.bmBitsPixel) {
        case 8:
            wrapped = BitmapDataToBMPFileFormat8(bits, bm.bmWidth, bm.bmHeight, currentAngle);
            break;
        case 1:
            wrapped = BitmapDataToBMPFileFormat1(bits, bm.bmWidth, bm.bmHeight, currentAngle);
            break;
        case 32:
            wrapped = BitmapDataToBMPFileFormat32(bits, bm.bmWidth, bm.bmHeight, currentAngle);
            break;
        default:
            wrapped = BitmapDataToBMPFileFormat24(bits, bm.bmWidth, bm.bmHeight, currentAngle);
            break;
    }
    if (!wrapped) return false;
    // The bitmap's rows run the other way round from a BMP's, so its quarter
    // turns swap.
    if (newAngle == 90)
        newAngle = 270;
    else if (newAngle == 270)
        newAngle = 90;
    // From angle 0, a wish for 90 has become 270 above, giving k = 3 and so Rotate270; 180 is the
    // same in either row order.
    const int k = QuarterTurns(int(int64_t(newAngle) - currentAngle));
    if (k < 0 || U32(wrapped.get() + 30) != 0) return false;
    ByteArray turned;
    switch (k) {
        case 1:
            turned = Rotate90(wrapped);
            break;
        case 2:
            turned = Rotate180(wrapped);
            break;
        case 3:
            turned = Rotate270(wrapped);
            break;
        default:
            turned = std::move(wrapped);
            break;
    }
    if (!turned) return false;

    tagBITMAPINFOHEADER info;
    // The info header follows the 14-byte file header. It is copied out because its 32-bit fields
    // are not aligned at that offset.
    std::memcpy(&info, turned.get() + 14, sizeof info);
    std::unique_ptr<NxBitmapIOS> made =
        CreateDIBitmap(&info, 4, turned.get() + U32(turned.get() + 10), nullptr, 0);
    if (!made) return false;
    NxCanvas temporary;
    temporary.CreateCompatibleCanvas(nullptr);
    NxBitmap* previous = temporary.SelectObject(bitmap);
    temporary.SelectObject(previous);
    // The old object is given up only now that its replacement exists, so a failed wrap, turn or
    // creation leaves the bitmap with its picture.
    bitmap->DeleteObject();
    // The cast to NxGdiBase must come before the one to void, because a void pointer carries no
    // type from which a base-class address could be worked out later.
    if (!bitmap->Attach(static_cast<void*>(static_cast<NxGdiBase*>(made.get())))) return false;
    // Ownership is let go only after Attach has accepted the pointer; a refusal leaves it to made,
    // which frees it on return.
    made.release();
    return true;
}

ByteArray CRotatableBitmap::CBitmapToBMPFileFormat(NxBitmap* bitmap, unsigned* size) {
    return CBitmapToBMPFileFormatIOS(bitmap, size);
}

}  // namespace ngxcore
