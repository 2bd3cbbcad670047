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
    // The pieces each "]" closes; with unclosedAtEnd the rest counts as one.
    QList<QStringList> pieces{{}};
    for (const QString& c : characters(str)) {
        if (c == close)
            pieces.append(QStringList());
        else
            pieces.last() << c;
    }
    if (!unclosedAtEnd) pieces.removeLast();
    // A file's header may name a column "Price [EUR]": its placeholder holds
    // a "]" of its own and runs on over the next piece.
    const bool namesHoldClose =
        std::any_of(fieldName.begin(), fieldName.end(), [&](const QString& n) { return n.contains(close); });
    int pos = 0;
    for (qsizetype i = 0; i < pieces.size();) {
        const QStringList& piece = pieces[i];
        qsizetype consumed = 1;
        if (const qsizetype g = piece.indexOf(open); g >= 0) {
            QString name = piece.mid(g + 1).join(QString());
            qsizetype length = piece.size() - g + 1;
            qsizetype idx = name.isEmpty() ? -1 : indexOfName(fieldName, name);
            for (qsizetype j = i + 1; idx < 0 && namesHoldClose && j < pieces.size(); ++j) {
                name += close + pieces[j].join(QString());
                length += pieces[j].size() + 1;
                idx = indexOfName(fieldName, name);
                if (idx >= 0) consumed = j - i + 1;
            }
            if (idx >= 0) {
                if (displayLineNo) --idx;
                table << Fieldlocation{pos + static_cast<int>(g), static_cast<int>(length),
                                       static_cast<int>(idx)};
            }
        }
        for (qsizetype k = i; k < i + consumed; ++k) pos += static_cast<int>(pieces[k].size()) + 1;
        i += consumed;
    }
    return table;
}
