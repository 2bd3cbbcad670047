#pragma once
// The root of every platform drawing object. A pointer to one is the
// object's handle: the platform canvas stores, selects and hands back
// handles only, and NxGdiObject turns them back into their wrappers.

namespace ngxcore {

class NxGdiBase {
public:
    NxGdiBase() = default;
    NxGdiBase(const NxGdiBase&) {}
    NxGdiBase& operator=(const NxGdiBase&) { return *this; }
    virtual ~NxGdiBase() = default;

    // The platform canvas counts the selections it holds of this object, so
    // that no wrapper, temporary or not, destroys an object still in use.
    void AddCanvasReference() { ++canvasReferences_; }
    void ReleaseCanvasReference() {
        if (canvasReferences_ > 0) --canvasReferences_;
    }
    bool IsHeldByCanvas() const { return canvasReferences_ > 0; }

private:
    int canvasReferences_ = 0;
};

}  // namespace ngxcore
