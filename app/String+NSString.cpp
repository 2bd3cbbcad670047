/*
 * Measures, cuts and searches text by whole characters, while positions stay in the UTF-16 units
 * QString counts in. CharacterClusterLengths() links the two: it takes UTF-8 and gives one length
 * a character, and running sums of those lengths turn a character count into a QString offset.
 * Address checks, a lookup of usage keys and random strings stand beside this. Nothing is kept
 * between calls but constants.
 */
#include "String+NSString.h"

#include "CharacterClusters.h"
#include "Log/UsageLogKeys.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The UTF-16 offsets at which characters begin, and the text's end.
std::vector<int64_t> characterBoundaries(const QString& text) {
    // The leading 0 keeps the list from being empty and makes it one entry longer than the text
    // has characters. It is in rising order, which the binary search in numberOfOccurrences()
    // needs.
    std::vector<int64_t> at{0};
    for (int64_t length : CharacterClusterLengths(text.toStdString())) at.push_back(at.back() + length);
    return at;
}

QString firstCharacters(const QString& text, int64_t count) {
    std::vector<int64_t> at = characterBoundaries(text);
    if (count <= 0) return {};
    if (count >= static_cast<int64_t>(at.size()) - 1) return text;
    // The entry at count is where the next character begins, so it is the length to keep:
    // character lengths 1, 2, 1 give boundaries 0, 1, 3, 4, and a count of 2 cuts at 3.
    return text.left(at[count]);
}

// An optional sign and one or more ASCII digits; the value saturates past 255.
std::optional<int64_t> signedDecimal(const QString& part) {
    qsizetype at = 0;
    bool negative = false;
    if (at < part.size() && (part[at] == u'+' || part[at] == u'-')) negative = part[at++] == u'-';
    if (at == part.size()) return std::nullopt;
    int64_t value = 0;
    for (; at < part.size(); ++at) {
        if (part[at] < u'0' || part[at] > u'9') return std::nullopt;
        // The cap keeps a long run of digits from overflowing and still lies above 255: 99999 goes
        // 9, 99, 999, 1000, 1000.
        value = std::min<int64_t>(value * 10 + (part[at].unicode() - u'0'), 1000);
    }
    return negative ? -value : value;
}

}  // namespace

int64_t numberOfOccurrences(const QString& receiver, const QString& text) {
    // An empty needle would be found without moving the search on, and the loop below would not
    // end.
    if (text.isEmpty()) return 0;
    // Search both in decomposed form; a match must start and end where a
    // character does, so "e" is not found inside a decomposed "é".
    const QString hay = receiver.normalized(QString::NormalizationForm_D);
    const QString needle = text.normalized(QString::NormalizationForm_D);
    const std::vector<int64_t> bounds = characterBoundaries(hay);
    auto isBoundary = [&](int64_t at) { return std::binary_search(bounds.begin(), bounds.end(), at); };
    int64_t count = 0;
    qsizetype from = 0;
    while (true) {
        qsizetype found = hay.indexOf(needle, from);
        if (found < 0) break;
        if (isBoundary(found) && isBoundary(found + needle.size())) {
            ++count;
            // Matches do not overlap, so "aa" counts twice in "aaaa". A rejected find moves on by
            // one unit only, since a good match may begin inside it.
            from = found + needle.size();
        } else {
            from = found + 1;
        }
    }
    return count;
}

int64_t characterCount(const QString& receiver) {
    return static_cast<int64_t>(CharacterClusterLengths(receiver.toStdString()).size());
}

void replaceInUTF16Range(QString& receiver, int64_t start, int64_t length, const QString& replacement) {
    // Comparing with the size less start avoids the sum of start and length, which could overflow.
    // A range outside the text changes nothing; a length of 0 inserts.
    if (start < 0 || length < 0 || start > receiver.size() || length > receiver.size() - start) return;
    receiver.replace(start, length, replacement);
}

QString leadingCharacters(const QString& receiver, int64_t count) {
    if (count <= 0) return {};
    if (receiver.size() <= count) return receiver;  // a character is at least one unit
    // A piece that holds more than count characters holds the first count
    // whole: only its last one may go on past the piece. Pieces grow until
    // one does or the text ends.
    for (qsizetype piece = std::max<qsizetype>(64, 4 * count);; piece *= 4) {
        const bool whole = piece >= receiver.size();
        const std::vector<int64_t> lengths = CharacterClusterLengths(receiver.left(piece).toStdString());
        // Exactly count characters are not enough, as the piece's end may have cut the last one.
        // For a count of 20 the pieces are 80, 320, 1280 units and so on.
        if (static_cast<int64_t>(lengths.size()) > count) {
            int64_t units = 0;
            for (size_t i = 0; i < static_cast<size_t>(count); ++i) units += lengths[i];
            return receiver.left(units);
        }
        if (whole) return receiver;
    }
}

// The units of the character that begins exactly at offset; 0 when offset is negative, inside a
// character or at or past the end. With lengths 1 and 2, offset 1 gives 2 and offset 2 gives 0.
int64_t getUTF16CharacterRange(const QString& receiver, int64_t offset) {
    int64_t at = 0;
    for (int64_t length : CharacterClusterLengths(receiver.toStdString())) {
        if (at == offset) return length;
        if (at > offset) break;
        at += length;
    }
    return 0;
}

QString adjustmentOfMultiLine(const QString& receiver, int64_t limitLength) {
    if (characterCount(receiver) <= limitLength) return receiver;
    const QStringList words = receiver.split(u' ');
    if (words.size() == 1) return firstCharacters(receiver, limitLength - 1) + QStringLiteral("...");
    QString result;
    // Characters of the words on the current line, joining spaces left out. With a limit of 5, "ab
    // cd ef" runs 2, 4, 6, so the third word starts a new line and the count restarts at 2.
    int64_t count = 0;
    for (const QString& word : words) {
        const int64_t length = characterCount(word);
        count += length;
        if (!result.isEmpty()) {
            if (count >= limitLength) {
                result += u'\n';
                count = length;
            } else {
                result += u' ';
            }
        }
        result += word;
    }
    return result;
}

bool isValidIPAddress(const QString& receiver) {
    // Made once, on the first call, even when first calls race.
    static const QString decimalSeparator = [] {
        const QString separator = QLocale().decimalPoint();
        return separator.isEmpty() ? QStringLiteral(".") : separator;
    }();
    return isValidIPAddress(receiver, decimalSeparator);
}

bool isValidIPAddress(const QString& receiver, const QString& separator) {
    int numbers = 0;
    for (const QString& part : receiver.split(separator)) {
        std::optional<int64_t> n = signedDecimal(part);
        if (!n) continue;
        if (*n < 0 || *n > 255) return false;
        ++numbers;
    }
    return numbers == 4;
}

QString kZDObjectCountKey(const QString& className) {
    static const std::pair<const char*, const char*> keys[] = {
        {"TVNGXWrapperMac.NCWText", kZDObjectTextCountKey},
        {"TVNGXWrapperMac.NCWArrangeText", kZDObjectArrangeTextCountKey},
        {"TVNGXWrapperMac.NCWBarcode", kZDObjectBarcodeCountKey},
        {"TVNGXWrapperMac.NCWFrame", kZDObjectFrameCountKey},
        {"TVNGXWrapperMac.NCWTable", kZDObjectTableCountKey},
        {"TVNGXWrapperMac.NCWSymbol", kZDObjectSymbolCountKey},
        {"TVNGXWrapperMac.NCWImage", kZDObjectImageCountKey},
        {"TVNGXWrapperMac.NCWClipart", kZDObjectClipartCountKey},
        {"TVNGXWrapperMac.NCWDatetime", kZDObjectTimestampCountKey},
        {"TVNGXWrapperMac.NCWCalendar", kZDObjectCalendarCountKey},
        {"TVNGXWrapperMac.NCWRect", kZDObjectShapeCountKey},
        {"TVNGXWrapperMac.NCWPoly", kZDObjectShapeCountKey},
        {"TVNGXWrapperMac.NCWGroup", kZDObjectGroupCountKey},
    };
    // The whole name must match, prefix and case included; a class not in the table gives an empty
    // string.
    for (const auto& [name, key] : keys)
        if (className == QLatin1String(name)) return QString::fromLatin1(key);
    return {};
}

// A length of 0 or less gives an empty string.
QString generateRandomString(int64_t length) {
    static const QString alphabet =
        QStringLiteral("1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString out;
    out.reserve(length > 0 ? length : 0);
    // bounded() rejects out-of-range draws, so every character is equally likely.
    for (int64_t i = 0; i < length; ++i)
        out += alphabet[QRandomGenerator::system()->bounded(alphabet.size())];
    return out;
}
