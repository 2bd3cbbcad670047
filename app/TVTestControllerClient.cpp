/*
 * Works out the path of a marker folder under the user's generic configuration location and looks
 * at the disk on every call; without such a location the answer is false.
 */
#include "TVTestControllerClient.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

std::optional<QString> TVTestControllerClient::testResourceDirectoryPath() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty()) return std::nullopt;
    return QDir(config).filePath(QStringLiteral("TavimoTest"));
}

bool TVTestControllerClient::isExistPreferencesDirectory() {
    const std::optional<QString> path = testResourceDirectoryPath();
    return path && QFileInfo(*path).isDir();
}
