/*
 * Builds a 256-entry tone curve for each colour channel from brightness, contrast and colour
 * settings, and applies the curves to pixels in place. The settings move three control levels per
 * channel, a cubic spline is drawn through them, and its clamped values fill the table. Applying
 * needs only the finished table, so one table can serve many bands of rows.
 */
#include <algorithm>
#include <memory>
#include <new>

#include "common/colorconv/TvColorConv.h"

int MakeColorEffectTable(int16_t brightness, int16_t contrast, int16_t red, int16_t green, int16_t blue,
                         uint8_t* table) {
    auto inRange = [](int v) { return v >= -20 && v <= 20; };
    if (table == nullptr || !inRange(brightness) || !inRange(contrast) || !inRange(red) || !inRange(green) ||
        !inRange(blue))
        return -1;
    // The casts drop fractions towards zero: red 5 gives 11.25, passed on as 11.
    TvMakeColorEffectTable(int16_t(brightness * 3), int16_t(contrast * 2), int16_t(red * 2.25),
                           int16_t(green * 2.25), int16_t(blue * 2.25), table);
    return 0;
}

void TvMakeColorEffectTable(int16_t brightness, int16_t contrast, int16_t red, int16_t green, int16_t blue,
                            uint8_t* table) {
    if (table == nullptr) return;
    // The identity goes in first, so if a spline fails, that channel and those after it pass
    // colours through unchanged.
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 256; ++i) table[c * 256 + i] = uint8_t(i);
    const int xs[3] = {0, 127, 255};
    int levels[9];
    for (int c = 0; c < 3; ++c) {
        levels[c * 3 + 0] = int(0.0 * 255);
        // Truncates to 127, matching the middle knot in xs, so with all settings at zero the curve
        // is a straight line.
        levels[c * 3 + 1] = int(0.5 * 255);
        levels[c * 3 + 2] = int(1.0 * 255);
    }
    TvMakeColorEffectTableMain(brightness, contrast, red, green, blue, levels);
    float curve[256];
    for (int c = 0; c < 3; ++c) {
        const float ys[3] = {float(levels[c * 3]), float(levels[c * 3 + 1]), float(levels[c * 3 + 2])};
        if (CorrectSplineColorEffect(xs, ys, 3, curve, 256) == 0) return;
        // Levels can leave the byte range; without the clamp 306 would wrap to 50.
        for (int i = 0; i < 256; ++i) table[c * 256 + i] = uint8_t(std::clamp(int(curve[i]), 0, 255));
    }
}

void TvMakeColorEffectTableMain(int16_t brightness, int16_t contrast, int16_t red, int16_t green, int16_t blue,
                                int* levels) {
    if (levels == nullptr) return;
    if (brightness != 0)
        for (int i = 0; i < 9; ++i) levels[i] += brightness;
    if (contrast != 0) {
        for (int c = 0; c < 3; ++c) {
            const int middle = levels[c * 3 + 1];
            // Contrast is a percentage of the distance from the middle: 40 takes 0, 127, 255 to
            // -50, 127, 306. Colour comes afterwards because it moves that middle.
            for (int i : {c * 3, c * 3 + 2}) levels[i] = levels[i] + ((levels[i] - middle) * contrast) / 100;
        }
    }
    if (red != 0 || green != 0 || blue != 0) {
        // A colour raises its own middle and lowers the other two: from 127, red 45 alone gives
        // 172, 83, 83.
        levels[1] += int(double(red) - green - blue + 0.5);
        levels[4] += int(double(green) - red - blue + 0.5);
        levels[7] += int(double(blue) - red - green + 0.5);
    }
}

int CorrectSplineColorEffect(const int* xs, const float* ys, int n, float* out, int count) {
    if (xs == nullptr || ys == nullptr || out == nullptr || n < 2) return 0;
    // Knots must rise strictly: their gaps are divisors and the binary search needs them sorted.
    for (int i = 1; i < n; ++i)
        if (xs[i] <= xs[i - 1]) return 0;
    // Second derivatives / 6 of the natural spline (zero at both ends), by the
    // tridiagonal sweep.
    std::unique_ptr<float[]> sigma(new (std::nothrow) float[size_t(n)]());
    // The zero fill matters, as the sweep's first step reads m[0] and u[0].
    std::unique_ptr<float[]> work(new (std::nothrow) float[size_t(n)]());
    if (!sigma || !work) return 0;
    float* m = sigma.get();
    float* u = work.get();
    for (int i = 1; i < n - 1; ++i) {
        const float hl = float(xs[i] - xs[i - 1]);
        const float hr = float(xs[i + 1] - xs[i]);
        const float s = hl / (hl + hr);
        const float p = s * m[i - 1] + 2.0f;
        m[i] = (s - 1.0f) / p;
        const float d = (ys[i + 1] - ys[i]) / hr - (ys[i] - ys[i - 1]) / hl;
        u[i] = (6.0f * d / (hl + hr) - s * u[i - 1]) / p;
    }
    m[n - 1] = 0.0f;
    // Until here m holds elimination factors; working from the right turns them into second
    // derivatives, using the finished right-hand neighbour.
    for (int i = n - 2; i >= 1; --i) m[i] = m[i] * m[i + 1] + u[i];
    m[0] = 0.0f;
    for (int i = 0; i < n; ++i) m[i] /= 6.0f;

    for (int j = 0; j < count; ++j) {
        // With knots 0, 127, 255, j = 127 uses k = 0 and j = 128 uses k = 1. The clamp keeps j = 0
        // in the first interval and extends the last cubic past the final knot.
        const int first = int(std::lower_bound(xs, xs + n, j) - xs);
        const int k = std::clamp(first - 1, 0, n - 2);
        const float h = float(xs[k + 1] - xs[k]);
        const float dx = float(j - xs[k]);
        out[j] = ys[k] + ((ys[k + 1] - ys[k]) / h - (2.0f * m[k] + m[k + 1]) * h) * dx + 3.0f * m[k] * dx * dx +
                 ((m[k + 1] - m[k]) / h) * dx * dx * dx;
    }
    return 1;
}

void ExecColorEffect(uint8_t* rgb, unsigned width, unsigned stride, int height, const uint8_t* table) {
    if (rgb == nullptr || table == nullptr) return;
    for (int y = 0; y < height; ++y) {
        uint8_t* p = rgb + size_t(y) * stride;
        for (unsigned x = 0; x < width; ++x, p += 3) {
            // Pure white is skipped so that it stays white even where a curve lowers 255.
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) continue;
            p[0] = table[p[0]];
            p[1] = table[256 + p[1]];
            p[2] = table[512 + p[2]];
        }
    }
}
