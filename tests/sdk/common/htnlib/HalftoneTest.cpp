/*
 * Checks the halftones from their noise and threshold tables up to a full page. The page-level
 * calls work in place on one grey byte per pixel and leave 0 for black and 255 for white, while
 * the library's diffusion marks a dot with 0xFF, so the two levels have opposite polarity.
 * Diffusion is held to the tone curve by its share of black, to a plain reference loop byte for
 * byte, and to a stored hash. The library context carries a row counter and error lines between
 * calls, so slices of one image must run from top to bottom on one context.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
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
    // A mean within half a level of zero keeps the noise from making a whole page lighter or
    // darker; the range bounds how far it can move the dot threshold.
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
    // Both curves being equal lets the dither samples above stand for diffusion too: level 128
    // becomes 166 in either.
    EXPECT_TRUE(std::equal(tbl_LUT_DITHER, tbl_LUT_DITHER + 256, tbl_LUT_ERRORDIFFUSION));
}

TEST(HalfTone, ThresholdSplitsAt128InBothImplementations) {
    for (HalfToneInterface* h : std::initializer_list<HalfToneInterface*>{new HalfTone, new HalfToneLegacy}) {
        std::unique_ptr<HalfToneInterface> owner(h);
        // 127 and 128 sit on either side of the limit, so this fails if the comparison is off by
        // one; the limit itself must come out white.
        std::vector<unsigned char> image = {0, 127, 128, 255};
        h->fillThresholdProc(4, 1, image.data(), 128);
        EXPECT_EQ(image, (std::vector<unsigned char>{0, 0, 255, 255}));
    }
}

TEST(HalfTone, DitherOfMidGreyFollowsTheMatrix) {
    auto image = uniform(64, 64, 128);
    HalfTone().fillBayerPatternProc(64, 64, image.data());
    // Grey 128 becomes 166 on the tone curve, and 23 of the 64 thresholds lie above that (168, 172
    // and so on up to 255). The row counts add up to the same 23, and the image holds 64 tiles.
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
        // For g = 128 the curve gives 166, so about 1 - 166 / 255 = 0.35 of the dots must be
        // black, not the half that the raw grey would suggest.
        EXPECT_NEAR(blackShare(image), 1.0 - tbl_LUT_ERRORDIFFUSION[g] / 255.0, 0.02) << g;
    }
    // Pure black and pure white must come out without a single stray dot, so no tolerance is
    // allowed here.
    for (unsigned char g : {0, 255}) {
        auto image = uniform(100, 50, g);
        HalfTone().fillErrorDiffusionProc(100, 50, image.data());
        EXPECT_EQ(blackShare(image), g == 0 ? 1.0 : 0.0);
    }
}

TEST(HalfTone, TooWideForTheLibraryFallsBackToThreshold) {
    // 40000 still fits in uint16_t, so the library sees the real width and refuses it rather than
    // a truncated one.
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
        // The fallback cuts between 126 and 127, one level below the 128 limit tested above. The
        // ramp covers 100 to 159, so both sides of the cut occur.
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
    // In a column one pixel wide, no pixel has a neighbour to its left or right, so reads or
    // writes past the row's ends would matter here.
    std::vector<unsigned char> column(9, 128);
    HalfToneLegacy().fillErrorDiffusionProc(1, 9, column.data());
    EXPECT_EQ(column[0], 255);
    auto grey = uniform(64, 64, 128);
    HalfToneLegacy().fillErrorDiffusionProc(64, 64, grey.data());
    // Grey 128 gives about half black here, against about 0.35 from HalfTone, so the two
    // implementations are not interchangeable in tone.
    EXPECT_NEAR(blackShare(grey), 0.5, 0.05);
    // Nothing to do for an empty image.
    HalfToneLegacy().fillErrorDiffusionProc(0, 5, grey.data());
    HalfTone().fillErrorDiffusionProc(5, 0, grey.data());
}

namespace {

// The diffusion written out plainly, one dot after the other, with its own
// three error lines: what the library's loop must give bit for bit.
struct PlainDiffusion {
    // Being 16 bits wide, the counter wraps from 65535 to 0 just as the context's row must.
    uint16_t row = 0;
    std::vector<int16_t> lines[3] = {std::vector<int16_t>(HTNLIB_ERROR_LINE),
                                     std::vector<int16_t>(HTNLIB_ERROR_LINE),
                                     std::vector<int16_t>(HTNLIB_ERROR_LINE)};

    void run(const unsigned char* src, unsigned char* dst, int width, int stride, int height) {
        for (int y = 0; y < height; ++y, ++row) {
            const unsigned c = row;
            int16_t* cur = lines[(c + 2) % 3].data() + 3;
            const int16_t* prev = lines[(c + 1) % 3].data() + 3;
            const int16_t* prev2 = lines[c % 3].data() + 3;
            for (int x = 0; x < width; ++x) {
                const unsigned char g = src[long(y) * stride + x];
                // The weights add up to 8, which the shift by 3 divides out. Shifting a negative
                // sum rounds down, so -89 gives -12 and not -11; a division would break the match.
                const int16_t sum =
                    int16_t(cur[x - 1] + cur[x - 2] + prev[x - 1] + 2 * prev[x] + prev[x + 1] + 2 * prev2[x]);
                // Blue noise repeats every 32 dots both ways. White noise runs on from row to row
                // by width, not stride, so padding does not change the pattern.
                const int noise = tbl_BlueNoise[(c % 32) * 32 + x % 32] +
                                  tbl_WhiteNoise[((unsigned long)c * width + unsigned(x)) % 1024];
                // First dot of row 0 with g = 128: v is 166 and the limit 128 + 23 - 2 = 149, so
                // no dot is set and the error is 166 - 255 = -89. The next dot gets v = 166 - 12 =
                // 154 against 128 - 14 + 4 = 118 and stays white too.
                const int v = tbl_LUT_ERRORDIFFUSION[g] + (sum >> 3);
                // Pure black and white ignore the limit, but their error is still stored and
                // passed on.
                const bool dot = g == 0 || (g != 255 && v <= 128 + noise);
                dst[long(y) * stride + x] = dot ? 0xFF : 0x00;
                cur[x] = int16_t(dot ? v : v - 255);
            }
        }
    }
};

// Grey with every level, runs of pure black and white, and smooth parts.
std::vector<unsigned char> mixedGrey(int w, int h, unsigned seed) {
    std::vector<unsigned char> image(size_t(w) * h);
    unsigned s = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1103515245u + 12345u;
            // The low bits of such a generator repeat after short periods, so the upper half is
            // used.
            const unsigned r = s >> 16;
            unsigned char g;
            if (r % 7 == 0)
                g = (r >> 3) % 2 ? 0 : 255;
            else if (r % 3 == 0)
                g = static_cast<unsigned char>(r >> 4);
            else
                g = static_cast<unsigned char>((x * 3 + y * 5) % 256);
            image[size_t(y) * w + x] = g;
        }
    return image;
}

}  // namespace

TEST(HalfTone, ErrorDiffusionMatchesThePlainLoop) {
    struct Case {
        int width, height, stride;
        // The heights must add up to the case's height, or the last rows would be compared without
        // having been halftoned.
        std::vector<int> slices;  // heights of the calls sharing one context
        uint16_t firstRow;
    };
    const Case cases[] = {
        {1, 9, 1, {9}, 0},
        {2, 17, 2, {17}, 0},
        {3, 8, 5, {8}, 0},
        {13, 33, 13, {33}, 0},
        {31, 16, 40, {16}, 0},
        {32, 24, 32, {24}, 0},
        {33, 9, 33, {9}, 0},
        {100, 70, 100, {5, 3, 8, 13, 41}, 0},
        {1164, 41, 1164, {41}, 0},
        {517, 40, 600, {1, 39}, 0},
        // The row counter runs past 65535 within the job.
        {64, 30, 64, {30}, 65530},
        {64, 30, 64, {12, 18}, 65533},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> src =
            mixedGrey(c.stride, c.height, unsigned(c.width * 31 + c.height));
        // 0x55 is neither output value, so a byte that was never written shows up.
        std::vector<unsigned char> want(src.size(), 0x55), got(src.size(), 0x55), inPlace = src;
        PlainDiffusion plain;
        plain.row = c.firstRow;
        plain.run(src.data(), want.data(), c.width, c.stride, c.height);
        std::unique_ptr<HTNLIB_ErrorDiffusionContext> apart(new HTNLIB_ErrorDiffusionContext),
            same(new HTNLIB_ErrorDiffusionContext);
        HTNLIB_InitErrorDiffusion(apart.get());
        HTNLIB_InitErrorDiffusion(same.get());
        // The first row is set after the initialisation so that it is not overwritten by it.
        apart->row = same->row = c.firstRow;
        int y = 0;
        for (int rows : c.slices) {
            const long at = long(y) * c.stride;
            ASSERT_EQ(HTNLIB_ErrorDiffusion(src.data() + at, got.data() + at, uint16_t(c.width),
                                            uint16_t(c.stride), uint16_t(rows), apart.get()),
                      HTNLIB_OK);
            // With source and destination the same, a grey must be read before its dot is stored
            // over it.
            ASSERT_EQ(HTNLIB_ErrorDiffusion(inPlace.data() + at, inPlace.data() + at, uint16_t(c.width),
                                            uint16_t(c.stride), uint16_t(rows), same.get()),
                      HTNLIB_OK);
            y += rows;
        }
        const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height);
        for (int row = 0; row < c.height; ++row)
            for (int x = 0; x < c.width; ++x) {
                const size_t i = size_t(row) * c.stride + x;
                ASSERT_EQ(got[i], want[i]) << where << " at " << x << "," << row;
                ASSERT_EQ(inPlace[i], want[i]) << where << " in place at " << x << "," << row;
            }
        // Bytes between the rows' ends and the stride stay untouched.
        for (int row = 0; row < c.height; ++row)
            for (int x = c.width; x < c.stride; ++x)
                ASSERT_EQ(got[size_t(row) * c.stride + x], 0x55) << where;
        // Whole lines are compared, including the margins and the cells past the width, so the
        // library may not leave scratch values there.
        for (int k = 0; k < 3; ++k)
            ASSERT_TRUE(std::equal(plain.lines[k].begin(), plain.lines[k].end(), apart->lines[k]))
                << where << " error line " << k;
        // Starting at 65530, 30 rows end at 65560 - 65536 = 24.
        EXPECT_EQ(apart->row, plain.row) << where;
    }
}

// One whole 102 x 152 mm page at 300 dpi through the page halftone; the hash
// was taken from the first, plain form of the loop.
TEST(HalfTone, ErrorDiffusionOfAPhotoPageKeepsItsBytes) {
    const int w = 1164, h = 1660;
    std::vector<unsigned char> page(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Bands 40 rows high in every 120 hold black bars 48 dots wide with gaps of 12, over a
            // smooth background between 40 and 240.
            const bool bar = (y / 40) % 3 == 0 && (x / 12) % 5 != 0 && x > w / 10 && x < w * 9 / 10;
            const double s = 0.5 + 0.5 * std::sin(x * 0.013) * std::cos(y * 0.007);
            page[size_t(y) * w + x] = bar ? 0 : static_cast<unsigned char>(40 + 200 * s);
        }
    HalfTone().fillErrorDiffusionProc(w, h, page.data());
    uint64_t hash = 0xcbf29ce484222325ull;
    // The multiplication wraps modulo 2^64, and its odd factor loses nothing, so a change to any
    // single byte changes the hash.
    for (unsigned char b : page) hash = (hash ^ b) * 0x100000001b3ull;
    EXPECT_EQ(hash, 0x2b918dba41c24f8cull);
}
