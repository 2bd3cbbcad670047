#include "Resources/LocalizableTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>

#include <optional>
#include <utility>

namespace {

QString localizableUnescape(QStringView quoted) {
    QString out;
    out.reserve(quoted.size());
    for (qsizetype i = 0; i < quoted.size(); ++i) {
        QChar c = quoted[i];
        if (c == u'\\' && i + 1 < quoted.size()) {
            c = quoted[++i];
            if (c == u'n') c = u'\n';
            else if (c == u't') c = u'\t';
        }
        out += c;
    }
    return out;
}

// The text without its /* */ comments; an unclosed one stays.
QString withoutComments(const QString& text) {
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(QLatin1String("/*"), from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1String("*/"), open + 2);
        if (close < 0) break;
        out += QStringView(text).mid(from, open - from);
        from = close + 2;
    }
    out += QStringView(text).mid(from);
    return out;
}

bool isSpace(QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// The quoted string that starts on the quote at `at`; `at` moves past its
// closing quote. None when it does not close: a backslash takes the next
// character along, except a line end.
std::optional<QStringView> quoted(QStringView text, qsizetype& at) {
    const qsizetype start = at + 1;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text[i] == u'"') {
            at = i + 1;
            return text.mid(start, i - start);
        }
        if (text[i] == u'\\' && (++i == text.size() || text[i] == u'\n')) return std::nullopt;
    }
    return std::nullopt;
}

void skipSpace(QStringView text, qsizetype& at) {
    while (at < text.size() && isSpace(text[at])) ++at;
}

// The entry "key" = "text"; that starts on the quote at `at`, with its escapes
// still in; `at` moves past its semicolon.
std::optional<std::pair<QStringView, QStringView>> entryAt(QStringView text, qsizetype& at) {
    qsizetype i = at;
    const std::optional<QStringView> key = quoted(text, i);
    if (!key) return std::nullopt;
    skipSpace(text, i);
    if (i == text.size() || text[i] != u'=') return std::nullopt;
    skipSpace(text, ++i);
    if (i == text.size() || text[i] != u'"') return std::nullopt;
    const std::optional<QStringView> value = quoted(text, i);
    if (!value) return std::nullopt;
    skipSpace(text, i);
    if (i == text.size() || text[i] != u';') return std::nullopt;
    at = i + 1;
    return std::pair{*key, *value};
}

}  // namespace

bool LocalizableTable::loadTable(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QString text = withoutComments(QString::fromUtf8(file.readAll()));
    // Each quote begins a try at an entry; a try that fails leaves the rest to
    // the next quote, so a damaged line costs only itself.
    for (qsizetype at = text.indexOf(u'"'); at >= 0; at = text.indexOf(u'"', at)) {
        if (const auto entry = entryAt(text, at))
            texts_.insert(localizableUnescape(entry->first), localizableUnescape(entry->second));
        else
            ++at;
    }
    return true;
}

QString LocalizableTable::translate(const char*, const char* sourceText, const char*, int) const {
    if (!sourceText) return {};
    // Qt treats an empty answer as "not translated here".
    return texts_.value(QString::fromUtf8(sourceText));
}

void installLocalizableTable(QCoreApplication& app) {
    auto* table = new LocalizableTable(&app);
    const QString language = QLocale().name().section(u'_', 0, 0);
    if (!table->loadTable(QStringLiteral(":/strings/Localizable.%1.strings").arg(language)))
        table->loadTable(QStringLiteral(":/strings/Localizable.en.strings"));
    QCoreApplication::installTranslator(table);
}
