/*
 * Keeps the fonts that new text objects start from and picks them to suit the current language.
 * The constructor turns the language into a code page, a character set and a double-byte flag;
 * LoadProfile then enumerates the faces and fills the font slots, from a process-wide snapshot
 * when nothing it depends on has changed. SetFontInfo and GetFontInfo work on a single-byte and a
 * multi-byte slot that share size, effect and line decoration, with m_bSBFont telling which one
 * supplies the face. Face table, code page and double-byte flag are static, so all panels see the
 * same ones.
 */
#include "fonts/objects/FontPanel.h"

#include <string>

#include "base/StringU16.h"
#include "base/TextEncoding.h"
#include "document/Ngx.h"
#include "fonts/NxFreeType.h"

namespace ngxcore {

std::unique_ptr<CNxFontInfoList> CFontPanel::m_pFaceTbl;
int32_t CFontPanel::IsDBCSSystem = 0;
CPINFOEX CFontPanel::m_ci;
std::u16string CFontPanel::m_strDefFontJ;
bool CFontPanel::m_bDefFontJExist = false;
CNxFontInfo CFontPanel::DefFontE;
CNxFontInfo CFontPanel::DefFontJ;
int32_t CFontPanel::nFontPanelCount = 0;
int32_t CFontPanel::nEnumMBFont = 0;
const int32_t CFontPanel::uEffectIDTbl[FontEffectNum] = {0, 1, 2, 3, 4, 5, 6, 7};
const int32_t CFontPanel::uEffectIDTblV4[FontEffectNum] = {3219, 3220, 3221, 3222, 3223, 3224, 3225, 3226};

namespace {

struct CodePageName {
    const char* name;
    uint32_t codePage;
    bool doubleByte;
};

// Names are compared exactly and the first match ends the search. A charset name that isn't listed
// leaves code page 1252 and a single-byte system. "windows-932", for example, gives 932 and sets
// IsDBCSSystem.
const CodePageName kCodePages[] = {
    {"Shift_JIS", 932, true},      {"windows-932", 932, true},    {"Big5", 950, true},
    {"windows-950", 950, true},    {"windows-936", 936, true},    {"korean", 949, true},
    {"windows-949", 949, true},    {"windows-1256", 1256, false}, {"windows-1255", 1255, false},
    {"windows-1250", 1250, false}, {"windows-1251", 1251, false}, {"windows-1253", 1253, false},
    {"windows-1254", 1254, false}, {"windows-1257", 1257, false}, {"windows-1258", 1258, false},
    {"windows-874", 874, false},
};

}  // namespace

// Making a panel rewrites the static code page and double-byte flag, so a panel made after a
// language change also alters how existing panels choose between their slots.
CFontPanel::CFontPanel() {
    if (!m_pFaceTbl) m_pFaceTbl = std::make_unique<CNxFontInfoList>();
    m_bSBFont = true;
    IsDBCSSystem = 0;
    const std::string name = LangIdToCharSet(Ngx::m_LangID);
    uint32_t codePage = 1252;
    for (const CodePageName& c : kCodePages) {
        if (name == c.name) {
            codePage = c.codePage;
            if (c.doubleByte) IsDBCSSystem = 1;
            break;
        }
    }
    m_ci.CodePage = codePage;
    m_nCharSet = uint8_t(GetCurrentCharSet(int(codePage)));
    // These are the values GetCurrentCharSet returns for 932, 949, 936 and 950, the double-byte
    // code pages in kCodePages; the two have to stay in step.
    CNxFontInfo::MBCharSetTbl = {128, 129, 134, 136};
    m_fontHtml = m_fontMB;
    m_nAutoFont1 = m_nAutoFont2 = m_nAutoFont3 = 1;
    ++nFontPanelCount;
}

// The last panel to go frees the shared face table; a panel constructed later makes a new one.
CFontPanel::~CFontPanel() {
    if (--nFontPanelCount <= 0) {
        nFontPanelCount = 0;
        m_pFaceTbl.reset();
    }
}

int CFontPanel::GetCurrentCharSet(int codePage) {
    if (codePage == -1 || codePage == 0) {
        // Until a panel has set m_ci there is no system code page, and the answer is 1, the same
        // as for an unlisted code page.
        if (m_ci.CodePage == 0) return 1;
        codePage = int(m_ci.CodePage);
    }
    switch (codePage) {
        case 1:
        case 1252:
            return 0;
        case 874:
            return 222;
        case 932:
            return 128;
        case 936:
            return 134;
        case 949:
            return 129;
        case 950:
            return 136;
        case 1250:
            return 238;
        case 1251:
            return 204;
        case 1253:
            return 161;
        case 1254:
            return 162;
        case 1255:
        case 28598:
        case 38598:
            return 177;
        case 1256:
            return 178;
        case 1257:
            return 186;
        case 1258:
            return 163;
        default:
            return 1;
    }
}

// With the multi-byte slot current, face and style come from m_fontMB, but size, effect and lines
// come from m_fontSB. The colour is the panel's own in either case.
void CFontPanel::GetFontInfo(CNxFontInfo& out) const {
    if (m_bSBFont || !IsDBCSSystem) {
        out = m_fontSB;
    } else {
        out = m_fontMB;
        out.m_nEffect = m_fontSB.m_nEffect;
        out.SetPoint(m_fontSB.m_nPoint);
        out.m_nUnderline = m_fontSB.m_nUnderline;
        out.m_nStrikeout = m_fontSB.m_nStrikeout;
    }
    out.m_color = m_textColor;
}

void CFontPanel::GetMBFontInfo(CNxFontInfo& out) const {
    out = IsDBCSSystem ? m_fontMB : m_fontSB;
    out.m_nEffect = m_fontSB.m_nEffect;
    out.SetPoint(m_fontSB.m_nPoint);
    out.m_nUnderline = m_fontSB.m_nUnderline;
    out.m_nStrikeout = m_fontSB.m_nStrikeout;
}

// The incoming font is stored whole in the slot for its character set, while the other slot keeps
// its face and takes only colour, effect, lines, size and style. On a double-byte system a font
// with character set 128 and size 240 replaces m_fontMB, and m_fontSB goes to 240 under its old
// face.
void CFontPanel::SetFontInfo(const CNxFontInfo& in) {
    CNxFontInfo* target;
    if (CNxFontInfo::IsMBCharSet(in.elfLogFont.lfCharSet) && IsDBCSSystem) {
        m_bSBFont = false;
        m_fontMB = in;
        target = &m_fontSB;
    } else {
        m_bSBFont = true;
        m_fontSB = in;
        // On a single-byte system the target is the slot just written, so m_fontMB stays
        // untouched.
        target = IsDBCSSystem ? &m_fontMB : &m_fontSB;
        // The right-to-left slot changes only for a right-to-left font, so the last one chosen
        // survives later choices of other faces.
        if (CheckRTLfont(&in)) m_fontRTL = in;
    }
    target->m_color = in.m_color;
    m_textColor = in.m_color;
    target->m_nEffect = in.m_nEffect;
    target->m_nUnderline = in.m_nUnderline;
    target->m_nStrikeout = in.m_nStrikeout;
    target->SetPoint(in.m_nPoint);
    EnumFont(in.FaceName(), m_styleList, 1);
    target->m_nStyle = in.m_nStyle;
    // The panel outlives every document: it keeps colour values only, never
    // the sheet of the document they came from.
    for (CNxColor* c : {&m_fontMB.m_color, &m_fontSB.m_color, &m_fontRTL.m_color, &m_textColor})
        c->SetLayoutSheet(nullptr);
}

void CFontPanel::LoadProfileSub(const char16_t*, CNxFontInfo* font, int singleByte) {
    if (!font) return;
    tagLOGFONT& lf = font->elfLogFont;
    lf = tagLOGFONT{};
    if (singleByte) {
        font->SetFaceName(NxFreeType::m_strDefFontE);
        lf.lfCharSet = 1;
    } else {
        font->SetFaceName(strNormalize(NxFreeType::m_strDefFontJ));
        lf.lfCharSet = m_nCharSet;
    }
    std::fill(std::begin(font->elfStyle), std::end(font->elfStyle), u'\0');
    strcpy_u16(font->elfStyle, 32, u"Regular");
    // A negative LOGFONT height asks for the character height rather than the cell height.
    lf.lfHeight = -240;
    lf.lfWeight = 400;
    lf.lfOutPrecision = 7;
    lf.lfPitchAndFamily = 2;
    font->m_nEffect = font->m_nUnderline = font->m_nStrikeout = 0;
    font->SetPoint(240);
    font->ChangeToInstalledFont();
    font->m_color = m_textColor;
}

void CFontPanel::LoadProfile() {
    CNxPanel::LoadProfile();
    // Has to come before the comparison below, because it may remake the face table and so change
    // the generation the snapshot is checked against.
    EnumFont();
    // Every new object starts its kind's panels afresh, and finding the
    // installed faces for the defaults costs more than making the object:
    // the defaults found from the same face table and default faces are
    // taken again.
    LoadedDefaults& d = Defaults();
    // Both character set and double-byte flag are needed: going from code page 932 to 950 leaves
    // the flag at 1 but moves the character set from 128 to 136, and the defaults are found again.
    const bool same = d.made && d.faceTable == FaceTableGeneration() && d.charSet == m_nCharSet &&
                      d.dbcs == IsDBCSSystem && d.defFontE == NxFreeType::m_strDefFontE &&
                      d.defFontJ == NxFreeType::m_strDefFontJ;
    if (!same) {
        LoadDefaults();
        // The values follow the declaration order of LoadedDefaults, so a new field must go in at
        // the same place in both.
        d = {true,     FaceTableGeneration(), m_nCharSet, IsDBCSSystem, NxFreeType::m_strDefFontE,
             NxFreeType::m_strDefFontJ, m_fontHtml, m_fontSB, m_fontMB, m_fontRTL, m_bSBFont, m_styleList};
        return;
    }
    m_fontHtml = d.fontHtml;
    m_fontSB = d.fontSB;
    // A single-byte system's defaults leave the double-byte face as it is.
    if (IsDBCSSystem) m_fontMB = d.fontMB;
    m_fontRTL = d.fontRTL;
    m_bSBFont = d.sbFont;
    m_styleList = d.styleList;
    // The options and automatic-font settings aren't part of the snapshot; they repeat what
    // LoadDefaults assigns and must change with it.
    m_nOption1 = 1;
    m_nOption2 = 50;
    m_nAutoFont1 = m_nAutoFont2 = m_nAutoFont3 = 1;
    // As LoadProfileSub gives them the panel's own colour.
    m_fontHtml.m_color = m_textColor;
    m_fontSB.m_color = m_textColor;
    m_fontRTL.m_color = m_textColor;
    if (IsDBCSSystem) m_fontMB.m_color = m_textColor;
}

CFontPanel::LoadedDefaults& CFontPanel::Defaults() {
    // One snapshot serves all panels, and LoadProfile updates it through the returned reference.
    static LoadedDefaults defaults;
    return defaults;
}

void CFontPanel::LoadDefaults() {
    LoadProfileSub(u"", &m_fontHtml, 0);
    m_nOption1 = 1;
    m_nOption2 = 50;
    m_nAutoFont1 = m_nAutoFont2 = m_nAutoFont3 = 1;
    if (IsDBCSSystem) {
        m_bSBFont = false;
        LoadProfileSub(u"", &m_fontSB, 1);
        LoadProfileSub(u"", &m_fontMB, 0);
        // If the default face did not end up with a multi-byte character set, the first table
        // entry that has one supplies the face. With no such entry the font stays as loaded.
        if (!CNxFontInfo::IsMBCharSet(m_fontMB.elfLogFont.lfCharSet) && m_pFaceTbl) {
            for (const CNxFontInfo& e : *m_pFaceTbl) {
                if (!CNxFontInfo::IsMBCharSet(e.elfLogFont.lfCharSet)) continue;
                m_fontMB.elfLogFont = e.elfLogFont;
                std::copy(std::begin(e.elfFullName), std::end(e.elfFullName), m_fontMB.elfFullName);
                std::copy(std::begin(e.elfStyle), std::end(e.elfStyle), m_fontMB.elfStyle);
                // Zero lets the width follow from the height instead of keeping the enumerated
                // one.
                m_fontMB.elfLogFont.lfWidth = 0;
                break;
            }
        }
    } else {
        LoadProfileSub(u"", &m_fontSB, 1);
        m_bSBFont = true;
    }
    LoadProfileSub(u"", &m_fontRTL, 1);
    // The right-to-left font keeps the default size and style but has no face until one is set or
    // copied in.
    std::fill(std::begin(m_fontRTL.elfFullName), std::end(m_fontRTL.elfFullName), u'\0');
    m_fontRTL.SetFaceName(u"");
    // CurrentFace depends on m_bSBFont, so the flag must be settled by now.
    EnumFont(CurrentFace().FaceName(), m_styleList, 1);
}

void CFontPanel::Copy(const CFontPanel& other) {
    CFontPanel::Copy(const_cast<CFontPanel*>(&other));
    m_styleList = other.m_styleList;
}

// A source of another panel kind passes on only its base part. The HTML font, options and style
// list are not taken here; the other overload adds the style list.
CNxPanel* CFontPanel::Copy(CNxPanel* other) {
    CNxPanel::Copy(other);
    if (auto* font = dynamic_cast<CFontPanel*>(other)) {
        m_fontMB = font->m_fontMB;
        m_fontSB = font->m_fontSB;
        m_fontRTL = font->m_fontRTL;
        m_bSBFont = font->m_bSBFont;
        m_textColor = font->m_textColor;
    }
    return this;
}

void CFontPanel::GetFontStatus(CFontStatus* status) const {
    if (!status) return;
    CNxFontInfo f;
    GetFontInfo(f);
    status->m_strFace = f.FaceName();
    status->m_nStyle = int32_t(f.m_nStyle);
    status->m_nPoint = f.m_nPoint;
    status->m_nEffect = f.m_nEffect;
    status->m_nStrikeout = f.m_nStrikeout;
    status->m_nUnderline = f.m_nUnderline;
}

int CFontPanel::FontResourceChange() {
    // Forced, because the table is otherwise kept while what it was made from looks unchanged.
    EnumFont(true);
    m_fontSB.ChangeToInstalledFont();
    if (IsDBCSSystem) m_fontMB.ChangeToInstalledFont();
    EnumFont(CurrentFace().FaceName(), m_styleList, 1);
    return 0;
}

uint32_t CFontPanel::GetColor(INxObj::ColorIndex index) const {
    return index == INxObj::Back ? uint32_t(m_bkColor) : uint32_t(m_textColor);
}

// Matches by prefix after the two leading letters: "NxSymbol2" becomes "NX Symbol 2", and any text
// after the matched part is dropped. A name already in the new form has a space at index 2, fits
// no rule and stays as it is. The size check also keeps the compare offset of 2 within the string.
void CFontPanel::DetectOldMacEditorSymbolFontName(std::u16string& name) {
    if (name.size() < 2 || name[0] != u'N' || (name[1] != u'X' && name[1] != u'x')) return;
    static const struct {
        const char16_t* text;
        const char16_t* newName;
    } kRules[] = {
        {u"Dingbats1", u"NX Dingbats 1"}, {u"Dingbats2", u"NX Dingbats 2"}, {u"Dingbats3", u"NX Dingbats 3"},
        {u"Dingbats4", u"NX Dingbats 4"}, {u"Symbol1", u"NX Symbol 1"},     {u"Symbol2", u"NX Symbol 2"},
    };
    for (const auto& rule : kRules) {
        if (name.compare(2, std::char_traits<char16_t>::length(rule.text), rule.text) == 0) {
            name = rule.newName;
            return;
        }
    }
}

}  // namespace ngxcore
