// Script items, bidirectional order, line division and placement of the
// runs of a text object.
#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "base/MulDiv.h"
#include "document/LayoutPage.h"
#include "document/Ngx.h"
#include "objects/NxObjList.h"
#include "package/NgxCtrl.h"
#include "text/ScriptRun.h"
#include "text/SpareRunNodes.h"
#include "text/TextObj.h"

namespace ngxcore {

namespace {

using Bidi = std::unique_ptr<UBiDi, decltype(&ubidi_close)>;

bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
bool IsHigh(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool Continues(char16_t u) { return CTextObj::ContinuesCharacter(u); }

// The unit at i belongs to the character before it: the second half of a
// pair, a mark, or what a joiner or an emoji modifier ties to it.
bool JoinsPrevious(const std::u16string& text, int i) {
    if (i <= 0 || i >= static_cast<int>(text.size())) return false;
    const char16_t u = text[static_cast<size_t>(i)], prev = text[static_cast<size_t>(i) - 1];
    if (Continues(u) || IsLow(u) || prev == 0x200D || (prev >= 0xD800 && prev <= 0xDBFF)) return true;
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < static_cast<int>(text.size()) && IsLow(text[i + 1])) {
        const UChar32 cp = 0x10000 + ((UChar32(u) - 0xD800) << 10) + (UChar32(text[i + 1]) - 0xDC00);
        const int8_t type = u_charType(cp);
        return u_hasBinaryProperty(cp, UCHAR_EMOJI_MODIFIER) ||
               u_hasBinaryProperty(cp, UCHAR_VARIATION_SELECTOR) || type == U_NON_SPACING_MARK ||
               type == U_ENCLOSING_MARK;
    }
    return false;
}

// The end-kinsoku test of the panel, asked of every character a line
// division walks: most characters are ruled out by a bit of their low bits
// before the list is searched.
class EndKinsokuFilter {
public:
    explicit EndKinsokuFilter(const CTextPanel& panel) : m_panel(panel) {
        for (uint16_t c : panel.m_wEndKinsoku) m_bits[(c >> 6) & 15] |= uint64_t(1) << (c & 63);
    }
    bool Holds(char16_t c) const { return ((m_bits[(c >> 6) & 15] >> (c & 63)) & 1) && m_panel.ChkEndKinsoku(c); }

private:
    const CTextPanel& m_panel;
    uint64_t m_bits[16] = {};
};

// The levels and scripts of the text's characters, into items sized to it.
void ItemiseText(CRunShapeCache::Items& items) {
    const std::u16string& text = items.text;
    std::vector<UBiDiLevel>& levels = items.levels;
    std::vector<int>& scripts = items.scripts;
    const int n = static_cast<int>(levels.size());
    const bool rtl = items.rtl;
    UErrorCode status = U_ZERO_ERROR;
    Bidi bidi(ubidi_openSized(n, 0, &status), &ubidi_close);
    if (U_SUCCESS(status)) {
        ubidi_setReorderingMode(bidi.get(), UBIDI_REORDER_NUMBERS_SPECIAL);
        ubidi_setPara(bidi.get(), reinterpret_cast<const UChar*>(text.data()), n, rtl ? 1 : 0, nullptr, &status);
        const UBiDiLevel* l = U_SUCCESS(status) ? ubidi_getLevels(bidi.get(), &status) : nullptr;
        if (l && U_SUCCESS(status)) std::copy(l, l + n, levels.begin());
    }
    // Scripts are found inside each stretch of one level of a paragraph, so
    // that a neutral character takes the script of its own direction's text.
    for (int from = 0; from < n;) {
        int to = from + 1;
        if (text[from] != kParaEnd)
            while (to < n && text[to] != kParaEnd && levels[to] == levels[from]) ++to;
        ScriptRunEx runs(text.data(), from, to, items.wide);
        while (runs.next())
            for (int i = runs.runStart; i < runs.runLimit && i < to; ++i) scripts[i] = runs.runScript;
        // The iterator ends a Chinese, Japanese or Korean run before a mark
        // or a variation selector: shaped apart from its base, a voiced
        // sound mark stood beside its kana and an ideographic variation
        // selector lost the variant it chooses (and showed a missing
        // glyph). They take the script of the character they belong to.
        for (int i = from + 1; i < to; ++i) {
            UChar32 cp = text[i];
            const bool pair = IsHigh(text[i]) && i + 1 < to && IsLow(text[i + 1]);
            if (pair) cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            // Asked only where the script changes, after a Chinese, Japanese
            // or Korean run: most characters continue the script before them.
            if (scripts[i] != scripts[i - 1] && ScriptRunEx::IsCJK(scripts[i - 1]) &&
                ScriptRunEx::IsMarkOrSelector(cp)) {
                scripts[i] = scripts[i - 1];
                if (pair) scripts[i + 1] = scripts[i - 1];
            }
            if (pair) ++i;
        }
        from = to;
    }
    // A paragraph mark takes its paragraph's level and the script before it.
    for (int i = 0; i < n; ++i) {
        if (text[i] == kParaEnd) {
            levels[i] = rtl ? 1 : 0;
            if (i > 0) scripts[i] = scripts[i - 1];
        }
    }
}

}  // namespace

bool CTextObj::ContinuesAsMarkOrPart(char16_t u) {
    return IsLow(u) || u == 0x200D || u_charType(u) == U_NON_SPACING_MARK || u_charType(u) == U_ENCLOSING_MARK ||
           (u >= 0xFE00 && u <= 0xFE0F);
}

namespace {

bool SameKeptFontByFields(const CNxFontInfo& a, const CNxFontInfo& b);

// Two runs in one font as the label keeps it. The names of a font's style
// and its style bits follow from its face, weight and slant once the label
// is read, but a run whose face cannot show its characters keeps names
// from before a change of style: neighbours that read back as one font
// stayed apart, were shaped apart, and printed otherwise once the label was
// opened again and they joined.
inline bool SameKeptFont(const CNxFontInfo& a, const CNxFontInfo& b) {
    // Neighbours mostly hold copies of one font, which the comparison below
    // finds the same after copying the whole font: asked of every run at
    // every size a fit tries, the bytes are compared first. Those of the
    // names and the style bits need not be: with every other byte the same,
    // the font with the other run's names is the other run's to the byte,
    // which the comparison below finds the same (a font has no padding).
    // The bytes are compared where the question is asked; only fonts they
    // tell apart pay for the call and the copy of the full comparison.
    static_assert(std::is_standard_layout_v<CNxFontInfo>);
    static_assert(offsetof(CNxFontInfo, elfFullName) == sizeof(tagLOGFONT) &&
                  offsetof(CNxFontInfo, elfStyle) ==
                      offsetof(CNxFontInfo, elfFullName) + sizeof a.elfFullName &&
                  offsetof(CNxFontInfo, m_nEffect) == offsetof(CNxFontInfo, elfStyle) + sizeof a.elfStyle &&
                  offsetof(CNxFontInfo, m_nOrgPoint) == offsetof(CNxFontInfo, m_nStyle) + sizeof a.m_nStyle &&
                  offsetof(CNxFontInfo, m_nReserved) + sizeof a.m_nReserved == sizeof a);
    const auto bytes = [](const CNxFontInfo& f) { return reinterpret_cast<const unsigned char*>(&f); };
    constexpr size_t kEffect = offsetof(CNxFontInfo, m_nEffect),
                     kOrgPoint = offsetof(CNxFontInfo, m_nOrgPoint);
    if (std::memcmp(&a.elfLogFont, &b.elfLogFont, sizeof a.elfLogFont) == 0 &&
        std::memcmp(bytes(a) + kEffect, bytes(b) + kEffect, offsetof(CNxFontInfo, m_nStyle) - kEffect) == 0 &&
        std::memcmp(bytes(a) + kOrgPoint, bytes(b) + kOrgPoint, sizeof a - kOrgPoint) == 0)
        return true;
    return SameKeptFontByFields(a, b);
}

bool SameKeptFontByFields(const CNxFontInfo& a, const CNxFontInfo& b) {
    // The style names and bits taken from the other run: every other field
    // compares as the font comparison compares it.
    CNxFontInfo named = a;
    std::copy(std::begin(b.elfFullName), std::end(b.elfFullName), named.elfFullName);
    std::copy(std::begin(b.elfStyle), std::end(b.elfStyle), named.elfStyle);
    named.m_nStyle = b.m_nStyle;
    return named == b;
}

}  // namespace

bool CTextObj::RunsJoin(const CNxString* l, const CNxString* r) {
    // The fonts last: comparing them costs the most.
    return l->m_bVertical == r->m_bVertical && !l->GetInnerObj() && !r->GetInnerObj() && !l->IsObjectRun() &&
           !r->IsObjectRun() && !l->EndsParagraph() && SameKeptFont(l->m_FontInfo, r->m_FontInfo);
}

namespace {

// Joins the neighbouring runs that RunsJoin lets join, except where
// keepApart (the index of the right run's first character) holds them apart.
template <class KeepApart>
void JoinRuns(CNxStringList& runs, KeepApart keepApart) {
    if (runs.size() < 2) return;
    auto left = runs.begin();
    int at = static_cast<int>((*left)->size());
    for (auto it = std::next(left); it != runs.end();) {
        CNxString* l = *left;
        CNxString* r = *it;
        const int len = static_cast<int>(r->size());
        // Held apart is asked first: comparing the fonts costs more.
        if (keepApart(at) || !CTextObj::RunsJoin(l, r)) {
            left = it++;
            at += len;
            continue;
        }
        l->insert(l->end(), r->begin(), r->end());
        l->m_bLogLineEnd = r->m_bLogLineEnd;
        l->m_bViewLineEnd = r->m_bViewLineEnd;
        CNxString::Recycle(r);
        it = SpareRunNodes::Erase(runs, it);
        at += len;
    }
}

}  // namespace

void CTextObj::MergeNxString() {
    JoinRuns(m_listString, [](int) { return false; });
}

void CTextObj::MergeNxStringLogOrder() {
    if (m_listString.size() < 2) return;
    auto left = m_listString.begin();
    for (auto it = std::next(left); it != m_listString.end();) {
        CNxString* l = *left;
        CNxString* r = *it;
        if (l->m_nItemIndex != r->m_nItemIndex || l->m_bViewParaEnd || !RunsJoin(l, r)) {
            left = it++;
            continue;
        }
        // The shaped tables follow each other; the right run's glyphs and
        // clusters are counted on from the left run's.
        const size_t units = l->size();
        const auto glyphs = static_cast<uint16_t>(l->m_vecGlyph.size());
        l->m_vecGlyphMetrics.insert(l->m_vecGlyphMetrics.end(), r->m_vecGlyphMetrics.begin(),
                                    r->m_vecGlyphMetrics.end());
        l->m_vecAdvance.insert(l->m_vecAdvance.end(), r->m_vecAdvance.begin(), r->m_vecAdvance.end());
        l->m_vecGlyph.insert(l->m_vecGlyph.end(), r->m_vecGlyph.begin(), r->m_vecGlyph.end());
        l->m_vecGOffset.insert(l->m_vecGOffset.end(), r->m_vecGOffset.begin(), r->m_vecGOffset.end());
        l->m_vecGlyphData.insert(l->m_vecGlyphData.end(), r->m_vecGlyphData.begin(), r->m_vecGlyphData.end());
        for (int32_t c : r->m_vecGlyphCluster) l->m_vecGlyphCluster.push_back(c + static_cast<int32_t>(units));
        // A cluster map left short would lose the joined characters' glyphs
        // until the run is measured again.
        l->m_vecLogClust.resize(units, 0);
        for (uint16_t c : r->m_vecLogClust) l->m_vecLogClust.push_back(static_cast<uint16_t>(c + glyphs));
        l->m_vecKintouSpace.resize(units, 0);
        l->m_vecKintouSpace.insert(l->m_vecKintouSpace.end(), r->m_vecKintouSpace.begin(), r->m_vecKintouSpace.end());
        l->m_vecKintouSpace.resize(units + r->size(), 0);
        l->insert(l->end(), r->begin(), r->end());
        l->m_nWidth += r->m_nWidth;
        l->m_nOverhangR = r->m_nOverhangR;
        l->m_bLogLineEnd = r->m_bLogLineEnd;
        l->m_bViewLineEnd = r->m_bViewLineEnd;
        l->m_bLogParaEnd = r->m_bLogParaEnd;
        l->m_bViewParaEnd = r->m_bViewParaEnd;
        CNxString::Recycle(r);
        it = SpareRunNodes::Erase(m_listString, it);
    }
    // The drawing order must not keep the runs that were joined away.
    LogOrderToViewOrder(m_listString, m_listViewString, 0, m_pRoot && m_pRoot->GetRTLMode());
}

namespace {

// sameLengths: the runs, numbered in their order already, have the lengths
// the kept slots were found for, as the pass that numbered them found.
void StoreVisualSlots(CTextObj& t, const std::vector<uint8_t>& levels, bool sameLengths) {
    // Every run is one script item now; an item's visual slot is its place
    // in display order, paragraphs after one another. Inside a paragraph
    // items keep one level, so the first character decides for each.
    struct Key {
        int paragraph, visual;
        size_t item;
    };
    // Every size of a fit orders the items again: the keys' storage is kept.
    thread_local std::vector<Key> keys;
    keys.clear();
    int pos = 0, paragraph = 0;
    CTextObj::VisualOrder& order = t.m_visualOrder;
    if (!CRunShapeCache::SameUnits(order.text, t.m_strText) || order.levels != levels) {
        order.runLengths.clear();
        sameLengths = false;
        std::vector<int>& visual = order.positions;
        auto orderParagraph = [&](int from, int to) {
            const int len = to - from;
            std::vector<UBiDiLevel> lv(levels.begin() + from, levels.begin() + to);
            std::vector<int32_t> map(len);
            ubidi_reorderLogical(lv.data(), len, map.data());
            for (int k = 0; k < len; ++k) visual[from + k] = map[k];
        };
        visual.assign(t.m_nCharCount, 0);
        for (int i = 0, start = 0; i <= t.m_nCharCount; ++i)
            if (i == t.m_nCharCount || t.m_strText[i] == kParaEnd) {
                if (i > start) orderParagraph(start, i);
                if (i < t.m_nCharCount) visual[i] = i - start;  // the mark ends its paragraph
                start = i + 1;
            }
        order.text = t.m_strText;
        order.levels = levels;
    }
    // Runs of the lengths the slots were found for have the same keys: they
    // start at the same characters, and their direction is their first
    // character's.
    if (sameLengths) {
        t.m_vecVisualSlot = order.visualSlots;
        t.m_nItemCount = static_cast<int32_t>(t.m_listString.size());
        return;
    }
    const std::vector<int>& visual = order.positions;  // display position of each character in its paragraph
    size_t item = 0;
    for (CNxString* r : t.m_listString) {
        const int len = static_cast<int>(r->size());
        int at = len > 0 && pos < t.m_nCharCount ? visual[pos] : 0;
        if (len > 0 && r->m_ScriptItem.a.IsRTL() && pos + len - 1 < t.m_nCharCount) at = visual[pos + len - 1];
        keys.push_back({paragraph, at, item++});
        if (pos < t.m_nCharCount) {
            const auto from = t.m_strText.begin() + pos;
            paragraph +=
                static_cast<int>(std::count(from, from + std::min(len, t.m_nCharCount - pos), kParaEnd));
        }
        pos += len;
    }
    // Each key names its item: they are put in display order where they are.
    const size_t items = keys.size();
    const auto before = [](const Key& a, const Key& b) {
        return a.paragraph != b.paragraph ? a.paragraph < b.paragraph : a.visual < b.visual;
    };
    // Left-to-right text has its items in display order already, at every
    // size a fit lays it out at.
    if (!std::is_sorted(keys.begin(), keys.end(), before)) std::stable_sort(keys.begin(), keys.end(), before);
    t.m_vecVisualSlot.assign(items, 0);
    for (size_t slot = 0; slot < items; ++slot)
        t.m_vecVisualSlot[keys[slot].item] = static_cast<uint32_t>(slot);
    t.m_nItemCount = static_cast<int32_t>(items);
    order.runLengths.clear();
    for (const CNxString* r : t.m_listString) order.runLengths.push_back(static_cast<int>(r->size()));
    order.visualSlots = t.m_vecVisualSlot;
}

struct MeasuredRun {
    CNxString* run;
    size_t hash;
};

// Measures the runs in order. A run's look-up in the shape cache waits on
// memory for its slot and then for its shaping: the runs ahead take those
// steps while the run at hand is measured, each a few runs before it is
// needed.
void MeasureInTurn(std::vector<MeasuredRun>& runs) {
    const size_t count = runs.size();
    const CRunShapeCache* cache = CRunShapeCache::Active();
    if (!cache) {
        for (const MeasuredRun& m : runs) m.run->RecalcStringSize(nullptr, 0);
        return;
    }
    using Stage = CRunShapeCache::Stage;
    constexpr size_t kSlotAhead = 6, kEntryAhead = 4;
    for (size_t k = 0; k < count; ++k) {
        runs[k].hash = runs[k].run->ShapingKeyHash();
        if (k < kSlotAhead && runs[k].hash) cache->Prefetch(runs[k].hash, Stage::Slot);
    }
    auto ahead = [&](size_t k, Stage stage) {
        if (k < count && runs[k].hash) cache->Prefetch(runs[k].hash, stage);
    };
    for (size_t k = 0; k < count; ++k) {
        ahead(k + kSlotAhead, Stage::Slot);
        ahead(k + kEntryAhead, Stage::Entry);
        runs[k].run->RecalcStringSize(nullptr, 0, runs[k].hash);
    }
}

}  // namespace

void CTextObj::DivUniscribeItems(bool measure) {
    auto clearEnds = [](CNxString* r) {
        r->m_bLogLineEnd = r->m_bViewLineEnd = r->m_bLogParaEnd = r->m_bViewParaEnd = 0;
    };
    RebuildText();
    const int n = m_nCharCount;
    if (n == 0) {
        for (CNxString* r : m_listString) clearEnds(r);
        MergeNxString();
        m_vecVisualSlot.clear();
        m_nItemCount = 0;
        for (CNxString* r : m_listString) r->m_nItemIndex = -1;
        return;
    }
    const bool rtl = m_pRoot && m_pRoot->GetRTLMode();
    const int32_t wide = ScriptRunEx::WideScriptFor(m_fontCur.elfLogFont.lfCharSet, Ngx::m_LangID);
    CRunShapeCache* kept = ItemsCache();
    const CRunShapeCache::Items* found = kept->FindItems(m_strText, rtl, wide);
    if (!found || found->levels.size() != size_t(n) || m_strText.size() < size_t(n)) {
        CRunShapeCache::Items items{m_strText, rtl, wide, std::vector<UBiDiLevel>(n, 0), std::vector<int>(n, 0)};
        ItemiseText(items);
        kept->StoreItems(std::move(items));
        found = kept->FindItems(m_strText, rtl, wide);
    }
    const std::vector<UBiDiLevel>& levels = found->levels;
    const std::vector<int>& scripts = found->scripts;
    // An item starts where the level or the script changes. Every size a
    // fit tries cuts the same text at the same places: where the next item
    // starts after each character is found once for the text.
    VisualOrder& order = m_visualOrder;
    if (order.nextItem.size() != size_t(n) || order.itemRtl != rtl || order.itemWide != wide ||
        !CRunShapeCache::SameUnits(order.itemText, m_strText)) {
        order.nextItem.assign(n, n);
        for (int i = n - 1; i > 0; --i)
            order.nextItem[i - 1] =
                levels[i] != levels[i - 1] || (scripts[i] != scripts[i - 1] && !IsLow(m_strText[i]))
                    ? i
                    : order.nextItem[i];
        order.itemText = m_strText;
        order.itemRtl = rtl;
        order.itemWide = wide;
    }
    const int* const nextItem = order.nextItem.data();
    // The runs join again where they may (MergeNxString), but not across
    // the start of an item: the pieces a layout cut at its line ends go
    // back together, and what would only be cut again stays apart.
    JoinRuns(m_listString, [&](int at) { return at > 0 && at < n && nextItem[at - 1] == at; });
    // Read through pointers of their own: the runs' fields written between
    // the reads would otherwise have the vectors read again at every run.
    const UBiDiLevel* const levelOf = levels.data();
    const int* const scriptOf = scripts.data();
    auto setItem = [&](CNxString* r, int at, bool clusters = true) {
        // A run without characters (a file may give one) takes the
        // analysis of the character before it when it ends the text.
        at = std::min(at, n - 1);
        tag_SCRIPT_ITEM item;
        item.iCharPos = at;
        // Emoji keep their own order whatever the level around them.
        const bool rtl = (levelOf[at] & 1) && scriptOf[at] != 174;
        item.a.word = static_cast<uint16_t>((scriptOf[at] & 0x3FF) | (rtl ? 0x400 : 0));
        item.a.level = levelOf[at];
        // As SetUniscribeParam sets it, asked of every run at every size
        // of a fit.
        r->m_ScriptItem = item;
        // A piece measured at once takes its cluster table from measuring.
        if (clusters) r->m_vecLogClust.resize(r->size(), 0);
    };
    // Cut every run at the item starts inside it. A run that holds several
    // items (a text set anew, or the runs a kept layout joined) is cut into
    // all of its pieces at once, each copying only its own units from the
    // run: cutting off one tail after another copied the rest of the run
    // again at every cut. A piece is what the tail cut from the tail before
    // it was, since every tail copied the same fields of the run.
    // The marks of the last layout's line ends go here, before a run is
    // cut, in the same pass: joining runs reads none of them (a run that
    // ends a paragraph ends with its mark), and every run joined into
    // another is visited here as part of that one.
    // Each run is measured and numbered once it has its item and its pieces
    // follow it, in the order of the list as before, and its length goes
    // against the lengths the kept visual slots were found for: the list is
    // walked once rather than again for each.
    const int* const keptLengths = order.runLengths.data();
    const size_t keptRuns = order.runLengths.size();
    size_t index = 0;
    bool sameLengths = true;
    // Measured once all are cut, in the same order: each run's shaping is
    // looked up while the next ones' are brought near.
    std::vector<MeasuredRun> toMeasure;
    if (measure) toMeasure.reserve(m_listString.size() + 8);
    auto finish = [&](CNxString* r) {
        if (measure) toMeasure.push_back({r, 0});
        r->m_nItemIndex = static_cast<int32_t>(index);
        if (sameLengths) sameLengths = index < keptRuns && static_cast<int>(r->size()) == keptLengths[index];
        ++index;
    };
    int pos = 0;
    for (auto it = m_listString.begin(); it != m_listString.end(); ++it) {
        CNxString* run = *it;
        clearEnds(run);
        const int len = static_cast<int>(run->size());
        const int end = pos + len;
        if (!run->GetInnerObj() && len > 1 && pos < n && nextItem[pos] < end) {
            const int first = nextItem[pos];
            auto at = it;
            for (int from = first; from < end;) {
                const int to = end - from > 1 && nextItem[from] < end ? nextItem[from] : end;
                CNxString* piece = CNxString::MakeCopy(*run, size_t(from - pos),
                                                       to < end ? size_t(to - from) : SIZE_MAX, measure);
                setItem(piece, from, !measure);
                at = SpareRunNodes::Insert(m_listString, std::next(at), piece);
                from = to;
            }
            // The run takes its item once cut: the table of its clusters is
            // laid out for its own units, not for the rest of the text after it.
            run->resize(first - pos);
            setItem(run, pos);
            for (auto k = it;; ++k) {
                finish(*k);
                if (k == at) break;
            }
            it = at;
        } else {
            setItem(run, pos);
            finish(run);
        }
        pos = end;
    }
    MeasureInTurn(toMeasure);
    StoreVisualSlots(*this, levels, sameLengths && index > 0 && index == keptRuns);
}

void CTextObj::ResetStringParam() {
    // The logical list holds the same runs as the drawing order, and it is
    // current while itemisation has just cut runs the drawing order lacks.
    for (CNxString* r : m_listString) {
        if (m_bAspectNormal && r->m_FontInfo.elfLogFont.lfWidth != 0) {
            CNxFontInfo natural = r->m_FontInfo;
            natural.elfLogFont.lfWidth = 0;
            r->SetFontInfo(natural, 2);
        }
        // The equal spacing is emptied by the measure itself.
        r->m_bViewParaEnd = r->m_bLogParaEnd = 0;
        r->m_nPosFlag = 0;
        r->RecalcStringSize(nullptr, 0);
        r->m_bViewLineEnd = r->m_bLogLineEnd = 0;
    }
}

namespace {

// The run holding character i as RunAt finds it, searched from the run at
// (it, start), which starts at or before i.
CNxStringList::iterator RunFrom(const CNxStringList& runs, CNxStringList::iterator it, int start, int i,
                                int& at) {
    for (; it != runs.end(); ++it) {
        const int len = static_cast<int>((*it)->size());
        if (i < start + len || std::next(it) == runs.end()) break;
        start += len;
    }
    at = start;
    return it;
}

// CTextObj::InternalLeading, asked of every run of every line measured.
int InternalLeadingOf(const CNxString& r) {
    return std::max(0, r.m_nHeight - static_cast<int>(std::llabs(r.m_FontInfo.elfLogFont.lfHeight)));
}

// A run of one glyph to each unit in order (in reverse order right to
// left), along the line, without character spacing or an inner object:
// nearly every run a line walks, most of them a word or a few ideographs
// long. Its units' widths and inks are those CharWidths and UnitInks give,
// read from its glyph tables as the walk reaches them: building both tables
// for the whole run at every run a line enters cost more than the walk
// itself.
class PlainUnits {
public:
    // Whether run is such a run, its tables taken if so.
    bool Take(const CNxString& run) {
        const size_t n = run.size();
        if (n == 0 || run.GetInnerObj() || run.m_bVertical || run.m_nCharSpace != 0) return false;
        // The tables' lengths compared as the bytes they span, which the
        // vectors hold as such: every run a line enters asks for five.
        auto bytes = [](const auto& v) {
            return static_cast<size_t>(reinterpret_cast<const char*>(std::to_address(v.end())) -
                                       reinterpret_cast<const char*>(std::to_address(v.begin())));
        };
        if (bytes(run.m_vecLogClust) < n * sizeof(uint16_t) ||
            bytes(run.m_vecGlyph) != n * sizeof(run.m_vecGlyph[0]) ||
            bytes(run.m_vecGlyphMetrics) < n * sizeof(_GLYPHMETRICS) ||
            std::min(bytes(run.m_vecAdvance), bytes(run.m_vecGlyphCluster)) != n * sizeof(float))
            return false;
        // Unit k has glyph k, or glyph n - 1 - k right to left, which
        // begins with unit k.
        const uint16_t* const clust = run.m_vecLogClust.data();
        const int32_t* const first = run.m_vecGlyphCluster.data();
        m_last = static_cast<int>(n) - 1;
        if (!run.m_ScriptItem.a.IsRTL()) {
            for (size_t k = 0; k < n; ++k)
                if (size_t(clust[k]) != k || first[k] != static_cast<int32_t>(k)) return false;
        } else {
            for (int k = 0; k <= m_last; ++k)
                if (clust[k] != m_last - k || first[m_last - k] != k) return false;
        }
        m_advance = run.m_vecAdvance.data();
        m_metrics = run.m_vecGlyphMetrics.data();
        m_kintou = run.m_vecKintouSpace.data();
        m_spaced = static_cast<int>(std::min(n, run.m_vecKintouSpace.size()));
        // The runs of a line mostly share their effect, or take turns at two
        // (a word in a face that stands in for the text's): the room it
        // takes is asked again only for what GetEffectSize reads of the run
        // that neither of the last two answers was asked for.
        const int unit = std::max(run.m_nEffectSize, 6);
        const int32_t effect = run.m_FontInfo.m_nEffect, rotate = run.m_nRotate;
        auto asked = [&](const Margin& m) {
            return m.known && m.unit == unit && m.effect == effect && m.rotate == rotate;
        };
        if (asked(m_asked[0])) {
            m_shift = m_asked[0].shift, m_grow = m_asked[0].grow;
        } else if (asked(m_asked[1])) {
            m_shift = m_asked[1].shift, m_grow = m_asked[1].grow;
        } else {
            Ask(run, unit);
        }
        return true;
    }
    // Unit k's width, and its ink's start and width, left to right and right
    // to left.
    void Unit(int k, int& adv, int& origin, int& box) const { UnitOfGlyph(k, k, adv, origin, box); }
    void ReversedUnit(int k, int& adv, int& origin, int& box) const {
        UnitOfGlyph(k, m_last - k, adv, origin, box);
    }

    // The pen and ink of the line as the walk carries them from unit to unit.
    struct LineInk {
        int pen, left, right;
        bool leftSet, spacesPast;
    };
    enum class WalkEnd { Run, ParaEnd, Overflow };
    // The walk of units at..stop of a left-to-right run, as the line walk
    // takes each unit (unit k of the run at runStart + k), with its state in
    // locals: the general walk keeps too much alive at once for a run of
    // plain glyphs, nearly every unit of a text, to keep it in registers.
    // Stops at a paragraph end or at the unit that overflows L, leaving at
    // there.
    //
    // At the end of a run, next(runStart, stop) may enter the run after it,
    // taking it as Take does, and give its first unit and its stop: the walk
    // then goes on into it with the line's pen and ink where they are, as
    // the walk of a line goes from run to run mostly between such runs.
    // runEnd, continues (the run's pieces go on in the next run), chainStart
    // and chainPen are read as next() leaves them.
    template <class Next>
    WalkEnd WalkLeftToRight(const char16_t* text, int& at, int stop, int runStart, const int& runEnd,
                            const bool& continues, const int& chainStart, const int& chainPen, int L,
                            LineInk& ink, Next&& next) {
        for (;;) {
            if (ink.leftSet) return WalkPastLeft(text, at, stop, runStart, L, ink, next);
            int a = at, pen = ink.pen, left = ink.left, right = ink.right;
            bool leftSet = ink.leftSet, past = ink.spacesPast;
            WalkEnd end = WalkEnd::Run;
            for (; a < stop; ++a) {
                const char16_t c = text[a];
                if (c == 0xFFFF) continue;
                if (c == kParaEnd) {
                    end = WalkEnd::ParaEnd;
                    break;
                }
                int adv = 0, origin = 0, box = 0;
                const int k = a - runStart;
                UnitOfGlyph(k, k, adv, origin, box);
                if (!leftSet) left = a == chainStart ? origin : std::min(left, pen - chainPen + origin);
                right = std::max(origin + pen + box, right + pen) - (pen + adv);
                if (a + 1 >= runEnd && !continues) leftSet = true;
                const int extent = pen + adv - left + right;
                if (extent > L) {
                    if (c != ' ') {
                        end = WalkEnd::Overflow;
                        break;
                    }
                    past = true;
                }
                pen += adv;
            }
            at = a;
            ink = LineInk{pen, left, right, leftSet, past};
            if (end != WalkEnd::Run || !next(runStart, stop)) return end;
        }
    }

private:
    // Kept out of Take, which most runs leave without asking, so that it
    // needs no frame of its own for them.
    [[gnu::noinline]] void Ask(const CNxString& run, int unit) {
        const CRect margin = run.GetEffectSize(unit);
        m_shift = 4 - margin.left;
        m_grow = static_cast<uint32_t>(margin.left + margin.right + 8);
        m_asked[m_nextAsked] = Margin{true, unit, run.m_FontInfo.m_nEffect, run.m_nRotate, m_shift, m_grow};
        m_nextAsked ^= 1;
    }

    // The walk of a run once the line's ink left is known, as most runs of a
    // line are walked: the extent is then the ink's right edge reached along
    // the line (right + pen of the walk above) less that left, and no unit
    // needs its ink start apart from its box.
    template <class Next>
    WalkEnd WalkPastLeft(const char16_t* text, int& at, int stop, int runStart, int L, LineInk& ink,
                         Next& next) {
        const int left = ink.left;
        int pen = ink.pen, reach = ink.right + pen;
        bool past = ink.spacesPast;
        // The extent's bound moved to the reach, and each run's tables held
        // in locals: the walk holds little else, and this loop takes nearly
        // every unit of a text.
        const int64_t bound = int64_t(L) + left;
        for (;;) {
            const char16_t* const units = text + runStart;
            const int last = stop - runStart;
            int k = at - runStart;
            WalkEnd end = WalkEnd::Run;
            // A glyph's ink ends at its origin and box, each moved by the
            // margin.
            const uint32_t margin = static_cast<uint32_t>(m_shift) + m_grow;
            const float* const advance = m_advance;
            const uint32_t* const kintou = m_kintou;
            const _GLYPHMETRICS* const metrics = m_metrics;
            const int spaced = m_spaced;
            for (; k < last; ++k) {
                const char16_t c = units[k];
                if (static_cast<uint16_t>(c + 1) <= kParaEnd + 1) {
                    if (c == 0xFFFF) continue;
                    if (c == kParaEnd) {
                        end = WalkEnd::ParaEnd;
                        break;
                    }
                }
                const double sum = advance[k];
                const int adv = Rounded(k < spaced ? sum + static_cast<int32_t>(kintou[k]) : sum);
                const _GLYPHMETRICS& gm = metrics[k];
                reach = std::max(static_cast<int32_t>(static_cast<uint32_t>(gm.gmptGlyphOrigin.x) +
                                                      gm.gmBlackBoxX + margin) +
                                     pen,
                                 reach);
                if (reach > bound) {
                    if (c != ' ') {
                        at = runStart + k;
                        ink = LineInk{pen, left, reach - (pen + adv), true, past};
                        return WalkEnd::Overflow;
                    }
                    past = true;
                }
                pen += adv;
            }
            at = runStart + k;
            ink = LineInk{pen, left, reach - pen, true, past};
            if (end != WalkEnd::Run || !next(runStart, stop)) return end;
        }
    }

    // Unit k's width from glyph g's advance, rounded half away from zero as
    // RoundHalfAway rounds it. A float advance plus a whole spacing has no
    // bits below 2^-25 where its fraction nears a half, so below 2^22 the
    // half added is exact wherever it could carry the sum to the next whole
    // number, and cutting it off rounds the same.
    int Advance(int k, int g) const {
        // A sum from 0.0 rounds as the advance alone does, -0.0 included.
        const double sum = m_advance[g];
        return Rounded(k < m_spaced ? sum + static_cast<int32_t>(m_kintou[k]) : sum);
    }
    static int Rounded(double x) {
        // 0 <= x < 2^22 told by its bits, which rise with it from +0.0 and
        // lie above these for any negative value, -0.0 among them: one test
        // for every unit walked.
        if (std::bit_cast<uint64_t>(x) < std::bit_cast<uint64_t>(4194304.0))
            return static_cast<int>(static_cast<long>(x + 0.5));
        return static_cast<int>(RoundHalfAway(x));
    }
    void UnitOfGlyph(int k, int g, int& adv, int& origin, int& box) const {
        adv = Advance(k, g);
        const _GLYPHMETRICS& gm = m_metrics[g];
        origin = static_cast<int32_t>(gm.gmptGlyphOrigin.x + m_shift);
        box = static_cast<int32_t>(gm.gmBlackBoxX + m_grow);
    }

    const float* m_advance = nullptr;
    const _GLYPHMETRICS* m_metrics = nullptr;
    const uint32_t* m_kintou = nullptr;
    int m_spaced = 0, m_last = 0;
    // What the effect's margin adds to a glyph's ink: its start moves by
    // m_shift (4 less the left margin), its width grows by m_grow.
    int64_t m_shift = 0;
    uint32_t m_grow = 0;
    // The last two answers of GetEffectSize, with what they were asked for
    // (of runs along the lines). A division begins with only known set: the
    // rest is written with the answer.
    struct Margin {
        bool known = false;
        int unit;
        int32_t effect, rotate;
        int64_t shift;
        uint32_t grow;
    };
    Margin m_asked[2];
    int m_nextAsked = 0;
};

// What the lines of one division walk with, made once for all of them: a
// layout divides a few lines, each of which filled the end-kinsoku bits and
// asked the effect margins of its runs anew.
class LineWalk {
public:
    LineWalk(const CTextPanel& panel, bool pieces) : m_panel(panel), m_endKinsoku(panel), m_bPieces(pieces) {}
    const CTextPanel& m_panel;
    const EndKinsokuFilter m_endKinsoku;
    PlainUnits m_plainUnits;
    // Whether a run was cut into pieces: most texts have none to look for.
    const bool m_bPieces;
};

}  // namespace

void CTextObj::DivLineIntoSections(int avail) {
    m_bWordsCut = false;
    RebuildText();
    if (avail < 0) return;
    // A run far longer than any line (a word of a merged field, kilobytes
    // long) is cut into pieces first: a line end cuts off the rest of its
    // run, and the rest of such a run, measured again at every line, made
    // the lines cost the run's length each. Pieces are cut where the
    // shaping may be cut, so their glyphs are the run's, and the walk below
    // takes a run's pieces as the one run (ChainDivLen). Runs of ordinary
    // texts are left whole.
    constexpr int kLongRun = 2048, kPieceUnits = 256;
    int start = 0;
    bool pieces = false;
    // The pieces are inserted after their run and passed over, each run of
    // the text cleared of an earlier division's mark on the way.
    for (auto it = m_listString.begin(); it != m_listString.end(); ++it) {
        (*it)->m_bPieceOfRun = false;
        const int length = static_cast<int>((*it)->size());
        if (length <= kLongRun) {
            start += length;
            continue;
        }
        for (CNxString* piece : (*it)->CutShapedPieces(kPieceUnits, start)) {
            piece->m_bPieceOfRun = true;
            pieces = true;
            it = m_listString.insert(std::next(it), piece);
        }
        start += length;
    }
    if (m_nCharCount <= 0) return;
    // The sections are the same for every line.
    std::vector<NXSTRAREA> sections;
    GetStringArea(0, 0, sections);
    RunCursor cursor;
    LineWalk walk(*GetTextPanel(), pieces);
    for (int c = 0; c < m_nCharCount;) {
        const int next = DivLineIntoSections(c, sections, cursor, walk);
        if (next <= c) break;
        c = next;
    }
}

int CTextObj::ChainDivLen(CNxStringList::iterator run, int last, int& inkLeft, int& inkRight) {
    if ((*run)->size() > size_t(last) || last < 0) return GetDivLen(*run, last, inkLeft, inkRight);
    // The units 0..last of a run cut into pieces: each piece's part as
    // GetDivLen measures it, one after the other.
    int64_t pen = 0, left = INT_MAX, right = INT_MIN;
    for (int remaining = last + 1; remaining > 0 && run != m_listString.end(); ++run) {
        const int units = std::min(remaining, static_cast<int>((*run)->size()));
        remaining -= units;
        if (units == 0) continue;
        int l = 0, r = 0;
        const int len = GetDivLen(*run, units - 1, l, r);
        left = std::min<int64_t>(left, pen + l);
        right = std::max<int64_t>(right, pen + len + r);
        pen += len;
    }
    inkLeft = left == INT_MAX ? 0 : static_cast<int>(left);
    inkRight = right == INT_MIN ? 0 : static_cast<int>(right - pen);
    return static_cast<int>(pen);
}

template <class LineWalk>
int CTextObj::DivLineIntoSections(int first, std::vector<NXSTRAREA>& sections, RunCursor& cursor,
                                  LineWalk& walk) {
    const CTextPanel& panel = walk.m_panel;
    const bool horizontal = !m_bVertical;
    const bool pieces = walk.m_bPieces;
    int a = first;
    // Every line of every size a fit tries asks for the widths: their
    // storage is kept from one to the next.
    thread_local std::vector<int> cw;
    const EndKinsokuFilter& endKinsoku = walk.m_endKinsoku;
    for (size_t si = 0; si < sections.size(); ++si) {
        const int L = sections[si].m_nEnd - sections[si].m_nStart;
        const bool lastSection = si + 1 == sections.size();
        const int sectionFirst = a;
        if (a < 0 || a >= m_nCharCount) return m_nCharCount;
        int runStart = 0;
        auto it = cursor.start >= 0 && a >= cursor.start
                      ? RunFrom(m_listString, cursor.run, cursor.start, a, runStart)
                      : RunAt(a, runStart);
        if (it == m_listString.end()) return m_nCharCount;
        // The run the line starts in, for the next line to start from where
        // this one breaks before the run it overflows in.
        const auto lineRun = it;
        const int lineRunStart = runStart;
        int pen = 0, runPen = 0, inkLeft = 536870911, inkRight = -2147483647 - 1;
        bool leftSet = false;
        // The run as the text has it: the pieces a long run was cut into
        // (CutShapedPieces) count as the one run they were, from where the
        // first of them in the line starts.
        auto chainRun = it;
        int chainStart = runStart, chainPen = 0;
        bool continues = false;  // the next run is a piece of this one's
        // What the walk reads of the run it is in, taken as it enters it.
        int runEnd = 0;
        bool fills = false, rtl = false, plain = false;
        std::optional<UnitInks> inks;
        PlainUnits& plainUnits = walk.m_plainUnits;
        // Inline, as enterNext below: made a call, each reached the walk's
        // locals through memory.
        auto enter = [&]() __attribute__((always_inline)) {
            const CNxString* run = *it;
            runEnd = runStart + static_cast<int>(run->size());
            if (it != lineRun && !(pieces && run->m_bPieceOfRun))
                chainRun = it, chainStart = runStart, chainPen = runPen;
            const auto next = std::next(it);
            continues = pieces && next != m_listString.end() && (*next)->m_bPieceOfRun;
            // Inner objects and vertical runs fill their advance: the glyph
            // boxes of vertical runs lie across the line.
            fills = run->GetInnerObj() || run->m_bVertical;
            rtl = run->m_ScriptItem.a.IsRTL();
            plain = plainUnits.Take(*run);
            if (plain) return;
            run->CharWidths(cw);
            inks.emplace(*run);
        };
        enter();
        bool spacesPast = false;  // spaces hanging past the section end
        int brk = -2, overflow = -1;
        const char16_t* const text = m_strText.data();
        // Held apart from the object for the walk, which stores through
        // pointers the compiler cannot tell from them.
        const int count = m_nCharCount;
        const auto runsEnd = m_listString.end();
        for (;;) {
            // The characters of the run entered, read from what was taken
            // of it as it was entered.
            const int stop = std::min(runEnd, count);
            const int* const widths = cw.data();
            const int measured = static_cast<int>(cw.size());
            const UnitInks* const ink = plain ? nullptr : &*inks;
            if (plain && !rtl) {
                PlainUnits::LineInk line{pen, inkLeft, inkRight, leftSet, spacesPast};
                // Such runs mostly follow one another along a line: the walk
                // enters the next one here as enter() enters it, and leaves
                // any other run to the walk below.
                auto enterNext = [&](int& nextStart, int& nextStop) __attribute__((always_inline)) {
                    if (a >= count) return false;
                    const auto next = std::next(it);
                    if (next == runsEnd) return false;
                    const CNxString* run = *next;
                    if (run->empty() || run->m_ScriptItem.a.IsRTL()) return false;
                    runStart = runEnd;
                    runPen = line.pen;
                    it = next;
                    runEnd = runStart + static_cast<int>(run->size());
                    if (!pieces) {
                        chainRun = it, chainStart = runStart, chainPen = runPen;
                    } else {
                        if (!run->m_bPieceOfRun) chainRun = it, chainStart = runStart, chainPen = runPen;
                        const auto after = std::next(it);
                        continues = after != runsEnd && (*after)->m_bPieceOfRun;
                    }
                    if (!plainUnits.Take(*run)) {
                        // Entered all the same: its units are the walk's below.
                        fills = run->GetInnerObj() || run->m_bVertical;
                        plain = false;
                        run->CharWidths(cw);
                        inks.emplace(*run);
                        return false;
                    }
                    nextStart = runStart;
                    nextStop = std::min(runEnd, count);
                    return true;
                };
                const PlainUnits::WalkEnd end = plainUnits.WalkLeftToRight(
                    text, a, stop, runStart, runEnd, continues, chainStart, chainPen, L, line, enterNext);
                pen = line.pen, inkLeft = line.left, inkRight = line.right;
                leftSet = line.leftSet, spacesPast = line.spacesPast;
                if (end == PlainUnits::WalkEnd::ParaEnd) {
                    cursor = RunCursor{lineRun, lineRunStart};
                    return a + 1;
                }
                if (end == PlainUnits::WalkEnd::Overflow) overflow = a;
            }
            for (; a < stop && overflow < 0; ++a) {
                const int k = a - runStart;
                const char16_t c = text[a];
                if (c == 0xFFFF) continue;
                if (c == kParaEnd) {
                    cursor = RunCursor{lineRun, lineRunStart};
                    return a + 1;
                }
                int adv = 0, origin = 0, box = 0;
                if (plain) {
                    if (!rtl)
                        plainUnits.Unit(k, adv, origin, box);
                    else
                        plainUnits.ReversedUnit(k, adv, origin, box);
                } else {
                    adv = k < measured ? widths[k] : 0;
                    box = adv;
                    if (!fills) ink->Ink(k, origin, box);
                }
                // Ink before the line's first pen and past its last.
                if (!rtl) {
                    if (!leftSet)
                        inkLeft = a == chainStart ? origin : std::min(inkLeft, pen - chainPen + origin);
                    inkRight = std::max(origin + pen + box, inkRight + pen) - (pen + adv);
                } else {
                    inkLeft = std::min(origin, adv > 0 ? inkLeft + adv : inkLeft);
                    inkRight = pen == chainPen ? box + origin - adv
                                               : std::max(inkRight, box + origin - adv + chainPen - pen);
                }
                // Ink left comes from the line's first run.
                if (a + 1 >= runEnd && !continues) leftSet = true;
                const int extent = pen + adv - inkLeft + inkRight;
                if (extent > L && c != u' ') {
                    overflow = a;
                    break;
                }
                if (extent > L) spacesPast = true;
                pen += adv;
            }
            if (overflow >= 0 || a >= count) break;
            while (a >= runEnd) {
                runStart = runEnd;
                runPen = pen;
                if (++it == m_listString.end()) break;
                enter();
            }
            if (it == m_listString.end()) break;
        }
        if (overflow < 0) return m_nCharCount;
        // The character at overflow does not fit: choose the break.
        const int k = overflow - chainStart;
        int b = overflow - 1;
        if (overflow > sectionFirst && k > 0 && horizontal && !spacesPast) {
            int j = k - 1;
            bool fits = false;
            for (;; --j) {
                int l = 0, rr = 0;
                const int len = ChainDivLen(chainRun, j, l, rr);
                fits = chainPen + len + rr - l <= L;
                if (fits || j == 0 || chainStart + j <= sectionFirst) break;
            }
            b = chainStart + j - (fits ? 0 : 1);
        }
        // Where a line may end is asked only of the characters before the
        // break, walking back from it: the last place at all (any) and the
        // last after a word (word), b for none. Most lines find both within
        // a word, where asking every character walked would cost the line.
        int any = -1, word = -1;
        {
            auto at = it;
            int atStart = runStart, atEnd = runEnd;
            std::optional<UnitInks> atInks;
            for (int p = b; p >= sectionFirst; --p) {
                while (p < atStart && at != m_listString.begin()) {
                    atEnd = atStart;
                    atStart -= static_cast<int>((*--at)->size());
                    atInks.reset();
                }
                if (p < atStart) break;
                const char16_t c = m_strText[p];
                if (c == 0xFFFF || c == 0x200D || (c >= 0xD800 && c <= 0xDBFF) || endKinsoku.Holds(c))
                    continue;
                if (horizontal && p + 1 < m_nCharCount) {
                    const int kn = p - atStart + 1;
                    if (atStart + kn < atEnd) {
                        if (!atInks) atInks.emplace(**at);
                        if (atInks->Joined(kn) || (atEnd - atStart >= 2 && atInks->Zero(kn))) continue;
                    } else if (Continues(m_strText[p + 1])) {
                        continue;
                    }
                } else if (!horizontal && JoinsPrevious(m_strText, p + 1)) {
                    // Vertical runs have no cluster test: the characters
                    // tell where a column may not end.
                    continue;
                }
                if (any < 0) any = p;
                if (CTextObj::ChkDelimitter(c)) {
                    word = p;
                    break;
                }
                if (CNxString::m_bIsPreview) break;
            }
        }
        if (any < 0) any = b;
        if (word < 0) {
            word = b;
            m_bWordsCut = true;
        }
        brk = (!CNxString::m_bIsPreview && word < any) ? word : any;
        const char16_t over = m_strText[overflow];
        // The character the next line would start with: the one that did not
        // fit, or, after a break at an earlier word (CJK text offers one
        // after every ideograph), the one after it.
        const char16_t next = brk == b ? over : m_strText[brk + 1];
        if (panel.ChkTopKinsoku(next) || IsLow(next)) {
            const int at = brk;
            brk = at - 1;
            if (horizontal && at >= 0) {
                int bs = 0;
                auto bt = RunAt(at, bs);
                if (bt != m_listString.end() && (*bt)->size() >= 2 && (*bt)->IsOffsetZero(at - bs)) brk = at;
            }
            // What goes down with the character is the whole character
            // before it, not its last unit: half a pair, a base without its
            // marks or an emoji cut at its joiner would start the line.
            // A character before it that may not start a line either goes
            // down with it too ("!)"), or the line would start with that one.
            if (brk < at)
                while (brk >= sectionFirst &&
                       (JoinsPrevious(m_strText, brk + 1) || panel.ChkTopKinsoku(m_strText[brk + 1])))
                    --brk;
        }
        // Every line holds at least one whole character: a pair, a base with
        // its marks, a joined sequence.
        if (brk < sectionFirst && sections.size() == 1) brk = sectionFirst;
        if (brk == sectionFirst)
            while (brk + 1 < m_nCharCount && JoinsPrevious(m_strText, brk + 1)) ++brk;
        brk = std::max(brk, -1);
        // The run the break falls in, found back from the one the walk
        // stopped in, which is seldom more than a run past it: the cut and
        // the next line then need not walk the line's runs from its first.
        auto brkRun = it;
        int brkStart = runStart;
        while (brkStart > brk && brkRun != lineRun) brkStart -= static_cast<int>((*--brkRun)->size());
        if (lastSection)
            SetAutoLF(brk, 1, RunCursor{brkRun, brkStart});
        else
            SetSectionEnd(brk, RunCursor{brkRun, brkStart});
        a = brk + 1;
        // Cutting left the runs before the break where they were.
        cursor = a >= runStart ? RunCursor{it, runStart} : RunCursor{brkRun, brkStart};
    }
    return a;
}

namespace {

// Runs of one level without right-to-left runs keep their order, lines and
// paragraph marks alike: most lines of most texts.
template <class It>
bool InDrawingOrder(It first, It last) {
    return std::all_of(first, last, [&](const CNxString* r) {
        return !r->m_ScriptItem.a.IsRTL() && r->m_ScriptItem.a.level == (*first)->m_ScriptItem.a.level;
    });
}

// The drawing order of runs given in logical order, each line (up to a line
// or section end or a paragraph mark) on its own; moveMarks moves the end
// marks of a line's runs to its last run in drawing order.
template <class It>
void OrderRuns(It first, It last, int moveMarks, std::vector<CNxString*>& ordered) {
    // Every line and every layout orders its runs: the buffers serve them
    // all, and are kept from one call to the next.
    thread_local std::vector<CNxString*> line, out;
    thread_local std::vector<size_t> itemFirst;
    thread_local std::vector<UBiDiLevel> itemLevels;
    thread_local std::vector<int32_t> visualIndex, slotItem;
    ordered.clear();
    line.clear();
    auto flush = [&](bool end) {
        if (line.empty()) return;
        CNxString* para = nullptr;
        if (line.back()->EndsParagraph()) {
            para = line.back();
            line.pop_back();
        }
        // A line of one level without right-to-left runs shows them as they
        // come; any other takes the visual order of its items from their
        // levels. An item is a stretch of runs of one level.
        const bool inOrder = InDrawingOrder(line.begin(), line.end());
        itemFirst.clear();
        itemLevels.clear();
        for (size_t i = 0; i < line.size() && !inOrder; ++i) {
            if (i == 0 || line[i]->m_ScriptItem.a.level != line[i - 1]->m_ScriptItem.a.level) {
                itemLevels.push_back(static_cast<UBiDiLevel>(line[i]->m_ScriptItem.a.level));
                itemFirst.push_back(i);
            }
        }
        const size_t items = itemLevels.size();
        itemFirst.push_back(line.size());
        visualIndex.assign(items, 0);
        if (items) ubidi_reorderLogical(itemLevels.data(), static_cast<int32_t>(items), visualIndex.data());
        // The item of each slot, when every slot has one.
        slotItem.assign(items, -1);
        bool oneEach = true;
        for (size_t i = 0; i < items && oneEach; ++i) {
            const int32_t v = visualIndex[i];
            oneEach = v >= 0 && size_t(v) < items && slotItem[size_t(v)] < 0;
            if (oneEach) slotItem[size_t(v)] = static_cast<int32_t>(i);
        }
        bool logLineEnd = false, logParaEnd = false;
        for (CNxString* r : line) {
            if (moveMarks) {
                r->m_bViewLineEnd = r->m_bViewParaEnd = 0;
                logLineEnd |= r->m_bLogLineEnd != 0;
                logParaEnd |= r->m_bLogParaEnd != 0;
            }
        }
        out.clear();
        if (inOrder) out.assign(line.begin(), line.end());
        // The items of each slot in turn, their runs from their own range;
        // a right-to-left run comes before those the slot already placed.
        for (size_t slot = 0; slot < items; ++slot) {
            const size_t from = out.size();
            for (size_t item = oneEach ? size_t(slotItem[slot]) : 0; item < items; ++item) {
                if (!oneEach && size_t(visualIndex[item]) != slot) continue;
                for (size_t i = itemFirst[item]; i < itemFirst[item + 1]; ++i) {
                    if (line[i]->m_ScriptItem.a.IsRTL())
                        out.insert(out.begin() + std::ptrdiff_t(from), line[i]);
                    else
                        out.push_back(line[i]);
                }
                if (oneEach) break;
            }
        }
        if (moveMarks && !end && !out.empty()) {
            if (logLineEnd) out.back()->m_bViewLineEnd = 1;
            if (logParaEnd) out.back()->m_bViewParaEnd = 1;
        }
        if (para) out.push_back(para);
        ordered.insert(ordered.end(), out.begin(), out.end());
        line.clear();
    };
    for (It it = first; it != last; ++it) {
        CNxString* r = *it;
        line.push_back(r);
        const bool end = std::next(it) == last;
        if (r->EndsParagraph() || r->m_bLogLineEnd || r->m_bLogParaEnd || end) flush(end);
    }
}

}  // namespace

void CTextObj::LogOrderToViewOrder(CNxStringList& logical, CNxStringList& visual, int moveMarks, bool) {
    // Without marks to move, a list already in drawing order is taken as it
    // is. Else the visual list takes the order at the end, over the nodes it
    // has.
    if (!moveMarks && !logical.empty() && InDrawingOrder(logical.begin(), logical.end())) {
        if (&visual != &logical) SpareRunNodes::Assign(visual, logical.begin(), logical.end());
        return;
    }
    thread_local std::vector<CNxString*> ordered;
    OrderRuns(logical.begin(), logical.end(), moveMarks, ordered);
    SpareRunNodes::Assign(visual, ordered.begin(), ordered.end());
}

void CTextObj::GetMinMaxGlyph(const std::list<CNxString*>& runs, int& inkLeft, int& inkRight) const {
    inkLeft = inkRight = 0;
    auto slotOf = [this](const CNxString* r) -> int64_t {
        const int item = r->m_nItemIndex;
        return item >= 0 && size_t(item) < m_vecVisualSlot.size() ? m_vecVisualSlot[size_t(item)] : 0;
    };
    const CNxString *first = nullptr, *last = nullptr;
    for (const CNxString* r : runs) {
        if (!r) continue;
        const int64_t slot = slotOf(r);
        const bool rtl = r->m_ScriptItem.a.IsRTL();
        if (!first || slot < slotOf(first) || (slot == slotOf(first) && rtl)) first = r;
        if (!last || slot > slotOf(last) || (slot == slotOf(last) && !rtl)) last = r;
    }
    if (first) inkLeft = first->m_nOverhangL;
    if (last) inkRight = last->m_nOverhangR;
}

int CTextObj::InternalLeading(const CNxString& r) {
    return InternalLeadingOf(r);
}

namespace {

// The section tables of lines laid out before, emptied, with their storage:
// every size a fit tries lays its lines out again, each with a table of one
// section.
std::vector<std::vector<CAreaInfo>>& SpareSectionTables() {
    thread_local std::vector<std::vector<CAreaInfo>> spare;
    return spare;
}
constexpr size_t kSpareSectionTables = 1024;

// A line's sketch, its runs' ink and advance, gathered run by run in drawing
// order: what a fit asks of every line of every size it tries.
struct LineSketch {
    // A section's ink before its first run, as CAreaInfo holds it.
    static constexpr int32_t kNoLeft = 2147483647, kNoRight = -2147483647 - 1;
    int pen = 0, left = kNoLeft, right = kNoRight;
    void Add(CNxString& r, int32_t posFlag) {
        r.m_nPosFlag = posFlag;
        left = std::min(left, pen + r.m_nOverhangL);
        pen += r.m_nWidth;
        const bool lonePara = r.size() == 1 && r.front() == kParaEnd;
        if (!(lonePara && right != kNoRight)) right = std::max(right, pen + r.m_nOverhangR);
    }
};

}  // namespace

int CTextObj::GetLineInfo(bool innerRoom) {
    std::vector<std::vector<CAreaInfo>>& spareAreas = SpareSectionTables();
    const bool sketch = innerRoom && m_bSketchLines && m_bFitShortcuts;
    m_bLinesSketched = sketch;
    int pos = 0, widest = 0, total = 0;
    // Every size a fit tries lays the lines out again: each line is written
    // over the one laid out in its place before, its section table kept.
    size_t laid = 0;
    auto open = [&]() {
        if (laid == m_vecLine.size()) m_vecLine.emplace_back();
        CLineInfo& l = m_vecLine[laid];
        l.m_nStart = l.m_nEnd = pos;
        l.m_nWidth = l.m_nMaxAscent = l.m_nMaxDescent = l.m_nHeight = l.m_nMaxIntLeading =
            l.m_nTrailSpaceWidth = 0;
        l.m_vecAreas.clear();
        return &l;
    };
    CLineInfo* line = open();
    // An empty line (an empty text, or the line after a final paragraph
    // end) is as high as a line of the object font, so that the first
    // character typed into it does not make it grow: at the last run's size,
    // so that a fit that scales the runs scales it with them, the line
    // spacing in front of it included. Sideways vertical text stacks its
    // columns by the run's own height. Wrapping measures nothing without
    // runs: the frame keeps its own extent.
    const bool nothing = m_listString.empty() && innerRoom;
    auto emptyHeight = [this]() {
        auto fontHeight = [this](int point) {
            CNxFontInfo font = m_fontCur;
            font.SetPoint(point, 0);
            tagTEXTMETRIC tm{};
            return MeasureFont(font.elfLogFont, tm) && tm.tmHeight > 0 ? static_cast<int>(tm.tmHeight)
                                                                       : point;
        };
        if (m_listString.empty())
            return std::max(1, fontHeight(static_cast<int>(int64_t(CurrentSize()) * m_nShrinkRatio / 10000)));
        const CNxString* last = m_listString.back();
        const int point = last->m_FontInfo.m_nPoint;
        const int lineSpace = ClampLineSpace(m_nLineSpace);
        if (m_nCharCount <= 0) return std::max(1, fontHeight(point));
        if (m_bVertical && !m_fontCur.IsMBFont())
            return std::max(1, (lineSpace + 100) * last->m_nHeight / 100);
        return std::max(1, fontHeight((lineSpace + 100) * point / 100));
    };
    // Kept from one call to the next, as the lines of every size are made.
    thread_local std::vector<CNxString*> lineRuns, visualRuns;
    // Whether a run of the line holds an inner object, which few do.
    bool inner = false;
    thread_local std::vector<NXSTRAREA> sections;
    lineRuns.clear();
    sections.clear();
    GetStringArea(0, 0, sections);
    const NXSTRAREA section = sections.front();
    auto close = [&](bool force) {
        if (line->m_nHeight == 0 && !force) return;
        // Wrapped lines make room for inner objects other than texts, which
        // may stand taller than the line's fonts.
        if (innerRoom && inner)
            for (const CNxString* r : lineRuns) {
                const CNxObj* obj = r->GetInnerObj();
                if (!obj || dynamic_cast<const CTextObj*>(obj)) continue;
                CRect box = obj->m_rect;
                box.NormalizeRect();
                const int g = static_cast<int>(box.Height()) - line->m_nMaxAscent - line->m_nMaxDescent -
                              2 * GetRectMargin();
                if (g <= 0) continue;
                line->m_nMaxAscent += g / 2;
                line->m_nMaxDescent += g - g / 2;
                line->m_nHeight = line->m_nMaxAscent + line->m_nMaxDescent;
            }
        // Most lines keep their runs' order on screen: a sketch is gathered
        // as that is found, and is gathered again in drawing order only for
        // a line that does not. The runs' marks are written as they go: the
        // section's start is read once for them.
        const int32_t posFlag = section.m_nStart;
        LineSketch ink;
        bool inOrder = true;
        if (sketch) {
            const uint16_t level = lineRuns.empty() ? 0 : lineRuns.front()->m_ScriptItem.a.level;
            for (CNxString* r : lineRuns) {
                if (r->m_ScriptItem.a.IsRTL() || r->m_ScriptItem.a.level != level) {
                    inOrder = false;
                    break;
                }
                ink.Add(*r, posFlag);
            }
        } else {
            inOrder = InDrawingOrder(lineRuns.begin(), lineRuns.end());
        }
        if (!inOrder) {
            OrderRuns(lineRuns.begin(), lineRuns.end(), 0, visualRuns);
            if (sketch) {
                ink = LineSketch();
                for (CNxString* r : visualRuns) ink.Add(*r, posFlag);
            }
        }
        // The line is new: its one section goes in without a copy.
        if (line->m_vecAreas.capacity() == 0 && !spareAreas.empty()) {
            line->m_vecAreas = std::move(spareAreas.back());
            spareAreas.pop_back();
        }
        if (sketch) {
            CAreaInfo& a = line->m_vecAreas.emplace_back();
            a.m_nAreaLen = section.m_nEnd - section.m_nStart;
            a.m_nInkLeft = ink.left;
            a.m_nAdvance = ink.pen;
            a.m_nInkRight = ink.right != LineSketch::kNoRight ? ink.right - ink.pen : ink.right;
        } else {
            line->m_vecAreas.push_back(
                MeasureSection(inOrder ? lineRuns : visualRuns, lineRuns.empty() ? nullptr : lineRuns.back(),
                               section, !lineRuns.empty() && lineRuns.back() == m_listString.back()));
        }
        lineRuns.clear();
        inner = false;
        // The block must hold the ink, which may reach past the advances
        // (italic overhangs, marks before the first pen position).
        const CAreaInfo& area = line->m_vecAreas.front();
        if (area.m_nInkLeft <= area.m_nAdvance + area.m_nInkRight)
            widest = std::max(widest, area.m_nAdvance + area.m_nInkRight - area.m_nInkLeft);
        const bool empty = line->m_nHeight == 0;
        if (empty && !nothing) {
            const int height = emptyHeight();
            line->m_nMaxAscent = height * 4 / 5;
            line->m_nMaxDescent = height - line->m_nMaxAscent;
            line->m_nHeight = height;
        }
        // Line spacing belongs to the line it separates from the ones
        // above: it raises that line's ascent by its share of its height.
        if (total != 0 && !empty) {
            const int spacing = line->m_nHeight * ClampLineSpace(m_nLineSpace) / 100;
            line->m_nMaxAscent += spacing;
            line->m_nHeight += spacing;
        }
        total += line->m_nHeight;
        ++laid;
        line = open();
    };
    // The unit widths are read at once, for every line end: into a buffer
    // kept for them.
    thread_local std::vector<int> cw;
    // The extent of the line, gathered run by run in locals (the line itself
    // is shared with close) and put into the line before it closes.
    int width = 0, ascent = 0, descent = 0, leading = 0;
    auto putExtent = [&]() {
        line->m_nWidth = width;
        line->m_nMaxAscent = ascent;
        line->m_nMaxDescent = descent;
        line->m_nHeight = ascent + descent;
        line->m_nMaxIntLeading = leading;
    };
    bool runsInLine = false;
    for (CNxString* r : m_listString) {
        const int len = static_cast<int>(r->size());
        lineRuns.push_back(r);
        inner = inner || r->GetInnerObj();
        int w = r->m_nWidth;
        const bool paraEnd = r->EndsParagraph();
        if (paraEnd) {
            r->CharWidths(cw);
            if (!cw.empty()) w -= cw.back();
        }
        width += w;
        ascent = std::max(ascent, r->m_nAscent);
        descent = std::max(descent, r->m_nHeight - r->m_nAscent);
        leading = std::max(leading, InternalLeadingOf(*r));
        runsInLine = true;
        // Spaces at the end of a line broken by wrapping hang: alignment
        // leaves them out. A paragraph's own end keeps them.
        if (r->m_bLogLineEnd && !paraEnd && !sketch) {
            r->CharWidths(cw);
            int k = len - 1;
            while (k >= 0 && ((*r)[k] == u' ' || (*r)[k] == m_wFullSpace))
                line->m_nTrailSpaceWidth += cw[k--];
        }
        pos += len;
        if (paraEnd || r->m_bLogLineEnd) {
            line->m_nEnd = pos;
            putExtent();
            close(true);
            width = ascent = descent = leading = 0;
            runsInLine = false;
        }
    }
    if (runsInLine) {
        line->m_nEnd = pos;
        putExtent();
    }
    // A final paragraph mark opens one more, empty line.
    if (m_listString.empty() || m_listString.back()->IsLineEnd() == 1 || line->m_nEnd > line->m_nStart)
        close(true);
    // The lines laid out before past these, and the one opened after the
    // last, keep their tables for other texts.
    for (size_t i = laid; i < m_vecLine.size(); ++i) {
        std::vector<CAreaInfo>& areas = m_vecLine[i].m_vecAreas;
        if (spareAreas.size() >= kSpareSectionTables) break;
        if (areas.capacity() == 0) continue;
        areas.clear();
        spareAreas.push_back(std::move(areas));
    }
    m_vecLine.resize(laid);
    return widest;
}

std::vector<int> CTextObj::GetAdjustableSpace(int align, int extra, int gaps) {
    std::vector<int> out;
    if (gaps < 1) return out;
    if (align == HALIGN_JUSTIFY) {
        out.assign(gaps, extra / gaps);
    } else if (align == HALIGN_EQUALLEN) {
        out.assign(gaps, extra / gaps);
        if (extra > 0)
            for (int i = 0; i < extra % gaps; ++i) ++out[i];
    }
    return out;
}

namespace {

// Centres an extent on the span lo..hi, the odd unit going to hi.
void TextLinesCentre(int64_t& lo, int64_t& hi, int extent) {
    const int64_t total = extent - (hi - lo);
    const int64_t d = total / 2;
    lo -= d;
    hi += total - d;
}

// Whether a line holds a run that draws the frame-out effect's frame.
bool TextLinesFramed(const std::vector<CNxString*>& runs) {
    return std::any_of(runs.begin(), runs.end(),
                       [](const CNxString* r) { return r->m_FontInfo.m_nEffect == CNxFontInfo::FRAMEOUT; });
}

// The extent of the runs' ink, their overhangs counted, from the pen at
// their start, with the spaces of hangRun hanging; a run that holds only a
// paragraph end adds to it only with paraEnds.
void TextLinesRunInk(const std::vector<CNxString*>& runs, const CNxString* hangRun, int hang, bool paraEnds,
                     int64_t& lo, int64_t& hi) {
    int64_t pen = 0;
    for (const CNxString* r : runs) {
        if (r == hangRun && r->m_ScriptItem.a.IsRTL()) pen -= hang;
        const bool counts = paraEnds || !(r->size() == 1 && r->front() == kParaEnd);
        if (counts) lo = std::min<int64_t>(lo, pen + r->m_nOverhangL);
        pen += r->m_nWidth;
        if (counts) hi = std::max<int64_t>(hi, pen + r->m_nOverhangR);
        if (r == hangRun && !r->m_ScriptItem.a.IsRTL()) pen -= hang;
    }
}

// The ink of a line's glyphs, spaces left out, from the pen at its start,
// with the spaces of hangRun hanging; false when it has none or when the
// runs' ink, which covers that of their glyphs and spaces, lies within
// from..to. A glyph's metrics begin its box 4 units inside its ink and end
// it 12 units past, the effect's margins counted as ink.
bool TextLinesInk(const std::vector<CNxString*>& runs, const CNxString* hangRun, int hang, int from, int to, int& left,
                  int& right) {
    int64_t lo = INT_MAX, hi = INT_MIN, pen = 0;
    TextLinesRunInk(runs, hangRun, hang, true, lo, hi);
    if (lo >= from && hi <= to) return false;
    thread_local std::vector<int> cw;
    lo = INT_MAX, hi = INT_MIN;
    for (const CNxString* r : runs) {
        const int n = static_cast<int>(r->size());
        const bool rtl = r->m_ScriptItem.a.IsRTL();
        if (r == hangRun && rtl) pen -= hang;
        if (r->GetInnerObj() || r->IsObjectRun() || r->m_bVertical) {
            if (r->m_nWidth > 0) lo = std::min(lo, pen), hi = std::max<int64_t>(hi, pen + r->m_nWidth);
            pen += r->m_nWidth;
            continue;
        }
        r->CharWidths(cw);
        // The run's inks as line division reads them, its margins found once
        // for the run rather than again for every glyph.
        const CTextObj::UnitInks inks(*r);
        int64_t x = pen;
        for (int j = 0; j < n && j < static_cast<int>(cw.size()); ++j) {
            const int k = rtl ? n - 1 - j : j;
            const char16_t c = (*r)[k];
            int origin = 0, box = 0;
            if (c != u' ' && c != CTextObj::m_wFullSpace && c != kParaEnd &&
                (inks.Ink(k, origin, box), box > 8)) {
                lo = std::min<int64_t>(lo, x + origin - 4);
                hi = std::max<int64_t>(hi, x + origin + box - 12);
            }
            x += cw[size_t(k)];
        }
        pen += r->m_nWidth;
        if (r == hangRun && !rtl) pen -= hang;
    }
    if (lo > hi) return false;
    left = static_cast<int>(lo), right = static_cast<int>(hi);
    return true;
}

}  // namespace

// Across the lines (the block's height at angle 0), by the vertical
// alignment; a the effective angle.
void CTextObj::ResetBlockRectTop(CRect& b, int height, int a) {
    if (a == 0) b.bottom = b.top + height;
    else if (a == 90) b.left = b.right - height;
    else if (a == 180) b.top = b.bottom - height;
    else b.right = b.left + height;
}

void CTextObj::ResetBlockRectVCenter(CRect& b, int height, int a) {
    if (a % 180 == 0) TextLinesCentre(b.top, b.bottom, height);
    else TextLinesCentre(b.left, b.right, height);
}

void CTextObj::ResetBlockRectBottom(CRect& b, int height, int a) {
    if (a == 0) b.top = b.bottom - height;
    else if (a == 90) b.right = b.left + height;
    else if (a == 180) b.bottom = b.top + height;
    else b.left = b.right - height;
}

// Along the line (the block's width at angle 0), by the horizontal alignment.
void CTextObj::ResetBlockRectLeftOrJustify(CRect& b, int width, int a) {
    if (a == 0) b.right = b.left + width;
    else if (a == 90) b.bottom = b.top + width;
    else if (a == 180) b.left = b.right - width;
    else b.top = b.bottom - width;
}

void CTextObj::ResetBlockRectHCenter(CRect& b, int width, int a) {
    if (a % 180 == 0) TextLinesCentre(b.left, b.right, width);
    else TextLinesCentre(b.top, b.bottom, width);
}

void CTextObj::ResetBlockRectRight(CRect& b, int width, int a) {
    if (a == 0) b.left = b.right - width;
    else if (a == 90) b.top = b.bottom - width;
    else if (a == 180) b.right = b.left + width;
    else b.bottom = b.top + width;
}

// Equal spacing starts the block at the content rectangle's start edge.
void CTextObj::ResetBlockRectKintou(CRect& b, int width, int a) const {
    const CRect content = ContentRect();
    if (a == 0) b.left = content.left, b.right = b.left + width;
    else if (a == 90) b.top = content.top, b.bottom = b.top + width;
    else if (a == 180) b.right = content.right, b.left = b.right - width;
    else b.bottom = content.bottom, b.top = b.bottom - width;
}

void CTextObj::ResetBlockRect(int width, int height, int vAlign) {
    // The block starts as the content rectangle; the vertical alignment
    // keeps one edge across the lines and the horizontal one edge along
    // them, both turned with the effective angle.
    CRect b = ContentRect();
    const int a = EffectiveAngle();
    if (vAlign == VALIGN_TOP) ResetBlockRectTop(b, height, a);
    else if (vAlign == VALIGN_CENTER) ResetBlockRectVCenter(b, height, a);
    else ResetBlockRectBottom(b, height, a);
    switch (m_nHAlign) {
    case HALIGN_LEFT:
    case HALIGN_JUSTIFY: ResetBlockRectLeftOrJustify(b, width, a); break;
    case HALIGN_CENTER: ResetBlockRectHCenter(b, width, a); break;
    case HALIGN_EQUALLEN: ResetBlockRectKintou(b, width, a); break;
    default: ResetBlockRectRight(b, width, a); break;
    }
    m_rcInner = b;
}

namespace {

std::vector<CRect> ImagesOver(const CTextObj& text, Ngx* doc) {
    std::vector<CRect> out;
    const CNxObjList* list = doc ? doc->PageObjects() : nullptr;
    if (!list) return out;
    // A text reading itself for the page is not in it yet, and nothing is
    // in front of it yet either; looking for it would walk the whole page
    // once per text of the file.
    if (list->ObjectBeingRead() == &text) return out;
    // Nor is a text being added, which lays itself out first: what the page
    // keeps about its objects tells so without a walk.
    if (const CLayoutPage* page = doc->GetCurrentPage(); page && page->Holds(&text) == false) return out;
    // Only the objects in front of the text count. A text is mostly laid
    // out just after landing in front (added), so the list is searched from
    // the front: a label of many objects costs each text only those above it.
    const auto at = std::find(list->rbegin(), list->rend(), static_cast<const CNxObj*>(&text));
    if (at == list->rend()) return out;
    CRect frame = text.m_rect;
    frame.NormalizeRect();
    // Back to front from the text, as the list holds them; the kind is asked
    // only of objects over the frame, since asking costs more than looking.
    for (auto it = at.base(); it != list->end(); ++it) {
        CNxObj* obj = *it;
        CRect r = obj->m_rect;
        r.NormalizeRect();
        CRect common;
        if (!common.IntersectRect(&r, &frame)) continue;
        // Pictures and clip art are the objects of the image namespace.
        if (!obj->IsGroupObject() && obj->GetTagNameSpaceURI() != CNgxCtrl::kURIs[CNgxCtrl::NS_IMAGE]) continue;
        r = obj->m_rect;
        r.OffsetRect(-static_cast<int>(text.m_rect.left), -static_cast<int>(text.m_rect.top));
        r.InflateRect(10, 10);
        r.NormalizeRect();
        out.push_back(r);
    }
    return out;
}

}  // namespace

// Only a text that avoids pictures reads them (its vertical alignment and
// the check for moved pictures), so any other keeps none and a label of
// many texts does not walk its objects once per text.
void CTextObj::SetImageRect() {
    if (m_bAvoidImage)
        m_vecImageRect = ImagesOver(*this, m_pRoot);
    else
        m_vecImageRect.clear();
}

int CTextObj::CompareImageRect() const {
    if (!m_pRoot) return 0;
    const std::vector<CRect> now = ImagesOver(*this, m_pRoot);
    if (now.size() != m_vecImageRect.size()) return 1;
    for (size_t i = 0; i < now.size(); ++i)
        if (!(now[i] == m_vecImageRect[i])) return 1;
    return 0;
}

void CTextObj::VerticalAlignTextWrapping(int& v) const {
    v = m_nVAlign;
    if (!m_bAvoidImage) return;
    CRect frame = m_rect;
    frame.NormalizeRect();
    for (CRect r : m_vecImageRect) {
        r.OffsetRect(static_cast<int>(m_rect.left), static_cast<int>(m_rect.top));
        CRect common;
        if (common.IntersectRect(&r, &frame)) {
            v = VALIGN_TOP;
            return;
        }
    }
}

namespace {

// Lines run along and stack across; at 90 the first line lies at the right
// and text runs down, at 270 at the left and text runs up.
CPoint PointInBlock(const CRect& r, int angle, int along, int across) {
    switch (angle) {
        case 90:
            return CPoint(r.right - across, r.top + along);
        case 180:
            return CPoint(r.right - along, r.bottom - across);
        case 270:
            return CPoint(r.left + across, r.bottom - along);
        default:
            return CPoint(r.left + along, r.top + across);
    }
}

// How far the in-line alignment moves a run of the line from the line's
// baseline, ascent the reference ascent.
int InLineShift(int align, const CLineInfo& line, const CNxString& run, int ascent) {
    if (align == INLINE_TOP) return run.m_nAscent - ascent + line.m_nMaxIntLeading - InternalLeadingOf(run);
    if (align == INLINE_CENTER)
        return -ascent + run.m_nAscent + (ascent + line.m_nMaxDescent - run.m_nHeight) / 2;
    if (align == INLINE_BOTTOM) return line.m_nMaxDescent + run.m_nAscent - run.m_nHeight;
    return 0;
}

}  // namespace

CPoint CTextObj::BlockPoint(int along, int across) const {
    return PointInBlock(m_rcInner, EffectiveAngle(), along, across);
}

void CTextObj::GetCurVerOff(int& y, const CLineInfo* line, const CNxString* run, int ascent) const {
    if (!line || !run) return;
    y += InLineShift(m_nInLineAlign, *line, *run, ascent);
}

void CTextObj::SetStringPos() {
    const bool rtl = m_pRoot && m_pRoot->GetRTLMode();
    // Every run of every line is placed at the one angle.
    const int angle = EffectiveAngle();
    int y = 0;
    auto run = m_listViewString.begin();
    int pos = 0;
    // A line's runs in drawing order are mostly the runs of its stretch of
    // the logical list, walked beside them, and mostly in the same order:
    // the last of those is the line's last in logical order. Only a line
    // whose runs are not (or are reordered, and too many to check) looks its
    // runs up in their places, sorted by run once for the whole text.
    auto logical = m_listString.begin();
    int logicalPos = 0;
    constexpr size_t kCheckedRuns = 32;
    std::vector<std::pair<const CNxString*, size_t>> logicalPlace;
    bool placed = false;
    // Every size a fit settles on places its runs: the buffers are kept from
    // one call to the next, and an embedded text placed meanwhile takes its
    // own.
    thread_local std::vector<CNxString*> spareRuns, spareStretch;
    std::vector<CNxString*> runs = std::move(spareRuns), stretch = std::move(spareStretch);
    std::vector<std::pair<CNxString*, int>> gaps;  // run, unit after which space goes
    std::vector<int> shares;                       // set by equal spacing, which decides per gap
    for (size_t li = 0; li < m_vecLine.size(); ++li) {
        CLineInfo& line = m_vecLine[li];
        const int avail = AlongOf(m_rcInner);
        runs.clear();
        while (run != m_listViewString.end() && pos < line.m_nEnd) {
            runs.push_back(*run);
            pos += static_cast<int>((*run)->size());
            ++run;
        }
        stretch.clear();
        while (logical != m_listString.end() && logicalPos < line.m_nEnd) {
            stretch.push_back(*logical);
            logicalPos += static_cast<int>((*logical)->size());
            ++logical;
        }
        // Spaces ending an automatically broken run that does not end the
        // line on screen (a mixed-direction line) hang: they take no room
        // where the run meets its neighbour, and they are not trailing.
        CNxString* hangRun = nullptr;
        int hang = 0, lead = 0;
        const bool wrapping = m_nTextControl == LONGTEXT || m_bAutoLF;
        if (!runs.empty() && !line.m_vecAreas.empty()) {
            // The line's run that comes last in logical order.
            CNxString* logicalLast = nullptr;
            const auto inStretch = [&](const CNxString* r) {
                return std::find(stretch.begin(), stretch.end(), r) != stretch.end();
            };
            if (!stretch.empty() &&
                (runs == stretch ||
                 (runs.size() <= kCheckedRuns && std::all_of(runs.begin(), runs.end(), inStretch) &&
                  std::find(runs.begin(), runs.end(), stretch.back()) != runs.end()))) {
                logicalLast = stretch.back();
            } else {
                if (!placed) {
                    logicalPlace.reserve(m_listString.size());
                    for (const CNxString* r : m_listString) logicalPlace.emplace_back(r, logicalPlace.size());
                    std::sort(logicalPlace.begin(), logicalPlace.end());
                    placed = true;
                }
                size_t lastPlace = 0;
                for (CNxString* r : runs)
                    if (const auto at = std::lower_bound(logicalPlace.begin(), logicalPlace.end(),
                                                         std::pair<const CNxString*, size_t>(r, 0));
                        at != logicalPlace.end() && at->first == r &&
                        (!logicalLast || at->second > lastPlace)) {
                        logicalLast = r;
                        lastPlace = at->second;
                    }
            }
            const CAreaInfo& area = line.m_vecAreas.front();
            if (logicalLast && area.m_nHangCount > 0) {
                hang = area.m_nHangWidth;
                hangRun = logicalLast;
                line.m_nTrailSpaceWidth = 0;
            } else if (wrapping && !m_bVertical && logicalLast && logicalLast->m_ScriptItem.a.IsRTL() &&
                       area.m_nLeadSpaceWidth > 0) {
                // The spaces that end a wrapped right-to-left line stand at
                // its left on screen: they stand past the left edge, as those
                // of a left-to-right line past the right, and never trail.
                lead = area.m_nLeadSpaceWidth;
            }
        }
        // Equal spacing and justification: extra width after gaps.
        if ((m_nHAlign == HALIGN_JUSTIFY || m_nHAlign == HALIGN_EQUALLEN) && !runs.empty()) {
            const bool broken = runs.back()->m_bViewLineEnd || std::any_of(runs.begin(), runs.end(), [](CNxString* r) {
                                    return r->m_bLogLineEnd != 0;
                                });
            gaps.clear();
            shares.clear();
            // Character i of the line, counted over the runs in visual order.
            auto locate = [&runs](int i) -> std::pair<CNxString*, int> {
                int offset = 0;
                for (CNxString* r : runs) {
                    const int len = static_cast<int>(r->size());
                    if (i < offset + len) return {r, i - offset};
                    offset += len;
                }
                return {nullptr, 0};
            };
            const int room = avail - line.m_nWidth + (lead ? 0 : line.m_nTrailSpaceWidth) + hang + lead;
            if (m_nHAlign == HALIGN_EQUALLEN && !line.m_vecAreas.empty()) {
                // Only gaps that may widen share the room: none inside
                // leading or hanging spaces, before a continuation of the
                // cluster, or where the run bars it (Thai pairs, joined
                // right-to-left letters).
                const CAreaInfo& area = line.m_vecAreas.front();
                const int n = area.m_nKintouGaps;
                auto open = [&](int i) {
                    if (i < area.m_nLeadSpaceCount) return false;
                    if (i >= area.m_nHangStart && i < area.m_nHangStart + area.m_nHangCount) return false;
                    const auto [next, k] = locate(i + 1);
                    if (!next) return false;
                    if (!m_bVertical && (ContinuesCharacter((*next)[k]) || IsLow((*next)[k]))) return false;
                    return next->IsDisableKintou(k, 0) == 0;
                };
                if (n >= 1 && area.m_nCharGaps >= 1) {
                    const int r = room > 0 ? room % n : 0;
                    for (int i = 0; i < area.m_nCharGaps; ++i) {
                        if (!open(i)) continue;
                        const auto at = locate(i);
                        if (!at.first) continue;
                        gaps.push_back(at);
                        shares.push_back(room / n + (i < r ? 1 : 0));
                    }
                }
            } else if (broken && !line.m_vecAreas.empty() && line.m_vecAreas.front().m_nCharGaps >= 1) {
                // The measured word gaps: section-relative indexes over the
                // runs in visual order; leading spaces of a right-to-left
                // start are never widened.
                const CAreaInfo& area = line.m_vecAreas.front();
                for (uint32_t gap : area.m_vecWordGaps) {
                    if (static_cast<int>(gap) < area.m_nLeadSpaceCount || static_cast<int>(gap) >= area.m_nCharGaps) continue;
                    if (const auto at = locate(static_cast<int>(gap)); at.first) gaps.push_back(at);
                }
            }
            std::vector<int> adjustable;
            if (m_nHAlign != HALIGN_EQUALLEN)
                adjustable = GetAdjustableSpace(m_nHAlign, room, static_cast<int>(gaps.size()));
            const std::vector<int>& extra = m_nHAlign == HALIGN_EQUALLEN ? shares : adjustable;
            // Gaps already applied by an earlier placement come off first
            // (measuring clears them).
            for (CNxString* r : runs) {
                for (uint32_t k : r->m_vecKintouSpace) r->m_nWidth -= static_cast<int32_t>(k);
                r->m_vecKintouSpace.assign(r->size(), 0);
            }
            for (size_t g = 0; g < gaps.size() && g < extra.size(); ++g) {
                CNxString* r = gaps[g].first;
                r->m_vecKintouSpace.resize(r->size(), 0);
                r->m_vecKintouSpace[gaps[g].second] = static_cast<uint32_t>(extra[g]);
            }
            // The gaps widen the measured runs; measuring again would drop them.
            line.m_nWidth = 0;
            for (CNxString* r : runs) {
                for (uint32_t k : r->m_vecKintouSpace) r->m_nWidth += static_cast<int32_t>(k);
                line.m_nWidth += r->m_nWidth;
            }
        }
        int x = 0;
        int align = m_nHAlign;
        // In a right-to-left document the lines that justification and equal
        // spacing leave as they are (a paragraph's last line, a line without
        // gaps) stand at the right; LEFT and RIGHT are the object's own
        // choice (the document's direction swaps them once, SetRTLMode).
        const CAreaInfo* area = line.m_vecAreas.empty() ? nullptr : &line.m_vecAreas.front();
        if (rtl && align == HALIGN_JUSTIFY && (!area || area->m_vecWordGaps.empty())) align = HALIGN_RIGHT;
        if (rtl && align == HALIGN_EQUALLEN && (!area || area->m_nKintouGaps < 1)) align = HALIGN_RIGHT;
        // Wrapped text keeps the spaces that end a line past its end, a
        // paragraph's last line as much as a broken one.
        int trail = lead ? 0 : line.m_nTrailSpaceWidth;
        if (wrapping && area && hang == 0 && lead == 0 && !runs.empty() && !runs.back()->m_bViewLineEnd)
            trail = area->m_nTrailSpaceWidth;
        if (align == HALIGN_CENTER) x += (avail - line.m_nWidth) / 2;
        else if (align == HALIGN_RIGHT)
            x += avail - line.m_nWidth + trail + hang;
        else
            x -= lead;
        // A frame-out run frames its ink, not its pens, and the block was
        // sized to the line's ink: a line whose first glyph stands off its
        // pen would carry the frame past the block's far edge, one whose ink
        // starts before its pen past the near edge, and the object's own
        // frame would cut it there. Such a line moves inside as far as its
        // ink has room, in every frame mode; lines without the effect keep
        // to their pens.
        if (TextLinesFramed(runs)) {
            int64_t lo = INT_MAX, hi = INT_MIN;
            TextLinesRunInk(runs, hangRun, hang, false, lo, hi);
            lo += x, hi += x;
            if (lo <= hi && hi - lo <= avail) {
                if (hi > avail)
                    x -= static_cast<int>(hi - avail);
                else if (lo < 0)
                    x -= static_cast<int>(lo);
            }
        }
        // Line division fits a line's ink, where the placement anchors its
        // pens: a line whose first glyph stands after its pen (the last
        // letter of a right-to-left line often does) reaches past the far
        // edge, one whose ink is wider than its pens past an edge. Such a
        // line moves inside as far as its ink has room.
        int inkLeft = 0, inkRight = 0;
        if (wrapping && !m_bVertical && TextLinesInk(runs, hangRun, hang, -x, avail - x, inkLeft, inkRight) &&
            inkRight - inkLeft <= avail) {
            if (x + inkRight > avail && x + inkLeft > 0) x -= std::min(x + inkRight - avail, x + inkLeft);
            else if (x + inkLeft < 0 && x + inkRight < avail) x += std::min(-(x + inkLeft), avail - (x + inkRight));
        }
        const int baseline = y + line.m_nMaxAscent;
        // The in-line alignments line runs of different sizes up by their
        // tops, centres or bottoms; line spacing shifts the reference ascent.
        int u = line.m_nMaxAscent;
        const int s = ClampLineSpace(m_nLineSpace);
        if (li > 0 && s != 0 && 100 / s != 0) u = (u * 100 / s - line.m_nMaxDescent) / (100 / s);
        for (CNxString* r : runs) {
            r->m_nLineAscent = line.m_nMaxAscent;
            r->m_nLineDescent = line.m_nMaxDescent;
            const int yr = baseline + InLineShift(m_nInLineAlign, line, *r, u);
            const bool hangs = r == hangRun, runRtl = r->m_ScriptItem.a.IsRTL();
            if (hangs && runRtl) x -= hang;
            const CPoint at = PointInBlock(m_rcInner, angle, x, yr);
            r->SetStringOrigin(angle * 10, at.x, at.y);
            x += r->m_nWidth;
            if (hangs && !runRtl) x -= hang;
        }
        y += line.m_nHeight;
    }
    runs.clear();
    stretch.clear();
    spareRuns = std::move(runs);
    spareStretch = std::move(stretch);
}

void CTextObj::ScaleRuns(double factor) {
    for (CNxString* r : m_listString) {
        const int p = std::max(10, static_cast<int>(r->m_FontInfo.m_nPoint * factor));
        r->SetFontSize(CSize(0, p));
    }
}

int CTextObj::LargestRunPoint() const {
    int s = 0;
    for (const CNxString* r : m_listString) s = std::max(s, r->m_FontInfo.m_nPoint);
    return s;
}

}  // namespace ngxcore
