#pragma once
// Wrappers of platform drawing objects and the engine-wide maps from handle
// to wrapper. A wrapper owns its platform object; the permanent map finds
// the wrapper of any handle that has one, and the temporary map holds the
// wrappers made on the fly for handles a canvas hands back without one.
#include <map>
#include <memory>

#include "gdi/NxGdiBase.h"

namespace ngxcore {

class NxGdiObject;

using GdiObjectMap = std::map<NxGdiBase*, NxGdiObject*>;

struct ModuleState {
    // Each made on first use.
    std::unique_ptr<GdiObjectMap> gdiMap;
    std::unique_ptr<GdiObjectMap> tempGdiMap;

    ModuleState() = default;
    ModuleState(const ModuleState&) = delete;
    ModuleState& operator=(const ModuleState&) = delete;
    // Destroys the remaining temporary wrappers and the platform objects of
    // permanent records without a wrapper, then frees both maps.
    ~ModuleState();
};

// The engine-wide state, made on first use when create is set. Null once
// the program has begun to exit and the state is gone.
ModuleState* GetModuleState(bool create);
GdiObjectMap* MapGdiObject();
GdiObjectMap* MapTempGdiObject();

// Platform objects belong to their wrappers; deleting a bare handle is a no-op.
bool DeleteObject(void* handle);

class NxGdiObject {
public:
    NxGdiObject() = default;
    NxGdiObject(const NxGdiObject&) = delete;
    NxGdiObject& operator=(const NxGdiObject&) = delete;
    virtual ~NxGdiObject();

    // Takes h and records it in the permanent map; false for a null handle
    // or when the wrapper already holds one.
    bool Attach(NxGdiBase* h);
    // Gives up the handle without destroying it; the caller owns it then.
    NxGdiBase* Detach();
    // Destroys the platform object, or only detaches it (false) while a
    // canvas still has it selected.
    bool DeleteObject();

    NxGdiBase* GetHandle() const { return handle_; }
    // True while a canvas has the object selected, through this wrapper or
    // through its own references.
    bool IsInUse() const { return selected || saveCount > 0 || (handle_ && handle_->IsHeldByCanvas()); }

    // The wrapper of h: its own, or a new temporary one for a font, pen,
    // brush or bitmap that has none. Null for a null handle or another kind.
    static NxGdiObject* FromHandle(NxGdiBase* h);
    // Destroys temporary wrappers, lowest handle first, until at most keep remain.
    static void RemoveTempObject(int keep);

    // Kept by the canvas facade while the object is selected, and for each
    // saved canvas state that holds it.
    bool selected = false;
    int saveCount = 0;

private:
    NxGdiBase* handle_ = nullptr;
};

}  // namespace ngxcore
