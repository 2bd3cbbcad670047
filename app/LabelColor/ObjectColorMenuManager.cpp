/*
 * Manages the colours offered for objects on a label. setTargetMedia picks the rows for a medium,
 * and the items, swatches and row lookups follow from that list. Colours are resolved through the
 * ink section of the shared ini table, in both directions.
 */
#include "ObjectColorMenuManager.h"

#include "ColorConversion.h"

#include <algorithm>

// Only stores the medium; the colour rows are filled by setTargetMedia.
ObjectColorMenuManager::ObjectColorMenuManager(NCWMedia media) : iniLoader_(IniLoader::shared()), targetMedia_(media) {}

bool ObjectColorMenuManager::is62mm(NCWMedia media) {
    const auto& list = mediasForRedBlackLabel();
    return std::find(list.begin(), list.end(), media) != list.end();
}

void ObjectColorMenuManager::setTargetMedia(NCWMedia media) {
    targetMedia_ = media;
    // Cleared first, so media outside the HV type end up with no rows.
    objectColorList_.clear();
    if (!(media.printerType() == NCWPrinterType::HV)) return;
    // Red takes row 1 and moves white to row 2, so a row number is not valid across media.
    if (is62mm(media))
        objectColorList_ = {MediaColor::BLACK, MediaColor::RED, MediaColor::WHITE};
    else
        objectColorList_ = {MediaColor::BLACK, MediaColor::WHITE};
}

std::vector<ColorMenuItem> ObjectColorMenuManager::makeObjectColorListItem() const {
    return makeColorListItem(objectColorList_);
}

std::vector<ColorMenuItem> ObjectColorMenuManager::makeColorListItem(const std::vector<MediaColor>& colorList) const {
    std::vector<ColorMenuItem> items;
    for (MediaColor color : colorList)
        items.push_back({ColorMenuItem::Item, color.displayName(), QIcon(colorImage(color))});
    return items;
}

// A code without an ink entry falls back to black.
NCWColor ObjectColorMenuManager::getNCWColor(MediaColor mediaColor) const {
    if (const IniColorEntry* e = iniLoader_.find(iniLoader_.iniInkSectionName, mediaColor.rawValue()))
        return NCWColor::init(NCWColor::convertRGBIntToHex(e->color.red, e->color.green, e->color.blue));
    return NCWColor::named(NCWColor::BLACK);
}

QPixmap ObjectColorMenuManager::colorImage(MediaColor mediaColor) const {
    QPixmap swatch(objectColorMenuItemRect.size());
    swatch.fill(toQColor(getNCWColor(mediaColor)));
    return swatch;
}

QColor ObjectColorMenuManager::getCGColor(int objectColorMenuRow) const {
    // Checked before the cast, since a negative row would become a huge size_t.
    if (objectColorMenuRow < 0 || objectColorMenuRow >= int(objectColorList_.size())) return QColor(Qt::black);
    return toQColor(getNCWColor(objectColorList_[size_t(objectColorMenuRow)]));
}

std::optional<MediaColor> ObjectColorMenuManager::getMediaColor(const NCWColor& color) const {
    const NCWColor::RGBInt c = color.rgbIntValue();
    const IniColorEntry* e = iniLoader_.find(iniLoader_.iniInkSectionName,
                                             IniColorEntry::RGB{int(c.red), int(c.green), int(c.blue)});
    if (!e) return std::nullopt;
    // An ini code that is no MediaColor case also gives nullopt.
    return MediaColor::init(e->mediaID);
}

// Red on an HV medium without a red row gives nullopt, even though the colour itself is known.
std::optional<int> ObjectColorMenuManager::getObjectColorMenuItemIndex(const NCWColor& selectedColor) const {
    const std::optional<MediaColor> color = getMediaColor(selectedColor);
    if (!color) return std::nullopt;
    const auto it = std::find(objectColorList_.begin(), objectColorList_.end(), *color);
    if (it == objectColorList_.end()) return std::nullopt;
    return int(it - objectColorList_.begin());
}
