// The CSV database of a link, read against Python's csv module.
#include "../AppTestSupport.h"
#include "Database/CSVDatabase.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The utf-8-sig codec drops a leading byte order mark, and text mode turns a CRLF inside quotes
// into LF, so the database must deliver LF there too. If Python fails, the result is an empty
// array.
QJsonArray pythonRows(const QString& path) {
    const auto rows = runPython(QStringLiteral("import csv,json,sys;print(json.dumps(list(csv.reader(open(sys.argv[1],"
                                               "encoding='utf-8-sig')))))"),
                                {path});
    return QJsonDocument::fromJson(rows.value_or(QString()).toUtf8()).array();
}

}  // namespace

TEST(CSVDatabaseTest, RecordsAndFieldNamesAgreeWithPythonsCsv) {
    QTemporaryDir dir;
    const QString file = writeFile(dir.filePath(QStringLiteral("d.csv")),
                                   "\xEF\xBB\xBFName,Note,Name\r\n"
                                   "\"a, b\",\"he said \"\"x\"\"\",1\r\n"
                                   "\"two\r\nlines\",,2\n"
                                   "short\n"
                                   "\xC3\xA9t\xC3\xA9,\xF0\x9F\x98\x80,3");  // no final line break
    const QJsonArray rows = pythonRows(file);
    // Five rows are the header and four records. Stopping here also catches a failed Python run
    // before the rows are indexed.
    ASSERT_EQ(rows.size(), 5);
    CSVDatabase db;
    // The options are set before the deploy call, which reads the file with them in force.
    db.headerRowContainsFieldNames = true;
    db.displayLineNo = true;
    ASSERT_TRUE(db.tableContentsDeploy(file));
    EXPECT_EQ(db.numberOfRows(), 4);
    // Three columns come from the file and one is the record number.
    EXPECT_EQ(db.numberOfColumn(), 4);
    // A repeated name is made unique; the record-number column comes first.
    EXPECT_EQ(db.fieldName(), (QStringList{QString(), QStringLiteral("Name"), QStringLiteral("Note"), QStringLiteral("Name-1")}));
    for (int r = 0; r < 4; ++r) {
        const std::optional<QStringList> got = db.rowArray(r);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->at(0), QString::number(r + 1));
        // Both offsets skip something: r + 1 passes the header row in Python's result, and c + 1
        // passes the record number in the database's row. The record \"short\" has one field, so
        // its other columns must be empty.
        const QJsonArray want = rows[r + 1].toArray();
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(got->at(c + 1), c < want.size() ? want[c].toString() : QString()) << r << "," << c;
    }
    EXPECT_FALSE(db.rowArray(4));
    EXPECT_FALSE(db.rowArray(-1));
}

TEST(CSVDatabaseTest, RefusalsCountMinusOne) {
    QTemporaryDir dir;
    // Each case has a single reason to be refused; a.json, for instance, holds contents that would
    // be valid under another extension. With a header, one remaining record is not enough.
    const struct {
        QString name;
        QByteArray bytes;
        bool header;
    } cases[] = {
        {QStringLiteral("a.json"), "x,y\n1,2\n", false},       // not a database file
        {QStringLiteral("empty.csv"), "", false},              // no record
        {QStringLiteral("bad.csv"), "a,\xff\xfe\n1,2\n", false},  // not UTF-8, which is asked for
        {QStringLiteral("one.csv"), "Name\nonly\n", true},      // a header and one record
    };
    for (const auto& c : cases) {
        CSVDatabase db;
        db.headerRowContainsFieldNames = c.header;
        db.fileEncoding = QStringLiteral("UTF-8");
        EXPECT_FALSE(db.tableContentsDeploy(writeFile(dir.filePath(c.name), c.bytes))) << c.name.toStdString();
        // A refused load reports -1 for both counts, which differs from the 0 rows of a database
        // that has never loaded a file.
        EXPECT_EQ(db.numberOfColumn(), -1);
        EXPECT_EQ(db.numberOfRows(), -1);
        EXPECT_FALSE(db.rowArray(0));
    }
    CSVDatabase none;
    EXPECT_FALSE(none.tableContentsDeploy(dir.filePath(QStringLiteral("missing.csv"))));
    CSVDatabase fresh;
    EXPECT_EQ(fresh.numberOfRows(), 0);
    CSVDatabase plain;
    ASSERT_TRUE(plain.tableContentsDeploy(writeFile(dir.filePath(QStringLiteral("p.txt")), "1,2\n3\n")));
    // Without a header row the names are numbered from F1, and with displayLineNo left alone no
    // record-number column is added. The short second record is padded to the table's width.
    EXPECT_EQ(plain.fieldName(), (QStringList{QStringLiteral("F1"), QStringLiteral("F2")}));
    EXPECT_EQ(*plain.rowArray(1), (QStringList{QStringLiteral("3"), QString()}));
}
