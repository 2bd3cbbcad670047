/*
 * Checks the conversion of RGB pixels into red, black and white planes or ternary codes, and the
 * curves that adjust colour beforehand. Each test builds small buffers with known pixels, calls
 * the converters directly and compares the bytes written. Most calls return 0 on success and -1
 * for rejected arguments. State carries over between calls only in the row-by-row loop, where the
 * dither phase and the error rows persist from one row to the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/colorconv/TvColorConv.h"

TEST(TvColorConv, ClassesRedByHue) {
    struct Case {
        uint8_t r, g, b;
        int red, black;
    };
    // A pixel with some red expects zero black, even orange at 212. The others expect 255 minus
    // their brightness: grey 100 gives 155, and pure blue, with brightness 29, gives 226.
    for (const Case& c :
         {Case{255, 0, 0, 255, 0}, Case{255, 128, 0, 212, 0}, Case{255, 255, 0, 0, 30},
          Case{100, 100, 100, 0, 155}, Case{0, 0, 255, 0, 255 - 29}, Case{255, 255, 255, 0, 0}}) {
        const uint8_t rgb[3] = {c.r, c.g, c.b};
        uint8_t red = 0, black = 0;
        ASSERT_EQ(ConvRgbToRedBlack(rgb, 1, 3, 1, &red, &black), 0);
        EXPECT_NEAR(red, c.red, 1) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_EQ(black, c.black) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
    EXPECT_EQ(ConvRgbToRedBlack(nullptr, 1, 3, 1, nullptr, nullptr), -1);
}

TEST(TvColorConv, BinarisesAndMergesWithBlackOnTop) {
    // The threshold is inclusive: 128 becomes 1 and 127 becomes 0, written in place.
    uint8_t plane[2] = {127, 128};
    ASSERT_EQ(BinarizeThreshold(plane, 2, 6, 1, 128), 0);
    EXPECT_EQ(plane[0], 0);
    EXPECT_EQ(plane[1], 1);
    // Covers both planes set, red only and neither, giving 2, 1 and 0.
    const uint8_t black[3] = {1, 0, 0}, red[3] = {1, 1, 0};
    uint8_t ternary[3];
    ASSERT_EQ(MergeBinaryToTermany(black, red, 3, 9, 1, ternary), 0);
    EXPECT_EQ(std::vector<uint8_t>(ternary, ternary + 3), (std::vector<uint8_t>{2, 1, 0}));

    // Row by row, the three methods class pure colours alike.
    const uint8_t rgb[9] = {255, 0, 0, 0, 0, 0, 255, 255, 255};
    uint8_t matrix[64];
    // The last entry would be 4 * 64 = 256, which wraps to 0 in a byte, hence the cap at 255.
    for (int i = 0; i < 64; ++i) matrix[i] = uint8_t(4 * (i + 1) > 255 ? 255 : 4 * (i + 1));
    // Six error rows of three ints: the first three serve red, the rest black.
    std::vector<int> rows(3 * 6, 0);
    TvErrorContext r{&rows[0], &rows[3], &rows[6]}, k{&rows[9], &rows[12], &rows[15]};
    int phase = 0;
    for (int y = 0; y < 4; ++y) {
        for (int method = 0; method < 3; ++method) {
            // 9 is no valid code, so a pixel left unwritten fails the comparison.
            uint8_t out[3] = {9, 9, 9};
            int rc = method == 0   ? MakeBicolorTernaryThreshold(rgb, 3, 9, 1, 127, out)
                     : method == 1 ? MakeBicolorTernaryDither(rgb, 3, 9, 1, 8, 8, matrix, &phase, out)
                                   : MakeBicolorTernaryErrorDiffusion(rgb, 3, 9, 1, 127, &r, &k, out);
            ASSERT_EQ(rc, 0);
            EXPECT_EQ(std::vector<uint8_t>(out, out + 3), (std::vector<uint8_t>{1, 2, 0})) << method;
        }
    }
    // Only the dither call receives the phase, which advances by one per row.
    EXPECT_EQ(phase, 4);
}

TEST(TvColorConv, ReducedColourPreviewKeepsThreeColours) {
    std::vector<uint8_t> rgb = {250, 10, 10, 20, 20, 20, 240, 240, 240, 200, 30, 40};
    ASSERT_EQ(ConvReducedColorErrorDiffusion(rgb.data(), 4, 12, 1, 0, 128), 0);
    EXPECT_EQ(rgb, (std::vector<uint8_t>{255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0}));
    EXPECT_EQ(ConvReducedColorErrorDiffusion(rgb.data(), 4, 12, 1, 1, 128), -1);
}

TEST(TvColorConv, ColourEffectCurves) {
    uint8_t table[768];
    ASSERT_EQ(MakeColorEffectTable(0, 0, 0, 0, 0, table), 0);
    for (int i = 0; i < 768; ++i) ASSERT_EQ(table[i], i % 256) << i;
    ASSERT_EQ(MakeColorEffectTable(20, 0, 0, 0, 0, table), 0);
    EXPECT_EQ(table[0], 60);
    EXPECT_EQ(table[255], 255);
    EXPECT_GT(table[128], 128);
    // The sentinel 7 shows that a rejected setting, 21 against the accepted 20, leaves the first
    // entry untouched.
    std::fill(table, table + 768, 7);
    EXPECT_EQ(MakeColorEffectTable(21, 0, 0, 0, 0, table), -1);
    EXPECT_EQ(table[0], 7);

    // A redder balance lifts the red curve's middle only.
    ASSERT_EQ(MakeColorEffectTable(0, 0, 10, 0, 0, table), 0);
    EXPECT_GT(table[127], 127);
    // Each channel has its own 256-entry block, so the second one starts at 256.
    EXPECT_LT(table[256 + 127], 127);
    uint8_t pixels[6] = {255, 255, 255, 127, 127, 127};
    ExecColorEffect(pixels, 2, 6, 1, table);
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[3], table[127]);
    EXPECT_EQ(pixels[4], table[256 + 127]);

    const int xs[3] = {0, 127, 255};
    const float ys[3] = {0, 200, 255};
    float out[256];
    // Success is 1 here, not 0, and the curve must pass through the given points.
    ASSERT_EQ(CorrectSplineColorEffect(xs, ys, 3, out, 256), 1);
    EXPECT_FLOAT_EQ(out[0], 0);
    EXPECT_NEAR(out[127], 200, 1e-3);
    EXPECT_NEAR(out[255], 255, 1e-2);
}
