/*
 * Remembers the chosen sidebar tab per kind of object, not per object. An object's class picks a
 * row, the row gives the settings key and a fallback tab, and the tab is stored under that key as
 * a number. Reading and saving find the row through the same function, so a tab saved for one
 * barcode is the one read for the next.
 */
#include "AppPreferences.h"
#include "AppPreferencesStore.h"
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

namespace appprefs {

const SidebarRowData& sidebarRow(SidebarRow row) {
    // Indexed by the value of SidebarRow, so the entries must stand in the order of that
    // enumeration; a row added in one place only would shift later kinds to a wrong key. The table
    // is static, which keeps the returned reference valid after the call.
    static const SidebarRowData rows[kSidebarRowCount] = {
        {"Sidebar_TabForText", SidebarTabItem::text},
        {"Sidebar_TabForArrangeText", SidebarTabItem::arrangeText},
        {"Sidebar_TabForBarcode", SidebarTabItem::barcode},
        {"Sidebar_TabForFrame", SidebarTabItem::frame},
        {"Sidebar_TabForTable", SidebarTabItem::table},
        {"Sidebar_TabForTableCell", SidebarTabItem::tableCell},
        {"Sidebar_TabForImage", SidebarTabItem::image},
        {"Sidebar_TabForClipart", SidebarTabItem::clipArt},
        {"Sidebar_TabForSymbol", SidebarTabItem::symbol},
        {"Sidebar_TabForPict", SidebarTabItem::picturemaking},
        {"Sidebar_TabForMontage", SidebarTabItem::montage},
        {"Sidebar_TabForDatetime", SidebarTabItem::timestamp},
        {"Sidebar_TabForCalendar", SidebarTabItem::calendar},
        {"Sidebar_TabForRect", SidebarTabItem::shape},
        {"Sidebar_TabForPoly", SidebarTabItem::shape},
    };
    return rows[static_cast<int>(row)];
}

// An absent key reads 0, which is arrangeText; the row's own tab stands in
// only for a number that names no tab.
SidebarTabItem readSidebarRow(SidebarRow row) {
    const SidebarRowData& r = sidebarRow(row);
    return sidebarTabItem(integerForKey(QString::fromLatin1(r.key))).value_or(r.fallback);
}

void writeSidebarRow(SidebarRow row, SidebarTabItem tab) {
    // The enumeration's number goes into the file, so renumbering SidebarTabItem would change the
    // meaning of tabs stored earlier.
    setInteger(QString::fromLatin1(sidebarRow(row).key), static_cast<int64_t>(tab));
}

}  // namespace appprefs

namespace {

// The first class that matches decides; NCWText comes before the kinds that
// share its text interfaces.
std::optional<appprefs::SidebarRow> rowOf(const NCWObject& object) {
    using R = appprefs::SidebarRow;
    // A dynamic_cast also matches derived classes, so a class derived from another one tested here
    // needs its test before that of its base.
    if (dynamic_cast<const NCWText*>(&object)) return R::Text;
    if (dynamic_cast<const NCWArrangeText*>(&object)) return R::ArrangeText;
    if (dynamic_cast<const NCWBarcode*>(&object)) return R::Barcode;
    if (dynamic_cast<const NCWFrame*>(&object)) return R::Frame;
    // A table has two rows, chosen by its selection at the time of the call. A tab saved while
    // cells are selected goes under the TableCell key and is not read back once the selection is
    // empty.
    if (auto* table = dynamic_cast<const NCWTable*>(&object))
        return table->selectedCells.empty() ? R::Table : R::TableCell;
    if (dynamic_cast<const NCWImage*>(&object)) return R::Image;
    if (dynamic_cast<const NCWClipart*>(&object)) return R::Clipart;
    if (dynamic_cast<const NCWSymbol*>(&object)) return R::Symbol;
    if (dynamic_cast<const NCWPict*>(&object)) return R::Pict;
    if (dynamic_cast<const NCWMontage*>(&object)) return R::Montage;
    if (dynamic_cast<const NCWDatetime*>(&object)) return R::Datetime;
    if (dynamic_cast<const NCWCalendar*>(&object)) return R::Calendar;
    if (dynamic_cast<const NCWRect*>(&object)) return R::Rect;
    if (dynamic_cast<const NCWPoly*>(&object)) return R::Poly;
    return std::nullopt;
}

}  // namespace

std::optional<SidebarTabItem> AppPreferences::Sidebar::tabItem(
    const std::vector<std::shared_ptr<NCWObject>>& objects) {
    // The first object alone decides for a mixed selection; later ones are not looked at, even
    // when the first has no tab.
    if (objects.empty() || !objects.front()) return std::nullopt;
    return tabItem(*objects.front());
}

std::optional<SidebarTabItem> AppPreferences::Sidebar::tabItem(const NCWObject& object) {
    std::optional<appprefs::SidebarRow> row = rowOf(object);
    if (!row) return std::nullopt;
    return appprefs::readSidebarRow(*row);
}

void AppPreferences::Sidebar::save(SidebarTabItem tabItem, const NCWObject& object) {
    // Kinds with the same fallback still keep separate choices: saving for an NCWRect writes
    // "Sidebar_TabForRect" and leaves "Sidebar_TabForPoly" as it was.
    if (std::optional<appprefs::SidebarRow> row = rowOf(object)) appprefs::writeSidebarRow(*row, tabItem);
}
