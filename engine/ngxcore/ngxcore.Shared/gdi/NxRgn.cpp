/*
 * Forwards region calls to the platform region that the constructor attaches. Each call casts the
 * handle to NxRgnBase again, so a wrapper whose handle was detached fails cleanly: creation and
 * hit tests give false, and the queries describe an empty region.
 */
#include "gdi/NxRgn.h"

#include "gdi/NxRgnIOS.h"

namespace ngxcore {

NxRgn::NxRgn() {
    Attach(new NxRgnIOS);
}

bool NxRgn::CreateRectRgn(int left, int top, int right, int bottom) {
    NxRgnBase* r = *this;
    return r && r->CreateRectRgn(left, top, right, bottom);
}

bool NxRgn::CreateRectRgnIndirect(const tagRECT* rect) {
    NxRgnBase* r = *this;
    return r && r->CreateRectRgnIndirect(rect);
}

bool NxRgn::CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth,
                               int ellipseHeight) {
    NxRgnBase* r = *this;
    return r && r->CreateRoundRectRgn(left, top, right, bottom, ellipseWidth, ellipseHeight);
}

bool NxRgn::CreateEllipticRgn(int left, int top, int right, int bottom) {
    NxRgnBase* r = *this;
    return r && r->CreateEllipticRgn(left, top, right, bottom);
}

bool NxRgn::CreateEllipticRgnIndirect(const tagRECT* rect) {
    NxRgnBase* r = *this;
    return r && r->CreateEllipticRgnIndirect(rect);
}

bool NxRgn::CreatePolygonRgn(tagPOINT* points, int count, int fillMode) {
    NxRgnBase* r = *this;
    return r && r->CreatePolygonRgn(points, count, fillMode);
}

bool NxRgn::CreatePolyPolygonRgn(tagPOINT* points, int* counts, int polygons, int fillMode) {
    NxRgnBase* r = *this;
    return r && r->CreatePolyPolygonRgn(points, counts, polygons, fillMode);
}

bool NxRgn::DeleteObject() {
    NxRgnBase* r = *this;
    // Asks the platform region to empty itself and keeps the handle, so the same wrapper can be
    // given a new shape afterwards.
    return r && r->DeleteObject();
}

bool NxRgn::RectInRegion(const tagRECT* rect) {
    NxRgnBase* r = *this;
    return r && r->RectInRegion(rect);
}

bool NxRgn::IsEmpty() {
    NxRgnBase* r = *this;
    // A wrapper without a region counts as empty, hence true here where the other forwarders give
    // false.
    return !r || r->IsEmpty();
}

int NxRgn::CombineRgn(NxRgn* src1, NxRgn* src2, int mode) {
    NxRgnBase* r = *this;
    // Only src1 must be present; a null src2 is passed on as null.
    if (!r || !src1) return kRgnNull;
    return r->CombineRgn(*src1, src2 ? static_cast<NxRgnBase*>(*src2) : nullptr, mode);
}

int NxRgn::GetRgnBox(tagRECT* rect) {
    NxRgnBase* r = *this;
    // Without a region, rect is left unwritten, so check the result before using it.
    return r ? r->GetRgnBox(rect) : kRgnCleared;
}

}  // namespace ngxcore
