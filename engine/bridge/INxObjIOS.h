#pragma once
// Stands for one engine label object without owning it: valid while the
// object's document, group or cell holds the object. Wrappers are compared by
// the engine object getObject answers, never by identity.
//
// The one exception is a new object (made, copied or read from text) that no
// list holds yet: its first wrapper owns it until a page, a group or a table
// cell takes it or the document removes it, and frees it when it goes first,
// so a working copy or a preview nobody placed does not outlive its use.
#include "ColorPropertyIOS.h"
#include "DBMergePropertyIOS.h"
#include "BridgeConversions.h"
#include "DGeometry.h"
#include "DrawPropertyIOS.h"
#include "ExtraPropertyIOS.h"
#include "PosPropertyIOS.h"
#include "objects/INxObj.h"

#include <cstdint>
#include <memory>
#include <string>

class INxCanvasIOS;

class INxObjIOS {
public:
    INxObjIOS() = default;
    INxObjIOS(const INxObjIOS&) = delete;
    INxObjIOS& operator=(const INxObjIOS&) = delete;
    virtual ~INxObjIOS();

    // The wrapper owns its new, unplaced object, and no longer once the
    // document took or freed it.
    void ownUntilPlaced() { ownsUnplaced_ = true; }
    void handedOver() { ownsUnplaced_ = false; }
    // Whether the object is new and held by no page, group or cell yet.
    bool ownsUnplaced() const { return ownsUnplaced_ && pObject; }
    // Frees the unplaced objects whose document this is, before it ends: each
    // refers to its document, and would reach it afterwards. Their wrappers
    // then stand for nothing.
    static void documentEnding(const ngxcore::INgx* document);

    // The wrapper of the object's kind, by its class name; none for a class
    // that has no wrapper.
    static std::shared_ptr<INxObjIOS> objectWithCoreObject(ngxcore::INxObj* object);

    // Every wrapper of an object is known by it, so that when the engine
    // destroys the object all of them let go of it: a view a caller kept then
    // answers as a wrapper of nothing instead of reaching freed memory.
    virtual void Initialize(ngxcore::INxObj* object);
    // A copy of the object, in no list yet: the caller puts it into a document.
    virtual std::shared_ptr<INxObjIOS> clone();
    ngxcore::INxObj* getObject() const { return pObject; }
    std::string getClassName() const;
    ngxcore::INxObj* getParent();
    void setParent(ngxcore::INxObj* parent);

    bool isTextObj() const { return getClassName() == "Text"; }
    bool isSymbolObj() const { return getClassName() == "Symbol"; }
    bool isDateTimeObj() const { return getClassName() == "DateTime"; }
    bool isFrameObj() const { return getClassName() == "Frame"; }
    bool isBitmapObj() const { return getClassName() == "Bitmap"; }
    bool isBcdObj() const { return getClassName() == "Barcode"; }
    bool isPolyObj() const { return getClassName() == "Polygon"; }
    bool isRectObj() const { return getClassName() == "Rectangle"; }
    bool isArrangeObj() const { return getClassName() == "ArrangeText"; }
    bool isCableObj() const { return getClassName() == "Cable"; }
    bool isCalendarObj() const { return getClassName() == "Calendar"; }
    bool isClipartObj() const { return getClassName() == "Clipart"; }
    bool isMontageObj() const { return getClassName() == "Montage"; }
    bool isPictObj() const { return getClassName() == "Picture"; }
    bool isTableObj() const { return getClassName() == "Table"; }
    bool isGroupObj() const { return getClassName() == "Group"; }
    bool isBackgroundObj() const { return getClassName() == "Background"; }

    bool MoveTo(int64_t dx, int64_t dy);
    bool MoveTo(const DRect& rect);
    DRect getPosition();
    void drawHandle(INxCanvasIOS& canvas, int64_t selectMode, int64_t activeHandle);
    bool moveHandleTo(INxCanvasIOS& canvas, int64_t handle, const DPoint& point);
    void drawTracker(INxCanvasIOS& canvas, const DRect& rect);
    void drawTrackerHandle(INxCanvasIOS& canvas, int64_t handle, const DPoint& point, int64_t selectMode,
                           DRect& rect);
    int64_t getHandleCount(int64_t selectMode);
    DPoint getHandlePoint(int64_t handle);
    DRect getHandleRect(int64_t handle, const DSize& handleSize, int64_t selectMode);
    int64_t getHandleCursor(int64_t handle);
    DRect getMoveHandleRect(int64_t handle, const DPoint& point, const DRect& rect);
    int64_t hitTest(const DPoint& point, INxCanvasIOS& canvas, const DSize& handleSize, int64_t selectMode);
    void invalidate();
    void numbering(int64_t step);
    int64_t getLinkState();
    int64_t getLinkID();

    std::string getText();
    void setText(const std::string& text);

    void getPosProperty(PosPropertyIOS& property);
    void setPosProperty(const PosPropertyIOS& property);
    void getDrawProperty(DrawPropertyIOS& property);
    void setDrawProperty(const DrawPropertyIOS& property);
    void getColorProperty(ColorPropertyIOS& property);
    void setColorProperty(const ColorPropertyIOS& property);
    void getExtraProperty(ExtraPropertyIOS& property);
    void setExtraProperty(const ExtraPropertyIOS& property);
    void getDatabaseProperty(DBMergePropertyIOS& property);
    void setDatabaseProperty(const DBMergePropertyIOS& property);

    // The record copies shared by every wrapper that carries draw and colour
    // settings (objects and table cells).
    static void fromCoreDrawProperty(const ngxcore::_DrawProperty& record, DrawPropertyIOS& property);
    static ngxcore::_DrawProperty toCoreDrawProperty(const DrawPropertyIOS& property);
    static void fromCoreColorProperty(const ngxcore::_ColorProperty& record, ColorPropertyIOS& property);
    static ngxcore::_ColorProperty toCoreColorProperty(const ColorPropertyIOS& property);

    static ngxcore::tagRECT CGRectToCPPRect(const DRect& rect) { return bridge::CGRectToCPPRect(rect); }
    static ngxcore::tagPOINT CGPointToCPPPoint(const DPoint& point) { return bridge::CGPointToCPPPoint(point); }
    static ngxcore::tagSIZE CGSizeToCPPSize(const DSize& size) { return bridge::CGSizeToCPPSize(size); }
    // 1 and 2 are the object and point modes; anything else selects nothing.
    static ngxcore::INxObj::SelectMode selectModeToCPPMode(int64_t mode);

protected:
    ngxcore::INxObj* pObject = nullptr;

private:
    static void objectEnded(const ngxcore::INxObj* object);

    bool ownsUnplaced_ = false;
};
