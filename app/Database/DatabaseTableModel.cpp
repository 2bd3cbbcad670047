/*
 * Serves the record grid its counts, cells and titles from a shared CSVDatabase. The first cell
 * asked of a row reads the whole record, and the row's other cells come from that cache. Whoever
 * reorders the records must therefore call setDatabase() or reloadData(), which drop it. When the
 * database has no record-number column, the model puts one in front and shifts its column
 * arithmetic by one.
 */
#include "DatabaseTableModel.h"

#include <QTextDocument>

namespace {

// A tip that looks like markup is laid out as rich text: a field such as
// "<b>sale</b>" is shown as the characters the record holds.
QString tipText(const QString& field) {
    // Shortened before the conversion: a cut through converted text could split a tag or an
    // entity.
    const QString shown = DatabaseTableModel::shownText(field);
    return Qt::mightBeRichText(shown) ? Qt::convertFromPlainText(shown, Qt::WhiteSpacePre) : shown;
}

}  // namespace

void DatabaseTableModel::setDatabase(std::shared_ptr<const CSVDatabase> database) {
    beginResetModel();
    database_ = std::move(database);
    // The cache is keyed by row number alone, so a row kept across the reset would show the old
    // record's cells.
    cachedRow_ = -1;
    endResetModel();
}

void DatabaseTableModel::reloadData() { setDatabase(database_); }

int DatabaseTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !database_) return 0;
    return std::max(0, database_->numberOfRows());
}

int DatabaseTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !database_) return 0;
    // Without a record-number column in the database the grid still leads with one.
    return std::max(0, database_->numberOfColumn()) + (database_->displayLineNo ? 0 : 1);
}

QVariant DatabaseTableModel::data(const QModelIndex& index, int role) const {
    if (!database_ || !index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
    if (index.row() != cachedRow_) {
        std::optional<QStringList> cells = database_->rowArray(index.row());
        if (!cells) return {};
        if (!database_->displayLineNo) cells->prepend(QString::number(index.row() + 1));
        cachedCells_ = std::move(*cells);
        // Set only once the record is read; a failed read returns earlier and leaves the previous
        // row's cache valid.
        cachedRow_ = index.row();
    }
    // A record with fewer fields than the grid has columns shows empty cells at its end.
    if (index.column() >= cachedCells_.size()) return {};
    const QString& field = cachedCells_.at(index.column());
    return role == Qt::ToolTipRole ? QVariant(tipText(field)) : QVariant(field);
}

QString DatabaseTableModel::shownText(const QString& field) {
    if (field.size() <= shownUnits) return field;
    qsizetype cut = shownUnits;
    // Keeps a surrogate pair whole: if unit 8191 (from 0) is a high surrogate, 8191 units are kept
    // instead of 8192.
    if (field.at(cut - 1).isHighSurrogate()) --cut;
    return field.left(cut) + QChar(0x2026);
}

QVariant DatabaseTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !database_ || section <= 0) return {};
    const QStringList& names = database_->fieldName();
    // Under displayLineNo the names include the record-number column, so section 1 is names[1];
    // without it section 1 is names[0].
    const int at = section - (database_->displayLineNo ? 0 : 1);
    if (at < 0 || at >= names.size()) return {};
    return QStringLiteral("\u25CB ") + names.at(at);
}

QString DatabaseTableModel::columnIdentifier(int column) {
    return column == 0 ? QString::fromLatin1(numberCellID) : QString::number(column - 1);
}
