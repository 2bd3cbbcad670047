#pragma once
// A text object: the object's records plus its font and paragraph records.
#include "FontPropertyIOS.h"
#include "ITextObjIOS.h"
#include "NCWObject.h"
#include "TextPropertyIOS.h"

class NCWText : public NCWObject {
public:
    NCWText(std::shared_ptr<ITextObjIOS> iTextObj, std::shared_ptr<INgxIOS> iNgx);

    std::string className() const override { return "TVNGXWrapperMac.NCWText"; }
    const std::shared_ptr<ITextObjIOS>& iTextObj() const { return iTextObj_; }
    const FontPropertyIOS& fontProperty() const { return fontProperty_; }
    const TextPropertyIOS& textProperty() const { return textProperty_; }

    std::string text() const { return iTextObj_ ? iTextObj_->getText() : std::string(); }
    void setText(const std::string& text);

    void updateProperties() override;

private:
    void readOwnRecords();

    std::shared_ptr<ITextObjIOS> iTextObj_;
    FontPropertyIOS fontProperty_;
    TextPropertyIOS textProperty_;
};
