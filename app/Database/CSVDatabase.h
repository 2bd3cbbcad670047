#pragma once
// The loaded database of a label's link: a UTF-8, comma-separated file read
// whole, with RFC 4180 quoting. Field names come from the first line when
// headerRowContainsFieldNames is set, else they are F1, F2 ...
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class CSVDatabase {
public:
    CSVDatabase() = default;

    bool headerRowContainsFieldNames = false;
    // A record-number column leads the field names and every record.
    bool displayLineNo = false;

    // Reads and parses the whole file (.csv or .txt); false on failure, after
    // logging why. A failed load answers -1 for the counts.
    bool tableContentsDeploy(const QString& filepath);

    int numberOfColumn() const;
    int numberOfRows() const;
    const QStringList& fieldName() const { return fieldName_; }
    std::optional<QStringList> rowArray(int row) const;

    // Splits RFC 4180 text into its lines of fields (a quoted field may hold
    // commas, doubled quotes and line breaks).
    static std::vector<QStringList> parse(const QString& text);

private:
    bool fail(const char* why);

    bool failed_ = false;
    bool loaded_ = false;
    int columnCount_ = 0;
    QStringList fieldName_;
    std::vector<QStringList> records_;
};
