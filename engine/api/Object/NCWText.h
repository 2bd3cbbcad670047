#pragma once
// A text object: the object's records plus its font and paragraph records.
#include "FontPropertyIOS.h"
#include "ITextObjIOS.h"
#include "NCWColor.h"
#include "NCWLineType.h"
#include "NCWFontProperty.h"
#include "NCWObject.h"
#include "NCWTextProperty.h"

#include <functional>
#include <optional>
#include <vector>
#include "TextPropertyIOS.h"

class NCWText : public NCWObject, public NCWTextProperty, public NCWFontProperty {
public:
    NCWText(std::shared_ptr<ITextObjIOS> iTextObj, std::shared_ptr<INgxIOS> iNgx);

    std::string className() const override { return "TVNGXWrapperMac.NCWText"; }
    const std::shared_ptr<ITextObjIOS>& iTextObj() const { return iTextObj_; }
    const FontPropertyIOS& fontProperty() const override { return fontProperty_; }
    INgxIOS* fontDocument() const override { return iNgx_.get(); }
    // Sends the cached font record whole and reads the records again.
    void updateFontProperty() override;
    const TextPropertyIOS& textProperty() const override { return textProperty_; }
    void updateTextProperty() override;
    // Vertical writing is asked from and sent to the text itself.
    bool isVertical() const override { return iTextObj_ ? iTextObj_->isVertical() : false; }
    void setVertical(bool on) override;
    bool getVertical() const { return isVertical(); }
    void updateFramePosition() override {
        updatePosition();
        if (iNgx_) iNgx_->setModifiedFlag();
    }

    static constexpr int64_t MAX_TEXT_LENGTH = 512;
    std::string text() const { return iTextObj_ ? iTextObj_->getText() : std::string(); }
    // What the object holds, as the engine counts it (inner objects as their
    // mark, a placeholder's prompt): positions, and whether it is empty.
    std::string storedText() const { return iTextObj_ ? iTextObj_->getStoredText() : std::string(); }
    // More than MAX_TEXT_LENGTH characters is refused.
    void setText(const std::string& text);

    // Positions here count characters as the user sees them; the engine
    // counts UTF-16 code units.
    int64_t charCount() const;
    int64_t convertIndexFromCore(int64_t coreIndex) const;
    int64_t convertIndexFromApp(int64_t appIndex) const;
    // Empty for a negative length or an end between surrogate halves.
    std::string subString(int64_t location, int64_t length) const;
    int64_t caret() const;
    void setCaret(INxCanvasIOS& canvas, int64_t position);

    // In-place editing. Positions are the user's characters; every write of
    // the caret or the selection takes the current font from the caret.
    // Collapses the selection onto the position.
    void setCaret(int64_t position);
    int64_t selectionStart() const;
    void setSelectionStart(int64_t position);
    int64_t selectionEnd() const;
    void setSelectionEnd(int64_t position);
    void setSelection(int64_t start, int64_t end);
    // Empty for a selection running backwards.
    std::string selectedText() const;
    void addText(const std::string& str);
    // Characters from the caret, negative before it.
    bool deleteString(int64_t count);
    // Moves the caret by that many characters.
    void moveCaret(INxCanvasIOS& canvas, int64_t key);
    int64_t moveCaretUp(INxCanvasIOS& canvas, bool shift = false, bool ctrl = false);
    int64_t moveCaretDown(INxCanvasIOS& canvas, bool shift = false, bool ctrl = false);
    int64_t moveCaretLeft(INxCanvasIOS& canvas, bool shift = false, bool ctrl = false);
    int64_t moveCaretRight(INxCanvasIOS& canvas, bool shift = false, bool ctrl = false);
    int64_t moveCaretHome(INxCanvasIOS& canvas, bool shift = false, bool ctrl = false);
    int64_t moveCaretEnd(INxCanvasIOS& canvas, bool shift = false, bool ctrl = false);
    void resetSelect(INxCanvasIOS& canvas);
    void showCaret(INxCanvasIOS& canvas);
    // The character under a point, counted as the user sees characters.
    int64_t getCaretPos(INxCanvasIOS& canvas, const DPoint& point) const;
    void drawSelect(INxCanvasIOS& canvas, int64_t start, int64_t end);
    // The frame around a text being edited; the hit test answers
    // RUBBER_BAND_HANDLE_NUMBER on it.
    static constexpr int64_t RUBBER_BAND_HANDLE_NUMBER = 9;
    void drawRubberBund(INxCanvasIOS& canvas);
    // Drag selection to the point; dragging back leaves a backwards selection.
    void reverseString(INxCanvasIOS& canvas, const DPoint& point);
    bool isPointInNumbering(const DPoint& point, INxCanvasIOS& canvas) const;
    void setCurrentFlag();
    void resetCurrentFlag();
    bool isCurrentText() const;
    void setCurrentFont(bool changePanel);
    void setResizeByInput(bool on);
    void setResizeBlock(bool changeFrame, bool recalcString, int64_t anchor);
    // The text's sizes (every run's, its own and the size it fits back up
    // to) times factor, so that in a frame scaled the same it looks the
    // same; a factor of 0 or less changes nothing.
    void scaleTextSize(double factor);
    DRect innerRect() const;
    // Input-method composition. Switching it off drops the marks below.
    bool undetermined() const;
    void setUndetermined(bool on);
    // One clause of the text an input method is still composing: where it
    // lies, in the user's characters, and how it is underlined.
    struct UndeterminedMark {
        struct Range {
            int64_t location = 0, length = 0;
            bool operator==(const Range&) const = default;
        } range;
        DColor color;
        int64_t width = 0;
    };
    const std::vector<UndeterminedMark>& undeterminedAttribute() const { return undeterminedAttribute_; }
    // An empty list ends the composition's remembered caret too.
    void setUndeterminedAttribute(std::vector<UndeterminedMark> marks);
    bool hasEnteringText() const { return !undeterminedAttribute_.empty(); }
    // The marks' underlines; a mark whose colour has no RGB form is left out.
    void drawUndeterminedAttribute(INxCanvasIOS& canvas);
    // Runs one change of in-place editing and refits the frame to the input.
    // While composing, the change replaces the whole composed text.
    void edit(const std::function<void(NCWText&)>& block);

    bool isCaretInNumbering(int64_t caret) const;
    void activateNumbering(bool on);
    bool isNumberingEnable() const;
    bool isNumberingActive() const;
    // Numbering over the whole text, never for a text linked to a field; the
    // selection is left as it was.
    bool hasNumberingArea() const override;
    // An empty auto-length text is hit within a handle's size of its frame.
    int64_t hitTest(const DPoint& point, INxCanvasIOS& canvas, const DSize& handleSize, int64_t mode) override;

    // Font attributes act through the text's own operations, so while it is
    // edited they change the selected characters. No list or size check.
    int64_t MIN_FONT_SIZE() const override { return 1; }
    int64_t MAX_FONT_SIZE() const override { return 144; }
    std::string fontName() const override { return fontProperty_.fontName; }
    // The object's font name follows one run only; this asks every character
    // that setFontName would reach: the selection while the text is edited,
    // else the whole text.
    bool hasFontNameOtherThan(const std::string& name) const;
    // The attributes beside the font name that can differ from character to
    // character, while the object tells only one run's.
    enum class RunAttribute { size, style, color, underline, strikeout, effect };
    // Whether the characters a font setter would reach (as for
    // hasFontNameOtherThan) differ among themselves in that attribute.
    bool hasMixedRuns(RunAttribute attribute) const;
    void setFontName(const std::string& name) override;
    bool isBold() const override { return fontProperty_.bBold; }
    void setBold(bool on) override;
    bool isItalic() const override { return fontProperty_.bItalic; }
    void setItalic(bool on) override;
    std::string fontStyle() const override { return fontProperty_.fontStyle; }
    void setFontStyle(const std::string& style) override;
    int64_t fontSize() const override { return fontProperty_.fontSize / 10; }
    void setFontSize(int64_t points) override;
    NCWLineType strikeoutType() const override { return NCWLineType::fromEngine(fontProperty_.nStrikeout); }
    void setStrikeoutType(NCWLineType type) override;
    NCWLineType underLineType() const override { return NCWLineType::fromEngine(fontProperty_.nUnderline); }
    void setUnderLineType(NCWLineType type) override;
    NCWColor color() const override { return NCWColor::init(fontProperty_.color); }
    void setColor(const NCWColor& color) override;
    // Reversal (7) is kept as outline (4) on a pattern-filled object.
    int64_t fontEffect() const override;
    void setFontEffect(int64_t effect) override;

    void updateProperties() override;

private:
    void readOwnRecords();
    // One text operation, then the records read back from the engine.
    template <class Send>
    void sendThenRefresh(Send&& send) {
        if (!iTextObj_) return;
        send(*iTextObj_);
        updateProperties();
    }

    std::shared_ptr<ITextObjIOS> iTextObj_;
    FontPropertyIOS fontProperty_;
    TextPropertyIOS textProperty_;
    std::vector<UndeterminedMark> undeterminedAttribute_;
    // Where the composed text ended after the last edit made while composing.
    std::optional<int64_t> undermindedCaret_;
};
