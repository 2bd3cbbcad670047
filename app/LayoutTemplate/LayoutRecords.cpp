#include "LayoutTemplate/LayoutRecords.h"
#include "Resources/NuvexResources.h"

#include <QFileInfo>
#include <QImageReader>
#include <QSvgRenderer>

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

namespace {

// An SVG picture drawn at its own size on a transparent ground, as Qt's SVG
// image reader draws it, without that reader: its plugin is loaded, with the
// list of every image-format plugin of the system, by the first picture read.
std::optional<QImage> drawnSvg(const QString& path) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid() || renderer.defaultSize().isEmpty()) return std::nullopt;
    return drawnSvgImage(renderer, renderer.defaultSize());
}

}  // namespace

std::optional<QImage> readTileImage(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    // The format its name gives is tried alone first: Qt's guess loads every
    // image-format plugin of the system to ask each, and the chooser's tiles
    // (its own pictures, a folder's Sample.bmp) say what they are.
    const QByteArray named = QFileInfo(path).suffix().toLower().toLatin1();
    if (named == "svg") {
        if (std::optional<QImage> drawn = drawnSvg(path)) return drawn;
    }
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
