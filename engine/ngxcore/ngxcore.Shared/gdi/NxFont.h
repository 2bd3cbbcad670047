#pragma once
#include "gdi/NxFontBase.h"
#include "gdi/NxGdiObject.h"

namespace ngxcore {

class NxFont : public NxGdiObject {
public:
    // Holds a new font with an all-zero description.
    NxFont();
    // Takes h only when it is a font; otherwise stays empty.
    explicit NxFont(NxGdiBase* h);

    // Makes the platform font first when the wrapper holds none.
    bool CreateFontIndirect(tagLOGFONT* font);
    bool CreateFont(int height, int width, int escapement, int orientation, int weight, unsigned char italic,
                    unsigned char underline, unsigned char strikeOut, unsigned char charSet,
                    unsigned char outPrecision, unsigned char clipPrecision, unsigned char quality,
                    unsigned char pitchAndFamily, const char16_t* faceName);
    bool GetLogFont(tagLOGFONT* font);

    operator NxFontBase*() const { return dynamic_cast<NxFontBase*>(GetHandle()); }
};

}  // namespace ngxcore
