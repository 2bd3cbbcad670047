// Glyph load results kept with their size against fresh loads of the same glyph.
#include <hb.h>

#include <vector>

#include "FreeTypeFixture.h"
#include "fonts/SizeGlyphCache.h"

#include FT_OUTLINE_H

using namespace ngxcore;
using ngxtest::Font;

namespace {

class GlyphBox : public ngxtest::FreeTypeTest {
protected:
    FT_Face Face(int64_t height, unsigned short script = 0) {
        tagLOGFONT lf = Font(u"DejaVu Sans", height);
        FT_Face face = nullptr;
        EXPECT_EQ(g_FreeType.face_requester(&lf, nullptr, &face, 720, 720, false, script, true), 0);
        return face;
    }
};

// What FT_Load_Glyph itself leaves in the slot.
NxGlyphBox Fresh(FT_Face face, FT_UInt index, FT_Int32 flags) {
    NxGlyphBox g;
    EXPECT_EQ(FT_Load_Glyph(face, index, flags), 0);
    g.metrics = face->glyph->metrics;
    FT_Outline_Get_CBox(&face->glyph->outline, &g.box);
    g.advance = face->glyph->advance;
    g.ink = face->glyph->outline.n_points > 0;
    return g;
}

void ExpectSame(const NxGlyphBox& a, const NxGlyphBox& b) {
    EXPECT_EQ(a.metrics.width, b.metrics.width);
    EXPECT_EQ(a.metrics.horiBearingY, b.metrics.horiBearingY);
    EXPECT_EQ(a.metrics.vertAdvance, b.metrics.vertAdvance);
    EXPECT_EQ(a.box.xMin, b.box.xMin);
    EXPECT_EQ(a.box.yMax, b.box.yMax);
    EXPECT_EQ(a.advance.x, b.advance.x);
    EXPECT_EQ(a.advance.y, b.advance.y);
    EXPECT_EQ(a.ink, b.ink);
}

TEST_F(GlyphBox, KeptLoadsMatchFreshOnesAtEachSizeAndUnderATurn) {
    for (const int64_t height : {-80, -240}) {
        FT_Face face = Face(height);
        ASSERT_TRUE(face);
        const FT_Int32 flags = NxFreeType::GetFreetypeFlags(face);
        for (const char32_t c : {U'H', U'g', U' '}) {
            const FT_UInt index = FT_Get_Char_Index(face, c);
            NxGlyphBox first, again;
            ASSERT_TRUE(LoadGlyphBox(face, index, flags, first));
            ASSERT_TRUE(LoadGlyphBox(face, index, flags, again));
            ExpectSame(first, Fresh(face, index, flags));
            ExpectSame(again, first);
            EXPECT_EQ(first.ink, c != U' ');
        }
    }
    // A turned face loads turned boxes, and the upright ones stay as they were.
    FT_Face face = Face(-240);
    ASSERT_TRUE(face);
    const FT_Int32 flags = NxFreeType::GetFreetypeFlags(face);
    const FT_UInt index = FT_Get_Char_Index(face, U'H');
    NxGlyphBox upright;
    ASSERT_TRUE(LoadGlyphBox(face, index, flags, upright));
    FT_Matrix quarter{0, -0x10000, 0x10000, 0};
    FT_Set_Transform(face, &quarter, nullptr);
    NxGlyphBox turned;
    ASSERT_TRUE(LoadGlyphBox(face, index, flags, turned));
    ExpectSame(turned, Fresh(face, index, flags));
    EXPECT_NE(turned.advance.y, 0);
    FT_Set_Transform(face, nullptr, nullptr);
    NxGlyphBox back;
    ASSERT_TRUE(LoadGlyphBox(face, index, flags, back));
    ExpectSame(back, upright);
    EXPECT_FALSE(LoadGlyphBox(face, FT_UInt(face->num_glyphs + 5), flags, back));
}

// The face cache opens a file once for each script a text asks its font
// for: the second face at the same size takes the first one's loads rather
// than loading (and hinting) them again, and they are its own glyphs.
TEST_F(GlyphBox, FacesOfOneFileAtOneSizeShareTheirLoads) {
    FT_Face latin = Face(-240, 0);
    ASSERT_TRUE(latin);
    const FT_Int32 flags = NxFreeType::GetFreetypeFlags(latin);
    const FT_UInt index = FT_Get_Char_Index(latin, U'g');
    NxGlyphBox first;
    ASSERT_TRUE(LoadGlyphBox(latin, index, flags, first));
    FT_Face other = Face(-240, 25);
    ASSERT_TRUE(other);
    ASSERT_NE(other, latin) << "one face for both scripts: nothing to share";
    ASSERT_STREQ(other->family_name, latin->family_name);
    const size_t before = SizeStoreBytes();
    NxGlyphBox shared;
    ASSERT_TRUE(LoadGlyphBox(other, index, flags, shared));
    EXPECT_EQ(SizeStoreBytes(), before);
    ExpectSame(shared, Fresh(other, index, flags));
    // Another size of the same face keeps its own.
    FT_Face larger = Face(-241, 25);
    ASSERT_TRUE(larger);
    NxGlyphBox grown;
    ASSERT_TRUE(LoadGlyphBox(larger, index, flags, grown));
    EXPECT_GT(SizeStoreBytes(), before);
    ExpectSame(grown, Fresh(larger, index, flags));
}

// A fit steps from size to size and back in one face: every size answers
// with HarfBuzz's advances at that size, never with those kept at another.
TEST_F(GlyphBox, KeptHarfBuzzAdvancesAreThoseOfTheirOwnSize) {
    std::vector<int32_t> small;
    for (int pass = 0; pass < 2; ++pass)
        for (const int64_t height : {-80, -240, -241}) {
            FT_Face face = Face(height);
            ASSERT_TRUE(face);
            hb_font_t* font = g_FreeType.GetHbFont(face);
            ASSERT_TRUE(font);
            std::vector<uint32_t> glyphs;
            for (const char32_t c : {U'W', U'i', U' ', U'W'}) glyphs.push_back(FT_Get_Char_Index(face, c));
            const unsigned n = static_cast<unsigned>(glyphs.size());
            std::vector<int32_t> kept(n, -1), fresh(n, -2);
            SizeGlyphAdvances(face, font, n, glyphs.data(), sizeof(uint32_t), kept.data(), sizeof(int32_t));
            hb_font_get_glyph_h_advances(font, n, glyphs.data(), sizeof(uint32_t), fresh.data(),
                                         sizeof(int32_t));
            EXPECT_EQ(kept, fresh) << "height " << height << ", pass " << pass;
            if (height == -80)
                small = kept;
            else
                EXPECT_NE(kept, small);
        }
}

}  // namespace
