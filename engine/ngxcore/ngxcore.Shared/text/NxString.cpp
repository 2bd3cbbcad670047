#include "text/NxString.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <typeinfo>
#include <unordered_map>

#include "fonts/objects/FontObj.h"
#include "objects/NxObj.h"
#include "objects/NxObjRegistry.h"
#include "document/Ngx.h"
#include "package/NgxCtrl.h"
#include "printer/sheet/LaySheet.h"
#include "text/TextObj.h"

namespace ngxcore {

uint16_t CNxString::m_wFullSpace = 0;
bool CNxString::m_bIsPreview = false;

namespace {

bool IsHighSurrogate(uint16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsThaiConsonant(uint16_t u) { return u >= 0x0E01 && u <= 0x0E2F; }
bool IsToneMark(uint16_t u) { return u >= 0x0E48 && u <= 0x0E4C; }
// The marks that sit above or below a consonant.
bool IsThaiUpperLower(uint16_t u) {
    return u == 0x0E31 || (u >= 0x0E34 && u <= 0x0E3A) || u == 0x0E47 || u == 0x0E4D;
}

// Table position of a unit index: high surrogates take no glyph entry.
size_t GlyphPos(const std::vector<uint16_t>& text, int index, size_t tableSize) {
    // A table not made yet takes every position at its start.
    if (tableSize == 0) return 0;
    // The units before the index that take an entry, cut to the table: text
    // made a unit at a time asks for the end of its run at every unit, so
    // they are counted eight at a time.
    size_t p = 0;
    const int n = std::min<int>(index, static_cast<int>(text.size()));
    int i = 0;
#if defined(__SSE2__)
    // The high surrogates are counted per lane and summed once a stretch:
    // the plain x86-64 build has no popcount instruction, and the builtin
    // would be a library call per eight units.
    const __m128i top = _mm_set1_epi16(static_cast<short>(0xFC00)),
                  high = _mm_set1_epi16(static_cast<short>(0xD800)), ones = _mm_set1_epi16(1);
    size_t surrogates = 0;
    while (i + 8 <= n) {
        __m128i highs = _mm_setzero_si128();
        // A lane counts at most one unit a block, far below its limit.
        const int stop = std::min(n - 7, i + 8 * 4096);
        for (; i < stop; i += 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
            highs = _mm_sub_epi16(highs, _mm_cmpeq_epi16(_mm_and_si128(units, top), high));
        }
        const __m128i pairs = _mm_madd_epi16(highs, ones);
        const __m128i halves = _mm_add_epi32(pairs, _mm_shuffle_epi32(pairs, _MM_SHUFFLE(1, 0, 3, 2)));
        const __m128i sum = _mm_add_epi32(halves, _mm_shuffle_epi32(halves, _MM_SHUFFLE(2, 3, 0, 1)));
        surrogates += static_cast<size_t>(_mm_cvtsi128_si32(sum));
    }
    p = static_cast<size_t>(i) - surrogates;
#endif
    for (; i < n; ++i)
        if (!IsHighSurrogate(text[i])) ++p;
    return std::min(p, tableSize);
}

// Typing and setting a text add a unit at a time at the run's end: one
// entry there goes in without the general insertion's moving of the rest.
template <typename T>
void InsertCopies(std::vector<T>& v, size_t at, int n, const T& value) {
    if (n == 1 && at == v.size())
        v.push_back(value);
    else
        v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), static_cast<size_t>(n), value);
}

template <typename T>
void EraseRange(std::vector<T>& v, int s, int n) {
    if (static_cast<int64_t>(v.size()) >= static_cast<int64_t>(s) + n) v.erase(v.begin() + s, v.begin() + s + n);
}

// Reading a run's font looks the face up among the installed families and
// sorts its styles; a label repeats a handful of fonts over many runs, so
// the result is kept per font element text for the document being read.
struct FontReadCache {
    const void* doc = nullptr;
    size_t faces = 0;
    struct Entry {
        CNxFontInfo font;
        bool replaced = false;  // the read substituted a face that is not installed
    };
    std::unordered_map<std::string, Entry> fonts;
};

FontReadCache& ReadCache() {
    static FontReadCache cache;
    return cache;
}

// The attributes of the run's font element and its children, in order.
std::string FontKey(xmlNodePtr run) {
    std::string key;
    for (xmlNodePtr info = run->children; info; info = info->next) {
        if (info->type != XML_ELEMENT_NODE || xmlStrcmp(info->name, BAD_CAST "nxFontInfo") != 0) continue;
        for (xmlNodePtr part = info->children; part; part = part->next) {
            if (part->type != XML_ELEMENT_NODE) continue;
            key += reinterpret_cast<const char*>(part->name);
            key += '{';
            for (xmlAttrPtr a = part->properties; a; a = a->next) {
                key += reinterpret_cast<const char*>(a->name);
                key += '=';
                if (xmlChar* v = xmlNodeListGetString(part->doc, a->children, 1)) {
                    key += reinterpret_cast<const char*>(v);
                    xmlFree(v);
                }
                key += '\x1f';
            }
            key += '}';
        }
        break;
    }
    return key;
}

}  // namespace

void CNxString::ForgetFontReads() {
    ReadCache().fonts.clear();
    ReadCache().doc = nullptr;
}

void CNxString::ReadFont(CNgxCtrl& ctrl, xmlNodePtr node, CNxFontInfo& font) {
    FontReadCache& cache = ReadCache();
    // A new document, or a changed font catalogue, starts afresh.
    const size_t faces = CFontPanel::m_pFaceTbl ? CFontPanel::m_pFaceTbl->size() : 0;
    if (cache.doc != node->doc || cache.faces != faces) {
        cache.fonts.clear();
        cache.doc = node->doc;
        cache.faces = faces;
    }
    std::string key = FontKey(node);
    if (const auto hit = cache.fonts.find(key); hit != cache.fonts.end()) {
        font = hit->second.font;
        if (hit->second.replaced) Ngx::m_bChangeToInstalledFont = true;
        return;
    }
    const bool before = Ngx::m_bChangeToInstalledFont;
    Ngx::m_bChangeToInstalledFont = false;
    font.SerializeXML(ctrl, node, false);
    const bool replaced = Ngx::m_bChangeToInstalledFont;
    Ngx::m_bChangeToInstalledFont = before || replaced;
    cache.fonts.emplace(std::move(key), FontReadCache::Entry{font, replaced});
}

CNxString::CNxString() {
    if (m_wFullSpace == 0) m_wFullSpace = 0x0020;
}

CNxString::CNxString(const CNxFontInfo* font) : CNxString() {
    if (font) m_FontInfo = *font;
}

CNxString::CNxString(CTextObj* owner) : CNxString() {
    if (!owner) return;
    m_FontInfo = owner->m_fontCur;
    m_nRotate = (owner->m_nAngle * 10) % 3600;
    m_bVertical = owner->m_bVertical ? 1 : 0;
    m_nCharSpace = owner->m_nCharSpace;
    m_BkColor = owner->GetColor(static_cast<INxObj::ColorIndex>(3));
}

CNxString::CNxString(const CNxString& other)
    : std::vector<uint16_t>(other),
      m_FontInfo(other.m_FontInfo),
      m_nTextAlign(other.m_nTextAlign),
      m_nRotate(other.m_nRotate),
      m_bVertical(other.m_bVertical),
      m_nCharSpace(other.m_nCharSpace),
      m_BkColor(other.m_BkColor),
      m_bViewLineEnd(other.m_bViewLineEnd),
      m_bLogLineEnd(other.m_bLogLineEnd) {
    if (m_wFullSpace == 0) m_wFullSpace = 0x0020;
}

CNxString& CNxString::operator=(const CNxString& other) {
    if (this == &other) return *this;
    m_shaped.valid = false;
    std::vector<uint16_t>::operator=(other);
    m_FontInfo = other.m_FontInfo;
    m_nTextAlign = other.m_nTextAlign;
    m_nRotate = other.m_nRotate;
    m_bVertical = other.m_bVertical;
    m_BkColor = other.m_BkColor;
    m_bViewLineEnd = other.m_bViewLineEnd;
    m_bLogLineEnd = other.m_bLogLineEnd;
    m_bViewParaEnd = other.m_bViewParaEnd;
    m_bLogParaEnd = other.m_bLogParaEnd;
    m_nPosFlag = other.m_nPosFlag;
    m_nWidth = other.m_nWidth;
    m_nHeight = other.m_nHeight;
    m_nAscent = other.m_nAscent;
    m_nOverhangL = other.m_nOverhangL;
    m_nOverhangR = other.m_nOverhangR;
    m_nLineAscent = other.m_nLineAscent;
    m_nLineDescent = other.m_nLineDescent;
    m_nPosX = other.m_nPosX;
    m_nPosY = other.m_nPosY;
    m_nCharSpace = other.m_nCharSpace;
    m_nEffectSize = other.m_nEffectSize;
    m_bKumiRun = other.m_bKumiRun;
    m_otm = other.m_otm;
    m_vecKintouSpace = other.m_vecKintouSpace;
    m_nRTLOffset = other.m_nRTLOffset;
    m_nItemIndex = other.m_nItemIndex;
    m_ScriptItem = other.m_ScriptItem;
    m_vecGlyphMetrics = other.m_vecGlyphMetrics;
    m_vecGlyph = other.m_vecGlyph;
    m_vecGlyphAux = other.m_vecGlyphAux;
    m_vecAdvance = other.m_vecAdvance;
    m_vecGOffset = other.m_vecGOffset;
    m_vecLogClust = other.m_vecLogClust;
    m_vecGlyphData = other.m_vecGlyphData;
    m_vecGlyphCluster = other.m_vecGlyphCluster;
    SetInnerObj(nullptr);
    CopyInnerFrom(other.m_pInnerObj);
    return *this;
}

CNxString::~CNxString() { delete m_pInnerObj; }

namespace {

// The free blocks of one thread. Plain storage, so that a run deleted while
// the program ends (after the thread's objects are gone) still finds it:
// the closer gives the blocks back when the thread ends, and the blocks
// deleted after that go straight to the heap.
struct FreeRunBlocks {
    static constexpr size_t kKept = 512;
    void* blocks[kKept];
    size_t count;
    bool closed;
};
thread_local FreeRunBlocks g_freeRuns{};

struct FreeRunCloser {
    ~FreeRunCloser() {
        while (g_freeRuns.count > 0) ::operator delete(g_freeRuns.blocks[--g_freeRuns.count]);
        g_freeRuns.closed = true;
    }
};
thread_local FreeRunCloser g_freeRunCloser;

}  // namespace

void* CNxString::operator new(std::size_t size) {
    if (size == sizeof(CNxString) && g_freeRuns.count > 0) return g_freeRuns.blocks[--g_freeRuns.count];
    return ::operator new(size);
}

void CNxString::operator delete(void* block, std::size_t size) {
    if (!block) return;
    if (size == sizeof(CNxString) && !g_freeRuns.closed && g_freeRuns.count < FreeRunBlocks::kKept) {
        // Taking the closer's address makes it, once per thread, so that it runs at the thread's end.
        static_cast<void>(&g_freeRunCloser);
        g_freeRuns.blocks[g_freeRuns.count++] = block;
        return;
    }
    ::operator delete(block);
}

namespace {

// The runs given back on one thread, with their tables' storage. Deleted
// when the thread ends; a run given back after that is deleted at once.
struct KeptRuns {
    // The texts of a label let go of thousands of runs of a word or less,
    // and a run made anew takes every table of its first measurement from
    // the heap: many are kept, within the room their units take together.
    static constexpr size_t kKept = 4096;
    // A run that held a long paragraph keeps tables of its size: such runs
    // are let go rather than kept for the runs of a word or a line.
    static constexpr size_t kKeptUnits = 1024;
    // What all kept runs may have room for: as much as 512 runs of the
    // longest kept.
    static constexpr size_t kKeptRoom = 512 * kKeptUnits;
    std::vector<CNxString*> runs;
    size_t room = 0;  // the units the kept runs have room for
    bool closed = false;
    ~KeptRuns() {
        closed = true;
        for (CNxString* r : runs) delete r;
        runs.clear();
    }
};
thread_local KeptRuns g_keptRuns;

}  // namespace

CNxString* CNxString::MakeCopy(const CNxString& other, size_t from, size_t count, bool measuredNext) {
    from = std::min(from, other.size());
    count = std::min(count, other.size() - from);
    KeptRuns& kept = g_keptRuns;
    CNxString* run;
    if (kept.runs.empty()) {
        // A piece of a long run copies only its own units. A run made anew
        // holds what the copy leaves as it was, the fallback face included.
        if (from + count == other.size()) {
            auto* copy = new CNxString(other);
            copy->erase(copy->begin(), copy->begin() + static_cast<std::ptrdiff_t>(from));
            return copy;
        }
        run = new CNxString();
    } else {
        run = kept.runs.back();
        kept.runs.pop_back();
        kept.room -= run->capacity();
    }
    run->ReuseAsCopyOf(other, from, count, measuredNext);
    return run;
}

void CNxString::Recycle(CNxString* run) {
    if (!run) return;
    KeptRuns& kept = g_keptRuns;
    const size_t room = run->capacity();
    if (kept.closed || run->m_pInnerObj || typeid(*run) != typeid(CNxString) ||
        kept.runs.size() >= KeptRuns::kKept || room > KeptRuns::kKeptUnits ||
        kept.room + room > KeptRuns::kKeptRoom) {
        delete run;
        return;
    }
    kept.runs.push_back(run);
    kept.room += room;
}

namespace {

// A font and a colour hold no padding, so that a copy of their bytes is the
// copy their fields make, sheets included; and a font record none either,
// so that zero bytes are the record made anew.
static_assert(sizeof(CNxColor) == sizeof(CLayoutSheet*) + 2 * sizeof(int32_t));
static_assert(sizeof(tagLOGFONT) == 5 * sizeof(int64_t) + 8 + 32 * sizeof(char16_t));
static_assert(sizeof(CNxFontInfo) == sizeof(tagLOGFONT) + (64 + 32) * sizeof(char16_t) + 8 * sizeof(int32_t) +
                                         sizeof(CNxColor) + sizeof(int64_t));

// Every layout of a fit copies runs, and each copy writes a font and zeroes
// one or two font records: as straight-line moves of sixteen bytes these
// take fewer instructions than the block copy and fill the compiler makes
// of them, which go eight bytes a step after setting up (and a loop of such
// moves is made one of those again).
#if defined(__SSE2__)
template <size_t... I>
void CopyChunks(char* to, const char* from, std::index_sequence<I...>) {
    (_mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16 * I),
                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * I))),
     ...);
}
template <size_t... I>
void ZeroChunks(char* to, std::index_sequence<I...>) {
    const __m128i zero = _mm_setzero_si128();
    (_mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16 * I), zero), ...);
}
#endif

template <size_t N>
void CopyBlock(void* to, const void* from) {
#if defined(__SSE2__)
    static_assert(N >= 16);
    auto* const d = static_cast<char*>(to);
    const auto* const s = static_cast<const char*>(from);
    CopyChunks(d, s, std::make_index_sequence<N / 16>{});
    // The last sixteen bytes again where the size is not a multiple: both
    // writes of the overlap are the same bytes of the source.
    if constexpr (N % 16 != 0)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + N - 16),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + N - 16)));
#else
    std::memcpy(to, from, N);
#endif
}

template <size_t N>
void ZeroBlock(void* to) {
#if defined(__SSE2__)
    static_assert(N >= 16);
    auto* const d = static_cast<char*>(to);
    ZeroChunks(d, std::make_index_sequence<N / 16>{});
    if constexpr (N % 16 != 0) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + N - 16), _mm_setzero_si128());
#else
    std::memset(to, 0, N);
#endif
}

template <class T>
void CopyBytes(T& to, const T& from) {
    CopyBlock<sizeof(T)>(static_cast<void*>(&to), static_cast<const void*>(&from));
}

void ZeroBytes(tagLOGFONT& font) {
    ZeroBlock<sizeof font>(static_cast<void*>(&font));
}

}  // namespace

[[gnu::always_inline]] inline void CNxString::ReuseAsCopyOf(const CNxString& other, size_t from, size_t count,
                                                            bool measuredNext) {
    const uint16_t* const units = other.data() + from;
    if (count <= size()) {
        // A kept run mostly held a piece as long or longer: the units are
        // written over its own, without the library's assignment and its
        // calls to copy a few units, and four at a time, since a piece of a
        // long text holds a word or more.
        uint16_t* const to = data();
        size_t i = 0;
        for (; i + 4 <= count; i += 4) {
            uint64_t four;
            std::memcpy(&four, units + i, sizeof four);
            std::memcpy(to + i, &four, sizeof four);
        }
        for (; i < count; ++i) to[i] = units[i];
        resize(count);
    } else {
        assign(units, units + count);
    }
    // What the copy constructor copies. A colour assigned from one without a
    // sheet keeps its own; a kept run's may be the sheet of a document closed
    // since. A copy made anew takes the source's, none included, and so does
    // this one: the font and the background become the source's byte for
    // byte, and are copied as bytes (the font field by field was most of the
    // cost of a copy, and every layout of a fit copies runs).
    CopyBytes(m_FontInfo, other.m_FontInfo);
    m_nTextAlign = other.m_nTextAlign;
    m_nRotate = other.m_nRotate;
    m_bVertical = other.m_bVertical;
    m_nCharSpace = other.m_nCharSpace;
    CopyBytes(m_BkColor, other.m_BkColor);
    m_bViewLineEnd = other.m_bViewLineEnd;
    m_bLogLineEnd = other.m_bLogLineEnd;
    // Everything else as a new run has it.
    m_nCharLenLimit = 1 << 20;
    m_nSheetInfo = 0;
    m_nPosX = m_nPosY = 0;
    m_nWidth = m_nHeight = m_nAscent = m_nOverhangL = m_nOverhangR = 0;
    m_nLineAscent = m_nLineDescent = 0;
    m_ScriptItem = tag_SCRIPT_ITEM{};
    m_nItemIndex = -1;
    m_bViewParaEnd = m_bLogParaEnd = 0;
    m_bPieceOfRun = false;
    m_nPosFlag = 0;
    m_bKumiRun = m_bChildSizeDirty = 0;
    m_vecKintouSpace.clear();
    m_nRTLOffset = 0;
    m_vecVisAttr.clear();
    m_vecAdvance.clear();
    m_vecGOffset.clear();
    m_vecLogClust.clear();
    m_vecGlyph.clear();
    if (m_vecGlyphAux.size() == 1)
        m_vecGlyphAux.front() = 0;
    else
        m_vecGlyphAux.assign(1, 0);
    m_vecGlyphData.clear();
    m_vecGlyphMetrics.clear();
    ZeroBytes(m_lfGlyphCache);
    m_mapGlyphCache.clear();
    m_mapVertGlyphCache.clear();
    m_otm = TMW{};
    m_nEffectSize = 0;
    m_nCurAveCharWidth = 0;
    m_vecEnableText.clear();
    m_nEnableScript = -1;
    m_strEnableFace.clear();
    m_bEnableResult = false;
    // Measuring sets the face shaping used before anything reads it.
    if (!measuredNext) ZeroBytes(m_tmFallback);
    m_vecGlyphCluster.clear();
    // Nothing reads a shaping record that is not valid (ShapedSpan, and
    // the cutting of pieces, ask that first): the rest of it stays as the
    // kept run left it.
    m_shaped.valid = false;
    m_vecGlyphSafe.clear();
    m_bShapedPlain = false;
}

void CNxString::CopyInnerFrom(const CNxObj* source) {
    if (!source) return;
    CNxObj* src = const_cast<CNxObj*>(source);
    // Only the kinds a run can embed are copied; an unknown kind is dropped
    // from the copy rather than half-copied.
    CNxObj* copy = nullptr;
    if (auto* text = dynamic_cast<CTextObj*>(src); text && typeid(*src) == typeid(CTextObj)) {
        copy = text->CloneText();
    } else if (const tagNGXTAG* row = CNxObjRegistry::FindByType(typeid(*src))) {
        const std::string name = row->className ? row->className : "";
        if (name == "CBitmapObj" || name == "CDateTimeObj" || name == "CSymbolObj")
            copy = dynamic_cast<CNxObj*>(src->Clone());
    }
    m_pInnerObj = copy;
}

void CNxString::SetInnerObj(CNxObj* obj) {
    if (obj == m_pInnerObj) return;
    delete m_pInnerObj;
    m_pInnerObj = obj;
}

void CNxString::InitNxStringObj() {
    m_nItemIndex = -1;
    m_ScriptItem = {};
    m_nPosX = m_nPosY = 0;
    m_nWidth = m_nHeight = m_nAscent = m_nOverhangL = m_nOverhangR = 0;
    m_nLineAscent = m_nLineDescent = 0;
    m_bViewLineEnd = m_bLogLineEnd = m_bViewParaEnd = m_bLogParaEnd = 0;
    m_nPosFlag = 0;
    m_nTextAlign = 24;
    m_BkColor = 0xFFFFFFu;
    m_nSheetInfo = 0;
    m_nEffectSize = 0;
    m_nCurAveCharWidth = 0;
    m_vecKintouSpace.clear();
    m_nRTLOffset = 0;
    m_bKumiRun = m_bChildSizeDirty = 0;
    m_mapGlyphCache.clear();
    m_mapVertGlyphCache.clear();
    m_nEnableScript = -1;
    m_strEnableFace.clear();
    m_vecEnableText.clear();
    m_bEnableResult = false;
    m_pInnerObj = nullptr;  // not released: this applies to plain runs only
}

void CNxString::AddString(int index, const uint16_t* chars, int count) {
    if (count < 1 || !chars) return;
    // One walk for the four tables: each position is the glyph count before
    // the index, cut to the table's length (typing appends a unit at a
    // time, and four walks of the run per unit made typing quadratic four
    // times over).
    const size_t longest = std::max({m_vecGlyphMetrics.size(), m_vecAdvance.size(), m_vecGOffset.size(), m_vecGlyph.size()});
    const size_t before = GlyphPos(*this, index, longest);
    const size_t pm = std::min(before, m_vecGlyphMetrics.size());
    const size_t pa = std::min(before, m_vecAdvance.size());
    const size_t po = std::min(before, m_vecGOffset.size());
    const size_t pg = std::min(before, m_vecGlyph.size());
    int placeholders = 0;
    for (int i = 0; i < count; ++i)
        if (!IsHighSurrogate(chars[i])) ++placeholders;
    _GLYPHMETRICS blank{};
    blank.gmBlackBoxX = static_cast<uint32_t>(-1);
    InsertCopies(m_vecGlyphMetrics, pm, placeholders, blank);
    InsertCopies(m_vecAdvance, pa, placeholders, 0.0f);
    InsertCopies(m_vecGOffset, po, placeholders, tagGOFFSET{});
    InsertCopies<int32_t>(m_vecGlyph, pg, placeholders, 0x7FFFFFFF);
    const size_t at = std::min<size_t>(index < 0 ? 0 : index, size());
    if (count == 1 && at == size())
        push_back(chars[0]);
    else
        insert(begin() + static_cast<std::ptrdiff_t>(at), chars, chars + count);
}

void CNxString::DeleteString(int start, int count) {
    const int len = static_cast<int>(size());
    const int s = std::max(start, 0);
    const int avail = len - s;
    int n = std::min(count, avail);
    if (n < 0) n = avail;
    // Removing the placeholder takes the inner object with it, whichever way
    // the range was given, so that no object is left without its run.
    if (n <= 0) return;
    if (m_pInnerObj) SetInnerObj(nullptr);
    erase(begin() + s, begin() + s + n);
    EraseRange(m_vecGlyphMetrics, s, n);
    EraseRange(m_vecGOffset, s, n);
    EraseRange(m_vecAdvance, s, n);
    EraseRange(m_vecGlyph, s, n);
    if (static_cast<int64_t>(m_vecLogClust.size()) >= static_cast<int64_t>(s) + n) {
        for (auto& g : m_vecLogClust)
            if (static_cast<int>(g) >= s) g = static_cast<uint16_t>(std::max(s - 1, static_cast<int>(g) - n));
        m_vecLogClust.erase(m_vecLogClust.begin() + s, m_vecLogClust.begin() + s + n);
    }
}

int CNxString::IsCharEnabled(int index, uint16_t ch) const {
    if (index < 1) return 1;
    if (index > static_cast<int>(size())) return 1;
    const uint16_t prev = (*this)[index - 1];
    if (prev == 0x0020 && (IsThaiUpperLower(ch) || IsToneMark(ch))) return 0;
    if (IsToneMark(ch)) return (IsThaiConsonant(prev) || IsThaiUpperLower(prev)) ? 1 : 0;
    if (ch < 0x0E31 || ch > 0x0E4D) return 1;
    if (IsThaiUpperLower(ch)) return IsThaiConsonant(prev) ? 1 : 0;
    if (ch == 0x0E33) {
        if (IsThaiConsonant(prev)) return 1;
        if (index == 1) return 0;
        return (IsToneMark(prev) && IsThaiConsonant((*this)[index - 2])) ? 1 : 0;
    }
    return 1;
}

int CNxString::Append(const CNxString& other) {
    const int before = static_cast<int>(size());
    insert(end(), other.begin(), other.end());
    m_vecGlyphMetrics.insert(m_vecGlyphMetrics.end(), other.m_vecGlyphMetrics.begin(),
                             other.m_vecGlyphMetrics.end());
    m_vecAdvance.insert(m_vecAdvance.end(), other.m_vecAdvance.begin(), other.m_vecAdvance.end());
    m_vecGlyph.insert(m_vecGlyph.end(), other.m_vecGlyph.begin(), other.m_vecGlyph.end());
    m_vecGOffset.insert(m_vecGOffset.end(), other.m_vecGOffset.begin(), other.m_vecGOffset.end());
    for (int32_t c : other.m_vecGlyphCluster) m_vecGlyphCluster.push_back(c + before);
    m_bViewLineEnd = other.m_bViewLineEnd;
    m_bLogLineEnd = other.m_bLogLineEnd;
    RecalcStringSize(nullptr, 0);
    return before;
}

void CNxString::GetText(std::u16string& out) const {
    if (empty()) return;
    if (front() == kObjectMark) {
        if (m_pInnerObj) m_pInnerObj->GetText(out, false);
        else out.clear();
        return;
    }
    out.append(begin(), end());
}

int CNxString::IsLineEnd() const {
    if (EndsParagraph()) return 1;
    return m_bViewLineEnd ? 2 : 0;
}

int CNxString::IsMBCodeIncluded() const {
    if (empty()) return 0;
    if (front() == kObjectMark) {
        return !m_pInnerObj || m_pInnerObj->IsMBCodeIncluded() ? 1 : 0;
    }
    if (m_ScriptItem.a.Script() == 174) return 0;
    for (uint16_t u : *this) {
        if ((u >= 0x2E80 && u <= 0xA71F) || (u >= 0xA840 && u <= 0xD7FF) || (u >= 0xF900 && u <= 0xFAFF) ||
            (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFFEF))
            return 1;
    }
    return 0;
}

int CNxString::IsPrintableCharIncluded() const {
    for (uint16_t u : *this)
        if (u != 0x0020 && u != m_wFullSpace && u != kParaEnd) return 1;
    return 0;
}

void CNxString::SetFontSize(CSize size) {
    m_FontInfo.SetPoint(static_cast<int>(size.cy), 0);
    m_FontInfo.elfLogFont.lfWidth = size.cx;
}

void CNxString::SetStringPos(int x, int y) {
    // The inner object follows the run by the same offset, as with MoveTo.
    if (m_pInnerObj) m_pInnerObj->MoveTo(x - m_nPosX, y - m_nPosY);
    m_nPosX = x;
    m_nPosY = y;
}

void CNxString::MoveTo(int dx, int dy) {
    m_nPosX += dx;
    m_nPosY += dy;
    if (m_pInnerObj) m_pInnerObj->MoveTo(dx, dy);
}

void CNxString::SetBkColor(CNxObj* obj) {
    if (obj) m_BkColor = obj->GetColor(static_cast<INxObj::ColorIndex>(3));
}

void CNxString::SetRoot(Ngx* doc) {
    if (m_pInnerObj) m_pInnerObj->SetRoot(doc);
}

void CNxString::SetFontRotate(int tenths) {
    m_nRotate = tenths % 3600;
    if (m_pInnerObj) m_pInnerObj->Rotate(m_nRotate / 10);
}

void CNxString::SetFontOrient(int vertical) {
    m_bVertical = vertical != 0 ? 1 : 0;
    if (auto* text = dynamic_cast<CTextObj*>(m_pInnerObj)) {
        if (!text->m_bCombinedChars) {
            CTextStatus status;
            status.m_bVertical = vertical;
            text->UpdateAttributes(0x200, 0x10, &status);
        }
    }
}

void CNxString::SetFontInfo(const CNxFontInfo& font, long flags) {
    const bool nameDiffers = std::memcmp(font.elfFullName, m_FontInfo.elfFullName, sizeof font.elfFullName) != 0 ||
                             std::memcmp(font.elfStyle, m_FontInfo.elfStyle, sizeof font.elfStyle) != 0;
    if ((flags & 5) && nameDiffers && !IsFontEnable(font)) {
        // The new face cannot show this run: only size, style and decoration
        // follow, the run keeps its face. Its character set and pitch stay
        // the kept face's too: taken from the new face, they described
        // another face than the run's. A proportional face marked fixed-pitch
        // was measured as fixed-pitch, and a face marked with a character set
        // it lacks was read back from the saved label as another installed
        // face; either printed otherwise once the label was opened again.
        tagLOGFONT& lf = m_FontInfo.elfLogFont;
        const tagLOGFONT& src = font.elfLogFont;
        lf.lfHeight = src.lfHeight;
        lf.lfWidth = src.lfWidth;
        lf.lfWeight = src.lfWeight;
        lf.lfItalic = src.lfItalic;
        lf.lfUnderline = src.lfUnderline;
        lf.lfStrikeOut = src.lfStrikeOut;
        lf.lfOutPrecision = src.lfOutPrecision;
        lf.lfClipPrecision = src.lfClipPrecision;
        lf.lfQuality = src.lfQuality;
        m_FontInfo.m_nEffect = font.m_nEffect;
        m_FontInfo.m_nUnderline = font.m_nUnderline;
        m_FontInfo.m_nStrikeout = font.m_nStrikeout;
        m_FontInfo.m_nPoint = font.m_nPoint;
        m_FontInfo.m_nOrgPoint = font.m_nOrgPoint;
        m_FontInfo.m_color = font.m_color;
    } else {
        m_FontInfo = font;
    }
    if (auto* fontObj = dynamic_cast<CFontObj*>(m_pInnerObj)) fontObj->SetFontInfo(m_FontInfo);
}

void CNxString::SetSheetInfo(CLayoutSheet* sheet) {
    if (sheet) m_nSheetInfo = sheet->IsPortrait() ? 1 : 0;
}

void CNxString::SetLayoutSheet(CLayoutSheet* sheet) {
    m_FontInfo.m_color.SetLayoutSheet(sheet);
    m_BkColor.SetLayoutSheet(sheet);
}

void CNxString::SerializeXML(CNgxCtrl& ctrl, xmlNodePtr node, bool save, int64_t length) {
    if (!node) return;
    if (save) {
        m_FontInfo.SerializeXML(ctrl, node, true);
        ctrl.SetAttributeLong("charLen", length >= 0 ? length : static_cast<int64_t>(size()), node);
        if (m_pInnerObj) {
            xmlNodePtr inner = ctrl.CreateNode("text:innerObject", node);
            const std::string name = m_pInnerObj->GetTagName();
            const std::string uri = m_pInnerObj->GetTagNameSpaceURI();
            if (inner && !name.empty() && !uri.empty()) {
                if (xmlNodePtr element = ctrl.CreateNode(name.c_str(), inner, uri.c_str()))
                    m_pInnerObj->SerializeXML(ctrl, element, true);
            }
        }
        return;
    }
    ReadFont(ctrl, node, m_FontInfo);
    int64_t len = ctrl.GetAttributeLong("charLen", node, 0);
    if (len < 0) len = 0;
    // The count comes from the file: the run is never made longer than the
    // characters the owning object has left to hand out.
    if (len > m_nCharLenLimit) len = m_nCharLenLimit;
    assign(static_cast<size_t>(len), 0);
    xmlNodePtr inner = ctrl.GetNode("text:innerObject", node);
    if (inner && inner->children) {
        xmlNodePtr element = inner->children;
        if (ctrl.m_pNgx && element->type == XML_ELEMENT_NODE) {
            if (CNxObj* obj = ctrl.m_pNgx->CreateNxObj(element)) {
                SetInnerObj(obj);
                obj->SerializeXML(ctrl, element, false);
            }
        }
        if (empty()) push_back(0);
        front() = kObjectMark;
    }
}

}  // namespace ngxcore
