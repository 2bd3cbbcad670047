/*
 * Forwards editing, font, caret and drawing calls on one text object to the engine, converting
 * strings, points, rectangles and 64-bit numbers on the way. Initialize has to run first, because
 * it fills the pointer that the other methods test. While that pointer is null, setters do nothing
 * and getters answer 0, false or an empty value. Settings travel as whole records, which the
 * bridge structs fill and read themselves. A few calls need the concrete text or canvas class and
 * cast down to it each time.
 */
#include "ITextObjIOS.h"

#include "BridgeConversions.h"
#include "KindWrapper.h"
#include "INxCanvasIOS.h"
#include "canvas/NxCanvas.h"
#include "text/ITextObj.h"
#include "text/TextObj.h"

#include <cmath>

using namespace bridge;
using ngxcore::Low32;

// The base runs first because the cast reads the object back through getObject(). An object that
// is null or no ITextObj leaves pTextObj null, which turns later calls into no-ops instead of
// failures.
void ITextObjIOS::Initialize(ngxcore::INxObj* object) {
    INxObjIOS::Initialize(object);
    pTextObj = dynamic_cast<ngxcore::ITextObj*>(getObject());
}

// The new wrapper is initialized with the copy, so its pTextObj points at the copy and edits
// through it do not go through this wrapper's object.
std::shared_ptr<INxObjIOS> ITextObjIOS::clone() { return CloneAsKind<ITextObjIOS>(pTextObj); }

// Without a text object p is left untouched, so a caller that reuses a record still sees its
// earlier values.
void ITextObjIOS::getProperty(TextPropertyIOS& p) {
    if (!pTextObj) return;
    ngxcore::_TextProperty r;
    pTextObj->GetProperties(r);
    p.readFrom(r);
}

// Sends a whole record, not a change: writeTo fills every field from p, defaults included. To
// alter one setting, read the record with getProperty, change the field and send it back.
void ITextObjIOS::setProperty(const TextPropertyIOS& p) {
    if (!pTextObj) return;
    ngxcore::_TextProperty r;
    p.writeTo(r);
    pTextObj->SetProperties(r);
}

void ITextObjIOS::getFontProperty(FontPropertyIOS& p) {
    if (!pTextObj) return;
    ngxcore::_FontProperty r;
    pTextObj->GetFontProperties(r);
    p.readFrom(r);
}

void ITextObjIOS::setFontProperty(const FontPropertyIOS& p) {
    if (!pTextObj) return;
    ngxcore::_FontProperty r;
    p.writeTo(r);
    pTextObj->SetFontProperties(r);
}

// Unlike the overload without a position, this one asks the engine for the font at a single
// character position.
void ITextObjIOS::getFontProperty(FontPropertyIOS& p, int64_t at) {
    if (!pTextObj) return;
    ngxcore::_FontProperty r;
    pTextObj->GetFontStatus(Low32(at), r);
    p.readFrom(r);
}

void ITextObjIOS::setFontName(const std::string& name) {
    if (pTextObj) pTextObj->SetFontName(ToEngineString(name));
}

void ITextObjIOS::setFontStyle(const std::string& style) {
    if (pTextObj) pTextObj->SetFontStyle(ToEngineString(style));
}

void ITextObjIOS::setFontStyle(bool bold, bool italic) {
    if (pTextObj) pTextObj->SetFontStyle(bold, italic);
}

void ITextObjIOS::setFontBold(bool bold) {
    if (pTextObj) pTextObj->SetFontBold(bold);
}

void ITextObjIOS::setFontItalic(bool italic) {
    if (pTextObj) pTextObj->SetFontItalic(italic);
}

void ITextObjIOS::setFontSize(int64_t size) {
    if (pTextObj) pTextObj->SetFontSize(Low32(size));
}

// The cast keeps the low 32 bits, so -1 arrives as 0xFFFFFFFF.
void ITextObjIOS::setFontColor(int64_t colour) {
    if (pTextObj) pTextObj->SetFontColor(static_cast<uint32_t>(colour));
}

// An effect that the check refuses leaves the text's present effect in place; it is not replaced
// by 0.
void ITextObjIOS::setFontEffect(int64_t effect) {
    if (pTextObj && FontPropertyIOS::IsKnownEffect(effect)) pTextObj->SetFontEffect(static_cast<int32_t>(effect));
}

void ITextObjIOS::setTextUnderLine(int64_t kind) {
    if (pTextObj) pTextObj->SetTextUnderLine(Low32(kind));
}

void ITextObjIOS::setTextStrikeout(int64_t kind) {
    if (pTextObj) pTextObj->SetTextStrikeout(Low32(kind));
}

void ITextObjIOS::setIsVertical(bool on) {
    if (pTextObj) pTextObj->SetTextVertical(on ? 1 : 0);
}

bool ITextObjIOS::isVertical() { return pTextObj && pTextObj->IsVertical() != 0; }

void ITextObjIOS::addText(const std::string& text) {
    if (pTextObj) pTextObj->AddText(ToEngineString(text), false);
}

// False covers both a wrapper without a text object and an engine call that answered false;
// callers cannot tell the two apart.
bool ITextObjIOS::deleteString(int64_t count) { return pTextObj && pTextObj->DeleteString(Low32(count), false); }

int64_t ITextObjIOS::getCharCount() { return pTextObj ? pTextObj->GetCharCount() : 0; }

// The stored string is a member of CTextObj, not reached through the interface, hence the cast. It
// gives null for a null pointer too, so one test covers both cases and the answer is then empty.
std::string ITextObjIOS::getStoredText() {
    auto* text = dynamic_cast<ngxcore::CTextObj*>(pTextObj);
    return text ? FromEngineUnits(text->m_strText) : std::string();
}

int64_t ITextObjIOS::getCaret() { return pTextObj ? pTextObj->GetCaret() : 0; }

void ITextObjIOS::setCaret(INxCanvasIOS& canvas, int64_t position) {
    if (pTextObj) pTextObj->SetCaret(canvas.GetCanvas(), Low32(position));
}

void ITextObjIOS::setInitOption(int64_t option) {
    // The insert kinds the engine knows: 3 places a text as 2 does.
    if (!pTextObj || option < 0 || option > 3) return;
    // Values outside 0 to 3 have already returned, so the last branch takes just 2 and 3.
    pTextObj->SetInitOption(option == 0 ? ngxcore::INSTEXT_NONE : option == 1 ? ngxcore::INSTEXT_6012 : ngxcore::INSTEXT_6016, false);
}

int64_t ITextObjIOS::getSelectionStart() { return pTextObj ? pTextObj->GetSelectionStart() : 0; }

void ITextObjIOS::setSelectionStart(int64_t position) {
    if (pTextObj) pTextObj->SetSelectionStart(Low32(position));
}

int64_t ITextObjIOS::getSelectionEnd() { return pTextObj ? pTextObj->GetSelectionEnd() : 0; }

void ITextObjIOS::setSelectionEnd(int64_t position) {
    if (pTextObj) pTextObj->SetSelectionEnd(Low32(position));
}

// The ends are passed on in the order given, without sorting, so a selection whose end lies before
// its start reaches the engine that way.
void ITextObjIOS::setSelection(int64_t start, int64_t end) {
    if (pTextObj) pTextObj->SetSelection(Low32(start), Low32(end));
}

void ITextObjIOS::setCurrentFlag() {
    if (pTextObj) pTextObj->SetCurrentFlag();
}

void ITextObjIOS::resetCurrentFlag() {
    if (pTextObj) pTextObj->ResetCurrentFlag();
}

bool ITextObjIOS::isCurrentText() { return pTextObj && pTextObj->IsCurrentText(); }

void ITextObjIOS::setCurrentFont(bool changePanel) {
    if (pTextObj) pTextObj->SetCurrentFont(changePanel);
}

void ITextObjIOS::setResizebyInput(bool on) {
    if (pTextObj) pTextObj->SetResizebyInput(on);
}

void ITextObjIOS::resizeBlock(bool changeFrame, bool recalculate, int64_t anchor) {
    if (pTextObj) pTextObj->ResizeBlock(changeFrame, recalculate, Low32(anchor));
}

// The engine takes the factor in ten-thousandths: 1.5 is sent as 15000. Rounding keeps a product
// that falls just under a whole number from losing a unit. Zero, negative and NaN factors fail the
// comparison and change nothing.
void ITextObjIOS::scaleTextSize(double factor) {
    if (pTextObj && factor > 0) pTextObj->ScaleTextSize(Low32(std::llround(factor * 10000)));
}

bool ITextObjIOS::getUndertermined() { return pTextObj && pTextObj->GetUndetermined(); }

void ITextObjIOS::setUndetermined(bool on) {
    if (pTextObj) pTextObj->SetUndetermined(on);
}

DRect ITextObjIOS::getInnerRect() { return pTextObj ? CPPRectToCGRect(pTextObj->GetInnerRect()) : DRect{}; }

bool ITextObjIOS::isCaretInNumbering(int64_t position) { return pTextObj && pTextObj->IsCaretInNumbering(Low32(position)); }

void ITextObjIOS::setNumbering(bool on) {
    if (pTextObj) pTextObj->SetNumbering(on);
}

// Going through uint32_t before widening prevents sign extension: a result with the bits
// 0x80000000 is answered as 2147483648, not as a negative number.
int64_t ITextObjIOS::isNumberingEnabled() {
    return pTextObj ? static_cast<uint32_t>(pTextObj->IsNumberingEnabled()) : 0;
}

// 0 is also the position before the first character, so it does not by itself show that the text
// object is missing.
int64_t ITextObjIOS::getCaretPos(INxCanvasIOS& canvas, const DPoint& point) {
    return pTextObj ? pTextObj->GetCaretPos(canvas.GetCanvas(), CGPointToCPPPoint(point)) : 0;
}

void ITextObjIOS::showCaret(INxCanvasIOS& canvas) {
    if (pTextObj) pTextObj->ShowCaret(canvas.GetCanvas());
}

void ITextObjIOS::drawSelect(INxCanvasIOS& canvas, int64_t start, int64_t end) {
    if (auto* text = dynamic_cast<ngxcore::CTextObj*>(pTextObj))
        text->DrawSelect(canvas.GetCanvas(), Low32(start), Low32(end));
}

// ReverseString takes the concrete canvas, so both casts must succeed; if either fails, the call
// does nothing.
void ITextObjIOS::reverseString(INxCanvasIOS& canvas, const DPoint& point) {
    auto* text = dynamic_cast<ngxcore::CTextObj*>(pTextObj);
    if (auto* engine = dynamic_cast<ngxcore::NxCanvas*>(canvas.GetCanvas()); text && engine)
        text->ReverseString(engine, CGPointToCPPPoint(point));
}

bool ITextObjIOS::isPointInNumbering(INxCanvasIOS& canvas, const DPoint& point) {
    auto* text = dynamic_cast<ngxcore::CTextObj*>(pTextObj);
    return text && text->IsPointInNumbering(canvas.GetCanvas(), CGPointToCPPPoint(point));
}

void ITextObjIOS::drawRubberBand(INxCanvasIOS& canvas) {
    if (auto* text = dynamic_cast<ngxcore::CTextObj*>(pTextObj)) text->DrawRubberBand(canvas.GetCanvas());
}

void ITextObjIOS::drawUnderLine(INxCanvasIOS& canvas, int64_t start, int64_t end, int64_t colour, int64_t width) {
    auto* text = dynamic_cast<ngxcore::CTextObj*>(pTextObj);
    if (auto* engine = dynamic_cast<ngxcore::NxCanvas*>(canvas.GetCanvas()); text && engine)
        text->DrawUnderLine(engine, Low32(start), Low32(end), static_cast<uint32_t>(colour), Low32(width));
}

// Takes no modifier keys; a caller that has shift or ctrl to pass uses the named moves generated
// below.
int64_t ITextObjIOS::moveCaret(INxCanvasIOS& canvas, int64_t key) {
    return pTextObj ? pTextObj->MoveCaret(canvas.GetCanvas(), Low32(key), false, false) : 0;
}

// Each use defines one method that passes the canvas and both modifiers to the engine method named
// second and returns its answer, or 0 without a text object.
#define NX_CARET_MOVE(name, engine)                                           \
    int64_t ITextObjIOS::name(INxCanvasIOS& canvas, bool shift, bool ctrl) {  \
        return pTextObj ? pTextObj->engine(canvas.GetCanvas(), shift, ctrl) : 0; \
    }
// The macro writes definitions only, so a further move also needs its declaration in the class.
NX_CARET_MOVE(moveCaretLeft, MoveCaretLeft)
NX_CARET_MOVE(moveCaretRight, MoveCaretRight)
NX_CARET_MOVE(moveCaretUp, MoveCaretUp)
NX_CARET_MOVE(moveCaretDown, MoveCaretDown)
NX_CARET_MOVE(moveCaretHome, MoveCaretHome)
NX_CARET_MOVE(moveCaretEnd, MoveCaretEnd)
#undef NX_CARET_MOVE

void ITextObjIOS::resetSelect(INxCanvasIOS& canvas) {
    if (pTextObj) pTextObj->ResetSelect(canvas.GetCanvas());
}
