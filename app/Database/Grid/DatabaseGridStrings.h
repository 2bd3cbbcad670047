#pragma once
// The localised text of a key of the application's string table; a missing
// translation shows the key.
#include <QCoreApplication>

inline QString databaseGridString(const char* key) { return QCoreApplication::translate("Localizable", key); }
