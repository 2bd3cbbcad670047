/*
 * Wraps one engine canvas, made in the constructor and kept until the wrapper goes, and forwards
 * drawing set-up, coordinate conversion and caret queries to it. The wrapper holds no drawing
 * state of its own, so whatever a setter changes lives in the engine canvas.
 */
#pragma once
// The drawing surface views hand to the engine: attached to a Cairo context
// for each draw pass, 720 logical units across the window extent.
#include "DGeometry.h"
#include "INxCanvasIOS.h"
#include "NCWColor.h"
#include "NCWMappingMode.h"

#include <memory>
#include <optional>
#include <string>

typedef struct _cairo cairo_t;

class NCWCanvas {
public:
    NCWCanvas() : iNxCanvas_(std::make_shared<INxCanvasIOS>()) {}
    NCWCanvas(const std::string& driverName, const std::string& printerName, bool isMono)
        : iNxCanvas_(std::make_shared<INxCanvasIOS>(driverName, printerName, isMono)) {}
    virtual ~NCWCanvas() = default;

    // The pointer is shared: a caller that copies it keeps the engine canvas alive after this
    // wrapper is gone, and a copied wrapper draws on the same engine canvas.
    const std::shared_ptr<INxCanvasIOS>& iNxCanvas() const { return iNxCanvas_; }

    void attach(cairo_t* context, std::optional<DSize> size = std::nullopt, double scale = 1);
    cairo_t* detach() { return iNxCanvas_->Detach(); }
    void setViewPort(int64_t x, int64_t y) { iNxCanvas_->SetViewportExt(x, y); }
    // The engine receives the mode's position in its enumeration, not a raw value.
    void setMapMode(NCWMappingMode mapMode) { iNxCanvas_->setMapMode(mapMode.position()); }
    void setViewPortOrg(int64_t left, int64_t top) { iNxCanvas_->setViewPortOrg(left, top); }
    DPoint getCaretPos() { return iNxCanvas_->getCaretPos(); }
    DSize getCaretSize() { return iNxCanvas_->getCaretSize(); }
    DPoint dPToLPPoint(const DPoint& point) { return iNxCanvas_->DPtoLPPoint(point); }
    DRect dPToLPPointRect(const DRect& rect) { return iNxCanvas_->DPtoLP(rect); }
    DPoint lpToDPPoint(const DPoint& point) { return iNxCanvas_->LPtoDPPoint(point); }
    DRect lpToDPRect(const DRect& rect) { return iNxCanvas_->LPtoDP(rect); }
    // The colour crosses as its packed integer, so a component outside 0 to 1 makes the whole
    // colour 0, black.
    void setRubberBandStyle(bool isObli, const NCWColor& color) {
        iNxCanvas_->setRubberBandStyle(isObli, color.colorValue());
    }
    void setMonoMode(bool isMono) { iNxCanvas_->setMonoMode(isMono); }
    void reset() { iNxCanvas_->reset(); }
    void drawDragRect(const DRect& rect, const DSize& size, const DRect& lastRect = {}, const DSize& lastSize = {}) {
        iNxCanvas_->drawDragRect(rect, size, lastRect, lastSize);
    }

private:
    std::shared_ptr<INxCanvasIOS> iNxCanvas_;
};
