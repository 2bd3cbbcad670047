#pragma once
// The menu column of both link-up tables: a combo box kept open on every row,
// filled with the menu entries; a choice goes straight to the dialog's
// working copy, never to the label.
#include <QStyledItemDelegate>

#include <functional>

class LinkUpMenuDelegate : public QStyledItemDelegate {
public:
    struct Source {
        std::function<QStringList()> titles;
        std::function<int(int row)> value;  // -1: no entry shown
        std::function<void(int row, int index)> choose;
    };
    LinkUpMenuDelegate(Source source, QObject* parent)
        : QStyledItemDelegate(parent), source_(std::move(source)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

private:
    Source source_;
};
