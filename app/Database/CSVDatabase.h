#pragma once
// The database of a label's link: a comma-separated or plain-text file, its
// text encoding found or given, read into the shared table of
// CSVDatabaseObjCpp. Field names come from the first line when
// headerRowContainsFieldNames is set, else they are F1, F2 ...; with
// displayLineNo a record-number column leads the names and every record.
//
// Opening, sorting and searching run on the GUI thread. A print run reads
// through a snapshot() taken when it starts, so a sort meanwhile does not
// change the records it prints.
#include "CSVDatabaseObjCpp.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <set>

class CSVDatabase {
public:
    // The records as they stood when it was taken, with the reads of the
    // database itself.
    class Snapshot {
    public:
        int numberOfRows() const;
        int numberOfColumn() const;
        const QStringList& fieldName() const { return fieldName_; }
        bool displayLineNo() const { return displayLineNo_; }
        std::optional<QStringList> rowArray(int row) const;

    private:
        friend class CSVDatabase;
        std::shared_ptr<const CSVDatabaseCpp::Records> records_;
        QStringList fieldName_;
        bool displayLineNo_ = false;
        int failed_ = 0;  // -1 after a failed open
    };

    struct SearchResult {
        bool ret = false;
        int foundRow = 0;
        int foundCol = 0;  // a grid column: counts the record-number column
        bool operator==(const SearchResult&) const = default;
    };

    CSVDatabase() = default;

    QString delimiter = QStringLiteral(",");
    // An ICU converter name; none detects the encoding.
    std::optional<QString> fileEncoding;
    bool headerRowContainsFieldNames = false;
    bool displayLineNo = false;
    QString fieldNamePrefix = QStringLiteral("F");

    // Reads the whole file (.csv or .txt, any letter case); false on failure,
    // after logging why. A failed open answers -1 for the counts.
    bool tableContentsDeploy(const QString& filepath);

    int numberOfColumn() const;
    int numberOfRows() const;
    // Why the last read failed, for the message the user gets.
    enum class Failure { none, noFile, notText, noRecords };
    Failure failure() const { return failure_; }
    // The encoding the last read decoded the file in; empty when none did.
    const QString& readEncoding() const { return readEncoding_; }
    // Lines of the last file read that hold anything, whatever its encoding.
    int fileLineCount() const { return fileLineCount_; }
    // Whether quoted fields of the last file read run on over line breaks.
    bool linesJoinedByQuotes() const;
    const QStringList& fieldName() const { return fieldName_; }
    std::optional<QStringList> rowArray(int row) const;

    // Data column indices; nothing without a table.
    void sortAtoZ(int col);
    void sortZtoA(int col);

    // A range set searches every record from its first to its last index;
    // else the selected records are searched in ascending order from
    // searchStartRow; the start record from searchStartCol (a data column),
    // later ones from column 0. Never wraps.
    SearchResult searchStringFromDatabase(const QString& searchStr,
                                          const std::optional<std::set<int>>& selectedRowsIndexSet,
                                          const std::optional<std::set<int>>& searchRangeIndexSet, int searchStartRow,
                                          int searchStartCol, bool findEntireFieldsOnly, bool matchCase) const;
    // The selected records one at a time, ascending from searchStartRow: the
    // first from searchStartCol, every later one from data column 0.
    SearchResult searchStringFromDiscontinuousRange(const QString& searchStr, const std::set<int>& selectedRows,
                                                    int searchStartRow, int searchStartCol,
                                                    bool findEntireFieldsOnly, bool matchCase) const;

    Snapshot snapshot() const;

private:
    bool fail(const char* why, Failure failure = Failure::noFile);
    // Decodes and reads the file's bytes in one encoding; -1 when they do
    // not decode, else the records read.
    int read(const QByteArray& bytes, const QString& encoding);

    bool tableContentsDeployError = false;
    Failure failure_ = Failure::none;
    QString readEncoding_;
    int fileLineCount_ = 0;
    QStringList fieldName_;
    std::shared_ptr<CSVDatabaseObjCpp> csvDatabase;
};
