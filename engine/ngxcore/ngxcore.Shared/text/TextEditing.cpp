// Typing, deleting and replacing the text of a text object.
#include <unicode/uchar.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/StringU16.h"
#include "document/Ngx.h"
#include "fonts/NxFreeType.h"
#include "text/TextObj.h"

namespace ngxcore {

namespace {

bool InRange(uint16_t c, uint16_t a, uint16_t b) { return c >= a && c <= b; }
bool IsThaiMark(uint16_t c) { return c == 0x0E31 || InRange(c, 0x0E33, 0x0E3A) || InRange(c, 0x0E47, 0x0E4D); }
bool IsUpperLower(uint16_t c) { return c == 0x0E31 || InRange(c, 0x0E34, 0x0E3A) || c == 0x0E47 || c == 0x0E4D; }
bool IsMBChar(uint16_t c) {
    return InRange(c, 0x2E80, 0xA71F) || InRange(c, 0xA840, 0xD7FF) || InRange(c, 0xF900, 0xFAFF) ||
           InRange(c, 0xFE30, 0xFE4F) || InRange(c, 0xFF00, 0xFFEF);
}
bool IsRTLChar(uint16_t c) {
    return InRange(c, 0x0590, 0x05FF) || InRange(c, 0x0600, 0x06FF) || InRange(c, 0x0750, 0x077F) ||
           InRange(c, 0xFB50, 0xFDFF) || InRange(c, 0xFE70, 0xFEFF);
}
// A unit that belongs to the character before it.
bool IsCombining(uint16_t c) {
    const int8_t t = u_charType(c);
    return t == U_NON_SPACING_MARK || t == U_ENCLOSING_MARK || t == U_COMBINING_SPACING_MARK;
}

}  // namespace

CNxStringList::iterator CTextObj::RunAt(int i, int& start) {
    start = 0;
    for (auto it = m_listString.begin(); it != m_listString.end(); ++it) {
        const int len = static_cast<int>((*it)->size());
        if (i < start + len || std::next(it) == m_listString.end()) return it;
        start += len;
    }
    return m_listString.end();
}

bool CTextObj::IsCharEnabled(int i, uint16_t ch) const {
    if (!InRange(ch, 0x0E00, 0x0E7F)) return true;
    const uint16_t prev = (i >= 1 && i - 1 < m_nCharCount) ? m_strText[i - 1] : 0;
    if (i < 1 || m_listString.empty() || prev == kParaEnd || prev == 0) {
        if (IsThaiMark(ch)) return false;
    }
    int step;
    if (i >= 2) {
        if (InRange(prev, 0x0E47, 0x0E4C) && InRange(ch, 0x0E47, 0x0E4C)) return false;
        if (prev == 0x0E47) step = 3;
        else if (prev == 0x0E31 || InRange(prev, 0x0E34, 0x0E3A) || prev == 0x0E4D) step = 3;
        else if (prev == 0x0E30 || prev == 0x0E32) step = 5;
        else step = 4;
    } else if (i == 1) {
        step = (prev == 0x0E30 || prev == 0x0E32) ? 5 : 4;
    } else {
        step = 6;
    }
    if (step == 3) {
        if (IsUpperLower(ch)) return false;
        step = 4;
    }
    if (step == 4) step = InRange(prev, 0x0E40, 0x0E44) ? 5 : 6;
    if (step == 5 && IsThaiMark(ch)) return false;
    if (m_listString.empty()) return true;
    int start = 0;
    auto it = const_cast<CTextObj*>(this)->RunAt(i, start);
    return (*it)->IsCharEnabled(i - start, ch) != 0;
}

bool CTextObj::IsFontChange(const CNxFontInfo& a, const CNxFontInfo& b) {
    const tagLOGFONT &x = a.elfLogFont, &y = b.elfLogFont;
    // Asked for every character typed: the names are compared in place.
    return x.lfWidth != y.lfWidth || a.m_nPoint != b.m_nPoint || x.lfItalic != y.lfItalic ||
           x.lfWeight != y.lfWeight || x.lfCharSet != y.lfCharSet || !SameFaceName(x, y) ||
           strcmp_u16(a.elfStyle, b.elfStyle) != 0 || a.m_nEffect != b.m_nEffect ||
           uint32_t(a.m_color) != uint32_t(b.m_color);
}

bool CTextObj::IsFontChange(int i) const {
    if (i < 0 || m_listString.empty() || i == m_nCharCount) return true;
    int start = 0;
    auto it = const_cast<CTextObj*>(this)->RunAt(i, start);
    if ((*it)->GetInnerObj()) return true;
    return IsFontChange((*it)->m_FontInfo, m_fontCur);
}

void CTextObj::SetAt(int i, uint16_t ch) {
    if (i >= m_nCharCount) return;
    i = std::max(i, 0);
    int start = 0;
    auto it = RunAt(i, start);
    CNxString* run = *it;
    if ((*run)[i - start] == kObjectMark && run->GetInnerObj()) run->SetInnerObj(nullptr);
    (*run)[i - start] = ch;
    m_strText[i] = ch;
}

bool CTextObj::AddString(uint16_t ch, CNxObj* obj, int force, uint16_t prev) {
    if ((m_nLock & 1) || !IsCharEnabled(m_nCaret, ch)) {
        delete obj;
        return false;
    }
    if (m_bNullBlock) {
        m_nSelStart = 0;
        m_nSelEnd = m_nCharCount;
        m_nCaret = 0;
    }
    DeleteStringImpl(0, false);
    m_bNullBlock = 0;
    // Typed over, a character outside the BMP is one character, not two
    // units: the second half of a typed pair goes in behind its first half,
    // and a pair typed over loses both halves. Unit by unit, a letter typed
    // over an emoji left half of it in the text, and an emoji typed over a
    // word took two of its letters.
    const bool completesPair = InRange(ch, 0xDC00, 0xDFFF) && m_nCaret > 0 && m_nCaret <= m_nCharCount &&
                               InRange(m_strText[m_nCaret - 1], 0xD800, 0xDBFF);
    if (!force && m_nCharCount > 0 && m_nCaret < m_nCharCount && ch != kParaEnd && m_pRoot &&
        !m_pRoot->m_bInsertMode && m_strText[m_nCaret] != kParaEnd && !completesPair) {
        const int at = m_nCaret;
        const bool pair = at + 1 < m_nCharCount && InRange(m_strText[at], 0xD800, 0xDBFF) &&
                          InRange(m_strText[at + 1], 0xDC00, 0xDFFF);
        SetAt(at, ch);
        if (pair) {
            m_nSelStart = at + 1;
            m_nSelEnd = at + 2;
            DeleteStringImpl(0, false);
        }
        m_nCaret = m_nSelStart = m_nSelEnd = at + 1;
        delete obj;
        return true;
    }
    const int caret = m_nCaret;
    const bool lineTop = prev == 0xFFFF ? IsLineTop(caret) : (prev == kParaEnd || prev == 0);
    if (lineTop)
        AddStringLineTop(ch, obj);
    else
        AddStringNotLineTop(ch, obj);
    delete obj;
    m_strText.insert(m_strText.begin() + caret, ch);
    m_nOrgPoint = std::max(m_nOrgPoint, m_fontCur.m_nPoint);
    UpdateNumberingArea(caret);
    ++m_nCharCount;
    m_nCaret = m_nSelStart = m_nSelEnd = caret + 1;
    return true;
}

namespace {

CNxString* TextEditingNewRun(CTextObj* owner, uint16_t ch, CNxObj*& obj) {
    auto* r = new CNxString(owner);
    r->push_back(ch);
    if (obj && ch == kObjectMark) {
        r->SetInnerObj(obj);
        obj->m_pParent = owner;
        obj = nullptr;
    }
    return r;
}

}  // namespace

void CTextObj::AddStringLineTop(uint16_t ch, CNxObj*& obj) {
    const int caret = m_nCaret;
    if (IsFontChange(caret) || ch == kParaEnd || (obj && ch == kObjectMark)) {
        int start = 0;
        auto it = caret >= m_nCharCount ? m_listString.end() : RunAt(caret, start);
        // Inside a run after a paragraph mark cannot happen: a mark always
        // ends its run.
        if (it != m_listString.end() && caret > start) ++it;
        m_listString.insert(it, TextEditingNewRun(this, ch, obj));
    } else {
        int start = 0;
        auto it = RunAt(caret, start);
        (*it)->AddString(caret - start, &ch, 1);
    }
}

void CTextObj::AddStringNotLineTop(uint16_t ch, CNxObj*& obj) {
    const int caret = m_nCaret;
    int start = 0;
    auto it = RunAt(caret - 1, start);
    CNxString* run = *it;
    const int at = caret - start;
    if (IsFontChange(caret - 1) || (obj && ch == kObjectMark)) {
        if (at < static_cast<int>(run->size())) {
            auto* tail = new CNxString(*run);
            tail->assign(run->begin() + at, run->end());
            run->DeleteString(at, -1);
            m_listString.insert(std::next(it), tail);
        }
        m_listString.insert(std::next(it), TextEditingNewRun(this, ch, obj));
    } else {
        run->AddString(at, &ch, 1);
        if (ch == kParaEnd && at + 1 < static_cast<int>(run->size())) {
            auto* tail = new CNxString(*run);
            tail->assign(run->begin() + at + 1, run->end());
            run->DeleteString(at + 1, -1);
            m_listString.insert(std::next(it), tail);
        }
    }
}

bool CTextObj::DeleteStringImpl(int n, bool check) {
    if (m_nLock & 1) return false;
    int d, c;
    if (m_nSelStart != m_nSelEnd) {
        d = std::min(m_nSelStart, m_nSelEnd);
        c = std::max(m_nSelStart, m_nSelEnd);
    } else {
        if (n == 0) return false;
        d = std::min(m_nCaret, m_nCaret + n);
        c = std::max(m_nCaret, m_nCaret + n);
        if (d < 0 || c > m_nCharCount) return false;
        if (n > 0) {
            // Forward delete takes the rest of the cluster the shaper made
            // (marks, emoji modifiers, the second half of a pair); a mark
            // also counts before the run is shaped. Vertical text deletes
            // unit by unit, but never leaves half of a pair behind.
            for (int start = 0; c < m_nCharCount; ++c) {
                auto it = RunAt(c, start);
                const bool cluster =
                    !m_bVertical && ((*it)->IsCombinativeChar(c - start, 1) || IsCombining(m_strText[c]));
                const bool lowHalf =
                    InRange(m_strText[c - 1], 0xD800, 0xDBFF) && InRange(m_strText[c], 0xDC00, 0xDFFF);
                if (!cluster && !lowHalf) break;
            }
        }
        if (n < 0) {
            // A backspace takes the whole emoji sequence the unit belongs to.
            for (int start = 0; d > 0;) {
                auto it = RunAt(d, start);
                if (it == m_listString.end() || !(*it)->IsCombinativeEmoji(d - start, 1)) break;
                --d;
            }
            if (d > 0 && d < m_nCharCount && InRange(m_strText[d - 1], 0xD800, 0xDBFF) &&
                InRange(m_strText[d], 0xDC00, 0xDFFF))
                --d;
        }
    }
    d = std::clamp(d, 0, m_nCharCount);
    c = std::clamp(c, d, m_nCharCount);
    if (check) return c > d;
    const int e = c - d;
    if (e <= 0) return false;
    m_strText.erase(d, e);
    int pos = 0;
    for (auto it = m_listString.begin(); it != m_listString.end();) {
        CNxString* run = *it;
        const int len = static_cast<int>(run->size());
        const int a = std::max(d, pos), b = std::min(c, pos + len);
        pos += len;
        if (a < b) {
            run->DeleteString(a - (pos - len), b - a);
            // A run emptied goes to the kept runs with its tables' storage:
            // a text set anew deletes every run, and its itemisation then
            // cuts as many.
            if (run->empty()) {
                CNxString::Recycle(run);
                it = m_listString.erase(it);
                continue;
            }
        }
        ++it;
    }
    LogOrderToViewOrder(m_listString, m_listViewString, 1, m_pRoot && m_pRoot->GetRTLMode());
    for (auto a = m_vecNumArea.rbegin(); a != m_vecNumArea.rend(); ++a) {
        for (int32_t* bound : {&a->bgn, &a->end}) {
            if (*bound >= c) *bound -= e;
            else if (*bound > d) *bound = d;
        }
    }
    m_vecNumArea.erase(std::remove_if(m_vecNumArea.begin(), m_vecNumArea.end(),
                                      [](const NXNUMAREA& a) { return a.bgn == a.end; }),
                       m_vecNumArea.end());
    m_nCaret = m_nSelStart = m_nSelEnd = d;
    m_nCharCount -= e;
    return true;
}

bool CTextObj::DeleteString(int32_t n, bool check) {
    const bool deleted = DeleteStringImpl(n, check);
    if (deleted && !check && (m_nLinkState & 2)) {
        ResizeBlock(true, true, 0);
        if (m_pRoot) m_pRoot->UpdateLinkObj(this);
    }
    return deleted;
}

void CTextObj::DeleteText(bool) {
    Invalidate(nullptr);
    DeleteStringImpl(0, false);
    ResizeBlock(true, true, 0);
    if (m_pRoot && (m_nLinkState & 2)) m_pRoot->UpdateLinkObj(this);
    Invalidate(nullptr);
}

void CTextObj::ChangeFontToMBFont() {
    if (m_fontCur.IsMBFont()) return;
    CNxFontInfo mb;
    GetMBFontInfo(mb);
    if (!mb.IsMBFont()) return;
    mb.elfLogFont.lfWidth = m_fontCur.elfLogFont.lfWidth;
    mb.elfLogFont.lfWeight = m_fontCur.elfLogFont.lfWeight;
    mb.elfLogFont.lfItalic = m_fontCur.elfLogFont.lfItalic;
    mb.SetPoint(m_fontCur.m_nPoint, m_fontCur.m_nOrgPoint);
    m_fontCur = mb;
    GetFontPanel()->SetFontInfo(m_fontCur);
}

void CTextObj::ChangeFontToRTLFont() {
    if (m_fontCur.IsEnableRTL()) return;
    CNxFontInfo rtl = m_fontRTL;
    if (rtl.FaceName().empty() || !rtl.IsEnableRTL()) return;
    rtl.elfLogFont.lfWidth = m_fontCur.elfLogFont.lfWidth;
    rtl.elfLogFont.lfWeight = m_fontCur.elfLogFont.lfWeight;
    rtl.elfLogFont.lfItalic = m_fontCur.elfLogFont.lfItalic;
    rtl.SetPoint(m_fontCur.m_nPoint, m_fontCur.m_nOrgPoint);
    // The switch changes the face only: what the text at the caret looks
    // like otherwise goes on into the right-to-left characters.
    rtl.m_nEffect = m_fontCur.m_nEffect;
    rtl.m_nUnderline = m_fontCur.m_nUnderline;
    rtl.m_nStrikeout = m_fontCur.m_nStrikeout;
    rtl.m_nStyle = m_fontCur.m_nStyle;
    rtl.m_color = m_fontCur.m_color;
    m_fontCur = rtl;
    GetFontPanel()->SetFontInfo(m_fontCur);
}

void CTextObj::TakeFontAtCaret() {
    if (m_listString.empty() || m_bNullBlock) return;
    const int from = m_nSelStart != m_nSelEnd ? std::min(m_nSelStart, m_nSelEnd) : std::max(m_nCaret - 1, 0);
    int start = 0;
    auto it = RunAt(std::clamp(from, 0, std::max(m_nCharCount - 1, 0)), start);
    if (it == m_listString.end() || (*it)->GetInnerObj()) return;
    m_fontCur = (*it)->m_FontInfo;
}

void CTextObj::AddText(const std::u16string& input, bool) {
    if (m_nLock & 1) return;
    if (m_bRotatedCopy)
        if (auto* parent = dynamic_cast<CTextObj*>(m_pParent)) m_nCaret = parent->m_nCaret;
    // Typed, pasted and composed text keeps the style at the caret.
    if (!m_bCaretFontChosen) TakeFontAtCaret();
    const CNxFontInfo saved = m_fontCur;
    std::u16string text = input;
    std::replace(text.begin(), text.end(), u'\t', u' ');
    // Both pairs hold a line feed: text without one is left as it is.
    const bool lineFeeds = text.find(u'\n') != std::u16string::npos;
    auto collapse = [&text](char16_t a, char16_t b) {
        std::u16string out;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == a && i + 1 < text.size() && text[i + 1] == b) {
                out.push_back(u'\r');
                ++i;
            } else {
                out.push_back(text[i]);
            }
        }
        text.swap(out);
    };
    if (lineFeeds) {
        collapse(u'\r', u'\n');
        collapse(u'\n', u'\r');
        std::replace(text.begin(), text.end(), u'\n', u'\r');
    }
    uint16_t prev = 0xFFFF;
    // The multi-byte and right-to-left fonts are looked up where a stretch
    // of their characters begins: within the stretch nothing else changes
    // the object font, so the answer would be the same for every character.
    enum class Stretch { Other, MultiByte, RightToLeft } stretch = Stretch::Other;
    // Where AddString would only append the character to the last run (the
    // caret at the end with nothing selected, the line begun, the last run a
    // plain one in the object font, no Thai sequence rule to ask), the
    // characters are gathered and appended at once: one at a time, each
    // looked its run up from the first and walked the run for its tables.
    // Every other character takes AddString's own path.
    std::u16string pending;
    CNxString* tail = nullptr;  // the last run, when it takes the pending characters
    bool tailChecked = false;
    auto appendPending = [&] {
        if (pending.empty()) return;
        const int caret = m_nCaret, n = static_cast<int>(pending.size());
        tail->AddString(static_cast<int>(tail->size()), reinterpret_cast<const uint16_t*>(pending.data()), n);
        m_strText += pending;
        m_nOrgPoint = std::max(m_nOrgPoint, m_fontCur.m_nPoint);
        if (!m_vecNumArea.empty())
            for (int k = 0; k < n; ++k) UpdateNumberingArea(caret + k);
        m_nCharCount += n;
        m_nCaret = m_nSelStart = m_nSelEnd = caret + n;
        pending.clear();
    };
    // Where the object has no multi-byte font to change to, every stretch of
    // multi-byte characters asked the installed fonts again. The answer
    // follows from the object's fonts, which only a change of font moves
    // while the text goes in: it is asked again only after one.
    std::optional<CNxFontInfo> noMultiByteFor;
    auto toMultiByte = [&] {
        if (noMultiByteFor && std::memcmp(&*noMultiByteFor, &m_fontCur, sizeof m_fontCur) == 0) return;
        const CNxFontInfo asked = m_fontCur;
        ChangeFontToMBFont();
        if (!m_fontCur.IsMBFont() && std::memcmp(&asked, &m_fontCur, sizeof m_fontCur) == 0)
            noMultiByteFor = asked;
    };
    auto appendsToTail = [&](char16_t ch) {
        if (prev == 0xFFFF || prev == kParaEnd || prev == 0 || InRange(ch, 0x0E00, 0x0E7F) || m_bNullBlock)
            return false;
        if (!tailChecked) {
            tailChecked = true;
            tail = nullptr;
            if (m_nCaret != m_nCharCount || m_nSelStart != m_nCaret || m_nSelEnd != m_nCaret ||
                m_listString.empty())
                return false;
            CNxString* run = m_listString.back();
            if (run->empty() || run->GetInnerObj() || IsFontChange(run->m_FontInfo, m_fontCur)) return false;
            tail = run;
        }
        return tail != nullptr;
    };
    for (char16_t ch : text) {
        const Stretch now = IsMBChar(ch)    ? Stretch::MultiByte
                            : IsRTLChar(ch) ? Stretch::RightToLeft
                                            : Stretch::Other;
        // A stretch of other characters changes no font: only the start of
        // a multi-byte or right-to-left one is compared.
        if (now != stretch && now == Stretch::Other) {
            stretch = now;
        } else if (now != stretch) {
            const CNxFontInfo before = m_fontCur;
            if (now == Stretch::MultiByte)
                toMultiByte();
            else
                ChangeFontToRTLFont();
            stretch = now;
            // The characters before the stretch go in under the font they
            // came with. Where the stretch keeps the font (no multi-byte
            // font to change to), they go on gathering for the same run:
            // appended stretch by stretch, a long mixed text walked its run
            // at every stretch.
            if (std::memcmp(&before, &m_fontCur, sizeof before) != 0) {
                const CNxFontInfo after = m_fontCur;
                m_fontCur = before;
                appendPending();
                m_fontCur = after;
                tailChecked = false;
            }
        }
        if (appendsToTail(ch)) {
            pending.push_back(ch);
            prev = ch;
            continue;
        }
        appendPending();
        tailChecked = false;
        if (AddString(ch, nullptr, 0, prev)) prev = ch;
    }
    appendPending();
    m_nSelStart = m_nSelEnd = m_nCaret;
    m_fontCur = saved;
    m_bCaretFontChosen = false;
    if (m_nLinkState & 2) {
        ResizeBlock(true, true, 0);
        if (m_pRoot) m_pRoot->UpdateLinkObj(this);
    }
}

void CTextObj::GetText(std::u16string& out, bool selOnly) const {
    out.clear();
    if (m_bNullBlock) return;
    // The selection is taken as it stands: one running backwards gives nothing.
    const int from = selOnly ? m_nSelStart : 0, to = selOnly ? m_nSelEnd : m_nCharCount;
    int start = 0;
    for (const CNxString* r : m_listString) {
        const int len = static_cast<int>(r->size());
        for (int k = std::max(from - start, 0); k < len && start + k < to; ++k) {
            const uint16_t ch = (*r)[k];
            // A DEL stands for an inner object only alone in its run: one
            // given with the text (a merged record may hold it) is a
            // character, and the run's text in its place read the run twice.
            if (ch == 0x7F && (r->GetInnerObj() || len == 1)) {
                std::u16string inner;
                r->GetText(inner);
                out += inner;
            } else {
                out.push_back(static_cast<char16_t>(ch));
            }
        }
        start += len;
        if (start >= to) break;
    }
}

bool CTextObj::GetCSVText(std::u16string& out) {
    out.clear();
    if (m_bNullBlock) return false;
    for (const CNxString* r : m_listString) {
        for (uint16_t ch : *r) {
            // A nested text contributes its own text; other objects stay
            // placeholders.
            if (ch == 0x7F && r->GetInnerObj()) {
                if (auto* inner = dynamic_cast<CTextObj*>(r->GetInnerObj())) {
                    std::u16string nested;
                    if (inner->GetCSVText(nested)) out += nested;
                    continue;
                }
            }
            out.push_back(static_cast<char16_t>(ch));
        }
    }
    return !out.empty();
}

int CTextObj::MergeTextObject(CTextObj* other, int mode) {
    if (!other || other == this) return 0;
    const int caret = m_nCaret;
    bool lineFeed = false;
    if (mode == 0) {
        m_nCaret = 0;
        if (other->m_bLastClm) lineFeed = AddString(u'\n', nullptr, 1, 0xFFFF);
    } else if (mode == 2) {
        m_nCaret = m_nCharCount;
        if (m_bLastClm) lineFeed = AddString(u'\n', nullptr, 1, 0xFFFF);
    }
    if (!lineFeed && !m_bNullBlock && !other->m_bCombinedChars) AddString(u' ', nullptr, 1, 0xFFFF);
    // In front, the separator must end up between the two texts, not before both.
    if (mode == 0) m_nCaret = 0;
    const CNxFontInfo saved = m_fontCur;
    uint16_t prev = 0xFFFF;
    for (const CNxString* r : other->m_listString) {
        for (uint16_t ch : *r) {
            m_fontCur = r->m_FontInfo;
            CNxObj* clone = nullptr;
            if (ch == 0x7F && r->GetInnerObj()) clone = dynamic_cast<CNxObj*>(r->GetInnerObj()->Clone());
            if (AddString(ch, clone, 1, prev)) prev = ch;  // takes the clone either way
        }
    }
    m_fontCur = saved;
    m_nCaret = std::clamp(caret, 0, m_nCharCount);
    ResizeBlock(true, true, 0);
    m_bNullBlock = 0;
    return other->m_nCharCount;
}

}  // namespace ngxcore
