/*
 * Makes platform pens and forwards pen calls to the one the wrapper holds, casting the handle to
 * NxPenBase on each call.
 */
#include "gdi/NxPen.h"

#include "gdi/NxPenIOS.h"

namespace ngxcore {

NxPen::NxPen() {
    Attach(new NxPenIOS);
}

NxPen::NxPen(NxGdiBase* h) {
    // Takes and owns a handle of any kind; if it is no pen, the cast in the forwarders gives null
    // and they return false.
    Attach(h);
}

NxPen::NxPen(int style, int width, unsigned colour) {
    Attach(new NxPenIOS(style, width, colour));
}

NxPen::NxPen(int style, int width, tagLOGBRUSH* brush) {
    Attach(new NxPenIOS(style, width, brush));
}

bool NxPen::CreatePenIndirect(tagLOGPEN* pen) {
    NxPenBase* p = *this;
    return p && p->CreatePenIndirect(pen);
}

bool NxPen::CreatePen(int style, int width, unsigned colour) {
    NxPenBase* p = *this;
    return p && p->CreatePen(style, width, colour);
}

bool NxPen::CreatePen(int style, int width, tagLOGBRUSH* brush, int styleCount, const unsigned* styles) {
    NxPenBase* p = *this;
    return p && p->CreatePen(style, width, brush, styleCount, styles);
}

bool NxPen::GetLogPen(tagLOGPEN* pen) {
    NxPenBase* p = *this;
    return p && p->GetLogPen(pen);
}

bool NxPen::IsGeometricPen() {
    NxPenBase* p = *this;
    // False means either a pen that is not geometric or no pen at all.
    return p && p->IsGeometricPen();
}

}  // namespace ngxcore
