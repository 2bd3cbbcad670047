#pragma once
// Regular expressions in ICU's syntax over a QString's UTF-16 text. Each call
// compiles its pattern afresh with no flags: case-sensitive, "." stops at line
// ends, ^ and $ anchor to the whole text.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// Per match, left to right: the whole match, then each group in order. Absent
// when the pattern does not compile; a group that took no part reads empty.
std::optional<QStringList> pregMatch(const QString& receiver, const QString& pattern);
// Every match replaced by the template ($n inserts group n, a backslash quotes
// the next character); the receiver unchanged when pattern or template is bad.
QString pregReplace(const QString& receiver, const QString& pattern, const QString& replacement);
// The number of "(" and ")" characters.
int64_t countParentheses(const QString& receiver);
