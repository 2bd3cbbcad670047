// Charstring commands on made-up streams, and the hint steps on made-up tables.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "rasteriser/FrHint.h"
#include "rasteriser/FrTypes.h"

using namespace ngxcore;

namespace {

// An interpreter state with its own point, hint and layer storage over a
// command stream and an operand stream (both byte-coded).
struct Machine {
    std::vector<std::uint8_t> bytes;
    std::unique_ptr<FR_CONTEXT> ctx = std::make_unique<FR_CONTEXT>();
    FR_INTERP_STATE st{};
    FR_CHAR_INFO info{};
    FR_POINT_LIST points{};
    FR_HINT_TABLES hints{};
    FR_LAYER_TABLE layers{};
    std::vector<std::int64_t> flags, xs, ys;
    std::vector<FR_HINT_GROUP> xGroups, yGroups;
    std::vector<FR_STEM> xStems, yStems;
    std::vector<std::int32_t> indices;
    std::vector<std::uint8_t> elements;
    std::vector<FR_LAYER> layerEntries;

    Machine(std::vector<std::uint8_t> commands, std::vector<std::uint8_t> operands, int capacity = 32,
            int version = 3, bool nibbleCommands = false) {
        bytes = commands;
        bytes.insert(bytes.end(), operands.begin(), operands.end());
        ctx->font = bytes.data();
        ctx->fontLength = bytes.size();
        ctx->version = nibbleCommands ? 4 : version;
        flags.assign(capacity, 0);
        xs.assign(capacity, 0);
        ys.assign(capacity, 0);
        points.capacity = capacity;
        points.flags = flags.data();
        points.x = xs.data();
        points.y = ys.data();
        xGroups.resize(4);
        yGroups.resize(4);
        hints.xGroup = xGroups.data();
        hints.yGroup = yGroups.data();
        hints.xGroupCapacity = hints.yGroupCapacity = 4;
        xStems.resize(4);
        yStems.resize(4);
        hints.xStem = xStems.data();
        hints.yStem = yStems.data();
        hints.xStemCapacity = hints.yStemCapacity = 4;
        indices.assign(64, 0);
        elements.assign(8, 0);
        layerEntries.resize(3);
        layers.entries = layerEntries.data();
        layers.count = 1;
        layers.capacity = 2;
        info.elementCount = 1;
        st.ctx = ctx.get();
        st.cmd = 0;
        st.opd = commands.size();
        st.charInfo = &info;
        st.points = &points;
        st.flags = flags.data();
        st.x = xs.data();
        st.y = ys.data();
        st.hints = &hints;
        st.layers = &layers;
        st.indexList = indices.data();
        st.indexCapacity = 64;
        st.elementList = elements.data();
        st.elementCapacity = 8;
        st.curPoint = st.contourStart = -1;
        for (int& p : st.pending) p = -1;
    }
    int Run() {
        const int r = frr_get_gryph_data(&st);
        if (r >= 0) close_path(&st);
        return r;
    }
    std::int64_t X(int i) const { return xs[i] >> 16; }
    std::int64_t Y(int i) const { return ys[i] >> 16; }
};

std::uint8_t B(int v) {
    return static_cast<std::uint8_t>(v + 120);
}

}  // namespace

TEST(Interpreter, AlternatingLinesWithCountZeroDrawTwo) {
    // move (0, 0); 0x20: two lines, vertical first; end.
    Machine m({0x03, 0x20, 0x01}, {B(0), B(0), B(10), B(20)});
    ASSERT_EQ(m.Run(), 0);
    ASSERT_EQ(m.points.count, 3);
    EXPECT_EQ(m.X(1), 0);
    EXPECT_EQ(m.Y(1), 10);
    EXPECT_EQ(m.X(2), 20);
    EXPECT_EQ(m.Y(2), 10);
    EXPECT_EQ(m.flags[0] & 7, FR_PT_LINE) << "a triangle closes with a straight edge";
    EXPECT_TRUE(m.flags[2] & FR_PT_LAST);
}

TEST(Interpreter, ClosingPointThatRepeatsTheStartIsDropped) {
    // move (5, 5); a curve back to (5, 5); end.
    Machine m({0x03, 0x09, 0x01}, {B(5), B(5), B(10), B(0), B(0), B(10), B(-10), B(-10)});
    ASSERT_EQ(m.Run(), 0);
    EXPECT_EQ(m.points.count, 3);
    EXPECT_EQ(m.flags[0] & 7, FR_PT_CURVE) << "the start takes the dropped point's kind";
    EXPECT_TRUE(m.flags[2] & FR_PT_LAST);
}

TEST(Interpreter, RectanglesKeepTheCurrentPoint) {
    // move (100, 100); two rectangles of one command; a line from the kept point.
    Machine m({0x03, 0x42, 0x08, 0x01}, {B(100), B(100), B(0), B(0), B(10), B(20), B(5), B(30), B(7)});
    ASSERT_EQ(m.Run(), 0);
    // 1 + 4 + 4 points, then the line.
    ASSERT_EQ(m.points.count, 10);
    EXPECT_EQ(m.X(1), 100);
    EXPECT_EQ(m.X(5), 100 + 20 + 5) << "the second rectangle from the same reference point";
    EXPECT_EQ(m.X(9), 107);
    EXPECT_EQ(m.Y(9), 100);
}

TEST(Interpreter, FullTablesAndMissingTargets) {
    {
        Machine m({0x03, 0x09, 0x01}, {B(0), B(0), B(1), B(1), B(1), B(1), B(1), B(1)}, 3);
        EXPECT_EQ(m.Run(), FR_ERR_CURVE_FULL) << "a curve needs three free slots";
        EXPECT_EQ(m.points.count, 1) << "and appends nothing without them";
    }
    {
        Machine m({0x56, 0x01, 0x01}, {});
        EXPECT_EQ(m.Run(), FR_ERR_NO_ELEMENT);
    }
    {
        Machine m({0x55, 0x56, 0x01, 0x01}, {});
        EXPECT_EQ(m.Run(), 0) << "the second element of depth 0 exists after a new element";
        EXPECT_EQ(m.st.curElement, 1);
    }
    {
        Machine m({0x4C, 0x00, 0x01, 0x01}, {});
        m.st.depth = 2;
        EXPECT_EQ(m.Run(), FR_ERR_CALL_DEPTH);
    }
    {
        // Version 4: F28 twice then once more beyond the capacity of two (three layers at most).
        Machine m({0xF2, 0x8F, 0x28, 0xF2, 0x80}, {}, 32, 4, true);
        EXPECT_EQ(m.Run(), FR_ERR_NEW_LAYER);
        EXPECT_EQ(m.layers.count, 3);
    }
}

TEST(Interpreter, StemsReachNoFurtherThanTheOutline) {
    // Five-byte operands carry up to 2^32 - 1 font units; the outline refuses
    // points that far out, and a stem that far out must be refused as well.
    const std::vector<std::uint8_t> huge{255, 0xFF, 0xFF, 0xFF, 0xFF};
    const std::vector<std::uint8_t> edge{255, 0x00, 0x7F, 0xFF, 0xFF};  // 2^23 - 1
    struct Case {
        const char* what;
        std::vector<std::uint8_t> commands, operands;
        int result, yStems;
    } cases[] = {
        {"y stem of width 2^32 - 1", {0x67, 0x01}, huge, FR_ERR_OUTSIDE, 0},
        {"y stem at the origin 2^32 - 1 away",
         {0x52, 0x01},
         [&] {
             auto o = huge;
             o.push_back(B(10));
             return o;
         }(),
         FR_ERR_OUTSIDE,
         0},
        {"y stem pair whose second stem lies beyond",
         {0x6F, 0x01},
         [&] {
             std::vector<std::uint8_t> o{B(10)};
             o.insert(o.end(), edge.begin(), edge.end());
             return o;
         }(),
         FR_ERR_OUTSIDE,
         1},
        {"y stem of width 2^23 - 1", {0x67, 0x01}, edge, 0, 1},
    };
    for (const Case& c : cases) {
        Machine m(c.commands, c.operands);
        EXPECT_EQ(m.Run(), c.result) << c.what;
        EXPECT_EQ(m.hints.yStemCount, c.yStems) << c.what;
    }
}

TEST(Interpreter, XStemsUnderASlant) {
    // x stem at the current point, x stem at the origin, a y stem, an x stem pair.
    const std::vector<std::uint8_t> commands{0x66, 0x51, 0x67, 0x6E, 0x01};
    const std::vector<std::uint8_t> operands{B(20), B(5), B(8), B(6), B(10), B(5)};
    const std::int64_t slanted[2] = {0x4000, 0};
    struct Case {
        const std::int64_t* slantShift;
        bool shear;  // oblique mode 0 shears the points; modes 1 to 3 do not
        int xStems;
    } cases[] = {
        {nullptr, false, 4},
        {slanted, true, 0},
        {slanted, false, 2},  // the single stems stay: only the points' shear drops them
    };
    for (const Case& c : cases) {
        Machine m(commands, operands);
        m.st.slantShift = c.slantShift;
        m.st.shear = c.shear;
        ASSERT_EQ(m.Run(), 0);
        EXPECT_EQ(m.hints.xStemCount, c.xStems) << "shear " << c.shear;
        EXPECT_EQ(m.hints.yStemCount, 1);
    }
}

TEST(Interpreter, GroupThatWrapsRoundTheClosingPoint) {
    // move; line (end marker here); line; line (start marker here); line; end.
    Machine m({0x03, 0x08, 0x64, 0x07, 0x08, 0x63, 0x07, 0x01},
              {B(0), B(0), B(10), B(10), B(-10), B(-5)});
    ASSERT_EQ(m.Run(), 0);
    ASSERT_EQ(m.hints.yGroupCount, 1);
    const FR_HINT_GROUP& g = m.yGroups[0];
    std::vector<int> listed(g.indices, g.indices + g.count);
    EXPECT_EQ(listed, (std::vector<int>{0, 1, 3, 4})) << "contour start to the end marker, start marker to the last point";
}

TEST(Hints, EqualSourcesShareTheStrongestTarget) {
    FR_CTT_ENTRY t[6] = {{10, 1, 2, 0}, {10, 2, 1, 0}, {10, 3, 8, 0}, {5, 7, 2, 0}, {5, 8, 1, 0}, {0, 0, 0, 0}};
    sort_cttable(t, 5);
    EXPECT_EQ(t[0].source, 5);
    EXPECT_EQ(t[0].target, t[1].target);
    EXPECT_EQ(t[0].target, 8) << "a blue-zone edge wins over a stem edge";
    for (int i = 2; i < 5; ++i) EXPECT_EQ(t[i].target, 3) << "the width edge wins over both";
}

TEST(Hints, GroupFlatteningAndDepth) {
    // Reference point 0 at 0 units, the others 26 units away at 0.1 px a unit (2.6 px).
    std::int64_t primary[3] = {0, 26 * 65536, 13 * 65536};
    std::int64_t device[3] = {0x18000, 0x38000, 0x28000};
    std::int64_t flags[3] = {};
    std::int32_t indices[3] = {0, 1, 2};
    FR_HINT_GROUP group{0, indices, 3, 3};
    FR_TRANS_WORK w{};
    w.pointCount = 3;
    w.flags = flags;
    w.primary = primary;
    w.device = device;
    w.groups = &group;
    w.groupCount = 1;
    w.scale = 6554;
    w.switches = FR_HS_DEPTH;
    fr_trans_flex(&w);
    EXPECT_EQ(device[0], 0x20000) << "the reference on its pixel";
    EXPECT_EQ(device[1] - device[0], 3 * 65536) << "a depth of 2.6 px becomes 3";
    std::int64_t flat[3] = {0x18000, 0x38000, 0x28000};
    w.device = flat;
    w.switches = FR_HS_FLATTEN;
    fr_trans_flex(&w);
    EXPECT_EQ(flat[1], 0x18000);
    EXPECT_EQ(flat[2], 0x18000);
}

namespace {

// Stems from (low, high) in font units, with their widths scaled as path scaling does.
std::vector<FR_STEM> Stems(std::initializer_list<std::pair<int, int>> edges, std::int64_t scale) {
    std::vector<FR_STEM> out;
    for (auto [low, high] : edges) {
        FR_STEM s{};
        s.low = std::int64_t(low) << 16;
        s.high = std::int64_t(high) << 16;
        s.width = s.high - s.low;
        s.scaledWidth = FrP(scale, s.width);
        out.push_back(s);
    }
    return out;
}

struct Fitting {
    FR_TRANS_WORK w{};
    FR_CTT_ENTRY table[16]{};
    FR_RUN_ENTRY run[4]{};
    int position = 0;
    explicit Fitting(std::int64_t scale) {
        w.scale = scale;
        w.cttCapacity = 16;
        w.run = run;
        w.runCount = 4;
    }
    std::vector<double> Targets() const {
        std::vector<double> t;
        for (int i = 0; i < position; ++i) t.push_back(table[i].target / 65536.0);
        return t;
    }
};

}  // namespace

TEST(Hints, StemTrios) {
    const std::int64_t tenth = 6554;  // 0.1 px a unit
    Fitting even(tenth);
    auto trio = Stems({{100, 130}, {160, 190}, {220, 250}}, tenth);
    fr_trans_lw_3pair(&even.w, trio.data(), even.table, &even.position);
    ASSERT_EQ(even.position, 6);
    const auto t = even.Targets();
    EXPECT_EQ(t[1] - t[0], t[5] - t[4]) << "equal outer widths";
    EXPECT_EQ(t[2] - t[1], t[4] - t[3]) << "equal gaps";
    EXPECT_EQ(even.table[0].flags >> 16, 1);
    EXPECT_EQ(even.table[2].flags >> 16, 2);
    EXPECT_EQ(even.table[4].flags >> 16, 3);
    Fitting uneven(tenth);
    auto moved = Stems({{100, 130}, {160, 190}, {221, 251}}, tenth);
    fr_trans_lw_3pair(&uneven.w, moved.data(), uneven.table, &uneven.position);
    ASSERT_EQ(uneven.position, 6);
    EXPECT_EQ(uneven.table[2].flags >> 16, 3) << "one gap a unit longer: three single stems";
    EXPECT_EQ(uneven.table[4].flags >> 16, 5);
}

TEST(Hints, StemRunOnePixelTooLong) {
    const std::int64_t tenth = 6554;
    {
        // Outer stems 1.6 px, the middle one 2.2 px, gaps 0.4 and 0.5 px: the rounded
        // pieces make 7 px of a 6 px run, and the middle stem gives the pixel back.
        Fitting f(tenth);
        auto run = Stems({{0, 16}, {20, 42}, {47, 63}}, tenth);
        fr_trans_lw_pair(&f.w, run.data(), 3, f.table, &f.position);
        EXPECT_EQ(f.Targets(), (std::vector<double>{0, 2, 2, 3, 4, 6}));
    }
    {
        // A middle stem of 2.3 px has a quarter pixel set: the gap rounded up the most shrinks.
        Fitting f(tenth);
        auto run = Stems({{0, 16}, {20, 43}, {48, 64}}, tenth);
        fr_trans_lw_pair(&f.w, run.data(), 3, f.table, &f.position);
        EXPECT_EQ(f.Targets(), (std::vector<double>{0, 2, 2, 4, 4, 6}));
    }
}
