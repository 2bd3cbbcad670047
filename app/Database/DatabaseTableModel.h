#pragma once
// The record grid's table model over a document's database: one row per
// record, column 0 the record numbers ("NumberCellID"), then one column per
// field titled "○ " and the field's name. Its column identifiers (the sort
// keys) are the data column indices as decimal text.
#include "CSVDatabase.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <memory>

class DatabaseTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr const char* numberCellID = "NumberCellID";

    explicit DatabaseTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // A new database, or the same one after its records moved (a sort).
    void setDatabase(std::shared_ptr<const CSVDatabase> database);
    void reloadData();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // "NumberCellID" for column 0, else the data column index as text.
    static QString columnIdentifier(int column);
    // What a cell draws of its field and shows as its tip: a field of
    // megabytes is laid out whole at every paint of its row (about a second
    // each), though a cell shows a few hundred characters of it. One longer
    // than shownUnits draws its first shownUnits units and an ellipsis.
    static constexpr qsizetype shownUnits = 8192;
    static QString shownText(const QString& field);

private:
    std::shared_ptr<const CSVDatabase> database_;
    // Cells are asked for row by row while painting; a record is read once.
    mutable int cachedRow_ = -1;
    mutable QStringList cachedCells_;
};
