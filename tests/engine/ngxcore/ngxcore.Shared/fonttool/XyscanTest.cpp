// Scan conversion, checked against a plain non-antialiased Cairo fill.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fonttool/Xyscan.h"

using namespace ngxcore;

namespace {

using Contour = std::vector<std::pair<double, double>>;  // pixels

// Holds a context with its input words and its output block, and releases both at the end.
// recordSize has to be set before the context is used.
struct Scan {
    std::unique_ptr<FR_CONTEXT> ctx = std::make_unique<FR_CONTEXT>();
    Scan() { ctx->recordSize = sizeof(FR_CONTEXT); }
    ~Scan() {
        FrCloseOutputArea(ctx.get());
        fr_sv_make_end(ctx.get());
    }
    void SetWords(const std::vector<std::int64_t>& words) {
        // Any earlier words are released first, since the assignment below overwrites their
        // handle.
        fr_sv_make_end(ctx.get());
        HGLOBAL h = GlobalAlloc(GHND, words.size() * 8);
        std::memcpy(GlobalLock(h), words.data(), words.size() * 8);
        ctx->sv = FR_SV_BUFFER{h, static_cast<std::int64_t>(words.size()), static_cast<std::int64_t>(words.size()), 8};
        ctx->svOwned = 1;
    }
    // Writes the layout the scanner reads: a point count, then x and y in 16.16 fixed point, for
    // one contour after another, and a count of 0 at the end. One pixel is 65536.
    void Set(const std::vector<Contour>& contours) {
        std::vector<std::int64_t> w;
        for (const Contour& c : contours) {
            w.push_back(static_cast<std::int64_t>(c.size()) + 1);
            // The loop runs one step past the end and wraps round, so the first point is repeated
            // to close the contour: a square has a count of 5.
            for (std::size_t i = 0; i <= c.size(); ++i) {
                const auto& p = c[i % c.size()];
                w.push_back(std::llround(p.first * 65536));
                w.push_back(std::llround(p.second * 65536));
            }
        }
        w.push_back(0);
        SetWords(w);
    }
    // Returns a copy, so a test can compare the words before and after a scan that changes them in
    // place. The size comes in bytes, eight to a word.
    std::vector<std::int64_t> Words() {
        std::uint64_t size = 0;
        auto* p = static_cast<std::int64_t*>(FrSvDataLock(ctx.get(), &size));
        return p ? std::vector<std::int64_t>(p, p + size / 8) : std::vector<std::int64_t>{};
    }
    const std::int16_t* Out() { return static_cast<const std::int16_t*>(ctx->outputAddress); }
};

// The bitmap output as ink per absolute pixel.
struct Bitmap {
    int x0 = 0, y0 = 0, rows = 0, width = 0;
    std::vector<std::uint8_t> ink;
    // The output starts with four 16-bit values, first column, first row, rows and width, and the
    // bits follow at byte 8.
    explicit Bitmap(const FR_CONTEXT* ctx) {
        const auto* h = static_cast<const std::int16_t*>(ctx->outputAddress);
        x0 = h[0];
        y0 = h[1];
        rows = h[2];
        width = h[3];
        // Rows are padded to whole 32-bit words: a width of 30 takes 4 bytes, a width of 33 takes
        // 8.
        const int stride = (((width - 1) >> 5) + 1) * 4;
        EXPECT_EQ(ctx->outputSize, 8 + rows * stride);
        const auto* bits = static_cast<const std::uint8_t*>(ctx->outputAddress) + 8;
        ink.resize(static_cast<std::size_t>(rows * width));
        // The leftmost pixel is the highest bit of its byte, so column 0 is read with a shift of 7
        // and column 7 with a shift of 0.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < width; ++c) ink[r * width + c] = (bits[r * stride + c / 8] >> (7 - c % 8)) & 1;
    }
    // Takes absolute pixel positions; anything outside the bitmap counts as blank.
    bool At(int x, int y) const {
        x -= x0;
        y -= y0;
        return x >= 0 && y >= 0 && x < width && y < rows && ink[y * width + x];
    }
};

// The reverse of Scan::Set, except that the repeated closing point stays in the contour. The
// zero-length side this makes does not change the winding.
std::vector<Contour> FromWords(const std::vector<std::int64_t>& w) {
    std::vector<Contour> out;
    for (std::size_t at = 0; at < w.size() && w[at] > 0;) {
        Contour c;
        for (std::int64_t i = 0; i < w[at]; ++i) c.emplace_back(w[at + 1 + 2 * i] / 65536.0, w[at + 2 + 2 * i] / 65536.0);
        at += 1 + 2 * static_cast<std::size_t>(w[at]);
        out.push_back(c);
    }
    return out;
}

// Whether the closed pixel square meets a segment (slightly widened).
bool SegmentTouches(double ax, double ay, double bx, double by, double x0, double y0) {
    const double e = 1.0 / 64, lo[2] = {x0 - e, y0 - e}, hi[2] = {x0 + 1 + e, y0 + 1 + e};
    // t0 to t1 is the stretch of the segment inside the square so far. Each axis narrows it, and
    // once it is empty the segment misses the square.
    double t0 = 0, t1 = 1;
    const double p[2] = {ax, ay}, d[2] = {bx - ax, by - ay};
    for (int k = 0; k < 2; ++k) {
        // A segment parallel to this axis's borders would divide by zero below; it lies between
        // them for its whole length or not at all.
        if (d[k] == 0) {
            if (p[k] < lo[k] || p[k] > hi[k]) return false;
            continue;
        }
        double ta = (lo[k] - p[k]) / d[k], tb = (hi[k] - p[k]) / d[k];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

bool Touches(const std::vector<Contour>& contours, int x, int y) {
    for (const Contour& c : contours)
        for (std::size_t i = 0; i < c.size(); ++i) {
            const auto& a = c[i];
            const auto& b = c[(i + 1) % c.size()];
            if (SegmentTouches(a.first, a.second, b.first, b.second, x, y)) return true;
        }
    return false;
}

// Counts the sides crossed by a ray to the right of the point, plus one for a side with rising y
// and minus one for a falling one. The result is 0 outside.
int Winding(const std::vector<Contour>& contours, double x, double y) {
    int w = 0;
    for (const Contour& c : contours)
        for (std::size_t i = 0; i < c.size(); ++i) {
            const auto& a = c[i];
            const auto& b = c[(i + 1) % c.size()];
            // Including one end and not the other counts a corner exactly at height y once for the
            // two sides that meet there, and skips level sides, which would divide by zero.
            if ((a.second <= y) != (b.second <= y)) {
                const double t = (y - a.second) / (b.second - a.second);
                if (a.first + t * (b.first - a.first) > x) w += b.second > a.second ? 1 : -1;
            }
        }
    return w;
}

// Pixels where the scan differs from Cairo's aliased fill and the outline does
// not pass through the pixel (nor the exact centre rule agrees with the scan).
int InnerDifferences(const Bitmap& b, const std::vector<Contour>& contours, bool evenOdd) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, b.width, b.rows);
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    // The surface is just as large as the scan's bitmap, so the outline is moved to put the
    // bitmap's first pixel at the origin.
    cairo_translate(cr, -b.x0, -b.y0);
    for (const Contour& c : contours) {
        cairo_move_to(cr, c[0].first, c[0].second);
        for (const auto& p : c) cairo_line_to(cr, p.first, p.second);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    // Cairo must finish its drawing before the pixels are read directly.
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    int bad = 0;
    for (int r = 0; r < b.rows; ++r)
        for (int c = 0; c < b.width; ++c) {
            const bool cairoInk = data[r * stride + c] != 0;
            const bool ours = b.ink[r * b.width + c];
            // A pixel the outline runs through may differ, as the two scanners round edges in
            // their own way. Only pixels clear of the outline are judged.
            if (cairoInk == ours || Touches(contours, b.x0 + c, b.y0 + r)) continue;
            // Cairo's aliased sampling is not exactly at the pixel centre; where
            // it errs far from the outline, the exact centre decides.
            const int w = Winding(contours, b.x0 + c + 0.5, b.y0 + r + 0.5);
            if (ours != (evenOdd ? (w & 1) != 0 : w != 0)) ++bad;
        }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return bad;
}

// The corners run in the same direction for every rectangle, so nested ones add up their windings.
Contour Rect(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

std::vector<std::uint8_t> ReadFixture(const std::string& name) {
    std::ifstream in(std::string(NUVEX_FIXTURES_DIR) + "/qek/" + name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The shape-vector words of one glyph of a fixture font at a pixel size.
std::vector<std::int64_t> GlyphWords(const std::vector<std::uint8_t>& rom, std::uint32_t code, double size) {
    auto ctx = std::make_unique<FR_CONTEXT>();
    ctx->recordSize = sizeof(FR_CONTEXT);
    std::vector<std::int64_t> out;
    FR_CHAR_METRICS metrics{};
    // The steps depend on one another and stop at the first failure. out then stays empty, while
    // the closing calls below run in either case.
    if (fr_font_initialize(ctx.get(), rom.data(), rom.size()) == 0 && FrOpenGlobalWork(ctx.get()) == 0 &&
        FrOpenOutShapeArea(ctx.get()) == 0 && FrOpenInShapeArea(ctx.get()) == 0 &&
        fr_open_rom_char(ctx.get(), code, &metrics, 0, 0, 0, 0) == 0) {
        FR_CHAR_INFO* info = ctx->areas.charInfo;
        // Outline units are thousandths of the size. At 61 pixels the 16.16 factor is 61 / 1000 *
        // 65536, cut to 3997; the negative y factor below turns the glyph upright for rows that
        // count downwards.
        const std::int64_t s = static_cast<std::int64_t>(size / 1000.0 * 65536);
        const std::int64_t m[6] = {s, 0, 0, -s, 0, 0};
        std::copy(m, m + 6, info->ctm);
        info->pixelSize = static_cast<std::int64_t>(size);
        if (fr_scale_path(ctx.get()) == 0 && fr_sv_make(ctx.get()) == 0) {
            std::uint64_t bytes = 0;
            // The words are copied here because the calls below release the context's buffers.
            if (auto* p = static_cast<std::int64_t*>(FrSvDataLock(ctx.get(), &bytes))) out.assign(p, p + bytes / 8);
        }
    }
    FrCloseInShapeArea(ctx.get());
    FrCloseOutShapeArea(ctx.get());
    fr_sv_make_end(ctx.get());
    FrCloseGlobalWork(ctx.get());
    return out;
}

}  // namespace

TEST(Xyscan, MasksAndWorkSize) {
    EXPECT_EQ(leftptrn[0], 0xFFFFFFFFu);
    EXPECT_EQ(rightptrn[31], 0xFFFFFFFFu);
    EXPECT_EQ(rightptrn[0], 0x80u);
    EXPECT_EQ(bit1pattern[0], 0x80u);
    // The masks are little-endian words over bytes whose highest bit is the leftmost pixel: pixel
    // 0 is 0x80 in the first byte, pixel 8 the top bit of the second, 0x8000.
    EXPECT_EQ(bit1pattern[8], 0x8000u);
    // The left mask from pixel 9 and the right mask up to pixel 8 meet without a gap.
    EXPECT_EQ(leftptrn[9] | rightptrn[8], 0xFFFFFFFFu);
    EXPECT_EQ(fr_xyscan_work_size(nullptr), 2312);
}

TEST(Xyscan, FixtureGlyphsMatchAPlainFill) {
    const struct {
        const char* font;
        std::vector<std::uint32_t> codes;
    } fonts[] = {{"shapes.rom", {1, 2, 3, 4}}, {"symbola.rom", {1, 2, 3, 5, 8, 13, 21, 34}}};
    int glyphs = 0;
    for (const auto& f : fonts) {
        const auto rom = ReadFixture(f.font);
        ASSERT_FALSE(rom.empty()) << f.font;
        for (std::uint32_t code : f.codes)
            for (double size : {23.0, 61.0}) {
                const auto words = GlyphWords(rom, code, size);
                // Glyphs that fail to load or have no outline are skipped, so the count at the end
                // makes sure that at least 16 of the 24 combinations were really compared.
                if (words.empty() || words[0] == 0) continue;
                Scan s;
                s.SetWords(words);
                s.ctx->scanKind = 1;
                s.ctx->scanParam = 2;  // rows only: the oracle has no dropout control
                ASSERT_EQ(xyscan(s.ctx.get()), 0) << f.font << " " << code;
                ASSERT_EQ(s.ctx->outputKind, 0);
                EXPECT_EQ(InnerDifferences(Bitmap(s.ctx.get()), FromWords(words), false), 0)
                    << f.font << " " << code << " at " << size;
                ++glyphs;
            }
    }
    EXPECT_GE(glyphs, 16);
}

TEST(Xyscan, RandomStarsMatchAPlainFill) {
    // A fixed seed repeats the same stars on every run, so a failing n can be looked at again.
    std::mt19937 rng(1601);
    std::uniform_real_distribution<double> u(0, 1);
    for (int n = 0; n < 40; ++n) {
        const int points = 5 + n % 9;
        const double cx = 30 + 40 * u(rng), cy = 30 + 40 * u(rng), r1 = 8 + 25 * u(rng), r2 = r1 * (0.2 + 0.6 * u(rng));
        Contour c;
        for (int i = 0; i < 2 * points; ++i) {
            const double a = M_PI * i / points + u(rng) * 0.2, r = i % 2 ? r2 : r1;
            c.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
        }
        // Self-intersecting stars tell the two rules apart.
        if (n % 4 == 3)
            for (std::size_t i = 0; i < c.size(); i += 2) std::swap(c[i], c[(i + 5) % c.size()]);
        // Rule 0 fills where the winding is not zero, rule 1 where it is odd.
        for (int rule : {0, 1}) {
            Scan s;
            s.Set({c});
            s.ctx->scanKind = 1;
            s.ctx->scanParam = 2;
            s.ctx->scanFillRule = rule;
            ASSERT_EQ(xyscan(s.ctx.get()), 0) << n;
            EXPECT_EQ(InnerDifferences(Bitmap(s.ctx.get()), {c}, rule == 1), 0) << n << " rule " << rule;
        }
    }
}

TEST(Xyscan, TooThinGlyphMakesNoOutput) {
    Scan s;
    // The box runs from x 10.0 to 10.4 and so misses the pixel centre at 10.5 in every row.
    s.Set({Rect(10.0, 10, 10.4, 20)});
    EXPECT_EQ(xyscan(s.ctx.get()), XY_ERR_TOO_SMALL);
    EXPECT_EQ(s.ctx->hOutput, 0u);
}

TEST(Xyscan, OutputKindAndColumnPassFollowTheRows) {
    {
        Scan s;
        // scanKind is left at its default, so the scanner picks the output by itself: 120 rows
        // give run lengths, while the 50 rows below give a bitmap.
        s.Set({Rect(0, 0, 30, 120)});
        const auto before = s.Words();
        ASSERT_EQ(xyscan(s.ctx.get()), 0);
        EXPECT_EQ(s.ctx->outputKind, 1);
        EXPECT_EQ(s.Words(), before) << "no column pass, so the data stays as it was";
        EXPECT_EQ(s.Out()[0], 0);
        EXPECT_EQ(s.Out()[1], 120);
        // The run data begins with the first row and the number of rows, then comes a group: one
        // span per row, for 120 rows.
        EXPECT_EQ(s.Out()[2], 1);
        EXPECT_EQ(s.Out()[3], 120);
    }
    {
        Scan s;
        s.Set({Rect(0, 0, 30, 50)});
        const auto before = s.Words();
        ASSERT_EQ(xyscan(s.ctx.get()), 0);
        EXPECT_EQ(s.ctx->outputKind, 0);
        const auto after = s.Words();
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(after[1], before[2]) << "the column pass leaves x and y exchanged";
        const Bitmap b(s.ctx.get());
        EXPECT_EQ(b.rows, 50);
        EXPECT_EQ(b.width, 30);
        EXPECT_TRUE(std::all_of(b.ink.begin(), b.ink.end(), [](auto v) { return v == 1; }));
    }
}

TEST(Xyscan, RunLengthGroupsShareSpanCounts) {
    Scan s;
    s.Set({Rect(0, 0, 4, 4), Rect(10, 0, 14, 3)});
    s.ctx->scanKind = 2;
    ASSERT_EQ(xyscan(s.ctx.get()), 0);
    ASSERT_EQ(s.ctx->outputKind, 1);
    // A group is the span count, the row count and then, for each row, pairs of first and last
    // column, both inside the span. Rows 0 to 2 cross both boxes and row 3 just the taller one; a
    // pair of zeros ends the list.
    const std::vector<std::int16_t> expected = {0, 4,                                   // rows 0 .. 3
                                                2, 3, 0, 3, 10, 13, 0, 3, 10, 13, 0, 3, 10, 13,  // three rows of two
                                                1, 1, 0, 3,                             // one row of one
                                                0, 0};
    ASSERT_EQ(s.ctx->outputSize, static_cast<std::int64_t>(expected.size() * 2));
    EXPECT_EQ(std::vector<std::int16_t>(s.Out(), s.Out() + expected.size()), expected);
}

TEST(Xyscan, NestedSquaresByFillRule) {
    for (int rule : {0, 1}) {
        Scan s;
        // Both squares wind the same way, so the winding inside the inner one is 2: ink by the
        // non-zero rule, blank by the even-odd rule.
        s.Set({Rect(0, 0, 20, 20), Rect(5, 5, 15, 15)});
        s.ctx->scanKind = 1;
        s.ctx->scanFillRule = rule;
        ASSERT_EQ(xyscan(s.ctx.get()), 0);
        const Bitmap b(s.ctx.get());
        EXPECT_TRUE(b.At(2, 2));
        EXPECT_EQ(b.At(10, 10), rule == 0) << rule;
        EXPECT_EQ(b.At(5, 5), rule == 0);
        EXPECT_TRUE(b.At(4, 10));
    }
    // A winding that never closes is refused.
    Scan open;
    // The last point does not return to the first. Both sides run downwards, so a row meets one
    // crossing and its winding stays at 1.
    open.SetWords({3, 0, 0, 10 << 16, 10 << 16, 0, 20 << 16, 0});
    EXPECT_EQ(xyscan(open.ctx.get()), XY_ERR_WINDING);
}

TEST(Xyscan, IsolatedDropoutKeptOnlyInSmallGlyphs) {
    // A sliver no pixel centre lies in, alone on its row, beside a far box.
    for (double boxX : {20.0, 40.0}) {
        Scan s;
        // The sliver spans x 5.1 to 5.4 and misses the centre at 5.5. With the box at 20 the
        // outline ends at x 25 and the pixel is kept; with the box at 40 it ends at 45 and the
        // pixel goes.
        s.Set({{{5.1, 3.2}, {5.4, 3.2}, {5.4, 3.8}, {5.1, 3.8}}, Rect(boxX, 0, boxX + 5, 10)});
        s.ctx->scanKind = 1;
        s.ctx->scanParam = 2;
        ASSERT_EQ(xyscan(s.ctx.get()), 0);
        const Bitmap b(s.ctx.get());
        EXPECT_EQ(b.At(5, 3), boxX < 30) << "width " << b.width;
        EXPECT_FALSE(b.At(4, 3));
        EXPECT_FALSE(b.At(5, 2));
    }
    // A thin vertical stroke keeps a pixel in every row through the dropout rule.
    Scan s;
    // Just as thin as the sliver and in an equally wide glyph, but it carries on from row to row,
    // which is what keeps its pixels.
    s.Set({{{5.1, 0}, {5.4, 0}, {5.4, 40}, {5.1, 40}}, Rect(40, 0, 45, 40)});
    s.ctx->scanKind = 1;
    s.ctx->scanParam = 2;
    ASSERT_EQ(xyscan(s.ctx.get()), 0);
    const Bitmap b(s.ctx.get());
    int kept = 0;
    for (int y = 0; y < 40; ++y) kept += b.At(5, y);
    // One row of the 40 may stay blank.
    EXPECT_GE(kept, 39);
}

TEST(Xyscan, EmptyAndDamagedData) {
    Scan empty;
    // A single 0 means no contours. That is valid input, and the output is the 8-byte header
    // alone.
    empty.SetWords({0});
    EXPECT_EQ(xyscan(empty.ctx.get()), 0);
    EXPECT_EQ(empty.ctx->outputSize, 8);
    Scan lying;
    // The count promises 1000 points while four words follow, so it has to be checked against the
    // buffer before the points are read.
    lying.SetWords({1000, 0, 0, 65536, 65536});
    EXPECT_EQ(xyscan(lying.ctx.get()), XY_ERR_BAD_DATA);
    Scan flat;  // two level lines and no column pass: no chain, so one dot
    flat.Set({{{0, 0.1}, {10, 0.1}}, {{0, 5.1}, {10, 5.1}}});
    flat.ctx->scanKind = 1;
    flat.ctx->scanParam = 2;
    ASSERT_EQ(xyscan(flat.ctx.get()), 0);
    ASSERT_EQ(flat.ctx->outputSize, 16);
    EXPECT_EQ(flat.Out()[2], 1);
    // The dot is the leftmost pixel of the first row.
    EXPECT_EQ(static_cast<const std::uint8_t*>(flat.ctx->outputAddress)[8], 0x80);
}

// The steps on their own, for a square from (2, 3) to (10, 7): two segments
// down and up the sides, their crossings at x 2 and 10 on every row, the
// spans 2 .. 9 by either rule, and the bitmap block with its header.
TEST(Xyscan, StepsOfOneSquare) {
    std::vector<std::int64_t> words = {5};
    for (auto [x, y] : std::vector<std::pair<int, int>>{{2, 3}, {10, 3}, {10, 7}, {2, 7}, {2, 3}}) {
        words.push_back(std::int64_t(x) << 16);
        words.push_back(std::int64_t(y) << 16);
    }
    words.push_back(0);
    Scan s;
    FR_XYSCAN_WORK w;
    w.ctx = s.ctx.get();
    w.sv = words.data();
    w.words = words.size();
    // The contour points into words, just past its count, so words must stay alive and unchanged
    // in size while w is used.
    w.contours.emplace_back(words.data() + 1, 5);
    ASSERT_EQ(makesegment(&w), 0);
    // The two level sides give no segment.
    ASSERT_EQ(w.segments.size(), 2u);
    EXPECT_EQ(w.segments[0].startRow, 3);
    EXPECT_EQ(w.segments[0].endRow, 7);
    EXPECT_EQ(w.segments[0].dir + w.segments[1].dir, 0) << "one down, one up";

    ASSERT_EQ(scanconvert(&w, 3, 6), 0);
    // Two crossings in each of four rows, 8 bytes apiece, 64 in all.
    EXPECT_EQ(w.crossingBytes, 2u * 4 * 8);
    // Crossings are kept in sixteenths of a pixel, so x 2 is 32 and x 10 is 160.
    for (std::size_t i = 0; i < 2; ++i)
        for (std::int64_t x : w.crossings[i]) EXPECT_TRUE(x == 2 * 16 || x == 10 * 16) << x;

    for (auto paint : {paintbar_non_zero, paintbar_even_odd}) {
        ASSERT_EQ(paint(&w, 3, 6, 2, 10), 0);
        ASSERT_EQ(w.spans.size(), 4u);
        for (const auto& row : w.spans) {
            ASSERT_EQ(row.size(), 1u);
            EXPECT_EQ(row[0].first, 2);
            // The right edge at x 10 is not inked: column 9, with its centre at 9.5, is the last
            // one inside.
            EXPECT_EQ(row[0].last, 9);
        }
    }
    // Rows outside every segment: the segments are left out of the pass.
    ASSERT_EQ(scanconvert(&w, 20, 30), 0);
    // A direction of 0 marks a segment as left out. The pass overwrites dir, so the checks that
    // need the real directions come before it.
    EXPECT_EQ(w.segments[0].dir, 0);
    EXPECT_EQ(w.crossingBytes, 0u);

    w.colFirst = 2;
    w.rowFirst = 3;
    w.rows = 4;
    w.width = 8;
    w.wordsPerRow = 1;
    w.bitmap = true;
    // An 8-byte header plus four rows of one 32-bit word, 24 bytes; the width of 8 fits in a
    // single word.
    ASSERT_EQ(init_output_area(&w, 8 + 4 * 4), 0);
    const auto* header = static_cast<const std::int16_t*>(s.ctx->outputAddress);
    EXPECT_EQ(header[0], 2);
    EXPECT_EQ(header[1], 3);
    EXPECT_EQ(header[2], 4);
    EXPECT_EQ(header[3], 8);
    EXPECT_EQ(s.ctx->outputKind, 0);
    // The bits are set to ones first, since a new block might already hold zeros and hide a clear
    // that does nothing.
    std::memset(w.bits, 0xFF, 16);
    ASSERT_EQ(clear_bitmap(&w), 0);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(w.bits[i], 0) << i;
}
