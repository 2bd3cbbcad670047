#include "Database/Link/LinkUpMenuDelegate.h"

#include <QComboBox>

QWidget* LinkUpMenuDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex& index) const {
    auto* menu = new QComboBox(parent);
    menu->addItems(source_.titles());
    const int row = index.row();
    QObject::connect(menu, &QComboBox::activated, menu,
                     [choose = source_.choose, row](int i) { choose(row, i); });
    return menu;
}

void LinkUpMenuDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    static_cast<QComboBox*>(editor)->setCurrentIndex(source_.value(index.row()));
}
