#pragma once
// Font settings of a text-bearing object over the adopter's cached font
// record: reads take the record as it is; an accepted write changes the
// record and has the adopter send it, a refused one prints one line.
#include "CoreEnumerations.h"
#include "FontPropertyIOS.h"
#include "NCWColor.h"
#include "NCWLineType.h"

#include <cstdint>
#include <string>

class INgxIOS;
class NCWObject;

class NCWFontProperty {
public:
    virtual ~NCWFontProperty() = default;

    virtual const FontPropertyIOS& fontProperty() const = 0;
    virtual INgxIOS* fontDocument() const = 0;
    virtual void updateFontProperty() = 0;
    virtual void updateFramePosition() = 0;
    // The object whose fill keeps a reversal, when the adopter is one.
    virtual NCWObject* effectObject() { return nullptr; }
    virtual int64_t MIN_FONT_SIZE() const { return 1; }
    virtual int64_t MAX_FONT_SIZE() const { return 144; }

    virtual std::string fontName() const { return fontProperty().fontName; }
    // Only a face of the document's text font list is taken.
    virtual void setFontName(const std::string& name);
    virtual bool isBold() const { return fontProperty().bBold; }
    virtual void setBold(bool on);
    virtual bool isItalic() const { return fontProperty().bItalic; }
    virtual void setItalic(bool on);
    virtual std::string fontStyle() const { return fontProperty().fontStyle; }
    virtual void setFontStyle(const std::string& style);
    virtual int64_t fontSize() const { return fontProperty().fontSize / 10; }
    virtual void setFontSize(int64_t points);
    virtual NCWLineType strikeoutType() const { return NCWLineType::fromEngine(fontProperty().nStrikeout); }
    virtual void setStrikeoutType(NCWLineType type);
    virtual NCWLineType underLineType() const { return NCWLineType::fromEngine(fontProperty().nUnderline); }
    virtual void setUnderLineType(NCWLineType type);
    virtual int64_t fontEffect() const;
    virtual void setFontEffect(int64_t effect);
    virtual NCWColor color() const { return NCWColor::init(fontProperty().color); }
    virtual void setColor(const NCWColor& color);

protected:
    FontPropertyIOS& record() { return const_cast<FontPropertyIOS&>(fontProperty()); }
};
