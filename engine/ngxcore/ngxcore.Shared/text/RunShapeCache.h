#pragma once
// The shaping of text objects' runs, kept for their layouts to come: a fit
// lays the same runs out at a size again (the step back after the text
// overflowed, the layout that follows a move, every keystroke), the texts
// of a label share their words and their fits the sizes they try, and a run
// of the same units in the same font shapes to the same glyphs.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "text/NxString.h"

namespace ngxcore {

class CRunShapeCache {
public:
    // What one cache keeps is bounded in bytes, and so is what all of them
    // keep together: a text typed long keys every keystroke's layout by a
    // run that holds the whole paragraph, and a fit keeps one shaping per
    // size it tries. The texts of a label lay out with one cache, which
    // may hold what their caches of their own held together: the fits of
    // ten texts in one label keep every size they try.
    static constexpr size_t kBudget = size_t(16) << 20;
    // Of which the glyphs taken again at another size, and the runs met.
    static constexpr size_t kGlyphsBudget = kBudget / 4;
    // Every object's cache together: a label's other objects give up what
    // they kept, those laid out longest ago first.
    static constexpr size_t kTotalBudget = size_t(16) << 20;

    CRunShapeCache();
    ~CRunShapeCache();
    CRunShapeCache(const CRunShapeCache&) = delete;
    CRunShapeCache& operator=(const CRunShapeCache&) = delete;

    // The bytes the cache keeps (its shapings, glyphs and runs met; the
    // items of its one text are the size of the text).
    size_t Bytes() const { return m_nEntryBytes + m_nGlyphBytes; }
    // The same of every object's cache.
    static size_t TotalBytes();

    // The shaping of a run measured without a canvas, or null. A key is
    // long (the font and the run's units), so its hash is taken once by the
    // caller for the look-up and the store after it.
    static size_t KeyHash(std::string_view key);
    const CNxString::ShapeOutputs* Find(std::string_view key, size_t hash) const {
        return Find(key, {}, hash);
    }
    // The same for the key head followed by tail: a run found again is
    // looked up by its font and script and by its units where they are,
    // not put together into a key first.
    const CNxString::ShapeOutputs* Find(std::string_view head, std::string_view tail, size_t hash) const;
    // Find of the key head, middle and tail, made part of the measuring of
    // every run, where it is defined: a run's key is its font, its script
    // and its units, each where it is.
    inline const CNxString::ShapeOutputs* FindInPlace(std::string_view head, std::string_view middle,
                                                      std::string_view tail, size_t hash) const;
    void Store(std::string&& key, size_t hash, CNxString::ShapeOutputs&& outputs);
    // A layout looks up one run after another, and each look-up waits on
    // memory for the slot and then for the shaping it points at. The runs
    // ahead are brought near in those steps, one step a run, while the run
    // at hand is measured; the slot of a run must be near before its
    // shaping is asked for.
    enum class Stage { Slot, Entry };
    void Prefetch(size_t hash, Stage stage) const;
    void Clear();

    // The scale HarfBuzz placed a run's glyphs at, and the size of the face
    // it read their advances from.
    struct Scale {
        int x = 0, y = 0;
        unsigned ppemX = 0, ppemY = 0;
        float ptem = 0;
        long faceX = 0, faceY = 0;
        unsigned facePpemX = 0, facePpemY = 0;
        bool operator==(const Scale&) const = default;
    };
    // The glyphs HarfBuzz chose for a run's units in one face. Its choice
    // does not depend on the size, and where the face moved none of them
    // from its advance, nor would at any size, another size of the fit
    // takes these glyphs with that size's advances instead of shaping again.
    struct Glyphs {
        // False where the face moved a glyph: the run is shaped at every
        // size, and not asked about again.
        bool reusable = false;
        std::vector<uint32_t> id, cluster, flags;
        // The face's pair positioning that moved a glyph's advance, in the
        // face's units: the glyph and the value, one entry for each time a
        // pair moved it, in the glyphs' order. Each size scales every value
        // as HarfBuzz's positioning does and adds it to the glyph's advance.
        std::vector<std::pair<uint32_t, int32_t>> kerning;
        // What tells the face apart from one that later took its place.
        std::string family, style;
        long count = 0;
        int upem = 0;
        // The scale they were placed at, for a face of fixed sizes (colour
        // emoji in strikes): such a face takes them again only at the same
        // scale, which it keeps at every size a fit tries.
        Scale scale;
    };
    const Glyphs* FindGlyphs(const std::string& key) const;
    void StoreGlyphs(std::string key, Glyphs glyphs);
    bool HasGlyphs() const { return !m_glyphs.empty(); }
    // Most runs are shaped at one size only, and are not asked about: a
    // run is looked at once it comes back at a second size. Whether it was
    // met before is known by a hash of its key; two keys of one hash only
    // make a run be looked at early.
    bool MetBefore(size_t hash);
    // A text fitted to its frame comes back at size after size: its runs
    // are looked at from the first size on, rather than shaped twice.
    void ExpectSizes(bool expect) { m_bSizesAhead = expect; }
    bool SizesAhead() const { return m_bSizesAhead; }

    // The bidirectional levels and scripts of a text's characters, which
    // depend on its units and paragraph direction alone: a fit lays the
    // same text out at one size after another.
    struct Items {
        std::u16string text;
        bool rtl = false;
        int32_t wide = 0;  // the script wide characters take
        std::vector<uint8_t> levels;
        std::vector<int> scripts;
    };
    const Items* FindItems(const std::u16string& text, bool rtl, int32_t wide) const {
        return SameUnits(m_items.text, text) && m_items.rtl == rtl && m_items.wide == wide && !text.empty()
                   ? &m_items
                   : nullptr;
    }
    void StoreItems(Items items) { m_items = std::move(items); }
    // Whether two texts hold the same units, compared as one block: the
    // character traits compare UTF-16 a unit at a time, and a fit compares
    // the whole text at every size.
    static bool SameUnits(std::u16string_view a, std::u16string_view b) {
        return a.size() == b.size() &&
               (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
    }

    // While a scope lives, measuring runs without a canvas uses its cache;
    // scopes nest with the text objects laid out inside others.
    class Scope {
    public:
        explicit Scope(CRunShapeCache* cache);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CRunShapeCache* m_pPrevious;
        CRunShapeCache* m_pCache;
    };
    // Asked by every run measured: read in place, not through a call.
    static CRunShapeCache* Active() { return s_pActive; }
    // The cache the text objects of this thread lay out with, together:
    // what one object shaped at a size, another takes.
    static CRunShapeCache& Shared();

private:
    // The cache of this thread's innermost scope.
    static inline thread_local CRunShapeCache* s_pActive = nullptr;
    // Empties the glyphs and the runs met when the fonts changed since they
    // were kept, or when `full`.
    void ForgetStaleGlyphs(bool full);
    // Empties the shapings, glyphs and runs met.
    void Forget();
    void ForgetEntries();
    // Gives up the oldest shapings until bytes more fit the budget; one
    // found since it was kept goes to the back instead, once. The last one
    // given up comes back, for the next shaping to be kept in.
    struct Entry;
    std::unique_ptr<Entry> MakeRoom(size_t bytes);
    // Moves the count of every cache by the change of this one's bytes,
    // and lets the others give up theirs while the total is over its budget.
    void Account(size_t before);
    // Every object's cache, and the bytes they keep together.
    struct Registry;

    // A shaping kept, with its key and the bytes it counts for. Shapings
    // are given up oldest first, so they are queued in that order, each
    // where it was made while others come and go at the ends. One found
    // since it was kept goes to the back once instead: the runs of the sizes
    // a fit tries and the words the texts of a label share are found at
    // every text, and the runs of one text only at its own sizes. Its place
    // in the queue moves, not the shaping, which its slot keeps pointing at.
    struct Entry {
        // Made in place, which not every compiler does for an aggregate;
        // the shaping, a few hundred bytes, is moved into it only once.
        Entry(std::string&& k, size_t h, size_t b, CNxString::ShapeOutputs&& o)
            : hash(h), bytes(b), key(std::move(k)), outputs(std::move(o)) {}
        // What giving up room asks of every shaping in the queue comes
        // first, beside the key's place.
        size_t hash, bytes;
        mutable bool found = false;
        std::string key;
        CNxString::ShapeOutputs outputs;
    };
    std::deque<std::unique_ptr<Entry>> m_kept;
    // The shapings by the hash of their key, in a table of their own that
    // holds only the hash and the shaping's place: most runs of a fit are
    // looked up, and a look-up reads one slot, and the shaping only where
    // the hash is the same. Open addressing, the slots a power of two, at
    // most half of them taken.
    struct Slot {
        size_t hash = 0;
        Entry* entry = nullptr;
    };
    std::vector<Slot> m_index;
    void Index(Entry* entry);
    void Unindex(const Entry* entry);
    // The slot of a kept shaping in the table, or null where it has none.
    Slot* SlotOf(const Entry* entry);
    // Glyphs are looked up at every size a run is shaped at: by the
    // shorter hash the shapings are kept by.
    struct GlyphsKeyHash {
        size_t operator()(const std::string& key) const { return KeyHash(key); }
    };
    std::unordered_map<std::string, Glyphs, GlyphsKeyHash> m_glyphs;
    std::unordered_set<size_t> m_met;
    Items m_items;
    size_t m_nEntryBytes = 0, m_nGlyphBytes = 0;
    // Scopes open on the cache: a cache in use gives nothing up to others.
    std::atomic<int> m_nScopes{0};
    CRunShapeCache *m_pOlder = nullptr, *m_pNewer = nullptr;  // by the time they last kept a shaping
    unsigned m_nGeneration = 0;       // of the font back end's cache, when the entries were made
    unsigned m_nGlyphGeneration = 0;  // the same, for the glyphs
    bool m_bSizesAhead = false;
};

}  // namespace ngxcore
