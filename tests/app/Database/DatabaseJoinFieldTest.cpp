// Where the field references of a joined text sit, in characters.
#include "Database/DatabaseJoinField.h"

#include <gtest/gtest.h>

TEST(DatabaseJoinFieldTest, LocationTables) {
    const QStringList withNumbers{QString(), QStringLiteral("Given"), QStringLiteral("Surname"), QStringLiteral("Name")};
    struct Case {
        QString text;
        QList<Fieldlocation> want;
    };
    const Case cases[] = {
        {QStringLiteral("Name: [Surname], [Given]"), {{6, 9, 1}, {17, 7, 0}}},
        {QStringLiteral("[Phone] [Name]"), {{8, 6, 2}}},  // no such field: literal text
        {QStringLiteral("[]"), {}},
        {QStringLiteral("a[b[Name]"), {}},  // the candidate is b[Name
        {QStringLiteral("x [Name"), {}},    // never closed
        {QStringLiteral("e\u0301 [Given]"), {{2, 7, 0}}},  // e and its combining mark are one character
        {QStringLiteral("\U0001F600[Given]"), {{1, 7, 0}}},
        {QStringLiteral("[Name] [Name]"), {{0, 6, 2}, {7, 6, 2}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DatabaseJoinField::locationTableFor(c.text, withNumbers, true), c.want) << c.text.toStdString();
    // Without the record-number column an index is the name's own position.
    const QStringList plain{QStringLiteral("Given"), QStringLiteral("Surname")};
    EXPECT_EQ(DatabaseJoinField::locationTableFor(QStringLiteral("Name: [Surname], [Given]"), plain, false),
              (QList<Fieldlocation>{{6, 9, 1}, {17, 7, 0}}));
    EXPECT_TRUE(DatabaseJoinField::locationTableFor(QStringLiteral("[Given]"), {}, true).isEmpty());
    // A column whose name holds a "]" is still a field; a shorter name that
    // the first "]" closes is taken first.
    const QStringList bracketed{QString(), QStringLiteral("Price [EUR]"), QStringLiteral("a"),
                                QStringLiteral("a]b"), QStringLiteral("[x]")};
    const Case withBrackets[] = {
        {QStringLiteral("[Price [EUR]] for [a]"), {{0, 13, 0}, {18, 3, 1}}},
        {QStringLiteral("[a]b]"), {{0, 3, 1}}},
        {QStringLiteral("[[x]] [Price [USD]]"), {{0, 5, 3}}},
    };
    for (const Case& c : withBrackets)
        EXPECT_EQ(DatabaseJoinField::locationTableFor(c.text, bracketed, true), c.want)
            << c.text.toStdString();
    // The merge's reading: an open "[" at the end still names its field.
    EXPECT_EQ(DatabaseJoinField::locationTableFor(QStringLiteral("x [Name"), withNumbers, true, true),
              (QList<Fieldlocation>{{2, 6, 2}}));
}
