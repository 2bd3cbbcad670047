#pragma once
// A colour as the engine stores it: 24 bits, red in the low byte. Three
// colours have names; every other value is Manual with real components.
#include <cstdint>
#include <optional>
#include <vector>

// A colour of the platform's drawing layer: the model of its colour space
// (none when it has no space) and its components, alpha last.
struct DColor {
    enum Model : int { Monochrome = 0, RGB = 1 };
    std::optional<int> model;
    std::vector<double> components;

    static DColor genericRGB(double red, double green, double blue, double alpha = 1) {
        return {RGB, {red, green, blue, alpha}};
    }
};

class NCWColor {
public:
    enum Kind : int { Manual, RED, BLACK, WHITE };
    struct RGB {
        double red, green, blue;
    };
    struct RGBInt {
        int64_t red, green, blue;
        bool operator==(const RGBInt&) const = default;
    };

    // Bits above the third byte are not part of a colour and are ignored.
    static NCWColor init(int64_t color);
    static NCWColor manual(double red, double green, double blue) { return NCWColor(Manual, red, green, blue); }
    static constexpr NCWColor named(Kind kind) { return NCWColor(kind, 0, 0, 0); }
    // A platform colour, quantised to whole steps of 1/255 like any stored one.
    static NCWColor init(const DColor& color) {
        const RGB c = convertColorToRGB(color);
        return init(convertRGBToHex(c.red, c.green, c.blue));
    }
    // The platform colour in generic RGB at full opacity.
    DColor color() const {
        const RGB c = rgbValue();
        return DColor::genericRGB(c.red, c.green, c.blue);
    }
    // Grey levels give three equal components; a colour of another space, or
    // an RGB one with too few components, gives black.
    static RGB convertColorToRGB(const DColor& color) { return genericRGB(color).value_or(RGB{0, 0, 0}); }
    // The colour in generic RGB; none for a colour without such a form.
    static std::optional<RGB> genericRGB(const DColor& color);

    Kind kind() const { return kind_; }
    int64_t colorValue() const;
    RGB rgbValue() const { return convertHexToRGB(colorValue()); }
    RGBInt rgbIntValue() const { return convertHexToRGBInt(colorValue()); }

    friend bool operator==(const NCWColor& a, const NCWColor& b) { return a.colorValue() == b.colorValue(); }

    static bool isValid(int64_t color) { return color >= 0 && color < 0x1000000; }
    static bool isValidComponent(double value) { return value >= 0 && value <= 1; }
    static RGB convertHexToRGB(int64_t v);
    static RGBInt convertHexToRGBInt(int64_t v);
    static int64_t convertRGBIntToHex(int64_t red, int64_t green, int64_t blue) {
        return red + green * 256 + blue * 65536;
    }
    // 0 when a component is outside 0 to 1 or not a number; each step is cut
    // toward zero, so only exactly 1.0 gives 255.
    static int64_t convertRGBToHex(double red, double green, double blue);

private:
    constexpr NCWColor(Kind kind, double r, double g, double b) : kind_(kind), red_(r), green_(g), blue_(b) {}
    Kind kind_;
    double red_, green_, blue_;
};
