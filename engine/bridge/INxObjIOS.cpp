/*
 * Binds wrappers to engine objects and forwards geometry, drawing, text and property calls to
 * them. A process-wide registry maps each engine object to all its wrappers: Initialize enters and
 * removes them, and objectEnded, called by the engine, clears every wrapper of an object that
 * ends. The destructor and documentEnding free objects that are still unplaced. The registry's
 * lock is never held while Remove runs, because Remove can come back into objectEnded, which takes
 * the same lock. The property methods copy whole records in both directions.
 */
#include "INxObjIOS.h"

#include "BridgeConversions.h"
#include "KindWrapper.h"
#include "INxCanvasIOS.h"
#include "ITableObjIOS.h"
#include "WrapperKinds.h"
#include "objects/NxObj.h"

#include <mutex>
#include <unordered_map>
#include <vector>

using namespace bridge;
using ngxcore::INxObj;

namespace {

// Lends the pointer for one call; the canvas wrapper still owns it, and it may be null.
ngxcore::INxCanvas* EngineCanvas(INxCanvasIOS& canvas) { return canvas.GetCanvas(); }

// The wrappers of each engine object. Views are made afresh on every query,
// so one engine object may have many; all of them must hear of its end.
struct WrapperRegistry {
    // Guards the map below. It is not recursive, so code holding it must not call Initialize or
    // objectEnded.
    std::mutex lock;
    // Keyed by the object's address, with pointers that own nothing on either side. A wrapper has
    // at most one entry, under the object it stands for now.
    std::unordered_multimap<const INxObj*, INxObjIOS*> wrappers;
};

// Made on the first call, so wrappers created during static initialization find it whatever order
// that runs in.
WrapperRegistry& Registry() {
    // Never destroyed: objects and wrappers held in statics may end after
    // it at exit.
    static WrapperRegistry* registry = new WrapperRegistry;
    return *registry;
}

}  // namespace

// Moves this wrapper from its old object to the new one; null just takes it out of the registry.
// ownsUnplaced_ is left alone, which the destructor relies on, so ownership has to be set or
// dropped separately.
void INxObjIOS::Initialize(INxObj* object) {
    // The comma expression hands the engine its listener and yields true. As a static initializer
    // it runs once, even with several threads, and before the first wrapper is entered.
    static const bool listening = (ngxcore::SetObjectEndListener(&INxObjIOS::objectEnded), true);
    (void)listening;
    WrapperRegistry& registry = Registry();
    std::lock_guard<std::mutex> hold(registry.lock);
    if (pObject) {
        // Other wrappers may share this key, so only the entry pointing to this wrapper goes;
        // erasing by key would cut the others off from the end notice. The loop stops there, as
        // the erased iterator can no longer be advanced.
        auto [first, last] = registry.wrappers.equal_range(pObject);
        for (auto it = first; it != last; ++it)
            if (it->second == this) {
                registry.wrappers.erase(it);
                break;
            }
    }
    // Pointer and entry change under one lock, so the scan in documentEnding does not meet an
    // entry whose wrapper already points elsewhere.
    pObject = object;
    if (pObject) registry.wrappers.emplace(pObject, this);
}

// The engine's notice that an object is ending. The wrappers are collected and unregistered under
// the lock, then told once it is released.
void INxObjIOS::objectEnded(const INxObj* object) {
    std::vector<INxObjIOS*> ended;
    {
        WrapperRegistry& registry = Registry();
        std::lock_guard<std::mutex> hold(registry.lock);
        auto [first, last] = registry.wrappers.equal_range(object);
        // Copied out because Initialize takes the same lock; calling it inside this block would
        // deadlock.
        for (auto it = first; it != last; ++it) ended.push_back(it->second);
        registry.wrappers.erase(first, last);
    }
    // Each wrapper drops its kind's pointer as well; none owns the object now.
    for (INxObjIOS* wrapper : ended) {
        // The object is already going, so a wrapper that owned it must not call Remove again from
        // its destructor.
        wrapper->ownsUnplaced_ = false;
        // The entries are already erased, so with a null pointer the base Initialize has nothing
        // left to look up.
        wrapper->pObject = nullptr;
        wrapper->Initialize(nullptr);
    }
    // Called for every object that ends, whatever its kind, and after the wrappers have let go.
    ITableObjIOS::tableEnded(object);
}

// Has to run while the document is still alive, since both GetRoot and Remove work on objects that
// refer to it. With two unplaced objects the loop takes three turns: two that free one each, and a
// last that finds none and returns.
void INxObjIOS::documentEnding(const ngxcore::INgx* document) {
    if (!document) return;
    // One at a time: freeing an object frees what it holds and lets every
    // wrapper of those go, so the registry is read afresh each turn.
    for (;;) {
        INxObj* object = nullptr;
        {
            WrapperRegistry& registry = Registry();
            std::lock_guard<std::mutex> hold(registry.lock);
            for (const auto& [core, wrapper] : registry.wrappers)
                if (wrapper->ownsUnplaced_ && wrapper->pObject && wrapper->pObject->GetRoot() == document) {
                    object = wrapper->pObject;
                    // Cleared before Remove so that the next scan passes this wrapper over and its
                    // destructor does not free the object a second time. It also makes the loop
                    // end, as each turn uses up one owner.
                    wrapper->ownsUnplaced_ = false;
                    break;
                }
        }
        if (!object) return;
        // Outside the lock, because the end notice this sets off takes it. That notice also clears
        // the other wrappers of the object.
        object->Remove();
    }
}

// Picks the wrapper type from the engine's class name. The result does not own the object; whoever
// made a new object calls ownUntilPlaced on it.
std::shared_ptr<INxObjIOS> INxObjIOS::objectWithCoreObject(INxObj* object) {
    if (!object) return nullptr;
    std::u16string name;
    object->GetClassName(name);
    const WrapperKind* kind = FindWrapperKindByClass(name);
    if (!kind) return nullptr;
    std::shared_ptr<INxObjIOS> wrapper = kind->make();
    // Virtual, so the kind made above can set its own pointer along with the base one.
    wrapper->Initialize(object);
    return wrapper;
}

INxObjIOS::~INxObjIOS() {
    // Saved first, as Initialize sets pObject to null.
    INxObj* object = pObject;
    // Unregistering has to come before Remove: otherwise objectEnded would find this
    // half-destroyed wrapper and call into it. The class is named because a destructor does not
    // reach a derived override anyway.
    INxObjIOS::Initialize(nullptr);
    if (ownsUnplaced_ && object) object->Remove();
}

std::shared_ptr<INxObjIOS> INxObjIOS::clone() { return CloneAsKind<INxObjIOS>(pObject); }

// Without an object the name is empty, so every kind test in the header, such as isTextObj,
// answers false.
std::string INxObjIOS::getClassName() const {
    if (!pObject) return {};
    std::u16string name;
    pObject->GetClassName(name);
    return FromEngineString(name);
}

INxObj* INxObjIOS::getParent() { return pObject ? pObject->GetParent() : nullptr; }

void INxObjIOS::setParent(INxObj* parent) {
    if (pObject) pObject->SetParent(parent);
}

INxObj::SelectMode INxObjIOS::selectModeToCPPMode(int64_t mode) {
    if (mode == 1) return INxObj::SelectObject;
    if (mode == 2) return INxObj::SelectPoint;
    return INxObj::SelectNone;
}

bool INxObjIOS::MoveTo(int64_t dx, int64_t dy) {
    return pObject && pObject->MoveTo(ngxcore::Low32(dx), ngxcore::Low32(dy));
}

bool INxObjIOS::MoveTo(const DRect& rect) { return pObject && pObject->MoveTo(CGRectToCPPRect(rect)); }

DRect INxObjIOS::getPosition() {
    if (!pObject) return {};
    const ngxcore::CRect r = pObject->GetPosition();
    // The braces fill the record by position, so the edges must stay in the order left, top,
    // right, bottom.
    return CPPRectToCGRect(ngxcore::tagRECT{r.left, r.top, r.right, r.bottom});
}

void INxObjIOS::drawHandle(INxCanvasIOS& canvas, int64_t selectMode, int64_t activeHandle) {
    if (pObject) pObject->DrawHandle(EngineCanvas(canvas), selectModeToCPPMode(selectMode), ngxcore::Low32(activeHandle));
}

// The handle is taken in object mode whatever the current selection; getHandlePoint and
// getHandleCursor do the same, while getHandleRect and hitTest let the caller choose.
bool INxObjIOS::moveHandleTo(INxCanvasIOS& canvas, int64_t handle, const DPoint& point) {
    return pObject && pObject->MoveHandleTo(EngineCanvas(canvas), ngxcore::Low32(handle), CGPointToCPPPoint(point),
                                            INxObj::SelectObject, false);
}

void INxObjIOS::drawTracker(INxCanvasIOS& canvas, const DRect& rect) {
    if (pObject) pObject->DrawTracker(EngineCanvas(canvas), CGRectToCPPRect(rect));
}

// rect is output only. It stays untouched without an object, and otherwise starts from zeros and
// receives what the engine wrote.
void INxObjIOS::drawTrackerHandle(INxCanvasIOS& canvas, int64_t handle, const DPoint& point, int64_t selectMode,
                                  DRect& rect) {
    if (!pObject) return;
    ngxcore::tagRECT out{};
    pObject->DrawTrackerHandle(EngineCanvas(canvas), ngxcore::Low32(handle), CGPointToCPPPoint(point),
                               selectModeToCPPMode(selectMode), &out, false);
    rect = CPPRectToCGRect(out);
}

int64_t INxObjIOS::getHandleCount(int64_t selectMode) {
    return pObject ? pObject->GetHandleCount(selectModeToCPPMode(selectMode)) : 0;
}

DPoint INxObjIOS::getHandlePoint(int64_t handle) {
    if (!pObject) return {};
    return CPPPointToCGPoint(pObject->GetHandle(ngxcore::Low32(handle), INxObj::SelectObject));
}

DRect INxObjIOS::getHandleRect(int64_t handle, const DSize& handleSize, int64_t selectMode) {
    if (!pObject) return {};
    const ngxcore::CRect r =
        pObject->GetHandleRect(ngxcore::Low32(handle), CGSizeToCPPSize(handleSize), selectModeToCPPMode(selectMode));
    return CPPRectToCGRect(ngxcore::tagRECT{r.left, r.top, r.right, r.bottom});
}

int64_t INxObjIOS::getHandleCursor(int64_t handle) {
    if (!pObject) return 0;
    // Going through uint32_t keeps an answer with its top bit set positive: 0x80000000 reads as
    // 2147483648.
    return static_cast<uint32_t>(pObject->GetHandleCursor(ngxcore::Low32(handle), INxObj::SelectObject));
}

// rect is the starting value the engine adjusts in place, and so also the answer when there is no
// object.
DRect INxObjIOS::getMoveHandleRect(int64_t handle, const DPoint& point, const DRect& rect) {
    ngxcore::tagRECT r = CGRectToCPPRect(rect);
    if (pObject) pObject->GetMoveHandleRect(ngxcore::Low32(handle), CGPointToCPPPoint(point), r);
    return CPPRectToCGRect(r);
}

int64_t INxObjIOS::hitTest(const DPoint& point, INxCanvasIOS& canvas, const DSize& handleSize, int64_t selectMode) {
    if (!pObject) return 0;
    return pObject->HitTest(CGPointToCPPPoint(point), EngineCanvas(canvas), CGSizeToCPPSize(handleSize),
                            selectModeToCPPMode(selectMode));
}

void INxObjIOS::invalidate() {
    if (pObject) pObject->Invalidate(nullptr);
}

void INxObjIOS::numbering(int64_t step) {
    if (pObject) pObject->Numbering(ngxcore::Low32(step));
}

int64_t INxObjIOS::getLinkState() { return pObject ? pObject->GetLinkState() : 0; }

int64_t INxObjIOS::getLinkID() { return pObject ? pObject->GetLinkID() : 0; }

std::string INxObjIOS::getText() {
    if (!pObject) return {};
    std::u16string text;
    pObject->GetText(text, false);
    return FromEngineUnits(text);
}

void INxObjIOS::setText(const std::string& text) {
    if (pObject) pObject->SetText(ToEngineString(text), false);
}

// The record starts zeroed, so without an object the caller's property is overwritten with zeros,
// not left as it was. The other property getters start from a fresh record in the same way.
void INxObjIOS::getPosProperty(PosPropertyIOS& p) {
    ngxcore::_PosProperty r{};
    if (pObject) pObject->GetPosProperties(r);
    p.rcPos = CPPRectToCGRect(r.rcPos);
    p.angle = r.angle;
    p.anchor = r.anchor;
    p.flip = r.flip;
}

// Writes all four values at once. To change just the angle, read the property first, alter it and
// write it back, or the rest is replaced too.
void INxObjIOS::setPosProperty(const PosPropertyIOS& p) {
    if (!pObject) return;
    ngxcore::_PosProperty r{};
    r.rcPos = CGRectToCPPRect(p.rcPos);
    r.angle = ngxcore::Low32(p.angle);
    r.anchor = ngxcore::Low32(p.anchor);
    r.flip = ngxcore::Low32(p.flip);
    pObject->SetPosProperties(r);
}

// The styles pass through int32_t, so a pattern with the top bit set shows as negative;
// toCoreDrawProperty restores it, as with 0xFFFFFFFF, which reads as -1 and goes back as
// 0xFFFFFFFF.
void INxObjIOS::fromCoreDrawProperty(const ngxcore::_DrawProperty& r, DrawPropertyIOS& p) {
    p.brushStyle = static_cast<int32_t>(r.brushStyle);
    p.brushHatch = static_cast<int32_t>(r.brushHatch);
    p.penStyle = static_cast<int32_t>(r.penStyle);
    p.penWidth = r.penWidth;
    p.bNoFill = r.bNoFill;
    p.bReverse = r.bReverse;
    p.arrowBgn = r.arrowBgn;
    p.arrowEnd = r.arrowEnd;
    p.fillMethod = r.fillMethod;
}

ngxcore::_DrawProperty INxObjIOS::toCoreDrawProperty(const DrawPropertyIOS& p) {
    ngxcore::_DrawProperty r{};
    r.brushStyle = static_cast<uint32_t>(p.brushStyle);
    r.brushHatch = static_cast<uint32_t>(p.brushHatch);
    r.penStyle = static_cast<uint32_t>(p.penStyle);
    r.penWidth = ngxcore::Low32(p.penWidth);
    r.bNoFill = p.bNoFill;
    r.bReverse = p.bReverse;
    r.arrowBgn = ngxcore::Low32(p.arrowBgn);
    r.arrowEnd = ngxcore::Low32(p.arrowEnd);
    r.fillMethod = ngxcore::Low32(p.fillMethod);
    return r;
}

void INxObjIOS::fromCoreColorProperty(const ngxcore::_ColorProperty& r, ColorPropertyIOS& p) {
    p.rgbBrush = r.rgbBrush;
    p.rgbPen = r.rgbPen;
    p.rgbBack = r.rgbBack;
}

ngxcore::_ColorProperty INxObjIOS::toCoreColorProperty(const ColorPropertyIOS& p) {
    // Filled by position: brush, pen, then back, which must match the order of the record's
    // fields.
    return {static_cast<uint32_t>(p.rgbBrush), static_cast<uint32_t>(p.rgbPen), static_cast<uint32_t>(p.rgbBack)};
}

void INxObjIOS::getDrawProperty(DrawPropertyIOS& p) {
    ngxcore::_DrawProperty r{};
    if (pObject) pObject->GetDrawProperties(r);
    fromCoreDrawProperty(r, p);
}

void INxObjIOS::setDrawProperty(const DrawPropertyIOS& p) {
    if (pObject) pObject->SetDrawProperties(toCoreDrawProperty(p));
}

void INxObjIOS::getColorProperty(ColorPropertyIOS& p) {
    ngxcore::_ColorProperty r{};
    if (pObject) pObject->GetColorProperties(r);
    fromCoreColorProperty(r, p);
}

void INxObjIOS::setColorProperty(const ColorPropertyIOS& p) {
    if (pObject) pObject->SetColorProperties(toCoreColorProperty(p));
}

void INxObjIOS::getExtraProperty(ExtraPropertyIOS& p) {
    ngxcore::_ExtraProperty r{};
    if (pObject) pObject->GetExtraProperties(r);
    p.bLockEdit = r.bLockEdit;
    p.bLockMove = r.bLockMove;
    p.bChangeLayoutStyle = r.bChangeLayoutStyle;
    p.objectName = FromEngineString(r.objectName);
    // The attribute id is not copied like the other fields; ExtraPropertyIOS converts it, here and
    // in setExtraProperty.
    p.attributeId = ExtraPropertyIOS::getAttributeIdFromCoreProperty(r);
}

void INxObjIOS::setExtraProperty(const ExtraPropertyIOS& p) {
    if (!pObject) return;
    ngxcore::_ExtraProperty r{};
    r.bLockEdit = p.bLockEdit;
    r.bLockMove = p.bLockMove;
    r.bChangeLayoutStyle = p.bChangeLayoutStyle;
    r.objectName = ToEngineString(p.objectName);
    // Writes the id into r, so it has to come before r is handed to the engine.
    p.setCoreAttributeId(r);
    pObject->SetExtraProperties(r);
}

void INxObjIOS::getDatabaseProperty(DBMergePropertyIOS& p) {
    ngxcore::_DbMergeProperty r{};
    if (pObject) pObject->GetDbMergeProperties(r);
    p.mergeField = FromEngineString(r.mergeField);
    p.recordOffset = r.recordOffset;
}

void INxObjIOS::setDatabaseProperty(const DBMergePropertyIOS& p) {
    if (!pObject) return;
    // Filled by position, the field name first and the record offset second.
    pObject->SetDbMergeProperties({ToEngineString(p.mergeField), ngxcore::Low32(p.recordOffset)});
}
