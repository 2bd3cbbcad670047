/*
 * Looks a chooser text up in two steps: first through Qt's translators under the context
 * Localizable, then in an English table parsed once from a compiled-in JSON resource. A key found
 * in neither comes back unchanged, and an error's message takes the same path with its raw string
 * as the key.
 */
#include "LayoutTemplate/CommonLayoutWrapper.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

// The chooser's pictures and texts are compiled into its static library.
void initLayoutTemplateResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(layouttemplate);
        return true;
    }();
    (void)done;
}

namespace {

// The English texts of keys whose text is not the key itself.
const QHash<QString, QString>& englishTable() {
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        initLayoutTemplateResources();
        QFile file(QStringLiteral(":/LayoutTemplate/Localizable.en.json"));
        // The table is built once, so a failed open leaves it empty until the program ends.
        if (!file.open(QIODevice::ReadOnly)) return t;
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = object.begin(); it != object.end(); ++it) t.insert(it.key(), it.value().toString());
        return t;
    }();
    return table;
}

}  // namespace

QString rawValue(LayoutError) { return QStringLiteral("failedCloudDownload"); }

std::optional<LayoutError> layoutError(const QString& value) {
    if (value == QLatin1String("failedCloudDownload")) return LayoutError::failedCloudDownload;
    return std::nullopt;
}

QString CommonLayoutWrapper::layoutString(const QString& key, const QString&) {
    const QByteArray utf8 = key.toUtf8();
    const QString translated = QCoreApplication::translate("Localizable", utf8.constData());
    // Qt returns the source text when no translator has it, so an equal result counts as not
    // found.
    if (translated != key) return translated;
    return englishTable().value(key, key);
}

QString CommonLayoutWrapper::layoutErrorMessageString(LayoutError error, const QString& comment) {
    return layoutString(rawValue(error), comment);
}
