/*
 * Loads, measures, converts and saves bitmaps held as one block of bytes laid out like a BMP file.
 * The object form reads its file once, in the constructor, and passes the bytes to AdmitBmpImage
 * on request; the static operations find header fields by fixed offset in the block they are
 * given. Conversions to 24 bits meet in RowsTo24, which fills a zeroed block from New24; 24-bit
 * file images are copied instead, and packed 16-bit images have a loop of their own. The saving
 * overloads go from handle to bitmap object to file image, whose recorded size sets the length
 * written.
 */
#include "image/bitmap/CBit_map.h"

#include <cstring>

#include "image/bitmap/BmpBytes.h"
#include "image/bitmap/BmpImageCheck.h"
#include "image/bitmap/CFileReadWrite.h"
#include "image/bitmap/CRotatableBitmap.h"

namespace ngxcore {

using namespace bmpbytes;

namespace {

const unsigned char* Bytes(const void* p) {
    return static_cast<const unsigned char*>(p);
}

// Rounds the row's bits up to whole 32-bit words: 33 pixels of 1 bit give (33 + 31) / 32 = 2
// words, 8 bytes. Unlike BmpRowStride it checks no range, so width and depth must already be
// sound.
int64_t Stride(int64_t width, unsigned bits) {
    return (int64_t(bits) * width + 31) / 32 * 4;
}

// Padding of a 24-bit row: 3 x width bytes made up to a multiple of four.
int64_t Pad24(int64_t width) {
    // Width 5 makes 15 bytes, remainder 3, so 1 byte of padding; width 4 makes 12 and needs none.
    const int64_t r = (3 * width) % 4;
    return r ? 4 - r : 0;
}

// A zeroed 24-bit image with complete headers (biSizeImage written when
// sizeImage is set), or null for a size that does not fit.
ByteArray New24(int32_t width, int32_t height, bool sizeImage = false) {
    // A negative height, the mark of top-down rows, ends here as null, so the conversions built on
    // this accept bottom-up images only.
    if (width <= 0 || height <= 0) return nullptr;
    const int64_t row = 3 * int64_t(width) + Pad24(width);
    const int64_t size = row * height + 54;
    // The file header records the size in 32 bits; a larger image could not be described by its
    // own header.
    if (size > int64_t(UINT32_MAX)) return nullptr;
    ByteArray out = NewZeroed(size_t(size));
    if (!out) return nullptr;
    PutBmp24Headers(out.get(), uint32_t(width), uint32_t(height), uint32_t(size),
                    sizeImage ? uint32_t(row * height) : 0);
    return out;
}

unsigned PaletteIndex(const unsigned char* row, unsigned bits, int64_t x) {
    switch (bits) {
        case 1:
            // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted down by 7 - 2 =
            // 5.
            return (row[x / 8] >> (7 - x % 8)) & 1;
        case 4:
            // Even pixels sit in the high half of the byte, odd ones in the low half.
            return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
        case 8:
            return row[x];
        default:
            return 0;
    }
}

// Rows of any depth into a new 24-bit image: paletted pixels through the
// table, 16-bit pixels by the 5-5-5 rule, 24 bits copied, 32 bits without
// their fourth byte.
// entries: the colour-table entries really there; an index past them reads
// black rather than whatever follows the table.
ByteArray RowsTo24(const unsigned char* rows, int64_t srcStride, const unsigned char* table, uint32_t entries,
                   unsigned bits, int32_t width, int32_t height) {
    ByteArray out = New24(width, height);
    if (!out) return nullptr;
    const int64_t dstStride = 3 * int64_t(width) + Pad24(width);
    for (int64_t y = 0; y < height; ++y) {
        const unsigned char* s = rows + y * srcStride;
        unsigned char* d = out.get() + 54 + y * dstStride;
        for (int64_t x = 0; x < width; ++x, d += 3) {
            switch (bits) {
                case 16: {
                    const unsigned w = U16(s + 2 * x);
                    // Scales five bits to the full range, so 31 becomes 255 and 16 becomes 131.
                    // PackedTo24 shifts instead and gets 248 and 128, so the two paths give
                    // different bytes for the same pixel.
                    d[0] = static_cast<unsigned char>((w & 0x1F) * 255 / 31);
                    d[1] = static_cast<unsigned char>(((w >> 5) & 0x1F) * 255 / 31);
                    d[2] = static_cast<unsigned char>(((w >> 10) & 0x1F) * 255 / 31);
                    break;
                }
                case 24:
                    std::memcpy(d, s + 3 * x, 3);
                    break;
                case 32:
                    std::memcpy(d, s + 4 * x, 3);
                    break;
                default: {
                    const unsigned index = PaletteIndex(s, bits, x);
                    // Skipping the copy leaves the zeroes from New24, which is what makes the
                    // pixel black. Table entries are four bytes, of which the first three are
                    // already in blue, green, red order.
                    if (index < entries) std::memcpy(d, table + 4 * size_t(index), 3);
                    break;
                }
            }
        }
    }
    return out;
}

// Converts a packed DIB whose rows follow its colour table directly, with no file header to give
// their offset. A depth other than wantBits gives null, so each public wrapper accepts exactly one
// depth.
ByteArray PackedTo24(const void* info, unsigned wantBits) {
    if (!info) return nullptr;
    const unsigned char* h = Bytes(info);
    if (U16(h + kBiBitCount) != wantBits) return nullptr;
    const int32_t w = S32(h + kBiWidth), ht = S32(h + kBiHeight);
    uint32_t table = 0;
    if (wantBits <= 8) {
        const uint32_t used = U32(h + kBiClrUsed);
        // A zero count stands for the full table: 4 bits give 4 << 4 = 64 bytes, 16 entries.
        table = used ? used * 4 : (4u << wantBits);
    }
    if (wantBits == 16) {
        // The 16-bit rule: blue, green and red five bits each, shifted up by
        // three with the low bits clear.
        ByteArray out = New24(w, ht);
        if (!out) return nullptr;
        const int64_t srcStride = Stride(w, 16), dstStride = 3 * int64_t(w) + Pad24(w);
        for (int64_t y = 0; y < ht; ++y) {
            const unsigned char* s = h + 40 + y * srcStride;
            unsigned char* d = out.get() + 54 + y * dstStride;
            for (int64_t x = 0; x < w; ++x, d += 3) {
                const unsigned v = U16(s + 2 * x);
                d[0] = static_cast<unsigned char>((v & 0x1F) << 3);
                d[1] = static_cast<unsigned char>(((v >> 5) & 0x1F) << 3);
                d[2] = static_cast<unsigned char>(((v >> 10) & 0x1F) << 3);
            }
        }
        return out;
    }
    return RowsTo24(h + 40 + table, Stride(w, wantBits), h + 40, table / 4, wantBits, w, ht);
}

}  // namespace

CBit_map::CBit_map(const char16_t* path, CImportImage* import) : import_(import) {
    CFileReadWrite file(path);
    bytes_ = file.ReadFile(&length_);
    // Keeps length_ at zero whenever there are no bytes, whatever the failed read left in it.
    if (!bytes_) length_ = 0;
}

ByteArray CBit_map::BitmapReader() {
    // The signature test matters because AdmitBmpImage passes what it cannot copy to a general
    // image decoder; without it, a file of another format could come back as a bitmap.
    if (!bytes_ || length_ == 0 || !IsBitmapFile()) return nullptr;
    return AdmitBmpImage(bytes_.get(), length_);
}

bool CBit_map::IsBitmapFile() const {
    return bytes_ && length_ >= 2 && IsBitmapFile(bytes_.get());
}

bool CBit_map::IsBitmapFile(const unsigned char* p) {
    return p && p[0] == 'B' && p[1] == 'M';
}

tagBITMAPFILEHEADER CBit_map::GetFileHFromInfoH(const void* info) {
    tagBITMAPFILEHEADER h{};
    // Stored low byte first, this value gives the letters B and M.
    h.bfType = 0x4D42;
    h.bfSize = GetTotalBMPfileSize(info);
    // The rows start after both headers and the table: an 8-bit image with a full table gets 54 +
    // 1024 = 1078.
    h.bfOffBits = uint32_t(GetColorTableSize(info)) + 54;
    return h;
}

uint32_t CBit_map::GetTotalBMPfileSize(const void* info) {
    if (!info) return 0xFFFFFFFF;
    const unsigned char* h = Bytes(info);
    const int32_t w = S32(h + kBiWidth), ht = S32(h + kBiHeight);
    const unsigned bits = U16(h + kBiBitCount);
    // For 24 bits and width 10 this is (240 + 31) / 32 * 4 = 32; two such rows with no table make
    // a file of 64 + 54 = 118 bytes.
    const int32_t stride = int32_t(uint32_t(int64_t(bits) * w + 31)) / 32 * 4;
    return uint32_t(GetColorTableSize(info)) + uint32_t(stride) * uint32_t(ht) + 54;
}

uint16_t CBit_map::GetColorTableSize(const void* info) {
    if (!info) return 0;
    const unsigned char* h = Bytes(info);
    const uint32_t used = U32(h + kBiClrUsed);
    if (used) return static_cast<uint16_t>(used * 4);
    return GetColorTableSize(U16(h + kBiBitCount), U32(h + kBiCompression));
}

uint16_t CBit_map::GetColorTableSize(uint16_t bitCount, uint32_t compression) {
    if (bitCount == 1 || bitCount == 4 || bitCount == 8) return static_cast<uint16_t>(4u << bitCount);
    // Compression 3 places three four-byte colour masks where the table would be.
    return compression == 3 ? 12 : 0;
}

uint32_t CBit_map::GetColorTableCount(const void* info) {
    if (!info) return 0;
    const unsigned char* h = Bytes(info);
    const uint32_t used = U32(h + kBiClrUsed);
    if (used) return used;
    switch (U16(h + kBiBitCount)) {
        case 1:
            return 2;
        case 4:
            return 16;
        case 8:
            return 256;
        default:
            return 0;
    }
}

uint32_t CBit_map::GetImageSize(const void* info) {
    if (!info) return 0;
    const unsigned char* h = Bytes(info);
    return uint32_t(Stride(S32(h + kBiWidth), U16(h + kBiBitCount)) * S32(h + kBiHeight));
}

unsigned char* CBit_map::GetBitData(unsigned char* file) {
    // Follows the offset recorded in the file header, so it also holds when the rows do not start
    // right after the table.
    return file ? file + U32(file + 10) : nullptr;
}

uint32_t CBit_map::GetByteWidth(const unsigned char* file) {
    if (!file) return 0;
    return uint32_t(Stride(S32(file + 18), U16(file + 28)));
}

bool CBit_map::IsMonoBMP(const unsigned char* file) {
    return file && U16(file + 28) == 1 && U16(file + 26) == 1;
}

bool CBit_map::IsSupportedBmp(const unsigned char* file) {
    if (!IsBitmapFile(file)) return false;
    // Compression is looked at for 32-bit images alone. The caller must supply at least 34 bytes,
    // since the signature test covers just the first two.
    return !(U16(file + 28) == 32 && U32(file + 30) != 0);
}

uint32_t CBit_map::COLORREFtoRGBQUAD(uint32_t c) {
    // Swaps the lowest and third bytes, keeps the second and clears the top one: 0x00112233
    // becomes 0x00332211.
    return ((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16);
}

int CBit_map::BMPHeaderTagMake(int width, int height, unsigned char* out) {
    if (!out) return -1;
    const uint32_t row = uint32_t((3 * int64_t(width) + 3) / 4 * 4);
    // PutBmp24Headers leaves several fields unwritten, so old contents of out would otherwise
    // remain in them. out must have room for 54 bytes.
    std::memset(out, 0, 54);
    PutBmp24Headers(out, uint32_t(width), uint32_t(height), row * uint32_t(height) + 54,
                    row * uint32_t(height));
    return 0;
}

unsigned char* CBit_map::Read_graph_line(unsigned char* file, int row) {
    if (!file) return nullptr;
    // The stride is that of 24-bit rows whatever depth the header gives; row counts stored rows,
    // so 0 is the bottom of the picture.
    return file + U32(file + 10) + (3 * int64_t(S32(file + 18)) + 3) / 4 * 4 * row;
}

uint16_t CBit_map::ColorTableSize(const void* header) {
    if (!header) return 0;
    const unsigned char* h = Bytes(header);
    // The 12-byte core header keeps its depth at offset 10 and uses three-byte entries, so 8 bits
    // give 256 * 3 = 768 bytes.
    if (U32(h) == 12) {
        const unsigned bits = U16(h + 10);
        return bits <= 8 ? static_cast<uint16_t>((1u << bits) * 3) : 0;
    }
    uint32_t size = DIBNumColors(header) * 4;
    if (U32(h + kBiCompression) == 3) size += 12;
    return static_cast<uint16_t>(size);
}

uint32_t CBit_map::DIBNumColors(const void* header) {
    if (!header) return 0;
    const unsigned char* h = Bytes(header);
    if (U32(h) == 12) {
        const unsigned bits = U16(h + 10);
        return bits <= 8 ? 1u << bits : 0;
    }
    // Only the low 16 bits of the count are used; when they are zero the depth decides.
    const uint32_t used = U32(h + kBiClrUsed) & 0xFFFF;
    if (used) return used;
    const unsigned bits = U16(h + kBiBitCount);
    return bits <= 8 ? 1u << bits : 0;
}

// The three index readers check neither pointer, depth nor position: the caller picks the one
// matching the image's depth and keeps x and y inside it.
int CBit_map::GetRGBIndexMono(const unsigned char* file, int x, int y) {
    const unsigned char* row = file + U32(file + 10) + int64_t(y) * GetByteWidth(file);
    return int(PaletteIndex(row, 1, x));
}

int CBit_map::GetRGBIndex16(const unsigned char* file, int x, int y) {
    const unsigned char* row = file + U32(file + 10) + int64_t(y) * GetByteWidth(file);
    return int(PaletteIndex(row, 4, x));
}

int CBit_map::GetRGBIndex256(const unsigned char* file, int x, int y) {
    const unsigned char* row = file + U32(file + 10) + int64_t(y) * GetByteWidth(file);
    return int(PaletteIndex(row, 8, x));
}

ByteArray CBit_map::Transform24Bitmap(const unsigned char* file) {
    if (!file) return nullptr;
    if (U16(file + 28) == 24) return Copy24BMP(file);
    return Transfer_24(file);
}

ByteArray CBit_map::Transfer_24(const unsigned char* file) {
    if (!file) return nullptr;
    const unsigned bits = U16(file + 28);
    const int32_t w = S32(file + 18), h = S32(file + 22);
    // The table is taken from byte 54 but the rows from the recorded offset. Passing the entry
    // count keeps a short table from being overrun: with 2 entries, index 5 comes out black.
    return RowsTo24(file + U32(file + 10), Stride(w, bits), file + 54, GetColorTableCount(file + 14), bits, w,
                    h);
}

ByteArray CBit_map::Copy24BMP(const unsigned char* file) {
    if (!file) return nullptr;
    // The length comes from the recorded file size, so the block must really hold that many bytes.
    const uint32_t size = U32(file + 2);
    if (size == 0) return nullptr;
    ByteArray out = NewZeroed(size);
    if (out) std::memcpy(out.get(), file, size);
    return out;
}

ByteArray CBit_map::Get24ColorBmpMemory(const void* info, long* pad) {
    if (!info) return nullptr;
    const int32_t w = S32(Bytes(info) + kBiWidth);
    // The padding is reported before the allocation, so it is set even when null is returned.
    if (pad) *pad = long(Pad24(w));
    return New24(w, S32(Bytes(info) + kBiHeight));
}

ByteArray CBit_map::Transfer_4to24(const void* info) {
    return PackedTo24(info, 4);
}

ByteArray CBit_map::Transfer_8to24(const void* info) {
    return PackedTo24(info, 8);
}

ByteArray CBit_map::Transfer_16to24(const void* info) {
    return PackedTo24(info, 16);
}

bool CBit_map::ReverseMonochromeColor(unsigned char* file) {
    if (!file || U16(file + 28) != 1) return false;
    // Exchanges the two colour-table entries and leaves the pixel bits alone, which inverts the
    // picture without touching a row.
    unsigned char t[4];
    std::memcpy(t, file + 54, 4);
    std::memmove(file + 54, file + 58, 4);
    std::memcpy(file + 58, t, 4);
    return true;
}

void CBit_map::ReplaceBitmap(const unsigned char* src, ByteArray* slot) {
    if (!src || !slot || !*slot) return;
    const uint32_t size = U32(src + 2);
    // The copy is complete before the slot lets go of its old block, so a failed allocation keeps
    // the old image and src may point into that same block. An empty slot is left empty.
    ByteArray copy = NewZeroed(size);
    if (!copy) return;
    std::memcpy(copy.get(), src, size);
    *slot = std::move(copy);
}

bool CBit_map::SaveBmpData(const unsigned char* file, const char16_t* path) {
    if (!file) return false;
    CFileReadWrite writer(path);
    return writer.WriteFile(path, file, U32(file + 2));
}

bool CBit_map::SaveBmpData(NxBitmap* bitmap, const char16_t* path) {
    if (!bitmap) return false;
    ByteArray image = CRotatableBitmap::CBitmapToBMPFileFormat(bitmap, nullptr);
    return image && SaveBmpData(image.get(), path);
}

bool CBit_map::SaveBmpData(void* handle, const char16_t* path) {
    if (!handle) return false;
    // A null result from the cast, as for a handle of another kind of object, makes the save
    // return false.
    auto* bitmap = dynamic_cast<NxBitmap*>(NxBitmap::FromHandle(handle));
    return bitmap && SaveBmpData(bitmap, path);
}

unsigned CBit_map::LeftmostBit(uint32_t mask) {
    // The builtin has no defined result for zero, so an empty mask yields 255, a position no real
    // bit can have. Mask 0x7E0 gives 10 here and 5 from RightmostBit.
    return mask ? 31u - unsigned(__builtin_clz(mask)) : 255u;
}

unsigned CBit_map::RightmostBit(uint32_t mask) {
    return mask ? unsigned(__builtin_ctz(mask)) : 255u;
}

bool CBit_map::ValidMask(uint32_t mask) {
    const unsigned left = LeftmostBit(mask), right = RightmostBit(mask);
    // Takes single-bit masks and the empty one, where both positions are 255, before the loop
    // could shift by that much.
    if (left <= right) return true;
    // The set bits must be contiguous: 0x5 spans bits 0 to 2 and fails at bit 1.
    for (unsigned i = right; i <= left; ++i)
        if (!(mask & (1u << i))) return false;
    return true;
}

unsigned CBit_map::CountBits(uint32_t mask) {
    return unsigned(__builtin_popcount(mask));
}

void CBit_map::AddColorToArray(void* counts, const tagRGBTRIPLE* c) {
    if (!counts || !c) return;
    // Keeps the top 5, 6 and 5 bits: red 255, green 128, blue 8 give 0xF800 | 0x400 | 1 = 0xFC01.
    const unsigned index = ((c->rgbtRed & 0xF8u) << 8) | ((c->rgbtGreen & 0xFCu) << 3) | (c->rgbtBlue >> 3);
    unsigned char* e = static_cast<unsigned char*>(counts) + 4 * size_t(index);
    const unsigned n = U16(e);
    // The count fills the entry's first two bytes and stops at 65535 rather than wrapping to zero;
    // the other two bytes are left alone.
    if (n != 0xFFFF) PutU16(e, n + 1);
}

int CBit_map::Compare(const void* a, const void* b) {
    // Reversed operands put the largest counts first in a sort. Sorting moves entries away from
    // their colour index, so counting with AddColorToArray must be finished by then.
    return int(U16(Bytes(b))) - int(U16(Bytes(a)));
}

}  // namespace ngxcore
