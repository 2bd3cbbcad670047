#pragma once
// The label object for figures made of points: a closed polygon, an open
// polyline and a straight line, the open ones with arrow heads or round
// ends. The points are stored in the frame of a reference rectangle and shown
// mapped into the object rectangle, so resizing a figure scales it without
// touching its points until the next point edit.
#include <libxml/tree.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/CPoint.h"
#include "base/CRect.h"
#include "objects/NxObj.h"
#include "shapes/IPolyObj.h"

namespace ngxcore {

class CNgxCtrl;
class CNxView;
class NxArchive;
class NxCanvas;

class CPolyObj : public CNxObj, public IPolyObj {
public:
    CPolyObj();
    explicit CPolyObj(const CRect& rect);
    CPolyObj(const CRect& rect, IPolyObj::Shape shape);
    ~CPolyObj() override = default;

    // ---- INxObj ----
    tagPOINT GetHandle(int32_t handle, SelectMode mode) override;
    int32_t GetHandleCount(SelectMode mode) override;
    int32_t GetHandleCursor(int32_t handle, SelectMode mode) override;
    bool Intersects(const tagRECT& rect) override;
    bool IntersectsByRect() const override { return false; }
    bool MoveHandleTo(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode, bool flag) override;
    tagPOINT GetShiftPoint(int32_t handle, tagPOINT point, SelectMode mode,
                           const tagRECT& reference) override;
    void GetClassName(std::u16string& name) override { name = u"Polygon"; }
    bool IsAtrEnable(uint64_t groups) override;
    CPolyObj* Clone() override;
    void Draw(INxCanvas* canvas, DrawFlag flags) override;
    void DrawTracker(INxCanvas* canvas, const tagRECT& rect) override;
    using CNxObj::MoveTo;
    bool MoveTo(const tagRECT& rect) override;
    bool Rotate(int32_t angle) override;
    void Invalidate(INxCanvas* canvas) override;
    int64_t QueryObject(uint32_t code, uint64_t parameter, int64_t out) override;
    void SetDrawProperties(_DrawProperty property) override;
    void SetPosProperties(_PosProperty property) override;

    // ---- CNxObj ----
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) override;
    void Serialize(NxArchive& ar) override;

    // ---- IPolyObj ----
    Shape GetShape() override { return m_nShape; }
    void SetShape(Shape shape) override { m_nShape = shape; }
    void AddPoint(tagPOINT point, bool merge) override { AddPoint(CPoint(point), nullptr, merge); }
    tagPOINT GetPoint(int32_t index) override;
    int32_t GetPointCount() override { return m_nCount; }
    void SetPointCount(int32_t count) override { m_nCount = count; }

    // ---- the point model ----
    void AddPoint(CPoint point, CNxView* view, bool merge);
    int32_t DeletePoint(int32_t n);
    static void ChangePoint(tagPOINT* points, int32_t count, const tagRECT& to, const tagRECT& from);
    void IPtoLP(tagPOINT* points, int32_t count);
    void LPtoIP(tagPOINT* points, int32_t count);
    bool RecalcBounds(bool apply);
    void GetBoundsRect(tagRECT& rect) const;
    static bool RectInPoints(const tagRECT& rect, tagPOINT p1, tagPOINT p2, int32_t tolerance);
    // The head length of the larger of the two line-end styles, in document units.
    double ArrowLength() const;
    CPolyObj* Copy(CPolyObj* source);

    void DrawTexture(NxCanvas* canvas, DrawFlag flags);
    void DrawPaint(NxCanvas* canvas, const CRect& rect, DrawFlag flags);

    static const char* const m_shapeTable;
    static const char* const m_arrowTable;
    static CNxPanel* m_pPolyPanel;

    Shape m_nShape = POLYGON;
    int32_t m_nCount = 0;
    int32_t m_nCapacity = 0;
    // Capacity slots; those beyond the count are zero or stale.
    std::vector<CPoint> m_points;
    CRect m_rcOrg{0, 0, 0, 0};

private:
    bool PointHandles(SelectMode mode) const { return mode == SelectPoint || m_nShape == LINE; }
    int32_t PenWidth() const { return int32_t(m_pen.m_width.x); }
};

}  // namespace ngxcore
