/*
 * Checks the BMP files built from raw pixel rows, the conversions between pixel depths and the
 * reader that validates BMP headers. The builders' output is examined byte by byte and then passed
 * to ReadBmpHeader, which must accept it; copies with one field altered or the end cut off must be
 * refused. The last test writes files to a temporary folder and compares what Pillow reads with
 * the source pixels. Rows are padded to 4 bytes throughout, and many of the expected numbers
 * follow from that.
 */
#include "image/BitmapFormat.h"
#include "image/BmpHeader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace ngxcore;

namespace {

// Reads little-endian bytes one at a time, so the address need not be aligned. The top byte is
// widened to unsigned first, because shifting a value of 0x80 or more by 24 as an int would reach
// the sign bit.
uint32_t U32(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// Expected header values for one image. The data offset is 54 bytes of headers plus 4 per palette
// colour, so 256 colours give 54 + 1024 = 1078. The data size is the padded row times the height:
// 5 pixels of 24 bits take 15 bytes, padded to 16, and two rows make 32.
struct Layout {
    int bpp;
    int width, height;
    uint32_t dataOffset, dataSize, colours;
};

}  // namespace

TEST(BitmapFormat, HeaderLayoutForEachDepth) {
    const Layout cases[] = {
        {1, 33, 2, 62, 16, 2},     // 33 pixels need two 32-bit words
        {8, 5, 3, 1078, 24, 256},  // 5 bytes padded to 8
        {24, 1, 1, 54, 4, 0},      // 3 bytes and one byte of padding
        {24, 5, 2, 54, 32, 0},    {32, 3, 2, 54, 24, 0},
    };
    for (const Layout& c : cases) {
        SCOPED_TRACE(c.bpp);
        // A fill that is neither 0 nor 255, so finding it at the first and last data byte shows
        // the pixels were copied to the right place and in full.
        std::vector<unsigned char> bits(c.dataSize, 0xA5);
        ByteArray bmp = c.bpp == 1    ? BitmapDataToBMPFileFormat1(bits.data(), c.width, c.height, 0)
                        : c.bpp == 8  ? BitmapDataToBMPFileFormat8(bits.data(), c.width, c.height, 0)
                        : c.bpp == 24 ? BitmapDataToBMPFileFormat24(bits.data(), c.width, c.height, 0)
                                      : BitmapDataToBMPFileFormat32(bits.data(), c.width, c.height, 0);
        ASSERT_TRUE(bmp);
        const unsigned char* p = bmp.get();
        EXPECT_EQ(p[0], 'B');
        EXPECT_EQ(p[1], 'M');
        EXPECT_EQ(U32(p + 2), c.dataOffset + c.dataSize);
        EXPECT_EQ(U32(p + 10), c.dataOffset);
        EXPECT_EQ(U32(p + 14), 40u);
        EXPECT_EQ(U32(p + 18), uint32_t(c.width));
        EXPECT_EQ(U32(p + 22), uint32_t(c.height));
        EXPECT_EQ(U16(p + 26), 1);
        EXPECT_EQ(U16(p + 28), c.bpp);
        EXPECT_EQ(U32(p + 34), c.dataSize);
        EXPECT_EQ(U32(p + 38), 3780u);
        EXPECT_EQ(U32(p + 46), c.colours);
        EXPECT_EQ(U32(p + 50), c.colours);
        if (c.colours == 2) {
            EXPECT_EQ(U32(p + 54), 0u);
            EXPECT_EQ(U32(p + 58), 0x00FFFFFFu);
        } else if (c.colours == 256) {
            // The 8-bit palette is a grey ramp in which entry i has i in all three channels; entry
            // 77 is 0x4D each.
            EXPECT_EQ(U32(p + 54 + 4 * 77), 0x004D4D4Du);
        }
        EXPECT_EQ(p[c.dataOffset], 0xA5);
        EXPECT_EQ(p[c.dataOffset + c.dataSize - 1], 0xA5);
        BmpHeader h;
        // The reader gets exactly the bytes the header promises, so a builder that overstated its
        // size would fail here.
        EXPECT_TRUE(ReadBmpHeader(p, c.dataOffset + c.dataSize, h));
    }
}

TEST(BitmapFormat, QuarterTurnsSwapTheHeaderSizeOnly) {
    for (int angle : {0, 90, 180, 270}) {
        // The builder accepts null pixels and still writes a header, which is all this test reads.
        ByteArray bmp = BitmapDataToBMPFileFormat24(nullptr, 10, 20, angle);
        ASSERT_TRUE(bmp);
        const bool turned = angle == 90 || angle == 270;
        EXPECT_EQ(U32(bmp.get() + 18), turned ? 20u : 10u) << angle;
        EXPECT_EQ(U32(bmp.get() + 22), turned ? 10u : 20u) << angle;
        // The data size keeps the unturned layout: 10 pixels take 30 bytes, padded to 32, times 20
        // rows. Computed from the swapped size it would be 60 x 10 = 600 and not 640.
        EXPECT_EQ(U32(bmp.get() + 34), 20u * 32u) << angle;
    }
}

TEST(BitmapFormat, EmptyOrOversizedImagesGiveNull) {
    unsigned char px[8] = {};
    EXPECT_FALSE(BitmapData32To24(nullptr, 1, 1));
    EXPECT_FALSE(BitmapData32To24(px, 0, 5));
    EXPECT_FALSE(BitmapData24To32(px, 5, 0));
    EXPECT_FALSE(BitmapData1To32(px, -1, 1));
    // 0x10000 squared is 2^32 pixels, more than the file's 32-bit size fields can express. The
    // buffer has only 8 bytes, so the refusal must come before any pixel is read.
    EXPECT_FALSE(BitmapDataToBMPFileFormat32(px, 0x10000, 0x10000, 0));
    EXPECT_FALSE(BitmapDataToBMPFileFormat8(px, -4, 4, 0));
}

TEST(BitmapFormat, PixelConversions) {
    // 32 to 24 composites onto black; rows of two pixels pad to 8 bytes.
    const unsigned char rgba[] = {128, 64, 32, 128, 10, 20, 30, 255, 255, 255, 255, 0, 1, 2, 3, 255};
    ByteArray rgb = BitmapData32To24(rgba, 2, 2);
    ASSERT_TRUE(rgb);
    // Each channel is scaled by alpha / 255: 128, 64, 32 at alpha 128 become 64, 32, 16. The white
    // pixel with alpha 0 turns black, and opaque pixels are unchanged.
    const std::array<unsigned char, 16> want = {64, 32, 16, 10, 20, 30, 0, 0, 0, 0, 0, 1, 2, 3, 0, 0};
    EXPECT_TRUE(std::equal(want.begin(), want.end(), rgb.get()));

    ByteArray back = BitmapData24To32(rgb.get(), 2, 2);
    ASSERT_TRUE(back);
    // Alpha does not survive the round trip: every pixel comes back as 255, and the formerly
    // transparent one is now opaque black. The two padding bytes of each row must be skipped, or
    // the second row would shift.
    const std::array<unsigned char, 16> opaque = {64, 32, 16, 255, 10, 20, 30, 255,
                                                  0,  0,  0,  255, 1,  2,  3,  255};
    EXPECT_TRUE(std::equal(opaque.begin(), opaque.end(), back.get()));

    // 1 bit: most significant bit first, set is white; bit 8 lies in byte 1.
    const unsigned char mono[] = {0x80, 0x80, 0, 0};
    ByteArray wide = BitmapData1To32(mono, 9, 1);
    ASSERT_TRUE(wide);
    for (int x = 0; x < 9; ++x) {
        // Only the top bit of bytes 0 and 1 is set, so pixels 0 and 8 are white. Alpha is 255 for
        // black pixels as well.
        const unsigned char v = (x == 0 || x == 8) ? 255 : 0;
        EXPECT_EQ(wide[4 * x], v) << x;
        EXPECT_EQ(wide[4 * x + 3], 255) << x;
    }
}

TEST(BmpHeader, RefusesHeadersThatLie) {
    ByteArray good = BitmapDataToBMPFileFormat8(nullptr, 5, 3, 0);
    const size_t size = BmpFileSize(good.get());
    // The starting point for every altered copy: 1078 bytes of headers and palette plus three rows
    // of 8 bytes, 1102 in all.
    std::vector<unsigned char> base(good.get(), good.get() + size);
    BmpHeader h;
    ASSERT_TRUE(ReadBmpHeader(base.data(), base.size(), h));
    EXPECT_EQ(h.paletteEntries, 256u);

    // Each entry overwrites four bytes at an offset with a little-endian value. Where fields are
    // 16 bits wide it covers two of them: 0x00080002 at 26 sets two planes and keeps the depth at
    // 8. A height of 4 is only one row too many, 32 bytes needed where 24 are present.
    struct Lie {
        const char* what;
        size_t offset;
        uint32_t value;
    } lies[] = {
        {"data offset past the end", 10, 5000},
        {"data offset inside the headers", 10, 40},
        {"info header size unknown", 14, 41},
        {"width beyond the data", 18, 5000},
        {"zero width", 18, 0},
        {"height beyond the data", 22, 4},
        {"two planes and 8 bits", 26, 0x00080002},
        {"depth of 3 bits", 28, 0x00000003},
        {"run-length 4 on an 8-bit image", 30, 2},
    };
    for (const Lie& lie : lies) {
        std::vector<unsigned char> bad = base;
        for (int i = 0; i < 4; ++i) bad[lie.offset + i] = static_cast<unsigned char>(lie.value >> (8 * i));
        EXPECT_FALSE(ReadBmpHeader(bad.data(), bad.size(), h)) << lie.what;
    }
    // The cuts leave nothing, part of the info header, one byte less than the 54 of both headers,
    // headers and palette without pixels, and all but the last pixel byte.
    for (size_t cut : {size_t(0), size_t(17), size_t(53), size_t(1078), size - 1})
        EXPECT_FALSE(ReadBmpHeader(base.data(), cut, h)) << cut;

    // An offset that leaves room for only part of the palette keeps that part.
    std::vector<unsigned char> shortPalette(base.begin(), base.begin() + 54 + 16);
    shortPalette.insert(shortPalette.end(), base.begin() + 1078, base.end());
    // The old offset 1078 is 0x0436, so both low bytes have to change. The offset of 70 leaves 16
    // bytes for the palette, which is 4 entries. The file size field still says 1102 for a buffer
    // of 94 bytes, and the reader accepts that.
    shortPalette[10] = 54 + 16;
    shortPalette[11] = 0;
    ASSERT_TRUE(ReadBmpHeader(shortPalette.data(), shortPalette.size(), h));
    EXPECT_EQ(h.paletteEntries, 4u);
}

// Our BMPs must open in an independent reader with the same size, depth and
// pixels. Pillow reads a 32-bit file with this header as BGRX and drops alpha.
TEST(BitmapFormat, PillowReadsBackEveryDepth) {
    if (access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "no python3";
    // A writable array, because mkdtemp replaces the X characters in place.
    char dirTemplate[] = "/tmp/ngx_bmp_XXXXXX";
    ASSERT_TRUE(mkdtemp(dirTemplate));
    const std::string dir = dirTemplate;

    // 3 x 2 images; row 0 of the data is the bottom row of the picture.
    const unsigned char mono[] = {0xA0, 0, 0, 0, 0x40, 0, 0, 0};  // 101 / 010
    const unsigned char grey[] = {10, 20, 30, 0, 40, 50, 60, 0};
    const unsigned char bgr[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  0, 0, 0,   // bottom row
                                 10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 0, 0};  // top row
    const unsigned char bgra[] = {1,  2,  3,  255, 4,  5,  6,  128, 7,  8,  9,  0,
                                  10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 1};
    // The expected pixels begin with the top row, which is the second row of the data. Grey 40
    // appears as 28 three times, and the blue, green, red bytes 10, 20, 30 appear as 1e140a. The
    // 32-bit image gives the same text as the 24-bit one although its alpha values differ.
    struct Case {
        const char* name;
        ByteArray bmp;
        const char* expect;  // mode, raw mode and top-down RGB of what Pillow reads
    } cases[] = {
        {"mono.bmp", BitmapDataToBMPFileFormat1(mono, 3, 2, 0),
         "1 1 3x2 000000ffffff000000ffffff000000ffffff"},
        {"grey.bmp", BitmapDataToBMPFileFormat8(grey, 3, 2, 0),
         "L L 3x2 2828283232323c3c3c0a0a0a1414141e1e1e"},
        {"rgb.bmp", BitmapDataToBMPFileFormat24(bgr, 3, 2, 0),
         "RGB BGR 3x2 1e140a3c32285a5046030201060504090807"},
        {"rgba.bmp", BitmapDataToBMPFileFormat32(bgra, 3, 2, 0),
         "RGB BGRX 3x2 1e140a3c32285a5046030201060504090807"},
    };
    // Prints one line per file in argument order, which the reading loop below relies on. The
    // script must contain no double quotes, since it is passed to the shell inside a pair of them.
    std::string script =
        "import sys\nfrom PIL import Image\n"
        "for n in sys.argv[1:]:\n"
        "  im = Image.open(n)\n"
        "  raw = im.tile[0][3][0] if isinstance(im.tile[0][3], tuple) else im.tile[0][3]\n"
        "  print(im.mode, raw, '%dx%d' % im.size, im.convert('RGB').tobytes().hex())\n";
    std::string command = "/usr/bin/python3 -c \"" + script + "\"";
    for (Case& c : cases) {
        ASSERT_TRUE(c.bmp) << c.name;
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before Python opens it.
        std::ofstream(dir + "/" + c.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bmp.get()), BmpFileSize(c.bmp.get()));
        command += " " + dir + "/" + c.name;
    }
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    char line[512];
    for (Case& c : cases) {
        // A missing line fails the test, for example when the script stops early. Only the absence
        // of python3 itself leads to a skip.
        ASSERT_TRUE(fgets(line, sizeof line, pipe)) << c.name;
        std::string got(line);
        if (!got.empty() && got.back() == '\n') got.pop_back();
        EXPECT_EQ(got, c.expect) << c.name;
    }
    // Waits for Python to finish and checks that it exited without an error.
    EXPECT_EQ(pclose(pipe), 0);
    // The files go first because rmdir removes only an empty folder.
    for (Case& c : cases) std::remove((dir + "/" + c.name).c_str());
    rmdir(dir.c_str());
}
