#pragma once
// Text helpers the editor shares. Lengths are counted either in characters
// (extended grapheme clusters, as a user sees them) or in UTF-16 units (the
// unit of QString and of the engine's text positions); each says which.
#include <QString>

#include <cstdint>

// Occurrences of `text`, found left to right without overlap; canonically
// equivalent spellings count, and a match never splits a character.
int64_t numberOfOccurrences(const QString& receiver, const QString& text);
inline int64_t utf16count(const QString& receiver) {
    return receiver.size();
}
// Replaces the units [start, start + length); a range that does not lie
// within the text leaves it unchanged.
void replaceInUTF16Range(QString& receiver, int64_t start, int64_t length, const QString& replacement);
// The number of characters of the text.
int64_t characterCount(const QString& receiver);
// The UTF-16 length of the character that begins at `offset`, or 0 when none
// begins there.
int64_t getUTF16CharacterRange(const QString& receiver, int64_t offset);
// The first `count` characters of the text (all of it when it has no more),
// read from its start only, however long the rest is.
QString leadingCharacters(const QString& receiver, int64_t count);
// Fits a button title to `limitLength` characters (at least 1): a single long
// word is cut with "...", several words are wrapped onto lines.
QString adjustmentOfMultiLine(const QString& receiver, int64_t limitLength);
// Four numbers from 0 to 255 separated by the locale's decimal separator
// (read once, "." when it has none); parts that are no number are left out,
// so a trailing separator is allowed.
bool isValidIPAddress(const QString& receiver);
// The same with the numbers separated by `separator`.
bool isValidIPAddress(const QString& receiver, const QString& separator);
// The usage-log key of an engine API class name ("TVNGXWrapperMac.NCWText"),
// or the empty text for any other kind.
QString kZDObjectCountKey(const QString& className);
// `length` characters drawn uniformly from digits and ASCII letters.
QString generateRandomString(int64_t length);
