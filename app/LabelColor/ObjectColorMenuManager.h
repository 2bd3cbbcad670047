#pragma once
// The colours an object may take on a medium that prints only some: Black,
// Red and White on the red-and-black rolls, Black and White on the other
// rolls of that series, none elsewhere. Rows convert to and from colours
// through the ink section of the media-colour table.
#include "ColorMenuItem.h"
#include "IniLoader.h"
#include "MediaColor.h"
#include "NCWColor.h"
#include "NCWMedia.h"

#include <QColor>
#include <QPixmap>
#include <QRect>

#include <optional>
#include <vector>

class ObjectColorMenuManager {
public:
    // The list stays empty until a medium is assigned.
    explicit ObjectColorMenuManager(NCWMedia media = NCWMedia::HV_62mm);

    NCWMedia targetMedia() const { return targetMedia_; }
    // Rebuilds the list, also for the medium already set.
    void setTargetMedia(NCWMedia media);
    const std::vector<MediaColor>& objectColorList() const { return objectColorList_; }

    // The swatch of a menu row, in points.
    static constexpr QRect objectColorMenuItemRect{0, 0, 50, 20};

    // The shared media-colour table's entries, none when it was not read.
    const std::optional<IniLoader::DataList>& labelColorList() const { return iniLoader_.dataList; }

    // Fresh entries, one per row, for the caller's pop-up.
    std::vector<ColorMenuItem> makeObjectColorListItem() const;
    // Fresh entries, one per colour of the list given.
    std::vector<ColorMenuItem> makeColorListItem(const std::vector<MediaColor>& colorList) const;
    // Black for a row outside the list.
    QColor getCGColor(int objectColorMenuRow) const;
    std::optional<int> getObjectColorMenuItemIndex(const NCWColor& selectedColor) const;

    static bool is62mm(NCWMedia media);
    // Black when the ink section has no entry for the colour.
    NCWColor getNCWColor(MediaColor mediaColor) const;
    QPixmap colorImage(MediaColor mediaColor) const;

private:
    std::optional<MediaColor> getMediaColor(const NCWColor& color) const;

    const IniLoader& iniLoader_;
    std::vector<MediaColor> objectColorList_;
    NCWMedia targetMedia_;
};
