#pragma once
// The one shared record of text settings for new text objects, and the home
// of the line-break rules: the characters that must not begin and must not
// end a line.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fonts/objects/FontPanel.h"

namespace ngxcore {

class NxBitmap;

// Frame-mode options in the order of the text property flags.
struct TextDetailOption {
    int32_t bShrink = 0;
    int32_t bAutoLF = 0;
    int32_t bAspectNormal = 0;
    int32_t bClipFrame = 0;
    int32_t bAvoidImage = 0;
};

// The text settings an attribute change carries; the sender fills the fields
// its mask selects.
class CTextStatus : public CObject {
public:
    int32_t m_nHAlign = 0;
    int32_t m_nVAlign = 0;
    int32_t m_nTextControl = 0;
    int32_t m_nCharSpace = 0;
    int32_t m_nLineSpace = 0;
    int32_t m_bVertical = 0;
    int32_t m_bShrink = 0;
    int32_t m_bAutoLF = 0;
    int32_t m_bAspectNormal = 0;
    int32_t m_bClipFrame = 0;
    int32_t m_bAvoidImage = 0;
    int32_t m_bOptionsValid = 0;
};

class CTextPanel : public CFontPanel {
public:
    struct Detail {
        int32_t shrink, autoLF, aspectNormal, avoidImage;
    };

    CTextPanel();
    ~CTextPanel() override;

    void SaveProfile() override {}
    void LoadProfile() override;
    CNxPanel* Copy(CNxPanel* other) override;

    TextDetailOption GetDetailOption(int mode) const;

    static void SetKinsoku(int top, const std::u16string& chars);
    static void GetKinsoku(int top, std::u16string& out);
    int ChkTopKinsoku(uint16_t ch) const;
    int ChkEndKinsoku(uint16_t ch) const;
    static void UnicodeCharToWord(std::vector<uint16_t>& out, const std::u16string& s);
    static void WordToUnicodeChar(std::u16string& out, const std::vector<uint16_t>& v);

    static std::vector<uint16_t> m_wTopKinsoku;
    static std::vector<uint16_t> m_wEndKinsoku;
    // The numbering marker, loaded once for all panels.
    static std::unique_ptr<NxBitmap> m_pNumberBmp;

    Detail m_detail[5];
    // Current settings, in the order an object's panel update writes them.
    int32_t m_nTextControl = 3;
    int32_t m_bShrink = 0;
    int32_t m_bAutoLF = 0;
    int32_t m_bAspectNormal = 0;
    int32_t m_bClipFrame = 0;
    int32_t m_bAvoidImage = 0;
    int32_t m_bVertical = 0;
    int32_t m_nHAlign = 0;
    int32_t m_nVAlign = 1;
    int32_t m_nCharSpace = 0;
    int32_t m_nLineSpace = 0;
    CTextStatus m_textStatus;

private:
    void SetDetailDefaults();
};

}  // namespace ngxcore
