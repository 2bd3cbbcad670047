#pragma once
// The layout chooser's gallery: a wrapping grid of tiles on two levels. The
// first lists kinds (New, Recent, the local template folders, the online
// categories); the second the labels of the chosen kind. Choosing a label
// makes or opens a document and closes the chooser; when nothing opens, the
// chooser stays.
#include "LayoutTemplate/LayoutRecords.h"
#include "LayoutTemplate/TVKwCloudConnection.h"

#include "NCWMedia.h"
#include "NCWPrinter.h"

#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QSizeF>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class LayoutCollectionViewItem;
class LayoutViewController;
class NGXDocument;
class TVKwCloudConnectionUserAgentInfo;

class LayoutViewControllerDelegate {
public:
    virtual ~LayoutViewControllerDelegate() = default;
    virtual void layoutViewController(LayoutViewController* gallery, LayoutMode mode) = 0;
    virtual void layoutViewControllerDidStartLoadingOnlineContents(LayoutViewController* gallery) = 0;
    virtual void layoutViewControllerDidEndLoadingOnlineContents(LayoutViewController* gallery) = 0;
};

// The grid the tiles flow in, as many a row as the width allows.
class LayoutGridView : public QWidget {
public:
    using QWidget::QWidget;
    void setTiles(std::vector<LayoutCollectionViewItem*> tiles);
    const std::vector<LayoutCollectionViewItem*>& tiles() const { return tiles_; }
    void relayout();
    // The tiles in a row, as they are laid out now.
    int columns() const;
    // The tile the keyboard stands on (framed), -1 for none; a new set of
    // tiles starts with none.
    int current() const { return current_; }
    void setCurrent(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<LayoutCollectionViewItem*> tiles_;
    int current_ = -1;
};

class LayoutViewController : public QWidget, public TVKwCloudConnectionDelegate {
    Q_OBJECT
public:
    // How the gallery reaches the application's documents; the shell puts its
    // own in (a document shown in its window), the defaults only make them.
    struct DocumentActions {
        // A new blank document for the stored printer and medium, shown.
        std::function<void()> newDocument;
        // The file opened as itself, shown; false when it could not be.
        std::function<bool(const QString& path)> openDocument;
        // The windows of a document made here.
        std::function<void(NGXDocument* document)> showDocument;
    };
    static DocumentActions& documentActions();
    // Online failures are reported here; the default shows a modal alert.
    static std::function<void(QWidget* parent, const QString& text)>& alertPresenter();
    // The template root below the resource folder, and that folder (tests
    // point it at a fixture tree).
    static QString& resourceFolder();
    // The localisation in use: its language code, else "en".
    static QString& languageCode();
    // The recent documents, newest first.
    static std::function<QStringList()>& recentDocumentURLs();

    explicit LayoutViewController(QWidget* parent = nullptr);
    ~LayoutViewController() override;

    // ---- set by the window
    QPointer<NGXDocument> currentDocument;
    LayoutViewControllerDelegate* delegate = nullptr;
    const std::optional<NCWPrinter>& printer() const { return printer_; }
    void setPrinter(const std::optional<NCWPrinter>& printer);
    std::optional<NCWMedia> media;
    bool isMediaAll = true;
    bool isUseCurrentMediaSize = false;
    bool isDisplayOnlineContents() const { return isDisplayOnlineContents_; }
    void setDisplayOnlineContents(bool on);

    void reloadCollectionItems();
    // Frames the first tile when none is framed, so that Return opens it
    // before any arrow was pressed.
    void frameFirstTile();

    // ---- state, readable by the window and tests
    LayoutMode layoutMode() const { return layoutMode_; }
    void setLayoutMode(LayoutMode mode);
    PapertTypeName paperType() const { return paperType_; }
    const QString& presetTemplatePath() const { return presetTemplatePath_; }
    const std::vector<LayoutViewKindData>& layoutKindArray() const { return layoutKindArray_; }
    const std::vector<LayoutViewMediaData>& layoutMediaArray() const { return layoutMediaArray_; }
    int64_t kindIndex() const { return kindIndex_; }
    int64_t mediaIndex() const { return mediaIndex_; }
    QSizeF drawItemSize() const { return drawItemSize_; }
    LayoutGridView* layoutView() const { return layoutView_; }
    QLabel* labCategoryName() const { return labCategoryName_; }
    QWidget* navigationBar() const { return navigationBar_; }
    QPushButton* backButton() const { return backButton_; }
    // Where online contents are downloaded and copied; goes with the gallery.
    QString onlineFolder() const;
    const std::shared_ptr<TVKwCloudConnection>& connectedCloud() const { return connectedCloud_; }

    static constexpr double navigatorBarHeight = 56.0;
    const QString resourcePath = QStringLiteral("/Template/");
    const QString onlineTemplateName = QStringLiteral("tmp_content");
    const QString language = QString::fromLatin1(useLanguage);

    // ---- the tiles' clicks and the navigation
    void clickKindItem(int64_t index);
    void clickMediaItem(int64_t index);
    void btnBackClicked();
    void deleteBackward();
    // File > New with the chooser in front: what the New tile does.
    void createNewLabel();

    // ---- online results, on the GUI thread
    void onCategoryListResult(const TVKwConnectionResult& result,
                              const std::optional<std::vector<TVKwCategoryInfo>>& categoryInfos,
                              const QVariant& object) override;
    void onContentListResult(const TVKwConnectionResult& result,
                             const std::optional<std::vector<TVKwContentInfo>>& contentInfos,
                             const QVariant& object) override;
    void onContentResult(const TVKwConnectionResult& result, const std::optional<QString>& contentId,
                         const std::optional<QString>& filePath, const QVariant& object) override;
    void onThumbnailResult(const TVKwConnectionResult&, const std::optional<QString>&, const std::optional<QString>&,
                           const QVariant&) override {}
    void onPostPrintLogResult(const TVKwConnectionResult&, const QVariant&) override {}

    void copyNewParameter(NGXDocument* document);
    // The preview of a label file scaled to the tiles, with its medium's size
    // text; no image when it is missing, does not open or fails the filter.
    std::pair<QString, std::optional<QImage>> loadNgxFile(const QString& path, bool checkMediaSize);
    double displayZoom(const QRectF& rect) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void initLayoutCollectionViewItems();
    void moveNextPage();
    void movePrevPage();
    void initializeNavigatorBar();
    void settingNavigatorBar();
    void reloadData();
    LayoutCollectionViewItem* updateCollectionViewKindItem(size_t index);
    LayoutCollectionViewItem* updateCollectionViewMediaItem(size_t index);
    void onClose();

    // Local catalogue
    QString presetTemplateDirectiryPath() const;
    bool initializeTemplateDirectiryPath();
    void initLayoutKindCollectionViewItems();
    void initLayoutKindOfflineCollectionViewItems();
    void initLayoutMediaCollectionViewItems();
    void initLayoutMediaOfflineCollectionViewItems();
    void initLayoutRecentCollectionViewItems();

    // Opening
    void openSelectedFile(bool isTemplate);

    // Online
    TVKwCloudConnectionUserAgentInfo currentUserAgent(NCWPrinter printer) const;
    std::shared_ptr<TVKwCloudConnection> makeCloudConnection();
    void requestCategoryList();
    void requestContentList(const QString& categoryId);
    // True when the download was asked for; its result will then arrive.
    bool requestOnlineNgxFile(const QString& contentId);
    // False when the gallery went while its alert was up.
    bool showFailure();

    QWidget* navigationBar_;
    QLabel* labCategoryName_;
    QPushButton* backButton_;
    QScrollArea* scrollArea_;
    LayoutGridView* layoutView_;
    QPropertyAnimation* navigationAnimation_;

    PapertTypeName paperType_ = PapertTypeName::none;
    QString presetTemplatePath_;
    QString mediaPath_;
    LayoutMode layoutMode_ = LayoutMode::kind;
    bool isRecentMediaMode_ = false;
    std::vector<LayoutViewKindData> layoutKindArray_;
    std::vector<LayoutViewMediaData> layoutMediaArray_;
    int64_t kindIndex_ = NOSELECT;
    int64_t mediaIndex_ = NOSELECT;
    std::vector<LayoutViewMediaData> layoutMediaTempArray_;
    std::shared_ptr<TVKwCloudConnection> connectedCloud_;
    std::optional<NCWPrinter> printer_;
    bool isDisplayOnlineContents_ = false;
    QSizeF drawItemSize_;
    std::unique_ptr<QTemporaryDir> onlineFolder_;
    // Names the download files: a late download of a category left behind
    // must not land in the file of one of the next category.
    size_t onlineDownloads_ = 0;
    bool failureShowing_ = false;
};
