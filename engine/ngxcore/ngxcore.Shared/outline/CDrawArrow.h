#pragma once
// The arrow heads at the two ends of a line or an open polyline: filled
// triangles in the line's colour, sized from the pen width, with the line
// itself shortened so that its end hides under the head.
#include "base/CPoint.h"
#include "base/GeometryRecords.h"
#include "gdi/GdiRecords.h"

namespace ngxcore {

class NxCanvas;
class NxPen;

// What CalculateArrow works out for one line: the two heads' corners and
// the offsets from each tip to its head's centroid.
struct tagDELTA {
    CPoint pt[8];
};

class CDrawArrow {
public:
    // Line-end styles that carry a head; every other style draws none.
    static constexpr int ARROW1 = 16;
    static constexpr int ARROW2 = 18;
    static constexpr int ARROW3 = 19;

    // Captures the canvas's current pen: its width sizes the heads, its
    // colour fills them.
    explicit CDrawArrow(NxCanvas* canvas);

    NxPen* CreateArrow(NxCanvas* canvas);

    void CalculateArrow(const CPoint& start, const CPoint& end, tagDELTA* delta, int startStyle,
                        int endStyle);
    void LineArrow(NxCanvas* canvas, CPoint& start, CPoint& end, unsigned char startStyle,
                   unsigned char endStyle);
    void PolylineArrow(NxCanvas* canvas, tagPOINT* points, int count, int startStyle, int endStyle);
    // Fills the two triangles without an outline; nothing with the null pen.
    void MakePolygonArrow(NxCanvas* canvas, tagPOINT* startHead, tagPOINT* endHead);

    // The head length in logical units for a line-end style and pen width.
    static double HeadLength(int style, int penWidth);

    // 0 to 2 the start head (tip first), 3 to 5 the end head, 6 and 7 the
    // ends of the shortened line.
    const CPoint& ArrowPoint(int index) const { return arrow_[index]; }
    tagPOINT* StartHead() { return arrow_; }
    tagPOINT* EndHead() { return arrow_ + 3; }

private:
    NxPen* Capture(NxCanvas* canvas);

    CPoint arrow_[8];
    int penWidth_ = 0;
    tagLOGPEN pen_{};
    tagLOGBRUSH brush_{};
};

}  // namespace ngxcore
