#pragma once
// Text lookup of the database sheets: the string table keyed by the English
// text. A few keys are not sentences; their English texts live here so a
// missing translation still shows a readable message.
#include <QCoreApplication>
#include <QString>

inline QString databaseLinkString(const char* key) {
    const QString translated = QCoreApplication::translate("Localizable", key);
    if (translated != QLatin1String(key)) return translated;
    if (qstrcmp(key, "Database Create New") == 0)
        return QStringLiteral("The file “%1” will be converted and saved as a new file, “%2”.");
    return translated;
}
