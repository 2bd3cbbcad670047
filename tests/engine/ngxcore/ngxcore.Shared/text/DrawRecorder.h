/*
 * Lets a test read back, as plain data, the platform calls that text drawing led to. A Recorder
 * builds an NxCanvas on a RecordingPlatform whose overrides append DrawEvents to the recorder's
 * vector and paint nothing. Pen, brush and window origin are read at the moment of the call, so an
 * event keeps the state it was drawn under even when the painter restores the canvas afterwards.
 * The platform holds a plain reference to the vector, so the vector has to outlive the canvas.
 */
#pragma once
// A canvas over a small Cairo surface that writes down what text drawing
// asks of it: polygons with the pen width, brush colour and window origin
// they were drawn with, line segments, rectangles, masks, bitmaps and
// emoji. State (mapping, save and restore) is the real canvas's.
#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "canvas/NxCanvas.h"
#include "canvas/NxCanvasIOS.h"
#include "gdi/GdiRecords.h"
#include "gdi/NxBrushBase.h"
#include "gdi/NxPenBase.h"

namespace text_test {

using namespace ngxcore;

struct DrawEvent {
    // Compared as exact text by Of and by the tests. FrameRect adds one more kind, frame, kept
    // apart from rect so that a placeholder's border can be told from an outlined rectangle.
    std::string kind;  // poly, segment, rect, polyline, patblt, mask, bmp, emoji
    int penWidth = -1;  // -1: no pen (null style)
    // What it holds depends on the kind: the pen colour by default, the brush colour for poly, the
    // text colour for mask and emoji, and the raster operation for patblt.
    uint32_t colour = 0;
    tagPOINTF origin{};  // the window origin at the call
    std::vector<tagPOINT> points;
    // Left, top, right, bottom for rect and frame; x, y, width, height for patblt, mask, bmp and
    // emoji; for poly, a is the number of contours.
    int a = 0, b = 0, c = 0, d = 0;  // rectangle, box or extra values
    std::u16string text;
};

class RecordingPlatform : public ngxcore::NxCanvasIOS {
public:
    using NxCanvasIOS::LineTo;
    using NxCanvasIOS::MoveTo;
    using NxCanvasIOS::PolyPolygon;
    using NxCanvasIOS::Rectangle;

    explicit RecordingPlatform(std::vector<DrawEvent>& log) : log_(log) {}

    // Leaves no event. It stores the position that the next LineTo takes as its first point.
    ngxcore::CPoint MoveTo(int x, int y) override {
        at_ = tagPOINT{x, y};
        return ngxcore::CPoint(x, y);
    }
    bool LineTo(int x, int y) override {
        DrawEvent e = Event("segment");
        e.points = {at_, tagPOINT{x, y}};
        log_.push_back(e);
        // The end becomes the new position, so a chain of LineTo calls gives segments that join.
        at_ = tagPOINT{x, y};
        return true;
    }
    // Path calls succeed without a trace, so lines drawn inside a path still show up as single
    // segments.
    bool BeginPath() override { return true; }
    bool EndPath() override { return true; }
    bool StrokePath() override { return true; }
    bool Polyline(const tagPOINT* p, int count) override {
        DrawEvent e = Event("polyline");
        e.points.assign(p, p + count);
        log_.push_back(e);
        return true;
    }
    bool Rectangle(ngxcore::CRect r) override {
        DrawEvent e = Event("rect");
        e.a = int(r.left), e.b = int(r.top), e.c = int(r.right), e.d = int(r.bottom);
        log_.push_back(e);
        return true;
    }
    bool FrameRect(tagRECT* r, NxBrush*) override {
        DrawEvent e = Event("frame");
        e.a = int(r->left), e.b = int(r->top), e.c = int(r->right), e.d = int(r->bottom);
        log_.push_back(e);
        return true;
    }
    bool PolyPolygon(tagPOINTF* p, int* counts, int n) override {
        DrawEvent e = Event("poly");
        e.a = n;
        int total = 0;
        for (int i = 0; i < n; ++i) total += counts[i];
        // Contours are laid end to end and coordinates cut to whole units, so 9.7 is kept as 9.
        for (int i = 0; i < total; ++i) e.points.push_back(tagPOINT{long(p[i].x), long(p[i].y)});
        NxBrushBase* brush = GetCurrentBrush();
        tagLOGBRUSH lb{};
        // Replaces the pen colour that Event put there; without a brush the pen colour stays.
        if (brush && brush->GetLogBrush(&lb)) e.colour = lb.lbColor & 0xFFFFFF;
        log_.push_back(e);
        return true;
    }
    bool PatBlt(int x, int y, int w, int h, unsigned rop) override {
        DrawEvent e = Event("patblt");
        e.a = x, e.b = y, e.c = w, e.d = h;
        e.colour = rop;
        log_.push_back(e);
        return true;
    }
    bool DrawMaskImage(unsigned char* coverage, int x, int y, int w, int h, int pitch, unsigned colour,
                       const CoverageRuns*) override {
        DrawEvent e = Event("mask");
        e.a = x, e.b = y, e.c = w, e.d = h;
        e.colour = colour;
        int set = 0;
        for (int r = 0; r < h; ++r)
            for (int k = 0; k < w; ++k) set += coverage[r * pitch + k] == 255;
        // The number of fully covered pixels travels as the x of a single point; partly covered
        // ones are not counted.
        e.points.push_back(tagPOINT{set, 0});
        log_.push_back(e);
        return true;
    }
    // Placed masks are recorded as the origin's move and the mask.
    bool DrawMaskImageAt(float originX, float originY, unsigned char* coverage, int x, int y, int w, int h,
                         int pitch, unsigned colour, const CoverageRuns* runs) override {
        return NxCanvasBase::DrawMaskImageAt(originX, originY, coverage, x, y, w, h, pitch, colour, runs);
    }
    bool DrawBmp(int x, int y, int w, int h, ngxcore::NxBitmap* bitmap, int sx, int sy, int sw, int sh,
                 bool) override {
        DrawEvent e = Event("bmp");
        e.a = x, e.b = y, e.c = w, e.d = h;
        e.points.push_back(tagPOINT{sw, sh});
        (void)bitmap, (void)sx, (void)sy;
        log_.push_back(e);
        return true;
    }
    bool DrawEmoji(int x, int y, int w, int h, int rx, int ry, tagLOGFONT*, std::u16string text, unsigned colour,
                   bool, int escapement, double) override {
        DrawEvent e = Event("emoji");
        e.a = x, e.b = y, e.c = w, e.d = h;
        e.points.push_back(tagPOINT{rx, ry});
        e.points.push_back(tagPOINT{escapement, 0});
        e.colour = colour;
        e.text = std::move(text);
        log_.push_back(e);
        return true;
    }

private:
    DrawEvent Event(const char* kind) {
        DrawEvent e;
        e.kind = kind;
        e.origin = GetWindowOrg();
        tagLOGPEN lp{};
        NxPenBase* pen = GetCurrentPen();
        // A null pen leaves penWidth at -1 and colour at 0, which tells a fill without an outline
        // from one with a thin pen.
        if (pen && pen->GetLogPen(&lp) && (lp.lopnStyle & 0xF) != 5) {
            e.penWidth = int(lp.lopnWidth.x);
            e.colour = lp.lopnColor;
        }
        return e;
    }
    std::vector<DrawEvent>& log_;
    tagPOINT at_{};
};

// An NxCanvas whose platform records, attached to a white surface so that
// saving and restoring work; one logical unit per pixel unless mapped.
class Recorder {
public:
    Recorder(int width = 64, int height = 64)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)), cr_(cairo_create(surface_)) {
        auto platform = std::make_unique<RecordingPlatform>(events);
        canvas = std::make_unique<ngxcore::NxCanvas>(std::move(platform));
        canvas->Attach(cr_, tagSIZE{width, height}, 1.0f);
        canvas->SetMapMode(1);
    }
    // The canvas lets go of the Cairo context before the context and then the surface are
    // released.
    ~Recorder() {
        canvas->Detach();
        canvas.reset();
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    // A copy would release the Cairo handles twice.
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Returns copies in the order of the calls, so the result stays valid while further drawing
    // adds events.
    std::vector<DrawEvent> Of(const std::string& kind) const {
        std::vector<DrawEvent> out;
        for (const DrawEvent& e : events)
            if (e.kind == kind) out.push_back(e);
        return out;
    }

    std::vector<DrawEvent> events;
    std::unique_ptr<ngxcore::NxCanvas> canvas;

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace text_test
