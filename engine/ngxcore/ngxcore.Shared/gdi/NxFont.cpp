/*
 * Forwards font calls to the platform font behind the wrapper's handle, which is cast to
 * NxFontBase on each call; without a font the answer is false.
 */
#include "gdi/NxFont.h"

#include "gdi/NxFontIOS.h"

namespace ngxcore {

NxFont::NxFont() {
    Attach(new NxFontIOS);
}

NxFont::NxFont(NxGdiBase* h) {
    // A handle of another kind is not attached, so it stays the caller's to destroy.
    if (dynamic_cast<NxFontBase*>(h)) Attach(h);
}

bool NxFont::CreateFontIndirect(tagLOGFONT* font) {
    if (!GetHandle()) Attach(new NxFontIOS);
    NxFontBase* f = *this;
    return f && f->CreateFontIndirect(font);
}

bool NxFont::CreateFont(int height, int width, int escapement, int orientation, int weight,
                        unsigned char italic, unsigned char underline, unsigned char strikeOut,
                        unsigned char charSet, unsigned char outPrecision, unsigned char clipPrecision,
                        unsigned char quality, unsigned char pitchAndFamily, const char16_t* faceName) {
    // Unlike CreateFontIndirect, this makes no platform font, so it fails after Detach or
    // DeleteObject.
    NxFontBase* f = *this;
    return f && f->CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                              charSet, outPrecision, clipPrecision, quality, pitchAndFamily, faceName);
}

bool NxFont::GetLogFont(tagLOGFONT* font) {
    NxFontBase* f = *this;
    return f && f->GetLogFont(font);
}

}  // namespace ngxcore
