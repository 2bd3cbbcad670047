#pragma once
// One row of a field link-up: the object's text when the dialog opened and
// the field chosen for it (empty: none).
#include <QString>

struct LinkUpInfo {
    QString text;
    QString margeField;
    bool operator==(const LinkUpInfo&) const = default;
};

// "(None)": the entry that heads the field menus of both link-up dialogs.
const QString& LinkUpFieldMenuNone();

// A menu title shows a field's line breaks as backslash-n.
inline QString linkUpMenuTitle(QString name) {
    return name.replace(QLatin1Char('\n'), QLatin1String("\\n"));
}
