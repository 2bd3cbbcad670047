/*
 * Checks in-memory BMP images byte by byte: how they are created, loaded from files or resource
 * numbers, copied by assignment and described by tagBITMAP records. Each image is one buffer of
 * header, optional palette and rows, and the tests read header fields at fixed offsets, then
 * follow the stored data offset to the pixels. Records point into such a buffer rather than owning
 * pixels, so several tests compare addresses as well as values. Loading by number needs the
 * resource directory and the number's path registered first.
 */
#include "gdi/BitmapBridgeIOS.h"
#include "gdi/NxBitmap.h"
#include "gdi/NxBitmapIOS.h"
#include "image/BmpHeader.h"
#include "qek/QEKdata.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace ngxcore;

namespace {

// Reads a little-endian value byte by byte, so offsets such as 2 and 10 need no alignment. The top
// byte is widened to unsigned before the shift, because 0x80 or more shifted by 24 does not fit a
// signed int.
uint32_t U32(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}

// Widens byte by byte, which is right only while the fixture path is ASCII; a UTF-8 sequence would
// become several wrong code units.
std::u16string FixturePath(const char* name) {
    const std::string path = std::string(NUVEX_FIXTURES_DIR) + "/image/" + name;
    return std::u16string(path.begin(), path.end());
}

// Follows the data offset stored at byte 10, so it works with or without a palette. The image must
// not be empty, since the buffer pointer is read unchecked.
const unsigned char* Pixels(const NxBitmapIOS& b) {
    return b.GetBmpImage() + U32(b.GetBmpImage() + 10);
}

}  // namespace

TEST(BitmapIOS, CreateBitmapLayout) {
    // Rows are padded to 4 bytes and pixels follow 54 header bytes plus the palette. Width 5 at 24
    // bits needs 15 bytes, stored as 16. One-bit data starts at 54 + 2 * 4 = 62; 8-bit data at 54
    // + 256 * 4 = 1078, and two 4-byte rows end it at 1086.
    struct Case {
        int width, height;
        unsigned bpp;
        int rowBytes;
        uint32_t dataOffset, total;
    } cases[] = {
        {3, 2, 1, 4, 62, 70},
        {5, 1, 24, 16, 54, 70},
        {2, 2, 8, 4, 1078, 1086},
        {2, 3, 32, 8, 54, 78},
    };
    for (const Case& c : cases) {
        NxBitmapIOS b;
        ASSERT_TRUE(b.CreateBitmap(c.width, c.height, 1, c.bpp, nullptr)) << c.bpp;
        const unsigned char* img = b.GetBmpImage();
        EXPECT_EQ(U32(img + 2), c.total);
        EXPECT_EQ(U32(img + 10), c.dataOffset);
        EXPECT_EQ(U32(img + 38), 0u) << "no resolution";
        tagBITMAP bm{};
        ASSERT_TRUE(b.GetBitmap(&bm));
        // 19778 is 0x4D42, the letters "BM" read as a little-endian 16-bit value.
        EXPECT_EQ(bm.bmType, 19778);
        EXPECT_EQ(bm.bmWidth, c.width);
        EXPECT_EQ(bm.bmHeight, c.height);
        EXPECT_EQ(bm.bmWidthBytes, c.rowBytes);
        EXPECT_EQ(bm.bmPlanes, 1);
        EXPECT_EQ(bm.bmBitsPixel, c.bpp);
        EXPECT_EQ(bm.bmBits, img + c.dataOffset);
    }
    NxBitmapIOS mono;
    mono.CreateBitmap(3, 2, 1, 1, nullptr);
    // The two palette entries of a one-bit image: index 0 is black, index 1 white.
    EXPECT_EQ(U32(mono.GetBmpImage() + 54), 0u);
    EXPECT_EQ(U32(mono.GetBmpImage() + 58), 0x00FFFFFFu);

    NxBitmapIOS refused;
    for (unsigned bpp : {0u, 4u, 16u, 48u}) EXPECT_FALSE(refused.CreateBitmap(2, 2, 1, bpp, nullptr)) << bpp;
    EXPECT_FALSE(refused.CreateBitmap(0, 2, 1, 24, nullptr));
    EXPECT_FALSE(refused.GetBitmap(nullptr));
    EXPECT_EQ(refused.GetWidth(), 0);
    EXPECT_EQ(refused.GetBmpImage(), nullptr);
}

TEST(BitmapIOS, LoadKeepsTopRowFirstInBmpByteOrder) {
    NxBitmapIOS rgb;
    ASSERT_TRUE(rgb.LoadBitmap(FixturePath("rgb_be.tif").c_str()));
    tagBITMAP bm{};
    rgb.GetBitmap(&bm);
    EXPECT_EQ(bm.bmBitsPixel, 24);
    const unsigned char* p = Pixels(rgb);
    // Top-left red, then green: stored blue, green, red.
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[2], 255);
    // The second pixel starts at byte 3, so its green is byte 4.
    EXPECT_EQ(p[4], 255);
    // Second row, first pixel (200, 100, 50).
    EXPECT_EQ(p[bm.bmWidthBytes + 0], 50);
    EXPECT_EQ(p[bm.bmWidthBytes + 2], 200);

    NxBitmapIOS alpha;
    ASSERT_TRUE(alpha.LoadBitmap(FixturePath("alpha.png").c_str()));
    alpha.GetBitmap(&bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    const unsigned char* q = Pixels(alpha) + bm.bmWidthBytes;  // second row
    EXPECT_EQ(q[0], 50);
    EXPECT_EQ(q[1], 100);
    EXPECT_EQ(q[2], 200);
    EXPECT_EQ(q[3], 128);

    NxBitmapIOS grey;
    ASSERT_TRUE(grey.LoadBitmap(FixturePath("grey.png").c_str()));
    grey.GetBitmap(&bm);
    EXPECT_EQ(bm.bmBitsPixel, 8);
    // Palette entries take 4 bytes each, so grey level 128 sits 512 bytes past the headers.
    EXPECT_EQ(U32(grey.GetBmpImage() + 54 + 4 * 128), 0x00808080u) << "grey palette";
    EXPECT_EQ(Pixels(grey)[0], 0);
    EXPECT_EQ(Pixels(grey)[1], 128);
    EXPECT_EQ(Pixels(grey)[2], 255);

    EXPECT_FALSE(alpha.LoadBitmap(u"/nonexistent/file.png"));
    EXPECT_EQ(alpha.GetWidth(), 4) << "a failed load keeps the old image";
    EXPECT_FALSE(alpha.LoadBitmap(nullptr));
}

TEST(BitmapIOS, WhiteIsZeroImagesAreStoredInverted) {
    NxBitmapIOS whiteZero, blackZero;
    ASSERT_TRUE(whiteZero.LoadBitmap(FixturePath("bilevel_miniswhite.tif").c_str()));
    ASSERT_TRUE(blackZero.LoadBitmap(FixturePath("bilevel_minisblack.tif").c_str()));
    const unsigned char stored[] = {0xF0, 0x40, 0x0F, 0xC0};
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 2; ++i) {
            // The expected table packs 2 bytes per row, while the stored rows are padded to 4,
            // hence the two different strides.
            EXPECT_EQ(Pixels(blackZero)[row * 4 + i], stored[row * 2 + i]);
            // The cast drops the high bits that ~ sets when it promotes the byte to int.
            EXPECT_EQ(Pixels(whiteZero)[row * 4 + i], static_cast<unsigned char>(~stored[row * 2 + i]));
        }
}

TEST(BitmapIOS, RecordsOnlyForHonestImages) {
    NxBitmapIOS b;
    ASSERT_TRUE(b.CreateBitmap(4, 4, 1, 8, nullptr));
    std::vector<unsigned char> image(b.GetBmpImage(), b.GetBmpImage() + b.GetBmpImageSize());
    auto record = NxBitmapIOS::newBitmapFromOrgBitmap(image.data(), image.size());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->bmWidth, 4);
    // The record points into the caller's buffer, so that buffer must outlive any use of bmBits.
    EXPECT_EQ(record->bmBits, image.data() + 1078);
    EXPECT_FALSE(NxBitmapIOS::newBitmapFromOrgBitmap(nullptr, 100));
    // The full size is 1078 + 4 * 4 = 1094 bytes; one byte less no longer holds the last row.
    EXPECT_FALSE(NxBitmapIOS::newBitmapFromOrgBitmap(image.data(), image.size() - 1));
    // At 64 rows the header claims 1078 + 64 * 4 = 1334 bytes, more than the 1094 supplied.
    image[22] = 0x40;  // height 64
    EXPECT_FALSE(NxBitmapIOS::newBitmapFromOrgBitmap(image.data(), image.size()));

    // Negative heights (top-down files) give a positive record height.
    ByteArray topDown = BitmapDataToBMPFileFormat24(nullptr, 2, 3, 0);
    const int32_t minus3 = -3;
    // The height field is a signed 32-bit value at offset 22; overwriting it leaves the pixel data
    // and its size as they were for 3 rows.
    std::memcpy(topDown.get() + 22, &minus3, 4);
    record = NxBitmapIOS::newBitmapFromOrgBitmap(topDown.get(), BmpFileSize(topDown.get()));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->bmHeight, 3);
}

TEST(BitmapIOS, AssignmentCopiesTheImage) {
    NxBitmapIOS source, target, empty;
    const unsigned char bits[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(source.CreateBitmap(2, 1, 1, 32, bits));
    target = source;
    // A shared buffer would make the later byte comparison pass without any copy having been made.
    ASSERT_NE(target.GetBmpImage(), source.GetBmpImage());
    EXPECT_EQ(target.GetBmpImageSize(), source.GetBmpImageSize());
    EXPECT_EQ(std::memcmp(Pixels(target), bits, 8), 0);
    tagBITMAP bm{};
    target.GetBitmap(&bm);
    EXPECT_EQ(bm.bmBits, Pixels(target)) << "the record points into the copy";
    target = empty;
    EXPECT_EQ(target.GetWidth(), 2) << "an empty source changes nothing";
    target.deleteAllBitmaps();
    EXPECT_EQ(target.GetWidth(), 0);
}

TEST(BitmapBridge, LoadCopyAndCreate) {
    const std::string path = std::string(NUVEX_FIXTURES_DIR) + "/image/palette.gif";
    auto loaded = LoadBitmapIOS(path.c_str());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetWidth(), 4);
    EXPECT_FALSE(LoadBitmapIOS("/nonexistent.gif"));
    EXPECT_FALSE(LoadBitmapIOS(nullptr));

    NxBitmap wrapper;
    ASSERT_TRUE(wrapper.CreateBitmap(3, 3, 1, 24, nullptr));
    unsigned size = 99;
    ByteArray copy = CBitmapToBMPFileFormatIOS(&wrapper, &size);
    ASSERT_TRUE(copy);
    // Three 24-bit pixels take 9 bytes, padded to 12, and three rows make 36.
    EXPECT_EQ(size, 54u + 36u);
    BmpHeader h;
    EXPECT_TRUE(ReadBmpHeader(copy.get(), size, h));
    NxBitmap none;
    EXPECT_FALSE(CBitmapToBMPFileFormatIOS(&none, &size));
    // A failed copy also resets the size, so the 90 from the earlier success does not linger.
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(CBitmapToBMPFileFormatIOS(nullptr, nullptr));

    // The fields in order start with header size 40, width 5, height 2, one plane and 1 bit per
    // pixel.
    tagBITMAPINFOHEADER header{40, 5, 2, 1, 1, 0, 0, 0, 0, 0, 0};
    auto dib = CreateDIBitmap(&header, 0, nullptr, nullptr, 0);
    ASSERT_TRUE(dib);
    tagBITMAP bm{};
    dib->GetBitmap(&bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(bm.bmWidth, 5);
    header.biBitCount = 16;
    EXPECT_FALSE(CreateDIBitmap(&header, 0, nullptr, nullptr, 0));
    EXPECT_FALSE(CreateDIBitmap(nullptr, 0, nullptr, nullptr, 0));
}

TEST(BitmapIOS, LoadsBuiltInBitmapsByResourceNumber)
{
    const std::u16string dir16 = FixturePath("");
    const std::string dir(dir16.begin(), dir16.end());
    // An empty fixture name yields the directory with its trailing slash. The slash is dropped
    // here but kept in dir, where the next line joins a file name to it.
    InitQEKdata(dir.substr(0, dir.size() - 1));
    AddExtRes(11001, dir + "alpha.png");
    NxBitmapIOS merge;
    ASSERT_TRUE(merge.LoadBitmap(11001u));
    EXPECT_EQ(merge.GetWidth(), 4);
    NxBitmap missing;
    EXPECT_FALSE(missing.LoadBitmap(3000u)) << "no NxBrush.bmp among the fixtures";
}
