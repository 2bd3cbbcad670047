/*
 * Serves several closed shapes with one class, told apart by the stored m_nShape instead of by
 * subclasses. The handle count and the choice between a plain rectangle test and a finer one
 * follow from that value, so code that asked before SetShape() must ask again after it.
 */
#pragma once
// The label object for the closed box shapes: rectangle, rounded rectangle
// and the ellipse inscribed in the object rectangle.
#include <libxml/tree.h>

#include <cstdint>
#include <string>

#include "base/CPoint.h"
#include "base/CRect.h"
#include "objects/NxObj.h"
#include "shapes/IRectObj.h"

namespace ngxcore {

class CNgxCtrl;
class NxArchive;
class NxCanvas;

class CRectObj : public CNxObj, public IRectObj {
public:
    CRectObj() = default;
    explicit CRectObj(const CRect& rect);
    ~CRectObj() override = default;

    // ---- INxObj ----
    tagPOINT GetHandle(int32_t handle, SelectMode mode) override;
    // A rounded rectangle has one handle more than the other shapes, so handle number limits
    // change with the shape.
    int32_t GetHandleCount(SelectMode) override { return m_nShape == ROUNDRECTANGLE ? 9 : 8; }
    bool Intersects(const tagRECT& rect) override;
    // A rounded rectangle and an ellipse leave the corners of their rectangle empty, so testing
    // the rectangle alone would report a hit where nothing is drawn.
    bool IntersectsByRect() const override { return m_nShape != ROUNDRECTANGLE && m_nShape != ELLIPSE; }
    bool MoveHandleTo(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode, bool flag) override;
    // The name is the same for every shape; only GetShape() tells an ellipse from a rectangle.
    void GetClassName(std::u16string& name) override { name = u"Rectangle"; }
    // True when at least one of bits 0 to 5, 12 or 13 is set: 0x41 passes through bit 0, while
    // 0x40 alone does not.
    bool IsAtrEnable(uint64_t groups) override { return (groups & 0x303F) != 0; }
    CRectObj* Clone() override;
    void Draw(INxCanvas* canvas, DrawFlag flags) override;
    void DrawTracker(INxCanvas* canvas, const tagRECT& rect) override;
    void DrawTrackerHandle(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode, tagRECT* out,
                           bool flag) override;
    using CNxObj::MoveTo;
    bool MoveTo(const tagRECT& rect) override;
    bool Rotate(int32_t angle) override;

    // ---- CNxObj ----
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) override;
    void Serialize(NxArchive& ar) override;

    // The base part of the other rectangle, then its shape and corners.
    CRectObj* Copy(CRectObj* source);

    // ---- IRectObj ----
    void SetShape(Shape shape) override {
        // Stored before Changed(), so that whatever the notification reads is already the new
        // shape. The roundness is left as it was.
        m_nShape = shape;
        Changed();
    }
    Shape GetShape() override { return m_nShape; }
    void RecalcRoundness(bool reset) override;

    void DrawTexture(NxCanvas* canvas, const CRect& rect, DrawFlag flags);
    void DrawPaint(NxCanvas* canvas, const CRect& rect, DrawFlag flags);

    static const char* const m_shapeTable;
    static CNxPanel* m_pRectPanel;

    Shape m_nShape = RECTANGLE;
    CPoint m_ptRoundness{0, 0};
};

}  // namespace ngxcore
