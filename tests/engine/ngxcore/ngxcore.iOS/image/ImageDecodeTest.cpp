#include "image/DecodedImage.h"
#include "image/ReadImageDataIOS.h"
#include "image/BmpHeader.h"

#include <gtest/gtest.h>
#include <tiffio.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using namespace ngxcore;

namespace {

std::vector<unsigned char> Fixture(const std::string& name) {
    std::ifstream in(std::string(NUVEX_FIXTURES_DIR) + "/image/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Rgba {
    int r, g, b, a;
};

// The 4 x 3 picture of alpha.png and the TIFFs, top row first.
const Rgba kPicture[3][4] = {
    {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}},
    {{200, 100, 50, 128}, {10, 20, 30, 0}, {0, 0, 0, 255}, {128, 128, 128, 64}},
    {{1, 2, 3, 255}, {250, 251, 252, 255}, {60, 120, 180, 200}, {90, 45, 15, 255}},
};

Rgba PixelAt(const DecodedImage& im, int x, int y) {
    const unsigned char* p = im.Row(y);
    if (im.format == DecodedFormat::Rgba32) return {p[4 * x], p[4 * x + 1], p[4 * x + 2], p[4 * x + 3]};
    return {p[3 * x], p[3 * x + 1], p[3 * x + 2], 255};
}

void ExpectNear(const Rgba& got, const Rgba& want, int tolerance, const std::string& where) {
    EXPECT_NEAR(got.r, want.r, tolerance) << where;
    EXPECT_NEAR(got.g, want.g, tolerance) << where;
    EXPECT_NEAR(got.b, want.b, tolerance) << where;
    EXPECT_EQ(got.a, want.a) << where;
}

const char* const kFixtures[] = {"alpha.png",
                                 "halves.jpg",
                                 "rgb_le.tif",
                                 "rgb_be.tif",
                                 "palette.gif",
                                 "interlaced.gif",
                                 "bilevel_miniswhite.tif"};

}  // namespace

TEST(ImageDecode, PngWithAlphaAndTiffInBothByteOrders) {
    for (const char* name : {"alpha.png", "rgb_le.tif", "rgb_be.tif"}) {
        SCOPED_TRACE(name);
        const auto bytes = Fixture(name);
        DecodedImage im;
        ASSERT_TRUE(DecodeImageData(bytes.data(), bytes.size(), im));
        ASSERT_EQ(im.width, 4);
        ASSERT_EQ(im.height, 3);
        const bool alpha = std::string(name) == "alpha.png";
        EXPECT_EQ(im.format, alpha ? DecodedFormat::Rgba32 : DecodedFormat::Rgb24);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                Rgba want = kPicture[y][x];
                if (!alpha) want.a = 255;
                ExpectNear(PixelAt(im, x, y), want, 0, std::to_string(x) + "," + std::to_string(y));
            }
    }
}

namespace {

// A PNG of the given samples (channels per pixel by colour type, 8 or 16
// bits), plain or Adam7-interlaced, with the extra chunks before its data.
std::vector<unsigned char> MakePng(
    int width, int height, int colourType, int depth, bool interlaced, const std::vector<uint16_t>& samples,
    const std::vector<std::pair<std::string, std::vector<unsigned char>>>& extra) {
    const int channels = colourType == 0 ? 1 : colourType == 4 ? 2 : colourType == 2 ? 3 : 4;
    std::vector<unsigned char> raw;
    auto putRows = [&](int x0, int y0, int dx, int dy) {
        if (x0 >= width || y0 >= height) return;
        for (int y = y0; y < height; y += dy) {
            raw.push_back(0);
            for (int x = x0; x < width; x += dx)
                for (int c = 0; c < channels; ++c) {
                    const uint16_t v = samples[(size_t(y) * width + x) * channels + c];
                    if (depth == 16) raw.push_back(static_cast<unsigned char>(v >> 8));
                    raw.push_back(static_cast<unsigned char>(v));
                }
        }
    };
    if (!interlaced) {
        putRows(0, 0, 1, 1);
    } else {
        const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& p : passes) putRows(p[0], p[1], p[2], p[3]);
    }
    std::vector<unsigned char> packed(compressBound(uLong(raw.size())));
    uLongf packedSize = uLongf(packed.size());
    compress(packed.data(), &packedSize, raw.data(), uLong(raw.size()));
    packed.resize(packedSize);

    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    auto put32 = [&](uint32_t v) {
        for (int i = 3; i >= 0; --i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto chunk = [&](const std::string& type, const std::vector<unsigned char>& body) {
        put32(uint32_t(body.size()));
        const size_t start = out.size();
        out.insert(out.end(), type.begin(), type.end());
        out.insert(out.end(), body.begin(), body.end());
        put32(uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
    };
    std::vector<unsigned char> header = {0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        header[3 - i] = static_cast<unsigned char>(width >> (8 * i));
        header[7 - i] = static_cast<unsigned char>(height >> (8 * i));
    }
    header.insert(header.end(), {static_cast<unsigned char>(depth), static_cast<unsigned char>(colourType), 0,
                                 0, static_cast<unsigned char>(interlaced ? 1 : 0)});
    chunk("IHDR", header);
    for (const auto& [type, body] : extra) chunk(type, body);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return out;
}

// Red, green, blue and alpha of a decoded pixel in any of the byte formats.
Rgba AnyPixelAt(const DecodedImage& im, int x, int y) {
    if (im.format != DecodedFormat::Gray8) return PixelAt(im, x, y);
    const int level = im.Row(y)[x];
    return {level, level, level, 255};
}

}  // namespace

// Image programs write 16-bit samples sRGB-encoded, as they do 8-bit ones:
// without a gamma chunk, with sRGB or with the sRGB gamma, each reads as its
// own level scaled to 8 bits (a 25% grey stays 25%), plain or interlaced.
// 8-bit samples come through exactly.
TEST(ImageDecode, PngSamplesOfEachDepthKeepTheirLevels) {
    const std::vector<std::pair<std::string, std::vector<unsigned char>>> tags[] = {
        {}, {{"sRGB", {0}}}, {{"gAMA", {0, 0, 0xB1, 0x8F}}}};
    std::mt19937 random(141);
    for (int depth : {16, 8})
        for (int colourType : {0, 4, 2, 6})
            for (bool interlaced : {false, true})
                for (size_t tag = 0; tag < std::size(tags); ++tag) {
                    SCOPED_TRACE("depth " + std::to_string(depth) + " colour type " +
                                 std::to_string(colourType) + (interlaced ? " interlaced" : "") + " tag " +
                                 std::to_string(tag));
                    const int width = 11, height = 9;  // every interlace pass holds pixels
                    const int channels = colourType == 0 ? 1 : colourType == 4 ? 2 : colourType == 2 ? 3 : 4;
                    const uint32_t top = depth == 16 ? 65535 : 255;
                    const uint16_t edges[] = {
                        0, 1, uint16_t(top / 4), uint16_t(top / 2), uint16_t(top - 1), uint16_t(top)};
                    std::vector<uint16_t> samples(size_t(width) * height * channels);
                    for (size_t i = 0; i < samples.size(); ++i)
                        samples[i] = i < std::size(edges) * channels ? edges[i / channels]
                                                                     : uint16_t(random() % (top + 1));
                    const auto png =
                        MakePng(width, height, colourType, depth, interlaced, samples, tags[tag]);
                    DecodedImage im;
                    ASSERT_TRUE(DecodeImageData(png.data(), png.size(), im));
                    ASSERT_EQ(im.width, width);
                    ASSERT_EQ(im.height, height);
                    const bool alpha = colourType & 4;
                    EXPECT_EQ(im.format, alpha             ? DecodedFormat::Rgba32
                                         : colourType == 0 ? DecodedFormat::Gray8
                                                           : DecodedFormat::Rgb24);
                    const int tolerance = depth == 16 ? 1 : 0;
                    auto level = [&](uint16_t v) { return int((v * 255u + top / 2) / top); };
                    int wrong = 0;
                    std::string first;
                    for (int y = 0; y < height; ++y)
                        for (int x = 0; x < width; ++x) {
                            const uint16_t* s = &samples[(size_t(y) * width + x) * channels];
                            const int grey = level(s[0]);
                            Rgba want = channels <= 2 ? Rgba{grey, grey, grey, 255}
                                                      : Rgba{level(s[0]), level(s[1]), level(s[2]), 255};
                            if (alpha) want.a = level(s[channels - 1]);
                            Rgba got = AnyPixelAt(im, x, y);
                            // A clear pixel's colour is not seen.
                            if (want.a == 0) got.r = want.r, got.g = want.g, got.b = want.b;
                            if (std::abs(got.r - want.r) > tolerance ||
                                std::abs(got.g - want.g) > tolerance ||
                                std::abs(got.b - want.b) > tolerance ||
                                std::abs(got.a - want.a) > tolerance) {
                                if (!wrong++)
                                    first = "at " + std::to_string(x) + "," + std::to_string(y) + " red " +
                                            std::to_string(got.r) + " for " + std::to_string(want.r) +
                                            ", alpha " + std::to_string(got.a) + " for " +
                                            std::to_string(want.a);
                            }
                        }
                    EXPECT_EQ(wrong, 0) << "first " << first;
                }
}

// A file that says its 16-bit samples are linear light is converted as such,
// interlaced exactly as plain.
TEST(ImageDecode, LinearSixteenBitPngReadsAlikeInterlacedOrNot) {
    std::mt19937 random(31);
    for (int colourType : {0, 4, 2, 6}) {
        SCOPED_TRACE(colourType);
        const int width = 13, height = 10;
        const int channels = colourType == 0 ? 1 : colourType == 4 ? 2 : colourType == 2 ? 3 : 4;
        std::vector<uint16_t> samples(size_t(width) * height * channels);
        for (auto& v : samples) v = uint16_t(random());
        const std::vector<std::pair<std::string, std::vector<unsigned char>>> linear = {
            {"gAMA", {0, 1, 0x86, 0xA0}}};
        DecodedImage plain, interlaced;
        const auto a = MakePng(width, height, colourType, 16, false, samples, linear);
        const auto b = MakePng(width, height, colourType, 16, true, samples, linear);
        ASSERT_TRUE(DecodeImageData(a.data(), a.size(), plain));
        ASSERT_TRUE(DecodeImageData(b.data(), b.size(), interlaced));
        EXPECT_EQ(plain.format, interlaced.format);
        EXPECT_EQ(plain.pixels, interlaced.pixels);
        // Linear mid-grey is well above mid-level once encoded.
        if (colourType == 0) {
            const std::vector<uint16_t> mid(size_t(width) * height, 32768);
            const auto m = MakePng(width, height, 0, 16, true, mid, linear);
            ASSERT_TRUE(DecodeImageData(m.data(), m.size(), plain));
            EXPECT_NEAR(plain.Row(0)[0], 186, 2);
        }
    }
}

TEST(ImageDecode, JpegWithinOneLevel) {
    const auto bytes = Fixture("halves.jpg");
    DecodedImage im;
    ASSERT_TRUE(DecodeImageData(bytes.data(), bytes.size(), im));
    ASSERT_EQ(im.width, 16);
    ASSERT_EQ(im.height, 16);
    EXPECT_EQ(im.format, DecodedFormat::Rgb24);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ExpectNear(PixelAt(im, x, y), x < 8 ? Rgba{200, 100, 50, 255} : Rgba{30, 160, 90, 255}, 1,
                       std::to_string(x) + "," + std::to_string(y));
}

TEST(ImageDecode, GifTransparentIndexIsClear) {
    const auto bytes = Fixture("palette.gif");
    DecodedImage im;
    ASSERT_TRUE(DecodeImageData(bytes.data(), bytes.size(), im));
    ASSERT_EQ(im.width, 4);
    ASSERT_EQ(im.height, 3);
    ASSERT_EQ(im.format, DecodedFormat::Rgba32);
    const int indices[12] = {0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 0, 0};
    const Rgba palette[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {0, 0, 0, 0}};
    for (int i = 0; i < 12; ++i)
        ExpectNear(PixelAt(im, i % 4, i / 4), palette[indices[i]], 0, std::to_string(i));
}

TEST(ImageDecode, InterlacedGifRowsInPictureOrder) {
    const auto bytes = Fixture("interlaced.gif");
    DecodedImage im;
    ASSERT_TRUE(DecodeImageData(bytes.data(), bytes.size(), im));
    ASSERT_EQ(im.height, 16);
    EXPECT_EQ(im.format, DecodedFormat::Rgb24);
    for (int y = 0; y < 16; ++y) EXPECT_EQ(PixelAt(im, 3, y).g, 16 * y) << y;
}

TEST(ImageDecode, BilevelTiffKeepsItsBitsAndPolarity) {
    const auto bytes = Fixture("bilevel_miniswhite.tif");
    DecodedImage im;
    ASSERT_TRUE(DecodeImageData(bytes.data(), bytes.size(), im));
    EXPECT_EQ(im.format, DecodedFormat::Gray1);
    EXPECT_TRUE(im.minIsWhite);
    ASSERT_EQ(im.width, 10);
    EXPECT_EQ(im.stride, 4u);
    EXPECT_EQ(im.Row(0)[0], 0xF0);
    EXPECT_EQ(im.Row(0)[1], 0x40);
    EXPECT_EQ(im.Row(1)[0], 0x0F);
    EXPECT_EQ(im.Row(1)[1], 0xC0);

    // As a BMP the set (black) bits come out black.
    ByteArray bmp = ReadImageDataIOS(bytes.data(), unsigned(bytes.size()));
    ASSERT_TRUE(bmp);
    const unsigned char* topRow = bmp.get() + 54 + 32 * 1;  // 10 x 3 bytes padded to 32, bottom row first
    EXPECT_EQ(topRow[0], 0);
    EXPECT_EQ(topRow[4 * 3], 255);
}

TEST(ImageDecode, OpaqueGivesA24BitBmpAlphaAStraight32BitOne) {
    const auto jpeg = Fixture("halves.jpg");
    ByteArray bmp24 = ReadImageDataIOS(jpeg.data(), unsigned(jpeg.size()));
    ASSERT_TRUE(bmp24);
    BmpHeader h;
    ASSERT_TRUE(ReadBmpHeader(bmp24.get(), BmpFileSize(bmp24.get()), h));
    EXPECT_EQ(h.bitsPerPixel, 24);

    ByteArray bmp32 = ReadImageDataIOS(std::string(NUVEX_FIXTURES_DIR) + "/image/alpha.png");
    ASSERT_TRUE(bmp32);
    ASSERT_TRUE(ReadBmpHeader(bmp32.get(), BmpFileSize(bmp32.get()), h));
    ASSERT_EQ(h.bitsPerPixel, 32);
    ASSERT_EQ(h.height, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // Bottom row first, blue, green, red, alpha; a clear pixel loses its colour.
            const unsigned char* p = bmp32.get() + h.dataOffset + (2 - y) * 16 + 4 * x;
            Rgba want = kPicture[y][x];
            if (want.a == 0) want = {0, 0, 0, 0};
            ExpectNear({p[2], p[1], p[0], p[3]}, want, 1, std::to_string(x) + "," + std::to_string(y));
        }
    EXPECT_FALSE(ReadImageDataIOS(std::string(NUVEX_FIXTURES_DIR) + "/image/missing.png"));
}

TEST(ImageDecode, OwnBmpsDecodeBack) {
    const unsigned char bgr[] = {1, 2, 3, 4,  5,  6,  0, 0,
                                 7, 8, 9, 10, 11, 12, 0, 0};  // 2 x 2, bottom row first
    ByteArray bmp = BitmapDataToBMPFileFormat24(bgr, 2, 2, 0);
    DecodedImage im;
    ASSERT_TRUE(DecodeImageData(bmp.get(), BmpFileSize(bmp.get()), im));
    ASSERT_EQ(im.format, DecodedFormat::Rgb24);
    ExpectNear(PixelAt(im, 0, 0), {9, 8, 7, 255}, 0, "top left");
    ExpectNear(PixelAt(im, 1, 1), {6, 5, 4, 255}, 0, "bottom right");

    const unsigned char bgra[] = {1, 2, 3, 40, 4, 5, 6, 255};
    bmp = BitmapDataToBMPFileFormat32(bgra, 2, 1, 0);
    ASSERT_TRUE(DecodeImageData(bmp.get(), BmpFileSize(bmp.get()), im));
    ASSERT_EQ(im.format, DecodedFormat::Rgba32);
    ExpectNear(PixelAt(im, 0, 0), {3, 2, 1, 40}, 0, "alpha kept");

    const unsigned char mono[] = {0xC0, 0, 0, 0};
    bmp = BitmapDataToBMPFileFormat1(mono, 3, 1, 0);
    ASSERT_TRUE(DecodeImageData(bmp.get(), BmpFileSize(bmp.get()), im));
    ASSERT_EQ(im.format, DecodedFormat::Gray1);
    EXPECT_FALSE(im.minIsWhite);
    EXPECT_EQ(im.Row(0)[0], 0xC0);
}

TEST(ImageDecode, EveryTruncationFails) {
    for (const char* name : kFixtures) {
        const auto bytes = Fixture(name);
        ASSERT_FALSE(bytes.empty()) << name;
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            // A copy of exactly the kept bytes, so a read past them is caught.
            std::vector<unsigned char> part(bytes.begin(), bytes.begin() + cut);
            DecodedImage im;
            EXPECT_FALSE(DecodeImageData(part.data(), part.size(), im)) << name << " cut at " << cut;
        }
    }
    ByteArray bmp = BitmapDataToBMPFileFormat8(nullptr, 7, 5, 0);
    const size_t size = BmpFileSize(bmp.get());
    for (size_t cut = 0; cut < size; ++cut) {
        std::vector<unsigned char> part(bmp.get(), bmp.get() + cut);
        DecodedImage im;
        EXPECT_FALSE(DecodeImageData(part.data(), part.size(), im)) << "bmp cut at " << cut;
    }
}

TEST(ImageDecode, CorruptedStructureFails) {
    struct Damage {
        const char* file;
        size_t offset;
        bool fromEnd;  // offset counts back from the end
        unsigned char value;
    } damage[] = {
        {"alpha.png", 8 + 8 + 13, false, 0x00},  // a byte of the header chunk's CRC
        {"alpha.png", 20, true, 0x77},           // inside the compressed pixel data
        {"halves.jpg", 162, false, 12},          // frame precision the decoder lacks
        {"halves.jpg", 185, false, 0xFF},        // Huffman code counts that cannot be
        {"halves.jpg", 40, true, 0xFF},          // entropy data broken by a marker
        {"rgb_le.tif", 4, false, 0xF0},          // directory offset past the end
        {"rgb_be.tif", 8, false, 0x7F},          // absurd number of directory entries
        {"palette.gif", 10, false, 0x87},        // global colour table claimed larger than present
        {"palette.gif", 43, false, 0x0F},        // LZW code size above 8 bits
    };
    for (const Damage& d : damage) {
        auto bytes = Fixture(d.file);
        const size_t at = d.fromEnd ? bytes.size() - d.offset : d.offset;
        ASSERT_LT(at, bytes.size());
        bytes[at] = d.value;
        DecodedImage im;
        EXPECT_FALSE(DecodeImageData(bytes.data(), bytes.size(), im)) << d.file << " at " << at;
    }
}

// Random damage may or may not be detected, but it must never read or write
// outside the buffers (the sanitizer build checks).
TEST(ImageDecode, RandomDamageNeverCrashes) {
    std::mt19937 random(1234);
    std::vector<std::vector<unsigned char>> inputs;
    for (const char* name : kFixtures) inputs.push_back(Fixture(name));
    for (int bpp : {1, 8, 32}) {
        const ByteArray bmp = BitmapDataToBMPFileFormat(nullptr, 9, 3, bpp, 0, 0);
        inputs.emplace_back(bmp.get(), bmp.get() + BmpFileSize(bmp.get()));
    }
    for (const auto& bytes : inputs) {
        for (int round = 0; round < 300; ++round) {
            auto damaged = bytes;
            const int hits = 1 + int(random() % 4);
            for (int i = 0; i < hits; ++i)
                damaged[random() % damaged.size()] = static_cast<unsigned char>(random());
            DecodedImage im;
            if (DecodeImageData(damaged.data(), damaged.size(), im)) {
                ASSERT_GT(im.width, 0);
                ASSERT_GE(im.pixels.size(), im.stride * size_t(im.height));
                ByteArray bmp = DecodedImageToBMP(im);
                EXPECT_TRUE(bmp);
            }
        }
    }
}

namespace {

// A BMP with a grey palette of `colours` entries (entry i = level i * 17 for
// 16 entries, i for 256) around the given pixel data.
std::vector<unsigned char> MakeBmp(int bpp, int compression, int width, int height, int colours,
                                   const std::vector<unsigned char>& data) {
    std::vector<unsigned char> out(54 + 4 * colours);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    out[0] = 'B', out[1] = 'M';
    put32(2, uint32_t(out.size() + data.size()));
    put32(10, uint32_t(out.size()));
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    out[26] = 1;
    out[28] = static_cast<unsigned char>(bpp);
    put32(30, uint32_t(compression));
    put32(46, uint32_t(colours));
    for (int i = 0; i < colours; ++i) {
        const unsigned char level = static_cast<unsigned char>(colours == 16 ? i * 17 : i);
        out[54 + 4 * i] = out[55 + 4 * i] = out[56 + 4 * i] = level;
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<int> Greys(const DecodedImage& im) {
    std::vector<int> levels;
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) levels.push_back(PixelAt(im, x, y).r);
    return levels;
}

}  // namespace

TEST(ImageDecode, RunLengthBmps) {
    // Bottom row: a run of three 7s and the literal pixels 1, 2, 3; then the
    // top row as one run of 9s.
    const std::vector<unsigned char> rle8 = {3, 7, 0, 3, 1, 2, 3, 0, 0, 0, 6, 9, 0, 1};
    const auto bmp8 = MakeBmp(8, 1, 6, 2, 256, rle8);
    DecodedImage im;
    ASSERT_TRUE(DecodeImageData(bmp8.data(), bmp8.size(), im));
    EXPECT_EQ(Greys(im), (std::vector<int>{9, 9, 9, 9, 9, 9, 7, 7, 7, 1, 2, 3}));

    // Four bits: a run alternates its two nibbles; a delta skips two pixels.
    const std::vector<unsigned char> rle4 = {3, 0xAB, 0, 2, 2, 0, 0, 1};
    const auto bmp4 = MakeBmp(4, 2, 6, 1, 16, rle4);
    ASSERT_TRUE(DecodeImageData(bmp4.data(), bmp4.size(), im));
    EXPECT_EQ(Greys(im), (std::vector<int>{170, 187, 170, 0, 0, 0}));

    for (size_t cut = 54 + 1024; cut < bmp8.size(); ++cut) {
        std::vector<unsigned char> part(bmp8.begin(), bmp8.begin() + cut);
        EXPECT_FALSE(DecodeImageData(part.data(), part.size(), im)) << "cut at " << cut;
    }
    const std::vector<std::vector<unsigned char>> lies = {
        {7, 1, 0, 1},                          // a run past the row's end
        {0, 8, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1},  // literal pixels past the row's end
        {0, 2, 0, 5, 0, 1},                    // a delta below the picture
        {0, 3, 1, 2},                          // literal pixels cut short
    };
    for (const auto& stream : lies) {
        const auto bad = MakeBmp(8, 1, 6, 2, 256, stream);
        EXPECT_FALSE(DecodeImageData(bad.data(), bad.size(), im));
    }
    // An index beyond a short palette.
    const auto shortPalette = MakeBmp(8, 1, 2, 1, 4, {2, 9, 0, 1});
    EXPECT_FALSE(DecodeImageData(shortPalette.data(), shortPalette.size(), im));
}

// A colour JPEG goes into its BMP without a decoded copy between; whatever
// the path, the BMP holds the decoded samples, blue first, bottom row first,
// each row padded with zeros, and a damaged file gives none.
TEST(ImageDecode, JpegBmpHoldsTheDecodedSamples) {
    for (const char* name : {"halves.jpg", "odd.jpg", "odd_grey.jpg"}) {
        SCOPED_TRACE(name);
        const auto bytes = Fixture(name);
        DecodedImage im;
        ASSERT_TRUE(DecodeImageData(bytes.data(), bytes.size(), im));
        bool reduced = true;
        ByteArray bmp = ReadImageDataIOS(bytes.data(), unsigned(bytes.size()), &reduced);
        ASSERT_TRUE(bmp);
        EXPECT_FALSE(reduced);
        ByteArray reference = DecodedImageToBMP(im);
        ASSERT_TRUE(reference);
        const uint32_t size = BmpFileSize(reference.get());
        ASSERT_EQ(BmpFileSize(bmp.get()), size);
        EXPECT_EQ(std::vector<unsigned char>(bmp.get(), bmp.get() + size),
                  std::vector<unsigned char>(reference.get(), reference.get() + size));
        const int w = im.width, h = im.height, row = (w * 3 + 3) & ~3;
        const bool grey = im.format == DecodedFormat::Gray8;
        for (int y = 0; y < h; ++y) {
            const unsigned char* d = bmp.get() + 54 + size_t(h - 1 - y) * size_t(row);
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(d[3 * x + c], grey ? im.Row(y)[x] : im.Row(y)[3 * x + 2 - c])
                        << x << "," << y << "," << c;
            for (int i = w * 3; i < row; ++i) ASSERT_EQ(d[i], 0) << y;
        }
        for (size_t cut : {bytes.size() / 2, bytes.size() - 2, size_t(200)}) {
            EXPECT_FALSE(ReadImageDataIOS(bytes.data(), unsigned(cut))) << cut;
            DecodedImage part;
            EXPECT_FALSE(DecodeImageData(bytes.data(), cut, part)) << cut;
        }
    }
}

// A picture too large for a label is read scaled down, row by row; its
// tones are those of the same picture at a size read whole: a linear-light
// file is converted alike, an sRGB one not at all.
TEST(ImageDecode, ALargePngKeepsTheTonesOfASmallOne) {
    const std::vector<std::pair<std::string, std::vector<unsigned char>>> linear = {{"gAMA",
                                                                                     {0, 1, 0x86, 0xA0}}},
                                                                          srgb = {{"sRGB", {0}}};
    for (const auto* tags : {&linear, &srgb})
        for (int depth : {8, 16}) {
            SCOPED_TRACE(testing::Message() << "depth " << depth << (tags == &linear ? " linear" : " sRGB"));
            const uint16_t level = depth == 8 ? 64 : 64 * 257;
            DecodedImage small, large;
            const auto a = MakePng(16, 8, 0, depth, false, std::vector<uint16_t>(16 * 8, level), *tags);
            ASSERT_TRUE(DecodeImageData(a.data(), a.size(), small));
            // Wider than a label's long side: read reduced.
            const int width = 30000, height = 8;
            const auto b = MakePng(width, height, 0, depth, false,
                                   std::vector<uint16_t>(size_t(width) * height, level), *tags);
            bool reduced = false;
            ASSERT_TRUE(DecodeImageData(b.data(), b.size(), large, &reduced));
            ASSERT_TRUE(reduced);
            EXPECT_NEAR(AnyPixelAt(large, large.width / 2, 0).r, AnyPixelAt(small, 8, 4).r, 1);
        }
}

namespace {

// The bytes of an 8-bit TIFF of `samples` samples a pixel (1 grey, 3 RGB),
// its stored rows given by `row`, written through libtiff.
std::vector<unsigned char> WrittenTiff(const std::string& name, int width, int height, uint16_t samples,
                                       uint16_t orientation, uint32_t rowsPerStrip,
                                       const std::function<const unsigned char*(int)>& row) {
    const std::string path = testing::TempDir() + "/" + name + ".tif";
    TIFF* t = TIFFOpen(path.c_str(), "w");
    if (!t) return {};
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, samples == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ORIENTATION, orientation);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    bool written = true;
    for (int r = 0; r < height && written; ++r)
        written = TIFFWriteScanline(t, const_cast<unsigned char*>(row(r)), uint32_t(r)) == 1;
    TIFFClose(t);
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::remove(path.c_str());
    return written ? bytes : std::vector<unsigned char>();
}

}  // namespace

// A TIFF stands as its orientation tag says, the four transposed
// orientations included (their stored rows are the picture's columns).
TEST(ImageDecode, TiffsOfEveryOrientationStandUpright) {
    // The picture, 3 wide and 2 high: red, green, blue over white, black, grey.
    const unsigned char picture[2][3][3] = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
                                            {{255, 255, 255}, {0, 0, 0}, {128, 128, 128}}};
    for (uint16_t orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        // Stored (row r, column c) for each visual (x, y), as the tag defines it.
        const bool transposed = orientation >= 5;
        const int sw = transposed ? 2 : 3, sh = transposed ? 3 : 2;
        std::vector<unsigned char> stored(size_t(sw) * sh * 3);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                int r = y, c = x;
                switch (orientation) {
                    case 2:
                        c = 2 - x;
                        break;
                    case 3:
                        r = 1 - y, c = 2 - x;
                        break;
                    case 4:
                        r = 1 - y;
                        break;
                    // Row 0 the left or right side, column 0 the top or bottom.
                    case 5:
                        r = x, c = y;
                        break;
                    case 6:
                        r = 2 - x, c = y;
                        break;
                    case 7:
                        r = 2 - x, c = 1 - y;
                        break;
                    case 8:
                        r = x, c = 1 - y;
                        break;
                    default:
                        break;
                }
                std::memcpy(&stored[(size_t(r) * sw + c) * 3], picture[y][x], 3);
            }
        const std::vector<unsigned char> bytes =
            WrittenTiff("oriented" + std::to_string(orientation), sw, sh, 3, orientation, uint32_t(sh),
                        [&](int r) { return &stored[size_t(r) * sw * 3]; });
        ASSERT_FALSE(bytes.empty());
        DecodedImage im;
        ASSERT_TRUE(DecodeImageData(bytes.data(), bytes.size(), im));
        ASSERT_EQ(im.width, 3);
        ASSERT_EQ(im.height, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                const Rgba p = AnyPixelAt(im, x, y);
                EXPECT_EQ(std::vector<int>({p.r, p.g, p.b}),
                          std::vector<int>({picture[y][x][0], picture[y][x][1], picture[y][x][2]}))
                    << x << "," << y;
            }
    }
}

// A TIFF too large for a label is read scaled down a band of rows at a time;
// one stored bottom row first stands upright across its bands, not only
// within each. Grey quadrants: dark above, light below, the right half
// lighter than the left.
TEST(ImageDecode, LargeTiffsStoredBottomFirstStandUpright) {
    // Wider than a label's long side, and higher than one band of rows.
    const int width = 28400, height = 80;
    const auto level = [&](int x, int y) { return (y < height / 2 ? 0 : 200) + (x < width / 2 ? 0 : 50); };
    for (uint16_t orientation = 1; orientation <= 4; ++orientation) {
        SCOPED_TRACE(orientation);
        const bool mirrored = orientation == 2 || orientation == 3, bottomFirst = orientation >= 3;
        std::vector<unsigned char> row(width);
        const std::vector<unsigned char> bytes =
            WrittenTiff("large" + std::to_string(orientation), width, height, 1, orientation, 8, [&](int r) {
                for (int c = 0; c < width; ++c)
                    row[size_t(c)] = static_cast<unsigned char>(
                        level(mirrored ? width - 1 - c : c, bottomFirst ? height - 1 - r : r));
                return row.data();
            });
        ASSERT_FALSE(bytes.empty());
        DecodedImage im;
        bool reduced = false;
        ASSERT_TRUE(DecodeImageData(bytes.data(), bytes.size(), im, &reduced));
        ASSERT_TRUE(reduced);
        // Every output row and column that takes source rows of one half only.
        int wrong = 0;
        for (int oy = 0; oy < im.height; ++oy) {
            const int first = (oy * height + im.height - 1) / im.height,
                      last = ((oy + 1) * height - 1) / im.height;
            if ((first < height / 2) != (last < height / 2)) continue;
            for (int ox : {0, im.width - 1}) {
                const int sx = ox == 0 ? 0 : width - 1;
                if (AnyPixelAt(im, ox, oy).r != level(sx, first)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}
