// Drops onto the label: files (pictures as images, other files as a text of
// their path), spreadsheet cells (handed to the window as a database),
// picture data and plain text; what one drop makes is one undo step and
// becomes the selection.
#include "NGXView.h"

#include "CommonOperateWrapper.h"
#include "Document/NGXDocument.h"

#include "Object/NCWImage.h"
#include "Object/NCWText.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

namespace {

bool isSupported(const QMimeData* data) {
    return data && (data->hasUrls() || data->hasImage() || data->hasText() || data->hasHtml());
}

}  // namespace

void NGXView::dragEnterEvent(QDragEnterEvent* event) {
    if (isSupported(event->mimeData())) event->acceptProposedAction();
}

void NGXView::dragMoveEvent(QDragMoveEvent* event) {
    if (isSupported(event->mimeData())) event->acceptProposedAction();
}

void NGXView::dropEvent(QDropEvent* event) {
    if (performDrop(event->mimeData())) event->acceptProposedAction();
}

bool NGXView::performDrop(const QMimeData* data) {
    if (!data) return false;
    NGXDocument* document = document_;
    // Without a document the count is a value of its own.
    auto count = [&] { return document ? static_cast<int64_t>(document->allObjects(false).size()) : int64_t(-1); };
    const int64_t before = count();
    ObjectList created;
    bool handled = false;
    if (data->hasUrls()) {
        for (const QUrl& url : data->urls()) {
            if (!url.isLocalFile() || !document) continue;
            const QString path = url.toLocalFile();
            const QImage image = QImageReader(path).read();
            if (!image.isNull()) {
                if (auto object = document->createImageObject(path)) {
                    object->setImageName(QFileInfo(path).fileName().toStdString());
                    created.push_back(object);
                }
            } else if (auto text = document->createTextObject()) {
                text->setText(path.normalized(QString::NormalizationForm_C).toStdString());
                created.push_back(text);
            }
        }
    } else if (CommonOperateWrapper::pasteboardHasTableString(data)) {
        if (const std::optional<QString> path = CommonOperateWrapper::writeTableTextToTemp(data->text());
            path && delegate) {
            delegate->ngxView(*this, *path);
            handled = true;
        }
    } else if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (document && !image.isNull())
            if (auto object = document->createImageObject(image)) {
                object->setImageName(TVPasteboardImageObjectName);
                created.push_back(object);
            }
    } else if (data->hasText()) {
        if (document)
            if (auto text = document->createTextObject()) {
                text->setText(data->text().toStdString());
                created.push_back(text);
            }
    }
    if (count() == before || !document) return handled;
    document->updateTableCellSizeIfNeeded();
    document->registerUndoPoint();
    document->notifyObjectsParameterModification();
    document->setSelectedObjects(created);
    update();
    return true;
}
