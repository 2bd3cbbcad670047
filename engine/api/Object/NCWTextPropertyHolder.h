#pragma once
// A snapshot of a text object's text and its font and layout settings, taken
// before and after an edit to learn whether the edit changed anything.
#include "NCWColor.h"
#include "NCWLineType.h"
#include "NCWTextControl.h"
#include "NCWTextHorizontalAlign.h"
#include "NCWTextVerticalAlign.h"

#include <cstdint>
#include <string>

class NCWText;

class NCWTextPropertyHolder {
public:
    explicit NCWTextPropertyHolder(NCWText& text);

    bool hasChanged(const NCWTextPropertyHolder& oldProperty) const;

    std::string string;
    std::string fontName;
    bool isBold = false;
    bool isItalic = false;
    bool isVertical = false;
    int64_t fontSize = 0;
    NCWTextVerticalAlign verticalAlign = NCWTextVerticalAlign::TOP;
    NCWTextHorizontalAlign horizontalAlign = NCWTextHorizontalAlign::LEFT;
    int64_t charSpace = 0;
    int64_t lineSpace = 0;
    NCWTextControl control = NCWTextControl::FIXEDFRAME;
    NCWLineType underLineType = NCWLineType::None;
    // Kept too, so an edit that only strikes text through counts as a change.
    NCWLineType strikeoutType = NCWLineType::None;
    NCWColor color = NCWColor::named(NCWColor::BLACK);
    int64_t effect = 0;
};
