// The record grid's model over a database.
#include "Database/DatabaseTableModel.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(DatabaseTableModelTest, RowsColumnsHeadersAndReload) {
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("m.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Name,City\nb,Oslo\na,Rome\nc\n");
    f.close();
    auto db = std::make_shared<CSVDatabase>();
    // Both settings are made before the file is read. The first keeps the header line out of the
    // records, giving three rows from four lines; the second puts the record number in column 0,
    // giving three columns for two fields.
    db->headerRowContainsFieldNames = true;
    db->displayLineNo = true;
    ASSERT_TRUE(db->tableContentsDeploy(f.fileName()));

    DatabaseTableModel model;
    EXPECT_EQ(model.rowCount(), 0);
    model.setDatabase(db);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QString());
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("\u25CB City"));
    EXPECT_EQ(DatabaseTableModel::columnIdentifier(0), QStringLiteral("NumberCellID"));
    // The identifier is the field's index, one less than the column, because column 0 is the
    // record number.
    EXPECT_EQ(DatabaseTableModel::columnIdentifier(2), QStringLiteral("1"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("b"));
    // The last record has no second field, and its cell reads as empty text.
    EXPECT_EQ(model.data(model.index(2, 2)).toString(), QString());
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("2"));

    // After the records move, the model answers the new order, not a cached row.
    std::const_pointer_cast<CSVDatabase>(db)->sortAtoZ(0);
    // The sort went straight to the database, past the model, so the model is told to read again.
    model.reloadData();
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("a"));
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), QStringLiteral("Rome"));
    // The number belongs to the row, not to the record that moved into it.
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("1"));
}
