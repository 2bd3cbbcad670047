// ExchangeToMonoChrome on a 3000 x 2000 photo against ImageMagick on the
// same picture: threshold, 4 x 4 ordered dither, and our error diffusion
// against its Floyd-Steinberg reduction to two colours. Both run on one
// thread, as the engine does.
#include <Magick++.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "PeerComparison.h"
#include "image/BitmapFormat.h"
#include "image/effects/CMonoChrome.h"

namespace {

using ngxcore::ByteArray;
using ngxcore::CMonoChrome;
using ngxcore::tagIMGPANEL;

constexpr int kW = 3000, kH = 2000;

// A fractal plasma photo, made once by ImageMagick with a fixed seed.
Magick::Image& Photo() {
    // The static is built on the first call and then kept. Google Benchmark calls a benchmark
    // function several times while it settles the iteration count, so without it the plasma would
    // be generated again on every call.
    static Magick::Image image = [] {
        Magick::InitializeMagick(nullptr);
        Magick::ResourceLimits::thread(1);
        // The seed has to be set before the plasma is read, because the read draws the random
        // numbers; set afterwards, each run would measure a different picture.
        MagickCore::SetRandomSecretKey(7);
        Magick::Image im;
        im.size(Magick::Geometry(kW, kH));
        im.read("plasma:fractal");
        // Radius 0 leaves ImageMagick to choose the radius from the sigma of 1.0.
        im.blur(0, 1.0);
        return im;
    }();
    return image;
}

// The same picture as our 24-bit BMP file image, bottom row first.
const ByteArray& PhotoBmp() {
    static ByteArray bmp = [] {
        std::vector<unsigned char> rgb(size_t(kW) * kH * 3);
        Photo().write(0, 0, kW, kH, "BGR", Magick::CharPixel, rgb.data());
        // BMP rows are padded to a multiple of 4 bytes. Here 3 * 3000 = 9000 is already one, so
        // (9000 + 3) / 4 * 4 stays 9000; a width of 3001 would give 9003 and a stride of 9004.
        const size_t stride = (3 * size_t(kW) + 3) / 4 * 4;
        std::vector<unsigned char> rows(stride * kH, 0);
        // Row 0 of the photo, its top, lands in row 1999 of the buffer. Only the 9000 pixel bytes
        // are copied, so any padding keeps the zeros it was filled with.
        for (int y = 0; y < kH; ++y)
            std::memcpy(&rows[stride * size_t(kH - 1 - y)], &rgb[3 * size_t(kW) * y], 3 * kW);
        return ngxcore::BitmapDataToBMPFileFormat24(rows.data(), kW, kH, 0);
    }();
    return bmp;
}

tagIMGPANEL Panel(int kind, int dither) {
    // Starting from the default panel leaves every setting except the two kinds at its default.
    tagIMGPANEL p = CMonoChrome::def_img_panel;
    p.operationKind = kind;
    p.ditherKind = dither;
    return p;
}

void Ours(benchmark::State& state, int kind, int dither) {
    // Fetched before the loop, so that making the photo and its BMP is not timed. The result in
    // the loop is created and released in each pass, so its allocation is part of our time.
    const ByteArray& bmp = PhotoBmp();
    const CMonoChrome mono(Panel(kind, dither));
    for (auto _ : state) {
        ByteArray out = mono.ExchangeToMonoChrome(bmp.get());
        benchmark::DoNotOptimize(out.get());
    }
}

void OursThreshold(benchmark::State& s) {
    Ours(s, 3, 1);
}
void OursDither(benchmark::State& s) {
    Ours(s, 0, 0);
}
void OursDiffusion(benchmark::State& s) {
    Ours(s, 1, 1);
}

void MagickThreshold(benchmark::State& state) {
    Magick::Image& photo = Photo();
    for (auto _ : state) {
        // The copy shares its pixels with the photo until it is changed, so the photo stays intact
        // for the next pass and the cost of separating the pixels falls into the timed work.
        Magick::Image copy = photo;
        // The threshold is given in quantum units, as half the largest value: at a depth of 16
        // that is 65535 / 2 = 32767.5.
        copy.threshold(double((1ull << MAGICKCORE_QUANTUM_DEPTH) - 1) / 2.0);
        benchmark::DoNotOptimize(copy.getConstPixels(0, 0, 1, 1));
    }
}

void MagickDither(benchmark::State& state) {
    Magick::Image& photo = Photo();
    for (auto _ : state) {
        Magick::Image copy = photo;
        copy.orderedDither("o4x4");
        benchmark::DoNotOptimize(copy.getConstPixels(0, 0, 1, 1));
    }
}

void MagickFloydSteinberg(benchmark::State& state) {
    Magick::Image& photo = Photo();
    for (auto _ : state) {
        Magick::Image copy = photo;
        // These calls only store settings; quantize() reads them, so it must come last.
        copy.quantizeColorSpace(MagickCore::GRAYColorspace);
        copy.quantizeColors(2);
        copy.quantizeDitherMethod(MagickCore::FloydSteinbergDitherMethod);
        copy.quantizeDither(true);
        copy.quantize();
        benchmark::DoNotOptimize(copy.getConstPixels(0, 0, 1, 1));
    }
}

// Each benchmark is registered under its function name, and main repeats those names as strings,
// so a rename has to be made in both places.
BENCHMARK(OursThreshold)->Unit(benchmark::kMillisecond);
BENCHMARK(MagickThreshold)->Unit(benchmark::kMillisecond);
BENCHMARK(OursDither)->Unit(benchmark::kMillisecond);
BENCHMARK(MagickDither)->Unit(benchmark::kMillisecond);
BENCHMARK(OursDiffusion)->Unit(benchmark::kMillisecond);
BENCHMARK(MagickFloydSteinberg)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return nuvexbench::RunAgainstPeers(
        argc, argv,
        {{"OursThreshold", "MagickThreshold", "threshold: ours / ImageMagick"},
         {"OursDither", "MagickDither", "ordered dither: ours / ImageMagick o4x4"},
         {"OursDiffusion", "MagickFloydSteinberg",
          "error diffusion: ours (JJN) / ImageMagick Floyd-Steinberg"}});
}
