#include "fonts/SizeGlyphCache.h"

#include FT_OUTLINE_H
#include <hb.h>

#include <cstring>
#include <unordered_map>

#include "fonts/NxFreeType.h"

namespace ngxcore {

namespace {

// The glyphs loaded at one size. A hinted load runs the face's hinting
// program (or the auto-hinter), which costs far more than what it tells is
// worth keeping; they hang on the size, so they go when the face cache drops it.
struct SizeGlyphs {
    struct Entry {
        NxGlyphBox glyph;
        bool boxed = false;  // box, advance and ink were measured untransformed
    };
    FT_Size_Metrics size{};
    std::unordered_map<uint64_t, Entry> glyphs;
    std::unordered_map<uint32_t, int32_t> advances;  // HarfBuzz's, by glyph
    NxSizeTextMetrics text;
};

unsigned g_sizeStoreDrops = 0;

void DropSizeGlyphs(void* object) {
    ++g_sizeStoreDrops;
    auto* size = static_cast<FT_Size>(object);
    delete static_cast<SizeGlyphs*>(size->generic.data);
    size->generic.data = nullptr;
}

bool SameScale(const FT_Size_Metrics& a, const FT_Size_Metrics& b) {
    return a.x_ppem == b.x_ppem && a.y_ppem == b.y_ppem && a.x_scale == b.x_scale && a.y_scale == b.y_scale;
}

// The store of the size, or null when the size's slot for client data is
// someone else's.
inline SizeGlyphs* AttachStore(FT_Size size) {
    if (!size || (size->generic.data != nullptr && size->generic.finalizer != DropSizeGlyphs)) return nullptr;
    if (!size->generic.data) {
        size->generic.data = new SizeGlyphs;
        size->generic.finalizer = DropSizeGlyphs;
    }
    return static_cast<SizeGlyphs*>(size->generic.data);
}

// The store of the face's active size, emptied when the size was scaled
// anew since it was filled.
inline SizeGlyphs* StoreOf(FT_Face face) {
    SizeGlyphs* store = AttachStore(face->size);
    if (!store) return nullptr;
    if (!SameScale(store->size, face->size->metrics)) {
        store->glyphs.clear();
        store->advances.clear();
        store->text = NxSizeTextMetrics{};
        store->size = face->size->metrics;
    }
    return store;
}

inline bool Untransformed(FT_Face face) {
    FT_Matrix m{};
    FT_Vector delta{};
    FT_Get_Transform(face, &m, &delta);
    return m.xx == 0x10000 && m.yy == 0x10000 && m.xy == 0 && m.yx == 0 && delta.x == 0 && delta.y == 0;
}

uint64_t KeyOf(FT_UInt index, FT_Int32 flags) {
    return (uint64_t(uint32_t(flags)) << 32) | index;
}

}  // namespace

bool LoadGlyphBox(FT_Face face, FT_UInt index, FT_Int32 flags, NxGlyphBox& out) {
    if (!face) return false;
    const bool untransformed = Untransformed(face);
    SizeGlyphs* store = untransformed ? StoreOf(face) : nullptr;
    const uint64_t key = KeyOf(index, flags);
    if (store)
        if (const auto it = store->glyphs.find(key); it != store->glyphs.end() && it->second.boxed) {
            out = it->second.glyph;
            return true;
        }
    if (FT_Load_Glyph(face, index, flags) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    out.metrics = slot->metrics;
    FT_Outline_Get_CBox(&slot->outline, &out.box);
    out.advance = slot->advance;
    out.ink = slot->outline.n_contours > 0 || slot->outline.n_points > 0;
    if (store) store->glyphs[key] = SizeGlyphs::Entry{out, true};
    return true;
}

NxSizeGlyphBoxes::NxSizeGlyphBoxes(FT_Face face, FT_Int32 flags) : m_face(face), m_flags(flags) {
    Refresh();
}

void NxSizeGlyphBoxes::Refresh() {
    m_store = m_face && Untransformed(m_face) ? StoreOf(m_face) : nullptr;
}

const NxGlyphBox* NxSizeGlyphBoxes::Load(FT_UInt index) {
    if (auto* store = static_cast<SizeGlyphs*>(m_store))
        if (const auto it = store->glyphs.find(KeyOf(index, m_flags));
            it != store->glyphs.end() && it->second.boxed)
            return &it->second.glyph;
    return LoadGlyphBox(m_face, index, m_flags, m_loaded) ? &m_loaded : nullptr;
}

bool NxFreeType::GlyphMetrics(FT_Face face, FT_UInt index, FT_Int32 flags, FT_Glyph_Metrics& out) {
    if (!face) return false;
    SizeGlyphs* store = StoreOf(face);
    const uint64_t key = KeyOf(index, flags);
    if (store)
        if (const auto it = store->glyphs.find(key); it != store->glyphs.end()) {
            out = it->second.glyph.metrics;
            return true;
        }
    if (FT_Load_Glyph(face, index, flags) != 0) return false;
    out = face->glyph->metrics;
    if (store) {
        SizeGlyphs::Entry entry;
        entry.glyph.metrics = out;
        store->glyphs.emplace(key, entry);
    }
    return true;
}

void SizeGlyphAdvances(FT_Face face, hb_font_t* font, unsigned count, const uint32_t* glyphs,
                       unsigned glyphStride, int32_t* advances, unsigned advanceStride) {
    // Under a transform HarfBuzz scales the advances by it, so they are
    // asked afresh, as the glyph boxes are.
    SizeGlyphs* store = face && Untransformed(face) ? StoreOf(face) : nullptr;
    if (!store) {
        hb_font_get_glyph_h_advances(font, count, glyphs, glyphStride, advances, advanceStride);
        return;
    }
    const auto* from = reinterpret_cast<const unsigned char*>(glyphs);
    auto* to = reinterpret_cast<unsigned char*>(advances);
    for (unsigned i = 0; i < count; ++i, from += glyphStride, to += advanceStride) {
        uint32_t glyph = 0;
        std::memcpy(&glyph, from, sizeof glyph);
        const auto [it, fresh] = store->advances.try_emplace(glyph, 0);
        if (fresh) it->second = hb_font_get_glyph_h_advance(font, glyph);
        std::memcpy(to, &it->second, sizeof(int32_t));
    }
}

NxSizeTextMetrics* SizeTextMetrics(FT_Face face) {
    SizeGlyphs* store = face ? StoreOf(face) : nullptr;
    return store ? &store->text : nullptr;
}

unsigned SizeStoreDrops() {
    return g_sizeStoreDrops;
}

bool KeepSizeStore(FT_Size size) {
    return AttachStore(size) != nullptr;
}

}  // namespace ngxcore
