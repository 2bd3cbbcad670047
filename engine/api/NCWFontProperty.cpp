/*
 * Writes font settings into the adopter's cached record and then calls updateFontProperty, so the
 * record must hold the new value before that call. Name and size are checked first, and a refused
 * value leaves the record as it was. Effect 7 is split on writing into effect 4 plus a pattern
 * fill on the object, and fontEffect joins the two again on reading.
 */
#include "NCWFontProperty.h"

#include "INgxIOS.h"
#include "Object/NCWObject.h"
#include "RefusalMessage.h"
#include "base/StringU16.h"
#include "base/TextEncoding.h"

void NCWFontProperty::setFontName(const std::string& name) {
    INgxIOS* doc = fontDocument();
    if (!doc) {
        ReportRefusal("FontNameList is NOT found");
        return;
    }
    // Both names are normalized before comparison, so spellings that normalize alike match. The
    // record keeps the caller's spelling, not the list's.
    const std::u16string wanted = ngxcore::strNormalize(ngxcore::u8ToU16string(name.c_str()));
    for (const std::string& face : doc->getFontList(false))
        if (ngxcore::strNormalize(ngxcore::u8ToU16string(face.c_str())) == wanted) {
            record().fontName = name;
            updateFontProperty();
            return;
        }
    ReportRefusal("FontName did NOT update because of invalid value");
}

void NCWFontProperty::setBold(bool on) {
    // A style name set earlier does not survive a bold or italic change, while setFontStyle leaves
    // both flags alone.
    record().fontStyle.clear();
    record().bBold = on;
    updateFontProperty();
}

void NCWFontProperty::setItalic(bool on) {
    record().fontStyle.clear();
    record().bItalic = on;
    updateFontProperty();
}

void NCWFontProperty::setFontStyle(const std::string& style) {
    record().fontStyle = style;
    updateFontProperty();
}

void NCWFontProperty::setFontSize(int64_t points) {
    if (points < MIN_FONT_SIZE() || points > MAX_FONT_SIZE()) {
        ReportRefusal("FontSize did NOT update because of invalid value");
        return;
    }
    // The record holds tenths of a point: 12 is stored as 120, and fontSize divides by 10.
    record().fontSize = points * 10;
    updateFontProperty();
    updateFramePosition();
}

void NCWFontProperty::setStrikeoutType(NCWLineType type) {
    record().nStrikeout = type.rawValue();
    updateFontProperty();
}

void NCWFontProperty::setUnderLineType(NCWLineType type) {
    record().nUnderline = type.rawValue();
    updateFontProperty();
}

int64_t NCWFontProperty::fontEffect() const {
    const NCWObject* object = const_cast<NCWFontProperty*>(this)->effectObject();
    if (fontProperty().effect == 4 && object && object->drawProperty().fillMethod == 1) return 7;
    return fontProperty().effect;
}

void NCWFontProperty::setFontEffect(int64_t effect) {
    // A reversal is the outline effect on a pattern-filled object.
    record().effect = effect == 7 ? 4 : effect;
    updateFontProperty();
    NCWObject* object = effectObject();
    // Without such an object there is nowhere to keep the fill, so 7 reads back as 4.
    if (!object) return;
    if (effect == 7) {
        object->setFillMethod(NCWFillType::Pattern);
        object->setBrushHatch(1);
    } else {
        // Any other effect drops the reversal's fill, or a later outline
        // would read back as a reversal.
        object->setFillMethod(NCWFillType::None);
    }
}

void NCWFontProperty::setColor(const NCWColor& color) {
    record().color = color.colorValue();
    updateFontProperty();
}
