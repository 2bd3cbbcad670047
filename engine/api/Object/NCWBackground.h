#pragma once
// The page background: a repeated pattern of a text or an image. A new one is
// made on every read of the object manager's background, each with its own
// cached records; every accepted write sends the whole background and takes
// fresh records back.
#include "BackgroundPropertyIOS.h"
#include "BitmapPropertyIOS.h"
#include "IBkgrObjIOS.h"
#include "NCWFontProperty.h"
#include "NCWObject.h"

#include <memory>
#include <string>

class NCWBackground : public NCWObject, public NCWFontProperty {
public:
    NCWBackground(std::shared_ptr<IBkgrObjIOS> iObj, std::shared_ptr<INgxIOS> iNgx);

    std::string className() const override { return "TVNGXWrapperMac.NCWBackground"; }
    const std::shared_ptr<IBkgrObjIOS>& iBkgrObj() const { return iBkgrObj_; }

    const FontPropertyIOS& fontProperty() const override { return *fontProperty_; }
    // The record itself: after the next accepted write it is no longer this
    // object's, which holds the one read back.
    const std::shared_ptr<FontPropertyIOS>& fontPropertyRecord() const { return fontProperty_; }
    void setFontProperty(std::shared_ptr<FontPropertyIOS> record) {
        if (record) fontProperty_ = std::move(record);
    }
    INgxIOS* fontDocument() const override { return iNgx_.get(); }
    void updateFontProperty() override { reflectPropertyModification(); }
    void updateFramePosition() override { updatePosition(); }

    std::string text() const { return patternProperty_->text; }
    void setText(const std::string& text);
    std::string imageName() const { return patternProperty_->imageName; }
    void setImageName(const std::string& name);
    const ByteBuffer& bitmapData() const { return patternProperty_->pImageData; }
    // Only bytes that decode to an image of non-zero size, and differ from
    // those held, are taken.
    void setBitmapData(const ByteBuffer& bytes);
    int64_t patternAngle() const { return patternProperty_->patternAngle; }
    void setPatternAngle(int64_t degrees);
    int64_t colorDepth() const { return patternProperty_->colorDepth; }
    void setColorDepth(int64_t depth);
    int64_t lineSpace() const { return patternProperty_->lineSpace; }
    void setLineSpace(int64_t space);
    int64_t offset() const { return patternProperty_->offset; }
    void setOffset(int64_t offset);
    int64_t charSpace() const { return patternProperty_->charSpace; }
    void setCharSpace(int64_t space);
    int64_t columnSpace() const { return patternProperty_->columnSpace; }
    void setColumnSpace(int64_t space);
    bool vertical() const { return patternProperty_->vertical; }
    void setVertical(bool on);
    bool seamless() const { return patternProperty_->seamless; }
    void setSeamless(bool on);
    bool watermark() const { return patternProperty_->watermark; }
    void setWatermark(bool on);

    // The pen of a background stays white.
    void resetColor() override;
    void updateProperties() override;
    void reflectPropertyModification();

private:
    void refresh();

    std::shared_ptr<IBkgrObjIOS> iBkgrObj_;
    std::shared_ptr<FontPropertyIOS> fontProperty_ = std::make_shared<FontPropertyIOS>();
    std::shared_ptr<UserPatternPropertyIOS> patternProperty_ = std::make_shared<UserPatternPropertyIOS>();
};
