// Small valid files that describe vast pictures: each decodes within 256 MB and
// a second, scaled down to what a label can print, or is refused. The files
// are made here with the formats' own encoders (libtiff's fax coder, zlib) or
// coded by hand where the format allows more than its usual encoders do.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <tiffio.h>
#include <zlib.h>

#include <algorithm>
#include <ctime>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "image/DecodedImage.h"
#include "image/ReadImageDataIOS.h"

using namespace ngxcore;

namespace {

using BombBytes = std::vector<unsigned char>;
constexpr size_t kBombMemory = size_t(256) << 20;
// Processor time a decode may take. Each bomb's picture must be read pixel by
// pixel, 10,000 x 10,000 of them, and a host busy with others stretches
// processor time too: the GIF has taken a second. The bound catches a decode
// that does many times the work its pixels ask for; it does not time the
// decoders.
constexpr double kBombSeconds = 10.0;

void BombPut16(BombBytes& b, size_t at, uint32_t v) {
    b[at] = static_cast<unsigned char>(v), b[at + 1] = static_cast<unsigned char>(v >> 8);
}
void BombPut32(BombBytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}
void BombPutBE32(BombBytes& b, uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// An 8-bit run-length BMP of w x h with a black and white palette; `stream`
// is its coded pixel data.
BombBytes BombRunLengthBmp(uint32_t w, uint32_t h, const BombBytes& stream) {
    BombBytes b(62, 0);
    b[0] = 'B', b[1] = 'M';
    BombPut32(b, 10, 62);
    BombPut32(b, 14, 40);
    BombPut32(b, 18, w);
    BombPut32(b, 22, h);
    BombPut16(b, 26, 1);
    BombPut16(b, 28, 8);
    BombPut32(b, 30, 1);
    BombPut32(b, 46, 2);
    b[58] = b[59] = b[60] = 255;
    b.insert(b.end(), stream.begin(), stream.end());
    BombPut32(b, 2, uint32_t(b.size()));
    BombPut32(b, 34, uint32_t(stream.size()));
    return b;
}

// 1.7 KB that claim 10,000 x 10,000: a few runs, then the end of the picture.
BombBytes BombSparseRunLength() {
    BombBytes stream;
    for (int i = 0; i < 800; ++i) stream.insert(stream.end(), {255, 1});
    stream.insert(stream.end(), {0, 1});
    return BombRunLengthBmp(10000, 10000, stream);
}

// A legitimate coding of a large page: every row one end of line, which
// leaves it in the palette's first colour; 8 KB for 4,000 x 4,000 pixels.
BombBytes BombRowsRunLength() {
    BombBytes stream;
    for (int y = 0; y < 4000; ++y) stream.insert(stream.end(), {0, 0});
    stream.insert(stream.end(), {0, 1});
    return BombRunLengthBmp(4000, 4000, stream);
}

// A white 10,000 x 10,000 page coded by libtiff's Group 4 fax coder.
BombBytes BombFaxTiff() {
    char name[] = "/tmp/nuvex-bomb-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return {};
    close(fd);
    const uint32_t side = 10000;
    if (TIFF* t = TIFFOpen(name, "w")) {
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, side);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, side);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, side);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        std::vector<unsigned char> row(side / 8, 0);
        for (uint32_t y = 0; y < side; ++y) TIFFWriteScanline(t, row.data(), y, 0);
        TIFFClose(t);
    }
    std::ifstream in(name, std::ios::binary);
    BombBytes b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::remove(name);
    return b;
}

// A one-bit grey PNG of 10,000 x 10,000 black pixels, deflated by zlib.
BombBytes BombPng() {
    const uint32_t side = 10000;
    std::vector<unsigned char> raw(size_t(side) * (1 + side / 8), 0);
    uLongf packed = compressBound(uLong(raw.size()));
    std::vector<unsigned char> idat(packed);
    if (compress2(idat.data(), &packed, raw.data(), uLong(raw.size()), 9) != Z_OK) return {};
    idat.resize(packed);
    BombBytes b = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    auto chunk = [&](const char* type, const std::vector<unsigned char>& body) {
        BombPutBE32(b, uint32_t(body.size()));
        const size_t start = b.size();
        b.insert(b.end(), type, type + 4);
        b.insert(b.end(), body.begin(), body.end());
        BombPutBE32(b, uint32_t(crc32(0, b.data() + start, uInt(b.size() - start))));
    };
    BombBytes ihdr;
    BombPutBE32(ihdr, side);
    BombPutBE32(ihdr, side);
    ihdr.insert(ihdr.end(), {1, 0, 0, 0, 0});
    chunk("IHDR", ihdr);
    chunk("IDAT", idat);
    chunk("IEND", {});
    return b;
}

// A GIF of one 10,000 x 10,000 frame of one colour. Its LZW codes grow the
// string table to its end and then go on without clearing it, which the
// format allows: 4,091 pixels for every 12-bit code, some 40 KB in all.
BombBytes BombGif() {
    const uint32_t side = 10000;
    BombBytes b = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0x81, 0, 0};
    BombPut16(b, 6, side);
    BombPut16(b, 8, side);
    b.insert(b.end(), {0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 255, 0});  // four colours
    BombBytes frame = {',', 0, 0, 0, 0, 0, 0, 0, 0, 0};
    BombPut16(frame, 5, side);
    BombPut16(frame, 7, side);
    b.insert(b.end(), frame.begin(), frame.end());
    const int minCode = 2, clear = 4, end = 5;
    b.push_back(minCode);

    BombBytes data;
    uint32_t bits = 0;
    int held = 0, width = minCode + 1;
    auto emit = [&](int code) {
        bits |= uint32_t(code) << held;
        held += width;
        while (held >= 8) {
            data.push_back(static_cast<unsigned char>(bits));
            bits >>= 8;
            held -= 8;
        }
    };
    // The code width grows as a decoder counts codes: one more bit once the
    // codes read pass the width's reach, twelve at most.
    int running = end + 1;
    auto put = [&](int code) {
        emit(code);
        if (running < 4097 && ++running > (1 << width) && width < 12) ++width;
    };
    emit(clear);
    // The string of k copies of colour 1 is code 1 for k = 1, else k + 4.
    auto codeOf = [](uint64_t k) { return k == 1 ? 1 : int(k + 4); };
    uint64_t left = uint64_t(side) * side, longest = 1;
    int next = end + 1;
    while (left > 0) {
        const uint64_t k = std::min(longest, left);
        put(codeOf(k));
        left -= k;
        if (next < 4096) {
            ++next;
            if (k == longest) ++longest;
        }
    }
    put(end);
    if (held) data.push_back(static_cast<unsigned char>(bits));
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t n = std::min<size_t>(255, data.size() - at);
        b.push_back(static_cast<unsigned char>(n));
        b.insert(b.end(), data.begin() + long(at), data.begin() + long(at + n));
    }
    b.push_back(0);
    b.push_back(';');
    return b;
}

struct BombOutcome {
    bool ran = false;  // the child ended normally
    bool decoded = false;
    int width = 0, height = 0;
    bool reduced = false;
    double seconds = 0;
};

// Decodes in a child whose address space may grow by at most kBombMemory over
// what it holds when it starts, so a decoder that asked for more would fail.
BombOutcome BombDecode(const BombBytes& bytes) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return {};
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return {};
    if (child == 0) {
        close(pipeFd[0]);
        long pages = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        const rlim_t cap = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + kBombMemory;
        const rlimit limit{cap, cap};
        if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
        BombOutcome o;
        // The processor time the decode takes, which other work on the
        // machine does not stretch as it stretches the clock's.
        auto cpu = [] {
            timespec t{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
            return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
        };
        const double start = cpu();
        DecodedImage image;
        o.decoded = DecodeImageData(bytes.data(), bytes.size(), image, &o.reduced);
        // The BMP file image the engine keeps counts too.
        if (o.decoded && !DecodedImageToBMP(image)) o.decoded = false;
        o.seconds = cpu() - start;
        o.width = image.width, o.height = image.height;
        o.ran = true;
        if (write(pipeFd[1], &o, sizeof o) != ssize_t(sizeof o)) _exit(3);
        _exit(0);
    }
    close(pipeFd[1]);
    BombOutcome o;
    if (read(pipeFd[0], &o, sizeof o) != ssize_t(sizeof o)) o = BombOutcome{};
    close(pipeFd[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) o.ran = false;
    return o;
}

}  // namespace

TEST(ImageBombs, SmallFilesOfVastPicturesDecodeBoundedOrAreRefused) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory defeats an address-space cap";
#endif
    struct Case {
        const char* what;
        BombBytes bytes;
        bool decodes;
    };
    const Case cases[] = {
        {"sparse run-length BMP", BombSparseRunLength(), false},
        {"run-length BMP, a run and an end of line a row", BombRowsRunLength(), true},
        {"Group 4 TIFF", BombFaxTiff(), true},
        {"one-bit PNG", BombPng(), true},
        {"GIF", BombGif(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(c.bytes.size(), 0u);
        EXPECT_LT(c.bytes.size(), 64u << 10) << "a small file";
        const BombOutcome o = BombDecode(c.bytes);
        std::printf("%s: %zu bytes, %s %d x %d in %.3f s\n", c.what, c.bytes.size(),
                    o.decoded ? "decoded at" : "refused,", o.width, o.height, o.seconds);
        ASSERT_TRUE(o.ran) << "the decode stays within " << (kBombMemory >> 20) << " MB";
        EXPECT_LT(o.seconds, kBombSeconds);
        EXPECT_EQ(o.decoded, c.decodes);
        if (!c.decodes) continue;
        int w = 0, h = 0;
        BoundedImageSize(o.width, o.height, kLabelPrintBound, w, h);
        EXPECT_EQ(w, o.width) << "within the bound";
        EXPECT_EQ(h, o.height);
        EXPECT_LE(int64_t(o.width) * o.height, kLabelPrintBound.pixels);
        EXPECT_EQ(o.width, o.height) << "the aspect is kept";
        EXPECT_TRUE(o.reduced);
    }
}

// The scaled picture is the average of what it covers: a white page stays
// white, a black one black, and a picture within the bound is not touched.
TEST(ImageBombs, ScaledPicturesKeepTheirTones) {
    DecodedImage image;
    const BombBytes tiff = BombFaxTiff();
    bool reduced = false;
    ASSERT_TRUE(DecodeImageData(tiff.data(), tiff.size(), image, &reduced));
    EXPECT_TRUE(reduced);
    ASSERT_EQ(image.format, DecodedFormat::Gray8);
    EXPECT_TRUE(image.minIsWhite);
    bool allWhite = true;
    for (int y = 0; y < image.height; y += 97)
        for (int x = 0; x < image.width; x += 89) allWhite = allWhite && image.Row(y)[x] == 0;
    EXPECT_TRUE(allWhite) << "white in a min-is-white page";
    const ByteArray bmp = DecodedImageToBMP(image);
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp[54], 255) << "and white once converted";

    const BombBytes png = BombPng();
    ASSERT_TRUE(DecodeImageData(png.data(), png.size(), image, &reduced));
    EXPECT_TRUE(reduced);
    EXPECT_EQ(image.Row(image.height / 2)[image.width / 2], 0) << "black stays black";

    int w = 0, h = 0;
    BoundedImageSize(2000, 1000, kLabelPrintBound, w, h);
    EXPECT_EQ(w, 2000);
    EXPECT_EQ(h, 1000);
    BoundedImageSize(6000, 4000, kLabelPrintBound, w, h);
    EXPECT_EQ(h, kLabelPrintBound.shortSide);
    EXPECT_EQ(w, 4405);
}
