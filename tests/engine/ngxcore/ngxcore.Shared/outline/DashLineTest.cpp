#include "outline/CDashLine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "RecordingCanvas.h"

using namespace ngxcore;

namespace {

using test::RecordingCanvas;

// The walk as a classic error-term line walker does it, one pixel at a time:
// the reference for the walker, which jumps from one entry's end to the next.
std::string ReferenceWalk(int64_t x0, int64_t y0, const std::vector<std::pair<int64_t, int64_t>>& to,
                          const std::vector<unsigned>& pattern) {
    std::ostringstream out;
    out << "M" << x0 << "," << y0 << " ";
    size_t index = 0;
    int64_t remaining = pattern[0];
    int64_t cx = x0, cy = y0;
    for (auto [x, y] : to) {
        const int64_t dx = x - cx, dy = y - cy;
        const bool yMajor = std::llabs(dx) < std::llabs(dy);
        const int64_t count = yMajor ? std::llabs(dy) : std::llabs(dx),
                      m = yMajor ? std::llabs(dx) : std::llabs(dy);
        const int64_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
        int64_t e = count;
        bool returned = false;
        for (int64_t i = 0; i < count; ++i) {
            e -= m;
            if (e <= 0) {
                (yMajor ? cx : cy) += yMajor ? sx : sy;
                e += count;
            }
            (yMajor ? cy : cx) += yMajor ? sy : sx;
            if (--remaining == 0) {
                index = (index + 1) % pattern.size();
                remaining = pattern[index];
                out << (index & 1 ? "L" : "M") << cx << "," << cy << " ";
                if (i == count - 1) returned = true;
            }
        }
        if (!returned && (index & 1) == 0) out << "L" << cx << "," << cy << " ";
    }
    std::string s = out.str();
    s.pop_back();
    return s;
}

}  // namespace

TEST(DashLine, DashedLineEmitsThePatternPieces) {
    RecordingCanvas canvas;
    const unsigned pattern[] = {3, 2};
    CDashLine line(canvas, pattern, 2);

    line.MoveTo(0, 0);
    line.LineTo(10, 0);
    // The last entry ends on the end point, so nothing follows its MoveTo.
    EXPECT_EQ(canvas.Take(), "M0,0 L3,0 M5,0 L8,0 M10,0");

    // The pattern runs on from one LineTo to the next...
    line.MoveTo(0, 0);
    line.LineTo(4, 0);
    line.LineTo(10, 0);
    EXPECT_EQ(canvas.Take(), "M0,0 L3,0 M5,0 L8,0 M10,0");

    // ...and a line that ends inside a dash draws the dash to its end.
    line.MoveTo(0, 0);
    line.LineTo(7, 0);
    EXPECT_EQ(canvas.Take(), "M0,0 L3,0 M5,0 L7,0");

    // A diagonal counts steps of its major axis.
    line.MoveTo(0, 0);
    line.LineTo(10, 4);
    EXPECT_EQ(canvas.Take(), "M0,0 L3,1 M5,2 L8,3 M10,4");
    line.MoveTo(0, 0);
    line.LineTo(-4, -10);
    EXPECT_EQ(canvas.Take(), "M0,0 L-1,-3 M-2,-5 L-3,-8 M-4,-10");
}

TEST(DashLine, WalkMatchesPixelByPixelWalker) {
    std::mt19937 random(7);
    RecordingCanvas canvas;
    for (int round = 0; round < 300; ++round) {
        std::vector<unsigned> pattern(2 + 2 * (random() % 4));
        for (unsigned& e : pattern) e = 1 + random() % 40;
        const int64_t x0 = int64_t(random() % 400) - 200, y0 = int64_t(random() % 400) - 200;
        std::vector<std::pair<int64_t, int64_t>> to;
        for (unsigned i = 0, n = 1 + random() % 4; i < n; ++i)
            to.push_back({int64_t(random() % 600) - 300, int64_t(random() % 600) - 300});

        CDashLine line(canvas, pattern.data(), unsigned(pattern.size()));
        line.MoveTo(int(x0), int(y0));
        for (auto [x, y] : to) line.LineTo(int(x), int(y));
        ASSERT_EQ(canvas.Take(), ReferenceWalk(x0, y0, to, pattern)) << "round " << round;
    }
}

TEST(DashLine, CurvesAreCutByArcLength) {
    RecordingCanvas canvas;
    const unsigned pattern[] = {12, 6};
    CDashLine line(canvas, pattern, 2);
    const tagPOINT straight[] = {{10, 0}, {20, 0}, {30, 0}};
    line.MoveTo(0, 0);
    line.BezierTo(straight);
    EXPECT_EQ(canvas.Take(), "M0,0 B4,0;8,0;12,0 M18,0 B22,0;26,0;30,0");

    // The curve ended with the gap just begun: the next curve starts in it.
    const tagPOINT more[] = {{40, 0}, {50, 0}, {60, 0}};
    line.BezierTo(more);
    EXPECT_EQ(canvas.Take(), "M36,0 B40,0;44,0;48,0 M54,0 B56,0;58,0;60,0");

    // A curve shorter than what is left of the entry is drawn whole, and the
    // rest of the entry carries on into the next call.
    line.MoveTo(0, 0);
    const tagPOINT shortOne[] = {{2, 0}, {4, 0}, {6, 0}};
    line.BezierTo(shortOne);
    EXPECT_EQ(canvas.Take(), "M0,0 B2,0;4,0;6,0");
    line.LineTo(20, 0);
    EXPECT_EQ(canvas.Take(), "L12,0 M18,0 L20,0");

    // Inside a gap a short curve only moves to its end.
    line.MoveTo(0, 0);
    line.LineTo(14, 0);
    canvas.Take();
    const tagPOINT inGap[] = {{15, 0}, {16, 0}, {17, 0}};
    line.BezierTo(inGap);
    EXPECT_EQ(canvas.Take(), "M17,0");
}

TEST(DashLine, WithoutPatternCallsPassThrough) {
    RecordingCanvas canvas;
    CDashLine line(canvas, nullptr, 0);
    line.MoveTo(1, 2);
    line.LineTo(30, 40);
    const tagPOINT curve[] = {{5, 5}, {6, 6}, {7, 7}};
    line.BezierTo(curve);
    EXPECT_EQ(canvas.Take(), "M1,2 L30,40 B5,5;6,6;7,7");
}

TEST(DashLine, ZeroEntriesDoNotStallTheWalk) {
    RecordingCanvas canvas;
    const unsigned pattern[] = {0, 0};
    CDashLine line(canvas, pattern, 2);
    line.MoveTo(0, 0);
    line.LineTo(3, 0);
    EXPECT_EQ(canvas.Take(), "M0,0 L1,0 M2,0 L3,0");
    const tagPOINT curve[] = {{0, 1}, {0, 2}, {0, 3}};
    line.MoveTo(0, 0);
    line.BezierTo(curve);
    EXPECT_FALSE(canvas.Take().empty());
}

TEST(DashLine, PatternsForStylesAndWidths) {
    struct Case {
        bool round;
        unsigned width, style;
        std::vector<unsigned> expected;
    } cases[] = {
        {false, 3, 0, {}},
        {false, 3, 1, {18, 6}},
        {true, 3, 2, {2, 12}},
        {false, 4, 4, {24, 8, 8, 8, 8, 8}},
        {false, 3, 3, {18, 6, 6, 6}},
        {true, 5, 1, {20, 20}},
        {false, 3, 5, {18, 6, 6, 6, 6, 6, 6, 6}},
        {false, 3, 6, {18, 12}},  // styles above 5 double the gap
        {false, 3, 10, {18, 12, 6, 12, 6, 12, 6, 12}},
    };
    for (const Case& c : cases) {
        unsigned pattern[8] = {};
        const unsigned n = CDashLine::GetPattern(pattern, c.round, c.width, c.style);
        EXPECT_EQ(std::vector<unsigned>(pattern, pattern + n), c.expected) << c.style << " " << c.width;
    }
    for (unsigned style : {0u, 5u, 6u, 100u}) EXPECT_EQ(CDashLine::GetStyle(style), 0u);
    for (unsigned style : {1u, 2u, 3u, 4u}) EXPECT_EQ(CDashLine::GetStyle(style), style);
}
