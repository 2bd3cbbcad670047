#pragma once
// The platform canvas interface behind NxCanvas. The facade and every
// caller rely on the order of these operations, so new ones go at the end.
// All coordinates are logical unless an operation says otherwise.
#include <cstdint>
#include <string>
#include <vector>

#include "base/CPoint.h"
#include "base/CRect.h"
#include "base/CSize.h"
#include "base/GeometryRecords.h"
#include "gdi/GdiRecords.h"

// The drawing context and image types of the back end, named here only so
// that the platform-neutral layer can pass them along.
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace ngxcore {

struct NxCanvasMapping {
    int mode = 8;
    tagPOINTF windowOrg{0, 0};
    int windowExtX = 720, windowExtY = 720;
    tagPOINTF viewportOrg{0, 0};
    int viewportExtX = 720, viewportExtY = 720;
};

class NxPenBase;
class NxBrushBase;
class NxBitmapBase;
class NxFontBase;
class NxRgnBase;
class NxBrush;
class NxBitmap;
class NxPixelImage;
struct tagTEXTMETRIC;
struct _ABC;
struct tagCanvasPrintSettings;

// Where a mask whose bytes are all 0 or 255 is full, row by row: row r's
// runs are the column pairs (runs[2 * i], runs[2 * i + 1]), end excluded,
// for i from rowFirst[r] up to rowFirst[r + 1]. A back end that reads them
// passes over the empty parts of the mask without looking at them.
struct CoverageRuns {
    const uint32_t* rowFirst = nullptr;
    const uint16_t* runs = nullptr;
    // When given, the same pixels as blocks, each a run repeated down rows
    // (a glyph's stems and bars fill many rows alike): quadruples (left,
    // top, width, height), those of widths 1, 2, 3, 4 to 7, 8 to 16 and
    // more in turn, the k-th of these groups ending at blockEnds[k].
    const uint16_t* blocks = nullptr;
    const uint32_t* blockEnds = nullptr;
};

// A mask drawn at a window origin of its own, as DrawMaskImageAt draws it;
// without coverage only the origin is set, as SetWindowOrg sets it.
struct PlacedMask {
    float originX = 0, originY = 0;
    unsigned char* coverage = nullptr;
    int x = 0, y = 0, width = 0, height = 0, bytesPerRow = 0;
    CoverageRuns runs;
};

class NxCanvasBase {
public:
    NxCanvasBase() = default;
    NxCanvasBase(const NxCanvasBase&) = delete;
    NxCanvasBase& operator=(const NxCanvasBase&) = delete;
    virtual ~NxCanvasBase() = default;

    virtual bool Attach(cairo_t* context, tagSIZE size, float scale) = 0;
    virtual cairo_t* Detach() = 0;
    // A new reference the caller releases; null unless printing.
    virtual cairo_surface_t* GetPrintingImage() = 0;
    virtual bool DrawEmoji(int x, int y, int width, int height, int resolutionX, int resolutionY,
                           tagLOGFONT* font, std::u16string text, unsigned colour, bool printing,
                           int escapement, double widthRatio) = 0;
    virtual bool CreateCanvas(const char16_t* name1, const char16_t* name2, std::string mode) = 0;
    virtual bool CreateCanvas(const char16_t* name1, const char16_t* name2,
                              tagCanvasPrintSettings& settings) = 0;
    virtual bool CreateCompatibleCanvas(NxCanvasBase* source) = 0;
    virtual bool ResetCanvas(std::string mode) = 0;
    virtual bool ResetCanvas(tagCanvasPrintSettings& settings) = 0;
    virtual bool DeleteCanvas() = 0;
    virtual unsigned GetTextColor() = 0;
    virtual unsigned GetBkColor() = 0;
    virtual unsigned SetTextColor(unsigned colour) = 0;
    virtual unsigned SetBkColor(unsigned colour) = 0;
    virtual NxPenBase* SelectObject(NxPenBase* pen) = 0;
    virtual NxBrushBase* SelectObject(NxBrushBase* brush) = 0;
    virtual NxBitmapBase* SelectObject(NxBitmapBase* bitmap) = 0;
    virtual NxFontBase* SelectObject(NxFontBase* font) = 0;
    virtual int SetROP2(int rop) = 0;
    virtual int GetROP2() = 0;
    virtual int GetMapMode() = 0;
    virtual int SetBkMode(int mode) = 0;
    virtual int GetBkMode() = 0;
    virtual CPoint SetBrushOrg(int x, int y) = 0;
    virtual void GetDCOrg(CPoint* origin) = 0;
    virtual CSize GetViewportExt() = 0;
    virtual CSize GetWindowExt() = 0;
    virtual bool IsPrinting() = 0;
    virtual void LPtoDP(tagRECT* rect) = 0;
    virtual void LPtoDP(tagSIZE* size) = 0;
    virtual void LPtoDP(tagPOINT* points, int count) = 0;
    virtual void DPtoLP(tagRECT* rect) = 0;
    virtual void DPtoLP(tagSIZE* size) = 0;
    virtual void DPtoLP(tagPOINT* points, int count) = 0;
    virtual int SetMapMode(int mode) = 0;
    virtual tagPOINTF SetWindowOrg(float x, float y) = 0;
    virtual tagPOINTF SetViewportOrg(float x, float y) = 0;
    virtual bool ShowCaret() = 0;
    virtual bool HideCaret() = 0;
    virtual bool SetCaretPos(int x, int y) = 0;
    virtual bool GetCaretPos(tagPOINT* point) = 0;
    virtual bool GetCaretSize(tagSIZE* size) = 0;
    virtual bool CreateCaret(unsigned value, int width, int height) = 0;
    virtual bool DestroyCaret() = 0;
    virtual void DrawCaret() = 0;
    virtual int SelectClipRgn(NxRgnBase* region) = 0;
    virtual int SelectClipRgn(NxRgnBase* region, int mode) = 0;
    virtual int IntersectClipRect(const tagRECT* rect) = 0;
    virtual int IntersectClipRect(int left, int top, int right, int bottom) = 0;
    virtual bool BitBlt(int x, int y, int width, int height, NxCanvasBase* source, int sx, int sy,
                        unsigned rop, bool flip) = 0;
    virtual bool StretchBlt(int x, int y, int width, int height, NxCanvasBase* source, int sx, int sy, int sw,
                            int sh, unsigned rop, bool flip) = 0;
    virtual int GetClipBox(tagRECT* rect) = 0;
    // The clip box in device units.
    virtual int GetClipBoxDevice(tagRECT* rect) = 0;
    virtual int SaveCanvas() = 0;
    virtual bool RestoreCanvas(int level) = 0;
    virtual bool Rectangle(CRect rect) = 0;
    virtual bool Rectangle(int left, int top, int right, int bottom) = 0;
    virtual bool FillSolidRect(CRect rect, unsigned colour) = 0;
    virtual bool FrameRect(tagRECT* rect, NxBrush* brush) = 0;
    virtual bool LineTo(tagPOINT point) = 0;
    virtual bool LineTo(int x, int y) = 0;
    virtual CPoint MoveTo(tagPOINT point) = 0;
    virtual CPoint MoveTo(int x, int y) = 0;
    virtual bool PolyBezierTo(const tagPOINT* points, int count) = 0;
    virtual NxBrushBase* GetCurrentBrush() = 0;
    virtual NxPenBase* GetCurrentPen() = 0;
    virtual NxBitmapBase* GetCurrentBitmap() = 0;
    virtual bool BeginPath() = 0;
    virtual bool EndPath() = 0;
    virtual bool Polyline(const tagPOINT* points, int count) = 0;
    virtual bool StrokePath() = 0;
    virtual bool Polygon(const tagPOINT* points, int count) = 0;
    virtual bool PatBlt(int x, int y, int width, int height, unsigned rop) = 0;
    virtual bool RoundRect(tagRECT* rect, tagPOINT corner) = 0;
    virtual bool Ellipse(tagRECT* rect) = 0;
    virtual bool FillRect(const tagRECT* rect, NxBrush* brush) = 0;
    virtual int ExcludeClipRect(const tagRECT* rect) = 0;
    virtual unsigned SetTextAlign(unsigned align) = 0;
    virtual int DrawText(std::u16string text, CRect* rect, int format) = 0;
    virtual bool DrawBmp(int x, int y, int width, int height, NxBitmap* bitmap, int sx, int sy, int sw,
                         int sh, bool unused) = 0;
    virtual bool DrawImage(unsigned char* bmp, CRect destination, int sx, int sy, int sw, int sh,
                           int orientation, bool unused) = 0;
    virtual int SetStretchBltMode(int mode) = 0;
    virtual bool DrawDragRect(const tagRECT* rect, tagSIZE size, const tagRECT* lastRect, tagSIZE lastSize,
                              NxBrush* brush, NxBrush* lastBrush, bool usePattern, unsigned colour) = 0;
    virtual bool GetTextMetrics(tagTEXTMETRIC* metrics) = 0;
    virtual bool GetCharABCWidthsW(unsigned first, unsigned last, _ABC* abc) = 0;
    virtual tagPOINTF GetWindowOrg() = 0;
    virtual tagPOINTF GetViewportOrg() = 0;
    virtual CSize SetWindowExt(CSize extent) = 0;
    virtual CSize SetWindowExt(int cx, int cy) = 0;
    virtual CSize SetViewportExt(CSize extent) = 0;
    virtual CSize SetViewportExt(int cx, int cy) = 0;
    virtual bool RotateAt(int degrees, int x, int y) = 0;
    virtual NxFontBase* GetCurrentFont() = 0;
    virtual tagPOINTF OffsetWindowOrg(float dx, float dy) = 0;
    virtual int SetPolyFillMode(int mode) = 0;
    virtual bool PolyPolygon(tagPOINT* points, int* counts, int polygonCount) = 0;
    virtual bool PolyPolygon(tagPOINTF* points, int* counts, int polygonCount) = 0;
    virtual int GetDeviceCaps(int index) = 0;
    virtual bool Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) = 0;
    virtual bool Arc(const tagRECT* rect, tagPOINT start, tagPOINT end) = 0;
    virtual bool TextOut(int x, int y, const char16_t* text, int count) = 0;
    virtual bool TextOut(int x, int y, const std::u16string& text) = 0;
    virtual bool ExtTextOut(int x, int y, unsigned options, const tagRECT* rect, const char16_t* text,
                            unsigned count, int* dx) = 0;
    virtual bool ExtTextOut(int x, int y, unsigned options, const tagRECT* rect, const std::u16string& text,
                            int* dx) = 0;
    virtual CSize GetTextExtent(const char16_t* text, int count) = 0;
    virtual CSize GetTextExtent(const std::u16string& text) = 0;
    // runs, when given, tell the very pixels the coverage does.
    virtual bool DrawMaskImage(unsigned char* coverage, int x, int y, int width, int height, int bytesPerRow,
                               unsigned colour, const CoverageRuns* runs = nullptr) = 0;
    // SetWindowOrg(originX, originY), then DrawMaskImage: a text paints its
    // glyphs one after another this way, and a back end may place each
    // without rebuilding its mapping in between.
    virtual bool DrawMaskImageAt(float originX, float originY, unsigned char* coverage, int x, int y,
                                 int width, int height, int bytesPerRow, unsigned colour,
                                 const CoverageRuns* runs = nullptr) {
        SetWindowOrg(originX, originY);
        return DrawMaskImage(coverage, x, y, width, height, bytesPerRow, colour, runs);
    }
    virtual unsigned SetPixel(int x, int y, unsigned colour) = 0;
    virtual float GetScale() = 0;
    virtual bool SetAllowsAntialiasing(bool on) = 0;
    // DrawImage for a kept image: the part (sx, sy, sw, sh), counted from
    // the top row, into destination, turned or flipped by orientation, and
    // clipped as well to the device region clip when there is one (as if
    // selected with RGN_AND for the draw alone). The back end keeps what it
    // makes of the pixels with the image.
    virtual bool DrawPixelImage(const NxPixelImage& image, CRect destination, int sx, int sy, int sw, int sh,
                                int orientation, NxRgnBase* clip) = 0;
    // PolyPolygon for outlines the caller fills many times over, such as
    // the glyphs of a pattern: the back end may keep what a solid fill
    // without a pen covers and paint it again from there.
    virtual bool PolyPolygonRepeated(const tagPOINTF* points, const int* counts, int polygonCount) = 0;
    // The whole mapping, read or set in one step (as SetMapMode, the origins
    // and the extents would set it one by one); Set returns the one before.
    virtual NxCanvasMapping GetMapping() = 0;
    virtual NxCanvasMapping SetMapping(const NxCanvasMapping& mapping) = 0;
    // The print image as GetPrintingImage gives it, the canvas left without
    // its print page: what a page drawn once and printed does.
    virtual cairo_surface_t* TakePrintingImage() { return GetPrintingImage(); }
    // The print image as opaque 32-bit rows (grey levels widened), false
    // unless printing or where a canvas cannot give them.
    virtual bool TakePrintingRows(int& width, int& height, std::vector<uint8_t>& rows) {
        (void)width, (void)height, (void)rows;
        return false;
    }
    // The print image in the form it was drawn: a grey page as one byte a
    // pixel (its level, 255 for white), each row `width` rounded up to four
    // bytes long; a colour page as TakePrintingRows gives it. `grey` tells
    // which.
    virtual bool TakePrintingRowsAsDrawn(int& width, int& height, bool& grey, std::vector<uint8_t>& rows) {
        (void)width, (void)height, (void)grey, (void)rows;
        return false;
    }
    // The logical box outside which nothing drawn now can show: the clip's
    // extents (the whole target's where nothing clips), a few device pixels
    // wider for the aligning of points and the smoothing of edges, read back
    // through the whole current transformation. False when the canvas cannot
    // tell; then nothing may be left out for lying outside it.
    virtual bool GetDrawableBox(tagRECT* box) {
        (void)box;
        return false;
    }
    // SetMapping(*first), the masks in turn, all in one colour, then
    // SetMapping(*then), each mapping left out where null: what a run of
    // glyphs paints in a device mapping of its own. A back end may set up
    // once what each of them would set up again.
    virtual void DrawMasksAt(const PlacedMask* masks, size_t count, unsigned colour,
                             const NxCanvasMapping* first, const NxCanvasMapping* then) {
        if (first) SetMapping(*first);
        for (size_t i = 0; i < count; ++i) {
            const PlacedMask& m = masks[i];
            if (!m.coverage) {
                SetWindowOrg(m.originX, m.originY);
                continue;
            }
            DrawMaskImageAt(m.originX, m.originY, m.coverage, m.x, m.y, m.width, m.height, m.bytesPerRow,
                            colour, m.runs.rowFirst ? &m.runs : nullptr);
        }
        if (then) SetMapping(*then);
    }

protected:
    // True while the canvas paints into its own print bitmap.
    bool printing_ = false;
    std::u16string printerName_;
};

}  // namespace ngxcore
