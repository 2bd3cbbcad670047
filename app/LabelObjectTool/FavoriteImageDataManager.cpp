#include "FavoriteImageDataManager.h"

#include "AppDelegate.h"
#include "AppPreferences.h"
#include "NotificationCenter.h"
#include "Object/NCWImage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

const QString addImageToFavoriteNotification = QStringLiteral("addImageToFavoriteNotification");
const QString deleteImageFromFavoriteNotification = QStringLiteral("deleteImageFromFavoriteNotification");

const QString& FavoriteImageDataManager::favoriteFinderPath() {
    static const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                QStringLiteral("/") + AppDelegate::appID() + QStringLiteral("/Favorite/");
    return path;
}

const QString& FavoriteImageDataManager::identifierStr() {
    static const QString marker = QStringLiteral("###123!@#_FavoriteImageIdentifierStr_!@#123###");
    return marker;
}

bool FavoriteImageDataManager::isPlainFileName(const QString& name) {
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(QChar(0));
}

namespace {

bool existsInFolder(const QString& name) {
    return FavoriteImageDataManager::isPlainFileName(name) &&
           QFileInfo::exists(FavoriteImageDataManager::favoriteFinderPath() + name);
}

// The longest file name, in bytes, that the folder's file system takes.
constexpr qsizetype kLongestFileName = 255;

// The base cut at its end until base and rest make a name the folder takes:
// a picture's name may already be that long, and the marker comes on top.
QString fittingBase(QString base, const QString& rest) {
    while (!base.isEmpty() && QFile::encodeName(base + rest).size() > kLongestFileName) {
        base.chop(1);
        if (!base.isEmpty() && base.back().isHighSurrogate()) base.chop(1);
    }
    return base;
}

QString pathExtension(const QString& name) {
    const QString last = name.section(u'/', -1);
    const qsizetype dot = last.lastIndexOf(u'.');
    return dot < 0 ? QString() : last.mid(dot + 1);
}

}  // namespace

std::optional<QStringList> FavoriteImageDataManager::getImageNameListFromFavorite() {
    std::optional<QStringList> kept;
    AppPreferences::General::updateFavoriteImageNameList(
        [&kept](const std::optional<QStringList>& stored) -> std::optional<QStringList> {
            if (!stored) return std::nullopt;
            kept.emplace();
            for (const QString& name : *stored)
                if (existsInFolder(name)) kept->append(name);
            return kept;
        });
    return kept;
}

bool FavoriteImageDataManager::existsImageFromFavorite() {
    const std::optional<QStringList> stored = AppPreferences::General::FavoriteImageNameList();
    if (!stored) return false;
    for (const QString& name : *stored)
        if (existsInFolder(name)) return true;
    return false;
}

QString FavoriteImageDataManager::removeIdentifierStrWithString(const QString& string) {
    const QStringList pieces = string.split(identifierStr());
    if (pieces.size() <= 1) return string;
    return pieces.front() + u'.' + pathExtension(string);
}

QString FavoriteImageDataManager::createImageFilePath(const QString& fileName) {
    const QString extension = pathExtension(fileName);
    QStringList pieces = fileName.split(u'.');
    if (pieces.size() > 1) pieces.removeLast();
    const QString base = pieces.join(u'.');
    for (qint64 n = 1;; ++n) {
        const QString number = n == 1 ? QString() : QStringLiteral("_(%1)").arg(n);
        const QString rest = identifierStr() + number + u'.' + extension;
        const QString candidate = favoriteFinderPath() + fittingBase(base, rest) + rest;
        if (!QFileInfo::exists(candidate)) return candidate;
    }
}

bool FavoriteImageDataManager::addImageToFavorite(NCWImage& ncwImage) {
    const QString folder = favoriteFinderPath();
    if (!QFileInfo::exists(folder) && !QDir().mkpath(folder)) return false;
    // The name comes from the label file: only its last component may reach the folder.
    QString plain = removeIdentifierStrWithString(QString::fromStdString(ncwImage.imageName()));
    // The marker follows whatever base remains, so even an empty name, "." or
    // ".." gives a name of its own inside the folder.
    plain = plain.section(u'/', -1).remove(QChar(0));
    // Written under a temporary name and moved into place, so a failed write
    // leaves no half file under a favourite's name.
    const QString temporary = folder + QStringLiteral(".favorite-") + QUuid::createUuid().toString(QUuid::Id128) +
                              QStringLiteral(".tmp");
    if (!ncwImage.writeImage(QFile::encodeName(temporary).toStdString())) {
        QFile::remove(temporary);
        return false;
    }
    // The move never replaces a file: another editor adding a picture of the
    // same name at the same time has taken that one, and the next is free.
    QString path;
    for (int attempt = 0; attempt < 16 && path.isEmpty(); ++attempt) {
        const QString candidate = createImageFilePath(plain);
        if (QFile::rename(temporary, candidate)) path = candidate;
    }
    if (path.isEmpty()) {
        QFile::remove(temporary);
        return false;
    }
    const QString newName = QString(path).remove(folder);
    AppPreferences::General::updateFavoriteImageNameList(
        [&newName](const std::optional<QStringList>& stored) {
            QStringList list;
            for (const QString& name : stored.value_or(QStringList{}))
                if (existsInFolder(name)) list.append(name);
            list.append(newName);
            return std::optional(list);
        });
    ncwImage.setImageName(newName.toStdString());
    NotificationCenter::defaultCenter().post(addImageToFavoriteNotification);
    return true;
}

bool FavoriteImageDataManager::deleteImageFromFavorite(const QString& imageName) {
    if (!isPlainFileName(imageName)) return false;
    if (!getImageNameListFromFavorite()) return false;
    if (!QFile::remove(favoriteFinderPath() + imageName)) return false;
    AppPreferences::General::updateFavoriteImageNameList(
        [&imageName](const std::optional<QStringList>& stored) -> std::optional<QStringList> {
            if (!stored) return std::nullopt;
            QStringList list = *stored;
            list.removeAll(imageName);
            return list;
        });
    NotificationCenter::defaultCenter().post(deleteImageFromFavoriteNotification);
    return true;
}

QImage favoriteImageOf(const QUrl& url) {
    if (!url.isLocalFile()) return {};
    const QString path = url.toLocalFile();
    if (!QFileInfo(path).fileName().contains(FavoriteImageDataManager::identifierStr())) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QImage::fromData(file.readAll());
}
