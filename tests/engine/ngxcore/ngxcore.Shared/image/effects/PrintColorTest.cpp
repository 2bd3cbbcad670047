// Reduction to white, red and black for two-colour media.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "image/effects/PrintColorConversion.h"

namespace ngxcore {
namespace {

// Checks the steps that turn blue, green, red pixels into codes for white, red and black, each
// step by itself on small hand-made buffers. A pixel is split into a red and a dark plane, a plane
// is reduced to 0 and 1 by threshold, dither matrix or error diffusion, and two such planes merge
// into one code per pixel. Error diffusion on a whole colour image is tested as a separate route
// that rewrites the pixels in place. The functions report success as 0 and refused input as -1.
struct Planes {
    unsigned char red, dark;
};

// Runs a one-pixel image through the split. A failure is recorded but does not stop the caller,
// which then sees whatever the zeroed planes hold.
Planes Split(unsigned char b, unsigned char g, unsigned char r) {
    const unsigned char px[3] = {b, g, r};
    Planes p{};
    EXPECT_EQ(ConvRgbToRedBlack(px, 1, 3, 1, &p.red, &p.dark), 0);
    return p;
}

TEST(PrintColor, RedStrengthAndDarkness) {
    // A pixel near red fills only the red plane; the others fill the dark plane with 255 minus
    // their luma. The yellow-orange has a luma of about 170, which gives 85.
    const struct {
        unsigned char b, g, r, red, dark;
    } cases[] = {
        {0, 0, 255, 255, 0},      // pure red
        {0, 128, 255, 212, 0},    // orange, within 36 degrees of red
        {0, 160, 255, 0, 85},     // yellow-orange: luma instead
        {128, 128, 128, 0, 127},  // grey
        {255, 255, 255, 0, 0},    // white
        {0, 0, 0, 0, 255},        // black
    };
    for (const auto& c : cases) {
        const Planes p = Split(c.b, c.g, c.r);
        EXPECT_EQ(p.red, c.red) << int(c.b) << "," << int(c.g) << "," << int(c.r);
        EXPECT_EQ(p.dark, c.dark) << int(c.b) << "," << int(c.g) << "," << int(c.r);
    }
    unsigned char plane[2];
    EXPECT_EQ(ConvRgbToRedBlack(nullptr, 1, 3, 1, plane, plane + 1), -1);
}

TEST(PrintColor, TernaryMergeLetsBlackWin) {
    // Dark red (B 0, G 0, R 100) is both red and dark enough at 100.
    const unsigned char rgb[] = {0, 0, 100, 0, 0, 255, 255, 255, 255};
    unsigned char out[3];
    ASSERT_EQ(MakeBicolorTernaryThreshold(rgb, 3, 9, 1, 100, out), 0);
    // The codes are 2 for black, 1 for red and 0 for white; the first pixel qualifies for both
    // inks and has to become 2.
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 1);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(MakeBicolorTernaryThreshold(rgb, 3, 9, 1, 100, nullptr), -1);
}

TEST(PrintColor, ReducedImageHoldsOnlyThePrintColours) {
    // A ramp over hue and lightness, rows padded as a BMP's are.
    const unsigned w = 37, h = 23, stride = 3 * w + (w % 4);
    std::vector<unsigned char> rgb(stride * h, 0xAB);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            unsigned char* p = &rgb[y * stride + 3 * x];
            p[0] = static_cast<unsigned char>(x * 7);
            p[1] = static_cast<unsigned char>(y * 11);
            p[2] = static_cast<unsigned char>(255 - x * 3);
        }
    const std::vector<unsigned char> before = rgb;
    // The refused call must leave the buffer intact, since the run in mode 0 below uses the same
    // pixels.
    EXPECT_EQ(ConvReducedColorErrorDiffusion(rgb.data(), w, stride, int(h), 1, 128), -1);
    EXPECT_EQ(rgb, before) << "colour mode 1 leaves the image";
    EXPECT_EQ(ConvReducedColorErrorDiffusion(nullptr, w, stride, int(h), 0, 128), -1);
    ASSERT_EQ(ConvReducedColorErrorDiffusion(rgb.data(), w, stride, int(h), 0, 128), 0);
    int counts[3] = {};
    for (unsigned y = 0; y < h; ++y) {
        for (unsigned x = 0; x < w; ++x) {
            const unsigned char* p = &rgb[y * stride + 3 * x];
            if (p[0] == 255 && p[1] == 255 && p[2] == 255)
                ++counts[0];
            else if (p[0] == 0 && p[1] == 0 && p[2] == 255)
                ++counts[1];
            else if (p[0] == 0 && p[1] == 0 && p[2] == 0)
                ++counts[2];
            else
                ADD_FAILURE() << "pixel " << x << "," << y << " is no print colour";
        }
        for (unsigned i = 3 * w; i < stride; ++i) EXPECT_EQ(rgb[y * stride + i], 0xAB) << "padding untouched";
    }
    // Without these three checks an image turned entirely white would pass.
    EXPECT_GT(counts[0], 0);
    EXPECT_GT(counts[1], 0);
    EXPECT_GT(counts[2], 0);

    // Pure red stays red.
    unsigned char red[] = {0, 0, 255, 0, 0, 255};
    ASSERT_EQ(ConvReducedColorErrorDiffusion(red, 2, 6, 1, 0, 128), 0);
    EXPECT_EQ(red[2], 255);
    EXPECT_EQ(red[0], 0);
    EXPECT_EQ(red[5], 255);
}

TEST(PrintColor, Binarisers) {
    // The threshold rule is per byte over long rows too.
    std::vector<unsigned char> plane(100);
    // The cast wraps at 256, so the values rise past 200 and fall back more than once along the
    // row. Entry 40 is exactly 200 and has to give 1, as the limit is inclusive.
    for (size_t i = 0; i < plane.size(); ++i) plane[i] = static_cast<unsigned char>(i * 5);
    std::vector<unsigned char> want(plane.size());
    for (size_t i = 0; i < plane.size(); ++i) want[i] = plane[i] >= 200 ? 1 : 0;
    ASSERT_EQ(BinarizeThreshold(plane.data(), 100, 300, 1, 0x1C8), 0) << "low eight bits: 200";
    EXPECT_EQ(plane, want);
    EXPECT_EQ(BinarizeThreshold(nullptr, 1, 3, 1, 0), -1);

    // Two bands of three rows use matrix rows 0, 1, 2 and then 3, 0, 1.
    const unsigned char matrix[16] = {10, 10, 10, 10, 20, 20, 20, 20, 30, 30, 30, 30, 40, 40, 40, 40};
    // The caller keeps the phase between bands, and it grows by the rows done without being
    // reduced: 3, then 6. The second band therefore meets thresholds 40, 10 and 20, and 25 gives
    // 0, 1, 1.
    int phase = 0;
    std::vector<unsigned char> band(3, 25);
    ASSERT_EQ(BinarizeDither(band.data(), 1, 3, 3, 4, 4, matrix, &phase), 0);
    EXPECT_EQ(band, (std::vector<unsigned char>{1, 1, 0}));
    EXPECT_EQ(phase, 3);
    band.assign(3, 25);
    BinarizeDither(band.data(), 1, 3, 3, 4, 4, matrix, &phase);
    EXPECT_EQ(band, (std::vector<unsigned char>{0, 1, 1}));
    EXPECT_EQ(phase, 6);
    EXPECT_EQ(BinarizeDither(band.data(), 1, 3, 3, 4, 4, matrix, nullptr), -1);

    // Width 1 spreads into column 0 of the next two rows only.
    int32_t rows[3][1] = {};
    // The rows of pending error belong to the caller and have to outlive the call. They move up
    // after each image row, so row0 then belongs to the next one.
    DiffusionRows d{rows[0], rows[1], rows[2]};
    unsigned char one[1] = {100};
    ASSERT_EQ(BinarizeErrorDiffusion(one, 1, 3, 1, 128, &d), 0);
    EXPECT_EQ(one[0], 0);
    // The pixel came out as 0, so its whole table value is error. It is stored multiplied by its
    // weights, 7 for the next row and 5 for the one after, and not yet divided.
    const int e = PGM_TBL[100];
    EXPECT_EQ(d.row0[0], 7 * e) << "the next row's error";
    EXPECT_EQ(d.row1[0], 5 * e);
    EXPECT_EQ(d.row2[0], 0);
    EXPECT_EQ(BinarizeErrorDiffusion(one, 1, 3, 1, 128, nullptr), -1);

    // A uniform mid tone diffuses to about its share of ink.
    const unsigned W = 64, H = 64;
    std::vector<int32_t> err(3 * W, 0);
    DiffusionRows r{err.data(), err.data() + W, err.data() + 2 * W};
    std::vector<unsigned char> grey(W * H, 160);
    ASSERT_EQ(BinarizeErrorDiffusion(grey.data(), W, 3 * W, int(H), 128, &r), 0);
    int ink = 0;
    for (unsigned char v : grey) ink += v;
    // The expected share uses the table's value for 160, as levels pass through PGM_TBL first. The
    // tolerance of 0.02 allows about 82 of the 4096 pixels.
    EXPECT_NEAR(double(ink) / (W * H), PGM_TBL[160] / 255.0, 0.02);

    // A mark in the first plane gives 2 even where the second has one too; a mark in the second
    // alone gives 1.
    unsigned char first[] = {1, 0, 0}, second[] = {1, 1, 0}, merged[3];
    ASSERT_EQ(MergeBinaryToTermany(first, second, 3, 9, 1, merged), 0);
    EXPECT_EQ(merged[0], 2);
    EXPECT_EQ(merged[1], 1);
    EXPECT_EQ(merged[2], 0);
}

}  // namespace
}  // namespace ngxcore
