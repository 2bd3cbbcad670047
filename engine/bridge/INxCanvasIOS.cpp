/*
 * Drives one engine canvas: converts the caller's geometry, forwards the call and converts the
 * answer back. canvas_ is the only state, and the constructors, setMonoMode and reset all fill it
 * through ngxcore::CreateCanvas. Each replacement destroys the canvas before it, so a pointer
 * taken from GetCanvas earlier must not be used afterwards. Calls that need a canvas test for one
 * first and otherwise answer false, null, zeros or the converted input.
 */
#include "INxCanvasIOS.h"

#include "BridgeConversions.h"

using namespace bridge;

namespace {

// Settings for a colour canvas, which switch grayscale off; createCanvas leaves them out when mono
// is asked for.
constexpr const char* kColourSettings = R"({"color":{"grayscale":"off"}})";

}  // namespace

INxCanvasIOS::INxCanvasIOS() { reset(); }

INxCanvasIOS::INxCanvasIOS(const std::string& driverName, const std::string& printerName, bool isMono) {
    createCanvas(isMono, driverName, printerName);
}

// Passes a zero size to the engine; the overload below passes the caller's size instead.
bool INxCanvasIOS::Attach(cairo_t* context, double scale) {
    return canvas_ && canvas_->Attach(context, ngxcore::tagSIZE{0, 0}, static_cast<float>(scale));
}

bool INxCanvasIOS::Attach(cairo_t* context, const DSize& size, double scale) {
    return canvas_ && canvas_->Attach(context, CGSizeToCPPSize(size), static_cast<float>(scale));
}

cairo_t* INxCanvasIOS::Detach() { return canvas_ ? canvas_->Detach() : nullptr; }

DSize INxCanvasIOS::SetWindowExt(int64_t width, int64_t height) {
    if (!canvas_) return {};
    const ngxcore::CSize old = canvas_->SetWindowExt(ngxcore::Low32(width), ngxcore::Low32(height));
    return {double(old.cx), double(old.cy)};
}

DSize INxCanvasIOS::SetViewportExt(int64_t width, int64_t height) {
    if (!canvas_) return {};
    const ngxcore::CSize old = canvas_->SetViewportExt(ngxcore::Low32(width), ngxcore::Low32(height));
    return {double(old.cx), double(old.cy)};
}

DPoint INxCanvasIOS::setViewPortOrg(int64_t x, int64_t y) {
    if (!canvas_) return {};
    return CPPPointToCGPoint(canvas_->SetViewportOrg(ngxcore::Low32(x), ngxcore::Low32(y)));
}

void INxCanvasIOS::setMapMode(int64_t mode) {
    // The mode is compared before the cast, so 2 or 0x100000000 changes nothing and no value
    // outside the two reaches the enum.
    if (!canvas_ || (mode != 0 && mode != 1)) return;
    canvas_->SetMapMode(static_cast<ngxcore::NxCanvasMappingMode>(mode));
}

// The engine rewrites r in place. Without a canvas no mapping is applied, and the caller gets the
// rectangle back after its trip through the engine's type.
DRect INxCanvasIOS::LPtoDP(const DRect& rect) {
    ngxcore::tagRECT r = CGRectToCPPRect(rect);
    if (canvas_) canvas_->LPtoDP(&r);
    return CPPRectToCGRect(r);
}

DPoint INxCanvasIOS::LPtoDPPoint(const DPoint& point) {
    ngxcore::tagPOINT p = CGPointToCPPPoint(point);
    // The second argument is the number of points at the address, and p is a single one.
    if (canvas_) canvas_->LPtoDP(&p, 1);
    return CPPPointToCGPoint(p);
}

DRect INxCanvasIOS::DPtoLP(const DRect& rect) {
    ngxcore::tagRECT r = CGRectToCPPRect(rect);
    if (canvas_) canvas_->DPtoLP(&r);
    return CPPRectToCGRect(r);
}

DPoint INxCanvasIOS::DPtoLPPoint(const DPoint& point) {
    ngxcore::tagPOINT p = CGPointToCPPPoint(point);
    if (canvas_) canvas_->DPtoLP(&p, 1);
    return CPPPointToCGPoint(p);
}

void INxCanvasIOS::invalidateRect(const DRect& rect) {
    if (canvas_) canvas_->InvalidateRect(CGRectToCPPRect(rect));
}

DPoint INxCanvasIOS::getCaretPos() {
    ngxcore::tagPOINT p{0, 0};
    if (canvas_) canvas_->GetCaretPos(&p);
    return CPPPointToCGPoint(p);
}

DSize INxCanvasIOS::getCaretSize() {
    ngxcore::tagSIZE s{0, 0};
    if (canvas_) canvas_->GetCaretSize(&s);
    return CPPSizeToCGSize(s);
}

void INxCanvasIOS::setRubberBandStyle(bool on, int64_t colour) {
    if (canvas_) canvas_->SetRubberBandStyle(on, static_cast<uint32_t>(colour));
}

void INxCanvasIOS::drawDragRect(const DRect& rect, const DSize& size, const DRect& lastRect, const DSize& lastSize) {
    if (!canvas_) return;
    const ngxcore::tagRECT r = CGRectToCPPRect(rect), last = CGRectToCPPRect(lastRect);
    canvas_->DrawDragRect(&r, CGSizeToCPPSize(size), &last, CGSizeToCPPSize(lastSize));
}

// Builds a new canvas instead of switching a mode on the present one, so a context has to be
// attached and the mapping set again afterwards.
void INxCanvasIOS::setMonoMode(bool mono) { createCanvas(mono, "", ""); }

void INxCanvasIOS::setMonoMode(bool mono, const std::string& driverName, const std::string& printerName) {
    createCanvas(mono, driverName, printerName);
}

void INxCanvasIOS::createCanvas(bool mono, const std::string& driverName, const std::string& printerName) {
    std::unique_ptr<ngxcore::INxCanvas> fresh =
        ngxcore::CreateCanvas(ToEngineBytes(driverName), ToEngineBytes(printerName), mono ? "" : kColourSettings);
    // The old canvas is let go only once the new one exists, so if creation throws, canvas_ still
    // holds the old one.
    canvas_ = std::move(fresh);
}

void INxCanvasIOS::reset() { canvas_ = ngxcore::CreateCanvas(std::string(), std::string(), std::string()); }
