// The caret of a text being edited: moves by key, the caret rectangle on
// the canvas (with the rules for empty lines), the index under a point, and
// the selection.
#include "text/TextObj.h"

#include <algorithm>
#include <cstdlib>

#include "canvas/NxCanvas.h"
#include "document/Ngx.h"
#include "gdi/NxFont.h"

namespace ngxcore {

// Caret and selection are held as indexes from 0 to m_nCharCount in m_nCaret, m_nSelStart and
// m_nSelEnd, and a rotated copy refreshes them from its parent through GetSelectInfo before using
// them. Steps along a line work on the text and its runs. Steps between lines go through geometry:
// GetCaretPosSize gives the caret's box, half the neighbouring line's height gives a probe point,
// and GetCaretPos turns that point back into an index. ShowCaret measures the box, fits it into
// the object and then the table cell, and only then converts to device units. While
// m_pCellRectLookup is null, the cell steps are skipped.
CTextObj::CellRectLookup CTextObj::m_pCellRectLookup = nullptr;

namespace {

// Quotes and brackets part words as spaces do, but a hyphen or a tab does not. Ctrl+Right from the
// start of "don't" therefore stops at index 4, before the t.
bool IsWordSpace(char16_t ch) {
    switch (ch) {
    case u'\n': case u'\r': case u' ': case u'"': case u'\'': case u'(': case u')': case u',': case u'.':
    case u'{': case u'}': return true;
    default: return false;
    }
}

// A character the caret does not stop before: a combining one, or one drawn
// with no advance of its own. The paragraph mark has no advance either but
// ends its line, so the caret stops before it.
bool ContinuesCluster(const CNxString& run, int i) {
    // The index is relative to the run, not to the text. The advance is tested only in runs of two
    // or more characters, so a lone character without advance still gets a caret stop of its own
    // unless it is combining.
    if (run.IsCombinativeChar(i, 1)) return true;
    return run.size() >= 2 && run[static_cast<size_t>(i)] != kParaEnd && run.IsOffsetZero(i);
}

}  // namespace

// Keys are the Windows virtual key codes: 35 End, 36 Home, 37 to 40 the arrows from Left clockwise
// to Down. Where a rotated copy is in use it does the whole move, since its runs are the ones
// placed on the canvas.
int32_t CTextObj::MoveCaret(INxCanvas* canvas, int32_t key, bool shift, bool ctrl) {
    if (NeedRotatedObj() && m_pRotatedCopy) return m_pRotatedCopy->MoveCaret(canvas, key, shift, ctrl);
    GetSelectInfo();
    if (m_nCharCount < 1 || m_bNullBlock) return 0;
    // Direction of each arrow (Left, Up, Right, Down) at the four angles:
    // 0 back, 1 previous line, 2 forward, 3 next line.
    static constexpr int kTurn[4][4] = {{0, 1, 2, 3}, {3, 0, 1, 2}, {2, 3, 0, 1}, {1, 2, 3, 0}};
    // The angle is divided by 90 to pick a row of kTurn, so it must lie from 0 to 359. At 90
    // degrees, lines run downwards and stack from right to left: Left picks 3, the next line, and
    // Down picks 2, forward.
    const int angle = EffectiveAngle();
    int index = 0;
    if (key == 36) {
        index = MoveCaretHomeImpl(ctrl);
    } else if (key == 35) {
        index = MoveCaretEndImpl(ctrl);
    } else if (key >= 37 && key <= 40 && angle % 90 == 0) {
        switch (kTurn[angle / 90][key - 37]) {
        case 0: index = MoveCaretLeftImpl(ctrl); break;
        case 1: index = MoveCaretUpImpl(canvas, angle, false); break;
        case 2: index = MoveCaretRightImpl(ctrl); break;
        default: index = MoveCaretDownImpl(canvas, angle, false); break;
        }
    }
    index = std::clamp(index, 0, m_nCharCount);
    // With shift, m_nSelStart stays as the anchor and only the end moves. Just the stretch between
    // the old and new caret is passed to ReverseString, because the rest of the selection has not
    // changed. Going from 5 to 8 with the anchor at 2 touches 5 to 8 only.
    if (shift) {
        const int from = m_nCaret;
        m_nSelEnd = index;
        if (auto* nx = dynamic_cast<NxCanvas*>(canvas); nx && from != index) ReverseString(nx, from, index, 0);
        m_nCaret = index;
    } else {
        // The caret must be set before ResetSelect, which collapses the selection onto m_nCaret.
        m_nCaret = index;
        ResetSelect(canvas);
    }
    return index;
}

namespace {

// The step of a left-to-right document: a right-to-left one mirrors the
// steps, and the mirror must not mirror again.
int LeftToRightStep(CTextObj& text, int (CTextObj::*step)(bool), bool ctrl) {
    // Each step looks at m_pRoot to decide whether to mirror, so a null root makes the called step
    // take its plain path. Without this, Left and Right would call each other without end. The
    // root must be put back before returning, as other methods read it.
    Ngx* root = text.m_pRoot;
    text.m_pRoot = nullptr;
    const int r = (text.*step)(ctrl);
    text.m_pRoot = root;
    return r;
}

}  // namespace

int CTextObj::MoveCaretLeftImpl(bool ctrl) {
    GetSelectInfo();
    if (m_pRoot && m_pRoot->GetRTLMode()) return LeftToRightStep(*this, &CTextObj::MoveCaretRightImpl, ctrl);
    const int n = static_cast<int>(m_strText.size());
    if (ctrl) {
        // Ctrl goes to the start of the word before the caret: back over separators, then back
        // over the word. In "ab cd" from 5, i runs 4, 3, 2 and stops on the space, giving 3. From
        // 3 it skips the space and runs off the front to -1, giving 0.
        int i = m_nCaret - 1;
        if (m_nCaret > 1) {
            while (i >= 1 && i < n && IsWordSpace(m_strText[static_cast<size_t>(i)])) --i;
            --i;
        }
        while (i >= 0 && !(i < n && IsWordSpace(m_strText[static_cast<size_t>(i)]))) --i;
        return std::max(i + 1, 0);
    }
    // One step back, then further while the character landed on belongs to the one before it. With
    // a base letter at 3 and its mark at 4, the caret goes from 5 straight to 3. Vertical text
    // skips this and stops at each index.
    int i = m_nCaret - 1;
    while (i >= 1 && !m_bVertical && i < n) {
        int start = 0;
        auto it = RunAt(i, start);
        if (it == m_listString.end()) break;
        const CNxString& run = **it;
        if (ContinuesCluster(run, i - start)) --i;
        else
            break;
    }
    return std::max(i, 0);
}

int CTextObj::MoveCaretRightImpl(bool ctrl) {
    GetSelectInfo();
    if (m_pRoot && m_pRoot->GetRTLMode()) return LeftToRightStep(*this, &CTextObj::MoveCaretLeftImpl, ctrl);
    if (m_nCaret >= m_nCharCount) return m_nCharCount;
    const int n = std::min(m_nCharCount, static_cast<int>(m_strText.size()));
    if (ctrl) {
        // Forward over the rest of the word first, then over the separators, so the caret lands on
        // the next word's first character: from 0 in "ab cd" it goes to 3. On a separator the
        // first loop does nothing.
        int i = m_nCaret;
        while (i < n && !IsWordSpace(m_strText[static_cast<size_t>(i)])) ++i;
        while (i < n && IsWordSpace(m_strText[static_cast<size_t>(i)])) ++i;
        return i;
    }
    // Here the character after the one being passed is tested, the mirror of the step to the left:
    // with a letter at 3 and its mark at 4, the caret goes from 3 to 5. The last index is not
    // looked past, so the step can reach the end of the text.
    int j = m_nCaret;
    while (!m_bVertical && j + 1 < n) {
        int start = 0;
        auto it = RunAt(j + 1, start);
        if (it == m_listString.end()) break;
        if (ContinuesCluster(**it, j + 1 - start)) ++j;
        else
            break;
    }
    return j + 1;
}

// Walks back run by run from the one holding the caret, taking each run's length off start, until
// the run before ends a line or the list begins. What is left in start is the index of the line's
// first character.
int CTextObj::MoveCaretHomeImpl(bool ctrl) {
    if (ctrl || m_listString.empty()) return 0;
    int start = 0;
    auto it = RunAt(m_nCaret, start);
    while (it != m_listString.begin()) {
        auto prev = std::prev(it);
        if ((*prev)->IsLineEnd()) break;
        start -= static_cast<int>((*prev)->size());
        it = prev;
    }
    return start;
}

int CTextObj::MoveCaretEndImpl(bool ctrl) {
    if (ctrl || m_listString.empty()) return m_nCharCount;
    int start = 0;
    for (auto it = RunAt(m_nCaret, start); it != m_listString.end(); ++it) {
        start += static_cast<int>((*it)->size());
        // start is now the index after the line's last character, which already belongs to the
        // next line, so the caret goes one before it. With runs of 4 and 3 characters from index 0
        // and the second ending the line, start is 7 and the answer 6.
        if ((*it)->IsLineEnd()) return start - 1;
    }
    return m_nCharCount;
}

// The parent of a rotated copy owns the caret and selection. Copying goes one way, so a value the
// copy holds for itself lasts only until the next call. For an object that is not a copy, nothing
// happens.
void CTextObj::GetSelectInfo() {
    if (!m_bRotatedCopy) return;
    if (auto* parent = dynamic_cast<CTextObj*>(m_pParent)) {
        m_nCaret = parent->m_nCaret;
        m_nSelStart = parent->m_nSelStart;
        m_nSelEnd = parent->m_nSelEnd;
    }
}

int32_t CTextObj::ResetSelect(INxCanvas* canvas) {
    GetSelectInfo();
    // The old bounds are needed to turn the old selection's display back, so this comes before
    // they are collapsed. A null canvas skips the drawing but still drops the selection.
    if (auto* nx = dynamic_cast<NxCanvas*>(canvas); nx && m_nSelStart != m_nSelEnd)
        ReverseString(nx, m_nSelStart, m_nSelEnd, 0);
    m_nSelStart = m_nSelEnd = m_nCaret;
    return m_nCaret;
}

// The two ends may come in either order, and the caret goes to the higher one: 7 and 3 in a text
// of 5 characters give start 3, end and caret 5. Nothing is drawn here. m_bCaretFontChosen is
// cleared only if a bound really changed, so setting the same selection again keeps it.
void CTextObj::SetSelection(int32_t a, int32_t b) {
    const int32_t start = m_nSelStart, end = m_nSelEnd;
    m_nSelStart = std::max(std::min(a, b), 0);
    m_nCaret = m_nSelEnd = std::min(std::max(a, b), m_nCharCount);
    if (m_nSelStart != start || m_nSelEnd != end) m_bCaretFontChosen = false;
}

void CTextObj::SetCaret(INxCanvas* canvas, int32_t i) {
    const int32_t caret = std::clamp(i, 0, m_nCharCount);
    // Compared before the fields are overwritten: putting the caret where it already is, with
    // nothing selected, keeps m_bCaretFontChosen.
    if (caret != m_nCaret || m_nSelStart != m_nSelEnd) m_bCaretFontChosen = false;
    m_nCaret = m_nSelStart = m_nSelEnd = caret;
    if (canvas) ResetSelect(canvas);
}

// Expects start not to exceed end, as the ends are not swapped here. The old selection is reset
// first, while its bounds are still in the fields, and only then is the new one stored and
// reversed. SetCurrentFont comes last, after the new caret and bounds are in place.
void CTextObj::SelectText(INxCanvas* canvas, int32_t start, int32_t end) {
    if (m_bNullBlock) return;
    ResetSelect(canvas);
    m_nSelStart = std::max(start, 0);
    m_nCaret = m_nSelEnd = std::min(end, m_nCharCount);
    if (auto* nx = dynamic_cast<NxCanvas*>(canvas); nx && m_nSelStart != m_nSelEnd)
        ReverseString(nx, m_nSelStart, m_nSelEnd, 0);
    ShowCaret(canvas);
    SetCurrentFont(false);
}

// Moves by one index without regard to clusters, reading direction or selection, unlike
// MoveCaretLeftImpl.
int CTextObj::CaretLeft() {
    GetSelectInfo();
    m_nCaret = std::max(m_nCaret - 1, 0);
    return m_nCaret;
}

int CTextObj::CaretRight() {
    GetSelectInfo();
    m_nCaret = std::min(m_nCaret + 1, m_nCharCount);
    return m_nCaret;
}

bool CTextObj::IsOffsetZero(int i) {
    if (m_bVertical || i < 0 || i >= m_nCharCount || m_listString.empty()) return false;
    int start = 0;
    auto it = RunAt(i, start);
    return it != m_listString.end() && (*it)->size() >= 2 && (*it)->IsOffsetZero(i - start) != 0;
}

namespace {

// Half a line's height, so that a probe this far beyond the caret falls near the middle of the
// neighbouring line rather than on its edge.
int HalfLine(const CNxString* run) { return (run->m_nLineAscent + run->m_nLineDescent) / 2; }

}  // namespace

// The run is found by index in m_listString, then looked up in m_listViewString, where lines
// follow one another as drawn. The walk back starts at the run itself, so a run that ends its own
// line answers with that line's height. 10 is the fallback when no line end is found.
int CTextObj::GetUpperLineHeight(int i) {
    if (m_listString.empty()) return 10;
    int start = 0;
    const CNxString* at = *RunAt(i, start);
    auto it = std::find(m_listViewString.begin(), m_listViewString.end(), at);
    if (it == m_listViewString.end()) return 10;
    for (;; --it) {
        if ((*it)->IsLineEnd()) return HalfLine(*it);
        if (it == m_listViewString.begin()) return 10;
    }
}

// Goes forward to the end of the caret's line and measures the first run after it. On the last
// line there is no such run, and 10 is used.
int CTextObj::GetLowerLineHeight(int i) {
    if (m_listString.empty()) return 10;
    int start = 0;
    const CNxString* at = *RunAt(i, start);
    auto it = std::find(m_listViewString.begin(), m_listViewString.end(), at);
    for (; it != m_listViewString.end(); ++it) {
        if (!(*it)->IsLineEnd()) continue;
        auto next = std::next(it);
        return next == m_listViewString.end() ? 10 : HalfLine(*next);
    }
    return 10;
}

int CTextObj::MoveCaretUpImpl(INxCanvas* canvas, int angle, bool) {
    CSize size;
    CPoint pos;
    GetCaretPosSize(dynamic_cast<NxCanvas*>(canvas), &size, &pos, -1);
    const int64_t c = GetUpperLineHeight(m_nCaret);
    tagPOINT probe{pos.x, pos.y};
    switch (angle) {
    case 90: probe.x = pos.x + size.cx + c; break;
    case 180: probe.y = pos.y + size.cy + c; break;
    case 270: probe.x = pos.x - c; break;
    default: probe.y = pos.y - c; break;
    }
    return GetCaretPos(canvas, probe);
}

// The opposite sides to MoveCaretUpImpl, with the lower line's half height. At 0 degrees the
// caret's own height is added first, so that the probe starts from its bottom.
int CTextObj::MoveCaretDownImpl(INxCanvas* canvas, int angle, bool) {
    CSize size;
    CPoint pos;
    GetCaretPosSize(dynamic_cast<NxCanvas*>(canvas), &size, &pos, -1);
    const int64_t c = GetLowerLineHeight(m_nCaret);
    tagPOINT probe{pos.x, pos.y};
    switch (angle) {
    case 90: probe.x = pos.x - c; break;
    case 180: probe.y = pos.y - c; break;
    case 270: probe.x = pos.x + size.cx + c; break;
    default: probe.y = pos.y + size.cy + c; break;
    }
    return GetCaretPos(canvas, probe);
}

int32_t CTextObj::GetCaretPos(INxCanvas* canvas, tagPOINT point) {
    auto* nx = dynamic_cast<NxCanvas*>(canvas);
    if (NeedRotatedObj() && m_pRotatedCopy && !(nx && nx->IsPrinting()))
        return m_pRotatedCopy->GetCaretPos(canvas, point);
    if (m_listViewString.empty() || m_bNullBlock) return 0;
    const CRect& r = m_rcInner;
    // A point outside is moved to the nearest one inside, so a click beside the text still finds a
    // line. The far edge is exclusive, and the inner max keeps the clamp's bounds in order when
    // the rectangle is empty.
    const int64_t px = std::clamp<int64_t>(point.x, r.left, std::max<int64_t>(r.left, r.right - 1));
    const int64_t py = std::clamp<int64_t>(point.y, r.top, std::max<int64_t>(r.top, r.bottom - 1));
    const int angle = EffectiveAngle();
    // Along the lines and across them from the inner rectangle's start
    // corner, as placement stacks them.
    auto along = [&](int64_t x, int64_t y) -> int64_t {
        switch (angle) {
        case 90: return y - r.top;
        case 180: return r.right - x;
        case 270: return r.bottom - y;
        default: return x - r.left;
        }
    };
    auto across = [&](int64_t x, int64_t y) -> int64_t {
        switch (angle) {
        case 90: return r.right - x;
        case 180: return r.bottom - y;
        case 270: return x - r.left;
        default: return y - r.top;
        }
    };
    // The lines in drawing order: by the measured lines' extents where they
    // cover the runs (a right-to-left line may draw its paragraph mark
    // first), else by the runs that end lines.
    std::vector<std::vector<CNxString*>> lines(1);
    {
        // Runs are handed out whole: one belongs to the measured line in which its first character
        // falls. A new line is opened only once the last one has runs, so a measured line that
        // receives none leaves no empty entry to upset the bands below.
        auto run = m_listViewString.begin();
        int pos = 0;
        for (const CLineInfo& line : m_vecLine) {
            while (run != m_listViewString.end() && pos < line.m_nEnd) {
                lines.back().push_back(*run);
                pos += static_cast<int>((*run)->size());
                ++run;
            }
            if (!lines.back().empty()) lines.emplace_back();
        }
        for (; run != m_listViewString.end(); ++run) {
            lines.back().push_back(*run);
            if ((*run)->IsLineEnd()) lines.emplace_back();
        }
        if (lines.back().empty()) lines.pop_back();
    }
    const int64_t pa = along(px, py), pc = across(px, py);
    const int s = ClampLineSpace(m_nLineSpace);
    int64_t bandEnd = 0;
    const std::vector<CNxString*>* hit = nullptr;
    for (size_t li = 0; li < lines.size(); ++li) {
        int64_t ascent = 0, descent = 0;
        for (const CNxString* run : lines[li]) {
            ascent = std::max<int64_t>(ascent, run->m_nAscent);
            descent = std::max<int64_t>(descent, run->m_nHeight - run->m_nAscent);
        }
        // Line spacing in front of a line belongs to it.
        bandEnd += (li > 0 ? (ascent + descent) * s / 100 : 0) + ascent + descent;
        if (pc < bandEnd) {
            hit = &lines[li];
            break;
        }
    }
    if (!hit) return m_nCharCount;
    const CNxString* pick = nullptr;
    for (size_t k = 0; k < hit->size(); ++k) {
        const CNxString* run = (*hit)[k];
        const int64_t a0 = along(run->m_nPosX, run->m_nPosY);
        // The first run also takes points before it and the last run points after it. Where
        // several runs match, a later one wins only if it has width, so a run without width cannot
        // displace one already picked. A point in a gap between runs falls to the line's last run.
        const bool from = k == 0 || pa >= a0;
        const bool to = k + 1 == hit->size() || pa < a0 + run->m_nWidth;
        if (from && to && (!pick || run->m_nWidth > 0)) pick = run;
    }
    if (!pick) pick = hit->back();
    // The line was searched in drawing order, but caret indexes count in text order, so the picked
    // run's start is summed over m_listString.
    int start = 0;
    for (const CNxString* run : m_listString) {
        if (run == pick) break;
        start += static_cast<int>(run->size());
    }
    const bool rtl = m_pRoot && m_pRoot->GetRTLMode();
    return std::min(start + pick->GetCaretPos(nx, angle * 10, CPoint(px, py), rtl ? 1 : 0), m_nCharCount);
}

namespace {

// The canvas is only tested for null, as MeasureFont measures on its own. The point size is set on
// a copy, which leaves the caller's font unchanged. ok tells whether tm can be used.
tagTEXTMETRIC MetricsAt(NxCanvas* canvas, const CNxFontInfo& font, int point, bool& ok) {
    tagTEXTMETRIC tm{};
    ok = false;
    if (!canvas) return tm;
    CNxFontInfo f = font;
    f.SetPoint(point, 0);
    ok = CTextObj::MeasureFont(f.elfLogFont, tm);
    return tm;
}

}  // namespace

bool CTextObj::MeasureFont(tagLOGFONT lf, tagTEXTMETRIC& tm) {
    // A canvas of its own: one logical unit is one object unit whatever the
    // mapping of the canvas the text is shown on.
    NxCanvas memory;
    if (!memory.CreateCompatibleCanvas(nullptr)) return false;
    // lf is a copy. A zero width lets GDI choose the font's natural proportions, and the angles
    // are cleared so that the font is measured upright.
    lf.lfWidth = 0;
    lf.lfEscapement = lf.lfOrientation = 0;
    NxFont font;
    if (!font.CreateFontIndirect(&lf)) return false;
    NxFont* previous = memory.SelectObject(&font);
    const bool ok = memory.GetTextMetrics(&tm);
    // font is destroyed before memory, being declared after it, and GDI does not delete a font
    // that is still selected, so the previous one must go back first.
    memory.SelectObject(previous);
    return ok;
}

// Answers 24 without a canvas, and the point size itself when measuring fails, so the caret gets a
// height either way.
int CTextObj::GetHeightFromPoint(NxCanvas* canvas, const CNxFontInfo& font, int point) {
    if (!canvas) return 24;
    bool ok = false;
    const tagTEXTMETRIC tm = MetricsAt(canvas, font, point, ok);
    return ok && tm.tmHeight > 0 ? static_cast<int>(tm.tmHeight) : point;
}

int CTextObj::GetMaxCharWidthFromPoint(NxCanvas* canvas, const CNxFontInfo& font, int point) {
    if (!canvas) return 24;
    bool ok = false;
    const tagTEXTMETRIC tm = MetricsAt(canvas, font, point, ok);
    return ok && tm.tmMaxCharWidth > 0 ? static_cast<int>(tm.tmMaxCharWidth) : point;
}

void CTextObj::GetCaretPosSize(NxCanvas* canvas, CSize* size, CPoint* pos, int index) {
    GetSelectInfo();
    if (index < 0) index = m_nCaret;
    index = std::clamp(index, 0, m_nCharCount);
    CSize s(0, 0);
    CPoint p(0, 0);
    const bool rtl = m_pRoot && m_pRoot->GetRTLMode();
    // A caret after a final line end stands on a line that has no run, so its box must come from
    // the current font rather than from a character. The empty list is tested first because back()
    // needs an element.
    const bool emptyLine = m_listString.empty() || m_nCharCount == 0 ||
                           (index >= m_nCharCount && m_listString.back()->IsLineEnd());
    if (emptyLine) {
        const bool byWidth = m_bVertical && !m_fontCur.IsMBFont();
        auto measure = [&](int point) {
            return byWidth ? GetMaxCharWidthFromPoint(canvas, m_fontCur, point)
                           : GetHeightFromPoint(canvas, m_fontCur, point);
        };
        int h = measure(m_fontCur.m_nPoint);
        if (FittingMode() && !m_bAutoLF) {
            if (m_nCaret <= 0)
                h = std::min(AcrossOf(m_rect), m_nOrgPoint);
            else
                h = static_cast<int>(int64_t(measure(m_nOrgPoint)) * m_nShrinkRatio * (m_nLineSpace + 100) / 1000000);
        } else if (m_nCharCount > 0) {
            // Spacing stands in front of every line but the first, so it is added only when there
            // is text before the empty line: 20 with spacing 50 becomes 30.
            h += h * m_nLineSpace / 100;
        }
        switch (EffectiveAngle()) {
        case 0: GetCaretPosSizeByAngle0(&s, &p, h); break;
        case 90: GetCaretPosSizeByAngle90(&s, &p, h); break;
        case 180: GetCaretPosSizeByAngle180(&s, &p, h); break;
        case 270: GetCaretPosSizeByAngle270(&s, &p, h); break;
        default: break;
        }
    } else {
        int start = 0;
        auto it = RunAt(index, start);
        const CNxString* run = *it;
        int rel = index - start;
        if (rel == 0 && index > 0 && it != m_listString.begin()) {
            // At a run boundary the caret belongs to the run before when the
            // two differ in direction within a line, or before a lone
            // paragraph mark.
            const CNxString* prev = *std::prev(it);
            // A run before that ends in a paragraph mark is ruled out in both cases, since its end
            // lies on the line above. For "abc" followed by a lone mark at index 3, the caret is
            // measured as offset 3 of "abc", right after the c.
            const bool prevCR = !prev->empty() && prev->back() == kParaEnd;
            const bool turns = prev->m_ScriptItem.a.IsRTL() != run->m_ScriptItem.a.IsRTL() && !prevCR &&
                               !prev->m_bLogLineEnd;
            const bool loneCR = run->size() == 1 && run->front() == kParaEnd && !prevCR && prev->size() > 1;
            if (turns || loneCR) {
                run = prev;
                rel = static_cast<int>(prev->size());
            }
        }
        run->GetCaretInfo(canvas, rel, &s, &p, rtl ? 1 : 0);
        // With m_bNullBlock set, the place comes from the horizontal alignment across the run or
        // inner rectangle, not from a character. Alignments not named here keep what GetCaretInfo
        // gave.
        if (m_bNullBlock) {
            if (m_bVertical) {
                if (m_nHAlign == HALIGN_RIGHT) p.y = run->m_nPosY + run->m_nWidth;
                else if (m_nHAlign == HALIGN_CENTER) p.y = run->m_nPosY + run->m_nWidth / 2;
            } else if (rtl) {
                if (m_nHAlign == HALIGN_CENTER) p.x += m_rcInner.Width() / 2;
                else if (m_nHAlign != HALIGN_LEFT) p.x = m_rcInner.right;
            } else {
                if (m_nHAlign == HALIGN_CENTER) p.x = run->m_nPosX + run->m_nWidth / 2;
                else if (m_nHAlign == HALIGN_RIGHT) p.x = run->m_nPosX + run->m_nWidth;
            }
        }
    }
    if (size) *size = s;
    if (pos) *pos = p;
}

void CTextObj::EmptyLineCaret(int angle, CSize* size, CPoint* pos, int h) {
    CRect r = m_rcInner;
    const bool across0 = angle % 180 == 0;  // lines stack along y
    if (r.Width() == 0 && r.Height() == 0) {
        // r is a copy, so m_rcInner stays empty. For a free or undetermined text, however, m_rect
        // is rewritten around the band, so asking for the caret can change the object's frame.
        CentreBand(r, !across0, h);
        if (m_nTextControl == FREE || m_bUndetermined) {
            m_rect = r;
            const int margin = GetRectMargin();
            m_rect.InflateRect(margin, margin);
        }
    }
    const bool rtl = m_pRoot && m_pRoot->GetRTLMode();
    CSize s = across0 ? CSize(1, h) : CSize(h, 1);
    CPoint p(0, 0);
    // The references name the coordinate along the line and the one across the lines, so the rules
    // below are written once for all four angles.
    int64_t& alongC = across0 ? p.x : p.y;
    int64_t& acrossC = across0 ? p.y : p.x;
    // Along the line: the line-start edge for the reading direction.
    switch (angle) {
    case 90: alongC = rtl ? r.bottom : r.top; break;
    case 180: alongC = rtl ? r.left : r.right; break;
    case 270: alongC = rtl ? r.top : r.bottom; break;
    default: alongC = rtl ? r.right : r.left; break;
    }
    // Across the lines: the last line of a text ending in a paragraph mark;
    // the first line of an empty text, or in a table cell the line the
    // vertical alignment puts there. Near is the edge the first line lies
    // at, far the opposite one.
    const int64_t nearC = angle == 90 ? r.right - h : angle == 180 ? r.bottom - h : angle == 270 ? r.left : r.top;
    const int64_t farC = angle == 90 ? r.left : angle == 180 ? r.top : angle == 270 ? r.right - h : r.bottom - h;
    const int64_t centre = (across0 ? (r.top + r.bottom) / 2 : (r.left + r.right) / 2) - h / 2;
    const bool inCell = m_pParent && m_pParent->IsTableObject();
    if (m_nCharCount > 0) {
        // At angle 0 a line higher than the rectangle stays at its top instead of starting above
        // it.
        acrossC = angle == 0 ? std::max<int64_t>(r.top, r.bottom - h) : farC;
    } else if (inCell) {
        acrossC = m_nVAlign == VALIGN_CENTER ? centre : m_nVAlign == VALIGN_BOTTOM ? farC : nearC;
    } else {
        acrossC = nearC;
    }
    const int64_t edgeLo = across0 ? r.left : r.top, edgeHi = across0 ? r.right : r.bottom;
    // The frame turned by the angle: its left edge is at the low end at 0
    // and 90, at the high end at 180 and 270.
    const bool flipped = angle == 180 || angle == 270;
    // A rectangle with length lets the alignment replace the line-start edge set above. Left at
    // 180 or 270 degrees is the high end, because the text is turned round.
    if (edgeHi > edgeLo) {
        if (m_nHAlign == HALIGN_LEFT) alongC = flipped ? edgeHi : edgeLo;
        else if (m_nHAlign == HALIGN_RIGHT) alongC = flipped ? edgeLo : edgeHi;
        else if (m_nHAlign == HALIGN_CENTER) alongC = (edgeLo + edgeHi) / 2;
    } else if (inCell && m_pCellRectLookup) {
        CRect cell;
        if (m_pCellRectLookup(m_pParent, this, cell)) {
            // The frame of an empty text moves inside its cell.
            const int64_t thick = across0 ? m_rect.Height() : m_rect.Width();
            // The frame shrinks to no length at the aligned place but keeps its thickness. p is
            // not recomputed here: ShowCaret calls SetCaretInObject next, which reads the new
            // m_rect and pulls the caret to it.
            CRect frame = m_rect;
            int64_t &fa0 = across0 ? frame.left : frame.top, &fa1 = across0 ? frame.right : frame.bottom;
            int64_t &fc0 = across0 ? frame.top : frame.left, &fc1 = across0 ? frame.bottom : frame.right;
            const int64_t c0 = across0 ? cell.left : cell.top, c1 = across0 ? cell.right : cell.bottom;
            const int64_t d0 = across0 ? cell.top : cell.left, d1 = across0 ? cell.bottom : cell.right;
            const int64_t farAlong = flipped ? c0 : c1;
            if (m_nHAlign == HALIGN_RIGHT) fa0 = fa1 = farAlong;
            else if (m_nHAlign == HALIGN_CENTER) fa0 = fa1 = (c0 + c1) / 2;
            const bool firstAtLow = angle == 0 || angle == 270;
            const int64_t nearEdge = firstAtLow ? d0 : d1 - thick, farEdge = firstAtLow ? d1 - thick : d0;
            // Near is the cell edge where the first line lies: low at 0 and 270 degrees, high at
            // 90 and 180. In a cell from 0 to 100 with thickness 20 at angle 0, top gives 0,
            // bottom 80 and anything else 40.
            fc0 = m_nVAlign == VALIGN_TOP ? nearEdge : m_nVAlign == VALIGN_BOTTOM ? farEdge : (d0 + d1 - thick) / 2;
            fc1 = fc0 + thick;
            m_rect = frame;
        }
    }
    if (size) *size = s;
    if (pos) *pos = p;
}

// Changes the box only for texts with a parent or in the listed modes. In a frame from 0 to 100, a
// one-unit side at 100 moves to 99, while a long side of 20 at 90 is cut to 10. For an empty text,
// a long side at least as long as the frame fills it instead.
void CTextObj::SetCaretInObject(CSize& size, CPoint& pos) {
    const bool applies = m_pParent || m_nTextControl == LONGTEXT || m_nTextControl == LONGTEXTFIXED ||
                         (m_nTextControl == FIXEDFRAME && m_bShrink && (m_bAspectNormal || !m_bAutoLF)) || m_bAutoLF;
    if (!applies) return;
    const CRect f = m_rect;
    auto keep = [this](int64_t& p, int64_t& e, int64_t nearEdge, int64_t farEdge) {
        if (p < nearEdge) p = nearEdge;
        if (p + e < farEdge) return;
        if (m_nCharCount == 0 && e > 1) {
            if (e >= farEdge - nearEdge) {
                e = farEdge - nearEdge;
                p = nearEdge;
            }
        } else if (e < 2) {
            p = farEdge - e;
        } else {
            e = std::llabs(farEdge - p);
        }
    };
    keep(pos.x, size.cx, f.left, f.right);
    keep(pos.y, size.cy, f.top, f.bottom);
}

// Leaves the box alone outside a table or when the lookup fails. A caret 40 high in a cell from 0
// to 30 is cut to 30 and moved to 0. If the thin side cannot fit, the near edge wins.
void CTextObj::AdjustCaretSizeToCellSize(CSize& size, CPoint& pos) {
    if (!m_pParent || !m_pParent->IsTableObject() || !m_pCellRectLookup) return;
    CRect cell;
    if (!m_pCellRectLookup(m_pParent, this, cell)) return;
    const bool tall = size.cy >= size.cx;
    auto keep = [](int64_t& p, int64_t& e, int64_t lo, int64_t hi, bool cut) {
        if (cut) e = std::min(e, hi - lo);
        if (p < lo) p = lo;
        if (p + e > hi) p = std::max(lo, hi - e);
    };
    // The long side is cut to the cell; the thin side only moves in, since
    // the frame rule puts a one-unit caret just before a zero-width frame,
    // which at a cell's near edge is the grid line.
    keep(tall ? pos.y : pos.x, tall ? size.cy : size.cx, tall ? cell.top : cell.left, tall ? cell.bottom : cell.right,
         true);
    keep(tall ? pos.x : pos.y, tall ? size.cx : size.cy, tall ? cell.left : cell.top, tall ? cell.right : cell.bottom,
         false);
}

void CTextObj::ShowCaret(INxCanvas* canvas) {
    if (NeedRotatedObj() && m_pRotatedCopy) return m_pRotatedCopy->ShowCaret(canvas);
    auto* nx = dynamic_cast<NxCanvas*>(canvas);
    if (!nx) return;
    CSize size;
    CPoint pos;
    GetCaretPosSize(nx, &size, &pos, -1);
    // The frame comes before the cell, because the frame rule can push the caret just outside the
    // cell and the cell rule then brings it back. Both work in logical units, so they must precede
    // LPtoDP.
    SetCaretInObject(size, pos);
    AdjustCaretSizeToCellSize(size, pos);
    nx->HideCaret();
    tagSIZE s = size;
    tagPOINT p{pos.x, pos.y};
    nx->LPtoDP(&s);
    nx->LPtoDP(&p, 1);
    nx->CreateCaret(0, static_cast<int>(s.cx), static_cast<int>(s.cy));
    nx->SetCaretPos(static_cast<int>(p.x), static_cast<int>(p.y));
}

}  // namespace ngxcore
