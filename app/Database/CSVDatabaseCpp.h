#pragma once
// The in-memory table of a database file, over UTF-8 bytes: filled line by
// line, built once, then only read, sorted and searched. Every comparison is
// on bytes.
//
// Quoting reads as RFC 4180 (and Python's csv.reader) does: a field that
// begins with a double quote runs to its closing quote, "" inside it is one
// quote, and delimiters and line breaks inside it belong to the field (a line
// break is kept as LF and the record goes on over the next line).
//
// The built records are immutable and shared: a sort makes a new order over
// the same cells and swaps it in, so a reader holding a snapshot() keeps the
// order it started with.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CSVDatabaseCpp {
public:
    // One built table: the cells of every record in file order, and the
    // order the records are shown in.
    class Records {
    public:
        int32_t rowCount() const { return static_cast<int32_t>(order_.size()); }
        int32_t columnCount() const { return columnCount_; }
        // Empty outside the table, and for the cells a short record pads.
        std::string_view cell(int32_t row, int32_t col) const;
        // The fields the row's record holds before its padding.
        int32_t fieldCount(int32_t row) const;

    private:
        friend class CSVDatabaseCpp;
        struct Cell {
            size_t offset;
            size_t length;
        };
        struct Store {
            std::string bytes;
            std::vector<Cell> cells;       // only the fields the file holds
            std::vector<size_t> rowStart;  // first cell of each file record, then the end
        };
        std::shared_ptr<const Store> store_;
        std::vector<int32_t> order_;  // shown row -> file record
        int32_t columnCount_ = 0;
    };

    CSVDatabaseCpp() = default;
    CSVDatabaseCpp(const CSVDatabaseCpp&) = delete;
    CSVDatabaseCpp& operator=(const CSVDatabaseCpp&) = delete;

    // One line without its terminator, split wherever the delimiter's whole
    // text stands (an empty delimiter makes every line one field). True when
    // the line ended a record that yielded at least one field.
    bool tableContentsRead(std::string_view line, std::string_view delimiter);
    // A whole text, cut into lines at CR, LF, CR LF, U+2028 and U+2029 (a
    // terminator at the very end adds no line); each line up to its first NUL.
    void tableContentsReadText(std::string_view text, std::string_view delimiter);
    // Settles a quoted run still open at the end of the input: its record
    // ends with the line it opened on, without the run, and the lines after
    // that line are read again as records of their own. Answers the number
    // of records read. Called by tableContentsDeploy as well.
    int32_t finishReading();
    // Builds the table; answers its column count.
    int32_t tableContentsDeploy(bool fieldNamesInFirstLine);

    std::string fieldName(int32_t col) const;
    int32_t numberOfRows() const;
    int32_t numberOfColumn() const;
    std::string data(int32_t row, int32_t col) const;

    void sortAtoZ(int32_t col);
    void sortZtoA(int32_t col);
    // The order of the sorts: a cell's text, compared byte by byte as
    // unsigned values (a prefix first), then its row before the sort.
    static bool equalValue(const std::pair<std::string_view, int32_t>& a,
                           const std::pair<std::string_view, int32_t>& b);
    bool searchCell(std::string_view text, int32_t startRow, int32_t endRow, int32_t startCol, bool wholeField,
                    bool matchCase, int32_t& foundRow, int32_t& foundCol) const;

    // The records as they stand; later sorts do not change what it shows.
    std::shared_ptr<const Records> snapshot() const { return records_.load(); }
    // The line breaks that quoted fields of the records read hold: a file of
    // many lines and few records had its lines joined by its quotes.
    int32_t lineBreaksInQuotes() const { return breaksInQuotes_; }

private:
    enum class State { StartRecord, StartField, InField, InQuoted, QuoteInQuoted };
    void saveField();
    void endRecord();
    void sort(int32_t col, bool ascending);

    std::atomic<std::shared_ptr<const Records>> records_{std::make_shared<const Records>()};
    std::vector<std::string> fieldNameRow;
    int32_t linesRead = 0;  // records read (lines that yielded a field)
    int32_t widestLine = 0;

    // Reading: the fields of every record so far, as runs of pendingBytes.
    std::string delimiter_ = ",";
    std::string pendingBytes;
    std::vector<Records::Cell> pendingFields;
    std::vector<int32_t> pendingFieldCounts;
    State state_ = State::StartRecord;
    size_t fieldStart_ = 0;
    int32_t recordFields_ = 0;
    bool tooMany_ = false;
    int32_t breaksInQuotes_ = 0;
    // Where the open quoted run began, and the lines read since its line.
    struct {
        size_t bytes = 0;
        size_t fields = 0;  // pendingFields before the run's field
        int32_t recordFields = 0;
        int32_t breaksInQuotes = 0;
    } quoteMark_;
    std::vector<std::string> quotedLines_;
};
