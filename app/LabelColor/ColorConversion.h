#pragma once
// Between the toolkit's colours and the engine's 24-bit ones. The engine
// reads a colour as each component times 255, cut to a whole number, and
// takes a colour with a component outside 0 to 1 (an extended-range one) as
// black. The cut is made on the 16-bit form, where an 8-bit component c is
// c * 257, so a colour made from bytes comes back as the same bytes.
#include "NCWColor.h"

#include <QColor>

inline NCWColor toNCWColor(const QColor& color) {
    if (color.spec() == QColor::ExtendedRgb)
        for (float c : {color.redF(), color.greenF(), color.blueF()})
            if (!(c >= 0.f && c <= 1.f)) return NCWColor::init(0);
    const QRgba64 rgb = color.toRgb().rgba64();
    auto byte = [](quint16 c) { return int(uint32_t(c) * 255u / 65535u); };
    return NCWColor::init(NCWColor::convertRGBIntToHex(byte(rgb.red()), byte(rgb.green()), byte(rgb.blue())));
}

inline QColor toQColor(const NCWColor& color) {
    const NCWColor::RGBInt c = color.rgbIntValue();
    return QColor(int(c.red), int(c.green), int(c.blue));
}
