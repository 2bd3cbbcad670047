#include "gdi/NxGdiObject.h"

#include <memory>

#include "gdi/NxBitmap.h"
#include "gdi/NxBrush.h"
#include "gdi/NxFont.h"
#include "gdi/NxPen.h"

namespace ngxcore {

namespace {

// At most this many temporary wrappers survive a new one.
constexpr size_t kTempWrappersKept = 20;

// The owner of the module state, destroyed at program exit. The record is
// taken out before it is destroyed, so the wrappers its teardown deletes find
// no state and leave the maps being freed alone; wrappers with static storage
// that die later find none either, and none is made again.
struct StateOwner {
    std::unique_ptr<ModuleState> state;
    bool gone = false;
    ~StateOwner() {
        std::unique_ptr<ModuleState> taken = std::move(state);
        gone = true;
    }
};

StateOwner g_pState;

void EraseIfNames(GdiObjectMap* map, NxGdiBase* h, const NxGdiObject* wrapper) {
    if (!map) return;
    auto it = map->find(h);
    if (it != map->end() && it->second == wrapper) map->erase(it);
}

// Destroys the wrapper of the first (lowest) temporary record; the record
// goes first, so that the map shrinks whatever the wrapper's destructor does.
void DestroyFirstTemp(GdiObjectMap* temp) {
    auto it = temp->begin();
    NxGdiObject* wrapper = it->second;
    temp->erase(it);
    delete wrapper;
}

}  // namespace

ModuleState::~ModuleState() {
    if (tempGdiMap) {
        while (!tempGdiMap->empty()) DestroyFirstTemp(tempGdiMap.get());
    }
    if (gdiMap) {
        for (auto& [h, wrapper] : *gdiMap)
            if (!wrapper) delete h;
    }
    tempGdiMap.reset();
    gdiMap.reset();
}

ModuleState* GetModuleState(bool create) {
    if (!g_pState.state && create && !g_pState.gone) g_pState.state = std::make_unique<ModuleState>();
    return g_pState.state.get();
}

GdiObjectMap* MapGdiObject() {
    ModuleState* s = GetModuleState(true);
    if (!s) return nullptr;
    if (!s->gdiMap) s->gdiMap = std::make_unique<GdiObjectMap>();
    return s->gdiMap.get();
}

GdiObjectMap* MapTempGdiObject() {
    ModuleState* s = GetModuleState(true);
    if (!s) return nullptr;
    if (!s->tempGdiMap) s->tempGdiMap = std::make_unique<GdiObjectMap>();
    return s->tempGdiMap.get();
}

bool DeleteObject(void*) {
    return true;
}

NxGdiObject::~NxGdiObject() {
    NxGdiBase* h = handle_;
    DeleteObject();
    // A temporary wrapper leaves the temporary map even when it only
    // detached its object because a canvas holds it.
    if (h) {
        ModuleState* s = GetModuleState(false);
        if (s) EraseIfNames(s->tempGdiMap.get(), h, this);
    }
}

bool NxGdiObject::Attach(NxGdiBase* h) {
    if (!h || handle_) return false;
    handle_ = h;
    if (GdiObjectMap* map = MapGdiObject()) (*map)[h] = this;
    return true;
}

NxGdiBase* NxGdiObject::Detach() {
    NxGdiBase* h = handle_;
    if (h) {
        ModuleState* s = GetModuleState(false);
        if (s && s->gdiMap) s->gdiMap->erase(h);
    }
    handle_ = nullptr;
    return h;
}

bool NxGdiObject::DeleteObject() {
    if (IsInUse()) {
        // The canvas keeps the object; when it hands the handle back,
        // FromHandle gives it a wrapper that owns it from then on.
        Detach();
        return false;
    }
    if (!handle_) return true;
    NxGdiBase* h = handle_;
    if (ModuleState* s = GetModuleState(false)) {
        if (s->gdiMap) s->gdiMap->erase(h);
        EraseIfNames(s->tempGdiMap.get(), h, this);
    }
    handle_ = nullptr;
    delete h;
    return true;
}

NxGdiObject* NxGdiObject::FromHandle(NxGdiBase* h) {
    if (!h) return nullptr;
    GdiObjectMap* permanent = MapGdiObject();
    GdiObjectMap* temp = MapTempGdiObject();
    if (!permanent || !temp) return nullptr;
    if (auto it = permanent->find(h); it != permanent->end() && it->second) return it->second;

    while (temp->size() > kTempWrappersKept) DestroyFirstTemp(temp);

    std::unique_ptr<NxGdiObject> wrapper;
    if (dynamic_cast<NxFontBase*>(h))
        wrapper = std::make_unique<NxFont>(h);
    else if (dynamic_cast<NxPenBase*>(h))
        wrapper = std::make_unique<NxPen>(h);
    else if (dynamic_cast<NxBrushBase*>(h))
        wrapper = std::make_unique<NxBrush>(h);
    else if (dynamic_cast<NxBitmapBase*>(h))
        wrapper = std::make_unique<NxBitmap>(h);
    else
        return nullptr;
    NxGdiObject* result = wrapper.release();
    (*temp)[h] = result;
    return result;
}

void NxGdiObject::RemoveTempObject(int keep) {
    ModuleState* s = GetModuleState(false);
    if (!s || !s->tempGdiMap) return;
    const size_t limit = keep > 0 ? size_t(keep) : 0;
    while (s->tempGdiMap->size() > limit) DestroyFirstTemp(s->tempGdiMap.get());
}

}  // namespace ngxcore
