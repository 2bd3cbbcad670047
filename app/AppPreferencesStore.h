#pragma once
// The typed reads and writes the settings store makes of its INI settings,
// for the files that make up AppPreferences. Each call takes the store's lock.
#include "LabelObjectSettings/SidebarTabItem.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>

namespace appprefs {

// The stored value unchanged; invalid when the key is absent.
QVariant object(const QString& key);
bool contains(const QString& key);
// Absent reads false; "true"/"false" texts and whole numbers (non-zero) count.
bool boolForKey(const QString& key);
// A whole number: an integer, or a text that is wholly one. Else absent.
std::optional<int64_t> wholeNumber(const QString& key);
int64_t integerForKey(const QString& key);
std::optional<QString> stringForKey(const QString& key);
void setBool(const QString& key, bool value);
void setInteger(const QString& key, int64_t value);
void setObject(const QString& key, const QVariant& value);
void remove(const QString& key);
// Reads the value as the file holds it now (none when the key is absent),
// lets `change` make the new one (none removes the key) and writes it out,
// all under a lock that every editor sharing the file takes: for values
// built on the stored one, such as a list another editor may add to.
void update(const QString& key,
            const std::function<std::optional<QVariant>(const std::optional<QVariant>&)>& change);
// A text list as the INI file gives it back (see textList in the store).
std::optional<QStringList> textListOf(const std::optional<QVariant>& stored);

// The sidebar's per-kind rows: key and the tab a stored integer that names no
// tab reads as (also the first-launch value).
enum class SidebarRow {
    Text,
    ArrangeText,
    Barcode,
    Frame,
    Table,
    TableCell,
    Image,
    Clipart,
    Symbol,
    Pict,
    Montage,
    Datetime,
    Calendar,
    Rect,
    Poly
};
inline constexpr int kSidebarRowCount = 15;
struct SidebarRowData {
    const char* key;
    SidebarTabItem fallback;
};
const SidebarRowData& sidebarRow(SidebarRow row);
SidebarTabItem readSidebarRow(SidebarRow row);
void writeSidebarRow(SidebarRow row, SidebarTabItem tab);

}  // namespace appprefs
