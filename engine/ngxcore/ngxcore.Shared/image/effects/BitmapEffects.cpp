// The colour effects and the automatic photo enhancement of CBit_map.
#include <cmath>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <new>

#include "base/CpuFeatures.h"
#include "image/bitmap/BmpBytes.h"
#include "image/bitmap/CBit_map.h"

namespace ngxcore {

using namespace bmpbytes;

// Nine presets in three groups of three. Within a group the first number runs 127, 159, 191 and
// the others stay; from group to group the last falls from 60 to 40 to 20. SetHokutoseiParam picks
// one by its index.
const CBit_map::EffectPreset CBit_map::m_EftInfo[9] = {
    {127, 1, 1, 60}, {159, 1, 1, 60},   {191, 1, 1, 60},   {127, 5, 5, 40},   {159, 5, 5, 40},
    {191, 5, 5, 40}, {127, 10, 10, 20}, {159, 10, 10, 20}, {191, 10, 10, 20},
};

namespace {

constexpr unsigned kGreyscale = 36213, kSepia = 36214, kInvert = 36215, kNone = 36211;

template <int Shift>
constexpr CBit_map::ToneTable ShiftedCurve() {
    CBit_map::ToneTable t{};
    // Brightens by a fixed step and holds at white: with a shift of 20, level 100 becomes 120 and
    // level 240 becomes 255.
    for (int i = 0; i < 256; ++i) t[size_t(i)] = static_cast<unsigned char>(i + Shift > 255 ? 255 : i + Shift);
    return t;
}

}  // namespace

const CBit_map::ToneTable CBit_map::cal_table_20 = ShiftedCurve<20>();
const CBit_map::ToneTable CBit_map::cal_table_40 = ShiftedCurve<40>();
const CBit_map::ToneTable CBit_map::cal_table_60 = ShiftedCurve<60>();
const CBit_map::ToneTable CBit_map::cal_table_80 = ShiftedCurve<80>();

// The curve for any selector but 20, 40, 60 and 80.
const CBit_map::ToneTable CBit_map::cal_table = {
    48,  54,  61,  100, 107, 130, 137, 144, 147, 151, 154, 157, 160, 162, 164, 165, 167, 169, 171, 172,
    174, 176, 176, 177, 178, 179, 180, 181, 182, 183, 183, 184, 185, 186, 187, 188, 189, 189, 190, 191,
    192, 192, 193, 194, 194, 195, 195, 196, 196, 197, 198, 198, 199, 199, 200, 200, 201, 202, 202, 203,
    203, 204, 204, 205, 206, 206, 207, 207, 208, 208, 209, 209, 209, 210, 210, 210, 211, 211, 211, 212,
    212, 213, 213, 213, 214, 214, 214, 215, 215, 215, 216, 216, 216, 217, 217, 218, 218, 218, 219, 219,
    219, 220, 220, 220, 221, 221, 222, 222, 222, 223, 223, 223, 224, 224, 224, 224, 225, 225, 225, 225,
    226, 226, 226, 226, 227, 227, 227, 228, 228, 228, 228, 229, 229, 229, 229, 230, 230, 230, 230, 231,
    231, 231, 231, 232, 232, 232, 232, 233, 233, 233, 233, 234, 234, 234, 234, 235, 235, 235, 235, 236,
    236, 236, 236, 237, 237, 237, 237, 238, 238, 238, 239, 239, 239, 239, 240, 240, 240, 240, 240, 241,
    241, 241, 241, 241, 241, 242, 242, 242, 242, 242, 243, 243, 243, 243, 243, 244, 244, 244, 244, 244,
    245, 245, 245, 245, 245, 246, 246, 246, 246, 246, 247, 247, 247, 247, 247, 248, 248, 248, 248, 248,
    249, 249, 249, 249, 249, 250, 250, 250, 250, 250, 251, 251, 251, 251, 251, 252, 252, 252, 252, 252,
    253, 253, 253, 253, 253, 254, 254, 254, 254, 254, 255, 255, 255, 255, 255, 255,
};

namespace {

// Copies the whole chosen table, so out must have room for all of its entries.
void ToneCurve(int curve, unsigned char* out) {
    const CBit_map::ToneTable& table = curve == 20   ? CBit_map::cal_table_20
                                       : curve == 40 ? CBit_map::cal_table_40
                                       : curve == 60 ? CBit_map::cal_table_60
                                       : curve == 80 ? CBit_map::cal_table_80
                                                     : CBit_map::cal_table;
    std::memcpy(out, table.data(), table.size());
}

unsigned GreyLevel(unsigned b, unsigned g, unsigned r) {
    // The weights add up to 1,000,001, so a pixel with three equal channels v gives exactly v, and
    // white stays 255. The largest sum, 255,000,255, fits easily in 32 bits.
    return (b * 114478u + g * 586611u + r * 298912u) / 1000000u;
}

// The contrast curve of one byte: 128 stays, the exponent steepens or
// flattens the slope around it.
unsigned char Contrast(unsigned char b, double exponent) {
    // Black is treated as level 10, so it is not fixed at 0. The factor 0.0078125 is 1/128. With
    // an exponent of 2, level 64 becomes 128 * 0.25 = 32 and level 192 becomes 256 - 128 * 0.25 =
    // 224: dark gets darker and light gets lighter.
    const double x = b == 0 ? 10.0 : double(b);
    double v;
    if (x >= 129)
        v = 256.0 - 128.0 * std::pow((256.0 - x) * 0.0078125, exponent);
    else
        v = 128.0 * std::pow(x * 0.0078125, exponent);
    // 256 would wrap to black in a byte; it is the brightest level.
    const int i = int(v);
    return static_cast<unsigned char>(i > 255 ? 255 : i < 0 ? 0 : i);
}

unsigned char Clamp(int v) {
    return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Works on blue, green and red in the first three bytes and never touches a fourth. An effect code
// without a case leaves the colour unchanged.
void Effect(unsigned char* p, unsigned effect) {
    switch (effect) {
        case kGreyscale: {
            const unsigned char y = static_cast<unsigned char>(GreyLevel(p[0], p[1], p[2]));
            p[0] = p[1] = p[2] = y;
            break;
        }
        case kSepia: {
            const unsigned y = GreyLevel(p[0], p[1], p[2]);
            // The tint scales one grey level by channel: level 100 becomes blue 56, green 78 and
            // red 94.
            p[0] = static_cast<unsigned char>(y * 145 / 255);
            p[1] = static_cast<unsigned char>(y * 200 / 255);
            p[2] = static_cast<unsigned char>(y * 240 / 255);
            break;
        }
        case kInvert:
            p[0] = static_cast<unsigned char>(255 - p[0]);
            p[1] = static_cast<unsigned char>(255 - p[1]);
            p[2] = static_cast<unsigned char>(255 - p[2]);
            break;
        default:
            break;
    }
}

// A negative height fails here too, so the loops that follow may count rows upwards from 0.
bool HasSize(const unsigned char* file) {
    return file && S32(file + 18) > 0 && S32(file + 22) > 0;
}

// Every pixel of a 24- or 32-bit image, or every colour entry of another.
template <typename Visit>
void ForEachColour(unsigned char* file, bool pixelsOf32, Visit visit) {
    const unsigned bits = U16(file + 28);
    // With pixelsOf32 false, a 32-bit image takes the other branch and its pixels are not visited.
    if (bits == 24 || (bits == 32 && pixelsOf32)) {
        const int64_t w = S32(file + 18), h = S32(file + 22);
        const int64_t step = bits / 8, stride = (int64_t(bits) * w + 31) / 32 * 4;
        unsigned char* rows = file + U32(file + 10);
        for (int64_t y = 0; y < h; ++y)
            for (int64_t x = 0; x < w; ++x) visit(rows + y * stride + x * step);
    } else {
        const uint32_t n = CBit_map::GetColorTableCount(file + 14);
        // Colour entries are 4 bytes each and start right behind the 54 header bytes; visit gets
        // the address of the entry's blue byte.
        for (uint32_t i = 0; i < n; ++i) visit(file + 54 + 4 * size_t(i));
    }
}

}  // namespace

void CBit_map::ChgGrayScale(tagRGBTRIPLE* p) {
    // The structure is handled as plain bytes in the order blue, green, red, so the 24-bit and
    // 32-bit forms share one routine.
    Effect(reinterpret_cast<unsigned char*>(p), kGreyscale);
}
void CBit_map::ChgSepia(tagRGBTRIPLE* p) {
    Effect(reinterpret_cast<unsigned char*>(p), kSepia);
}
void CBit_map::ChgColorReverse(tagRGBTRIPLE* p) {
    Effect(reinterpret_cast<unsigned char*>(p), kInvert);
}
void CBit_map::ChgGrayScale32(tagRGBQUAD* p) {
    // The fourth byte of the quad is left as it was.
    Effect(reinterpret_cast<unsigned char*>(p), kGreyscale);
}
void CBit_map::ChgSepia32(tagRGBQUAD* p) {
    Effect(reinterpret_cast<unsigned char*>(p), kSepia);
}
void CBit_map::ChgColorReverse32(tagRGBQUAD* p) {
    Effect(reinterpret_cast<unsigned char*>(p), kInvert);
}

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
#define NGX_GREY_AVX2 1
// The grey words of GreyLevel eight pixels at a time, exactly: the division
// by 1,000,000 is a multiplication by ceil(2^48 / 10^6) and a shift, exact for
// every sum below 2^28 (the largest is 255,000,255). Returns how many of the
// n pixels it did; the rest are left to the caller.
__attribute__((target("avx2"))) int64_t GreyWordsAvx2(const uint32_t* levels, const unsigned char* s, uint32_t* d, int64_t n, uint32_t clear) {
    // Spreads packed 3-byte pixels into 32-bit words; an index of -1 writes a zero top byte. The
    // shuffle works within each 16-byte half, so both halves use the same pattern.
    const __m256i shuffle = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,
                                             0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m256i byte = _mm256_set1_epi32(0xFF);
    const __m256i kb = _mm256_set1_epi32(114478), kg = _mm256_set1_epi32(586611), kr = _mm256_set1_epi32(298912);
    const __m256i magic = _mm256_set1_epi64x(281474977);
    const __m256i alpha = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i key = _mm256_set1_epi32(int(clear));
    int64_t x = 0;
    // Each step reads 28 bytes from the 24 of its 8 pixels.
    for (; x + 10 <= n; x += 8, s += 24) {
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        // The second load starts 12 bytes on, at the fifth pixel, so that each half holds four
        // whole pixels at its start.
        const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 12));
        const __m256i p = _mm256_shuffle_epi8(_mm256_set_m128i(hi, lo), shuffle);
        // Red needs no mask, because the shuffle left the top byte zero.
        const __m256i b = _mm256_and_si256(p, byte), g = _mm256_and_si256(_mm256_srli_epi32(p, 8), byte),
                      r = _mm256_srli_epi32(p, 16);
        const __m256i sum = _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(b, kb), _mm256_mullo_epi32(g, kg)),
                                             _mm256_mullo_epi32(r, kr));
        // _mm256_mul_epu32 multiplies only the even 32-bit lanes, giving 64-bit products. The odd
        // lanes are therefore shifted down, multiplied separately and shifted back up before the
        // two halves are joined.
        const __m256i even = _mm256_srli_epi64(_mm256_mul_epu32(sum, magic), 48);
        const __m256i odd = _mm256_slli_epi64(_mm256_srli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(sum, 32), magic), 48), 32);
        const __m256i q = _mm256_or_si256(even, odd);
        // Each quotient is a grey level from 0 to 255 and serves as an index into the 256 words of
        // levels.
        const __m256i v = _mm256_or_si256(_mm256_i32gather_epi32(reinterpret_cast<const int*>(levels), q, 4), alpha);
        // The comparison happens after the alpha byte is set, so a clear value whose top byte is
        // not 0xFF never matches. Matching words are turned to 0.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), _mm256_andnot_si256(_mm256_cmpeq_epi32(v, key), v));
    }
    return x;
}

#endif

// The byte maps every pixel of a photograph goes through: they are worked
// out once per level, and each pixel looks its channels up. The grey level
// is the only sum left per pixel.
struct EffectMaps {
    bool withContrast = false;
    // Chooses how the maps are used: when true, a pixel is reduced to one grey level and greyPixel
    // is read; otherwise each channel is looked up in its own level table.
    bool grey = false;
    // Filled only when withContrast is true; otherwise it holds no defined values.
    unsigned char curve[256];
    // The final byte for channel c (blue, green, red) and input v, with effect, contrast and
    // brightness already applied. For a grey effect v stands for the pixel's grey level, not for
    // one channel.
    unsigned char level[3][256];
    // The three channels a grey level maps to, blue in the low byte.
    uint32_t greyPixel[256];

    EffectMaps(unsigned effect, int brightness, double contrast) {
        withContrast = contrast != 1.0;
        if (withContrast)
            for (int i = 0; i < 256; ++i) curve[i] = Contrast(static_cast<unsigned char>(i), contrast);
        unsigned char after[256];
        // Contrast comes before brightness, and only the sum is clamped: level 240 with a
        // brightness of 30 ends at 255.
        for (int v = 0; v < 256; ++v) after[v] = Clamp(int(withContrast ? curve[v] : v) + brightness);
        for (int v = 0; v < 256; ++v) {
            unsigned char p[3] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v),
                                  static_cast<unsigned char>(v)};
            if (effect == kSepia) {
                p[0] = static_cast<unsigned char>(unsigned(v) * 145 / 255);
                p[1] = static_cast<unsigned char>(unsigned(v) * 200 / 255);
                p[2] = static_cast<unsigned char>(unsigned(v) * 240 / 255);
            } else if (effect == kInvert) {
                p[0] = p[1] = p[2] = static_cast<unsigned char>(255 - v);
            }
            // The effect's output p picks the entry of after, so the effect comes first. Sepia at
            // level 100 with brightness 10 and no contrast gives 56, 78, 94 and then 66, 88, 104.
            for (int c = 0; c < 3; ++c) level[c][v] = after[p[c]];
            greyPixel[v] = uint32_t(level[0][v]) | uint32_t(level[1][v]) << 8 | uint32_t(level[2][v]) << 16;
        }
        // Greyscale needs no case in the loop above: the grey level found per pixel is itself the
        // index, so p stays at v.
        grey = effect == kGreyscale || effect == kSepia;
    }

    // w pixels of 3 bytes from s as opaque words; a word equal to clear
    // becomes 0.
    void Words(const unsigned char* __restrict s, uint32_t* __restrict d, int64_t w, uint32_t clear) const {
        if (grey) {
            const uint32_t* __restrict levels = greyPixel;
            int64_t x = 0;
#ifdef NGX_GREY_AVX2
            // The AVX2 routine is compiled for that instruction set on its own, so the processor
            // has to be asked before it is called.
            if (HasAvx2()) {
                x = GreyWordsAvx2(levels, s, d, w, clear);
                // d is indexed by x but s is a moving pointer, so it must catch up with the pixels
                // already done. At most 9 pixels remain for the plain loop.
                s += 3 * x;
            }
#endif
            for (; x < w; ++x, s += 3) {
                const uint32_t v = levels[GreyLevel(s[0], s[1], s[2])] | 0xFF000000u;
                // The test is made on the finished word, alpha included, as in the AVX2 path, so
                // both give the same picture.
                d[x] = v == clear ? 0 : v;
            }
        } else {
            const unsigned char *__restrict b = level[0], *__restrict g = level[1], *__restrict r = level[2];
            for (int64_t x = 0; x < w; ++x, s += 3) {
                const uint32_t v = uint32_t(b[s[0]]) | uint32_t(g[s[1]]) << 8 | uint32_t(r[s[2]]) << 16 | 0xFF000000u;
                d[x] = v == clear ? 0 : v;
            }
        }
    }

    // w pixels of Step bytes from s to d, which may be the same row; the
    // bytes past the colour of a 32-bit pixel are left as they are in d.
    template <int Step>
    void Row(const unsigned char* s, unsigned char* d, int64_t w) const {
        if (grey) {
            for (int64_t x = 0; x < w; ++x, s += Step, d += Step) {
                // The grey level is computed from all three bytes before the first write, which is
                // what allows s and d to be the same row.
                const uint32_t v = greyPixel[GreyLevel(s[0], s[1], s[2])];
                d[0] = uint8_t(v), d[1] = uint8_t(v >> 8), d[2] = uint8_t(v >> 16);
            }
        } else {
            for (int64_t x = 0; x < w; ++x, s += Step, d += Step) {
                const unsigned char b = s[0], g = s[1], r = s[2];
                d[0] = level[0][b], d[1] = level[1][g], d[2] = level[2][r];
            }
        }
    }
};

}  // namespace

// Changes the image in place: the pixels of 24- and 32-bit images through precomputed maps, the
// colour entries of other depths directly. An image without a positive width and height is left
// alone.
void CBit_map::AddImageEffect(unsigned char* file, unsigned effect, int brightness, double contrast) {
    if (!HasSize(file)) return;
    const unsigned bits = U16(file + 28);
    if (bits == 24 || bits == 32) {
        const EffectMaps maps(effect, brightness, contrast);
        const int64_t w = S32(file + 18), h = S32(file + 22);
        const int64_t stride = (int64_t(bits) * w + 31) / 32 * 4;
        unsigned char* rows = file + U32(file + 10);
        for (int64_t y = 0; y < h; ++y) {
            unsigned char* p = rows + y * stride;
            if (bits == 24)
                maps.Row<3>(p, p, w);
            else
                maps.Row<4>(p, p, w);
        }
        return;
    }
    unsigned char curve[256];
    const bool withContrast = contrast != 1.0;
    // A contrast of exactly 1.0 skips the curve altogether. Running it would still change the
    // picture, because Contrast lifts level 0 to 10.
    if (withContrast)
        for (int i = 0; i < 256; ++i) curve[i] = Contrast(static_cast<unsigned char>(i), contrast);
    // Effect, contrast and brightness follow in the same order as in EffectMaps, so a palette
    // image and a photograph get the same treatment.
    ForEachColour(file, true, [&](unsigned char* p) {
        Effect(p, effect);
        for (int c = 0; c < 3; ++c) {
            const unsigned char v = withContrast ? curve[p[c]] : p[c];
            p[c] = Clamp(int(v) + brightness);
        }
    });
}

ByteArray CBit_map::ImageEffectCopy(const unsigned char* file, uint32_t size, unsigned effect, int brightness,
                                    double contrast) {
    if (!file || size == 0) return nullptr;
    // This memory is not zeroed, so each path below must write all size bytes: either one whole
    // copy, or headers, rows, row padding and tail in turn.
    ByteArray out(new (std::nothrow) unsigned char[size]);
    if (!out) return nullptr;
    // The size test stands first, so the header fields are read only when the buffer is long
    // enough to hold them.
    const bool wide = size >= 54 && HasSize(file) && U16(file + 28) == 24;
    const int64_t w = wide ? S32(file + 18) : 0, h = wide ? S32(file + 22) : 0;
    const int64_t stride = (24 * w + 31) / 32 * 4;
    const uint64_t offset = wide ? U32(file + 10) : 0;
    // Anything but a 24-bit image whose rows lie inside the buffer is copied whole and then
    // changed in place. The direct path below reads each row once and writes it already changed.
    if (!wide || offset < 54 || offset + uint64_t(stride) * uint64_t(h) > size) {
        std::memcpy(out.get(), file, size);
        AddImageEffect(out.get(), effect, brightness, contrast);
        return out;
    }
    const uint64_t end = offset + uint64_t(stride) * uint64_t(h);
    std::memcpy(out.get(), file, offset);
    // Bytes behind the last row belong to the buffer too and are carried over; there may be none.
    std::memcpy(out.get() + end, file + end, size - end);
    const EffectMaps maps(effect, brightness, contrast);
    const size_t colour = size_t(w) * 3;
    for (int64_t y = 0; y < h; ++y) {
        const unsigned char* s = file + offset + uint64_t(y * stride);
        unsigned char* d = out.get() + offset + uint64_t(y * stride);
        maps.Row<3>(s, d, w);
        // The padding at the end of the row: at a width of 5 the stride is 16 and the colours take
        // 15 bytes, so one byte is copied.
        std::memcpy(d + colour, s + colour, size_t(stride) - colour);
    }
    return out;
}

// out must hold width times height words. They are written without padding and in the order the
// rows are stored. False means that nothing was written.
bool CBit_map::ImageEffectWords(const unsigned char* file, uint32_t size, unsigned effect, int brightness,
                                double contrast, uint32_t clear, uint32_t* out) {
    if (!file || !out || size < 54 || !HasSize(file) || U16(file + 28) != 24) return false;
    const int64_t w = S32(file + 18), h = S32(file + 22);
    if (w <= 0 || h <= 0) return false;
    const int64_t stride = (24 * w + 31) / 32 * 4;
    const uint64_t offset = U32(file + 10);
    // offset and the products are 64-bit, so an image whose rows would end beyond size is refused
    // rather than wrapping into range.
    if (offset < 54 || offset + uint64_t(stride) * uint64_t(h) > size) return false;
    const EffectMaps maps(effect, brightness, contrast);
    for (int64_t y = 0; y < h; ++y) maps.Words(file + offset + uint64_t(y * stride), out + y * w, w, clear);
    return true;
}

void CBit_map::AddEffect(unsigned char* file, unsigned effect) {
    if (effect == kNone || !HasSize(file)) return;
    // false keeps the pixels of a 32-bit image out of this, unlike AddImageEffect, which does
    // change them.
    ForEachColour(file, false, [&](unsigned char* p) { Effect(p, effect); });
}

void CBit_map::SetHokutoseiParam(int index, hokuto_st_tag* p) {
    // An index outside 0 to 8 or a null p changes nothing, so the caller keeps the parameters it
    // had.
    if (!p || index < 0 || index > 8) return;
    const EffectPreset& e = m_EftInfo[index];
    // The fixed part of each preset: the mean as middle level, a sample area covering the central
    // half of each side (25 to 75 percent), no sharpening, and grey made at the end, after the
    // tone curve.
    p->type = 1;
    p->mid_level = e.mid_level;
    p->high_percent = e.high_percent;
    p->low_percent = e.low_percent;
    p->area_left = 25;
    p->area_bottom = 25;
    p->area_width = 50;
    p->area_height = 50;
    p->sharpen = 0;
    p->sharpen_weight = 32;
    p->gray_mode = 2;
    p->use_curve = 1;
    p->curve = e.curve;
    p->band = 0;
}

namespace {

unsigned char HokutoGrey(const unsigned char* px) {
    // px holds blue, green, red. The weighted sum is cut down to a whole number, not rounded.
    return static_cast<unsigned char>(int((px[2] * 0.3 + px[1] * 0.59) + px[0] * 0.11));
}

// Level table of the stretch, or false when the histogram gives no usable
// range and the picture stays as it is.
bool LevelTable(const uint64_t (&count)[256], uint64_t N, const hokuto_st_tag& p, unsigned char* T) {
    int u = 255;
    // The number of samples that make up the brightest high_percent. Below one sample, u stays at
    // 255 and the top is not cut.
    const int64_t U = int64_t(p.high_percent * double(N) / 100.0);
    if (U >= 1) {
        uint64_t sum = 0;
        int k = 255;
        for (; k >= 0; --k) {
            sum += count[k];
            if (sum >= uint64_t(U)) break;
        }
        // u lies one below the level where the count from the top reaches U. With 1000 samples and
        // 5 percent, U is 50; if levels 255 down to 240 hold the fiftieth, u is 239.
        u = (k < 0 ? 0 : k) - 1;
    }
    int l = 0;
    const int64_t L = int64_t(p.low_percent * double(N) / 100.0);
    if (L > 0) {
        uint64_t sum = 0;
        int k = 0;
        for (; k <= 255; ++k) {
            sum += count[k];
            if (sum >= uint64_t(L)) break;
        }
        // The mirror image from the dark end: l lies one above the level where the count from 0
        // reaches L.
        l = (k > 255 ? 255 : k) + 1;
    }
    // The two cuts must leave some levels between them; an almost uniform picture fails here and
    // the caller copies it unchanged.
    if (!(u >= 1 && l <= 254 && u - 1 > l + 1)) return false;

    // m is the input level that will be mapped to mid_level. By type it is the most frequent
    // level, the mean, the median, or a value taken from the width between the cuts.
    int m = 0;
    switch (p.type) {
        case 0: {
            uint64_t best = 0;
            for (int k = 0; k <= 254; ++k)
                if (count[k] > best) {
                    best = count[k];
                    m = k;
                }
            break;
        }
        case 1: {
            // The mean of an empty sample is no level at all.
            if (N == 0) return false;
            double s = 0;
            for (int k = 0; k <= 254; ++k) s += k * (double(count[k]) / double(N));
            m = int(s);
            break;
        }
        case 2: {
            m = 255;
            uint64_t sum = 0;
            for (int k = 0; k <= 254; ++k) {
                sum += count[k];
                // The first level at which the running count reaches half of the samples, 500 of
                // 1000. If level 254 does not get there, m keeps the 255 set above.
                if (sum >= N / 2) {
                    m = k;
                    break;
                }
            }
            break;
        }
        case 3:
            m = (u - l - 2) / 2;
            break;
        default:
            return false;
    }
    if (m == 0) return false;

    const double P = p.mid_level;
    // Two straight lines meet at m. With l = 10, m = 100, u = 240 and P = 127, level 11 gives 0,
    // level 55 gives 127 * 44 / 89 = 62, level 100 gives 127, level 170 gives 127 + 128 * 70 / 139
    // = 191 and level 239 gives 255. Neither divisor can be zero where it is used: the lower line
    // needs l < k < m, the upper one m < k < u, and k equal to m is handled apart.
    for (int k = 0; k < 256; ++k) {
        double v;
        if (k <= l)
            v = 0;
        else if (k >= u)
            v = 255;
        else if (k < m)
            v = P * (double(k - l - 1) / double(m - l - 1));
        else
            v = P + (255.0 - P) * (k - m == 0 ? 0.0 : double(k - m) / double(u - 1 - m));
        // The clamp matters when mid_level lies outside 0 to 255, since the lines then leave the
        // range of a byte.
        const int64_t t = int64_t(v);
        T[k] = static_cast<unsigned char>(t < 0 ? 0 : t > 255 ? 255 : t);
    }
    return true;
}

}  // namespace

// Stretches the levels of a 24-bit image around a middle level found in a sample area, then
// optionally sharpens, applies the tone curve and turns to grey. The result is a new image; file
// is released only on success and only when releaseSource is set.
ByteArray CBit_map::Hokutosei(ByteArray& file, hokuto_st_tag* p, bool releaseSource) {
    unsigned char* src = file.get();
    if (!src || !p || !IsBitmapFile(src) || U16(src + 28) != 24 || U32(src + 30) != 0) return nullptr;
    const int64_t w = S32(src + 18), h = S32(src + 22);
    if (w <= 0 || h <= 0) return nullptr;
    // Row length padded to 4 bytes: a width of 5 gives (15 + 3) / 4 * 4 = 16.
    const int64_t R = (3 * w + 3) / 4 * 4;
    const uint32_t fileSize = U32(src + 2), offset = U32(src + 10);
    // The picture's rows must lie inside its own recorded size.
    if (offset < 54 || uint64_t(offset) + uint64_t(R * h) > fileSize) return nullptr;

    unsigned char curve[256];
    ToneCurve(p->curve, curve);
    ByteArray work = NewZeroed(size_t(R * h));
    if (!work) return nullptr;
    // An area that sticks out is shortened: a left edge at 60 with a width of 50 becomes a width
    // of 40. The change is made in the caller's parameters and stays there.
    if (p->area_left + p->area_width > 100) p->area_width = 100 - p->area_left;
    if (p->area_bottom + p->area_height > 100) p->area_height = 100 - p->area_bottom;

    unsigned char* rows = src + offset;
    // This greys the source rows themselves, not a copy. That is why the fallback at the end,
    // which copies src, still gives a grey picture, and why a source that is not released is grey
    // afterwards.
    if (p->gray_mode == 1)
        for (int64_t y = 0; y < h; ++y)
            for (int64_t x = 0; x < w; ++x) {
                unsigned char* px = rows + y * R + 3 * x;
                px[0] = px[1] = px[2] = HokutoGrey(px);
            }
    std::memcpy(work.get(), rows, size_t(R * h));

    // The sample area, kept inside the picture.
    auto inside = [](int64_t v, int64_t hi) { return v < 0 ? 0 : v > hi ? hi : v; };
    // Rows are stored bottom first, so area_bottom counts from row 0. With 200 rows, 25 and 50
    // percent give r0 = 50 and E = 100, that is rows 50 to 149.
    const int64_t r0 = int64_t(p->area_bottom * double(h) / 100.0);
    const int64_t E = int64_t(p->area_height * double(h) / 100.0);
    int64_t first = r0, rowsSampled = E;
    // Band 2 samples the lowest third of the area and band 1 the highest; other values take all of
    // it. With r0 = 50 and E = 100, band 1 starts at 50 + 2 * 33 = 116 and takes 33 rows.
    if (p->band == 2) {
        rowsSampled = E / 3;
    } else if (p->band == 1) {
        first = r0 + 2 * (E / 3);
        rowsSampled = E / 3;
    }
    const int64_t c0 = int64_t(double(w) * p->area_left / 100.0);
    const int64_t H = int64_t(p->area_width * double(w) / 100.0);
    uint64_t count[256] = {};
    // Clamping both ends keeps the loop inside work whatever percentages come in, negative ones
    // included; a range turned round simply samples nothing.
    const int64_t yFrom = inside(first, h), yTo = inside(first + rowsSampled, h);
    const int64_t xFrom = inside(c0, w), xTo = inside(c0 + H, w);
    for (int64_t y = yFrom; y < yTo; ++y) {
        const unsigned char* row = work.get() + y * R;
        // x counts bytes, so blue, green and red all go into one histogram.
        for (int64_t x = 3 * xFrom; x < 3 * xTo; ++x) ++count[row[x]];
    }
    const int64_t N = H * E * 3;

    unsigned char T[256];
    ByteArray out;
    if (LevelTable(count, uint64_t(N), *p, T)) {
        // The result has its pixels directly behind 54 header bytes, whatever the offset in the
        // source. The headers are written last, once the pixels are done.
        out = NewZeroed(size_t(R * h + 54));
        if (!out) return nullptr;
        unsigned char* res = out.get() + 54;
        // Only the 3 * w colour bytes are mapped; the row padding stays zero from the allocation.
        for (int64_t y = 0; y < h; ++y)
            for (int64_t x = 0; x < 3 * w; ++x) res[y * R + x] = T[work[size_t(y * R + x)]];

        const int K = p->sharpen_weight;
        // A centre weight of 16 leaves no divisor: the filter is skipped.
        if (p->sharpen == 1 && K != 16) {
            const int64_t Q3 = 3 * w;
            // The filter reads from this copy, because res is overwritten as it goes and sharpened
            // neighbours would otherwise feed into later pixels.
            ByteArray q = NewZeroed(size_t((h + 4) * (3 * w + 12)));
            if (!q) return nullptr;
            for (int64_t y = 0; y < h; ++y) std::memcpy(q.get() + (y + 2) * Q3 + 6, res + y * R, size_t(Q3));
            for (int64_t y = 0; y < h; ++y)
                for (int64_t x = 0; x < Q3; ++x) {
                    // Two rows and 6 bytes of lead-in let the window reach two rows and two pixels
                    // back: for the first byte c is 2 * Q3 + 6, and the lowest index read is
                    // exactly 0.
                    const int64_t c = (y + 2) * Q3 + 6 + x;
                    int64_t border = 0;
                    // Only the rim of the 5 by 5 square is summed, 16 samples of the same channel,
                    // hence the step of 3 bytes.
                    for (int dy = -2; dy <= 2; ++dy)
                        for (int dx = -2; dx <= 2; ++dx)
                            if (dy == -2 || dy == 2 || dx == -2 || dx == 2)
                                border += q[size_t(c + dy * Q3 + dx * 3)];
                    // Dividing by K - 16 keeps flat areas unchanged: with K = 32 and 100
                    // everywhere, (3200 - 1600) / 16 = 100. A centre of 110 among 100s becomes
                    // (3520 - 1600) / 16 = 120.
                    const int64_t v = (K * int64_t(q[size_t(c)]) - border) / (K - 16);
                    res[y * R + x] = static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
                }
        }
        for (int64_t y = 0; y < h; ++y)
            for (int64_t x = 0; x < w; ++x) {
                unsigned char* px = res + y * R + 3 * x;
                // The curve comes before the grey conversion, so it acts on the colour channels
                // and the grey is formed from brightened values.
                if (p->use_curve == 1)
                    for (int c = 0; c < 3; ++c) px[c] = curve[px[c]];
                if (p->gray_mode == 2) px[0] = px[1] = px[2] = HokutoGrey(px);
            }
        PutBmp24Headers(out.get(), uint32_t(w), uint32_t(h),
                        uint32_t((3 * w + (3 * w % 4 ? 4 - 3 * w % 4 : 0)) * h + 54), uint32_t(R * h));
    } else {
        // No usable range was found, so the result is a plain copy of the recorded file size,
        // which was checked above to contain all rows.
        out = NewZeroed(fileSize);
        if (!out) return nullptr;
        std::memcpy(out.get(), src, fileSize);
    }
    // Each return of null lies before this, so on failure the caller still owns the source.
    if (releaseSource) file.reset();
    return out;
}

}  // namespace ngxcore
