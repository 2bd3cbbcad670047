#pragma once
// What loading a glyph tells about it, kept with the face and scale it was
// loaded at (whichever of the face cache's sizes of that face and scale
// loaded it), so that laying out the same text again, or another text at a
// size a fit tried before, does not load (and hint) its glyphs again.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <cstdint>

typedef struct hb_font_t hb_font_t;

namespace ngxcore {

struct NxGlyphBox {
    FT_Glyph_Metrics metrics{};
    FT_BBox box{};        // control box of the loaded outline
    FT_Vector advance{};  // the slot's advance
    bool ink = false;     // the outline has contours or points
};

// The glyph as FT_Load_Glyph with these flags leaves it in the face's slot
// at the face's active size; false when it does not load. Loads under a
// transform are measured afresh each time (the box turns with them).
bool LoadGlyphBox(FT_Face face, FT_UInt index, FT_Int32 flags, NxGlyphBox& out);

// The glyphs of one run in a face at its active size, loaded with the same
// flags one after another: the face's transform and store are found once for
// the run, where LoadGlyphBox finds them for every glyph. Whatever may move
// the face to another size or transform between two loads (asking the font
// back end for a face, shaping in another face) is followed by Refresh.
class NxSizeGlyphBoxes {
public:
    NxSizeGlyphBoxes(FT_Face face, FT_Int32 flags);
    void Refresh();
    // The glyph as LoadGlyphBox gives it, or null when it does not load;
    // it stays valid until the next Load or Refresh.
    const NxGlyphBox* Load(FT_UInt index);
    // Load with the glyph's advance as Advances gives it, for glyphs whose
    // ids are known without shaping: one look into the store for both.
    const NxGlyphBox* Load(FT_UInt index, int32_t& advance);
    // SizeGlyphAdvances in the run's face, whose store is found already;
    // a null font stands for the face's own, asked for only when the store
    // lacks an advance.
    void Advances(hb_font_t* font, unsigned count, const uint32_t* glyphs, unsigned glyphStride,
                  int32_t* advances, unsigned advanceStride);

private:
    // Load with its advance for a glyph the store has not both of.
    const NxGlyphBox* LoadAnew(FT_UInt index, int32_t& advance);

    FT_Face m_face;
    FT_Int32 m_flags;
    void* m_store = nullptr;  // the size's store, when the face is untransformed
    NxGlyphBox m_loaded;      // a glyph measured without a store
};

// HarfBuzz's horizontal advances of count glyphs (read at glyphStride
// bytes apart, written at advanceStride) in the face at its active size,
// font being the face's HarfBuzz font at that size. HarfBuzz forgets the
// advances it keeps whenever its font moves to another size, which a fit
// does at every step; kept with the size, they outlast that.
void SizeGlyphAdvances(FT_Face face, hb_font_t* font, unsigned count, const uint32_t* glyphs,
                       unsigned glyphStride, int32_t* advances, unsigned advanceStride);

// What a text run takes of its face at one size, kept with the size as the
// glyphs are: every run measured in the face at that size asks the same.
struct NxSizeTextMetrics {
    bool known = false;  // filled in by the first run that asks
    long aveCharWidth = 0, maxCharWidth = 0;
    long ascent = 0, descent = 0, extLeading = 0, intLeading = 0;
    int weight = 400;
    bool italic = false;
    bool os2 = false;
    long strikeSize = 0, strikePosition = 0;
};

// The record of the face's active size (of its face and scale), or null
// when the size keeps none.
NxSizeTextMetrics* SizeTextMetrics(FT_Face face);

// What the stores of every face and scale keep is bounded in bytes: a text
// in many faces and sizes (each a fit tries) keeps a glyph per face, size
// and glyph.
// A fit of a text in five scripts keeps a few thousand; a page of Japanese
// a few thousand per size.
constexpr size_t kSizeStoreBudget = size_t(8) << 20;
// The bytes the stores keep together.
size_t SizeStoreBytes();

// Counts the sizes dropped that keep a store: a size remembered while the
// count stays the same is still alive (the face cache drops a face's sizes
// with it).
unsigned SizeStoreDrops();
// Gives the size its store, so that dropping it is counted; false when the
// size's slot for client data is someone else's.
bool KeepSizeStore(FT_Size size);

}  // namespace ngxcore
