// Text metrics, extents and ABC widths against plain FreeType and HarfBuzz.
#include <fontconfig/fontconfig.h>
#include <hb-ft.h>
#include <hb.h>

#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <tuple>

#include "FreeTypeFixture.h"

using namespace ngxcore;
using ngxtest::Font;

namespace {

// The tests compare the engine's measures with plain FreeType and HarfBuzz, or with values worked
// out from the font's own units. The engine measures at 720 units an inch, so height -240 is an em
// of 24 points.
class Metrics : public ngxtest::FreeTypeTest {};

// Resolves a family to a font file and the face index within it, which matters for collections.
// FcFontMatch gives the nearest face when the family is missing, so a path does not prove that the
// family is installed.
std::string FontFile(const char* family, int& index) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* file = nullptr;
    std::string path;
    // The file name belongs to the match and has to be copied before the match is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = (const char*)file;
    index = 0;
    if (match) FcPatternGetInteger(match, FC_INDEX, 0, &index);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return path;
}

// The shaped width of text in pixels at `dpi`, by plain FreeType and HarfBuzz.
double HarfBuzzWidth(const char* family, const std::u16string& text, int points, int dpi) {
    int index = 0;
    const std::string file = FontFile(family, index);
    FT_Library lib = nullptr;
    FT_Init_FreeType(&lib);
    FT_Face face = nullptr;
    // No width is negative, so -1 fails the caller's check that the reference is above 0.
    if (FT_New_Face(lib, file.c_str(), index, &face) != 0) return -1;
    // A width of 0 means the same as the height. 24 points are 1536 in 26.6, and at 300 dpi they
    // make 100 pixels per em.
    FT_Set_Char_Size(face, 0, points * 64, dpi, dpi);
    hb_font_t* font = hb_ft_font_create(face, nullptr);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), int(text.size()), 0,
                        int(text.size()));
    // Sets direction, script and language from the text. Shaping needs the direction, and the
    // Arabic and Devanagari samples need their script for joined and reordered forms.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    double width = 0;
    // Advances from an hb-ft font are in 26.6, so 64 make a pixel.
    for (unsigned i = 0; i < count; ++i) width += pos[i].x_advance / 64.0;
    hb_buffer_destroy(buffer);
    // The HarfBuzz font was created without a destroy callback and holds no claim on the face, so
    // it has to go first, then the face, then the library.
    hb_font_destroy(font);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return width;
}

TEST_F(Metrics, ExtentsMatchHarfBuzzAdvancesAt300Dpi) {
    struct Sample {
        const char* family;
        const char16_t* face;
        std::u16string text;
    };
    const Sample samples[] = {
        {"DejaVu Sans", u"DejaVu Sans", u"Hello, Label 123"},
        {"Noto Sans Arabic", u"Noto Sans Arabic", u"مرحبا بالعالم"},
        {"Noto Sans Devanagari", u"Noto Sans Devanagari", u"नमस्ते दुनिया"},
    };
    for (const Sample& s : samples) {
        tagLOGFONT lf = Font(s.face, -240);  // 24 pt
        const double reference = HarfBuzzWidth(s.family, s.text, 24, 300);
        ASSERT_GT(reference, 0) << s.family;
        // Logical units are tenths of a point: 720 a inch.
        const CSize shaped = NxFreeType::GetAdvance(&lf, s.text, nullptr, nullptr);
        // Converts 720 units an inch to pixels at 300 dpi: an em of 240 units becomes 100 pixels.
        // The tolerance is one such pixel.
        EXPECT_NEAR(shaped.cx * 300.0 / 720.0, reference, 1.0) << s.family;
    }
    // Latin needs no shaping: the unit-by-unit extent agrees as well.
    NxFreeType ft;
    const std::u16string latin = u"Hello, Label 123";
    const CSize extent = ft.GetTextExtent(Font(u"DejaVu Sans", -240), latin);
    EXPECT_NEAR(extent.cx * 300.0 / 720.0, HarfBuzzWidth("DejaVu Sans", latin, 24, 300), 1.0);
    EXPECT_GT(extent.cy, 240);
}

TEST_F(Metrics, AFaceNameFillingItsArrayIsMeasuredAsItsFirst31Units) {
    // No terminator in the 32 units: the name is read up to them and no further.
    tagLOGFONT full = Font(u"DejaVu Sans", -240);
    for (char16_t& c : full.lfFaceName) c = u'Q';
    tagLOGFONT cut = full;
    // The copy holds 31 letters and a terminator, the longest name that fits, so both fonts should
    // be read as the same name.
    cut.lfFaceName[31] = 0;
    int ascent = 0, descent = 0, cutAscent = 0, cutDescent = 0;
    const CSize measured = NxFreeType::GetAdvance(&full, u"Label", &ascent, &descent);
    const CSize reference = NxFreeType::GetAdvance(&cut, u"Label", &cutAscent, &cutDescent);
    EXPECT_GT(measured.cx, 0) << "the missing family is measured in its substitute";
    EXPECT_EQ(measured.cx, reference.cx);
    EXPECT_EQ(ascent, cutAscent);
    _GLYPHMETRICS gm{};
    EXPECT_TRUE(NxFreeType::GetGlyphData(&full, gm, u"L", 0, 0, false));
}

TEST_F(Metrics, TextMetricsOfFixedAndProportionalFaces) {
    NxFreeType ft;
    tagTEXTMETRIC mono, sans;
    ASSERT_TRUE(ft.GetTextMetric(Font(u"DejaVu Sans Mono", -240), &mono, false));
    ASSERT_TRUE(ft.GetTextMetric(Font(u"DejaVu Sans", -240), &sans, false));
    // The low pitch bit has the Windows sense: set for variable pitch, clear for fixed.
    EXPECT_EQ(mono.tmPitchAndFamily, 0);
    EXPECT_EQ(sans.tmPitchAndFamily, 1);
    EXPECT_EQ(sans.tmDigitizedAspectX, 96);
    EXPECT_EQ(sans.tmHeight, sans.tmAscent + sans.tmDescent);
    EXPECT_EQ(sans.tmWeight, 400);
    // DejaVu's Windows metrics: 1901 + 483 units of 2048 at 240 pixels.
    EXPECT_NEAR(sans.tmAscent, 1901.0 * 240 / 2048, 1);
    EXPECT_NEAR(sans.tmDescent, 483.0 * 240 / 2048, 1);
    // Ascent and descent together are about 279 pixels (2384 units of 2048 at 240), so about 39
    // lie beyond the em.
    EXPECT_EQ(sans.tmInternalLeading, sans.tmAscent + sans.tmDescent - 240);
    tagTEXTMETRIC untouched{};
    // Unlike GetAdvance, this call takes no substitute: an unknown family fails and leaves the
    // structure as it was.
    EXPECT_FALSE(ft.GetTextMetric(Font(u"No Such Family"), &untouched, false));
    EXPECT_EQ(untouched.tmHeight, 0);
}

TEST_F(Metrics, SyntheticBoldWidensAFaceWithoutABoldStyle) {
    NxFreeType ft;
    const std::u16string text = u"Wide text";
    // This family has a regular style only.
    const CSize regular = ft.GetTextExtent(Font(u"DejaVu Math TeX Gyre", -240, 400), text);
    // 500 is not far enough from the regular face to be emboldened, so its extent must equal that
    // of 400; 700 is.
    const CSize medium = ft.GetTextExtent(Font(u"DejaVu Math TeX Gyre", -240, 500), text);
    const CSize bold = ft.GetTextExtent(Font(u"DejaVu Math TeX Gyre", -240, 700), text);
    ASSERT_GT(regular.cx, 0);
    EXPECT_EQ(medium.cx, regular.cx);
    EXPECT_GT(bold.cx, regular.cx);
}

TEST_F(Metrics, AbcWidthsAndHeights) {
    NxFreeType ft;
    _ABC abc[2] = {};
    const tagLOGFONT lf = Font(u"DejaVu Sans", -240);
    // A range whose first character is after its last succeeds and writes nothing, so the zeroed
    // entry stays.
    EXPECT_TRUE(ft.GetCharABCWidths(lf, 'B', 'A', abc, false));
    EXPECT_EQ(abc[0].abcB, 0u);
    ASSERT_TRUE(ft.GetCharABCWidths(lf, 'H', 'H', abc, false));
    EXPECT_GT(abc[0].abcB, 0u);
    // A range of one character fills one entry and leaves the next alone.
    EXPECT_EQ(abc[1].abcB, 0u);
    // Metrics kept from an earlier measure answer only at the size they were measured at.
    _ABC big{}, again{};
    ASSERT_TRUE(ft.GetCharABCWidths(Font(u"DejaVu Sans", -480), 'H', 'H', &big, false));
    ASSERT_TRUE(ft.GetCharABCWidths(lf, 'H', 'H', &again, false));
    // Each width is rounded on its own, so twice the size gives twice the width only to within 2.
    EXPECT_NEAR(int(big.abcB), 2 * int(abc[0].abcB), 2);
    EXPECT_EQ(std::tuple(again.abcA, again.abcB, again.abcC), std::tuple(abc[0].abcA, abc[0].abcB, abc[0].abcC));
    // The parts add up to the advance.
    FT_Face face = nullptr;
    tagLOGFONT copy = lf;
    ASSERT_EQ(ft.face_requester(&copy, nullptr, &face, 720, 720, false, 25, false), 0);
    FT_Load_Char(face, 'H', 0x208);
    // abcB is unsigned while the side bearings can be negative, so it is cast to keep the sum
    // signed.
    EXPECT_NEAR(abc[0].abcA + int(abc[0].abcB) + abc[0].abcC, face->glyph->metrics.horiAdvance / 64.0, 1);

    // A negative height is the em height itself, returned without its sign.
    EXPECT_EQ(NxFreeType::GetRealFontHeight(&lf, face), 240);
    tagLOGFONT cell = Font(u"DejaVu Sans", 120);
    // A positive height is the cell height, ascent plus descent, and is scaled to the em with
    // rounding: 120 * 2048 / 2384 gives 103.
    EXPECT_EQ(NxFreeType::GetRealFontHeight(&cell, face), (120 * 2048 + (1901 + 483) / 2) / (1901 + 483));
    // The field is unsigned but holds a signed value: 65526 is read as -10, and the descent is
    // returned as positive.
    EXPECT_EQ(NxFreeType::GetWinDescent(static_cast<unsigned short>(-10)), 10);
    EXPECT_DOUBLE_EQ(ft.GetAspect(lf, false), 0.0);

    std::u16string glyphs;
    int height = 0;
    tagLOGFONT indexed = lf;
    ASSERT_TRUE(ft.GetGlypthIndex(nullptr, indexed, u"AB", glyphs, false, &height));
    ASSERT_EQ(glyphs.size(), 2u);
    // The string holds glyph indices, one per character, in place of text.
    EXPECT_EQ(glyphs[1], FT_Get_Char_Index(face, 'B'));
    EXPECT_EQ(height, 240);
    EXPECT_DOUBLE_EQ(ft.GetAspect(Font(u"No Such Family"), false), 1.0);
}

}  // namespace
