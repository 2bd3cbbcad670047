/*
 * Carries text between QString and the UTF-8 table with strict conversion both ways: text that
 * does not convert makes the call fail instead of passing on replacement characters.
 */
#include "CSVDatabaseObjCpp.h"

#include <QStringDecoder>
#include <QStringEncoder>

std::optional<QByteArray> CSVDatabaseObjCpp::toUtf8(QStringView text) {
    if (const qsizetype nul = text.indexOf(QChar(0)); nul >= 0) text = text.left(nul);
    // Stateless makes an unpaired surrogate at the end an error at once, rather than input held
    // back for a next call.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) return std::nullopt;
    return bytes;
}

namespace {

// Copies nothing, so the byte array must outlive the view.
std::string_view view(const QByteArray& b) { return std::string_view(b.constData(), static_cast<size_t>(b.size())); }

}  // namespace

std::optional<QString> CSVDatabaseObjCpp::fromUtf8(std::string_view bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (decoder.hasError()) return std::nullopt;
    return text;
}

bool CSVDatabaseObjCpp::tableContentsRead(const QString& line, const QString& delimiter) {
    const std::optional<QByteArray> l = toUtf8(line);
    const std::optional<QByteArray> d = toUtf8(delimiter);
    if (!l || !d) return false;
    return cpp->tableContentsRead(view(*l), view(*d));
}

std::optional<QString> CSVDatabaseObjCpp::fieldName(int32_t col) const { return fromUtf8(cpp->fieldName(col)); }

std::optional<QString> CSVDatabaseObjCpp::rowArray(int32_t row, int32_t col) const {
    // The temporary snapshot lives to the end of this statement, long enough for the conversion to
    // copy the bytes. A cell outside the table gives an empty string, not none.
    return fromUtf8(cpp->snapshot()->cell(row, col));
}

bool CSVDatabaseObjCpp::searchCell(const QString& text, int32_t startRow, int32_t endRow, int32_t startCol,
                                   bool wholeField, bool matchCase, int32_t& foundRow, int32_t& foundCol) const {
    const std::optional<QByteArray> t = toUtf8(text);
    // foundRow and foundCol keep the caller's values here.
    if (!t) return false;
    return cpp->searchCell(view(*t), startRow, endRow, startCol, wholeField, matchCase, foundRow, foundCol);
}
