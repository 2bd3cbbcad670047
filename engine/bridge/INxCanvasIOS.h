#pragma once
// Owns one engine canvas: binds it to a Cairo context and back, sets its
// mapping between engine units and device points, and converts between the
// two. Replacing the canvas drops its attachment and mapping.
#include "BridgeConversions.h"
#include "DGeometry.h"
#include "canvas/INxCanvas.h"

#include <cstdint>
#include <memory>
#include <string>

typedef struct _cairo cairo_t;

class INxCanvasIOS {
public:
    INxCanvasIOS();
    INxCanvasIOS(const std::string& driverName, const std::string& printerName, bool isMono);

    ngxcore::INxCanvas* GetCanvas() const { return canvas_.get(); }

    bool Attach(cairo_t* context, double scale);
    bool Attach(cairo_t* context, const DSize& size, double scale);
    cairo_t* Detach();

    DSize SetWindowExt(int64_t width, int64_t height);
    DSize SetViewportExt(int64_t width, int64_t height);
    DPoint setViewPortOrg(int64_t x, int64_t y);
    // Only the text (0) and anisotropic (1) mappings exist; others are ignored.
    void setMapMode(int64_t mode);

    DRect LPtoDP(const DRect& rect);
    DPoint LPtoDPPoint(const DPoint& point);
    DRect DPtoLP(const DRect& rect);
    DPoint DPtoLPPoint(const DPoint& point);
    void invalidateRect(const DRect& rect);

    DPoint getCaretPos();
    DSize getCaretSize();
    void setRubberBandStyle(bool on, int64_t colour);
    void drawDragRect(const DRect& rect, const DSize& size, const DRect& lastRect, const DSize& lastSize);

    void setMonoMode(bool mono);
    void setMonoMode(bool mono, const std::string& driverName, const std::string& printerName);
    // A bare canvas when both names are empty; otherwise one set up for that
    // printer, in grey or in colour.
    void createCanvas(bool mono, const std::string& driverName, const std::string& printerName);
    void reset();
    static ngxcore::tagRECT CGRectToCPPRect(const DRect& rect) { return bridge::CGRectToCPPRect(rect); }
    static ngxcore::tagPOINT CGPointToCPPPoint(const DPoint& point) { return bridge::CGPointToCPPPoint(point); }
    static ngxcore::tagSIZE CGSizeToCPPSize(const DSize& size) { return bridge::CGSizeToCPPSize(size); }

private:
    std::unique_ptr<ngxcore::INxCanvas> canvas_;
};
