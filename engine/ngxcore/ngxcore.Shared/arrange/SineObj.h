#pragma once
// The guide shape of arranged text for the arc and sine categories: one full
// period of a sine wave, or a circular arc, spanning the object rectangle
// along the axis its angle chooses. Arranged text lays its characters along
// the 100 points of CalcPoints.
#include <libxml/tree.h>

#include <cstdint>
#include <string>

#include "base/CPoint.h"
#include "base/CRect.h"
#include "objects/NxObj.h"

namespace ngxcore {

class CNgxCtrl;
class NxArchive;
class NxCanvas;

class CSineObj : public CNxObj {
public:
    static constexpr int kPointCount = 100;

    CSineObj();
    explicit CSineObj(const CRect& rect);
    ~CSineObj() override = default;

    // ---- INxObj ----
    void GetClassName(std::u16string& name) override { name = u"Sine"; }
    CSineObj* Clone() override;
    bool IsAtrEnable(uint64_t groups) override { return (groups & 0x203E) != 0; }
    int64_t QueryObject(uint32_t code, uint64_t parameter, int64_t out) override;
    void Draw(INxCanvas* canvas, DrawFlag flags) override;
    void DrawTracker(INxCanvas* canvas, const tagRECT& rect) override;
    int32_t GetHandleCount(SelectMode mode) override;
    tagPOINT GetHandle(int32_t handle, SelectMode mode) override;
    int32_t GetHandleCursor(int32_t handle, SelectMode mode) override;
    bool MoveHandleTo(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode, bool flag) override;
    bool Intersects(const tagRECT& rect) override;
    bool IntersectsByRect() const override { return false; }

    // ---- CNxObj ----
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) override;
    void Serialize(NxArchive& ar) override;

    CSineObj* Copy(CSineObj* other);
    void DrawPaint(NxCanvas* canvas, const CRect& rect, DrawFlag flags);
    void DrawTexture() {}
    // Fills points[0..99] for rect; returns 100.
    int CalcPoints(CPoint* points, int count, const CRect& rect) const;
    // The point's place across the rectangle in percent, 0 to 100.
    int GetRatioFromPoint(tagPOINT point) const;
    // The band between the curve's extremes, inside the rectangle.
    bool GetInnerRect(CRect& out) const;

    int32_t shape = 0;  // 0 sine wave, 1 arc
    int32_t base = 50;
    int32_t minMax = 0;
};

}  // namespace ngxcore
