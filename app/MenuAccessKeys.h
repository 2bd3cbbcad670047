#pragma once
// Alt+letter access keys for the menu bar: the letter a menu's title or an
// item's title is reached by from the keyboard, underlined as the desktop
// shows it. Each title keeps the letter it was given when it is retitled
// (Show Toolbar and Hide Toolbar, Show Rulers and Hide Rulers), so the key a
// user learnt stays the same; no two items of one menu share a letter.
#include <QChar>
#include <QList>
#include <QString>

class QAction;
class QMenu;

namespace MenuAccessKeys {

// The title as the user reads it: without its access-key mark, a doubled
// ampersand read as one.
QString plainTitle(const QString& text);
QString plainTitle(const QAction& item);

// Gives every item of the menu, and of its submenus, an access key of its
// own within its menu. Items that have one keep it.
void assign(QMenu* menu);
// The same for items that stand side by side elsewhere (a bar's menus, by
// their titles).
void assign(const QList<QAction*>& items);

// Sets the item's title (plain text), marking the letter it had before
// where the new title has it, else a letter no other item of its menu has.
void setTitle(QAction& item, const QString& title);

// The access key of a title (upper case), or a null character.
QChar keyOf(const QString& text);

}  // namespace MenuAccessKeys
