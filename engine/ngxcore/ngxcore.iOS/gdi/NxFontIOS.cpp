/*
 * Stores a font description in one tagLOGFONT, filled either from a whole record or field by
 * field, and hands out copies of it. The values are kept as given, with no range checks.
 */
#include "gdi/NxFontIOS.h"

#include "base/StringU16.h"

namespace ngxcore {

bool NxFontIOS::CreateFontIndirect(tagLOGFONT* font) {
    if (!font) return false;
    font_ = *font;
    return true;
}

bool NxFontIOS::CreateFont(int height, int width, int escapement, int orientation, int weight,
                           unsigned char italic, unsigned char underline, unsigned char strikeOut,
                           unsigned char charSet, unsigned char outPrecision, unsigned char clipPrecision,
                           unsigned char quality, unsigned char pitchAndFamily, const char16_t* faceName) {
    font_.lfHeight = height;
    font_.lfWidth = width;
    font_.lfEscapement = escapement;
    font_.lfOrientation = orientation;
    font_.lfWeight = weight;
    font_.lfItalic = italic;
    font_.lfUnderline = underline;
    font_.lfStrikeOut = strikeOut;
    font_.lfCharSet = charSet;
    font_.lfOutPrecision = outPrecision;
    font_.lfClipPrecision = clipPrecision;
    font_.lfQuality = quality;
    font_.lfPitchAndFamily = pitchAndFamily;
    // Cleared first, so a null faceName leaves an empty name and not the one of an earlier font.
    font_.lfFaceName[0] = 0;
    // The limit of 32 counts char16_t units, not bytes.
    if (faceName) strcpy_u16(font_.lfFaceName, 32, faceName);
    return true;
}

bool NxFontIOS::GetLogFont(tagLOGFONT* font) {
    if (!font) return false;
    *font = font_;
    return true;
}

}  // namespace ngxcore
