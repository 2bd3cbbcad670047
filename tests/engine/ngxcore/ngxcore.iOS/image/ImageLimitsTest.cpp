// Hostile headers must not make the decoders ask for more memory than a
// label image could need: each input either fails or decodes within the
// limits, and the whole run stays under 512 MB.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "image/DecodedImage.h"
#include "image/ReadImageDataIOS.h"

using namespace ngxcore;

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
extern "C" size_t __sanitizer_get_allocated_size(const volatile void*);
#endif

namespace {

constexpr size_t kLimit = size_t(512) << 20;
using Bytes = std::vector<unsigned char>;

Bytes ImageLimitsFixture(const std::string& name) {
    std::ifstream in(std::string(NUVEX_FIXTURES_DIR) + "/image/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = static_cast<unsigned char>(v), b[at + 1] = static_cast<unsigned char>(v >> 8);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// A 60-byte run-length BMP with a two-entry palette that declares w x h.
Bytes RunLengthBmp(int bpp, uint32_t w, uint32_t h) {
    Bytes b(62, 0);
    b[0] = 'B', b[1] = 'M';
    Put32(b, 2, 62);
    Put32(b, 10, 62);
    Put32(b, 14, 40);
    Put32(b, 18, w);
    Put32(b, 22, h);
    Put16(b, 26, 1);
    Put16(b, 28, uint32_t(bpp));
    Put32(b, 30, bpp == 8 ? 1 : 2);
    Put32(b, 46, 2);
    b[58] = b[59] = b[60] = 255;            // entry 1 white
    b.insert(b.end(), {2, 1, 0, 0, 0, 1});  // a run, an end of line, the end
    Put32(b, 2, uint32_t(b.size()));
    return b;
}

// A GIF whose one 1 x 1 frame sits on a logical screen of w x h.
Bytes TinyFrameGif(uint16_t w, uint16_t h, uint16_t frameW = 1, uint16_t frameH = 1) {
    Bytes b = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
    Put16(b, 6, w);
    Put16(b, 8, h);
    Bytes frame = {',', 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0x44, 0x01, 0, ';'};
    Put16(frame, 5, frameW);
    Put16(frame, 7, frameH);
    b.insert(b.end(), frame.begin(), frame.end());
    return b;
}

// A little-endian grey TIFF of w x h with one strip at `offset` of `count`
// bytes, compressed with `compression`.
Bytes GreyTiff(uint32_t w, uint32_t h, uint32_t offset, uint32_t count, uint16_t compression) {
    Bytes b = {'I', 'I', 42, 0, 8, 0, 0, 0};
    const uint16_t entries[][3] = {{256, 4, 0}, {257, 4, 1}, {258, 3, 2}, {259, 3, 3}, {262, 3, 4},
                                   {273, 4, 5}, {277, 3, 6}, {278, 4, 7}, {279, 4, 8}};
    const uint32_t values[] = {w, h, 8, compression, 1, offset, 1, h, count};
    b.resize(8 + 2 + 12 * 9 + 4, 0);
    Put16(b, 8, 9);
    for (int i = 0; i < 9; ++i) {
        const size_t at = 10 + 12 * size_t(i);
        Put16(b, at, entries[i][0]);
        Put16(b, at + 2, entries[i][1]);
        Put32(b, at + 4, 1);
        Put32(b, at + 8, values[entries[i][2]]);
    }
    b.resize(b.size() + 16, 0);  // a few bytes of strip data
    return b;
}

// A PNG of w x h whose pixel data is a single empty stored block.
Bytes HugePng(uint32_t w, uint32_t h) {
    Bytes b = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    auto chunk = [&](const char* type, Bytes body) {
        for (int i = 3; i >= 0; --i) b.push_back(static_cast<unsigned char>(body.size() >> (8 * i)));
        b.insert(b.end(), type, type + 4);
        b.insert(b.end(), body.begin(), body.end());
        b.insert(b.end(), 4, 0);  // the CRC is never reached
    };
    Bytes ihdr(13, 0);
    for (int i = 0; i < 4; ++i) ihdr[3 - i] = static_cast<unsigned char>(w >> (8 * i));
    for (int i = 0; i < 4; ++i) ihdr[7 - i] = static_cast<unsigned char>(h >> (8 * i));
    ihdr[8] = 8, ihdr[9] = 2;
    chunk("IHDR", ihdr);
    chunk("IDAT", {0x78, 0x01, 0x01, 0x00, 0x00, 0xFF, 0xFF});
    chunk("IEND", {});
    return b;
}

// Baseline JPEG markers up to a frame header of w x h, then nothing.
Bytes JpegHeaderOnly(uint16_t w, uint16_t h) {
    Bytes b = {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0, 0, 0, 0, 1, 1, 0x11, 0};
    b[7] = static_cast<unsigned char>(h >> 8), b[8] = static_cast<unsigned char>(h);
    b[9] = static_cast<unsigned char>(w >> 8), b[10] = static_cast<unsigned char>(w);
    return b;
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer reserves vast address space, so there the bytes the
// program asks for are counted instead.
std::atomic<int64_t> gLive{0}, gPeak{0};

void OnMalloc(const volatile void*, size_t size) {
    const int64_t now = gLive += int64_t(size);
    int64_t peak = gPeak.load();
    while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
    }
}
void OnFree(const volatile void* p) {
    gLive -= int64_t(__sanitizer_get_allocated_size(p));
}

// True when body() ends normally having kept at most `limit` bytes more
// allocated at any moment than when it began.
bool StaysWithin(size_t limit, const std::function<bool()>& body) {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    if (!installed) return false;
    const int64_t start = gLive.load();
    gPeak = start;
    const bool ok = body();
    return ok && gPeak.load() - start <= int64_t(limit);
}
#else
// body() runs in a child process whose address space is capped; a request
// beyond the cap that escaped the decoders would end it abnormally.
bool StaysWithin(size_t limit, const std::function<bool()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        const rlimit cap{limit, limit};
        if (setrlimit(RLIMIT_AS, &cap) != 0) _exit(2);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
#endif

// Decodes every input; each must fail, or succeed within the size limits and
// convert to a BMP.
bool DecodeAll(const std::vector<Bytes>& inputs, std::vector<bool>* decoded = nullptr) {
    for (const Bytes& in : inputs) {
        DecodedImage im;
        const bool ok = DecodeImageData(in.data(), in.size(), im);
        if (decoded) decoded->push_back(ok);
        if (!ok) continue;
        if (!ImageSizeAllowed(im.width, im.height) || !DecodedImageToBMP(im)) return false;
    }
    return true;
}

}  // namespace

TEST(ImageLimits, HostileHeadersAreRefusedBeforeAllocating) {
    const std::vector<Bytes> hostile = {
        RunLengthBmp(8, 0x7FFFFFFF, 0x7FFFFFFF),
        RunLengthBmp(8, 30000, 30000),  // within each side, beyond the pixel count
        RunLengthBmp(8, 10000, 10000),  // within the limits, far beyond what 6 bytes can code
        RunLengthBmp(4, 32767, 3000),
        TinyFrameGif(41216, 11269),
        TinyFrameGif(65535, 65535, 65535, 65535),          // a frame the file could never fill
        GreyTiff(10000, 10000, 0x10000000, 100000000, 1),  // strip past the end
        GreyTiff(10000, 10000, 122, 16, 8),                // 16 deflated bytes for 100 MB
        GreyTiff(40000, 40000, 122, 16, 1),
        HugePng(10000, 10000),
        HugePng(100000, 100000),
        JpegHeaderOnly(8000, 8000),
    };
    std::vector<bool> decoded;
    EXPECT_TRUE(StaysWithin(kLimit, [&] { return DecodeAll(hostile, &decoded); }));
#if defined(__SANITIZE_ADDRESS__)
    // Only here do the results come back to this process.
    ASSERT_EQ(decoded.size(), hostile.size());
    for (size_t i = 0; i < hostile.size(); ++i) {
        if (i == 4) continue;
        EXPECT_FALSE(decoded[i]) << "input " << i;
    }
#endif

    // The tiny frame is decoded as itself, not as its screen.
    DecodedImage im;
    ASSERT_TRUE(DecodeImageData(hostile[4].data(), hostile[4].size(), im));
    EXPECT_EQ(im.width, 1);
    EXPECT_EQ(im.height, 1);
    for (size_t i = 0; i < hostile.size(); ++i) {
        if (i == 4) continue;
        EXPECT_FALSE(DecodeImageData(hostile[i].data(), hostile[i].size(), im)) << "input " << i;
    }
}

TEST(ImageLimits, EveryTruncationOfTheFixturesStaysWithinTheLimit) {
    std::vector<Bytes> cuts;
    for (const char* name : {"alpha.png", "grey.png", "halves.jpg", "rgb_le.tif", "rgb_be.tif", "palette.gif",
                             "interlaced.gif", "bilevel_miniswhite.tif", "bilevel_minisblack.tif"}) {
        const Bytes bytes = ImageLimitsFixture(name);
        ASSERT_FALSE(bytes.empty()) << name;
        for (size_t cut = 0; cut <= bytes.size(); ++cut)
            cuts.emplace_back(bytes.begin(), bytes.begin() + cut);
    }
    EXPECT_TRUE(StaysWithin(kLimit, [&] { return DecodeAll(cuts); }));
}

TEST(ImageLimits, SizesAtTheLimit) {
    EXPECT_TRUE(ImageSizeAllowed(kMaxImageSide, 3000));
    EXPECT_TRUE(ImageSizeAllowed(10000, 10000));
    EXPECT_FALSE(ImageSizeAllowed(kMaxImageSide + 1, 1));
    EXPECT_FALSE(ImageSizeAllowed(1, kMaxImageSide + 1));
    EXPECT_FALSE(ImageSizeAllowed(10000, 10001));
    EXPECT_FALSE(ImageSizeAllowed(0, 5));

    // A legitimate run-length picture far larger than its stream still
    // decodes: each row is one end-of-line code.
    Bytes rows = RunLengthBmp(8, 2000, 2000);
    rows.resize(62);
    for (int y = 0; y < 2000; ++y) rows.insert(rows.end(), {0, 0});
    rows.insert(rows.end(), {0, 1});
    DecodedImage im;
    ASSERT_TRUE(DecodeImageData(rows.data(), rows.size(), im));
    EXPECT_EQ(im.width, 2000);
}
