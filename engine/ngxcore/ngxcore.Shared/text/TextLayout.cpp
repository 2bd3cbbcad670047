// Ordering, measurement and the layout pass of text objects.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/ShortCopy.h"
#include "document/Ngx.h"
#include "text/SpareRunNodes.h"
#include "text/TextObj.h"

namespace ngxcore {

namespace {

// A fit sets the layout of a size aside only for a text whose script items
// are this long on average, or longer (see KeepLayout).
constexpr int64_t kKeptLayoutUnitsPerItem = 16;

// Each run's font (its width and size) by the character it starts at:
// measuring divides and joins runs, so the fonts a pass of a fit started
// from are found again by position.
using FontsByPosition = std::vector<std::pair<size_t, CSize>>;

// Into v, whose storage a fit stepping size after size keeps: the fonts of
// a text of many runs grew a vector through a dozen allocations a step.
void FontsOf(const CTextObj& t, FontsByPosition& v) {
    v.clear();
    v.reserve(t.m_listString.size());
    size_t at = 0;
    for (const CNxString* r : t.m_listString) {
        v.emplace_back(at, CSize(r->m_FontInfo.elfLogFont.lfWidth, r->m_FontInfo.m_nPoint));
        at += r->size();
    }
}

FontsByPosition FontsOf(const CTextObj& t) {
    FontsByPosition v;
    FontsOf(t, v);
    return v;
}

CSize FontAt(const FontsByPosition& v, size_t at) {
    if (v.empty()) return CSize();
    const auto it = std::upper_bound(v.begin(), v.end(), at,
                                     [](size_t a, const std::pair<size_t, CSize>& e) { return a < e.first; });
    return it == v.begin() ? v.front().second : std::prev(it)->second;
}

// Sets the runs to the fonts by position and measures them again, wrapped
// or not; with widths false every run takes its natural width, as a
// uniform fit sets it.
void SetFonts(CTextObj& t, const FontsByPosition& fonts, bool widths, bool wrap = false) {
    size_t at = 0;
    for (CNxString* r : t.m_listString) {
        const CSize f = FontAt(fonts, at);
        r->SetFontSize(CSize(widths ? f.cx : 0, f.cy));
        at += r->size();
    }
    t.MeasureBlock(wrap);
}

// The bearing the ink of unit k of run r leaves inside its advance, on its
// left or its right, where the line division measures the unit as a plain
// left-to-right glyph of a run without an effect: a line of such ends takes
// its advance less the first glyph's left bearing and the last glyph's
// right one, and 4 units beside each. False where it is measured otherwise.
bool PlainBearing(const CNxString& r, int k, bool left, double& bearing) {
    const size_t n = r.size();
    if (k < 0 || size_t(k) >= n || r.GetInnerObj() || r.m_bVertical || r.m_nCharSpace != 0 ||
        r.m_ScriptItem.a.IsRTL() || r.m_FontInfo.m_nEffect != 0)
        return false;
    if (r.m_vecLogClust.size() < n || r.m_vecGlyph.size() != n || r.m_vecGlyphMetrics.size() < n ||
        r.m_vecAdvance.size() < n || r.m_vecGlyphCluster.size() < n)
        return false;
    const size_t u = size_t(k);
    if (r.m_vecLogClust[u] != u || r.m_vecGlyphCluster[u] != k ||
        (u < r.m_vecKintouSpace.size() && r.m_vecKintouSpace[u] != 0))
        return false;
    const _GLYPHMETRICS& gm = r.m_vecGlyphMetrics[u];
    bearing = left ? double(gm.gmptGlyphOrigin.x)
                   : double(r.m_vecAdvance[u]) - double(gm.gmptGlyphOrigin.x) - double(gm.gmBlackBoxX);
    return true;
}

// Whether the size one up from the layout at hand is likely to overflow:
// its block a step larger is too high, or its lines, each a step longer,
// push a character on past the last one and a line more is too high. A
// guess: the fit sets the layout aside by it, and lays out what it did
// not set aside.
// point: the text's largest run point, as LargestRunPoint gives it.
bool NextSizeLikelyOverflows(const CTextObj& t, const CRect& content, int point) {
    if (point <= 0 || t.m_vecLine.empty()) return false;
    const double grow = double(point + 1) / point, height = double(t.m_sizeBlock.cy);
    const int along = t.AlongOf(content), across = t.AcrossOf(content);
    if (height * grow > across) return true;
    int64_t advance = 0;
    size_t units = 0;
    for (const CNxString* r : t.m_listString) {
        advance += r->m_nWidth;
        units += r->size();
    }
    const double halfUnit = units > 0 ? 0.5 * double(advance) / double(units) : 0;
    const bool lineMore = height + height / double(t.m_vecLine.size()) * grow > across;
    double carry = 0;
    for (const CLineInfo& line : t.m_vecLine) {
        const double need = line.m_nWidth * grow + carry;
        carry = need > along ? need - along + halfUnit : 0;
    }
    if (carry <= 0 || !lineMore) return false;
    // A line of plain glyphs at its ends is measured by its ink, which lets
    // the advance of its last glyph reach past the line by its bearings: a
    // size a tenth larger mostly keeps such a line's characters, and the
    // push is asked again of the lines' ink where the advances push one on.
    // The ink is taken where the layout at hand fits it so.
    auto run = t.m_listString.begin();
    int runStart = 0;
    // The run holding unit k, found from the run last found: the lines ask
    // for their ends in order.
    auto runAt = [&](int k) -> const CNxString* {
        while (run != t.m_listString.end() && runStart + static_cast<int>((*run)->size()) <= k)
            runStart += static_cast<int>((*run++)->size());
        return run != t.m_listString.end() && k >= runStart ? *run : nullptr;
    };
    carry = 0;
    for (const CLineInfo& line : t.m_vecLine) {
        double left = 0, right = 0;
        const int first = line.m_nStart, last = line.m_nEnd - 1;
        const CNxString* head = last >= first ? runAt(first) : nullptr;
        const int headAt = runStart;
        const CNxString* tail = head ? runAt(last) : nullptr;
        const bool plain =
            tail && !tail->EndsParagraph() && PlainBearing(*head, first - headAt, true, left) &&
            PlainBearing(*tail, last - runStart, false, right) && (*tail)[size_t(last - runStart)] != u' ' &&
            (*tail)[size_t(last - runStart)] != CNxString::m_wFullSpace;
        const double ink = line.m_nWidth - left - right;
        const double need = plain && ink + 8 <= along ? ink * grow + 8 + carry : line.m_nWidth * grow + carry;
        carry = need > along ? need - along + halfUnit : 0;
    }
    return carry > 0;
}

// A font at point, as CNxString::SetFontSize sets it at the natural width,
// without the call: a fit sets every run at every size it tries.
void SetNaturalPoint(CNxFontInfo& font, int point) {
    font.SetPoint(point);
    font.elfLogFont.lfWidth = 0;
}

// A run whose embedded object a fit sizes by giving it the target box (a
// symbol, a picture), as CNxString::ResizeString tells them apart.
bool HoldsFittedBox(const CNxString& r) {
    const CNxObj* inner = r.GetInnerObj();
    return inner && r.IsObjectRun() && !dynamic_cast<const CTextObj*>(inner);
}

}  // namespace

CRect CTextObj::ContentRect() const {
    const int margin = GetRectMargin();
    CRect c = m_rect;
    c.NormalizeRect();
    c.DeflateRect(margin, margin);
    return c;
}

int CTextObj::LinesHeight() const {
    int height = 0;
    for (const CLineInfo& line : m_vecLine) height += line.m_nHeight;
    return height;
}

int CTextObj::GetDivArea(CRect& block, std::vector<CLineInfo>& lines) {
    SetImageRect();
    const int along = AlongOf(ContentRect());
    DivLineIntoSections(along);
    const int widest = GetLineInfo(true);
    // Sketched lines are not drawn: the drawing order waits for the size
    // the fit settles on.
    if (!m_bLinesSketched) LogOrderToViewOrder(m_listString, m_listViewString, 1, m_pRoot && m_pRoot->GetRTLMode());
    if (&lines != &m_vecLine) lines = m_vecLine;
    // The block of the lines; the layout pass places it again once the
    // frame has settled, so the object's own block stays as it was.
    const CRect inner = m_rcInner;
    ResetBlockRect(m_nTextControl == LONGTEXT || widest < along ? along : widest, LinesHeight());
    block = m_rcInner;
    m_rcInner = inner;
    return widest;
}

void CTextObj::MeasureBlock(bool wrap) {
    // Lines that only paragraph ends break measure runs in their plain
    // state; wrapping measures them as itemisation leaves them.
    DivUniscribeItems(wrap);
    int widest = 0, blockAlong = 0;
    if (wrap) {
        CRect block;
        widest = GetDivArea(block, m_vecLine);
        blockAlong = AlongOf(block);
    } else {
        ResetStringParam();
        RebuildText();
        widest = GetLineInfo();
        LogOrderToViewOrder(m_listString, m_listViewString, 1, m_pRoot && m_pRoot->GetRTLMode());
        blockAlong = widest;
    }
    m_sizeText = CSize(widest, LinesHeight());
    m_sizeBlock = CSize(blockAlong, m_sizeText.cy);
}

CRunShapeCache* CTextObj::ShapeCache() {
    // The texts of a label share their words, and their fits try the same
    // sizes: a run one object shaped at a size serves every other.
    CRunShapeCache& shared = CRunShapeCache::Shared();
    // A text fitted to its frame is laid out at size after size, and so is
    // a new one, which its insertion may set to fit.
    const bool fits = m_nTextControl == LONGTEXTFIXED || (m_nTextControl == FIXEDFRAME && m_bShrink);
    shared.ExpectSizes(fits || m_bUndetermined);
    return &shared;
}

CRunShapeCache* CTextObj::ItemsCache() {
    if (!m_pShapeCache) m_pShapeCache = std::make_unique<CRunShapeCache>();
    return m_pShapeCache.get();
}

bool CTextObj::FitMovesSizes() const {
    // The two fitting branches of ResizeBlock, for a determined text: wrapped
    // lines fitted, or a fixed frame's shrink stretching the runs.
    return m_bAutoLF ? FittingMode() != 0 : m_nTextControl == FIXEDFRAME && m_bShrink;
}

bool CTextObj::LaysOutFreeSize() const {
    if (m_bUndetermined) return !(m_nTextControl == AUTOLEN && m_bInputResize);
    return !(m_nTextControl == LONGTEXT || m_bAutoLF) && !(m_nTextControl == FIXEDFRAME && m_bShrink) &&
           !(m_nTextControl == AUTOLEN && m_bInputResize);
}

bool CTextObj::ResizeBlock(bool changeFrame, bool recalc, int32_t anchor) {
    const CRunShapeCache::Scope shaping(ShapeCache());
    // An embedded object stands as its run does once the runs are placed,
    // and measuring and fitting read its box by how it stands. A quarter
    // turn swaps the box's sides as it swaps the way they are read, so the
    // box reads the same before and after it turns; a turn by other than
    // quarters does not (by a degree no side moves, and the box is read as
    // turned). Laid out before such a turn, the box was read back with its
    // sides the other way round when the saved label opened again: the
    // frame took another size, and a fit started from another extent and
    // landed on another size. Such a box is turned before the layout, an
    // embedded text's as well: measured upright, it was read as turned from
    // the next open on, and the frame took its other side.
    for (CNxString* r : m_listString)
        if (r->GetInnerObj() && r->IsObjectRun() && r->m_nRotate % 900 != 0 &&
            r->GetInnerObj()->Rotate(r->m_nRotate / 10))
            r->RecalcStringSize(nullptr, 0);
    if (LaysOutFreeSize()) {
        ResizeFreeSizeBlock(changeFrame, anchor);
    } else if ((m_nTextControl == LONGTEXT || m_bAutoLF) && !m_bUndetermined) {
        if (FittingMode())
            ResizeAutoLFFixFrameBlock();
        else
            ResizeAutoLfBlock(recalc);
    } else if (m_nTextControl == FIXEDFRAME && m_bShrink && !m_bUndetermined) {
        ResizeFixedFrameBlock(changeFrame);
    } else {
        ResizeAutoLenBlock(changeFrame, anchor);
    }
    // An embedded text takes its run's font from this layout, fitted or
    // not, and is saved in it. Reading the saved label raises its reference
    // size to that font, so it is raised here as well: kept below it, the
    // reference grew at the save after the next open.
    for (CNxString* r : m_listString)
        if (auto* text = dynamic_cast<CTextObj*>(r->GetInnerObj()); text && r->IsObjectRun())
            text->RaiseReferenceToCurrentSize();
    return true;
}

void CTextObj::ResizeAutoLfBlock(int) {
    MeasureBlock(true);
    const int margin = GetRectMargin();
    if (!m_bClipFrame) {
        // The frame grows across the lines to hold them all; it never shrinks here.
        const int need = static_cast<int>(m_sizeText.cy) + 2 * margin;
        if (AlongIsWidth()) m_rect.SetBottom(std::max<int64_t>(m_rect.bottom, m_rect.top + need));
        else m_rect.SetRight(std::max<int64_t>(m_rect.right, m_rect.left + need));
    }
    EndResizeBlock(0, 0, true);
}

bool CTextObj::MakeFitKey(FitKey& key) const {
    // Runs that a layout joins again count as one, however the last layout
    // divided them at its line ends.
    key.clear();
    // A fit makes a key at every size it tries, mostly of one group of the
    // whole text: the group's units are gathered in a buffer kept for it and
    // copied into the key once, at their length. The runs are mostly a few
    // units long (kana between kanji, a word), copied unit by unit into the
    // buffer sized for them, where appending each to a string cost more
    // than the copy.
    thread_local std::vector<char16_t> gathered;
    size_t at = 0;
    const CNxFontInfo* font = nullptr;
    auto close = [&] {
        if (font)
            key.emplace_back(std::piecewise_construct, std::forward_as_tuple(*font),
                             std::forward_as_tuple(gathered.data(), at));
    };
    const CNxString* previous = nullptr;
    for (const CNxString* r : m_listString) {
        if (r->GetInnerObj() || r->IsObjectRun()) return false;
        if (!previous || !CTextObj::RunsJoin(previous, r)) {
            close();
            font = &r->m_FontInfo;
            at = 0;
        }
        const size_t n = r->size();
        if (gathered.size() - at < n) gathered.resize(std::max(at + n, 2 * gathered.size()));
        const uint16_t* const from = r->data();
        char16_t* const to = gathered.data() + at;
        CopyFewUnits(to, from, n);
        at += n;
        previous = r;
    }
    close();
    return m_nCharCount > 0;
}

bool CTextObj::KeepLayout(KeptLayout& kept, bool likelyTaken) {
    DropKeptLayout(kept);
    if (!m_bFitShortcuts || m_listString.empty()) return false;
    // Setting a layout aside costs a copy of every run the next size lays
    // out, one for each script item, at every step of the fit; it saves one
    // layout when the fit steps back. A text of many short items (Japanese
    // with kana between its kanji, scripts mixed) pays more for the copies
    // than for laying the last size out again, unless the fit is likely to
    // step back to this one.
    if (!likelyTaken && int64_t(m_nItemCount) * kKeptLayoutUnitsPerItem > m_nCharCount) return false;
    for (const CNxString* r : m_listString)
        if (r->GetInnerObj() || r->IsObjectRun()) return false;
    // The next size starts from the runs joined as its itemisation joins
    // them, each group taking the fields of its first run; the kept runs
    // stay as their layout left them.
    CNxStringList joined;
    for (const CNxString* r : m_listString) {
        if (!joined.empty() && CTextObj::RunsJoin(joined.back(), r)) {
            joined.back()->insert(joined.back()->end(), r->begin(), r->end());
            continue;
        }
        CNxString* copy = CNxString::MakeCopy(*r, 0);
        *copy = *r;
        SpareRunNodes::Insert(joined, joined.end(), copy);
    }
    kept.logical = std::move(m_listString);
    kept.visual = std::move(m_listViewString);
    kept.lines = std::move(m_vecLine);
    kept.size = m_sizeText;
    kept.block = m_sizeBlock;
    kept.visualSlots = std::move(m_vecVisualSlot);
    kept.items = m_nItemCount;
    kept.valid = true;
    m_listString = std::move(joined);
    SpareRunNodes::Assign(m_listViewString, m_listString.begin(), m_listString.end());
    m_vecLine.clear();
    m_vecVisualSlot.clear();
    return true;
}

bool CTextObj::TakeKeptLayout(KeptLayout& kept) {
    // The kept layout stands for the present runs when every character has
    // the font it had there: the same text in the same fonts lays out the
    // same, whatever pieces the last layout left.
    bool same = kept.valid;
    if (same) {
        // Both lists cover the text; each stretch where a present run and a
        // kept one overlap must have one font.
        auto k = kept.logical.begin();
        size_t keptFrom = 0, from = 0;
        for (const CNxString* r : m_listString) {
            const size_t to = from + r->size();
            while (same && from < to) {
                while (k != kept.logical.end() && keptFrom + (*k)->size() <= from) keptFrom += (*k++)->size();
                same = k != kept.logical.end() && r->m_FontInfo == (*k)->m_FontInfo;
                if (same) from = std::min(to, keptFrom + (*k)->size());
            }
            if (!same) break;
        }
        size_t keptChars = 0;
        for (const CNxString* r : kept.logical) keptChars += r->size();
        same = same && from == keptChars;
    }
    if (!same) {
        DropKeptLayout(kept);
        return false;
    }
    for (CNxString* r : m_listString) CNxString::Recycle(r);
    SpareRunNodes::Release(m_listString);
    SpareRunNodes::Release(m_listViewString);
    m_listString = std::move(kept.logical);
    m_listViewString = std::move(kept.visual);
    m_vecLine = std::move(kept.lines);
    m_sizeText = kept.size;
    m_sizeBlock = kept.block;
    m_vecVisualSlot = std::move(kept.visualSlots);
    m_nItemCount = kept.items;
    RebuildText();
    kept.valid = false;
    kept.logical.clear();
    kept.visual.clear();
    return true;
}

void CTextObj::DropKeptLayout(KeptLayout& kept) {
    for (CNxString* r : kept.logical) CNxString::Recycle(r);
    SpareRunNodes::Release(kept.logical);
    SpareRunNodes::Release(kept.visual);
    kept.logical.clear();
    kept.visual.clear();
    kept.valid = false;
}

const CTextObj::FitAnswer* CTextObj::KnownFit(const CRect& content, FitKey& key) const {
    if (!m_pFitMemo) return nullptr;
    if (!MakeFitKey(key)) return nullptr;
    for (const FitAnswer& a : m_pFitMemo->answers)
        if (a.content == content && a.runs == key) return &a;
    return nullptr;
}

void CTextObj::RememberFit(const CRect& content) {
    if (!m_pFitMemo) return;
    FitAnswer a;
    if (!MakeFitKey(a.runs)) return;
    a.content = content;
    a.fits = BlockFits(content);
    m_pFitMemo->answers.push_back(std::move(a));
}

void CTextObj::RememberSettledFit() {
    if (!m_pFitMemo) return;
    FitMemo& m = *m_pFitMemo;
    m.settled = MakeFitKey(m.settledRuns);
    m.settledFrame = m_rect;
    m.settledInner = m_rcInner;
    m.settledSize = m_sizeText;
}

bool CTextObj::KnownToOverflowOneUp(const CRect& content) const {
    if (!m_pFitMemo || m_listString.empty()) return false;
    // Asked at every step up: the key is made only where an answer a step
    // up from the first run is kept.
    const int32_t up = m_listString.front()->m_FontInfo.m_nPoint + 1;
    if (std::none_of(m_pFitMemo->answers.begin(), m_pFitMemo->answers.end(), [&](const FitAnswer& a) {
            return !a.fits && a.content == content && !a.runs.empty() && a.runs.front().first.m_nPoint == up;
        }))
        return false;
    FitKey key;
    if (!MakeFitKey(key)) return false;
    // A step sets every run's point alike: the runs that join here join a
    // step up and no others, short of the largest size, where two points
    // meet. The key above is this one with every group a step up.
    for (FitKey::value_type& group : key) {
        if (group.first.m_nPoint >= CNxFontInfo::kMaxPoint - 1) return false;
        SetNaturalPoint(group.first, group.first.m_nPoint + 1);
    }
    return std::any_of(m_pFitMemo->answers.begin(), m_pFitMemo->answers.end(), [&](const FitAnswer& a) {
        return !a.fits && a.content == content && a.runs == key;
    });
}

bool CTextObj::FitStillSettled(const CRect& frame, const CRect& content, const FitKey* above) const {
    if (!m_pFitMemo || !m_pFitMemo->settled) return false;
    const FitMemo& m = *m_pFitMemo;
    if (m.settledFrame != frame || m.settledInner != m_rcInner || m.settledSize != m_sizeText ||
        !BlockFits(content))
        return false;
    // The runs' key is then the key above with every group a step down,
    // made without walking the runs again: the step sets every run's point,
    // height and width alike, so the runs that joined above join here and
    // no others, unless a group above is at the smallest size, where two
    // points meet a step down. The runs of one group share their point.
    if (above && !above->empty() &&
        std::none_of(above->begin(), above->end(), [](const FitKey::value_type& g) {
            return g.first.m_nPoint <= CNxFontInfo::kMinPoint;
        })) {
        if (above->size() != m.settledRuns.size()) return false;
        for (size_t i = 0; i < above->size(); ++i) {
            const FitKey::value_type &up = (*above)[i], &settled = m.settledRuns[i];
            if (up.second != settled.second) return false;
            CNxFontInfo down = up.first;
            SetNaturalPoint(down, down.m_nPoint - 1);
            if (!(down == settled.first)) return false;
        }
        return true;
    }
    FitKey key;
    return MakeFitKey(key) && key == m.settledRuns;
}

void CTextObj::ChangeAllStringSize(int delta) {
    for (CNxString* r : m_listString) SetNaturalPoint(r->m_FontInfo, r->m_FontInfo.m_nPoint + delta);
    if (!m_listString.empty()) SetCurrentSize(m_listString.back()->m_FontInfo.m_nPoint);
}

void CTextObj::ChangeRunsByRatio(int ratio) {
    for (CNxString* r : m_listString)
        SetNaturalPoint(r->m_FontInfo, static_cast<int>(int64_t(r->m_FontInfo.m_nPoint) * ratio / 10000));
    if (!m_listString.empty()) SetCurrentSize(m_listString.back()->m_FontInfo.m_nPoint);
}

bool CTextObj::SearchRatioSteps(const CRect& content, CSize& previous, int& taken) {
    // The steps of 9000 scale every run at once. Where the runs share one
    // size and their lines one height within a twentieth, each step makes
    // every line lower than the lowest line of the step before, and the
    // lines' widths shrink with the sizes, so no line is added: the block
    // grows lower at every step. Whether a step fits then holds for every
    // step after it, no step leaves the block as it was, and the first step
    // that fits is found by searching, laying out a few steps rather than
    // every step down to it. Runs of several sizes or heights, spacing that
    // may lay lines over one another, embedded objects, vertical text, lines
    // that cut a word too long for them (cut at a larger size, the word may
    // take fewer lines than whole at a smaller one) and runs near the
    // smallest size, where a step no longer shrinks every run, go one step
    // at a time.
    if (!m_bFitShortcuts || m_bVertical || m_listString.empty() || content.IsRectEmpty()) return false;
    if (ClampLineSpace(m_nLineSpace) < 0) return false;
    const int across = AcrossOf(content);
    if (across <= 0 || previous.cy <= across || m_bWordsCut) return false;
    const int point = m_listString.front()->m_FontInfo.m_nPoint;
    for (const CNxString* r : m_listString)
        if (r->GetInnerObj() || r->IsObjectRun() || r->m_FontInfo.m_nPoint != point) return false;
    // The runs' heights within a twentieth of one another, at the sizes laid
    // out, the search's own included.
    auto oneHeight = [this] {
        int64_t lowest = INT64_MAX, highest = 0;
        for (const CNxString* r : m_listString) {
            if (r->empty() || r->m_nHeight <= 0) continue;
            lowest = std::min<int64_t>(lowest, r->m_nHeight);
            highest = std::max<int64_t>(highest, r->m_nHeight);
        }
        return highest > 0 && highest * 20 <= lowest * 21;
    };
    // Runs of heights apart at the size the text was just laid out at (a
    // Latin face beside a Japanese one) would leave the search at its first
    // step: the steps go one at a time from here without it.
    if (!oneHeight()) return false;
    // The size of every step, truncated and clamped as a run's font takes it;
    // the search stays above the sizes near the smallest.
    constexpr int kStepFloor = 60;
    CNxFontInfo scratch = m_listString.front()->m_FontInfo;
    std::vector<int> points{point};
    while (points.size() < 100) {
        scratch.SetPoint(static_cast<int>(int64_t(points.back()) * 9000 / 10000), 0);
        if (scratch.m_nPoint < kStepFloor || scratch.m_nPoint >= points.back()) break;
        points.push_back(scratch.m_nPoint);
    }
    const int last = static_cast<int>(points.size()) - 1;
    if (last < 1) return false;
    const FontsByPosition start = FontsOf(*this);
    const int32_t startSize = CurrentSize();
    int measured = -1;
    auto sizeTo = [&](int step) {
        for (CNxString* r : m_listString) SetNaturalPoint(r->m_FontInfo, points[size_t(step)]);
        SetCurrentSize(m_listString.back()->m_FontInfo.m_nPoint);
    };
    auto layOut = [&](int step) {
        sizeTo(step);
        MeasureBlock(true);
        measured = step;
        return BlockFits(content);
    };
    // The block's height goes with the square of the size in a wrapped text:
    // the guess is the first step that fits. The step before it is laid out
    // first, then the guess, so that where the guess holds the search ends
    // on the step it found, laid out last. The guess is seldom more than a
    // step out either way, so the search reaches from the step it laid out
    // one step further, then two, four, the way it found to go (where the
    // step before the guess already fits, the step before that overflows
    // mostly), and halves the steps between once it has a step either side.
    const double steps = std::log(double(across) / double(previous.cy)) / std::log(0.81);
    const int guess = std::clamp(static_cast<int>(std::ceil(steps)), 1, last);
    int over = 0, fits = -1;  // the last step known to overflow, the first known to fit
    std::vector<CSize> overflowed{previous};
    int step = std::max(1, guess - 1), reach = 1, back = 1;
    bool banded = true;
    // The layout of the step that fits, while the search lays out others:
    // the search may end on it after a step that overflowed.
    KeptLayout fitting;
    for (int guard = 0; guard < 64; ++guard) {
        const bool fitted = layOut(step);
        if (!(banded = oneHeight())) break;
        if (fitted) {
            fits = step;
        } else {
            over = step;
            overflowed.push_back(m_sizeText);
        }
        if (fits == over + 1) break;
        if (fitted) KeepLayout(fitting);
        if (fits < 0) {
            if (over == last) break;
            step = std::min(last, over + reach);
            reach *= 2;
        } else if (over == 0) {
            // Only the size the search started from is known to overflow.
            step = std::max(1, fits - back);
            back *= 2;
        } else {
            step = (over + fits) / 2;
        }
    }
    // Two steps that left one block would break the reasoning above: the
    // steps are taken one at a time after all.
    std::sort(overflowed.begin(), overflowed.end(),
              [](const CSize& a, const CSize& b) { return std::tie(a.cx, a.cy) < std::tie(b.cx, b.cy); });
    const bool repeated = std::adjacent_find(overflowed.begin(), overflowed.end()) != overflowed.end();
    // No step above the sizes near the smallest fits: every step down to
    // the last laid out overflowed, each lower than the one before, and the
    // steps go on one at a time from there.
    if (banded && !repeated && fits < 0 && over == last && measured == last) {
        previous = m_sizeText;
        taken = last;
        return false;
    }
    if (!banded || fits != over + 1 || repeated) {
        SetCurrentSize(startSize);
        SetFonts(*this, start, true, true);
        return false;
    }
    if (measured != fits) {
        sizeTo(fits);
        if (!TakeKeptLayout(fitting)) MeasureBlock(true);
    }
    return true;
}

int CTextObj::ChangeInnerRectAndCheckTextSizeOver(int ratio, CRect content, CRect previous) {
    if (ratio == 0) return 0;
    CSize before(previous.Width(), previous.Height());
    int taken = 0;
    if (ratio == 9000 && SearchRatioSteps(content, before, taken)) return 1;
    FontsByPosition fonts;
    for (int guard = taken; guard < 100; ++guard) {
        FontsOf(*this, fonts);
        const int32_t size = CurrentSize();
        ChangeRunsByRatio(ratio);
        MeasureBlock(true);
        if (BlockFits(content) || content.IsRectEmpty()) return 1;
        // A step that left the block as it was (the runs at the smallest
        // size, all but one that no longer shows in the lines' height) is
        // taken back: kept, the next open of the saved label took one more
        // such step, and the run shrank at every open until the smallest.
        if (m_sizeText == before) {
            SetCurrentSize(size);
            SetFonts(*this, fonts, true, true);
            return 1;
        }
        before = m_sizeText;
        ratio = 9000;
    }
    return 1;
}

void CTextObj::ScaleTextSize(int32_t ratio) {
    if (ratio <= 0 || ratio == 10000) return;
    auto scaled = [ratio](int64_t value) { return static_cast<int>(value * ratio / 10000); };
    for (CNxString* r : m_listString) {
        if (auto* held = dynamic_cast<CTextObj*>(r->GetInnerObj())) held->ScaleTextSize(ratio);
        r->SetFontSize(
            CSize(scaled(r->m_FontInfo.elfLogFont.lfWidth), std::max(10, scaled(r->m_FontInfo.m_nPoint))));
    }
    SetCurrentSize(std::clamp(scaled(m_fontCur.m_nPoint), 10, 9999));
    // A fit grows the text back up to its reference size where the frame
    // has room: that size is the text's as much as its runs' are.
    if (m_nOrgPoint > 0) m_nOrgPoint = std::max(10, scaled(m_nOrgPoint));
    ResizeBlock(false, true, 0);
}

void CTextObj::ChangeFontSizeByScale(double scale) {
    for (CNxString* r : m_listString) r->SetFontSize(CSize(0, static_cast<int>(r->m_FontInfo.m_nPoint * scale)));
}

namespace {

// The answers of a fit that no insertion keeps: a fit's sizes up from the
// first step down that fits may come back to the size it started from.
struct OwnFitMemo {
    CTextObj& text;
    CTextObj::FitMemo memo;
    explicit OwnFitMemo(CTextObj& t) : text(t) {
        if (!text.m_pFitMemo) text.m_pFitMemo = &memo;
    }
    ~OwnFitMemo() {
        if (text.m_pFitMemo == &memo) text.m_pFitMemo = nullptr;
    }
    OwnFitMemo(const OwnFitMemo&) = delete;
    OwnFitMemo& operator=(const OwnFitMemo&) = delete;
};

// Sketched lines while a fit tries its sizes, whatever way it ends.
struct SketchedFit {
    bool& sketch;
    explicit SketchedFit(bool& on) : sketch(on) { sketch = true; }
    ~SketchedFit() { sketch = false; }
    SketchedFit(const SketchedFit&) = delete;
    SketchedFit& operator=(const SketchedFit&) = delete;
};

// A run as a pass of the stretched fit finds it: the font and the box of
// its embedded object to go back to, its extents, and whether it is one of
// the runs that make the text's extent along (a run of the longest line)
// and across (the tallest above or below its line's baseline).
struct StretchedRun {
    CNxString* run;
    CSize font;
    CRect box;
    int advance, ink, height, ascent;
    // What the run draws around its embedded object's box, along (the
    // effect's margins) and across (the effect's margins and the
    // underline's room): none of it is the box's.
    int aroundAlong = 0, aroundAcross = 0;
    bool makesAlong = true, makesAcross = true;

    explicit StretchedRun(CNxString* r)
        : run(r),
          font(r->m_FontInfo.elfLogFont.lfWidth, r->m_FontInfo.m_nPoint),
          box(r->GetInnerObj() ? r->GetInnerObj()->m_rect : CRect()),
          advance(r->m_nWidth),
          ink(r->m_nWidth + r->m_nOverhangR - r->m_nOverhangL),
          height(r->m_nHeight),
          ascent(r->m_nAscent) {
        if (HoldsFittedBox(*r)) {
            const CRect e = r->GetEffectSize(std::max(r->m_nEffectSize, 6));
            aroundAlong = static_cast<int>(std::max<int64_t>(0, e.left + e.right));
            aroundAcross = std::max(0, r->m_nHeight - static_cast<int>(r->InnerBoxExtent().cy));
        }
    }

    bool MovedAlong() const {
        return run->m_nWidth != advance || run->m_nWidth + run->m_nOverhangR - run->m_nOverhangL != ink;
    }
    bool MovedAcross() const { return run->m_nHeight != height || run->m_nAscent != ascent; }
    // A font may move by a unit its extents do not show.
    bool Changed() const {
        const CNxObj* inner = run->GetInnerObj();
        return MovedAlong() || MovedAcross() || run->m_FontInfo.elfLogFont.lfWidth != font.cx ||
               run->m_FontInfo.m_nPoint != font.cy || (inner && inner->m_rect != box);
    }
    void Restore() const {
        run->SetFontSize(font);
        if (CNxObj* inner = run->GetInnerObj()) inner->MoveTo(box);
        run->RecalcStringSize(nullptr, 0);
    }
};

std::vector<StretchedRun> StretchedRuns(const CTextObj& t) {
    // The extent along is the longest line's, ink included, as the lines
    // were measured; across, each line is as thick as its tallest runs
    // above and below the baseline.
    std::vector<int> lineAscent(t.m_vecLine.size(), 0), lineDescent(t.m_vecLine.size(), 0);
    auto lineOf = [&t](size_t& line, int pos) {
        while (line + 1 < t.m_vecLine.size() && pos >= t.m_vecLine[line].m_nEnd) ++line;
        return line;
    };
    size_t line = 0;
    int pos = 0;
    for (const CNxString* r : t.m_listString) {
        if (!t.m_vecLine.empty()) {
            const size_t at = lineOf(line, pos);
            lineAscent[at] = std::max(lineAscent[at], r->m_nAscent);
            lineDescent[at] = std::max(lineDescent[at], r->m_nHeight - r->m_nAscent);
        }
        pos += static_cast<int>(r->size());
    }
    std::vector<bool> longest(t.m_vecLine.size(), false);
    bool anyLongest = false;
    for (size_t i = 0; i < t.m_vecLine.size(); ++i) {
        if (t.m_vecLine[i].m_vecAreas.empty()) continue;
        const CAreaInfo& area = t.m_vecLine[i].m_vecAreas.front();
        if (area.m_nInkLeft <= area.m_nAdvance + area.m_nInkRight &&
            area.m_nAdvance + area.m_nInkRight - area.m_nInkLeft == t.m_sizeText.cx)
            longest[i] = anyLongest = true;
    }
    // An empty last line is as thick as the last run's size makes it.
    const bool endsEmpty = !t.m_vecLine.empty() && t.m_vecLine.back().m_nEnd == t.m_vecLine.back().m_nStart;
    std::vector<StretchedRun> runs;
    runs.reserve(t.m_listString.size());
    line = 0;
    pos = 0;
    for (CNxString* r : t.m_listString) {
        StretchedRun s(r);
        const CNxObj* inner = r->GetInnerObj();
        // A run holding a text fits that text with it, which is not taken back.
        if (!t.m_vecLine.empty() && !dynamic_cast<const CTextObj*>(inner)) {
            const size_t at = lineOf(line, pos);
            s.makesAlong = !anyLongest || longest[at];
            s.makesAcross = r->m_nAscent == lineAscent[at] ||
                            r->m_nHeight - r->m_nAscent == lineDescent[at] ||
                            (endsEmpty && r == t.m_listString.back());
        }
        pos += static_cast<int>(r->size());
        runs.push_back(s);
    }
    return runs;
}

}  // namespace

void CTextObj::ResizeAutoLFFixFrameBlock() {
    SketchedFit sketched(m_bSketchLines);
    OwnFitMemo memo(*this);
    const CRect frame = m_rect;
    const int mode = m_nTextControl;
    m_nTextControl = LONGTEXT;
    const CRect content = ContentRect();
    bool overflowed = true;
    // The layout one size up, when it fits: the step up from the present
    // size comes back to it first.
    KeptLayout above;
    // The layout the fit a moment ago left, untouched since, and fitting,
    // comes out the same when it is laid out again: it stays as it is.
    if (std::max(10, LargestRunPoint()) < m_nOrgPoint) {
        // Would one size more overflow? Then the present size is already the fit.
        ChangeAllStringSize(1);
        // The fit before at this size has answered already when the text
        // was fitted a moment ago: the layout below starts over in any case.
        bool answered = false;
        FitKey aboveKey;
        if (const FitAnswer* known = KnownFit(content, aboveKey)) {
            overflowed = !known->fits;
            answered = true;
        } else {
            MeasureBlock(true);
            overflowed = !BlockFits(content);
            RememberFit(content);
            // Where the present size fits as well, as it mostly does, the
            // first step up comes back to this layout.
            if (!overflowed) KeepLayout(above, true);
        }
        ChangeAllStringSize(-1);
        if (answered && overflowed && FitStillSettled(frame, content, &aboveKey)) {
            m_nTextControl = mode;
            return;
        }
        MergeNxStringLogOrder();
    } else if (FitStillSettled(frame, content)) {
        m_nTextControl = mode;
        return;
    }
    MeasureBlock(true);
    // A text that no longer fits at its size (a character typed, a text set
    // anew) steps down and back up to it.
    if (!BlockFits(content)) RememberFit(content);
    // A frame without room (0 x 0) has nothing to fit to, so the sizes stay:
    // stepping up while the text fits and one step down again took a tenth
    // of a point off at every layout, and so at every reopen.
    if (m_nCharCount > 0 && !content.IsRectEmpty() && !(overflowed && BlockFits(content))) {
        // Coarse steps of 10 % first, then tenths of a point either way.
        if (!BlockFits(content))
            ChangeInnerRectAndCheckTextSizeOver(9000, content, CRect(0, 0, m_sizeText.cx, m_sizeText.cy));
        if (BlockFits(content)) {
            // The step back lands on the size laid out last but one, kept.
            KeptLayout kept;
            bool stepped = false;
            for (int guard = 0; guard < 10000 && BlockFits(content) && m_fontCur.m_nPoint <= m_nOrgPoint; ++guard) {
                const int before = LargestRunPoint();
                // A size the fit found overflowing is not laid out again: the
                // fit steps back from it to the layout kept here.
                const bool knownOver = m_bFitShortcuts && KnownToOverflowOneUp(content);
                KeepLayout(kept, knownOver || NextSizeLikelyOverflows(*this, content, before));
                ChangeAllStringSize(1);
                stepped = true;
                // A step raises the largest point unless the clamp holds it
                // at the largest size: asked of the point before the step
                // rather than of the runs again.
                if (before == CNxFontInfo::kMaxPoint || m_listString.empty() || knownOver) break;
                if (!above.valid || !TakeKeptLayout(above)) MeasureBlock(true);
                // Only the size that overflows is asked again: the insertion
                // lays the text out once more one size above where the fit
                // settled. Each answer costs a copy of the text.
                if (!BlockFits(content)) RememberFit(content);
            }
            // Each run's size by the character it starts at, to go back to:
            // a run at the smallest size does not step down, so stepping all
            // runs up again would leave it a tenth larger than the fit found.
            std::vector<std::pair<size_t, int>> fitted;
            if (!stepped) {
                size_t at = 0;
                for (const CNxString* r : m_listString) {
                    fitted.emplace_back(at, r->m_FontInfo.m_nPoint);
                    at += r->size();
                }
            }
            ChangeAllStringSize(-1);
            if (!TakeKeptLayout(kept)) MeasureBlock(true);
            // Lines wrap otherwise at another size: a step back from a fit
            // that was never stepped up from (the size already past the
            // reference size) may overflow the frame, and the next layout
            // would shrink the text again. The fit stays as it was found.
            if (!stepped && !BlockFits(content) && !fitted.empty()) {
                size_t at = 0;
                auto f = fitted.begin();
                for (CNxString* r : m_listString) {
                    while (f + 1 != fitted.end() && (f + 1)->first <= at) ++f;
                    r->SetFontSize(CSize(0, f->second));
                    at += r->size();
                }
                SetCurrentSize(m_listString.back()->m_FontInfo.m_nPoint);
                MeasureBlock(true);
            }
        } else {
            for (int guard = 0; guard < 10000 && !BlockFits(content) && m_fontCur.m_nPoint >= 11; ++guard) {
                ChangeAllStringSize(-1);
                MeasureBlock(true);
            }
        }
    }
    m_nTextControl = mode;
    m_rect = frame;
    // The size settled: its lines measured whole for the placement.
    m_bSketchLines = false;
    if (m_bLinesSketched) {
        GetLineInfo(true);
        LogOrderToViewOrder(m_listString, m_listViewString, 1, m_pRoot && m_pRoot->GetRTLMode());
    }
    EndResizeBlock(0, 0, true);
    // A fit may leave the text above its reference size (its runs were
    // larger when it went onto the label): the reference is raised to it, as
    // reading the saved label raises it, so that the next fit stops where it
    // would on the label opened again.
    RaiseReferenceToCurrentSize();
    RememberSettledFit();
}

void CTextObj::ResizeFixedFrameBlock(int changeFrame) {
    const CRect content = ContentRect();
    // As in wrap-and-fit, a frame without room (0 x 0) has nothing to fit
    // to: the sizes stay, rather than falling to the smallest size and the
    // object's size to 0 at the first layout.
    if (content.IsRectEmpty()) {
        EndResizeBlock(changeFrame, 0, false);
        return;
    }
    const bool uniform = m_bAspectNormal && m_nCharCount > 0;
    auto fonts = [this]() {
        std::vector<std::pair<int32_t, int32_t>> v;
        for (const CNxString* r : m_listString)
            v.emplace_back(r->m_FontInfo.m_nPoint, r->m_FontInfo.elfLogFont.lfWidth);
        return v;
    };
    // An embedded object other than a text (a symbol, a picture) is fitted
    // by taking the target box itself, which its run's font does not show:
    // a pass that moved only such a box has not settled either, or the next
    // open of the saved label moves it on.
    auto fittedBoxes = [this]() {
        std::vector<CRect> v;
        for (const CNxString* r : m_listString)
            if (HoldsFittedBox(*r)) v.push_back(r->GetInnerObj()->m_rect);
        return v;
    };
    double across = 1, along = 1;
    // A uniform fit recovers the reference sizes from the runs (the largest
    // at the reference size, the others in proportion) and rounds them
    // again when it shrinks: fitted from its own result, as the next open of
    // the saved label fits it, runs of several sizes may land a tenth of a
    // point apart. It is fitted again from its result until that holds.
    constexpr int kUniformPasses = 8;
    for (int pass = 0; pass < kUniformPasses; ++pass) {
        const auto before = fonts();
        const FontsByPosition startedAt = FontsOf(*this);
        const int s = std::max(1, LargestRunPoint());
        const double f = (m_bAspectNormal && m_nOrgPoint > 0) ? double(m_nOrgPoint) / s : 1.0;
        // Back to the reference size before fitting.
        for (CNxString* r : m_listString) {
            const int p = static_cast<int>(r->m_FontInfo.m_nPoint * f + 0.5);
            const int w = m_bAspectNormal ? 0 : static_cast<int>(r->m_FontInfo.elfLogFont.lfWidth * f + 0.5);
            r->SetFontSize(CSize(w, p));
        }
        MeasureBlock(false);
        // Reference sizes by run, read after measuring: measuring divides runs
        // at script changes (a space typed after Japanese becomes a run of its
        // own), and a list of sizes taken before it ran out early, so the last
        // run read past its end and fell to the smallest size. A run divided
        // later takes the reference size of the run it came from, found by the
        // size they share; dividing its size by the ratio last applied would
        // round it a unit away from its neighbours for good.
        std::unordered_map<const CNxString*, int> base;
        for (const CNxString* r : m_listString) base.emplace(r, r->m_FontInfo.m_nPoint);
        double applied = 1.0;
        auto baseOf = [&](const CNxString* r) {
            if (const auto it = base.find(r); it != base.end()) return it->second;
            int b = static_cast<int>(r->m_FontInfo.m_nPoint / std::max(applied, 1e-6) + 0.5);
            for (const CNxString* known : m_listString) {
                const auto it = base.find(known);
                if (it != base.end() && known->m_FontInfo.m_nPoint == r->m_FontInfo.m_nPoint) {
                    b = it->second;
                    break;
                }
            }
            base.emplace(r, b);
            return b;
        };
        across = 1, along = 1;
        if (m_nCharCount > 0) {
            across = double(AcrossOf(content)) / std::max<int64_t>(1, m_sizeText.cy);
            along = double(AlongOf(content)) / std::max<int64_t>(1, m_sizeText.cx);
        }
        if (uniform) {
            double g = std::min(1.0, std::min(across, along));
            m_nShrinkRatio = std::min(10000, static_cast<int>(10000 * g));
            auto apply = [&](bool floor10) {
                bool set = false, changed = false;
                for (CNxString* r : m_listString) {
                    const int np = static_cast<int>(baseOf(r) * g);
                    if (floor10 && np <= 9) continue;
                    set = true;
                    if (np != r->m_FontInfo.m_nPoint) changed = true;
                    r->SetFontSize(CSize(0, np));
                }
                applied = g;
                return std::make_pair(set, changed);
            };
            apply(false);
            MeasureBlock(false);
            // Down in steps of a thousandth of the reference size; a run stops at 10.
            while (!BlockFits(content)) {
                g -= 0.001;
                if (g <= 0) break;
                const auto [set, changed] = apply(true);
                if (!set) break;
                if (changed) MeasureBlock(false);
            }
        }
        if (!uniform || fonts() == before) break;
        // Sizes that already fit, and that the fit moves by no more than a
        // unit a run, are the fit's own result: the reference sizes are
        // recovered from rounded sizes, and a run that does not bound the
        // fit (an empty line's, set larger than the rest) kept the fraction
        // the others lost, so it grew by a unit at every pass and at every
        // open of the saved label, without end.
        if (!startedAt.empty()) {
            bool near = true;
            size_t at = 0;
            for (const CNxString* r : m_listString) {
                near = near && std::abs(r->m_FontInfo.m_nPoint - FontAt(startedAt, at).cy) <= 1;
                at += r->size();
            }
            if (near) {
                const FontsByPosition fitted = FontsOf(*this);
                SetFonts(*this, startedAt, false);
                if (BlockFits(content)) break;
                SetFonts(*this, fitted, false);
            }
        }
    }
    if (!uniform) {
        // Stretch or squeeze along and across independently to fill the frame.
        m_nShrinkRatio = std::min(10000, static_cast<int>(10000 * along));
        // A fit from far off lands a little short of a fit from its own
        // result (fitting only steps down, and bearings do not scale with
        // the width), so the text would jump at its next layout: the runs
        // are fitted again from the result until it holds. The ratio and the
        // object's size keep the squeeze of the first pass. A text already
        // fitted, as a saved label reopens, can still be past its frame when
        // its runs are at their narrowest; its first pass moves no run, and
        // squeezing the object's size by what is left over would shrink it
        // again at every open and save of the label. Nor does the squeeze go
        // below the smallest size: a font element reads a smaller size back
        // as the smallest, so the label changed at its first save.
        //
        // A box the first pass took down hard (its effect's margins leave
        // it little of a small share) comes back by its own ratio, a unit or
        // two a pass, and a text of which a part does not follow its runs
        // (the thickness of an empty line) comes closer by a share of what
        // is left: eight passes left either on its way, and every open of
        // the saved label took it further. A text that settles stops at the
        // first pass that moves nothing, so the passes past eight are only
        // those texts'.
        constexpr int fitPasses = 32;
        // The text as each pass found it, to go back to.
        struct PassStart {
            CSize extent;
            FontsByPosition fonts;
            int32_t size;
            std::vector<CRect> boxes;
        };
        std::vector<PassStart> starts;
        for (int pass = 0; m_nCharCount > 0 && pass < fitPasses; ++pass) {
            if (pass > 0) {
                across = double(AcrossOf(content)) / std::max<int64_t>(1, m_sizeText.cy);
                along = double(AlongOf(content)) / std::max<int64_t>(1, m_sizeText.cx);
            }
            const auto before = fonts();
            starts.push_back({m_sizeText, FontsOf(*this), CurrentSize(), fittedBoxes()});
            std::vector<StretchedRun> runs = StretchedRuns(*this);
            auto fit = [](const StretchedRun& s, double alongBy, double acrossBy) {
                CNxString* r = s.run;
                r->m_vecKintouSpace.clear();
                const int advance = static_cast<int>(s.advance * alongBy);
                CSize target(std::max(8, static_cast<int>(s.ink * alongBy)),
                             static_cast<int>(s.height * acrossBy));
                const CSize given = target;
                if (HoldsFittedBox(*r)) {
                    // An embedded object's box is its run's advance, and the
                    // run's font width is scaled with every move of the box:
                    // the box goes to the advance at once, where the take-back
                    // below would leave it. Moved past it and back, the width
                    // rounded down a unit at every pass, so the fit never
                    // settled and the width fell again at every open of the
                    // saved label.
                    //
                    // The run's effect is drawn around the box and is no part
                    // of it: the box with its margins takes the run's share,
                    // and the margins come off what the box is given. Given
                    // the run's whole extent, the box grew by its margins at
                    // every pass, the text beside it shrank to make room, and
                    // every open of the saved label moved them further.
                    const int withMargins = static_cast<int>((s.advance + s.aroundAlong) * alongBy);
                    if (withMargins > 8) target.cx = std::min<long>(target.cx, withMargins);
                    // A share smaller than the margins still leaves the box
                    // a unit a side: a box of no side read back turned lands
                    // its rounding on the other side at every open. A run
                    // that draws nothing around its box gives the box its
                    // share as it is, a side of none included: the box's run
                    // takes its font from the box's sides, and a side lifted
                    // from none to a unit scaled it hundreds of times over.
                    if (s.aroundAlong > 0) target.cx = std::max<long>(1, target.cx - s.aroundAlong);
                    if (s.aroundAcross > 0) target.cy = std::max<long>(1, target.cy - s.aroundAcross);
                    r->ResizeString(nullptr, target, 0);
                    return;
                }
                r->ResizeString(nullptr, target, 0);
                // The fit is by ink; bearings do not scale exactly with the
                // width, so an advance still past the frame is taken back once.
                if (r->m_nWidth > advance && target.cx > r->m_nWidth - advance + 8) {
                    target.cx -= r->m_nWidth - advance;
                    r->ResizeString(nullptr, target, 0);
                }
                // A run that already fits what it is given comes out no
                // smaller in both its width and its size. Where its extents
                // do not follow its font smoothly (a tab reaching its stop,
                // an outline as thick as the font is wide), the ratios swing
                // about its font and their truncation, and the steps down
                // after them, took a unit or two off at every pass: the run
                // shrank at every open of the saved label.
                const CSize now(r->m_FontInfo.elfLogFont.lfWidth, r->m_FontInfo.m_nPoint);
                if (s.ink <= given.cx && s.height <= given.cy && now != s.font && now.cx <= s.font.cx &&
                    now.cy <= s.font.cy) {
                    r->SetFontSize(s.font);
                    r->RecalcStringSize(nullptr, 0);
                }
            };
            for (const StretchedRun& s : runs) fit(s, along, across);
            // What is left of a ratio once the runs that make an extent are as
            // close to the frame as their sizes come (a sideways column
            // thickens by a unit per character at each step of its width) is
            // their rounding, not room. The other runs took it all the same,
            // and a box or a finely stepping font grew by it at every open of
            // the saved label, the extent never moving. The first pass of
            // every layout (an edit's as well as an open's, which finds a
            // saved label as it was fitted) leaves them as they are where none
            // of the runs that make that extent moved; the passes after it
            // settle the text's own runs as they always have, so that a text
            // fitted from far off lands where it did. An embedded object's
            // box is held at every pass: held at the first only, a box beside
            // a text at a size it could not step from went on growing by that
            // rounding pass after pass, until it made the extent itself or the
            // passes ran out, and where they ran out depended on the size it
            // started from.
            bool alongMoved = false, acrossMoved = false;
            for (const StretchedRun& s : runs) {
                alongMoved = alongMoved || (s.makesAlong && s.MovedAlong());
                acrossMoved = acrossMoved || (s.makesAcross && s.MovedAcross());
            }
            for (const StretchedRun& s : runs) {
                const bool holdAlong = !alongMoved && !s.makesAlong,
                           holdAcross = !acrossMoved && !s.makesAcross;
                if ((!holdAlong && !holdAcross) || !s.Changed() || (pass > 0 && !HoldsFittedBox(*s.run)))
                    continue;
                s.Restore();
                if (!(holdAlong && holdAcross)) fit(s, holdAlong ? 1.0 : along, holdAcross ? 1.0 : across);
            }
            if (pass == 0 && along < 1 && fonts() != before)
                SetCurrentSize(std::max(CNxFontInfo::kMinPoint, static_cast<int>(along * m_fontCur.m_nPoint)));
            MeasureBlock(false);
            if (fonts() == before && fittedBoxes() == starts.back().boxes) break;
            // A pass that moved fonts or boxes and left the text's extent
            // where it was has nothing to fit: a run whose own height is no
            // part of that extent (lines laid over one another by a line
            // spacing of -100 %) grew by the same ratio at every pass, and
            // doubled at every open of the saved label. The pass is undone.
            //
            // Nor has a pass that brought the extent back to where an earlier
            // pass found it: the fit goes round. An empty line that makes the
            // extent across alone steps a unit past the frame and back, and
            // the runs beside it lost a unit at every step down and took
            // nothing back at the steps up, so they shrank by the passes left
            // at every open of the saved label. The text goes back to the
            // first state of the round that fits its frame (the first of the
            // round when none does), which the next layout comes back to.
            const auto seen = std::find_if(starts.begin(), starts.end(),
                                           [this](const PassStart& p) { return p.extent == m_sizeText; });
            if (seen != starts.end()) {
                const auto fitting = std::find_if(seen, starts.end(), [&](const PassStart& p) {
                    return p.extent.cx <= AlongOf(content) && p.extent.cy <= AcrossOf(content);
                });
                const PassStart& back = fitting != starts.end() ? *fitting : *seen;
                size_t box = 0;
                for (CNxString* r : m_listString)
                    if (HoldsFittedBox(*r) && box < back.boxes.size())
                        r->GetInnerObj()->MoveTo(back.boxes[box++]);
                SetCurrentSize(back.size);
                SetFonts(*this, back.fonts, true);
                break;
            }
        }
    }
    EndResizeBlock(changeFrame, 0, false);
}

void CTextObj::ResizeAutoLenBlock(int changeFrame, int anchor) {
    MeasureBlock(false);
    const int across = AcrossOf(ContentRect());
    const double r = double(across) / std::max<int64_t>(1, m_sizeText.cy);
    for (CNxString* run : m_listString) {
        run->m_vecKintouSpace.clear();
        run->SetFontSize(CSize(0, static_cast<int>(run->m_FontInfo.m_nPoint * r)));
    }
    SetCurrentSize(std::clamp(static_cast<int>(r * m_fontCur.m_nPoint), 10, 9999));
    MeasureBlock(false);
    // Line heights round to whole units, so the ratio lands a tenth or two
    // off and a fit of its own result would move again: the text settles on
    // the largest size that fills the thickness, whatever size it came from.
    auto step = [this](int delta) {
        for (CNxString* run : m_listString) run->SetFontSize(CSize(0, run->m_FontInfo.m_nPoint + delta));
        SetCurrentSize(std::clamp(m_fontCur.m_nPoint + delta, 10, 9999));
        MeasureBlock(false);
    };
    if (m_nCharCount > 0 && across > 0) {
        for (int guard = 0; guard < 20 && m_sizeText.cy > across && LargestRunPoint() > 10; ++guard) step(-1);
        for (int guard = 0; guard < 20 && m_sizeText.cy <= across && LargestRunPoint() < 9999; ++guard) {
            step(1);
            if (m_sizeText.cy > across) {
                step(-1);
                break;
            }
        }
    }
    EndResizeBlock(changeFrame, anchor, false);
}

void CTextObj::ResizeFreeSizeBlock(int changeFrame, int anchor) {
    // Keeping the aspect drops the runs' character widths: before
    // itemisation joins the runs, so that runs that differed only in theirs
    // are one run, as the save writes them. Dropped after, they stayed apart
    // for this layout, without the character spacing between them, and the
    // frame took another width on reopening.
    if (m_bAspectNormal)
        for (CNxString* r : m_listString) {
            if (r->m_FontInfo.elfLogFont.lfWidth == 0) continue;
            CNxFontInfo natural = r->m_FontInfo;
            natural.elfLogFont.lfWidth = 0;
            r->SetFontInfo(natural, 2);
        }
    MeasureBlock(false);
    EndResizeBlock(changeFrame, anchor, false);
}

void CTextObj::EndResizeBlock(int changeFrame, int anchor, bool wrapped) {
    const int margin = GetRectMargin();
    const int w = static_cast<int>(m_sizeText.cx), h = static_cast<int>(m_sizeText.cy);
    const int fw = (AlongIsWidth() ? w : h) + 2 * margin, fh = (AlongIsWidth() ? h : w) + 2 * margin;
    m_rect.NormalizeRect();
    // An anchored right or bottom edge stays where it is; otherwise the left and top do.
    auto followWidth = [&](int width) {
        if ((anchor & 4) && !(anchor & 1)) m_rect.SetLeft(m_rect.right - width);
        else m_rect.SetRight(m_rect.left + width);
    };
    auto followHeight = [&](int height) {
        if ((anchor & 8) && !(anchor & 2)) m_rect.SetTop(m_rect.bottom - height);
        else m_rect.SetBottom(m_rect.top + height);
    };
    if (changeFrame && !wrapped) {
        if (m_nTextControl == FREE || m_bUndetermined) {
            followWidth(fw);
            followHeight(fh);
        } else if (m_nTextControl == AUTOLEN) {
            if (AlongIsWidth()) followWidth(fw);
            else followHeight(fh);
        }
    }
    const CRect content = ContentRect();
    int vAlign = m_nVAlign;
    if (wrapped) {
        SetImageRect();
        VerticalAlignTextWrapping(vAlign);
    }
    ResetBlockRect(wrapped || m_nHAlign >= HALIGN_JUSTIFY ? AlongOf(content) : w, h, vAlign);
    // The anchored edges hold where the frame follows the block; a frame
    // that stays keeps its block where the alignments put it.
    const bool frameFollows = changeFrame && !wrapped && (m_nTextControl == FREE || m_bUndetermined);
    AdjustFramePos(static_cast<enumTextHAlign>(m_nHAlign), static_cast<enumTextVAlign>(vAlign),
                   frameFollows ? anchor : 0);
    if (m_nTextControl == FREE) {
        const int iw = AlongIsWidth() ? w : h, ih = AlongIsWidth() ? h : w;
        m_rcInner = CRect(m_rect.left + margin, m_rect.top + margin, m_rect.left + margin + iw, m_rect.top + margin + ih);
    }
    if (changeFrame && !wrapped) AdjustInnerRect(EffectiveAngle());
    SetStringPos();
}

void CTextObj::AdjustFramePos(enumTextHAlign h, enumTextVAlign v, int snap) {
    const CRect c = ContentRect();
    CRect frame = m_rect;
    frame.NormalizeRect();
    const int a = EffectiveAngle();
    CRect& b = m_rcInner;
    auto moveX = [&b](int64_t dx) { b.left += dx, b.right += dx; };
    auto moveY = [&b](int64_t dy) { b.top += dy, b.bottom += dy; };
    auto pinLeft = [&] { moveX(c.left - b.left); };
    auto pinTop = [&] { moveY(c.top - b.top); };
    auto pinRight = [&] { moveX(c.right - b.right); };
    auto pinBottom = [&] { moveY(c.bottom - b.bottom); };
    const bool leading = h == HALIGN_LEFT || h == HALIGN_JUSTIFY;
    if (!m_bOrientChanged) {
        if ((leading && a == 0) || (v == VALIGN_BOTTOM && a == 90) || (h == HALIGN_RIGHT && a == 180) ||
            (v == VALIGN_TOP && a == 270))
            pinLeft();
        if ((leading && a == 90) || (v == VALIGN_BOTTOM && a == 180) || (h == HALIGN_RIGHT && a == 270) ||
            (v == VALIGN_TOP && a == 0))
            pinTop();
        if ((leading && a == 180) || (v == VALIGN_TOP && a == 90) || (v == VALIGN_BOTTOM && a == 270) ||
            (h == HALIGN_RIGHT && a == 0))
            pinRight();
        if ((v == VALIGN_TOP && a == 180) || (h == HALIGN_RIGHT && a == 90) || (leading && a == 270) ||
            (v == VALIGN_BOTTOM && a == 0))
            pinBottom();
    }
    // Centred on the frame: the block's midpoint, as CenterPoint rounds it,
    // on the frame's. CenterPoint rounds toward zero, so a move by the
    // difference of the midpoints falls a unit short where a block of odd
    // extent crosses zero on its way; the second step lands it, and the next
    // layout pass then leaves it where it is.
    const bool across = a % 180 != 0;
    for (int step = 0; step < 2; ++step) {
        if ((!across && h == HALIGN_CENTER) || (across && v == VALIGN_CENTER))
            moveX(frame.CenterPoint().x - b.CenterPoint().x);
        if ((!across && v == VALIGN_CENTER) || (across && h == HALIGN_CENTER))
            moveY(frame.CenterPoint().y - b.CenterPoint().y);
    }
    if (m_bOrientChanged) {
        moveX(c.left - b.left);
        moveY(c.top - b.top);
        m_bOrientChanged = 0;
        return;
    }
    if (snap & 4) pinRight();
    if (snap & 8) pinBottom();
    if (snap & 1) pinLeft();
    if (snap & 2) pinTop();
}

void CTextObj::AdjustInnerRect(int angle) {
    const int margin = GetRectMargin();
    CRect grown = m_rcInner;
    grown.NormalizeRect();
    grown.InflateRect(margin, margin);
    switch (m_nTextControl) {
    case FIXEDFRAME:
    case LONGTEXTFIXED:
        if (m_bUndetermined) m_rect = grown;
        break;
    case LONGTEXT:
        if (m_bUndetermined) {
            m_rect = grown;
        } else {
            CRect both;
            both.UnionRect(&m_rect, &grown);
            m_rect = both.IsRectEmpty() ? grown : both;
        }
        break;
    default:
        if (m_nTextControl == FREE || !m_bInputResize) {
            m_rect = grown;
        } else if (angle % 180 != 0) {
            m_rect.SetTop(grown.top);
            m_rect.SetBottom(grown.bottom);
        } else {
            m_rect.SetLeft(grown.left);
            m_rect.SetRight(grown.right);
        }
        break;
    }
}

void CTextObj::SetOrgPoint(int) {
    // The reference size is the frame's extent across the lines.
    CRect r = m_rect;
    r.NormalizeRect();
    const bool acrossIsHeight = (m_nAngle % 180 == 0) != (m_bVertical != 0);
    m_nOrgPoint = static_cast<int>(acrossIsHeight ? r.Height() : r.Width());
    m_nShrinkRatio = 10000;
}

void CTextObj::AdjustFrameSize() {
    if (m_nTextControl != FREE) return;
    const int margin = GetRectMargin();
    m_rect = m_rcInner;
    m_rect.InflateRect(margin, margin);
}

void CTextObj::ClipToFit() {
    if (m_nTextControl != FIXEDFRAME || m_bShrink) return;
    const int margin = GetRectMargin();
    CRect r = m_rect;
    r.NormalizeRect();
    if (m_rcInner.Width() > r.Width() - 2 * margin || m_rcInner.Height() > r.Height() - 2 * margin) {
        m_bShrink = 1;
        m_bClipFrame = 0;
        ResizeBlock(false, true, 0);
    }
}

void CTextObj::CapNullBlockPoint(const CRect& frame) {
    if (m_bNullBlock && (m_nTextControl == LONGTEXT || m_bAutoLF))
        SetCurrentSize(std::min(m_fontCur.m_nPoint, std::max(10, AcrossOf(frame))));
}

void CTextObj::FollowFirstRunFont() {
    CNxString* pick = nullptr;
    for (CNxString* r : m_listString)
        if (!r->empty()) {
            pick = r;
            break;
        }
    if (!pick && !m_listString.empty()) pick = m_listString.back();
    if (pick) m_fontCur = pick->m_FontInfo;
}

bool CTextObj::StretchesWidths() const {
    return !ScalesUniformly() && (!m_pParent || dynamic_cast<const CTextObj*>(m_pParent));
}

namespace {

// A run's character width, its face's average where it has none of its own;
// 0 for a run not measured yet.
int64_t CharWidthOf(const CNxString& r) {
    const int64_t own = r.m_FontInfo.elfLogFont.lfWidth;
    return own != 0 ? std::llabs(own) : std::max<int64_t>(0, r.m_otm.tmAveCharWidth);
}

// Scales a run for a new frame: its size by the ratio across the lines and,
// with widths, its character width by the ratio along them (the two swapped
// for a run turned sideways in vertical text, whose size lies along the
// line), never below 10.
void StretchRun(CNxString& r, double along, double across, bool widths) {
    const bool sideways = widths && r.IsSidewaysVertical();
    const double bySize = sideways ? along : across, byWidth = sideways ? across : along;
    int64_t width = 0;
    if (widths) {
        const int64_t average = CharWidthOf(r);
        width = average > 0 ? std::max<int64_t>(10, static_cast<int64_t>(average * byWidth)) : 0;
    }
    r.SetFontSize(CSize(static_cast<int>(width), static_cast<int>(r.m_FontInfo.m_nPoint * bySize)));
}

}  // namespace

void CTextObj::ShrinkUntilFits(const CRect& c) {
    // Lower the sizes a tenth of a point at a time while the block overflows
    // across the lines, and where the frame stretches the runs' widths, the
    // widths a unit at a time while it overflows along them (a sideways run
    // the other way round); stop when nothing changes any more.
    const bool widths = StretchesWidths();
    for (int guard = 0; guard < 10000 && m_nCharCount > 0 && !BlockFits(c); ++guard) {
        const CRect before = m_rcInner;
        const CSize sizeBefore = m_sizeText;
        const bool longAcross = m_sizeText.cy > AcrossOf(c), longAlong = m_sizeText.cx > AlongOf(c);
        for (CNxString* r : m_listString) {
            if (!widths) {
                if (longAcross) r->SetFontSize(CSize(0, std::max(10, r->m_FontInfo.m_nPoint - 1)));
                continue;
            }
            const bool sideways = r->IsSidewaysVertical();
            const bool lowerSize = sideways ? longAlong : longAcross,
                       narrow = sideways ? longAcross : longAlong;
            const int64_t average = CharWidthOf(*r);
            const int64_t width =
                narrow && average > 0 ? std::max<int64_t>(10, average - 1) : r->m_FontInfo.elfLogFont.lfWidth;
            const int point = lowerSize ? std::max(10, r->m_FontInfo.m_nPoint - 1) : r->m_FontInfo.m_nPoint;
            r->SetFontSize(CSize(static_cast<int>(width), point));
        }
        ResizeBlock(false, true, 0);
        if (m_rcInner == before && m_sizeText == sizeBefore) break;
    }
}

void CTextObj::ShrinkText(int handle, const CRect& c) {
    const bool widths = StretchesWidths();
    for (int pass = 0; pass < 3 && m_nCharCount > 0; ++pass) {
        const double w = double(c.Width()) / std::max<int64_t>(1, m_rcInner.Width());
        const double h = double(c.Height()) / std::max<int64_t>(1, m_rcInner.Height());
        double along = AlongIsWidth() ? w : h, across = AlongIsWidth() ? h : w;
        if (ScalesUniformly()) {
            // A uniform scale follows the handle: a side handle moving along
            // the line scales by the along ratio, every other by the across one.
            const bool alongHandle = AlongIsWidth() ? (handle == 4 || handle == 5) : (handle == 2 || handle == 7);
            along = across = alongHandle ? along : across;
        }
        for (CNxString* r : m_listString) {
            if (CNxObj* inner = r->GetInnerObj()) {
                CRect ir = inner->m_rect;
                ir.right = ir.left + static_cast<int64_t>(ir.Width() * w);
                ir.bottom = ir.top + static_cast<int64_t>(ir.Height() * h);
                inner->MoveTo(ir);
            }
            StretchRun(*r, along, across, widths);
        }
        ResizeBlock(false, true, 0);
    }
}

bool CTextObj::MoveTo(const tagRECT& rect) {
    CRect r(rect);
    r.NormalizeRect();
    CapNullBlockPoint(r);
    if (!IsFollowingMode()) {
        m_rect = r;
        ResizeBlock(true, false, 0);
        return true;
    }
    const CRect old = m_rect;
    const int margin = GetRectMargin();
    CRect c = r;
    c.DeflateRect(margin, margin);
    const bool widths = StretchesWidths();
    if (m_nCharCount > 0) {
        for (int pass = 0; pass < 3; ++pass) {
            double along = double(AlongOf(c)) / std::max<int64_t>(1, m_sizeText.cx);
            double across = double(AcrossOf(c)) / std::max<int64_t>(1, m_sizeText.cy);
            if (ScalesUniformly()) along = across = std::min(along, across);
            for (CNxString* run : m_listString) StretchRun(*run, along, across, widths);
            ResizeBlock(true, true, 0);
        }
        ShrinkUntilFits(c);
        FollowFirstRunFont();
    }
    int mask = 0;
    if (r.left == old.left) mask |= 1;
    if (r.top == old.top) mask |= 2;
    if (r.right == old.right) mask |= 4;
    if (r.bottom == old.bottom) mask |= 8;
    m_rect = r;
    // A text whose runs' widths the frame stretched fills it only to whole
    // units of width, and a cell's text, scaled by the frame's ratio across
    // the lines alone, may come out wider or narrower than its cell: its
    // frame follows it from the edges that stayed, as the label lays it out
    // when it is opened again.
    const bool inCell = m_pParent && m_pParent->IsTableObject();
    if ((widths || inCell) && m_nTextControl == FREE && m_nCharCount > 0) {
        ResizeBlock(true, false, mask);
        return true;
    }
    ResizeBlock(false, false, mask);
    m_rect = r;
    return true;
}

bool CTextObj::MoveToShrinkStretch(const CRect& rect, int kind, bool& done) {
    // Scaling a wrapped text with the objects around it scales its fonts by
    // the square root of the change of its content area, then lowers them
    // until the lines fit the new frame.
    done = false;
    const int margin = GetRectMargin();
    CRect n = rect, o = m_rect;
    n.NormalizeRect();
    o.NormalizeRect();
    n.DeflateRect(margin, margin);
    o.DeflateRect(margin, margin);
    const double f = std::sqrt(double(n.Height()) * n.Width() / std::max(1.0, double(o.Height()) * o.Width()));
    if (kind == 4 && f >= 1) return false;
    m_nShrinkRatio = std::min(10000, static_cast<int>(10000 * f));
    if (kind == 4 && m_nCharCount > 0) SetCurrentSize(static_cast<int>(m_fontCur.m_nPoint * f));
    ChangeFontSizeByScale(f);
    m_rect = rect;
    if (m_nCharCount == 0) {
        ResetBlockRect(static_cast<int>(m_rcInner.Width()), static_cast<int>(m_rcInner.Height()));
        done = true;
        return true;
    }
    ResizeBlock(true, true, 0);
    auto overflows = [&] { return m_rcInner.Width() > n.Width() || m_rcInner.Height() > n.Height(); };
    while (overflows()) {
        bool lowered = false;
        for (CNxString* r : m_listString)
            if (r->m_FontInfo.m_nPoint > 10) {
                r->SetFontSize(CSize(0, r->m_FontInfo.m_nPoint - 1));
                lowered = true;
            }
        if (!lowered) break;
        if (kind == 4) SetCurrentSize(std::max(10, m_fontCur.m_nPoint - 1));
        m_rect = rect;
        ResizeBlock(true, true, 0);
    }
    m_rect = rect;
    return false;
}

bool CTextObj::MoveToProportional(const CRect& rect, bool& done) {
    done = false;
    CRect frame = m_rect;
    frame.NormalizeRect();
    CRect target = rect;
    target.NormalizeRect();
    const double f = std::min(double(target.Width()) / std::max<int64_t>(1, frame.Width()),
                              double(target.Height()) / std::max<int64_t>(1, frame.Height()));
    for (CNxString* r : m_listString) r->SetFontSize(CSize(0, static_cast<int>(r->m_FontInfo.m_nPoint * f)));
    const CRect scaled(frame.left, frame.top, frame.left + static_cast<int64_t>(frame.Width() * f),
                       frame.top + static_cast<int64_t>(frame.Height() * f));
    m_rect = scaled;
    if (m_nCharCount == 0) {
        done = true;
        return true;
    }
    ResizeBlock(true, true, 0);
    while (m_rcInner.Width() > scaled.Width() || m_rcInner.Height() > scaled.Height()) {
        bool floor = false;
        for (CNxString* r : m_listString) {
            r->SetFontSize(CSize(0, r->m_FontInfo.m_nPoint - 1));
            if (r->m_FontInfo.m_nPoint <= 10) floor = true;
        }
        ResizeBlock(true, true, 0);
        if (floor) break;
    }
    m_rect = scaled;
    return false;
}

bool CTextObj::MoveTo(const tagRECT& rect, int32_t kind, int32_t anchor, const tagRECT& limit) {
    if (CRect(rect) == m_rect) return false;
    const CNxFontInfo font = m_fontCur;
    if (m_nTextControl == LONGTEXT || m_bAutoLF) {
        bool done = false;
        bool result = false;
        if (kind == 3 || kind == 4) result = MoveToShrinkStretch(CRect(rect), kind, done);
        else if (kind == 1) result = MoveToProportional(CRect(rect), done);
        if (done) return result;
    }
    if (m_bNullBlock) m_fontCur = font;
    RefreshRotatedObj();
    return CFontObj::MoveTo(rect, kind, anchor, limit);
}

bool CTextObj::MoveTo(int32_t dx, int32_t dy) {
    for (CNxString* r : m_listString) r->MoveTo(dx, dy);
    m_rcInner.OffsetRect(dx, dy);
    return CFontObj::MoveTo(dx, dy);
}
bool CTextObj::MoveHandleTo(INxCanvas*, int32_t handle, tagPOINT point, SelectMode, bool) {
    CRect nr = m_rect;
    if (handle >= 1 && handle <= 8) {
        tagRECT t = m_rect;
        GetMoveHandleRect(handle, point, t);
        nr = CRect(t);
    }
    nr.NormalizeRect();
    CapNullBlockPoint(nr);
    if (IsFollowingMode()) {
        const int margin = GetRectMargin();
        CRect c = nr;
        c.DeflateRect(margin, margin);
        ShrinkText(handle, c);
        ShrinkUntilFits(c);
        c.InflateRect(margin, margin);
        m_rect = c;
        ResizeBlock(true, true, 0);
        FollowFirstRunFont();
    } else {
        m_rect = nr;
        ResizeBlock(true, true, 0);
        if (!m_bAspectNormal) FollowFirstRunFont();
    }
    return true;
}
bool CTextObj::Rotate(int32_t angle) {
    // A vertical combined-characters text stands a quarter turn back.
    const int target = (m_bCombinedChars && m_bVertical) ? ((angle + 270) % 360 + 360) % 360 : ((angle + 360) % 360 + 360) % 360;
    // A turn by other than quarters may change the way the frame is read
    // without moving a side (from upright by a degree, the lines run down
    // the frame's height): a free frame follows its lines again, as reading
    // the turned text does, or it was laid out otherwise at the next open.
    // A quarter turn swaps the sides itself.
    const bool wasAlongWidth = AlongIsWidth();
    const int from = m_nAngle;
    if (!CFontObj::Rotate(target)) return false;
    m_rect.NormalizeRect();
    for (CNxString* r : m_listString) r->SetFontRotate(m_nAngle * 10);
    Invalidate(nullptr);
    const bool refit =
        m_nTextControl == FREE && wasAlongWidth != AlongIsWidth() && (m_nAngle - from) % 90 != 0;
    ResizeBlock(refit, false, 0);
    Invalidate(nullptr);
    return true;
}

void CTextObj::RefreshRotatedObj() {
    if (!NeedRotatedObj()) return;
    delete m_pRotatedCopy;
    m_pRotatedCopy = CloneText();
    if (!m_pRotatedCopy) return;
    m_pRotatedCopy->m_pParent = this;
    m_pRotatedCopy->m_bRotatedCopy = 1;
    m_pRotatedCopy->Rotate(0);
}

void CTextObj::ShrinkFrameSize() {
    if (m_nTextControl != LONGTEXT) return;
    const int margin = GetRectMargin();
    const int a = EffectiveAngle();
    if (m_nVAlign == VALIGN_CENTER) {
        // Symmetrically to the block across the lines.
        if (a % 180 == 0) {
            m_rect.SetTop(m_rcInner.top - margin);
            m_rect.SetBottom(m_rcInner.bottom + margin);
        } else {
            m_rect.SetLeft(m_rcInner.left - margin);
            m_rect.SetRight(m_rcInner.right + margin);
        }
        return;
    }
    // The edge opposite the first line moves to the block.
    const int side = m_bVertical ? (m_nAngle + 90) % 360 : m_nAngle % 360;
    switch (side) {
    case 0: m_rect.SetBottom(m_rcInner.bottom + margin); break;
    case 90: m_rect.SetLeft(m_rcInner.left - margin); break;
    case 180: m_rect.SetTop(m_rcInner.top - margin); break;
    default: m_rect.SetRight(m_rcInner.right + margin); break;
    }
}

void CTextObj::AdjustFontToObj() {
    CRect r = m_rect;
    r.NormalizeRect();
    const int extent = static_cast<int>(m_nAngle % 180 != 0 ? r.Width() : r.Height());
    SetCurrentSize(extent - 2 * GetRectMargin());
    GetFontPanel()->SetFontInfo(m_fontCur);
}


void CTextObj::GetProperties(_TextProperty& p) {
    p.nTextControl = m_nTextControl;
    p.bShrink = m_bShrink;
    p.bAutoLF = m_bAutoLF;
    p.bAspectNormal = m_bAspectNormal;
    p.bClipFrame = m_bClipFrame;
    p.bAvoidImage = m_bAvoidImage;
    p.bVertical = m_bVertical;
    p.nHAlign = m_nHAlign;
    p.nVAlign = m_nVAlign;
    p.nCharSpace = m_nCharSpace;
    p.nLineSpace = m_nLineSpace;
    p.nInLineAlign = m_nInLineAlign;
    p.nAngle = m_nAngle;
}
void CTextObj::GetFontProperties(_FontProperty& p) {
    // A shrunk text reports the size the user chose, not the fitted one.
    if (!IsShrinkKeep() || m_nOrgPoint == m_fontCur.m_nPoint || m_pParent) {
        CFontObj::GetProperties(p);
        return;
    }
    CNxFontInfo* fonts[] = {&m_fontCur, &m_fontSB, &m_fontMB, &m_fontRTL};
    int saved[4];
    for (int i = 0; i < 4; ++i) saved[i] = fonts[i]->m_nPoint, fonts[i]->m_nPoint = m_nOrgPoint;
    CFontObj::GetProperties(p);
    for (int i = 0; i < 4; ++i) fonts[i]->m_nPoint = saved[i];
}

void CTextObj::SetFontProperties(_FontProperty p) {
    if (IsShrinkKeep()) SetCurrentSize(m_nOrgPoint);
    CFontObj::SetProperties(p);
    m_nOrgPoint = m_fontCur.m_nPoint;
    ChangeFontInfo(0x100, 0, nullptr);
    ResizeBlock(true, true, 0);
    if (m_pRoot) CFontObj::UpdatePanel(~0ull, 0, nullptr);
}

}  // namespace ngxcore
