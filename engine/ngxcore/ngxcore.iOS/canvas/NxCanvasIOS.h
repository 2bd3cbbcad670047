#pragma once
// The platform canvas on Cairo. It keeps the state of a classic desktop
// drawing interface (mapping, colours, modes, selected objects, clip region,
// current position, saved states) and turns it into the transformation and
// drawing state of a cairo_t, which paints with the y axis pointing down.
//
// The operations are spread over files by subject: this class's state,
// mapping and saved states in NxCanvasIOS.cpp, clipping in
// NxCanvasIOSClip.cpp, lines and shapes in NxCanvasIOSShapes.cpp, blits and
// images in NxCanvasIOSBitmap.cpp, text and caret in NxCanvasIOSText.cpp
// and the print surface in NxCanvasIOSPrint.cpp.
#include <cairo.h>

#include <memory>
#include <vector>

#include "canvas/CairoHandles.h"
#include "canvas/DirectPixels.h"
#include "canvas/FillMaskCache.h"
#include "canvas/NxCanvasBase.h"
#include "gdi/NxRgnIOS.h"

namespace Json {
class Value;
}

namespace ngxcore {

class CanvasImage;
class CNXPrinter;

class NxCanvasIOS : public NxCanvasBase {
public:
    NxCanvasIOS();
    ~NxCanvasIOS() override;

    bool Attach(cairo_t* context, tagSIZE size, float scale) override;
    cairo_t* Detach() override;
    cairo_surface_t* GetPrintingImage() override;
    cairo_surface_t* TakePrintingImage() override;
    bool DrawEmoji(int x, int y, int width, int height, int resolutionX, int resolutionY, tagLOGFONT* font,
                   std::u16string text, unsigned colour, bool printing, int escapement,
                   double widthRatio) override;
    bool CreateCanvas(const char16_t* name1, const char16_t* name2, std::string mode) override;
    bool CreateCanvas(const char16_t* name1, const char16_t* name2,
                      tagCanvasPrintSettings& settings) override;
    bool CreateCompatibleCanvas(NxCanvasBase* source) override;
    bool ResetCanvas(std::string mode) override;
    bool ResetCanvas(tagCanvasPrintSettings& settings) override;
    // False (a colour print image) only for {"color":{"grayscale":"off"}}.
    static bool getGrayscaleSetting(const Json::Value& value);
    // A white print bitmap of the size (opaque for grey, premultiplied alpha
    // for colour) and its context; null when none can be made.
    static CairoContextPtr createInternalContext(tagSIZE size, bool grayscale, CairoSurfacePtr& surface);
    // The print bitmap handed over as rows: the canvas has none after.
    bool TakePrintingRows(int& width, int& height, std::vector<uint8_t>& rows) override;
    bool TakePrintingRowsAsDrawn(int& width, int& height, bool& grey, std::vector<uint8_t>& rows) override;
    bool DeleteCanvas() override { return true; }
    unsigned GetTextColor() override { return textColour_; }
    unsigned GetBkColor() override { return bkColour_; }
    unsigned SetTextColor(unsigned colour) override;
    unsigned SetBkColor(unsigned colour) override;
    NxPenBase* SelectObject(NxPenBase* pen) override;
    NxBrushBase* SelectObject(NxBrushBase* brush) override;
    NxBitmapBase* SelectObject(NxBitmapBase* bitmap) override;
    NxFontBase* SelectObject(NxFontBase* font) override;
    int SetROP2(int rop) override;
    int GetROP2() override { return rop2_; }
    int GetMapMode() override { return mapMode_; }
    int SetBkMode(int) override { return 0; }
    int GetBkMode() override { return bkMode_; }
    CPoint SetBrushOrg(int, int) override { return CPoint(0, 0); }
    void GetDCOrg(CPoint*) override {}
    CSize GetViewportExt() override { return CSize(viewportExtX_, viewportExtY_); }
    CSize GetWindowExt() override { return CSize(windowExtX_, windowExtY_); }
    bool IsPrinting() override { return printing_; }
    void LPtoDP(tagRECT* rect) override;
    void LPtoDP(tagSIZE* size) override;
    void LPtoDP(tagPOINT* points, int count) override;
    void DPtoLP(tagRECT* rect) override;
    void DPtoLP(tagSIZE* size) override;
    void DPtoLP(tagPOINT* points, int count) override;
    int SetMapMode(int mode) override;
    tagPOINTF SetWindowOrg(float x, float y) override;
    tagPOINTF SetViewportOrg(float x, float y) override;
    bool ShowCaret() override;
    bool HideCaret() override;
    bool SetCaretPos(int x, int y) override;
    bool GetCaretPos(tagPOINT* point) override;
    bool GetCaretSize(tagSIZE* size) override;
    bool CreateCaret(unsigned value, int width, int height) override;
    bool DestroyCaret() override;
    void DrawCaret() override;
    int SelectClipRgn(NxRgnBase* region) override { return SelectClipRgn(region, 5); }
    int SelectClipRgn(NxRgnBase* region, int mode) override;
    int IntersectClipRect(const tagRECT* rect) override;
    int IntersectClipRect(int left, int top, int right, int bottom) override;
    bool BitBlt(int x, int y, int width, int height, NxCanvasBase* source, int sx, int sy, unsigned rop,
                bool flip) override;
    bool StretchBlt(int x, int y, int width, int height, NxCanvasBase* source, int sx, int sy, int sw, int sh,
                    unsigned rop, bool flip) override;
    int GetClipBox(tagRECT* rect) override;
    int GetClipBoxDevice(tagRECT* rect) override;
    bool GetDrawableBox(tagRECT* box) override;
    int SaveCanvas() override;
    bool RestoreCanvas(int level) override;
    bool Rectangle(CRect rect) override;
    bool Rectangle(int left, int top, int right, int bottom) override;
    bool FillSolidRect(CRect rect, unsigned colour) override;
    bool FrameRect(tagRECT* rect, NxBrush* brush) override;
    bool LineTo(tagPOINT point) override;
    bool LineTo(int x, int y) override { return LineTo(tagPOINT{x, y}); }
    CPoint MoveTo(tagPOINT point) override;
    CPoint MoveTo(int x, int y) override { return MoveTo(tagPOINT{x, y}); }
    bool PolyBezierTo(const tagPOINT* points, int count) override;
    NxBrushBase* GetCurrentBrush() override { return brush_; }
    NxPenBase* GetCurrentPen() override { return pen_; }
    NxBitmapBase* GetCurrentBitmap() override { return bitmap_; }
    bool BeginPath() override;
    bool EndPath() override;
    bool Polyline(const tagPOINT* points, int count) override;
    bool StrokePath() override;
    bool Polygon(const tagPOINT* points, int count) override;
    bool PatBlt(int x, int y, int width, int height, unsigned rop) override;
    bool RoundRect(tagRECT* rect, tagPOINT corner) override;
    bool Ellipse(tagRECT* rect) override;
    bool FillRect(const tagRECT* rect, NxBrush* brush) override;
    int ExcludeClipRect(const tagRECT* rect) override;
    unsigned SetTextAlign(unsigned align) override;
    int DrawText(std::u16string text, CRect* rect, int format) override;
    // One run at a point by the text alignment; dx[i], when given, is the
    // distance from glyph i to glyph i + 1.
    bool DrawText(int x, int y, const std::u16string& text, int* dx);
    bool DrawBmp(int x, int y, int width, int height, NxBitmap* bitmap, int sx, int sy, int sw, int sh,
                 bool unused) override;
    bool DrawImage(unsigned char* bmp, CRect destination, int sx, int sy, int sw, int sh, int orientation,
                   bool unused) override;
    int SetStretchBltMode(int mode) override;
    bool DrawDragRect(const tagRECT* rect, tagSIZE size, const tagRECT* lastRect, tagSIZE lastSize,
                      NxBrush* brush, NxBrush* lastBrush, bool usePattern, unsigned colour) override;
    bool GetTextMetrics(tagTEXTMETRIC* metrics) override;
    bool GetCharABCWidthsW(unsigned first, unsigned last, _ABC* abc) override;
    tagPOINTF GetWindowOrg() override { return {windowOrgX_, windowOrgY_}; }
    tagPOINTF GetViewportOrg() override { return {viewportOrgX_, viewportOrgY_}; }
    CSize SetWindowExt(CSize extent) override { return SetWindowExt(Low32(extent.cx), Low32(extent.cy)); }
    CSize SetWindowExt(int cx, int cy) override;
    CSize SetViewportExt(CSize extent) override { return SetViewportExt(Low32(extent.cx), Low32(extent.cy)); }
    CSize SetViewportExt(int cx, int cy) override;
    bool RotateAt(int degrees, int x, int y) override;
    NxFontBase* GetCurrentFont() override { return font_; }
    tagPOINTF OffsetWindowOrg(float dx, float dy) override;
    int SetPolyFillMode(int mode) override;
    bool PolyPolygon(tagPOINT* points, int* counts, int polygonCount) override;
    bool PolyPolygon(tagPOINTF* points, int* counts, int polygonCount) override;
    bool PolyPolygonRepeated(const tagPOINTF* points, const int* counts, int polygonCount) override;
    NxCanvasMapping GetMapping() override;
    NxCanvasMapping SetMapping(const NxCanvasMapping& mapping) override;
    int GetDeviceCaps(int index) override;
    bool Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) override;
    bool Arc(const tagRECT* rect, tagPOINT start, tagPOINT end) override;
    bool TextOut(int x, int y, const char16_t* text, int count) override;
    bool TextOut(int x, int y, const std::u16string& text) override;
    bool ExtTextOut(int x, int y, unsigned options, const tagRECT* rect, const char16_t* text, unsigned count,
                    int* dx) override;
    bool ExtTextOut(int x, int y, unsigned options, const tagRECT* rect, const std::u16string& text,
                    int* dx) override;
    CSize GetTextExtent(const char16_t* text, int count) override;
    CSize GetTextExtent(const std::u16string& text) override;
    bool DrawPixelImage(const NxPixelImage& image, CRect destination, int sx, int sy, int sw, int sh,
                        int orientation, NxRgnBase* clip) override;
    bool DrawMaskImage(unsigned char* coverage, int x, int y, int width, int height, int bytesPerRow,
                       unsigned colour, const CoverageRuns* runs = nullptr) override;
    bool DrawMaskImageAt(float originX, float originY, unsigned char* coverage, int x, int y, int width,
                         int height, int bytesPerRow, unsigned colour,
                         const CoverageRuns* runs = nullptr) override;
    void DrawMasksAt(const PlacedMask* masks, size_t count, unsigned colour, const NxCanvasMapping* first,
                     const NxCanvasMapping* then) override;
    unsigned SetPixel(int x, int y, unsigned colour) override;
    float GetScale() override { return scale_; }
    bool SetAllowsAntialiasing(bool on) override;

    // Rebuilds the context's transformation from the mapping state.
    void LPtoDP();
    // Re-applies the current state to the context, as a restore does.
    void SetCurrentParam();
    // Aligns logical points to whole device pixels, one pixel lower than the
    // plain mapping puts them.
    void PointsAdjustBound(const tagPOINT* points, int count, tagPOINTF* out);
    static cairo_rectangle_t CRect2CGRect(const CRect& rect);
    cairo_rectangle_t CRect2CGRectAdjustBound(const CRect* rect);
    bool IsPenNull() const;
    bool IsBrushNull() const;
    // Writes what a memory canvas has drawn into its bitmap's own pixels.
    void SyncBitmap();
    // Adds the outline of a rounded rectangle; both corner sizes nonzero.
    static void CGPathAddRoundRect(cairo_t* cr, const cairo_rectangle_t& r, tagPOINTF corner);

    // The context drawn into. Handed out, a print page's drawing is no longer
    // the canvas's alone, and its rows are then read whole.
    cairo_t* Context() const;

private:
    // The mapping's fields, as SetMapping takes them, leaving the context's
    // matrix as it is.
    void TakeMapping(const NxCanvasMapping& m);
    cairo_surface_t* PrintBitmap();

    // One saved canvas state.
    struct tagCanvasParameter {
        int mapMode;
        float windowOrgX, windowOrgY;
        int windowExtX, windowExtY;
        float viewportOrgX, viewportOrgY;
        int viewportExtX, viewportExtY;
        int64_t currentX, currentY;
        NxRgnIOS clip;
        unsigned bkColour, textColour;
        int rop2, bkMode, polyFillMode, stretchMode;
        unsigned textAlign;
        NxPenBase* pen;
        NxBrushBase* brush;
        NxBitmapBase* bitmap;
        NxFontBase* font;
    };

    // The drawing state Cairo does not keep for us: separate fill and
    // stroke paints.
    struct PaintState {
        CairoPaint fill, stroke;
    };

    void PushState();
    void PopState();
    // The body of DrawImage and DrawPixelImage: image holds rows of the
    // bottom-up order, and the part is counted from the top row.
    void PaintImage(CanvasImage& image, CRect destination, int sx, int sy, int sw, int sh, int orientation);
    void ReapplyObjectsAndModes();
    void ResetToBase();
    // The matrix LPtoDP would give the context, worked out without it; false
    // where LPtoDP would leave the context in error.
    bool MappedMatrix(cairo_matrix_t& ctm) const;
    // DrawMaskImage under the mapping ctm; the context's matrix is ctm
    // already when mapped, or is made so where the mask needs it.
    bool PaintMask(const cairo_matrix_t& ctm, bool mapped, unsigned char* coverage, int x, int y, int width,
                   int height, int bytesPerRow, unsigned colour, const CoverageRuns* runs);
    void PopClipState();
    void ApplyClip();
    void SetFillColour(unsigned colour, double alpha);
    void SetStrokeColour(unsigned colour, double alpha);
    void FillCurrent(cairo_fill_rule_t rule = CAIRO_FILL_RULE_WINDING, bool preserve = false);
    void StrokeCurrent(bool preserve = false);
    bool PenVisible() const;
    bool BrushVisible() const;
    int PenStyle() const;
    int PenWidth() const;
    int BrushStyle() const;
    // Makes a tiled fill or stroke paint of a pattern brush's bitmap or of a
    // hatch; false leaves the paint as it was.
    bool SetupPatternFill(NxBrushBase* brush, bool forStroke, unsigned foreground, unsigned background);
    bool SetupHatchFill(const tagLOGBRUSH& brush);
    void AddAlignedRect(const CRect& rect);
    // Fills polygons that are all device-aligned boxes straight into the
    // image surface's pixels; false, with nothing drawn, when Cairo must.
    bool FillBoxesDirect(const tagPOINTF* points, const int* counts, int polygonCount, cairo_fill_rule_t rule);
    // Fills from the kept coverage of the same polygons at the same
    // sub-pixel place; false, with nothing drawn, when the fill must go
    // through Cairo's path (a pattern, antialiasing, a clip off the pixels).
    bool FillKept(const tagPOINTF* points, const int* counts, int polygonCount, cairo_fill_rule_t rule);
    void FillPolygonsPath(const tagPOINTF* points, const int* counts, int polygonCount, cairo_fill_rule_t rule,
                          bool pen, bool brush);
    bool StretchBltTagBitmap(int x, int y, int width, int height, const tagBITMAP& bitmap, int sx, int sy,
                             int sw, int sh, unsigned rop, bool flip);
    bool AttachBitmapSurface(const tagBITMAP& bitmap);
    void ReleaseBitmapSurface();
    // Both forms of the print rows: grey pages narrowed to a byte a pixel
    // when `narrow`, widened to opaque pixels otherwise.
    bool TakeRows(bool narrow, int& width, int& height, bool& grey, std::vector<uint8_t>& rows);
    // The printer of a name from the process-wide printer list, or null.
    static CNXPrinter* getNXPrinterPtr(const char16_t* name);
    // Device size and resolution of the print bitmap: from the printable area
    // of the printer's current paper, or from the document's record.
    bool setupInternalDevInfo(const char16_t* printerName, tagSIZE& size);
    bool setupInternalDevInfo(tagCanvasPrintSettings& settings, tagSIZE& size);
    // Releases the owned bitmap and clears the attached context and the
    // clip-pushed flag.
    void resetCurrentContext();
    // Makes a new white print bitmap of the size the owned surface, not yet
    // attached; false (the old one stays) when none can be made.
    bool ReplacePrintSurface(tagSIZE size, bool grayscale);
    bool BecomePrintCanvas(const char16_t* printerName, tagSIZE size, bool grayscale);
    bool ResetPrintSurface(tagSIZE size, bool grayscale);
    void TakeReference(NxGdiBase* object);
    void DropReference(NxGdiBase* object);
    // Points slot at next, moving the canvas's reference over; returns what
    // slot held before.
    template <typename T>
    T* Rebind(T*& slot, T* next) {
        T* previous = slot;
        if (next != slot) {
            TakeReference(next);
            DropReference(slot);
            slot = next;
        }
        return previous;
    }

    // Mapping.
    int mapMode_ = 8;
    float windowOrgX_ = 0, windowOrgY_ = 0;
    int windowExtX_ = 720, windowExtY_ = 720;
    float viewportOrgX_ = 0, viewportOrgY_ = 0;
    int viewportExtX_ = 720, viewportExtY_ = 720;
    int64_t currentX_ = 0, currentY_ = 0;
    NxRgnIOS clip_;
    // The last overlap of a rectangle with a rectangular clip, whose mask a
    // frame clipped again at every draw uses again.
    NxRgnIOS overlap_;
    // The rectangles of the last clip mask applied, in its own pixels.
    struct ClipRun {
        int x, y, w, h;
    };
    static void MaskRuns(const RegionMask& mask, std::vector<ClipRun>& runs);
    std::shared_ptr<const RegionMask> clipRunsMask_;
    std::vector<ClipRun> clipRuns_;

    // Colours and modes.
    unsigned bkColour_ = 0xFFFFFF;
    unsigned textColour_ = 0;
    int rop2_ = 13;
    int bkMode_ = 2;
    int polyFillMode_ = 2;
    int stretchMode_ = 1;
    unsigned textAlign_ = 0;

    // Selected objects, not owned; each holds a canvas reference while here
    // or in a saved state.
    NxPenBase* pen_ = nullptr;
    NxBrushBase* brush_ = nullptr;
    NxBitmapBase* bitmap_ = nullptr;
    NxFontBase* font_ = nullptr;

    // Device.
    int deviceWidth_ = 0, deviceHeight_ = 0;
    int resolutionX_ = 160, resolutionY_ = 160;
    bool antialias_ = true;
    // The attached context's own smoothing: none keeps the canvas from
    // smoothing too, and Detach gives it back.
    cairo_antialias_t contextAntialias_ = CAIRO_ANTIALIAS_DEFAULT;
    cairo_t* context_ = nullptr;
    CairoContextPtr ownedContext_;
    CairoSurfacePtr ownedSurface_;
    // A memory canvas draws into word-aligned pixels of its own and writes
    // them back into the bitmap's rows (grey from colour for 8-bit bitmaps).
    std::vector<uint32_t> bitmapPixels_;
    tagBITMAP bitmapRecord_{};
    NxBitmapBase* surfaceBitmap_ = nullptr;  // the bitmap those pixels belong to
    cairo_matrix_t base_{1, 0, 0, 1, 0, 0};
    float scale_ = 1.0f;
    bool memoryCanvas_ = false;
    bool clipPushed_ = false;
    // The owned context's clip as whole device pixels, as the last coverage
    // laid directly found it: a text paints glyph after glyph under one clip,
    // and listing it costs more than many a glyph. Whatever may change the
    // context's clip (its states, another context, handing it out) forgets it.
    mutable bool maskClipKnown_ = false;
    bool maskClipWhole_ = false;
    std::vector<PixelBox> maskClip_;
    int64_t clipBoxX_ = 0, clipBoxY_ = 0;
    bool pathMode_ = false;
    std::vector<std::unique_ptr<tagCanvasParameter>> saved_;
    std::vector<PaintState> paintStack_;
    PaintState paint_;
    FillMaskCache fillMasks_;

    // Caret.
    bool caretShown_ = false;
    int64_t caretX_ = 0, caretY_ = 0;
    int64_t caretWidth_ = 0, caretHeight_ = 0;
    unsigned caretValue_ = 0xFFFFFF;
};

}  // namespace ngxcore
