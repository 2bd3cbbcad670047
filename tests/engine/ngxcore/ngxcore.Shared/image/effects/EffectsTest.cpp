// Colour effects, photo enhancement and monochrome conversion against a numpy
// re-implementation, and the edge cases of each.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "../bitmap/TestBmp.h"
#include "base/TextEncoding.h"
#include "image/bitmap/CBit_map.h"
#include "image/bitmap/CImportImage.h"
#include "image/effects/CMonoChrome.h"

namespace ngxcore {
namespace {

using namespace bmpbytes;

// Exercises the bitmap colour effects, the photo enhancement and the monochrome conversion from
// two sides. The photo test runs many settings on one decoded PNG, saves each result with a
// manifest line in a temporary folder, and lets a Python script judge the batch at the end. The
// remaining tests need no script: they compare small images built in memory, lookup tables and
// settings records with literal values, or with a second route through the same library. The
// effects change a bitmap in place, so a test that needs the original afterwards works on a copy.
struct TempDir {
    std::string path;
    TempDir() {
        // mkdtemp writes the chosen name over the X characters, so the template has to be a
        // writable array and not a pointer to a literal.
        char t[] = "/tmp/nuvex-effects-XXXXXX";
        path = mkdtemp(t);
    }
    // The folder goes with the object, so whatever reads the saved files has to finish before the
    // TempDir leaves its scope.
    ~TempDir() { std::filesystem::remove_all(path); }
};

// Decodes the fixture anew on every call and caches nothing, so each caller owns its bitmap and
// may alter it.
ByteArray Photo() {
    const std::u16string path = stringToU16string(NUVEX_FIXTURES_DIR "/image/photo.png", 0);
    CImportImage importer(path.c_str(), true);
    return importer.DoImport(true);
}

// Gives a separately owned bitmap, which keeps the source intact when an effect writes in place or
// Hokutosei releases what it was given.
ByteArray Copy(const unsigned char* bmp) {
    return CBit_map::Copy24BMP(bmp);
}

// A w x h 24-bit image of one colour (blue, green, red).
ByteArray Flat(int w, int h, unsigned char b, unsigned char g, unsigned char r) {
    // 54 bytes of headers, then rows rounded up to a multiple of four: w = 5 needs 15 bytes and
    // takes 18 / 4 * 4 = 16. The trailing () zeroes the buffer, so padding has a fixed value and
    // whole images can be compared with memcmp.
    ByteArray out(new unsigned char[54 + size_t((3 * w + 3) / 4 * 4) * h]());
    CBit_map::BMPHeaderTagMake(w, h, out.get());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = CBit_map::Read_graph_line(out.get(), y) + 3 * x;
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
    return out;
}

TEST(ImageEffects, PhotoMatchesTheReference) {
    ByteArray photo = Photo();
    ASSERT_TRUE(photo);
    // Offset 28 of a BMP holds the bits per pixel, and offset 2, used below, holds the file size
    // that says how many bytes to write.
    ASSERT_EQ(U16(photo.get() + 28), 24);
    TempDir dir;
    const std::string in = dir.path + "/photo.bmp";
    test::WriteBytes(in, photo.get(), U32(photo.get() + 2));
    std::ofstream manifest(dir.path + "/manifest");
    int n = 0;
    // ASSERT_TRUE returns from this lambda only. A null result is therefore reported and gets no
    // file or manifest line, while the settings after it still run.
    auto save = [&](const ByteArray& out, const std::string& op) {
        ASSERT_TRUE(out) << op;
        const std::string res = dir.path + "/out" + std::to_string(n++) + ".bmp";
        test::WriteBytes(res, out.get(), U32(out.get() + 2));
        manifest << op << " " << in << " " << res << "\n";
    };
    for (unsigned e : {36213u, 36214u, 36215u, 36211u}) {
        ByteArray img = Copy(photo.get());
        CBit_map::AddEffect(img.get(), e);
        save(img, "effect e=" + std::to_string(e));
    }
    // The contrast is kept as text so that the manifest carries exactly "2.0" or "0.5", and
    // std::stod gives the library the same number.
    const struct {
        unsigned e;
        int b;
        const char* c;
    } combos[] = {{36211, 40, "2.0"}, {36213, -30, "0.5"}, {36214, 0, "1.5"}, {36215, 10, "1.0"}};
    for (const auto& c : combos) {
        ByteArray img = Copy(photo.get());
        CBit_map::AddImageEffect(img.get(), c.e, c.b, std::stod(c.c));
        save(img, "image_effect e=" + std::to_string(c.e) + " b=" + std::to_string(c.b) + " c=" + c.c);
    }
    for (int preset = 0; preset <= 8; ++preset) {
        hokuto_st_tag p{};
        CBit_map::SetHokutoseiParam(preset, &p);
        // With true as its last argument Hokutosei releases the source and leaves src null, so
        // each preset needs its own copy.
        ByteArray src = Copy(photo.get());
        save(CBit_map::Hokutosei(src, &p, true), "hokutosei preset=" + std::to_string(preset));
        EXPECT_FALSE(src) << "released";
    }
    // Overrides the mid point type that preset 4 brings. The last argument is false here, so the
    // source has to survive the call.
    for (int type : {0, 2, 3}) {
        hokuto_st_tag p{};
        CBit_map::SetHokutoseiParam(4, &p);
        p.type = type;
        ByteArray src = Copy(photo.get());
        save(CBit_map::Hokutosei(src, &p, false), "hokutosei preset=4 type=" + std::to_string(type));
        EXPECT_TRUE(src) << "kept";
    }
    {
        hokuto_st_tag p{};
        CBit_map::SetHokutoseiParam(1, &p);
        p.sharpen = 1;
        ByteArray src = Copy(photo.get());
        // The weight in this text is written by hand, while the record holds whatever
        // SetHokutoseiParam put there; a change to the preset's weight has to be repeated here.
        save(CBit_map::Hokutosei(src, &p, false), "hokutosei preset=1 sharpen=1 weight=32");
    }
    // The panels are filled by position: kind first, dither third, then threshold, gamma, edge and
    // the blue, green and red weights. The text tells the reference the same settings, so number
    // and text must be edited together.
    const struct {
        tagIMGPANEL panel;
        std::string args;
    } monos[] = {
        {{3, 0, 1, 128, 100, 0, 11, 59, 30, 0, 0}, "kind=3 threshold=128"},
        {{3, 0, 1, 90, 200, 0, 20, 20, 60, 0, 0}, "kind=3 threshold=90 gamma=200 wb=20 wg=20 wr=60"},
        {{0, 0, 0, 128, 100, 0, 11, 59, 30, 0, 0}, "kind=0 dither=0"},
        {{0, 0, 1, 128, 100, 0, 11, 59, 30, 0, 0}, "kind=0 dither=1"},
        {{0, 0, 2, 128, 150, 0, 11, 59, 30, 0, 0}, "kind=0 dither=2 gamma=150"},
        {{0, 0, 1, 128, 100, 1, 11, 59, 30, 0, 0}, "kind=0 dither=1 edge=1"},
        {{2, 0, 1, 128, 100, 0, 11, 59, 30, 0, 0}, "kind=2"},
        {{1, 0, 1, 128, 100, 0, 11, 59, 30, 0, 0}, "kind=1"},
    };
    // The photo is passed without a copy, so a conversion that wrote into its source would spoil
    // the input of the panels after it.
    for (const auto& m : monos) {
        CMonoChrome mono(m.panel);
        save(mono.ExchangeToMonoChrome(photo.get()), "mono " + m.args);
    }
    // Closing flushes the buffered lines to disk; without it the script could read a manifest that
    // is cut short.
    manifest.close();
    std::string output;
    EXPECT_EQ(test::RunPython("effects_reference.py", dir.path + "/manifest", &output), 0) << output;
}

// The effect made while copying is the effect made on a copy, down to the
// row padding and bytes past the rows, whatever the depth.
// Effect, brightness and contrast settings of each effect route's tests.
struct EffectSetting {
    unsigned e;
    int b;
    double c;
};
// The third entry has brightness 0 and contrast 1.0, which change nothing by themselves, so it
// shows its effect alone.
constexpr EffectSetting combos[] = {
    {36211, 40, 2.0}, {36213, -30, 0.5}, {36214, 0, 1.0}, {36215, 10, 1.0}, {36214, 25, 1.5}};

TEST(ImageEffects, EffectCopyIsTheEffectOnACopy) {
    // At 24 bits a width of 5 gives 15 bytes and one of padding, while 8 gives 24 bytes and none.
    // At 8 bits the same widths give three padding bytes and none.
    for (int bits : {24, 32, 8})
        for (int width : {5, 8}) {
            std::vector<unsigned char> bmp = test::MakeBmp(width, 3, bits, uint32_t(bits * 31 + width));
            // Offset 10 holds where the pixels start, and 15 bytes on is the end of row 0's
            // pixels. A nonzero value there tells a copied padding byte from one that was merely
            // zeroed.
            if (bits == 24 && width == 5) bmp[U32(&bmp[10]) + 15] = 0x5A;  // a padding byte
            // The header is not updated for these three bytes, so only the size argument tells
            // ImageEffectCopy that they are there.
            bmp.insert(bmp.end(), {0x11, 0x22, 0x33});
            for (const auto& c : combos) {
                SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(width) + " wide, effect " +
                             std::to_string(c.e));
                std::vector<unsigned char> want = bmp;
                CBit_map::AddImageEffect(want.data(), c.e, c.b, c.c);
                ByteArray got = CBit_map::ImageEffectCopy(bmp.data(), uint32_t(bmp.size()), c.e, c.b, c.c);
                ASSERT_TRUE(got);
                // Compares the full length, headers included, so the copying route may not differ
                // from the in-place one even outside the pixels.
                EXPECT_EQ(std::vector<unsigned char>(got.get(), got.get() + bmp.size()), want);
            }
        }
    EXPECT_FALSE(CBit_map::ImageEffectCopy(nullptr, 10, 36214, 0, 1.0));
}

TEST(ImageEffects, EffectWordsAreTheEffectCopysPixels) {
    // Wide rows go eight pixels at a time where the processor can, and
    // their last pixels one by one.
    for (int width : {5, 8, 37}) {
        // Width 5 is too short for a group of eight, 8 is exactly one group, and 37 is four groups
        // with five pixels left over.
        std::vector<unsigned char> bmp = test::MakeBmp(width, 3, 24, uint32_t(width * 7));
        const uint32_t stride = (uint32_t(width) * 3 + 3) & ~3u, offset = U32(&bmp[10]);
        for (const auto& c : combos) {
            SCOPED_TRACE(std::to_string(width) + " wide, effect " + std::to_string(c.e));
            std::vector<unsigned char> want = bmp;
            CBit_map::AddImageEffect(want.data(), c.e, c.b, c.c);
            // The transparent colour is that of the effect's first pixel.
            const unsigned char* first = &want[offset];
            // Packs blue in the low byte, then green and red, under an opaque top byte. Taking the
            // colour from the expected image guarantees that at least one pixel has to come out
            // transparent.
            const uint32_t clear = 0xFF000000u | first[0] | uint32_t(first[1]) << 8 | uint32_t(first[2]) << 16;
            // No expected word can equal this filler, since a pixel has 0xFF on top and a
            // transparent one is 0. A word that was never written therefore fails.
            std::vector<uint32_t> words(size_t(width) * 3, 0xDEADBEEF);
            ASSERT_TRUE(CBit_map::ImageEffectWords(bmp.data(), uint32_t(bmp.size()), c.e, c.b, c.c, clear,
                                                   words.data()));
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < width; ++x) {
                    const unsigned char* p = &want[offset + y * stride + 3 * x];
                    const uint32_t pixel = 0xFF000000u | p[0] | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
                    // The words follow the stored row order with no flip, and without row padding:
                    // word y * width + x belongs to the pixel at y * stride + 3 * x.
                    EXPECT_EQ(words[size_t(y) * width + x], pixel == clear ? 0u : pixel) << x << "," << y;
                }
        }
    }
    // Other depths and rows past the end are not read.
    std::vector<uint32_t> words(64, 0);
    for (int bits : {8, 32}) {
        const std::vector<unsigned char> other = test::MakeBmp(4, 4, bits, 1);
        EXPECT_FALSE(CBit_map::ImageEffectWords(other.data(), uint32_t(other.size()), 36214, 0, 1.0, 0, words.data()));
    }
    // The bitmap itself is whole; only the size passed is one byte short, which is enough for the
    // last row to run past the end.
    const std::vector<unsigned char> cut = test::MakeBmp(4, 4, 24, 1);
    EXPECT_FALSE(CBit_map::ImageEffectWords(cut.data(), uint32_t(cut.size()) - 1, 36214, 0, 1.0, 0, words.data()));
    // Even one written pixel would show, because an opaque word is never 0 and the transparent
    // colour 0 passed above matches none.
    EXPECT_TRUE(std::all_of(words.begin(), words.end(), [](uint32_t w) { return w == 0; }));
}

TEST(ImageEffects, EdgeCases) {
    // The triples are ordered blue, green, red, so the first one is pure red.
    tagRGBTRIPLE red{0, 0, 255}, white{255, 255, 255}, grey{128, 128, 128};
    CBit_map::ChgGrayScale(&red);
    EXPECT_EQ(red.rgbtBlue, 76);
    EXPECT_EQ(red.rgbtRed, 76);
    tagRGBTRIPLE w2 = white;
    CBit_map::ChgGrayScale(&w2);
    EXPECT_EQ(w2.rgbtGreen, 255);
    CBit_map::ChgSepia(&white);
    EXPECT_EQ(white.rgbtBlue, 145);
    EXPECT_EQ(white.rgbtGreen, 200);
    EXPECT_EQ(white.rgbtRed, 240);
    // The sepia of a grey is white's scaled down and truncated: 145 x 128 / 255 = 72.8 gives 72,
    // and 240 x 128 / 255 = 120.5 gives 120.
    CBit_map::ChgSepia(&grey);
    EXPECT_EQ(grey.rgbtBlue, 72);
    EXPECT_EQ(grey.rgbtGreen, 100);
    EXPECT_EQ(grey.rgbtRed, 120);

    // Contrast 2.0 and 0.5 on single levels.
    const struct {
        double c;
        unsigned char in, out;
    } curve[] = {{2.0, 64, 32}, {2.0, 128, 128}, {2.0, 129, 129}, {2.0, 192, 224},
                 {2.0, 0, 0},   {0.5, 0, 35},    {0.5, 255, 244}};
    for (const auto& k : curve) {
        ByteArray img = Flat(1, 1, k.in, k.in, k.in);
        CBit_map::AddImageEffect(img.get(), 36211, 0, k.c);
        EXPECT_EQ(img[54], k.out) << k.c << " " << int(k.in);
    }
    ByteArray img = Flat(3, 2, 60, 120, 200);
    ByteArray same = Copy(img.get());
    CBit_map::AddImageEffect(img.get(), 36211, 0, 1.0);
    EXPECT_EQ(0, std::memcmp(img.get(), same.get(), U32(img.get() + 2)));
    CBit_map::AddImageEffect(img.get(), 36211, 200, 1.0);
    // 60 + 200 = 260 has to stop at 255 and not wrap to 4. Byte 58, checked next, is the second
    // pixel's green, where 120 + 200 overflows as well.
    EXPECT_EQ(img[54], 255);
    EXPECT_EQ(img[55 + 3], 255);

    // A paletted image changes its table only.
    auto pal = test::MakeBmp(4, 2, 8, 5);
    // An 8-bit image has 256 table entries of four bytes after its headers, so the pixel indices
    // start at 54 + 1024.
    const std::vector<unsigned char> pixels(pal.begin() + 54 + 1024, pal.end());
    CBit_map::AddEffect(pal.data(), 36215);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), pal.begin() + 54 + 1024));

    hokuto_st_tag p{};
    // A marker that no preset call may touch when its number is out of range; preset 0 then
    // replaces it, and p carries that preset into the flat picture below.
    p.curve = 12345;
    CBit_map::SetHokutoseiParam(9, &p);
    CBit_map::SetHokutoseiParam(-1, &p);
    EXPECT_EQ(p.curve, 12345);
    CBit_map::SetHokutoseiParam(0, &p);
    EXPECT_EQ(p.curve, 60);

    // A flat grey picture has no range to stretch: an unchanged copy.
    ByteArray flat = Flat(40, 40, 100, 100, 100);
    ByteArray out = CBit_map::Hokutosei(flat, &p, false);
    ASSERT_TRUE(out);
    EXPECT_EQ(0, std::memcmp(out.get(), flat.get(), U32(flat.get() + 2)));
    p.area_left = 80;
    p.area_width = 50;
    out = CBit_map::Hokutosei(flat, &p, false);
    // The area is in per cent: 80 + 50 passes 100, so the width is cut to 20, and Hokutosei writes
    // the cut back into the caller's record.
    EXPECT_EQ(p.area_width, 20);

    // An empty sample area gives no mean, so that mid point keeps the
    // picture; the half-range mid point needs no sample and still stretches
    // the full range, 50 becoming 127 x 49 / 125.
    ByteArray dim = Flat(2, 2, 50, 50, 50);
    hokuto_st_tag e{};
    CBit_map::SetHokutoseiParam(0, &e);
    e.area_height = 0;
    // With these two switched off, byte 54 shows the stretch alone: 127 x 49 / 125 = 49.8,
    // truncated to 49.
    e.use_curve = 0;
    e.gray_mode = 0;
    for (auto [type, level] : {std::pair{1, 50}, std::pair{3, 49}}) {
        e.type = type;
        out = CBit_map::Hokutosei(dim, &e, false);
        ASSERT_TRUE(out);
        EXPECT_EQ(out[54], level) << "mid point " << type;
    }

    // Weight 16 skips the sharpening rather than dividing by zero; other
    // sources than 24-bit images, and empty ones, are refused.
    ByteArray photo = Photo();
    hokuto_st_tag s{};
    CBit_map::SetHokutoseiParam(0, &s);
    s.sharpen = 1;
    s.sharpen_weight = 16;
    ByteArray plain = Copy(photo.get());
    ByteArray a = CBit_map::Hokutosei(plain, &s, false);
    s.sharpen = 0;
    ByteArray b = CBit_map::Hokutosei(plain, &s, false);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(0, std::memcmp(a.get(), b.get(), U32(a.get() + 2)));
    ByteArray b32 = test::ToArray(test::MakeBmp(4, 4, 32, 1));
    EXPECT_FALSE(CBit_map::Hokutosei(b32, &s, true));
    // A refused source stays with the caller even though release was asked for; only a successful
    // call takes it.
    EXPECT_TRUE(b32);
    ByteArray empty = Flat(1, 1, 0, 0, 0);
    // Offset 18 is the width. The buffer still holds one pixel, so a write to it can be detected
    // afterwards.
    PutU32(empty.get() + 18, 0);
    EXPECT_FALSE(CBit_map::Hokutosei(empty, &s, true));
    CBit_map::AddImageEffect(empty.get(), 36215, 0, 1.0);
    EXPECT_EQ(empty[54], 0) << "no pixel of an empty image is touched";
}

// The tone curves by their names: the shifted ones clamp at white, the
// photo curve lifts the shadows steeply.
TEST(ImageEffects, ToneCurveTables) {
    const struct {
        const unsigned char* table;
        int shift;
    } shifted[] = {{CBit_map::cal_table_20.data(), 20},
                   {CBit_map::cal_table_40.data(), 40},
                   {CBit_map::cal_table_60.data(), 60},
                   {CBit_map::cal_table_80.data(), 80}};
    for (const auto& t : shifted)
        for (int i = 0; i < 256; ++i) ASSERT_EQ(t.table[i], std::min(i + t.shift, 255)) << t.shift << " " << i;
    const int photo[][2] = {{0, 48}, {3, 100}, {5, 130}, {15, 165}, {128, 228}, {239, 252}, {240, 253}, {255, 255}};
    for (const auto& e : photo) EXPECT_EQ(CBit_map::cal_table[e[0]], e[1]) << e[0];
    // The spot values above pin single points; this only demands that the curve never falls
    // between them.
    for (int i = 1; i < 256; ++i) EXPECT_GE(CBit_map::cal_table[i], CBit_map::cal_table[i - 1]) << i;
}

// Starts from the library's defaults, so the colour weights, reverse and edge settings keep their
// default values unless a test changes them.
tagIMGPANEL Panel(int kind, int dither = 1, uint16_t threshold = 128, int gamma = 100) {
    tagIMGPANEL p = CMonoChrome::def_img_panel;
    p.operationKind = kind;
    p.ditherKind = dither;
    p.threshold = threshold;
    p.gamma = gamma;
    return p;
}

// Light pixels of a 1-bit result (a set bit selects colour entry 1).
int LightCount(const ByteArray& mono) {
    const int w = S32(mono.get() + 18), h = S32(mono.get() + 22);
    // Rows of 1-bit pixels are padded to 32 bits, so width 5 takes 4 bytes. The bits start at 62,
    // after two table entries, with the leftmost pixel in the top bit.
    const int S = (w + 31) / 32 * 4;
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) n += (mono[62 + y * S + x / 8] >> (7 - x % 8)) & 1;
    return n;
}

TEST(MonoChrome, EdgeCases) {
    ByteArray grey = Flat(4, 4, 128, 128, 128);
    ByteArray out = CMonoChrome(Panel(0)).ExchangeToMonoChrome(grey.get());
    ASSERT_TRUE(out);
    EXPECT_EQ(U16(out.get() + 28), 1);
    EXPECT_EQ(U32(out.get() + 10), 62u);
    EXPECT_EQ(LightCount(out), 8) << "half the mesh thresholds lie below 128";
    // Colour table black then white, swapped by reverse with the same bits.
    EXPECT_EQ(out[54], 0);
    EXPECT_EQ(out[58], 255);
    tagIMGPANEL rev = Panel(0);
    rev.reverse = 1;
    ByteArray reversed = CMonoChrome(rev).ExchangeToMonoChrome(grey.get());
    EXPECT_EQ(reversed[54], 255);
    EXPECT_EQ(reversed[58], 0);
    EXPECT_EQ(0, std::memcmp(reversed.get() + 62, out.get() + 62, 16));

    // The threshold is strict: level 128 at threshold 128 is dark and 129 is light. The weight
    // checks further down rely on this.
    EXPECT_EQ(LightCount(CMonoChrome(Panel(3, 1, 128)).ExchangeToMonoChrome(grey.get())), 0);
    ByteArray light = Flat(4, 4, 129, 129, 129);
    EXPECT_EQ(LightCount(CMonoChrome(Panel(3, 1, 128)).ExchangeToMonoChrome(light.get())), 16);

    ByteArray black = Flat(5, 5, 0, 0, 0);
    // Method 2 draws outlines, so a black area without an edge comes out entirely light.
    EXPECT_EQ(LightCount(CMonoChrome(Panel(2)).ExchangeToMonoChrome(black.get())), 25);
    ByteArray line = Flat(5, 5, 255, 255, 255);
    // Six bytes in is the third pixel, so this paints a black column at x = 2, which is bit 5 of
    // each result row.
    for (int y = 0; y < 5; ++y) std::memset(CBit_map::Read_graph_line(line.get(), y) + 6, 0, 3);
    ByteArray edges = CMonoChrome(Panel(2)).ExchangeToMonoChrome(line.get());
    for (int y = 0; y < 5; ++y) EXPECT_EQ((edges[62 + 4 * y] >> 5) & 1, 0) << "the line stays dark";

    ByteArray g1 = Flat(1, 1, 128, 128, 128);
    EXPECT_EQ(LightCount(CMonoChrome(Panel(1)).ExchangeToMonoChrome(g1.get())), 1);

    // Gamma 200 maps 128 to 64; weights 30/59/11 turn red into 76.
    ByteArray gamma = CMonoChrome::GetGamma(200);
    // 255 x (128 / 255) squared is 64.3, truncated to 64.
    EXPECT_EQ(gamma[128], 64);
    EXPECT_EQ(gamma[0], 0);
    EXPECT_FALSE(CMonoChrome::GetGamma(0));
    ByteArray at76 = Flat(1, 1, 0, 0, 255), green = Flat(1, 1, 0, 255, 0), blue = Flat(1, 1, 255, 0, 0);
    // Each pair of thresholds encloses one grey level: light at 75 and dark at 76 means exactly
    // 76. Green is pinned to 150 and blue to 28 in the same way.
    EXPECT_EQ(LightCount(CMonoChrome(Panel(3, 1, 75)).ExchangeToMonoChrome(at76.get())), 1);
    EXPECT_EQ(LightCount(CMonoChrome(Panel(3, 1, 76)).ExchangeToMonoChrome(at76.get())), 0);
    EXPECT_EQ(LightCount(CMonoChrome(Panel(3, 1, 149)).ExchangeToMonoChrome(green.get())), 1);
    EXPECT_EQ(LightCount(CMonoChrome(Panel(3, 1, 150)).ExchangeToMonoChrome(green.get())), 0);
    EXPECT_EQ(LightCount(CMonoChrome(Panel(3, 1, 27)).ExchangeToMonoChrome(blue.get())), 1);
    EXPECT_EQ(LightCount(CMonoChrome(Panel(3, 1, 28)).ExchangeToMonoChrome(blue.get())), 0);
    // Weights summing to 0 take the defaults rather than dividing by zero.
    tagIMGPANEL zero = Panel(3, 1, 75);
    zero.rgbconvProportionBlue = zero.rgbconvProportionGreen = zero.rgbconvProportionRed = 0;
    EXPECT_EQ(LightCount(CMonoChrome(zero).ExchangeToMonoChrome(at76.get())), 1);

    // A 32-bit source gives a 32-bit result keeping the fourth bytes.
    auto b32 = test::MakeBmp(3, 2, 32, 9);
    ByteArray r32 = CMonoChrome(Panel(3, 1, 128)).ExchangeToMonoChrome(b32.data());
    ASSERT_TRUE(r32);
    EXPECT_EQ(U16(r32.get() + 28), 32);
    // Three 32-bit pixels fill 12 bytes, so there is no padding and one index can walk both rows.
    for (int i = 0; i < 6; ++i) {
        const unsigned char* px = r32.get() + 54 + 4 * i;
        EXPECT_TRUE((px[0] == 0 && px[1] == 0 && px[2] == 0) ||
                    (px[0] == 255 && px[1] == 255 && px[2] == 255));
        EXPECT_EQ(px[3], b32[54 + 4 * i + 3]);
    }
    // 16-bit sources go through 24 bits, except for error diffusion, which
    // refuses them; paletted ones go through their table.
    const auto b16 = test::MakeBmp(5, 3, 16, 2);
    for (int method : {0, 2, 3}) EXPECT_TRUE(CMonoChrome(Panel(method)).ExchangeToMonoChrome(b16.data())) << method;
    EXPECT_FALSE(CMonoChrome(Panel(1)).ExchangeToMonoChrome(b16.data()));
    EXPECT_TRUE(CMonoChrome(Panel(1)).ExchangeToMonoChrome(test::MakeBmp(5, 3, 8, 2).data()));
    EXPECT_TRUE(CMonoChrome(Panel(1)).ExchangeToMonoChrome(test::MakeBmp(5, 3, 4, 2).data()));

    // Refused: 1-bit, compressed, empty and unknown methods.
    EXPECT_FALSE(CMonoChrome(Panel(0)).ExchangeToMonoChrome(test::MakeBmp(8, 2, 1, 2).data()));
    auto packed = test::MakeBmp(4, 2, 8, 2);
    // Offset 30 is the compression field, and 1 means run-length coded 8-bit pixels.
    PutU32(&packed[30], 1);
    EXPECT_FALSE(CMonoChrome(Panel(0)).ExchangeToMonoChrome(packed.data()));
    EXPECT_FALSE(CMonoChrome(Panel(7)).ExchangeToMonoChrome(grey.get()));
    EXPECT_FALSE(CMonoChrome(Panel(0)).ExchangeToMonoChrome(nullptr));
    auto lying = test::MakeBmp(4, 2, 24, 2);
    // Offset 22 is the height, so the header now claims 4000 rows where two are stored.
    PutU32(&lying[22], 4000);
    EXPECT_FALSE(CMonoChrome(Panel(0)).ExchangeToMonoChrome(lying.data())) << "rows past the recorded size";
}

TEST(MonoChrome, SettingsRecord) {
    tagIMGPANEL p{};
    // Nonzero markers in two fields that setting the defaults must leave alone and the check for
    // default status must ignore. The constructor does clear the first of them in the panel it
    // stores.
    p.rgbconvProportionReversed = 7;
    p.reserved = 9;
    CMonoChrome::SetDefValueToIMGPANEL(&p);
    EXPECT_TRUE(CMonoChrome::IsDefMonoStatus(&p));
    EXPECT_EQ(p.rgbconvProportionReversed, 7);
    EXPECT_EQ(p.reserved, 9);
    tagIMGPANEL q = p;
    q.threshold = 3;
    // With the default method a different threshold still counts as equal, whereas a different
    // gamma does not.
    EXPECT_TRUE(CMonoChrome::CompareIMGPANEL(&p, &q));
    q.gamma = 101;
    EXPECT_FALSE(CMonoChrome::CompareIMGPANEL(&p, &q));
    EXPECT_EQ(CMonoChrome(p).Panel().rgbconvProportionReversed, 0);

    // Every field set here except reverse is judged by the three policies. Clamping takes red from
    // 120 to 100, which leaves nothing of the hundred for green's 50; the default policy restores
    // 30, 59 and 11 together.
    tagIMGPANEL src = p;
    src.rgbconvProportionRed = 120;
    src.rgbconvProportionGreen = 50;
    src.rgbconvProportionBlue = 0;
    src.operationKind = 9;
    src.ditherKind = -1;
    src.gamma = 900;
    src.threshold = 300;
    src.ditherEdge = 2;
    src.reverse = 5;
    const struct {
        CMonoChrome::ValidateInvalidValueMethod how;
        int r, g, b, op, dither, gamma, threshold, edge;
    } cases[] = {{CMonoChrome::ValidateClamp, 100, 0, 0, 3, 0, 800, 255, 1},
                 {CMonoChrome::ValidateDefault, 30, 59, 11, 0, 1, 100, 128, 0},
                 {CMonoChrome::ValidateLeave, 1, 2, 3, 2, 2, 50, 77, 1}};
    for (const auto& c : cases) {
        // The target starts with valid values of its own, so leaving a field alone can be told
        // from resetting it.
        tagIMGPANEL dst = p;
        dst.rgbconvProportionRed = 1;
        dst.rgbconvProportionGreen = 2;
        dst.rgbconvProportionBlue = 3;
        dst.operationKind = 2;
        dst.ditherKind = 2;
        dst.gamma = 50;
        dst.threshold = 77;
        dst.ditherEdge = 1;
        CMonoChrome::ValidateSetIMGPANEL(dst, src, c.how);
        EXPECT_EQ(dst.rgbconvProportionRed, c.r) << c.how;
        EXPECT_EQ(dst.rgbconvProportionGreen, c.g) << c.how;
        EXPECT_EQ(dst.rgbconvProportionBlue, c.b) << c.how;
        EXPECT_EQ(dst.operationKind, c.op) << c.how;
        EXPECT_EQ(dst.ditherKind, c.dither) << c.how;
        EXPECT_EQ(dst.gamma, c.gamma) << c.how;
        EXPECT_EQ(dst.threshold, c.threshold) << c.how;
        EXPECT_EQ(dst.ditherEdge, c.edge) << c.how;
        EXPECT_EQ(dst.reverse, 0) << "reverse is never copied";
    }
    // 33 one-bit pixels need two 32-bit units, hence 8 bytes. Three 24-bit pixels take 9 bytes and
    // need 3 more to reach 12.
    EXPECT_EQ(CMonoChrome::GetLineByte(33, 1), 8);
    EXPECT_EQ(CMonoChrome::GetSabunByte(3, 24), 3);
}

}  // namespace
}  // namespace ngxcore
