#include "NCWText.h"

NCWText::NCWText(std::shared_ptr<ITextObjIOS> iTextObj, std::shared_ptr<INgxIOS> iNgx)
    : NCWObject(iTextObj, std::move(iNgx)), iTextObj_(std::move(iTextObj)) {
    readOwnRecords();
}

void NCWText::readOwnRecords() {
    if (!iTextObj_) return;
    iTextObj_->getFontProperty(fontProperty_);
    iTextObj_->getProperty(textProperty_);
}

void NCWText::updateProperties() {
    NCWObject::updateProperties();
    readOwnRecords();
}

void NCWText::setText(const std::string& text) {
    if (!iTextObj_) return;
    iTextObj_->setText(text);
    updateProperties();
}
