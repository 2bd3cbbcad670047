/*
 * Edits a text on a guide shape through two cached records, one for the arrangement and one for
 * the font. A setter changes its field in the cache, then write sends the whole arrangement record
 * and reads both records back, so the getters show what the engine kept. Setters that check a
 * range refuse before they touch the cache.
 */
#include "NCWArrangeText.h"

#include "RefusalMessage.h"

// The base is initialised before the member, so it gets its copy of iObj before the pointer is
// moved away.
NCWArrangeText::NCWArrangeText(std::shared_ptr<IArrangeObjIOS> iObj, std::shared_ptr<INgxIOS> iNgx)
    : NCWObject(iObj, std::move(iNgx)), iArrangeObj_(std::move(iObj)) {
    // With no engine object both records keep their initial values, and later setters change the
    // cache alone.
    if (!iArrangeObj_) return;
    // The object takes its own settings back, which puts them within its
    // limits; this changes nothing the user made, so the flag stays.
    iArrangeObj_->getProperty(arrangeProperty_);
    iArrangeObj_->setProperty(arrangeProperty_);
    iArrangeObj_->getFontProperty(fontProperty_);
}

void NCWArrangeText::updateProperties() {
    NCWObject::updateProperties();
    if (!iArrangeObj_) return;
    iArrangeObj_->getFontProperty(fontProperty_);
    iArrangeObj_->getProperty(arrangeProperty_);
}

// Sends the font record only. The refresh then reads both records again, so an arrangement field
// changed in the cache but not yet written would be lost.
void NCWArrangeText::updateFontProperty() {
    if (iArrangeObj_) iArrangeObj_->setFontProperty(fontProperty_);
    updateProperties();
}

// The record goes out whole, so each setter also sends the other fields as they were last read.
void NCWArrangeText::write() {
    if (iArrangeObj_) iArrangeObj_->setProperty(arrangeProperty_);
    updateProperties();
}

void NCWArrangeText::setText(const std::string& text) {
    arrangeProperty_.textData = text;
    write();
}

NCWArrangeCategory NCWArrangeText::category() const {
    return NCWArrangeCategory::init(arrangeProperty_.category).value_or(NCWArrangeCategory::Line);
}

void NCWArrangeText::setCategory(NCWArrangeCategory category) {
    arrangeProperty_.category = category.rawValue();
    write();
}

NCWArrangeOrient NCWArrangeText::orient() const {
    return NCWArrangeOrient::init(arrangeProperty_.orient).value_or(NCWArrangeOrient::Online);
}

void NCWArrangeText::setOrient(NCWArrangeOrient orient) {
    arrangeProperty_.orient = orient.rawValue();
    write();
}

NCWArrangeHorizontalAlign NCWArrangeText::horizontalAlign() const {
    return NCWArrangeHorizontalAlign::init(arrangeProperty_.HAlign).value_or(NCWArrangeHorizontalAlign::Left);
}

void NCWArrangeText::setHorizontalAlign(NCWArrangeHorizontalAlign align) {
    arrangeProperty_.HAlign = align.rawValue();
    write();
}

NCWArrangeVerticalAlign NCWArrangeText::verticalAlign() const {
    return NCWArrangeVerticalAlign::init(arrangeProperty_.VAlign).value_or(NCWArrangeVerticalAlign::Top);
}

void NCWArrangeText::setVerticalAlign(NCWArrangeVerticalAlign align) {
    arrangeProperty_.VAlign = align.rawValue();
    write();
}

void NCWArrangeText::setDirection(bool reverse) {
    arrangeProperty_.direction = reverse;
    write();
}

void NCWArrangeText::setCharWidth(int64_t percent) {
    if (!AcceptedInRange(percent, 10, 100, "charWidth did NOT update because of invalid value")) return;
    arrangeProperty_.charWidth = percent;
    write();
}

void NCWArrangeText::setCharGap(int64_t gap) {
    if (!AcceptedInRange(gap, 0, 100, "charGap did NOT update because of invalid value")) return;
    arrangeProperty_.charGap = gap;
    write();
}

// Both bounds are inclusive and follow the cached category: 270 passes on a Circle but is refused
// on a Line. A stored category that matches no case counts as Line, so its limit is 100. Set the
// category before the angles it is to govern.
bool NCWArrangeText::angleAccepted(int64_t value) const {
    const int64_t limit = category() == NCWArrangeCategory::Circle ? 360 : 100;
    return value >= 0 && value <= limit;
}

void NCWArrangeText::setStartAngle(int64_t value) {
    if (!angleAccepted(value)) {
        ReportRefusal("startAngle did NOT update because of invalid value");
        return;
    }
    arrangeProperty_.startAngle = value;
    write();
}

void NCWArrangeText::setEndAngle(int64_t value) {
    if (!angleAccepted(value)) {
        ReportRefusal("endAngle did NOT update because of invalid value");
        return;
    }
    arrangeProperty_.endAngle = value;
    write();
}

void NCWArrangeText::setOffsetFromBaseLine(int64_t offset) {
    if (!AcceptedInRange(offset, 0, 100, "offsetFromBaseLine did NOT update because of invalid value"))
        return;
    arrangeProperty_.offsetFromBaseline = offset;
    write();
}

void NCWArrangeText::setFixRate(bool on) {
    arrangeProperty_.fixRate = on;
    write();
}
