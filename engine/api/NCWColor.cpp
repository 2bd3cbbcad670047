/*
 * Converts between the packed integer, real components and platform colours. The packed form is
 * the common ground: colorValue() yields it for named and manual colours alike, and equality and
 * the component getters are built on it.
 */
#include "NCWColor.h"

// The names are matched against the whole integer, before higher bits are dropped: 0x10000FF
// becomes Manual with red 1, yet still equals RED because both pack to 0xFF.
NCWColor NCWColor::init(int64_t color) {
    if (color == 0) return named(BLACK);
    if (color == 0xFF) return named(RED);
    if (color == 0xFFFFFF) return named(WHITE);
    const RGB c = convertHexToRGB(color);
    return manual(c.red, c.green, c.blue);
}

int64_t NCWColor::colorValue() const {
    switch (kind_) {
        case RED: return 0xFF;
        case BLACK: return 0;
        case WHITE: return 0xFFFFFF;
        case Manual: break;
    }
    const int64_t v = convertRGBToHex(red_, green_, blue_);
    return v > 0xFFFFFF ? 0 : v;
}

NCWColor::RGB NCWColor::convertHexToRGB(int64_t v) {
    const RGBInt c = convertHexToRGBInt(v);
    return {double(c.red) / 255.0, double(c.green) / 255.0, double(c.blue) / 255.0};
}

// 0x0080FF gives red 255, green 128, blue 0.
NCWColor::RGBInt NCWColor::convertHexToRGBInt(int64_t v) { return {v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF}; }

int64_t NCWColor::convertRGBToHex(double red, double green, double blue) {
    // The negated tests also catch NaN.
    if (!isValidComponent(red) || !isValidComponent(green) || !isValidComponent(blue)) return 0;
    const auto step = [](double c) { return static_cast<int64_t>(c * 255.0); };
    return step(red) + step(green) * 256 + step(blue) * 65536;
}

// Alpha is dropped: a grey of {0.5, 1} gives 0.5 three times.
std::optional<NCWColor::RGB> NCWColor::genericRGB(const DColor& color) {
    if (!color.model || color.components.empty()) return std::nullopt;
    if (*color.model == DColor::Monochrome) {
        const double g = color.components[0];
        return RGB{g, g, g};
    }
    if (*color.model == DColor::RGB && color.components.size() > 2)
        return RGB{color.components[0], color.components[1], color.components[2]};
    return std::nullopt;
}
