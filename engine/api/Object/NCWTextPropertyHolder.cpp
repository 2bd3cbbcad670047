/*
 * The constructor takes a text object's fifteen settings at one moment, and hasChanged compares
 * two such snapshots member by member. Later edits to the text object's settings need a second
 * holder to be seen.
 */
#include "NCWTextPropertyHolder.h"

#include "CanonicalText.h"
#include "NCWText.h"

NCWTextPropertyHolder::NCWTextPropertyHolder(NCWText& text)
    : string(text.storedText()),
      fontName(text.fontName()),
      isBold(text.isBold()),
      isItalic(text.isItalic()),
      isVertical(text.isVertical()),
      fontSize(text.fontSize()),
      verticalAlign(text.verticalAlign()),
      horizontalAlign(text.horizontalAlign()),
      charSpace(text.charSpace()),
      lineSpace(text.lineSpace()),
      control(text.control()),
      underLineType(text.underLineType()),
      strikeoutType(text.strikeoutType()),
      color(text.color()),
      effect(text.fontEffect()) {}

// Gives the same answer whichever snapshot is older. A member added to the class must be filled in
// the constructor and compared here, or edits to it go unnoticed.
bool NCWTextPropertyHolder::hasChanged(const NCWTextPropertyHolder& o) const {
    return !CanonicallyEqual(string, o.string) || !CanonicallyEqual(fontName, o.fontName) || isBold != o.isBold ||
           isItalic != o.isItalic || isVertical != o.isVertical || fontSize != o.fontSize ||
           !(verticalAlign == o.verticalAlign) || !(horizontalAlign == o.horizontalAlign) ||
           charSpace != o.charSpace || lineSpace != o.lineSpace || !(control == o.control) ||
           !(underLineType == o.underLineType) || !(strikeoutType == o.strikeoutType) ||
           color.colorValue() != o.color.colorValue() || effect != o.effect;
}
