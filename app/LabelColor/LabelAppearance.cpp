/*
 * Holds the fixed catalogue of tape appearances and answers questions about it. An appearance is
 * just a position in kInfo, and its names, category and colour codes are read from that row. Going
 * to colours, the row's paper and ink codes are looked up in the shared ini table; going back, RGB
 * values become codes there and the codes are matched against the rows. The offer lists select and
 * order positions for a given medium.
 */
#include "LabelAppearance.h"

#include "IniLoader.h"

#include <QCoreApplication>

// The paper and ink codes are the same numbers the ini uses as mediaID, which is what lets a row
// be joined to its RGB values. The name doubles as the raw value.
struct LabelAppearance::Info {
    const char* name;
    LabelAppearanceCategory::Case category;
    MediaColor::Case paper;
    MediaColor::Case ink;
    const char* typeWord;  // the display name's tape-type word, or none
};

namespace {

using A = LabelAppearance;
using Cat = LabelAppearance::LabelAppearanceCategory;
using MC = MediaColor;

// QT_TRANSLATE_NOOP only marks the text for extraction and leaves the English literal in place.
// displayLabelType translates it later, and must use the same "LabelAppearance" context for the
// translation to be found.
const char* const kMatte = QT_TRANSLATE_NOOP("LabelAppearance", "Matte");
const char* const kFabric = QT_TRANSLATE_NOOP("LabelAppearance", "Fabric");
const char* const kFlexible = QT_TRANSLATE_NOOP("LabelAppearance", "Flexible");
const char* const kRibbon = QT_TRANSLATE_NOOP("LabelAppearance", "Ribbon");
const char* const kPremium = QT_TRANSLATE_NOOP("LabelAppearance", "Premium");

// Position order: the position is the value's hash and the order of name lookups.
const LabelAppearance::Info kInfo[A::kCaseCount] = {
    {"BlackOnClear", Cat::Laminate, MC::CLEAR, MC::BLACK, nullptr},
    {"BlackOnMatteClear", Cat::Matte, MC::MATTE_CLEAR, MC::BLACK, kMatte},
    {"RedOnClear", Cat::Laminate, MC::CLEAR, MC::RED, nullptr},
    {"RedOnMatteClear", Cat::Matte, MC::MATTE_CLEAR, MC::RED, kMatte},
    {"BlueOnClear", Cat::Laminate, MC::CLEAR, MC::BLUE, nullptr},
    {"WhiteOnClear", Cat::Laminate, MC::CLEAR_WHITE, MC::WHITE, nullptr},
    {"BlackOnWhite", Cat::Laminate, MC::WHITE, MC::BLACK, nullptr},
    {"RedOnWhite", Cat::Laminate, MC::WHITE, MC::RED, nullptr},
    {"BlueOnWhite", Cat::Laminate, MC::WHITE, MC::BLUE, nullptr},
    {"GoldOnBlack", Cat::Laminate, MC::BLACK, MC::GOLD, nullptr},
    {"WhiteOnBlack", Cat::Laminate, MC::BLACK, MC::WHITE, nullptr},
    {"BlackOnRed", Cat::Laminate, MC::RED, MC::BLACK, nullptr},
    {"WhiteOnRed", Cat::Laminate, MC::RED_WHITE, MC::WHITE, nullptr},
    {"BlackOnBlue", Cat::Laminate, MC::BLUE, MC::BLACK, nullptr},
    {"WhiteOnBlue", Cat::Laminate, MC::BLUE_WHITE, MC::WHITE, nullptr},
    {"BlackOnYellow", Cat::Laminate, MC::YELLOW, MC::BLACK, nullptr},
    {"BlackOnGreen", Cat::Laminate, MC::GREEN, MC::BLACK, nullptr},
    {"BlackOnFluOrange", Cat::Laminate, MC::FLUORESCENT_ORANGE, MC::BLACK, nullptr},
    {"BlackOnFluYellow", Cat::Laminate, MC::FLUORESCENT_YELLOW, MC::BLACK, nullptr},
    {"BlueOnMatteClear", Cat::Matte, MC::MATTE_CLEAR, MC::BLUE, kMatte},
    {"GoldOnMatteClear", Cat::Matte, MC::MATTE_CLEAR, MC::GOLD, kMatte},
    {"WhiteOnMatteClear", Cat::Matte, MC::MATTE_CLEAR, MC::WHITE, kMatte},
    {"BlackOnMatteSilver", Cat::Matte, MC::MATTE_SILVER, MC::BLACK, nullptr},
    {"WhiteOnSatinGold", Cat::Fashion, MC::SATIN_GOLD, MC::WHITE, nullptr},
    {"GoldOnSatinSilver", Cat::Fashion, MC::SATIN_SILVER, MC::GOLD, nullptr},
    {"WhiteOnLimeGreen", Cat::Fashion, MC::LIME_GREEN, MC::WHITE, nullptr},
    {"WhiteOnLightGray", Cat::Fashion, MC::LIGHT_GRAY, MC::WHITE, nullptr},
    {"WhiteOnBerryPink", Cat::Fashion, MC::BERRY_PINK, MC::WHITE, nullptr},
    {"FabricBlueOnWhite", Cat::Fabric, MC::WHITE, MC::FABRIC_BLUE, kFabric},
    {"FabricBlueOnYellow", Cat::Fabric, MC::FABRIC_YELLOW, MC::FABRIC_BLUE, kFabric},
    {"FabricBlueOnPink", Cat::Fabric, MC::PINK, MC::FABRIC_BLUE, kFabric},
    {"FabricBlueOnBlue", Cat::Fabric, MC::FABRIC_BLUE, MC::FABRIC_BLUE, kFabric},
    {"FlexibleBlackOnWhite", Cat::Flexible, MC::FLEXIBLE_WHITE, MC::BLACK, kFlexible},
    {"FlexibleBlackOnYellow", Cat::Flexible, MC::FLEXIBLE_YELLOW, MC::BLACK, kFlexible},
    {"RibbonGoldOnRed", Cat::Ribbon, MC::SATIN_WINE_RED, MC::GOLD, kRibbon},
    {"RibbonGoldOnDarkBlue", Cat::Ribbon, MC::SATIN_NAVY_BLUE, MC::GOLD, kRibbon},
    {"RibbonGoldOnWhite", Cat::Ribbon, MC::WHITE, MC::GOLD, kRibbon},
    {"RibbonGoldOnLightPink", Cat::Ribbon, MC::PINK, MC::GOLD, kRibbon},
    {"RibbonBlackOnWhite", Cat::Ribbon, MC::WHITE, MC::BLACK, kRibbon},
    {"BlackOnPastelPink", Cat::Pastel, MC::PINK, MC::BLACK, nullptr},
    {"BlackOnPastelBlue", Cat::Pastel, MC::FABRIC_BLUE, MC::BLACK, nullptr},
    {"BlackOnPastelPurple", Cat::Pastel, MC::PASTEL_PURPLE, MC::BLACK, nullptr},
    {"BlackOnPremiumGold", Cat::Premium, MC::PREMIUM_GOLD, MC::BLACK, kPremium},
    {"WhiteOnPremiumSilver", Cat::Premium, MC::PREMIUM_SILVER, MC::WHITE, kPremium},
    {"BlackOnTubeWhite", Cat::Tube, MC::TUBE_WHITE, MC::BLACK, nullptr},
};

// The offer lists, by position in the table above.
const int list_HS[] = {44};
// Position 6 is BlackOnWhite.
const int list_3_5mm[] = {6};
const int list_6mm[] = {0, 6, 10, 15, 32, 33};
const int list_9mm[] = {0, 6, 7, 8, 10, 11, 13, 15, 16, 32, 33};
// Positions are in menu order, not numeric order: 10 (WhiteOnBlack) comes before 9 (GoldOnBlack),
// and the pastels 39 to 41 come before the matte group that starts at 1.
const int list_18mm[] = {0,  2,  4,  5,  6,  7,  8,  10, 9,  11, 12, 13, 14, 15, 16, 17, 18, 39, 40, 41, 1,
                         3,  19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38};
// Appearances of one category must stay next to each other, because the menu starts a new header
// wherever the category changes. This list is the 18 mm one with the premium pair 42 and 43 put
// between fashion and fabric; 44, the tube, is offered only through list_HS.
const int list_All[] = {0,  2,  4,  5,  6,  7,  8,  10, 9,  11, 12, 13, 14, 15, 16, 17, 18, 39, 40, 41, 1, 3,
                        19, 20, 21, 22, 23, 24, 25, 26, 27, 42, 43, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38};

// N is deduced from the array, so a list can grow without a separate count. The cast checks
// nothing: a position must lie in 0 to 44, or info() would later read outside kInfo.
template <size_t N>
std::vector<LabelAppearance> make(const int (&positions)[N]) {
    std::vector<LabelAppearance> out;
    out.reserve(N);
    for (int p : positions) out.emplace_back(static_cast<LabelAppearance::Case>(p));
    return out;
}

}  // namespace

// The enum value is used directly as the row index, so the enum and kInfo must keep the same
// order. A new case needs its row at the same position and a higher kCaseCount; a row left out
// would still compile, as a zeroed entry with a null name.
const LabelAppearance::Info& LabelAppearance::info() const { return kInfo[case_]; }

// The inverse of rawValue. The comparison is exact and case-sensitive, so "blackonclear" gives
// nullopt.
std::optional<LabelAppearance> LabelAppearance::init(const QString& rawValue) {
    for (int i = 0; i < kCaseCount; ++i)
        if (rawValue == QLatin1String(kInfo[i].name)) return LabelAppearance(static_cast<Case>(i));
    return std::nullopt;
}

std::vector<LabelAppearance> LabelAppearance::allCases() {
    std::vector<LabelAppearance> all;
    for (int i = 0; i < kCaseCount; ++i) all.emplace_back(static_cast<Case>(i));
    return all;
}

QString LabelAppearance::rawValue() const { return QString::fromLatin1(info().name); }

std::vector<LabelAppearance> LabelAppearance::list(NCWMedia media) {
    // Media named here get a list of their own; the rest leave the switch and are judged by
    // printer type.
    switch (media.value()) {
        case NCWMedia::NX_3_5mm:
        case NCWMedia::NX_FL_21mm_45mm:
            return make(list_3_5mm);
        case NCWMedia::NX_6mm:
            return make(list_6mm);
        case NCWMedia::NX_9mm:
            return make(list_9mm);
        case NCWMedia::NX_18mm:
            return make(list_18mm);
        case NCWMedia::NX_HS_5_8mm:
        case NCWMedia::NX_HS_8_8mm:
        case NCWMedia::NX_HS_11_7mm:
        case NCWMedia::NX_HS_17_7mm:
        case NCWMedia::NX_HS_23_6mm:
            return make(list_HS);
        default:
            break;
    }
    // Reached by NX media without their own case, which get the full list. Media of other printer
    // types get an empty vector.
    if (media.printerType() == NCWPrinterType::NX) return make(list_All);
    return {};
}

// Works back from two colours to an appearance by way of their codes. The RGB components must
// equal an ini entry exactly, as there is no nearest-colour search. Nullopt means the table is
// absent or one of the colours is not in it; two known colours that form no catalogued pair still
// give BlackOnWhite, through getAppearanceFrom.
std::optional<LabelAppearance> LabelAppearance::getLabelAppearance(const RGBInt& paperColor, const RGBInt& paperInk) {
    const IniLoader& ini = IniLoader::shared();
    if (!ini.dataList) return std::nullopt;
    auto rgb = [](const RGBInt& c) {
        return IniColorEntry::RGB{static_cast<int>(c.red), static_cast<int>(c.green), static_cast<int>(c.blue)};
    };
    // Paper and ink are searched in their own sections, since the same RGB value may stand for
    // different codes in each.
    const IniColorEntry* paper = ini.find(ini.iniPaperSectionName, rgb(paperColor));
    const IniColorEntry* ink = ini.find(ini.iniInkSectionName, rgb(paperInk));
    if (!paper || !ink) return std::nullopt;
    return getAppearanceFrom(paper->mediaID, ink->mediaID);
}

// The first row with both codes wins. WHITE paper (1) with BLACK ink (8) occurs at position 6 and
// again at 38, so it resolves to BlackOnWhite and not RibbonBlackOnWhite. A pair found in no row
// also gives BlackOnWhite, so the result alone does not show whether there was a match.
LabelAppearance LabelAppearance::getAppearanceFrom(int paperColorID, int paperInkID) {
    for (int i = 0; i < kCaseCount; ++i)
        if (kInfo[i].paper == paperColorID && kInfo[i].ink == paperInkID) return LabelAppearance(static_cast<Case>(i));
    return BlackOnWhite;
}

LabelAppearance::Colors LabelAppearance::getNCWColor() const {
    // White and black stand in until an ini entry replaces them. The two are replaced
    // independently, so a missing ink entry leaves black ink on the paper colour that was found.
    Colors colors{NCWColor::named(NCWColor::WHITE), NCWColor::named(NCWColor::BLACK)};
    const IniLoader& ini = IniLoader::shared();
    auto engineColor = [](const IniColorEntry& e) {
        return NCWColor::init(NCWColor::convertRGBIntToHex(e.color.red, e.color.green, e.color.blue));
    };
    // The section matters as much as the code: FabricBlueOnBlue has code 98 for both paper and
    // ink, and only the section name can give them different colours.
    if (const IniColorEntry* e = ini.find(ini.iniPaperSectionName, paperColorID())) colors.paperColor = engineColor(*e);
    if (const IniColorEntry* e = ini.find(ini.iniInkSectionName, paperInkID())) colors.paperInk = engineColor(*e);
    return colors;
}

int LabelAppearance::paperColorID() const { return info().paper; }
int LabelAppearance::paperInkID() const { return info().ink; }

LabelAppearance::LabelAppearanceCategory LabelAppearance::category() const { return info().category; }

// Gives the bracketed tape-type word, or an empty string that displayName can append
// unconditionally.
QString LabelAppearance::displayLabelType() const {
    if (!info().typeWord) return QString();
    return QStringLiteral("(") + QCoreApplication::translate("LabelAppearance", info().typeWord) + QStringLiteral(")");
}

// Paper comes first here, with the type word attached to it: in English, BlackOnMatteClear reads
// "Clear(Matte)/Black", while BlackOnClear reads "Clear/Black".
QString LabelAppearance::displayName() const {
    return MediaColor(info().paper).displayName() + displayLabelType() + QStringLiteral("/") +
           MediaColor(info().ink).displayName();
}

// Ink comes first here, and the text is built from the colours' log names, so it can differ from
// rawValue: WhiteOnClear logs as "WhiteOnClearWhite", because its paper is CLEAR_WHITE.
QString LabelAppearance::logColorName() const {
    return MediaColor(info().ink).logColorName() + QStringLiteral("On") + MediaColor(info().paper).logColorName();
}

QString LabelAppearance::buyLabelPaperColorName() const { return MediaColor(info().paper).buyLabelMediaColor(); }
QString LabelAppearance::buyLabelInkColorName() const { return MediaColor(info().ink).buyLabelMediaColor(); }

namespace {
struct CategoryText {
    const char* title;
    const char* type;
};
// Indexed by the category's enum value, so the rows must follow the enum's order, and a new
// category needs a row or the lookup runs past the end. The title is a translation key, whereas
// the type is used as it stands; the five laminate kinds and ribbon share "Normal".
const CategoryText kCategoryText[] = {
    {QT_TRANSLATE_NOOP("LabelAppearance", "Laminate"), "Normal"},
    {QT_TRANSLATE_NOOP("LabelAppearance", "Laminate (Pastel)"), "Normal"},
    {QT_TRANSLATE_NOOP("LabelAppearance", "Laminate (Matte)"), "Normal"},
    {QT_TRANSLATE_NOOP("LabelAppearance", "Laminate (Fashion)"), "Normal"},
    {QT_TRANSLATE_NOOP("LabelAppearance", "Laminate (Premium)"), "Normal"},
    {QT_TRANSLATE_NOOP("LabelAppearance", "Fabric"), "Fabric"},
    {QT_TRANSLATE_NOOP("LabelAppearance", "Flexible"), "Flexible"},
    {QT_TRANSLATE_NOOP("LabelAppearance", "Ribbon"), "Normal"},
    {QT_TRANSLATE_NOOP("LabelAppearance", "Tube"), "Tube"},
};
}  // namespace

QString LabelAppearance::LabelAppearanceCategory::categoryTitle() const {
    return QCoreApplication::translate("LabelAppearance", kCategoryText[case_].title);
}

QString LabelAppearance::LabelAppearanceCategory::categoryType() const {
    return QString::fromLatin1(kCategoryText[case_].type);
}
