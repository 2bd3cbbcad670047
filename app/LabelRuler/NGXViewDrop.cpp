// Drops onto the label: label files (opened as documents), other files
// (pictures as images, the rest as a text of their path), spreadsheet cells
// (handed to the window as a database), picture data, plain text, and field
// names dragged from the record grid's header (linked to the object under
// the pointer, or to a new text); what one drop makes is one undo step and
// becomes the selection.
#include "NGXView.h"
#include "PictureFile.h"

#include "Barcode/CoreBcdProtocol+EditInfo.h"
#include "Barcode/NCWBarcode+EditInfo.h"
#include "CommonOperateWrapper.h"
#include "Alert+EncryptedPDF.h"
#include "Database/Grid/DatabaseTableHeaderView.h"
#include "Document/NGXDocument.h"
#include "LabelRuler/PDFImage.h"
#include "String+NSString.h"

#include "NCWDatabaseManager.h"
#include "NCWNgx.h"
#include "NCWSheet.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWBarcodeSets.h"
#include "Object/NCWImage.h"
#include "Object/NCWText.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace {

bool isSupported(const QMimeData* data) {
    if (!data) return false;
    // Spreadsheet cells come as HTML beside their text; a picture may come
    // only in the platform's own image format.
    if (data->hasImage() || data->hasHtml()) return true;
    const QStringList accepted = NGXView::supportDragFileTypes();
    for (const QString& format : data->formats())
        if (accepted.contains(format)) return true;
    return false;
}

// The record grid's header is told by its class name, so the canvas does
// not link the grid, or by the field format its drags carry: the platform
// names a drag's source only while its own drag loop runs.
bool isFieldHeader(const QObject* source) { return source && source->inherits("DatabaseTableHeaderView"); }
bool isFieldDrag(const QDropEvent& event) {
    return isFieldHeader(event.source()) ||
           (event.mimeData() && event.mimeData()->hasFormat(QString::fromLatin1(DatabaseTableHeaderView::fieldMimeType)));
}

bool isLabelFile(const QString& path) {
    return QFileInfo(path).suffix().compare(QLatin1String("ngx"), Qt::CaseInsensitive) == 0;
}

// Links `object` to `field` and shows the current record's value at once.
void linkField(NGXDocument& document, NCWObject& object, const QString& field) {
    document.ngx().sheet().databaseManager().link(object, field.toStdString());
    const std::shared_ptr<CSVDatabase> database = document.database;
    if (!database) return;
    const std::optional<QStringList> row = database->rowArray(static_cast<int>(document.databaseCurrentRecord()));
    const qsizetype index = database->fieldName().indexOf(field);
    if (!row || index < 0 || index >= row->size()) return;
    const QString value = row->at(index);
    if (auto* text = dynamic_cast<NCWText*>(&object)) {
        text->setText(NGXDocument::linkedTextValue(value));
    } else if (auto* barcode = dynamic_cast<NCWBarcode*>(&object)) {
        barcode->setData(value.toStdString());
        const int64_t length = dataLength(*barcode, value);
        barcode->setLength(CoreBcdProtocol(barcode->bcdProtocol()).convertToZipCodeIfNeeded(length));
        if (auto* dataBar = barcode->DataBar()) dataBar->setLength(length);
    }
}

}  // namespace

std::function<bool(const QString&)> NGXView::openLabelFile;

QStringList NGXView::supportDragFileTypes() {
    QStringList types{QStringLiteral("text/uri-list"), QStringLiteral("text/plain")};
    for (const QByteArray& mime : QImageReader::supportedMimeTypes()) {
        const QString type = QString::fromLatin1(mime);
        if (!types.contains(type)) types << type;
    }
    return types;
}

void NGXView::dragEnterEvent(QDragEnterEvent* event) {
    if (isFieldDrag(*event) || isSupported(event->mimeData())) event->acceptProposedAction();
}

void NGXView::dragMoveEvent(QDragMoveEvent* event) {
    if (isFieldDrag(*event)) {
        // The object that would take the field; over an empty cell the
        // cell gets an empty text to take it.
        highLightObject = document_ ? document_->databaseObject(convertToNGX(event->position(), this), canvas, true)
                                    : nullptr;
        update();
        event->acceptProposedAction();
        return;
    }
    if (isSupported(event->mimeData())) event->acceptProposedAction();
}

void NGXView::dropEvent(QDropEvent* event) {
    if (performDrop(event->mimeData(), isFieldDrag(*event), event->position()))
        event->acceptProposedAction();
}

bool NGXView::performDrop(const QMimeData* data) { return performDrop(data, false, {}); }

bool NGXView::performDrop(const QMimeData* data, bool fromFieldHeader, QPointF at) {
    if (!data) return false;
    NGXDocument* document = document_;
    // What was typed into a text edited in place becomes a step when the
    // editing ends; a drop in the middle of it records the typing first, so
    // that the drop's own step, and its Undo, hold the drop alone.
    if (document) ngxDocumentWillEditWithinTextEditing(*document);
    // Without a document the count is a value of its own.
    auto count = [&] { return document ? static_cast<int64_t>(document->allObjects(false).size()) : int64_t(-1); };
    const int64_t before = count();
    ObjectList created;
    bool handled = false;
    // File names come as a list of local-file URLs; a list that names no
    // file (a link dragged from a web page) is no file drop, and the drop
    // goes on to the text that comes beside it.
    const QList<QUrl> urls = data->urls();
    const bool namesFiles = std::any_of(urls.begin(), urls.end(), [](const QUrl& u) { return u.isLocalFile(); });
    if (namesFiles) {
        for (const QUrl& url : urls) {
            if (!url.isLocalFile() || !document) continue;
            const QString path = url.toLocalFile();
            if (isLabelFile(path) && openLabelFile) {
                if (openLabelFile(path)) handled = true;
                continue;
            }
            // An encrypted PDF is skipped with the alert; the other files still count.
            if (alertIfEncryptedPDF(url)) continue;
            if (PDFImage::isPDF(path)) {
                // A damaged PDF has no page to show: it is a file like any
                // other, not an image object without a picture.
                const QImage page = PDFImage::firstPage(path);
                if (!page.isNull()) {
                    if (auto object = document->createImageObject(page)) {
                        object->setImageName(QFileInfo(path).fileName().toStdString());
                        created.push_back(object);
                    }
                    continue;
                }
            }
            // Only a file whose header names a picture is read through: the
            // check for a picture cut short takes in the whole file, and a
            // film dropped by mistake would be held in memory for nothing.
            QImageReader reader(path);
            const QImage image =
                reader.canRead() && !PictureFile::isCutShort(path) ? reader.read() : QImage();
            if (!image.isNull()) {
                if (auto object = document->createImageObject(path)) {
                    object->setImageName(QFileInfo(path).fileName().toStdString());
                    created.push_back(object);
                }
            } else if (auto text = document->createTextObject()) {
                text->setText(
                    leadingCharacters(path.normalized(QString::NormalizationForm_C), NCWText::MAX_TEXT_LENGTH)
                        .toStdString());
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
    } else if (data->hasText() && fromFieldHeader) {
        if (document && document->database) {
            const QString field = data->text();
            if (auto target = document->databaseObject(convertToNGX(at, this), canvas, true)) {
                const std::string linkedBefore = target->mergeField();
                linkField(*document, *target, field);
                // A cell's object takes its cell's frame only from the
                // table's layout: the record's value would otherwise stand
                // where the empty text was made, at the label's corner.
                document->updateTableCellSizeIfNeeded();
                // A new link is a change of the label like any other: without
                // a step of its own, closing would not ask to keep it and the
                // next Undo would take it away with the step before.
                if (target->mergeField() != linkedBefore) {
                    document->registerUndoPoint();
                    document->notifyObjectsParameterModification();
                    handled = true;
                }
                // The object now shows its link icon and its record's value.
                update();
            } else if (auto text = document->createConnectedTextObject(
                           [&](NCWText& t) { linkField(*document, t, field); })) {
                created.push_back(text);
            }
            highLightObject = nullptr;
        }
    } else if (data->hasText()) {
        if (document)
            if (auto text = document->createTextObject()) {
                // A text refuses a longer string whole and would stay empty.
                text->setText(leadingCharacters(data->text(), NCWText::MAX_TEXT_LENGTH).toStdString());
                created.push_back(text);
            }
    }
    if (count() == before || !document) return handled;
    // What a drop makes lies inside the print area, each object on its own,
    // and off what is already there where it has room.
    for (const auto& object : created)
        if (object && !dynamic_cast<NCWText*>(object.get())) document->placeInFreeSpace({object});
    document->updateTableCellSizeIfNeeded();
    document->registerUndoPoint();
    document->notifyObjectsParameterModification();
    document->setSelectedObjects(created);
    update();
    return true;
}
