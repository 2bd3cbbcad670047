// The journeys' screenshots at twice the size for tesseract, made as
// ImageMagick's convert makes them (-resize 200% -depth 8 of a grey picture)
// to the last bit, at a fifth of its cost: ImageMagick's general resize
// works all three (equal) channels of a grey picture through its pixel
// cache, which took half of a screen's reading.
//
// The arithmetic is ImageMagick's own, step by step and in the same order,
// since one level more or less can change what tesseract reads: Mitchell's
// cubic (B = C = 1/3, support 2) in doubles, the rows first (the two
// orders cost ImageMagick the same at 200%, and then it takes the rows
// first), 16-bit levels rounded in between, and the 8-bit result cut, not
// rounded, from the 16-bit one. Built without contracted multiply-adds, so
// every sum rounds as ImageMagick's does.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// ImageMagick's MagickEpsilon, added to each sample's centre.
constexpr double kEpsilon = 1.0e-12;
constexpr double kSupport = 2.0;
constexpr double kQuantumRange = 65535.0;

double mitchell(double x)
{
    constexpr double b = 1.0 / 3.0;
    constexpr double c = 1.0 / 3.0;
    constexpr double twoB = b + b;
    static const double p0 = 1.0 - (1.0 / 3.0) * b;
    static const double p2 = -3.0 + twoB + c;
    static const double p3 = 2.0 - 1.5 * b - c;
    static const double q0 = (4.0 / 3.0) * b + 4.0 * c;
    static const double q1 = -8.0 * c - twoB;
    static const double q2 = b + 5.0 * c;
    static const double q3 = (-1.0 / 6.0) * b - c;
    x = std::fabs(x);
    if (x < 1.0)
        return p0 + x * (x * (p2 + x * p3));
    if (x < 2.0)
        return q0 + x * (q1 + x * (q2 + x * q3));
    return 0.0;
}

uint16_t toQuantum(double value)
{
    if (value <= 0.0)
        return 0;
    if (value >= kQuantumRange)
        return 65535;
    return static_cast<uint16_t>(value + 0.5);
}

// The source samples and their weights for each output sample of a line
// of `in` samples made twice as long.
struct Taps {
    long first = 0;
    int count = 0;
    double weight[8] = {};
};

std::vector<Taps> tapsFor(long in)
{
    const long out = 2 * in;
    const double factor = static_cast<double>(out) / static_cast<double>(in);
    std::vector<Taps> all(static_cast<size_t>(out));
    for (long i = 0; i < out; ++i) {
        const double bisect = (static_cast<double>(i) + 0.5) / factor + kEpsilon;
        const long start = static_cast<long>(std::max(bisect - kSupport + 0.5, 0.0));
        const long stop = static_cast<long>(std::min(bisect + kSupport + 0.5, static_cast<double>(in)));
        Taps& t = all[static_cast<size_t>(i)];
        t.first = start;
        double density = 0.0;
        for (long n = 0; n < stop - start && n < 8; ++n) {
            t.weight[n] = mitchell(static_cast<double>(start + n) - bisect + 0.5);
            density += t.weight[n];
            t.count = static_cast<int>(n + 1);
        }
        if (density != 0.0 && density != 1.0) {
            density = 1.0 / density;
            for (int n = 0; n < t.count; ++n)
                t.weight[n] *= density;
        }
    }
    return all;
}

} // namespace

// levels: width x height 16-bit grey levels, high byte first (a 16-bit PGM's
// pixels); out: (2 width) x (2 height) bytes. 0 when done.
extern "C" int nuvex_twice_grey(const unsigned char* levels, long width, long height, unsigned char* out)
{
    if (!levels || !out || width <= 0 || height <= 0)
        return 1;
    const long w2 = 2 * width;
    const long h2 = 2 * height;
    std::vector<uint16_t> in(static_cast<size_t>(width * height));
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<uint16_t>(levels[2 * i] << 8 | levels[2 * i + 1]);

    std::vector<uint16_t> rows(static_cast<size_t>(width * h2));
    const std::vector<Taps> down = tapsFor(height);
    for (long y = 0; y < h2; ++y) {
        const Taps& t = down[static_cast<size_t>(y)];
        uint16_t* to = &rows[static_cast<size_t>(y * width)];
        for (long x = 0; x < width; ++x) {
            double sum = 0.0;
            for (int n = 0; n < t.count; ++n)
                sum += t.weight[n] * in[static_cast<size_t>((t.first + n) * width + x)];
            to[x] = toQuantum(sum);
        }
    }

    const std::vector<Taps> across = tapsFor(width);
    for (long y = 0; y < h2; ++y) {
        const uint16_t* from = &rows[static_cast<size_t>(y * width)];
        unsigned char* to = out + y * w2;
        for (long x = 0; x < w2; ++x) {
            const Taps& t = across[static_cast<size_t>(x)];
            double sum = 0.0;
            for (int n = 0; n < t.count; ++n)
                sum += t.weight[n] * from[t.first + n];
            to[x] = static_cast<unsigned char>(toQuantum(sum) / 257);
        }
    }
    return 0;
}
