/*
 * Converts a delimiter between its list position, its text and its title key. Both lookups, by
 * text and by position, go through allCases, so that array decides what can be found and at which
 * position.
 */
#pragma once
// The four delimiters the import preview offers, in the order of its list.
#include <QString>

#include <array>
#include <optional>

enum class DatabaseDelimiterChar : int { Comma = 0, Tab = 1, Space = 2, Semicolon = 3 };

namespace DatabaseDelimiter {

// Keep the order equal to the enum values: atPosition(3) reads element 3, which is Semicolon = 3.
inline constexpr std::array<DatabaseDelimiterChar, 4> allCases{
    DatabaseDelimiterChar::Comma, DatabaseDelimiterChar::Tab, DatabaseDelimiterChar::Space,
    DatabaseDelimiterChar::Semicolon};

inline QString rawValue(DatabaseDelimiterChar c) {
    switch (c) {
        case DatabaseDelimiterChar::Comma:
            return QStringLiteral(",");
        case DatabaseDelimiterChar::Tab:
            return QStringLiteral("\t");
        case DatabaseDelimiterChar::Space:
            return QStringLiteral(" ");
        case DatabaseDelimiterChar::Semicolon:
            return QStringLiteral(";");
    }
    return {};
}

// The list text, a string-table key.
inline const char* titleKey(DatabaseDelimiterChar c) {
    switch (c) {
        case DatabaseDelimiterChar::Comma:
            return "Comma";
        case DatabaseDelimiterChar::Tab:
            return "Tab";
        case DatabaseDelimiterChar::Space:
            return "Space";
        case DatabaseDelimiterChar::Semicolon:
            return "Semicolon";
    }
    return "";
}

// The whole text must match: ";" gives Semicolon, while ";;" gives nullopt.
inline std::optional<DatabaseDelimiterChar> fromRawValue(const QString& text) {
    for (DatabaseDelimiterChar c : allCases)
        if (rawValue(c) == text) return c;
    return std::nullopt;
}

inline std::optional<DatabaseDelimiterChar> atPosition(int position) {
    // Checked before the cast to size_t, where -1 would turn into a huge index.
    if (position < 0 || position >= int(allCases.size())) return std::nullopt;
    return allCases[size_t(position)];
}

}  // namespace DatabaseDelimiter
