/*
 * Turns blue-green-red pixel rows into a map of white, red and black cells. MakeTernary is the
 * shared path: it allocates two byte planes, fills them with ConvRgbToRedBlack, hands them to a
 * binarising step passed in as a lambda and merges the outcome. The MakeBicolorTernary functions
 * differ only in that lambda. Dither phase and diffusion error rows live with the caller, so a
 * picture can be processed in consecutive bands from top to bottom. ConvReducedColorErrorDiffusion
 * runs the diffusion variant over a whole picture and paints the result back over the source
 * pixels.
 */
#include "image/effects/PrintColorConversion.h"

#include <memory>
#include <new>
#include <vector>

namespace ngxcore {

// In this code only BinarizeErrorDiffusion looks values up here; threshold and dither compare the
// raw plane bytes.
const unsigned char PGM_TBL[256] = {
    0,   0,   0,   0,   0,   1,   1,   1,   2,   2,   2,   3,   3,   3,   4,   4,   5,   5,   6,   6,
    7,   7,   8,   8,   9,   9,   10,  10,  11,  12,  12,  13,  13,  14,  15,  15,  16,  17,  17,  18,
    19,  19,  20,  21,  21,  22,  23,  23,  24,  25,  26,  26,  27,  28,  29,  29,  30,  31,  32,  32,
    33,  34,  35,  36,  36,  37,  38,  39,  40,  40,  41,  42,  43,  44,  45,  45,  46,  47,  48,  49,
    50,  51,  52,  52,  53,  54,  55,  56,  57,  58,  59,  60,  61,  62,  63,  64,  64,  65,  66,  67,
    68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,  82,  83,  84,  85,  86,  87,
    88,  89,  90,  91,  92,  93,  95,  96,  97,  98,  99,  100, 101, 102, 103, 104, 105, 106, 107, 109,
    110, 111, 112, 113, 114, 115, 116, 117, 119, 120, 121, 122, 123, 124, 125, 127, 128, 129, 130, 131,
    132, 133, 135, 136, 137, 138, 139, 140, 142, 143, 144, 145, 146, 148, 149, 150, 151, 152, 154, 155,
    156, 157, 159, 160, 161, 162, 163, 165, 166, 167, 168, 170, 171, 172, 173, 175, 176, 177, 178, 180,
    181, 182, 184, 185, 186, 187, 189, 190, 191, 193, 194, 195, 196, 198, 199, 200, 202, 203, 204, 206,
    207, 208, 210, 211, 212, 214, 215, 216, 218, 219, 220, 222, 223, 224, 226, 227, 228, 230, 231, 232,
    234, 235, 236, 238, 239, 241, 242, 243, 245, 246, 248, 249, 250, 252, 253, 255,
};

namespace {

// Carries the RGB row's padding over to a plane row: width 10 with stride 32 gives 10 + (32 - 30)
// = 12. MakeTernary's planes have no padding, so its callers pass 3 * width as stride and get
// width back.
unsigned PlaneAdvance(unsigned width, unsigned stride) {
    return width + (stride - 3 * width);
}

// Gives null instead of throwing when memory runs out, which callers must test. A count of 0 still
// allocates one element, and the trailing parentheses zero the array.
template <typename T>
std::unique_ptr<T[]> NewZeroedArray(size_t n) {
    return std::unique_ptr<T[]>(new (std::nothrow) T[n ? n : 1]());
}

// Splits one pixel by its hue's distance from red. Orange with R 200, G 100, B 0 has hue 30, so c
// is 150 / 180 = 0.83, red becomes 212 and dark 255 - 200 = 55.
void RedAndDark(unsigned B, unsigned G, unsigned R, unsigned char& red, unsigned char& dark) {
    const unsigned V = R > G ? (R > B ? R : B) : (G > B ? G : B);
    const unsigned m = R < G ? (R < B ? R : B) : (G < B ? G : B);
    // Greys have no hue. Leaving here also keeps the divisions below away from D = 0 and, as V
    // then exceeds m, from V = 0.
    if (V == m) {
        red = 0;
        dark = static_cast<unsigned char>(255 - V);
        return;
    }
    const float D = float(V - m);
    float H;
    // The smallest channel picks the sector, giving a hue in degrees with red at 0 or 360, green
    // at 120 and blue at 240.
    if (B <= R && B <= G)
        H = float(int(G) - int(R)) / D * 60.0f + 60.0f;
    else if (R <= G)
        H = float(int(B) - int(G)) / D * 60.0f + 180.0f;
    else
        H = float(int(R) - int(B)) / D * 60.0f + 300.0f;
    // Folds the circle so that d is the distance from red on either side: hue 350 gives 10. Then c
    // runs from 1 at red to 0 at cyan, and the 0.8 limit admits hues less than 36 degrees away.
    const float d = H <= 180.0f ? H : 360.0f - H;
    const float c = (180.0f - d) / 180.0f;
    if (c > 0.8f) {
        const int r = int(D / float(V) * 255.0f * c);
        red = static_cast<unsigned char>(r < 0 ? 0 : r > 255 ? 255 : r);
        // Darkness comes from the largest channel here, so a bright red stays low in the dark
        // plane and is not turned black by the merge.
        dark = static_cast<unsigned char>(255 - V);
    } else {
        red = 0;
        // Other colours count by weighted luminance: yellow with R and G 255, B 0 gives 255 - 225
        // = 30.
        dark = static_cast<unsigned char>(255 - (299 * R + 587 * G + 114 * B) / 1000);
    }
}

}  // namespace

// The two output planes are packed at width bytes a row, whatever the padding of the RGB rows. A
// height of zero or less writes nothing and still succeeds.
int ConvRgbToRedBlack(const unsigned char* rgb, unsigned width, unsigned stride, int height,
                      unsigned char* redPlane, unsigned char* blackPlane) {
    if (!rgb || !redPlane || !blackPlane) return -1;
    for (int y = 0; y < height; ++y) {
        const unsigned char* p = rgb + size_t(y) * stride;
        unsigned char* r = redPlane + size_t(y) * width;
        unsigned char* k = blackPlane + size_t(y) * width;
        for (unsigned x = 0; x < width; ++x, p += 3) RedAndDark(p[0], p[1], p[2], r[x], k[x]);
    }
    return 0;
}

int BinarizeThreshold(unsigned char* plane, unsigned width, unsigned stride, int height, unsigned threshold) {
    if (!plane) return -1;
    // Only the low 8 bits of the threshold take part, so 256 compares like 0.
    const unsigned char t = static_cast<unsigned char>(threshold);
    const unsigned advance = PlaneAdvance(width, stride);
    for (int y = 0; y < height; ++y, plane += advance)
        // A plain compare per byte, which the compiler turns into wide vector
        // compares over the row.
        for (unsigned x = 0; x < width; ++x) plane[x] = plane[x] >= t ? 1 : 0;
    return 0;
}

// Tiles the matrix over the plane and marks a byte that reaches its cell. The phase counts rows
// already done, so the next band goes on in the pattern: with a 4-row matrix and phase 6, the
// first row uses matrix row 2. An empty matrix leaves the plane as it is, but the phase still
// moves on.
int BinarizeDither(unsigned char* plane, unsigned width, unsigned stride, int height, unsigned matrixWidth,
                   unsigned matrixHeight, const unsigned char* matrix, int* phase) {
    if (!plane || !matrix || !phase) return -1;
    const unsigned advance = PlaneAdvance(width, stride);
    if (matrixWidth && matrixHeight)
        for (int i = 0; i < height; ++i, plane += advance) {
            const unsigned row = unsigned(int64_t(*phase) + i) % matrixHeight;
            const unsigned char* m = matrix + size_t(row) * matrixWidth;
            for (unsigned j = 0; j < width; ++j) plane[j] = plane[j] >= m[j % matrixWidth] ? 1 : 0;
        }
    *phase += height;
    return 0;
}

// Replaces each plane byte by 0 or 1 and spreads the rounding error over twelve neighbours whose
// weights add up to 48. Errors are stored multiplied by 48 and divided when read. For example,
// byte 131 reads 100 from the table; below a threshold of 128 it becomes 0, and its right
// neighbour gains 700 / 48 = 14.
int BinarizeErrorDiffusion(unsigned char* plane, unsigned width, unsigned stride, int height,
                           unsigned threshold, DiffusionRows* rows) {
    if (!plane || !rows || (width && (!rows->row0 || !rows->row1 || !rows->row2))) return -1;
    const int t = int(threshold & 0xFF);
    const unsigned advance = PlaneAdvance(width, stride);
    int32_t *r0 = rows->row0, *r1 = rows->row1, *r2 = rows->row2;
    const int64_t w = width;
    for (int y = 0; y < height; ++y, plane += advance) {
        for (int64_t j = 0; j < w; ++j) {
            const int v = r0[j] / 48 + PGM_TBL[plane[j]];
            int e;
            if (v >= t) {
                plane[j] = 1;
                e = v - 255;
            } else {
                plane[j] = 0;
                e = v;
            }
            if (e == 0) continue;
            // Shares that fall outside the row are dropped, not wrapped. The index is signed
            // 64-bit so that j - 2 can go below zero.
            auto add = [w](int32_t* r, int64_t x, int v2) {
                if (x >= 0 && x < w) r[x] += v2;
            };
            add(r0, j + 1, 7 * e);
            add(r0, j + 2, 5 * e);
            add(r1, j - 2, 3 * e);
            add(r1, j - 1, 5 * e);
            add(r1, j, 7 * e);
            add(r1, j + 1, 5 * e);
            add(r1, j + 2, 3 * e);
            add(r2, j - 2, e);
            add(r2, j - 1, 3 * e);
            add(r2, j, 5 * e);
            add(r2, j + 1, 3 * e);
            add(r2, j + 2, e);
        }
        // The finished row is cleared before it is reused as the row two below; otherwise old
        // errors would be counted again.
        for (int64_t j = 0; j < w; ++j) r0[j] = 0;
        int32_t* old = r0;
        r0 = r1;
        r1 = r2;
        r2 = old;
    }
    // The pointers go back in rotated order, ready for the next band. After a call row0 need not
    // be the start of the caller's memory, so the caller must free through its own pointer.
    rows->row0 = r0;
    rows->row1 = r1;
    rows->row2 = r2;
    return 0;
}

// Only a value of exactly 1 counts as set, so both inputs must be binarised first. The output rows
// are packed at width bytes, without the inputs' padding.
int MergeBinaryToTermany(const unsigned char* first, const unsigned char* second, unsigned width,
                         unsigned stride, int height, unsigned char* out) {
    if (!first || !second || !out) return -1;
    const unsigned advance = PlaneAdvance(width, stride);
    for (int y = 0; y < height; ++y, first += advance, second += advance, out += width)
        for (unsigned x = 0; x < width; ++x) out[x] = first[x] == 1 ? 2 : second[x] == 1 ? 1 : 0;
    return 0;
}

namespace {

// Both planes of the RGB rows, binarised by binarise (red, then dark), merged.
template <typename Binarise>
int MakeTernary(const unsigned char* rgb, unsigned width, unsigned stride, int height, unsigned char* out,
                Binarise binarise) {
    if (!rgb || !out) return -1;
    const size_t n = size_t(width) * size_t(height > 0 ? height : 0);
    auto red = NewZeroedArray<unsigned char>(n);
    auto dark = NewZeroedArray<unsigned char>(n);
    if (!red || !dark) return -1;
    ConvRgbToRedBlack(rgb, width, stride, height, red.get(), dark.get());
    if (binarise(red.get(), dark.get()) != 0) return -1;
    // The dark plane goes first because the first argument wins where both are set: black is 2,
    // red is 1.
    MergeBinaryToTermany(dark.get(), red.get(), width, 3 * width, height, out);
    return 0;
}

}  // namespace

int MakeBicolorTernaryThreshold(const unsigned char* rgb, unsigned width, unsigned stride, int height,
                                unsigned threshold, unsigned char* out) {
    return MakeTernary(rgb, width, stride, height, out, [&](unsigned char* red, unsigned char* dark) {
        BinarizeThreshold(red, width, 3 * width, height, threshold);
        return BinarizeThreshold(dark, width, 3 * width, height, threshold);
    });
}

int MakeBicolorTernaryDither(const unsigned char* rgb, unsigned width, unsigned stride, int height,
                             unsigned matrixWidth, unsigned matrixHeight, const unsigned char* matrix,
                             int* phase, unsigned char* out) {
    if (!matrix || !phase) return -1;
    return MakeTernary(rgb, width, stride, height, out, [&](unsigned char* red, unsigned char* dark) {
        // Both planes must meet the same matrix rows, so the phase is rewound between them and
        // advances by one height per call, not two.
        const int start = *phase;
        BinarizeDither(red, width, 3 * width, height, matrixWidth, matrixHeight, matrix, phase);
        *phase = start;
        return BinarizeDither(dark, width, 3 * width, height, matrixWidth, matrixHeight, matrix, phase);
    });
}

int MakeBicolorTernaryErrorDiffusion(const unsigned char* rgb, unsigned width, unsigned stride, int height,
                                     unsigned threshold, DiffusionRows* redRows, DiffusionRows* blackRows,
                                     unsigned char* out) {
    // Each plane needs error rows of its own; sharing them would leak red error into the dark
    // plane.
    if (!redRows || !blackRows) return -1;
    return MakeTernary(rgb, width, stride, height, out, [&](unsigned char* red, unsigned char* dark) {
        if (BinarizeErrorDiffusion(red, width, 3 * width, height, threshold, redRows) != 0) return -1;
        return BinarizeErrorDiffusion(dark, width, 3 * width, height, threshold, blackRows);
    });
}

int ConvReducedColorErrorDiffusion(unsigned char* rgb, unsigned width, unsigned stride, int height,
                                   int colorMode, int threshold) {
    if (colorMode != 0 || !rgb) return -1;
    const size_t n = size_t(width) * size_t(height > 0 ? height : 0);
    // The ternary map is completed before a pixel is overwritten, since the source and the result
    // share the same rows.
    auto ternary = NewZeroedArray<unsigned char>(n);
    auto errors = NewZeroedArray<int32_t>(6 * size_t(width));
    if (!ternary || !errors) return -1;
    // One block holds six rows, three for each plane. It is new and zeroed on each call, so no
    // error carries over between calls.
    int32_t* e = errors.get();
    DiffusionRows red{e, e + width, e + 2 * width};
    DiffusionRows dark{e + 3 * width, e + 4 * width, e + 5 * width};
    if (MakeBicolorTernaryErrorDiffusion(rgb, width, stride, height, unsigned(threshold) & 0xFF, &red, &dark,
                                         ternary.get()) != 0)
        return -1;
    // Indexed by the ternary value, in blue, green, red order: 0 white, 1 red, 2 black.
    static const unsigned char kColours[3][3] = {{255, 255, 255}, {0, 0, 255}, {0, 0, 0}};
    for (int y = 0; y < height; ++y) {
        unsigned char* p = rgb + size_t(y) * stride;
        const unsigned char* t = ternary.get() + size_t(y) * width;
        for (unsigned x = 0; x < width; ++x, p += 3) {
            const unsigned char* c = kColours[t[x] < 3 ? t[x] : 0];
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
        }
    }
    return 0;
}

}  // namespace ngxcore
