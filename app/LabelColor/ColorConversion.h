#pragma once
// Between the toolkit's colours and the engine's 24-bit ones. A picked colour
// goes through its 8-bit RGB form, so a component at or past the end of the
// range stays at full strength instead of failing the engine's range rule.
#include "NCWColor.h"

#include <QColor>

inline NCWColor toNCWColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return NCWColor::init(NCWColor::convertRGBIntToHex(rgb.red(), rgb.green(), rgb.blue()));
}

inline QColor toQColor(const NCWColor& color) {
    const NCWColor::RGBInt c = color.rgbIntValue();
    return QColor(int(c.red), int(c.green), int(c.blue));
}
