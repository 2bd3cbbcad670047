#pragma once
// The user's favourite images: files in a folder of the user's data area and
// the ordered list of their names in the settings. The list decides what
// exists and in which order; the folder holds the pictures.
#include <QImage>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class NCWImage;

// Posted after a favourite was added or deleted, without sender or user info;
// the image panels reload their favourites on both.
extern const QString addImageToFavoriteNotification;
extern const QString deleteImageFromFavoriteNotification;

class FavoriteImageDataManager {
public:
    // The folder, with a trailing slash.
    static const QString& favoriteFinderPath();
    static const QString& identifierStr();

    // Names whose files exist, in list order; the pruned list is stored back.
    // None while the setting is absent.
    static std::optional<QStringList> getImageNameListFromFavorite();
    static bool existsImageFromFavorite();
    // Writes the object's picture as a new favourite and gives the object the
    // new file name.
    static bool addImageToFavorite(NCWImage& ncwImage);
    static bool deleteImageFromFavorite(const QString& imageName);
    static QString removeIdentifierStrWithString(const QString& string);

    // A name fit to be joined to the folder: one path component, not "." or "..".
    static bool isPlainFileName(const QString& name);

private:
    static QString createImageFilePath(const QString& fileName);
};

// The picture of a favourite file, its format read from the content; a null
// image for a file that is no favourite or cannot be read.
QImage favoriteImageOf(const QUrl& url);
