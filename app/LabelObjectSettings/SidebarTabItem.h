#pragma once
// The property sidebar's tabs; the raw value is the tab's position.
#include "LabelObjectSettings/TargetObjectMode.h"
#include "RawEnum.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

class NCWObject;
class NGXDocument;
class TVSettingViewController;

enum class SidebarTabItem : int64_t {
    arrangeText = 0,
    frame,
    table,
    tableCell,
    image,
    barcode,
    shape,
    symbol,
    timestamp,
    calendar,
    clipArt,
    picturemaking,
    montage,
    text,
    layout,
    unselected,
    multiselected
};

inline std::optional<SidebarTabItem> sidebarTabItem(int64_t rawValue) {
    return rawEnumCase(rawValue, SidebarTabItem::arrangeText, SidebarTabItem::multiselected);
}

// The tab model: titles, the tabs a selection calls for and the panel of
// each tab. The operations live with the sidebar (nuvex_app_labelobjectsettings).
struct SidebarTab {
    using ObjectList = std::vector<std::shared_ptr<NCWObject>>;
    using TabList = std::vector<SidebarTabItem>;
    using PanelDictionary = std::map<SidebarTabItem, std::unique_ptr<TVSettingViewController>>;

    // All 17 tabs in raw-value order.
    static const TabList& values();
    // The localised English title.
    static QString title(SidebarTabItem tab);
    // The layout and scene ("" = the layout's initial controller) of the tab's panel.
    static QString layoutName(SidebarTabItem tab);
    static QString sceneName(SidebarTabItem tab);

    // The tabs for `objects`, in raw-value order, always a subset of `supportItems`.
    static TabList items(const ObjectList& objects, NGXDocument& document, const TabList& supportItems = values());
    // A new panel per tab whose scene is registered, its view loaded and then
    // its mode set; a tab without one has no entry.
    static PanelDictionary createViewControllersDictionary(const TabList& tabs = values(),
                                                           TargetObjectMode mode = TargetObjectMode::LabelObject);
    static std::unique_ptr<TVSettingViewController> createViewController(SidebarTabItem tab);
};
