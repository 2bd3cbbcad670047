/*
 * Holds the page background as a cached pattern record and the font record that belongs to it. A
 * setter edits the cache and calls reflectPropertyModification, which sends drawing, pattern and
 * font together and then replaces both cached pointers with the ones read back. A refused value
 * leaves the cache as it was and sends nothing.
 */
#include "NCWBackground.h"

#include "RefusalMessage.h"
#include "image/DecodedImage.h"

NCWBackground::NCWBackground(std::shared_ptr<IBkgrObjIOS> iObj, std::shared_ptr<INgxIOS> iNgx)
    : NCWObject(iObj, std::move(iNgx)), iBkgrObj_(std::move(iObj)) {
    // Looking at the background is no change to the document: the records are
    // read without the refresh that would mark it modified.
    refresh();
}

// Afterwards fontProperty_ points at the same object as the font inside patternProperty_, until
// setFontProperty puts another in its place.
void NCWBackground::refresh() {
    if (!iBkgrObj_) return;
    BackgroundPropertyIOS record;
    iBkgrObj_->getProperty(record);
    patternProperty_ = record.userPatternProperty;
    fontProperty_ = patternProperty_->fontProperty;
}

void NCWBackground::updateProperties() {
    NCWObject::updateProperties();
    refresh();
}

void NCWBackground::reflectPropertyModification() {
    if (!iBkgrObj_) return;
    BackgroundPropertyIOS record;
    // The background is sent as one record, so the base's draw settings go along, as a copy
    // separate from drawProperty_.
    record.drawProperty = std::make_shared<DrawPropertyIOS>(drawProperty_);
    // setFontProperty replaces only fontProperty_, so the pattern has to be pointed at it before
    // sending; otherwise the previous font would go out.
    patternProperty_->fontProperty = fontProperty_;
    record.userPatternProperty = patternProperty_;
    iBkgrObj_->setProperty(record);
    updateProperties();
}

void NCWBackground::setText(const std::string& text) {
    patternProperty_->text = text;
    reflectPropertyModification();
}

void NCWBackground::setImageName(const std::string& name) {
    patternProperty_->imageName = name;
    reflectPropertyModification();
}

void NCWBackground::setBitmapData(const ByteBuffer& bytes) {
    ngxcore::DecodedImage decoded;
    // The null test must come first, as the later ones look into the buffer. Decoding serves only
    // to check the image and its size; the bytes are stored still encoded.
    if (!bytes || bytes->empty() || !ngxcore::DecodeImageData(bytes->data(), bytes->size(), decoded) ||
        decoded.width <= 0 || decoded.height <= 0) {
        ReportRefusal("bitmapData did NOT update because of Invalid value");
        return;
    }
    // Compares contents and not pointers, so a different buffer with equal bytes is refused as
    // well.
    if (patternProperty_->pImageData && *patternProperty_->pImageData == *bytes) {
        ReportRefusal("bitmapData did NOT update because of Same value");
        return;
    }
    patternProperty_->pImageData = bytes;
    reflectPropertyModification();
}

// 360 is refused, being the same direction as 0.
void NCWBackground::setPatternAngle(int64_t degrees) {
    if (!AcceptedInRange(degrees, 0, 359, "patternAngle did NOT update because of Invalid value")) return;
    patternProperty_->patternAngle = degrees;
    reflectPropertyModification();
}

void NCWBackground::setColorDepth(int64_t depth) {
    if (!AcceptedInRange(depth, 0, 100, "colorDepth did NOT update because of Invalid value")) return;
    patternProperty_->colorDepth = depth;
    reflectPropertyModification();
}

void NCWBackground::setLineSpace(int64_t space) {
    patternProperty_->lineSpace = space;
    reflectPropertyModification();
}

void NCWBackground::setOffset(int64_t offset) {
    patternProperty_->offset = offset;
    reflectPropertyModification();
}

void NCWBackground::setCharSpace(int64_t space) {
    patternProperty_->charSpace = space;
    reflectPropertyModification();
}

void NCWBackground::setColumnSpace(int64_t space) {
    patternProperty_->columnSpace = space;
    reflectPropertyModification();
}

void NCWBackground::setVertical(bool on) {
    patternProperty_->vertical = on;
    reflectPropertyModification();
}

void NCWBackground::setSeamless(bool on) {
    patternProperty_->seamless = on;
    reflectPropertyModification();
}

void NCWBackground::setWatermark(bool on) {
    patternProperty_->watermark = on;
    reflectPropertyModification();
}

void NCWBackground::resetColor() {
    NCWObject::resetColor();
    if (!iNxObj_) return;
    // Set after the base's reset, so white replaces whatever pen that left.
    colorProperty_.rgbPen = NCWColor::named(NCWColor::WHITE).colorValue();
    // Colours go through the general object interface and are not in the record that
    // reflectPropertyModification builds, hence the separate send and refresh.
    iNxObj_->setColorProperty(colorProperty_);
    updateProperties();
}
