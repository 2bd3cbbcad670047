/*
 * Sets out the operations a platform brush supplies. NxBrush holds one as its handle and gets back
 * to this type by dynamic_cast, the test by which NxGdiObject::FromHandle also picks a brush
 * wrapper.
 */
#pragma once
#include "gdi/GdiRecords.h"
#include "gdi/NxGdiBase.h"

namespace ngxcore {

class NxBitmap;

class NxBrushBase : public NxGdiBase {
public:
    virtual bool CreateBrushIndirect(tagLOGBRUSH* brush) = 0;
    virtual bool CreateSolidBrush(unsigned colour) = 0;
    virtual bool CreatePatternBrush(NxBitmap* bitmap) = 0;
    virtual bool CreateDIBPatternBrush(NxBitmap* bitmap, unsigned usage) = 0;
    virtual bool CreateHatchBrush(int hatch, unsigned colour) = 0;
    virtual bool UnrealizeObject() = 0;
    virtual bool GetLogBrush(tagLOGBRUSH* brush) = 0;
    virtual NxBitmap* GetBitmapObj() = 0;
};

}  // namespace ngxcore
