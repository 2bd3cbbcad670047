#pragma once
// The dash walker: draws a dashed or dotted outline as plain moves, lines and
// Bezier pieces on a canvas, so that the caller can stroke the collected
// pieces with a solid pen. Lines are walked pixel by pixel along their major
// axis, curves by arc length, and the pattern runs on from one call to the
// next until a MoveTo restarts it. Given a window, the walk draws only the
// pieces that reach into it.
#include <cstdint>
#include <vector>

#include "base/CPoint.h"
#include "base/GeometryRecords.h"

namespace ngxcore {

class NxCanvas;
class NxCanvasBase;
class CDashBezier;

class CDashLine {
public:
    // Entries at even positions are drawn, at odd positions skipped.
    CDashLine(NxCanvas& canvas, const unsigned* pattern, unsigned count);
    // The same on a platform canvas; the facade only forwards these calls.
    CDashLine(NxCanvasBase& canvas, const unsigned* pattern, unsigned count);

    void SetPattern(const unsigned* pattern, unsigned count);
    // The walk leaves out the pieces of the pattern that lie wholly outside
    // window (logical units, edges included), passing over them in one step:
    // what it draws inside is what it draws without a window.
    void SetWindow(const tagRECT& window);
    // Back to the start of the first (drawn) entry.
    void Reset();

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Bresenham(int64_t x, int64_t y);
    // A cubic from the current point: points[0] and points[1] are the control
    // points, points[2] the end.
    void BezierTo(const tagPOINT* points);

    // Fills up to eight entries for a pen style and width; returns how many.
    static unsigned GetPattern(unsigned* pattern, bool round, unsigned width, unsigned style);
    // The dashed styles 1 to 4 as they are; everything else is solid (0).
    static unsigned GetStyle(unsigned style);

private:
    void NextEntry();
    // The pattern moved on by so many units without drawing.
    void PassOver(uint64_t steps);
    bool PassOver(double length, double& left);
    // A curve too long to be searched entry by entry.
    void LongBezierTo(const CDashBezier& curve);
    bool InWindow(const CPoint* points) const;
    // One piece of a curve, from piece[0] to piece[3]: left out when hidden,
    // a move for a gap of the pattern, a curve for a dash.
    void PutCurvePiece(const CPoint* piece, bool hidden);

    NxCanvasBase* canvas_;
    unsigned index_ = 0;
    int32_t remaining_ = 0;
    std::vector<unsigned> pattern_;
    CPoint current_;
    uint64_t period_ = 0;
    bool windowed_ = false;
    tagRECT window_{};
    // Pieces were left out since the canvas last drew: its pen is not where
    // the walk is, and the next piece drawn starts with a move.
    bool lifted_ = false;
};

}  // namespace ngxcore
