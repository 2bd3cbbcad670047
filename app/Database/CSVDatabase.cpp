/*
 * Loads a delimited text file and serves its column names, rows, sorting and searches from a
 * shared record store. A load reads the whole file, settles on an encoding, hands UTF-8 text to
 * the store and then builds unique column names. The row and count getters work through a
 * snapshot, while sorting and searching go straight to the store. The error flag set by a failed
 * load makes the snapshot answer with -1 or no row and searches find nothing, so a load must
 * succeed before the other calls give results.
 */
#include "CSVDatabase.h"

#include "CommonOperateWrapper.h"
#include "DatabasePathExtention.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QtDebug>

#include <unicode/ucnv.h>

#include <climits>
#include <cstring>

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isUtf8(const unsigned char* p, size_t n) {
    size_t i = 0;
    while (i < n) {
        // Eight ASCII bytes are passed at once: the mask tests the top bit of each. The memcpy is
        // there because p + i need not be aligned for a 64-bit read.
        if (i + 8 <= n) {
            uint64_t chunk;
            std::memcpy(&chunk, p + i, 8);
            if ((chunk & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        unsigned char lo = 0x80, hi = 0xBF;
        // Only the second byte has a narrowed range; later ones are plain 80 to BF. E0 9F is
        // refused as overlong, ED A0 as a surrogate and F4 90 as past the last code point. C0, C1
        // and F5 upwards match no branch and fail.
        if (c >= 0xC2 && c <= 0xDF) len = 2;
        else if (c == 0xE0) len = 3, lo = 0xA0;
        else if (c == 0xED) len = 3, hi = 0x9F;
        else if (c >= 0xE1 && c <= 0xEF) len = 3;
        else if (c == 0xF0) len = 4, lo = 0x90;
        else if (c == 0xF4) len = 4, hi = 0x8F;
        else if (c >= 0xF1 && c <= 0xF3) len = 4;
        else return false;
        // A sequence cut off by the end of the data fails here, which also keeps the reads below
        // inside the buffer.
        if (n - i < len) return false;
        if (p[i + 1] < lo || p[i + 1] > hi) return false;
        for (size_t k = 2; k < len; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

// The bytes as UTF-8 text, or none when a byte is not defined in the encoding.
std::optional<QByteArray> decodeStrictly(const QByteArray& bytes, const QString& encoding) {
    if (bytes.size() > INT_MAX / 2) return std::nullopt;
    const std::optional<std::u16string> text = CommonOperateWrapper::decodeStrictly(bytes, true, encoding);
    if (!text) return std::nullopt;
    QStringView view(text->data(), static_cast<qsizetype>(text->size()));
    // Left in place, the mark would become part of the first cell.
    if (view.startsWith(QChar(0xFEFF))) view = view.mid(1);
    // Unpaired surrogates from UTF-16 input are no text either.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    QByteArray utf8 = encoder.encode(view);
    if (encoder.hasError()) return std::nullopt;
    return utf8;
}

// The lines of a file that hold more than white space, whatever its
// encoding. A file led by a UTF-16 or UTF-32 byte-order mark is cut at its
// LF code units: a byte 0x0A is also part of characters such as 上 there.
// Any other is cut at LF bytes, and the NULs a BOM-less UTF-16 text leaves
// after its last one make no line.
int linesHoldingText(const QByteArray& bytes) {
    size_t width = 1, start = 0;
    bool big = false;
    // The UTF-32 little-endian mark begins with the UTF-16 one, so it has to be tested first. The
    // explicit length 4 keeps the NULs, at which a plain literal would end.
    if (bytes.startsWith(QByteArray("\xFF\xFE\0\0", 4)))
        width = 4, start = 4;
    else if (bytes.startsWith(QByteArray("\0\0\xFE\xFF", 4)))
        width = 4, start = 4, big = true;
    else if (bytes.startsWith("\xFF\xFE"))
        width = 2, start = 2;
    else if (bytes.startsWith("\xFE\xFF"))
        width = 2, start = 2, big = true;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const size_t n = static_cast<size_t>(bytes.size());
    int lines = 0;
    bool text = false;
    for (size_t i = start; i + width <= n; i += width) {
        uint32_t unit = 0;
        // Puts the unit together in either byte order: 0A 4E little-endian and 4E 0A big-endian
        // both give 0x4E0A, which is not a line feed.
        for (size_t k = 0; k < width; ++k) unit |= uint32_t(p[i + (big ? width - 1 - k : k)]) << (8 * k);
        if (unit == '\n') {
            // The flag adds 1 for a line with text and 0 for a blank one, so "a", an empty line
            // and "b" count as 2.
            lines += text;
            text = false;
        } else if (unit != 0 && unit != ' ' && (unit < '\t' || unit > '\r')) {
            text = true;
        }
    }
    // A last line without a line feed is still counted.
    return lines + text;
}

bool isUtf8Name(const QString& encoding) { return CommonOperateWrapper::sameEncoding(encoding, QStringLiteral("UTF-8")); }

}  // namespace

// The result is false in every case, so a caller can record the failure and leave in one return
// statement. A null `why` logs nothing.
bool CSVDatabase::fail(const char* why, Failure failure) {
    if (why) qWarning("%s", why);
    tableContentsDeployError = true;
    failure_ = failure;
    return false;
}

// Gives -1 when the bytes do not fit the encoding, otherwise what the store's finishReading
// reports. csvDatabase must already be set. `converted` is declared outside the branch because
// `text` only points into it.
int CSVDatabase::read(const QByteArray& bytes, const QString& encoding) {
    std::string_view text;
    std::optional<QByteArray> converted;
    if (isUtf8Name(encoding)) {
        if (!isUtf8(reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<size_t>(bytes.size())))
            return -1;
        text = std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()));
        if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    } else {
        converted = decodeStrictly(bytes, encoding);
        if (!converted) return -1;
        text = std::string_view(converted->constData(), static_cast<size_t>(converted->size()));
    }
    // The text is UTF-8 by now whatever the file held, so the delimiter has to be in UTF-8 as well
    // to be matched.
    const std::optional<QByteArray> d = CSVDatabaseObjCpp::toUtf8(delimiter);
    if (!d) return -1;
    csvDatabase->cpp->tableContentsReadText(text, std::string_view(d->constData(), static_cast<size_t>(d->size())));
    return csvDatabase->cpp->finishReading();
}

bool CSVDatabase::tableContentsDeploy(const QString& filepath) {
    // Results of an earlier load are reset before the first check, so an early failure does not
    // report the previous encoding or line count.
    tableContentsDeployError = false;
    failure_ = Failure::none;
    readEncoding_.clear();
    fileLineCount_ = 0;
    if (filepath.isEmpty()) return fail("ERROR! Invalid CSV file path!");
    if (!databasePathExtention(QFileInfo(filepath).suffix().toLower())) return fail("ERROR! Not CSV file!");
    csvDatabase = std::make_shared<CSVDatabaseObjCpp>();

    QFile file(filepath);
    if (!QFileInfo(filepath).isFile() || !file.open(QIODevice::ReadOnly)) return fail("ERROR! No file!");
    const QByteArray bytes = file.readAll();
    // readAll returns what it got before an error, so a partly read file shows only here.
    if (file.error() != QFileDevice::NoError) return fail("ERROR! No file!");
    // Counted from the raw bytes, so the figure does not depend on which encoding is chosen below.
    fileLineCount_ = linesHoldingText(bytes);

    int records = -1;
    if (fileEncoding) {
        records = read(bytes, *fileEncoding);
        if (records >= 0) readEncoding_ = *fileEncoding;
    } else {
        // The first candidate that reads without failure wins, even with 0 records, so the order
        // of the list matters. An encoding set by the caller is tried alone, with no fallback.
        for (const QString& encoding : CommonOperateWrapper::availableEncodingsForFile(filepath)) {
            records = read(bytes, encoding);
            if (records >= 0) {
                readEncoding_ = encoding;
                break;
            }
            // The next candidate starts with an empty store, so nothing of the failed attempt can
            // mix with its records.
            csvDatabase = std::make_shared<CSVDatabaseObjCpp>();
        }
    }
    if (records < 0) return fail(nullptr, Failure::notText);
    if (records == 0) return fail(nullptr, Failure::noRecords);

    const int32_t columns = csvDatabase->tableContentsDeploy(headerRowContainsFieldNames);
    if (columns <= 0) return fail("ERROR! Invalid CSV file!", Failure::noRecords);
    if (headerRowContainsFieldNames && csvDatabase->numberOfRows() <= 1)
        return fail("ERROR! No data to display!", Failure::noRecords);

    QStringList names;
    for (int32_t i = 0; i < columns; ++i) {
        const QString numbered = fieldNamePrefix + QString::number(i + 1);
        if (!headerRowContainsFieldNames) {
            names << numbered;
            continue;
        }
        QString name = csvDatabase->fieldName(i).value_or(QString());
        // A label file holds no control character but tab and line breaks:
        // a name with another would not be the name it reads back.
        name.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r'; });
        // Tested after the control characters are removed, so a name made only of them also gets
        // the numbered form.
        if (name.isEmpty()) name = numbered;
        // Three columns named "a" become "a", "a-1" and "a-2". The loop looks at all names so far,
        // so "a", "a-1", "a" also ends in "a-2".
        if (names.contains(name)) {
            int n = 1;
            while (names.contains(name + QLatin1Char('-') + QString::number(n))) ++n;
            name += QLatin1Char('-') + QString::number(n);
        }
        names << name;
    }
    // The line-number column gets an empty heading, which keeps the names aligned with the cells
    // of rowArray. It is added after the loop so that it takes no part in the duplicate test.
    if (displayLineNo) names.prepend(QString());
    fieldName_ = std::move(names);
    return true;
}

bool CSVDatabase::linesJoinedByQuotes() const {
    return csvDatabase && csvDatabase->cpp->lineBreaksInQuotes() > 0;
}

// Names and flags are copied along with the records, so a later change to these members does not
// alter a snapshot already taken.
CSVDatabase::Snapshot CSVDatabase::snapshot() const {
    Snapshot s;
    if (csvDatabase) s.records_ = csvDatabase->cpp->snapshot();
    s.fieldName_ = fieldName_;
    s.displayLineNo_ = displayLineNo;
    s.failed_ = tableContentsDeployError ? -1 : 0;
    return s;
}

// -1 means the load failed, 0 that there are no records.
int CSVDatabase::Snapshot::numberOfRows() const {
    if (failed_) return -1;
    return records_ ? records_->rowCount() : 0;
}

int CSVDatabase::Snapshot::numberOfColumn() const {
    if (failed_) return -1;
    if (!records_) return 0;
    return records_->columnCount() + (displayLineNo_ ? 1 : 0);
}

std::optional<QStringList> CSVDatabase::Snapshot::rowArray(int row) const {
    if (failed_ || !records_ || row < 0 || row >= records_->rowCount()) return std::nullopt;
    QStringList out;
    out.reserve(records_->columnCount() + 1);
    // The number comes from the position asked for and is not stored with the record: row 0 shows
    // 1.
    if (displayLineNo_) out << QString::number(row + 1);
    for (int32_t c = 0; c < records_->columnCount(); ++c) {
        std::optional<QString> cell = CSVDatabaseObjCpp::fromUtf8(records_->cell(row, c));
        // One cell that cannot be converted drops the whole row rather than returning it with a
        // gap.
        if (!cell) {
            qWarning("ERROR! CSV data is nil!");
            return std::nullopt;
        }
        out << *cell;
    }
    return out;
}

// This and the next two take a new snapshot at each call. Code that needs a count and rows that
// agree should hold one Snapshot.
int CSVDatabase::numberOfColumn() const { return snapshot().numberOfColumn(); }

int CSVDatabase::numberOfRows() const { return snapshot().numberOfRows(); }

std::optional<QStringList> CSVDatabase::rowArray(int row) const { return snapshot().rowArray(row); }

// `col` reaches the store unchanged, without allowing for the line-number column that search
// results do count.
void CSVDatabase::sortAtoZ(int col) {
    if (csvDatabase) csvDatabase->sortAtoZ(col);
}

void CSVDatabase::sortZtoA(int col) {
    if (csvDatabase) csvDatabase->sortZtoA(col);
}

CSVDatabase::SearchResult CSVDatabase::searchStringFromDatabase(
    const QString& searchStr, const std::optional<std::set<int>>& selectedRowsIndexSet,
    const std::optional<std::set<int>>& searchRangeIndexSet, int searchStartRow, int searchStartCol,
    bool findEntireFieldsOnly, bool matchCase) const {
    if (!csvDatabase || tableContentsDeployError) return {};
    int32_t row = 0, col = 0;
    bool found = false;
    // Turns the store's column into the displayed one, shifted by 1 when line numbers are shown.
    // It captures by reference, so it must be called after searchCell has filled row and col.
    auto hit = [&] { return SearchResult{true, row, col + (displayLineNo ? 1 : 0)}; };
    if (searchRangeIndexSet) {
        if (searchRangeIndexSet->empty()) return {};
        // The set is ordered, so its ends are the lowest and highest row: {2, 3, 4} gives bounds 2
        // and 4. searchStartRow plays no part here, and a range takes precedence over selected
        // rows.
        found = csvDatabase->searchCell(searchStr, *searchRangeIndexSet->begin(), *searchRangeIndexSet->rbegin(),
                                        searchStartCol, findEntireFieldsOnly, matchCase, row, col);
        return found ? hit() : SearchResult{};
    }
    if (!selectedRowsIndexSet) return {};
    return searchStringFromDiscontinuousRange(searchStr, *selectedRowsIndexSet, searchStartRow, searchStartCol,
                                              findEntireFieldsOnly, matchCase);
}

CSVDatabase::SearchResult CSVDatabase::searchStringFromDiscontinuousRange(const QString& searchStr,
                                                                          const std::set<int>& selectedRows,
                                                                          int searchStartRow, int searchStartCol,
                                                                          bool findEntireFieldsOnly,
                                                                          bool matchCase) const {
    if (!csvDatabase || tableContentsDeployError) return {};
    int32_t row = 0, col = 0;
    int startCol = searchStartCol;
    // Begins at the first selected row not before searchStartRow and does not wrap round to
    // earlier ones.
    for (auto it = selectedRows.lower_bound(searchStartRow); it != selectedRows.end(); ++it) {
        if (csvDatabase->searchCell(searchStr, *it, *it, startCol, findEntireFieldsOnly, matchCase, row, col))
            return SearchResult{true, row, col + (displayLineNo ? 1 : 0)};
        // The start column holds for the first row searched only. With rows {2, 5, 9}, start row 5
        // and column 3, row 5 is searched from column 3 and row 9 from column 0.
        startCol = 0;
    }
    return {};
}
