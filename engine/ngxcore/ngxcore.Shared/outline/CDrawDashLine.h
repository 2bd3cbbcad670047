#pragma once
// Draws a label object's outline with its pen. Dashed and dotted pens of
// three units and wider are walked by the engine (CDashLine) and stroked
// solid, so that the pattern scales with the width; everything else goes to
// the canvas's own pen handling, with end caps and two print adjustments
// chosen here.
#include "base/CPoint.h"
#include "base/CRect.h"
#include "base/CSize.h"
#include "base/GeometryRecords.h"
#include "gdi/GdiRecords.h"

namespace ngxcore {

class NxCanvas;
class NxPen;

class CDrawDashLine {
public:
    // Draw-mode bits read here.
    static constexpr unsigned kDirectPrint = 0x200;
    static constexpr unsigned kHighResolution = 0x800;

    // startEnd and endEnd are the object's line-end styles (1 is round).
    // portraitDocument: the object belongs to a document whose layout sheet
    // is in portrait orientation (false for an object in no document).
    CDrawDashLine(NxCanvas* canvas, int startEnd, int endEnd, unsigned drawFlag = 0,
                  bool portraitDocument = false);

    NxPen* CreateDashLine(NxCanvas* canvas, int startEnd, int endEnd);

    void MoveToLine(NxCanvas* canvas, const CPoint& from, const CPoint& to);
    void Polyline(NxCanvas* canvas, tagPOINT* points, int count);
    void Polygon(NxCanvas* canvas, tagPOINT* points, int count);
    void Rectangle(NxCanvas* canvas, const CRect& rect);
    // corner: the width and height of the corner ellipse.
    void RoundRect(NxCanvas* canvas, const CRect& rect, const CPoint& corner);
    void Ellipse(NxCanvas* canvas, const CRect& rect);

    bool IsDraw(NxCanvas* canvas) const;
    bool IsPenWidth(NxCanvas* canvas, CSize size) const;
    bool IsDrawDashOrDot() const;
    bool CanDrawEndCapFlat(NxCanvas* canvas, unsigned drawFlag) const;
    bool IsDeviceDraw(NxCanvas* canvas, unsigned drawFlag) const;
    int IsDrawNormalRectangle(NxCanvas* canvas, unsigned drawFlag, bool portraitDocument) const;

private:
    int LineStyle() const;
    unsigned Pattern(unsigned* pattern, bool round) const;
    NxPen* Capture(NxCanvas* canvas, int startEnd, int endEnd);
    // Strokes the canvas's current path with a solid geometric pen of the
    // given caps and joins and width, then restores the previous pen.
    void StrokeWith(NxCanvas& canvas, unsigned style, int width);
    void DrawPathOutline(NxCanvas& canvas, bool wider);
    // Fills a shape's interior with the current brush and no outline.
    template <class Fill>
    void FillWithoutOutline(NxCanvas& canvas, Fill fill);
    CRect StrokeRect(const CRect& rect) const;

    void NormalLine(NxCanvas& canvas, const CPoint& from, const CPoint& to, bool wider);
    void UseMoveToLine(NxCanvas& canvas, const CPoint& from, const CPoint& to, bool wider);
    void UsePolyline(NxCanvas& canvas, tagPOINT* points, int count);
    void UsePolygon(NxCanvas& canvas, tagPOINT* points, int count);
    void NormalRectangle(NxCanvas& canvas, const CRect& rect);
    void DeviceRectangle(NxCanvas& canvas, const CRect& rect);
    void UseRectangle(NxCanvas& canvas, const CRect& rect);
    void UseRoundRect(NxCanvas& canvas, const CRect& rect, const CPoint& corner, bool wider);
    void UseEllipse(NxCanvas& canvas, const CRect& rect);
    void RecreateEllipse(CRect& rect);

    bool roundEnd_ = false;
    int penWidth_ = 0;
    tagLOGPEN pen_{};
    tagLOGBRUSH brush_{};
    int printAdjust_ = 0;
    bool deviceDraw_ = false;
    CPoint ellipse_[13];
    CRect ellipseBounds_;
};

}  // namespace ngxcore
