#pragma once
// Setters that leave a control alone when it shows the value already. The
// panels reflect the selection after every change of it, a key typed into a
// text among them; Qt's own setters redraw the control, and some lay its
// panel out again, even when nothing changes.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QStringList>

inline void setTextQuietly(QLineEdit& field, const QString& text) {
    if (field.text() != text) field.setText(text);
}

inline void setIconQuietly(QAbstractButton& button, const QIcon& icon) {
    if (button.icon().cacheKey() != icon.cacheKey()) button.setIcon(icon);
}

inline void setPixmapQuietly(QLabel& label, const QPixmap& pixmap) {
    if (label.pixmap().cacheKey() != pixmap.cacheKey()) label.setPixmap(pixmap);
}

inline void setCheckStateQuietly(QCheckBox& box, Qt::CheckState state) {
    if (box.checkState() != state || (state == Qt::PartiallyChecked && !box.isTristate())) box.setCheckState(state);
}

inline void setPlaceholderTextQuietly(QComboBox& popUp, const QString& text) {
    if (popUp.placeholderText() != text) popUp.setPlaceholderText(text);
}

// The items' titles in order.
inline QStringList itemTexts(const QComboBox& popUp) {
    QStringList texts;
    for (int i = 0; i < popUp.count(); ++i) texts << popUp.itemText(i);
    return texts;
}

// Fills a pop-up with plain items, unless it holds these titles already;
// whether it held them.
inline bool setItemsQuietly(QComboBox& popUp, const QStringList& titles) {
    if (itemTexts(popUp) == titles) return true;
    popUp.clear();
    popUp.addItems(titles);
    return false;
}
