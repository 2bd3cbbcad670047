// The outline rasteriser: font access, charstrings, hints, scaling and shape vectors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "qek/QekPolygon.h"
#include "rasteriser/FrHint.h"
#include "rasteriser/FrTypes.h"

using namespace ngxcore;

namespace {

// A file that can't be opened gives an empty vector, not an error, so a wrong name shows up later,
// as a failed size check or a failed font initialisation.
std::vector<std::uint8_t> ReadFixture(const std::string& name) {
    std::ifstream in(std::string(NUVEX_FIXTURES_DIR) + "/qek/" + name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Reads a big-endian word without a bounds check. Callers that take offsets from the font header
// first assert more than 56 bytes, which covers the words at 24 to 44.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t o) {
    return std::uint32_t(b[o]) << 24 | std::uint32_t(b[o + 1]) << 16 | std::uint32_t(b[o + 2]) << 8 | b[o + 3];
}

// A context on one font image with its work areas open, closed again at the end.
struct Rasteriser {
    // The context is given a pointer into these bytes. They are declared before it, so they are
    // destroyed after it.
    std::vector<std::uint8_t> rom;
    std::unique_ptr<FR_CONTEXT> ctx = std::make_unique<FR_CONTEXT>();
    FR_CHAR_METRICS metrics{};
    int init;
    explicit Rasteriser(std::vector<std::uint8_t> image) : rom(std::move(image)) {
        // The size doubles as a stamp: fr_layer_sv_make answers FR_ERR_SV_STAMP when it is wrong,
        // as SquareIsTwelveWords shows by setting it to 1.
        ctx->recordSize = sizeof(FR_CONTEXT);
        init = fr_font_initialize(ctx.get(), rom.data(), rom.size());
        // The global work area needs an accepted font, so it is skipped after a failed
        // initialisation. The two shape areas are opened either way, and the caller judges the
        // font by init.
        if (init >= 0) FrOpenGlobalWork(ctx.get());
        FrOpenOutShapeArea(ctx.get());
        FrOpenInShapeArea(ctx.get());
    }
    // Closes in the reverse order of opening. It also runs when the font was refused or a test has
    // already closed an area, so closing has to tolerate areas that aren't open.
    ~Rasteriser() {
        FrCloseInShapeArea(ctx.get());
        FrCloseOutShapeArea(ctx.get());
        fr_sv_make_end(ctx.get());
        FrCloseGlobalWork(ctx.get());
    }
    // Each call replaces the loaded character, its points and the metrics. The first of the four
    // zeros is the slant, which ObliqueShear sets to 0x4000.
    int Open(std::uint32_t code) { return fr_open_rom_char(ctx.get(), code, &metrics, 0, 0, 0, 0); }
    // An unrotated picture of the given pixel size: one design unit is size / 1000 pixels.
    int Scale(double size) {
        FR_CHAR_INFO* info = ctx->areas.charInfo;
        // 16.16 fixed point, cut rather than rounded: a size of 40 gives 2621.44, stored as 2621.
        // Scaled positions therefore come out slightly short of the exact product.
        const std::int64_t s = static_cast<std::int64_t>(size / 1000.0 * 65536);
        // The negative fourth entry turns the y axis over, because design units count upwards and
        // pixel rows downwards.
        const std::int64_t m[6] = {s, 0, 0, -s, 0, 0};
        std::copy(m, m + 6, info->ctm);
        // The matrix alone doesn't choose the hinting. fr_scale_hint_switches decides from this
        // size, so both must describe the same picture.
        info->pixelSize = static_cast<std::int64_t>(size);
        return fr_scale_path(ctx.get());
    }
    FR_POINT_LIST* Points() { return ctx->areas.pointList; }
};

// An interpreter state over a made-up stream, for operand and command tests.
struct Stream {
    std::vector<std::uint8_t> bytes;
    std::unique_ptr<FR_CONTEXT> ctx = std::make_unique<FR_CONTEXT>();
    FR_INTERP_STATE st{};
    // The context points into the moved-in bytes, and fontLength is the limit at which reading
    // must stop. The encoding bit 0x4000 selects nibble operands; 0 selects byte operands.
    Stream(std::vector<std::uint8_t> b, bool nibbleOperands, int version = 3) : bytes(std::move(b)) {
        ctx->font = bytes.data();
        ctx->fontLength = bytes.size();
        ctx->version = version;
        st.ctx = ctx.get();
        st.encoding = nibbleOperands ? 0x4000 : 0;
    }
};

}  // namespace

TEST(Charstring, OperandCodings) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        bool nibble;
        // In the byte coding 239 is 239 - 120 = 119. A lead of 240 to 252 takes one more byte:
        // 246, 128 is 6 * 256 + 128 - 1664 = 0. Leads 253 and 254 take two more bytes, and 255
        // takes four, read as unsigned. In the nibble coding CF is 16 + 15 - 37 = -6 and EF is 16
        // + 15 + 6 = 37, while FFF introduces eight nibbles of plain value.
        std::vector<std::int64_t> values;
    } cases[] = {
        {{239, 240, 0, 246, 128, 252, 255, 253, 0, 0, 254, 255, 255, 255, 0xFF, 0xFF, 0xFF, 0xFF},
         false,
         {119, -1664, 0, 1663, -65536, 65535, 4294967295}},
        // A | B0 | CF | D0 | EF | F00 | F60 | FC00 | FD80 | FF000 | FFEFF, packed nibble after
        // nibble, so operands share bytes.
        {{0xAB, 0x0C, 0xFD, 0x0E, 0xFF, 0x00, 0xF6, 0x0F, 0xC0, 0x0F, 0xD8, 0x0F, 0xF0, 0x00, 0xFF, 0xEF,
          0xF0},
         true,
         {5, -37, -6, 6, 37, -133, 38, -517, 134, -2437, 2437}},
        {{0xFF, 0xF1, 0x23, 0x45, 0x67, 0x80}, true, {0x12345678}},
    };
    for (const Case& c : cases) {
        Stream s(c.bytes, c.nibble);
        std::vector<std::int64_t> out(c.values.size());
        ASSERT_EQ(read_num(&s.st, static_cast<int>(out.size()), out.data()), 0);
        EXPECT_EQ(out, c.values);
        std::int64_t past;
        // Two operands are asked for because a nibble stream ends in a padding nibble 0, which may
        // still read as one operand. The second has to fail before it is stored, since past holds
        // a single value.
        EXPECT_LT(read_num(&s.st, 2, &past), 0) << "nothing is read past the stream's end";
    }
}

TEST(Charstring, UndefinedCommandsAndNoOperations) {
    for (std::uint8_t code : {0x02, 0x15, 0x90}) {
        // The end command 0x01 follows, so an interpreter that merely skipped the unknown code
        // would finish with 0 and fail the check.
        Stream s({code, 0x01}, false, 3);
        EXPECT_EQ(frr_get_gryph_data(&s.st), FR_ERR_UNDEFINED) << int(code);
    }
    // F2A and F40, nibble-coded.
    for (std::vector<std::uint8_t> code : {std::vector<std::uint8_t>{0xF2, 0xA0}, {0xF4, 0x00}}) {
        Stream s(code, true, 4);
        EXPECT_EQ(frr_get_gryph_data(&s.st), FR_ERR_UNDEFINED);
    }
    Stream byteNop({0x57, 0x01}, false, 3);
    EXPECT_EQ(frr_get_gryph_data(&byteNop.st), 0);
    Stream nibbleNop({0xF1, 0xB0}, true, 4);  // F1B, then end
    EXPECT_EQ(frr_get_gryph_data(&nibbleNop.st), 0);
    // 0x00 is a no-operation in the byte coding, so both bytes are accepted and the interpreter
    // runs on to the limit set by fontLength.
    Stream unended({0x00, 0x00}, false, 3);
    EXPECT_EQ(frr_get_gryph_data(&unended.st), FR_ERR_OUTSIDE) << "a stream without end stops at the image's end";
}

TEST(RomFont, HeaderAndGlyphErrors) {
    const std::vector<std::uint8_t> rom = ReadFixture("shapes.rom");
    // Guards the header offsets that the patches below read with U32, the last of them at 44.
    ASSERT_GT(rom.size(), 56u);
    {
        Rasteriser r(rom);
        ASSERT_EQ(r.init, 0);
        EXPECT_EQ(r.Open(1), 0);
        EXPECT_EQ(r.Open(0), FR_ERR_NO_GLYPH) << "below every range";
        EXPECT_EQ(r.Open(6), FR_ERR_NO_GLYPH) << "above every range";
        EXPECT_EQ(r.Open(5), 0);
        // Box values are 12-bit two's complement, so 0x800 is the lowest value, -2048, and the
        // highest is 2047. Both ends are checked to catch a missing sign extension.
        EXPECT_EQ(r.metrics.xMin, -2048) << "packed 0x800";
        EXPECT_EQ(r.metrics.xMax, 2047);
    }
    // Works on a fresh copy each time, so every case has exactly one damaged byte and its error
    // code can be tied to that byte.
    auto patched = [&](std::size_t offset, std::uint8_t value) {
        std::vector<std::uint8_t> b = rom;
        b[offset] = value;
        return b;
    };
    EXPECT_EQ(Rasteriser(patched(0, 'X')).init, FR_ERR_MAGIC);
    EXPECT_EQ(Rasteriser(patched(4, 5)).init, FR_ERR_VERSION);
    EXPECT_EQ(Rasteriser(patched(U32(rom, 36), 'x')).init, FR_ERR_GRYP);
    // Thirty bytes keep the magic and the version intact but end before the table offsets at 32
    // and beyond, so the length check has to answer.
    EXPECT_EQ(Rasteriser(std::vector<std::uint8_t>(rom.begin(), rom.begin() + 30)).init, FR_ERR_OUTSIDE);
    {
        // The glyph offset entry of code 2 says there is no glyph.
        std::vector<std::uint8_t> b = rom;
        const std::uint32_t entries = U32(rom, 32);
        // Entries are two bytes each and the first belongs to code 1, so code 2 is at entries + 2.
        // The value 0xFFFF marks a missing glyph; code 3 must still open, as the mark concerns one
        // entry.
        b[entries + 2] = b[entries + 3] = 0xFF;
        Rasteriser r(b);
        EXPECT_EQ(r.Open(2), FR_ERR_NO_GLYPH);
        EXPECT_EQ(r.Open(3), 0);
    }
    {
        // A coarse start index at the range count finds nothing.
        std::vector<std::uint8_t> b = rom;
        const std::uint32_t coarse = U32(rom, 44);
        b[coarse] = 0;
        b[coarse + 1] = 1;
        EXPECT_EQ(Rasteriser(b).Open(1), FR_ERR_NO_GLYPH);
    }
    {
        std::unique_ptr<FR_CONTEXT> ctx = std::make_unique<FR_CONTEXT>();
        FR_CHAR_METRICS m{};
        EXPECT_EQ(fr_open_rom_char(ctx.get(), 1, &m, 0, 0, 0, 0), FR_ERR_NOT_OPEN);
        // The pitch call has no error code to give here: without a font it returns 0, while
        // opening the character returns FR_ERR_NOT_OPEN.
        EXPECT_EQ(fr_get_rom_char_pitch(ctx.get(), 1, &m), 0);
    }
}

TEST(RomFont, CompositeChains) {
    Rasteriser r(ReadFixture("composite.rom"));
    ASSERT_EQ(r.init, 0);
    ASSERT_EQ(r.Open(4), 0);
    // Three references of 100 units each move the square from x 0 to x 300.
    EXPECT_EQ(r.Points()->x[0], 300 * 65536);
    // A chain that is too deep must end in its own error instead of further recursion.
    EXPECT_EQ(r.Open(5), FR_ERR_COMPOSITE_DEPTH);
}

namespace {

// A byte-coded font of glyphs 1 to 3, each a plain header and the given
// command stream (no operands, no points).
std::vector<std::uint8_t> FontOfStreams(const std::vector<std::vector<std::uint8_t>>& streams) {
    // Layout: header up to 56, "gryp" at 56, font info at 60, the 12-byte range record at 96,
    // three two-byte glyph offsets at 108, glyph data from 114. The offset table leaves room for
    // at most three streams.
    std::vector<std::uint8_t> f(114, 0);
    auto put16 = [&](std::size_t at, std::uint32_t v) {
        f[at] = std::uint8_t(v >> 8);
        f[at + 1] = std::uint8_t(v);
    };
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        put16(at, v >> 16);
        put16(at + 2, v & 0xFFFF);
    };
    std::memcpy(f.data(), "TVF1", 4);
    f[4] = 3;
    put16(12, 16);                // point capacity
    put32(24, 96), put16(28, 1);  // one range record
    put32(32, 108);               // glyph offset table
    put32(36, 56);                // "gryp"
    put32(40, 60);                // font info record 0, all zero
    std::memcpy(f.data() + 56, "gryp", 4);
    // The word at 100, the index of the range's first glyph, stays 0, so code 1 uses the first
    // offset entry.
    put16(96, 1), put16(98, 3), put32(104, 114);  // codes 1 to 3, data from 114
    for (std::size_t i = 0; i < streams.size(); ++i) {
        // Offsets count two-byte units from 114. With 20 calls, glyph 1 takes 9 header bytes and
        // 61 command bytes, 70 in all, so the entry of glyph 2 is 35.
        put16(108 + 2 * i, static_cast<std::uint32_t>((f.size() - 114) / 2));
        const std::size_t header = f.size();
        // Flags 0, a packed box of 0 to 100 each way, the operand offset.
        const std::uint8_t glyph[] = {0, 0x00, 0x00, 0x64, 0x00, 0x00, 0x64};
        f.insert(f.end(), glyph, glyph + sizeof glyph);
        // Counted from the glyph's start: 7 bytes of flags and box, 2 for this word, then the
        // commands. It points just behind the stream, where the operands would begin.
        const std::size_t operands = 9 + streams[i].size();
        f.push_back(std::uint8_t(operands >> 8));
        f.push_back(std::uint8_t(operands));
        f.insert(f.end(), streams[i].begin(), streams[i].end());
        // An odd length could not be expressed in the offset table's two-byte units, so the next
        // glyph would start one byte off.
        if ((f.size() - header) % 2) f.push_back(0);
    }
    return f;
}

std::vector<std::uint8_t> Repeat(std::vector<std::uint8_t> unit, int times) {
    std::vector<std::uint8_t> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), unit.begin(), unit.end());
    // 0x01 is the end command; without it the interpreter would run on into the next glyph's
    // header.
    out.push_back(0x01);
    return out;
}

}  // namespace

TEST(RomFont, GlyphCallsThatMultiplyAreRefused) {
    // Glyph calls nest two deep, so n calls of a glyph that itself makes n
    // calls run n * n glyphs: a damaged font of 45 kilobytes held the drawing
    // thread for minutes on end that way.
    struct Case {
        int calls, noOperations, result;
    } cases[] = {
        {20, 10, 0},              // 420 calls
        {200, 0, FR_ERR_WORK},    // 40,200 calls
        {60, 2000, FR_ERR_WORK},  // 3,660 calls but 7 million bytes read
    };
    for (const Case& c : cases) {
        // 0x4C calls the glyph whose code follows in two bytes. Glyph 1 calls glyph 2, which calls
        // glyph 3, so 20 calls each make 20 + 20 * 20 = 420.
        Rasteriser r(FontOfStreams({Repeat({0x4C, 0x00, 0x02}, c.calls), Repeat({0x4C, 0x00, 0x03}, c.calls),
                                    Repeat({0x00}, c.noOperations)}));
        ASSERT_EQ(r.init, 0);
        EXPECT_EQ(r.Open(1), c.result) << c.calls << " calls, " << c.noOperations << " no-operations";
        // Opened in the same context right after a refusal, so a work count carried over from
        // glyph 1 would make this fail.
        EXPECT_EQ(r.Open(3), 0) << "the budget is the character's own";
    }
}

TEST(RomFont, OutlineAndGroupBeforeAnyMove) {
    // Glyph 1 of shapes.rom (plain header, byte commands "04 08 07 08 01") with its opening move made an
    // x group start and its last line the group's end: the outline starts at the glyph's origin.
    std::vector<std::uint8_t> rom = ReadFixture("shapes.rom");
    ASSERT_GT(rom.size(), 56u);
    // Follows the path of a lookup: the range record's word at +4 gives the index of its first
    // glyph, which picks the two-byte entry in the offset table.
    const std::uint32_t range = U32(rom, 24),
                        entry = U32(rom, 32) + 2 * (rom[range + 4] << 8 | rom[range + 5]);
    // The entry counts two-byte units from the range's data offset. With data at 114 and an entry
    // of 35 the glyph would start at 114 + 70 = 184.
    const std::uint32_t head = U32(rom, range + 8) + 2 * (rom[entry] << 8 | rom[entry + 1]);
    ASSERT_EQ(rom[head], 0)
        << "no optional header fields: the commands follow 8 bytes of box and stream word";
    const std::size_t cmd = head + 9;
    // The patches below overwrite fixed positions, so a regenerated fixture with other commands
    // has to stop the test here.
    ASSERT_EQ(std::vector<std::uint8_t>(rom.begin() + cmd, rom.begin() + cmd + 5),
              (std::vector<std::uint8_t>{0x04, 0x08, 0x07, 0x08, 0x01}));
    rom[cmd] = 0x60;
    rom[cmd + 3] = 0x61;
    Rasteriser r(rom);
    ASSERT_EQ(r.Open(1), 0);
    FR_POINT_LIST* p = r.Points();
    // The untouched glyph has four points. The opening move and the last line no longer place one
    // each, which leaves two.
    ASSERT_EQ(p->count, 2);
    EXPECT_TRUE(p->flags[1] & FR_PT_LAST) << "the first contour starts at point 0 and closes";
    const FR_HINT_TABLES* h = r.ctx->areas.hints;
    ASSERT_EQ(h->xGroupCount, 1) << "the group starts at point 0";
    EXPECT_EQ(h->xGroup[0].reference, 0);
    ASSERT_EQ(h->xGroup[0].count, 2);
    EXPECT_EQ(h->xGroup[0].indices[1], 1);
    ASSERT_EQ(r.Scale(1000), 0);
    ASSERT_EQ(fr_layer_sv_make(r.ctx.get(), 0), 0);
    std::uint64_t size = 0;
    const auto* w = static_cast<const std::int64_t*>(FrSvDataLock(r.ctx.get(), &size));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w[0], 3) << "the outline reaches the shape data, closed on its first point";
    FrSvDataUnlock(r.ctx.get());
}

TEST(WorkAreas, LayerCountsAndClosing) {
    Rasteriser r(ReadFixture("layers.rom"));
    ASSERT_EQ(r.Open(1), 0);
    EXPECT_EQ(FrGetLayerCount(r.ctx.get()), 2);
    FR_COLOR_INFO colour{};
    // A value that no layer here uses, so the check below can tell a cleared record from an
    // untouched one.
    colour.kind = 9;
    EXPECT_EQ(FrGetLayerColor(r.ctx.get(), 2, &colour), 0);
    EXPECT_EQ(colour.kind, 0) << "an index at the count only clears the result";
    FrGetLayerColor(r.ctx.get(), 1, &colour);
    EXPECT_EQ(colour.kind, 1);
    EXPECT_EQ(colour.red, 0xFF);
    // Unlike the colour query, which returns 0 for an index at the count, making the shape data
    // reports it as an error.
    EXPECT_EQ(fr_layer_sv_make(r.ctx.get(), 2), FR_ERR_SV_LAYER);
    Rasteriser plain(ReadFixture("shapes.rom"));
    ASSERT_EQ(plain.Open(1), 0);
    EXPECT_EQ(FrGetLayerCount(plain.ctx.get()), 1);
    EXPECT_EQ(FrCloseOutputArea(plain.ctx.get()), 0);
    EXPECT_EQ(FrCloseOutputArea(plain.ctx.get()), 0);
    EXPECT_EQ(FrCloseInShapeArea(plain.ctx.get()), 0);
    EXPECT_EQ(FrCloseInShapeArea(plain.ctx.get()), 0);
    // The font itself is still initialised; losing the input shape area is enough for a character
    // to be refused.
    EXPECT_EQ(plain.Open(1), FR_ERR_NOT_OPEN);
}

TEST(ShapeVector, SquareIsTwelveWords) {
    // The same square is stored in four codings, so any difference between them lies in the
    // decoding and not in the outline.
    for (const char* font : {"shapes.rom", "nibble.rom", "mixed4.rom", "mixed2.rom"}) {
        Rasteriser r(ReadFixture(font));
        ASSERT_EQ(r.Open(1), 0) << font;
        ASSERT_EQ(r.Scale(1000), 0);
        ASSERT_EQ(fr_layer_sv_make(r.ctx.get(), 0), 0);
        std::uint64_t size = 0;
        const auto* w = static_cast<const std::int64_t*>(FrSvDataLock(r.ctx.get(), &size));
        ASSERT_NE(w, nullptr);
        // Twelve 64-bit words: the point count, five x and y pairs, and a closing 0. The fifth
        // pair, at words 9 and 10, repeats the first corner to close the contour.
        EXPECT_EQ(size, 96u) << font;
        EXPECT_EQ(w[0], 5);
        EXPECT_EQ(w[1], w[9]);
        EXPECT_EQ(w[2], w[10]);
        EXPECT_EQ(w[11], 0);
        FrSvDataUnlock(r.ctx.get());
    }
    Rasteriser r(ReadFixture("shapes.rom"));
    r.ctx->recordSize = 1;
    // No character has been opened, yet the stamp's error is the one returned, so the stamp is
    // checked ahead of the outline.
    EXPECT_EQ(fr_layer_sv_make(r.ctx.get(), 0), FR_ERR_SV_STAMP);
}

namespace {

struct Cubic {
    double x[4], y[4];
    // The Bernstein form of the curve: t 0 gives point 0, t 1 gives point 3, and points 1 and 2
    // only pull the curve towards them.
    void At(double t, double& px, double& py) const {
        const double u = 1 - t;
        px = u * u * u * x[0] + 3 * u * u * t * x[1] + 3 * u * t * t * x[2] + t * t * t * x[3];
        py = u * u * u * y[0] + 3 * u * u * t * y[1] + 3 * u * t * t * y[2] + t * t * t * y[3];
    }
};

// Flattens one closed contour made of a single curve and returns its polyline in pixels.
std::vector<std::pair<double, double>> Flatten(const Cubic& c) {
    const std::int64_t flags[4] = {FR_PT_START | FR_PT_LINE, FR_PT_CONTROL, FR_PT_CONTROL, FR_PT_CURVE | FR_PT_LAST};
    std::int64_t xs[4], ys[4];
    for (int i = 0; i < 4; ++i) {
        xs[i] = std::llround(c.x[i] * 65536);
        ys[i] = std::llround(c.y[i] * 65536);
    }
    FR_SV_BUFFER buffer{};
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and can't be
    // used in a function that returns one.
    EXPECT_EQ(fr_sv_make_entry_range(0, 4, flags, xs, ys, &buffer), 0);
    const auto* w = static_cast<const std::int64_t*>(GlobalLock(buffer.handle));
    std::vector<std::pair<double, double>> out;
    // The points are copied out as pixels before the buffer is freed; the caller of
    // fr_sv_make_entry_range owns the handle.
    for (std::int64_t i = 0; i < w[0]; ++i) out.emplace_back(w[1 + 2 * i] / 65536.0, w[2 + 2 * i] / 65536.0);
    GlobalFree(buffer.handle);
    return out;
}

// Takes the nearest of 20,001 points on the curve. This can only overstate the true distance, so
// sampling may make the limit stricter but can't hide a deviation.
double DistanceToCurve(const Cubic& c, double px, double py) {
    double best = 1e300;
    for (int i = 0; i <= 20000; ++i) {
        double x, y;
        c.At(i / 20000.0, x, y);
        best = std::min(best, std::hypot(x - px, y - py));
    }
    return best;
}

}  // namespace

TEST(ShapeVector, FlattenedCurvesStayWithinAQuarterPixel) {
    // The usual factor for drawing a quarter circle as one cubic: with radius 200 the controls lie
    // about 110.46 from the axes.
    const double k = 200 * 0.5522847498;
    const Cubic quarter{{200, 200, k, 0}, {0, k, 200, 200}};
    const auto line = Flatten(quarter);
    // Shows that the curve was really split. A few long chords would otherwise leave little for
    // the distance check to test.
    ASSERT_GT(line.size(), 8u);
    // The polyline ends with the closing line back to the start; check the curve part.
    for (std::size_t i = 0; i + 2 < line.size(); ++i) {
        // Nine places along each chord, ends included, because the deviation is largest between
        // the vertices and not at them.
        for (int s = 0; s <= 8; ++s) {
            const double t = s / 8.0;
            const double x = line[i].first + t * (line[i + 1].first - line[i].first);
            const double y = line[i].second + t * (line[i + 1].second - line[i].second);
            EXPECT_LE(DistanceToCurve(quarter, x, y), 0.25) << i;
        }
    }
    // Shorter than a pixel: the end point alone, however far the controls reach.
    const Cubic tiny{{0, 500, -500, 0.5}, {0, 300, 300, 0.25}};
    // The chord is about 0.56 pixels long, the hypotenuse of 0.5 and 0.25, so no halving takes
    // place.
    EXPECT_EQ(Flatten(tiny).size(), 3u) << "start, end, start again";
    // Controls that never come near the chord stop after 15 halvings.
    const Cubic wild{{0, 3e4, -3e4, 2}, {0, 3e4, 3e4, 0}};
    // Fifteen halvings give at most 32,768 pieces; the start point and the closing point make up
    // the 2.
    EXPECT_LE(Flatten(wild).size(), (1u << 15) + 2);
}

TEST(ShapeVector, BufferGrowsPastItsFirstBlock) {
    // With its closing point, 995 lines make 1 + 2 * 997 words and fit the first 2000-word
    // block (its last four words stay free); one line more needs the second block.
    for (int lines : {995, 996}) {
        std::vector<std::int64_t> flags(lines + 1, FR_PT_LINE), xs(lines + 1), ys(lines + 1);
        flags[0] = FR_PT_LINE;
        // The zigzag keeps neighbouring points distinct and no two successive lines in one
        // direction, so the point count stays what the word count assumes.
        for (int i = 0; i <= lines; ++i) xs[i] = i * 65536, ys[i] = (i % 2) * 65536;
        flags[lines] |= FR_PT_LAST;
        FR_SV_BUFFER buffer{};
        ASSERT_EQ(fr_sv_make_entry_range(0, lines + 1, flags.data(), xs.data(), ys.data(), &buffer), 0);
        // 995 lines need 1995 words, within the 1996 usable ones of the first block; 996 lines
        // need 1997 and so double the capacity.
        EXPECT_EQ(buffer.capacity, lines == 995 ? 2000 : 4000) << lines;
        GlobalFree(buffer.handle);
    }
}

TEST(Hints, GridFittingAndSwitches) {
    struct Case {
        double centre, shift;
    } cases[] = {{10.25, -0.25}, {10.4, 0.1}};
    for (const Case& c : cases) {
        FR_TRANS_WORK w{};
        w.switches = FR_HS_GRID;
        w.align = 2;
        // Points into the record itself, so a copy of it would still refer to the original's
        // range.
        w.range = &w.rangeRecord;
        const std::int64_t v = std::llround(c.centre * 65536);
        w.rangeRecord = FR_AXIS_RANGE{0, 0, v, v};
        fr_trans_gridf(&w);
        // With align 2 the centre moves to the nearest half pixel: 10.4 goes to 10.5, and 10.25,
        // midway between two, goes down to 10.0. The tolerance is one 16.16 unit.
        EXPECT_NEAR(w.translation / 65536.0, c.shift, 1.0 / 65536) << c.centre;
        w.blueCount = 1;
        // Clears the shift left by the first call, so that a 0 afterwards means the second call
        // added none.
        w.translation = 0;
        fr_trans_gridf(&w);
        EXPECT_EQ(w.translation, 0) << "no grid fitting on an axis with blue zones";
    }
    FR_CHAR_INFO info{};
    info.pixelSize = 5;
    for (auto& t : info.thresholds) t = -1;
    // With thresholds of -1 hinting begins at size 6: 5 sets no switch at all, 6 sets four.
    EXPECT_EQ(fr_scale_hint_switches(&info), 0);
    info.pixelSize = 6;
    EXPECT_EQ(fr_scale_hint_switches(&info), FR_HS_FLATTEN | FR_HS_STEM | FR_HS_GRID | FR_HS_ZONE_FLAT);
    for (auto& t : info.thresholds) t = 0;
    info.pixelSize = 29;
    EXPECT_TRUE(fr_scale_hint_switches(&info) & FR_HS_ZONE_FLAT);
    info.pixelSize = 30;
    EXPECT_FALSE(fr_scale_hint_switches(&info) & FR_HS_ZONE_FLAT);
    info.pixelSize = 150;
    EXPECT_EQ(fr_scale_hint_switches(&info), FR_HS_DEPTH | FR_HS_STEM | FR_HS_GRID);
    EXPECT_EQ(FrR(0x18000), 0x20000);
    EXPECT_EQ(FrP(0x8000, 10 * 65536), 5 * 65536);
    // -1.5 times 3 is -4.5, which checks that the sign survives the 64-bit product.
    EXPECT_EQ(fr_mul_1616_1616(-3 * 65536 / 2, 3 * 65536), -9 * 65536 / 2);
}

TEST(Hints, ScanModes) {
    struct Case {
        std::int64_t a, b, c, d;
        int mode;
    } cases[] = {
        {6554, 0, 0, 6554, 3},       // 10 units at 0.1 px: one pixel
        {13107, 0, 0, 13107, 2},     // two pixels, unrotated
        {0, 13107, 13107, 0, 1},     // two pixels under a quarter turn
        {1000, 1000, 1000, 1000, 0}  // not a right angle
    };
    for (const Case& c : cases) {
        std::unique_ptr<FR_CONTEXT> ctx = std::make_unique<FR_CONTEXT>();
        FR_CHAR_INFO info{};
        FR_POINT_LIST points{};
        FR_HINT_TABLES hints{};
        const std::int64_t m[6] = {c.a, c.b, c.c, c.d, 0, 0};
        std::copy(m, m + 6, info.ctm);
        ctx->areas.charInfo = &info;
        ctx->areas.pointList = &points;
        ctx->areas.hints = &hints;
        // On input this is a thickness in design units; fr_scale_path replaces it with the mode.
        // Ten units at 6554 / 65536, about 0.1, make one pixel.
        ctx->scanParam = 10;
        EXPECT_EQ(fr_scale_path(ctx.get()), 0);
        EXPECT_EQ(ctx->scanParam, c.mode) << c.a << " " << c.b;
    }
}

TEST(Hints, StemsAndZonesLandOnWholePixels) {
    Rasteriser r(ReadFixture("hinted.rom"));
    ASSERT_EQ(r.Open(1), 0);
    ASSERT_EQ(r.Scale(40), 0);  // 0.04 px a unit: the 10-unit stem is 0.4 px
    const FR_POINT_LIST* p = r.Points();
    // Equal starting values give a difference of 0, so the width check also fails if neither edge
    // is found.
    double thinLeft = -1, thinRight = -1;
    for (int i = 0; i < p->count; ++i) {
        // x and y are design units in 16.16, used to recognise the points; dx and dy hold the
        // scaled result. A zero low half means a whole pixel.
        const std::int64_t x = p->x[i] >> 16, y = p->y[i] >> 16;
        if (y == 0 || y == 700) {
            EXPECT_EQ(p->dy[i] & 0xFFFF, 0) << "zone row of point " << i;
        }
        if (x == 100 || x == 180 || x == 820 || x == 900 || x == 500 || x == 510) {
            EXPECT_EQ(p->dx[i] & 0xFFFF, 0) << "stem edge of point " << i;
        }
        if (x == 500) thinLeft = p->dx[i] / 65536.0;
        if (x == 510) thinRight = p->dx[i] / 65536.0;
    }
    // Hinting widens the 0.4 pixel stem to a full pixel, so it can't vanish between pixel centres.
    EXPECT_EQ(thinRight - thinLeft, 1.0);
    // Unhinted, the same edges fall between pixels.
    Rasteriser plain(ReadFixture("shapes.rom"));
    ASSERT_EQ(plain.Open(2), 0);
    ASSERT_EQ(plain.Scale(40), 0);
    // 500 units at 0.04 would be exactly 20 pixels. The cut scale gives 500 * 2621 = 1,310,500,
    // which is 220 parts of 65,536 short of that, hence a fraction.
    EXPECT_NE(plain.Points()->dx[2] & 0xFFFF, 0) << "the apex at x 500 of the circle-free triangle";
}

TEST(Fuzz, DamagedFontsFailCleanly) {
    // A fixed seed repeats the same damage on each run, so a failure can be reproduced.
    std::mt19937 random(20261217);
    const char* names[] = {"shapes.rom", "nibble.rom", "hinted.rom", "layers.rom", "composite.rom", "mixed2.rom"};
    int pictures = 0;
    for (const char* name : names) {
        const std::vector<std::uint8_t> rom = ReadFixture(name);
        for (int round = 0; round < 600; ++round) {
            std::vector<std::uint8_t> b = rom;
            if (round % 3 == 0) {
                // The new length runs from 0 to one less than the original, so an empty font is
                // among the cases.
                b.resize(random() % b.size());
            } else {
                for (int flips = 1 + random() % 4; flips > 0; --flips) b[random() % b.size()] ^= 1u << (random() % 8);
            }
            for (unsigned long code = 1; code <= 5; ++code) {
                tagRECT rect{0, 0, 20 + static_cast<int>(random() % 200), 20 + static_cast<int>(random() % 200)};
                tagQekPolygon* q = InitParameter(code, &rect, static_cast<int>(random() % 4) * 90);
                // The extra 64 bytes keep the block from having size zero when the font was cut to
                // nothing; GHND also fills them with zeros.
                q->hRom = GlobalAlloc(GHND, b.size() + 64);
                q->lpRom = GlobalLock(q->hRom);
                if (!b.empty()) std::memcpy(q->lpRom, b.data(), b.size());
                // Refusing a damaged font at either step is a valid outcome. Only a font that
                // still gives a picture has its polygons checked.
                if (INIT(q) && OneCharRast(q) >= 0) {
                    ++pictures;
                    for (int i = 0; i < q->nPolygon; ++i) {
                        const tagPolygonData* d = q->lpPolygonData[i];
                        // lpPoint holds all contours one after another; at is the start of the
                        // current one and moves on by its point count.
                        for (int c = 0, at = 0; d && c < d->nCount; at += d->lpCount[c++]) {
                            ASSERT_GE(d->lpCount[c], 1);
                            EXPECT_EQ(d->lpPoint[at].x, d->lpPoint[at + d->lpCount[c] - 1].x) << name;
                            EXPECT_EQ(d->lpPoint[at].y, d->lpPoint[at + d->lpCount[c] - 1].y) << name;
                        }
                    }
                }
                QekFreePolygon(q);
            }
        }
    }
    // If every damaged font were refused, the polygon checks would never have run and the test
    // would prove nothing.
    EXPECT_GT(pictures, 0);
}

TEST(RomFont, FontsFromADirectoryContainer) {
    const std::vector<std::uint8_t> font = ReadFixture("shapes.rom");
    // One "SCDT" section whose single entry names font 7 right behind it.
    std::vector<std::uint8_t> image(44, 0);
    std::memcpy(image.data(), "KELPSCDT", 8);
    // Taken before the font is appended, so it is 44 plus the font's size: the length of the whole
    // section.
    const std::uint32_t length = static_cast<std::uint32_t>(image.size() + font.size());
    for (int i = 0; i < 4; ++i) image[12 + i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
    image[17] = 1;   // one entry
    image[19] = 24;  // of 24 bytes
    image[21] = 7;   // font id 7
    // The fields are big-endian, so only low bytes are set. The entry starts at 20 and is 24 bytes
    // long, which puts the font at 44.
    image[27] = 44;  // its header at 44 from the section start
    image.insert(image.end(), font.begin(), font.end());
    // The address is taken after the last insertion, since growing the vector may move its bytes.
    FrSetRomDataAreaAddr(image.data(), image.size());
    EXPECT_EQ(frr_get_font_addr(7), image.data() + 44);
    EXPECT_EQ(frr_get_font_addr(8), nullptr);
    FR_SECTION_SEARCH search{{'S', 'C', 'D', 'T'}, 1, 0, nullptr};
    SectionFirstFind_FUNC(&search);
    EXPECT_EQ(search.found, image.data());
    SectionNextFind_FUNC(&search);
    EXPECT_EQ(search.found, nullptr);

    Rasteriser r(std::vector<std::uint8_t>{});
    // The font id sits in the upper 16 bits of the argument, hence 7 shifted left by 16.
    EXPECT_EQ(fr_initialize(r.ctx.get(), 7u << 16), 0);
    FrOpenGlobalWork(r.ctx.get());
    FrOpenOutShapeArea(r.ctx.get());
    FrOpenInShapeArea(r.ctx.get());
    EXPECT_EQ(r.Open(1), 0);
    EXPECT_EQ(r.Points()->count, 4);
    // An unknown id passes here and shows up only when a character is opened, as FR_ERR_NO_FONT.
    EXPECT_EQ(fr_initialize(r.ctx.get(), 9u << 16), 0) << "an id the directory does not hold";
    FrOpenGlobalWork(r.ctx.get());
    FrOpenOutShapeArea(r.ctx.get());
    FrOpenInShapeArea(r.ctx.get());
    EXPECT_EQ(r.Open(1), FR_ERR_NO_FONT);
    // The image is local to this test, so the data area must let go of it before it is destroyed.
    // The checks since it was set are EXPECTs, so a failure doesn't skip this line.
    FrSetRomDataAreaAddr(nullptr, 0);
}

TEST(RomFont, ObliqueShear) {
    Rasteriser r(ReadFixture("shapes.rom"));
    FR_CHAR_METRICS m{};
    // The square from (0, -120) to (1000, 880), slanted by a quarter in oblique mode 0.
    ASSERT_EQ(fr_open_rom_char(r.ctx.get(), 1, &m, 0x4000, 0, 0, 0), 0);
    const FR_POINT_LIST* p = r.Points();
    for (int i = 0; i < p->count; ++i) {
        const std::int64_t y = p->y[i] >> 16;
        // 0x4000 is a quarter in 16.16, so each x gains y / 4: the bottom edge at -120 moves by
        // -30, the top edge at 880 by 220.
        EXPECT_EQ(p->x[i] >> 16, (i == 1 || i == 2 ? 1000 : 0) + (y * 0x4000 >> 16)) << i;
    }
    EXPECT_EQ(m.xMin, 0 + (-120 * 0x4000 >> 16)) << "the box corners are sheared too";
    // The box therefore runs from -30 to 1220, each side taken from the corner that the slant
    // moves furthest out.
    EXPECT_EQ(m.xMax, 1000 + (880 * 0x4000 >> 16));
    ASSERT_EQ(r.Open(1), 0);
    EXPECT_EQ(r.Points()->x[3] >> 16, 0) << "without a slant nothing is sheared";
}

TEST(RomTool, FixturesAreTheGeneratorsAndDecodeToTheirOutlines) {
    const std::string tool = std::string(NUVEX_FIXTURES_DIR) + "/qek/make_fixtures.py";
    // The tool reports through its exit status, so a missing interpreter or script fails here as
    // well as a mismatch.
    EXPECT_EQ(std::system(("/usr/bin/python3 " + tool + " --check").c_str()), 0);
}
