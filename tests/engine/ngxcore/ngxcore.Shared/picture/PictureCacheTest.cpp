// Pictures that share the engine's picture cache: a print image drawn after
// a change of settings and back is the same as before, and neither other
// bytes nor other settings ever draw an image kept for something else.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "canvas/CanvasPrintSettings.h"
#include "canvas/NxCanvas.h"
#include "document/Ngx.h"
#include "picture/CBitmapObj.h"
#include "picture/PictureCache.h"

namespace ngxcore {
namespace {

constexpr int kCachePixelsX = 60, kCachePixelsY = 40;
constexpr int kCacheWidth = kCachePixelsX * 2, kCacheHeight = kCachePixelsY * 2;

// A colour gradient as PNG bytes, so the picture is decoded on the way in;
// mark puts one different pixel block in the middle.
std::vector<unsigned char> CachePng(bool mark) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kCachePixelsX, kCachePixelsY);
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < kCachePixelsY; ++y)
        for (int x = 0; x < kCachePixelsX; ++x) {
            uint32_t c = uint32_t(x * 4) << 16 | uint32_t(y * 6) << 8 | uint32_t((x * y) & 255);
            if (mark && x >= 28 && x < 32 && y >= 18 && y < 22) c = 0x10E040;
            reinterpret_cast<uint32_t*>(data + y * cairo_image_surface_get_stride(s))[x] = c;
        }
    cairo_surface_mark_dirty(s);
    std::vector<unsigned char> png;
    cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* bytes, unsigned int length) {
            auto* out = static_cast<std::vector<unsigned char>*>(closure);
            out->insert(out->end(), bytes, bytes + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    cairo_surface_destroy(s);
    return png;
}

class CachedPicture : public ::testing::Test {
protected:
    void SetUp() override {
        PictureCache::Clear();
        g_bInitNgx = true;
        tagCanvasPrintSettings s;
        s.width = kCacheWidth;
        s.height = kCacheHeight;
        s.resolutionX = s.resolutionY = 720;
        s.monochrome = false;
        ASSERT_TRUE(canvas.CreateCanvas(u"", u"printer", s));
        g_bInitNgx = false;
    }
    void TearDown() override { PictureCache::Clear(); }

    std::unique_ptr<CBitmapObj> Picture(const std::vector<unsigned char>& png, int effect) {
        auto o = std::make_unique<CBitmapObj>(CRect(0, 0, kCacheWidth, kCacheHeight), 0);
        _BitmapProperty p;
        p.imageName = u"cache.png";
        p.pImageData = const_cast<unsigned char*>(png.data());
        p.imageSize = uint32_t(png.size());
        p.bChangeImage = true;
        p.effect = effect;
        o->SetProperties(p);
        o->MoveTo(tagRECT{0, 0, kCacheWidth, kCacheHeight});
        return o;
    }
    // Changes settings the way the image panel does; a picture outside a
    // document takes its bytes with every change.
    void Change(CBitmapObj& o, int effect, int brightness = 50, uint16_t threshold = 128) {
        _BitmapProperty p;
        o.GetProperties(p);
        std::vector<unsigned char> bytes(p.imageSize);
        p.pImageData = bytes.data();
        o.GetProperties(p);
        ASSERT_FALSE(bytes.empty());
        p.effect = effect;
        p.nBrightness = brightness;
        p.nBinaryPoint = threshold;
        o.SetProperties(p);
    }
    // The print image of the picture on a white page.
    std::vector<unsigned char> Print(CBitmapObj& o) {
        canvas.FillSolidRect(CRect(0, 0, kCacheWidth, kCacheHeight), 0xFFFFFF);
        o.Draw(&canvas, INxObj::Print);
        cairo_surface_t* image = canvas.GetPrintingImage();
        EXPECT_NE(image, nullptr);
        if (!image) return {};
        const unsigned char* d = cairo_image_surface_get_data(image);
        std::vector<unsigned char> bytes(
            d, d + size_t(cairo_image_surface_get_stride(image)) * cairo_image_surface_get_height(image));
        cairo_surface_destroy(image);
        return bytes;
    }
    // What a picture of these bytes and settings prints with nothing kept.
    std::vector<unsigned char> Fresh(const std::vector<unsigned char>& png, int effect, int brightness = 50,
                                     uint16_t threshold = 128) {
        PictureCache::Clear();
        auto o = Picture(png, 0);
        Change(*o, effect, brightness, threshold);
        return Print(*o);
    }

    NxCanvas canvas;
};

TEST_F(CachedPicture, PrintImageIsTheSameAfterAChangeOfEffectAndBack) {
    const auto png = CachePng(false);
    auto o = Picture(png, 3);
    const auto sepia = Print(*o);
    ASSERT_FALSE(sepia.empty());
    EXPECT_EQ(Print(*o), sepia) << "drawn again";

    Change(*o, 4);
    const auto inverted = Print(*o);
    EXPECT_NE(inverted, sepia);
    Change(*o, 3);
    EXPECT_EQ(Print(*o), sepia) << "sepia again, from the cache";
    Change(*o, 3, 80);
    EXPECT_NE(Print(*o), sepia) << "brightness is part of what is kept";
    Change(*o, 3);
    EXPECT_EQ(Print(*o), sepia);

    EXPECT_EQ(inverted, Fresh(png, 4));
    EXPECT_EQ(sepia, Fresh(png, 3)) << "the cache adds nothing to the pixels";
}

TEST_F(CachedPicture, OtherBytesOrSettingsNeverDrawAKeptImage) {
    const auto plain = CachePng(false), marked = CachePng(true);
    const auto plainGrey = Fresh(plain, 2), markedGrey = Fresh(marked, 2);
    ASSERT_NE(plainGrey, markedGrey);
    PictureCache::Clear();

    auto first = Picture(plain, 2);
    EXPECT_EQ(Print(*first), plainGrey);
    auto second = Picture(marked, 2);
    EXPECT_EQ(Print(*second), markedGrey) << "one changed block of pixels is another picture";
    auto third = Picture(plain, 4);
    EXPECT_EQ(Print(*third), Fresh(plain, 4));

    // The monochrome effect keeps its settings in the key.
    const auto dark = Fresh(plain, 1, 50, 60), light = Fresh(plain, 1, 50, 200);
    ASSERT_NE(dark, light);
    PictureCache::Clear();
    auto mono = Picture(plain, 0);
    Change(*mono, 1, 50, 60);
    EXPECT_EQ(Print(*mono), dark);
    auto other = Picture(plain, 0);
    Change(*other, 1, 50, 200);
    EXPECT_EQ(Print(*other), light);
}

// A picture's image is known by the fingerprint taken as the cache copied its
// decoded bytes, unless the image was turned since: a turned picture must
// never draw the pixels kept for the same bytes unturned.
TEST_F(CachedPicture, ATurnedPictureIsNotTakenForItsDecodedImage) {
    const auto png = CachePng(true);
    auto placed = [&](int angle) {
        auto o = std::make_unique<CBitmapObj>(CRect(0, 0, kCacheWidth, kCacheHeight), 0);
        o->m_nAngle = angle;
        EXPECT_TRUE(o->SetImageBytes(png.data(), uint32_t(png.size()), true, false));
        o->MoveTo(tagRECT{0, 0, kCacheWidth, kCacheHeight});
        o->m_effect = CBitmapObj::kEffectBase + 3;
        return o;
    };
    const auto turnedAlone = Print(*placed(180));
    PictureCache::Clear();
    const auto upright = Print(*placed(0));
    ASSERT_NE(upright, turnedAlone);
    EXPECT_EQ(Print(*placed(180)), turnedAlone) << "after the upright one, from its decoded copy";
    EXPECT_EQ(Print(*placed(0)), upright);
}

TEST_F(CachedPicture, TurnedDataIsNotDrawnAsTheUprightImage) {
    const auto png = CachePng(true);
    auto placed = [&]() {
        auto o = std::make_unique<CBitmapObj>(CRect(0, 0, kCacheWidth, kCacheHeight), 0);
        EXPECT_TRUE(o->SetImageBytes(png.data(), uint32_t(png.size()), true, false));
        o->MoveTo(tagRECT{0, 0, kCacheWidth, kCacheHeight});
        o->m_effect = CBitmapObj::kEffectBase + 3;
        return o;
    };
    auto turned = placed();
    ASSERT_TRUE(turned->RotateBMPdata(180, 0));
    const auto alone = Print(*turned);
    PictureCache::Clear();
    const auto upright = Print(*placed());
    ASSERT_NE(upright, alone);
    auto again = placed();
    ASSERT_TRUE(again->RotateBMPdata(180, 0));
    EXPECT_EQ(Print(*again), alone);
}

// Bytes that fail to decode change nothing a save writes; bytes that decode
// are drawn with the object's effect, never an effect copy of the image
// before.
TEST_F(CachedPicture, AnotherImageFromBytesReplacesAllOfTheOld) {
    const auto png = CachePng(false), marked = CachePng(true);
    auto o = Picture(png, 3);
    uint32_t before = 0;
    const unsigned char* was = o->GetStoredBytes(before);
    ASSERT_NE(was, nullptr);
    const std::vector<unsigned char> stored(was, was + before);
    unsigned char junk[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(o->MakeObjectFromBinary(u"broken.png", junk, int(sizeof junk)));
    uint32_t after = 0;
    const unsigned char* now = o->GetStoredBytes(after);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(now, now + after), stored);

    auto p = Picture(png, 3);
    ASSERT_NE(p->GetPrintColorBmp(), nullptr) << "the effect copy of the first image is made";
    ASSERT_TRUE(p->MakeObjectFromBinary(u"marked.png", const_cast<unsigned char*>(marked.data()),
                                        int(marked.size())));
    p->MoveTo(tagRECT{0, 0, kCacheWidth, kCacheHeight});
    const auto drawn = Print(*p);
    EXPECT_EQ(drawn, Fresh(marked, 3));
}

TEST(PictureCacheStore, KeepsWithinItsBudget) {
    PictureCache::Clear();
    const std::vector<unsigned char> block(PictureCache::kBudget / 4, 7);
    for (int i = 0; i < 12; ++i) {
        std::vector<unsigned char> source{uint8_t(i)};
        PictureCache::KeepDecoded(PictureFingerprint::Of(source.data(), 1), block.data(),
                                  uint32_t(block.size()));
        EXPECT_LE(PictureCache::KeptBytes(), PictureCache::kBudget);
    }
    uint32_t size = 0;
    const std::vector<unsigned char> last{11}, old{0};
    EXPECT_TRUE(PictureCache::DecodedCopy(PictureFingerprint::Of(last.data(), 1), size));
    EXPECT_EQ(size, block.size());
    EXPECT_FALSE(PictureCache::DecodedCopy(PictureFingerprint::Of(old.data(), 1), size))
        << "used longest ago";
    PictureCache::Clear();
    EXPECT_EQ(PictureCache::KeptBytes(), 0u);
}

}  // namespace
}  // namespace ngxcore
