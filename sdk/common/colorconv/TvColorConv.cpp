/*
 * Separates RGB pixels into a red and a black intensity plane, reduces both planes to dots and
 * merges them into one byte a pixel. The three ternary makers share one pipeline and differ in the
 * step that makes the dots: a fixed threshold, a tiled matrix or error diffusion. That step
 * overwrites the planes in place, so separation has to come before it and the merge after it.
 * Dithering carries a row counter and diffusion carries error rows from call to call, which lets a
 * page arrive in bands.
 */
#include "common/colorconv/TvColorConv.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

// floor(255 x (i / 255)^1.4): lowers mid-tones before error diffusion so they
// print with fewer dots.
const uint8_t PGM_TBL[256] = {
    0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4,
    5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 12, 12, 13,
    13, 14, 15, 15, 16, 17, 17, 18, 19, 19, 20, 21, 21, 22, 23, 23,
    24, 25, 26, 26, 27, 28, 29, 29, 30, 31, 32, 32, 33, 34, 35, 36,
    36, 37, 38, 39, 40, 40, 41, 42, 43, 44, 45, 45, 46, 47, 48, 49,
    50, 51, 52, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64,
    64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79,
    80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 95, 96,
    97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 109, 110, 111, 112, 113,
    114, 115, 116, 117, 119, 120, 121, 122, 123, 124, 125, 127, 128, 129, 130, 131,
    132, 133, 135, 136, 137, 138, 139, 140, 142, 143, 144, 145, 146, 148, 149, 150,
    151, 152, 154, 155, 156, 157, 159, 160, 161, 162, 163, 165, 166, 167, 168, 170,
    171, 172, 173, 175, 176, 177, 178, 180, 181, 182, 184, 185, 186, 187, 189, 190,
    191, 193, 194, 195, 196, 198, 199, 200, 202, 203, 204, 206, 207, 208, 210, 211,
    212, 214, 215, 216, 218, 219, 220, 222, 223, 224, 226, 227, 228, 230, 231, 232,
    234, 235, 236, 238, 239, 241, 242, 243, 245, 246, 248, 249, 250, 252, 253, 255,
};

namespace {

// A plane of width x height bytes, or null when memory is short.
std::unique_ptr<uint8_t[]> newPlane(unsigned width, unsigned height) {
    // The bytes start uninitialised, so a new plane must be written in full before it is read.
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size_t(width) * height]);
}

// Plane rows keep the gap an RGB row has beyond its pixels.
size_t planeRow(unsigned width, unsigned stride) {
    // With width 100, a stride of 304 gives plane rows of 104 bytes and a stride of 300 gives 100.
    // The comparison guards the unsigned subtraction, which would wrap for a stride below 3 x
    // width.
    return size_t(width) + (stride > 3 * width ? stride - 3 * width : 0);
}

}  // namespace

// Sorts pixels by hue: those near red feed both planes, the rest go to black alone. The stride
// applies to the input only; the planes are written packed, width bytes a row.
int ConvRgbToRedBlack(const uint8_t* rgb, unsigned width, unsigned stride, unsigned height, uint8_t* red,
                      uint8_t* black) {
    if (rgb == nullptr || red == nullptr || black == nullptr) return -1;
    for (unsigned y = 0; y < height; ++y) {
        const uint8_t* p = rgb + size_t(y) * stride;
        uint8_t* r = red + size_t(y) * width;
        uint8_t* k = black + size_t(y) * width;
        for (unsigned x = 0; x < width; ++x, p += 3) {
            const int R = p[0], G = p[1], B = p[2];
            const int mx = std::max({R, G, B});
            const int mn = std::min({R, G, B});
            // Greys have no hue, and leaving here keeps d and mx above zero for the divisions
            // below.
            if (mx == mn) {
                r[x] = 0;
                k[x] = uint8_t(255 - mx);
                continue;
            }
            const float d = float(mx - mn);
            float h;
            // Hue in degrees with red at 0, worked out from the smallest channel: yellow is 60,
            // cyan 180, magenta 300.
            if (B == mn)
                h = 60.0f + 60.0f * float(G - R) / d;
            else if (R == mn)
                h = 180.0f + 60.0f * float(B - G) / d;
            else
                h = 300.0f + 60.0f * float(R - B) / d;
            if (h < 0) h = -h;
            // Folds the circle so that h becomes the distance from red, 0 to 180; magenta's 300
            // turns into 60.
            if (h > 180) h = 360 - h;
            const float v = (180.0f - h) / 180.0f;
            // Above 0.8 means less than 36 degrees from red. There (200, 50, 50) has d = 150 and v
            // = 1, giving red int(0.75 x 255) = 191 and black 255 - 200 = 55.
            if (v > 0.8f) {
                const int value = int(d / float(mx) * 255.0f * v);
                r[x] = uint8_t(std::clamp(value, 0, 255));
                k[x] = uint8_t(255 - mx);
            } else {
                r[x] = 0;
                // Other colours print in black by their luminance: pure blue gives 255 - 29 = 226.
                k[x] = uint8_t(255 - (299 * R + 587 * G + 114 * B) / 1000);
            }
        }
    }
    return 0;
}

// A value equal to the threshold prints, so threshold 0 sets every dot.
int BinarizeThreshold(uint8_t* plane, unsigned width, unsigned stride, int height, unsigned threshold) {
    if (plane == nullptr) return -1;
    const size_t row = planeRow(width, stride);
    for (int y = 0; y < height; ++y) {
        uint8_t* p = plane + size_t(y) * row;
        for (unsigned x = 0; x < width; ++x) p[x] = p[x] < threshold ? 0 : 1;
    }
    return 0;
}

// Tiles the matrix over the plane and uses its cells as thresholds. `phase` counts the rows
// already done, so an image sent in bands keeps the pattern unbroken.
int BinarizeDither(uint8_t* plane, unsigned width, unsigned stride, int height, unsigned matrixWidth,
                   unsigned matrixHeight, const uint8_t* matrix, int* phase) {
    if (plane == nullptr || matrix == nullptr || phase == nullptr || matrixWidth == 0 || matrixHeight == 0)
        return -1;
    const size_t row = planeRow(width, stride);
    for (int y = 0; y < height; ++y) {
        // With phase 5, y 4 and a matrix 8 rows high this picks matrix row 9 % 8 = 1.
        const unsigned g = unsigned(unsigned(*phase) + unsigned(y)) % matrixHeight;
        const uint8_t* m = matrix + size_t(matrixWidth) * g;
        uint8_t* p = plane + size_t(y) * row;
        // Equality prints, so a cell of 0 sets its dot even at intensity 0.
        for (unsigned x = 0; x < width; ++x) p[x] = p[x] >= m[x % matrixWidth] ? 1 : 0;
    }
    *phase += height;
    return 0;
}

// Decides dots from left to right and hands their errors to pixels not yet decided, on this row
// and the two below. The context needs three separate buffers, and each plane needs its own
// context, or the errors of one colour would leak into the other.
int BinarizeErrorDiffusion(uint8_t* plane, unsigned width, unsigned stride, int height, unsigned threshold,
                           TvErrorContext* context) {
    if (plane == nullptr || context == nullptr || context->current == nullptr || context->next == nullptr ||
        context->afterNext == nullptr)
        return -1;
    const size_t row = planeRow(width, stride);
    const int w = int(width);
    for (int y = 0; y < height; ++y) {
        uint8_t* p = plane + size_t(y) * row;
        int* cur = context->current;
        int* next = context->next;
        int* next2 = context->afterNext;
        for (int x = 0; x < w; ++x) {
            // With threshold 128 and no carried error, intensity 200 becomes 181, prints and
            // leaves e = -74; the next pixel receives 7 x -74 = -518 and reads it as -518 / 48 =
            // -10.
            const int v = PGM_TBL[p[x]] + cur[x] / 48;
            int e;
            // Carried errors can make v negative, so the threshold is compared as int; an unsigned
            // comparison would make such a v huge and print it.
            if (v < int(threshold)) {
                p[x] = 0;
                e = v;
            } else {
                p[x] = 1;
                e = v - 255;
            }
            if (e == 0) continue;
            // Jarvis-Judice-Ninke weights, stored 48 times too large.
            auto add = [w](int* line, int at, int value) {
                // Shares that fall past either edge of the row are dropped.
                if (at >= 0 && at < w) line[at] += value;
            };
            add(cur, x + 1, 7 * e);
            add(cur, x + 2, 5 * e);
            add(next, x - 2, 3 * e);
            add(next, x - 1, 5 * e);
            add(next, x, 7 * e);
            add(next, x + 1, 5 * e);
            add(next, x + 2, 3 * e);
            add(next2, x - 2, e);
            add(next2, x - 1, 3 * e);
            add(next2, x, 5 * e);
            add(next2, x + 1, 3 * e);
            add(next2, x + 2, e);
        }
        // Shares are added with +=, so the finished row must be cleared before it returns as the
        // furthest row ahead.
        std::fill(cur, cur + w, 0);
        context->current = next;
        context->next = next2;
        context->afterNext = cur;
    }
    return 0;
}

// Black wins where both planes have a dot. Only the value 1 counts, so both planes must be
// binarised first: an intensity of 255 would read as blank.
int MergeBinaryToTermany(const uint8_t* black, const uint8_t* red, unsigned width, unsigned stride, int height,
                         uint8_t* ternary) {
    if (black == nullptr || red == nullptr || ternary == nullptr) return -1;
    const size_t row = planeRow(width, stride);
    for (int y = 0; y < height; ++y) {
        const uint8_t* k = black + size_t(y) * row;
        const uint8_t* r = red + size_t(y) * row;
        uint8_t* t = ternary + size_t(y) * width;
        for (unsigned x = 0; x < width; ++x) t[x] = k[x] == 1 ? 2 : (r[x] == 1 ? 1 : 0);
    }
    return 0;
}

namespace {

// Separates, lets `binarize` turn each plane into dots (red first), merges.
template <typename Binarize>
int makeTernary(const uint8_t* rgb, unsigned width, unsigned stride, unsigned height, uint8_t* ternary,
                Binarize binarize) {
    if (rgb == nullptr || ternary == nullptr) return -1;
    auto red = newPlane(width, height);
    auto black = newPlane(width, height);
    if (!red || !black) return -1;
    if (ConvRgbToRedBlack(rgb, width, stride, height, red.get(), black.get()) != 0) return -1;
    if (binarize(red.get(), true) != 0 || binarize(black.get(), false) != 0) return -1;
    // The planes are packed, which a stride of 3 x width expresses; the caller's stride could add
    // a gap they do not have.
    return MergeBinaryToTermany(black.get(), red.get(), width, 3 * width, int(height), ternary);
}

}  // namespace

int MakeBicolorTernaryThreshold(const uint8_t* rgb, unsigned width, unsigned stride, unsigned height,
                                int threshold, uint8_t* ternary) {
    // Only the low byte counts: 256 acts as 0 and -1 as 255.
    const unsigned t = unsigned(threshold) & 0xFF;
    return makeTernary(rgb, width, stride, height, ternary, [&](uint8_t* plane, bool) {
        return BinarizeThreshold(plane, width, 3 * width, int(height), t);
    });
}

int MakeBicolorTernaryDither(const uint8_t* rgb, unsigned width, unsigned stride, unsigned height,
                             int matrixWidth, int matrixHeight, const uint8_t* matrix, int* phase,
                             uint8_t* ternary) {
    // Signs are checked before the casts to unsigned, where a negative size would turn into a
    // large one and pass BinarizeDither's test for zero.
    if (phase == nullptr || matrix == nullptr || matrixWidth <= 0 || matrixHeight <= 0) return -1;
    // Both planes must start on the same matrix row; with one shared counter black would start
    // height rows later. The caller's counter moves only on success.
    int redPhase = *phase;
    int blackPhase = *phase;
    const int rc = makeTernary(rgb, width, stride, height, ternary, [&](uint8_t* plane, bool isRed) {
        return BinarizeDither(plane, width, 3 * width, int(height), unsigned(matrixWidth),
                              unsigned(matrixHeight), matrix, isRed ? &redPhase : &blackPhase);
    });
    if (rc != 0 || redPhase != blackPhase) return -1;
    *phase += int(height);
    return 0;
}

int MakeBicolorTernaryErrorDiffusion(const uint8_t* rgb, unsigned width, unsigned stride, unsigned height,
                                     int threshold, TvErrorContext* red, TvErrorContext* black,
                                     uint8_t* ternary) {
    if (red == nullptr || black == nullptr) return -1;
    const unsigned t = unsigned(threshold) & 0xFF;
    return makeTernary(rgb, width, stride, height, ternary, [&](uint8_t* plane, bool isRed) {
        return BinarizeErrorDiffusion(plane, width, 3 * width, int(height), t, isRed ? red : black);
    });
}

int ConvReducedColorErrorDiffusion(uint8_t* rgb, unsigned width, int stride, unsigned height, int reserved,
                                   int threshold) {
    if (reserved != 0 || rgb == nullptr || stride < 0) return -1;
    auto ternary = newPlane(width, height);
    // Six zeroed rows, three for each colour. The contexts only point into this block, which is
    // freed on return, so diffusion starts afresh with each call.
    std::unique_ptr<int[]> rows(new (std::nothrow) int[size_t(width) * 6]());
    if (!ternary || !rows) return -1;
    int* r = rows.get();
    TvErrorContext red{r, r + width, r + 2 * width};
    TvErrorContext black{r + 3 * width, r + 4 * width, r + 5 * width};
    // The image is overwritten only after this succeeds, so a -1 return leaves it unchanged.
    if (MakeBicolorTernaryErrorDiffusion(rgb, width, unsigned(stride), height, threshold, &red, &black,
                                         ternary.get()) != 0)
        return -1;
    for (unsigned y = 0; y < height; ++y) {
        uint8_t* p = rgb + size_t(y) * unsigned(stride);
        const uint8_t* t = ternary.get() + size_t(y) * width;
        for (unsigned x = 0; x < width; ++x, p += 3) {
            const bool isRed = t[x] == 1;
            const bool isBlack = t[x] == 2;
            p[0] = isBlack ? 0 : 255;
            p[1] = p[2] = (isRed || isBlack) ? 0 : 255;
        }
    }
    return 0;
}
