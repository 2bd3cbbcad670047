// The page image: grey, quarter turn, scaling with the resolution stretch, fit
// to paper, trim, mirror, halftone, half turn, high-resolution thinning, packing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/HalfTone.h"
#include "common/RasterData.h"

namespace {

using S = PrinterStatus;

constexpr int kPaperCustom = 254;

// Every dot of every page passes here. Also built for AVX2, whose shuffles
// let the vectoriser take the three channels apart; the build the processor
// runs is picked at the first page, and both give the same bytes. Picked then
// rather than by the loader (target_clones): the loader's chooser runs before
// any sanitizer or coverage runtime is up, and a build that instruments it
// (clang's fuzzing and sanitizer builds, g++ under ThreadSanitizer) dies
// before main.

// Inlined into each build, so that each is vectorised for its own target.
__attribute__((always_inline)) inline void greyFromRgbLoop(const unsigned char* rgb, unsigned char* out, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const unsigned char* p = rgb + 3 * i;
        out[i] = static_cast<unsigned char>((30u * p[0] + 59u * p[1] + 11u * p[2]) / 100u);
    }
}

void greyFromRgbDefault(const unsigned char* rgb, unsigned char* out, size_t n) {
    greyFromRgbLoop(rgb, out, n);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void greyFromRgbAvx2(const unsigned char* rgb, unsigned char* out, size_t n) {
    greyFromRgbLoop(rgb, out, n);
}
#endif

void greyFromRgb(const unsigned char* rgb, unsigned char* out, size_t n) {
    using Grey = void (*)(const unsigned char*, unsigned char*, size_t);
    static const Grey chosen = [] {
#if defined(__x86_64__)
        if (__builtin_cpu_supports("avx2")) return Grey(greyFromRgbAvx2);
#endif
        return Grey(greyFromRgbDefault);
    }();
    chosen(rgb, out, n);
}

// The legacy halftone's lift of the greys.
void legacyGamma(unsigned char* grey, size_t n) {
    for (size_t i = 0; i < n; ++i)
        grey[i] = static_cast<unsigned char>(std::min(255.0, 255.0 * std::pow(grey[i] / 255.0, 0.625)));
}

// Bit 7 - t of out[i] is the dot of pixel i of rows[t]: black exactly below
// the threshold. False when no dot is black. Every dot of a turned page
// passes here, built like greyFromRgb for the wide registers too.
__attribute__((always_inline)) inline bool packEightRowsLoop(const unsigned char* const* rows, int w,
                                                            unsigned char threshold,
                                                            unsigned char* __restrict out) {
    const unsigned char *r0 = rows[0], *r1 = rows[1], *r2 = rows[2], *r3 = rows[3], *r4 = rows[4],
                        *r5 = rows[5], *r6 = rows[6], *r7 = rows[7];
    unsigned char any = 0;
    for (int i = 0; i < w; ++i) {
        const unsigned char byte = static_cast<unsigned char>(
            (r0[i] < threshold ? 0x80 : 0) | (r1[i] < threshold ? 0x40 : 0) | (r2[i] < threshold ? 0x20 : 0) |
            (r3[i] < threshold ? 0x10 : 0) | (r4[i] < threshold ? 0x08 : 0) | (r5[i] < threshold ? 0x04 : 0) |
            (r6[i] < threshold ? 0x02 : 0) | (r7[i] < threshold ? 0x01 : 0));
        out[i] = byte;
        any |= byte;
    }
    return any != 0;
}

__attribute__((optimize("O3"))) bool packEightRowsDefault(const unsigned char* const* rows, int w,
                                                         unsigned char threshold, unsigned char* out) {
    return packEightRowsLoop(rows, w, threshold, out);
}

#if defined(__x86_64__)
__attribute__((target("avx2"), optimize("O3"))) bool packEightRowsAvx2(const unsigned char* const* rows, int w,
                                                       unsigned char threshold, unsigned char* out) {
    return packEightRowsLoop(rows, w, threshold, out);
}
#endif

// Rows past the `down` given ones are white: `white` holds w white pixels.
bool packEightRows(const unsigned char** rows, int down, const unsigned char* white, int w, int threshold,
                   unsigned char* out) {
    // A threshold past the greys makes every dot black, one at or below 0 none.
    if (threshold <= 0) return false;
    if (threshold > 255) {
        std::memset(out, static_cast<unsigned char>(0xFF00u >> down), size_t(w));
        return true;
    }
    for (int t = down; t < 8; ++t) rows[t] = white;
    using Pack = bool (*)(const unsigned char* const*, int, unsigned char, unsigned char*);
    static const Pack chosen = [] {
#if defined(__x86_64__)
        if (__builtin_cpu_supports("avx2")) return Pack(packEightRowsAvx2);
#endif
        return Pack(packEightRowsDefault);
    }();
    return chosen(rows, w, static_cast<unsigned char>(threshold), out);
}

// Byte b of page row i is columns[b * w + i]: the eight columns (or the
// `bytes` there are) go to each row at `to + i * rowBytes`. Eight rows take
// their bytes in one turn of an eight by eight block.
void storeColumns(const unsigned char* columns, int w, int bytes, unsigned char* to, int rowBytes) {
    int i = 0;
#if defined(__SSE2__)
    if (bytes == 8) {
        for (; i + 8 <= w; i += 8) {
            __m128i c[8];
            for (int b = 0; b < 8; ++b)
                c[b] = _mm_loadl_epi64(
                    reinterpret_cast<const __m128i*>(columns + size_t(b) * size_t(w) + size_t(i)));
            // Bytes of columns 0 and 1, 2 and 3, ... side by side, then in
            // fours and eights: lane k of the result is row i + k's eight bytes.
            const __m128i a01 = _mm_unpacklo_epi8(c[0], c[1]), a23 = _mm_unpacklo_epi8(c[2], c[3]),
                          a45 = _mm_unpacklo_epi8(c[4], c[5]), a67 = _mm_unpacklo_epi8(c[6], c[7]);
            const __m128i b0 = _mm_unpacklo_epi16(a01, a23), b1 = _mm_unpackhi_epi16(a01, a23),
                          b2 = _mm_unpacklo_epi16(a45, a67), b3 = _mm_unpackhi_epi16(a45, a67);
            const __m128i rows[4] = {_mm_unpacklo_epi32(b0, b2), _mm_unpackhi_epi32(b0, b2),
                                     _mm_unpacklo_epi32(b1, b3), _mm_unpackhi_epi32(b1, b3)};
            for (int k = 0; k < 4; ++k) {
                unsigned char* even = to + size_t(i + 2 * k) * size_t(rowBytes);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(even), rows[k]);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(even + rowBytes),
                                 _mm_unpackhi_epi64(rows[k], rows[k]));
            }
        }
    }
#endif
    for (; i < w; ++i) {
        unsigned char* row = to + size_t(i) * size_t(rowBytes);
        for (int b = 0; b < bytes; ++b) row[b] = columns[size_t(b) * size_t(w) + size_t(i)];
    }
}

}  // namespace

bool RasterData::createRasterDataFromColorData(BitmapData& bitmap, int pageCount, int pageIndex) {
    if (!sizeAcceptable(bitmap.width, bitmap.height, bitmap.isColor ? 3 : 1) ||
        (bitmap.pixels == nullptr && bitmap.sourcePath.empty())) {
        S::error_code_ = ERROR_INVALID_PARAMETER;
        return false;
    }
    if (spec.series == SERIES_FY && paper.id == kPaperCustom && option.scalemode == 4) option.scalemode = 2;
    if (!(spec.resolutionModes && paper.resolutionModeMediaType != 0) &&
        (option.print_quality == 1 || option.print_quality == 4 || option.print_quality == 5)) {
        option.print_quality = 2;
        // The page prints at normal quality throughout: a quality setting left
        // in its high or low resolution mode would stretch or squeeze the image
        // and its line counts while the commands ask for normal resolution, and
        // the label would print at twice or half its length. High resolution
        // from an HR image (5) is a high resolution mode like 4: left as it
        // was, it would ask for the high-resolution bit, the medium's other
        // media type and a doubled feed margin on a medium that has none.
        qualitySetting = qorm::PrintQualitySetting(option, spec, paper);
    }

    int width = bitmap.width;
    int height = bitmap.height;
    double s = 1.0;
    if (bitmap.applyScale) {
        s = getScale(width, height);
        if (!(s > 0) || !std::isfinite(s)) {
            S::error_code_ = ERROR_INVALID_PARAMETER;
            return false;
        }
        if (s != 1.0) {
            const double w = std::max(1.0, std::floor(width * s + 0.5));
            const double h = std::max(1.0, std::floor(height * s + 0.5));
            // Scaled and stretched (at most twice for high resolution), the page
            // must still fit the buffers a page may take.
            if (!sizeAcceptable(long(std::min(w, 1e7)), long(std::min(2 * h, 1e7)), bitmap.isColor ? 3 : 1)) {
                S::error_code_ = ERROR_INVALID_PARAMETER;
                return false;
            }
            width = int(w);
            height = int(h);
        }
    }
    const bool r = createPrnDate(bitmap, s, width, height, pageCount, pageIndex);
    return r && !rasterBuffer.empty();
}

double RasterData::getScale(int width, int height) const {
    switch (option.scalemode) {
        case 2:
            return calculateScale(width, height, paper.printableWidth_dot, paper.printableLength_dot);
        case 4:
            return calculateScale(width, height, paper.width_dot, paper.length_dot);
        case 3:
            return option.scale;
        default:
            return 1.0;
    }
}

double RasterData::calculateScale(int width, int height, int boxWidth, int boxLength) const {
    double sx, sy;
    if (option.orientation == 1) {
        sx = double(boxWidth) / width;
        sy = double(boxLength) / height;
    } else {
        sx = double(boxWidth) / height;
        sy = double(boxLength) / width;
    }
    if (sy == 0) return sx;
    return std::min(sx, sy);
}

bool RasterData::createPrnDate(BitmapData& bitmap, double scale, int& width, int& height, int pageCount,
                               int pageIndex) {
    Bytes packed;
    if (!makeOneBitBitmapFromColor(bitmap, packed, scale, width, height)) return false;
    if (!preCreateRasterDataFromOneBitmap(width, height, pageCount)) return false;
    return convertBitmapToRaster(packed.data(), width, height, pageIndex + 1 == pageCount);
}

bool RasterData::packGreyDirectly(BitmapData& bitmap, Bytes& packed, double scale, int& width, int& height) {
    if (bitmap.isColor || bitmap.pixels == nullptr || !bitmap.sourcePath.empty()) return false;
    if (bitmap.isGreyOfColor && option.is_legacy_halftone && spec.grayGamma) return false;
    if (bitmap.applyScale && (scale != 1.0 || qualitySetting.isHighOrLowResolutionMode())) return false;
    if (option.scalemode == 4 || option.trim_tape_after_data || (spec.mode9Flip && usesMode9())) return false;
    if (option.halftone != 1 || isRotate180() || isNeedAdjustHighResolutionMode()) return false;
    const int w = bitmap.width, h = bitmap.height;
    if (w <= 0 || h <= 0 || width != w || height != h) return false;
    // Both binary halftones make a dot black exactly below the threshold.
    const int threshold = option.half_threshold;
    const unsigned char* in = bitmap.pixels;
    const size_t stride = bitmap.bytesPerRow > 0 ? size_t(bitmap.bytesPerRow) : size_t(w);
    const bool turn = bitmap.applyOrientation && option.orientation == 2;
    if (!turn) {
        const int rowBytes = (w + 7) / 8;
        packed.assign(size_t(rowBytes) * size_t(h), 0);
        // A label's rows repeat (the bars of a code, the paper between its
        // objects) and are mostly white: a row like the one above takes its
        // dots, and eight white pixels, when white packs to no dots, are
        // passed over at one look.
        const bool whiteIsBlank = 255 >= threshold;
        for (int y = 0; y < h; ++y) {
            const unsigned char* row = in + size_t(y) * stride;
            unsigned char* out = packed.data() + size_t(y) * size_t(rowBytes);
            if (y > 0 && std::memcmp(row, row - stride, size_t(w)) == 0) {
                std::memcpy(out, out - rowBytes, size_t(rowBytes));
                continue;
            }
            for (int x = 0; x < w; ++x) {
                if (whiteIsBlank && (x & 7) == 0 && x + 8 <= w) {
                    uint64_t eight;
                    std::memcpy(&eight, row + x, 8);
                    if (eight == ~uint64_t(0)) {
                        x += 7;
                        continue;
                    }
                }
                out[x >> 3] |= static_cast<unsigned char>((row[x] < threshold) << (7 - (x & 7)));
            }
        }
        return true;
    }
    // A quarter turn clockwise, as rotate() makes it: dot k of page row i is
    // pixel i of picture row h - 1 - k. Eight picture rows make one byte of
    // every page row, the bytes of all the page rows at once.
    const int rowBytes = (h + 7) / 8;
    packed.assign(size_t(rowBytes) * size_t(w), 0);
    // Eight bytes of every page row are made at a time and stored together:
    // the page rows are gone through once for each eight of them.
    std::vector<unsigned char> columns(size_t(8) * size_t(w)), white(static_cast<size_t>(w), 255);
    for (int kb0 = 0; kb0 < rowBytes; kb0 += 8) {
        const int bytes = std::min(8, rowBytes - kb0);
        bool any = false;
        for (int b = 0; b < bytes; ++b) {
            const int kb = kb0 + b;
            const unsigned char* rows[8];
            const int down = std::min(8, h - 8 * kb);
            for (int t = 0; t < down; ++t) rows[t] = in + size_t(h - 1 - (8 * kb + t)) * stride;
            unsigned char* column = columns.data() + size_t(b) * size_t(w);
            if (packEightRows(rows, down, white.data(), w, threshold, column))
                any = true;
            else
                std::memset(column, 0, size_t(w));
        }
        // Most of a label is white, which packs to no dots: sixty-four rows
        // of it leave the page rows as they are.
        if (!any) continue;
        storeColumns(columns.data(), w, bytes, packed.data() + size_t(kb0), rowBytes);
    }
    std::swap(bitmap.width, bitmap.height);
    std::swap(width, height);
    return true;
}

bool RasterData::makeOneBitBitmapFromColor(BitmapData& bitmap, Bytes& packed, double scale, int& width,
                                           int& height) {
    if (packGreyDirectly(bitmap, packed, scale, width, height)) return true;
    const BitmapRowsTogether together(bitmap);
    Image grey;
    if (bitmap.isColor) {
        const bool ok = bitmap.sourcePath.empty()
                            ? convertColorToGrayImage(grey, bitmap.width, bitmap.height, bitmap.pixels,
                                                      spec.grayGamma ? 1 : 0)
                            : convertColorToGrayImage(grey, bitmap.width, bitmap.height, bitmap.sourcePath,
                                                      spec.grayGamma ? 1 : 0);
        if (!ok) return false;
    } else if (!copyOriginalPixel(bitmap, grey, long(bitmap.width) * bitmap.height)) {
        return false;
    } else if (bitmap.isGreyOfColor && option.is_legacy_halftone && spec.grayGamma) {
        legacyGamma(grey.data(), grey.size());
    }
    adjustBitmapDirection(bitmap, grey, width, height);
    Image image;
    if (!adjustBitmapSize(bitmap, image, grey, scale, width, height)) return false;
    if (option.scalemode == 4 && !adjustFitToPaper(image, width, height)) return false;
    if (image.empty() || width <= 0 || height <= 0) return false;
    if (option.trim_tape_after_data) {
        const int rows = int(image.size() / size_t(width));
        height =
            std::min(std::max(cutZeroLine(image, width, height), spec.minPrintableAreaLength_dot()), rows);
        image.resize(size_t(width) * size_t(height));
    }
    adjustFlip(image, width, height);
    adjustHalftone(image, width, height);
    if (isRotate180()) rotate180(image, width, height);
    if (isNeedAdjustHighResolutionMode()) adjustHighResolutionMode(image, width, height);
    return getOneBitBitmap(width, height, image, packed) > 0;
}

bool RasterData::convertColorToGrayImage(Image& grey, int width, int height, const unsigned char* rgb,
                                         int gammaFlag) {
    const size_t n = size_t(width) * size_t(height);
    if (rgb == nullptr) {
        grey.assign(n, 0);
        return true;
    }
    grey.resize(n);
    unsigned char* out = grey.data();
    greyFromRgb(rgb, out, n);
    if (option.is_legacy_halftone && gammaFlag == 1) legacyGamma(out, n);
    return true;
}

bool RasterData::convertColorToGrayImage(Image& grey, int width, int height, const std::string& path,
                                         int gammaFlag) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        S::error_code_ = ERROR_PROCESSING;
        return false;
    }
    grey.assign(size_t(width) * size_t(height), 255);
    std::vector<unsigned char> row(size_t(width) * 3, 255);
    Image one;
    for (int y = 0; y < height; ++y) {
        // A short file leaves the rest of the page white.
        if (!file.read(reinterpret_cast<char*>(row.data()), std::streamsize(row.size()))) break;
        convertColorToGrayImage(one, width, 1, row.data(), gammaFlag);
        std::copy(one.begin(), one.end(), grey.begin() + long(y) * width);
    }
    return true;
}

bool RasterData::copyOriginalPixel(BitmapData& bitmap, Image& grey, long size) {
    if (!bitmap.sourcePath.empty()) return readFile(grey, size, bitmap.sourcePath);
    if (bitmap.pixels == nullptr) {
        S::error_code_ = ERROR_INVALID_PARAMETER;
        return false;
    }
    grey.assign(bitmap.pixels, bitmap.pixels + size);
    return true;
}

bool RasterData::readFile(Image& out, long size, const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        S::error_code_ = ERROR_PROCESSING;
        return false;
    }
    out.assign(size_t(size), 255);
    file.read(reinterpret_cast<char*>(out.data()), size);
    return true;
}

void RasterData::adjustBitmapDirection(BitmapData& bitmap, Image& image, int& width, int& height) {
    if (bitmap.applyOrientation) adjustOrientation(image, bitmap.width, bitmap.height, width, height);
}

void RasterData::adjustOrientation(Image& image, int& bitmapWidth, int& bitmapHeight, int& width,
                                   int& height) {
    if (option.orientation != 2) return;
    Image turned;
    rotate(turned, image, bitmapWidth, bitmapHeight);
    image = std::move(turned);
    std::swap(bitmapWidth, bitmapHeight);
    std::swap(width, height);
}

void RasterData::rotate(Image& out, const Image& in, int w, int h) {
    out.resize(size_t(w) * size_t(h));
    for (int i = 0; i < w; ++i)
        for (int k = 0; k < h; ++k) out[size_t(i) * h + k] = in[size_t(h - 1 - k) * w + i];
}

bool RasterData::adjustBitmapSize(BitmapData& bitmap, Image& out, Image& in, double s, int& width,
                                  int& height) {
    if (!bitmap.applyScale || (s == 1.0 && !qualitySetting.isHighOrLowResolutionMode())) {
        out = std::move(in);
        return true;
    }
    const float m = qualitySetting.magnificationOfBitmapData();
    height = std::max(1, int(float(height) * m));
    const bool ok = resize(in, out, bitmap.width, bitmap.height, width, height, s, s * m);
    in.clear();
    return ok;
}

bool RasterData::resize(const Image& in, Image& out, int inWidth, int inHeight, int outWidth, int outHeight,
                        double xScale, double yScale) {
    if (inWidth <= 0 || inHeight <= 0 || outWidth <= 0 || outHeight <= 0 ||
        in.size() < size_t(inWidth) * inHeight)
        return false;
    std::vector<int> cols, rows;
    calcOriginalPos(inWidth, outWidth, xScale, cols);
    calcOriginalPos(inHeight, outHeight, yScale, rows);
    out.resize(size_t(outWidth) * size_t(outHeight));
    for (int y = 0; y < outHeight; ++y) {
        const unsigned char* src = in.data() + size_t(rows[size_t(y)]) * inWidth;
        unsigned char* dst = out.data() + size_t(y) * outWidth;
        for (int x = 0; x < outWidth; ++x) dst[x] = src[cols[size_t(x)]];
    }
    return true;
}

void RasterData::calcOriginalPos(int sourceCount, int count, double scale, std::vector<int>& positions) {
    positions.resize(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        positions[size_t(i)] = std::clamp(int(i / scale), 0, std::max(sourceCount - 1, 0));
}

int RasterData::cutZeroLine(const Image& image, int width, int height) {
    for (int y = height - 1; y >= 0; --y) {
        const unsigned char* row = image.data() + size_t(y) * width;
        if (std::any_of(row, row + width, [](unsigned char v) { return v != 255; })) return y + 1;
    }
    return 1;
}

void RasterData::adjustFlip(Image& image, int width, int height) {
    if (!(spec.mode9Flip && usesMode9())) return;
    Image mirrored(image.size());
    flip(mirrored.data(), image.data(), width, height);
    image = std::move(mirrored);
}

void RasterData::flip(unsigned char* out, const unsigned char* in, int width, int height) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out[size_t(y) * width + x] = in[size_t(y) * width + (width - 1 - x)];
}

void RasterData::adjustHalftone(Image& image, int width, int height) {
    std::unique_ptr<HalfToneInterface> halftone;
    if (option.is_legacy_halftone)
        halftone = std::make_unique<HalfToneLegacy>();
    else
        halftone = std::make_unique<HalfTone>();
    switch (option.halftone) {
        case 1:
            halftone->fillThresholdProc(width, height, image.data(), option.half_threshold);
            break;
        case 2:
            halftone->fillBayerPatternProc(width, height, image.data());
            break;
        case 3:
            halftone->fillErrorDiffusionProc(width, height, image.data());
            break;
        default:
            break;
    }
}

void RasterData::rotate180(Image& image, int width, int height) {
    const size_t n = std::min(image.size(), size_t(width) * size_t(height));
    std::reverse(image.begin(), image.begin() + long(n));
}

bool RasterData::isNeedAdjustHighResolutionMode() const {
    if (spec.statusSeriesCode != '0') return false;
    const char c = char(spec.statusModelCode);
    return c == 'm' || c == 'n' || c == 'o' || c == 'p' || c == 't';
}

bool RasterData::adjustHighResolutionMode(Image& image, int width, int height) {
    if (!qualitySetting.isConvert3BlackLineTo1WhiteLine()) return false;
    for (int y = 2; y < height; ++y) {
        unsigned char* r0 = image.data() + size_t(y - 2) * width;
        unsigned char* r1 = r0 + width;
        unsigned char* r2 = r1 + width;
        for (int x = 0; x < width; ++x)
            if (r0[x] == 0 && r1[x] == 0 && r2[x] == 0) r2[x] = 255;
    }
    return true;
}

int RasterData::getOneBitBitmap(int width, int height, const Image& image, Bytes& packed) {
    if (width <= 0 || height <= 0 || image.size() < size_t(width) * size_t(height)) return 0;
    const int rowBytes = width / 8 + (width % 8 != 0 ? 1 : 0);
    packed.assign(size_t(rowBytes) * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = image.data() + size_t(y) * width;
        unsigned char* out = packed.data() + size_t(y) * rowBytes;
        const int full = width / 8;
        for (int g = 0; g < full; ++g) {
            const unsigned char* d = row + 8 * g;
            const unsigned b = (d[0] & 0x80u) | (d[1] & 0x40u) | (d[2] & 0x20u) | (d[3] & 0x10u) |
                               (d[4] & 0x08u) | (d[5] & 0x04u) | (d[6] & 0x02u) | (d[7] & 0x01u);
            out[g] = static_cast<unsigned char>(~b & 0xFF);
        }
        if (full < rowBytes) {
            const int c = width - 8 * full;
            unsigned b = 0xFFu >> c;
            for (int k = 0; k < c; ++k) b |= row[8 * full + k] & (0x80u >> k);
            out[full] = static_cast<unsigned char>(~b & 0xFF);
        }
    }
    return rowBytes * height;
}
