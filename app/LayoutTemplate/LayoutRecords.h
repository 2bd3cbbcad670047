#pragma once
// The gallery's tile records and the names its levels and paper types go by.
#include <QImage>
#include <QString>

#include <cstdint>
#include <limits>
#include <optional>

// Spelled as the rest of the chooser knows it.
enum class LaoutCategoryKind : int { new_ = 0, recent = 1, other = 2 };
std::optional<LaoutCategoryKind> laoutCategoryKind(int rawValue);

// One first-level tile. Assigning the folder derives the picture path, and
// assigning the recent kind gives the entry its fixed title.
class LayoutViewKindData {
public:
    static constexpr const char* recentName = "recent";

    QString categoryId;
    QString categoryName;
    QString title;
    QString imagePath;
    std::optional<QImage> image;

    const QString& folderPath() const { return folderPath_; }
    void setFolderPath(const QString& path);
    LaoutCategoryKind kind() const { return kind_; }
    void setKind(LaoutCategoryKind kind);

private:
    QString folderPath_;
    LaoutCategoryKind kind_ = LaoutCategoryKind::other;
};

// A tile's picture from a file; none when it is missing or does not decode.
std::optional<QImage> readTileImage(const QString& path);

// One second-level tile: a label the gallery opens.
struct LayoutViewMediaData {
    QString contentsId;
    QString title;
    QString labelWidthText;
    QString imagePath;
    QString ngxFilePath;
    std::optional<QImage> image;
};

enum class LayoutMode : int { kind = 0, media = 1 };
std::optional<LayoutMode> layoutMode(int rawValue);

// The sub-folder of a language's templates, and lower-cased the paper type the
// content service is asked for.
enum class PapertTypeName { none, roll, label };
QString rawValue(PapertTypeName type);
std::optional<PapertTypeName> papertTypeName(const QString& rawValue);

// No tile chosen.
inline constexpr int64_t NOSELECT = std::numeric_limits<int64_t>::min();
// The language the content service is asked in.
inline constexpr const char* useLanguage = "JPN";
