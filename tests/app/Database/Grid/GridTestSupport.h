#pragma once
// A real document with a linked database, for the record grid's tests.
#include "../../AppTestSupport.h"
#include "../../Document/DocumentTestSupport.h"
#include "Database/Grid/DatabaseTableViewController.h"

#include <QFile>

#include <memory>

class RecordGridTest : public doc_test::DocumentTest {
protected:
    // A document linked to a file of these bytes (the first line names the
    // fields).
    std::unique_ptr<NGXDocument> linkedDocument(const QByteArray& csv, const QString& name = QStringLiteral("g.csv"),
                                                bool headerRow = true) {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(csv);
        f.close();
        auto doc = std::make_unique<NGXDocument>();
        EXPECT_TRUE(doc->createDatabase(f.fileName(), headerRow));
        return doc;
    }
    // Records numbered 0..n-1 in two fields: Name = "n<i>", City = "c<i>".
    static QByteArray numbered(int n) {
        QByteArray out = "Name,City\n";
        for (int i = 0; i < n; ++i) out += "n" + QByteArray::number(i) + ",c" + QByteArray::number(i) + "\n";
        return out;
    }
};
