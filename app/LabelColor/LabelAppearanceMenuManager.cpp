/*
 * Builds the appearance pop-up and translates between its rows and appearances.
 * makeLabelAppearanceMenuItem produces the visible items and, in step with them, menuList_, which
 * records what each row is. The index lookups read menuList_, so they find nothing until a menu
 * has been made, and they refer to the latest one.
 */
#include "LabelAppearance.h"

#include "ColorConversion.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

LabelAppearanceMenuManager::LabelAppearanceMenuManager() : iniLoader_(IniLoader::shared()) {}

// Decides by the appearance's first position in the list, so the list should hold each appearance
// once.
bool LabelAppearanceMenuManager::shouldAddCategoryMenu(LabelAppearance appearance,
                                                       const std::vector<LabelAppearance>& list) {
    const auto it = std::find(list.begin(), list.end(), appearance);
    if (it == list.end()) return false;
    // The first element has no predecessor, so it must be handled before std::prev is called.
    if (it == list.begin()) return true;
    return !(std::prev(it)->category() == appearance.category());
}

std::vector<ColorMenuItem> LabelAppearanceMenuManager::makeLabelAppearanceMenuItem(
    const std::vector<LabelAppearance>& list) {
    // Each push to items below is paired with one to menuList_; dropping either half would shift
    // the later indices. For the 6 mm list, rows 0 and 1 are the laminate separator and header, 2
    // to 5 its appearances, 6 and 7 the flexible separator and header, and 8 and 9 its two tapes.
    menuList_.clear();
    std::vector<ColorMenuItem> items;
    for (LabelAppearance appearance : list) {
        if (shouldAddCategoryMenu(appearance, list)) {
            items.push_back({ColorMenuItem::Separator, {}, {}});
            menuList_.emplace_back(Separator{});
            items.push_back(createCategoryMenuItem(appearance.category()));
            menuList_.emplace_back(appearance.category());
        }
        items.push_back(createLabelAppearanceMenuItem(appearance));
        menuList_.emplace_back(appearance);
    }
    return items;
}

ColorMenuItem LabelAppearanceMenuManager::createCategoryMenuItem(LabelAppearance::LabelAppearanceCategory category) {
    return {ColorMenuItem::Header, category.categoryTitle(), {}};
}

ColorMenuItem LabelAppearanceMenuManager::createLabelAppearanceMenuItem(LabelAppearance appearance) {
    return {ColorMenuItem::Item, appearance.displayName(), QIcon(displayImage(appearance))};
}

std::optional<int> LabelAppearanceMenuManager::getMenuIndex(LabelAppearance appearance) const {
    for (size_t i = 0; i < menuList_.size(); ++i)
        if (const auto* a = std::get_if<LabelAppearance>(&menuList_[i]); a && *a == appearance) return int(i);
    return std::nullopt;
}

std::optional<LabelAppearance> LabelAppearanceMenuManager::getLabelAppearance(int index) const {
    if (index < 0 || index >= int(menuList_.size())) return std::nullopt;
    if (const auto* a = std::get_if<LabelAppearance>(&menuList_[size_t(index)])) return *a;
    return std::nullopt;
}

LabelAppearance::Colors LabelAppearanceMenuManager::getNCWColor(int index) const {
    if (const std::optional<LabelAppearance> a = getLabelAppearance(index)) return a->getNCWColor();
    return {NCWColor::named(NCWColor::WHITE), NCWColor::named(NCWColor::BLACK)};
}

// Nullopt has two sources: a colour missing from the ini table, or an appearance the current menu
// does not offer.
std::optional<int> LabelAppearanceMenuManager::getLabelAppearanceMenuItemIndex(
    const LabelAppearance::RGBInt& paperColor, const LabelAppearance::RGBInt& paperInk) const {
    const std::optional<LabelAppearance> a = LabelAppearance::getLabelAppearance(paperColor, paperInk);
    if (!a) return std::nullopt;
    return getMenuIndex(*a);
}

QPixmap LabelAppearanceMenuManager::displayImage(LabelAppearance appearance) {
    const LabelAppearance::Colors colors = appearance.getNCWColor();
    QPixmap swatch(nxColorMenuItemRect.size());
    // The fill comes before the painter opens, because filling a pixmap while it is being painted
    // on has undefined results.
    swatch.fill(toQColor(colors.paperColor));
    QPainter painter(&swatch);
    QFont font = QApplication::font();
    font.setPointSizeF(13);
    painter.setFont(font);
    painter.setPen(toQColor(colors.paperInk));
    painter.drawText(QRectF(QPointF(0, 0), QSizeF(nxColorMenuItemRect.size())), Qt::AlignCenter, QStringLiteral("ABC"));
    return swatch;
}
