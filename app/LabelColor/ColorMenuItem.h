#pragma once
// One entry of a colour pop-up as the menu managers make it: a colour or
// appearance with its swatch, a category header, or a separator. The pop-up
// keeps the managers' indices because every entry takes one row.
#include <QIcon>
#include <QString>

#include <vector>

class QComboBox;

struct ColorMenuItem {
    enum Kind { Item, Header, Separator };
    Kind kind = Item;
    QString title;
    QIcon icon;
};

// The swatches' size, in points.
inline constexpr QSize colorMenuSwatchSize(50, 20);

// Appends the entries in order; headers are disabled rows.
void appendColorMenuItems(QComboBox& popUp, const std::vector<ColorMenuItem>& items);
