#pragma once
// The text object's interface, after the label-object operations: caret,
// selection, sizing, font and text settings.
#include <cstdint>
#include <string>
#include <vector>

#include "fonts/objects/FontProperty.h"
#include "objects/INxObj.h"

namespace ngxcore {

class CFontStatus;

// Frame mode.
enum enumTextControl : int32_t { FIXEDFRAME = 0, LONGTEXT = 1, AUTOLEN = 2, FREE = 3, LONGTEXTFIXED = 4 };
enum enumTextHAlign : int32_t { HALIGN_LEFT = 0, HALIGN_CENTER, HALIGN_RIGHT, HALIGN_JUSTIFY, HALIGN_EQUALLEN };
enum enumTextVAlign : int32_t { VALIGN_TOP = 0, VALIGN_CENTER, VALIGN_BOTTOM };
enum enumTextInLineAlign : int32_t { INLINE_BASELINE = 0, INLINE_TOP, INLINE_CENTER, INLINE_BOTTOM };
// A text insertion: 1, 2 and 3 stand for the insert commands 6012, 6016, 6017.
enum enumInsText : int32_t { INSTEXT_NONE = 0, INSTEXT_6012 = 1, INSTEXT_6016 = 2, INSTEXT_6017 = 3 };

struct _TextProperty {
    int32_t nTextControl = 3;
    int32_t bShrink = 0;
    int32_t bAutoLF = 0;
    int32_t bAspectNormal = 0;
    int32_t bClipFrame = 0;
    int32_t bAvoidImage = 0;
    int32_t bVertical = 0;
    int32_t nHAlign = 0;
    int32_t nVAlign = 0;
    int32_t nCharSpace = 0;
    int32_t nLineSpace = 0;
    int32_t nInLineAlign = 0;
    int32_t nAngle = 0;
};

class ITextObj : public virtual INxObj {
public:
    // Key moves (35 End, 36 Home, 37 Left, 38 Up, 39 Right, 40 Down) turned
    // by the text's angle; shift extends the selection, ctrl moves by words
    // or to the text's ends. The new caret.
    virtual int32_t MoveCaretLeft(INxCanvas* canvas, bool shift, bool ctrl) = 0;
    virtual int32_t MoveCaretUp(INxCanvas* canvas, bool shift, bool ctrl) = 0;
    virtual int32_t MoveCaretRight(INxCanvas* canvas, bool shift, bool ctrl) = 0;
    virtual int32_t MoveCaretDown(INxCanvas* canvas, bool shift, bool ctrl) = 0;
    virtual int32_t MoveCaretHome(INxCanvas* canvas, bool shift, bool ctrl) = 0;
    virtual int32_t MoveCaretEnd(INxCanvas* canvas, bool shift, bool ctrl) = 0;
    virtual int32_t MoveCaret(INxCanvas* canvas, int32_t key, bool shift, bool ctrl) = 0;
    // Collapses the selection onto the caret; the caret.
    virtual int32_t ResetSelect(INxCanvas* canvas) = 0;
    virtual int32_t GetCaret() = 0;
    virtual void SetCaret(int32_t caret) = 0;
    virtual int32_t GetCharCount() = 0;
    virtual int32_t GetSelectionStart() = 0;
    virtual void SetSelectionStart(int32_t pos) = 0;
    virtual int32_t GetSelectionEnd() = 0;
    virtual void SetSelectionEnd(int32_t pos) = 0;
    virtual void SetSelection(int32_t start, int32_t end) = 0;
    virtual void ResetCurrentFlag() = 0;
    virtual void SetCurrentFlag() = 0;
    virtual bool IsCurrentText() = 0;
    virtual void SetUndetermined(bool on) = 0;
    virtual bool GetUndetermined() = 0;
    virtual void SetInitVertical(int32_t on) = 0;
    virtual int32_t IsVertical() = 0;
    virtual bool IsAuto() = 0;
    virtual bool IsAutoLen() = 0;
    virtual int32_t GetTextHAlign() = 0;
    virtual int32_t GetTextVAlign() = 0;
    virtual void GetProperties(_TextProperty& p) = 0;
    virtual void SetProperties(_TextProperty p) = 0;
    virtual void GetFontProperties(_FontProperty& p) = 0;
    virtual void SetFontProperties(_FontProperty p) = 0;
    // The font of the character at index (clamped into the text).
    virtual void GetFontStatus(int index, _FontProperty& p) = 0;
    virtual void SetCurrentFont(bool updatePanel) = 0;
    virtual tagRECT GetInnerRect() = 0;
    // Numbering areas: whether i lies strictly inside one; 0 (cannot), 1 (can
    // be switched on) or 2 (can be switched off) for the selection; the switch.
    virtual bool IsCaretInNumbering(int32_t i) = 0;
    virtual int32_t IsNumberingEnabled() = 0;
    virtual void SetNumbering(bool on) = 0;
    virtual void AddText(const std::u16string& text, bool resize) = 0;
    virtual bool DeleteString(int32_t n, bool check) = 0;
    // Deletes the selection and lays the text out again.
    virtual void DeleteText(bool) = 0;
    virtual void SetResizebyInput(bool on) = 0;
    virtual bool ResizeBlock(bool measure, bool relayout, int32_t flags) = 0;
    // Every size the text has, times ratio (ten-thousandths): its runs and
    // the texts they hold, its own font and the reference size a fit
    // returns to; then it is laid out again in its frame.
    virtual void ScaleTextSize(int32_t ratio) = 0;
    virtual void SetFontSize(int32_t size) = 0;
    virtual void SetFontName(const std::u16string& face) = 0;
    virtual void SetFontColor(uint32_t colour) = 0;
    virtual void SetFontStyle(bool bold, bool italic) = 0;
    // One of the two: each run keeps its own value of the other.
    virtual void SetFontBold(bool bold) = 0;
    virtual void SetFontItalic(bool italic) = 0;
    virtual void SetFontStyle(const std::u16string& style) = 0;
    virtual void SetFontEffect(int32_t effect) = 0;
    virtual void SetTextControl(int32_t mode) = 0;
    virtual void SetTextUnderLine(int32_t kind) = 0;
    virtual void SetTextStrikeout(int32_t kind) = 0;
    virtual void SetTextVertical(int32_t on) = 0;
    virtual void SetTextHAlign(int32_t align) = 0;
    virtual void SetTextVAlign(int32_t align) = 0;
    virtual void SetTextCharSpace(int32_t space) = 0;
    virtual void SetTextLineSpace(int32_t space) = 0;
    virtual bool IsOutOfExistence() = 0;
    virtual void GetInnerObjects(std::vector<INxObj*>& out) = 0;

    // Caret on the canvas, pointing and selecting: the character index
    // nearest to a point; the canvas caret placed at the caret; a selection
    // made and shown; caret and both selection ends put at i.
    virtual int32_t GetCaretPos(INxCanvas* canvas, tagPOINT point) = 0;
    virtual void ShowCaret(INxCanvas* canvas) = 0;
    virtual void SelectText(INxCanvas* canvas, int32_t start, int32_t end) = 0;
    virtual void SetCaret(INxCanvas* canvas, int32_t i) = 0;
    // Combined characters: 0 (cannot), 1 (the selection can be combined) or
    // 2 (it is one combined cell that can be released); the switch, true
    // when a cell was made; what the character at i holds (0 nothing
    // special, 1 a combined cell, 2 another inner object).
    virtual int32_t IsKumimojiEnabled() = 0;
    virtual bool SetKumimoji(INxCanvas* canvas) = 0;
    virtual int32_t CheckKumimojiAndField(int32_t i) = 0;
    // The frame mode, options, size and frame of a new text from its sheet.
    virtual void SetInitOption(enumInsText kind, bool automatic) = 0;

protected:
    ~ITextObj() = default;
};

}  // namespace ngxcore
