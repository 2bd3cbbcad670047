#pragma once
// A joined field as the joined-field editor and the document exchange it: the
// template text, the placeholders of it that name fields of the loaded
// database, and whether lines that empty fields leave blank are removed.
#include <QList>
#include <QString>
#include <QStringList>

struct Fieldlocation {
    int location = 0;  // characters (graphemes) from the template's start to the "["
    int length = 0;    // characters from the "[" up to and including the "]"
    int index = 0;     // data field, not counting the record-number column

    bool operator==(const Fieldlocation&) const = default;
};

struct DatabaseJoinField {
    QString str;
    QList<Fieldlocation> locationTable;
    bool removeEmptyLine = false;

    // The references of a joined text to the given field names: each "]"
    // closes a piece, and a piece whose text after its first "[" is a field
    // name is a reference to the first field of that name; when it names none,
    // the pieces after it join on, "]" by "]", for a name that holds one. With
    // displayLineNo the names begin with the record-number column, which no
    // index counts. No names, no references. With unclosedAtEnd a "[" left
    // open at the end counts as closed there (the merge does so, so that such a
    // reference still gets its value); its length then reaches one past the text.
    static QList<Fieldlocation> locationTableFor(const QString& str, const QStringList& fieldName, bool displayLineNo,
                                                 bool unclosedAtEnd = false);
    // The text's characters as the user sees them (extended grapheme clusters),
    // the unit every location counts in.
    static QStringList characters(const QString& str);
};
