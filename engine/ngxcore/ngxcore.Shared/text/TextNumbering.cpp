// Numbering areas (characters that count up or down from label to label)
// and kumimoji cells (characters combined into one character cell, held as
// a small text object behind one placeholder character).
#include "text/TextObj.h"

#include <algorithm>
#include <cstdlib>

#include "document/Ngx.h"
#include "objects/NxPanel.h"

namespace ngxcore {

namespace {

// Counts characters up or down inside marked areas of a text, and packs selected characters into
// one cell or unpacks them again. An area is a half-open range of text indexes in m_vecNumArea; a
// numbered cell has an area list of its own, spanning its characters, while the outer text's area
// covers its placeholder. Numbering walks each area from right to left through ExecNumbering,
// which steps one character and says whether the carry goes on, entering a cell where it meets
// one. SetNumbering and SetKumimoji work on the selection, which GetSelectInfo must refresh before
// it is read; IsNumberingEnabled and IsKumimojiEnabled tell beforehand what they can do with it.
constexpr char16_t kIdeographicSpace = 0x3000;

// The cell of the kumimoji at i, or null.
CTextObj* KumimojiAt(CTextObj& text, int i) {
    // The answer 1 also guarantees a valid index and a run with an inner object, so the lookup
    // below needs no checks of its own.
    if (text.CheckKumimojiAndField(i) != 1) return nullptr;
    int start = 0;
    return dynamic_cast<CTextObj*>((*text.RunAt(i, start))->GetInnerObj());
}

// The kumimoji at i laid out again after its characters changed, its run
// told that the cell's size may have moved.
void RelayOutKumimoji(CTextObj& text, int i, CTextObj& cell) {
    // This lays out the cell alone. The text around it still needs its own ResizeBlock, which
    // Numbering runs once after all its steps.
    int start = 0;
    (*text.RunAt(i, start))->m_bChildSizeDirty = 1;
    cell.ResizeBlock(true, true, 0);
}

bool In(char16_t c, char16_t lo, char16_t hi) { return c >= lo && c <= hi; }

}  // namespace

// Answers 0 for an ordinary character, an index out of range or a placeholder without an object, 1
// for a kumimoji cell, and 2 for another inner object.
int32_t CTextObj::CheckKumimojiAndField(int32_t i) {
    if (i < 0 || i >= m_nCharCount || i >= static_cast<int>(m_strText.size()) ||
        m_strText[static_cast<size_t>(i)] != kObjectMark || m_listString.empty())
        return 0;
    int start = 0;
    CNxObj* inner = (*RunAt(i, start))->GetInnerObj();
    if (!inner) return 0;
    auto* cell = dynamic_cast<CTextObj*>(inner);
    return cell && cell->m_bCombinedChars ? 1 : 2;
}

// The end is exclusive: an area from 2 to 5 holds characters 2, 3 and 4.
bool CTextObj::IsNumberingChar(int i) const {
    return std::any_of(m_vecNumArea.begin(), m_vecNumArea.end(),
                       [i](const NXNUMAREA& a) { return a.bgn <= i && i < a.end; });
}

// A caret stands between characters, so both bounds count as outside: in an area from 2 to 5 only
// carets 3 and 4 are inside. A selection may therefore start or end exactly at an area's edge.
bool CTextObj::IsCaretInNumbering(int32_t i) {
    return std::any_of(m_vecNumArea.begin(), m_vecNumArea.end(),
                       [i](const NXNUMAREA& a) { return a.bgn < i && i < a.end; });
}

// Moves the bounds as for one character put in at i. With an area from 2 to 5, i = 2 shifts it to
// 3 to 6, i = 4 widens it to 2 to 6, and i = 5 leaves it alone, so typing right behind an area
// does not extend it.
void CTextObj::UpdateNumberingArea(int i) {
    for (NXNUMAREA& a : m_vecNumArea) {
        if (a.bgn >= i) ++a.bgn, ++a.end;
        else if (i < a.end) ++a.end;
    }
}

// Answers 0 when the selection cannot be numbered, 1 when it can, and 2 when it already holds a
// whole area. The order matters: an area around a cell must answer 2 before the search for
// placeholders below would answer 0.
int32_t CTextObj::IsNumberingEnabled() {
    GetSelectInfo();
    if (m_nSelStart == m_nSelEnd) return 0;
    const int a = std::clamp(std::min(m_nSelStart, m_nSelEnd), 0, m_nCharCount);
    const int b = std::clamp(std::max(m_nSelStart, m_nSelEnd), 0, m_nCharCount);
    if (IsCaretInNumbering(a) || IsCaretInNumbering(b)) return 0;
    for (const NXNUMAREA& area : m_vecNumArea)
        if (area.bgn >= a && area.end <= b) return 2;
    // A cell selected by itself can be numbered, though its placeholder would fail the search
    // below.
    if (b - a == 1 && CheckKumimojiAndField(a) == 1) return 1;
    const int end = std::min(b, static_cast<int>(m_strText.size()));
    for (int i = a; i < end; ++i)
        if (m_strText[static_cast<size_t>(i)] == kObjectMark) return 0;
    return 1;
}

// Gives the cell at i one area over all its characters, or none. Does nothing when i holds no
// cell.
void CTextObj::SetNumberingChild(int i, bool on) {
    CTextObj* cell = KumimojiAt(*this, i);
    if (!cell) return;
    cell->m_vecNumArea.clear();
    if (on) cell->m_vecNumArea.push_back(NXNUMAREA{0, cell->m_nCharCount});
}

void CTextObj::SetNumbering(bool on) {
    GetSelectInfo();
    if (m_nSelStart == m_nSelEnd) return;
    const int a = std::clamp(std::min(m_nSelStart, m_nSelEnd), 0, m_nCharCount);
    const int b = std::clamp(std::max(m_nSelStart, m_nSelEnd), 0, m_nCharCount);
    // Areas wholly inside the selection are removed first, so the new one replaces them. Going
    // backwards keeps the remaining indexes right after an erase. An area reaching past the
    // selection stays; IsNumberingEnabled answers 0 for a selection that cuts through one.
    for (size_t k = m_vecNumArea.size(); k-- > 0;) {
        const NXNUMAREA area = m_vecNumArea[k];
        if (area.bgn < a || area.end > b) continue;
        SetNumberingChild(area.bgn, on);
        m_vecNumArea.erase(m_vecNumArea.begin() + static_cast<std::ptrdiff_t>(k));
    }
    if (on) {
        m_vecNumArea.push_back(NXNUMAREA{a, b});
        SetNumberingChild(a, true);
    }
    RefreshRotatedObj();
}

// Ignores the selection and leaves the area lists of the cells as they are, unlike SetNumbering.
void CTextObj::SetAllNumbering(bool on) {
    m_vecNumArea.clear();
    if (on) m_vecNumArea.push_back(NXNUMAREA{0, m_nCharCount});
}

// Steps by that many counts, negative for down. The opposite call right after restores the stored
// text instead of counting, because the rules cannot always go back: " 9" goes up to "10", which
// they would take down to "09", as no space stands before the 1 any more.
void CTextObj::Numbering(int32_t steps) {
    if (steps == 0) return;
    // The last step is undone only while the text and its kumimoji hold what
    // it left: an edit or a move since leaves the steps to the rules below.
    auto kumimojiAsLeft = [this](const NumberingStep& last) {
        return std::all_of(last.kumimoji.begin(), last.kumimoji.end(), [this](const KumimojiStep& k) {
            const CTextObj* cell = KumimojiAt(*this, k.at);
            return cell && cell->m_strText == k.after;
        });
    };
    // Negated in 64 bits, since the lowest 32-bit value has no positive counterpart.
    if (m_lastNumbering && m_lastNumbering->steps == -int64_t(steps) && m_lastNumbering->after == m_strText &&
        m_lastNumbering->frameAfter == m_rect && kumimojiAsLeft(*m_lastNumbering)) {
        const NumberingStep last = std::move(*m_lastNumbering);
        // The record serves once: a further step in the same direction goes by the rules.
        m_lastNumbering.reset();
        for (const KumimojiStep& k : last.kumimoji) {
            CTextObj* cell = KumimojiAt(*this, k.at);
            // Indexing by the old text is valid because a record is kept only when the old and new
            // lengths agree, and the cell was just found to hold the new text.
            for (size_t i = 0; i < k.before.size(); ++i)
                if (cell->m_strText[i] != k.before[i]) cell->SetAt(int(i), k.before[i]);
            RelayOutKumimoji(*this, k.at, *cell);
        }
        for (size_t i = 0; i < last.before.size(); ++i)
            if (m_strText[i] != last.before[i]) SetAt(int(i), last.before[i]);
        // A frame that only grows with its lines goes back with them.
        m_rect = last.frame;
        ResizeBlock(true, true, 0);
        if ((m_nLinkState & 2) && m_pRoot) m_pRoot->UpdateLinkObj(this);
        return;
    }
    // The kumimoji inside the areas, which step characters of their own.
    std::vector<KumimojiStep> kumimoji;
    // The bounds are clamped to the text because SerializeNumbering takes them from the file
    // without comparing them to its length.
    for (const NXNUMAREA& a : m_vecNumArea)
        for (int i = std::max(a.bgn, 0); i < std::min(a.end, int(m_strText.size())); ++i)
            if (const CTextObj* cell = KumimojiAt(*this, i)) kumimoji.push_back({i, cell->m_strText, {}});
    std::u16string before = m_strText;
    const CRect frame = m_rect;
    const int dir = steps > 0 ? 1 : -1;
    // Each count is a full pass over the areas. "A-9" stepped up once becomes "B-0": the 9 wraps
    // and carries, the hyphen passes the carry on, and the A takes it and ends the walk.
    for (int64_t n = std::llabs(int64_t(steps)); n > 0; --n) {
        for (size_t ai = 0; ai < m_vecNumArea.size(); ++ai) {
            const NXNUMAREA area = m_vecNumArea[ai];
            // A carry out of the first character is dropped: 99 wraps to 00.
            for (int k = std::min(area.end, m_nCharCount) - 1; k >= std::max(area.bgn, 0); --k)
                if (!ExecNumbering(k, dir, static_cast<int>(ai))) break;
        }
    }
    m_lastNumbering.reset();
    // Stepping replaces characters one for one, in the text and in its kumimoji.
    bool oneForOne = before.size() == m_strText.size();
    for (KumimojiStep& k : kumimoji) {
        const CTextObj* cell = KumimojiAt(*this, k.at);
        if (cell) k.after = cell->m_strText;
        oneForOne = oneForOne && cell && k.after.size() == k.before.size();
    }
    // Going back writes characters by index, so a text or cell whose length changed leaves no
    // record.
    if (oneForOne)
        m_lastNumbering =
            NumberingStep{steps, frame, CRect(), std::move(before), m_strText, std::move(kumimoji)};
    ResizeBlock(true, true, 0);
    // Taken after the layout, which may resize the frame; the frame from before it would not match
    // at the next call, and the step could not be undone.
    if (m_lastNumbering) m_lastNumbering->frameAfter = m_rect;
    if ((m_nLinkState & 2) && m_pRoot) m_pRoot->UpdateLinkObj(this);
}

// Steps the character at i and returns 1 when the one to its left must step too, 0 when the walk
// ends.
int CTextObj::ExecNumbering(int i, int dir, int area) {
    if (dir == 0 || i < 0 || i >= m_nCharCount || i >= static_cast<int>(m_strText.size())) return 0;
    // A cell runs its own walk from its last character. Returning 0 then also ends the walk
    // outside, so characters left of the cell stay as they are.
    if (CTextObj* cell = KumimojiAt(*this, i)) {
        // The carry never leaves a cell.
        for (int k = cell->m_nCharCount - 1; k >= 0; --k)
            if (!cell->ExecNumbering(k, dir, 0)) break;
        RelayOutKumimoji(*this, i, *cell);
        return 0;
    }
    const char16_t c = m_strText[static_cast<size_t>(i)];
    if (c == kObjectMark) return 0;
    // Tells whether a 1 stepping down may turn into a space, so that " 10" becomes "  9" and not "
    // 09". The last character is excluded to keep a digit there: " 1" goes down to " 0". The first
    // has nothing before it inside the area.
    bool spaceBefore = false;
    if (area >= 0 && area < static_cast<int>(m_vecNumArea.size()) && i > 0) {
        const NXNUMAREA& a = m_vecNumArea[static_cast<size_t>(area)];
        const char16_t before = m_strText[static_cast<size_t>(i - 1)];
        spaceBefore = i != a.bgn && i != a.end - 1 && (before == u' ' || before == kIdeographicSpace);
    }
    // A character outside the counted ranges keeps this default: it stays unchanged and hands the
    // carry to its left neighbour.
    char16_t next = c;
    int carry = 1;
    if (dir > 0) {
        // Going up, a space counts as an empty leading place, so the carry from " 9" fills it and
        // gives "10".
        if (c == u' ') next = u'1', carry = 0;
        else if (c == u'9') next = u'0';
        else if (c == 0xFF19) next = 0xFF10;
        else if (c == kIdeographicSpace) next = 0xFF11, carry = 0;
        else if (c == u'Z') next = u'A';
        else if (c == u'z') next = u'a';
        else if (c == 0xFF3A) next = 0xFF21;
        else if (c == 0xFF5A) next = 0xFF41;
        else if (In(c, u'A', u'Y') || In(c, u'a', u'y') || In(c, u'0', u'8') || In(c, 0xFF10, 0xFF18) ||
                 In(c, 0xFF21, 0xFF39) || In(c, 0xFF41, 0xFF59))
            next = static_cast<char16_t>(c + 1), carry = 0;
    } else {
        // Going down, a space borrows as a zero does, so " 0" becomes "99".
        if (c == u' ' || c == u'0') next = u'9';
        else if (c == 0xFF10 || c == kIdeographicSpace) next = 0xFF19;
        else if (c == u'A') next = u'Z';
        else if (c == u'a') next = u'z';
        else if (c == 0xFF21) next = 0xFF3A;
        else if (c == 0xFF41) next = 0xFF5A;
        else if (c == u'1' && spaceBefore) next = u' ', carry = 0;
        else if (c == 0xFF11 && spaceBefore) next = kIdeographicSpace, carry = 0;
        else if (In(c, u'B', u'Z') || In(c, u'b', u'z') || In(c, u'1', u'9') || In(c, 0xFF11, 0xFF19) ||
                 In(c, 0xFF22, 0xFF3A) || In(c, 0xFF42, 0xFF5A))
            next = static_cast<char16_t>(c - 1), carry = 0;
    }
    if (next != c) SetAt(i, next);
    return carry;
}

// Replaces each counting character with the last or first of its own class and keeps the rest,
// spaces included: "A-07" gives "Z-99" for upper and "A-00" otherwise.
std::u16string CTextObj::GetNumberingRange(std::u16string text, bool upper) {
    for (char16_t& c : text) {
        if (In(c, u'0', u'9')) c = upper ? u'9' : u'0';
        else if (In(c, u'A', u'Z')) c = upper ? u'Z' : u'A';
        else if (In(c, u'a', u'z')) c = upper ? u'z' : u'a';
        else if (In(c, 0xFF10, 0xFF19)) c = upper ? 0xFF19 : 0xFF10;
        else if (In(c, 0xFF21, 0xFF3A)) c = upper ? 0xFF3A : 0xFF21;
        else if (In(c, 0xFF41, 0xFF5A)) c = upper ? 0xFF5A : 0xFF41;
    }
    return text;
}

// Answers 0 when nothing can be done, 1 when the selection can be combined, and 2 when it is a
// cell to release.
int32_t CTextObj::IsKumimojiEnabled() {
    GetSelectInfo();
    if (m_nSelStart == m_nSelEnd) return 0;
    const int a = std::clamp(std::min(m_nSelStart, m_nSelEnd), 0, m_nCharCount);
    const int b = std::clamp(std::max(m_nSelStart, m_nSelEnd), 0, m_nCharCount);
    // A selection that matches an area exactly is judged by its first character. It has to be
    // caught here, since the loop below refuses any numbered character.
    for (const NXNUMAREA& area : m_vecNumArea) {
        if (area.bgn != a || area.end != b) continue;
        const int kind = CheckKumimojiAndField(a);
        return kind == 1 ? 2 : kind == 0 ? 1 : 0;
    }
    for (int i = a; i < b; ++i) {
        if (IsNumberingChar(i)) return 0;
        const int kind = CheckKumimojiAndField(i);
        if (kind == 2) return 0;
        if (kind == 1) return b - a == 1 ? 2 : 0;
    }
    return 1;
}

void CTextObj::SetKumimojiString(int on) {
    for (CNxString* run : m_listString) {
        run->m_bKumiRun = on;
        run->m_bChildSizeDirty = 1;
    }
}

// Must run after CopyAttributes, which brings over the text's own layout mode and options. The
// cell neither shrinks nor wraps, and m_bCombinedChars is the mark by which CheckKumimojiAndField
// knows it.
void CTextObj::SetKumimojiInfo() {
    m_nHAlign = HALIGN_CENTER;
    m_nTextControl = FREE;
    m_bShrink = 0;
    m_bAutoLF = 0;
    m_pen = CNxPanel::m_DefLogpen;
    m_pen.m_nStyle = 5;
    m_brush = CNxPanel::m_DefLogbrush;
    m_bCombinedChars = 1;
    m_bUndetermined = true;
}

void CTextObj::SetKumimojiFont(NxCanvas* canvas, CNxFontInfo font) {
    for (CNxString* run : m_listString) {
        run->SetFontInfo(font, 0);
        run->RecalcStringSize(canvas, 1);
    }
}

// Hands the size of the cell's single run to the given run. Fails, leaving that run untouched,
// when the cell has no run or several.
bool CTextObj::GetKumiStringParam(CNxString* run, int keepVertical) {
    if (!run || m_listString.size() != 1) return false;
    CNxString* own = m_listString.front();
    if (!keepVertical) {
        // Runs measure from their faces alone, as the layout does, so no
        // canvas is made for it.
        const int32_t vertical = own->m_bVertical;
        // Vertical is switched off just for the measuring; the run then has its flag back but
        // keeps the horizontal sizes, which are copied below.
        own->m_bVertical = 0;
        own->RecalcStringSize(nullptr, 1);
        own->m_bVertical = vertical;
    }
    run->m_nOverhangL = own->m_nOverhangL;
    run->m_nOverhangR = own->m_nOverhangR;
    run->m_nHeight = own->m_nHeight;
    run->m_nWidth = own->m_nWidth;
    run->m_nAscent = own->m_nAscent;
    return true;
}

// Turns the selection into a cell, or a lone selected cell back into characters. Returns true only
// when a cell was made; a release, an empty selection and a selection with an inner object all
// return false.
bool CTextObj::SetKumimoji(INxCanvas* canvas) {
    GetSelectInfo();
    const int a = std::clamp(std::min(m_nSelStart, m_nSelEnd), 0, m_nCharCount);
    const int b = std::clamp(std::max(m_nSelStart, m_nSelEnd), 0, m_nCharCount);
    if (a == b) return false;
    auto refit = [this]() {
        ResizeBlock(true, true, 0);
        if (m_pParent) m_pParent->QueryObject(6, 0, 0);
    };
    if (b - a == 1 && CheckKumimojiAndField(a) == 1) {
        // Release: the cell's characters come back in its place, selected.
        CTextObj* cell = KumimojiAt(*this, a);
        m_nCaret = m_nSelStart = m_nSelEnd = a;
        cell->SetKumimojiString(0);
        // The length and the numbering are read now because the deletion below destroys the cell.
        // With a = 2 and a cell of "12", the characters land at 2 and 3, the placeholder moves to
        // 4 and is deleted there, and 2 to 4 ends up selected.
        const int f = cell->m_nCharCount;
        const bool numbered = !cell->m_vecNumArea.empty();
        MergeTextObject(cell, 1);
        m_nCaret = m_nSelStart = m_nSelEnd = a + f;
        DeleteString(1, false);  // the placeholder, and with its run the cell
        m_nSelStart = a;
        m_nCaret = m_nSelEnd = a + f;
        if (numbered) SetNumbering(true);
        refit();
        ShowCaret(canvas);
        if ((m_nLinkState & 2) && m_pRoot) m_pRoot->UpdateLinkObj(this);
        return false;
    }
    auto* cell = new CTextObj(CRect(0, 0, 0, 0));
    cell->CopyAttributes(this, 0xFFFFFFFF);
    cell->SetRoot(m_pRoot);
    cell->SetKumimojiInfo();
    cell->m_bVertical = 0;
    const CNxFontInfo saved = m_fontCur;
    uint16_t prev = 0xFFFF;
    for (int i = a; i < b; ++i) {
        const uint16_t ch = m_strText[static_cast<size_t>(i)];
        // The text still has all its characters at this point, as they are deleted only after the
        // loop, so giving up needs just the cell dropped and the font put back.
        if (ch == kObjectMark) {
            // Inner objects are never combined.
            delete cell;
            m_fontCur = saved;
            return false;
        }
        int start = 0;
        CNxString* run = *RunAt(i, start);
        m_fontCur = run->m_FontInfo;
        run->m_bChildSizeDirty = 1;
        if (cell->AddString(ch, nullptr, 1, prev)) prev = ch;
    }
    cell->m_bUndetermined = true;
    cell->ResizeBlock(true, true, 0);
    cell->m_bUndetermined = false;
    cell->SetKumimojiString(1);
    // Asked before the deletion, while the index still refers to the character being combined.
    const bool inArea = IsNumberingChar(a);
    DeleteString(0, false);
    GetSelectInfo();
    AddString(kObjectMark, cell, 1, 0xFFFF);
    // Both areas are needed: the outer one leads Numbering to the placeholder, and the one inside
    // lets the space rule of ExecNumbering work on the cell's characters.
    if (inArea) {
        cell->m_vecNumArea.assign(1, NXNUMAREA{0, cell->m_nCharCount});
        m_vecNumArea.push_back(NXNUMAREA{a, a + 1});
    }
    refit();
    cell->m_bUndetermined = false;
    refit();
    // The placeholder stays selected, so calling this again releases the cell.
    m_nSelStart = a;
    m_nCaret = m_nSelEnd = a + 1;
    ShowCaret(canvas);
    if ((m_nLinkState & 2) && m_pRoot) m_pRoot->UpdateLinkObj(this);
    return true;
}

}  // namespace ngxcore
