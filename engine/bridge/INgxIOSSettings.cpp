/*
 * Passes document, printer, font, display and calendar settings between the caller's 64-bit and
 * UTF-8 style values and the engine document behind ngx_. Nearly every method takes the same path:
 * test ngx_, narrow or convert the arguments, make one engine call and convert its answer back. No
 * setting is cached here, so a getter asks the engine afresh each time. Without an engine document
 * the setters do nothing and the getters fall back to false, zero or empty values, which a caller
 * cannot tell from a real answer of the same value.
 */
#include "BridgeConversions.h"
#include "INgxIOS.h"
#include "INxCanvasIOS.h"
#include "fonts/objects/FontObj.h"

#include <array>

using namespace bridge;
using ngxcore::Low32;

// The result is never null: without an engine document the caller gets a sheet on which Initialize
// was not called.
std::shared_ptr<ILaySheetIOS> INgxIOS::getLaySheet() {
    auto sheet = std::make_shared<ILaySheetIOS>();
    if (ngx_) sheet->Initialize(ngx_->GetLaySheet());
    return sheet;
}

// Without a document both outputs keep what the caller put in them. With one, both are overwritten
// even when the engine answers false, so a false result alone does not tell whether they changed.
bool INgxIOS::getSheetRect(DRect& sheet, DRect& printable, bool fitting) {
    if (!ngx_) return false;
    ngxcore::tagRECT a{}, b{};
    const bool ok = ngx_->GetSheetRect(&a, &b, fitting);
    sheet = CPPRectToCGRect(a);
    printable = CPPRectToCGRect(b);
    return ok;
}

int64_t INgxIOS::getMediaId() { return ngx_ ? ngx_->getMediaId() : 0; }

void INgxIOS::setMediaId(int64_t id) {
    if (ngx_) ngx_->setMediaId(Low32(id));
}

std::string INgxIOS::getMediaName(bool inch) { return ngx_ ? FromEngineString(ngx_->getMediaName(inch)) : ""; }

std::vector<int64_t> INgxIOS::getCurrentPrinterMediaIdList() {
    if (!ngx_) return {};
    // One named list supplies both iterators below; they must come from the same list, which two
    // separate engine calls could not promise.
    const std::list<int32_t> ids = ngx_->getCurrentPrinterMediaIdList();
    // List iterators do not convert to int64_t, so the braces pick the range constructor, which
    // widens each id, and not a two-element list.
    return {ids.begin(), ids.end()};
}

void INgxIOS::setAuto(bool on) {
    if (ngx_) ngx_->SetAuto(on);
}

void INgxIOS::setAutoResize(bool on) {
    if (ngx_) ngx_->SetAutoResize(on);
}

bool INgxIOS::getAutoResize() { return ngx_ && ngx_->GetAutoResize(); }

bool INgxIOS::setOrientation(bool portrait) { return ngx_ && ngx_->SetOrientation(portrait); }

bool INgxIOS::changeLength(int64_t length) { return ngx_ && ngx_->ChangeLength(Low32(length)); }

bool INgxIOS::changeMargin(int64_t margin, bool across) { return ngx_ && ngx_->ChangeMargin(Low32(margin), across); }

// The engine takes a 32-bit printer id, so just the low half of printerId arrives: 0x100000001
// would come through as 1.
void INgxIOS::changePrinter(const std::string& printerName, int64_t printerId) {
    if (ngx_) ngx_->changePrinter(ToEngineBytes(printerName), static_cast<uint32_t>(printerId));
}

std::string INgxIOS::getCurrentPrinterName() { return ngx_ ? FromEngineString(ngx_->getCurrentPrinterName()) : ""; }

std::string INgxIOS::getCurrentDriverName() { return ngx_ ? FromEngineString(ngx_->getCurrentDriverName()) : ""; }

int64_t INgxIOS::getCurrentPrinterDpi() { return ngx_ ? ngx_->getCurrentPrinterDPI() : 0; }

std::vector<DSize> INgxIOS::getCurrentPrinterResolutionList() {
    std::vector<DSize> out;
    if (!ngx_) return out;
    for (const ngxcore::tagSIZE& s : ngx_->getCurrentPrinterResolutionList()) out.push_back(CPPSizeToCGSize(s));
    return out;
}

// The braces make the compiler refuse any conversion to int64_t that could lose part of the id.
int64_t INgxIOS::getStoredPrinterId() { return ngx_ ? int64_t{ngx_->GetStoredPrinterID()} : 0; }

std::vector<std::string> INgxIOS::getFontList(bool withSymbols) {
    std::vector<std::u16string> list;
    if (ngx_) ngx_->GetFontList(list, withSymbols);
    return FromEngineStrings(list);
}

std::vector<std::string> INgxIOS::getFontStyleList(const std::string& fontName) {
    std::vector<std::u16string> list;
    if (ngx_) ngx_->GetFontStyleList(ToEngineUnits(fontName), list);
    return FromEngineStrings(list);
}

std::vector<std::string> INgxIOS::getSymbolFont() {
    std::vector<std::u16string> list;
    if (ngx_) ngx_->GetSymbolFont(list);
    return FromEngineStrings(list);
}

std::string INgxIOS::getDefaultFontSB() { return ngx_ ? FromEngineString(ngx_->GetDefaultFontSB()) : ""; }

void INgxIOS::setDefaultFontSB(const std::string& name) {
    if (!ngx_) return;
    // The default goes to the font panel, which the first object with a
    // font makes. A document whose making made none (a program linked
    // without the background's pattern) had no panel yet: the choice was
    // dropped, and its first texts took the starting face while those of
    // every later document took the chosen one.
    ngxcore::CFontObj::GetFontPanel();
    ngx_->SetDefaultFontSB(ToEngineString(name));
}

std::string INgxIOS::getDefaultFontMB() { return ngx_ ? FromEngineString(ngx_->GetDefaultFontMB()) : ""; }

void INgxIOS::setDefaultFontMB(const std::string& name) {
    if (!ngx_) return;
    ngxcore::CFontObj::GetFontPanel();  // as for the single-byte default
    ngx_->SetDefaultFontMB(ToEngineString(name));
}

bool INgxIOS::getMonoMode() { return ngx_ && ngx_->GetMonoMode(); }

void INgxIOS::setMonoMode(bool on) {
    if (ngx_) ngx_->SetMonoMode(on);
}

// Answers 1 to 3 as they are and folds every other engine mode into 0, so 4 and -1 both read as 0.
int64_t INgxIOS::getShowMode() {
    if (!ngx_) return 0;
    const int32_t mode = ngx_->GetShowMode();
    return mode >= 1 && mode <= 3 ? mode : 0;
}

// The range is tested on the full 64-bit value before the cast, so 0x100000001 is ignored instead
// of being taken for mode 1.
void INgxIOS::setShowMode(int64_t mode) {
    if (ngx_ && mode >= 0 && mode <= 3) ngx_->SetShowMode(static_cast<ngxcore::enumShowMode>(mode));
}

int64_t INgxIOS::getPrintColorSetID() { return ngx_ ? ngx_->GetPrintColorSetID() : 0; }

// The engine keeps the id in one byte, so ids have to lie within 0 to 255.
void INgxIOS::setPrintColorSetID(int64_t id) {
    if (ngx_) ngx_->SetPrintColorSetID(static_cast<uint8_t>(id));
}

DSize INgxIOS::getHandleSize() { return ngx_ ? CPPSizeToCGSize(ngx_->GetHandleSize()) : DSize{}; }

void INgxIOS::setHandleSize(const DSize& size) {
    if (ngx_) ngx_->SetHandleSize(CGSizeToCPPSize(size));
}

// The colours keep their low 32 bits, so one that arrives sign-extended still has the right
// pattern: -1 becomes 0xFFFFFFFF.
void INgxIOS::setHandleStyle(bool circle, int64_t width, int64_t frameColor, int64_t brushColor,
                             int64_t frameColorEx, int64_t brushColorEx, bool hide, bool hideEx) {
    if (!ngx_) return;
    ngx_->SetHandleStyle(circle, Low32(width), static_cast<uint32_t>(frameColor), static_cast<uint32_t>(brushColor),
                         static_cast<uint32_t>(frameColorEx), static_cast<uint32_t>(brushColorEx), hide, hideEx);
}

void INgxIOS::setObjectFrameStyle(int64_t style, int64_t width, int64_t colour) {
    if (ngx_) ngx_->SetObjectFrameStyle(static_cast<uint32_t>(style), Low32(width), static_cast<uint32_t>(colour));
}

void INgxIOS::drawTexture(INxCanvasIOS& canvas, const DRect& rect, int64_t number, bool mono) {
    if (!ngx_ || !canvas.GetCanvas()) return;
    // The engine works on this converted copy, so nothing it does to r can reach the caller's
    // rectangle.
    ngxcore::tagRECT r = CGRectToCPPRect(rect);
    ngx_->DrawTexture(canvas.GetCanvas(), r, Low32(number), mono);
}

void INgxIOS::drawPattern(INxCanvasIOS& canvas, const DRect& rect, int64_t number, bool mono) {
    if (!ngx_ || !canvas.GetCanvas()) return;
    ngxcore::tagRECT r = CGRectToCPPRect(rect);
    ngx_->DrawPattern(canvas.GetCanvas(), r, Low32(number), mono);
}

namespace {

// Months count from 1. The test runs on the unsigned 64-bit value before it is narrowed, so 0, 13
// and a negative number turned unsigned are all refused.
bool IsMonth(uint64_t month) { return month >= 1 && month <= 12; }

}  // namespace

void INgxIOS::setCalendarHoliday(uint64_t month, const std::vector<bool>& days) {
    if (!ngx_ || !IsMonth(month)) return;
    // A std::vector<bool> has no plain bool array to hand over, so the flags are copied one by
    // one. A list of 28 leaves the last three false, and entries past 31 are dropped.
    bool flags[31] = {};
    for (size_t i = 0; i < 31 && i < days.size(); ++i) flags[i] = days[i];
    ngx_->SetCalendarHoliday(static_cast<uint32_t>(month), flags);
}

// The answer has 31 entries whatever the month's length, all false when there is no document or
// the month is out of range.
std::vector<bool> INgxIOS::getCalendarHoliday(uint64_t month) {
    bool flags[31] = {};
    if (ngx_ && IsMonth(month)) ngx_->GetCalendarHoliday(static_cast<uint32_t>(month), flags);
    return std::vector<bool>(std::begin(flags), std::end(flags));
}
