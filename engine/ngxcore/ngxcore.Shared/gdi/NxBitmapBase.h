#pragma once
#include "base/CSize.h"
#include "gdi/GdiRecords.h"
#include "gdi/NxGdiBase.h"

namespace ngxcore {

class NxCanvasBase;

class NxBitmapBase : public NxGdiBase {
public:
    virtual bool LoadBitmap(const char16_t* path) = 0;
    // A built-in bitmap by its resource number (the engine data file registered for it).
    virtual bool LoadBitmap(unsigned id) = 0;
    virtual bool GetBitmap(tagBITMAP* out) = 0;
    virtual int GetObject(int size, tagBITMAP* out) = 0;
    virtual bool CreateBitmap(int width, int height, unsigned planes, unsigned bitsPerPixel,
                              const void* bits) = 0;
    // A zero-filled bitmap of the canvas's depth.
    virtual bool CreateCompatibleBitmap(NxCanvasBase* canvas, int width, int height) = 0;
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    virtual CSize GetBitmapDimension() = 0;
};

}  // namespace ngxcore
