#include "fonts/SizeGlyphCache.h"

#include FT_OUTLINE_H
#include <hb.h>

#include <cstring>
#include <string>
#include <unordered_map>

#include "fonts/KeptBytes.h"
#include "fonts/NxFreeType.h"

namespace ngxcore {

namespace {

// The glyphs loaded at one scale of one face. A hinted load runs the face's
// hinting program (or the auto-hinter), which costs far more than what it
// tells is worth keeping. A store is the face's at the scale, not one
// size's: the face cache opens a font file once per face record (each
// script and option a text asks its font for), and sizes each record on its
// own, so a fit of a text in several scripts makes the same scale of one
// file several times over, and every such size takes the store's glyphs.
// The store outlives its last size while its glyphs fit the budget: the
// face cache keeps a few hundred sizes, and a fit comes back to the sizes
// it tried, in another record or after the size was dropped.
struct SizeGlyphs {
    struct Entry {
        NxGlyphBox glyph;
        // HarfBuzz's advance, as advances holds it: kept beside the box too
        // (in what was padding), for runs that ask for both a glyph at a time.
        int32_t hbAdvance = 0;
        bool boxed = false;  // box, advance and ink were measured untransformed
        bool advanced = false;  // hbAdvance is known
    };
    FT_Size_Metrics size{};
    std::unordered_map<uint64_t, Entry> glyphs;
    std::unordered_map<uint32_t, int32_t> advances;  // HarfBuzz's, by glyph
    NxSizeTextMetrics text;
    size_t bytes = 0;
    SizeGlyphs *older = nullptr, *newer = nullptr;  // every store, the least recently sized first
    std::string key;                                // the face and scale it is kept under
    int sizes = 0;                                  // the sizes that take it now
};

constexpr size_t kGlyphBytes = kKeptNodeBytes + sizeof(uint64_t) + sizeof(SizeGlyphs::Entry);
constexpr size_t kAdvanceBytes = kKeptNodeBytes + sizeof(uint32_t) + sizeof(int32_t);
// A store no size takes costs its record and key besides its glyphs.
constexpr size_t kAsideBytes = kKeptNodeBytes + sizeof(SizeGlyphs) + 2 * sizeof(std::string) + 128;

// The stores of every face and scale and what they keep together. The face
// cache is process-wide and used from one thread at a time, as these are.
SizeGlyphs* g_oldest = nullptr;
SizeGlyphs* g_newest = nullptr;
size_t g_storeBytes = 0;
unsigned g_sizeStoreDrops = 0;
std::unordered_map<std::string, SizeGlyphs*>& Stores() {
    static auto* stores = new std::unordered_map<std::string, SizeGlyphs*>;  // outlives the face cache
    return *stores;
}

void Unlink(SizeGlyphs& store) {
    (store.older ? store.older->newer : g_oldest) = store.newer;
    (store.newer ? store.newer->older : g_newest) = store.older;
    store.older = store.newer = nullptr;
}

void LinkNewest(SizeGlyphs& store) {
    store.older = g_newest;
    (g_newest ? g_newest->newer : g_oldest) = &store;
    g_newest = &store;
}

void Delete(SizeGlyphs& store) {
    g_storeBytes -= store.bytes;
    Stores().erase(store.key);
    Unlink(store);
    delete &store;
}

// Lets go of a store's glyphs; one that no size takes goes whole.
void EmptyStore(SizeGlyphs& store) {
    if (store.sizes == 0) return Delete(store);
    store.glyphs.clear();
    store.advances.clear();
    g_storeBytes -= store.bytes;
    store.bytes = 0;
}

// Makes room for bytes more in store within the budget: the other stores
// give up their glyphs first, the least recently sized first, then the
// store itself starts over. What a caller holds of a store stays valid
// until its next load, and a load that makes room holds nothing else.
void Charge(SizeGlyphs& store, size_t bytes) {
    for (SizeGlyphs* s = g_oldest; s && g_storeBytes + bytes > kSizeStoreBudget;) {
        SizeGlyphs* next = s->newer;
        if (s != &store) EmptyStore(*s);
        s = next;
    }
    if (g_storeBytes + bytes > kSizeStoreBudget) EmptyStore(store);
    store.bytes += bytes;
    g_storeBytes += bytes;
}

// What a sized face's glyphs are kept under: the face, as the shaping's
// glyphs tell faces apart and with the size of its file, and the scale.
std::string StoreKey(FT_Size size) {
    const FT_Face f = size->face;
    const FT_Size_Metrics& m = size->metrics;
    const long fields[] = {f->num_glyphs,
                           f->face_index,
                           f->units_per_EM,
                           f->face_flags,
                           f->stream ? static_cast<long>(f->stream->size) : 0,
                           m.x_ppem,
                           m.y_ppem,
                           m.x_scale,
                           m.y_scale};
    std::string key(reinterpret_cast<const char*>(fields), sizeof fields);
    key += f->family_name ? f->family_name : "";
    key += '\0';
    key += f->style_name ? f->style_name : "";
    return key;
}

// A size stops taking its store; the store stays for the sizes made again at
// its scale while it keeps glyphs and the budget has room for its record.
void Release(SizeGlyphs& store, bool faceWhole) {
    if (--store.sizes > 0) return;
    if (store.bytes == 0 || !faceWhole || g_storeBytes + kAsideBytes > kSizeStoreBudget) return Delete(store);
    store.bytes += kAsideBytes;
    g_storeBytes += kAsideBytes;
}

void DropSizeGlyphs(void* object) {
    ++g_sizeStoreDrops;
    auto* size = static_cast<FT_Size>(object);
    auto* store = static_cast<SizeGlyphs*>(size->generic.data);
    size->generic.data = nullptr;
    // The face is still whole while its sizes go.
    if (store) Release(*store, size->face != nullptr);
}

bool SameScale(const FT_Size_Metrics& a, const FT_Size_Metrics& b) {
    return a.x_ppem == b.x_ppem && a.y_ppem == b.y_ppem && a.x_scale == b.x_scale && a.y_scale == b.y_scale;
}

// Gives the size the store of its face and scale, made when there is none.
SizeGlyphs* Take(FT_Size size) {
    std::string key = StoreKey(size);
    auto& stores = Stores();
    SizeGlyphs* store = nullptr;
    if (const auto it = stores.find(key); it != stores.end()) {
        store = it->second;
        if (store->sizes == 0) {
            store->bytes -= kAsideBytes;
            g_storeBytes -= kAsideBytes;
        }
        Unlink(*store);
    } else {
        store = new SizeGlyphs;
        store->size = size->metrics;
        store->key = key;
        stores.emplace(std::move(key), store);
    }
    LinkNewest(*store);
    ++store->sizes;
    size->generic.data = store;
    size->generic.finalizer = DropSizeGlyphs;
    return store;
}

// The store of the size, or null when the size's slot for client data is
// someone else's.
inline SizeGlyphs* AttachStore(FT_Size size) {
    if (!size || (size->generic.data != nullptr && size->generic.finalizer != DropSizeGlyphs)) return nullptr;
    if (!size->generic.data) return Take(size);
    return static_cast<SizeGlyphs*>(size->generic.data);
}

// The store of the face's active size, that of its new scale when the size
// was scaled anew since it took one.
inline SizeGlyphs* StoreOf(FT_Face face) {
    SizeGlyphs* store = AttachStore(face->size);
    if (!store || SameScale(store->size, face->size->metrics)) return store;
    face->size->generic.data = nullptr;
    Release(*store, true);
    return Take(face->size);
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
    if (store) {
        // A glyph measured by GlyphMetrics alone is boxed in its place.
        auto it = store->glyphs.find(key);
        if (it == store->glyphs.end()) {
            Charge(*store, kGlyphBytes);
            it = store->glyphs.emplace(key, SizeGlyphs::Entry{}).first;
        }
        it->second = SizeGlyphs::Entry{.glyph = out, .boxed = true};
    }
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
        Charge(*store, kGlyphBytes);
        store->glyphs.emplace(key, entry);
    }
    return true;
}

namespace {

// The advances from the store, or from HarfBuzz where there is none. Without
// a font the face's is asked for at the first advance the store lacks.
void StoreAdvances(SizeGlyphs* store, FT_Face face, hb_font_t* font, unsigned count, const uint32_t* glyphs,
                   unsigned glyphStride, int32_t* advances, unsigned advanceStride) {
    auto hbFont = [&font, face] { return font ? font : (font = g_FreeType.GetHbFont(face)); };
    if (!store) {
        hb_font_get_glyph_h_advances(hbFont(), count, glyphs, glyphStride, advances, advanceStride);
        return;
    }
    const auto* from = reinterpret_cast<const unsigned char*>(glyphs);
    auto* to = reinterpret_cast<unsigned char*>(advances);
    for (unsigned i = 0; i < count; ++i, from += glyphStride, to += advanceStride) {
        uint32_t glyph = 0;
        std::memcpy(&glyph, from, sizeof glyph);
        auto it = store->advances.find(glyph);
        if (it == store->advances.end()) {
            Charge(*store, kAdvanceBytes);
            it = store->advances.emplace(glyph, hb_font_get_glyph_h_advance(hbFont(), glyph)).first;
        }
        std::memcpy(to, &it->second, sizeof(int32_t));
    }
}

}  // namespace

const NxGlyphBox* NxSizeGlyphBoxes::Load(FT_UInt index, int32_t& advance) {
    // Asked for every glyph of a plain run at every size a fit tries, and
    // nearly always found: the look into the store is all this keeps, so
    // that it saves and restores no more than that look needs.
    if (auto* store = static_cast<SizeGlyphs*>(m_store))
        if (const auto it = store->glyphs.find(KeyOf(index, m_flags));
            it != store->glyphs.end() && it->second.boxed && it->second.advanced) {
            advance = it->second.hbAdvance;
            return &it->second.glyph;
        }
    return LoadAnew(index, advance);
}

[[gnu::noinline]] const NxGlyphBox* NxSizeGlyphBoxes::LoadAnew(FT_UInt index, int32_t& advance) {
    auto* store = static_cast<SizeGlyphs*>(m_store);
    const uint64_t key = KeyOf(index, m_flags);
    // In the order Advances and Load ask: a glyph is loaded into the store
    // after its advance is.
    const uint32_t glyph = index;
    StoreAdvances(store, m_face, nullptr, 1, &glyph, sizeof glyph, &advance, sizeof advance);
    const NxGlyphBox* box = Load(index);
    if (box && store)
        if (const auto it = store->glyphs.find(key); it != store->glyphs.end() && it->second.boxed) {
            it->second.hbAdvance = advance;
            it->second.advanced = true;
        }
    return box;
}

void SizeGlyphAdvances(FT_Face face, hb_font_t* font, unsigned count, const uint32_t* glyphs,
                       unsigned glyphStride, int32_t* advances, unsigned advanceStride) {
    // Under a transform HarfBuzz scales the advances by it, so they are
    // asked afresh, as the glyph boxes are.
    StoreAdvances(face && Untransformed(face) ? StoreOf(face) : nullptr, face, font, count, glyphs,
                  glyphStride, advances, advanceStride);
}

void NxSizeGlyphBoxes::Advances(hb_font_t* font, unsigned count, const uint32_t* glyphs, unsigned glyphStride,
                                int32_t* advances, unsigned advanceStride) {
    StoreAdvances(static_cast<SizeGlyphs*>(m_store), m_face, font, count, glyphs, glyphStride, advances,
                  advanceStride);
}

NxSizeTextMetrics* SizeTextMetrics(FT_Face face) {
    SizeGlyphs* store = face ? StoreOf(face) : nullptr;
    return store ? &store->text : nullptr;
}

size_t SizeStoreBytes() {
    return g_storeBytes;
}

unsigned SizeStoreDrops() {
    return g_sizeStoreDrops;
}

bool KeepSizeStore(FT_Size size) {
    return AttachStore(size) != nullptr;
}

}  // namespace ngxcore
