// In-place editing of a text: caret, selection, input and numbering, with
// positions counted as the user sees characters.
#include "NCWText.h"

#include <cstdint>

#include "objects/INxObj.h"

namespace {

// One of the engine's caret steps; the caret it answers as a user position.
// The engine steps a vertical text by code units, so a step back may land
// inside a character (a surrogate pair, a base and its marks): it goes on
// to that character's start, where rounding it up would give the caret it
// started from, and the caret could never pass the character.
int64_t MoveCaret(const NCWText& text, int64_t (ITextObjIOS::*step)(INxCanvasIOS&, bool, bool),
                  INxCanvasIOS& canvas, bool shift, bool ctrl) {
    if (!text.iTextObj()) return 0;
    ITextObjIOS& engine = *text.iTextObj();
    const int64_t from = engine.getCaret();
    const int64_t to = (engine.*step)(canvas, shift, ctrl);
    int64_t position = text.convertIndexFromCore(to);
    if (to < from && position > 0 && text.convertIndexFromApp(position) > to) --position;
    return position;
}

}  // namespace

void NCWText::setCaret(int64_t position) { setSelection(position, position); }

int64_t NCWText::selectionStart() const {
    return iTextObj_ ? convertIndexFromCore(iTextObj_->getSelectionStart()) : 0;
}

int64_t NCWText::selectionEnd() const { return iTextObj_ ? convertIndexFromCore(iTextObj_->getSelectionEnd()) : 0; }

void NCWText::setSelectionStart(int64_t position) {
    sendThenRefresh([&](ITextObjIOS& t) {
        t.setSelectionStart(convertIndexFromApp(position));
        t.setCurrentFont(true);
    });
}

void NCWText::setSelectionEnd(int64_t position) {
    sendThenRefresh([&](ITextObjIOS& t) {
        t.setSelectionEnd(convertIndexFromApp(position));
        t.setCurrentFont(true);
    });
}

void NCWText::setSelection(int64_t start, int64_t end) {
    sendThenRefresh([&](ITextObjIOS& t) {
        t.setSelection(convertIndexFromApp(start), convertIndexFromApp(end));
        t.setCurrentFont(true);
    });
}

std::string NCWText::selectedText() const {
    const int64_t start = selectionStart();
    return subString(start, selectionEnd() - start);
}

void NCWText::addText(const std::string& str) {
    if (iTextObj_) iTextObj_->addText(str);
}

bool NCWText::deleteString(int64_t count) {
    if (!iTextObj_) return false;
    return iTextObj_->deleteString(convertIndexFromApp(caret() + count) - iTextObj_->getCaret());
}

void NCWText::moveCaret(INxCanvasIOS&, int64_t key) {
    // A distance in characters, whatever the engine's key-driven movement
    // would make of the same number.
    setCaret(caret() + key);
}

int64_t NCWText::moveCaretUp(INxCanvasIOS& canvas, bool shift, bool ctrl) {
    return MoveCaret(*this, &ITextObjIOS::moveCaretUp, canvas, shift, ctrl);
}

int64_t NCWText::moveCaretDown(INxCanvasIOS& canvas, bool shift, bool ctrl) {
    return MoveCaret(*this, &ITextObjIOS::moveCaretDown, canvas, shift, ctrl);
}

int64_t NCWText::moveCaretLeft(INxCanvasIOS& canvas, bool shift, bool ctrl) {
    return MoveCaret(*this, &ITextObjIOS::moveCaretLeft, canvas, shift, ctrl);
}

int64_t NCWText::moveCaretRight(INxCanvasIOS& canvas, bool shift, bool ctrl) {
    return MoveCaret(*this, &ITextObjIOS::moveCaretRight, canvas, shift, ctrl);
}

int64_t NCWText::moveCaretHome(INxCanvasIOS& canvas, bool shift, bool ctrl) {
    return MoveCaret(*this, &ITextObjIOS::moveCaretHome, canvas, shift, ctrl);
}

int64_t NCWText::moveCaretEnd(INxCanvasIOS& canvas, bool shift, bool ctrl) {
    return MoveCaret(*this, &ITextObjIOS::moveCaretEnd, canvas, shift, ctrl);
}

void NCWText::resetSelect(INxCanvasIOS& canvas) {
    sendThenRefresh([&](ITextObjIOS& t) {
        t.resetSelect(canvas);
        t.setCurrentFont(false);
    });
}

void NCWText::setCurrentFlag() {
    if (iTextObj_) iTextObj_->setCurrentFlag();
}

void NCWText::resetCurrentFlag() {
    sendThenRefresh([](ITextObjIOS& t) {
        t.resetCurrentFlag();
        t.setCurrentFont(false);
    });
}

bool NCWText::isCurrentText() const { return iTextObj_ && iTextObj_->isCurrentText(); }

void NCWText::setCurrentFont(bool changePanel) {
    if (iTextObj_) iTextObj_->setCurrentFont(changePanel);
}

void NCWText::setResizeByInput(bool on) {
    if (iTextObj_) iTextObj_->setResizebyInput(on);
}

void NCWText::setResizeBlock(bool changeFrame, bool recalcString, int64_t anchor) {
    sendThenRefresh([&](ITextObjIOS& t) { t.resizeBlock(changeFrame, recalcString, anchor); });
}

void NCWText::scaleTextSize(double factor) {
    if (factor > 0) sendThenRefresh([&](ITextObjIOS& t) { t.scaleTextSize(factor); });
}

DRect NCWText::innerRect() const { return iTextObj_ ? iTextObj_->getInnerRect() : DRect{}; }

bool NCWText::undetermined() const { return iTextObj_ && iTextObj_->getUndertermined(); }

void NCWText::setUndetermined(bool on) {
    if (!on) setUndeterminedAttribute({});
    if (iTextObj_) iTextObj_->setUndetermined(on);
}

void NCWText::setUndeterminedAttribute(std::vector<UndeterminedMark> marks) {
    undeterminedAttribute_ = std::move(marks);
    if (undeterminedAttribute_.empty()) undermindedCaret_.reset();
}

void NCWText::drawUndeterminedAttribute(INxCanvasIOS& canvas) {
    if (!iTextObj_) return;
    for (const UndeterminedMark& mark : undeterminedAttribute_) {
        const auto rgb = NCWColor::genericRGB(mark.color);
        if (!rgb) continue;
        // The conversions clamp to the text; only the sum could overflow.
        int64_t end = 0;
        if (__builtin_add_overflow(mark.range.location, mark.range.length, &end))
            end = mark.range.length < 0 ? INT64_MIN : INT64_MAX;
        iTextObj_->drawUnderLine(canvas, convertIndexFromApp(mark.range.location), convertIndexFromApp(end),
                                 NCWColor::manual(rgb->red, rgb->green, rgb->blue).colorValue(), mark.width);
    }
}

void NCWText::edit(const std::function<void(NCWText&)>& block) {
    if (!iTextObj_) return;
    iTextObj_->setCurrentFlag();
    if (hasEnteringText()) {
        // Reach over the whole composed text, so the change replaces it.
        iTextObj_->setSelectionEnd(convertIndexFromApp(undermindedCaret_.value_or(caret())));
        iTextObj_->setCurrentFont(true);
        updateProperties();
    }
    if (block) block(*this);
    if (hasEnteringText()) undermindedCaret_ = selectionEnd();
    iTextObj_->setResizebyInput(true);
    iTextObj_->resizeBlock(true, false, 0);
    updateProperties();
    iTextObj_->setResizebyInput(false);
    iTextObj_->setCurrentFont(true);
    updateProperties();
}

void NCWText::showCaret(INxCanvasIOS& canvas) {
    if (iTextObj_) iTextObj_->showCaret(canvas);
}

int64_t NCWText::getCaretPos(INxCanvasIOS& canvas, const DPoint& point) const {
    return iTextObj_ ? convertIndexFromCore(iTextObj_->getCaretPos(canvas, point)) : 0;
}

void NCWText::drawSelect(INxCanvasIOS& canvas, int64_t start, int64_t end) {
    if (iTextObj_) iTextObj_->drawSelect(canvas, convertIndexFromApp(start), convertIndexFromApp(end));
}

void NCWText::drawRubberBund(INxCanvasIOS& canvas) {
    if (iTextObj_) iTextObj_->drawRubberBand(canvas);
}

void NCWText::reverseString(INxCanvasIOS& canvas, const DPoint& point) {
    if (iTextObj_) iTextObj_->reverseString(canvas, point);
}

bool NCWText::isPointInNumbering(const DPoint& point, INxCanvasIOS& canvas) const {
    return iTextObj_ && iTextObj_->isPointInNumbering(canvas, point);
}

bool NCWText::isCaretInNumbering(int64_t caret) const {
    return iTextObj_ && iTextObj_->isCaretInNumbering(convertIndexFromApp(caret));
}

void NCWText::activateNumbering(bool on) {
    if (iTextObj_) iTextObj_->setNumbering(on);
}

bool NCWText::isNumberingEnable() const { return iTextObj_ && iTextObj_->isNumberingEnabled() != 0; }
bool NCWText::isNumberingActive() const { return iTextObj_ && iTextObj_->isNumberingEnabled() == 2; }

bool NCWText::hasNumberingArea() const {
    if (!iTextObj_ || !databaseProperty_.mergeField.empty()) return false;
    // Every area lies within the whole text, so the text asks its areas
    // directly: selecting the whole text to ask would lose the anchor of a
    // selection dragged backwards (a selection is stored in order) and the
    // font chosen at the caret for what is typed next.
    ngxcore::INxObj* core = coreObject();
    return core && iTextObj_->getCharCount() > 0 && core->QueryObject(12, 0, 0) != 0;
}

int64_t NCWText::hitTest(const DPoint& point, INxCanvasIOS& canvas, const DSize& handleSize, int64_t mode) {
    if (!iTextObj_) return 0;
    if (const int64_t hit = iTextObj_->hitTest(point, canvas, handleSize, mode)) return hit;
    if (control() != NCWTextControl::AUTOLEN || mode != 0 || charCount() != 0) return 0;
    updatePosition();
    const DRect r = posProperty_.rcPos;
    const bool inside = point.x >= r.origin.x - handleSize.width &&
                        point.x <= r.origin.x + r.size.width + handleSize.width &&
                        point.y >= r.origin.y - handleSize.height &&
                        point.y <= r.origin.y + r.size.height + handleSize.height;
    return inside ? 1 : 0;
}
