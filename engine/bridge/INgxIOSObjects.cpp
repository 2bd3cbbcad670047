#include <algorithm>

#include "BridgeConversions.h"
#include "INgxIOS.h"
#include "document/BkgrObj.h"
#include "INxCanvasIOS.h"
#include "WrapperKinds.h"
#include "document/Ngx.h"
#include "objects/NxObjList.h"
#include "fonts/objects/FontObj.h"
#include "fonts/objects/FontPanel.h"
#include "objects/NxPanelList.h"

using namespace bridge;
using ngxcore::INxObj;
using ngxcore::Low32;

namespace {

ngxcore::NxObjPtrList EngineList(const INgxIOS::ObjectList& objects) {
    ngxcore::NxObjPtrList list;
    for (const auto& o : objects)
        if (o && o->getObject()) list.push_back(o->getObject());
    return list;
}

INgxIOS::ObjectList KindWrappers(const ngxcore::NxObjPtrList& list) {
    INgxIOS::ObjectList out;
    for (INxObj* o : list)
        if (auto w = INxObjIOS::objectWithCoreObject(o)) out.push_back(std::move(w));
    return out;
}

std::shared_ptr<INxObjIOS> PlainWrapper(INxObj* object) {
    if (!object) return nullptr;
    auto w = std::make_shared<INxObjIOS>();
    w->Initialize(object);
    return w;
}

// The current page's own list, read in place.
const ngxcore::CNxObjList* CoreList(ngxcore::INgx* ngx) {
    auto* doc = dynamic_cast<ngxcore::Ngx*>(ngx);
    return doc ? doc->PageObjects() : nullptr;
}

}  // namespace

INgxIOS::ObjectList INgxIOS::getObjects() {
    if (!ngx_) return {};
    ngxcore::NxObjPtrList list;
    ngx_->GetNxObjects(&list);
    return KindWrappers(list);
}

std::vector<const ngxcore::INxObj*> INgxIOS::getCoreObjects() {
    std::vector<const ngxcore::INxObj*> out;
    const ngxcore::CNxObjList* list = CoreList(ngx_.get());
    if (!list) return out;
    out.reserve(list->size());
    for (const ngxcore::CNxObj* o : *list) out.push_back(o);
    return out;
}

std::vector<const ngxcore::INxObj*> INgxIOS::getFrontCoreObjects(size_t count) {
    std::vector<const ngxcore::INxObj*> out;
    const ngxcore::CNxObjList* list = CoreList(ngx_.get());
    if (!list) return out;
    for (auto it = list->rbegin(); it != list->rend() && out.size() < count; ++it) out.push_back(*it);
    return out;
}

bool INgxIOS::hasCoreObject(const ngxcore::INxObj* object) {
    const ngxcore::CNxObjList* list = CoreList(ngx_.get());
    // Most objects are looked for just after landing in front.
    return list && std::find(list->rbegin(), list->rend(), object) != list->rend();
}

std::shared_ptr<INxObjIOS> INgxIOS::getBackgroundObj() {
    if (!ngx_) return nullptr;
    return INxObjIOS::objectWithCoreObject(ngx_->GetBackgroundObj());
}

std::shared_ptr<INxObjIOS> INgxIOS::getObject(int64_t index) {
    if (!ngx_) return nullptr;
    const int32_t at = Low32(index);
    ngxcore::NxObjPtrList list;
    ngx_->GetNxObjects(&list);
    if (at < 0 || static_cast<size_t>(at) >= list.size()) return nullptr;
    return PlainWrapper(*std::next(list.begin(), at));
}

std::shared_ptr<INxObjIOS> INgxIOS::objectAt(const DPoint& point) {
    if (!ngx_) return nullptr;
    return PlainWrapper(ngx_->ObjectAt(CGPointToCPPPoint(point), std::u16string()));
}

DRect INgxIOS::getInitialObjectPosition(int64_t objectType) {
    if (!ngx_) return {};
    switch (objectType) {
        case 0: case 1: case 2: case 3: case 4: case 5: case 12: case 13:
            return CPPRectToCGRect(ngx_->GetInitialObjectPosition(static_cast<INxObj::ObjectType>(objectType)));
        default:
            return {};
    }
}

std::shared_ptr<INxObjIOS> INgxIOS::createObject(int64_t objectType) { return createCoreObject(objectType, nullptr); }

std::shared_ptr<INxObjIOS> INgxIOS::createObject(int64_t objectType, const DRect& rect) {
    const ngxcore::tagRECT r = CGRectToCPPRect(rect);
    return createCoreObject(objectType, &r);
}

std::shared_ptr<INxObjIOS> INgxIOS::createCoreObject(int64_t objectType, const ngxcore::tagRECT* rect) {
    if (!ngx_) return nullptr;
    const WrapperKind* kind = FindWrapperKindByType(objectType);
    if (!kind) return nullptr;
    // The kinds' panels are shared by every document and follow whatever
    // object was last changed (detached ones included); a new object starts
    // from its kind's defaults instead, so another document's settings never
    // reach it. The panels are built afresh on first use.
    // The installed faces' list lives as long as any font panel does: one
    // held across the rebuild keeps it, and the shared one made again at once
    // keeps it after.
    {
        const ngxcore::CFontPanel keepFaces;
        ngxcore::Ngx::m_panels.Clear();
        ngxcore::CFontObj::GetFontPanel();
    }
    INxObj* object = ngx_->CreateObject(static_cast<INxObj::ObjectType>(kind->objectType), rect);
    if (!object) return nullptr;
    std::shared_ptr<INxObjIOS> wrapper = kind->make();
    wrapper->Initialize(object);
    wrapper->ownUntilPlaced();
    return wrapper;
}

void INgxIOS::add(INxObjIOS& object, bool paste, bool unused, INxObjIOS* before) {
    if (!ngx_ || !object.getObject()) return;
    if (ngx_->Add(object.getObject(), paste, unused, before ? before->getObject() : nullptr)) object.handedOver();
}

void INgxIOS::adjustPasteObject(INxObjIOS& object) {
    if (ngx_ && object.getObject()) ngx_->AdjustPasteObject(object.getObject(), nullptr);
}

void INgxIOS::remove(INxObjIOS& object) {
    if (!ngx_ || !object.getObject()) return;
    ngx_->Remove(object.getObject(), false);
    object.handedOver();
    // The engine object is gone: the wrapper must never reach it again, nor a
    // later object that happens to take its address.
    object.Initialize(nullptr);
}

void INgxIOS::layoutAlign(int64_t alignment, const ObjectList& objects, bool toSheet) {
    if (!ngx_) return;
    ngxcore::NxObjPtrList list = EngineList(objects);
    const auto align = alignment >= 1 && alignment <= 5 ? static_cast<ngxcore::enumLayoutAlign>(alignment)
                                                        : ngxcore::LayoutAlignLeft;
    ngx_->LayoutAlign(align, &list, toSheet);
}

bool INgxIOS::canMoveZOrder(int64_t move, const ObjectList& objects) {
    if (!ngx_) return false;
    ngxcore::NxObjPtrList list = EngineList(objects);
    return ngx_->CanMoveZOrder(static_cast<uint32_t>(move), &list);
}

void INgxIOS::moveZOrder(int64_t move, const ObjectList& objects) {
    if (!ngx_) return;
    ngxcore::NxObjPtrList list = EngineList(objects);
    ngx_->MoveZOrder(static_cast<uint32_t>(move), &list);
}

std::string INgxIOS::exportObjects(const ObjectList& objects) {
    if (!ngx_ || objects.empty()) return {};
    ngxcore::NxObjPtrList list = EngineList(objects);
    return FromEngineBytes(ngx_->ExportObjects(&list));
}

INgxIOS::ObjectList INgxIOS::importObjects(const std::string& text) {
    if (!ngx_) return {};
    ngxcore::NxObjPtrList list;
    ngx_->ImportObjects(ToEngineBytes(text), &list);
    ObjectList out;
    for (INxObj* o : list) {
        if (auto w = INxObjIOS::objectWithCoreObject(o)) {
            w->ownUntilPlaced();
            out.push_back(std::move(w));
        } else {
            // Nobody could add or free an object the caller never sees.
            delete o;
        }
    }
    return out;
}

void INgxIOS::fitPageSize(const DRect& rect, bool keepProportions) {
    if (ngx_) ngx_->FitPageSize(CGRectToCPPRect(rect), keepProportions, true);
}

void INgxIOS::linkObjectRefresh() {
    if (ngx_) ngx_->LinkObjRefresh();
}

void INgxIOS::increaseNumber(int64_t count) {
    if (ngx_) ngx_->IncreaseNumber(Low32(count));
}

void INgxIOS::updatePage() {
    if (ngx_) ngx_->ChangePage(ngx_->GetLaySheet());
}
