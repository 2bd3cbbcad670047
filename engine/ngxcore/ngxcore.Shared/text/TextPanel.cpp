#include "text/TextPanel.h"

#include <algorithm>

#include "gdi/NxBitmap.h"

namespace ngxcore {

std::vector<uint16_t> CTextPanel::m_wTopKinsoku;
std::vector<uint16_t> CTextPanel::m_wEndKinsoku;
std::unique_ptr<NxBitmap> CTextPanel::m_pNumberBmp;

namespace {

constexpr char16_t kTopKinsoku[] = u"!%),.:;?]}";
constexpr char16_t kEndKinsoku[] = u"$([\\{";
constexpr unsigned kNumberBitmapId = 14000;

void Fill(std::vector<uint16_t>& set, const char16_t* chars) {
    set.clear();
    for (const char16_t* p = chars; *p; ++p) set.push_back(*p);
}

}  // namespace

CTextPanel::CTextPanel() {
    SetDetailDefaults();
    Fill(m_wTopKinsoku, kTopKinsoku);
    Fill(m_wEndKinsoku, kEndKinsoku);
    m_pen.m_nStyle = 5;
    m_brush.m_nStyle = 1;
    m_nROPMode = 13;
    if (!m_pNumberBmp) {
        auto bmp = std::make_unique<NxBitmap>();
        if (bmp->LoadBitmap(kNumberBitmapId)) m_pNumberBmp = std::move(bmp);
    }
}

// The numbers' picture is the same for every panel, and every new object
// makes its kind's panels again: it stays for the process once read.
CTextPanel::~CTextPanel() = default;

void CTextPanel::SetDetailDefaults() {
    m_detail[0] = {1, 0, 1, 0};
    m_detail[1] = {0, 1, 1, 1};
    m_detail[2] = {1, 0, 1, 0};
    m_detail[3] = {0, 0, 0, 0};
    m_detail[4] = {1, 1, 1, 0};
}

void CTextPanel::LoadProfile() {
    CNxPanel::LoadProfile();
    SetDetailDefaults();
    m_bAspectNormal = 0;
    m_bClipFrame = 0;
    m_bAvoidImage = 0;
    m_bVertical = 0;
    m_nHAlign = 0;
    m_nVAlign = 1;
    m_nCharSpace = 0;
    m_nLineSpace = 0;
    if (m_wTopKinsoku.empty()) Fill(m_wTopKinsoku, kTopKinsoku);
    if (m_wEndKinsoku.empty()) Fill(m_wEndKinsoku, kEndKinsoku);
}

CNxPanel* CTextPanel::Copy(CNxPanel* other) {
    // Only the font part travels; the text settings stay this panel's.
    return CFontPanel::Copy(other);
}

TextDetailOption CTextPanel::GetDetailOption(int mode) const {
    TextDetailOption o;
    if (mode < 0 || mode > 4) return o;
    const Detail& d = m_detail[mode];
    o.bShrink = d.shrink;
    o.bAutoLF = d.autoLF;
    o.bAspectNormal = d.aspectNormal;
    o.bAvoidImage = d.avoidImage;
    o.bClipFrame = (mode == 0 && d.shrink == 0) ? 1 : 0;
    return o;
}

void CTextPanel::SetKinsoku(int top, const std::u16string& chars) {
    UnicodeCharToWord(top ? m_wTopKinsoku : m_wEndKinsoku, chars);
}

void CTextPanel::GetKinsoku(int top, std::u16string& out) {
    std::vector<uint16_t>& set = top ? m_wTopKinsoku : m_wEndKinsoku;
    if (set.empty()) Fill(set, top ? kTopKinsoku : kEndKinsoku);
    WordToUnicodeChar(out, set);
}

int CTextPanel::ChkTopKinsoku(uint16_t ch) const {
    if (std::find(m_wTopKinsoku.begin(), m_wTopKinsoku.end(), ch) != m_wTopKinsoku.end()) return 1;
    // A line never starts inside a surrogate pair.
    return (ch >= 0xDC00 && ch <= 0xDFFF) ? 1 : 0;
}

int CTextPanel::ChkEndKinsoku(uint16_t ch) const {
    if (std::find(m_wEndKinsoku.begin(), m_wEndKinsoku.end(), ch) != m_wEndKinsoku.end()) return 1;
    // Nor does it end before the rest of a pair or of a joined sequence.
    return ((ch >= 0xD800 && ch <= 0xDBFF) || ch == 0x200D) ? 1 : 0;
}

void CTextPanel::UnicodeCharToWord(std::vector<uint16_t>& out, const std::u16string& s) {
    out.assign(s.begin(), s.end());
}

void CTextPanel::WordToUnicodeChar(std::u16string& out, const std::vector<uint16_t>& v) {
    out.assign(v.begin(), v.end());
}

}  // namespace ngxcore
