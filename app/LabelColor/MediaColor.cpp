/*
 * Maps each media colour code to three names: a translated one for display, a fixed one for logs
 * and one for buying labels. The name getters and the code lookup all search kNames, which is also
 * the source of allCases. Two fixed lists at the end name the printers and media for red-and-black
 * labels; ObjectColorMenuManager uses the media list to decide whether to offer red.
 */
#include "MediaColor.h"

#include <QCoreApplication>

namespace {

// The three names serve different ends and need not agree: PINK displays as "Pink" but logs as
// "FabricPink". Only the display text is a translation key. Names are not unique, so a colour
// cannot be recovered from one; OTHERS, PREMIUM_OTHERS and MASKING_OTHERS all log as "Other".
struct ColorNames {
    MediaColor::Case color;
    const char* display;  // English key of the display name
    const char* log;
    const char* buyLabel;  // "" where the shop has no colour of its own
};

// One row per case, in case order.
constexpr ColorNames kNames[] = {
    {MediaColor::WHITE, QT_TRANSLATE_NOOP("Localizable", "White"), "White", "White"},
    {MediaColor::OTHERS, QT_TRANSLATE_NOOP("Localizable", "White"), "Other", ""},
    {MediaColor::CLEAR, QT_TRANSLATE_NOOP("Localizable", "Clear"), "Clear", "Clear"},
    {MediaColor::RED, QT_TRANSLATE_NOOP("Localizable", "Red"), "Red", "Red"},
    {MediaColor::BLUE, QT_TRANSLATE_NOOP("Localizable", "Blue"), "Blue", "Blue"},
    {MediaColor::YELLOW, QT_TRANSLATE_NOOP("Localizable", "Yellow"), "Yellow", "Yellow"},
    {MediaColor::GREEN, QT_TRANSLATE_NOOP("Localizable", "Green"), "Green", "Green"},
    {MediaColor::BLACK, QT_TRANSLATE_NOOP("Localizable", "Black"), "Black", "Black"},
    {MediaColor::CLEAR_WHITE, QT_TRANSLATE_NOOP("Localizable", "Clear"), "ClearWhite", "Clear"},
    {MediaColor::GOLD, QT_TRANSLATE_NOOP("Localizable", "Gold"), "Gold", "Gold"},
    {MediaColor::PREMIUM_GOLD, QT_TRANSLATE_NOOP("Localizable", "Gold"), "PremiumGold", "PremiumGold"},
    {MediaColor::PREMIUM_SILVER, QT_TRANSLATE_NOOP("Localizable", "Silver"), "PremiumSilver", "PremiumSilver"},
    {MediaColor::PREMIUM_OTHERS, QT_TRANSLATE_NOOP("Localizable", "White"), "Other", ""},
    {MediaColor::MASKING_OTHERS, QT_TRANSLATE_NOOP("Localizable", "White"), "Other", ""},
    {MediaColor::MATTE_WHITE, QT_TRANSLATE_NOOP("Localizable", "White"), "MatteWhite", "MatteWhite"},
    {MediaColor::MATTE_CLEAR, QT_TRANSLATE_NOOP("Localizable", "Clear"), "MatteClear", "MatteClear"},
    {MediaColor::MATTE_SILVER, QT_TRANSLATE_NOOP("Localizable", "Matte Silver"), "MatteSilver", "MatteSilver"},
    {MediaColor::SATIN_GOLD, QT_TRANSLATE_NOOP("Localizable", "Satin Gold"), "SatinGold", "SatinGold"},
    {MediaColor::SATIN_SILVER, QT_TRANSLATE_NOOP("Localizable", "Satin Silver"), "SatinSilver", "SatinSilver"},
    {MediaColor::PASTEL_PURPLE, QT_TRANSLATE_NOOP("Localizable", "Pastel Purple"), "PastelPurple", "PastelPurple"},
    {MediaColor::BLUE_WHITE, QT_TRANSLATE_NOOP("Localizable", "Blue"), "BlueWhite", "Blue"},
    {MediaColor::RED_WHITE, QT_TRANSLATE_NOOP("Localizable", "Red"), "RedWhite", "Red"},
    {MediaColor::FLUORESCENT_ORANGE, QT_TRANSLATE_NOOP("Localizable", "Fluorescent Orange"), "FluorescentOrange", "FluorescentOrange"},
    {MediaColor::FLUORESCENT_YELLOW, QT_TRANSLATE_NOOP("Localizable", "Fluorescent Yellow"), "FluorescentYellow", "FluorescentYellow"},
    {MediaColor::BERRY_PINK, QT_TRANSLATE_NOOP("Localizable", "Berry Pink"), "BerryPink", "BerryPink"},
    {MediaColor::LIGHT_GRAY, QT_TRANSLATE_NOOP("Localizable", "Light Gray"), "LightGray", "LightGray"},
    {MediaColor::LIME_GREEN, QT_TRANSLATE_NOOP("Localizable", "Lime Green"), "LimeGreen", "LimeGreen"},
    {MediaColor::SATIN_NAVY_BLUE, QT_TRANSLATE_NOOP("Localizable", "Navy Blue"), "NavyBlue", "NavyBlue"},
    {MediaColor::SATIN_WINE_RED, QT_TRANSLATE_NOOP("Localizable", "Wine Red"), "WineRed", "WineRed"},
    {MediaColor::FABRIC_YELLOW, QT_TRANSLATE_NOOP("Localizable", "Yellow"), "FabricYellow", "Yellow"},
    {MediaColor::PINK, QT_TRANSLATE_NOOP("Localizable", "Pink"), "FabricPink", "Pink"},
    {MediaColor::FABRIC_BLUE, QT_TRANSLATE_NOOP("Localizable", "Blue"), "FabricBlue", "Blue"},
    {MediaColor::TUBE_WHITE, QT_TRANSLATE_NOOP("Localizable", "White"), "TubeWhite", "White"},
    {MediaColor::SELF_WHITE, QT_TRANSLATE_NOOP("Localizable", "White"), "SelfWhite", "White"},
    {MediaColor::FLEXIBLE_WHITE, QT_TRANSLATE_NOOP("Localizable", "White"), "FlexibleWhite", "White"},
    {MediaColor::FLEXIBLE_YELLOW, QT_TRANSLATE_NOOP("Localizable", "Yellow"), "FlexibleYellow", "Yellow"},
    {MediaColor::CLEANING_WHITE, QT_TRANSLATE_NOOP("Localizable", "White"), "Cleaning", "White"},
    {MediaColor::STENCIL_WHITE, QT_TRANSLATE_NOOP("Localizable", "White"), "Stencil", "White"},
    {MediaColor::INCOMPATIBLE, QT_TRANSLATE_NOOP("Localizable", "White"), "Unsupport", ""},
};

// The codes have gaps, such as 14 to 32, so a row is found by searching and not by indexing. The
// reference is to a static row and stays valid for the life of the program. A case added without a
// row would silently take the names of WHITE.
const ColorNames& namesOf(MediaColor c) {
    for (const ColorNames& n : kNames)
        if (n.color == c.value()) return n;
    return kNames[0];  // every case has its row
}

}  // namespace

// Accepts only codes that have a row: 33 gives MATTE_CLEAR, while 15 falls in a gap and gives
// nullopt. Use this for codes from outside, such as ini entries, instead of casting to Case.
std::optional<MediaColor> MediaColor::init(int rawValue) {
    for (const ColorNames& n : kNames)
        if (n.color == rawValue) return MediaColor(n.color);
    return std::nullopt;
}

const std::vector<MediaColor>& MediaColor::allCases() {
    // Built once, on the first call, and shared by later callers. The order is that of kNames,
    // which is ascending by code.
    static const std::vector<MediaColor> all = [] {
        std::vector<MediaColor> v;
        for (const ColorNames& n : kNames) v.push_back(n.color);
        return v;
    }();
    return all;
}

// The translation is looked up on each call, with the same "Localizable" context that the table's
// entries are marked with.
QString MediaColor::displayName() const { return QCoreApplication::translate("Localizable", namesOf(*this).display); }

QString MediaColor::logColorName() const { return QString::fromLatin1(namesOf(*this).log); }

// Variants may fold into one name here: CLEAR and CLEAR_WHITE both give "Clear". The result is
// empty for OTHERS, PREMIUM_OTHERS, MASKING_OTHERS and INCOMPATIBLE, so callers must allow for
// that.
QString MediaColor::buyLabelMediaColor() const { return QString::fromLatin1(namesOf(*this).buyLabel); }

const std::vector<NCWPrinter>& printersForRedBlackLabel() {
    static const std::vector<NCWPrinter> list = {NCWPrinter::HV_600, NCWPrinter::HV_620W, NCWPrinter::HV_640NWB};
    return list;
}

// Adding a medium here also adds red to the object colour menu when that medium is of the HV type.
const std::vector<NCWMedia>& mediasForRedBlackLabel() {
    static const std::vector<NCWMedia> list = {NCWMedia::HV_62mm, NCWMedia::HV_62mm_x2, NCWMedia::HV_62mm_x3,
                                               NCWMedia::HV_62mm_x4};
    return list;
}
