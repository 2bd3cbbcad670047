#include "outline/CDashLine.h"

#include <algorithm>
#include <cmath>

#include "canvas/NxCanvas.h"
#include "outline/CDashBezier.h"

namespace ngxcore {

namespace {

uint64_t Magnitude(int64_t v) {
    return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

bool IsPoint(const CDashBezier& b) {
    return b.ControlPolygonLength() < 1e-9;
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
    Reset();
}

void CDashLine::Reset() {
    index_ = 0;
    if (!pattern_.empty()) remaining_ = static_cast<int32_t>(pattern_[0]);
}

void CDashLine::NextEntry() {
    index_ = (index_ + 1) % pattern_.size();
    remaining_ = static_cast<int32_t>(pattern_[index_]);
}

void CDashLine::MoveTo(int x, int y) {
    Reset();
    current_ = CPoint(x, y);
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
        const auto off = static_cast<int64_t>(static_cast<unsigned __int128>(k) * minor / count);
        const int64_t along = static_cast<int64_t>(k) * majorStep, across = off * minorStep;
        current_.x = start.x + (yMajor ? across : along);
        current_.y = start.y + (yMajor ? along : across);
    };

    uint64_t k = 0;
    while (k < count) {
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
            canvas_->MoveTo(Low32(current_.x), Low32(current_.y));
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
    for (;;) {
        unsigned length = static_cast<unsigned>(remaining_);
        const double t = rest.TAtLength(length);
        remaining_ = static_cast<int32_t>(length);
        CDashBezier piece;
        rest.TSplit(piece, t);
        CPoint rounded[4];
        piece.GetCPoint(rounded);
        current_ = rounded[3];
        if (index_ & 1)
            canvas_->MoveTo(Low32(current_.x), Low32(current_.y));
        else
            canvas_->PolyBezierTo(&rounded[1], 3);
        // The curve ended inside the entry, which carries on into the next call.
        if (remaining_ != 0) return;
        NextEntry();
        // An entry that ends on the curve's end leaves nothing to walk.
        if (IsPoint(rest)) return;
    }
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
