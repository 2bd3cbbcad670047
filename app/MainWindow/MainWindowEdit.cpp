// The edit funnel of the document window (every change of the selected
// objects or cells runs through the document's edit cycle as one undo step)
// and the Edit menu's Copy, Cut, Paste, Delete and Select All on the
// clipboard.
#include "MainWindowController.h"
#include "PictureFile.h"

#include "Alert+EncryptedPDF.h"
#include "CommonOperateWrapper.h"
#include "LabelRuler/LabelViewController.h"
#include "LabelRuler/PDFImage.h"
#include "MainWindow/NCWTable+Menu.h"
#include "NGXView.h"
#include "String+NSString.h"

#include "NCWNgx.h"
#include "NCWObjectManager.h"
#include "NCWObjectType.h"
#include "NCWSheet.h"
#include "Object/NCWImage.h"
#include "Object/NCWTable.h"
#include "Object/NCWTableCell.h"
#include "Object/NCWText.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace {

bool isCellSelection(const NGXView::EditMode& mode) { return std::holds_alternative<NGXView::SelectTableCells>(mode); }

std::shared_ptr<NCWText> editedText(const NGXView::EditMode& mode) {
    const auto* e = std::get_if<NGXView::EditText>(&mode);
    return e ? e->textObject : nullptr;
}

// The engine ends a text's lines with a carriage return; plain text for
// other programs ends them with a line feed, which pastes back the same.
QString desktopLines(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(u'\r', u'\n');
    return s;
}

QMimeData* clipboardData() { return const_cast<QMimeData*>(QGuiApplication::clipboard()->mimeData()); }

// The objects back to front, as the label stacks them (its list runs front
// first): pasted in this order, each going over the ones before it, they
// stack again as they were copied, whatever order they were selected in.
// Objects that are not the label's own (those of cells) keep their order.
NGXDocument::ObjectList backToFront(NGXDocument& document, NGXDocument::ObjectList objects) {
    const NGXDocument::ObjectList all = document.allObjects(false);
    std::vector<std::pair<size_t, std::shared_ptr<NCWObject>>> placed;
    for (const auto& o : objects) {
        const auto at = std::find_if(all.begin(), all.end(), [&o](const auto& e) {
            return e && o && e->coreObject() == o->coreObject();
        });
        if (at == all.end()) return objects;
        placed.emplace_back(size_t(at - all.begin()), o);
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < placed.size(); ++i) objects[i] = std::move(placed[i].second);
    return objects;
}

}  // namespace

void MainWindowController::objectEdit(const std::function<bool(const NGXDocument::ObjectList&)>& process) {
    NGXDocument* document = currentNgxDocument();
    if (!document) return;
    document->edit([&](NGXDocument& d) { return process(d.selectedObjects()); });
}

void MainWindowController::currentObjectEdit(const std::function<bool(const NGXDocument::ObjectList&)>& process) {
    NGXDocument* document = currentNgxDocument();
    if (!document) return;
    const auto& selected = document->selectedObjects();
    if (!selected.empty() && std::dynamic_pointer_cast<NCWTable>(selected.front()))
        tableCellObjectEdit(process);
    else
        objectEdit(process);
}

void MainWindowController::tableCellObjectEdit(const std::function<bool(const NGXDocument::ObjectList&)>& process) {
    tableObjectEdit([&](NCWTable& table) { return process(table.selectedCellObjects()); }, false);
}

void MainWindowController::tableObjectEdit(const std::function<bool(NCWTable&)>& process, bool stopTextEditIfNeeded) {
    objectEdit([&](const NGXDocument::ObjectList& objects) {
        if (objects.size() != 1) return false;
        auto table = std::dynamic_pointer_cast<NCWTable>(objects.front());
        if (!table) return false;
        if (stopTextEditIfNeeded && editedText(currentEditMode()) && labelViewController && labelViewController->ngxView)
            labelViewController->ngxView->stopTextEdit();
        const bool changed = process(*table);
        table->updateSize();
        table->updateCellObjectSize(NCWUcpMode::Normal);
        return changed;
    });
}

void MainWindowController::copyObject(const NGXDocument::ObjectList& objects, const NGXView::EditMode& mode) {
    NGXDocument* document = currentNgxDocument();
    if (!document) return;
    // A new clipboard content replaces what the clipboard held, in every mode.
    auto* data = new QMimeData;
    if (auto text = editedText(mode)) {
        // Characters of the edited text are plain text only: no objects.
        if (text->selectionStart() != text->selectionEnd()) data->setText(desktopLines(text->selectedText()));
    } else if (isCellSelection(mode)) {
        delete data;
        auto table = objects.empty() ? nullptr : std::dynamic_pointer_cast<NCWTable>(objects.front());
        if (table)
            copyObject(table->selectedCellObjects(), NGXView::SelectObjects{});
        else
            QGuiApplication::clipboard()->setMimeData(new QMimeData);
        return;
    } else {
        const std::string s =
            document->ngx().sheet().objectManager().exportObjects(backToFront(*document, objects));
        data->setData(QString::fromLatin1(TVPasteboardTypeNCWObject), QByteArray::fromStdString(s));
        if (objects.size() == 1) {
            if (auto text = std::dynamic_pointer_cast<NCWText>(objects.front())) {
                data->setText(desktopLines(text->text()));
            } else if (auto image = std::dynamic_pointer_cast<NCWImage>(objects.front())) {
                if (const ByteBuffer& bytes = image->bitmapData(); bytes && !bytes->empty()) {
                    const QImage picture = QImage::fromData(bytes->data(), int(bytes->size()));
                    if (!picture.isNull()) data->setImageData(picture);
                }
            }
        }
    }
    QGuiApplication::clipboard()->setMimeData(data);
}

void MainWindowController::deleteObject(const NGXDocument::ObjectList& objects, const NGXView::EditMode& mode) {
    NGXDocument* document = currentNgxDocument();
    if (!document) return;
    if (auto text = editedText(mode)) {
        const int64_t s = text->selectionStart(), e = text->selectionEnd();
        if (s != e) text->edit([&](NCWText& t) { t.deleteString(e - s); });
        return;
    }
    if (isCellSelection(mode)) {
        auto table = objects.empty() ? nullptr : std::dynamic_pointer_cast<NCWTable>(objects.front());
        if (!table) return;
        objectEdit([&](const NGXDocument::ObjectList&) {
            bool removed = false;
            for (const auto& cell : table->selectedCells)
                if (cell && cell->removeObject()) removed = true;
            return removed;
        });
        return;
    }
    objectEdit([&](const NGXDocument::ObjectList&) {
        const size_t before = document->allObjects(false).size();
        document->deleteObjects(objects);
        return document->allObjects(false).size() != before;
    });
}

void MainWindowController::copy(QObject*) {
    NGXDocument* document = currentNgxDocument();
    if (!document) return;
    copyObject(document->selectedObjects(), currentEditMode());
    setContentNeedsDisplay();
}

void MainWindowController::cut(QObject*) {
    NGXDocument* document = currentNgxDocument();
    if (!document) return;
    copyObject(document->selectedObjects(), currentEditMode());
    deleteObject(document->selectedObjects(), currentEditMode());
    setContentNeedsDisplay();
}

void MainWindowController::delete_(QObject*) {
    NGXDocument* document = currentNgxDocument();
    if (!document) return;
    deleteObject(document->selectedObjects(), currentEditMode());
    setContentNeedsDisplay();
}

void MainWindowController::selectAll(QObject*) {
    NGXDocument* document = currentNgxDocument();
    if (!document) return;
    if (auto text = editedText(currentEditMode()))
        text->setSelection(0, text->charCount());
    else
        document->setSelectedObjects(document->allObjects(false));
    if (labelViewController && labelViewController->ngxView) labelViewController->ngxView->update();
}

void MainWindowController::paste(QObject*) {
    NGXDocument* document = currentNgxDocument();
    if (!document) return;
    const QMimeData* data = clipboardData();
    if (!data) return;
    const NGXView::EditMode mode = currentEditMode();
    if (auto text = editedText(mode)) {
        if (!data->hasText()) return;
        const std::string s = data->text().toStdString();
        text->edit([&](NCWText& t) { t.addText(s); });
        // As for typed text: a cell's text is fitted to its cell, and the
        // panels show the size a fit gave the text.
        document->updateTableCellSizeIfNeeded();
        document->notifyObjectsParameterModification();
        if (labelViewController && labelViewController->ngxView) labelViewController->ngxView->update();
        return;
    }
    const bool cellFlag = isCellSelection(mode);
    objectEdit([&](const NGXDocument::ObjectList&) { return pasteProcess(*data, cellFlag); });
    if (labelViewController && labelViewController->ngxView) labelViewController->ngxView->update();
}

bool MainWindowController::pasteProcess(const QMimeData& data, bool cellFlag) {
    NGXDocument& document = *currentNgxDocument();
    NCWObjectManager& manager = document.ngx().sheet().objectManager();
    const QString privateType = QString::fromLatin1(TVPasteboardTypeNCWObject);
    // The type without objects (an earlier editor's copy of characters) is
    // no object to paste: the text beside it is.
    if (data.hasFormat(privateType) && !data.data(privateType).isEmpty()) {
        const QByteArray bytes = data.data(privateType);
        const QString decoded = QString::fromUtf8(bytes);
        if (decoded.toUtf8() != bytes) return false;
        const std::string s = bytes.toStdString();
        if (!cellFlag) {
            const NGXDocument::ObjectList imported = manager.importObjects(s, true);
            // Data no object comes from (another program's, or cut short)
            // pastes nothing, and the selection stays.
            if (imported.empty()) return false;
            // Objects copied from a larger label keep their place on it:
            // they are brought inside this label's print area, and off what
            // is already there where it has room.
            document.placeInFreeSpace(imported);
            document.setSelectedObjects(imported);
            return true;
        }
        const auto& selected = document.selectedObjects();
        auto table = selected.empty() ? nullptr : std::dynamic_pointer_cast<NCWTable>(selected.front());
        if (!table) return false;
        for (const auto& cell : table->selectedCells) {
            const auto imported = manager.importObjects(s, false);
            if (cell && !imported.empty() && imported.front() && table_menu::canImport(*imported.front()))
                cell->assignObject(*imported.front());
        }
        return true;
    }
    if (CommonOperateWrapper::pasteboardHasTableString(&data) && data.hasText()) {
        const std::optional<QString> path = CommonOperateWrapper::writeTableTextToTemp(data.text());
        // Pasted cells become the label's database, without a header row.
        if (!path || !confirmDisconnect(true, true)) return false;
        connectDbFile(*path, false);
        // The link starts the history anew, as any link does: a step after
        // it would hold the label as it is and change nothing when undone.
        return false;
    }
    auto selectedTable = [&]() -> std::shared_ptr<NCWTable> {
        const auto& selected = document.selectedObjects();
        return selected.empty() ? nullptr : std::dynamic_pointer_cast<NCWTable>(selected.front());
    };
    // Each selected cell gets an object of its own, made outside the label
    // and named or filled before the cell takes it; the selection stays.
    auto intoCells = [&](const std::function<std::shared_ptr<NCWObject>(const NGXDocument::AddObjectBlock&)>& make) {
        auto table = selectedTable();
        if (!table) return;
        for (const auto& cell : table->selectedCells) {
            if (!cell) continue;
            if (std::shared_ptr<NCWObject> made = make([](const std::shared_ptr<NCWObject>&, NCWNgx&) {}))
                cell->assignObject(*made);
        }
    };
    // `path` names the picture; only a file the image readers take is loaded
    // from it, the others (a PDF's page) come as `image`.
    auto imageStep = [&](const QImage& image, const QString& path, bool fromFile) {
        const std::string name = path.isEmpty() ? std::string() : QFileInfo(path).fileName().toStdString();
        if (cellFlag) {
            intoCells([&](const NGXDocument::AddObjectBlock& add) -> std::shared_ptr<NCWObject> {
                std::shared_ptr<NCWImage> created =
                    fromFile ? document.createImageObject(path, add) : document.createImageObject(image, add);
                if (created && !name.empty()) created->setImageName(name);
                return created;
            });
            return;
        }
        std::shared_ptr<NCWImage> created =
            fromFile ? document.createImageObject(path) : document.createImageObject(image);
        if (!created) return;
        if (!name.empty()) created->setImageName(name);
        document.placeInFreeSpace({created});
        pasted_.push_back(created);
    };
    auto textStep = [&](const QString& string) {
        // A text refuses a longer string whole and would stay empty: it
        // takes as much as it holds.
        const std::string held = leadingCharacters(string, NCWText::MAX_TEXT_LENGTH).toStdString();
        if (cellFlag) {
            intoCells([&](const NGXDocument::AddObjectBlock& add) -> std::shared_ptr<NCWObject> {
                auto created = document.createTextObject(add);
                if (created) created->setText(held);
                return created;
            });
            return;
        }
        auto created = document.createTextObject();
        if (!created) return;
        created->setText(held);
        pasted_.push_back(created);
    };
    pasted_.clear();
    // Each object pasted outside the cells in turn becomes the only one
    // selected, which leaves the last of them selected.
    auto finish = [&] {
        if (!pasted_.empty()) document.setSelectedObjects({pasted_.back()});
        pasted_.clear();
        return true;
    };
    // Only local files make a file list: a link copied from a web page comes
    // with its text beside it, and that text is what pastes.
    const QList<QUrl> urls = data.urls();
    if (std::any_of(urls.begin(), urls.end(), [](const QUrl& u) { return u.isLocalFile(); })) {
        for (const QUrl& url : urls) {
            if (!url.isLocalFile() || alertIfEncryptedPDF(url)) continue;
            const QString path = url.toLocalFile();
            // A PDF is the picture of its first page, as where it is dropped
            // or inserted; it is known by its content, not its name.
            if (PDFImage::isPDF(path)) {
                if (const QImage page = PDFImage::firstPage(path); !page.isNull()) {
                    imageStep(page, path, false);
                    continue;
                }
            }
            QImageReader reader(path);
            const QImage image = PictureFile::isCutShort(path) ? QImage() : reader.read();
            if (!image.isNull())
                imageStep(image, path, true);
            else
                textStep(path.normalized(QString::NormalizationForm_C));
        }
        return finish();
    }
    if (data.hasImage()) {
        const QImage image = qvariant_cast<QImage>(data.imageData());
        if (!image.isNull()) {
            imageStep(image, QString(), false);
            return finish();
        }
    }
    if (data.hasText()) textStep(data.text());
    return finish();
}

namespace {
// Spreadsheet cells dropped on the canvas become the label's database, as a paste does.
class TableDropDelegate : public QObject, public NGXViewDelegate {
public:
    explicit TableDropDelegate(MainWindowController* window) : QObject(window), window_(window) {
        setObjectName(QStringLiteral("tableDropDelegate"));
    }
    void ngxView(NGXView&, const QString& didDropTableDataPath) override {
        if (window_ && window_->confirmDisconnect(true, true)) window_->connectDbFile(didDropTableDataPath, false);
    }

private:
    MainWindowController* window_;
};
}  // namespace

NGXViewDelegate* MainWindowController::tableDropDelegate() {
    if (auto* d = dynamic_cast<TableDropDelegate*>(findChild<QObject*>(QStringLiteral("tableDropDelegate"),
                                                                       Qt::FindDirectChildrenOnly)))
        return d;
    return new TableDropDelegate(this);
}
