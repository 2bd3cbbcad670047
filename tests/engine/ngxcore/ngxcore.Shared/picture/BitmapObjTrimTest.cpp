// Crops in the trimming mode, moves of a trimmed picture and quarter turns
// that keep showing the same pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "PictureTestSupport.h"
#include "image/bitmap/BmpBytes.h"
#include "image/bitmap/CBit_map.h"
#include "image/bitmap/CRotatableBitmap.h"
#include "picture/CBitmapObj.h"

namespace ngxcore {
namespace {

// A 24-bit BMP of w x h whose pixel (x, y), counted from the top, is unique.
std::vector<unsigned char> BitmapObjTrimMakeBmp(int w, int h) {
    const uint32_t stride = (w * 3 + 3) & ~3u, size = 54 + stride * h;
    std::vector<unsigned char> b(size, 0);
    bmpbytes::PutBmp24Headers(b.data(), w, h, size, stride * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // BMP rows are stored from the bottom up, so row 0 from the top is the last one: in a
            // 200 x 100 picture with 600-byte rows, pixel (0, 0) sits at 54 + 99 * 600 = 59454.
            unsigned char* p = b.data() + 54 + (h - 1 - y) * stride + 3 * x;
            // The column is split over two channels and the row takes the third, so colours stay
            // unique for heights up to 256.
            p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x >> 8);
        }
    return b;
}

using Pixel = std::array<unsigned char, 3>;

// The pixels of a rectangle of a 24-bit BMP, counted from the top row.
std::vector<Pixel> Pixels(const unsigned char* bmp, const CRect& r) {
    // Works only for a 24-bit BMP with a positive height, meaning rows stored bottom-up; the
    // rectangle must lie inside the picture, as it is not checked.
    const int w = bmpbytes::S32(bmp + 18), h = bmpbytes::S32(bmp + 22);
    const uint32_t stride = (w * 3 + 3) & ~3u;
    std::vector<Pixel> out;
    for (int64_t y = r.top; y < r.bottom; ++y)
        for (int64_t x = r.left; x < r.right; ++x) {
            const unsigned char* p = bmp + 54 + (h - 1 - y) * stride + 3 * x;
            out.push_back({p[0], p[1], p[2]});
        }
    // Sorting drops the positions, so a picture and its turned copy compare equal when they show
    // the same pixels. Orientation has to be checked separately.
    std::sort(out.begin(), out.end());
    return out;
}

std::unique_ptr<CBitmapObj> Picture(int w, int h, const CRect& at) {
    auto o = std::make_unique<CBitmapObj>(at, 0);
    const auto bmp = BitmapObjTrimMakeBmp(w, h);
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns one.
    EXPECT_TRUE(o->SetImageBytes(bmp.data(), uint32_t(bmp.size()), false, false));
    // Placed after loading, so the object ends up on the wanted rectangle whatever size the
    // loading gave it.
    o->MoveTo(tagRECT(at));
    return o;
}

TEST(PictureTrim, DraggingHandleFourCropsAndClamps) {
    struct Case {
        int64_t x;
        CRect position;
    } cases[] = {
        {100, CRect(100, 0, 400, 200)},
        {-100, CRect(0, 0, 400, 200)},   // stops at the whole image's left edge
        {450, CRect(350, 0, 400, 200)},  // past the right edge: 50 units are left
    };
    for (const Case& c : cases) {
        auto o = Picture(200, 100, CRect(0, 0, 400, 200));
        // Handle 4 is the left edge. The image is drawn at two units per pixel, so dragging it to
        // x = 100 cuts off 50 pixel columns.
        EXPECT_TRUE(o->MoveHandleTo(nullptr, 4, tagPOINT{c.x, 100}, INxObj::SelectPoint, false));
        EXPECT_TRUE(o->m_bTrimming);
        EXPECT_EQ(o->GetPosition(), c.position) << c.x;
        EXPECT_EQ(o->m_untrimmedPosition, CRect(0, 0, 400, 200));
        if (c.x == 100) {
            EXPECT_EQ(o->m_rcTrimming, CRect(50, 0, 200, 100));
        }
        // The position must equal the one computed back from the trimming rectangle, so pixels and
        // object units agree after the clamping as well.
        EXPECT_EQ(o->GetPosition(), o->GetTrimPos());
    }
}

TEST(PictureTrim, MovesKeepTheTrimmedPart) {
    auto o = Picture(200, 100, CRect(0, 0, 400, 200));
    o->m_bTrimming = true;
    o->m_rcTrimming = CRect(0, 0, 100, 100);
    o->MoveTo(tagRECT{0, 0, 50, 50});
    EXPECT_EQ(o->GetPosition(), CRect(0, 0, 50, 50));
    // MoveTo places the visible part. Its 100 pixels now take 50 units, so the whole 200 x 100
    // image shrinks to 100 x 50 units around it while the trimming in pixels stays.
    EXPECT_EQ(o->m_untrimmedPosition, CRect(0, 0, 100, 50));
    EXPECT_EQ(o->m_rcTrimming, CRect(0, 0, 100, 100));
    o->MoveTo(10, 20);
    EXPECT_EQ(o->GetPosition(), CRect(10, 20, 60, 70));
    // A plain move shifts the visible and the whole rectangle by the same amount.
    EXPECT_EQ(o->m_untrimmedPosition, CRect(10, 20, 110, 70));
    EXPECT_EQ(o->GetHandleCursor(4, INxObj::SelectPoint), 62);
}

TEST(PictureTrim, AQuarterTurnShowsTheSamePixels) {
    auto o = Picture(200, 100, CRect(0, 0, 400, 200));
    o->m_bTrimming = true;
    o->m_rcTrimming = CRect(0, 0, 100, 100);
    // The trimming fields were set directly, so the object still covers the whole image; this
    // brings it to the visible part before the turn.
    o->MoveTo(tagRECT(o->GetTrimPos()));
    const auto before = Pixels(o->m_pBmp.get(), o->m_rcTrimming);
    const CRect centre = o->GetPosition();
    ASSERT_TRUE(o->Rotate(90));
    EXPECT_EQ(o->GetDataSize().cx, 100);
    EXPECT_EQ(o->GetDataSize().cy, 200);
    // Turned clockwise, the left half of the 200 x 100 image becomes the top half of a 100 x 200
    // one, which happens to have the same coordinates.
    EXPECT_EQ(o->m_rcTrimming, CRect(0, 0, 100, 100));
    EXPECT_EQ(Pixels(o->m_pBmp.get(), o->m_rcTrimming), before);
    EXPECT_EQ(o->GetPosition(), o->GetTrimPos());
    // Comparing left + right checks that the centre stays put without halving and its rounding.
    EXPECT_EQ(o->GetPosition().left + o->GetPosition().right, centre.left + centre.right);
    EXPECT_EQ(o->GetPosition().right - o->GetPosition().left, centre.bottom - centre.top);
    uint32_t n = 0;
    o->GetStoredBytes(n);
    EXPECT_EQ(n, BitmapObjTrimMakeBmp(200, 100).size()) << "the stored bytes stay at angle 0";

    // 135 degrees is refused and the angle already reached is kept.
    EXPECT_FALSE(o->Rotate(90 + 45)) << "only quarter turns";
    EXPECT_EQ(o->GetObjectAngle(), 90);
}

// A 16-bit picture turns with its pixels, as the same picture at 24 bits
// does, and comes back whole when turned back.
TEST(PictureTrim, ASixteenBitPictureTurnsWithItsPixels) {
    const int w = 3, h = 5;
    uint32_t stride = 0;
    std::vector<unsigned char> bmp = picture_test::BlankBmp(w, h, 16, stride);
    // Gives each pixel its own value, with five bits per channel: pixel (0, 0) becomes 1 << 10 | 1
    // << 5 | 7 = 1063. Here y counts the stored rows, so it starts at the bottom.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bmpbytes::PutU16(&bmp[54 + y * stride + 2 * x], (x + 1) << 10 | (y + 1) << 5 | 7);
    const ByteArray wide = CBit_map::Transform24Bitmap(bmp.data());
    ASSERT_TRUE(wide);
    for (int angle : {90, 180, 270}) {
        CBitmapObj o(CRect(0, 0, 2 * w, 2 * h), 0);
        ASSERT_TRUE(o.SetImageBytes(bmp.data(), uint32_t(bmp.size()), false, false));
        ASSERT_TRUE(o.Rotate(angle));
        // Each angle turns a fresh copy, so the 24-bit reference starts unturned every time.
        ByteArray expected(new unsigned char[bmpbytes::U32(wide.get() + 2)]);
        std::memcpy(expected.get(), wide.get(), bmpbytes::U32(wide.get() + 2));
        expected = CRotatableBitmap::RotateBMP(expected, angle, 0);
        ASSERT_TRUE(expected);
        const ByteArray shown = CBit_map::Transform24Bitmap(o.m_pBmp.get());
        ASSERT_TRUE(shown);
        const CRect all(0, 0, bmpbytes::S32(shown.get() + 18), bmpbytes::S32(shown.get() + 22));
        EXPECT_EQ(Pixels(shown.get(), all), Pixels(expected.get(), all)) << angle;
        // The comparison above ignores positions; the top left pixel shows that the turn went the
        // right way, since each angle brings another corner there.
        EXPECT_EQ(Pixels(shown.get(), CRect(0, 0, 1, 1)), Pixels(expected.get(), CRect(0, 0, 1, 1))) << angle;
        // The angle is a target and not a step, so 0 undoes any of the three turns. The pixel data
        // must then match byte for byte, row padding included.
        ASSERT_TRUE(o.Rotate(0));
        EXPECT_EQ(0, std::memcmp(o.m_pBmp.get() + 54, bmp.data() + 54, stride * h)) << angle;
    }
}

TEST(PictureTrim, AMetafileTurnsOnlyItsRectangles) {
    std::vector<unsigned char> emf(88, 0);
    emf[0] = 1;
    emf[4] = 88;
    emf[40] = ' ', emf[41] = 'E', emf[42] = 'M', emf[43] = 'F';
    CBitmapObj o(CRect(0, 0, 400, 200), 0);
    ASSERT_TRUE(o.SetImageBytes(emf.data(), uint32_t(emf.size()), false, false));
    EXPECT_TRUE(o.Rotate(90));
    // The rectangle turns about its centre (200, 100): 400 x 200 becomes 200 x 400, which puts the
    // top at -100. The metafile bytes stay as they were.
    EXPECT_EQ(o.GetPosition(), CRect(100, -100, 300, 300));
    EXPECT_TRUE(std::equal(emf.begin(), emf.end(), o.m_pBmp.get()));
    EXPECT_NE(o.GetHandleCursor(4, INxObj::SelectPoint), 62);
}

// Select mode 2 crops only a BMP; a metafile or an empty picture shows the
// handles of the normal mode there, since dragging them scales it.
TEST(PictureTrim, OnlyABmpDrawsCropHandles) {
    std::vector<unsigned char> emf(88, 0);
    emf[0] = 1;
    emf[4] = 88;
    emf[40] = ' ', emf[41] = 'E', emf[42] = 'M', emf[43] = 'F';
    const auto bmp = BitmapObjTrimMakeBmp(4, 2);
    struct Case {
        const char* kind;
        const std::vector<unsigned char>* bytes;
        bool crops;
    } cases[] = {{"bmp", &bmp, true}, {"emf", &emf, false}, {"empty", nullptr, false}};
    for (const Case& c : cases) {
        CBitmapObj o(CRect(20, 20, 120, 80), 0);
        if (c.bytes) {
            ASSERT_TRUE(o.SetImageBytes(c.bytes->data(), uint32_t(c.bytes->size()), false, false));
        }
        o.MoveTo(tagRECT{20, 20, 120, 80});
        // Draws the handles either through the object's own method or through the base class
        // version, called by its qualified name to bypass the override. Different pixels mean that
        // crop handles were drawn.
        auto handles = [&](bool own) {
            return picture_test::DrawnPixels(140, 100, [&](NxCanvas& canvas) {
                own ? o.DrawHandle(&canvas, INxObj::SelectPoint, 0)
                    : o.CNxObj::DrawHandle(&canvas, INxObj::SelectPoint, 0);
            });
        };
        EXPECT_EQ(handles(true) != handles(false), c.crops) << c.kind;
    }
}

TEST(PictureTrim, ProportionalMapping) {
    // Maps the third rectangle from the first frame into the second: going from 100 to 50 units
    // halves the coordinates, so 10..20 becomes 5..10.
    EXPECT_EQ(
        CImageObj::ResizeTogetherSameRatio(CRect(0, 0, 100, 100), CRect(0, 0, 50, 50), CRect(10, 10, 20, 20)),
        CRect(5, 5, 10, 10));
    // A source frame without width has no ratio to scale by, so the first rectangle comes back
    // unchanged.
    EXPECT_EQ(
        CImageObj::ResizeTogetherSameRatio(CRect(5, 5, 5, 9), CRect(0, 0, 50, 50), CRect(10, 10, 20, 20)),
        CRect(5, 5, 5, 9));
    // Offsets before the frame's corner map as exactly as those after it, and
    // their halves round up the same way.
    EXPECT_EQ(
        CImageObj::ResizeTogetherSameRatio(CRect(0, 50, 200, 100), CRect(0, 0, 200, 50), CRect(0, 0, 200, 100)),
        CRect(0, -50, 200, 50));
    // Halves round towards the larger number on both sides of zero: -1.5 becomes -1, 0.5 becomes 1
    // and 1.5 becomes 2.
    EXPECT_EQ(CImageObj::ResizeTogetherSameRatio(CRect(0, 0, 100, 100), CRect(0, 0, 50, 50), CRect(-3, -4, 1, 3)),
              CRect(-1, -2, 1, 2));

    // So a picture cropped at its top keeps its visible part where it is put.
    std::vector<unsigned char> bmp = BitmapObjTrimMakeBmp(200, 100);
    CBitmapObj cropped(CRect(0, 0, 400, 200), 0);
    ASSERT_TRUE(cropped.SetImageBytes(bmp.data(), uint32_t(bmp.size()), false, false));
    cropped.m_untrimmedPosition = CRect(0, 0, 400, 200);
    cropped.m_rcTrimming = CRect(0, 0, 200, 100);
    cropped.m_rect = cropped.m_untrimmedPosition;
    // Handle 2 is the top edge. Dragged to y = 100 at two units per pixel, it cuts off the upper
    // 50 pixel rows.
    ASSERT_TRUE(cropped.MoveHandleTo(nullptr, 2, tagPOINT{0, 100}, INxObj::SelectPoint, false));
    EXPECT_EQ(cropped.m_rcTrimming, CRect(0, 50, 200, 100));
    EXPECT_TRUE(cropped.MoveTo(CRect(0, 0, 200, 50)));
    // The visible 400 x 100 units shrink to 200 x 50, so the whole image becomes 200 x 100. Its
    // hidden upper half lies above the visible part, hence the top at -50.
    EXPECT_EQ(cropped.m_untrimmedPosition, CRect(0, -50, 200, 50));
    EXPECT_EQ(cropped.GetTrimPos(), CRect(0, 0, 200, 50));

    // The base's own answers: turns relative to the stored angle, the whole
    // source name, the printer resolution outside a document.
    CImageObj base(CRect(100, 100, 300, 150));
    // Asking for the angle the object already has changes nothing and reports false.
    EXPECT_FALSE(base.Rotate(0));
    EXPECT_EQ(base.m_rect, CRect(100, 100, 300, 150));
    EXPECT_TRUE(base.Rotate(90));
    // The centre (200, 125) is kept while 200 x 50 becomes 50 x 200: 200 - 25 = 175 and 125 - 100
    // = 25.
    EXPECT_EQ(base.m_rect, CRect(175, 25, 225, 225));
    base.m_originalName = u"/pictures/cat.png";
    std::u16string name;
    EXPECT_EQ(base.QueryObject(25, 0, reinterpret_cast<int64_t>(&name)), 1);
    EXPECT_EQ(name, u"/pictures/cat.png");
    EXPECT_EQ(base.QueryObject(22, 0, 0), 85);
    EXPECT_EQ(base.GetPrinterDPI(), CSize(360, 360));
}

}  // namespace
}  // namespace ngxcore
