// Questions about the text's characters and runs by character index: which
// run holds a character, where lines begin and end, character classes, and
// the index of a character in the text as it is read out.
#include "text/TextObj.h"

#include <algorithm>
#include <iterator>

namespace ngxcore {

// Answers questions about a text by character index. Several of them go through
// GetCharIndexOfString, which walks the run lengths of the logical or the view list to find the
// run and the offset in it, and then ask that run. GetCharCode and the index form of IsLineTop
// read m_strText instead, so runs and flat text must hold the same units for the answers to agree.
// DivNxString changes the logical list, and SetKakutei changes state rather than answering.
void CTextObj::GetStringBgnEnd(int* bgn, int* end, bool selOnly) const {
    if (bgn) *bgn = selOnly ? m_nSelStart : 0;
    if (end) *end = selOnly ? m_nSelEnd : m_nCharCount;
}

// Returns the iterator of the first piece, with the new tail right after it; end() means nothing
// was cut, because the run is null, not in the logical list, or a piece would be empty. A run of 5
// cut at 2 gives a tail of units 2 to 4. The view list does not receive the tail.
CNxStringList::iterator CTextObj::DivNxString(CNxString* run, int at) {
    auto it = std::find(m_listString.begin(), m_listString.end(), run);
    if (!run || it == m_listString.end() || at < 1 || at >= static_cast<int>(run->size())) return m_listString.end();
    auto* tail = new CNxString(*run);
    tail->assign(run->begin() + at, run->end());
    tail->m_ScriptItem = run->m_ScriptItem;
    tail->m_nItemIndex = run->m_nItemIndex;
    // Only now may the run be shortened: the tail was copied from these units.
    run->DeleteString(at, -1);
    m_listString.insert(std::next(it), tail);
    return it;
}

uint16_t CTextObj::GetCharCode(int i) const {
    return i >= 0 && i < m_nCharCount && size_t(i) < m_strText.size() ? m_strText[size_t(i)] : 0xFFFF;
}

int CTextObj::GetCharIndexOfString(int i, CNxString** run, bool logical) const {
    if (run) *run = nullptr;
    if (i < 0) return -1;
    int start = 0;
    for (CNxString* r : logical ? m_listString : m_listViewString) {
        const int len = static_cast<int>(r->size());
        // An empty run never holds an index: with lengths 3, 0, 4, index 3 passes the first two
        // and gives offset 0 in the third.
        if (i < start + len) {
            if (run) *run = r;
            return i - start;
        }
        start += len;
    }
    return -1;
}

CNxString* CTextObj::GetStringObj(int i) const {
    CNxString* run = nullptr;
    GetCharIndexOfString(i, &run, true);
    return run;
}

CNxStringList::iterator CTextObj::GetStringPos(int i, bool logical) {
    CNxString* run = nullptr;
    CNxStringList& list = logical ? m_listString : m_listViewString;
    // The end() returned belongs to the list chosen by logical, so callers compare with that one.
    if (GetCharIndexOfString(i, &run, logical) < 0) return list.end();
    return std::find(list.begin(), list.end(), run);
}

// Characters before pos, which must come from m_listString; its end gives the total.
int CTextObj::GetCharCnt(CNxStringList::const_iterator pos) const {
    int n = 0;
    for (auto it = m_listString.cbegin(); it != m_listString.cend() && it != pos; ++it)
        n += static_cast<int>((*it)->size());
    return n;
}

uint16_t CTextObj::GetCharInfo(int i, _GLYPHMETRICS* gm, int* extra) const {
    if (gm) *gm = _GLYPHMETRICS{};
    if (extra) *extra = 0;
    CNxString* run = nullptr;
    const int k = GetCharIndexOfString(i, &run, true);
    if (!run || k < 0) return 0xFFFF;
    _GLYPHMETRICS own{};
    run->GetGlyphMetrics(k, &own);
    if (gm) *gm = own;
    if (extra && run->m_nCharSpace != 0) {
        // The spacing follows a character that advances; in a right-to-left
        // run it goes before the next character, so that one decides.
        const int n = static_cast<int>(run->size());
        bool applies = own.gmCellIncX > 0;
        if (run->m_ScriptItem.a.IsRTL()) {
            applies = true;
            if (k + 1 < n) {
                _GLYPHMETRICS next{};
                run->GetGlyphMetrics(k + 1, &next);
                applies = next.gmCellIncX >= 1;
            }
        }
        // The spacing is a percentage of this base, truncated: 10 over a width of 55 gives 5.
        const int64_t base = run->IsSidewaysVertical() ? run->m_otm.tmHeight : run->m_otm.tmAveCharWidth;
        if (applies) *extra = static_cast<int>(int64_t(run->m_nCharSpace) * base / 100);
    }
    return (*run)[size_t(k)];
}

int CTextObj::GetLineTopPos(int line) const {
    if (line < 1) return 0;
    int n = 0, lines = 0;
    for (const CNxString* r : m_listViewString) {
        n += static_cast<int>(r->size());
        if (r->IsLineEnd() && ++lines == line) return n;
    }
    return n;
}

int CTextObj::IsDisableKintou(int index, int logical) const {
    CNxString* run = nullptr;
    const int at = GetCharIndexOfString(index, &run, logical != 0);
    return run ? run->IsDisableKintou(at, logical) : 0;
}

bool CTextObj::IsCombinativeChar(int i, bool logical) const {
    if (m_bVertical) return false;
    CNxString* run = nullptr;
    const int at = GetCharIndexOfString(i, &run, logical);
    return run && run->IsCombinativeChar(at, logical ? 1 : 0);
}

bool CTextObj::IsCombinativeEmoji(int i, bool logical) const {
    CNxString* run = nullptr;
    const int at = GetCharIndexOfString(i, &run, logical);
    return run && run->IsCombinativeEmoji(at, logical ? 1 : 0);
}

bool CTextObj::IsRightToLeft(int i) const {
    if (i >= m_nCharCount) return false;
    CNxString* run = nullptr;
    const int at = GetCharIndexOfString(i, &run, true);
    return run && run->IsRightToLeft(at);
}

// Looks only at the unit before i, so a line begun by automatic wrapping is not a top here, unlike
// in the run form below.
bool CTextObj::IsLineTop(int i) const {
    if (i <= 0) return true;
    if (size_t(i) > m_strText.size()) return false;
    const char16_t before = m_strText[size_t(i) - 1];
    return before == kParaEnd || before == 0;
}

bool CTextObj::IsLineTop(const CNxString* run) const {
    auto it = std::find(m_listViewString.begin(), m_listViewString.end(), run);
    if (it == m_listViewString.end()) return false;
    return it == m_listViewString.begin() || IsLineEnd(*std::prev(it));
}

bool CTextObj::IsLineEnd(const CNxString* run) const {
    auto it = std::find(m_listViewString.begin(), m_listViewString.end(), run);
    if (it == m_listViewString.end()) return false;
    // The last run on view ends a line even without a mark.
    return run->IsLineEnd() != 0 || std::next(it) == m_listViewString.end();
}

bool CTextObj::ChkDelimitter(uint16_t ch) {
    // The ranges leave out the surrogates, D800 to DFFF, so neither half of a pair matches.
    return ch == 0x20 || ch == 0x2D || (ch >= 0x2E80 && ch <= 0xA71F) || (ch >= 0xA840 && ch <= 0xD7FF) ||
           (ch >= 0xF900 && ch <= 0xFAFF) || (ch >= 0xFE30 && ch <= 0xFE4F) || (ch >= 0xFF00 && ch <= 0xFFEF);
}

bool CTextObj::IsSpaceChar(uint16_t ch) {
    switch (ch) {
        case 0x0A: case 0x0D: case 0x20: case 0x22: case 0x27: case 0x28: case 0x29:
        case 0x2C: case 0x2E: case 0x7B: case 0x7D:
            return true;
        default:
            return false;
    }
}

int CTextObj::ConvertCharIndex(int i) const {
    int start = 0, out = 0;
    for (CNxString* r : m_listString) {
        const int len = static_cast<int>(r->size());
        std::u16string inner;
        if (r->GetInnerObj()) r->GetText(inner);
        // An object run counts as the length of its text: after "ab", an object of one unit
        // reading "xyz" puts index 2 at 2 and index 3 at 5.
        const int shown = r->GetInnerObj() ? static_cast<int>(inner.size()) : len;
        if (i < start + len) {
            const int offset = i - start;
            return out + (r->GetInnerObj() ? (offset > 0 ? shown : 0) : offset);
        }
        start += len;
        out += shown;
    }
    return out;
}

void CTextObj::SetKakutei() {
    m_bUndetermined = false;
    m_nOrgPoint = m_fontCur.m_nPoint;
}

}  // namespace ngxcore
