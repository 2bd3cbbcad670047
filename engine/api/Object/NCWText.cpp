/*
 * Keeps a text's font and paragraph records beside the engine's text object and translates between
 * characters as the user sees them and the engine's UTF-16 code units. Most setters go through
 * sendThenRefresh: one engine operation, then updateProperties, which refreshes the base object's
 * records first and the text's own after them. Font getters answer from the cached records, so
 * they show a change only after that refresh. The index conversions walk the cluster lengths of
 * the stored text, and the caret and substring code relies on them.
 */
#include "NCWText.h"

#include <algorithm>
#include <optional>

#include "CharacterClusters.h"
#include "RefusalMessage.h"

#include <unicode/unistr.h>
#include <unicode/utf16.h>

// The base takes a copy of the text pointer because it is initialized first; moving it there would
// leave iTextObj_ empty.
NCWText::NCWText(std::shared_ptr<ITextObjIOS> iTextObj, std::shared_ptr<INgxIOS> iNgx)
    : NCWObject(iTextObj, std::move(iNgx)), iTextObj_(std::move(iTextObj)) {
    readOwnRecords();
}

void NCWText::readOwnRecords() {
    if (!iTextObj_) return;
    // While edited, the font is the one just before the caret.
    if (iTextObj_->isCurrentText() && charCount() > 0) {
        const int64_t at = caret();
        // Steps back by one whole character, then converts to code units. With an "a" and a
        // surrogate pair before the caret, the engine caret is 3 and the user caret 2, so the font
        // is read at unit 1, where the pair starts. At position 0 it is read at unit 0.
        iTextObj_->getFontProperty(fontProperty_, at == 0 ? 0 : convertIndexFromApp(at - 1));
    } else {
        iTextObj_->getFontProperty(fontProperty_);
    }
    iTextObj_->getProperty(textProperty_);
}

void NCWText::updateProperties() {
    NCWObject::updateProperties();
    readOwnRecords();
}

void NCWText::setText(const std::string& text) {
    if (!iTextObj_) return;
    // Every character holds one code point at least: a text of no more code
    // points than the limit is within it, without breaking it into
    // characters.
    const bool within = icu::UnicodeString::fromUTF8(text).countChar32() <= MAX_TEXT_LENGTH;
    // Characters are counted only when the code points exceed the limit. A text of 600 code points
    // that form 300 characters fails the first test but passes this one and is accepted.
    if (!within && static_cast<int64_t>(CharacterClusterLengths(text).size()) > MAX_TEXT_LENGTH) {
        ReportRefusal("text did NOT update because of invalid value");
        return;
    }
    iTextObj_->setText(text);
    updatePosition();
    if (iNgx_) iNgx_->setModifiedFlag();
}

int64_t NCWText::charCount() const { return static_cast<int64_t>(CharacterClusterLengths(storedText()).size()); }

// Counts the characters that start before coreIndex, so an index inside a character rounds up to
// its end. With lengths 1, 2, 1, index 2 gives 2, the same as index 3. Zero or less gives 0, and
// an index past the end gives the full count.
int64_t NCWText::convertIndexFromCore(int64_t coreIndex) const {
    int64_t count = 0, units = 0;
    for (int64_t length : CharacterClusterLengths(storedText()))
        if (units < coreIndex) {
            ++count;
            units += length;
        }
    return count;
}

// Adds up the units of the first appIndex characters: with lengths 1, 2, 1, position 2 gives 3. A
// negative position gives 0 and one past the end gives the whole length, so the result always lies
// within the stored text.
int64_t NCWText::convertIndexFromApp(int64_t appIndex) const {
    int64_t count = 0, units = 0;
    for (int64_t length : CharacterClusterLengths(storedText())) {
        if (count < appIndex) units += length;
        ++count;
    }
    return units;
}

std::string NCWText::subString(int64_t location, int64_t length) const {
    if (length < 0) return {};
    icu::UnicodeString units = icu::UnicodeString::fromUTF8(storedText());
    // Both ends are clamped separately, so a location of -1 with length 2 yields only the first
    // character.
    const int64_t start = convertIndexFromApp(location), end = convertIndexFromApp(location + length);
    auto splitsPair = [&](int64_t at) {
        // The bounds are tested first because charAt is asked for the units on both sides of the
        // position.
        return at > 0 && at < units.length() && U16_IS_LEAD(units.charAt(static_cast<int32_t>(at - 1))) &&
               U16_IS_TRAIL(units.charAt(static_cast<int32_t>(at)));
    };
    if (splitsPair(start) || splitsPair(end) || end < start) return {};
    std::string out;
    units.tempSubStringBetween(static_cast<int32_t>(start), static_cast<int32_t>(end)).toUTF8String(out);
    return out;
}

int64_t NCWText::caret() const { return iTextObj_ ? convertIndexFromCore(iTextObj_->getCaret()) : 0; }

void NCWText::setCaret(INxCanvasIOS& canvas, int64_t position) {
    if (iTextObj_) iTextObj_->setCaret(canvas, convertIndexFromApp(position));
}

void NCWText::setFontName(const std::string& name) {
    sendThenRefresh([&](ITextObjIOS& t) { t.setFontName(name); });
}

bool NCWText::hasFontNameOtherThan(const std::string& name) const {
    if (!iTextObj_) return false;
    // These are engine positions in code units, passed to getFontStatus without conversion.
    int64_t from = 0, to = iTextObj_->getCharCount();
    if (iTextObj_->isCurrentText()) {
        // A selection may run backwards, so its ends are put in order before the loop.
        from = std::min(iTextObj_->getSelectionStart(), iTextObj_->getSelectionEnd());
        to = std::max(iTextObj_->getSelectionStart(), iTextObj_->getSelectionEnd());
        // A caret alone: the font typed next is the object's own.
        if (from == to) return fontName() != name;
    }
    for (int64_t at = from; at < to; ++at) {
        // Starts from the object's own record, so a field that getFontStatus leaves alone keeps
        // the object's value.
        FontPropertyIOS run = fontProperty_;
        iTextObj_->getFontStatus(at, run);
        if (run.fontName != name) return true;
    }
    // After a range that was walked this is false, since every position matched. Only a text with
    // no characters gets here with an empty range, and then the object's own font name decides.
    return to <= from && fontName() != name;
}

// Comparing each position with the first is enough: if any two differ, at least one of them
// differs from the first. An empty text or a bare caret has nothing to compare and gives false.
bool NCWText::hasMixedRuns(RunAttribute attribute) const {
    if (!iTextObj_) return false;
    int64_t from = 0, to = iTextObj_->getCharCount();
    if (iTextObj_->isCurrentText()) {
        from = std::min(iTextObj_->getSelectionStart(), iTextObj_->getSelectionEnd());
        to = std::max(iTextObj_->getSelectionStart(), iTextObj_->getSelectionEnd());
    }
    auto same = [attribute](const FontPropertyIOS& a, const FontPropertyIOS& b) {
        switch (attribute) {
            case RunAttribute::size:
                return a.fontSize == b.fontSize;
            case RunAttribute::style:
                return a.fontStyle == b.fontStyle;
            case RunAttribute::color:
                return a.color == b.color;
            case RunAttribute::underline:
                return a.nUnderline == b.nUnderline;
            case RunAttribute::strikeout:
                return a.nStrikeout == b.nStrikeout;
            case RunAttribute::effect:
                break;
        }
        return a.effect == b.effect;
    };
    std::optional<FontPropertyIOS> first;
    for (int64_t at = from; at < to; ++at) {
        FontPropertyIOS run = fontProperty_;
        iTextObj_->getFontStatus(at, run);
        if (!first)
            first = run;
        else if (!same(*first, run))
            return true;
    }
    return false;
}

void NCWText::setBold(bool on) {
    sendThenRefresh([&](ITextObjIOS& t) { t.setFontBold(on); });
}

void NCWText::setItalic(bool on) {
    sendThenRefresh([&](ITextObjIOS& t) { t.setFontItalic(on); });
}

void NCWText::setFontStyle(const std::string& style) {
    sendThenRefresh([&](ITextObjIOS& t) { t.setFontStyle(style); });
}

void NCWText::setFontSize(int64_t points) {
    // The engine record holds tenths of a point: 12 is sent as 120, and fontSize() divides by 10
    // again, dropping any fraction.
    sendThenRefresh([&](ITextObjIOS& t) { t.setFontSize(points * 10); });
}

void NCWText::setStrikeoutType(NCWLineType type) {
    sendThenRefresh([&](ITextObjIOS& t) { t.setTextStrikeout(type.rawValue()); });
}

void NCWText::setUnderLineType(NCWLineType type) {
    sendThenRefresh([&](ITextObjIOS& t) { t.setTextUnderLine(type.rawValue()); });
}

void NCWText::setColor(const NCWColor& color) {
    sendThenRefresh([&](ITextObjIOS& t) { t.setFontColor(color.colorValue()); });
}

int64_t NCWText::fontEffect() const {
    // The engine has effect 4 for both cases; the fill method tells them apart, so 4 with fill
    // method 1 reads as 7 and 4 with any other fill stays 4.
    if (fontProperty_.effect == 4 && drawProperty_.fillMethod == 1) return 7;
    return fontProperty_.effect;
}

void NCWText::setFontEffect(int64_t effect) {
    if (!iTextObj_) return;
    if (effect == 7) {
        iTextObj_->setFontEffect(4);
        drawProperty_.fillMethod = 1;
        drawProperty_.brushStyle = 3;
        iTextObj_->setDrawProperty(drawProperty_);
        updateProperties();
        // The hatch is set on the record as refreshed after the first write, then sent in a second
        // write.
        drawProperty_.brushHatch = 1;
        iTextObj_->setDrawProperty(drawProperty_);
        updateProperties();
    } else {
        iTextObj_->setFontEffect(effect);
        // Fill method 0 keeps fontEffect() from reporting 7 when effect 4 is set on a text that
        // was reversed before. It is reset for every effect other than 7, whatever fill the object
        // had.
        drawProperty_.fillMethod = 0;
        drawProperty_.brushStyle = 1;
        drawProperty_.brushHatch = 0;
        iTextObj_->setDrawProperty(drawProperty_);
        updateProperties();
    }
    updateProperties();
}

void NCWText::updateTextProperty() {
    if (!iTextObj_) return;
    // Sends the entire cached paragraph record, so fields the caller did not change go to the
    // engine as last read.
    iTextObj_->setProperty(textProperty_);
    updateProperties();
}

void NCWText::updateFontProperty() {
    if (!iTextObj_) return;
    iTextObj_->setFontProperty(fontProperty_);
    updateProperties();
}

void NCWText::setVertical(bool on) {
    sendThenRefresh([&](ITextObjIOS& t) { t.setIsVertical(on); });
}
