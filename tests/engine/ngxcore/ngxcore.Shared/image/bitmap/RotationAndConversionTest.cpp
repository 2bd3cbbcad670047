// Quarter turns and conversions to 24 bits, checked against Pillow.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TestBmp.h"
#include "gdi/NxBitmap.h"
#include "image/bitmap/BmpImageCheck.h"
#include "image/bitmap/CBit_map.h"
#include "image/bitmap/CRotatableBitmap.h"

namespace ngxcore {
namespace {

using namespace bmpbytes;
using test::MakeBmp;
using test::ToArray;

// The Python script opens the files by the paths in the manifest, so the folder has to outlive the
// RunPython call.
struct RotationAndConversionTempDir {
    std::string path;
    RotationAndConversionTempDir() {
        // A writable array, because mkdtemp fills in the name in place.
        char t[] = "/tmp/nuvex-bitmap-XXXXXX";
        path = mkdtemp(t);
    }
    ~RotationAndConversionTempDir() { std::filesystem::remove_all(path); }
};

// Turns 15 pictures three ways, notes each input and output in a manifest, and lets one Python run
// compare all 45 pairs at the end. Width 33 needs a second four-byte group per row at 1 bit.
TEST(RotatableBitmap, QuarterTurnsOfEveryDepthMatchPillow) {
    RotationAndConversionTempDir dir;
    std::ofstream manifest(dir.path + "/manifest");
    int n = 0;
    for (int bits : {1, 4, 8, 24, 32})
        for (auto [w, h] : {std::pair{3, 2}, std::pair{33, 1}, std::pair{7, 5}}) {
            // The seed follows from depth and width, so the pictures differ from each other but
            // are the same on each run.
            const auto src = MakeBmp(w, h, bits, uint32_t(bits * 100 + w));
            // n moves on by three for each source, once per turn, so the inputs are named in0,
            // in3, in6 and no name is used twice.
            const std::string in = dir.path + "/in" + std::to_string(n) + ".bmp";
            test::WriteBytes(in, src.data(), src.size());
            // Rotate90 turns a bottom-up picture clockwise: Pillow's 270.
            const struct {
                ByteArray (*turn)(ByteArray&);
                const char* pillow;
            } turns[] = {{CRotatableBitmap::Rotate90, "transpose270"},
                         {CRotatableBitmap::Rotate180, "transpose180"},
                         {CRotatableBitmap::Rotate270, "transpose90"}};
            for (const auto& t : turns) {
                // A successful turn empties the array it is given, so each turn needs its own
                // copy.
                ByteArray image = ToArray(src);
                ByteArray out = t.turn(image);
                ASSERT_TRUE(out) << bits << " bits " << w << "x" << h;
                EXPECT_FALSE(image) << "the source is released";
                const uint32_t size = U32(out.get() + 2);
                // The block holds ten zero bytes past the recorded size.
                for (int i = 0; i < 10; ++i) EXPECT_EQ(out[size + i], 0);
                // This field is carried over, not worked out again: 33 x 1 at 1 bit keeps 8,
                // though 33 rows of four bytes take 132. The size used here therefore comes from
                // offset 2.
                EXPECT_EQ(U32(out.get() + 34), U32(src.data() + 34)) << "biSizeImage is kept";
                // The std::string makes this a comparison of text and not of pointers. A half turn
                // keeps width, height and resolutions in place, so it skips these checks.
                if (t.pillow != std::string("transpose180")) {
                    EXPECT_EQ(S32(out.get() + 18), h);
                    EXPECT_EQ(S32(out.get() + 22), w);
                    // MakeBmp writes 2835 at offset 38 and 3780 at 42, so finding 3780 here proves
                    // the exchange.
                    EXPECT_EQ(U32(out.get() + 38), 3780u) << "resolutions swap";
                }
                const std::string res = dir.path + "/out" + std::to_string(n++) + ".bmp";
                // Writes the recorded size, which leaves the ten extra bytes out of the file.
                test::WriteBytes(res, out.get(), size);
                manifest << t.pillow << " " << in << " " << res << "\n";
            }
        }
    // Flushes the lines to disk; the script is another process and would otherwise miss what is
    // still buffered.
    manifest.close();
    std::string output;
    EXPECT_EQ(test::RunPython("pillow_check.py", dir.path + "/manifest", &output), 0) << output;
}

TEST(RotatableBitmap, SmallCasesLandWhereTheLayoutSays) {
    // 24 bits, 3 x 2: pixel (0, row 0) lands at column 0 of stored row 2.
    auto src = MakeBmp(3, 2, 24, 7);
    ByteArray image = ToArray(src);
    ByteArray out = CRotatableBitmap::Rotate90(image);
    ASSERT_TRUE(out);
    EXPECT_EQ(S32(out.get() + 18), 2);
    EXPECT_EQ(S32(out.get() + 22), 3);
    // The turned image is 2 x 3 with 6-byte rows padded to 8, so stored row 2 starts at 54 + 16.
    // Rows are stored from the bottom up: the source's bottom left pixel goes to the top left,
    // which is the last stored row.
    EXPECT_EQ(0, std::memcmp(out.get() + 54 + 2 * 8, src.data() + 54, 3));

    // 1 bit, 33 x 1: 1 x 33 with four-byte rows using only bit 7.
    src = MakeBmp(33, 1, 1, 9);
    image = ToArray(src);
    out = CRotatableBitmap::Rotate90(image);
    ASSERT_TRUE(out);
    const uint32_t off = U32(out.get() + 10);
    for (int r = 0; r < 33; ++r) {
        // The image is one pixel wide, so the other seven bits of the row's first byte are padding
        // and must be zero.
        EXPECT_EQ(out[off + 4 * r] & 0x7F, 0);
        // Clockwise, the left end of the source goes to the top, so the bottom row 0 takes the
        // last column. For r = 0, c is 32: bit 7 of the byte at 62 + 4, where 62 is 54 plus a
        // two-entry table.
        const int c = 32 - r;
        EXPECT_EQ(out[off + 4 * r] >> 7, (src[62 + c / 8] >> (7 - c % 8)) & 1) << r;
    }

    // 4 bits, 3 x 2, Rotate270: source (0, 0) in the low nibble of row 0.
    src = MakeBmp(3, 2, 4, 11);
    image = ToArray(src);
    out = CRotatableBitmap::Rotate270(image);
    ASSERT_TRUE(out);
    // Counter-clockwise the bottom left pixel becomes the bottom right one: column 1 of stored row
    // 0, which is the low half of its first byte. The 64 skips sixteen table entries of four
    // bytes.
    EXPECT_EQ(out[U32(out.get() + 10)] & 0x0F, src[54 + 64] >> 4);
}

TEST(RotatableBitmap, RotateBmpTurnsOnlyByQuarters) {
    const auto src = MakeBmp(4, 3, 24, 3);
    ByteArray image = ToArray(src);
    // The raw address is kept to show that the very same block comes back and not an equal copy.
    const unsigned char* original = image.get();
    EXPECT_FALSE(CRotatableBitmap::RotateBMP(image, 45, 0));
    EXPECT_EQ(image.get(), original) << "a refused turn leaves the image";
    EXPECT_FALSE(CRotatableBitmap::RotateBMP(image, 360, 0));
    // The angles are not interchangeable: 0 and 360 count as no turn, while 360 and 0 were refused
    // just above.
    ByteArray same = CRotatableBitmap::RotateBMP(image, 0, 360);
    EXPECT_EQ(same.get(), original) << "a full turn back is the image itself";

    // (0, 90) turns counter-clockwise, as Rotate270 does.
    ByteArray a = ToArray(src), b = ToArray(src);
    ByteArray viaBmp = CRotatableBitmap::RotateBMP(a, 0, 90);
    ByteArray direct = CRotatableBitmap::Rotate270(b);
    ASSERT_TRUE(viaBmp && direct);
    EXPECT_EQ(0, std::memcmp(viaBmp.get(), direct.get(), U32(direct.get() + 2)));

    // Compressed and top-down images are refused.
    auto compressed = src;
    // Offset 30 is the compression field, and any value but zero there means the rows are not
    // plain pixels.
    PutU32(&compressed[30], 1);
    ByteArray c = ToArray(compressed);
    EXPECT_FALSE(CRotatableBitmap::RotateBMP(c, 90, 0));
    // A refused turn leaves the source with the caller, unlike a successful one, which empties it.
    EXPECT_TRUE(c);
    auto topDown = src;
    // A negative height marks rows stored from the top down.
    PutU32(&topDown[22], uint32_t(-3));
    ByteArray t = ToArray(topDown);
    EXPECT_FALSE(CRotatableBitmap::Rotate90(t));
    EXPECT_TRUE(t);
}

TEST(RotatableBitmap, RotateCBitmapTurnsTheCanvasBitmap) {
    // 32 bits, 3 x 2, turned from 0 to 90: the rows go through Rotate270.
    const auto src = MakeBmp(3, 2, 32, 5);
    NxBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(3, 2, 1, 32, src.data() + 54));
    // Equal angles succeed and change nothing; an angle that is no quarter turn returns false.
    EXPECT_TRUE(CRotatableBitmap::RotateCBitmap(&bitmap, 0, 0));
    EXPECT_EQ(bitmap.GetWidth(), 3);
    EXPECT_FALSE(CRotatableBitmap::RotateCBitmap(&bitmap, 45, 0));
    // The angles come in the opposite order to RotateBMP: 90, 0 here and 0, 90 there both give the
    // result of Rotate270.
    ASSERT_TRUE(CRotatableBitmap::RotateCBitmap(&bitmap, 90, 0));
    EXPECT_EQ(bitmap.GetWidth(), 2);
    EXPECT_EQ(bitmap.GetHeight(), 3);
    unsigned size = 0;
    ByteArray got = CRotatableBitmap::CBitmapToBMPFileFormat(&bitmap, &size);
    ASSERT_TRUE(got);
    EXPECT_EQ(size, U32(got.get() + 2));
    ByteArray image = ToArray(src);
    // The expected image is 2 x 3 at 32 bits. Its 8-byte rows need no padding, so the six pixels
    // lie one after another and pixel i starts at 54 + 4 * i.
    ByteArray want = CRotatableBitmap::Rotate270(image);
    // Colour bytes of each pixel; the canvas may keep its own fourth byte.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(0, std::memcmp(got.get() + U32(got.get() + 10) + 4 * i, want.get() + 54 + 4 * i, 3)) << i;
    EXPECT_FALSE(CRotatableBitmap::CBitmapToBMPFileFormat(nullptr, &size));
    // size held the length of the image from the call above, so this shows it is reset on failure.
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(CRotatableBitmap::UnCompression(got.get()));
}

TEST(Bit_map, Transform24BitmapOfEveryDepthMatchesPillow) {
    RotationAndConversionTempDir dir;
    std::ofstream manifest(dir.path + "/manifest");
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        const auto src = MakeBmp(5, 3, bits, uint32_t(bits));
        // Takes a plain pointer and leaves the source as it is, so src can still be written out
        // for the script.
        ByteArray out = CBit_map::Transform24Bitmap(src.data());
        ASSERT_TRUE(out) << bits;
        EXPECT_EQ(U16(out.get() + 28), 24);
        const std::string in = dir.path + "/in" + std::to_string(bits) + ".bmp";
        const std::string res = dir.path + "/out" + std::to_string(bits) + ".bmp";
        test::WriteBytes(in, src.data(), src.size());
        test::WriteBytes(res, out.get(), U32(out.get() + 2));
        manifest << "rgb " << in << " " << res << "\n";
        // An image that already has 24 bits must come back byte for byte, headers included.
        if (bits == 24) {
            EXPECT_EQ(0, std::memcmp(out.get(), src.data(), src.size()));
        }
    }
    manifest.close();
    std::string output;
    EXPECT_EQ(test::RunPython("pillow_check.py", dir.path + "/manifest", &output), 0) << output;

    // 1 bit, 3 x 2: rows of 9 + 3 zero bytes, 78 bytes in all.
    ByteArray out = CBit_map::Transfer_24(MakeBmp(3, 2, 1, 1).data());
    ASSERT_TRUE(out);
    EXPECT_EQ(U32(out.get() + 2), 78u);
    for (int r = 0; r < 2; ++r)
        for (int i = 9; i < 12; ++i) EXPECT_EQ(out[54 + 12 * r + i], 0);
}

TEST(Bit_map, IndicesPastAShortTableReadBlack) {
    // 8 bits with a two-entry table, one pixel of index 255: the gate admits
    // it, and the conversion must not read 1 KiB past the table.
    std::vector<unsigned char> b(54 + 8 + 4, 0);
    b[0] = 'B';
    b[1] = 'M';
    PutU32(&b[2], uint32_t(b.size()));
    // The pixels follow a table of two entries: 54 + 2 * 4 = 62.
    PutU32(&b[10], 62);
    PutU32(&b[14], 40);
    PutU32(&b[18], 1);
    PutU32(&b[22], 1);
    PutU16(&b[26], 1);
    PutU16(&b[28], 8);
    PutU32(&b[46], 2);
    // Entry 0 becomes a grey of 200, so a colour taken from the table can be told from the black
    // given for an index outside it.
    b[54] = b[55] = b[56] = 200;
    b[62] = 255;
    ByteArray admitted = AdmitBmpImage(b.data(), b.size());
    ASSERT_TRUE(admitted);
    ByteArray wide = CBit_map::Transform24Bitmap(admitted.get());
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide[54], 0);
    // The counter-check: the same image with an index inside the table must give that entry's
    // colour.
    b[62] = 0;
    wide = CBit_map::Transform24Bitmap(b.data());
    EXPECT_EQ(wide[54], 200);
    // The input is a packed DIB, so the 14-byte file header is skipped. The output has its pixels
    // at 54 again, and 56 is the third byte of the first one.
    ByteArray dib = CBit_map::Transfer_8to24(b.data() + 14);
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib[56], 200);
}

TEST(Bit_map, PackedDibsConvertThroughTheirTables) {
    // 4 bits: first byte 0x1F gives pixel 0 from entry 1, pixel 1 from entry 15.
    auto bmp = MakeBmp(2, 1, 4, 21);
    bmp[54 + 64] = 0x1F;
    ByteArray out = CBit_map::Transfer_4to24(bmp.data() + 14);
    ASSERT_TRUE(out);
    EXPECT_EQ(0, std::memcmp(out.get() + 54, bmp.data() + 54 + 4 * 1, 3));
    EXPECT_EQ(0, std::memcmp(out.get() + 57, bmp.data() + 54 + 4 * 15, 3));
    EXPECT_FALSE(CBit_map::Transfer_8to24(bmp.data() + 14)) << "wrong depth";
    EXPECT_FALSE(CBit_map::Transfer_16to24(nullptr));

    // 16 bits in a packed DIB shift each five bits up by three.
    auto b16 = MakeBmp(1, 1, 16, 0);
    // The fields are red 31, green 1 and blue 16. The output stores blue first: 16 * 8 = 128, 1 *
    // 8 = 8, 31 * 8 = 248. Full red ends at 248 and not 255, because the low three bits stay zero.
    PutU16(&b16[54], (31 << 10) | (1 << 5) | 16);
    out = CBit_map::Transfer_16to24(b16.data() + 14);
    ASSERT_TRUE(out);
    EXPECT_EQ(out[54], 128);
    EXPECT_EQ(out[55], 8);
    EXPECT_EQ(out[56], 248);
}

TEST(Bit_map, HeaderArithmetic) {
    // Builds a bare 40-byte info header, so its offsets are 14 less than those in a BMP file. A
    // zero colour count leaves the table size to be derived from the depth.
    auto info = [](int w, int h, int bits, uint32_t used, uint32_t compression) {
        std::vector<unsigned char> b(40, 0);
        PutU32(&b[0], 40);
        PutU32(&b[4], uint32_t(w));
        PutU32(&b[8], uint32_t(h));
        PutU16(&b[12], 1);
        PutU16(&b[14], uint32_t(bits));
        PutU32(&b[16], compression);
        PutU32(&b[32], used);
        return b;
    };
    // Four bytes per entry: 256 entries give 1024, and a recorded count of 20 gives 80. With
    // compression 3 the three colour masks take 12 bytes, and 24 bits need no table.
    EXPECT_EQ(CBit_map::GetColorTableSize(info(4, 4, 8, 0, 0).data()), 1024);
    EXPECT_EQ(CBit_map::GetColorTableSize(info(4, 4, 8, 20, 0).data()), 80);
    EXPECT_EQ(CBit_map::GetColorTableSize(info(4, 4, 16, 0, 3).data()), 12);
    EXPECT_EQ(CBit_map::GetColorTableSize(info(4, 4, 24, 0, 0).data()), 0);
    // 16 x 16 at 1 bit: 14 + 40 + 8 = 62 bytes before the pixels, then 16 rows of 4 bytes, 126 in
    // all.
    const tagBITMAPFILEHEADER fh = CBit_map::GetFileHFromInfoH(info(16, 16, 1, 0, 0).data());
    EXPECT_EQ(fh.bfSize, 126u);
    EXPECT_EQ(fh.bfOffBits, 62u);
    EXPECT_EQ(fh.bfType, 0x4D42);
    // The error value is all ones and not zero, so it has to be tested for before the result is
    // used as a size.
    EXPECT_EQ(CBit_map::GetTotalBMPfileSize(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(CBit_map::ColorTableSize(info(1, 1, 2, 0, 0).data()), 16) << "2 bits count as paletted";
    EXPECT_EQ(CBit_map::DIBNumColors(info(1, 1, 0, 0, 0).data()), 1u);

    // The value is copied out and checked byte by byte because the order in memory matters: blue,
    // green, red, then a zero byte.
    const uint32_t q = CBit_map::COLORREFtoRGBQUAD(0x112233);
    unsigned char bytes[4];
    std::memcpy(bytes, &q, 4);
    EXPECT_EQ(bytes[0], 0x11);
    EXPECT_EQ(bytes[1], 0x22);
    EXPECT_EQ(bytes[2], 0x33);
    EXPECT_EQ(bytes[3], 0);

    EXPECT_EQ(CBit_map::LeftmostBit(1), 0u);
    EXPECT_EQ(CBit_map::RightmostBit(1), 0u);
    // Bit positions count from 0 at the low end, so 0 is a real answer and 255 stands for no bit
    // set.
    EXPECT_EQ(CBit_map::LeftmostBit(0), 255u);
    EXPECT_EQ(CBit_map::RightmostBit(0), 255u);
    EXPECT_TRUE(CBit_map::ValidMask(1));
    EXPECT_TRUE(CBit_map::ValidMask(0xF0));
    // A mask must be one unbroken run of bits; 0xF1 has a gap between bit 0 and bit 4. Zero passes
    // as well, so this check does not show that a mask has any bits.
    EXPECT_FALSE(CBit_map::ValidMask(0xF1));
    EXPECT_TRUE(CBit_map::ValidMask(0));
    EXPECT_EQ(CBit_map::CountBits(0xF0F0F0F0), 16u);

    std::vector<uint32_t> counts(65536, 0);
    tagRGBTRIPLE red{0, 0, 255};
    // The colour is cut to 5, 6 and 5 bits, with red on top: 31 << 11 = 0xF800. This is why the
    // array has 65536 counters.
    const unsigned index = 0xF800;
    counts[index] = 0xFFFF;
    CBit_map::AddColorToArray(counts.data(), &red);
    // A counter stops at 0xFFFF although its cell has 32 bits; below that limit it goes up by one.
    EXPECT_EQ(counts[index], 0xFFFFu);
    counts[index] = 3;
    CBit_map::AddColorToArray(counts.data(), &red);
    EXPECT_EQ(counts[index], 4u);

    ByteArray empty;
    const auto bmp = MakeBmp(2, 2, 24, 1);
    // With an empty target the call stores nothing, so it does not create an image there.
    CBit_map::ReplaceBitmap(bmp.data(), &empty);
    EXPECT_FALSE(empty);
    auto b32 = MakeBmp(2, 2, 32, 1);
    EXPECT_TRUE(CBit_map::IsSupportedBmp(b32.data()));
    // Nothing but the compression field changes, so the refusal below is due to that and not to
    // the depth.
    PutU32(&b32[30], 3);
    EXPECT_FALSE(CBit_map::IsSupportedBmp(b32.data()));
    auto mono = MakeBmp(2, 2, 1, 1);
    unsigned char e0[4], e1[4];
    // The colours are swapped in place, so both table entries have to be saved before the call.
    std::memcpy(e0, &mono[54], 4);
    std::memcpy(e1, &mono[58], 4);
    EXPECT_TRUE(CBit_map::ReverseMonochromeColor(mono.data()));
    EXPECT_EQ(0, std::memcmp(&mono[54], e1, 4));
    EXPECT_EQ(0, std::memcmp(&mono[58], e0, 4));
    EXPECT_FALSE(CBit_map::ReverseMonochromeColor(b32.data()));
}

}  // namespace
}  // namespace ngxcore
