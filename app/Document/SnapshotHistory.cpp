#include "Document/SnapshotHistory.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <cstdlib>

namespace SnapshotHistory {

QString makeFolder() {
    const QString root = QDir::tempPath() + QLatin1Char('/') + QCoreApplication::applicationName();
    QDir().mkpath(root);
    QByteArray pattern = QFile::encodeName(QDir(root).filePath(QStringLiteral("History-XXXXXX")));
    if (!::mkdtemp(pattern.data())) return QString();
    return QFile::decodeName(pattern);
}

void removeFolder(const QString& folder) {
    if (!folder.isEmpty()) QDir(folder).removeRecursively();
}

QString stamp() {
    return QLocale(QStringLiteral("en_US")).toString(QDateTime::currentDateTime(), QStringLiteral("yyyyMMdd_HHmmss"));
}

QString freePath(const QString& folder, const QString& stampText, const QString& indexes) {
    const QString base = QDir(folder).filePath(stampText + indexes);
    QString path = base + QStringLiteral(".ngx");
    for (int n = 2; QFileInfo::exists(path); ++n) path = base + QStringLiteral("_(%1).ngx").arg(n);
    return path;
}

}  // namespace SnapshotHistory
