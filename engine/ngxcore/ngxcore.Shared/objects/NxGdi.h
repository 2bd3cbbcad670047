#pragma once
// The short-lived helper through which an object's Draw puts its attributes on
// the canvas and takes them off again, fills areas with fill patterns and
// textures, and copies monochrome bitmaps transparently in two passes.
#include <cstdint>

#include "gdi/NxBitmap.h"
#include "gdi/NxBrush.h"
#include "gdi/NxPen.h"

namespace ngxcore {

class CNxObj;
class NxCanvas;
class NxRgn;

class CNxGdi {
public:
    CNxGdi() = default;
    // Restores nothing: UnSelectObject must come first.
    virtual ~CNxGdi() = default;
    CNxGdi(const CNxGdi&) = delete;
    CNxGdi& operator=(const CNxGdi&) = delete;

    void SelectObject(NxCanvas* canvas, CNxObj* obj, uint32_t flags, bool allowPattern);
    void UnSelectObject(NxCanvas* canvas);
    bool DrawMask(NxCanvas* canvas, CNxObj* obj, uint32_t flags);
    void BitBlt(NxCanvas* canvas, int x, int y, int w, int h, NxCanvas* source, int sx, int sy, bool smooth);
    void StretchBlt(NxCanvas* canvas, int x, int y, int w, int h, NxCanvas* source, int sx, int sy, int sw,
                    int sh, bool smooth);
    void SpreadBitBlt(NxCanvas* canvas, int x, int y, int w, int h, NxCanvas* source, int sx, int sy, int tw,
                      int th, bool smooth);

    static bool GetBrushBitmap(NxBitmap* out, int32_t pattern, NxCanvas* canvas);
    static bool GetPartialBitmap(NxBitmap* source, NxBitmap* out, const tagRECT& from, const tagRECT& to,
                                 bool eightBit);
    static void DrawPattern(NxCanvas* canvas, const tagRECT& rect, int32_t pattern, NxRgn* region, bool unused);
    static void DrawTexture(NxCanvas* canvas, const tagRECT& rect, int32_t texture, NxRgn* region,
                            bool printColour);
    static void DrawBitmap(NxCanvas* canvas, const tagRECT& rect, NxBitmap* bitmap, NxRgn* region,
                           bool texture);
    // Forgets the decoded fill bitmaps (engine shut-down).
    static void ReleaseBitmapCache();
    // The tile scale DrawBitmap uses on a canvas, per 360.
    static tagSIZE GetBitmapScale(NxCanvas* canvas, bool texture);

    // Raster operations of the copies.
    static constexpr uint32_t SRCAND = 0x8800C6, SRCPAINT = 0xEE0086, SRCCOPY = 0xCC0020,
                              NOTSRCCOPY = 0x330008;
    static const int8_t e_tblRevise600[12];
    static const int8_t e_tblReviseDraft[12];

private:
    NxBitmap m_bitmap;
    NxBrush m_brush;
    NxPen m_pen;
    NxBrush* m_pOldBrush = nullptr;
    NxPen* m_pOldPen = nullptr;
    int32_t m_nOldROP = 13;
    uint32_t m_clrOldText = 0;
    uint32_t m_clrOldBk = 0xFFFFFF;
    uint32_t m_nFlags = 0;
};

}  // namespace ngxcore
