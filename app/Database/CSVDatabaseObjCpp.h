#pragma once
// The table of a database file with the application's string type: every
// operation converts its texts to UTF-8, forwards to the one table it owns,
// and converts the results back. It adds no logic of its own.
#include "CSVDatabaseCpp.h"

#include <QString>

#include <memory>
#include <optional>

class CSVDatabaseObjCpp {
public:
    CSVDatabaseObjCpp() : cpp(std::make_unique<CSVDatabaseCpp>()) {}

    // A line is taken up to its first NUL; a line with a lone surrogate is
    // not read (false, nothing recorded).
    bool tableContentsRead(const QString& line, const QString& delimiter);
    int32_t tableContentsDeploy(bool fieldNamesInFirstLine) { return cpp->tableContentsDeploy(fieldNamesInFirstLine); }

    // None when the stored bytes are not UTF-8.
    std::optional<QString> fieldName(int32_t col) const;
    int32_t numberOfRows() const { return cpp->numberOfRows(); }
    int32_t numberOfColumn() const { return cpp->numberOfColumn(); }
    std::optional<QString> rowArray(int32_t row, int32_t col) const;

    void sortAtoZ(int32_t col) { cpp->sortAtoZ(col); }
    void sortZtoA(int32_t col) { cpp->sortZtoA(col); }
    bool searchCell(const QString& text, int32_t startRow, int32_t endRow, int32_t startCol, bool wholeField,
                    bool matchCase, int32_t& foundRow, int32_t& foundCol) const;

    // Text to UTF-8 up to its first NUL; none for a lone surrogate.
    static std::optional<QByteArray> toUtf8(QStringView text);
    // UTF-8 bytes to text; none for bytes that are not UTF-8.
    static std::optional<QString> fromUtf8(std::string_view bytes);

    const std::unique_ptr<CSVDatabaseCpp> cpp;
};
