#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "common/HalfTone.h"
#include "common/htnlib/HTNLIB.h"

namespace {

std::vector<unsigned char> uniform(int w, int h, unsigned char g) {
    return std::vector<unsigned char>(size_t(w) * h, g);
}

double blackShare(const std::vector<unsigned char>& image) {
    return double(std::count(image.begin(), image.end(), 0)) / double(image.size());
}

}  // namespace

TEST(HalftoneTables, HoldTheGivenValuesAndRanges) {
    const int blueRow[32] = {23,  -14, -27, -21, -7,  6,  4,  12, 24, -25, 25, 0,  15,  -15, -28, 13,
                             -29, 18,  -28, 32,  -20, 26, 21, 1,  -7, 26,  10, -7, -24, 29,  -4,  2};
    const int white[16] = {-2, 4, -4, 3, 2, 0, -1, 0, 3, 0, -2, -1, 4, 1, -1, -4};
    for (int i = 0; i < 32; ++i) EXPECT_EQ(tbl_BlueNoise[i], blueRow[i]) << i;
    for (int i = 0; i < 16; ++i) EXPECT_EQ(tbl_WhiteNoise[i], white[i]) << i;
    auto check = [](const signed char* t, int low, int high) {
        long sum = 0;
        for (int i = 0; i < 1024; ++i) {
            EXPECT_GE(t[i], low);
            EXPECT_LE(t[i], high);
            sum += t[i];
        }
        EXPECT_LT(std::abs(double(sum) / 1024), 0.5);
    };
    check(tbl_BlueNoise, -32, 32);
    check(tbl_WhiteNoise, -4, 4);
    // The dither thresholds are 4 (k + 1) for k = 0..63, 256 written as 255.
    std::vector<int> values(tbl_Dither, tbl_Dither + 64);
    std::sort(values.begin(), values.end());
    for (int k = 0; k < 64; ++k) EXPECT_EQ(values[size_t(k)], std::min(255, 4 * (k + 1)));
    EXPECT_EQ(tbl_Dither[3 * 8 + 1], 255);
    EXPECT_EQ(tbl_LUT_DITHER[1], 8);
    EXPECT_EQ(tbl_LUT_DITHER[128], 166);
    EXPECT_EQ(tbl_LUT_DITHER[255], 255);
    EXPECT_TRUE(std::equal(tbl_LUT_DITHER, tbl_LUT_DITHER + 256, tbl_LUT_ERRORDIFFUSION));
}

TEST(HalfTone, ThresholdSplitsAt128InBothImplementations) {
    for (HalfToneInterface* h : std::initializer_list<HalfToneInterface*>{new HalfTone, new HalfToneLegacy}) {
        std::unique_ptr<HalfToneInterface> owner(h);
        std::vector<unsigned char> image = {0, 127, 128, 255};
        h->fillThresholdProc(4, 1, image.data(), 128);
        EXPECT_EQ(image, (std::vector<unsigned char>{0, 0, 255, 255}));
    }
}

TEST(HalfTone, DitherOfMidGreyFollowsTheMatrix) {
    auto image = uniform(64, 64, 128);
    HalfTone().fillBayerPatternProc(64, 64, image.data());
    const int perRow[8] = {1, 4, 2, 4, 2, 4, 2, 4};
    for (int y = 0; y < 64; ++y)
        for (int cell = 0; cell < 8; ++cell) {
            const auto* row = image.data() + y * 64 + cell * 8;
            EXPECT_EQ(std::count(row, row + 8, 0), perRow[y % 8]) << y;
        }
    EXPECT_EQ(std::count(image.begin(), image.end(), 0), 23 * 64);
}

TEST(HalfTone, ErrorDiffusionPrintsTheToneCurvesShare) {
    for (int g : {16, 64, 100, 128, 160, 200, 240}) {
        auto image = uniform(256, 256, static_cast<unsigned char>(g));
        HalfTone().fillErrorDiffusionProc(256, 256, image.data());
        for (unsigned char v : image) ASSERT_TRUE(v == 0 || v == 255);
        EXPECT_NEAR(blackShare(image), 1.0 - tbl_LUT_ERRORDIFFUSION[g] / 255.0, 0.02) << g;
    }
    for (unsigned char g : {0, 255}) {
        auto image = uniform(100, 50, g);
        HalfTone().fillErrorDiffusionProc(100, 50, image.data());
        EXPECT_EQ(blackShare(image), g == 0 ? 1.0 : 0.0);
    }
}

TEST(HalfTone, TooWideForTheLibraryFallsBackToThreshold) {
    const int w = 40000;
    std::vector<unsigned char> row(w);
    for (int x = 0; x < w; ++x) row[size_t(x)] = static_cast<unsigned char>(100 + x % 60);
    std::vector<unsigned char> d = row, e = row;
    std::vector<unsigned char> dst(w);
    HTNLIB_DitherContext context;
    EXPECT_EQ(HTNLIB_Dither(row.data(), dst.data(), uint16_t(w), uint16_t(w), 1, &context), HTNLIB_ERR_WIDTH);
    HalfTone().fillBayerPatternProc(w, 1, d.data());
    HalfTone().fillErrorDiffusionProc(w, 1, e.data());
    for (int x = 0; x < w; ++x) {
        const unsigned char want = row[size_t(x)] > 126 ? 255 : 0;
        ASSERT_EQ(d[size_t(x)], want) << x;
        ASSERT_EQ(e[size_t(x)], want) << x;
    }
    EXPECT_EQ(HTNLIB_NaiveBinarize(nullptr, dst.data(), 1, 1, 1, nullptr), HTNLIB_ERR_NULL);
}

TEST(HalfToneLegacy, BayerAndDiffusionEdges) {
    auto dark = uniform(8, 8, 15), light = uniform(8, 8, 240);
    HalfToneLegacy().fillBayerPatternProc(8, 8, dark.data());
    HalfToneLegacy().fillBayerPatternProc(8, 8, light.data());
    EXPECT_EQ(blackShare(dark), 1.0);
    EXPECT_EQ(blackShare(light), 0.0);
    std::vector<unsigned char> column(9, 128);
    HalfToneLegacy().fillErrorDiffusionProc(1, 9, column.data());
    EXPECT_EQ(column[0], 255);
    auto grey = uniform(64, 64, 128);
    HalfToneLegacy().fillErrorDiffusionProc(64, 64, grey.data());
    EXPECT_NEAR(blackShare(grey), 0.5, 0.05);
    // Nothing to do for an empty image.
    HalfToneLegacy().fillErrorDiffusionProc(0, 5, grey.data());
    HalfTone().fillErrorDiffusionProc(5, 0, grey.data());
}
