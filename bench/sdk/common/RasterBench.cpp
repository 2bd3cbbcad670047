// The raster path against the peers that do the same work, in one run:
// (1) whole RGB pages through the print session (grey, halftone, placement,
//     PackBits raster lines) against ImageMagick turning the same pages into
//     1-bit PackBits TIFFs with the same halftone, for a 200-page 102 x 152 mm
//     job on HV-2100 and a 2 m label on 62 mm roll on HV-620W;
// (2) our PackBits against libtiff's on the same raster lines;
// (3) threshold, 8 x 8 ordered dither and error diffusion against Magick++.
// Everything runs on one thread, as a print job does. The page benchmarks also
// report their multiple of the printer's line rate (300 dpi lines at 150 mm/s).
#include <Magick++.h>
#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "PeerComparison.h"
#include "common/CommunicationObserver.h"
#include "common/HalfTone.h"
#include "common/RasterData.h"
#include "common/RasterPrint.h"
#include "common/Sleeper.h"

namespace {

// Three groups of benchmarks share synthetic pages from labelPage, each page set being built once
// and kept in a function-local static. The page jobs go through OursJob, which prints into a
// counting Sink, and MagickJob, which writes TIFF blobs to memory; PAGE_BENCH makes and registers
// both sides of a pair. The PackBits pair compresses the packed lines of rasterLines, and the
// halftone pair works on greyPage alone. The halftone number means the same throughout: 1 is
// threshold, 2 is ordered dither and anything else is error diffusion. The resulting rate here is
// about 1771.65 lines per second.
constexpr double kLinesPerSecond = 150.0 / (25.4 / 300.0);
constexpr int kMagickMaxRows = 16000;

// A printer that takes everything and answers nothing.
class Sink : public CommunicationObserver {
public:
    bool sendData(int length, unsigned char*) override {
        // Only this call adds to the count; strings and messages are accepted without being
        // counted.
        bytes += length;
        return true;
    }
    bool sendDataReceiveData(int, unsigned char*, int, unsigned char*) override { return false; }
    int receiveData(int, unsigned char*, bool) override { return -1; }
    bool sendString(std::string) override { return true; }
    bool sendStringReceiveData(std::string, int, unsigned char*) override { return false; }
    bool sendStringReceiveString(std::string, std::string&) override { return false; }
    bool sendMessage(int) override { return true; }
    long bytes = 0;
};

// A label page: a smooth photo-like background with text-like black bars.
std::vector<unsigned char> labelPage(int w, int h) {
    // Widening to size_t before multiplying keeps the size out of int arithmetic; the 2 m label
    // takes 696 * 23622 * 3 = 49322736 bytes.
    std::vector<unsigned char> rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &rgb[(size_t(y) * w + x) * 3];
            // Bars fill 40 rows out of every 120 and, along a row, 48 pixels out of every 60,
            // within the middle 80 percent of the width.
            const bool bar = (y / 40) % 3 == 0 && (x / 12) % 5 != 0 && x > w / 10 && x < w * 9 / 10;
            // The product of sine and cosine lies within -1 and 1, so s lies within 0 and 1 and
            // the channels below fit a byte: green ends at 240 and blue does not fall under 75.
            const double s = 0.5 + 0.5 * std::sin(x * 0.013) * std::cos(y * 0.007);
            p[0] = bar ? 0 : static_cast<unsigned char>(255 * s);
            p[1] = bar ? 0 : static_cast<unsigned char>(200 * s + 40);
            p[2] = bar ? 0 : static_cast<unsigned char>(255 - 180 * s);
        }
    return rgb;
}

struct Job {
    Model model;
    uint16_t paper;
    int width, height, pages;
};

const Job kPhotoJob = {MODEL_HV_2100, NX_102x152, 1164, 1660, 200};
const Job kLongLabel = {MODEL_HV_620W, NX_62, 696, 23622, 1};  // 2 m at 300 dpi

// The choice is made by address, so callers have to pass kPhotoJob itself by reference; a copy
// with equal fields would get the label's pixels. The first call builds both pages, whichever is
// asked for.
const std::vector<unsigned char>& pagePixels(const Job& job) {
    static std::vector<unsigned char> photo = labelPage(kPhotoJob.width, kPhotoJob.height);
    static std::vector<unsigned char> label = labelPage(kLongLabel.width, kLongLabel.height);
    return &job == &kPhotoJob ? photo : label;
}

void OursJob(benchmark::State& state, const Job& job, int halftone) {
    // Named so that it lives until the function returns; an unnamed temporary would be gone at the
    // end of this statement.
    Sleeper::Scoped noWaits([](std::chrono::milliseconds) {});
    // The bitmaps get a pointer into this writable copy, which leaves the shared page as it is for
    // MagickJob.
    std::vector<unsigned char> pixels = pagePixels(job);
    for (auto _ : state) {
        Sink sink;
        RasterPrintOption o;
        o.paper_id = job.paper;
        o.halftone = halftone;
        o.bidirectional = false;
        o.check_print_end = 1;
        o.print_end_wait = 0;
        // The session is handed the sink's address and is declared after it, so it is destroyed
        // first, at the end of each iteration.
        RasterPrint session(PORT_USB, &sink, job.model, o);
        for (int p = 0; p < job.pages; ++p) {
            BitmapData bitmap;
            bitmap.width = job.width;
            bitmap.height = job.height;
            bitmap.pixels = pixels.data();
            bitmap.isColor = bitmap.applyScale = bitmap.applyOrientation = true;
            if (!session.printBitmap(bitmap, p, job.pages)) state.SkipWithError("page failed");
        }
        benchmark::DoNotOptimize(sink.bytes);
    }
    const double lines = double(job.height) * job.pages;
    state.counters["lines/s"] = benchmark::Counter(lines, benchmark::Counter::kIsIterationInvariantRate);
    // The library multiplies such a counter by the iterations and divides by the time, so the
    // value given is for one iteration. The photo job has 1660 * 200 = 332000 lines, or 187.4
    // seconds of printing; finishing it in 2 seconds would show as about 93.7.
    state.counters["x line rate"] =
        benchmark::Counter(lines / kLinesPerSecond, benchmark::Counter::kIsIterationInvariantRate);
}

// The static initialiser runs once however many benchmarks call this. Limiting ImageMagick to one
// thread keeps its times comparable with the single-threaded side.
void initMagick() {
    static bool done = [] {
        Magick::InitializeMagick(nullptr);
        Magick::ResourceLimits::thread(1);
        return true;
    }();
    (void)done;
}

void magickHalftone(Magick::Image& image, int halftone) {
    if (halftone == 1) {
        // Magick++ takes the threshold on the quantum scale. With 16-bit quanta it is 32767.5,
        // which falls between grey 127 (32639) and grey 128 (32896). The unsigned long long 1 lets
        // the shift work for a depth of 32 too.
        image.threshold(double((1ull << MAGICKCORE_QUANTUM_DEPTH) - 1) / 2.0);
    } else if (halftone == 2) {
        image.orderedDither("o8x8");
    } else {
        // These calls only set options; quantize at the end does the work, reducing the image to
        // two greys with the error spread to neighbouring pixels.
        image.quantizeColorSpace(MagickCore::GRAYColorspace);
        image.quantizeColors(2);
        image.quantizeDitherMethod(MagickCore::FloydSteinbergDitherMethod);
        image.quantizeDither(true);
        image.quantize();
    }
}

void MagickJob(benchmark::State& state, const Job& job, int halftone) {
    initMagick();
    const std::vector<unsigned char>& pixels = pagePixels(job);
    for (auto _ : state) {
        long bytes = 0;
        for (int p = 0; p < job.pages; ++p) {
            // The system's ImageMagick policy refuses images over 16k rows, so a
            // long label goes in equal pieces: the same work in total.
            const int pieces = (job.height + kMagickMaxRows - 1) / kMagickMaxRows;
            // Rounding up both times keeps a piece within the limit and leaves no rows over: 23622
            // rows give 2 pieces of 11811, while a photo page of 1660 stays whole.
            const int rows = (job.height + pieces - 1) / pieces;
            for (int y = 0; y < job.height; y += rows) {
                const int n = std::min(rows, job.height - y);
                Magick::Image image(size_t(job.width), size_t(n), "RGB", MagickCore::CharPixel,
                                    pixels.data() + size_t(y) * job.width * 3);
                // The colour page is turned grey before the halftone, so that its cost is counted
                // here as it is in the print session.
                image.type(MagickCore::GrayscaleType);
                magickHalftone(image, halftone);
                image.magick("TIFF");
                image.depth(1);
                image.compressType(MagickCore::RLECompression);  // PackBits in TIFF
                Magick::Blob blob;
                image.write(&blob);
                bytes += long(blob.length());
            }
        }
        benchmark::DoNotOptimize(bytes);
    }
    const double lines = double(job.height) * job.pages;
    state.counters["lines/s"] = benchmark::Counter(lines, benchmark::Counter::kIsIterationInvariantRate);
}

// The job is passed on by its own name, so the address test in pagePixels still sees the global
// object. The pasted names, such as OursPhoto200Dither, are what main refers to.
#define PAGE_BENCH(name, job, halftone)                                              \
    void Ours##name(benchmark::State& s) { OursJob(s, job, halftone); }            \
    void Magick##name(benchmark::State& s) { MagickJob(s, job, halftone); }        \
    BENCHMARK(Ours##name)->Unit(benchmark::kMillisecond);                           \
    BENCHMARK(Magick##name)->Unit(benchmark::kMillisecond);

PAGE_BENCH(Photo200Threshold, kPhotoJob, 1)
PAGE_BENCH(Photo200Dither, kPhotoJob, 2)
PAGE_BENCH(Photo200Diffusion, kPhotoJob, 3)
PAGE_BENCH(Label2mThreshold, kLongLabel, 1)
PAGE_BENCH(Label2mDither, kLongLabel, 2)
PAGE_BENCH(Label2mDiffusion, kLongLabel, 3)

// The mirrored raster lines of halftoned photo pages, 162 bytes each.
const std::vector<std::vector<unsigned char>>& rasterLines() {
    static std::vector<std::vector<unsigned char>> lines = [] {
        std::vector<unsigned char> rgb = labelPage(1296, 1660);
        std::vector<unsigned char> grey(1296 * 1660);
        for (size_t i = 0; i < grey.size(); ++i)
            grey[i] = static_cast<unsigned char>((30 * rgb[3 * i] + 59 * rgb[3 * i + 1] + 11 * rgb[3 * i + 2]) / 100);
        // Works in place: the grey bytes become the halftoned ones that the packing loop below
        // tests for 0.
        HalfTone().fillErrorDiffusionProc(1296, 1660, grey.data());
        std::vector<std::vector<unsigned char>> out;
        for (int y = 0; y < 1660; ++y) {
            std::vector<unsigned char> line(162, 0);
            // A black pixel sets a bit, leftmost pixel in the highest bit: x = 10 goes to byte 1
            // with mask 0x20. The width of 1296 fills exactly 162 bytes, so no padding bits arise.
            for (int x = 0; x < 1296; ++x)
                if (grey[size_t(y) * 1296 + x] == 0) line[size_t(x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
            out.push_back(std::move(line));
        }
        return out;
    }();
    return lines;
}

void OursPackBits(benchmark::State& state) {
    const auto& lines = rasterLines();
    // PackBits adds at most one count byte per 128 literal bytes, so 162 bytes can grow to 164;
    // the buffer of 326 lies well above that and is reused for each line.
    std::vector<unsigned char> work(2 * 162 + 2);
    for (auto _ : state) {
        long total = 0;
        for (const auto& line : lines) total += RasterData::compressData(line.data(), int(line.size()), work.data());
        benchmark::DoNotOptimize(total);
    }
    // Counts the uncompressed input, 1660 * 162 = 268920 bytes per iteration, as LibtiffPackBits
    // does, so the two rates compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(lines.size()) * 162);
}

// libtiff writing the same lines as a 1-bit PackBits strip into memory.
struct MemoryFile {
    std::vector<unsigned char> data;
    toff_t pos = 0;
};

// The file is only written, so a read reports that there is nothing left.
tmsize_t memRead(thandle_t, void*, tmsize_t) {
    return 0;
}
tmsize_t memWrite(thandle_t h, void* buf, tmsize_t n) {
    auto* f = static_cast<MemoryFile*>(h);
    // The buffer grows only when a write passes its end. Writing 100 bytes at position 8 of an
    // 8-byte file makes it 108, while going back to patch an offset overwrites in place.
    if (f->pos + toff_t(n) > f->data.size()) f->data.resize(size_t(f->pos + toff_t(n)));
    std::memcpy(f->data.data() + f->pos, buf, size_t(n));
    f->pos += toff_t(n);
    return n;
}
toff_t memSeek(thandle_t h, toff_t off, int whence) {
    auto* f = static_cast<MemoryFile*>(h);
    // toff_t is unsigned, so a negative offset arrives as a huge value and the addition wraps
    // round to the right position.
    f->pos = whence == SEEK_SET ? off : whence == SEEK_CUR ? f->pos + off : f->data.size() + off;
    return f->pos;
}
// Nothing to release: the MemoryFile belongs to the benchmark loop, which still reads its data
// after TIFFClose.
int memClose(thandle_t) {
    return 0;
}
toff_t memSize(thandle_t h) {
    return static_cast<MemoryFile*>(h)->data.size();
}

void LibtiffPackBits(benchmark::State& state) {
    const auto& lines = rasterLines();
    TIFFSetWarningHandler(nullptr);
    for (auto _ : state) {
        MemoryFile file;
        // 170 bytes a line exceeds the worst case of 164, and the rest leaves room for header and
        // directory, so growing the vector stays out of the measured work.
        file.data.reserve(lines.size() * 170 + 4096);
        TIFF* tif = TIFFClientOpen("mem", "w", &file, memRead, memWrite, memSeek, memClose, memSize, nullptr,
                                   nullptr);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(1296));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(lines.size()));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        // In this photometric a 0 bit is white, which matches rasterLines, where set bits are
        // black.
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
        // One strip holds all lines, so libtiff does not split the data.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(lines.size()));
        for (uint32_t y = 0; y < lines.size(); ++y)
            TIFFWriteScanline(tif, const_cast<unsigned char*>(lines[y].data()), y, 0);
        // Closing writes out what is still buffered and the directory through memWrite, so it
        // belongs to the timed work and needs the MemoryFile alive.
        TIFFClose(tif);
        benchmark::DoNotOptimize(file.data.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(lines.size()) * 162);
}

BENCHMARK(OursPackBits)->Unit(benchmark::kMicrosecond);
BENCHMARK(LibtiffPackBits)->Unit(benchmark::kMicrosecond);

// Grey pages for the halftones alone.
constexpr int kGreyW = 1164, kGreyH = 1660;

// The weights add up to 100, so white stays 255 and the integer sum, at most 25500, cannot
// overflow.
const std::vector<unsigned char>& greyPage() {
    static std::vector<unsigned char> grey = [] {
        std::vector<unsigned char> rgb = labelPage(kGreyW, kGreyH);
        std::vector<unsigned char> g(size_t(kGreyW) * kGreyH);
        for (size_t i = 0; i < g.size(); ++i)
            g[i] = static_cast<unsigned char>((30 * rgb[3 * i] + 59 * rgb[3 * i + 1] + 11 * rgb[3 * i + 2]) / 100);
        return g;
    }();
    return grey;
}

void OursHalftone(benchmark::State& state, int halftone) {
    const auto& grey = greyPage();
    std::vector<unsigned char> image;
    for (auto _ : state) {
        // The halftones change the image in place, so each iteration starts from a fresh copy;
        // otherwise the second would work on pixels that are already black and white. After the
        // first assignment the vector's memory is reused.
        image = grey;
        HalfTone h;
        if (halftone == 1)
            h.fillThresholdProc(kGreyW, kGreyH, image.data(), 128);
        else if (halftone == 2)
            h.fillBayerPatternProc(kGreyW, kGreyH, image.data());
        else
            h.fillErrorDiffusionProc(kGreyW, kGreyH, image.data());
        benchmark::DoNotOptimize(image.data());
    }
}

// Times the lower-case magickHalftone on the same grey page; the two names differ only in their
// first letter.
void MagickHalftone(benchmark::State& state, int halftone) {
    initMagick();
    const auto& grey = greyPage();
    const Magick::Image page(size_t(kGreyW), size_t(kGreyH), "I", MagickCore::CharPixel, grey.data());
    for (auto _ : state) {
        // Magick++ images share pixels until one is modified, so this line is cheap and the real
        // copy happens inside the halftone, leaving page unchanged.
        Magick::Image copy = page;
        magickHalftone(copy, halftone);
        benchmark::DoNotOptimize(copy.getConstPixels(0, 0, 1, 1));
    }
}

// BENCHMARK registers a function that takes only the state, so these wrappers fix the halftone
// number and supply the names used in main.
void OursThreshold(benchmark::State& s) {
    OursHalftone(s, 1);
}
void MagickThreshold(benchmark::State& s) {
    MagickHalftone(s, 1);
}
void OursDither(benchmark::State& s) {
    OursHalftone(s, 2);
}
void MagickDither(benchmark::State& s) {
    MagickHalftone(s, 2);
}
void OursDiffusion(benchmark::State& s) {
    OursHalftone(s, 3);
}
void MagickDiffusion(benchmark::State& s) {
    MagickHalftone(s, 3);
}

BENCHMARK(OursThreshold)->Unit(benchmark::kMillisecond);
BENCHMARK(MagickThreshold)->Unit(benchmark::kMillisecond);
BENCHMARK(OursDither)->Unit(benchmark::kMillisecond);
BENCHMARK(MagickDither)->Unit(benchmark::kMillisecond);
BENCHMARK(OursDiffusion)->Unit(benchmark::kMillisecond);
BENCHMARK(MagickDiffusion)->Unit(benchmark::kMillisecond);

}  // namespace

// Each entry names our benchmark first and its peer second, spelled as registered, followed by the
// label for the ratio; renaming a benchmark or a PAGE_BENCH line means changing its entry here
// too.
int main(int argc, char** argv) {
    return nuvexbench::RunAgainstPeers(
        argc, argv,
        {{"OursPhoto200Threshold", "MagickPhoto200Threshold", "200 pages 102x152, threshold: ours / ImageMagick"},
         {"OursPhoto200Dither", "MagickPhoto200Dither", "200 pages 102x152, dither: ours / ImageMagick o8x8"},
         {"OursPhoto200Diffusion", "MagickPhoto200Diffusion",
          "200 pages 102x152, error diffusion: ours / ImageMagick Floyd-Steinberg"},
         {"OursLabel2mThreshold", "MagickLabel2mThreshold", "2 m label 62 mm, threshold: ours / ImageMagick"},
         {"OursLabel2mDither", "MagickLabel2mDither", "2 m label 62 mm, dither: ours / ImageMagick o8x8"},
         {"OursLabel2mDiffusion", "MagickLabel2mDiffusion",
          "2 m label 62 mm, error diffusion: ours / ImageMagick Floyd-Steinberg"},
         {"OursPackBits", "LibtiffPackBits", "PackBits: ours / libtiff"},
         {"OursThreshold", "MagickThreshold", "threshold: ours / Magick++"},
         {"OursDither", "MagickDither", "8x8 ordered dither: ours / Magick++ o8x8"},
         {"OursDiffusion", "MagickDiffusion", "error diffusion: ours / Magick++ Floyd-Steinberg"}});
}
