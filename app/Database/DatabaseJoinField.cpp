#include "DatabaseJoinField.h"

#include "String+NSString.h"

#include <algorithm>

QStringList DatabaseJoinField::characters(const QString& str) {
    QStringList out;
    for (qsizetype at = 0; at < str.size();) {
        const qsizetype n = std::max<int64_t>(1, getUTF16CharacterRange(str, at));
        out << str.mid(at, n);
        at += n;
    }
    return out;
}

namespace {

// Names compare as the user reads them: an accent typed as a combining mark
// names the same field as the accented letter a file holds.
qsizetype indexOfName(const QStringList& names, const QString& name) {
    const QString wanted = name.normalized(QString::NormalizationForm_C);
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i] == name || names[i].normalized(QString::NormalizationForm_C) == wanted) return i;
    return -1;
}

}  // namespace

QList<Fieldlocation> DatabaseJoinField::locationTableFor(const QString& str, const QStringList& fieldName,
                                                         bool displayLineNo, bool unclosedAtEnd) {
    QList<Fieldlocation> table;
    if (fieldName.isEmpty()) return table;
    const QString close = QStringLiteral("]");
    const QString open = QStringLiteral("[");
    int pos = 0;
    QStringList piece;
    QStringList chars = characters(str);
    if (unclosedAtEnd) chars << close;
    for (const QString& c : chars) {
        if (c != close) {
            piece << c;
            continue;
        }
        if (const qsizetype g = piece.indexOf(open); g >= 0) {
            const QString name = piece.mid(g + 1).join(QString());
            qsizetype idx = name.isEmpty() ? -1 : indexOfName(fieldName, name);
            if (idx >= 0) {
                if (displayLineNo) --idx;
                table << Fieldlocation{pos + static_cast<int>(g), static_cast<int>(piece.size() - g) + 1,
                                       static_cast<int>(idx)};
            }
        }
        pos += static_cast<int>(piece.size()) + 1;
        piece.clear();
    }
    return table;
}
