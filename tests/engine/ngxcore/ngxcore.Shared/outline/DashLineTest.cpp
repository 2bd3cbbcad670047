#include "outline/CDashLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "RecordingCanvas.h"
#include "outline/CDashBezier.h"
#include "canvas/NxCanvasIOS.h"

using namespace ngxcore;

namespace {

using test::RecordingCanvas;

// What a walk draws, piece by piece: each line or curve with the pen's point
// it starts from. Moves only place the pen.
class PieceCanvas : public NxCanvasIOS {
public:
    using NxCanvasIOS::LineTo;
    using NxCanvasIOS::MoveTo;

    struct Piece {
        std::vector<CPoint> points;
        bool operator==(const Piece&) const = default;
        bool Meets(const tagRECT& box) const {
            int64_t left = points[0].x, top = points[0].y, right = left, bottom = top;
            for (const CPoint& p : points) {
                left = std::min(left, p.x), right = std::max(right, p.x);
                top = std::min(top, p.y), bottom = std::max(bottom, p.y);
            }
            return left <= box.right && box.left <= right && top <= box.bottom && box.top <= bottom;
        }
    };

    CPoint MoveTo(int x, int y) override {
        ++calls;
        pen_ = CPoint(x, y);
        return pen_;
    }
    bool LineTo(int x, int y) override {
        ++calls;
        pieces.push_back({{pen_, CPoint(x, y)}});
        pen_ = CPoint(x, y);
        return true;
    }
    bool PolyBezierTo(const tagPOINT* p, int count) override {
        ++calls;
        if (count != 3) return false;
        pieces.push_back({{pen_, p[0], p[1], p[2]}});
        pen_ = p[2];
        return true;
    }

    std::vector<Piece> pieces;
    int calls = 0;

private:
    CPoint pen_;
};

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

// A curve far longer than any label's, a quarter of an ellipse 200000 units
// across, is still cut by the arc-length search, entry by entry from where
// the last one ended, as the steps of the walk give it.
TEST(DashLine, ALongCurveIsCutByTheSameSearch) {
    const unsigned pattern[] = {18, 6};
    const int64_t r = 100000, k = 55228;
    const tagPOINT start{0, r}, controls[3] = {{0, r - k}, {r - k, 0}, {r, 0}};
    PieceCanvas canvas;
    CDashLine line(canvas, pattern, 2);
    line.MoveTo(int(start.x), int(start.y));
    line.BezierTo(controls);

    std::vector<PieceCanvas::Piece> want;
    CDashBezier rest(start, controls[0], controls[1], controls[2]);
    CPoint pen(start);
    unsigned index = 0, remaining = pattern[0];
    for (;;) {
        const double t = rest.TAtLength(remaining);
        CDashBezier piece;
        rest.TSplit(piece, t);
        CPoint p[4];
        piece.GetCPoint(p);
        if ((index & 1) == 0) want.push_back({{pen, p[1], p[2], p[3]}});
        pen = p[3];
        if (remaining != 0) break;
        index = (index + 1) % 2;
        remaining = pattern[index];
        if (rest.ControlPolygonLength() < 1e-9) break;
    }
    ASSERT_GT(want.size(), 6000u);
    EXPECT_EQ(canvas.pieces.size(), want.size());
    const size_t n = std::min(canvas.pieces.size(), want.size());
    size_t same = 0;
    while (same < n && canvas.pieces[same] == want[same]) ++same;
    EXPECT_EQ(same, want.size()) << "the pieces part at piece " << same;
}

// Given a window, the walk leaves out only pieces wholly outside it: each
// piece it draws is one the walk draws without a window, each of those that
// reaches inside is drawn, and the calls are as few as the window holds,
// however long the lines and curves around it.
TEST(DashLine, AWindowLeavesOutOnlyWhatLiesOutsideIt) {
    struct Step {
        char kind;  // M, L or B
        std::vector<tagPOINT> points;
    };
    struct Path {
        const char* what;
        std::vector<Step> steps;
        bool crosses = true;
        std::vector<tagRECT> windows = {{0, 0, 100, 100}};
    };
    std::vector<Path> paths = {
        {"across", {{'M', {{-100000, 50}}}, {'L', {{100000, 50}}}}},
        {"up, minor axis still", {{'M', {{60, 100000}}}, {'L', {{60, -100000}}}}},
        {"shallow slant", {{'M', {{-50000, -1000}}}, {'L', {{50000, 1100}}}}},
        {"steep slant back", {{'M', {{1000, 80000}}}, {'L', {{-1020, -90000}}}}},
        {"grazing a corner", {{'M', {{-1000, 1004}}}, {'L', {{1004, -1000}}}}, false},
        {"out round a corner outside and back",
         {{'M', {{-3000, 50}}}, {'L', {{130, 50}}}, {'L', {{50, 130}}}, {'L', {{50, 5000}}}}},
        {"out round a corner just outside and back",
         {{'M', {{-3000, 50}}}, {'L', {{104, 50}}}, {'L', {{20, 134}}}}},
        {"out round a corner near and back", {{'M', {{-3000, 60}}}, {'L', {{109, 60}}}, {'L', {{9, 160}}}}},
        {"along just outside, then in", {{'M', {{-3000, -5}}}, {'L', {{50, -5}}}, {'L', {{50, 50}}}}},
        {"an unseen edge hands the pattern on",
         {{'M', {{-5000, -5000}}}, {'L', {{5000, -4000}}}, {'L', {{50, 50}}}}},
        {"round a box about the window",
         {{'M', {{-3000, 90}}},
          {'L', {{90, 90}}},
          {'L', {{90, -4000}}},
          {'L', {{-3000, -4000}}},
          {'L', {{-3000, 90}}}}},
        {"a curve across", {{'M', {{-20000, 50}}}, {'B', {{-6000, 40}, {6000, 70}, {20000, 60}}}}},
        {"an unseen curve into the window and a line out",
         {{'M', {{-3000, -3000}}}, {'B', {{-1000, -3000}, {50, -1000}, {50, 50}}}, {'L', {{50, 3000}}}}},
        {"a curve too long to search",
         {{'M', {{-550000, 50}}}, {'B', {{-165000, 40}, {165000, 70}, {550000, 60}}}, {'L', {{550000, 3000}}}}},
        {"a long curve out of sight hands the pattern on",
         {{'M', {{-550000, -9000}}},
          {'B', {{-165000, -9000}, {165000, -8000}, {550000, -9000}}},
          {'L', {{50, 50}}}}},
        {"a point out of sight", {{'M', {{-300, 50}}}, {'L', {{-300, 50}}}, {'L', {{300, 50}}}}},
    };
    // A dash that runs on from one curve into the next, begun out of sight:
    // drawn from where the walk left the pen, a few windows about the joint.
    Path joint{"a dash over the joint of two curves",
               {{'M', {{-3000, 50}}},
                {'B', {{-2000, 50}, {-1000, 50}, {-10, 50}}},
                {'B', {{1000, 50}, {2000, 50}, {3000, 50}}}},
               true,
               {}};
    for (int left = -16; left < 0; left += 2) joint.windows.push_back({left, 0, left + 100, 100});
    paths.push_back(joint);
    joint.what = "a dash over the joint of two curves too long to search";
    joint.steps = {{'M', {{-1100000, 50}}},
                   {'B', {{-715000, 50}, {-330000, 50}, {-10, 50}}},
                   {'B', {{330000, 50}, {715000, 50}, {1100000, 50}}}};
    paths.push_back(joint);
    joint.what = "a dash over the joint of a line and a curve too long to search";
    joint.steps = {{'M', {{-3000, 50}}}, {'L', {{-10, 50}}}, {'B', {{330000, 50}, {715000, 50}, {1100000, 50}}}};
    paths.push_back(joint);
    // A long bent curve, seen through windows all along it: the edges of
    // its flat pieces fall anywhere about them.
    Path hump{"windows along a long bent curve",
              {{'M', {{-240000, 0}}}, {'B', {{-240000, -320000}, {240000, -320000}, {240000, 0}}}},
              true,
              {}};
    for (int i = 1; i < 64; ++i) {
        const double t = i / 64.0, u = 1 - t;
        const auto x =
            int64_t(-240000 * u * u * u - 720000 * u * u * t + 720000 * u * t * t + 240000 * t * t * t);
        const auto y = int64_t(-960000 * u * t);
        hump.windows.push_back({x - 50, y - 50, x + 50, y + 50});
    }
    paths.push_back(hump);
    // Long straight ones of a few lengths, through windows a few units
    // apart: where the stretch found to meet a window begins and ends falls
    // anywhere about their dashes.
    for (int64_t end = 550000; end < 550100; end += 5) {
        Path straight{"windows along a long straight curve",
                      {{'M', {{-550000, 50}}}, {'B', {{-183333, 50}, {183333, 50}, {end, 50}}}},
                      true,
                      {}};
        for (int x = 0; x < 200; x += 13) straight.windows.push_back({x, 0, x + 100, 100});
        paths.push_back(straight);
    }
    const std::vector<unsigned> patterns[] = {{18, 6}, {18, 6, 6, 6, 6, 6}, {2, 12}};
    const auto walk = [](PieceCanvas& canvas, const std::vector<unsigned>& pattern, const Path& path,
                         const tagRECT* window) {
        CDashLine line(canvas, pattern.data(), unsigned(pattern.size()));
        if (window) line.SetWindow(*window);
        for (const Step& s : path.steps) {
            if (s.kind == 'M') line.MoveTo(int(s.points[0].x), int(s.points[0].y));
            if (s.kind == 'L') line.LineTo(int(s.points[0].x), int(s.points[0].y));
            if (s.kind == 'B') line.BezierTo(s.points.data());
        }
    };
    for (const Path& path : paths) {
        for (const std::vector<unsigned>& pattern : patterns) {
            PieceCanvas whole;
            walk(whole, pattern, path, nullptr);
            for (const tagRECT& window : path.windows) {
                SCOPED_TRACE(testing::Message() << path.what << ", pattern of " << pattern.size()
                                                << ", window at " << window.left << "," << window.top);
                const tagRECT inside{window.left + 1, window.top + 1, window.right - 1, window.bottom - 1};
                const tagRECT near{window.left - 20, window.top - 20, window.right + 20, window.bottom + 20};
                PieceCanvas windowed;
                walk(windowed, pattern, path, &window);
                auto next = whole.pieces.begin();
                for (const PieceCanvas::Piece& piece : windowed.pieces) {
                    next = std::find(next, whole.pieces.end(), piece);
                    ASSERT_NE(next, whole.pieces.end()) << "a piece the whole walk does not draw";
                    ++next;
                }
                int seen = 0, nearby = 0;
                for (const PieceCanvas::Piece& piece : whole.pieces) {
                    nearby += piece.Meets(near);
                    if (!piece.Meets(inside)) continue;
                    ++seen;
                    EXPECT_NE(std::find(windowed.pieces.begin(), windowed.pieces.end(), piece),
                              windowed.pieces.end());
                }
                if (path.crosses) {
                    EXPECT_GT(seen, 0);
                }
                EXPECT_LE(windowed.calls, 2 * nearby + 2 * int(path.steps.size()));
            }
        }
    }
}

// What lies before the window is passed over with the pattern's phase kept:
// a line across the whole 32-bit range draws in the window the dashes that
// begin a period apart from its far end, and nothing else.
TEST(DashLine, AWindowedWalkKeepsThePhaseFromFarAway) {
    const unsigned pattern[] = {18, 6};
    for (bool across : {true, false}) {
        SCOPED_TRACE(across ? "across" : "down");
        PieceCanvas canvas;
        CDashLine line(canvas, pattern, 2);
        line.SetWindow({0, 0, 100, 100});
        if (across) {
            line.MoveTo(INT32_MIN, 50);
            line.LineTo(INT32_MAX, 50);
        } else {
            line.MoveTo(50, INT32_MIN);
            line.LineTo(50, INT32_MAX);
        }
        EXPECT_GE(canvas.pieces.size(), 4u);
        EXPECT_LE(canvas.calls, 14);
        for (const PieceCanvas::Piece& piece : canvas.pieces) {
            const int64_t from = across ? piece.points[0].x : piece.points[0].y;
            const int64_t to = across ? piece.points[1].x : piece.points[1].y;
            EXPECT_EQ((from - INT32_MIN) % 24, 0) << from;
            EXPECT_EQ(to - from, 18) << from;
            EXPECT_EQ(across ? piece.points[1].y : piece.points[1].x, 50);
        }
    }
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
