#pragma once
// The base of every label object that carries text. Beside the font the
// text is drawn with it keeps a single-byte, a multi-byte and a
// right-to-left font that follow one another, so that a change of face,
// style or size reaches the right one when the text's script changes. New
// objects take their fonts from the shared font panel.
#include <cstdint>
#include <string>

#include "base/CPoint.h"
#include "base/CRect.h"
#include "fonts/objects/FontPanel.h"
#include "fonts/objects/FontProperty.h"
#include "fonts/objects/FontStatus.h"
#include "fonts/objects/NxFontInfo.h"
#include "objects/NxObj.h"

namespace ngxcore {

class CFontObj : public CNxObj {
public:
    CFontObj();
    explicit CFontObj(const CRect& rect);
    ~CFontObj() override = default;

    // ---- overrides ----
    bool IsAtrEnable(uint64_t attr) override { return (attr & 0x100) != 0; }
    INxObj* Clone() override;
    void GetText(std::u16string& text, bool) const override { text.clear(); }
    void SetText(const std::u16string&, bool) override {}
    CNxPanel* GetPanel() override { return GetFontPanel(); }
    bool CopyAttributes(CNxObj* source, uint64_t mask) override;
    bool UpdateAttributes(uint64_t attr, int64_t mask, CObject* source) override;
    bool UpdatePanel(uint64_t attr, int64_t mask, CObject* panel) override;
    void SetLayoutSheet(CLayoutSheet* sheet) override;
    void SerializeXML(CNgxCtrl& ctrl, xmlNodePtr node, bool save) override;
    // The faces of the single-byte, multi-byte and right-to-left fonts,
    // written and read after the current font.
    void SerializeOtherFonts(CNgxCtrl& ctrl, xmlNodePtr node, bool save);
    void Serialize(NxArchive&) override {}

    // ---- virtual operations of text-bearing objects ----
    virtual uint32_t GetTextStyle(unsigned) { return 0; }
    virtual void ResetFont(int);
    virtual void ResetTextStyle() {}
    virtual int GetLine(const CPoint*) { return 1; }
    virtual void DrawSelect(INxCanvas* canvas, int index, int);
    virtual int GetLineCount() { return 1; }
    virtual void GetSelectMarkPos(CPoint* pos);
    virtual void GetCurrentFontInfo(CNxFontInfo& out) { out = m_fontCur; }
    virtual void SetFontInfo(CNxFontInfo& font);
    virtual void SetTextFromTextBox(std::u16string& text) { SetText(text, false); }
    virtual bool ChangeTemplateFont() { return false; }
    virtual bool IsSpacingEnabled() { return true; }
    virtual bool FontResourceChange() { return true; }

    // ---- other members ----
    void CommonInit();
    void Copy(const CFontObj& src);
    void QueryEnumLogFont(std::u16string&, unsigned, tagENUMLOGFONT&) {}
    void GetMBFontInfo(CNxFontInfo& out);
    // size -1 one step larger, -2 one step smaller, else that size.
    static void ChangeFontSize(CNxFontInfo& font, int size);
    bool ChangeFontStyle(const std::u16string& style);
    // Switches to the multi-byte font at the text's first East Asian
    // character, for Chinese, Japanese and Korean languages only.
    bool ChangeMBFont(int langId, const char16_t* text);
    void GetProperties(_FontProperty& p);
    void SetProperties(_FontProperty p);
    void GetSBFontInfo(CNxFontInfo& out, _FontProperty p, int isMB);
    void GetMBFontInfo(CNxFontInfo& out, _FontProperty p, int isMB);
    void GetSBMBFontInfo(CNxFontInfo& out, int useName, _FontProperty p, int isMB);

    void DrawPaint(NxCanvas* canvas, const CRect& rect, INxObj::DrawFlag flag);
    // Fills the object's box with its texture, or else its pattern, under
    // the text.
    void DrawTexture(NxCanvas* canvas, const CRect& rect, INxObj::DrawFlag flag);
    void DrawAtrBmp(NxCanvas* canvas, CRect rect, NxBitmap* icon);

    // The shared panel of all text-bearing objects, made on first use.
    static CFontPanel* GetFontPanel();

    CNxFontInfo m_fontReset;
    CNxFontInfo m_fontCur;
    CNxFontInfo m_fontSB;
    CNxFontInfo m_fontMB;
    CNxFontInfo m_fontRTL;
    bool m_bSubclassFlag = false;

    // Held as the panel base so that the panel list can forget it when it
    // deletes the panels at shutdown; always a CFontPanel.
    static CNxPanel* m_pFontPanel;
    static CFontStatus m_cFontStatus;

private:
    // The current font's face, decoration, size, style, reference size and
    // colour from src, as copying an object takes it.
    void CopyCurrentFont(const CNxFontInfo& src);
    void AttachDocumentSheet();
};

}  // namespace ngxcore
