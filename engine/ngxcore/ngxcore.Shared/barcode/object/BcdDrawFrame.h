#pragma once
// Placement helpers shared by the barcode drawers: a symbol runs along its
// length axis from the start edge of its rectangle, its bars begin at the bar
// edge, and both follow the object's angle.
#include <cstdint>
#include <vector>

#include "base/CRect.h"

namespace ngxcore {

class NxCanvas;

constexpr unsigned kBcdPatCopy = 0x00F00021;

// The finest resolution the width tables reach; a finer printer is drawn as the
// fixed 720-dpi drawing.
constexpr int kBcdFinestTableResolution = 1484;

// 0, 90, 180 or 270; any other angle draws as 0.
int BcdAngle(int angle);


// The forward-diagonal hatch and the message of a symbol that cannot be shown;
// nothing on a printing canvas.
void BcdDrawFailure(NxCanvas* canvas, const CRect& rect, uint32_t stringId, double xScale, double yScale);

// Rectangles of the current brush collected and filled in one call: a symbol
// of many modules costs one fill instead of one per module.
class BcdRectBatch {
public:
    explicit BcdRectBatch(NxCanvas* canvas) : canvas(canvas) {}
    ~BcdRectBatch() { Flush(); }
    BcdRectBatch(const BcdRectBatch&) = delete;
    BcdRectBatch& operator=(const BcdRectBatch&) = delete;

    void Add(int x, int y, int width, int height);
    void Flush();

private:
    NxCanvas* canvas;
    std::vector<tagPOINT> points;
    std::vector<int> counts;
};

class BcdRectBatch;

// Adds the rectangle length units along (from along units past the start
// edge) and cross units across (from inward units past the bar edge).
void BcdFillAlong(BcdRectBatch& batch, const CRect& rect, int angle, int along, int length, int inward, int cross);

}  // namespace ngxcore
