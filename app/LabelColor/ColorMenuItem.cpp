/*
 * Appends menu entries to a combo box, one row for each entry, after the rows it already holds.
 */
#include "ColorMenuItem.h"

#include <QComboBox>
#include <QStandardItemModel>

void appendColorMenuItems(QComboBox& popUp, const std::vector<ColorMenuItem>& items) {
    popUp.setIconSize(colorMenuSwatchSize);
    for (const ColorMenuItem& item : items) {
        switch (item.kind) {
        case ColorMenuItem::Separator:
            popUp.insertSeparator(popUp.count());
            break;
        case ColorMenuItem::Header: {
            popUp.addItem(item.title);
            // The header is the last row by now, at count() - 1, and only a standard item model
            // lets it be disabled.
            if (auto* model = qobject_cast<QStandardItemModel*>(popUp.model()))
                if (QStandardItem* row = model->item(popUp.count() - 1)) row->setEnabled(false);
            break;
        }
        case ColorMenuItem::Item:
            popUp.addItem(item.icon, item.title);
            break;
        }
    }
}
