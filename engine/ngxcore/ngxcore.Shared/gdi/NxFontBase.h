/*
 * Sets out the operations a platform font supplies. NxFont forwards to them, and
 * NxGdiObject::FromHandle tests for this type before pens, brushes and bitmaps when it has to wrap
 * a bare handle.
 */
#pragma once
#include "gdi/GdiRecords.h"
#include "gdi/NxGdiBase.h"

namespace ngxcore {

class NxFontBase : public NxGdiBase {
public:
    virtual bool CreateFontIndirect(tagLOGFONT* font) = 0;
    virtual bool CreateFont(int height, int width, int escapement, int orientation, int weight,
                            unsigned char italic, unsigned char underline, unsigned char strikeOut,
                            unsigned char charSet, unsigned char outPrecision, unsigned char clipPrecision,
                            unsigned char quality, unsigned char pitchAndFamily,
                            const char16_t* faceName) = 0;
    virtual bool GetLogFont(tagLOGFONT* font) = 0;
};

}  // namespace ngxcore
