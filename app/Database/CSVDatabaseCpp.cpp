/*
 * Splits delimited text into records with a state machine that carries its state from line to
 * line, then freezes the result into an immutable table to sort and search. Field text gathers in
 * one byte buffer and a field is only an offset and a length into it, so bytes, fields and field
 * counts must grow and be cut back together. Reading comes first, then tableContentsDeploy, which
 * settles an open quote and moves the buffers into the shared store. A sort publishes a new order
 * through the atomic pointer; a search loads that pointer once and keeps to what it got.
 */
#include "CSVDatabaseCpp.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <numeric>

namespace {

constexpr char kQuote = '"';

// Changes only a to z. Bytes from 0x80 up pass through, so characters of several UTF-8 bytes must
// match exactly even when case is ignored.
unsigned char upperAscii(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

// Only the cell is folded here, so without matchCase the needle must arrive in upper case; with
// matchCase it is the text as typed.
bool contains(std::string_view cell, std::string_view upperNeedle, bool matchCase) {
    if (upperNeedle.size() > cell.size()) return false;
    if (matchCase) return cell.find(upperNeedle) != std::string_view::npos;
    // Cannot wrap below zero, as a longer needle has returned already. A cell of 5 bytes and a
    // needle of 3 leave the starts 0 to 2.
    const size_t last = cell.size() - upperNeedle.size();
    for (size_t i = 0; i <= last; ++i) {
        size_t k = 0;
        while (k < upperNeedle.size() &&
               upperAscii(static_cast<unsigned char>(cell[i + k])) == static_cast<unsigned char>(upperNeedle[k]))
            ++k;
        if (k == upperNeedle.size()) return true;
    }
    return false;
}

bool sameField(std::string_view cell, std::string_view upperNeedle, bool matchCase) {
    if (cell.size() != upperNeedle.size()) return false;
    if (matchCase) return cell == upperNeedle;
    for (size_t i = 0; i < cell.size(); ++i)
        if (upperAscii(static_cast<unsigned char>(cell[i])) != static_cast<unsigned char>(upperNeedle[i])) return false;
    return true;
}

}  // namespace

// Goes from the shown row to its file record through order_, then to that record's cells through
// rowStart. With rowStart {0, 3, 5}, record 1 owns cells 3 and 4, so its column 2 is padding and
// reads as empty. The view points into the store and is valid only while some Records still holds
// it.
std::string_view CSVDatabaseCpp::Records::cell(int32_t row, int32_t col) const {
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount_ || !store_) return {};
    const size_t record = static_cast<size_t>(order_[static_cast<size_t>(row)]);
    const size_t first = store_->rowStart[record];
    if (static_cast<size_t>(col) >= store_->rowStart[record + 1] - first) return {};
    const Cell& c = store_->cells[first + static_cast<size_t>(col)];
    return std::string_view(store_->bytes).substr(c.offset, c.length);
}

int32_t CSVDatabaseCpp::Records::fieldCount(int32_t row) const {
    if (row < 0 || row >= rowCount() || !store_) return 0;
    const size_t record = static_cast<size_t>(order_[static_cast<size_t>(row)]);
    return static_cast<int32_t>(store_->rowStart[record + 1] - store_->rowStart[record]);
}

// Closes the field that runs from fieldStart_ to the end of the buffer. An empty run is saved too,
// with length 0, so two delimiters side by side keep the column between them.
void CSVDatabaseCpp::saveField() {
    pendingFields.push_back({fieldStart_, pendingBytes.size() - fieldStart_});
    fieldStart_ = pendingBytes.size();
    if (recordFields_ < INT32_MAX) ++recordFields_;
    state_ = State::StartField;
}

// Commits the fields saved since the last record. One without fields is not counted, as when
// finishReading cuts a record back to a quoted run that was its first field.
void CSVDatabaseCpp::endRecord() {
    if (recordFields_ > 0 && !tooMany_) {
        pendingFieldCounts.push_back(recordFields_);
        widestLine = std::max(widestLine, recordFields_);
        // Rows are numbered in int32_t: the record that reaches the limit is still kept, and those
        // after it are dropped.
        if (++linesRead == INT32_MAX) tooMany_ = true;
    } else {
        // Fields of a record that cannot be counted any more take no room.
        pendingFields.resize(pendingFields.size() - static_cast<size_t>(recordFields_));
        // Fields lie end to end in the buffer, so the last one kept marks where the bytes must
        // stop.
        pendingBytes.resize(pendingFields.empty() ? 0 : pendingFields.back().offset + pendingFields.back().length);
    }
    fieldStart_ = pendingBytes.size();
    recordFields_ = 0;
    state_ = State::StartRecord;
}

// With a comma as delimiter, the line a,"b,c",d yields the fields a, then b,c, then d. A line met
// while a quoted run is open continues the record before it.
bool CSVDatabaseCpp::tableContentsRead(std::string_view line, std::string_view delimiter) {
    // Remembered for finishReading, which reads lines again without being given a delimiter.
    if (delimiter != delimiter_) delimiter_ = delimiter;
    // The delimiter splits where it stands whole: a typed one of several
    // bytes (、 or §) shares its first byte with many other characters.
    const size_t delimiterSize = delimiter.size();
    auto delimiterAt = [&](const char* at, const char* end) {
        return delimiterSize > 0 && static_cast<size_t>(end - at) >= delimiterSize &&
               std::memcmp(at, delimiter.data(), delimiterSize) == 0;
    };
    auto nextDelimiter = [&](const char* from, const char* end) -> const char* {
        if (delimiterSize == 0) return end;
        const size_t at = std::string_view(from, static_cast<size_t>(end - from)).find(delimiter);
        return at == std::string_view::npos ? end : from + at;
    };
    const int32_t recordsBefore = linesRead;
    // Kept in case the run never closes and finishReading has to read this line as a record of its
    // own.
    if (state_ == State::InQuoted) quotedLines_.emplace_back(line);
    if (state_ == State::StartRecord) {
        // A blank line between records makes no record. Inside a quoted run the state is InQuoted,
        // so there it still adds its line break.
        if (line.empty()) return false;
        state_ = State::StartField;
    }
    const char* p = line.data();
    const char* const end = p + line.size();
    // A case that only changes the state leaves p in place, and the next pass handles the same
    // byte in the new state.
    while (p < end) {
        const unsigned char c = static_cast<unsigned char>(*p);
        switch (state_) {
        case State::StartRecord:
        case State::StartField:
            if (c == kQuote) {
                // All that is needed to undo the run: fields, bytes and break count as they were
                // before this quote, of whose field nothing is stored yet.
                quoteMark_ = {fieldStart_, pendingFields.size(), recordFields_, breaksInQuotes_};
                quotedLines_.clear();
                state_ = State::InQuoted;
                ++p;
            } else if (delimiterAt(p, end)) {
                saveField();
                p += delimiterSize;
            } else {
                state_ = State::InField;
            }
            break;
        case State::InField: {
            // The run up to the next delimiter is the field's own.
            const char* stop = nextDelimiter(p, end);
            // A quote in the middle of an unquoted field is plain text: 5"x7 keeps it.
            pendingBytes.append(p, static_cast<size_t>(stop - p));
            p = stop;
            if (p < end) {
                saveField();
                p += delimiterSize;
            }
            break;
        }
        case State::InQuoted: {
            const char* stop = static_cast<const char*>(std::memchr(p, kQuote, static_cast<size_t>(end - p)));
            if (!stop) stop = end;
            pendingBytes.append(p, static_cast<size_t>(stop - p));
            p = stop;
            if (p < end) {
                // Not stored yet: the next byte tells whether this quote closes the run or is the
                // first of a pair.
                state_ = State::QuoteInQuoted;
                ++p;
            }
            break;
        }
        case State::QuoteInQuoted:
            if (c == kQuote) {
                // Stores one quote for the pair, so "a""b" becomes a"b.
                pendingBytes.push_back(kQuote);
                state_ = State::InQuoted;
                ++p;
                break;
            }
            // The run is closed; what follows the closing quote up to the
            // next delimiter still belongs to the field.
            quotedLines_.clear();
            if (delimiterAt(p, end)) {
                saveField();
                p += delimiterSize;
            } else {
                // The rest is appended to the quoted part: "ab"cd becomes abcd.
                state_ = State::InField;
            }
            break;
        }
    }
    switch (state_) {
    case State::InQuoted:
        // The line break lies inside the quotes: the field and record go on.
        pendingBytes.push_back('\n');
        ++breaksInQuotes_;
        return false;
    case State::QuoteInQuoted:
        quotedLines_.clear();
        [[fallthrough]];
    case State::InField:
        saveField();
        break;
    // So a,b, has two fields, and a line holding just one comma has one empty field.
    case State::StartField:
    case State::StartRecord:
        break;  // a delimiter ending the record adds no field
    }
    endRecord();
    return linesRead > recordsBefore;
}

// The end of the text also ends its last line, so a text passed in several calls has to be cut at
// line ends.
void CSVDatabaseCpp::tableContentsReadText(std::string_view text, std::string_view delimiter) {
    // Growing by doubling would copy the cells and fault in fresh pages
    // several times over; the text bounds the bytes, its delimiters and
    // line breaks the fields.
    pendingBytes.reserve(pendingBytes.size() + text.size());
    // Serves the size estimate only. The first byte of a longer delimiter may occur in other
    // characters, which merely reserves more than needed.
    const char split = delimiter.empty() ? '\n' : delimiter.front();
    pendingFields.reserve(pendingFields.size() + 1 +
                          static_cast<size_t>(std::count_if(text.begin(), text.end(), [split](char c) {
                              return c == split || c == '\n' || c == '\r';
                          })));
    size_t pos = 0;
    const size_t n = text.size();
    while (pos < n) {
        size_t i = pos;
        size_t next = n;
        size_t lineEnd = n;
        for (; i < n; ++i) {
            const char c = text[i];
            if (c == '\n') {
                lineEnd = i;
                next = i + 1;
                break;
            }
            if (c == '\r') {
                lineEnd = i;
                // Taking CR LF as one break keeps a quoted field from gaining an empty line at
                // each of them.
                next = i + 1 < n && text[i + 1] == '\n' ? i + 2 : i + 1;
                break;
            }
            if (c == '\xE2' && i + 2 < n && text[i + 1] == '\x80' && (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
                lineEnd = i;
                next = i + 3;
                break;
            }
        }
        std::string_view line = text.substr(pos, lineEnd - pos);
        if (const size_t nul = line.find('\0'); nul != std::string_view::npos) line = line.substr(0, nul);
        tableContentsRead(line, delimiter);
        pos = next;
    }
}

// The three lines a,"b then c then d end as the records a, c and d. Without an open run nothing
// changes, so calling it again does no harm.
int32_t CSVDatabaseCpp::finishReading() {
    // The lines an open run swallowed are read again, and may leave a run of
    // their own open; each round starts past the line the last one opened on.
    while (state_ == State::InQuoted) {
        pendingBytes.resize(quoteMark_.bytes);
        pendingFields.resize(quoteMark_.fields);
        recordFields_ = quoteMark_.recordFields;
        breaksInQuotes_ = quoteMark_.breaksInQuotes;
        fieldStart_ = pendingBytes.size();
        // Also returns the state to StartRecord; otherwise the lines below would be taken as
        // quoted text again.
        endRecord();
        // Moved out first, because reading these lines can open a new run, which clears and
        // refills the member.
        std::vector<std::string> again = std::move(quotedLines_);
        quotedLines_.clear();
        const std::string delimiter = delimiter_;
        for (const std::string& line : again) tableContentsRead(line, delimiter);
    }
    return linesRead;
}

// Builds the table aside and publishes it with a single store, so a reader sees either the old
// table or the complete new one. The pending buffers are given away here, so it has to follow the
// last line read.
int32_t CSVDatabaseCpp::tableContentsDeploy(bool fieldNamesInFirstLine) {
    finishReading();
    auto store = std::make_shared<Records::Store>();
    auto built = std::make_shared<Records>();
    built->columnCount_ = widestLine;
    // Sized to the widest record, so columns beyond a shorter first line have empty names.
    fieldNameRow.assign(static_cast<size_t>(widestLine), std::string());
    size_t firstField = 0;
    size_t firstRecord = 0;
    // The test for emptiness matters: with firstRecord at 1 and no records, the subtraction that
    // gives rows would wrap around.
    if (fieldNamesInFirstLine && !pendingFieldCounts.empty()) {
        firstField = static_cast<size_t>(pendingFieldCounts.front());
        for (size_t c = 0; c < firstField; ++c) {
            const Records::Cell& f = pendingFields[c];
            // Copied out now, since the bytes move into the store below.
            fieldNameRow[c] = pendingBytes.substr(f.offset, f.length);
        }
        firstRecord = 1;
    }
    store->bytes = std::move(pendingBytes);
    store->cells = std::move(pendingFields);  // the field names' cells stay in front, unused
    const size_t rows = pendingFieldCounts.size() - firstRecord;
    // The extra entry closes the last record. With field names on and field counts 3, 3, 2,
    // rowStart becomes {3, 6, 8}.
    store->rowStart.resize(rows + 1);
    size_t at = firstField;
    for (size_t r = 0; r < rows; ++r) {
        store->rowStart[r] = at;
        at += static_cast<size_t>(pendingFieldCounts[r + firstRecord]);
    }
    store->rowStart[rows] = at;
    built->order_.resize(rows);
    std::iota(built->order_.begin(), built->order_.end(), 0);
    built->store_ = std::move(store);
    records_.store(std::move(built));

    pendingBytes = {};
    pendingFields = {};
    pendingFieldCounts = {};
    return widestLine;
}

std::string CSVDatabaseCpp::fieldName(int32_t col) const {
    if (col < 0 || static_cast<size_t>(col) >= fieldNameRow.size()) return {};
    return fieldNameRow[static_cast<size_t>(col)];
}

int32_t CSVDatabaseCpp::numberOfRows() const { return records_.load()->rowCount(); }

int32_t CSVDatabaseCpp::numberOfColumn() const { return records_.load()->columnCount(); }

// The copy is made while the loaded table is still held; a bare view could outlive it.
std::string CSVDatabaseCpp::data(int32_t row, int32_t col) const { return std::string(records_.load()->cell(row, col)); }

// The new Records copies the order but shares the store, so no cell text is copied and earlier
// snapshots keep their order. A column outside the table leaves everything as it is.
void CSVDatabaseCpp::sort(int32_t col, bool ascending) {
    const std::shared_ptr<const Records> current = records_.load();
    if (col < 0 || col >= current->columnCount()) return;
    auto sorted = std::make_shared<Records>(*current);
    const Records& r = *current;
    // Positions, not record numbers, break ties: equal texts keep the order
    // they had, and descending is the exact reverse of ascending. Keys sit
    // beside their positions so that comparing touches one array.
    std::vector<std::pair<std::string_view, int32_t>> keyed(static_cast<size_t>(r.rowCount()));
    // Cells missing from short records read as empty text, so ascending order puts them first.
    for (int32_t i = 0; i < r.rowCount(); ++i) keyed[static_cast<size_t>(i)] = {r.cell(i, col), i};
    std::sort(keyed.begin(), keyed.end(), &CSVDatabaseCpp::equalValue);
    if (!ascending) std::reverse(keyed.begin(), keyed.end());
    // The sorted numbers are positions in the old order and must be looked up there: old order {2,
    // 0, 1} with positions {1, 2, 0} gives {0, 1, 2}.
    for (size_t i = 0; i < keyed.size(); ++i) sorted->order_[i] = r.order_[static_cast<size_t>(keyed[i].second)];
    records_.store(std::move(sorted));
}

// True when a goes before b, as std::sort expects. Positions are unique, so no two keys tie and
// the unstable sort still has one possible result. Numbers compare as text: 10 comes before 9.
bool CSVDatabaseCpp::equalValue(const std::pair<std::string_view, int32_t>& a,
                                const std::pair<std::string_view, int32_t>& b) {
    // string_view compares through char_traits<char>, which orders bytes as
    // unsigned values.
    const int c = a.first.compare(b.first);
    return c < 0 || (c == 0 && a.second < b.second);
}

void CSVDatabaseCpp::sortAtoZ(int32_t col) { sort(col, true); }

void CSVDatabaseCpp::sortZtoA(int32_t col) { sort(col, false); }

// Both end rows are included, and the found values are written only on a hit. Blank cells are
// skipped, so an empty text finds the first cell that holds something, or nothing at all when
// wholeField is set.
bool CSVDatabaseCpp::searchCell(std::string_view text, int32_t startRow, int32_t endRow, int32_t startCol,
                                bool wholeField, bool matchCase, int32_t& foundRow, int32_t& foundCol) const {
    if (endRow < startRow) return false;
    const std::shared_ptr<const Records> records = records_.load();
    std::string needle(text);
    if (!matchCase)
        for (char& c : needle) c = static_cast<char>(upperAscii(static_cast<unsigned char>(c)));
    const int32_t first = std::max(startRow, 0);
    const int32_t last = std::min(endRow, records->rowCount() - 1);
    for (int32_t row = first; row <= last; ++row) {
        // Cells past a record's own fields are padding, and padding is empty.
        const int32_t fields = records->fieldCount(row);
        // startCol counts for startRow alone. A negative startRow is raised to 0 and then equals
        // no row visited, so startCol is ignored.
        for (int32_t col = row == startRow ? std::max(startCol, 0) : 0; col < fields; ++col) {
            const std::string_view cell = records->cell(row, col);
            if (cell.empty()) continue;
            if (wholeField ? sameField(cell, needle, matchCase) : contains(cell, needle, matchCase)) {
                foundRow = row;
                foundCol = col;
                return true;
            }
        }
    }
    return false;
}
