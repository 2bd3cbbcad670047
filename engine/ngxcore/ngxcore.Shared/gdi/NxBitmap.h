#pragma once
#include "gdi/NxBitmapBase.h"
#include "gdi/NxGdiObject.h"

namespace ngxcore {

class NxCanvas;
class NxCanvasBase;

// A bitmap wrapper. Each creating call makes a new platform bitmap and
// attaches it; a wrapper keeps its first bitmap until it is deleted, so a
// second creation fails.
class NxBitmap : public NxGdiObject {
public:
    NxBitmap() = default;
    explicit NxBitmap(NxGdiBase* h);

    bool Attach(void* h);
    NxBitmapBase* Detach();
    bool DeleteObject() { return NxGdiObject::DeleteObject(); }
    static NxGdiObject* FromHandle(void* h);
    // A new empty platform bitmap.
    static NxBitmapBase* newGdiBase();

    bool LoadBitmap(const char16_t* path);
    bool LoadBitmap(unsigned id);
    // Defined with the canvas, so that the drawing objects need nothing of it.
    bool CreateCompatibleBitmap(NxCanvas* canvas, int width, int height);
    bool CreateCompatibleBitmap(NxCanvasBase* canvas, int width, int height);
    bool CreateBitmap(int width, int height, unsigned planes, unsigned bitsPerPixel, const void* bits);

    bool GetBitmap(tagBITMAP* out);
    int GetObject(int size, tagBITMAP* out);
    int GetWidth();
    int GetHeight();
    CSize GetBitmapDimension();

    operator NxBitmapBase*() const { return dynamic_cast<NxBitmapBase*>(GetHandle()); }

private:
    template <typename Make>
    bool CreateWith(Make make);
};

}  // namespace ngxcore
