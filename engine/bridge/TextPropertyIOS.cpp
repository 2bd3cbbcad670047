/*
 * Copies text settings between the bridge struct and the engine record, checking four coded fields
 * against their upper bounds in both directions.
 */
#include "TextPropertyIOS.h"

#include "base/GeometryRecords.h"
#include "text/ITextObj.h"

namespace {

// The unsigned cast covers the lower bound as well: -1 becomes 18446744073709551615, which is
// above each limit used here.
bool InRange(int64_t v, uint64_t last) { return static_cast<uint64_t>(v) <= last; }

// The test sees the full 64-bit value before narrowing, so 4294967297 gives 0 and not 1.
int32_t OrZero(int64_t v, uint64_t last) { return InRange(v, last) ? static_cast<int32_t>(v) : 0; }

}  // namespace

void TextPropertyIOS::readFrom(const ngxcore::_TextProperty& r) {
    charSpaceInt = r.nCharSpace;
    lineSpaceInt = r.nLineSpace;
    if (InRange(r.nInLineAlign, 3)) inLineAlign = r.nInLineAlign;
    if (InRange(r.nHAlign, 4)) hAlign = r.nHAlign;
    if (InRange(r.nVAlign, 2)) vAlign = r.nVAlign;
    if (InRange(r.nTextControl, 4)) control = r.nTextControl;
    bVertical = r.bVertical != 0;
    nAngle = r.nAngle;
    bShrink = r.bShrink != 0;
    bAutoLF = r.bAutoLF != 0;
    bAspectNormal = r.bAspectNormal != 0;
    bClipFrame = r.bClipFrame != 0;
    bAvoidImage = r.bAvoidImage != 0;
}

void TextPropertyIOS::writeTo(ngxcore::_TextProperty& r) const {
    // Starts from a default record so that nothing the caller left in r is sent along.
    r = ngxcore::_TextProperty{};
    r.nCharSpace = ngxcore::Low32(charSpaceInt);
    r.nLineSpace = ngxcore::Low32(lineSpaceInt);
    r.nInLineAlign = OrZero(inLineAlign, 3);
    r.nHAlign = OrZero(hAlign, 4);
    r.nVAlign = OrZero(vAlign, 2);
    r.nTextControl = OrZero(control, 4);
    r.bVertical = bVertical;
    r.nAngle = ngxcore::Low32(nAngle);
    r.bShrink = bShrink;
    r.bAutoLF = bAutoLF;
    r.bAspectNormal = bAspectNormal;
    r.bClipFrame = bClipFrame;
    r.bAvoidImage = bAvoidImage;
}
