#include "outline/CDashLine.h"

#include <algorithm>
#include <cmath>

#include "canvas/NxCanvas.h"
#include "outline/CDashBezier.h"

namespace ngxcore {

namespace {

bool IsPoint(const CDashBezier& b) {
    return b.ControlPolygonLength() < 1e-9;
}

// Curves longer than this are not searched entry by entry from their start:
// each search costs the more the longer the rest of the curve is, and the
// corner of a huge box has millions of entries (a quarter arc of a million
// units takes a fifth of a second, one of twenty million three and a half
// seconds, one near the ends of the 32-bit range minutes). Their pattern is
// laid out by arc length measured once. 2^20 units are over 36 metres; every
// outline short of that is cut by the search.
constexpr double kLongestSearched = 1048576;

// Deeper than any flat piece of a curve in the 32-bit range needs; keeps a
// degenerate curve from splitting on.
constexpr int kMaxDepth = 48;

// A stretch of a long curve shorter than this is not split further to find
// where the window begins and ends on it.
constexpr double kFinestSpan = 256;

using Wide = __int128;

// n >= 0, d > 0.
Wide CeilDiv(Wide n, Wide d) {
    return (n + d - 1) / d;
}

bool Meets(double left, double top, double right, double bottom, const tagRECT& w) {
    return left <= double(w.right) && double(w.left) <= right && top <= double(w.bottom) &&
           double(w.top) <= bottom;
}

// A curve lies inside its control points' box.
bool Meets(const CDashBezier& b, const tagRECT& w) {
    return Meets(std::min({b.x0, b.x1, b.x2, b.x3}), std::min({b.y0, b.y1, b.y2, b.y3}),
                 std::max({b.x0, b.x1, b.x2, b.x3}), std::max({b.y0, b.y1, b.y2, b.y3}), w);
}

// The steps k in [0, count] after which the walk's point lies in window, as
// [first, last]; false when there are none. Along the major axis the point
// has moved k units after k steps, across it floor(k * minor / count).
bool StepsInWindow(const CPoint& start, bool yMajor, uint64_t count, uint64_t minor, int64_t majorStep,
                   int64_t minorStep, const tagRECT& w, uint64_t& first, uint64_t& last) {
    const int64_t along = yMajor ? start.y : start.x, across = yMajor ? start.x : start.y;
    const int64_t alongLow = yMajor ? w.top : w.left, alongHigh = yMajor ? w.bottom : w.right;
    const int64_t acrossLow = yMajor ? w.left : w.top, acrossHigh = yMajor ? w.right : w.bottom;
    // How far the point may have moved, along and across, and be inside.
    const Wide a0 = majorStep > 0 ? Wide(alongLow) - along : Wide(along) - alongHigh;
    const Wide a1 = majorStep > 0 ? Wide(alongHigh) - along : Wide(along) - alongLow;
    const Wide c0 = minorStep > 0 ? Wide(acrossLow) - across : Wide(across) - acrossHigh;
    const Wide c1 = minorStep > 0 ? Wide(acrossHigh) - across : Wide(across) - acrossLow;
    if (c1 < 0) return false;
    Wide from = std::max<Wide>(a0, 0), to = std::min<Wide>(a1, count);
    if (minor == 0) {
        if (c0 > 0) return false;
    } else {
        if (c0 > 0) from = std::max(from, CeilDiv(c0 * count, minor));
        to = std::min(to, CeilDiv((c1 + 1) * count, minor) - 1);
    }
    if (from > to) return false;
    first = static_cast<uint64_t>(from);
    last = static_cast<uint64_t>(to);
    return true;
}

// One flat piece of a long curve: itself, its parameters on the curve and
// the arc length from the curve's start to where it begins. Within a piece
// arc length and parameter are taken to go in step.
struct FlatPiece {
    CDashBezier segment;
    double t0, t1, start, length;
};

void Flatten(const CDashBezier& segment, double t0, double t1, int depth, std::vector<FlatPiece>& pieces) {
    const double p = segment.ControlPolygonLength();
    if (p - segment.ChordLength() <= 0.5 || depth >= kMaxDepth) {
        const double start = pieces.empty() ? 0 : pieces.back().start + pieces.back().length;
        pieces.push_back({segment, t0, t1, start, p});
        return;
    }
    CDashBezier left, right;
    segment.Split(left, right);
    const double mid = (t0 + t1) / 2;
    Flatten(left, t0, mid, depth + 1, pieces);
    Flatten(right, mid, t1, depth + 1, pieces);
}

double ParameterAt(const std::vector<FlatPiece>& pieces, double s) {
    auto after = std::upper_bound(pieces.begin(), pieces.end(), s,
                                  [](double v, const FlatPiece& p) { return v < p.start; });
    if (after == pieces.begin()) return 0;
    const FlatPiece& p = *std::prev(after);
    if (!(p.length > 0)) return p.t0;
    return p.t0 + (p.t1 - p.t0) * std::clamp((s - p.start) / p.length, 0.0, 1.0);
}

// The stretch [v0, v1] of arc length on a piece (from s0 to s1) that can
// meet the window, to kFinestSpan; left as it is when none can.
void SeenSpan(const CDashBezier& segment, double s0, double s1, const tagRECT& w, double& v0, double& v1) {
    if (!Meets(segment, w)) return;
    if (s1 - s0 <= kFinestSpan) {
        v0 = std::min(v0, s0);
        v1 = std::max(v1, s1);
        return;
    }
    CDashBezier left, right;
    segment.Split(left, right);
    const double mid = (s0 + s1) / 2;
    SeenSpan(left, s0, mid, w, v0, v1);
    SeenSpan(right, mid, s1, w, v0, v1);
}

// The curve from t0 to t1, rounded as the walk draws its pieces. Its start
// is found from the whole curve, as its end is, so that where one such piece
// ends the next begins, whichever of them is drawn.
void SubCurve(const CDashBezier& curve, double t0, double t1, CPoint* points) {
    CDashBezier rest = curve, upTo, before;
    rest.TSplit(upTo, t1);
    if (t1 > 0) upTo.TSplit(before, std::min(t0 / t1, 1.0));
    upTo.GetCPoint(points);
    rest = curve;
    rest.TSplit(before, t0);
    CPoint start[4];
    before.GetCPoint(start);
    points[0] = start[3];
}

}  // namespace

CDashLine::CDashLine(NxCanvas& canvas, const unsigned* pattern, unsigned count)
    : CDashLine(*static_cast<NxCanvasBase*>(canvas), pattern, count) {}

CDashLine::CDashLine(NxCanvasBase& canvas, const unsigned* pattern, unsigned count) : canvas_(&canvas) {
    SetPattern(pattern, count);
}

void CDashLine::SetPattern(const unsigned* pattern, unsigned count) {
    pattern_.clear();
    if (pattern == nullptr) count = 0;
    // An entry of 0 would never end, and one too large for the signed
    // counter would wrap it; both are held to what the walker can count.
    for (unsigned i = 0; i < count; ++i)
        pattern_.push_back(std::clamp<unsigned>(pattern[i], 1u, static_cast<unsigned>(INT32_MAX)));
    period_ = 0;
    for (unsigned entry : pattern_) period_ += entry;
    Reset();
}

void CDashLine::SetWindow(const tagRECT& window) {
    window_ = window;
    windowed_ = true;
}

void CDashLine::Reset() {
    index_ = 0;
    if (!pattern_.empty()) remaining_ = static_cast<int32_t>(pattern_[0]);
}

void CDashLine::NextEntry() {
    index_ = (index_ + 1) % pattern_.size();
    remaining_ = static_cast<int32_t>(pattern_[index_]);
}

// Where the walk would be after so many more steps: whole periods change
// nothing, so a pass costs at most one period's entries.
void CDashLine::PassOver(uint64_t steps) {
    if (steps < static_cast<uint64_t>(remaining_)) {
        remaining_ -= static_cast<int32_t>(steps);
        return;
    }
    steps -= static_cast<uint64_t>(remaining_);
    NextEntry();
    steps %= period_;
    while (steps >= pattern_[index_]) {
        steps -= pattern_[index_];
        NextEntry();
    }
    remaining_ -= static_cast<int32_t>(steps);
}

// The same on a long curve, whose entries are measured in fractional units
// (left is what is left of the current one). Entries that end on the way
// are not drawn; true when there were any.
bool CDashLine::PassOver(double length, double& left) {
    if (length < left) {
        left -= length;
        return false;
    }
    length = std::fmod(length - left, static_cast<double>(period_));
    NextEntry();
    while (length >= pattern_[index_]) {
        length -= pattern_[index_];
        NextEntry();
    }
    left = pattern_[index_] - length;
    lifted_ = true;
    return true;
}

bool CDashLine::InWindow(const CPoint* p) const {
    int64_t left = p[0].x, top = p[0].y, right = p[0].x, bottom = p[0].y;
    for (int i = 1; i < 4; ++i) {
        left = std::min(left, p[i].x);
        top = std::min(top, p[i].y);
        right = std::max(right, p[i].x);
        bottom = std::max(bottom, p[i].y);
    }
    return Meets(double(left), double(top), double(right), double(bottom), window_);
}

void CDashLine::MoveTo(int x, int y) {
    Reset();
    current_ = CPoint(x, y);
    lifted_ = false;
    canvas_->MoveTo(x, y);
}

void CDashLine::LineTo(int x, int y) {
    if (!pattern_.empty()) {
        Bresenham(x, y);
        return;
    }
    canvas_->LineTo(x, y);
    current_ = CPoint(x, y);
}

void CDashLine::Bresenham(int64_t x, int64_t y) {
    if (pattern_.empty()) return;
    const int64_t dx = x - current_.x, dy = y - current_.y;
    const bool yMajor = Magnitude(dx) < Magnitude(dy);
    const uint64_t count = yMajor ? Magnitude(dy) : Magnitude(dx);
    const uint64_t minor = yMajor ? Magnitude(dx) : Magnitude(dy);
    const int64_t majorStep = (yMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t minorStep = (yMajor ? dx : dy) < 0 ? -1 : 1;
    const CPoint start = current_;

    // The error-term walk moves the minor coordinate floor(k * minor / count)
    // steps in the first k major steps, so the walk can jump from one end of
    // a pattern entry to the next instead of visiting every pixel.
    const auto place = [&](uint64_t k) {
        // A line of no length (a box as tall as its pen has edges of none)
        // moves across by nothing, and must not divide by its count.
        const auto off =
            count == 0 ? 0 : static_cast<int64_t>(static_cast<unsigned __int128>(k) * minor / count);
        const int64_t along = static_cast<int64_t>(k) * majorStep, across = off * minorStep;
        current_.x = start.x + (yMajor ? across : along);
        current_.y = start.y + (yMajor ? along : across);
    };

    // Only entries that reach a step in the window can be seen. The others
    // are passed over, so that the walk costs what the window holds and the
    // pieces drawn are the very pieces drawn without one.
    uint64_t first = 0, last = count;
    if (windowed_ &&
        !StepsInWindow(start, yMajor, count, minor, majorStep, minorStep, window_, first, last)) {
        PassOver(count);
        place(count);
        lifted_ = true;
        return;
    }
    const auto moveHere = [&] {
        canvas_->MoveTo(Low32(current_.x), Low32(current_.y));
        lifted_ = false;
    };
    uint64_t k = 0;
    if (static_cast<uint64_t>(remaining_) < first) {
        // Start where the entry that reaches into the window starts: the
        // walk puts a move there, or the line that ends the dash before it.
        PassOver(first);
        k = first - (pattern_[index_] - static_cast<uint64_t>(remaining_));
        remaining_ = static_cast<int32_t>(pattern_[index_]);
        place(k);
        if (index_ & 1)
            lifted_ = true;
        else
            moveHere();
    } else if (lifted_ && (index_ & 1) == 0) {
        moveHere();
    }
    while (k < count) {
        if (k > last) {
            PassOver(count - k);
            place(count);
            lifted_ = true;
            return;
        }
        const uint64_t step = std::min<uint64_t>(static_cast<uint64_t>(remaining_), count - k);
        k += step;
        remaining_ -= static_cast<int32_t>(step);
        place(k);
        if (remaining_ != 0) break;
        NextEntry();
        // An odd index means a drawn entry has just ended.
        if (index_ & 1)
            canvas_->LineTo(Low32(current_.x), Low32(current_.y));
        else
            moveHere();
        if (k == count) return;
    }
    if ((index_ & 1) == 0) canvas_->LineTo(Low32(current_.x), Low32(current_.y));
}

void CDashLine::BezierTo(const tagPOINT* points) {
    if (points == nullptr) return;
    if (pattern_.empty()) {
        canvas_->PolyBezierTo(points, 3);
        current_ = CPoint(points[2]);
        return;
    }
    CDashBezier rest(current_, points[0], points[1], points[2]);
    if (rest.ControlPolygonLength() > kLongestSearched) {
        LongBezierTo(rest);
        return;
    }
    // A curve outside the window is walked all the same, for the pattern it
    // hands on to the next, but draws nothing.
    const bool seen = !windowed_ || Meets(rest, window_);
    for (;;) {
        unsigned length = static_cast<unsigned>(remaining_);
        const double t = rest.TAtLength(length);
        remaining_ = static_cast<int32_t>(length);
        CDashBezier piece;
        rest.TSplit(piece, t);
        CPoint rounded[4];
        piece.GetCPoint(rounded);
        // The piece starts where the walk left the pen: the start of a curve
        // rounds a negative whole coordinate one up, and the walk without a
        // window draws a dash run on from the curve before from the pen.
        rounded[0] = current_;
        current_ = rounded[3];
        PutCurvePiece(rounded, !seen || (windowed_ && !InWindow(rounded)));
        // The curve ended inside the entry, which carries on into the next call.
        if (remaining_ != 0) return;
        NextEntry();
        // An entry that ends on the curve's end leaves nothing to walk.
        if (IsPoint(rest)) return;
    }
}

void CDashLine::PutCurvePiece(const CPoint* piece, bool hidden) {
    if (hidden) {
        lifted_ = true;
    } else if (index_ & 1) {
        canvas_->MoveTo(Low32(current_.x), Low32(current_.y));
        lifted_ = false;
    } else {
        if (lifted_) canvas_->MoveTo(Low32(piece[0].x), Low32(piece[0].y));
        lifted_ = false;
        canvas_->PolyBezierTo(&piece[1], 3);
    }
}

// The entries go by arc length from the curve's start, measured over flat
// pieces found once; each entry is drawn as the curve between its ends, as
// the walk draws it. Where the pattern falls on the curve does not depend on
// the window, only what is drawn of it.
void CDashLine::LongBezierTo(const CDashBezier& curve) {
    std::vector<FlatPiece> pieces;
    Flatten(curve, 0, 1, 0, pieces);
    const double total = pieces.back().start + pieces.back().length;
    const CPoint end(tagPOINT{static_cast<int64_t>(curve.x3), static_cast<int64_t>(curve.y3)});
    double left = remaining_;
    // Where the current entry began; 0 for one that began before the curve.
    double began = 0;
    const CPoint pen = current_;
    const auto draw = [&](double to, bool last) {
        CPoint piece[4];
        SubCurve(curve, ParameterAt(pieces, began), last ? 1.0 : ParameterAt(pieces, to), piece);
        // The first piece starts where the walk left the pen, as in BezierTo,
        // and one that ends with the curve ends on its end point, where the
        // walk leaves the pen: rounded, a negative one would be one unit up.
        if (began == 0) piece[0] = pen;
        if (last || to >= total) piece[3] = end;
        current_ = piece[3];
        PutCurvePiece(piece, windowed_ && !InWindow(piece));
    };
    double at = 0;
    const auto endEntry = [&] {
        at += left;
        draw(at, false);
        began = at;
        NextEntry();
        left = remaining_;
    };
    // The entry under way may have begun where the window is: it is drawn
    // (or found out of sight) whole; those after it are passed over.
    const auto passTo = [&](double to) {
        if (to <= at) return;
        if (at + left <= to) endEntry();
        if (PassOver(to - at, left)) began = to - (pattern_[index_] - left);
        at = to;
    };
    for (const FlatPiece& p : pieces) {
        const double pieceEnd = p.start + p.length;
        double seenFrom = p.start, seenTo = pieceEnd;
        if (windowed_) {
            seenFrom = pieceEnd;
            seenTo = p.start;
            SeenSpan(p.segment, p.start, pieceEnd, window_, seenFrom, seenTo);
        }
        if (seenFrom <= seenTo) {
            passTo(seenFrom);
            while (at + left <= seenTo) endEntry();
        }
        passTo(pieceEnd);
    }
    if (began < total) draw(total, true);
    current_ = end;
    remaining_ = static_cast<int32_t>(std::clamp<double>(std::round(left), 1, pattern_[index_]));
}

unsigned CDashLine::GetPattern(unsigned* pattern, bool round, unsigned width, unsigned style) {
    const unsigned dash = round ? 4 * width : 6 * width;
    const unsigned dot = round ? 2 : 2 * width;
    unsigned gap = round ? 4 * width : 2 * width;
    if (style > 5) gap <<= 1;
    unsigned count = 0;
    const auto put = [&](unsigned a, unsigned b) {
        pattern[count++] = a;
        pattern[count++] = b;
    };
    switch (style) {
        case 0:
            break;
        case 1:
        case 6:
            put(dash, gap);
            break;
        case 2:
        case 7:
            put(dot, gap);
            break;
        case 3:
        case 8:
            put(dash, gap);
            put(dot, gap);
            break;
        case 4:
        case 9:
            put(dash, gap);
            put(dot, gap);
            put(dot, gap);
            break;
        default:
            put(dash, gap);
            put(dot, gap);
            put(dot, gap);
            put(dot, gap);
            break;
    }
    return count;
}

unsigned CDashLine::GetStyle(unsigned style) {
    return style >= 1 && style <= 4 ? style : 0;
}

}  // namespace ngxcore
