#include "Resources/LocalizableTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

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

}  // namespace

bool LocalizableTable::loadTable(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QString text = QString::fromUtf8(file.readAll());
    text.remove(QRegularExpression(QStringLiteral(R"(/\*.*?\*/)"), QRegularExpression::DotMatchesEverythingOption));
    static const QRegularExpression entry(QStringLiteral(R"re("((?:[^"\\]|\\.)*)"\s*=\s*"((?:[^"\\]|\\.)*)"\s*;)re"));
    for (auto it = entry.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        texts_.insert(localizableUnescape(m.capturedView(1)), localizableUnescape(m.capturedView(2)));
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
