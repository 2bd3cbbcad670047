#pragma once
// The file extensions of a database file. Matching is exact: callers lower-case
// an extension before they look it up.
#include <QString>

#include <optional>

enum class DatabasePathExtention { CSV, TXT };

inline QString rawValue(DatabasePathExtention e) {
    return e == DatabasePathExtention::CSV ? QStringLiteral("csv") : QStringLiteral("txt");
}

inline std::optional<DatabasePathExtention> databasePathExtention(const QString& raw) {
    if (raw == QLatin1String("csv")) return DatabasePathExtention::CSV;
    if (raw == QLatin1String("txt")) return DatabasePathExtention::TXT;
    return std::nullopt;
}
