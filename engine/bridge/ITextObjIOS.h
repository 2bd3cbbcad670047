#pragma once
// The wrapper of a text object: its font and paragraph records and the
// editing the text view drives. Positions count UTF-16 code units.
#include "FontPropertyIOS.h"
#include "INxObjIOS.h"
#include "TextPropertyIOS.h"

namespace ngxcore {
class ITextObj;
}

class ITextObjIOS : public INxObjIOS {
public:
    void Initialize(ngxcore::INxObj* object) override;
    std::shared_ptr<INxObjIOS> clone() override;
    ngxcore::ITextObj* getTextObj() const { return pTextObj; }

    void getProperty(TextPropertyIOS& property);
    void setProperty(const TextPropertyIOS& property);
    void getFontProperty(FontPropertyIOS& property);
    void setFontProperty(const FontPropertyIOS& property);
    void getFontProperty(FontPropertyIOS& property, int64_t at);
    void getFontStatus(int64_t at, FontPropertyIOS& property) { getFontProperty(property, at); }

    void setFontName(const std::string& name);
    void setFontStyle(const std::string& style);
    void setFontStyle(bool bold, bool italic);
    // Each run keeps its own value of the other.
    void setFontBold(bool bold);
    void setFontItalic(bool italic);
    void setFontSize(int64_t size);
    void setFontColor(int64_t colour);
    // Effects 0 to 7; others are ignored.
    void setFontEffect(int64_t effect);
    void setTextUnderLine(int64_t kind);
    void setTextStrikeout(int64_t kind);
    void setIsVertical(bool on);
    void setTextVertical(bool on) { setIsVertical(on); }
    bool isVertical();

    void addText(const std::string& text);
    bool deleteString(int64_t count);
    int64_t getCharCount();
    // The characters as stored, one unit per engine index: an inner object is
    // its U+007F mark and a placeholder keeps its prompt. getText is what the
    // text reads as; positions are counted over this.
    std::string getStoredText();
    int64_t getCaret();
    void setCaret(INxCanvasIOS& canvas, int64_t position);
    // A new text's first settings from its sheet: 0, 1 or 2 (3 acts as 2).
    void setInitOption(int64_t option);
    int64_t moveCaretLeft(INxCanvasIOS& canvas, bool shift, bool ctrl);
    int64_t moveCaretRight(INxCanvasIOS& canvas, bool shift, bool ctrl);
    int64_t moveCaretUp(INxCanvasIOS& canvas, bool shift, bool ctrl);
    int64_t moveCaretDown(INxCanvasIOS& canvas, bool shift, bool ctrl);
    int64_t moveCaretHome(INxCanvasIOS& canvas, bool shift, bool ctrl);
    int64_t moveCaretEnd(INxCanvasIOS& canvas, bool shift, bool ctrl);
    // Key codes 35 End, 36 Home, 37 Left, 38 Up, 39 Right, 40 Down.
    int64_t moveCaret(INxCanvasIOS& canvas, int64_t key);
    int64_t getSelectionStart();
    void setSelectionStart(int64_t position);
    int64_t getSelectionEnd();
    void setSelectionEnd(int64_t position);
    void setSelection(int64_t start, int64_t end);
    void resetSelect(INxCanvasIOS& canvas);
    // The character position under a point, and the canvas caret put at the caret.
    int64_t getCaretPos(INxCanvasIOS& canvas, const DPoint& point);
    void showCaret(INxCanvasIOS& canvas);
    // Paints the selection highlight over [start, end) in engine positions.
    void drawSelect(INxCanvasIOS& canvas, int64_t start, int64_t end);
    // Drag selection: the selection's end follows the point, the newly
    // covered characters inverted; dragging back leaves the end before the start.
    void reverseString(INxCanvasIOS& canvas, const DPoint& point);
    bool isPointInNumbering(INxCanvasIOS& canvas, const DPoint& point);
    void drawRubberBand(INxCanvasIOS& canvas);
    // Underlines the composed range (ends in either order) with a pen of
    // that colour, `width` device pixels wide.
    void drawUnderLine(INxCanvasIOS& canvas, int64_t start, int64_t end, int64_t colour, int64_t width);
    void setCurrentFlag();
    void resetCurrentFlag();
    bool isCurrentText();
    void setCurrentFont(bool changePanel);
    void setResizebyInput(bool on);
    void resizeBlock(bool changeFrame, bool recalculate, int64_t anchor);
    // Every size of the text times factor, as the engine scales a text.
    void scaleTextSize(double factor);
    bool getUndertermined();
    void setUndetermined(bool on);
    DRect getInnerRect();

    // The numbering area: a run of the text that counts up over a series.
    bool isCaretInNumbering(int64_t position);
    void setNumbering(bool on);
    int64_t isNumberingEnabled();

private:
    ngxcore::ITextObj* pTextObj = nullptr;
};
