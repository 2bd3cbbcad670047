#include "MenuAccessKeys.h"

#include <QAction>
#include <QMenu>
#include <QSet>

namespace {

// The letter of a title given a mark: the first free one that starts a
// word, else any free letter or digit; -1 when every one is taken.
qsizetype markAt(const QString& title, const QSet<QChar>& used, QChar wanted = QChar()) {
    auto free = [&](qsizetype i) {
        const QChar c = title.at(i);
        return c.isLetterOrNumber() && !used.contains(c.toUpper()) && (wanted.isNull() || c.toUpper() == wanted);
    };
    for (qsizetype i = 0; i < title.size(); ++i)
        if ((i == 0 || !title.at(i - 1).isLetterOrNumber()) && free(i)) return i;
    for (qsizetype i = 0; i < title.size(); ++i)
        if (free(i)) return i;
    return -1;
}

QString marked(const QString& title, qsizetype at) {
    QString out;
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (i == at) out += QLatin1Char('&');
        out += title.at(i);
        if (title.at(i) == QLatin1Char('&')) out += QLatin1Char('&');
    }
    return out;
}

// The keys the other items of the menus that show the item already have.
QSet<QChar> keysBeside(const QAction& item) {
    QSet<QChar> used;
    for (QObject* o : item.associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(o))
            for (QAction* a : menu->actions())
                if (a != &item) used.insert(MenuAccessKeys::keyOf(a->text()));
    used.remove(QChar());
    return used;
}

}  // namespace

namespace MenuAccessKeys {

void assign(const QList<QAction*>& items) {
    QSet<QChar> used;
    for (QAction* a : items) used.insert(MenuAccessKeys::keyOf(a->text()));
    used.remove(QChar());
    for (QAction* a : items) {
        if (a->isSeparator() || !MenuAccessKeys::keyOf(a->text()).isNull()) continue;
        const QString title = MenuAccessKeys::plainTitle(*a);
        const qsizetype at = markAt(title, used);
        if (at < 0) continue;
        used.insert(title.at(at).toUpper());
        a->setText(marked(title, at));
    }
}

QString plainTitle(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) out += text.at(++i);
            continue;
        }
        out += text.at(i);
    }
    return out;
}

QString plainTitle(const QAction& item) { return plainTitle(item.text()); }

QChar keyOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&')) continue;
        if (text.at(i + 1) != QLatin1Char('&')) return text.at(i + 1).toUpper();
        ++i;
    }
    return QChar();
}

void assign(QMenu* menu) {
    if (!menu) return;
    assign(menu->actions());
    for (QAction* a : menu->actions())
        if (a->menu()) assign(a->menu());
}

void setTitle(QAction& item, const QString& title) {
    const QChar before = keyOf(item.text());
    if (plainTitle(item) == title && !before.isNull()) return;
    const QSet<QChar> used = keysBeside(item);
    qsizetype at = before.isNull() ? -1 : markAt(title, used, before);
    if (at < 0) at = markAt(title, used);
    item.setText(at < 0 ? QString(title).replace(QLatin1Char('&'), QStringLiteral("&&")) : marked(title, at));
}

}  // namespace MenuAccessKeys
