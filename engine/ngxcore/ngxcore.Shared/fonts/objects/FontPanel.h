#pragma once
// The attribute panel that holds the font of new text objects: single-byte,
// multi-byte, right-to-left and HTML fonts, the style list of the current
// face, the text colour and a font status. It also owns the process-wide
// face table and decides whether the engine runs as a double-byte system.
#include <cstdint>
#include <memory>
#include <string>

#include "fonts/objects/FontEnum.h"
#include "fonts/objects/FontStatus.h"
#include "fonts/objects/NxFontInfo.h"
#include "objects/INxObj.h"
#include "objects/NxPanel.h"

namespace ngxcore {

struct CPINFOEX {
    uint32_t CodePage = 0;
};

class CFontPanel : public CNxPanel {
public:
    struct tagStyleFlag {
        bool bRegular = false;
        bool bItalic = false;
        bool bBold = false;
        bool bBoldItalic = false;
    };

    CFontPanel();
    ~CFontPanel() override;
    CFontPanel(const CFontPanel&) = delete;
    CFontPanel& operator=(const CFontPanel&) = delete;

    // The character set of a code page; -1 and 0 stand for the system's.
    static int GetCurrentCharSet(int codePage);

    void GetFontInfo(CNxFontInfo& out) const;
    void GetMBFontInfo(CNxFontInfo& out) const;
    void SetFontInfo(const CNxFontInfo& in);
    void GetFontInfoHtml(CNxFontInfo& out) const { out = m_fontHtml; }
    void SetFontInfoHtml(const CNxFontInfo& in) { m_fontHtml = in; }

    void SaveProfile() override {}
    void LoadProfile() override;
    void LoadProfileSub(const char16_t* section, CNxFontInfo* font, int singleByte);
    void Copy(const CFontPanel& other);
    CNxPanel* Copy(CNxPanel* other) override;
    uint64_t IsAtrEnable(uint64_t mask) const override { return mask & 8; }

    void GetFontStatus(CFontStatus* status) const;
    int FontResourceChange();
    uint32_t GetColor(INxObj::ColorIndex index) const;
    int GetCurrentFontHeight() const { return m_fontSB.m_nPoint; }
    void SetAutoFont(int a, int b, int c) {
        m_nAutoFont3 = a;
        m_nAutoFont2 = b;
        m_nAutoFont1 = c;
    }

    // Enumeration. The face table is made again only when what it was made
    // from changed, or when asked to (the installed fonts changed).
    void EnumFont(bool evenIfCurrent = false);
    static void EnumFont(const std::u16string& face, CNxFontInfoList& list, int charSet);
    // The enumeration itself, without the cache EnumFont answers from.
    static void EnumFontStyles(const std::u16string& face, CNxFontInfoList& list, int charSet);
    static int EnumFontFamExProc(tagENUMLOGFONT* font, tagNEWTEXTMETRICW* metrics, int fontType, void* list);
    static int EnumFontStyleProc(tagENUMLOGFONT* font, tagNEWTEXTMETRICW* metrics, int fontType, void* list);
    static int CheckMBfont(const std::u16string& face, const CNxFontInfoList& list, CNxFontInfo& first);
    static CNxFontInfo CheckEnumStyle(const CNxFontInfoList& list, tagStyleFlag& flags);
    static void AddSuprimentalStyle(CNxFontInfoList& list, CNxFontInfo regular, tagStyleFlag flags);
    static void ReorderStyle(CNxFontInfoList& list);
    static int CheckRTLfont(const CNxFontInfo* font);

    // Renames the symbol fonts as an older editor wrote them ("NX" run
    // together with "Dingbats1" and the like).
    static void DetectOldMacEditorSymbolFontName(std::u16string& name);

    int32_t m_nOption1 = 0;
    int32_t m_nOption2 = 0;
    CNxFontInfo m_fontHtml;
    int32_t m_nAutoFont1 = 1, m_nAutoFont2 = 1, m_nAutoFont3 = 1;
    CNxFontInfoList m_styleList;
    CNxFontInfo m_fontMB;
    CNxFontInfo m_fontSB;
    CNxFontInfo m_fontRTL;
    bool m_bSBFont = true;
    CFontStatus m_status;
    uint8_t m_nCharSet = 1;
    CNxColor m_textColor{0, 1};

    static std::unique_ptr<CNxFontInfoList> m_pFaceTbl;
    static int32_t IsDBCSSystem;
    static CPINFOEX m_ci;
    static std::u16string m_strDefFontJ;
    static bool m_bDefFontJExist;
    static CNxFontInfo DefFontE;
    static CNxFontInfo DefFontJ;
    static int32_t nFontPanelCount;
    static int32_t nEnumMBFont;

    static constexpr int FontEffectNum = 8;
    static const int32_t uEffectIDTbl[FontEffectNum];
    static const int32_t uEffectIDTblV4[FontEffectNum];

    // Counts the times the face table was made.
    static uint64_t FaceTableGeneration();

private:
    // What LoadProfile last found, and what it found it from.
    struct LoadedDefaults {
        bool made = false;
        uint64_t faceTable = 0;
        uint8_t charSet = 0;
        int32_t dbcs = 0;
        std::u16string defFontE, defFontJ;
        CNxFontInfo fontHtml, fontSB, fontMB, fontRTL;
        bool sbFont = true;
        CNxFontInfoList styleList;
    };
    static LoadedDefaults& Defaults();
    void LoadDefaults();
    const CNxFontInfo& CurrentFace() const { return m_bSBFont ? m_fontSB : m_fontMB; }
};

}  // namespace ngxcore
