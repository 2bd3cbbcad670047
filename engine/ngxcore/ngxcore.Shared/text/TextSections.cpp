// The records of line division: sections, prefix measures, break marks and
// the measured content of a section.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <memory>

#include "text/SpareRunNodes.h"
#include "text/TextObj.h"

namespace ngxcore {

namespace {

bool IsSpace(char16_t u) { return u == u' ' || u == CTextObj::m_wFullSpace; }

// CTextObj::ContinuesCharacter, answered at once for the kana and the
// ideographs most Japanese lines are made of, none of which is a mark: a
// section's every character is asked, each asking the character database
// twice.
bool Continues(char16_t u) {
    if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3041 && u <= 0x3096) || (u >= 0x30A0 && u <= 0x30FF))
        return false;
    return CTextObj::ContinuesCharacter(u);
}

// Spacing after a character of the run, as the run's widths count it.
double Spacing(const CNxString& r) {
    return double(r.m_nCharSpace) * (r.IsSidewaysVertical() ? r.m_otm.tmHeight : r.m_otm.tmAveCharWidth) / 100.0;
}

// Marks a line end (line) or a section end after character last, searched
// from the run at from (starting at character fromStart) when that starts
// at or before it: a long paragraph breaks hundreds of lines, each walked
// to from the first run.
void MarkBreak(CNxStringList& runs, int last, int mode, bool line, CNxStringList::iterator from, int fromStart) {
    if (last < 0) return;
    int pos = 0;
    auto it = runs.begin();
    if (fromStart >= 0 && fromStart <= last) it = from, pos = fromStart;
    for (; it != runs.end(); ++it) {
        CNxString* run = *it;
        const int len = static_cast<int>(run->size());
        if (last >= pos + len) {
            pos += len;
            continue;
        }
        auto mark = [line](CNxString* r) {
            if (line) r->m_bLogLineEnd = r->m_bViewLineEnd = 1;
            else r->m_bLogParaEnd = r->m_bViewParaEnd = 1;
        };
        if (last == pos + len - 1) {
            // Runs without characters after it take the role on.
            while (std::next(it) != runs.end() && (*std::next(it))->empty()) ++it;
            run = *it;
            const bool ends = run->m_bLogParaEnd || run->IsLineEnd() != 0;
            if ((line && (mode == 0 || !ends)) || (!line && !ends)) {
                mark(run);
                return;
            }
            // Already ending a section or a line here: an empty run makes
            // the new end.
            auto* empty = CNxString::MakeCopy(*run, run->size());
            empty->m_bLogLineEnd = empty->m_bViewLineEnd = empty->m_bLogParaEnd = empty->m_bViewParaEnd = 0;
            mark(empty);
            empty->RecalcStringSize(nullptr, 0);
            SpareRunNodes::Insert(runs, std::next(it), empty);
            return;
        }
        if (run->GetInnerObj()) return;
        const int cut = last - pos + 1;
        auto* tail = CNxString::MakeCopy(*run, size_t(cut));
        tail->m_ScriptItem = run->m_ScriptItem;
        tail->m_ScriptItem.iCharPos = last + 1;
        run->resize(cut);
        // The marks the run had belong to its end, which the tail now holds.
        run->m_bLogLineEnd = run->m_bViewLineEnd = run->m_bLogParaEnd = run->m_bViewParaEnd = 0;
        mark(run);
        // Both pieces take their glyphs from the run's shaping where it may
        // be cut there; the tail first, while the run still holds them all.
        tail->RecalcStringSizeAsPart(*run, cut);
        run->RecalcStringSizeAsPart(*run, 0);
        SpareRunNodes::Insert(runs, std::next(it), tail);
        return;
    }
}

// Whether the run's own face shows its first n units. Asked of the run cut
// short for the while rather than of a copy made for it: the run then keeps
// the answer for the units, which the line end cut there asks again of it.
bool ShowsPrefix(CNxString& run, int n) {
    const size_t cut = size_t(n), rest = run.size() - cut;
    std::array<uint16_t, 64> near;
    std::vector<uint16_t> far;
    const uint16_t* kept = near.data();
    if (rest > near.size()) {
        far.assign(run.begin() + std::ptrdiff_t(cut), run.end());
        kept = far.data();
    } else {
        std::copy(run.begin() + std::ptrdiff_t(cut), run.end(), near.begin());
    }
    run.resize(cut);
    const bool shown = run.IsFontEnable(run.GetLogFont(0));
    run.insert(run.end(), kept, kept + rest);
    return shown;
}

}  // namespace

int CTextObj::GetStringArea(int, int, std::vector<NXSTRAREA>& areas) const {
    areas.clear();
    NXSTRAREA a;
    a.m_nEnd = AlongOf(ContentRect());
    areas.push_back(a);
    return 1;
}

int CTextObj::GetDivLen(CNxString* run, int last, int& inkLeft, int& inkRight) {
    if (!run || last < 0 || last >= static_cast<int>(run->size())) return 0;
    if (run->size() == 1) {
        _GLYPHMETRICS gm;
        run->GetGlyphMetrics(0, &gm);
        const int result = gm.gmCellIncX + static_cast<int>(double(run->m_nCharSpace) * run->m_otm.tmAveCharWidth / 100);
        inkLeft = static_cast<int>(gm.gmptGlyphOrigin.x);
        inkRight = static_cast<int>(gm.gmptGlyphOrigin.x + gm.gmBlackBoxX) - result;
        return result;
    }
    // The prefix measured as a piece of the run: from the run's own glyphs
    // where a piece takes them, else from a copy shaped on its own (it goes
    // back when done).
    std::unique_ptr<CNxString, void (*)(CNxString*)> made(nullptr, &CNxString::Recycle);
    const CNxString* measured = run;
    int g0 = 0, g1 = 0;
    const CNxString::Head head = run->ShapedHead(last + 1, g0, g1);
    // Where the run's face stood in for its own, the prefix asks whether its
    // own face shows it, as measuring it would, and is shaped in that face
    // if so; else it has the run's glyphs.
    const bool apart = head == CNxString::Head::Apart ||
                       (head == CNxString::Head::OwnUnlessShown && ShowsPrefix(*run, last + 1));
    if (apart) {
        made.reset(CNxString::MakeCopy(*run, 0));
        CNxString& copy = *made;
        // The prefix shapes in the run's script and direction, as the line
        // that is drawn from it will: without them Arabic letters take their
        // isolated forms and a face without the script finds no fallback.
        copy.m_ScriptItem = run->m_ScriptItem;
        copy.resize(last + 1);
        copy.m_vecKintouSpace.clear();
        if (head == CNxString::Head::Apart) copy.RecalcStringSizeAsPart(*run, 0);
        else
            copy.RecalcStringSize(nullptr, 0);
        measured = &copy;
        g0 = 0;
        g1 = static_cast<int>(std::min(copy.m_vecAdvance.size(), copy.m_vecGlyphMetrics.size()));
    }
    const int g = g1 - g0;
    if (g <= 0) {
        inkLeft = inkRight = 0;
        return 0;
    }
    const float* advance = measured->m_vecAdvance.data() + g0;
    const _GLYPHMETRICS* metrics = measured->m_vecGlyphMetrics.data() + g0;
    if (g == 1) {
        const _GLYPHMETRICS& m = metrics[0];
        const int adv = static_cast<int>(std::ceil(advance[0]));
        inkLeft = static_cast<int>(m.gmptGlyphOrigin.x);
        inkRight = static_cast<int>(m.gmptGlyphOrigin.x + m.gmBlackBoxX) - adv;
        return adv;
    }
    const int spacing = static_cast<int>(Spacing(*measured));
    const bool rtl = measured->m_ScriptItem.a.IsRTL();
    int64_t pen = 0, left = INT_MAX, right = 0;
    for (int k = 0; k < g; ++k) {
        const _GLYPHMETRICS& m = metrics[k];
        left = std::min<int64_t>(left, pen + m.gmptGlyphOrigin.x);
        right = std::max<int64_t>(right, pen + m.gmptGlyphOrigin.x + m.gmBlackBoxX);
        const float adv = advance[k];
        if (!rtl) pen += static_cast<int64_t>(std::ceil(adv)) + (k + 1 == g || advance[k + 1] != 0 ? spacing : 0);
        else if (adv > 0) pen += static_cast<int64_t>(std::ceil(adv)) + spacing;
    }
    inkLeft = static_cast<int>(left);
    inkRight = static_cast<int>(right - pen);
    return static_cast<int>(pen);
}

void CTextObj::SetAutoLF(int last, int mode, const RunCursor& from) {
    MarkBreak(m_listString, last, mode, true, from.run, from.start);
}

void CTextObj::SetSectionEnd(int last, const RunCursor& from) {
    MarkBreak(m_listString, last, 1, false, from.run, from.start);
}

CAreaInfo CTextObj::MeasureSection(const std::vector<CNxString*>& visual, const CNxString* logicalLast,
                                   const NXSTRAREA& section, bool endsText) {
    CAreaInfo a;
    a.m_nAreaLen = section.m_nEnd - section.m_nStart;
    // Every line of every size a fit tries is measured: the widths take a
    // buffer kept from one run to the next.
    thread_local std::vector<int> cw;
    // Hanging spaces: the broken run does not end the line on screen.
    const CNxString* hangRun = nullptr;
    int hangFrom = 0;
    if (logicalLast && logicalLast->m_bLogLineEnd && logicalLast->IsLineEnd() != 1 && !visual.empty()) {
        const bool rtl = logicalLast->m_ScriptItem.a.IsRTL();
        if ((!rtl && visual.back() != logicalLast) || (rtl && visual.front() != logicalLast)) {
            logicalLast->CharWidths(cw);
            int k = static_cast<int>(logicalLast->size()) - 1;
            for (; k >= 0 && IsSpace((*logicalLast)[k]); --k) {
                ++a.m_nHangCount;
                a.m_nHangWidth += cw[k];
            }
            hangRun = logicalLast;
            hangFrom = k + 1;
        }
    }
    int pen = 0, offset = 0, gap = -1;
    bool seenText = false, prevText = false;
    for (size_t i = 0; i < visual.size(); ++i) {
        CNxString* r = visual[i];
        const int len = static_cast<int>(r->size());
        const bool rtl = r->m_ScriptItem.a.IsRTL();
        r->m_nPosFlag = section.m_nStart;
        a.m_nInkLeft = std::min(a.m_nInkLeft, pen + r->m_nOverhangL);
        // A run's width already carries the spacing after its characters.
        pen += r->m_nWidth;
        const bool lonePara = len == 1 && r->front() == kParaEnd;
        if (!(lonePara && a.m_nInkRight != -2147483647 - 1)) a.m_nInkRight = std::max(a.m_nInkRight, pen + r->m_nOverhangR);
        a.m_nCharGaps += len;
        a.m_nKintouGaps += r->GetCombinativeCharSize();
        // Only spaces are counted by their widths: a run without one (most
        // runs of Japanese) needs none.
        bool widths = false;
        for (int j = 0; j < len; ++j) {
            const int k = rtl ? len - 1 - j : j;
            const char16_t c = (*r)[k];
            if (Continues(c)) continue;
            const int rel = offset + k;
            if (r == hangRun && k == hangFrom) a.m_nHangStart = rtl ? offset : rel;
            const bool hanging = r == hangRun && k >= hangFrom;
            if (IsSpace(c)) {
                if (!widths) {
                    r->CharWidths(cw);
                    widths = true;
                }
                if (prevText && gap < 0 && !hanging) gap = rel - (rtl ? 1 : 0);
                if (!rtl) {
                    a.m_nTrailSpaceWidth += cw[k];
                    ++a.m_nTrailSpaceCount;
                } else if (!seenText) {
                    a.m_nLeadSpaceWidth += cw[k];
                    ++a.m_nLeadSpaceCount;
                }
                prevText = false;
            } else if (c != kParaEnd) {
                if (gap >= 0) a.m_vecWordGaps.push_back(static_cast<uint32_t>(gap));
                gap = -1;
                a.m_nTrailSpaceWidth = a.m_nTrailSpaceCount = 0;
                seenText = true;
                prevText = c != 0;
            }
        }
        offset += len;
    }
    a.m_nAdvance = pen;
    const bool paraEnd = !visual.empty() && visual.back()->IsLineEnd() == 1;
    if (paraEnd) ++a.m_nTrailSpaceCount;
    a.m_nCharGaps -= a.m_nTrailSpaceCount + 1;
    a.m_nKintouGaps -= (a.m_nTrailSpaceCount + 1) + a.m_nLeadSpaceCount + a.m_nHangCount;
    if (endsText || paraEnd) a.m_vecWordGaps.clear();
    if (a.m_nInkRight != -2147483647 - 1) a.m_nInkRight -= a.m_nAdvance;
    return a;
}

}  // namespace ngxcore
