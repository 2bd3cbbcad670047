// The online content service's categories on the first level and the labels
// of an online category on the second, downloaded into the gallery's own
// temporary folder and shown once the engine accepts them.
#include "LayoutTemplate/LayoutViewController.h"

#include "CommonFileWrapper.h"
#include "CommonOperateWrapper.h"
#include "LayoutTemplate/CommonLayoutWrapper.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QSet>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A content's label copy under a name no other copy has: contents finishing in
// the same second get "_(2)" and up, each name taken with O_EXCL.
QString exclusiveCopy(const QString& source, const QString& stem) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = in.readAll();
    for (int n = 1; n < 1000; ++n) {
        const QString path = stem + (n == 1 ? QString() : QStringLiteral("_(%1)").arg(n)) +
                             QString::fromLatin1(CommonFileWrapper::ngxExtName);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return {};
        }
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t wrote = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
            if (wrote <= 0) break;
            done += wrote;
        }
        ::close(fd);
        if (done == bytes.size()) return path;
        QFile::remove(path);
        return {};
    }
    return {};
}

}  // namespace

QString LayoutViewController::onlineFolder() const { return onlineFolder_ ? onlineFolder_->path() : QString(); }

TVKwCloudConnectionUserAgentInfo LayoutViewController::currentUserAgent(NCWPrinter printer) const {
    TVKwCloudConnectionUserAgentInfo info;
    // The application's identifier, as its desktop entry names it.
    const QString bundle = QGuiApplication::desktopFileName();
    if (bundle.isEmpty()) return info;
    info.appName = bundle;
    info.printerName = CommonOperateWrapper::printerModelCode(QString::fromStdString(printer.modelName()));
    info.localeId = language;
    return info;
}

std::shared_ptr<TVKwCloudConnection> LayoutViewController::makeCloudConnection() {
    auto connection = TVKwCloudConnection::initWithUserAgentInfo(
        currentUserAgent(printer_.value_or(NCWPrinter(NCWPrinter::NX_S140W))));
    connection->setDelegate(this);
    return connection;
}

void LayoutViewController::requestCategoryList() {
    if (paperType_ == PapertTypeName::none) return;
    // The client being replaced finishes what it has begun, unheard: its
    // lists and labels belong to a page that is built anew now, and would
    // join the new client's twice over.
    if (connectedCloud_) connectedCloud_->setDelegate<LayoutViewController>(nullptr);
    connectedCloud_.reset();
    connectedCloud_ = makeCloudConnection();
    connectedCloud_->requestCategoryList(QString(), language, rawValue(paperType_).toLower());
    if (delegate) delegate->layoutViewControllerDidStartLoadingOnlineContents(this);
}

bool LayoutViewController::showFailure() {
    // The alert is modal: results landing while it is up reach the gallery
    // from inside its loop, and an alert each would stack one loop in the
    // next, as deep as the list is long: the alert up stands for them.
    if (failureShowing_) return true;
    failureShowing_ = true;
    const QPointer<LayoutViewController> alive(this);
    alertPresenter()(window(), CommonLayoutWrapper::layoutErrorMessageString(LayoutError::failedCloudDownload));
    if (!alive) return false;
    failureShowing_ = false;
    return true;
}

void LayoutViewController::onCategoryListResult(const TVKwConnectionResult& result,
                                                const std::optional<std::vector<TVKwCategoryInfo>>& categoryInfos,
                                                const QVariant&) {
    if (!result.succsess) {
        if (!showFailure()) return;
        if (delegate) delegate->layoutViewControllerDidEndLoadingOnlineContents(this);
        return;
    }
    if (layoutMode_ != LayoutMode::kind || !isDisplayOnlineContents_) return;
    for (const TVKwCategoryInfo& info : categoryInfos.value_or(std::vector<TVKwCategoryInfo>{})) {
        // Without an id the tile would stand for a local template folder, and
        // the service's title would name it: a path anywhere on this machine.
        if (info.categoryId.value_or(QString()).isEmpty()) continue;
        LayoutViewKindData entry;
        entry.categoryId = info.categoryId.value_or(QString());
        entry.categoryName = info.categoryName.value_or(QString());
        entry.title = info.displayName.value_or(QString());
        entry.imagePath = info.thumbnailPath.value_or(QString());
        entry.image = readTileImage(info.thumbnailPath.value_or(QString()));
        entry.setKind(LaoutCategoryKind::other);
        layoutKindArray_.push_back(std::move(entry));
    }
    reloadData();
    if (delegate) delegate->layoutViewControllerDidEndLoadingOnlineContents(this);
}

void LayoutViewController::requestContentList(const QString& categoryId) {
    if (paperType_ == PapertTypeName::none) return;
    if (connectedCloud_)
        connectedCloud_->requestContentList(categoryId, QString(), language, QString(), rawValue(paperType_).toLower(),
                                            QString());
    if (delegate) delegate->layoutViewControllerDidStartLoadingOnlineContents(this);
}

void LayoutViewController::onContentListResult(const TVKwConnectionResult& result,
                                               const std::optional<std::vector<TVKwContentInfo>>& contentInfos,
                                               const QVariant&) {
    if (!result.succsess) {
        if (!showFailure()) return;
        if (delegate) delegate->layoutViewControllerDidEndLoadingOnlineContents(this);
        return;
    }
    if (layoutMode_ != LayoutMode::media || !isDisplayOnlineContents_) return;
    // The client keeps one download per id: a content the reply names again
    // would share that file and report twice for one tile.
    QSet<QString> asked;
    for (const LayoutViewMediaData& m : layoutMediaTempArray_) asked.insert(m.contentsId);
    for (const TVKwContentInfo& info : contentInfos.value_or(std::vector<TVKwContentInfo>{})) {
        LayoutViewMediaData entry;
        entry.contentsId = info.contentId.value_or(QString());
        if (asked.contains(entry.contentsId)) continue;
        asked.insert(entry.contentsId);
        entry.title = info.displayName.value_or(QString());
        entry.imagePath = info.thumbnailPath.value_or(QString());
        entry.image = readTileImage(info.thumbnailPath.value_or(QString()));
        // Only a content whose download is under way can end the loading; one
        // the client refuses (no id) never reports back.
        if (requestOnlineNgxFile(entry.contentsId)) layoutMediaTempArray_.push_back(std::move(entry));
    }
    reloadData();
    if (layoutMediaTempArray_.empty() && delegate)
        delegate->layoutViewControllerDidEndLoadingOnlineContents(this);
}

bool LayoutViewController::requestOnlineNgxFile(const QString& contentId) {
    if (!connectedCloud_) return false;
    if (!onlineFolder_) {
        // One private folder per gallery; it goes when the gallery does.
        onlineFolder_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/nuvex-online-XXXXXX"));
        if (!onlineFolder_->isValid()) {
            onlineFolder_.reset();
            return false;
        }
    }
    // Each content downloads to a file of its own until it is copied.
    const QString name = onlineTemplateName + QStringLiteral("_") + QString::number(++onlineDownloads_);
    const QString download = onlineFolder_->filePath(name);
    return connectedCloud_->requestContent(contentId, download) == 0;
}

void LayoutViewController::onContentResult(const TVKwConnectionResult& result, const std::optional<QString>& contentId,
                                           const std::optional<QString>& filePath, const QVariant&) {
    if (!result.succsess) {
        if (!showFailure()) return;
        if (delegate) delegate->layoutViewControllerDidEndLoadingOnlineContents(this);
        return;
    }
    if (layoutMode_ != LayoutMode::media || !isDisplayOnlineContents_ || !filePath) return;
    const QString id = contentId.value_or(QString());
    const auto t = std::find_if(layoutMediaTempArray_.begin(), layoutMediaTempArray_.end(),
                                [&](const LayoutViewMediaData& m) { return m.contentsId == id; });
    if (t != layoutMediaTempArray_.end()) {
        QString copyPath;
        QString labelPath = *filePath;
        if (!CommonFileWrapper::isExtNgx(*filePath)) {
            copyPath = exclusiveCopy(*filePath, CommonFileWrapper::filePathNotExt(*filePath) +
                                                    QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")));
            if (!copyPath.isEmpty()) labelPath = copyPath;
        }
        // The download itself is no longer needed once copied.
        if (!copyPath.isEmpty()) QFile::remove(*filePath);
        auto [sizeText, image] = loadNgxFile(labelPath, true);
        if (image) {
            LayoutViewMediaData media;
            media.contentsId = t->contentsId;
            media.title = t->title;
            media.imagePath = t->imagePath;
            media.labelWidthText = sizeText;
            media.ngxFilePath = labelPath;
            media.image = readTileImage(t->imagePath);
            layoutMediaArray_.push_back(std::move(media));
        } else if (!copyPath.isEmpty()) {
            CommonFileWrapper::remove(copyPath);
        }
    }
    if (!layoutMediaTempArray_.empty() && layoutMediaTempArray_.back().contentsId == id) {
        reloadData();
        if (delegate) delegate->layoutViewControllerDidEndLoadingOnlineContents(this);
    }
}
