#pragma once
// A joined field as the joined-field editor and the document exchange it: the
// template text, the placeholders of it that name fields of the loaded
// database, and whether lines that empty fields leave blank are removed.
#include <QList>
#include <QString>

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
};
