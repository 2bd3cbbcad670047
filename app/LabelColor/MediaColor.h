#pragma once
// Media colours by the codes printers report for a loaded tape and its ink,
// and the two lists of the red-and-black roll printers and media.
#include "NCWMedia.h"
#include "NCWPrinter.h"

#include <QString>

#include <optional>
#include <vector>

class MediaColor {
public:
    enum Case : int {
        WHITE = 1,
        OTHERS = 2,
        CLEAR = 3,
        RED = 4,
        BLUE = 5,
        YELLOW = 6,
        GREEN = 7,
        BLACK = 8,
        CLEAR_WHITE = 9,
        GOLD = 10,
        PREMIUM_GOLD = 11,
        PREMIUM_SILVER = 12,
        PREMIUM_OTHERS = 13,
        MASKING_OTHERS = 14,
        MATTE_WHITE = 32,
        MATTE_CLEAR = 33,
        MATTE_SILVER = 34,
        SATIN_GOLD = 35,
        SATIN_SILVER = 36,
        PASTEL_PURPLE = 37,
        BLUE_WHITE = 48,
        RED_WHITE = 49,
        FLUORESCENT_ORANGE = 64,
        FLUORESCENT_YELLOW = 65,
        BERRY_PINK = 80,
        LIGHT_GRAY = 81,
        LIME_GREEN = 82,
        SATIN_NAVY_BLUE = 83,
        SATIN_WINE_RED = 84,
        FABRIC_YELLOW = 96,
        PINK = 97,
        FABRIC_BLUE = 98,
        TUBE_WHITE = 112,
        SELF_WHITE = 128,
        FLEXIBLE_WHITE = 144,
        FLEXIBLE_YELLOW = 145,
        CLEANING_WHITE = 240,
        STENCIL_WHITE = 241,
        INCOMPATIBLE = 255
    };

    constexpr MediaColor(Case c) : case_(c) {}
    static std::optional<MediaColor> init(int rawValue);
    static const std::vector<MediaColor>& allCases();

    constexpr int rawValue() const { return case_; }
    constexpr Case value() const { return case_; }
    friend constexpr bool operator==(MediaColor a, MediaColor b) { return a.case_ == b.case_; }

    QString displayName() const;  // localised
    QString logColorName() const;  // never localised
    QString buyLabelMediaColor() const;

private:
    Case case_;
};

// The models that print red and black, and the rolls that carry both.
const std::vector<NCWPrinter>& printersForRedBlackLabel();
const std::vector<NCWMedia>& mediasForRedBlackLabel();
