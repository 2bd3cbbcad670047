#pragma once
// The 45 tape appearances of the tape-printer series: a paper colour, an ink
// colour and a kind of tape each, with the lookups between them, the engine
// colours they put on a label and the names they are shown and logged by.
#include "ColorMenuItem.h"
#include "IniLoader.h"
#include "MediaColor.h"
#include "NCWColor.h"
#include "NCWMedia.h"

#include <QPixmap>
#include <QRect>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

class NGXDocument;

class LabelAppearance {
public:
    enum Case : int {
        BlackOnClear, BlackOnMatteClear, RedOnClear, RedOnMatteClear, BlueOnClear, WhiteOnClear,
        BlackOnWhite, RedOnWhite, BlueOnWhite, GoldOnBlack, WhiteOnBlack, BlackOnRed, WhiteOnRed,
        BlackOnBlue, WhiteOnBlue, BlackOnYellow, BlackOnGreen, BlackOnFluOrange, BlackOnFluYellow,
        BlueOnMatteClear, GoldOnMatteClear, WhiteOnMatteClear, BlackOnMatteSilver, WhiteOnSatinGold,
        GoldOnSatinSilver, WhiteOnLimeGreen, WhiteOnLightGray, WhiteOnBerryPink, FabricBlueOnWhite,
        FabricBlueOnYellow, FabricBlueOnPink, FabricBlueOnBlue, FlexibleBlackOnWhite,
        FlexibleBlackOnYellow, RibbonGoldOnRed, RibbonGoldOnDarkBlue, RibbonGoldOnWhite,
        RibbonGoldOnLightPink, RibbonBlackOnWhite, BlackOnPastelPink, BlackOnPastelBlue,
        BlackOnPastelPurple, BlackOnPremiumGold, WhiteOnPremiumSilver, BlackOnTubeWhite
    };
    static constexpr int kCaseCount = 45;

    class LabelAppearanceCategory {
    public:
        enum Case : int { Laminate, Pastel, Matte, Fashion, Premium, Fabric, Flexible, Ribbon, Tube };
        constexpr LabelAppearanceCategory(Case c) : case_(c) {}
        constexpr Case value() const { return case_; }
        size_t hashValue() const { return static_cast<size_t>(case_); }
        friend constexpr bool operator==(LabelAppearanceCategory a, LabelAppearanceCategory b) {
            return a.case_ == b.case_;
        }
        QString categoryTitle() const;  // localised
        QString categoryType() const;   // the buy-labels link's word, never localised

    private:
        Case case_;
    };

    struct Colors {
        NCWColor paperColor;
        NCWColor paperInk;
    };
    using RGBInt = NCWColor::RGBInt;

    constexpr LabelAppearance(Case c) : case_(c) {}
    static std::optional<LabelAppearance> init(const QString& rawValue);
    static std::vector<LabelAppearance> allCases();

    QString rawValue() const;
    constexpr Case value() const { return case_; }
    size_t hashValue() const { return static_cast<size_t>(case_); }
    friend constexpr bool operator==(LabelAppearance a, LabelAppearance b) { return a.case_ == b.case_; }

    static std::vector<LabelAppearance> list(NCWMedia media);
    static std::optional<LabelAppearance> getLabelAppearance(const RGBInt& paperColor, const RGBInt& paperInk);
    static LabelAppearance getAppearanceFrom(int paperColorID, int paperInkID);
    static std::optional<QString> mediaColorName(NGXDocument& document);

    Colors getNCWColor() const;
    int paperColorID() const;
    int paperInkID() const;
    LabelAppearanceCategory category() const;
    QString displayName() const;
    QString logColorName() const;
    QString buyLabelPaperColorName() const;
    QString buyLabelInkColorName() const;

    // One row of the catalogue's table.
    struct Info;

private:
    const Info& info() const;
    QString displayLabelType() const;

    Case case_;
};

// The appearance pop-up: a separator and a disabled header before every run
// of one category, then each appearance with a sample of its ink on its tape.
// The indices of the pop-up are the indices of the entries made last.
class LabelAppearanceMenuManager {
public:
    struct Separator {};
    using MenuEntry = std::variant<Separator, LabelAppearance::LabelAppearanceCategory, LabelAppearance>;

    LabelAppearanceMenuManager();

    // The appearance the document's paper and ink colours show, for media of
    // the tape-printer series; none for any other medium.
    static std::optional<LabelAppearance> getLabelAppearance(NGXDocument& document);

    // Replaces the entries the indices refer to.
    std::vector<ColorMenuItem> makeLabelAppearanceMenuItem(const std::vector<LabelAppearance>& list);
    const std::vector<MenuEntry>& menuList() const { return menuList_; }

    std::optional<int> getMenuIndex(LabelAppearance appearance) const;
    // None for a separator, a header or an index past the entries.
    std::optional<LabelAppearance> getLabelAppearance(int index) const;
    // White paper and black ink where the index holds no appearance.
    LabelAppearance::Colors getNCWColor(int index) const;
    std::optional<int> getLabelAppearanceMenuItemIndex(const LabelAppearance::RGBInt& paperColor,
                                                       const LabelAppearance::RGBInt& paperInk) const;

    static QPixmap displayImage(LabelAppearance appearance);
    // The disabled header of a category's run.
    static ColorMenuItem createCategoryMenuItem(LabelAppearance::LabelAppearanceCategory category);
    // An appearance's entry: its name and swatch.
    static ColorMenuItem createLabelAppearanceMenuItem(LabelAppearance appearance);

    // The swatch, in points.
    static constexpr QRect nxColorMenuItemRect{0, 0, 50, 20};

    // The shared media-colour table's entries, none when it was not read.
    const std::optional<IniLoader::DataList>& labelColorList() const { return iniLoader_.dataList; }

private:
    static bool shouldAddCategoryMenu(LabelAppearance appearance, const std::vector<LabelAppearance>& list);

    const IniLoader& iniLoader_;
    std::vector<MenuEntry> menuList_;
};
