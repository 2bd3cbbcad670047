#pragma once
// The platform font: only a font description; faces and glyphs come from
// the font back end when text is measured or drawn.
#include "gdi/NxFontBase.h"

namespace ngxcore {

class NxFontIOS : public NxFontBase {
public:
    bool CreateFontIndirect(tagLOGFONT* font) override;
    bool CreateFont(int height, int width, int escapement, int orientation, int weight, unsigned char italic,
                    unsigned char underline, unsigned char strikeOut, unsigned char charSet,
                    unsigned char outPrecision, unsigned char clipPrecision, unsigned char quality,
                    unsigned char pitchAndFamily, const char16_t* faceName) override;
    bool GetLogFont(tagLOGFONT* font) override;

private:
    tagLOGFONT font_{};
};

}  // namespace ngxcore
