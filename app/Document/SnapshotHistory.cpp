#include "Document/SnapshotHistory.h"

#include "CommonOperateWrapper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace SnapshotHistory {

QString makeFolder() {
    const QString root = CommonOperateWrapper::appTemporaryFolder();
    if (root.isEmpty()) return QString();
    QByteArray pattern = QFile::encodeName(QDir(root).filePath(QStringLiteral("History-XXXXXX")));
    if (!::mkdtemp(pattern.data())) return QString();
    return QFile::decodeName(pattern);
}

void removeFolder(const QString& folder) {
    if (!folder.isEmpty()) QDir(folder).removeRecursively();
}

QString reservePath(const QString& folder, const QString& indexes) {
    // The folder lies in the application's temporary folder, so its own name
    // is the sub-folder the shared helper reserves in.
    return CommonOperateWrapper::createTempPath(QFileInfo(folder).fileName(), std::nullopt, indexes,
                                                QStringLiteral("ngx"));
}

}  // namespace SnapshotHistory
