/*
 * Gives callers a GDI-style drawing surface whose work is done by one NxCanvasBase object that it
 * owns. A call arrives with facade types, a source canvas or clip region is reduced to its
 * platform counterpart, and a virtual call on the platform canvas does the rest. Mapping, colours
 * and clip live on that side and persist between calls, so callers set them before the drawing
 * that depends on them. Selecting drawing objects is more than forwarding, since it must answer
 * with wrappers.
 */
#pragma once
// The canvas every label object draws through. It keeps no drawing state of
// its own beyond the invalid rectangle and its stock objects: it keeps the
// books of the drawing-object wrappers (wrappers in, handles to the
// platform canvas, wrappers back out) and forwards everything else.
#include <memory>
#include <string>

#include "canvas/INxCanvas.h"
#include "canvas/NxCanvasBase.h"
#include "gdi/NxBitmap.h"
#include "gdi/NxBrush.h"
#include "gdi/NxFont.h"
#include "gdi/NxPen.h"
#include "gdi/NxRgn.h"

namespace ngxcore {

// Most operations here are not virtual, so a subclass cannot change how they draw; a different
// NxCanvasBase passed to the constructor can. Because INxCanvas is a virtual base, getting from an
// INxCanvas pointer back to NxCanvas takes a dynamic_cast, as static_cast does not compile.
class NxCanvas : public virtual INxCanvas {
public:
    NxCanvas();
    // A canvas over the given platform canvas, such as one that records its calls.
    explicit NxCanvas(std::unique_ptr<NxCanvasBase> platform);
    ~NxCanvas() override;
    NxCanvas(const NxCanvas&) = delete;
    NxCanvas& operator=(const NxCanvas&) = delete;

    // INxCanvas.
    bool Attach(cairo_t* context, tagSIZE size, float scale) override {
        return canvas->Attach(context, size, scale);
    }
    cairo_t* Detach() override { return canvas->Detach(); }
    cairo_surface_t* GetPrintingImage() override { return canvas->GetPrintingImage(); }
    // The caller owns the returned reference, as with GetPrintingImage, which the base class falls
    // back on. A back end that overrides it also gives up its print page, so take the image once,
    // after the last drawing call.
    cairo_surface_t* TakePrintingImage() { return canvas->TakePrintingImage(); }
    bool TakePrintingRows(int& width, int& height, std::vector<uint8_t>& rows) {
        return canvas->TakePrintingRows(width, height, rows);
    }
    // Read grey before walking the rows, because the row length depends on it. A page 5 pixels
    // wide has 8 bytes a row when grey (5 rounded up to four) and 20 when in colour. On false the
    // arguments may be untouched, as the base version writes none of them.
    bool TakePrintingRowsAsDrawn(int& width, int& height, bool& grey, std::vector<uint8_t>& rows) {
        return canvas->TakePrintingRowsAsDrawn(width, height, grey, rows);
    }
    CSize SetWindowExt(tagSIZE extent) override { return canvas->SetWindowExt(CSize(extent)); }
    CSize SetWindowExt(int cx, int cy) override { return canvas->SetWindowExt(cx, cy); }
    CSize SetViewportExt(tagSIZE extent) override { return canvas->SetViewportExt(CSize(extent)); }
    CSize SetViewportExt(int cx, int cy) override { return canvas->SetViewportExt(cx, cy); }
    // Takes whole units only; an origin such as 10.5 has to go through the float overload below.
    tagPOINT SetWindowOrg(int x, int y) override;
    tagPOINT SetViewportOrg(int x, int y) override;
    NxCanvasMappingMode SetMapMode(NxCanvasMappingMode mode) override;
    void DPtoLP(tagPOINT* points, int count) override { canvas->DPtoLP(points, count); }
    void DPtoLP(tagRECT* rect) override { canvas->DPtoLP(rect); }
    void DPtoLP(tagSIZE* size) override { canvas->DPtoLP(size); }
    void LPtoDP(tagPOINT* points, int count) override { canvas->LPtoDP(points, count); }
    void LPtoDP(tagRECT* rect) override { canvas->LPtoDP(rect); }
    void LPtoDP(tagSIZE* size) override { canvas->LPtoDP(size); }
    bool GetCaretPos(tagPOINT* point) override { return canvas->GetCaretPos(point); }
    bool GetCaretSize(tagSIZE* size) override { return canvas->GetCaretSize(size); }
    void InvalidateRect(tagRECT rect) override;
    // Drops the whole accumulated area at once; the platform canvas is not told.
    void ValidateRect() override { rcInvalid = CRect(); }
    int GetClipBox(tagRECT* rect) override;
    int GetClipBoxDevice(tagRECT* rect) override;
    void DrawDragRect(const tagRECT* rect, tagSIZE size, const tagRECT* lastRect, tagSIZE lastSize) override {
        DrawDragRect(rect, size, lastRect, lastSize, nullptr, nullptr);
    }
    // Only stores the style; nothing is redrawn here.
    void SetRubberBandStyle(bool on, unsigned colour) override {
        rubberBand = on;
        rubberBandColor = colour;
    }

    // Virtual operations of the facade itself.
    virtual bool DrawEmoji(int x, int y, int width, int height, int resolutionX, int resolutionY,
                           tagLOGFONT* font, std::u16string text, unsigned colour, bool printing,
                           int escapement, double widthRatio) {
        return canvas->DrawEmoji(x, y, width, height, resolutionX, resolutionY, font, std::move(text), colour,
                                 printing, escapement, widthRatio);
    }
    // Give the canvas a printer surface, under the engine lock; false before
    // the engine has started.
    virtual bool CreateCanvas(std::u16string name1, std::u16string name2, std::string mode);
    virtual bool CreateCanvas(std::u16string name1, std::u16string name2, tagCanvasPrintSettings& settings);
    virtual bool ResetCanvas(std::string mode) { return canvas->ResetCanvas(std::move(mode)); }
    virtual bool ResetCanvas(tagCanvasPrintSettings& settings) { return canvas->ResetCanvas(settings); }
    virtual bool DeleteCanvas() { return canvas->DeleteCanvas(); }
    // Overloads the int version, so both arguments must have the same type: (1, 2) picks int,
    // (1.0f, 2.0f) picks float, and a mix such as (1, 2.0f) is ambiguous and does not compile.
    virtual tagPOINTF SetWindowOrg(float x, float y) { return canvas->SetWindowOrg(x, y); }
    // Goes through the virtual two-float version, so a subclass that overrides that one changes
    // this one too.
    virtual tagPOINTF SetWindowOrg(tagPOINTF p) { return SetWindowOrg(p.x, p.y); }
    virtual tagPOINTF SetViewportOrg(float x, float y) { return canvas->SetViewportOrg(x, y); }
    virtual tagPOINTF SetViewportOrg(tagPOINTF p) { return SetViewportOrg(p.x, p.y); }

    // Drawing objects: each selection hands back the previous wrapper.
    NxPen* SelectObject(NxPen* pen);
    // The four overloads differ only in pointer type, so a bare nullptr is ambiguous and needs a
    // cast to the wrapper type meant.
    NxBrush* SelectObject(NxBrush* brush);
    NxFont* SelectObject(NxFont* font);
    NxBitmap* SelectObject(NxBitmap* bitmap);
    // 6 white, 7 black, anything else the null pen.
    NxPen* SelectStockObjectPen(int n);
    // 0 white, 4 black, anything else the null brush.
    NxBrush* SelectStockObjectBrush(int n);
    NxPen* GetCurrentPen();
    NxBrush* GetCurrentBrush();
    NxFont* GetCurrentFont();
    NxBitmap* GetCurrentBitmap();
    // The diagonal one-in-four pattern brush, made on first use.
    NxBrush* GetHalftoneBrush();
    int SaveCanvas();
    bool RestoreCanvas(int level);

    // Surface.
    bool CreateCompatibleCanvas(NxCanvas* source) {
        // Passes the source's platform canvas, not the facade, and passes null on when there is no
        // source. The test has to come first, since reading source->canvas through a null pointer
        // is undefined.
        return canvas->CreateCompatibleCanvas(source ? source->canvas.get() : nullptr);
    }
    bool IsPrinting() { return canvas->IsPrinting(); }
    float GetScale() { return canvas->GetScale(); }
    bool SetAllowsAntialiasing(bool on) { return canvas->SetAllowsAntialiasing(on); }
    void Copy(NxCanvas*) {}
    // Lends the platform canvas without giving up ownership; the pointer dies with this object.
    // Objects selected directly through it bypass the wrapper bookkeeping of SelectObject.
    operator NxCanvasBase*() const { return canvas.get(); }

    // Colours and modes.
    unsigned GetTextColor() { return canvas->GetTextColor(); }
    unsigned SetTextColor(unsigned colour) { return canvas->SetTextColor(colour); }
    unsigned GetBkColor() { return canvas->GetBkColor(); }
    unsigned SetBkColor(unsigned colour) { return canvas->SetBkColor(colour); }
    int SetROP2(int rop) { return canvas->SetROP2(rop); }
    int GetROP2() { return canvas->GetROP2(); }
    int SetBkMode(int mode) { return canvas->SetBkMode(mode); }
    int GetBkMode() { return canvas->GetBkMode(); }
    CPoint SetBrushOrg(int x, int y) { return canvas->SetBrushOrg(x, y); }
    void GetDCOrg(CPoint* origin) { canvas->GetDCOrg(origin); }
    unsigned SetTextAlign(unsigned align) { return canvas->SetTextAlign(align); }
    int SetStretchBltMode(int mode) { return canvas->SetStretchBltMode(mode); }
    int SetPolyFillMode(int mode) { return canvas->SetPolyFillMode(mode); }
    int GetMapMode() { return canvas->GetMapMode(); }
    // A plain int lands here and goes straight to the platform canvas, while an
    // NxCanvasMappingMode value picks the interface's overload above.
    int SetMapMode(int mode) { return canvas->SetMapMode(mode); }
    int GetDeviceCaps(int index) { return canvas->GetDeviceCaps(index); }

    // Mapping.
    CSize GetViewportExt() { return canvas->GetViewportExt(); }
    CSize GetWindowExt() { return canvas->GetWindowExt(); }
    tagPOINTF GetWindowOrg() { return canvas->GetWindowOrg(); }
    tagPOINTF GetViewportOrg() { return canvas->GetViewportOrg(); }
    tagPOINTF OffsetWindowOrg(float dx, float dy) { return canvas->OffsetWindowOrg(dx, dy); }
    // An exact match for a CSize argument, which would otherwise have to convert to tagSIZE; both
    // overloads end in the same platform call.
    CSize SetWindowExt(CSize extent) { return canvas->SetWindowExt(extent); }
    CSize SetViewportExt(CSize extent) { return canvas->SetViewportExt(extent); }
    bool RotateAt(int degrees, int x, int y) { return canvas->RotateAt(degrees, x, y); }

    // Clipping.
    int SelectClipRgn(NxRgn* region) {
        // The cast runs the region's own conversion to its platform pointer, which needs a real
        // object, hence the null test before it.
        return canvas->SelectClipRgn(region ? static_cast<NxRgnBase*>(*region) : nullptr);
    }
    int SelectClipRgn(NxRgn* region, int mode) {
        return canvas->SelectClipRgn(region ? static_cast<NxRgnBase*>(*region) : nullptr, mode);
    }
    int IntersectClipRect(const tagRECT* rect) { return canvas->IntersectClipRect(rect); }
    int IntersectClipRect(int left, int top, int right, int bottom) {
        return canvas->IntersectClipRect(left, top, right, bottom);
    }
    int ExcludeClipRect(const tagRECT* rect) { return canvas->ExcludeClipRect(rect); }
    // Test the result before leaving anything out: the base version returns false without writing
    // box, and its contents then mean nothing.
    bool GetDrawableBox(tagRECT* box) { return canvas->GetDrawableBox(box); }

    // Shapes and paths.
    bool Rectangle(CRect rect) { return canvas->Rectangle(rect); }
    bool Rectangle(int left, int top, int right, int bottom) {
        return canvas->Rectangle(left, top, right, bottom);
    }
    // A corner with a zero width or height draws the plain rectangle.
    bool RoundRect(tagRECT* rect, tagPOINT corner);
    bool FillSolidRect(CRect rect, unsigned colour) { return canvas->FillSolidRect(rect, colour); }
    // The brush is passed as a wrapper for this one call, so the facade selects nothing and the
    // current brush stays in its books.
    bool FrameRect(tagRECT* rect, NxBrush* brush) { return canvas->FrameRect(rect, brush); }
    bool FillRect(const tagRECT* rect, NxBrush* brush) { return canvas->FillRect(rect, brush); }
    bool LineTo(tagPOINT point) { return canvas->LineTo(point); }
    bool LineTo(int x, int y) { return canvas->LineTo(x, y); }
    CPoint MoveTo(tagPOINT point) { return canvas->MoveTo(point); }
    CPoint MoveTo(int x, int y) { return canvas->MoveTo(x, y); }
    bool PolyBezierTo(const tagPOINT* points, int count) { return canvas->PolyBezierTo(points, count); }
    bool BeginPath() { return canvas->BeginPath(); }
    bool EndPath() { return canvas->EndPath(); }
    bool StrokePath() { return canvas->StrokePath(); }
    bool Polyline(const tagPOINT* points, int count) { return canvas->Polyline(points, count); }
    bool Polygon(const tagPOINT* points, int count) { return canvas->Polygon(points, count); }
    // The outlines lie end to end in points, as in GDI: with polygonCount 2 and counts {4, 3},
    // points 0 to 3 form the first polygon and 4 to 6 the second.
    bool PolyPolygon(tagPOINT* points, int* counts, int polygonCount) {
        return canvas->PolyPolygon(points, counts, polygonCount);
    }
    bool PolyPolygon(tagPOINTF* points, int* counts, int polygonCount) {
        return canvas->PolyPolygon(points, counts, polygonCount);
    }
    bool PolyPolygonRepeated(const tagPOINTF* points, const int* counts, int polygonCount) {
        return canvas->PolyPolygonRepeated(points, counts, polygonCount);
    }
    NxCanvasMapping GetMapping() { return canvas->GetMapping(); }
    // Returns the mapping it replaces, so one call both saves and sets; passing that value back
    // later restores mode, origins and extents together.
    NxCanvasMapping SetMapping(const NxCanvasMapping& mapping) { return canvas->SetMapping(mapping); }
    bool PatBlt(int x, int y, int width, int height, unsigned rop) {
        return canvas->PatBlt(x, y, width, height, rop);
    }
    bool Ellipse(tagRECT* rect) { return canvas->Ellipse(rect); }
    bool Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
        return canvas->Arc(left, top, right, bottom, x1, y1, x2, y2);
    }
    bool Arc(const tagRECT* rect, tagPOINT start, tagPOINT end) { return canvas->Arc(rect, start, end); }
    unsigned SetPixel(int x, int y, unsigned colour) { return canvas->SetPixel(x, y, colour); }
    // Draws nothing for a negative size.
    void DrawDragRect(const tagRECT* rect, tagSIZE size, const tagRECT* lastRect, tagSIZE lastSize,
                      NxBrush* brush, NxBrush* lastBrush);

    // Bitmaps and images.
    bool BitBlt(int x, int y, int width, int height, NxCanvas* source, int sx, int sy, unsigned rop,
                bool flip) {
        return canvas->BitBlt(x, y, width, height, source ? source->canvas.get() : nullptr, sx, sy, rop,
                              flip);
    }
    bool StretchBlt(int x, int y, int width, int height, NxCanvas* source, int sx, int sy, int sw, int sh,
                    unsigned rop, bool flip) {
        return canvas->StretchBlt(x, y, width, height, source ? source->canvas.get() : nullptr, sx, sy, sw,
                                  sh, rop, flip);
    }
    bool DrawBmp(int x, int y, int width, int height, NxBitmap* bitmap, int sx, int sy, int sw, int sh,
                 bool unused) {
        return canvas->DrawBmp(x, y, width, height, bitmap, sx, sy, sw, sh, unused);
    }
    bool DrawImage(unsigned char* bmp, CRect destination, int sx, int sy, int sw, int sh, int orientation,
                   bool unused) {
        return canvas->DrawImage(bmp, destination, sx, sy, sw, sh, orientation, unused);
    }
    // Here sy counts from the top although the pixel rows are stored bottom first: in an image 100
    // rows high, sy 0 is the row starting at word 99 * width. The image is const, yet a back end
    // can hang its converted copy on it through SetPlatform. There is one such slot per image, and
    // after writing pixels the owner must call PixelsChanged or the old picture is drawn.
    bool DrawPixelImage(const NxPixelImage& image, CRect destination, int sx, int sy, int sw, int sh,
                        int orientation, NxRgn* clip = nullptr) {
        return canvas->DrawPixelImage(image, destination, sx, sy, sw, sh, orientation,
                                      clip ? static_cast<NxRgnBase*>(*clip) : nullptr);
    }
    // Pass runs only for a mask whose bytes are all 0 or 255, and rebuild them whenever the mask
    // changes, since a back end may paint from them alone. A row 0 0 255 255 255 0 is the single
    // pair (2, 5), the end column being excluded.
    bool DrawMaskImage(unsigned char* coverage, int x, int y, int width, int height, int bytesPerRow,
                       unsigned colour, const CoverageRuns* runs = nullptr) {
        return canvas->DrawMaskImage(coverage, x, y, width, height, bytesPerRow, colour, runs);
    }
    // The window origin stays at (originX, originY) afterwards, so a caller that needs the earlier
    // one must put it back.
    bool DrawMaskImageAt(float originX, float originY, unsigned char* coverage, int x, int y, int width,
                         int height, int bytesPerRow, unsigned colour, const CoverageRuns* runs = nullptr) {
        return canvas->DrawMaskImageAt(originX, originY, coverage, x, y, width, height, bytesPerRow, colour,
                                       runs);
    }
    // An entry without coverage paints nothing but still moves the window origin, and an entry's
    // runs count only when their rowFirst is set. With then null, the mapping keeps the origin of
    // the last entry. Even with a count of 0, first and then are still applied in that order.
    void DrawMasksAt(const PlacedMask* masks, size_t count, unsigned colour, const NxCanvasMapping* first,
                     const NxCanvasMapping* then) {
        canvas->DrawMasksAt(masks, count, colour, first, then);
    }
    // Copies device-independent rows through a temporary memory canvas;
    // hDest on success, -1 for a depth that makes no bitmap or a failed copy.
    int StretchDIBits(int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc, int hSrc,
                      const void* bits, const tagBITMAPINFO* info, unsigned usage, unsigned rop);

    // Text.
    int DrawText(std::u16string text, CRect* rect, int format) {
        return canvas->DrawText(std::move(text), rect, format);
    }
    // The count is in char16_t units, not characters: one letter followed by an emoji outside the
    // basic plane counts 3.
    bool TextOut(int x, int y, const char16_t* text, int count) { return canvas->TextOut(x, y, text, count); }
    bool TextOut(int x, int y, const std::u16string& text) { return canvas->TextOut(x, y, text); }
    bool ExtTextOut(int x, int y, unsigned options, const tagRECT* rect, const char16_t* text, unsigned count,
                    int* dx) {
        return canvas->ExtTextOut(x, y, options, rect, text, count, dx);
    }
    bool ExtTextOut(int x, int y, unsigned options, const tagRECT* rect, const std::u16string& text,
                    int* dx) {
        return canvas->ExtTextOut(x, y, options, rect, text, dx);
    }
    CSize GetTextExtent(const char16_t* text, int count) { return canvas->GetTextExtent(text, count); }
    CSize GetTextExtent(const std::u16string& text) { return canvas->GetTextExtent(text); }
    bool GetTextMetrics(tagTEXTMETRIC* metrics) { return canvas->GetTextMetrics(metrics); }
    // As in the Windows call of this name, abc needs room for last - first + 1 entries: 26 for 'A'
    // to 'Z'.
    bool GetCharABCWidthsW(unsigned first, unsigned last, _ABC* abc) {
        return canvas->GetCharABCWidthsW(first, last, abc);
    }

    // Caret.
    bool ShowCaret() { return canvas->ShowCaret(); }
    bool HideCaret() { return canvas->HideCaret(); }
    bool SetCaretPos(int x, int y) { return canvas->SetCaretPos(x, y); }
    bool CreateCaret(unsigned value, int width, int height) {
        return canvas->CreateCaret(value, width, height);
    }
    bool DestroyCaret() { return canvas->DestroyCaret(); }
    void DrawCaret() { canvas->DrawCaret(); }

    // The accumulated invalid rectangle in device units.
    const CRect& GetInvalidRect() const { return rcInvalid; }

private:
    // Shared by the SelectObject overloads. The current argument, such as
    // &NxCanvasBase::GetCurrentPen, fixes Base as NxPenBase, and that in turn picks the matching
    // overload of NxCanvasBase::SelectObject for select. Calls through these member pointers still
    // dispatch virtually, so the back end's overrides run.
    template <typename Wrapper, typename Base>
    Wrapper* SelectWrapper(Wrapper* w, Base* (NxCanvasBase::*select)(Base*),
                           Base* (NxCanvasBase::*current)());
    // Takes a plain function pointer, so a lambda passed here cannot capture anything.
    void ForCurrentObjects(void (*visit)(NxGdiObject*));

    CRect rcInvalid;
    // The forwarding methods use this without a test, so it must be set for the whole life of the
    // facade. Members are destroyed in reverse order of declaration, so the stock objects below go
    // first, while the platform canvas still exists.
    std::unique_ptr<NxCanvasBase> canvas;
    // The canvas owns its stock objects. A selection can hand one back as the previous wrapper,
    // and the caller must not delete it or keep it longer than the canvas.
    std::unique_ptr<NxPen> blackPen;
    std::unique_ptr<NxPen> whitePen;
    std::unique_ptr<NxPen> nullPen;
    std::unique_ptr<NxBrush> blackBrush;
    std::unique_ptr<NxBrush> whiteBrush;
    std::unique_ptr<NxBrush> nullBrush;
    // Empty until GetHalftoneBrush is first called.
    std::unique_ptr<NxBrush> halftoneBrush;
    std::unique_ptr<NxBitmap> halftoneBitmap;
    std::unique_ptr<NxFont> defaultFont;
    bool rubberBand = false;
    unsigned rubberBandColor = 0;
};

// A canvas attached to the editing view's context.
class NxClientCanvas : public NxCanvas {};

}  // namespace ngxcore
