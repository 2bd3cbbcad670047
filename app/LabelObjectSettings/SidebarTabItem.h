#pragma once
// The property sidebar's tabs; the raw value is the tab's position.
#include "RawEnum.h"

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
