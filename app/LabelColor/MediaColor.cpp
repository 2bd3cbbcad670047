#include "MediaColor.h"

#include <QCoreApplication>

namespace {

struct ColorNames {
    MediaColor::Case color;
    const char* display;  // English key of the display name
    const char* log;
};

// One row per case, in case order.
constexpr ColorNames kNames[] = {
    {MediaColor::WHITE, QT_TRANSLATE_NOOP("MediaColor", "White"), "White"},
    {MediaColor::OTHERS, QT_TRANSLATE_NOOP("MediaColor", "Others"), "Others"},
    {MediaColor::CLEAR, QT_TRANSLATE_NOOP("MediaColor", "Clear"), "Clear"},
    {MediaColor::RED, QT_TRANSLATE_NOOP("MediaColor", "Red"), "Red"},
    {MediaColor::BLUE, QT_TRANSLATE_NOOP("MediaColor", "Blue"), "Blue"},
    {MediaColor::YELLOW, QT_TRANSLATE_NOOP("MediaColor", "Yellow"), "Yellow"},
    {MediaColor::GREEN, QT_TRANSLATE_NOOP("MediaColor", "Green"), "Green"},
    {MediaColor::BLACK, QT_TRANSLATE_NOOP("MediaColor", "Black"), "Black"},
    {MediaColor::CLEAR_WHITE, QT_TRANSLATE_NOOP("MediaColor", "Clear"), "ClearWhite"},
    {MediaColor::GOLD, QT_TRANSLATE_NOOP("MediaColor", "Gold"), "Gold"},
    {MediaColor::PREMIUM_GOLD, QT_TRANSLATE_NOOP("MediaColor", "Gold"), "PremiumGold"},
    {MediaColor::PREMIUM_SILVER, QT_TRANSLATE_NOOP("MediaColor", "Silver"), "PremiumSilver"},
    {MediaColor::PREMIUM_OTHERS, QT_TRANSLATE_NOOP("MediaColor", "Others"), "PremiumOthers"},
    {MediaColor::MASKING_OTHERS, QT_TRANSLATE_NOOP("MediaColor", "Others"), "MaskingOthers"},
    {MediaColor::MATTE_WHITE, QT_TRANSLATE_NOOP("MediaColor", "White"), "MatteWhite"},
    {MediaColor::MATTE_CLEAR, QT_TRANSLATE_NOOP("MediaColor", "Clear"), "MatteClear"},
    {MediaColor::MATTE_SILVER, QT_TRANSLATE_NOOP("MediaColor", "Matte Silver"), "MatteSilver"},
    {MediaColor::SATIN_GOLD, QT_TRANSLATE_NOOP("MediaColor", "Satin Gold"), "SatinGold"},
    {MediaColor::SATIN_SILVER, QT_TRANSLATE_NOOP("MediaColor", "Satin Silver"), "SatinSilver"},
    {MediaColor::PASTEL_PURPLE, QT_TRANSLATE_NOOP("MediaColor", "Purple"), "PastelPurple"},
    {MediaColor::BLUE_WHITE, QT_TRANSLATE_NOOP("MediaColor", "Blue"), "BlueWhite"},
    {MediaColor::RED_WHITE, QT_TRANSLATE_NOOP("MediaColor", "Red"), "RedWhite"},
    {MediaColor::FLUORESCENT_ORANGE, QT_TRANSLATE_NOOP("MediaColor", "Fluorescent Orange"), "FluorescentOrange"},
    {MediaColor::FLUORESCENT_YELLOW, QT_TRANSLATE_NOOP("MediaColor", "Fluorescent Yellow"), "FluorescentYellow"},
    {MediaColor::BERRY_PINK, QT_TRANSLATE_NOOP("MediaColor", "Berry Pink"), "BerryPink"},
    {MediaColor::LIGHT_GRAY, QT_TRANSLATE_NOOP("MediaColor", "Light Gray"), "LightGray"},
    {MediaColor::LIME_GREEN, QT_TRANSLATE_NOOP("MediaColor", "Lime Green"), "LimeGreen"},
    {MediaColor::SATIN_NAVY_BLUE, QT_TRANSLATE_NOOP("MediaColor", "Navy Blue"), "SatinNavyBlue"},
    {MediaColor::SATIN_WINE_RED, QT_TRANSLATE_NOOP("MediaColor", "Wine Red"), "SatinWineRed"},
    {MediaColor::FABRIC_YELLOW, QT_TRANSLATE_NOOP("MediaColor", "Yellow"), "FabricYellow"},
    {MediaColor::PINK, QT_TRANSLATE_NOOP("MediaColor", "Pink"), "Pink"},
    {MediaColor::FABRIC_BLUE, QT_TRANSLATE_NOOP("MediaColor", "Blue"), "FabricBlue"},
    {MediaColor::TUBE_WHITE, QT_TRANSLATE_NOOP("MediaColor", "White"), "TubeWhite"},
    {MediaColor::SELF_WHITE, QT_TRANSLATE_NOOP("MediaColor", "White"), "SelfWhite"},
    {MediaColor::FLEXIBLE_WHITE, QT_TRANSLATE_NOOP("MediaColor", "White"), "FlexibleWhite"},
    {MediaColor::FLEXIBLE_YELLOW, QT_TRANSLATE_NOOP("MediaColor", "Yellow"), "FlexibleYellow"},
    {MediaColor::CLEANING_WHITE, QT_TRANSLATE_NOOP("MediaColor", "White"), "CleaningWhite"},
    {MediaColor::STENCIL_WHITE, QT_TRANSLATE_NOOP("MediaColor", "White"), "StencilWhite"},
    {MediaColor::INCOMPATIBLE, QT_TRANSLATE_NOOP("MediaColor", "Incompatible"), "Incompatible"},
};

const ColorNames& namesOf(MediaColor c) {
    for (const ColorNames& n : kNames)
        if (n.color == c.value()) return n;
    return kNames[0];  // every case has its row
}

}  // namespace

std::optional<MediaColor> MediaColor::init(int rawValue) {
    for (const ColorNames& n : kNames)
        if (n.color == rawValue) return MediaColor(n.color);
    return std::nullopt;
}

const std::vector<MediaColor>& MediaColor::allCases() {
    static const std::vector<MediaColor> all = [] {
        std::vector<MediaColor> v;
        for (const ColorNames& n : kNames) v.push_back(n.color);
        return v;
    }();
    return all;
}

QString MediaColor::displayName() const { return QCoreApplication::translate("MediaColor", namesOf(*this).display); }

QString MediaColor::logColorName() const { return QString::fromLatin1(namesOf(*this).log); }

QString MediaColor::buyLabelMediaColor() const { return logColorName(); }

const std::vector<NCWPrinter>& printersForRedBlackLabel() {
    static const std::vector<NCWPrinter> list = {NCWPrinter::HV_600, NCWPrinter::HV_620W, NCWPrinter::HV_640NWB};
    return list;
}

const std::vector<NCWMedia>& mediasForRedBlackLabel() {
    static const std::vector<NCWMedia> list = {NCWMedia::HV_62mm, NCWMedia::HV_62mm_x2, NCWMedia::HV_62mm_x3,
                                               NCWMedia::HV_62mm_x4};
    return list;
}
