/*
 * Decides which property tabs a selection calls for and builds the panel behind each tab. Every
 * object is mapped to a set of tabs, the sets are intersected with each other and with the tabs
 * the caller supports, and the outcome is turned into a list in raw-value order. Panels come from
 * LayoutRegistry by the layout and scene names in a fixed table, so a scene must be registered
 * before its panel is requested.
 */
#include "LabelObjectSettings/SidebarTabItem.h"

#include "Barcode/CoreBcdProtocol+EditInfo.h"
#include "Document/NGXDocument.h"
#include "LabelObjectSettings/LayoutRegistry.h"
#include "LabelObjectSettings/TVSettingViewController.h"

#include "Object/NCWArrangeText.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWCalendar.h"
#include "Object/NCWClipart.h"
#include "Object/NCWDatetime.h"
#include "Object/NCWFrame.h"
#include "Object/NCWImage.h"
#include "Object/NCWMontage.h"
#include "Object/NCWPict.h"
#include "Object/NCWPoly.h"
#include "Object/NCWRect.h"
#include "Object/NCWSymbol.h"
#include "Object/NCWTable.h"
#include "Object/NCWText.h"

#include <algorithm>
#include <bitset>

namespace {

using Tab = SidebarTabItem;
// A set of tabs, one bit per raw value; set order is raw-value order.
using TabSet = std::bitset<17>;

struct TabRow {
    const char* title;
    const char* layout;
    const char* scene;
};

// The tab's raw value is the index, unchecked, so the rows must keep the order of the enum. A new
// tab needs a row at its own position, and both this array and TabSet must grow with it. The three
// ClipArt rows share a layout and differ only by scene.
const TabRow& row(Tab tab) {
    static const TabRow rows[17] = {
        {"Arrange Text", "ArrangeTextProperty", ""},
        {"Frame", "FrameCollection", ""},
        {"Table", "TableProperty", ""},
        {"Cell", "TableProperty", "TableCellViewController"},
        {"Image", "ImageProperty", ""},
        {"Bar Code", "BarcodeProperty", ""},
        {"Shape", "ShapeProperty", ""},
        {"Symbol", "SymbolProperty", ""},
        {"Timestamp", "DateProperty", ""},
        {"Calendar", "CalendarProperty", ""},
        {"Clip Art", "ClipArt", "clipart"},
        {"Picture Making", "ClipArt", "picture"},
        {"Montage", "ClipArt", "montage"},
        {"Text", "TextProperty", ""},
        {"Layout", "LayoutProperty", ""},
        {"Unselected", "Unselected", ""},
        {"Multiple", "Unselected", ""},
    };
    return rows[static_cast<size_t>(tab)];
}

TabSet setOf(std::initializer_list<Tab> tabs) {
    TabSet s;
    for (Tab t : tabs) s.set(static_cast<size_t>(t));
    return s;
}

const TabSet itemsForText = setOf({Tab::text, Tab::layout});
const TabSet itemsForArrange = setOf({Tab::arrangeText, Tab::text, Tab::layout});
const TabSet itemsForBcd = setOf({Tab::barcode, Tab::layout});
const TabSet itemsForFrame = setOf({Tab::frame, Tab::layout});
const TabSet itemsForTable = setOf({Tab::table, Tab::layout});
const TabSet itemsForTableCell = setOf({Tab::table, Tab::tableCell, Tab::layout});
const TabSet itemsForImage = setOf({Tab::image, Tab::layout});
const TabSet itemsForClipart = setOf({Tab::clipArt, Tab::layout});
const TabSet itemsForSymbol = setOf({Tab::symbol, Tab::layout});
const TabSet itemsForPict = setOf({Tab::layout});
const TabSet itemsForMontage = setOf({Tab::layout});
const TabSet itemsForDateTime = setOf({Tab::timestamp, Tab::text, Tab::layout});
const TabSet itemsForCalendar = setOf({Tab::calendar, Tab::text, Tab::layout});
const TabSet itemsForRect = setOf({Tab::shape, Tab::layout});
const TabSet itemsForPoly = setOf({Tab::shape, Tab::layout});
const TabSet itemsUnselected = setOf({Tab::unselected});
const TabSet itemsMultiSelected = setOf({Tab::multiselected});
const TabSet itemsUnsupported = setOf({Tab::layout});

template <class T>
bool is(const NCWObject& o) {
    // Also true for classes derived from T, so where one tested type derives from another, the
    // order of the tests in itemSet decides the result.
    return dynamic_cast<const T*>(&o) != nullptr;
}

// The first kind that matches decides; a barcode the editor does not offer
// (or any barcode while printing through the system) falls through to the end.
TabSet itemSet(const NCWObject& object, NGXDocument& document) {
    if (is<NCWText>(object)) return itemsForText;
    if (is<NCWArrangeText>(object)) return itemsForArrange;
    if (auto* bcd = dynamic_cast<const NCWBarcode*>(&object))
        if (!document.isAirprint() && CoreBcdProtocol(bcd->bcdProtocol()).isSupportedProtocol()) return itemsForBcd;
    if (is<NCWFrame>(object)) return itemsForFrame;
    if (auto* table = dynamic_cast<const NCWTable*>(&object))
        return !table->selectedCells.empty() && document.selectedObjects().size() == 1 ? itemsForTableCell
                                                                                        : itemsForTable;
    if (is<NCWImage>(object)) return itemsForImage;
    if (is<NCWClipart>(object)) return itemsForClipart;
    if (is<NCWSymbol>(object)) return itemsForSymbol;
    if (is<NCWPict>(object)) return itemsForPict;
    if (is<NCWMontage>(object)) return itemsForMontage;
    if (is<NCWDatetime>(object)) return itemsForDateTime;
    if (is<NCWCalendar>(object)) return itemsForCalendar;
    if (is<NCWRect>(object)) return itemsForRect;
    if (is<NCWPoly>(object)) return itemsForPoly;
    return itemsUnsupported;
}

// Keeps the tabs common to all selected objects. A text and a date-time give {text, layout} and
// {timestamp, text, layout}, which leaves text and layout. Null entries are skipped.
TabSet itemSet(const SidebarTab::ObjectList& objects, NGXDocument& document, const TabSet& allowed) {
    if (objects.empty()) return itemsUnselected & allowed;
    // Starting from the allowed tabs means each step can only remove tabs, which keeps the result
    // a subset of them.
    TabSet result = allowed;
    int barcodes = 0, datetimes = 0, calendars = 0, tables = 0;
    for (const auto& object : objects) {
        if (!object) continue;
        result &= itemSet(*object, document);
        barcodes += is<NCWBarcode>(*object);
        datetimes += is<NCWDatetime>(*object);
        calendars += is<NCWCalendar>(*object);
        tables += is<NCWTable>(*object);
    }
    // These four tabs are dropped when two or more objects of their kind are selected, even though
    // the intersection would keep them: two supported barcodes share {barcode, layout} and end
    // with layout alone.
    if (barcodes >= 2) result.reset(static_cast<size_t>(Tab::barcode));
    if (datetimes >= 2) result.reset(static_cast<size_t>(Tab::timestamp));
    if (calendars >= 2) result.reset(static_cast<size_t>(Tab::calendar));
    if (tables >= 2) result.reset(static_cast<size_t>(Tab::table));
    // Every kind's set contains layout, so the intersection runs empty only when the caller does
    // not allow layout. Multiple then stands in, and if that is not allowed either the result
    // stays empty.
    return result.any() ? result : itemsMultiSelected & allowed;
}

}  // namespace

const SidebarTab::TabList& SidebarTab::values() {
    static const TabList all = [] {
        TabList list;
        // Relies on the raw values running without gaps from 0 and on multiselected being the last
        // case.
        for (int64_t raw = 0; raw <= static_cast<int64_t>(Tab::multiselected); ++raw) list.push_back(Tab(raw));
        return list;
    }();
    return all;
}

QString SidebarTab::title(SidebarTabItem tab) {
    return TVSettingViewController::sidebarString(QString::fromLatin1(row(tab).title));
}

QString SidebarTab::layoutName(SidebarTabItem tab) { return QString::fromLatin1(row(tab).layout); }

QString SidebarTab::sceneName(SidebarTabItem tab) { return QString::fromLatin1(row(tab).scene); }

SidebarTab::TabList SidebarTab::items(const ObjectList& objects, NGXDocument& document, const TabList& supportItems) {
    TabSet allowed;
    // Going through a bit set makes the order and any duplicates of supportItems irrelevant.
    for (Tab t : supportItems) allowed.set(static_cast<size_t>(t));
    const TabSet set = itemSet(objects, document, allowed);
    TabList result;
    // Walking the bits upwards is what yields raw-value order.
    for (size_t raw = 0; raw < set.size(); ++raw)
        if (set.test(raw)) result.push_back(Tab(raw));
    return result;
}

std::unique_ptr<TVSettingViewController> SidebarTab::createViewController(SidebarTabItem tab) {
    std::unique_ptr<ViewController> made = LayoutRegistry::instantiate(layoutName(tab), sceneName(tab));
    auto* panel = dynamic_cast<TVSettingViewController*>(made.get());
    // For an unregistered scene, or a controller of another type, the result is null; in the
    // latter case made still owns the controller and destroys it on return.
    if (!panel) return nullptr;
    // Ownership is given up only after the cast has succeeded, and passes to the returned pointer
    // below.
    made.release();
    panel->setTitle(title(tab));
    return std::unique_ptr<TVSettingViewController>(panel);
}

SidebarTab::PanelDictionary SidebarTab::createViewControllersDictionary(const TabList& tabs, TargetObjectMode mode) {
    PanelDictionary result;
    for (Tab tab : tabs) {
        auto panel = createViewController(tab);
        // A tab without a panel is left out rather than stored as null, so callers can use an
        // entry without testing its pointer.
        if (!panel) continue;
        // Loaded before the mode is set, so the panel's set-up still sees
        // the label-object mode.
        panel->loadViewIfNeeded();
        panel->setTargetObjectMode(mode);
        // A tab listed twice gets two panels made, and the second replaces and destroys the first.
        result[tab] = std::move(panel);
    }
    return result;
}
