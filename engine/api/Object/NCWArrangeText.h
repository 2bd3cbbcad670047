#pragma once
// A text laid along a guide shape. Every accepted write re-reads both records
// and marks the document modified.
#include "ArrangePropertyIOS.h"
#include "FontPropertyIOS.h"
#include "IArrangeObjIOS.h"
#include "NCWArrangeEnums.h"
#include "NCWFontProperty.h"
#include "NCWObject.h"

#include <string>

class NCWArrangeText : public NCWObject, public NCWFontProperty {
public:
    NCWArrangeText(std::shared_ptr<IArrangeObjIOS> iObj, std::shared_ptr<INgxIOS> iNgx);

    std::string className() const override { return "TVNGXWrapperMac.NCWArrangeText"; }
    const std::shared_ptr<IArrangeObjIOS>& iArrangeObj() const { return iArrangeObj_; }

    // The font size bounds are this object's own; setting them sends nothing.
    int64_t MAX_FONT_SIZE() const override { return maxFontSize_; }
    void setMAX_FONT_SIZE(int64_t size) { maxFontSize_ = size; }
    int64_t MIN_FONT_SIZE() const override { return minFontSize_; }
    void setMIN_FONT_SIZE(int64_t size) { minFontSize_ = size; }
    const FontPropertyIOS& fontProperty() const override { return fontProperty_; }
    // Replaces the cached record only; the next refresh fills it.
    void setFontProperty(const FontPropertyIOS& record) { fontProperty_ = record; }
    INgxIOS* fontDocument() const override { return iNgx_.get(); }
    void updateFontProperty() override;
    void updateFramePosition() override { updatePosition(); }
    NCWObject* effectObject() override { return this; }

    std::string text() const { return arrangeProperty_.textData; }
    void setText(const std::string& text);
    NCWArrangeCategory category() const;
    void setCategory(NCWArrangeCategory category);
    NCWArrangeOrient orient() const;
    void setOrient(NCWArrangeOrient orient);
    NCWArrangeHorizontalAlign horizontalAlign() const;
    void setHorizontalAlign(NCWArrangeHorizontalAlign align);
    NCWArrangeVerticalAlign verticalAlign() const;
    void setVerticalAlign(NCWArrangeVerticalAlign align);
    bool direction() const { return arrangeProperty_.direction; }
    void setDirection(bool reverse);
    int64_t charWidth() const { return arrangeProperty_.charWidth; }
    void setCharWidth(int64_t percent);
    int64_t charGap() const { return arrangeProperty_.charGap; }
    void setCharGap(int64_t gap);
    // Degrees 0 to 360 on a circle, else 0 to 100 percent of the guide, by
    // the category cached at the time of the write.
    int64_t startAngle() const { return arrangeProperty_.startAngle; }
    void setStartAngle(int64_t value);
    int64_t endAngle() const { return arrangeProperty_.endAngle; }
    void setEndAngle(int64_t value);
    int64_t offsetFromBaseLine() const { return arrangeProperty_.offsetFromBaseline; }
    void setOffsetFromBaseLine(int64_t offset);
    bool fixRate() const { return arrangeProperty_.fixRate; }
    void setFixRate(bool on);

    void updateProperties() override;

private:
    void write();
    bool angleAccepted(int64_t value) const;

    int64_t maxFontSize_ = 144;
    int64_t minFontSize_ = 1;
    std::shared_ptr<IArrangeObjIOS> iArrangeObj_;
    ArrangePropertyIOS arrangeProperty_;
    FontPropertyIOS fontProperty_;
};
