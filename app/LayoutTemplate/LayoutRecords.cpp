#include "LayoutTemplate/LayoutRecords.h"

#include <QFileInfo>
#include <QImageReader>

std::optional<LaoutCategoryKind> laoutCategoryKind(int rawValue) {
    if (rawValue < 0 || rawValue > 2) return std::nullopt;
    return static_cast<LaoutCategoryKind>(rawValue);
}

void LayoutViewKindData::setFolderPath(const QString& path) {
    folderPath_ = path;
    imagePath = path.isEmpty() ? QString() : path + QStringLiteral("/Sample.bmp");
}

void LayoutViewKindData::setKind(LaoutCategoryKind kind) {
    kind_ = kind;
    if (kind == LaoutCategoryKind::recent) title = QString::fromLatin1(recentName);
}

std::optional<LayoutMode> layoutMode(int rawValue) {
    if (rawValue == 0) return LayoutMode::kind;
    if (rawValue == 1) return LayoutMode::media;
    return std::nullopt;
}

QString rawValue(PapertTypeName type) {
    switch (type) {
    case PapertTypeName::roll: return QStringLiteral("Roll");
    case PapertTypeName::label: return QStringLiteral("Label");
    case PapertTypeName::none: break;
    }
    return {};
}

std::optional<PapertTypeName> papertTypeName(const QString& value) {
    for (PapertTypeName t : {PapertTypeName::none, PapertTypeName::roll, PapertTypeName::label})
        if (rawValue(t) == value) return t;
    return std::nullopt;
}

std::optional<QImage> readTileImage(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    // The format its name gives is tried alone first: Qt's guess loads every
    // image-format plugin of the system to ask each, and the chooser's tiles
    // (its own pictures, a folder's Sample.bmp) say what they are.
    const QByteArray named = QFileInfo(path).suffix().toLower().toLatin1();
    QImage image;
    if (!named.isEmpty()) {
        QImageReader reader(path, named);
        reader.setAutoDetectImageFormat(false);
        image = reader.read();
    }
    if (image.isNull()) image = QImageReader(path).read();
    if (image.isNull()) return std::nullopt;
    return image;
}
