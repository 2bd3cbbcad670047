// The measurements of a canvas's current font.
#include "canvas/NxCanvasBase.h"
#include "fonts/NxFreeType.h"
#include "gdi/NxFontBase.h"

namespace ngxcore {

namespace {

// Measures with the font a canvas currently holds: CurrentFont copies out that font's request, and
// the overloads that take a request do the work. A null canvas or one without a font gives false,
// an empty extent or an aspect of 1.0. GetGlypthIndex ignores its canvas and uses the request
// passed in.
bool CurrentFont(NxCanvasBase* canvas, tagLOGFONT& lf) {
    NxFontBase* font = canvas ? canvas->GetCurrentFont() : nullptr;
    return font && font->GetLogFont(&lf);
}

}  // namespace

// A request passed in lf wins, and the canvas is then not consulted.
bool NxFreeType::GetTextMetric(NxCanvasBase* canvas, const tagLOGFONT* lf, tagTEXTMETRIC* tm, bool flag) {
    if (lf) return GetTextMetric(*lf, tm, flag);
    tagLOGFONT current{};
    return CurrentFont(canvas, current) && GetTextMetric(current, tm, flag);
}

CSize NxFreeType::GetTextExtent(NxCanvasBase* canvas, const std::u16string& text) {
    tagLOGFONT current{};
    return CurrentFont(canvas, current) ? GetTextExtent(current, text) : CSize(0, 0);
}

bool NxFreeType::GetCharABCWidths(NxCanvasBase* canvas, unsigned int first, unsigned int last, _ABC* abc,
                                  bool flag) {
    tagLOGFONT current{};
    return CurrentFont(canvas, current) && GetCharABCWidths(current, first, last, abc, flag);
}

double NxFreeType::GetAspect(NxCanvasBase* canvas, bool flag) {
    tagLOGFONT current{};
    return CurrentFont(canvas, current) ? GetAspect(current, flag) : 1.0;
}

bool NxFreeType::GetGlypthIndex(NxCanvasBase*, tagLOGFONT& lf, std::u16string text, std::u16string& glyphs,
                                bool flag, int* height) {
    FT_Face face = MeasureFace(lf, flag);
    if (!face) return false;
    // Glyph numbers are appended to what glyphs already holds, one per UTF-16 unit, cut to 16
    // bits.
    for (const char16_t unit : text) glyphs.push_back(static_cast<char16_t>(GlyphIndex(face, unit)));
    if (height) *height = lf.lfHeight < 0 ? static_cast<int>(-lf.lfHeight) : face->size->metrics.y_ppem;
    return true;
}

}  // namespace ngxcore
