#pragma once
// The interface through which the engine object bridge and the document reach
// every label object, and the plain property records that carry an object's
// settings across it.
#include <cstdint>
#include <string>

#include "base/CRect.h"
#include "base/GeometryRecords.h"

namespace ngxcore {

class INxCanvas;
class INgx;

struct _DrawProperty {
    uint32_t brushStyle;
    uint32_t brushHatch;  // hatch, pattern or texture number
    uint32_t penStyle;
    int32_t penWidth;  // quarter points, 1 to 24
    bool bNoFill;
    bool bReverse;
    int32_t arrowBgn;  // the object keeps the low 8 bits
    int32_t arrowEnd;
    int32_t fillMethod;
};

struct _PosProperty {
    tagRECT rcPos;  // as the user sees it: without the shifted origin of some media
    int32_t angle;
    int32_t anchor;  // the object keeps the low 8 bits
    int32_t flip;
};

struct _ColorProperty {
    uint32_t rgbBrush;
    uint32_t rgbPen;
    uint32_t rgbBack;
};

struct _ExtraProperty {
    bool bLockEdit;
    bool bLockMove;
    bool bChangeLayoutStyle;
    std::u16string objectName;
    int32_t attributeId;  // the object keeps the low 16 bits
};

struct _DbMergeProperty {
    std::u16string mergeField;
    int32_t recordOffset;
};

class INxObj {
public:
    // The values of the engine API's draw flags; there is no 0x1000000.
    enum DrawFlag : uint32_t {
        Normal = 0,
        Frame = 0x1,
        Icon = 0x2,
        OLEFrame = 0x4,
        MergeIcon = 0x8,
        Merge = 0x10,
        Print = 0x20,
        Mono = 0x40,
        ThickLine = 0x80,
        MonoDC = 0x100,
        DirectPrint = 0x200,
        HalfTone = 0x400,
        HighResolution = 0x800,
        Calibrate = 0x1000,
        Highlight = 0x2000,
        Track = 0x4000,
        Sample = 0x8000,
        PAFImage = 0x10000,
        Preview = 0x20000,
        PrintSheet = 0x40000,
        LinkIcon = 0x80000,
        LowResolution = 0x100000,
        LockIcon = 0x200000,
        MonoWithPaperColor = 0x400000,
        PrintColorShowMode = 0x800000,
        DrawThumbnail = 0x2000000,
    };

    // 1: the resize handles (and any a kind adds after them); 2: the point
    // handles of kinds with points; anything else: no handles.
    enum SelectMode : int32_t {
        SelectNone = 0,
        SelectObject = 1,
        SelectPoint = 2,
    };

    // Any value other than Brush and Pen counts as Back.
    enum ColorIndex : int32_t {
        Brush = 1,
        Pen = 2,
        Back = 3,
    };

    // The kinds the document creates.
    enum ObjectType : int32_t {
        ObjBarcode = 0,
        ObjSymbol = 1,
        ObjRect = 2,
        ObjPoly = 3,
        ObjFrame = 4,
        ObjImage = 5,
        ObjClipart = 6,
        ObjPicture = 7,
        ObjMontage = 8,
        ObjCable = 9,
        ObjTable = 10,
        ObjArrange = 11,
        ObjDateTime = 12,
        ObjText = 13,
        ObjCalendar = 14,
        ObjGroup = 16,
    };

    virtual ~INxObj() = default;

    // Handles and hit testing.
    virtual void DrawHandle(INxCanvas* canvas, SelectMode mode, int32_t active) = 0;
    virtual tagPOINT GetHandle(int32_t handle, SelectMode mode) = 0;
    virtual void GetMoveHandleRect(int32_t handle, tagPOINT point, tagRECT& rect) = 0;
    virtual int32_t GetHandleCount(SelectMode mode) = 0;
    virtual CRect GetHandleRect(int32_t handle, tagSIZE halfExtent, SelectMode mode) = 0;
    virtual int32_t GetHandleCursor(int32_t handle, SelectMode mode) = 0;
    virtual int32_t HitTest(tagPOINT point, INxCanvas* canvas, tagSIZE halfExtent, SelectMode mode) = 0;
    virtual bool Intersects(const tagRECT& rect) = 0;
    virtual bool MoveHandleTo(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode,
                              bool flag) = 0;
    virtual tagPOINT GetShiftPoint(int32_t handle, tagPOINT point, SelectMode mode,
                                   const tagRECT& reference) = 0;

    // Identity and state.
    virtual CRect GetPosition() = 0;
    virtual uint8_t GetAnchor() = 0;
    virtual void GetClassName(std::u16string& name) = 0;
    virtual void GetObjectName(std::u16string& name) = 0;
    virtual void SetObjectName(const std::u16string& name) = 0;
    virtual bool IsAtrEnable(uint64_t groups) = 0;
    virtual bool IsLock() = 0;
    virtual bool IsMoveLock() = 0;
    virtual uint32_t GetLinkState() = 0;
    virtual uint32_t GetLinkID() = 0;
    virtual INxObj* GetTopParent() = 0;
    virtual INxObj* Clone() = 0;

    // Drawing and moving.
    virtual void Draw(INxCanvas* canvas, DrawFlag flags) = 0;
    virtual void DrawTracker(INxCanvas* canvas, const tagRECT& rect) = 0;
    virtual void DrawTrackerHandle(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode,
                                   tagRECT* out, bool flag) = 0;
    virtual bool MoveTo(const tagRECT& rect) = 0;
    virtual bool MoveTo(const tagRECT& rect, int32_t kind, int32_t anchor, const tagRECT& limit) = 0;
    virtual bool MoveTo(int32_t dx, int32_t dy) = 0;
    virtual bool Rotate(int32_t angle) = 0;
    // Deletes the object; the caller drops every reference first.
    virtual void Remove() = 0;
    virtual int32_t GetObjectAngle() = 0;
    virtual void Invalidate(INxCanvas* canvas) = 0;

    // Queries: unknown codes answer 0.
    virtual int64_t QueryObject(uint32_t code, uint64_t parameter, int64_t out) = 0;
    virtual int64_t QueryObjectRect(uint32_t code, uint64_t parameter, tagRECT* rect) = 0;
    virtual int64_t QueryObjectPoint(uint32_t code, uint64_t parameter, tagPOINT* point) = 0;
    virtual int64_t QueryObjectNxObj(uint32_t code, INxObj* object, int64_t out) = 0;

    // Content and relations.
    virtual void GetText(std::u16string& text, bool flag) const = 0;
    virtual void SetText(const std::u16string& text, bool flag) = 0;
    virtual INxObj* GetParent() = 0;
    virtual void SetParent(INxObj* parent) = 0;
    virtual void Numbering(int32_t step) = 0;
    virtual uint32_t GetColor(ColorIndex index) = 0;
    virtual uint32_t SetColor(ColorIndex index, uint32_t colour) = 0;
    virtual bool LoadUserInformation(bool flag) = 0;
    virtual void SetRTLMode(bool on) = 0;

    // Property records.
    virtual void SetDrawProperties(_DrawProperty property) = 0;
    virtual void GetDrawProperties(_DrawProperty& property) = 0;
    virtual void SetPosProperties(_PosProperty property) = 0;
    virtual void GetPosProperties(_PosProperty& property) = 0;
    virtual void SetColorProperties(_ColorProperty property) = 0;
    virtual void GetColorProperties(_ColorProperty& property) = 0;
    virtual void SetExtraProperties(_ExtraProperty property) = 0;
    virtual void GetExtraProperties(_ExtraProperty& property) = 0;
    virtual INgx* GetRoot() = 0;
    virtual void SetDbMergeProperties(_DbMergeProperty property) = 0;
    virtual void GetDbMergeProperties(_DbMergeProperty& property) = 0;
};

inline INxObj::DrawFlag operator|(INxObj::DrawFlag a, INxObj::DrawFlag b) {
    return INxObj::DrawFlag(uint32_t(a) | uint32_t(b));
}

}  // namespace ngxcore
