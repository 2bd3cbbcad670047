/*
 * Forwards reads and changes of a document's paper to the engine, fetching the sheet afresh on
 * each call instead of holding one. The getters never answer from paperProperty_, which only
 * records what was set. The setters that can refuse do so before touching the engine, so a refused
 * request leaves paper and record as they were. Changing the medium can also switch off auto
 * length, move the margins and reposition objects, so the order inside setMedia matters.
 */
#include "NCWPaper.h"

#include "NCWPrinter.h"
#include "RefusalMessage.h"

#include <cmath>

namespace {

constexpr const char* kInvalidMedia = "MediaId did NOT update because of invalid value";

// With no sheet from the engine, callers get a default-constructed one, so none of them has to
// test for null.
ILaySheetIOS Sheet(INgxIOS& ngx) {
    std::shared_ptr<ILaySheetIOS> sheet = ngx.getLaySheet();
    return sheet ? *sheet : ILaySheetIOS();
}

}  // namespace

std::optional<int64_t> NCWPaper::normalizeValue(double value) {
    if (std::isnan(value)) return std::nullopt;
    // The range tests come before the cast because converting a double that does not fit the
    // integer type is undefined behaviour.
    if (value > 2147483647.0) return static_cast<int64_t>(720 * 393.7007874015748);
    if (value < -2147483648.0) return 0;
    return static_cast<int64_t>(std::floor(value));
}

DRect NCWPaper::getRealSheetRect() {
    DRect sheet, printable;
    iNgx_->getSheetRect(sheet, printable, true);
    return sheet;
}

DRect NCWPaper::printRect() {
    DRect sheet, printable;
    iNgx_->getSheetRect(sheet, printable, true);
    return printable;
}

DRect NCWPaper::sheetRect() {
    DRect rect;
    Sheet(*iNgx_).getSheetRect(rect);
    return rect;
}

DRect NCWPaper::sheetRectMin() {
    DRect smallest, largest;
    Sheet(*iNgx_).getSheetMinMax(smallest, largest);
    return smallest;
}

DRect NCWPaper::sheetRectMax() {
    DRect smallest, largest;
    Sheet(*iNgx_).getSheetMinMax(smallest, largest);
    return largest;
}

// The medium id is looked up within the series of the current printer. An unknown driver name or
// an id with no match falls back to NX_12mm, and isDiecutPaper() then answers for that fallback.
NCWMedia NCWPaper::media() {
    std::optional<NCWPrinter> printer = NCWPrinter::init(iNgx_->getCurrentDriverName());
    if (!printer) return NCWMedia::NX_12mm;
    std::optional<NCWMedia> medium = NCWMedia::init(printer->printerType(), iNgx_->getMediaId(), true);
    return medium ? *medium : NCWMedia(NCWMedia::NX_12mm);
}

void NCWPaper::setMedia(NCWMedia medium) {
    bool offered = false;
    for (int64_t id : iNgx_->getCurrentPrinterMediaIdList())
        if (static_cast<int32_t>(id) == medium.mediaID()) {
            offered = true;
            break;
        }
    // Both tests must hold: the current printer lists the id, and the medium belongs to the same
    // series as the present one.
    if (!offered || !(media().printerType() == medium.printerType())) {
        ReportRefusal(kInvalidMedia);
        return;
    }
    ILaySheetIOS sheet = Sheet(*iNgx_);
    // Taken before the medium changes, since the minimum margins may differ afterwards. Left and
    // top margins that sat at the old minimum follow to the new one; margins set wider are left to
    // the engine.
    bool atMinimum = sheet.getMargin(0) == sheet.getMarginMin(0) && sheet.getMargin(1) == sheet.getMarginMin(1);
    paperProperty_.mediaId = medium.mediaID();
    iNgx_->setMediaId(medium.mediaID());
    // Goes straight to the engine because setAutoLength() refuses once the paper is diecut.
    if (media().isDiecut()) iNgx_->setAuto(false);
    if (atMinimum) setMargin(marginMin());
    if (layoutMediator_) layoutMediator_->updateObjectPosition();
}

// The length runs along the sheet's height in portrait and along its width in landscape.
double NCWPaper::paperLength() {
    DRect sheet = getRealSheetRect();
    return Sheet(*iNgx_).isPortrait() ? sheet.size.height : sheet.size.width;
}

void NCWPaper::setPaperLength(double length) {
    if (isDiecutPaper()) {
        ReportRefusal("Diecut paper can Not change paper length");
        return;
    }
    if (Sheet(*iNgx_).isAuto()) {
        ReportRefusal("paperLenght cannot be update because autolength is enable");
        return;
    }
    std::optional<int64_t> whole = normalizeValue(length);
    if (!whole) {
        ReportRefusal("paperLength did NOT update because of invalid value");
        return;
    }
    iNgx_->changeLength(*whole);
    // The record takes the length the engine reports after the change, not the requested one.
    paperProperty_.paperLength = static_cast<int64_t>(std::trunc(paperLength()));
}

bool NCWPaper::autoLength() { return Sheet(*iNgx_).isAuto(); }

void NCWPaper::setAutoLength(bool on) {
    if (isDiecutPaper()) {
        ReportRefusal("Diecut paper can Not change auto length");
        return;
    }
    paperProperty_.autoLength = on;
    iNgx_->setAuto(on);
}

NCWColor NCWPaper::paperColor() { return NCWColor::init(Sheet(*iNgx_).getDrawMonoPaperColor()); }
NCWColor NCWPaper::paperInk() { return NCWColor::init(Sheet(*iNgx_).getDrawMonoInkColor()); }

void NCWPaper::setMonoColor(const NCWColor& rgbPaper, const NCWColor& rgbInk) {
    Sheet(*iNgx_).setMonoColor(rgbPaper.colorValue(), rgbInk.colorValue());
}

DPoint NCWPaper::margin() {
    ILaySheetIOS sheet = Sheet(*iNgx_);
    return {sheet.getMargin(0), sheet.getMargin(1)};
}

void NCWPaper::setMargin(const DPoint& margin) {
    // Both values are checked before either is written, so a NaN in y cannot leave only x changed.
    std::optional<int64_t> x = normalizeValue(margin.x), y = normalizeValue(margin.y);
    if (!x || !y) {
        ReportRefusal("margin did NOT update because of invalid value");
        return;
    }
    bool portrait = Sheet(*iNgx_).isPortrait();
    // The flag passed for x is the opposite of the one for y, and the two swap with the
    // orientation: true for x in portrait, true for y in landscape.
    iNgx_->changeMargin(*x, portrait);
    iNgx_->changeMargin(*y, !portrait);
    // Fetched again after the changes so that the record holds the resulting margins, in the index
    // order left, top, right, bottom.
    ILaySheetIOS sheet = Sheet(*iNgx_);
    // The margin record is held by shared pointer, so copies of the property object see this
    // update too.
    NCWPaperMargin& kept = *paperProperty_.margin;
    kept.left = static_cast<int64_t>(sheet.getMargin(0));
    kept.top = static_cast<int64_t>(sheet.getMargin(1));
    kept.right = static_cast<int64_t>(sheet.getMargin(2));
    kept.bottom = static_cast<int64_t>(sheet.getMargin(3));
}

DPoint NCWPaper::marginMin() {
    ILaySheetIOS sheet = Sheet(*iNgx_);
    return {sheet.getMarginMin(0), sheet.getMarginMin(1)};
}

DPoint NCWPaper::marginMax() {
    ILaySheetIOS sheet = Sheet(*iNgx_);
    return {sheet.getMarginMax(0), sheet.getMarginMax(1)};
}

NCWPaperOrientation NCWPaper::orientation() {
    return Sheet(*iNgx_).isPortrait() ? NCWPaperOrientation::Portrait : NCWPaperOrientation::Landscape;
}

void NCWPaper::setOrientation(NCWPaperOrientation orientation) {
    iNgx_->setOrientation(orientation == NCWPaperOrientation::Portrait);
    paperProperty_.orientation = orientation;
}

DSize NCWPaper::resolution() { return Sheet(*iNgx_).getPrinterResolution(); }

void NCWPaper::setResolution(const DSize& resolution) {
    Sheet(*iNgx_).setPrinterResolution(resolution);
    iNgx_->updatePage();
}
