// The enhanced and classic metafile players: mapping, objects and text,
// against libwmf's rendering where it has one, and their defence against
// lying files.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "../bitmap/TestBmp.h"
#include "CanvasSurface.h"
#include "image/bitmap/BmpBytes.h"
#include "image/bitmap/CBit_map.h"
#include "image/metafile/CEmf.h"
#include "image/metafile/CWmf.h"
#include "image/metafile/WmfText.h"
#include "document/Ngx.h"
#include "fonts/NxFontFamilies.h"
#include "fonts/NxFreeType.h"
#include "fonts/NxSystemFontsFC.h"

namespace ngxcore {
namespace {

using namespace bmpbytes;
using test::CanvasSurface;

struct TempDir {
    std::string path;
    TempDir() {
        char t[] = "/tmp/nuvex-metafile-XXXXXX";
        path = mkdtemp(t);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

std::vector<unsigned char> ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), {});
}

// The fixture folders, written once for the whole test program.
const std::string& WmfFolder() {
    static TempDir dir;
    static bool made = test::RunPython("make_wmf.py", dir.path, nullptr) == 0;
    EXPECT_TRUE(made);
    return dir.path;
}

const std::string& EmfFolder() {
    static TempDir dir;
#ifdef EMF_FIXTURE_WRITER
    static bool made = system((std::string(EMF_FIXTURE_WRITER) + " " + dir.path).c_str()) == 0;
    EXPECT_TRUE(made);
#endif
    return dir.path;
}

bool PlayEmf(CanvasSurface& s, const std::vector<unsigned char>& bytes, tagRECT rect) {
    CEmf emf(bytes.data(), int(bytes.size()));
    return emf.PlayEnhMetaFile(&s.canvas, rect);
}

bool PlayWmf(CanvasSurface& s, const std::vector<unsigned char>& bytes, tagRECT rect) {
    CWmf wmf(bytes.data(), unsigned(bytes.size()));
    return wmf.PlayMetaFile(&s.canvas, rect);
}

// Text needs the font catalogue, set up once as the engine does.
class FontEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        InstallSystemFontSource();
        Ngx::m_LangID = 0x409;
        NxFreeType::m_strDefFontE = u"DejaVu Sans";
        NxFreeType::m_strDefFontJ = u"Noto Sans CJK JP";
        if (!g_Fontfamily->IsLoad()) g_Fontfamily->Load("/nonexistent", "");
    }
};
const auto* const kFonts = ::testing::AddGlobalTestEnvironment(new FontEnvironment);

uint32_t Rgb(int r, int g, int b) {
    return uint32_t(r << 16 | g << 8 | b);
}

#ifdef EMF_FIXTURE_WRITER
TEST(EnhancedMetafile, BoundsMapOntoTheRectangle) {
    // rclBounds (10, 10, 110, 60) into (0, 0, 200, 100): the rectangle that
    // fills the bounds fills the canvas.
    const auto emf = ReadAll(EmfFolder() + "/bounds.emf");
    ASSERT_TRUE(CEmf::IsEmfFile(emf.data(), emf.size()));
    CanvasSurface s(200, 100);
    ASSERT_TRUE(PlayEmf(s, emf, tagRECT{0, 0, 200, 100}));
    for (auto [x, y] :
         {std::pair{1, 1}, std::pair{198, 1}, std::pair{1, 98}, std::pair{198, 98}, std::pair{100, 50}})
        EXPECT_TRUE(s.IsBlack(x, y)) << x << "," << y;
    const CRect frame = CEmf::GetRectFromEMF(emf.data(), emf.size());
    EXPECT_EQ(frame.right - frame.left, 2000);
    EXPECT_EQ(frame.bottom - frame.top, 1000);
}

TEST(EnhancedMetafile, WorldTransformDoublesAndWindowExtentScales) {
    // eM11 = eM22 = 2: the rectangle (0, 0, 50, 25) covers (0, 0, 100, 50).
    CanvasSurface world(200, 100);
    ASSERT_TRUE(PlayEmf(world, ReadAll(EmfFolder() + "/world.emf"), tagRECT{0, 0, 100, 50}));
    EXPECT_TRUE(world.IsBlack(75, 40));
    EXPECT_TRUE(world.IsBlack(5, 5));
    EXPECT_EQ(world.Pixel(110, 60), 0xFFFFFFu);
    // Window extent (100, 200) scaled by (1, 2, 3, 4) is (50, 150): the
    // rectangle (0, 0, 25, 75) covers half of each side.
    CanvasSurface scaled(100, 100);
    ASSERT_TRUE(PlayEmf(scaled, ReadAll(EmfFolder() + "/scale.emf"), tagRECT{0, 0, 100, 100}));
    EXPECT_TRUE(scaled.IsBlack(45, 45));
    EXPECT_EQ(scaled.Pixel(55, 55), 0xFFFFFFu);
    EXPECT_EQ(scaled.Pixel(45, 55), 0xFFFFFFu);
}

TEST(EnhancedMetafile, ShapesTextAndObjects) {
    CanvasSurface s(200, 200);
    ASSERT_TRUE(PlayEmf(s, ReadAll(EmfFolder() + "/shapes.emf"), tagRECT{0, 0, 200, 200}));
    EXPECT_EQ(s.Pixel(50, 50), Rgb(230, 20, 20)) << "ellipse in the red brush";
    EXPECT_EQ(s.Pixel(150, 70), Rgb(20, 40, 230)) << "triangle in the blue brush";
    EXPECT_EQ(s.Pixel(110, 15), 0xFFFFFFu);
    int ink = 0;
    for (int y = 115; y < 160; ++y)
        for (int x = 105; x < 170; ++x) ink += s.Pixel(x, y) != 0xFFFFFFu;
    EXPECT_GT(ink, 100) << "the text is drawn";
}
#endif

// A record built by hand: type, then 32-bit fields.
std::vector<unsigned char> EmfRecord(uint32_t type, std::vector<uint32_t> fields,
                                     std::vector<unsigned char> tail = {}) {
    std::vector<unsigned char> r(8 + 4 * fields.size());
    PutU32(&r[0], type);
    for (size_t i = 0; i < fields.size(); ++i) PutU32(&r[8 + 4 * i], fields[i]);
    r.insert(r.end(), tail.begin(), tail.end());
    while (r.size() % 4) r.push_back(0);
    PutU32(&r[4], uint32_t(r.size()));
    return r;
}

// A header whose bounds are (0, 0, w, h), then the records and an EOF.
std::vector<unsigned char> EmfOf(int w, int h, const std::vector<std::vector<unsigned char>>& records) {
    std::vector<unsigned char> out = EmfRecord(
        1,
        {0, 0, uint32_t(w), uint32_t(h), 0, 0, 100, 100, 0x464D4520, 0x10000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    for (const auto& r : records) out.insert(out.end(), r.begin(), r.end());
    const auto eof = EmfRecord(14, {0, 0, 20});
    out.insert(out.end(), eof.begin(), eof.end());
    PutU32(&out[48], uint32_t(out.size()));
    return out;
}

// A StretchDIBits record of a packed DIB to (x, y, w, h).
std::vector<unsigned char> StretchDib(const std::vector<unsigned char>& bmp, int x, int y, int w, int h) {
    const uint32_t offset = U32(&bmp[10]);
    const int sw = S32(&bmp[18]), sh = S32(&bmp[22]);
    std::vector<unsigned char> dib(bmp.begin() + 14, bmp.begin() + offset);
    std::vector<unsigned char> bits(bmp.begin() + offset, bmp.end());
    const uint32_t offBmi = 80, offBits = offBmi + uint32_t(dib.size());
    std::vector<unsigned char> tail = dib;
    tail.insert(tail.end(), bits.begin(), bits.end());
    return EmfRecord(
        81,
        {0, 0, 0, 0, uint32_t(x), uint32_t(y), 0, 0, uint32_t(sw), uint32_t(sh), offBmi, uint32_t(dib.size()),
         offBits, uint32_t(bits.size()), 0, 0xCC0020, uint32_t(w), uint32_t(h)},
        tail);
}

TEST(EnhancedMetafile, StretchDibitsDrawsConvertedAndDirectRows) {
    for (int bits : {8, 24, 4, 16}) {
        auto bmp = test::MakeBmp(2, 2, bits, 3);
        ByteArray wide = CBit_map::Transform24Bitmap(bmp.data());
        ASSERT_TRUE(wide);
        CanvasSurface s(40, 40);
        s.canvas.SetMapMode(NxCanvasMappingModeText);
        ASSERT_TRUE(PlayEmf(s, EmfOf(40, 40, {StretchDib(bmp, 0, 0, 40, 40)}), tagRECT{0, 0, 40, 40}));
        // Stored row 0 is the bottom row of the picture; 16-bit pixels go
        // through the record converter's shift by three.
        const unsigned char* p = wide.get() + 54;
        uint32_t want = Rgb(p[2], p[1], p[0]);
        if (bits == 16) {
            const unsigned v = U16(&bmp[54]);
            want = Rgb(((v >> 10) & 31) << 3, ((v >> 5) & 31) << 3, (v & 31) << 3);
        }
        EXPECT_EQ(s.Pixel(5, 35), want) << bits << " bits";
    }
}

TEST(EnhancedMetafile, StockObjectsAndWorldReset) {
    // Select a red brush, then the stock black brush (index 4 with the high bit).
    const auto red = EmfRecord(39, {1, 0, 0x0000FF, 0});
    const auto emf = EmfOf(100, 100,
                           {red, EmfRecord(37, {1}), EmfRecord(37, {0x80000008}), EmfRecord(37, {0x80000004}),
                            EmfRecord(36, {0, 0, 0, 0, 0, 0, 1}), EmfRecord(43, {10, 10, 90, 90})});
    CanvasSurface s(100, 100);
    ASSERT_TRUE(PlayEmf(s, emf, tagRECT{0, 0, 100, 100}));
    EXPECT_TRUE(s.IsBlack(50, 50));
    EXPECT_EQ(s.Pixel(5, 5), 0xFFFFFFu) << "identity reset leaves the playback's mapping";
    CEmf empty;
    EXPECT_FALSE(empty.PlayEnhMetaFile(&s.canvas, tagRECT{0, 0, 10, 10}));
}

// Bytes of a file with random damage: count bytes changed, seeded.
std::vector<unsigned char> Damage(std::vector<unsigned char> bytes, uint32_t& seed, size_t from) {
    if (bytes.size() <= from) return bytes;
    for (int k = 0; k < 4; ++k) {
        seed = seed * 1103515245u + 12345u;
        const size_t at = from + (seed >> 8) % (bytes.size() - from);
        seed = seed * 1103515245u + 12345u;
        // Mostly small values and the top of the range, where lies live.
        const unsigned char v = static_cast<unsigned char>((seed >> 24) & 1 ? 0xFF : (seed >> 16) & 0x0F);
        bytes[at] = v;
    }
    return bytes;
}

TEST(EnhancedMetafile, LyingFilesAreSkippedQuickly) {
    std::vector<std::vector<unsigned char>> corpus = {
        EmfOf(10, 10, {EmfRecord(3, {0, 0, 0, 0, 0x7FFFFFFF})}),              // points past the record
        EmfOf(10, 10, {EmfRecord(8, {0, 0, 0, 0, 3, 2, 1, 1, 0x40000000})}),  // counts beyond the points
        EmfOf(10, 10, {EmfRecord(38, {0x7FFFFFFF, 0, 1, 0, 0})}),             // object index far out
        EmfOf(10, 10, {EmfRecord(84, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1000, 1000, 0, 0, 0, 0, 0, 9999})}),
        EmfOf(10, 10, {EmfRecord(81, {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 4000, 40, 80, 12, 0, 0, 10, 10})}),
        // Clip rectangles far beyond the canvas.
        EmfOf(200, 200,
              {EmfRecord(29, {1, 0, 3, 786432}), EmfRecord(30, {uint32_t(-900000), 0, 900000, 786432}),
               EmfRecord(43, {0, 0, 100, 100})}),
    };
    // A record of size 0 and a header whose length runs past the data.
    auto zero = EmfOf(10, 10, {EmfRecord(43, {0, 0, 5, 5})});
    PutU32(&zero[88 + 4], 0);
    corpus.push_back(zero);
    auto longer = zero;
    PutU32(&longer[48], 0xFFFFFFF0);
    corpus.push_back(longer);
#ifdef EMF_FIXTURE_WRITER
    uint32_t seed = 5;
    for (const char* name : {"shapes.emf", "world.emf", "scale.emf"}) {
        const auto good = ReadAll(EmfFolder() + "/" + name);
        for (int i = 0; i < 60; ++i) corpus.push_back(Damage(good, seed, 88));
    }
#endif
    for (size_t i = 0; i < corpus.size(); ++i) {
        const auto start = std::chrono::steady_clock::now();
        CanvasSurface s(60, 60);
        PlayEmf(s, corpus[i], tagRECT{0, 0, 60, 60});
        ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << i;
    }
    EXPECT_FALSE(PlayEmf(*std::make_unique<CanvasSurface>(4, 4), std::vector<unsigned char>(20, 0),
                         tagRECT{0, 0, 4, 4}));
}

TEST(EnhancedMetafile, TransformArithmetic) {
    tagXFORM a{2, 0, 0, 3, 5, 7}, b{1, 0, 0, 1, 10, 20}, out;
    EXPECT_EQ(CombineTransform(&out, &a, &b), 1);
    EXPECT_FLOAT_EQ(out.eM11, 2);
    EXPECT_FLOAT_EQ(out.eM22, 3);
    EXPECT_FLOAT_EQ(out.eDx, 15);
    EXPECT_FLOAT_EQ(out.eDy, 27);
    EXPECT_EQ(GetTransform(&out, tagPOINTF{10, 10}, tagSIZE{100, 50}, tagPOINTF{0, 0}, tagSIZE{200, 100}), 1);
    EXPECT_FLOAT_EQ(out.eM11, 2);
    EXPECT_FLOAT_EQ(out.eDx, -20);
}

// The viewport extent a world transform leaves is the base extent times the
// transform's scale, whatever float the window-to-viewport ratio rounds to:
// an identity transform keeps the playback's mapping to the unit.
TEST(EnhancedMetafile, WorldTransformKeepsTheExtentExact) {
    auto bits = [](float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        return u;
    };
    struct Case {
        int window, base;
        float scale;
        int64_t extent;
    } cases[] = {
        {100, 51, 1, 51}, {7, 31, 1, 31}, {7, 117, 1, 117}, {100, 51, 2, 102}, {300, 1000, 0.5f, 500}};
    for (const Case& c : cases) {
        CanvasSurface s(10, 10);
        s.canvas.SetWindowExt(c.window, c.window);
        s.canvas.SetViewportExt(c.base, c.base);
        CEmf emf;
        const auto world = EmfRecord(35, {bits(c.scale), 0, 0, bits(c.scale), 0, 0});
        emf.DrawRecord(&s.canvas, world.data(), uint32_t(world.size()), 0);
        EXPECT_EQ(s.canvas.GetViewportExt().cx, c.extent) << c.window << " " << c.base << " " << c.scale;
    }
    // Scaling the viewport extent (101, 100) by 1/2 and 3/4 gives (51, 75).
    CanvasSurface s(10, 10);
    s.canvas.SetWindowExt(100, 100);
    s.canvas.SetViewportExt(101, 100);
    CEmf emf;
    const auto scale = EmfRecord(31, {1, 2, 3, 4});
    emf.DrawRecord(&s.canvas, scale.data(), uint32_t(scale.size()), 0);
    EXPECT_EQ(s.canvas.GetViewportExt().cx, 51);
    EXPECT_EQ(s.canvas.GetViewportExt().cy, 75);
}

TEST(WindowsMetafile, ShapesAndDibStretchMatchLibwmf) {
    for (auto [name, w, h] : {std::tuple{"shapes", 400, 300}, std::tuple{"stretch", 200, 200}}) {
        const std::string path = WmfFolder() + "/" + name + ".wmf";
        const auto wmf = ReadAll(path);
        ASSERT_TRUE(CWmf::IsWmfFile(wmf.data(), wmf.size())) << name;
        CanvasSurface s(w, h);
        ASSERT_TRUE(PlayWmf(s, wmf, tagRECT{0, 0, w, h}));
        const std::string png = path + ".ours.png";
        ASSERT_EQ(cairo_surface_write_to_png(cairo_get_target(s.Context()), png.c_str()),
                  CAIRO_STATUS_SUCCESS);
        std::string output;
        EXPECT_EQ(test::RunPython("wmf_reference.py", path + " " + png + " 0.95", &output), 0) << output;
    }
}

TEST(WindowsMetafile, TextInItsCodePage) {
    const unsigned char sjis[] = {0x93, 0xFA, 0x96, 0x7B, 0x8C, 0xEA};  // 日本語
    EXPECT_EQ(WmfDecodeText(128, sjis, sizeof sjis), u"日本語");
    const unsigned char cyr[] = {0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2};  // Привет
    EXPECT_EQ(WmfDecodeText(204, cyr, sizeof cyr), u"Привет");
    const unsigned char face[] = {'A', 'r', 'i', 'a', 'l'};
    EXPECT_EQ(WmfDecodeText(0, face, sizeof face), u"Arial");
    EXPECT_STREQ(WmfCodePage(136), "Big5");
    EXPECT_STREQ(WmfCodePage(2), "");
    // Big5 spacing keeps the first entry of each byte pair and an odd last.
    EXPECT_EQ(WmfTextSpacing(136, {1, 2, 3, 4}), (std::vector<int>{1, 3}));
    EXPECT_EQ(WmfTextSpacing(136, {1, 2, 3, 4, 5}), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(WmfTextSpacing(204, {1, 2, 3}), (std::vector<int>{1, 2, 3}));

    // Both lines of the text fixture are drawn where the metafile puts them.
    CanvasSurface s(400, 200);
    ASSERT_TRUE(PlayWmf(s, ReadAll(WmfFolder() + "/text.wmf"), tagRECT{0, 0, 400, 200}));
    int top = 0, bottom = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x)
            if (s.Pixel(x, y) != 0xFFFFFFu) (y < 100 ? top : bottom)++;
    EXPECT_GT(top, 500);
    EXPECT_GT(bottom, 500);
    CanvasSurface b(200, 60);
    EXPECT_TRUE(PlayWmf(b, ReadAll(WmfFolder() + "/big5.wmf"), tagRECT{0, 0, 200, 60}));
}

// One classic record: size in words, function, 16-bit words, then bytes.
std::vector<unsigned char> WmfRecord(uint16_t function, std::vector<uint16_t> words,
                                     std::vector<unsigned char> data = {}) {
    std::vector<unsigned char> r(6 + 2 * words.size());
    PutU16(&r[4], function);
    for (size_t i = 0; i < words.size(); ++i) PutU16(&r[6 + 2 * i], words[i]);
    r.insert(r.end(), data.begin(), data.end());
    if (r.size() % 2) r.push_back(0);
    PutU32(&r[0], uint32_t(r.size() / 2));
    return r;
}

// A record handed over by its own header plays as the same bytes with their
// length: a red square from a brush, its selection and a rectangle.
TEST(WindowsMetafile, RecordsPlayThroughTheirOwnHeader) {
    const std::vector<std::vector<unsigned char>> emf = {EmfRecord(39, {1, 0, 0x0000FF, 0}), EmfRecord(37, {1}),
                                                         EmfRecord(43, {10, 10, 90, 90})};
    const std::vector<std::vector<unsigned char>> wmf = {WmfRecord(0x02FC, {0, 0x00FF, 0, 0}),
                                                         WmfRecord(0x012D, {0}), WmfRecord(0x041B, {90, 90, 10, 10})};
    CanvasSurface byBytes(100, 100), byHeader(100, 100), wmfBytes(100, 100), wmfHeader(100, 100);
    for (CanvasSurface* s : {&byBytes, &byHeader, &wmfBytes, &wmfHeader}) s->canvas.SetMapMode(NxCanvasMappingModeText);
    CEmf a, b;
    for (const auto& r : emf) {
        a.DrawRecord(&byBytes.canvas, r.data(), uint32_t(r.size()), 0);
        b.DrawRecord(&byHeader.canvas, reinterpret_cast<const tagENHMETARECORD*>(r.data()), 0);
    }
    CWmf c, d;
    for (const auto& r : wmf) {
        c.DrawRecord(&wmfBytes.canvas, r.data(), r.size(), 0);
        d.DrawRecord(&wmfHeader.canvas, reinterpret_cast<const tagMETARECORD*>(r.data()), 0);
    }
    EXPECT_EQ(byHeader.Pixel(50, 50), Rgb(255, 0, 0));
    EXPECT_EQ(wmfHeader.Pixel(50, 50), Rgb(255, 0, 0));
    for (int y = 0; y < 100; y += 3)
        for (int x = 0; x < 100; x += 3) {
            ASSERT_EQ(byHeader.Pixel(x, y), byBytes.Pixel(x, y)) << x << "," << y;
            ASSERT_EQ(wmfHeader.Pixel(x, y), wmfBytes.Pixel(x, y)) << x << "," << y;
        }
    CEmf e;
    e.DrawRecord(&byHeader.canvas, static_cast<const tagENHMETARECORD*>(nullptr), 0);
    CWmf f;
    f.DrawRecord(&wmfHeader.canvas, static_cast<const tagMETARECORD*>(nullptr), 0);
}

TEST(WindowsMetafile, MixedWidthTextKeepsTheSpacingInBounds) {
    // "AB" and one double-byte character under a Shift-JIS font: four bytes
    // and four entries, of which the rule keeps two for three characters.
    CanvasSurface s(200, 60);
    CWmf wmf;
    std::vector<unsigned char> font(18, 0);
    PutU16(&font[0], uint16_t(-30));
    font[13] = 128;
    const char face[] = "Noto Sans CJK JP";
    std::vector<unsigned char> fontData = font;
    fontData.insert(fontData.end(), face, face + sizeof face);
    fontData.resize(18 + 32, 0);
    const auto create = WmfRecord(0x02FB, {}, fontData);
    wmf.DrawRecord(&s.canvas, create.data(), create.size(), 0);
    const auto select = WmfRecord(0x012D, {0});
    wmf.DrawRecord(&s.canvas, select.data(), select.size(), 0);
    EXPECT_EQ(wmf.CharSet(), 128);
    const auto text = WmfRecord(0x0A32, {10, 10, 4, 0, 0x4241, 0xFA93, 20, 20, 20, 20});
    wmf.DrawRecord(&s.canvas, text.data(), text.size(), 0);
    int ink = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) ink += s.Pixel(x, y) != 0xFFFFFFu;
    EXPECT_GT(ink, 20);
}

TEST(WindowsMetafile, SlotsFollowTheFormatsRule) {
    // Slot 1 is freed and retaken by a null pen; the palette holds slot 3,
    // so the blue brush is slot 4: a blue square without a coloured edge.
    CanvasSurface s(100, 100);
    ASSERT_TRUE(PlayWmf(s, ReadAll(WmfFolder() + "/slots.wmf"), tagRECT{0, 0, 100, 100}));
    EXPECT_EQ(s.Pixel(50, 50), Rgb(0, 0, 255));
    EXPECT_EQ(s.Pixel(10, 50), Rgb(0, 0, 255)) << "no green outline from the freed slot";
    // RESTOREDC -2 restores the latest saved state: window extent 200.
    CanvasSurface r(100, 100);
    ASSERT_TRUE(PlayWmf(r, ReadAll(WmfFolder() + "/restore.wmf"), tagRECT{0, 0, 100, 100}));
    EXPECT_NE(r.Pixel(45, 45), 0xFFFFFFu);
    EXPECT_EQ(r.Pixel(55, 55), 0xFFFFFFu);
    EXPECT_EQ(r.Pixel(20, 20) == 0xFFFFFFu, false) << "not the quarter of extent 400";
    EXPECT_NE(r.Pixel(30, 30), 0xFFFFFFu);
}

TEST(WindowsMetafile, PlaceableHeader) {
    const std::vector<unsigned char> h = CWmf::MakeMETAFILEHEADER(CSize(300, 200));
    ASSERT_EQ(h.size(), 22u);
    EXPECT_TRUE(CWmf::IsWmfFile(h.data(), h.size()));
    EXPECT_EQ(U16(&h[20]), (300 ^ 200 ^ 0x54F9) & 0xFFFF);
    const CRect box = CWmf::GetRectFromWMF(h.data());
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 300);
    EXPECT_EQ(box.bottom, 200);
    EXPECT_EQ(U16(&h[14]), 1000);
    CWmf empty;
    CanvasSurface s(4, 4);
    EXPECT_FALSE(empty.PlayMetaFile(&s.canvas, tagRECT{0, 0, 4, 4}));
}

TEST(WindowsMetafile, LyingFilesAreSkippedQuickly) {
    const auto shapes = ReadAll(WmfFolder() + "/shapes.wmf");
    std::vector<std::vector<unsigned char>> corpus;
    auto zero = shapes;
    PutU32(&zero[40], 0);  // the first record's size
    corpus.push_back(zero);
    auto longer = shapes;
    PutU32(&longer[22 + 6], 0x7FFFFFFF);  // mtSize past the data
    corpus.push_back(longer);
    uint32_t seed = 11;
    for (const char* name : {"shapes.wmf", "text.wmf", "stretch.wmf", "slots.wmf"}) {
        const auto good = ReadAll(WmfFolder() + "/" + name);
        for (int i = 0; i < 60; ++i) corpus.push_back(Damage(good, seed, 40));
    }
    for (size_t i = 0; i < corpus.size(); ++i) {
        const auto start = std::chrono::steady_clock::now();
        CanvasSurface s(60, 60);
        PlayWmf(s, corpus[i], tagRECT{0, 0, 60, 60});
        ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << i;
    }
}

}  // namespace
}  // namespace ngxcore
