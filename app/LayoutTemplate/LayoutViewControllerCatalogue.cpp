// The gallery's two levels from what lies on this machine: New, Recent and
// the template folders of the printer's paper type, then the labels of one
// folder or the recent documents.
#include "LayoutTemplate/LayoutViewController.h"

#include "CommonFileWrapper.h"
#include "CommonOperateWrapper.h"
#include "LayoutTemplate/CommonLayoutWrapper.h"

#include <QFileInfo>

namespace {

// A path starting with ":/" names a Qt resource: TVNewIcon is read from
// :/LayoutTemplate/TVNewIcon.svg.
std::optional<QImage> namedImage(const QString& name) {
    initLayoutTemplateResources();
    return readTileImage(QStringLiteral(":/LayoutTemplate/") + name + QStringLiteral(".svg"));
}

}  // namespace

// Joins the resource folder, resourcePath, the language code and the paper type's raw value, so
// with "en" the path ends in /Template/en/ and that value. Without a paper type or a resource
// folder it is empty, not half a path.
QString LayoutViewController::presetTemplateDirectiryPath() const {
    if (paperType_ == PapertTypeName::none) return {};
    const QString folder = resourceFolder();
    if (folder.isEmpty()) return {};
    return folder + resourcePath + languageCode() + QStringLiteral("/") + rawValue(paperType_);
}

// The path is stored even when false is returned; the label level later builds its folder paths
// from it.
bool LayoutViewController::initializeTemplateDirectiryPath() {
    presetTemplatePath_ = presetTemplateDirectiryPath();
    return CommonFileWrapper::isDirectoryExists(presetTemplatePath_);
}

// The selection indexes the array just cleared, so it is dropped with it. Local entries go in
// before the categories are requested; onCategoryListResult appends to the end, which keeps the
// local indexes as they are.
void LayoutViewController::initLayoutKindCollectionViewItems() {
    layoutKindArray_.clear();
    kindIndex_ = NOSELECT;
    initLayoutKindOfflineCollectionViewItems();
    if (isDisplayOnlineContents_ && TVKwCloudConnection::networkActive()) requestCategoryList();
}

void LayoutViewController::initLayoutKindOfflineCollectionViewItems() {
    LayoutViewKindData entry;
    entry.setKind(LaoutCategoryKind::new_);
    entry.title = CommonLayoutWrapper::layoutString(QStringLiteral("New"));
    entry.image = namedImage(QStringLiteral("TVNewIcon"));
    layoutKindArray_.push_back(entry);

    // The first call yields the replaceable function, the second runs it. With no recent documents
    // the tile is left out, so the folders start at index 1 instead of 2; what a tile is must be
    // read from its kind, not its position.
    if (!recentDocumentURLs()().isEmpty()) {
        LayoutViewKindData recent;
        recent.setKind(LaoutCategoryKind::recent);
        recent.title = CommonLayoutWrapper::layoutString(QStringLiteral("Recent"));
        recent.image = namedImage(QStringLiteral("TVRecentIcon"));
        layoutKindArray_.push_back(recent);
    }

    if (!initializeTemplateDirectiryPath()) return;
    for (const QString& name : CommonFileWrapper::directoryNames(presetTemplatePath_)) {
        LayoutViewKindData folder;
        folder.setKind(LaoutCategoryKind::other);
        folder.title = name;
        folder.setFolderPath(presetTemplatePath_ + QStringLiteral("/") + name);
        folder.image = readTileImage(folder.imagePath);
        layoutKindArray_.push_back(folder);
    }
}

// New and Recent are tested first, since they too are given no category id, and an empty id is
// what marks a local folder here.
void LayoutViewController::initLayoutMediaCollectionViewItems() {
    layoutMediaArray_.clear();
    if (kindIndex_ < 0 || static_cast<size_t>(kindIndex_) >= layoutKindArray_.size()) return;
    const LayoutViewKindData& kind = layoutKindArray_[static_cast<size_t>(kindIndex_)];
    if (kind.kind() == LaoutCategoryKind::new_) return;
    if (kind.kind() == LaoutCategoryKind::recent) return initLayoutRecentCollectionViewItems();
    if (kind.categoryId.isEmpty()) return initLayoutMediaOfflineCollectionViewItems();
    // onContentListResult skips ids already in this array, so entries left from an earlier visit
    // would keep their labels from being requested again.
    layoutMediaTempArray_.clear();
    requestContentList(kind.categoryId);
}

// Indexes without a check: the caller has already tested kindIndex_. The tile's title doubles as
// the folder name on disk.
void LayoutViewController::initLayoutMediaOfflineCollectionViewItems() {
    const LayoutViewKindData& kind = layoutKindArray_[static_cast<size_t>(kindIndex_)];
    mediaPath_ = presetTemplatePath_ + QStringLiteral("/") + kind.title;
    if (!CommonFileWrapper::isDirectoryExists(mediaPath_)) return;
    for (const QString& name : CommonFileWrapper::fileNames(mediaPath_)) {
        if (!CommonFileWrapper::isExtNgx(name)) continue;
        const QString path = mediaPath_ + QStringLiteral("/") + name;
        auto [sizeText, image] = loadNgxFile(path, true);
        if (!image) continue;
        // This local hides the member of the same name, the chosen medium that loadNgxFile has
        // just filtered by.
        LayoutViewMediaData media;
        media.title = CommonFileWrapper::fileNameNotExt(name);
        media.labelWidthText = sizeText;
        media.ngxFilePath = path;
        media.image = std::move(image);
        layoutMediaArray_.push_back(std::move(media));
    }
}

// Passes false, so recent documents are listed whatever medium is chosen. Files that are gone or
// do not open give no image and get no tile; the others keep the list's order.
void LayoutViewController::initLayoutRecentCollectionViewItems() {
    for (const QString& path : recentDocumentURLs()()) {
        auto [sizeText, image] = loadNgxFile(path, false);
        if (!image) continue;
        LayoutViewMediaData media;
        media.title = CommonFileWrapper::fileNameNotExt(QFileInfo(path).fileName());
        media.labelWidthText = sizeText;
        media.ngxFilePath = path;
        media.image = std::move(image);
        layoutMediaArray_.push_back(std::move(media));
    }
}
